// The animation state of field models: motion numbers, switching and
// blending, the per-frame step with its sounds, loads and end rules, and the
// search for free object load slots.
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {
using A = FMAP_AnimeState;

constexpr u32 REC = 0x1C98000, SOUNDS = 0x1C98100;

class AnimStateTest : public FieldFixture {
protected:
    std::map<s32, s16> handles;    // what the model list holds, by motion
    std::map<u32, float> lengths;  // animation durations, by slot
    u32 rec = REC;                 // where the helpers' record lies

    void SetUp() override {
        FieldFixture::SetUp();
        make_task();
        // Unit ids 750..1105 are kind 1, 314..743 kind 4, other ids to 749 kind 0.
        fake(fn(npc().FMAP_ChkID), [](EeCtx* c) {
            s16 id = arg<s16>(c, 0);
            ret(c, id >= 314 && id <= 743 ? 4 : id >= 1 && id <= 749 ? 0 : id >= 750 && id <= 1105 ? 1 : -1);
        });
        fake(fn(R.FMAP_AnHandleSerch), [this](EeCtx* c) {
            auto it = handles.find(arg<s16>(c, 0));
            ret(c, it == handles.end() ? -1 : (s32)it->second);
        });
        fake(addr_of::B3D_GetAnimationDuration,
             [this](EeCtx* c) { ret(c, lengths.count(arg(c, 0)) ? lengths[arg(c, 0)] : 0.0f); });
        fake(fn(R.FMAP_setObjSlotFile));
        fake(dll_main_calls.SNDDRV_StartSound.addr);
        empty();
    }
    void empty() {
        for (u32 k = 0; k < A::SIZE; k += 4) wr32(c, rec + k, 0);
        for (auto f : {A::motion, A::handle, A::nextMotion, A::nextHandle, A::loadSlot, A::nextLoadSlot})
            f.set(c, rec, -1);
    }
    // A record playing `motion` on animation handle `h` at time t and speed v.
    void playing(s16 motion, s16 h, float t, float v) {
        A::motion.set(c, rec, motion), A::handle.set(c, rec, h);
        A::time.set(c, rec, t), A::speed.set(c, rec, v);
    }
    s16 blend(s16 motion, s32 restart, float speed, float time) {
        c->f[12] = speed, c->f[13] = time;
        return (s16)run(R.FMAP_setAnimeBlend, {rec, (u32)(s32)motion, (u32)restart});
    }
    void update() { run(R.FMAP_updateAnimeState, {rec}); }
    void slot_states(std::initializer_list<std::pair<u32, s8>> states) {
        u32 t = global(R.FMAP_objSlotTbl_hi);
        for (u32 i = 0; i < 64; i++) wr8(c, t + FMAP_ObjSlot::SIZE * i, 1);
        for (auto [i, s] : states) wr8(c, t + FMAP_ObjSlot::SIZE * i, (u8)s);
    }
};

TEST_F(AnimStateTest, MotionNumbersOfUnitsCharactersAndBodies) {
    u32 chara = global(R.FMAP_charaMotionSetTbl_hi), body = global(R.FMAP_motionSetTbl_hi);
    wr8(c, chara + 9, 2);      // id 10
    wr8(c, chara + 10, 0xFF);  // id 11: set -1 (a signed entry)
    wr8(c, body + 399, 1);     // id 400
    wr8(c, body + 99, 200);    // id 100: set 200 (an unsigned entry)
    struct Case {
        s16 id, m, want;
    } cases[] = {
        {800, 3, 5003},  {10, 5, 5971}, {11, 5, 5794 - 86 + 5}, {400, 7, 5020 + 86 + 7}, {100, 0, 5020 + 86 * 200},
        {2000, 3, -1},   {-5, 0, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ((s16)run(R.FMAP_getMotionNo, {(u32)(s32)k.id, (u32)(s32)k.m}), k.want) << k.id;
}

TEST_F(AnimStateTest, DefaultBlendTimesComeFromTheTableByBasicMotion) {
    u32 tbl = global(R.FMAP_motionBlendTbl_hi);
    for (u32 i = 0; i < 86; i++) st<float>(c, tbl + 4 * i, 0.5f + 0.01f * (float)i);
    struct Case {
        s16 motion;
        float want;
    } cases[] = {{5025, 0.55f}, {5020 + 86 + 5, 0.55f}, {10609, 0.5f + 0.85f}, {5010, 0.1f}, {10610, 0.1f}};
    for (const Case& k : cases) {
        empty();
        playing(5000, 1, 0.0f, 1.0f);
        EXPECT_EQ(blend(k.motion, 0, 1.0f, 999.0f), k.motion);
        EXPECT_FLOAT_EQ(A::blendTime.get(c, REC), k.want) << k.motion;
        EXPECT_EQ(A::nextMotion.get(c, REC), k.motion);
    }
}

TEST_F(AnimStateTest, SwitchingAMotion) {
    // Nothing playing: the motion goes straight into the main slot.
    A::flags.set(c, REC, 0x0003);
    EXPECT_EQ(blend(5030, 0, 2.0f, 0.5f), 5030);
    EXPECT_EQ(A::motion.get(c, REC), 5030);
    EXPECT_EQ(A::nextMotion.get(c, REC), -1);
    EXPECT_EQ(A::speed.get(c, REC), 2.0f);
    EXPECT_EQ(A::nextSpeed.get(c, REC), 1.0f);
    EXPECT_EQ(A::flags.get(c, REC), 0x0002);

    // The main motion again: only its speed, and a negative one not even that.
    EXPECT_EQ(blend(5030, 0, 3.0f, 0.5f), 5030);
    EXPECT_EQ(A::speed.get(c, REC), 3.0f);
    EXPECT_EQ(blend(5030, 0, -1.0f, 0.5f), 5030);
    EXPECT_EQ(A::speed.get(c, REC), 3.0f);
    EXPECT_EQ(A::nextMotion.get(c, REC), -1);

    // A new motion blends in; asking for it again changes nothing but the flag.
    A::seList.set(c, REC, SOUNDS);
    EXPECT_EQ(blend(5040, 0, 1.0f, 0.5f), 5040);
    EXPECT_EQ(A::seList.get(c, REC), 0u);
    EXPECT_EQ(A::blendTime.get(c, REC), 0.5f);
    std::vector<u8> before(A::SIZE);
    A::flags.set(c, REC, 0x0001);
    for (u32 k = 1; k < A::SIZE; k++) before[k] = rd8(c, REC + k);
    EXPECT_EQ(blend(5040, 0, -1.0f, 0.2f), 5040);
    EXPECT_EQ(A::flags.get(c, REC), 0u);
    for (u32 k = 1; k < A::SIZE; k++) EXPECT_EQ(rd8(c, REC + k), before[k]) << k;

    // The restart flag switches even to the same motion; a cut (blend under
    // 1/60) first moves the incoming motion into the main slot.
    A::nextHandle.set(c, REC, 0x0007);
    A::nextTime.set(c, REC, 0.25f);
    EXPECT_EQ(blend(5040, 1, 1.5f, 0.01f), 5040);
    EXPECT_EQ(A::motion.get(c, REC), 5040);
    EXPECT_EQ(A::handle.get(c, REC), 0x0007);
    EXPECT_EQ(A::time.get(c, REC), 0.25f);
    EXPECT_EQ(A::nextMotion.get(c, REC), 5040);
    EXPECT_EQ(A::nextHandle.get(c, REC), -1);
    EXPECT_EQ(A::blendTime.get(c, REC), 0.0f);
}

TEST_F(AnimStateTest, ABlendOfATenthCompletesOnTheThirdUpdate) {
    lengths = {{1, 100.0f}, {2, 100.0f}};
    playing(5030, 1, 0.0f, 1.0f);
    blend(5040, 0, 1.0f, 0.1f);
    A::nextHandle.set(c, REC, 2);
    update();
    update();
    EXPECT_EQ(A::motion.get(c, REC), 5030);
    EXPECT_EQ(A::nextMotion.get(c, REC), 5040);
    EXPECT_GT(A::nextTime.get(c, REC), 0.0f);
    update();
    EXPECT_EQ(A::motion.get(c, REC), 5040);
    EXPECT_EQ(A::handle.get(c, REC), 2);
    EXPECT_EQ(A::nextMotion.get(c, REC), -1);
    EXPECT_EQ(A::nextSpeed.get(c, REC), 0.0f);
    EXPECT_NEAR(A::time.get(c, REC), 3.0f / 30.0f, 1e-6f);  // two blend frames, then its own
}

TEST_F(AnimStateTest, EndRules) {
    struct Case {
        const char* what;
        s16 handle;
        float length, time, speed, want;
        bool ended;
    } cases[] = {
        {"loop wraps", (s16)0x8001, 2.0f, 1.99f, 1.0f, 1.99f + 1.0f / 30.0f - 2.0f, true},
        {"loop runs on", (s16)0x8001, 2.0f, 1.5f, 1.0f, 1.5f + 1.0f / 30.0f, false},
        {"stops at its end", 1, 2.0f, 1.99f, 1.0f, 2.0f, true},
        {"backwards stops at 0", 1, 2.0f, 0.01f, -1.0f, 0.0f, true},
        {"backwards loop wraps", (s16)0x8001, 2.0f, 0.01f, -1.0f, 0.01f - 1.0f / 30.0f + 2.0f, true},
        {"loop of no length", (s16)0x8001, 0.0f, 0.01f, 1.0f, 0.0f, true},
        {"backwards loop of no length", (s16)0x8001, -1.0f, 0.01f, -1.0f, 0.0f, true},
        {"loop too short to move the time", (s16)0x8001, 1e-7f, 1000.0f, 1.0f, fpu_add(1000.0f, fpu_div(1.0f, 30.0f)), true},
    };
    for (const Case& k : cases) {
        empty();
        lengths = {{1, k.length}};
        playing(5030, k.handle, k.time, k.speed);
        update();
        EXPECT_NEAR(A::time.get(c, REC), k.want, 1e-5f) << k.what;
        EXPECT_EQ(A::flags.get(c, REC) & 1, k.ended ? 1 : 0) << k.what;
    }
    // The end flag waits while an incoming animation is known.
    empty();
    lengths = {{1, 2.0f}, {2, 9.0f}};
    playing(5030, 1, 1.99f, 1.0f);
    A::nextMotion.set(c, REC, 5040), A::nextHandle.set(c, REC, 2), A::blendTime.set(c, REC, 1.0f);
    update();
    EXPECT_EQ(A::time.get(c, REC), 2.0f);
    EXPECT_EQ(A::flags.get(c, REC) & 1, 0);
}

TEST_F(AnimStateTest, SoundCuesAreStartedBetweenBothTimesInclusive) {
    lengths = {{1, 100.0f}};
    float reach = fpu_add(1.0f, fpu_div(1.0f, 30.0f));
    put_words(SOUNDS, {float_bits(1.0f), 11, float_bits(reach), 12, float_bits(5.0f), 13, float_bits(-1.0f), 0});
    playing(5030, 1, 1.0f, 1.0f);
    A::seList.set(c, REC, SOUNDS);
    auto started = [&] {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(dll_main_calls.SNDDRV_StartSound.addr)) v.push_back((u32)k.a[0]);
        calls.clear();
        return v;
    };
    update();
    EXPECT_EQ(started(), (std::vector<u32>{11, 12}));
    update();  // from the time reached last: the cue there again
    EXPECT_EQ(started(), (std::vector<u32>{12}));
    A::time.set(c, REC, 5.0f), A::speed.set(c, REC, 0.0f);
    update();
    update();
    EXPECT_EQ(started(), (std::vector<u32>{13, 13}));
    // No cues while blending for the main motion, but for the incoming one.
    A::nextMotion.set(c, REC, 5040), A::nextHandle.set(c, REC, 1), A::blendTime.set(c, REC, 1.0f);
    A::nextTime.set(c, REC, 1.0f), A::nextSpeed.set(c, REC, 1.0f);
    update();
    EXPECT_EQ(started(), (std::vector<u32>{11, 12}));
}

TEST_F(AnimStateTest, AMotionNotInMemoryIsLoadedIntoAFreeSlot) {
    u32 files = global(R.FMAP_motionFileTbl_hi);
    st<s16>(c, files + 2 * 30, 1234);
    slot_states({{9, 0}});
    playing(5030, -1, 0.0f, 1.0f);
    update();
    auto req = calls_to(fn(R.FMAP_setObjSlotFile));
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ((s32)req[0].a[0], 9);
    EXPECT_EQ((s32)req[0].a[1], 1234);
    EXPECT_EQ(A::loadSlot.get(c, REC), 9);
    EXPECT_NEAR(A::time.get(c, REC), 1.0f / 30.0f, 1e-7f);  // runs on while it loads
    update();
    EXPECT_EQ(calls_to(fn(R.FMAP_setObjSlotFile)).size(), 1u);

    // Once found, a backwards motion starts from its end.
    handles[5030] = 3, lengths[3] = 4.0f;
    A::speed.set(c, REC, -3.0f);
    update();
    EXPECT_EQ(A::handle.get(c, REC), 3);
    EXPECT_FLOAT_EQ(A::time.get(c, REC), 3.9f);
    EXPECT_EQ(A::loadSlot.get(c, REC), 9);

    // Numbers below the file table's first motion name no file.
    calls.clear();
    playing(4990, -1, 0.0f, 1.0f);
    A::loadSlot.set(c, REC, -1);
    update();
    EXPECT_TRUE(calls_to(fn(R.FMAP_setObjSlotFile)).empty());
    EXPECT_EQ(A::loadSlot.get(c, REC), -1);
}

// The step goes through host views of the record: it must read and write
// the same bytes, with the same calls, in the scratchpad, in a RAM mirror
// and right at the end of RAM or of the scratchpad as in plain RAM.
TEST_F(AnimStateTest, TheStepIsTheSameWhereverTheRecordLies) {
    u32 files = global(R.FMAP_motionFileTbl_hi);
    st<s16>(c, files + 2 * 50, 4321);
    put_words(SOUNDS, {float_bits(0.02f), 21, float_bits(1.97f), 22, float_bits(-1.0f), 0});
    struct Run {
        std::vector<std::vector<u8>> states;
        std::vector<std::vector<u64>> calls;
    };
    auto frames = [&](u32 at) {
        rec = at;
        handles = {{5040, 2}}, lengths = {{1, 2.0f}, {2, 0.5f}};
        slot_states({{12, 0}});
        calls.clear();
        Run out;
        auto update_and_keep = [&] {
            update();
            std::vector<u8> bytes(A::SIZE);
            for (u32 k = 0; k < A::SIZE; k++) bytes[k] = rd8(c, rec + k);
            out.states.push_back(bytes);
        };
        empty();
        playing(5030, (s16)0x8001, 1.95f, 1.0f);  // a loop about to wrap, with cues
        A::seList.set(c, rec, SOUNDS);
        update_and_keep();
        update_and_keep();
        blend(5040, 0, 1.0f, 0.1f);  // found by search, cues on the incoming motion
        A::seList.set(c, rec, SOUNDS);
        for (int k = 0; k < 4; k++) update_and_keep();  // runs the blend out
        blend(5050, 1, -2.0f, 0.01f);  // a cut to a motion still to load
        update_and_keep();
        update_and_keep();
        for (const FakeCall& k : calls) out.calls.push_back({k.addr, k.a[0], k.a[1]});
        return out;
    };
    Run want = frames(REC);
    ASSERT_EQ(want.states.size(), 8u);
    EXPECT_EQ(A::loadSlot.get(c, REC), 12);
    EXPECT_FALSE(calls_to(dll_main_calls.SNDDRV_StartSound.addr).empty());
    struct Place {
        const char* what;
        u32 at;
    } places[] = {
        {"scratchpad", 0x70001000},
        {"the scratchpad's last bytes", 0x70004000 - A::SIZE},
        {"uncached RAM mirror", 0x20000000 | 0x1C99000},
        {"RAM's last bytes", RT_RAM_SIZE - A::SIZE},
    };
    for (const Place& p : places) {
        Run got = frames(p.at);
        EXPECT_EQ(got.states, want.states) << p.what;
        EXPECT_EQ(got.calls, want.calls) << p.what;
    }
}

TEST_F(AnimStateTest, FreeObjectSlotRuns) {
    struct Case {
        std::initializer_list<std::pair<u32, s8>> free;
        s16 n, want;
    } cases[] = {
        {{{6, 0}, {8, 0}, {9, 0}}, 2, 8},
        {{{6, 0}, {8, 0}, {9, 0}}, 1, 6},
        {{{6, 0}, {8, 0}, {9, 0}}, 0, 6},
        {{{0, 0}, {1, 0}, {2, 0}, {5, 0}}, 1, -1},  // slots 0..5 are never handed out
        {{{62, 0}, {63, 0}}, 3, -1},               // no room past the end
        {{{62, 0}, {63, 0}}, 2, 62},
    };
    for (const Case& k : cases) {
        slot_states(k.free);
        EXPECT_EQ((s16)run(R.FMAP_getFreeObjSlots, {(u32)(s32)k.n}), k.want) << k.n;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "game/fmap/events/event_records.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using S = HFaceAnimBuf;
using B = LFaceAnimBone;

constexpr u32 FACES = 0x1A10000;  // the face-animation entries
constexpr u32 DATA = 0x1A20000, LIP = 0x1A21000, FRAME = 0x1A22000, ARRAYS = 0x1A22100, NAME = 0x1A22200;
constexpr s32 MODEL = 9, FACE = 2;
constexpr s16 ONE = 0x4000;  // 1.0 in 2.14

// One track of the head data: its node, kind and keys (time in 1/512 s,
// then its words).
struct Track {
    u16 node;
    u8 kind;
    std::vector<std::vector<s16>> keys;
};

class HeadFaceAnimTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        b3d_fakes();
        fake(at(E.LFaceAnimGetBuf), [](EeCtx* c) { ret(c, FACES + LFaceAnimBuf::SIZE * arg(c, 0)); });
        fake(dll_main_calls.B3D_GetVSyncInterval.addr, [this](EeCtx* c) { ret(c, vsync); });
        fake(addr_of::B3D_ModelGetFrame, [this](EeCtx* c) { ret(c, arg(c, 1) == frame_node ? FRAME : 0u); });
        fake(dll_main_calls.RwFrameGetUserDataArrayCount.addr, [this](EeCtx* c) { ret(c, (s32)names.size()); });
        fake(dll_main_calls.RwFrameGetUserDataArray.addr, [](EeCtx* c) { ret(c, ARRAYS + 16 * arg(c, 1)); });
        fake(addr_of::RpUserDataArrayGetName, [](EeCtx* c) { ret(c, NAME + 32 * ((arg(c, 0) - ARRAYS) / 16)); });
        fake(addr_of::strcmp, [this](EeCtx* c) { ret(c, text(arg(c, 0)) == text(arg(c, 1)) ? 0 : 1); });
        fake(addr_of::RpUserDataArrayGetReal, [](EeCtx* c) { ret(c, 0.5f); });
        put_text(at(E.HFaceAnimEyeScaleName), "eyescale");
        wr32(c, FACES + LFaceAnimBuf::SIZE * FACE, (u32)MODEL);
    }
    // The user-data arrays on the eye bone's frame, by name.
    void user_data(std::vector<std::string> n) {
        names = n;
        for (u32 i = 0; i < names.size(); i++) put_text(NAME + 32 * i, names[i]);
    }
    // Head data at DATA with these tracks, each mapped to the bone record
    // the record table gives its node.
    void data(const std::vector<Track>& tracks, s16 duration = 512) {
        wr16(c, DATA + 12, (u16)tracks.size());
        wr16(c, DATA + 14, (u16)duration);
        u32 keys = 16 + 8 * (u32)tracks.size();
        for (u32 k = 0; k < tracks.size(); k++) {
            const Track& t = tracks[k];
            u32 tr = DATA + 16 + 8 * k;
            u8 stride = (u8)(t.kind == 0 ? 5 : 4);
            wr16(c, tr, t.node), wr16(c, tr + 2, (u16)t.keys.size()), wr16(c, tr + 4, (u16)keys);
            wr8(c, tr + 6, t.kind), wr8(c, tr + 7, stride);
            for (const auto& key : t.keys) {
                for (u32 w = 0; w < stride; w++) wr16(c, DATA + keys + 2 * w, (u16)(w < key.size() ? key[w] : 0));
                keys += 2 * stride;
            }
        }
    }
    void map_node(u16 node, s32 record) { wr32(c, at(E.HFaceAnimRecordTbl) + 4 * node, (u32)record); }
    u32 slot(u32 n) const { return at(E.HFaceAnimBufTbl) + S::SIZE * n; }
    void start(u32 n, u32 flags, float end, float time) {
        u32 s = slot(n);
        S::data.set(c, s, DATA), S::face.set(c, s, FACE), S::flags.set(c, s, flags);
        S::end.set(c, s, end), S::time.set(c, s, time);
    }
    u32 bone(u32 r) const { return LFaceAnimBuf::bone(FACES + LFaceAnimBuf::SIZE * FACE, r); }
    std::vector<float> floats(const Field<float>& f, u32 rec, u32 n) const {
        std::vector<float> v;
        for (u32 k = 0; k < n; k++) v.push_back(f.get(c, rec, k));
        return v;
    }
    void task() { run(E.HFaceAnimTask, {0}); }

    s32 vsync = 2;  // 1/30 s a frame
    u32 frame_node = 0xFFFF;
    std::vector<std::string> names;
};

TEST_F(HeadFaceAnimTest, InitClearsTheSlotsAndTheGettersReadTheirData) {
    for (u32 n = 0; n < 32; n++) put_words(slot(n), {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(run(E.HFaceAnimInit), 1);
    for (u32 n : {0u, 31u}) {
        EXPECT_EQ(S::data.get(c, slot(n)), 0u);
        EXPECT_EQ(S::face.get(c, slot(n)), -1);
        EXPECT_EQ(S::flags.get(c, slot(n)), 0u);
        EXPECT_EQ(rd32(c, slot(n) + 8), 3u);  // the clocks keep their values
    }
    EXPECT_EQ((u32)run(E.HFaceAnimGetBuf, {5}), slot(5));

    struct Duration {
        s16 ticks;
        float seconds;
    };
    for (Duration d : {Duration{768, 1.5f}, Duration{-512, -1.0f}, Duration{0, 0.0f}}) {
        wr16(c, DATA + 14, (u16)d.ticks);
        run(E.HFaceAnimGetAnimDuration, {DATA});
        EXPECT_EQ(c->f[0], d.seconds) << d.ticks;
    }
    struct Pak {
        u16 length;
        float rate, seconds;
    };
    for (Pak p : {Pak{31, 30.0f, 1.0f}, Pak{1, 30.0f, 0.0f}, Pak{31, 0.0f, 3.4028235e38f}}) {
        wr16(c, LIP + 12, p.length);
        st<float>(c, LIP + 8, p.rate);
        run(E.HFaceAnimGetPakDuration, {LIP});
        EXPECT_EQ(c->f[0], p.seconds) << p.length << " at " << p.rate;
    }
}

TEST_F(HeadFaceAnimTest, TheSegmentIsTheLastKeyEarlierThanTheTimeAndTheLastOneAtTheEnd) {
    // Keys at 0, 0.5 and 1.0 s: a rotation on record 3, an offset on record 4.
    data({{30, 0, {{0, ONE, 0, 0, 0}, {256, 0, ONE, 0, 0}, {512, 0, 0, ONE, 0}}},
          {31, 1, {{0, 1, 2, 3}, {256, 4, 5, 6}, {512, -ONE, 8, 9}}}});
    map_node(30, 3), map_node(31, 4);
    struct Case {
        float time;
        u32 seg;        // key a
        float rec_time; // time - time(a)
    };
    const float half = 0.5f;
    for (Case k : {Case{0.0f, 0, 0.0f}, Case{0.25f, 0, 0.25f}, Case{0.5f, 0, 0.5f}, Case{0.75f, 1, 0.25f},
                   Case{1.0f, 1, 0.5f}, Case{-1.0f, 0, -1.0f}}) {
        start(0, S::ACTIVE | (1u << 3) | (1u << 4), 1.0f, k.time);
        task();
        for (u32 r : {3u, 4u}) {
            EXPECT_EQ(B::duration.get(c, bone(r)), half) << k.time;
            EXPECT_EQ(B::time.get(c, bone(r)), k.rec_time) << k.time;
        }
        // Key j's rotation is the unit quaternion on axis j.
        std::vector<float> qa(4, 0.0f), qb(4, 0.0f);
        qa[k.seg] = 1.0f, qb[k.seg + 1] = 1.0f;
        EXPECT_EQ(floats(B::q0, bone(3), 4), qa) << k.time;
        EXPECT_EQ(floats(B::q1, bone(3), 4), qb) << k.time;
        std::vector<float> pa = k.seg == 0 ? std::vector<float>{1 / 16384.0f, 2 / 16384.0f, 3 / 16384.0f}
                                           : std::vector<float>{4 / 16384.0f, 5 / 16384.0f, 6 / 16384.0f};
        EXPECT_EQ(floats(B::p0, bone(4), 3), pa) << k.time;
        if (k.seg == 1) {
            EXPECT_EQ(floats(B::p1, bone(4), 3), (std::vector<float>{-1.0f, 8 / 16384.0f, 9 / 16384.0f}));
        }
    }
}

TEST_F(HeadFaceAnimTest, OnlyEnabledTracksOfMappedRecordsWithTwoKeysWrite) {
    const std::vector<std::vector<s16>> keys{{0, 0, 0, 0, ONE}, {512, 0, 0, 0, ONE}};
    // Nodes 40..44: record 5 disabled, 20 enabled, -1 and 21 mapped to no
    // record, 6 enabled but the track has one key only.
    data({{40, 0, keys}, {41, 0, keys}, {42, 0, keys}, {43, 0, keys}, {44, 0, {keys[0]}}});
    map_node(40, 5), map_node(41, 20), map_node(42, -1), map_node(43, 21), map_node(44, 6);
    for (u32 r : {5u, 6u, 20u}) st<float>(c, bone(r) + 56, 7.0f);
    // A 21 would write past the entry's last record.
    u32 past = bone(21);
    st<float>(c, past + 56, 7.0f);
    wr32(c, model(MODEL) + 84, 0x1234);
    // Every record bit but 5's, and the unused bits that a shift by 21 or
    // by -1 would test.
    start(0, S::ACTIVE | 0x803FFFDFu, 1.0f, 0.0f);
    task();
    EXPECT_EQ(B::duration.get(c, bone(20)), 1.0f);
    EXPECT_EQ(B::duration.get(c, bone(5)), 7.0f);
    EXPECT_EQ(B::duration.get(c, bone(6)), 7.0f);
    EXPECT_EQ(B::duration.get(c, past), 7.0f);
    EXPECT_EQ(rd32(c, model(MODEL) + 84), at(E.LFaceAnimCallbackFunc));  // re-armed whatever it held
    auto bufs = calls_to(at(E.LFaceAnimGetBuf));
    ASSERT_EQ(bufs.size(), 1u);
    EXPECT_EQ((s32)bufs[0].a[0], FACE);
}

TEST_F(HeadFaceAnimTest, EyeOffsetsWithANegativeXAreScaledByEveryArrayOfTheName) {
    user_data({"eyescale", "other", "eyescale"});
    frame_node = 50;
    const s16 one_half = 24576;
    data({{50, 1, {{0, -ONE, ONE, one_half}, {512, ONE, -ONE, one_half}}},  // record 7, offset
          {51, 0, {{0, -ONE, ONE, one_half, 0}, {512, -ONE, 0, 0, 0}}},     // record 8, rotation
          {52, 1, {{0, -ONE, 0, 0}, {512, -ONE, 0, 0}}},                       // record 9, no frame
          {53, 1, {{0, -ONE, 0, 0}, {512, -ONE, 0, 0}}}});                     // record 14, no eye
    map_node(50, 7), map_node(51, 8), map_node(52, 9), map_node(53, 14);
    start(0, S::ACTIVE | S::RECORDS, 1.0f, 0.0f);
    task();
    EXPECT_EQ(floats(B::p0, bone(7), 3), (std::vector<float>{-0.25f, 0.25f, 0.375f}));  // twice by 0.5
    EXPECT_EQ(floats(B::p1, bone(7), 3), (std::vector<float>{1.0f, -1.0f, 1.5f}));
    EXPECT_EQ(floats(B::q0, bone(8), 4), (std::vector<float>{-1.0f, 1.0f, 1.5f, 0.0f}));
    EXPECT_EQ(floats(B::p0, bone(9), 3), (std::vector<float>{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(floats(B::p0, bone(14), 3), (std::vector<float>{-1.0f, 0.0f, 0.0f}));
    auto frames = calls_to(addr_of::B3D_ModelGetFrame);
    ASSERT_EQ(frames.size(), 2u);  // records 7 and 9 only
    EXPECT_EQ(frames[0].a[0], (u64)MODEL);
    EXPECT_EQ(frames[1].a[1], 52u);
    EXPECT_EQ(calls_to(dll_main_calls.RwFrameGetUserDataArrayCount.addr).size(), 1u);
}

TEST_F(HeadFaceAnimTest, TheLipPathReadsHighNibblesFirstAndFillsTheMouthRecords) {
    // Rate 30, keys at ticks 0, 15, 30; values 1, 2, 0 (bytes 0x12, 0x00).
    st<float>(c, LIP + 8, 30.0f);
    wr16(c, LIP + 14, 3);
    for (u32 j = 0; j < 3; j++) wr16(c, LIP + 16 + 2 * j, (u16)(15 * j));
    put(LIP + 22, {0x12, 0x00});
    u32 rot = at(E.HFaceAnimLipRotTbl), pos = at(E.HFaceAnimLipPosTbl), next = at(E.HFaceAnimLipNextPosTbl);
    for (u32 v = 0; v < 4; v++) put_f(rot + 16 * v, {(float)v, 0, 0, 1});
    for (u32 i = 0; i < 3; i++)
        for (u32 v = 0; v < 3; v++) {  // a record's row: three vectors
            put_f(pos + 12 * v + 36 * i, {(float)v, (float)i, 0});
            put_f(next + 12 * v + 36 * i, {(float)v, (float)i, 1});
        }
    data({});
    struct Case {
        float t;
        float q0x, q1x, time;
    };
    for (Case k : {Case{0.25f, 1, 2, 0.25f}, Case{0.75f, 2, 0, 0.25f}, Case{1.0f, 2, 0, 0.5f}}) {
        start(0, S::ACTIVE | S::LIP, 1.0f, 0.0f);
        S::lip.set(c, slot(0), LIP), S::lipEnd.set(c, slot(0), 1.0f), S::lipTime.set(c, slot(0), k.t);
        task();
        EXPECT_EQ(B::q0.get(c, bone(16), 0), k.q0x) << k.t;
        EXPECT_EQ(B::q1.get(c, bone(16), 0), k.q1x) << k.t;
        for (u32 r = 16; r < 20; r++) {
            EXPECT_EQ(B::duration.get(c, bone(r)), 0.5f) << k.t << " record " << r;
            EXPECT_EQ(B::time.get(c, bone(r)), k.time) << k.t << " record " << r;
        }
        for (u32 i = 0; i < 3; i++) {
            EXPECT_EQ(floats(B::p0, bone(17 + i), 3), (std::vector<float>{k.q0x, (float)i, 0})) << k.t;
            EXPECT_EQ(floats(B::p1, bone(17 + i), 3), (std::vector<float>{k.q1x, (float)i, 1})) << k.t;
        }
    }
}

TEST_F(HeadFaceAnimTest, TheClocksAdvanceAfterTheEvaluationAndStopOrWrapAtTheEnd) {
    data({});
    const float dt = 1.0f / 30.0f;
    struct Case {
        u32 flags;
        float end, time;
        s32 vsync;
        float after;
    };
    const u32 run_ = S::ACTIVE | S::CLOCK;
    for (Case k : {
             Case{run_, 2.0f, 1.98f, 2, 2.0f},                                           // one-shot stops at the end
             Case{run_ | S::LOOP, 2.0f, 1.98f, 2, fpu_sub(fpu_add(1.98f, dt), 2.0f)},   // wraps to about 0.0133
             Case{run_ | S::LOOP, 1.0f, 0.5f, 30, 1.0f},                                  // the end itself is not wrapped
             Case{run_ | S::LOOP, 0.5f, 0.4f, 120, 0.4f},                                  // wraps as often as it must
             Case{S::ACTIVE, 2.0f, 0.5f, 2, 0.5f},                                        // no clock: fixed time
             Case{S::CLOCK, 2.0f, 0.5f, 2, 0.5f},                                         // not active
             Case{run_ | S::LOOP, 0.0f, 0.0f, 2, 0.0f},                                   // no positive end: holds 0
             Case{run_ | S::LOOP, -1.0f, 0.5f, 2, 0.0f},
         }) {
        start(0, k.flags, k.end, k.time);
        vsync = k.vsync;
        task();
        EXPECT_FLOAT_EQ(S::time.get(c, slot(0)), k.after) << std::hex << k.flags << " end " << k.end << " at " << k.time;
    }
    EXPECT_NEAR(fpu_sub(fpu_add(1.98f, dt), 2.0f), 0.0133f, 1e-4f);

    // The lip clock runs whenever its bit is set, and stops at its end.
    start(0, S::LIP, 2.0f, 0.0f);
    S::lip.set(c, slot(0), LIP), S::lipEnd.set(c, slot(0), 0.05f), S::lipTime.set(c, slot(0), 0.0f);
    wr16(c, LIP + 14, 2), st<float>(c, LIP + 8, 30.0f);
    vsync = 2;
    task();
    EXPECT_EQ(S::lipTime.get(c, slot(0)), dt);
    task();
    EXPECT_EQ(S::lipTime.get(c, slot(0)), 0.05f);
    EXPECT_EQ(S::time.get(c, slot(0)), 0.0f);
}

// A looping clock whose time a whole end time no longer lowers holds time
// 0, as one without a positive end time does: an end time far too small
// for the time, and times far too large for the end time (an infinite or
// NaN one becomes the largest float as the clock adds its step).
TEST_F(HeadFaceAnimTest, ALoopingClockNoEndTimeCanWrapHoldsTimeZero) {
    constexpr float INF = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
    data({});
    const std::pair<float, float> cases[] = {{1e-30f, 0.5f}, {2.0f, INF}, {2.0f, 1e30f}, {2.0f, NaN}, {1e-30f, INF}};
    for (auto [end, time] : cases) {
        start(0, S::ACTIVE | S::CLOCK | S::LOOP, end, time);
        task();
        EXPECT_EQ(S::time.get(c, slot(0)), 0.0f) << "end " << end << " at " << time;
    }
}

TEST_F(HeadFaceAnimTest, TheTaskRunsOnTheTaskListAndIsDeletedOnlyWhenThere) {
    init_tasks();
    data({{30, 0, {{0, ONE, 0, 0, 0}, {512, 0, ONE, 0, 0}}}});
    map_node(30, 3);
    start(4, S::ACTIVE | S::CLOCK | (1u << 3), 1.0f, 0.0f);
    fake(addr_of::SYS_DelTask, [](EeCtx* c) { call(c, 0, SYS_DelTask, arg(c, 0)); });
    EXPECT_EQ(run(E.HFaceAnimDelTask), 1);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());  // no task: nothing handed to the task list

    EXPECT_EQ(run(E.HFaceAnimRegistTask), 1);
    u32 rec = rd32(c, at(E.HFaceAnimTaskRec));
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(E.HFaceAnimTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 5);
    frame();
    EXPECT_EQ(B::time.get(c, bone(3)), 0.0f);  // the first key in the first frame
    EXPECT_EQ(S::time.get(c, slot(4)), 1.0f / 30.0f);
    frame();
    EXPECT_EQ(B::time.get(c, bone(3)), 1.0f / 30.0f);

    EXPECT_EQ(run(E.HFaceAnimDelTask), 1);
    EXPECT_EQ(rd32(c, at(E.HFaceAnimTaskRec)), 0u);
    auto dels = calls_to(addr_of::SYS_DelTask);
    ASSERT_EQ(dels.size(), 1u);
    EXPECT_EQ((u32)dels[0].a[0], rec);
    frame();
    EXPECT_EQ(S::time.get(c, slot(4)), 2.0f / 30.0f);  // no longer runs
}

}  // namespace

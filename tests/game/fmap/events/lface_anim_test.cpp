/*
 * Runs the face animation routines against faked RenderWare calls and checks what they do to bone
 * frames and to a model's matrices. The tests fill an entry's bone records through claim, rotation
 * and offset, then render runs the pre-render callback. The fakes append each translate and rotate
 * to one list, so order, target frame and values can be compared afterwards. Claiming comes first,
 * because it resets the entry and switches its records off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/fmap/events/event_records.h"
#include "game/main/b3d/b3d.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

using B = LFaceAnimBuf;
using R = LFaceAnimBone;

class LFaceAnimTest : public EventFixture {
protected:
    static constexpr s32 MODEL = 7;
    static constexpr u32 CLUMP = 0x1A10000, ROOT = 0x1A10100, FRAMES = 0x1A20000, HIER = 0x1A30000,
                         NODE_INFO = 0x1A30100, MATS = 0x1A31000;
    // Frame of node id n at FRAMES + 0x100 * n (its LTM filled with n + k).
    static u32 frame_of(s32 id) { return FRAMES + 0x100 * (u32)id; }

    struct Applied {
        char what;  // 't' translate, 'r' rotate
        u32 frame;
        float v[4];  // the offset, or the rotation's quaternion
    };
    std::vector<Applied> applied;
    // Carries the quaternion from the RtQuatQueryRotate fake to the RwFrameRotate fake, so a
    // recorded rotation is right only if its own query was the last one to run.
    float quat[4] = {};
    // The slerp cache a test gives: its omega and nearly-equal flag.
    float omega = 0.8f;
    s32 near = 0;

    void SetUp() override {
        EventFixture::SetUp();
        b3d_fakes();
        // Bone record i drives node id 40 + i.
        for (u32 i = 0; i < B::BONES; i++) wr32(c, at(E.LFaceAnimNodeTbl) + 4 * i, 40 + i);
        fake(addr_of::B3D_ModelGetFrame, [](EeCtx* c) { ret(c, frame_of(arg<s32>(c, 1))); });
        fake(addr_of::RwFrameTranslate, [this](EeCtx* c) {
            Applied a{'t', arg(c, 0), {}};
            for (u32 k = 0; k < 3; k++) a.v[k] = f32(arg(c, 1) + 4 * k);
            applied.push_back(a);
        });
        // The rotation reaches the frame through its axis and angle: the
        // fake query hands on the quaternion itself.
        fake(addr_of::RtQuatQueryRotate, [this](EeCtx* c) {
            for (u32 k = 0; k < 4; k++) quat[k] = f32(arg(c, 0) + 4 * k);
        });
        fake(addr_of::RwFrameRotate, [this](EeCtx* c) {
            Applied a{'r', arg(c, 0), {quat[0], quat[1], quat[2], quat[3]}};
            applied.push_back(a);
        });
        // Words 0 to 3 of the cache take the first quaternion and 4 to 7 the second; the - 16
        // cancels the four words k has already passed, so k = 4 reads word 0 of the second. Both
        // go in unscaled, which the sums expected in the slerp test rely on.
        fake(addr_of::RtQuatSetupSlerpCache, [this](EeCtx* c) {
            u32 cache = arg(c, 2);
            for (u32 k = 0; k < 8; k++) wr32(c, cache + 4 * k, rd32(c, (k < 4 ? arg(c, 0) : arg(c, 1) - 16) + 4 * k));
            put_f(cache + 32, {omega});
            wr32(c, cache + 36, (u32)near);
        });
        fake(addr_of::RwFrameGetLTM);
        // Ids 41 and 43 are nodes 0 and 1 of the hierarchy; any other id is unknown.
        fake(addr_of::RpHAnimIDGetIndex, [](EeCtx* c) {
            s32 id = arg<s32>(c, 1);
            ret(c, id == 41 ? 0 : id == 43 ? 1 : -1);
        });
        B3DModel::clump.set(c, model(MODEL), CLUMP);
        wr32(c, CLUMP + 4, ROOT);
        B3DModel::hierarchy.set(c, model(MODEL), HIER);
        // Each node record is four words: id, index, a zero and its frame. Id 77 sits here as node
        // 2, although the lookup fake answers -1 for it.
        put_words(HIER, {0, 3, MATS, 0, NODE_INFO});
        put_words(NODE_INFO, {41, 0, 0, frame_of(41), 43, 1, 0, frame_of(43), 77, 2, 0, frame_of(77)});
        // Word k of a frame's matrix holds 1000 * id + k, such as 41003 for id 41 and k = 3, so a
        // copied word shows both its source frame and its position.
        for (s32 id : {41, 43, 77})
            for (u32 k = 0; k < 16; k++) wr32(c, frame_of(id) + 0x50 + 4 * k, 1000 * (u32)id + k);
    }
    u32 entry(u32 n) const { return B::at(at(E.LFaceAnimBuf), n); }
    u32 bone(u32 n, u32 i) const { return B::bone(entry(n), i); }
    // Entry n driving MODEL, every record off.
    void claim(u32 n, s32 model_no = MODEL) {
        // The default entry has its bone records switched on, so the loop below clears their
        // flags; otherwise they would all be applied next to those a test sets up. The entry
        // itself stays active.
        run(E.LFaceAnimSetDefaultBuf, {n});
        B::model.set(c, entry(n), model_no);
        for (u32 i = 0; i < B::BONES; i++) R::flags.set(c, bone(n, i), 0);
    }
    // The flag is OR-ed in so that a record can hold a rotation and an offset together. Both kinds
    // share one duration and time, so the later of the two calls decides them.
    void rotation(u32 n, u32 i, std::array<float, 4> q0, std::array<float, 4> q1, float time, float duration) {
        u32 r = bone(n, i);
        put_f(R::q0.at(r), {q0[0], q0[1], q0[2], q0[3]});
        put_f(R::q1.at(r), {q1[0], q1[1], q1[2], q1[3]});
        put_f(R::duration.at(r), {duration, time});
        R::flags.set(c, r, R::flags.get(c, r) | R::ROTATION_RECORD);
    }
    void offset(u32 n, u32 i, std::array<float, 3> p0, std::array<float, 3> p1, float time, float duration) {
        u32 r = bone(n, i);
        // One write covers p0, p1, duration and time, which relies on these fields lying next to
        // each other in the record.
        put_f(R::p0.at(r), {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], duration, time});
        R::flags.set(c, r, R::flags.get(c, r) | R::OFFSET_RECORD);
    }
    void render() {
        B3DModel::preRenderCB.set(c, model(MODEL), at(E.LFaceAnimCallbackFunc));
        run(E.LFaceAnimCallbackFunc, {(u32)MODEL});
    }
};

TEST_F(LFaceAnimTest, InitFreesEveryEntryAndKeepsTheRecordsValues) {
    for (u32 n : {0u, 31u}) {
        claim(n, 3);
        offset(n, 20, {1, 2, 3}, {4, 5, 6}, 0.5f, 2.0f);
    }
    EXPECT_EQ(run(E.LFaceAnimInit), 1);
    for (u32 n : {0u, 31u}) {
        EXPECT_EQ(B::model.get(c, entry(n)), -1);
        EXPECT_EQ(B::flags.get(c, entry(n)), 0u);
        for (u32 i = 0; i < B::BONES; i++) EXPECT_EQ(R::flags.get(c, bone(n, i)), 0u) << i;
        u32 r = bone(n, 20);
        EXPECT_EQ(R::p1.get(c, r, 2), 6.0f);
        EXPECT_EQ(R::duration.get(c, r), 2.0f);
        EXPECT_EQ(R::time.get(c, r), 0.5f);
    }
    EXPECT_EQ((u32)run(E.LFaceAnimGetBuf, {5}), entry(5));
}

TEST_F(LFaceAnimTest, TheDefaultEntryIsActiveAndHoldsStillWithItsRecordKinds) {
    B::model.set(c, entry(4), 9);
    run(E.LFaceAnimSetDefaultBuf, {4});
    EXPECT_EQ(B::model.get(c, entry(4)), -1);
    EXPECT_EQ(B::flags.get(c, entry(4)), B::ACTIVE);
    for (u32 i = 0; i < B::BONES; i++) {
        u32 r = bone(4, i);
        // Records 14, 15, 16 and 20 default to rotations and the others to offsets; the two flag
        // values share the top bit and differ in 0x20000000 against 0x40000000.
        bool rot = i == 14 || i == 15 || i == 16 || i == 20;
        EXPECT_EQ(R::flags.get(c, r), rot ? 0xA0000000u : 0xC0000000u) << i;
        for (u32 k = 0; k < 4; k++) {
            EXPECT_EQ(R::q0.get(c, r, k), k == 3 ? 1.0f : 0.0f);
            EXPECT_EQ(R::q1.get(c, r, k), k == 3 ? 1.0f : 0.0f);
        }
        EXPECT_EQ(R::duration.get(c, r), 1.0f);
        EXPECT_EQ(R::time.get(c, r), 0.0f);
    }
}

TEST_F(LFaceAnimTest, EndsAreExactAndOffsetsAreNotClamped) {
    claim(2);
    std::array<float, 4> q0{0.1f, 0.2f, 0.3f, 0.9f}, q1{-0.3f, 0.5f, 0.1f, 0.8f};
    rotation(2, 0, q0, q1, 0.0f, 0.3f);   // t = 0
    rotation(2, 1, q0, q1, 0.3f, 0.3f);   // t = 1
    rotation(2, 2, q0, q1, -0.5f, 1.0f);  // below 0
    rotation(2, 3, q0, q1, 0.7f, 0.0f);   // a zero duration gives the largest float
    // Progress is time / duration, and offsets follow it past 1: at 1.5 the results are 1 + 1.5 *
    // 1 = 2.5, 2 + 1.5 * 2 = 5 and 3 + 1.5 * 4 = 9, while a rotation stops at its end keys.
    offset(2, 4, {1, 2, 3}, {2, 4, 7}, 1.5f, 1.0f);
    render();
    ASSERT_EQ(applied.size(), 5u);
    const float* want[] = {q0.data(), q1.data(), q0.data(), q1.data()};
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(applied[i].frame, frame_of(40 + (s32)i));
        for (u32 k = 0; k < 4; k++) EXPECT_EQ(applied[i].v[k], want[i][k]) << i << "," << k;
    }
    // At or beyond an end the key itself is handed on and no slerp cache is built, which is why
    // the loop above can compare floats exactly.
    EXPECT_TRUE(calls_to(addr_of::RtQuatSetupSlerpCache).empty());
    EXPECT_EQ(applied[4].what, 't');
    EXPECT_EQ(applied[4].v[0], 2.5f);
    EXPECT_EQ(applied[4].v[1], 5.0f);
    EXPECT_EQ(applied[4].v[2], 9.0f);
}

TEST_F(LFaceAnimTest, BetweenTheEndsTheRotationIsASineWeightedSum) {
    std::array<float, 4> q0{0.0f, 0.0f, 0.0f, 1.0f}, q1{0.0f, 0.6f, 0.0f, 0.8f};
    for (s32 n : {0, 1}) {
        near = n;
        applied.clear();
        claim(0);
        rotation(0, 15, q0, q1, 0.25f, 1.0f);
        render();
        ASSERT_EQ(applied.size(), 1u);
        // With omega 0.8 at a quarter of the way the weights are sin(0.6) and sin(0.2); with the
        // nearly-equal flag set they are the plain 0.75 and 0.25, giving a last component of 0.75
        // + 0.8 * 0.25 = 0.95.
        float a = near ? 0.75f : std::sin(0.75f * omega), b = near ? 0.25f : std::sin(0.25f * omega);
        for (u32 k = 0; k < 4; k++) EXPECT_NEAR(applied[0].v[k], q0[k] * a + q1[k] * b, 1e-6f) << near << "," << k;
    }
}

TEST_F(LFaceAnimTest, ARecordWithBothKindsIsTranslatedThenRotated) {
    claim(1);
    rotation(1, 6, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0f, 1.0f);
    offset(1, 6, {1, 1, 1}, {1, 1, 1}, 0.0f, 1.0f);
    offset(1, 9, {0, 0, 0}, {2, 2, 2}, 0.5f, 1.0f);
    render();
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0].what, 't');
    EXPECT_EQ(applied[1].what, 'r');
    EXPECT_EQ(applied[0].frame, frame_of(46));
    EXPECT_EQ(applied[1].frame, frame_of(46));
    EXPECT_EQ(applied[2].frame, frame_of(49));
    EXPECT_EQ(applied[2].v[0], 1.0f);
}

TEST_F(LFaceAnimTest, TheFramesMatricesGoToTheNodesOfTheirIds) {
    // No record is on, so what remains of the callback is the matrix copy: one LTM request for the
    // clump's root frame, and 64 bytes per known node into the slot of its index.
    claim(0);
    render();
    ASSERT_EQ(calls_to(addr_of::RwFrameGetLTM).size(), 1u);
    EXPECT_EQ((u32)calls_to(addr_of::RwFrameGetLTM)[0].a[0], ROOT);
    for (u32 k = 0; k < 16; k++) {
        EXPECT_EQ(rd32(c, MATS + 4 * k), 41000 + k);
        EXPECT_EQ(rd32(c, MATS + 64 + 4 * k), 43000 + k);
    }
    // Id 77 is unknown to the hierarchy: nothing lands before the array or in it.
    EXPECT_EQ(rd32(c, MATS - 64), 0u);
    EXPECT_EQ(rd32(c, MATS + 128), 0u);
}

TEST_F(LFaceAnimTest, TheCallbackSlotIsClearedWhateverTheEntry) {
    struct Case {
        const char* name;
        s32 lower, upper;  // models of entries 3 and 8
        bool active;
        size_t applied;
    };
    // Entry 3 has one offset record and entry 8 has two, so a count of 1 proves that entry 3 was
    // used, and the 0 in the last case that the search did not go on to the active entry 8.
    for (Case k : {Case{"active", MODEL, -1, true, 1}, Case{"inactive", MODEL, -1, false, 0},
                   Case{"no entry", 5, -1, true, 0}, Case{"two entries", MODEL, MODEL, true, 1},
                   // The first entry naming the model decides, even when it is inactive.
                   Case{"inactive first of two", MODEL, MODEL, false, 0}}) {
        run(E.LFaceAnimInit);
        applied.clear();
        claim(3, k.lower);
        claim(8, k.upper);
        offset(3, 0, {0, 0, 0}, {0, 0, 0}, 0.0f, 1.0f);
        offset(8, 0, {0, 0, 0}, {0, 0, 0}, 0.0f, 1.0f);
        offset(8, 1, {0, 0, 0}, {0, 0, 0}, 0.0f, 1.0f);
        if (!k.active) B::flags.set(c, entry(3), 0);
        render();
        EXPECT_EQ(applied.size(), k.applied) << k.name;
        EXPECT_EQ(B3DModel::preRenderCB.get(c, model(MODEL)), 0u) << k.name;
    }
}

}  // namespace

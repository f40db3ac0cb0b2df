// The map effects' follow kinds.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"

namespace {
using P = MEFFECT_PartWork;

constexpr u32 MATRIX = 0x1CA0000;

class MeffectFollowTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        // The part routines are replaced by fakes that log the group, the part's address and its
        // state byte at the moment of the call. They don't advance that state, so a test must do
        // it by hand where the handler depends on it.
        for (u32 g = 0; g < 8; g++) wr32(c, at(OFFS.part_table.off) + 4 * g, PART_FAKE + 0x10 * g);
        for (u32 g = 0; g < 8; g++)
            fake(PART_FAKE + 0x10 * g, [this, g](EeCtx* c) { part_calls.push_back({g, arg(c, 1), rd8(c, arg(c, 1))}); });
        fake(fn(OFFS.get_model_handle.off), [this](EeCtx* c) { ret(c, loaded ? 42 : -1); });
        fake(dll_main_calls.RwMatrixCreate.addr, [](EeCtx* c) { ret(c, MATRIX); });
        // The node's world position: (node, 10 x node, 100 x node).
        fake(dll_main_calls.B3D_ModelGetLTM.addr, [](EeCtx* c) {
            float n = (float)arg<s32>(c, 1);
            u32 m = arg(c, 2);
            st<float>(c, m + 48, n), st<float>(c, m + 52, n * 10), st<float>(c, m + 56, n * 100);
            ret(c, 1);
        });
        set_kind(3, {5, 6, 7});
        // Start and stop frames in pairs, one pair per part: 0 to 30, 2 to 4, and 70000, which a
        // 16-bit frame counter (65535 at most) can't reach.
        put_words(at(OFFS.follow_schedule.off), {0, 30, 2, 4, 70000, 70000});
        put_words(at(OFFS.follow_nodes.off), {3, 7, 11});
    }
    u32 start(u32 handler_off, s16 id) {
        wr32(c, at(OFFS.handler_table.off) + 12, fn(handler_off));
        s32 slot = run(OFFS.effect_start.off, {3});
        u32 w = (u32)run(OFFS.get_work.off, {(u32)slot});
        wr16(c, w + 4, (u16)id);
        return w;
    }
    struct RoutineCall {
        u32 group, part;
        u8 state;
    };
    std::vector<RoutineCall> part_calls;
    bool loaded = true;
};

TEST_F(MeffectFollowTest, ScaleFromTheEnemyUnitsSize) {
    struct Case {
        s16 id;
        float scale;
    };
    // Size records are 100 bytes apart and start at id 750, so id 1019 reads record 269. The size
    // is in tenths: 15 gives 1.5 and 7 gives 0.7. Ids 12 and 1020 lie outside the range and get
    // 1.0.
    wr16(c, 0x1FF8B08, 15);
    wr16(c, 0x1FF8B08 + 269 * 100, 7);
    for (Case k : {Case{750, 1.5f}, Case{1019, 0.7f}, Case{1020, 1.0f}, Case{12, 1.0f}}) {
        u32 w = start(OFFS.kind_follow.off, k.id);
        task();
        EXPECT_FLOAT_EQ(P::scale.get(c, w + 8), k.scale) << k.id;
        wr8(c, w, 254);
        task();
        // The work area starts 4 bytes into its 260-byte slot record; the integer division drops
        // those 4 bytes and leaves the slot number.
        run(OFFS.effect_del.off, {(u32)(w - at(OFFS.effects.off)) / 260});
    }
}

TEST_F(MeffectFollowTest, OnePartFollowsNode3AndStopsInTheFinishingCall) {
    u32 w = start(OFFS.kind_follow.off, 1020);
    task();
    EXPECT_EQ(P::x.get(c, w + 8), 3.0f);
    EXPECT_EQ(P::z.get(c, w + 8), 300.0f);
    ASSERT_EQ(part_calls.size(), 1u);
    EXPECT_EQ(part_calls[0].state, 0);
    EXPECT_EQ(part_calls[0].group, 5u);
    loaded = false;
    P::x.set(c, w + 8, 9.0f);
    task();
    EXPECT_EQ(P::x.get(c, w + 8), 9.0f);  // kept while the target is away
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_follow.off));
    wr8(c, w, 254);
    task();
    EXPECT_EQ(part_calls.back().state, 254);
    EXPECT_EQ(rd8(c, w), 255);
}

TEST_F(MeffectFollowTest, ThreePartsFollowTheirScheduleAndNodes) {
    u32 w = start(OFFS.kind_follow_three.off, 1020);
    std::vector<u8> states[3];
    for (int n = 0; n < 32; n++) {
        part_calls.clear();
        task();
        ASSERT_EQ(part_calls.size(), 3u);
        for (u32 i = 0; i < 3; i++) {
            states[i].push_back(part_calls[i].state);
            // The test plays the part routine here: without the 1 a started part would still read
            // 0 on the next call, and without the 255 a stopped one would stay at 254.
            if (part_calls[i].state == 0) wr8(c, part_calls[i].part, 1);     // created
            if (part_calls[i].state == 254) wr8(c, part_calls[i].part, 255);  // deleted
        }
    }
    EXPECT_EQ(states[0][0], 0);
    EXPECT_EQ(states[0][29], 1);
    EXPECT_EQ(states[0][30], 254);  // the 31st call
    EXPECT_EQ(states[1][1], 255);
    EXPECT_EQ(states[1][2], 0);
    EXPECT_EQ(states[1][4], 254);
    EXPECT_EQ(states[2][31], 255);  // frames past the counter's range never fire
    EXPECT_EQ(P::y.get(c, w + 32), 70.0f);
    EXPECT_EQ(P::z.get(c, w + 56), 1100.0f);
    EXPECT_EQ(calls_to(dll_main_calls.RwMatrixDestroy.addr).size(), 32u);
    // The counter stops at its top value. If it wrapped to 0, it would meet part 0's start frame
    // again.
    wr16(c, w + 2, 0xFFFF);
    task();
    EXPECT_EQ(rd16(c, w + 2), 0xFFFF);
    wr8(c, w, 254);
    part_calls.clear();
    task();
    EXPECT_EQ(part_calls[2].state, 255);  // still idle: not told to stop
    EXPECT_EQ(rd8(c, w), 255);
}

}  // namespace

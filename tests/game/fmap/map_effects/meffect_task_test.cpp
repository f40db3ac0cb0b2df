// The map-effect task: the material loader over the scripted disc, the
// instance pass and the general kind handlers.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"

namespace {
using S = MEFFECT_SozaiRec;
using E = MEFFECT_EffectRec;
using P = MEFFECT_PartWork;

// Group g holds just material g for the first five, so a kind's list of groups is also its list of
// materials. The task has two jobs: it moves materials on by their state, asking the disc,
// finishing a read or following a cancel, and it runs the handlers of live effect slots. The tests
// steer the disc with done, disc_busy and cancel_gone.
class MeffectTaskTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        set_group(0, {0});
        set_group(1, {1});
        set_group(2, {2});
        set_group(3, {3});
        set_group(4, {4});
        set_material(0, 600, 0);  // textures 0 and 1
        set_material(1, 601, 0);
        set_material(2, 602, 9);  // raw data
        set_material(3, 603, 3);  // delta-morph animation
        set_material(4, 604, 2);  // animation
        for (u32 g = 0; g < 8; g++) wr32(c, at(OFFS.part_table.off) + 4 * g, PART_FAKE + 0x10 * g);
        // The part routines log the state byte their part holds when they are called.
        for (u32 g = 0; g < 8; g++)
            fake(PART_FAKE + 0x10 * g, [this, g](EeCtx* c) {
                part_calls.push_back({g, arg(c, 1), rd8(c, arg(c, 1))});
            });
    }
    struct RoutineCall {
        u32 group, part;
        u8 state;
    };
    std::vector<RoutineCall> part_calls;
    u8 state(s32 m) { return S::state.get(c, entry(m)); }
    s32 value(s32 m) { return S::value.get(c, entry(m)); }
    // Loads material m alone through kind 9 (request, queue, complete).
    void load(s32 m) {
        // Kind 9 is rewritten on each load, so giving back kind 9 releases the material loaded
        // last.
        set_kind(9, {m});
        run(OFFS.regist.off, {9});
        task();
        // While a read is pending the value field holds its request index; completion replaces it
        // with the library index or the FIFO key.
        done[value(m)] = true;
        task();
    }
    u32 start(s32 kind, u32 handler_off) {
        wr32(c, at(OFFS.handler_table.off) + 4 * (u32)kind, fn(handler_off));
        s32 slot = run(OFFS.effect_start.off, {(u32)kind});
        return (u32)run(OFFS.get_work.off, {(u32)slot});
    }
};

TEST_F(MeffectTaskTest, ATextureIsQueuedThenCreatedInTheTopFreeSlot) {
    set_kind(0, {0});
    run(OFFS.regist.off, {0});
    task();
    EXPECT_EQ(state(0), 2);
    auto reads = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].a[0], 600u);
    EXPECT_EQ(reads[0].a[1], 4u);
    EXPECT_EQ((s32)reads[0].a[2], -1);
    task();  // the read is not complete yet
    EXPECT_EQ(state(0), 2);
    done[0] = true;
    task();
    EXPECT_EQ(state(0), 5);
    EXPECT_EQ(value(0), 174);
    EXPECT_EQ(rd8(c, at(OFFS.pool_tex.off) + 9), 1);
    auto tex = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(tex.size(), 1u);
    EXPECT_EQ((s32)tex[0].a[3], -1);
    EXPECT_EQ(tex[0].a[4], 174u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 26600u + HANDLE_BIAS);  // the file's block goes at once
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {0}), 1);
    // The free search starts at the top again: 174 is taken, so 173 is next. After kind 0 gives
    // 174 back, material 5 gets it rather than 172.
    load(1);
    EXPECT_EQ(value(1), 173);
    run(OFFS.sozai_del.off, {0});  // frees 174
    set_material(5, 605, 0);
    set_group(5, {5});
    load(5);
    EXPECT_EQ(value(5), 174);
}

TEST_F(MeffectTaskTest, RawDataKeepsItsBlockUntilReleased) {
    load(2);
    EXPECT_EQ(state(2), 5);
    // For raw data the value is the FIFO key, here 26000 plus file number 602. The block is kept
    // because the data in it is what gets used, whereas a texture's block goes once the texture is
    // created.
    EXPECT_EQ(value(2), 26602);
    EXPECT_TRUE(calls_to(addr_of::FIFO_OpenMemory).empty());
    run(OFFS.sozai_del.off, {9});
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 26602u + HANDLE_BIAS);
}

TEST_F(MeffectTaskTest, ABusyDiscLeavesTheMaterialRequested) {
    set_kind(0, {4});
    run(OFFS.regist.off, {0});
    disc_busy = true;
    task();
    // A refused request changes nothing: state 1 and value -1 remain, so the next task call simply
    // asks again.
    EXPECT_EQ(state(4), 1);
    EXPECT_EQ(value(4), -1);
    disc_busy = false;
    task();
    EXPECT_EQ(state(4), 2);
    done[0] = true;
    task();
    EXPECT_EQ(value(4), 21);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetAnimation.addr).at(0).a[1], 21u);
}

// A full pool or a delta-morph material becomes ready holding nothing, so
// giving it back deletes nothing and clears no pool byte.
TEST_F(MeffectTaskTest, AFullPoolOrDeltaMorphGivesBackItsBlockAndHoldsNothing) {
    for (u32 i = 0; i < 10; i++) wr8(c, at(OFFS.pool_tex.off) + i, 1);
    next_request = 9;  // a stale request index that would name texture index 9 - 165 .. and pool bytes
    load(0);
    load(3);
    for (s32 m : {0, 3}) {
        EXPECT_EQ(state(m), 5) << m;
        EXPECT_EQ(value(m), -1) << m;
    }
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 2u);
    EXPECT_TRUE(calls_to(addr_of::B3D_SetImageTexture).empty());
    auto reports = calls_to(fn(OFFS.debug_print.off));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ((u32)reports[0].a[0], at(OFFS.txt_pool.off));
    EXPECT_EQ((u32)reports[1].a[0], at(OFFS.txt_type3.off));
    // This byte is set beforehand to show whether the release touches the delta-morph table, as it
    // could if a leftover request index were taken for an animation.
    wr8(c, at(OFFS.dmorph_usage.off) + 10, 1);
    set_kind(8, {0, 3});
    run(OFFS.sozai_del.off, {8});
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(3), 0);
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_DelDMorphAnim.addr).empty());
    for (u32 i = 0; i < 10; i++) EXPECT_EQ(rd8(c, at(OFFS.pool_tex.off) + i), 1);
    EXPECT_EQ(rd8(c, at(OFFS.dmorph_usage.off) + 10), 1);
}

TEST_F(MeffectTaskTest, ACancelledReadEndsFreeWhenTheDiscReportsItGone) {
    set_kind(0, {4});
    run(OFFS.regist.off, {0});
    task();
    // Cancelling only marks the material (3); the task passes it on to the disc (4), using request
    // index 0 from the value field. The entry stays occupied until the disc reports the read gone.
    run(OFFS.cancel.off, {0});
    EXPECT_EQ(state(4), 3);
    task();
    EXPECT_EQ(state(4), 4);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).at(0).a[0], 0u);
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {(u32)-1}), 1);
    task();
    EXPECT_EQ(state(4), 4);
    cancel_gone = true;
    task();
    EXPECT_EQ(state(4), 0);
}

TEST_F(MeffectTaskTest, TheInstancePassSkipsFreeAndFinishedSlots) {
    for (s32 k : {3, 4, 5}) wr32(c, at(OFFS.handler_table.off) + 4 * (u32)k, HANDLER_FAKE);
    run(OFFS.effect_start.off, {3});  // 19
    run(OFFS.effect_start.off, {4});  // 18
    run(OFFS.effect_start.off, {5});  // 17
    // The effect is finished but its slot isn't given back yet. The pass must leave it out, so
    // slots 19 and 17 run, in falling order.
    wr8(c, effect(18) + 4, 255);
    task();
    auto h = calls_to(HANDLER_FAKE);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].a[0], 19u);
    EXPECT_EQ(h[1].a[0], 17u);
}

TEST_F(MeffectTaskTest, SingleAndSharedKindsHandTheWorkAreaToTheirParts) {
    set_kind(3, {2});
    // The shared kind calls a part for each group up to the first -1, so the trailing 0 is not
    // reached. Both kinds pass the work area itself as the part block, so the shared parts all see
    // the same state byte.
    set_kind(4, {1, 3, 4, -1, 0});
    u32 w1 = start(3, OFFS.kind_single.off);
    u32 w2 = start(4, OFFS.kind_shared.off);
    task();
    ASSERT_EQ(part_calls.size(), 4u);
    EXPECT_EQ(part_calls[0].group, 2u);
    EXPECT_EQ(part_calls[0].part, w1);
    for (u32 i = 1; i < 4; i++) EXPECT_EQ(part_calls[i].part, w2);
    EXPECT_EQ(part_calls[3].group, 4u);  // stops at the first -1
}

TEST_F(MeffectTaskTest, ScreenPairConvertsItsCoordinatesAndCountsFrames) {
    set_kind(3, {5, 6});
    u32 w = start(3, OFFS.kind_screen_pair.off);
    wr8(c, w + 1, 23);
    // Whole-number coordinates at +4, +8 and +12 are converted to floats for two 32-byte part
    // blocks at +16 and +48; the frame counter follows at +80.
    wr32(c, w + 4, 100), wr32(c, w + 8, (u32)-20), wr32(c, w + 12, 3);
    task();
    for (u32 p : {w + 16, w + 48}) {
        EXPECT_EQ(P::layer.get(c, p), 23);
        EXPECT_EQ(P::x.get(c, p), 100.0f);
        EXPECT_EQ(P::y.get(c, p), -20.0f);
        EXPECT_EQ(P::z.get(c, p), 3.0f);
        EXPECT_EQ(P::scale.get(c, p), 1.0f);
    }
    EXPECT_EQ(rd32(c, w + 80), 1u);
    ASSERT_EQ(part_calls.size(), 2u);
    EXPECT_EQ(part_calls[0].group, 5u);
    EXPECT_EQ(part_calls[1].part, w + 48);
    // The finishing call passes 254 to both parts and leaves the counter at 1. After that the work
    // byte is 255 and the task no longer calls the handler, so the log stays at four entries.
    wr8(c, w, 254);
    task();
    EXPECT_EQ(rd8(c, w), 255);
    EXPECT_EQ(part_calls[2].state, 254);
    EXPECT_EQ(part_calls[3].state, 254);
    EXPECT_EQ(rd32(c, w + 80), 1u);
    task();
    EXPECT_EQ(part_calls.size(), 4u);
}

TEST_F(MeffectTaskTest, PairCopiesThePositionAtStartAndStopOnly) {
    set_kind(3, {5, 6});
    u32 w = start(3, OFFS.kind_pair.off);
    wr8(c, w + 1, 3);
    wr32(c, w + 8, float_bits(1.0f)), wr32(c, w + 12, float_bits(2.0f)), wr32(c, w + 16, float_bits(3.0f));
    // The scale at +20 goes to the first part only; the second gets 1.0.
    wr32(c, w + 20, float_bits(1.5f));
    task();
    EXPECT_EQ(P::scale.get(c, w + 24), 1.5f);
    EXPECT_EQ(P::scale.get(c, w + 56), 1.0f);
    EXPECT_EQ(P::y.get(c, w + 56), 2.0f);
    // Moving a running pair has no effect: the parts keep 2.0 until the finishing call copies the
    // position once more.
    wr32(c, w + 12, float_bits(9.0f));
    task();
    EXPECT_EQ(P::y.get(c, w + 24), 2.0f);
    wr8(c, w, 254);
    task();
    EXPECT_EQ(P::y.get(c, w + 24), 9.0f);
    EXPECT_EQ(P::y.get(c, w + 56), 9.0f);
    EXPECT_EQ(part_calls.back().state, 254);
    EXPECT_EQ(rd8(c, w), 255);
}

TEST_F(MeffectTaskTest, SevenPartsStartOnTheirFramesModuloSixty) {
    set_kind(3, {0, 1, 2, 3, 4});
    // The order table gives the group of each of the seven parts. The start table serves parts 1
    // to 4: the counter is taken modulo 60 and so ends at 59, which means part 4, set to 60,
    // doesn't start.
    put(at(OFFS.seven_order.off), {4, 0, 1, 2, 3, 0, 1});
    put(at(OFFS.seven_start.off), {0, 5, 59, 60});
    u32 w = start(3, OFFS.kind_seven.off);
    put(w + 1, {3, 7, 9});
    wr32(c, w + 8, float_bits(4.0f));
    task();
    ASSERT_EQ(part_calls.size(), 14u);  // a creating pass, then the running pass
    EXPECT_EQ(part_calls[0].group, 4u);
    EXPECT_EQ(part_calls[0].part, w + 20);
    EXPECT_EQ(part_calls[8].state, 2);  // part 1 started on frame 0
    EXPECT_EQ(part_calls[9].state, 0);
    wr8(c, w + 20 + 32, 1);  // as the part routine would, once started
    EXPECT_EQ(rd8(c, w + 20 + 1), 3);
    EXPECT_EQ(rd8(c, w + 20 + 2), 7);
    EXPECT_EQ(ld<float>(c, w + 20 + 12), 4.0f);
    EXPECT_EQ(ld<float>(c, w + 20 + 32 * 5 + 12), 4.0f);
    // The last part has this value at +8, where parts 0 and 5 have it at +12.
    EXPECT_EQ(ld<float>(c, w + 20 + 32 * 6 + 8), 4.0f);
    put(w + 20 + 32 * 5 + 1, {0, 0, 0});
    EXPECT_EQ(rd32(c, w + 4), 1u);
    std::vector<u32> starts[5];
    for (u32 f = 1; f < 130; f++) {
        part_calls.clear();
        task();
        // The fakes leave a started part at 2, so the test sets it to 1; otherwise the following
        // frames would log the same start again.
        for (u32 k = 1; k <= 4; k++)
            if (part_calls[k].state == 2) starts[k].push_back(f), wr8(c, w + 20 + 32 * k, 1);
    }
    EXPECT_EQ(starts[1], (std::vector<u32>{60, 120}));
    EXPECT_EQ(starts[2], (std::vector<u32>{5, 65, 125}));
    EXPECT_EQ(starts[3], (std::vector<u32>{59, 119}));
    EXPECT_TRUE(starts[4].empty());
    wr8(c, w, 254);
    part_calls.clear();
    task();
    // Finishing makes one pass of seven calls, without the creating pass, and reaches parts that
    // had not started too.
    ASSERT_EQ(part_calls.size(), 7u);
    for (auto& pc : part_calls) EXPECT_EQ(pc.state, 254);
    EXPECT_EQ(rd8(c, w), 255);
}

}  // namespace

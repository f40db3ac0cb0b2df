// The map-effect module's materials and instance slots.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"

namespace {
using S = MEFFECT_SozaiRec;
using E = MEFFECT_EffectRec;

// Material states as these tests drive them: 0 free, 1 requested, 2 being read, 3 cancel wanted, 4
// cancel sent to the disc, 5 ready. Registering a kind adds a user for each naming in its groups
// and giving it back takes them off; the loaded data goes only when no user is left. Effect slots
// are separate: their first work byte is 0 when new, 254 when told to finish and 255 when
// finished.
class MeffectInstanceTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        // Kind 0: groups 0 and 1; kind 1: group 2. Material 1 (raw) is shared by all three groups.
        set_kind(0, {0, 1});
        set_kind(1, {-1, 2});
        wr32(c, at(OFFS.kind_table.off) + 40, (u32)-1);
        set_group(0, {0, 1});
        // A -1 at the head of a list is passed over rather than ending it: materials 1 and 2
        // behind it are still registered.
        set_group(1, {-1, 1, 2});
        set_group(2, {1, 3});
        set_material(0, 500, 0);
        set_material(1, 501, 9);
        set_material(2, 502, 1);
        set_material(3, 503, 2);
    }
    u8 state(s32 m) { return S::state.get(c, entry(m)); }
    u8 count(s32 m) { return S::count.get(c, entry(m)); }
    // Jumps over the loader: state 5 with a chosen value, which is the library index or, for raw
    // data, the FIFO key.
    void make_ready(s32 m, s32 value) { S::state.set(c, entry(m), 5), S::value.set(c, entry(m), value); }
};

TEST_F(MeffectInstanceTest, InitClearsEveryTableAndRegistersTheTask) {
    wr8(c, at(OFFS.pool_prim.off) + 9, 1);
    S::state.set(c, entry(433), 5);
    E::kind.set(c, effect(19), 4);
    EXPECT_EQ(run(OFFS.meffect_init.off), 1);
    EXPECT_EQ(rd8(c, at(OFFS.pool_prim.off) + 9), 0);
    EXPECT_EQ(state(433), 0);
    EXPECT_EQ(S::value.get(c, entry(433)), -1);
    EXPECT_EQ(E::kind.get(c, effect(19)), -1);
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], fn(OFFS.meffect_task.off));
    EXPECT_EQ(reg[0].a[1], 30u);
    EXPECT_EQ(reg[0].a[2], 10u);
    EXPECT_EQ(rd32(c, at(OFFS.task_rec.off)), 0x1D00000u);
}

TEST_F(MeffectInstanceTest, SharedMaterialsCountEveryNamingAndReleaseAtZero) {
    run(OFFS.regist.off, {0});
    run(OFFS.regist.off, {1});
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(count(1), 3);  // named by groups 0, 1 and 2
    EXPECT_EQ(count(0), 1);
    // The values pick the pool bytes: texture 174 is byte 9, so that pool starts at 165, and
    // dictionary 120 is byte 14, so that one starts at 106.
    for (s32 m : {0, 1, 2, 3}) make_ready(m, m == 0 ? 174 : m == 1 ? 26501 : m == 2 ? 120 : 21);
    wr8(c, at(OFFS.pool_tex.off) + 9, 1);
    wr8(c, at(OFFS.pool_dic.off) + 14, 1);
    run(OFFS.sozai_del.off, {1});
    EXPECT_EQ(state(1), 5);
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(state(3), 0);  // kind 1's own animation goes
    // Kind 0 names material 1 through both its groups, so this one call takes two users off, 2 to
    // 0, and the raw block goes.
    run(OFFS.sozai_del.off, {0});
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(S::value.get(c, entry(1)), -1);
    EXPECT_EQ(calls_to(addr_of::B3D_DelTexture).at(0).a[0], 174u);
    EXPECT_EQ(rd8(c, at(OFFS.pool_tex.off) + 9), 0);
    EXPECT_EQ(rd8(c, at(OFFS.pool_dic.off) + 14), 0);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelTextureDictionary.addr).at(0).a[0], 120u);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelAnimation.addr).at(0).a[0], 21u);
    // The raw file's block is given back through the handle of its FIFO key.
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 26501u + HANDLE_BIAS);
}

TEST_F(MeffectInstanceTest, RegisteringDuringACancelResumesTheRead) {
    set_kind(2, {2});
    for (s32 m : {1, 3}) S::state.set(c, entry(m), 2), S::count.set(c, entry(m), 1);
    run(OFFS.cancel.off, {2});
    EXPECT_EQ(state(1), 3);
    EXPECT_EQ(state(3), 3);
    S::state.set(c, entry(3), 4);  // the task has asked for the cancel of material 3
    // State 3 has not reached the disc, so the running read is taken back (3 to 2). State 4 can't
    // be recalled, so that material starts over from 1.
    run(OFFS.regist.off, {2});
    EXPECT_EQ(state(1), 2);  // the read goes on
    EXPECT_EQ(state(3), 1);  // a new read is queued
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(3), 1);
}

TEST_F(MeffectInstanceTest, GivingBackInTheWrongStateReportsAndKeepsTheEntry) {
    run(OFFS.regist.off, {1});
    run(OFFS.sozai_del.off, {1});
    run(OFFS.cancel.off, {1});
    EXPECT_EQ(state(1), 1);
    EXPECT_EQ(count(1), 1);
    auto reports = calls_to(fn(OFFS.debug_print.off));
    // Kind 1 has two materials and neither call fits state 1, which gives 2 x 2 reports.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ((u32)reports[0].a[0], at(OFFS.txt_state.off));
}

TEST_F(MeffectInstanceTest, StatusOfAKindAndOfAllKinds) {
    run(OFFS.regist.off, {1});
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {1}), 0);
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {(u32)-1}), 0);  // requested, not yet queued
    make_ready(1, 26501);
    make_ready(3, 21);
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {1}), 1);
    // Kind 0 also names materials 0 and 2, which were not registered, so it isn't ready though the
    // shared material 1 is.
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {0}), 0);
    S::state.set(c, entry(0), 3);
    S::state.set(c, entry(2), 4);
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {(u32)-1}), 1);  // cancelling does not hold it back
    // A -1 in the first word ends the all-kinds walk at once, so material 0 in state 1 no longer
    // counts.
    wr32(c, at(OFFS.kind_table.off), (u32)-1);
    S::state.set(c, entry(0), 1);
    EXPECT_EQ(run(OFFS.sozai_get_stat.off, {(u32)-1}), 1);  // an empty kind table
}

TEST_F(MeffectInstanceTest, SlotsAreTakenFromTheTopAndFreedOnlyWhenFinished) {
    for (s32 s = 19; s >= 0; s--) EXPECT_EQ(run(OFFS.effect_start.off, {7}), s);
    EXPECT_EQ(run(OFFS.effect_start.off, {7}), -1);
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_slots.off));
    EXPECT_EQ(run(OFFS.get_stat.off), 1);
    u32 w = (u32)run(OFFS.get_work.off, {5});
    EXPECT_EQ(w, effect(5) + 4);
    // Only 255 lets a slot go: a running effect (0) and one told to finish (254) are refused with
    // -1.
    EXPECT_EQ(run(OFFS.effect_del.off, {5}), -1);
    wr8(c, w, 254);
    EXPECT_EQ(run(OFFS.effect_del.off, {5}), -1);
    wr8(c, w, 255);
    EXPECT_EQ(run(OFFS.effect_del.off, {5}), 1);
    EXPECT_EQ(E::kind.get(c, effect(5)), -1);
    EXPECT_EQ(run(OFFS.effect_start.off, {9}), 5);
    EXPECT_EQ(E::kind.get(c, effect(5)), 9);
    // The reused slot starts from 0. With the old 255 left in place the task would take it for
    // finished and skip it.
    EXPECT_EQ(rd8(c, w), 0);
}

TEST_F(MeffectInstanceTest, StatusBitsAndTermReport) {
    EXPECT_EQ(run(OFFS.get_stat.off), 0);
    run(OFFS.term.off);
    EXPECT_TRUE(calls_to(fn(OFFS.debug_print.off)).empty());
    s32 slot = run(OFFS.effect_start.off, {0});
    make_ready(2, 120);
    // Bit 0 says that an effect slot is in use, bit 1 that a material is held: 1 + 2 = 3, then 2
    // once the slot is given back.
    EXPECT_EQ(run(OFFS.get_stat.off), 3);
    wr8(c, effect(slot) + 4, 255);
    run(OFFS.effect_del.off, {(u32)slot});
    EXPECT_EQ(run(OFFS.get_stat.off), 2);
    run(OFFS.term.off);
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_term.off));
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).back().a[0], 0x1D00000u);
}

TEST_F(MeffectInstanceTest, EachImageKeepsItsOwnSlots) {
    EXPECT_EQ(run(OFFS.effect_start.off, {3}), 19);
    // The extra argument 1 picks the second image, whose own table also hands out slot 19 first.
    EXPECT_EQ(run(OFFS.effect_start.off, {3}, 1), 19);
    EXPECT_EQ(run(OFFS.effect_start.off, {3}), 18);
    EXPECT_EQ(E::kind.get(c, effect(18, 1)), -1);
}

using MeffectInstanceDeathTest = MeffectInstanceTest;
// The body is called directly with the tmap layout. EXPECT_DEATH runs it in a child process and
// matches the text against its error output, so the message must name the row.
TEST_F(MeffectInstanceDeathTest, ALayoutWithoutOffsetsNamesTheMissingRow) {
    EXPECT_DEATH(
        {
            c->r[R_A0].d[0] = 0;
            MEFFECT_EffectStart_body(c, tmap_meffect);
        },
        "the tmap layout lacks the offset of MEFFECT_EffectStart");
}

}  // namespace

/*
 * Runs the map menu's unit-window routines on a work record and checks what they leave in it and
 * what they pass on. Hooks at call sites and fakes at callees take the place of the windows: they
 * log their arguments in calls, and some write the answer the routine will read. A test fills the
 * pad word or the flags, runs a routine on a record from menu_work(), then compares fields and
 * logged calls. The log keeps growing until calls.clear(), so the looped tests clear it for each
 * case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class MenuUnitWinTest : public TownFixture {};

// The status window's frame: the row's description every frame, also the
// frame it closes in, and a change of unit on L1 (winning over R1) or R1.
TEST_F(MenuUnitWinTest, TheStatusWindowFrame) {
    struct Case {
        u16 pad;
        // The GetInfo hook hands back state and row; kind is the resultKind expected afterwards.
        // 0x0C holds both 0x04 and 0x08 and gives 5, where 0x08 alone gives 6, while 0x10 leaves
        // the kind equal to the state.
        s32 state, row;
        s32 kind;
        bool changed;
    } const cases[] = {
        {0x00, 1, 3, 1, false},
        {0x00, 2, 4, 2, false},  // closed: the caller closes it
        {0x0C, 1, 0, 5, true},
        {0x08, 1, 0, 6, true},
        {0x10, 1, 0, 1, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        hook(M, M.MNMF_StatusWinFrame_GetInfo_jal, [&](EeCtx* c) {
            wr32(c, arg(c, 0), (u32)k.state);
            wr32(c, arg(c, 0) + 4, (u32)k.row);
        });
        u32 help = hook(M, M.MNMF_StatusWinFrame_Help_jal);
        u32 chara = hook(M, M.MNMF_StatusWinFrame_ChangeChara_jal);
        // Stores -5 in the unit field, so the -5 that ChangeChara receives shows that the routine
        // reads the unit after this call has set it.
        fake(at(M.MNMF_VrekDispSetUnit), [](EeCtx* c) { W::unit.set(c, arg(c, 0), -5); });
        fake(at(M.MNMF_VrekParamDisp));
        wr16(c, global(M, M.MNMF_PadTrigger_StatusWinFrame_hi), k.pad);
        u32 w = menu_work();
        run(M.MNMF_StatusWinFrame, {w});
        EXPECT_EQ(W::resultKind.get(c, w), k.kind) << k.pad;
        ASSERT_EQ(calls_to(help).size(), 1u);
        // The help number is 8 plus the row: row 3 asks for 11, row 4 for 12.
        EXPECT_EQ(calls_to(help)[0].a[0], (u32)(8 + k.row));
        EXPECT_EQ(calls_to(help)[0].a[1], 0u);
        ASSERT_EQ(calls_to(chara).size(), k.changed ? 1u : 0u) << k.pad;
        if (!k.changed) continue;
        EXPECT_EQ((s32)calls_to(chara)[0].a[0], -5);
        auto disp = calls_to(at(M.MNMF_VrekParamDisp));
        ASSERT_EQ(disp.size(), 1u);
        EXPECT_EQ((s32)disp[0].a[1], -1);
        EXPECT_EQ((s32)disp[0].a[2], -1);
    }
}

TEST_F(MenuUnitWinTest, ThePartsSlotWindowsPoll) {
    // 0x1C carries 0x04, 0x08 and 0x10 together and still returns 3, so the shortcut is tested
    // before the two sub-menu buttons. Those set kind 5 or 6 and return the sub-menu routine's own
    // answer.
    struct Case {
        u16 pad;
        s32 want, kind;
    } const cases[] = {
        {0x1C, 3, 3},   // the shortcut first
        {0x04, 77, 5},  // the sub-menu routine answers
        {0x08, 77, 6},
        {0x00, 55, 9},  // the window answers
    };
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        for (const Case& k : cases) {
            calls.clear();
            // The hooks return 77 and 55, so the poll's result tells which callee's answer came
            // through.
            u32 sub = hook(*L, L->MNMF_PartsInfoPoll_SubMenu_jal, [](EeCtx* c) { ret(c, 77); });
            u32 info = hook(*L, L->MNMF_PartsInfoPoll_GetInfo_jal, [](EeCtx* c) { wr32(c, arg(c, 0), 9), ret(c, 55); });
            wr16(c, global(*L, L->MNMF_PadTrigger_PartsInfoPoll_hi), k.pad);
            u32 w = menu_work();
            EXPECT_EQ(run_in(*L, L->MNMF_PartsInfoPoll, {w}), k.want) << L->module << " " << k.pad;
            EXPECT_EQ(W::resultKind.get(c, w), k.kind);
            EXPECT_EQ(calls_to(sub).size(), k.want == 77 ? 1u : 0u);
            if (k.want == 55) {
                // The window gets the address of resultKind itself, so the 9 that the hook writes
                // there is the kind the caller finds.
                EXPECT_EQ(calls_to(info)[0].a[0], W::resultKind.at(w));
            }
        }
    }
}

// The unit comes from the active list: a pilot or member list names a
// character for both fields, the unit list only the unit.
TEST_F(MenuUnitWinTest, TheUnitOfTheActiveList) {
    // 0x0500 sets both list flags and gives 6, the pilot list's answer, so 0x0400 wins over
    // 0x0100. With neither flag the unit list gives -4, and chara keeps the 99 put in beforehand.
    struct Case {
        u16 flags;
        s16 unit, chara;
    } const cases[] = {{0x0000, -4, 99}, {0x0100, 2, 2}, {0x0400, 6, 6}, {0x0500, 6, 6}};
    for (const Case& k : cases) {
        calls.clear();
        hook(M, M.MNMF_VrekDispSetUnit_PilotList_GetCharNo_jal, [](EeCtx* c) { ret(c, 6); });
        hook(M, M.MNMF_VrekDispSetUnit_MemberList_GetCharaNo_jal, [](EeCtx* c) { ret(c, 2); });
        hook(M, M.MNMF_VrekDispSetUnit_VREKList_GetVREKNo_jal, [](EeCtx* c) { ret(c, -4); });
        u32 shown = hook(M, M.MNMF_VrekDispSetUnit_SetUnitNo_jal);
        u32 w = menu_work();
        W::flags.set(c, w, k.flags);
        W::chara.set(c, w, 99);
        run(M.MNMF_VrekDispSetUnit, {w});
        EXPECT_EQ(W::unit.get(c, w), k.unit) << k.flags;
        EXPECT_EQ(W::chara.get(c, w), k.chara) << k.flags;
        ASSERT_EQ(calls_to(shown).size(), 1u);
        EXPECT_EQ((s32)calls_to(shown)[0].a[0], k.unit);
    }
}

// Flag 0x2000 follows the button guide: opened with the display window,
// toggled by the switch, closed with the window only while it is shown.
TEST_F(MenuUnitWinTest, TheButtonGuideFollowsItsFlag) {
    fake_screen_calls();
    u32 open = hook(M, M.MNMF_VrekDispOpen_SosaGuide_Open_jal);
    u32 turn = hook(M, M.MNMF_VrekDispOpen_Rotation_jal);
    u32 unit = hook(M, M.MNMF_VrekDispOpen_SetUnitNo_jal);
    hook(M, M.MNMF_VrekDispOpen_Open_jal);
    u32 sw_open = hook(M, M.MNMF_SosaGuideSwitch_Open_jal);
    u32 sw_close = hook(M, M.MNMF_SosaGuideSwitch_Close_jal);
    u32 win_close = hook(M, M.MNMF_VrekDispClose_Close_jal);
    u32 close = hook(M, M.MNMF_VrekDispClose_SosaGuide_Close_jal);
    u32 w = menu_work();
    W::unit.set(c, w, -2);
    // Bit 0x0001 is set from the start and has to come through the whole sequence unchanged while
    // 0x2000 comes and goes.
    W::flags.set(c, w, 0x0001);
    run(M.MNMF_VrekDispOpen, {w, 1});
    EXPECT_EQ(W::flags.get(c, w), 0x2001);
    EXPECT_EQ(calls_to(open).size(), 1u);
    EXPECT_EQ(calls_to(turn)[0].a[0], 1u);
    EXPECT_EQ((s32)calls_to(unit)[0].a[0], -2);

    run(M.MNMF_SosaGuideSwitch, {w});
    EXPECT_EQ(W::flags.get(c, w), 0x0001);
    EXPECT_EQ(calls_to(sw_close).size(), 1u);
    run(M.MNMF_VrekDispClose, {w});
    EXPECT_EQ(calls_to(win_close).size(), 1u);
    EXPECT_TRUE(calls_to(close).empty());  // already hidden

    run(M.MNMF_SosaGuideSwitch, {w});
    EXPECT_EQ(W::flags.get(c, w), 0x2001);
    EXPECT_EQ(calls_to(sw_open)[0].a[0], 3u);
    run(M.MNMF_VrekDispClose, {w});
    // calls is not cleared in this test, so this total of one spans both closings: the first, with
    // the guide hidden, added none.
    EXPECT_EQ(calls_to(close).size(), 1u);
    EXPECT_EQ(W::flags.get(c, w), 0x0001);
    auto sounds = calls_to(addr_of::SNDDRV_StartSound);
    // Five routine runs make two sounds in all, the first of them 253.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].a[0], 253u);
}

TEST_F(MenuUnitWinTest, TheUnitListShownAndHidden) {
    // Showing and hiding have separate call sites, hence the choice by on. Disp gets 1 or 0,
    // ButtonMode 1 or 2, and Suspend gets 0 both ways.
    for (bool on : {true, false}) {
        calls.clear();
        u32 disp = hook(M, on ? M.MNMF_VrekListOn_Disp_jal : M.MNMF_VrekListOff_Disp_jal);
        u32 suspend = hook(M, on ? M.MNMF_VrekListOn_Suspend_jal : M.MNMF_VrekListOff_Suspend_jal);
        u32 mode = hook(M, on ? M.MNMF_VrekListOn_ButtonMode_jal : M.MNMF_VrekListOff_ButtonMode_jal);
        run(on ? M.MNMF_VrekListOn : M.MNMF_VrekListOff, {menu_work()});
        EXPECT_EQ(calls_to(disp)[0].a[0], on ? 1u : 0u);
        EXPECT_EQ(calls_to(suspend)[0].a[0], 0u);
        EXPECT_EQ(calls_to(mode)[0].a[0], on ? 1u : 2u);
    }
}
}  // namespace

// The party panel: opening and closing, the selection cursor and answers,
// change mode's two picks and the swap of party slots and faces.
#include <gtest/gtest.h>

#include <array>

#include "game/sub/menu/chara_panel_fixture.h"

namespace {
constexpr u16 UP = 0x1000, DOWN = 0x4000, CROSS = 0x0040, CIRCLE = 0x0020;
}

class CharaPanelTest : public CharaPanelFixture {
protected:
    // GetInfo into a record whose words start as 0xAAAAAAAA.
    std::array<u32, 3> info() {
        GuestFrame f(c, 12);
        put_words(f.addr(), {0xAAAAAAAAu, 0xAAAAAAAAu, 0xAAAAAAAAu});
        op(S.SUBGAMEN_CharaPanelGetInfo, f.addr());
        return {ld<u32>(c, f.addr()), ld<u32>(c, f.addr(4)), ld<u32>(c, f.addr(8))};
    }
    // Change mode on, the cursor at `at`, first pick taken there.
    void pick_first(u8 at) {
        op(S.SUBGAMEN_CharaPanelSetChangeMode);
        op(S.SUBGAMEN_CharaPanelSelectChara, (u32)at);
        frame();
        press(0, CROSS);
    }
};

TEST_F(CharaPanelTest, OpenFillsTheWorkAndMarksAbsentPanels) {
    party({0, 1, 0xFF, 3, 0xFF, 0xFF});
    op(S.SUBGAMEN_CharaPanelInit);
    op(S.SUBGAMEN_CharaPanelOpen);
    u32 w = work();
    EXPECT_EQ(W::state.get(c, w), 0);
    EXPECT_EQ(W::fade.get(c, w), 4);
    EXPECT_EQ(W::front.get(c, w), 2);
    EXPECT_EQ(W::escort.get(c, w), 1);
    EXPECT_EQ(W::cursor.get(c, w), 255);
    EXPECT_EQ(W::first_pick.get(c, w), 255);
    EXPECT_EQ(W::result.get(c, w), -1);
    EXPECT_EQ(W::camera.get(c, w), 3u);
    const u16 front[3] = {778, 823, 0xFFFF}, escort[3] = {913, 0xFFFF, 0xFFFF};
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ(W::front_prim.get(c, w, i), front[i]) << i;
        EXPECT_EQ(W::escort_prim.get(c, w, i), escort[i]) << i;
    }
    // A second Open changes nothing.
    u32 task = ld<u32>(c, s(S.chara_panel_task));
    W::cursor.set(c, w, 1);
    op(S.SUBGAMEN_CharaPanelOpen);
    EXPECT_EQ(ld<u32>(c, s(S.chara_panel_task)), task);
    EXPECT_EQ(W::cursor.get(c, work()), 1);
}

TEST_F(CharaPanelTest, CloseUnlinksEveryPanelAndEndsOnTheNextFrame) {
    six_panels();
    EXPECT_EQ(linked_prims().size(), 3u * 45 + 3 * 46);
    op(S.SUBGAMEN_CharaPanelClose);
    EXPECT_EQ(op(S.SUBGAMEN_CharaPanelIsEnd), 0);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_CharaPanelIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(CharaPanelTest, AResetBeforeTheBuildUnlinksNothing) {
    op(S.SUBGAMEN_CharaPanelInit);
    op(S.SUBGAMEN_CharaPanelOpen);
    op(S.SUBGAMEN_CharaPanelReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(op(S.SUBGAMEN_CharaPanelIsEnd), 1);
    op(S.SUBGAMEN_CharaPanelReset);  // no panel: nothing
}

// Five positions (three front-line panels, two escorts): the cursor wraps
// only on a fresh press.
TEST_F(CharaPanelTest, TheCursorWrapsOnlyOnAFreshPress) {
    struct Case {
        u8 from;
        u16 rep, trg;
        u8 to;
    } cases[] = {
        {0, UP, UP, 4}, {0, UP, 0, 0}, {4, DOWN, DOWN, 0}, {4, DOWN, 0, 4}, {2, UP, 0, 1}, {2, DOWN, 0, 3},
        {3, UP | DOWN, 0, 2},
    };
    party({0, 1, 2, 3, 4, 0xFF});
    open_panel();
    for (const Case& k : cases) {
        op(S.SUBGAMEN_CharaPanelSelectChara, (u32)k.from);
        sounds.clear();
        press(k.rep, k.trg);
        EXPECT_EQ(W::cursor.get(c, work()), k.to) << (int)k.from << " " << k.rep << " " << k.trg;
        EXPECT_EQ(sounds, k.to == k.from ? std::vector<u32>{} : std::vector<u32>{252}) << (int)k.from;
    }
}

TEST_F(CharaPanelTest, DecisionAndCancelAnswerAndWaitForSuspendOff) {
    six_panels();
    // No cursor: no input.
    press(0, CROSS);
    EXPECT_EQ(W::state.get(c, work()), 1);
    op(S.SUBGAMEN_CharaPanelSelectChara, 2u);
    press(0, CROSS | CIRCLE);
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_EQ(sounds.back(), 254u);
    auto a = info();
    EXPECT_EQ((s32)a[0], 2);
    EXPECT_EQ(a[1], 2u);
    EXPECT_EQ(a[2], 0xAAAAAAAAu);  // not picking: the phase stays unwritten
    press(DOWN, CROSS);            // answered: no input
    EXPECT_EQ(W::cursor.get(c, work()), 2);
    op(S.SUBGAMEN_CharaPanelSuspendOFF);
    EXPECT_EQ((s32)info()[0], -1);
    press(DOWN, CROSS);  // moves, then decides in the same frame
    a = info();
    EXPECT_EQ((s32)a[0], 1);
    EXPECT_EQ(a[1], 3u);
    EXPECT_EQ(sounds.back(), 253u);
}

TEST_F(CharaPanelTest, SuspendOnFadesThePanelsAndHoldsTheCursorPhase) {
    six_panels();
    op(S.SUBGAMEN_CharaPanelSuspendON);
    frame(2);
    EXPECT_EQ(W::fade.get(c, work()), 2);
    EXPECT_EQ(W::phase.get(c, work()), 32);
    EXPECT_EQ(W::suspended.get(c, work()), 1u);
}

TEST_F(CharaPanelTest, ChangeModePicksAndSwapsFrontLineWithEscort) {
    six_panels();
    s16 face1 = texture(823 + 37), face3 = texture(913 + 38);
    ASSERT_NE(face1, face3);
    pick_first(1);
    u32 w = work();
    EXPECT_EQ(W::state.get(c, w), 4);
    EXPECT_EQ(W::first_pick.get(c, w), 1);
    EXPECT_EQ(W::cursor.get(c, w), 2);
    EXPECT_EQ(info()[2], 1u);
    press(DOWN, 0);
    EXPECT_EQ(W::cursor.get(c, work()), 3);
    sounds.clear();
    press(0, CROSS);
    w = work();
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 3);  // 0x1FDDB8A
    EXPECT_EQ(GlbBattleSlot.get(c, 3), 1);  // 0x1FDDB8C
    EXPECT_EQ(texture(823 + 37), face3);
    EXPECT_EQ(texture(913 + 38), face1);
    EXPECT_EQ(W::state.get(c, w), 3);
    EXPECT_EQ(W::first_pick.get(c, w), 255);
    EXPECT_EQ(W::cursor.get(c, w), 3);
    EXPECT_EQ(W::result.get(c, w), -1);
    EXPECT_EQ(sounds, std::vector<u32>{253});
    EXPECT_EQ(info()[2], 0u);
    // Cancel in the first pick answers 2.
    press(0, CIRCLE);
    EXPECT_EQ((s32)info()[0], 2);
}

TEST_F(CharaPanelTest, TheSecondPickSkipsTheFirstAndUndoesAHeldWrap) {
    six_panels();
    pick_first(0);  // cursor 1
    sounds.clear();
    press(UP, 0);
    EXPECT_EQ(W::cursor.get(c, work()), 1);
    EXPECT_TRUE(sounds.empty());
    press(UP, UP);
    EXPECT_EQ(W::cursor.get(c, work()), 5);
    EXPECT_EQ(sounds, std::vector<u32>{252});
    // Cancelling the second pick goes back to the first-picked position.
    press(0, CIRCLE);
    EXPECT_EQ(W::cursor.get(c, work()), 0);
    EXPECT_EQ(W::first_pick.get(c, work()), 255);
    EXPECT_EQ(W::state.get(c, work()), 3);
}

// Two front-line panels and an escort: position 2 is front-line slot 2,
// which has no panel, so a swap with it exchanges the slot bytes only.
TEST_F(CharaPanelTest, ASwapWithAPositionWithoutPanelTouchesNoPrim) {
    party({0, 1, 0xFF, 3, 0xFF, 0xFF});
    open_panel();
    s16 faces[3] = {texture(778 + 37), texture(823 + 37), texture(913 + 38)};
    pick_first(2);  // the cursor goes on to 0
    ASSERT_EQ(W::cursor.get(c, work()), 0);
    press(0, CROSS);
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0xFF);
    EXPECT_EQ(GlbBattleSlot.get(c, 2), 0);
    EXPECT_EQ(texture(778 + 37), faces[0]);
    EXPECT_EQ(texture(823 + 37), faces[1]);
    EXPECT_EQ(texture(913 + 38), faces[2]);
}

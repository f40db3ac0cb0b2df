/*
 * Runs the colour-painting routine, the colour window's poll and the colour-change state machine
 * of the map menu, checking the bytes, result fields and calls they leave behind. The first two
 * tests let MNMF_SetUnitColor write into unit records and read the slots back one by one. The poll
 * test feeds it pad words and window answers from a table. The last two drive
 * MNMF_ColorChangeState one call at a time with polls and windows faked, and follow the step
 * number kept in the work record.
 */
#include <gtest/gtest.h>

#include "hangar_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class ColorTest : public HangarFixture {
protected:
    // The sign picks the record layout: ~6 is -7, so it selects the stock layout, and stock record
    // 0 stays reachable as ~0, which is -1.
    u32 colours(s32 u) {
        return u < 0 ? GlbStockVrekRec::colours.at(record(u)) : GlbVrekRec::colours.at(record(u));
    }
    // Slot 0 to 10 names one byte and slot 11 the whole unit. A stocked unit travels as its
    // negative number, so ~6 arrives as 0xFFFFFFF9.
    void set_colour(s32 u, u32 slot, u32 value) { run_in(M, M.MNMF_SetUnitColor, {(u32)u, slot, value}); }
};

TEST_F(ColorTest, AllSlotsPaintOnlyWhatIsPresentAndAStockedUnitHasNoPieceSlots) {
    parts_list_fake(M);
    part(200, 1, 7, 10);   // group 0
    part(201, 2, 10, 10);  // group 1
    equipment(400, 1, 0, 1);
    equipment(401, 2, 5, 1);  // not mounted
    // Own unit 3: part words 0, 2 and 5 present, a kind-7 part in word 6;
    // a counted piece at place 2, the fixed piece at 3, an unmounted one at 4.
    unit(3, {100, NONE, 102, NONE, NONE, 105, 200});
    // A piece at place p belongs to slot p + 6. Place 2 therefore paints slot 8, while the fixed
    // piece at place 3 and the unmounted one at place 4 leave slots 9 and 10 alone.
    piece(3, 0, 2, 400), piece(3, 1, 3, 612), piece(3, 4, 4, 401);
    // Only the low byte of the colour is stored: 0x1AB ends up as 0xAB.
    set_colour(3, 11, 0x1AB);
    // Slots 0 to 5 follow part words 0 to 5, slots 6 and 7 the two part groups, slots 8 to 10 the
    // piece places. Slot 7 stays 0 because no group 1 part is fitted.
    const u8 own[11] = {0xAB, 0, 0xAB, 0, 0, 0xAB, 0xAB, 0, 0xAB, 0, 0};
    for (u32 s = 0; s < 11; s++) EXPECT_EQ(rd8(c, colours(3) + s), own[s]) << "own slot " << s;

    // Stock record 6: all six words and a kind-10 part; its bytes past slot
    // 7 are never written, whatever a character of the same number carries.
    unit(~6, {100, 101, 102, 103, 104, 105, NONE, NONE, NONE, 201});
    // Character 6 shares its number with stock record 6, and this piece would light slot 8 if the
    // routine mixed the two up.
    piece(6, 0, 2, 400);
    // A filler other than 0 and 0x22 tells a byte left alone from one that was painted or cleared.
    // Slot 6 keeps it too, having no group 0 part.
    for (u32 s = 0; s < 11; s++) wr8(c, colours(~6) + s, 0x11);
    set_colour(~6, 11, 0x22);
    const u8 stock[11] = {0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x11, 0x22, 0x11, 0x11, 0x11};
    for (u32 s = 0; s < 11; s++) EXPECT_EQ(rd8(c, colours(~6) + s), stock[s]) << "stock slot " << s;
}

TEST_F(ColorTest, OneSlotAtATimeFollowsTheSameRule) {
    parts_list_fake(M);
    equipment(400, 1, 0, 1);
    unit(2, {100});
    // Place 3 gives slot 9, so the unit has just slots 0 and 9 to paint.
    piece(2, 5, 3, 400);
    struct Case {
        u32 slot;
        bool written;
    } cases[] = {{0, true}, {1, false}, {6, false}, {7, false}, {9, true}, {10, false}, {12, false}};
    // The bytes are cleared for each case, so a painted neighbour would show. Slot 12 lies past
    // the whole-unit value 11 and must write nothing.
    for (const Case& k : cases) {
        for (u32 s = 0; s < 11; s++) wr8(c, colours(2) + s, 0);
        set_colour(2, k.slot, 7);
        for (u32 s = 0; s < 11; s++) EXPECT_EQ(rd8(c, colours(2) + s), s == k.slot && k.written ? 7 : 0) << k.slot;
    }
}

// The first row pairs pad 0x10 with a finished window and still expects kind 3, so the pad wins.
// 0x0C holds both 0x04 and 0x08 and gives 5, so 0x04 is tested before 0x08.
TEST_F(ColorTest, TheColourWindowPollTakesTheButtonsFirstThenTheWindowsAnswer) {
    struct Case {
        u16 pad;
        s32 stat, button;
        s32 result, kind, value;
    } cases[] = {
        {0x10, 2, 1, 1, 3, 0}, {0x04, 0, 0, 1, 5, 0}, {0x08, 0, 0, 1, 6, 0}, {0x0C, 0, 0, 1, 5, 0},
        {0, 1, 1, 0, 0, 0},    {0, 2, 1, 1, 1, 4},    {0, 2, 0, 1, 2, 0},    {0, 2, 9, 1, -1, 0},
    };
    for (const Case& k : cases) {
        wr16(c, global(TM, TM.MNMF_PadButtons_ColorWindowPoll_hi), k.pad);
        answer(TM, TM.hangar_ColorWindow_GetStat_jal, k.stat);
        answer(TM, TM.hangar_CorlorWindow_GetPressButton_jal, k.button);
        answer(TM, TM.hangar_ColorWindow_GetCursorPos_jal, 4);
        on(TM, TM.hangar_ColorWindow_Suspend_jal);
        // A work record is taken for each case, since untouched result fields are expected to read
        // 0.
        u32 w = menu_work();
        EXPECT_EQ(run_in(TM, TM.MNMF_ColorWindowPoll, {w}), k.result) << k.pad << " " << k.stat << k.button;
        EXPECT_EQ(W::resultKind.get(c, w), k.kind) << k.pad << " " << k.button;
        EXPECT_EQ(W::resultValue.get(c, w), k.value);
        EXPECT_EQ(got(TM, TM.hangar_ColorWindow_Suspend_jal).size(), k.pad ? 1u : 0u);
        calls.clear();
    }
}

// A walk through the flow: a unit, a slot, a colour, out and back to the
// list with the message that says a colour was changed.
TEST_F(ColorTest, AChangedColourIsStoredAndTheListComesBackWithTheLaterMessage) {
    const MapStateLayout& L = M;
    quiet(L);
    state_table(L, L.MNMF_ColorChangeState_table,
                {&L.MNMF_ColorChangeState_40, &L.MNMF_ColorChangeState_14c, &L.MNMF_ColorChangeState_1b4,
                 &L.MNMF_ColorChangeState_21c, &L.MNMF_ColorChangeState_23c, &L.MNMF_ColorChangeState_2f8,
                 &L.MNMF_ColorChangeState_394, &L.MNMF_ColorChangeState_3c0, &L.MNMF_ColorChangeState_43c,
                 &L.MNMF_ColorChangeState_118});
    u32 w = menu_work();
    W::msgBase.set(c, w, 500);
    // The poll fakes capture these two by reference, so assigning them between steps decides what
    // the next poll reports.
    s32 kind = 1, value = 0;
    auto poll = [&](const Off& row) {
        on(L, row, [&](EeCtx* c) {
            W::resultKind.set(c, arg(c, 0), kind), W::resultValue.set(c, arg(c, 0), value), ret(c, 1);
        });
    };
    poll(L.MNMF_VrekListPoll);
    poll(L.MNMF_ColorWindowPoll);
    poll(L.MNMF_ColorListPoll);
    // The painter is only recorded here, so this test checks its arguments and not the colour
    // bytes.
    on(L, L.MNMF_SetUnitColor);
    auto step = [&] {
        run_in(L, L.MNMF_ColorChangeState, {w});
        return W::step.get(c, w);
    };
    value = ~3;  // stock record 3
    EXPECT_EQ(step(), 2);
    // A running fade holds the flow in step 2.
    fade_busy = true;
    EXPECT_EQ(step(), 2);
    fade_busy = false;
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(got(L, L.hangar_ColorWindow_Open_jal)[0].a[0], (u64)(s64)~3);
    EXPECT_EQ(step(), 4);
    value = 11;  // every slot
    EXPECT_EQ(step(), 5);
    // After painting, the flow returns to step 4, the slot choice, so several slots can be
    // coloured in one visit.
    value = 9;  // colour 9
    EXPECT_EQ(step(), 4);
    auto set = got(L, L.MNMF_SetUnitColor);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ((s32)set[0].a[0], ~3);
    EXPECT_EQ(set[0].a[1], 11u);
    EXPECT_EQ(set[0].a[2], 9u);
    // Kind 2 is the cancel answer and leads out of the slot choice.
    kind = 2;
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(step(), 7);
    answer(L, L.hangar_VREKDispWindow_GetStat_jal, 0);
    EXPECT_EQ(step(), 8);
    // 507 is the message base 500 plus offset 7.
    EXPECT_EQ(shown.back(), 507u);
    EXPECT_EQ(step(), 0);
    // The table has ten entries, 0 to 9. Step 10 must return 1 without calling anything.
    W::step.set(c, w, 10);  // past the table
    calls.clear();
    EXPECT_EQ(run_in(L, L.MNMF_ColorChangeState, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ColorTest, AUnitThatMayNotBeChosenIsNamedWithTheListDimmedUntilTheWindowCloses) {
    const MapStateLayout& L = BM;
    quiet(L);
    state_table(L, L.MNMF_ColorChangeState_table,
                {&L.MNMF_ColorChangeState_40, &L.MNMF_ColorChangeState_14c, &L.MNMF_ColorChangeState_1b4,
                 &L.MNMF_ColorChangeState_21c, &L.MNMF_ColorChangeState_23c, &L.MNMF_ColorChangeState_2f8,
                 &L.MNMF_ColorChangeState_394, &L.MNMF_ColorChangeState_3c0, &L.MNMF_ColorChangeState_43c,
                 &L.MNMF_ColorChangeState_118});
    u32 w = menu_work();
    // The poll reports a choice, yet choosable -1 turns it down, so the flow goes to step 9
    // instead of step 2.
    on(L, L.MNMF_VrekListPoll, [](EeCtx* c) {
        W::resultKind.set(c, arg(c, 0), 1), W::resultValue.set(c, arg(c, 0), 4), W::choosable.set(c, arg(c, 0), -1);
        ret(c, 1);
    });
    std::vector<u16> list;
    // The list is copied while the call runs: one unit number, then 0xFFFF as its end mark.
    u32 open = hook(L, L.MNMF_ColorChangeState_MsgListOpen_jal,
                    [&](EeCtx* c) { list = {rd16(c, arg(c, 1)), rd16(c, arg(c, 1) + 2)}; });
    on(L, L.hangar_VREKList_Bright_jal);
    run_in(L, L.MNMF_ColorChangeState, {w});
    EXPECT_EQ(W::step.get(c, w), 9);
    EXPECT_EQ(calls_to(open)[0].a[0], 38u);
    EXPECT_EQ(list, (std::vector<u16>{4, 0xFFFF}));
    EXPECT_EQ(got(L, L.hangar_VREKList_Bright_jal).back().a[0], 50u);
    // Status 0 keeps the flow waiting in step 9; status 2 below lets it close the window and start
    // again at step 0 with brightness back at 100.
    window_state(L, L.MNMF_ColorChangeState_MsgListStat_jal, 0);
    run_in(L, L.MNMF_ColorChangeState, {w});
    EXPECT_EQ(W::step.get(c, w), 9);
    window_state(L, L.MNMF_ColorChangeState_MsgListStat_jal, 2);
    u32 close = hook(L, L.MNMF_ColorChangeState_MsgListClose_jal);
    run_in(L, L.MNMF_ColorChangeState, {w});
    EXPECT_EQ(W::step.get(c, w), 0);
    EXPECT_EQ(calls_to(close).size(), 1u);
    EXPECT_EQ(got(L, L.hangar_VREKList_Bright_jal).back().a[0], 100u);
}

}  // namespace

/*
 * Checks how a command number reaches its handler through the jump table, how wait entries are
 * picked and filled, and how a table row becomes a call with an optional wait. Fixture helpers
 * point table words at labels and enter the dispatcher with a number and operands; a faked label
 * then records the command or runs a row, and leaves through event_exit so the stack frame is
 * closed. Tests that start waits call init_tasks first, and those that use event variables call
 * event_vars.
 */
#include <gtest/gtest.h>

#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/evt.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class EventDispatchTest : public EventFixture {
protected:
    // A handler standing in at a label: records the command it was entered
    // for and leaves through the common exit.
    void handler_at(const Off& label) {
        fake(at(label), [this](EeCtx* c) {
            seen.push_back(event_cmd(c));
            event_exit(c);
        });
    }
    std::vector<EventCmd> seen;
};

TEST_F(EventDispatchTest, TheTableWordOfACommandBelow135PicksItsLabel) {
    handler_at(E.EVENT_funcM_5c);
    // The other entries lead to a label without a recorder, so only 0 and 134, the two ends of the
    // table, can add to seen.
    for (u32 n = 0; n < EVENT_COMMANDS; n++) table(n, E.EVENT_funcM_2efc);
    table(134, E.EVENT_funcM_5c);
    table(0, E.EVENT_funcM_5c);
    u32 sp = c->r[R_SP].w[0];
    command(134, {7, -1});
    command(0, {});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].command, 134u);
    EXPECT_EQ(seen[0].operands, OPERANDS);
    EXPECT_EQ(seen[0].count, 2);
    EXPECT_EQ(seen[1].count, 0);
    EXPECT_EQ(c->r[R_SP].w[0], sp);  // the exit closed the frame
}

TEST_F(EventDispatchTest, NumbersPastTheTableTakeTheFallbackAndChangeNothing) {
    handler_at(E.EVENT_funcM_5c);
    // With the recorder behind every entry, a number wrapped or clamped into the table would show
    // up in seen.
    for (u32 n = 0; n < EVENT_COMMANDS; n++) table(n, E.EVENT_funcM_5c);
    fake(at(E.EVENT_DebugPrint));
    u32 s0 = c->r[R_S0].w[0], ra = 0x123450;
    // 135 is the first number past the table. 0xFFFFFFFF would pass a signed comparison as -1, so
    // the bound has to be unsigned.
    for (u32 n : {135u, 0xFFFFFFFFu}) {
        c->r[R_RA].d[0] = ra;
        command(n, {1});
        EXPECT_EQ(c->r[R_S0].w[0], s0);
    }
    EXPECT_TRUE(seen.empty());
    auto prints = calls_to(at(E.EVENT_DebugPrint));
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ((u32)prints[0].a[1], 135u);
    EXPECT_EQ((u32)prints[1].a[1], 0xFFFFFFFFu);
}

TEST_F(EventDispatchTest, AWordNamingNoLabelStops) {
    table(5, E.EVENT_funcM_2efc);
    wr32(c, at(E.EVENT_CmdTable) + 4 * 5, BASE + 0x7FF0);
    EXPECT_DEATH(command(5, {}), "call to 00807FF0, which is not a known function");
}

TEST_F(EventDispatchTest, TheFreeSlotIsTheFirstFreeEntryElseEntryZero) {
    struct Case {
        u32 busy;  // entries 0..busy-1 taken
        s32 slot;
    };
    // Entries are 8 bytes with the state at byte 4, and states 1 and 2 both count as taken. With
    // 17 taken the last entry is found; with 18 the answer is 0, the same as for an empty table,
    // so the result alone does not tell the two apart.
    for (Case k : {Case{0, 0}, Case{5, 5}, Case{17, 17}, Case{18, 0}}) {
        clear_waits();
        for (u32 i = 0; i < k.busy; i++) wr8(c, EVTHI_WaitTbl + 8 * i + 4, i % 2 ? 1 : 2);
        EXPECT_EQ(run(E.EVENT_GetFreeWaitSlot), k.slot) << k.busy << " busy";
    }
}

TEST_F(EventDispatchTest, AWaitMarksItsEntryAndFillsTheWork) {
    init_tasks();
    fake(at(E.EVENT_WaitMoveModelTask));
    // Entries 0 to 4 are taken, so the wait goes into entry 5, and the work carries that 5 right
    // after the command number.
    for (u32 i = 0; i < 5; i++) wr8(c, EVTHI_WaitTbl + 8 * i + 4, 1);
    u32 work = event_wait(c, E, 0, E.EVENT_WaitMoveModelTask, 11, {0x12345, 7});
    EXPECT_EQ(wait_state(5), 1u);
    u32 rec = wait_word(5);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(rd32(c, rec + 4), work);
    EXPECT_EQ(rd32(c, rec + 8), at(E.EVENT_WaitMoveModelTask));
    EXPECT_EQ(rd32(c, work + 0), 11u);
    EXPECT_EQ(rd32(c, work + 4), 5u);
    EXPECT_EQ(rd32(c, work + 8), 0x12345u);
    EXPECT_EQ(rd32(c, work + 12), 7u);
}

// A table row: operands at their widths, a float by value and a constant,
// then a wait unless the check says done.
constexpr EvtSimple test_rows[] = {
    {.label = &EventLayout::EVENT_funcM_5c,
     .service = ev_row(&EventLayout::FMAP_setLocateModelXYZ),
     .args = {{EA_S16, 0}, {EA_F32, 1}, {EA_U8, 2}, {EA_FLOAT, 0x3E2AAAAB}, {EA_INT, 9}},
     .check = {ev_row(&EventLayout::FMAP_statMoveModel), {{EA_S16, 0}}, EC_SKIP_IF_EQ, 0},
     .task = &EventLayout::EVENT_WaitMoveModelTask,
     .work = {{EA_S16, 0}, {EA_INT, 77}}},
};

TEST_F(EventDispatchTest, ASimpleRowReadsItsWidthsCallsAndWaitsUnlessDone) {
    init_tasks();
    fake(at(E.EVENT_DebugPrint));
    fake(at(E.EVENT_WaitMoveModelTask));
    fake(at(E.FMAP_setLocateModelXYZ));
    s32 moving = 1;
    fake(at(E.FMAP_statMoveModel), [&moving](EeCtx* c) { ret(c, moving); });
    for (u32 n = 0; n < EVENT_COMMANDS; n++) table(n, E.EVENT_funcM_5c);
    fake(at(E.EVENT_funcM_5c), [](EeCtx* c) {
        event_run_simple(c, fmap_event, event_cmd(c), test_rows[0]);
        event_exit(c);
    });
    // 0x18001 read as 16 signed bits is 0x8001, or -0x7FFF; -20 is converted to a float, not taken
    // as its bits; 0x1FF cut to 8 bits is 0xFF.
    command(40, {0x18001, -20, 0x1FF});
    auto calls = calls_to(at(E.FMAP_setLocateModelXYZ));
    ASSERT_EQ(calls.size(), 1u);
    // Integer and float arguments are numbered apart: the row's five land in a[0], f[0], a[1],
    // f[1] and a[2].
    EXPECT_EQ((s64)calls[0].a[0], -0x7FFF);
    EXPECT_EQ(calls[0].f[0], -20.0f);
    EXPECT_EQ(calls[0].a[1], 0xFFu);
    EXPECT_EQ(calls[0].f[1], std::bit_cast<float>(0x3E2AAAABu));
    EXPECT_EQ(calls[0].a[2], 9u);
    ASSERT_EQ(wait_state(0), 1u);
    u32 work = rd32(c, wait_word(0) + 4);
    EXPECT_EQ(rd32(c, work + 0), 40u);
    EXPECT_EQ(rd32(c, work + 8), 0x18001u);  // the whole word, whatever width the call read
    EXPECT_EQ(rd32(c, work + 12), 77u);
    EXPECT_EQ(calls_to(at(E.EVENT_DebugPrint)).size(), 1u);

    // The check now returns 0, which EC_SKIP_IF_EQ finds equal, so the wait is skipped. Entry 0 is
    // still taken by the first wait, so a second would appear in entry 1.
    moving = 0;
    command(40, {3, 0, 0});
    EXPECT_EQ(wait_state(1), 0u);  // done already: no second wait
}

}  // namespace

namespace {
TEST_F(EventDispatchTest, TheFixturesEventVariablesAreRealWords) {
    event_vars();
    call(c, 0, dll_main_calls.EvtSetHensu.addr, 7u, 0xFFFFFFFEu);
    call(c, 0, dll_main_calls.EvtSetHairetsu.addr, 96u, 3u, 41u);
    EXPECT_EQ(var(7), 0xFFFFFFFEu);
    EXPECT_EQ(element(96, 3), 41u);
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHairetsu.addr, 96u, 3u), 41u);
    EXPECT_EQ(element(97, 3), 0u);
}
}  // namespace

namespace {
// In the running game the main-call table holds the translated functions
// themselves (no guest address): a row naming one reaches it.
constexpr EvtSimple main_call_row[] = {
    {.label = &EventLayout::EVENT_funcM_5c,
     .print = false,
     .service = ev_main(&DllMainCalls::EvtSetHensu),
     .args = {{EA_INT, 7}, {EA_S32, 0}}},
};

TEST_F(EventDispatchTest, ARowNamingAMainCallReachesTheTranslatedFunction) {
    event_vars();
    // Puts the translated function back in place of the fixture's guest address; with addr at 0
    // the row has to reach it directly.
    dll_main_calls.EvtSetHensu = dll_main_call_defaults.EvtSetHensu;
    ASSERT_EQ(dll_main_calls.EvtSetHensu.addr, 0u);
    for (u32 n = 0; n < EVENT_COMMANDS; n++) table(n, E.EVENT_funcM_5c);
    fake(at(E.EVENT_funcM_5c), [](EeCtx* c) {
        event_run_simple(c, fmap_event, event_cmd(c), main_call_row[0]);
        event_exit(c);
    });
    // The row passes the constant 7 and then operand 0, so 1234 lands in variable 7.
    command(9, {1234});
    EXPECT_EQ(var(7), 1234u);
}
}  // namespace

/*
 * Runs the object and animation event commands one at a time and checks which field services they
 * call, with what arguments, and which wait task they leave behind. The fixture registers the
 * services to be watched, then a table of cases pairs each handler with its operands, its calls in
 * order and its wait. Two further tests cover what a single row cannot: two waits started
 * together, which must not share a slot, and the load-all command, whose wait depends on the
 * answers of three status checks.
 */
#include <gtest/gtest.h>

#include <bit>

#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;

class ObjectCmdTest : public EventCmdFixture {
protected:
    void SetUp() override {
        EventCmdFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // Each service named in an expected call below is in this list, so extend the two
        // together.
        watch({on(&EL::FMAP_PreloadObj), on(&EL::FMAP_PreloadObjCancelAll), on(&EL::FMAP_CreateObj),
               on(&EL::FMAP_DeleteObj), on(&EL::FMAP_setSceneModel), on(&EL::FMAP_setLocateModel),
               on(&EL::FMAP_setLocateModelXYZ), on(&EL::FMAP_setWalkModel), on(&EL::FMAP_setRunModel),
               on(&EL::FMAP_setTurnModel1), on(&EL::FMAP_setTurnModel2), on(&EL::FMAP_setTurnModel3),
               on(&EL::FMAP_setTurnModel4), on(&EL::FMAP_playMotionModel), on(&EL::FMAP_taikiMotionModel),
               on(&EL::FMAP_setFaceModel), on(&EL::FMAP_CreateObjStatAll),
               on_addr(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr), on(&MeffectRows::sozai_get_stat),
               on(&EL::EVPF_PachiReset)});
    }
};

// Given by its bits so that the comparison is exact: 0x3E2AAAAB is the float nearest to 1/6.
const float SIXTH = std::bit_cast<float>(0x3E2AAAABu);

// Operands 0x10005 and 0x18001 read at 16 bits are 5 and -0x7FFF; 0x1FF
// at 8 bits is -1. The waits keep operand 0 as the whole word.
TEST_F(ObjectCmdTest, EachHandlerCallsItsServiceAtItsWidthsAndWaitsAsItsTableSays) {
    // A row holds a name, the handler, its operands, the calls in order and, where the command
    // waits, the task with the words of its work: a command number, the wait slot, then operands.
    // Walking, running and the first two turns expect the number 40; the rows that name a command
    // expect 11, 12 or 13 instead. In the X, Y, Z row the operands are integers converted by
    // value, so -20 must arrive as -20.0f and not as a reinterpreted bit pattern.
    const Case cases[] = {
        {"preload", &EL::EVENT_funcM_5c, {0x10005, 0x1FF}, {{on(&EL::FMAP_PreloadObj), {5, -1}}}},
        {"cancel preloads", &EL::EVENT_funcM_84, {}, {{on(&EL::FMAP_PreloadObjCancelAll), {}}}},
        {"create", &EL::EVENT_funcM_a0, {0x18001}, {{on(&EL::FMAP_CreateObj), {-0x7FFF}}}},
        {"delete", &EL::EVENT_funcM_140, {0x10005}, {{on(&EL::FMAP_DeleteObj), {5}}}},
        {"into the scene at a point",
         &EL::EVENT_funcM_150,
         {3, 0x10002},
         {{on(&EL::FMAP_setSceneModel), {3, 0}}, {on(&EL::FMAP_setLocateModel), {3, 2}}}},
        {"into the scene at X, Y, Z by value",
         &EL::EVENT_funcM_184,
         {3, 100, -20, 0},
         {{on(&EL::FMAP_setSceneModel), {3, 0}}, {on(&EL::FMAP_setLocateModelXYZ), {3}, {100.0f, -20.0f, 0.0f}}}},
        {"out of the scene", &EL::EVENT_funcM_1d4, {0x10003}, {{on(&EL::FMAP_setSceneModel), {3, -1}}}},
        {"walk",
         &EL::EVENT_funcM_1f8,
         {0x10004, 0x20009},
         {{on(&EL::FMAP_setWalkModel), {4, 9}}},
         {{&EL::EVENT_WaitMoveModelTask, true, {40, 0, 0x10004, 0x20009}}}},
        {"run",
         &EL::EVENT_funcM_220,
         {4, 9},
         {{on(&EL::FMAP_setRunModel), {4, 9}}},
         {{&EL::EVENT_WaitMoveModelTask, true, {40, 0, 4, 9}}}},
        {"turn toward a point",
         &EL::EVENT_funcM_298,
         {0x10004, 2},
         {{on(&EL::FMAP_setTurnModel1), {4, 2}, {SIXTH}}},
         {{&EL::EVENT_WaitTurnModelTask, true, {40, 0, 0x10004}}}},
        {"turn toward a model",
         &EL::EVENT_funcM_2dc,
         {4, 7},
         {{on(&EL::FMAP_setTurnModel2), {4, 7}, {SIXTH}}},
         {{&EL::EVENT_WaitTurnModelTask, true, {40, 0, 4}}}},
        {"turn to an angle: command 11",
         &EL::EVENT_funcM_320,
         {4, -90},
         {{on(&EL::FMAP_setTurnModel3), {4, -90}, {SIXTH}}},
         {{&EL::EVENT_WaitTurnModelTask, true, {11, 0, 4}}}},
        {"turn by an angle: command 12",
         &EL::EVENT_funcM_398,
         {4, 45},
         {{on(&EL::FMAP_setTurnModel4), {4, 45}, {SIXTH}}},
         {{&EL::EVENT_WaitTurnModelTask, true, {12, 0, 4}}}},
        {"play an animation: command 13",
         &EL::EVENT_funcM_478,
         {0x10004, 6},
         {{on(&EL::FMAP_playMotionModel), {4, 6}}},
         {{&EL::EVENT_WaitMotionModelTask, true, {13, 0, 0x10004}}}},
        {"waiting animation, no wait", &EL::EVENT_funcM_4d0, {4, 6}, {{on(&EL::FMAP_taikiMotionModel), {4, 6}}}},
        {"expression, no wait", &EL::EVENT_funcM_4e4, {4, 2}, {{on(&EL::FMAP_setFaceModel), {4, 2}}}},
    };
    for (const Case& k : cases) run_case(k);
}

// The first wait is still running when the second command looks for a slot, so the second must
// pass over slot 0 and take slot 1.
TEST_F(ObjectCmdTest, TwoWaitsOfOneFrameTakeTwoSlots) {
    table(40, E.EVENT_funcM_1f8);
    table(41, E.EVENT_funcM_298);
    command(40, {4, 9});
    command(41, {4, 2});
    EXPECT_EQ(wait_state(0), 1u);
    EXPECT_EQ(wait_state(1), 1u);
    // The slot number is at +4 of the work, the same second word that is 0 in the table rows
    // above.
    EXPECT_EQ(rd32(c, rd32(c, wait_word(1) + 4) + 4), 1u);  // the second's work names its slot
}

// Command 3 tests object creation, then the ADX reads, then every kind of
// effect material, stopping at the first still busy; done, it sets the
// blinking up once and takes no slot.
TEST_F(ObjectCmdTest, LoadAllTestsInOrderAndStopsAtTheFirstBusy) {
    // Each check has its own sense of done: creating must be 0, adx_done exactly 1 (2 still
    // waits), and sozai 0 means busy.
    struct Row {
        const char* name;
        s32 creating, adx_done, sozai;
        int tests;  // how many of the three ran
        bool waits;
    };
    const Row rows[] = {
        {"all done", 0, 1, 1, 3, false},
        {"an object being created", 1, 1, 1, 1, true},
        {"an ADX read queued", 0, 0, 1, 2, true},
        {"ADX check neither 0 nor 1", 0, 2, 1, 2, true},
        {"only an effect material loading", 0, 1, 0, 3, true},
    };
    for (const Row& r : rows) {
        fake(at(E.FMAP_CreateObjStatAll), [&](EeCtx* c) { ret(c, r.creating); });
        fake(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr, [&](EeCtx* c) { ret(c, r.adx_done); });
        fake(at(E.sozai_get_stat), [&](EeCtx* c) { ret(c, r.sozai); });
        // The object check runs in each row; the other two are expected only as far as the row's
        // count of tests reaches.
        std::vector<Call> want = {{on(&EL::FMAP_CreateObjStatAll), {}}};
        if (r.tests > 1) want.push_back({on_addr(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr), {}});
        if (r.tests > 2) want.push_back({on(&MeffectRows::sozai_get_stat), {-1}});
        if (!r.waits) want.push_back({on(&EL::EVPF_PachiReset), {}});
        std::vector<Task> tasks;
        if (r.waits) tasks.push_back({&EL::EVENT_WaitLoadAllTask, true, {3, 0}});
        run_case({r.name, &EL::EVENT_funcM_b0, {}, want, tasks});
    }
}

}  // namespace

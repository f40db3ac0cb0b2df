/*
 * Table-driven checks of the event handlers for talking, NPC facing and the camera. Each row pairs
 * a handler and its operands with the service calls it must make and, where it waits, the task and
 * work words it must register. The fixture lists the services of interest and makes the NPC lookup
 * answer with a fixed record, so a row can follow that record from the lookup into the later
 * calls.
 */
#include <gtest/gtest.h>

#include <bit>

#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;

class TalkCmdTest : public EventCmdFixture {
protected:
    static constexpr u32 NPC_REC = TEST_DATA + 0x100;
    void SetUp() override {
        EventCmdFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        watch({on(&EL::FMAP_getNpcData), on(&EL::FMAP_getNpcRoteto2), on(&EL::FMAP_setNpcLook),
               on(&EL::FMAP_setNpcMoveOFF), on(&EL::FMAP_setNpcLookAtNpc), on(&EL::EVMF_SetInsVal),
               on(&EL::FMAP_CameraMode), on(&EL::FMAP_CameraAngle), on(&EL::FMAP_CameraAngle2)});
        // The same record comes back for any NPC number, even -1, which is why the row without an
        // NPC still expects calls on it.
        fake(at(E.FMAP_getNpcData), [](EeCtx* c) { ret(c, NPC_REC); });
    }
};

// The float nearest 1/6, given by its bits so that the expected value is exact.
const float SIXTH = std::bit_cast<float>(0x3E2AAAABu);

TEST_F(TalkCmdTest, EachHandlerCallsItsServiceAtItsWidthsAndWaitsAsItsTableSays) {
    u32 angles = at(E.EVENT_NpcAngleTbl);
    // Angles are 4-byte floats, so +8 is slot 2, the one the turn-back row reads; the save row's
    // operand 3 gives +12.
    wr32(c, angles + 8, std::bit_cast<u32>(1.5f));
    const s32 rec = (s32)NPC_REC;
    // Operand 0x10005 reaches the lookup as 5 because only its low 16 bits count, while the wait's
    // work words keep all of 0x10005.
    const Call npc5 = {on(&EL::FMAP_getNpcData), {-1, -1, 5}};
    // Operands are chosen to expose widths: 0x1FF becomes -1 as a signed byte, 0x1FFFF becomes -1
    // as a signed halfword, and -40000, too large for 16 bits, must arrive whole. The operand
    // count picks the camera angle service: three go to one, four or five to the other, with the
    // fifth dropped.
    const Case cases[] = {
        {"save a facing angle",
         &EL::EVENT_funcM_248,
         {0x10005, 3},
         {npc5, {on(&EL::FMAP_getNpcRoteto2), {rec, 0, (s32)(angles + 12), 0}}}},
        {"turn back to a saved angle",
         &EL::EVENT_funcM_410,
         {0x10005, 2},
         {npc5, {on(&EL::FMAP_setNpcLook), {rec}, {1.5f, SIXTH}}},
         {{&EL::EVENT_WaitTurnModelTask, true, {40, 0, 0x10005}}}},
        {"command 18: talk after turning",
         &EL::EVENT_funcM_5b8,
         {77, 0x10005},
         {npc5, {on(&EL::FMAP_setNpcMoveOFF), {rec}}, {on(&EL::FMAP_setNpcLookAtNpc), {rec, 1}, {SIXTH}}},
         {{&EL::EVENT_NpcLookAtMsgTask, true, {18, 0, 77, 0x10005, 0}}}},
        {"command 18 without an NPC starts at the message",
         &EL::EVENT_funcM_5b8,
         {77, -1},
         {{on(&EL::FMAP_getNpcData), {-1, -1, -1}}, {on(&EL::FMAP_setNpcMoveOFF), {rec}},
          {on(&EL::FMAP_setNpcLookAtNpc), {rec, 1}}},
         {{&EL::EVENT_NpcLookAtMsgTask, true, {18, 0, 77, (u32)-1, 1}}}},
        // The two character messages differ only in their operands' order.
        {"character then message", &EL::EVENT_funcM_67c, {2, 77}, {}, {{&EL::EVENT_CharMsgTask, true, {40, 0, 77, 2, 0}}}},
        {"message then character", &EL::EVENT_funcM_6e8, {77, 2}, {}, {{&EL::EVENT_CharMsgTask, true, {40, 0, 77, 2, 0}}}},
        {"command 20: no speaker, fade mode",
         &EL::EVENT_funcM_75c,
         {77},
         {},
         {{&EL::EVENT_CharMsgTask, true, {20, 0, 77, (u32)-1, 1}}}},
        {"insertion value", &EL::EVENT_funcM_7d4, {-40000, 3}, {{on(&EL::EVMF_SetInsVal), {-40000, 3}}}},
        {"camera mode", &EL::EVENT_funcM_50c, {0x1FF}, {{on(&EL::FMAP_CameraMode), {-1}}}},
        {"camera angle from 3 operands",
         &EL::EVENT_funcM_52c,
         {1, 0x10002, 3},
         {{on(&EL::FMAP_CameraAngle), {1, 2, 3}}}},
        {"camera angle from 4 operands",
         &EL::EVENT_funcM_52c,
         {1, 2, 3, 0x1FFFF},
         {{on(&EL::FMAP_CameraAngle2), {1, 2, 3, -1}}}},
        {"camera angle from 5 operands takes the four",
         &EL::EVENT_funcM_52c,
         {1, 2, 3, 4, 5},
         {{on(&EL::FMAP_CameraAngle2), {1, 2, 3, 4}}}},
    };
    // SetUp runs once for the whole table, not once per row.
    for (const Case& k : cases) run_case(k);
}

}  // namespace

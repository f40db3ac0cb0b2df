#include <gtest/gtest.h>

#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/evt.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class CharMsgTest : public EventFixture {
protected:
    static constexpr u32 NPC = TEST_DATA;  // an NPC record: flag halfword at +60

    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        fake(at(E.EVMF_SetCharMsg), [this](EeCtx* c) { ret(c, showing); });
        fake(at(E.FMAP_cancelMotionModel));
        fake(at(E.FMAP_setNpcMoveAUTO));
        fake(at(E.FMAP_getNpcData), [this](EeCtx* c) { ret(c, arg<s32>(c, 2) == 9 ? npc : 0u); });
        // As the field engine answers: 1 once bit 1 of the record's flags is clear.
        fake(at(E.FMAP_chkNpcLookAtIsEnd), [](EeCtx* c) { ret(c, rd16(c, arg(c, 0) + 60) & 2 ? 0 : 1); });
        // Pending waits of other commands stay as they are.
        fake(at(E.EVENT_WaitMotionModelTask));
    }
    s32 showing = 1;
    u32 npc = NPC;
};

TEST_F(CharMsgTest, TheMessageEndCancelsEveryMotionWaitOnTheSpeaker) {
    event_wait(c, E, 0, E.EVENT_WaitMotionModelTask, 13, {4});
    event_wait(c, E, 0, E.EVENT_WaitMotionModelTask, 12, {4});  // another command
    event_wait(c, E, 0, E.EVENT_WaitMotionModelTask, 13, {5});  // another model
    event_wait(c, E, 0, E.EVENT_WaitMotionModelTask, 13, {4});
    event_wait(c, E, 0, E.EVENT_CharMsgTask, 20, {77, 4, 2});
    frame();
    auto shown = calls_to(at(E.EVMF_SetCharMsg));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].a[0], 4u);
    EXPECT_EQ(shown[0].a[1], 77u);
    EXPECT_EQ(shown[0].a[2], 2u);
    EXPECT_EQ(shown[0].a[3], 1u);
    EXPECT_TRUE(calls_to(at(E.FMAP_cancelMotionModel)).empty());
    EXPECT_EQ(wait_state(4), 1u);

    showing = 0;
    frame();
    auto cancels = calls_to(at(E.FMAP_cancelMotionModel));
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].a[0], 4u);
    EXPECT_EQ(cancels[1].a[0], 4u);
    EXPECT_EQ(wait_state(4), 2u);
    EXPECT_EQ(wait_state(0), 1u);
}

TEST_F(CharMsgTest, NoCharacterShowsTheMessageWithoutLookingAtOtherWaits) {
    event_wait(c, E, 0, E.EVENT_WaitMotionModelTask, 13, {0xFFFFFFFFu});
    event_wait(c, E, 0, E.EVENT_CharMsgTask, 20, {77, 0xFFFFFFFFu, 0});
    showing = 0;
    frame();
    EXPECT_EQ(calls_to(at(E.EVMF_SetCharMsg)).size(), 1u);
    EXPECT_TRUE(calls_to(at(E.FMAP_cancelMotionModel)).empty());
    EXPECT_EQ(wait_state(1), 2u);
}

// Phase 0 waits for the NPC's turn; the message is asked for from the next
// frame on, and the NPC moves by itself again only once it is over.
TEST_F(CharMsgTest, TheLookAtTaskWaitsForTheTurnThenTheMessage) {
    wr16(c, NPC + 60, 0);
    u32 work = event_wait(c, E, 0, E.EVENT_NpcLookAtMsgTask, 18, {31, 0x10009, 0});
    frame();
    EXPECT_EQ(rd32(c, work + 16), 0u);
    EXPECT_EQ(calls_to(at(E.FMAP_getNpcData))[0].a[2], 9u);  // the NPC as a halfword
    wr16(c, NPC + 60, 2);  // turning
    frame();
    EXPECT_EQ(rd32(c, work + 16), 1u);
    EXPECT_TRUE(calls_to(at(E.EVMF_SetCharMsg)).empty());
    frame();
    auto shown = calls_to(at(E.EVMF_SetCharMsg));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].a[0], 0x10009u);
    EXPECT_EQ(shown[0].a[1], 31u);
    EXPECT_EQ(shown[0].a[2], 0u);
    EXPECT_EQ(shown[0].a[3], 1u);
    EXPECT_TRUE(calls_to(at(E.FMAP_setNpcMoveAUTO)).empty());
    showing = 0;
    frame();
    auto autos = calls_to(at(E.FMAP_setNpcMoveAUTO));
    ASSERT_EQ(autos.size(), 1u);
    EXPECT_EQ(autos[0].a[0], NPC);
    EXPECT_EQ(wait_state(0), 2u);
}

// An NPC the map does not have gives record 0, whose turn never shows:
// the task goes on to the message instead of holding the script for ever.
TEST_F(CharMsgTest, ALookAtWaitForAMissingNpcMovesOnToTheMessage) {
    npc = 0;
    u32 work = event_wait(c, E, 0, E.EVENT_NpcLookAtMsgTask, 18, {31, 9, 0});
    frame();
    EXPECT_EQ(rd32(c, work + 16), 1u);
    showing = 0;
    frame();
    EXPECT_EQ(wait_state(0), 2u);
}

}  // namespace

/*
 * Checks the sound commands as tables of cases: the operands, the driver calls expected in answer,
 * and the task a command leaves behind. The sound table is shared state: starting a sound fills an
 * entry, and stopping or waiting reads the sound back from it. Other commands take the sound
 * number straight from an operand. The fixture's fields decide what the faked driver answers, so a
 * test sets them before the case that depends on them.
 */
#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;

class SoundCmdTest : public EventCmdFixture {
protected:
    // Answers of the faked driver. A stat of 4 means the sound has ended and 1 that it plays;
    // family 1 is the one whose data is registered before the start; adx_done of 0 leaves the
    // reads pending.
    s32 stat = 1, family = 1, adx_done = 1;
    void SetUp() override {
        EventCmdFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        const auto& m = dll_main_calls;
        watch({on_addr(addr_of::SNDDRV_StartSound), on_addr(addr_of::SNDDRV_StopSound),
               on_addr(addr_of::SNDDRV_GetStat), on_addr(m.SNDDRV_SetVolume.addr), on_addr(m.SNDDRV_GetVolume.addr),
               on_addr(m.SNDDRVN_GetPlayFml.addr), on_addr(m.SNDDRV_RegistSndData_USR.addr),
               on_addr(m.SNDDRV_ReadAdxData.addr), on_addr(m.SNDDRV_ReadAdxDataEndChk.addr),
               on_addr(m.SNDDRV_DelAdxData.addr), on_addr(m.SNDDRV_DelAdxData_All.addr)});
        // These fakes read the fields when they are called, so changing a field between two cases
        // is enough.
        fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, stat); });
        fake(m.SNDDRVN_GetPlayFml.addr, [this](EeCtx* c) { ret(c, family); });
        fake(m.SNDDRV_ReadAdxDataEndChk.addr, [this](EeCtx* c) { ret(c, adx_done); });
        fake(m.SNDDRV_GetVolume.addr, [](EeCtx* c) { ret(c, 90); });
        // Has bits above the low 16 on purpose: the driver must get 0x1234 while the table and the
        // fade's work keep 0x11234.
        wr32(c, at(E.EVENT_DefaultSound), 0x11234);
    }
    static Callee vol() { return on_addr(dll_main_calls.SNDDRV_SetVolume.addr); }
};

// Sound numbers reach the driver as their low 16 bits; the table and the
// work keep whole words.
TEST_F(SoundCmdTest, StartAndStopKeepTheTableEntryAndFadeWithoutASlot) {
    // The second case starts the sound at volume 0 and leaves the rise to 80 over 30 frames to the
    // fade task. Starting at 80 would be heard before the fade began.
    const Case cases[] = {
        {"command 23 at a volume",
         &EL::EVENT_funcM_870,
         {1, 0x20005, 100, 0},
         {{on_addr(addr_of::SNDDRV_StartSound), {5}}, {vol(), {5, 100}}}},
        {"command 23 with a negative sound fades the default sound in",
         &EL::EVENT_funcM_870,
         {0, -1, 80, 30},
         {{on_addr(addr_of::SNDDRV_StartSound), {0x1234}}, {vol(), {0x1234, 0}}},
         {{&EL::EVENT_SoundFadeInTask, false, {23, 0, 0x11234, 80, 30, 0}}}},
    };
    for (const Case& k : cases) run_case(k);
    // Entry 0 was given -1 and holds the default sound, not the -1, so a later stop or wait on
    // that entry finds a real number.
    EXPECT_EQ(GlbMapSound.get(c, 0), 0x11234);
    EXPECT_EQ(GlbMapSound.get(c, 1), 0x20005);

    // These cases rely on entry 1 as the starts above left it, so the order of the two loops
    // matters. The timed stop makes no stop call itself: it reads the present volume, 90 from the
    // fake, and hands it to the fade task.
    const Case stops[] = {
        {"command 24 at once", &EL::EVENT_funcM_948, {1, 0}, {{on_addr(addr_of::SNDDRV_StopSound), {5}}}},
        {"command 24 over 30 frames from the present volume",
         &EL::EVENT_funcM_948,
         {1, 30},
         {{on_addr(dll_main_calls.SNDDRV_GetVolume.addr), {5}}},
         {{&EL::EVENT_SoundFadeOutTask, false, {24, 0, 0x20005, 30, 90}}}},
    };
    for (const Case& k : stops) run_case(k);
}

TEST_F(SoundCmdTest, WaitsAndDriverCallsAsTheirTableSays) {
    const auto& m = dll_main_calls;
    // The table is filled directly here, so this test doesn't depend on a start command.
    GlbMapSound.set(c, 1, 0x20005);
    stat = 4;
    run_case(
        {"sound of the table ended: no wait", &EL::EVENT_funcM_9ec, {1}, {{on_addr(addr_of::SNDDRV_GetStat), {5}}}});
    run_case({"command 27, sound ended: no wait",
              &EL::EVENT_funcM_b4c,
              {0x10007},
              {{on_addr(addr_of::SNDDRV_GetStat), {7}}}});
    // The same two commands now find the sound playing. The query still uses the low 16 bits, but
    // the wait keeps 0x20005 or 0x10007 whole.
    stat = 1;
    run_case({"sound of the table playing",
              &EL::EVENT_funcM_9ec,
              {1},
              {{on_addr(addr_of::SNDDRV_GetStat), {5}}},
              {{&EL::EVENT_WaitSoundEndTask, true, {40, 0, 0x20005}}}});
    run_case({"command 27, sound playing",
              &EL::EVENT_funcM_b4c,
              {0x10007},
              {{on_addr(addr_of::SNDDRV_GetStat), {7}}},
              {{&EL::EVENT_WaitSoundEndTask, true, {27, 0, 0x10007}}}});

    // Family 1 needs its data registered between the family query and the start; family 2 goes
    // from the query straight to the start.
    family = 1;
    run_case({"an ADX sound effect registers its data",
              &EL::EVENT_funcM_aec,
              {0x10007},
              {{on_addr(m.SNDDRVN_GetPlayFml.addr), {7}},
               {on_addr(m.SNDDRV_RegistSndData_USR.addr), {7, 0, 0}},
               {on_addr(addr_of::SNDDRV_StartSound), {7}}}});
    family = 2;
    run_case({"another family only starts",
              &EL::EVENT_funcM_aec,
              {7},
              {{on_addr(m.SNDDRVN_GetPlayFml.addr), {7}}, {on_addr(addr_of::SNDDRV_StartSound), {7}}}});

    adx_done = 1;
    run_case({"ADX reads done: no wait", &EL::EVENT_funcM_ab8, {}, {{on_addr(m.SNDDRV_ReadAdxDataEndChk.addr), {}}}});
    // With reads pending the command makes the same single query as before but leaves a wait,
    // whose work holds no sound number.
    adx_done = 0;
    run_case({"ADX reads queued",
              &EL::EVENT_funcM_ab8,
              {},
              {{on_addr(m.SNDDRV_ReadAdxDataEndChk.addr), {}}},
              {{&EL::EVENT_WaitAdxReadTask, true, {40, 0}}}});

    // These commands make one driver call and leave no task. In the volume case the 99 must appear
    // nowhere: the sound comes from operand 1 and the volume from operand 2.
    const Case plain[] = {
        {"stop", &EL::EVENT_funcM_b2c, {0x10007}, {{on_addr(addr_of::SNDDRV_StopSound), {7}}}},
        {"volume: operand 0 unused", &EL::EVENT_funcM_bf8, {99, 0x10007, 100}, {{vol(), {7, 100}}}},
        {"read ADX data", &EL::EVENT_funcM_a98, {0x10007}, {{on_addr(m.SNDDRV_ReadAdxData.addr), {7}}}},
        {"release ADX data", &EL::EVENT_funcM_bd8, {0x10007}, {{on_addr(m.SNDDRV_DelAdxData.addr), {7}}}},
        {"release all ADX data", &EL::EVENT_funcM_bbc, {}, {{on_addr(m.SNDDRV_DelAdxData_All.addr), {}}}},
    };
    for (const Case& k : plain) run_case(k);
}

}  // namespace

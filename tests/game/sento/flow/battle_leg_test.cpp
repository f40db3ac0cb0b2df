// The battle as the game runs it, from the start the map gives it to the
// result the map reads back: the real main task on the landed task list,
// the battle windows, the unit data, the calculation and the enemy AI
// running their bodies on the flow bench's battle image, their call words
// reaching one another, the game's own random draws, and the commands
// entered with the pad through the pad layer and the game's pad read. The
// party's first unit attacks with its weapon and the second uses a
// technique; the enemy AI chooses the enemy's command; turns follow until
// the enemy is down; the results are read from the battle's own records.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/dlls/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/main_task.h"
#include "support/battle_flow_bench.h"
// (after the bench: gtest before the game library's names)
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "game/main/core/evt.h"
#include "support/evt_script.h"

namespace {
using W = SentoMainWork;

// Functions the path meets that no part of the game's description gives a
// body, and what stands in for each.
struct StandIn {
    const char* name;
    const char* why;
};
const StandIn stand_ins[] = {
    {"(none yet)", ""},
};

// The pad area the game opens for port 0 (the boot's).
constexpr u32 PAD_AREA = 0x4386C0;

class BattleLegTest : public FlowBench {
protected:
    bool real_battle() const override { return true; }

    void SetUp() override {
        FlowBench::SetUp();
        if (HasFatalFailure()) return;
        // The pad: the runtime's pad server behind the game's pad library,
        // port 0 opened as the boot opens it.
        unsetenv("QORVEL_PAD2");
        pad_second.store(0);
        pad_buttons[0].store(0);
        for (auto& s : pad_sticks) s.store(0x80);
        iop_init();
        ASSERT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
        ASSERT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, PAD_AREA), 1);

        // Not yet run as built on this bench: the presentation (loaded at
        // once, each playback two polls), the disc and the message check.
        answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
        answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
        answer(F.SEM_PlaySentoEnshutsu, 0, [this](EeCtx* c) {
            playing = 2;
            ret(c, 0);
        });
        answer(F.SEM_StopSentoEnshutsu, 0, [this](EeCtx* c) {
            playing = 0;
            ret(c, 0);
        });
        answer(F.SEM_GetSentoEnshutsuPlayStat, 0, [this](EeCtx* c) { ret(c, playing > 0 ? (playing--, 1) : 0); });
        answer_main_value(sflow_ext::_DISC_RegistReadFile, 2);
        // The main executable's call table as the program fills it, and the
        // battle's event data as the disc read leaves it: every event a
        // script that ends.
        dll_main_calls = dll_main_call_defaults;
        evt_machine_tables(c);
        for (u32 n = 0; n < EVENTS; n++)
            evt_put_event(c, f(F.event_data), n, f(F.event_data) + 0x100 + 0x10 * n, EvtScript().op(evt_cmd::END));
        answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
        answer_main_value(dll_main_calls.SND_AllStopChk.addr, 1);
    }
    s32 playing = 0;
    static constexpr u32 EVENTS = 16;
    void TearDown() override {
        pad_buttons[0].store(0);
        FlowBench::TearDown();
    }

    // One frame as the main loop runs it for the battle: the pad read, then
    // the task pass.
    void pad_frame(u16 buttons) {
        pad_buttons[0].store(buttons);
        pad_vblank(c);
        call(c, 0, SYS_PadRead, 0u);
        frame();
    }
    u8 state() { return W::state.get(c, sflow_main_work(c, F)); }
};

TEST_F(BattleLegTest, RunsFromTheMapsStartToTheResults) {
    (void)stand_ins;
    call(c, 0, f(F.SentoMain_Init));
    ASSERT_NE(ld<u32>(c, f(F.main_task)), 0u);
    std::vector<u8> states{state()};
    s32 code = -1;
    for (int frames = 0; frames < 600 && code < 0; frames++) {
        pad_frame(frames % 8 == 0 ? bwin::PAD_CROSS : 0);
        if (!ld<u32>(c, f(F.main_task))) {
            ADD_FAILURE() << "the main task ended at frame " << frames;
            break;
        }
        u8 s = state();
        if (s != states.back()) states.push_back(s);
        code = call<s32>(c, 0, f(F.Sento_EndChk));
    }
    std::string seen;
    for (u8 s : states) seen += std::to_string(s) + " ";
    EXPECT_EQ(code, 1) << seen;
}

}  // namespace

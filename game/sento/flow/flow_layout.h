// The layout the battle main flow reads: the module, the window toolkit's,
// the information window's and the battle windows' rows, the other battle
// modules' rows (units, calculation, enemy AI, stage, presentation,
// playback, action sequences) and its own; its copies in the battle and
// battle test images, and the registration of a body file's function rows
// in both.
#pragma once
#include "game/common/info_window/info_window.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/flow_rows.h"
#include "game/sento/flow/main_work.h"
#include "game/sento/ai/ai_rows.h"
#include "game/sento/calc/calc_rows.h"
#include "game/sento/playback/playback_rows.h"
#include "game/sento/presentation/present_rows.h"
#include "game/sento/sequences/sequence_rows.h"
#include "game/sento/stage/stage_rows.h"
#include "game/sento/units/unit_rows.h"
#include "game/sento/windows/window_rows.h"

struct SentoFlowLayout : DllLayout, WinRows, InfoWinRows, BattleWinRows, SentoUnitRows, SentoCalcRows, SentoAiRows,
                         SentoStageRows, SentoPresentRows, SentoPlaybackRows, SentoSequenceRows, SentoFlowRows {};

extern SentoFlowLayout sento_flow;
extern const SentoFlowLayout stest_flow;

// Calls a function of this image by its row, or a map module's through its
// call word.
template <class R = s32, class... A>
R sflow_call(EeCtx* c, u32 self, const SentoFlowLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}
template <class R = s32, class... A>
R sflow_callw(EeCtx* c, u32 self, const SentoFlowLayout& L, const Off& jal, A... args) {
    return call<R>(c, self, L.call_target(c, jal), args...);
}
// The work record of the running main task (the task record's work field).
// Work areas move when the task list compacts them after a task call: read
// it again after any call that may run or delete a task.
inline u32 sflow_main_task(EeCtx* c, const SentoFlowLayout& L) { return ld<u32>(c, L.at(c, L.sento_main_task)); }
inline u32 sflow_main_work(EeCtx* c, const SentoFlowLayout& L) {
    return SYS_TaskRec::work.get(c, sflow_main_task(c, L));
}

//     SFLOW_REGISTER(queries, "the battle queries", queries_funcs);
#define SFLOW_REGISTER(tag, text, funcs)                           \
    static DllLayoutRegistration tag##_regs[] = {                  \
        {&sento_registry, text, sento_flow, funcs<sento_flow>},   \
        {&stest_registry, text, stest_flow, funcs<stest_flow>},   \
    }

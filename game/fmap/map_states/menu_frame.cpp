// The map menu's frame: the task body that runs the facility states, the
// first and last states, and the wrappers over the town's windows that the
// facility states poll.
#include "game/fmap/map_states/map_state_ext.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/sys_task.h"

namespace {
namespace X = map_state_ext;
using W = MNMF_MapMenuWork;

// What a window poll leaves in the work record.
constexpr s32 DECIDED = 1, DECLINED = 2;

u32 task_cell(EeCtx* c, const MapStateLayout& L) {
    return L.pair(c, L.MNMF_MapMenuTaskRec_hi, L.MNMF_MapMenuTaskRec_lo);
}

// Runs the current state's routine until one says the frame's work is done
// (1); any other answer runs the state that is current then, at once. Then
// the delayed sound counts down, unless the end state has deleted the task
// and with it the work record.
void MNMF_MapMenuTask_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuTask);
    u32 rec = arg(c, 0);
    u32 table = L.pair(c, L.MNMF_StateTable_hi, L.MNMF_StateTable_lo);
    u32 w = SYS_TaskRec::work.get(c, rec);
    for (;;) {
        u32 routine = rd32(c, table + 4 * (u32)(s32)W::state.get(c, w));
        if (call<s32>(c, self, routine, w) == 1) break;
        w = SYS_TaskRec::work.get(c, rec);
    }
    if (rd32(c, task_cell(c, L)) == 0) return;
    s16 delay = W::soundDelay.get(c, w);
    if (delay == 0) return;
    W::soundDelay.set(c, w, (s16)(delay - 1));
    if (delay == 1) call(c, self, X::SNDDRV_StartSound, (u32)W::sound.get(c, w));
}

// The yes/no window: 0 while it has not been answered, else 1 with the
// answer (1 yes, 2 no or cancelled) in the result kind.
void MNMF_KakuninPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_KakuninPoll);
    u32 w = arg(c, 0);
    if (call<s32>(c, self, L.call_target(c, L.MNMF_KakuninPoll_GetStat_jal)) != 2) return ret(c, 0);
    s32 answer = DECLINED;
    if (call<s32>(c, self, L.call_target(c, L.MNMF_KakuninPoll_GetPressButton_jal)) == 1 &&
        call<s32>(c, self, L.call_target(c, L.MNMF_KakuninPoll_GetCursorPos_jal)) == 0)
        answer = DECIDED;
    W::resultKind.set(c, w, answer);
    ret(c, 1);
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_frame_funcs[] = {
    {&L.MNMF_MapMenuTask, 144, layout_entry<L, MNMF_MapMenuTask_body>},
    {&L.MNMF_KakuninPoll, 116, layout_entry<L, MNMF_KakuninPoll_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_frame, "the map menu's frame", menu_frame_funcs);

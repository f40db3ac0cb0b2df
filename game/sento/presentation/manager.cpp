// The presentation manager: the battle main flow's one way into the battle
// presentation. Its operations start and end the stage and the camera, load
// the battle's start-up data, prepare a turn's playback data and carry the
// flow's requests to the manager task; the manager task starts the scene
// task, runs one presentation task at a time on a play request and tears
// the scene down at the end.
//
// The play-control operations reach the manager's work through the
// manager task's record. Before the task is started and after it has ended
// there is no work: the requests are then ignored (logged) and the queries
// answer 0, instead of reading and writing through a record of 0.
#include "game/main/core/sys_task.h"
#include "game/sento/presentation/present_funcs.h"

namespace {
constexpr u32 MANAGER_PRIORITY = 1, PRESENT_PRIORITY = 2;
// The play states of SemMainWork +2.
enum : u8 { PLAY_IDLE = 0, PLAY_REQUESTED = 1, PLAY_RESUME = 2, PLAY_RUNNING = 3, PLAY_STOP = 5 };
// The manager task's states.
enum : u8 { MS_START = 0, MS_IDLE = 1, MS_END = 6, MS_ENDING = 7 };
enum : s8 { END_RUNNING = 0, END_REQUESTED = 1, END_DONE = 2 };
// A presentation task's work: +0 its state, +1 its done flag.
constexpr u32 PRESENT_DONE = 1;
// The battle-data load task's work, 8 bytes: u8 +0 its state (0 start, 1
// waiting).
struct SemLoadWork {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> state{0};
};

// The presentation kinds 1-4: the task, its work size and how many of its
// first bytes start at 0.
struct PresentKind {
    const Off SentoLayout::*task;
    u32 work, cleared;
};
constexpr PresentKind KINDS[4] = {
    {&SentoLayout::SEM_OpeningEnshutsuTask, 4, 4},
    {&SentoLayout::SEM_CommandEnshutsuTask, 2, 2},
    {&SentoLayout::SEM_TurnKodoEnshutsuTask, 6, 6},
    {&SentoLayout::SEM_SentoEndEnshutsuTask, 4, 2},
};

u32 rec_work(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }

// The manager task's work, or 0 when no manager task is registered.
u32 main_work(EeCtx* c, const SentoLayout& L) {
    u32 rec = ld<u32>(c, L.at(c, L.SemMainTask));
    return rec ? rec_work(c, rec) : 0;
}
// The work of a play-control request; 0 (logged) when there is none.
u32 request_work(EeCtx* c, const SentoLayout& L, const char* what) {
    u32 w = main_work(c, L);
    if (w == 0) rt_log("sento", "%s without a running presentation manager: ignored", what);
    return w;
}
void set_play(EeCtx* c, const SentoLayout& L, u8 play, const char* what) {
    if (u32 w = request_work(c, L, what)) SemMainWork::play.set(c, w, play);
}

// Manager state 1: the end request first, else a play request of kinds 1-4.
void idle(EeCtx* c, u32 self, const SentoLayout& L, u32 rec) {
    u32 w = rec_work(c, rec);
    if (ld<s8>(c, L.at(c, L.SemEndState)) == END_REQUESTED) {
        SemMainWork::state.set(c, w, MS_END);
        return;
    }
    if (SemMainWork::play.get(c, w) != PLAY_REQUESTED) return;
    u8 kind = SemMainWork::kind.get(c, w);
    if (kind < 1 || kind > 4) return;  // never served: the request stays pending
    const PresentKind& k = KINDS[kind - 1];
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.*k.task), k.work, PRESENT_PRIORITY);
    st<u32>(c, L.at(c, L.SemPresentTask), task);
    u32 tw = rec_work(c, task);
    for (u32 b = 0; b < k.cleared; b++) st<u8>(c, tw + b, 0);
    w = rec_work(c, rec);
    SemMainWork::state.set(c, w, (u8)(kind + 1));
    SemMainWork::play.set(c, w, PLAY_RUNNING);
}

// Manager states 2-5: the presentation task is deleted once it is done.
void presenting(EeCtx* c, u32 self, const SentoLayout& L, u32 rec) {
    u32 task = ld<u32>(c, L.at(c, L.SemPresentTask));
    if (task == 0 || ld<u8>(c, rec_work(c, task) + PRESENT_DONE) != 1) return;
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, L.at(c, L.SemPresentTask), 0);
    u32 w = rec_work(c, rec);
    SemMainWork::state.set(c, w, MS_IDLE);
    SemMainWork::kind.set(c, w, 0);
    SemMainWork::play.set(c, w, PLAY_IDLE);
}
}  // namespace

// (): records the stage to show and makes the battle camera.
void SEM_InitSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEM_InitSentoEnshutsu);
    sento_call(c, self, L, L.SEB_InitBg, (u32)GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR));
    sento_call(c, self, L, L.SEC_InitCamera);
    st<u32>(c, L.at(c, L.SemMainTask), 0);
    st<u32>(c, L.at(c, L.SemPresentTask), 0);
}

// (): starts the battle-data load task.
void SEM_LoadSentoData_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEM_LoadSentoData);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SEM_LoadSentoDataTask), SemLoadWork::SIZE,
                        MANAGER_PRIORITY);
    st<u32>(c, L.at(c, L.SemLoadTask), rec);
    SemLoadWork::state.set(c, rec_work(c, rec), 0);
    st<u8>(c, L.at(c, L.SemLoadDone), 0);
}

// () -> 1 once the start-up data is loaded.
void SEM_CheckEndLoadSentoData_body(EeCtx* c, const SentoLayout& L) { ret(c, (u32)ld<u8>(c, L.at(c, L.SemLoadDone))); }

// (): the turn's results become playback items; item 0's data load starts
// when the item needs files.
void SEM_LoadTurnKodo1Data_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEM_LoadTurnKodo1Data);
    u32 info = L.at(c, L.SemTurnKodoInfo);
    SemTurnKodoInfo::loading.set(c, info, 0);
    sento_call(c, self, L, L.SEC_ClearRgstCamera);
    s32 n = sento_call(c, self, L, L.SES_EnshutsuSaiseDataCnv);
    SemTurnKodoInfo::items.set(c, info, (u8)n);
    if (sento_call(c, self, L, L.SES_EnshutsuDataAnalysis, 0u) == 1) {
        sento_call(c, self, L, L.SES_EnshutsuSaiseDataLoadTaskStart, 0u);
        SemTurnKodoInfo::loading.set(c, info, 1);
    }
}

// (): starts the manager task.
void SEM_StartSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEM_StartSentoEnshutsu);
    u32 rec =
        call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SEM_EnshutsuMainTask), SemMainWork::SIZE, MANAGER_PRIORITY);
    st<u32>(c, L.at(c, L.SemMainTask), rec);
    u32 w = rec_work(c, rec);
    SemMainWork::state.set(c, w, MS_START);
    SemMainWork::kind.set(c, w, 0);
    SemMainWork::play.set(c, w, PLAY_IDLE);
    SemMainWork::spare.set(c, w, 0);
    st<s8>(c, L.at(c, L.SemEndState), END_RUNNING);
    st<u32>(c, L.at(c, L.SemPresentTask), 0);
}

// (kind 1-4): asks for a presentation.
void SEM_PlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    u8 kind = arg<u8>(c, 0);
    if (u32 w = request_work(c, L, "a play request")) {
        SemMainWork::play.set(c, w, PLAY_REQUESTED);
        SemMainWork::kind.set(c, w, kind);
    }
}
void SEM_RestartPlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    set_play(c, L, PLAY_RESUME, "a resume request");
}
void SEM_StopSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) { set_play(c, L, PLAY_STOP, "a stop request"); }
// (): stops the running presentation and asks for the end; the manager task
// takes the end once no presentation runs.
void SEM_EndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    set_play(c, L, PLAY_STOP, "an end request");
    st<s8>(c, L.at(c, L.SemEndState), END_REQUESTED);
}
// () -> 1 once the manager task has ended.
void SEM_CheckEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    ret(c, ld<s8>(c, L.at(c, L.SemEndState)) == END_DONE ? 1 : 0);
}
void SEM_EndSentoEnshutsuCamera_body(EeCtx* c, const SentoLayout& L) {
    sento_call(c, L.at(c, L.SEM_EndSentoEnshutsuCamera), L, L.SEC_EndCamera);
}
// () -> the play state.
void SEM_GetSentoEnshutsuPlayStat_body(EeCtx* c, const SentoLayout& L) {
    u32 w = main_work(c, L);
    ret(c, w ? (u32)SemMainWork::play.get(c, w) : 0u);
}
// () -> the presentation kind asked for (no caller in the battle image).
void SEM_GetSentoEnshutsuPlayKomoku_body(EeCtx* c, const SentoLayout& L) {
    u32 w = main_work(c, L);
    ret(c, w ? (u32)SemMainWork::kind.get(c, w) : 0u);
}

// (front-line unit, escort unit): asks the command-input presentation to
// play their swap.
void SEM_StartCharaChange_body(EeCtx* c, const SentoLayout& L) {
    u8 leaving = arg<u8>(c, 0), entering = arg<u8>(c, 1);
    u32 r = L.at(c, L.SemCharaChangeRec);
    SemCharaChangeRec::state.set(c, r, SemCharaChangeRec::REQUESTED);
    SemCharaChangeRec::leaving.set(c, r, leaving);
    SemCharaChangeRec::entering.set(c, r, entering);
}
// () -> 1 once for a swap that has played (acknowledging it), else 0.
void SEM_CheckEndCharaChange_body(EeCtx* c, const SentoLayout& L) {
    u32 r = L.at(c, L.SemCharaChangeRec);
    if (SemCharaChangeRec::state.get(c, r) != SemCharaChangeRec::PLAYED) return ret(c, 0);
    SemCharaChangeRec::state.set(c, r, SemCharaChangeRec::NONE);
    ret(c, 1);
}

// (): abandons the presentation at once: the stage and the camera end and
// the manager's tasks are deleted without waiting for the scene task (no
// caller in the battle image).
void SEM_KyoseiEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEM_KyoseiEndSentoEnshutsu);
    sento_call(c, self, L, L.SEB_KyoseiEndBg);
    sento_call(c, self, L, L.SEC_KyoseiEndCamera);
    for (const Off* handle : {&L.SemMainTask, &L.SemPresentTask}) {
        u32 rec = ld<u32>(c, L.at(c, *handle));
        if (rec == 0) continue;
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, L.at(c, *handle), 0);
    }
}

// (task record): starts the battle-start data load and deletes itself once
// it is done.
void SEM_LoadSentoDataTask_body(EeCtx* c, const SentoLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.SEM_LoadSentoDataTask);
    u8 state = SemLoadWork::state.get(c, rec_work(c, rec));
    if (state == 0) {
        sento_call(c, self, L, L.SES_BattleStartDataLoadTaskStart, 0u);
        SemLoadWork::state.set(c, rec_work(c, rec), 1);
        state = 1;
    }
    if (state != 1 || sento_call(c, self, L, L.SES_BattleStartDataLoadEndCheck) != 1) return;
    sento_call(c, self, L, L.SES_BattleStartDataLoadTaskEnd);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u8>(c, L.at(c, L.SemLoadDone), 1);
    st<u32>(c, L.at(c, L.SemLoadTask), 0);
}

// (task record): the manager task, one state a frame.
void SEM_EnshutsuMainTask_body(EeCtx* c, const SentoLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.SEM_EnshutsuMainTask);
    switch (u8 state = SemMainWork::state.get(c, rec_work(c, rec))) {
    case MS_START:
        sento_call(c, self, L, L.SEB_DrawBg);
        sento_call(c, self, L, L.SES_MainTaskStart);
        SemMainWork::state.set(c, rec_work(c, rec), MS_IDLE);
        break;
    case MS_IDLE: idle(c, self, L, rec); break;
    case MS_END:
        sento_call(c, self, L, L.SES_MainTaskEnd);
        SemMainWork::state.set(c, rec_work(c, rec), MS_ENDING);
        break;
    case MS_ENDING:
        if (sento_call(c, self, L, L.SES_MainTaskEndCheck) != 1) break;
        sento_call(c, self, L, L.SEB_EndBg);
        sento_call(c, self, L, L.SEC_SetCameraNoScene);
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, L.at(c, L.SemMainTask), 0);
        st<s8>(c, L.at(c, L.SemEndState), END_DONE);
        break;
    default:
        if (state <= 5) presenting(c, self, L, rec);  // 2-5: a presentation runs; 8 and above do nothing
        break;
    }
}

SENTO_STAGE_REGISTER(manager, "the presentation manager: its operations, its task and the battle-data load task", manager_funcs);

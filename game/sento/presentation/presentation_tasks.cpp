// The opening, command-input, turn playback and battle-end presentation
// tasks. The manager registers one of them at a time (priority 2) with its
// state and done bytes at 0; each does one step of its state per frame,
// reports its end through the manager's play state (6) and its done byte,
// and is deleted by the manager in the same frame.
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/sento/presentation/present_funcs.h"

namespace {
// The work every presentation task starts with.
struct SemTaskWork {
    static constexpr Field<u8> state{0}, done{1};
};
// The battle-end task's work: the unit the end camera looks at (-1 none).
struct SemSentoEndWork : SemTaskWork {
    static constexpr Field<s8> focus{2};
};
// The turn playback task's work.
struct SemTurnKodoWork : SemTaskWork {
    static constexpr Field<u8> item{2};       // the item playing or about to play
    static constexpr Field<u8> count{3};      // the turn's item count
    static constexpr Field<u8> nextLoad{5};   // 1: the next item's data load was started
};

// Play states of the manager's work the tasks read and write.
constexpr u8 PLAY_RESUME = 2, PLAY_PAUSED = 4, PLAY_STOP = 5, PLAY_FINISHED = 6;
// SES_TaskStatGet: the started steps have played to their end.
constexpr s32 SCENE_PLAYED = 3;
// The battle-end camera kinds by battle result 1-3, and the unit the third
// ending's camera looks at.
constexpr u8 END_CAMERA_WON = 8, END_CAMERA_LOST = 9, END_CAMERA_THIRD = 10, THIRD_FOCUS = 13;
constexpr u8 EMPTY = 0xFF;

// The work of the task a body runs (the task record is its argument).
u32 task_work(EeCtx* c) { return SYS_TaskRec::work.get(c, arg(c, 0)); }

// True when a load or camera check answers 1 (its data is in, its move
// has ended).
bool answers_1(EeCtx* c, u32 self, const SentoLayout& L, const Off& check) {
    return sento_call<s32>(c, self, L, check) == 1;
}
bool scene_played(EeCtx* c, u32 self, const SentoLayout& L) {
    return sento_call<s32>(c, self, L, L.SES_TaskStatGet) == SCENE_PLAYED;
}

// The command scene's steps, built and started.
void play_command_scene(EeCtx* c, u32 self, const SentoLayout& L) {
    sento_call(c, self, L, L.SES_CommandEnshutsuDataMake);
    sento_call(c, self, L, L.SES_PlayStart);
}

// The manager's work, reached through the manager-task handle.
u32 manager_work(EeCtx* c, const SentoLayout& L) {
    return SYS_TaskRec::work.get(c, ld<u32>(c, L.at(c, L.SemMainTask)));
}
u8 play_state(EeCtx* c, const SentoLayout& L) { return SemMainWork::play.get(c, manager_work(c, L)); }
void set_play_state(EeCtx* c, const SentoLayout& L, u8 v) { SemMainWork::play.set(c, manager_work(c, L), v); }

// The last step of a task: play state 6 for the manager, and the done byte
// that makes the manager delete the task.
void finish(EeCtx* c, const SentoLayout& L, u32 w, u8 last_state) {
    set_play_state(c, L, PLAY_FINISHED);
    SemTaskWork::state.set(c, w, last_state);
    SemTaskWork::done.set(c, w, 1);
}
}  // namespace

// (task): builds and plays the opening's steps with the opening camera
// move, and finishes when the move has ended; a stop request does not
// shorten it.
void SEM_OpeningEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    u32 w = task_work(c);
    u32 self = L.at(c, L.SEM_OpeningEnshutsuTask);
    switch (SemTaskWork::state.get(c, w)) {
    case 0:
        sento_call(c, self, L, L.SES_OpeningEnshutsuDataMake);
        sento_call(c, self, L, L.SES_PlayStart);
        sento_call(c, self, L, L.SEC_StartOpeningCamera);
        SemTaskWork::state.set(c, w, 1);
        break;
    case 1:
        if (answers_1(c, self, L, L.SEC_JikkoIsEndCamera)) finish(c, L, w, 2);
        break;
    default:
        break;
    }
}

// (task): the scene behind the command input, replaced by the unit-swap
// presentation whenever a swap is requested; finishes on a stop request
// seen in the command scene (state 1), so a swap under way plays out first.
void SEM_CommandEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    u32 w = task_work(c);
    u32 self = L.at(c, L.SEM_CommandEnshutsuTask);
    u32 swap = L.at(c, L.SemCharaChangeRec);
    switch (SemTaskWork::state.get(c, w)) {
    case 0:
        play_command_scene(c, self, L);
        // A swap asked for before the command scene began is dropped.
        SemCharaChangeRec::state.set(c, swap, 0);
        SemCharaChangeRec::leaving.set(c, swap, EMPTY);
        SemCharaChangeRec::entering.set(c, swap, EMPTY);
        SemTaskWork::state.set(c, w, 1);
        break;
    case 1:
        if (play_state(c, L) == PLAY_STOP) {
            sento_call(c, self, L, L.SES_PlayStop);
            finish(c, L, w, 4);
        } else if (SemCharaChangeRec::state.get(c, swap) == 1) {
            u8 front = SemCharaChangeRec::leaving.get(c, swap);
            u8 escort = SemCharaChangeRec::entering.get(c, swap);
            sento_call(c, self, L, L.SES_KotaiEnshutsuDataCnv, (u32)front, (u32)escort);
            sento_call(c, self, L, L.SES_KotaiDataLoadTaskStart, 0u);
            SemTaskWork::state.set(c, w, 2);
        }
        break;
    case 2:
        if (answers_1(c, self, L, L.SES_KotaiDataLoadEndCheck)) {
            sento_call(c, self, L, L.SES_KotaiDataLoadTaskEnd);
            sento_call(c, self, L, L.SES_PlayStart);
            sento_call(c, self, L, L.SEC_SetChangeCamera);
            SemCharaChangeRec::state.set(c, swap, 2);
            SemTaskWork::state.set(c, w, 3);
        }
        break;
    case 3:
        if (scene_played(c, self, L)) {
            SemCharaChangeRec::state.set(c, swap, 3);
            play_command_scene(c, self, L);
            sento_call(c, self, L, L.SEC_SetCommandCamera);
            SemTaskWork::state.set(c, w, 1);
        }
        break;
    default:
        break;
    }
}

// (task): plays the turn's items one after another, pausing after each but
// the last until the battle main flow resumes it (play state 4, then 2).
// While an item plays, the next one is analysed and its data load started.
// A stop request is not looked at.
void SEM_TurnKodoEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    u32 w = task_work(c);
    u32 self = L.at(c, L.SEM_TurnKodoEnshutsuTask);
    using W = SemTurnKodoWork;
    // Item i starts playing; state 3 watches it.
    auto play = [&](u8 i) {
        sento_call(c, self, L, L.SES_PlayStartBattle, (u32)i);
        W::state.set(c, w, 3);
    };
    switch (W::state.get(c, w)) {
    case 0: {
        u32 info = L.at(c, L.SemTurnKodoInfo);
        W::item.set(c, w, 0);
        W::count.set(c, w, SemTurnKodoInfo::items.get(c, info));
        if (SemTurnKodoInfo::loading.get(c, info) == 1) {
            W::state.set(c, w, 1);
        } else {
            play(0);
        }
        break;
    }
    case 1:
    case 2:  // waiting for the data of the item to play
        if (answers_1(c, self, L, L.SES_EnshutsuSaiseDataLoadEndCheck)) {
            sento_call(c, self, L, L.SES_EnshutsuSaiseDataLoadTaskEnd);
            play(W::item.get(c, w));
        }
        break;
    case 3: {
        // The flag is cleared first, so the previous item's flag never
        // sends the resume to the data wait.
        W::nextLoad.set(c, w, 0);
        u8 next = (u8)(W::item.get(c, w) + 1);
        if (next < W::count.get(c, w) && sento_call<s32>(c, self, L, L.SES_EnshutsuDataAnalysis, (u32)next) == 1) {
            sento_call(c, self, L, L.SES_EnshutsuSaiseDataLoadTaskStart, 0u);
            W::nextLoad.set(c, w, 1);
        }
        W::state.set(c, w, 4);
        [[fallthrough]];
    }
    case 4:
        if (scene_played(c, self, L)) {
            sento_call(c, self, L, L.SES_PlayStop);
            u8 item = (u8)(W::item.get(c, w) + 1);
            W::item.set(c, w, item);
            if (item < W::count.get(c, w)) {
                set_play_state(c, L, PLAY_PAUSED);
                W::state.set(c, w, 5);
            } else {
                W::state.set(c, w, 6);
            }
        }
        break;
    case 5:
        if (play_state(c, L) == PLAY_RESUME) {
            if (W::nextLoad.get(c, w) == 1) {
                W::state.set(c, w, 2);
            } else {
                play(W::item.get(c, w));
            }
        }
        break;
    case 6:
        finish(c, L, w, 7);
        break;
    default:
        break;
    }
}

// (task): the battle's end: picks the unit the end camera follows, loads
// and starts the end camera of the battle result (and the victory steps
// after a win), then holds the scene until a stop is requested.
void SEM_SentoEndEnshutsuTask_body(EeCtx* c, const SentoLayout& L) {
    u32 w = task_work(c);
    u32 self = L.at(c, L.SEM_SentoEndEnshutsuTask);
    using W = SemSentoEndWork;
    auto camera_loaded = [&] { return answers_1(c, self, L, L.SEC_LoadIsEndCameraData); };
    switch (W::state.get(c, w)) {
    case 0: {
        s8 focus = (s8)sento_call<s32>(c, self, L, L.SES_GetLastTurnActionPlayer);
        if (focus == -1) {
            // The first front-line unit still standing.
            for (u32 slot = 0; slot < 3; slot++) {
                u8 member = GlbBattleSlot.get(c, slot);
                if (member != EMPTY && GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(member)) > 0) {
                    focus = (s8)slot;
                    break;
                }
            }
        }
        W::focus.set(c, w, focus);
        sento_call(c, self, L, L.SEC_ClearRgstCamera);
        s8 result = (s8)sento_call<s32>(c, self, L, L.Sento_GetSentoKekka);
        switch (result) {
        case 1:
            sento_call(c, self, L, L.SES_WinningEnshutsuDataMake);
            sento_call(c, self, L, L.SEC_LoadSentoEndCamera, (u32)END_CAMERA_WON);
            break;
        case 2:
            sento_call(c, self, L, L.SEC_LoadSentoEndCamera, (u32)END_CAMERA_LOST);
            break;
        case 3:
            sento_call(c, self, L, L.SEC_LoadSentoEndCamera, (u32)END_CAMERA_THIRD);
            W::focus.set(c, w, (s8)THIRD_FOCUS);
            break;
        default:
            sento_stop(c, self, L, L.SemSentoEndKekkaMessage);
        }
        W::state.set(c, w, (u8)result);
        break;
    }
    case 1:
        if (camera_loaded()) {
            sento_call(c, self, L, L.SES_PlayStart);
            sento_call(c, self, L, L.SEC_SetSentoEndCamera, (u32)END_CAMERA_WON, (u32)(u8)W::focus.get(c, w));
            W::state.set(c, w, 4);
        }
        break;
    case 2:
        if (camera_loaded()) {
            if (W::focus.get(c, w) == -1) W::focus.set(c, w, GlbBattleSlot.get(c, 1) == EMPTY ? 0 : 1);
            sento_call(c, self, L, L.SEC_SetSentoEndCamera, (u32)END_CAMERA_LOST, (u32)(u8)W::focus.get(c, w));
            sento_call(c, self, L, L.SES_SetModelStatusPosition, (u32)EMPTY);
            W::state.set(c, w, 4);
        }
        break;
    case 3:
        if (camera_loaded()) {
            sento_call(c, self, L, L.SEC_SetSentoEndCamera, (u32)END_CAMERA_THIRD, (u32)(u8)W::focus.get(c, w));
            W::state.set(c, w, 4);
        }
        break;
    case 4:
        if (play_state(c, L) == PLAY_STOP) finish(c, L, w, 5);
        break;
    default:
        break;
    }
}

SENTO_STAGE_REGISTER(presentation_tasks, "the opening, command-input, turn playback and battle-end presentation tasks", presentation_tasks_funcs);

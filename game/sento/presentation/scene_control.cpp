// The presentation scene control: the presentation manager starts the scene
// task, asks it to play one prepared action, polls it, stops it and ends
// it. It talks to the task only through the task's work (SesSceneWork) and
// the statics below; the task reads them when it next runs.
#include "game/main/core/sys_task.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr u32 SCENE_PRIORITY = 0, BATTLE_CAMERA = 3;
constexpr u32 SOUND_REQS = 10, SOUND_REQ_SIZE = 8;
constexpr u32 PLAY_ENTRY = 33, PLAY_SLOT = 36;  // SesAnimRgst entry k goes to slot entry 33 + k, slot 36 + k
constexpr u16 NO_FILE = 0xFFFF;
// The step kinds that open an action with a charge attack (42, 76) or a
// special technique (94), and the technique whose parameter is the default.
constexpr u16 CHARGE_STEP = 42, CHARGE_STEP_B = 76, SPECIAL_TECH_STEP = 94, DEFAULT_TECH = 66, TECH_ROW0 = 40;

u32 scene_work(EeCtx* c, const SentoLayout& L) {
    return SYS_TaskRec::work.get(c, ld<u32>(c, L.at(c, L.SesSceneTaskRec)));
}
// Hands the registered animations to the playback slots 36..72: each entry
// overwrites its slot entry (0xFFFF marks the slot empty); a file's
// animation is read from its block, and the lock and the keep count the
// load took are released (the block stays cached under its key). With
// `consume` the registration is emptied as it is handed over.
void hand_animations(EeCtx* c, u32 self, const SentoLayout& L, bool consume) {
    u32 rgst = L.at(c, L.SesAnimRgst), slots = L.at(c, L.SesAnimSlotTbl);
    for (u32 k = 0; k < SesAnimEntry::RGST; k++) {
        u32 from = rgst + SesAnimEntry::SIZE * k, to = slots + SesAnimEntry::SIZE * (PLAY_ENTRY + k);
        SesAnimEntry::unit.set(c, to, SesAnimEntry::unit.get(c, from));
        SesAnimEntry::file.set(c, to, SesAnimEntry::file.get(c, from));
        if (SesAnimEntry::file.get(c, to) == NO_FILE) continue;
        u32 data =
            call<u32>(c, self, addr_of::FIFO_GetAddress, sento_file_block(c, self, SesAnimEntry::file.get(c, to)));
        call(c, self, dll_main_calls.B3D_SetAnimation, data, PLAY_SLOT + k);
        call(c, self, dll_main_calls.FIFO_UnLockMemory, sento_file_block(c, self, SesAnimEntry::file.get(c, to)));
        call(c, self, addr_of::FIFO_OpenMemory, sento_file_block(c, self, SesAnimEntry::file.get(c, to)));
        if (consume) SesAnimEntry::file.set(c, from, NO_FILE);
    }
}
void request_play(EeCtx* c, const SentoLayout& L, u8 action) {
    u32 w = scene_work(c, L);
    SesSceneWork::request.set(c, w, 1);
    SesSceneWork::action.set(c, w, action);
    SesSceneWork::phase.set(c, w, 0);
    SesSceneWork::finished.set(c, w, 0);
}
void set_action_statics(EeCtx* c, const SentoLayout& L, u32 param) {
    st<u32>(c, L.at(c, L.SesActionParam), param);
    st<float>(c, L.at(c, L.SesActionValueA), 0.0f);
    st<float>(c, L.at(c, L.SesActionValueB), 0.0f);
    for (u32 u = 0; u < SENTO_UNITS; u++) st<u8>(c, L.at(c, L.SesActionUnitFlags) + u, 0);
}
}  // namespace

// () -> SWEF_BlurMake's answer (1): registers the scene task and resets
// the statics the scene shares with the playback engine.
void SES_MainTaskStart_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_MainTaskStart);
    st<u8>(c, L.at(c, L.SesSceneEnded), 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SES_SceneTask), SesSceneWork::SIZE, SCENE_PRIORITY);
    st<u32>(c, L.at(c, L.SesSceneTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    SesSceneWork::finished.set(c, w, 1);
    SesSceneWork::cursor.set(c, w, 0);
    st<u8>(c, w, 0);
    SesSceneWork::state.set(c, w, 0);
    SesSceneWork::request.set(c, w, 0);
    for (u32 i = 0; i < SOUND_REQS; i++) {
        u32 r = L.at(c, L.SesSoundReq) + SOUND_REQ_SIZE * i;
        st<u8>(c, r, 0);
        st<u16>(c, r + 2, 0);
        st<float>(c, r + 4, 0.0f);
    }
    for (u32 i = 0; i < SesAnimEntry::SLOTS; i++)
        SesAnimEntry::file.set(c, L.at(c, L.SesAnimSlotTbl) + SesAnimEntry::SIZE * i, NO_FILE);
    for (const Off* b : {&L.SesPlayByte0, &L.SesPlayByte1, &L.SesPlayByte2, &L.SesPlayByte3}) st<u8>(c, L.at(c, *b), 0);
    st<float>(c, L.at(c, L.SesFrameStep), 1.0f);
    for (u32 u = 0; u < SENTO_UNITS; u++) st<u32>(c, L.at(c, L.SesTurnRecoverHp) + 4 * u, 0);
    ret(c, call<s32>(c, self, addr_of::SWEF_BlurMake, BATTLE_CAMERA));
}

// () -> 0 idle or stopped, 1 start requested, 2 playing, 3 the action's
// last step has ended.
void SES_TaskStatGet_body(EeCtx* c, const SentoLayout& L) {
    u32 w = scene_work(c, L);
    u8 request = SesSceneWork::request.get(c, w);
    if (request == 0 || request == 1) return ret(c, request);
    ret(c, SesSceneWork::finished.get(c, w) == 1 ? 3 : 2);
}

// Removes the blur and asks the scene task to tear down when it next runs.
void SES_MainTaskEnd_body(EeCtx* c, const SentoLayout& L) {
    u32 w = scene_work(c, L);
    call(c, L.at(c, L.SES_MainTaskEnd), addr_of::SWEF_BlurRemove);
    SesSceneWork::state.set(c, w, 3);
}

// () -> 1 once the scene task has torn itself down.
void SES_MainTaskEndCheck_body(EeCtx* c, const SentoLayout& L) {
    ret(c, ld<u8>(c, L.at(c, L.SesSceneEnded)) != 0 ? 1 : 0);
}

// Plays action 0 of the scene data (the opening, command, swap and winning
// scenes); the registration is kept.
void SES_PlayStart_body(EeCtx* c, const SentoLayout& L) {
    request_play(c, L, 0);
    hand_animations(c, L.at(c, L.SES_PlayStart), L, false);
}

// (n): plays action n of the turn; the registration is consumed, and an
// action opening with a charge attack or a special technique gets its
// parameter.
void SES_PlayStartBattle_body(EeCtx* c, const SentoLayout& L) {
    u8 n = arg<u8>(c, 0);
    request_play(c, L, n);
    hand_animations(c, L.at(c, L.SES_PlayStartBattle), L, true);
    u16 first = ld<u16>(c, L.at(c, L.SesActionStepStart) + 2u * n);
    u32 step = SesStepRec::at(L.at(c, L.SesStepTbl), first);
    u16 kind = SesStepRec::kind.get(c, step), id = SesStepRec::id.get(c, step);
    if (kind == CHARGE_STEP || kind == CHARGE_STEP_B) {
        set_action_statics(c, L, ld<u32>(c, L.at(c, L.SesActionParamTbl) + 4u * id));
    } else if (kind == SPECIAL_TECH_STEP) {
        u32 from = id == DEFAULT_TECH ? L.at(c, L.SesActionParamDefault)
                                      : L.at(c, L.SesActionParamRows) + 8u * ((u32)id - TECH_ROW0);
        set_action_statics(c, L, ld<u32>(c, from));
    }
}

void SES_PlayStop_body(EeCtx* c, const SentoLayout& L) { SesSceneWork::request.set(c, scene_work(c, L), 0); }

// () -> the action status (SesSceneWork +10).
void SES_ActionStatGet_body(EeCtx* c, const SentoLayout& L) {
    ret(c, SesSceneWork::status.get(c, scene_work(c, L)));
}

SENTO_STAGE_REGISTER(scene_control, "the presentation scene control", scene_control_funcs);

// The event scene task: once per frame it waits for the scene's music
// stream, runs the pause menu, and plays the scene's frame through its
// per-frame walkers; at the scene's length it tears the scene down, waits
// for its effects and sounds to end, removes its lights, gives the field
// map back and deletes itself.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"

#include <algorithm>

namespace {
using P = EvtScenePlayer;
using W = EvtSceneWork;

constexpr s32 SCENE_CAMERA = 3;
constexpr u8 EFFECT_END_REQUEST = 254, EFFECT_FINISHED = 255;
constexpr s32 SOUND_STOPPED = 0, SOUND_ENDED = 4;
// The screen effects the teardown stops one by one after stopping every
// running one.
constexpr s32 FIRST_HELD_EFFECT = 31, LAST_HELD_EFFECT = 49;

// The per-frame walkers in the order they play a frame.
void frame_step(EeCtx* c, const EventLayout& L, u32 self, u32 entry, u32 work) {
    call(c, self, L.at(c, L.EvtScene_StreamCmd), entry, work);
    call(c, self, L.at(c, L.EvtScene_SeCmd), entry, work);
    call(c, self, L.at(c, L.EvtScene_MsgCmd), entry, work);
    GuestFrame fade(c, 16);  // the fade a screen effect of this frame starts, -1 none
    st<u32>(c, fade.addr(0), 0xFFFFFFFFu);
    call(c, self, L.at(c, L.EvtScene_ScreenEffectCmd), entry, work, fade.addr(0));
    call(c, self, L.at(c, L.EvtScene_SetBgColor), ld<u32>(c, fade.addr(0)));
    call(c, self, L.at(c, L.EvtScene_LightSwitchCmd), entry, work);
    call(c, self, L.at(c, L.EvtScene_LightColorKeyCmd), entry, work);
    call(c, self, L.at(c, L.EvtScene_FovKeyCmd), entry, work);
    call(c, self, L.at(c, L.EvtScene_Animate), entry, work);
}

// The entries of an object list.
u32 list_entry(EeCtx* c, const EventLayout& L, const Off& list, s32 i) { return L.at(c, list) + 4 * (u32)i; }

// The two scene sound numbers: the preloaded stream first.
constexpr const Field<s32>* SOUNDS[] = {&P::preloadStream, &P::startedSound};

// The frame at the scene's length: everything the scene started is asked to
// stop.
void teardown(EeCtx* c, const EventLayout& L, u32 self, u32 player) {
    for (s32 i = 0; i < P::particleCount.get(c, player); i++) {
        u32 p = call<u32>(c, self, addr_of::B3D_GetParticle, ld<u32>(c, list_entry(c, L, L.EvtScene_ParticleList, i)));
        st<u16>(c, p + 10, 0);
    }
    for (auto [list, n] : {std::pair{&L.EvtScene_EffectList, (s32)P::effectCount.get(c, player)},
                           std::pair{&L.EvtScene_EffectList2, P::effect2Count.get(c, player)}})
        for (s32 i = 0; i < n; i++) {
            u32 w = call<u32>(c, self, L.at(c, L.get_work), ld<u32>(c, list_entry(c, L, *list, i)));
            st<u8>(c, w, EFFECT_END_REQUEST);
        }
    for (s32 i = 0; i < P::modelCount.get(c, player); i++) {
        u32 m = call<u32>(c, self, addr_of::B3D_GetModel, ld<u32>(c, list_entry(c, L, L.EvtScene_ModelList, i)));
        st<u16>(c, m + 14, (u16)(ld<u16>(c, m + 14) & 0xFFFD));
        st<u16>(c, m + 42, 0xFFFF);
        st<u16>(c, m + 40, 0xFFFF);
    }
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, SCENE_CAMERA);
    st<u16>(c, cam + 34, 0xFFFF);
    st<u16>(c, cam + 32, (u16)(ld<u16>(c, cam + 32) & 0xFFF7));
    call(c, self, L.at(c, L.CPT_StopEffectModelAnime), EVT_SCENE_CPT_ENTRY);
    call(c, self, L.at(c, L.EVMF_DelMsg), 1);
    call(c, self, L.at(c, L.screen_effect_stop), -1);
    for (s32 n = FIRST_HELD_EFFECT; n <= LAST_HELD_EFFECT; n++) call(c, self, L.at(c, L.screen_effect_stop), n);
    call(c, self, L.at(c, L.EvtScene_HidePauseShade));
    call(c, self, L.at(c, L.FMAP_TaskDispOff));
    for (const Field<s32>* s : SOUNDS) {
        s32 n = s->get(c, player);
        if (n >= 0) call(c, self, addr_of::SNDDRV_StopSound, (u32)(u16)n);
    }
}

// Every frame after the teardown: false while an effect or a sound of the
// scene still runs; then the scene's lights go, the field map takes over
// again and the task deletes itself.
void end_wait(EeCtx* c, const EventLayout& L, u32 self, u32 player, u32 entry) {
    for (auto [list, n] : {std::pair{&L.EvtScene_EffectList, (s32)P::effectCount.get(c, player)},
                           std::pair{&L.EvtScene_EffectList2, P::effect2Count.get(c, player)}})
        for (s32 i = 0; i < n; i++) {
            u32 at = list_entry(c, L, *list, i);
            s32 slot = (s32)ld<u32>(c, at);
            if (slot < 0) continue;
            if (ld<u8>(c, call<u32>(c, self, L.at(c, L.get_work), slot)) != EFFECT_FINISHED) return;
            call(c, self, L.at(c, L.effect_del), slot);
            st<u32>(c, at, 0xFFFFFFFFu);
        }
    for (const Field<s32>* s : SOUNDS) {
        s32 n = s->get(c, player);
        if (n < 0) continue;
        s32 stat = call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)n);
        if (stat != SOUND_STOPPED && stat != SOUND_ENDED) return;
        s->set(c, player, -1);
    }
    // The set-up made at most five lights.
    s32 lights = std::min<s32>(EvtSceneEntry::lights.get(c, entry), (s32)EVT_SCENE_LIGHTS);
    for (s32 i = 0; i < lights; i++) {
        s32 slot = P::lightSlot.get(c, player, (u32)i);
        if (slot < 0) continue;
        call(c, self, dll_main_calls.B3D_DelLight, slot);
        P::lightSlot.set(c, player, (u32)i, -1);
    }
    if (EvtSceneEntry::lightSwitches.get(c, entry) > 0)
        for (u32 i = 0; i < 2; i++) call(c, self, dll_main_calls.B3D_DelLight, P::pair.get(c, player, i));
    call(c, self, L.at(c, L.FMAP_CameraMode), 0);
    for (s32 s : {0, 1}) {  // the map's lights on again
        u32 l = call<u32>(c, self, dll_main_calls.B3D_GetLight, s);
        st<u16>(c, l + 10, (u16)(ld<u16>(c, l + 10) | 1));
    }
    call(c, self, L.at(c, L.FMAP_TaskSleepOff));
    call(c, self, addr_of::SYS_DelTask, P::task.get(c, player));
    P::task.set(c, player, 0);
    P::ended.set(c, player, 1);
    P::pause.set(c, player, P::PLAYING);
}

// (record): one frame of the scene. The work is the one of the scene task
// the player keeps.
void EvtScene_Task_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_Task);
    u32 player = L.at(c, L.EvtScene_Player);
    u32 work = ld<u32>(c, P::task.get(c, player) + 4);
    u32 entry = P::entry.get(c, player);
    s8 state = W::stream.get(c, work);
    s32 stream = P::preloadStream.get(c, player);
    if (state == W::PRELOAD) {
        if (call<s32>(c, self, L.at(c, L.EvtScene_PreloadStream), (u32)(u16)stream) != 0)
            W::stream.set(c, work, W::READY_WAIT);
        return;
    }
    if (state == W::READY_WAIT && stream >= 0) {
        if (call<s32>(c, self, dll_main_calls.SNDDRV_IsReadyPlayStart, (u32)(u16)stream) != 0)
            W::stream.set(c, work, W::PLAYING);
        return;
    }
    call(c, self, L.at(c, L.EvtScene_PauseCtrl), entry, work);
    if (W::stream.get(c, work) == W::SKIPPED) {
        if (call<s32>(c, self, L.at(c, L.EvtScene_StreamCmdFinish), entry, work) != 0)
            W::stream.set(c, work, W::SKIP_DONE);
        return;
    }
    if (P::pause.get(c, player) == P::PAUSED) return;
    s32 frame = W::frame.get(c, work), length = EvtSceneEntry::length.get(c, entry);
    if (frame == 0) {  // the scene camera starts rendering
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, SCENE_CAMERA);
        st<u16>(c, cam + 32, (u16)(ld<u16>(c, cam + 32) | 1));
        call(c, self, L.at(c, L.FMAP_TaskDispOn));
    }
    if (frame < length) {
        frame_step(c, L, self, entry, work);
    } else if (frame == length) {
        teardown(c, L, self, player);
        W::ended.set(c, work, 1);
    } else {
        if (W::ended.get(c, work) != 0) end_wait(c, L, self, player, entry);
        return;
    }
    if (frame < 0xFFFF) W::frame.set(c, work, (u16)(frame + 1));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_task_funcs[] = {
    {&L.EvtScene_Task, SIZE_UNKNOWN, layout_entry<L, EvtScene_Task_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_task, "the event scene task", evt_scene_task_funcs);

// The event scene's pause menu: START freezes a playing scene under a dark
// shade with a three-line menu, CIRCLE resumes it, TRIANGLE skips to its
// end, leaving sounds and background as the rest of the scene would have
// and moving the frame counter to the scene's length so that the scene
// task tears the scene down in its next frame.
#include <bit>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"

namespace {

using W = EvtSceneWork;
using P = EvtScenePlayer;

constexpr u16 PAD_START = 0x0800, PAD_CIRCLE = 0x0020, PAD_TRIANGLE = 0x0010;
constexpr s32 MENU_MARGIN = 30;  // frames at either end of a scene without the menu
constexpr s32 SHADE_PRIM = 1726, TEXT_CAMERA = 23;
constexpr u32 SCREEN_EFFECTS = 19;  // effects 0..18 pause with the scene
constexpr s32 PLAYING_STAT = 2;
constexpr u32 PART_FLAGS = 10;
constexpr u16 PART_RUN = 0x0010;
constexpr u8 EFFECT_RUNNING = 1, EFFECT_PAUSED = 2;

// Pauses (1) or resumes (0) the map's two streams where they play, then the
// scene's own sounds; on a skip the started sound stays silent.
void scene_streams(EeCtx* c, u32 self, u32 player, s32 pause, bool silence_started) {
    for (u32 i = 0; i < 2; i++) {
        s32 n = GlbMapSound.get(c, i);
        if (n >= 0 && call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)n) == PLAYING_STAT)
            call(c, self, dll_main_calls.SNDDRVN_StreamPause, n, pause);
    }
    for (const Field<s32>* f : {&P::preloadStream, &P::startedSound}) {
        s32 n = f->get(c, player);
        if (n < 0) continue;
        call(c, self, dll_main_calls.SNDDRVN_StreamPause, n, pause);
        if (silence_started && f == &P::startedSound) call(c, self, dll_main_calls.SNDDRV_SetVolume, n, 0);
    }
}

// The particle systems' run bit: cleared to freeze them, set to run them.
void particles(EeCtx* c, const EventLayout& L, u32 self, u32 player, bool run) {
    s32 n = P::particleCount.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 h = (s32)ld<u32>(c, L.at(c, L.EvtScene_ParticleList) + 4 * (u32)i);
        u32 p = call<u32>(c, self, addr_of::B3D_GetParticle, h);
        u16 f = ld<u16>(c, p + PART_FLAGS);
        st<u16>(c, p + PART_FLAGS, run ? (u16)(f | PART_RUN) : (u16)(f & ~PART_RUN));
    }
}

// The first effect group's state and the running screen effects 0..18.
void effects(EeCtx* c, const EventLayout& L, u32 self, u32 player, u8 state, s32 pause) {
    s32 n = P::effectCount.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 slot = (s32)ld<u32>(c, L.at(c, L.EvtScene_EffectList) + 4 * (u32)i);
        st<u8>(c, call<u32>(c, self, L.at(c, L.get_work), slot), state);
    }
    for (u32 e = 0; e < SCREEN_EFFECTS; e++)
        if (call<s32>(c, self, L.at(c, L.SeffRows::query), e) != 0) call(c, self, L.at(c, L.SeffRows::pause), e, pause);
}

// The menu: its title in font 0, its two choices in font 1, on the 2-D
// layer of camera slot 23.
void print_menu(EeCtx* c, const EventLayout& L, u32 self) {
    call(c, self, addr_of::FSF_SetDispArea, 212, 200, 198, 44, 0);
    call(c, self, addr_of::FSF_SetFont, 0);
    call(c, self, addr_of::FSF_FlagOn, 0x400);
    call(c, self, addr_of::FSF_SetPriority, 254);
    s32 old = call<s32>(c, self, addr_of::FSF_ChangeCamera, TEXT_CAMERA);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.EvtScene_PauseText1));
    call(c, self, addr_of::FSF_ChangeCamera, old);
    call(c, self, addr_of::FSF_SetFont, 1);
    call(c, self, addr_of::FSF_SetDispArea, 184, 240, 198, 44, 0);
    call(c, self, addr_of::FSF_FlagOn, 0x400);
    call(c, self, addr_of::FSF_SetPriority, 254);
    old = call<s32>(c, self, addr_of::FSF_ChangeCamera, TEXT_CAMERA);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.EvtScene_PauseText2));
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.EvtScene_PauseText3));
    call(c, self, addr_of::FSF_ChangeCamera, old);
}

// (entry, work): the menu, open from frame 30 to 30 frames before the end.
void EvtScene_PauseCtrl_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_PauseCtrl), entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    s32 frame = W::frame.get(c, work), length = EvtSceneEntry::length.get(c, entry);
    if (frame < MENU_MARGIN || frame > length - MENU_MARGIN || W::ended.get(c, work) != 0) return;
    u16 pad = ld<u16>(c, L.at(c, L.EvtScene_PadWord));
    s32 state = P::pause.get(c, player);
    if (state == P::PLAYING) {
        if (!(pad & PAD_START)) return;
        scene_streams(c, self, player, 1, false);
        particles(c, L, self, player, false);
        effects(c, L, self, player, EFFECT_PAUSED, 1);
        call(c, self, L.at(c, L.CPT_PauseOnEffectModelAnime));
        P::pause.set(c, player, P::PAUSED);
        call(c, self, L.at(c, L.EvtScene_ShowPauseShade));
        return;
    }
    if (state != P::PAUSED) return;
    if (pad & PAD_TRIANGLE) {
        scene_streams(c, self, player, 0, true);
        call(c, self, L.at(c, L.EvtScene_SkipBgColor), entry, work);
        s32 done = call<s32>(c, self, L.at(c, L.EvtScene_StreamCmdFinish), entry, work);
        W::stream.set(c, work, done ? W::SKIP_DONE : W::SKIPPED);
        particles(c, L, self, player, false);
        call(c, self, L.at(c, L.CPT_PauseOffEffectModelAnime));
        call(c, self, L.at(c, L.EvtScene_SeCmdFinish), entry, work);
        W::frame.set(c, work, (u16)length);
        P::pause.set(c, player, P::SKIPPED);
        print_menu(c, L, self);
    } else if (pad & PAD_CIRCLE) {
        scene_streams(c, self, player, 0, false);
        particles(c, L, self, player, true);
        effects(c, L, self, player, EFFECT_RUNNING, 0);
        call(c, self, L.at(c, L.CPT_PauseOffEffectModelAnime));
        call(c, self, L.at(c, L.EvtScene_HidePauseShade));
        P::pause.set(c, player, P::PLAYING);
    } else {
        print_menu(c, L, self);
    }
}

// The dark full-screen quad over the frozen scene, drawn on the 2-D layer
// of camera slot 23.
void EvtScene_ShowPauseShade_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_ShowPauseShade);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, SHADE_PRIM);
    if (p == 0) sys_error2(c, self, L.at(c, L.EvtScene_NoPrimMsg));
    st<u16>(c, p + 8, 0x0F81);
    st<u8>(c, p + 12, (u8)TEXT_CAMERA);
    st<u8>(c, p + 13, 1);
    st<u8>(c, p + 14, 240);
    st<u8>(c, p + 15, 3);
    for (u32 k = 24; k < 27; k++) st<u8>(c, p + k, 0);
    st<u8>(c, p + 27, 220);
    st<u16>(c, p + 40, 0xFFFF);
    st<u16>(c, p + 42, 0);
    st<u16>(c, p + 44, 0);
    st<u16>(c, p + 46, 512);
    st<u16>(c, p + 48, 448);
    st<u16>(c, p + 50, 0);
    st<u16>(c, p + 52, 0);
    st<u32>(c, p + 56, std::bit_cast<u32>(1.0f));
    for (u32 k = 60; k < 72; k += 4) st<u32>(c, p + k, 0);
    st<u32>(c, p + 72, ld<u32>(c, L.at(c, L.EvtScene_ShadeValue)));
    call(c, self, addr_of::B3D_Link2DDrawPrim, SHADE_PRIM);
}

// Takes the shade away unless the scene plays unpaused.
void EvtScene_HidePauseShade_body(EeCtx* c, const EventLayout& L) {
    if (P::pause.get(c, L.at(c, L.EvtScene_Player)) != P::PLAYING)
        call(c, L.at(c, L.EvtScene_HidePauseShade), addr_of::B3D_UnLink2DDrawPrim, SHADE_PRIM);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_pause_funcs[] = {
    {&L.EvtScene_PauseCtrl, SIZE_UNKNOWN, layout_entry<L, EvtScene_PauseCtrl_body>},
    {&L.EvtScene_ShowPauseShade, SIZE_UNKNOWN, layout_entry<L, EvtScene_ShowPauseShade_body>},
    {&L.EvtScene_HidePauseShade, SIZE_UNKNOWN, layout_entry<L, EvtScene_HidePauseShade_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_pause, "the event scene's pause menu", evt_scene_pause_funcs);

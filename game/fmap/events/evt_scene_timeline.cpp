// The event scene's on/off timelines: event messages, screen effects (the
// sorted cue list) and the light override, walked once a frame. The
// screen-effect walker reports the fades it starts so that the scene
// camera's background colour follows them; the same background rule runs
// once at set-up and once more on a skip.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"

namespace {

using W = EvtSceneWork;
using P = EvtScenePlayer;
using Cue = EvtSceneCue;

constexpr s32 SCENE_CAMERA = 3;
constexpr u32 CAM_BG = 76;  // red, green, blue; +79 alpha stays
constexpr u32 LIGHT_FLAGS = 10;
constexpr u16 LIGHT_ON = 1, LIGHT_ALL = 7;
// Fades whose start sets the background: effects 11..19 during play and
// on a skip, 0..4 at set-up.
constexpr s32 FADE_FIRST = 11, FADE_LAST = 19, INIT_LAST = 4;

u32 cue(EeCtx* c, const EventLayout& L, u32 i) { return L.at(c, L.EvtScene_CueList) + Cue::SIZE * i; }

// (entry, work): opens at most one message a frame and closes those whose
// close frame this is.
void EvtScene_MsgCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_MsgCmd), entry = arg(c, 0), work = arg(c, 1);
    bool opened = false;
    while (W::msgIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::msgs)) {
        u32 r = W::msg.get(c, work);
        s32 frame = W::frame.get(c, work);
        if (EvtSceneMsg::open.get(c, r) == frame && !opened) {
            call(c, self, L.at(c, L.EVMF_SetCharMsg), -1, (s32)EvtSceneMsg::msg.get(c, r), 0, 0);
            opened = true;
            continue;
        }
        if (EvtSceneMsg::close.get(c, r) != frame) return;
        call(c, self, L.at(c, L.EVMF_DelMsg), (s32)EvtSceneMsg::closeArg.get(c, r));
        W::msg.set(c, work, r + EvtSceneMsg::SIZE);
        W::msgIdx.set(c, work, (s8)(W::msgIdx.get(c, work) + 1));
    }
}

// (entry, work, out): the cues of this frame; the number of a background
// fade started now goes to *out (the last one of the frame counts).
void EvtScene_ScreenEffectCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_ScreenEffectCmd), work = arg(c, 1), out = arg(c, 2);
    u32 player = L.at(c, L.EvtScene_Player);
    while (W::cueIdx.get(c, work) < P::cueCount.get(c, player)) {
        u32 k = cue(c, L, (u32)W::cueIdx.get(c, work));
        if (Cue::frame.get(c, k) != (s32)W::frame.get(c, work)) return;
        s32 code = Cue::code.get(c, k);
        if (code >= 100) {
            call(c, self, L.at(c, L.screen_effect_stop), code - Cue::STOP);
        } else {
            s32 e = code - Cue::START;
            call(c, self, L.at(c, L.screen_effect_start), e);
            if (e >= FADE_FIRST && e <= FADE_LAST) st<u32>(c, out, (u32)e);
        }
        W::cueIdx.set(c, work, (s8)(W::cueIdx.get(c, work) + 1));
    }
}

// What the background labels do to the scene camera at cam.
enum BgAction { BG_BLACK, BG_WHITE, BG_RED, BG_KEEP };
void bg_action(EeCtx* c, u32 cam, BgAction a) {
    if (a == BG_BLACK || a == BG_WHITE)
        for (u32 i = 0; i < 3; i++) st<u8>(c, cam + CAM_BG + i, a == BG_WHITE ? 255 : 0);
    else if (a == BG_RED)
        st<u8>(c, cam + CAM_BG, 255);
}

// (mode): the background colour of the scene camera by the label of the
// mode's word; negative modes and modes past the table change nothing.
void EvtScene_SetBgColor_body(EeCtx* c, const EventLayout& L) {
    s32 m = arg<s32>(c, 0);
    if (m < 0) return;
    u32 cam = call<u32>(c, L.at(c, L.EvtScene_SetBgColor), addr_of::B3D_GetCamera, SCENE_CAMERA);
    if (m >= 16) return;
    u32 to = jump_word(c, L.at(c, L.EvtScene_BgColorTbl), (u32)m);
    if (to == L.label(c, L.EvtScene_SetBgColor_44)) return bg_action(c, cam, BG_BLACK);
    if (to == L.label(c, L.EvtScene_SetBgColor_54)) return bg_action(c, cam, BG_WHITE);
    if (to == L.label(c, L.EvtScene_SetBgColor_68)) return bg_action(c, cam, BG_RED);
    if (to == L.label(c, L.EvtScene_SetBgColor_70)) return;
    return jump(c, to);  // the camera stays in v0 for the code jumped to
}

// A background label, entered by the jump of the mode table with the scene
// camera still in v0 from its look-up.
template <BgAction A>
void EvtScene_SetBgColor_label(EeCtx* c, const EventLayout&) {
    bg_action(c, result<u32>(c), A);
}

void set_bg(EeCtx* c, const EventLayout& L, u32 self, s32 mode) {
    call(c, self, L.at(c, L.EvtScene_SetBgColor), mode);
}

// (entry): at set-up, the first start of effects 0..4 in cue order gives
// the starting background; without one the camera keeps its colour.
void EvtScene_InitBgColor_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_InitBgColor);
    u32 count = P::cueCount.get(c, L.at(c, L.EvtScene_Player));
    for (u32 i = 0; i < count; i++) {
        s32 code = Cue::code.get(c, cue(c, L, i));
        if (code >= Cue::START && code <= Cue::START + INIT_LAST) return set_bg(c, L, self, code - Cue::START);
    }
}

// (entry, work), on a skip: every remaining start of a background fade, in
// order, without starting or stopping an effect.
void EvtScene_SkipBgColor_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_SkipBgColor), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    while (W::cueIdx.get(c, work) < P::cueCount.get(c, player)) {
        s32 code = Cue::code.get(c, cue(c, L, (u32)W::cueIdx.get(c, work)));
        if (code >= Cue::START + FADE_FIRST && code <= Cue::START + FADE_LAST) set_bg(c, L, self, code - Cue::START);
        W::cueIdx.set(c, work, (s8)(W::cueIdx.get(c, work) + 1));
    }
}

// The flags of the 3-D layer's light in `slot` (ignored below 0): cleared
// by `clear`, then `set` added.
void light_flags(EeCtx* c, u32 self, s32 slot, u16 clear, u16 set) {
    if (slot < 0) return;
    u32 l = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
    st<u16>(c, l + LIGHT_FLAGS, (u16)((ld<u16>(c, l + LIGHT_FLAGS) & ~clear) | set));
}
void scene_lights(EeCtx* c, u32 self, u32 player, u16 clear, u16 set) {
    for (u32 i = 0; i < EVT_SCENE_LIGHTS; i++) light_flags(c, self, P::lightSlot.get(c, player, i), clear, set);
}
void override_pair(EeCtx* c, u32 self, u32 player, u16 clear, u16 set) {
    for (u32 i = 0; i < 2; i++) light_flags(c, self, P::pair.get(c, player, i), clear, set);
}

// (entry, work): the override pair replaces the scene's lights from a
// record's start frame to its end frame; at most one start a frame, and
// none in the frame a record ended.
void EvtScene_LightSwitchCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_LightSwitchCmd), entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    int state = 0;
    while (W::lightSwitchIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::lightSwitches)) {
        u32 r = W::lightSwitch.get(c, work);
        s32 frame = W::frame.get(c, work);
        if (EvtSceneLightSwitch::on.get(c, r) == frame && state == 0) {
            scene_lights(c, self, player, LIGHT_ON, 0);
            override_pair(c, self, player, 0, LIGHT_ALL);
            state = 1;
            continue;
        }
        if (EvtSceneLightSwitch::off.get(c, r) != frame) return;
        override_pair(c, self, player, LIGHT_ON, 0);
        scene_lights(c, self, player, 0, LIGHT_ALL);
        state = 2;
        W::lightSwitch.set(c, work, r + EvtSceneLightSwitch::SIZE);
        W::lightSwitchIdx.set(c, work, (s8)(W::lightSwitchIdx.get(c, work) + 1));
    }
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_timeline_funcs[] = {
    {&L.EvtScene_MsgCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_MsgCmd_body>},
    {&L.EvtScene_ScreenEffectCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_ScreenEffectCmd_body>},
    {&L.EvtScene_SetBgColor, SIZE_UNKNOWN, layout_entry<L, EvtScene_SetBgColor_body>},
    {&L.EvtScene_SetBgColor_44, 0, layout_entry<L, EvtScene_SetBgColor_label<BG_BLACK>>},
    {&L.EvtScene_SetBgColor_54, 0, layout_entry<L, EvtScene_SetBgColor_label<BG_WHITE>>},
    {&L.EvtScene_SetBgColor_68, 0, layout_entry<L, EvtScene_SetBgColor_label<BG_RED>>},
    {&L.EvtScene_SetBgColor_70, 0, layout_entry<L, EvtScene_SetBgColor_label<BG_KEEP>>},
    {&L.EvtScene_InitBgColor, SIZE_UNKNOWN, layout_entry<L, EvtScene_InitBgColor_body>},
    {&L.EvtScene_SkipBgColor, SIZE_UNKNOWN, layout_entry<L, EvtScene_SkipBgColor_body>},
    {&L.EvtScene_LightSwitchCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_LightSwitchCmd_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_timeline, "the event scene's timelines", evt_scene_timeline_funcs);

// Steps several map states share: the screen fades, putting the walking
// screen away behind a full-screen state, handing the player back to the
// walk state, and the map menu's parameter.
#pragma once
#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"

namespace map_state_steps {

// The fade lengths of the full-screen states: a quick cut to black and the
// slower fade back to the map.
constexpr u32 FADE_CUT = 255, FADE_BACK = 48;
constexpr u32 STATE_WALK = 2;
// Sound 306: a menu or a full-screen map opens.
constexpr u32 SE_OPEN = 306;

inline bool fading(EeCtx* c, u32 self) { return call<s32>(c, self, addr_of::SWEF_FadeSync) != 0; }
inline void fade_out(EeCtx* c, u32 self, u32 len) { call(c, self, addr_of::SWEF_FadeOut, len, 1u, 0u); }
inline void fade_in(EeCtx* c, u32 self, u32 len) { call(c, self, addr_of::SWEF_FadeIn, len, 1u, 0u); }

inline void flags_or(EeCtx* c, u32 w, u32 bits) { CMMF_MainWork::flags.set(c, w, CMMF_MainWork::flags.get(c, w) | bits); }
inline void flags_clear(EeCtx* c, u32 w, u32 bits) {
    CMMF_MainWork::flags.set(c, w, CMMF_MainWork::flags.get(c, w) & ~bits);
}
inline void go_state(EeCtx* c, u32 w, s16 state) {
    CMMF_MainWork::step.set(c, w, 0);
    CMMF_MainWork::state.set(c, w, state);
}

inline u32 map_kind(EeCtx* c, const MapStateLayout& L) { return ld<u32>(c, L.at(c, L.CMMF_MapKind)); }

// Takes the walking screen away: the blur, the small map and the radar, the
// light filters and the field display; the walk state puts them back.
inline void hide_walk_screen(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    call(c, self, addr_of::SWEF_BlurStop, 1u);
    call(c, self, L.at(c, L.CMMF_SmallMapClose), w);
    flags_or(c, w, CMMF_Flag::SMALL_MAP_REOPEN);
    call(c, self, L.at(c, L.lf_set_disp_chunk), 0u);
    call(c, self, L.at(c, L.FMAP_TaskDispOff));
    flags_or(c, w, CMMF_Flag::DISP_HIDDEN);
}

// Hands the player back to the walk state, which need not look the NPC
// message file up again; from a full-screen state, behind the fade back.
inline void walk_again(EeCtx* c, u32 w) {
    go_state(c, w, STATE_WALK);
    flags_or(c, w, CMMF_Flag::NO_NPC_MSG_CHECK);
}
inline void back_to_walk(EeCtx* c, u32 self, u32 w) {
    fade_in(c, self, FADE_BACK);
    walk_again(c, w);
}

// The map menu's parameter: element 0 of array variable 92, else the map's
// kept sound word, else the image's default; stored in CMMF_MenuParam.
inline s32 take_menu_param(EeCtx* c, const MapStateLayout& L, u32 self) {
    s32 p = call<s32>(c, self, dll_main_calls.EvtGetHairetsu, 92u, 0u);
    if (p < 0) p = GlbMapSound.get(c, 0);
    if (p < 0) p = (s32)ld<u32>(c, L.at(c, L.CMMF_MenuParamDefault));
    st<u32>(c, L.at(c, L.CMMF_MenuParam), (u32)p);
    return p;
}
}  // namespace map_state_steps

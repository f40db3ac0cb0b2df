// The big map state: the full-screen world map of a field map or the floor
// map of a dungeon, opened behind a fade, given the pad once the fade-in has
// ended, and closed behind the fade-out once the player put it away.
#include "game/fmap/map_states/map_state_steps.h"

namespace {
using W = CMMF_MainWork;
using namespace map_state_steps;

constexpr u32 KIND_FIELD = 0, KIND_DUNGEON = 2;
constexpr s32 BIG_MAP_OPEN = 1, BIG_MAP_CLOSED = 4;

// The map's state as its big map reports it; any other kind has none and
// goes straight on.
bool big_map_in(EeCtx* c, const MapStateLayout& L, u32 self, u32 kind, s32 want) {
    if (kind == KIND_FIELD) return call<s32>(c, self, L.at(c, L.GM_GetJotaiBigFGMap)) == want;
    if (kind == KIND_DUNGEON) return call<s32>(c, self, L.at(c, L.GM_GetJotaiBigDGMap)) == want;
    return true;
}

void CMMF_StateBigMap_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateBigMap);
    u32 w = arg(c, 0);
    u32 kind = map_kind(c, L);
    u16 step = W::step.get(c, w);
    switch (step) {
    case 0:
        hide_walk_screen(c, L, self, w);
        fade_out(c, self, FADE_CUT);
        W::step.set(c, w, 1);
        return ret(c, 1);
    case 1:
        // The map opens while the fade-out may still run.
        if (kind == KIND_FIELD) call(c, self, L.at(c, L.GM_OpenBigFGMap));
        if (kind == KIND_DUNGEON) call(c, self, L.at(c, L.GM_OpenBigDGMap), (u32)GlbMapNo.get(c));
        W::step.set(c, w, 2);
        return ret(c, 1);
    case 2:
    case 3:
    case 4:
        if (step == 2) {
            if (!big_map_in(c, L, self, kind, BIG_MAP_OPEN)) return ret(c, 1);
            fade_in(c, self, FADE_BACK);
            W::step.set(c, w, 3);
            step = 3;
        }
        if (step == 3) {
            if (fading(c, self)) return ret(c, 1);
            if (kind == KIND_FIELD) call(c, self, L.at(c, L.GM_SetPadBigFGMap));
            if (kind == KIND_DUNGEON) call(c, self, L.at(c, L.GM_SetPadBigDGMap));
            W::step.set(c, w, 4);
        }
        if (!big_map_in(c, L, self, kind, BIG_MAP_CLOSED)) return ret(c, 1);
        fade_out(c, self, FADE_CUT);
        W::step.set(c, w, 5);
        return ret(c, 1);
    case 5:
        if (fading(c, self)) return ret(c, 1);
        if (kind == KIND_FIELD) call(c, self, L.at(c, L.GM_CloseBigFGMap));
        if (kind == KIND_DUNGEON) call(c, self, L.at(c, L.GM_CloseBigDGMap));
        back_to_walk(c, self, w);
        return ret(c, 1);
    default:
        return ret(c, 1);
    }
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_big_map_funcs[] = {
    {&L.CMMF_StateBigMap, SIZE_UNKNOWN, layout_entry<L, CMMF_StateBigMap_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_big_map, "the big map state", map_big_map_funcs);

// The map main task: the three map images' Boot and Query entries, the
// task's registration and its state dispatch, the map's random numbers and
// the visit flags a map sets in the global game data.
#include <string>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"

namespace {

constexpr u32 MAIN_PRIORITY = 100;
constexpr s32 STATES = 14;
// More state routines in one frame than this that all hand over is a loop
// no map makes: the game stops instead of hanging.
constexpr int MAX_DISPATCHES = 64;
constexpr u32 TOWNS = 14, DUNGEONS = 27;

u32 task_cell(EeCtx* c, const MapStateLayout& L) { return L.at(c, L.CMMF_MainTaskRec); }

// The Boot entry of a map image: a map main task of its kind, unless one runs.
template <u32 Kind, Off MapMainTaskRows::* Self>
void map_boot_body(EeCtx* c, const MapStateLayout& L) {
    if (ld<u32>(c, task_cell(c, L)) != 0) return;
    call(c, L.at(c, L.*Self), L.at(c, L.CMMF_CMapMainBoot), Kind);
}
void map_query_body(EeCtx* c, const MapStateLayout& L) { ret(c, ld<u32>(c, task_cell(c, L)) != 0 ? 1u : 0u); }

// The town image reaches the task cell through its entries' own pairs.
void TMMF_TMapMainBoot_body(EeCtx* c, const MapStateLayout& L) {
    if (ld<u32>(c, L.pair(c, L.CMMF_MainTaskRec_boot_hi, L.CMMF_MainTaskRec_boot_lo)) != 0) return;
    call(c, L.at(c, L.TMMF_TMapMainBoot), L.at(c, L.CMMF_CMapMainBoot), 1u);
}
void TMMF_TMapMainQuery_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, ld<u32>(c, L.pair(c, L.CMMF_MainTaskRec_query_hi, L.CMMF_MainTaskRec_query_lo)) != 0 ? 1u : 0u);
}

void CMMF_CMapMainBoot_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_CMapMainBoot);
    u32 kind = arg(c, 0);
    u32 rec =
        call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.CMMF_MapMainTask), CMMF_MainWork::SIZE, MAIN_PRIORITY);
    call(c, self, addr_of::memset, ld<u32>(c, rec + 4), 0u, CMMF_MainWork::SIZE);
    st<u32>(c, task_cell(c, L), rec);
    st<u32>(c, L.at(c, L.CMMF_MapKind), kind);
}

// Runs the routine of the current state until one says the frame's work is
// done (1); one that answers 0 has switched state, and the new state's
// routine runs at once.
void CMMF_MapMainTask_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_MapMainTask);
    u32 rec = arg(c, 0);
    for (int n = 0;; n++) {
        u32 work = ld<u32>(c, rec + 4);
        s32 state = CMMF_MainWork::state.get(c, work);
        if (state < 0 || state >= STATES)
            sys_host_stop(c, "the map main task's state " + std::to_string(state) + " is none of its fourteen states");
        if (n == MAX_DISPATCHES)
            sys_host_stop(c, "the map main task's state routines handed over " + std::to_string(MAX_DISPATCHES) +
                                 " times in one frame");
        u32 routine = ld<u32>(c, L.at(c, L.CMMF_StateTable) + 4 * (u32)state);
        if (call<s32>(c, self, routine, work) == 1) return;
    }
}

// A random integer in [lo, hi] (hi >= lo, unchecked). The whole 32-bit
// range wraps its size to 0, which the console's unsigned division answers
// with the dividend itself: any value, as the range asks.
void CMMF_Rand_body(EeCtx* c, const MapStateLayout& L) {
    u32 lo = arg(c, 0), hi = arg(c, 1);
    u32 r = call<u32>(c, L.at(c, L.CMMF_Rand), addr_of::RND_Godo0);
    ret(c, lo + divu_r(c, r >> 1, hi - lo + 1));
}

// Marks the current town, or the current dungeon area and its map, visited.
void CMMF_CMapMainSetVisitFlag_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_CMapMainSetVisitFlag);
    u32 area, map, kind;
    {
        GuestFrame f(c, 8);
        u32 at = f.addr(0);
        call(c, self, L.at(c, L.FMAP_getMapAreaNo), (u32)GlbMapNo.get(c), at, at + 2, at + 4);
        area = ld<u16>(c, at), map = ld<u16>(c, at + 2), kind = ld<u16>(c, at + 4);
    }
    u32 a = area - 1;
    if (kind == 1 && a < TOWNS) {
        GlbTownSelectBits.set(c, GlbTownSelectBits.get(c) | 1u << a);
        GlbFGMapMarkBits.set(c, GlbFGMapMarkBits.get(c) | 1u << a);
        return ret(c, 1u);
    }
    if (kind == 2 && a < DUNGEONS) {
        GlbFGMapPlaceBits.set(c, GlbFGMapPlaceBits.get(c) | 1u << a);
        s32 m = (s32)(s16)map - 1;
        u32 word = GlbMapVisitBits.addr + 12 * a + 4 * (u32)(m / 32);
        st<u32>(c, word, ld<u32>(c, word) | 1u << ((u32)m % 32));
        return ret(c, 1u);
    }
    ret(c, 0u);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_main_task_funcs[] = {
    {&L.CMMF_CMapMainBoot, SIZE_UNKNOWN, layout_entry<L, CMMF_CMapMainBoot_body>},
    {&L.CMMF_MapMainTask, SIZE_UNKNOWN, layout_entry<L, CMMF_MapMainTask_body>},
    {&L.CMMF_Rand, SIZE_UNKNOWN, layout_entry<L, CMMF_Rand_body>},
    {&L.CMMF_CMapMainSetVisitFlag, SIZE_UNKNOWN, layout_entry<L, CMMF_CMapMainSetVisitFlag_body>},
};
// Each map image's own entries.
constexpr LayoutFunc fmap_entries[] = {
    {&fmap_map_state.FMMF_FMapMainBoot, SIZE_UNKNOWN, layout_entry<fmap_map_state, map_boot_body<0, &MapMainTaskRows::FMMF_FMapMainBoot>>},
    {&fmap_map_state.FMMF_FMapMainQuery, SIZE_UNKNOWN, layout_entry<fmap_map_state, map_query_body>},
};
constexpr LayoutFunc tmap_entries[] = {
    {&tmap_map_state.TMMF_TMapMainBoot, 40, layout_entry<tmap_map_state, TMMF_TMapMainBoot_body>},
    {&tmap_map_state.TMMF_TMapMainQuery, 16, layout_entry<tmap_map_state, TMMF_TMapMainQuery_body>},
};
constexpr LayoutFunc bmap_entries[] = {
    {&bmap_map_state.BMMF_BMapMainBoot, SIZE_UNKNOWN, layout_entry<bmap_map_state, map_boot_body<2, &MapMainTaskRows::BMMF_BMapMainBoot>>},
    {&bmap_map_state.BMMF_BMapMainQuery, SIZE_UNKNOWN, layout_entry<bmap_map_state, map_query_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_main_task, "the map main task", map_main_task_funcs);
static DllLayoutRegistration map_entry_regs[] = {
    {&fmap_registry, "the field-map entries", fmap_map_state, fmap_entries},
    {&tmap_registry, "the town entries", tmap_map_state, tmap_entries},
    {&bmap_registry, "the third map's entries", bmap_map_state, bmap_entries},
};

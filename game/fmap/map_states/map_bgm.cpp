// The choice of an area's music, map message file and NPC message file:
// each starts from the area record's default and follows the overlay's
// condition tables, which test the story progress (event variable 6), the
// current map number and a few other event variables.
#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_area.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"

namespace {
constexpr u32 VAR_STORY = 6, VAR_NPC_SET = 28, VAR_NPC_TALK = 95, NPC_TALK_ELEMENTS = 256;
constexpr s32 DUNGEON = 2;
// Dungeon areas 9-12 play music 22 while their own event variable reads -1.
constexpr s32 SILENT_FIRST = 8, SILENT_LAST = 11, SILENT_MUSIC = 22;
// NPC message file bases whose choice differs from the story rule.
constexpr s32 NPC_BASE_SPLIT = 25659, NPC_BASE_SPLIT_TO = 25665, NPC_BASE_BY_VAR = 25719;
constexpr s32 NPC_SPLIT_LOW = 77, NPC_SPLIT_HIGH = 90;
constexpr u32 NPC_ROW = 6;
// A condition type that compares the map with a range, a list, the story
// with thresholds.
constexpr s16 COND_STORY = 0, COND_RANGE = 1, COND_LIST = 2, COND_VEHICLE = 3, COND_RANGE_STEPS = 4;

s16 h(EeCtx* c, u32 p, u32 i = 0) { return ld<s16>(c, p + 2 * i); }

// The address just past a record's terminator, its parameters from `p` on.
u32 skip_params(EeCtx* c, u32 p) {
    while (h(c, p) >= 0) p += 2, preempt(c);
    return p + 2;
}

s32 story(EeCtx* c, u32 self) { return call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_STORY); }
bool in_range(EeCtx* c, u32 params, s32 map) { return h(c, params) <= map && map <= h(c, params, 1); }

// Whether a music record's condition holds; its parameters lie at `params`.
bool music_holds(EeCtx* c, u32 self, s16 type, u32 params, s32 mode) {
    s32 map = GlbMapNo.get(c);
    switch (type) {
    case COND_STORY: return story(c, self) >= h(c, params);
    case COND_RANGE: return in_range(c, params, map);
    case COND_LIST:
        for (u32 p = params; h(c, p) >= 0; p += 2) {
            if (h(c, p) == map) return true;
            preempt(c);
        }
        return false;
    case COND_VEHICLE: return mode != 0 && (GlbVehicle.get(c) & 0x80);
    default: return false;
    }
}

// Music record: area index, default music, type, music, parameters,
// terminator; a negative area ends the table. A record whose music is
// negative has no parameters and sets nothing.
void CMMF_GetAreaBgm_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_GetAreaBgm);
    s32 kind = arg<s32>(c, 0), mode = arg<s32>(c, 1);
    u32 rec = call<u32>(c, self, L.at(c, L.CMMF_GetAreaRec), (u32)kind);
    s16 def = CMMF_AreaRec::bgm.get(c, rec);
    s32 index = call<s32>(c, self, L.at(c, L.CMMF_GetAreaIndex));
    s32 result = -1;
    for (u32 p = L.at(c, L.CMMF_BgmCondTbl); h(c, p) >= 0; preempt(c)) {
        s16 music = h(c, p, 3);
        if (music < 0) {
            p += 8;
            continue;
        }
        if (h(c, p) == index && h(c, p, 1) == def && music_holds(c, self, h(c, p, 2), p + 8, mode)) result = music;
        p = skip_params(c, p + 8);
    }
    s32 bgm = result >= 0 ? result : def;
    if (kind == DUNGEON && index >= SILENT_FIRST && index <= SILENT_LAST &&
        call<s32>(c, self, dll_main_calls.EvtGetHensu, (u32)index) == -1)
        bgm = SILENT_MUSIC;
    ret(c, bgm);
}

// Map message file record: key (the default file), type, file, parameters,
// terminator; a key of 0 ends the table.
void CMMF_GetMsgFileNo_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_GetMsgFileNo);
    u32 kind = arg(c, 0);
    u32 rec = call<u32>(c, self, L.at(c, L.CMMF_GetAreaRec), kind);
    s16 def = CMMF_AreaRec::msg_file.get(c, rec);
    s32 map = GlbMapNo.get(c);
    s32 result = -1;
    for (u32 p = L.at(c, L.CMMF_MsgFileCondTbl); h(c, p) != 0; preempt(c)) {
        s16 file = h(c, p, 2);
        if (file < 0) {
            p += 6;
            continue;
        }
        u32 params = p + 6;
        if (h(c, p) == def) {
            switch (h(c, p, 1)) {
            case COND_STORY:
                if (story(c, self) >= h(c, params)) result = file;
                break;
            case COND_RANGE:
                if (in_range(c, params, map)) result = file;
                break;
            case COND_RANGE_STEPS:
                if (!in_range(c, params, map)) break;
                for (u32 i = 0, t = params + 4; h(c, t) >= 0; i++, t += 2) {
                    if (story(c, self) >= h(c, t)) result = file + (s32)i;
                    preempt(c);
                }
                break;
            default: break;
            }
        }
        p = skip_params(c, params);
    }
    ret(c, result >= 0 ? result : (s32)def);
}

// The area's NPC message file: its base plus the index its row picks, by
// the story progress or, for one base, by event variable 28. A new file
// resets every element of array variable 95 to that index.
void CMMF_GetNpcMsgFileNo_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_GetNpcMsgFileNo);
    s32 prev = arg<s32>(c, 1);
    s32 kind = (s32)ld<u32>(c, L.at(c, L.CMMF_MapKind));
    u32 rec = call<u32>(c, self, L.at(c, L.CMMF_GetAreaRec), (u32)kind);
    s32 base = CMMF_AreaRec::npc_msg_file.get(c, rec);
    if (base < 0) return ret(c, -1);
    s32 map = GlbMapNo.get(c);
    if (base == NPC_BASE_SPLIT && map >= NPC_SPLIT_LOW && map <= NPC_SPLIT_HIGH) base = NPC_BASE_SPLIT_TO;
    s32 index = call<s32>(c, self, L.at(c, L.CMMF_GetAreaIndex));
    cmmf_check_area_index(c, L, kind, index);
    s32 i = 0;
    if (base == NPC_BASE_BY_VAR) {
        s32 v = call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_NPC_SET);
        u32 row = L.at(c, L.CMMF_NpcMsgVar28Tbl) + 2 * NPC_ROW * (u32)index;
        for (u32 k = NPC_ROW; k-- > 0;)
            if (h(c, row, k) == v) i = (s32)k;
    } else {
        s32 s = story(c, self);
        u32 row = L.at(c, L.CMMF_NpcMsgStoryTbl) + 2 * NPC_ROW * (u32)index;
        for (u32 k = 0; k < NPC_ROW; k++)
            if (h(c, row, k) >= 0 && h(c, row, k) < s) i = (s32)k;
    }
    s32 result = base + i;
    if (result != prev)
        for (u32 k = 0; k < NPC_TALK_ELEMENTS; k++)
            call(c, self, dll_main_calls.EvtSetHairetsu, VAR_NPC_TALK, k, (u32)i);
    ret(c, result);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_bgm_funcs[] = {
    {&L.CMMF_GetAreaBgm, SIZE_UNKNOWN, layout_entry<L, CMMF_GetAreaBgm_body>},
    {&L.CMMF_GetMsgFileNo, SIZE_UNKNOWN, layout_entry<L, CMMF_GetMsgFileNo_body>},
    {&L.CMMF_GetNpcMsgFileNo, SIZE_UNKNOWN, layout_entry<L, CMMF_GetNpcMsgFileNo_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_bgm, "the area music and message file choice", map_bgm_funcs);

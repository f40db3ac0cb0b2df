// The map's area set-up routines: the current area's record, the reads of
// its two area files, the encounter-radar data, the reverb of a dungeon
// map, the location record that places the player, and the map's loaders.
#include "game/fmap/map_states/map_area.h"

#include <string>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/map_state_steps.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"

namespace {
using map_state_steps::flags_clear;
using map_state_steps::flags_or;
using W = CMMF_MainWork;

constexpr u32 AREA_FILE_KIND = 4;
constexpr u32 FLAG_RADAR = 0x20000;
constexpr u16 ARRIVED_A = 1, ARRIVED_B = 2;
constexpr s32 TOWN = 1, DUNGEON = 2;
// Dungeon areas with radar data and a reverb row.
constexpr s32 DUNGEON_AREAS = 27;
constexpr u32 REVERB_ROW = 8;
constexpr u32 LOADER_PRIORITY = 255;
// `DISC_ReadEndChk`'s answers and `_DISC_RegistReadFile`'s bad file.
constexpr s32 READ_DONE = 1, NO_REQUEST = -1, READ_ERROR = -2, BAD_FILE = -2;

struct MapArea {
    s32 area, no, kind;
};
// The current map's area number, number within the area and kind.
MapArea current_area(EeCtx* c, const MapStateLayout& L, u32 self) {
    GuestFrame f(c, 8);
    u32 at = f.addr(0);
    call(c, self, L.at(c, L.FMAP_getMapAreaNo), (u32)GlbMapNo.get(c), at, at + 2, at + 4);
    return {(s32)ld<u16>(c, at), (s32)ld<u16>(c, at + 2), (s32)ld<u16>(c, at + 4)};
}

void CMMF_GetAreaRec_body(EeCtx* c, const MapStateLayout& L) {
    s32 kind = arg<s32>(c, 0);
    s32 index = current_area(c, L, L.at(c, L.CMMF_GetAreaRec)).area - 1;
    cmmf_check_area_index(c, L, kind, index);
    const Off& table = kind == 0 ? L.CMMF_FieldAreaTbl : kind == TOWN ? L.CMMF_TownAreaTbl : L.CMMF_DungeonAreaTbl;
    ret(c, L.at(c, table) + CMMF_AreaRec::SIZE * (u32)index);
}

void CMMF_GetAreaIndex_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, current_area(c, L, L.at(c, L.CMMF_GetAreaIndex)).area - 1);
}

// Queues the read of one area file unless it is queued already; a file
// number that is no file stops the game, since the boot would wait for it
// for ever. False while every read request is busy.
bool queue_area_file(EeCtx* c, u32 self, u32 w, s16 file, const Field<s16>& read, const Field<s16>& file_no,
                     u32 buf, const char* which) {
    if (read.get(c, w) >= 0) return true;
    s32 r = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)(u16)file, AREA_FILE_KIND, buf);
    if (r == BAD_FILE) sys_disc_read_stop(c, std::string("area file ") + which, (u32)(u16)file, "read request", r);
    read.set(c, w, (s16)r);
    if (r < 0) return false;
    file_no.set(c, w, file);
    return true;
}

void CMMF_AreaFileReadStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_AreaFileReadStart);
    u32 w = arg(c, 0), kind = arg(c, 1);
    u32 rec = call<u32>(c, self, L.at(c, L.CMMF_GetAreaRec), kind);
    s16 a = CMMF_AreaRec::file_a.get(c, rec), b = CMMF_AreaRec::file_b.get(c, rec);
    if (a < 0) return W::read_a.set(c, w, -1), ret(c, 1u);
    if (!queue_area_file(c, self, w, a, W::read_a, W::area_file_a, L.at(c, L.CMMF_AreaFileBufA), "A"))
        return ret(c, 0u);
    if (b < 0) return W::read_b.set(c, w, -1), ret(c, 1u);
    if (!queue_area_file(c, self, w, b, W::read_b, W::area_file_b, L.at(c, L.CMMF_AreaFileBufB), "B"))
        return ret(c, 0u);
    ret(c, 1u);
}

// Whether a queued area file has arrived; a read that failed or a request
// that does not exist would never arrive, so it stops the game naming the
// file.
bool area_file_arrived(EeCtx* c, u32 self, u32 w, const Field<s16>& read, const Field<s16>& file_no,
                       const char* which) {
    s32 r = call<s32>(c, self, addr_of::DISC_ReadEndChk, (u32)(s32)(s8)read.get(c, w));
    if (r == NO_REQUEST || r == READ_ERROR)
        sys_disc_read_stop(c, std::string("area file ") + which, (u32)(u16)file_no.get(c, w), "read", r);
    return r == READ_DONE;
}

void CMMF_AreaFileReadWait_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_AreaFileReadWait);
    u32 w = arg(c, 0);
    if (W::read_a.get(c, w) < 0) return ret(c, 1u);
    if (!(W::area_file_flags.get(c, w) & ARRIVED_A)) {
        if (!area_file_arrived(c, self, w, W::read_a, W::area_file_a, "A")) return ret(c, 0u);
        W::area_file_flags.set(c, w, W::area_file_flags.get(c, w) | ARRIVED_A);
    }
    if (W::read_b.get(c, w) < 0) return ret(c, 1u);
    if (!(W::area_file_flags.get(c, w) & ARRIVED_B)) {
        if (!area_file_arrived(c, self, w, W::read_b, W::area_file_b, "B")) return ret(c, 0u);
        W::area_file_flags.set(c, w, W::area_file_flags.get(c, w) | ARRIVED_B);
        call(c, self, L.at(c, L.EvtScene_SetSceneAdr), L.at(c, L.CMMF_AreaFileBufB));
    }
    ret(c, 1u);
}

// Field maps and the first 27 dungeon areas have radar data; towns none.
void CMMF_RadarDataRegist_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_RadarDataRegist);
    u32 w = arg(c, 0);
    if (W::flags.get(c, w) & FLAG_RADAR) return ret(c, 1u);
    MapArea a = current_area(c, L, self);
    if (a.kind == TOWN || (a.kind == DUNGEON && a.area - 1 >= DUNGEON_AREAS)) return ret(c, 1u);
    call(c, self, L.at(c, L.ENCRADAR_RegistData));
    flags_or(c, w, FLAG_RADAR);
    ret(c, 1u);
}

void CMMF_RadarDataWait_body(EeCtx* c, const MapStateLayout& L) {
    u32 w = arg(c, 0);
    if (!(W::flags.get(c, w) & FLAG_RADAR)) return ret(c, 1u);
    ret(c, call<s32>(c, L.at(c, L.CMMF_RadarDataWait), L.at(c, L.ENCRADAR_RegistCheck)) == 1 ? 1u : 0u);
}

void CMMF_RadarDataDel_body(EeCtx* c, const MapStateLayout& L) {
    if (W::flags.get(c, arg(c, 0)) & FLAG_RADAR) call(c, L.at(c, L.CMMF_RadarDataDel), L.at(c, L.ENCRADAR_DelData));
    ret(c, 1u);
}

// A dungeon map's reverb mode is byte (map-in-area - 1) of its area's row;
// a map beyond the row keeps the mode it had. Other maps play dry.
void CMMF_SetAreaReverb_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SetAreaReverb);
    s32 kind = arg<s32>(c, 0);
    MapArea a = current_area(c, L, self);
    if (kind != DUNGEON) {
        call(c, self, dll_main_calls.SND_SetEffect, 0u);
        return ret(c, 0u);
    }
    u32 index = (u32)(a.area - 1);
    if (index >= (u32)DUNGEON_AREAS) return ret(c, 0u);
    u32 row = L.at(c, L.CMMF_ReverbTbl) + REVERB_ROW * index;
    s32 m = a.no - 1;
    if (m >= ld<s32>(c, row + 4)) return ret(c, 0u);
    call(c, self, dll_main_calls.SND_SetEffect, (u32)ld<u8>(c, ld<u32>(c, row) + (u32)m));
    ret(c, 1u);
}

// The location record from the global location block; +6 stays as it was.
void CMMF_MakeLocationRec_body(EeCtx* c, const MapStateLayout&) {
    u32 rec = arg(c, 0);
    s16 kind = arg<s16>(c, 1);
    CMMF_LocationRec::kind.set(c, rec, kind);
    CMMF_LocationRec::map_no.set(c, rec, GlbMapNo.get(c));
    CMMF_LocationRec::entrance.set(c, rec, (s16)GlbMapEntryNo.get(c));
    for (u32 i = 0; i < CMMF_LocationRec::WORDS; i++)
        st<u32>(c, rec + CMMF_LocationRec::pos + 4 * i, ld<u32>(c, GlbMapPos.addr + 4 * i));
}

// Towns load no battle animations and effects.
bool battle_loaders(EeCtx* c, const MapStateLayout& L) { return ld<u32>(c, L.at(c, L.CMMF_MapKind)) != (u32)TOWN; }

void CMMF_LoaderOpen_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_LoaderOpen);
    call(c, self, L.at(c, L.FMAP_sakiyomi_open));
    call(c, self, addr_of::SLC_InitLoadBg);
    call(c, self, addr_of::SLC_InitLoadCamera);
    call(c, self, L.at(c, L.SMENU_LoadInit));
    call(c, self, addr_of::LDVREK_TaskStart, LOADER_PRIORITY);
    if (!battle_loaders(c, L)) return;
    call(c, self, addr_of::LDBA_TaskStart, LOADER_PRIORITY);
    call(c, self, addr_of::LDBE_TaskStart, LOADER_PRIORITY);
}

void CMMF_LoaderClose_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_LoaderClose);
    call(c, self, addr_of::LDVREK_TaskClose);
    if (!battle_loaders(c, L)) return;
    call(c, self, addr_of::LDBA_TaskClose);
    call(c, self, addr_of::LDBE_TaskClose);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_area_funcs[] = {
    {&L.CMMF_GetAreaRec, SIZE_UNKNOWN, layout_entry<L, CMMF_GetAreaRec_body>},
    {&L.CMMF_GetAreaIndex, SIZE_UNKNOWN, layout_entry<L, CMMF_GetAreaIndex_body>},
    {&L.CMMF_AreaFileReadStart, SIZE_UNKNOWN, layout_entry<L, CMMF_AreaFileReadStart_body>},
    {&L.CMMF_AreaFileReadWait, SIZE_UNKNOWN, layout_entry<L, CMMF_AreaFileReadWait_body>},
    {&L.CMMF_RadarDataRegist, SIZE_UNKNOWN, layout_entry<L, CMMF_RadarDataRegist_body>},
    {&L.CMMF_RadarDataWait, SIZE_UNKNOWN, layout_entry<L, CMMF_RadarDataWait_body>},
    {&L.CMMF_RadarDataDel, SIZE_UNKNOWN, layout_entry<L, CMMF_RadarDataDel_body>},
    {&L.CMMF_SetAreaReverb, SIZE_UNKNOWN, layout_entry<L, CMMF_SetAreaReverb_body>},
    {&L.CMMF_MakeLocationRec, SIZE_UNKNOWN, layout_entry<L, CMMF_MakeLocationRec_body>},
    {&L.CMMF_LoaderOpen, SIZE_UNKNOWN, layout_entry<L, CMMF_LoaderOpen_body>},
    {&L.CMMF_LoaderClose, SIZE_UNKNOWN, layout_entry<L, CMMF_LoaderClose_body>},
};
}  // namespace

void cmmf_check_area_index(EeCtx* c, const MapStateLayout& L, s32 kind, s32 index) {
    const Off& rows = kind == 0      ? L.CMMF_FieldAreaTbl_rows
                      : kind == TOWN ? L.CMMF_TownAreaTbl_rows
                                     : L.CMMF_DungeonAreaTbl_rows;
    u32 n = L.off(c, rows);
    if (index >= 0 && (u32)index < n) return;
    sys_host_stop(c, "map " + std::to_string(GlbMapNo.get(c)) + " lies in area " + std::to_string(index + 1) +
                         ", beyond the " + std::to_string(n) + " areas of the map kind " + std::to_string(kind) +
                         " table");
}

MAP_STATE_REGISTER(map_area, "the map area set-up routines", map_area_funcs);

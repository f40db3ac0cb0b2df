// The dungeon map's two windows as the map main state machine drives them:
// the full-screen map and the corner map, each a task over the dungeon map
// scene. The openers register the tasks and fill their works; the closers
// switch off what the tasks showed and delete them. Both windows need the
// scene: without it the openers register nothing and the closers do nothing.
#include <limits>

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/dungeon_scene.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"

namespace {
using BW = GM_BigDGMapWork;
using SW = GM_SmallDGMapWork;

constexpr u16 WINDOW_PRIORITY = 255;
constexpr s32 PANEL_PRIM = 1721;
// The full-screen map's set-up state: it makes the render target's texture
// slot, so in it and in the states before it (the read of another dungeon's
// block) the work has no slot yet.
constexpr u8 BIG_SETUP_STATE = 2;

bool scene_ready(EeCtx* c, const MapScreenLayout& L) { return ld<u8>(c, L.at(c, L.GM_DGMapReady)) != 0; }
u32 task_rec(EeCtx* c, const MapScreenLayout& L, const Off& row) { return ld<u32>(c, L.at(c, row)); }

// The floor choice of the two buildings of several floors: the map numbers
// of a building's floors show the floor at the player's height, read from
// its own disc file, and reload the area's own file when the map closes.
// A row applies when the player's height, widened to double, is above
// `above` and not above `not_above`; a row without a lower bound makes no
// test against it, so that the lowest heights take it too.
struct FloorRow {
    s16 map_lo, map_hi;
    double above, not_above;
    s16 index;
    s32 show_file, own_file;
};
constexpr double H_TOP = 49.0423, H_MID = 16.0179, H_LOW = -15.3945;
constexpr double ANY_LOW = -std::numeric_limits<double>::infinity(), ANY_HIGH = std::numeric_limits<double>::infinity();
constexpr FloorRow FLOOR_ROWS[] = {
    {480, 480, H_TOP, ANY_HIGH, 24, 25743, 25741}, {480, 480, H_MID, H_TOP, 23, 25742, 25741},
    {481, 482, H_MID, ANY_HIGH, 20, 25740, 25739}, {483, 485, ANY_LOW, H_MID, 27, 25744, 25739},
    {486, 486, H_LOW, ANY_HIGH, 23, 25742, 25741}, {607, 607, H_TOP, ANY_HIGH, 43, 25749, 25747},
    {607, 607, H_MID, H_TOP, 42, 25748, 25747},    {608, 609, H_MID, ANY_HIGH, 39, 25746, 25745},
    {610, 612, ANY_LOW, H_MID, 46, 25750, 25745},  {613, 613, H_LOW, ANY_HIGH, 42, 25748, 25747},
};
const FloorRow* floor_row(s16 map, double h) {
    for (const FloorRow& r : FLOOR_ROWS)
        if (map >= r.map_lo && map <= r.map_hi && (r.above == ANY_LOW || h > r.above) && h <= r.not_above) return &r;
    return nullptr;
}

// Switching off clears bit 0 of the flags and keeps the others; a reset
// gives the model a unit root matrix again.
void model_off(EeCtx* c, u32 self, s32 slot, bool reset) {
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, slot);
    B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) & ~1u);
    if (!reset) return;
    u32 mat = B3DModel::rootMatrix.get(c, m);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, mat);
    call(c, self, addr_of::B3D_MatrixUpdate, mat);
}
void camera_off(EeCtx* c, u32 self, s32 slot) {
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, slot);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) & ~1u);
}
// What both windows show of dungeon n: its rooms and the markers.
void rooms_and_markers_off(EeCtx* c, const MapScreenLayout& L, u32 self, s32 n, bool reset_player) {
    s32 rooms = gm_dg_room_count(c, L, n);
    for (s32 i = 0; i < rooms; i++) model_off(c, self, GM_DG_ROOM_MODEL + i, true);
    model_off(c, self, 156, reset_player);
    for (s32 slot : {158, 159, 165, 166, 160, 161, 162, 157}) model_off(c, self, slot, true);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, PANEL_PRIM);
}

void GM_OpenBigDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_OpenBigDGMap);
    s16 map = arg<s16>(c, 0);
    if (!scene_ready(c, L)) return;
    // A map number that no row holds has no map to show.
    s32 n = call<s32>(c, self, L.at(c, L.GM_FindDGMapIndex), (s32)map);
    if (n < 0) return;
    u32 rec =
        call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_BigDGMapTask), (s32)BW::SIZE, (u32)WINDOW_PRIORITY);
    st<u32>(c, L.at(c, L.GM_BigDGMapTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    BW::mapNo.set(c, w, map);
    BW::state.set(c, w, BIG_SETUP_STATE);
    BW::showIndex.set(c, w, (s16)n);
    BW::ownIndex.set(c, w, (s16)n);
    BW::jotai.set(c, w, 0);
    BW::built.set(c, w, 0);
    u32 player = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    if (const FloorRow* r = floor_row(BW::mapNo.get(c, w), (double)ld<float>(c, player + 36))) {
        BW::showIndex.set(c, w, r->index);
        BW::showFile.set(c, w, r->show_file);
        BW::ownFile.set(c, w, r->own_file);
        BW::state.set(c, w, 0);
    }
}

// The reported state; 4 (finished) while there is no scene or no window.
void GM_GetJotaiBigDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 rec = task_rec(c, L, L.GM_BigDGMapTaskRec);
    if (!scene_ready(c, L) || rec == 0) return ret(c, 4);
    ret(c, (s32)BW::jotai.get(c, SYS_TaskRec::work.get(c, rec)));
}

void GM_SetPadBigDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 rec = task_rec(c, L, L.GM_BigDGMapTaskRec);
    if (!scene_ready(c, L) || rec == 0) return;
    BW::jotai.set(c, SYS_TaskRec::work.get(c, rec), 2);
}

// Models 76 and 77 of the legend keep their display bit: their camera is
// switched off.
void GM_CloseBigDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CloseBigDGMap);
    u32 rec = task_rec(c, L, L.GM_BigDGMapTaskRec);
    if (!scene_ready(c, L) || rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec);
    s32 n = BW::showIndex.get(c, w);
    // The texture slot is the set-up's; before it the word is whatever the
    // task heap held.
    if (BW::state.get(c, w) > BIG_SETUP_STATE) call(c, self, addr_of::B3D_DelTexture, BW::texture.get(c, w));
    for (s32 k : {19, 21, 20, 22}) camera_off(c, self, k);
    rooms_and_markers_off(c, L, self, n, false);
    for (s32 slot : {74, 75, 78, 79}) model_off(c, self, slot, false);
    GmDgGrid g = gm_dg_grid(c, L, n);
    for (s32 i = 0; i < g.x; i++) model_off(c, self, GM_DG_GRID_X_MODEL + i, false);
    for (s32 i = 0; i < g.z; i++) model_off(c, self, GM_DG_GRID_Z_MODEL + i, false);
    call(c, self, L.at(c, L.GM_CloseFade));
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.GM_BigDGMapTaskRec), 0);
}

void GM_OpenSmallDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_OpenSmallDGMap);
    s16 map = arg<s16>(c, 0);
    if (!scene_ready(c, L)) return;
    s32 n = call<s32>(c, self, L.at(c, L.GM_FindDGMapIndex), (s32)map);
    if (n < 0) return;
    u32 rec =
        call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_SmallDGMapTask), (s32)SW::SIZE, (u32)WINDOW_PRIORITY);
    st<u32>(c, L.at(c, L.GM_SmallDGMapTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    SW::state.set(c, w, 0);
    SW::mapNo.set(c, w, map);
    SW::index.set(c, w, (s16)n);
    SW::spare.set(c, w, 0);
}

// The level models keep their display bit (their camera is switched off);
// a level cross-fade still running goes with the window.
void GM_CloseSmallDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CloseSmallDGMap);
    u32 rec = task_rec(c, L, L.GM_SmallDGMapTaskRec);
    if (!scene_ready(c, L) || rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec);
    if (SW::state.get(c, w) != 0) call(c, self, addr_of::B3D_DelTexture, SW::texture.get(c, w));
    camera_off(c, self, 19);
    rooms_and_markers_off(c, L, self, SW::index.get(c, w), true);
    model_off(c, self, 155, false);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.GM_SmallDGMapTaskRec), 0);
    u32 fade = L.at(c, L.GM_DGMapLevelFade);
    if (u32 t = ld<u32>(c, fade)) {
        call(c, self, addr_of::SYS_DelTask, t);
        st<u32>(c, fade, 0);
    }
}

template <const MapScreenLayout& L>
constexpr LayoutFunc dungeon_window_funcs[] = {
    {&L.GM_OpenBigDGMap, SIZE_UNKNOWN, layout_entry<L, GM_OpenBigDGMap_body>},
    {&L.GM_GetJotaiBigDGMap, SIZE_UNKNOWN, layout_entry<L, GM_GetJotaiBigDGMap_body>},
    {&L.GM_SetPadBigDGMap, SIZE_UNKNOWN, layout_entry<L, GM_SetPadBigDGMap_body>},
    {&L.GM_CloseBigDGMap, SIZE_UNKNOWN, layout_entry<L, GM_CloseBigDGMap_body>},
    {&L.GM_OpenSmallDGMap, SIZE_UNKNOWN, layout_entry<L, GM_OpenSmallDGMap_body>},
    {&L.GM_CloseSmallDGMap, SIZE_UNKNOWN, layout_entry<L, GM_CloseSmallDGMap_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(dungeon_windows, "the dungeon map windows", dungeon_window_funcs, map_screen);

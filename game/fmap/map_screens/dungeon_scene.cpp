// The dungeon map scene: the 3-D scene of one dungeon's map, built from the
// area's dungeon-map block into the map screens' scenes 4, 5 and 6, cameras
// 19 to 22 and models 74 to 207, all left hidden and switched off for the
// map windows to show. A dungeon-map block holds a kind name (4 bytes), the
// dungeon's room records (24 bytes each) and a merged file of its models.
#include <algorithm>

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/dungeon_scene.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

namespace {

constexpr u32 ROW_BYTES = 4 * GM_DG_ROOMS, ROOM_BYTES = 24, GRID_BYTES = 12;
// The map layers' scenes and cameras: camera 19 draws the map (scene 4),
// 20 the background layers (scene 5), 21 the legend (scene 6); 22 is the
// fade layer.
constexpr s32 MAP_SCENE = 4, BACK_SCENE = 5, LEGEND_SCENE = 6;
constexpr s32 MAP_CAMERA = 19, BACK_CAMERA = 20, LEGEND_CAMERA = 21, FADE_CAMERA = 22;
// The merged file's entries of the rooms, the level models and the grid.
constexpr u32 ROOM_ENTRY = 20, LEVEL_ENTRY = 15, GRID_X_ENTRY = 8, GRID_Z_ENTRY = 9;
constexpr s32 LEVEL_MODEL = 167, LEVEL_COUNT = 5;

struct V3 {
    float x, y, z;
};

bool row_of_table(s32 n) { return n >= 0 && n < GM_DG_DUNGEONS; }
u32 room_map_word(EeCtx* c, const MapScreenLayout& L, s32 n, s32 i) {
    return L.at(c, L.GM_DGMapRoomMapTable) + ROW_BYTES * (u32)n + 4 * (u32)i;
}

// The scene build's models: each made hidden with a unit root matrix, then
// given the scene that draws it and, where asked, a translation (the rotation
// rows stay) and a pre-concatenated scale.
struct Builder {
    EeCtx* c;
    const MapScreenLayout& L;
    u32 self, merged;

    u32 entry(u32 n) const { return call<u32>(c, self, L.at(c, L.GM_GetMergeFileAdr), merged, n); }
    u32 make(u32 n, s32 slot, s32 group) const {
        call(c, self, dll_main_calls.B3D_SetModel, entry(n), (s32)-1, slot);
        u32 m = call<u32>(c, self, addr_of::B3D_GetModel, slot);
        B3DModel::scene.set(c, m, (s8)group);
        return B3DModel::rootMatrix.get(c, m);
    }
    void place(u32 n, s32 slot, s32 group, V3 at, const Off* scale = nullptr) const {
        u32 mat = make(n, slot, group);
        st<float>(c, mat + 48, at.x), st<float>(c, mat + 52, at.y), st<float>(c, mat + 56, at.z);
        if (scale) call(c, self, dll_main_calls.B3D_ScaleObject, mat, L.at(c, *scale), (s32)0);
    }
};

// A camera of the map layers: its scene, the display as its target, clip
// planes, view window and offset, and, for the three map cameras, a place
// above the scene reached through a quarter turn and a half turn.
void camera_common(EeCtx* c, u32 cam, float vw_x, float vw_y) {
    B3DCamera::targetTexture.set(c, cam, -1);
    B3DCamera::nearClip.set(c, cam, 1.0f);
    B3DCamera::farClip.set(c, cam, 2000.0f);
    B3DCamera::viewWindowX.set(c, cam, vw_x);
    B3DCamera::viewWindowY.set(c, cam, vw_y);
    B3DCamera::viewOffsetX.set(c, cam, 0.0f);
    B3DCamera::viewOffsetY.set(c, cam, 0.0f);
}
void camera_place(EeCtx* c, const MapScreenLayout& L, u32 self, u32 cam, V3 at) {
    u32 mat = B3DCamera::rootMatrix.get(c, cam);
    st<float>(c, mat + 48, at.x), st<float>(c, mat + 52, at.y), st<float>(c, mat + 56, at.z);
    u32 pivot = L.at(c, L.GM_DGMapTurnPivot);
    call(c, self, dll_main_calls.B3D_RotateObject, mat, pivot, L.at(c, L.GM_DGMapTurnAxis1), (s32)0, 0.25f);
    call(c, self, dll_main_calls.B3D_RotateObject, mat, pivot, L.at(c, L.GM_DGMapTurnAxis2), (s32)0, 0.5f);
}
u32 camera_make(EeCtx* c, u32 self, s32 slot) {
    call(c, self, dll_main_calls.B3D_CreateCamera, slot);
    return call<u32>(c, self, addr_of::B3D_GetCamera, slot);
}

// The view window of the background and legend cameras.
const float SIDE_VIEW_X = bits_float(0x4256982B), SIDE_VIEW_Y = bits_float(0x422E327C);

void scene_build(EeCtx* c, const MapScreenLayout& L, u32 self, u32 block, s32 n) {
    u32 p = block + 4;
    u32 upper = L.at(c, L.GM_DGMapBoxUpper), lower = L.at(c, L.GM_DGMapBoxLower);
    for (s32 s : {MAP_SCENE, LEGEND_SCENE, BACK_SCENE}) call(c, self, dll_main_calls.B3D_MakeSceneSpace, upper, lower, s);

    u32 cam = camera_make(c, self, MAP_CAMERA);
    B3DCamera::anim.set(c, cam, -1);
    B3DCamera::scene.set(c, cam, MAP_SCENE);
    camera_common(c, cam, 1.0f, 1.0f);
    camera_place(c, L, self, cam, {0.0f, 80.0f, 0.0f});
    for (s32 slot : {BACK_CAMERA, LEGEND_CAMERA}) {
        cam = camera_make(c, self, slot);
        B3DCamera::scene.set(c, cam, BACK_SCENE);
        camera_common(c, cam, SIDE_VIEW_X, SIDE_VIEW_Y);
        camera_place(c, L, self, cam, {3600.0f, 80.0f, 2207.0f});
    }
    B3DCamera::scene.set(c, cam, LEGEND_SCENE);
    cam = camera_make(c, self, FADE_CAMERA);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) | 0x0002);  // clear the depth buffer first
    B3DCamera::scene.set(c, cam, -1);
    camera_common(c, cam, 1.0f, 1.0f);

    // The room records, as many as the dungeon has rooms; the merged file
    // follows them.
    s32 rooms = gm_dg_room_count(c, L, n);
    u32 rooms_out = L.at(c, L.GM_DGMapRoomTable);
    for (s32 r = 0; r < rooms; r++, p += ROOM_BYTES)
        copy_words(c, rooms_out + ROOM_BYTES * (u32)r, p, ROOM_BYTES);

    const Builder b{c, L, self, p};
    constexpr V3 ORIGIN{0.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < rooms; i++) b.place(ROOM_ENTRY + (u32)i, GM_DG_ROOM_MODEL + i, MAP_SCENE, ORIGIN);
    for (s32 i = 0; i < LEVEL_COUNT; i++) b.place(LEVEL_ENTRY + (u32)i, LEVEL_MODEL + i, MAP_SCENE, ORIGIN);
    b.make(0, 156, MAP_SCENE);  // the player marker
    b.make(1, 157, MAP_SCENE);  // the entrance marker
    b.place(2, 74, LEGEND_SCENE, {3603.0f, 5.0f, 2202.0f}, &L.GM_DGMapLegendScale);
    for (s32 i = 0; i < 3; i++) b.place(3 + (u32)i, 75 + i, LEGEND_SCENE, {3603.0f, 6.0f, 2190.0f}, &L.GM_DGMapLegendScale);
    for (s32 i = 0; i < 2; i++) b.place(6 + (u32)i, 78 + i, BACK_SCENE, {3610.0f, 0.0f, 5000.0f}, &L.GM_DGMapBackScale);
    GmDgGrid g = gm_dg_grid(c, L, n);
    for (s32 i = 0; i < g.x; i++)
        b.place(GRID_X_ENTRY, GM_DG_GRID_X_MODEL + i, MAP_SCENE, {fpu_add(g.x0, fpu_cvt_s(200 * i)), 0.0f, 0.0f},
                &L.GM_DGMapGridXScale);
    for (s32 i = 0; i < g.z; i++)
        b.place(GRID_Z_ENTRY, GM_DG_GRID_Z_MODEL + i, MAP_SCENE, {0.0f, 0.0f, fpu_add(g.z0, fpu_cvt_s(200 * i))},
                &L.GM_DGMapGridZScale);
    b.place(10, 155, MAP_SCENE, ORIGIN, &L.GM_DGMapOverlayScale);
    b.make(11, 158, MAP_SCENE), b.make(12, 159, MAP_SCENE);  // the paired markers
    b.make(14, 165, MAP_SCENE), b.make(14, 166, MAP_SCENE);
    for (s32 slot = 160; slot <= 162; slot++) b.make(13, slot, MAP_SCENE);  // the point markers
    st<u8>(c, L.at(c, L.GM_DGMapReady), 1);
}

// Removes what scene_build made for dungeon n, and nothing else.
void scene_remove(EeCtx* c, const MapScreenLayout& L, u32 self, s32 n) {
    for (s32 s : {MAP_SCENE, LEGEND_SCENE, BACK_SCENE}) call(c, self, dll_main_calls.B3D_DelScene, s);
    for (s32 k : {MAP_CAMERA, LEGEND_CAMERA, BACK_CAMERA, FADE_CAMERA}) call(c, self, dll_main_calls.B3D_DelCamera, k);
    auto del = [&](s32 slot) { call(c, self, dll_main_calls.B3D_DelModel, slot); };
    s32 rooms = gm_dg_room_count(c, L, n);
    for (s32 i = 0; i < rooms; i++) del(GM_DG_ROOM_MODEL + i);
    for (s32 i = 0; i < LEVEL_COUNT; i++) del(LEVEL_MODEL + i);
    for (s32 slot : {156, 157, 74, 75, 76, 77, 78, 79}) del(slot);
    GmDgGrid g = gm_dg_grid(c, L, n);
    for (s32 i = 0; i < g.x; i++) del(GM_DG_GRID_X_MODEL + i);
    for (s32 i = 0; i < g.z; i++) del(GM_DG_GRID_Z_MODEL + i);
    for (s32 slot : {155, 158, 159, 165, 166, 160, 161, 162}) del(slot);
}

// The lowest row that holds the map number; every word of a row is
// compared, those after its -1 end mark too.
void GM_FindDGMapIndex_body(EeCtx* c, const MapScreenLayout& L) {
    s32 map = arg<s16>(c, 0);
    for (s32 n = 0; n < GM_DG_DUNGEONS; n++)
        for (s32 j = 0; j < GM_DG_ROOMS; j++)
            if (ld<s32>(c, room_map_word(c, L, n, j)) == map) return ret(c, n);
    ret(c, -1);
}

void GM_SetDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_SetDGMap);
    u32 block = arg(c, 0);
    s32 map = arg<s32>(c, 1);
    st<s32>(c, L.at(c, L.GM_DGMapCurMapNo), map);
    st<s32>(c, L.at(c, L.GM_DGMapEntranceNo), GlbMapEntranceNo.get(c));
    s32 n = call<s32>(c, self, L.at(c, L.GM_FindDGMapIndex), (s32)(s16)map);
    scene_build(c, L, self, block, n);
}

// Builds the scene of the dungeon given by its index; the area's map number
// stays as it was.
void GM_SetDGMapData_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_SetDGMapData);
    u32 block = arg(c, 0);
    s32 n = arg<s16>(c, 1);
    st<s32>(c, L.at(c, L.GM_DGMapEntranceNo), GlbMapEntranceNo.get(c));
    scene_build(c, L, self, block, n);
}

void GM_EndDGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_EndDGMap);
    s32 map = (s16)ld<s32>(c, L.at(c, L.GM_DGMapCurMapNo));
    scene_remove(c, L, self, call<s32>(c, self, L.at(c, L.GM_FindDGMapIndex), map));
    st<u8>(c, L.at(c, L.GM_DGMapReady), 0);
}

// Removes the scene of the dungeon given by its index; the scene is still
// counted as ready, as the full-screen map rebuilds the area's own at once.
void GM_EndDGMapData_body(EeCtx* c, const MapScreenLayout& L) {
    scene_remove(c, L, L.at(c, L.GM_EndDGMapData), arg<s16>(c, 0));
}

template <const MapScreenLayout& L>
constexpr LayoutFunc dungeon_scene_funcs[] = {
    {&L.GM_FindDGMapIndex, SIZE_UNKNOWN, layout_entry<L, GM_FindDGMapIndex_body>},
    {&L.GM_SetDGMap, SIZE_UNKNOWN, layout_entry<L, GM_SetDGMap_body>},
    {&L.GM_SetDGMapData, SIZE_UNKNOWN, layout_entry<L, GM_SetDGMapData_body>},
    {&L.GM_EndDGMap, SIZE_UNKNOWN, layout_entry<L, GM_EndDGMap_body>},
    {&L.GM_EndDGMapData, SIZE_UNKNOWN, layout_entry<L, GM_EndDGMapData_body>},
};
}  // namespace

s32 gm_dg_room_count(EeCtx* c, const MapScreenLayout& L, s32 n) {
    if (!row_of_table(n)) return 0;
    s32 r = 0;
    while (r < GM_DG_ROOMS && ld<s32>(c, room_map_word(c, L, n, r)) != -1) r++;
    return r;
}

GmDgGrid gm_dg_grid(EeCtx* c, const MapScreenLayout& L, s32 n) {
    if (!row_of_table(n)) return {};
    u32 row = L.at(c, L.GM_DGMapGridTable) + GRID_BYTES * (u32)n;
    s32 x = ld<s16>(c, row + 8), z = ld<s16>(c, row + 10);
    return {ld<float>(c, row), ld<float>(c, row + 4), std::clamp(x, 0, GM_DG_GRID_X_MAX),
            std::clamp(z, 0, GM_DG_GRID_Z_MAX)};
}

MAP_IMAGES_REGISTER(dungeon_scene, "the dungeon map scene", dungeon_scene_funcs, map_screen);

// The field map's scene: three map layers with their cameras, the fade
// layer, eleven models of the party and the vehicle, and the tiles and
// markers of one of two layouts, all read from the area's field-map block
// and created hidden; the windows switch them on and off.
#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/rw/core/rwcore.h"

namespace {
using Tile = GM_FGMapTileRow;
using Mark = GM_FGMapMarkPos;
using Pair = GM_FGMapMarkPair;

// Layout A: 57 tiles at 128.., their wrap copies at 185..200, 14 markers
// of entry 3 at 85.., 27 of entry 4 at 99.. and their second places at
// 126, 127. Layout B: 12 tiles at 128.., column copies and four fixed
// copies at 148..154, 27 markers of entry 4 at 99.., 2 of entry 13 at 85, 86.
constexpr s32 TILE_FIRST = 128, TILE_ENTRY = 14;
constexpr s32 A_TILES = 57, A_COPY_FIRST = 185, A_COPY_LAST = 200;
constexpr s32 A_M3_FIRST = 85, A_M3_COUNT = 14, M4_FIRST = 99, M4_COUNT = 27, A_SECOND_FIRST = 126,
              A_SECOND_LAST = 127;
constexpr s32 B_TILES = 12, B_COPY_FIRST = 148, B_COPY_LAST = 154, B_COLUMN_COPIES = 3;
constexpr s32 B_M13_FIRST = 85, B_M13_COUNT = 2;
constexpr s32 FADE_CAMERA = 22;

// Where the set-up reads the models from and who calls the 3-D layer.
struct Pack {
    EeCtx* c;
    const MapScreenLayout& L;
    u32 self, pack;
};

// Entry `entry` of the pack as the model of `slot`, drawn by scene
// `group`, at (x, y, z), scaled by the vector at `scale` (0: not scaled).
// A model that did not load is not placed.
void place(const Pack& p, u32 entry, s32 slot, s8 group, float x, float y, float z, u32 scale = 0) {
    EeCtx* c = p.c;
    u32 data = call<u32>(c, p.self, p.L.at(c, p.L.GM_GetMergeFileAdr), p.pack, entry);
    if (call<s32>(c, p.self, dll_main_calls.B3D_SetModel, data, -1, slot) < 0) return;
    u32 m = call<u32>(c, p.self, addr_of::B3D_GetModel, slot);
    B3DModel::scene.set(c, m, group);
    u32 mx = B3DModel::rootMatrix.get(c, m);
    RwMatrix::pos.set(c, mx, 0, x);
    RwMatrix::pos.set(c, mx, 1, y);
    RwMatrix::pos.set(c, mx, 2, z);
    if (scale) call(c, p.self, dll_main_calls.B3D_ScaleObject, mx, scale, 0);
}

// The centre of a tile's grid cell of 600 units.
float cell(s32 n) { return fpu_cvt_s(600 * n + 300); }

// (block): the whole scene of the area's field map.
void GM_SetFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 block = arg(c, 0);
    u32 self = L.at(c, L.GM_SetFGMap);
    // The four scale vectors, as locals.
    GuestFrame f(c, 48);
    u32 scale[4];
    const Off* rows[4] = {&L.GM_FGMapScaleA, &L.GM_FGMapScaleB, &L.GM_FGMapScaleC, &L.GM_FGMapScaleD};
    for (u32 k = 0; k < 4; k++) {
        scale[k] = f.addr(12 * k);
        copy_words(c, scale[k], L.at(c, *rows[k]), 12);
    }
    u8 layout = call<s32>(c, self, addr_of::strcmp, block + 4, L.at(c, L.GM_FGMapRefName)) == 0 ? 0 : 1;
    st<u8>(c, L.at(c, L.GM_FGMapLayout), layout);
    u32 box_max = L.at(c, L.GM_FGMapBoxMax), box_min = L.at(c, L.GM_FGMapBoxMin);
    for (s32 n : {4, 6, 5}) call(c, self, dll_main_calls.B3D_MakeSceneSpace, box_max, box_min, n);
    u32 pivot = L.at(c, L.GM_FGMapCameraPivot);
    for (s32 n : {19, 20, 21}) {
        call(c, self, dll_main_calls.B3D_CreateCamera, n);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, n);
        B3DCamera::scene.set(c, cam, 4);
        B3DCamera::targetTexture.set(c, cam, -1);
        u32 mx = B3DCamera::rootMatrix.get(c, cam);
        RwMatrix::pos.set(c, mx, 0, 0.0f);
        RwMatrix::pos.set(c, mx, 1, 80.0f);
        RwMatrix::pos.set(c, mx, 2, 0.0f);
        B3DCamera::nearClip.set(c, cam, 1.0f);
        B3DCamera::farClip.set(c, cam, 2000.0f);
        B3DCamera::viewWindowX.set(c, cam, 1.0f);
        B3DCamera::viewWindowY.set(c, cam, 1.0f);
        B3DCamera::viewOffsetX.set(c, cam, 0.0f);
        B3DCamera::viewOffsetY.set(c, cam, 0.00699f);
        // A quarter turn, then a half turn, both pre-concatenated.
        call(c, self, dll_main_calls.B3D_RotateObject, mx, pivot, L.at(c, L.GM_FGMapCameraAxis1), 0, 0.25f);
        call(c, self, dll_main_calls.B3D_RotateObject, mx, pivot, L.at(c, L.GM_FGMapCameraAxis2), 0, 0.5f);
    }
    B3DCamera::scene.set(c, call<u32>(c, self, addr_of::B3D_GetCamera, 21), 6);
    B3DCamera::scene.set(c, call<u32>(c, self, addr_of::B3D_GetCamera, 20), 5);
    // The fade layer: clears the depth buffer, renders no scene, not drawn yet.
    call(c, self, dll_main_calls.B3D_CreateCamera, FADE_CAMERA);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FADE_CAMERA);
    B3DCamera::targetTexture.set(c, cam, -1);
    B3DCamera::flags.set(c, cam, B3DCamera::flags.get(c, cam) | 2);
    B3DCamera::scene.set(c, cam, -1);
    B3DCamera::nearClip.set(c, cam, 1.0f);
    B3DCamera::farClip.set(c, cam, 2000.0f);
    B3DCamera::viewWindowX.set(c, cam, 1.0f);
    B3DCamera::viewWindowY.set(c, cam, 1.0f);
    B3DCamera::viewOffsetX.set(c, cam, 0.0f);
    B3DCamera::viewOffsetY.set(c, cam, 0.00699f);
    u32 pack = block + 8;
    call(c, self, L.at(c, layout == 0 ? L.GM_SetFGMapLayoutA : L.GM_SetFGMapLayoutB), pack);
    // The party at the player's place, the vehicle at the saved field place,
    // then the models at fixed places.
    u32 player = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    Pack p{c, L, self, pack};
    float px = ld<float>(c, player + 32), pz = ld<float>(c, player + 40);
    float sx = GlbShipPlace.get(c, 0), sz = GlbShipPlace.get(c, 2);
    place(p, 0, 82, 4, px, 0.0f, pz);
    place(p, 1, 83, 4, sx, 0.0f, sz);
    place(p, 2, 84, 4, sx, 0.0f, sz);
    place(p, 5, 74, 6, 3590.0f, 4.0f, 2240.0f, scale[0]);
    for (s32 k = 0; k < 3; k++) place(p, 6 + k, 75 + k, 6, 3590.0f, 4.1f, 2240.0f, scale[0]);
    for (s32 k = 0; k < 2; k++) place(p, 9 + k, 78 + k, 5, 3610.0f, 2.0f, 5000.0f, scale[1]);
    place(p, 11, 80, 4, 3590.0f, 4.0f, 2290.0f, scale[0]);
    if (layout == 0) place(p, 12, 81, 4, 3590.0f, 0.0f, 2290.0f, scale[2]);
    else place(p, 12, 81, 4, 3536.0f, 0.0f, 2240.0f, scale[3]);
}

// (): everything the set-up built, the standing layout's tiles and markers
// by the layout it recorded.
void GM_EndFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_EndFGMap);
    for (s32 n : {4, 6, 5}) call(c, self, dll_main_calls.B3D_DelScene, n);
    for (s32 n : {19, 21, 20, 22}) call(c, self, dll_main_calls.B3D_DelCamera, n);
    bool a = ld<u8>(c, L.at(c, L.GM_FGMapLayout)) == 0;
    call(c, self, L.at(c, a ? L.GM_EndFGMapLayoutA : L.GM_EndFGMapLayoutB));
    for (s32 n : {82, 83, 84, 74, 75, 76, 77, 78, 79, 80, 81}) call(c, self, dll_main_calls.B3D_DelModel, n);
}

void del_models(EeCtx* c, u32 self, s32 first, s32 last) {
    for (s32 n = first; n <= last; n++) call(c, self, dll_main_calls.B3D_DelModel, n);
}

// (pack): the tiles of layout A, with a copy of each tile of column 0 one
// map width east and of row 0 one map height south, and its markers. The
// copies and the markers' second places stop where their slots run out,
// so that the tear-down finds every model it built.
void GM_SetFGMapLayoutA_body(EeCtx* c, const MapScreenLayout& L) {
    Pack p{c, L, L.at(c, L.GM_SetFGMapLayoutA), arg(c, 0)};
    u32 tiles = L.at(c, L.GM_FGMapTileTblA);
    s32 copy = A_COPY_FIRST;
    for (s32 i = 0; i < A_TILES; i++) {
        u32 t = tiles + Tile::SIZE * (u32)i;
        s32 col = Tile::col.get(c, t), row = Tile::row.get(c, t);
        u32 entry = (u32)(TILE_ENTRY + i);
        place(p, entry, TILE_FIRST + i, 4, cell(col), 0.0f, cell(row));
        if (col == 0 && copy <= A_COPY_LAST) place(p, entry, copy++, 4, 8700.0f, 0.0f, cell(row));
        if (row == 0 && copy <= A_COPY_LAST) place(p, entry, copy++, 4, cell(col), 0.0f, 5100.0f);
    }
    u32 m3 = L.at(c, L.GM_FGMapMarkTblM3);
    for (s32 i = 0; i < A_M3_COUNT; i++) {
        u32 m = m3 + Mark::SIZE * (u32)i;
        place(p, 3, A_M3_FIRST + i, 4, Mark::x.get(c, m), 0.0f, Mark::z.get(c, m));
    }
    u32 m4 = L.at(c, L.GM_FGMapMarkTblM4A);
    s32 second = A_SECOND_FIRST;
    for (s32 i = 0; i < M4_COUNT; i++) {
        u32 m = m4 + Pair::SIZE * (u32)i;
        place(p, 4, M4_FIRST + i, 4, Pair::x1.get(c, m), 0.0f, Pair::z1.get(c, m));
        if (Pair::x2.get(c, m) != -1.0f && second <= A_SECOND_LAST)
            place(p, 4, second++, 4, Pair::x2.get(c, m), 0.0f, Pair::z2.get(c, m));
    }
}

void GM_EndFGMapLayoutA_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_EndFGMapLayoutA);
    del_models(c, self, TILE_FIRST, TILE_FIRST + A_TILES - 1);
    del_models(c, self, A_COPY_FIRST, A_COPY_LAST);
    del_models(c, self, A_M3_FIRST, A_M3_FIRST + A_M3_COUNT - 1);
    del_models(c, self, M4_FIRST, M4_FIRST + M4_COUNT - 1);
    del_models(c, self, A_SECOND_FIRST, A_SECOND_LAST);
}

// (pack): the tiles of layout B, a copy of each tile of column 0 one map
// width east (three at most, the slots of the copies being shared with
// the four fixed ones), four fixed copies and the markers.
void GM_SetFGMapLayoutB_body(EeCtx* c, const MapScreenLayout& L) {
    Pack p{c, L, L.at(c, L.GM_SetFGMapLayoutB), arg(c, 0)};
    u32 tiles = L.at(c, L.GM_FGMapTileTblB);
    s32 copy = B_COPY_FIRST;
    for (s32 i = 0; i < B_TILES; i++) {
        u32 t = tiles + Tile::SIZE * (u32)i;
        s32 col = Tile::col.get(c, t), row = Tile::row.get(c, t);
        u32 entry = (u32)(TILE_ENTRY + i);
        place(p, entry, TILE_FIRST + i, 4, cell(col), 0.0f, cell(row));
        if (col == 0 && copy < B_COPY_FIRST + B_COLUMN_COPIES) place(p, entry, copy++, 4, 2700.0f, 0.0f, cell(row));
    }
    place(p, 14, copy++, 4, 300.0f, 0.0f, 2100.0f);
    place(p, 14, copy++, 4, 2700.0f, 0.0f, 2100.0f);
    place(p, 25, copy++, 4, -300.0f, 0.0f, 1500.0f);
    place(p, 25, copy++, 4, 2100.0f, 0.0f, -300.0f);
    u32 m4 = L.at(c, L.GM_FGMapMarkTblM4B);
    for (s32 i = 0; i < M4_COUNT; i++) {
        u32 m = m4 + Mark::SIZE * (u32)i;
        place(p, 4, M4_FIRST + i, 4, Mark::x.get(c, m), 0.0f, Mark::z.get(c, m));
    }
    u32 m13 = L.at(c, L.GM_FGMapMarkTblM13);
    for (s32 i = 0; i < B_M13_COUNT; i++) {
        u32 m = m13 + Mark::SIZE * (u32)i;
        place(p, 13, B_M13_FIRST + i, 4, Mark::x.get(c, m), 0.0f, Mark::z.get(c, m));
    }
}

void GM_EndFGMapLayoutB_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_EndFGMapLayoutB);
    del_models(c, self, TILE_FIRST, TILE_FIRST + B_TILES - 1);
    del_models(c, self, B_COPY_FIRST, B_COPY_LAST);
    del_models(c, self, M4_FIRST, M4_FIRST + M4_COUNT - 1);
    del_models(c, self, B_M13_FIRST, B_M13_FIRST + B_M13_COUNT - 1);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc field_map_scene_funcs[] = {
    {&L.GM_SetFGMap, SIZE_UNKNOWN, layout_entry<L, GM_SetFGMap_body>},
    {&L.GM_EndFGMap, SIZE_UNKNOWN, layout_entry<L, GM_EndFGMap_body>},
    {&L.GM_SetFGMapLayoutA, SIZE_UNKNOWN, layout_entry<L, GM_SetFGMapLayoutA_body>},
    {&L.GM_EndFGMapLayoutA, SIZE_UNKNOWN, layout_entry<L, GM_EndFGMapLayoutA_body>},
    {&L.GM_SetFGMapLayoutB, SIZE_UNKNOWN, layout_entry<L, GM_SetFGMapLayoutB_body>},
    {&L.GM_EndFGMapLayoutB, SIZE_UNKNOWN, layout_entry<L, GM_EndFGMapLayoutB_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(field_map_scene, "the field map scene", field_map_scene_funcs, map_screen);

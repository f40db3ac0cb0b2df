// What the full-screen and corner dungeon maps do alike to the models and
// cameras of the dungeon-map scene.
#pragma once
#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_common.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

namespace dungeon_map {

// A modelling matrix (RwMatrix): rows right +0, up +16, at +32, position +48.
constexpr u32 POS_X = 48, POS_Y = 52, POS_Z = 56;

inline u32 model_rec(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_GetModel, n); }
inline u32 model_matrix(EeCtx* c, u32 self, s32 n) { return B3DModel::rootMatrix.get(c, model_rec(c, self, n)); }
inline u32 camera_matrix(EeCtx* c, u32 self, s32 n) {
    return B3DCamera::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetCamera, n));
}
inline bool model_shown(EeCtx* c, u32 self, s32 n) { return B3DModel::flags.get(c, model_rec(c, self, n)) & 1; }
inline void show_model(EeCtx* c, u32 self, s32 n) {
    u32 m = model_rec(c, self, n);
    B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) | 1);
}
inline void hide_model(EeCtx* c, u32 self, s32 n) {
    u32 m = model_rec(c, self, n);
    B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) & ~1u);
}
inline void matrix_update(EeCtx* c, u32 self, u32 m) { call(c, self, addr_of::B3D_MatrixUpdate, m); }
inline void scale_matrix(EeCtx* c, u32 self, u32 m, u32 scale) {
    call(c, self, dll_main_calls.B3D_ScaleObject, m, scale, 0);
}
inline void set_alpha(EeCtx* c, u32 self, s32 n, u32 alpha) {
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha & 0xFF, n, -1);
}
inline void set_blend(EeCtx* c, u32 self, s32 n, s32 mode) {
    call(c, self, dll_main_calls.B3D_ModelSetNodeBlend, n, -1, mode);
}
// Shown, both Z mask bits, translucent, at that alpha: how rooms and
// level models are drawn.
inline void show_translucent(EeCtx* c, u32 self, s32 n, u32 alpha) {
    show_model(c, self, n);
    call(c, self, dll_main_calls.B3D_ModelSetNodeZMask, n, -1, 3);
    set_blend(c, self, n, 3);
    set_alpha(c, self, n, alpha);
}
// The rows right, up and at of a matrix from three vectors at `axes`.
inline void set_rows(EeCtx* c, u32 m, u32 axes) {
    for (u32 r = 0; r < 3; r++)
        copy_words(c, m + 16 * r, axes + 12 * r, 12);
}
inline void set_position(EeCtx* c, u32 m, float x, float y, float z) {
    st<float>(c, m + POS_X, x), st<float>(c, m + POS_Y, y), st<float>(c, m + POS_Z, z);
}
inline void quat_to_matrix(EeCtx* c, u32 self, u32 m, float x, float y, float z, float w) {
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, x, y, z, w);
}

// The turn of a room about the vertical axis: minus the second angle of its
// quaternion (taken as w, x, y, z).
inline float room_turn(EeCtx* c, u32 self, const MapScreenLayout& L, u32 room) {
    using R = GM_DGMapRoomRec;
    GuestFrame f(c, 12);
    call(c, self, L.at(c, L.GM_QuatToEuler), f.addr(0), f.addr(4), f.addr(8), R::qw.get(c, room), R::qx.get(c, room),
         R::qy.get(c, room), R::qz.get(c, room));
    return -ld<float>(c, f.addr(4));
}
// Turns the whole matrix, rows and position, by the room's turn.
inline void turn_by_room(EeCtx* c, u32 self, const MapScreenLayout& L, u32 m, u32 room) {
    float a = room_turn(c, self, L, room);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, m, m, a);
}
// The player marker: facing the player's heading, at the player's place,
// turned by the room.
inline void place_player_marker(EeCtx* c, u32 self, const MapScreenLayout& L, u32 m, u32 player, u32 room) {
    call(c, self, dll_main_calls.sceVu0UnitMatrix, m);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, m, m, gm_marker_heading(ld<float>(c, player + 52)));
    matrix_update(c, self, m);
    set_position(c, m, ld<float>(c, player + 32), 0.0f, ld<float>(c, player + 40));
    turn_by_room(c, self, L, m, room);
}
}  // namespace dungeon_map

// What the corner and full-screen field maps share: their models, the
// vehicle marker and the turning of a marker to a heading.
#pragma once
#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_common.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

// The field map's vehicle byte: bits 0-6 the vehicle type, bit 7 riding.
constexpr u8 GM_VEHICLE_RIDING = 0x80, GM_VEHICLE_TYPE = 0x7F;
// The player marker's model (the vehicle markers: gm_vehicle_marker).
constexpr s32 GM_PLAYER_MARKER = 82;

// The marker of a vehicle type, -1 for a type without one.
inline s32 gm_vehicle_marker(u8 vehicle) {
    u8 type = vehicle & GM_VEHICLE_TYPE;
    return type == 1 ? 84 : type == 2 ? 83 : -1;
}

inline u32 gm_model(EeCtx* c, u32 self, s32 slot) { return call<u32>(c, self, addr_of::B3D_GetModel, slot); }
inline void gm_show_model(EeCtx* c, u32 model, bool drawn) {
    u16 f = B3DModel::flags.get(c, model);
    B3DModel::flags.set(c, model, (u16)(drawn ? f | 1 : f & 0xFFFE));
}
// The x and z of a model's root position (y stays).
inline void gm_place_model(EeCtx* c, u32 model, float x, float z) {
    u32 m = B3DModel::rootMatrix.get(c, model);
    st<float>(c, m + 48, x);
    st<float>(c, m + 56, z);
}
// A camera's frame position.
inline void gm_place_camera(EeCtx* c, u32 camera, float x, float y, float z) {
    u32 m = B3DCamera::rootMatrix.get(c, camera);
    st<float>(c, m + 48, x);
    st<float>(c, m + 52, y);
    st<float>(c, m + 56, z);
}

// Turns a marker by an angle about the vertical axis: the rows of its root
// matrix become those of the turn (the position stays), then the scale at
// guest address `scale` is applied to them.
inline void gm_turn_marker(EeCtx* c, u32 self, u32 model, float angle, u32 scale) {
    GuestFrame f(c, 64, 16);
    u32 t = f.addr(0);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, t);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, t, t, angle);
    u32 m = B3DModel::rootMatrix.get(c, model);
    for (u32 row = 0; row < 48; row += 16)
        copy_words(c, m + row, t + row, 12);
    call(c, self, addr_of::B3D_MatrixUpdate, m);
    call(c, self, dll_main_calls.B3D_ScaleObject, m, scale, 0);
}

// A copy of an RwV3d of the module's data in the caller's frame, which is
// what the scale calls are given.
inline void gm_copy_vector(EeCtx* c, u32 to, u32 from) {
    copy_words(c, to, from, 12);
}

// The closes hide the player and vehicle markers and give them the
// closing scale.
inline void gm_close_markers(EeCtx* c, u32 self, u32 scale) {
    for (s32 slot : {82, 83, 84}) {
        u32 m = gm_model(c, self, slot);
        gm_show_model(c, m, false);
        call(c, self, dll_main_calls.B3D_ScaleObject, B3DModel::rootMatrix.get(c, m), scale, 0);
    }
}

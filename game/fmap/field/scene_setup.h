// What the field's scene set-up and area set-up share: the main
// executable's 3-D layer functions they call by guest address (the others
// are entries of dll_main_calls) and the way to the field task's work.
#pragma once
#include "game/dlls/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

namespace field_scene {
constexpr u32 B3D_GetModel = 0x1178E0, B3D_GetCamera = 0x119CD0, B3D_GetParticle = 0x11A858,
              B3D_MatrixUpdate = 0x11B278, RwFrameUpdateObjects = 0x1BAA18;

// FMAP_TaskWork: the word +4 of the task record FMAP_taskRecPtr points to.
inline u32 task_work(EeCtx* c, const FieldLayout& L) {
    return ld<u32>(c, ld<u32>(c, L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo)) + 4);
}
// The render group: the low byte of the scene word of scene index n.
inline u8 render_group(EeCtx* c, u32 work, s32 n) {
    return ld<u8>(c, FMAP_TaskWork::sceneSlot.at(work) + 4 * (u32)n);
}
// The area directory chunk's payload address.
inline u32 area_dir(EeCtx* c, const FieldLayout& L, u32 self, u32 work) {
    return call<u32>(c, self, L.at(c, L.FMAP_maddress), (s32)FMAP_TaskWork::areaHandle.get(c, work));
}
}  // namespace field_scene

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

// The render group: the low byte of the scene word of scene index n.
inline u8 render_group(EeCtx* c, u32 work, s32 n) {
    return ld<u8>(c, FMAP_TaskWork::sceneSlot.at(work) + 4 * (u32)n);
}
}  // namespace field_scene

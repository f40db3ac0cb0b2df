// What the field's scene set-up and area set-up share: the main
// executable's functions they call through dll_main_calls and the render
// group.
#pragma once
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

namespace field_scene {

// The render group: the low byte of the scene word of scene index n.
inline u8 render_group(EeCtx* c, u32 work, s32 n) {
    return ld<u8>(c, FMAP_TaskWork::sceneSlot.at(work) + 4 * (u32)n);
}
}  // namespace field_scene

// What the battle stage's and the presentation control's bodies share: the
// fatal stop with a message of the image and the stage's records.
#pragma once
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_error.h"
#include "game/sento/sento_layout.h"
#include "game/sento/stage/stage_records.h"

// A battle unit's model slot, -1 for a unit without a model.
inline s32 sento_unit_model(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    return sento_call<s32>(c, self, L, L.SES_GetModelID, unit);
}
// A file's block in FIFO memory: the handle under the file's key.
inline s32 sento_file_block(EeCtx* c, u32 self, u32 file) {
    return call<s32>(c, self, addr_of::FIFO_GetHandle, call<s32>(c, self, addr_of::DISC_GetFifoId, file));
}
// Gives a block back once its data has been taken: unlocked, then opened,
// so that it stays cached under its key but may be reclaimed.
inline void sento_release_block(EeCtx* c, u32 self, s32 block) {
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
}

// Takes 2-D prim `id` for a mark over the battle view: the battle camera
// (3), layer 3, blended, scale 1, no turn, with its flags, priority and
// texture; the caller sets the rest. Its address.
inline u32 sento_overlay_prim(EeCtx* c, u32 self, s32 id, u16 flags, u8 priority, s16 texture) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, id);
    B3D2DPrim::flags.set(c, p, flags);
    B3D2DPrim::camera.set(c, p, 3);
    B3D2DPrim::blend.set(c, p, 1);
    B3D2DPrim::priority.set(c, p, priority);
    B3D2DPrim::layer.set(c, p, 3);
    B3D2DPrim::texture.set(c, p, texture);
    B3D2DPrim::scale.set(c, p, 1.0f);
    st<u32>(c, p + B3D2DPrim::angle.off, 0);
    return p;
}

// The game's fatal stop with a message text of the image (a row of the
// layout) and four zero values; it does not come back.
[[noreturn]] inline void sento_stop(EeCtx* c, u32 self, const SentoLayout& L, const Off& message) {
    sys_error3(c, self, L.at(c, message), 0u, 0u, 0u, 0u);
}

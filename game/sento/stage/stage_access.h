// What the battle stage's and the presentation control's bodies share: the
// main executable's functions they call by guest address (the others are
// entries of dll_main_calls), the fatal stop with a message of the image,
// and the stage's records.
#pragma once
#include "game/dlls/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_error.h"
#include "game/sento/sento_layout.h"
#include "game/sento/stage/stage_records.h"

// The main executable's functions with a guest address. Called as
//     call<u32>(c, self, sento_ext::B3D_GetCamera, 3);
// those without one through their call-table entry:
//     call<s32>(c, self, dll_main_calls.B3D_MakeLight, 0, 0);
namespace sento_ext {
constexpr u32 memset = 0x26D084;
constexpr u32 SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468;
constexpr u32 _DISC_RegistReadFile = 0x1094F8, DISC_ReadEndChk = 0x1098F0, DISC_GetFifoId = 0x109DD8;
constexpr u32 FIFO_GetAddress = 0x126430, FIFO_GetHandle = 0x1264B0, FIFO_OpenMemory = 0x126750;
constexpr u32 B3D_SetImageTexture = 0x1159F8;
constexpr u32 B3D_GetModel = 0x1178E0, B3D_TransformGeometryTextureUV = 0x118470,
              B3D_ModelSetMaterialAlpha = 0x118598, B3D_ModelSetMaterialColorInFrame = 0x118638,
              B3D_ModelGetFrame = 0x1188D8, B3D_GetAnimationDuration = 0x119490, B3D_GetCamera = 0x119CD0,
              B3D_Get2DDrawPrim = 0x11A220, B3D_Link2DDrawPrim = 0x11A278, B3D_UnLink2DDrawPrim = 0x11A350,
              B3D_GetParticle = 0x11A858, B3D_ParticleSetEmitterFlags = 0x11A8B0,
              B3D_ParticleGetEmitterFlags = 0x11ABC8, B3D_ParticleGetFrame = 0x11AEF8,
              B3D_MatrixUpdate = 0x11B278, B3D_SetMatrixLookAt = 0x11B3E0;
constexpr u32 SLC_StartLoadBg = 0x12E2D0, SLC_StartLoadCamera = 0x12E738, SLC_GetOPCamera = 0x12EAA0;
constexpr u32 SWEF_BlurMake = 0x101078, SWEF_BlurRemove = 0x1011A8;
constexpr u32 B3D_DelTexture = 0x1165C8, LDBA_RemoveBtlAnm = 0x129668, LDBE_OpenBtlEff = 0x129A48,
              LDVREK_ClearPartsInfo = 0x12B9C0;
constexpr u32 SWEF_GetLFilterForBattle = 0x101818;
constexpr u32 FSF_PrintPos = 0x122710, FSF_SetFont = 0x122BE0, FSF_SetDispArea = 0x122C60,
              FSF_SetFontColor = 0x123198, FSF_SetPriority = 0x123318;
constexpr u32 SWEF_BlurStart = 0x101248, SWEF_BlurStop = 0x1013F0;
constexpr u32 SNDDRV_GetStat = 0x1103A0, RwV3dNormalize = 0x1B4B28;
constexpr u32 RwMatrixMultiply = 0x1B0E78, RwMatrixOrthoNormalize = 0x1B10B8, RwV3dTransformPoint = 0x1B4CF0,
              RwV3dTransformVector = 0x1B4D70, RwFrameScale = 0x1BA328, RwFrameGetLTM = 0x1BA9D8,
              RwFrameUpdateObjects = 0x1BAA18;
}  // namespace sento_ext

// A battle unit's model slot, -1 for a unit without a model.
inline s32 sento_unit_model(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    return sento_call<s32>(c, self, L, L.SES_GetModelID, unit);
}
// A file's block in FIFO memory: the handle under the file's key.
inline s32 sento_file_block(EeCtx* c, u32 self, u32 file) {
    return call<s32>(c, self, sento_ext::FIFO_GetHandle, call<s32>(c, self, sento_ext::DISC_GetFifoId, file));
}
// Gives a block back once its data has been taken: unlocked, then opened,
// so that it stays cached under its key but may be reclaimed.
inline void sento_release_block(EeCtx* c, u32 self, s32 block) {
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, sento_ext::FIFO_OpenMemory, block);
}

// Takes 2-D prim `id` for a mark over the battle view: the battle camera
// (3), layer 3, blended, scale 1, no turn, with its flags, priority and
// texture; the caller sets the rest. Its address.
inline u32 sento_overlay_prim(EeCtx* c, u32 self, s32 id, u16 flags, u8 priority, s16 texture) {
    u32 p = call<u32>(c, self, sento_ext::B3D_Get2DDrawPrim, id);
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

// Main-executable functions the NPC, event and field-effect code calls by
// their guest address.
#pragma once
#include "game/guest.h"

namespace npc_ext {
constexpr u32 SYS_GetVsyncVal = 0x10F168;
constexpr u32 SNDDRV_StartSound = 0x110200, SNDDRV_StopSound = 0x110460, SNDDRV_GetStat = 0x1103A0;
constexpr u32 B3D_GetModel = 0x1178E0, B3D_ModelGetFrame = 0x1188D8, B3D_GetAnimationDuration = 0x119490,
              B3D_MatrixUpdate = 0x11B278, B3D_GetParticle = 0x11A858;
constexpr u32 LDVREK_SceneSetModel = 0x12BA48;
constexpr u32 RwFrameGetLTM = 0x1BA9D8, RpHAnimIDGetIndex = 0x141E70;
constexpr u32 B3D_GetCamera = 0x119CD0;
constexpr u32 B3D_TransformGeometryTextureUV = 0x118470, B3D_ModelSetMaterialAlpha = 0x118598,
              B3D_ModelSetMaterialColorInFrame = 0x118638, B3D_ModelSetTexture = 0x1187F8;
constexpr u32 B3D_ParticleGetEmitterFlags = 0x11ABC8, B3D_ParticleSetEmitterFlags = 0x11A8B0;
constexpr u32 B3D_Get2DDrawPrim = 0x11A220, B3D_Link2DDrawPrim = 0x11A278, B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 sinf = 0x1356F0;
}  // namespace npc_ext

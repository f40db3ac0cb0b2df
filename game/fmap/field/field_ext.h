// Main-executable functions the field engine calls by their guest address.
#pragma once
#include "game/guest.h"

namespace field_ext {
constexpr u32 SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468;
constexpr u32 DISC_ReadEndChk = 0x1098F0, DISC_GetFifoId = 0x109DD8;
constexpr u32 FIFO_GetHandle = 0x1264B0, FIFO_OpenMemory = 0x126750;
constexpr u32 FIFO_GetAddress = 0x126430, DISC_RegistReadFile = 0x1094F8, DISC_ReadCancel = 0x109B18;
constexpr u32 B3D_GetModel = 0x1178E0, B3D_GetAnimationDuration = 0x119490;
constexpr u32 B3D_GetCamera = 0x119CD0, B3D_GetParticle = 0x11A858, B3D_MatrixUpdate = 0x11B278,
              B3D_SetMatrixLookAt = 0x11B3E0, RwFrameUpdateObjects = 0x1BAA18, RND_Godo0 = 0x10DF40;
constexpr u32 LDVREK_SetModel = 0x129E78, LDVREK_RemoveModel = 0x12B528, LDVREK_GetVREKStat = 0x12B9A0,
              LDVREK_SceneSetModel = 0x12BA48, LDVREK_LightModelDisp = 0x12BBB8;
}  // namespace field_ext

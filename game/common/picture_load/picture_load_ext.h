// The main executable's functions with known addresses that the sub-menu's
// windows, the title's pictures and initial-data load, the sound test and
// the staff roll reach to load files and pictures, beyond the window
// toolkit's list: the disc reads and their FIFO blocks, and the textures of
// the pictures they load.
#pragma once
#include "game/guest.h"

namespace picture_load_ext {
constexpr u32 _DISC_RegistReadFile = 0x1094F8, DISC_ReadEndChk = 0x1098F0, DISC_ReadCancel = 0x109B18,
              DISC_GetFifoId = 0x109DD8, FIFO_GetAddress = 0x126430, FIFO_GetHandle = 0x1264B0,
              FIFO_OpenMemory = 0x126750, B3D_SetImageTexture = 0x1159F8, B3D_DelTexture = 0x1165C8;
}  // namespace picture_load_ext

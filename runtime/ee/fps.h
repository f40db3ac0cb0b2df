// Frame pacing: the host replacements of the game's two pacing setters, and
// the QORVEL_FPS switch that forces one vertical blank per frame.
#pragma once
#include "runtime/ee/memory.h"

// Replaces _rwDMAMinVsyncCntSet: RenderWare's minimum number of vertical
// blanks between flips (a0's low byte), kept as a byte at guest 0x3C941C.
void hle_rwDMAMinVsyncCntSet(EeCtx* c);
// Replaces SYS_VsyncWakeUp: the game's main-loop interval in vertical blanks
// (a0), kept as a word at guest 0x442CC8.
void hle_SYS_VsyncWakeUp(EeCtx* c);

// 1 when QORVEL_FPS asks for 60 frames per second (a number of 60 or more);
// read once, at the first call.
int fps_sixty();

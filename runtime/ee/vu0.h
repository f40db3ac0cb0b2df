// VU0 macro mode: COP2 instructions executed by the EE on the VU0 registers
// of the calling thread's context (VF0-VF31, VI0-VI15, ACC, Q, I, flags).
#pragma once
#include "runtime/ee/memory.h"

// Performs one VU0 macro instruction word on the context.
void vu0_exec(EeCtx* c, u32 word);
// CFC2 and CTC2: the VU0 control registers by number (0-15 VI, 16 status,
// 17 MAC, 18 clip, 21 I, 22 Q, 29 VPU-STAT, 31 CMSAR1).
u32 vu0_cfc2(EeCtx* c, int reg);
void vu0_ctc2(EeCtx* c, int reg, u32 value);

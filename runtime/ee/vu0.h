// VU0 macro mode: COP2 instructions executed by the EE on the VU0 registers
// of the calling thread's context (VF0-VF31, VI0-VI15, ACC, Q, I, flags).
#pragma once
#include "runtime/ee/memory.h"
#include "runtime/ee/vu0_exec.h"

// Performs one VU0 macro instruction word on the context, decoded at run time.
void vu0_exec_word(EeCtx* c, u32 word);

// Performs one VU0 macro instruction word on the context. A word the
// compiler knows (a constant of the macro code) is decoded at compile time
// and the operation inlined; any other goes to vu0_exec_word. Both run the
// same body, so the results are the same bits.
[[gnu::always_inline]] inline void vu0_exec(EeCtx* c, u32 word) {
    if (__builtin_constant_p(word)) vu0_impl::exec(c, word);
    else vu0_exec_word(c, word);
}

// CFC2 and CTC2: the VU0 control registers by number (0-15 VI, 16 status,
// 17 MAC, 18 clip, 21 I, 22 Q, 29 VPU-STAT, 31 CMSAR1).
u32 vu0_cfc2(EeCtx* c, int reg);
void vu0_ctc2(EeCtx* c, int reg, u32 value);

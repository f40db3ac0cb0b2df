// The IOP side: SIF DMA, commands and RPC, and the IOP servers.
#pragma once
#include "memory.h"

// Starts the SIF and the IOP services; called once by kernel_init.
void iop_init();
// 1 when the IOP side has replies or calls waiting for the EE.
int iop_pending();
// The SIF system calls 118-122; `iform` is 1 for the interrupt-context form.
u32 sif_syscall(EeCtx* c, int number, int iform, u32 a0, u32 a1, u32 a2);

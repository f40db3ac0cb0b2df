// The IOP side: SIF DMA, commands and RPC, and the IOP servers.
#pragma once
#include "runtime/ee/memory.h"

// Starts the SIF and the IOP services; called once by kernel_init.
void iop_init();
// 1 when the IOP side has replies or calls waiting for the EE.
int iop_pending();
// The SIF system calls 118-122; `iform` is 1 for the interrupt-context form.
u32 sif_syscall(EeCtx* c, int number, int iform, u32 a0, u32 a1, u32 a2);
// Writes the waiting replies one by one into the EE library's receive
// buffer and calls `raise` (the SIF0 interrupt) after each, so the EE's
// handler consumes a packet before the next overwrites it. Run by the
// kernel's interrupt pass under the kernel lock.
void iop_deliver(EeCtx* c, void (*raise)(EeCtx* c));
// Advances the queue of calls from IOP modules to EE servers; the kernel's
// interrupt pass runs it first, before iop_pending and iop_deliver.
void iop_kick(EeCtx* c);

// Loads the IOP module at `path` (as the game gave it to the module loader)
// from the disc and starts it in the IOP interpreter; 0 when it loaded and
// stayed resident, -1 otherwise.
int iop_lle_load(const char* path);

// The IOP's transfer-end interrupt for SPU2 core `core`: marks the core's
// transfer as ended and asks running IOP code for an interrupt pass.
void iop_lle_trans_done(int core);

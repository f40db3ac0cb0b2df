// The console's kernel library: each call is the SYSCALL instruction of its
// call number, made as the console makes it. The caller's arguments are
// already in a0..a3 where the kernel reads them; the call number goes to v1
// (negative for the forms an interrupt handler uses) and the kernel's
// result comes back in v0. The SYSCALL is reported at the wrapper's call
// site (ra - 8), so the kernel's logs name the game function that called.
#include "game/main/lib/sce.h"

void sce_syscall(EeCtx* c, s32 num) {
    c->r[R_V1].d[0] = sext32((u32)num);
    rt_syscall(c, c->r[R_RA].w[0] - 8);
}

// The handler's argument (a3) is 0 for the plain forms.
void AddIntcHandler(EeCtx* c) {
    c->r[R_A3].d[0] = 0;
    sce_syscall(c, 16);
}
void AddIntcHandler2(EeCtx* c) { sce_syscall(c, 16); }
void RemoveIntcHandler(EeCtx* c) { sce_syscall(c, 17); }
void AddDmacHandler(EeCtx* c) {
    c->r[R_A3].d[0] = 0;
    sce_syscall(c, 18);
}
void AddDmacHandler2(EeCtx* c) { sce_syscall(c, 18); }
void RemoveDmacHandler(EeCtx* c) { sce_syscall(c, 19); }
void EnableIntc(EeCtx* c) { sce_syscall(c, 20); }
void DisableIntc(EeCtx* c) { sce_syscall(c, 21); }
void EnableDmac(EeCtx* c) { sce_syscall(c, 22); }
void DisableDmac(EeCtx* c) { sce_syscall(c, 23); }
void iEnableIntc(EeCtx* c) { sce_syscall(c, -26); }
void iDisableIntc(EeCtx* c) { sce_syscall(c, -27); }
void iEnableDmac(EeCtx* c) { sce_syscall(c, -28); }
void iDisableDmac(EeCtx* c) { sce_syscall(c, -29); }

void CreateThread(EeCtx* c) { sce_syscall(c, 32); }
void DeleteThread(EeCtx* c) { sce_syscall(c, 33); }
void StartThread(EeCtx* c) { sce_syscall(c, 34); }
void ExitThread(EeCtx* c) { sce_syscall(c, 35); }
void ExitDeleteThread(EeCtx* c) { sce_syscall(c, 36); }
void TerminateThread(EeCtx* c) { sce_syscall(c, 37); }
void iTerminateThread(EeCtx* c) { sce_syscall(c, -38); }
void ChangeThreadPriority(EeCtx* c) { sce_syscall(c, 41); }
void iChangeThreadPriority(EeCtx* c) { sce_syscall(c, -42); }
void RotateThreadReadyQueue(EeCtx* c) { sce_syscall(c, 43); }
void iRotateThreadReadyQueue(EeCtx* c) { sce_syscall(c, -44); }
void ReleaseWaitThread(EeCtx* c) { sce_syscall(c, 45); }
void iReleaseWaitThread(EeCtx* c) { sce_syscall(c, -46); }
void GetThreadId(EeCtx* c) { sce_syscall(c, 47); }
void ReferThreadStatus(EeCtx* c) { sce_syscall(c, 48); }
void iReferThreadStatus(EeCtx* c) { sce_syscall(c, -49); }
void SleepThread(EeCtx* c) { sce_syscall(c, 50); }
void WakeupThread(EeCtx* c) { sce_syscall(c, 51); }
void iWakeupThread(EeCtx* c) { sce_syscall(c, -52); }
void CancelWakeupThread(EeCtx* c) { sce_syscall(c, 53); }
void iCancelWakeupThread(EeCtx* c) { sce_syscall(c, -54); }
void SuspendThread(EeCtx* c) { sce_syscall(c, 55); }
void iSuspendThread(EeCtx* c) { sce_syscall(c, -56); }
void ResumeThread(EeCtx* c) { sce_syscall(c, 57); }
void iResumeThread(EeCtx* c) { sce_syscall(c, -58); }

void CreateSema(EeCtx* c) { sce_syscall(c, 64); }
void DeleteSema(EeCtx* c) { sce_syscall(c, 65); }
void SignalSema(EeCtx* c) { sce_syscall(c, 66); }
void iSignalSema(EeCtx* c) { sce_syscall(c, -67); }
void WaitSema(EeCtx* c) { sce_syscall(c, 68); }
void PollSema(EeCtx* c) { sce_syscall(c, 69); }
void iPollSema(EeCtx* c) { sce_syscall(c, -70); }
void ReferSemaStatus(EeCtx* c) { sce_syscall(c, 71); }
void iReferSemaStatus(EeCtx* c) { sce_syscall(c, -72); }

void FlushCache(EeCtx* c) { sce_syscall(c, 100); }
void iFlushCache(EeCtx* c) { sce_syscall(c, -104); }

// DI and EI on the COP0 Status word; the old state of its EIE bit.
void DIntr(EeCtx* c) {
    u32 was = (rt_mfc0(c, 12) >> 16) & 1;
    rt_di(c);
    ret(c, was);
}
void EIntr(EeCtx* c) {
    u32 was = (rt_mfc0(c, 12) >> 16) & 1;
    rt_ei(c);
    ret(c, was);
}

// The cache-line loops of these calls have nothing to write back or drop:
// guest memory is the only copy of the data, and DMA reads it directly.
GAME_FUNC(SyncDCache, 0x279A18, SIZE_UNKNOWN) { enter(c, 0x279A18); }
void iSyncDCache(EeCtx*) {}
void InvalidDCache(EeCtx*) {}
void iInvalidDCache(EeCtx*) {}

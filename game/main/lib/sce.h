// The console's system libraries as the game links them: the kernel calls,
// the SIF library (IOP start-up, remote calls, IOP heap, SIF DMA), the pad
// library, the disc library's clock read and the VU0 maths library. They
// are translated functions on the guest ABI like the game's own code:
// arguments in a0.. and f12.., results in v0 or f0. Kernel calls are system
// calls into the runtime's EE kernel; the SIF and pad libraries speak the
// SIF packet protocol to the runtime's IOP side.
#pragma once
#include "game/guest.h"
#include "game/own_addresses.h"

// ---- Kernel calls ------------------------------------------------------------
//
// Each is the SYSCALL of its call number with the caller's a0..a3 (an "i"
// form passes the negative number); v0 is the kernel's result. CreateThread
// and CreateSema take the guest address of their parameter record
// (CreateThread: +4 entry, +8 stack, +12 stack size, +16 global pointer,
// +20 initial priority, +28 attributes, +32 option; CreateSema: +0 count,
// +4 maximum, +8 initial count, +16 attributes, +20 option).

void AddIntcHandler(EeCtx* c);      // (cause, handler, next) -> id or -1; the handler's argument is 0
void AddIntcHandler2(EeCtx* c);     // (cause, handler, next, argument)
void RemoveIntcHandler(EeCtx* c);   // (cause, id)
void AddDmacHandler(EeCtx* c);      // (channel, handler, next) -> id or -1
void AddDmacHandler2(EeCtx* c);     // (channel, handler, next, argument)
void RemoveDmacHandler(EeCtx* c);   // (channel, id)
void EnableIntc(EeCtx* c);          // (cause) -> 1 when it was disabled
void DisableIntc(EeCtx* c);
void EnableDmac(EeCtx* c);
void DisableDmac(EeCtx* c);
void iEnableIntc(EeCtx* c);
void iDisableIntc(EeCtx* c);
void iEnableDmac(EeCtx* c);
void iDisableDmac(EeCtx* c);

void CreateThread(EeCtx* c);        // (parameter record) -> id or -1
void DeleteThread(EeCtx* c);        // (id)
void StartThread(EeCtx* c);         // (id, argument)
void ExitThread(EeCtx* c);          // does not return
void ExitDeleteThread(EeCtx* c);    // does not return
void TerminateThread(EeCtx* c);     // (id)
void iTerminateThread(EeCtx* c);
void ChangeThreadPriority(EeCtx* c);   // (id, priority) -> old priority
void iChangeThreadPriority(EeCtx* c);
void RotateThreadReadyQueue(EeCtx* c); // (priority)
void iRotateThreadReadyQueue(EeCtx* c);
void ReleaseWaitThread(EeCtx* c);   // (id)
void iReleaseWaitThread(EeCtx* c);
void GetThreadId(EeCtx* c);         // () -> the caller's id
void ReferThreadStatus(EeCtx* c);   // (id, 48-byte status record)
void iReferThreadStatus(EeCtx* c);
void SleepThread(EeCtx* c);
void WakeupThread(EeCtx* c);        // (id)
void iWakeupThread(EeCtx* c);
void CancelWakeupThread(EeCtx* c);  // (id) -> old wakeup count
void iCancelWakeupThread(EeCtx* c);
void SuspendThread(EeCtx* c);       // (id)
void iSuspendThread(EeCtx* c);
void ResumeThread(EeCtx* c);        // (id)
void iResumeThread(EeCtx* c);

void CreateSema(EeCtx* c);          // (parameter record) -> id or -1
void DeleteSema(EeCtx* c);          // (id)
void SignalSema(EeCtx* c);          // (id)
void iSignalSema(EeCtx* c);
void WaitSema(EeCtx* c);            // (id): blocks until signalled
void PollSema(EeCtx* c);            // (id) -> id, or -419 when the count is 0
void iPollSema(EeCtx* c);
void ReferSemaStatus(EeCtx* c);     // (id, status block): count, maximum, initial, waiting threads
void iReferSemaStatus(EeCtx* c);

// Interrupts off (DIntr) and on (EIntr): the COP0 Status EIE bit; each
// returns 1 when interrupts were enabled before. Interrupt handlers run only
// at system calls and preemption points, so code between the two that makes
// neither is never interrupted.
void DIntr(EeCtx* c);
void EIntr(EeCtx* c);

// The data cache: guest memory is always coherent, so these do nothing.
void FlushCache(EeCtx* c);          // (mode): the kernel's call 100
void iFlushCache(EeCtx* c);
void SyncDCache(EeCtx* c);          // (first, last)
void iSyncDCache(EeCtx* c);
void InvalidDCache(EeCtx* c);       // (first, last)
void iInvalidDCache(EeCtx* c);

// ---- SIF ------------------------------------------------------------------

// SIF DMA and registers (kernel calls 118 to 122).
void sceSifSetDma(EeCtx* c);        // (array of {source, destination, size, attributes}, count) -> id, 0 = not queued
void isceSifSetDma(EeCtx* c);
void sceSifDmaStat(EeCtx* c);       // (id) -> 0 or more while the copy runs, negative once done
void isceSifDmaStat(EeCtx* c);
void sceSifSetReg(EeCtx* c);        // (register, value)
void sceSifGetReg(EeCtx* c);        // (register) -> value

// IOP start-up.
void sceSifInitRpc(EeCtx* c);       // (mode)
void sceSifRebootIop(EeCtx* c);     // (image path) -> non-zero when accepted
void sceSifSyncIop(EeCtx* c);       // () -> non-zero once the reboot has finished
void sceFsReset(EeCtx* c);
void sceSifLoadFileReset(EeCtx* c);
void sceSifInitIopHeap(EeCtx* c);   // () -> 0
void sceSifLoadModule(EeCtx* c);    // (path, argument length, arguments) -> module id, negative on failure

// Remote calls. The client record (64 bytes, the caller's):
//   +0 packet number, +4 packet address, +8 call number, +12 in progress,
//   +16 command answered last, +20 server's receive buffer, +24 client
//   buffer, +28 end function, +32 end argument, +36 server (non-zero once
//   the server exists).
void sceSifBindRpc(EeCtx* c);       // (client, server id, mode) -> 0, negative on failure
void sceSifCallRpc(EeCtx* c);       // (client, function, mode, send, send size, receive, receive size, end function, end argument)
void sceSifCheckStatRpc(EeCtx* c);  // (client) -> non-zero while a call is in progress

// IOP memory.
void sceSifAllocIopHeap(EeCtx* c);  // (size) -> IOP address, 0 when none
void sceSifFreeIopHeap(EeCtx* c);   // (address) -> 0

// The SIF library's interrupt handler (DMAC channel 5): consumes one packet
// of the receive buffer. Installed by sceSifInitRpc.
void sceSifCmdIntrHdlr(EeCtx* c);

// ---- Sound --------------------------------------------------------------------

void sceSdRemoteInit(EeCtx* c);     // () binds the SPU2 library's remote interface
void sceSdRemote(EeCtx* c);         // (1, command, a, b) -> the answer, once the command is done
void sceMSIn_Init(EeCtx* c);        // (descriptor) -> 0, -1 when refused
void sceMSIn_PutMsg(EeCtx* c);      // (descriptor, 0, message word) -> 0, -1 when refused or full
void sceMSIn_PutHsMsg(EeCtx* c);    // (descriptor, 0, message address) -> 0, -1 when refused or full

// ---- Pads ------------------------------------------------------------------

void scePadInit(EeCtx* c);          // (mode) -> 1
void scePadPortOpen(EeCtx* c);      // (port, slot, 256-byte pad area) -> 1, 0 when refused
void scePadRead(EeCtx* c);          // (port, slot, 32-byte buffer) -> data length, 0 = none
void scePadInfoMode(EeCtx* c);      // (port, slot, term, offset)
void scePadSetMainMode(EeCtx* c);   // (port, slot, mode, lock) -> 1 when accepted
void scePadGetReqState(EeCtx* c);   // (port, slot) -> 0 complete, 1 failed, 2 busy

// ---- Disc clock ------------------------------------------------------------

// (8-byte record) -> 1: +0 status 0, +1 second, +2 minute, +3 hour, +4 0,
// +5 day, +6 month, +7 year of the century, each one byte of BCD, from the
// host's local clock.
void sceCdReadClock(EeCtx* c);

// ---- Host files ------------------------------------------------------------
//
// The development host's files, for the placement editor's files: host
// replacements (sce_hostfs.cpp over runtime/iop/hostfs.h), off unless QORVEL_HOSTFS=1 and then
// confined to hostfs/ in the settings folder. Names are "host:" or "hostN:"
// paths; flags 1 (read only) or 0x602 (write only, create, truncate: the old
// file is replaced only at a close after complete writes). Results are
// negative on failure.
void sceOpen(EeCtx* c);             // (name, flags) -> descriptor
void sceRead(EeCtx* c);             // (descriptor, buffer, bytes) -> bytes read, at most 1 MiB
void sceWrite(EeCtx* c);            // (descriptor, buffer, bytes) -> bytes written
void sceClose(EeCtx* c);            // (descriptor) -> 0
void sceRemove(EeCtx* c);           // (name) -> 0 when the regular file was removed

// ---- VU0 maths library --------------------------------------------------------
//
// Vectors are four floats, matrices four rows of four floats, both 16-byte
// aligned (see sce_vu0.cpp for the row convention).

void sceVu0UnitMatrix(EeCtx* c);    // (m0)
void sceVu0CopyVector(EeCtx* c);    // (v0, v1): v0 = v1
void sceVu0AddVector(EeCtx* c);     // (v0, v1, v2): v0 = v1 + v2
void sceVu0InnerProduct(EeCtx* c);  // (v0, v1) -> f0 = x0 x1 + y0 y1 + z0 z1
void sceVu0Normalize(EeCtx* c);     // (v0, v1): v0.xyz = v1.xyz / |v1.xyz|, v0.w = v1.w
void sceVu0ApplyMatrix(EeCtx* c);   // (v0, m0, v1): v0 = m0 applied to v1
void sceVu0MulMatrix(EeCtx* c);     // (m0, m1, m2): m0 = m1 applied to each row of m2
void sceVu0RotMatrixX(EeCtx* c);    // (m0, m1, f12 angle): m0 = m1 turned about x
void sceVu0RotMatrixY(EeCtx* c);
void sceVu0RotMatrixZ(EeCtx* c);

// ---- Library internals -------------------------------------------------------
//
// The libraries keep their state in guest memory, in a page of the kernel's
// memory that the game never uses (our choice: the console's own libraries
// keep theirs in the executable's data, at addresses no caller relies on).

constexpr u32 SCE_LIB_AREA = 0x00010000;
constexpr u32 SCE_SIF_STATE = SCE_LIB_AREA + 0x000;    // SIF library words
constexpr u32 SCE_SIF_RECV = SCE_LIB_AREA + 0x040;     // receive buffer of IOP packets (64 bytes)
constexpr u32 SCE_HEAP_CLIENT = SCE_LIB_AREA + 0x100;  // client of the IOP heap server
constexpr u32 SCE_LOAD_CLIENT = SCE_LIB_AREA + 0x140;  // client of the module loader
constexpr u32 SCE_PAD_CLIENT = SCE_LIB_AREA + 0x180;   // client of the pad server
constexpr u32 SCE_PAD_STATE = SCE_LIB_AREA + 0x1C0;    // pad library words
constexpr u32 SCE_HEAP_BLOCKS = SCE_LIB_AREA + 0x200;  // IOP heap blocks (64 x 12 bytes)
constexpr u32 SCE_HEAP_BLOCK_COUNT = 64;
constexpr u32 SCE_SD_CLIENT = SCE_LIB_AREA + 0x500;    // client of the SPU2 library's server
constexpr u32 LIBC_STATE = SCE_LIB_AREA + 0x540;       // the C library's words (below)
constexpr u32 LIBC_STRTOK_NEXT = LIBC_STATE + 0x0;     // where strtok goes on, 0 for nowhere

// The SYSCALL of kernel call `num` with the arguments in a0..a3; v0 holds
// the result.
void sce_syscall(EeCtx* c, s32 num);
// One remote call on one of the libraries' own clients: binds it to `sid`
// first when needed, then calls `fn` with `req_size` bytes from `req` and
// waits for `reply_size` bytes at `reply`. False when the server cannot be
// bound or the call is refused.
bool sce_sif_rpc(EeCtx* c, u32 client, u32 sid, u32 fn, u32 req, u32 req_size, u32 reply, u32 reply_size);

// ---- Graphics library ------------------------------------------------------------
//
// A display environment is five u64 register values: PMODE +0, SMODE2 +8,
// DISPFB +16, DISPLAY +24, BGCOLOR +32. A drawing environment is eight A+D
// pairs {value, register}: FRAME, ZBUF, XYOFFSET, SCISSOR, PRMODECONT,
// COLCLAMP, DTHE, TEST, of context 1 (sceGsSetDefDrawEnv) or 2 (...Env2).
// A double-buffer record holds display environments 0 and 1 at +0 and +40
// and the two buffers' GIF packets (a tag and 16 A+D pairs) at +80 and +448.
void sceGsResetGraph(EeCtx* c);     // (0, interlace, output mode, field/frame)
void sceGsResetPath(EeCtx* c);      // VIF1 and GIF reset
void sceGsSyncV(EeCtx* c);          // (0): waits for the next vertical blank
void sceGsSyncPath(EeCtx* c);       // (mode, 0) -> 0 when VIF1 and GIF are idle; mode 1 answers at once
void sceGsSetDefDispEnv(EeCtx* c);  // (environment, psm, width, height, dx, dy)
void sceGsSetDefDrawEnv(EeCtx* c);  // (environment, psm, width, height, ztest, zpsm)
void sceGsSetDefDrawEnv2(EeCtx* c);
void sceGsPutDispEnv(EeCtx* c);     // (environment): both read circuits from the one pair
void sceGsSwapDBuffDc(EeCtx* c);    // (double-buffer record, index)
void sceDmaReset(EeCtx* c);         // (1)
void sceDmaGetChan(EeCtx* c);       // (channel) -> its register block
void sceDmaSend(EeCtx* c);          // (channel block, chain): a source chain
void sceDmaSendN(EeCtx* c);         // (channel block, address, quadwords): normal mode
// A store-image record (112 bytes, our layout): +0 base block, +4 buffer
// width, +8 PSM, +12 x, +16 y, +20 width, +24 height.
void sceGsSetDefStoreImage(EeCtx* c);  // (record, base, buffer width, psm, x, y, width, height)
void sceGsExecStoreImage(EeCtx* c);    // (record, destination) -> 0, -1 for a format it cannot read
constexpr u32 SCE_GS_STATE = SCE_LIB_AREA + 0xF00;  // +0 interlace, +4 field/frame of the last reset

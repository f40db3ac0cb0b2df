// The IOP side: SIF DMA, commands and RPC, the IOP servers, and the IOP
// processor that runs the disc's sound modules (interpreter, module loading,
// the IOP kernel's threads, semaphores, timers and interrupts, the IOP clock).
#pragma once
#include <atomic>
#include <mutex>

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

// ---- The IOP processor ----

// The interpreter's register record: r[0] reads as zero; while an
// instruction executes, pc is the address of the instruction after it.
struct IopCpu {
    u32 r[32];
    u32 hi, lo;
    u32 pc, npc;
};

// A host function standing in for IOP code at an address: arguments through
// iop_arg, result in v0 (r[2]).
typedef void (*IopNative)(IopCpu* c);

// The return mark: a call ends when pc reaches it.
constexpr u32 IOP_RETURN = 0xFFFFFFF0u;
constexpr u32 IOP_TICKS_PER_SECOND = 36864000;
constexpr u32 IOP_TICKS_PER_STEP = 49152;   // 64 samples at 48 kHz
constexpr u32 IOP_VBLANK_TICKS = 614400;    // 60 per second
constexpr u32 IOP_RING_FRAMES = 0x2000;
constexpr u32 IOP_RING_AHEAD = 1536;        // frames the clock may run ahead
constexpr u32 IOP_MODULE_MEMORY = 0x30000;  // module memory 0x30000-0xFFFFF
constexpr u32 IOP_MODULE_MEMORY_SIZE = 0xD0000;

// Module start functions run on iop_boot_cpu; interrupt, timer and transfer
// handlers on iop_irq_cpu.
extern IopCpu iop_boot_cpu, iop_irq_cpu;

// Runs IOP code at `entry` as a nested call (ra = the return mark) and
// leaves the record as it found it; the result is v0. The caller holds the
// IOP CPU.
u32 iop_call(IopCpu* c, u32 entry, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);
// Argument n of the current call: a0..a3, then the words at sp + 4n.
u32 iop_arg(IopCpu* c, int n);
// Installs a native at the code word of `addr` (null removes it).
void iop_set_native(u32 addr, IopNative fn);
// Test fixtures: a call that has run this many instructions and natives
// returns as if its code had returned (0, the default: no limit).
extern u64 iop_call_limit;
// Instructions interpreted on this host thread so far (for benchmarks).
extern thread_local u64 iop_executed;

// IOP memory as the natives read and write it: addresses modulo 8 MiB.
u32 iop_rd32(u32 addr);
void iop_wr32(u32 addr, u32 value);

// Loads the IOP module at `path` (as the game gave it to the module loader)
// from the disc and starts it in the IOP interpreter; 0 when it loaded and
// stayed resident, -1 otherwise. The first success starts the IOP clock.
int iop_lle_load(const char* path);
// Places and starts a module image held by the loader: checks every
// section, relocation and import table against the image and the
// allocation first (a bad image is refused with a message naming `path`),
// then copies, relocates, binds and starts it. 0 or -1 as above. The caller
// holds the IOP CPU.
int irx_load(const u8* image, u32 size, const char* path);
// Runs irx_load as the module loader does: waits for the IOP CPU, holds it,
// and hands it to the ready threads afterwards (no disc, no clock start).
int iop_lle_place(const u8* image, u32 size, const char* path);
// Calls a module's entry on iop_boot_cpu with sp = the boot stack.
u32 iop_lle_start_module(u32 entry);
// Runs `entry` as a module start function is run (holding the IOP CPU, then
// handing it over); its result. For test fixtures and tools.
u32 iop_lle_boot(u32 entry);
// The native for an import (library, function number) at `stub`; pairs
// without one are recorded and answered by n_unknown.
IopNative iop_import(const char* lib, u32 fn, u32 stub);
void irx_export(const char* name, u32 table);
// Function n of an exported library (0 when there is none).
u32 irx_find_export(const char* name, u32 n);
void n_unknown(IopCpu* c);

// Module memory: iop_alloc, iop_free, iop_max_free in runtime/iop/iop_lib.h.

// ---- The IOP kernel ----
// Set by every clock step and by the end of an SPU2 transfer; running IOP
// code checks it every 256 instructions.
extern std::atomic<int> iop_irq_flag;
// The IOP system clock, 36,864,000 ticks per second.
extern std::atomic<u64> iop_ticks;

void iop_lock();
void iop_unlock();
// Pending interrupts and a possible thread switch (from running IOP code).
void iop_lle_poll();
// The SPU2 mixer reports the end of a transfer on a core.
void iop_lle_trans_done(int core);
// The audio callback adds up to `frames` stereo frames of IOP sound into
// `out` (interleaved left, right).
void iop_lle_audio(float* out, int frames);
// Starts the audio output and the "iop-clock" thread, once per process.
void iop_lle_clock_start();
// Frames waiting in the sample ring.
u64 iop_audio_queued();

// Test fixtures drive the clock themselves: with iop_clock_manual set no
// clock thread is started. iop_clock_ready tells whether the clock may take
// its next step at monotonic time `now_ns`; iop_clock_step takes one step
// (64 samples: time, interrupts, mixing, the ring).
extern int iop_clock_manual;
int iop_clock_ready(u64 now_ns);
void iop_clock_step();
// Waits up to `ms` milliseconds until no IOP thread holds the IOP CPU; 1
// when that happened.
int iop_lle_wait_idle(int ms);
// Ends every IOP thread (bounded wait for their host threads) and returns
// the IOP processor, its kernel and module memory to their start state.
void iop_lle_reset();

// The IOP kernel natives (imported from intrman, thbase, thsemap, timrman,
// vblank).
void n_CreateThread(IopCpu* c);
void n_DeleteThread(IopCpu* c);
void n_StartThread(IopCpu* c);
void n_TerminateThread(IopCpu* c);
void n_ChangeThreadPriority(IopCpu* c);
void n_GetThreadId(IopCpu* c);
void n_ReferThreadStatus(IopCpu* c);
void n_SleepThread(IopCpu* c);
void n_WakeupThread(IopCpu* c);
void n_iWakeupThread(IopCpu* c);
void n_CancelWakeupThread(IopCpu* c);
void n_DelayThread(IopCpu* c);
void n_WaitVblankEnd(IopCpu* c);
void n_CreateSema(IopCpu* c);
void n_DeleteSema(IopCpu* c);
void n_WaitSema(IopCpu* c);
void n_PollSema(IopCpu* c);
void n_SignalSema(IopCpu* c);
void n_iSignalSema(IopCpu* c);
void n_AllocHardTimer(IopCpu* c);
void n_SetTimerHandler(IopCpu* c);
void n_SetupHardTimer(IopCpu* c);
void n_StartHardTimer(IopCpu* c);
void n_StopHardTimer(IopCpu* c);
void n_FreeHardTimer(IopCpu* c);
void n_GetTimerCounter(IopCpu* c);
void n_GetSystemTime(IopCpu* c);
void n_USec2SysClock(IopCpu* c);
void n_SysClock2USec(IopCpu* c);
void n_CpuSuspendIntr(IopCpu* c);
void n_CpuResumeIntr(IopCpu* c);
// Module memory and library registration as the modules import them.
void n_AllocSysMemory(IopCpu* c);
void n_FreeSysMemory(IopCpu* c);
void n_QueryMaxFreeMemSize(IopCpu* c);
void n_RegisterLibraryEntries(IopCpu* c);
void n_zero(IopCpu* c);

// The SPU2 mixer (spu2_mix, spu2_take_irq) is in runtime/iop/spu2.h.

// ---- Between the IOP processor's files ----
// The top of the interrupt handlers' stack (taken on the first use).
u32 iop_irq_stack();
// Takes the boot and interrupt stacks from module memory when missing.
void irx_stacks();
// Forgets loaded modules, libraries, imports and module memory.
void irx_reset();
// The IOP lock itself, for a host thread that waits on a condition of its
// own for IOP threads (the RPC path).
std::mutex& iop_kernel_mutex();
// The calling IOP thread waits as an RPC-loop waiter on `queue` until
// iop_rpc_wake_loops; false (and no wait) when no IOP thread is calling.
bool iop_rpc_block(u32 queue);
// Every RPC-loop waiter becomes ready; when nobody holds the IOP CPU it is
// handed over. The caller holds the IOP lock.
void iop_rpc_wake_loops();

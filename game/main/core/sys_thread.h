// The game threads: up to eight extra guest threads, each with its own
// stack and semaphore, woken in step with the game frames or every N
// vertical blanks by the vsync handler.
#pragma once
#include "game/guest.h"

// SYS_ThreadRec, 24 bytes.
struct SYS_ThreadRec {
    static constexpr Field<s32> period{0x00};    // vertical blanks between wakes; 0 = frame-synchronised
    static constexpr Field<s32> count{0x04};     // vertical blanks left until the next periodic wake
    static constexpr Field<s32> runCnt{0x08};    // periodic wakes since SYS_GetRunCnt last read it
    static constexpr Field<s32> semaId{0x0C};
    static constexpr Field<s32> threadId{0x10};  // -1 = record free
    static constexpr Field<s32> signaled{0x14};  // 0 until the first periodic wake
};

constexpr u32 SYS_ThreadTbl = 0x442C00;  // 8 records
constexpr u32 SYS_THREADS = 8;
constexpr u32 SYS_ThreadStack = 0x43AC00;  // 8 x 4096 bytes
constexpr u32 SYS_THREAD_STACK_SIZE = 4096;
constexpr u32 SYS_THREAD_GP = 0x3D0870;  // the game's small-data base

void SYS_ThreadTblInit(EeCtx* c);
void SYS_ThreadCreate(EeCtx* c);  // (func, prio, period, arg) -> thread id
void SYS_ThreadSleep(EeCtx* c);
void SYS_ThreadExitDelete(EeCtx* c);
void SYS_ThreadTerminateDelete(EeCtx* c);  // (id)
void SYS_GetRunCnt(EeCtx* c);              // -> the caller's run count, reset to 0
void SYS_ThreadVsyncTick(EeCtx* c);        // interrupt context
void SYS_ThreadFrameWake(EeCtx* c);        // interrupt context

// The console library's kernel calls that the game threads make, reached
// through this table so that a test can put a fake kernel in their place.
// By default they are the library's own calls (CreateThread, WaitSema...).
struct SysThreadKernel {
    GuestFn CreateThread, StartThread, GetThreadId, ExitDeleteThread, TerminateThread, DeleteThread;
    GuestFn CreateSema, DeleteSema, WaitSema, iSignalSema, iReferSemaStatus, DIntr, EIntr;
};
extern SysThreadKernel sys_thread_kernel;
extern const SysThreadKernel sys_thread_console_kernel;

// SYS_ game threads. A table of eight records, each naming a guest thread
// and its semaphore (maximum count 1). A periodic thread is woken every
// `period` vertical blanks; frame-synchronised threads (period 0) are woken
// together at a frame release, and only once all of them sleep again. The
// vsync handler calls SYS_ThreadVsyncTick and SYS_ThreadFrameWake in
// interrupt context, where only the interrupt-safe semaphore calls are used.
//
// The kernel calls go through the console library's calls.
#include "game/main/core/sys_thread.h"

#include "game/main/lib/sce.h"
#include "game/main/core/sys_error.h"

const SysThreadKernel sys_thread_console_kernel = {
    CreateThread, StartThread, GetThreadId, ExitDeleteThread, TerminateThread, DeleteThread, CreateSema,
    DeleteSema,   WaitSema,    iSignalSema, iReferSemaStatus, DIntr,           EIntr};
SysThreadKernel sys_thread_kernel = sys_thread_console_kernel;

namespace {

using T = SYS_ThreadRec;

constexpr u32 MSG_NO_THREAD = 0x3B3B60;  // no free game-thread record

const SysThreadKernel& k() { return sys_thread_kernel; }

u32 rec_of(u32 i) { return SYS_ThreadTbl + 24 * i; }

// The record of thread `id`, or 0. The free marker -1 names no thread.
u32 find_thread(EeCtx* c, s32 id) {
    if (id == -1) return 0;
    for (u32 i = 0; i < SYS_THREADS; i++)
        if (T::threadId.get(c, rec_of(i)) == id) return rec_of(i);
    return 0;
}

// The number of threads that wait on a semaphore (iReferSemaStatus: the
// fourth word of its status block).
s32 waiting_on(EeCtx* c, s32 sema) {
    GuestFrame status(c, 24);
    call(c, 0, k().iReferSemaStatus, sema, status.addr());
    return ld<s32>(c, status.addr(12));
}

}  // namespace

// SYS_ThreadTblInit(): every record free.
void SYS_ThreadTblInit(EeCtx* c) {
    for (u32 i = 0; i < SYS_THREADS; i++) T::threadId.set(c, rec_of(i), -1);
}

// SYS_ThreadCreate(func, prio, period, arg) -> the new thread's id.
void SYS_ThreadCreate(EeCtx* c) {
    u32 func = arg(c, 0);
    s32 prio = arg<s32>(c, 1), period = arg<s32>(c, 2);
    u32 start_arg = arg(c, 3);
    u32 i = 0;
    while (i < SYS_THREADS && T::threadId.get(c, rec_of(i)) != -1) i++;
    if (i == SYS_THREADS) sys_error2(c, 0, MSG_NO_THREAD);
    u32 rec = rec_of(i);
    T::period.set(c, rec, period);
    T::count.set(c, rec, period);
    T::runCnt.set(c, rec, 0);
    T::signaled.set(c, rec, 0);
    {
        GuestFrame sema(c, 24);  // {count, max count, initial count, waiting, attributes, option}
        const s32 words[6] = {0, 1, 0, 0, 0, 0};
        for (u32 w = 0; w < 6; w++) st<s32>(c, sema.addr(4 * w), words[w]);
        T::semaId.set(c, rec, call<s32>(c, 0, k().CreateSema, sema.addr()));
    }
    {
        // {status, entry, stack, stack size, global pointer, initial priority,
        //  current priority, attributes, option}
        GuestFrame thread(c, 36);
        const u32 words[9] = {0, func, SYS_ThreadStack + SYS_THREAD_STACK_SIZE * i, SYS_THREAD_STACK_SIZE,
                              SYS_THREAD_GP, (u32)prio, 0, 0, 0};
        for (u32 w = 0; w < 9; w++) st<u32>(c, thread.addr(4 * w), words[w]);
        T::threadId.set(c, rec, call<s32>(c, 0, k().CreateThread, thread.addr()));
    }
    s32 id = T::threadId.get(c, rec);
    call(c, 0, k().StartThread, id, start_arg);
    ret(c, T::threadId.get(c, rec));
}

// SYS_ThreadSleep(): the calling game thread waits on its semaphore.
void SYS_ThreadSleep(EeCtx* c) {
    u32 rec = find_thread(c, call<s32>(c, 0, k().GetThreadId));
    if (rec) call(c, 0, k().WaitSema, T::semaId.get(c, rec));
}

// SYS_ThreadExitDelete(): the calling game thread frees its record and ends.
void SYS_ThreadExitDelete(EeCtx* c) {
    if (u32 rec = find_thread(c, call<s32>(c, 0, k().GetThreadId))) {
        T::threadId.set(c, rec, -1);
        call(c, 0, k().DeleteSema, T::semaId.get(c, rec));
    }
    call(c, 0, k().ExitDeleteThread);
}

// SYS_ThreadTerminateDelete(id): stops and deletes another game thread.
void SYS_ThreadTerminateDelete(EeCtx* c) {
    s32 id = arg<s32>(c, 0);
    u32 rec = find_thread(c, id);
    if (rec == 0) return;
    T::threadId.set(c, rec, -1);
    call(c, 0, k().DeleteSema, T::semaId.get(c, rec));
    call(c, 0, k().TerminateThread, id);
    call(c, 0, k().DeleteThread, id);
}

// SYS_GetRunCnt() -> the caller's periodic wakes since the last call. Read
// and cleared with interrupts disabled, so that no tick falls between.
void SYS_GetRunCnt(EeCtx* c) {
    u32 rec = find_thread(c, call<s32>(c, 0, k().GetThreadId));
    if (rec == 0) return ret(c, 0);
    call(c, 0, k().DIntr);
    s32 n = T::runCnt.get(c, rec);
    T::runCnt.set(c, rec, 0);
    call(c, 0, k().EIntr);
    ret(c, n);
}

// SYS_ThreadVsyncTick(): every vertical blank. A periodic thread's first
// wake is signalled even when it does not wait yet; later wakes only while
// it waits, so that wakes which find it busy are counted but not stored.
void SYS_ThreadVsyncTick(EeCtx* c) {
    for (u32 i = 0; i < SYS_THREADS; i++) {
        u32 rec = rec_of(i);
        s32 period = T::period.get(c, rec);
        if (T::threadId.get(c, rec) == -1 || period == 0) continue;
        s32 count = T::count.get(c, rec);
        if (count > 0) T::count.set(c, rec, --count);
        if (count != 0) continue;
        T::count.set(c, rec, period);
        T::runCnt.set(c, rec, add32(T::runCnt.get(c, rec), 1));
        s32 sema = T::semaId.get(c, rec);
        if (waiting_on(c, sema) > 0 || T::signaled.get(c, rec) == 0) {
            T::signaled.set(c, rec, 1);
            call(c, 0, k().iSignalSema, sema);
        }
    }
}

// SYS_ThreadFrameWake(): at a frame release, wakes every frame-synchronised
// thread, but only when all of them wait.
void SYS_ThreadFrameWake(EeCtx* c) {
    for (u32 i = 0; i < SYS_THREADS; i++) {
        u32 rec = rec_of(i);
        if (T::threadId.get(c, rec) == -1 || T::period.get(c, rec) != 0) continue;
        if (waiting_on(c, T::semaId.get(c, rec)) == 0) return;
    }
    for (u32 i = 0; i < SYS_THREADS; i++) {
        u32 rec = rec_of(i);
        if (T::threadId.get(c, rec) == -1 || T::period.get(c, rec) != 0) continue;
        call(c, 0, k().iSignalSema, T::semaId.get(c, rec));
    }
}

// SYS_ tasks: the task list and the task heap.
//
// A task is a guest function that SYS_TaskExec calls once a frame, in
// descending priority (newest first among equals), with its SYS_TaskRec.
// Its work area lives in an 8 KB heap of blocks on a ring behind a sentinel
// header; the heap is compacted after every task call, so a task reaches
// its work area through its record's `work`, read afresh on every call.
#include "game/main/core/sys_task.h"

#include <cstring>

#include "game/main/core/sys_error.h"

namespace {

using R = SYS_TaskRec;
using B = SYS_TaskHeapBlock;

constexpr u32 MSG_NO_RECORD = 0x3B3B20;  // no free task record
constexpr u32 MSG_NO_HEAP = 0x3B3B40;    // no heap block for the work area (the size)
constexpr u32 HEAP_END = SYS_TaskHeap + SYS_TASK_HEAP_SIZE;
// Blocks are at least 16 bytes: a walk longer than this has left the ring.
constexpr u32 MAX_RING_STEPS = SYS_TASK_HEAP_SIZE / 16 + 1;

void ring_broken(EeCtx* c, u32 block) {
    char what[96];
    std::snprintf(what, sizeof what, "the task heap's block ring is broken (at %08X)", block);
    sys_host_stop(c, what, {block});
}

void list_broken(EeCtx* c, u32 rec) {
    char what[96];
    std::snprintf(what, sizeof what, "the active task list is broken (at %08X)", rec);
    sys_host_stop(c, what, {rec});
}

}  // namespace

// SYS_InitTask(): every record free, in address order; the heap empty.
void SYS_InitTask(EeCtx* c) {
    for (u32 i = 0; i < SYS_TASK_RECS; i++) {
        u32 rec = SYS_TaskRecPool + 16 * i;
        R::next.set(c, rec, i + 1 < SYS_TASK_RECS ? rec + 16 : 0);
        R::func.set(c, rec, 0);
        preempt(c);
    }
    SYS_TaskFreeTop.set(c, SYS_TaskRecPool);
    SYS_TaskUseTop.set(c, 0);
    SYS_TaskRgstFlag.set(c, 0);
    call(c, 0, SYS_TaskHeapInit);
}

// SYS_RgstTask(func, size, prio) -> the new record.
GAME_FUNC(SYS_RgstTask, 0x10F330, SIZE_UNKNOWN) {
    enter(c, 0x10F330);
    u32 func = arg(c, 0), size = arg(c, 1);
    u16 prio = arg<u16>(c, 2);
    u32 rec = SYS_TaskFreeTop.get(c);
    if (rec == 0) sys_error2(c, addr_of::SYS_RgstTask, MSG_NO_RECORD);
    SYS_TaskFreeTop.set(c, R::next.get(c, rec));
    u32 work = call<u32>(c, addr_of::SYS_RgstTask, SYS_TaskHeapAlloc, rec, size);
    if (work == 0) sys_error3(c, addr_of::SYS_RgstTask, MSG_NO_HEAP, size, 0u, 0u, 0u);
    R::work.set(c, rec, work);
    R::prio.set(c, rec, prio);
    R::func.set(c, rec, func);
    R::stat.set(c, rec, TASK_NEW);
    // Before the first record of lower or equal priority: newest first.
    u32 prev = 0, at = SYS_TaskUseTop.get(c);
    for (u32 n = 0; at != 0 && R::prio.get(c, at) > prio; n++) {
        if (n > SYS_TASK_RECS) list_broken(c, at);
        prev = at;
        at = R::next.get(c, at);
        preempt(c);
    }
    R::next.set(c, rec, at);
    if (prev) R::next.set(c, prev, rec);
    else SYS_TaskUseTop.set(c, rec);
    SYS_TaskRgstFlag.set(c, 1);
    ret(c, rec);
}

// SYS_DelTask(record): deletes an active task, also the running one. A
// record that is not on the active list is a stop with a clear message (the
// game's own walk would run past the list's end).
GAME_FUNC(SYS_DelTask, 0x10F468, SIZE_UNKNOWN) {
    enter(c, 0x10F468);
    u32 rec = arg(c, 0);
    u32 prev = 0, at = SYS_TaskUseTop.get(c);
    for (u32 n = 0; at != 0 && at != rec; n++) {
        if (n > SYS_TASK_RECS) list_broken(c, at);
        prev = at;
        at = R::next.get(c, at);
        preempt(c);
    }
    if (at == 0 || rec == 0) {
        char what[96];
        std::snprintf(what, sizeof what, "SYS_DelTask: task record %08X is not an active task", rec);
        sys_host_stop(c, what, {rec});
    }
    call(c, addr_of::SYS_DelTask, SYS_TaskHeapFree, R::work.get(c, rec));
    if (prev) R::next.set(c, prev, R::next.get(c, rec));
    else SYS_TaskUseTop.set(c, R::next.get(c, rec));
    R::func.set(c, rec, 0);
    R::next.set(c, rec, SYS_TaskFreeTop.get(c));
    SYS_TaskFreeTop.set(c, rec);
}

// SYS_TaskExec(): one frame's pass over the task list. Tasks registered
// during a pass run in a further pass of the same frame.
void SYS_TaskExec(EeCtx* c) {
    u32 due[SYS_TASK_RECS];
    u32 n = 0;
    if (SYS_TaskUseTop.get(c) == 0) return;
    SYS_TaskRgstFlag.set(c, 0);
    for (u32 rec = SYS_TaskUseTop.get(c); rec != 0; rec = R::next.get(c, rec)) {
        if (n == SYS_TASK_RECS) list_broken(c, rec);
        due[n++] = rec;
        R::stat.set(c, rec, TASK_WAIT);
        preempt(c);
    }
    for (;;) {
        for (u32 i = 0; i < n; i++) {
            u32 rec = due[i];
            u32 func = R::func.get(c, rec);
            if (func != 0 && R::stat.get(c, rec) == TASK_WAIT) {
                call(c, 0, func, rec);
                if (R::stat.get(c, rec) == TASK_WAIT) R::stat.set(c, rec, TASK_DONE);
                call(c, 0, SYS_TaskHeapCompact);
                call(c, 0, SYS_TaskWorkUpdate);
            }
            preempt(c);
        }
        if (SYS_TaskRgstFlag.get(c) == 0) break;
        SYS_TaskRgstFlag.set(c, 0);
        n = 0;
        u32 walked = 0;
        for (u32 rec = SYS_TaskUseTop.get(c); rec != 0; rec = R::next.get(c, rec)) {
            if (walked++ == SYS_TASK_RECS) list_broken(c, rec);
            if (R::stat.get(c, rec) == TASK_NEW) {
                due[n++] = rec;
                R::stat.set(c, rec, TASK_WAIT);
            }
            preempt(c);
        }
    }
}

// SYS_TaskHeapInit(): the sentinel and one free block of the whole heap.
void SYS_TaskHeapInit(EeCtx* c) {
    B::prev.set(c, SYS_TaskHeapTop, SYS_TaskHeap);
    B::next.set(c, SYS_TaskHeapTop, SYS_TaskHeap);
    B::owner.set(c, SYS_TaskHeapTop, 0xFFFFFFFFu);
    B::size.set(c, SYS_TaskHeapTop, 16);
    B::prev.set(c, SYS_TaskHeap, SYS_TaskHeapTop);
    B::next.set(c, SYS_TaskHeap, SYS_TaskHeapTop);
    B::owner.set(c, SYS_TaskHeap, 0);
    B::size.set(c, SYS_TaskHeap, SYS_TASK_HEAP_SIZE);
}

// SYS_TaskHeapAlloc(owner, size) -> the area 16 bytes past the block
// header, or 0. First fit; a block is split when 20 or more bytes are left.
// A size larger than the heap fits nowhere (the game's rounding would wrap
// near 4 GB and hand out a small block).
void SYS_TaskHeapAlloc(EeCtx* c) {
    u32 owner = arg(c, 0), size = arg(c, 1);
    if (size > SYS_TASK_HEAP_SIZE) return ret(c, 0u);
    u32 needed = ((size + 3) & ~3u) + 16;
    u32 n = 0;
    for (u32 b = B::next.get(c, SYS_TaskHeapTop); b != SYS_TaskHeapTop; b = B::next.get(c, b)) {
        if (++n > MAX_RING_STEPS) ring_broken(c, b);
        u32 bsize = B::size.get(c, b);
        if (B::owner.get(c, b) == 0 && bsize >= needed) {
            if (bsize - needed >= 20) {
                u32 rest = b + needed, after = B::next.get(c, b);
                B::prev.set(c, rest, b);
                B::next.set(c, rest, after);
                B::owner.set(c, rest, 0);
                B::size.set(c, rest, bsize - needed);
                B::prev.set(c, after, rest);
                B::next.set(c, b, rest);
                B::size.set(c, b, needed);
            }
            B::owner.set(c, b, owner);
            return ret(c, b + 16);
        }
        preempt(c);
    }
    ret(c, 0u);
}

// SYS_TaskHeapFree(area): the block becomes free, joined with free
// neighbours (the sentinel's owner keeps it out of both joins).
void SYS_TaskHeapFree(EeCtx* c) {
    u32 b = arg(c, 0) - 16;
    u32 prev = B::prev.get(c, b);
    if (B::owner.get(c, prev) == 0) {
        u32 after = B::next.get(c, b);
        B::next.set(c, prev, after);
        B::prev.set(c, after, prev);
        B::size.set(c, prev, B::size.get(c, prev) + B::size.get(c, b));
        b = prev;
    }
    u32 next = B::next.get(c, b);
    if (B::owner.get(c, next) == 0) {
        u32 after = B::next.get(c, next);
        B::size.set(c, b, B::size.get(c, b) + B::size.get(c, next));
        B::next.set(c, b, after);
        B::prev.set(c, after, b);
    }
    B::owner.set(c, b, 0);
}

// SYS_TaskHeapCompact(): slides every used block down over the free space
// before it, in ring order; one free block is left at the top.
void SYS_TaskHeapCompact(EeCtx* c) {
    u32 used = 0, gap = 0, last = SYS_TaskHeapTop, n = 0;
    for (u32 b = B::next.get(c, SYS_TaskHeapTop); b != SYS_TaskHeapTop;) {
        if (++n > MAX_RING_STEPS) ring_broken(c, b);
        u32 next = B::next.get(c, b), size = B::size.get(c, b);
        if (B::owner.get(c, b) == 0) {
            gap += size;
        } else {
            if (gap == 0) {
                last = b;
            } else {
                u32 to = b - gap;
                if (to < SYS_TaskHeap || size < 16 || size > HEAP_END - b) ring_broken(c, b);
                u8* dst = rt_guest_range(to, size);
                const u8* src = rt_guest_range(b, size);
                if (!dst || !src) ring_broken(c, b);
                std::memmove(dst, src, size);
                B::prev.set(c, to, last);
                B::next.set(c, to, to + size);
                last = to;
            }
            used += size;
        }
        b = next;
        preempt(c);
    }
    if (used != 0 && used != SYS_TASK_HEAP_SIZE) {
        u32 f = SYS_TaskHeap + used;
        B::prev.set(c, f, last);
        B::next.set(c, f, SYS_TaskHeapTop);
        B::owner.set(c, f, 0);
        B::size.set(c, f, SYS_TASK_HEAP_SIZE - used);
        B::prev.set(c, SYS_TaskHeapTop, f);
    }
}

// SYS_TaskWorkUpdate(): each owner's `work` := its block + 16, up to the
// first free block.
void SYS_TaskWorkUpdate(EeCtx* c) {
    u32 n = 0;
    for (u32 b = B::next.get(c, SYS_TaskHeapTop); b != SYS_TaskHeapTop; b = B::next.get(c, b)) {
        if (++n > MAX_RING_STEPS) ring_broken(c, b);
        u32 owner = B::owner.get(c, b);
        if (owner == 0) break;
        R::work.set(c, owner, b + 16);
        preempt(c);
    }
}

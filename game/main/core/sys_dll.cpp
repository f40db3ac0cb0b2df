// The overlay manager.
//
// Records move between two singly linked lists: the free list (taken from
// and returned to its head) and the request list in request order. The
// pass first unloads every record marked for deletion (finishing or
// cancelling its read, unlinking it, freeing its buffer or block), then
// moves every other record one step on: queue its read, link it once read.
// Every misuse is a fatal stop with a message of the executable image.
#include "game/main/core/sys_dll.h"

#include <cstdio>

#include "game/main/core/game_calls.h"
#include "game/main/core/sys_error.h"

namespace {

using D = SYS_DllRec;

const MainCalls& K() { return main_calls; }

constexpr u32 MSG_RGST_TWICE = 0x3B34D0;   // requested again while not marked (fileNo)
constexpr u32 MSG_NO_RECORD = 0x3B34F8;    // all 32 records in use (the number)
constexpr u32 MSG_DEL_TWICE = 0x3B3520;    // already marked for deletion (fileNo)
constexpr u32 MSG_DEL_UNKNOWN = 0x3B3548;  // not requested (the number)
constexpr u32 MSG_READY_UNKNOWN = 0x3B3568;  // not requested (the number)
constexpr u32 MSG_NO_HEAP = 0x3B3590;      // no room in the overlay heap (fileNo)
constexpr u32 MSG_LINK_FAILED = 0x3B35B8;  // the SN loader refused the image (its result)

// A list longer than the pool has left the records.
[[noreturn]] void list_broken(EeCtx* c, u32 rec) {
    char what[96];
    std::snprintf(what, sizeof what, "the overlay request list is broken (at %08X)", rec);
    sys_host_stop(c, what, {rec});
}

void check_rec(EeCtx* c, u32 rec, u32 steps) {
    if (steps > SYS_DLL_RECS || rec < SYS_DllRecPool || rec >= SYS_DllRecPool + SYS_DLL_RECS * SYS_DLL_REC_SIZE ||
        (rec - SYS_DllRecPool) % SYS_DLL_REC_SIZE != 0)
        list_broken(c, rec);
}

[[noreturn]] void stop(EeCtx* c, u32 msg, u32 value) { sys_error3(c, 0, msg, value, 0u, 0u, 0u); }

// The record of `number` on the request list, or 0.
u32 find(EeCtx* c, u32 number) {
    u32 steps = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0; r = D::next.get(c, r)) {
        check_rec(c, r, ++steps);
        if (D::fileNo.get(c, r) == number) return r;
        preempt(c);
    }
    return 0;
}

// Appends `rec` (next already 0) at the tail of the request list.
void append(EeCtx* c, u32 rec) {
    u32 top = SYS_DllUseTop.get(c);
    if (top == 0) {
        SYS_DllUseTop.set(c, rec);
        return;
    }
    u32 steps = 0, r = top;
    for (u32 n; (n = D::next.get(c, r)) != 0; r = n) {
        check_rec(c, r, ++steps);
        preempt(c);
    }
    D::next.set(c, r, rec);
}

// The block-memory id of the file's block (key file number + 26000).
u32 fifo_id(EeCtx* c, u32 rec) {
    u32 key = call<u32>(c, 0, K().DISC_GetFifoId, (u32)(D::fileNo.get(c, rec) & 0xFFFF));
    return call<u32>(c, 0, K().FIFO_GetHandle, key);
}

// Undoes what the record's state holds before it goes back to the free list.
void unload(EeCtx* c, u32 rec) {
    u8 mode = D::mode.get(c, rec);
    switch (D::stat.get(c, rec)) {
    case DLL_READ:
        if (call<s32>(c, 0, K().DISC_ReadEndChk, (s32)D::readId.get(c, rec)) == 1) {
            if (mode == DLL_IN_FIFO) {
                u32 id = fifo_id(c, rec);
                call(c, 0, K().FIFO_OpenMemory, id);
                call(c, 0, K().FIFO_FreeMemory, id);
            }
        } else {
            call(c, 0, K().DISC_ReadCancel, (s32)D::readId.get(c, rec));
        }
        if (mode == DLL_IN_HEAP) call(c, 0, K().SYS_FreeDLLBuf, D::addr.get(c, rec));
        break;
    case DLL_LINK:
        call(c, 0, K().snDllUnload, D::addr.get(c, rec));
        if (mode == DLL_IN_HEAP) {
            call(c, 0, K().SYS_FreeDLLBuf, D::addr.get(c, rec));
        } else if (mode == DLL_IN_FIFO) {
            u32 id = fifo_id(c, rec);
            call(c, 0, K().FIFO_UnLockMemory, id);
            call(c, 0, K().FIFO_OpenMemory, id);
            call(c, 0, K().FIFO_FreeMemory, id);
        }
        break;
    default:
        break;
    }
}

// Queues the record's read; a busy read queue leaves it waiting. A read the
// queue refuses outright (-2, a bad file number) would be polled for ever
// under a handle no request has: it stops the game instead.
void queue_read(EeCtx* c, u32 rec) {
    u8 mode = D::mode.get(c, rec);
    u32 file = D::fileNo.get(c, rec) & 0xFFFF;
    s32 handle;
    if (mode == DLL_IN_HEAP) {
        if (D::addr.get(c, rec) == 0) {
            u32 size = call<u32>(c, 0, K().SYS_GetDLLFileSize, D::fileNo.get(c, rec));
            u32 addr = call<u32>(c, 0, K().SYS_AllocDLLBuf, size);
            if (addr == 0) stop(c, MSG_NO_HEAP, D::fileNo.get(c, rec));
            D::addr.set(c, rec, addr);
        }
        handle = call<s32>(c, 0, K()._DISC_RegistReadFile, file, (u32)DLL_READ_KIND, D::addr.get(c, rec));
    } else if (mode == DLL_IN_FIFO) {
        handle = call<s32>(c, 0, K()._DISC_RegistReadFile, file, (u32)DLL_READ_KIND, 0xFFFFFFFFu);
    } else {
        return;  // other modes are stored but never read
    }
    if (handle == -2) {
        char what[96];
        std::snprintf(what, sizeof what, "the read queue refused overlay file %u", file);
        sys_host_stop(c, what, {file, (u32)handle});
    }
    D::readId.set(c, rec, (s8)handle);
    if (D::readId.get(c, rec) != -1) D::stat.set(c, rec, DLL_READ);
}

// Links the image once its read is complete. An image in block memory is
// locked first so that compaction cannot move it, and is linked at the
// block's address, which the record keeps for the unload.
void link(EeCtx* c, u32 rec) {
    if (call<s32>(c, 0, K().DISC_ReadEndChk, (s32)D::readId.get(c, rec)) != 1) return;
    if (D::mode.get(c, rec) == DLL_IN_FIFO) {
        u32 id = fifo_id(c, rec);
        call(c, 0, K().FIFO_LockMemory, id);
        D::addr.set(c, rec, call<u32>(c, 0, K().FIFO_GetAddress, id));
    }
    s32 r = call<s32>(c, 0, K().snDllLoaded, D::addr.get(c, rec), 0u);
    if (r != 0) stop(c, MSG_LINK_FAILED, (u32)r);
    D::stat.set(c, rec, DLL_LINK);
}

}  // namespace

// SYS_RgstDLL(numbers, count, mode): requests each overlay of the list. A
// number on the list must be marked for deletion: the mark is cleared and
// the record, loaded or not, moves to the tail.
void SYS_RgstDLL(EeCtx* c) {
    u32 list = arg(c, 0);
    s32 count = arg<s32>(c, 1);
    u8 mode = arg<u8>(c, 2);
    for (s32 i = 0; i < count; i++) {
        u32 number = ld<u32>(c, list + 4 * (u32)i);
        u32 found = 0, found_prev = 0, prev = 0, steps = 0;
        for (u32 r = SYS_DllUseTop.get(c); r != 0; prev = r, r = D::next.get(c, r)) {
            check_rec(c, r, ++steps);
            if (D::fileNo.get(c, r) != number) continue;
            if (D::delFlag.get(c, r) != 1) stop(c, MSG_RGST_TWICE, D::fileNo.get(c, r));
            D::delFlag.set(c, r, 0);
            found = r;
            found_prev = prev;
            preempt(c);
        }
        if (found) {
            u32 next = D::next.get(c, found);
            if (next != 0) {
                if (found_prev) D::next.set(c, found_prev, next);
                else SYS_DllUseTop.set(c, next);
                D::next.set(c, found, 0);
                append(c, found);
            }
        } else {
            u32 rec = SYS_DllFreeTop.get(c);
            if (rec == 0) stop(c, MSG_NO_RECORD, number);
            check_rec(c, rec, 0);
            SYS_DllFreeTop.set(c, D::next.get(c, rec));
            D::stat.set(c, rec, DLL_WAIT);
            D::delFlag.set(c, rec, 0);
            D::fileNo.set(c, rec, number);
            D::mode.set(c, rec, mode);
            D::addr.set(c, rec, 0);
            D::next.set(c, rec, 0);
            append(c, rec);
        }
        preempt(c);
    }
}

// SYS_DelDLL(numbers, count): marks each overlay of the list for deletion.
void SYS_DelDLL(EeCtx* c) {
    u32 list = arg(c, 0);
    s32 count = arg<s32>(c, 1);
    for (s32 i = 0; i < count; i++) {
        u32 number = ld<u32>(c, list + 4 * (u32)i);
        u32 rec = find(c, number);
        if (rec == 0) stop(c, MSG_DEL_UNKNOWN, number);
        if (D::delFlag.get(c, rec) != 0) stop(c, MSG_DEL_TWICE, D::fileNo.get(c, rec));
        D::delFlag.set(c, rec, 1);
    }
}

// SYS_IsReadyDLL(numbers, count) -> 1 when every listed overlay is linked.
void SYS_IsReadyDLL(EeCtx* c) {
    u32 list = arg(c, 0);
    s32 count = arg<s32>(c, 1);
    for (s32 i = 0; i < count; i++) {
        u32 number = ld<u32>(c, list + 4 * (u32)i);
        u32 rec = find(c, number);
        if (rec == 0) stop(c, MSG_READY_UNKNOWN, number);
        if (D::stat.get(c, rec) != DLL_LINK) return ret(c, 0);
    }
    ret(c, 1);
}

// SYS_DLLMain(): the overlay pass, deletions first.
void SYS_DLLMain(EeCtx* c) {
    u32 prev = 0, steps = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0;) {
        check_rec(c, r, ++steps);
        u32 next = D::next.get(c, r);
        if (D::delFlag.get(c, r) == 1) {
            unload(c, r);
            if (prev) D::next.set(c, prev, next);
            else SYS_DllUseTop.set(c, next);
            D::next.set(c, r, SYS_DllFreeTop.get(c));
            SYS_DllFreeTop.set(c, r);
        } else {
            prev = r;
        }
        r = next;
        preempt(c);
    }
    steps = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0; r = D::next.get(c, r)) {
        check_rec(c, r, ++steps);
        switch (D::stat.get(c, r)) {
        case DLL_WAIT:
            queue_read(c, r);
            break;
        case DLL_READ:
            link(c, r);
            break;
        default:
            break;
        }
        preempt(c);
    }
}

// SYS_EndDLL(): every overlay marked, then one pass unloads them all.
void SYS_EndDLL(EeCtx* c) {
    u32 steps = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0; r = D::next.get(c, r)) {
        check_rec(c, r, ++steps);
        D::delFlag.set(c, r, 1);
    }
    call(c, 0, SYS_DLLMain);
}

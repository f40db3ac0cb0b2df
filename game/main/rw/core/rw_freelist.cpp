// Free lists: fixed-size entries carved from blocks of a fixed number of
// entries, each block carrying an in-use bitmap (entry 0 is the top bit of
// the first byte). Allocation is a first-fit scan of the bitmaps, newest
// block first; release clears one bit. Every list made by the create calls
// is on one chain, newest first, so that the memory module's close can
// destroy what is left.
#include "game/main/rw/core/rw_freelist.h"

namespace {

using FL = RwFreeList;

u32 blocks_head(u32 list) { return list + FL::blocks.off; }
u32 block_bytes(EeCtx* c, u32 list) {
    return (u32)FL::entriesPerBlock.get(c, list) * (u32)FL::entrySize.get(c, list) +
           (u32)FL::bitmapBytes.get(c, list) + (u32)FL::alignment.get(c, list) + 7;
}
// Circular {next, prev} lists.
void link_head(EeCtx* c, u32 head, u32 node) {
    u32 first = ld<u32>(c, head);
    st<u32>(c, node + 4, head);
    st<u32>(c, node, first);
    st<u32>(c, first + 4, node);
    st<u32>(c, head, node);
}
void unlink(EeCtx* c, u32 node) {
    u32 next = ld<u32>(c, node), prev = ld<u32>(c, node + 4);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
}
void zero_bitmap(EeCtx* c, u32 list, u32 block) {
    for (u32 i = 0; i < (u32)FL::bitmapBytes.get(c, list); i++) st<u8>(c, block + 8 + i, 0);
}

// Releases every block and, unless the caller supplied it, the record.
void discard(EeCtx* c, u32 from, u32 list) {
    u32 head = blocks_head(list);
    while (ld<u32>(c, head) != head) {
        u32 b = ld<u32>(c, head);
        unlink(c, b);
        call(c, from, rwFreeFn.get(c), b);
        preempt(c);
    }
    if (FL::flags.get(c, list) & rwFREELIST_CALLERRECORD) return;
    u32 records = rwFreeListRecordList.get(c);
    if (records == 0 || records == list) call(c, from, rwFreeFn.get(c), list);
    else call(c, from, rwFreeListFreeFn.get(c), records, list);
}

// The create steps shared by the three create calls.
u32 create(EeCtx* c, u32 from, s32 size, s32 per_block, s32 align, s32 blocks, u32 record, u32 hint) {
    // A negative count would take blocks until memory ran out and then
    // give everything back: refuse it before anything is taken.
    if (blocks < 0) return 0;
    if (align == 0) align = 16;
    u32 list = record;
    if (list == 0) {
        u32 records = rwFreeListRecordList.get(c);
        if (records) list = call<u32>(c, from, rwFreeListAllocFn.get(c), records, hint & 0xFF0000u);
        else list = call<u32>(c, from, rwAllocFn.get(c), RW_FREELIST_SIZE, hint & 0xFF0000u);
        if (list == 0) return 0;
    }
    FL::flags.set(c, list, record ? rwFREELIST_CALLERRECORD | rwFREELIST_RELEASEEMPTY : rwFREELIST_RELEASEEMPTY);
    FL::entrySize.set(c, list, (s32)(((u32)size + (u32)align - 1) & (0u - (u32)align)));
    FL::entriesPerBlock.set(c, list, per_block);
    FL::bitmapBytes.set(c, list, (s32)(((u32)per_block + 7) >> 3));
    FL::alignment.set(c, list, align);
    u32 head = blocks_head(list);
    st<u32>(c, head, head);
    st<u32>(c, head + 4, head);
    for (s32 i = 0; i < blocks; i++) {
        u32 b = call<u32>(c, from, rwAllocFn.get(c), block_bytes(c, list), hint);
        if (b == 0) {
            discard(c, from, list);
            return 0;
        }
        link_head(c, head, b);
        zero_bitmap(c, list, b);
        preempt(c);
    }
    link_head(c, rwFreeListChain, list + FL::chainLink.off);
    return list;
}

}  // namespace

// A bitmap that lies wholly in RAM or the scratchpad is read through its
// host bytes, 8 at a time; any other goes byte by byte through the guest
// loads.
bool rw_freelist_block_empty(EeCtx* c, u32 list, u32 block) {
    const u32 n = (u32)FL::bitmapBytes.get(c, list);
    // The byte sum cannot wrap below this size, so "sum is 0" is "every byte is 0".
    if (n <= 0x01010101u) {
        if (const u8* p = rt_guest_range(block + 8, n)) {
            u32 i = 0;
            for (; i + 8 <= n; i += 8)
                if (rt_load_<u64>(p + i) != 0) return false;
            for (; i < n; i++)
                if (p[i] != 0) return false;
            return true;
        }
    }
    u32 sum = 0;
    for (u32 i = 0; i < (u32)FL::bitmapBytes.get(c, list); i++) sum += ld<u8>(c, block + 8 + i);
    return sum == 0;
}

u32 rw_freelist_grow(EeCtx* c, u32 list, u32 hint) {
    u32 b = call<u32>(c, addr_of::_rwFreeListAllocReal, rwAllocFn.get(c), block_bytes(c, list), hint);
    if (b == 0) {
        ret(c, 0u);
        return 0;
    }
    zero_bitmap(c, list, b);
    link_head(c, blocks_head(list), b);
    st<u8>(c, b + 8, 0x80);
    u32 e = rw_freelist_first_entry(c, list, b);
    ret(c, e);
    return e;
}

void rw_freelist_drop_block(EeCtx* c, u32 block) {
    unlink(c, block);
    call(c, addr_of::_rwFreeListFreeReal, rwFreeFn.get(c), block);
}

u32 rw_freelist_create(EeCtx* c, u32 from, s32 size, s32 per_block, s32 align, s32 blocks, u32 record, u32 hint) {
    return create(c, from, size, per_block, align, blocks, record, hint);
}

GAME_FUNC(RwFreeListCreate, 0x1B15F0, SIZE_UNKNOWN) {
    enter(c, 0x1B15F0);
    s32 size = arg<s32>(c, 0), per_block = arg<s32>(c, 1), align = arg<s32>(c, 2);
    u32 hint = arg(c, 3);
    s32 blocks = rwFreeListPreallocSwitch.get(c) ? 1 : 0;
    ret(c, create(c, addr_of::RwFreeListCreate, size, per_block, align, blocks, 0, hint));
}

GAME_FUNC(RwFreeListCreateAndPreallocateSpace, 0x1B1958, SIZE_UNKNOWN) {
    enter(c, 0x1B1958);
    s32 size = arg<s32>(c, 0), per_block = arg<s32>(c, 1), align = arg<s32>(c, 2), count = arg<s32>(c, 3);
    u32 record = arg(c, 4), hint = arg(c, 5);
    s32 blocks = rwFreeListPreallocSwitch.get(c) ? count : 0;
    ret(c, create(c, addr_of::RwFreeListCreateAndPreallocateSpace, size, per_block, align, blocks, record, hint));
}

GAME_FUNC(_rwFreeListAllocReal, 0x1B1CC8, SIZE_UNKNOWN) { rw_freelist_alloc_body(c, arg(c, 0), arg(c, 1)); }

GAME_FUNC(_rwFreeListFreeReal, 0x1B2238, SIZE_UNKNOWN) { rw_freelist_free_body(c, arg(c, 0), arg(c, 1)); }

GAME_FUNC(RwFreeListDestroy, 0x1B2138, SIZE_UNKNOWN) {
    enter(c, 0x1B2138);
    u32 list = arg(c, 0);
    unlink(c, list + FL::chainLink.off);
    discard(c, addr_of::RwFreeListDestroy, list);
    ret(c, 1);
}

void _rwFreeListDiscard(EeCtx* c) {
    u32 list = arg(c, 0);
    discard(c, 0, list);
}

void RwFreeListPurge(EeCtx* c) {
    u32 list = arg(c, 0);
    u32 head = blocks_head(list);
    s32 count = 0;
    for (u32 b = ld<u32>(c, head); b != head;) {
        u32 next = ld<u32>(c, b);
        unlink(c, b);
        if (rw_freelist_block_empty(c, list, b)) {
            call(c, 0, rwFreeFn.get(c), b);
            count++;
        } else {
            link_head(c, head, b);
        }
        b = next;
        preempt(c);
    }
    ret(c, mul32(count, FL::entrySize.get(c, list)));
}

void RwFreeListPurgeAllFreeLists(EeCtx* c) {
    s32 total = 0;
    for (u32 link = ld<u32>(c, rwFreeListChain); link != rwFreeListChain;) {
        u32 next = ld<u32>(c, link);
        s32 n = call<s32>(c, 0, RwFreeListPurge, link - FL::chainLink.off);
        if (n > 0) total = add32(total, n);
        link = next;
        preempt(c);
    }
    ret(c, total);
}

GAME_FUNC(RwFreeListForAllUsed, 0x1B2548, SIZE_UNKNOWN) {
    enter(c, 0x1B2548);
    u32 list = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 head = blocks_head(list);
    for (u32 b = ld<u32>(c, head); b != head;) {
        u32 bytes = (u32)FL::bitmapBytes.get(c, list);
        u32 snap = call<u32>(c, addr_of::RwFreeListForAllUsed, rwAllocFn.get(c), bytes, 0x10000u);
        if (snap == 0) return ret(c, 0u);
        call(c, addr_of::RwFreeListForAllUsed, libc::memcpy, snap, b + 8, bytes);
        u32 next = ld<u32>(c, b);
        u32 first = rw_freelist_first_entry(c, list, b);
        u32 esize = (u32)FL::entrySize.get(c, list);
        for (u32 i = 0; i < bytes; i++) {
            u8 v = ld<u8>(c, snap + i);
            if (v == 0) continue;
            for (u32 bit = 0; bit < 8; bit++)
                if (v & (0x80u >> bit)) call(c, addr_of::RwFreeListForAllUsed, cb, first + (8 * i + bit) * esize, data);
            preempt(c);
        }
        call(c, addr_of::RwFreeListForAllUsed, rwFreeFn.get(c), snap);
        b = next;
    }
    ret(c, list);
}

void RwFreeListSetFlags(EeCtx* c) {
    u32 list = arg(c, 0), flags = arg(c, 1);
    FL::flags.set(c, list, FL::flags.get(c, list) | (flags & 0xFFFFFFFEu));
}

void RwFreeListGetFlags(EeCtx* c) {
    u32 list = arg(c, 0);
    ret(c, FL::flags.get(c, list));
}

GAME_FUNC(_rwFreeListEnable, 0x1B28E8, SIZE_UNKNOWN) {
    enter(c, 0x1B28E8);
    s32 on = arg<s32>(c, 0);
    rwFreeListPreallocSwitch.set(c, on);
}

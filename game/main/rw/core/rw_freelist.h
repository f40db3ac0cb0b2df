// The bodies of a free list's allocation and release, shared by their
// registered functions (_rwFreeListAllocReal, _rwFreeListFreeReal) and by
// the callers that run them in place of the call through the engine's
// memory table (the world's tie walks take and give back a record or two
// for every atomic they re-tie).
#pragma once
#include "game/main/rw/core/rwcore.h"

// The rare steps, out of line: a fresh block linked in when every block is
// full (its first entry in v0 and returned, or 0 when no block could be
// had), and the release of a block whose last entry went.
u32 rw_freelist_grow(EeCtx* c, u32 list, u32 hint);
void rw_freelist_drop_block(EeCtx* c, u32 block);
// True when every bitmap byte of `block` is 0 (read through its host bytes
// when it lies in RAM or the scratchpad).
bool rw_freelist_block_empty(EeCtx* c, u32 list, u32 block);

// A block's first entry: past its two links and bitmap, aligned.
inline u32 rw_freelist_entries_at(u32 block, u32 bitmap_bytes, u32 align) {
    return (block + 8 + bitmap_bytes + align - 1) & (0u - align);
}
inline u32 rw_freelist_first_entry(EeCtx* c, u32 list, u32 block) {
    u32 a = (u32)RwFreeList::alignment.get(c, list);
    return rw_freelist_entries_at(block, (u32)RwFreeList::bitmapBytes.get(c, list), a);
}

// The number of whole 0xFF bytes from `i` on in the host bitmap `p` of `n`
// bytes: 16 bytes at a time while both halves are all set, then 8, and
// within the first 8 that are not all set the run of set low bytes (the
// first byte is the lowest of the load) by the count of trailing one bits.
inline u32 rw_freelist_full_run(const u8* p, u32 i, u32 n) {
    constexpr u64 ALL_SET = ~0ull;
    u32 j = i;
    for (; j + 16 <= n; j += 16)
        if ((rt_load_<u64>(p + j) & rt_load_<u64>(p + j + 8)) != ALL_SET) break;
    for (; j + 8 <= n; j += 8) {
        u64 w = rt_load_<u64>(p + j);
        if (w != ALL_SET) return j + ((u32)__builtin_ctzll(~w) >> 3) - i;
    }
    while (j < n && p[j] == 0xFF) j++;
    return j - i;
}

// The entry `off` bytes into a block's entries, as divu_q leaves it (LO the
// quotient, HI the remainder): an entry size that is a power of two (the
// aligned sizes) takes a shift and a mask in place of the division.
inline u32 rw_freelist_entry_index(EeCtx* c, u32 off, u32 esize) {
    if (__builtin_expect(esize != 0 && (esize & (esize - 1)) == 0, 1)) {
        u32 q = off >> __builtin_ctz(esize);
        c->lo.sd[0] = (s32)q;
        c->hi.sd[0] = (s32)(off & (esize - 1));
        return q;
    }
    return divu_q(c, off, esize);
}

// _rwFreeListAllocReal(list, hint): the first clear bit of the newest block
// that has one, within the block's entry count, set; the entry's address in
// v0 and returned. The list record is read through one host view (taken
// again after each preemption point); a bitmap that lies wholly in RAM or
// the scratchpad is read through its host bytes, any other byte by byte.
[[gnu::always_inline]] inline u32 rw_freelist_alloc_body(EeCtx* c, u32 list, u32 hint) {
    using FL = RwFreeList;
    enter(c, addr_of::_rwFreeListAllocReal);
    GuestRec L(c, list, RW_FREELIST_SIZE);
    u32 head = list + FL::blocks.off;
    u32 bytes = (u32)L.get(FL::bitmapBytes), esize = (u32)L.get(FL::entrySize);
    for (u32 b = L.get(FL::blocks); b != head; b = ld<u32>(c, b)) {
        s32 remaining = L.get(FL::entriesPerBlock);
        u8* host = rt_guest_range(b + 8, bytes);
        for (u32 i = 0; i < bytes; i++) {
            if (host) {
                // Whole bytes in use count 8 entries each, as below.
                u32 run = rw_freelist_full_run(host, i, bytes);
                remaining = (s32)((u32)remaining - 8u * run);
                i += run;
                if (i == bytes) break;
            }
            u8 v = host ? host[i] : ld<u8>(c, b + 8 + i);
            if (v == 0xFF) {
                remaining -= 8;
                continue;
            }
            // The byte's bits are taken from the top while entries remain:
            // bit n is reached when none of the counts remaining, remaining
            // - 1, ..., remaining - n is zero, that is when remaining (as
            // unsigned) exceeds n. The first clear bit is taken if it is
            // reached; else every bit before the count ran out was set and
            // the count is now zero.
            u32 bit = (u32)__builtin_clz(~(u32)v << 24);
            if ((u32)remaining > bit) {
                if (host) host[i] = (u8)(v | (0x80u >> bit));
                else st<u8>(c, b + 8 + i, (u8)(v | (0x80u >> bit)));
                u32 a = (u32)L.get(FL::alignment);
                u32 e = rw_freelist_entries_at(b, (u32)L.get(FL::bitmapBytes), a) + (8 * i + bit) * esize;
                ret(c, e);
                return e;
            }
            remaining = 0;
        }
        preempt(c);
        L = GuestRec(c, list, RW_FREELIST_SIZE);
    }
    return rw_freelist_grow(c, list, hint);
}

// _rwFreeListFreeReal(list, entry): the entry's bit cleared in the block
// that holds it (the list record read through one host view, taken again
// after each preemption point), and the block released once empty when the
// list says so; the list in v0 and returned, or 0 for an entry of no block.
[[gnu::always_inline]] inline u32 rw_freelist_free_body(EeCtx* c, u32 list, u32 p) {
    using FL = RwFreeList;
    enter(c, addr_of::_rwFreeListFreeReal);
    GuestRec L(c, list, RW_FREELIST_SIZE);
    const u32 esize = (u32)L.get(FL::entrySize), span = (u32)L.get(FL::entriesPerBlock) * esize;
    for (u32 b = L.get(FL::blocks); b != list + FL::blocks.off; b = ld<u32>(c, b)) {
        u32 base = b + 8 + (u32)L.get(FL::bitmapBytes);
        if (base <= p && p <= base + span) {
            u32 k = rw_freelist_entry_index(c, p - base, esize);
            u32 byte = b + 8 + (k >> 3);
            u8 left = (u8)(ld<u8>(c, byte) & ~(0x80u >> (k & 7)));
            st<u8>(c, byte, left);
            if (L.get(FL::flags) & rwFREELIST_RELEASEEMPTY) {
                // A byte left nonzero inside a bitmap read through its host
                // bytes already says the block is not empty: nothing more
                // need be read.
                bool kept = false;
                if (left != 0) {
                    const u32 n = (u32)L.get(FL::bitmapBytes);
                    kept = (k >> 3) < n && n <= 0x01010101u && rt_guest_range(b + 8, n);
                }
                if (!kept && rw_freelist_block_empty(c, list, b)) rw_freelist_drop_block(c, b);
            }
            ret(c, list);
            return list;
        }
        preempt(c);
        L = GuestRec(c, list, RW_FREELIST_SIZE);
    }
    ret(c, 0u);
    return 0;
}

// The calls through the memory table's free-list words (`fn`, read by the
// caller) from `from`: while the table holds the free list's own function
// at that address its body runs in place, with a0, a1 and ra as the call
// leaves them; any other makes the call.
[[gnu::always_inline]] inline u32 rw_freelist_alloc_at(EeCtx* c, u32 from, u32 fn, u32 list, u32 hint) {
    if (__builtin_expect(fn == addr_of::_rwFreeListAllocReal && rt_holds(fn, _rwFreeListAllocReal), 1)) {
        return run_in_place<u32>(c, from, [&]() __attribute__((always_inline)) { return rw_freelist_alloc_body(c, list, hint); }, list, hint);
    }
    return call<u32>(c, from, fn, list, hint);
}
[[gnu::always_inline]] inline void rw_freelist_free_at(EeCtx* c, u32 from, u32 fn, u32 list, u32 entry) {
    if (__builtin_expect(fn == addr_of::_rwFreeListFreeReal && rt_holds(fn, _rwFreeListFreeReal), 1)) {
        return run_in_place(c, from, [&]() __attribute__((always_inline)) { rw_freelist_free_body(c, list, entry); }, list, entry);
    }
    call(c, from, fn, list, entry);
}

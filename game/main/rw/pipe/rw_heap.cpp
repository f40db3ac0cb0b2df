// The pipeline heap: blocks of short-lived cluster data carved out of large
// super-blocks, with a table of free entries (one per free block, each
// free header pointing back at its entry), neighbour merging on free,
// in-place or moving resizes and a reset that makes every super-block one
// free block again.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using H = RxHeap;
using B = RxHeapBlockHeader;
using E = RxHeapFreeEntry;
using S = RxHeapSuperBlock;

// 33 becomes 64, and 0 stays 0. The addition wraps for sizes above 0xFFFFFFE0, so heap_alloc and
// resize_block test too_big first.
u32 round32(u32 s) { return (s + 31) & ~31u; }
// A request whose rounding, or the super-block that would hold it (96 bytes
// of headers, 139 of record and alignment), does not fit 32 bits.
bool too_big(u32 s) { return (((u64)s + 31) & ~(u64)31) + 96 + 139 > 0xFFFFFFFFu; }

// Room for one more free entry: grows the table by 32 entries when full.
bool make_room(EeCtx* c, u32 from, u32 heap) {
    // Free headers store the address of their table entry, so a table that moves must have every
    // used entry's block pointed at the new address. A failed growth returns before any heap field
    // has changed.
    u32 used = H::entriesUsed.get(c, heap), cap = H::entriesAlloced.get(c, heap);
    if (used < cap) return true;
    u32 bytes = (cap + 32) * 8;
    u32 old = H::freeBlocks.get(c, heap);
    u32 table = rx_realloc(c, from, old, bytes, RX_HINT_SUPERBLOCK);
    if (table == 0) {
        rx_error(c, from, 0x80000013u, bytes);
        return false;
    }
    H::entriesAlloced.set(c, heap, cap + 32);
    if (table != old) {
        for (u32 i = 0; i < used; i++) {
            u32 e = table + 8 * i;
            B::freeEntry.set(c, E::block.get(c, e), e);
        }
    }
    H::freeBlocks.set(c, heap, table);
    return true;
}

// Appends an entry for a block (room already made).
void add_entry(EeCtx* c, u32 heap, u32 block) {
    // The entry copies its size from the block header, so the header must be complete before this
    // runs. Storing the entry address in the header is what marks the block as free.
    u32 used = H::entriesUsed.get(c, heap);
    u32 e = H::freeBlocks.get(c, heap) + 8 * used;
    H::entriesUsed.set(c, heap, used + 1);
    E::size.set(c, e, B::size.get(c, block));
    E::block.set(c, e, block);
    B::freeEntry.set(c, block, e);
}

// Removes an entry by moving the last one into its place.
void remove_entry(EeCtx* c, u32 heap, u32 e) {
    // The block of the removed entry keeps its old freeEntry value, so the caller must clear it or
    // absorb that header into another block. The entry that was last changes address, so entry
    // addresses read before this call may be out of date.
    u32 used = H::entriesUsed.get(c, heap);
    u32 last = H::freeBlocks.get(c, heap) + 8 * (used - 1);
    if (e != last) {
        E::size.set(c, e, E::size.get(c, last));
        E::block.set(c, e, E::block.get(c, last));
        B::freeEntry.set(c, E::block.get(c, e), e);
    }
    H::entriesUsed.set(c, heap, used - 1);
}

// A zero header address counts as not free, which lets callers test the neighbours at either end
// of the chain without a check of their own.
bool is_free(EeCtx* c, u32 h) { return h != 0 && B::freeEntry.get(c, h) != 0; }

void set_header(EeCtx* c, u32 h, u32 prev, u32 next, u32 size, u32 entry) {
    B::prev.set(c, h, prev);
    B::next.set(c, h, next);
    B::size.set(c, h, size);
    B::freeEntry.set(c, h, entry);
}

// A super-block of data size s: the record and its aligned data area.
u32 new_super_block(EeCtx* c, u32 from, u32 s) {
    // The 139 extra bytes let the data area start on a 128-byte boundary at least 12 bytes past
    // the record's start. With sb at 0x1000, the data begins at 0x1080.
    u32 sb = rx_alloc(c, from, s + 139, RX_HINT_HEAP_BLOCK);
    if (sb == 0) return 0;
    S::data.set(c, sb, (sb + 139) & ~127u);
    S::size.set(c, sb, s);
    S::next.set(c, sb, 0);
    return sb;
}

bool super_block_init(EeCtx* c, u32 from, u32 sb, u32 previous, u32 heap) {
    // Room is made before any header is written, so a failure leaves the super-block untouched.
    if (!make_room(c, from, heap)) return false;
    u32 data = S::data.get(c, sb), size = S::size.get(c, sb);
    // A super-block holds a lead header, one free block and a trail header, 32 bytes per header.
    // For 1024 bytes the free payload runs from offset 64 to 992, which is 928 bytes. Lead and
    // trail keep a zero entry, so they never look free and merging stops at the super-block's
    // edges.
    u32 lead = data, blk = data + 32, trail = data + size - 32;
    set_header(c, lead, 0, blk, 0, 0);
    set_header(c, blk, lead, trail, size - 96, 0);
    set_header(c, trail, blk, 0, 0, 0);
    add_entry(c, heap, blk);
    // Joins the previous super-block's trail to this lead, giving one header chain across
    // super-blocks. The two fixed headers still stand between their payloads, so free blocks of
    // different super-blocks are not merged.
    if (previous) {
        u32 ptrail = S::data.get(c, previous) + S::size.get(c, previous) - 32;
        B::next.set(c, ptrail, lead);
        B::prev.set(c, lead, ptrail);
    }
    return true;
}

bool heap_reset(EeCtx* c, u32 from, u32 heap) {
    // Room for one entry per super-block first, so that the rebuild below
    // cannot stop half-way with some free entries discarded.
    u32 k = 0;
    // Counts the super-blocks, since each one contributes exactly one free entry after a reset.
    for (u32 sb = H::head.get(c, heap); sb; sb = S::next.get(c, sb)) k++;
    u32 cap = H::entriesAlloced.get(c, heap);
    if (cap < k) {
        // The old entries are void: the table grows without relinking.
        u32 want = (k + 31) & ~31u;
        u32 table = rx_realloc(c, from, H::freeBlocks.get(c, heap), want * 8, RX_HINT_SUPERBLOCK);
        if (table == 0) {
            rx_error(c, from, 0x80000013u, want * 8);
            return false;
        }
        H::freeBlocks.set(c, heap, table);
        H::entriesAlloced.set(c, heap, want);
    }
    // From here on, all blocks handed out earlier are void, because every super-block is laid out
    // again as a single free block.
    H::entriesUsed.set(c, heap, 0);
    u32 first = H::head.get(c, heap);
    u32 prev = 0, first_set = 0;
    // The head super-block is initialised last, so its entry ends up last in the table, where
    // heap_alloc looks first. For a list A, B, C the entries and the header chain run B, C, A, and
    // headBlock is the data of B.
    for (u32 sb = S::next.get(c, first); sb; sb = S::next.get(c, sb)) {
        if (!super_block_init(c, from, sb, prev, heap)) return false;
        if (first_set == 0) first_set = sb;
        prev = sb;
        preempt(c);
    }
    if (!super_block_init(c, from, first, prev, heap)) return false;
    if (first_set == 0) first_set = first;
    H::headBlock.set(c, heap, S::data.get(c, first_set));
    H::dirty.set(c, heap, 0);
    return true;
}

u32 heap_alloc(EeCtx* c, u32 from, u32 heap, u32 size) {
    if (too_big(size)) {
        rx_error(c, from, 0x80000013u, size);
        return 0;
    }
    // A size of 0 stays 0 and still yields a block, made up of at least its header.
    u32 r = round32(size);
    u32 used = H::entriesUsed.get(c, heap), table = H::freeBlocks.get(c, heap);
    u32 e = 0;
    // Takes the first entry that is large enough, searching from the end of the table, rather than
    // the closest fit.
    for (u32 i = used; i-- > 0;) {
        u32 cand = table + 8 * i;
        if (E::size.get(c, cand) >= r) {
            e = cand;
            break;
        }
        preempt(c);
    }
    if (e == 0) {
        u32 grow = H::superBlockSize.get(c, heap);
        // The 96 bytes cover the three headers, so a request larger than the usual super-block
        // gets one just big enough for it.
        u32 s = r + 96 < grow ? grow : r + 96;
        u32 newest = H::head.get(c, heap);
        u32 sb = new_super_block(c, from, s);
        bool ok = sb != 0;
        // The super-block joins the list only after this succeeds, so the failure path can free it
        // without unlinking anything.
        if (ok && !super_block_init(c, from, sb, newest, heap)) {
            rx_free(c, from, sb);
            ok = false;
        }
        if (!ok) {
            rx_error(c, from, 0x80000013u, r);
            return 0;
        }
        S::next.set(c, sb, newest);
        H::head.set(c, heap, sb);
        // The entry is taken from the new block's header because make_room may have moved the
        // table since it was read above.
        e = B::freeEntry.get(c, S::data.get(c, sb) + 32);
    }
    H::dirty.set(c, heap, 1);
    u32 h = E::block.get(c, e);
    u32 esize = E::size.get(c, e);
    // Splits only when at least 256 bytes are left over, so the new free block has 224 or more
    // after its header. Asking for 100 bytes of a 928-byte block takes 128 and leaves 928 - 128 -
    // 32 = 768. The remainder takes over the same table entry. Without a split the caller gets the
    // whole block, and its header keeps the full size.
    if (esize - r >= 256) {
        u32 n = h + 32 + r;
        u32 next = B::next.get(c, h);
        set_header(c, n, h, next, esize - r - 32, e);
        B::next.set(c, h, n);
        B::size.set(c, h, r);
        if (next) B::prev.set(c, next, n);
        E::size.set(c, e, esize - r - 32);
        E::block.set(c, e, n);
    } else {
        remove_entry(c, heap, e);
    }
    // Zero marks the block as in use. A leftover entry address would make heap_free merge a
    // neighbour into live data.
    B::freeEntry.set(c, h, 0);
    return h + 32;
}

void heap_free(EeCtx* c, u32 from, u32 heap, u32 block) {
    // The block must be a payload address handed out by this heap, because its header is read 32
    // bytes below without any check.
    u32 h = block - 32, p = B::prev.get(c, h), n = B::next.get(c, h);
    bool pf = is_free(c, p), nf = is_free(c, n);
    // The previous block absorbs this one and its 32-byte header, and its table entry stays where
    // it is with a larger size.
    if (pf && !nf) {
        B::next.set(c, p, n);
        B::size.set(c, p, B::size.get(c, p) + B::size.get(c, h) + 32);
        E::size.set(c, B::freeEntry.get(c, p), B::size.get(c, p));
        if (n) B::prev.set(c, n, p);
    } else if (pf && nf) {
        u32 nn = B::next.get(c, n);
        u32 nsize = B::size.get(c, n);
        // This may move the previous block's own entry, if that was the last one, so its address
        // is read from the header again below. The merged size gains 64 bytes for the two headers
        // that disappear.
        remove_entry(c, heap, B::freeEntry.get(c, n));
        B::next.set(c, p, nn);
        B::size.set(c, p, B::size.get(c, p) + B::size.get(c, h) + nsize + 64);
        E::size.set(c, B::freeEntry.get(c, p), B::size.get(c, p));
        if (nn) B::prev.set(c, nn, p);
    } else if (nf) {
        // This block takes over the next one's entry. Freeing 128 bytes ahead of a free 768 gives
        // 128 + 768 + 32 = 928.
        u32 e = B::freeEntry.get(c, n), nn = B::next.get(c, n);
        E::block.set(c, e, h);
        B::freeEntry.set(c, h, e);
        B::size.set(c, h, B::size.get(c, h) + B::size.get(c, n) + 32);
        B::next.set(c, h, nn);
        E::size.set(c, e, B::size.get(c, h));
        if (nn) B::prev.set(c, nn, h);
    } else {
        // Only a block without free neighbours needs a new entry, so this is the one case that may
        // grow the table.
        if (make_room(c, from, heap)) add_entry(c, heap, h);
    }
}

u32 grow_block(EeCtx* c, u32 from, u32 heap, u32 block, u32 r, u32 h, u32 growth) {
    u32 n = B::next.get(c, h);
    // The next block's header becomes usable space too, hence the extra 32 bytes in the test.
    if (n != 0 && is_free(c, n) && B::size.get(c, n) + 32 >= growth) {
        u32 t = B::size.get(c, h) + B::size.get(c, n) + 32;
        u32 e = B::freeEntry.get(c, n), nn = B::next.get(c, n);
        // Moves the free block up by the growth and keeps its entry. Growing 128 to 256 ahead of a
        // free 768 gives a total of 928, and 640 bytes stay free. A leftover under 256 bytes goes
        // to the caller whole.
        if (t - r >= 256) {
            u32 m = h + 32 + r;
            u32 msize = B::size.get(c, n) - growth;
            set_header(c, m, h, nn, msize, e);
            if (nn) B::prev.set(c, nn, m);
            B::size.set(c, h, r);
            B::next.set(c, h, m);
            E::size.set(c, e, msize);
            E::block.set(c, e, m);
        } else {
            remove_entry(c, heap, e);
            B::size.set(c, h, t);
            B::next.set(c, h, nn);
            if (nn) B::prev.set(c, nn, h);
        }
        return block;
    }
    // The new block is obtained before the old one is given up, so on failure the caller's block
    // is still valid with its contents.
    u32 moved = heap_alloc(c, from, heap, r);
    if (moved == 0) {
        rx_error(c, from, 0x80000013u, r);
        return 0;
    }
    // Copies the old block's full size, which is smaller than r here and so fits.
    call(c, from, libc::memcpy, moved, block, B::size.get(c, h));
    heap_free(c, from, heap, block);
    return moved;
}

u32 resize_block(EeCtx* c, u32 from, u32 heap, u32 block, u32 size) {
    if (too_big(size)) {
        rx_error(c, from, 0x80000013u, size);
        return 0;
    }
    u32 r = round32(size), h = block - 32;
    s32 growth = (s32)(r - B::size.get(c, h));
    // Growing may move the data, so callers must go on with the returned address.
    if (growth > 0) return grow_block(c, from, heap, block, r, h, (u32)growth);
    u32 surplus = B::size.get(c, h) - r;
    if (surplus < 256) return block;
    // If the table cannot grow, the block simply keeps its larger size, which still satisfies the
    // request.
    if (!make_room(c, from, heap)) return block;
    // The tail becomes a free block of its own. Shrinking 928 bytes to 128 leaves 800, of which
    // 768 remain after the new header.
    u32 n = h + 32 + r, next = B::next.get(c, h);
    set_header(c, n, h, next, surplus - 32, 0);
    B::size.set(c, h, r);
    B::next.set(c, h, n);
    if (next) B::prev.set(c, next, n);
    add_entry(c, heap, n);
    return block;
}

}  // namespace

GAME_FUNC(_rxHeapSuperBlockInit, 0x1E8F58, SIZE_UNKNOWN) {
    enter(c, 0x1E8F58);
    u32 sb = arg(c, 0), previous = arg(c, 1), heap = arg(c, 2);
    ret(c, super_block_init(c, addr_of::_rxHeapSuperBlockInit, sb, previous, heap) ? 1 : 0);
}

GAME_FUNC(_rxHeapReset, 0x1E9F00, SIZE_UNKNOWN) {
    enter(c, 0x1E9F00);
    u32 heap = arg(c, 0);
    ret(c, heap_reset(c, addr_of::_rxHeapReset, heap) ? 1 : 0);
}

GAME_FUNC(RxHeapCreate, 0x1E9CC8, SIZE_UNKNOWN) {
    enter(c, 0x1E9CC8);
    u32 size = arg(c, 0);
    u32 heap = rx_alloc(c, addr_of::RxHeapCreate, RX_HEAP_SIZE, RX_HINT_MODULE);
    if (heap == 0) return ret(c, 0);
    // Sizes below 1024 are raised to 1024, which is also the smallest growth step heap_alloc will
    // then use for this heap.
    u32 s = size > 1023 ? size : 1024;
    s = round32(s);
    // After the floor above, this only catches a size whose rounding wraps: 0xFFFFFFF0 rounds to 0
    // and becomes 128.
    if (s < 128) s = 128;
    u32 sb = new_super_block(c, addr_of::RxHeapCreate, s);
    if (sb == 0) {
        rx_free(c, addr_of::RxHeapCreate, heap);
        return ret(c, 0);
    }
    H::superBlockSize.set(c, heap, s);
    H::head.set(c, heap, sb);
    H::headBlock.set(c, heap, 0);
    H::dirty.set(c, heap, 1);
    // With no table and no capacity, heap_reset allocates the first one, of 32 entries.
    H::freeBlocks.set(c, heap, 0);
    H::entriesAlloced.set(c, heap, 0);
    H::entriesUsed.set(c, heap, 0);
    // The reset can fail here only while allocating the table, so there is no table to release on
    // this path.
    if (!heap_reset(c, addr_of::RxHeapCreate, heap)) {
        rx_free(c, addr_of::RxHeapCreate, sb);
        rx_free(c, addr_of::RxHeapCreate, heap);
        return ret(c, 0);
    }
    ret(c, heap);
}

GAME_FUNC(RxHeapDestroy, 0x1E9E60, SIZE_UNKNOWN) {
    enter(c, 0x1E9E60);
    u32 heap = arg(c, 0);
    if (heap == 0) return;
    if (H::freeBlocks.get(c, heap)) {
        rx_free(c, addr_of::RxHeapDestroy, H::freeBlocks.get(c, heap));
        H::freeBlocks.set(c, heap, 0);
    }
    for (u32 sb = H::head.get(c, heap); sb;) {
        // The link lives inside the record being freed, so it must be read first.
        u32 next = S::next.get(c, sb);
        rx_free(c, addr_of::RxHeapDestroy, sb);
        sb = next;
        preempt(c);
    }
    rx_free(c, addr_of::RxHeapDestroy, heap);
}

GAME_FUNC(RxHeapAlloc, 0x1E9880, SIZE_UNKNOWN) {
    enter(c, 0x1E9880);
    u32 heap = arg(c, 0), size = arg(c, 1);
    ret(c, heap_alloc(c, addr_of::RxHeapAlloc, heap, size));
}

GAME_FUNC(RxHeapFree, 0x1E9590, SIZE_UNKNOWN) {
    enter(c, 0x1E9590);
    u32 heap = arg(c, 0), block = arg(c, 1);
    heap_free(c, addr_of::RxHeapFree, heap, block);
}

GAME_FUNC(_rxHeapResizeBlock, 0x1E9348, SIZE_UNKNOWN) {
    enter(c, 0x1E9348);
    u32 heap = arg(c, 0), block = arg(c, 1), size = arg(c, 2);
    ret(c, resize_block(c, addr_of::_rxHeapResizeBlock, heap, block, size));
}

GAME_FUNC(RxHeapRealloc, 0x1E9FB0, SIZE_UNKNOWN) {
    enter(c, 0x1E9FB0);
    u32 heap = arg(c, 0), block = arg(c, 1), size = arg(c, 2);
    // The result may be a different address. On 0 the old block has not been freed and still
    // belongs to the caller.
    ret(c, call<u32>(c, addr_of::RxHeapRealloc, _rxHeapResizeBlock, heap, block, size));
}

GAME_FUNC(_rxHeapGrowBlock, 0x1E91B0, SIZE_UNKNOWN) {
    enter(c, 0x1E91B0);
    // The arguments must agree as resize_block computes them: r already rounded to 32, h equal to
    // block - 32, and growth equal to r minus the block's current size and above zero.
    u32 heap = arg(c, 0), block = arg(c, 1), r = arg(c, 2), h = arg(c, 3), growth = arg(c, 4);
    ret(c, grow_block(c, addr_of::_rxHeapGrowBlock, heap, block, r, h, growth));
}

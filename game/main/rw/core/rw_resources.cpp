// The resource arena: a first-fit heap of 32-byte granularity over one
// block, and the entries of throw-away data allocated from it, kept in a
// list of this frame's entries and a list of earlier frames' entries.
// When the heap has no room the least recently used entries are
// discarded and their owners told.
#include "game/main/rw/core/rwcore.h"

namespace {

using H = rwResHeap;
using B = rwResHeapBlock;
using RE = RwResEntry;
using RG = rwResourcesGlobals;

// Rounds up to the heap's granularity: 1 becomes 32, 32 stays 32 and 33 becomes 64. A size of 0
// stays 0.
u32 round32(u32 n) { return (n + 31) & ~31u; }
bool is_free(EeCtx* c, u32 b) { return (B::state.get(c, b) & 1) == 0; }

// Splits the tail off block b, which keeps `size` bytes (b.size > size + 64).
u32 split(EeCtx* c, u32 b, u32 size) {
    u32 n = b + RW_RES_BLOCK_HEADER + size;
    u32 next = B::next.get(c, b);
    u32 bsize = B::size.get(c, b);
    u32 nnext, nsize;
    // A free neighbour is swallowed by the tail, so that two free blocks do not end up side by
    // side.
    if (next && is_free(c, next)) {
        nnext = B::next.get(c, next);
        // The tail's new header costs as many bytes as the absorbed neighbour's header gives back,
        // so the two cancel and no header term appears here.
        nsize = bsize - size + B::size.get(c, next);
    } else {
        nnext = next;
        nsize = bsize - size - RW_RES_BLOCK_HEADER;
    }
    B::next.set(c, n, nnext);
    B::size.set(c, n, nsize);
    B::next.set(c, b, n);
    B::state.set(c, n, 0);
    B::prev.set(c, n, b);
    if (nnext) B::prev.set(c, nnext, n);
    B::heap.set(c, n, B::heap.get(c, b));
    B::size.set(c, b, size);
    return n;
}

// The first free block from b on along next, or 0.
u32 next_free(EeCtx* c, u32 b) {
    while (b && !is_free(c, b)) b = B::next.get(c, b);
    return b;
}

// First fit, starting at firstFree, which is kept at the lowest free block so nothing before it
// needs a look. Returns the address just past the block's header, or 0 with the heap unchanged
// when no block is large enough.
u32 heap_alloc(EeCtx* c, u32 heap, u32 size) {
    size = round32(size);
    u32 b = H::firstFree.get(c, heap);
    for (; b; b = B::next.get(c, b)) {
        if (is_free(c, b) && B::size.get(c, b) >= size) break;
        preempt(c);
    }
    if (b == 0) return 0;
    // A block is cut only when it exceeds the request by more than 64 bytes; otherwise the slack
    // goes out with it. A request of 100 rounds to 128: a block of 192 is handed out whole, one of
    // 224 is split.
    if (B::size.get(c, b) > size + 64) split(c, b, size);
    // After a split, b's next is the free tail, so the search ends there at once. With no free
    // block left firstFree becomes 0, and the next allocation fails without a walk.
    if (H::firstFree.get(c, heap) == b) H::firstFree.set(c, heap, next_free(c, B::next.get(c, b)));
    B::state.set(c, b, 1);
    return b + RW_RES_BLOCK_HEADER;
}

// Takes an address that heap_alloc returned, because the header is found by stepping back from it.
// The block is merged with a free neighbour on either side.
void heap_free(EeCtx* c, u32 data) {
    u32 b = data - RW_RES_BLOCK_HEADER;
    u32 heap = B::heap.get(c, b);
    B::state.set(c, b, 0);
    u32 first = H::firstFree.get(c, heap);
    // Blocks are linked in address order, so a lower address means an earlier block. Doing this
    // before the merges keeps firstFree off a swallowed block: an absorbed next lies above b, and
    // a free prev already holds firstFree at or below itself.
    if (first == 0 || b < first) H::firstFree.set(c, heap, b);
    u32 prev = B::prev.get(c, b);
    if (prev && is_free(c, prev)) {
        u32 next = B::next.get(c, b);
        B::next.set(c, prev, next);
        if (next) B::prev.set(c, next, prev);
        // The merged block gains b's payload and also b's header, which is no longer needed.
        B::size.set(c, prev, B::size.get(c, prev) + B::size.get(c, b) + RW_RES_BLOCK_HEADER);
        b = prev;
    }
    u32 next = B::next.get(c, b);
    if (next && is_free(c, next)) {
        u32 nn = B::next.get(c, next);
        B::next.set(c, b, nn);
        if (nn) B::prev.set(c, nn, b);
        B::size.set(c, b, B::size.get(c, b) + B::size.get(c, next) + RW_RES_BLOCK_HEADER);
    }
}

u32 globals(EeCtx* c) { return rw_module_globals(c, rwResourcesModule); }

// A list head is two words, the first entry and, at +4, the last; an empty list's head points at
// itself. In that case `first` is the head, and setting its prev fills in the last word, so an
// empty list needs no special case.
void link_first(EeCtx* c, u32 head, u32 e) {
    u32 first = ld<u32>(c, head);
    RE::next.set(c, e, first);
    RE::prev.set(c, e, head);
    RE::prev.set(c, first, e);
    st<u32>(c, head, e);
}

// Tells the owner, then gives the entry's memory back.
void discard(EeCtx* c, u32 from, u32 g, u32 e) {
    // The callback runs while the entry is still linked and its memory intact. The owner's
    // reference is cleared after it, so it does not outlive the entry.
    if (u32 cb = RE::destroyNotify.get(c, e)) call(c, from, cb, e);
    if (u32 ref = RE::ownerRef.get(c, e)) st<u32>(c, ref, 0);
    u32 next = RE::next.get(c, e);
    // The lists are circular, so a linked entry has a non-zero next. A zero marks an entry outside
    // the arena: it goes back through rwFreeFn, and the lists and currentSize stay untouched.
    if (next == 0) {
        call(c, from, rwFreeFn.get(c), e);
        return;
    }
    u32 prev = RE::prev.get(c, e);
    RE::next.set(c, prev, next);
    RE::prev.set(c, next, prev);
    RG::currentSize.set(c, g, RG::currentSize.get(c, g) - (u32)RE::size.get(c, e));
    heap_free(c, e);
}

// Discards the entries of both lists in one walk. It goes by the two fixed heads, so it does not
// matter which of them is the current list and which the older one.
void empty_arena(EeCtx* c, u32 from, u32 g) {
    u32 a = g + RG::headA, b = g + RG::headB;
    u32 alast = ld<u32>(c, a + 4);
    // Hooks the second list onto the end of the first. If the first is empty, its last word is the
    // head itself, so the walk begins directly with the second list; if the second is empty, the
    // stored value is b and the walk stops there.
    st<u32>(c, alast, ld<u32>(c, b));
    for (u32 e = ld<u32>(c, a); e != b;) {
        // Read before the discard, which gives e's memory back to the heap.
        u32 next = RE::next.get(c, e);
        discard(c, from, g, e);
        e = next;
        preempt(c);
    }
    for (u32 h : {a, b}) {
        st<u32>(c, h, h);
        st<u32>(c, h + 4, h);
    }
    RG::reuseSize.set(c, g, 0);
}

}  // namespace

GAME_FUNC(_rwResHeapInit, 0x1B58D0, SIZE_UNKNOWN) {
    enter(c, 0x1B58D0);
    u32 mem = arg(c, 0), size = arg(c, 1);
    // Leaves at least 8 bytes at mem for the heap record and aligns the first block to 32: mem
    // 0x1000 gives 0x1020, and 0x1018 gives 0x1020 as well.
    u32 first = (mem + 39) & ~31u;
    // The end is rounded down to 32 and 32 bytes are taken off ahead of the payload. With mem
    // 0x1000 and size 0x1000 this leaves 0x2000 - 0x1020 - 32 = 4032. Being signed, it goes
    // negative for a block that is too small, and the next test rejects that.
    s32 usable = (s32)(((mem + size) & ~31u) - first - 32);
    if (usable < 31) return ret(c, 0);
    B::heap.set(c, first, mem);
    B::next.set(c, first, 0);
    B::prev.set(c, first, 0);
    B::size.set(c, first, (u32)usable);
    B::state.set(c, first, 0);
    H::firstBlock.set(c, mem, first);
    H::firstFree.set(c, mem, first);
    ret(c, 1);
}

GAME_FUNC(_rwResHeapAlloc, 0x1B5438, SIZE_UNKNOWN) {
    enter(c, 0x1B5438);
    u32 heap = arg(c, 0), size = arg(c, 1);
    ret(c, heap_alloc(c, heap, size));
}

GAME_FUNC(_rwResHeapFree, 0x1B5980, SIZE_UNKNOWN) {
    enter(c, 0x1B5980);
    heap_free(c, arg(c, 0));
}

// Tries to resize in place, first by shrinking, then by growing into a free next block, and moves
// the data only as a last resort. The argument must be an address from this heap; the result may
// differ from it.
GAME_FUNC(_rwResHeapRealloc, 0x1B5568, SIZE_UNKNOWN) {
    enter(c, 0x1B5568);
    u32 data = arg(c, 0), size = round32(arg(c, 1));
    u32 b = data - RW_RES_BLOCK_HEADER;
    u32 heap = B::heap.get(c, b);
    u32 bsize = B::size.get(c, b);
    if (size <= bsize) {
        if (bsize > size + 64) {
            u32 n = split(c, b, size);
            u32 first = H::firstFree.get(c, heap);
            // The new tail can lie below the old firstFree, or be the only free block. This also
            // covers a firstFree that split has just absorbed, since that block lies above n.
            if (first == 0 || first > n) H::firstFree.set(c, heap, n);
        }
        return ret(c, data);
    }
    u32 extra = size - bsize;
    u32 next = B::next.get(c, b);
    // Taking over the next block yields its header as well as its payload.
    u32 room = next && is_free(c, next) ? B::size.get(c, next) + RW_RES_BLOCK_HEADER : 0;
    // The surplus becomes a new free block only if it exceeds 64 bytes. With room 288 and extra
    // 96, the remaining 192 bytes hold a header and a smaller free block.
    if (room >= extra && room > extra + 64) {
        u32 nn = B::next.get(c, next);
        u32 n = data + size;
        B::prev.set(c, n, b);
        B::next.set(c, n, nn);
        B::size.set(c, n, room - extra - RW_RES_BLOCK_HEADER);
        B::state.set(c, n, 0);
        B::heap.set(c, n, B::heap.get(c, b));
        if (nn) B::prev.set(c, nn, n);
        if (H::firstFree.get(c, heap) == next) H::firstFree.set(c, heap, n);
        B::next.set(c, b, n);
        B::size.set(c, b, size);
        return ret(c, data);
    }
    // Here the surplus is at most 64 bytes, so the whole neighbour is absorbed and the block may
    // end up larger than asked for.
    if (room >= extra) {
        u32 nn = B::next.get(c, next);
        if (H::firstFree.get(c, heap) == next) H::firstFree.set(c, heap, next_free(c, nn));
        B::next.set(c, b, nn);
        if (nn) B::prev.set(c, nn, b);
        B::size.set(c, b, bsize + room);
        return ret(c, data);
    }
    u32 moved = heap_alloc(c, heap, size);
    // A failed move leaves the old block allocated and its contents intact, so the caller still
    // owns it.
    if (moved == 0) return ret(c, 0u);
    // The old size is the smaller one here, so copying all of it fits the new block.
    for (u32 i = 0; i < bsize / 4; i++) st<u32>(c, moved + 4 * i, ld<u32>(c, data + 4 * i));
    heap_free(c, data);
    ret(c, moved);
}

GAME_FUNC(_rwResHeapCalloc, 0x1B5930, SIZE_UNKNOWN) {
    enter(c, 0x1B5930);
    u32 heap = arg(c, 0), count = arg(c, 1), size = arg(c, 2);
    u32 n = count * size;
    u32 p = heap_alloc(c, heap, n);
    // Only the requested bytes are cleared; slack from rounding or from an unsplit block keeps its
    // old contents.
    if (p) call(c, addr_of::_rwResHeapCalloc, libc::memset, p, 0, n);
    ret(c, p);
}

GAME_FUNC(_rwResHeapGetStats, 0x1B5A38, SIZE_UNKNOWN) {
    enter(c, 0x1B5A38);
    u32 heap = arg(c, 0);
    u32 used_total = arg(c, 1), free_total = arg(c, 2), largest_used = arg(c, 3), largest_free = arg(c, 4),
        smallest_used = arg(c, 5), smallest_free = arg(c, 6);
    // Sizes count payload without headers. If there is no block of a kind, its largest stays 0 and
    // its smallest stays 0xFFFFFFFF.
    u32 ut = 0, ft = 0, lu = 0, lf = 0, su = 0xFFFFFFFFu, sf = 0xFFFFFFFFu;
    for (u32 b = H::firstBlock.get(c, heap); b; b = B::next.get(c, b)) {
        u32 s = B::size.get(c, b);
        if (is_free(c, b)) ft += s, sf = s < sf ? s : sf, lf = s > lf ? s : lf;
        else ut += s, su = s < su ? s : su, lu = s > lu ? s : lu;
        preempt(c);
    }
    st<u32>(c, used_total, ut);
    st<u32>(c, free_total, ft);
    st<u32>(c, largest_used, lu);
    st<u32>(c, largest_free, lf);
    st<u32>(c, smallest_used, su);
    st<u32>(c, smallest_free, sf);
    ret(c, 1);
}

// Touches nothing: the memory belongs to whoever set up the heap, and the callers here free it
// themselves right after.
GAME_FUNC(_rwResHeapClose, 0x1B5928, SIZE_UNKNOWN) {
    enter(c, 0x1B5928);
    ret(c, 1);
}

GAME_FUNC(_rwResourcesOpen, 0x1B2D80, SIZE_UNKNOWN) {
    enter(c, 0x1B2D80);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwResourcesModule, offset);
    u32 g = globals(c);
    u32 n = (u32)rwResArenaSizeNext.get(c);
    u32 mem = 0;
    // A size of 0 opens the module without a heap. Opening still succeeds, but
    // RwResourcesAllocateResEntry then fails at once.
    if (n) {
        mem = call<u32>(c, addr_of::_rwResourcesOpen, rwAllocFn.get(c), n, 0x4040Bu);
        if (mem == 0) {
            rw_raise(c, addr_of::_rwResourcesOpen, 0x80000013u, n);
            return ret(c, 0u);
        }
        if (call<s32>(c, addr_of::_rwResourcesOpen, _rwResHeapInit, mem, n) == 0) {
            call(c, addr_of::_rwResourcesOpen, rwFreeFn.get(c), mem);
            rw_raise(c, addr_of::_rwResourcesOpen, 0x0C, 0);
            return ret(c, 0u);
        }
    }
    RG::heapMemory.set(c, g, mem);
    RG::olderList.set(c, g, g + RG::headB);
    RG::currentList.set(c, g, g + RG::headA);
    RG::arenaSize.set(c, g, n);
    for (u32 h : {g + RG::headA, g + RG::headB}) {
        st<u32>(c, h, h);
        st<u32>(c, h + 4, h);
    }
    RG::currentSize.set(c, g, 0);
    RG::reuseSize.set(c, g, 0);
    RwCoreModuleRec::numInstances.set(c, rwResourcesModule,
                                      add32(RwCoreModuleRec::numInstances.get(c, rwResourcesModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwResourcesClose, 0x1B3458, SIZE_UNKNOWN) {
    enter(c, 0x1B3458);
    u32 instance = arg(c, 0);
    u32 g = globals(c);
    // Must come before the memory is freed, because the callbacks and the list links still use
    // entries inside it.
    empty_arena(c, addr_of::_rwResourcesClose, g);
    call(c, addr_of::_rwResourcesClose, _rwResHeapClose, RG::heapMemory.get(c, g));
    call(c, addr_of::_rwResourcesClose, rwFreeFn.get(c), RG::heapMemory.get(c, g));
    RwCoreModuleRec::numInstances.set(c, rwResourcesModule,
                                      sub32(RwCoreModuleRec::numInstances.get(c, rwResourcesModule), 1));
    RG::heapMemory.set(c, g, 0);
    ret(c, instance);
}

// Retries the allocation after each discarded entry until it fits or both lists are empty. On
// success the entry heads the current list and its address is stored at ref, which discard later
// clears.
GAME_FUNC(RwResourcesAllocateResEntry, 0x1B2EB8, SIZE_UNKNOWN) {
    enter(c, 0x1B2EB8);
    u32 owner = arg(c, 0), ref = arg(c, 1);
    s32 size = arg<s32>(c, 2);
    u32 notify = arg(c, 3);
    u32 g = globals(c);
    // An arena without heap memory has nothing to allocate from: it gives
    // up at once.
    while (u32 heap = RG::heapMemory.get(c, g)) {
        // The header is added for the allocation only; the size kept in the entry and counted in
        // currentSize is the caller's, and discard subtracts that same figure.
        u32 e = heap_alloc(c, heap, (u32)size + RW_RES_ENTRY_HEADER);
        if (e) {
            RE::size.set(c, e, size);
            RE::owner.set(c, e, owner);
            RE::destroyNotify.set(c, e, notify);
            RE::ownerRef.set(c, e, ref);
            link_first(c, RG::currentList.get(c, g), e);
            RG::currentSize.set(c, g, RG::currentSize.get(c, g) + (u32)size);
            if (ref) st<u32>(c, ref, e);
            return ret(c, e);
        }
        u32 older = RG::olderList.get(c, g), current = RG::currentList.get(c, g);
        u32 victim;
        // New entries go in at the front, so the last one is the oldest. Earlier frames' entries
        // go first; this frame's are taken only when none of those remain, and their sizes add up
        // in reuseSize.
        if (ld<u32>(c, older) != older) {
            victim = ld<u32>(c, older + 4);
        } else if (ld<u32>(c, current) != current) {
            victim = ld<u32>(c, current + 4);
            RG::reuseSize.set(c, g, RG::reuseSize.get(c, g) + (u32)RE::size.get(c, victim));
        } else {
            break;
        }
        discard(c, addr_of::RwResourcesAllocateResEntry, g, victim);
        preempt(c);
    }
    if (ref) st<u32>(c, ref, 0);
    rw_raise(c, addr_of::RwResourcesAllocateResEntry, 0x0C, (u32)size);
    ret(c, 0u);
}

// Takes the same path as an eviction, so the owner's callback runs and its reference is cleared
// here too.
GAME_FUNC(RwResourcesFreeResEntry, 0x1B3330, SIZE_UNKNOWN) {
    enter(c, 0x1B3330);
    u32 e = arg(c, 0);
    discard(c, addr_of::RwResourcesFreeResEntry, globals(c), e);
    ret(c, 1);
}

GAME_FUNC(RwResourcesEmptyArena, 0x1B31A8, SIZE_UNKNOWN) {
    enter(c, 0x1B31A8);
    empty_arena(c, addr_of::RwResourcesEmptyArena, globals(c));
    ret(c, 1);
}

GAME_FUNC(RwResourcesSetArenaSize, 0x1B30A0, SIZE_UNKNOWN) {
    enter(c, 0x1B30A0);
    u32 size = arg(c, 0);
    // Before the module is open the size is only recorded, for _rwResourcesOpen to use.
    if (RwCoreModuleRec::numInstances.get(c, rwResourcesModule) == 0) {
        rwResArenaSizeNext.set(c, (s32)size);
        return ret(c, 1);
    }
    u32 g = globals(c);
    RG::arenaSize.set(c, g, size);
    // The old arena is emptied and freed before the new one is requested, so the two need not fit
    // in memory together. If the request fails, the old entries are gone and there is no heap.
    empty_arena(c, addr_of::RwResourcesSetArenaSize, g);
    call(c, addr_of::RwResourcesSetArenaSize, _rwResHeapClose, RG::heapMemory.get(c, g));
    call(c, addr_of::RwResourcesSetArenaSize, rwFreeFn.get(c), RG::heapMemory.get(c, g));
    u32 mem = call<u32>(c, addr_of::RwResourcesSetArenaSize, rwAllocFn.get(c), size, 0x3040Bu);
    RG::heapMemory.set(c, g, mem);
    if (mem == 0) {
        RG::arenaSize.set(c, g, 0);
        rw_raise(c, addr_of::RwResourcesSetArenaSize, 0x80000013u, size);
        return ret(c, 0);
    }
    if (call<s32>(c, addr_of::RwResourcesSetArenaSize, _rwResHeapInit, mem, size) == 0) {
        call(c, addr_of::RwResourcesSetArenaSize, rwFreeFn.get(c), mem);
        RG::heapMemory.set(c, g, 0);
        rw_raise(c, addr_of::RwResourcesSetArenaSize, 0x0C, 0);
        return ret(c, 0);
    }
    ret(c, 1);
}

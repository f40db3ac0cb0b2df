// The memory module: the engine's four memory functions (from the
// application or defaults over the C library), the chain of free lists and
// the free list that supplies free-list records; and the resource arena's
// size, usage and per-frame ageing.
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"

// Open makes an empty ring of free lists, creates the list that holds free-list records, and then
// installs either the caller's table or the defaults, so later allocations go through that table.
// Close works backwards, emptying the ring before it destroys the record list. The arena functions
// share two rings of entries, current and older, in the resource module's globals; purge moves
// entries from the first to the second.
GAME_FUNC(_rwMemoryDefaultAlloc, 0x1B2D20, SIZE_UNKNOWN) {
    enter(c, 0x1B2D20);
    u32 size = arg(c, 0);
    ret(c, call<u32>(c, addr_of::_rwMemoryDefaultAlloc, libc::malloc, size));
}

GAME_FUNC(_rwMemoryDefaultRealloc, 0x1B2D40, SIZE_UNKNOWN) {
    enter(c, 0x1B2D40);
    u32 block = arg(c, 0), size = arg(c, 1);
    ret(c, call<u32>(c, addr_of::_rwMemoryDefaultRealloc, libc::realloc, block, size));
}

GAME_FUNC(_rwMemoryDefaultCalloc, 0x1B2D60, SIZE_UNKNOWN) {
    enter(c, 0x1B2D60);
    u32 count = arg(c, 0), size = arg(c, 1);
    ret(c, call<u32>(c, addr_of::_rwMemoryDefaultCalloc, libc::calloc, count, size));
}

void _rwMemoryFreeListCreate(EeCtx* c) {
    s32 size = arg<s32>(c, 0), per_block = arg<s32>(c, 1), align = arg<s32>(c, 2), count = arg<s32>(c, 3);
    u32 record = arg(c, 4), hint = arg(c, 5);
    // With the switch off no blocks are preallocated, whatever count the caller gave.
    s32 blocks = rwFreeListPreallocSwitch.get(c) ? count : 0;
    ret(c, rw_freelist_create(c, 0, size, per_block, align, blocks, record, hint));
}

GAME_FUNC(_rwMemoryOpen, 0x1B27E8, SIZE_UNKNOWN) {
    enter(c, 0x1B27E8);
    u32 table = arg(c, 0);
    // A head that points at itself in both words is the empty ring. This must come before the
    // create call and the unlinking below, which work on ring links.
    st<u32>(c, rwFreeListChain, rwFreeListChain);
    st<u32>(c, rwFreeListChain + 4, rwFreeListChain);
    rwMemoryOpenWord.set(c, 1);
    u32 list = call<u32>(c, addr_of::_rwMemoryOpen, _rwMemoryFreeListCreate, 36, 16, 16, 0, rwFreeListRecordListStatic,
                         0x40000u);
    rwFreeListRecordList.set(c, list);
    if (list == 0) {
        rwMemoryOpenWord.set(c, 0);
        return ret(c, 0);
    }
    // The record list is not on the chain: join its neighbours; its own
    // link words keep pointing at the chain head.
    u32 link = list + RwFreeList::chainLink.off;
    u32 next = ld<u32>(c, link), prev = ld<u32>(c, link + 4);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
    if (table == 0) {
        rwAllocFn.set(c, addr_of::_rwMemoryDefaultAlloc);
        rwFreeFn.set(c, addr_of::free);
        rwReallocFn.set(c, addr_of::_rwMemoryDefaultRealloc);
        rwCallocFn.set(c, addr_of::_rwMemoryDefaultCalloc);
    } else {
        copy_words(c, RW_MEMORY_TABLE, table, 16);
    }
    ret(c, 1);
}

GAME_FUNC(_rwMemoryClose, 0x1B2798, SIZE_UNKNOWN) {
    enter(c, 0x1B2798);
    // Destroys whichever list is first until the head points at itself again, so the loop relies
    // on each destroy unlinking its list.
    while (ld<u32>(c, rwFreeListChain) != rwFreeListChain) {
        call(c, addr_of::_rwMemoryClose, RwFreeListDestroy, ld<u32>(c, rwFreeListChain) - RwFreeList::chainLink.off);
        preempt(c);
    }
    // Goes last because the other lists' records come from this one; open took it off the ring, so
    // the loop did not meet it.
    call(c, addr_of::_rwMemoryClose, RwFreeListDestroy, rwFreeListRecordList.get(c));
    rwFreeListRecordList.set(c, 0);
    rwMemoryOpenWord.set(c, 0);
}

void RwOsGetMemoryInterface(EeCtx* c) { ret(c, RW_MEMORY_TABLE); }

GAME_FUNC(RwResourcesGetArenaSize, 0x1B32C8, SIZE_UNKNOWN) {
    enter(c, 0x1B32C8);
    ret(c, rwResourcesGlobals::arenaSize.get(c, rw_module_globals(c, rwResourcesModule)));
}

GAME_FUNC(RwResourcesGetArenaUsage, 0x1B32E0, SIZE_UNKNOWN) {
    enter(c, 0x1B32E0);
    u32 g = rw_module_globals(c, rwResourcesModule);
    // Starts from the reuse size and adds the current ring only: 100 with entries of 32 and 64
    // gives 196.
    u32 sum = rwResourcesGlobals::reuseSize.get(c, g);
    u32 head = rwResourcesGlobals::currentList.get(c, g);
    for (u32 e = ld<u32>(c, head); e != head; e = RwResEntry::next.get(c, e)) {
        sum += (u32)RwResEntry::size.get(c, e);
        preempt(c);
    }
    ret(c, sum);
}

GAME_FUNC(_rwResourcesPurge, 0x1B33D0, SIZE_UNKNOWN) {
    enter(c, 0x1B33D0);
    u32 g = rw_module_globals(c, rwResourcesModule);
    u32 older = rwResourcesGlobals::olderList.get(c, g);
    u32 current = rwResourcesGlobals::currentList.get(c, g);
    u32 efirst = ld<u32>(c, older);
    // An empty older ring points at itself, and splicing it would link its head in as an entry.
    if (efirst != older) {
        u32 elast = ld<u32>(c, older + 4);
        u32 clast = ld<u32>(c, current + 4);
        // Older entries join behind the current ones: current C, D and older A, B become C, D, A,
        // B.
        st<u32>(c, clast, efirst);
        st<u32>(c, efirst + 4, clast);
        st<u32>(c, elast, current);
        st<u32>(c, current + 4, elast);
        st<u32>(c, older, older);
        st<u32>(c, older + 4, older);
    }
    // The rings swap roles: the merged one becomes older, and the emptied one collects the new
    // frame's entries.
    rwResourcesGlobals::olderList.set(c, g, current);
    rwResourcesGlobals::currentList.set(c, g, older);
    rwResourcesGlobals::reuseSize.set(c, g, 0);
}

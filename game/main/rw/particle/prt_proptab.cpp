// Property tables: shared, reference-counted layouts of emitter and particle
// data, each property rounded up to 16 bytes, kept on one global ring.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd.h"

using PT = RpPrtStdPropTab;
using G = RpPrtStdGlobals;

// The allocator addresses are read from globals at each call, so a change of allocator takes
// effect at once. A null result from these wrappers is passed on, and each caller here tests for
// it.
u32 prt_alloc(EeCtx* c, u32 from, u32 size, u32 hint) { return call<u32>(c, from, rwAllocFn.get(c), size, hint); }
void prt_free(EeCtx* c, u32 from, u32 block) { call(c, from, rwFreeFn.get(c), block); }
u32 prt_realloc(EeCtx* c, u32 from, u32 block, u32 size, u32 hint) {
    return call<u32>(c, from, rwReallocFn.get(c), block, size, hint);
}

// Inserts `elem` right after `list`, or makes it a ring of one when `list` is null. `link` is the
// byte offset of the next word inside an element. The result is the element itself, which the
// caller may store as the new head; no list word is changed here.
u32 prt_ring_add(EeCtx* c, u32 list, u32 elem, u32 link) {
    if (list == 0) {
        st<u32>(c, elem + link, elem);
    } else {
        st<u32>(c, elem + link, ld<u32>(c, list + link));
        st<u32>(c, list + link, elem);
    }
    return elem;
}

// Takes the word that holds the head, not the head itself, because removing the head must change
// that word. An empty list, or an element that is not on the ring, leaves everything as it was.
void prt_ring_unlink(EeCtx* c, Global<u32> list_word, u32 elem, u32 link) {
    u32 list = list_word.get(c);
    if (list == 0) return;
    if (list == elem && ld<u32>(c, elem + link) == elem) {
        list_word.set(c, 0);
        return;
    }
    // The ring is singly linked, so the walk looks for the predecessor of `elem`. It starts one
    // past the head and stops after a full turn.
    u32 start = ld<u32>(c, list + link), p = start;
    do {
        if (ld<u32>(c, p + link) == elem) {
            st<u32>(c, p + link, ld<u32>(c, elem + link));
            st<u32>(c, elem + link, elem);
            // When the head is removed, its predecessor takes over, so the list word never points
            // at the unlinked element.
            if (list == elem) list_word.set(c, p);
            return;
        }
        p = ld<u32>(c, p + link);
        preempt(c);
    } while (p != start);
}

s32 prt_prop_index(EeCtx* c, u32 table, s32 id) {
    if (table == 0) return -1;
    s32 n = PT::numProps.get(c, table);
    u32 ids = PT::propIds.get(c, table);
    for (s32 i = 0; i < n; i++)
        if (ld<s32>(c, ids + 4u * (u32)i) == id) return i;
    return -1;
}
// Returns -1 both for a null table and for an absent id. Offset 0 is valid, so callers must test
// for a negative value, not for zero.
s32 prt_prop_offset(EeCtx* c, u32 table, s32 id) {
    s32 i = prt_prop_index(c, table, id);
    return i < 0 ? -1 : ld<s32>(c, PT::propOffsets.get(c, table) + 4u * (u32)i);
}
// Adds up the rounded sizes, so properties of 48 and 172 bytes give 48 + 176 = 224.
s32 prt_table_data_size(EeCtx* c, u32 table) {
    if (table == 0) return 0;
    s32 n = PT::numProps.get(c, table), sum = 0;
    u32 sizes = PT::propSizes.get(c, table);
    for (s32 i = 0; i < n; i++) sum = add32(sum, ld<s32>(c, sizes + 4u * (u32)i));
    return sum;
}

// Order does not matter: each requested id is searched for in the table, and its size is compared
// at the index where the table holds it.
bool prt_table_matches(EeCtx* c, u32 table, s32 n, u32 ids, u32 sizes) {
    if (PT::numProps.get(c, table) != n) return false;
    for (s32 i = 0; i < n; i++) {
        s32 j = prt_prop_index(c, table, ld<s32>(c, ids + 4u * (u32)i));
        if (j < 0) return false;
        if (ld<s32>(c, PT::propSizes.get(c, table) + 4u * (u32)j) != ld<s32>(c, sizes + 4u * (u32)i)) return false;
    }
    return true;
}

static u32 find_by_properties(EeCtx* c, s32 n, u32 ids, u32 sizes) {
    return prt_ring_find(c, G::propTabList.get(c), [&](u32 t) { return prt_table_matches(c, t, n, ids, sizes); }, 4);
}

// Creation. A negative count, or one whose block (16n + 71 bytes) would not
// fit 31 bits, is refused: the arrays would land inside the header or past
// a short block.
static u32 proptab_create(EeCtx* c, u32 from, s32 n, u32 ids, u32 sizes) {
    if (n < 0 || 16 * (s64)n + 71 > 0x7FFFFFFF) return 0;
    // The scratch buffer is global and only ever grows. If growing fails, the old buffer and its
    // recorded size stay in place.
    if (G::sizeBufferSize.get(c) < 4 * n) {
        u32 nb = prt_realloc(c, from, G::sizeBuffer.get(c), 4u * (u32)n, PRT_HINT_BUFFER);
        if (nb == 0) return 0;
        G::sizeBuffer.set(c, nb);
        G::sizeBufferSize.set(c, 4 * n);
    }
    u32 buf = G::sizeBuffer.get(c);
    if (buf == 0) return 0;
    u32 sum = 0;
    for (s32 i = 0; i < n; i++) {
        // Rounds up to a multiple of 16: 172 becomes 176, 12 becomes 16, and 64 stays 64. The
        // results wait in the scratch buffer because the table's block does not exist yet.
        st<u32>(c, buf + 4u * (u32)i, (ld<u32>(c, sizes + 4u * (u32)i) + 15) & ~15u);
        sum += ld<u32>(c, ids + 4u * (u32)i);
    }
    // The id depends only on the count and the sum of the property ids. Two properties with ids 1
    // and 2 give 48 | 3072 | 0 = 3120, and so do ids 0 and 3, so different layouts can share an
    // id.
    u32 key = ((16u * (u32)(n + 1)) & 0xFFFF) | (sum << 10) | (u32)((s32)sum >> 10);
    // A hit gains a reference, so whether the table is found or new, the caller holds one
    // reference and must release it with `RpPrtStdPropTabDestroy`.
    if (u32 hit = find_by_properties(c, n, ids, sizes)) {
        PT::refCount.set(c, hit, add32(PT::refCount.get(c, hit), 1));
        return hit;
    }
    u32 block = prt_alloc(c, from, 16u * (u32)n + 71, PRT_HINT_RECORD);
    if (block == 0) return 0;
    // The table starts at the first 16-byte boundary in the block, so the raw address is kept in
    // `memoryBlock` for freeing. With n = 2 the ids lie at 40, the offsets at 52, the sizes at 64
    // and the unrounded sizes at 76, ending at 84; with up to 15 bytes of alignment that fits the
    // 103 allocated.
    u32 t = (block + 15) & ~15u, un = (u32)n;
    PT::memoryBlock.set(c, t, block);
    PT::refCount.set(c, t, 1);
    PT::propIds.set(c, t, t + 40);
    PT::propOffsets.set(c, t, t + 44 + 4 * un);
    PT::propSizes.set(c, t, t + 48 + 8 * un);
    PT::propSizesUnrounded.set(c, t, t + 52 + 12 * un);
    for (u32 i = 0; i < un; i++) st<u32>(c, t + 40 + 4 * i, ld<u32>(c, ids + 4 * i));
    u32 total = 0;
    for (u32 i = 0; i < un; i++) {
        st<u32>(c, PT::propOffsets.get(c, t) + 4 * i, total);
        st<u32>(c, PT::propSizesUnrounded.get(c, t) + 4 * i, ld<u32>(c, sizes + 4 * i));
        u32 r = ld<u32>(c, buf + 4 * i);
        st<u32>(c, PT::propSizes.get(c, t) + 4 * i, r);
        total += r;
    }
    // The offset array has n + 1 entries, the last being the total size. Sizes 48 and 172 give
    // offsets 0 and 48, then 224.
    st<u32>(c, PT::propOffsets.get(c, t) + 4 * un, total);
    PT::next.set(c, t, t);
    PT::numProps.set(c, t, n);
    PT::id.set(c, t, (s32)key);
    G::propTabList.set(c, prt_ring_add(c, G::propTabList.get(c), t, 4));
    return t;
}

GAME_FUNC(RpPrtStdPropTabCreate, 0x14E830, SIZE_UNKNOWN) {
    enter(c, 0x14E830);
    ret(c, proptab_create(c, addr_of::RpPrtStdPropTabCreate, arg<s32>(c, 0), arg(c, 1), arg(c, 2)));
}

// Drops one reference and tears the table down when none is left. It returns 0 only for a null
// table; 1 does not tell whether the table was freed.
GAME_FUNC(RpPrtStdPropTabDestroy, 0x14ECA8, SIZE_UNKNOWN) {
    enter(c, 0x14ECA8);
    u32 t = arg(c, 0);
    if (t == 0) return ret(c, 0);
    s32 rc = sub32(PT::refCount.get(c, t), 1);
    PT::refCount.set(c, t, rc);
    if (rc > 0) return ret(c, 1);
    // The table leaves the ring and both cache words before its memory goes, so no lookup can
    // reach a freed block. The hook runs while the table's contents are still readable, which is
    // why the free comes last.
    prt_ring_unlink(c, G::propTabList, t, 4);
    if (G::cachedEmitterPropTab.get(c) == t) G::cachedEmitterPropTab.set(c, 0);
    if (G::cachedParticlePropTab.get(c) == t) G::cachedParticlePropTab.set(c, 0);
    if (u32 hook = G::propTabDtorCB.get(c)) call(c, addr_of::RpPrtStdPropTabDestroy, hook, t);
    prt_free(c, addr_of::RpPrtStdPropTabDestroy, PT::memoryBlock.get(c, t));
    ret(c, 1);
}

// Leaves `t` and its reference count alone and returns a table for the combined layout, with a
// reference of its own. If a new id is already in `t`, or memory runs out, the result is 0.
GAME_FUNC(RpPrtStdPropTabAppend, 0x14EDB0, SIZE_UNKNOWN) {
    enter(c, 0x14EDB0);
    u32 t = arg(c, 0), ids = arg(c, 2), sizes = arg(c, 3);
    s32 n = arg<s32>(c, 1);
    s32 m = PT::numProps.get(c, t);
    for (s32 i = 0; i < n; i++)
        if (prt_prop_index(c, t, ld<s32>(c, ids + 4u * (u32)i)) >= 0) return ret(c, 0);
    s32 total = add32(m, n);
    if (total < 0 || 8 * (s64)total > 0x7FFFFFFF) return ret(c, 0);
    // One temporary block holds both arrays, ids first. For a total of 3, the sizes start at byte
    // 12. It can be freed right after creation because the table copies what it needs.
    u32 tmp = prt_alloc(c, addr_of::RpPrtStdPropTabAppend, 8u * (u32)total, PRT_HINT_TEMP);
    if (tmp == 0) return ret(c, 0);
    u32 tids = tmp, tsizes = tmp + 4u * (u32)total;
    for (s32 i = 0; i < m; i++) {
        st<u32>(c, tids + 4u * (u32)i, ld<u32>(c, PT::propIds.get(c, t) + 4u * (u32)i));
        // These sizes are already rounded, and rounding them again in `proptab_create` does not
        // change them.
        st<u32>(c, tsizes + 4u * (u32)i, ld<u32>(c, PT::propSizes.get(c, t) + 4u * (u32)i));
    }
    for (s32 i = 0; i < n; i++) {
        st<u32>(c, tids + 4u * (u32)(m + i), ld<u32>(c, ids + 4u * (u32)i));
        st<u32>(c, tsizes + 4u * (u32)(m + i), ld<u32>(c, sizes + 4u * (u32)i));
    }
    u32 r = proptab_create(c, addr_of::RpPrtStdPropTabAppend, total, tids, tsizes);
    prt_free(c, addr_of::RpPrtStdPropTabAppend, tmp);
    ret(c, r);
}

// Finds a table by its computed id, which several layouts can share; use the property lookup when
// the exact layout matters.
GAME_FUNC(RpPrtStdPropTabGet, 0x14F450, SIZE_UNKNOWN) {
    enter(c, 0x14F450);
    s32 id = arg<s32>(c, 0);
    ret(c, prt_ring_find(c, G::propTabList.get(c), [&](u32 t) { return PT::id.get(c, t) == id; }, 4));
}

GAME_FUNC(RpPrtStdPropTabGetByProperties, 0x14F488, SIZE_UNKNOWN) {
    enter(c, 0x14F488);
    ret(c, find_by_properties(c, arg<s32>(c, 0), arg(c, 1), arg(c, 2)));
}

// Each output may be null. The array outputs receive addresses inside the table, not copies, so
// they hold only as long as the table lives. The sizes are the rounded ones.
GAME_FUNC(RpPrtStdPropTabGetProperties, 0x14F340, SIZE_UNKNOWN) {
    enter(c, 0x14F340);
    u32 t = arg(c, 0), n = arg(c, 1), ids = arg(c, 2), offs = arg(c, 3), sizes = arg(c, 4);
    if (n) st<s32>(c, n, PT::numProps.get(c, t));
    if (ids) st<u32>(c, ids, PT::propIds.get(c, t));
    if (offs) st<u32>(c, offs, PT::propOffsets.get(c, t));
    if (sizes) st<u32>(c, sizes, PT::propSizes.get(c, t));
    ret(c, t);
}

GAME_FUNC(RpPrtStdPropTabGetPropOffset, 0x14F388, SIZE_UNKNOWN) {
    enter(c, 0x14F388);
    ret(c, prt_prop_offset(c, arg(c, 0), arg<s32>(c, 1)));
}

GAME_FUNC(RpPrtStdPropTabGetPropIndex, 0x14F3F8, SIZE_UNKNOWN) {
    enter(c, 0x14F3F8);
    ret(c, prt_prop_index(c, arg(c, 0), arg<s32>(c, 1)));
}

GAME_FUNC(_rpPrtStdPropTabAdd, 0x14F648, SIZE_UNKNOWN) {
    enter(c, 0x14F648);
    ret(c, prt_ring_add(c, arg(c, 0), arg(c, 1), 4));
}

GAME_FUNC(_rpPrtStdPropTabCompareProp, 0x14F668, SIZE_UNKNOWN) {
    enter(c, 0x14F668);
    ret(c, prt_table_matches(c, arg(c, 0), arg<s32>(c, 1), arg(c, 2), arg(c, 3)) ? 1 : 0);
}

GAME_FUNC(_rpPrtStdSetPropTabPostReadCBack, 0x14F2F0, SIZE_UNKNOWN) {
    enter(c, 0x14F2F0);
    G::propTabPostReadCB.set(c, arg(c, 0));
    ret(c, 1);
}
GAME_FUNC(_rpPrtStdGetPropTabPostReadCBack, 0x14F300, SIZE_UNKNOWN) {
    enter(c, 0x14F300);
    st<u32>(c, arg(c, 0), G::propTabPostReadCB.get(c));
    ret(c, 1);
}
// The hook stored here is called with the table address just before a table is freed; zero turns
// it off.
GAME_FUNC(_rpPrtStdSetPropTabDtorCBack, 0x14F318, SIZE_UNKNOWN) {
    enter(c, 0x14F318);
    G::propTabDtorCB.set(c, arg(c, 0));
    ret(c, 1);
}
GAME_FUNC(_rpPrtStdGetPropTabDtorCBack, 0x14F328, SIZE_UNKNOWN) {
    enter(c, 0x14F328);
    st<u32>(c, arg(c, 0), G::propTabDtorCB.get(c));
    ret(c, 1);
}

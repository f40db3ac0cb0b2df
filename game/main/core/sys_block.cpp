// FIFO_: the block memory's records, lists, public operations, allocation
// driver, queries, list and block primitives, and the best-fit strategy.
//
// Every record is on the list its state names (spare, free, used), kept in
// arrival order; the used list runs from the least recently used block.
// Free and used records also form the memory order, which covers units 0 to
// FIFO_TotalUnits - 1 without gap. Allocation tries the strategies that
// FIFO_StratTable names, in order, until one hands back a record.
#include "game/main/core/sys_block.h"

#include <cstring>

#include "game/main/core/sys_error.h"

namespace {

using F = FIFO_Block;

constexpr u32 MSG_KEY_NEGATIVE = 0x3B6C20, MSG_SIZE_ZERO = 0x3B6C40, MSG_KEY_HELD = 0x3B6C70,
              MSG_NO_SPARE = 0x3B6C98, MSG_ADDR_BAD_ID = 0x3B6CC0, MSG_ADDR_UNUSED = 0x3B6CE8,
              MSG_HANDLE_NONE = 0x3B6D10, MSG_FREE_BAD_ID = 0x3B6D30, MSG_FREE_UNUSED = 0x3B6D58,
              MSG_FREE_CLOSED = 0x3B6D80, MSG_FREE_LOCKED = 0x3B6DA8, MSG_LOCK_BAD_ID = 0x3B6DD0,
              MSG_LOCK_UNUSED = 0x3B6DF8, MSG_UNLOCK_BAD_ID = 0x3B6E20, MSG_UNLOCK_UNUSED = 0x3B6E48,
              MSG_CLOSE_BAD_ID = 0x3B6E70, MSG_CLOSE_UNUSED = 0x3B6E98, MSG_OPEN_BAD_ID = 0x3B6EC0,
              MSG_OPEN_UNUSED = 0x3B6EE8, MSG_IDCLOSE_KEY = 0x3B6F10, MSG_IDLOCK_KEY = 0x3B6F38;
constexpr u32 MSG_ASSERT = 0x3B6F58, ASSERT_FILE = 0x3B6F60;

u32 first(EeCtx* c, u32 list) { return ld<u32>(c, fifo_list_first(list)); }
u32 last(EeCtx* c, u32 list) { return ld<u32>(c, fifo_list_last(list)); }

bool held(EeCtx* c, u32 rec) { return F::closeCount.get(c, rec) != 0 || F::lockCount.get(c, rec) != 0; }

// The record of a block id after the two checks every id operation makes:
// the id below 2000 (as an unsigned number) and the record used.
u32 used_record(EeCtx* c, u32 from, s16 id, u32 msg_bad, u32 msg_unused) {
    if ((u16)id >= FIFO_RECORDS) sys_error2(c, from, msg_bad, (s32)id);
    u32 rec = fifo_record((u16)id);
    if (F::state.get(c, rec) != FIFO_USED) sys_error2(c, from, msg_unused, (s32)id);
    return rec;
}

// A count one up, held at 127: a count that wrapped to -128 would make a
// kept block reclaimable and lose its data.
s8 count_up(s8 v) { return v == 127 ? v : (s8)(v + 1); }
// A count one down, 0 when the result is negative as a signed byte.
s8 count_down(s8 v) {
    s8 n = (s8)(u8)((u32)(u8)v - 1);
    return n < 0 ? 0 : n;
}

// The first used block from the head of the used list that holds the key.
u32 find_key(EeCtx* c, u32 key) {
    for (u32 rec = first(c, FIFO_USED); rec != 0; rec = F::listNext.get(c, rec)) {
        if (F::key.get(c, rec) == key) return rec;
        preempt(c);
    }
    return 0;
}

bool is_record(u32 rec) { return rec >= FIFO_BlockPool && rec < fifo_record(FIFO_RECORDS) && (rec - FIFO_BlockPool) % 32 == 0; }

// Steps 2 to 4 of FIFO_Init: every record spare, record 0 the one free
// block over all units.
void rebuild(EeCtx* c) {
    for (u32 list = 0; list < 3; list++) {
        st<u32>(c, fifo_list_first(list), 0);
        st<u32>(c, fifo_list_last(list), 0);
    }
    for (u32 i = 0; i < FIFO_RECORDS; i++) {
        u32 rec = fifo_record(i);
        F::id.set(c, rec, (u16)i);
        F::state.set(c, rec, FIFO_SPARE);
        F::listPrev.set(c, rec, 0);
        F::listNext.set(c, rec, 0);
        F::memPrev.set(c, rec, 0);
        F::memNext.set(c, rec, 0);
        F::startUnit.set(c, rec, 0xFFFF);
        F::unitCount.set(c, rec, 0);
        F::age.set(c, rec, 0);
        F::closeCount.set(c, rec, 0);
        F::lockCount.set(c, rec, 0);
        call(c, 0, FIFO_ListAppend, rec, (u32)FIFO_SPARE);
        preempt(c);
    }
    u32 rec = first(c, FIFO_SPARE);
    call(c, 0, FIFO_ListRemove, rec);
    F::memPrev.set(c, rec, 0);
    F::memNext.set(c, rec, 0);
    F::startUnit.set(c, rec, 0);
    F::unitCount.set(c, rec, FIFO_TotalUnits.get(c));
    call(c, 0, FIFO_ListAppend, rec, (u32)FIFO_FREE);
    FIFO_MemTop.set(c, rec);
}

// The walk of the memory order for the size queries: the bytes of the
// blocks whose counts pass `pick`.
template <class Pick>
u32 size_where(EeCtx* c, Pick pick) {
    u32 bytes = 0;
    for (u32 rec = FIFO_MemTop.get(c); rec != 0; rec = F::memNext.get(c, rec)) {
        if (pick(F::closeCount.get(c, rec), F::lockCount.get(c, rec))) bytes += F::unitCount.get(c, rec) * FIFO_UNIT;
        preempt(c);
    }
    return bytes;
}

// The key of the lowest block whose counts pass `pick`, or -1.
template <class Pick>
s32 key_where(EeCtx* c, Pick pick) {
    for (u32 rec = FIFO_MemTop.get(c); rec != 0; rec = F::memNext.get(c, rec)) {
        if (pick(F::closeCount.get(c, rec), F::lockCount.get(c, rec))) return (s32)F::key.get(c, rec);
        preempt(c);
    }
    return -1;
}

}  // namespace

void fifo_assert(EeCtx* c, u32 from, s32 line) { sys_assert_stop(c, from, MSG_ASSERT, ASSERT_FILE, line); }

void fifo_move_units(EeCtx* c, u32 dst, u32 src, u32 units) {
    u32 base = FIFO_BaseAddr.get(c), len = units * FIFO_UNIT;
    u8* to = rt_guest_range(base + dst * FIFO_UNIT, len);
    const u8* from = rt_guest_range(base + src * FIFO_UNIT, len);
    if (!to || !from) {
        char what[128];
        std::snprintf(what, sizeof what, "block memory: moving %u units from unit %u to unit %u leaves guest memory",
                      units, src, dst);
        sys_host_stop(c, what, {src, dst, units});
    }
    std::memmove(to, from, len);
}

// ---- Public operations ------------------------------------------------------------

// FIFO_Init(base, size): manages size / 512 units (kept as 16 bits) from base.
void FIFO_Init(EeCtx* c) {
    u32 base = arg(c, 0), size = arg(c, 1);
    FIFO_BaseAddr.set(c, base);
    FIFO_TotalUnits.set(c, (u16)(size / FIFO_UNIT));
    rebuild(c);
    for (u32 i = 0; i < 8; i++) FIFO_StratCount.set(c, i, 0);
}

// FIFO_Reset(): every block gone; the statistics stay.
void FIFO_Reset(EeCtx* c) { rebuild(c); }

// FIFO_GetMemory(key, size) -> the id of a used block for the key, or -1.
// An open block already under the key is returned as it is. A negative
// size is refused (-1): the game's rounding would hand out a block of no
// units, or a wrapped unit count.
void FIFO_GetMemory(EeCtx* c) {
    s32 key = arg<s32>(c, 0), size = arg<s32>(c, 1);
    if (key < 0) sys_error2(c, 0, MSG_KEY_NEGATIVE, key);
    if (size == 0) sys_error2(c, 0, MSG_SIZE_ZERO, key, 0);
    if (u32 rec = find_key(c, (u32)key)) {
        if (held(c, rec)) sys_error2(c, 0, MSG_KEY_HELD, key);
        return ret(c, (s16)F::id.get(c, rec));
    }
    if (size < 0) return ret(c, (s16)-1);
    u32 units = (u32)(((s64)size + FIFO_UNIT - 1) / FIFO_UNIT);
    if (units > 0xFFFF) return ret(c, (s16)-1);
    u32 table[9];
    for (u32 i = 0; i < 9; i++) table[i] = ld<u32>(c, FIFO_StratTable + 4 * i);
    for (;;) {
        call(c, 0, FIFO_MergeFreeBlocks);
        if (call<s32>(c, 0, FIFO_ListCount, (u32)FIFO_SPARE) < 3) {
            u32 old = call<u32>(c, 0, FIFO_FindOldestReclaimable);
            if (old == 0) sys_error2(c, 0, MSG_NO_SPARE);
            call(c, 0, FIFO_ListRemove, old);
            call(c, 0, FIFO_ListAppend, old, (u32)FIFO_FREE);
            preempt(c);
            continue;
        }
        for (u32 i = 0; i < 8 && table[i] != 0; i++) {
            u32 rec = call<u32>(c, 0, table[i], units, 0u, 0u);
            if (rec == 0) continue;
            if (!is_record(rec) || F::state.get(c, rec) == FIFO_SPARE) {
                char what[96];
                std::snprintf(what, sizeof what, "block memory: strategy %08X returned %08X, not a block", table[i], rec);
                sys_host_stop(c, what, {table[i], rec});
            }
            FIFO_LastStrat.set(c, i);
            FIFO_StratCount.set(c, i, FIFO_StratCount.get(c, i) + 1);
            call(c, 0, FIFO_SplitBlock, rec, units);
            call(c, 0, FIFO_ListRemove, rec);
            call(c, 0, FIFO_ListAppend, rec, (u32)FIFO_USED);
            F::key.set(c, rec, (u32)key);
            return ret(c, (s16)F::id.get(c, rec));
        }
        return ret(c, (s16)-1);
    }
}

// FIFO_FreeMemory(id) -> 1: an open used block becomes free.
GAME_FUNC(FIFO_FreeMemory, 0x126508, SIZE_UNKNOWN) {
    enter(c, 0x126508);
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, addr_of::FIFO_FreeMemory, id, MSG_FREE_BAD_ID, MSG_FREE_UNUSED);
    if (F::closeCount.get(c, rec) != 0) sys_error2(c, addr_of::FIFO_FreeMemory, MSG_FREE_CLOSED, (s32)id);
    if (F::lockCount.get(c, rec) != 0) sys_error2(c, addr_of::FIFO_FreeMemory, MSG_FREE_LOCKED, (s32)id);
    call(c, addr_of::FIFO_FreeMemory, FIFO_ListRemove, rec);
    call(c, addr_of::FIFO_FreeMemory, FIFO_ListAppend, rec, (u32)FIFO_FREE);
    ret(c, 1);
}

// FIFO_LockMemory(id) -> 1.
void FIFO_LockMemory(EeCtx* c) {
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, 0, id, MSG_LOCK_BAD_ID, MSG_LOCK_UNUSED);
    F::lockCount.set(c, rec, count_up(F::lockCount.get(c, rec)));
    ret(c, 1);
}

// FIFO_UnLockMemory(id) -> the new lock count.
void FIFO_UnLockMemory(EeCtx* c) {
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, 0, id, MSG_UNLOCK_BAD_ID, MSG_UNLOCK_UNUSED);
    F::lockCount.set(c, rec, count_down(F::lockCount.get(c, rec)));
    ret(c, (s32)F::lockCount.get(c, rec));
}

// FIFO_CloseMemory(id) -> 1.
void FIFO_CloseMemory(EeCtx* c) {
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, 0, id, MSG_CLOSE_BAD_ID, MSG_CLOSE_UNUSED);
    F::closeCount.set(c, rec, count_up(F::closeCount.get(c, rec)));
    ret(c, 1);
}

// FIFO_OpenMemory(id) -> the new close count.
GAME_FUNC(FIFO_OpenMemory, 0x126750, SIZE_UNKNOWN) {
    enter(c, 0x126750);
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, addr_of::FIFO_OpenMemory, id, MSG_OPEN_BAD_ID, MSG_OPEN_UNUSED);
    F::closeCount.set(c, rec, count_down(F::closeCount.get(c, rec)));
    ret(c, (s32)F::closeCount.get(c, rec));
}

// FIFO_GetAddress(id) -> the guest address of the block's first byte.
GAME_FUNC(FIFO_GetAddress, 0x126430, SIZE_UNKNOWN) {
    enter(c, 0x126430);
    s16 id = arg<s16>(c, 0);
    u32 rec = used_record(c, addr_of::FIFO_GetAddress, id, MSG_ADDR_BAD_ID, MSG_ADDR_UNUSED);
    ret(c, FIFO_BaseAddr.get(c) + F::startUnit.get(c, rec) * FIFO_UNIT);
}

// FIFO_GetHandle(key) -> the id of the used block holding the key.
GAME_FUNC(FIFO_GetHandle, 0x1264B0, SIZE_UNKNOWN) {
    enter(c, 0x1264B0);
    s32 key = arg<s32>(c, 0);
    u32 rec = find_key(c, (u32)key);
    if (rec == 0) sys_error2(c, addr_of::FIFO_GetHandle, MSG_HANDLE_NONE, key);
    ret(c, (s16)F::id.get(c, rec));
}

// FIFO_CheckID(key, touch) -> 1 when a used block holds the key, else -1;
// touch 1 makes it the most recently used.
void FIFO_CheckID(EeCtx* c) {
    s32 key = arg<s32>(c, 0), touch = arg<s32>(c, 1);
    if (key == -1) return ret(c, -1);
    u32 rec = find_key(c, (u32)key);
    if (rec == 0) return ret(c, -1);
    if (touch == 1) {
        call(c, 0, FIFO_ListRemove, rec);
        call(c, 0, FIFO_ListAppend, rec, (u32)FIFO_USED);
    }
    ret(c, 1);
}

// ---- Queries ------------------------------------------------------------------------

void FIFO_KaihoKanoSize(EeCtx* c) { ret(c, size_where(c, [](s8 cl, s8 lk) { return cl == 0 && lk == 0; })); }
void FIFO_CloseSize(EeCtx* c) { ret(c, size_where(c, [](s8 cl, s8 lk) { return cl != 0 && lk == 0; })); }
void FIFO_LockSize(EeCtx* c) { ret(c, size_where(c, [](s8, s8 lk) { return lk != 0; })); }
void FIFO_CheckLock(EeCtx* c) { ret(c, key_where(c, [](s8, s8 lk) { return lk != 0; })); }
void FIFO_CheckClose(EeCtx* c) { ret(c, key_where(c, [](s8 cl, s8) { return cl != 0; })); }

void FIFO_CheckIDClose(EeCtx* c) {
    s32 key = arg<s32>(c, 0);
    if (key < 0) sys_error2(c, 0, MSG_IDCLOSE_KEY, key);
    u32 rec = find_key(c, (u32)key);
    ret(c, rec ? (s32)F::closeCount.get(c, rec) : -1);
}

void FIFO_CheckIDLock(EeCtx* c) {
    s32 key = arg<s32>(c, 0);
    if (key < 0) sys_error2(c, 0, MSG_IDLOCK_KEY, key);
    u32 rec = find_key(c, (u32)key);
    ret(c, rec ? (s32)F::lockCount.get(c, rec) : -1);
}

void FIFO_GetSize(EeCtx* c) {
    u32 key = arg(c, 0);
    u32 rec = find_key(c, key);
    ret(c, rec ? F::unitCount.get(c, rec) * FIFO_UNIT : 0u);
}

// ---- Lists and blocks ---------------------------------------------------------------

// FIFO_ListAppend(record, list): at the tail; state := the list number.
void FIFO_ListAppend(EeCtx* c) {
    u32 rec = arg(c, 0);
    u8 list = arg<u8>(c, 1);
    if (rec == 0) fifo_assert(c, 0, 1040);
    if (list > 2) sys_host_stop(c, "block memory: a record appended to a list that does not exist", {rec, list});
    u32 tail = last(c, list);
    if (first(c, list) == 0) st<u32>(c, fifo_list_first(list), rec);
    F::listNext.set(c, rec, 0);
    F::listPrev.set(c, rec, tail);
    if (tail) F::listNext.set(c, tail, rec);
    st<u32>(c, fifo_list_last(list), rec);
    F::state.set(c, rec, (s16)list);
}

// FIFO_ListRemove(record): off the list its state names; state unchanged.
void FIFO_ListRemove(EeCtx* c) {
    u32 rec = arg(c, 0);
    if (rec == 0) fifo_assert(c, 0, 1067);
    s16 list = F::state.get(c, rec);
    if (list < 0 || list > 2) sys_host_stop(c, "block memory: a record whose state names no list", {rec, (u32)list});
    u32 prev = F::listPrev.get(c, rec), next = F::listNext.get(c, rec);
    if (first(c, (u32)list) == rec) st<u32>(c, fifo_list_first((u32)list), next);
    if (last(c, (u32)list) == rec) st<u32>(c, fifo_list_last((u32)list), prev);
    if (prev) F::listNext.set(c, prev, next);
    if (next) F::listPrev.set(c, next, prev);
    F::listPrev.set(c, rec, 0);
    F::listNext.set(c, rec, 0);
}

// FIFO_ListCount(list) -> the number of records on it.
void FIFO_ListCount(EeCtx* c) {
    u8 list = arg<u8>(c, 0);
    s32 n = 0;
    if (list <= 2) {
        for (u32 rec = first(c, list); rec != 0 && n <= (s32)FIFO_RECORDS; rec = F::listNext.get(c, rec)) {
            n++;
            preempt(c);
        }
    }
    ret(c, n);
}

// FIFO_FindBlockAtUnit(unit) -> the free or used record that covers it.
void FIFO_FindBlockAtUnit(EeCtx* c) {
    s32 unit = arg<s32>(c, 0);
    for (u32 i = 0; i < FIFO_RECORDS; i++) {
        u32 rec = fifo_record(i);
        s32 start = F::startUnit.get(c, rec), count = F::unitCount.get(c, rec);
        if (F::state.get(c, rec) != FIFO_SPARE && start <= unit && unit <= start + count - 1) return ret(c, rec);
        preempt(c);
    }
    fifo_assert(c, 0, 1108);
}

// FIFO_MergeFreeBlocks(): joins neighbouring free blocks; the absorbed
// records go to the spare list.
void FIFO_MergeFreeBlocks(EeCtx* c) {
    u32 rec = FIFO_MemTop.get(c);
    if (F::startUnit.get(c, rec) != 0) fifo_assert(c, 0, 1123);
    while (rec != 0) {
        u32 next = F::memNext.get(c, rec);
        if (F::state.get(c, rec) == FIFO_FREE && next != 0 && F::state.get(c, next) == FIFO_FREE) {
            F::unitCount.set(c, rec, (u16)(F::unitCount.get(c, rec) + F::unitCount.get(c, next)));
            u32 above = F::memNext.get(c, next);
            if (above == rec) fifo_assert(c, 0, 1133);
            F::memNext.set(c, rec, above);
            if (above) F::memPrev.set(c, above, rec);
            call(c, 0, FIFO_ListRemove, next);
            call(c, 0, FIFO_ListAppend, next, (u32)FIFO_SPARE);
        } else {
            rec = next;
        }
        preempt(c);
    }
}

// FIFO_SplitBlock(record, units): cuts the block to `units`; the rest
// becomes a new free block just above it.
void FIFO_SplitBlock(EeCtx* c) {
    u32 rec = arg(c, 0), units = arg(c, 1);
    u32 count = F::unitCount.get(c, rec);
    if (count == units) return;
    if (count < units) fifo_assert(c, 0, 1353);
    u32 s = first(c, FIFO_SPARE);
    if (s == 0) fifo_assert(c, 0, 1358);
    call(c, 0, FIFO_ListRemove, s);
    call(c, 0, FIFO_ListAppend, s, (u32)FIFO_FREE);
    u32 above = F::memNext.get(c, rec);
    F::startUnit.set(c, s, (u16)(F::startUnit.get(c, rec) + units));
    F::unitCount.set(c, s, (u16)(count - units));
    F::memPrev.set(c, s, rec);
    F::memNext.set(c, s, above);
    if (above) F::memPrev.set(c, above, s);
    F::memNext.set(c, rec, s);
    F::unitCount.set(c, rec, (u16)units);
}

// FIFO_AbsorbSpare(lower, upper) -> the survivor: two neighbours of which
// exactly one is already on the spare list become one block.
void FIFO_AbsorbSpare(EeCtx* c) {
    u32 lower = arg(c, 0), upper = arg(c, 1);
    bool lower_spare = F::state.get(c, lower) == FIFO_SPARE, upper_spare = F::state.get(c, upper) == FIFO_SPARE;
    if (lower_spare == upper_spare) fifo_assert(c, 0, 1200);
    u32 spare, keep;
    if (lower_spare) {
        spare = lower, keep = upper;
        u32 below = F::memPrev.get(c, lower);
        F::startUnit.set(c, upper, F::startUnit.get(c, lower));
        F::unitCount.set(c, upper, (u16)(F::unitCount.get(c, upper) + F::unitCount.get(c, lower)));
        F::memPrev.set(c, upper, below);
        if (below) F::memNext.set(c, below, upper);
        else FIFO_MemTop.set(c, upper);
    } else {
        spare = upper, keep = lower;
        u32 above = F::memNext.get(c, upper);
        F::unitCount.set(c, lower, (u16)(F::unitCount.get(c, lower) + F::unitCount.get(c, upper)));
        F::memNext.set(c, lower, above);
        if (above) F::memPrev.set(c, above, lower);
    }
    F::memPrev.set(c, spare, 0);
    F::memNext.set(c, spare, 0);
    ret(c, keep);
}

// FIFO_FindOldestReclaimable() -> the first open block from the head of the
// used list, or 0.
void FIFO_FindOldestReclaimable(EeCtx* c) {
    for (u32 rec = first(c, FIFO_USED); rec != 0; rec = F::listNext.get(c, rec)) {
        if (!held(c, rec)) return ret(c, rec);
        preempt(c);
    }
    ret(c, 0u);
}

// FIFO_IsBetween(record, lo, hi) -> 1 when the block lies wholly between
// the end of lo (unit 0 for none) and the start of hi (the top for none).
void FIFO_IsBetween(EeCtx* c) {
    u32 rec = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    s32 from = lo ? F::startUnit.get(c, lo) + F::unitCount.get(c, lo) : 0;
    s32 to = hi ? F::startUnit.get(c, hi) : FIFO_TotalUnits.get(c);
    s32 start = F::startUnit.get(c, rec);
    ret(c, start >= from && start + F::unitCount.get(c, rec) <= to ? 1 : 0);
}

// FIFO_FitBest(units, lo, hi) -> the smallest free block in the range with
// at least `units` units (the first of equals on the free list), or 0.
GAME_FUNC(FIFO_FitBest, 0x1276D8, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitBest);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 best = 0;
    for (u32 rec = first(c, FIFO_FREE); rec != 0; rec = F::listNext.get(c, rec)) {
        u32 count = F::unitCount.get(c, rec);
        if (count >= units && call<s32>(c, addr_of::FIFO_FitBest, FIFO_IsBetween, rec, lo, hi) &&
            (best == 0 || count < F::unitCount.get(c, best)))
            best = rec;
        preempt(c);
    }
    ret(c, best);
}

// FIFO_: the block memory's allocation strategies beyond best fit, and the
// moving and compaction they use.
//
// The strategies reclaim open blocks from the least recently used end, join
// a reclaimed block with its free or open neighbours, or empty a window of
// the memory order by moving its closed blocks elsewhere and sliding the
// rest together. A strategy takes (units, lo, hi) and hands back a record
// of at least `units` units inside the range of lo and hi, or 0; what it
// reclaimed, joined or moved on the way stays so.
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"

namespace {

using F = FIFO_Block;

u32 used_head(EeCtx* c) { return ld<u32>(c, fifo_list_first(FIFO_USED)); }

// Reclaimable for the strategies: both counts 0 or negative.
bool reclaimable(EeCtx* c, u32 rec) { return F::closeCount.get(c, rec) <= 0 && F::lockCount.get(c, rec) <= 0; }
// Open for the range walks: both counts exactly 0.
bool open_exactly(EeCtx* c, u32 rec) { return F::closeCount.get(c, rec) == 0 && F::lockCount.get(c, rec) == 0; }
bool between(EeCtx* c, u32 from, u32 rec, u32 lo, u32 hi) { return call<s32>(c, from, FIFO_IsBetween, rec, lo, hi) != 0; }

void to_list(EeCtx* c, u32 from, u32 rec, s16 list) {
    call(c, from, FIFO_ListRemove, rec);
    call(c, from, FIFO_ListAppend, rec, (u32)list);
}

// Steps 1 to 3 of FIFO_FitOldestJoined for the open used block h: join it
// with the free neighbours in range when together they are large enough.
u32 join_free_neighbours(EeCtx* c, u32 from, u32 h, u32 units, u32 lo, u32 hi) {
    u32 lower = F::memPrev.get(c, h), upper = F::memNext.get(c, h);
    bool use_lower = lower && between(c, from, lower, lo, hi) && F::state.get(c, lower) == FIFO_FREE;
    bool use_upper = upper && between(c, from, upper, lo, hi) && F::state.get(c, upper) == FIFO_FREE;
    if (!use_lower && !use_upper) return 0;
    u32 total = F::unitCount.get(c, h) + (use_lower ? F::unitCount.get(c, lower) : 0u) +
                (use_upper ? F::unitCount.get(c, upper) : 0u);
    if (total < units) return 0;
    to_list(c, from, h, FIFO_FREE);
    if (use_lower) {
        to_list(c, from, lower, FIFO_SPARE);
        call(c, from, FIFO_AbsorbSpare, lower, h);
    }
    if (use_upper) {
        to_list(c, from, upper, FIFO_SPARE);
        call(c, from, FIFO_AbsorbSpare, h, upper);
    }
    return h;
}

// A held block bounds the windows of FIFO_FitReclaimWindow.
bool kept_or_locked(EeCtx* c, u32 rec) {
    return F::state.get(c, rec) == FIFO_USED && (F::closeCount.get(c, rec) > 0 || F::lockCount.get(c, rec) > 0);
}
bool locked(EeCtx* c, u32 rec) { return F::state.get(c, rec) == FIFO_USED && F::lockCount.get(c, rec) > 0; }

u32 first_block_above(EeCtx* c, u32 from, u32 lo) {
    return lo ? F::memNext.get(c, lo) : call<u32>(c, from, FIFO_FindBlockAtUnit, 0);
}

// FIFO_TryOutsideRange may reach strategies that call it again; a nesting
// deeper than this finds nothing instead of recursing without end.
constexpr int MAX_OUTSIDE_DEPTH = 4;
int outside_depth = 0;
struct OutsideDepth {
    OutsideDepth() { outside_depth++; }
    ~OutsideDepth() { outside_depth--; }
};

}  // namespace

// ---- Helpers ------------------------------------------------------------------------

// FIFO_GapUnits(lo, hi) -> the units between the end of lo and the start of hi.
void FIFO_GapUnits(EeCtx* c) {
    u32 lo = arg(c, 0), hi = arg(c, 1);
    s32 from = lo ? F::startUnit.get(c, lo) + F::unitCount.get(c, lo) : 0;
    s32 to = hi ? F::startUnit.get(c, hi) : FIFO_TotalUnits.get(c);
    ret(c, to - from);
}

// FIFO_NumberByAge(): age 0, 1, 2... from the tail of the used list.
void FIFO_NumberByAge(EeCtx* c) {
    u16 age = 0;
    for (u32 rec = ld<u32>(c, fifo_list_last(FIFO_USED)); rec != 0; rec = F::listPrev.get(c, rec)) {
        F::age.set(c, rec, age++);
        preempt(c);
    }
}

// FIFO_ReclaimRange(after, until): frees every open block strictly between.
void FIFO_ReclaimRange(EeCtx* c) {
    u32 after = arg(c, 0), until = arg(c, 1);
    for (u32 rec = first_block_above(c, 0, after); rec != until;) {
        if (rec == 0) fifo_assert(c, 0, 1272);
        u32 next = F::memNext.get(c, rec);
        if (F::state.get(c, rec) == FIFO_USED && open_exactly(c, rec)) to_list(c, 0, rec, FIFO_FREE);
        rec = next;
        preempt(c);
    }
}

// FIFO_FindSmallestKept(after, until) -> the closed, unlocked block with
// the fewest units strictly between (the lowest of equals), or 0.
void FIFO_FindSmallestKept(EeCtx* c) {
    u32 after = arg(c, 0), until = arg(c, 1);
    u32 best = 0;
    for (u32 rec = first_block_above(c, 0, after); rec != until && rec != 0; rec = F::memNext.get(c, rec)) {
        if (F::state.get(c, rec) == FIFO_USED && F::lockCount.get(c, rec) == 0 && F::closeCount.get(c, rec) != 0 &&
            (best == 0 || F::unitCount.get(c, rec) < F::unitCount.get(c, best)))
            best = rec;
        preempt(c);
    }
    ret(c, best);
}

// FIFO_TryOutsideRange(units, lo, hi): the sub-strategies below lo, then
// above hi; the first record found, or 0.
void FIFO_TryOutsideRange(EeCtx* c) {
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 table[8];
    for (u32 i = 0; i < 8; i++) table[i] = ld<u32>(c, FIFO_SubStratTable + 4 * i);
    if (outside_depth >= MAX_OUTSIDE_DEPTH) return ret(c, 0u);
    const u32 ranges[2][2] = {{0, lo}, {hi, 0}};
    for (const auto& r : ranges) {
        if (r[0] == r[1]) continue;
        for (u32 i = 0; i < 8 && table[i] != 0; i++) {
            OutsideDepth nested;
            if (u32 rec = call<u32>(c, 0, table[i], units, r[0], r[1])) return ret(c, rec);
        }
    }
    ret(c, 0u);
}

// ---- Moving and compaction ------------------------------------------------------------

// FIFO_MoveBlock(destination, source): a used block's data, key and counts
// go into a free block of the same size; the source becomes free.
void FIFO_MoveBlock(EeCtx* c) {
    u32 dst = arg(c, 0), src = arg(c, 1);
    if (dst == src) fifo_assert(c, 0, 1395);
    if (F::unitCount.get(c, dst) != F::unitCount.get(c, src)) fifo_assert(c, 0, 1398);
    fifo_move_units(c, F::startUnit.get(c, dst), F::startUnit.get(c, src), F::unitCount.get(c, src));
    F::key.set(c, dst, F::key.get(c, src));
    F::closeCount.set(c, dst, F::closeCount.get(c, src));
    F::lockCount.set(c, dst, F::lockCount.get(c, src));
    to_list(c, 0, dst, FIFO_USED);
    to_list(c, 0, src, FIFO_FREE);
    F::key.set(c, src, 0xFFFF);
    F::closeCount.set(c, src, 0);
    F::lockCount.set(c, src, 0);
}

// FIFO_CompactRange(after, until): reclaims the open blocks strictly
// between, then lets the free space sink to the bottom of the stretch while
// the closed blocks rise in their order, each keeping its record.
void FIFO_CompactRange(EeCtx* c) {
    u32 after = arg(c, 0), until = arg(c, 1);
    call(c, 0, FIFO_ReclaimRange, after, until);
    call(c, 0, FIFO_MergeFreeBlocks);
    u32 top = until ? F::memPrev.get(c, until)
                    : call<u32>(c, 0, FIFO_FindBlockAtUnit, (s32)FIFO_TotalUnits.get(c) - 1);
    if (top == 0 || top == after) return ret(c, 0u);
    u32 low = F::memPrev.get(c, top);
    if (low == after) return ret(c, top);
    while (low != 0 && low != after && top != 0 && top != after) {
        if (open_exactly(c, top)) {
            if (F::lockCount.get(c, low) != 0) fifo_assert(c, 0, 1471);
            if (F::state.get(c, low) == FIFO_SPARE) fifo_assert(c, 0, 1474);
            if (F::closeCount.get(c, low) == 0) {
                to_list(c, 0, top, FIFO_SPARE);
                call(c, 0, FIFO_AbsorbSpare, low, top);
                top = low;
            } else {
                // Slide the closed block up over the free one; the two trade
                // places in the memory order.
                u32 low_start = F::startUnit.get(c, low), gap = F::unitCount.get(c, top);
                fifo_move_units(c, low_start + gap, low_start, F::unitCount.get(c, low));
                u32 below = F::memPrev.get(c, low), above = F::memNext.get(c, top);
                F::startUnit.set(c, top, (u16)low_start);
                F::startUnit.set(c, low, (u16)(low_start + gap));
                F::memPrev.set(c, top, below);
                F::memNext.set(c, top, low);
                F::memPrev.set(c, low, top);
                F::memNext.set(c, low, above);
                if (below) F::memNext.set(c, below, top);
                else FIFO_MemTop.set(c, top);
                if (above) F::memPrev.set(c, above, low);
            }
        } else {
            top = low;
        }
        low = F::memPrev.get(c, top);
        if (low == after) break;
        preempt(c);
    }
    ret(c, top);
}

// FIFO_GarbageCollect() -> 0: compacts the whole memory.
void FIFO_GarbageCollect(EeCtx* c) {
    call(c, 0, FIFO_CompactRange, 0u, 0u);
    ret(c, 0);
}

// ---- Strategies -------------------------------------------------------------------------

// FIFO_FitOldest: the least recently used block, when it is reclaimable
// and large enough.
GAME_FUNC(FIFO_FitOldest, 0x127788, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitOldest);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 h = used_head(c);
    if (h && between(c, addr_of::FIFO_FitOldest, h, lo, hi) && F::unitCount.get(c, h) >= units && reclaimable(c, h))
        return ret(c, h);
    ret(c, 0u);
}

// FIFO_FitOldestJoined: the least recently used block joined with its free
// neighbours.
GAME_FUNC(FIFO_FitOldestJoined, 0x127800, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitOldestJoined);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 h = used_head(c);
    if (!h || !between(c, addr_of::FIFO_FitOldestJoined, h, lo, hi) || !reclaimable(c, h)) return ret(c, 0u);
    ret(c, join_free_neighbours(c, addr_of::FIFO_FitOldestJoined, h, units, lo, hi));
}

// FIFO_FitReclaimable: the first reclaimable block from the head of the
// used list that is large enough.
GAME_FUNC(FIFO_FitReclaimable, 0x1279A0, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitReclaimable);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    for (u32 rec = used_head(c); rec != 0; rec = F::listNext.get(c, rec)) {
        if (between(c, addr_of::FIFO_FitReclaimable, rec, lo, hi) && F::unitCount.get(c, rec) >= units &&
            reclaimable(c, rec))
            return ret(c, rec);
        preempt(c);
    }
    ret(c, 0u);
}

// FIFO_FitReclaimableJoined: the first reclaimable block from the head of
// the used list that, joined with its free neighbours, is large enough.
GAME_FUNC(FIFO_FitReclaimableJoined, 0x127A50, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitReclaimableJoined);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    for (u32 rec = used_head(c); rec != 0; rec = F::listNext.get(c, rec)) {
        if (between(c, addr_of::FIFO_FitReclaimableJoined, rec, lo, hi) && reclaimable(c, rec)) {
            if (u32 r = join_free_neighbours(c, addr_of::FIFO_FitReclaimableJoined, rec, units, lo, hi))
                return ret(c, r);
        }
        preempt(c);
    }
    ret(c, 0u);
}

// FIFO_FitReclaimablePair: a reclaimable block joined with one reclaimable
// neighbour (the less recently used of two, the upper one of equals).
GAME_FUNC(FIFO_FitReclaimablePair, 0x127C00, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitReclaimablePair);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    call(c, addr_of::FIFO_FitReclaimablePair, FIFO_NumberByAge);
    for (u32 b = used_head(c); b != 0; b = F::listNext.get(c, b)) {
        if (between(c, addr_of::FIFO_FitReclaimablePair, b, lo, hi) && reclaimable(c, b)) {
            u32 count = F::unitCount.get(c, b);
            auto qualifies = [&](u32 n) {
                return n && between(c, addr_of::FIFO_FitReclaimablePair, n, lo, hi) && reclaimable(c, n) &&
                       count + F::unitCount.get(c, n) >= units;
            };
            u32 lower = F::memPrev.get(c, b), upper = F::memNext.get(c, b);
            bool ql = qualifies(lower), qu = qualifies(upper);
            if (ql || qu) {
                u32 n = ql && qu ? (F::age.get(c, lower) > F::age.get(c, upper) ? lower : upper) : ql ? lower : upper;
                to_list(c, addr_of::FIFO_FitReclaimablePair, b, FIFO_FREE);
                to_list(c, addr_of::FIFO_FitReclaimablePair, n, FIFO_SPARE);
                if (n == lower) call(c, addr_of::FIFO_FitReclaimablePair, FIFO_AbsorbSpare, n, b);
                else call(c, addr_of::FIFO_FitReclaimablePair, FIFO_AbsorbSpare, b, n);
                return ret(c, b);
            }
        }
        preempt(c);
    }
    ret(c, 0u);
}

// FIFO_FitReclaimWindow: the first window between held blocks whose free
// and open blocks together are large enough; its open blocks are reclaimed
// oldest first until best fit succeeds.
GAME_FUNC(FIFO_FitReclaimWindow, 0x127DD8, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitReclaimWindow);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 a = lo, b = first_block_above(c, addr_of::FIFO_FitReclaimWindow, lo);
    for (;;) {
        while (b != hi && b != 0 && !kept_or_locked(c, b)) {
            b = F::memNext.get(c, b);
            preempt(c);
        }
        if ((s64)call<s32>(c, addr_of::FIFO_FitReclaimWindow, FIFO_GapUnits, a, b) >= (s64)units) {
            for (;;) {
                u32 victim = 0;
                for (u32 rec = used_head(c); rec != 0; rec = F::listNext.get(c, rec)) {
                    if (between(c, addr_of::FIFO_FitReclaimWindow, rec, a, b) && open_exactly(c, rec)) {
                        victim = rec;
                        break;
                    }
                    preempt(c);
                }
                if (victim == 0) return ret(c, 0u);
                to_list(c, addr_of::FIFO_FitReclaimWindow, victim, FIFO_FREE);
                call(c, addr_of::FIFO_FitReclaimWindow, FIFO_MergeFreeBlocks);
                if (u32 r = call<u32>(c, addr_of::FIFO_FitReclaimWindow, FIFO_FitBest, units, lo, hi)) return ret(c, r);
            }
        }
        if (b == hi || b == 0 || F::memNext.get(c, b) == hi) return ret(c, 0u);
        a = b;
        b = F::memNext.get(c, b);
    }
}

// FIFO_FitCompactWindow: windows bounded by locked blocks; the smallest
// closed blocks are moved out of the window (to room the sub-strategies
// find outside it), the window compacted and best fit tried inside it.
GAME_FUNC(FIFO_FitCompactWindow, 0x127F60, SIZE_UNKNOWN) {
    enter(c, addr_of::FIFO_FitCompactWindow);
    u32 units = arg(c, 0), lo = arg(c, 1), hi = arg(c, 2);
    u32 a = lo, b = first_block_above(c, addr_of::FIFO_FitCompactWindow, lo);
    if (b == 0) return ret(c, 0u);
    for (;;) {
        while (b != hi && b != 0 && between(c, addr_of::FIFO_FitCompactWindow, b, lo, hi) && !locked(c, b)) {
            b = F::memNext.get(c, b);
            preempt(c);
        }
        if ((s64)call<s32>(c, addr_of::FIFO_FitCompactWindow, FIFO_GapUnits, a, b) >= (s64)units) {
            for (;;) {
                u32 k = call<u32>(c, addr_of::FIFO_FitCompactWindow, FIFO_FindSmallestKept, a, b);
                if (k == 0) break;
                u32 k_units = F::unitCount.get(c, k);
                u32 d = call<u32>(c, addr_of::FIFO_FitCompactWindow, FIFO_TryOutsideRange, k_units, a, b);
                if (d == 0) break;
                if (F::state.get(c, d) != FIFO_FREE) to_list(c, addr_of::FIFO_FitCompactWindow, d, FIFO_FREE);
                call(c, addr_of::FIFO_FitCompactWindow, FIFO_SplitBlock, d, k_units);
                call(c, addr_of::FIFO_FitCompactWindow, FIFO_MoveBlock, d, k);
                call(c, addr_of::FIFO_FitCompactWindow, FIFO_CompactRange, a, b);
                if (u32 r = call<u32>(c, addr_of::FIFO_FitCompactWindow, FIFO_FitBest, units, a, b)) return ret(c, r);
                preempt(c);
            }
            call(c, addr_of::FIFO_FitCompactWindow, FIFO_CompactRange, a, b);
            if (u32 r = call<u32>(c, addr_of::FIFO_FitCompactWindow, FIFO_FitBest, units, a, b)) return ret(c, r);
        }
        a = b;
        if (b == hi || b == 0 || F::memNext.get(c, b) == hi) return ret(c, 0u);
        b = F::memNext.get(c, b);
    }
}

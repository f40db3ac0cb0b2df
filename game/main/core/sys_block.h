// FIFO_: the block memory. One stretch of guest memory cut into 512-byte
// units and handed out as keyed blocks, each described by one of 2000
// records. Open blocks (close and lock counts 0) stay cached under their
// key until an allocation reclaims them; closed blocks are kept but may
// move; locked blocks neither vanish nor move.
#pragma once
#include "game/guest.h"

// FIFO_Block, 32 bytes.
struct FIFO_Block {
    static constexpr Field<u16> id{0x00};         // index in the pool, set once
    static constexpr Field<s16> state{0x02};      // FIFO_SPARE, FIFO_FREE, FIFO_USED: also its list
    static constexpr Field<u32> key{0x04};        // the key of a used block
    static constexpr Field<u32> listPrev{0x08};   // on the state list; 0 = first
    static constexpr Field<u32> listNext{0x0C};   // 0 = last
    static constexpr Field<u32> memPrev{0x10};    // the block just below in memory; 0 = lowest
    static constexpr Field<u32> memNext{0x14};    // the block just above; 0 = highest
    static constexpr Field<u16> startUnit{0x18};
    static constexpr Field<u16> unitCount{0x1A};
    static constexpr Field<u16> age{0x1C};        // 0 = most recently used (FIFO_NumberByAge)
    static constexpr Field<s8> closeCount{0x1E};
    static constexpr Field<s8> lockCount{0x1F};
};
constexpr s16 FIFO_SPARE = 0, FIFO_FREE = 1, FIFO_USED = 2;

constexpr u32 FIFO_UNIT = 512;
constexpr u32 FIFO_RECORDS = 2000;
constexpr u32 FIFO_BlockPool = 0x447808;
constexpr u32 FIFO_ListHead = 0x457208;  // 3 x {first, last}
constexpr Global<u32> FIFO_MemTop{0x457220};
constexpr Global<u32> FIFO_BaseAddr{0x457224};
constexpr Global<u16> FIFO_TotalUnits{0x457228};
constexpr Global<u32> FIFO_StratCount{0x457230};  // [8]
constexpr Global<u32> FIFO_LastStrat{0x457250};
constexpr u32 FIFO_StratTable = 0x3B6BF8;     // 9 words: up to eight strategies, then 0
constexpr u32 FIFO_SubStratTable = 0x3B6F88;  // 8 words: up to seven strategies, then 0

constexpr u32 fifo_record(u32 id) { return FIFO_BlockPool + 32 * id; }
constexpr u32 fifo_list_first(u32 list) { return FIFO_ListHead + 8 * list; }
constexpr u32 fifo_list_last(u32 list) { return FIFO_ListHead + 8 * list + 4; }

// Public operations.
void FIFO_Init(EeCtx* c);           // (base, size in bytes)
void FIFO_Reset(EeCtx* c);          // ()
void FIFO_GetMemory(EeCtx* c);      // (key, size in bytes) -> id or -1
void FIFO_FreeMemory(EeCtx* c);     // (id) -> 1
void FIFO_LockMemory(EeCtx* c);     // (id) -> 1
void FIFO_UnLockMemory(EeCtx* c);   // (id) -> new lock count
void FIFO_CloseMemory(EeCtx* c);    // (id) -> 1
void FIFO_OpenMemory(EeCtx* c);     // (id) -> new close count
void FIFO_GetAddress(EeCtx* c);     // (id) -> guest address
void FIFO_GetHandle(EeCtx* c);      // (key) -> id
void FIFO_CheckID(EeCtx* c);        // (key, touch) -> 1 or -1
void FIFO_GarbageCollect(EeCtx* c); // () -> 0

// Queries.
void FIFO_KaihoKanoSize(EeCtx* c);
void FIFO_CloseSize(EeCtx* c);
void FIFO_LockSize(EeCtx* c);
void FIFO_CheckLock(EeCtx* c);
void FIFO_CheckClose(EeCtx* c);
void FIFO_CheckIDClose(EeCtx* c);  // (key)
void FIFO_CheckIDLock(EeCtx* c);   // (key)
void FIFO_GetSize(EeCtx* c);       // (key)

// Lists and blocks.
void FIFO_ListAppend(EeCtx* c);         // (record, list)
void FIFO_ListRemove(EeCtx* c);         // (record)
void FIFO_ListCount(EeCtx* c);          // (list) -> count
void FIFO_FindBlockAtUnit(EeCtx* c);    // (unit) -> record
void FIFO_MergeFreeBlocks(EeCtx* c);    // ()
void FIFO_SplitBlock(EeCtx* c);         // (record, units)
void FIFO_AbsorbSpare(EeCtx* c);        // (lower, upper) -> survivor
void FIFO_FindOldestReclaimable(EeCtx* c);
void FIFO_IsBetween(EeCtx* c);          // (record, lo, hi) -> 1 or 0

// Strategies: (units, lo, hi) -> record or 0.
void FIFO_FitBest(EeCtx* c);
void FIFO_FitOldest(EeCtx* c);
void FIFO_FitOldestJoined(EeCtx* c);
void FIFO_FitReclaimable(EeCtx* c);
void FIFO_FitReclaimableJoined(EeCtx* c);
void FIFO_FitReclaimablePair(EeCtx* c);
void FIFO_FitReclaimWindow(EeCtx* c);
void FIFO_FitCompactWindow(EeCtx* c);

// Moving and compaction.
void FIFO_MoveBlock(EeCtx* c);          // (destination, source)
void FIFO_CompactRange(EeCtx* c);       // (after, until) -> record or 0
void FIFO_ReclaimRange(EeCtx* c);       // (after, until)
void FIFO_FindSmallestKept(EeCtx* c);   // (after, until) -> record or 0
void FIFO_GapUnits(EeCtx* c);           // (lo, hi) -> units
void FIFO_NumberByAge(EeCtx* c);        // ()
void FIFO_TryOutsideRange(EeCtx* c);    // (units, lo, hi) -> record or 0

// Shared by the two files of the module.
[[noreturn]] void fifo_assert(EeCtx* c, u32 from, s32 line);
// Copies `units` units of block data from unit `src` to unit `dst`
// (overlapping ranges allowed); a range outside guest memory is a stop.
void fifo_move_units(EeCtx* c, u32 dst, u32 src, u32 units);

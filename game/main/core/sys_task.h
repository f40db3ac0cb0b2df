// The task list and the task heap: the game's per-frame tasks, each called
// once a frame in priority order with its own record, and the 8 KB heap of
// their work areas, compacted after every task call.
#pragma once
#include "game/guest.h"

// SYS_TaskRec, 16 bytes.
struct SYS_TaskRec {
    static constexpr Field<u32> next{0x0};  // next record on its list (active or free); 0 ends it
    static constexpr Field<u32> work{0x4};  // the work area: 16 bytes past its heap block header
    static constexpr Field<u32> func{0x8};  // the task function; 0 once deleted
    static constexpr Field<u16> prio{0xC};  // higher runs earlier
    static constexpr Field<u16> stat{0xE};  // TASK_WAIT, TASK_DONE, TASK_NEW
};
constexpr u16 TASK_WAIT = 0, TASK_DONE = 1, TASK_NEW = 2;

// SYS_TaskHeapBlock, the 16-byte header in front of every heap block.
struct SYS_TaskHeapBlock {
    static constexpr Field<u32> prev{0x0};
    static constexpr Field<u32> next{0x4};
    static constexpr Field<u32> owner{0x8};  // the owning record; 0 free; 0xFFFFFFFF the sentinel
    static constexpr Field<u32> size{0xC};   // header included
};

constexpr u32 SYS_TaskRecPool = 0x438900;  // 46 records
constexpr u32 SYS_TASK_RECS = 46;
constexpr u32 SYS_TaskHeapTop = 0x438BE0;  // the sentinel header of the block ring
constexpr Global<u32> SYS_TaskUseTop{0x438BF0};
constexpr Global<u32> SYS_TaskFreeTop{0x438BF4};
constexpr Global<u32> SYS_TaskRgstFlag{0x438BF8};
constexpr u32 SYS_TaskHeap = 0x438C00;
constexpr u32 SYS_TASK_HEAP_SIZE = 8192;

void SYS_InitTask(EeCtx* c);
void SYS_RgstTask(EeCtx* c);  // (func, size, prio) -> record
void SYS_DelTask(EeCtx* c);   // (record)
void SYS_TaskExec(EeCtx* c);
void SYS_TaskHeapInit(EeCtx* c);
void SYS_TaskHeapAlloc(EeCtx* c);  // (owner, size) -> work area or 0
void SYS_TaskHeapFree(EeCtx* c);   // (work area)
void SYS_TaskHeapCompact(EeCtx* c);
void SYS_TaskWorkUpdate(EeCtx* c);

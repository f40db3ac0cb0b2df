// The engine core's modules as the engine benchmarks open them, after the
// machine start: the string and memory functions, the free lists
// allocating through the engine's own functions, and the error module at
// its globals offset.
#pragma once

#include "game/main/rw/core/rwcore.h"

constexpr u32 BENCH_RW_ERROR_OFFSET = 352;

inline void bench_rw_core_open(EeCtx* c) {
    RwCoreModuleRec::globalsOffset.set(c, rwErrorModule, BENCH_RW_ERROR_OFFSET);
    call(c, 0, _rwStringOpen);
    call(c, 0, _rwMemoryOpen, 0u);
    rwFreeListAllocFn.set(c, addr_of::_rwFreeListAllocReal);
    rwFreeListFreeFn.set(c, addr_of::_rwFreeListFreeReal);
    call(c, 0, _rwFreeListEnable, 1);
    call(c, 0, _rwErrorOpen, RW_ENGINE, BENCH_RW_ERROR_OFFSET, 8);
}

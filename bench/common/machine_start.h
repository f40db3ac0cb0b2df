// The start of an engine benchmark's machine: guest memory cleared, the
// game's function table built and in force (or a copy of it with stand-ins
// in place of some entries), the C library's heap over 16..24 MB and the
// stack pointer below 31 MB. The benchmark then opens the engine modules it
// runs.
#pragma once

#include <initializer_list>
#include <vector>

#include "game/guest.h"
#include "runtime/dma/dmac.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"

constexpr u32 BENCH_STACK = 0x01F00000;
constexpr u32 BENCH_HEAP_START = 0x01000000, BENCH_HEAP_END = 0x01800000;

enum class BenchDmac { kept, reset };

namespace bench_detail {
inline void start_rest(EeCtx* c, BenchDmac dmac) {
    libc_heap_reset(BENCH_HEAP_START, BENCH_HEAP_END);
    if (dmac == BenchDmac::reset) dmac_reset();
    c->r[R_SP].d[0] = BENCH_STACK;
}
}  // namespace bench_detail

// The game's own table. With BenchDmac::reset the DMA controller starts
// idle too (for code that starts transfers).
inline void bench_machine_start(EeCtx* c, BenchDmac dmac = BenchDmac::kept) {
    memory_init();
    rt_functab_build();
    rt_functab = rt_game_functab;
    rt_functab_count = rt_game_functab_count;
    bench_detail::start_rest(c, dmac);
}

// The game's table with each stand-in in place of the game's entry at its
// address (or added where the game has none). `table` holds the copy in
// force and must live as long as the benchmark runs on it.
inline void bench_machine_start(EeCtx* c, std::vector<FuncTabEntry>& table, std::initializer_list<FuncTabEntry> stand_ins,
                                BenchDmac dmac = BenchDmac::kept) {
    memory_init();
    rt_functab_build();
    table.clear();
    for (int i = 0; i < rt_game_functab_count; i++) {
        bool replaced = false;
        for (const FuncTabEntry& s : stand_ins) replaced |= s.addr == rt_game_functab[i].addr;
        if (!replaced) table.push_back(rt_game_functab[i]);
    }
    table.insert(table.end(), stand_ins.begin(), stand_ins.end());
    rt_functab_sort(table.data(), (int)table.size());
    rt_functab = table.data();
    rt_functab_count = (int)table.size();
    bench_detail::start_rest(c, dmac);
}

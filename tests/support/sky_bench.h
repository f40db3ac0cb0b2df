// The test bench of the console graphics driver: the game bench with an
// empty kernel, the DMA controller reset with its worker off (transfers run
// at their start, on the calling thread), the engine's memory functions as a
// counting allocator over an arena, and the DMA manager opened on request.
#pragma once
#include <functional>
#include <vector>

#include "support/game_bench.h"
// (after the bench: gtest before the game library's names)
#include "game/main/rw/ps2/rwsky.h"

// The game data the raster create reads: its dispatch tables (words = its
// own entries), the page sizes by depth, the PSM tables (PSMCT32 minimum
// transfer width 2, PSMCT16S 4, the rest none); and a 640 x 448 x 32 video
// mode (format 0x500) in both rows of the mode state, Z depth 32.
void sky_seed_create_tables(EeCtx* c);
void sky_seed_video_mode(EeCtx* c);
// The words of the game data the render-state functions read (what
// SkyBench::seed_state_tables seeds), each handed to `put` with its guest
// address: for a bench's memory or an executable image alike.
void sky_state_table_words(const std::function<void(u32 at, u32 word)>& put);
// The ALPHA_1 values of the pairs it supports.
constexpr s32 SKY_ALPHA_SRCALPHA_INVSRC = 0x44, SKY_ALPHA_ONE_ONE = 0x68, SKY_ALPHA_ONE_ZERO = 0xA8;

class SkyBench : public GameBench {
protected:
    static constexpr u32 ALLOC = 0x000F3000, FREE = 0x000F3010;  // the engine's memory functions
    static constexpr u32 ARENA = 0x00400000;                     // what ALLOC hands out, upward
    static constexpr u32 KSYS = 0x000F3100;                      // routed system calls, 16 apart

    void SetUp() override;
    void TearDown() override;

    u32 arena_next = ARENA;
    int alloc_budget = -1;              // allocations still granted (-1: any)
    std::vector<u32> allocs, frees;     // sizes asked for, blocks given back

    // _rwDMAPreAlloc(size, ring) and _rwDMADmaOpen; asserts both succeed.
    void open_dma(u32 size = 0x200000, u32 ring = 2000, u32 block = 0);
    // Routes system call `num` to `fn` (SetSyscall), as the kernel
    // library's patches are installed.
    void route_syscall(s32 num, std::function<void(EeCtx*)> fn);

    // The queue entries {word, address} from `from` up to (not including) `to`.
    std::vector<std::pair<u32, u32>> entries(u32 from, u32 to);
    std::vector<u32> words(u32 addr, u32 n);

    // The game data the render-state functions read: the dispatch tables
    // (their words are the functions' own handler entries), the 6 x 6 ALPHA
    // table (a few supported pairs, the rest negative) and the scales (1.0).
    // Engine blend values map 1 ZERO, 2 ONE, 5 SRCALPHA, 6 INVSRCALPHA,
    // 7 DESTALPHA, 8 INVDESTALPHA to indices 0-5; 3 and 4 are unsupported.
    void seed_state_tables();
    static constexpr s32 ALPHA_SRCALPHA_INVSRC = SKY_ALPHA_SRCALPHA_INVSRC, ALPHA_ONE_ONE = SKY_ALPHA_ONE_ONE,
                         ALPHA_ONE_ZERO = SKY_ALPHA_ONE_ZERO;
};

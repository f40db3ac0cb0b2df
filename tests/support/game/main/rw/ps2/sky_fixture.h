// The test fixture of the console graphics driver: the game fixture with an
// empty kernel, the DMA controller reset with its worker off (transfers run
// at their start, on the calling thread), the engine's memory functions as a
// counting allocator over an arena, and the DMA manager opened on request.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/rw/ps2/rwsky.h"

// The game data the raster create reads: its dispatch tables (words = its
// own entries), the page sizes by depth, the PSM tables (PSMCT32 minimum
// transfer width 2, PSMCT16S 4, the rest none); and a 640 x 448 x 32 video
// mode (format 0x500) in both rows of the mode state, Z depth 32.
void sky_seed_create_tables(EeCtx* c);
void sky_seed_video_mode(EeCtx* c);
// The extension rebuild's format cases, in the order of its case list, and
// the executable's case table of them, each format on its own word: by
// (format byte & 0x6F) - 1, codes 0x01 1555, 0x21 and 0x25 8-bit palettes
// of 1555 and 8888 entries, 0x41 and 0x45 4-bit ones, 0x06 888 and 0x05
// 8888; every other word the case that adds nothing. The fixtures' labels
// lie inside the function, 16 bytes apart from its offset 0x100.
enum SkyRebuildCase {
    SKY_REBUILD_1555,
    SKY_REBUILD_PAL8_1555,
    SKY_REBUILD_PAL8_8888,
    SKY_REBUILD_PAL4_1555,
    SKY_REBUILD_PAL4_8888,
    SKY_REBUILD_888,
    SKY_REBUILD_8888,
    SKY_REBUILD_NONE,
    SKY_REBUILD_CASES
};
constexpr u32 SKY_REBUILD_TABLE_WORDS = 69;
constexpr u32 sky_rebuild_label(SkyRebuildCase k) { return addr_of::_rwSkyRasterExtRebuild + 0x100 + 0x10 * (u32)k; }
SkyRebuildCase sky_rebuild_format_case(u32 code);  // code = format byte & 0x6F
// The table's words, each handed to `put` with its guest address.
void sky_rebuild_table_words(const std::function<void(u32 at, u32 word)>& put);
// The words of the game data the render-state functions read (what
// SkyFixture::seed_state_tables seeds), each handed to `put` with its guest
// address: for a fixture's memory or an executable image alike.
void sky_state_table_words(const std::function<void(u32 at, u32 word)>& put);
// The ALPHA_1 values of the pairs it supports.
constexpr s32 SKY_ALPHA_SRCALPHA_INVSRC = 0x44, SKY_ALPHA_ONE_ONE = 0x68, SKY_ALPHA_ONE_ZERO = 0xA8;

class SkyFixture : public GameFixture {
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

    // The extension rebuild's case table written each format on its own
    // word (sky_rebuild_table_words) and bound as the executable's is.
    void seed_rebuild_cases();
    // The load binders run over the executable's data as it is now, as the
    // start runs them: the case labels the rebuild's table names are bound
    // (any earlier binding of this fixture dropped first). False with the
    // refusal in `why`; nothing is bound then.
    bool bind_rebuild_cases(std::string* why = nullptr);
    // GameFixture's fakes, with the bound labels kept: its fake puts in use a
    // table of the game's records and the fakes alone, and the binding is
    // laid over that again.
    void fake(u32 addr, std::function<void(EeCtx*)> fn = {}, const char* name = "fake");
    void unfake(u32 addr);

private:
    void rebind();
    bool bound_ = false;                      // the rebuild's labels are bound
    const FuncTabEntry* unbound_ = nullptr;   // the table in use before the binding
    int unbound_count_ = 0;
    const FuncTabEntry* bound_tab_ = nullptr; // the table the binding put in use
};

// The test fixture of the engine core: the game fixture with the engine
// globals block prepared as the engine's initialisation leaves it. The
// module offset words are set, the constants of the executable image that
// the core reads are seeded, and the error, string, memory, file-system,
// stream, matrix and resources modules are opened by their own open
// functions. The allocate slot holds a counting allocator that can be told
// to refuse; the free-list slots hold the free-list allocator.
//
//     class StreamTest : public RwFixture {};
//     TEST_F(StreamTest, ...) {
//         u32 s = open_memory_read({1, 2, 3});
//         ...
//         EXPECT_EQ(error(), (RwError{1, 5}));
//     }
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/game/game_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/rw/core/rwcore.h"

struct RwError {
    s32 plugin, code;
    bool operator==(const RwError&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const RwError& e) {
    return o << "{" << e.plugin << ", 0x" << std::hex << (u32)e.code << std::dec << "}";
}

// The constants of the executable the engine core reads (the chunk types'
// complex-or-plain table, the stream modes' texts, the matrix tolerances,
// the angle scales, the character classes), each byte handed to `put` with
// its guest address: for a fixture's memory or an executable image alike.
void rw_core_constant_bytes(const std::function<void(u32 at, u8 b)>& put);

class RwFixture : public GameFixture {
protected:
    // Where the fixture places each module's globals in the engine block.
    static constexpr s32 OFF_ERROR = 352, OFF_STREAM = 360, OFF_MATRIX = 368, OFF_VECTOR = 392,
                         OFF_RESOURCES = 416, OFF_CHUNKGROUP = 456;
    static constexpr u32 FIXTURE_ALLOC = 0x000F0000;  // the counting allocator
    static constexpr u32 ARENA_SIZE = 0x10000;
    static constexpr u32 SCRATCH = 0x00A00000;      // records the tests build by hand
    static constexpr RwError NO_ERROR{0, (s32)0x80000000u};

    void SetUp() override;

    // Allocations the counting allocator still grants (-1: any number), and
    // how many it has granted.
    int alloc_budget = -1;
    int alloc_count = 0;

    // The pending error, taken out (RwErrorGet).
    RwError error();
    void raise(s32 plugin, s32 code);  // RwErrorSet of {plugin, code}

    void open_registry();     // the plugin registry
    void open_vector();       // the vector module
    void open_chunk_group();  // the chunk-group module

    // A block of the engine's allocator holding `bytes`.
    u32 block_of(const std::vector<u8>& bytes);
    // Memory streams over such a block, and for writing.
    u32 open_memory_read(const std::vector<u8>& bytes);
    u32 open_memory_write();
    // The bytes a memory stream holds (block, position).
    std::vector<u8> written(u32 stream);
    // A custom stream that reads `bytes` and logs every skip it is asked
    // for; it refuses a skip past the end or one with the top bit set, so a
    // walker that would loop on such a size stops and the log shows it.
    u32 open_custom_read(const std::vector<u8>& bytes);
    std::vector<u32> custom_skips;
    std::vector<u8> bytes(u32 addr, u32 n);

public:
    // A chunk header as the writers make it.
    static void chunk(std::vector<u8>& out, u32 type, u32 size, u32 stamp = rw_stamp(RW_VERSION, RW_BUILD));
    static void word(std::vector<u8>& out, u32 w);
    // An IMAGE chunk as the image reader takes it: its record (width,
    // height, depth, stored stride), then `pixel_bytes` and `pal_bytes`
    // bytes of a counting pattern.
    static std::vector<u8> image_chunk(s32 w, s32 h, s32 d, u32 stored, u32 pixel_bytes, u32 pal_bytes);

private:
    std::vector<u8> custom_bytes_;
    size_t custom_pos_ = 0;
};

// The fixture of the engine proper: the RwFixture with the rest of the
// engine's game data seeded (class registries at their starting sizes, the
// free-list parameters, the device-request defaults' table and the default
// subsystem name), a fake PS2 device whose system function logs every
// request and refuses those whose bit is set in `refuse`, 29 logging
// standard functions, and on request logging stubs at the fourteen core
// modules' open and close addresses.
class RwEngineFixture : public RwFixture {
protected:
    static constexpr s32 OFF_FRAME = 460, OFF_CAMERA = 464, OFF_IMAGE = 468, OFF_RASTER = 1012,
                         OFF_TEXTURE = 1112;
    static constexpr u32 DEVICE_SYSTEM = 0x000F2000;   // the system function of the driver's device record
    static constexpr u32 STD_BASE = 0x000F2100;        // standard function N at STD_BASE + 16 N
    static constexpr u32 SLOT_ALLOC = 0x000F2400, SLOT_FREE = 0x000F2410;  // counting free-list slots

    void SetUp() override;

    struct Request {
        s32 request;
        u32 out, inout;
        s32 number;
    };
    std::vector<Request> requests;
    u32 refuse = 0;                          // bit N: refuse request N
    std::vector<std::pair<u32, std::vector<u32>>> std_calls;  // {slot, a0..a2}
    u32 std_result[29] = {};                 // what each standard function answers (1 at start)
    u16 device_id = 0;                       // what request 22 reports

    // Stubs at the core modules' open and close functions that log
    // "open N" / "close N" (N from 1, in registration order) and refuse the
    // open of module `refuse_module` (0: none).
    void stub_core_modules();
    std::vector<std::string> module_log;
    int refuse_module = 0;

    // The frame module opened at OFF_FRAME over the counting free-list
    // slots: frame entries still taken, and how many more the allocation
    // slot grants (-1: any number).
    void open_frames();
    std::vector<u32> live_entries;
    int slot_budget = -1;
};

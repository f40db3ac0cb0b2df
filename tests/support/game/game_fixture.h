// The test fixture for translated game code: zeroed guest RAM and scratchpad,
// a context with a guest stack, fakes at guest addresses that guest code
// reaches through calls by address, byte fixtures, fake overlay modules at
// a load base, and the game's fatal stop as a C++ exception.
//
//     class RndTest : public GameFixture {};
//     TEST_F(RndTest, Draws) {
//         fake(0x10E000, [](EeCtx* c) { ret(c, 7u); });
//         EXPECT_EQ(call<u32>(c, 0, 0x10E000), 7u);
//         EXPECT_EQ(calls.size(), 1u);
//     }
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/guest.h"

// A game_fatal stop, thrown by the fixture's hook.
struct GameStop {
    u32 msg;                // guest address of the message text
    std::vector<u32> values;
    std::string text;       // the message text as guest_text reads it
};

// One call that reached a fake, with the registers as the callee saw them.
struct FakeCall {
    u32 addr;
    u64 a[8];   // a0..a3, t0..t3
    float f[8]; // f12..f19
    u32 ra, sp;
};

// An overlay module made up for a test: its table and its load-base cell.
struct FakeModule {
    std::string name;
    u32 base = 0;  // the load-base cell
    std::vector<FuncTabEntry> table;
    DllModule module;
    Dll dll() const { return Dll{&base}; }
};

// A fixture's offsets for the rows of a rows record (Off members only):
// rows first .. first + count - 1 get start, start + step, ...
template <class R>
R number_rows(R rows, size_t first, size_t count, u32 start, u32 step) {
    auto a = std::bit_cast<std::array<Off, sizeof(R) / sizeof(Off)>>(rows);
    for (size_t i = 0; i < count; i++) a.at(first + i).off = start + step * (u32)i;
    return std::bit_cast<R>(a);
}
// The index of a row in its rows record.
template <class R>
size_t row_index(const R& rows, const Off& row) {
    return (size_t)((const char*)&row - (const char*)&rows) / sizeof(Off);
}

// A rows record with every label row ("FN+0x1e8") placed at its distance
// from its function's row, where that row is known.
template <class R>
R place_labels(R rows) {
    auto a = std::bit_cast<std::array<Off, sizeof(R) / sizeof(Off)>>(rows);
    for (Off& label : a) {
        std::string name = label.name;
        size_t plus = name.find("+0x");
        if (plus == std::string::npos) continue;
        for (const Off& fn : a)
            if (fn.known() && name.compare(0, plus, fn.name) == 0 && fn.name[plus] == 0)
                label.off = fn.off + (u32)std::stoul(name.substr(plus + 3), nullptr, 16);
    }
    return std::bit_cast<R>(a);
}

class GameFixture : public ::testing::Test {
protected:
    static constexpr u32 STACK_TOP = 0x01F00000;   // sp at the start of each test
    static constexpr u32 HEAP_START = 0x01000000;  // the heap region of malloc
    static constexpr u32 HEAP_END = 0x01800000;

    void SetUp() override;
    void TearDown() override;

    // Runs `fn` (after logging the call) whenever guest code calls or jumps
    // to `addr`; it takes the place of a function registered there. Without
    // `fn` the fake only logs.
    void fake(u32 addr, std::function<void(EeCtx*)> fn = {}, const char* name = "fake");
    // The fake at `addr` taken away: the function registered there runs
    // again (none: nothing to do).
    void unfake(u32 addr);
    // The calls that reached fakes, in order; those that reached `addr`.
    std::vector<FakeCall> calls;
    std::vector<FakeCall> calls_to(u32 addr) const;

    // Byte fixtures.
    void put(u32 addr, std::initializer_list<u8> bytes);
    void put_words(u32 addr, std::initializer_list<u32> words);
    void put_text(u32 addr, const std::string& s);  // with its terminator
    std::string text(u32 addr, u32 max = 4096);
    bool load_file(u32 addr, const std::string& path);

    // A fake overlay module of `image_size` bytes whose table is `table`
    // (offsets from its base); load_module places it at `base`, so that
    // guest addresses base + offset reach its functions.
    FakeModule& fake_module(const char* name, u32 image_size, std::vector<FuncTabEntry> table);
    void load_module(FakeModule& m, u32 base);
    // Writes a relocated pair that builds `target`: `lui v0, hi` at lui_addr
    // and `addiu v0, v0, lo` at imm_addr, hi carrying the low half's sign.
    void put_pair(u32 lui_addr, u32 imm_addr, u32 target);
    // Writes a jump-and-link word to `target` at `addr`, as the loader patches it.
    void put_jal(u32 addr, u32 target);

    EeCtx ctx;
    EeCtx* c = nullptr;

private:
    void rebuild_table();
    std::vector<FuncTabEntry> table_;
    std::deque<FakeModule> modules_;
};

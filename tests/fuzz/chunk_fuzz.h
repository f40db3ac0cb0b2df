// What the chunk-reader fuzz targets share: a test fixture brought up afresh
// for every input (outside any test), and a guest allocator of its own in
// the engine's memory slots. Its blocks lie in an arena of guest RAM with
// canary bytes around and between them; a freed block is checked and
// filled with canaries again, and after each input every byte of the arena
// outside a live block must still be a canary: a guest write outside every
// block the reader was given stops the run. So does a reader that takes
// more than a bounded number of allocator steps or never returns
// (libFuzzer's -timeout).
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "game/main/rw/core/rwcore.h"

namespace chunk_fuzz {

constexpr u32 ARENA = 0x01800000, ARENA_END = 0x01E00000;  // between the fixture's heap and its stack
constexpr u32 REDZONE = 64;
constexpr u8 CANARY = 0xA5;
constexpr u64 MAX_STEPS = 200000;  // allocator calls one input may make
// The guest addresses of the allocator's functions (fakes of the fixture).
constexpr u32 FN_ALLOC = 0x000F7F00, FN_FREE = 0x000F7F10, FN_REALLOC = 0x000F7F20, FN_CALLOC = 0x000F7F30;

[[noreturn]] inline void fail(const char* what, u32 a) {
    std::fprintf(stderr, "chunk fuzz: %s at %08X\n", what, a);
    std::abort();
}

struct Arena {
    u32 top = ARENA;
    std::map<u32, u32> live;  // payload address -> bytes
    u64 steps = 0;

    void reset() {
        top = ARENA;
        live.clear();
        steps = 0;
    }
    void step() {
        if (++steps > MAX_STEPS) fail("reader took too many steps", 0);
    }
    static bool mine(u32 a) { return a >= ARENA && a < ARENA_END; }
    static void fill(u32 a, u32 n, u8 v) { std::memset(rt_ram + (a & 0x01FFFFFF), v, n); }
    static void expect_canary(u32 a, u32 n, const char* what) {
        const u8* p = rt_ram + (a & 0x01FFFFFF);
        for (u32 i = 0; i < n; i++)
            if (p[i] != CANARY) fail(what, a + i);
    }
    u32 alloc(u32 n) {
        step();
        u32 a = top + REDZONE;
        if ((u64)a + n + REDZONE > ARENA_END) return 0;  // out of memory, as a real heap can be
        u32 next = (u32)(((u64)a + n + REDZONE + 63) & ~63ull);
        fill(top, REDZONE, CANARY);
        fill(a, n, 0xCD);
        fill(a + n, next - (a + n), CANARY);
        live[a] = n;
        top = next;
        return a;
    }
    void free(u32 a) {
        step();
        if (a == 0) return;
        auto it = live.find(a);
        if (it == live.end()) fail("free of no live block", a);
        u32 n = it->second;
        expect_canary(a - REDZONE, REDZONE, "write before a block");
        expect_canary(a + n, REDZONE, "write past a block");
        fill(a, n, CANARY);
        live.erase(it);
    }
    // Every byte of the arena outside the live blocks is a canary.
    void check() const {
        u32 at = ARENA;
        for (auto [a, n] : live) {
            expect_canary(at, a - at, "write outside the blocks");
            at = a + n;
        }
        expect_canary(at, top - at, "write outside the blocks");
    }
};

inline Arena arena;

// Puts the allocator into the engine's memory slots (the fixture's `fake`).
template <class B>
void install(B& b) {
    EeCtx* c = b.ctx_();
    b.fake_(FN_ALLOC, [](EeCtx* c) { ret(c, arena.alloc(arg(c, 0))); });
    // Blocks made before the allocator came (the fixture's own) go back to the heap.
    b.fake_(FN_FREE, [](EeCtx* c) {
        u32 a = arg(c, 0);
        if (Arena::mine(a) || a == 0) arena.free(a);
        else call(c, 0, libc::free, a);
    });
    b.fake_(FN_REALLOC, [](EeCtx* c) {
        u32 old = arg(c, 0), n = arg(c, 1);
        u32 a = arena.alloc(n);
        if (a && old) {
            u32 had;
            if (Arena::mine(old)) {
                auto it = arena.live.find(old);
                if (it == arena.live.end()) fail("realloc of no live block", old);
                had = it->second;
            } else {
                had = libc_heap_block_size(old);
            }
            std::memmove(rt_ram + (a & 0x01FFFFFF), rt_ram + (old & 0x01FFFFFF), std::min(n, had));
            if (Arena::mine(old)) arena.free(old);
            else call(c, 0, libc::free, old);
        }
        ret(c, a);
    });
    b.fake_(FN_CALLOC, [](EeCtx* c) {
        u64 n = (u64)arg(c, 0) * arg(c, 1);
        u32 a = n <= 0xFFFFFFFFu ? arena.alloc((u32)n) : 0;
        if (a) Arena::fill(a, (u32)n, 0);
        ret(c, a);
    });
    rwAllocFn.set(c, FN_ALLOC);
    rwFreeFn.set(c, FN_FREE);
    rwReallocFn.set(c, FN_REALLOC);
    rwCallocFn.set(c, FN_CALLOC);
    arena.reset();
}

// A fixture used outside gtest: brought up for each input and taken down after.
template <class Fixture>
struct Host : Fixture {
    void TestBody() override {}
    void up() {
        Fixture::SetUp();
        install(*this);
    }
    void down() {
        arena.check();
        Fixture::TearDown();
    }
    EeCtx* ctx_() { return this->c; }
    void fake_(u32 addr, std::function<void(EeCtx*)> fn) { this->fake(addr, std::move(fn), "chunk fuzz"); }
};

// One input on a fixture of type B: brought up, `f` run on it (a stop of the
// game's own fatal check ends the input), checked and taken down.
template <class B, class F>
void with(F f) {
    B b;
    b.up();
    try {
        f(b);
    } catch (const GameStop&) {
    }
    b.down();
}

}  // namespace chunk_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt_verbose = 0;
    // A fatal stop of the runtime (a guest access outside memory, say) ends
    // the process through abort, so that libFuzzer keeps the input.
    rt_fatal_notice.store([](const char*) { std::abort(); });
    return 0;
}

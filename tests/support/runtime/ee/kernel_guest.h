// Small guest programs for the kernel tests: system calls made the way
// translated code makes them, and the records CreateThread and CreateSema read.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"

// The tests' guest functions live at 0x1C00000 and up, above any code of the
// game's own table that is linked into every test program. Guest RAM the
// helpers use for parameter records and thread stacks:
constexpr u32 KT_PARAMS = 0x00200000;
constexpr u32 KT_STACKS = 0x00300000;  // 0x8000 bytes for each thread a test creates
// The stack kcreate_thread gives next, counted from 0 in each test and
// taken only by a thread the kernel creates: the kernel refuses a stack over
// a live thread's, and a test may fill the whole thread table, delete one
// and create one more.
inline u32 kt_next_stack = 0;

// The SYSCALL at `addr`: call `num` (negative for an "i" form) with a0-a3;
// the result in v0, as the guest sees it.
inline s64 ksys(EeCtx* c, s32 num, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32 addr = 0) {
    c->r[R_V1].d[0] = (u64)(s64)num;
    c->r[R_A0].d[0] = (u64)(s64)(s32)a0;
    c->r[R_A1].d[0] = (u64)(s64)(s32)a1;
    c->r[R_A2].d[0] = (u64)(s64)(s32)a2;
    c->r[R_A3].d[0] = (u64)(s64)(s32)a3;
    rt_syscall(c, addr);
    return (s64)c->r[R_V0].d[0];
}

// CreateThread with a record at KT_PARAMS and a stack of its own.
inline s64 kcreate_thread(EeCtx* c, u32 entry, s32 prio, u32 gp = 0) {
    u32 rec[9] = {0, entry, KT_STACKS + 0x8000 * (kt_next_stack % 256), 0x8000, gp, (u32)prio, 0, 0x11, 0x22};
    rt_copy_to_guest(KT_PARAMS, rec, sizeof rec);
    const s64 id = ksys(c, 32, KT_PARAMS);
    if (id > 0) kt_next_stack++;
    return id;
}

// CreateSema with the initial count `count`.
inline s64 kcreate_sema(EeCtx* c, s32 count, s32 max_count = 255) {
    s32 rec[6] = {0, max_count, count, 0, 0, 0};
    rt_copy_to_guest(KT_PARAMS + 0x100, rec, sizeof rec);
    return ksys(c, 64, KT_PARAMS + 0x100);
}

// A fresh guest machine for each test: RAM, the test's function table and an
// empty kernel.
inline void kernel_test_machine() {
    ASSERT_TRUE(memory_init());
    ASSERT_EQ(rt_functab_build(), 0);
    rt_functab = rt_game_functab;
    rt_functab_count = rt_game_functab_count;
    kernel_reset();
    kt_next_stack = 0;
    // Children report a race by their exit status, not only in their output.
    setenv("TSAN_OPTIONS", "halt_on_error=1", 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

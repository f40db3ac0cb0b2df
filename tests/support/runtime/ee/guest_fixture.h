// A zeroed guest machine for runtime tests: RAM, scratchpad, one context,
// and the main function table (with the test program's own records) in use.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"

class GuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(memory_init());
        std::memset(rt_spr, 0, sizeof rt_spr);
        std::memset(&ctx, 0, sizeof ctx);
        c = &ctx;
        ASSERT_EQ(rt_functab_build(), 0);
        rt_functab = rt_game_functab;
        rt_functab_count = rt_game_functab_count;
    }
    EeCtx ctx;
    EeCtx* c = nullptr;
};

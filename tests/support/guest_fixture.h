// A zeroed guest machine for runtime tests: RAM, scratchpad and one context.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/cpu.h"
#include "runtime/memory.h"

class GuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(memory_init());
        std::memset(rt_spr, 0, sizeof rt_spr);
        std::memset(&ctx, 0, sizeof ctx);
        c = &ctx;
    }
    EeCtx ctx;
    EeCtx* c = nullptr;
};

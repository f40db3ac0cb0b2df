// The bench of a module image's tests: the game bench with the overlay
// loader's records cleared before and after each test, and the task list
// started (an image's bodies register tasks).
#pragma once
#include "game/main/core/sys_task.h"
#include "runtime/ee/dll.h"
#include "support/game_bench.h"

class ImageBench : public GameBench {
protected:
    void SetUp() override {
        GameBench::SetUp();
        rt_dll_reset();
        call(c, 0, SYS_InitTask);
    }
    void TearDown() override {
        rt_dll_reset();
        GameBench::TearDown();
    }
};

// The graphics library's vertical-blank wait on the real kernel and its
// timer: each call returns at the next blank, after the blank's handlers,
// with the thread asleep meanwhile.
#include <atomic>
#include <cstdio>

#include "support/runtime/ee/kernel_guest.h"
#include "support/tools/thread_switches.h"
// After the kernel's fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"

namespace {

std::atomic<int> handler_runs{0};

}  // namespace

GAME_FUNC(GSV_Handler, 0x1C21000, 0x40) { handler_runs.fetch_add(1); }

GAME_FUNC(GSV_Main, 0x1C21100, 0x100) {
    call(c, 0, AddIntcHandler, 2u, 0x1C21000u, 0u);
    call(c, 0, EnableIntc, 2u);
    call(c, 0, sceGsSyncV, 0u);  // from a blank's edge on
    bool each = true;
    long switches = voluntary_switches();
    for (int i = 0; i < 4; i++) {
        u32 before = kernel_vblank_count();
        int runs = handler_runs.load();
        call(c, 0, sceGsSyncV, 0u);
        each = each && kernel_vblank_count() == before + 1 && handler_runs.load() == runs + 1;
    }
    switches = voluntary_switches() - switches;
    // A thread that spins on the count makes no voluntary switch; one that
    // sleeps makes at least one for every blank it waits for.
    std::fprintf(stderr, "each %d switches %ld\n", each, switches);
    c->r[R_V1].d[0] = 4;
    c->r[R_A0].d[0] = each && switches >= 4 ? 0 : 2;
    rt_syscall(c, 0);  // Exit
}

TEST(SceGsDeathTest, SyncVSleepsToTheNextBlankAndRunsItsHandlers) {
    kernel_test_machine();
    EXPECT_EXIT(
        {
            kernel_init();
            kernel_run(0x1C21100);
        },
        ::testing::ExitedWithCode(0), "each 1 switches [0-9]+\n");
}

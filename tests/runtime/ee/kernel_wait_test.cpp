// The wait point of the loops that wait for the hardware or the clock: the
// host thread sleeps instead of spinning, wakes for the event, and the
// interrupt handlers and the threads they wake run as at a poll. Each
// scenario runs in a child process of its own on the real vertical-blank
// timer and ends with a guest exit whose code says whether it went as
// expected.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "runtime/ee/platform.h"
#include "support/runtime/ee/kernel_guest.h"
#include "support/tools/thread_switches.h"

namespace {

std::string trace;
u32 g_sema;
std::atomic<int> handler_runs{0};
int woken_ran = 0;

void note(const char* text) {
    trace += text;
    trace += ' ';
}

void finish(EeCtx* c, bool ok) {
    std::fprintf(stderr, "trace: %s\n", trace.c_str());
    ksys(c, 4, ok ? 0 : 2);
}

}  // namespace

// ---- A loop waiting for vertical blanks ----

GAME_FUNC(KW_CountHandler, 0x1C02000, 0x40) { handler_runs.fetch_add(1); }

GAME_FUNC(KW_VblankMain, 0x1C02100, 0x100) {
    ksys(c, 16, 2, 0x1C02000, 0, 0);  // AddIntcHandler(vertical-blank start)
    ksys(c, 20, 2);
    u32 start = kernel_vblank_count();
    long switches = voluntary_switches();
    u32 rounds = 0;
    while (kernel_vblank_count() < start + 3) {
        rt_wait(c);
        rounds++;
    }
    switches = voluntary_switches() - switches;
    // Three blanks at 50 Hz are 60 ms: a loop of polls makes millions of
    // rounds in them, a sleeping one a few per blank and time-out.
    std::fprintf(stderr, "rounds %u, switches %ld, handler %d\n", rounds, switches, handler_runs.load());
    finish(c, rounds < 2000 && switches >= 3 && handler_runs.load() >= 3);
}

// ---- A thread a handler wakes runs while the loop waits ----

GAME_FUNC(KW_SignalHandler, 0x1C02200, 0x40) {
    static int done = 0;
    if (!done++) {
        note("H");
        ksys(c, -67, g_sema);  // iSignalSema
    }
}

GAME_FUNC(KW_Woken, 0x1C02300, 0x80) {
    ksys(c, 68, g_sema);
    note("t2");
    woken_ran = 1;
    ksys(c, 68, g_sema);  // waits for good
}

GAME_FUNC(KW_ThreadMain, 0x1C02400, 0x100) {
    g_sema = (u32)kcreate_sema(c, 0);
    kcreate_thread(c, 0x1C02300, 5);
    ksys(c, 41, 0, 20);  // this thread less urgent than thread 2
    ksys(c, 34, 2, 0);   // thread 2 runs and waits
    ksys(c, 16, 2, 0x1C02200, 0, 0);
    ksys(c, 20, 2);
    while (!woken_ran) rt_wait(c);
    note("main");
    finish(c, trace == "H t2 main ");
}

// ---- Work held back by disabled interrupts ----

GAME_FUNC(KW_HeldMain, 0x1C02500, 0x100) {
    ksys(c, 16, 2, 0x1C02000, 0, 0);
    ksys(c, 20, 2);
    rt_di(c);
    kernel_raise_vblank();
    for (int i = 0; i < 3; i++) rt_wait(c);  // sleeps to its time-out: the work stays pending
    bool held = handler_runs.load() == 0 && kernel_vblank_count() == 0 && rt_irq_pending.load();
    rt_ei(c);
    rt_wait(c);  // delivered now, without a sleep
    bool ran = handler_runs.load() == 1 && kernel_vblank_count() == 1;
    std::fprintf(stderr, "held %d ran %d\n", held, ran);
    finish(c, held && ran);
}

// ---- An event raised by another host thread ----

GAME_FUNC(KW_HostMain, 0x1C02600, 0x100) {
    std::atomic<int> flag{0};
    std::thread other([&] {
        platform_sleep_ns(30000000);
        flag.store(1);
        kernel_wake();
    });
    u32 before = kernel_wake_count();
    while (!flag.load()) rt_wait(c);
    other.join();
    std::fprintf(stderr, "wakes %u\n", kernel_wake_count() - before);
    finish(c, kernel_wake_count() - before == 1);
}

class KernelWait : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_test_machine();
        trace.clear();
        handler_runs = 0;
        woken_ran = 0;
    }
};
using KernelWaitDeathTest = KernelWait;

namespace {
void run_game(u32 entry, bool timer = true) {
    if (timer) kernel_init();
    kernel_run(entry);
}
}  // namespace

TEST_F(KernelWaitDeathTest, AVblankWaitSleepsAndStillRunsEveryHandler) {
    EXPECT_EXIT(run_game(0x1C02100), ::testing::ExitedWithCode(0), "rounds [0-9]+, switches [0-9]+, handler");
}

TEST_F(KernelWaitDeathTest, AThreadAHandlerWakesRunsWhileTheLoopWaits) {
    EXPECT_EXIT(run_game(0x1C02400), ::testing::ExitedWithCode(0), "trace: H t2 main \n");
}

TEST_F(KernelWaitDeathTest, WorkHeldByDisabledInterruptsWaitsForTheEnable) {
    // No timer: the only vertical blank is the one the test raises.
    EXPECT_EXIT(run_game(0x1C02500, false), ::testing::ExitedWithCode(0), "held 1 ran 1\n");
}

TEST_F(KernelWaitDeathTest, AnEventFromAnotherHostThreadEndsTheWait) {
    EXPECT_EXIT(run_game(0x1C02600, false), ::testing::ExitedWithCode(0), "wakes 1\n");
}

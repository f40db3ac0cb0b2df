// Guest threads under the CPU token: scheduling order, hand-over at system
// calls and polls, the idle wait, the end of threads and restarts. Each
// scenario is a small guest program in this file's function table, run in a
// child process of its own on real host threads; it ends with a guest exit
// whose code says whether the order of events was the expected one.
#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/ee/platform.h"
#include "support/runtime/ee/kernel_guest.h"

static std::string trace;
static u32 g_sema, g_sema2, g_sema3;

static void note(const char* fmt, u32 v = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    trace += buf;
    trace += ' ';
}

// Prints the trace and ends the guest: exit code 0 when it is the expected
// one, 2 when it is not.
static void finish(EeCtx* c, const char* expected) {
    std::fprintf(stderr, "trace: %s\n", trace.c_str());
    ksys(c, 4, trace == expected ? 0 : 2);
}

// Host threads of guest threads still alive ("ee-N" tasks).
static int live_guest_host_threads() {
    int n = 0;
    DIR* d = opendir("/proc/self/task");
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string path = std::string("/proc/self/task/") + e->d_name + "/comm";
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            char name[32] = {0};
            if (std::fgets(name, sizeof name, f) && std::strncmp(name, "ee-", 3) == 0) n++;
            std::fclose(f);
        }
    }
    closedir(d);
    return n;
}

// ---- Equal priorities: first come, first served; no preemption among equals ----

GAME_FUNC(FCFS_Worker, 0x1C00100, 0x100) {
    u32 n = c->r[R_A0].w[0];
    note("%ua", n);
    if (n == 3) ksys(c, 34, 5, 5);  // an equal-priority thread becomes ready: no switch
    if (n == 2) ksys(c, 43, 10);    // RotateThreadReadyQueue: behind the others of prio 10
    note("%ub", n);
}

GAME_FUNC(FCFS_Main, 0x1C00000, 0x100) {
    for (int i = 0; i < 4; i++) kcreate_thread(c, 0x1C00100, 10);  // ids 2..5
    ksys(c, 34, 3, 3);
    ksys(c, 34, 2, 2);
    ksys(c, 34, 4, 4);
    note("1");
    ksys(c, 41, 0, 20);  // the caller becomes the least urgent: the workers run now
    note("1back");
    finish(c, "1 3a 3b 2a 4a 4b 5a 5b 2b 1back ");
}

// ---- A signal to a more urgent waiter switches before the call returns ----

GAME_FUNC(SIG_Waiter, 0x1C00300, 0x100) {
    u32 n = c->r[R_A0].w[0];
    note("w%u", n);
    ksys(c, 68, g_sema);
    note("x%u", n);
}

GAME_FUNC(SIG_Main, 0x1C00200, 0x100) {
    g_sema = (u32)kcreate_sema(c, 0);
    kcreate_thread(c, 0x1C00300, 6);  // 2
    kcreate_thread(c, 0x1C00300, 5);  // 3
    kcreate_thread(c, 0x1C00300, 5);  // 4
    ksys(c, 41, 0, 20);
    for (u32 id : {4u, 3u, 2u}) ksys(c, 34, id, id);  // each runs at once and waits
    for (int i = 0; i < 3; i++) {
        note("S");
        ksys(c, 66, g_sema);  // most urgent first, then the lower id among equals
    }
    s32 st[4];
    ksys(c, 71, g_sema, KT_PARAMS + 0x200);
    rt_copy_from_guest(st, KT_PARAMS + 0x200, sizeof st);
    note("count%u", (u32)st[0]);
    note("waiting%u", (u32)st[3]);
    finish(c, "w4 w3 w2 S x3 S x4 S x2 count0 waiting0 ");
}

// ---- Interrupt handlers make threads ready: at the next poll, and from the idle wait ----

static int vb_polled_done = 0;
// Set by the main thread just before it waits: a vblank that comes sooner
// (a loaded machine can take two before the loop sees its flag) is let pass,
// so the second handler call always finds the main thread at or in its wait.
static std::atomic<int> vb_main_waits{0};

GAME_FUNC(VB_Handler, 0x1C00500, 0x80) {
    static int stage = 0;
    if (stage == 0) {
        stage = 1;
        note("H1");
        ksys(c, -67, g_sema);  // iSignalSema
    } else if (stage == 1 && vb_main_waits.load()) {
        stage = 2;
        note("H2");
        ksys(c, -67, g_sema3);
    }
}

GAME_FUNC(VB_Waiter, 0x1C00600, 0x80) {
    ksys(c, 68, g_sema);
    note("x2");
    vb_polled_done = 1;
    ksys(c, 68, g_sema2);  // waits for good
    note("never");
}

GAME_FUNC(VB_Main, 0x1C00400, 0x100) {
    g_sema = (u32)kcreate_sema(c, 0);
    g_sema2 = (u32)kcreate_sema(c, 0);
    g_sema3 = (u32)kcreate_sema(c, 0);
    kcreate_thread(c, 0x1C00600, 5);
    ksys(c, 41, 0, 20);
    ksys(c, 34, 2, 0);  // thread 2 runs and waits
    ksys(c, 16, 2, 0x1C00500, 0, 0);
    ksys(c, 20, 2);
    // A loop of translated code: it polls whenever work is pending.
    while (!vb_polled_done)
        if (rt_irq_pending.load()) rt_poll(c);
    note("polled");
    vb_main_waits = 1;
    ksys(c, 68, g_sema3);  // every thread waits now; the next handler wakes this one
    note("woke");
    finish(c, "H1 x2 polled H2 woke ");
}

// ---- Thread 1 returns while another thread sleeps ----

GAME_FUNC(RET_Handler, 0x1C00800, 0x80) {
    static int done = 0;
    if (!done++) ksys(c, -52, 2);  // iWakeupThread
}

GAME_FUNC(RET_Sleeper, 0x1C00900, 0x100) {
    ksys(c, 50);  // a wakeup arrived before: returns at once
    note("s1");
    ksys(c, 50);
    note("woke");
    note("me%u", (u32)ksys(c, 47));
    u32 st[12];
    ksys(c, 48, 1, KT_PARAMS + 0x300);
    rt_copy_from_guest(st, KT_PARAMS + 0x300, sizeof st);
    note("t1status%u", st[0]);
    finish(c, "s1 ret woke me2 t1status16 ");
}

GAME_FUNC(RET_Main, 0x1C00700, 0x100) {
    kcreate_thread(c, 0x1C00900, 5);
    ksys(c, 51, 2);  // not sleeping: counted
    ksys(c, 41, 0, 20);
    ksys(c, 34, 2, 0);
    ksys(c, 16, 2, 0x1C00800, 0, 0);
    ksys(c, 20, 2);
    note("ret");
}

// ---- Every thread has ended ----

GAME_FUNC(END_Last, 0x1C00B00, 0x80) { ksys(c, 35); }

GAME_FUNC(END_Main, 0x1C00A00, 0x80) {
    kcreate_thread(c, 0x1C00B00, 30);
    ksys(c, 34, 2, 0);
}

// ---- A terminated or deleted blocked thread: the next run starts at the entry ----

GAME_FUNC(RST_Worker, 0x1C00D00, 0x100) {
    u32 a = c->r[R_A0].w[0];
    note("e%u", a);
    if (a == 1) ksys(c, 68, g_sema);
    else ksys(c, 50);
    note("after-wait%u", a);  // reached only if a blocked run were resumed
}

GAME_FUNC(RST_Other, 0x1C00E00, 0x80) { note("o%u", c->r[R_A0].w[0]); }

GAME_FUNC(RST_Main, 0x1C00C00, 0x200) {
    g_sema = (u32)kcreate_sema(c, 0);
    kcreate_thread(c, 0x1C00D00, 5);
    ksys(c, 41, 0, 20);
    ksys(c, 34, 2, 1);  // runs, waits on the semaphore
    note("T");
    ksys(c, 37, 2);     // TerminateThread while its host thread is blocked
    ksys(c, 34, 2, 7);  // restarted: from its entry, with the new argument; it sleeps
    s32 st[4];
    ksys(c, 71, g_sema, KT_PARAMS + 0x200);
    rt_copy_from_guest(st, KT_PARAMS + 0x200, sizeof st);
    note("w%u", (u32)st[3]);
    ksys(c, 66, g_sema);  // nobody waits any more: only counted
    note("D");
    ksys(c, 33, 2);  // DeleteThread while it sleeps
    note("id%u", (u32)kcreate_thread(c, 0x1C00E00, 5));
    ksys(c, 34, 2, 9);
    ksys(c, 51, 2);  // a stale sleeper must not take this as its wakeup
    // Every host thread of the old runs unwinds and ends.
    int live = -1;
    for (int i = 0; i < 300 && (live = live_guest_host_threads()) != 0; i++) platform_sleep_ns(10000000);
    note("live%u", (u32)live);
    finish(c, "e1 T e7 w0 D id2 o9 live0 ");
}

// ---- Released waits, suspension, ExitDeleteThread ----

GAME_FUNC(RSE_Waiter, 0x1C01100, 0x80) {
    ksys(c, 68, g_sema);  // released by ReleaseWaitThread, not signalled
    note("r%u", (u32)ksys(c, 47));
    ksys(c, 36);  // ExitDeleteThread
    note("never");
}

GAME_FUNC(RSE_Suspended, 0x1C01200, 0x80) { note("s%u", (u32)ksys(c, 47)); }

GAME_FUNC(RSE_Main, 0x1C01300, 0x200) {
    g_sema = (u32)kcreate_sema(c, 0);
    kcreate_thread(c, 0x1C01100, 5);  // 2
    kcreate_thread(c, 0x1C01200, 5);  // 3
    ksys(c, 34, 3, 0);                // ready, but less urgent than thread 1 at 0
    ksys(c, 55, 3);                   // SuspendThread
    ksys(c, 41, 0, 20);               // thread 3 is suspended: nobody takes over
    note("m");
    ksys(c, 34, 2, 0);  // runs and waits
    s32 st[4];
    ksys(c, 71, g_sema, KT_PARAMS + 0x200);
    rt_copy_from_guest(st, KT_PARAMS + 0x200, sizeof st);
    note("w%u", (u32)st[3]);
    ksys(c, 45, 2);  // ReleaseWaitThread: thread 2 runs before the call returns, then deletes itself
    ksys(c, 71, g_sema, KT_PARAMS + 0x200);
    rt_copy_from_guest(st, KT_PARAMS + 0x200, sizeof st);
    note("w%u", (u32)st[3]);
    u32 ts[12];
    ksys(c, 48, 2, KT_PARAMS + 0x300);
    rt_copy_from_guest(ts, KT_PARAMS + 0x300, sizeof ts);
    note("t2status%u", ts[0]);
    ksys(c, 57, 3);  // ResumeThread: more urgent, runs at once
    note("end");
    finish(c, "m w1 r2 w0 t2status0 s3 end ");
}

// ---- QORVEL_DUMP_AT and blocking where no wait can end ----

GAME_FUNC(DUMP_Main, 0x1C00F00, 0x40) { rt_poll(c); }

GAME_FUNC(BLK_Handler, 0x1C01000, 0x40) { ksys(c, 68, g_sema); }

class KernelThreads : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_test_machine();
        trace.clear();
    }
};
using KernelThreadsDeathTest = KernelThreads;

static void run_game(u32 entry_addr) {
    kernel_init();
    kernel_run(entry_addr);
}

TEST_F(KernelThreadsDeathTest, EqualPrioritiesRunFirstComeFirstServed) {
    EXPECT_EXIT(run_game(0x1C00000), ::testing::ExitedWithCode(0),
                "thread 3 starts at 01C00100 \\(FCFS_Worker\\), prio 10.*"
                "thread 2 starts at.*thread 4 starts at.*thread 5 starts at.*"
                "trace: 1 3a 3b 2a 4a 4b 5a 5b 2b 1back \n");
}

TEST_F(KernelThreadsDeathTest, SignalToAMoreUrgentWaiterSwitchesAtOnce) {
    EXPECT_EXIT(run_game(0x1C00200), ::testing::ExitedWithCode(0),
                "trace: w4 w3 w2 S x3 S x4 S x2 count0 waiting0 \n");
}

TEST_F(KernelThreadsDeathTest, HandlersWakeThreadsAtThePollAndFromTheIdleWait) {
    EXPECT_EXIT(run_game(0x1C00400), ::testing::ExitedWithCode(0),
                "first INTC interrupt 2 -> 01C00500.*trace: H1 x2 polled H2 woke \n");
}

TEST_F(KernelThreadsDeathTest, ThreadOneReturnsWhileAnotherSleeps) {
    EXPECT_EXIT(run_game(0x1C00700), ::testing::ExitedWithCode(0),
                "thread 1 returned.*trace: s1 ret woke me2 t1status16 \n");
}

TEST_F(KernelThreadsDeathTest, EveryThreadHasEnded) {
    EXPECT_EXIT(run_game(0x1C00A00), ::testing::ExitedWithCode(1),
                "thread 1 returned.*thread 2 starts at 01C00B00 \\(END_Last\\).*thread 2 exits.*"
                "\\*\\*\\* FATAL \\(thread 2\\): every thread has ended\n$");
}

TEST_F(KernelThreadsDeathTest, TerminatedOrDeletedBlockedThreadsRestartAtTheEntry) {
    EXPECT_EXIT(run_game(0x1C00C00), ::testing::ExitedWithCode(0),
                "thread 2 starts at 01C00D00 \\(RST_Worker\\).*thread 2 starts at 01C00D00.*"
                "thread 2 starts at 01C00E00 \\(RST_Other\\).*trace: e1 T e7 w0 D id2 o9 live0 \n");
}

TEST_F(KernelThreadsDeathTest, ReleasedWaitsSuspensionAndExitDelete) {
    EXPECT_EXIT(run_game(0x1C01300), ::testing::ExitedWithCode(0),
                "thread 2 exits.*trace: m w1 r2 w0 t2status0 s3 end \n");
}

TEST_F(KernelThreadsDeathTest, DumpAtZeroStopsAtTheFirstPoll) {
    EXPECT_EXIT(
        {
            setenv("QORVEL_DUMP_AT", "0", 1);
            run_game(0x1C00F00);
        },
        ::testing::ExitedWithCode(1), "FATAL \\(thread 1\\): QORVEL_DUMP_AT 0: thread 1 is here\n *zero=");
}

TEST_F(KernelThreadsDeathTest, BlockingInsideAHandlerIsAFatalStop) {
    EXPECT_EXIT(
        {
            EeCtx ctx{};
            g_sema = (u32)kcreate_sema(&ctx, 0);
            ksys(&ctx, 16, 2, 0x1C01000, 0, 0);
            ksys(&ctx, 20, 2);
            kernel_raise_vblank();
            rt_poll(&ctx);
        },
        ::testing::ExitedWithCode(1), "WaitSema\\(1\\) inside an interrupt handler");
}

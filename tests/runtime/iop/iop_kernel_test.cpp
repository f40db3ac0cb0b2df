// The IOP kernel: threads on host threads handing the IOP CPU over by strict
// priority, semaphores, sleeping and waking, delays, timers, the vblank
// wait, and the clock's pacing and sample ring. Thread bodies are natives
// (host functions at IOP addresses) that call the kernel's natives as
// module code would; the clock is stepped by the test, never by time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "support/tools/stderr_capture.h"

namespace {

constexpr u32 PARAMS = 0x20000, INFO = 0x20100, CLOCK = 0x20200;
constexpr u32 BOOT = 0x4F000, BODY = 0x40000, BODY2 = 0x40010, HANDLER = 0x40020;

// Written by IOP code only, which runs under the IOP lock.
std::string trace;
void note(const std::string& s) { trace += s + " "; }

u32 call(IopNative f, IopCpu* c, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
    c->r[4] = a0;
    c->r[5] = a1;
    c->r[6] = a2;
    c->r[7] = a3;
    f(c);
    return c->r[2];
}
u32 make_thread(IopCpu* c, u32 entry, u32 priority) {
    iop_wr32(PARAMS + 8, entry);
    iop_wr32(PARAMS + 12, 0x800);
    iop_wr32(PARAMS + 16, priority);
    return call(n_CreateThread, c, PARAMS);
}
u32 make_sema(IopCpu* c, u32 count, u32 max) {
    iop_wr32(PARAMS + 8, count);
    iop_wr32(PARAMS + 12, max);
    return call(n_CreateSema, c, PARAMS);
}
u32 my_id(IopCpu* c) { return call(n_GetThreadId, c); }

class IopKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        iop_clock_manual = 1;
        iop_lle_reset();
        std::memset(iop_ram, 0, IOP_RAM_SIZE);
        iop_lock();
        trace.clear();
        iop_unlock();
        verbose = rt_verbose;
        rt_verbose = 0;
    }
    void TearDown() override {
        iop_lle_reset();
        for (u32 a : {BOOT, BODY, BODY2, HANDLER}) iop_set_native(a, nullptr);
        rt_verbose = verbose;
    }
    // Runs `fn` as a module's start function and lets the threads run.
    static void boot(IopNative fn) {
        iop_set_native(BOOT, fn);
        iop_lle_boot(BOOT);
        ASSERT_TRUE(iop_lle_wait_idle(5000)) << "IOP threads still running";
    }
    static void steps(int n) {
        for (int i = 0; i < n; i++) {
            iop_clock_step();
            ASSERT_TRUE(iop_lle_wait_idle(5000));
        }
    }
    static std::string seen() {
        iop_lock();
        std::string t = trace;
        iop_unlock();
        return t;
    }
    int verbose = 0;
};

// Shared by the tests' bodies.
u32 g_sema, g_thread, g_timer, g_flag;

TEST_F(IopKernelTest, EqualPrioritiesRunInTheOrderTheyBecameReady) {
    iop_set_native(BODY, [](IopCpu* c) { note("t" + std::to_string(my_id(c))); });
    boot([](IopCpu* c) {
        u32 a = make_thread(c, BODY, 20), b = make_thread(c, BODY, 20), t3 = make_thread(c, BODY, 20);
        u32 h = make_thread(c, BODY, 10);
        call(n_StartThread, c, t3);
        call(n_StartThread, c, a);
        call(n_StartThread, c, b);
        call(n_StartThread, c, h);  // smaller value: first, though started last
    });
    EXPECT_EQ(seen(), "t4 t3 t1 t2 ");
}

TEST_F(IopKernelTest, SignalSemaHandsOverAtOnceButISignalSemaAtTheNextSwitch) {
    for (u32 interrupt_form : {0u, 1u}) {
        iop_lle_reset();
        trace.clear();
        g_flag = interrupt_form;
        iop_set_native(BODY, [](IopCpu* c) {  // high priority
            note("H-wait");
            EXPECT_EQ(call(n_WaitSema, c, g_sema), 0u);
            note("H-woke");
        });
        iop_set_native(BODY2, [](IopCpu* c) {  // low priority
            note("L-signal");
            call(g_flag ? n_iSignalSema : n_SignalSema, c, g_sema);
            note("L-after");
        });
        boot([](IopCpu* c) {
            g_sema = make_sema(c, 0, 1);
            call(n_StartThread, c, make_thread(c, BODY, 10));
            call(n_StartThread, c, make_thread(c, BODY2, 20));
        });
        EXPECT_EQ(seen(), interrupt_form ? "H-wait L-signal L-after H-woke " : "H-wait L-signal H-woke L-after ");
    }
}

TEST_F(IopKernelTest, SemaphoreWaitersAreServedByPriorityThenArrival) {
    iop_set_native(BODY, [](IopCpu* c) {
        call(n_WaitSema, c, g_sema);
        note("t" + std::to_string(my_id(c)));
    });
    boot([](IopCpu* c) {
        g_sema = make_sema(c, 0, 5);
        for (u32 prio : {30u, 20u, 30u, 20u}) call(n_StartThread, c, make_thread(c, BODY, prio));
    });
    EXPECT_EQ(seen(), "");
    boot([](IopCpu* c) {
        for (int i = 0; i < 4; i++) call(n_iSignalSema, c, g_sema);
    });
    EXPECT_EQ(seen(), "t2 t4 t1 t3 ");
}

TEST_F(IopKernelTest, SemaphoreCountsStopAtTheirMaximum) {
    StderrCapture cap;
    rt_verbose = 1;
    boot([](IopCpu* c) {
        u32 s = make_sema(c, 1, 1);
        EXPECT_EQ(call(n_SignalSema, c, s), 0u);  // at its maximum: unchanged
        EXPECT_EQ(call(n_PollSema, c, s), 0u);
        EXPECT_EQ((s32)call(n_PollSema, c, s), -419);
        EXPECT_EQ(call(n_WaitSema, c, s), 0u);  // outside a thread: does not block
        EXPECT_EQ(call(n_DeleteSema, c, s), 0u);
        for (IopNative f : {n_SignalSema, n_iSignalSema, n_WaitSema, n_PollSema, n_DeleteSema}) {
            EXPECT_EQ((s32)call(f, c, s), -408);
            EXPECT_EQ((s32)call(f, c, 65), -408);
            EXPECT_EQ((s32)call(f, c, 0), -408);
        }
        for (int i = 0; i < 64; i++) EXPECT_EQ(make_sema(c, 0, 1), (u32)i + 1);
        EXPECT_EQ((s32)make_sema(c, 0, 1), -400);
    });
    EXPECT_NE(cap.text().find("WaitSema(1) outside a thread would block"), std::string::npos);
}

TEST_F(IopKernelTest, WakeupsThatFindTheThreadAwakeAreCounted) {
    iop_set_native(BODY, [](IopCpu* c) {
        call(n_SleepThread, c);  // one of three pending wakeups
        note("slept");
        note("cancel" + std::to_string(call(n_CancelWakeupThread, c, 0)));
        call(n_SleepThread, c);  // really sleeps
        note("woke");
    });
    boot([](IopCpu* c) {
        g_thread = make_thread(c, BODY, 10);
        call(n_StartThread, c, g_thread);
        for (int i = 0; i < 3; i++) call(n_WakeupThread, c, g_thread);
    });
    EXPECT_EQ(seen(), "slept cancel2 ");
    boot([](IopCpu* c) {
        EXPECT_EQ(call(n_ReferThreadStatus, c, g_thread, INFO), 0u);
        note("status" + std::to_string(iop_rd32(INFO + 4)) + "/" + std::to_string(iop_rd32(INFO + 32)));
        EXPECT_EQ(iop_rd32(INFO + 8), BODY);
        EXPECT_EQ(iop_rd32(INFO + 24), 10u);
        call(n_iWakeupThread, c, g_thread);
    });
    EXPECT_EQ(seen(), "slept cancel2 status4/2 woke ");
}

TEST_F(IopKernelTest, ThreadRecordsAndTheirErrors) {
    iop_set_native(BODY, [](IopCpu* c) {
        note("run");
        call(n_SleepThread, c);
        note("never");
    });
    boot([](IopCpu* c) {
        g_thread = make_thread(c, BODY, 10);
        EXPECT_EQ((s32)call(n_WakeupThread, c, 33), -407);
        EXPECT_EQ(call(n_StartThread, c, g_thread), 0u);
        EXPECT_EQ((s32)call(n_StartThread, c, g_thread), -407) << "not dormant";
        EXPECT_EQ(my_id(c), 256u);
    });
    boot([](IopCpu* c) {
        EXPECT_EQ((s32)call(n_DeleteThread, c, g_thread), -407) << "a sleeping thread is not deleted";
        EXPECT_EQ(call(n_TerminateThread, c, g_thread), 0u);  // its host thread ends
        EXPECT_EQ(call(n_ReferThreadStatus, c, g_thread, INFO), 0u);
        EXPECT_EQ(iop_rd32(INFO + 4), 16u);  // dormant
        EXPECT_EQ(call(n_StartThread, c, g_thread), 0u);  // again, from its entry
    });
    EXPECT_EQ(seen(), "run run ");
    boot([](IopCpu* c) {
        EXPECT_EQ(call(n_TerminateThread, c, g_thread), 0u);
        EXPECT_EQ(call(n_DeleteThread, c, g_thread), 0u);
        EXPECT_EQ((s32)call(n_DeleteThread, c, g_thread), -407);
        EXPECT_EQ((s32)call(n_ChangeThreadPriority, c, 0, 5), -407) << "no current thread";
        for (int i = 0; i < 32; i++) EXPECT_EQ(make_thread(c, BODY, 50), (u32)i + 1);
        EXPECT_EQ((s32)make_thread(c, BODY, 50), -400);
    });
}

TEST_F(IopKernelTest, AThreadWhoseEntryReturnsCanStartAgain) {
    iop_set_native(BODY, [](IopCpu* c) { note("arg" + std::to_string(iop_arg(c, 0))); });
    boot([](IopCpu* c) {
        g_thread = make_thread(c, BODY, 10);
        call(n_StartThread, c, g_thread, 1);
    });
    boot([](IopCpu* c) { EXPECT_EQ(call(n_StartThread, c, g_thread, 2), 0u); });
    EXPECT_EQ(seen(), "arg1 arg2 ");
}

TEST_F(IopKernelTest, RaisingAPriorityAboveTheCallerPreempts) {
    iop_set_native(BODY, [](IopCpu* c) {
        note("low");
        call(n_ChangeThreadPriority, c, g_thread, 5);  // the other one now outranks us
        note("low-after");
    });
    iop_set_native(BODY2, [](IopCpu*) { note("other"); });
    boot([](IopCpu* c) {
        call(n_StartThread, c, make_thread(c, BODY, 10));
        g_thread = make_thread(c, BODY2, 20);
        call(n_StartThread, c, g_thread);
    });
    EXPECT_EQ(seen(), "low other low-after ");
}

TEST_F(IopKernelTest, DelaysCountInSixtyFourBitTicks) {
    iop_set_native(BODY, [](IopCpu* c) {
        call(n_DelayThread, c, 1000);  // 36,864 ticks: the first step of 49,152
        note("short@" + std::to_string(iop_ticks.load()));
    });
    iop_set_native(BODY2, [](IopCpu* c) {
        call(n_DelayThread, c, 200000);  // 7,372,800 ticks: exactly 150 steps
        note("long@" + std::to_string(iop_ticks.load() / IOP_TICKS_PER_STEP));
    });
    boot([](IopCpu* c) {
        call(n_StartThread, c, make_thread(c, BODY, 10));
        call(n_StartThread, c, make_thread(c, BODY2, 10));
    });
    EXPECT_EQ(seen(), "");
    steps(1);
    EXPECT_EQ(seen(), "short@49152 ");
    steps(148);
    EXPECT_EQ(seen(), "short@49152 ");
    steps(1);
    EXPECT_EQ(seen(), "short@49152 long@150 ");
}

TEST_F(IopKernelTest, ClockConversions) {
    boot([](IopCpu* c) {
        call(n_USec2SysClock, c, 1000000, CLOCK);
        EXPECT_EQ(iop_rd32(CLOCK), 36864000u);
        EXPECT_EQ(iop_rd32(CLOCK + 4), 0u);
        call(n_USec2SysClock, c, 0xFFFFFFFF, CLOCK);  // past 32 bits
        u64 t = (u64)iop_rd32(CLOCK) | (u64)iop_rd32(CLOCK + 4) << 32;
        EXPECT_EQ(t, 0xFFFFFFFFull * 36864000 / 1000000);
        iop_wr32(CLOCK, 36864000u * 3 + 36864);
        iop_wr32(CLOCK + 4, 0);
        call(n_SysClock2USec, c, CLOCK, CLOCK + 8, CLOCK + 12);
        EXPECT_EQ(iop_rd32(CLOCK + 8), 3u);
        EXPECT_EQ(iop_rd32(CLOCK + 12), 1000u);
    });
    steps(2);
    boot([](IopCpu* c) {
        call(n_GetSystemTime, c, CLOCK);
        EXPECT_EQ(iop_rd32(CLOCK), 2u * IOP_TICKS_PER_STEP);
    });
}

u32 handler_calls;
u64 first_call_at;
void timer_handler(IopCpu* c) {
    if (handler_calls++ == 0) first_call_at = iop_ticks.load();
    EXPECT_EQ(iop_arg(c, 0), 0xABCu);
    c->r[2] = handler_calls == 17 ? 0 : 1000;
}

TEST_F(IopKernelTest, TimerHandlersSetTheirNextPeriodAndStopWithZero) {
    handler_calls = 0;
    iop_set_native(HANDLER, timer_handler);
    StderrCapture cap;
    rt_verbose = 1;
    boot([](IopCpu* c) {
        g_timer = call(n_AllocHardTimer, c, 1, 32, 1);
        EXPECT_EQ(call(n_SetTimerHandler, c, g_timer, IOP_TICKS_PER_STEP, HANDLER, 0xABC), 0u);
        EXPECT_EQ(call(n_StartHardTimer, c, g_timer), 0u);
        for (int i = 0; i < 3; i++) EXPECT_NE((s32)call(n_AllocHardTimer, c, 1, 32, 0), -150);
        EXPECT_EQ((s32)call(n_AllocHardTimer, c, 1, 32, 0), -150);
        EXPECT_EQ((s32)call(n_SetTimerHandler, c, 5, 1, HANDLER, 0), -151);
        EXPECT_EQ((s32)call(n_StartHardTimer, c, 0), -151);
    });
    EXPECT_NE(cap.text().find("timer 1: handler 00040020 every 49152 ticks"), std::string::npos);
    steps(1);  // due at 49,152: one call, next due 1,000 ticks later
    EXPECT_EQ(handler_calls, 1u);
    EXPECT_EQ(first_call_at, (u64)IOP_TICKS_PER_STEP);
    steps(1);  // 49 periods due, but eight calls a pass
    EXPECT_EQ(handler_calls, 9u);
    boot([](IopCpu* c) { EXPECT_EQ(call(n_GetTimerCounter, c, g_timer), 2u * IOP_TICKS_PER_STEP); });
    steps(1);
    EXPECT_EQ(handler_calls, 17u);  // the last returned 0
    steps(3);
    EXPECT_EQ(handler_calls, 17u);
}

TEST_F(IopKernelTest, InterruptMaskHoldsTheInterruptWork) {
    iop_set_native(BODY, [](IopCpu* c) {
        call(n_WaitVblankEnd, c);
        note("vblank@" + std::to_string(iop_ticks.load() / IOP_TICKS_PER_STEP));
    });
    boot([](IopCpu* c) {
        call(n_StartThread, c, make_thread(c, BODY, 10));
        EXPECT_EQ(call(n_CpuSuspendIntr, c, CLOCK), 0u);
        EXPECT_EQ(iop_rd32(CLOCK), 1u);
        EXPECT_EQ((s32)call(n_CpuSuspendIntr, c, 0), -102);
    });
    steps(2);
    EXPECT_EQ(seen(), "") << "interrupts off: no vblank";
    boot([](IopCpu* c) { call(n_CpuResumeIntr, c, 1); });
    EXPECT_EQ(seen(), "vblank@2 ");
    boot([](IopCpu* c) { call(n_StartThread, c, 1); });
    steps(12);  // the next vblank is 614,400 ticks after the last: step 15
    EXPECT_EQ(seen(), "vblank@2 ");
    steps(1);
    EXPECT_EQ(seen(), "vblank@2 vblank@15 ");
}

// Interpreted code of a low-priority thread spins on a flag; the clock
// cannot take the IOP lock, so the running code polls the interrupt work
// itself: a timer handler signals the semaphore a high-priority thread waits
// on, and that thread takes the CPU at the poll and sets the flag.
constexpr u32 SPIN_CODE = 0x41000, FLAG = 0x20300;
TEST_F(IopKernelTest, RunningCodeTakesInterruptsAtItsPollAndIsPreempted) {
    const u32 words[] = {
        0x3C080002,  // lui t0, 0x0002
        0x8D090300,  // lw t1, 0x300(t0)
        0x1120FFFE,  // beq t1, zero, -2
        0x00000000,  // nop
        0x03E00008,  // jr ra
        0x00000000,  // nop
    };
    std::memcpy(iop_ram + SPIN_CODE, words, sizeof words);
    iop_set_native(BODY, [](IopCpu* c) {
        call(n_WaitSema, c, g_sema);
        note("high");
        iop_wr32(FLAG, 1);
    });
    iop_set_native(BODY2, [](IopCpu* c) {
        call(n_DelayThread, c, 1);
        note("low");
        iop_call(c, SPIN_CODE);
        note("low-done");
    });
    iop_set_native(HANDLER, [](IopCpu* c) {
        note("timer");
        call(n_iSignalSema, c, g_sema);
        c->r[2] = 0;
    });
    boot([](IopCpu* c) {
        g_sema = make_sema(c, 0, 1);
        call(n_StartThread, c, make_thread(c, BODY, 10));
        call(n_StartThread, c, make_thread(c, BODY2, 20));
        g_timer = call(n_AllocHardTimer, c, 1, 32, 1);
        call(n_SetTimerHandler, c, g_timer, 60000, HANDLER, 0);  // due after the first step
        call(n_StartHardTimer, c, g_timer);
    });
    // The first step wakes the low thread, which then spins holding the CPU
    // and the IOP lock; the second step finds the lock busy.
    iop_clock_step();
    iop_ticks.fetch_add(IOP_TICKS_PER_STEP);
    iop_irq_flag.store(1);
    ASSERT_TRUE(iop_lle_wait_idle(5000));
    EXPECT_EQ(seen(), "low timer high low-done ");
}

TEST(IopClock, RingPacingAddsSamplesAndFallsBackWhenTheAudioStalls) {
    iop_clock_manual = 1;
    iop_lle_reset();
    const u64 t0 = platform_now_ns();
    // No audio device yet: monotonic pacing and the ring stays empty.
    EXPECT_FALSE(iop_clock_ready(t0));
    EXPECT_TRUE(iop_clock_ready(t0 + 2000000));  // 2 ms: 96 frames due
    iop_clock_step();
    iop_clock_step();
    EXPECT_FALSE(iop_clock_ready(t0 + 2000000));
    EXPECT_EQ(iop_audio_queued(), 0u);

    float out[4000];
    for (float& f : out) f = 0.25f;
    iop_lle_audio(out, 100);  // the first pull only says there is a device
    EXPECT_EQ(out[0], 0.25f);
    int n = 0;
    while (iop_clock_ready(t0 + 3000000) && n < 100) {
        iop_clock_step();
        n++;
    }
    EXPECT_EQ(n, 24) << "the clock runs 1536 frames ahead of the device";
    EXPECT_EQ(iop_audio_queued(), 1536u);
    iop_lle_audio(out, 100);
    EXPECT_EQ(out[0], 0.25f) << "added, not copied (silence from the mixer)";
    EXPECT_EQ(out[199], 0.25f);
    EXPECT_EQ(iop_audio_queued(), 1436u);
    iop_lle_audio(out, 2000);  // more than is waiting: takes what there is
    EXPECT_EQ(iop_audio_queued(), 0u);

    // The device stops pulling: after 100 ms the clock keeps time alone.
    const u64 last = platform_now_ns();
    for (int i = 0; i < 24; i++) iop_clock_step();  // fill the ring again
    EXPECT_FALSE(iop_clock_ready(last + 50000000)) << "still paced by the ring";
    EXPECT_FALSE(iop_clock_ready(last + 150000000)) << "re-based: nothing due yet";
    EXPECT_TRUE(iop_clock_ready(last + 152000000));
    u64 queued = iop_audio_queued();
    n = 0;
    while (iop_clock_ready(last + 160000000) && n < 100) {
        iop_clock_step();
        n++;
    }
    EXPECT_EQ(n, 8) << "10 ms of monotonic time: 480 frames";
    EXPECT_EQ(iop_audio_queued(), queued) << "nothing queued for a stalled device";
}

}  // namespace

// The vertical-blank clock: the field period of each video mode and turbo
// factor, and the timer thread's real rate.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "runtime/dma/dmac.h"
#include "runtime/ee/platform.h"
#include "support/runtime/ee/kernel_guest.h"

TEST(KernelClock, FieldPeriods) {
    struct Case {
        int ntsc, turbo;
        u64 ns;
    };
    const Case cases[] = {
        {0, 1, 20000000}, {1, 1, 16683333}, {1, 3, 16683333 / 3}, {0, 3, 6666666},
        {1, 0, 16683333},  // no factor below 1
    };
    for (const Case& k : cases) EXPECT_EQ(kernel_field_period_ns(k.ntsc, k.turbo), k.ns) << k.ntsc << " " << k.turbo;
    EXPECT_EQ(kernel_field_period_ns(1, 3), 5561111u);
}

class KernelClockDeathTest : public ::testing::Test {
protected:
    void SetUp() override { kernel_test_machine(); }
};

// A functional check of the timer thread's period with loose bounds; the
// exact rate is measured by the benchmark.
TEST_F(KernelClockDeathTest, SixtyNtscVblanksTakeAboutOneSecond) {
    EXPECT_EXIT(
        {
            EeCtx ctx{};
            ksys(&ctx, 2, 1, 2, 0);  // SetGsCrt: NTSC
            kernel_init();
            auto wait_for = [&](u32 count) {
                while (kernel_vblank_count() < count) {
                    if (rt_irq_pending.load()) rt_poll(&ctx);
                    platform_sleep_ns(500000);
                }
            };
            wait_for(1);
            u64 t0 = platform_now_ns();
            wait_for(61);
            double s = (double)(platform_now_ns() - t0) / 1e9;
            std::fprintf(stderr, "60 vblanks in %.3f s\n", s);
            std::fflush(stderr);
            _exit(s > 0.5 && s < 3.0 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "60 vblanks in");
}

// A held timer raises no blank however long the hold, and the blanks come
// again once it is let go.
TEST_F(KernelClockDeathTest, AHeldTimerRaisesNoBlankUntilItIsLetGo) {
    EXPECT_EXIT(
        {
            EeCtx ctx{};
            ksys(&ctx, 2, 1, 2, 0);  // SetGsCrt: NTSC
            kernel_init();
            auto poll_for = [&](u64 ns, u32 until) {
                for (u64 end = platform_now_ns() + ns; platform_now_ns() < end && kernel_vblank_count() < until;) {
                    if (rt_irq_pending.load()) rt_poll(&ctx);
                    platform_sleep_ns(500000);
                }
            };
            poll_for(3000000000ull, 2);
            kernel_vblank_timer_hold(1);
            poll_for(50000000ull, ~0u);  // a blank raised before the hold is delivered
            const u32 held = kernel_vblank_count();
            poll_for(300000000ull, ~0u);  // some eighteen periods
            const u32 after = kernel_vblank_count();
            kernel_vblank_timer_hold(0);
            poll_for(3000000000ull, after + 2);
            std::fprintf(stderr, "held at %u, %u after the hold, %u once let go\n", held, after, kernel_vblank_count());
            std::fflush(stderr);
            _exit(held >= 2 && after == held && kernel_vblank_count() >= after + 2 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "held at");
}

// The scripted clock: no blank comes unless the game's frame wait asks for
// one; each ask brings exactly one, a field period at the least after the
// one before, however soon the game asks again.
TEST_F(KernelClockDeathTest, TheScriptedClockRaisesABlankForEachFrameWaitAndNoOther) {
    EXPECT_EXIT(
        {
            EeCtx ctx{};
            ksys(&ctx, 2, 1, 2, 0);  // SetGsCrt: NTSC
            kernel_vblank_scripted(1);
            kernel_init();
            auto poll_for = [&](u64 ns, u32 until) {
                for (u64 end = platform_now_ns() + ns; platform_now_ns() < end && kernel_vblank_count() < until;) {
                    if (rt_irq_pending.load()) rt_poll(&ctx);
                    platform_sleep_ns(500000);
                }
            };
            poll_for(300000000ull, ~0u);
            const u32 unasked = kernel_vblank_count();
            const u64 t0 = platform_now_ns();
            bool each = true;
            for (u32 n = 1; n <= 5; n++) {
                kernel_frame_wait_blank();
                poll_for(2000000000ull, n);
                each = each && kernel_vblank_count() == n;
            }
            const double s = (double)(platform_now_ns() - t0) / 1e9;
            poll_for(200000000ull, ~0u);
            std::fprintf(stderr, "scripted: %u unasked, five asks %s in %.3f s, %u after\n", unasked,
                         each ? "one blank each" : "not one blank each", s, kernel_vblank_count());
            std::fflush(stderr);
            _exit(unasked == 0 && each && s >= 4 * 0.0166 && kernel_vblank_count() == 5 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "scripted: 0 unasked, five asks one blank each");
}

// Under the scripted clock a blank comes only once the GS worker has ended
// every transfer started before it: a frame's transfers that the worker
// takes three field periods over (a busy machine) still end before the
// blank the frame wait asks for, so the blank's handlers find the frame's
// drawing done as on an idle machine.
namespace {
std::atomic<int> busy_at_blank{-1};
void slow_gif(const u8*, u32) { platform_sleep_ns(50000000); }
void note_worker_at_blank(EeCtx*) { busy_at_blank.store(dmac_gs_busy()); }
}  // namespace

TEST_F(KernelClockDeathTest, AScriptedBlankWaitsForTheTransfersStartedBeforeIt) {
    EXPECT_EXIT(
        {
            EeCtx ctx{};
            ksys(&ctx, 2, 1, 2, 0);  // SetGsCrt: NTSC
            kernel_vblank_scripted(1);
            kernel_init();
            dmac_worker_set(1);
            dmac_hooks.gif_dma = slow_gif;
            kernel_set_blank_hook(note_worker_at_blank);
            auto poll_for = [&](u64 ns, u32 until) {
                for (u64 end = platform_now_ns() + ns; platform_now_ns() < end && kernel_vblank_count() < until;) {
                    if (rt_irq_pending.load()) rt_poll(&ctx);
                    platform_sleep_ns(500000);
                }
            };
            int busy[3];
            for (u32 n = 1; n <= 3; n++) {
                // One quadword by GIF in normal mode, run on the worker.
                dmac_write(dmac_base[2] + 0x10, 0x100000);
                dmac_write(dmac_base[2] + 0x20, 1);
                dmac_write(dmac_base[2], 1u << 8);
                kernel_frame_wait_blank();
                poll_for(2000000000ull, n);
                busy[n - 1] = busy_at_blank.load();
            }
            std::fprintf(stderr, "worker busy at the blanks: %d %d %d\n", busy[0], busy[1], busy[2]);
            std::fflush(stderr);
            _exit(busy[0] == 0 && busy[1] == 0 && busy[2] == 0 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "worker busy at the blanks: 0 0 0");
}

// The watchdog: a game that takes no vertical blank for 300 ticks (six PAL
// seconds here) is reported once, with the context that was running, and
// goes on; QORVEL_WATCHDOG=0 keeps it quiet.
TEST_F(KernelClockDeathTest, WatchdogReportsOnceWhenNoVblankIsTaken) {
    EXPECT_EXIT(
        {
            kernel_init();
            platform_sleep_ns(6500000000ull);  // nobody polls: no vertical blank is delivered
            std::fprintf(stderr, "still running\n");
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\n\\*\\*\\* WATCHDOG: no vertical blank for 5 s \\(at 0\\); thread -1 holds the CPU\n"
        " *zero=0000000000000000.*still running\n");
}

// Quiet also once a fatal stop ends the process (the stopped game waits for
// its message box to be closed): that stillness is no hang.
TEST_F(KernelClockDeathTest, WatchdogOffStaysQuiet) {
    for (bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "a fatal stop under way" : "QORVEL_WATCHDOG=0");
        EXPECT_EXIT(
            {
                if (stopping) rt_stopping.store(1);
                else setenv("QORVEL_WATCHDOG", "0", 1);
                char path[] = "/tmp/qorvel-watchdog-XXXXXX";
                int fd = mkstemp(path);
                if (fd < 0) _exit(3);
                int saved = dup(2);
                dup2(fd, 2);
                kernel_init();
                platform_sleep_ns(6500000000ull);
                dup2(saved, 2);
                char buf[4096] = {0};
                ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
                unlink(path);
                bool quiet = n >= 0 && !std::strstr(buf, "WATCHDOG");
                std::fprintf(stderr, "%s\n", quiet ? "quiet" : buf);
                _exit(quiet ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "quiet\n");
    }
}

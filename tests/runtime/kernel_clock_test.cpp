// The vertical-blank clock: the field period of each video mode and turbo
// factor, and the timer thread's real rate.
#include <cstdio>

#include "runtime/platform.h"
#include "support/kernel_guest.h"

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

// The execution trace and the call-count histogram. Each case runs in its own
// process: the histogram's switch is read once, at the first traced call.
#include <cstdlib>

#include "runtime/ee/prof.h"
#include "support/runtime/ee/guest_fixture.h"

GAME_FUNC(TRACE_A, 0x480000, 0x20) {}
GAME_FUNC(TRACE_B, 0x480020, 0x20) {}

static u32 fake_vblank = 0;
static u32 fake_clock() { return fake_vblank; }

class TraceTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        perf_vblank_clock = fake_clock;
        ctx.thread_id = 3;
    }
};
using TraceDeathTest = TraceTest;

TEST_F(TraceDeathTest, EachAddressIsTracedOnce) {
    auto body = [&] {
        unsetenv("QORVEL_TRACE_COUNT");
        fake_vblank = 7;
        rt_enter(c, 0x480000);
        rt_enter(c, 0x480000);
        rt_enter(c, 0x480020);
        rt_enter(c, 0x480024);      // no record there
        rt_enter(c, 0x01FFFFFC);    // the last traced word
        rt_enter(c, 0x02000000);    // outside the traced range
        rt_enter(c, 0x000FFFFC);
        std::fflush(stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0),
                "^\\[trace     7\\] t3 00480000 TRACE_A\n"
                "\\[trace     7\\] t3 00480020 TRACE_B\n"
                "\\[trace     7\\] t3 00480024 \\?\n"
                "\\[trace     7\\] t3 01FFFFFC \\?\n$");
}

TEST_F(TraceDeathTest, HistogramCountsBetweenTheTwoVblanks) {
    auto body = [&] {
        setenv("QORVEL_TRACE_COUNT", "100,200", 1);
        fake_vblank = 99;
        rt_enter(c, 0x480000);  // before "from": not counted
        fake_vblank = 100;
        for (int i = 0; i < 3; i++) rt_enter(c, 0x480000);
        for (int i = 0; i < 5; i++) rt_enter(c, 0x480020);
        rt_enter(c, 0x500000);  // outside the counted range
        fake_vblank = 200;
        rt_enter(c, 0x480020);  // prints the histogram, counting stops
        fake_vblank = 201;
        rt_enter(c, 0x480020);  // neither counted nor printed again
        std::fflush(stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0),
                "\\[trace   100\\] t3 00500000 \\?\n"
                "\\[count\\] 00480020         5 TRACE_B\n"
                "\\[count\\] 00480000         3 TRACE_A\n$");
}

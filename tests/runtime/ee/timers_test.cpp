// EE timers on an injected clock: the four rates, rebasing on COUNT and MODE
// writes, long runs, and the timer range ending where the other registers start.
#include "runtime/ee/timers.h"
#include "support/runtime/ee/guest_fixture.h"

namespace {

u64 fake_now;
u64 fake_clock() { return fake_now; }

constexpr u32 T0 = 0x10000000, T1 = 0x10000800, T3 = 0x10001800;
constexpr u32 COUNT = 0x00, MODE = 0x10, COMP = 0x20, HOLD = 0x30;
constexpr u64 MS = 1000000, S = 1000000000;

class TimersTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        saved = rt_clock_ns;
        rt_clock_ns = fake_clock;
        fake_now = 5 * S;
        for (u32 t = 0; t < 4; t++) {
            wr32(c, T0 + 0x800 * t + MODE, 0);
            wr32(c, T0 + 0x800 * t + COUNT, 0);
        }
    }
    void TearDown() override { rt_clock_ns = saved; }
    u32 count(u32 timer) { return rd32(c, timer + COUNT); }
    u64 (*saved)() = nullptr;
};

}  // namespace

TEST_F(TimersTest, EachRateOverOneMillisecond) {
    // Counts after 1 ms and 2 ms: the bus clock, /16, /256 and the
    // horizontal-sync rate (15.625 counts a millisecond).
    struct Case { u32 mode; u32 at1, at2; } cases[] = {
        {0x80, 147456 & 0xFFFF, 294912 & 0xFFFF}, {0x81, 9216, 18432}, {0x82, 576, 1152}, {0x83, 15, 31},
    };
    for (const Case& k : cases) {
        wr32(c, T0 + MODE, 0);
        wr32(c, T0 + COUNT, 0);
        wr32(c, T0 + MODE, k.mode);
        EXPECT_EQ(count(T0), 0u) << k.mode;
        fake_now += MS;
        u32 first = count(T0);
        EXPECT_EQ(first, k.at1) << std::hex << k.mode;
        fake_now += MS;
        EXPECT_EQ(count(T0), k.at2) << std::hex << k.mode;
        EXPECT_EQ(rd32(c, T0 + MODE), k.mode);
    }
}

TEST_F(TimersTest, StandsStillUntilCountEnableAndModeWritesDoNotJump) {
    fake_now += 10 * MS;
    EXPECT_EQ(count(T1), 0u);
    wr32(c, T1 + MODE, 0x80);
    fake_now += MS;
    u32 running = count(T1);
    EXPECT_EQ(running, 16384u);
    // Clearing count enable freezes the count where it stood.
    wr32(c, T1 + MODE, 0x00);
    fake_now += 7 * MS;
    EXPECT_EQ(count(T1), running);
    // Enabling again continues from there, at the new rate.
    wr32(c, T1 + MODE, 0x82);
    EXPECT_EQ(count(T1), running);
    fake_now += MS;
    EXPECT_EQ(count(T1), running + 576);
    // A rate change while running rebases too.
    wr32(c, T1 + MODE, 0x83);
    EXPECT_EQ(count(T1), running + 576);
}

TEST_F(TimersTest, CountWritesRebaseAndWrapAt16Bits) {
    wr32(c, T3 + MODE, 0x80);
    fake_now += 3 * MS;
    wr32(c, T3 + COUNT, 0x1FFFF);  // stored as 0xFFFF
    EXPECT_EQ(count(T3), 0xFFFFu);
    fake_now += 1000;  // 1 us: 147.456 bus cycles
    EXPECT_EQ(count(T3), 146u);
    // Other timers are untouched, and the mirror segment reaches the same register.
    EXPECT_EQ(count(T0), 0u);
    EXPECT_EQ(rd32(c, 0xB0000000 | T3), 146u);
    EXPECT_EQ(rd16(c, T3), 146u);
}

TEST_F(TimersTest, CountsCorrectlyAfterLongRuns) {
    // elapsed ns x 147,456,000 passes 2^64 after about 125 s.
    for (u64 elapsed : {125 * S + 123456789, 200 * S + 1, 3 * 86400 * S + 999999999}) {
        wr32(c, T0 + MODE, 0);
        wr32(c, T0 + COUNT, 0x1234);
        wr32(c, T0 + MODE, 0x80);
        fake_now += elapsed;
        u32 want = (u32)((0x1234 + (unsigned __int128)elapsed * 147456000 / S) & 0xFFFF);
        EXPECT_EQ(count(T0), want) << elapsed;
    }
}

TEST_F(TimersTest, CompHoldAndModeKeepTheirWidths) {
    wr32(c, T1 + COMP, 0xABCDE);
    wr32(c, T1 + HOLD, 0x12345);
    wr32(c, T1 + MODE, 0xFFFFF7F);  // count enable clear
    EXPECT_EQ(rd32(c, T1 + COMP), 0xBCDEu);
    EXPECT_EQ(rd32(c, T1 + HOLD), 0x2345u);
    EXPECT_EQ(rd32(c, T1 + MODE), 0x37Fu);
    // Offsets past HOLD are not timer registers: they read back what was written.
    wr32(c, T1 + 0x40, 0xCAFEF00D);
    EXPECT_EQ(rd32(c, T1 + 0x40), 0xCAFEF00Du);
}

TEST_F(TimersTest, OnlyTheTimerRangeIsDecodedAsTimers) {
    // 0x10003020 (GIF_STAT) has the timer selector of T2 COMP; it must not reach it.
    wr32(c, 0x10001020, 0x55);
    EXPECT_EQ(rd32(c, 0x10001020), 0x55u);
    u32 v = 0;
    EXPECT_EQ(timer_read(0x10003020, &v), 0);
    EXPECT_EQ(timer_write(0x10003020, 1), 0);
    EXPECT_EQ(timer_read(0x10002000, &v), 0);
    EXPECT_EQ(timer_read(0x0FFFFFF0, &v), 0);
    EXPECT_NE(rd32(c, 0x10003020), 0x55u);
    EXPECT_EQ(rd32(c, 0x10001020), 0x55u);
}

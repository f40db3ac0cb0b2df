// COP0: the Count register from the injected clock, Status with EI/DI, PRId.
#include "runtime/ee/timers.h"
#include "support/runtime/ee/guest_fixture.h"

namespace {
u64 fake_now;
u64 fake_clock() { return fake_now; }
}  // namespace

using Cop0Test = GuestTest;

TEST_F(Cop0Test, StatusStartsAtItsResetValue) { EXPECT_EQ(rt_mfc0(c, 12), 0x70030C13u); }

TEST_F(Cop0Test, CountRunsAt294MHzFromHostTime) {
    u64 (*saved)() = rt_clock_ns;
    rt_clock_ns = fake_clock;
    // The clock is in nanoseconds and Count gains 294912 per millisecond, so 500000 ns adds
    // 147456. The year-long case would overflow 64 bits if ns were multiplied by 294912 directly;
    // its expected value therefore splits off the whole seconds.
    struct Case { u64 ns; u32 want; } cases[] = {
        {0, 0},
        {1000000000 + 500000, 294912000 + 147456},
        {999999999, 294911999},  // 294,911,999.705 truncated
        {100ull * 1000000000, (u32)(100ull * 294912000)},  // wrapped modulo 2^32
        {86400ull * 1000000000 * 365 + 123456789,
         (u32)(86400ull * 365 * 294912000 + 123456789ull * 294912 / 1000000)},
    };
    for (const Case& k : cases) {
        fake_now = k.ns;
        EXPECT_EQ(rt_mfc0(c, 9), k.want) << k.ns;
    }
    // EXPECT_EQ does not leave the test on a mismatch, so the real clock is put back even then.
    rt_clock_ns = saved;
}

TEST_F(Cop0Test, StatusPridAndOtherRegisters) {
    u32 before = rt_mfc0(c, 12);
    rt_ei(c);
    EXPECT_EQ(rt_mfc0(c, 12), before | 0x10000);
    rt_di(c);
    EXPECT_EQ(rt_mfc0(c, 12), before & ~0x10000u);
    rt_mtc0(c, 12, 0x12345678);
    EXPECT_EQ(rt_mfc0(c, 12), 0x12345678u);
    EXPECT_EQ(rt_cop0_status, 0x12345678u);
    // Bit 16 is clear in 0x12345678, so here EI visibly sets it, giving 0x12355678.
    rt_ei(c);
    EXPECT_EQ(rt_mfc0(c, 12), 0x12355678u);
    // MTC0 keeps only Status.
    rt_mtc0(c, 9, 5);
    rt_mtc0(c, 14, 5);
    EXPECT_EQ(rt_mfc0(c, 14), 0u);
    EXPECT_EQ(rt_mfc0(c, 15), 0x2E20u);
    EXPECT_EQ(rt_mfc0(c, 0), 0u);
    EXPECT_EQ(rt_mfc0(c, 31), 0u);
    // Status lives in the global rt_cop0_status, so its reset value is put back.
    rt_mtc0(c, 12, 0x70030C13);
}

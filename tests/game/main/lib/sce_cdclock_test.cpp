// The disc library's clock read: eight bytes of BCD from the host's clock.
#include <ctime>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"
#include "runtime/iop/cdvd.h"

#include <cstring>

class SceCdClock : public GameFixture {};

namespace {
int from_bcd(u8 b) { return (b >> 4) * 10 + (b & 15); }
bool is_bcd(u8 b) { return (b >> 4) <= 9 && (b & 15) <= 9; }
}  // namespace

TEST_F(SceCdClock, FillsTheRecordWithTheLocalTimeInBcd) {
    constexpr u32 REC = 0x300000;
    rt_fill_guest(REC, 0xEE, 9);
    std::time_t before = std::time(nullptr);
    EXPECT_EQ(call<s32>(c, 0, sceCdReadClock, REC), 1);
    std::time_t after = std::time(nullptr);
    u8 b[9];
    ASSERT_TRUE(rt_copy_from_guest(b, REC, 9));
    EXPECT_EQ(b[0], 0);  // status
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[8], 0xEE);  // eight bytes only
    for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_TRUE(is_bcd(b[i])) << i;
    // The reading is one of the seconds between the two host readings.
    bool matched = false;
    for (std::time_t t = before; t <= after && !matched; t++) {
        std::tm tm{};
        localtime_r(&t, &tm);
        matched = from_bcd(b[1]) == tm.tm_sec && from_bcd(b[2]) == tm.tm_min && from_bcd(b[3]) == tm.tm_hour &&
                  from_bcd(b[5]) == tm.tm_mday && from_bcd(b[6]) == tm.tm_mon + 1 &&
                  from_bcd(b[7]) == tm.tm_year % 100;
    }
    EXPECT_TRUE(matched);
}

// With the drive's clock fixed (as a scripted run fixes it) the read gives
// that date at every call, and the host's time again once it is let go.
TEST_F(SceCdClock, AFixedClockReadsItsDate) {
    constexpr u32 REC = 0x300000;
    ASSERT_TRUE(cdvd_clock_fix(&CDVD_SCRIPTED_DATE));
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(call<s32>(c, 0, sceCdReadClock, REC), 1);
        u8 b[8];
        ASSERT_TRUE(rt_copy_from_guest(b, REC, 8));
        const u8 want[8] = {0, 0x00, 0x00, 0x00, 0, 0x01, 0x01, 0x01};
        EXPECT_EQ(std::memcmp(b, want, 8), 0) << k;
    }
    ASSERT_TRUE(cdvd_clock_fix(nullptr));
    EXPECT_EQ(call<s32>(c, 0, sceCdReadClock, REC), 1);
    EXPECT_NE(rd8(c, REC + 7), 0x01);  // the host's year is not 2001
}

// The drive's clock: the host's local time in the disc library's BCD
// record, or a date fixed for a scripted run, read the same every time.
#include <gtest/gtest.h>

#include <array>
#include <ctime>

#include "runtime/iop/cdvd.h"

namespace {

using Rec = std::array<u8, 8>;

// The record starts as 0xEE in each byte, so a byte that cdvd_clock leaves unwritten differs from
// the expected one, also where zero is expected.
Rec read_clock() {
    Rec r;
    r.fill(0xEE);
    cdvd_clock(r.data());
    return r;
}

// The high digit counts tens: 0x59 gives 5 * 10 + 9 = 59.
int from_bcd(u8 b) { return (b >> 4) * 10 + (b & 15); }

class CdvdClock : public ::testing::Test {
protected:
    // The fixed date outlives a test, so passing null here gives the next one the host's clock
    // again.
    void TearDown() override { cdvd_clock_fix(nullptr); }
};

TEST_F(CdvdClock, AFixedDateReadsTheSameInBcd) {
    struct Case {
        CdvdDate date;
        Rec rec;
    };
    // Bytes 1 to 3 are second, minute and hour, bytes 5 to 7 day, month and the year's last two
    // digits; bytes 0 and 4 stay zero. So 2100 reads as 0x00.
    const Case cases[] = {
        {CDVD_SCRIPTED_DATE, {0, 0x00, 0x00, 0x00, 0, 0x01, 0x01, 0x01}},
        {{2024, 2, 29, 23, 59, 59}, {0, 0x59, 0x59, 0x23, 0, 0x29, 0x02, 0x24}},
        {{1999, 12, 31, 9, 5, 7}, {0, 0x07, 0x05, 0x09, 0, 0x31, 0x12, 0x99}},
        {{2100, 3, 1, 10, 20, 30}, {0, 0x30, 0x20, 0x10, 0, 0x01, 0x03, 0x00}},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(cdvd_clock_fix(&k.date)) << k.date.year;
        EXPECT_EQ(read_clock(), k.rec) << k.date.year;
        EXPECT_EQ(read_clock(), k.rec) << "read again, " << k.date.year;
    }
}

TEST_F(CdvdClock, ADateNoClockShowsIsRefusedAndTheClockKept) {
    ASSERT_TRUE(cdvd_clock_fix(&CDVD_SCRIPTED_DATE));
    const Rec kept = read_clock();
    // Each date has one field out of range. 1900 has no 29 February, being divisible by 100 but
    // not by 400.
    const CdvdDate refused[] = {
        {2001, 0, 1, 0, 0, 0},   {2001, 13, 1, 0, 0, 0},  {2001, 1, 0, 0, 0, 0},  {2001, 4, 31, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0},  {1900, 2, 29, 0, 0, 0},  {2001, 1, 1, 24, 0, 0}, {2001, 1, 1, 0, 60, 0},
        {2001, 1, 1, 0, 0, 60},  {2001, 1, 1, -1, 0, 0},  {1899, 12, 31, 0, 0, 0},
    };
    for (const CdvdDate& d : refused) {
        EXPECT_FALSE(cdvd_clock_fix(&d)) << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":"
                                         << d.minute << ":" << d.second;
        EXPECT_EQ(read_clock(), kept);
    }
    // A leap day of a leap century is a date.
    const CdvdDate leap_century = {2000, 2, 29, 0, 0, 0};
    EXPECT_TRUE(cdvd_clock_fix(&leap_century));
}

TEST_F(CdvdClock, UnfixedItReadsTheHostsLocalTime) {
    ASSERT_TRUE(cdvd_clock_fix(&CDVD_SCRIPTED_DATE));
    ASSERT_TRUE(cdvd_clock_fix(nullptr));
    const std::time_t before = std::time(nullptr);
    const Rec r = read_clock();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[4], 0);
    bool matched = false;
    // The second may turn over during the read, so each second from before to after is tried.
    for (std::time_t t = before; t <= after && !matched; t++) {
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm_sec can be 60 in a leap second, which is compared as 59. tm_year counts from 1900, so
        // 2024 is 124 and leaves 24.
        matched = from_bcd(r[1]) == (tm.tm_sec > 59 ? 59 : tm.tm_sec) && from_bcd(r[2]) == tm.tm_min &&
                  from_bcd(r[3]) == tm.tm_hour && from_bcd(r[5]) == tm.tm_mday && from_bcd(r[6]) == tm.tm_mon + 1 &&
                  from_bcd(r[7]) == tm.tm_year % 100;
    }
    EXPECT_TRUE(matched);
}

}  // namespace

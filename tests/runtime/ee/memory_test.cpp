// Guest address map, division rules, multimedia helpers and bulk access.
#include <cmath>
#include <cstring>

#include "support/runtime/ee/guest_fixture.h"

using MemoryTest = GuestTest;
using MemoryDeathTest = GuestTest;

// Comparing bit patterns tells -0.0 from +0.0 and lets a NaN equal itself, which float comparison
// cannot do.
static u32 bits(float f) { u32 u; std::memcpy(&u, &f, 4); return u; }
static float flt(u32 u) { float f; std::memcpy(&f, &u, 4); return f; }

TEST_F(MemoryTest, RamMirrorsReachTheSameByte) {
    wr32(c, 0x00100000, 0xA1B2C3D4);
    // The top four address bits choose the segment and the low 28 the place within it, so segment
    // 8 gives 0x80100000, which must resolve to offset 0x100000 of the same host block.
    for (u32 seg : {0x2u, 0x3u, 0x8u, 0x9u, 0xAu}) {
        u32 a = (seg << 28) | 0x00100000;
        EXPECT_EQ(rd32(c, a), 0xA1B2C3D4u) << std::hex << a;
        EXPECT_EQ(rt_ptr(a), rt_ram + 0x100000);
    }
    // Byte 1 of the little-endian word holds bits 8 to 15, so only C3 changes to 55.
    wr8(c, 0xA0100001, 0x55);
    EXPECT_EQ(rd32(c, 0x00100000), 0xA1B255D4u);
    // Segments 1, 4..7, B..F are not RAM.
    for (u32 seg : {0x1u, 0x4u, 0x5u, 0x6u, 0x7u, 0xBu, 0xCu, 0xDu, 0xEu, 0xFu})
        EXPECT_EQ(rt_ptr((seg << 28) | 0x00100000), nullptr) << seg;
}

TEST_F(MemoryTest, ScratchpadBounds) {
    // The scratchpad is 0x4000 bytes long, which makes offset 0x3FFF its last byte.
    wr8(c, 0x70003FFF, 0x7E);
    EXPECT_EQ(rt_spr[0x3FFF], 0x7E);
    EXPECT_EQ(rd8(c, 0x70003FFF), 0x7Eu);
    EXPECT_EQ(rt_ptr(0x70004000), nullptr);
    // Past the scratchpad, segment 7 reaches the registers as every mirror does.
    wr16(c, 0x70004000, 0x5A5A);
    EXPECT_EQ(rd16(c, 0x10004000), 0x5A5Au);
    EXPECT_EQ(rt_ptr(0x6FFFFFFF), nullptr);
    // A quadword at the last RAM bytes stays inside the host block.
    u8 q[16];
    std::memset(q, 0x11, 16);
    // 0x01FFFFF0 + 16 is 0x02000000, exactly the end of RAM, so this is the highest address where
    // a quadword fits.
    wr128(c, 0x01FFFFF0, q);
    u8 back[16];
    rd128(c, 0x01FFFFF0, back);
    EXPECT_EQ(std::memcmp(q, back, 16), 0);
}

TEST_F(MemoryTest, WidthsAreLittleEndian) {
    wr64(c, 0x200000, 0x0123456789ABCDEFull);
    EXPECT_EQ(rd8(c, 0x200000), 0xEFu);
    EXPECT_EQ(rd16(c, 0x200002), 0x89ABu);
    EXPECT_EQ(rd32(c, 0x200004), 0x01234567u);
    EXPECT_EQ(rd64(c, 0x200000), 0x0123456789ABCDEFull);
}

TEST_F(MemoryDeathTest, OutsideTheMapStopsAsUnmapped) {
    // EXPECT_EXIT runs the access in a child process, because an unmapped access ends the process
    // with code 1.
    EXPECT_EXIT(rd32(c, 0x02000000), ::testing::ExitedWithCode(1), "read32 from unmapped address 02000000");
    EXPECT_EXIT(rd8(c, 0x1C000000), ::testing::ExitedWithCode(1), "read8 from unmapped address 1C000000");
}

TEST_F(MemoryTest, SignedDivision) {
    // The quotient goes to LO and the remainder to HI. Quotients round toward zero and the
    // remainder takes the dividend's sign: -7 / 2 gives -3 and -1. A zero divisor gives 1 for a
    // negative dividend and -1 otherwise, with the dividend as remainder. INT32_MIN / -1 wraps to
    // INT32_MIN instead of trapping on the host.
    struct Case { s32 a, b, q, r; } cases[] = {
        {7, 2, 3, 1},      {-7, 2, -3, -1},  {7, -2, -3, 1}, {-7, -2, 3, -1},
        {-5, 0, 1, -5},    {7, 0, -1, 7},    {0, 0, -1, 0},  {INT32_MIN, -1, INT32_MIN, 0},
        {INT32_MIN, 1, INT32_MIN, 0},
    };
    for (const Case& k : cases) {
        for (int pipe = 0; pipe < 2; pipe++) {
            // The fill shows whether the whole 64-bit half is written: a result stored as 32 bits
            // would leave 0xAAAAAAAA above it.
            std::memset(&ctx.hi, 0xAA, 16);
            std::memset(&ctx.lo, 0xAA, 16);
            div_s(c, pipe, k.a, k.b);
            EXPECT_EQ(ctx.lo.sd[pipe], (s64)k.q) << k.a << "/" << k.b;
            EXPECT_EQ(ctx.hi.sd[pipe], (s64)k.r) << k.a << "%" << k.b;
            // The other pipeline's half is left alone.
            EXPECT_EQ(ctx.lo.d[pipe ^ 1], 0xAAAAAAAAAAAAAAAAull);
        }
    }
    // Even the unsigned form sign-extends its 32-bit results, so the remainder 0x80000000 fills
    // the upper word with ones.
    div_u(c, 0, 0x80000000u, 0);
    EXPECT_EQ(ctx.lo.d[0], 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(ctx.hi.d[0], 0xFFFFFFFF80000000ull);
}

TEST_F(MemoryTest, FpuDivision) {
    // No quotient is infinite or NaN. Overflow and division by zero give the largest finite value,
    // with the sign taken from both operands, so 1 / -0 is negative and -1 / -0 positive. 1e-30 /
    // 1e30 is too small for a float and leaves a signed zero.
    struct Case { u32 a, b, q; } cases[] = {
        {bits(1.0f), bits(-0.0f), 0xFF7FFFFF},
        {bits(1.0f), bits(0.0f), 0x7F7FFFFF},
        {bits(-1.0f), bits(-0.0f), 0x7F7FFFFF},
        {bits(0.0f), bits(0.0f), 0x7F7FFFFF},
        {bits(1e-30f), bits(1e30f), 0x00000000},
        {bits(-1e-30f), bits(1e30f), 0x80000000},
        {bits(1e30f), bits(1e-30f), 0x7F7FFFFF},
        {bits(-1e30f), bits(1e-30f), 0xFF7FFFFF},
        {bits(6.0f), bits(3.0f), bits(2.0f)},
        {0x7FC00000, bits(1.0f), 0x7F7FFFFF},  // a NaN quotient becomes the largest value
    };
    for (const Case& k : cases)
        EXPECT_EQ(bits(fpu_div(flt(k.a), flt(k.b))), k.q) << std::hex << k.a << " / " << k.b;
}

TEST_F(MemoryTest, MultimediaHelpers) {
    // Word 0 sums to 0x100000010 and word 3 to exactly 0x100000000; both lose a carry and must
    // saturate.
    ctx.r[1].w[0] = 0xFFFFFFF0; ctx.r[2].w[0] = 0x20;
    ctx.r[1].w[1] = 1;          ctx.r[2].w[1] = 2;
    ctx.r[1].w[3] = 0x80000000; ctx.r[2].w[3] = 0x80000000;
    mmi_padduw(c, 1, 1, 2);  // destination is also a source
    EXPECT_EQ(ctx.r[1].w[0], 0xFFFFFFFFu);
    EXPECT_EQ(ctx.r[1].w[1], 3u);
    EXPECT_EQ(ctx.r[1].w[3], 0xFFFFFFFFu);

    // Lane 0 adds 0x7000 and 0x2000 and clamps at 0x7FFF; lane 5 adds -0x8000 and -0x3000 and
    // clamps at -0x8000. Lane 1 gives 0x5000, unclamped.
    for (int i = 0; i < 8; i++) { ctx.r[3].sh[i] = (s16)(0x7000 - i * 0x3000); ctx.r[4].sh[i] = (s16)(0x2000 - i * 0x1000); }
    EeCtx before = ctx;
    mmi_paddsh(c, 5, 3, 4);
    for (int i = 0; i < 8; i++) {
        int s = before.r[3].sh[i] + before.r[4].sh[i];
        EXPECT_EQ(ctx.r[5].sh[i], s > 0x7FFF ? 0x7FFF : s < -0x8000 ? -0x8000 : s) << i;
    }

    for (int i = 0; i < 16; i++) { ctx.r[6].b[i] = (u8)i; ctx.r[7].b[i] = (u8)(0x10 + i); }
    // The even-numbered bytes of the last operand fill the low half and those of the middle one
    // the high half. Register 7 is also the destination, so its bytes must be read before they are
    // overwritten.
    mmi_ppacb(c, 7, 6, 7);
    const u8 want[16] = {0x10, 0x12, 0x14, 0x16, 0x18, 0x1A, 0x1C, 0x1E, 0, 2, 4, 6, 8, 10, 12, 14};
    EXPECT_EQ(std::memcmp(ctx.r[7].b, want, 16), 0);
}

TEST_F(MemoryTest, BulkAccessRefusesRangesThatLeaveTheBlock) {
    u8 buf[64] = {};
    // 0x01FFFFC0 + 64 ends exactly at the end of RAM, and one byte further is refused. With length
    // 0xFFFFFFFF a 32-bit end address would wrap to 0x01FFFFFE and look valid, so the check must
    // not rely on that sum.
    struct Case { u32 addr, len; bool ok; } cases[] = {
        {0x00000000, 64, true},       {0x01FFFFC0, 64, true},  {0x01FFFFC1, 64, false},
        {0x21FFFFC0, 64, true},       {0x02000000, 1, false},  {0x70003FC0, 64, true},
        {0x70003FC1, 64, false},      {0x10000000, 4, false},  {0x01FFFFFF, 0xFFFFFFFF, false},
        {0x00100000, 0, true},
    };
    for (const Case& k : cases) {
        // The buffer holds 64 bytes, so the oversized request must be refused before anything is
        // copied.
        EXPECT_EQ(rt_copy_from_guest(buf, k.addr, k.len), k.ok) << std::hex << k.addr;
        if (k.len <= 64) {
            EXPECT_EQ(rt_copy_to_guest(k.addr, buf, k.len), k.ok) << std::hex << k.addr;
        }
        EXPECT_EQ(rt_guest_range(k.addr, k.len) != nullptr, k.ok);
    }
    ASSERT_TRUE(rt_fill_guest(0x300000, 0x5A, 8));
    EXPECT_EQ(rd64(c, 0x300000), 0x5A5A5A5A5A5A5A5Aull);
}

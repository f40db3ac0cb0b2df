// Twiddle conversions: the position rules, round trips, and the GS oracle
// (twiddled data uploaded as CT32 / CT16 reads back as T8 / T4 plain rows).
#include <random>

#include "support/game/main/rw/ps2/sky_fixture.h"
#include "runtime/gs/gs.h"

namespace {

using R = ::RwRaster;

class SkyTwiddleTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000, PIX = 0x00800000;
    void level(s32 w, s32 h, s32 stride) {
        R::cpPixels.set(c, RAS, PIX);
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        st<s32>(c, RAS + 24, stride);
    }
    std::vector<u8> fill(u32 n, u32 seed) {
        std::mt19937 rng(seed);
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) {
            v[i] = (u8)rng();
            st<u8>(c, PIX + i, v[i]);
        }
        return v;
    }
    std::vector<u8> bytes_at(u32 n) { return bytes(PIX, n); }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v(n);
        for (u32 i = 0; i < n; i++) v[i] = ld<u8>(c, a + i);
        return v;
    }
};

TEST_F(SkyTwiddleTest, PositionRules) {
    struct {
        u32 k;
        bool odd;
        u32 row, col;
    } eight[] = {{1, false, 2, 4}, {1, true, 2, 0}, {32, false, 1, 0}, {32, true, 1, 4}, {0, false, 0, 0}};
    for (auto t : eight) {
        u32 o = sky_twiddle8_pos(t.k, t.odd);
        EXPECT_EQ(o >> 4, t.row) << t.k << t.odd;
        EXPECT_EQ(o & 15, t.col) << t.k << t.odd;
    }
    u32 o = sky_twiddle4_pos(1, false);
    EXPECT_EQ(o >> 5, 2u);
    EXPECT_EQ(o & 31, 4u);
    o = sky_twiddle4_pos(64, false);
    EXPECT_EQ(o >> 5, 1u);
    EXPECT_EQ(o & 31, 0u);
    for (bool odd : {false, true}) {  // bijections
        std::vector<int> seen8(64), seen4(128);
        for (u32 k = 0; k < 64; k++) seen8[sky_twiddle8_pos(k, odd)]++;
        for (u32 k = 0; k < 128; k++) seen4[sky_twiddle4_pos(k, odd)]++;
        EXPECT_EQ(std::count(seen8.begin(), seen8.end(), 1), 64);
        EXPECT_EQ(std::count(seen4.begin(), seen4.end(), 1), 128);
    }
}

TEST_F(SkyTwiddleTest, RoundTrips) {
    level(64, 16, 64);
    std::vector<u8> plain = fill(64 * 16, 1);
    call(c, 0, _rwSkyRasterTwiddle8, RAS);
    EXPECT_NE(bytes_at(64 * 16), plain);
    call(c, 0, _rwSkyRasterUntwiddle8, RAS);
    EXPECT_EQ(bytes_at(64 * 16), plain);
    level(64, 8, 32);
    plain = fill(32 * 8, 2);
    call(c, 0, _rwSkyRasterTwiddle4, RAS);
    EXPECT_NE(bytes_at(32 * 8), plain);
    call(c, 0, _rwSkyRasterUntwiddle4, RAS);
    EXPECT_EQ(bytes_at(32 * 8), plain);
    // Not whole groups, under 4 rows or wider than 1024: left as they are.
    for (auto [w, h] : {std::pair{24, 8}, {64, 2}, {2048, 4}}) {
        level(w, h, w);
        plain = fill((u32)(w * h), 3);
        call(c, 0, _rwSkyRasterTwiddle8, RAS);
        EXPECT_EQ(bytes_at((u32)(w * h)), plain) << w << "x" << h;
    }
}

// A stride whose span past the last row wraps 32 bits ends back inside RAM;
// the level goes through guest accesses, so the rows beyond RAM stop the
// guest at the first one (a host copy would run off the host block).
TEST_F(SkyTwiddleTest, HugeStrideStaysInGuestAccesses) {
    level(16, 4, 0x55556000);
    fill(16, 4);
    EXPECT_DEATH(call(c, 0, _rwSkyRasterUntwiddle8, RAS), "read8 from unmapped address");
}

TEST_F(SkyTwiddleTest, GsOracle) {
    gs_reset();
    const u32 W = 32, H = 16;
    level(W, H, W);
    std::vector<u8> plain = fill(W * H, 4);
    call(c, 0, _rwSkyRasterTwiddle8, RAS);
    // Upload as CT32 of W/2 x H/2 (buffer width 1), read as T8 (buffer width 2).
    for (u32 y = 0; y < H / 2; y++)
        for (u32 x = 0; x < W / 2; x++) gs_pixel_write(gs_fmt(PSMCT32), 0, 1, x, y, ld<u32>(c, PIX + (y * W / 2 + x) * 4));
    for (u32 y = 0; y < H; y++)
        for (u32 x = 0; x < W; x++) ASSERT_EQ(gs_pixel_read(gs_fmt(PSMT8), 0, 2, x, y), plain[y * W + x]) << x << "," << y;

    gs_reset();
    const u32 W4 = 64, H4 = 8;
    level(W4, H4, W4 / 2);
    plain = fill(W4 * H4 / 2, 5);
    call(c, 0, _rwSkyRasterTwiddle4, RAS);
    for (u32 y = 0; y < H4 / 2; y++)
        for (u32 x = 0; x < W4 / 2; x++) gs_pixel_write(gs_fmt(PSMCT16), 0, 1, x, y, ld<u16>(c, PIX + (y * W4 / 2 + x) * 2));
    for (u32 y = 0; y < H4; y++)
        for (u32 x = 0; x < W4; x++) {
            u8 b = plain[y * W4 / 2 + x / 2];
            ASSERT_EQ(gs_pixel_read(gs_fmt(PSMT4), 0, 2, x, y), (u32)((x & 1) ? b >> 4 : b & 0xF)) << x << "," << y;
        }
}

}  // namespace

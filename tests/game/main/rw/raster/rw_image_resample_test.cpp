// Image resampling: the same size, halving, enlarging, an empty
// destination, a palettised source, and random sizes against a
// double-precision area average.
#include <cmath>
#include <algorithm>
#include <random>

#include "support/rw_bench.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;

class RwResampleTest : public RwEngineBench {
protected:
    void SetUp() override {
        RwEngineBench::SetUp();
        open_frames();
        ASSERT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), RW_ENGINE);
    }
    u32 image(s32 w, s32 h, s32 d = 32) {
        u32 img = call<u32>(c, 0, RwImageCreate, w, h, d);
        EXPECT_EQ(call<u32>(c, 0, RwImageAllocatePixels, img), img);
        return img;
    }
    u32 at(u32 img, s32 x, s32 y, u32 ch) {
        return I::cpPixels.get(c, img) + (u32)y * (u32)I::stride.get(c, img) + 4 * (u32)x + ch;
    }
    void random_fill(u32 img, std::mt19937& rng) {
        for (s32 y = 0; y < I::height.get(c, img); y++)
            for (s32 x = 0; x < I::width.get(c, img); x++)
                for (u32 ch = 0; ch < 4; ch++) wr8(c, at(img, x, y, ch), (u8)rng());
    }
    // The exact coverage-weighted average over the same 16.16 rectangle.
    double model(u32 src, s32 x0, s32 x1, s32 y0, s32 y1, u32 ch) {
        double sum = 0, wsum = 0;
        for (s32 py = y0 >> 16; py <= y1 >> 16; py++) {
            double wy = std::min<double>(y1, (py + 1) * 65536.0) - std::max<double>(y0, py * 65536.0);
            for (s32 px = x0 >> 16; px <= x1 >> 16; px++) {
                double wx = std::min<double>(x1, (px + 1) * 65536.0) - std::max<double>(x0, px * 65536.0);
                sum += wx * wy * rd8(c, at(src, px, py, ch));
                wsum += wx * wy;
            }
        }
        return sum / wsum;
    }
};

TEST_F(RwResampleTest, SameSizeTakesEachPixelAlone) {
    std::mt19937 rng(1);
    u32 s = image(5, 3), d = image(5, 3);
    random_fill(s, rng);
    EXPECT_EQ(call<u32>(c, 0, RwImageResample, d, s), d);
    for (s32 y = 0; y < 3; y++)
        for (s32 x = 0; x < 5; x++)
            for (u32 ch = 0; ch < 4; ch++) {
                float v = fpu_mul(fpu_mul(fpu_cvt_s((s32)rd8(c, at(s, x, y, ch))), 1.0f / 255.0f), 65535.0f / 65536.0f);
                v = fpu_mul(v, fpu_div(1.0f, 65535.0f / 65536.0f));
                v = fpu_mul(fpu_mul(v, 65535.0f / 65536.0f), fpu_div(1.0f, 65535.0f / 65536.0f));
                EXPECT_EQ(rd8(c, at(d, x, y, ch)), (u8)fpu_cvt_w(fpu_add(fpu_mul(v, 255.0f), 0.5f)));
                EXPECT_EQ(rd8(c, at(d, x, y, ch)), rd8(c, at(s, x, y, ch)));
            }
}

TEST_F(RwResampleTest, HalvingWeighsTheSecondColumnAndRow65535Over65536) {
    u32 s = image(2, 2), d = image(1, 1);
    const u8 v[4] = {0, 255, 0, 255};  // (0,0) (1,0) (0,1) (1,1), red only
    for (s32 i = 0; i < 4; i++) wr8(c, at(s, i % 2, i / 2, 0), v[i]);
    call(c, 0, _rwImageResampleArea, s, 0, 131071, 0, 131071, SCRATCH);
    // Column 0 weight 1, column 1 weight 65535/65536: red = 255 * w / (1 + w) / 255.
    double w = 65535.0 / 65536.0;
    EXPECT_NEAR(ld<float>(c, SCRATCH), w / (1 + w), 1e-6);
    call(c, 0, RwImageResample, d, s);
    EXPECT_EQ(rd8(c, at(d, 0, 0, 0)), 127);
    // A span inside one pixel of an enlarged image takes that pixel alone.
    u32 big = image(3, 3);
    call(c, 0, RwImageResample, big, s);
    EXPECT_EQ(rd8(c, at(big, 0, 0, 0)), 0);
    EXPECT_EQ(rd8(c, at(big, 2, 0, 0)), 255);
    EXPECT_EQ(rd8(c, at(big, 1, 0, 0)), 127);  // across the boundary: 21846 and 21843 of coverage
}

TEST_F(RwResampleTest, EmptyDestinationAndFlags) {
    u32 s = image(4, 4), d = image(0, 3);
    I::flags.set(c, s, I::flags.get(c, s) | rwIMAGEGAMMACORRECTED);
    I::flags.set(c, d, I::flags.get(c, d) | 0x40);
    u32 before = rd32(c, I::cpPixels.get(c, d));
    EXPECT_EQ(call<u32>(c, 0, RwImageResample, d, s), d);
    EXPECT_EQ(I::flags.get(c, d), rwIMAGEALLOCATED | rwIMAGEGAMMACORRECTED | 0x40u);
    EXPECT_EQ(rd32(c, I::cpPixels.get(c, d)), before);
}

TEST_F(RwResampleTest, PalettisedSourceIsExpandedFirst) {
    u32 s = image(4, 2, 8);
    for (u32 i = 0; i < 256; i++) wr32(c, I::palette.get(c, s) + 4 * i, 0xFF000000u | i << 8 | i);
    for (s32 y = 0; y < 2; y++)
        for (s32 x = 0; x < 4; x++) wr8(c, I::cpPixels.get(c, s) + (u32)(y * 4 + x), (u8)(x * 60));
    u32 img = call<u32>(c, 0, RwImageCreateResample, s, 4, 2);
    ASSERT_NE(img, 0u);
    EXPECT_EQ(I::depth.get(c, img), 32);
    EXPECT_EQ(rd8(c, at(img, 2, 1, 0)), 120);
    EXPECT_EQ(rd8(c, at(img, 2, 1, 3)), 255);
    // The temporary goes back with its pixels; a refused buffer gives 0
    // with nothing left behind.
    size_t live = live_entries.size();
    alloc_budget = 1;  // the new image's pixels, not the temporary's
    EXPECT_EQ(call<u32>(c, 0, RwImageCreateResample, s, 4, 2), 0u);
    EXPECT_EQ(live_entries.size(), live);
    alloc_budget = -1;
    error();
}

TEST_F(RwResampleTest, RandomSizesAgainstADoubleAreaAverage) {
    std::mt19937 rng(7);
    for (int t = 0; t < 12; t++) {
        s32 sw = 1 + (s32)(rng() % 40), sh = 1 + (s32)(rng() % 40), dw = 1 + (s32)(rng() % 40), dh = 1 + (s32)(rng() % 40);
        SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << dw << "x" << dh);
        u32 s = image(sw, sh), d = image(dw, dh);
        random_fill(s, rng);
        call(c, 0, RwImageResample, d, s);
        s32 xs = (s32)(65536.0f * ((float)sw / (float)dw)), ys = (s32)(65536.0f * ((float)sh / (float)dh));
        for (s32 y = 0; y < dh; y++)
            for (s32 x = 0; x < dw; x++)
                for (u32 ch = 0; ch < 4; ch++) {
                    double m = model(s, x * xs, x * xs + xs - 1, y * ys, y * ys + ys - 1, ch);
                    EXPECT_NEAR(rd8(c, at(d, x, y, ch)), m, 1.0) << x << "," << y << " ch " << ch;
                }
        call(c, 0, RwImageDestroy, s);
        call(c, 0, RwImageDestroy, d);
    }
}

}  // namespace

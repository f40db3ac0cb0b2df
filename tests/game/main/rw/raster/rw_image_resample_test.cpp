// Image resampling: the same size, halving, enlarging, an empty
// destination, a palettised source, and random sizes against a
// double-precision area average.
#include <cmath>
#include <algorithm>
#include <random>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;

class RwResampleTest : public RwEngineFixture {
protected:
    void SetUp() override {
        RwEngineFixture::SetUp();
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

// RwImageResample takes each destination word in order, from the source as
// it is at that moment: replayed here pixel by pixel through the area
// function and the output rounding, on the same memory.
struct ResampleCase {
    s32 sw, sh, dw, dh, pad;  // pad: bytes past each source row
    u32 where;                // the source pixels' address (0: an allocated block)
    float one, first, last;   // the three scale constants
};

class RwResampleReplayTest : public RwResampleTest {
protected:
    static constexpr u32 SRC = SCRATCH, DST = SCRATCH + 0x40, OUT = SCRATCH + 0x80, PIXELS = SCRATCH + 0x10000;
    void record(u32 img, s32 w, s32 h, s32 stride, u32 pixels) {
        I::width.set(c, img, w);
        I::height.set(c, img, h);
        I::depth.set(c, img, 32);
        I::stride.set(c, img, stride);
        I::cpPixels.set(c, img, pixels);
    }
    void scales(float one, float first, float last) {
        rwResampleScaleOne.set(c, one);
        rwResampleScaleFirst.set(c, first);
        rwResampleScaleLast.set(c, last);
    }
    void replay(u32 dst, u32 src) {
        s32 dw = I::width.get(c, dst), dh = I::height.get(c, dst), sw = I::width.get(c, src), sh = I::height.get(c, src);
        s32 xs = fpu_cvt_w(fpu_mul(65536.0f, fpu_div(fpu_cvt_s(sw), fpu_cvt_s(dw))));
        s32 ys = fpu_cvt_w(fpu_mul(65536.0f, fpu_div(fpu_cvt_s(sh), fpu_cvt_s(dh))));
        for (s32 y = 0, y0 = 0; y < dh; y++, y0 = add32(y0, ys))
            for (s32 x = 0, x0 = 0; x < dw; x++, x0 = add32(x0, xs)) {
                call(c, 0, _rwImageResampleArea, src, x0, add32(x0, xs - 1), y0, add32(y0, ys - 1), OUT);
                u32 px = 0;
                for (u32 ch = 0; ch < 4; ch++)
                    px |= ((u32)fpu_cvt_w(fpu_add(fpu_mul(ld<float>(c, OUT + 4 * ch), 255.0f), 0.5f)) & 0xFF) << (8 * ch);
                wr32(c, I::cpPixels.get(c, dst) + (u32)y * (u32)I::stride.get(c, dst) + 4 * (u32)x, px);
            }
    }
    // Resamples, then replays on the same starting memory; the destination
    // words must agree.
    void check(u32 dst, u32 src, u32 lo, u32 len) {
        std::vector<u8> start(len), got(len), want(len);
        for (u32 i = 0; i < len; i++) start[i] = (u8)rd8(c, lo + i);
        EXPECT_EQ(call<u32>(c, 0, RwImageResample, dst, src), dst);
        for (u32 i = 0; i < len; i++) got[i] = (u8)rd8(c, lo + i);
        for (u32 i = 0; i < len; i++) wr8(c, lo + i, start[i]);
        replay(dst, src);
        for (u32 i = 0; i < len; i++) want[i] = (u8)rd8(c, lo + i);
        for (u32 i = 0; i < len; i++) ASSERT_EQ(got[i], want[i]) << "byte " << i << " from " << std::hex << lo;
    }
};

TEST_F(RwResampleReplayTest, EveryWordIsTheAreaAverageRounded) {
    const float k = 1.0f / 255.0f;
    const ResampleCase cases[] = {
        {256, 256, 64, 64, 0, 0, k, k, k},          // whole steps of 4
        {37, 23, 11, 7, 12, 0, k, k, k},            // fractional steps, padded rows
        {5, 3, 17, 9, 4, 0, k, k, k},               // enlarging: spans inside one pixel
        {40, 40, 40, 40, 0, 0, k, k, k},            // the same size
        {64, 8, 3, 2, 0, 0x20C00000, k, k, k},      // through a RAM mirror
        {16, 12, 5, 5, 8, 0x70000100, k, k, k},     // in the scratchpad
        {6, 5, 2, 2, 8, 0x70003FAC, k, k, k},       // a span whose last word is past the scratchpad
        {30, 20, 7, 6, 0, 0, 3e38f, 3e38f, -3e38f},     // overflows: saturated words
        {30, 20, 9, 7, 0, 0, -k, k, -2 * k},            // negative averages
    };
    std::mt19937 rng(11);
    for (const ResampleCase& t : cases) {
        SCOPED_TRACE(testing::Message() << t.sw << "x" << t.sh << " -> " << t.dw << "x" << t.dh << " at " << std::hex << t.where);
        scales(t.one, t.first, t.last);
        s32 stride = 4 * t.sw + t.pad;
        u32 pixels = t.where ? t.where : PIXELS, out = PIXELS + 0x80000;
        record(SRC, t.sw, t.sh, stride, pixels);
        record(DST, t.dw, t.dh, 4 * t.dw, out);
        for (u32 i = 0; i < (u32)(stride * t.sh); i++) wr8(c, pixels + i, (u8)rng());
        check(DST, SRC, out, (u32)(4 * t.dw * t.dh));
    }
}

// Shrinking in place: later areas read words the earlier ones wrote.
TEST_F(RwResampleReplayTest, InPlaceReadsTheWordsAlreadyWritten) {
    scales(1.0f / 255.0f, 1.0f / 255.0f, 1.0f / 255.0f);
    std::mt19937 rng(12);
    u32 pixels = PIXELS;
    for (u32 i = 0; i < 48u * 4 * 16; i++) wr8(c, pixels + i, (u8)rng());
    record(SRC, 48, 16, 48 * 4, pixels);
    record(DST, 20, 12, 48 * 4, pixels + 8);
    check(DST, SRC, pixels, 48u * 4 * 16);
}

// A source row that runs off the end of RAM is read word by word up to the
// first word outside, which stops the program.
TEST_F(RwResampleReplayTest, ARowPastTheEndOfRamStopsAtTheFirstWordOutside) {
    scales(1.0f / 255.0f, 1.0f / 255.0f, 1.0f / 255.0f);
    record(SRC, 8, 1, 32, 0x01FFFFF0);
    record(DST, 2, 1, 8, PIXELS);
    EXPECT_DEATH(call(c, 0, RwImageResample, DST, SRC), "read32 from unmapped address 02000000");
}

}  // namespace

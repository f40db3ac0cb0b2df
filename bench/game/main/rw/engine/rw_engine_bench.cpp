// The engine's hot paths against plain host code in the same run:
// _rwFrameSyncDirty over a dirty 64-frame hierarchy against the 63 matrix
// products on host floats, and RwImageResample of 256x256 to 64x64
// against a plain single-precision box filter in the same order.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/raster/rwraster.h"
#include "bench/common/machine_start.h"
#include "bench/common/rw_core_open.h"

namespace {

// Builds one guest machine with a 64-frame tree and two images, then times guest calls against
// host loops over the same data. The host loops take their input out of guest memory, matrices
// from the frames and pixels from the source image, so the engine must be built before either side
// runs. The benchmarks reach it through engine(), which builds it on first use and keeps it.
constexpr u32 SRC = 0x00A00000, DST = 0x00A00040, SRC_PIXELS = 0x00B00000, DST_PIXELS = 0x00C00000;
constexpr s32 FRAMES = 64;

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<u32> frames;

    Engine() {
        bench_machine_start(c);
        bench_rw_core_open(c);
        // The frame registry at its starting size and a 64-entry block.
        st<s32>(c, rwFrameRegistry, 164);
        st<s32>(c, rwFrameRegistry + 4, 164);
        rwFrameFreeListParams.set(c, 0, 64);
        rwFrameFreeListParams.set(c, 1, 1);
        call(c, 0, _rwFrameOpen, RW_ENGINE, 460, 4);
        // A tree: each frame's parent is frame (i - 1) / 2, every frame turned a little.
        for (s32 i = 0; i < FRAMES; i++) {
            u32 f = call<u32>(c, 0, RwFrameCreate);
            frames.push_back(f);
            u32 axis = 0x00A01000;
            st<float>(c, axis, 0.3f);
            st<float>(c, axis + 4, 1.0f);
            st<float>(c, axis + 8, 0.2f * (float)i);
            call(c, 0, RwFrameRotate, f, axis, 3.0f * (float)i, 0);
            // The scratch vector is reused: x is replaced, y and z keep the axis values. Frame 10
            // turns 30 degrees about (0.3, 1, 2) and moves by (10, 1, 2).
            st<float>(c, axis, (float)i);
            call(c, 0, RwFrameTranslate, f, axis, 2);
            if (i) call(c, 0, RwFrameAddChild, frames[(size_t)(i - 1) / 2], f);
        }
        call(c, 0, _rwFrameSyncDirty);
        // Two 32-bit images.
        auto image = [&](u32 rec, s32 w, s32 h, u32 px) {
            RwImage::width.set(c, rec, w);
            RwImage::height.set(c, rec, h);
            RwImage::depth.set(c, rec, 32);
            RwImage::stride.set(c, rec, 4 * w);
            RwImage::cpPixels.set(c, rec, px);
        };
        image(SRC, 256, 256, SRC_PIXELS);
        image(DST, 64, 64, DST_PIXELS);
        // The product wraps at 32 bits and its top byte becomes the pixel byte, giving varied but
        // repeatable data: byte 1 is 0x9E, byte 2 is 0x3C.
        for (u32 i = 0; i < 256 * 256 * 4; i++) wr8(c, SRC_PIXELS + i, (u8)(i * 2654435761u >> 24));
        for (u32 a : {0x3C8D28u, 0x3C8D2Cu, 0x3C8D30u}) st<float>(c, a, 1.0f / 255.0f);
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_FrameSyncDirty(benchmark::State& state) {
    Engine& e = engine();
    EeCtx* c = e.c;
    for (auto _ : state) {
        // The root's own LTM pending passes down to all 63 below it.
        call(c, 0, RwFrameUpdateObjects, e.frames[0]);
        // A sync leaves nothing dirty, so the marking call above belongs in the loop; without it
        // later passes would time an empty sync.
        call(c, 0, _rwFrameSyncDirty);
    }
    benchmark::DoNotOptimize(ld<float>(c, e.frames.back() + RwFrame::ltm + 48));
}
BENCHMARK(BM_FrameSyncDirty);

struct M4x3 {
    float m[4][3];
};

void BM_FrameSyncHost(benchmark::State& state) {
    Engine& e = engine();
    EeCtx* c = e.c;
    std::vector<M4x3> model(FRAMES), ltm(FRAMES);
    for (s32 i = 0; i < FRAMES; i++)
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 3; k++) model[(size_t)i].m[r][k] = ld<float>(c, e.frames[(size_t)i] + RwFrame::modelling + 16 * (u32)r + 4 * (u32)k);
    for (auto _ : state) {
        ltm[0] = model[0];
        // Ascending order is enough, as the parent index (i - 1) / 2 is below i: frame 5 reads
        // ltm[2], already done. The root is just copied, which leaves 63 products.
        for (s32 i = 1; i < FRAMES; i++) {
            const M4x3& a = model[(size_t)i];
            const M4x3& b = ltm[(size_t)(i - 1) / 2];
            M4x3& d = ltm[(size_t)i];
            // Row 3 is a position and adds the parent's own position; rows 0 to 2 are directions
            // and must not.
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 3; k++)
                    d.m[r][k] = a.m[r][0] * b.m[0][k] + a.m[r][1] * b.m[1][k] + a.m[r][2] * b.m[2][k] + (r == 3 ? b.m[3][k] : 0.0f);
        }
        benchmark::DoNotOptimize(ltm.data());
        benchmark::ClobberMemory();
    }
}
// goal: BM_FrameSyncDirty within 10x of BM_FrameSyncHost
BENCHMARK(BM_FrameSyncHost);

void BM_ImageResample(benchmark::State& state) {
    Engine& e = engine();
    for (auto _ : state) call(e.c, 0, RwImageResample, DST, SRC);
    benchmark::DoNotOptimize(rd32(e.c, DST_PIXELS));
}
BENCHMARK(BM_ImageResample);

// The same box filter on host memory: 16.16 positions, edge coverage,
// horizontal spans combined vertically, one rounding at the output.
void BM_ImageResampleHost(benchmark::State& state) {
    Engine& e = engine();
    std::vector<u8> src(256 * 256 * 4), dst(64 * 64 * 4);
    for (u32 i = 0; i < src.size(); i++) src[i] = rd8(e.c, SRC_PIXELS + i);
    const float k = 1.0f / 255.0f, one16 = 1.0f / 65536.0f;
    // Takes 16.16 bounds and weighs the edge pixels by the part covered. For x0 = 0 and x1 =
    // 262143, pixels 0, 1 and 2 count 1 each and pixel 3 counts 65535/65536, over a width of
    // 262143/65536. The bounds must lie in different pixels, or one pixel would be added twice.
    auto span = [&](const u8* row, int x0, int x1, float* out) {
        int p0 = x0 >> 16, p1 = x1 >> 16;
        float ext = (float)(x1 - x0) * one16;
        float wf = (float)((p0 + 1) * 65536 - x0) * one16, wl = (float)(x1 - p1 * 65536) * one16;
        for (int ch = 0; ch < 4; ch++) {
            float s = (float)row[4 * p0 + ch] * k * wf;
            for (int p = p0 + 1; p < p1; p++) s += (float)row[4 * p + ch] * k;
            s += (float)row[4 * p1 + ch] * k * wl;
            out[ch] = s * (1.0f / ext);
        }
    };
    for (auto _ : state) {
        const int step = 4 * 65536;
        for (int y = 0, y0 = 0; y < 64; y++, y0 += step) {
            // The 1 taken off keeps the last row inside the image: for y = 63, y1 is 16777215 and
            // r1 is 255, where the full step would give 256. The columns end the same way.
            int y1 = y0 + step - 1, r0 = y0 >> 16, r1 = y1 >> 16;
            float ext = (float)(y1 - y0) * one16;
            for (int x = 0, x0 = 0; x < 64; x++, x0 += step) {
                float acc[4], s[4];
                span(&src[(size_t)r0 * 1024], x0, x0 + step - 1, s);
                float wt = (float)((r0 + 1) * 65536 - y0) * one16;
                for (int ch = 0; ch < 4; ch++) acc[ch] = s[ch] * wt;
                for (int r = r0 + 1; r < r1; r++) {
                    span(&src[(size_t)r * 1024], x0, x0 + step - 1, s);
                    for (int ch = 0; ch < 4; ch++) acc[ch] += s[ch];
                }
                span(&src[(size_t)r1 * 1024], x0, x0 + step - 1, s);
                float wb = (float)(y1 - r1 * 65536) * one16;
                // The bottom row is still in s and joins here with its weight. Adding 0.5 before
                // the cut to an integer rounds to nearest, and an average of at most 1 needs no
                // clamp, since 255.5 becomes 255.
                for (int ch = 0; ch < 4; ch++)
                    dst[(size_t)(y * 64 + x) * 4 + (size_t)ch] = (u8)(int)((acc[ch] + s[ch] * wb) * (1.0f / ext) * 255.0f + 0.5f);
            }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
// goal: BM_ImageResample within 4x of BM_ImageResampleHost
BENCHMARK(BM_ImageResampleHost);

}  // namespace

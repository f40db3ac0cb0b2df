// Software rasteriser fill rate: 640 x 448 fills drawn into GS local memory.
//
//   ninja -C build gs_raster_bench && ./build/bench/gs_raster_bench
//
// The Mpixel/s counter is pixels covered per second. "fast:0" variants
// draw by the per-pixel rule (the span routines off). BM_Plain is the
// reference for each fill: a plain loop doing the same per-pixel work on the
// same swizzled memory (the word address from gs_word32 / gs_byte8, the
// same colour, texel, blend and depth arithmetic) with everything fixed per
// fill decided outside the loop. Compare in one run, e.g.
//
//   ./build/bench/gs_raster_bench --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//   (one command line)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "support/runtime/gs/gsrec_builder.h"

namespace {

constexpr u32 W = 640, H = 448;

enum Kind { FLAT, GOURAUD, TEXTURED, BLENDED, DEPTH };

void setup(int kind, int fast) {
    gpu_on = 0;
    gs_reset();
    gs_sw_fast_path(fast);
    reg_write(0x4C, gs_frame_reg(0, W / 64, PSMCT32));
    reg_write(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
    reg_write(0x4E, kind == DEPTH ? 0x100 : 0x100 | 1ull << 32);
    reg_write(0x47, kind == DEPTH ? (1 << 16 | 2 << 17) : 0);
    reg_write(0x42, 0 | 1 << 2 | 0 << 4 | 1 << 6);
    if (kind == TEXTURED) {
        // A 256 x 256 PSMT8 texture with a palette.
        for (u32 y = 0; y < 256; y++)
            for (u32 x = 0; x < 256; x++) gs_pixel_write(gs_fmt(PSMT8), 0x2000, 4, x, y, (x ^ y) & 0xFF);
        for (u32 k = 0; k < 256; k++) {
            u32 x, y;
            gs_clut_pos(k, &x, &y);
            gs_pixel_write(gs_fmt(PSMCT32), 0x3000, 1, x, y, k * 0x010203u | 0x80000000u);
        }
        reg_write(0x06, gs_tex0_reg(0x2000, 4, PSMT8, 8, 8, 1, 0, 0x3000, 0));
    }
}

void fill(int kind) {
    if (kind == GOURAUD) {
        reg_write(0x00, 4 | 8);  // strip of two triangles
        const float pts[4][2] = {{0, 0}, {(float)W, 0}, {0, (float)H}, {(float)W, (float)H}};
        for (int i = 0; i < 4; i++) {
            reg_write(0x01, gs_rgbaq(60 * i, 255 - 60 * i, 30 * i, 0x80));
            reg_write(0x05, gs_xyz(pts[i][0], pts[i][1], 0));
        }
        return;
    }
    u64 prim = 6;
    if (kind == TEXTURED) prim |= 0x10 | 0x100;
    if (kind == BLENDED) prim |= 0x40;
    reg_write(0x00, prim);
    reg_write(0x01, gs_rgbaq(100, 150, 200, 0x40));
    reg_write(0x03, gs_uv(0, 0));
    reg_write(0x05, gs_xyz(0, 0, 0x1000));
    reg_write(0x03, gs_uv(256, 256));
    reg_write(0x05, gs_xyz(W, H, 0x1000));
}

void BM_Fill(benchmark::State& st) {
    int kind = (int)st.range(0), fast = (int)st.range(1);
    setup(kind, fast);
    for (auto _ : st) {
        fill(kind);
        benchmark::ClobberMemory();
    }
    st.counters["Mpixel/s"] =
        benchmark::Counter((double)W * H * (double)st.iterations() / 1e6, benchmark::Counter::kIsRate);
    gs_sw_fast_path(1);
    gpu_on = 1;
}

// ---- Plain references ------------------------------------------------------

u32 plain_sink;

void plain(int kind) {
    const u32 fbp = 0, bw = W / 64;
    switch (kind) {
    case FLAT:
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) vram[gs_word32(fbp, bw, x, y, 0)] = 0x40C89664u;
        break;
    case GOURAUD: {
        // The two triangles of the strip: barycentric weights by division
        // and double-precision colour per pixel, as the rasteriser's rule.
        const double px[4] = {0, (double)W, 0, (double)W}, py[4] = {0, 0, (double)H, (double)H};
        double col[4][4];
        for (int i = 0; i < 4; i++) {
            const u32 c = (60 * i) | (255 - 60 * i) << 8 | (30 * i) << 16 | 0x80u << 24;
            for (int b = 0; b < 4; b++) col[i][b] = (double)((c >> (8 * b)) & 0xFF);
        }
        for (int t = 0; t < 2; t++) {
            const int a = t, b = t + 1, c = t + 2;
            const double f = (px[b] - px[a]) * (py[c] - py[a]) - (py[b] - py[a]) * (px[c] - px[a]);
            for (u32 y = 0; y < H; y++)
                for (u32 x = 0; x < W; x++) {
                    double w0 = ((px[c] - px[b]) * (y - py[b]) - (py[c] - py[b]) * (x - px[b])) / f;
                    double w1 = ((px[a] - px[c]) * (y - py[c]) - (py[a] - py[c]) * (x - px[c])) / f;
                    double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < -1e-9) continue;
                    u32 out = 0;
                    for (int k = 0; k < 4; k++) {
                        double v = col[a][k] * w0 + col[b][k] * w1 + col[c][k] * w2 + 0.5;
                        out |= (u32)std::clamp(v, 0.0, 255.0) << (8 * k);
                    }
                    vram[gs_word32(fbp, bw, x, y, 0)] = out;
                }
        }
        break;
    }
    case TEXTURED: {
        // The PSMT8 texel of each pixel through the palette, modulated.
        u32 pal[256];
        for (u32 k = 0; k < 256; k++) pal[k] = k * 0x010203u | 0x80000000u;
        const u32 cf = 0x40C89664u;
        for (u32 y = 0; y < H; y++) {
            u32 tv = (u32)((double)y * 256 / H);
            for (u32 x = 0; x < W; x++) {
                u32 tu = (u32)((double)x * 256 / W);
                u32 b = gs_byte8(0x2000, 2, tu, tv);
                u32 tc = pal[(vram[b >> 2] >> (8 * (b & 3))) & 0xFF], out = 0;
                for (int sh = 0; sh < 32; sh += 8)
                    out |= std::min<u32>(((tc >> sh) & 0xFF) * ((cf >> sh) & 0xFF) >> 7, 255) << sh;
                vram[gs_word32(fbp, bw, x, y, 0)] = out;
            }
        }
        break;
    }
    case BLENDED: {
        // (Cs - Cd) * As / 128 + Cd on every channel, clamped.
        const u32 src = 0x40C89664u;
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) {
                u32& d = vram[gs_word32(fbp, bw, x, y, 0)];
                u32 out = src & 0xFF000000u, dst = d;
                for (int sh = 0; sh < 24; sh += 8) {
                    int cs = (int)((src >> sh) & 0xFF), cd = (int)((dst >> sh) & 0xFF);
                    out |= (u32)std::clamp((((cs - cd) * 0x40) >> 7) + cd, 0, 255) << sh;
                }
                d = out;
            }
        break;
    }
    case DEPTH: {
        // Depth test GEQUAL, depth and colour written.
        const u32 z = 0x1000, zbp = 0x100 * 32;
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) {
                u32& zw = vram[gs_word32(zbp, bw, x, y, 1)];
                if (z < zw) continue;
                zw = z;
                vram[gs_word32(fbp, bw, x, y, 0)] = 0x40C89664u;
            }
        break;
    }
    }
    plain_sink += vram[0];
}

void BM_Plain(benchmark::State& st) {
    int kind = (int)st.range(0);
    setup(kind, 1);
    for (auto _ : st) {
        plain(kind);
        benchmark::ClobberMemory();
    }
    st.counters["Mpixel/s"] =
        benchmark::Counter((double)W * H * (double)st.iterations() / 1e6, benchmark::Counter::kIsRate);
    gpu_on = 1;
}

}  // namespace

// goal: BM_Fill/kind:0/fast:1[Mpixel/s] at least 400
// goal: BM_Fill/kind:1/fast:1 within 3x of BM_Plain/kind:1
// goal: BM_Fill/kind:2/fast:1 within 3x of BM_Plain/kind:2
// goal: BM_Fill/kind:3/fast:1 within 3x of BM_Plain/kind:3
BENCHMARK(BM_Plain)
    ->ArgNames({"kind"})
    ->Args({FLAT})
    ->Args({GOURAUD})
    ->Args({TEXTURED})
    ->Args({BLENDED})
    ->Args({DEPTH})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)
    ->ArgNames({"kind", "fast"})
    ->Args({FLAT, 1})
    ->Args({FLAT, 0})
    ->Args({GOURAUD, 1})
    ->Args({GOURAUD, 0})
    ->Args({TEXTURED, 1})
    ->Args({TEXTURED, 0})
    ->Args({BLENDED, 1})
    ->Args({BLENDED, 0})
    ->Args({DEPTH, 1})
    ->Args({DEPTH, 0})
    ->Unit(benchmark::kMillisecond);

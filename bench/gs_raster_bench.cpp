// Software rasteriser fill rate: 640 x 448 fills drawn into GS local memory.
//
//   ninja -C build gs_raster_bench && ./build/bench/gs_raster_bench
//
// The Mpixel/s counter is pixels covered per second. "General" variants
// turn off the CT32/24 + Z32/24 shorter path.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "support/gsrec_builder.h"

namespace {

// W must stay a multiple of 64, since the frame register takes its width in units of 64 pixels
// (640 / 64 = 10).
constexpr u32 W = 640, H = 448;

// The values reach BM_Fill as plain benchmark arguments, so reordering them renumbers the reported
// "kind".
enum Kind { FLAT, GOURAUD, TEXTURED, BLENDED, DEPTH };

void setup(int kind, int fast) {
    gpu_on = 0;
    gs_reset();
    gs_sw_fast_path(fast);
    reg_write(0x4C, gs_frame_reg(0, W / 64, PSMCT32));
    reg_write(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
    // Bit 32 masks depth writes. Only DEPTH leaves it clear, which lets TEXTURED put its texels at
    // block 0x2000, where the depth buffer at page 0x100 also starts (32 blocks to a page).
    reg_write(0x4E, kind == DEPTH ? 0x100 : 0x100 | 1ull << 32);
    // Enables the depth test as greater-or-equal: every fill after the first draws 0x1000 over
    // 0x1000 and still passes.
    reg_write(0x47, kind == DEPTH ? (1 << 16 | 2 << 17) : 0);
    // Blends as (source - dest) * alpha / 128 + dest; the fill's alpha of 0x40 gives an even mix.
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
            // Writing the position submits the vertex with the current colour, so the colour must
            // come first.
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
    // One fill covers 640 * 448 = 286720 pixels, so 1 ms per fill reads as about 287.
    st.counters["Mpixel/s"] =
        benchmark::Counter((double)W * H * (double)st.iterations() / 1e6, benchmark::Counter::kIsRate);
    // Undoes the global switches that setup changed.
    gs_sw_fast_path(1);
    gpu_on = 1;
}

}  // namespace

BENCHMARK(BM_Fill)
    ->ArgNames({"kind", "fast"})
    ->Args({FLAT, 1})
    ->Args({FLAT, 0})
    ->Args({GOURAUD, 1})
    ->Args({TEXTURED, 1})
    ->Args({BLENDED, 1})
    ->Args({BLENDED, 0})
    ->Args({DEPTH, 1})
    ->Args({DEPTH, 0})
    ->Unit(benchmark::kMillisecond);

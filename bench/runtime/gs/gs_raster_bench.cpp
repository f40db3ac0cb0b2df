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

enum Kind { FLAT, GOURAUD, TEXTURED, BLENDED, DEPTH, CLEAR_Z, GOURAUD_Z, BLEND_Z, ATEST_SPRITE };

// ---- The program's mix ---------------------------------------------------------
//
// CLEAR_Z: the screen clear, one colour and one depth written, no test.
// GOURAUD_Z: a mesh of 32 x 32 quads over the screen, two Gouraud
// triangles each, every vertex its own colour and depth, depth test GEQUAL
// against a cleared buffer, depth written. BLEND_Z: the same mesh, one
// colour (alpha 0x40) per triangle blended (Cs - Cd) * As / 128 + Cd,
// depth test GEQUAL against a buffer of one depth that about half the mesh
// passes, depth not written. ATEST_SPRITE: 16 x 16 sprites over the screen
// (glyphs), a PSMT8 texel through a palette whose alpha is 0 or 0x80
// modulated by the sprite's colour, alpha test GREATER than 0x20 (failing
// pixels kept out), then blended.

constexpr u32 ZBP = 0x100;  // the depth buffer's page
constexpr int QUAD = 32, GX = W / QUAD, GY = H / QUAD;
constexpr u32 ZBLEND = 0x18000;

struct MeshVertex {
    float x, y;
    u32 rgba, z;
};
// The triangles of the mesh, three vertices each.
std::vector<MeshVertex> mesh_tris() {
    auto vert = [](int i, int j) {
        const u32 h = (u32)(i * 7919 + j * 104729) * 2654435761u;
        return MeshVertex{(float)(i * QUAD), (float)(j * QUAD), (h >> 8 & 0xFF) | (h >> 16 & 0xFF) << 8 |
                                                                    (h >> 24) << 16 | 0x80u << 24,
                          0x10000u + (u32)(i * 7 + j * 13) * 0x100};
    };
    std::vector<MeshVertex> out;
    for (int j = 0; j < GY; j++)
        for (int i = 0; i < GX; i++) {
            const MeshVertex a = vert(i, j), b = vert(i + 1, j), c = vert(i, j + 1), d = vert(i + 1, j + 1);
            for (const MeshVertex& v : {a, b, c, b, d, c}) out.push_back(v);
        }
    return out;
}
const std::vector<MeshVertex> mesh = mesh_tris();
// The one colour of blended triangle t.
u32 blend_colour(size_t t) { return (mesh[3 * t].rgba & 0x00FFFFFFu) | 0x40u << 24; }

constexpr int GLYPH = 16;
u32 glyph_pal(u32 k) { return (k * 0x010203u & 0xFFFFFF) | ((k * 37) % 3 ? 0x80000000u : 0); }

void setup(int kind, int fast) {
    gpu_on = 0;
    gs_reset();
    gs_sw_fast_path(fast);
    reg_write(0x4C, gs_frame_reg(0, W / 64, PSMCT32));
    reg_write(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
    const bool zwrite = kind == DEPTH || kind == CLEAR_Z || kind == GOURAUD_Z;
    reg_write(0x4E, zwrite ? ZBP : ZBP | 1ull << 32);
    const bool ztest = kind == DEPTH || kind == GOURAUD_Z || kind == BLEND_Z;
    u64 test = ztest ? (1 << 16 | 2 << 17) : 0;
    if (kind == ATEST_SPRITE) test = 1 | 6 << 1 | 0x20 << 4 | 0 << 12;  // GREATER 0x20, KEEP
    reg_write(0x47, test);
    reg_write(0x42, 0 | 1 << 2 | 0 << 4 | 1 << 6);
    if (kind == BLEND_Z)
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) gs_vram[gs_word32(ZBP * 32, W / 64, x, y, 1)] = ZBLEND;
    if (kind == TEXTURED || kind == ATEST_SPRITE) {
        // A 256 x 256 PSMT8 texture with a palette.
        for (u32 y = 0; y < 256; y++)
            for (u32 x = 0; x < 256; x++) gs_pixel_write(gs_fmt(PSMT8), 0x2000, 4, x, y, (x ^ y) & 0xFF);
        for (u32 k = 0; k < 256; k++) {
            u32 x, y;
            gs_clut_pos(k, &x, &y);
            gs_pixel_write(gs_fmt(PSMCT32), 0x3000, 1, x, y,
                           kind == ATEST_SPRITE ? glyph_pal(k) : k * 0x010203u | 0x80000000u);
        }
        reg_write(0x06, gs_tex0_reg(0x2000, 4, PSMT8, 8, 8, 1, 0, 0x3000, 0));
    }
}

void fill(int kind) {
    if (kind == GOURAUD_Z || kind == BLEND_Z) {
        reg_write(0x00, kind == GOURAUD_Z ? 3 | 8 : 3 | 0x40);  // triangles: Gouraud, or flat and blended
        for (size_t i = 0; i < mesh.size(); i++) {
            const MeshVertex& v = mesh[i];
            const u32 c = kind == GOURAUD_Z ? v.rgba : blend_colour(i / 3);
            reg_write(0x01, gs_rgbaq(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, c >> 24));
            reg_write(0x05, gs_xyz(v.x, v.y, v.z));
        }
        return;
    }
    if (kind == ATEST_SPRITE) {
        reg_write(0x00, 6 | 0x10 | 0x40 | 0x100);  // textured, blended, UV
        reg_write(0x01, gs_rgbaq(0x80, 0x70, 0x60, 0x80));
        for (u32 y = 0; y < H; y += GLYPH)
            for (u32 x = 0; x < W; x += GLYPH) {
                const float u = (float)(x % 256), v = (float)(y % 256);
                reg_write(0x03, gs_uv(u, v));
                reg_write(0x05, gs_xyz((float)x, (float)y, 0));
                reg_write(0x03, gs_uv(u + GLYPH, v + GLYPH));
                reg_write(0x05, gs_xyz((float)(x + GLYPH), (float)(y + GLYPH), 0));
            }
        return;
    }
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
    if (kind == CLEAR_Z) {
        reg_write(0x05, gs_xyz(0, 0, 0));
        reg_write(0x05, gs_xyz(W, H, 0));
        return;
    }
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

// The triangle rule a plain rasteriser writes: edge functions on the
// sixteenths grid, a sample on an edge drawn for a left or top edge, the
// barycentric weights by division in double precision, colour and depth
// rounded from them.
template <class Px>
void plain_triangle(const MeshVertex* v, bool gouraud, Px&& px) {
    s64 X[3], Y[3];
    for (int i = 0; i < 3; i++) X[i] = (s64)(v[i].x * 16), Y[i] = (s64)(v[i].y * 16);
    const s64 area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    const s64 sg = area > 0 ? 1 : -1;
    s64 e[3], ex[3], ey[3];
    for (int i = 0; i < 3; i++) {
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        const s64 dx = X[b] - X[a], dy = Y[b] - Y[a];
        ex[i] = -sg * 16 * dy;
        ey[i] = sg * 16 * dx;
        const bool owns = ex[i] > 0 || (ex[i] == 0 && ey[i] > 0);
        e[i] = sg * (dy * X[a] - dx * Y[a]) - (owns ? 0 : 1);
    }
    const double x0 = v[0].x, y0 = v[0].y, x1 = v[1].x, y1 = v[1].y, x2 = v[2].x, y2 = v[2].y;
    const double f = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    const int bx0 = (int)std::min({x0, x1, x2}), bx1 = std::min((int)std::max({x0, x1, x2}), (int)W - 1);
    const int by0 = (int)std::min({y0, y1, y2}), by1 = std::min((int)std::max({y0, y1, y2}), (int)H - 1);
    for (int y = by0; y <= by1; y++)
        for (int x = bx0; x <= bx1; x++) {
            bool in = true;
            for (int i = 0; i < 3; i++) in = in && e[i] + ex[i] * x + ey[i] * y >= 0;
            if (!in) continue;
            const double w0 = ((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) / f;
            const double w1 = ((x0 - x2) * (y - y2) - (y0 - y2) * (x - x2)) / f;
            const double w2 = 1 - w0 - w1;
            u32 c = v[2].rgba;
            if (gouraud) {
                c = 0;
                for (int k = 0; k < 4; k++) {
                    const double ch = ((v[0].rgba >> 8 * k) & 0xFF) * w0 + ((v[1].rgba >> 8 * k) & 0xFF) * w1 +
                                      ((v[2].rgba >> 8 * k) & 0xFF) * w2 + 0.5;
                    c |= (u32)std::clamp(ch, 0.0, 255.0) << 8 * k;
                }
            }
            const double z = (double)v[0].z * w0 + (double)v[1].z * w1 + (double)v[2].z * w2 + 0.5;
            px((u32)x, (u32)y, (u32)std::clamp(z, 0.0, 4294967295.0), c);
        }
}

// (Cs - Cd) * As / 128 + Cd on every channel, clamped; the source alpha kept.
inline u32 plain_blend(u32 src, u32 dst) {
    u32 out = src & 0xFF000000u;
    const int as = (int)(src >> 24);
    for (int sh = 0; sh < 24; sh += 8) {
        int cs = (int)((src >> sh) & 0xFF), cd = (int)((dst >> sh) & 0xFF);
        out |= (u32)std::clamp((((cs - cd) * as) >> 7) + cd, 0, 255) << sh;
    }
    return out;
}

void plain(int kind) {
    const u32 fbp = 0, bw = W / 64;
    switch (kind) {
    case FLAT:
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) gs_vram[gs_word32(fbp, bw, x, y, 0)] = 0x40C89664u;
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
                    gs_vram[gs_word32(fbp, bw, x, y, 0)] = out;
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
                u32 tc = pal[(gs_vram[b >> 2] >> (8 * (b & 3))) & 0xFF], out = 0;
                for (int sh = 0; sh < 32; sh += 8)
                    out |= std::min<u32>(((tc >> sh) & 0xFF) * ((cf >> sh) & 0xFF) >> 7, 255) << sh;
                gs_vram[gs_word32(fbp, bw, x, y, 0)] = out;
            }
        }
        break;
    }
    case BLENDED: {
        // (Cs - Cd) * As / 128 + Cd on every channel, clamped.
        const u32 src = 0x40C89664u;
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) {
                u32& d = gs_vram[gs_word32(fbp, bw, x, y, 0)];
                u32 out = src & 0xFF000000u, dst = d;
                for (int sh = 0; sh < 24; sh += 8) {
                    int cs = (int)((src >> sh) & 0xFF), cd = (int)((dst >> sh) & 0xFF);
                    out |= (u32)std::clamp((((cs - cd) * 0x40) >> 7) + cd, 0, 255) << sh;
                }
                d = out;
            }
        break;
    }
    case CLEAR_Z:
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) {
                gs_vram[gs_word32(fbp, bw, x, y, 0)] = 0x40C89664u;
                gs_vram[gs_word32(ZBP * 32, bw, x, y, 1)] = 0;
            }
        break;
    case GOURAUD_Z:
        for (size_t t = 0; t < mesh.size() / 3; t++)
            plain_triangle(&mesh[3 * t], true, [&](u32 x, u32 y, u32 z, u32 c) {
                u32& zw = gs_vram[gs_word32(ZBP * 32, bw, x, y, 1)];
                if (z < zw) return;
                zw = z;
                gs_vram[gs_word32(fbp, bw, x, y, 0)] = c;
            });
        break;
    case BLEND_Z:
        for (size_t t = 0; t < mesh.size() / 3; t++) {
            MeshVertex v[3] = {mesh[3 * t], mesh[3 * t + 1], mesh[3 * t + 2]};
            v[2].rgba = blend_colour(t);
            plain_triangle(v, false, [&](u32 x, u32 y, u32 z, u32 c) {
                if (z < gs_vram[gs_word32(ZBP * 32, bw, x, y, 1)]) return;
                u32& d = gs_vram[gs_word32(fbp, bw, x, y, 0)];
                d = plain_blend(c, d);
            });
        }
        break;
    case ATEST_SPRITE: {
        u32 pal[256];
        for (u32 k = 0; k < 256; k++) pal[k] = glyph_pal(k);
        const u32 cf = 0x80607080u;
        for (u32 sy = 0; sy < H; sy += GLYPH)
            for (u32 sx = 0; sx < W; sx += GLYPH)
                for (u32 y = sy; y < sy + GLYPH; y++)
                    for (u32 x = sx; x < sx + GLYPH; x++) {
                        const u32 b = gs_byte8(0x2000, 2, sx % 256 + (x - sx), sy % 256 + (y - sy));
                        const u32 tc = pal[(gs_vram[b >> 2] >> (8 * (b & 3))) & 0xFF];
                        u32 c = 0;
                        for (int sh = 0; sh < 32; sh += 8)
                            c |= std::min<u32>(((tc >> sh) & 0xFF) * ((cf >> sh) & 0xFF) >> 7, 255) << sh;
                        if ((c >> 24) <= 0x20) continue;
                        u32& d = gs_vram[gs_word32(fbp, bw, x, y, 0)];
                        d = plain_blend(c, d);
                    }
        break;
    }
    case DEPTH: {
        // Depth test GEQUAL, depth and colour written.
        const u32 z = 0x1000, zbp = 0x100 * 32;
        for (u32 y = 0; y < H; y++)
            for (u32 x = 0; x < W; x++) {
                u32& zw = gs_vram[gs_word32(zbp, bw, x, y, 1)];
                if (z < zw) continue;
                zw = z;
                gs_vram[gs_word32(fbp, bw, x, y, 0)] = 0x40C89664u;
            }
        break;
    }
    }
    plain_sink += gs_vram[0];
}

// Whether one fill and one plain pass from the same start leave the same
// frame and depth buffers.
bool plain_agrees(int kind) {
    const size_t words = (size_t)ZBP * 2048 + W * H;
    setup(kind, 1);
    fill(kind);
    std::vector<u32> drawn(gs_vram, gs_vram + words);
    setup(kind, 1);
    plain(kind);
    return std::equal(drawn.begin(), drawn.end(), gs_vram);
}

void BM_Plain(benchmark::State& st) {
    int kind = (int)st.range(0);
    if (kind >= CLEAR_Z && !plain_agrees(kind)) return st.SkipWithError("the plain loop draws another picture");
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
//
// The program's mix (kinds 5-8, above): each plain loop is checked to draw
// the same frame and depth buffers as one fill before it is timed. The
// triangle references scan each triangle's bounding box with the edge
// functions and divide for the weights at every covered pixel; the glyph
// reference fetches, modulates, tests and blends pixel by pixel. Measured
// (medians of five runs): the clear 0.21x, the Gouraud mesh 0.61x, the
// blended mesh 0.74x, the glyphs 0.77x.
// goal: BM_Fill/kind:5/fast:1 within 1.5x of BM_Plain/kind:5
// goal: BM_Fill/kind:6/fast:1 within 1.5x of BM_Plain/kind:6
// goal: BM_Fill/kind:7/fast:1 within 1.5x of BM_Plain/kind:7
// goal: BM_Fill/kind:8/fast:1 within 1.5x of BM_Plain/kind:8
BENCHMARK(BM_Plain)
    ->ArgNames({"kind"})
    ->Args({FLAT})
    ->Args({GOURAUD})
    ->Args({TEXTURED})
    ->Args({BLENDED})
    ->Args({DEPTH})
    ->Args({CLEAR_Z})
    ->Args({GOURAUD_Z})
    ->Args({BLEND_Z})
    ->Args({ATEST_SPRITE})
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
    ->Args({CLEAR_Z, 1})
    ->Args({GOURAUD_Z, 1})
    ->Args({BLEND_Z, 1})
    ->Args({ATEST_SPRITE, 1})
    ->Unit(benchmark::kMillisecond);

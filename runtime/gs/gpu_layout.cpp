// The device-free arithmetic of the GPU renderer (see gpu_layout.h).
#include "runtime/gs/gpu_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// ---- Internal resolution ----------------------------------------------------

int gpu_auto_scale(int w, int h, int num, int den) {
    // A negative size counts as zero and ends at the lower limit of 2.
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    int hq = std::min(h, (int)((long long)num * w / den));
    int a = (hq + 447) / 448;
    // The first factor is hq / 448 rounded up; the second is one and a half times that, held at 4
    // from hq 1196 on, where it would reach 5. A 1920 x 1080 window at 3:4 keeps hq 1080, which
    // gives 3 and 4, so the factor is 4.
    int b = 3 * hq > 3585 ? 4 : (3 * hq / 2 + 447) / 448;
    return std::clamp(std::max(a, b), 2, 8);
}

int gpu_pick_scale(const char* text, int win_w, int win_h, int* fixed) {
    *fixed = 0;
    if (text) {
        // atoi stops at the first character that is no digit and gives 0 for text without a
        // number, so such text and factors outside 1..8 fall through to the window size.
        int v = std::atoi(text);
        if (v >= 1 && v <= 8) {
            *fixed = 1;
            return v;
        }
    }
    if (win_w > 0 && win_h > 0) return gpu_auto_scale(win_w, win_h, 3, 4);
    return 2;
}

// ---- Pipelines ---------------------------------------------------------------

int gpu_two_pass(const DrawRecord& d) {
    // ATST 0 and 1 have a result known in advance, so gpu_draw_mode settles them in one draw
    // whatever AFAIL says.
    return d.ate && d.atst >= 2 && (d.afail == 1 || d.afail == 3);
}

GpuDrawMode gpu_draw_mode(const DrawRecord& d, int pass) {
    GpuDrawMode m{};
    u32 k = d.fbmsk;
    // A channel leaves the mask only when all eight of its bits in fbmsk are set: 0xFF000000 gives
    // mask 7, while a partly masked byte keeps its channel on.
    if ((k & 0xFF) != 0xFF) m.mask |= 1;
    if (((k >> 8) & 0xFF) != 0xFF) m.mask |= 2;
    if (((k >> 16) & 0xFF) != 0xFF) m.mask |= 4;
    if ((k >> 24) != 0xFF && d.psm != PSMCT24) m.mask |= 8;
    m.depth_write = d.depth_write ? 1 : 0;
    if (!d.ate || d.atst == 1) return m;
    // With ATST 0 all fragments fail, so AFAIL alone decides what is written and the shader need
    // not test. Only AFAIL 0 turns the test on, to discard everything.
    if (d.atst == 0) {
        switch (d.afail) {
        case 0: m.atest_on = 1; break;  // every fragment fails
        case 1: m.depth_write = 0; break;
        case 2: m.mask = 0; break;
        default: m.depth_write = 0, m.mask &= ~8u; break;
        }
        return m;
    }
    m.atest_on = 1;
    if (d.afail == 0 || d.afail == 2) {
        m.fail_mode = (s32)d.afail;
        return m;
    }
    // Passes 0 and 1 keep fail_mode 0 and draw the fragments that pass. Pass 2 draws the others,
    // with depth writes off and, for AFAIL 3, without alpha, so the two passes together cover each
    // fragment once.
    if (pass == 2) {
        m.depth_write = 0;
        if (d.afail == 3) m.mask &= ~8u;
        m.fail_mode = 4;
    }
    return m;
}

// Two draws with equal keys share a pipeline, so pipeline state taken from the record or the mode
// needs bits of its own here. ALPHA byte 0x44 with blending on, depth test 2, depth write and mask
// 15 gives 0x1F544.
u64 gpu_pipe_key(const DrawRecord& d, const GpuDrawMode& m) {
    u64 key = 0;
    // Without blending the ALPHA bits stay 0, so opaque draws that differ only in ALPHA share one
    // pipeline.
    if (d.abe) key = (d.alpha & 0xFF) | 1u << 8;
    key |= (u64)(d.depth_test & 7) << 9;
    key |= (u64)(m.depth_write & 1) << 12;
    key |= (u64)(m.mask & 15) << 13;
    key |= (u64)(m.shader_blend & 1) << 17;
    return key;
}

namespace {

// Rows by (A, B, D) with Cs 0, Cd 1, zero 2: A * 9 + B * 3 + D.
constexpr u8 Z = BF_ZERO, O = BF_ONE, F = BF_F, N = BF_ONE_MINUS_F;
// Each row is source factor, operation and destination factor for (A - B) * F + D. ALPHA 0x44 has
// A 0, B 1 and D 1, hence row 4: Cs * F + Cd * (1 - F).
constexpr u8 blend_rows[27][3] = {
    {O, BO_ADD, Z}, {Z, BO_ADD, O}, {Z, BO_ADD, Z},     // Cs Cs *
    {F, BO_ADD, N}, {F, BO_ADD, N}, {F, BO_SUB, F},     // Cs Cd *
    {F, BO_ADD, Z}, {F, BO_ADD, O}, {F, BO_ADD, Z},     // Cs 0 *
    {N, BO_ADD, F}, {F, BO_ADD, N}, {F, BO_REVSUB, F},  // Cd Cs *
    {O, BO_ADD, Z}, {Z, BO_ADD, O}, {Z, BO_ADD, Z},     // Cd Cd *
    {O, BO_ADD, F}, {F, BO_ADD, N}, {Z, BO_ADD, F},     // Cd 0 *
    {F, BO_ADD, N}, {F, BO_REVSUB, O}, {Z, BO_ADD, Z},  // 0 Cs *
    {O, BO_SUB, F}, {F, BO_ADD, N}, {Z, BO_ADD, Z},     // 0 Cd *
    {O, BO_ADD, Z}, {Z, BO_ADD, O}, {Z, BO_ADD, Z},     // 0 0 *
};

int blend_row(u32 a) {
    // Selector 3 is folded onto 2 (zero), which keeps the row within 0..26. The C bits (4 and 5)
    // are left out because gpu_blend turns them into the kind of F.
    auto sel = [](u32 v) { return v >= 2 ? 2u : v; };
    return (int)(sel(a & 3) * 9 + sel((a >> 2) & 3) * 3 + sel((a >> 6) & 3));
}

}  // namespace

GpuBlend gpu_blend(u32 alpha_byte) {
    const u8* r = blend_rows[blend_row(alpha_byte)];
    u32 c = (alpha_byte >> 4) & 3;
    u8 f = c == 0 ? FK_SRC_ALPHA : c == 1 ? FK_DST_ALPHA : FK_CONSTANT;
    return GpuBlend{r[0], r[1], r[2], f};
}

int gpu_blend_approximate(u32 alpha_byte) {
    // Row 6, for example, is Cs * F + Cs and would need a source factor of 1 + F. The four factors
    // have none, so the table settles for Cs * F.
    switch (blend_row(alpha_byte)) {
    case 3: case 6: case 10: case 16: case 18: case 22: return 1;
    default: return 0;
    }
}

int gpu_strong_blend(const DrawRecord& d, const DrawVertex* v, u32 tex_alpha) {
    if (!d.abe) return 0;
    u32 c = (u32)(d.alpha >> 4) & 3;
    // FIX sits in bits 32 to 39 of ALPHA. Exactly 0x80 means 1.0, which the blend unit can still
    // represent, so only larger values count.
    if (c >= 2) return ((d.alpha >> 32) & 0xFF) > 0x80;
    if (c == 1) return 0;
    float af = 0;
    // Interpolated alpha cannot exceed the largest vertex alpha, so the maximum over the vertices
    // is a safe upper bound for the whole draw.
    for (u32 i = 0; i < d.count; i++) af = std::max(af, v[i].a);
    float a = af;
    if (d.tme && d.tcc) {
        float at = (float)std::min(tex_alpha, 255u);
        // The bound follows the texture function: 0 multiplies with 128 as one, 2 adds, the others
        // take the texel's alpha. A texel of 255 with vertex alpha 128 gives 255, a strong blend;
        // a texel of 128 gives 128, which is not.
        a = d.tfx == 0 ? at * af / 128.0f : d.tfx == 2 ? at + af : at;
    }
    return a > 128.0f;
}

namespace {

struct Bounds {
    float minx, maxx, miny, maxy;
};

Bounds bounds_of(const DrawVertex* v, u32 n) {
    // The first vertex seeds the box, so n must be at least 1; callers rule out empty draws
    // beforehand.
    Bounds b{v[0].x, v[0].x, v[0].y, v[0].y};
    for (u32 i = 1; i < n; i++) {
        b.minx = std::min(b.minx, v[i].x), b.maxx = std::max(b.maxx, v[i].x);
        b.miny = std::min(b.miny, v[i].y), b.maxy = std::max(b.maxy, v[i].y);
    }
    return b;
}

// Six vertices on two x and two y values: a rectangle of two triangles.
bool rectangle(const DrawVertex* v) {
    // Exact float comparison works here because the bounds are copies of the vertices' own values.
    Bounds b = bounds_of(v, 6);
    for (int i = 0; i < 6; i++)
        if ((v[i].x != b.minx && v[i].x != b.maxx) || (v[i].y != b.miny && v[i].y != b.maxy)) return false;
    return true;
}

}  // namespace

u32 gpu_blend_run(const DrawVertex* v, u32 from, u32 count, GpuBox* box) {
    // Pixel centres covered lie inside the vertices' box; boxes that only
    // touch share no pixel. The run is limited so that the test stays cheap.
    constexpr int RUN_MAX = 256;
    Bounds seen[RUN_MAX];
    int n = 0;
    Bounds all{};
    u32 at = from;
    while (at + 3 <= count && n < RUN_MAX) {
        // The count is checked first, so that rectangle never reads beyond the draw's last vertex.
        u32 k = at + 6 <= count && rectangle(v + at) ? 6 : 3;
        Bounds b = bounds_of(v + at, k);
        bool overlap = false;
        // The comparisons are strict: boxes spanning x 0..16 and 16..32 do not overlap and may
        // stay in one run.
        for (int i = 0; i < n && !overlap; i++)
            overlap = b.minx < seen[i].maxx && seen[i].minx < b.maxx && b.miny < seen[i].maxy && seen[i].miny < b.maxy;
        // The overlapping primitive is left for the next run, which starts at the returned index.
        // The first primitive has nothing to overlap, so a run with at least one full triangle
        // always advances.
        if (overlap) break;
        if (n == 0) all = b;
        all = Bounds{std::min(all.minx, b.minx), std::max(all.maxx, b.maxx), std::min(all.miny, b.miny),
                     std::max(all.maxy, b.maxy)};
        seen[n++] = b;
        at += k;
    }
    // One or two stray vertices are consumed here, so a caller that loops until count still ends.
    // `from` must be below count, since the box below is taken from its vertex.
    if (at == from) at = std::min(count, from + 3);  // fewer than three vertices left
    if (n == 0) all = bounds_of(v + from, at - from);
    auto edge = [](float f, bool up) {
        // A NaN fails comparison with itself and becomes 0 before the cast. Low edges round down
        // and high edges up, so x 10.4..20.2 becomes 10..21 and no covered pixel is lost.
        if (!(f == f)) return (s32)0;
        float r = up ? std::ceil(f) : std::floor(f);
        return (s32)std::clamp(r, 0.0f, 1024.0f);
    };
    *box = GpuBox{edge(all.minx, false), edge(all.miny, false), edge(all.maxx, true), edge(all.maxy, true)};
    if (box->x1 <= box->x0 || box->y1 <= box->y0) *box = GpuBox{0, 0, 0, 0};
    return at;
}

int gpu_squeezed(const DrawRecord& d, int frame_edge, int frame_overscan) {
    // This governs the scissor only: gpu_widescreen exempts nothing but backdrops of edge frames,
    // so with overscan draws the vertices are squeezed although the answer here is 0.
    return d.screen_space && !frame_overscan && !(frame_edge && d.backdrop);
}

GpuRect gpu_scissor(const DrawRecord& d, int scale, int squeeze) {
    // The record's right and bottom scissor bounds are inclusive, hence the + 1 before scaling to
    // an exclusive edge.
    long long x0 = (long long)d.sc_x0 * scale, x1 = ((long long)d.sc_x1 + 1) * scale;
    long long y0 = (long long)d.sc_y0 * scale, y1 = ((long long)d.sc_y1 + 1) * scale;
    if (squeeze) {
        float half = (float)d.fbw * 32.0f, s = d.hud_shift;
        // full_scissor marks a draw whose triangles gpu_hud_shifts has moved one by one. No single
        // shift fits its scissor any more, so the whole buffer width of fbw * 64 pixels is opened.
        if (d.full_scissor) {
            x0 = 0;
            x1 = (long long)std::trunc(2.0f * half) * scale;
        } else {
            // The same mapping that gpu_widescreen applies to the vertices, so the scissor stays
            // on its content. With fbw 10, no shift and scale 2, the range 0..639 becomes
            // 160..1120.
            x0 = (long long)std::trunc((((float)d.sc_x0 - half) * 0.75f + half + s) * scale);
            x1 = (long long)std::trunc((((float)d.sc_x1 + 1 - half) * 0.75f + half + s) * scale);
        }
    }
    // An off-centre shift can push the squeezed range past the target's
    // edges; Vulkan rejects a negative scissor.
    long long side = 1024LL * scale;
    x0 = std::clamp(x0, 0LL, side), x1 = std::clamp(x1, 0LL, side);
    y0 = std::clamp(y0, 0LL, side), y1 = std::clamp(y1, 0LL, side);
    return GpuRect{(s32)x0, (s32)y0, (s32)std::max(x1 - x0, 0LL), (s32)std::max(y1 - y0, 0LL)};
}

// ---- Frames -------------------------------------------------------------------

GpuBox rect_clamp(float x0, float y0, float x1, float y1) {
    // The negated comparisons send NaN to the outer limit, 0 for a low edge and 1024 for a high
    // one, so a bad coordinate widens the box. The limits are also tested before the casts, which
    // keeps those in range.
    auto lo = [](float v) { return !(v > 0.0f) ? 0 : v >= 1024.0f ? 1024 : (s32)v; };
    auto hi = [](float v) { return !(v < 1024.0f) ? 1024 : v <= 0.0f ? 0 : (s32)std::ceil(v); };
    GpuBox b{lo(x0), lo(y0), hi(x1), hi(y1)};
    if (b.y0 >= b.y1 || b.x0 >= b.x1) return GpuBox{0, 0, 0, 0};
    return b;
}

namespace {

// The vertices of a draw, or none when its range lies outside the array.
bool draw_range(const SealedFrame* f, const DrawRecord& d, u32* first, u32* count) {
    // Subtracting from nverts avoids the wrap that first + count could suffer, and the test on
    // first before it keeps the difference from going below zero.
    if (d.count == 0 || d.first >= f->nverts || d.count > f->nverts - d.first) return false;
    *first = d.first;
    *count = d.count;
    return true;
}

}  // namespace

GpuBox gpu_sample_box(const DrawRecord& d, const DrawVertex* v) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool whole = false;
    for (u32 i = 0; i < d.count; i++) {
        float s, t;
        if (d.fst) {
            s = v[i].s, t = v[i].t;
        } else {
            // Without a positive q the projected coordinate means nothing, and NaN fails the test
            // as well. The draw is then taken to read the whole target.
            if (!(v[i].q > 0.0f)) {
                whole = true;
                break;
            }
            s = v[i].s / v[i].q * (float)d.tex_w, t = v[i].t / v[i].q * (float)d.tex_h;
        }
        x0 = std::min(x0, s), x1 = std::max(x1, s), y0 = std::min(y0, t), y1 = std::max(y1, t);
    }
    if (whole || d.count == 0) return GpuBox{0, 0, 1024, 1024};
    // A negative region[0] means that no region limits the coordinates. The upper bounds are
    // inclusive, hence the + 1.
    if (d.region[0] >= 0.0f) {
        x0 = std::max(x0, d.region[0]), y0 = std::max(y0, d.region[1]);
        x1 = std::min(x1, d.region[2] + 1), y1 = std::min(y1, d.region[3] + 1);
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
    }
    // Two texels of margin on each side cover the neighbours that filtering reads.
    GpuBox b = rect_clamp(x0 - 2, y0 - 2, x1 + 2, y1 + 2);
    // A non-empty box has x1 above 0, so 0 here means empty. One texel is returned instead, so a
    // copy of this box has a size.
    if (b.x1 == 0) return GpuBox{0, 0, 1, 1};
    return b;
}

GpuBox gpu_touched_box(const DrawRecord& d, const DrawVertex* v, int whole_width) {
    if (d.count == 0) return GpuBox{0, 0, 0, 0};
    Bounds b = bounds_of(v, d.count);
    // One pixel of margin allows for rounding at the edges; the scissor then cuts the box back.
    float x0 = b.minx - 1, x1 = b.maxx + 1;
    if (whole_width) x0 = (float)d.sc_x0, x1 = (float)d.sc_x1 + 1;
    x0 = std::max(x0, (float)d.sc_x0), x1 = std::min(x1, (float)d.sc_x1 + 1);
    float y0 = std::max(b.miny - 1, (float)d.sc_y0), y1 = std::min(b.maxy + 1, (float)d.sc_y1 + 1);
    return rect_clamp(x0, y0, x1, y1);
}

int gpu_letterbox(const SealedFrame* f, const DrawVertex* v) {
    bool top = false, bottom = false;
    for (u32 i = 0; i < f->ndraws && !(top && bottom); i++) {
        const DrawRecord& d = f->draws[i];
        u32 first, n;
        if (d.tme || !d.screen_space || !draw_range(f, d, &first, &n) || n % 3) continue;
        const DrawVertex& p = v[first];
        // The first vertex stands for the whole draw: nearly black, and nearly opaque on the scale
        // where 128 is full.
        if (p.r > 1 || p.g > 1 || p.b > 1 || p.a < 126) continue;
        float W = (float)d.fbw * 64.0f, H = (float)d.sc_y1 + 1;
        for (u32 k = 0; k < n; k += 3) {
            // Triangles are tested singly, because either half of a rectangle already has the
            // rectangle's full box.
            Bounds b = bounds_of(v + first + k, 3);
            if (!(b.minx <= 1 && b.maxx >= W - 1)) continue;
            // Each bar must be at least 16 lines high and stay within its outer quarter. For H 448
            // the top bar ends between 16 and 112, and the bottom bar starts between 336 and 432.
            if (b.miny <= 1 && b.maxy >= 16 && b.maxy <= H / 4) top = true;
            else if (b.maxy >= H - 1 && b.miny <= H - 16 && b.miny >= 0.75f * H) bottom = true;
        }
    }
    return top && bottom;
}

int gpu_frame_edge(const SealedFrame* f) {
    for (u32 i = 0; i < f->ndraws; i++)
        if (f->draws[i].reaches_edges) return 1;
    return 0;
}

int gpu_frame_overscan(const SealedFrame* f, int wide_2d) {
    if (!wide_2d) return 0;
    for (u32 i = 0; i < f->ndraws; i++)
        if (f->draws[i].overscan) return 1;
    return 0;
}

int gpu_frame_targets(const SealedFrame* f, const DrawVertex* v, int frame_overscan,
                      GpuFrameTarget* out, int max) {
    int n = 0;
    for (u32 i = 0; i < f->ndraws; i++) {
        const DrawRecord& d = f->draws[i];
        int k = 0;
        while (k < n && out[k].fbp != d.fbp) k++;
        if (k == n) {
            // A full list skips only new targets; the loop goes on so that later draws still add
            // flags to the targets already listed.
            if (n == max) continue;
            out[n++] = GpuFrameTarget{d.fbp, 0, 0, 0};
        }
        GpuFrameTarget& t = out[k];
        if (d.reaches_edges) t.edge = 1;
        else if (frame_overscan && d.overscan) t.edge = 1;
        if (d.tme) {
            t.content = 1;
            if (d.screen_space) t.flat2d = 1;
        } else if (d.backdrop) {
            // an untextured backdrop changes neither
        } else if (d.screen_space) {
            t.content = t.flat2d = 1;
        } else {
            // An untextured draw that is not screen-space counts as content unless it spans the
            // full buffer width, as a plain fill does. A draw with an invalid vertex range counts
            // as content.
            u32 first, cnt;
            bool whole = false;
            if (draw_range(f, d, &first, &cnt)) {
                Bounds b = bounds_of(v + first, cnt);
                whole = b.minx <= 0.5f && b.maxx >= (float)d.fbw * 64.0f - 0.5f;
            }
            if (!whole) t.content = 1;
        }
    }
    return n;
}

// ---- Widescreen -------------------------------------------------------------------

namespace {

// One piece of the HUD that moves as a whole: a single triangle, or a panel draw with its scissor
// as box. parent links pieces into groups, and ext_min and ext_max are meaningful only on a
// group's root.
struct Unit {
    Bounds bb;
    u32 udraw;
    s32 ufirst;  // -1: the whole draw
    int stays, slot, parent;
    float ext_min, ext_max;
};

int find_root(std::vector<Unit>& u, int i) {
    while (u[i].parent != i) {
        // Each step points a piece at its grandparent, which keeps the chains short for later
        // look-ups.
        u[i].parent = u[u[i].parent].parent;
        i = u[i].parent;
    }
    return i;
}

void join(std::vector<Unit>& u, int earlier, int later) {
    int a = find_root(u, earlier), b = find_root(u, later);
    if (a != b) u[b].parent = a;
}

bool within(const Bounds& in, float x0, float x1, float y0, float y1, float slack) {
    return in.minx >= x0 - slack && in.maxx <= x1 + slack && in.miny >= y0 - slack &&
           in.maxy <= y1 + slack;
}

}  // namespace

void gpu_hud_shifts(SealedFrame* f, DrawVertex* v, int edge, int hud_edges, int battle) {
    // Cleared before the early return, so that gpu_scissor never sees a flag left from an earlier
    // pass.
    for (u32 i = 0; i < f->ndraws; i++) f->draws[i].full_scissor = 0;
    if (!edge || !hud_edges) return;
    std::vector<Unit> units;
    for (u32 i = 0; i < f->ndraws && units.size() < 4096; i++) {
        DrawRecord& d = f->draws[i];
        u32 first, n;
        // A draw that already carries a shift from the mid-depth or portrait step is left out,
        // which is why those steps must run first.
        if (!draw_range(f, d, &first, &n) || !d.screen_space || d.backdrop || d.mid_depth ||
            d.hud_shift != 0.0f)
            continue;
        if (d.panel && d.sc_y1 - d.sc_y0 <= 299 && d.sc_y1 >= d.sc_y0) {
            Bounds b{(float)d.sc_x0, (float)d.sc_x1 + 1, (float)d.sc_y0, (float)d.sc_y1 + 1};
            units.push_back(Unit{b, i, -1, 0, 0, 0, 0, 0});
        } else if (n % 3 == 0) {
            for (u32 k = 0; k < n && units.size() < 4096; k += 3)
                units.push_back(Unit{bounds_of(v + first + k, 3), i, (s32)(first + k), 0, 0, 0, 0, 0});
        }
    }
    for (Unit& u : units) {
        const DrawRecord& d = f->draws[u.udraw];
        float W = (float)d.fbw * 64.0f;
        if (u.bb.maxx - u.bb.minx > W - 2) u.stays = 1;
        if (battle && !u.stays && u.ufirst >= 0 && W >= 400 && (u.bb.miny + u.bb.maxy) / 2 >= 312) {
            u.stays = 1;
            if (u.bb.maxx - u.bb.minx <= 1.2f * W / 3) {
                float cx = (u.bb.minx + u.bb.maxx) / 2;
                u.slot = cx < W / 3 ? 1 : cx > 2 * W / 3 ? 3 : 2;
            }
        }
    }
    // Sorting by left edge lets the pair loops below stop at the first piece that starts too far
    // right. Parents are indices into this order, so they are set only afterwards.
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.bb.minx < b.bb.minx; });
    int n = (int)units.size();
    for (int i = 0; i < n; i++) units[i].parent = i;
    // First grouping: pieces whose boxes touch or lie within 2 pixels of each other in both
    // directions.
    for (int o = 0; o < n; o++) {
        if (units[o].stays) continue;
        const Bounds& a = units[o].bb;
        for (int k = o + 1; k < n && units[k].bb.minx <= a.maxx + 2; k++) {
            const Bounds& b = units[k].bb;
            if (!units[k].stays && a.miny <= b.maxy + 2 && b.miny <= a.maxy + 2) join(units, o, k);
        }
    }
    auto height = [](const Bounds& b) { return b.maxy - b.miny; };
    // Second grouping, for rows of low pieces such as text: gaps of up to 24 pixels are bridged if
    // both are at most 28 high and share half the lower one's height.
    for (int o = 0; o < n; o++) {
        if (units[o].stays || units[o].slot || height(units[o].bb) > 28) continue;
        const Bounds& a = units[o].bb;
        for (int k = o + 1; k < n && units[k].bb.minx <= a.maxx + 24; k++) {
            const Bounds& b = units[k].bb;
            if (units[k].stays || units[k].slot || height(b) > 28) continue;
            float overlap = std::min(a.maxy, b.maxy) - std::max(a.miny, b.miny);
            if (overlap >= 0.5f * std::min(height(a), height(b))) join(units, o, k);
        }
    }
    for (int i = 0; i < n; i++) units[i].ext_min = 1e30f, units[i].ext_max = -1e30f;
    for (int i = 0; i < n; i++) {
        int r = find_root(units, i);
        // Every parent now names the root directly, so the next loop can read the group's extent
        // without a search.
        units[i].parent = r;
        units[r].ext_min = std::min(units[r].ext_min, units[i].bb.minx);
        units[r].ext_max = std::max(units[r].ext_max, units[i].bb.maxx);
    }
    for (int i = 0; i < n; i++) {
        Unit& u = units[i];
        DrawRecord& d = f->draws[u.udraw];
        float t = (float)d.fbw * 32.0f, shift = 0;
        if (u.slot == 1) shift = -0.25f * t;
        else if (u.slot == 3) shift = 0.25f * t;
        else if (!u.stays) {
            const Unit& r = units[u.parent];
            // Only a group wholly on one side of the centre moves. With t 320 the left shift is
            // -80, and x 0, which the squeeze takes to 80, lands back on 0. A group across the
            // centre stays.
            if (r.ext_max <= t) shift = -0.25f * t;
            else if (r.ext_min >= t) shift = 0.25f * t;
        }
        if (u.ufirst < 0) {
            d.hud_shift = shift;
        } else if (shift != 0.0f) {
            // The squeeze still to come multiplies by 0.75, so the move is divided by it first:
            // -106.7 here becomes -80 on the target.
            for (int k = 0; k < 3; k++) v[u.ufirst + k].x += shift / 0.75f;
            d.full_scissor = 1;
        }
    }
}

void gpu_widescreen(SealedFrame* f, DrawVertex* v, int edge, int frame_overscan,
                    const GpuWideOptions& o) {
    (void)frame_overscan;  // the vertices of overscan draws are squeezed too
    for (u32 i = 0; i < f->ndraws; i++) f->draws[i].hud_shift = 0;
    auto exempt = [&](const DrawRecord& d) { return edge && d.backdrop; };

    // Pieces at mid depth keep their own centres once squeezed; screen-space
    // draws inside one follow it.
    if (edge) {
        struct Box {
            Bounds b;
            float shift;
        };
        std::vector<Box> boxes;
        for (u32 i = 0; i < f->ndraws; i++) {
            DrawRecord& d = f->draws[i];
            u32 first, n;
            if (!d.mid_depth || !draw_range(f, d, &first, &n)) continue;
            Bounds b = bounds_of(v + first, n);
            // The squeeze pulls a centre c to (c - half) * 0.75 + half, and this adds the missing
            // quarter. With half 320, a centre at 480 goes to 440 and the shift of 40 restores it.
            d.hud_shift = ((b.minx + b.maxx) / 2 - (float)d.fbw * 32.0f) * 0.25f;
            if (boxes.size() < 32) boxes.push_back(Box{b, d.hud_shift});
        }
        // A second loop, because a screen-space draw may come before the mid-depth piece that
        // contains it. The first box that holds it wins.
        for (u32 i = 0; i < f->ndraws; i++) {
            DrawRecord& d = f->draws[i];
            u32 first, n;
            if (d.mid_depth || !d.screen_space || !draw_range(f, d, &first, &n)) continue;
            Bounds b = bounds_of(v + first, n);
            for (const Box& x : boxes)
                if (within(b, x.b.minx, x.b.maxx, x.b.miny, x.b.maxy, 2)) {
                    d.hud_shift = x.shift;
                    break;
                }
        }
    }

    // Dialogue portraits go to the edge they lean to, with their name plates.
    if (o.portraits) {
        struct Panel {
            u32 x0, x1, y0, y1;
            float shift;
            bool has_comp;
            Bounds comp;
        };
        Panel panels[4];
        int np = 0;
        for (u32 i = 0; i < f->ndraws && np < 4; i++) {
            const DrawRecord& d = f->draws[i];
            if (!d.panel || d.sc_y0 > 179 || d.sc_y1 < d.sc_y0 || d.sc_y1 - d.sc_y0 > 299) continue;
            bool seen = false;
            // Several draws can share one panel scissor; only distinct rectangles may use up the
            // four entries.
            for (int k = 0; k < np; k++)
                seen |= panels[k].x0 == d.sc_x0 && panels[k].x1 == d.sc_x1 &&
                        panels[k].y0 == d.sc_y0 && panels[k].y1 == d.sc_y1;
            if (seen) continue;
            float half = (float)d.fbw * 32.0f, c = ((float)d.sc_x0 + d.sc_x1 + 1) / 2;
            // Panels near the middle do not move. With half 320, a centre below 272 gives -80, one
            // above 368 gives 80, and anything between gives 0.
            float s = c < 0.85f * half ? -0.25f * half : c > 1.15f * half ? 0.25f * half : 0.0f;
            panels[np++] = Panel{d.sc_x0, d.sc_x1, d.sc_y0, d.sc_y1, s, false, {}};
        }
        for (int k = 0; k < np; k++) {
            Panel& p = panels[k];
            if (p.shift == 0.0f) continue;
            float best = -1;
            for (u32 i = 0; i < f->ndraws; i++) {
                const DrawRecord& d = f->draws[i];
                u32 first, n;
                if (!d.screen_space || d.panel || exempt(d) || !draw_range(f, d, &first, &n)) continue;
                Bounds b = bounds_of(v + first, n);
                // The name plate is the largest screen-space draw that starts from 4 lines above
                // to 48 below the panel's bottom edge and meets it horizontally.
                if (b.miny < (float)p.y1 - 4 || b.miny > (float)p.y1 + 48) continue;
                if (b.maxx < (float)p.x0 || b.minx > (float)p.x1 + 1) continue;
                float area = (b.maxx - b.minx) * (b.maxy - b.miny);
                if (area > best) best = area, p.comp = b, p.has_comp = true;
            }
        }
        for (u32 i = 0; i < f->ndraws && np; i++) {
            DrawRecord& d = f->draws[i];
            u32 first, n;
            if (!d.screen_space || exempt(d) || !draw_range(f, d, &first, &n)) continue;
            Bounds b = bounds_of(v + first, n);
            for (int k = 0; k < np; k++) {
                const Panel& p = panels[k];
                bool hit;
                // Panels are matched by their exact scissor, other draws by lying within 10 pixels
                // of the panel or its plate. A match replaces an earlier mid-depth shift; a shift
                // of 0 leaves the draw open to gpu_hud_shifts.
                if (d.panel)
                    hit = d.sc_x0 == p.x0 && d.sc_x1 == p.x1 && d.sc_y0 == p.y0 && d.sc_y1 == p.y1;
                else
                    hit = within(b, (float)p.x0, (float)p.x1 + 1, (float)p.y0, (float)p.y1 + 1, 10) ||
                          (p.has_comp && within(b, p.comp.minx, p.comp.maxx, p.comp.miny, p.comp.maxy, 10));
                if (hit) {
                    d.hud_shift = p.shift;
                    break;
                }
            }
        }
    }

    // This must come before the squeeze, since it measures and moves vertices in unsqueezed
    // coordinates.
    gpu_hud_shifts(f, v, edge, o.hud_edges, o.battle);

    // The squeeze: 2-D keeps its proportions once the 4:3 frame is stretched.
    for (u32 i = 0; i < f->ndraws; i++) {
        const DrawRecord& d = f->draws[i];
        u32 first, n;
        if (!d.screen_space || exempt(d) || !draw_range(f, d, &first, &n)) continue;
        float half = (float)d.fbw * 32.0f;
        // The vertices change in place, so v must be a fresh copy for each call; a second call
        // would squeeze them again.
        for (u32 k = first; k < first + n; k++) v[k].x = (v[k].x - half) * 0.75f + half + d.hud_shift;
    }
}

// ---- The displayed buffer ----------------------------------------------------------

GpuShown gpu_shown(u64 pmode, u64 dispfb1, u64 display1, u64 dispfb2, u64 display2, int ntsc) {
    const GsShown g = gs_shown(pmode, dispfb1, display1, dispfb2, display2, ntsc);
    GpuShown s{};
    s.read = g;
    // With no circuit the rectangle stays all zeros, while read still carries the size.
    if (!g.circuit) return s;
    float dbx = (float)g.dbx, dby = (float)g.dby;
    s.rect[0] = dbx / 1024.0f, s.rect[1] = dby / 1024.0f;
    s.rect[2] = (dbx + (float)g.width) / 1024.0f, s.rect[3] = (dby + (float)g.height) / 1024.0f;
    return s;
}

// ---- Presentation ---------------------------------------------------------------------

GpuView gpu_fit(int W, int H, float aspect) {
    float w = (float)W, h = (float)H;
    // The height limits the picture when the full width would need more lines than there are. 1920
    // x 1080 at 4:3 needs 1440, so the picture is 1440 wide with 240 free on each side.
    if ((float)W / aspect > (float)H) w = aspect * (float)H;
    else h = (float)W / aspect;
    return GpuView{((float)W - w) / 2, ((float)H - h) / 2, w, h};
}

int gpu_taps(int dw, int scale, float vw, int pillarbox) {
    int shown = pillarbox ? 3 * dw / 4 : dw;
    if (!(vw > 0)) return 1;
    // Target pixels per viewport pixel: 640 at scale 4 in a viewport 1440 wide is 1.78, which
    // rounds up to 2 taps. More than 4 are never used.
    float u = (float)shown * (float)scale / vw;
    if (u <= 1.0f) return 1;
    return std::min((int)std::ceil(u), 4);
}

void gpu_sides_rect(float vw, float vh, int pw, int ph, float rect[4]) {
    float va = vw / vh, pa = (float)pw / (float)ph;
    // A viewport wider than the picture takes the full width and the top part of its height: 16:9
    // over a 4:3 picture shows the upper 0.75. A narrower one takes a centred strip of full
    // height. All four sizes must be above zero.
    if (va > pa) {
        rect[0] = 0, rect[1] = 0, rect[2] = 1, rect[3] = pa / va;
    } else {
        float k = 0.5f * va / pa;
        rect[0] = 0.5f - k, rect[1] = 0, rect[2] = 0.5f + k, rect[3] = 1;
    }
}

void gpu_sides_step(GpuSides* s, u32 frames_rendered, int candidate) {
    // Repeated presents of the same rendered frame do not count, so the run measures rendered
    // frames.
    if (frames_rendered == s->seen) return;
    s->seen = frames_rendered;
    if (candidate == s->img) {
        s->run = 0;
        return;
    }
    s->run++;
    // The picture appears after 3 differing looks in a row but goes only after 10, and one look
    // that agrees with the current state restarts the count.
    if (s->run >= (candidate ? 3 : 10)) {
        s->img = candidate;
        s->run = 0;
    }
}

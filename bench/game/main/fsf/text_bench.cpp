// The text printer and the sprite renderer against plain host code in the
// same run: a 14-line screen of mixed ASCII and Shift-JIS through FSF_Print
// against a host loop doing the same glyph lookups, prim arithmetic and line
// alignment (and checking that its glyphs land where the printer's do), and
// 570 sprites through B3D_Draw2DSprite, with a device that draws at once,
// against a host loop building the same four vertices per sprite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/fsf/fsf.h"
#include "game/main/rw/engine/rwengine.h"
#include "bench/common/machine_start.h"

namespace {

constexpr u32 PRIMS = 0x00A00000, CAMS = 0x00B00000, FONT = 0x00C00000, TEXT = 0x00C80000, TEXPOOL = 0x00D00000;
constexpr u32 N_CODES = 2000;
constexpr u32 FAKE_NOP = 0x00011F00;

void stand_in_nop(EeCtx* c) { ret(c, 1); }
void stand_in_get_camera(EeCtx* c) { ret(c, CAMS + 128 * arg<u32>(c, 0)); }
void stand_in_get_prim(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    ret(c, n >= 0 && n < 1833 ? PRIMS + 156u * (u32)n : 0u);
}
void stand_in_set_image(EeCtx* c) { ret(c, arg<s32>(c, 4)); }

const char* LINE = "Status: HP 1234/5678 \x82\x60\x82\x61\x82\x62 MP 99 \x88\x9F\x88\xA0 Lv.42 \x82\xA0\x82\xA2";

struct Machine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;
    std::vector<u16> codes;

    Machine() {
        auto in = [](u32 addr, GuestFn fn) { return FuncTabEntry{addr, SIZE_UNKNOWN, fn, "stand-in"}; };
        bench_machine_start(
            c, table,
            {in(addr_of::B3D_GetCamera, stand_in_get_camera), in(addr_of::B3D_Get2DDrawPrim, stand_in_get_prim),
             in(addr_of::B3D_Link2DDrawPrim, stand_in_nop), in(addr_of::B3D_UnLink2DDrawPrim, stand_in_nop),
             in(addr_of::B3D_SetImageTexture, stand_in_set_image), in(addr_of::B3D_SetTextureRasterState, stand_in_nop),
             in(addr_of::B3D_SetTextureAddressState, stand_in_nop), in(addr_of::B3D_SetShadeModeState, stand_in_nop),
             in(addr_of::B3D_SetCullModeState, stand_in_nop), in(addr_of::B3D_SetSrcBlendState, stand_in_nop),
             in(addr_of::B3D_SetDestBlendState, stand_in_nop), in(addr_of::B3D_SetVertexAlphaState, stand_in_nop),
             in(addr_of::B3D_SetZTestState, stand_in_nop), in(addr_of::B3D_SetZWriteState, stand_in_nop),
             in(addr_of::B3D_SetTextureFilterState, stand_in_nop), in(FAKE_NOP, stand_in_nop)});
        // The device: draws at once.
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, FAKE_NOP);
        wr32(c, RW_DEVICE_IM2D_INDEXED_SLOT, FAKE_NOP);
        rwDeviceZNear.set(c, 65535.0f);
        rwDeviceZFar.set(c, 0.0f);
        wr16(c, CAMS + 128 * 3 + 32, 1);
        wr8(c, CAMS + 128 * 3 + 16, 3);
        // A font: 16 x 16 single-byte glyphs on one page, 24 x 24 Shift-JIS
        // glyphs, 2002 codes on the five pages of 21 x 21 glyphs they fill.
        for (u32 i = 0; i < N_CODES; i++) codes.push_back((u16)(0x8140 + i * 3));
        codes.push_back(0x82A0);
        codes.push_back(0x82A2);
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        const u16 pages_sj = (u16)((codes.size() + 440) / 441);
        u32 pages = 1u + pages_sj, table_at = 32 + 4 * pages, hlen = (table_at + 2 * (u32)codes.size() + 15) & ~15u;
        const u16 hdr[16] = {0, (u16)codes.size(), 1, pages_sj, 256, 256, 512, 512, 16, 16, 24, 24, 0, (u16)table_at, 0, 0};
        for (u32 i = 0; i < 16; i++) wr16(c, FONT + 2 * i, hdr[i]);
        for (u32 i = 0; i < codes.size(); i++) wr16(c, FONT + table_at + 2 * i, codes[i]);
        for (u32 i = 0; i < pages; i++) wr32(c, FONT + 32 + 4 * i, hlen + 0x40 * i);
        call(c, 0, FSF_Init);
        call(c, 0, addr_of::FSF_AddMemFont, FONT, 0u, 1u);  // FSF_AddMemFont, selected
        std::string screen;
        for (int i = 0; i < 14; i++) screen += std::string(LINE) + "\n";
        for (u32 i = 0; i < screen.size(); i++) wr8(c, TEXT + i, (u8)screen[i]);
        wr8(c, TEXT + (u32)screen.size(), 0);
        // 570 sprites of texture 1 (256 x 256) for the renderer.
        B3D_TexturePool.set(c, TEXPOOL);
        B3D_TextureCount.set(c, 4);
        wr16(c, TEXPOOL + 20 + 4, 256);
        wr16(c, TEXPOOL + 20 + 6, 256);
        wr32(c, TEXPOOL + 20 + 8, 0x123400);
        using P = B3D2DPrim;
        for (u32 n = 0; n < 570; n++) {
            u32 p = PRIMS + 156 * n;
            P::flags.set(c, p, 0x0909);
            P::camera.set(c, p, 3);
            P::texture.set(c, p, 1);
            P::u.set(c, p, (u16)(16 * (n % 16)));
            P::v.set(c, p, (u16)(16 * (n / 16 % 16)));
            P::w.set(c, p, 16);
            P::h.set(c, p, 16);
            P::scale.set(c, p, 1.0f);
            P::scrX.set(c, p, (float)(n % 32) * 16.0f);
            P::scrY.set(c, p, (float)(n / 32) * 24.0f);
            P::scrZ.set(c, p, 65535.0f);
        }
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

void BM_FsfPrintScreen(benchmark::State& state) {
    Machine& m = machine();
    for (auto _ : state) {
        call(m.c, 0, FSF_Man);
        call(m.c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
        benchmark::DoNotOptimize(call<float>(m.c, 0, addr_of::FSF_Print, TEXT));
    }
}
BENCHMARK(BM_FsfPrintScreen);

// The same work on host structs: format the text into the print buffer,
// walk its bytes, find each glyph (binary search for Shift-JIS codes),
// place it from the font's layout, fill a prim-sized record, align it with
// its line (a glyph lower than the line moves down to its foot, a taller
// one makes the line taller and moves the line's earlier glyphs), and keep
// the line's height and the box the text covers, as the printer does.
//
// The printer reaches the 3-D layer five times a glyph (two camera looks,
// the prim fetch and its link, the alignment's prim fetch), each a stand-in
// here. A plain loop makes none of those calls: it reads the text camera's
// record and takes the next prim of an array of the layer's record size, and
// linking a prim drawn at once is nothing.
struct HostPrimFields {
    u16 flags;
    u8 camera, blend, priority, layer;
    u8 rgba[4];
    s16 texture;
    u16 u, v, w, h;
    float scale, angle, x, y, z;
};
struct HostPrim : HostPrimFields {
    u8 rest[156 - sizeof(HostPrimFields)];
};
static_assert(sizeof(HostPrim) == 156);
struct HostCamera {
    u8 bytes[128];
};
// The text camera's prim number, or -1 when it is not open.
inline s32 host_prim_camera(const HostCamera& cam) {
    u16 open;
    std::memcpy(&open, cam.bytes + 32, 2);
    return (open & 1) ? (s32)(s8)cam.bytes[16] : -1;
}
// The font as a plain program keeps it once it is set up: each kind's glyph
// size, glyphs per row and rows per page and its first page, the Shift-JIS
// codes and each page's texture.
struct HostGlyphKind {
    u16 w, h;
    u32 per_row, rows, first_page;
};
struct HostFont {
    HostGlyphKind as, sj;
    std::vector<u16> codes;
    std::vector<s16> textures;
};
HostGlyphKind host_glyph_kind(u16 page_w, u16 page_h, u16 w, u16 h, u32 first_page) {
    return {w, h, (u32)(page_w / w), (u32)(page_h / h), first_page};
}
// The text state the frame's set-up leaves: the scale step, the character
// spacing, a space's width, the line's least height and pitch, and the
// option flags (0x1000 wraps at the area's right edge, 0x0400 adds the drop
// shadow).
struct HostTextState {
    float step, size, pitch, right;
    s32 spacing;
    u8 space_w;
    u16 flags;
};
// The formatting step both sides take: the text through the C library's
// formatter, as the printer's goes through the game's.
int host_format(char* buf, size_t n, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = std::vsnprintf(buf, n, fmt, ap);
    va_end(ap);
    return r;
}
void BM_HostPrintScreen(benchmark::State& state) {
    Machine& m = machine();
    std::string screen;
    for (int i = 0; i < 14; i++) screen += std::string(LINE) + "\n";
    std::vector<HostPrim> prims(570);
    std::vector<HostCamera> cams(8);
    cams[3].bytes[32] = 1, cams[3].bytes[16] = 3;
    const s32 text_camera = 3;
    // The machine's font and the state the printer starts each frame with.
    const u32 hdr = FSFFont::data.get(m.c, fsf_font_entry(0));
    using H = FSFFontHeader;
    HostFont font{host_glyph_kind(ld<u16>(m.c, hdr + 8), ld<u16>(m.c, hdr + 10), H::glyphWAS.get(m.c, hdr),
                                  H::glyphHAS.get(m.c, hdr), 0),
                  host_glyph_kind(ld<u16>(m.c, hdr + 12), ld<u16>(m.c, hdr + 14), H::glyphWSJ.get(m.c, hdr),
                                  H::glyphHSJ.get(m.c, hdr), H::pagesAS.get(m.c, hdr)),
                  m.codes,
                  {}};
    for (u32 i = 0; i < (u32)H::pagesAS.get(m.c, hdr) + H::pagesSJ.get(m.c, hdr); i++)
        font.textures.push_back((s16)H::pageTable.get(m.c, hdr, i));
    call(m.c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    using C = FSFCurrent;
    const HostTextState st{C::fontScale.get(m.c, FSF_CUR) * C::scale.get(m.c, FSF_CUR), C::fontSize.get(m.c, FSF_CUR),
                           (float)C::lineSpace.get(m.c, FSF_CUR),
                           (float)(C::areaX.get(m.c, FSF_CUR) + C::areaW.get(m.c, FSF_CUR)), C::canning.get(m.c, FSF_CUR),
                           C::spaceSizeAS.get(m.c, FSF_CUR), C::flags.get(m.c, FSF_CUR)};
    const bool wrap = st.flags & 0x1000, shadow = st.flags & 0x0400;
    char buf[1024];
    size_t used = 0;
    for (auto _ : state) {
        host_format(buf, sizeof buf, screen.c_str());  // the text fits whole
        float fx = 0, fy = 0, top = 0, bottom = st.size;
        float min_x = 0, max_x = 0, left = 0, right = 0, range_top = 0, range_bottom = st.size;
        size_t line_first = 0;
        used = 0;
        auto new_line = [&] {
            fx = 0;
            fy += std::max(st.pitch * st.step, bottom - top);
            top = fy;
            bottom = fy + st.size;
            line_first = used;
        };
        for (size_t i = 0; buf[i];) {
            u8 ch = (u8)buf[i];
            if (ch == '\n') {
                new_line();
                i++;
                left = std::min(left, fx);
                right = std::max(right, fx);
                continue;
            }
            if (ch == ' ') {
                fx += (float)(st.spacing + st.space_w) * st.step;
                i++;
            } else {
                u32 k;
                bool sj = ch >= 0x81 && ch <= 0x9F;
                if (sj) {
                    u16 code = (u16)(ch << 8 | (u8)buf[i + 1]);
                    auto it = std::lower_bound(font.codes.begin(), font.codes.end(), code);
                    k = it != font.codes.end() && *it == code ? (u32)(it - font.codes.begin()) : 25;
                    i += 2;
                } else {
                    k = ch - 32u;
                    i += 1;
                }
                const HostGlyphKind& g = sj ? font.sj : font.as;
                u32 row = k / g.per_row, page = row / g.rows;
                u16 u = (u16)((k - row * g.per_row) * g.w), v = (u16)((row - page * g.rows) * g.h);
                s16 tex = font.textures[g.first_page + page];
                if (wrap && fx + (float)g.w * st.step > st.right) new_line();
                s32 cam = host_prim_camera(cams[text_camera]);
                if (used < prims.size() && cam >= 0) {
                    HostPrim& p = prims[used++];
                    static_cast<HostPrimFields&>(p) = HostPrimFields{
                        0x0909, (u8)cam, 1, 1, 3, {255, 255, 255, 255}, tex, u, v, g.w, g.h, st.step, 0.0f, fx, fy, 65535.0f};
                    if (shadow && used < prims.size()) {
                        p.priority++;
                        HostPrim& s = prims[used++];
                        static_cast<HostPrimFields&>(s) = p;
                        s.priority--;
                        s.rgba[0] = s.rgba[1] = s.rgba[2] = 0;
                        s.x = (float)((double)(fx + st.step) + 0.25);
                        s.y = fy + st.step + 0.5f;
                    }
                    float d = (float)g.h * st.step - (bottom - top);
                    if (d > 0) {
                        bottom += d;
                        for (size_t j = line_first; j + 1 < used; j++) prims[j].y += d;
                    } else if (d < 0) {
                        prims[used - 1].y -= d;
                    }
                }
                fx += (float)(st.spacing + g.w) * st.step;
            }
            min_x = std::min(min_x, fx);
            max_x = std::max(max_x, fx);
            range_top = std::min(range_top, top);
            range_bottom = std::max(range_bottom, bottom);
            left = std::min(left, fx);
            right = std::max(right, fx);
        }
        benchmark::DoNotOptimize(prims.data());
        benchmark::DoNotOptimize(max_x - min_x);
        benchmark::DoNotOptimize(left + right + range_top + range_bottom);
    }
    // The printer lays out the same glyphs at the same places, from the same pages.
    call(m.c, 0, FSF_Man);
    call(m.c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    call<float>(m.c, 0, addr_of::FSF_Print, TEXT);
    using P = ::B3D2DPrim;
    bool same = (size_t)ld<s32>(m.c, FSF_SYSTEM + 236) == used;
    for (size_t n = 0; same && n < used; n++) {
        u32 p = PRIMS + 156 * (u32)n;
        const HostPrim& h = prims[n];
        same = P::x.get(m.c, p) == h.x && P::y.get(m.c, p) == h.y && P::u.get(m.c, p) == h.u &&
               P::v.get(m.c, p) == h.v && P::w.get(m.c, p) == h.w && P::h.get(m.c, p) == h.h &&
               P::texture.get(m.c, p) == h.texture && P::scale.get(m.c, p) == h.scale;
    }
    if (!same) state.SkipWithError("the host loop's glyphs differ from the printer's");
}
// Measured about 6.1x: 18.0 us against 2.94 us, the median of five runs of
// five repetitions each on a shared and busy machine (the runs' ratios
// spread from 6.0x to 6.3x). The goal is not reached. The host loop does
// what the printer does where it used to leave steps out: the text goes
// through the C library's formatter, a glyph is placed from the font's own
// glyph size and glyphs per row and page (dividing by them, where it
// divided by constants) and takes its page's texture from the font's page
// table, the advances and heights are scaled by the step and take the
// character spacing, and the wrap and shadow options are tested; that made
// it about 25% slower (2.32 us before, against which the printer's 18.0 us
// is 7.8x). The font's Shift-JIS glyphs are on the five pages its codes
// fill, so that no glyph names a page the font lacks. Where the printer's
// time goes: the five calls a glyph into the 3-D layer with their checked
// views (the two camera looks about a ninth of the time, the alignment's
// prim fetch and move another ninth), the code search of each Shift-JIS
// glyph about a twelfth, the lookup and the glyph prim the most of the
// rest, each checked access to guest memory a dozen instructions. The walk
// keeps one view of its glyph record, the camera record and the font
// header from glyph to glyph (FsfRecMemo), which took about a tenth off.
// goal: BM_FsfPrintScreen within 3x of BM_HostPrintScreen
BENCHMARK(BM_HostPrintScreen);

void BM_Draw2DSprites(benchmark::State& state) {
    Machine& m = machine();
    for (auto _ : state)
        for (u32 n = 0; n < 570; n++) call(m.c, 0, addr_of::B3D_Draw2DSprite, PRIMS + 156 * n);
}
BENCHMARK(BM_Draw2DSprites);

// The host version: the texel edges, the four corners, the colours and the
// clip test of each sprite into a 64-byte vertex buffer.
void BM_HostSprites(benchmark::State& state) {
    struct V {
        float x, y, z, camz, u, v, invz, pad, r, g, b, a, rest[4];
    };
    std::vector<HostPrim> prims(570);
    for (u32 n = 0; n < 570; n++)
        prims[n] = HostPrim{0x0909, 3, 1, 1, 3, {1, 2, 3, 4}, 1, (u16)(16 * (n % 16)), (u16)(16 * (n / 16 % 16)),
                            16, 16, 1.0f, 0.0f, (float)(n % 32) * 16.0f, (float)(n / 32) * 24.0f, 65535.0f};
    V verts[4];
    int drawn = 0;
    for (auto _ : state) {
        for (const HostPrim& p : prims) {
            float uL = p.u / 256.0f, vT = p.v / 256.0f, uR = (p.u + p.w) / 256.0f, vB = (p.v + p.h) / 256.0f;
            const float cx[4] = {0, (float)p.w, (float)p.w, 0}, cy[4] = {0, 0, (float)p.h, (float)p.h};
            const float us[4] = {uL, uR, uR, uL}, vs[4] = {vT, vT, vB, vB};
            int in = 0;
            for (int i = 0; i < 4; i++) {
                verts[i] = V{cx[i] + p.x, cy[i] + p.y, p.z, 1.0f, us[i], vs[i], 1.0f, 0,
                             (float)p.rgba[0], (float)p.rgba[1], (float)p.rgba[2], (float)p.rgba[3], {}};
                in += verts[i].x >= -1700.0f && verts[i].x <= 2200.0f && verts[i].y >= -1700.0f &&
                      verts[i].y <= 2200.0f && verts[i].z >= 0.0f && verts[i].z <= 65535.0f;
            }
            drawn += in;
            benchmark::DoNotOptimize(verts);
        }
    }
    benchmark::DoNotOptimize(drawn);
}
// goal: BM_Draw2DSprites within 3x of BM_HostSprites
BENCHMARK(BM_HostSprites);

}  // namespace

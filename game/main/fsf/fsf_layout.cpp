// The layout engine: a text walked byte by byte from the focus, tags to
// the tag parser, breaks, tabs and spaces moving the focus, every other
// character one sprite prim (two with the drop shadow) from the text range.
#include "game/main/fsf/fsf_glyph.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
using G = FSFGlyph;
using P = ::B3D2DPrim;
constexpr u32 SYS = FSF_SYSTEM, CUR = FSF_CUR;

float cur_f(EeCtx* c, Field<float> f) { return f.get(c, CUR); }

// Values fixed for one walk (the scale step and colour change with tags).
struct Walk {
    float lineStart, right, q;
    u32 colour;
};

float step_scale(EeCtx* c) {
    s32 qs = fpu_cvt_w(fpu_mul(fpu_mul(cur_f(c, C::fontScale), cur_f(c, C::scale)), 4096.0f));
    return fpu_mul(fpu_cvt_s(qs), 0.000244140625f);
}

u32 draw_colour(EeCtx* c) {
    u32 fc = C::fontColor.get(c, CUR), cc = C::color.get(c, CUR), out = 0;
    for (u32 i = 0; i < 4; i++) {
        float v = fpu_mul(fpu_cvt_s((s32)((fc >> (8 * i)) & 0xFF)), fpu_div(fpu_cvt_s((s32)((cc >> (8 * i)) & 0xFF)), 255.0f));
        s32 b = fpu_cvt_w(v);
        b = b < 0 ? 0 : b > 255 ? 255 : b;
        out |= (u32)b << (8 * i);
    }
    return out;
}

Walk start_walk(EeCtx* c) {
    Walk w{};
    s32 o = (s16)(C::areaX.get(c, CUR) + C::originX.get(c, CUR));
    float sc = cur_f(c, C::scale), of = fpu_cvt_s(o);
    w.lineStart = fpu_add(of, fpu_mul(fpu_cvt_s(C::areaX.get(c, CUR) + C::indent.get(c, CUR) - o), sc));
    if (C::flags.get(c, CUR) & 0x1000)
        w.right = fpu_add(of, fpu_mul(fpu_cvt_s((s32)C::areaW.get(c, CUR) + C::areaX.get(c, CUR) - o), sc));
    w.q = step_scale(c);
    w.colour = draw_colour(c);
    return w;
}

void open_line(EeCtx* c) {
    float fy = cur_f(c, C::focusY);
    S::lineTop.set(c, SYS, fy);
    S::lineFirstPrim.set(c, SYS, S::primsInUse.get(c, SYS));
    S::lineBottom.set(c, SYS, fpu_add(fy, fpu_mul(cur_f(c, C::fontSize), cur_f(c, C::scale))));
}

void new_line(EeCtx* c, const Walk& w) { call(c, addr_of::FSF_LayoutText, addr_of::FSF_NewLine, w.lineStart, w.q); }
}  // namespace

namespace {
// The camera record's view as the camera looks keep it: a walk's looks
// mostly find the same camera.
using CameraMemo = FsfRecMemo<34>;

// The bodies of the prim camera and prim allocation calls, compiled into
// their callers in this file: the glyph prim makes three such calls per glyph.
[[gnu::always_inline]] inline void prim_camera_body(EeCtx* c, CameraMemo& cams) {
    enter(c, addr_of::FSF_GetPrimCamera);
    s32 slot = C::clip.get(c, CUR) ? S::clipCamera.get(c, SYS) : S::camera.get(c, SYS);
    u32 cam = call<u32>(c, addr_of::FSF_GetPrimCamera, addr_of::B3D_GetCamera, slot);
    if (!cam) return ret(c, -1);
    const GuestRec& cr = cams.at(cam);
    if (!(cr.load<u16>(32) & 1)) return ret(c, -1);
    ret(c, (s32)cr.load<s8>(16));
}
// What call(c, from, FSF_GetPrimCamera) does, with the body compiled in.
[[gnu::always_inline]] inline s32 prim_camera(EeCtx* c, u32 from, CameraMemo& cams) {
    return run_in_place<s32>(c, from, [&]() __attribute__((always_inline)) { prim_camera_body(c, cams); });
}

[[gnu::always_inline]] inline void alloc_prim_body(EeCtx* c, CameraMemo& cams) {
    enter(c, addr_of::FSF_AllocPrim);
    s32 used = S::primsInUse.get(c, SYS);
    if (used > sub32(S::lastPrim.get(c, SYS), S::firstPrim.get(c, SYS))) return ret(c, -1);
    if (prim_camera(c, addr_of::FSF_AllocPrim, cams) < 0) return ret(c, -1);
    S::primsInUse.set(c, SYS, used + 1);
    ret(c, add32(S::firstPrim.get(c, SYS), used));
}
}  // namespace

// () -> the text camera's prim number, or -1 when it is not open.
GAME_FUNC(FSF_GetPrimCamera, 0x125F48, SIZE_UNKNOWN) {
    CameraMemo cams(c);
    prim_camera_body(c, cams);
}

// () -> the next text prim's number, or -1 when the range is used up or
// the camera is not open.
GAME_FUNC(FSF_AllocPrim, 0x124230, SIZE_UNKNOWN) {
    CameraMemo cams(c);
    alloc_prim_body(c, cams);
}

namespace {
// The glyph prim's body on its arguments, the glyph record taken as its
// view `g` and the camera's kept in `cams`: the linked prim or 0. The
// prim's view is taken once, when the 3-D layer hands the prim over: the
// camera look between its first field and the others leaves the prim's
// address as it is.
[[gnu::always_inline]] inline u32 glyph_prim_body(EeCtx* c, u32 state, s32 tex, const GuestRec& g, u32 colour, float x,
                                                  float y, float q, CameraMemo& cams) {
    enter(c, 0x125E20);
    s32 n = run_in_place<s32>(
        c, addr_of::FSF_MakeGlyphPrim, [&]() __attribute__((always_inline)) {
            alloc_prim_body(c, cams);
        });  // call(c, at, FSF_AllocPrim)
    if (n < 0) return 0;
    u32 p = call<u32>(c, addr_of::FSF_MakeGlyphPrim, addr_of::B3D_Get2DDrawPrim, n);
    u8 layer = (u8)C::timing.get(c, state);
    FsfRec<76> pr(c, p);
    pr.set(P::flags, (u16)0x0909);
    u8 camera = (u8)prim_camera(c, addr_of::FSF_MakeGlyphPrim, cams);
    pr.set(P::camera, (s8)camera);
    pr.set(P::blend, (u8)1);
    pr.set(P::priority, (u8)C::priority.get(c, state));
    pr.set(P::layer, layer);
    pr.store<u32>(P::rgba, colour);
    pr.set(P::texture, (s16)tex);
    pr.set(P::u, g.get(G::u));
    pr.set(P::v, g.get(G::v));
    pr.set(P::w, g.get(G::w));
    pr.set(P::h, g.get(G::h));
    pr.set(P::pivotX, (s16)0);
    pr.set(P::pivotY, (s16)0);
    pr.set(P::scale, q);
    pr.set(P::angle, 0.0f);
    pr.set(P::x, x);
    pr.set(P::y, y);
    pr.set(P::z, layer == 0 ? 0.0f : 65535.0f);
    call(c, addr_of::FSF_MakeGlyphPrim, addr_of::B3D_Link2DDrawPrim, n);
    return p;
}

// The prim move's body on its arguments.
[[gnu::always_inline]] inline void move_prim_body(EeCtx* c, s32 n, float dx, float dy) {
    enter(c, 0x125F98);
    if (n < 0) return;
    u32 p = call<u32>(c, addr_of::FSF_MovePrim, addr_of::B3D_Get2DDrawPrim, n);
    if (!p) return;
    FsfRec<76> pr(c, p);
    pr.set(P::x, fpu_add(pr.get(P::x), dx));
    pr.set(P::y, fpu_add(pr.get(P::y), dy));
}
// What call(c, from, FSF_MovePrim, n, dx, dy) does, with the body compiled in.
[[gnu::always_inline]] inline void move_prim(EeCtx* c, u32 from, s32 n, float dx, float dy) {
    run_in_place(c, from, [&]() __attribute__((always_inline)) { move_prim_body(c, n, dx, dy); }, n, dx, dy);
}

// The line alignment's body: aligns the glyph just laid out, g high, with
// its line.
[[gnu::always_inline]] inline void align_line_body(EeCtx* c, float g) {
    enter(c, 0x1258E0);
    float d = fpu_sub(g, fpu_sub(S::lineBottom.get(c, SYS), S::lineTop.get(c, SYS)));
    if (d == 0.0f) return;
    u8 base = C::baseLine.get(c, CUR);
    if (base > 2) return;
    bool grow = C::flags.get(c, CUR) & 0x0800;
    s32 first = S::firstPrim.get(c, SYS), used = S::primsInUse.get(c, SYS), line = S::lineFirstPrim.get(c, SYS);
    float half = base == 1 ? 0.5f : 1.0f;
    if (d > 0.0f && grow) {
        S::lineBottom.set(c, SYS, fpu_add(S::lineBottom.get(c, SYS), d));
        if (base == 2) return;
        float dy = fpu_mul(d, half);
        for (s32 k = 0; k <= used - line - 2; k++) {
            move_prim(c, addr_of::FSF_AlignLine, first + line + k, 0.0f, dy);
            preempt(c);
        }
    } else if (base != 2) {
        move_prim(c, addr_of::FSF_AlignLine, first + used - 1, 0.0f, fpu_mul(fpu_sub(0.0f, d), half));
    }
}

// What call(c, from, FSF_MakeGlyphPrim, ...) does, with the body compiled in.
[[gnu::always_inline]] inline u32 glyph_prim(EeCtx* c, u32 from, u32 state, s32 tex, const GuestRec& glyph,
                                             u32 colour, float x, float y, float q, CameraMemo& cams) {
    return run_in_place<u32>(c, from,
                             [&]() __attribute__((always_inline)) {
                                 u32 p = glyph_prim_body(c, state, tex, glyph, colour, x, y, q, cams);
                                 ret(c, p);
                                 return p;
                             },
                             state, tex, glyph.addr(), colour, x, y, q);
}
}  // namespace

namespace {
// The walk, compiled once for laying out and once for measuring.
template <bool measure>
[[gnu::flatten]] float walk_text(EeCtx* c, u32 at, u32 text, u32 spacing, FsfMeasure* out) {
    for (u32 i = 0; i < 3; i++) st<u32>(c, FSF_TAG_DEPTH_WORDS + 4 * i, 0);
    Walk w = start_walk(c);
    float minX = cur_f(c, C::focusX), maxX = minX;
    float minTop = cur_f(c, C::focusY), maxBottom = minTop;
    if (S::lineFirstPrim.get(c, SYS) < 0) open_line(c);
    GuestFrame f(c, 0x10);
    u32 glyph = f.addr(0);
    FsfRec<16> gl(c, glyph);
    CameraMemo cams(c);
    FsfHeaderMemo headers(c);
    s32 count = 0;
    u32 pos = text;
    u8 ch = ld<u8>(c, pos);
    auto next_spacing = [&]() -> s32 {
        if (measure || spacing == 0) return C::canning.get(c, CUR);
        s8 s = ld<s8>(c, spacing);
        spacing++;
        return s;
    };
    while (ch != 0) {
        preempt(c);
        if (ch == '<') {
            u32 after = call<u32>(c, at, addr_of::FSF_ParseTag, pos, FSF_TAG_STACK);
            s32 r = FSFTagStack::tagResult.get(c, FSF_TAG_STACK);
            if (r == 1) w.q = step_scale(c);
            else if (r == 2 && !measure) w.colour = draw_colour(c);
            bool consumed = after != pos;
            pos = after;
            ch = ld<u8>(c, pos);
            if (consumed && ch == '<') continue;
            if (ch == 0) break;
        }
        bool brk = false;
        if (ch == 0x0A || ch == 0x0D) {
            pos++;
            brk = true;
            new_line(c, w);
            u8 n = ld<u8>(c, pos);
            if ((ch == 0x0A && n == 0x0D) || (ch == 0x0D && n == 0x0A)) pos++;
            if (ld<u8>(c, pos) == 0) S::lineFirstPrim.set(c, SYS, -1);
        } else if (ch == 0x09) {
            pos++;
            float space = fpu_mul(fpu_cvt_s(C::spaceSizeAS.get(c, CUR)), w.q);
            s32 tab = C::tabSize.get(c, CUR);
            if (tab == 0) tab = 1;  // a tab size of 0 would divide by zero
            s32 col = fpu_cvt_w(fpu_add(fpu_div(fpu_sub(cur_f(c, C::focusX), w.lineStart), space), 0.5f));
            col = add32(col, tab - col % tab);
            C::focusX.set(c, CUR, fpu_add(w.lineStart, fpu_mul(fpu_cvt_s(col), space)));
        } else if (ch == 0x20 || (ch == 0x81 && ld<u8>(c, pos + 1) == 0x40)) {
            u32 len = ch == 0x20 ? 1 : 2;
            s32 s = next_spacing();
            u8 width = ch == 0x20 && !(C::flags.get(c, CUR) & 0x8000) ? C::spaceSizeAS.get(c, CUR)
                                                                       : C::spaceSizeSJ.get(c, CUR);
            float adv = fpu_mul(fpu_cvt_s(s + width), w.q);
            u8 before = pos > text ? ld<u8>(c, pos - 1) : 0;
            bool after_break = count != 0 && (before == 0x0A || before == 0x0D);
            bool wrap = C::flags.get(c, CUR) & 0x1000;
            if (wrap && fpu_add(cur_f(c, C::focusX), adv) > w.right) {
                new_line(c, w);
            } else if (wrap && !after_break && cur_f(c, C::focusX) == w.lineStart) {
            } else {
                C::focusX.set(c, CUR, fpu_add(cur_f(c, C::focusX), adv));
                count++;
            }
            pos += len;
        } else {
            // call(c, at, FSF_GetGlyph, pos, glyph), the body compiled in,
            // with the registers the call sets and leaves
            FsfGlyphOut known{};
            const u32 after = run_in_place<u32>(
                c, at,
                [&]() __attribute__((always_inline)) {
                    u32 a = fsf_get_glyph(c, pos, gl, headers, &known);
                    ret(c, a);
                    return a;
                },
                pos, glyph);
            if (after == pos) {  // not a character: skipped, uncounted
                pos++;
                ch = ld<u8>(c, pos);
                continue;
            }
            pos = after;
            // The record's page, size and font entry, from the lookup when it knows them.
            s32 page = known.known ? known.page : gl.get(G::page);
            if (page >= 0) {
                u16 gw = known.known ? known.w : gl.get(G::w), gh = known.known ? known.h : gl.get(G::h);
                if ((C::flags.get(c, CUR) & 0x1000) &&
                    fpu_add(cur_f(c, C::focusX), fpu_mul(fpu_cvt_s(gw), w.q)) > w.right)
                    new_line(c, w);
                if (!measure) {
                    u32 hdr = FSFFont::data.get(c, known.known ? known.entry : gl.get(G::fontEntry));
                    // the page's texture, from the header's view while the
                    // page lies in the table of at most FSF_MAX_PAGES
                    u32 tex = (u32)page < FSF_MAX_PAGES
                                  ? headers.at(hdr).load<u32>(FSFFontHeader::pageTable.off + 4 * (u32)page)
                                  : FSFFontHeader::pageTable.get(c, hdr, (u32)page);
                    float fx = cur_f(c, C::focusX), fy = cur_f(c, C::focusY);
                    u32 prim = glyph_prim(c, at, CUR, tex, gl, w.colour, fx, fy, w.q, cams);
                    if (prim && (C::flags.get(c, CUR) & 0x0400)) {
                        P::priority.set(c, prim, (u8)(P::priority.get(c, prim) + 1));
                        float sx = dp_round(dp_widen(fpu_add(fx, w.q)) + 0.25);
                        float sy = fpu_add(fpu_add(fy, w.q), 0.5f);
                        glyph_prim(c, at, CUR, tex, gl, w.colour & 0xFF000000u, sx, sy, w.q, cams);
                    }
                }
                s32 s = next_spacing();
                C::focusX.set(c, CUR, fpu_add(cur_f(c, C::focusX), fpu_mul(fpu_cvt_s(s + gw), w.q)));
                count++;
                float gh_q = fpu_mul(fpu_cvt_s(gh), w.q);
                if (measure) call(c, at, addr_of::FSF_GrowLine, gh_q);
                else {
                    // call(c, at, FSF_AlignLine, gh_q), the body compiled in
                    run_in_place(c, at, [&]() __attribute__((always_inline)) { align_line_body(c, gh_q); }, gh_q);
                }
            }
        }
        float fx = cur_f(c, C::focusX);
        if (!brk) {
            minX = std::min(minX, fx);
            maxX = std::max(maxX, fx);
            minTop = std::min(minTop, S::lineTop.get(c, SYS));
            maxBottom = std::max(maxBottom, S::lineBottom.get(c, SYS));
            if (!measure) {
                S::rangeTop.set(c, SYS, std::min(S::rangeTop.get(c, SYS), S::lineTop.get(c, SYS)));
                S::rangeBottom.set(c, SYS, std::max(S::rangeBottom.get(c, SYS), S::lineBottom.get(c, SYS)));
            }
        }
        if (!measure) {
            S::rangeLeft.set(c, SYS, std::min(S::rangeLeft.get(c, SYS), fx));
            S::rangeRight.set(c, SYS, std::max(S::rangeRight.get(c, SYS), fx));
        }
        ch = ld<u8>(c, pos);
    }
    S::charCount.set(c, SYS, count);
    if (out) *out = {minX, maxX, minTop, maxBottom, count};
    return fpu_sub(maxX, minX);
}

}  // namespace

float fsf_walk_text(EeCtx* c, u32 at, u32 text, u32 spacing, bool measure, FsfMeasure* out) {
    return measure ? walk_text<true>(c, at, text, spacing, out) : walk_text<false>(c, at, text, spacing, out);
}

// (text, spacing array or 0) -> the width covered.
GAME_FUNC(FSF_LayoutText, 0x124360, SIZE_UNKNOWN) {
    enter(c, addr_of::FSF_LayoutText);
    u32 text = arg(c, 0), spacing = arg(c, 1);
    ret(c, fsf_walk_text(c, addr_of::FSF_LayoutText, text, spacing, false, nullptr));
}

// (f32 x, f32 q): the focus to the next line, below the tallest glyph of
// this one and never closer than the line spacing.
GAME_FUNC(FSF_NewLine, 0x124C38, SIZE_UNKNOWN) {
    enter(c, 0x124C38);
    float x = farg(c, 0), q = farg(c, 1);
    float height = fpu_sub(S::lineBottom.get(c, SYS), S::lineTop.get(c, SYS));
    C::focusX.set(c, CUR, x);
    float pitch = fpu_mul(fpu_cvt_s(C::lineSpace.get(c, CUR)), q);
    float adv = S::lineFirstPrim.get(c, SYS) < 0 ? pitch : (pitch < height ? height : pitch);
    C::focusY.set(c, CUR, fpu_add(cur_f(c, C::focusY), adv));
    open_line(c);
}

// (state, texture, glyph, colour, f32 x, f32 y, f32 q) -> the linked prim or 0.
GAME_FUNC(FSF_MakeGlyphPrim, 0x125E20, SIZE_UNKNOWN) {
    CameraMemo cams(c);
    ret(c, glyph_prim_body(c, arg(c, 0), arg<s32>(c, 1), FsfRec<16>(c, arg(c, 2)), arg(c, 3), farg(c, 0), farg(c, 1),
                           farg(c, 2), cams));
}

// (prim number, f32 dx, f32 dy)
GAME_FUNC(FSF_MovePrim, 0x125F98, SIZE_UNKNOWN) { move_prim_body(c, arg<s32>(c, 0), farg(c, 0), farg(c, 1)); }

// (f32 g): aligns the glyph just laid out, g high, with its line.
GAME_FUNC(FSF_AlignLine, 0x1258E0, SIZE_UNKNOWN) { align_line_body(c, farg(c, 0)); }

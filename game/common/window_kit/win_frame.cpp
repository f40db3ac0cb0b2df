// Whole windows from part tables, set up once and updated every frame, and
// the four frame styles built from a window's size: Normal (body and
// borders), Title (with title bands), Scroll (with a scroll bar) and
// TitleScroll (both).
#include "game/common/window_kit/win_parts.h"
using PR = ::B3D2DPrim;

namespace {

s32 half(EeCtx* c, s32 v) { return div_q(c, v, 2); }

// One frame style. count is the number of prims and also the number of entries in the kinds table,
// which is named by a member pointer because its place differs with each WinLayout. The title and
// scroll flags tell style_init which extra parts to build.
struct Style {
    s32 count;
    const Off WinLayout::*kinds;
    bool title, scroll;
};
// The counts follow from the part builders: 5 is four F4 borders and one G4 body, title adds three
// G4 bands and scroll adds three F4 bar parts, so both together give 11. A builder that gains a
// part needs its count here and its kinds table changed with it.
constexpr Style NORMAL{5, &WinLayout::normal_kinds, false, false};
constexpr Style TITLE{8, &WinLayout::title_kinds, true, false};
constexpr Style SCROLL{8, &WinLayout::scroll_kinds, false, true};
constexpr Style TITLE_SCROLL{11, &WinLayout::title_scroll_kinds, true, true};

// Writes the colour as four single bytes in the order r, g, b, a, so it asks for no alignment of
// the address.
void put_rgba(EeCtx* c, u32 at, u8 r, u8 g, u8 b, u8 a) {
    st<u8>(c, at, r);
    st<u8>(c, at + 1, g);
    st<u8>(c, at + 2, b);
    st<u8>(c, at + 3, a);
}

// A frame part of the built styles: blend mode 1, draw pass 3.
void put_f4(EeCtx* c, u32 p, s32 x, s32 y, s32 w, s32 h, const u8 (&col)[4], u8 pri, u16 flags) {
    using P = WINF4Part;
    // The colour occupies the first four bytes of the part. Coordinates are cut to their low 16
    // bits, so a negative x or y is kept as its two's complement pattern.
    put_rgba(c, p, col[0], col[1], col[2], col[3]);
    P::x.set(c, p, (u16)x);
    P::y.set(c, p, (u16)y);
    P::w.set(c, p, (u16)w);
    P::h.set(c, p, (u16)h);
    P::pri.set(c, p, pri);
    P::pad.set(c, p, 0xFF);
    P::flags.set(c, p, flags);
    P::blend.set(c, p, 1);
    P::pass.set(c, p, 3);
}
// Builds a part shaded from left to right. Unlike put_f4 it uses one fixed flags value and does
// not touch the pad field, so a caller that cares about pad writes it itself, as WIN_SetFrameParts
// does for the body.
void put_g4(EeCtx* c, u32 p, s32 x, s32 y, s32 w, s32 h, const u8 (&left)[4], const u8 (&right)[4], u8 pri) {
    using P = WING4Part;
    for (u32 k = 0; k < 4; k++) {
        const u8(&col)[4] = k < 2 ? left : right;  // c0, c1 at the left; c2, c3 at the right
        put_rgba(c, p + 4 * k, col[0], col[1], col[2], col[3]);
    }
    P::x.set(c, p, (s16)x);
    P::y.set(c, p, (s16)y);
    P::w.set(c, p, (s16)w);
    P::h.set(c, p, (s16)h);
    P::pri.set(c, p, pri);
    P::flags.set(c, p, 0x4904);
    P::blend.set(c, p, 1);
    P::pass.set(c, p, 3);
}

// Fills the caller's part tables from the window's size and then links the prims. The parts have
// to be written before draw_init runs, because that walk hands their addresses to the link
// functions. The f4 table needs room for 4 parts, or 7 with a scroll bar, and the g4 table for 1,
// or 4 with a title.
void style_init(EeCtx* c, const WinLayout& L, const Off& row, const Style& s) {
    u32 fr = arg(c, 0), self = L.at(c, row);
    using F = WINFrame;
    s32 w = F::w.get(c, fr), h = F::h.get(c, fr);
    u32 f4 = F::f4.get(c, fr), g4 = F::g4.get(c, fr);
    call(c, self, L.at(c, L.set_frame_parts), f4, g4, w, h);
    // g4 part 0 is the body, so the title bands start at part 1.
    if (s.title) call(c, self, L.at(c, L.set_title_parts), g4 + WING4Part::SIZE, w, h);
    // f4 parts 0 to 3 are the borders, so the bar parts become 4 (track), 5 (inner) and 6 (thumb).
    // style_draw relies on the thumb being part 6.
    if (s.scroll)
        call(c, self, L.at(c, L.set_scroll_parts), f4 + 4 * WINF4Part::SIZE, F::barY.get(c, fr), F::barH.get(c, fr),
             F::visible.get(c, fr), F::total.get(c, fr), w);
    GuestFrame gf(c, WINDrawInfo::SIZE);
    u32 info = gf.addr();
    win_fill_draw_info(c, info, {.layer = F::layer.get(c, fr), .first = F::first.get(c, fr), .w = w, .h = h,
                                 .count = s.count, .kinds = L.at(c, L.*s.kinds), .f4 = f4, .g4 = g4});
    call(c, self, L.at(c, L.draw_init), info);
}

// Draws the window through win_draw with the same count and kinds that style_init used, then, for
// the scroll styles, either hides the bar or moves the thumb to match the top row.
void style_draw(EeCtx* c, const WinLayout& L, const Off& row, const Style& s) {
    u32 fr = arg(c, 0), self = L.at(c, row);
    using F = WINFrame;
    {
        GuestFrame gf(c, WINDrawParam::SIZE);
        u32 p = gf.addr();
        win_fill_draw_param(c, p, {.first = F::first.get(c, fr), .count = s.count, .x = F::x.get(c, fr),
                                   .y = F::y.get(c, fr), .w = F::w.get(c, fr), .h = F::h.get(c, fr),
                                   .bright = F::bright.get(c, fr), .alpha = F::alpha.get(c, fr),
                                   .pri = F::pri.get(c, fr), .f4 = F::f4.get(c, fr), .g4 = F::g4.get(c, fr),
                                   .kinds = L.at(c, L.*s.kinds)});
        call(c, self, L.at(c, L.win_draw), p);
    }
    if (!s.scroll) return;
    s32 first = F::first.get(c, fr), visible = F::visible.get(c, fr), total = F::total.get(c, fr);
    // When every row is visible there is nothing to scroll, so the three bar prims are hidden.
    // Leaving here also keeps total - visible, the divisor below, from being 0. The kinds tables
    // of both scroll styles must therefore keep the bar at prims 5 to 7.
    if (visible == total) {
        for (s32 k = 5; k <= 7; k++) {
            u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(first, k));
            prim_show(c, prim, false);
        }
        return;
    }
    // The thumb is f4 part 6 but prim 7, since the G4 body takes a prim number without taking an
    // f4 part.
    u32 thumb = F::f4.get(c, fr) + 6 * WINF4Part::SIZE;
    s32 th = ld<s16>(c, thumb + 10), ty = WINF4Part::y.get(c, thumb);
    // The thumb's free travel is the bar height less 8 for the margins and less the thumb itself,
    // shared out over the possible top rows. With barH 108, a thumb of 25, 20 rows in total and 5
    // visible, the travel is 75, so top 3 moves it by 75 * 3 / 15 = 15 and top 15 by the full 75.
    s32 moved = div_q(c, mul32(sub32(F::barH.get(c, fr), add32(th, 8)), F::top.get(c, fr)), sub32(total, visible));
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(first, 7));
    // The pivot is the negated offset of the thumb's top from the window's centre. For a height of
    // 200, a part y of 24 and a move of 15 it is -(-100 + 24 + 15) = 61. Only the prim changes;
    // the part keeps its resting y, so moves do not add up from frame to frame.
    PR::pivotY.set(c, prim, (s16)-add32(add32(half(c, -F::h.get(c, fr)), ty), moved));
}

// Shows or hides a whole style's prims according to the second argument, without touching parts or
// links.
void style_disp(EeCtx* c, const WinLayout& L, const Off& row, const Style& s) {
    u32 fr = arg(c, 0), self = L.at(c, row);
    s32 on = arg<s32>(c, 1);
    u32 kinds = L.at(c, L.*s.kinds);
    for (s32 i = 0; i < s.count; i++) {
        u8 k = ld<u8>(c, kinds + (u32)i);
        // Other kinds are passed over, but i still counts them, which keeps prim numbers in step
        // with the kinds table.
        if (k != WIN_KIND_F4 && k != WIN_KIND_G4) continue;
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, add32(WINFrame::first.get(c, fr), i));
        prim_show(c, prim, on);
    }
}

// A flat part's update through its row. While the table holds the image's
// own function there, its body runs in place of the call, with the
// registers the call sets and leaves.
void flat_part(EeCtx* c, u32 self, const WinLayout& L, const Off& row, GuestFn own, u32 req, u32 pri_off) {
    u32 at = L.at(c, row);
    // If the row points at some other function, that function gets an ordinary call, so a replaced
    // table entry still takes effect.
    if (!rt_holds(at, own)) return call(c, self, at, req);
    run_in_place(c, self, [&]() __attribute__((always_inline)) { win_draw_flat(c, at, req, pri_off); }, req);
}

}  // namespace

// Links one prim for each entry of the kinds table, giving it the next unused part of that kind.
// Parts are not copied to a common list: each kind has a table of its own.
void WIN_DrawInit_body(EeCtx* c, const WinLayout& L) {
    u32 info = arg(c, 0), self = L.at(c, L.draw_init);
    using I = WINDrawInfo;
    u32 layer_word = L.at(c, L.draw_layer);
    // The layer word is shared state that holds this window's layer only during the walk. It is
    // restored after the loop, so a return added in between would leave the wrong layer set for
    // later code.
    u32 saved = ld<u32>(c, layer_word);
    st<u32>(c, layer_word, (u32)I::layer.get(c, info));
    s32 prim = I::first.get(c, info);
    // One running index per kind. Kinds F4, G4, F4 take f4[0], g4[0] and f4[1] on prims first,
    // first + 1 and first + 2.
    u32 n[4] = {0, 0, 0, 0};
    // Minus half the size, for example -100 for a width of 200, takes part coordinates from the
    // window's corner to its centre. Only the flat kinds receive it here; G4 and GT4 parts get the
    // same values from WIN_Draw in their requests.
    s32 xo = half(c, -I::w.get(c, info)), yo = half(c, -I::h.get(c, info));
    for (s32 i = 0; i < I::count.get(c, info); i++, prim = add32(prim, 1)) {
        u8 kind = ld<u8>(c, I::kinds.get(c, info) + (u32)i);
        switch (kind) {
        case WIN_KIND_F4:
            call(c, self, L.at(c, L.link_f4), I::f4.get(c, info) + WINF4Part::SIZE * n[0]++, prim, xo, yo);
            break;
        case WIN_KIND_G4:
            call(c, self, L.at(c, L.link_g4), I::g4.get(c, info) + WING4Part::SIZE * n[1]++, prim);
            break;
        case WIN_KIND_FT4: {
            u32 part = I::ft4.get(c, info) + WINFT4Part::SIZE * n[2]++;
            // The part's uv field is an index into the shared rectangle table, so index 3 lies
            // three WINUVRect sizes past its start.
            u32 uv = I::uv.get(c, info) + WINUVRect::SIZE * (u32)(s32)WINFT4Part::uv.get(c, part);
            call(c, self, L.at(c, L.link_ft4), uv, part, prim, xo, yo);
            break;
        }
        case WIN_KIND_GT4: {
            u32 part = I::gt4.get(c, info) + WINGT4Part::SIZE * n[3]++;
            u32 uv = I::uv.get(c, info) + WINUVRect::SIZE * (u32)(s32)WINGT4Part::uv.get(c, part);
            call(c, self, L.at(c, L.link_gt4), uv, part, prim);
            break;
        }
        // An unknown kind uses up a prim number but no part, so the entries after it stay aligned.
        default: break;
        }
        preempt(c);
    }
    st<u32>(c, layer_word, saved);
}

// Updates prims that WIN_DrawInit has linked. It walks the kinds in the same way with the same
// counters, so first, count, kinds and the part tables must match those given at setup, or a part
// would be applied to a prim linked for another.
void WIN_Draw_body(EeCtx* c, const WinLayout& L, GuestFn own_f4, GuestFn own_ft4) {
    u32 p = arg(c, 0), self = L.at(c, L.win_draw);
    using D = WINDrawParam;
    s32 w = D::w.get(c, p), h = D::h.get(c, p);
    // Windows are placed by their centre: x 100 with width 200 gives cx 200, and hw is then -100.
    s32 cx = add32(D::x.get(c, p), half(c, w)), cy = add32(D::y.get(c, p), half(c, h));
    s32 hw = -half(c, w), hh = -half(c, h);
    s32 pri = D::pri.get(c, p), bright = D::bright.get(c, p), alpha = D::alpha.get(c, p);
    // One guest frame holds the three request records back to back. Their common fields are filled
    // once, and the loop changes only part, prim and, for GT4, uv. Whatever a part function writes
    // into the other fields is therefore seen by the next part of that request type.
    GuestFrame gf(c, WINDrawReq::SIZE + WINDrawReqG4::SIZE + WINDrawReqGT4::SIZE);
    u32 rf = gf.addr(), rg = rf + WINDrawReq::SIZE, rt = rg + WINDrawReqG4::SIZE;
    {
        using Q = WINDrawReq;
        Q::cx.set(c, rf, cx);
        Q::cy.set(c, rf, cy);
        Q::pri.set(c, rf, pri);
        Q::bright.set(c, rf, bright);
        Q::alpha.set(c, rf, alpha);
        Q::scale.set(c, rf, 1.0f);
    }
    {
        using Q = WINDrawReqG4;
        Q::cx.set(c, rg, cx);
        Q::cy.set(c, rg, cy);
        Q::pri.set(c, rg, pri);
        Q::bright.set(c, rg, bright);
        Q::alpha.set(c, rg, alpha);
        Q::hw.set(c, rg, hw);
        Q::hh.set(c, rg, hh);
        Q::scale.set(c, rg, 1.0f);
    }
    {
        using Q = WINDrawReqGT4;
        Q::cx.set(c, rt, cx);
        Q::cy.set(c, rt, cy);
        Q::pri.set(c, rt, pri);
        Q::bright.set(c, rt, bright);
        Q::alpha.set(c, rt, alpha);
        Q::hw.set(c, rt, hw);
        Q::hh.set(c, rt, hh);
        Q::scale.set(c, rt, 1.0f);
    }
    // The parameters and the flat request stay at their places in the two
    // frames for the whole walk: one view each, read afresh for every part.
    GuestRec d(c, p, D::SIZE), q(c, rf, WINDrawReq::SIZE);
    s32 prim = d.get(D::first);
    u32 n[4] = {0, 0, 0, 0};
    for (s32 i = 0; i < d.get(D::count); i++, prim = add32(prim, 1)) {
        u8 kind = ld<u8>(c, d.get(D::kinds) + (u32)i);
        switch (kind) {
        case WIN_KIND_F4:
            q.set(WINDrawReq::part, d.get(D::f4) + WINF4Part::SIZE * n[0]++);
            q.set(WINDrawReq::prim, prim);
            // The last argument is the offset of the priority byte within the part, which is why
            // F4 and FT4 pass different numbers to the same flat routine.
            flat_part(c, self, L, L.draw_f4, own_f4, rf, 12);
            break;
        case WIN_KIND_G4:
            WINDrawReqG4::part.set(c, rg, d.get(D::g4) + WING4Part::SIZE * n[1]++);
            WINDrawReqG4::prim.set(c, rg, prim);
            call(c, self, L.at(c, L.draw_g4), rg);
            break;
        case WIN_KIND_FT4:
            q.set(WINDrawReq::part, d.get(D::ft4) + WINFT4Part::SIZE * n[2]++);
            q.set(WINDrawReq::prim, prim);
            flat_part(c, self, L, L.draw_ft4, own_ft4, rf, 10);
            break;
        case WIN_KIND_GT4: {
            u32 part = d.get(D::gt4) + WINGT4Part::SIZE * n[3]++;
            WINDrawReqGT4::part.set(c, rt, part);
            // GT4 is given its picture rectangle on every draw, while FT4 gets one only when
            // WIN_DrawInit links it.
            WINDrawReqGT4::uv.set(c, rt, d.get(D::uv) + WINUVRect::SIZE * (u32)(s32)WINGT4Part::uv.get(c, part));
            WINDrawReqGT4::prim.set(c, rt, prim);
            call(c, self, L.at(c, L.draw_gt4), rt);
            break;
        }
        default: break;
        }
        preempt(c);
    }
}

// Each style's init, draw and display entry must name the same Style constant, since that alone
// keeps the prim count and the kinds table in agreement between them.
void WIN_NormalDrawInit_body(EeCtx* c, const WinLayout& L) { style_init(c, L, L.normal_init, NORMAL); }
void WIN_TitleDrawInit_body(EeCtx* c, const WinLayout& L) { style_init(c, L, L.title_init, TITLE); }
void WIN_ScrollDrawInit_body(EeCtx* c, const WinLayout& L) { style_init(c, L, L.scroll_init, SCROLL); }
void WIN_TitleScrollDrawInit_body(EeCtx* c, const WinLayout& L) {
    style_init(c, L, L.title_scroll_init, TITLE_SCROLL);
}
void WIN_NormalDraw_body(EeCtx* c, const WinLayout& L) { style_draw(c, L, L.normal_draw, NORMAL); }
void WIN_TitleDraw_body(EeCtx* c, const WinLayout& L) { style_draw(c, L, L.title_draw, TITLE); }
void WIN_ScrollDraw_body(EeCtx* c, const WinLayout& L) { style_draw(c, L, L.scroll_draw, SCROLL); }
void WIN_TitleScrollDraw_body(EeCtx* c, const WinLayout& L) { style_draw(c, L, L.title_scroll_draw, TITLE_SCROLL); }
void WIN_NormalDispON_OFF_body(EeCtx* c, const WinLayout& L) { style_disp(c, L, L.normal_disp, NORMAL); }
void WIN_TitleScrollDispON_OFF_body(EeCtx* c, const WinLayout& L) {
    style_disp(c, L, L.title_scroll_disp, TITLE_SCROLL);
}

void WIN_NormalDrawEnd_body(EeCtx* c, const WinLayout& L) {
    u32 fr = arg(c, 0), self = L.at(c, L.normal_end);
    // The 5 has to stay equal to NORMAL.count, otherwise prims stay linked or a neighbour's prims
    // are unlinked.
    for (s32 k = 0; k < 5; k++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, add32(WINFrame::first.get(c, fr), k));
}

// Writes the parts all four styles share: g4[0] as the body over the full size, and f4[0] to f4[3]
// as borders 2 units thick.
void WIN_SetFrameParts_body(EeCtx* c, const WinLayout&) {
    u32 f4 = arg(c, 0), g4 = arg(c, 1);
    s32 w = arg<s32>(c, 2), h = arg<s32>(c, 3);
    static constexpr u8 BORDER[4] = {12, 33, 89, 230}, DARK[4] = {0, 19, 47, 204}, LIGHT[4] = {0, 27, 66, 204};
    put_g4(c, g4, 0, 0, w, h, DARK, LIGHT, 0);
    WING4Part::pad.set(c, g4, 0);
    // Left and right run the full height, while top and bottom fit between them, so no corner is
    // covered twice by the blended borders. For 200 x 100 the top is 196 wide at x 2 and the
    // bottom lies at y 98.
    const s32 rows[4][4] = {{0, 0, 2, h}, {w - 2, 0, 2, h}, {2, 0, w - 4, 2}, {2, h - 2, w - 4, 2}};
    for (u32 k = 0; k < 4; k++)
        put_f4(c, f4 + WINF4Part::SIZE * k, rows[k][0], rows[k][1], rows[k][2], rows[k][3], BORDER, 0xFF, 0x0900);
}

void WIN_SetTitleParts_body(EeCtx* c, const WinLayout&) {
    u32 g = arg(c, 0);
    s32 w = arg<s32>(c, 1), h = arg<s32>(c, 2);
    static constexpr u8 BAR_L[4] = {39, 68, 163, 255}, BAR_R[4] = {74, 148, 198, 255};
    static constexpr u8 HI_L[4] = {5, 61, 134, 255}, HI_R[4] = {6, 115, 193, 255};
    // The second band sits inside the first with 2 units left above and below: 6 to 28 against 8
    // to 26. The third is a strip of 4 near the bottom that ends at h - 6, matching the margin of
    // 6 on the other sides.
    put_g4(c, g, 6, 6, w - 12, 22, BAR_L, BAR_R, 0xFF);
    put_g4(c, g + WING4Part::SIZE, 6, 8, w - 12, 18, HI_L, HI_R, 0xFE);
    put_g4(c, g + 2 * WING4Part::SIZE, 6, h - 10, w - 12, 4, HI_L, HI_R, 0xFE);
}

// A total of 0 rows gives the thumb height 0 instead of dividing by zero.
void WIN_SetScrollParts_body(EeCtx* c, const WinLayout&) {
    u32 f = arg(c, 0);
    s32 y = arg<s32>(c, 1), sh = arg<s32>(c, 2), v = arg<s32>(c, 3), t = arg<s32>(c, 4), w = arg<s32>(c, 5);
    static constexpr u8 TRACK[4] = {130, 140, 145, 255}, INNER[4] = {5, 5, 5, 255};
    // Each part is inset by 2 more on every side than the one before: widths 12, 8 and 4 at w -
    // 16, w - 14 and w - 12. That leaves the thumb a range of sh - 8. The order must stay track,
    // inner, thumb, because style_draw looks the thumb up by index.
    put_f4(c, f, w - 16, y, 12, sh, TRACK, 0xFF, 0x0100);
    put_f4(c, f + WINF4Part::SIZE, w - 14, y + 2, 8, sh - 4, INNER, 0xFE, 0x0900);
    // The thumb takes the visible share of that range: with sh 108, 5 visible rows of 20 give 100
    // * 5 / 20 = 25.
    s32 th = t == 0 ? 0 : div_q(c, mul32(sub32(sh, 8), v), t);
    put_f4(c, f + 2 * WINF4Part::SIZE, w - 12, y + 4, 4, th, TRACK, 0xFD, 0x0900);
}

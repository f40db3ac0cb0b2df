// Window quad parts: setting up a part's prim (flat, gouraud, flat textured
// and gouraud textured quads) and the per-frame update that shows it with
// scaled colours, its priority above the window and its place around the
// window's centre.
#include "game/common/window_kit/win_parts.h"
using PR = ::B3D2DPrim;

namespace {

u32 get_prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
u8 draw_layer(EeCtx* c, const WinLayout& L) { return (u8)ld<u32>(c, L.at(c, L.draw_layer)); }
// The row is the index the uv record holds, scaled by the four-byte entry size: row 3 reads the
// word 12 bytes into the table. Only the low 16 bits are kept, as a signed number.
s16 table_texture(EeCtx* c, const WinLayout& L, u32 uv) {
    s32 row = WINUVRect::tex.get(c, uv);
    return (s16)ld<u32>(c, L.at(c, L.tex_table) + 4 * (u32)row);
}
void copy_rgba(EeCtx* c, u32 prim, u32 k, u32 src) {
    for (u32 i = 0; i < 4; i++) st<u8>(c, prim + PR::rgba + 4 * k + i, ld<u8>(c, src + i));
}
// The part stores its corner colours in another order than the prim, so each goes through
// WIN_CORNER. draw_gouraud uses the same map; changing it in one place alone would make colours
// jump at the first update.
void copy_corners(EeCtx* c, u32 prim, u32 part) {
    for (u32 k = 0; k < 4; k++) copy_rgba(c, prim, k, part + 4 * WIN_CORNER[k]);
}
void common_setup(EeCtx* c, const WinLayout& L, u32 prim, u16 flags, u8 blend, u8 pass) {
    PR::flags.set(c, prim, flags);
    PR::camera.set(c, prim, draw_layer(c, L));
    PR::blend.set(c, prim, blend);
    PR::layer.set(c, prim, pass);
}
// The position is left unset here, and the scale of 1 only holds until win_draw_flat writes the
// request's scale and centre. The pivots are cut to 16 bits.
void sprite_setup(EeCtx* c, u32 prim, s16 tex, u16 u, u16 v, u16 w, u16 h, s32 px, s32 py) {
    PR::texture.set(c, prim, tex);
    PR::u.set(c, prim, u);
    PR::v.set(c, prim, v);
    PR::w.set(c, prim, w);
    PR::h.set(c, prim, h);
    PR::pivotX.set(c, prim, (s16)px);
    PR::pivotY.set(c, prim, (s16)py);
    PR::scale.set(c, prim, 1.0f);
    PR::angle.set(c, prim, 0.0f);
}
void show(EeCtx* c, u32 prim) { prim_show(c, prim, true); }

// The gouraud kinds' update: the four colours, bucket and vertices.
void draw_gouraud(EeCtx* c, u32 prim, u32 part, s32 bright, s32 alpha, s32 pri, u8 pri_off, s32 cx, s32 cy,
                  s32 hw, s32 hh, float s, s32 px, s32 py, s32 w, s32 h) {
    show(c, prim);
    // The part's view covers 16 bytes, the four corner colours of four bytes each at its start.
    GuestRec p(c, prim, B3D_PRIM_SIZE), q(c, part, 16);
    for (u32 k = 0; k < 4; k++) win_scale_rgba(c, p, k, q, 4 * WIN_CORNER[k], bright, alpha);
    // The difference wraps in a byte: 5 less 7 is stored as 254.
    PR::priority.set(c, prim, (u8)(pri - pri_off));
    // The offsets are added as integers, then scaled about the centre. With cx 320, px -100, hw 20
    // and s 0.5, left is 320 + 0.5 * -80 = 280; a width of 160 then puts right at 360.
    float left = fpu_add(fpu_cvt_s(cx), fpu_mul(s, fpu_cvt_s(add32(px, hw))));
    float top = fpu_add(fpu_cvt_s(cy), fpu_mul(s, fpu_cvt_s(add32(py, hh))));
    float right = fpu_add(left, fpu_mul(s, fpu_cvt_s(w)));
    float bottom = fpu_add(top, fpu_mul(s, fpu_cvt_s(h)));
    // The flag is read back from the prim, where common_setup stored the part's flags, so setup
    // has to come before the first update.
    bool flip = (PR::flags.get(c, prim) & WIN_GT4_FLIP) != 0;
    // The corners go round the rectangle from top left: top right, bottom right, bottom left. The
    // texture coordinates set in WINCMN_drawLinkGT4_body follow the same order.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::px.set(c, prim, k, xs[k]);
        // Reading the list backwards swaps top and bottom while x stays put: corner 0 takes ys[3],
        // the bottom edge, and corner 3 takes ys[0], the top.
        B3D2DQuad::py.set(c, prim, k, flip ? ys[3 - k] : ys[k]);
        B3D2DQuad::pz.set(c, prim, k, 65535.0f);
    }
}

}  // namespace

void WINCMN_drawLinkF4_body(EeCtx* c, const WinLayout& L) {
    u32 part = arg(c, 0);
    s32 n = arg<s32>(c, 1), xo = arg<s32>(c, 2), yo = arg<s32>(c, 3);
    u32 self = L.at(c, L.link_f4);
    u32 prim = get_prim(c, self, n);
    using P = WINF4Part;
    common_setup(c, L, prim, P::flags.get(c, part), P::blend.get(c, part), P::pass.get(c, part));
    // The part's place is kept as a negated pivot, since the update writes only the window's
    // centre as position. A part at x 10 with xo 5 gets pivotX -15.
    sprite_setup(c, prim, -1, 0, 0, P::w.get(c, part), P::h.get(c, part), -add32(P::x.get(c, part), xo),
                 -add32(P::y.get(c, part), yo));
    copy_rgba(c, prim, 0, part + P::rgba);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// No place or size is stored at setup, because draw_gouraud works out all four vertices from the
// part on each update.
void WINCMN_drawLinkG4_body(EeCtx* c, const WinLayout& L) {
    u32 part = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u32 self = L.at(c, L.link_g4);
    u32 prim = get_prim(c, self, n);
    using P = WING4Part;
    common_setup(c, L, prim, P::flags.get(c, part), P::blend.get(c, part), P::pass.get(c, part));
    B3D2DQuad::texture.set(c, prim, -1);
    copy_corners(c, prim, part);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

void WINCMN_drawLinkFT4_body(EeCtx* c, const WinLayout& L) {
    u32 uv = arg(c, 0), part = arg(c, 1);
    s32 n = arg<s32>(c, 2), xo = arg<s32>(c, 3), yo = arg<s32>(c, 4);
    u32 self = L.at(c, L.link_ft4);
    u32 prim = get_prim(c, self, n);
    using P = WINFT4Part;
    using R = WINUVRect;
    // Bit 8 is set here whatever the part's flags say; the other three kinds pass their flags on
    // unchanged.
    common_setup(c, L, prim, (u16)(P::flags.get(c, part) | 8), P::blend.get(c, part), P::pass.get(c, part));
    sprite_setup(c, prim, table_texture(c, L, uv), R::u.get(c, uv), R::v.get(c, uv), R::w.get(c, uv), R::h.get(c, uv),
                 -add32(P::x.get(c, part), xo), -add32(P::y.get(c, part), yo));
    copy_rgba(c, prim, 0, part + P::rgba);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

void WINCMN_drawLinkGT4_body(EeCtx* c, const WinLayout& L) {
    u32 uv = arg(c, 0), part = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    u32 self = L.at(c, L.link_gt4);
    u32 prim = get_prim(c, self, n);
    using P = WINGT4Part;
    using R = WINUVRect;
    common_setup(c, L, prim, P::flags.get(c, part), P::blend.get(c, part), P::pass.get(c, part));
    B3D2DQuad::texture.set(c, prim, table_texture(c, L, uv));
    u16 u = R::u.get(c, uv), v = R::v.get(c, uv), w = R::w.get(c, uv), h = R::h.get(c, uv);
    // The far edges are start plus size, wrapped to 16 bits: u 64 and w 32 give 64, 96, 96, 64
    // round the corners.
    const u16 us[4] = {u, (u16)(u + w), (u16)(u + w), u}, vs[4] = {v, v, (u16)(v + h), (u16)(v + h)};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::us.set(c, prim, k, us[k]);
        B3D2DQuad::vs.set(c, prim, k, vs[k]);
    }
    copy_corners(c, prim, part);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// The size is not passed on, as the prim keeps the width and height from its setup.
void WINCMN_DrawF4_body(EeCtx* c, const WinLayout& L) {
    win_draw_flat(c, L.at(c, L.draw_f4), arg(c, 0), 12);
}

void WINCMN_DrawFT4_body(EeCtx* c, const WinLayout& L) {
    win_draw_flat(c, L.at(c, L.draw_ft4), arg(c, 0), 10);
}

void WINCMN_DrawG4_body(EeCtx* c, const WinLayout& L) {
    using Q = WINDrawReqG4;
    using P = WING4Part;
    u32 req = arg(c, 0), part = Q::part.get(c, req);
    u32 prim = get_prim(c, L.at(c, L.draw_g4), Q::prim.get(c, req));
    draw_gouraud(c, prim, part, Q::bright.get(c, req), Q::alpha.get(c, req), Q::pri.get(c, req),
                 P::pri.get(c, part), Q::cx.get(c, req), Q::cy.get(c, req), Q::hw.get(c, req), Q::hh.get(c, req),
                 Q::scale.get(c, req), P::x.get(c, part), P::y.get(c, part), P::w.get(c, part), P::h.get(c, part));
}

// Width and height come from the uv rectangle rather than the part, so at scale 1 the quad is as
// large as its texture area. The request therefore has to carry the uv record as well as the part.
void WINCMN_DrawGT4_body(EeCtx* c, const WinLayout& L) {
    using Q = WINDrawReqGT4;
    using P = WINGT4Part;
    u32 req = arg(c, 0), part = Q::part.get(c, req), uv = Q::uv.get(c, req);
    u32 prim = get_prim(c, L.at(c, L.draw_gt4), Q::prim.get(c, req));
    draw_gouraud(c, prim, part, Q::bright.get(c, req), Q::alpha.get(c, req), Q::pri.get(c, req),
                 P::pri.get(c, part), Q::cx.get(c, req), Q::cy.get(c, req), Q::hw.get(c, req), Q::hh.get(c, req),
                 Q::scale.get(c, req), P::x.get(c, part), P::y.get(c, part), WINUVRect::w.get(c, uv),
                 WINUVRect::h.get(c, uv));
}

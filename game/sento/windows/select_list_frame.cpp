// The selection list window frame: the 30 prims of a list linked from its
// kind's part tables when it opens, the frame of slots 0-13 drawn every
// frame with the list's open and light levels, the cursor bar placed on the
// cursor's row (or cell) and pulsed, and the scroll bar hidden while the
// whole list is visible or its thumb moved by the list's top.
#include "game/sento/windows/select_list.h"
#include "game/sento/windows/window_funcs.h"

using W = sellist::Work;
using PR = ::B3D2DPrim;
using namespace sellist;

namespace {

u32 get_prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
u8 part_kind(EeCtx* c, const BattleWinLayout& L, u32 slot) { return ld<u8>(c, L.at(c, L.SELLIST_PartKindTbl) + slot); }
// The window's half width and height, as signed 16-bit values.
s32 half_w(EeCtx* c, u32 work) { return div_q(c, (s16)W::width.get(c, work), 2); }
s32 half_h(EeCtx* c, u32 work) { return div_q(c, (s16)W::height.get(c, work), 2); }

// The cursor bar's vertices: x and y of vertices 0-3 (top-left, top-right,
// bottom-right, bottom-left).
void place_x(EeCtx* c, u32 prim, s32 x0, s32 x1) {
    const s32 xs[4] = {x0, x1, x1, x0};
    for (u32 k = 0; k < 4; k++) B3D2DQuad::px.set(c, prim, k, fpu_cvt_s(xs[k]));
}
void place_y(EeCtx* c, u32 prim, s32 y0, s32 y1) {
    const s32 ys[4] = {y0, y0, y1, y1};
    for (u32 k = 0; k < 4; k++) B3D2DQuad::py.set(c, prim, k, fpu_cvt_s(ys[k]));
}

}  // namespace

// (kind): the open list's prims from the part tables, its height written
// into the parts that depend on it first.
void SELLIST_LinkWindow_body(EeCtx* c, const BattleWinLayout& L) {
    u32 kind = arg<u8>(c, 0), self = L.at(c, L.SELLIST_LinkWindow);
    u32 work = work_of(c, L, kind);
    if (!work) return;
    s32 h = W::height.get(c, work);
    WINF4Part::h.set(c, f4_part(c, L, kind, 0), (u16)h);
    WINF4Part::h.set(c, f4_part(c, L, kind, 1), (u16)(h - 4));
    WINF4Part::h.set(c, f4_part(c, L, kind, 2), (u16)(h - 4));
    WINF4Part::y.set(c, f4_part(c, L, kind, 4), (u16)(h - 2));
    WING4Part::y.set(c, g4_part(c, L, kind, 2), (s16)(h - 10));

    u32 layer = L.at(c, L.draw_layer);
    u32 saved = ld<u32>(c, layer);
    st<u32>(c, layer, (u32)W::camera.get(c, work));
    s32 xo = -half_w(c, work), yo = -half_h(c, work), first = first_prim(c, L, kind);
    u32 nf4 = 0, ng4 = 0, nft4 = 0;
    for (u32 s = 0; s < PRIMS; s++) {
        s32 p = add32(first, (s32)s);
        switch (part_kind(c, L, s)) {
        case WIN_KIND_F4:
            bwin_call(c, self, L, L.link_f4, f4_part(c, L, kind, nf4++), p, xo, yo);
            break;
        case WIN_KIND_G4:
            bwin_call(c, self, L, L.link_g4, g4_part(c, L, kind, ng4++), p);
            break;
        case WIN_KIND_FT4: {
            u32 part = ft4_part(c, L, kind, nft4++);
            u32 uv = uv_entry(c, L, ld<u16>(c, part + WINFT4Part::uv.off));
            bwin_call(c, self, L, L.link_ft4, uv, part, p, xo, yo);
            break;
        }
        default:
            break;
        }
    }
    st<u32>(c, layer, saved);
}

// (work): one column: the bar over the cursor's row, its x from the part.
void SELLIST_DrawCursor1_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_DrawCursor1);
    u32 kind = W::kind.get(c, work);
    s32 n = add32(first_prim(c, L, kind), (s32)SLOT_CURSOR);
    u32 part = g4_part(c, L, kind, 0);
    s32 y0 = add32(add32(W::y.get(c, work), WING4Part::y.get(c, part)), mul32(ROW_PITCH, W::cursor.get(c, work)));
    place_y(c, get_prim(c, self, n), y0, add32(y0, WING4Part::h.get(c, part)));
    bwin_call(c, self, L, L.cursor_anim, n, part, (s32)W::cursorPhase.get(c, work),
              bwin::light_bright(W::bright.get(c, work)));
}

// (work): two columns: the bar over the cursor's cell, an odd cell in the
// right column one bar width and 8 pixels further.
void SELLIST_DrawCursor2_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_DrawCursor2);
    u32 kind = W::kind.get(c, work);
    s32 n = add32(first_prim(c, L, kind), (s32)SLOT_CURSOR);
    u32 part = g4_part(c, L, kind, 0);
    s32 cur = W::cursor.get(c, work), w = WING4Part::w.get(c, part);
    s32 x0 = add32(add32(W::x.get(c, work), WING4Part::x.get(c, part)), (cur & 1) ? add32(w, 8) : 0);
    s32 y0 = add32(add32(W::y.get(c, work), WING4Part::y.get(c, part)), mul32(ROW_PITCH, div_q(c, cur, 2)));
    u32 prim = get_prim(c, self, n);
    place_x(c, prim, x0, add32(x0, w));
    place_y(c, prim, y0, add32(y0, WING4Part::h.get(c, part)));
    bwin_call(c, self, L, L.cursor_anim, n, part, (s32)W::cursorPhase.get(c, work),
              bwin::light_bright(W::bright.get(c, work)));
}

// (work): the frame of one frame; a hidden list only clears the displayed
// bits of its frame prims.
void SELLIST_DrawWindow_body(EeCtx* c, const BattleWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.SELLIST_DrawWindow);
    u32 kind = W::kind.get(c, work);
    s32 first = first_prim(c, L, kind);
    if (W::shown.get(c, work) == 0) {
        for (u32 s = 0; s < FRAME_SLOTS; s++)
            if (part_kind(c, L, s) <= WIN_KIND_FT4) bwin::show_prim(c, self, add32(first, (s32)s), false);
        return;
    }
    u32 desc = win_desc(c, L, kind);
    s32 bright = bwin::light_bright(W::bright.get(c, work)), alpha = bwin::open_alpha(W::fade.get(c, work));
    s32 w2 = half_w(c, work), h2 = half_h(c, work);
    s32 cx = add32(W::x.get(c, work), w2), cy = add32(W::y.get(c, work), h2);
    s32 pri = WinDesc::pri.get(c, desc);
    {
        GuestFrame f(c, WINDrawReqG4::SIZE);
        u32 req = f.addr(0);
        u32 nf4 = 0, ng4 = 0, nft4 = 0;
        for (u32 s = 0; s < FRAME_SLOTS; s++) {
            u8 pk = part_kind(c, L, s);
            if (pk > WIN_KIND_FT4) continue;
            using Q = WINDrawReq;
            u32 part = pk == WIN_KIND_F4 ? f4_part(c, L, kind, nf4++)
                       : pk == WIN_KIND_G4 ? g4_part(c, L, kind, ng4++)
                                           : ft4_part(c, L, kind, nft4++);
            Q::part.set(c, req, part);
            Q::prim.set(c, req, add32(first, (s32)s));
            Q::cx.set(c, req, cx);
            Q::cy.set(c, req, cy);
            Q::pri.set(c, req, pri);
            Q::bright.set(c, req, bright);
            Q::alpha.set(c, req, alpha);
            if (pk == WIN_KIND_G4) {
                WINDrawReqG4::hw.set(c, req, -w2);
                WINDrawReqG4::hh.set(c, req, -h2);
                WINDrawReqG4::scale.set(c, req, 1.0f);
                bwin_call(c, self, L, L.draw_g4, req);
            } else {
                Q::scale.set(c, req, 1.0f);
                bwin_call(c, self, L, pk == WIN_KIND_F4 ? L.draw_f4 : L.draw_ft4, req);
            }
        }
    }
    bwin_call(c, self, L, WinDesc::columns.get(c, desc) == 1 ? L.SELLIST_DrawCursor1 : L.SELLIST_DrawCursor2, work);

    s32 vis = W::visRows.get(c, work), rows = W::rowCount.get(c, work);
    if (vis >= rows) {
        for (u32 s : {8u, 10u, 9u, 12u, 13u}) bwin::show_prim(c, self, add32(first, (s32)s), false);
        return;
    }
    // The thumb moves over the track's free length as the top row goes
    // from the first to the last page.
    s32 columns = WinDesc::columns.get(c, desc);
    s32 free = sub32(W::trackLen.get(c, work), W::thumbLen.get(c, work));
    s32 row = div_trap(c, self, W::top.get(c, work), columns);
    s32 offset = div_trap(c, self, mul32(free, row), sub32(rows, vis));
    s32 pivot = sub32(sub32(h2, WINF4Part::y.get(c, f4_part(c, L, kind, 7))), offset);
    PR::pivotY.set(c, get_prim(c, self, add32(first, (s32)SLOT_THUMB)), (s16)pivot);
}

BWIN_REGISTER(select_list_frame, "the selection list window frame", select_list_frame_funcs);

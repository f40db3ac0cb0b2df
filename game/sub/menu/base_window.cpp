// The base window: the sub-menu's plain window frame of flat quads (a body
// with thin edges, an optional header bar and footer line, scroll bar and
// highlight bar). Its owner fills the work record and changes it from frame
// to frame; the task draws what the fields say and removes itself once the
// owner sets the state byte.
#include "game/sub/menu/menu_funcs.h"

namespace {

using B = BaseWindowWork;
using PR = ::B3D2DPrim;

// Parts 0-4 are the body and its edges, 5-7 the title pieces, 8-9 the scroll track, 10 the thumb
// and 11 the highlight bar. COLOURED stops short of the bar because the bar's colour is computed
// with its own brightness.
constexpr u32 BODY_PARTS = 5, FIRST_SCROLL = 8, THUMB = 10, BAR = 11, COLOURED = 11;

struct Rect {
    float x0, x1, y0, y1;
};
Rect rect(s32 x0, s32 x1, s32 y0, s32 y1) { return {(float)x0, (float)x1, (float)y0, (float)y1}; }

// Read only while the prims are being built, so the owner must settle these switches before the
// task's first run. title works the other way round from the others: 0 means the pieces exist,
// while scrollPieces and barPiece must be exactly 1.
bool exists(EeCtx* c, u32 work, u32 part) {
    if (part < BODY_PARTS) return true;
    if (part < FIRST_SCROLL) return B::title.get(c, work) == 0;
    if (part < BAR) return B::scrollPieces.get(c, work) == 1;
    return B::barPiece.get(c, work) == 1;
}
// Everything is derived from the current work fields, so moving or resizing the window needs no
// rebuild. The top and bottom edges fit between the side edges: with x = 100 and w = 200 the sides
// cover 100-102 and 298-300, the other two 102-298.
Rect part_rect(EeCtx* c, u32 work, u32 part) {
    s32 x = B::x.get(c, work), y = B::y.get(c, work), w = B::w.get(c, work), h = B::h.get(c, work);
    s32 sy = y + B::scrollTop.get(c, work), sh = B::trackLen.get(c, work);
    switch (part) {
    case 0: return rect(x, x + w, y, y + h);
    case 1: return rect(x, x + 2, y, y + h);
    case 2: return rect(x + w - 2, x + w, y, y + h);
    case 3: return rect(x + 2, x + w - 2, y, y + 2);
    case 4: return rect(x + 2, x + w - 2, y + h - 2, y + h);
    case 5: return rect(x + 6, x + w - 6, y + 6, y + 28);
    case 6: return rect(x + 6, x + w - 6, y + 8, y + 26);
    case 7: return rect(x + 6, x + w - 6, y + h - 10, y + h - 6);
    case 8: return rect(x + w - 16, x + w - 4, sy, sy + sh);
    case 9: return rect(x + w - 14, x + w - 6, sy + 2, sy + sh - 2);
    // thumbPos and thumbLen are floats, so the thumb can move by fractions of a pixel. It starts 4
    // below the top of the track and is 4 wide, centred in the 12-wide track.
    case THUMB: {
        float t = fpu_add((float)(sy + 4), B::thumbPos.get(c, work));
        return {(float)(x + w - 12), (float)(x + w - 8), t, fpu_add(t, B::thumbLen.get(c, work))};
    }
    default: {
        s32 bx = x + B::barX.get(c, work), by = y + B::barY.get(c, work);
        return rect(bx, bx + B::barW.get(c, work), by, by + B::barH.get(c, work));
    }
    }
}
// Vertices top-left, top-right, bottom-right, bottom-left.
void place(EeCtx* c, u32 prim, const Rect& r) {
    const float xs[4] = {r.x0, r.x1, r.x1, r.x0}, ys[4] = {r.y0, r.y0, r.y1, r.y1};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::px.set(c, prim, k, xs[k]);
        B3D2DQuad::py.set(c, prim, k, ys[k]);
    }
}
// A colour set scaled: R, G, B by b / 128, A by a / 128.
void colour(EeCtx* c, u32 prim, u32 set, u32 b, u32 a) {
    // A factor of 128 leaves the stored colour unchanged. The result is cut to a byte, so a factor
    // above 128 can wrap: 200 * 192 >> 7 is 300 and is stored as 44.
    for (u32 k = 0; k < 4; k++) {
        for (u32 i = 0; i < 3; i++) st<u8>(c, prim + PR::rgba + 4 * k + i, (u8)((ld<u8>(c, set + 4 * k + i) * b) >> 7));
        st<u8>(c, prim + PR::rgba + 4 * k + 3, (u8)((ld<u8>(c, set + 4 * k + 3) * a) >> 7));
    }
}

}  // namespace

void BaseWindowOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u16 priority = arg<u16>(c, 0);
    u32 self = L.at(c, L.BaseWindowOpen);
    // A result of 0 means no task could be registered; it goes back to the caller, who must test
    // it before filling the work record.
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.BaseWindowTask), B::SIZE, (u32)priority);
    if (task) {
        u32 work = SYS_TaskRec::work.get(c, task);
        B::closeReq.set(c, work, 0);
        // Both optional groups default to present. An owner that wants neither clears these fields
        // before the first run, when the build reads them.
        B::scrollPieces.set(c, work, 1);
        B::barPiece.set(c, work, 1);
        B::buildReq.set(c, work, 1);
        // No part has a prim until the first run builds them, so a window
        // closed before that unlinks nothing.
        for (u32 p = 0; p < B::PRIMS; p++) B::prims.set(c, work, p, -1);
    }
    ret(c, task);
}

void BaseWindowTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.BaseWindowTask);
    u32 work = SYS_TaskRec::work.get(c, task);
    auto prim_of = [&](u32 part) {
        return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)B::prims.get(c, work, part));
    };

    // Closing is tested before building, so a window closed early never links anything. Nothing
    // may use the work record once the task is deleted, hence the return.
    if (B::closeReq.get(c, work) != 0) {
        for (u32 p = 0; p < B::PRIMS; p++)
            if (s16 n = B::prims.get(c, work, p); n != -1) call(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)n);
        call(c, self, addr_of::SYS_DelTask, task);
        return;
    }
    if (B::buildReq.get(c, work)) {
        s32 next = B::firstPrim.get(c, work);
        // Existing parts take consecutive prim numbers and absent ones take none. With firstPrim
        // 100, no title pieces and both other groups present, parts 0-4 get 100-104 and parts 8-11
        // get 105-108.
        for (u32 p = 0; p < B::PRIMS; p++) B::prims.set(c, work, p, exists(c, work, p) ? (s16)next++ : (s16)-1);
        float depth = ld<float>(c, L.at(c, L.BaseWin_depth));
        for (u32 p = 0; p < B::PRIMS; p++) {
            s16 n = B::prims.get(c, work, p);
            if (n == -1) continue;
            u32 prim = prim_of(p);
            u8 fi = ld<u8>(c, L.at(c, L.BaseWin_flag_index) + p);
            PR::flags.set(c, prim, (u16)(PR::flags.get(c, prim) | ld<u16>(c, L.at(c, L.BaseWin_flags) + 2 * fi)));
            B3D2DQuad::texture.set(c, prim, -1);
            PR::camera.set(c, prim, (u8)B::camera.get(c, work));
            PR::blend.set(c, prim, p == BAR ? 3 : 1);
            PR::layer.set(c, prim, 3);
            // The sum is cut to its low byte, so the window's base plus the largest part offset
            // has to stay below 256 to keep the pieces in order.
            PR::priority.set(c, prim, (u8)(ld<u8>(c, L.at(c, L.BaseWin_priority) + p) + B::pri.get(c, work)));
            for (u32 k = 0; k < 4; k++) B3D2DQuad::pz.set(c, prim, k, depth);
            call(c, self, addr_of::B3D_Link2DDrawPrim, (s32)n);
        }
        B::buildReq.set(c, work, 0);
    }
    // This comes after the build, so a window that starts hidden still has its prims linked and
    // can appear as soon as disp is set.
    if (B::disp.get(c, work) == 0) {
        for (u32 p = 0; p < B::PRIMS; p++)
            if (B::prims.get(c, work, p) != -1) prim_show(c, prim_of(p), false);
        return;
    }
    // Percent becomes a factor out of 128, rounded down: 100 gives 128, 75 gives 96.
    u32 b = B::bright.get(c, work) * 128u / 100u, a = B::alpha.get(c, work) * 128u / 100u;
    u32 sets = L.at(c, L.BaseWin_colours);
    // The colours are scaled from the table afresh on each visible frame, so repeated fades do not
    // accumulate rounding losses.
    for (u32 p = 0; p < COLOURED; p++)
        if (B::prims.get(c, work, p) != -1)
            colour(c, prim_of(p), sets + 16u * ld<u8>(c, L.at(c, L.BaseWin_colour_index) + p), b, a);
    // A hidden piece keeps its old corners; they are recomputed in the frame that shows it again.
    auto show = [&](u32 p, bool on) {
        if (B::prims.get(c, work, p) == -1) return;
        u32 prim = prim_of(p);
        prim_show(c, prim, on);
        if (on) place(c, prim, part_rect(c, work, p));
    };
    for (u32 p = 0; p < FIRST_SCROLL; p++) show(p, true);
    if (B::scrollPieces.get(c, work) == 1)
        for (u32 p = FIRST_SCROLL; p < BAR; p++) show(p, B::scrollOn.get(c, work) != 0);
    if (B::barPiece.get(c, work) == 1) {
        bool on = B::barOn.get(c, work) != 0;
        show(BAR, on);
        if (on) {
            // barBright scales only the bar's red, green and blue; its alpha follows the window's.
            u32 hb = B::barBright.get(c, work) * 128u / 100u;
            colour(c, prim_of(BAR), sets + 16u * ld<u8>(c, L.at(c, L.BaseWin_highlight_colour)), hb, a);
        }
    }
}

SUBMENU_REGISTER(base_window, "the base window", base_window_funcs);

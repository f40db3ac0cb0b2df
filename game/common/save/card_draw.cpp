/*
 * Fills the records of 2-D draw prims and sets the text state for the card screens. A caller
 * fetches a record with sl_prim, fills it with sl_rect or sl_quad and links it by number itself. A
 * quad also needs its corners from sl_quad_box, and a texture must be set after the builder, which
 * writes -1 there.
 */
#include "game/common/save/card_draw.h"

#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
constexpr u8 CARD_CAMERA = 3, CARD_LAYER = 3;
}  // namespace

u32 sl_prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

void sl_rect(EeCtx* c, u32 p, u16 flags, u8 mode, u8 priority, s32 x, s32 y, u16 w, u16 h, u32 rgba) {
    P::flags.set(c, p, flags);
    P::camera.set(c, p, (s8)CARD_CAMERA);
    P::blend.set(c, p, mode);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, CARD_LAYER);
    st<u32>(c, p + P::rgba, rgba);
    P::texture.set(c, p, -1);
    P::w.set(c, p, w);
    P::h.set(c, p, h);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::x.set(c, p, (float)x);
    P::y.set(c, p, (float)y);
    P::z.set(c, p, 0.0f);
}

void sl_quad(EeCtx* c, u32 p, u16 flags, u8 mode, u8 priority, u32 colors) {
    P::flags.set(c, p, flags);
    P::camera.set(c, p, (s8)CARD_CAMERA);
    P::blend.set(c, p, mode);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, CARD_LAYER);
    // Sixteen bytes are four colour words, one a corner, starting at the offset where sl_rect
    // writes its single word.
    copy_words(c, p + P::rgba, colors, 16);
    for (u32 k = 0; k < 4; k++) st<float>(c, p + Q::pz.off + 4 * k, 0.0f);
    Q::texture.set(c, p, -1);
}

void sl_quad_box(EeCtx* c, u32 p, float x0, float x1, float y0, float y1) {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (u32 k = 0; k < 4; k++) {
        st<float>(c, p + Q::px.off + 4 * k, xs[k]);
        st<float>(c, p + Q::py.off + 4 * k, ys[k]);
    }
}

void sl_show(EeCtx* c, u32 p, bool on) {
    u16 f = P::flags.get(c, p);
    // Bit 0 alone changes: 0xF80 becomes 0xF81 when shown, and the other flags survive.
    P::flags.set(c, p, on ? (u16)(f | 1) : (u16)(f & ~1u));
}

void sl_text_state(EeCtx* c, u32 self, u32 font, s32 x, s32 y, s32 w, s32 h, u32 priority, u32 rgba) {
    call(c, self, addr_of::FSF_SetFont, font);
    call(c, self, addr_of::FSF_SetDispArea, x, y, w, h, 0);
    call(c, self, addr_of::FSF_SetPriority, priority);
    // Undoes sl_rgba's packing: 0xFF2B325F gives 95, 50, 43 and 255.
    call(c, self, addr_of::FSF_SetFontColor, rgba & 0xFF, rgba >> 8 & 0xFF, rgba >> 16 & 0xFF, rgba >> 24);
}

void sl_focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1, x, y); }

// The 2-D drawing steps the card screens and windows share: fetching and
// filling their draw prims and setting up the text state before a print.
#pragma once
#include "game/guest.h"

// A prim's record (B3D_Get2DDrawPrim).
u32 sl_prim(EeCtx* c, u32 self, s32 n);
// The card screens' prims are all drawn in camera 3's last 2-D layer, in
// the order of their priority bytes. The pool keeps whatever an earlier user
// left in a record, so the builders below write every field the draw reads.
//
// A rectangle prim: flags, camera 3, the mode byte and priority, layer 3,
// no texture, w x h pixels with their pivot at the top-left corner at
// (x, y) and screen Z 0, unrotated, scale 1.0 and one colour.
void sl_rect(EeCtx* c, u32 p, u16 flags, u8 mode, u8 priority, s32 x, s32 y, u16 w, u16 h, u32 rgba);
// A free quad: flags, camera 3, the mode byte and priority, layer 3, no
// texture, z 0 at every corner and the four vertex colours of `colors` (16 bytes).
void sl_quad(EeCtx* c, u32 p, u16 flags, u8 mode, u8 priority, u32 colors);
// A free quad's corners, top-left, top-right, bottom-right, bottom-left,
// from its left and right x and its top and bottom lines.
void sl_quad_box(EeCtx* c, u32 p, float x0, float x1, float y0, float y1);
// A prim's display bit on or off.
void sl_show(EeCtx* c, u32 p, bool on);
// Red, green, blue and alpha as one little-endian word.
constexpr u32 sl_rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
// The text state a print uses: font, display area (x, y, w, h, layout 0),
// priority and colour.
void sl_text_state(EeCtx* c, u32 self, u32 font, s32 x, s32 y, s32 w, s32 h, u32 priority, u32 rgba);
// The focus moved to (x, y) of the display area.
void sl_focus(EeCtx* c, u32 self, float x, float y);

// What the town's two small framed windows (the item-count and the points
// window) do alike: the frame descriptor they fill, the brightness that
// follows their suspend flag a step a frame, the text set-up and the
// number, and the release of their prims and task.
#pragma once
#include "game/fmap/fmap.h"
#include "game/guest.h"

namespace town_small_window {

constexpr u32 PRIMS = 5, PRIORITY = 254, CAMERA = 3, FONT_PRIORITY = 129;
constexpr s32 FULL_STEP = 4, OPEN_BRIGHT = 255;
constexpr u32 NUMBER_FLAG = 0x8000, NUMBER_FORMAT = 0x4000;

// The frame descriptor's fields as both windows fill them (a normal-window
// record: +24 the brightness, +56 and +60 the part addresses).
struct Frame {
    static constexpr Field<s32> layer{0}, first{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, alpha{28}, pri{32};
    static constexpr u32 zero_from = 36, zero_to = 56;
    static constexpr Field<u32> partA{56}, partB{60};
};
struct Box {
    s32 x, y, w, h;
};

inline void fill_frame(EeCtx* c, u32 d, s32 first_prim, Box b, u32 part_a, u32 part_b) {
    Frame::first.set(c, d, first_prim);
    Frame::x.set(c, d, b.x), Frame::y.set(c, d, b.y), Frame::w.set(c, d, b.w), Frame::h.set(c, d, b.h);
    Frame::bright.set(c, d, OPEN_BRIGHT);
    Frame::alpha.set(c, d, 255);
    Frame::pri.set(c, d, 128);
    for (u32 k = Frame::zero_from; k < Frame::zero_to; k += 4) st<u32>(c, d + k, 0);
    Frame::partA.set(c, d, part_a);
    Frame::partB.set(c, d, part_b);
}

// One brightness step toward 0 while suspended (flag 1), toward 4 while
// not; the brightness of the new step, 128 to 255.
inline s32 step_bright(EeCtx* c, u32 step_at, u32 suspended_at) {
    s8 k = (s8)ld<u8>(c, step_at);
    if (ld<u8>(c, suspended_at) == 1) {
        if (k > 0) k--;
    } else if (k < FULL_STEP) {
        k++;
    }
    st<u8>(c, step_at, (u8)k);
    return 128 + (127 * k) / 4;
}

// The text area, font and colour of the window's label; the camera the
// text layer had, for `end_text`.
inline u32 begin_text(EeCtx* c, u32 self, Box b, s32 bright, u32 camera) {
    call(c, self, addr_of::FSF_SetDispArea, b.x, b.y, b.w, b.h, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, -1);
    call(c, self, addr_of::FSF_SetPriority, FONT_PRIORITY);
    call(c, self, addr_of::FSF_SetFontColor, bright, bright, bright, 255u);
    return call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
}
inline void end_text(EeCtx* c, u32 self, u32 camera) { call(c, self, addr_of::FSF_ChangeCamera, camera); }

// A number printed right-aligned in a region of the text area.
inline void print_number(EeCtx* c, u32 self, s32 region_x, s32 region_w, float y, u16 n) {
    call(c, self, addr_of::FSF_FlagOn, NUMBER_FLAG);
    call(c, self, addr_of::FSF_SetRegion, region_x, region_w, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, (float)region_x, y);
    call(c, self, addr_of::FSF_PrintNum, (u32)n, NUMBER_FORMAT);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, NUMBER_FLAG);
}

// Unlinks the frame's five prims, deletes the task and empties the task
// word (read at `cell`, cleared at `clear_cell`: the same word).
inline void release(EeCtx* c, u32 self, s32 first_prim, u32 cell, u32 clear_cell) {
    for (u32 k = 0; k < PRIMS; k++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, first_prim + (s32)k);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, cell));
    st<u32>(c, clear_cell, 0);
}
}  // namespace town_small_window

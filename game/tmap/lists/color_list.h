// The colour list: the picker of a colour number (0..37) for the area
// decided in the colour window, twelve rows at a time with a scroll bar and
// a swatch prim per row. What the two colour windows do alike is here too.
#pragma once
#include "game/tmap/lists/town_window.h"

namespace color_list {
constexpr s32 ITEMS = 38, ROWS = 12;

// The module words of a colour window: its task record, its frame's record
// and its state.
struct Words {
    u32 task, frame, state;
};

// Suspend: state 2 for `on`, else 1; 1, or 0 for a window whose state is 0.
inline s32 suspend(EeCtx* c, const Words& w, u32 on) {
    namespace tw = town_window;
    if ((s32)ld<u32>(c, w.state) == tw::STATE_CLOSED) return 0;
    st<u32>(c, w.state, (u32)(on != 0 ? tw::STATE_DECIDED : tw::STATE_ACTIVE));
    return 1;
}

// The end of a colour window: its task goes at once, its frame on its next
// run; both records and the state are cleared.
inline void end(EeCtx* c, u32 self, const Words& w) {
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, w.task));
    town_window::close_frame(c, ld<u32>(c, w.frame));
    st<u32>(c, w.task, 0), st<u32>(c, w.frame, 0), st<u32>(c, w.state, (u32)town_window::STATE_CLOSED);
}
}  // namespace color_list

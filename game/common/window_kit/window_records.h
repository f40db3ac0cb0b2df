// What the battle's and the sub-menu's windows share: the result record the
// battle main flow reads, the pad bits and sounds, the main executable's
// functions and words they reach, and the light, open-level and fixed-step
// rules every window follows.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/guest.h"
#include "game/main/core/game_pad.h"

// A window's result for the battle main flow: state -1 while choosing, 1
// chosen, 2 cancelled (3 the command menu's overview request).
struct SntWinInfo {
    static constexpr Field<s32> state{0};
    static constexpr Field<u32> value{4};
    static constexpr u32 SIZE = 8;
};

namespace bwin {
// Pad bits of SYS_PadRep (auto-repeat) and SYS_PadTrg (newly pressed), port 0.
constexpr u16 PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_TRIANGLE = 0x0010,
              PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080, PAD_UP = 0x1000, PAD_RIGHT = 0x2000,
              PAD_DOWN = 0x4000, PAD_LEFT = 0x8000;
inline u16 pad_rep(EeCtx* c) { return SYS_PadRep.get(c); }
inline u16 pad_trg(EeCtx* c) { return SYS_PadTrg.get(c); }

// Sounds: cursor moved, decided, cancelled or closed, refused.
constexpr u16 SND_CURSOR = 252, SND_DECIDE = 253, SND_CANCEL = 254, SND_REFUSED = 255;
// Plays sound-bank effect n (through the overlays' call table).
inline void sound(EeCtx* c, u32 self, u16 n) { call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)n); }

// The camera slot every window draws and prints on.
constexpr u32 WINDOW_CAMERA = 3;

// The main executable's functions with known addresses (the toolkit's list).

// The vsync count (through the overlays' call table: its address is not
// known) and the frame interval.
inline u32 vsync_cnt(EeCtx* c, u32 self) { return call<u32>(c, self, dll_main_calls.SYS_GetVsyncCnt); }
inline u32 vsync_val(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::SYS_GetVsyncVal); }

// Light level 0-4 to brightness 128-255; open level 0-8 to alpha 0-255.
constexpr s32 light_bright(s32 level) { return 128 + level * 127 / 4; }
constexpr s32 open_alpha(s32 level) { return level * 255 / 8; }

// The work area of a task record.
// The fixed-step rule every window's GetStepNum and task follow: the whole
// frame intervals from the stamp to the vsync count (unsigned; signed while
// the count lies before the stamp), and the stamp moved up by the whole
// intervals passed so the vsyncs short of a step carry over. Both read the
// count, then the interval.
inline u32 step_count(EeCtx* c, u32 self, u32 stamp) {
    u32 now = vsync_cnt(c, self), interval = vsync_val(c, self);
    if (now >= stamp) return divu_trap(c, self, now - stamp, interval);
    return (u32)div_trap(c, self, (s32)(now - stamp), (s32)interval);
}
inline u32 restamp(EeCtx* c, u32 self, u32 stamp) {
    u32 now = vsync_cnt(c, self), interval = vsync_val(c, self);
    return now - remu_trap(c, self, now - stamp, interval);
}
// The same re-stamp reading the count a second time for the new stamp (count,
// interval, count), as the command menu and the escort choice do.
inline u32 restamp_recount(EeCtx* c, u32 self, u32 stamp) {
    u32 since = vsync_cnt(c, self) - stamp;
    u32 r = remu_trap(c, self, since, vsync_val(c, self));
    return vsync_cnt(c, self) - r;
}
// A window's text state: the text area, font 1 at its natural spacing, the
// text priority, a grey of the given level, then the window's camera, in
// that order; returns the camera it replaced.
inline u32 text_state(EeCtx* c, u32 self, u32 x, u32 y, u32 w, u32 h, u32 pri, u32 grey, u32 alpha, u32 camera) {
    call(c, self, addr_of::FSF_SetDispArea, x, y, w, h, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, pri);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, alpha);
    return call<u32>(c, self, addr_of::FSF_ChangeCamera, camera);
}
// Shows or hides the 2-D draw prim number n (fetched, then its display bit).
inline void show_prim(EeCtx* c, u32 self, s32 n, bool on) {
    prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n), on);
}
inline u32 task_work(EeCtx* c, u32 task) { return ld<u32>(c, task + ::SYS_TaskRec::work.off); }
}  // namespace bwin

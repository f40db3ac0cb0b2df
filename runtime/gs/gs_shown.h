// The buffer the GS's read circuits show, from the five display registers:
// one rule for the software read-out and the GPU renderer, so that both
// show the same picture, or both show black.
#pragma once
#include <atomic>

#include "runtime/ee/types.h"

// A display set-up that shows nothing is a black picture of this size (the
// NTSC picture's).
constexpr int GS_BLACK_W = 640, GS_BLACK_H = 448;

// Why a display set-up shows nothing.
enum : int { GS_SHOWN_OK, GS_SHOWN_NO_CIRCUIT, GS_SHOWN_NO_WIDTH, GS_SHOWN_NARROW, GS_SHOWN_HUGE };
// The reason as the log gives it.
const char* gs_shown_why(int why);

struct GsShown {
    int circuit;        // 1 or 2; 0 when nothing is shown
    int why;            // when nothing is shown, the reason: a GS_SHOWN_* below
    u32 fbp;            // DISPFB.FBP, in pages
    u32 fbw;            // DISPFB.FBW, in 64-pixel units
    u32 psm;            // DISPFB.PSM
    u32 dbx, dby;       // DISPFB.DBX, DBY
    int width, height;  // the shown size in GS pixels (black size when none)
};

// Circuit 2 when PMODE.EN2 (bit 1) is set, else circuit 1 when PMODE.EN1
// (bit 0) is, else none. From the circuit's DISPLAY: width (DW + 1) /
// (MAGH + 1), height DH + 1 (at most 448 in NTSC); its DISPFB gives the
// buffer. A circuit whose buffer width is 0, whose width comes to less than
// a pixel, or whose picture is more than 1024 on a side shows nothing.
GsShown gs_shown(u64 pmode, u64 dispfb1, u64 display1, u64 dispfb2, u64 display2, int ntsc);
// The same from the GS privileged registers as they stand.
GsShown gs_shown_now(int ntsc);

// Logs under `tag`, once per change, when the display turns to showing
// nothing (with the reason and the registers' meaning) or back to a
// picture, or its circuit or size changes; `last` is the caller's record of
// what it logged last.
void gs_shown_note(const char* tag, const GsShown& s, std::atomic<u64>* last);

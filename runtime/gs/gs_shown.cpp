// The display read-out rule both renderers share.
#include "runtime/gs/gs_shown.h"

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"

// Decodes the display registers into the picture to show, or into a black picture with a reason
// code. gs_shown does this from plain values, gs_shown_now feeds it the current registers, and
// gs_shown_note logs the result when it differs from the last one noted.
const char* gs_shown_why(int why) {
    switch (why) {
    case GS_SHOWN_NO_CIRCUIT: return "no read circuit is enabled";
    case GS_SHOWN_NO_WIDTH: return "its buffer width is 0";
    case GS_SHOWN_NARROW: return "its width is under one pixel";
    case GS_SHOWN_HUGE: return "its picture is over 1024 pixels on a side";
    default: return "";
    }
}

GsShown gs_shown(u64 pmode, u64 dispfb1, u64 display1, u64 dispfb2, u64 display2, int ntsc) {
    GsShown s{};
    s.width = GS_BLACK_W, s.height = GS_BLACK_H;
    // Circuit 2 wins when both are enabled.
    if (pmode & 2) s.circuit = 2;
    else if (pmode & 1) s.circuit = 1;
    else {
        s.why = GS_SHOWN_NO_CIRCUIT;
        return s;
    }
    u64 fb = s.circuit == 2 ? dispfb2 : dispfb1, dp = s.circuit == 2 ? display2 : display1;
    // The width field counts magnified units less one: 2560 units at magnification 4 give 640
    // pixels.
    int dw = (int)((dp >> 32) & 0xFFF) + 1, magh = (int)((dp >> 23) & 0xF) + 1;
    int w = dw / magh, h = (int)((dp >> 44) & 0x7FF) + 1;
    s.fbp = (u32)fb & 0x1FF;
    s.fbw = (u32)(fb >> 9) & 0x3F;
    s.psm = (u32)(fb >> 15) & 0x1F;
    s.dbx = (u32)(fb >> 32) & 0x7FF;
    s.dby = (u32)(fb >> 43) & 0x7FF;
    if (s.fbw == 0) s.why = GS_SHOWN_NO_WIDTH;
    else if (w < 1) s.why = GS_SHOWN_NARROW;
    else if (w > 1024 || h > 1024) s.why = GS_SHOWN_HUGE;
    // On failure the circuit returns to 0 and the size stays the black default, though the buffer
    // fields remain filled in.
    if (s.why) {
        s.circuit = 0;
        return s;
    }
    if (ntsc && h > 448) h = 448;
    s.width = w, s.height = h;
    return s;
}

GsShown gs_shown_now(int ntsc) {
    return gs_shown(gs_priv_read(0x00), gs_priv_read(0x70), gs_priv_read(0x80), gs_priv_read(0x90),
                    gs_priv_read(0xA0), ntsc);
}

void gs_shown_note(const char* tag, const GsShown& s, std::atomic<u64>* last) {
    // What is logged: the circuit, the size and the reason (the buffer's
    // page alternates with the double buffer and is not a change).
    u64 key = (u64)(u32)s.circuit | (u64)(u32)s.why << 4 | (u64)(u32)s.width << 8 | (u64)(u32)s.height << 24;
    // The exchange stores and compares in one step, so callers sharing last log a change once.
    if (last->exchange(key) == key) return;
    if (!s.circuit)
        rt_log(tag, "display shows nothing (black): %s", gs_shown_why(s.why));
    else
        rt_log(tag, "display: circuit %d, %dx%d from page %u (buffer width %u, format %u) at %u,%u", s.circuit,
               s.width, s.height, s.fbp, s.fbw * 64, s.psm, s.dbx, s.dby);
}

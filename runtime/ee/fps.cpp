// Frame pacing. The game paces itself in whole vertical blanks: its main loop
// runs every N fields and RenderWare waits at least M fields between flips.
// Both setters store the value where the game keeps it and log it; with
// QORVEL_FPS at 60 or more any nonzero request becomes one field per frame.
#include "runtime/ee/fps.h"

#include <cstdlib>

#include "runtime/ee/cpu.h"

constexpr u32 RW_MIN_VSYNC_CNT = 0x3C941C;  // byte
constexpr u32 SYS_VSYNC_VAL = 0x442CC8;     // word

static int fps_switch = -1;

int fps_sixty() {
    if (fps_switch < 0) {
        const char* s = std::getenv("QORVEL_FPS");
        int on = 0;
        if (s && *s) {
            char* end = nullptr;
            long v = std::strtol(s, &end, 10);
            on = end != s && v >= 60;
        }
        fps_switch = on;
    }
    return fps_switch;
}

void hle_rwDMAMinVsyncCntSet(EeCtx* c) {
    u32 asked = c->r[R_A0].w[0] & 0xFF;
    u32 n = asked;
    if (n != 0 && fps_sixty()) n = 1;
    rt_log("fps", "RenderWare: at least %u vertical blank(s) per frame (game asked %u)", n, asked);
    wr8(c, RW_MIN_VSYNC_CNT, n);
}

void hle_SYS_VsyncWakeUp(EeCtx* c) {
    u32 asked = c->r[R_A0].w[0];
    u32 n = asked;
    if (n != 0 && fps_sixty()) n = 1;
    rt_log("fps", "main loop: every %u vertical blank(s) (game asked %u)", n, asked);
    wr32(c, SYS_VSYNC_VAL, n);
}

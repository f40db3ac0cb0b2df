// Pad reading.
//
// The controller data's two button bytes are inverted into the pad word;
// the four directions auto-repeat (30 vertical blanks after the press, then
// every 5); in analog mode both sticks are scaled from the square to the
// circle, cut by a dead zone, and the left stick presses the directions in
// the combined words. Port 0 is also asked into locked analog mode.
#include "game/main/core/game_pad.h"

#include <cmath>

#include "game/main/core/game_boot.h"
#include "game/main/core/game_calls.h"

namespace {

const MainCalls& K() { return main_calls; }

constexpr u16 DIRECTIONS[4] = {PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_LEFT};
constexpr float DEAD_ZONE_SQ = 2738.0f;    // 52.3259 squared
constexpr float STICK_DIRECTION = 52.3259f;

// The direction repeat: a new press sets its bit and waits 30 vertical
// blanks; a held direction counts the last frame's vertical blanks down and
// repeats every 5. `counters` is the port's four s32 counters.
u16 repeat(EeCtx* c, u16 trg, u16 hold, u32 counters) {
    u16 out = 0;
    s32 frame = SYS_VsyncFrameLen.get(c);
    for (u32 i = 0; i < 4; i++) {
        u32 cnt = counters + 4 * i;
        u16 bit = DIRECTIONS[i];
        if (trg & bit) {
            st<s32>(c, cnt, 30);
            out |= bit;
        } else if (hold & bit) {
            s32 left = sub32(ld<s32>(c, cnt), frame);
            if (left <= 0) {
                left = 5;
                out |= bit;
            }
            st<s32>(c, cnt, left);
        }
    }
    return out;
}

// Square-to-circle scaling of one stick (only when its vertical value is not
// 0): the vector keeps its direction and takes the length of its larger
// component. The sum of squares is single precision, the rest double.
void scale_stick(float& x, float& y) {
    if (y == 0.0f) return;
    float ax = std::fabs(x), ay = std::fabs(y);
    float m = (x == 0.0f || fpu_div(ay, ax) >= 1.0f) ? ay : ax;
    float sum = fpu_add(fpu_mul(x, x), fpu_mul(y, y));
    float k = dp_round((dp_widen(m) * 128.0) / std::sqrt(16384.0 * dp_widen(sum)));
    x = fpu_mul(x, k);
    y = fpu_mul(y, k);
}

void dead_zone(float& x, float& y) {
    if (fpu_add(fpu_mul(x, x), fpu_mul(y, y)) <= DEAD_ZONE_SQ) x = y = 0.0f;
}

// The analog-mode request of port 0.
void analog_request(EeCtx* c) {
    switch (SYS_PadModeStat.get(c)) {
    case 0:
        if (call<s32>(c, 0, K().scePadInfoMode, 0u, 0u, 1u, 0u) == 4) SYS_PadModeStat.set(c, 1);
        break;
    case 1:
        if (call<s32>(c, 0, K().scePadInfoMode, 0u, 0u, 2u, 0u) != 0 &&
            call<s32>(c, 0, K().scePadSetMainMode, 0u, 0u, 1u, 3u) == 1)
            SYS_PadModeStat.set(c, 2);
        break;
    case 2:
        if (call<s32>(c, 0, K().scePadGetReqState, 0u, 0u) == 1) SYS_PadModeStat.set(c, 0);
        if (call<s32>(c, 0, K().scePadGetReqState, 0u, 0u) == 0) SYS_PadModeStat.set(c, 255);
        break;
    default:
        break;
    }
}

}  // namespace

// SYS_PadRead(port): reads one port and publishes its words.
void SYS_PadRead(EeCtx* c) {
    u32 port = arg(c, 0);
    if (port > 1) rt_fatal(c, "SYS_PadRead: port %u is no pad port", port);
    u32 buf = SYS_PadBuf + 32 * port;
    s32 got = call<s32>(c, 0, K().scePadRead, port, 0u, buf);
    if (got == 0 || ld<u8>(c, buf) == 0xFF) {
        for (Global<u16> w : {SYS_PadRep, SYS_PadHold, SYS_PadTrg, SYS_PadTrgBtn, SYS_PadRepBtn}) w.set(c, port, 0);
        for (Global<s16> w : {SYS_PadLX, SYS_PadLY, SYS_PadRX, SYS_PadRY}) w.set(c, port, 0);
        if (port == 0) SYS_PadModeStat.set(c, 0);
        return;
    }
    u16 buttons = (u16)~((ld<u8>(c, buf + 2) << 8) | ld<u8>(c, buf + 3));
    u16 old = SYS_PadOld.get(c, port);
    u16 trg_btn = buttons & (u16)~old;
    SYS_PadTrgBtn.set(c, port, trg_btn);
    SYS_PadHold.set(c, port, buttons);
    SYS_PadRepBtn.set(c, port, repeat(c, trg_btn, buttons, SYS_PadRepCntBtn.at(4 * port)));

    u16 hold = buttons;
    if ((ld<u8>(c, buf + 1) >> 4) == 7) {
        float lx = fpu_cvt_s((s32)ld<u8>(c, buf + 6) - 128), ly = fpu_cvt_s((s32)ld<u8>(c, buf + 7) - 128);
        float rx = fpu_cvt_s((s32)ld<u8>(c, buf + 4) - 128), ry = fpu_cvt_s((s32)ld<u8>(c, buf + 5) - 128);
        scale_stick(lx, ly);
        scale_stick(rx, ry);
        dead_zone(lx, ly);
        dead_zone(rx, ry);
        SYS_PadLY.set(c, port, (s16)fpu_cvt_w(ly));
        SYS_PadRX.set(c, port, (s16)fpu_cvt_w(rx));
        SYS_PadRY.set(c, port, (s16)fpu_cvt_w(ry));
        SYS_PadLX.set(c, port, (s16)fpu_cvt_w(lx));
        if (lx < -STICK_DIRECTION) {
            if (!(hold & PAD_RIGHT)) hold |= PAD_LEFT;
        } else if (lx > STICK_DIRECTION) {
            if (!(hold & PAD_LEFT)) hold |= PAD_RIGHT;
        }
        float ly_back = fpu_cvt_s(SYS_PadLY.get(c, port));
        if (ly_back < -STICK_DIRECTION) {
            if (!(hold & PAD_DOWN)) hold |= PAD_UP;
        } else if (ly_back > STICK_DIRECTION) {
            if (!(hold & PAD_UP)) hold |= PAD_DOWN;
        }
        SYS_PadHold.set(c, port, hold);
    } else {
        for (Global<s16> w : {SYS_PadLX, SYS_PadLY, SYS_PadRX, SYS_PadRY}) w.set(c, port, 0);
    }
    u16 trg = hold & (u16)~old;
    SYS_PadTrg.set(c, port, trg);
    SYS_PadRep.set(c, port, repeat(c, trg, hold, SYS_PadRepCnt.at(4 * port)));
    SYS_PadOld.set(c, port, hold);
    if (port == 0) analog_request(c);
}

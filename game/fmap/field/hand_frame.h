// The frame of a field body whose labels are entered by a jump: opened and
// closed by hand, so that it outlives the host call that opened it. ra is
// saved at +0 and s0 up to s(saved - 1) from +8 on; what lives across a
// label is kept in those s-registers.
#pragma once
#include "game/guest.h"

struct HandFrame {
    u32 size;   // bytes the frame lowers sp by
    int saved;  // s-registers saved, from s0
};

inline u32 hand_reg(EeCtx* c, int r) { return c->r[r].w[0]; }
inline void set_hand_reg(EeCtx* c, int r, u32 v) { c->r[r].d[0] = sext32(v); }

inline void hand_frame_open(EeCtx* c, HandFrame f) {
    const u32 sp = sp_lower(c, f.size);
    st<u64>(c, sp, c->r[R_RA].d[0]);
    for (int i = 0; i < f.saved; i++) st<u64>(c, sp + 8 + 8 * (u32)i, c->r[R_S0 + i].d[0]);
}
inline void hand_frame_close(EeCtx* c, HandFrame f) {
    u32 sp = hand_reg(c, R_SP);
    c->r[R_RA].d[0] = ld<u64>(c, sp);
    for (int i = 0; i < f.saved; i++) c->r[R_S0 + i].d[0] = ld<u64>(c, sp + 8 + 8 * (u32)i);
    set_hand_reg(c, R_SP, sp + f.size);
}

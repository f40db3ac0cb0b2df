// Console output of the guest (sceTtyWrite, write to descriptors 1 and 2).
#include <cstdio>

#include "runtime/ee/cpu.h"

void hle_tty_write(EeCtx* c) {
    u32 a = c->r[R_A0].w[0];
    s32 n = c->r[R_A1].sw[0];
    for (s32 i = 0; i < n; i++) std::fputc((int)rd8(c, a + (u32)i), stderr);
    c->r[R_V0].sd[0] = n;
}

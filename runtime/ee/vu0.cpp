// VU0 macro mode: the run-time decoder (the body is vu0_exec.h's) and the
// control registers.
#include "runtime/ee/vu0.h"

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"

namespace {

inline u32 fbits(float f) { u32 u; std::memcpy(&u, &f, 4); return u; }
inline float bitsf(u32 u) { float f; std::memcpy(&f, &u, 4); return f; }

}  // namespace

void vu0_fatal_word(EeCtx* c, u32 w, bool macro) {
    if (!macro) rt_fatal(c, "COP2 instruction %08X is not a VU0 macro operation", w);
    rt_fatal(c, "unimplemented VU0 macro instruction %08X", w);
}

void vu0_exec_word(EeCtx* c, u32 w) { vu0_impl::exec(c, w); }

u32 vu0_cfc2(EeCtx* c, int reg) {
    if (reg >= 0 && reg < 16) return c->vi[reg];
    switch (reg) {
    case 16: return c->vstatus;
    case 17: return c->vmac;
    case 18: return c->vclip;
    case 21: return fbits(c->vi_reg);
    case 22: return fbits(c->q);
    case 29: return dmac_gs_busy() ? 0x100 : 0;  // VPU-STAT: VU1 running
    default: return 0;
    }
}

void vu0_ctc2(EeCtx* c, int reg, u32 value) {
    if (reg >= 1 && reg < 16) {
        c->vi[reg] = (u16)value;
        return;
    }
    switch (reg) {
    case 16: c->vstatus = value; return;
    case 18: c->vclip = value; return;
    case 21: c->vi_reg = bitsf(value); return;
    case 22: c->q = bitsf(value); return;
    case 31: rt_log("vu0", "CMSAR1 = %X (start VU1 microprogram): not emulated yet", value); return;
    default: return;  // VI0, the MAC flag and the rest ignore writes
    }
}

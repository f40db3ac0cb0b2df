// VU0 macro mode. Each COP2 word is decoded with a few shifts and one switch
// and computed on host single-precision floats, four lanes at a time. Every
// float result is clamped the way the VU stores it (no denormals, no
// infinities, no NaNs); the MAC, status and clip flags are not computed.
#include "runtime/ee/vu0.h"

#include <cmath>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"

namespace {

inline u32 fbits(float f) { u32 u; std::memcpy(&u, &f, 4); return u; }
inline float bitsf(u32 u) { float f; std::memcpy(&f, &u, 4); return f; }

// Exponent 0 becomes a zero of the same sign; exponent 255 (infinity, NaN)
// the largest finite value of the same sign.
inline float vu_clamp(float f) {
    u32 u = fbits(f);
    u32 e = (u >> 23) & 0xFF;
    if (e == 0) return bitsf(u & 0x80000000u);
    if (e == 255) return bitsf((u & 0x80000000u) | 0x7F7FFFFFu);
    return f;
}

// The VU orders floats by their bit patterns: sign and magnitude, so -0 < +0.
inline s32 vu_order(float f) {
    s32 s = (s32)fbits(f);
    return s ^ ((s >> 31) & 0x7FFFFFFF);
}

// DIV and RSQRT: a zero divisor of either sign gives the largest value with
// the sign of dividend xor divisor.
inline float vu_div(float a, float b) {
    u32 ub = fbits(b);
    if ((ub & 0x7FFFFFFFu) == 0) return bitsf(((fbits(a) ^ ub) & 0x80000000u) | 0x7F7FFFFFu);
    return vu_clamp(a / b);
}

// Float to 32-bit integer, truncated toward zero and saturated: an out-of-range
// conversion is not left to the host (it would be undefined). A NaN, which
// the VU would hold as a huge value, saturates by its sign.
inline s32 vu_ftoi(float v) {
    if (std::isnan(v)) return (fbits(v) & 0x80000000u) ? INT32_MIN : INT32_MAX;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return (s32)v;
}

enum Arith { A_ADD, A_SUB, A_MADD, A_MSUB, A_MAX, A_MINI, A_MUL };

// Lane i (0 = x) is written when its dest bit is set (x = bit 3 of dest).
inline bool lane_on(u32 dest, int i) { return (dest >> (3 - i)) & 1; }

// out = fs (op) t, lane by lane, for the dest lanes; out may alias fs or t.
// A multiply-add rounds the product before the addition.
void arith(Arith op, u32 dest, float* out, const float* fs, const float* t, const float* acc) {
    float r[4];
    for (int i = 0; i < 4; i++) {
        float a = fs[i], b = t[i];
        float v;
        switch (op) {
        case A_ADD: v = a + b; break;
        case A_SUB: v = a - b; break;
        case A_MADD: { float p = a * b; v = acc[i] + p; break; }
        case A_MSUB: { float p = a * b; v = acc[i] - p; break; }
        case A_MAX: v = vu_order(a) >= vu_order(b) ? a : b; break;
        case A_MINI: v = vu_order(a) <= vu_order(b) ? a : b; break;
        default: v = a * b; break;
        }
        r[i] = vu_clamp(v);
    }
    for (int i = 0; i < 4; i++)
        if (lane_on(dest, i)) out[i] = r[i];
}

// The outer-product forms: ACC.xyz (-) (fs.y x ft.z, fs.z x ft.x, fs.x x ft.y).
void outer(u32 dest, float* out, const float* fs, const float* ft, const float* acc, bool sub) {
    float r[3];
    static const int a[3] = {1, 2, 0}, b[3] = {2, 0, 1};
    for (int i = 0; i < 3; i++) {
        float p = fs[a[i]] * ft[b[i]];
        r[i] = vu_clamp(sub ? acc[i] - p : p);
    }
    for (int i = 0; i < 3; i++)
        if (lane_on(dest, i)) out[i] = r[i];
}

[[noreturn]] void unimplemented(EeCtx* c, u32 w) { rt_fatal(c, "unimplemented VU0 macro instruction %08X", w); }

}  // namespace

void vu0_exec(EeCtx* c, u32 w) {
    if (!(w & (1u << 25))) rt_fatal(c, "COP2 instruction %08X is not a VU0 macro operation", w);
    float(*vf)[4] = c->vf;
    vf[0][0] = vf[0][1] = vf[0][2] = 0.0f;
    vf[0][3] = 1.0f;

    const u32 dest = (w >> 21) & 15;
    const u32 ft = (w >> 16) & 31, fs = (w >> 11) & 31, fd = (w >> 6) & 31;
    const u32 funct = w & 63, bc = w & 3;
    const u32 it = ft & 15, is = fs & 15, id = fd & 15;
    float scratch[4];  // the destination of a VF result that goes to VF0
    float* vd = fd ? vf[fd] : scratch;
    float* vt = ft ? vf[ft] : scratch;
    float* acc = c->vacc;
    const float* s = vf[fs];
    const float bcv[4] = {vf[ft][bc], vf[ft][bc], vf[ft][bc], vf[ft][bc]};
    const float qv[4] = {c->q, c->q, c->q, c->q};
    const float iv[4] = {c->vi_reg, c->vi_reg, c->vi_reg, c->vi_reg};

    if (funct < 0x1C) {  // ADDbc .. MULbc
        arith((Arith)(funct >> 2), dest, vd, s, bcv, acc);
        return;
    }
    if (funct < 0x3C) {
        switch (funct) {
        case 0x1C: arith(A_MUL, dest, vd, s, qv, acc); return;
        case 0x1D: arith(A_MAX, dest, vd, s, iv, acc); return;
        case 0x1E: arith(A_MUL, dest, vd, s, iv, acc); return;
        case 0x1F: arith(A_MINI, dest, vd, s, iv, acc); return;
        case 0x20: arith(A_ADD, dest, vd, s, qv, acc); return;
        case 0x21: arith(A_MADD, dest, vd, s, qv, acc); return;
        case 0x22: arith(A_ADD, dest, vd, s, iv, acc); return;
        case 0x23: arith(A_MADD, dest, vd, s, iv, acc); return;
        case 0x24: arith(A_SUB, dest, vd, s, qv, acc); return;
        case 0x25: arith(A_MSUB, dest, vd, s, qv, acc); return;
        case 0x26: arith(A_SUB, dest, vd, s, iv, acc); return;
        case 0x27: arith(A_MSUB, dest, vd, s, iv, acc); return;
        case 0x28: arith(A_ADD, dest, vd, s, vf[ft], acc); return;
        case 0x29: arith(A_MADD, dest, vd, s, vf[ft], acc); return;
        case 0x2A: arith(A_MUL, dest, vd, s, vf[ft], acc); return;
        case 0x2B: arith(A_MAX, dest, vd, s, vf[ft], acc); return;
        case 0x2C: arith(A_SUB, dest, vd, s, vf[ft], acc); return;
        case 0x2D: arith(A_MSUB, dest, vd, s, vf[ft], acc); return;
        case 0x2E: outer(dest, vd, s, vf[ft], acc, true); return;
        case 0x2F: arith(A_MINI, dest, vd, s, vf[ft], acc); return;
        case 0x30: if (id) c->vi[id] = (u16)(c->vi[is] + c->vi[it]); return;
        case 0x31: if (id) c->vi[id] = (u16)(c->vi[is] - c->vi[it]); return;
        case 0x32: {
            s32 imm = (s32)fd;
            if (imm & 0x10) imm -= 32;
            if (it) c->vi[it] = (u16)(c->vi[is] + imm);
            return;
        }
        case 0x34: if (id) c->vi[id] = c->vi[is] & c->vi[it]; return;
        case 0x35: if (id) c->vi[id] = c->vi[is] | c->vi[it]; return;
        default: unimplemented(c, w);
        }
    }

    // funct 0x3C-0x3F: the operation is (bits 6-10) << 2 | bits 0-1.
    const u32 op = (fd << 2) | bc;
    if (op < 0x10) {  // ADDAbc .. MSUBAbc
        arith((Arith)(op >> 2), dest, acc, s, bcv, acc);
        return;
    }
    if (op < 0x14) {  // ITOF0/4/12/15
        static const float scale[4] = {1.0f, 1.0f / 16, 1.0f / 4096, 1.0f / 32768};
        float r[4];
        for (int i = 0; i < 4; i++) r[i] = vu_clamp((float)(s32)fbits(s[i]) * scale[op & 3]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = r[i];
        return;
    }
    if (op < 0x18) {  // FTOI0/4/12/15: integer bits, not clamped
        static const float scale[4] = {1.0f, 16.0f, 4096.0f, 32768.0f};
        u32 r[4];
        for (int i = 0; i < 4; i++) r[i] = (u32)vu_ftoi(s[i] * scale[op & 3]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = bitsf(r[i]);
        return;
    }
    if (op < 0x1C) {  // MULAbc
        arith(A_MUL, dest, acc, s, bcv, acc);
        return;
    }
    switch (op) {
    case 0x1C: arith(A_MUL, dest, acc, s, qv, acc); return;
    case 0x1D: {  // ABS
        float r[4];
        for (int i = 0; i < 4; i++) r[i] = vu_clamp(std::fabs(s[i]));
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = r[i];
        return;
    }
    case 0x1E: arith(A_MUL, dest, acc, s, iv, acc); return;
    case 0x20: arith(A_ADD, dest, acc, s, qv, acc); return;
    case 0x21: arith(A_MADD, dest, acc, s, qv, acc); return;
    case 0x22: arith(A_ADD, dest, acc, s, iv, acc); return;
    case 0x23: arith(A_MADD, dest, acc, s, iv, acc); return;
    case 0x26: arith(A_SUB, dest, acc, s, iv, acc); return;
    case 0x27: arith(A_MSUB, dest, acc, s, iv, acc); return;
    case 0x28: arith(A_ADD, dest, acc, s, vf[ft], acc); return;
    case 0x29: arith(A_MADD, dest, acc, s, vf[ft], acc); return;
    case 0x2A: arith(A_MUL, dest, acc, s, vf[ft], acc); return;
    case 0x2C: arith(A_SUB, dest, acc, s, vf[ft], acc); return;
    case 0x2D: arith(A_MSUB, dest, acc, s, vf[ft], acc); return;
    case 0x2E: outer(dest, acc, s, vf[ft], acc, false); return;
    case 0x2F: return;  // NOP
    case 0x30:          // MOVE
    case 0x31: {        // MR32
        // A move keeps a word whose exponent is 0 as it is (the flags word of
        // a matrix row reads as a denormal); only infinities and NaNs clamp.
        float r[4];
        for (int i = 0; i < 4; i++) {
            float v = s[op == 0x30 ? i : (i + 1) & 3];
            r[i] = ((fbits(v) >> 23) & 0xFF) == 0 ? v : vu_clamp(v);
        }
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = r[i];
        return;
    }
    case 0x38:  // DIV
        c->q = vu_div(s[(w >> 21) & 3], vf[ft][(w >> 23) & 3]);
        return;
    case 0x39:  // SQRT
        c->q = vu_clamp(std::sqrt(std::fabs(vf[ft][(w >> 23) & 3])));
        return;
    case 0x3A:  // RSQRT
        c->q = vu_div(s[(w >> 21) & 3], std::sqrt(std::fabs(vf[ft][(w >> 23) & 3])));
        return;
    case 0x3B: return;  // WAITQ: Q is ready at once
    case 0x3C:          // MTIR
        if (it) c->vi[it] = (u16)fbits(s[(w >> 21) & 3]);
        return;
    case 0x3D: {  // MFIR
        float v = bitsf((u32)(s32)(s16)c->vi[is]);
        for (int i = 0; i < 4; i++)
            if (lane_on(dest, i)) vt[i] = v;
        return;
    }
    default: unimplemented(c, w);
    }
}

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

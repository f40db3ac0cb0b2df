// VU0 macro mode in translated code: the COP2 instruction words that
// translated functions hand to vu0_exec, and the quadword moves between
// guest memory and the VU0 float registers (LQC2, SQC2). A translated
// function writes a macro sequence as the game's code does it:
//
//   lqc2(c, 4, v1);
//   vu0_exec(c, vmul(XYZ, 5, 4, 4));
//   vu0_exec(c, vadd_bc(X, 5, 5, 5, BC_Y));
//   sqc2(c, 5, v0);
//
// Every result is the VU's: vu0_exec rounds and clamps as the unit does.
// The names live in namespace vu0m; a file of macro code opens it with
// `using namespace vu0m;`.
#pragma once
#include "game/guest.h"
#include "runtime/ee/vu0.h"

namespace vu0m {

// COP2 macro instruction words.
enum : u32 { X = 8, Y = 4, Z = 2, W = 1, XYZ = 14, XYZW = 15 };
enum : u32 { BC_X = 0, BC_Y = 1, BC_Z = 2, BC_W = 3 };
constexpr u32 COP2_MACRO = 0x4A000000;
constexpr u32 vu_op(u32 dest, u32 ft, u32 fs, u32 fd, u32 funct) {
    return COP2_MACRO | dest << 21 | ft << 16 | fs << 11 | fd << 6 | funct;
}
constexpr u32 vu_special(u32 dest, u32 ft, u32 fs, u32 op) {
    return COP2_MACRO | dest << 21 | ft << 16 | fs << 11 | (op >> 2) << 6 | 0x3C | (op & 3);
}
constexpr u32 vadd(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x28); }
constexpr u32 vadd_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x00 | bc); }
constexpr u32 vmadd_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x08 | bc); }
constexpr u32 vmul_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x18 | bc); }
constexpr u32 vmul(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x2A); }
constexpr u32 vmulq(u32 dest, u32 fd, u32 fs) { return vu_op(dest, 0, fs, fd, 0x1C); }
constexpr u32 vmula_bc(u32 dest, u32 fs, u32 ft, u32 bc) { return vu_special(dest, ft, fs, 0x18 | bc); }
constexpr u32 vmadda_bc(u32 dest, u32 fs, u32 ft, u32 bc) { return vu_special(dest, ft, fs, 0x08 | bc); }
// Q = VF[fs].fsf / sqrt(VF[ft].ftf)
constexpr u32 vsub(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x2C); }
constexpr u32 vmini_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x14 | bc); }
constexpr u32 vmax_bc(u32 dest, u32 fd, u32 fs, u32 ft, u32 bc) { return vu_op(dest, ft, fs, fd, 0x10 | bc); }
constexpr u32 vftoi0(u32 dest, u32 ft, u32 fs) { return vu_special(dest, ft, fs, 0x14); }
constexpr u32 viadd(u32 id, u32 is, u32 it) { return vu_op(0, it, is, id, 0x30); }
constexpr u32 viaddi(u32 it, u32 is, u32 imm) { return vu_op(0, it, is, imm & 31, 0x32); }
// Q = VF[fs].fsf / VF[ft].ftf
constexpr u32 vdiv(u32 fs, u32 fsf, u32 ft, u32 ftf) {
    return COP2_MACRO | ftf << 23 | fsf << 21 | ft << 16 | fs << 11 | (0x38 >> 2) << 6 | 0x3C | (0x38 & 3);
}
constexpr u32 vrsqrt(u32 fs, u32 fsf, u32 ft, u32 ftf) {
    return COP2_MACRO | ftf << 23 | fsf << 21 | ft << 16 | fs << 11 | (0x3A >> 2) << 6 | 0x3C | (0x3A & 3);
}
constexpr u32 VWAITQ = COP2_MACRO | (0x3B >> 2) << 6 | 0x3C | (0x3B & 3);

// VCALLMS: a VU0 microprogram call. VU0 micro mode is not emulated, so the
// word stops the program in vu0_exec as every unimplemented one does; the
// encoder exists so that the stop names the instruction the game had.
constexpr u32 vcallms(u32 imm) { return COP2_MACRO | ((imm >> 3) & 0x7FFF) << 6 | 0x38; }

// LQC2 and SQC2: a quadword between guest memory and a VF register, at the
// address with its low four bits cleared. VF0 is never written. An aligned
// quadword lies wholly in RAM or wholly in the scratchpad, so it is copied
// at once there; elsewhere it goes word by word to the registers.
inline void lqc2(EeCtx* c, u32 vf, u32 addr) {
    if (vf == 0) return;
    addr &= ~15u;
    if (const u8* p = rt_ptr(addr)) {
        std::memcpy(c->vf[vf], p, 16);
        return;
    }
    for (u32 i = 0; i < 4; i++) c->vf[vf][i] = ld<float>(c, addr + 4 * i);
}
inline void sqc2(EeCtx* c, u32 vf, u32 addr) {
    addr &= ~15u;
    if (u8* p = rt_ptr(addr)) {
        std::memcpy(p, c->vf[vf], 16);
        return;
    }
    for (u32 i = 0; i < 4; i++) st<float>(c, addr + 4 * i, c->vf[vf][i]);
}

// The registers by number: VF lanes x y z w (0-3), VI as 16 bits.
inline float& vf(EeCtx* c, u32 n, u32 lane) { return c->vf[n & 31][lane & 3]; }
inline u16 vi(EeCtx* c, u32 n) { return c->vi[n & 15]; }

// QMFC2 and QMTC2: a whole VF register to and from general register rt
// (lane x in the low word). QMTC2 to VF0 changes nothing.
inline void qmfc2(EeCtx* c, int rt, u32 vfn) {
    u128 v;
    std::memcpy(v.w, c->vf[vfn & 31], 16);
    set_gpr128(c, rt, v);
}
inline void qmtc2(EeCtx* c, int rt, u32 vfn) {
    if ((vfn & 31) == 0) return;
    std::memcpy(c->vf[vfn & 31], c->r[rt].w, 16);
}
// CFC2 and CTC2: a VU0 control register (0-15 VI, 16 status, 17 MAC,
// 18 clip, 21 I, 22 Q, 29 VPU-STAT) to and from general register rt; CFC2
// sign-extends the word as every 32-bit load does.
inline void cfc2(EeCtx* c, int rt, int reg) {
    if (rt != R_ZERO) c->r[rt].d[0] = sext32(vu0_cfc2(c, reg));
}
inline void ctc2(EeCtx* c, int rt, int reg) { vu0_ctc2(c, reg, c->r[rt].w[0]); }

}  // namespace vu0m

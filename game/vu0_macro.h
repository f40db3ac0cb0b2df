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
constexpr u32 vmul(u32 dest, u32 fd, u32 fs, u32 ft) { return vu_op(dest, ft, fs, fd, 0x2A); }
constexpr u32 vmulq(u32 dest, u32 fd, u32 fs) { return vu_op(dest, 0, fs, fd, 0x1C); }
constexpr u32 vmula_bc(u32 dest, u32 fs, u32 ft, u32 bc) { return vu_special(dest, ft, fs, 0x18 | bc); }
constexpr u32 vmadda_bc(u32 dest, u32 fs, u32 ft, u32 bc) { return vu_special(dest, ft, fs, 0x08 | bc); }
// Q = VF[fs].fsf / sqrt(VF[ft].ftf)
constexpr u32 vrsqrt(u32 fs, u32 fsf, u32 ft, u32 ftf) {
    return COP2_MACRO | ftf << 23 | fsf << 21 | ft << 16 | fs << 11 | (0x3A >> 2) << 6 | 0x3C | (0x3A & 3);
}
constexpr u32 VWAITQ = COP2_MACRO | (0x3B >> 2) << 6 | 0x3C | (0x3B & 3);

// LQC2 and SQC2.
inline void lqc2(EeCtx* c, u32 vf, u32 addr) {
    for (u32 i = 0; i < 4; i++) c->vf[vf][i] = ld<float>(c, addr + 4 * i);
}
inline void sqc2(EeCtx* c, u32 vf, u32 addr) {
    for (u32 i = 0; i < 4; i++) st<float>(c, addr + 4 * i, c->vf[vf][i]);
}

}  // namespace vu0m

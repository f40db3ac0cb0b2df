// A small assembler for vector-unit instruction pairs, for tests and the
// translated test corpus.
#pragma once
#include <vector>

#include "runtime/ee/types.h"

namespace vasm {

// Dest mask from lane letters ("xyzw", "xz", ...): bit 3 = x.
u32 D(const char* lanes);

// Upper words. `m` is the mnemonic: ADD SUB MADD MSUB MAX MINI MUL with an
// optional suffix x/y/z/w (broadcast), q or i; the same with A (ADDA,
// MULAx, MADDAq ...); OPMULA OPMSUB ITOF0/4/12/15 FTOI0/4/12/15 ABS CLIP NOP.
// ITOF, FTOI and ABS write ft from fs; fd is ignored by the A forms.
u32 U(const char* m, u32 dest = 15, u32 fd = 0, u32 fs = 0, u32 ft = 0);
constexpr u32 UNOP = 0x000002FF;
constexpr u32 EBIT = 1u << 30;
constexpr u32 IBIT = 1u << 31;

// Lower words.
constexpr u32 LNOP = 0x8000033C;
u32 LQ(u32 dest, u32 ft, u32 is, s32 imm);
u32 SQ(u32 dest, u32 fs, u32 it, s32 imm);
u32 ILW(u32 dest, u32 it, u32 is, s32 imm);
u32 ISW(u32 dest, u32 it, u32 is, s32 imm);
u32 IADDIU(u32 it, u32 is, u32 imm15);
u32 ISUBIU(u32 it, u32 is, u32 imm15);
u32 FCEQ(u32 imm24);
u32 FCSET(u32 imm24);
u32 FCAND(u32 imm24);
u32 FCOR(u32 imm24);
u32 FSEQ(u32 it, u32 imm12);
u32 FSSET(u32 imm12);
u32 FSAND(u32 it, u32 imm12);
u32 FSOR(u32 it, u32 imm12);
u32 FMEQ(u32 it, u32 is);
u32 FMAND(u32 it, u32 is);
u32 FMOR(u32 it, u32 is);
u32 FCGET(u32 it);
u32 B(s32 imm11);
u32 BAL(u32 it, s32 imm11);
u32 JR(u32 is);
u32 JALR(u32 it, u32 is);
u32 IBEQ(u32 it, u32 is, s32 imm11);
u32 IBNE(u32 it, u32 is, s32 imm11);
u32 IBLTZ(u32 is, s32 imm11);
u32 IBGTZ(u32 is, s32 imm11);
u32 IBLEZ(u32 is, s32 imm11);
u32 IBGEZ(u32 is, s32 imm11);
u32 IADD(u32 id, u32 is, u32 it);
u32 ISUB(u32 id, u32 is, u32 it);
u32 IADDI(u32 it, u32 is, s32 imm5);
u32 IAND(u32 id, u32 is, u32 it);
u32 IOR(u32 id, u32 is, u32 it);
// Extended lower codes (opcode 0x40, function 0x3C-0x3F).
u32 LEXT(u32 code, u32 dest = 0, u32 ft = 0, u32 fs = 0);
u32 MOVE(u32 dest, u32 ft, u32 fs);
u32 MR32(u32 dest, u32 ft, u32 fs);
u32 LQI(u32 dest, u32 ft, u32 is);
u32 SQI(u32 dest, u32 fs, u32 it);
u32 LQD(u32 dest, u32 ft, u32 is);
u32 SQD(u32 dest, u32 fs, u32 it);
u32 DIV(u32 fs, u32 fsf, u32 ft, u32 ftf);
u32 SQRT(u32 ft, u32 ftf);
u32 RSQRT(u32 fs, u32 fsf, u32 ft, u32 ftf);
u32 WAITQ();
u32 MTIR(u32 it, u32 fs, u32 fsf);
u32 MFIR(u32 dest, u32 ft, u32 is);
u32 ILWR(u32 dest, u32 it, u32 is);
u32 ISWR(u32 dest, u32 it, u32 is);
u32 RNEXT(u32 dest, u32 ft);
u32 RGET(u32 dest, u32 ft);
u32 RINIT(u32 fs, u32 fsf);
u32 RXOR(u32 fs, u32 fsf);
u32 MFP(u32 dest, u32 ft);
u32 XTOP(u32 it);
u32 XITOP(u32 it);
u32 XGKICK(u32 is);
// P unit: code 112-126 on fs (lane fsf for the one-operand forms).
u32 PFN(u32 code, u32 fs, u32 fsf = 0);
u32 WAITP();

// One pair: lower word in the low half.
inline u64 pair(u32 upper, u32 lower) { return ((u64)upper << 32) | lower; }
u32 fbits(float f);

// Writes the pairs into a unit's micro memory from pair index `at` and drops
// the decoded pairs and the code version, as an MPG would.
void load(int unit, u32 at, const std::vector<u64>& pairs);

}  // namespace vasm

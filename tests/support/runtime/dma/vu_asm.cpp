/*
 * Encodes vector-unit instructions as 32-bit words and places finished pairs in a unit's micro
 * memory. U looks an upper mnemonic up in two tables, while each lower instruction has its own
 * function, built on a few helpers that share field positions. Registers and immediates are masked
 * to their field width without an error, so an out-of-range operand wraps silently. Callers join
 * an upper and a lower word with pair and hand the results to load.
 */
#include "vu_asm.h"

#include <cstring>
#include <string>

#include "runtime/dma/vu.h"

namespace vasm {

// Letters may come in any order, and others count as 0: "xz" gives 8 | 2 = 10.
u32 D(const char* lanes) {
    u32 d = 0;
    for (const char* p = lanes; *p; p++)
        d |= *p == 'x' ? 8 : *p == 'y' ? 4 : *p == 'z' ? 2 : *p == 'w' ? 1 : 0;
    return d;
}

// Common field positions: dest in bits 21-24, ft in 16-20, fs in 11-15, fd in 6-10.
static u32 fields(u32 dest, u32 ft, u32 fs, u32 fd) {
    return (dest & 15) << 21 | (ft & 31) << 16 | (fs & 31) << 11 | (fd & 31) << 6;
}
// Splits an extended code around the fixed bits 0x3C: the low two bits stay at the bottom and the
// rest go to bits 6-10. Code 48 gives 12 << 6 | 0x3C = 0x33C, the low part of LNOP.
static u32 ext_word(u32 code) { return ((code >> 2) & 31) << 6 | 0x3C | (code & 3); }

// Tries whole names first, then a base name with a lane suffix. An unknown or empty mnemonic gives
// UNOP, so a misspelled one assembles to a no-op without any message.
u32 U(const char* m, u32 dest, u32 fd, u32 fs, u32 ft) {
    std::string s = m;
    if (s == "NOP") return UNOP;
    struct Fixed { const char* m; int ext; u32 code; };
    static const Fixed fixed[] = {
        {"MULq", 0, 0x1C}, {"MAXi", 0, 0x1D}, {"MULi", 0, 0x1E}, {"MINIi", 0, 0x1F}, {"ADDq", 0, 0x20},
        {"MADDq", 0, 0x21}, {"ADDi", 0, 0x22}, {"MADDi", 0, 0x23}, {"SUBq", 0, 0x24}, {"MSUBq", 0, 0x25},
        {"SUBi", 0, 0x26}, {"MSUBi", 0, 0x27}, {"ADD", 0, 0x28}, {"MADD", 0, 0x29}, {"MUL", 0, 0x2A},
        {"MAX", 0, 0x2B}, {"SUB", 0, 0x2C}, {"MSUB", 0, 0x2D}, {"OPMSUB", 0, 0x2E}, {"MINI", 0, 0x2F},
        {"ITOF0", 1, 16}, {"ITOF4", 1, 17}, {"ITOF12", 1, 18}, {"ITOF15", 1, 19}, {"FTOI0", 1, 20},
        {"FTOI4", 1, 21}, {"FTOI12", 1, 22}, {"FTOI15", 1, 23}, {"MULAq", 1, 28}, {"ABS", 1, 29},
        {"MULAi", 1, 30}, {"CLIP", 1, 31}, {"ADDAq", 1, 32}, {"MADDAq", 1, 33}, {"ADDAi", 1, 34},
        {"MADDAi", 1, 35}, {"SUBAq", 1, 36}, {"MSUBAq", 1, 37}, {"SUBAi", 1, 38}, {"MSUBAi", 1, 39},
        {"ADDA", 1, 40}, {"MADDA", 1, 41}, {"MULA", 1, 42}, {"SUBA", 1, 44}, {"MSUBA", 1, 45},
        {"OPMULA", 1, 46},
    };
    // This has to run before the broadcast split, which would read "MULq" as MUL with lane 3.
    for (const Fixed& f : fixed) {
        if (s != f.m) continue;
        if (!f.ext) return fields(dest, ft, fs, fd) | f.code;
        if (f.code >= 16 && f.code <= 23) return fields(dest, ft, fs, 0) | ext_word(f.code);  // ITOF/FTOI
        if (f.code == 29) return fields(dest, ft, fs, 0) | ext_word(29);
        // Extended forms pass 0 for fd because the upper part of the code occupies those bits.
        return fields(dest, ft, fs, 0) | ext_word(f.code);
    }
    // Broadcast forms.
    u32 bc = 0;
    char last = s.empty() ? 0 : s.back();
    // The lane number is added to the base code: "MULAw" is 24 + 3 = 27, which ext_word turns into
    // 0x1BF.
    bc = last == 'x' ? 0 : last == 'y' ? 1 : last == 'z' ? 2 : 3;
    std::string base = s.substr(0, s.size() - 1);
    struct Bc { const char* m; int ext; u32 code; };
    static const Bc bcs[] = {
        {"ADD", 0, 0x00}, {"SUB", 0, 0x04}, {"MADD", 0, 0x08}, {"MSUB", 0, 0x0C}, {"MAX", 0, 0x10},
        {"MINI", 0, 0x14}, {"MUL", 0, 0x18}, {"ADDA", 1, 0}, {"SUBA", 1, 4}, {"MADDA", 1, 8},
        {"MSUBA", 1, 12}, {"MULA", 1, 24},
    };
    for (const Bc& b : bcs)
        if (base == b.m)
            return b.ext ? fields(dest, ft, fs, 0) | ext_word(b.code + bc) : fields(dest, ft, fs, fd) | (b.code + bc);
    return UNOP;
}

// The opcode is the top seven bits, so op(0x40) is 0x80000000.
static u32 op(u32 o) { return o << 25; }
// Two's complement in 11 bits, range -1024 to 1023: -1 becomes 0x7FF.
static u32 imm11(s32 v) { return (u32)v & 0x7FF; }

u32 LQ(u32 dest, u32 ft, u32 is, s32 imm) { return op(0x00) | fields(dest, ft, is, 0) | imm11(imm); }
// The stored register goes in the fs slot and the address register in the ft slot, the reverse of
// LQ.
u32 SQ(u32 dest, u32 fs, u32 it, s32 imm) { return op(0x01) | fields(dest, it, fs, 0) | imm11(imm); }
u32 ILW(u32 dest, u32 it, u32 is, s32 imm) { return op(0x04) | fields(dest, it, is, 0) | imm11(imm); }
u32 ISW(u32 dest, u32 it, u32 is, s32 imm) { return op(0x05) | fields(dest, it, is, 0) | imm11(imm); }
// The upper four bits of the immediate go where dest normally sits: 0x1234 is split into 2 at bit
// 21 and 0x234 at the bottom.
static u32 imm15(u32 o, u32 it, u32 is, u32 imm) {
    return op(o) | ((imm >> 11) & 15) << 21 | (it & 15) << 16 | (is & 15) << 11 | (imm & 0x7FF);
}
u32 IADDIU(u32 it, u32 is, u32 imm) { return imm15(0x08, it, is, imm); }
u32 ISUBIU(u32 it, u32 is, u32 imm) { return imm15(0x09, it, is, imm); }
u32 FCEQ(u32 imm) { return op(0x10) | (imm & 0xFFFFFF); }
u32 FCSET(u32 imm) { return op(0x11) | (imm & 0xFFFFFF); }
u32 FCAND(u32 imm) { return op(0x12) | (imm & 0xFFFFFF); }
u32 FCOR(u32 imm) { return op(0x13) | (imm & 0xFFFFFF); }
// Bit 11 of the immediate moves to bit 21: 0x812 sets that bit and leaves 0x012 below.
static u32 imm12(u32 o, u32 it, u32 imm) { return op(o) | ((imm >> 11) & 1) << 21 | (it & 15) << 16 | (imm & 0x7FF); }
u32 FSEQ(u32 it, u32 imm) { return imm12(0x14, it, imm); }
u32 FSSET(u32 imm) { return imm12(0x15, 0, imm); }
u32 FSAND(u32 it, u32 imm) { return imm12(0x16, it, imm); }
u32 FSOR(u32 it, u32 imm) { return imm12(0x17, it, imm); }
u32 FMEQ(u32 it, u32 is) { return op(0x18) | (it & 15) << 16 | (is & 15) << 11; }
u32 FMAND(u32 it, u32 is) { return op(0x1A) | (it & 15) << 16 | (is & 15) << 11; }
u32 FMOR(u32 it, u32 is) { return op(0x1B) | (it & 15) << 16 | (is & 15) << 11; }
u32 FCGET(u32 it) { return op(0x1C) | (it & 15) << 16; }
// There are no labels; the caller works out the offset, and it is encoded as given.
static u32 br(u32 o, u32 it, u32 is, s32 imm) { return op(o) | (it & 15) << 16 | (is & 15) << 11 | imm11(imm); }
u32 B(s32 imm) { return br(0x20, 0, 0, imm); }
u32 BAL(u32 it, s32 imm) { return br(0x21, it, 0, imm); }
u32 JR(u32 is) { return br(0x24, 0, is, 0); }
u32 JALR(u32 it, u32 is) { return br(0x25, it, is, 0); }
u32 IBEQ(u32 it, u32 is, s32 imm) { return br(0x28, it, is, imm); }
u32 IBNE(u32 it, u32 is, s32 imm) { return br(0x29, it, is, imm); }
// The compare-with-zero branches put their one register in the is slot and leave it at 0.
u32 IBLTZ(u32 is, s32 imm) { return br(0x2C, 0, is, imm); }
u32 IBGTZ(u32 is, s32 imm) { return br(0x2D, 0, is, imm); }
u32 IBLEZ(u32 is, s32 imm) { return br(0x2E, 0, is, imm); }
u32 IBGEZ(u32 is, s32 imm) { return br(0x2F, 0, is, imm); }
// The id slot is masked to five bits, not four, because IADDI puts its immediate there; -1 becomes
// 31.
static u32 special(u32 f, u32 it, u32 is, u32 id) {
    return op(0x40) | (it & 15) << 16 | (is & 15) << 11 | (id & 31) << 6 | f;
}
u32 IADD(u32 id, u32 is, u32 it) { return special(0x30, it, is, id); }
u32 ISUB(u32 id, u32 is, u32 it) { return special(0x31, it, is, id); }
u32 IADDI(u32 it, u32 is, s32 imm5) { return special(0x32, it, is, (u32)imm5 & 31); }
u32 IAND(u32 id, u32 is, u32 it) { return special(0x34, it, is, id); }
u32 IOR(u32 id, u32 is, u32 it) { return special(0x35, it, is, id); }
// The base of the functions below. Here ft and fs are just slots: the integer registers of LQI,
// MTIR and the like go into them too.
u32 LEXT(u32 code, u32 dest, u32 ft, u32 fs) { return op(0x40) | fields(dest, ft, fs, 0) | ext_word(code); }
u32 MOVE(u32 dest, u32 ft, u32 fs) { return LEXT(48, dest, ft, fs); }
u32 MR32(u32 dest, u32 ft, u32 fs) { return LEXT(49, dest, ft, fs); }
u32 LQI(u32 dest, u32 ft, u32 is) { return LEXT(52, dest, ft, is); }
u32 SQI(u32 dest, u32 fs, u32 it) { return LEXT(53, dest, it, fs); }
u32 LQD(u32 dest, u32 ft, u32 is) { return LEXT(54, dest, ft, is); }
u32 SQD(u32 dest, u32 fs, u32 it) { return LEXT(55, dest, it, fs); }
// The lane selectors take over the dest bits, so dest is 0. They are lane numbers 0-3, not D
// masks: fsf 1 and ftf 3 add 0x1A00000.
u32 DIV(u32 fs, u32 fsf, u32 ft, u32 ftf) { return LEXT(56, 0, ft, fs) | (fsf & 3) << 21 | (ftf & 3) << 23; }
u32 SQRT(u32 ft, u32 ftf) { return LEXT(57, 0, ft, 0) | (ftf & 3) << 23; }
u32 RSQRT(u32 fs, u32 fsf, u32 ft, u32 ftf) { return LEXT(58, 0, ft, fs) | (fsf & 3) << 21 | (ftf & 3) << 23; }
u32 WAITQ() { return LEXT(59); }
u32 MTIR(u32 it, u32 fs, u32 fsf) { return LEXT(60, 0, it, fs) | (fsf & 3) << 21; }
u32 MFIR(u32 dest, u32 ft, u32 is) { return LEXT(61, dest, ft, is); }
u32 ILWR(u32 dest, u32 it, u32 is) { return LEXT(62, dest, it, is); }
u32 ISWR(u32 dest, u32 it, u32 is) { return LEXT(63, dest, it, is); }
u32 RNEXT(u32 dest, u32 ft) { return LEXT(64, dest, ft, 0); }
u32 RGET(u32 dest, u32 ft) { return LEXT(65, dest, ft, 0); }
u32 RINIT(u32 fs, u32 fsf) { return LEXT(66, 0, 0, fs) | (fsf & 3) << 21; }
u32 RXOR(u32 fs, u32 fsf) { return LEXT(67, 0, 0, fs) | (fsf & 3) << 21; }
u32 MFP(u32 dest, u32 ft) { return LEXT(100, dest, ft, 0); }
u32 XTOP(u32 it) { return LEXT(104, 0, it, 0); }
u32 XITOP(u32 it) { return LEXT(105, 0, it, 0); }
u32 XGKICK(u32 is) { return LEXT(108, 0, 0, is); }
u32 PFN(u32 code, u32 fs, u32 fsf) { return LEXT(code, 0, 0, fs) | (fsf & 3) << 21; }
u32 WAITP() { return LEXT(123); }

// Copies the bits without converting the value: 1.0f gives 0x3F800000.
u32 fbits(float f) {
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

void load(int unit, u32 at, const std::vector<u64>& pairs) {
    u8* code = unit ? vu1_code : vu0_code;
    u32 n = unit ? VU1_PAIRS : VU0_PAIRS;
    // Each pair takes 8 bytes, and the index wraps at the unit's size: two pairs loaded at the
    // last index fill the last slot and slot 0.
    for (size_t k = 0; k < pairs.size(); k++) std::memcpy(code + ((at + k) % n) * 8, &pairs[k], 8);
    // Clears the unit's whole decode cache, not just the slots written, so no pair runs from an
    // earlier program's decode.
    for (auto& d : vu_decs[unit & 1]) d.valid = 0;
    if (unit == 1) vu_jit_code_changed();
}

}  // namespace vasm

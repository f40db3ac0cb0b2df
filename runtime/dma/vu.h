// Vector units: micro memories, the VU1 interpreter and translated programs.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>

#include "runtime/ee/types.h"

constexpr u32 VU0_MEM_SIZE = 4096;
constexpr u32 VU1_MEM_SIZE = 16384;

// Micro (code) and data memories of both units.
extern u8 vu0_code[VU0_MEM_SIZE];
extern u8 vu0_mem[VU0_MEM_SIZE];
extern u8 vu1_code[VU1_MEM_SIZE];
extern u8 vu1_mem[VU1_MEM_SIZE];

// Runs one microprogram start of `unit` to its end: `start` is a pair index,
// or -1 to continue at the unit's program counter (MSCNT).
void vu_start(int unit, int start, u32 itop);

// The microprogram translator's generator mode (--gen-vu FOLDER): exit code.
int vu_jit_generate(const char* folder);

// ---- The state of one vector unit ----------------------------------------
// Shared by the interpreter and the translated programs, and saved whole
// into GS recordings, so its layout is fixed.
struct alignas(16) Vu {
    float vf[32][4];     // VF00-VF31, lanes x, y, z, w
    u16 vi[16];          // VI00-VI15
    float acc[4];
    float q, p, i;       // I holds raw bits loaded by I-bit pairs
    u32 r;               // random register
    float q_next;
    s32 q_wait;          // pairs until q_next becomes q; 0 = nothing on its way
    float p_next;
    s32 p_wait;
    u32 mac;             // bits 0-3 zero w z y x, bits 4-7 sign w z y x
    u32 status;          // bit 0 Z, bit 1 S, bits 6-11 sticky
    u32 clip;            // 24 bits, newest judgement in bits 0-5
    u32 fl_mac[4], fl_status[4], fl_clip[4];
    u32 fl_pos;          // history slot read by flag instructions
    u32 pc;              // byte address of the next pair
    u8* data_ptr;
    u8* code_ptr;
    u32 data_mask;
    u32 code_mask;
    s32 unit;
};
static_assert(sizeof(Vu) == 704, "the Vu record is saved whole");
static_assert(offsetof(Vu, vi) == 512 && offsetof(Vu, acc) == 544 && offsetof(Vu, q) == 560 &&
                  offsetof(Vu, r) == 572 && offsetof(Vu, q_next) == 576 &&
                  offsetof(Vu, mac) == 592 && offsetof(Vu, fl_mac) == 604 &&
                  offsetof(Vu, fl_pos) == 652 && offsetof(Vu, pc) == 656 &&
                  offsetof(Vu, data_ptr) == 664 && offsetof(Vu, code_ptr) == 672 &&
                  offsetof(Vu, data_mask) == 680 && offsetof(Vu, unit) == 688,
              "Vu field offsets");

extern Vu vu_units[2];
extern std::atomic<u32> vu1_top;   // set by VIF1 MSCAL, read by XTOP (VU0 reads it on the guest thread)
extern std::atomic<u32> vu1_itop;  // set at every VU1 start, read by XITOP

// One decoded instruction pair (64 bytes, so that the pair index scales by
// a shift).
struct alignas(64) VuDec {
    u8 cls;        // 0 none, 1 FMAC, 2 OPMSUB, 3 OPMULA, 4 ITOF, 5 FTOI, 6 ABS, 7 CLIP
    u8 op;         // FMAC: 0 add, 1 sub, 2 madd, 3 msub, 4 mul, 5 max, 6 mini
    u8 src;        // second operand: 0 ft, 1 ft[bc], 2 I, 3 Q
    u8 bc, dest, fs, ft, fd;
    u8 to_acc;     // result goes to ACC
    u8 variant;    // ITOF/FTOI scale 0..3
    u8 ibit, ebit;
    u8 lower_nop;  // lower word is NOP and the I bit is clear
    u8 valid;
    // The interpreter's judgement of the pair's MAC and Z/S status, made
    // from the code around it when it decoded the pair: `fresh` while that
    // code is unchanged, `fdead` when no later instruction and no end of
    // the run can see them (only the sticky bits are then kept).
    u8 fresh, fdead;
    u32 lower, upper;
    // The lower word taken apart once for the interpreter: `lk` is the
    // opcode (bits 25-31) for the plain forms, the function (0x30-0x35) of
    // the register forms, 0x40 + the extended code, or 0xFF for nothing.
    u8 lk, lit, lis, lid, lfs, lft, ldest, lfsf, lftf;
    s32 limm;      // the immediate the opcode uses
    // The pair in the interpreter's dispatch form: `uk` the upper kind (one
    // case per operation and operand shape), `lk2` the lower case with the
    // I load and the lower NOP folded in, operands as byte offsets into Vu.
    u16 uk;
    u8 lk2;
    u8 umask;      // lanes the upper result writes (bit 3 = x), 0 for none
    u8 fmask;      // lanes the MAC judgement covers, x in bit 0, repeated in bits 4-7
    u16 ua, ub;    // fs, and ft or the broadcast float (ft lane, I or Q)
    u16 ud;        // where the upper result goes (VF00 when nowhere)
    // What the pair loop does after the pair: bit 0 write the pair's entry
    // of the flag history (clear when it is replaced before anything reads
    // it, judged with `fdead`), bit 1 end after the next pair (the E bit),
    // bits 2 and 3 the lower instruction starts the Q or the P unit.
    u8 tail;
};
static_assert(sizeof(VuDec) == 64, "decoded pairs are indexed by a shift");
constexpr int VU1_PAIRS = 2048;
// How many pairs after a pair the interpreter's flag judgement reads.
constexpr u32 VU_FLAG_SCAN = 11;
constexpr int VU0_PAIRS = 512;
extern VuDec vu_decs[2][VU1_PAIRS];

// Fills a decoded-pair entry from the two words.
void vu_decode(VuDec* d, u32 lower, u32 upper);
// Executes one lower instruction; returns 1 and sets *target (byte address)
// when a branch or jump is taken.
int vu_lower(Vu* v, u32 lw, u32 pair_addr, u32* target);
// Logs the counts of program starts and interpreted pairs.
void vu_stats();
// Writes (write != 0) or reads VU1's state in a GS recording.
void vu_state_io(FILE* f, int write);

// Micro memory changed (MPG, defined with the VIF): sets the unit's dirty
// flag, raises VU1's code version and drops the decoded pairs of
// [addr, addr + len).
void vu_code_written(int unit, u32 addr, u32 len);
extern int vu_code_dirty[2];

// XGKICK goes through this hook (gif_path1 by default) so tests can log it.
extern void (*vu_xgkick_hook)(const u8* vu1_data, u32 start_qw);

// Counters of the interpreter. Starts and pairs are counted by both units,
// which may run on different host threads; the rest belong to VU1.
struct VuCounters {
    std::atomic<u64> programs_run, pairs_run;
    u64 native_runs, partial_runs;
    u32 interp_starts[VU1_PAIRS];
};
extern VuCounters vu_count;

// ---- Program identity and built-in translated programs -------------------
// A translated program: 0 ended, 1 left its pairs (pc set), 2 handed back.
typedef int (*VuNativeFn)(Vu* v);
struct VuBuiltin {
    u64 key;
    VuNativeFn fn;
};
extern const VuBuiltin vu_builtin[];
extern const int vu_builtin_count;
extern const u64 vu_builtin_header_hash;

// 1 when native code ran the program to its end, 0 when the interpreter
// must continue at v->pc.
int vu_jit_run(Vu* v);
void vu_jit_code_changed();
u32 vu_jit_code_version();
// The pairs reachable from `start` (2048 flags).
void vu_reach(const u64* code, u32 start, u8* reach);
// Pairs named as JR/JALR targets by IADDIU VI00 loads (2048 flags).
void vu_jump_targets(const u64* code, const u8* reach, u8* targets);
u64 vu_prog_key(const u64* code, u32 start, const u8* reach, u64 header_hash);
u64 vu_ident_hash(const u64* code, u32 start, const u8* reach);
u64 vu_image_hash(const u64* code, u64 header_hash);
// Installs another table of built-in programs (tests, benchmarks) and forgets
// every program seen so far; enabled < 0 reads QORVEL_VUJIT again.
void vu_jit_reset(const VuBuiltin* table, int count, u64 header_hash, int enabled);
// Turns translated code off or back on without forgetting what was seen.
void vu_jit_set_enabled(int on);
// Counters of the look-up paths.
struct VuJitCounters {
    u64 by_entry_hits, seen_hits, bucket_hits, new_programs, walks, hops, misses;
};
extern VuJitCounters vu_jit_count;

// Scans guest RAM for MPG chains and returns the distinct program keys
// found (at most max); logs the totals.
int vu_jit_discover(u64* keys, int max);

// ---- Translator -----------------------------------------------------------
// Source text of one program (function vu_prog); empty when the program
// cannot be translated faithfully.
std::string vu_program_c(const u64* code, u32 start, const u8* reach);
// Appends one program to output file gen_n % 16 as vu_prog<key>.
struct VuGen {
    FILE* files[16];
    int n;
    u64* keys;
    int nkeys, cap;
};
void vu_gen_write(VuGen* g, const char* text, u64 key);

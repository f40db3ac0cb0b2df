// Translated VU1 programs against the interpreter: every corpus program,
// translated at build time, from random start states; and the translator's
// own edge cases (styles, flag work, guards, jumps, output files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corpus.h"
#include "runtime/dma/vu.h"
#include "support/runtime/dma/vu_asm.h"

// Runs corpus programs twice from the same random state, first interpreted and then with native
// code enabled, and compares registers, flags, data memory and the log of kicks. The fixture
// installs the corpus table and the logging hook; load_image fills micro memory, random_start
// makes a state, run_from puts it into VU1 and captures the outcome, and compare checks the pair
// of outcomes. Further tests search the translator's text, call translated functions directly or
// check the files it writes. They share the global VU1 unit, its memories and the kick log, so an
// image must be loaded before a run.
extern const VuBuiltin vu_corpus_builtin[];
extern const int vu_corpus_builtin_count;

using namespace vasm;

namespace {

// A kick is kept as its address and a hash of the whole data memory at that moment. A store that
// lands on the wrong side of a kick therefore shows, even when both runs end with equal memory.
struct Kick {
    u32 qw;
    u64 mem_hash;
    bool operator==(const Kick& o) const { return qw == o.qw && mem_hash == o.mem_hash; }
};
std::vector<Kick> kicks;
void log_kick(const u8* mem, u32 qw) {
    // FNV-1a over data memory, one byte at a time.
    u64 h = 0xCBF29CE484222325ull;
    for (u32 k = 0; k < VU1_MEM_SIZE; k++) h = (h ^ mem[k]) * 0x100000001B3ull;
    kicks.push_back({qw, h});
}

// One draw in ten gives a special pattern and one in ten any 32 bits; the others are finite floats
// of magnitude up to 2048. For instance, draws of 1500000 and 6 give 0.5 times 2 to the power 2,
// which is 2.0.
u32 special_or_random(std::mt19937& g) {
    // Edge cases of IEEE single floats: infinities, NaNs, denormals, both zeros, the largest
    // finite values, the smallest normal and 1.0.
    static const u32 specials[] = {0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x00000001, 0x807FFFFF,
                                   0x80000000, 0x00000000, 0x7F7FFFFF, 0xFF7FFFFF, 0x00800000, 0x3F800000};
    u32 k = g() % 10;
    if (k == 0) return specials[g() % 12];
    if (k == 1) return g();
    float f = std::ldexp((float)((int)(g() % 2000001) - 1000000) / 1e6f, (int)(g() % 16) - 4);
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct Start {
    Vu v;
    std::vector<u8> mem;
};

// Starts from a copy of the current VU1, so whatever is not drawn here, VF0 and VI0 among it,
// keeps its present value. Both runs of a comparison must use the same Start, as each call draws
// new numbers.
Start random_start(std::mt19937& g, u32 pc) {
    Start s;
    s.v = vu_units[1];
    Vu& v = s.v;
    for (int r = 1; r < 32; r++)
        for (int l = 0; l < 4; l++) {
            u32 b = special_or_random(g);
            std::memcpy(&v.vf[r][l], &b, 4);
        }
    // Three values in four stay below 0x400, the number of 16-byte quadwords in 16 KB; the rest
    // use all 16 bits.
    for (int r = 1; r < 16; r++) v.vi[r] = (u16)(g() % 4 == 0 ? g() : g() % 0x400);
    for (int l = 0; l < 4; l++) {
        u32 b = special_or_random(g);
        std::memcpy(&v.acc[l], &b, 4);
    }
    u32 b = special_or_random(g);
    std::memcpy(&v.q, &b, 4);
    b = special_or_random(g);
    std::memcpy(&v.p, &b, 4);
    b = special_or_random(g);
    std::memcpy(&v.i, &b, 4);
    // 23 random mantissa bits under the exponent of 1.0, so R reads as a float from 1 up to, but
    // not including, 2.
    v.r = (g() & 0x7FFFFF) | 0x3F800000;
    v.mac = g() & 0xFF;
    v.status = g() & 0xFC3;
    v.clip = g() & 0xFFFFFF;
    for (int k = 0; k < 4; k++) {
        v.fl_mac[k] = g() & 0xFF;
        v.fl_status[k] = g() & 0xFC3;
        v.fl_clip[k] = g() & 0xFFFFFF;
    }
    // The flag histories are rings of four, and a run may begin at any slot.
    v.fl_pos = g() & 3;
    v.q_wait = v.p_wait = 0;
    // One start in five has a Q result still on its way, and likewise for P below, so programs are
    // also entered with work pending.
    if (g() % 5 == 0) {
        v.q_wait = 1 + (int)(g() % 6);
        b = special_or_random(g);
        std::memcpy(&v.q_next, &b, 4);
    }
    if (g() % 5 == 0) {
        v.p_wait = 1 + (int)(g() % 20);
        b = special_or_random(g);
        std::memcpy(&v.p_next, &b, 4);
    }
    v.pc = pc;
    s.mem.resize(VU1_MEM_SIZE);
    for (u32 k = 0; k < VU1_MEM_SIZE; k += 4) {
        b = special_or_random(g);
        std::memcpy(&s.mem[k], &b, 4);
    }
    return s;
}

struct After {
    Vu v;
    std::vector<u8> mem;
    std::vector<Kick> kicks;
};

// Everything a run can change is set from the Start or cleared before vu_start, and copied out
// after it, because the next run overwrites the same globals.
After run_from(const Start& s, u32 start, bool native) {
    vu_jit_set_enabled(native);
    vu_units[1] = s.v;
    std::memcpy(vu1_mem, s.mem.data(), VU1_MEM_SIZE);
    kicks.clear();
    vu_start(1, (int)start, 0x123);
    return After{vu_units[1], std::vector<u8>(vu1_mem, vu1_mem + VU1_MEM_SIZE), kicks};
}

// Compares bits, not values: a NaN would differ from itself under ==, and the two zeros would pass
// as equal.
bool bits_eq(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Which flag histories the program reads (the translator keeps the others
// unshifted, as allowed).
void reads_flags(const std::vector<u64>& img, u32 start, bool* ms, bool* clip) {
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), start, r);
    *ms = *clip = false;
    for (u32 p = 0; p < VU1_PAIRS; p++) {
        // With the top bit set, the lower word is immediate data and must not be taken for an
        // instruction.
        if (!r[p] || (img[p] >> 63)) continue;
        // The opcode is the top seven bits of the lower word: 0x10010003 gives 0x08.
        u32 op = (u32)img[p] >> 25;
        if (op == 0x14 || op == 0x16 || op == 0x17 || op == 0x18 || op == 0x1A || op == 0x1B) *ms = true;
        if (op == 0x10 || op == 0x12 || op == 0x13 || op == 0x1C) *clip = true;
    }
}

void compare(const After& a, const After& b, bool ms, bool clip) {
    // The whole file is checked first; the loop after it names the registers that differ.
    EXPECT_TRUE(bits_eq(a.v.vf, b.v.vf, sizeof a.v.vf)) << "VF";
    for (int r = 0; r < 32; r++) {
        if (!bits_eq(a.v.vf[r], b.v.vf[r], 16)) ADD_FAILURE() << "VF" << r;
    }
    EXPECT_TRUE(bits_eq(a.v.vi, b.v.vi, sizeof a.v.vi)) << "VI";
    for (int r = 0; r < 16; r++) EXPECT_EQ(a.v.vi[r], b.v.vi[r]) << "VI" << r;
    EXPECT_TRUE(bits_eq(a.v.acc, b.v.acc, 16)) << "ACC";
    EXPECT_TRUE(bits_eq(&a.v.q, &b.v.q, 4)) << "Q";
    EXPECT_TRUE(bits_eq(&a.v.p, &b.v.p, 4)) << "P";
    EXPECT_TRUE(bits_eq(&a.v.i, &b.v.i, 4)) << "I";
    EXPECT_EQ(a.v.q_wait, b.v.q_wait);
    EXPECT_EQ(a.v.p_wait, b.v.p_wait);
    EXPECT_EQ(a.v.r, b.v.r);
    EXPECT_EQ(a.v.mac, b.v.mac);
    EXPECT_EQ(a.v.status, b.v.status);
    EXPECT_EQ(a.v.clip, b.v.clip);
    EXPECT_EQ(a.v.pc, b.v.pc);
    for (u32 k = 0; k < 4; k++) {
        // Histories are lined up by age, not by slot, since the two runs may end at different
        // positions. With positions 3 and 1, k = 0 compares slots 3 and 1, and k = 1 compares
        // slots 0 and 2.
        u32 pa = (a.v.fl_pos + k) & 3, pb = (b.v.fl_pos + k) & 3;
        if (ms) {
            EXPECT_EQ(a.v.fl_mac[pa], b.v.fl_mac[pb]) << "MAC history " << k;
            EXPECT_EQ(a.v.fl_status[pa], b.v.fl_status[pb]) << "status history " << k;
        }
        if (clip) {
            EXPECT_EQ(a.v.fl_clip[pa], b.v.fl_clip[pb]) << "clip history " << k;
        }
    }
    EXPECT_TRUE(a.mem == b.mem) << "data memory";
    EXPECT_TRUE(a.kicks == b.kicks) << "XGKICK log (" << a.kicks.size() << " vs " << b.kicks.size() << ")";
}

// Derives the key just as the generator does, from the same image, reach map and seed; any
// difference would make the search miss. Null means the program has no translation in the table.
VuNativeFn native_of(const VuCorpusProg& p) {
    std::vector<u64> img = vu_corpus_image(p);
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), p.start, r);
    u64 key = vu_prog_key(img.data(), p.start, r, VU_CORPUS_SEED);
    for (int k = 0; k < vu_corpus_builtin_count; k++)
        if (vu_corpus_builtin[k].key == key) return vu_corpus_builtin[k].fn;
    return nullptr;
}

const VuCorpusProg* find_prog(const char* name) {
    for (const VuCorpusProg& p : vu_corpus())
        if (p.name == name) return &p;
    return nullptr;
}

class VuDiff : public ::testing::Test {
protected:
    void SetUp() override {
        saved = vu_xgkick_hook;
        vu_xgkick_hook = log_kick;
        vu_jit_reset(vu_corpus_builtin, vu_corpus_builtin_count, VU_CORPUS_SEED, 1);
    }
    void TearDown() override {
        vu_xgkick_hook = saved;
        vu_jit_reset(vu_builtin, vu_builtin_count, vu_builtin_header_hash, 0);
    }
    void load_image(const VuCorpusProg& p) {
        std::vector<u64> img = vu_corpus_image(p);
        std::memcpy(vu1_code, img.data(), VU1_MEM_SIZE);
        // The copy above writes micro memory directly, so the decoded pairs are dropped and the
        // look-up is told. Otherwise a run could go on with the previous program's code.
        for (auto& d : vu_decs[1]) d.valid = 0;
        vu_jit_code_changed();
    }
    // The translated form of corpus program `name`, its image loaded and
    // VU1 at pair 0 with nothing pending; null when it is not there.
    VuNativeFn start_native(const char* name) {
        const VuCorpusProg* p = find_prog(name);
        if (!p) return nullptr;
        VuNativeFn fn = native_of(*p);
        if (!fn) return nullptr;
        load_image(*p);
        vu_units[1].pc = 0;
        vu_units[1].q_wait = vu_units[1].p_wait = 0;
        return fn;
    }
    void (*saved)(const u8*, u32) = nullptr;
};

}  // namespace

TEST_F(VuDiff, TranslatedProgramsMatchTheInterpreter) {
    ASSERT_GT(vu_corpus_builtin_count, 300);
    // A fixed seed makes a failure repeatable, but all programs draw from this one generator, so
    // adding or moving a program changes the states of those after it.
    std::mt19937 g(12345);
    int translated = 0, endless = 0;
    u64 native_before = vu_count.native_runs;
    for (const VuCorpusProg& p : vu_corpus()) {
        if (!p.diff) continue;
        SCOPED_TRACE(p.name);
        load_image(p);
        if (native_of(p)) translated++;
        std::vector<u64> img = vu_corpus_image(p);
        bool ms, clip;
        reads_flags(img, p.start, &ms, &clip);
        for (int k = 0; k < 20; k++) {
            SCOPED_TRACE(k);
            Start s = random_start(g, 0);
            // The counter runs on from start to start; the difference is the length of this
            // interpreted run.
            u64 pairs_before = vu_count.pairs_run;
            After a = run_from(s, p.start, false);
            // A random program whose jumps through VI15 met a skipped load
            // may loop for ever; the interpreter and the translated code
            // stop such runs by different counts, so only runs that end are
            // compared.
            if (vu_count.pairs_run - pairs_before >= 0x400000) {
                endless++;
                continue;
            }
            After b = run_from(s, p.start, true);
            compare(a, b, ms, clip);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(translated, 300);
    EXPECT_LT(endless, 100);
    // Guards against a hollow pass in which both runs were interpreted. Over 300 translated
    // programs with 20 starts each make more than 6000 starts, of which fewer than 100 may be
    // endless.
    EXPECT_GT(vu_count.native_runs - native_before, 4000u);
}

TEST_F(VuDiff, StyleChoice) {
    auto text = [](const char* name) {
        const VuCorpusProg* p = find_prog(name);
        std::vector<u64> img = vu_corpus_image(*p);
        u8 r[VU1_PAIRS];
        vu_reach(img.data(), p->start, r);
        return vu_program_c(img.data(), p->start, r);
    };
    EXPECT_NE(text("a branch in a delay slot").find("(registers in locals)"), std::string::npos);
    EXPECT_NE(text("an end whose pair branches").find("(registers in locals)"), std::string::npos);
    std::string t = text("transform");
    // The pair numbers below are tied to the layout of the transform program and change when its
    // pairs move.
    EXPECT_NE(t.find("/* VU1 program from 000 (v3) */"), std::string::npos);
    EXPECT_NE(t.find("/* delay slot: pair 12 */"), std::string::npos);
    EXPECT_NE(t.find("/* E: pair 14 */"), std::string::npos);
    EXPECT_NE(text("random register through the lower step").find("lower(v, "), std::string::npos);
}

TEST_F(VuDiff, FlagWorkOnlyWhereObservable) {
    // Adds an ending pair and its delay slot, translates the program and counts the places where
    // flags are set.
    auto count = [](std::vector<u64> prog) {
        prog.push_back(pair(UNOP | EBIT, LNOP));
        prog.push_back(pair(UNOP, LNOP));
        std::vector<u64> img(VU1_PAIRS, 0);
        std::copy(prog.begin(), prog.end(), img.begin());
        u8 r[VU1_PAIRS];
        vu_reach(img.data(), 0, r);
        std::string t = vu_program_c(img.data(), 0, r);
        size_t n = 0;
        for (size_t at = t.find("SETFLAGS("); at != std::string::npos; at = t.find("SETFLAGS(", at + 1)) n++;
        return n - 1;  // the macro's own definition
    };
    // ADD's flags are overwritten by SUB before any reader or exit.
    std::vector<u64> base = {pair(U("ADD", 15, 3, 1, 2), LNOP), pair(U("SUB", 15, 4, 1, 1), LNOP),
                             pair(UNOP, LNOP), pair(UNOP, LNOP), pair(UNOP, LNOP), pair(UNOP, LNOP)};
    EXPECT_EQ(count(base), 1u);
    // A flag reader at pair 3 makes ADD's flags matter as well as SUB's, so the count rises from 1
    // to 2.
    base[3] = pair(UNOP, FSEQ(2, 0));
    EXPECT_EQ(count(base), 2u);
}

TEST_F(VuDiff, EndlessBackwardLoopStopsAtTheGuard) {
    VuNativeFn fn = start_native("endless backward IBNE");
    ASSERT_NE(fn, nullptr);
    // Called directly, not through vu_start, so the return value and the pc can be seen before
    // anything runs on from them.
    EXPECT_EQ(fn(&vu_units[1]), 0);
    EXPECT_EQ(vu_units[1].pc, 8u);  // at the loop's target when the guard ran out
    EXPECT_EQ(vu_units[1].vi[1], 1);
}

TEST_F(VuDiff, JumpToAPairThatIsNoEntryLeavesWithPc) {
    VuNativeFn fn = start_native("leaves to an interpreted pair");
    ASSERT_NE(fn, nullptr);
    // A return of 1 says the program left without ending, and pc tells where to go on. It counts
    // bytes, eight to a pair, so pair 200 is 1600.
    EXPECT_EQ(fn(&vu_units[1]), 1);
    EXPECT_EQ(vu_units[1].pc, 200u * 8);
    EXPECT_EQ(vu_units[1].vi[3], 3);  // the delay slot ran
}

TEST_F(VuDiff, GeneratedFilesTakeTurnsAndUndefineTheirMacros) {
    VuGen g{};
    std::vector<FILE*> f(16);
    for (int k = 0; k < 16; k++) g.files[k] = f[k] = std::tmpfile();
    // The key is appended to the name vu_prog. Macros must be undefined after each program,
    // because later programs in the same file define the same names.
    const char* text = "/* c */\n#define ONE 1\n#define TWO(x) (x)\nint vu_prog(Vu* v) {\n    return ONE;\n}\n";
    vu_gen_write(&g, text, 0x0123456789abcdefull);
    vu_gen_write(&g, text, 0xfedcba9876543210ull);
    // Text without a function adds neither output nor a key: file 2 stays empty and the count
    // stays at 2.
    vu_gen_write(&g, "no function here\n", 1);
    auto read = [](FILE* file) {
        std::string s;
        // The stream was last written to, and C requires a repositioning before it can be read.
        std::rewind(file);
        for (int ch; (ch = std::fgetc(file)) != EOF;) s += (char)ch;
        return s;
    };
    std::string a = read(f[0]), b = read(f[1]);
    EXPECT_EQ(a, "/* ---- program 0123456789abcdef */\n/* c */\n#define ONE 1\n#define TWO(x) (x)\n"
                 "int vu_prog0123456789abcdef(Vu* v) {\n    return ONE;\n}\n#undef ONE\n#undef TWO\n");
    EXPECT_NE(b.find("int vu_progfedcba9876543210(Vu* v)"), std::string::npos);
    EXPECT_EQ(read(f[2]), "");
    EXPECT_EQ(g.nkeys, 2);
    for (FILE* file : f) std::fclose(file);
    std::free(g.keys);
}

// VU0 macro mode: instruction words from the R5900 cross assembler executed on
// a fixed register set, the VU float rules, CFC2/CTC2 and the fatal stops.
#include <bit>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "runtime/ee/vu0.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

namespace {

// Results are compared as bit patterns because a float comparison is too loose and too strict at
// once: it takes -0 for +0, and a NaN never equals itself. Here 0x80000000 and 0 differ, and two
// identical NaNs match.
u32 bits(float f) { return std::bit_cast<u32>(f); }
float flt(u32 u) { return std::bit_cast<float>(u); }

// Tells the table test which register a row writes and how its numbers become bits. It also picks
// the registers that must stay unchanged, so a wrong kind fails twice: on the result and on the
// register wrongly held to be untouched. NONE leaves just the unchanged checks.
enum Kind { VF4, VF4_INT, ACC, Q, VI3, NONE };
// Rows with a partial dest mask repeat S in the lanes they must not write. For vsuby.xz the wanted
// lanes are (-5, S, -3, S), so a write to y or w shows up as a lost -9.
constexpr float S = -9.0f;  // the value VF4 holds before each row

struct Golden {
    const char* text;  // as given to mipsel-linux-gnu-as -march=r5900
    u32 word;          // what it assembled to (recorded once)
    Kind kind;
    // These are compared bit for bit, so each number has to come out of float exactly as the
    // register holds it. The integers, up to 131072, are below 2^24 and therefore exact, as is
    // 0xFFE0 (65504) for VI3.
    float want[4];     // lanes of the destination; integers for VF4_INT, VI3 in [0]
};

// Registers before each row: VF1 (1, 2, 3, 4), VF2 (5, 6, 7, 8),
// VF3 (-2, 2.5, 10, 3.5), VF5 the integers (16, -32, 4096, 32768),
// ACC (100, 200, 300, 400), Q 2, I 3, VI1 7, VI2 3, VI6 -2, VF4 all S.
// The assembler swaps fs and ft for vadda and vmsuba; both are symmetric in
// their two operands, so the rows hold either way.
const Golden golden[] = {
    {"vaddw.xyzw $vf4,$vf1,$vf2", 0x4BE20903, VF4, {9, 10, 11, 12}},
    {"vsuby.xz $vf4,$vf1,$vf2", 0x4B420905, VF4, {-5, S, -3, S}},
    {"vmaddz.xyzw $vf4,$vf1,$vf2", 0x4BE2090A, VF4, {107, 214, 321, 428}},
    {"vmsubx.xyzw $vf4,$vf1,$vf2", 0x4BE2090C, VF4, {95, 190, 285, 380}},
    {"vmaxy.xyzw $vf4,$vf1,$vf3", 0x4BE30911, VF4, {2.5, 2.5, 3, 4}},
    {"vminiw.xyzw $vf4,$vf1,$vf3", 0x4BE30917, VF4, {1, 2, 3, 3.5}},
    {"vmulx.xyzw $vf4,$vf1,$vf2", 0x4BE20918, VF4, {5, 10, 15, 20}},
    {"vmulq.xyzw $vf4,$vf1,$Q", 0x4BE0091C, VF4, {2, 4, 6, 8}},
    {"vaddq.xyzw $vf4,$vf1,$Q", 0x4BE00920, VF4, {3, 4, 5, 6}},
    {"vmaddq.xyzw $vf4,$vf1,$Q", 0x4BE00921, VF4, {102, 204, 306, 408}},
    {"vsubq.xyzw $vf4,$vf1,$Q", 0x4BE00924, VF4, {-1, 0, 1, 2}},
    {"vmsubq.xyzw $vf4,$vf1,$Q", 0x4BE00925, VF4, {98, 196, 294, 392}},
    {"vadd.xyzw $vf4,$vf1,$vf2", 0x4BE20928, VF4, {6, 8, 10, 12}},
    {"vmadd.xyzw $vf4,$vf1,$vf2", 0x4BE20929, VF4, {105, 212, 321, 432}},
    {"vmul.xyzw $vf4,$vf1,$vf2", 0x4BE2092A, VF4, {5, 12, 21, 32}},
    {"vmax.xyzw $vf4,$vf1,$vf3", 0x4BE3092B, VF4, {1, 2.5, 10, 4}},
    {"vsub.xyzw $vf4,$vf1,$vf2", 0x4BE2092C, VF4, {-4, -4, -4, -4}},
    {"vmsub.xyzw $vf4,$vf1,$vf2", 0x4BE2092D, VF4, {95, 188, 279, 368}},
    {"vopmsub.xyz $vf4,$vf1,$vf2", 0x4BC2092E, VF4, {86, 185, 294, S}},
    {"vmini.xyzw $vf4,$vf1,$vf3", 0x4BE3092F, VF4, {-2, 2, 3, 3.5}},
    {"viadd $vi3,$vi1,$vi2", 0x4A0208F0, VI3, {10}},
    {"visub $vi3,$vi1,$vi2", 0x4A0208F1, VI3, {4}},
    {"viaddi $vi3,$vi1,5", 0x4A030972, VI3, {12}},
    {"viand $vi3,$vi1,$vi2", 0x4A0208F4, VI3, {3}},
    {"vior $vi3,$vi1,$vi2", 0x4A0208F5, VI3, {7}},
    {"vaddax.xyzw $ACC,$vf1,$vf2", 0x4BE2083C, ACC, {6, 7, 8, 9}},
    {"vsubaw.xyzw $ACC,$vf1,$vf2", 0x4BE2087F, ACC, {-7, -6, -5, -4}},
    {"vmadday.xyzw $ACC,$vf1,$vf2", 0x4BE208BD, ACC, {106, 212, 318, 424}},
    {"vmsubaz.xyzw $ACC,$vf1,$vf2", 0x4BE208FE, ACC, {93, 186, 279, 372}},
    {"vitof0.xyzw $vf4,$vf5", 0x4BE4293C, VF4, {16, -32, 4096, 32768}},
    {"vitof4.xyzw $vf4,$vf5", 0x4BE4293D, VF4, {1, -2, 256, 2048}},
    {"vitof12.xyzw $vf4,$vf5", 0x4BE4293E, VF4, {0.00390625, -0.0078125, 1, 8}},
    {"vitof15.xyzw $vf4,$vf5", 0x4BE4293F, VF4, {0.00048828125, -0.0009765625, 0.125, 1}},
    {"vftoi0.xyzw $vf4,$vf1", 0x4BE4097C, VF4_INT, {1, 2, 3, 4}},
    {"vftoi4.xyzw $vf4,$vf1", 0x4BE4097D, VF4_INT, {16, 32, 48, 64}},
    {"vftoi12.xyzw $vf4,$vf1", 0x4BE4097E, VF4_INT, {4096, 8192, 12288, 16384}},
    {"vftoi15.xyzw $vf4,$vf1", 0x4BE4097F, VF4_INT, {32768, 65536, 98304, 131072}},
    {"vmulaw.xyzw $ACC,$vf1,$vf2", 0x4BE209BF, ACC, {8, 16, 24, 32}},
    {"vmulaq.xyzw $ACC,$vf1,$Q", 0x4BE009FC, ACC, {2, 4, 6, 8}},
    {"vabs.xyzw $vf4,$vf3", 0x4BE419FD, VF4, {2, 2.5, 10, 3.5}},
    {"vaddaq.xyzw $ACC,$vf1,$Q", 0x4BE00A3C, ACC, {3, 4, 5, 6}},
    {"vmaddaq.xyzw $ACC,$vf1,$Q", 0x4BE00A3D, ACC, {102, 204, 306, 408}},
    {"vadda.xyzw $ACC,$vf1,$vf2", 0x4BE112BC, ACC, {6, 8, 10, 12}},
    {"vmadda.xyzw $ACC,$vf1,$vf2", 0x4BE20ABD, ACC, {105, 212, 321, 432}},
    {"vmula.xyzw $ACC,$vf1,$vf2", 0x4BE20ABE, ACC, {5, 12, 21, 32}},
    {"vsuba.xyzw $ACC,$vf1,$vf2", 0x4BE20AFC, ACC, {-4, -4, -4, -4}},
    {"vmsuba.xyzw $ACC,$vf1,$vf2", 0x4BE112FD, ACC, {95, 188, 279, 368}},
    {"vopmula.xyz $ACC,$vf1,$vf2", 0x4BC20AFE, ACC, {14, 15, 6, 400}},
    {"vnop", 0x4A0002FF, NONE, {0}},
    {"vmove.xyzw $vf4,$vf1", 0x4BE40B3C, VF4, {1, 2, 3, 4}},
    {"vmr32.xyzw $vf4,$vf1", 0x4BE40B3D, VF4, {2, 3, 4, 1}},
    {"vdiv $Q,$vf1w,$vf2x", 0x4A620BBC, Q, {0.8f}},
    {"vsqrt $Q,$vf2w", 0x4BA203BD, Q, {std::sqrt(8.0f)}},
    {"vrsqrt $Q,$vf2y,$vf3w", 0x4BA313BE, Q, {6.0f / std::sqrt(3.5f)}},
    {"vwaitq", 0x4A0003BF, NONE, {0}},
    {"vmtir $vi3,$vf5y", 0x4A232BFC, VI3, {0xFFE0}},
    {"vmfir.xyzw $vf4,$vi6", 0x4BE433FD, VF4_INT, {-2, -2, -2, -2}},
    {"vaddi.xyzw $vf4,$vf1,$I", 0x4BE00922, VF4, {4, 5, 6, 7}},
    {"vsubi.xyzw $vf4,$vf1,$I", 0x4BE00926, VF4, {-2, -1, 0, 1}},
    {"vmaddi.xyzw $vf4,$vf1,$I", 0x4BE00923, VF4, {103, 206, 309, 412}},
    {"vmsubi.xyzw $vf4,$vf1,$I", 0x4BE00927, VF4, {97, 194, 291, 388}},
    {"vmuli.xyzw $vf4,$vf1,$I", 0x4BE0091E, VF4, {3, 6, 9, 12}},
    {"vmaxi.xyzw $vf4,$vf1,$I", 0x4BE0091D, VF4, {3, 3, 3, 4}},
    {"vminii.xyzw $vf4,$vf1,$I", 0x4BE0091F, VF4, {1, 2, 3, 3}},
    {"vaddai.xyzw $ACC,$vf1,$I", 0x4BE00A3E, ACC, {4, 5, 6, 7}},
    {"vsubai.xyzw $ACC,$vf1,$I", 0x4BE00A7E, ACC, {-2, -1, 0, 1}},
    {"vmaddai.xyzw $ACC,$vf1,$I", 0x4BE00A3F, ACC, {103, 206, 309, 412}},
    {"vmsubai.xyzw $ACC,$vf1,$I", 0x4BE00A7F, ACC, {97, 194, 291, 388}},
    {"vmulai.xyzw $ACC,$vf1,$I", 0x4BE009FE, ACC, {3, 6, 9, 12}},
};

// SetUp gives each test the table's registers once. Instructions change them, so a test that loops
// over independent cases has to call regs() again at the top of each pass, or one case's result
// becomes the next one's input.
class Vu0Test : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        regs();
    }
    // The register set every table row starts from.
    void regs() {
        // Clearing the whole context also leaves VF0 w at 0 instead of 1. The first row of
        // EdgeCases relies on this: it expects 0x3F800000 there after one instruction, so vu0_exec
        // itself has to supply the constant.
        std::memset(&ctx, 0, sizeof ctx);
        set(1, 1, 2, 3, 4);
        set(2, 5, 6, 7, 8);
        set(3, -2, 2.5f, 10, 3.5f);
        // The integers go in as raw bits, not as converted floats. -32 becomes 0xFFFFFFE0, which
        // as a float is a NaN; vitof0 must read it as -32, and vmtir takes its low 16 bits,
        // 0xFFE0.
        const s32 ints[4] = {16, -32, 4096, 32768};
        for (int i = 0; i < 4; i++) ctx.vf[5][i] = flt((u32)ints[i]);
        set(4, S, S, S, S);
        const float acc[4] = {100, 200, 300, 400};
        std::memcpy(ctx.vacc, acc, sizeof acc);
        ctx.q = 2;
        ctx.vi_reg = 3;
        ctx.vi[1] = 7;
        ctx.vi[2] = 3;
        // The integer registers are 16 bits wide, so -2 is stored as 0xFFFE. The vmfir row expects
        // 0xFFFFFFFE in each lane, which fails if the value is widened without its sign.
        ctx.vi[6] = 0xFFFE;
    }
    void set(int r, float x, float y, float z, float w) {
        ctx.vf[r][0] = x, ctx.vf[r][1] = y, ctx.vf[r][2] = z, ctx.vf[r][3] = w;
    }
    // Takes the wanted lanes as bits so that float and integer results share one check. A mismatch
    // does not stop the loop, so one run reports all the wrong lanes of a row.
    void expect_lanes(const float* got, const u32 want[4], const std::string& what) {
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(bits(got[i]), want[i]) << what << " lane " << "xyzw"[i] << " = " << got[i];
    }
};
using Vu0DeathTest = Vu0Test;

// Field layout of a macro word, for the edge cases below.
constexpr u32 DX = 8, DY = 4, DZ = 2, DW = 1, DALL = 15;
// Nothing is masked, so an argument that is too large spills into the next field: dest must fit 4
// bits, ft, fs and fd 5 bits each, and funct 6. For IADDI the fd place carries the immediate and
// ft names the destination.
u32 upper(u32 dest, u32 ft, u32 fs, u32 fd, u32 funct) {
    return 0x4A000000u | 1u << 25 | dest << 21 | ft << 16 | fs << 11 | fd << 6 | funct;
}
// The 7-bit code is split: its low two bits go into funct beside 0x3C, the rest into the fd field.
// Code 0x15 gives fd 5 and funct 0x3D. With fd taken, operations such as MOVE, FTOI and MFIR name
// their destination in ft.
u32 special(u32 dest, u32 ft, u32 fs, u32 code) { return upper(dest, ft, fs, code >> 2, 0x3C | (code & 3)); }
// DIV/SQRT/RSQRT component selectors: fsf bits 21-22, ftf bits 23-24.
u32 qop(u32 ft, u32 ftf, u32 fs, u32 fsf, u32 code) { return special(ftf << 2 | fsf, ft, fs, code); }

}  // namespace

TEST_F(Vu0Test, AssembledWordsComputeWhatTheirMnemonicsSay) {
    for (const Golden& g : golden) {
        regs();
        // Taken after the reset and before the instruction, so the comparisons below see only what
        // this one row changed.
        EeCtx before = ctx;
        vu0_exec(c, g.word);
        std::string what = g.text;
        u32 want[4];
        switch (g.kind) {
        case VF4:
            for (int i = 0; i < 4; i++) want[i] = bits(g.want[i]);
            expect_lanes(ctx.vf[4], want, what);
            break;
        case VF4_INT:
            // The step through s32 matters for negative lanes: converting a negative float
            // straight to an unsigned type is undefined in C++. By this route -2 becomes
            // 0xFFFFFFFE.
            for (int i = 0; i < 4; i++) want[i] = (u32)(s32)g.want[i];
            expect_lanes(ctx.vf[4], want, what);
            break;
        case ACC:
            for (int i = 0; i < 4; i++) want[i] = bits(g.want[i]);
            expect_lanes(ctx.vacc, want, what);
            break;
        case Q: EXPECT_EQ(bits(ctx.q), bits(g.want[0])) << what; break;
        case VI3: EXPECT_EQ(ctx.vi[3], (u16)g.want[0]) << what; break;
        case NONE: break;
        }
        // Nothing outside the destination changes (VF0 is rewritten to its constant).
        if (g.kind != VF4 && g.kind != VF4_INT) {
            EXPECT_EQ(std::memcmp(ctx.vf[4], before.vf[4], 16), 0) << what;
        }
        if (g.kind != ACC) {
            EXPECT_EQ(std::memcmp(ctx.vacc, before.vacc, 16), 0) << what;
        }
        if (g.kind != Q) {
            EXPECT_EQ(bits(ctx.q), bits(before.q)) << what;
        }
        if (g.kind != VI3) {
            EXPECT_EQ(ctx.vi[3], before.vi[3]) << what;
        }
        // Compares VF1 to VF3 in one go, 16 bytes each, which relies on the registers lying next
        // to each other in the context. They are the sources of most rows, so this catches a
        // result written over an operand.
        EXPECT_EQ(std::memcmp(ctx.vf[1], before.vf[1], 3 * 16), 0) << what;
    }
}

// The table's words are what the cross assembler makes of its texts, and the
// test helper's field layout agrees with the assembler on a few of them.
TEST_F(Vu0Test, GoldenWordsMatchTheCrossAssembler) {
    // These four checks come before the skip, so the encoding helpers are tested even on a machine
    // without the cross assembler. The edge cases below build their words with the same helpers.
    EXPECT_EQ(upper(DALL, 2, 1, 4, 0x28), 0x4BE20928u);           // vadd.xyzw $vf4,$vf1,$vf2
    EXPECT_EQ(special(DALL, 4, 1, 0x15), 0x4BE4097Du);            // vftoi4.xyzw $vf4,$vf1
    EXPECT_EQ(qop(2, 0, 1, 3, 0x38), 0x4A620BBCu);                // vdiv $Q,$vf1w,$vf2x
    EXPECT_EQ(upper(0, 3, 1, 5, 0x32), 0x4A030972u);              // viaddi $vi3,$vi1,5
    if (!have_tool("mipsel-linux-gnu-as") || !have_tool("mipsel-linux-gnu-objcopy"))
        GTEST_SKIP() << "no MIPS cross assembler";
    TempDir dir;
    // Without noreorder the assembler may move instructions or insert nops, and then word i of the
    // output would no longer belong to row i of the table.
    std::string src = ".set noreorder\n";
    for (const Golden& g : golden) src += std::string(g.text) + "\n";
    write_file(dir / "vu0.s", src);
    std::string out;
    ASSERT_EQ(run_tool({"mipsel-linux-gnu-as", "-march=r5900", dir / "vu0.s", "-o", dir / "vu0.o"}, &out), 0) << out;
    // Reduces the object file to the bare bytes of .text, so that the instruction of row i starts
    // at byte 4 * i.
    ASSERT_EQ(run_tool({"mipsel-linux-gnu-objcopy", "-O", "binary", "-j", ".text", dir / "vu0.o", dir / "vu0.bin"}, &out), 0)
        << out;
    std::string bin = read_file(dir / "vu0.bin");
    // More bytes than rows are accepted, since the section may be padded after the last
    // instruction. Fewer must stop the test here, because the loop below would read past the end
    // of the string.
    ASSERT_GE(bin.size(), sizeof golden / sizeof golden[0] * 4);
    for (size_t i = 0; i < sizeof golden / sizeof golden[0]; i++) {
        u32 w;
        // The bytes are little-endian, as the mipsel tools write them, and are copied in host
        // order, so the comparison assumes a little-endian host.
        std::memcpy(&w, bin.data() + 4 * i, 4);
        EXPECT_EQ(w, golden[i].word) << golden[i].text;
    }
}

TEST_F(Vu0Test, EdgeCases) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and receive the context as an
        // argument. Null means the case runs on the table's registers as they are.
        void (*setup)(EeCtx* c);
        u32 word;
        int reg;     // VF register checked, -1 for Q
        u32 want[4]; // bits; for Q only [0]
        u32 mask;    // lanes checked (x = 8)
    };
    // Some of the numbers: -1.53 x 16 is -24.48, which FTOI4 cuts to -24. For FTOI15, 65535 x
    // 32768 is 0x7FFF8000 and still fits, while 65536 x 32768 is 2^31 and saturates. VF0 is filled
    // with 5, yet VF0 + VF0 gives w = 2 (0x40000000). In the RSQRT case the minus sign comes from
    // the numerator -3, not from the root of -0.
    const Case cases[] = {
        {"MUL into VF0 is discarded", nullptr, upper(DALL, 2, 1, 0, 0x2A), 0,
         {0, 0, 0, 0x3F800000}, DALL},
        {"VF0 reads (0, 0, 0, 1) whatever it held",
         [](EeCtx* c) { for (float& f : c->vf[0]) f = 5; }, upper(DALL, 0, 0, 4, 0x28), 4,
         {0, 0, 0, 0x40000000}, DALL},
        {"overflow clamps to the largest value with its sign",
         [](EeCtx* c) { c->vf[1][0] = FLT_MAX; c->vf[1][1] = -FLT_MAX; c->vf[2][0] = FLT_MAX; c->vf[2][1] = -FLT_MAX; },
         upper(DX | DY, 2, 1, 4, 0x28), 4, {0x7F7FFFFF, 0xFF7FFFFF}, DX | DY},
        {"underflow to a denormal gives a zero of its sign",
         [](EeCtx* c) { c->vf[1][0] = 1e-20f; c->vf[1][1] = -1e-20f; c->vf[2][0] = 1e-20f; c->vf[2][1] = 1e-20f; },
         upper(DX | DY, 2, 1, 4, 0x2A), 4, {0x00000000, 0x80000000}, DX | DY},
        {"MOVE clamps an infinity loaded from memory",
         [](EeCtx* c) { c->vf[1][2] = flt(0xFF800000); c->vf[1][3] = flt(0x7FC00000); },
         special(DZ | DW, 4, 1, 0x30), 4, {0, 0, 0xFF7FFFFF, 0x7F7FFFFF}, DZ | DW},
        {"MOVE keeps a flags word that reads as a denormal",
         [](EeCtx* c) { c->vf[1][3] = flt(0x00020003); }, special(DW, 4, 1, 0x30), 4, {0, 0, 0, 0x00020003}, DW},
        {"DIV 1 by +0", [](EeCtx* c) { c->vf[1][0] = 1; c->vf[2][0] = 0.0f; }, qop(2, 0, 1, 0, 0x38), -1,
         {0x7F7FFFFF}, DX},
        {"DIV 1 by -0", [](EeCtx* c) { c->vf[1][0] = 1; c->vf[2][0] = -0.0f; }, qop(2, 0, 1, 0, 0x38), -1,
         {0xFF7FFFFF}, DX},
        {"DIV -0 by +0", [](EeCtx* c) { c->vf[1][0] = -0.0f; c->vf[2][0] = 0.0f; }, qop(2, 0, 1, 0, 0x38), -1,
         {0xFF7FFFFF}, DX},
        {"RSQRT of -0 divides by +0", [](EeCtx* c) { c->vf[1][1] = -3; c->vf[2][2] = -0.0f; },
         qop(2, 2, 1, 1, 0x3A), -1, {0xFF7FFFFF}, DX},
        {"SQRT takes the absolute value", [](EeCtx* c) { c->vf[2][3] = -16; }, qop(2, 3, 0, 0, 0x39), -1,
         {0x40800000}, DX},
        {"FTOI4 of 1.5 is 24, FTOI4 truncates toward zero",
         [](EeCtx* c) { c->vf[1][0] = 1.5f; c->vf[1][1] = -1.53f; }, special(DX | DY, 4, 1, 0x15), 4, {24, (u32)-24}, DX | DY},
        {"FTOI0 saturates at both ends",
         [](EeCtx* c) { c->vf[1][0] = 3e9f; c->vf[1][1] = -3e9f; c->vf[1][2] = 2147483648.0f; c->vf[1][3] = -2147483648.0f; },
         special(DALL, 4, 1, 0x14), 4, {0x7FFFFFFF, 0x80000000, 0x7FFFFFFF, 0x80000000}, DALL},
        {"FTOI15 saturates a product out of range and a NaN by its sign",
         [](EeCtx* c) { c->vf[1][0] = 65536.0f; c->vf[1][1] = flt(0x7FC00000); c->vf[1][2] = flt(0xFFC00000); c->vf[1][3] = 65535.0f; },
         special(DALL, 4, 1, 0x17), 4, {0x7FFFFFFF, 0x7FFFFFFF, 0x80000000, 0x7FFF8000}, DALL},
        {"MAX orders -0 below +0", [](EeCtx* c) { c->vf[1][0] = -0.0f; c->vf[2][0] = 0.0f; c->vf[1][1] = 0.0f; c->vf[2][1] = -0.0f; },
         upper(DX | DY, 2, 1, 4, 0x2B), 4, {0, 0}, DX | DY},
        {"OPMSUB into VF4 leaves w", nullptr, upper(DALL, 2, 1, 4, 0x2E), 4, {0, 0, 0, bits(S)}, DW},
        {"MR32 rotates through w", [](EeCtx* c) { c->vf[6][0] = 1; c->vf[6][1] = 2; c->vf[6][2] = 3; c->vf[6][3] = 4; },
         special(DALL, 6, 6, 0x31), 6, {0x40000000, 0x40400000, 0x40800000, 0x3F800000}, DALL},
        {"VADDi on VF0 loads I into one lane", [](EeCtx* c) { vu0_ctc2(c, 21, 0x3F000000); },
         upper(DY, 0, 0, 4, 0x22), 4, {bits(S), 0x3F000000, bits(S), bits(S)}, DALL},
        {"VMULi multiplies every lane by I", [](EeCtx* c) { vu0_ctc2(c, 21, 0x3F000000); },
         upper(DALL, 0, 1, 4, 0x1E), 4, {0x3F000000, 0x3F800000, 0x3FC00000, 0x40000000}, DALL},
    };
    for (const Case& k : cases) {
        // A setup changes just a few lanes, so the full set must be restored first and the setup
        // applied on top of it.
        regs();
        if (k.setup) k.setup(c);
        vu0_exec(c, k.word);
        if (k.reg < 0) {
            EXPECT_EQ(bits(ctx.q), k.want[0]) << k.name;
            continue;
        }
        for (int i = 0; i < 4; i++) {
            // Lane i corresponds to bit 3 - i, the order of the dest field. A mask of DX | DY is
            // 12, which selects lanes 0 and 1; the zeros that fill the other lanes of want are
            // then not compared.
            if (k.mask >> (3 - i) & 1) {
                EXPECT_EQ(bits(ctx.vf[k.reg][i]), k.want[i]) << k.name << " lane " << "xyzw"[i];
            }
        }
    }
}

// Words of the table as compile-time constants: vu0_exec inlines each one,
// and the result must be the run-time decoder's, bit for bit, on the
// table's registers and on registers full of zeros of both signs,
// denormals, infinities and NaNs (the lanes the clamp rewrites).
constexpr u32 inline_words[] = {
    0x4BE20903, 0x4B420905, 0x4BE2090A, 0x4BE2090C, 0x4BE30911, 0x4BE30917, 0x4BE0091C, 0x4BE00921,
    0x4BE20928, 0x4BE2092A, 0x4BE3092B, 0x4BE2092D, 0x4BC2092E, 0x4BE3092F, 0x4BE2083C, 0x4BE208FE,
    0x4BE4293E, 0x4BE4097F, 0x4BE419FD, 0x4BE20ABD, 0x4BC20AFE, 0x4BE40B3C, 0x4BE40B3D, 0x4A620BBC,
    0x4BA313BE, 0x4BE0091D, 0x4BE00A7F, 0x4A0208F1,
};

// The word is a template parameter so that it is a constant inside the body, which a function
// argument would not guarantee. Both runs begin from the same start, and c is left holding the
// result of the second.
template <u32 W>
void expect_inline_matches(EeCtx* c, const EeCtx& start) {
    *c = start;
    vu0_exec(c, W);
    EeCtx inl = *c;
    *c = start;
    vu0_exec_word(c, W);
    // Compares the whole context, not just the destination, so a stray write by either path is
    // caught as well. Being bytewise, it also tells -0 from +0 and one NaN from another.
    EXPECT_EQ(std::memcmp(&inl, c, sizeof inl), 0) << std::hex << W;
}

TEST_F(Vu0Test, InlinedWordsMatchTheRunTimeDecoder) {
    EeCtx edge = ctx;
    const u32 odd[8] = {0x80000000, 0x00000001, 0x807FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x00800000};
    // The stride of 3 starts each register at a different pattern, so an instruction meets unlike
    // values in the same lane: VF2 z is -0 where VF1 z is a NaN. The assignments after the loop
    // replace some of these lanes and must stay after it.
    for (int r = 1; r < 6; r++)
        for (int i = 0; i < 4; i++) edge.vf[r][i] = flt(odd[(r * 3 + i) & 7]);
    edge.vf[2][0] = 1e-20f, edge.vf[1][0] = 1e-20f;  // a product that underflows
    edge.vf[3][1] = FLT_MAX, edge.vf[1][1] = FLT_MAX;  // and one that overflows
    for (int i = 0; i < 4; i++) edge.vacc[i] = flt(odd[(i + 5) & 7]);
    edge.q = 0.0f;
    // The starting states are held as copies because each run overwrites the context that c points
    // to. The words are template arguments, so an ordinary loop cannot supply them; the index
    // sequence makes one call for each word, in table order.
    for (const EeCtx& start : {EeCtx(ctx), edge})
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (expect_inline_matches<inline_words[I]>(c, start), ...);
        }(std::make_index_sequence<std::size(inline_words)>());
}

TEST_F(Vu0Test, IntegerOperations) {
    // IADDI with imm5 of all ones subtracts 1 (and wraps at 16 bits).
    ctx.vi[1] = 7;
    vu0_exec(c, upper(0, 3, 1, 31, 0x32));
    EXPECT_EQ(ctx.vi[3], 6);
    ctx.vi[1] = 0;
    vu0_exec(c, upper(0, 3, 1, 31, 0x32));
    EXPECT_EQ(ctx.vi[3], 0xFFFF);
    // imm5 -16 and 15 are the ends of the range.
    ctx.vi[1] = 100;
    // The immediate is a signed 5-bit number, so the field value 16 means 16 - 32 = -16, and 100 -
    // 16 = 84.
    vu0_exec(c, upper(0, 3, 1, 16, 0x32));
    EXPECT_EQ(ctx.vi[3], 84);
    vu0_exec(c, upper(0, 3, 1, 15, 0x32));
    EXPECT_EQ(ctx.vi[3], 115);
    // Results for VI0 are discarded.
    vu0_exec(c, upper(0, 2, 1, 0, 0x30));
    // VI0 is named in ft here and in the MTIR below, but in fd in the IADD above, so both places
    // for an integer destination are covered. The discarded results would be nonzero: 105 here and
    // 16 from VF5 x.
    vu0_exec(c, upper(0, 0, 1, 5, 0x32));
    vu0_exec(c, special(DX, 0, 5, 0x3C));
    EXPECT_EQ(ctx.vi[0], 0);
    // ISUB wraps; MFIR sign-extends into only the dest lanes.
    ctx.vi[1] = 1, ctx.vi[2] = 2;
    vu0_exec(c, upper(0, 2, 1, 4, 0x31));
    EXPECT_EQ(ctx.vi[4], 0xFFFF);
    // Reads the 0xFFFF that ISUB just left in VI4, so the order of the two matters. Lane y is
    // outside the mask and must still hold the 0 from the reset.
    vu0_exec(c, special(DX | DW, 7, 4, 0x3D));
    EXPECT_EQ(bits(ctx.vf[7][0]), 0xFFFFFFFFu);
    EXPECT_EQ(bits(ctx.vf[7][1]), 0u);
    EXPECT_EQ(bits(ctx.vf[7][3]), 0xFFFFFFFFu);
}

TEST_F(Vu0Test, ControlRegisters) {
    // Numbers below 16 address the integer registers, which keep 16 bits: 0x12345 is read back as
    // 0x2345.
    vu0_ctc2(c, 5, 0x12345);
    EXPECT_EQ(vu0_cfc2(c, 5), 0x2345u);
    vu0_ctc2(c, 0, 9);
    EXPECT_EQ(vu0_cfc2(c, 0), 0u);
    vu0_ctc2(c, 16, 0xFC0);
    EXPECT_EQ(vu0_cfc2(c, 16), 0xFC0u);
    vu0_ctc2(c, 18, 0xABCDEF);
    EXPECT_EQ(vu0_cfc2(c, 18), 0xABCDEFu);
    // The MAC flag ignores CTC2 and keeps its old value.
    ctx.vmac = 0x1234;
    vu0_ctc2(c, 17, 0x5555);
    EXPECT_EQ(vu0_cfc2(c, 17), 0x1234u);
    vu0_ctc2(c, 22, 0x40490FDB);
    EXPECT_EQ(vu0_cfc2(c, 22), 0x40490FDBu);
    // Register 22 and the Q operand of the instructions are the same storage, so a value written
    // by CTC2 is what a following vmulq would use.
    EXPECT_EQ(bits(ctx.q), 0x40490FDBu);
    // I keeps its bits until the next write to register 21.
    vu0_ctc2(c, 21, 0x3F000000);
    vu0_exec(c, upper(DALL, 2, 1, 4, 0x28));
    vu0_exec(c, upper(DALL, 2, 1, 4, 0x22));
    EXPECT_EQ(vu0_cfc2(c, 21), 0x3F000000u);
    EXPECT_EQ(ctx.vf[4][0], 1.5f);
    // VPU-STAT: VU1 is not running; unknown registers read 0 and ignore writes.
    EXPECT_EQ(vu0_cfc2(c, 29), 0u);
    vu0_ctc2(c, 20, 77);
    EXPECT_EQ(vu0_cfc2(c, 20), 0u);
    // -1 and 40 are outside the 32 control registers, so the read has to return 0 without using
    // the number as an index.
    EXPECT_EQ(vu0_cfc2(c, -1), 0u);
    EXPECT_EQ(vu0_cfc2(c, 40), 0u);
    ::testing::internal::CaptureStderr();
    // Writing this register must log a message and return, unlike the unknown instruction words in
    // the next test, which end the process. The value appears in the message in hex without a
    // prefix.
    vu0_ctc2(c, 31, 0x1A0);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("CMSAR1 = 1A0 (start VU1 microprogram): not emulated yet"), std::string::npos) << log;
}

TEST_F(Vu0DeathTest, WordsOutsideTheTablesStop) {
    // Each of these checks runs in a child process, so the exit does not end the test program.
    // This word has bit 25 clear, which is set in the words built by upper(), and so gets a
    // different message from those below.
    EXPECT_EXIT(vu0_exec(c, 0x48420800), ::testing::ExitedWithCode(1),
                "COP2 instruction 48420800 is not a VU0 macro operation");
    // Here bit 25 is set, but the operation has no implementation. The message must name the exact
    // word, so the expected text is formatted for each one; the buffer holds eight hex digits and
    // the terminating zero.
    for (u32 w : {0x4BC209FFu /* vclipw */, 0x4BE00A7Cu /* vsubaq */, 0x4A000033u, 0x4BE0077Eu})
        EXPECT_EXIT(vu0_exec(c, w), ::testing::ExitedWithCode(1),
                    "unimplemented VU0 macro instruction " + [&] { char b[9]; std::snprintf(b, 9, "%08X", w); return std::string(b); }());
}

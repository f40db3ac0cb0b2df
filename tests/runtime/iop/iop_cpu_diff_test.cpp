// The IOP interpreter against user-mode qemu: MIPS I functions compiled by
// the cross compiler, and seeded random MIPS I sequences, must give what the
// real processor model gives. The expected results are committed
// (tests/data/iop_funcs_golden.txt, tests/data/iop_seq_golden.txt, and the
// compiled functions tests/data/iop_funcs.elf) so the comparison runs
// without the tools; where qemu and the compiler are installed the tables
// are re-checked against them (QORVEL_REGEN_GOLDEN=1 rewrites the sequence
// table from qemu after a change to the generator).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "support/runtime/iop/iop_elf.h"
#include "support/tools/tools.h"

namespace {

const std::string data_dir = QORVEL_TEST_DATA_DIR;

bool have_mips_tools() { return have_tool("qemu-mipsel") && have_tool("mipsel-linux-gnu-gcc"); }

const std::vector<std::string> mips1_flags = {
    "mipsel-linux-gnu-gcc", "-O2", "-march=mips1", "-msoft-float", "-mno-abicalls", "-fno-pic", "-G0",
    "-mno-check-zero-division", "-ffreestanding", "-fno-builtin", "-nostdlib", "-static",
    "-Wl,-e,__start", "-Wl,--build-id=none"};

// Runs the compiled functions' image in the interpreter; the text it wrote.
std::string run_funcs(const std::string& image) {
    std::memset(iop_ram, 0, IOP_RAM_SIZE);
    u32 entry = 0;
    if (!iop_elf_load(image, &entry)) return "(not loadable)";
    IopCpu cpu{};
    cpu.r[29] = 0x7F0000;
    int verbose = rt_verbose;
    rt_verbose = 0;  // the two system calls are logged
    u32 text = iop_call(&cpu, entry);
    rt_verbose = verbose;
    std::string out;
    for (u32 a = text & IOP_RAM_MASK; a < IOP_RAM_SIZE && iop_ram[a]; a++) out += (char)iop_ram[a];
    return out;
}

TEST(IopCpuDiff, CompiledFunctionsMatchTheGoldenTable) {
    std::string golden = read_file(data_dir + "/iop_funcs_golden.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(run_funcs(read_file(data_dir + "/iop_funcs.elf")), golden);
}

TEST(IopCpuDiff, CompiledFunctionsMatchQemu) {
    if (!have_mips_tools()) GTEST_SKIP() << "qemu-user and the MIPS cross compiler re-check the table";
    TempDir dir;
    std::vector<std::string> argv = mips1_flags;
    std::string log, out;
    argv.insert(argv.end(), {"-I" + data_dir, data_dir + "/iop_funcs.c", "-o", dir / "f.elf"});
    ASSERT_EQ(run_tool(argv, &log), 0) << log;
    ASSERT_EQ(run_tool({"qemu-mipsel", dir / "f.elf"}, &out), 0) << out;
    EXPECT_EQ(out, read_file(data_dir + "/iop_funcs_golden.txt"));
    EXPECT_EQ(run_funcs(read_file(dir / "f.elf")), out);
}

// ---- Random sequences ----
// Each sequence is a function of its own: it saves the registers the
// calling convention keeps, loads r1..r28, HI and LO from a state block
// (a0), runs the random body with r30 pointing at the block, and stores
// r1..r28, HI and LO back. The block's 64 bytes at +0x100 are the memory the
// body's loads and stores reach.
constexpr int SEQS = 120, UNITS = 60;
constexpr u32 MEM = 0x100, BLOCK_WORDS = 80;

u32 r_type(u32 rs, u32 rt, u32 rd, u32 sa, u32 fn) { return rs << 21 | rt << 16 | rd << 11 | sa << 6 | fn; }
u32 i_type(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }

struct Sequence {
    std::vector<u32> code;
    u32 block[BLOCK_WORDS];
};

// Plain instructions (no branch); `rng` is used raw so the sequences are the
// same on every standard library.
std::vector<u32> plain_unit(std::mt19937& rng) {
    auto pick = [&](u32 n) { return (u32)(rng() % n); };
    auto dst = [&] { return 1 + pick(28); };          // r1..r28
    auto src = [&] { u32 r = pick(29); return r; };   // r0..r28
    static const u32 alu[] = {33, 35, 36, 37, 38, 39, 42, 43, 4, 6, 7};
    static const u32 shifts[] = {0, 2, 3};
    switch (pick(12)) {
    case 0: case 1: return {r_type(src(), src(), dst(), 0, alu[pick(11)])};
    case 2: return {r_type(0, src(), dst(), pick(32), shifts[pick(3)])};
    case 3: {
        static const u32 ops[] = {9, 10, 11, 12, 13, 14, 15};
        u32 op = ops[pick(7)];
        return {i_type(op, op == 15 ? 0 : src(), dst(), rng())};
    }
    case 4: return {r_type(src(), src(), 0, 0, 24 + pick(2))};  // MULT, MULTU
    case 5: {                                                    // DIV, DIVU by a non-zero value
        u32 d = dst();
        return {i_type(13, d, d, 1 + (pick(2) ? 0 : rng() & 0xFFFE)), r_type(src(), d, 0, 0, 26 + pick(2))};
    }
    case 6: {
        static const u32 moves[] = {16, 18};
        static const u32 sets[] = {17, 19};
        if (pick(2)) return {r_type(0, 0, dst(), 0, moves[pick(2)])};
        return {r_type(src(), 0, 0, 0, sets[pick(2)])};
    }
    case 7: case 8: {  // loads: LB LBU LH LHU LW at aligned offsets, LWL LWR anywhere
        static const u32 ops[] = {32, 36, 33, 37, 35, 34, 38};
        u32 k = pick(7), op = ops[k], off = pick(60);
        if (k == 2 || k == 3) off &= ~1u;
        if (k == 4) off &= ~3u;
        return {i_type(op, 30, dst(), MEM + off)};
    }
    case 9: case 10: {  // stores
        static const u32 ops[] = {40, 41, 43, 42, 46};
        u32 k = pick(5), op = ops[k], off = pick(60);
        if (k == 1) off &= ~1u;
        if (k == 2) off &= ~3u;
        return {i_type(op, 30, src(), MEM + off)};
    }
    default: return {r_type(src(), src(), dst(), 0, 33)};
    }
}

Sequence make_sequence(u32 seed) {
    std::mt19937 rng(seed);
    Sequence s{};
    for (u32 r = 1; r <= 28; r++) s.block[r] = rng();
    s.block[32] = rng();
    s.block[33] = rng();
    for (u32 i = 0; i < 16; i++) s.block[MEM / 4 + i] = rng();
    // Units: a plain unit, or a branch with its delay slot; branch targets
    // are unit starts at most four units ahead (a DIV never loses its
    // non-zero divisor to a jump past the ORI that makes it).
    std::vector<std::vector<u32>> units;
    std::vector<int> branch_to(UNITS, -1);
    for (int u = 0; u < UNITS; u++) {
        if (rng() % 6 == 0) {
            branch_to[u] = u + 1 + (int)(rng() % 4);
            if (branch_to[u] > UNITS) branch_to[u] = UNITS;
            static const u32 kinds[] = {4, 5, 6, 7, 100, 101};  // BEQ BNE BLEZ BGTZ BLTZ BGEZ
            u32 k = kinds[rng() % 6];
            u32 rs = rng() % 29, rt = rng() % 29;
            u32 w = k >= 100 ? i_type(1, rs, k - 100, 0) : i_type(k, rs, k >= 6 ? 0 : rt, 0);
            std::vector<u32> unit = {w};
            std::vector<u32> slot = plain_unit(rng);
            unit.push_back(slot.back());  // one instruction in the delay slot (never the ORI half)
            if (slot.size() == 2) unit.back() = r_type(rng() % 29, rng() % 29, 1 + rng() % 28, 0, 33);
            units.push_back(unit);
        } else {
            units.push_back(plain_unit(rng));
        }
    }
    std::vector<u32> start(UNITS + 1, 0);
    for (int u = 0; u < UNITS; u++) start[u + 1] = start[u] + (u32)units[u].size();
    std::vector<u32>& c = s.code;
    // Prologue: save s0-s7, gp, s8, ra; r30 = the block; HI, LO, r1..r28.
    c.push_back(i_type(9, 29, 29, (u32)-48));
    for (u32 r = 16; r <= 23; r++) c.push_back(i_type(43, 29, r, (r - 16) * 4));
    c.push_back(i_type(43, 29, 28, 32));
    c.push_back(i_type(43, 29, 30, 36));
    c.push_back(i_type(43, 29, 31, 40));
    c.push_back(r_type(4, 0, 30, 0, 33));
    c.push_back(i_type(35, 30, 1, 128));
    c.push_back(r_type(1, 0, 0, 0, 17));
    c.push_back(i_type(35, 30, 1, 132));
    c.push_back(r_type(1, 0, 0, 0, 19));
    for (u32 r = 1; r <= 28; r++) c.push_back(i_type(35, 30, r, r * 4));
    const u32 body = (u32)c.size();
    for (int u = 0; u < UNITS; u++) {
        std::vector<u32> unit = units[u];
        if (branch_to[u] >= 0) {
            u32 from = body + start[u] + 1, to = body + start[branch_to[u]];
            unit[0] |= (to - from) & 0xFFFF;
        }
        c.insert(c.end(), unit.begin(), unit.end());
    }
    for (u32 r = 1; r <= 28; r++) c.push_back(i_type(43, 30, r, r * 4));
    c.push_back(r_type(0, 0, 1, 0, 16));
    c.push_back(i_type(43, 30, 1, 128));
    c.push_back(r_type(0, 0, 1, 0, 18));
    c.push_back(i_type(43, 30, 1, 132));
    for (u32 r = 16; r <= 23; r++) c.push_back(i_type(35, 29, r, (r - 16) * 4));
    c.push_back(i_type(35, 29, 28, 32));
    c.push_back(i_type(35, 29, 30, 36));
    c.push_back(i_type(35, 29, 31, 40));
    c.push_back(r_type(31, 0, 0, 0, 8));
    c.push_back(i_type(9, 29, 29, 48));
    return s;
}

// One line per sequence: r1..r28, HI, LO, then the 16 memory words.
std::string format_block(int k, const u32* b) {
    std::string line = "seq " + std::to_string(k);
    char w[16];
    for (u32 r = 1; r <= 28; r++) {
        std::snprintf(w, sizeof w, " %08X", b[r]);
        line += w;
    }
    for (u32 i : {32u, 33u}) {
        std::snprintf(w, sizeof w, " %08X", b[i]);
        line += w;
    }
    for (u32 i = 0; i < 16; i++) {
        std::snprintf(w, sizeof w, " %08X", b[MEM / 4 + i]);
        line += w;
    }
    return line + "\n";
}

std::string run_sequences() {
    std::string out;
    for (int k = 0; k < SEQS; k++) {
        Sequence s = make_sequence(1000 + (u32)k);
        constexpr u32 CODE = 0x60000, BLOCK = 0x70000;
        std::memset(iop_ram + CODE, 0, 0x10000);
        std::memcpy(iop_ram + CODE, s.code.data(), s.code.size() * 4);
        std::memcpy(iop_ram + BLOCK, s.block, sizeof s.block);
        IopCpu cpu{};
        cpu.r[29] = 0x7F000;
        iop_call(&cpu, CODE, BLOCK);
        out += format_block(k, (const u32*)(iop_ram + BLOCK));
    }
    return out;
}

// The qemu side: the sequences as words in an assembly file, and a harness
// that runs each on its block and prints the blocks.
std::string sequences_assembly() {
    std::string s = ".text\n";
    char buf[64];
    for (int k = 0; k < SEQS; k++) {
        Sequence q = make_sequence(1000 + (u32)k);
        s += ".align 2\nseq_code_" + std::to_string(k) + ":\n";
        for (u32 w : q.code) {
            std::snprintf(buf, sizeof buf, ".word 0x%08X\n", w);
            s += buf;
        }
    }
    s += ".data\n";
    for (int k = 0; k < SEQS; k++) {
        Sequence q = make_sequence(1000 + (u32)k);
        s += ".align 4\nseq_block_" + std::to_string(k) + ":\n";
        for (u32 w : q.block) {
            std::snprintf(buf, sizeof buf, ".word 0x%08X\n", w);
            s += buf;
        }
    }
    s += ".globl seq_table\n.align 2\nseq_table:\n";
    for (int k = 0; k < SEQS; k++) s += ".word seq_code_" + std::to_string(k) + ", seq_block_" + std::to_string(k) + "\n";
    return s;
}

const char* harness = R"(
extern unsigned seq_table[];
static char line[1024];
static void out(int n) {
    register long v0 asm("$2") = 4004;
    register long a0 asm("$4") = 1;
    register const char* a1 asm("$5") = line;
    register long a2 asm("$6") = n;
    asm volatile("syscall" : "+r"(v0) : "r"(a0), "r"(a1), "r"(a2) : "memory", "$7");
}
static int hex(int n, unsigned v) {
    line[n++] = ' ';
    for (int i = 7; i >= 0; i--) line[n++] = "0123456789ABCDEF"[(v >> (4 * i)) & 15];
    return n;
}
void __start(void) {
    for (int k = 0; k < SEQS; k++) {
        unsigned* b = (unsigned*)seq_table[2 * k + 1];
        ((void (*)(unsigned*))seq_table[2 * k])(b);
        int n = 0;
        line[n++] = 's'; line[n++] = 'e'; line[n++] = 'q'; line[n++] = ' ';
        if (k >= 100) line[n++] = (char)('0' + k / 100);
        if (k >= 10) line[n++] = (char)('0' + k / 10 % 10);
        line[n++] = (char)('0' + k % 10);
        for (int r = 1; r <= 28; r++) n = hex(n, b[r]);
        n = hex(n, b[32]);
        n = hex(n, b[33]);
        for (int i = 0; i < 16; i++) n = hex(n, b[64 + i]);
        line[n++] = '\n';
        out(n);
    }
    register long e0 asm("$2") = 4001;
    register long e1 asm("$4") = 0;
    asm volatile("syscall" : "+r"(e0) : "r"(e1) : "memory", "$7");
    for (;;) {}
}
)";

TEST(IopCpuDiff, RandomSequencesMatchTheGoldenTable) {
    std::string golden = read_file(data_dir + "/iop_seq_golden.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(run_sequences(), golden);
}

TEST(IopCpuDiff, RandomSequencesMatchQemu) {
    if (!have_mips_tools()) GTEST_SKIP() << "qemu-user and the MIPS cross compiler re-check the table";
    TempDir dir;
    write_file(dir / "seqs.s", sequences_assembly());
    write_file(dir / "harness.c", harness);
    std::vector<std::string> argv = mips1_flags;
    std::string log, out;
    argv.insert(argv.end(), {"-DSEQS=" + std::to_string(SEQS), dir / "harness.c", dir / "seqs.s", "-o", dir / "s.elf"});
    ASSERT_EQ(run_tool(argv, &log), 0) << log;
    ASSERT_EQ(run_tool({"qemu-mipsel", dir / "s.elf"}, &out), 0) << out;
    if (const char* regen = std::getenv("QORVEL_REGEN_GOLDEN"); regen && *regen)
        write_file(data_dir + "/iop_seq_golden.txt", out);
    EXPECT_EQ(out, read_file(data_dir + "/iop_seq_golden.txt"));
    EXPECT_EQ(run_sequences(), out);
}

}  // namespace

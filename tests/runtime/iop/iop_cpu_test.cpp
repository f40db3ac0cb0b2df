// The IOP interpreter's rules that the differential tables cannot reach:
// the processor's own zero-division results, links of branches not taken,
// unmapped accesses and their capped messages, natives, and the nesting of
// iop_call.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "support/tools/stderr_capture.h"

namespace {

enum : u32 { ZERO = 0, AT = 1, V0 = 2, V1 = 3, A0 = 4, A1 = 5, A2 = 6, A3 = 7, T0 = 8, T1 = 9, SP = 29, RA = 31 };
u32 r_type(u32 rs, u32 rt, u32 rd, u32 sa, u32 fn) { return rs << 21 | rt << 16 | rd << 11 | sa << 6 | fn; }
u32 i_type(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }
u32 addiu(u32 rt, u32 rs, u32 imm) { return i_type(9, rs, rt, imm); }
u32 lui(u32 rt, u32 imm) { return i_type(15, 0, rt, imm); }
u32 ori(u32 rt, u32 rs, u32 imm) { return i_type(13, rs, rt, imm); }
u32 lw(u32 rt, u32 base, u32 off) { return i_type(35, base, rt, off); }
u32 sw(u32 rt, u32 base, u32 off) { return i_type(43, base, rt, off); }
u32 jr(u32 rs) { return r_type(rs, 0, 0, 0, 8); }
u32 move(u32 rd, u32 rs) { return r_type(rs, 0, rd, 0, 37); }
constexpr u32 NOP = 0;
constexpr u32 CODE = 0x40000;

class IopCpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(iop_ram, 0, IOP_RAM_SIZE);
        cpu = {};
        cpu.r[SP] = 0x7F000;
    }
    void TearDown() override {
        iop_set_native(0x50000, nullptr);
        iop_irq_flag.store(0);
        iop_call_limit = 0;
    }
    void code(std::initializer_list<u32> words, u32 at = CODE) {
        for (u32 w : words) {
            std::memcpy(iop_ram + at, &w, 4);
            at += 4;
        }
    }
    u32 run(u32 a0 = 0, u32 a1 = 0) { return iop_call(&cpu, CODE, a0, a1); }
    IopCpu cpu;
};

// DIV and DIVU of a0 by a1: LO and HI.
TEST_F(IopCpuTest, DivisionEdgeValues) {
    struct Case {
        u32 fn, n, d, lo, hi;
    } cases[] = {
        {26, 7, 0, 0xFFFFFFFF, 7},                       // DIV by 0, non-negative
        {26, (u32)-7, 0, 1, (u32)-7},                    // DIV by 0, negative
        {26, 0, 0, 0xFFFFFFFF, 0},
        {26, 0x80000000, (u32)-1, 0x80000000, 0},        // the one overflowing quotient
        {26, (u32)-7, 2, (u32)-3, (u32)-1},              // truncates toward zero
        {27, 5, 0, 0xFFFFFFFF, 5},                       // DIVU by 0
        {27, 0x80000000, 0xFFFFFFFF, 0, 0x80000000},
    };
    for (const Case& k : cases) {
        code({r_type(A0, A1, 0, 0, k.fn), r_type(0, 0, V0, 0, 18), jr(RA), NOP});  // MFLO
        EXPECT_EQ(run(k.n, k.d), k.lo) << k.fn << " " << k.n << " / " << k.d;
        code({r_type(A0, A1, 0, 0, k.fn), r_type(0, 0, V0, 0, 16), jr(RA), NOP});  // MFHI
        EXPECT_EQ(run(k.n, k.d), k.hi) << k.fn << " " << k.n << " % " << k.d;
    }
}

TEST_F(IopCpuTest, ZeroRegisterStaysZeroAndAddDoesNotTrap) {
    code({addiu(ZERO, ZERO, 5), lui(ZERO, 0x1234), addiu(V0, ZERO, 0), jr(RA), NOP});
    EXPECT_EQ(run(), 0u);
    code({lui(T0, 0x7FFF), ori(T0, T0, 0xFFFF), i_type(8, T0, V0, 1), jr(RA), NOP});  // ADDI past the top
    EXPECT_EQ(run(), 0x80000000u);
    code({r_type(A0, A1, V0, 0, 32), jr(RA), NOP});  // ADD
    EXPECT_EQ(run(0x7FFFFFFF, 0x7FFFFFFF), 0xFFFFFFFEu);
}

TEST_F(IopCpuTest, DelaySlotsAndLinks) {
    // The delay slot runs whether the branch is taken or not.
    code({jr(RA), addiu(V0, ZERO, 9)});
    EXPECT_EQ(run(), 9u);
    code({i_type(4, 0, 0, 2), addiu(V0, ZERO, 1), addiu(V0, V0, 100), addiu(V0, V0, 10), jr(RA), NOP});
    EXPECT_EQ(run(), 11u);
    // BLTZAL and BGEZAL set ra whether taken or not.
    code({move(T0, RA), i_type(1, ZERO, 16, 5), NOP, move(V0, RA), jr(T0), NOP});
    EXPECT_EQ(run(), CODE + 12);
    code({move(T0, RA), lui(T1, 0x8000), i_type(1, T1, 17, 5), NOP, move(V0, RA), jr(T0), NOP});
    EXPECT_EQ(run(), CODE + 16);
    // JALR with rs = rd jumps to the old value and links.
    code({move(T0, RA), lui(T1, CODE >> 16), ori(T1, T1, (CODE + 24) & 0xFFFF), r_type(T1, 0, T1, 0, 9), NOP,
          addiu(V0, ZERO, 77), move(V0, T1), jr(T0), NOP});
    EXPECT_EQ(run(), CODE + 20);  // the link, and the word at CODE+20 was skipped
    // J and JAL keep the jump's own upper four bits.
    code({move(T0, RA), i_type(3, 0, 0, 0) | ((CODE + 20) >> 2), NOP, jr(T0), NOP, move(V0, RA), jr(RA), NOP});
    EXPECT_EQ(run(), CODE + 12);
}

TEST_F(IopCpuTest, SegmentsReachTheSameMemoryAndHardwareAddressesAreUnmapped) {
    u32 w = 0x11223344;
    std::memcpy(iop_ram + 0x1000, &w, 4);
    // (Byte stores for the unmapped case: the word messages are counted
    // over the whole run, and another test counts them.)
    code({lui(T0, 0xA000), lw(V0, T0, 0x1000), lui(T1, 0x8080), i_type(40, T1, V0, 0x2000), jr(RA), NOP});
    EXPECT_EQ(run(), w);  // 0xA0001000 reads IOP 0x1000
    u32 back;
    std::memcpy(&back, iop_ram + 0x2000, 4);  // 0x80802000 would be IOP 0x2000 modulo 8 MiB
    EXPECT_EQ(back, 0u) << "bit 23 set: unmapped, not written";
    code({lui(T0, 0xA000), lw(V0, T0, 0x1000), lui(T1, 0x8000), sw(V0, T1, 0x2000), jr(RA), NOP});
    run();
    std::memcpy(&back, iop_ram + 0x2000, 4);
    EXPECT_EQ(back, w);
}

TEST_F(IopCpuTest, UnmappedWordMessagesStopAfterEight) {
    // Word loads and stores at an IOP register address, ten of each; byte
    // loads stay silent. The counters live for the whole run, so this is
    // the only test that makes such accesses.
    code({lui(T0, 0x1F80), addiu(T1, ZERO, 10), lw(V0, T0, 0x1070), i_type(32, T0, V1, 0x1070),
          sw(T1, T0, 0x1074), addiu(T1, T1, (u32)-1), i_type(5, T1, ZERO, (u32)-5), NOP, r_type(V0, V1, V0, 0, 37),
          jr(RA), NOP});
    StderrCapture cap;
    int verbose = rt_verbose;
    rt_verbose = 1;
    u32 v = run();
    rt_verbose = verbose;
    std::string log = cap.text();
    EXPECT_EQ(v, 0u);
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("read32 1F801070 (unmapped: 0)"), 8);
    EXPECT_EQ(count("write32 1F801074 = "), 8);
    EXPECT_EQ(count("iopcpu"), 16) << log;
}

TEST_F(IopCpuTest, CoprocessorZeroStatusAndSkippedInstructions) {
    code({i_type(16, 0, V0, 12 << 11), i_type(16, 0, V1, 13 << 11), r_type(V0, V1, V0, 0, 33), jr(RA), NOP});
    EXPECT_EQ(run(), 0x401u);
    StderrCapture cap;
    code({0x0000000C, 0x0000000D, 0x44000000, 0x0000003F, addiu(V0, ZERO, 3), jr(RA), NOP});
    EXPECT_EQ(run(), 3u);
    std::string log = cap.text();
    EXPECT_NE(log.find("syscall at 00040000"), std::string::npos) << log;
    EXPECT_NE(log.find("break at 00040004"), std::string::npos);
    EXPECT_NE(log.find("unknown opcode 44000000 at 00040008"), std::string::npos);
    EXPECT_NE(log.find("unknown special 0000003F at 0004000C"), std::string::npos);
}

u32 native_args[6];
void test_native(IopCpu* c) {
    for (int i = 0; i < 6; i++) native_args[i] = iop_arg(c, i);
    c->r[0] = 99;  // dropped when the native returns
    c->r[2] = native_args[4] + native_args[5];
}

TEST_F(IopCpuTest, NativesReadStackArgumentsAndReturnToRa) {
    iop_set_native(0x50000, test_native);
    // Six arguments: a0..a3 and two words at sp + 16 and sp + 20.
    code({move(T0, RA), addiu(SP, SP, (u32)-24), addiu(T1, ZERO, 40), sw(T1, SP, 16), addiu(T1, ZERO, 2),
          sw(T1, SP, 20), addiu(A2, ZERO, 6), i_type(3, 0, 0, 0) | (0x50000 >> 2), addiu(A3, ZERO, 7),
          r_type(V0, ZERO, V0, 0, 33), addiu(SP, SP, 24), jr(T0), NOP});
    EXPECT_EQ(run(4, 5), 42u);
    EXPECT_EQ(native_args[0], 4u);
    EXPECT_EQ(native_args[3], 7u);
    EXPECT_EQ(native_args[4], 40u);
    // A native at the entry is the whole call (its stack words are zero).
    EXPECT_EQ(iop_call(&cpu, 0x50000, 1, 2, 3, 4), 0u);
    EXPECT_EQ(native_args[0], 1u);
    EXPECT_EQ(native_args[3], 4u);
}

TEST_F(IopCpuTest, CallLeavesTheRecordAsItFoundIt) {
    cpu.r[V0] = 1234;
    cpu.r[16] = 55;
    cpu.hi = 8;
    IopCpu before = cpu;
    // The return mark as entry runs nothing and gives the caller's v0.
    EXPECT_EQ(iop_call(&cpu, IOP_RETURN), 1234u);
    code({addiu(16, ZERO, 1), r_type(A0, A1, 0, 0, 24), addiu(V0, ZERO, 5), jr(RA), NOP});
    EXPECT_EQ(run(3, 4), 5u);
    EXPECT_EQ(std::memcmp(&before, &cpu, sizeof cpu), 0);
}

TEST_F(IopCpuTest, PendingInterruptsArePolledEvery256Instructions) {
    // A loop of n iterations, three instructions each.
    code({addiu(T0, A0, 0), addiu(T0, T0, (u32)-1), i_type(5, T0, ZERO, (u32)-2), NOP, jr(RA), NOP});
    iop_irq_flag.store(1);
    run(50);  // 150 instructions: no poll yet
    EXPECT_EQ(iop_irq_flag.load(), 1);
    run(100);  // 300: the poll ran the (empty) interrupt pass
    EXPECT_EQ(iop_irq_flag.load(), 0);
}

// The fixtures' limit also ends a call that keeps returning into a native:
// ra left at the native's own word runs it again and again with no
// instruction interpreted.
TEST_F(IopCpuTest, CallLimitEndsALoopOfNativeCalls) {
    iop_set_native(0x50000, test_native);
    code({lui(RA, 5), jr(RA), NOP});  // ra = 0x50000: the native returns to itself
    iop_call_limit = 1000;
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(native_args[0], 0u);
    // An interpreted loop ends at the limit as well.
    code({i_type(4, 0, 0, (u32)-1), NOP});  // b . (forever)
    run();
}

}  // namespace

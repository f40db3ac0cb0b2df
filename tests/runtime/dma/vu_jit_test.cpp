// VU1 program identity: reach maps, keys and hashes, the look-up caches and
// the hops of native programs, and the discovery of programs in RAM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/memory.h"
#include "runtime/dma/vu.h"
#include "support/runtime/dma/vu_asm.h"

using namespace vasm;

namespace {

std::vector<u64> image_of(const std::vector<u64>& prog, u32 at = 0) {
    std::vector<u64> img(VU1_PAIRS, 0);
    for (size_t k = 0; k < prog.size(); k++) img[(at + k) % VU1_PAIRS] = prog[k];
    return img;
}
std::vector<u32> reached(const std::vector<u64>& img, u32 start) {
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), start, r);
    std::vector<u32> out;
    for (u32 p = 0; p < VU1_PAIRS; p++)
        if (r[p]) out.push_back(p);
    return out;
}

// IADDIU vi1, vi0, 3; NOP; NOP with E; delay slot.
const std::vector<u64> kProg = {pair(UNOP, IADDIU(1, 0, 3)), pair(UNOP, LNOP), pair(UNOP | EBIT, LNOP),
                                pair(UNOP, LNOP)};

}  // namespace

TEST(VuReach, Table) {
    struct Case {
        const char* name;
        std::vector<u64> prog;
        u32 at, start;
        std::vector<u32> want;
    };
    const std::vector<Case> cases = {
        {"E ends after its delay slot", kProg, 0, 0, {0, 1, 2, 3}},
        {"JR target named by IADDIU from VI00",
         {pair(UNOP, IADDIU(1, 0, 10)), pair(UNOP | EBIT, JR(1)), pair(UNOP, LNOP)}, 0, 0, {0, 1, 2, 10, 11}},
        {"BAL follows target, return point and next",
         {pair(UNOP, BAL(15, 4)), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)}, 0, 0, {0, 1, 2, 5, 6}},
        {"backward IBNE loop", {pair(UNOP, IADDIU(1, 0, 1)), pair(UNOP, IBNE(1, 0, -2)), pair(UNOP, LNOP),
                                pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)}, 0, 0, {0, 1, 2, 3, 4}},
        {"I-bit pair's lower is data, not a branch",
         {pair(UNOP | IBIT, B(100)), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)}, 0, 0, {0, 1, 2}},
        {"pair 2047 continues at pair 0", {pair(UNOP, LNOP), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)}, 2047,
         2047, {0, 1, 2047}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u64> img = image_of(c.prog, c.at);
        // Unreached pairs elsewhere hold E bits, so a walk that strays shows.
        for (u32 p : {5u, 10u, 1000u})
            if (p >= c.prog.size()) img[p] = pair(UNOP | EBIT, LNOP);
        EXPECT_EQ(reached(img, c.start), c.want);
    }
}

// Values computed independently with this script:
//   P=0x100000001B3; M=(1<<64)-1
//   def key(img,start,reach,hh):
//       h=((0xCBF29CE484222325^hh)*P)&M; h=((h^0xC)*P)&M; h^=start
//       for i in reach: h=((h^i)*P)&M; h=((h^img[i])*P)&M
//       return h
//   def ident(img,start,reach):
//       h=((0xCBF29CE484222325^start)*P)&M
//       for i in reach: h=((h^i)*P)&M; h=((h^img[i])*P)&M
//       return h
//   def image(img,hh):
//       lanes=[0x9E3779B97F4A7C15,0xC2B2AE3D27D4EB4F,0x165667B19E3779F9,0x27D4EB2F165667C5]
//       for i in range(0,2048,4):
//           for k in range(4):
//               x=((lanes[k]^img[i+k])*0xFF51AFD7ED558CCD)&M; lanes[k]=x^(x>>32)
//       h=hh
//       for l in lanes: h=((h^l)*0xC4CEB9FE1A85EC53)&M; h^=h>>29
//       return h
// over kProg (pairs (0x2FF<<32)|0x10010003, (0x2FF<<32)|0x8000033C,
// (0x400002FF<<32)|0x8000033C, (0x2FF<<32)|0x8000033C, then zeros), start 0,
// reach [0,1,2,3].
TEST(VuIdentity, KeysAndHashesArePinned) {
    std::vector<u64> img = image_of(kProg);
    ASSERT_EQ(kProg[0], 0x000002FF10010003ull);
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), 0, r);
    EXPECT_EQ(vu_prog_key(img.data(), 0, r, 0), 0xe699d7b854fa705cull);
    EXPECT_EQ(vu_prog_key(img.data(), 0, r, 0x86B1946E7D6AAAE8ull), 0x5d11457d0445c2c4ull);
    EXPECT_EQ(vu_ident_hash(img.data(), 0, r), 0x6ef0257ec09b1d86ull);
    EXPECT_EQ(vu_image_hash(img.data(), 0), 0xda0e4e1ce3585c4bull);
    EXPECT_EQ(vu_image_hash(img.data(), 0x86B1946E7D6AAAE8ull), 0xbb1c6449c9eb0126ull);

    // A pair outside the reach map leaves the key; one inside changes it.
    u64 k0 = vu_prog_key(img.data(), 0, r, 0);
    img[500] = 0x1234;
    EXPECT_EQ(vu_prog_key(img.data(), 0, r, 0), k0);
    img[1] = pair(UNOP, IADDIU(2, 0, 1));
    EXPECT_NE(vu_prog_key(img.data(), 0, r, 0), k0);
}

// ---- Look-up and hops ----------------------------------------------------------

namespace {

constexpr u64 kSeed = 0x1111222233334444ull;
int native_calls;
// Native code for kProg from pair 0: the program's effect, then it ends.
int native_prog(Vu* v) {
    native_calls++;
    v->vi[1] = 42;  // distinguishable from the interpreted 3
    v->pc = 4 * 8;
    return 0;
}
// A program that leaves at pair 20.
int native_leave(Vu* v) {
    native_calls++;
    v->vi[2] = 7;
    v->pc = 20 * 8;
    return 1;
}
// A Q user: hands back while a Q result is on its way.
int native_q(Vu* v) {
    native_calls++;
    if (v->q_wait || v->p_wait) return 2;
    v->pc = 4 * 8;
    return 0;
}

u64 key_at(const std::vector<u64>& prog, u32 start, u64 seed) {
    std::vector<u64> img(VU1_PAIRS);
    std::memcpy(img.data(), vu1_code, VU1_MEM_SIZE);
    (void)prog;
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), start, r);
    return vu_prog_key(img.data(), start, r, seed);
}

class VuLookup : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(vu1_code, 0, sizeof vu1_code);
        std::memset(vu_units[1].vi, 0, sizeof vu_units[1].vi);
        vu_units[1].q_wait = vu_units[1].p_wait = 0;
        native_calls = 0;
    }
    void TearDown() override { vu_jit_reset(vu_builtin, vu_builtin_count, vu_builtin_header_hash, 0); }
    void install(std::vector<VuBuiltin> t) {
        std::sort(t.begin(), t.end(), [](const VuBuiltin& a, const VuBuiltin& b) { return a.key < b.key; });
        table = t;
        vu_jit_reset(table.data(), (int)table.size(), kSeed, 1);
    }
    std::vector<VuBuiltin> table;
};

}  // namespace

TEST_F(VuLookup, EveryLookupPathIsTaken) {
    load(1, 0, kProg);
    install({{key_at(kProg, 0, kSeed), native_prog}});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_units[1].vi[1], 42);
    EXPECT_EQ(vu_jit_count.new_programs, 1u);
    EXPECT_EQ(vu_jit_count.walks, 1u);

    vu_start(1, 0, 0);  // same code: one version compare
    EXPECT_EQ(vu_jit_count.by_entry_hits, 1u);
    EXPECT_EQ(vu_jit_count.walks, 1u);

    // A change outside the program: a new image, a walk, the same key.
    load(1, 300, {pair(UNOP, IADDIU(5, 0, 5))});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_jit_count.walks, 2u);
    EXPECT_EQ(vu_jit_count.bucket_hits, 1u);
    EXPECT_EQ(native_calls, 3);

    // The first image comes back: found through `seen`, no walk.
    load(1, 300, {0});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_jit_count.seen_hits, 1u);
    EXPECT_EQ(vu_jit_count.walks, 2u);
    EXPECT_EQ(native_calls, 4);

    // A change inside: a new key without native code runs interpreted.
    load(1, 1, {pair(UNOP, IADDIU(2, 0, 9))});
    vu_units[1].vi[1] = 0;
    vu_start(1, 0, 0);
    EXPECT_EQ(native_calls, 4);
    EXPECT_EQ(vu_jit_count.new_programs, 2u);
    EXPECT_EQ(vu_units[1].vi[1], 3);
    EXPECT_EQ(vu_units[1].vi[2], 9);
}

TEST_F(VuLookup, HopLeadsToTheInterpreterAtTheNewPc) {
    std::vector<u64> prog = kProg;
    load(1, 0, prog);
    load(1, 20, {pair(UNOP | EBIT, IADDIU(3, 0, 11)), pair(UNOP, LNOP)});
    install({{key_at(prog, 0, kSeed), native_leave}});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_units[1].vi[2], 7);
    EXPECT_EQ(vu_units[1].vi[3], 11);
    EXPECT_EQ(vu_jit_count.hops, 1u);
    EXPECT_EQ(vu_units[1].pc, 22u * 8);
}

TEST_F(VuLookup, PendingQHandsBackToTheInterpreter) {
    load(1, 0, kProg);
    install({{key_at(kProg, 0, kSeed), native_q}});
    vu_units[1].q_wait = 3;
    vu_units[1].q_next = 2.0f;
    vu_start(1, 0, 0);
    EXPECT_EQ(native_calls, 1);
    EXPECT_EQ(vu_units[1].vi[1], 3);  // interpreted
    EXPECT_EQ(vu_units[1].q, 2.0f);
    EXPECT_EQ(vu_units[1].q_wait, 0);
}

TEST_F(VuLookup, VujitZeroTurnsTranslatedCodeOff) {
    load(1, 0, kProg);
    std::vector<VuBuiltin> t = {{key_at(kProg, 0, kSeed), native_prog}};
    setenv("QORVEL_VUJIT", "0", 1);
    testing::internal::CaptureStderr();
    vu_jit_reset(t.data(), 1, kSeed, -1);
    vu_start(1, 0, 0);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("QORVEL_VUJIT");
    EXPECT_EQ(native_calls, 0);
    EXPECT_EQ(vu_units[1].vi[1], 3);
    EXPECT_EQ(err.find("built in"), std::string::npos);

    testing::internal::CaptureStderr();
    vu_jit_reset(t.data(), 1, kSeed, -1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1 VU1 programs built in"), std::string::npos);
}

TEST(VuDiscover, FindsProgramStartsInAnMpgChain) {
    ASSERT_TRUE(memory_init());
    std::memset(rt_guest_range(0x285000, 0x1000), 0, 0x1000);
    // MPG of 8 pairs at load address 0, then an MPG of 4 more at address 8.
    u32 a = 0x285304;
    std::vector<u64> code = {pair(UNOP, LNOP), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP), pair(UNOP, LNOP),
                             pair(UNOP, LNOP), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP), pair(UNOP, LNOP)};
    u32 cmd = 0x4A080000;
    ASSERT_TRUE(rt_copy_to_guest(a, &cmd, 4));
    ASSERT_TRUE(rt_copy_to_guest(a + 4, code.data(), 64));
    u32 cmd2 = 0x4A040008;
    ASSERT_TRUE(rt_copy_to_guest(a + 4 + 64 + 12, &cmd2, 4));  // within 20 bytes, at 4 mod 8
    std::vector<u64> more = {pair(UNOP | EBIT, IADDIU(1, 0, 3)), pair(UNOP, LNOP), pair(UNOP, LNOP), pair(UNOP, LNOP)};
    ASSERT_TRUE(rt_copy_to_guest(a + 4 + 64 + 16, more.data(), 32));
    u64 keys[16];
    testing::internal::CaptureStderr();
    int n = vu_jit_discover(keys, 16);
    std::string err = testing::internal::GetCapturedStderr();
    // Starts: 0, 3 (E at 1), 7 (E at 5), 10 (E at 8) and 3 again (IADDIU names pair 3).
    EXPECT_EQ(n, 4);
    EXPECT_NE(err.find("4 VU1 programs in 1 chains of MPGs in .data, 4 to compile"), std::string::npos) << err;
}

// The VU1 diagnostics switches, each read once per process: run in a child
// of this test program with the switches set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/dma/vu.h"
#include "support/tools/tools.h"
#include "support/runtime/dma/vu_asm.h"

using namespace vasm;

namespace {

const std::vector<u64> kProgA = {pair(UNOP, IADDIU(1, 0, 3)), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)};
const std::vector<u64> kProgB = {pair(UNOP, IADDIU(2, 0, 4)), pair(UNOP | EBIT, LNOP), pair(UNOP, LNOP)};
int native_a(Vu* v) {
    v->vi[1] = 3;
    v->pc = 3 * 8;
    return 0;
}

u64 ident_of(const std::vector<u64>& prog, u32 at) {
    std::vector<u64> img(VU1_PAIRS, 0);
    for (size_t k = 0; k < prog.size(); k++) img[at + k] = prog[k];
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), at, r);
    return vu_ident_hash(img.data(), at, r);
}
u64 key_of(const std::vector<u64>& prog, u32 at, u64 seed) {
    std::vector<u64> img(VU1_PAIRS, 0);
    for (size_t k = 0; k < prog.size(); k++) img[at + k] = prog[k];
    u8 r[VU1_PAIRS];
    vu_reach(img.data(), at, r);
    return vu_prog_key(img.data(), at, r, seed);
}

}  // namespace

// The child: program A (native) at pair 0 and program B (interpreted) at
// pair 10, 205 starts in all.
TEST(VuDiagChild, Run) {
    const char* dir = std::getenv("VU_DIAG_CHILD");
    if (!dir) GTEST_SKIP() << "runs as a child of VuDiag.Switches";
    ASSERT_EQ(chdir(dir), 0);
    std::memset(vu1_code, 0, sizeof vu1_code);
    load(1, 0, kProgA);
    load(1, 10, kProgB);
    static VuBuiltin table[1] = {{key_of(kProgA, 0, 77), native_a}};
    vu_jit_reset(table, 1, 77, 1);
    for (int k = 0; k < 200; k++) vu_start(1, 0, 0);
    vu_start(1, 10, 0);
    vu_start(1, 10, 0);
    load(1, 20, {pair(UNOP, LNOP)});  // new code: a second snapshot
    vu_start(1, 0, 0);
    vu_start(1, 0, 0);
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_units[1].vi[1], 3);
    EXPECT_EQ(vu_units[1].vi[2], 4);
}

TEST(VuDiag, Switches) {
    if (std::getenv("VU_DIAG_CHILD")) GTEST_SKIP();
    TempDir tmp;
    ASSERT_EQ(mkdir((tmp / "build").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp / "images").c_str(), 0755), 0);
    setenv("VU_DIAG_CHILD", tmp.path.c_str(), 1);
    setenv("QORVEL_VU_IDS", (tmp / "ids.txt").c_str(), 1);
    setenv("QORVEL_VU_IMAGES", (tmp / "images").c_str(), 1);
    setenv("QORVEL_VUSNAP", "", 1);
    setenv("QORVEL_VUDUMP", "1", 1);
    setenv("QORVEL_VUREC", (tmp / "rec.bin").c_str(), 1);
    setenv("QORVEL_VUREC_FROM", "0", 1);
    setenv("QORVEL_VUJIT_MISS", "1", 1);
    std::string out;
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    int rc = run_tool({self, "--gtest_filter=VuDiagChild.Run"}, &out);
    for (const char* n : {"VU_DIAG_CHILD", "QORVEL_VU_IDS", "QORVEL_VU_IMAGES", "QORVEL_VUSNAP", "QORVEL_VUDUMP",
                          "QORVEL_VUREC", "QORVEL_VUREC_FROM", "QORVEL_VUJIT_MISS"})
        unsetenv(n);
    ASSERT_EQ(rc, 0) << out;

    // Identity hashes of the two programs, once each, in the order seen.
    char want[64];
    std::snprintf(want, sizeof want, "%016llx\n%016llx\n", (unsigned long long)ident_of(kProgA, 0),
                  (unsigned long long)ident_of(kProgB, 10));
    EXPECT_EQ(read_file(tmp / "ids.txt"), want);
    char img[64];
    std::snprintf(img, sizeof img, "images/%016llx.bin", (unsigned long long)ident_of(kProgB, 10));
    std::string image = read_file(tmp / img);
    ASSERT_EQ(image.size(), 4u + VU1_MEM_SIZE);
    u32 start;
    std::memcpy(&start, image.data(), 4);
    EXPECT_EQ(start, 10u);

    // Snapshots: at the first start and after the code changed.
    EXPECT_NE(out.find("VU1 code snapshot 1: "), std::string::npos) << out;
    EXPECT_NE(out.find("VU1 code snapshot 2: "), std::string::npos) << out;
    EXPECT_EQ(out.find("VU1 code snapshot 3: "), std::string::npos) << out;
    EXPECT_NE(out.find("(after 203 program starts)"), std::string::npos) << out;
    EXPECT_NE(out.find("no native code at 050 (hop 0, state 2)"), std::string::npos) << out;

    // The dump after more than 200 starts.
    EXPECT_NE(out.find("dumped VU1 code and data before starting 00A"), std::string::npos) << out;
    EXPECT_EQ(read_file(tmp / "build/vu1_code.bin").size(), VU1_MEM_SIZE);
    EXPECT_EQ(read_file(tmp / "build/vu1_mem.bin").size(), VU1_MEM_SIZE);

    // Every start recorded (the vertical-blank clock stands at 0): the state,
    // both memories and the two top registers before, the state and data after.
    const size_t per_start = (sizeof(Vu) + 2 * VU1_MEM_SIZE + 8) + (sizeof(Vu) + VU1_MEM_SIZE);
    EXPECT_EQ(read_file(tmp / "rec.bin").size(), 205 * per_start);
}

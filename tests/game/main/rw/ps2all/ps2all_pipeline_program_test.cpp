// The executable's VU1 program of the platform material pipe, run by the VU1
// interpreter on a batch laid out as the PS2All packets lay it: the matrix
// and camera constants, the mesh's GIF tag and colour, the vertices at TOPS.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/dma/vu.h"
#include "support/game/main/boot/boot_exe_pipeline.h"
#include "support/runtime/dma/vu_asm.h"

namespace {

std::vector<u32> kicked;
void log_kick(const u8*, u32 qw) { kicked.push_back(qw); }

class PipelineProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        vu_jit_reset(vu_builtin, 0, 0, 0);
        Vu& v = vu_units[1];
        u8 *dp = v.data_ptr, *cp = v.code_ptr;
        u32 dm = v.data_mask, cm = v.code_mask;
        std::memset(&v, 0, sizeof v);
        v.data_ptr = dp, v.code_ptr = cp, v.data_mask = dm, v.code_mask = cm, v.unit = 1;
        std::memset(vu1_mem, 0, sizeof vu1_mem);
        kicked.clear();
        saved = vu_xgkick_hook;
        vu_xgkick_hook = log_kick;
        vasm::load(1, 0, boot_pipeline_program());
        // Rows {x, y, z, z}: x' = x + 0.5 z, y' = y + 0.5 z, depth z; the
        // screen 640 x 448 about (2048, 2048); Z = 10 + 100 / depth.
        qw(1008, 1, 0, 0, 0), qw(1009, 0, 1, 0, 0), qw(1010, 0.5f, 0.5f, 1, 1), qw(1011, 0, 0, 0, 0);
        qw(1015, 640, 448, 100, 0), qw(1016, 0, 0, 10, 0), qw(1017, 2048, 2048, 0, 0);
        words(1018, 1, 0x3026C000, 0x412, 0);
        qw(1019, 150, 110, 60, 128);
    }
    void TearDown() override { vu_xgkick_hook = saved; }
    static void qw(u32 at, float x, float y, float z, float w) {
        const float f[4] = {x, y, z, w};
        std::memcpy(vu1_mem + 16 * at, f, 16);
    }
    static void words(u32 at, u32 a, u32 b, u32 c, u32 d) {
        const u32 w[4] = {a, b, c, d};
        std::memcpy(vu1_mem + 16 * at, w, 16);
    }
    static u32 word(u32 at, u32 k) {
        u32 w;
        std::memcpy(&w, vu1_mem + 16 * at + 4 * k, 4);
        return w;
    }
    // A batch of vertices {x, y, z} at TOPS, started at the top (MSCAL) or
    // where the last one stopped (MSCNT).
    static void batch(u32 tops, const std::vector<std::vector<float>>& v, bool cont) {
        for (size_t i = 0; i < v.size(); i++) qw(tops + (u32)i, v[i][0], v[i][1], v[i][2], 0);
        vu1_top = tops;
        vu_start(1, cont ? -1 : 0, (u32)v.size());
    }
    void (*saved)(const u8*, u32) = nullptr;
};

TEST_F(PipelineProgramTest, OneBatchBecomesOnePacketOfTheMeshTag) {
    // The centre at depth 2, a point right and down at depth 4, and one
    // behind the eye.
    batch(0, {{0, 0, 2}, {1, 0.5f, 4}, {0, 0, -1}}, false);
    ASSERT_EQ(kicked, std::vector<u32>{BOOT_PIPELINE_OUT_A});
    const u32 o = BOOT_PIPELINE_OUT_A;
    // NLOOP 3 and EOP; the rest of the mesh's tag as it was.
    EXPECT_EQ(word(o, 0), 0x8003u);
    EXPECT_EQ(word(o, 1), 0x3026C000u);
    EXPECT_EQ(word(o, 2), 0x412u);
    struct Want {
        u32 x, y, z, adc;
    };
    // Screen: corner (1728, 1824) + {x'/z * 640, y'/z * 448}, in sixteenths.
    const Want want[2] = {{2048 * 16, 2048 * 16, (u32)((10 + 100 / 2.0f) * 16), 0},
                          {(1728 + 480) * 16, (1824 + 280) * 16, (u32)((10 + 100 / 4.0f) * 16), 0}};
    for (u32 i = 0; i < 3; i++) {
        const u32 v = o + 1 + 3 * i;
        // ST {0, 0, 1}, the material colour as integers.
        EXPECT_EQ(word(v, 2), vasm::fbits(1.0f)) << i;
        EXPECT_EQ(word(v + 1, 0), 150u) << i;
        EXPECT_EQ(word(v + 1, 1), 110u) << i;
        EXPECT_EQ(word(v + 1, 2), 60u) << i;
        EXPECT_EQ(word(v + 1, 3), 128u) << i;
        if (i < 2) {
            EXPECT_EQ(word(v + 2, 0), want[i].x) << i;
            EXPECT_EQ(word(v + 2, 1), want[i].y) << i;
            EXPECT_EQ(word(v + 2, 2), want[i].z) << i;
        }
        // Only the vertex behind the eye has the ADC bit: no primitive is
        // closed on it.
        EXPECT_EQ(word(v + 2, 3), i == 2 ? 0x8000u : 0u) << i;
    }
}

TEST_F(PipelineProgramTest, EachInputBufferHasItsOwnOutputAndABatchContinuesFromTheTop) {
    batch(0, {{0, 0, 2}}, false);
    batch(276, {{0, 0, 2}, {0, 0, 2}}, true);
    batch(0, {}, true);
    ASSERT_EQ(kicked, (std::vector<u32>{BOOT_PIPELINE_OUT_A, BOOT_PIPELINE_OUT_B, BOOT_PIPELINE_OUT_A}));
    EXPECT_EQ(word(BOOT_PIPELINE_OUT_B, 0), 0x8002u);
    EXPECT_EQ(word(BOOT_PIPELINE_OUT_B + 3, 0), 2048u * 16);
    // An empty batch sends a tag of no loops.
    EXPECT_EQ(word(BOOT_PIPELINE_OUT_A, 0), 0x8000u);
    // The second buffer's packet stays clear of the constants at 976 on.
    EXPECT_LE(BOOT_PIPELINE_OUT_B + 1 + 3 * 60, 976u);
}

}  // namespace

// DMA controller: registers, normal and chain transfers, scratchpad copies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/dma/dmac.h"
#include "runtime/ee/memory.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"
#include "dmac_fakes.h"

namespace {

constexpr u32 CHCR_CHAIN = 1 << 2;
constexpr u32 TTE = 1 << 6;
constexpr u32 TIE = 1 << 7;
constexpr u32 STR = 1 << 8;

class DmacTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        fakes_install();
    }
    void TearDown() override { fakes_remove(); }
    static u32 reg(int ch, u32 off) { return dmac_read(dmac_base[ch] + off); }
    static void set(int ch, u32 off, u32 v) { ASSERT_EQ(dmac_write(dmac_base[ch] + off, v), 1); }
    // Starts a source chain at `tadr` on channel `ch`.
    static void chain(int ch, u32 tadr, u32 extra = 0) {
        set(ch, 0x30, tadr);
        set(ch, 0x00, STR | CHCR_CHAIN | extra);
        dmac_wait_idle();
    }
};

TEST_F(DmacTest, EveryTagIdDeliversAndMovesOn) {
    struct Case {
        u32 id;
        std::vector<Ev> want;
        u32 tadr;
    };
    const u32 T = 0x1000, A = 0x5000;
    const std::vector<Case> cases = {
        {0, {D(0, A, 2)}, T},                                  // refe: data at ADDR, ends
        {1, {D(0, T + 16, 2), D(0, T + 64, 1)}, T + 48},        // cnt: following, next after data
        {2, {D(0, T + 16, 2)}, A},                             // next: following, next at ADDR
        {3, {D(0, A, 2), D(0, T + 32, 1)}, T + 16},            // ref: ADDR, next after the tag
        {4, {D(0, A, 2), D(0, T + 32, 1)}, T + 16},            // refs: as ref
        {5, {D(0, T + 16, 2), D(0, A + 16, 1)}, T + 48},       // call: following, return after data
        {6, {D(0, T + 16, 2)}, T},                             // ret at depth 0 ends
        {7, {D(0, T + 16, 2)}, T},                             // end
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        std::memset(rt_ram, 0, 0x10000);
        fake_log.clear();
        fake_raises[0].store(0);
        put_tag(T, k.id, 2, A);
        switch (k.id) {
        case 1: put_tag(T + 48, 7, 1, 0); break;
        case 2: put_tag(A, 7, 0, 0); break;
        case 3:
        case 4: put_tag(T + 16, 7, 1, 0); break;
        case 5:
            put_tag(A, 6, 1, 0);
            put_tag(T + 48, 7, 0, 0);
            break;
        }
        chain(0, T);
        EXPECT_EQ(deliveries(), k.want);
        EXPECT_EQ(reg(0, 0x30), k.tadr);
        EXPECT_EQ(reg(0, 0x20), 0u);
        EXPECT_EQ(reg(0, 0x00) & STR, 0u);
        EXPECT_EQ(reg(0, 0x00) >> 16, rd32(c, k.tadr) >> 16);  // TAG bits of the last tag
        EXPECT_EQ(dmac_read(DMAC_D_STAT) & 1, 1u);
        EXPECT_EQ(raises(0), 1);
        dmac_write(DMAC_D_STAT, 1);
    }
}

TEST_F(DmacTest, EndWithNoDataStillCompletes) {
    put_tag(0x2000, 7, 0, 0);
    chain(0, 0x2000);
    EXPECT_TRUE(deliveries().empty());
    EXPECT_EQ(reg(0, 0) & STR, 0u);
    EXPECT_EQ(dmac_read(DMAC_D_STAT) & 1, 1u);
    EXPECT_EQ(raises(0), 1);
}

TEST_F(DmacTest, ThirdCallJumpsWithoutPushing) {
    // main: call A; A: call B; B: call C (depth 2, not pushed); C: ret -> B's
    // return; there ret -> A's return; there ret -> main's return: end.
    put_tag(0x1000, 5, 0, 0x2000);  // returns to 0x1010
    put_tag(0x1010, 7, 1, 0);
    put_tag(0x2000, 5, 0, 0x3000);  // returns to 0x2010
    put_tag(0x2010, 6, 1, 0);
    put_tag(0x3000, 5, 0, 0x4000);  // not pushed: would return to 0x3010
    put_tag(0x3010, 6, 1, 0);
    put_tag(0x4000, 6, 1, 0);
    chain(0, 0x1000);
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x4010, 1), D(0, 0x2020, 1), D(0, 0x1020, 1)}));
    EXPECT_EQ(reg(0, 0x30), 0x1010u);
}

TEST_F(DmacTest, ChainStartsWithTheStackOfAsp) {
    set(0, 0x40, 0x6000);  // ASR0
    put_tag(0x1000, 6, 1, 0);
    put_tag(0x6000, 7, 1, 0);
    chain(0, 0x1000, 1 << 4);  // ASP = 1
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x1010, 1), D(0, 0x6010, 1)}));
    EXPECT_EQ(reg(0, 0x40), 0x6000u);
}

TEST_F(DmacTest, IrqEndsTheChainOnlyWithTie) {
    for (u32 tie : {0u, TIE}) {
        SCOPED_TRACE(tie);
        fake_log.clear();
        put_tag(0x1000, 1, 1, 0, /*irq=*/true);
        put_tag(0x1020, 7, 1, 0);
        chain(0, 0x1000, tie);
        std::vector<Ev> want = {D(0, 0x1010, 1)};
        if (!tie) want.push_back(D(0, 0x1030, 1));
        EXPECT_EQ(deliveries(), want);
    }
}

TEST_F(DmacTest, TagCapStopsALongChainAtTheNextTag) {
    const u32 base = 0x100000;
    for (u32 i = 0; i < DMAC_TAG_CAP; i++) put_tag(base + 16 * i, 2, 0, base + 16 * (i + 1));
    put_tag(base + 16 * DMAC_TAG_CAP, 7, 0, 0);
    chain(0, base, TTE);
    EXPECT_EQ(tags_seen(0), (int)DMAC_TAG_CAP);
    EXPECT_EQ(reg(0, 0x30), base + 16 * DMAC_TAG_CAP);
    EXPECT_EQ(reg(0, 0) & STR, 0u);
    EXPECT_EQ(raises(0), 1);
}

TEST_F(DmacTest, TagTransferSendsTheUpperWordsToTheVifOnly) {
    put_tag(0x1000, 7, 0, 0, false, false, 0x11111111, 0x22222222);
    chain(0, 0x1000, TTE);
    ASSERT_EQ(tags_seen(0), 1);
    EXPECT_EQ(fake_log[0], (Ev{'T', 0, 0x11111111, 0x22222222}));
    fake_log.clear();
    // No tag transfer on the IPU channels.
    put_tag(0x1000, 7, 0, 0);
    chain(3, 0x1000, TTE);
    EXPECT_EQ(tags_seen(3), 0);
}

TEST_F(DmacTest, RecorderSeesDataOfEveryChannelAndVif1Tags) {
    put_tag(0x1000, 1, 2, 0, false, false, 0xAAAA, 0xBBBB);
    put_tag(0x1030, 7, 0, 0);
    chain(1, 0x1000, TTE);
    chain(0, 0x1000, TTE);
    // Tags are recorded for VIF1 only; data of every channel goes to the recorder.
    EXPECT_EQ(fake_rec, (std::vector<Ev>{{'R', 1, 0, 8}, {'G', 1, 0x1010, 32}, {'R', 1, 0, 8}, {'G', 0, 0x1010, 32}}));
}

TEST_F(DmacTest, NormalModeLeavesMadr) {
    set(0, 0x10, 0x8000);
    set(0, 0x20, 3);
    set(0, 0x00, STR);
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x8000, 3)}));
    EXPECT_EQ(reg(0, 0x10), 0x8000u);
    EXPECT_EQ(reg(0, 0x20), 0u);
}

TEST_F(DmacTest, RunsAreSplitAtTheEndOfRamAndScratchpad) {
    // Normal mode from the last two quadwords of RAM.
    set(0, 0x10, 0x1FFFFE0);
    set(0, 0x20, 4);
    set(0, 0x00, STR);
    // A cnt tag in RAM's last quadword: its data follows at 0.
    put_tag(0x1FFFFF0, 1, 2, 0);
    put_tag(0x20, 7, 0, 0);
    chain(0, 0x1FFFFF0);
    // A ref into the scratchpad's last quadword.
    put_tag(0x1000, 3, 3, 0x3FF0, false, /*spr=*/true);
    put_tag(0x1010, 7, 0, 0);
    chain(0, 0x1000);
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x1FFFFE0, 2), D(0, 0, 2), D(0, 0, 2), D(0, 0x80003FF0, 1),
                                             D(0, 0x80000000, 2)}));
}

TEST_F(DmacTest, TagsInTheScratchpad) {
    put_tag(0x80000100, 1, 1, 0);
    put_tag(0x80000120, 7, 1, 0);
    chain(0, 0x80000100);
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x80000110, 1), D(0, 0x80000130, 1)}));
}

TEST_F(DmacTest, DStatClearsCisAndTogglesCim) {
    put_tag(0x1000, 7, 0, 0);
    chain(0, 0x1000);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 1u);
    dmac_write(DMAC_D_STAT, 0x10001);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0x10000u);
    dmac_write(DMAC_D_STAT, 0x10000);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0u);
    dmac_write(DMAC_D_STAT, 0xFC00FC00);  // bits outside CIS and CIM are ignored
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0u);
}

// Byte and halfword stores act only through the bytes they write: the other
// half of D_STAT is neither cleared nor toggled, and only a store that
// writes STR starts a channel.
TEST_F(DmacTest, NarrowStoresActOnlyThroughTheirBytes) {
    put_tag(0x1000, 7, 0, 0);
    chain(0, 0x1000);
    ASSERT_EQ(dmac_read(DMAC_D_STAT), 1u);
    wr8(c, DMAC_D_STAT + 2, 0x02);  // toggles CIM bit 17, CIS bit 0 stays
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0x20001u);
    wr16(c, DMAC_D_STAT, 0x0001);  // clears CIS bit 0, CIM stays
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0x20000u);
    wr16(c, 0xB000E012, 0x0002);  // through a mirror segment
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0u);
    // A channel in normal mode: a store of CHCR's second byte starts it.
    put_tag(0x1000, 7, 0, 0);
    set(0, 0x10, 0x3000);
    set(0, 0x20, 1);
    wr8(c, dmac_base[0], 0x01);  // DIR only: no start
    EXPECT_TRUE(deliveries().empty());
    EXPECT_EQ(reg(0, 0) & 0xFFFF, 0x01u);  // the tag bits above stay
    wr8(c, dmac_base[0] + 1, 0x01);
    dmac_wait_idle();
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(0, 0x3000, 1)}));
    EXPECT_EQ(reg(0, 0) & STR, 0u);
    EXPECT_EQ(reg(0, 0) & 0xFF, 0x01u);
}

TEST_F(DmacTest, SifOnlyDropsStrAndIpuCompletesWithoutData) {
    set(5, 0x20, 4);
    set(5, 0x00, STR | 0x41);
    EXPECT_EQ(reg(5, 0), 0x41u);
    EXPECT_EQ(reg(5, 0x20), 4u);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 0u);
    EXPECT_EQ(raises(5), 0);

    set(3, 0x20, 4);
    set(3, 0x00, STR);
    EXPECT_EQ(reg(3, 0) & STR, 0u);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 1u << 3);
    EXPECT_EQ(raises(3), 1);
    EXPECT_TRUE(deliveries().empty());
}

TEST_F(DmacTest, RegistersAndUnhandledAddresses) {
    set(7, 0x80, 0x1234);
    EXPECT_EQ(reg(7, 0x80), 0x1234u);
    EXPECT_EQ(dmac_write(0x10008100, 5), 0);  // past the channel block
    EXPECT_EQ(dmac_write(0x1000E000, 5), 0);  // D_CTRL is not modelled here
    EXPECT_EQ(dmac_read(0x10008100), 0u);
    dmac_write(DMAC_D_PCR, 0x3FF);
    EXPECT_EQ(dmac_read(DMAC_D_PCR), 0x3FFu);
}

TEST_F(DmacTest, Cpcond0WatchesTheChannelsOfDPcr) {
    EXPECT_TRUE(rt_cpcond0());
    dmac_write(DMAC_D_PCR, 0x004);
    EXPECT_FALSE(rt_cpcond0());
    dmac_write(DMAC_D_STAT, 0);
    set(2, 0x20, 0);
    set(2, 0x00, STR);  // GIF normal with nothing to move
    dmac_wait_idle();
    EXPECT_TRUE(rt_cpcond0());
    dmac_write(DMAC_D_STAT, 4);
    EXPECT_FALSE(rt_cpcond0());
}

TEST_F(DmacTest, ToSprNormalWrapsInsideTheScratchpad) {
    for (u32 i = 0; i < 4; i++) std::memset(rt_ram + 0x3000 + 16 * i, 0xA0 + i, 16);
    set(9, 0x10, 0x3000);
    set(9, 0x80, 0x3FE0);
    set(9, 0x20, 4);
    set(9, 0x00, STR);
    EXPECT_EQ(rt_spr[0x3FE0], 0xA0);
    EXPECT_EQ(rt_spr[0x3FF0], 0xA1);
    EXPECT_EQ(rt_spr[0x0000], 0xA2);
    EXPECT_EQ(rt_spr[0x0010], 0xA3);
    EXPECT_EQ(rt_spr[0x0020], 0x00);
    EXPECT_EQ(reg(9, 0x10), 0x3040u);
    EXPECT_EQ(reg(9, 0x80), 0x0020u);
    EXPECT_EQ(dmac_read(DMAC_D_STAT), 1u << 9);
    EXPECT_EQ(raises(9), 1);
}

TEST_F(DmacTest, FromSprNormalCopiesToRam) {
    std::memset(rt_spr + 0x100, 0x5A, 32);
    set(8, 0x10, 0x7000);
    set(8, 0x80, 0x100);
    set(8, 0x20, 2);
    set(8, 0x00, STR);
    EXPECT_EQ(rt_ram[0x7000], 0x5A);
    EXPECT_EQ(rt_ram[0x701F], 0x5A);
    EXPECT_EQ(rt_ram[0x7020], 0);
    EXPECT_EQ(reg(8, 0x80), 0x120u);
}

TEST_F(DmacTest, ToSprChainCopiesEachTagsData) {
    std::memset(rt_ram + 0x9000, 0x77, 16);
    put_tag(0x1000, 1, 1, 0);  // cnt: following quadword
    std::memset(rt_ram + 0x1010, 0x11, 16);
    put_tag(0x1020, 3, 1, 0x9000);  // ref
    put_tag(0x1030, 7, 1, 0);       // end: following and stop
    std::memset(rt_ram + 0x1040, 0x33, 16);
    set(9, 0x80, 0x200);
    set(9, 0x30, 0x1000);
    set(9, 0x00, STR | CHCR_CHAIN);
    EXPECT_EQ(rt_spr[0x200], 0x11);
    EXPECT_EQ(rt_spr[0x210], 0x77);
    EXPECT_EQ(rt_spr[0x220], 0x33);
    EXPECT_EQ(reg(9, 0x80), 0x230u);
    EXPECT_EQ(reg(9, 0x30), 0x1000u);
}

TEST_F(DmacTest, FromSprDestinationChain) {
    auto spr_tag = [](u32 pos, u32 id, u32 qwc, u32 addr) {
        u32 w[4] = {qwc | (id << 28), addr, 0, 0};
        std::memcpy(rt_spr + pos, w, 16);
    };
    spr_tag(0x3FE0, 0, 1, 0x3000);  // data in the last quadword, then wraps
    std::memset(rt_spr + 0x3FF0, 0x44, 16);
    spr_tag(0x0000, 7, 2, 0x4000);
    std::memset(rt_spr + 0x10, 0x55, 32);
    set(8, 0x80, 0x3FE0);
    set(8, 0x00, STR | CHCR_CHAIN);
    EXPECT_EQ(rt_ram[0x3000], 0x44);
    EXPECT_EQ(rt_ram[0x4000], 0x55);
    EXPECT_EQ(rt_ram[0x401F], 0x55);
    EXPECT_EQ(reg(8, 0x80), 0x30u);
}

// QORVEL_DMA_LOG is read once, so the logged run is a child process.
TEST_F(DmacTest, DmaLogTellsStartsChainsAndEnds) {
    if (std::getenv("QORVEL_DMA_LOG")) {
        put_tag(0x1000, 1, 2, 0);
        put_tag(0x1030, 7, 1, 0);
        set(0, 0x10, 0x4440);
        set(0, 0x20, 0x12);
        chain(0, 0x1000);
        return;
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    setenv("QORVEL_DMA_LOG", "", 1);
    std::string out;
    int rc = run_tool({self, "--gtest_filter=DmacTest.DmaLogTellsStartsChainsAndEnds"}, &out);
    unsetenv("QORVEL_DMA_LOG");
    EXPECT_EQ(rc, 0) << out;
    for (const char* line : {"ch0 start CHCR 00000104 MADR 00004440 QWC 12 TADR 00001000",
                             "VIF0 chain: 2 tags, 3 quadwords", "ch0 done"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace

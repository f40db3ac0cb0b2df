// Hardware-register dispatch: the synthesised status registers, display
// buffer flips, the VIF1 FIFO staging quadword, the register images with
// their first-access logs, and unmapped addresses.
#include <string>
#include <vector>

#include "runtime/dma/dmac.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/timers.h"
#include "support/runtime/ee/guest_fixture.h"

namespace {

int flips;
std::vector<std::vector<u64>> fifo_qws;
void count_flip() { flips++; }
void keep_qw(const void* qw) {
    u64 d[2];
    std::memcpy(d, qw, 16);
    fifo_qws.push_back({d[0], d[1]});
}

class MmioTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        flips = 0;
        fifo_qws.clear();
        mmio_flip_fn = count_flip;
        mmio_vif1_fifo_fn = keep_qw;
    }
    void TearDown() override {
        mmio_flip_fn = dmac_gs_flip;
        mmio_vif1_fifo_fn = dmac_vif1_fifo;
        gif_path3_masked = 0;
    }
    // Standard error written while `f` runs.
    template <typename F>
    std::string log_of(F f) {
        ::testing::internal::CaptureStderr();
        f();
        return ::testing::internal::GetCapturedStderr();
    }
};
using MmioDeathTest = MmioTest;

}  // namespace

TEST_F(MmioTest, GifStatTable) {
    struct Case { int busy, held, masked; u32 want; } cases[] = {
        {0, 0, 0, 0},          {1, 0, 0, 0x1F000E00}, {0, 1, 0, 0x1F000000}, {0, 0, 1, 2},
        {1, 1, 0, 0x1F000E00}, {0, 1, 1, 0x1F000002}, {1, 1, 1, 0x1F000E02},
    };
    for (const Case& k : cases)
        EXPECT_EQ(mmio_gif_stat(k.busy, k.held, k.masked), k.want) << k.busy << k.held << k.masked;
    EXPECT_EQ(mmio_vif1_stat(1), 0x1F000000u);
    EXPECT_EQ(mmio_vif1_stat(0), 0u);
    // The register reads the live PATH3 mask, through every mirror segment.
    gif_path3_masked = 1;
    u32 direct = rd32(c, 0x10003020);
    EXPECT_EQ(direct & 2, 2u);
    EXPECT_EQ(direct, mmio_gif_stat(dmac_gs_busy(), dmac_gif_held(), 1));
    EXPECT_EQ(rd32(c, 0xB0003020), direct);
    gif_path3_masked = 0;
    EXPECT_EQ(rd32(c, 0xB0003020) & 2, 0u);
    // Writes do not change the synthesised registers.
    wr32(c, 0x10003020, 0xFFFFFFFF);
    wr32(c, 0x10003800, 0xFFFFFFFF);
    EXPECT_EQ(rd32(c, 0x10003800), 0u);
    EXPECT_EQ(rd32(c, 0x10003C00), mmio_vif1_stat(dmac_gs_busy()));
}

TEST_F(MmioTest, CsrFieldFollowsTheVerticalBlanks) {
    struct Case { u32 vblanks, want; } cases[] = {{0, 0x000C}, {1, 0x200C}, {2, 0x000C}, {12345, 0x200C}};
    for (const Case& k : cases) EXPECT_EQ(mmio_csr(k.vblanks), k.want) << k.vblanks;
    u32 csr = rd32(c, 0x12001000);
    EXPECT_EQ(csr, mmio_csr(kernel_vblank_count()));
    EXPECT_EQ(rd32(c, 0xB2001000), csr);  // same field, same value
    wr32(c, 0x12001000, 0);
    EXPECT_EQ(rd32(c, 0x12001000), csr);
}

TEST_F(MmioTest, DisplayBufferWritesAnnounceFlips) {
    wr64(c, 0x12000070, 0x0000000000001400ull);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(gs_priv_read(0x70), 0x1400ull);
    // The upper half alone is no new display buffer.
    wr32(c, 0x12000074, 0x5);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(gs_priv_read(0x70), 0x0000000500001400ull);
    EXPECT_EQ(rd32(c, 0x12000074), 5u);
    // DISPFB2 of any length, and through a mirror segment.
    wr32(c, 0x12000090, 0x20);
    wr64(c, 0xB2000090, 0x40);
    EXPECT_EQ(flips, 3);
    EXPECT_EQ(gs_priv_read(0x97), 0x40ull);  // offset & 0x1FF8
    // DISPLAY1 is no flip.
    wr64(c, 0x12000080, 0x1234);
    EXPECT_EQ(flips, 3);
    // gs_priv_write stores whole registers the dispatch reads back.
    gs_priv_write(0xA0, 0x0123456789ABCDEFull);
    EXPECT_EQ(rd64(c, 0x120000A0), 0x0123456789ABCDEFull);
    EXPECT_EQ(flips, 3);
}

TEST_F(MmioTest, Vif1FifoTakesWholeQuadwords) {
    wr64(c, 0x10005000, 0x1111111111111111ull);
    EXPECT_TRUE(fifo_qws.empty());
    wr64(c, 0x10005008, 0x2222222222222222ull);
    ASSERT_EQ(fifo_qws.size(), 1u);
    EXPECT_EQ(fifo_qws[0], (std::vector<u64>{0x1111111111111111ull, 0x2222222222222222ull}));
    // A quadword store goes over whole, through any address of the register.
    u64 qw[2] = {0x33, 0x44};
    wr128(c, 0xB0005000, qw);
    ASSERT_EQ(fifo_qws.size(), 2u);
    EXPECT_EQ(fifo_qws[1], (std::vector<u64>{0x33, 0x44}));
    // Other lengths there are plain registers.
    wr32(c, 0x10005004, 0xABCD);
    EXPECT_EQ(rd32(c, 0x10005004), 0xABCDu);
    EXPECT_EQ(fifo_qws.size(), 2u);
}

TEST_F(MmioTest, ImagesHoldWhatWasWrittenAndStayInBounds) {
    wr32(c, 0x1000F100, 0xA1B2C3D4);
    EXPECT_EQ(rd32(c, 0x1000F100), 0xA1B2C3D4u);
    EXPECT_EQ(rd8(c, 0x1000F101), 0xC3u);
    EXPECT_EQ(rd16(c, 0xB000F102), 0xA1B2u);
    wr8(c, 0x1000F103, 0x99);
    EXPECT_EQ(rd32(c, 0x1000F100), 0x99B2C3D4u);
    // A quadword outside the FIFO goes as two doublewords into the image.
    u64 qw[2] = {0x0102030405060708ull, 0x1112131415161718ull}, back[2];
    wr128(c, 0x1000F200, qw);
    rd128(c, 0x1000F200, back);
    EXPECT_EQ(back[0], qw[0]);
    EXPECT_EQ(back[1], qw[1]);
    // Accesses overlapping the end of an area touch only the area's bytes.
    wr64(c, 0x1000FFFC, 0xEEEEEEEEDDDDDDDDull);
    EXPECT_EQ(rd32(c, 0x1000FFFC), 0xDDDDDDDDu);
    EXPECT_EQ(rd32(c, 0x1000FFFE), 0xDDDDu);
    wr64(c, 0x12001FFC, 0x7777777766666666ull);
    EXPECT_EQ(rd32(c, 0x12001FFC), 0x66666666u);
    EXPECT_EQ(rd32(c, 0x12001FFE), 0x6666u);
}

// Registers served by code are words: a narrow load takes the addressed
// bytes of the word, a narrow store replaces only those bytes.
TEST_F(MmioTest, NarrowAccessesTakeAndMergeTheAddressedBytes) {
    struct Area { const char* name; u32 addr; } areas[] = {
        {"DMA MADR", 0x10009010},    // a channel register
        {"DMA D_PCR", 0x1000E020},   // a controller register
        {"timer COMP", 0x10000820},  // T1
        {"timer HOLD", 0x10001830},  // T3, kept to 16 bits
        {"EE image", 0x1000F300},    {"GS image", 0x12000200},
    };
    struct Access { int len; u32 off; } accesses[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 2}};
    const u32 start = 0xA1B2C3D4;
    for (const Area& r : areas) {
        u32 keep = r.name[0] == 't' ? 0xFFFF : 0xFFFFFFFF;  // bits the register keeps
        for (const Access& x : accesses) {
            SCOPED_TRACE(testing::Message() << r.name << " len " << x.len << " +" << x.off);
            u32 shift = x.off * 8, mask = (x.len == 1 ? 0xFFu : 0xFFFFu) << shift;
            wr32(c, r.addr, start);
            u32 got = x.len == 1 ? rd8(c, r.addr + x.off) : rd16(c, r.addr + x.off);
            EXPECT_EQ(got, ((start & keep) & mask) >> shift);
            EXPECT_EQ(rd32(c, 0xB0000000 | r.addr), start & keep);  // the word is untouched
            u32 v = x.len == 1 ? 0x11 : 0x1122;
            if (x.len == 1) wr8(c, r.addr + x.off, v);
            else wr16(c, r.addr + x.off, v);
            EXPECT_EQ(rd32(c, r.addr), ((start & ~mask) | (v << shift)) & keep);
        }
    }
    // The synthesised registers give their own bytes too.
    gif_path3_masked = 1;
    u32 gif = rd32(c, 0x10003020);
    EXPECT_EQ(rd8(c, 0x10003020), gif & 0xFF);
    EXPECT_EQ(rd16(c, 0x10003022), gif >> 16);
    u32 csr = mmio_csr(kernel_vblank_count());
    EXPECT_EQ(rd8(c, 0x12001001), (csr >> 8) & 0xFF);
    // A stopped timer's COUNT: a byte store merges into the stored count.
    wr32(c, 0x10000010, 0);  // T0 MODE: count disabled
    wr32(c, 0x10000000, 0x1234);
    wr8(c, 0x10000001, 0xAB);
    EXPECT_EQ(rd32(c, 0x10000000), 0xAB34u);
    EXPECT_EQ(rd8(c, 0x10000001), 0xABu);
}

TEST_F(MmioTest, FirstAccessOfEachRegisterWordIsLogged) {
    std::string first = log_of([&] { EXPECT_EQ(rd32(c, 0x1000F000), 0u); });
    EXPECT_NE(first.find("] read32  1000F000\n"), std::string::npos) << first;
    EXPECT_EQ(first.find('\n'), first.size() - 1) << first;  // one line
    EXPECT_EQ(log_of([&] { rd32(c, 0x1000F000); rd16(c, 0xB000F002); }), "");
    // The first write is logged apart from the first read, with the value.
    std::string w = log_of([&] { wr32(c, 0xB000F000, 0x2A); });
    EXPECT_NE(w.find("] write32 B000F000 = 2A\n"), std::string::npos) << w;
    EXPECT_EQ(log_of([&] { wr32(c, 0x1000F000, 0x2B); }), "");
    std::string gs = log_of([&] { wr64(c, 0x12000010, 0xFEDCBA9876543210ull); });
    EXPECT_NE(gs.find("] write64 12000010 = FEDCBA9876543210\n"), std::string::npos) << gs;
    EXPECT_EQ(log_of([&] { wr32(c, 0x12000014, 1); }), "");  // both words seen
    // Timer, status and CSR reads are not image reads and log nothing.
    EXPECT_EQ(log_of([&] { rd32(c, 0x10000800); rd32(c, 0x10003020); rd32(c, 0x12001000); }), "");
}

TEST_F(MmioDeathTest, UnmappedAddressesStop) {
    EXPECT_EXIT(rd32(c, 0x11000000), ::testing::ExitedWithCode(1), "read32 from unmapped address 11000000");
    EXPECT_EXIT(rd16(c, 0xB1000000), ::testing::ExitedWithCode(1), "read16 from unmapped address B1000000");
    EXPECT_EXIT(wr64(c, 0x11000000, 1), ::testing::ExitedWithCode(1), "write64 to unmapped address 11000000");
    EXPECT_EXIT(wr32(c, 0x12002000, 1), ::testing::ExitedWithCode(1), "write32 to unmapped address 12002000");
    // Past the scratchpad its segment mirrors the register area like any other.
    EXPECT_EXIT(rd32(c, 0x70013020), ::testing::ExitedWithCode(1), "read32 from unmapped address 70013020");
}

// Pad records written into the game's pad areas at each vertical blank.
#include <cstdlib>
#include <vector>

#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/runtime/iop/sif_ee.h"

namespace {

constexpr u32 PAD = 0x80000100, AREA0 = 0x00300000, AREA1 = 0x00300100;

// The controller record with buttons 0x1234 pressed, sticks 11 22 33 44 and
// frame 1, byte by byte.
std::vector<u8> golden_present() {
    std::vector<u8> r(128, 0);
    const std::pair<int, u8> bytes[] = {
        {1, 0x73},   {2, 0xCB},   {3, 0xED},   {4, 0x11},   {5, 0x22},   {6, 0x33},   {7, 0x44},
        {80, 0x41},  {82, 0x73},  {88, 0x01},  {96, 0x08},  {100, 0x01}, {101, 0x73}, {102, 0x03},
        {103, 0x01}, {104, 0x02}, {105, 0x01}, {106, 0x02}, {112, 0x06}, {114, 0x01},
    };
    for (auto [at, v] : bytes) r[at] = v;
    return r;
}

std::vector<u8> golden_absent(u32 frame) {
    std::vector<u8> r(128, 0);
    r[0] = 0xFF;
    r[88] = (u8)frame;
    r[89] = (u8)(frame >> 8);
    return r;
}

class PadTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        unsetenv("QORVEL_PAD2");
        pad_second.store(0);
        pad_buttons[0].store(0);
        pad_buttons[1].store(0);
        for (auto& s : pad_sticks) s.store(0x80);
        iop_init();
        ee.init();
    }
    void TearDown() override {
        unsetenv("QORVEL_PAD2");
        pad_second.store(0);
    }
    void open_port(u32 port, u32 slot, u32 area) { ee.rpc(PAD, 1, le_words({1, port, slot, 0, area}), 16); }
    std::vector<u8> record(u32 addr) {
        std::vector<u8> r(128);
        rt_copy_from_guest(r.data(), addr, 128);
        return r;
    }
    SifEe ee{&ctx};
};

TEST_F(PadTest, GoldenRecordsAlternateByFrame) {
    pad_buttons[0].store(0x1234);
    const u8 sticks[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (int i = 0; i < 8; i++) pad_sticks[i].store(sticks[i]);
    open_port(0, 0, AREA0);
    open_port(1, 0, AREA1);
    pad_vblank(c);  // frame 1: the second half
    EXPECT_EQ(record(AREA0 + 128), golden_present());
    EXPECT_EQ(record(AREA0), std::vector<u8>(128, 0));
    EXPECT_EQ(record(AREA1 + 128), golden_absent(1));
    pad_vblank(c);  // frame 2: the first half
    std::vector<u8> g = golden_present();
    g[88] = 2;
    EXPECT_EQ(record(AREA0), g);
    EXPECT_EQ(record(AREA1), golden_absent(2));
    EXPECT_EQ(record(AREA0 + 128)[88], 1);  // the older frame stays in the other half
}

TEST_F(PadTest, NoButtonPressedReadsAllOnes) {
    open_port(0, 0, AREA0);
    pad_vblank(c);
    std::vector<u8> r = record(AREA0 + 128);
    EXPECT_EQ(r[2], 0xFF);
    EXPECT_EQ(r[3], 0xFF);
    for (int i = 4; i < 8; i++) EXPECT_EQ(r[i], 0x80);  // centred sticks
}

TEST_F(PadTest, SecondPortNeedsASecondPadOrPad2) {
    struct Case {
        const char* pad2;  // null: unset
        int second;
        bool present;
    } cases[] = {
        {nullptr, 0, false}, {nullptr, 1, true}, {"1", 0, true}, {"0", 0, false}, {"0", 1, true}, {"", 0, false},
    };
    for (const Case& k : cases) {
        if (k.pad2)
            setenv("QORVEL_PAD2", k.pad2, 1);
        else
            unsetenv("QORVEL_PAD2");
        iop_init();  // the setting is read again on first use
        ee.init();
        pad_second.store(k.second);
        pad_buttons[1].store(0x0001);
        open_port(1, 0, AREA1);
        pad_vblank(c);
        std::vector<u8> r = record(AREA1 + 128);
        EXPECT_EQ(r[0], k.present ? 0x00 : 0xFF) << (k.pad2 ? k.pad2 : "unset") << " " << k.second;
        if (k.present) {
            EXPECT_EQ(r[2], 0xFE);
            EXPECT_EQ(r[4], 0x80);
        }
    }
}

TEST_F(PadTest, OnlyPortsZeroAndOneSlotZeroOpen) {
    open_port(2, 0, AREA0);
    open_port(0, 1, AREA0);
    ee.rpc(PAD, 1, le_words({2, 0, 0, 0, AREA0}), 16);  // not an open request
    ee.rpc(PAD, 3, le_words({1, 0, 0, 0, AREA0}), 16);
    for (int i = 0; i < 3; i++) pad_vblank(c);
    EXPECT_EQ(record(AREA0), std::vector<u8>(128, 0));
    EXPECT_EQ(record(AREA0 + 128), std::vector<u8>(128, 0));
    // An area at the very end of RAM is skipped rather than overrun.
    open_port(0, 0, 0x01FFFF80);
    pad_vblank(c);  // frame 4: first half fits
    pad_vblank(c);  // frame 5: second half would leave RAM
    EXPECT_EQ(rd8(c, 0x01FFFF80 + 88), 4u);
}

}  // namespace

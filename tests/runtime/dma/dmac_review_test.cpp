// The DMA controller, the VIF and the GIF parser together: a held PATH3
// chain after a normal GIF transfer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dmac_fakes.h"
#include "runtime/gs/gs.h"
#include "support/runtime/ee/guest_fixture.h"

namespace {

constexpr u32 STR = 1 << 8, CHAIN = 1 << 2;

std::vector<u16> xs;
void log_x(u16 x, u16, u32, int) { xs.push_back(x); }

// A PACKED GIF packet (EOP) of `n` XYZ2 quadwords with x = first, first + 1, ...
std::vector<u32> packet(u32 n, u16 first) {
    std::vector<u32> w = {n | 0x8000u, 0x10000000u, 5, 0};  // NLOOP n, EOP, NREG 1, XYZ2
    for (u32 i = 0; i < n; i++) w.insert(w.end(), {(u32)(first + i), 0, 0, 0});
    return w;
}

class DmacGifTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        saved_gs = gs_hooks;
        saved_dmac = dmac_hooks;
        saved_vif = vif_hooks;
        dmac_reset();
        vif_reset(1);
        gs_reset();
        was_on = dmac_worker_on();
        dmac_worker_set(0);
        gs_hooks.vertex = log_x;
        vif_hooks.vu_start = [](int, int, u32) {};
        dmac_hooks.gsrec_data = [](int, int, const void*, u32) {};
        dmac_hooks.kernel_raise_dmac = [](int) {};
        dmac_tiny_rule.store(1);
        dmac_p3_whole.store(0);
        xs.clear();
    }
    void TearDown() override {
        dmac_reset();
        dmac_worker_set(was_on);
        gs_hooks = saved_gs;
        dmac_hooks = saved_dmac;
        vif_hooks = saved_vif;
        dmac_tiny_rule.store(-1);
        dmac_p3_whole.store(-1);
        gs_reset();
    }
    static void normal(int ch, u32 at, const std::vector<u32>& w) {
        put_words(at, w);
        dmac_write(dmac_base[ch] + 0x10, at);
        dmac_write(dmac_base[ch] + 0x20, (u32)w.size() / 4);
        dmac_write(dmac_base[ch], STR);
    }
    GsHooks saved_gs;
    DmacHooks saved_dmac;
    VifHooks saved_vif;
    int was_on = 0;
};

// The tiny-first-packet rule holds for a chain held after a normal GIF
// transfer left its finished packet's tag on PATH3.
TEST_F(DmacGifTest, TinyFirstPacketAfterANormalGifTransfer) {
    normal(2, 0x10000, packet(1, 100));
    ASSERT_EQ(xs, (std::vector<u16>{100}));
    normal(1, 0x11000, {0x06008000, 0, 0, 0});  // MSKPATH3 on
    // Held chain: a 2-quadword packet, then two 3-quadword ones.
    std::vector<u32> p1 = packet(1, 1), p2 = packet(2, 2), p3 = packet(2, 4);
    put_tag(0x20000, 1, 2, 0);
    put_words(0x20010, p1);
    put_tag(0x20030, 1, 3, 0);
    put_words(0x20040, p2);
    put_tag(0x20070, 7, 3, 0);
    put_words(0x20080, p3);
    dmac_write(dmac_base[2] + 0x30, 0x20000);
    dmac_write(dmac_base[2], STR | CHAIN);
    ASSERT_EQ(dmac_gif_held(), 1);
    normal(1, 0x11000, {0x06000000, 0x06008000, 0, 0});  // one unmask
    EXPECT_EQ(xs, (std::vector<u16>{100, 1, 2, 3}));
    EXPECT_EQ(dmac_gif_held(), 1);
}

}  // namespace

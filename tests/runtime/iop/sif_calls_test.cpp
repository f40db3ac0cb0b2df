// Calls from IOP modules to EE servers: queued, bound, sent one at a time,
// dropped when the EE never answers.
#include <string>
#include <vector>

#include "runtime/iop/iop.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/sif.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/runtime/iop/sif_ee.h"

namespace {

u32 now = 0;
u32 fake_clock() { return now; }

constexpr u32 EE_SERVER = 0x00300000, EE_BUFFER = 0x00310000;

class SifCallsTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        iop_init();
        now = 1000;
        sif_clock = fake_clock;
        ee.init();
    }
    void TearDown() override { sif_clock = kernel_vblank_count; }
    // The EE library's answer to the IOP's bind or call.
    void answer(u32 answered, u32 server, u32 buffer) {
        ee.send(SifOut(48, SIF_CMD_RPC_END).set(32, answered).set(36, server).set(40, buffer));
        ee.pump();
    }
    SifEe ee{&ctx};
};

TEST_F(SifCallsTest, BindThenCallThenTheNext) {
    std::vector<u8> data(5000);
    for (size_t i = 0; i < data.size(); i++) data[i] = (u8)(i * 3);
    testing::internal::CaptureStderr();
    iop_call_ee(0x77, 0x12, data.data(), (u32)data.size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("IOP->EE call of 5000 bytes cut"), std::string::npos);
    iop_call_ee(0x77, 0x13, data.data(), 4);
    rt_fill_guest(EE_BUFFER, 0xEE, 8192);
    ee.pump();
    // First a bind for the unknown EE server.
    auto r = ee.take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].size(), 36u);
    EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(r[0].word(20), SIF_PKT_ADDR);
    EXPECT_EQ(r[0].word(28), 0x1E100u + 0x77);
    EXPECT_EQ(r[0].word(32), 0x77u);
    ee.pump();
    EXPECT_TRUE(ee.take().empty());  // nothing more while the bind is on its way
    // The bind's answer sends the call at once, with the data cut to 4096 bytes.
    answer(SIF_CMD_RPC_BIND, EE_SERVER, EE_BUFFER);
    r = ee.take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].size(), 56u);
    EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(r[0].word(20), SIF_PKT_ADDR);
    EXPECT_EQ(r[0].word(28), 0x1E100u + 0x77);
    EXPECT_EQ(r[0].word(32), 0x12u);
    EXPECT_EQ(r[0].word(36), 4096u);
    EXPECT_EQ(r[0].word(40), 0u);
    EXPECT_EQ(r[0].word(44), 0u);
    EXPECT_EQ(r[0].word(48), 1u);
    EXPECT_EQ(r[0].word(52), EE_SERVER);
    EXPECT_EQ(rd8(c, EE_BUFFER + 4095), (u8)(4095 * 3));
    EXPECT_EQ(rd8(c, EE_BUFFER + 4096), 0xEEu);
    // The call's answer sends the next job straight to the known server.
    answer(SIF_CMD_RPC_CALL, 0, 0);
    r = ee.take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(r[0].word(32), 0x13u);
    EXPECT_EQ(r[0].word(36), 4u);
    answer(SIF_CMD_RPC_CALL, 0, 0);
    ee.pump();
    EXPECT_TRUE(ee.take().empty());
    // Stray answers change nothing.
    answer(SIF_CMD_RPC_CALL, 0, 0);
    answer(SIF_CMD_RPC_BIND, EE_SERVER, EE_BUFFER);
    EXPECT_TRUE(ee.take().empty());
}

TEST_F(SifCallsTest, UnregisteredEeServerIsBoundAgainAtEveryKick) {
    iop_call_ee(0x55, 1, "x", 1);
    ee.pump();
    ASSERT_EQ(ee.take().size(), 1u);
    for (int i = 0; i < 3; i++) {
        testing::internal::CaptureStderr();
        answer(SIF_CMD_RPC_BIND, 0, 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("EE server 55 not registered yet"), std::string::npos);
        auto r = ee.take();
        // The answer's own kick already sends the bind again.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_BIND);
        now += 1000;  // a bind on its way has no time limit
        ee.pump();
        EXPECT_TRUE(ee.take().empty());
    }
    answer(SIF_CMD_RPC_BIND, EE_SERVER, EE_BUFFER);
    auto r = ee.take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_CALL);
}

TEST_F(SifCallsTest, UnansweredCallIsDroppedAfter120Vblanks) {
    iop_call_ee(0x66, 1, "a", 1);
    iop_call_ee(0x66, 2, "b", 1);
    ee.pump();
    ASSERT_EQ(ee.take().size(), 1u);  // the bind
    answer(SIF_CMD_RPC_BIND, EE_SERVER, EE_BUFFER);
    ASSERT_EQ(ee.take().size(), 1u);  // call 1 out at `now`
    now += 120;
    ee.pump();
    EXPECT_TRUE(ee.take().empty());
    now += 1;  // the 121st vblank
    testing::internal::CaptureStderr();
    ee.pump();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the EE never answered call 66 fn 1"), std::string::npos);
    auto r = ee.take();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cmd(), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(r[0].word(32), 2u);
}

TEST_F(SifCallsTest, RingHolds31Calls) {
    for (u32 i = 0; i < 31; i++) iop_call_ee(0x44, i, nullptr, 0);
    testing::internal::CaptureStderr();
    iop_call_ee(0x44, 31, nullptr, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("IOP->EE queue full: call 44 fn 1F lost"), std::string::npos);
    ee.pump();
    ASSERT_EQ(ee.take().size(), 1u);  // the bind
    answer(SIF_CMD_RPC_BIND, EE_SERVER, EE_BUFFER);
    std::vector<u32> fns;
    for (int i = 0; i < 40; i++) {
        auto r = ee.take();
        for (const SifPacket& p : r) fns.push_back(p.word(32));
        answer(SIF_CMD_RPC_CALL, 0, 0);
    }
    ASSERT_EQ(fns.size(), 31u);
    for (u32 i = 0; i < 31; i++) EXPECT_EQ(fns[i], i);
}

TEST_F(SifCallsTest, EeServersAreRemembered16Deep) {
    // Each bound server is called directly later; the 17th bind reuses the
    // first slot, so the first server needs a new bind.
    auto run_one = [&](u32 id) {
        iop_call_ee(id, 1, nullptr, 0);
        ee.pump();
        auto r = ee.take();
        EXPECT_EQ(r.size(), 1u);
        if (r.empty()) return 0u;
        u32 cmd = r[0].cmd();
        if (cmd == SIF_CMD_RPC_BIND) {
            answer(SIF_CMD_RPC_BIND, EE_SERVER + id, EE_BUFFER);
            ee.take();
        }
        answer(SIF_CMD_RPC_CALL, 0, 0);
        return cmd;
    };
    for (u32 id = 1; id <= 16; id++) EXPECT_EQ(run_one(id), (u32)SIF_CMD_RPC_BIND);
    for (u32 id = 1; id <= 16; id++) EXPECT_EQ(run_one(id), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(run_one(17), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(run_one(1), (u32)SIF_CMD_RPC_BIND);  // stored over server 2
    EXPECT_EQ(run_one(2), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(run_one(5), (u32)SIF_CMD_RPC_CALL);
}

}  // namespace

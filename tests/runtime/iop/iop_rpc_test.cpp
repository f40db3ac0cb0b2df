// SIF RPC through an interpreted module: a synthetic module, built by the
// cross compiler, registers a server from a thread of its own and serves it
// in its RPC loop; the EE binds and calls it through SIF packets and gets
// the module's reply. The module's own calls to EE servers go to the EE.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/runtime/iop/irx_image.h"
#include "support/tools/iso_image.h"
#include "support/runtime/iop/sif_ee.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 SID = 0x5151;

// Function 1 answers {fn, size, a + b, the thread id SifSetRpcQueue stored};
// the others put the bound client's marker plus the end function's count
// last;
// function 2 also calls EE server 0x4242 from a client that never bound;
// function 3 binds the client to 0x4242 first; function 4 delays 100 ms
// of IOP time before it answers; function 5 answers with no reply.
const char* module = R"(
IRX_IMPORTS("thbase")
IRX_STUB(CreateThread, 4)
IRX_STUB(StartThread, 6)
IRX_STUB(DelayThread, 33)
IRX_END
IRX_IMPORTS("sifcmd")
IRX_STUB(SifInitRpc, 14)
IRX_STUB(SifBindRpc, 15)
IRX_STUB(SifCallRpc, 16)
IRX_STUB(SifRegisterRpc, 17)
IRX_STUB(SifSetRpcQueue, 19)
IRX_STUB(SifRpcLoop, 22)
IRX_END
IRX_IMPORTS("stdio")
IRX_STUB(printf, 4)
IRX_END
int CreateThread(unsigned*);
int StartThread(int, unsigned);
int DelayThread(unsigned);
void SifInitRpc(int);
int SifBindRpc(unsigned*, unsigned, int);
int SifCallRpc(unsigned*, int, int, void*, int, void*, int, void*, void*);
void SifRegisterRpc(unsigned*, unsigned, void* (*)(int, unsigned*, int), unsigned*, void*, void*, unsigned*);
void SifSetRpcQueue(unsigned*, int);
void SifRpcLoop(unsigned*);
int printf(const char*, ...);
static unsigned queue[8], server[16], client[12], rbuf[64], reply[4], ended;
static void end_fn(unsigned* flag) { *flag += 1; }
static void* serve(int fn, unsigned* buf, int size) {
    if (fn == 3) SifBindRpc(client, 0x4242, 0);
    if (fn == 2 || fn == 3) SifCallRpc(client, 9, 0, buf, 8, 0, 0, (void*)end_fn, &ended);
    if (fn == 4) DelayThread(100000);
    if (fn == 5) return 0;
    reply[0] = fn;
    reply[1] = size;
    reply[2] = buf[0] + buf[1];
    reply[3] = client[9] + ended + (fn == 1 ? queue[0] : 0);
    return reply;
}
static void loop(unsigned arg) {
    SifInitRpc(0);
    SifSetRpcQueue(queue, 7);
    SifRegisterRpc(server, 0x5151, serve, rbuf, 0, 0, queue);
    SifRpcLoop(queue);
}
__attribute__((section(".text.start"))) int start(void) {
    unsigned param[5] = {0, 0, (unsigned)loop, 0x1000, 40};
    int t = CreateThread(param);
    StartThread(t, 0);
    printf("rpc module: thread %d\n", t);
    return 0;
}
)";

std::string* image = nullptr;

class IopRpcTest : public GuestTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(have_iso_tools()) << "the MIPS cross compiler is installed by scripts/setup.sh";
        TempDir dir;
        std::string src = dir / "rpc.c", out = dir / "RPC.IRX", log;
        write_file(src, std::string(irx_macros) + module);
        ASSERT_TRUE(make_irx(dir.path, src, out, {}, &log)) << log;
        image = new std::string(read_file(out));
    }
    static void TearDownTestSuite() {
        delete image;
        image = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(image, nullptr);
        GuestTest::SetUp();
        iop_clock_manual = 1;
        iop_lle_reset();
        iop_init();
        StderrCapture cap;
        ASSERT_EQ(iop_lle_place((const u8*)image->data(), (u32)image->size(), "RPC.IRX"), 0);
        log = cap.text();
        ASSERT_NE(log.find("rpc module: thread 1"), std::string::npos) << log;
        ASSERT_NE(log.find("RPC server 5151: function"), std::string::npos) << log;
        ee.init();
    }
    void TearDown() override { iop_rpc_watchdog_ms = 2000; }
    std::string log;
    SifEe ee{&ctx};
};

TEST_F(IopRpcTest, ModuleServerAnswersAnEeCall) {
    // The request lands in the module's own receive buffer; the reply comes
    // back to the EE's receive address.
    for (u32 round = 0; round < 3; round++) {
        std::vector<u8> out = ee.rpc(SID, 1, le_words({40 + round, 2}), 16);
        EXPECT_EQ(le_word(out, 0), 1u);
        EXPECT_EQ(le_word(out, 4), 8u);
        EXPECT_EQ(le_word(out, 8), 42u + round);
        EXPECT_EQ(le_word(out, 12), 7u);
    }
    // A server that returns no address leaves the reply zeroed.
    std::vector<u8> none = ee.rpc(SID, 5, le_words({1, 1}), 8);
    EXPECT_EQ(le_word(none, 0), 0u);
    EXPECT_EQ(le_word(none, 4), 0u);
}

TEST_F(IopRpcTest, ModuleCallsToEeServersUseTheBoundId) {
    // The module's call is queued while it serves; the pump after the EE's
    // call sends it, so the last packet the EE sees is the bind for it.
    constexpr u32 RADDR = 0x00190000;
    auto call = [&](u32 fn) {
        const u32 server = ee.bind(SID).word(36);
        const std::vector<u8> req = le_words({1, 2});
        SifPacket last = ee.call(server, fn, req.data(), (u32)req.size(), RADDR, 16);
        u32 marker = 0;
        rt_copy_from_guest(&marker, RADDR + 12, 4);
        return std::make_pair(last, marker);
    };
    // Never bound: the call goes to EE server 0, and the end function runs.
    auto [unbound, marker] = call(2);
    EXPECT_EQ(marker, 1u);
    EXPECT_EQ(unbound.cmd(), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(unbound.word(32), 0u);

    // Bound (in a fresh module): the client's marker is set and the call
    // names the bound id.
    iop_lle_reset();
    iop_init();
    ASSERT_EQ(iop_lle_place((const u8*)image->data(), (u32)image->size(), "RPC.IRX"), 0);
    ee.init();
    auto [bound, marker2] = call(3);
    EXPECT_EQ(marker2, 0x1F01u);
    EXPECT_EQ(bound.cmd(), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(bound.word(32), 0x4242u);
}

TEST_F(IopRpcTest, ALongWaitIsLoggedAndTheAnswerStillArrives) {
    // The server sleeps 100 ms of IOP time; the clock is stepped by a helper
    // thread, so the EE call waits well past a short watchdog period.
    iop_rpc_watchdog_ms = 10;
    std::atomic<int> stop{0};
    std::thread clock([&] {
        for (int i = 0; i < 2000 && !stop.load(); i++) {
            iop_clock_step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    StderrCapture cap;
    std::vector<u8> out = ee.rpc(SID, 4, le_words({3, 4}), 16);
    stop.store(1);
    clock.join();
    std::string text = cap.text();
    EXPECT_EQ(le_word(out, 0), 4u);
    EXPECT_EQ(le_word(out, 8), 7u);
    EXPECT_NE(text.find("EE call to module server 5151 fn 4: no answer for 10 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("EE call to module server 5151 fn 4 answered"), std::string::npos) << text;
}

}  // namespace

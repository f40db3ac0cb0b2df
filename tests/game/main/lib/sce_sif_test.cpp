// The SIF library against the runtime's IOP side: start-up, binding and
// calling a server, calls in progress, the IOP heap with reuse of released
// blocks, module loads and SIF DMA.
#include <cstring>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"

namespace {

constexpr u32 SID_TEST = 0x5A5A0001;
constexpr u32 CLIENT = 0x00200000;
constexpr u32 SEND = 0x00201000;
constexpr u32 RECV = 0x00202000;
constexpr u32 END_FN = 0x01C40000;

struct Served {
    int calls = 0;
    u32 fn = 0, req_size = 0, reply_size = 0;
    std::vector<u8> req;
    u32 stat_inside = 0;    // sceSifCheckStatRpc while the call is served
    s32 second_call = 0;    // a second call on the client while it is busy
} served;

u32 test_server(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    served.calls++;
    served.fn = fn;
    served.req_size = req_size;
    served.reply_size = reply_size;
    served.req.assign(req, req + req_size);
    served.stat_inside = call<u32>(c, 0, sceSifCheckStatRpc, CLIENT);
    served.second_call = call<s32>(c, 0, sceSifCallRpc, CLIENT, 1u, 0u, SEND, 4u, RECV, 4u, 0u, 0u);
    for (u32 i = 0; i < reply_size; i++) reply[i] = (u8)(0xA0 + i);
    return reply_size;
}

}  // namespace

class SceSif : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
        iop_init();
        served = Served();
        iop_register_server(SID_TEST, "test", test_server);
    }
    void TearDown() override {
        kernel_reset();
        GameFixture::TearDown();
    }
    u32 alloc(u32 size) { return call<u32>(c, 0, sceSifAllocIopHeap, size); }
    void release(u32 addr) { EXPECT_EQ(call<s32>(c, 0, sceSifFreeIopHeap, addr), 0); }
};

TEST_F(SceSif, BindThenCallIsAnsweredThroughTheIop) {
    call(c, 0, sceSifInitRpc, 0u);
    ASSERT_EQ(call<s32>(c, 0, sceSifBindRpc, CLIENT, SID_TEST, 0u), 0);
    EXPECT_NE(ld<u32>(c, CLIENT + 36), 0u);  // the server exists
    EXPECT_EQ(call<u32>(c, 0, sceSifCheckStatRpc, CLIENT), 0u);

    put_words(SEND, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    fake(END_FN);
    ASSERT_EQ(call<s32>(c, 0, sceSifCallRpc, CLIENT, 7u, 0u, SEND, 16u, RECV, 64u, END_FN, 0x1234u), 0);
    EXPECT_EQ(served.calls, 1);
    EXPECT_EQ(served.fn, 7u);
    EXPECT_EQ(served.reply_size, 64u);
    ASSERT_EQ(served.req.size(), 16u);
    u32 w[4];
    std::memcpy(w, served.req.data(), 16);
    EXPECT_EQ(w[0], 0x11111111u);
    EXPECT_EQ(w[3], 0x44444444u);
    // The reply landed before the call returned.
    EXPECT_EQ(ld<u8>(c, RECV), 0xA0);
    EXPECT_EQ(ld<u8>(c, RECV + 63), 0xA0 + 63);
    // While it was served the call was in progress, and a second call on the
    // same client was refused.
    EXPECT_EQ(served.stat_inside, 1u);
    EXPECT_EQ(served.second_call, -1);
    EXPECT_EQ(call<u32>(c, 0, sceSifCheckStatRpc, CLIENT), 0u);
    // The end function ran once, with its argument.
    ASSERT_EQ(calls_to(END_FN).size(), 1u);
    EXPECT_EQ((u32)calls_to(END_FN)[0].a[0], 0x1234u);

    // A call without data and without a reply.
    ASSERT_EQ(call<s32>(c, 0, sceSifCallRpc, CLIENT, 9u, 1u, 0u, 0u, 0u, 0u, 0u, 0u), 0);
    EXPECT_EQ(served.calls, 2);
    EXPECT_EQ(served.req_size, 0u);
    EXPECT_EQ(call<u32>(c, 0, sceSifCheckStatRpc, CLIENT), 0u);
}

TEST_F(SceSif, RefusedRequests) {
    // Before sceSifInitRpc nothing can be bound.
    EXPECT_LT(call<s32>(c, 0, sceSifBindRpc, CLIENT, SID_TEST, 0u), 0);
    call(c, 0, sceSifInitRpc, 0u);
    call(c, 0, sceSifInitRpc, 0u);  // a second start-up changes nothing
    // An unbound client cannot call; a client outside guest memory is refused.
    EXPECT_LT(call<s32>(c, 0, sceSifCallRpc, CLIENT, 1u, 0u, SEND, 4u, RECV, 4u, 0u, 0u), 0);
    EXPECT_LT(call<s32>(c, 0, sceSifBindRpc, 0x7FFFFFF0u, SID_TEST, 0u), 0);
    EXPECT_EQ(call<u32>(c, 0, sceSifCheckStatRpc, 0x7FFFFFF0u), 0u);
    EXPECT_EQ(served.calls, 0);
    // A server nobody registered is still bound (the IOP answers with zeros).
    ASSERT_EQ(call<s32>(c, 0, sceSifBindRpc, CLIENT, 0x12345678u, 0u), 0);
    EXPECT_EQ(ld<u32>(c, CLIENT + 36), 0x12345678u);
    rt_fill_guest(RECV, 0xEE, 8);
    EXPECT_EQ(call<s32>(c, 0, sceSifCallRpc, CLIENT, 1u, 0u, SEND, 4u, RECV, 8u, 0u, 0u), 0);
    EXPECT_EQ(ld<u32>(c, RECV), 0u);
    EXPECT_EQ(ld<u32>(c, RECV + 4), 0u);
}

TEST_F(SceSif, ReleasedIopHeapBlocksAreReused) {
    EXPECT_EQ(call<s32>(c, 0, sceSifInitIopHeap), 0);
    u32 a = alloc(100), b = alloc(1000);
    EXPECT_EQ(a, 0x200000u);
    EXPECT_EQ(b, 0x200080u);  // 100 bytes take 128
    release(a);
    EXPECT_EQ(alloc(64), a);        // the released block again
    EXPECT_EQ(alloc(128), 0x200480u);  // a is in use: a new block
    // Releasing what was never handed out, or twice, leaves the blocks alone.
    release(0);
    release(0x00123456);
    release(b);
    release(b);
    release(a);
    // The smallest released block that fits is taken first.
    EXPECT_EQ(alloc(50), a);
    EXPECT_EQ(alloc(1000), b);
    EXPECT_EQ(alloc(1000), 0x200500u);
    // An allocation the server cannot answer gives 0 and is not recorded.
    EXPECT_EQ(alloc(0x900000), 0u);
    release(0);
}

TEST_F(SceSif, LoadModuleAsksTheLoader) {
    put_text(0x210000, "cdrom0:\\MODULES\\SIO2MAN.IRX;1");
    put_text(0x210100, "");
    EXPECT_EQ(call<s32>(c, 0, sceSifLoadModule, 0x210000u, 1u, 0x210100u), 1);
    EXPECT_EQ(call<s32>(c, 0, sceSifLoadModule, 0x210000u, 1u, 0x210100u), 2);
    // Arguments or a path that do not fit the request are refused.
    EXPECT_LT(call<s32>(c, 0, sceSifLoadModule, 0x210000u, 253u, 0x210100u), 0);
    EXPECT_LT(call<s32>(c, 0, sceSifLoadModule, 0x210000u, -1, 0x210100u), 0);
    put_text(0x220000, std::string(300, 'A'));
    EXPECT_LT(call<s32>(c, 0, sceSifLoadModule, 0x220000u, 0u, 0x210100u), 0);
    EXPECT_EQ(call<s32>(c, 0, sceSifLoadModule, 0x210000u, 0u, 0u), 3);
}

TEST_F(SceSif, StartUpAndSifDma) {
    EXPECT_NE(call<s32>(c, 0, sceSifRebootIop, 0x210000u), 0);
    EXPECT_NE(call<s32>(c, 0, sceSifSyncIop), 0);
    call(c, 0, sceFsReset);
    call(c, 0, sceSifLoadFileReset);
    put_text(0x230000, "SIFDATA");
    put_words(0x231000, {0x230000, 0x40000, 8, 0});
    u32 id = call<u32>(c, 0, sceSifSetDma, 0x231000u, 1u);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(std::string((char*)iop_ram + 0x40000), "SIFDATA");
    EXPECT_LT(call<s32>(c, 0, sceSifDmaStat, id), 0);
    EXPECT_EQ(call<u32>(c, 0, isceSifSetDma, 0x231000u, 1u), id + 1);
    EXPECT_EQ(call<u32>(c, 0, sceSifGetReg, 2u), SIF_CMD_BUFFER);
    EXPECT_EQ(call<s32>(c, 0, sceSifSetReg, 0x80000003u, 0x99u), 0);
    EXPECT_EQ(call<u32>(c, 0, sceSifGetReg, 0x80000003u), 0x99u);
}

TEST_F(SceSif, HandlerTakesRegisterWritesAndIgnoresStaleAnswers) {
    call(c, 0, sceSifInitRpc, 0u);
    ASSERT_EQ(call<s32>(c, 0, sceSifBindRpc, CLIENT, SID_TEST, 0u), 0);
    u32 server = ld<u32>(c, CLIENT + 36), no = ld<u32>(c, CLIENT);
    // A register write from the IOP lands in the software register.
    put_words(SCE_SIF_RECV, {24, 0, 0x80000001, 0, 5, 0x77});
    call(c, 0, sceSifCmdIntrHdlr);
    EXPECT_EQ(call<u32>(c, 0, sceSifGetReg, 0x80000005u), 0x77u);
    // An answer to an earlier request of the client changes nothing.
    put_words(SCE_SIF_RECV, {48, 0, 0x80000008, 0, no - 1, 0, 0, CLIENT, 0x80000009, 0x999, 0x123, 0x123});
    call(c, 0, sceSifCmdIntrHdlr);
    EXPECT_EQ(ld<u32>(c, CLIENT + 36), server);
    // An answer naming a client outside guest memory, and a command the
    // library does not serve, are ignored.
    put_words(SCE_SIF_RECV, {48, 0, 0x80000008, 0, no, 0, 0, 0x7FFFFFF0, 0x80000009, 0x999, 0, 0});
    call(c, 0, sceSifCmdIntrHdlr);
    put_words(SCE_SIF_RECV, {36, 0, 0x80000009, 0, 1, 0x1E000, 1, 0x1E100, 0x1234});
    call(c, 0, sceSifCmdIntrHdlr);
    EXPECT_EQ(ld<u32>(c, CLIENT + 36), server);
    EXPECT_EQ(call<u32>(c, 0, sceSifCheckStatRpc, CLIENT), 0u);
}

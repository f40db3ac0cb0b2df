// SIF DMA, registers, command packets and RPC from the EE to the IOP.
#include <cstring>
#include <string>

#include "runtime/iop/iop.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/sif.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/runtime/iop/sif_ee.h"

namespace {

// A test server that records how it was called.
struct Seen {
    // The counter shows whether the handler ran at all, which an answer packet alone does not,
    // since calls without a handler are answered too.
    int calls;
    u32 fn, req_size, reply_size;
    std::vector<u8> req;
    // Points at the request where the handler received it, so a test can compare it with an
    // address inside iop_ram.
    u8* req_ptr;
} seen;

// Stands in for a server's handler and returns the number of reply bytes it wrote. The pattern i *
// 7 + 1 differs from byte to byte, so a shifted or cut copy shows up: byte 0 is 1 and byte 31 is
// 218.
u32 probe(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    seen.calls++;
    seen.fn = fn;
    seen.req_size = req_size;
    seen.reply_size = reply_size;
    seen.req_ptr = req;
    // Keeps a copy of at most 64 bytes, because the overflow tests send requests far larger than
    // is worth storing; req_size still holds the full count.
    seen.req.assign(req, req + (req_size < 64 ? req_size : 64));
    // Fills the whole reply area it was given with a pattern.
    for (u32 i = 0; i < reply_size; i++) reply[i] = (u8)(i * 7 + 1);
    return reply_size;
}

// Starts the IOP but does not call ee.init, so a test decides itself when the IOP learns the EE's
// receive buffer. Until then replies queue up, which the InitCmd and ReplyRing tests depend on.
class SifTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        iop_init();
        // The record is a global that outlives a test, so the counts and the pointer go back to
        // zero here.
        seen = Seen();
    }
    SifEe ee{&ctx};
};

TEST_F(SifTest, SetDmaCopiesRecordsInOrder) {
    // Three records, the last two overlapping: the copies happen in order.
    const char a[] = "AAAAAAAA", b[] = "BBBB", d[] = "CC";
    rt_copy_to_guest(0x1000, a, 8);
    rt_copy_to_guest(0x2000, b, 4);
    rt_copy_to_guest(0x3000, d, 2);
    // Four words per record: source, destination, size and a last word left at 0. The target goes
    // from AAAAAAAA to AABBBBAA to AABBCCAA; another order would leave different letters.
    u32 recs[12] = {0x1000, 0x40000, 8, 0, 0x2000, 0x40002, 4, 0, 0x3000, 0x40004, 2, 0};
    rt_copy_to_guest(0x4000, recs, sizeof recs);
    u32 first = sif_syscall(c, 119, 0, 0x4000, 3, 0);
    // Transfer ids count up from 1 after iop_init, one for each call and not for each record.
    EXPECT_EQ(first, 1u);
    // The bytes are looked at without any pump in between, so the copy is complete when syscall
    // 119 returns.
    EXPECT_EQ(std::string((char*)iop_ram + 0x40000, 8), "AABBCCAA");
    EXPECT_EQ(sif_syscall(c, 119, 1, 0x4000, 1, 0), 2u);
    EXPECT_EQ(sif_syscall(c, 119, 0, 0x4000, 0, 0), 3u);  // no records: still an id
    // The status query gives the same answer for id 1, which was handed out, as for ids that were
    // not, so a waiting loop on the EE ends at once.
    for (u32 id : {0u, 1u, 77u, 0xFFFFFFFFu}) EXPECT_EQ(sif_syscall(c, 118, 0, id, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(sif_syscall(c, 120, 0, 0x4000, 3, 0), 0u);
}

TEST_F(SifTest, TransfersWrapInsideIopMemory) {
    const u8 data[6] = {1, 2, 3, 4, 5, 6};
    // Three of the six bytes fit below the 8 MiB end at 0x800000; the fourth lands at address 0.
    ee.dma_bytes(data, 6, 0x7FFFFD);
    EXPECT_EQ(iop_ram[0x7FFFFD], 1);
    EXPECT_EQ(iop_ram[0x7FFFFF], 3);
    EXPECT_EQ(iop_ram[0], 4);
    EXPECT_EQ(iop_ram[2], 6);
    ee.dma_bytes(data, 2, 0x00800010);  // taken modulo 8 MiB
    EXPECT_EQ(iop_ram[0x10], 1);
    EXPECT_EQ(iop_ram[0x11], 2);
    // The scratchpad is a source too.
    rt_copy_to_guest(0x70000100, data + 4, 2);
    ee.dma(0x70000100, 0x50, 2);
    EXPECT_EQ(iop_ram[0x50], 5);
}

TEST_F(SifTest, TransfersFromOutsideGuestMemoryAreRefused) {
    struct Case {
        // In order: 16 bytes past the end of the 32 MiB main memory, an address in neither main
        // memory nor scratchpad, a size whose end wraps in 32 bits to 0xFFF, and 16 bytes past the
        // end of the 16 KiB scratchpad.
        u32 src, size;
    } cases[] = {{0x01FFFFF0, 0x20}, {0x10000000, 4}, {0x1000, 0xFFFFFFFF}, {0x70003FF0, 0x20}};
    // Sources that hold data, so a partial copy would show.
    rt_fill_guest(0x01FFFFF0, 0x5A, 16);
    rt_fill_guest(0x1000, 0x5A, 16);
    rt_fill_guest(0x70003FF0, 0x5A, 16);
    // A refused transfer still uses up an id: four of them here make the call at the end of the
    // test number 5.
    for (const Case& k : cases) {
        testing::internal::CaptureStderr();
        ee.dma(k.src, 0x40000, k.size);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
        // A first target byte of 0 shows that not even the 16 readable bytes at the start of a
        // source were copied.
        EXPECT_EQ(iop_ram[0x40000], 0);
    }
    // A record table outside memory copies nothing, and still counts.
    EXPECT_EQ(sif_syscall(c, 119, 0, 0x01FFFFF8, 2, 0), 5u);
}

TEST_F(SifTest, Registers) {
    struct Case {
        // A row writes `value` to `reg` and then reads `expect_reg`. The rows build on each other
        // and must stay in order: 0x70000 | 0x100 = 0x70100, then | 0x2 = 0x70102, and 0x5 | 0x8 =
        // 0xD. 0x80000023 has 3 in its low five bits, so it overwrites what 0x80000003 holds.
        u32 reg, value, expect_reg, expect;
    } cases[] = {
        {4, 0x100, 4, 0x70100},          // OR into the status flags
        {4, 0x2, 4, 0x70102},
        {3, 0x5, 3, 0x5},
        {3, 0x8, 3, 0xD},
        {5, 0x11, 5, 0x11},
        {5, 0x22, 5, 0x22},              // replaced
        {2, 0x1234, 2, 0x1234},
        {0x80000003, 0xAB, 0x80000003, 0xAB},
        {0x80000023, 0xCD, 0x80000003, 0xCD},  // software register of the low five bits
        {0x8000001F, 0xEF, 0x8000001F, 0xEF},
    };
    // The start values have to be read before the loop, which replaces register 2 and adds bits to
    // register 4.
    EXPECT_EQ(sif_syscall(c, 122, 0, 2, 0, 0), 0x1F000u);
    EXPECT_EQ(sif_syscall(c, 122, 0, 4, 0, 0), 0x70000u);
    for (const Case& k : cases) {
        EXPECT_EQ(sif_syscall(c, 121, 0, k.reg, k.value, 0), 0u);
        EXPECT_EQ(sif_syscall(c, 122, 0, k.expect_reg, 0, 0), k.expect) << std::hex << k.reg;
    }
    // Register 9 and beyond: nothing changes, and reads give 0.
    u32 before[8];
    // Registers 0 to 7 are saved first, so a write that spilled over into one of them would show.
    for (u32 r = 0; r < 8; r++) before[r] = sif_syscall(c, 122, 0, r, 0, 0);
    sif_syscall(c, 121, 0, 9, 0x99, 0);
    sif_syscall(c, 121, 0, 0x7FFFFFFF, 0x99, 0);
    for (u32 r = 0; r < 8; r++) EXPECT_EQ(sif_syscall(c, 122, 0, r, 0, 0), before[r]);
    EXPECT_EQ(sif_syscall(c, 122, 0, 9, 0, 0), 0u);
}

TEST_F(SifTest, InitCmdAnnouncesTheBufferAndOptionOneQueuesSetSreg) {
    // With option 0 the buffer address is taken without an announcement, so no packet is queued.
    ee.init(0);
    EXPECT_TRUE(ee.replies.empty());
    EXPECT_EQ(iop_pending(), 0);
    // Option 1: one SET_SREG {register 0, value 1} of 24 bytes.
    iop_init();
    ee.send(SifOut(32, SIF_CMD_INIT_CMD).set(12, 1).set(16, 0));  // buffer not known yet
    ee.pump();
    EXPECT_TRUE(ee.replies.empty());
    EXPECT_EQ(iop_pending(), 0);  // waiting for the buffer address
    // 0x20000000 is the uncached view of the same EE memory; the packet must still arrive in the
    // plain buffer at RECV.
    ee.send(SifOut(20, SIF_CMD_CHANGE_SADDR).set(16, 0x20000000 | SifEe::RECV));  // masked
    // Learning the address is enough to put the waiting packet on its way, without a new command.
    EXPECT_EQ(iop_pending(), 1);
    ee.pump();
    ASSERT_EQ(ee.replies.size(), 1u);
    const SifPacket& p = ee.replies[0];
    // 24 bytes are the 16-byte header followed by the register number and its value.
    EXPECT_EQ(p.size(), 24u);
    EXPECT_EQ(p.cmd(), (u32)SIF_CMD_SET_SREG);
    EXPECT_EQ(p.word(16), 0u);
    EXPECT_EQ(p.word(20), 1u);
    ee.pump();
    EXPECT_EQ(ee.replies.size(), 1u);  // delivered once
}

TEST_F(SifTest, DeliveryRaisesOncePerPacketAndSetsTheInterruptFlag) {
    ee.init();
    // Starting up may already have raised the flag, so it is cleared to make sure the two binds
    // set it.
    rt_irq_pending.store(0);
    ee.send(SifOut(36, SIF_CMD_RPC_BIND).set(32, 0x80000003));
    ee.send(SifOut(36, SIF_CMD_RPC_BIND).set(32, 0x80000006));
    EXPECT_EQ(rt_irq_pending.load(), 1);
    ee.pump();
    ASSERT_EQ(ee.replies.size(), 2u);  // each packet seen in the buffer before the next
    // The words after offset 32 name the answered command and then the server, so offset 36 tells
    // the two answers apart and proves their order.
    EXPECT_EQ(ee.replies[0].word(32 + 4), 0x80000003u);
    EXPECT_EQ(ee.replies[1].word(32 + 4), 0x80000006u);
}

TEST_F(SifTest, BindAnswersWithTheIdAndTheServersBuffer) {
    ee.init();
    // The words from 16 to 28 get four different values, so an answer that swapped or dropped one
    // of them would fail.
    ee.send(SifOut(36, SIF_CMD_RPC_BIND)
                .set(16, 0x11)
                .set(20, 0x22)
                .set(24, 0x33)
                .set(28, 0x44)
                .set(32, 0x80000003));
    ee.pump();
    ASSERT_EQ(ee.replies.size(), 1u);
    const SifPacket& p = ee.replies[0];
    EXPECT_EQ(p.size(), 48u);
    EXPECT_EQ(p.cmd(), (u32)SIF_CMD_RPC_END);
    EXPECT_EQ(p.word(16), 0x11u);
    EXPECT_EQ(p.word(20), 0x22u);
    EXPECT_EQ(p.word(24), 0x33u);
    EXPECT_EQ(p.word(28), 0x44u);
    EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_BIND);
    EXPECT_EQ(p.word(36), 0x80000003u);
    EXPECT_EQ(p.word(40), 0x106000u);  // third built-in server
    EXPECT_EQ(p.word(44), 0x106000u);
}

TEST_F(SifTest, BindToUnknownIdsRegistersUpTo64Servers) {
    ee.init();
    // New servers are appended after the built-in ones, so the count taken here is also the table
    // index of the first new one. With 16 built in, its buffer is 0x100000 + 0x3000 * 16 =
    // 0x130000.
    int builtin = iop_nservers;
    SifPacket p = ee.bind(0x12345678);
    EXPECT_EQ(p.word(36), 0x12345678u);
    EXPECT_EQ(p.word(40), 0x100000u + 0x3000u * builtin);
    const IopServer* s = iop_find_server(0x12345678);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "unknown-12345678");
    // Binding again finds the same record.
    EXPECT_EQ(ee.bind(0x12345678).word(40), p.word(40));
    EXPECT_EQ(iop_nservers, builtin + 1);
    // Calls to it are answered with zeros.
    rt_fill_guest(0x8000, 0xEE, 16);
    SifPacket end = ee.call(0x12345678, 3, "abc", 3, 0x8000, 16);
    EXPECT_EQ(end.word(32), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(rd32(c, 0x8000), 0u);
    // Small ids do not clash with the built-in ones, so each bind adds a record until the table is
    // full.
    for (u32 id = 1; iop_nservers < SIF_MAX_SERVERS; id++) EXPECT_NE(ee.bind(id).word(36), 0u);
    testing::internal::CaptureStderr();
    p = ee.bind(0xABCDEF);  // the 65th
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bind to server 00ABCDEF (not implemented)"),
              std::string::npos);
    EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_BIND);
    // A server word of 0 tells the caller that the bind failed; the packet is still sent, so the
    // EE does not wait forever.
    EXPECT_EQ(p.word(36), 0u);
    EXPECT_EQ(p.word(40), 0u);
    EXPECT_EQ(iop_nservers, SIF_MAX_SERVERS);
}

TEST_F(SifTest, CallRunsTheHandlerAndCopiesTheReply) {
    // Registered before the bind, so the bind finds this handler and does not create a nameless
    // server that answers zeros.
    iop_register_server(0x5000, "probe", probe);
    ee.init();
    // The call names its server by the word the bind returned, which here is the id itself.
    u32 server = ee.bind(0x5000).word(36);
    const char req[] = "request!";
    rt_fill_guest(0x8000, 0xEE, 64);
    SifPacket p = ee.call(server, 9, req, 8, 0x8000, 32);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.fn, 9u);
    EXPECT_EQ(seen.req_size, 8u);
    EXPECT_EQ(std::string(seen.req.begin(), seen.req.end()), "request!");
    EXPECT_EQ(seen.reply_size, 32u);
    EXPECT_EQ(rd8(c, 0x8000), 1u);
    EXPECT_EQ(rd8(c, 0x8000 + 31), (u8)(31 * 7 + 1));
    // The byte just after the 32-byte reply keeps the filler, so the copy did not run over.
    EXPECT_EQ(rd8(c, 0x8000 + 32), 0xEEu);
    EXPECT_EQ(p.cmd(), (u32)SIF_CMD_RPC_END);
    EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_CALL);
    EXPECT_EQ(p.word(36), 0x5000u);
    EXPECT_EQ(p.word(40), iop_find_server(0x5000)->buffer);
}

TEST_F(SifTest, CallReplySizes) {
    iop_register_server(0x5000, "probe", probe);
    ee.init();
    u32 server = ee.bind(0x5000).word(36);
    struct Case {
        // handler_size is what the handler is offered and copied is what reaches the EE. They
        // differ without a reply address: the handler still gets its 64 bytes, but none are
        // copied. Sizes above 64 KiB are cut to 65536.
        u32 raddr, rsize, handler_size, copied;
    } cases[] = {
        {0x200000, 0, 0, 0},              // nothing copied back, still answered
        {0, 64, 64, 0},                   // no address: nothing copied
        {0x200000, 100 * 1024, 65536, 65536},
        {0x200000, 0xFFFFFFFF, 65536, 65536},
    };
    for (const Case& k : cases) {
        // The filled area is twice the 64 KiB limit, so bytes copied beyond the limit would be
        // noticed.
        rt_fill_guest(0x200000, 0xEE, 128 * 1024);
        SifPacket p = ee.call(server, 1, nullptr, 0, k.raddr, k.rsize);
        EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_CALL) << k.rsize;
        EXPECT_EQ(seen.reply_size, k.handler_size);
        u32 changed = 0;
        for (u32 i = 0; i < 128 * 1024; i++) changed += rd8(c, 0x200000 + i) != 0xEE;
        u32 expect_changed = 0;
        // The pattern itself yields 0xEE now and then, and such bytes look unchanged. At i = 107,
        // 107 * 7 + 1 = 750, which is 0xEE in the low byte. That happens once in 256 bytes, so a
        // full 65536-byte reply counts as 65280 changes.
        for (u32 i = 0; i < k.copied; i++) expect_changed += (u8)(i * 7 + 1) != 0xEE;
        EXPECT_EQ(changed, expect_changed) << k.rsize;
        if (k.copied) {
            EXPECT_EQ(rd8(c, 0x200000 + k.copied), 0xEEu);
        }
    }
}

TEST_F(SifTest, RequestsNeverLeaveIopMemory) {
    // A buffer near the end of IOP memory and a send size far past it: the
    // handler gets a request cut at the end of the block.
    iop_register_server(0x5000, "probe", probe);
    // From 0x7FFF00 to the end of memory at 0x800000 there are 0x100 bytes, which is the size the
    // handler must see below.
    iop_set_server_buffer(0x5000, 0x7FFF00);
    ee.init();
    ee.bind(0x5000);
    testing::internal::CaptureStderr();
    // Word 32 is the function, word 36 the claimed request size and word 52 the server. The
    // handler runs during the send, so `seen` can be checked without a pump.
    ee.send(SifOut(56, SIF_CMD_RPC_CALL).set(32, 1).set(36, 0x100000).set(52, 0x5000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("call to probe: 1048576 bytes overflow its receive buffer"),
              std::string::npos);
    EXPECT_EQ(seen.req_ptr, iop_ram + 0x7FFF00);
    EXPECT_EQ(seen.req_size, 0x100u);
    // With this size, start plus size wraps in 32 bits, so a plain comparison of end addresses
    // would let it through.
    ee.send(SifOut(56, SIF_CMD_RPC_CALL).set(32, 1).set(36, 0xFFFFFFFF).set(52, 0x5000));
    EXPECT_EQ(seen.req_size, 0x100u);
    EXPECT_EQ(iop_mem(0x7FFF00, 0x100), iop_ram + 0x7FFF00);
    // One byte more than fits gives a null pointer, not a shortened block, while an address above
    // 8 MiB is first reduced: 0x00FFFF00 becomes 0x7FFF00.
    EXPECT_EQ(iop_mem(0x7FFF00, 0x101), nullptr);
    EXPECT_EQ(iop_mem(0x00FFFF00, 0x100), iop_ram + 0x7FFF00);
}

TEST_F(SifTest, CallsToMissingServersAndRepliesOutsideMemory) {
    ee.init();
    // This server can be found but has nothing to run; 0x77777777 is in no table. Both must be
    // answered alike, or the caller would hang.
    iop_register_server(0x6000, "no handler", nullptr);
    for (u32 id : {0x77777777u, 0x6000u}) {
        rt_fill_guest(0x8000, 0xEE, 16);
        testing::internal::CaptureStderr();
        SifPacket p = ee.call(id, 4, nullptr, 0, 0x8000, 16);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("fn 4 (0 bytes in, 16 out): server not implemented"),
                  std::string::npos);
        EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_CALL);
        EXPECT_EQ(p.word(36), id);
        // The buffer word is the difference between the two: a registered server reports its
        // buffer, an unknown one reports 0.
        EXPECT_EQ(p.word(40), id == 0x6000 ? iop_find_server(0x6000)->buffer : 0u);
        EXPECT_EQ(rd32(c, 0x8000), 0u);  // zeroed reply copied back
    }
    // A reply address outside EE memory is refused; the call is still answered.
    iop_register_server(0x5000, "probe", probe);
    SifPacket p = ee.call(0x5000, 1, nullptr, 0, 0x01FFFFF0, 64);
    EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_CALL);
    // The refusal concerns just the copy back; the handler had already run by then.
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(SifTest, RdataCopiesIopMemoryToTheEe) {
    ee.init();
    // The eight source bytes straddle the end of memory, four at 0x7FFFFC and four from address 0,
    // and the request names them as 0x00FFFFFC, so both the reduction and the wrap are exercised.
    for (u32 i = 0; i < 8; i++) iop_ram[(0x7FFFFC + i) & IOP_RAM_MASK] = (u8)(0x10 + i);
    ee.send(SifOut(44, SIF_CMD_RPC_RDATA).set(16, 0x55).set(32, 0x00FFFFFC).set(36, 0x9000).set(40, 8));
    ee.pump();
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(rd8(c, 0x9000 + i), 0x10 + i);
    ASSERT_EQ(ee.replies.size(), 1u);
    const SifPacket& p = ee.replies[0];
    EXPECT_EQ(p.word(16), 0x55u);
    EXPECT_EQ(p.word(32), (u32)SIF_CMD_RPC_RDATA);
    EXPECT_EQ(p.word(36), 0u);
    EXPECT_EQ(p.word(40), 0u);
    EXPECT_EQ(p.word(44), 0u);
    // A destination outside EE memory is refused and still answered.
    ee.take();
    // Eight bytes from 0x01FFFFFC run four bytes past the end of main memory.
    ee.send(SifOut(44, SIF_CMD_RPC_RDATA).set(32, 0).set(36, 0x01FFFFFC).set(40, 8));
    ee.pump();
    EXPECT_EQ(ee.replies.size(), 1u);
}

TEST_F(SifTest, ReplyRingHolds63) {
    // No receive buffer yet, so replies pile up.
    for (int i = 0; i < 63; i++) ee.send(SifOut(36, SIF_CMD_RPC_BIND).set(16, i).set(32, 0x80000003));
    testing::internal::CaptureStderr();
    // The 64th answer does not fit and is dropped; its tag 63 lets the check at the end see that
    // the newest one was lost and not an older one.
    ee.send(SifOut(36, SIF_CMD_RPC_BIND).set(16, 63).set(32, 0x80000003));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("reply queue full"), std::string::npos);
    ee.init();
    // Giving the buffer address during init delivers the whole backlog, oldest first.
    ASSERT_EQ(ee.replies.size(), 63u);
    for (int i = 0; i < 63; i++) EXPECT_EQ(ee.replies[i].word(16), (u32)i);
}

TEST_F(SifTest, UnknownCommandsAreLogged) {
    ee.init();
    testing::internal::CaptureStderr();
    ee.send(SifOut(16, 0x80000077));
    // A SET_SREG sent towards the IOP is a known command that needs no answer, so the reply list
    // stays empty for both packets.
    ee.send(SifOut(24, SIF_CMD_SET_SREG).set(16, 1).set(20, 2));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("command 80000077 not implemented"), std::string::npos);
    ee.pump();
    EXPECT_TRUE(ee.replies.empty());
}

}  // namespace

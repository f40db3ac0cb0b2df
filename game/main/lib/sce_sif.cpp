// The console's SIF library: SIF DMA, the start-up of the IOP, remote calls
// and the IOP heap. It speaks the SIF packet protocol to the IOP: a command
// packet is a SIF DMA transfer into the IOP's command buffer (whose address
// the IOP publishes in SIF register 2), the request data of a call goes by
// DMA to the server's receive buffer just before it, and the IOP's answers
// arrive one packet at a time in the library's receive buffer, each
// announced by the SIF0 interrupt (DMAC channel 5), whose handler here
// completes the client they name.
//
// Packets (little-endian words): +0 size in bytes, +4 0, +8 command id,
// +12 option; for remote calls +16 packet number, +20 packet address, +24
// call number, +28 client, then per command: bind +32 server id; call +32
// function, +36 send size, +40 receive address, +44 receive size, +48 mode,
// +52 server; answer +32 command answered, +36 server, +40 receive buffer,
// +44 client buffer.
//
// A call of mode 0 waits for its answer at the kernel's wait point (a
// preemption point whose thread sleeps until an event), where the interrupt
// pass delivers answers; mode bit 0 returns at once and sceSifCheckStatRpc
// reports the call in progress until the answer is in. An end function is
// called, with its argument, when a call's answer arrives (in interrupt
// context).
#include "game/main/lib/sce.h"

namespace {

constexpr u32 CMD_SET_SREG = 0x80000001;
constexpr u32 CMD_INIT_CMD = 0x80000002;
constexpr u32 CMD_RPC_END = 0x80000008;
constexpr u32 CMD_RPC_BIND = 0x80000009;
constexpr u32 CMD_RPC_CALL = 0x8000000A;

constexpr u32 SID_IOPHEAP = 0x80000003;
constexpr u32 SID_LOADFILE = 0x80000006;

// The library's words at SCE_SIF_STATE.
struct SifLib {
    static constexpr Field<u32> ready{0x0};       // sceSifInitRpc has run
    static constexpr Field<u32> serial{0x4};      // the last packet number handed out
    static constexpr Field<u32> handler{0x8};     // id of the channel-5 handler
    static constexpr Field<u32> cmd_buffer{0xC};  // the IOP's command buffer (SIF register 2)
    static constexpr Field<u32> table_full{0x10}; // the block table's refusal was logged
};

struct SifClient {
    static constexpr Field<u32> pkt_no{0};
    static constexpr Field<u32> pkt_addr{4};
    static constexpr Field<u32> rpc_id{8};
    static constexpr Field<u32> busy{12};
    static constexpr Field<u32> answered{16};
    static constexpr Field<u32> buff{20};
    static constexpr Field<u32> cbuff{24};
    static constexpr Field<u32> end_fn{28};
    static constexpr Field<u32> end_arg{32};
    static constexpr Field<u32> server{36};
};
constexpr u32 CLIENT_SIZE = 40;

struct SifPkt {
    static constexpr Field<u32> size{0};
    static constexpr Field<u32> cmd{8};
    static constexpr Field<u32> opt{12};
    static constexpr Field<u32> rec_id{16};
    static constexpr Field<u32> paddr{20};
    static constexpr Field<u32> rpc_id{24};
    static constexpr Field<u32> client{28};
    static constexpr Field<u32> word8{32};   // bind: server id; call: function; answer: command answered
    static constexpr Field<u32> word9{36};   // call: send size; answer: server
    static constexpr Field<u32> word10{40};  // call: receive address; answer: receive buffer
    static constexpr Field<u32> word11{44};  // call: receive size; answer: client buffer
    static constexpr Field<u32> mode{48};
    static constexpr Field<u32> server{52};
};

// One IOP heap block the library got from the IOP heap server: state 0 =
// an empty entry, 1 = handed out, 2 = released and ready for reuse.
struct HeapBlock {
    static constexpr Field<u32> addr{0};
    static constexpr Field<u32> size{4};
    static constexpr Field<u32> state{8};
};
constexpr u32 HEAP_BLOCK_SIZE = 12;
u32 heap_block(u32 i) { return SCE_HEAP_BLOCKS + HEAP_BLOCK_SIZE * i; }

u32 next_serial(EeCtx* c) {
    u32 n = SifLib::serial.get(c, SCE_SIF_STATE) + 1;
    SifLib::serial.set(c, SCE_SIF_STATE, n);
    return n;
}

bool client_ok(u32 client) { return rt_guest_range(client, CLIENT_SIZE) != nullptr; }

// Sends the packet of `len` bytes at `pkt` to the IOP's command buffer, after
// `data_len` bytes from `data` to the IOP address `dest` when there are any:
// one sceSifSetDma of one or two transfer records, repeated until queued.
void sif_send(EeCtx* c, u32 pkt, u32 len, u32 data, u32 dest, u32 data_len) {
    GuestFrame f(c, 32);
    u32 rec = f.addr(0), n = 0;
    if (data_len) {
        st<u32>(c, rec + 0, data);
        st<u32>(c, rec + 4, dest);
        st<u32>(c, rec + 8, data_len);
        st<u32>(c, rec + 12, 0);
        n++;
    }
    u32 r = rec + 16 * n;
    st<u32>(c, r + 0, pkt);
    st<u32>(c, r + 4, SifLib::cmd_buffer.get(c, SCE_SIF_STATE));
    st<u32>(c, r + 8, len);
    st<u32>(c, r + 12, 0);
    n++;
    while (call<u32>(c, 0, sceSifSetDma, rec, n) == 0) wait_event(c);
}

// Waits until the client's answer is in: the interrupt pass of each wait
// round delivers the IOP's packets to the handler. A round lasts at most
// the kernel's wait time-out, so the log line comes within five seconds.
void sif_wait(EeCtx* c, u32 client) {
    for (u32 n = 0; SifClient::busy.get(c, client); n++) {
        wait_event(c);
        if (n == 1250) rt_log("sif", "client %08X: still no answer from the IOP", client);
    }
}

// An empty packet of `len` bytes in the frame at `pkt` with its header.
void packet(EeCtx* c, u32 pkt, u32 len, u32 cmd) {
    rt_fill_guest(pkt, 0, 64);
    SifPkt::size.set(c, pkt, len);
    SifPkt::cmd.set(c, pkt, cmd);
}

// A new request on `client`: its packet number, packet address and call
// number, marked in progress.
void open_request(EeCtx* c, u32 client, u32 pkt) {
    u32 no = next_serial(c);
    SifClient::pkt_no.set(c, client, no);
    SifClient::pkt_addr.set(c, client, pkt);
    SifClient::rpc_id.set(c, client, no);
    SifClient::busy.set(c, client, 1);
    SifPkt::rec_id.set(c, pkt, no);
    SifPkt::paddr.set(c, pkt, pkt);
    SifPkt::rpc_id.set(c, pkt, no);
    SifPkt::client.set(c, pkt, client);
}

// The answer to a bind or call: the client it names takes the server and
// buffers (bind), is no longer in progress and runs its end function (call).
// An answer whose packet number is not the client's current one is stale.
void rpc_end(EeCtx* c, u32 p) {
    u32 client = SifPkt::client.get(c, p), answered = SifPkt::word8.get(c, p);
    if (!client_ok(client) || SifClient::pkt_no.get(c, client) != SifPkt::rec_id.get(c, p)) return;
    if (answered == CMD_RPC_BIND) {
        SifClient::server.set(c, client, SifPkt::word9.get(c, p));
        SifClient::buff.set(c, client, SifPkt::word10.get(c, p));
        SifClient::cbuff.set(c, client, SifPkt::word11.get(c, p));
    }
    SifClient::answered.set(c, client, answered);
    SifClient::busy.set(c, client, 0);
    u32 fn = SifClient::end_fn.get(c, client);
    if (answered == CMD_RPC_CALL && fn) call(c, addr_of::sceSifCmdIntrHdlr, fn, SifClient::end_arg.get(c, client));
}

}  // namespace

// ---- SIF DMA and registers --------------------------------------------------

void sceSifSetDma(EeCtx* c) { sce_syscall(c, 119); }
void isceSifSetDma(EeCtx* c) { sce_syscall(c, -119); }
void sceSifDmaStat(EeCtx* c) { sce_syscall(c, 118); }
void isceSifDmaStat(EeCtx* c) { sce_syscall(c, -118); }
void sceSifSetReg(EeCtx* c) { sce_syscall(c, 121); }
void sceSifGetReg(EeCtx* c) { sce_syscall(c, 122); }

// ---- The interrupt handler ------------------------------------------------------

// Calls from IOP modules to servers of the EE are not answered: the game
// registers none, and the IOP drops a call that is never answered.
GAME_FUNC(sceSifCmdIntrHdlr, 0x011010, SIZE_UNKNOWN) {
    enter(c, 0x011010);
    u32 p = SCE_SIF_RECV;
    switch (SifPkt::cmd.get(c, p)) {
    case CMD_RPC_END: rpc_end(c, p); break;
    case CMD_SET_SREG:
        call(c, addr_of::sceSifCmdIntrHdlr, sceSifSetReg, 0x80000000u | ld<u32>(c, p + 16), ld<u32>(c, p + 20));
        break;
    default: break;
    }
    ret(c, 0);
}

// ---- Start-up ----------------------------------------------------------------------

// Installs the handler, enables its channel and announces the receive
// buffer with INIT_CMD. Once only: later calls return at once.
void sceSifInitRpc(EeCtx* c) {
    if (SifLib::ready.get(c, SCE_SIF_STATE)) return;
    SifLib::cmd_buffer.set(c, SCE_SIF_STATE, call<u32>(c, 0, sceSifGetReg, 2u));
    SifLib::handler.set(c, SCE_SIF_STATE, call<u32>(c, 0, AddDmacHandler, 5u, addr_of::sceSifCmdIntrHdlr, 0u));
    call(c, 0, EnableDmac, 5u);
    SifLib::ready.set(c, SCE_SIF_STATE, 1);
    GuestFrame f(c, 64);
    u32 pkt = f.addr();
    packet(c, pkt, 32, CMD_INIT_CMD);
    SifPkt::opt.set(c, pkt, 0);
    st<u32>(c, pkt + 16, SCE_SIF_RECV);
    sif_send(c, pkt, 32, 0, 0, 0);
}

// The runtime's IOP needs no reboot: its modules and servers stay as they
// are, and the reboot is accepted and finished at once.
void sceSifRebootIop(EeCtx* c) {
    rt_log("sif", "IOP reboot with %s: the IOP keeps running", guest_text(arg(c, 0)).c_str());
    ret(c, 1);
}
void sceSifSyncIop(EeCtx* c) { ret(c, 1); }
void sceFsReset(EeCtx*) {}
// The module loader's client binds again at the next load.
void sceSifLoadFileReset(EeCtx* c) { SifClient::server.set(c, SCE_LOAD_CLIENT, 0); }

void sceSifInitIopHeap(EeCtx* c) {
    bool ok = sce_sif_rpc(c, SCE_HEAP_CLIENT, SID_IOPHEAP, 0, 0, 0, 0, 0);
    ret(c, ok ? 0 : -1);
}

// The module loader's request: +4 argument length, +8 the path (252 bytes),
// +260 the arguments (252 bytes). A path or arguments that do not fit are
// refused, not cut.
void sceSifLoadModule(EeCtx* c) {
    u32 path = arg(c, 0), args = arg(c, 2);
    s32 arglen = arg<s32>(c, 1);
    constexpr u32 FIELD = 252;
    u32 plen = 0;
    while (plen < FIELD && ld<u8>(c, path + plen) != 0) plen++;
    if (plen >= FIELD || arglen < 0 || (u32)arglen > FIELD) {
        rt_log("sif", "LoadModule %s: path or arguments too long", guest_text(path).c_str());
        return ret(c, -1);
    }
    GuestFrame f(c, 512 + 16);
    u32 req = f.addr(0), reply = f.addr(512);
    rt_fill_guest(req, 0, 512 + 16);
    st<u32>(c, req + 4, (u32)arglen);
    for (u32 i = 0; i < plen; i++) st<u8>(c, req + 8 + i, ld<u8>(c, path + i));
    for (u32 i = 0; i < (u32)arglen; i++) st<u8>(c, req + 8 + FIELD + i, ld<u8>(c, args + i));
    if (!sce_sif_rpc(c, SCE_LOAD_CLIENT, SID_LOADFILE, 0, req, 512, reply, 8)) return ret(c, -1);
    ret(c, ld<s32>(c, reply));
}

// ---- Remote calls -----------------------------------------------------------------

void sceSifBindRpc(EeCtx* c) {
    u32 client = arg(c, 0), sid = arg(c, 1), mode = arg(c, 2);
    if (!SifLib::ready.get(c, SCE_SIF_STATE) || !client_ok(client) || SifClient::busy.get(c, client))
        return ret(c, -1);
    GuestFrame f(c, 64);
    u32 pkt = f.addr();
    packet(c, pkt, 36, CMD_RPC_BIND);
    SifClient::server.set(c, client, 0);
    SifClient::end_fn.set(c, client, 0);
    SifClient::end_arg.set(c, client, 0);
    open_request(c, client, pkt);
    SifPkt::word8.set(c, pkt, sid);
    sif_send(c, pkt, 36, 0, 0, 0);
    if (!(mode & 1)) sif_wait(c, client);
    ret(c, 0);
}

// A client that is not bound, or still busy with a call, is refused.
void sceSifCallRpc(EeCtx* c) {
    u32 client = arg(c, 0), fn = arg(c, 1), mode = arg(c, 2), send = arg(c, 3), ssize = arg(c, 4);
    u32 recv = arg(c, 5), rsize = arg(c, 6), end_fn = arg(c, 7), end_arg = arg(c, 8);
    if (!SifLib::ready.get(c, SCE_SIF_STATE) || !client_ok(client) || SifClient::busy.get(c, client) ||
        SifClient::server.get(c, client) == 0)
        return ret(c, -1);
    GuestFrame f(c, 64);
    u32 pkt = f.addr();
    packet(c, pkt, 56, CMD_RPC_CALL);
    SifClient::end_fn.set(c, client, end_fn);
    SifClient::end_arg.set(c, client, end_arg);
    open_request(c, client, pkt);
    SifPkt::word8.set(c, pkt, fn);
    SifPkt::word9.set(c, pkt, ssize);
    SifPkt::word10.set(c, pkt, recv);
    SifPkt::word11.set(c, pkt, rsize);
    SifPkt::mode.set(c, pkt, mode);
    SifPkt::server.set(c, pkt, SifClient::server.get(c, client));
    sif_send(c, pkt, 56, send, SifClient::buff.get(c, client), ssize);
    if (!(mode & 1)) sif_wait(c, client);
    ret(c, 0);
}

void sceSifCheckStatRpc(EeCtx* c) {
    u32 client = arg(c, 0);
    ret(c, client_ok(client) && SifClient::busy.get(c, client) ? 1 : 0);
}

bool sce_sif_rpc(EeCtx* c, u32 client, u32 sid, u32 fn, u32 req, u32 req_size, u32 reply, u32 reply_size) {
    call(c, 0, sceSifInitRpc, 0u);
    sif_wait(c, client);
    for (int i = 0; i < 8 && SifClient::server.get(c, client) == 0; i++)
        if (call<s32>(c, 0, sceSifBindRpc, client, sid, 0u) < 0) return false;
    if (SifClient::server.get(c, client) == 0) return false;
    if (req_size == 0 && reply_size == 0) return true;
    return call<s32>(c, 0, sceSifCallRpc, client, fn, 0u, req, req_size, reply, reply_size, 0u, 0u) >= 0;
}

// ---- IOP heap -----------------------------------------------------------------------
//
// The IOP heap server hands out blocks from a pointer that only grows and
// releases nothing, so the library keeps every block it got and reuses the
// released ones: an allocation takes the smallest released block that is
// large enough (sizes counted in 64-byte units, as the server rounds them)
// before it asks the server. A release of anything but a block handed out
// (0, another address, a block already released) changes nothing.

void sceSifAllocIopHeap(EeCtx* c) {
    u32 size = arg(c, 0);
    u64 want = ((u64)size + 63) & ~(u64)63;
    int best = -1;
    for (u32 i = 0; i < SCE_HEAP_BLOCK_COUNT; i++) {
        u32 b = heap_block(i);
        if (HeapBlock::state.get(c, b) != 2 || HeapBlock::size.get(c, b) < want) continue;
        if (best < 0 || HeapBlock::size.get(c, b) < HeapBlock::size.get(c, heap_block((u32)best))) best = (int)i;
    }
    if (best >= 0) {
        u32 b = heap_block((u32)best);
        HeapBlock::state.set(c, b, 1);
        return ret(c, HeapBlock::addr.get(c, b));
    }
    GuestFrame f(c, 32);
    u32 req = f.addr(0), reply = f.addr(16);
    st<u32>(c, req, size);
    st<u32>(c, reply, 0);
    if (!sce_sif_rpc(c, SCE_HEAP_CLIENT, SID_IOPHEAP, 1, req, 4, reply, 4)) return ret(c, 0u);
    u32 addr = ld<u32>(c, reply);
    if (addr == 0 || want > 0xFFFFFFFFu) return ret(c, addr);
    for (u32 i = 0; i < SCE_HEAP_BLOCK_COUNT; i++) {
        u32 b = heap_block(i);
        if (HeapBlock::state.get(c, b) != 0) continue;
        HeapBlock::addr.set(c, b, addr);
        HeapBlock::size.set(c, b, (u32)want);
        HeapBlock::state.set(c, b, 1);
        return ret(c, addr);
    }
    if (!SifLib::table_full.get(c, SCE_SIF_STATE)) {
        SifLib::table_full.set(c, SCE_SIF_STATE, 1);
        rt_log("sif", "IOP heap: %u blocks in use, block %08X will not be reused", SCE_HEAP_BLOCK_COUNT, addr);
    }
    ret(c, addr);
}

void sceSifFreeIopHeap(EeCtx* c) {
    u32 addr = arg(c, 0);
    for (u32 i = 0; i < SCE_HEAP_BLOCK_COUNT; i++) {
        u32 b = heap_block(i);
        if (HeapBlock::state.get(c, b) == 1 && HeapBlock::addr.get(c, b) == addr) {
            HeapBlock::state.set(c, b, 2);
            break;
        }
    }
    ret(c, 0);
}

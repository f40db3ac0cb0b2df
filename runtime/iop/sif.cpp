// The IOP end of SIF. Everything the EE sends completes inside its system
// call: a transfer is copied at once, a command packet landing at the IOP
// command buffer is acted on at once, and an RPC call runs its server's
// handler and copies the reply into EE memory before the call returns.
// What the IOP sends back waits in a reply ring until the kernel's
// interrupt pass delivers it packet by packet into the EE library's
// receive buffer, raising the SIF0 interrupt after each.
//
// Locking: sif_syscall, the handlers, send_to_ee, iop_deliver and the reply
// ring run under the EE kernel's lock. The IOP-to-EE call ring is also fed
// from IOP threads, so its tail and everything about the call on its way
// is guarded by ee_lock (taken after the kernel lock, never before it).
#include "runtime/iop/sif.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/iop.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/services.h"

u8 iop_ram[IOP_RAM_SIZE + IOP_RAM_SLACK];
IopServer iop_servers[SIF_MAX_SERVERS];
int iop_nservers = 0;
u32 iop_current_sid = 0;
// The clock that times IOP-to-EE calls, so SIF_CALL_TIMEOUT counts in its ticks: vertical blanks
// unless the pointer is changed.
u32 (*sif_clock)() = kernel_vblank_count;

namespace {

// One IOP-to-EE call, with its own copy of the data, so the sender's buffer is free again once
// iop_call_ee returns.
struct EeJob {
    u32 id;    // EE server id
    u32 fn;
    u32 size;  // at most SIF_JOB_MAX
    u8 data[SIF_JOB_MAX];
};

// A bind answer remembered by id, so that later calls to the same EE server skip the bind.
struct EeServer {
    u32 id;
    u32 addr;    // EE server address from the bind's answer
    u32 buffer;  // EE receive buffer from the bind's answer
};

struct SifState {
    u32 regs[8];
    u32 sysregs[32];
    u32 dma_id;
    u8 queue[SIF_QUEUE_SLOTS][64];
    // Read by the kernel's idle wait without the lock.
    std::atomic<u32> qtail, qhead;
    // 0 until the EE announces its buffer with INIT_CMD or CHANGE_SADDR; until then packets wait
    // in the queue.
    std::atomic<u32> ee_pktbuf;
    u32 next_buff;
    // Storage for the names do_bind makes up: the server table keeps only a pointer, so the text
    // must outlive the bind.
    char unknown_names[SIF_MAX_SERVERS][24];
    // The IOP-to-EE calls, under ee_lock.
    EeJob ee_jobs[SIF_JOB_SLOTS];
    // The job at ee_head stays in the ring through its bind and its call and is removed only when
    // answered or timed out. Equal indices mean an empty ring.
    u32 ee_head, ee_tail;
    int ee_busy;  // 0 idle, 1 a bind on its way, 2 a call on its way
    u32 ee_sent_at;
    EeServer ee_servers[SIF_EE_SERVERS];
    u32 ee_nservers;
};
SifState sif;
std::mutex ee_lock;
// The reply under construction. One buffer serves all servers because calls run one at a time
// under the kernel's lock.
u8 out[SIF_REPLY_MAX];

u32 get32(const u8* p) { return rt_load_<u32>(p); }
void set32(u8* p, u32 v) { rt_store_<u32>(p, v); }
u32 cmd_word(u32 off) { return get32(iop_ram + SIF_CMD_BUFFER + off); }

// Copies `len` bytes of IOP memory from `src` (wrapping) to `dst`.
void iop_read_wrap(u32 src, u8* dst, u32 len) {
    // Each pass copies up to the end of IOP memory and the next goes on from address 0: 48 bytes
    // starting 16 before the end are copied as 16, then 32.
    while (len) {
        src &= IOP_RAM_MASK;
        u32 n = IOP_RAM_SIZE - src;
        if (n > len) n = len;
        std::memcpy(dst, iop_ram + src, n);
        dst += n;
        src += n;
        len -= n;
    }
}

void iop_write_wrap(u32 dst, const u8* src, u32 len) {
    while (len) {
        dst &= IOP_RAM_MASK;
        u32 n = IOP_RAM_SIZE - dst;
        if (n > len) n = len;
        std::memcpy(iop_ram + dst, src, n);
        src += n;
        dst += n;
        len -= n;
    }
}

IopServer* find_server(u32 id) {
    for (int i = 0; i < iop_nservers; i++)
        if (iop_servers[i].id == id) return &iop_servers[i];
    return nullptr;
}

// Stands in for a server nobody registered: the bind succeeds and each call gets a zeroed reply.
u32 unknown_server(EeCtx*, u32 fn, u8*, u32 req_size, u8*, u32 reply_size) {
    rt_log("iop", "call to an unknown server, fn %u (%u bytes in, %u out)", fn, req_size, reply_size);
    return 0;
}

// RPC_END answering the packet in the command buffer.
void rpc_end(u32 answered, u32 server, u32 buffer) {
    u8 p[48] = {};
    set32(p + 0, 48);
    set32(p + 8, SIF_CMD_RPC_END);
    // Bytes 16 to 31 of the request go back unchanged, as they hold what the EE library uses to
    // match the answer to its waiting client.
    std::memcpy(p + 16, iop_ram + SIF_CMD_BUFFER + 16, 16);
    set32(p + 32, answered);
    set32(p + 36, server);
    set32(p + 40, buffer);
    set32(p + 44, buffer);
    send_to_ee(p, sizeof p);
}

// ---- IOP-to-EE calls (all under ee_lock) ----

void send_call(EeJob* job, const EeServer* srv) {
    // The data must be in the EE server's receive buffer before the packet announces it. That
    // buffer is shared by all calls to the server, which is one reason only one call is out at a
    // time.
    if (job->size && !rt_copy_to_guest(srv->buffer, job->data, job->size))
        rt_log("iop", "IOP->EE call %X: receive buffer %08X is outside EE memory", job->id, srv->buffer);
    u8 p[56] = {};
    set32(p + 0, 56);
    set32(p + 8, SIF_CMD_RPC_CALL);
    set32(p + 20, SIF_PKT_ADDR);
    set32(p + 28, 0x1E100 + job->id);
    set32(p + 32, job->fn);
    set32(p + 36, job->size);
    set32(p + 48, 1);
    set32(p + 52, srv->addr);
    send_to_ee(p, sizeof p);
    sif.ee_busy = 2;
    sif.ee_sent_at = sif_clock();
}

// Moves the head job one step on when nothing is in flight: a call if its EE server is already
// known, otherwise a bind, whose answer makes ee_answered send the call. The caller holds ee_lock.
void ee_job_next() {
    if (sif.ee_head == sif.ee_tail) return;
    if (rt_verbose > 2)
        rt_log("iop", "IOP->EE queue: %d waiting, busy %d",
               (int)((sif.ee_tail - sif.ee_head) % SIF_JOB_SLOTS), sif.ee_busy);
    if (sif.ee_busy != 0) return;
    EeJob* job = &sif.ee_jobs[sif.ee_head];
    // ee_nservers counts all binds ever answered, so it can pass the table's size; only the filled
    // entries are searched.
    u32 n = sif.ee_nservers < (u32)SIF_EE_SERVERS ? sif.ee_nservers : (u32)SIF_EE_SERVERS;
    for (u32 i = 0; i < n; i++) {
        if (sif.ee_servers[i].id == job->id && sif.ee_servers[i].addr != 0) {
            send_call(job, &sif.ee_servers[i]);
            return;
        }
    }
    u8 p[36] = {};
    set32(p + 0, 36);
    set32(p + 8, SIF_CMD_RPC_BIND);
    set32(p + 20, SIF_PKT_ADDR);
    set32(p + 28, 0x1E100 + job->id);
    set32(p + 32, job->id);
    send_to_ee(p, sizeof p);
    sif.ee_busy = 1;
}

void ee_answered() {
    u32 answered = cmd_word(32);
    if (rt_verbose > 2) rt_log("iop", "RPC_END from the EE for %08X", answered);
    std::lock_guard<std::mutex> lock(ee_lock);
    if (sif.ee_head == sif.ee_tail) return;  // no call of ours is out
    EeJob* job = &sif.ee_jobs[sif.ee_head];
    if (answered == SIF_CMD_RPC_BIND && sif.ee_busy == 1) {
        u32 server = cmd_word(36);
        // The job stays at the head with ee_busy back at 0, so the iop_kick that ends do_command
        // sends the bind again. This repeats until the EE has registered the server.
        if (server == 0) {
            rt_log("iop", "EE server %X not registered yet", job->id);
            sif.ee_busy = 0;
            return;
        }
        // Once the table is full the oldest entry is overwritten; a server that falls out is
        // simply bound again on its next call.
        EeServer* s = &sif.ee_servers[sif.ee_nservers % SIF_EE_SERVERS];
        *s = {job->id, server, cmd_word(40)};
        sif.ee_nservers++;
        send_call(job, s);
    } else if (answered == SIF_CMD_RPC_CALL && sif.ee_busy == 2) {
        // Both the idle mark and the new head must be set before ee_job_next, which does nothing
        // while a call is in flight and would otherwise send the finished job again.
        sif.ee_busy = 0;
        sif.ee_head = (sif.ee_head + 1) % SIF_JOB_SLOTS;
        ee_job_next();
    }
}

// ---- Command packets from the EE ----

void do_bind() {
    u32 id = cmd_word(32);
    IopServer* s = find_server(id);
    if (!s && iop_nservers < SIF_MAX_SERVERS) {
        // iop_nservers is the index the new server is about to take, so each made-up name has a
        // slot of its own.
        char* name = sif.unknown_names[iop_nservers];
        std::snprintf(name, sizeof sif.unknown_names[0], "unknown-%08X", id);
        iop_register_server(id, name, unknown_server);
        s = find_server(id);
    }
    if (!s) {
        rt_log("iop", "bind to server %08X (%s)", id, "not implemented");
        rpc_end(SIF_CMD_RPC_BIND, 0, 0);
        return;
    }
    rt_log("iop", "bind to server %08X (%s)", id, s->name);
    // The server's id is given as its address. The EE sends that word back in each call, where
    // do_call looks it up, and sends its request data to the buffer named here.
    rpc_end(SIF_CMD_RPC_BIND, s->id, s->buffer);
}

void do_call(EeCtx* c) {
    u32 fn = cmd_word(32), send = cmd_word(36), raddr = cmd_word(40), rsize = cmd_word(44);
    u32 id = cmd_word(52);
    u32 rcap = rsize < SIF_REPLY_MAX ? rsize : SIF_REPLY_MAX;
    IopServer* s = find_server(id);
    // Cleared first because the whole reply area is copied to the EE whatever size the handler
    // returns; words it leaves alone must read as zero, not as an earlier call's reply.
    std::memset(out, 0, rcap);
    iop_current_sid = id;
    if (s) {
        // Only a warning, as the data arrived with an earlier transfer. It is limited to buffers
        // from 0x100000 up, where the automatically assigned ones lie back to back and an overflow
        // runs into the next server's.
        if (send > SIF_SERVER_BUFFER_SIZE && s->buffer > 0xFFFFF)
            rt_log("iop", "call to %s: %u bytes overflow its receive buffer", s->name, send);
        if (s->handler) {
            // The request is cut at the end of IOP memory, so the handler's
            // pointer plus size never leaves the block.
            u32 at = s->buffer & IOP_RAM_MASK;
            u32 room = IOP_RAM_SIZE - at;
            s->handler(c, fn, iop_ram + at, send < room ? send : room, out, rcap);
        } else {
            rt_log("iop", "call %08X fn %u (%u bytes in, %u out): server not implemented", id, fn, send, rsize);
        }
    } else {
        rt_log("iop", "call %08X fn %u (%u bytes in, %u out): server not implemented", id, fn, send, rsize);
    }
    // The reply is copied before RPC_END is queued, so the EE finds it complete when it is told of
    // the end. The end is sent even if the copy fails, or the EE would wait forever.
    if (raddr && rsize && !rt_copy_to_guest(raddr, out, rcap))
        rt_log("iop", "call %08X fn %u: reply of %u bytes to %08X is outside EE memory", id, fn, rcap, raddr);
    rpc_end(SIF_CMD_RPC_CALL, id, s ? s->buffer : 0);
}

// The EE reads IOP memory: the bytes are copied at once, and RPC_END follows even for a zero size
// or a refused range so that the caller is released.
void do_rdata() {
    u32 src = cmd_word(32), dst = cmd_word(36), size = cmd_word(40);
    u8* p = size ? rt_guest_range(dst, size) : nullptr;
    if (p)
        iop_read_wrap(src, p, size);
    else if (size)
        rt_log("iop", "RPC_RDATA of %u bytes to %08X is outside EE memory", size, dst);
    rpc_end(SIF_CMD_RPC_RDATA, 0, 0);
}

void do_command(EeCtx* c) {
    u32 id = cmd_word(8);
    switch (id) {
    case SIF_CMD_CHANGE_SADDR:
    case SIF_CMD_INIT_CMD: {
        // Drops the top three address bits, which select a view of memory and not a place in it:
        // 0x20345680 becomes 0x00345680.
        u32 addr = cmd_word(16) & 0x1FFFFFFF;
        sif.ee_pktbuf.store(addr);
        const char* what = id == SIF_CMD_INIT_CMD ? "INIT_CMD" : "CHANGE_SADDR";
        rt_log("iop", "%s: EE receive buffer %08X", what, addr);
        if (id == SIF_CMD_INIT_CMD) {
            u32 opt = cmd_word(12);
            rt_log("iop", "INIT_CMD opt %u", opt);
            // Only this form is answered: a SET_SREG packet that puts 1 in the EE library's
            // register 0. The receive buffer is already stored above, so the packet can be
            // delivered.
            if (opt == 1) {
                u8 p[24] = {};
                set32(p + 0, 24);
                set32(p + 8, SIF_CMD_SET_SREG);
                set32(p + 16, 0);
                set32(p + 20, 1);
                send_to_ee(p, sizeof p);
            }
        }
        break;
    }
    case SIF_CMD_SET_SREG:
        break;
    case SIF_CMD_RPC_BIND:
        do_bind();
        break;
    case SIF_CMD_RPC_CALL:
        do_call(c);
        break;
    case SIF_CMD_RPC_RDATA:
        do_rdata();
        break;
    case SIF_CMD_RPC_END:
        ee_answered();
        break;
    default:
        rt_log("iop", "command %08X not implemented", id);
        break;
    }
    // A command may have freed the way for the next IOP-to-EE call, and this is also where an
    // unanswered one is noticed. It takes ee_lock itself, so ee_answered must have released it by
    // now.
    iop_kick(c);
}

}  // namespace

// A pointer to `len` bytes at the wrapped address, or null when they would run past the end of IOP
// memory. Unlike the copy helpers it cannot wrap, since the caller gets one continuous block.
u8* iop_mem(u32 addr, u32 len) {
    addr &= IOP_RAM_MASK;
    if (len > IOP_RAM_SIZE - addr) return nullptr;
    return iop_ram + addr;
}

void sif_init() {
    std::memset(sif.regs, 0, sizeof sif.regs);
    std::memset(sif.sysregs, 0, sizeof sif.sysregs);
    // The EE reads this register to learn where to send command packets; iop_receive acts on a
    // packet only at this address.
    sif.regs[2] = SIF_CMD_BUFFER;
    sif.regs[4] = 0x70000;
}

void iop_init() {
    // Everything starts afresh: IOP memory, registers, rings and servers.
    std::memset(iop_ram, 0, sizeof iop_ram);
    {
        // IOP threads may be queueing calls, so the call ring is reset under its lock. next_buff
        // must be reset here, before iop_services_init below hands out the receive buffers.
        std::lock_guard<std::mutex> lock(ee_lock);
        sif.dma_id = 0;
        sif.qtail.store(0);
        sif.qhead.store(0);
        sif.ee_pktbuf.store(0);
        sif.next_buff = SIF_SERVER_BUFFERS;
        sif.ee_head = sif.ee_tail = 0;
        sif.ee_busy = 0;
        sif.ee_sent_at = 0;
        sif.ee_nservers = 0;
        std::memset(sif.ee_servers, 0, sizeof sif.ee_servers);
    }
    std::memset(iop_servers, 0, sizeof iop_servers);
    iop_nservers = 0;
    iop_current_sid = 0;
    sif_init();
    iop_services_init();
}

u32 sif_syscall(EeCtx* c, int number, int, u32 a0, u32 a1, u32) {
    switch (number) {
    case 118:  // sceSifDmaStat: every transfer has finished
        return 0xFFFFFFFF;
    case 119:  // sceSifSetDma
        // Records are handled in order, and a command packet is acted on inside iop_receive. A
        // call's data must therefore come in an earlier record than its packet. The first
        // unreadable record ends the list.
        for (u32 i = 0; i < a1; i++) {
            u8 rec[16];
            if (!rt_copy_from_guest(rec, a0 + 16 * i, 16)) {
                rt_log("iop", "sceSifSetDma: transfer record at %08X is outside EE memory", a0 + 16 * i);
                break;
            }
            iop_receive(c, get32(rec), get32(rec + 4), get32(rec + 8));
        }
        // The first transfer after iop_init gets id 1; the id is not needed later, because
        // function 118 reports any transfer as finished.
        return ++sif.dma_id;
    case 120:  // sceSifSetDChain
        return 0;
    case 121:  // sceSifSetReg
        // A set top bit selects the software registers by the low five bits, so 0x80000002 is
        // sysregs[2]. Of the others, 3 and 4 collect bits: writing 1 to register 4 after a reset
        // gives 0x70001. Numbers from 8 up are ignored.
        if (a0 & 0x80000000)
            sif.sysregs[a0 & 31] = a1;
        else if (a0 == 3 || a0 == 4)
            sif.regs[a0] |= a1;
        else if (a0 < 8)
            sif.regs[a0] = a1;
        return 0;
    case 122:  // sceSifGetReg
        if (a0 & 0x80000000) return sif.sysregs[a0 & 31];
        if (a0 < 8) return sif.regs[a0];
        return 0;
    default:
        rt_log("iop", "SIF call %d not implemented", number);
        return 0;
    }
}

void iop_receive(EeCtx* c, u32 src, u32 dst, u32 size) {
    dst &= IOP_RAM_MASK;
    if (size == 0) return;  // nothing arrived; a stale packet is not acted on again
    const u8* from = rt_guest_range(src, size);
    if (!from) {
        rt_log("iop", "SIF transfer of %u bytes from %08X refused: outside EE memory", size, src);
        return;
    }
    // The bytes must be in IOP memory before the two calls below, which work on what has just
    // landed there.
    iop_write_wrap(dst, from, size);
    cri_adxi_dma(c, dst, size);
    if (dst == SIF_CMD_BUFFER) do_command(c);
}

void iop_register_server(u32 id, const char* name, IopHandler handler) {
    // Registering a known id swaps the name and handler but keeps the buffer, so an EE client that
    // is already bound still sends to the right place.
    if (IopServer* s = find_server(id)) {
        s->name = name;
        s->handler = handler;
        return;
    }
    if (iop_nservers >= SIF_MAX_SERVERS) return;
    iop_servers[iop_nservers++] = {id, name, handler, sif.next_buff};
    sif.next_buff += SIF_SERVER_BUFFER_SIZE;
}

// Moves the place do_call reads requests from and later bind answers name; an unknown id changes
// nothing.
void iop_set_server_buffer(u32 id, u32 buffer) {
    for (int i = 0; i < iop_nservers; i++)
        if (iop_servers[i].id == id) iop_servers[i].buffer = buffer;
}

const IopServer* iop_find_server(u32 id) { return find_server(id); }

void send_to_ee(const void* pkt, u32 len) {
    u32 tail = sif.qtail.load(), head = sif.qhead.load();
    // One slot always stays empty, so that equal indices can only mean an empty queue. When full,
    // the new packet is dropped and those already waiting are kept.
    if ((tail + 1) % SIF_QUEUE_SLOTS == head) {
        rt_log("iop", "reply queue full");
        return;
    }
    if (len > 64) len = 64;
    std::memset(sif.queue[tail], 0, 64);
    std::memcpy(sif.queue[tail], pkt, len);
    // The tail moves only after the slot is filled, so a reader without the lock never sees a
    // packet that is not there yet.
    sif.qtail.store((tail + 1) % SIF_QUEUE_SLOTS);
    rt_irq_pending.store(1);
    kernel_wake();
}

// Packets without a known EE buffer do not count as pending, since iop_deliver could not hand them
// over.
int iop_pending() {
    return sif.qhead.load() != sif.qtail.load() && sif.ee_pktbuf.load() != 0;
}

// The EE has a single packet buffer, so each packet is followed by its own interrupt before the
// next overwrites it. The buffer address is read anew each time, as the EE's handling may change
// it.
void iop_deliver(EeCtx* c, void (*raise)(EeCtx* c)) {
    while (sif.qhead.load() != sif.qtail.load() && sif.ee_pktbuf.load() != 0) {
        u32 head = sif.qhead.load();
        u32 at = sif.ee_pktbuf.load();
        const u8* p = sif.queue[head];
        // The packet's size is its first byte, rounded up to whole words and held to the 64-byte
        // slot: 56 gives 14 words, 255 would give 64 and is cut to 16.
        u32 size = p[0];
        u32 words = (size + 3) / 4;
        if (words > 16) words = 16;
        u32 id = get32(p + 8);
        bool ok = rt_copy_to_guest(at, p, words * 4);
        // The packet is taken off before the interrupt is raised, so a delivery started from
        // within it goes on with the next packet; a failed copy is also removed and cannot block
        // the queue.
        sif.qhead.store((head + 1) % SIF_QUEUE_SLOTS);
        if (!ok) {
            rt_log("iop", "EE receive buffer %08X is outside EE memory: packet %08X dropped", at, id);
            continue;
        }
        if (rt_verbose > 2) rt_log("iop", "-> EE packet %08X (%u bytes) at %08X", id, size, at);
        if (raise) raise(c);
    }
}

// Only queues the call, which is why IOP threads may use it without the kernel's lock; iop_kick
// sends it later. A full ring loses the call, oversized data is cut to SIF_JOB_MAX, and null data
// with a size sends zeros.
void iop_call_ee(u32 server, u32 fn, const void* data, u32 size) {
    {
        std::lock_guard<std::mutex> lock(ee_lock);
        if ((sif.ee_tail + 1) % SIF_JOB_SLOTS == sif.ee_head) {
            rt_log("iop", "IOP->EE queue full: call %X fn %X lost", server, fn);
            return;
        }
        EeJob* job = &sif.ee_jobs[sif.ee_tail];
        if (size > SIF_JOB_MAX) {
            rt_log("iop", "IOP->EE call of %u bytes cut", size);
            size = SIF_JOB_MAX;
        }
        job->id = server;
        job->fn = fn;
        job->size = size;
        if (size && data) std::memcpy(job->data, data, size);
        else if (size) std::memset(job->data, 0, size);
        sif.ee_tail = (sif.ee_tail + 1) % SIF_JOB_SLOTS;
    }
    // ee_lock is released before the kernel is woken, which keeps to the rule that the kernel's
    // lock is never taken after it.
    rt_irq_pending.store(1);
    kernel_wake();
}

// Starts the next waiting call if none is in flight. The caller must hold the kernel's lock, as
// this can put a packet in the reply ring.
void iop_kick(EeCtx*) {
    std::lock_guard<std::mutex> lock(ee_lock);
    // The unsigned difference stays right when the clock wraps. A call past the limit is given up
    // and removed, so that one silent EE server does not hold back the calls behind it.
    if (sif.ee_busy == 2 && sif_clock() - sif.ee_sent_at > SIF_CALL_TIMEOUT) {
        EeJob* job = &sif.ee_jobs[sif.ee_head];
        rt_log("iop", "the EE never answered call %X fn %X", job->id, job->fn);
        sif.ee_busy = 0;
        sif.ee_head = (sif.ee_head + 1) % SIF_JOB_SLOTS;
        ee_job_next();
    }
    ee_job_next();
}

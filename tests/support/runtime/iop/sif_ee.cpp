/*
 * Sends SIF packets from guest RAM to the IOP and collects the replies. send() stages a packet and
 * starts its transfer, but replies are gathered only in pump(), where capture() copies each one
 * from RECV into `replies`. init() tells the IOP where RECV is, so it goes before bind() and
 * call(). bind() records the server's request buffer, which call() looks up to place its data.
 * capture() is static and finds its object through `current`.
 */
#include "support/runtime/iop/sif_ee.h"

#include <cstring>

#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"

namespace {
SifEe* current = nullptr;
constexpr u32 RPC_OUT = 0x00140000;  // default reply area of rpc()
}

u32 SifPacket::word(u32 off) const {
    u32 v = 0;
    if (off + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

SifOut::SifOut(u32 size, u32 cmd) : bytes(size, 0) {
    set(0, size);
    set(8, cmd);
}

SifOut& SifOut::set(u32 off, u32 value) {
    if (bytes.size() < off + 4) bytes.resize(off + 4, 0);
    std::memcpy(bytes.data() + off, &value, 4);
    return *this;
}

SifEe::SifEe(EeCtx* ctx) : c(ctx) { current = this; }
SifEe::~SifEe() {
    // A newer helper may have taken over `current`; it must stay registered.
    if (current == this) current = nullptr;
}

u32 SifEe::dma(u32 src, u32 dst, u32 size) {
    u32 rec[4] = {src, dst, size, 0};
    // The transfer record sits 0x1000 past STAGE so it does not overwrite the packet send() has
    // just put there, which must therefore fit in 0x1000 bytes.
    rt_copy_to_guest(STAGE + 0x1000, rec, sizeof rec);
    return sif_syscall(c, 119, 0, STAGE + 0x1000, 1, 0);
}

u32 SifEe::dma_bytes(const void* data, u32 size, u32 dst) {
    rt_copy_to_guest(DATA, data, size);
    return dma(DATA, dst, size);
}

void SifEe::send(const SifOut& p) {
    rt_copy_to_guest(STAGE, p.bytes.data(), (u32)p.bytes.size());
    dma(STAGE, SIF_CMD_BUFFER, (u32)p.bytes.size());
}

void SifEe::init(u32 opt) {
    send(SifOut(32, SIF_CMD_INIT_CMD).set(12, opt).set(16, RECV));
    pump();
}

void SifEe::capture(EeCtx*) {
    SifPacket p;
    u8 size = 0;
    rt_copy_from_guest(&size, RECV, 1);
    // The first byte holds the packet's size; 0 is read as 64 bytes.
    u32 n = size ? size : 64;
    p.bytes.resize(n);
    rt_copy_from_guest(p.bytes.data(), RECV, n);
    current->replies.push_back(p);
}

void SifEe::pump() {
    // Set again on each pump, since another SifEe may have been constructed in between.
    current = this;
    iop_kick(c);
    if (iop_pending()) iop_deliver(c, capture);
}

std::vector<SifPacket> SifEe::take() {
    std::vector<SifPacket> r;
    r.swap(replies);
    return r;
}

SifPacket SifEe::bind(u32 sid) {
    // Old replies are dropped so that the last one after the pump belongs to this request.
    take();
    record_++;
    send(SifOut(36, SIF_CMD_RPC_BIND)
             .set(16, record_)
             .set(20, 0x00123400)
             .set(24, 0x100 + record_)
             .set(28, 0x00122000)
             .set(32, sid));
    pump();
    std::vector<SifPacket> r = take();
    if (r.empty()) return SifPacket();
    // Word 36 is the server and word 40 its buffer. A zero server, which a reply too short for the
    // field also gives, is not recorded.
    if (r.back().word(36)) buffers_[r.back().word(36)] = r.back().word(40);
    return r.back();
}

SifPacket SifEe::call(u32 server, u32 fn, const void* req, u32 req_size, u32 raddr, u32 rsize) {
    take();
    auto it = buffers_.find(server);
    // For a server that bind() has not recorded, the data is not sent, yet the call packet still
    // goes out with req_size.
    if (req_size && it != buffers_.end()) dma_bytes(req, req_size, it->second);
    record_++;
    send(SifOut(56, SIF_CMD_RPC_CALL)
             .set(16, record_)
             .set(20, 0x00123400)
             .set(24, 0x100 + record_)
             .set(28, 0x00122000)
             .set(32, fn)
             .set(36, req_size)
             .set(40, raddr)
             .set(44, rsize)
             .set(48, 0)
             .set(52, server));
    pump();
    std::vector<SifPacket> r = take();
    return r.empty() ? SifPacket() : r.back();
}

std::vector<u8> SifEe::rpc(u32 sid, u32 fn, const std::vector<u8>& req, u32 rsize) {
    u32 server = bind(sid).word(36);
    // The 0xEE fill makes reply bytes the server never wrote stand out.
    rt_fill_guest(RPC_OUT, 0xEE, rsize);
    call(server, fn, req.data(), (u32)req.size(), RPC_OUT, rsize);
    std::vector<u8> out(rsize);
    rt_copy_from_guest(out.data(), RPC_OUT, rsize);
    return out;
}

// Copies the words in host byte order, so the result is little-endian only on a little-endian
// host.
std::vector<u8> le_words(const std::vector<u32>& words) {
    std::vector<u8> b(words.size() * 4);
    std::memcpy(b.data(), words.data(), b.size());
    return b;
}

u32 le_word(const std::vector<u8>& bytes, u32 off) {
    u32 v = 0;
    if (off + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

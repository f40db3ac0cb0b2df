// Plays the EE side of SIF for tests: builds packets in guest RAM, sends
// them with the SIF DMA system call, and runs the IOP steps of the kernel's
// interrupt pass, capturing every reply packet as the EE library's
// interrupt handler would see it in its receive buffer.
#pragma once
#include <map>
#include <vector>

#include "runtime/ee/memory.h"

struct SifPacket {
    std::vector<u8> bytes;
    u32 word(u32 off) const;
    u32 cmd() const { return word(8); }
    u32 size() const { return bytes.empty() ? 0 : bytes[0]; }
};

// A packet under construction: a zeroed body of `size` bytes with its size
// word and command id filled in.
struct SifOut {
    SifOut(u32 size, u32 cmd);
    SifOut& set(u32 off, u32 value);
    std::vector<u8> bytes;
};

class SifEe {
public:
    // Guest RAM the helper uses.
    static constexpr u32 RECV = 0x00180000;   // the EE library's receive buffer
    static constexpr u32 STAGE = 0x00170000;  // outgoing packets and transfer records
    static constexpr u32 DATA = 0x00100000;   // request data staged for DMA (256 KiB)

    explicit SifEe(EeCtx* c);
    ~SifEe();

    // One transfer from EE `src` to IOP `dst` through sceSifSetDma; its id.
    u32 dma(u32 src, u32 dst, u32 size);
    // Stages `data` at DATA and sends it to IOP `dst`.
    u32 dma_bytes(const void* data, u32 size, u32 dst);
    // Sends a command packet to the IOP command buffer (no pump).
    void send(const SifOut& p);
    // Announces the receive buffer with INIT_CMD (option `opt`) and pumps.
    void init(u32 opt = 0);
    // The IOP steps of the interrupt pass: iop_kick, then, while the IOP
    // has something to deliver, iop_deliver with the capturing handler.
    void pump();
    // Binds server `sid`, pumps and returns the answer (RPC_END); remembers
    // the buffer the answer names for later calls to that server.
    SifPacket bind(u32 sid);
    // Calls function `fn` of `server` (the bind's answer) with `req` DMAed to
    // its buffer first, the reply going to `raddr`/`rsize`; pumps and returns
    // the answer, or an empty packet when none came.
    SifPacket call(u32 server, u32 fn, const void* req, u32 req_size, u32 raddr, u32 rsize);
    // Binds `sid` and calls it; the reply bytes read back from guest memory.
    std::vector<u8> rpc(u32 sid, u32 fn, const std::vector<u8>& req, u32 rsize);
    // Replies captured so far, in order; take() also forgets them.
    std::vector<SifPacket> replies;
    std::vector<SifPacket> take();

    EeCtx* c;

private:
    static void capture(EeCtx* c);
    std::map<u32, u32> buffers_;
    u32 record_ = 0;
};

// Little-endian helpers for request and reply bodies.
std::vector<u8> le_words(const std::vector<u32>& words);
u32 le_word(const std::vector<u8>& bytes, u32 off);

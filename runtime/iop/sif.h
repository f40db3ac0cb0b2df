// The IOP end of SIF: IOP memory, SIF DMA, command packets, RPC servers,
// the queue of replies to the EE and the queue of IOP-to-EE calls.
#pragma once
#include "runtime/ee/memory.h"

// IOP memory: 8 MiB, every IOP address taken modulo 8 MiB.
constexpr u32 IOP_RAM_SIZE = 0x800000;
constexpr u32 IOP_RAM_MASK = IOP_RAM_SIZE - 1;
constexpr u32 IOP_RAM_SLACK = 16;
extern u8 iop_ram[IOP_RAM_SIZE + IOP_RAM_SLACK];
// Host pointer for `len` bytes at IOP address `addr` (taken modulo 8 MiB),
// or null when the range would run past the end of IOP memory.
u8* iop_mem(u32 addr, u32 len);

constexpr u32 SIF_CMD_BUFFER = 0x1F000;  // EE transfers here are command packets
constexpr u32 SIF_PKT_ADDR = 0x1E000;    // packet address of IOP-to-EE packets
constexpr u32 SIF_SERVER_BUFFERS = 0x100000;
constexpr u32 SIF_SERVER_BUFFER_SIZE = 0x3000;
constexpr u32 SIF_REPLY_MAX = 0x10000;   // largest RPC reply copied back
constexpr int SIF_MAX_SERVERS = 64;
constexpr int SIF_QUEUE_SLOTS = 64;      // reply ring (holds 63)
constexpr int SIF_JOB_SLOTS = 32;        // IOP-to-EE call ring (holds 31)
constexpr u32 SIF_JOB_MAX = 4096;        // largest IOP-to-EE call
constexpr int SIF_EE_SERVERS = 16;
constexpr u32 SIF_CALL_TIMEOUT = 120;    // vertical blanks an EE server may take

// Command ids.
enum : u32 {
    SIF_CMD_CHANGE_SADDR = 0x80000000,
    SIF_CMD_SET_SREG = 0x80000001,
    SIF_CMD_INIT_CMD = 0x80000002,
    SIF_CMD_RPC_END = 0x80000008,
    SIF_CMD_RPC_BIND = 0x80000009,
    SIF_CMD_RPC_CALL = 0x8000000A,
    SIF_CMD_RPC_RDATA = 0x8000000C,
};

// An RPC server's handler: (context, function number, request in IOP
// memory, request size, zeroed reply area, reply size) -> reply bytes
// written. The request size is cut so the request never leaves IOP memory;
// the reply area holds SIF_REPLY_MAX bytes and reply_size is at most that.
typedef u32 (*IopHandler)(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);

struct IopServer {
    u32 id;
    const char* name;
    IopHandler handler;  // null: calls are logged and answered with zeros
    u32 buffer;          // IOP address of the receive buffer
};

extern IopServer iop_servers[SIF_MAX_SERVERS];
extern int iop_nservers;
// The server id of the call being served.
extern u32 iop_current_sid;
// The vertical-blank clock of the IOP-to-EE call time-out
// (kernel_vblank_count unless a test fixture replaces it).
extern u32 (*sif_clock)();

// SIF registers at start: the command buffer address and the IOP's
// booted / SIF ready / command layer ready flags.
void sif_init();
// One EE-to-IOP transfer of `size` bytes from EE `src` to IOP `dst`.
void iop_receive(EeCtx* c, u32 src, u32 dst, u32 size);
// Registers a server or, for a known id, replaces its name and handler.
void iop_register_server(u32 id, const char* name, IopHandler handler);
void iop_set_server_buffer(u32 id, u32 buffer);
const IopServer* iop_find_server(u32 id);
// Queues a packet (at most 64 bytes) for the EE.
void send_to_ee(const void* pkt, u32 len);
// Queues a call from an IOP module to an EE server; safe from IOP threads.
void iop_call_ee(u32 server, u32 fn, const void* data, u32 size);

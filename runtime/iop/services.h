// The IOP servers the runtime provides: a fixed table registered once at
// IOP start, a few that do real work (IOP heap, module loader, pads, the
// fallback sound driver) and logging stubs for the rest, whose work is done
// on the EE side.
#pragma once
#include "runtime/ee/memory.h"

// Registers the built-in servers in their fixed order (the n-th gets the
// receive buffer 0x100000 + 0x3000 * n) and resets their state: the heap,
// module ids, pad areas and the settings read on first use.
void iop_services_init();

u32 srv_rodivo(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_fileio(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_iopheap(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_loadfile(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_cdvd_init(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_cdvd_s(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_cdvd_n(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_cdvd_search(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_cdvd_ready(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_pad(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_pad_ext(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_mc(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_libsd(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_dbc(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);
u32 srv_mc2(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);

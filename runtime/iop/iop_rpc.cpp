// SIF RPC between the interpreted modules and the EE. A module registers a
// server with the EE side under the handler lle_rpc and serves it from a
// thread in n_SifRpcLoop; an EE call hands its request to that thread and
// waits for the reply. A module's own calls to EE servers are queued for the
// EE through iop_call_ee.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"

int iop_rpc_watchdog_ms = 2000;

namespace {

struct ModuleServer {
    u32 data, id, function, buffer, queue;
};
ModuleServer servers[IOP_MODULE_SERVERS];
int nservers = 0;

struct Client {
    u32 addr, id;
};
Client clients[IOP_MODULE_CLIENTS];
int nclients = 0;

// The one request in flight, under the IOP lock.
struct Request {
    int active;  // an EE caller owns the record until it has the reply
    int pending, done;
    u32 sid, fn, req_size, reply_size;
    u8* reply;
};
Request req;
// Wakes the EE thread waiting in lle_rpc, and EE threads waiting for their
// turn to send. Never destroyed, as the kernel's own conditions.
std::condition_variable& req_cv = *new std::condition_variable;

const ModuleServer* server_of(u32 sid, u32 queue) {
    for (int i = 0; i < nservers; i++)
        if (servers[i].id == sid && servers[i].queue == queue) return &servers[i];
    return nullptr;
}

void log_words(const char* head, const u8* p, u32 size) {
    u32 w[8] = {};
    if (p && size) std::memcpy(w, p, size < 32 ? size : 32);
    rt_log("iop", "%s %08X %08X %08X %08X %08X %08X %08X %08X", head, w[0], w[1], w[2], w[3], w[4], w[5], w[6],
           w[7]);
}

// The EE side's handler for every id a module registered: runs on the EE
// thread serving the call and waits for the module's loop to answer.
u32 lle_rpc(EeCtx*, u32 fn, u8* request, u32 req_size, u8* reply, u32 reply_size) {
    const u32 sid = iop_current_sid;
    if (rt_verbose > 1) rt_log("iop", "EE -> %X fn %X (%u bytes, %u back)", sid, fn, req_size, reply_size);
    {
        std::unique_lock<std::mutex> lk(iop_kernel_mutex());
        const auto step = std::chrono::milliseconds(iop_rpc_watchdog_ms > 0 ? iop_rpc_watchdog_ms : 1);
        // The watchdog: a module that never answers is reported, each time
        // another watchdog period has passed, rather than hanging silently.
        int periods = 0;
        auto watch = [&](const char* what) {
            periods++;
            rt_log("iop", "EE call to module server %X fn %X: %s for %d ms", sid, fn, what,
                   periods * (int)step.count());
        };
        while (req.active) {
            if (!req_cv.wait_for(lk, step, [] { return !req.active; })) watch("waiting for an earlier call");
        }
        req = {1, 1, 0, sid, fn, req_size, reply_size, reply};
        iop_rpc_wake_loops();
        periods = 0;
        while (!req.done) {
            if (!req_cv.wait_for(lk, step, [] { return req.done != 0; })) watch("no answer");
        }
        if (periods) rt_log("iop", "EE call to module server %X fn %X answered", sid, fn);
        req = {};
        req_cv.notify_all();
    }
    if (rt_verbose > 1) {
        log_words("  in ", request, req_size);
        log_words("  out", reply, reply_size);
    }
    return reply_size;
}

}  // namespace

// Called by the IOP reset, which holds the IOP lock.
void iop_rpc_reset() {
    nservers = 0;
    nclients = 0;
    req = {};
    req_cv.notify_all();
}

void n_SifSetRpcQueue(IopCpu* c) {
    iop_wr32(iop_arg(c, 0), iop_arg(c, 1));
    c->r[2] = 0;
}

void n_SifRegisterRpc(IopCpu* c) {
    const u32 data = iop_arg(c, 0), id = iop_arg(c, 1), function = iop_arg(c, 2);
    const u32 buffer = iop_arg(c, 3) & IOP_RAM_MASK, queue = iop_arg(c, 6);
    // A module registering an id again replaces its record, as the EE side
    // replaces its handler.
    int i = 0;
    while (i < nservers && servers[i].id != id) i++;
    if (i < IOP_MODULE_SERVERS) {
        servers[i] = {data, id, function, buffer, queue};
        if (i == nservers) nservers++;
    } else {
        // Not offered to the EE either: no loop would ever answer its calls.
        rt_log("iop", "RPC server %X: no room for another module server", id);
        c->r[2] = 0;
        return;
    }
    iop_register_server(id, "iop-module", lle_rpc);
    iop_set_server_buffer(id, buffer);
    rt_log("iop", "RPC server %X: function %08X, buffer %08X", id, function, buffer);
    c->r[2] = 0;
}

void n_SifRpcLoop(IopCpu* c) {
    const u32 queue = iop_arg(c, 0);
    for (;;) {
        const ModuleServer* s = req.pending ? server_of(req.sid, queue) : nullptr;
        if (s) {
            req.pending = 0;
            const u32 out = iop_call(c, s->function, req.fn, s->buffer, req.req_size);
            if (req.reply && out && req.reply_size) {
                // The reply stays inside IOP memory.
                const u32 at = out & IOP_RAM_MASK;
                const u32 n = req.reply_size < IOP_RAM_SIZE - at ? req.reply_size : IOP_RAM_SIZE - at;
                std::memcpy(req.reply, iop_ram + at, n);
            }
            req.done = 1;
            req_cv.notify_all();
            continue;
        }
        if (!iop_rpc_block(queue)) {
            rt_log("iop", "SifRpcLoop called outside an IOP thread");
            c->r[2] = 0;
            return;
        }
    }
}

void n_SifBindRpc(IopCpu* c) {
    const u32 client = iop_arg(c, 0), id = iop_arg(c, 1);
    int i = 0;
    while (i < nclients && clients[i].addr != client) i++;
    if (i < IOP_MODULE_CLIENTS) {
        clients[i] = {client, id};
        if (i == nclients) nclients++;
    } else {
        rt_log("iop", "SifBindRpc %X: no room for another client", id);
    }
    // The module's bind loop waits for a server pointer in the client.
    iop_wr32(client + 36, 0x1F00);
    c->r[2] = 0;
}

void n_SifCallRpc(IopCpu* c) {
    const u32 client = iop_arg(c, 0), fn = iop_arg(c, 1);
    const u32 send = iop_arg(c, 3) & IOP_RAM_MASK, end_fn = iop_arg(c, 7), end_arg = iop_arg(c, 8);
    u32 size = iop_arg(c, 4);
    if (size > IOP_RAM_SIZE - send) size = IOP_RAM_SIZE - send;
    u32 id = 0;
    for (int i = 0; i < nclients; i++)
        if (clients[i].addr == client) id = clients[i].id;
    if (rt_verbose > 2 || (rt_verbose == 2 && fn != 87)) rt_log("iop", "IOP -> EE %X fn %X (%u bytes)", id, fn, size);
    iop_call_ee(id, fn, iop_ram + send, size);
    if (end_fn) iop_call(c, end_fn, end_arg);
    c->r[2] = 0;
}

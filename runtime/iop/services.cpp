// The built-in IOP servers. Handlers run inside the RPC dispatch, on the EE
// thread that made the call, under the EE kernel's lock.
#include "runtime/iop/services.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "runtime/iop/sif.h"

namespace {

// The IOP heap that srv_iopheap hands out lies above the servers' receive buffers, which start at
// 0x100000. A block may end exactly at HEAP_END but not past it.
constexpr u32 HEAP_START = 0x200000;
constexpr u64 HEAP_END = 0x800000;

// heap_next is kept in 64 bits: a huge request can never wrap it back into
// the heap and hand out memory that overlaps earlier blocks.
u64 heap_next = HEAP_START;
u32 next_id = 1;
int snd_hle = -1;     // QORVEL_SND_HLE, read on first use
u8 told[64];          // first-call log of the fallback sound driver

// Request word `i`, zero past the end of the request.
u32 req_word(const u8* req, u32 size, u32 i) {
    // Missing bytes read as zero, so a cut request cannot leak what lies behind it. With a 6-byte
    // request, word 1 takes bytes 4 and 5 and leaves its upper two bytes zero.
    u8 w[4] = {};
    for (u32 k = 0; k < 4; k++)
        if (4 * i + k < size) w[k] = req[4 * i + k];
    return rt_load_<u32>(w);
}

// Writes reply word `i` when it fits in the reply.
void reply_word(u8* reply, u32 size, u32 i, u32 v) {
    // A word that fits only in part is dropped whole: a 6-byte reply takes word 0 and ignores word
    // 1.
    if (4 * i + 4 <= size) rt_store_<u32>(reply + 4 * i, v);
}

u32 min_u32(u32 a, u32 b) { return a < b ? a : b; }

// True when QORVEL_SND_HLE holds a nonzero number. The answer is kept in snd_hle (-1 means not
// read yet) until iop_services_init forgets it.
bool sound_modules_off() {
    if (snd_hle < 0) {
        const char* v = std::getenv("QORVEL_SND_HLE");
        snd_hle = v && std::atoi(v) != 0;
    }
    return snd_hle == 1;
}

// Logs at most the first 64 request bytes, with a dot for each unprintable one, and returns 0 so
// that a handler can end with it. The reply is left as the caller zeroed it.
u32 dump_request(const char* name, u32 fn, const u8* req, u32 req_size, u32 reply_size) {
    char text[65];
    u32 n = min_u32(req_size, 64);
    for (u32 i = 0; i < n; i++) text[i] = req[i] >= 0x20 && req[i] < 0x7F ? (char)req[i] : '.';
    text[n] = 0;
    rt_log("iop", "%s fn %u, %u bytes in, %u out: \"%s\"", name, fn, req_size, reply_size, text);
    return 0;
}

void rodivo_init() { std::memset(told, 0, sizeof told); }

}  // namespace

void iop_services_init() {
    heap_next = HEAP_START;
    next_id = 1;
    snd_hle = -1;
    pad_reset();
    rodivo_init();
    // The order of these calls fixes each server's receive buffer: rodivo gets 0x100000, fileio
    // 0x103000, iopheap 0x106000. A server inserted in the middle would shift the buffers of all
    // that follow. The buffer counter must be back at its start before this runs, which iop_init
    // sees to.
    iop_register_server(0x7073, "rodivo", srv_rodivo);
    iop_register_server(0x80000001, "fileio", srv_fileio);
    iop_register_server(0x80000003, "iopheap", srv_iopheap);
    iop_register_server(0x80000006, "loadfile", srv_loadfile);
    iop_register_server(0x80000592, "cdvd-init", srv_cdvd_init);
    iop_register_server(0x80000593, "cdvd-scmd", srv_cdvd_s);
    iop_register_server(0x80000595, "cdvd-ncmd", srv_cdvd_n);
    iop_register_server(0x80000596, "cdvd-search", srv_cdvd_search);
    iop_register_server(0x80000597, "cdvd-ready", srv_cdvd_ready);
    iop_register_server(0x80000100, "pad", srv_pad);
    iop_register_server(0x80000101, "pad-ext", srv_pad_ext);
    iop_register_server(0x80000400, "mcserv", srv_mc);
    iop_register_server(0x80000701, "libsd", srv_libsd);
    iop_register_server(0x80001300, "dbc", srv_dbc);
    iop_register_server(0x90000200, "cri-adxi", srv_cri_adxi);
    iop_register_server(0x80001400, "mc2", srv_mc2);
}

u32 srv_rodivo(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    u32 a = req_size >= 4 ? req_word(req, req_size, 0) : 0;
    // The top bit only marks the call as a waiting one in the log; the function number is the
    // other 31 bits.
    u32 f = fn & 0x7FFFFFFF;
    // The counter stops at its top so a function is never logged twice.
    if (f < 64 && told[f] < 0xFF && told[f]++ == 0)
        rt_log("rodivo", "fn %s%X (arg %08X, %u bytes in, %u out)", (fn & 0x80000000) ? "wait " : "", f, a,
               req_size, reply_size);
    if (reply_size < 4) return 0;
    u32 n = min_u32(reply_size, 16);
    // At most 16 bytes are answered, all zero except the first word for functions 0 and 14.
    std::memset(reply, 0, n);
    rt_store_<u32>(reply, f == 0 || f == 14 ? 0x1C0000 : 0);
    return n;
}

u32 srv_iopheap(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    if (fn == 1) {
        // Sizes round up to 64 bytes, in 64 bits so that the addition cannot overflow: a request
        // of 100 takes 128 bytes, and the first block after a reset is 0x200000, the second
        // 0x200080.
        u64 size = ((u64)req_word(req, req_size, 0) + 63) & ~(u64)63;
        u64 end = heap_next + size;
        u32 answer = (u32)heap_next;
        heap_next = end;
        if (end > HEAP_END) {
            rt_log("iop", "IOP heap exhausted");
            answer = 0;
        }
        rt_log("iop", "iopheap alloc %llu bytes -> %08X", (unsigned long long)size, answer);
        reply_word(reply, reply_size, 0, answer);
        return 4;
    }
    // Answers 0 and leaves heap_next alone: the heap only grows, and no block is reused until
    // iop_services_init resets it.
    if (fn == 2) {
        reply_word(reply, reply_size, 0, 0);
        return 4;
    }
    return dump_request("iopheap", fn, req, req_size, reply_size);
}

u32 srv_loadfile(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    if (fn == 255) {
        reply_word(reply, reply_size, 0, 0x30303832);  // "2800"
        return 4;
    }
    if (fn > 1) return dump_request("loadfile", fn, req, req_size, reply_size);
    // The path at request offset 8, up to its zero or the request's end.
    std::string path;
    for (u32 i = 8; i < req_size && req[i] && path.size() < 1024; i++) path.push_back((char)req[i]);
    rt_log("iop", "LoadModule %s", path.c_str());
    // Matched anywhere in the path and with exact case; the leading backslash keeps a longer file
    // name that merely ends the same way from matching.
    static const char* const sound_modules[] = {"\\SDRDRV.IRX", "\\MODHSYN.IRX", "\\RODIVO.IRX"};
    if (!sound_modules_off()) {
        for (const char* m : sound_modules) {
            if (path.find(m) == std::string::npos) continue;
            if (iop_lle_load(path.c_str()) != 0)
                rt_log("iop", "%s could not run: the sound effects stay silent", path.c_str());
            break;
        }
    }
    // The module gets a fresh id and a zero second word even when it was not run here or failed to
    // run, so the game's loading sequence carries on.
    reply_word(reply, reply_size, 0, next_id++);
    reply_word(reply, reply_size, 1, 0);
    return 8;
}

u32 srv_pad(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    // Words 1, 2 and 4 are the port, slot and EE address of the pad area; from then on pad_vblank
    // writes that port's records there.
    if (fn == 1 && req_word(req, req_size, 0) == 1)
        pad_open(req_word(req, req_size, 1), req_word(req, req_size, 2), req_word(req, req_size, 4));
    // Room for twelve words of eight hex digits and a space each, plus the closing zero.
    char words[12 * 9 + 1];
    int len = 0;
    words[0] = 0;
    for (u32 i = 0; i < 12 && 4 * i < req_size; i++)
        len += std::snprintf(words + len, sizeof words - len, "%08X ", req_word(req, req_size, i));
    rt_log("iop", "pad fn %u, %u in, %u out: %s", fn, req_size, reply_size, words);
    // Whatever the function, the answer is the same four words 0, 0, 0, 1; a shorter reply is left
    // zeroed.
    if (reply_size < 16) return 0;
    reply_word(reply, reply_size, 0, 0);
    reply_word(reply, reply_size, 1, 0);
    reply_word(reply, reply_size, 2, 0);
    reply_word(reply, reply_size, 3, 1);
    return 16;
}

// Defines a handler that only logs its request. Its caller sees an all-zero reply, since do_call
// clears the reply buffer first.
#define LOGGING_SERVER(fn_name, label)                                                         \
    u32 fn_name(EeCtx*, u32 fn, u8* req, u32 req_size, u8*, u32 reply_size) {                  \
        return dump_request(label, fn, req, req_size, reply_size);                             \
    }
LOGGING_SERVER(srv_fileio, "fileio")
LOGGING_SERVER(srv_cdvd_init, "cdvd-init")
LOGGING_SERVER(srv_cdvd_s, "cdvd-scmd")
LOGGING_SERVER(srv_cdvd_n, "cdvd-ncmd")
LOGGING_SERVER(srv_cdvd_search, "cdvd-search")
LOGGING_SERVER(srv_cdvd_ready, "cdvd-ready")
LOGGING_SERVER(srv_pad_ext, "pad-ext")
LOGGING_SERVER(srv_mc, "mcserv")
LOGGING_SERVER(srv_libsd, "libsd")
LOGGING_SERVER(srv_dbc, "dbc")
LOGGING_SERVER(srv_mc2, "mc2")

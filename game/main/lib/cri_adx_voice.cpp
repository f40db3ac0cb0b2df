// How our ADX players are heard: the PCM they decode goes to the IOP's ADX
// voice server the way the console's library sends it. At set-up the
// server gets two transfer slots (0 for data-chunk lists, 1 for voice
// commands), one stream buffer a player channel and, for each player, a
// voice. Samples go by SIF DMA into a ring of IOP memory a channel; a list
// of the new chunks then goes by SIF DMA into slot 0's IOP buffer, and the
// server's report of what it consumed (written into our EE-side buffer)
// frees ring space again. Voice commands go the same way into slot 1.
//
// Without the server (a reply that is not a slot id) the players still
// run and decode; nothing is heard.
#include <algorithm>
#include <cstring>

#include "game/main/lib/cri_adx.h"
#include "game/main/lib/cri_adx_internal.h"
#include "game/main/lib/sce.h"

namespace {

constexpr u32 SID_ADXI = 0x90000200;
constexpr u32 FN_SLOT = 2, FN_STREAM = 1024, FN_VOICE = 1032, FN_VOICE_FREE = 1033;
constexpr u32 SLOT_ID = 0x170000, STREAM_ID = 0x190000;
constexpr u32 LIST_SIZE = 0x800, CMD_SIZE = 0x100;
constexpr u32 LIST_MAX = (LIST_SIZE - 16 - 4) / 16, CMD_MAX = (CMD_SIZE - 16 - 4) / 16;

// Our guest memory (beside the console libraries' page).
constexpr u32 CLIENT = CRI_ADX_AREA + 0x000;
constexpr u32 REQ = CRI_ADX_AREA + 0x040, REPLY = CRI_ADX_AREA + 0x050;
constexpr u32 DMA_RECS = CRI_ADX_AREA + 0x060;  // 4 x 16
constexpr u32 EE_REPORT = CRI_ADX_AREA + 0x100;
constexpr u32 EE_LIST = EE_REPORT + LIST_SIZE;
constexpr u32 EE_ACK = EE_LIST + LIST_SIZE;
constexpr u32 EE_CMDS = EE_ACK + CMD_SIZE;
static_assert(EE_CMDS + CMD_SIZE <= CRI_ADX_AREA + CRI_ADX_AREA_SIZE);

struct Channel {
    u32 stream = 0;   // the server's stream id
    u32 remote = 0;   // our id of the stream (also its tag)
    u32 ring = 0;     // IOP address of the ring
    u32 pos = 0;      // write position in the ring
    u32 free = 0;     // bytes not queued
};

struct Voice {
    u32 handle = 0;
    Channel ch[2];
};

bool on = false;
u32 iop_list = 0, iop_cmds = 0, seq_list = 0, seq_cmds = 0;
Voice voices[ADXT_MAX_PLAYERS];

u32 rpc(EeCtx* c, u32 fn, u32 w0, u32 w1, u32 w2, u32 w3) {
    for (u32 i = 0; i < 4; i++) st<u32>(c, REQ + 4 * i, (u32[]){w0, w1, w2, w3}[i]);
    st<u32>(c, REPLY, 0);
    if (!sce_sif_rpc(c, CLIENT, SID_ADXI, fn, REQ, 16, REPLY, 4)) return 0;
    return ld<u32>(c, REPLY);
}

// One SIF DMA of up to four {source, destination, size} transfers.
void dma(EeCtx* c, std::initializer_list<std::array<u32, 3>> moves) {
    u32 n = 0;
    for (auto& m : moves) {
        st<u32>(c, DMA_RECS + 16 * n + 0, m[0]);
        st<u32>(c, DMA_RECS + 16 * n + 4, m[1]);
        st<u32>(c, DMA_RECS + 16 * n + 8, m[2]);
        st<u32>(c, DMA_RECS + 16 * n + 12, 0);
        n++;
    }
    for (int i = 0; i < 1000 && call<u32>(c, 0, sceSifSetDma, DMA_RECS, n) == 0; i++) wait_event(c);
}

// The server's report of consumed ranges: ring space back to its channel.
void take_report(EeCtx* c) {
    u32 n = std::min<u32>(ld<u32>(c, EE_REPORT), (LIST_SIZE - 16 - 4) / 16);
    for (u32 k = 0; k < n; k++) {
        u32 e = EE_REPORT + 16 + 16 * k, tag = ld<u32>(c, e + 4), bytes = ld<u32>(c, e + 12);
        for (Voice& v : voices)
            for (Channel& ch : v.ch)
                if (ch.remote == tag && ch.remote) ch.free = std::min(ch.free + bytes, CRI_ADX_RING);
    }
    st<u32>(c, EE_REPORT, 0);
}

void send_list(EeCtx* c, u32 entries) {
    st<u32>(c, EE_LIST, entries);
    st<u32>(c, EE_LIST + LIST_SIZE - 4, ++seq_list);
    dma(c, {{EE_LIST, iop_list, LIST_SIZE}});
    take_report(c);
}

}  // namespace

void adxv_setup(EeCtx* c) {
    if (on) return;
    iop_list = call<u32>(c, 0, sceSifAllocIopHeap, LIST_SIZE);
    iop_cmds = call<u32>(c, 0, sceSifAllocIopHeap, CMD_SIZE);
    if (!iop_list || !iop_cmds) return;
    for (u32 a = EE_REPORT; a < EE_CMDS + CMD_SIZE; a += 4) st<u32>(c, a, 0);
    if (rpc(c, FN_SLOT, 0, EE_REPORT, iop_list, LIST_SIZE) != SLOT_ID ||
        rpc(c, FN_SLOT, 1, EE_ACK, iop_cmds, CMD_SIZE) != SLOT_ID + 1) {
        rt_log("adx", "no ADX voice server: the players are not heard");
        return;
    }
    for (u32 p = 0; p < ADXT_MAX_PLAYERS; p++)
        for (u32 k = 0; k < 2; k++) {
            Channel& ch = voices[p].ch[k];
            ch.remote = 0xADC00000u + 2 * p + k;
            ch.ring = call<u32>(c, 0, sceSifAllocIopHeap, CRI_ADX_RING);
            ch.stream = rpc(c, FN_STREAM, 0, ch.remote, 0, ch.remote);
            ch.pos = 0;
            ch.free = CRI_ADX_RING;
            if (!ch.ring || (ch.stream & 0xFFFF0000u) != STREAM_ID) {
                rt_log("adx", "the ADX voice server has no room for our streams");
                return;
            }
        }
    on = true;
}

bool adxv_on() { return on; }

void adxv_create(EeCtx* c, u32 p) {
    if (!on) return;
    voices[p].handle = rpc(c, FN_VOICE, 0, 0, voices[p].ch[0].remote, voices[p].ch[1].remote);
}

void adxv_destroy(EeCtx* c, u32 p) {
    if (!on || !voices[p].handle) return;
    rpc(c, FN_VOICE_FREE, voices[p].handle, 0, 0, 0);
    voices[p].handle = 0;
}

void adxv_command(EeCtx* c, u32 p, std::initializer_list<std::array<u32, 2>> cmds) {
    if (!on || !voices[p].handle) return;
    u32 n = 0;
    for (auto& k : cmds) {
        if (n == CMD_MAX) break;
        u32 e = EE_CMDS + 16 + 16 * n++;
        st<u32>(c, e + 0, k[0] & 0xFFFF);
        st<u32>(c, e + 4, voices[p].handle);
        st<u32>(c, e + 8, k[1]);
        st<u32>(c, e + 12, 0);
    }
    st<u32>(c, EE_CMDS, n);
    st<u32>(c, EE_CMDS + CMD_SIZE - 4, ++seq_cmds);
    dma(c, {{EE_CMDS, iop_cmds, CMD_SIZE}});
}

u32 adxv_room(EeCtx* c, u32 p, u32 channels) {
    if (!on || !voices[p].handle) return 0xFFFFFFFFu;
    // The report of the last list may have freed space since.
    if (ld<u32>(c, EE_REPORT)) take_report(c);
    u32 room = voices[p].ch[0].free;
    if (channels > 1) room = std::min(room, voices[p].ch[1].free);
    return room / 2;
}

void adxv_send(EeCtx* c, u32 p, u32 stage, const s16* pcm, u32 frames, u32 channels) {
    if (!on || !voices[p].handle || frames == 0) return;
    u32 entries = 0;
    for (u32 k = 0; k < channels && k < 2; k++) {
        Channel& ch = voices[p].ch[k];
        u32 bytes = frames * 2, src = stage + k * CRI_ADX_STAGE;
        u8* host = rt_ptr(src);
        if (!host || bytes > CRI_ADX_STAGE || bytes > ch.free) continue;
        for (u32 i = 0; i < frames; i++) std::memcpy(host + 2 * i, &pcm[(size_t)i * channels + k], 2);
        // Into the ring, in two pieces where it wraps.
        u32 first = std::min(bytes, CRI_ADX_RING - ch.pos), second = bytes - first;
        if (second) dma(c, {{src, ch.ring + ch.pos, first}, {src + first, ch.ring, second}});
        else dma(c, {{src, ch.ring + ch.pos, first}});
        for (u32 piece = 0; piece < (second ? 2u : 1u) && entries < LIST_MAX; piece++) {
            u32 e = EE_LIST + 16 + 16 * entries++;
            st<u32>(c, e + 0, 0);
            st<u32>(c, e + 4, ch.stream);
            st<u32>(c, e + 8, piece == 0 ? ch.ring + ch.pos : ch.ring);
            st<u32>(c, e + 12, piece == 0 ? first : second);
        }
        ch.pos = (ch.pos + bytes) % CRI_ADX_RING;
        ch.free -= bytes;
    }
    if (entries) send_list(c, entries);
}

void adxv_reset() {
    on = false;
    iop_list = iop_cmds = seq_list = seq_cmds = 0;
    for (Voice& v : voices) v = Voice{};
}

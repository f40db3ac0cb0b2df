// Recording fakes for the calls the DMA controller and the VIF make into the
// GS, the recorder, the kernel and VU1, and a tag writer over guest memory.
#pragma once
#include <atomic>
#include <cstring>
#include <vector>

#include "runtime/dma/dmac.h"
#include "runtime/ee/memory.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

struct Ev {
    int kind;  // 'D' delivery, 'T' VIF tag words, 'P' PATH3 packet piece, 'F' seal,
               // '2' PATH2, 'V' microprogram start
    int ch;
    u32 a, b;
    bool operator==(const Ev& o) const { return kind == o.kind && ch == o.ch && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << (char)e.kind << " ch" << e.ch << " " << std::hex << e.a << " " << e.b << std::dec;
}
inline Ev D(int ch, u32 addr, u32 qwc) { return {'D', ch, addr, qwc}; }
inline Ev P(u32 addr, u32 qwc) { return {'P', 2, addr, qwc}; }

// Written only by the thread that runs the transfers; read after dmac_wait_idle.
inline std::vector<Ev> fake_log;
inline std::atomic<int> fake_raises[DMAC_CHANNELS];
inline u32 fake_packet_left;  // quadwords left in the current fake GIF packet

// Guest address of a host pointer into RAM (plain) or the scratchpad (bit 31).
inline u32 gaddr(const u8* p) {
    if (p >= rt_spr && p < rt_spr + RT_SPR_SIZE) return 0x80000000u | (u32)(p - rt_spr);
    return (u32)(p - rt_ram);
}

inline void fake_vif0(const u8* p, u32 q) { fake_log.push_back(D(0, gaddr(p), q)); }
inline void fake_vif1(const u8* p, u32 q) { fake_log.push_back(D(1, gaddr(p), q)); }
inline void fake_gif(const u8* p, u32 q) { fake_log.push_back(D(2, gaddr(p), q)); }
inline void fake_tag(int unit, const u32* w) { fake_log.push_back({'T', unit, w[0], w[1]}); }
// A fake GIF packet: a header quadword whose first word counts the data
// quadwords after it.
inline u32 fake_packet(const u8* p, u32 q, int* ended) {
    u32 used = 0;
    while (used < q) {
        if (fake_packet_left == 0) {
            u32 n;
            std::memcpy(&n, p + 16 * used, 4);
            fake_packet_left = n + 1;
        }
        u32 take = std::min(q - used, fake_packet_left);
        fake_packet_left -= take;
        used += take;
        if (fake_packet_left == 0) break;
    }
    *ended = fake_packet_left == 0;
    fake_log.push_back(P(gaddr(p), used));
    return used;
}
// What the recorder was handed: (channel type, tag flag, address, bytes).
inline std::vector<Ev> fake_rec;
inline void fake_gsrec_data(int type, int tag, const void* p, u32 len) {
    fake_rec.push_back({tag ? 'R' : 'G', type, tag ? 0 : gaddr((const u8*)p), len});
}
inline void fake_gsrec_flip() {}
inline void fake_seal() { fake_log.push_back({'F', 0, 0, 0}); }
inline void fake_raise(int ch) { fake_raises[ch].fetch_add(1); }
inline void fake_path2(const u8* p, u32 q) {
    u32 w;
    std::memcpy(&w, p, 4);
    fake_log.push_back({'2', 1, w, q});
}
inline void fake_vu_start(int unit, int start, u32 itop) {
    fake_log.push_back({'V', unit, (u32)start, unit == 1 ? (vu1_top << 16 | itop) : itop});
}

// Forgets what the fakes logged and puts the DMA and VIF state back.
inline void fakes_clear() {
    dmac_reset();
    vif_reset(0);
    vif_reset(1);
    fake_log.clear();
    fake_rec.clear();
    for (auto& r : fake_raises) r.store(0);
    fake_packet_left = 0;
}

inline DmacHooks saved_dmac_hooks;
inline VifHooks saved_vif_hooks;

// Fakes everywhere; `real_vif` keeps the real VIF decoders behind channels 0/1.
inline void fakes_install(bool real_vif = false) {
    saved_dmac_hooks = dmac_hooks;
    saved_vif_hooks = vif_hooks;
    fakes_clear();
    dmac_hooks = {fake_vif0, fake_vif1, fake_tag, fake_gif, fake_packet,
                  fake_gsrec_data, fake_gsrec_flip, fake_seal, fake_raise};
    if (real_vif) {
        dmac_hooks.vif0_dma = vif0_dma;
        dmac_hooks.vif1_dma = vif1_dma;
        dmac_hooks.vif_tag = vif_tag;
    }
    vif_hooks = {fake_path2, fake_vu_start};
}
inline void fakes_remove() {
    dmac_reset();
    dmac_hooks = saved_dmac_hooks;
    vif_hooks = saved_vif_hooks;
}

inline std::vector<Ev> deliveries() {
    std::vector<Ev> out;
    for (const Ev& e : fake_log)
        if (e.kind == 'D') out.push_back(e);
    return out;
}
inline int tags_seen(int ch) {
    int n = 0;
    for (const Ev& e : fake_log) n += e.kind == 'T' && e.ch == ch;
    return n;
}
inline int raises(int ch) { return fake_raises[ch].load(); }

inline u8* host_of(u32 addr) {
    if (addr & 0x80000000u) return rt_spr + (addr & 0x3FF0);
    return rt_ram + (addr & 0x1FFFFF0);
}
// Writes a DMA tag quadword at a DMA address (bit 31: scratchpad).
inline void put_tag(u32 at, u32 id, u32 qwc, u32 addr, bool irq = false, bool spr = false, u32 w2 = 0,
                    u32 w3 = 0) {
    u32 w[4] = {qwc | (id << 28) | (irq ? 0x80000000u : 0), addr | (spr ? 0x80000000u : 0), w2, w3};
    std::memcpy(host_of(at), w, 16);
}
// Writes quadwords of 32-bit words at a DMA address.
inline void put_words(u32 at, const std::vector<u32>& words) {
    std::memcpy(host_of(at), words.data(), words.size() * 4);
}

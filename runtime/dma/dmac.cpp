// The DMA controller: channel registers, D_STAT/D_PCR, normal and chain
// transfers, scratchpad copies; and the GS worker thread that runs VIF1 and
// GIF transfers, with the PATH3 mask and the held GIF chain.
//
// VIF1, the held chain and the GS belong to the worker while a channel job
// or a flip is queued; the guest side touches them only after waiting for
// the worker to be idle (dmac_wait_idle), or when the worker is off.
#include "runtime/dma/dmac.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/dma/vif.h"

const u32 dmac_base[DMAC_CHANNELS] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                      0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
const char* const dmac_names[DMAC_CHANNELS] = {"VIF0", "VIF1",  "GIF",  "fromIPU", "toIPU",
                                               "SIF0", "SIF1", "SIF2", "fromSPR", "toSPR"};

DmacHooks dmac_hooks = {vif0_dma, vif1_dma, vif_tag, gif_dma, gif_dma_packet,
                        gsrec_data, gsrec_flip, gpu_seal_frame, kernel_raise_dmac};

std::atomic<int> gif_path3_masked{0};
std::atomic<int> dmac_tiny_rule{-1};
std::atomic<int> dmac_p3_whole{-1};

// Register images: the worker reads and writes them while the guest does.
static std::atomic<u32> reg[DMAC_CHANNELS][64];
static std::atomic<u32> d_stat{0};
static std::atomic<u32> d_pcr{0};
static std::atomic<int> dma_log{-1};

// Acquire/release, so that a guest that sees STR clear also sees the work
// of the transfer done.
static u32 R(int ch, u32 w) { return reg[ch][w].load(std::memory_order_acquire); }
static void W(int ch, u32 w, u32 v) { reg[ch][w].store(v, std::memory_order_release); }

static bool log_on() {
    int v = dma_log.load(std::memory_order_relaxed);
    if (v < 0) {
        v = std::getenv("QORVEL_DMA_LOG") ? 1 : 0;
        dma_log.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

// A switch that takes a number: `unset` when missing, else whether it reads
// as non-zero.
static int env_number(const char* name, int unset) {
    const char* e = std::getenv(name);
    if (!e) return unset;
    return std::atoi(e) != 0;
}

static bool tiny_rule_on() {
    int v = dmac_tiny_rule.load(std::memory_order_relaxed);
    if (v < 0) {
        v = env_number("QORVEL_P3_TINY", 1);
        dmac_tiny_rule.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

static bool p3_whole_on() {
    int v = dmac_p3_whole.load(std::memory_order_relaxed);
    if (v < 0) {
        v = env_number("QORVEL_PATH3_WHOLE", 0);
        int expected = -1;
        if (!dmac_p3_whole.compare_exchange_strong(expected, v)) v = expected;
    }
    return v == 1;
}

// ---- Guest memory seen by the controller ----

// Host address of a quadword-aligned DMA address and the quadwords left
// before the end of its memory. Bit 31 or the SPR flag selects the scratchpad.
static u8* dma_mem(u32 addr, bool spr, u32* room) {
    if (spr || (addr & 0x80000000u)) {
        u32 off = addr & 0x3FF0;
        if (room) *room = (RT_SPR_SIZE - off) / 16;
        return rt_spr + off;
    }
    u32 off = addr & 0x1FFFFF0;
    if (room) *room = (RT_RAM_SIZE - off) / 16;
    return rt_ram + off;
}

void dmac_deliver(int ch, const u8* data, u32 qwc) {
    if (!data || qwc == 0) return;
    dmac_hooks.gsrec_data(ch, 0, data, qwc * 16);
    switch (ch) {
    case 0: dmac_hooks.vif0_dma(data, qwc); break;
    case 1: dmac_hooks.vif1_dma(data, qwc); break;
    case 2: dmac_hooks.gif_dma(data, qwc); break;
    default: break;
    }
}

// Delivers `qwc` quadwords from a DMA address, split where the run reaches
// the end of RAM or the scratchpad and goes on at its start.
static void deliver_run(int ch, u32 addr, bool spr, u32 qwc) {
    spr = spr || (addr & 0x80000000u);
    while (qwc) {
        u32 room;
        u8* p = dma_mem(addr, spr, &room);
        u32 n = std::min(qwc, room);
        dmac_deliver(ch, p, n);
        qwc -= n;
        addr = (addr & 0x80000000u) | ((addr + n * 16) & 0x7FFFFFFF);
    }
}

// Quadword by quadword, each address wrapping in its block: copied in runs
// that end where either address wraps.
static void spr_copy(bool to_spr, u32 ram, u32 spr, u32 qwc) {
    while (qwc > 0) {
        u32 r = ram & 0x1FFFFF0, s = spr & 0x3FF0;
        u32 n = std::min({qwc, (0x2000000 - r) / 16, (0x4000 - s) / 16});
        if (to_spr) std::memcpy(rt_spr + s, rt_ram + r, 16 * n);
        else std::memcpy(rt_ram + r, rt_spr + s, 16 * n);
        ram += 16 * n, spr += 16 * n, qwc -= n;
    }
}

// ---- Tags ----

struct Tag {
    u32 lo, hi, w2, w3;
    u32 qwc() const { return lo & 0xFFFF; }
    u32 id() const { return (lo >> 28) & 7; }
    bool irq() const { return lo >> 31; }
    u32 addr() const { return hi & 0x7FFFFFF0; }
    bool spr() const { return hi >> 31; }
};

static Tag read_tag(u32 tadr) {
    Tag t;
    std::memcpy(&t, dma_mem(tadr, false, nullptr), 16);
    return t;
}

static void store_tag_bits(int ch, const Tag& t) {
    u32 v = R(ch, DMAC_CHCR);
    while (!reg[ch][DMAC_CHCR].compare_exchange_weak(v, (v & 0xFFFF) | (t.lo & 0xFFFF0000),
                                                    std::memory_order_relaxed)) {
    }
}

// What one source-chain tag does: where its data is and where the walk goes.
struct TagStep {
    u32 data;   // DMA address of the data
    bool spr;   // data in the scratchpad
    u32 next;
    bool ended;
};

static TagStep source_step(const Tag& t, u32 tadr, u32* asr, int* depth, bool tie) {
    TagStep s{(tadr & 0x80000000u) | ((tadr + 16) & 0x7FFFFFFF), false, 0, false};
    u32 after = (tadr & 0x80000000u) | ((tadr + 16 + 16 * t.qwc()) & 0x7FFFFFFF);
    switch (t.id()) {
    case 0:
        s.data = t.addr();
        s.spr = t.spr();
        s.ended = true;
        break;
    case 1: s.next = after; break;
    case 2: s.next = t.addr(); break;
    case 3:
    case 4:
        s.data = t.addr();
        s.spr = t.spr();
        s.next = (tadr & 0x80000000u) | ((tadr + 16) & 0x7FFFFFFF);
        break;
    case 5:
        if (*depth < 2) asr[(*depth)++] = after;
        s.next = t.addr();
        break;
    case 6:
        if (*depth > 0) s.next = asr[--(*depth)];
        else s.ended = true;
        break;
    case 7: s.ended = true; break;
    }
    if (!s.ended && s.next == 0) s.ended = true;
    if (t.irq() && tie) s.ended = true;
    return s;
}

static int start_depth(u32 chcr) {
    // ASP can read 3; the stack has two entries.
    return std::min<int>((chcr >> 4) & 3, 2);
}

// ---- Completion and transfers ----

void dmac_finish(int ch) {
    if (log_on()) rt_log("dma", "ch%d done", ch);
    W(ch, DMAC_QWC, 0);
    reg[ch][DMAC_CHCR].fetch_and(~0x100u);
    d_stat.fetch_or(1u << ch);
    dmac_hooks.kernel_raise_dmac(ch);
}

static void p3_run(int count);

// The held PATH3 chain. `active` is published last; the other fields belong
// to whichever thread runs VIF1 while it is set.
struct HeldChain {
    std::atomic<int> active{0};
    u32 tadr;
    u32 asr[2];
    int depth;
    int ended;
    u32 data;      // DMA address of the first quadword of the piece not yet fed
    bool spr;
    u32 left;      // quadwords of the piece not yet fed
    int first;     // 1 until the chain's first GIF packet has ended
    u32 fed;       // quadwords fed since the last packet ended
    int unmasked;  // PATH3 was unmasked at least once while held
    u32 tags;      // tags read, for the tag cap
};
static HeldChain p3;
static std::atomic<int> gif_held{0};

void dmac_transfer(int ch) {
    if (ch == 2 && p3.active.load(std::memory_order_acquire)) p3_run(-1);
    u32 chcr = R(ch, DMAC_CHCR);
    if (((chcr >> 2) & 3) != 1) {
        u32 madr = R(ch, DMAC_MADR);
        deliver_run(ch, madr, false, R(ch, DMAC_QWC) & 0xFFFF);
    } else {
        u32 tadr = R(ch, DMAC_TADR);
        u32 asr[2] = {R(ch, DMAC_ASR0), R(ch, DMAC_ASR1)};
        int depth = start_depth(chcr);
        bool tte = (chcr & 0x40) && ch <= 1;
        bool tie = chcr & 0x80;
        u32 tags = 0, total = 0;
        for (;;) {
            if (tags >= DMAC_TAG_CAP) {
                W(ch, DMAC_TADR, tadr);
                break;
            }
            Tag t = read_tag(tadr);
            if (tte) {
                dmac_hooks.vif_tag(ch, &t.w2);
                if (ch == 1) dmac_hooks.gsrec_data(1, 1, &t.w2, 8);
            }
            store_tag_bits(ch, t);
            tags++;
            total += t.qwc();
            TagStep s = source_step(t, tadr, asr, &depth, tie);
            deliver_run(ch, s.data, s.spr, t.qwc());
            if (s.ended) {
                W(ch, DMAC_TADR, tadr);
                break;
            }
            tadr = s.next;
        }
        W(ch, DMAC_QWC, 0);
        if (log_on()) rt_log("dma", "%s chain: %u tags, %u quadwords", dmac_names[ch], tags, total);
    }
    if (ch == 1 && p3.active.load(std::memory_order_acquire) && !gif_path3_masked.load()) p3_run(-1);
}

static void spr_transfer(int ch) {
    u32 chcr = R(ch, DMAC_CHCR);
    u32 pos = R(ch, DMAC_SADR) & 0x3FF0;
    bool chain = ((chcr >> 2) & 3) == 1;
    if (!chain) {
        u32 qwc = R(ch, DMAC_QWC) & 0xFFFF;
        u32 madr = R(ch, DMAC_MADR);
        spr_copy(ch == 9, madr, pos, qwc);
        W(ch, DMAC_MADR, madr + 16 * qwc);
        W(ch, DMAC_SADR, (pos + 16 * qwc) & 0x3FF0);
        return;
    }
    if (ch == 9) {
        u32 tadr = R(ch, DMAC_TADR);
        for (u32 n = 0; n < DMAC_TAG_CAP; n++) {
            Tag t = read_tag(tadr);
            u32 q = t.qwc();
            u32 follow = tadr + 16;
            bool end = false;
            switch (t.id()) {
            case 0:
                spr_copy(true, t.addr(), pos, q);
                end = true;
                break;
            case 3:
            case 4:
                spr_copy(true, t.addr(), pos, q);
                tadr = follow;
                break;
            case 1:
                spr_copy(true, follow, pos, q);
                tadr = follow + 16 * q;
                end = tadr == 0;
                break;
            case 2:
                spr_copy(true, follow, pos, q);
                tadr = t.addr();
                end = tadr == 0;
                break;
            default:
                spr_copy(true, follow, pos, q);
                end = true;
                break;
            }
            pos = (pos + 16 * q) & 0x3FF0;
            if (end) break;
        }
        W(ch, DMAC_SADR, pos);
        return;
    }
    // fromSPR: a destination chain read from the scratchpad.
    for (u32 n = 0; n < DMAC_TAG_CAP; n++) {
        Tag t;
        std::memcpy(&t, rt_spr + pos, 16);
        u32 q = t.qwc();
        spr_copy(false, t.addr(), pos + 16, q);
        pos = (pos + 16 + 16 * q) & 0x3FF0;
        if (t.id() == 7) break;
    }
    W(ch, DMAC_SADR, pos & 0x3FF0);
}

// ---- The GS worker ----

// Plain POSIX objects with static initialisers: nothing destroys them at
// exit while the detached worker may still wait on them.
static pthread_mutex_t qlock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t qcond = PTHREAD_COND_INITIALIZER;
static pthread_cond_t qdone = PTHREAD_COND_INITIALIZER;
static int queue[64];
static int qhead, qcount;
static std::atomic<int> outstanding{0};
static std::atomic<int> flips_queued{0};
static std::atomic<int> async{-1};
static std::atomic<int> thread_made{0};

static void flip_work() {
    if (p3.active.load(std::memory_order_acquire) && p3.unmasked) p3_run(-1);
    dmac_hooks.gsrec_flip();
    dmac_hooks.gpu_seal_frame();
    kernel_host_wake();  // the window's loop takes the sealed frame
}

static void remove_job() {
    pthread_mutex_lock(&qlock);
    qcount--;
    qhead = (qhead + 1) % 64;
    pthread_cond_broadcast(&qdone);
    pthread_mutex_unlock(&qlock);
}

static void* gs_thread(void*) {
    for (;;) {
        pthread_mutex_lock(&qlock);
        while (qcount == 0) pthread_cond_wait(&qcond, &qlock);
        int job = queue[qhead];
        pthread_mutex_unlock(&qlock);
        if (job == 99) {
            flip_work();
            remove_job();
            flips_queued.fetch_sub(1, std::memory_order_release);
        } else {
            dmac_transfer(job);
            remove_job();
            dmac_finish(job);
            outstanding.fetch_sub(1, std::memory_order_release);
        }
        // The game may wait for the worker to be idle (the GS path waits,
        // a held PATH3 chain), not only for the channel's interrupt; the
        // frame wait does not.
        kernel_wake_idle();
    }
    return nullptr;
}

static void make_thread() {
    if (thread_made.exchange(1)) return;
    pthread_t t;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (pthread_create(&t, &attr, gs_thread, nullptr) != 0) {
        pthread_attr_destroy(&attr);
        rt_fatal(nullptr, "cannot start the GS worker thread");
    }
    pthread_attr_destroy(&attr);
    platform_thread_name(t, "gs");
}

void gs_thread_start() {
    if (async.load(std::memory_order_acquire) >= 0) return;
    const char* e = std::getenv("QORVEL_GSTHREAD");
    int on = !(e && std::atoi(e) == 0);
    if (on) make_thread();
    async.store(on, std::memory_order_release);
}

static bool worker() { return async.load(std::memory_order_acquire) == 1; }

static void queue_job(int job) {
    pthread_mutex_lock(&qlock);
    while (qcount == 64) pthread_cond_wait(&qdone, &qlock);
    queue[(qhead + qcount) % 64] = job;
    qcount++;
    pthread_cond_signal(&qcond);
    pthread_mutex_unlock(&qlock);
}

// Flips are waited for too: they feed the held chain and seal GS state.
void dmac_wait_idle() {
    while (outstanding.load(std::memory_order_acquire) != 0 ||
           flips_queued.load(std::memory_order_acquire) != 0)
        platform_sleep_ns(20000);
}

int dmac_gs_busy() { return outstanding.load(std::memory_order_acquire) != 0; }
int dmac_gif_held() { return gif_held.load(); }
int dmac_worker_on() { return worker(); }

void dmac_gs_flip() {
    if (!gpu_on) return;
    gs_thread_start();
    if (worker()) {
        flips_queued.fetch_add(1);
        queue_job(99);
        return;
    }
    flip_work();
}

// ---- PATH3 ----

// The end of the held chain writes the GIF channel's registers; `gif_held`
// is cleared only after that, because a guest that writes those registers
// while a chain is held first waits for the worker (dmac_write).
static void p3_over() {
    W(2, DMAC_QWC, 0);
    W(2, DMAC_TADR, p3.tadr);
    if (log_on()) rt_log("dma", "ch2 held chain over");
    dmac_finish(2);
    p3.active.store(0, std::memory_order_release);
    gif_held.store(0);
}

// Reads held tags until a piece with data is current; false when the chain is over.
static bool p3_next_piece() {
    while (p3.left == 0) {
        if (p3.ended || p3.tags >= DMAC_TAG_CAP) {
            p3_over();
            return false;
        }
        Tag t = read_tag(p3.tadr);
        store_tag_bits(2, t);
        p3.tags++;
        bool tie = R(2, DMAC_CHCR) & 0x80;
        TagStep s = source_step(t, p3.tadr, p3.asr, &p3.depth, tie);
        p3.ended = s.ended;
        // No next tag (end, refe, ret at depth 0) leaves 0; an IRQ stop keeps
        // the address of the tag that would have come next.
        p3.tadr = s.next;
        if (t.qwc() == 0) continue;
        p3.data = s.data;
        p3.spr = s.spr || (s.data & 0x80000000u);
        p3.left = t.qwc();
        // The piece is recorded whole (in two parts where it wraps).
        for (u32 a = p3.data, left = p3.left; left;) {
            u32 room;
            u8* p = dma_mem(a, p3.spr, &room);
            u32 n = std::min(left, room);
            dmac_hooks.gsrec_data(2, 0, p, n * 16);
            left -= n;
            a = (a & 0x80000000u) | ((a + n * 16) & 0x7FFFFFFF);
        }
    }
    return true;
}

static void p3_run(int count) {
    for (;;) {
        if (!p3_next_piece()) return;
        u32 room;
        u8* p = dma_mem(p3.data, p3.spr, &room);
        u32 n = std::min(p3.left, room);
        int ended = 0;
        u32 used = dmac_hooks.gif_dma_packet(p, n, &ended);
        if (used > n) used = n;
        if (used == 0 && !ended) used = n;  // a parser that takes nothing would never end
        p3.left -= used;
        p3.data = (p3.data & 0x80000000u) | ((p3.data + used * 16) & 0x7FFFFFFF);
        p3.fed += used;
        if (!ended) continue;
        if (tiny_rule_on() && p3.first && p3.fed <= 2) {
            p3.first = 0;
            p3.fed = 0;
            continue;
        }
        p3.first = 0;
        p3.fed = 0;
        if (count > 0 && --count == 0) return;
    }
}

void dmac_path3_unmasked() {
    if (!p3.active.load(std::memory_order_acquire)) return;
    p3.unmasked = 1;
    if (log_on()) rt_log("dma", "ch2: path 3 unmasked");
    p3_run(p3_whole_on() ? -1 : 1);
}

void dmac_path3_open_step(int whole) {
    if (!p3.active.load(std::memory_order_acquire) || gif_path3_masked.load()) return;
    p3_run(whole ? -1 : 1);
}

void dmac_path3_mode_toggle() {
    bool now = !p3_whole_on();
    dmac_p3_whole.store(now ? 1 : 0);
    rt_log("dma", "path 3: %s", now ? "whole chains at the first unmask (F10)" : "one packet per unmask (F10)");
}

// A GIF start: true when it was handled here (held, or run at once).
static bool gif_start() {
    if (p3.active.load(std::memory_order_acquire)) {
        // The old chain's end writes QWC, TADR and STR; the registers of
        // this start are kept and put back afterwards.
        u32 keep[6];
        const u32 words[6] = {DMAC_CHCR, DMAC_MADR, DMAC_QWC, DMAC_TADR, DMAC_ASR0, DMAC_ASR1};
        for (int i = 0; i < 6; i++) keep[i] = R(2, words[i]);
        dmac_wait_idle();
        if (p3.active.load(std::memory_order_acquire)) p3_run(-1);
        for (int i = 0; i < 6; i++) W(2, words[i], keep[i]);
    }
    if (!gif_path3_masked.load()) return false;
    gif_held.store(1);
    if (log_on()) rt_log("dma", "ch2 held: path 3 masked");
    u32 chcr = R(2, DMAC_CHCR);
    if (((chcr >> 2) & 3) == 1) {
        p3.tadr = R(2, DMAC_TADR);
        p3.asr[0] = R(2, DMAC_ASR0);
        p3.asr[1] = R(2, DMAC_ASR1);
        p3.depth = start_depth(chcr);
        p3.ended = 0;
        p3.data = 0;
        p3.spr = false;
        p3.left = 0;
        p3.first = 1;
        p3.fed = 0;
        p3.unmasked = 0;
        p3.tags = 0;
        p3.active.store(1, std::memory_order_release);
        return true;
    }
    // Normal mode is not held; it runs here, so the worker must be idle.
    dmac_wait_idle();
    dmac_transfer(2);
    dmac_finish(2);
    gif_held.store(0);
    return true;
}

void dmac_vif1_fifo(const void* qw) {
    dmac_wait_idle();
    u32 was = vif1_pending();
    dmac_hooks.vif1_dma((const u8*)qw, 1);
    if (p3.active.load(std::memory_order_acquire)) p3_run(-1);
    if (dmac_fifo_log()) {
        u32 w[4];
        std::memcpy(w, qw, 16);
        rt_log("fifo", "VIF1 FIFO %08X %08X %08X %08X (VIF1 was collecting for %08X) -> path 3 %s", w[0], w[1],
               w[2], w[3], was, gif_path3_masked.load() ? "masked" : "open");
    }
}

int dmac_fifo_log() {
    static std::atomic<int> on{-1};
    int v = on.load(std::memory_order_relaxed);
    if (v < 0) {
        v = std::getenv("QORVEL_FIFO_LOG") ? 1 : 0;
        on.store(v, std::memory_order_relaxed);
    }
    return v;
}

// ---- Registers ----

static int channel_of(u32 addr) {
    for (int n = 0; n < DMAC_CHANNELS; n++)
        if (addr - dmac_base[n] < 0x100) return n;
    return -1;
}

static void start(int ch) {
    if (log_on())
        rt_log("dma", "ch%d start CHCR %08X MADR %08X QWC %X TADR %08X", ch, R(ch, DMAC_CHCR), R(ch, DMAC_MADR),
               R(ch, DMAC_QWC), R(ch, DMAC_TADR));
    if (ch >= 8) {
        spr_transfer(ch);
        dmac_finish(ch);
        return;
    }
    if (ch >= 5) {
        reg[ch][DMAC_CHCR].fetch_and(~0x100u);
        return;
    }
    gs_thread_start();
    if (ch == 2 && gif_start()) return;
    if ((ch == 1 || ch == 2) && worker()) {
        outstanding.fetch_add(1);
        queue_job(ch);
        return;
    }
    dmac_transfer(ch);
    dmac_finish(ch);
}

int dmac_write(u32 addr, u32 value) { return dmac_write_bytes(addr, value, 0xFFFFFFFFu); }

int dmac_write_bytes(u32 addr, u32 value, u32 mask) {
    value &= mask;
    if (addr == DMAC_D_PCR) {
        u32 v = d_pcr.load();
        while (!d_pcr.compare_exchange_weak(v, (v & ~mask) | value)) {
        }
        return 1;
    }
    if (addr == DMAC_D_STAT) {
        // Both halves act by the ones written: CIS bits are cleared, CIM bits
        // toggled. Bytes not written hold zeros, so they change nothing.
        u32 cis = value & 0x3FF, cim = value & 0x3FF0000;
        u32 v = d_stat.load();
        while (!d_stat.compare_exchange_weak(v, (v & ~cis) ^ cim)) {
        }
        return 1;
    }
    int ch = channel_of(addr);
    if (ch < 0) return 0;
    u32 w = (addr - dmac_base[ch]) / 4;
    // A held chain may end on the worker at any moment and then writes QWC,
    // TADR and CHCR: let it finish before the guest writes them.
    if (ch == 2 && gif_held.load()) dmac_wait_idle();
    W(ch, w, (R(ch, w) & ~mask) | value);
    // Only a write of STR itself starts the channel: a narrow write to
    // another byte of CHCR leaves a running transfer alone.
    if (w == DMAC_CHCR && (mask & value & 0x100)) start(ch);
    return 1;
}

u32 dmac_read(u32 addr) {
    if (addr == DMAC_D_STAT) return d_stat.load();
    if (addr == DMAC_D_PCR) return d_pcr.load();
    int ch = channel_of(addr);
    if (ch < 0) return 0;
    return R(ch, (addr - dmac_base[ch]) / 4);
}

int rt_cpcond0() {
    u32 want = d_pcr.load() & 0x3FF;
    return (d_stat.load() & want) == want;
}

// ---- Test controls ----

void dmac_reset() {
    dmac_wait_idle();
    for (auto& ch : reg)
        for (auto& w : ch) w.store(0, std::memory_order_relaxed);
    d_stat.store(0);
    d_pcr.store(0);
    p3.active.store(0);
    gif_held.store(0);
    gif_path3_masked.store(0);
}

void dmac_worker_set(int on) {
    dmac_wait_idle();
    if (on) make_thread();
    async.store(on ? 1 : 0, std::memory_order_release);
}

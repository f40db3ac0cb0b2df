// The GIF: GIFtags and their data on the three paths, turned into writes of
// the GS registers; the register file and the transfers they start.
#include "runtime/gs/gs.h"

#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/texpack.h"
#include "runtime/dma/vu.h"

// Splits the GIF data of three paths into tags and payload, and turns the payload into register
// writes, vertices or image bytes. Each path entry point hands its own GifPathState to gif, which
// keeps the position inside a tag there, so in stream mode a packet may arrive in pieces over
// several calls. The paths share one register file, gs_regs, and reg_write mostly just stores into
// it. PRIM, PRMODE and PRMODECONT writes also refresh the effective primitive, and a TRXDIR write
// starts a transfer from the BITBLTBUF, TRXPOS and TRXREG values written before it.
GsRegisters gs_regs;
GifPathState gif_paths[3];
u32 gs_cur_path = 1;
static std::atomic<u64> gif_tags{0};  // GIFtags read in total (the panel reads it)
UploadRect gs_uprects[GS_MAX_UPRECTS];
u32 gs_nuprects;
GsHooks gs_hooks = {vertex, gpu_frame_upload, gpu_frame_release, texpack_pictures_on,
                     texpack_on_create};

u64 gs_stats_tags() { return gif_tags.load(std::memory_order_relaxed); }

// ---- Diagnostics (QORVEL_PRIMS) -------------------------------------------

namespace {

long prims_from = -2;  // -2 unread, -1 off
int prims_tags_left = 12, prims_kicks_left = 2, kick_logs_left = 40;
bool prims_probe_done = false;

// Reads the variable once and then compares it with the vblank count, so a value of 300 starts the
// dumps at vblank 300.
bool prims_on() {
    if (prims_from == -2) {
        const char* e = std::getenv("QORVEL_PRIMS");
        long v = e ? std::atol(e) : 0;
        prims_from = v > 0 ? v : -1;  // 0 (or absent) is off
    }
    return prims_from >= 0 && (long)kernel_vblank_count() >= prims_from;
}

// Maps a host pointer back to a guest address; one in neither RAM nor scratchpad gives 0xFFFFFFFF.
u32 guest_addr_of(const u8* p) {
    if (rt_ram && p >= rt_ram && p < rt_ram + RT_RAM_SIZE) return (u32)(p - rt_ram);
    if (p >= rt_spr && p < rt_spr + RT_SPR_SIZE) return RT_SPR_BASE + (u32)(p - rt_spr);
    return 0xFFFFFFFFu;
}

void prims_tag(const u8* data, u32 i, u32 qwc, u64 lo, u64 hi) {
    u32 type = (u32)(lo >> 47) & 7;
    // Only triangle strip tags (type 4) are dumped. The environment and vblank test comes last, so
    // other tags cost little.
    if (type != 4 || prims_tags_left <= 0 || !prims_on()) return;
    prims_tags_left--;
    // The address printed is that of the quadword after the tag, 16 bytes past the tag itself.
    const u8* past = data + 16 * (size_t)(i + 1);
    std::fprintf(stderr, "  GIF at EE %08lX path%d tag %016llX %016llX nloop %u flg %u nreg %u\n",
                 (unsigned long)guest_addr_of(past), (int)gs_cur_path, (unsigned long long)lo,
                 (unsigned long long)hi, (unsigned)(lo & 0x7FFF), (unsigned)((lo >> 58) & 3),
                 (unsigned)(lo >> 60));
    for (u32 k = i + 1; k < qwc && k <= i + 6; k++) {
        u64 a, b;
        std::memcpy(&a, data + 16 * (size_t)k, 8);
        std::memcpy(&b, data + 16 * (size_t)k + 8, 8);
        std::fprintf(stderr, "     %016llX %016llX\n", (unsigned long long)a, (unsigned long long)b);
    }
    if (!prims_probe_done) {
        // Where else the same tag sits in guest memory.
        prims_probe_done = true;
        u64 probe[2] = {lo, hi};
        if (rt_ram)
            for (u32 a = 0; a + 16 <= RT_RAM_SIZE; a += 16)
                if (!std::memcmp(rt_ram + a, probe, 16))
                    std::fprintf(stderr, "     tag found in RAM at %08X\n", a);
        for (u32 a = 0; a + 16 <= RT_SPR_SIZE; a += 16)
            if (!std::memcmp(rt_spr + a, probe, 16))
                std::fprintf(stderr, "     tag found in scratchpad at %08X\n", a);
    }
}

// Expects start already reduced to 0-1023, because the tag is read without wrapping.
void kick_diag(const u8* mem, u32 start) {
    if (rt_verbose > 1 && kick_logs_left > 0) {
        kick_logs_left--;
        u64 lo, hi;
        std::memcpy(&lo, mem + 16 * start, 8);
        std::memcpy(&hi, mem + 16 * start + 8, 8);
        rt_log("gif", "XGKICK %03X: tag %016llX %016llX (nloop %u eop %u pre %u prim %03X flg %u nreg %u)",
               start, (unsigned long long)lo, (unsigned long long)hi, (unsigned)(lo & 0x7FFF),
               (unsigned)((lo >> 15) & 1), (unsigned)((lo >> 46) & 1), (unsigned)((lo >> 47) & 0x7FF),
               (unsigned)((lo >> 58) & 3), (unsigned)(lo >> 60));
    }
    if (prims_kicks_left > 0 && prims_on()) {
        prims_kicks_left--;
        std::fprintf(stderr, "  XGKICK %03X packet:\n", start);
        for (u32 k = 0; k < 14; k++) {
            // The dump wraps as the packet does: from 3FE it goes on to 3FF, then 000.
            u32 a = (start + k) & 0x3FF;
            u32 w[4];
            std::memcpy(w, mem + 16 * a, 16);
            std::fprintf(stderr, "    %03X: %08X %08X %08X %08X\n", a, w[0], w[1], w[2], w[3]);
        }
    }
}

}  // namespace

// ---- Parsing ---------------------------------------------------------------

static inline void packed(u32 desc, u64 lo, u64 hi) {
    switch (desc) {
    case 0x0: reg_write(0x00, lo & 0x7FF); break;
    case 0x1: {
        // The colour bytes sit at bits 0, 32, 64 and 96 of the quadword. Q is not among them: it
        // comes from the latch that an ST descriptor fills, so ST has to come before RGBAQ in a
        // loop.
        u64 v = (lo & 0xFF) | ((lo >> 32) & 0xFF) << 8 | (hi & 0xFF) << 16 |
                ((hi >> 32) & 0xFF) << 24 | (u64)gs_regs.q << 32;
        reg_write(0x01, v);
        break;
    }
    case 0x2:
        gs_regs.st = lo;
        gs_regs.q = (u32)hi;
        break;
    case 0x3: reg_write(0x03, (lo & 0x3FFF) | ((lo >> 16) & 0x3FFF0000)); break;
    case 0x4:
    case 0xC:
        // X and Y come from bits 0 and 32, Z from bits 68-91. Bit 111 set suppresses the drawing
        // kick for descriptor 4; descriptor C queues without drawing whatever that bit says.
        gs_hooks.vertex((u16)lo, (u16)(lo >> 32), (u32)(hi >> 4) & 0xFFFFFF,
                        desc == 0x4 ? !((hi >> 47) & 1) : 0);
        break;
    case 0x5:
    case 0xD:
        gs_hooks.vertex((u16)lo, (u16)(lo >> 32), (u32)hi, desc == 0x5 ? !((hi >> 47) & 1) : 0);
        break;
    // A+D: the low byte of the high half is the register address, so packed data can reach
    // registers that have no descriptor, TRXDIR among them.
    case 0xE: reg_write((u32)hi & 0xFF, lo); break;
    case 0xF: break;
    default: reg_write(desc, lo); break;  // TEX0, CLAMP, FOG, 0xB
    }
}

// The path number comes from the position of p in gif_paths, so p must point into that array.
u32 gif(GifPathState* p, const u8* data, u32 qwc, int packet) {
    gs_cur_path = (u32)(p - gif_paths) + 1;
    u32 i = 0;
    while (i < qwc) {
        if (p->loops <= 0) {
            // In packet mode a finished EOP tag stops the parse before the next tag is read. If
            // the data runs out on the packet's last quadword, the loop ends first and the tag
            // stays set with loops 0; callers have to allow for that.
            if (packet && p->tag && ((p->tag >> 15) & 1)) {
                p->tag = 0;
                return i;
            }
            u64 lo, hi;
            std::memcpy(&lo, data + 16 * (size_t)i, 8);
            std::memcpy(&hi, data + 16 * (size_t)i + 8, 8);
            // An unread setting (-2) also passes, since prims_tag is what may get it read.
            if (prims_from != -1) prims_tag(data, i, qwc, lo, hi);
            i++;
            // A separate load and store is enough only while one thread does the counting.
            gif_tags.store(gif_tags.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            p->tag = lo;
            p->loops = (s32)(lo & 0x7FFF);
            p->regs = hi;
            p->reg = 0;
            // With PRE set the tag carries PRIM itself. Going through reg_write also empties the
            // vertex queue before the tag's data arrives.
            if ((lo >> 46) & 1) reg_write(0x00, (lo >> 47) & 0x7FF);
            // A tag without data but with EOP is a whole packet. Without EOP, the next quadword is
            // read as another tag.
            if (p->loops == 0 && packet && ((lo >> 15) & 1)) {
                p->tag = 0;
                return i;
            }
            continue;
        }
        u32 nreg = (u32)(p->tag >> 60);
        if (nreg == 0) nreg = 16;
        u32 flg = (u32)(p->tag >> 58) & 3;
        const u8* q = data + 16 * (size_t)i;
        if (flg == 0) {
            u64 lo, hi;
            std::memcpy(&lo, q, 8);
            std::memcpy(&hi, q + 8, 8);
            // Descriptors are taken from the low end: REGS 0x412 with NREG 3 gives ST, RGBAQ, then
            // XYZF2, after which one loop is done.
            packed((u32)(p->regs >> (4 * p->reg)) & 0xF, lo, hi);
            if (++p->reg >= (s32)nreg) {
                p->reg = 0;
                p->loops--;
            }
            i++;
        } else if (flg == 1) {
            // REGLIST packs two 64-bit values in a quadword. Descriptors E and F write nothing but
            // still use up their value. NREG 3 with NLOOP 1 takes two quadwords, the last only
            // half used.
            for (int half = 0; half < 2; half++) {
                u64 v;
                std::memcpy(&v, q + 8 * half, 8);
                u32 desc = (u32)(p->regs >> (4 * p->reg)) & 0xF;
                if (desc < 0xE) reg_write(desc, v);
                if (++p->reg >= (s32)nreg) {
                    p->reg = 0;
                    p->loops--;
                }
                if (p->loops == 0) break;  // the high half of the last quadword is dropped
            }
            i++;
        } else {
            // For IMAGE data NLOOP counts quadwords. With 100 left and 40 at hand, 640 bytes are
            // passed on and 60 loops wait for the next call.
            u32 n = qwc - i;
            if ((u32)p->loops < n) n = (u32)p->loops;
            gs_image_data(q, 16 * n);
            p->loops -= (s32)n;
            i += n;
        }
    }
    return i;
}

// ---- Path entry points -----------------------------------------------------

namespace {
// Adds the lifetime of a scope to gs_ns. The switch is sampled once at construction, so turning
// timing on midway cannot produce a difference from a zero start.
struct PathTimer {
    u64 t0 = 0;
    bool on;
    PathTimer() : on(perf_timing.load(std::memory_order_relaxed) != 0) {
        if (on) t0 = perf_tsc();
    }
    ~PathTimer() {
        if (on) perf_counters.gs_ns += (u64)((double)(perf_tsc() - t0) * perf_tsc_ns);
    }
};
}  // namespace

void gif_path1(const u8* vu1_data, u32 start_qw) {
    PathTimer t;
    perf_counters.xgkicks++;
    u32 start = start_qw & 0x3FF;
    if (rt_verbose > 1 || prims_from != -1) kick_diag(vu1_data, start);
    // Each kick starts from an empty state; whatever an unfinished earlier packet left is dropped.
    GifPathState* p = &gif_paths[0];
    *p = GifPathState{};
    // Parses up to the end of the 1024 quadwords, then goes on from 0 if the packet did not stop
    // earlier. Start 3F0 gives 16 quadwords, then at most 1008.
    u32 n = gif(p, vu1_data + 16 * start, 1024 - start, 1);
    if (n == 1024 - start && start != 0) gif(p, vu1_data, start, 1);
}

// Stream mode reads tag after tag regardless of EOP, and a tag's data may continue in the next
// call.
void gif_path2(const u8* data, u32 qwc) {
    PathTimer t;
    gif(&gif_paths[1], data, qwc, 0);
}

void gif_dma(const u8* data, u32 qwc) {
    PathTimer t;
    gif(&gif_paths[2], data, qwc, 0);
}

u32 gif_dma_packet(const u8* data, u32 qwc, int* ended) {
    PathTimer t;
    GifPathState* p = &gif_paths[2];
    // A packet that an earlier stream-mode transfer completed is not a packet
    // of this call: without this the first call would stop at once and report
    // an empty packet as ended.
    if (p->loops <= 0 && ((p->tag >> 15) & 1)) p->tag = 0;
    u32 n = gif(p, data, qwc, 1);
    // A zero tag means gif saw the end itself; a spent tag with EOP means the data ran out exactly
    // there. A call with no quadwords and no open packet also counts as ended.
    if (p->loops <= 0 && (p->tag == 0 || ((p->tag >> 15) & 1))) {
        p->tag = 0;
        *ended = 1;
    } else {
        *ended = 0;
    }
    return n;
}

// ---- Register writes -------------------------------------------------------

static inline void prim_effective() {
    // With PRMODECONT bit 0 clear, only the type comes from PRIM and the attributes from PRMODE:
    // 0x04C and 0x010 give 0x014.
    gs_regs.prim =
        (gs_regs.prmodecont & 1) ? gs_regs.prim_written : (gs_regs.prim_written & 7) | (gs_regs.prmode & 0x7F8);
}

// Keeps the list free of overlaps within one buffer: a new upload removes the older entries of the
// same base, width and format that it touches, even partly.
static void record_uprect() {
    u32 w = gs_regs.rrw, h = gs_regs.rrh;
    if (w > 1024 || h > 1024 || w * h < 64) return;
    u32 dbp = (u32)(gs_regs.bitbltbuf >> 32) & 0x3FFF, dbw = (u32)(gs_regs.bitbltbuf >> 48) & 0x3F,
        dpsm = (u32)(gs_regs.bitbltbuf >> 56) & 0x3F;
    // 16 x 16 in PSMCT32 is the shape of a 256-entry palette.
    if (dpsm == PSMCT32 && ((w == 16 && h == 16) || (w == 8 && h == 2))) return;
    UploadRect nr = {dbp, dbw, dpsm, gs_regs.dsax, gs_regs.dsay, w, h};
    u32 k = 0;
    // Compacts in place; k never passes i, so no entry is overwritten before it is read.
    // Rectangles that merely share an edge do not overlap.
    for (u32 i = 0; i < gs_nuprects; i++) {
        const UploadRect& r = gs_uprects[i];
        bool overlap = r.dbp == dbp && r.dbw == dbw && r.dpsm == dpsm && r.x < nr.x + nr.w &&
                       nr.x < r.x + r.w && r.y < nr.y + nr.h && nr.y < r.y + r.h;
        if (!overlap) gs_uprects[k++] = r;
    }
    gs_nuprects = k;
    // When the list is full the oldest entry is shifted out, which keeps the order oldest first.
    if (gs_nuprects == GS_MAX_UPRECTS) {
        std::memmove(gs_uprects, gs_uprects + 1, sizeof(UploadRect) * (GS_MAX_UPRECTS - 1));
        gs_nuprects--;
    }
    gs_uprects[gs_nuprects++] = nr;
}

static void trxdir_write(u64 v) {
    gs_regs.trxdir = v;
    // Buffered data of the previous transfer has to go out before the rectangle below is replaced.
    transfer_flush();
    gs_tbuf_len = 0;  // a pixel left incomplete belongs to the old transfer
    u32 dir = (u32)v & 3;
    gs_regs.pixels_written = 0;
    gs_regs.trx_active = dir == 0;
    // The rectangle is latched, so later TRXPOS or TRXREG writes leave it alone until the next
    // TRXDIR.
    gs_regs.dsax = (u32)(gs_regs.trxpos >> 32) & 0x7FF;
    gs_regs.dsay = (u32)(gs_regs.trxpos >> 48) & 0x7FF;
    gs_regs.rrw = (u32)gs_regs.trxreg & 0xFFF;
    gs_regs.rrh = (u32)(gs_regs.trxreg >> 32) & 0xFFF;
    if (dir == 0) {
        if (gs_hooks.pictures_on()) record_uprect();
    } else if (dir == 2) {
        gs_copy_local();
    }
}

void reg_write(u32 addr, u64 v) {
    // Fits pairs that start at an even address. TEST starts at 0x47, where this would swap the
    // contexts, so it subtracts its base instead.
    int ctx = addr & 1;
    switch (addr) {
    case 0x00:
        gs_regs.prim_written = v;
        prim_effective();
        gs_regs.nverts = 0;
        break;
    case 0x01:
        gs_regs.rgbaq = v;
        gs_regs.q = (u32)(v >> 32);
        break;
    case 0x02: gs_regs.st = v; break;
    case 0x03: gs_regs.uv = v; break;
    // Here Y is at bit 16 and Z at bit 32, unlike the packed layout, and the address alone decides
    // the kick.
    case 0x04: gs_hooks.vertex((u16)v, (u16)(v >> 16), (u32)(v >> 32) & 0xFFFFFF, 1); break;
    case 0x05: gs_hooks.vertex((u16)v, (u16)(v >> 16), (u32)(v >> 32), 1); break;
    case 0x0C: gs_hooks.vertex((u16)v, (u16)(v >> 16), (u32)(v >> 32) & 0xFFFFFF, 0); break;
    case 0x0D: gs_hooks.vertex((u16)v, (u16)(v >> 16), (u32)(v >> 32), 0); break;
    case 0x06: case 0x07: gs_regs.tex0[addr - 0x06] = v; break;
    case 0x08: case 0x09: gs_regs.clamp[addr - 0x08] = v; break;
    case 0x14: case 0x15: gs_regs.tex1[ctx] = v; break;
    case 0x16: case 0x17:
        // TEX2 replaces only the texture format (bits 20-25) and palette fields (bits 37-60);
        // base, width, size and the top three bits of TEX0 stay.
        gs_regs.tex0[ctx] = (v & 0x1FFFFFE003F00000ULL) | (gs_regs.tex0[ctx] & 0xE000001FFC0FFFFFULL);
        break;
    case 0x18: case 0x19: gs_regs.xyoffset[ctx] = v; break;
    case 0x1A:
        gs_regs.prmodecont = v;
        prim_effective();
        break;
    case 0x1B:
        gs_regs.prmode = v;
        prim_effective();
        break;
    case 0x3B: gs_regs.texa = v; break;
    case 0x40: case 0x41: gs_regs.scissor[ctx] = v; break;
    case 0x42: case 0x43: gs_regs.alpha[ctx] = v; break;
    case 0x47: case 0x48: gs_regs.test[addr - 0x47] = v; break;
    case 0x4A: case 0x4B: gs_regs.fba[addr - 0x4A] = v & 1; break;
    case 0x4C: case 0x4D: gs_regs.frame[ctx] = v; break;
    case 0x4E: case 0x4F: gs_regs.zbuf[ctx] = v; break;
    case 0x50: gs_regs.bitbltbuf = v; break;
    case 0x51: gs_regs.trxpos = v; break;
    case 0x52: gs_regs.trxreg = v; break;
    case 0x53: trxdir_write(v); break;
    // Other addresses, such as FOG (0x0A) and TEXFLUSH (0x3F), are ignored.
    default: break;
    }
}

void gs_reset() {
    // The fresh value has PRMODECONT at 1, so PRIM applies whole until a game changes it.
    gs_regs = GsRegisters{};
    std::memset(gif_paths, 0, sizeof gif_paths);
    gs_cur_path = 1;
    gif_tags = 0;
    gs_nuprects = 0;
    gs_mem_reset();
    gs_tex_reset_all();
}

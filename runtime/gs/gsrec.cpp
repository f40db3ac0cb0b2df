// GS recordings: what reaches the graphics side (VIF1 data, PATH3 data, VIF1
// DMA tags and the display registers at each flip) after a snapshot of the
// GS, VIF1 and VU1 state, written from a chosen vblank, on F9, or from a ring
// of the last seconds; and the replayer that plays a recording back.
#include "runtime/gs/gsrec.h"
#include "runtime/gs/gpu.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

// gsrec_flip drives the recorder once per flip: it reads the settings on the first call, then
// waits, records to a file or fills the ring. Between flips gsrec_data appends incoming data to
// whichever is active, so a recording is a magic, one state snapshot and a run of padded records.
// The snapshot passes through gsrec_io in both directions. The replayer validates the whole
// snapshot before loading it, then feeds the records to the same VIF and GIF entry points that
// live data uses. At each picture it hashes the sealed frames, or writes software pictures.
static_assert(sizeof(GsRegisters) + GS_VRAM_WORDS * 4 + sizeof(gs_page_gen) + sizeof(rt_fbp) +
                      3 * sizeof(GifPathState) + 12 ==
                  GSREC_GS_FIXED,
              "the GS state block layout");
static_assert(sizeof(VifState) == GSREC_VIF_BYTES, "the VIF1 state block layout");
// check_state reads fields at offsets built from these sizes, so a layout change has to stop the
// build rather than misread older recordings.
static_assert(sizeof(Vu) + 8 + 2 * VU1_MEM_SIZE == GSREC_VU_BYTES, "the VU1 state block layout");

// Writes a binary PPM from RGBA pixels and drops alpha. False means the file could not be opened
// or some write failed.
bool gs_write_ppm(const char* file, const u32* px, int w, int h) {
    FILE* f = std::fopen(file, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    std::string row((size_t)w * 3, '\0');
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            u32 c = px[(size_t)y * w + x];
            row[3 * x] = (char)(c & 0xFF);
            row[3 * x + 1] = (char)((c >> 8) & 0xFF);
            row[3 * x + 2] = (char)((c >> 16) & 0xFF);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    bool ok = !std::ferror(f);
    // fclose comes first in the expression so that the file is closed even after an earlier error;
    // it can also report a failed final flush.
    return std::fclose(f) == 0 && ok;
}

namespace {

// ---- Growable byte buffers --------------------------------------------------

struct Buf {
    u8* data = nullptr;
    // Setting len to 0 empties a buffer but keeps its memory, which the ring relies on when it
    // reuses a segment.
    size_t len = 0, cap = 0;
};

// Starts at 1 MiB and doubles until the data fits: a first add of 3 MiB allocates 4 MiB. If
// realloc fails, the old block and length stay valid.
void buf_add(Buf* b, const void* p, size_t n) {
    size_t want = b->len + n;
    if (want > b->cap) {
        size_t cap;
        if (b->cap == 0) {
            cap = 1u << 20;
            if (want > cap) {
                cap = 2u << 20;
                while (cap < want) cap *= 2;
            }
        } else {
            cap = b->cap;
            while (cap < want) cap *= 2;
        }
        u8* nd = (u8*)std::realloc(b->data, cap);
        if (!nd) return;  // dropped: the saved ring then lacks this data
        b->data = nd;
        b->cap = cap;
    }
    std::memcpy(b->data + b->len, p, n);
    b->len = want;
}

// ---- Recorder state ---------------------------------------------------------

struct Segment {
    // state holds one snapshot and records what arrived after it, so a segment can be replayed
    // from its own start.
    Buf state, records;
    bool used = false;
};

int state = -1;  // -1 unconfigured, 0 idle, 1 armed, 2 recording
char path[1100];
u32 from = 9000;
u32 frames_wanted = 150, recorded = 0;
// Open exactly while state is 2; gsrec_data writes to it without a check.
FILE* out = nullptr;
std::atomic<int> requested{0};  // set by the UI thread, taken at the flip
long at = -2;                // -2 unread, -1 none
int ring_on = -1;
int nsegs = 1;
// Room for the 20 seconds gsrec_flip allows plus the segment being filled.
Segment segs[21];
int seg_cur = -1;
u32 seg_pics = 0;
// Where gsrec_io puts state blocks when it gets no file. Set only for the length of one snapshot.
Buf* snap_to = nullptr;

// Unset and empty both give the default; text that is not a number gives 0.
u32 env_u32(const char* name, u32 def) {
    const char* e = std::getenv(name);
    return e && *e ? (u32)std::strtoul(e, nullptr, 10) : def;
}

// A record is a 16-byte header (type, length, eight zero bytes), the data and zeros up to the next
// multiple of 16. With len = 40 the padding is 8 and the record takes 64 bytes.
void put_to(FILE* f, Buf* b, u32 type, const void* data, u32 len) {
    u8 head[16] = {};
    std::memcpy(head, &type, 4);
    std::memcpy(head + 4, &len, 4);
    static const u8 zeros[16] = {};
    u32 pad = (16 - (len & 15)) & 15;
    if (f) {
        std::fwrite(head, 1, 16, f);
        std::fwrite(data, 1, len, f);
        std::fwrite(zeros, 1, pad, f);
    } else if (b) {
        buf_add(b, head, 16);
        buf_add(b, data, len);
        buf_add(b, zeros, pad);
    }
}

// The order of the offsets is part of the format: the replayer writes the five values back in the
// same order.
void display_regs(u64* r) {
    static const u32 offs[5] = {0x00, 0x70, 0x80, 0x90, 0xA0};
    for (int i = 0; i < 5; i++) r[i] = gs_priv_read(offs[i]);
}

// The order GS, VIF1, VU1 is fixed by the format; check_state and the restore both count on it. A
// null f sends the blocks to snap_to.
void save_state(FILE* f) {
    gs_state_io(f, 1);
    vif_state_io(f, 1);
    vu_state_io(f, 1);
}

// Starts the next ring segment with a snapshot of the state.
void segment_start() {
    // Once the ring is full, the next segment is the oldest one, and its contents are overwritten.
    seg_cur = (seg_cur + 1) % nsegs;
    Segment& s = segs[seg_cur];
    s.state.len = 0;
    s.records.len = 0;
    snap_to = &s.state;
    save_state(nullptr);
    snap_to = nullptr;
    seg_pics = 0;
    s.used = true;
}

// Stores the registers as they stand at the flip, because the replayer needs them before it shows
// the picture.
void segment_picture() {
    u64 r[5];
    display_regs(r);
    put_to(nullptr, &segs[seg_cur].records, GSREC_PICTURE, r, sizeof r);
    seg_pics++;
}

bool exists(const char* p) {
    struct stat st;
    return stat(p, &st) == 0;
}

// The F9 file name in the settings folder.
void name_file() {
    char dir[1024];
    platform_data_dir(dir, sizeof dir);
    u32 vb = kernel_vblank_count();
    std::snprintf(path, sizeof path, "%s/gsrec_%u.gsrec", dir, vb);
    // Takes the first free name: gsrec_900.gsrec, then gsrec_900_2.gsrec and so on up to _99.
    for (int n = 2; exists(path) && n <= 99; n++)
        std::snprintf(path, sizeof path, "%s/gsrec_%u_%d.gsrec", dir, vb, n);
}

void armed_step() {
    // Called at each flip while armed; nothing is written until the chosen vertical blank is
    // reached.
    if (kernel_vblank_count() < from) return;
    out = std::fopen(path, "wb");
    if (!out) {
        state = 0;
        return;
    }
    std::fwrite(GSREC_MAGIC, 1, 16, out);
    // The snapshot has to be in the file before state becomes 2, because from then on gsrec_data
    // appends records that build on it.
    save_state(out);
    state = 2;
    rt_log("gsrec", "recording %u pictures from vertical blank %u into %s", frames_wanted,
           kernel_vblank_count(), path);
}

void recording_step() {
    u64 r[5];
    display_regs(r);
    put_to(out, nullptr, GSREC_PICTURE, r, sizeof r);
    if (++recorded >= frames_wanted) {
        std::fclose(out);
        out = nullptr;
        state = 0;
        // ring_save lowers the count to 30, so the configured length is put back for the next
        // recording.
        frames_wanted = env_u32("QORVEL_GSREC_FRAMES", 150);
        rt_log("gsrec", "recording done");
    }
}

// Saves the ring and goes on recording 30 live pictures into the same file.
void ring_save() {
    out = std::fopen(path, "wb");
    if (!out) {
        state = 0;
        return;
    }
    std::fwrite(GSREC_MAGIC, 1, 16, out);
    int oldest = seg_cur;
    // Walks forward from the segment after the current one, which is the oldest if in use. With
    // four segments and seg_cur = 1 the order is 2, 3, 0, 1.
    for (int k = 1; k <= nsegs; k++) {
        int i = (seg_cur + k) % nsegs;
        if (segs[i].used) {
            oldest = i;
            break;
        }
    }
    // One snapshot is enough: later segments continue from the records before them, so only their
    // records are written.
    const Buf& snap = segs[oldest].state;
    if (snap.len) std::fwrite(snap.data, 1, snap.len, out);
    int full = 0;
    for (int i = oldest;; i = (i + 1) % nsegs) {
        const Buf& r = segs[i].records;
        if (r.len) std::fwrite(r.data, 1, r.len, out);
        if (i == seg_cur) break;
        full++;
    }
    // A segment is left after 30 pictures, so each one before the current counts as 30. Two full
    // segments and 12 pictures make 72.
    u32 pics = 30 * (u32)full + seg_pics;
    rt_log("gsrec", "saved the last %u pictures (%.1f s)", pics, pics / 30.0);
    // Live data goes to the file from now on, so the ring would have a hole; it starts afresh
    // after the recording.
    for (auto& s : segs) s.used = false;
    seg_cur = -1;
    frames_wanted = 30;
    recorded = 0;
    state = 2;
    rt_log("gsrec", "recording into %s", path);
}

}  // namespace

// ---- Recorder hooks -----------------------------------------------------------

void gsrec_io(FILE* f, void* block, u32 len, int write) {
    // One function serves saving and loading, so both directions keep the same block order. A
    // short read clears the whole block instead of leaving it half loaded.
    if (f) {
        if (write) {
            std::fwrite(block, 1, len, f);
        } else if (std::fread(block, 1, len, f) != len) {
            std::memset(block, 0, len);
        }
        return;
    }
    // Without a file, only a snapshot in progress takes data; other calls do nothing.
    if (write && snap_to) buf_add(snap_to, block, len);
}

void gsrec_data(int type, int tag, const void* data, u32 len) {
    if (!data) return;
    u32 rtype;
    if (tag) {
        // Tags are kept for VIF1 alone, and as eight bytes whatever length the caller gave.
        if (type != 1) return;
        rtype = GSREC_VIF1_TAG;
        len = 8;
    } else if (type == 1) {
        rtype = GSREC_VIF1;
    } else if (type == 2) {
        rtype = GSREC_PATH3;
    } else {
        return;
    }
    // An open recording takes the data instead of the ring, not in addition to it.
    if (state == 2) put_to(out, nullptr, rtype, data, len);
    else if (ring_on == 1 && seg_cur >= 0) put_to(nullptr, &segs[seg_cur].records, rtype, data, len);
}

// Only raises a flag, so it can be called from another thread; all file work happens at the next
// flip.
void gsrec_request() { requested = 1; }

// Called once per flip. Settings are read on the first call and again after gsrec_reset, then
// exactly one of waiting, recording, ring filling or a request is handled.
void gsrec_flip() {
    if (state == -1) {
        const char* e = std::getenv("QORVEL_GSREC");
        if (e && *e && std::strlen(e) < sizeof path) {
            std::snprintf(path, sizeof path, "%s", e);
            state = 1;
        } else if (e && *e) {
            // A cut name would record into some other file.
            rt_log("gsrec", "QORVEL_GSREC names a path longer than %zu characters: not recording",
                   sizeof path - 1);
            state = 0;
        } else {
            state = 0;
        }
        from = env_u32("QORVEL_GSREC_FROM", 9000);
        frames_wanted = env_u32("QORVEL_GSREC_FRAMES", 150);
    }
    if (ring_on == -1) {
        const char* e = std::getenv("QORVEL_GSREC_BACK");
        long n = e && *e ? std::strtol(e, nullptr, 10) : 0;
        ring_on = n > 0;
        // One segment more than the seconds asked for, because the current one is only partly
        // filled. Asking for 5 gives 6 segments, so a full ring holds at least 5 seconds before
        // the current segment.
        nsegs = ring_on ? (int)(n < 20 ? n : 20) + 1 : 1;
        if (ring_on) rt_log("gsrec", "keeping the last %d seconds for F9", nsegs - 1);
    }
    if (at == -2) {
        const char* e = std::getenv("QORVEL_F9_AT");
        at = e && *e ? std::strtol(e, nullptr, 10) : -1;
    }
    if (at >= 0 && kernel_vblank_count() >= (u32)at) {
        requested = 1;
        // Cleared so that the automatic request fires once and not at every later flip.
        at = -1;
    }
    // A request made during a recording is not cleared here; it waits and is served at the first
    // flip after the recording ends.
    if (!requested || state == 2) {
        if (!requested && ring_on == 1 && state != 2) {
            // The snapshot comes before the picture record, so the segment's first record is the
            // picture at this very flip.
            if (seg_cur < 0 || seg_pics >= 30) segment_start();
            segment_picture();
        }
        if (state == 1) armed_step();
        else if (state == 2) recording_step();
        return;
    }
    requested = 0;
    name_file();
    // Makes armed_step start at this flip instead of waiting for the configured vertical blank.
    from = 0;
    recorded = 0;
    state = 1;
    // With a filled segment the past is saved first and the live part follows into the same file,
    // so armed_step must not open it again.
    if (ring_on == 1 && seg_cur >= 0) {
        ring_save();
        return;
    }
    if (ring_on == 1) {
        segment_start();
        segment_picture();
    }
    armed_step();
}

// Puts every setting back to unread, so the next flip reads the environment again. Also ends a
// recording in progress and frees the ring's memory.
void gsrec_reset() {
    if (out) std::fclose(out);
    out = nullptr;
    state = -1;
    ring_on = -1;
    at = -2;
    requested = 0;
    recorded = 0;
    seg_cur = -1;
    seg_pics = 0;
    for (auto& s : segs) {
        std::free(s.state.data);
        std::free(s.records.data);
        s = Segment{};
    }
}

// ---- Replay -------------------------------------------------------------------

namespace {

bool quiet_errors = false;  // the fuzzer runs without messages

// The attribute lets the compiler check the arguments against the format, as it does for printf.
__attribute__((format(printf, 1, 2))) void say(const char* fmt, ...) {
    if (quiet_errors) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
}

// 64-bit FNV-1a over a running stream: adding two pieces gives the same hash as adding them
// joined, so only bytes and their order count.
struct Fnv {
    u64 h = 0xcbf29ce484222325ULL;
    void add(const void* p, size_t n) {
        const u8* b = (const u8*)p;
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 0x100000001b3ULL;
    }
};

void hash_frame(Fnv* fnv, const SealedFrame* f) {
    static const u8 zeros[8] = {};
    for (u32 i = 0; i < f->ndraws; i++) {
        const DrawRecord& d = f->draws[i];
        // A key equal to the previous draw's is skipped, so the hash stays the same when a run of
        // draws with one state is split or merged.
        if (i == 0 || std::memcmp(&d, &f->draws[i - 1], DRAW_KEY_BYTES) != 0) {
            fnv->add(&d, DRAW_KEY_BYTES);
            fnv->add(zeros, 8);
        }
        // The sum is taken in 64 bits so that it cannot wrap; a draw whose range leaves the vertex
        // array adds no vertices.
        if ((u64)d.first + d.count <= f->nverts) fnv->add(f->verts + d.first, (size_t)d.count * sizeof(DrawVertex));
    }
    for (u32 i = 0; i < f->nuploads; i++) {
        const TexUpload& u = f->uploads[i];
        fnv->add(&u.id, 4);
        fnv->add(&u.width, 4);
        fnv->add(&u.height, 4);
        if (u.region_w == 0) {
            if (u.pixels) fnv->add(u.pixels, (size_t)u.width * u.height * 4);
        } else {
            // Hashes 20 bytes from region_x on, so the fields there have to stay next to each
            // other in TexUpload.
            fnv->add(&u.region_x, 20);
            if (u.pixels) fnv->add(u.pixels, (size_t)u.region_w * u.region_h * 4);
        }
    }
    for (u32 i = 0; i < f->nreleased; i++) fnv->add(&f->released[i], 4);
}

// A region width of 0 marks an upload of the whole texture. A 64x32 region is 8192 bytes however
// large its texture.
u64 upload_bytes(const TexUpload& u) {
    return u.region_w ? (u64)u.region_w * u.region_h * 4 : (u64)u.width * u.height * 4;
}

void dump_frame(const SealedFrame* f, bool all) {
    for (u32 i = 0; i < f->ndraws; i++) {
        const DrawRecord& d = f->draws[i];
        // Unless all draws are asked for, untextured ones are left out, except those marked as
        // screen space.
        if (!all && d.tex == -1 && !d.screen_space) continue;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        bool ok = (u64)d.first + d.count <= f->nverts;
        const DrawVertex* v = ok ? f->verts + d.first : nullptr;
        u32 n = ok ? d.count : 0;
        for (u32 k = 0; k < n; k++) {
            x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
            y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
        }
        // Only the first and last vertices supply the printed colour and depth, with zeros when
        // the draw has no usable vertices.
        DrawVertex v0 = n ? v[0] : DrawVertex{}, vl = n ? v[n - 1] : DrawVertex{};
        std::printf("draw %u: tex %d %ux%u verts %u at %.0f-%.0f x %.0f-%.0f rgba %.0f,%.0f,%.0f,%.0f "
                    "st %.3f,%.3f q %.3f fst %u abe %u alpha %llx tfx %u tcc %u filter %u flat2d %u fbp %X\n",
                    i, d.tex, (unsigned)d.tex_w, (unsigned)d.tex_h, d.count, x0, x1, y0, y1, v0.r, v0.g,
                    v0.b, v0.a, v0.s, v0.t, v0.q, d.fst, d.abe, (unsigned long long)d.alpha, d.tfx, d.tcc,
                    d.linear, d.screen_space, d.fbp);
        std::printf("   z %.6f..%.6f ztst %u zwrite %u sides %u fullw %u box %u scissor %u-%u x %u-%u\n",
                    v0.z, vl.z, d.depth_test, d.depth_write, d.reaches_edges, d.full_scissor, d.backdrop,
                    d.sc_x0, d.sc_x1, d.sc_y0, d.sc_y1);
        if ((d.alpha & 0xFF) == 0x48)
            for (u32 k = 0; k < n; k++)
                std::printf("   v %.1f,%.1f s %.4f t %.4f q %.4f\n", v[k].x, v[k].y, v[k].s, v[k].t, v[k].q);
    }
}

// Copies the bytes because the pending transfer has any length, so values after it may not be
// aligned for T.
template <typename T>
T rd(const u8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Checks what the restore would take from the state blocks at `s` (len
// bytes from the magic on): every size and every value that indexes a host
// table. On success *state_len is the blocks' total size.
bool check_state(const char* name, const u8* s, size_t len, size_t* state_len) {
    size_t gs_at = 16;
    // Covers every fixed offset read below; without it the field reads could run past a short
    // file.
    if (len < gs_at + GSREC_GS_FIXED) {
        say("%s: the GS state is cut short (%zu of %zu bytes)\n", name,
                     len > gs_at ? len - gs_at : 0, GSREC_GS_FIXED);
        return false;
    }
    const u8* g = s + gs_at;
    u32 nv = rd<u32>(g + offsetof(GsRegisters, nverts));
    // The queue holds three vertices, and a larger count would index past it.
    if (nv > 3) {
        say("%s: bad GS state: %u queued vertices\n", name, nv);
        return false;
    }
    u32 dsax = rd<u32>(g + offsetof(GsRegisters, dsax)), dsay = rd<u32>(g + offsetof(GsRegisters, dsay));
    u32 rrw = rd<u32>(g + offsetof(GsRegisters, rrw)), rrh = rd<u32>(g + offsetof(GsRegisters, rrh));
    u32 done = rd<u32>(g + offsetof(GsRegisters, pixels_written));
    // Both sides are at most 0xFFF, so the product is under 2^24 and cannot overflow. A transfer
    // may be finished but not beyond its own size.
    if (dsax > 0x7FF || dsay > 0x7FF || rrw > 0xFFF || rrh > 0xFFF || done > rrw * rrh ||
        rd<u32>(g + offsetof(GsRegisters, trx_active)) > 1) {
        say("%s: bad GS state: a transfer of %ux%u at (%u, %u) with %u pixels written\n", name, rrw, rrh,
            dsax, dsay, done);
        return false;
    }
    for (u32 i = 0; i < 3; i++) {
        GsVertex v = rd<GsVertex>(g + offsetof(GsRegisters, queue) + i * sizeof(GsVertex));
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well.
        if (!(v.x >= -8192.0f && v.x <= 8192.0f && v.y >= -8192.0f && v.y <= 8192.0f)) {
            say("%s: bad GS state: queued vertex %u lies outside the GS plane\n", name, i);
            return false;
        }
    }
    // The order is registers, VRAM, page counters, target flags, path states; the first
    // static_assert adds up the same parts.
    const u8* ps = g + sizeof(GsRegisters) + GS_VRAM_WORDS * 4 + sizeof(gs_page_gen) + sizeof(rt_fbp);
    for (int i = 0; i < 3; i++) {
        GifPathState p = rd<GifPathState>(ps + i * sizeof(GifPathState));
        if (p.reg < 0 || p.reg > 15 || p.loops < 0 || p.loops > 0x7FFF) {
            say("%s: bad GS state: path %d at register %d with %d loops left\n", name,
                         i + 1, (int)p.reg, (int)p.loops);
            return false;
        }
    }
    const u8* tail = ps + 3 * sizeof(GifPathState);
    // These three words are the 12 bytes at the end of the fixed block: current path, bytes
    // collected and bytes needed.
    u32 cur = rd<u32>(tail), tlen = rd<u32>(tail + 4), tneed = rd<u32>(tail + 8);
    if (cur < 1 || cur > 3) {
        say("%s: bad GS state: current path %u\n", name, cur);
        return false;
    }
    // The limit must be tested before tlen is used below, where it moves every later block.
    if (tlen > GSREC_TBUF_MAX || tneed > GSREC_TBUF_MAX) {
        say("%s: bad GS state: a pending transfer of %u bytes (%u needed)\n", name, tlen, tneed);
        return false;
    }
    // The collected bytes follow the fixed block, so the VIF1 and VU1 blocks start later by tlen.
    size_t vif_at = gs_at + GSREC_GS_FIXED + tlen, vu_at = vif_at + GSREC_VIF_BYTES;
    size_t total = vu_at + GSREC_VU_BYTES;
    if (len < total) {
        say("%s: the state blocks are cut short (%zu of %zu bytes)\n", name, len, total);
        return false;
    }
    VifState* vf = (VifState*)std::malloc(sizeof(VifState));
    if (!vf) {
        say("%s: out of memory\n", name);
        return false;
    }
    // The block may sit at any address in the file, and vif_data_words needs a proper VifState, so
    // it works on a copy.
    std::memcpy(vf, s + vif_at, sizeof *vf);
    const char* bad = nullptr;
    if (vf->unit != 1) bad = "unit";
    // The decoder runs a pending command on exactly the words it computed
    // for it: a count that disagrees (a DIRECT of 65536 quadwords claiming
    // four words) would hand VIF1 or the GIF more than the collected data.
    else if (vf->pending != VIF_NONE &&
             (vf->wanted == 0 || vf->wanted > VIF_MAX_WORDS || vf->collected >= vf->wanted ||
              vf->wanted != vif_data_words(vf, vf->pending)))
        bad = "pending command";
    else if (vf->CL > 0xFF || vf->WL > 0xFF) bad = "CL/WL";
    else if (vf->mode > 3) bad = "mode";
    else if (vf->BASE > 0x3FF || vf->OFFSET > 0x3FF || vf->TOPS > 0x3FF || vf->ITOP > 0x3FF)
        bad = "BASE/OFFSET/TOPS/ITOP";
    else if (vf->DBF > 1) bad = "DBF";
    // bad points to a literal, so the message can still be printed after the copy is freed.
    std::free(vf);
    if (bad) {
        say("%s: bad VIF1 state: %s out of range\n", name, bad);
        return false;
    }
    const u8* vu = s + vu_at;
    u32 pc = rd<u32>(vu + offsetof(Vu, pc)), fl = rd<u32>(vu + offsetof(Vu, fl_pos));
    s32 qw = rd<s32>(vu + offsetof(Vu, q_wait)), pw = rd<s32>(vu + offsetof(Vu, p_wait));
    u32 top = rd<u32>(vu + sizeof(Vu)), itop = rd<u32>(vu + sizeof(Vu) + 4);
    // VU1 instructions are eight bytes long, so pc has to be a multiple of 8 inside the program
    // memory.
    if (pc >= VU1_MEM_SIZE || (pc & 7) || fl > 3 || qw < 0 || qw > 64 || pw < 0 || pw > 64 ||
        top > 0x3FF || itop > 0x3FF) {
        say("%s: bad VU1 state: pc %u, flag slot %u, waits %d/%d, TOP %u, ITOP %u\n", name,
                     pc, fl, (int)qw, (int)pw, top, itop);
        return false;
    }
    *state_len = total;
    return true;
}

// The first members are settings and have no defaults; gsrec_replay_mem fills them in before the
// walk. count is the number of leading pictures left out of hash and timing.
struct Walk {
    bool sw;
    const char* shots;
    u32 every;
    int count;
    long dump;
    bool dump_all;
    double slow;
    u32 pictures = 0, flips = 0, frames_hashed = 0, frame_no = 0;
    u64 draws = 0, up_count = 0, up_bytes = 0;
    Fnv hash;
    u64 timed_from = 0, frame_ns = 0, last_pic = 0;
    u32* picture = nullptr;
};

double ms_of(u64 ns) { return (double)ns / 1e6; }

// The software pictures: every interval-th display read-out written as a PPM.
bool sw_picture(const char* name, Walk* w) {
    // With every = 10, flips 0, 10 and 20 are written. A display of zero size writes nothing but
    // still counts as a flip.
    if (w->shots && w->flips % w->every == 0) {
        int pw = 0, ph = 0;
        gs_display(w->picture, 1024, 1024, &pw, &ph);
        if (pw && ph) {
            char file[1200];
            std::snprintf(file, sizeof file, "%s/sw_%04u.ppm", w->shots, w->flips);
            if (!gs_write_ppm(file, w->picture, pw, ph)) {
                say("%s: cannot write %s\n", name, file);
                return false;
            }
        }
    }
    w->flips++;
    return true;
}

// The draw-record path: the picture's frames are sealed, taken, hashed once
// the untimed pictures are done, and released. Needs no GPU; with pictures
// asked for, the GPU draws each frame and every interval-th one is written
// as frame_NNNN.ppm.
bool draw_record_frames(const char* name, Walk* w) {
    // pictures is raised later, in end_picture, so with count = 2 the third picture is the first
    // to be hashed.
    bool counted_pic = w->pictures >= (u32)w->count;
    u64 t0 = platform_now_ns();
    gpu_seal_frame();
    // Sealing can leave several frames or none in the queue, so it is drained here before the next
    // record adds to it.
    while (SealedFrame* f = gpu_next_frame()) {
        if (counted_pic) {
            hash_frame(&w->hash, f);
            w->frames_hashed++;
            w->draws += f->ndraws;
        }
        if (w->dump == (long)w->frame_no) dump_frame(f, w->dump_all);
        for (u32 i = 0; i < f->nuploads; i++) {
            w->up_count++;
            w->up_bytes += upload_bytes(f->uploads[i]);
        }
        // Each frame is drawn, even those not written, since later frames can use what earlier
        // ones uploaded or drew. A null folder means draw without writing.
        bool drawn = !w->shots ||
                     gpu_replay_frame(f, w->frame_no % w->every == 0 ? w->shots : nullptr, w->frame_no) == 0;
        w->frame_no++;
        // The frame goes back before the error return, so a failed write does not keep it.
        // frame_no has already moved on, hence the - 1 in the message.
        gpu_release_frame(f);
        if (!drawn) {
            say("%s: cannot write %s/frame_%04u.ppm\n", name, w->shots, w->frame_no - 1);
            return false;
        }
    }
    // Kept apart so that the final figure can leave out the time spent sealing, hashing and
    // drawing.
    if (counted_pic) w->frame_ns += platform_now_ns() - t0;
    return true;
}

// One picture record: its pictures by the chosen path, then the slow-picture
// report and the timing.
bool end_picture(const char* name, Walk* w) {
    if (w->sw) {
        if (!sw_picture(name, w)) return false;
    } else {
        if (!draw_record_frames(name, w)) return false;
    }
    u64 now = platform_now_ns();
    if (w->slow > 0) {
        // Measured from the end of the previous picture, so it includes the work of the data
        // records in between.
        double ms = ms_of(now - w->last_pic);
        if (ms > w->slow)
            std::printf("slow picture %u: %.1f ms, %u uploads (%.1f MB)\n", w->pictures, ms,
                        (unsigned)w->up_count, (double)w->up_bytes / 1048576.0);
        w->up_count = w->up_bytes = 0;
    }
    w->last_pic = now;
    w->pictures++;
    // The clock starts when the last untimed picture is done. A count of 0 never matches here; the
    // caller sets the start itself.
    if (w->pictures == (u32)w->count) w->timed_from = now;
    return true;
}

// Why the record at `p` (with `left` bytes from its header to the end of the
// file) cannot be used, into `why`; false when it can. A record is usable
// when its header and data are whole; its padding may be cut off by the end.
bool unusable(const u8* p, size_t left, char* why, size_t size) {
    if (left < 16) {
        std::snprintf(why, size, "the header is cut short (%zu of 16 bytes)", left);
        return true;
    }
    u32 type = rd<u32>(p), rl = rd<u32>(p + 4);
    // left is at least 16 here, so the subtraction cannot wrap. Comparing rl alone also avoids
    // adding to a length taken from the file.
    if ((u64)rl > left - 16) {
        std::snprintf(why, size, "%u bytes of data run past the end of the file", rl);
        return true;
    }
    switch (type) {
    case GSREC_VIF1:
    case GSREC_PATH3:
    case GSREC_PICTURE: return false;
    case GSREC_VIF1_TAG:
        // The walk copies eight bytes from a tag record without looking at its length again.
        if (rl >= 8) return false;
        std::snprintf(why, size, "a tag record of %u bytes holds no tag", rl);
        return true;
    default: std::snprintf(why, size, "type %u with %u bytes is no known record", type, rl); return true;
    }
}

}  // namespace

// Returns 1 when the recording or its state is refused, memory or the GPU is lacking, or a picture
// cannot be written. Stopping at an unusable record still returns 0 with the results so far.
int gsrec_replay_mem(const char* name, const u8* data, size_t len, int count, int quiet) {
    quiet_errors = quiet != 0;
    if (len < 16 || std::memcmp(data, GSREC_MAGIC, 16) != 0) {
        say("%s: not a GS recording\n", name);
        return 1;
    }
    if (count < 0) count = 0;
    Walk w;
    const char* e = std::getenv("QORVEL_REPLAY_SW");
    // The draw-record path unless the software pictures are asked for.
    w.sw = e && *e && std::strtol(e, nullptr, 10) != 0;
    const char* shots = std::getenv("QORVEL_REPLAY_SHOTS");
    w.shots = shots && *shots ? shots : nullptr;
    w.every = env_u32("QORVEL_REPLAY_EVERY", 10);
    // The value is used as a divisor, so 0 is raised to 1.
    if (w.every == 0) w.every = 1;
    if (w.shots && !w.sw && gpu_replay_start() != 0) {
        say("no GPU for QORVEL_REPLAY_SHOTS\n");
        return 1;
    }
    const char* d = std::getenv("QORVEL_REPLAY_DUMP");
    // -1 matches no frame number, so nothing is dumped by default.
    w.dump = d && *d ? std::strtol(d, nullptr, 10) : -1;
    w.dump_all = std::getenv("QORVEL_REPLAY_DUMP_ALL") != nullptr;
    const char* sl = std::getenv("QORVEL_REPLAY_SLOW");
    w.slow = sl && *sl ? std::strtod(sl, nullptr) : 0;
    w.count = count;

    size_t state_len = 0;
    // Comes before the resets and the restore, so a refused recording leaves the emulator state
    // alone.
    if (!check_state(name, data, len, &state_len)) return 1;

    gpu_on = w.sw ? 0 : 1;
    // Clears what an earlier run left behind before the snapshot goes on top; otherwise the hash
    // could depend on what was replayed before.
    gpu_frames_reset();
    gs_reset();
    gs_init();
    vif_reset(1);
    // Lets the state functions read from memory as if from a file. The view starts after the magic
    // and ends where the records begin.
    FILE* sf = fmemopen((void*)(data + 16), state_len - 16, "rb");
    if (!sf) {
        say("%s: cannot read\n", name);
        return 1;
    }
    gs_state_io(sf, 0);
    vif_state_io(sf, 0);
    vu_state_io(sf, 0);
    std::fclose(sf);

    size_t rlen = len - state_len;
    // The records start at whatever offset the state ends, so they are copied to an aligned block;
    // being padded to 16, each one's data then starts on a 16-byte boundary. The size is rounded
    // up to 64, with 64 as the minimum.
    u8* recs = (u8*)platform_aligned_alloc(64, rlen ? (rlen + 63) & ~(size_t)63 : 64);
    if (!recs) {
        say("%s: cannot read\n", name);
        return 1;
    }
    if (rlen) std::memcpy(recs, data + state_len, rlen);
    if (w.sw && w.shots) {
        w.picture = (u32*)std::malloc(1024 * 1024 * 4);
        if (!w.picture) {
            platform_aligned_free(recs);
            say("%s: out of memory\n", name);
            return 1;
        }
    }
    u64 start = platform_now_ns();
    w.last_pic = start;
    if (count == 0) w.timed_from = start;

    // The walk runs while a whole record remains. A recording cut by a crash
    // or damaged on the way still shows every picture before the first record
    // that cannot be used; the walk stops there and says why.
    int rc = 0;
    size_t pos = 0;
    u32 index = 0;
    while (pos < rlen) {
        char why[128];
        if (unusable(recs + pos, rlen - pos, why, sizeof why)) {
            say("%s: record %u at byte %zu: %s; the replay stops there\n", name, index, state_len + pos, why);
            break;
        }
        u32 type = rd<u32>(recs + pos), rl = rd<u32>(recs + pos + 4);
        const u8* p = recs + pos + 16;
        switch (type) {
        case GSREC_VIF1:
        case GSREC_PATH3:
            // Only whole quadwords are delivered; a ragged end is left out.
            if (rl / 16 == 0) break;
            if (type == GSREC_VIF1) vif1_dma(p, rl / 16);
            else gif_dma(p, rl / 16);
            break;
        case GSREC_VIF1_TAG: {
            u32 words[2];
            std::memcpy(words, p, 8);
            vif_tag(1, words);
            break;
        }
        default:  // GSREC_PICTURE
            // Forty bytes hold the five registers. A shorter record leaves them as they are but
            // still ends the picture.
            if (rl >= 40) {
                static const u32 offs[5] = {0x00, 0x70, 0x80, 0x90, 0xA0};
                // Must come before end_picture, where the read-out uses the display registers.
                for (int i = 0; i < 5; i++) gs_priv_write(offs[i], rd<u64>(p + 8 * i));
            }
            if (!end_picture(name, &w)) rc = 1;
            break;
        }
        if (rc) break;
        // Steps over header, data and padding: rl = 40 moves 64 bytes on. The minimum handles a
        // last record whose padding is cut off, so pos ends at rlen and not past it.
        pos += 16 + (size_t)std::min<u64>(((u64)rl + 15) & ~(u64)15, rlen - pos - 16);
        index++;
    }
    u64 end = platform_now_ns();
    platform_aligned_free(recs);
    std::free(w.picture);
    if (rc) return rc;
    u32 timed = w.pictures > (u32)count ? w.pictures - (u32)count : 0;
    double per = 0;
    if (w.frames_hashed && w.timed_from) {
        u64 span = end - w.timed_from;
        // Divides the time spent feeding records by the hashed frames; the clamp avoids a wrapped
        // difference.
        per = ms_of(span > w.frame_ns ? span - w.frame_ns : 0) / w.frames_hashed;
    }
    if (!quiet)
        std::printf("%u pictures shown (%u timed): %u frames, %llu draws, %.3f ms per frame, all %.0f ms, "
                    "hash %016llx\n",
                    w.pictures, timed, w.frames_hashed, (unsigned long long)w.draws, per,
                    ms_of(end - start), (unsigned long long)w.hash.h);
    std::fflush(stdout);
    return 0;
}

// The magic is checked before the rest is read, so a large file of another kind is refused
// quickly. The whole recording is then held in memory for gsrec_replay_mem.
int gsrec_replay(const char* file, int count) {
    FILE* f = std::fopen(file, "rb");
    if (!f) {
        std::fprintf(stderr, "%s: not a GS recording\n", file);
        return 1;
    }
    char magic[16];
    if (std::fread(magic, 1, 16, f) != 16 || std::memcmp(magic, GSREC_MAGIC, 16) != 0) {
        std::fclose(f);
        std::fprintf(stderr, "%s: not a GS recording\n", file);
        return 1;
    }
    std::string all(magic, 16);
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) all.append(chunk, n);
    // Must be asked before fclose. fread returns 0 both at the end and on an error, and this tells
    // the two apart.
    bool err = std::ferror(f);
    std::fclose(f);
    if (err) {
        std::fprintf(stderr, "%s: cannot read\n", file);
        return 1;
    }
    return gsrec_replay_mem(file, (const u8*)all.data(), all.size(), count, 0);
}

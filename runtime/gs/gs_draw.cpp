// Primitive assembly: the GS vertex queue and primitive completion, draw
// records and triangle vertices for the renderer, and the frames sealed at
// each flip and handed to the main thread.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/texpack.h"

// Collects GS vertices until the primitive type has enough of them, then either passes the
// primitive to the software rasteriser or turns it into triangles and a classified draw record in
// the frame being built. A frame then goes round a cycle: built, sealed at a flip or after a
// vblank timeout, taken by the consumer, given back to the free list. When no frame is free, the
// oldest sealed one is dropped and its uploads, releases and copies are merged into its successor,
// because later draws may depend on them. The queue state in fq is shared between threads and
// guarded by its lock.
u32 gs_rec_frame = 1;
std::atomic<u64> gs_prims{0};
u32 (*gpu_vblank_clock)() = kernel_vblank_count;

namespace {

// A frame is in one place at a time: being built, on the free list, sealed, or held by whoever
// took it. The free list is a stack; the sealed list shifts down when its head leaves.
struct GsFrameQueue {
    SealedFrame frames[GS_FRAMES];
    SealedFrame* rec = &frames[0];  // the frame being built
    SealedFrame* free_frames[GS_FRAMES];
    u32 nfree;
    SealedFrame* sealed[GS_FRAMES];  // oldest first
    u32 nsealed;
    std::recursive_mutex lock;
};
GsFrameQueue fq;

bool pool_started = false;  // frames[1..7] on the free list
bool flips_seen = false;
// Vblank count at the last seal, from which gpu_vblank_tick measures its timeout.
u32 last_seal_vb = 0;
u32 dropped = 0;

// ---- Growable arrays of a frame -------------------------------------------

template <typename T>
void reserve(T** arr, u32* cap, u64 need) {
    // `need` is 64-bit so that a count plus an addition cannot wrap before this test.
    if (need <= *cap) return;
    // Doubling starts from the present capacity: 1024 entries with 5000 needed become 8192.
    u64 n = *cap ? *cap : 1024;
    while (n < need) n *= 2;
    // The limit applies to the rounded size and keeps the capacity well inside its 32-bit field.
    if (n > 0x40000000ULL) rt_fatal(nullptr, "a GS frame of %llu entries", (unsigned long long)need);
    // realloc moves entries as raw bytes, so T must be plain data, and pointers into the old array
    // are dead afterwards.
    T* p = (T*)std::realloc(*arr, (size_t)n * sizeof(T));
    if (!p) rt_fatal(nullptr, "out of memory for a GS frame of %llu entries", (unsigned long long)n);
    *arr = p;
    *cap = (u32)n;
}

// Returns the first of n new entries. They hold leftovers or uninitialised memory, so the caller
// must fill them, and the pointer lasts only until the array grows again.
template <typename T>
T* append(T** arr, u32* count, u32* cap, u32 n) {
    reserve(arr, cap, (u64)*count + n);
    T* p = *arr + *count;
    *count += n;
    return p;
}

// Puts the n entries of `src` in front of the *count entries of `dst`.
template <typename T>
void prepend(T** dst, u32* count, u32* cap, const T* src, u32 n) {
    if (n == 0) return;
    reserve(dst, cap, (u64)*count + n);
    // The old entries move up first, with memmove because the ranges overlap; copying `src` in
    // first would overwrite them.
    std::memmove(*dst + n, *dst, (size_t)*count * sizeof(T));
    std::memcpy(*dst, src, (size_t)n * sizeof(T));
    *count += n;
}

// Resets counts only: arrays and capacities stay for reuse. Upload pixels are not freed, so they
// must have been freed or handed on before this call.
void clear_counts(SealedFrame* f) { f->ndraws = f->nverts = f->nuploads = f->nreleased = f->ncopies = 0; }

// ---- Carrying a dropped frame's uploads forward -------------------------------
// The renderer applies a frame's released ids, then its uploads, and every
// upload (whole, or a region over a cleared texture) defines its slot's whole
// picture. So of a dropped frame only what the next frame does not redo for
// the same slot matters: its newest upload of each slot, its releases once
// each. Kept that way, what dropped frames hold stays within one upload per
// texture slot however long nothing takes the sealed frames.

constexpr u32 SLOT_COUNT = 0x2000;  // texture ids hold their slot in the low 13 bits
u32 slot_mark[SLOT_COUNT];          // == mark_gen: the next frame uploads or releases it
u32 slot_last[SLOT_COUNT];          // the dropped frame's newest upload of the slot
u32 slot_kept[SLOT_COUNT];          // == mark_gen: a release of it is kept already
// Raising the generation makes old marks stale at once, which saves clearing 8192 entries per
// dropped frame.
u32 mark_gen = 0;

// Ids that differ only above bit 12 share a slot: 0x0005 and 0x6005 both give 5.
u32 slot_of(u32 id) { return id & (SLOT_COUNT - 1); }

// Moves what still matters from `old` to the front of `next`. Pixels of kept uploads change owner,
// so the caller must clear old's counts without freeing them. The static tables make this unfit
// for two threads at once; seal_locked calls it under the lock.
void carry_forward(SealedFrame* old, SealedFrame* next) {
    if (++mark_gen == 0) {  // the marks wrapped: start them afresh
        std::memset(slot_mark, 0, sizeof slot_mark);
        std::memset(slot_kept, 0, sizeof slot_kept);
        mark_gen = 1;
    }
    for (u32 i = 0; i < next->nuploads; i++) slot_mark[slot_of(next->uploads[i].id)] = mark_gen;
    for (u32 i = 0; i < next->nreleased; i++) slot_mark[slot_of(next->released[i])] = mark_gen;
    // Later uploads overwrite earlier ones here, leaving the newest index. The table needs no
    // generation, since the loop below reads only slots written in this pass.
    for (u32 i = 0; i < old->nuploads; i++) slot_last[slot_of(old->uploads[i].id)] = i;
    u32 kept = 0;
    // Compacts in place, which works because `kept` never passes i. With old uploads for slots 5,
    // 7, 5 and a release of slot 7 in `next`, only the third upload survives and the other two
    // lose their pixels.
    for (u32 i = 0; i < old->nuploads; i++) {
        TexUpload& up = old->uploads[i];
        u32 slot = slot_of(up.id);
        if (slot_mark[slot] == mark_gen || slot_last[slot] != i) std::free(up.pixels);
        else old->uploads[kept++] = up;
    }
    old->nuploads = kept;
    kept = 0;
    for (u32 i = 0; i < old->nreleased; i++) {
        u32 slot = slot_of(old->released[i]);
        // Skips a release whose slot the next frame redoes, or one already kept, so the first
        // release of a slot stands for its repeats.
        if (slot_mark[slot] == mark_gen || slot_kept[slot] == mark_gen) continue;
        slot_kept[slot] = mark_gen;
        old->released[kept++] = old->released[i];
    }
    old->nreleased = kept;
    prepend(&next->uploads, &next->nuploads, &next->cap_uploads, old->uploads, old->nuploads);
    prepend(&next->released, &next->nreleased, &next->cap_released, old->released, old->nreleased);
    // A dropped frame's copies are made before the next frame's draws: the
    // copied picture may be drawn from for many frames after.
    for (u32 i = 0; i < old->ncopies; i++) old->copies[i].at = 0;
    // With `at` set to 0, going in front keeps next's copies sorted by `at`. record_prim relies on
    // that when it looks only at the last copy.
    prepend(&next->copies, &next->ncopies, &next->cap_copies, old->copies, old->ncopies);
}

// ---- Frame log (QORVEL_FRAME_LOG) ----------------------------------------

int flog_state = -1;  // -1 unread, 0 off, 1 on
FILE* flog = nullptr;
u64 flog_t = 0;
// Counter values at the previous logged seal, so that a row can show differences.
u64 flog_prev[13];

// The index order is shared with the CSV header and the print in frame_log. Entries 0, 1, 2, 6 and
// 8 are nanoseconds; the others are counts.
void perf_snapshot(u64* v) {
    v[0] = perf_counters.vu_ns; v[1] = perf_counters.vu_interp_ns; v[2] = perf_counters.gs_ns;
    v[3] = perf_counters.jit_queued; v[4] = perf_counters.jit_cached; v[5] = perf_counters.pipelines;
    v[6] = perf_counters.pipeline_ns; v[7] = perf_counters.lookups; v[8] = perf_counters.lookup_ns;
    v[9] = perf_counters.hops; v[10] = perf_counters.prims; v[11] = perf_counters.vu1_runs;
    v[12] = perf_counters.xgkicks;
}

// The first call reads the environment, writes the header and takes a baseline. Rows start with
// the second call, each covering the time since the one before.
void frame_log() {
    if (flog_state == 0) return;
    u64 now = platform_now_ns();
    u64 cur[13];
    perf_snapshot(cur);
    if (flog_state < 0) {
        const char* e = std::getenv("QORVEL_FRAME_LOG");
        // Set to off before the checks, so an unset variable or a failed open leaves logging off
        // and later calls return at once.
        flog_state = 0;
        if (!e || !*e) return;
        flog = std::fopen(e, "w");
        if (!flog) {
            rt_log("gpu", "cannot create the frame log %s", e);
            return;
        }
        flog_state = 1;
        std::fputs("vblank,ms,vu_ms,vu_interp_ms,gs_ms,jit_queued,jit_cached,pipes,pipe_ms,lookups,"
                   "lookup_ms,hops,prims,vu1_runs,kicks\n",
                   flog);
    } else {
        u64 d[13];
        for (int i = 0; i < 13; i++) d[i] = cur[i] - flog_prev[i];
        auto ms = [](u64 ns) { return (double)ns / 1e6; };
        std::fprintf(flog, "%u,%.2f,%.2f,%.2f,%.2f,%llu,%llu,%llu,%.2f,%llu,%.2f,%llu,%llu,%llu,%llu\n",
                     gpu_vblank_clock(), ms(now - flog_t), ms(d[0]), ms(d[1]), ms(d[2]),
                     (unsigned long long)d[3], (unsigned long long)d[4], (unsigned long long)d[5],
                     ms(d[6]), (unsigned long long)d[7], ms(d[8]), (unsigned long long)d[9],
                     (unsigned long long)d[10], (unsigned long long)d[11], (unsigned long long)d[12]);
        // Flushed per row, so the rows written so far reach the file even if the process dies.
        std::fflush(flog);
    }
    flog_t = now;
    std::memcpy(flog_prev, cur, sizeof cur);
}

// ---- Draw records -----------------------------------------------------------

inline float z_scale(u32 zpsm) {
    // Scaling by the format's full range brings depth to 0 to 1: a 24-bit z of 0x800000 becomes
    // 0.5.
    if (zpsm == 1) return 1.0f / 16777216.0f;
    if (zpsm == 2 || zpsm == 0xA) return 1.0f / 65536.0f;
    return 1.0f / 4294967296.0f;
}

// s, t, q of a queued vertex for the renderer.
struct Stq {
    float s, t, q;
};
inline Stq stq_of(const GsVertex& v, int fst) {
    // U and V carry four fraction bits, so 24 means 1.5 texels; q of 1 makes a later division by q
    // harmless. The other branch passes s and t on undivided.
    if (fst) return {(float)v.u / 16.0f, (float)v.v / 16.0f, 1.0f};
    return {v.s, v.t, v.q};
}

// Red is in the lowest byte: 0x80402010 gives r 16, g 32, b 64, a 128.
inline void put_colour(DrawVertex* o, u32 rgba) {
    o->r = (float)(rgba & 0xFF);
    o->g = (float)((rgba >> 8) & 0xFF);
    o->b = (float)((rgba >> 16) & 0xFF);
    o->a = (float)(rgba >> 24);
}

inline DrawVertex make_vertex(float x, float y, u32 z, float zs, u32 rgba, Stq st) {
    DrawVertex o{};
    o.x = x;
    o.y = y;
    // The product is formed in double because a float cannot hold every 32-bit z; rounding happens
    // once, at the end. A z of 0xFFFFFFFF in the 32-bit format rounds to 1.0.
    o.z = (float)((double)z * zs);
    put_colour(&o, rgba);
    o.s = st.s;
    o.t = st.t;
    o.q = st.q;
    return o;
}

// Unpacks the registers of context `ctx`. It leaves some fields alone, so the record must arrive
// zeroed: the merge compares raw bytes, and leftovers would make equal states differ.
void fill_record(DrawRecord* d, u64 prim, int ctx) {
    u64 frame = gs_regs.frame[ctx], zbuf = gs_regs.zbuf[ctx], test = gs_regs.test[ctx], tex0 = gs_regs.tex0[ctx];
    u64 clamp = gs_regs.clamp[ctx], sc = gs_regs.scissor[ctx];
    d->fbp = (u32)frame & 0x1FF;
    d->fbw = (u32)(frame >> 16) & 0x3F;
    d->psm = (u32)(frame >> 24) & 0x3F;
    d->fbmsk = (u32)(frame >> 32);
    d->zbp = (u32)zbuf & 0x1FF;
    d->zpsm = (u32)(zbuf >> 24) & 0xF;
    u32 zte = (u32)(test >> 16) & 1, zmsk = (u32)(zbuf >> 32) & 1;
    // With the depth test bit of TEST off, depth is neither tested nor written, whatever the mask
    // in ZBUF says.
    d->depth_write = zte ? 1 - zmsk : 0;
    // Holds the GS method plus one, leaving 0 for no test: method 1, always pass, is stored as 2,
    // which classify checks for.
    d->depth_test = zte ? ((u32)(test >> 17) & 3) + 1 : 0;
    d->abe = (u32)(prim >> 6) & 1;
    d->alpha = gs_regs.alpha[ctx];
    d->ate = (u32)test & 1;
    d->atst = (u32)(test >> 1) & 7;
    d->aref = (u32)(test >> 4) & 0xFF;
    d->afail = (u32)(test >> 12) & 3;
    d->tme = (u32)(prim >> 4) & 1;
    d->tfx = (u32)(tex0 >> 35) & 3;
    d->tcc = (u32)(tex0 >> 34) & 1;
    d->fst = (u32)(prim >> 8) & 1;
    // -1 means untextured; record_prim replaces it with the look-up result when tme is set.
    d->tex = -1;
    d->linear = (u32)(gs_regs.tex1[ctx] >> 5) & 1;
    u32 wms = (u32)clamp & 3, wmt = (u32)(clamp >> 2) & 3;
    d->clamp_u = wms == 1 || wms == 2;
    d->clamp_v = wmt == 1 || wmt == 2;
    // Mode 2 clamps to a region. With U limited to 16 to 47 and V in mode 0, the region becomes
    // 16, 0, 47, 4096.
    d->region[0] = wms == 2 ? (float)((clamp >> 4) & 0x3FF) : 0.0f;
    d->region[2] = wms == 2 ? (float)((clamp >> 14) & 0x3FF) : 4096.0f;
    d->region[1] = wmt == 2 ? (float)((clamp >> 24) & 0x3FF) : 0.0f;
    d->region[3] = wmt == 2 ? (float)((clamp >> 34) & 0x3FF) : 4096.0f;
    // With no region on either axis, a minimum u of -1 marks the whole region as unused.
    if (wms != 2 && wmt != 2) d->region[0] = -1.0f;
    // Scissor bounds are inclusive, so a 640-pixel width ends at 639; classify adds 1 where it
    // needs a size.
    d->sc_x0 = (u32)sc & 0x7FF;
    d->sc_x1 = (u32)(sc >> 16) & 0x7FF;
    d->sc_y0 = (u32)(sc >> 32) & 0x7FF;
    d->sc_y1 = (u32)(sc >> 48) & 0x7FF;
    d->fba = (u32)gs_regs.fba[ctx] & 1;
}

// Sets the layout flags of a draw from its path, primitive type, scissor and vertex extents. It
// needs the final texture and vertices, so it runs after the look-up and the HD substitution, and
// before the merge, whose key includes these flags.
void classify(DrawRecord* d, const DrawVertex* v, u32 n, int type) {
    if (n == 0) return;
    float minx = v[0].x, maxx = v[0].x, miny = v[0].y, maxy = v[0].y;
    bool flat = true, alpha_varies = false;
    for (u32 i = 0; i < n; i++) {
        if (v[i].x < minx) minx = v[i].x;
        if (v[i].x > maxx) maxx = v[i].x;
        if (v[i].y < miny) miny = v[i].y;
        if (v[i].y > maxy) maxy = v[i].y;
        if (v[i].z != v[0].z || v[i].q != 1.0f) flat = false;
        if (v[i].a != v[0].a) alpha_varies = true;
    }
    // The buffer width is in units of 64 pixels, so an fbw of 10 gives 640.
    float W = 64.0f * (float)d->fbw;
    float sx1 = (float)d->sc_x1, sy0 = (float)d->sc_y0, sy1 = (float)d->sc_y1;
    bool full = d->sc_x0 == 0 && sx1 + 1 >= W;
    // d3 covers the triangle types and sprites. Points match neither group and so are not marked
    // screen_space.
    bool line = type == 1 || type == 2, d3 = type >= 3 && type <= 6;
    bool path1 = gs_cur_path == 1;
    bool textured = d->tex != -1;
    float z0 = v[0].z;
    bool ss = false;
    if (line && sx1 < W) {
        ss = true;
    } else if (path1 && d3 && !full && sx1 < W && sy1 - sy0 <= 299) {
        // The scissor height limit is inclusive: rows 100 to 399 differ by 299 and qualify, rows
        // 100 to 400 do not.
        ss = true;
        d->panel = 1;
    } else if (path1 && d3 && (full || sx1 >= W)) {
        if (d->tex >= -1 && flat &&
            (z0 >= 0.999f || (d->depth_test == 2 && z0 == 0.0f) || d->depth_write == 1) &&
            !(!textured && d->abe && (d->alpha & 0xFF) == 0x48 && alpha_varies)) {
            ss = true;
            // A depth strictly between 0 and 0.999 can get here only through the depth_write
            // condition above.
            d->mid_depth = d->depth_test == 2 && z0 > 0.0f && z0 < 0.999f;
        }
    } else if (!path1 && d3 && full && d->tex >= -1) {
        if (textured) {
            ss = true;
        } else if (minx > 0.0f || maxx < W) {
            // The bottom edge is capped at 448, so a scissor ending at row 511 still counts a
            // sprite reaching 447.5 as full height. Such a sprite, if it also starts at the top,
            // is not marked screen_space.
            float bottom = sy1 + 1 < 448.0f ? sy1 + 1 : 448.0f;
            bool both = type == 6 && miny <= sy0 + 0.5f && maxy >= bottom - 0.5f;
            ss = !both;
        }
    }
    if (ss) {
        d->screen_space = 1;
        d->fight = (u32)fight_on();
        d->reaches_edges = 0;
        if (minx <= 0.5f && maxx >= W - 0.5f) {
            // The range is tested before the table is indexed, because `tex` can be negative.
            bool flat_tex = d->tex > 0 && d->tex < (s32)GS_TEX_SLOTS && gs_tex_ents[d->tex].flat;
            // For a draw across the full width, a strip of at most 35% of the scissor height
            // counts as a backdrop: about 156 of 448 rows. Untextured draws and flat textures
            // count at any height.
            d->backdrop = (maxy - miny <= 0.35f * (sy1 + 1 - sy0)) || !textured || flat_tex;
        }
        // Asks for a sixth of the width beyond both sides: at 640, from about -107 to 747.
        d->overscan = textured && minx <= -W / 6 && maxx >= 7 * W / 6 && miny <= sy0 + 0.5f &&
                      maxy >= sy1 + 0.5f;
    } else {
        bool wide = full || (path1 && d3 && sx1 < W && sy1 - sy0 > 299);
        // An untextured draw from outside PATH1 whose first vertex is black does not count.
        bool source = path1 || d->tex >= 0 || (!textured && v[0].r + v[0].g + v[0].b != 0.0f);
        // Reaching means entering the outer eighth on either side: at 640, left of 80 or right of
        // 560.
        d->reaches_edges = (minx < W / 8 || maxx > 7 * W / 8) && wide && source;
    }
}

void record_prim(int type, int ctx) {
    u64 prim = gs_regs.prim;
    {
        // Held from the look-up to the merge, so a seal on another thread cannot separate the
        // vertices from their record.
        std::lock_guard<std::recursive_mutex> hold(fq.lock);
        DrawRecord d{};
        fill_record(&d, prim, ctx);
        if (d.tme) {
            int w = 0, h = 0;
            d.tex = gs_tex_lookup(ctx, &w, &h);
            d.tex_w = w;
            d.tex_h = h;
        }
        SealedFrame* f = fq.rec;
        // Kept as an index, since put_prim may move the vertex array when it grows.
        d.first = f->nverts;
        put_prim(f, type, ctx);
        d.count = f->nverts - d.first;
        // A draw inside a named sub-picture with an HD picture draws from it.
        texpack_hd_substitute(&d, f->verts + d.first, d.count);
        classify(&d, f->verts + d.first, d.count, type);
        DrawRecord* prev = f->ndraws ? &f->draws[f->ndraws - 1] : nullptr;
        // A draw after a target copy stays after it.
        if (f->ncopies && f->copies[f->ncopies - 1].at == f->ndraws) prev = nullptr;
        // Extends the previous record when the vertices adjoin and the state bytes match: two
        // equal-state triangles become one draw with a count of 6. first and count lie beyond the
        // compared bytes. A `tex` below -1 is not merged.
        if (prev && d.tex >= -1 && prev->first + prev->count == d.first &&
            std::memcmp(prev, &d, DRAW_KEY_BYTES) == 0) {
            prev->count += d.count;
        } else {
            *append(&f->draws, &f->ndraws, &f->cap_draws, 1) = d;
        }
        rt_fbp[d.fbp & (GS_PAGES - 1)] = 1;
    }
    gs_prims.fetch_add(1, std::memory_order_relaxed);
    perf_counters.prims.fetch_add(1, std::memory_order_relaxed);
}

// Vertices a primitive type needs.
constexpr u32 needed[8] = {1, 2, 2, 3, 3, 3, 2, 3};

// ---- Diagnostics (QORVEL_PRIMS) -------------------------------------------

long diag_from = -2;  // -2 unread, -1 off
int diag_left = 40, diag_big = 0, diag_ee = 0;

// The first 40 drawn primitives from the vblank QORVEL_PRIMS names on;
// QORVEL_PRIMS_BIG keeps wide ones only, QORVEL_PRIMS_EE leaves out PATH1.
void prim_diag(int type, int ctx) {
    if (diag_from == -2) {
        const char* e = std::getenv("QORVEL_PRIMS");
        // Text that is not a number reads as 0, which starts the output at once.
        diag_from = e && *e ? std::atol(e) : -1;
        diag_big = std::getenv("QORVEL_PRIMS_BIG") != nullptr;
        diag_ee = std::getenv("QORVEL_PRIMS_EE") != nullptr;
    }
    if (diag_from < 0 || diag_left <= 0 || (long)gpu_vblank_clock() < diag_from) return;
    const GsVertex& a = gs_regs.queue[0];
    const GsVertex& b = gs_regs.queue[gs_regs.nverts ? gs_regs.nverts - 1 : 0];
    // Skipped primitives return before the countdown, so they do not use up the 40.
    if (diag_big && std::fabs(b.x - a.x) < 200) return;
    if (diag_ee && gs_cur_path == 1) return;
    diag_left--;
    u64 tex0 = gs_regs.tex0[ctx], frame = gs_regs.frame[ctx];
    u32 tw = (u32)(tex0 >> 26) & 0xF, th = (u32)(tex0 >> 30) & 0xF;
    std::fprintf(stderr,
                 "  [%u] prim %d ctx %d (%.1f,%.1f)-(%.1f,%.1f) z %08X rgba %02X%02X%02X%02X tme %d abe %d "
                 "tex %04X psm %02X %dx%d | fbp %03X fbw %u fpsm %02X fbmsk %08X | scissor %llX alpha %llX "
                 "test %llX\n",
                 gpu_vblank_clock(), type, ctx, a.x, a.y, b.x, b.y, b.z, b.rgba & 0xFF, (b.rgba >> 8) & 0xFF,
                 (b.rgba >> 16) & 0xFF, b.rgba >> 24, (int)(gs_regs.prim >> 4) & 1, (int)(gs_regs.prim >> 6) & 1,
                 (unsigned)(tex0 & 0x3FFF), (unsigned)(tex0 >> 20) & 0x3F, 1 << (tw > 10 ? 10 : tw),
                 1 << (th > 10 ? 10 : th), (unsigned)(frame & 0x1FF), (unsigned)(frame >> 16) & 0x3F,
                 (unsigned)(frame >> 24) & 0x3F, (unsigned)(frame >> 32),
                 (unsigned long long)gs_regs.scissor[ctx], (unsigned long long)gs_regs.alpha[ctx],
                 (unsigned long long)gs_regs.test[ctx]);
}

}  // namespace

// Reads the vertex queue from its start, so it must run before vertex() shifts or empties it.
// Triangle types add 3 vertices, sprites, lines and points 6, and type 7 none.
void put_prim(SealedFrame* f, int type, int ctx) {
    const GsVertex* q = gs_regs.queue;
    u64 prim = gs_regs.prim;
    int fst = (int)(prim >> 8) & 1;
    float zs = z_scale((u32)(gs_regs.zbuf[ctx] >> 24) & 0xF);
    if (type >= 3 && type <= 5) {
        DrawVertex* o = append(&f->verts, &f->nverts, &f->cap_verts, 3);
        // Without Gouraud shading, all three corners take the colour of the last vertex.
        int iip = (int)(prim >> 3) & 1;
        for (int i = 0; i < 3; i++)
            o[i] = make_vertex(q[i].x, q[i].y, q[i].z, zs, iip ? q[i].rgba : q[2].rgba, stq_of(q[i], fst));
        return;
    }
    if (type == 6) {
        Stq a = stq_of(q[0], fst), b = stq_of(q[1], fst);
        if (!fst) {
            // Each corner is divided by its own q here, so the sprite maps linearly; s 0.25 with q
            // 0.5 becomes 0.5. A q of 0 skips the division.
            if (a.q != 0.0f) a = {a.s / a.q, a.t / a.q, 1.0f};
            if (b.q != 0.0f) b = {b.s / b.q, b.t / b.q, 1.0f};
        }
        const GsVertex& p1 = q[1];
        float x0 = q[0].x, y0 = q[0].y, x1 = p1.x, y1 = p1.y;
        // Corner (x from vertex i, y from vertex j).
        auto corner = [&](float x, float y, const Stq& xs, const Stq& ys) {
            // Depth, colour and q come from the second vertex for all four corners.
            return make_vertex(x, y, p1.z, zs, p1.rgba, Stq{xs.s, ys.t, b.q});
        };
        // From (10,20) and (50,60), B is (50,20) and C is (10,60), each mixing the texture
        // coordinates of both vertices in the same way.
        DrawVertex A = corner(x0, y0, a, a), B = corner(x1, y0, b, a), C = corner(x0, y1, a, b),
                   D = corner(x1, y1, b, b);
        DrawVertex* o = append(&f->verts, &f->nverts, &f->cap_verts, 6);
        // Two triangles that share the edge from B to C.
        o[0] = A, o[1] = B, o[2] = C, o[3] = B, o[4] = D, o[5] = C;
        return;
    }
    if (type >= 0 && type <= 2) {
        const GsVertex& p0 = q[0];
        const GsVertex& p1 = type == 0 ? q[0] : q[1];
        Stq s0 = stq_of(p0, fst), s1 = stq_of(p1, fst);
        // Points and lines become a quad reaching half a pixel out: a point at (10,10) covers 9.5
        // to 10.5 both ways, and a line down to (10,20) ends at y 20.5. The colour is the second
        // vertex's; a point uses its one vertex twice.
        DrawVertex A = make_vertex(p0.x - 0.5f, p0.y - 0.5f, p0.z, zs, p1.rgba, s0);
        DrawVertex B = make_vertex(p0.x + 0.5f, p0.y - 0.5f, p0.z, zs, p1.rgba, s0);
        DrawVertex D = make_vertex(p1.x - 0.5f, p1.y + 0.5f, p1.z, zs, p1.rgba, s1);
        DrawVertex C = make_vertex(p1.x + 0.5f, p1.y + 0.5f, p1.z, zs, p1.rgba, s1);
        DrawVertex* o = append(&f->verts, &f->nverts, &f->cap_verts, 6);
        o[0] = A, o[1] = D, o[2] = B, o[3] = B, o[4] = D, o[5] = C;
    }
}

// Queues one vertex built from the current registers and completes a primitive when enough are
// present. With `kick` 0 nothing is drawn, but the queue still advances, so strips and fans stay
// in step.
void vertex(u16 X, u16 Y, u32 Z, int kick) {
    u64 prim = gs_regs.prim;
    int type = (int)prim & 7, ctx = (int)(prim >> 9) & 1;
    u64 xo = gs_regs.xyoffset[ctx];
    GsVertex v;
    // Coordinates have four fraction bits, and the signed subtraction allows positions left of the
    // origin: X 0x8000 with offset 0x7800 gives 128.
    v.x = (float)((int)X - (int)(xo & 0xFFFF)) / 16.0f;
    v.y = (float)((int)Y - (int)((xo >> 32) & 0xFFFF)) / 16.0f;
    v.z = Z;
    u32 sb = (u32)gs_regs.st, tb = (u32)(gs_regs.st >> 32);
    // The registers hold float bit patterns, so the bits are copied rather than converted.
    std::memcpy(&v.s, &sb, 4);
    std::memcpy(&v.t, &tb, 4);
    std::memcpy(&v.q, &gs_regs.q, 4);
    v.u = (u32)gs_regs.uv & 0x3FFF;
    v.v = (u32)(gs_regs.uv >> 16) & 0x3FFF;
    v.rgba = (u32)gs_regs.rgbaq;
    if (gs_regs.nverts > 3) gs_regs.nverts = 3;
    // A triangle strip leaves its three vertices queued; the oldest is dropped here, so after v0
    // v1 v2, adding v3 draws v1 v2 v3.
    if (gs_regs.nverts == 3) {
        gs_regs.queue[0] = gs_regs.queue[1];
        gs_regs.queue[1] = gs_regs.queue[2];
        gs_regs.nverts = 2;
    }
    gs_regs.queue[gs_regs.nverts++] = v;
    if (gs_regs.nverts < needed[type]) return;
    if (kick && type != 7) {
        // The unread state -2 passes this test too, which lets prim_diag read its settings on the
        // first primitive.
        if (diag_from != -1) prim_diag(type, ctx);
        if (gpu_on) record_prim(type, ctx);
        else gs_sw_prim(type, ctx);
    }
    // Keeps what the next primitive shares: a line strip its last point, a fan its centre and last
    // vertex. After v0 v1 v2, a fan holds v0 v2, and v3 completes v0 v2 v3.
    switch (type) {
    case 2: gs_regs.queue[0] = gs_regs.queue[1]; gs_regs.nverts = 1; break;
    case 4: break;
    case 5: gs_regs.queue[1] = gs_regs.queue[2]; gs_regs.nverts = 2; break;
    case 7: if (gpu_on) gs_regs.nverts = 0; break;
    default: gs_regs.nverts = 0; break;
    }
}

// ---- Uploads, releases and target copies of the frame being built ----------

void gpu_frame_upload(const TexUpload& up) {
    // Takes ownership of the pixels in either case. A queued upload is freed when its frame is
    // released or reset, or when carry_forward discards it.
    if (!gpu_on) {
        // Nothing draws from uploads without the renderer.
        std::free(up.pixels);
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    *append(&fq.rec->uploads, &fq.rec->nuploads, &fq.rec->cap_uploads, 1) = up;
}

void gpu_frame_release(u32 id) {
    if (!gpu_on) return;
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    *append(&fq.rec->released, &fq.rec->nreleased, &fq.rec->cap_released, 1) = id;
}

// Stamped with the current draw count: after 5 records `at` is 5, so the copy comes before the
// sixth. record_prim then opens a new record instead of extending the fifth.
void gpu_frame_copy(u32 src_fbp, u32 dst_fbp, u32 sx, u32 sy, u32 dx, u32 dy, u32 w, u32 h) {
    if (!gpu_on) return;
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    if (!gpu_copied_page(dst_fbp))
        rt_log("gpu", "frame copy %X -> %X (%ux%u): drawn from the target", src_fbp, dst_fbp, w, h);
    *append(&fq.rec->copies, &fq.rec->ncopies, &fq.rec->cap_copies, 1) =
        TargetCopy{fq.rec->ndraws, src_fbp, dst_fbp, sx, sy, dx, dy, w, h};
}

// ---- Sealing ----------------------------------------------------------------

void seal_locked() {
    if (!pool_started) {
        pool_started = true;
        for (int i = 0; i < GS_FRAMES; i++)
            if (&fq.frames[i] != fq.rec) fq.free_frames[fq.nfree++] = &fq.frames[i];
    }
    // A frame without draws stays open, and its uploads, releases and copies go out with the draws
    // that follow.
    if (fq.rec->ndraws == 0) return;
    if (fq.nfree == 0) {
        // Nothing can be dropped, so building goes on in the same frame and the next picture's
        // draws are added to it.
        if (fq.nsealed == 0) return;  // the renderer holds every other frame
        SealedFrame* old = fq.sealed[0];
        std::memmove(fq.sealed, fq.sealed + 1, sizeof(fq.sealed[0]) * (fq.nsealed - 1));
        fq.nsealed--;
        // The heir is the next oldest sealed frame or, if none is left, the one being built.
        SealedFrame* next = fq.nsealed ? fq.sealed[0] : fq.rec;
        carry_forward(old, next);
        // Must follow carry_forward, which reads these counts and has already passed on or freed
        // the pixels.
        clear_counts(old);
        fq.free_frames[fq.nfree++] = old;
        dropped++;
        // Logs the first drop, then the 1025th, and so on, to keep a long stall from flooding the
        // log.
        if (dropped % 1024 == 1) rt_log("gpu", "the GPU is behind: %u frames dropped", dropped);
        // The frame being built has just inherited the dropped frame's data and stays open; the
        // freed frame serves a later seal.
        if (next == fq.rec) return;
    }
    frame_log();
    // The display registers are copied now, so the frame keeps the values of its own seal even if
    // they change before it is shown.
    fq.rec->pmode = gs_priv_read(0x00);
    fq.rec->dispfb1 = gs_priv_read(0x70);
    fq.rec->display1 = gs_priv_read(0x80);
    fq.rec->dispfb2 = gs_priv_read(0x90);
    fq.rec->display2 = gs_priv_read(0xA0);
    fq.rec->seq = (s32)gs_rec_frame++;
    fq.sealed[fq.nsealed++] = fq.rec;
    fq.rec = fq.free_frames[--fq.nfree];
    clear_counts(fq.rec);
    // Must come after the switch to a new `rec`: the releases it queues then land in the new
    // frame, not in the sealed one whose draws still use those textures.
    gs_textures_seal();
    last_seal_vb = gpu_vblank_clock();
}

void gpu_seal_frame() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    flips_seen = true;
    seal_locked();
}

void gpu_vblank_tick() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    if (fq.rec->ndraws == 0) return;
    // Unsigned subtraction stays right when the clock wraps. After a seal at vblank 100, pending
    // draws go out at 103 before any flip, or at 160 once one was seen.
    if (gpu_vblank_clock() - last_seal_vb >= (flips_seen ? 60u : 3u)) seal_locked();
}

// The caller owns the frame until it calls gpu_release_frame; meanwhile it is on neither list and
// cannot be dropped or reused.
SealedFrame* gpu_next_frame() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    if (fq.nsealed == 0) return nullptr;
    SealedFrame* f = fq.sealed[0];
    std::memmove(fq.sealed, fq.sealed + 1, sizeof(fq.sealed[0]) * (fq.nsealed - 1));
    fq.nsealed--;
    return f;
}

void gpu_release_frame(SealedFrame* f) {
    if (!f) return;
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    // Only the pixels are freed; the frame's own arrays stay allocated for its next use.
    for (u32 i = 0; i < f->nuploads; i++) std::free(f->uploads[i].pixels);
    clear_counts(f);
    if (fq.nfree < GS_FRAMES) fq.free_frames[fq.nfree++] = f;
}

u32 gpu_frames_sealed() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return gs_rec_frame;
}

u32 gpu_frames_dropped() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return dropped;
}

void gpu_frames_reset() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    // Clears frames that have been taken as well, so a pointer from gpu_next_frame must not be
    // used or given back after a reset.
    for (auto& f : fq.frames) {
        for (u32 i = 0; i < f.nuploads; i++) std::free(f.uploads[i].pixels);
        clear_counts(&f);
    }
    fq.rec = &fq.frames[0];
    fq.nfree = fq.nsealed = 0;
    // The free list is empty now; clearing pool_started makes the next seal refill it with the
    // other seven frames.
    pool_started = flips_seen = false;
    last_seal_vb = 0;
    dropped = 0;
    gs_rec_frame = 1;
    gs_prims = 0;
    if (flog) std::fclose(flog);
    flog = nullptr;
    // Back to unread: the next seal looks at the variable again and, opening with "w", starts the
    // file afresh.
    flog_state = -1;
}

std::recursive_mutex& gs_frame_lock() { return fq.lock; }

// The lock taken here ends with the call, so a caller that goes on using the frame must hold
// gs_frame_lock() itself.
SealedFrame* gs_frame_building() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return fq.rec;
}

u32 gs_frame_sealed_count() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return fq.nsealed;
}

SealedFrame* gs_frame_sealed(u32 i) {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return i < fq.nsealed ? fq.sealed[i] : nullptr;
}

u32 gs_frame_free_count() {
    std::lock_guard<std::recursive_mutex> hold(fq.lock);
    return fq.nfree;
}

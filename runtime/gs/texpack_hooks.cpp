// The texture packs' hooks in the texture cache and primitive assembly: at a
// texture's creation (replacement by name, the hash-named pack, named
// sub-pictures), the wait list of textures whose pictures are still being
// decoded, and the HD picture substitution of draws. These run on the GS
// thread with gs_frame_lock() held, so they never decode a PNG: pictures not decoded
// yet are handed to the loader threads and taken over at a later draw.
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/texpack.h"
#include "runtime/gs/texpack_internal.h"

namespace {

// Upper bound of the wait list. add_wait drops a request beyond it without an error, and that
// texture then keeps the pixels it has.
constexpr u32 MAX_WAITS = 4096;
// Compared before a picture is fetched, and its size is added afterwards, so the last picture may
// overshoot. With 1024x1024 pictures (4194304 bytes each), the first leaves room, the second
// brings the sum to 8388608, and the third waits for a later frame.
constexpr u64 FRAME_BUDGET = 0x5FFFFF;  // bytes of hash-pack pictures per frame

// One texture slot waiting for one loader job. The entry counts while wait_of[id] is job + 1 and
// slot_gen[id] is still gen; once the slot is given to another texture the pair no longer matches
// and the poll drops the entry.
struct Wait {
    u32 id, job, gen;
};
Wait waits[MAX_WAITS];
u32 nwaits;
u32 wait_of[GS_TEX_SLOTS];   // job + 1 while the slot waits
u32 slot_gen[GS_TEX_SLOTS];  // raised at every new texture in the slot
// The frame hd_frame_bytes belongs to, and the frame of the last pass over the wait list.
u32 hd_frame, poll_frame;
u64 hd_frame_bytes;
// The loader's count of finished loads at the last pass; an unchanged count in the same frame
// means another pass can be skipped.
u32 seen_done;

// Remembers which texture slot holds the HD picture of a name. An id of 0 means no slot yet, and a
// name of 0 marks a free entry.
struct MapEnt {
    u64 name;
    u32 id;
    u32 pending;
};
MapEnt hd_map[4096];

int hd_log_on = -1;
u64 hd_logged[8192];
u32 nhd_logged;

// Starts a new byte count when the frame has changed. It has to run before hd_frame_bytes is
// tested, or the sum of an earlier frame would still count.
void budget_frame() {
    if (hd_frame != gs_rec_frame) {
        hd_frame = gs_rec_frame;
        hd_frame_bytes = 0;
    }
}

void add_wait(u32 id, u32 job) {
    if (id >= GS_TEX_SLOTS || nwaits >= MAX_WAITS) return;
    // Stored as job + 1 so that 0 can mean "not waiting": job 0 is a real job, the first entry of
    // the hash-named pack.
    wait_of[id] = job + 1;
    waits[nwaits++] = {id, job, slot_gen[id]};
}

void remove_wait(u32 i) {
    Wait& w = waits[i];
    // The mark is cleared only if it still belongs to this entry. A stale entry must leave alone
    // the mark of a newer texture in the same slot.
    if (w.id < GS_TEX_SLOTS && wait_of[w.id] == w.job + 1 && slot_gen[w.id] == w.gen) wait_of[w.id] = 0;
    // The last entry fills the gap, so the order is not kept and a caller walking the list must
    // look at index i again.
    waits[i] = waits[--nwaits];
}

// A decoded picture of the loader (replacement or HD): 1 with a copy (or
// the pixels themselves when `take`), 0 still loading (queued now when it
// was not), -1 failed.
int loader_picture(u32 job, bool take, u32** px, u32* w, u32* h) {
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    LoadSlot* s = texpack_job_slot(job);
    if (!s) return -1;
    switch (s->state) {
    case LOAD_DONE:
        *w = s->w, *h = s->h;
        // Taking hands the buffer to the caller, who must free it or pass it on. The slot goes
        // back to LOAD_NONE, so a later request decodes the file again instead of finding a null
        // buffer marked as done.
        if (take) {
            *px = s->px;
            s->px = nullptr;
            s->state = LOAD_NONE;
        } else {
            *px = (u32*)std::malloc((size_t)s->w * s->h * 4);
            if (!*px) return -1;
            std::memcpy(*px, s->px, (size_t)s->w * s->h * 4);
        }
        return 1;
    case LOAD_FAILED: return -1;
    case LOAD_NONE:
        // Marked before queueing, under the same lock, so a second request for the job sees
        // LOAD_QUEUED and does not queue it twice.
        s->state = LOAD_QUEUED;
        texpack_queue_locked(job);
        return 0;
    default: return 0;
    }
}

void add_picture(TexEntry& e, const TexPicture& p) {
    u32 n = e.npics;
    // No capacity is stored: the array is full when it is empty or holds a power of two from 4 up.
    // It grows 4, 8, 16 and so on, so adding the fifth picture reallocates to 8.
    if (n == 0 || (n >= 4 && (n & (n - 1)) == 0)) {
        u32 cap = n == 0 ? 4 : 2 * n;
        TexPicture* q = (TexPicture*)std::realloc(e.pics, sizeof(TexPicture) * cap);
        // On failure the old array stays valid and in place; just the new picture is lost.
        if (!q) return;
        e.pics = q;
    }
    e.pics[e.npics++] = p;
}

bool has_rect(const TexEntry& e, u32 x, u32 y, u32 w, u32 h) {
    for (u32 i = 0; i < e.npics; i++)
        if (e.pics[i].x == x && e.pics[i].y == y && e.pics[i].w == w && e.pics[i].h == h) return true;
    return false;
}

// Names a rectangle of the texture and adds it when the pack lists it or
// has an HD picture of it (dumping it first when the pack does not list it).
void try_picture(TexEntry& e, const u32* px, int w, u32 x, u32 y, u32 rw, u32 rh) {
    u64 name = texpack_rect_name(px, (u32)w, x, y, rw, rh);
    bool known = texpack_known(name);
    if (!known) texpack_dump_picture(name, px, (u32)w, x, y, rw, rh);
    if (known || texpack_has_hd(name)) add_picture(e, {name, (u16)x, (u16)y, (u16)rw, (u16)rh});
}

// Whether every page of the texture lies in a PSMCT32 upload at (0, 0)
// spanning its buffer's whole width from a page-aligned DBP.
bool whole_upload(u32 tbp, u32 tbw, u32 psm, int w, int h) {
    // Footprints are compared in whole pages, 32 blocks each, so a base inside a page cannot be
    // judged.
    if (tbp % 32) return false;
    u32 first, count;
    tex_footprint(tbp, tbw, psm, w, h, &first, &count);
    for (u32 p = first; p < first + count; p++) {
        bool in = false;
        for (u32 i = 0; i < gs_nuprects && !in; i++) {
            const UploadRect& r = gs_uprects[i];
            if (r.dpsm != PSMCT32 || r.x || r.y || r.dbp % 32 || r.dbw == 0 || r.w < r.dbw * 64) continue;
            // A PSMCT32 page is 64x32 pixels and dbw counts 64-pixel units, so each started 32
            // rows take dbw pages. A height of 448 with dbw 8 gives 14 * 8 = 112 pages.
            u32 pages = (r.h + 31) / 32 * r.dbw;
            in = p >= r.dbp / 32 && p < r.dbp / 32 + pages;
        }
        if (!in) return false;
    }
    return true;
}

// Finds the named sub-pictures of a texture in three steps: the rectangles of uploads that lie
// inside it, then the whole texture if such uploads cover it, then a match by its top-left corner.
// The later steps run only while nothing has been found.
void pictures(u32 id, const u32* px, u32 tbp, u32 tbw, u32 psm, int w, int h) {
    if (!texpack_pictures_on()) return;
    TexEntry& e = gs_tex_ents[id];
    u32 ph, pw;
    // Page size in pixels for the format, needed to turn a distance in pages into a pixel
    // position.
    if (psm == PSMCT16 || psm == PSMCT16S) ph = 64, pw = 64;
    else if (psm == PSMT8) ph = 64, pw = 128;
    else if (psm == PSMT4) ph = 128, pw = 128;
    else ph = 32, pw = 64;
    u32 ppr = tbw * 64 / pw;
    if (ppr == 0) ppr = 1;
    for (u32 i = gs_nuprects; i-- > 0;) {
        const UploadRect& r = gs_uprects[i];
        if (r.dpsm != psm || r.dbw != tbw || r.dbp < tbp || (r.dbp - tbp) % 32) continue;
        // Pages are numbered row by row across the buffer. For PSMT8 with tbw 4 there are 2 pages
        // per row, so an upload 96 blocks after tbp is page 3: column 1, row 1, which puts its
        // origin at (128, 64).
        u32 n = (r.dbp - tbp) / 32;
        u64 x = (u64)pw * (n % ppr) + r.x, y = (u64)ph * (n / ppr) + r.y;
        // The sums are 64-bit so that a far-off upload cannot wrap round and seem to lie inside
        // the texture.
        if (r.w == 0 || r.h == 0 || x + r.w > (u64)w || y + r.h > (u64)h) continue;
        if (has_rect(e, (u32)x, (u32)y, r.w, r.h)) continue;
        try_picture(e, px, w, (u32)x, (u32)y, r.w, r.h);
    }
    if (e.npics == 0 && whole_upload(tbp, tbw, psm, w, h)) try_picture(e, px, w, 0, 0, (u32)w, (u32)h);
    if (e.npics == 0) {
        u32 pic_w = 0, rows = 0;
        u64 name = texpack_identify(px, w, h, &pic_w, &rows);
        if (name) add_picture(e, {name, 0, 0, (u16)pic_w, (u16)rows});
    }
}

// Rounds up to the next power of two and stops at 15, so the result fits the four bits it gets in
// the format word: 256 gives 8, 300 gives 9, and 0 or 1 gives 0.
int log2_of(int v) {
    int k = 0;
    while ((1 << k) < v && k < 15) k++;
    return k;
}

void hd_note(u64 name, const char* outcome, const DrawRecord* d, float u0, float u1, float v0, float v1) {
    if (hd_log_on < 0) hd_log_on = std::getenv("QORVEL_HD_LOG") != nullptr;
    if (!hd_log_on) return;
    // The outcome is mixed into the top bits, so each picture is logged once per outcome rather
    // than once in all.
    u64 key = name ^ (u64)(outcome[0] == 'r' ? 1 : outcome[0] == 'n' ? 2 : 3) << 60;
    // Zero marks an empty entry and cannot be stored. Stopping at a full table also keeps the
    // probe below from running for ever.
    if (key == 0 || nhd_logged == 8192) return;
    u32 at = (u32)texpack_fmix64(key) & 8191;
    while (hd_logged[at] && hd_logged[at] != key) at = (at + 1) & 8191;
    if (hd_logged[at] == key) return;
    hd_logged[at] = key;
    nhd_logged++;
    rt_log("hd", "%016llx %s: tex %ux%u fst %u uv %.1f..%.1f x %.1f..%.1f", (unsigned long long)name,
           outcome, (unsigned)d->tex_w, (unsigned)d->tex_h, d->fst, u0, u1, v0, v1);
}

}  // namespace

// ---- Creation -------------------------------------------------------------------

u8* texpack_on_create(u32 id, const u32* pixels, u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp,
                      u32 cpsm, u32 csa, u64 name, int* out_w, int* out_h) {
    texpack_init();
    // Called ahead of the test of the off switch, so turning replacements off does not skip it.
    texpack_dump(name, pixels, w, h);
    if (texpack_state.off || id == 0 || id >= GS_TEX_SLOTS) return nullptr;
    bool pending = false;
    int ri = texpack_bisect(texpack_state.names, name);
    if (ri >= 0) {
        // The kind sits in the top four bits and the index in the names table below it, as
        // texpack_job_slot and the poll expect.
        u32 job = JOB_REPLACEMENT << 28 | (u32)ri;
        u32* rep = nullptr;
        u32 rw = 0, rh = 0;
        int got = loader_picture(job, false, &rep, &rw, &rh);
        if (got > 0) {
            *out_w = (int)rw, *out_h = (int)rh;
            return (u8*)rep;
        }
        if (got == 0) {
            add_wait(id, job);
            pending = true;
        }
    }
    // With the wait list full, the hash-named pack is not asked at all.
    if (!pending && nwaits < MAX_WAITS && (psm == PSMCT32 || psm == PSMT8 || psm == PSMT4) && w <= 1024 && h <= 1024 &&
        texpack_hashpack_on()) {
        u64 th = texpack_hashpack_texture_hash(tbp, tbw, psm, w, h);
        u64 ph = texpack_hashpack_palette_hash(psm, cbp, cpsm, csa);
        // Height exponent from bit 10, width exponent from bit 6, format below: a 256x128 texture
        // gives 7 << 10 | 8 << 6 | psm, which is 7680 | psm.
        u32 fmt = (u32)log2_of(h) << 10 | (u32)log2_of(w) << 6 | psm;
        int idx = texpack_hashpack_find(th, ph, fmt);
        (void)cpsm;
        if (idx >= 0) {
            budget_frame();
            if (hd_frame_bytes > FRAME_BUDGET) {
                // With the budget spent, the picture is not even asked for; the wait entry makes
                // the poll ask in a later frame.
                add_wait(id, JOB_HASHPACK << 28 | (u32)idx);
            } else {
                int pw = 0, phh = 0, failed = 0;
                u32* px = texpack_hashpack_get(idx, &pw, &phh, (s32)gs_rec_frame, &failed);
                if (px) {
                    hd_frame_bytes += (u64)pw * phh * 4;
                    *out_w = pw, *out_h = phh;
                    return (u8*)px;
                }
                if (!failed) add_wait(id, JOB_HASHPACK << 28 | (u32)idx);
            }
        }
    }
    // Reached also while a replacement is pending or the pack has no match, so the texture has its
    // sub-pictures in the meantime.
    pictures(id, pixels, tbp, tbw, psm, w, h);
    return nullptr;
}

// ---- The wait list ----------------------------------------------------------------

void texpack_wait_clear(u32 id) {
    if (id >= GS_TEX_SLOTS) return;
    wait_of[id] = 0;
    slot_gen[id]++;
}

u32 texpack_waiting() { return nwaits; }

void texpack_poll_waits() {
    if (nwaits == 0) return;
    u32 done = texpack_hashpack_done();
    // This is reached at every textured draw, so the list is walked only in a new frame or after
    // another load has finished.
    if (done == seen_done && gs_rec_frame == poll_frame) return;
    // Uses the count read before the pass, so a load that finishes during the pass triggers
    // another one.
    seen_done = done;
    poll_frame = gs_rec_frame;
    budget_frame();
    for (u32 i = 0; i < nwaits;) {
        // A spent budget ends the whole pass; the entries left over stay in the list for a later
        // frame.
        if (hd_frame_bytes > FRAME_BUDGET) break;
        // A copy, because remove_wait overwrites waits[i] with the last entry.
        const Wait w = waits[i];
        TexEntry& e = gs_tex_ents[w.id];
        if (!e.alive || wait_of[w.id] != w.job + 1 || slot_gen[w.id] != w.gen) {
            remove_wait(i);
            continue;
        }
        u32* px = nullptr;
        u32 pw = 0, ph = 0;
        int got;
        if (w.job >> 28 == JOB_HASHPACK) {
            int iw = 0, ih = 0, failed = 0;
            px = texpack_hashpack_get((int)(w.job & JOB_INDEX_MASK), &iw, &ih, (s32)gs_rec_frame, &failed);
            pw = (u32)iw, ph = (u32)ih;
            got = px ? 1 : failed ? -1 : 0;
            if (px) hd_frame_bytes += (u64)pw * ph * 4;
        } else {
            got = loader_picture(w.job, false, &px, &pw, &ph);
        }
        if (got == 0) {
            i++;
            continue;
        }
        if (got > 0) {
            // Adds the new size and takes off the old one while e still holds it, so this must
            // come before the width and height are changed.
            gs_tex_bytes += 4ull * pw * ph;
            gs_tex_bytes -= 4ull * (u64)e.width * (u64)e.height;
            e.width = (s32)pw;
            e.height = (s32)ph;
            TexUpload up{};
            up.id = w.id;
            up.width = (s32)pw;
            up.height = (s32)ph;
            up.pixels = (u8*)px;
            gs_hooks.upload(up);
        }
        // Reached on success and on failure alike: a picture that cannot load is given up and the
        // texture keeps its original pixels.
        remove_wait(i);
    }
}

// ---- HD picture substitution ---------------------------------------------------------

void texpack_hd_substitute(DrawRecord* d, const DrawVertex* v, u32 n) {
    if (d->tex <= 0 || d->tex >= (s32)GS_TEX_SLOTS || n == 0) return;
    const TexEntry& e = gs_tex_ents[d->tex];
    if (!e.alive || e.npics == 0 || !e.pics) return;
    float tw = (float)d->tex_w, th = (float)d->tex_h;
    // Bounding box of the draw in texels. With fst set the coordinates are used as they are;
    // otherwise s and t are divided by q and scaled by the texture size, a q of 0 counting as 1.
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    for (u32 i = 0; i < n; i++) {
        float u = v[i].s, t = v[i].t;
        if (!d->fst) {
            float q = v[i].q != 0.0f ? v[i].q : 1.0f;
            u = u / q * tw;
            t = t / q * th;
        }
        if (i == 0 || u < u0) u0 = u;
        if (i == 0 || u > u1) u1 = u;
        if (i == 0 || t < v0) v0 = t;
        if (i == 0 || t > v1) v1 = t;
    }
    const TexPicture* pick = nullptr;
    for (u32 i = 0; i < e.npics && !pick; i++) {
        const TexPicture& p = e.pics[i];
        // A picture spanning the full width or height accepts any coordinate on that axis, so
        // draws that repeat the texture still match.
        bool whole_u = p.x == 0 && p.w == d->tex_w, whole_v = p.y == 0 && p.h == d->tex_h;
        // Half a texel of slack at each edge: a picture at x 64 with width 32 accepts u from 63.5
        // to 96.5. The first picture that fits is taken.
        bool in_u = whole_u || (u0 >= p.x - 0.5f && u1 <= p.x + p.w + 0.5f);
        bool in_v = whole_v || (v0 >= p.y - 0.5f && v1 <= p.y + p.h + 0.5f);
        if (in_u && in_v) pick = &p;
    }
    if (!pick) {
        for (u32 i = 0; i < e.npics; i++) hd_note(e.pics[i].name, "outside", d, u0, u1, v0, v1);
        return;
    }
    const TexPicture p = *pick;
    if (!texpack_has_hd(p.name)) {
        hd_note(p.name, "no replacement loaded", d, u0, u1, v0, v1);
        return;
    }
    u32 hd_id = 0;
    MapEnt* slot = nullptr;
    // Open addressing from the top 12 bits of the name. Entries are not removed one by one, so the
    // first free entry ends the search and is where the name goes.
    for (u32 k = 0, at = (u32)(p.name >> 52); k < 4096; k++, at = (at + 1) & 4095) {
        MapEnt& m = hd_map[at];
        if (m.name == p.name) {
            // The slot may have been given to another texture since, so it must be alive and still
            // carry this name; otherwise the picture is loaded again.
            if (m.id && gs_tex_ents[m.id].alive && gs_tex_ents[m.id].hd_name == p.name) hd_id = m.id;
            slot = &m;
            break;
        }
        if (m.name == 0 && !slot) slot = &m;
        if (m.name == 0) break;
    }
    if (!hd_id) {
        int j = texpack_bisect(texpack_state.hd_names, p.name);
        u32* px = nullptr;
        u32 hw = 0, hh = 0;
        // The decoded pixels are taken, not copied, since they move into a texture slot of their
        // own. While they are loading, the draw keeps its original texture.
        int got = j < 0 ? -1 : loader_picture(JOB_HD << 28 | (u32)j, true, &px, &hw, &hh);
        if (got > 0) {
            hd_id = tex_alloc((int)hw, (int)hh);
            if (!hd_id) {
                // No slot was free and the pixels are already out of the loader, so they must be
                // freed here; a later draw queues the file again.
                std::free(px);
            } else {
                TexEntry& h = gs_tex_ents[hd_id];
                h.hd_name = p.name;
                h.ident.key = ~0ULL;
                h.flat = gs_tex_ents[d->tex].flat;
                texpack_wait_clear(hd_id);
                TexUpload up{};
                up.id = hd_id;
                up.width = (s32)hw;
                up.height = (s32)hh;
                up.pixels = (u8*)px;
                gs_hooks.upload(up);
            }
        }
        if (slot) *slot = hd_id ? MapEnt{p.name, hd_id, 0} : MapEnt{p.name, 0, got == 0};
        if (!hd_id) {
            hd_note(p.name, "no replacement loaded", d, u0, u1, v0, v1);
            return;
        }
    }
    // Stamped on each substituted draw, including those that found the slot through hd_map.
    gs_tex_ents[hd_id].last_use = gs_rec_frame;
    d->tex = (s32)hd_id;
    d->pic_x = p.x, d->pic_y = p.y, d->pic_w = p.w, d->pic_h = p.h;
    // On an axis where the picture is just part of the texture, the draw is marked to clamp. A
    // full-span axis is left as it was, because its coordinates may run past the edge.
    if (!(p.x == 0 && p.w == d->tex_w)) d->clamp_u = 1;
    if (!(p.y == 0 && p.h == d->tex_h)) d->clamp_v = 1;
    hd_note(p.name, "replaced", d, u0, u1, v0, v1);
}

// Generations can restart at 0 because the wait list and its marks are emptied with them, leaving
// no old entry to match by chance. The log switch returns to -1, so the environment is read again.
void texpack_hooks_reset() {
    nwaits = 0;
    std::memset(wait_of, 0, sizeof wait_of);
    std::memset(slot_gen, 0, sizeof slot_gen);
    hd_frame = poll_frame = 0;
    hd_frame_bytes = 0;
    seen_done = 0;
    std::memset(hd_map, 0, sizeof hd_map);
    hd_log_on = -1;
    nhd_logged = 0;
    std::memset(hd_logged, 0, sizeof hd_logged);
}

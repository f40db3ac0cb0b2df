// The hash-named texture pack (KXBT-60392/replacements below the pack
// folder): its folder scan, look-up, the two loader threads that decode its
// pictures (and the replacement and HD pictures the hooks need) off the GS
// thread, and the eviction of the least recently asked pictures.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <xxhash.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/texpack.h"
#include "runtime/gs/texpack_internal.h"

namespace {

// Serves replacement pictures by index without making the asking thread wait for a decode. The
// first call into the pack scans its folder, sorts the entries and gives each one a LoadSlot of
// the same index; look-ups then read the list without a lock. A get on an unloaded slot queues a
// job, a worker decodes it outside the lock and fills the slot, and a later get copies the picture
// out. Slots, queue and byte total are shared under texpack_state.mu; the mutex here keeps two
// threads from scanning at once.
std::mutex hp_init_mu;

// Files of the pack below `abs`; folders are entered while depth < 8.
void scan(const std::string& abs, const std::string& rel, int depth) {
    DIR* d = opendir(abs.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        // Skips "." and "..", which would make the recursion loop, and hidden files with them.
        if (e->d_name[0] == '.') continue;
        std::string path = abs + "/" + e->d_name;
        struct stat st;
        // lstat describes the link itself, so a linked folder shows up as a link here and not as a
        // folder.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Linked folders are not entered: a scan never leaves the pack.
            if (depth < 8) scan(path, rel + "/" + e->d_name, depth + 1);
            continue;
        }
        bool link = S_ISLNK(st.st_mode);
        if (!link && !S_ISREG(st.st_mode)) continue;
        u64 tex, pal;
        u32 fmt;
        if (!texpack_parse_hashpack_name(e->d_name, &tex, &pal, &fmt)) continue;
        // A link must lead to a regular file, and that file must lie inside the pack as well.
        if (link) {
            struct stat target;
            if (stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) continue;
            if (!texpack_path_inside(path.c_str(), true)) continue;
        }
        // The entry keeps an offset into hp_paths, taken before the name is appended. Offsets stay
        // right when the string grows and when the entries are sorted. If the first path is
        // "/a.png", its six characters and the NUL take 7 bytes, so the next entry gets offset 7.
        texpack_state.hp.push_back({tex, pal, fmt, (u32)texpack_state.hp_paths.size()});
        texpack_state.hp_paths += rel + "/" + e->d_name;
        texpack_state.hp_paths += '\0';
    }
    closedir(d);
}

void start_workers_locked();

// Runs the scan once: the first check is the cheap path without a lock, the second one, under the
// mutex, stops a thread that waited while another scanned. When the pack is off the list stays
// empty, but hp_ready is still set, so later calls return at once.
void hp_init() {
    if (texpack_state.hp_ready.load(std::memory_order_acquire)) return;
    texpack_init();
    std::lock_guard<std::mutex> hold(hp_init_mu);
    if (texpack_state.hp_ready.load(std::memory_order_relaxed)) return;
    if (!texpack_state.off) {
        texpack_state.hp_dir = texpack_state.dir + "/KXBT-60392/replacements";
        scan(texpack_state.hp_dir, "", 0);
        // The order must be the one texpack_hashpack_find searches by. It is also final: indexes
        // into hp are handed out and used for hp_tex, so nothing may reorder the list after this.
        std::sort(texpack_state.hp.begin(), texpack_state.hp.end(), [](const HashEntry& a, const HashEntry& b) {
            if (a.tex != b.tex) return a.tex < b.tex;
            if (a.pal != b.pal) return a.pal < b.pal;
            return a.format < b.format;
        });
        if (!texpack_state.hp.empty()) {
            std::lock_guard<std::mutex> q(texpack_state.mu);
            texpack_state.hp_tex.assign(texpack_state.hp.size(), LoadSlot{});
            start_workers_locked();
            rt_log("tex", "hash-named texture pack: %u textures in %s", (unsigned)texpack_state.hp.size(),
                   texpack_state.hp_dir.c_str());
        }
    }
    // The release store comes last, so a thread that sees hp_ready set also sees the finished
    // list, paths and slots.
    texpack_state.hp_ready.store(1, std::memory_order_release);
}

// One decode: the PNG as RGBA8; replacement and HD pictures take GS alpha.
u32* load(u32 job, u32* w, u32* h) {
    std::string path = texpack_job_path(job);
    char err[256];
    u32* px = texpack_png_read(path.c_str(), w, h, err, sizeof err);
    if (!px) {
        rt_log("tex", "%s: %s", path.c_str(), err);
        return nullptr;
    }
    if (job >> 28 != JOB_HASHPACK) texpack_alpha_to_gs(px, (size_t)*w * *h);
    if (job >> 28 == JOB_REPLACEMENT)
        rt_log("tex", "replaced %016llx (%ux%u)",
               (unsigned long long)texpack_state.names[job & JOB_INDEX_MASK], *w, *h);
    return px;
}

// Takes one job at a time. The lock is dropped only around the decode, so other threads can queue
// and fetch pictures meanwhile.
void worker() {
    std::unique_lock<std::mutex> hold(texpack_state.mu);
    for (;;) {
        texpack_state.cv.wait(hold, [] { return texpack_state.stop || !texpack_state.queue.empty(); });
        // Stop is tested before the queue is touched, so jobs still waiting are left for
        // texpack_loader_stop to reset.
        if (texpack_state.stop) return;
        u32 job = texpack_state.queue.front();
        texpack_state.queue.pop_front();
        hold.unlock();
        u32 w = 0, h = 0;
        u32* px = load(job, &w, &h);
        hold.lock();
        // The slot is looked up again after the decode, since the lock was free in between. If it
        // is gone or no longer waits for a picture, the pixels are dropped.
        LoadSlot* s = texpack_job_slot(job);
        if (s && s->state == LOAD_QUEUED) {
            s->px = px;
            s->w = w, s->h = h;
            s->state = px ? LOAD_DONE : LOAD_FAILED;
            // Only pack pictures count towards the limit, at four bytes a pixel: 256x256 adds
            // 262144. evict subtracts the same product.
            if (px && job >> 28 == JOB_HASHPACK) texpack_state.hp_bytes += (u64)w * h * 4;
        } else {
            std::free(px);
        }
        // Counts every finished job, failed and dropped ones too, so a rise does not promise a new
        // picture.
        texpack_state.done.fetch_add(1, std::memory_order_release);
    }
}

// The caller holds texpack_state.mu. New workers block on that mutex until the caller lets go, so
// they see the cleared queue and stop flag.
void start_workers_locked() {
    if (texpack_state.started) return;
    texpack_state.queue.clear();
    texpack_state.stop = false;
    for (auto& t : texpack_state.workers) {
        t = std::thread(worker);
        platform_thread_name(t.native_handle(), "texpack");
    }
    texpack_state.started = true;
    platform_at_exit(texpack_stop);
}

// Frees loaded pictures of the pack, least recently asked first, sparing
// the current and the previous frame, until the total is within the limit.
void evict(s32 frame) {
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    // Each round frees one picture. At frame 100 a slot last asked at 98 may go, while 99 and 100
    // stay.
    while (texpack_state.hp_bytes > texpack_state.hp_limit) {
        LoadSlot* oldest = nullptr;
        for (LoadSlot& s : texpack_state.hp_tex)
            if (s.state == LOAD_DONE && s.frame < frame - 1 && (!oldest || s.frame < oldest->frame))
                oldest = &s;
        // Everything loaded is in recent use: the total stays above the limit until a later call
        // finds something old enough.
        if (!oldest) return;
        texpack_state.hp_bytes -= (u64)oldest->w * oldest->h * 4;
        std::free(oldest->px);
        oldest->px = nullptr;
        // Back to LOAD_NONE, so the next get queues the picture again.
        oldest->state = LOAD_NONE;
    }
}

}  // namespace

// ---- Jobs ---------------------------------------------------------------------

LoadSlot* texpack_job_slot(u32 job) {
    u32 i = job & JOB_INDEX_MASK;
    std::vector<LoadSlot>* v = nullptr;
    switch (job >> 28) {
    case JOB_HASHPACK: v = &texpack_state.hp_tex; break;
    case JOB_REPLACEMENT: v = &texpack_state.rep; break;
    case JOB_HD: v = &texpack_state.hd; break;
    default: return nullptr;
    }
    return i < v->size() ? &(*v)[i] : nullptr;
}

// Does not check the index, so the job must name an existing entry.
std::string texpack_job_path(u32 job) {
    u32 i = job & JOB_INDEX_MASK;
    switch (job >> 28) {
    // The stored path begins with a slash and ends at its NUL, so it joins hp_dir without a
    // separator.
    case JOB_HASHPACK: return texpack_state.hp_dir + (texpack_state.hp_paths.c_str() + texpack_state.hp[i].path);
    case JOB_REPLACEMENT: return texpack_state.dir + "/" + texpack_state.rep_files[i];
    default: return texpack_state.dir + "/hd/" + texpack_state.hd_files[i];
    }
}

// The caller holds the lock and has set the slot to LOAD_QUEUED, or the worker will drop the
// result. Workers are started before the push because starting them clears the queue.
void texpack_queue_locked(u32 job) {
    start_workers_locked();
    texpack_state.queue.push_back(job);
    texpack_state.cv.notify_one();
}

// Sets the flag under the lock, then joins with the lock released: a worker needs it to store its
// last picture and to see the flag, so joining while holding it would deadlock.
void texpack_loader_stop() {
    {
        std::lock_guard<std::mutex> hold(texpack_state.mu);
        if (!texpack_state.started) return;
        texpack_state.stop = true;
    }
    texpack_state.cv.notify_all();
    // A loader that ends the process itself cannot wait for its own end.
    for (auto& t : texpack_state.workers)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    // With started cleared, the next queued job brings up new workers.
    texpack_state.started = false;
    // Jobs still queued go back to "not loaded".
    for (u32 job : texpack_state.queue)
        if (LoadSlot* s = texpack_job_slot(job)) s->state = LOAD_NONE;
    texpack_state.queue.clear();
}

// ---- The pack's interface -------------------------------------------------------

int texpack_hashpack_on() {
    hp_init();
    // hp_off is negative until someone chooses, then 0 for on and 1 for off.
    int off = texpack_state.hp_off.load();
    if (off < 0) {
        int want = !texpack_option();
        // The option's value is stored only if nobody has chosen yet. If texpack_hashpack_set got
        // in first, its choice stays and the reload picks it up.
        texpack_state.hp_off.compare_exchange_strong(off, want);
        off = texpack_state.hp_off.load();
    }
    return !texpack_state.hp.empty() && !off ? 1 : 0;
}

void texpack_hashpack_set(int on) {
    hp_init();
    texpack_state.hp_off = on ? 0 : 1;
}

u32 texpack_hashpack_count() {
    hp_init();
    return (u32)texpack_state.hp.size();
}

// The acquire load pairs with the worker's release add.
u32 texpack_hashpack_done() { return texpack_state.done.load(std::memory_order_acquire); }

// Returns the entry's index, which also names its slot, or -1 when nothing fits or the pack is
// off.
int texpack_hashpack_find(u64 tex, u64 pal, u32 format) {
    if (!texpack_hashpack_on()) return -1;
    auto less = [](const HashEntry& a, const HashEntry& b) {
        if (a.tex != b.tex) return a.tex < b.tex;
        if (a.pal != b.pal) return a.pal < b.pal;
        return a.format < b.format;
    };
    // The first pass wants the exact palette, the second an entry with palette 0. Asked for
    // palette 7 when the list has just palette 0 for that texture and format, pass 0 misses and
    // pass 1 finds it.
    for (int pass = 0; pass < 2; pass++) {
        HashEntry key{tex, pass ? 0 : pal, format, 0};
        auto it = std::lower_bound(texpack_state.hp.begin(), texpack_state.hp.end(), key, less);
        if (it != texpack_state.hp.end() && it->tex == key.tex && it->pal == key.pal && it->format == format)
            return (int)(it - texpack_state.hp.begin());
        // With palette 0 the second pass would search for the same key again.
        if (pal == 0) break;
    }
    return -1;
}

// Never waits for a decode. Null with *failed at 0 means "ask again later"; with 1 the index is
// bad or the decode failed. On success the caller owns the copy and must free it; *w and *h are
// written only then.
u32* texpack_hashpack_get(int index, int* w, int* h, s32 frame, int* failed) {
    *failed = 0;
    hp_init();
    if (index < 0 || (size_t)index >= texpack_state.hp.size()) {
        *failed = 1;
        return nullptr;
    }
    u32* copy = nullptr;
    bool loaded;
    {
        std::lock_guard<std::mutex> hold(texpack_state.mu);
        LoadSlot& s = texpack_state.hp_tex[index];
        switch (s.state) {
        case LOAD_DONE:
            s.frame = frame;
            // A copy is made because evict may free the slot's own pixels once the lock is
            // released.
            copy = (u32*)std::malloc((size_t)s.w * s.h * 4);
            if (copy) {
                std::memcpy(copy, s.px, (size_t)s.w * s.h * 4);
                *w = (int)s.w, *h = (int)s.h;
            }
            break;
        case LOAD_FAILED: *failed = 1; break;
        case LOAD_NONE:
            // The asking frame is noted now, so a picture that arrives is not taken for an old one
            // right away.
            s.frame = frame;
            s.state = LOAD_QUEUED;
            texpack_queue_locked(JOB_HASHPACK << 28 | (u32)index);
            break;
        default: break;
        }
        loaded = texpack_state.hp_bytes > texpack_state.hp_limit;
    }
    // Despite its name, the flag says that the total is over the limit. evict locks the same
    // mutex, so it has to run after the block above.
    if (loaded) evict(frame);
    return copy;
}

u64 texpack_hashpack_bytes() {
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    return texpack_state.hp_bytes;
}

// Frees nothing itself; a lower limit takes effect at the next texpack_hashpack_get with a valid
// index.
void texpack_hashpack_limit(u64 bytes) {
    std::lock_guard<std::mutex> hold(texpack_state.mu);
    texpack_state.hp_limit = bytes;
}

// ---- The pack's hashes ------------------------------------------------------------

u64 texpack_hashpack_texture_hash(u32 tbp, u32 tbw, u32 psm, int w, int h) {
    static thread_local std::vector<u8> buf;
    u32 bw = tbw ? tbw : 1;
    u32 bw8 = bw / 2;  // the 8- and 4-bit formats address in halves (as the decoder)
    // Block size in texels. Each comes to 256 bytes: 8x8 at four bytes, 16x16 at one, 32x16 at
    // half a byte.
    int bwid = psm == PSMCT32 ? 8 : psm == PSMT8 ? 16 : 32;
    int bhei = psm == PSMCT32 ? 8 : 16;
    const u8* mem = (const u8*)gs_vram;
    size_t n = 0;
    if (w < bwid || h < bhei) {
        size_t per = psm == PSMCT32 ? 4 : 1;
        buf.resize((size_t)w * h * per);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                if (psm == PSMCT32) {
                    u32 v = gs_vram[gs_word32(tbp, bw, (u32)x, (u32)y, 0)];
                    std::memcpy(&buf[n], &v, 4);
                    n += 4;
                } else if (psm == PSMT8) {
                    buf[n++] = mem[gs_byte8(tbp, bw8, (u32)x, (u32)y)];
                } else {
                    u32 k = gs_nib4(tbp, bw8, (u32)x, (u32)y);
                    // An even nibble address is the low half of its byte: k = 5 reads the high
                    // half of byte 2.
                    buf[n++] = (mem[k >> 1] >> (4 * (k & 1))) & 0xF;
                }
            }
    } else {
        // The blocks in the pack's order, gathered 4 KB at a time so that the
        // hash reads them from the first-level cache.
        static thread_local XXH3_state_t* state = XXH3_createState();
        if (!state) return 0;
        XXH3_64bits_reset(state);
        buf.resize(4096);
        for (int by = 0; by < h; by += bhei)
            for (int bx = 0; bx < w; bx += bwid) {
                size_t at;
                if (psm == PSMCT32) at = (size_t)(gs_word32(tbp, bw, (u32)bx, (u32)by, 0) & ~63u) * 4;
                else if (psm == PSMT8) at = gs_byte8(tbp, bw8, (u32)bx, (u32)by) & ~255u;
                else at = (gs_nib4(tbp, bw8, (u32)bx, (u32)by) & ~511u) / 2;
                // Sizes round up to whole blocks: an 8-bit texture 20 wide takes the blocks at x =
                // 0 and 16, texels 16 to 31 included.
                std::memcpy(&buf[n], mem + at, 256);
                n += 256;
                // Sixteen blocks fill the buffer exactly. With 20 blocks, one full update is
                // followed by one of 1024 bytes after the loops.
                if (n == 4096) {
                    XXH3_64bits_update(state, buf.data(), n);
                    n = 0;
                }
            }
        if (n) XXH3_64bits_update(state, buf.data(), n);
        return XXH3_64bits_digest(state);
    }
    return XXH3_64bits(buf.data(), n);
}

// Hashes the palette as expanded 32-bit colours, 256 for 8-bit textures and 16 for 4-bit ones.
// Other formats have no palette and give 0, the value the look-up uses for "any palette".
u64 texpack_hashpack_palette_hash(u32 psm, u32 cbp, u32 cpsm, u32 csa) {
    if (psm != PSMT8 && psm != PSMT4) return 0;
    u32 pal[256];
    u32 n = psm == PSMT8 ? 256 : 16;
    if (cpsm == PSMCT32) {
        // 32-bit entries expand to themselves: read them by the layout's
        // word offsets (the same entries gs_clut_lookup gives).
        static const struct Offsets {
            u16 at[256];
            Offsets() {
                for (u32 k = 0; k < 256; k++)
                    at[k] = gs_tab.in32[0][((k >> 3) & 1) + 2 * (k >> 5)][(k & 7) + 8 * ((k >> 4) & 1)];
            }
        } offs;
        // For a 4-bit texture csa picks a group of 16: csa 3 reads entries 48 to 63.
        u32 first = psm == PSMT8 ? 0 : (csa & 0xF) * 16;
        for (u32 i = 0; i < n; i++) pal[i] = gs_vram[(cbp * 64 + offs.at[first + i]) & (GS_VRAM_WORDS - 1)];
    } else {
        // The expansion takes the current TEXA register, so the hash can change with it.
        for (u32 i = 0; i < n; i++) pal[i] = gs_clut_lookup(psm, cbp, cpsm, csa, i, gs_regs.texa);
    }
    return XXH3_64bits(pal, n * 4);
}

// VU1 program identity (reach maps, keys, the look-up caches), the runs of
// built-in translated programs, the discovery of programs in the
// executable's data, and the translator that writes a program as C++ text.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/prof.h"
#include "runtime/dma/vu_internal.h"

// Finds a VU1 program by content and runs its translation, and can write such translations as C++
// text. A run goes from vu_jit_run to find_rec, which hashes the code image, walks what the entry
// pair can reach, keys it and searches the sorted built-in table; results stay in J until the code
// version changes. The discovery scan uses the same walk and key, so its keys can match that
// table. The translator takes a reach map, analyses flags and waits into a Gen, then emits text in
// one of two styles.
static constexpr u64 FNV_PRIME = 0x100000001B3ull;
// Has to be a power of two, because pair numbers wrap with NPAIRS - 1, and a multiple of four for
// the stride of vu_image_hash.
static constexpr u32 NPAIRS = VU1_PAIRS;

static inline u32 lo32(u64 x) { return (u32)x; }
static inline u32 hi32(u64 x) { return (u32)(x >> 32); }
static inline u32 lop(u64 pair) { return lo32(pair) >> 25; }  // lower opcode
static inline bool ibit_of(u64 pair) { return (hi32(pair) >> 31) & 1; }
static inline bool ebit_of(u64 pair) { return (hi32(pair) >> 30) & 1; }

// ---- Reach map, jump targets and keys -------------------------------------

// JR/JALR address registers of the reached pairs, and the pairs named by an
// IADDIU from VI00 into one of them.
static void collect_targets(const u64* code, const u8* reach, u8* targets) {
    u32 regs = 0;
    for (u32 p = 0; p < NPAIRS; p++)
        if (reach[p] && !ibit_of(code[p]) && (lop(code[p]) == 0x24 || lop(code[p]) == 0x25))
            regs |= 1u << vu_is(lo32(code[p]));
    for (u32 p = 0; p < NPAIRS; p++) {
        if (!reach[p] || ibit_of(code[p]) || lop(code[p]) != 0x08) continue;
        u32 w = lo32(code[p]);
        if (vu_is(w) == 0 && (regs >> vu_it(w) & 1)) targets[w & 0x7FF] = 1;
    }
}

// Both maps hold NPAIRS bytes. The answer depends on reach, so it has to be taken again whenever
// that map grows; vu_reach calls collect_targets itself for that reason.
void vu_jump_targets(const u64* code, const u8* reach, u8* targets) {
    std::memset(targets, 0, NPAIRS);
    collect_targets(code, reach, targets);
}

void vu_reach(const u64* code, u32 start, u8* reach) {
    std::memset(reach, 0, NPAIRS);
    u8 delay[NPAIRS] = {};
    std::vector<u32> stack;
    stack.push_back(start & (NPAIRS - 1));
    // Repeats until nothing new turns up: pairs reached in one round may hold another register
    // jump or another IADDIU, which can name targets the earlier rounds could not see.
    for (;;) {
        while (!stack.empty()) {
            u32 p = stack.back();
            stack.pop_back();
            if (reach[p]) continue;
            reach[p] = 1;
            // A pair first reached as the delay slot of an end is marked, so that it counts in the
            // key, but what comes after it is not pushed.
            if (delay[p]) continue;
            u64 pr = code[p];
            u32 next = (p + 1) & (NPAIRS - 1);
            if (ibit_of(pr)) {
                stack.push_back(next);
            } else {
                u32 w = lo32(pr), op = w >> 25;
                // Branch offsets count pairs from the delay slot. At p = 5 with an offset of -2
                // the target is 5 + 1 - 2 = pair 4; the mask wraps it round the end of code
                // memory.
                u32 tgt = (u32)(p + 1 + vu_imm11(w)) & (NPAIRS - 1);
                switch (op) {
                // The delay slot goes on the stack like an ordinary pair, so its own successor is
                // reached as well, even after an unconditional branch. The map may hold more than
                // one run executes.
                case 0x20: stack.push_back(tgt); stack.push_back(next); break;
                case 0x21:
                    // A linking branch also pushes p + 2, the pair its link register will name,
                    // because the return comes through a register and cannot be followed from the
                    // JR.
                    stack.push_back(tgt);
                    stack.push_back((p + 2) & (NPAIRS - 1));
                    stack.push_back(next);
                    break;
                case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x2F:
                    stack.push_back(tgt);
                    stack.push_back(next);
                    break;
                case 0x25: stack.push_back((p + 2) & (NPAIRS - 1)); stack.push_back(next); break;
                default: stack.push_back(next); break;
                }
            }
            if (ebit_of(pr) && !reach[next]) {
                // The delay slot of the end is processed next and not followed.
                delay[next] = 1;
                stack.push_back(next);
            }
        }
        u8 targets[NPAIRS] = {};
        collect_targets(code, reach, targets);
        for (u32 p = 0; p < NPAIRS; p++)
            if (targets[p] && !reach[p]) stack.push_back(p);
        if (stack.empty()) return;
    }
}

// FNV-style hash over the start, the reached pairs and their positions. Code outside the reach map
// has no influence, so a program keeps its key when unrelated code is loaded beside it. The header
// hash is mixed in first, so keys made under different header hashes do not match.
u64 vu_prog_key(const u64* code, u32 start, const u8* reach, u64 header_hash) {
    u64 h = (0xCBF29CE484222325ull ^ header_hash) * FNV_PRIME;
    h = (h ^ 0xC) * FNV_PRIME;
    h ^= start;
    for (u32 i = 0; i < NPAIRS; i++) {
        if (!reach[i]) continue;
        h = (h ^ i) * FNV_PRIME;
        h = (h ^ code[i]) * FNV_PRIME;
    }
    return h;
}

// Like vu_prog_key but without the header hash, so the number names the same program under
// whatever header hash is in use.
u64 vu_ident_hash(const u64* code, u32 start, const u8* reach) {
    u64 h = (0xCBF29CE484222325ull ^ start) * FNV_PRIME;
    for (u32 i = 0; i < NPAIRS; i++) {
        if (!reach[i]) continue;
        h = (h ^ i) * FNV_PRIME;
        h = (h ^ code[i]) * FNV_PRIME;
    }
    return h;
}

u64 vu_image_hash(const u64* code, u64 header_hash) {
    // Four independent lanes take every fourth pair each, so the multiplications of one step need
    // not wait for one another. This hash covers the whole image, reached or not, and serves the
    // seen table, not the program table.
    u64 lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                   0x27D4EB2F165667C5ull};
    for (u32 i = 0; i < NPAIRS; i += 4)
        for (u32 k = 0; k < 4; k++) {
            lane[k] = (lane[k] ^ code[i + k]) * 0xFF51AFD7ED558CCDull;
            lane[k] ^= lane[k] >> 32;
        }
    // The lanes are folded one after another, so swapping the contents of two lanes changes the
    // result.
    u64 h = header_hash;
    for (u32 k = 0; k < 4; k++) {
        h = (h ^ lane[k]) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
    }
    return h;
}

// ---- Look-up ----------------------------------------------------------------

struct ProgRec {
    u64 key;
    u32 start;
    s32 state;  // 1 native code, 2 interpreted
    VuNativeFn fn;
    // Next record of the same bucket; the bucket number is the low 12 bits of key.
    ProgRec* next;
};
struct SeenSlot {
    // The hash of the whole image mixed with the entry pair, not the program key.
    u64 key;
    // Null marks an empty slot, which is what stops the probe in find_rec.
    ProgRec* rec;
};
struct EntrySlot {
    // The code version under which rec was found. The version starts at 1, so a zeroed slot does
    // not match at first use.
    u32 gen;
    ProgRec* rec;
};

// State shared by the look-up, the runs and the logging. The functions here take no lock on it, so
// changes to it and look-ups must not overlap.
static struct {
    const VuBuiltin* table = vu_builtin;
    int count = vu_builtin_count;
    u64 table_seed = vu_builtin_header_hash;
    // -1 means undecided: the first run or vu_jit_set_enabled calls setup, which turns it into 0
    // or 1.
    int enabled = -1;
    u64 header_hash = 0;
    u32 code_gen = 1;
    u32 hash_gen = 0;
    u64 code_hash = 0;
    // A deque, because push_back leaves the addresses of existing elements alone. The buckets,
    // seen and by_entry all keep raw pointers into it; a vector would leave them dangling when it
    // grew.
    std::deque<ProgRec> records;
    ProgRec* buckets[4096];
    SeenSlot seen[16384];
    u32 seen_filled = 0;
    EntrySlot by_entry[NPAIRS];
    u8 miss_logged[NPAIRS];
    u8 left_logged[NPAIRS];
    int miss_log = -1;
    FILE* ids = nullptr;
    int ids_state = -1;
} J;

VuJitCounters vu_jit_count;

// Has to be called after VU1 code memory changes. Raising the number makes the by_entry slots, the
// image copy and the image hash stale at once, with nothing to clear; without it find_rec would go
// on returning the record of the old code.
void vu_jit_code_changed() { J.code_gen++; }
u32 vu_jit_code_version() { return J.code_gen; }

// Binary search, so the table has to be sorted by ascending unsigned key. An empty table gives hi
// = -1 and returns null at once.
static VuNativeFn builtin(u64 key) {
    int lo = 0, hi = J.count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (J.table[mid].key == key) return J.table[mid].fn;
        if (J.table[mid].key < key) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

static void setup() {
    const char* s = std::getenv("QORVEL_VUJIT");
    bool off = J.count == 0;
    if (s) {
        char* end;
        long n = std::strtol(s, &end, 0);
        // Text that does not parse as a number leaves end equal to s and is ignored, so \"0\" or
        // \"0x0\" turns translation off while \"off\" does not.
        if (end != s && n == 0) off = true;
    }
    J.enabled = !off;
    J.header_hash = 0;
    if (J.enabled) {
        J.header_hash = J.table_seed;
        rt_log("vujit", "%d VU1 programs built in", J.count);
    }
}

// Swaps the table and forgets all that was learnt. The records and the three tables pointing into
// them have to be cleared together. A negative enabled lets the environment decide, while 0 or
// more decides directly; an empty table stays disabled either way.
void vu_jit_reset(const VuBuiltin* table, int count, u64 header_hash, int enabled) {
    J.table = table;
    J.count = count;
    J.table_seed = header_hash;
    J.records.clear();
    std::memset(J.buckets, 0, sizeof J.buckets);
    std::memset(J.seen, 0, sizeof J.seen);
    J.seen_filled = 0;
    std::memset(J.by_entry, 0, sizeof J.by_entry);
    std::memset(J.miss_logged, 0, sizeof J.miss_logged);
    std::memset(J.left_logged, 0, sizeof J.left_logged);
    // Raised rather than set back, so that the image copy held inside find_rec, which this
    // function cannot reach, is taken again.
    J.code_gen++;
    J.hash_gen = 0;
    vu_jit_count = VuJitCounters{};
    if (enabled < 0) {
        setup();
    } else {
        J.enabled = enabled && count > 0;
        J.header_hash = J.enabled ? header_hash : 0;
    }
}

void vu_jit_set_enabled(int on) {
    // Setup has to come first: once enabled is no longer negative it does not run again, and the
    // header hash that goes into the keys would stay unset.
    if (J.enabled < 0) setup();
    J.enabled = on && J.count > 0;
}

static void note_new_program(const u64* code, u32 s, const u8* reach) {
    u64 id = vu_ident_hash(code, s, reach);
    if (J.ids_state < 0) {
        // The file is opened once, on the first new program, and a failed open is remembered as
        // state 0 and not tried again.
        const char* path = std::getenv("QORVEL_VU_IDS");
        J.ids = path && *path ? std::fopen(path, "a") : nullptr;
        J.ids_state = J.ids != nullptr;
    }
    if (J.ids) {
        std::fprintf(J.ids, "%016llx\n", (unsigned long long)id);
        // Flushed per line so that the list survives a run that ends abruptly.
        std::fflush(J.ids);
    }
    static int images = -1;
    static const char* folder;
    if (images < 0) {
        folder = std::getenv("QORVEL_VU_IMAGES");
        images = folder && *folder;
    }
    if (images) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/%016llx.bin", folder, (unsigned long long)id);
        if (FILE* f = std::fopen(path, "wb")) {
            // The layout is the start pair as four bytes, then the whole code image, not just the
            // reached pairs.
            std::fwrite(&s, 4, 1, f);
            std::fwrite(code, 8, NPAIRS, f);
            std::fclose(f);
        }
    }
}

// Looks in three places, cheapest first: the slot of the entry pair, the seen table by image hash,
// and last the walk with the program key. An unknown program gets a new record even when it has no
// native code, so the walk is not repeated for it while the tables still know it.
static ProgRec* find_rec(Vu* v) {
    const u32 s = (v->pc >> 3) & (NPAIRS - 1);
    EntrySlot& e = J.by_entry[s];
    if (e.gen == J.code_gen && e.rec) {
        vu_jit_count.by_entry_hits++;
        return e.rec;
    }
    const bool timed = perf_timing.load(std::memory_order_relaxed) != 0;
    const u64 t0 = timed ? perf_tsc() : 0;
    // The image as 64-bit pairs, copied once per code version.
    static u64 image[NPAIRS];
    static u32 image_gen;
    if (image_gen != J.code_gen) {
        std::memcpy(image, vu1_code, sizeof image);
        image_gen = J.code_gen;
    }
    // The hash is taken when a look-up needs it, not when code is uploaded, so several uploads in
    // a row cost one hash.
    if (J.hash_gen != J.code_gen) {
        J.code_hash = vu_image_hash(image, J.header_hash);
        J.hash_gen = J.code_gen;
    }
    const u64 slot_key = (J.code_hash ^ s) * 0x9E3779B97F4A7C15ull;
    // The top 14 bits pick one of the 16384 slots; a collision moves on to the next slot and
    // wraps.
    u32 slot = (u32)(slot_key >> 50);
    while (J.seen[slot].rec && J.seen[slot].key != slot_key) slot = (slot + 1) & 16383;
    ProgRec* rec = J.seen[slot].rec;
    if (rec) {
        vu_jit_count.seen_hits++;
    } else {
        u8 reach[NPAIRS];
        vu_reach(image, s, reach);
        vu_jit_count.walks++;
        u64 key = vu_prog_key(image, s, reach, J.header_hash);
        // The same program may sit in a different image, for example when other code was loaded
        // around it. The image hash then misses, but the key matches and the old record is reused.
        for (ProgRec* r = J.buckets[key & 0xFFF]; r; r = r->next)
            if (r->key == key) rec = r;
        if (rec) {
            vu_jit_count.bucket_hits++;
        } else {
            vu_jit_count.new_programs++;
            // Starts in state 2, interpreted, and is raised to 1 below if the built-in table holds
            // the key.
            J.records.push_back(ProgRec{key, v->pc & 0x3FF8, 2, nullptr, J.buckets[key & 0xFFF]});
            rec = &J.records.back();
            J.buckets[key & 0xFFF] = rec;
            if (VuNativeFn fn = builtin(key)) {
                rec->state = 1;
                rec->fn = fn;
                perf_counters.jit_cached.fetch_add(1, std::memory_order_relaxed);
            }
            note_new_program(image, s, reach);
        }
        // Filling stops at 12288 of the 16384 slots, so an empty slot remains and the probe above
        // ends. Later images still work, but repeat the walk whenever their by_entry slot is
        // stale.
        if (J.seen_filled < 0x3000) {
            J.seen[slot] = SeenSlot{slot_key, rec};
            J.seen_filled++;
        }
    }
    e.gen = J.code_gen;
    e.rec = rec;
    if (timed) {
        perf_counters.lookups.fetch_add(1, std::memory_order_relaxed);
        perf_counters.lookup_ns.fetch_add((u64)((double)(perf_tsc() - t0) * perf_tsc_ns), std::memory_order_relaxed);
    }
    return rec;
}

// Returns 1 when a translated program reported its end and 0 when execution still has to go on
// from v->pc. Units other than 1 are turned away with 0.
int vu_jit_run(Vu* v) {
    if (J.enabled < 0) setup();
    if (!J.enabled || v->unit != 1) return 0;
    if (J.miss_log < 0) J.miss_log = std::getenv("QORVEL_VUJIT_MISS") != nullptr;
    // One hop per program left for another one. The bound stops two programs that keep jumping
    // into each other from holding the caller for ever.
    for (long hop = 0; hop < 0x400000; hop++) {
        ProgRec* rec = find_rec(v);
        if (!rec || rec->state != 1) {
            vu_jit_count.misses++;
            u32 s = (v->pc >> 3) & (NPAIRS - 1);
            if (J.miss_log && J.miss_logged[s] < 3) {
                J.miss_logged[s]++;
                rt_log("vujit", "no native code at %03X (hop %ld, state %d)", v->pc & 0x3FFF, hop,
                       rec ? rec->state : -1);
            }
            return 0;
        }
        u32 from = v->pc & 0x3FFF;
        int r = rec->fn(v);
        // The translated function returns 0 for finished, 1 for left at v->pc, where the loop
        // looks up the next program, and 2 for declined because a Q or P result was still pending
        // on entry.
        if (r == 0) return 1;
        if (r == 2) return 0;
        vu_jit_count.hops++;
        perf_counters.hops.fetch_add(1, std::memory_order_relaxed);
        u32 to = (v->pc >> 3) & (NPAIRS - 1);
        if (J.miss_log && J.left_logged[to] < 3) {
            J.left_logged[to]++;
            rt_log("vujit", "program at %03X left at %03X", from, v->pc & 0x3FFF);
        }
    }
    return 0;
}

// ---- Ahead-of-time discovery --------------------------------------------------

int vu_jit_discover(u64* keys, int max) {
    // lo lies 4 past a multiple of 8 and the scan moves in steps of 8, so the word after a
    // command, where the code pairs start, is aligned to 8.
    const u32 lo = 0x285304, hi = 0x385080;
    const u8* ram = rt_guest_range(lo, hi - lo);
    if (!ram) return 0;
    auto word = [&](u32 a) {
        u32 w;
        std::memcpy(&w, ram + (a - lo), 4);
        return w;
    };
    u32 starts_found = 0, chains = 0;
    int nkeys = 0;
    static u64 image[NPAIRS];
    u32 a = lo;
    while (a + 4 <= hi) {
        u32 w = word(a);
        // A chain has to begin with an MPG command (top byte 0x4A) that loads to address 0; later
        // parts are picked up by the inner loop.
        if ((w >> 24) != 0x4A || (w & 0xFFFF) != 0) { a += 8; continue; }
        std::memset(image, 0, sizeof image);
        u32 pairs = 0, pos = a;
        for (;;) {
            u32 cmd = word(pos), num = (cmd >> 16) & 0xFF;
            // The count field has eight bits, and 0 stands for 256 pairs.
            if (num == 0) num = 256;
            u32 data = pos + 4;
            // A command that would overfill the image or run past the range ends the chain before
            // anything is copied.
            if (pairs + num > NPAIRS || data + num * 8 > hi) break;
            std::memcpy(&image[pairs], ram + (data - lo), num * 8);
            pairs += num;
            u32 end = data + num * 8, nxt = 0;
            // The next command may be separated by a little padding. Since end is a multiple of 8,
            // the test on q leaves end + 4 and end + 12 as the places looked at. It belongs to the
            // chain if its load address equals the pairs collected so far.
            for (u32 q = end; q < end + 20 && q + 4 <= hi; q += 4) {
                if ((q & 7) != 4) continue;
                u32 c = word(q);
                if ((c >> 24) == 0x4A && (c & 0xFFFF) == pairs && ((c >> 11) & 0x1F) == 0) { nxt = q; break; }
            }
            pos = end;
            if (!nxt) break;
            pos = nxt;
        }
        // Fewer than eight pairs is taken as a chance match in the data, and the scan moves on by
        // a single step.
        if (pairs * 8 < 64) { a += 8; continue; }
        chains++;
        u8 is_start[NPAIRS] = {};
        // Where a program may be entered is guessed generously: pair 0, the pair behind the delay
        // slot of each end or register jump, and any IADDIU constant that falls inside the code. A
        // wrong guess costs an unused key.
        is_start[0] = 1;
        for (u32 p = 0; p < pairs; p++) {
            u64 pr = image[p];
            if (ebit_of(pr)) is_start[(p + 2) & (NPAIRS - 1)] = 1;
            if (ibit_of(pr)) continue;
            u32 op = lop(pr);
            if (op == 0x24 || op == 0x25) is_start[(p + 2) & (NPAIRS - 1)] = 1;
            if (op == 0x08) {
                u32 t = vu_imm15(lo32(pr));
                if (t < pairs) is_start[t] = 1;
            }
        }
        // Starts past the collected code would only key the zeros behind it.
        for (u32 p = 0; p < pairs; p++) {
            if (!is_start[p]) continue;
            starts_found++;
            u8 reach[NPAIRS];
            vu_reach(image, p, reach);
            // Keyed with the header hash of the built-in table, the one setup uses by default;
            // another seed would give keys that no look-up asks for.
            u64 key = vu_prog_key(image, p, reach, vu_builtin_header_hash);
            bool dup = false;
            for (int k = 0; k < nkeys; k++) dup = dup || keys[k] == key;
            if (!dup && nkeys < max && nkeys < 8192) keys[nkeys++] = key;
        }
        // Returns to an address 4 past a multiple of 8. After a chain ending at 0x285400 the scan
        // goes on at 0x285404.
        a = (pos + 7) & ~7u;
        if ((a & 7) != 4) a += 4;
    }
    rt_log("vujit", "%u VU1 programs in %u chains of MPGs in .data, %d to compile", starts_found, chains, nkeys);
    return nkeys;
}

// ---- Translator -----------------------------------------------------------------

namespace {

// Working state of one translation. The code and reach pointers are borrowed and have to outlive
// it. The text gathers in out; the rest is filled by vu_program_c and analyse before any pair is
// emitted.
struct Gen {
    const u64* code;
    u32 start;
    const u8* reach;
    std::string out;
    bool general = false;
    bool has_q = false, has_p = false, reads_ms = false, reads_clip = false;
    bool all_live = false, overflow = false, acc_used = false;
    u8 used_vf[32] = {}, used_vi[16] = {};
    u8 nsucc[NPAIRS] = {};
    // Not initialised; only the first nsucc[p] entries of a row are valid.
    u16 succ[NPAIRS][16];
    u8 exitp[NPAIRS] = {};
    // Whether the MAC and status of this pair's upper result can be observed; otherwise just the
    // sticky bits are emitted.
    u8 live[NPAIRS] = {};
    // Whether a Q or P wait may still be running when the pair starts, so that it needs a tick.
    u8 tickq[NPAIRS] = {}, tickp[NPAIRS] = {};
    // Pairs that get a case in the switch at L2, which makes them reachable through a run-time
    // address.
    u8 entry[NPAIRS] = {};
};

void put(Gen& g, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void put(Gen& g, const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    // Longer output is cut to 1023 characters, so a line that grows with the program has to be
    // appended to out directly.
    if ((size_t)n >= sizeof buf) n = sizeof buf - 1;
    if (g.out.capacity() < g.out.size() + (size_t)n) g.out.reserve(std::max<size_t>(g.out.capacity() * 2, 65536));
    g.out.append(buf, (size_t)n);
}

u32 LW(const Gen& g, u32 p) { return lo32(g.code[p]); }
u32 UW(const Gen& g, u32 p) { return hi32(g.code[p]); }
bool IB(const Gen& g, u32 p) { return ibit_of(g.code[p]); }
bool EB(const Gen& g, u32 p) { return ebit_of(g.code[p]); }
u32 nx(u32 p) { return (p + 1) & (NPAIRS - 1); }

bool is_branch_op(u32 op) {
    return op == 0x20 || op == 0x21 || op == 0x24 || op == 0x25 || op == 0x28 || op == 0x29 ||
           (op >= 0x2C && op <= 0x2F);
}
bool holds_branch(const Gen& g, u32 p) { return !IB(g, p) && is_branch_op(lop(g.code[p])); }
bool holds_dyn(const Gen& g, u32 p) {
    return !IB(g, p) && (lop(g.code[p]) == 0x24 || lop(g.code[p]) == 0x25);
}
u32 branch_target(const Gen& g, u32 p) { return (u32)(p + 1 + vu_imm11(LW(g, p))) & (NPAIRS - 1); }

// Extended lower code, or -1 when the lower word is not opcode 0x40 ext.
int lower_ext(u32 w) {
    if ((w >> 25) != 0x40) return -1;
    u32 f = w & 0x3F;
    // Example: with 14 in bits 6-10 and 0x3C in the low six bits the code is 14 * 4 + 0 = 56, the
    // division.
    return f >= 0x3C ? (int)vu_ext(w) : -1;
}
bool is_p_ext(int e) { return (e >= 112 && e <= 118) || (e >= 120 && e <= 126); }

// Decoded upper of a pair (the interpreter's decoder).
VuDec dec(const Gen& g, u32 p) {
    VuDec d;
    vu_decode(&d, LW(g, p), UW(g, p));
    return d;
}
bool sets_flags(const Gen& g, u32 p) {
    VuDec d = dec(g, p);
    // Operations 5 and 6 of class 1, max and mini, leave the flags alone.
    return (d.cls == 1 && d.op < 5) || d.cls == 2 || d.cls == 3;
}
bool reads_ms_flags(const Gen& g, u32 p) {
    if (IB(g, p)) return false;
    u32 op = lop(g.code[p]);
    return op == 0x16 || op == 0x17 || op == 0x18 || op == 0x1A || op == 0x1B;
}

void add_succ(Gen& g, u32 p, u32 s) {
    // An edge to a pair outside the reach map is an exit: the state goes back to the Vu there, so
    // whatever is pending at p has to be right.
    if (!g.reach[s]) { g.exitp[p] = 1; return; }
    for (u32 k = 0; k < g.nsucc[p]; k++)
        if (g.succ[p][k] == s) return;
    if (g.nsucc[p] == 16) { g.overflow = true; return; }
    g.succ[p][g.nsucc[p]++] = (u16)s;
}

// Has to run after general is settled and before any pair is emitted, since the emitters read its
// maps. Where it cannot be exact it errs towards more: extra registers, live flags or ticks cost
// time, while missing ones would change results.
void analyse(Gen& g) {
    bool any_dyn = false;
    for (u32 p = 0; p < NPAIRS; p++) {
        if (!g.reach[p]) continue;
        VuDec d = dec(g, p);
        if (d.cls) {
            g.used_vf[d.fs] = g.used_vf[d.ft] = 1;
            if (d.cls <= 3) g.used_vf[d.fd] = 1;
            if (d.cls <= 3) g.acc_used = true;
            if (d.cls == 1 && d.src == 3) g.has_q = true;  // an upper reader of Q is a Q user
        }
        u32 w = LW(g, p);
        if (!IB(g, p)) {
            // The fields are marked without asking whether this opcode uses them as registers. A
            // spare local does no harm, but an unmarked one would be undeclared in the text and
            // left out of the syncs.
            g.used_vf[vu_fs(w)] = g.used_vf[vu_ft(w)] = 1;
            g.used_vi[vu_is(w)] = g.used_vi[vu_it(w)] = g.used_vi[vu_id(w)] = 1;
            u32 op = w >> 25;
            // These clip tests write VI01 without naming it in the word.
            if (op == 0x10 || op == 0x12 || op == 0x13) g.used_vi[1] = 1;
            if (op == 0x10 || op == 0x12 || op == 0x13 || op == 0x1C) g.reads_clip = true;
            if (op == 0x14 || reads_ms_flags(g, p)) g.reads_ms = true;
            if (op == 0x14) g.all_live = true;
            // 0xFC0 selects the sticky status bits. They outlast the result that set them, so the
            // four-pair window below does not describe their readers.
            if ((op == 0x16 || op == 0x17) && (vu_imm12(w) & 0xFC0)) g.all_live = true;
            if (op == 0x11 || op == 0x15) g.all_live = true;  // FCSET/FSSET publish the current flags
            int e = lower_ext(w);
            if (e >= 56 && e <= 59) g.has_q = true;
            if (is_p_ext(e) || e == 100) g.has_p = true;
            if (holds_dyn(g, p)) any_dyn = true;
        }
        // Successors.
        u32 prev = (p + NPAIRS - 1) & (NPAIRS - 1);
        // The delay slot of an end or of a register jump counts as an exit, because after it the
        // program may be left with its flags visible.
        bool after_end = g.reach[prev] && EB(g, prev);
        bool after_dyn = g.reach[prev] && holds_dyn(g, prev);
        if (after_end || after_dyn) g.exitp[p] = 1;
        add_succ(g, p, nx(p));
        // A branch takes effect after its delay slot, so the edge to the target starts at the
        // delay slot and not at the branch.
        if (g.reach[prev] && holds_branch(g, prev) && !holds_dyn(g, prev)) add_succ(g, p, branch_target(g, prev));
    }
    g.used_vf[0] = 0;
    g.used_vi[0] = 0;
    if (g.overflow) g.all_live = true;

    // Entry labels.
    u8 targets[NPAIRS];
    vu_jump_targets(g.code, g.reach, targets);
    g.entry[g.start] = 1;
    for (u32 p = 0; p < NPAIRS; p++) {
        if (!g.reach[p]) continue;
        // The general style sends each transfer that is not sequential through the switch at L2,
        // so there each reached pair needs a case.
        if (g.general || targets[p]) g.entry[p] = 1;
        if (!IB(g, p) && (lop(g.code[p]) == 0x21 || lop(g.code[p]) == 0x25) && g.reach[(p + 2) & (NPAIRS - 1)])
            g.entry[(p + 2) & (NPAIRS - 1)] = 1;
    }

    // Flag liveness: a result is live when a reader four pairs on, an exit or a
    // publishing instruction can still see it.
    if (g.all_live || g.general) {
        for (u32 p = 0; p < NPAIRS; p++) g.live[p] = g.reach[p];
    } else {
        // 25 states per pair: five values of d times five of e + 1. Marking them keeps the search
        // finite in loops.
        std::vector<u8> seen(NPAIRS * 25);
        std::vector<u32> work;
        for (u32 p = 0; p < NPAIRS; p++) {
            if (!g.reach[p] || !sets_flags(g, p)) continue;
            if (g.exitp[p]) { g.live[p] = 1; continue; }
            std::fill(seen.begin(), seen.end(), 0);
            work.clear();
            // state: pair * 25 + d * 5 + (e + 1), d = pairs after p (cap 4),
            // e = pairs since the first later setter (-1 none).
            for (u32 k = 0; k < g.nsucc[p]; k++) work.push_back(g.succ[p][k] * 25 + 1 * 5 + 0);
            bool live = false;
            while (!work.empty() && !live) {
                u32 st = work.back();
                work.pop_back();
                if (seen[st]) continue;
                seen[st] = 1;
                u32 k = st / 25, d = (st / 5) % 5;
                int e = (int)(st % 5) - 1;
                // A later setter does not hide p at once, because its own flags also take four
                // pairs to reach the readers. With setters at p and p + 1, a reader at p + 4 still
                // sees p and one at p + 5 no longer does.
                if (e < 0 && sets_flags(g, k)) e = 0;
                if (d >= 4 && reads_ms_flags(g, k)) live = true;
                if (g.exitp[k]) live = true;
                u32 d2 = d < 4 ? d + 1 : 4;
                int e2 = e < 0 ? -1 : e + 1;
                // Four pairs after the later setter its flags have replaced those of p on this
                // path, so the path is dropped.
                if (e2 >= 4) continue;
                for (u32 j = 0; j < g.nsucc[k]; j++) work.push_back(g.succ[k][j] * 25 + d2 * 5 + (u32)(e2 + 1));
            }
            g.live[p] = live;
        }
    }

    // Pending Q and P: the largest wait that may still be running at each pair.
    if (g.has_q || g.has_p) {
        if (g.overflow || g.general) {
            for (u32 p = 0; p < NPAIRS; p++) g.tickq[p] = g.tickp[p] = g.reach[p];
        } else {
            // Zero at the start is correct because the emitted function declines to run while a
            // wait is pending. The sweeps carry the largest remaining wait along the edges; values
            // only grow and are bounded by the latencies, so they settle.
            std::vector<int> inq(NPAIRS, 0), inp(NPAIRS, 0);
            bool changed = true;
            while (changed) {
                changed = false;
                int dyn_q = 0, dyn_p = 0;
                for (u32 p = 0; p < NPAIRS; p++) {
                    if (!g.reach[p]) continue;
                    // The tick comes first in a pair, so one is taken off before the pair's own
                    // instruction can start a new wait.
                    int q = inq[p] > 0 ? inq[p] - 1 : 0, pp = inp[p] > 0 ? inp[p] - 1 : 0;
                    if (!IB(g, p)) {
                        int e = lower_ext(LW(g, p));
                        if (e == 56 || e == 57) q = 7;
                        if (e == 58) q = 13;
                        if (e == 59) q = 0;
                        // Indexed by extended code minus 112. The 64s belong to codes handled
                        // through lower() and are an upper bound: the latencies vu_p_calc gives
                        // for them are 29, 44 and 54.
                        static const int lat[16] = {11, 18, 18, 24, 64, 64, 12, 0, 12, 18, 12, 0, 64, 64, 64, 0};
                        if (is_p_ext(e)) pp = lat[e - 112];
                        if (e == 123) pp = 0;
                    }
                    for (u32 k = 0; k < g.nsucc[p]; k++) {
                        u32 s = g.succ[p][k];
                        if (q > inq[s]) { inq[s] = q; changed = true; }
                        if (pp > inp[s]) { inp[s] = pp; changed = true; }
                    }
                    u32 prev = (p + NPAIRS - 1) & (NPAIRS - 1);
                    // The landing place of a register jump is unknown, so the largest wait seen
                    // behind any such jump is collected here and given to all entry labels below.
                    if (g.reach[prev] && holds_dyn(g, prev)) {
                        dyn_q = std::max(dyn_q, q);
                        dyn_p = std::max(dyn_p, pp);
                    }
                }
                // Jumps through the label table may land on any entry label.
                for (u32 p = 0; p < NPAIRS; p++) {
                    if (!g.entry[p] || !any_dyn) continue;
                    if (dyn_q > inq[p]) { inq[p] = dyn_q; changed = true; }
                    if (dyn_p > inp[p]) { inp[p] = dyn_p; changed = true; }
                }
            }
            for (u32 p = 0; p < NPAIRS; p++) {
                g.tickq[p] = g.reach[p] && inq[p] > 0;
                g.tickp[p] = g.reach[p] && inp[p] > 0;
            }
        }
    }
}

std::string F(u32 r) { return r ? "f" + std::to_string(r) : "VF0"; }
std::string I(u32 r) { return r ? "i" + std::to_string(r) : "0u"; }

// Destination write under a dest mask (bit 3 = x; the blend immediate has x in bit 0).
void put_masked(Gen& g, const std::string& dst, const std::string& src, u32 dest) {
    // A full mask needs no blend, and an empty one emits nothing. Otherwise the bits are reversed:
    // dest 12, x and y, becomes the immediate 3.
    if (dest == 15) put(g, "    %s = %s;\n", dst.c_str(), src.c_str());
    else if (dest) put(g, "    %s = _mm_blend_ps(%s, %s, %u);\n", dst.c_str(), dst.c_str(), src.c_str(), vu_rev4(dest));
}
void put_vf(Gen& g, u32 r, const std::string& src, u32 dest) {
    if (r) put_masked(g, F(r), src, dest);
}
void put_vi(Gen& g, u32 r, const std::string& expr) {
    // Integer registers live in u32 locals but are kept to 16 bits at each write, so reads and
    // comparisons can take them as they are.
    if (r) put(g, "    i%u = (u32)(%s) & 0xFFFF;\n", r, expr.c_str());
}
void store_masked(Gen& g, const std::string& addr, const std::string& src, u32 dest) {
    if (dest == 15) put(g, "    _mm_store_ps((float*)VUM(%s), %s);\n", addr.c_str(), src.c_str());
    else if (dest)
        put(g, "    { u8* m_ = VUM(%s); _mm_store_ps((float*)m_, _mm_blend_ps(_mm_load_ps((const float*)m_), %s, %u)); }\n",
            addr.c_str(), src.c_str(), vu_rev4(dest));
}

// Leaves the result in u and hands back its destination instead of writing it, because the lower
// half has to read the old register values first. An empty dst means there is nothing to write,
// though the flags are still updated.
void gen_upper(Gen& g, u32 p, std::string* dst, u32* wmask) {
    VuDec d = dec(g, p);
    *wmask = d.dest;
    dst->clear();
    std::string fs = F(d.fs), ft = F(d.ft);
    switch (d.cls) {
    case 1: {
        std::string b = d.src == 0 ? ft
                      : d.src == 1 ? "BC(" + ft + ", " + std::to_string(d.bc) + ")"
                      : d.src == 2 ? std::string("_mm_set1_ps(IVAL)") : std::string("_mm_set1_ps(QVAL)");
        put(g, "    u = vu_fmac(%u, %s, %s, %s);\n", d.op, fs.c_str(), b.c_str(),
            d.op == 2 || d.op == 3 ? "acc" : "_mm_setzero_ps()");
        if (d.op < 5) {
            if (g.live[p]) put(g, "    SETFLAGS(%u, u);\n", d.dest);
            else put(g, "    status |= vu_sticky(%u, u);\n", d.dest);
        }
        *dst = d.to_acc ? "acc" : d.fd ? F(d.fd) : "";
        break;
    }
    case 2: case 3:
        // Class 2 subtracts the product from acc, class 3 gives the product alone and goes to acc.
        // Both work on x, y and z, hence the fixed mask 14.
        put(g, "    u = vu_opm(%d, %s, %s, acc);\n", d.cls == 2, fs.c_str(), ft.c_str());
        if (g.live[p]) put(g, "    SETFLAGS(14, u);\n");
        else put(g, "    status |= vu_sticky(14, u);\n");
        *dst = d.cls == 3 ? "acc" : d.fd ? F(d.fd) : "";
        *wmask = 14;
        break;
    case 4: put(g, "    u = vu_itof(%u, %s);\n", d.variant, fs.c_str()); *dst = d.ft ? F(d.ft) : ""; break;
    case 5: put(g, "    u = vu_ftoi(%u, %s);\n", d.variant, fs.c_str()); *dst = d.ft ? F(d.ft) : ""; break;
    case 6: put(g, "    u = vu_abs(%s);\n", fs.c_str()); *dst = d.ft ? F(d.ft) : ""; break;
    case 7: put(g, "    CLIPV = vu_clip(CLIPV, %s, %s);\n", fs.c_str(), ft.c_str()); break;
    default: break;
    }
}

// Emits the lower instruction of pair p; sets taken/target for branches.
void gen_lower(Gen& g, u32 p) {
    u32 w = LW(g, p), a = p * 8;
    // This word decodes as extended code 48 with an empty dest mask, so it writes nothing.
    if (w == 0x8000033C) return;
    u32 it = vu_it(w), is = vu_is(w), id = vu_id(w), dest = vu_dest(w), ft = vu_ft(w), fs = vu_fs(w);
    u32 fsf = vu_fsf(w), ftf = vu_ftf(w);
    s32 imm11 = vu_imm11(w);
    // Negative offsets are written as large unsigned numbers: -1 becomes 4294967295u. The sum
    // wraps and VUM keeps ten bits of it, so a base of 3 gives quadword 2.
    std::string off = std::to_string((u32)imm11) + "u";
    // The link is p + 2, the pair after the delay slot, in pairs; the target is in bytes.
    u32 link = (a + 16) / 8, tgt = a + 8 + (u32)imm11 * 8;
    // The condition is stored at the branch, not tested at the jump, because the delay slot in
    // between may change the registers it reads.
    auto cond = [&](const char* c) {
        put(g, "    taken = %s; target = 0x%Xu;\n", c, tgt);
    };
    char buf[256];
    switch (w >> 25) {
    case 0x00: put_vf(g, ft, "_mm_load_ps((const float*)VUM(" + I(is) + " + " + off + "))", dest); return;
    case 0x01: store_masked(g, I(it) + " + " + off, F(fs), dest); return;
    case 0x04:
        if (dest) put_vi(g, it, "vu_word(VUM(" + I(is) + " + " + off + "), " + std::to_string(vu_first_lane(dest)) + ")");
        return;
    case 0x05:
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) put(g, "    vu_set_word(VUM(%s + %s), %u, %s);\n", I(is).c_str(), off.c_str(), l, I(it).c_str());
        return;
    case 0x08: put_vi(g, it, I(is) + " + " + std::to_string(vu_imm15(w)) + "u"); return;
    case 0x09: put_vi(g, it, I(is) + " - " + std::to_string(vu_imm15(w)) + "u"); return;
    case 0x10: std::snprintf(buf, sizeof buf, "(SEEN_CLIP & 0xFFFFFF) == 0x%Xu", vu_imm24(w)); put_vi(g, 1, buf); return;
    // FCSET fills the whole flag history. Without that, the next readers would still see the old
    // clip value from slot 0.
    case 0x11: put(g, "    CLIPV = 0x%Xu; FCSET();\n", vu_imm24(w)); return;
    case 0x12: std::snprintf(buf, sizeof buf, "(SEEN_CLIP & 0x%Xu) != 0", vu_imm24(w)); put_vi(g, 1, buf); return;
    case 0x13:
        std::snprintf(buf, sizeof buf, "((SEEN_CLIP | 0x%Xu) & 0xFFFFFF) == 0xFFFFFF", vu_imm24(w));
        put_vi(g, 1, buf);
        return;
    case 0x14: std::snprintf(buf, sizeof buf, "(SEEN_STATUS & 0xFFF) == 0x%Xu", vu_imm12(w)); put_vi(g, it, buf); return;
    case 0x15: put(g, "    status = (status & 0x3F) | 0x%Xu; FSSET();\n", vu_imm12(w) & 0xFC0); return;
    case 0x16: std::snprintf(buf, sizeof buf, "SEEN_STATUS & 0x%Xu", vu_imm12(w)); put_vi(g, it, buf); return;
    case 0x17: std::snprintf(buf, sizeof buf, "SEEN_STATUS | 0x%Xu", vu_imm12(w)); put_vi(g, it, buf); return;
    case 0x18: put_vi(g, it, "(SEEN_MAC & 0xFFFF) == " + I(is)); return;
    case 0x1A: put_vi(g, it, "SEEN_MAC & " + I(is)); return;
    case 0x1B: put_vi(g, it, "SEEN_MAC | " + I(is)); return;
    case 0x1C: put_vi(g, it, "SEEN_CLIP & 0xFFF"); return;
    case 0x20: cond("1"); return;
    case 0x21: cond("1"); put_vi(g, it, std::to_string(link) + "u"); return;
    case 0x24: put(g, "    taken = 1; target = %s * 8;\n", I(is).c_str()); return;
    case 0x25:
        // The target is read before the link is written: with it and is naming the same register,
        // the other order would jump to the link.
        put(g, "    taken = 1; target = %s * 8;\n", I(is).c_str());
        put_vi(g, it, std::to_string(link) + "u");
        return;
    case 0x28: cond(("(" + I(it) + " == " + I(is) + ")").c_str()); return;
    case 0x29: cond(("(" + I(it) + " != " + I(is) + ")").c_str()); return;
    // The locals hold zero-extended 16-bit values, so the cast is what makes 0xFFFF count as -1.
    case 0x2C: cond(("((s16)" + I(is) + " < 0)").c_str()); return;
    case 0x2D: cond(("((s16)" + I(is) + " > 0)").c_str()); return;
    case 0x2E: cond(("((s16)" + I(is) + " <= 0)").c_str()); return;
    case 0x2F: cond(("((s16)" + I(is) + " >= 0)").c_str()); return;
    case 0x40: break;
    default: return;  // undefined opcodes do nothing
    }
    switch (w & 0x3F) {
    case 0x30: put_vi(g, id, I(is) + " + " + I(it)); return;
    case 0x31: put_vi(g, id, I(is) + " - " + I(it)); return;
    case 0x32: put_vi(g, it, I(is) + " + " + std::to_string((u32)vu_imm5(w)) + "u"); return;
    case 0x34: put_vi(g, id, I(is) + " & " + I(it)); return;
    case 0x35: put_vi(g, id, I(is) + " | " + I(it)); return;
    case 0x3C: case 0x3D: case 0x3E: case 0x3F: break;
    default: return;
    }
    u32 e = vu_ext(w);
    std::string sfs = F(fs), sft = F(ft);
    switch (e) {
    case 48: put_vf(g, ft, sfs, dest); return;
    case 49: put_vf(g, ft, "_mm_shuffle_ps(" + sfs + ", " + sfs + ", 0x39)", dest); return;
    case 52:
        // The load uses the address before the increment; the two statements must not change
        // places.
        put_vf(g, ft, "_mm_load_ps((const float*)VUM(" + I(is) + "))", dest);
        put_vi(g, is, I(is) + " + 1");
        return;
    case 53: store_masked(g, I(it), sfs, dest); put_vi(g, it, I(it) + " + 1"); return;
    case 54:
        // The temporary holds the decremented address even when the register is 0, whose write is
        // dropped, and the register is updated before the memory access uses it.
        put(g, "    { u32 a_ = (%s - 1u) & 0xFFFF;\n", I(is).c_str());
        put_vi(g, is, "a_");
        put_vf(g, ft, "_mm_load_ps((const float*)VUM(a_))", dest);
        put(g, "    }\n");
        return;
    case 55:
        put(g, "    { u32 a_ = (%s - 1u) & 0xFFFF;\n", I(it).c_str());
        put_vi(g, it, "a_");
        store_masked(g, "a_", sfs, dest);
        put(g, "    }\n");
        return;
    // The quotient waits in QN_. Started at pair p with 7, it is moved to Q_ by the tick of pair p
    // + 7, ahead of that pair's upper half, which is the first to read it.
    case 56: put(g, "    SETQ(vu_q_div(LANE(%s, %u), LANE(%s, %u)), 7);\n", sfs.c_str(), fsf, sft.c_str(), ftf); return;
    case 57: put(g, "    SETQ(vu_q_sqrt(LANE(%s, %u)), 7);\n", sft.c_str(), ftf); return;
    case 58: put(g, "    SETQ(vu_q_rsqrt(LANE(%s, %u), LANE(%s, %u)), 13);\n", sfs.c_str(), fsf, sft.c_str(), ftf); return;
    case 59: put(g, "    WAITQ();\n"); return;
    case 60: put_vi(g, it, "vu_fbits(LANE(" + sfs + ", " + std::to_string(fsf) + "))"); return;
    case 61: put_vf(g, ft, "_mm_castsi128_ps(_mm_set1_epi32((s16)" + I(is) + "))", dest); return;
    case 62:
        if (dest) put_vi(g, it, "vu_word(VUM(" + I(is) + "), " + std::to_string(vu_first_lane(dest)) + ")");
        return;
    case 63:
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) put(g, "    vu_set_word(VUM(%s), %u, %s);\n", I(is).c_str(), l, I(it).c_str());
        return;
    case 100: put_vf(g, ft, "_mm_set1_ps(PVAL)", dest); return;
    case 104: put_vi(g, it, "vu1_top"); return;
    case 105: put_vi(g, it, "vu1_itop"); return;
    case 108: put(g, "    vu_kick(%s);\n", I(is).c_str()); return;
    case 112: case 113: case 114: case 115: case 118: case 120: case 121: case 122:
        put(g, "    { int lat_; float r_ = vu_p_calc(%u, %s, %u, &lat_); SETP(r_, lat_); }\n", e, sfs.c_str(), fsf);
        return;
    case 123: put(g, "    WAITP();\n"); return;
    default:
        // What has no text of its own goes to the interpreter's function. That works on the Vu, so
        // the locals are written out before the call and read back after it.
        put(g, "    SYNC_OUT(); (void)lower(v, 0x%08Xu, 0x%Xu, &target); SYNC_IN();\n", w, a);
        return;
    }
}

// The order inside a pair matters: ticks, upper computed into u, lower, upper written, flag
// history moved. Both halves so read the registers as they were before the pair, and where both
// write the same lanes the upper result stays.
void emit_body(Gen& g, u32 p) {
    put(g, "    /* %08X %08X */\n", LW(g, p), UW(g, p));
    if (g.tickq[p]) put(g, "    TICKQ();\n");
    if (g.tickp[p]) put(g, "    TICKP();\n");
    std::string dst;
    u32 wmask;
    gen_upper(g, p, &dst, &wmask);
    if (IB(g, p)) put(g, "    IVAL = vu_bitsf(0x%08Xu);\n", LW(g, p));
    else gen_lower(g, p);
    if (!dst.empty()) put_masked(g, dst, "u", wmask);
    // Moved last, so a reader in this pair sees slot 0 as it was. A result set at pair p is in
    // slot 0 for pair p + 4.
    if (g.reads_ms) put(g, "    FLAGS_ADVANCE();\n");
    if (g.reads_clip) put(g, "    FLAGS_ADVANCE_C();\n");
}

void guard(Gen& g, u32 pc_bytes) {
    // The address is stored before leaving, so the Vu names the pair where the run stopped. The
    // result is 0, the same as for an end.
    put(g, "    if (++guard > (1 << 22)) { v->pc = 0x%Xu; ret = 0; goto L_exit; }\n", pc_bytes);
}
void guard_dyn(Gen& g) {
    put(g, "    if (++guard > (1 << 22)) { v->pc = target & 0x3FFF; ret = 0; goto L_exit; }\n");
}

// Control transfer from pair `from` to pair t.
void jump_to(Gen& g, u32 from, u32 t) {
    if (!g.reach[t]) {
        put(g, "    v->pc = 0x%Xu; goto L_exit;\n", t * 8);
        return;
    }
    // Forward jumps need no count: a loop has to contain a transfer to the same or a lower pair,
    // and those pass through here or through guard_dyn.
    if (t <= from) guard(g, t * 8);
    put(g, "    goto p%u;\n", t);
}

// Used when no delay slot holds a branch or an end. The delay slot is then copied inline after its
// branch, and the transfer follows as a plain goto. It is emitted again under its own label for
// paths that reach it directly.
void emit_structured(Gen& g) {
    for (u32 n = 0; n < NPAIRS; n++) {
        if (!g.reach[n]) continue;
        put(g, "p%u:\n", n);
        emit_body(g, n);
        u32 n1 = nx(n), n2 = nx(n1);
        if (EB(g, n)) {
            put(g, "    /* E: pair %u */\n", n1);
            emit_body(g, n1);
            put(g, "    v->pc = 0x%Xu; ret = 0; goto L_exit;\n", n2 * 8);
        } else if (holds_branch(g, n)) {
            u32 op = lop(g.code[n]);
            put(g, "    /* delay slot: pair %u */\n", n1);
            emit_body(g, n1);
            if (op == 0x20 || op == 0x21) {
                jump_to(g, n, branch_target(g, n));
            } else if (op == 0x24 || op == 0x25) {
                guard_dyn(g);
                // The target may be an entry label of this program; otherwise the switch falls to
                // its default and leaves with ret still 1, and vu_jit_run looks up the next
                // program.
                put(g, "    v->pc = target & 0x3FFF; goto L2;\n");
            } else {
                put(g, "    if (taken) {\n");
                jump_to(g, n, branch_target(g, n));
                put(g, "    }\n");
                // Not taken means going on behind the delay slot, whose inline copy has already
                // run; falling into the next label would run it twice.
                jump_to(g, n, n2);
            }
        } else if (!g.reach[n1]) {
            put(g, "    v->pc = 0x%Xu; goto L_exit;\n", n1 * 8);
        } else if (n1 == 0) {
            // The last pair falls through to pair 0, which stands first in the text, so it needs a
            // goto, and a guarded one since it closes a loop.
            jump_to(g, n, 0);
        }
    }
}

// Keeps the delays at run time: bp and bt hold a branch waiting for its delay slot, ep an end
// waiting for its own. Each pair first uses what its predecessor left and then leaves its own, so
// branches in delay slots come out in the right order.
void emit_general(Gen& g) {
    for (u32 n = 0; n < NPAIRS; n++) {
        if (!g.reach[n]) continue;
        u32 n1 = nx(n);
        put(g, "p%u:\n", n);
        emit_body(g, n);
        // The pending branch is read into npc_ before bp is overwritten. A taken branch at pair n
        // so leaves npc_ at n + 1 and takes effect one pair later.
        put(g, "    { u32 npc_ = bp ? (bt & 0x3FFF) : 0x%Xu;\n", n1 * 8);
        if (holds_branch(g, n)) put(g, "    bp = taken; bt = target;\n");
        else put(g, "    bp = 0;\n");
        put(g, "    v->pc = npc_;\n");
        // Tested before ep is set from this pair, so an end runs one more pair and then stops with
        // v->pc already at the next address.
        put(g, "    if (ep) { ret = 0; goto L_exit; }\n");
        put(g, "    ep = %d;\n", EB(g, n) ? 1 : 0);
        put(g, "    if (npc_ != 0x%Xu) { if (++guard > (1 << 22)) { ret = 0; goto L_exit; } goto L2; } }\n", n1 * 8);
        if (!g.reach[n1]) put(g, "    goto L_exit;\n");
        else if (n1 == 0) put(g, "    goto p0;\n");
    }
}

}  // namespace

// Returns the text of one function vu_prog with its macros, or an empty string when the start is
// not in the reach map or the program cannot be translated; callers have to check for that.
std::string vu_program_c(const u64* code, u32 start, const u8* reach) {
    Gen g;
    g.code = code;
    g.start = start & (NPAIRS - 1);
    g.reach = reach;
    if (!reach[g.start]) return std::string();
    // Style: a branch, jump or end in a delay slot needs the run-time delays.
    for (u32 p = 0; p < NPAIRS; p++) {
        if (!reach[p] || !(holds_branch(g, p) || EB(g, p))) continue;
        u32 n = nx(p);
        if (reach[n] && (holds_branch(g, n) || EB(g, n))) g.general = true;
        // An end whose own pair branches ends at the branch target.
        if (EB(g, p) && holds_branch(g, p)) g.general = true;
    }
    // In the general style a branch or end still pending when a jump through
    // a register leaves the program would be lost with the hop: such a
    // program is left to the interpreter.
    if (g.general)
        for (u32 p = 0; p < NPAIRS; p++)
            if (reach[p] && holds_dyn(g, p)) return std::string();
    analyse(g);
    g.out.reserve(65536);
    put(g, "/* VU1 program from %03X (%s) */\n", g.start * 8, g.general ? "registers in locals" : "v3");
    put(g, "#include \"runtime/dma/vu_internal.h\"\n");
    put(g, "#define VF0 _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f)\n");
    put(g, "#define MASK(d) vu_rev4(d)\n");
    put(g, "#define BC(x, b) vu_bc(x, b)\n");
    put(g, "#define LANE(x, l) vu_lane(x, l)\n");
    // Addresses count quadwords and wrap at 1024, so no computed address leaves data memory.
    put(g, "#define VUM(a) (vu1_mem + ((((u32)(a)) & 0x3FF) << 4))\n");
    put(g, "#define IVAL I_\n#define QVAL Q_\n#define PVAL P_\n#define CLIPV clip\n");
    put(g, "#define SETFLAGS(d, x) set_flags(d, x, &mac, &status)\n");
    put(g, "#define SEEN_MAC hm[0]\n#define SEEN_STATUS hs[0]\n#define SEEN_CLIP hc[0]\n");
    put(g, "#define FCSET() (flags_set_all(hm, mac), flags_set_all(hs, status), flags_set_all(hc, clip))\n");
    put(g, "#define FSSET() FCSET()\n");
    put(g, "#define SETQ(x, w) (QN_ = (x), QW_ = (w))\n#define SETP(x, w) (PN_ = (x), PW_ = (w))\n");
    put(g, "#define WAITQ() do { if (QW_) { Q_ = QN_; QW_ = 0; } } while (0)\n");
    put(g, "#define WAITP() do { if (PW_) { P_ = PN_; PW_ = 0; } } while (0)\n");
    put(g, "#define TICKQ() do { if (QW_ && --QW_ == 0) Q_ = QN_; } while (0)\n");
    put(g, "#define TICKP() do { if (PW_ && --PW_ == 0) P_ = PN_; } while (0)\n");
    put(g, "#define FLAGS_ADVANCE() (flags_advance(hm, mac), flags_advance(hs, status))\n");
    put(g, "#define FLAGS_ADVANCE_C() flags_advance(hc, clip)\n");
    // Built as strings and appended without put, since with many registers in use the lines pass
    // its 1024-byte buffer. Both lists come from the same used maps, so what is read in is also
    // written back.
    std::string out = "#define SYNC_OUT() do {", in = "#define SYNC_IN() do {";
    for (u32 r = 1; r < 32; r++)
        if (g.used_vf[r]) {
            out += " _mm_store_ps(v->vf[" + std::to_string(r) + "], f" + std::to_string(r) + ");";
            in += " f" + std::to_string(r) + " = _mm_load_ps(v->vf[" + std::to_string(r) + "]);";
        }
    if (g.acc_used) {
        out += " _mm_store_ps(v->acc, acc);";
        in += " acc = _mm_load_ps(v->acc);";
    }
    for (u32 r = 1; r < 16; r++)
        if (g.used_vi[r]) {
            out += " v->vi[" + std::to_string(r) + "] = (u16)i" + std::to_string(r) + ";";
            in += " i" + std::to_string(r) + " = v->vi[" + std::to_string(r) + "];";
        }
    // The histories are written oldest first with fl_pos set to 0; SYNC_IN reads them from fl_pos
    // onward, so it accepts a ring left at another position.
    out += " v->i = I_; v->q = Q_; v->q_next = QN_; v->q_wait = QW_; v->p = P_; v->p_next = PN_;"
           " v->p_wait = PW_; v->mac = mac; v->status = status; v->clip = clip;"
           " for (int k_ = 0; k_ < 4; k_++) { v->fl_mac[k_] = hm[k_]; v->fl_status[k_] = hs[k_];"
           " v->fl_clip[k_] = hc[k_]; } v->fl_pos = 0; } while (0)\n";
    in += " I_ = v->i; Q_ = v->q; QN_ = v->q_next; QW_ = v->q_wait; P_ = v->p; PN_ = v->p_next;"
          " PW_ = v->p_wait; mac = v->mac; status = v->status; clip = v->clip;"
          " for (int k_ = 0; k_ < 4; k_++) { hm[k_] = v->fl_mac[(v->fl_pos + k_) & 3];"
          " hs[k_] = v->fl_status[(v->fl_pos + k_) & 3]; hc[k_] = v->fl_clip[(v->fl_pos + k_) & 3]; } } while (0)\n";
    g.out += out;
    g.out += in;

    put(g, "int vu_prog(Vu* v) {\n");
    // Comes before SYNC_IN, so the Vu is untouched when the run is declined. The tick maps assume
    // no wait on entry; a pending one would not be counted down at pairs without a tick.
    if (g.has_q || g.has_p) put(g, "    if (v->q_wait || v->p_wait) return 2;\n");
    for (u32 r = 1; r < 32; r++)
        if (g.used_vf[r]) put(g, "    __m128 f%u;\n", r);
    if (g.acc_used) put(g, "    __m128 acc;\n");
    for (u32 r = 1; r < 16; r++)
        if (g.used_vi[r]) put(g, "    u32 i%u;\n", r);
    put(g, "    float I_, Q_, QN_, P_, PN_;\n    int QW_, PW_;\n    u32 mac, status, clip, hm[4], hs[4], hc[4];\n");
    put(g, "    SYNC_IN();\n");
    put(g, "    __m128 u = _mm_setzero_ps();\n    int taken = 0, ret = 1;\n    u32 target = 0;\n    long guard = 0;\n");
    if (g.general) put(g, "    int bp = 0, ep = 0;\n    u32 bt = 0;\n");
    put(g, "    (void)u; (void)taken; (void)target; (void)guard;\n");
    // Reached at the start and after register jumps, and in the general style after each taken
    // branch. An address without a case leaves the function with ret still 1.
    put(g, "L2:\n    switch ((v->pc & 0x3FFF) >> 3) {\n");
    for (u32 p = 0; p < NPAIRS; p++)
        if (g.entry[p] && reach[p]) put(g, "    case %u: goto p%u;\n", p, p);
    put(g, "    default: goto L_exit;\n    }\n");
    if (g.general) emit_general(g);
    else emit_structured(g);
    put(g, "L_exit:\n    SYNC_OUT();\n    return ret;\n}\n");
    return std::move(g.out);
}

// Adds one program to the next of 16 files in turn and records its key. The function is renamed
// with its key so that many fit in one build. Text without the expected function head, such as the
// empty string from vu_program_c, adds neither text nor key.
void vu_gen_write(VuGen* g, const char* text, u64 key) {
    const char* head = std::strstr(text, "int vu_prog(Vu* v)");
    if (!head) return;
    FILE* f = g->files[g->n % 16];
    g->n++;
    if (f) {
        std::fprintf(f, "/* ---- program %016llx */\n", (unsigned long long)key);
        std::fwrite(text, 1, (size_t)(head - text), f);
        std::fprintf(f, "int vu_prog%016llx(Vu* v)", (unsigned long long)key);
        const char* rest = head + std::strlen("int vu_prog(Vu* v)");
        std::fputs(rest, f);
        // Undefine every macro the program defined.
        for (const char* l = text; *l;) {
            // Each program defines the same macro names with its own register lists, so they are
            // undefined again before the next one. From a line such as \"#define BC(x, b) vu_bc(x,
            // b)\" the name ends at the bracket, giving \"#undef BC\".
            const char* e = std::strchr(l, '\n');
            size_t len = e ? (size_t)(e - l) : std::strlen(l);
            if (len > 8 && std::strncmp(l, "#define ", 8) == 0) {
                size_t k = 8;
                while (k < len && l[k] != ' ' && l[k] != '(') k++;
                std::fprintf(f, "#undef %.*s\n", (int)(k - 8), l + 8);
            }
            l += len + (e ? 1 : 0);
        }
    }
    // Grows from 64 by doubling. A key is recorded even when the chosen file is null, so the key
    // list does not depend on which files are open.
    if (g->nkeys == g->cap) {
        g->cap = g->cap ? g->cap * 2 : 64;
        g->keys = (u64*)std::realloc(g->keys, (size_t)g->cap * sizeof(u64));
    }
    g->keys[g->nkeys++] = key;
}

int vu_jit_generate(const char*) {
    // The generator needs the game's microprograms and the build that
    // compiles their translations; neither comes with this build.
    std::fprintf(stderr, "--gen-vu: the sources are needed\n");
    return 1;
}

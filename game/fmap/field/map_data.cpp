// The map data area: a heap of chunks named by handle numbers, the
// resolution of chunk references, the doubly linked lists of chunks and
// records, and the searches of the area's model list.
//
// The area is a table of K handle words followed by blocks that lie back to
// back, each with a 12-byte header, ending in a sentinel header. Every
// request is checked against that layout before anything is written: a
// request that no block can hold, a negative size, a full handle table or
// a handle outside the table stops the game naming the request, and a
// block chain that leaves the area stops it too, so that no request writes
// outside the area or its table.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

using W = FMAP_TaskWork;
using H = FMAP_ChunkHdr;
using M = FMAP_ModelRec;

namespace {

constexpr u32 AREA_SIZE = 0x80000;  // the bytes of FMAP_mapDataArea
constexpr u32 NONE = 0xFFFFFFFFu;
constexpr u32 REF_ADDRESS_MIN = 0x100000;  // references from here on are guest addresses

// The map data area of the running field task, as one host view.
struct MapData {
    GuestRec v;
    u32 k;      // handle count
    u32 base;   // block base, from the area start
    s64 last;   // block offset of the end sentinel
    MapData(EeCtx* c, const FieldLayout& L)
        : v(c, L.pair(c, L.FMAP_mapDataArea_hi, L.FMAP_mapDataArea_lo), AREA_SIZE),
          k(W::chunkHandleCount.get(c, fmap_task_work(c, L))),
          base(4 * k),
          last((s64)AREA_SIZE - 4 * (s64)k - H::SIZE) {
        if (last < (s64)H::SIZE) rt_fatal(c, "the map data's %u handles leave no room for its blocks", k);
    }
    u32 handle(u32 n) const { return v.load<u32>(4 * n); }
    void set_handle(u32 n, u32 off) const { v.store<u32>(4 * n, off); }
    // A header field of the block at `off` (checked by the caller).
    s32 hdr(s32 off, Field<s32> f) const { return v.load<s32>(base + (u32)off + f.off); }
    void set_hdr(s32 off, Field<s32> f, s32 x) const { v.store<s32>(base + (u32)off + f.off, x); }
    // A block offset read from the table or a header must name a header
    // inside the area; anything else is a broken chain.
    s32 block(s64 off, const char* who) const {
        if (off < 0 || off > last || (off & 3) != 0) broken(off, who);
        return (s32)off;
    }
    [[noreturn]] void broken(s64 off, const char* who) const {
        rt_fatal(v.c, "%s: the map data's block chain is broken (block offset %lld, sentinel at %lld)", who,
                 (long long)off, (long long)last);
    }
};

// The words the last look-up of the area and its handle count came
// through: the code words of the two address pairs (the area's and
// FMAP_taskRecPtr's) at their addresses, the task record pointer, the task
// record, its work and the count, all read from RAM. A look-up whose code
// word addresses are the same reads the same seven words again, from the
// remembered addresses side by side instead of one after the other, and
// takes the area and the count when every word still holds what it held;
// anything else takes the words one by one. Reads of RAM have no effect,
// so both ways read the same values. One per host thread: nothing here is
// shared.
struct AreaChain {
    u32 base = 0;                // the image's load base
    u32 off[4] = {0, 0, 0, 0};   // the rows: area hi, area lo, pointer hi, pointer lo
    u32 at[4] = {0, 0, 0, 0};    // their addresses
    u32 word[4] = {0, 0, 0, 0};  // the code words there
    u32 ptr = 0, rec = 0, work = 0, k = 0, area = 0;
    bool valid = false;
};
thread_local AreaChain last_area_chain;

inline u32 ram_word(u32 a) { return rt_load_<u32>(rt_ram + (a & 0x01FFFFFF)); }

// The words one by one, remembered when they all lie in RAM.
[[gnu::noinline]] void area_and_count_read(EeCtx* c, const FieldLayout& L, u32& area, u32& k) {
    AreaChain& h = last_area_chain;
    const u32 at[4] = {L.at(c, L.FMAP_mapDataArea_hi), L.at(c, L.FMAP_mapDataArea_lo), L.at(c, L.FMAP_taskRecPtr_hi),
                       L.at(c, L.FMAP_taskRecPtr_lo)};
    const u32 word[4] = {ld<u32>(c, at[0]), ld<u32>(c, at[1]), ld<u32>(c, at[2]), ld<u32>(c, at[3])};
    area = (word[0] << 16) + (u32)(s32)(s16)(word[1] & 0xFFFF);
    const u32 ptr = (word[2] << 16) + (u32)(s32)(s16)(word[3] & 0xFFFF);
    const u32 rec = ld<u32>(c, ptr);
    const u32 work = ld<u32>(c, rec + 4);
    k = W::chunkHandleCount.get(c, work);
    bool ram = rt_is_ram(ptr) && rt_is_ram(rec + 4) && rt_is_ram(work + W::chunkHandleCount.off);
    for (u32 a : at) ram = ram && rt_is_ram(a);
    if (ram) {
        h = {*L.base,
             {L.FMAP_mapDataArea_hi.off, L.FMAP_mapDataArea_lo.off, L.FMAP_taskRecPtr_hi.off, L.FMAP_taskRecPtr_lo.off},
             {at[0], at[1], at[2], at[3]},
             {word[0], word[1], word[2], word[3]},
             ptr, rec, work, k, area, true};
    } else {
        h.valid = false;
    }
}

// The map data area's address and its handle count K.
[[gnu::always_inline]] inline void area_and_count(EeCtx* c, const FieldLayout& L, u32& area, u32& k) {
    const AreaChain& h = last_area_chain;
    // The same four rows at the same base name the same four addresses
    // (rows the chain was taken through were known).
    const u32 base = *L.base;
    if (h.valid && rt_ram != nullptr && ((base ^ h.base) | (L.FMAP_mapDataArea_hi.off ^ h.off[0]) | (L.FMAP_mapDataArea_lo.off ^ h.off[1]) |
                    (L.FMAP_taskRecPtr_hi.off ^ h.off[2]) | (L.FMAP_taskRecPtr_lo.off ^ h.off[3])) == 0) {
        u32 diff = (ram_word(h.at[0]) ^ h.word[0]) | (ram_word(h.at[1]) ^ h.word[1]) |
                   (ram_word(h.at[2]) ^ h.word[2]) | (ram_word(h.at[3]) ^ h.word[3]) |
                   (ram_word(h.ptr) ^ h.rec) | (ram_word(h.rec + 4) ^ h.work) |
                   ((u32)rt_load_<u16>(rt_ram + ((h.work + W::chunkHandleCount.off) & 0x01FFFFFF)) ^ h.k);
        if (__builtin_expect(diff == 0, 1)) {
            area = h.area, k = h.k;
            return;
        }
    }
    area_and_count_read(c, L, area, k);
}

inline s32 chunk_address(EeCtx* c, const FieldLayout& L, s16 n) {
    u32 area, k;
    area_and_count(c, L, area, k);
    // A handle outside the table names no chunk.
    if (n < 0 || (u32)n >= k) return -1;
    u32 t = ld<u32>(c, area + 4 * (u32)n);
    if (t == NONE) return -1;
    return (s32)(area + 4 * k + t + H::SIZE);
}

u32 resolve(EeCtx* c, const FieldLayout& L, u32 ref) {
    if (ref - 1 > 0xFFFFEu) return ref;
    return (u32)chunk_address(c, L, (s16)ref);
}

// The element a reference names, or 0 when it names nothing: a handle that
// is free or outside the table ends a list walk instead of reaching the
// words below address 12.
u32 element(EeCtx* c, const FieldLayout& L, u32 ref) {
    u32 e = resolve(c, L, ref);
    return e == NONE ? 0 : e;
}

// Enters `off` in the handle table under `handle` (s16, -1 = the first
// free of 1 to K - 1).
u16 set_chunk_handle(EeCtx* c, const MapData& d, s32 off, s16 handle, const char* who) {
    if (handle != -1) {
        if (handle < 0 || (u32)handle >= d.k)
            rt_fatal(c, "%s: handle %d lies outside the map data's %u handles (block offset %d)", who, handle, d.k,
                     off);
        d.set_handle((u32)handle, (u32)off);
        return (u16)handle;
    }
    for (u32 n = 1; n < d.k; n++) {
        if (d.handle(n) == NONE) {
            d.set_handle(n, (u32)off);
            return (u16)n;
        }
        preempt(c);
    }
    rt_fatal(c, "%s: every handle of the map data from 1 to %d is in use (block offset %d)", who, (s32)d.k - 1, off);
}

// The first block of the model list of the area chunk.
u32 model_list(EeCtx* c, const FieldLayout& L) {
    s32 area = chunk_address(c, L, (s16)W::areaHandle.get(c, fmap_task_work(c, L)));
    return area == -1 ? 0 : ld<u32>(c, (u32)area + 128);
}

// The s16 at `result` of the first model record whose s16 at `key` equals
// id; -1 at the end of the list or for the id -1.
s16 handle_search(EeCtx* c, const FieldLayout& L, s16 id, Field<s16> key, Field<s16> result) {
    if (id == -1) return -1;
    for (u32 r = model_list(c, L); r != 0;) {
        u32 e = element(c, L, r);
        if (e == 0) break;
        if (key.get(c, e) == id) return result.get(c, e);
        r = M::next.get(c, e);
        preempt(c);
    }
    return -1;
}

}  // namespace

void FMAP_maddress_body(EeCtx* c, const FieldLayout& L) { ret(c, chunk_address(c, L, arg<s16>(c, 0))); }

void FMAP_maddressChk_body(EeCtx* c, const FieldLayout& L) { ret(c, resolve(c, L, arg(c, 0))); }

void FMAP_chkNullAddress_body(EeCtx* c, const FieldLayout&) { ret(c, arg(c, 0) == 0 ? 1 : 0); }

void FMAP_maddressNext_body(EeCtx* c, const FieldLayout& L) {
    u32 e = resolve(c, L, arg(c, 0));
    ret(c, e == NONE ? 0u : M::next.get(c, e));
}

void FMAP_linkChunk_body(EeCtx* c, const FieldLayout& L) {
    u32 head = arg(c, 0), ref = arg(c, 1);
    u32 e = resolve(c, L, ref);
    if (e == NONE) return;
    u32 old = ld<u32>(c, head);
    if (old != 0)
        if (u32 first = element(c, L, old)) M::prev.set(c, first, ref);
    M::prev.set(c, e, 0);
    M::next.set(c, e, old);
    st<u32>(c, head, ref);
}

void FMAP_unlinkChunk_body(EeCtx* c, const FieldLayout& L) {
    u32 head = arg(c, 0), ref = arg(c, 1);
    u32 e = resolve(c, L, ref);
    if (e == NONE) return;
    u32 prev = M::prev.get(c, e), next = M::next.get(c, e);
    if (prev == 0) st<u32>(c, head, next);
    else if (u32 p = element(c, L, prev)) M::next.set(c, p, next);
    if (next != 0)
        if (u32 n = element(c, L, next)) M::prev.set(c, n, prev);
}

void FMAP_allocChunk_body(EeCtx* c, const FieldLayout& L) {
    s32 size = arg<s32>(c, 0);
    s16 handle = arg<s16>(c, 1);
    const s16 asked = handle;
    const char* who = "FMAP_allocChunk";
    if (size < 0) rt_fatal(c, "%s: a size of %d bytes for handle %d is negative", who, size, handle);
    MapData d(c, L);
    // The extent: payload and header rounded up to 4.
    s64 need = ((s64)size + 15) & ~(s64)3;
    if (handle == -1) {
        u32 n = 1;
        while (n < d.k && d.handle(n) != NONE) n++;
        if (n >= d.k)
            rt_fatal(c, "%s: every handle of the map data from 1 to %d is in use (a request of %d bytes)", who,
                     (s32)d.k - 1, size);
        handle = (s16)n;
    } else if (handle < 0 || (u32)handle >= d.k) {
        rt_fatal(c, "%s: handle %d lies outside the map data's %u handles (a request of %d bytes)", who, handle, d.k,
                 size);
    }
    s32 off = 0;
    for (;;) {
        off = d.block(off, who);
        s32 next = d.hdr(off, H::next);
        if (next == -1) break;
        next = d.block(next, who);
        if (next <= off) d.broken(next, who);
        if (d.hdr(off, H::owner) == -1) {
            s64 room = (s64)next - off;
            if (need + 12 < room) {
                s32 split = off + (s32)need;
                d.set_hdr(split, H::prev, off);
                d.set_hdr(split, H::next, next);
                d.set_hdr(split, H::owner, -1);
                d.set_hdr(next, H::prev, split);
                d.set_hdr(off, H::next, split);
            }
            if (need + 12 < room || need == room) {
                u16 h = set_chunk_handle(c, d, off, handle, who);
                d.set_hdr(off, H::owner, (s32)h);
                ret(c, (u32)h);
                return;
            }
        }
        off = next;
        preempt(c);
    }
    rt_fatal(c, "%s: no free block of the map data holds %d bytes (handle %d)", who, size, asked);
}

void FMAP_setChunkHandle_body(EeCtx* c, const FieldLayout& L) {
    s32 off = arg<s32>(c, 0);
    s16 handle = arg<s16>(c, 1);
    MapData d(c, L);
    ret(c, (u32)set_chunk_handle(c, d, off, handle, "FMAP_setChunkHandle"));
}

void FMAP_freeChunk_body(EeCtx* c, const FieldLayout& L) {
    s32 x = arg<s32>(c, 0);
    const char* who = "FMAP_freeChunk";
    MapData d(c, L);
    s32 h = -1;
    if (x > (s32)REF_ADDRESS_MIN) {
        // A payload address: the handle whose chunk it is, none for any
        // other address.
        for (u32 n = 0; n < d.k && h < 0; n++) {
            u32 t = d.handle(n);
            if (t != NONE && d.v.a + d.base + t + H::SIZE == (u32)x) h = (s32)n;
        }
    } else {
        h = (s16)x;
        if (h < 0 || (u32)h >= d.k) h = -1;
    }
    if (h < 0 || d.handle((u32)h) == NONE) {
        ret(c, 0);
        return;
    }
    s32 off = d.block(d.handle((u32)h), who);
    if (off == d.last) d.broken(off, who);
    s32 next = d.block(d.hdr(off, H::next), who);
    d.set_handle((u32)h, NONE);
    d.set_hdr(off, H::owner, -1);
    // Merge with a free block after it, then into a free block before it.
    if (d.hdr(next, H::owner) == -1) {
        s32 after = d.block(d.hdr(next, H::next), who);
        d.set_hdr(off, H::next, after);
        d.set_hdr(after, H::prev, off);
        next = after;
    }
    s32 prev = d.hdr(off, H::prev);
    if (prev != -1 && d.hdr(d.block(prev, who), H::owner) == -1) {
        d.set_hdr(prev, H::next, next);
        d.set_hdr(next, H::prev, prev);
    }
    ret(c, 1);
}

void FMAP_ListSerch_body(EeCtx* c, const FieldLayout& L) {
    u32 r = arg(c, 0);
    s32 id = arg<s32>(c, 1);
    while (r != 0) {
        u32 e = element(c, L, r);
        if (e == 0) break;
        if ((s32)(M::condFlags.get(c, e) & 0x7FFF) == id) {
            ret(c, r);
            return;
        }
        r = M::next.get(c, e);
        preempt(c);
    }
    ret(c, 0);
}

// The model list searched by its three keys (-1 matches anything). A
// record that lies in RAM is read from its host bytes. The records of a
// list mostly lie one the same distance after the other: while a link
// word names the address that distance on, the next record's reads start
// from that address without waiting for the link word, which only decides
// whether the walk goes on that way (reads of RAM have no effect, so the
// same words are read either way). Such a run is walked on host bytes as
// far as the spacing stays inside the block of RAM it started in, with
// only the given keys tested (a key of -1 matches anything), several
// records at a time while nothing is found and no interrupt work waits.

namespace {

// Keys has a bit for each key that is not -1 (flags 1, model id 2, owner 4).
// On host bytes every given key is tested, without branches between them.
template <int Keys>
[[gnu::always_inline]] inline bool model_hit(const u8* h, s32 k1, s32 k2, s32 k3) {
    return (!(Keys & 1) | ((s32)(rt_load_<u16>(h + M::condFlags.off) & 0x7FFF) == k1)) &
           (!(Keys & 2) | (rt_load_<s16>(h + M::modelId.off) == k2)) &
           (!(Keys & 4) | (rt_load_<s16>(h + M::owner.off) == k3));
}

// A link that names the record `step` on from the one before, as a guest
// address (not 0, no handle, not the free mark): its own element.
inline bool on_spacing(u32 step, u32 link, u32 ahead) {
    return step != 0 && link == ahead && ahead - 1 > 0xFFFFEu && ahead != NONE;
}

// Whether a link names `ahead`, the address the spacing points at, told so
// that the compiler cannot take the next record's address from the link
// word: it stays computed from the spacing, so that the next record's reads
// need not wait for the link's load.
[[gnu::always_inline]] inline bool keeps_spacing(u32 link, u32 ahead) {
    asm("" : "+r"(ahead));
    return link == ahead;
}

// Whether the record at `a` lies wholly in a block of RAM and above the
// handle numbers, and then in `room` how many bytes lie between it and the
// last place a record can start in that direction, `step` (not 0) being the
// spacing: the records from `a` on, |step| apart, that do are those whose
// distance from `a` is at most `room`. Each of them is a guest address the
// walk would take as its own element and whose bytes rt_guest_range gives.
inline bool ram_room(u32 a, u32 step, u32& room) {
    if (rt_ram == nullptr || !rt_is_ram(a)) return false;
    const u32 block = a & ~0x01FFFFFFu;
    const u32 lo = block > REF_ADDRESS_MIN ? block : REF_ADDRESS_MIN, hi = block + RT_RAM_SIZE - M::SIZE;
    if (a < lo || a > hi) return false;
    room = (s32)step > 0 ? hi - a : a - lo;
    return true;
}

// The given keys' low 16 bits, as the fields hold them, for a run's
// batches: a record whose fields equal them is not passed over in a batch
// but taken on its own, where the whole keys are tested (a key that is no
// field's value stops a batch at most).
struct Keys16 {
    u16 k1;
    s16 k2, k3;
};

// The records a run looks at together.
constexpr u32 BATCH = 8;

// How many of the BATCH records from h on (host step hs; e the first's guest
// address, `step` the spacing) come before the first whose fields hold the
// keys or whose link leaves the spacing: BATCH when none does. The records'
// keys and links are only read. The keys come by value and the address the
// spacing points at is carried from record to record, so that each record
// costs its own two or three reads and no more.
template <int Keys>
[[gnu::always_inline]] inline u32 batch_passed(const u8* h, s64 hs, u32 e, u32 step, u16 k1, s16 k2, s16 k3) {
    u32 ahead = e;
    // The keys held in registers for the batch.
    if constexpr ((Keys & 1) != 0) asm("" : "+r"(k1));
    if constexpr ((Keys & 2) != 0) asm("" : "+r"(k2));
    if constexpr ((Keys & 4) != 0) asm("" : "+r"(k3));
#pragma GCC unroll 8
    for (u32 j = 0; j < BATCH; j++, h += hs) {
        bool hit = true;
        if constexpr ((Keys & 2) != 0) hit = hit && rt_load_<s16>(h + M::modelId.off) == k2;
        if constexpr ((Keys & 4) != 0) hit = hit && rt_load_<s16>(h + M::owner.off) == k3;
        if constexpr ((Keys & 1) != 0) hit = hit && (rt_load_<u16>(h + M::condFlags.off) & 0x7FFF) == k1;
        ahead += step;
        asm("" : "+r"(ahead));  // as in keeps_spacing, without a copy per record
        if (hit || rt_load_<u32>(h + M::next.off) != ahead) return j;
    }
    return BATCH;
}

inline bool irq_pending() { return rt_irq_pending.load(std::memory_order_relaxed) != 0; }

// The spacing the last model search found between two records (one per
// host thread); 0 before any.
thread_local u32 last_model_step = 0;

template <int Keys>
void mdl_serch(EeCtx* c, const FieldLayout& L, u32 r, s32 k1, s32 k2, s32 k3) {
    if (r == 0) return ret(c, 0);
    u32 e = element(c, L, r);  // the record to read
    // The spacing the records are expected at: the last search's, which the
    // first record's link confirms or not like any other record's.
    u32 step = last_model_step;
    const Keys16 k16{(u16)k1, (s16)k2, (s16)k3};
    while (e != 0) {
        u32 link;
        u32 room;
        if (step != 0 && ram_room(e, step, room)) {
            // A run on host bytes from e on, as long as the links keep to
            // the spacing: it ends with e the last record read, link its link.
            const s64 host_step = (s64)(s32)step;
            const u32 span = (s32)step > 0 ? step : 0u - step;  // |step|
            for (const u8* h = rt_ram + (e & 0x01FFFFFF);; h += host_step, e += step, room -= span) {
                // Up to BATCH records at a time while the run goes on after
                // them: those before the first that holds the keys or links
                // off the spacing are passed over together with their
                // preemption points, when no interrupt work is pending
                // before their reads or after them (a point with nothing
                // pending delivers nothing; work raised meanwhile waits for
                // the next point, as if raised a moment later). Pending
                // work, a record that holds the keys and a link off the
                // spacing are taken one record at a time below.
                if constexpr (Keys != 0) {
                    // room / BATCH >= span: the record after the batch lies in the run too.
                    while (room / BATCH >= span && !irq_pending()) {
                        const u32 m = batch_passed<Keys>(h, host_step, e, step, k16.k1, k16.k2, k16.k3);
                        if (irq_pending()) break;
                        h += host_step * (s64)m, e += step * m, room -= span * m;
                        if (m < BATCH) break;
                    }
                }
                if (model_hit<Keys>(h, k1, k2, k3)) return ret(c, e);
                link = rt_load_<u32>(h + M::next.off);
                preempt(c);
                if (room < span || !keeps_spacing(link, e + step)) break;
            }
        } else if (const u8* h = rt_guest_range(e, M::SIZE)) {
            if (model_hit<Keys>(h, k1, k2, k3)) return ret(c, e);
            link = rt_load_<u32>(h + M::next.off);
            preempt(c);
        } else {
            // Through the memory routines each field is read only when
            // the keys before it matched.
            if ((k1 == -1 || (s32)(M::condFlags.get(c, e) & 0x7FFF) == k1) &&
                (k2 == -1 || M::modelId.get(c, e) == k2) && (k3 == -1 || M::owner.get(c, e) == k3))
                return ret(c, e);
            link = M::next.get(c, e);
            preempt(c);
        }
        if (on_spacing(step, link, e + step)) {
            e += step;
            continue;
        }
        if (link == 0) break;
        u32 next = element(c, L, link);
        step = next - e;
        last_model_step = step;
        e = next;
    }
    ret(c, 0);
}

}  // namespace

void FMAP_MdlSerch_body(EeCtx* c, const FieldLayout& L) {
    u32 r = arg(c, 0);
    s32 k1 = arg<s32>(c, 1), k2 = arg<s32>(c, 2), k3 = arg<s32>(c, 3);
    switch ((k1 != -1 ? 1 : 0) | (k2 != -1 ? 2 : 0) | (k3 != -1 ? 4 : 0)) {
    case 0: return mdl_serch<0>(c, L, r, k1, k2, k3);
    case 1: return mdl_serch<1>(c, L, r, k1, k2, k3);
    case 2: return mdl_serch<2>(c, L, r, k1, k2, k3);
    case 3: return mdl_serch<3>(c, L, r, k1, k2, k3);
    case 4: return mdl_serch<4>(c, L, r, k1, k2, k3);
    case 5: return mdl_serch<5>(c, L, r, k1, k2, k3);
    case 6: return mdl_serch<6>(c, L, r, k1, k2, k3);
    default: return mdl_serch<7>(c, L, r, k1, k2, k3);
    }
}

void FMAP_AnHandleSerch_body(EeCtx* c, const FieldLayout& L) {
    s16 id = arg<s16>(c, 0);
    if (id == -1) {
        ret(c, -1);
        return;
    }
    u16 want = (u16)id & 0x7FFF;
    for (u32 r = model_list(c, L); r != 0;) {
        u32 e = element(c, L, r);
        if (e == 0) break;
        u16 a = (u16)M::animId.get(c, e);
        if ((a & 0x7FFF) == want) {
            ret(c, (s32)(s16)((u16)M::animHandle.get(c, e) | (a & 0x8000)));
            return;
        }
        r = M::next.get(c, e);
        preempt(c);
    }
    ret(c, -1);
}

void FMAP_TxHandleSerch_body(EeCtx* c, const FieldLayout& L) {
    ret(c, (s32)handle_search(c, L, arg<s16>(c, 0), M::texId, M::texHandle));
}

void FMAP_MlHandleSerch_body(EeCtx* c, const FieldLayout& L) {
    ret(c, (s32)handle_search(c, L, arg<s16>(c, 0), M::modelId, M::modelHandle));
}

void FMAP_getModelTaikei_body(EeCtx* c, const FieldLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_getModelTaikei);
    const FieldCallees& K = field_callees(c, L);
    s32 kind = call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)(s32)id);
    if (kind != 0) {
        ret(c, -1);
        return;
    }
    u32 tbl = L.pair(c, L.FMAP_modelTaikeiTbl_hi, L.FMAP_modelTaikeiTbl_lo);
    ret(c, (s32)ld<u8>(c, tbl + (u32)(id - 1)));
}

template <const FieldLayout& L>
constexpr LayoutFunc field_map_data_funcs[] = {
    {&L.FMAP_maddress, 76, layout_entry<L, FMAP_maddress_body>},
    {&L.FMAP_maddressChk, 60, layout_entry<L, FMAP_maddressChk_body>},
    {&L.FMAP_chkNullAddress, 8, layout_entry<L, FMAP_chkNullAddress_body>},
    {&L.FMAP_maddressNext, 32, layout_entry<L, FMAP_maddressNext_body>},
    {&L.FMAP_linkChunk, 100, layout_entry<L, FMAP_linkChunk_body>},
    {&L.FMAP_unlinkChunk, 116, layout_entry<L, FMAP_unlinkChunk_body>},
    {&L.FMAP_allocChunk, 252, layout_entry<L, FMAP_allocChunk_body>},
    {&L.FMAP_setChunkHandle, 144, layout_entry<L, FMAP_setChunkHandle_body>},
    {&L.FMAP_freeChunk, 292, layout_entry<L, FMAP_freeChunk_body>},
    {&L.FMAP_ListSerch, 116, layout_entry<L, FMAP_ListSerch_body>},
    {&L.FMAP_MdlSerch, 192, layout_entry<L, FMAP_MdlSerch_body>},
    {&L.FMAP_AnHandleSerch, 172, layout_entry<L, FMAP_AnHandleSerch_body>},
    {&L.FMAP_TxHandleSerch, 144, layout_entry<L, FMAP_TxHandleSerch_body>},
    {&L.FMAP_MlHandleSerch, 144, layout_entry<L, FMAP_MlHandleSerch_body>},
    {&L.FMAP_getModelTaikei, 68, layout_entry<L, FMAP_getModelTaikei_body>},
};
MAP_IMAGES_REGISTER(field_map_data, "the map data", field_map_data_funcs, field);

// The map collision of the field engine: the floor and blocker searches
// over the area's collision blocks, the body test against the placed
// characters and objects, and the movement correction; and the walk of the
// collision triangles under a position that the terrain look-ups share.
#pragma once
#include <smmintrin.h>

#include <algorithm>
#include <cstring>

#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

void FMAP_getPolyHeight_body(EeCtx* c, const FieldLayout& L);
void FMAP_chkInPoly_body(EeCtx* c, const FieldLayout& L);
void FMAP_chkObjAtari_body(EeCtx* c, const FieldLayout& L);
void FMAP_chkMapAtari_body(EeCtx* c, const FieldLayout& L);
void FMAP_IdoHosei_body(EeCtx* c, const FieldLayout& L);
void FMAP_IdoHoseiSub_body(EeCtx* c, const FieldLayout& L);

namespace field_atari {

constexpr float NO_FLOOR = -999999.0f;

// The area chunk of the field task's work, or 0 when the area has no data
// (its reference word is 0, or its handle no longer names a chunk).
inline u32 area_chunk(EeCtx* c, const FieldLayout& L, u32 self, u32 work) {
    if (FMAP_TaskWork::areaHandle.get(c, work) == 0) return 0;
    u32 area = call<u32>(c, self, L.at(c, L.FMAP_maddress), (u32)(s32)FMAP_TaskWork::areaHandle.get(c, work));
    return area == 0xFFFFFFFFu ? 0 : area;
}
// A list element's address from its chunk reference; 0 for none.
inline u32 element(EeCtx* c, const FieldLayout& L, u32 self, u32 ref) {
    u32 e = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
    return e == 0xFFFFFFFFu ? 0 : e;
}
// The map data area: its start and its block base (after the K handles).
struct MapHeap {
    u64 area, base;
};
inline MapHeap map_heap(EeCtx* c, const FieldLayout& L, u32 work) {
    u64 area = L.pair(c, L.FMAP_mapDataArea_hi, L.FMAP_mapDataArea_lo);
    return {area, area + 4u * (u64)FMAP_TaskWork::chunkHandleCount.get(c, work)};
}
// The first address past the chunk whose payload begins at `payload`, when
// the payload is a chunk of the map data area; a record outside the area
// has no chunk around it and gets the end of the address space.
inline u64 chunk_end(EeCtx* c, const MapHeap& heap, u32 payload) {
    constexpr u32 AREA_SIZE = 0x80000, HEADER = 12;
    if (payload < heap.base + HEADER || payload >= heap.area + AREA_SIZE) return 0x100000000ull;
    u64 own = payload - HEADER - heap.base;
    s32 next = ld<s32>(c, payload - HEADER + 4);
    if (next <= (s64)own || heap.base + (u64)next > heap.area + AREA_SIZE) return payload;
    return heap.base + (u64)next;
}
// Whether the event condition at `cond` holds. Most records carry the
// condition 0, switched on, which holds without asking.
inline bool cond_holds(EeCtx* c, const FieldLayout& L, u32 self, u32 cond) {
    if ((ld<u32>(c, cond) & 0x80007FFFu) == 0) return true;
    return call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), cond) != 0;
}

// A record of a table read through one translation of the table's address:
// by its host bytes when the whole table lies in RAM or the scratchpad (the
// walks check that the record lies inside the view), else by its guest
// address.
template <bool Host>
struct RecAt {
    EeCtx* c;
    u32 a;        // the record's guest address
    const u8* h;  // its host bytes (Host)
    RecAt(const GuestRec& table, u32 off) : c(table.c), a(table.a + off), h(Host ? table.h + off : nullptr) {}
    template <class T>
    T get(Field<T> f) const {
        if constexpr (Host) return rt_load_<T>(h + f.off);
        else return ld<T>(c, a + f.off);
    }
    u32 addr() const { return a; }
};

// Whether v is 0 or of a magnitude from 2^-60 up to below 2^61. A sum or
// difference whose result is such a value is one the console's FPU gives
// exactly as the host's does; so is the product of two such values and the
// sum of two such products of one sign (all normal floats). The tests below
// take the host's arithmetic where every such result is moderate.
inline bool moderate(float v) {
    u32 b = float_bits(v) & 0x7FFFFFFFu;
    return b == 0 || b - 0x21800000u < 0x5E000000u - 0x21800000u;
}

// Whether v is 0 or of a magnitude from 2^-36 up to below 2^59. Such values
// are whole multiples of 2^-59, so the difference of two of them is 0 or
// moderate.
inline bool small(float v) {
    u32 b = float_bits(v) & 0x7FFFFFFFu;
    return b == 0 || b - 0x2D800000u < 0x5D000000u - 0x2D800000u;
}

// Whether (px, pz) lies inside the triangle or on an edge: no edge's cross
// product with the point is positive. Edge by edge, for any triangle.
template <class Rec>
[[gnu::noinline]] bool in_poly_edges(float px, float pz, const Rec& t) {
    using P = FMAP_AtariPoly;
    const float vx[3] = {t.get(P::v0x), t.get(P::v1x), t.get(P::v2x)};
    const float vz[3] = {t.get(P::v0z), t.get(P::v1z), t.get(P::v2z)};
    // The usual triangle: every difference below is moderate, so all three
    // edges take the host's arithmetic at once.
    if (small(px) & small(pz) & small(vx[0]) & small(vx[1]) & small(vx[2]) & small(vz[0]) & small(vz[1]) &
        small(vz[2])) {
        bool out = false;
        for (int e = 0; e < 3; e++) {
            int a = e, b = e == 2 ? 0 : e + 1;
            out |= (vx[b] - vx[a]) * (pz - vz[a]) - (vz[b] - vz[a]) * (px - vx[a]) >= 0x1p-126f;
        }
        return !out;
    }
    for (int e = 0; e < 3; e++) {
        int a = e, b = e == 2 ? 0 : e + 1;
        float dz = vz[b] - vz[a], dx = px - vx[a], ex = vx[b] - vx[a], ez = pz - vz[a];
        if (moderate(dz) & moderate(dx) & moderate(ex) & moderate(ez)) {
            // Both products are normal; their difference is positive for the
            // console only when it is at least the least normal float.
            if (ex * ez - dz * dx >= 0x1p-126f) return false;
            continue;
        }
        float across = fpu_mul(fpu_sub(vz[b], vz[a]), fpu_sub(px, vx[a]));
        float along = fpu_mul(fpu_sub(vx[b], vx[a]), fpu_sub(pz, vz[a]));
        if (dp_widen(fpu_add(-across, along)) > 0.0) return false;
    }
    return true;
}

// The same test, inline: from host bytes, a usual triangle takes its three
// edges in three lanes at once (the fourth repeats the third), with the
// same arithmetic.
template <class Rec>
[[gnu::always_inline]] inline bool in_poly(float px, float pz, const Rec& t) {
    using P = FMAP_AtariPoly;
    if constexpr (std::is_same_v<Rec, RecAt<true>>) {
        typedef float v4f __attribute__((vector_size(16)));
        typedef s32 v4i __attribute__((vector_size(16)));
        static_assert(P::v0z.off == P::v0x.off + 4 && P::v1x.off == P::v0x.off + 8 && P::v1z.off == P::v0x.off + 12 &&
                      P::v2x.off == P::v0x.off + 16 && P::v2z.off == P::v0x.off + 20);
        v4f v01;
        std::memcpy(&v01, t.h + P::v0x.off, 16);
        const v4f v2 = (v4f)_mm_castsi128_ps(_mm_loadl_epi64((const __m128i*)(t.h + P::v2x.off)));
        const v4f p = {px, pz, px, pz};
        auto smalls = [](v4f v) {
            v4i b = (v4i)v & 0x7FFFFFFF;
            return (b == 0) | ((b > 0x2D7FFFFF) & (b < 0x5D000000));
        };
        if (_mm_movemask_ps((__m128)(smalls(v01) & smalls(v2) & smalls(p))) == 0xF) {
            v4f ax = __builtin_shufflevector(v01, v2, 0, 2, 4, 4), az = __builtin_shufflevector(v01, v2, 1, 3, 5, 5);
            v4f bx = __builtin_shufflevector(v01, v2, 2, 4, 0, 0), bz = __builtin_shufflevector(v01, v2, 3, 5, 1, 1);
            v4i out = (bx - ax) * (pz - az) - (bz - az) * (px - ax) >= 0x1p-126f;
            return _mm_movemask_ps((__m128)out) == 0;
        }
    }
    return in_poly_edges(px, pz, t);
}

// The height of the triangle's plane at (px, pz): (-nx x - nz z - d) / ny.
template <class Rec>
float poly_height(float px, float pz, const Rec& t) {
    using P = FMAP_AtariPoly;
    float a = fpu_mul(-t.get(P::nx), px);
    a = fpu_sub(a, fpu_mul(t.get(P::nz), pz));
    a = fpu_sub(a, t.get(P::d));
    return fpu_div(a, t.get(P::ny));
}

// Of the eight triangles in a row from the host bytes at `h`, those whose
// integer rectangle holds the point, as bits 0 to 7: the rectangles are
// compared at once. `pt` holds x and z as 16-bit lanes, twice in each
// 64-bit lane, each second pair inverted: inverting both sides of a
// comparison turns it round without overflow, so one signed comparison of
// (minX, minZ, ~maxX, ~maxZ) with (x, z, ~x, ~z) finds every side the
// point lies beyond.
inline u32 rects_hold8(const u8* h, __m128i pt) {
    using P = FMAP_AtariPoly;
    static_assert(P::minZ.off == P::minX.off + 2 && P::maxX.off == P::minX.off + 4 &&
                  P::maxZ.off == P::minX.off + 6);
    const __m128i inv = _mm_set_epi16(-1, -1, 0, 0, -1, -1, 0, 0);
    auto rect = [&](u32 k) { return _mm_loadl_epi64((const __m128i*)(h + k * P::SIZE + P::minX.off)); };
    // Lanes set where the point lies beyond a side, two triangles at a time.
    auto beyond = [&](u32 k) {
        return _mm_cmpgt_epi16(_mm_xor_si128(_mm_unpacklo_epi64(rect(k), rect(k + 1)), inv), pt);
    };
    // Each packing halves the lanes and keeps every lane that was set set:
    // four triangles of four bytes, eight of two, then eight of one.
    __m128i b03 = _mm_packs_epi16(beyond(0), beyond(2)), b47 = _mm_packs_epi16(beyond(4), beyond(6));
    __m128i b07 = _mm_packs_epi16(b03, b47);
    b07 = _mm_packs_epi16(b07, b07);
    return (u32)_mm_movemask_epi8(_mm_cmpeq_epi8(b07, _mm_setzero_si128())) & 0xFFu;
}

// One triangle under a position, as the searches see it.
template <class Rec>
struct Under {
    Rec t;
    u8 kind, layer;
    float h;     // the height of its plane under the position
    float step;  // h - the position's height
};

// Walks the collision blocks of the area in list order and, in each block
// whose condition holds and whose box holds (x, y, z), the triangles whose
// integer rectangle holds (xi, zi) and that hold (x, z); `visit(Under<..>)`
// returns false to stop the walk. Returns false when a visit stopped it.
template <class Visit>
bool walk_under(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 area, float x, float y, float z, s16 xi,
                s16 zi, Visit&& visit) {
    using B = FMAP_AtariBlock;
    using P = FMAP_AtariPoly;
    const MapHeap heap = map_heap(c, L, work);
    for (u32 ref = FMAP_AreaDir::atariList.get(c, area); ref;) {
        u32 block = element(c, L, self, ref);
        if (!block) break;
        GuestRec b(c, block, B::polys);
        ref = b.get(B::next);
        float x0 = b.get(B::x0), z0 = b.get(B::z0);
        if (!(x0 <= x && x <= fpu_add(x0, b.get(B::xExt)) && z0 <= z && z <= fpu_add(z0, b.get(B::zExt)) &&
              b.get(B::bottom) <= y && y <= b.get(B::top)))
            continue;
        if (!cond_holds(c, L, self, block + B::cond)) continue;
        // The triangles that lie inside the block's chunk.
        u64 first = (u64)block + B::polys, end = chunk_end(c, heap, block);
        u64 room = end > first ? (end - first) / P::SIZE : 0;
        u32 n = (u32)std::min<u64>(b.get(B::polyCount), room);
        if (!n) continue;
        GuestRec table(c, (u32)first, n * P::SIZE);
        const u32 span = n * P::SIZE;
        auto tris = [&]<bool Host>() {
            // A triangle whose rectangle holds (xi, zi): false when its visit
            // stops the walk.
            auto under = [&](const RecAt<Host>& t) {
                if (!in_poly(x, z, t)) return true;
                float h = poly_height(x, z, t);
                return visit(Under<RecAt<Host>>{t, t.get(P::kind), t.get(P::layer), h, fpu_sub(h, y)});
            };
            u32 o = 0;
            if constexpr (Host) {
                const __m128i pt = _mm_set_epi16((s16)~zi, (s16)~xi, zi, xi, (s16)~zi, (s16)~xi, zi, xi);
                for (; o + 8 * P::SIZE <= span; o += 8 * P::SIZE)
                    for (u32 in = rects_hold8(table.h + o, pt); in; in &= in - 1)
                        if (!under(RecAt<true>{table, o + P::SIZE * (u32)__builtin_ctz(in)})) return false;
            }
            for (; o < span; o += P::SIZE) {
                RecAt<Host> t{table, o};
                if ((t.get(P::minX) > xi) | (xi > t.get(P::maxX)) | (t.get(P::minZ) > zi) | (zi > t.get(P::maxZ)))
                    continue;
                if (!under(t)) return false;
            }
            return true;
        };
        if (!(table.h ? tris.template operator()<true>() : tris.template operator()<false>())) return false;
    }
    return true;
}

// No first look at the records: every record goes to the visit.
struct NoPass4 {};

// Walks the records of the area's NPC chunks whose condition holds, in list
// order, each chunk's records only as far as they lie inside its chunk and
// up to a record of an unknown kind; `visit(RecAt<..> record, kind)`
// returns true to stop the walk. Returns true when a visit stopped it.
// Where a table has host bytes, `pass4(bytes)` may first look at the room
// of four full records at once: it sets bits 4 to 7 where the kind at a
// step of 172 bytes is not 0 to 2, so that the four are not all full
// records (the walk then takes the next record on its own); else it names,
// as bits 0 to 3, the records that the visit would pass over without a call
// or a write, and the others go to the visit in order.
template <class Visit, class Pass4 = NoPass4>
bool walk_npcs(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 area, Visit&& visit, Pass4 pass4 = {}) {
    using N = FMAP_NpcRec;
    using NC = FMAP_NpcChunk;
    const MapHeap heap = map_heap(c, L, work);
    for (u32 ref = FMAP_AreaDir::npcList.get(c, area); ref;) {
        u32 chunk = element(c, L, self, ref);
        if (!chunk) break;
        ref = NC::next.get(c, chunk);
        if (!cond_holds(c, L, self, chunk + NC::cond)) continue;
        u64 end = chunk_end(c, heap, chunk);
        s32 n = NC::count.get(c, chunk);
        if (n <= 0) continue;
        u64 first = (u64)chunk + NC::records;
        u64 last = std::min<u64>(end, first + (u64)n * N::SIZE);
        if (last <= first) continue;
        GuestRec table(c, (u32)first, (u32)(last - first));
        const u32 span = (u32)(last - first);
        auto recs = [&]<bool Host>() {
            u32 o = 0;
            for (s32 i = 0; i < n && o + 2 <= span; i++) {
                // A walk without a first look leaves the loop below out
                // whole, whether the table has host bytes or not.
                if constexpr (!std::is_same_v<Pass4, NoPass4>) {
                    if constexpr (Host) {
                        // Four full records at a time while they fit; then one
                        // record on its own.
                        for (; i + 4 <= n && o + 4 * N::SIZE <= span; i += 4, o += 4 * N::SIZE) {
                            u32 pass = pass4(table.h + o);
                            if (pass == 0xF) continue;
                            if (pass > 0xF) break;
                            for (u32 go = ~pass & 0xFu; go; go &= go - 1) {
                                u32 o4 = o + N::SIZE * (u32)__builtin_ctz(go);
                                if (visit(RecAt<true>{table, o4}, rt_load_<u16>(table.h + o4 + N::kind.off)))
                                    return true;
                            }
                        }
                        if (!(i < n && o + 2 <= span)) break;
                    }
                }
                RecAt<Host> rec{table, o};
                u16 kind = rec.get(N::kind);
                // A branch, not a select: the next record's address then
                // need not wait for this one's kind.
                u32 size;
                if (kind <= 2) [[likely]] size = N::SIZE;
                else if (kind == 3) size = N::SHORT_SIZE;
                else break;
                if (o + size > span) break;
                if (visit(rec, kind)) return true;
                o += size;
            }
            return false;
        };
        if (table.h ? recs.template operator()<true>() : recs.template operator()<false>()) return true;
    }
    return false;
}

// The position's x or z truncated toward zero, its low 16 bits as signed.
inline s16 grid(float v) { return (s16)fpu_cvt_w(v); }

}  // namespace field_atari

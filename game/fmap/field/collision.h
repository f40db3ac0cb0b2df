// The map collision of the field engine: the floor and blocker searches
// over the area's collision blocks, the body test against the placed
// characters and objects, and the movement correction; and the walk of the
// collision triangles under a position that the terrain look-ups share.
#pragma once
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

// The field task's work.
inline u32 task_work(EeCtx* c, const FieldLayout& L) {
    return ld<u32>(c, ld<u32>(c, L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo)) + 4);
}
// The area chunk of the field task's work, or 0 when the area has no data
// (its reference word is 0, or its handle no longer names a chunk).
u32 area_chunk(EeCtx* c, const FieldLayout& L, u32 self, u32 work);
// A list element's address from its chunk reference; 0 for none.
u32 element(EeCtx* c, const FieldLayout& L, u32 self, u32 ref);
// The first address past the chunk whose payload begins at `payload`, when
// the payload is a chunk of the map data area; a record outside the area
// has no chunk around it and gets the end of the address space.
u64 chunk_end(EeCtx* c, const FieldLayout& L, u32 work, u32 payload);
// Whether the event condition at `cond` holds.
inline bool cond_holds(EeCtx* c, const FieldLayout& L, u32 self, u32 cond) {
    return call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), cond) != 0;
}

// A record inside a view of a whole table: the table's records are read
// through one translation of its address.
struct RecAt {
    const GuestRec& table;
    u32 off;  // the record's offset in the table
    template <class T>
    T get(Field<T> f) const {
        return table.load<T>(off + f.off);
    }
    u32 addr() const { return table.a + off; }
};

// The triangle tests.
bool in_poly(float px, float pz, RecAt t);
float poly_height(float px, float pz, RecAt t);

// One triangle under a position, as the searches see it.
struct Under {
    RecAt t;
    u8 kind, layer;
    float h;     // the height of its plane under the position
    float step;  // h - the position's height
};

// Walks the collision blocks of the area in list order and, in each block
// whose condition holds and whose box holds (x, y, z), the triangles whose
// integer rectangle holds (xi, zi) and that hold (x, z); `visit(Under)`
// returns false to stop the walk. Returns false when a visit stopped it.
template <class Visit>
bool walk_under(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 area, float x, float y, float z, s16 xi,
                s16 zi, Visit&& visit) {
    using B = FMAP_AtariBlock;
    using P = FMAP_AtariPoly;
    for (u32 ref = FMAP_AreaDir::atariList.get(c, area); ref;) {
        u32 block = element(c, L, self, ref);
        if (!block) break;
        GuestRec b(c, block, B::polys);
        ref = b.get(B::next);
        float x0 = b.get(B::x0), z0 = b.get(B::z0);
        if (!(x0 <= x && x <= fpu_add(x0, b.get(B::xSpan)) && z0 <= z && z <= fpu_add(z0, b.get(B::zSpan)) &&
              b.get(B::bottom) <= y && y <= b.get(B::top)))
            continue;
        if (!cond_holds(c, L, self, block + B::cond)) continue;
        // The triangles that lie inside the block's chunk.
        u64 first = (u64)block + B::polys, end = chunk_end(c, L, work, block);
        u64 room = end > first ? (end - first) / P::SIZE : 0;
        u32 n = (u32)std::min<u64>(b.get(B::polyCount), room);
        if (!n) continue;
        GuestRec table(c, (u32)first, n * P::SIZE);
        for (u32 o = 0; o < n * P::SIZE; o += P::SIZE) {
            RecAt t{table, o};
            if (!(t.get(P::minX) <= xi && xi <= t.get(P::maxX) && t.get(P::minZ) <= zi && zi <= t.get(P::maxZ)))
                continue;
            if (!in_poly(x, z, t)) continue;
            float h = poly_height(x, z, t);
            if (!visit(Under{t, t.get(P::kind), t.get(P::layer), h, fpu_sub(h, y)})) return false;
        }
    }
    return true;
}

// Walks the records of the area's NPC chunks whose condition holds, in list
// order, each chunk's records only as far as they lie inside its chunk and
// up to a record of an unknown kind; `visit(RecAt record, kind)` returns
// true to stop the walk. Returns true when a visit stopped it.
template <class Visit>
bool walk_npcs(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 area, Visit&& visit) {
    using N = FMAP_NpcRec;
    using NC = FMAP_NpcChunk;
    for (u32 ref = FMAP_AreaDir::npcList.get(c, area); ref;) {
        u32 chunk = element(c, L, self, ref);
        if (!chunk) break;
        ref = NC::next.get(c, chunk);
        if (!cond_holds(c, L, self, chunk + NC::cond)) continue;
        u64 end = chunk_end(c, L, work, chunk);
        s32 n = NC::count.get(c, chunk);
        if (n <= 0) continue;
        u64 first = (u64)chunk + NC::recs;
        u64 last = std::min<u64>(end, first + (u64)n * N::SIZE);
        if (last <= first) continue;
        GuestRec table(c, (u32)first, (u32)(last - first));
        u64 o = 0;
        for (s32 i = 0; i < n && first + o + 2 <= end; i++) {
            RecAt rec{table, (u32)o};
            u16 kind = rec.get(N::kind);
            u32 size = kind <= 2 ? N::SIZE : kind == 3 ? N::SHORT_SIZE : 0;
            if (!size || first + o + size > end) break;
            if (visit(rec, kind)) return true;
            o += size;
        }
    }
    return false;
}

// The position's x or z truncated toward zero, its low 16 bits as signed.
inline s16 grid(float v) { return (s16)fpu_cvt_w(v); }

}  // namespace field_atari

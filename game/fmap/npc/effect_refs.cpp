// The field effects' own helpers for references into the loaded map data:
// resolve one to an address, test it for none, step to the next element of
// its list, and link or unlink an element at a list head. A reference is 0
// (none), a chunk number 1..0xFFFFF, or else a guest address.
#include "game/fmap/npc/effect_refs.h"

namespace {

constexpr u32 PREV = 4, NEXT = 8;
constexpr u32 NO_CHUNK = 0xFFFFFFFFu;  // what FMAP_maddress gives for a chunk it has no entry for

u32 resolve(EeCtx* c, const NpcLayout& L, u32 self, u32 ref) {
    return call<u32>(c, self, L.at(c, L.maddr2ptr), ref);
}
// The element a reference names for a link to be read or written: a chunk
// number the map data has no entry for names none, so that no link is read
// or written at the words around address 0xFFFFFFFF.
u32 element(EeCtx* c, const NpcLayout& L, u32 self, u32 ref) {
    u32 e = resolve(c, L, self, ref);
    return e == NO_CHUNK ? 0u : e;
}

}  // namespace

void maddr2ptr_body(EeCtx* c, const NpcLayout& L) {
    u32 r = arg(c, 0);
    if (r - 1u < 0xFFFFFu) return ret(c, call<u32>(c, L.at(c, L.maddr2ptr), L.at(c, L.FMAP_maddress), (s32)(s16)r));
    ret(c, r);
}

void isnullref_body(EeCtx* c, const NpcLayout&) { ret(c, arg(c, 0) == 0 ? 1 : 0); }

void nextmref_body(EeCtx* c, const NpcLayout& L) {
    u32 e = element(c, L, L.at(c, L.nextmref), arg(c, 0));
    ret(c, e == 0 ? 0u : ld<u32>(c, e + NEXT));
}

// (head, e): links e in front of the list whose first reference the word
// at head holds.
void insertmref_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.insertmref);
    u32 head = arg(c, 0), ref = arg(c, 1);
    u32 e = element(c, L, self, ref);
    if (e == 0) return;
    u32 first = ld<u32>(c, head);
    if (first != 0) {
        u32 f = element(c, L, self, first);
        if (f != 0) st<u32>(c, f + PREV, ref);
    }
    st<u32>(c, e + PREV, 0u);
    st<u32>(c, e + NEXT, first);
    st<u32>(c, head, ref);
}

// (head, e): takes e out of the list; its own links stay as they were.
void removemref_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.removemref);
    u32 head = arg(c, 0);
    u32 e = element(c, L, self, arg(c, 1));
    if (e == 0) return;
    u32 prev = ld<u32>(c, e + PREV), next = ld<u32>(c, e + NEXT);
    if (prev == 0) {
        st<u32>(c, head, next);
    } else if (u32 p = element(c, L, self, prev); p != 0) {
        st<u32>(c, p + NEXT, next);
    }
    if (next != 0)
        if (u32 n = element(c, L, self, next); n != 0) st<u32>(c, n + PREV, prev);
}

MAP_IMAGES_REGISTER(effect_ref, "the field effects' map-data references", effect_ref_funcs, npc);

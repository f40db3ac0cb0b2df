// The map's records by id: the kind an id number names, the search of the
// NPC chain for an NPC record and of its nodes' placement points, map
// numbers to map areas and back, and model ids to cockpit numbers. All of
// them only look things up.
#include <utility>

#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/main/core/glb_data.h"

namespace {
using Rec = FMAP_NpcRec;
using Node = FMAP_NpcChunk;

// The map-number table holds 785 areas' first map numbers.
constexpr u32 MAP_NO_BASES = 785;
// Record kinds 0-2 are NPC records; kind 3 is an 8-byte record that is no
// NPC. +4 holds the NPC number in bits 0-14.
constexpr u16 SHORT_KIND = 3, NPC_NO = 0x7FFF;

void FMAP_ChkID_body(EeCtx* c, const NpcLayout&) {
    s32 id = arg<s16>(c, 0);
    auto in = [id](s32 lo, s32 hi) { return lo <= id && id <= hi; };
    s32 kind = in(1200, 1238)   ? 12
               : in(740, 741)   ? 10
               : in(314, 743)   ? 4
               : in(1, 749)     ? 0
               : in(1107, 1179) ? 8
               : in(750, 1105)  ? 1
               : in(1300, 1982) ? 5
               : in(2000, 2689) ? 3
               : in(2800, 3345) ? 2
               : in(4753, 4792) ? 6
               : in(2700, 2777) ? 9
               : in(5000, 11048) ? 7
               : in(4793, 4796) ? 11
               : in(1250, 1260) ? 13
                                : -1;
    ret(c, kind);
}

// A key of -1 matches anything; the others are compared whole.
inline bool key_matches(s32 key, s32 field) { return key == -1 || key == field; }

// The records of one node, read through `load` (host bytes or guest
// loads): the offset of the first match from the first record, or -1.
// Keys has a bit for each key that is not -1 (NPC number 1, scene id 2,
// model id 4, slot 8): on host bytes, where a read has no effect, the
// tests of the others are left out, as a key of -1 matches anything.
// Through the memory routines (Keys -1) every field up to the first
// mismatch is read, as the loads would be.
template <int Keys, class Load>
inline s32 match_keys(EeCtx* c, s32 count, Load load, s32 no, s32 scene, s32 model, s32 slot) {
    u32 off = 0;
    for (s32 i = 0; i < count; i++) {
        preempt(c);
        u16 kind = load((u16)0, off + Rec::kind.off);
        if (kind == SHORT_KIND) {
            off += Rec::SHORT_SIZE;
            continue;
        }
        if (kind > SHORT_KIND) break;
        if constexpr (Keys < 0) {
            if (key_matches(no, load((u16)0, off + Rec::condFlags.off) & NPC_NO) &&
                key_matches(scene, load((s16)0, off + Rec::key.off)) &&
                key_matches(model, load((s16)0, off + Rec::id.off)) &&
                key_matches(slot, load((s8)0, off + Rec::slotFirst.off)))
                return (s32)off;
        } else if ((!(Keys & 1) || no == (s32)(load((u16)0, off + Rec::condFlags.off) & NPC_NO)) &&
            (!(Keys & 2) || scene == load((s16)0, off + Rec::key.off)) &&
            (!(Keys & 4) || model == load((s16)0, off + Rec::id.off)) &&
            (!(Keys & 8) || slot == load((s8)0, off + Rec::slotFirst.off)))
            return (s32)off;
        off += Rec::SIZE;
    }
    return -1;
}

template <class Load, int... K>
inline s32 match_by_keys(EeCtx* c, s32 count, Load load, s32 no, s32 scene, s32 model, s32 slot,
                         std::integer_sequence<int, K...>) {
    const int keys = (no != -1 ? 1 : 0) | (scene != -1 ? 2 : 0) | (model != -1 ? 4 : 0) | (slot != -1 ? 8 : 0);
    s32 m = -1;
    ((keys == K ? (m = match_keys<K>(c, count, load, no, scene, model, slot), true) : false) || ...);
    return m;
}
template <class Load>
inline s32 match_in_node(EeCtx* c, s32 count, Load load, s32 no, s32 scene, s32 model, s32 slot) {
    return match_by_keys(c, count, load, no, scene, model, slot, std::make_integer_sequence<int, 16>{});
}
template <class Load>
inline s32 match_in_guest_node(EeCtx* c, s32 count, Load load, s32 no, s32 scene, s32 model, s32 slot) {
    return match_keys<-1>(c, count, load, no, scene, model, slot);
}

// The NPC chain: for each node, its records of kinds 0-2 against the keys
// (NPC number, scene id, model id, first object slot). A record of a kind
// the walk cannot step over ends the node. The next reference is the
// node's own link word, which is what FMAP_maddressNext gives for the
// reference just resolved.
void FMAP_SerchChunkID_body(EeCtx* c, const NpcLayout& L) {
    u32 ref = arg(c, 0);
    s32 no = arg<s32>(c, 1), scene = arg<s32>(c, 2), model = arg<s32>(c, 3), slot = arg<s32>(c, 4);
    const u32 self = L.at(c, L.FMAP_SerchChunkID);
    const u32 chk = L.at(c, L.FMAP_maddressChk);
    while (ref != 0) {
        u32 node = call<u32>(c, self, chk, ref);
        s32 count = Node::count.get(c, node);
        // The records as one host view when they all lie in RAM, else
        // record by record through the memory routines.
        const u32 recs = node + Node::records;
        const u8* h = count > 0 ? rt_guest_range(recs, (u32)count * Rec::SIZE) : nullptr;
        s32 m = h ? match_in_node(c, count, [h]<class T>(T, u32 off) { return rt_load_<T>(h + off); }, no, scene,
                                  model, slot)
                  : match_in_guest_node(c, count, [c, recs]<class T>(T, u32 off) { return ld<T>(c, recs + off); }, no,
                                  scene, model, slot);
        if (m >= 0) return ret(c, recs + (u32)m);
        ref = Node::next.get(c, node);
        preempt(c);
    }
    ret(c, 0u);
}

// The placement points of the chain's nodes by point number and key.
void FMAP_SerchModelID_body(EeCtx* c, const NpcLayout& L) {
    u32 ref = arg(c, 0);
    s32 no = arg<s32>(c, 1), key = arg<s32>(c, 2);
    const u32 self = L.at(c, L.FMAP_SerchModelID);
    while (ref != 0) {
        u32 node = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        u32 p = fmap_node_points(c, node);
        s32 n = Node::pointCount.get(c, node);
        for (s32 j = 0; j < n; j++, p += FMAP_PlacePoint::SIZE) {
            if (key_matches(no, FMAP_PlacePoint::no.get(c, p)) && key_matches(key, FMAP_PlacePoint::key.get(c, p)))
                return ret(c, p);
            preempt(c);
        }
        ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref);
        preempt(c);
    }
    ret(c, 0u);
}

// A map number's area, number within the area and map kind. Entries 0-1 of
// the table are the areas of map kind 0, 2-15 of kind 1, 16 on of kind 2.
void FMAP_getMapAreaNo_body(EeCtx* c, const NpcLayout& L) {
    s32 map = arg<s16>(c, 0);
    u32 area_out = arg(c, 1), no_out = arg(c, 2), kind_out = arg(c, 3);
    const Field<s16> base{0};
    const u32 tbl = L.at(c, L.FMAP_MapNoBaseTbl);
    // The table's last entry bounds the walk: a map number above every
    // entry falls in the last area instead of reading past the table.
    u32 i = 1;
    while (i < MAP_NO_BASES && map >= base.get(c, tbl, i)) i++;
    s32 no = map - base.get(c, tbl, i - 1) + 1;
    s32 area, kind;
    if (i < 3) area = (s32)i, no = 1, kind = 0;
    else if (i <= 16) area = (s32)i - 2, kind = 1;
    else area = (s32)i - 16, kind = 2;
    if (area_out) st<s16>(c, area_out, (s16)area);
    if (no_out) st<s16>(c, no_out, (s16)no);
    if (kind_out) st<s16>(c, kind_out, (s16)kind);
}

// The inverse: the map number of an area's n-th map; -1 for a map kind
// other than 0, 1 and 2.
void FMAP_getFmapNo_body(EeCtx* c, const NpcLayout& L) {
    s32 area = arg<s16>(c, 0), no = arg<s16>(c, 1), kind = arg<s16>(c, 2);
    const Field<s16> base{0};
    const u32 tbl = L.at(c, L.FMAP_MapNoBaseTbl);
    s32 b;
    switch (kind) {
    case 0: b = base.get(c, tbl, (u32)(area - 1)), no = 1; break;
    case 1: b = base.get(c, tbl, (u32)(area + 1)); break;
    case 2: b = base.get(c, tbl, (u32)(area + 15)); break;
    default: return ret(c, -1);
    }
    ret(c, (s32)(s16)(b + no - 1));
}

// The cockpit offset of the part-table entry naming the Vrek's first part
// (or of the end entry).
s32 cockpit_offset(EeCtx* c, u32 tbl, s16 part) {
    const Field<s16> item{0};
    const Field<s8> offset{2};
    for (;; tbl += 4) {
        s16 x = item.get(c, tbl);
        if (x == part || x == -1) return offset.get(c, tbl);
        preempt(c);
    }
}

void FMAP_getCokpitID_body(EeCtx* c, const NpcLayout& L) {
    s32 id = arg<s16>(c, 0);
    if (id == 1151) return ret(c, 4);
    if (id == 1152) return ret(c, 5);
    auto first_part = [c](s32 k) { return (s16)GlbVrekRec::parts.get(c, GlbVrekRec::at((u32)k)); };
    const Field<u8> base{0};
    if (1107 <= id && id <= 1117) {
        s32 k = id - 1107;
        s32 off = cockpit_offset(c, L.at(c, L.FMAP_CokpitPartTbl1), first_part(k));
        return ret(c, (s32)(s16)(off + 2 * base.get(c, L.at(c, L.FMAP_CokpitBaseTbl1), (u32)k)));
    }
    if (1118 <= id && id <= 1146) {
        s32 off = cockpit_offset(c, L.at(c, L.FMAP_CokpitPartTbl2), first_part(id - 1118));
        return ret(c, (s32)(s16)(off + 2 * base.get(c, L.at(c, L.FMAP_CokpitBaseTbl2), (u32)(id - 1107)) + 10));
    }
    ret(c, (s32)(s16)(id - 1147));
}

template <const NpcLayout& L>
constexpr LayoutFunc map_id_funcs[] = {
    {&L.FMAP_ChkID, 292, layout_entry<L, FMAP_ChkID_body>},
    {&L.FMAP_SerchChunkID, 324, layout_entry<L, FMAP_SerchChunkID_body>},
    {&L.FMAP_SerchModelID, 240, layout_entry<L, FMAP_SerchModelID_body>},
    {&L.FMAP_getMapAreaNo, 212, layout_entry<L, FMAP_getMapAreaNo_body>},
    {&L.FMAP_getFmapNo, 144, layout_entry<L, FMAP_getFmapNo_body>},
    {&L.FMAP_getCokpitID, 392, layout_entry<L, FMAP_getCokpitID_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(map_id, "the map records by id", map_id_funcs, npc);

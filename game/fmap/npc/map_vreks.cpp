// Small services of the field map that other modules call: freeing the
// Vrek models the map loaded itself (on a change of ride and when the map
// is left), the colour of a marked target, whether a placed character is
// shown, whether a unit's Vrek carries a certain kind of equipment piece,
// and loading the walk animation every placed character needs.
#include "game/fmap/npc/scene_records.h"
#include "game/main/core/glb_data.h"

namespace {

// The Vrek model slots the field map loads into; a slot in state 3 holds a
// loaded model of the field map's.
constexpr u8 VREK_HELD = 3;
void free_vrek_slot(EeCtx* c, const NpcLayout& L, u32 self, u8 slot) {
    if (call<s32>(c, self, addr_of::LDVREK_GetVREKStat, (u32)slot) == VREK_HELD)
        call(c, self, L.at(c, L.FMAP_LDVREK_RemoveModel), (u32)slot);
}

// (change request): a change of ride to a unit of ids 235..663 frees the
// map's Vrek models of slots 1 to 3.
void FMAP_mapVrekFree_body(EeCtx* c, const NpcLayout& L) {
    u32 req = arg(c, 0);
    u32 self = L.at(c, L.FMAP_mapVrekFree);
    s16 id = ld<s16>(c, req + 2);  // the requested unit
    if (id == -1 || (u16)id <= 1) return;
    if (id < 235 || id > 663) return;
    for (u8 slot = 1; slot <= 3; slot++) free_vrek_slot(c, L, self, slot);
}

// Leaving the map frees the model of slot 1 only.
void FMAP_VREK_close_body(EeCtx* c, const NpcLayout& L) { free_vrek_slot(c, L, L.at(c, L.FMAP_VREK_close), 1); }

// (id) -> the colour of the first {id, colour} entry of the table with
// that id, else of its end entry (id -1); a colour of -1 is 0, none.
void FMAP_getTargetColor_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 e = L.at(c, L.FMAP_targetColorTbl);
    for (s16 k; (k = ld<s16>(c, e)) != id && k != -1; e += 4) {}
    s16 colour = ld<s16>(c, e + 2);
    ret(c, colour == -1 ? 0 : (s32)colour);
}

// The two ends of the placement jump table: the character's placement
// test of the map main states, and always placed. Entered by the jump,
// the id and the area set-up's value are still in a0 and a1.
void haichi_chara_test(EeCtx* c, const NpcLayout& L, u32 self) {
    ret(c, call<s32>(c, self, L.at(c, L.CharaHaichiCheck), arg<s32>(c, 0), arg<s32>(c, 1)));
}
void FMAP_chkHaichiCond_34_body(EeCtx* c, const NpcLayout& L) {
    haichi_chara_test(c, L, L.at(c, L.FMAP_chkHaichiCond_34));
}
void FMAP_chkHaichiCond_44_body(EeCtx* c, const NpcLayout&) { ret(c, 1); }

// (placed id, value for the character test) -> 1 when the record is
// placed: ids 2..50 by their entry of the jump table, every other id
// always.
void FMAP_chkHaichiCond_body(EeCtx* c, const NpcLayout& L) {
    u32 k = arg<u32>(c, 0) - 2;
    u32 self = L.at(c, L.FMAP_chkHaichiCond);
    if (k > 48) return ret(c, 1);
    u32 to = jump_word(c, L.at(c, L.FMAP_haichiJumpTbl), k);
    if (to == L.label(c, L.FMAP_chkHaichiCond_34)) return haichi_chara_test(c, L, self);
    if (to == L.label(c, L.FMAP_chkHaichiCond_44)) return ret(c, 1);
    return jump(c, to);
}

// The Vrek record a unit id names: units 0..5 are the battle slots'
// members, units 6..16 the characters' own Vreks. 0 for an id of no unit,
// an empty slot or a member without a character.
u32 unit_vrek(EeCtx* c, s16 id) {
    s32 i;
    if (id >= 1100 && id <= 1105) i = id - 1100;
    else if (id >= 1094 && id <= 1099) i = id - 1094;
    else if (id >= 1025 && id <= 1035) i = id - 1019;
    else if (id >= 1036 && id <= 1046) i = id - 1030;
    else if (id >= 1050 && id <= 1094) i = id - 1024;
    else if (id >= 750 && id <= 1020) i = id - 679;
    else return 0;
    if (i >= 26) return 0;
    if (i >= (s32)GLB_SLOTS) return GlbVrekRec::at((u32)i - GLB_SLOTS);
    u8 member = GlbBattleSlot.get(c, (u32)i);
    if (member == 0xFF) return 0;
    u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member));
    return chara < GlbVrekRec::COUNT ? GlbVrekRec::at(chara) : 0;
}
// A record of `size` bytes at `rec` lies wholly inside GlbData.
bool in_glb_data(u64 rec, u32 size) { return rec + size <= (u64)GLB_DATA + GLB_DATA_SIZE; }

// (unit id) -> 1 when one of the first six equipment entries of the unit's
// Vrek is a piece of mount kind 1 and category 5..16. An entry whose item
// or piece record would lie past GlbData (a damaged item number) is passed
// over.
void FMAP_chkShagewki_body(EeCtx* c, const NpcLayout&) {
    u32 v = unit_vrek(c, arg<s16>(c, 0));
    if (!v) return ret(c, 0);
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        u32 entry = GlbEquipEntry::at(v + GlbVrekRec::equip, e);
        if (GlbEquipEntry::pos.get(c, entry) == 0xFFFF) continue;
        u64 item = (u64)GlbItemRec::BASE + (u64)GlbItemRec::SIZE * GlbEquipEntry::item.get(c, entry);
        if (!in_glb_data(item, GlbItemRec::SIZE)) continue;
        u64 piece = (u64)GlbEquipRec::BASE + (u64)GlbEquipRec::SIZE * GlbItemRec::index.get(c, (u32)item);
        if (!in_glb_data(piece, GlbEquipRec::SIZE)) continue;
        u8 category = GlbEquipRec::category.get(c, (u32)piece);
        if (GlbEquipRec::mountKind.get(c, (u32)piece) == 1 && category >= 5 && category <= 16) return ret(c, 1);
    }
    ret(c, 0);
}

// Every character placed in the map gets its walk animation (basic motion
// 8) loaded as an event object, unless an object slot holds its file or
// the map data holds the animation already. The list has room for 31 ids
// and its end mark.
constexpr u32 CHARA_LIST = 32;
constexpr s32 ANIME_FIRST = 5000;
void FMAP_CreateCharaObjAll_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_CreateCharaObjAll);
    GuestFrame f(c, 2 * CHARA_LIST);
    u32 list = f.addr();
    call(c, self, L.at(c, L.FMAP_getCharaIdList), 0u, list);
    u32 slots = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    u32 files = L.pair(c, L.FMAP_motionFileTbl_hi, L.FMAP_motionFileTbl_lo);  // by animation number from 5000
    for (u32 n = 0; n < CHARA_LIST - 1; n++) {
        s16 id = ld<s16>(c, list + 2 * n);
        if (id == -1) break;
        if (call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)id) != 0) continue;
        s16 anime = (s16)call<s32>(c, self, L.at(c, L.FMAP_getMotionNo), (s32)id, 8);
        s16 file = ld<s16>(c, files + 2 * (u32)(anime - ANIME_FIRST));
        bool held = false;
        for (u32 s = 0; s < FMAP_ObjSlot::COUNT && !held; s++)
            held = (s16)FMAP_ObjSlot::file.get(c, slots + FMAP_ObjSlot::SIZE * s) == file;
        if (held) continue;
        if (call<s32>(c, self, L.at(c, L.FMAP_AnHandleSerch), (s32)anime) == -1)
            call(c, self, L.at(c, L.FMAP_CreateObj), (s32)anime);
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc map_vrek_funcs[] = {
    {&L.FMAP_mapVrekFree, 184, layout_entry<L, FMAP_mapVrekFree_body>},
    {&L.FMAP_VREK_close, 132, layout_entry<L, FMAP_VREK_close_body>},
    {&L.FMAP_getTargetColor, 112, layout_entry<L, FMAP_getTargetColor_body>},
    {&L.FMAP_chkHaichiCond, 84, layout_entry<L, FMAP_chkHaichiCond_body>},
    {&L.FMAP_chkHaichiCond_34, 0, layout_entry<L, FMAP_chkHaichiCond_34_body>},
    {&L.FMAP_chkHaichiCond_44, 0, layout_entry<L, FMAP_chkHaichiCond_44_body>},
    {&L.FMAP_chkShagewki, 388, layout_entry<L, FMAP_chkShagewki_body>},
    {&L.FMAP_CreateCharaObjAll, 300, layout_entry<L, FMAP_CreateCharaObjAll_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(map_vrek, "the map Vrek models and placement", map_vrek_funcs, npc);

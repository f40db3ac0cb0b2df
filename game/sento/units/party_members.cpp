// Party members joining and leaving: the member record, the battle slot,
// the inventory counts of the Vrek's pieces and parts, the joined mask and
// the pilot's permission flags, and the Vrek that leaves as a stock unit.
#include "game/sento/units/party_common.h"
#include "game/sento/units/unit_funcs.h"

namespace {

// A flag argument acts on one permission bit: 0 clears it, 1 sets it, any
// other value leaves it.
void apply_flag(EeCtx* c, u32 pilot, s8 flag, u16 bit) {
    u16 f = GlbPilotRec::flags.get(c, pilot);
    if (flag == 0) f = (u16)(f & ~bit);
    else if (flag == 1) f = (u16)(f | bit);
    GlbPilotRec::flags.set(c, pilot, f);
}

// Counts the Vrek's six equipment pieces into the inventory by `amount`;
// built-in pieces (category 5) and built-in melee weapons are no inventory
// items.
void equipment_walk(EeCtx* c, u32 self, const SentoLayout& L, u32 chara, s32 amount) {
    u32 v = GlbVrekRec::at(chara);
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
        u16 item = ld<u16>(c, party_equip_item(v, k));
        if (item == 0xFFFF) continue;
        if (GlbEquipRec::mountKind.get(c, unit_access::equip_rec(c, item)) == 5) continue;
        if (sento_call(c, self, L, L.ComonNaibu_NaizoKakutoChk, (u32)item) == 1) continue;
        sento_call(c, self, L, L.Naibu_ItemZogen, (u32)item, (u32)amount);
    }
}

// Counts the Vrek's parts by `amount`, in the order that decides where new
// items enter the inventory list. An empty entry holds no part, the base
// part's entry included.
void part_walk(EeCtx* c, u32 self, const SentoLayout& L, u32 chara, s32 amount) {
    static constexpr u8 order[] = {0, 3, 4, 5, 1, 2, 6, 7, 8, 9};
    u32 v = GlbVrekRec::at(chara);
    for (u8 j : order) {
        u16 item = GlbVrekRec::parts.get(c, v, j);
        if (item == 0xFFFF) continue;
        sento_call(c, self, L, L.Naibu_ItemZogen, (u32)item, (u32)amount);
    }
}

}  // namespace

// (character, flag 0..3): 0 joined; -1 no free member record or no free
// battle slot. Records and slots are searched independently.
void ComonNaibu_AddPartyMember_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_AddPartyMember);
    s16 ch = arg<s16>(c, 0);
    s8 flag[4] = {arg<s8>(c, 1), arg<s8>(c, 2), arg<s8>(c, 3), arg<s8>(c, 4)};
    u32 i = 0;
    while (i < GlbPartyMemberRec::COUNT && GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)) != 0xFF) i++;
    if (i == GlbPartyMemberRec::COUNT) return ret(c, -1);
    GlbBattleCmdCursor.set(c, 2 * i, 0);
    GlbBattleCmdCursor.set(c, 2 * i + 1, 0);
    u32 s = 0;
    while (s < GLB_SLOTS && GlbBattleSlot.get(c, s) != 0xFF) s++;
    if (s == GLB_SLOTS) return ret(c, -1);
    GlbBattleSlot.set(c, s, (u8)i);

    u32 m = GlbPartyMemberRec::at(i), pilot = GlbPilotRec::at((u16)ch), vrek = GlbVrekRec::at((u16)ch);
    GlbPartyMemberRec::chara.set(c, m, (u8)ch);
    GlbPartyMemberRec::tp.set(c, m, GlbPilotRec::maxTp.get(c, pilot));
    GlbPartyMemberRec::charge.set(c, m, (s8)GlbVrekRec::charge.get(c, vrek));
    GlbPartyMemberRec::charJyotai.set(c, m, 0);
    GlbPartyMemberRec::hp.set(c, m, GlbVrekRec::maxHp.get(c, vrek));
    GlbPartyMemberRec::vrekJyotai.set(c, m, 0);

    equipment_walk(c, self, L, (u16)ch, 1);
    part_walk(c, self, L, (u16)ch, 1);
    GlbEventFlagBits.set(c, (u16)(GlbEventFlagBits.get(c) | (1u << ((u32)ch & 31))));
    for (u32 b = 0; b < 4; b++) apply_flag(c, pilot, flag[b], (u16)(1u << b));
    ret(c, 0);
}

// (character, guest flag, Vrek choice, equipment choice): 0 removed; -1
// the character holds no member record. The joined mask keeps its bit.
void ComonNaibu_DelPartyMember_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_DelPartyMember);
    s16 ch = arg<s16>(c, 0);
    s8 guest = arg<s8>(c, 1), vrek_choice = arg<s8>(c, 2), equip_choice = arg<s8>(c, 3);
    u32 i = 0;
    while (i < GlbPartyMemberRec::COUNT && GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)) != ch) i++;
    if (i == GlbPartyMemberRec::COUNT) return ret(c, -1);

    GlbBattleCmdCursor.set(c, 2 * i, 0);
    GlbBattleCmdCursor.set(c, 2 * i + 1, 0);
    for (const Global<u16>& list :
         {GlbBattleListCursorA, GlbBattleListCursorB, GlbBattleListCursorC, GlbBattleListCursorD}) {
        list.set(c, 2 * i, 0);
        list.set(c, 2 * i + 1, 0);
    }
    if (vrek_choice == 0) sento_call(c, self, L, L.ComonNaibu_DelPartyMemberVrek, (u32)(s32)ch, i);
    else sento_call(c, self, L, L.ComonNaibu_DelPartyMemberStock, (u32)(u16)ch);
    if (equip_choice == 0) sento_call(c, self, L, L.ComonNaibu_DelPartyMemberSobi, (u32)(s32)ch, i);

    u32 m = GlbPartyMemberRec::at(i);
    apply_flag(c, GlbPilotRec::at(GlbPartyMemberRec::chara.get(c, m)), guest, 1);

    // Close the gap in the battle order. A record no slot names (which the
    // party never leaves behind) moves no slot.
    u32 k = 0;
    while (k < GLB_SLOTS && GlbBattleSlot.get(c, k) != i) k++;
    if (k < GLB_SLOTS) {
        for (; k + 1 < GLB_SLOTS; k++) GlbBattleSlot.set(c, k, GlbBattleSlot.get(c, k + 1));
        GlbBattleSlot.set(c, GLB_SLOTS - 1, 0xFF);
    }

    GlbPartyMemberRec::chara.set(c, m, 0xFF);
    GlbPartyMemberRec::charJyotai.set(c, m, 0);
    GlbPartyMemberRec::tp.set(c, m, 0);
    GlbPartyMemberRec::charge.set(c, m, 0);
    GlbPartyMemberRec::hp.set(c, m, 0);
    GlbPartyMemberRec::vrekJyotai.set(c, m, 0);
    ret(c, 0);
}

// (character, member index unused): the equipment leaves the inventory;
// the entries stay in the Vrek record.
void ComonNaibu_DelPartyMemberSobi_body(EeCtx* c, const SentoLayout& L) {
    equipment_walk(c, L.at(c, L.ComonNaibu_DelPartyMemberSobi), L, (u16)arg<s16>(c, 0), -1);
}

// (character, member index unused): the parts leave the inventory; the
// entries stay in the Vrek record.
void ComonNaibu_DelPartyMemberVrek_body(EeCtx* c, const SentoLayout& L) {
    part_walk(c, L.at(c, L.ComonNaibu_DelPartyMemberVrek), L, (u16)arg<s16>(c, 0), -1);
}

// (character): the Vrek becomes a stock unit with the same name, parts,
// modification levels and colours; its parts stay counted. With the stock
// table full no unit is made and the parts stay in the inventory as spares.
void ComonNaibu_DelPartyMemberStock_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_DelPartyMemberStock);
    u32 v = GlbVrekRec::at(arg<u16>(c, 0));
    s32 k = sento_call(c, self, L, L.Naibu_SetStockUnitParts, (u32)-1, 9u, (u32)GlbVrekRec::parts.get(c, v, 0));
    if (k < 0) return;
    u32 s = GlbStockVrekRec::at((u32)k);
    call(c, self, addr_of::strcpy, s + GlbStockVrekRec::name.off, v + GlbVrekRec::name.off);
    for (u32 j = 1; j <= 5; j++) {
        u16 item = GlbVrekRec::parts.get(c, v, j);
        if (item != 0xFFFF) sento_call(c, self, L, L.Naibu_SetStockUnitParts, (u32)k, j + 3, (u32)item);
    }
    for (u32 j = 6; j <= 9; j++) {
        u16 item = GlbVrekRec::parts.get(c, v, j);
        if (item != 0xFFFF) sento_call(c, self, L, L.Naibu_SetStockUnitParts, (u32)k, j - 6, (u32)item);
    }
    for (u32 n = 0; n < 3; n++) GlbStockVrekRec::levels.set(c, s, n, GlbVrekRec::levels.get(c, v, n));
    for (u32 n = 0; n < 11; n++) GlbStockVrekRec::colours.set(c, s, n, GlbVrekRec::colours.get(c, v, n));
    sento_call(c, self, L, L.ComonNaibu_SetStockUnitParam, (u32)k);
}

// (character): the battle slot 0-5 that holds the character, -1 none.
void ComonNaibu_GetTairetsuIdx_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetTairetsuIdx);
    s32 i = sento_call(c, self, L, L.GetPartyMemberIdx, (u32)arg<u16>(c, 0));
    for (u32 s = 0; s < GLB_SLOTS; s++)
        if ((s32)GlbBattleSlot.get(c, s) == i) return ret(c, (s32)s);
    ret(c, -1);
}

SENTO_UNIT_REGISTER(party_members, "party members joining and leaving", party_members_funcs);

// The weapon, technique and charge queries: how wide an action reaches,
// the AI's weapon and ammunition classes, the class of a technique or
// charge attack by the candidate list holding it, and the per-enemy
// charge-attack history that makes an enemy work through its charge
// attacks before it repeats one.
#include "game/sento/ai/ai_funcs.h"

namespace {

// The first of `lists` lists (from `first`, `stride` bytes apart) whose
// items (8 bytes from +4, u16 id at +0) hold the id; -1 when none does.
// A list is walked up to its count but never past its `room` items: a
// larger count would read the next list's words (or a charge list's weapon
// sub-lists) as ids.
s32 list_holding(EeCtx* c, u32 first, u32 stride, u32 lists, u32 room, u16 id) {
    for (u32 g = 0; g < lists; g++) {
        u32 list = first + stride * g;
        u32 n = blgf_held(ld<s32>(c, list), room);
        for (u32 i = 0; i < n; i++)
            if (ld<u16>(c, list + 4 + 8 * i) == id) return (s32)g;
    }
    return -1;
}
s32 tech_group(EeCtx* c, u32 e, u16 t) {
    return list_holding(c, BlgfLogicData::techs(e, 0), BlgfTechList::SIZE, BlgfLogicData::TECH_LISTS,
                        BlgfTechList::MAX, t);
}

constexpr u16 HISTORY_EMPTY = 0x7FFF;  // item >> 1 of an item that holds no attack

}  // namespace

// (area code) -> 2 for an action on a whole side (codes 1, 4, 5, 6, 10),
// else 1.
void BLGF_GetTarget_body(EeCtx* c, const SentoLayout&) {
    s32 area = arg<s32>(c, 0);
    ret(c, area == 1 || area == 4 || area == 5 || area == 6 || area == 10 ? 2 : 1);
}

// (equipment kind) -> 0 close combat, 1 shooting, -1 no class: kinds 0..36
// through the weapon-class table; a word naming no outcome is jumped to.
void BLGF_QueryWeapon_body(EeCtx* c, const SentoLayout& L) {
    u32 k = arg(c, 0);
    if (k >= 37) return ret(c, -1);
    u32 to = jump_word(c, L.at(c, L.BlgfWeaponClassTbl), k);
    if (to == L.at(c, L.BLGF_QueryWeapon_Melee)) return ret(c, 0);
    if (to == L.at(c, L.BLGF_QueryWeapon_Shooting)) return ret(c, 1);
    if (to == L.at(c, L.BLGF_QueryWeapon_None)) return ret(c, -1);
    jump(c, to);
}

// (ammunition kind) -> 0 below 5, 1 for 5..8, -1 from 9.
void BLGF_QueryBullet_body(EeCtx* c, const SentoLayout&) {
    s32 k = arg<s32>(c, 0);
    ret(c, k < 5 ? 0 : k <= 8 ? 1 : -1);
}

// (entry, technique id) -> the class of the first technique list holding
// it: groups 0-4 give 0, 5-8 1, 9-13 2, 14 3, 15 15; -1 when in none.
void BLGF_GetTechnicCategory_body(EeCtx* c, const SentoLayout&) {
    u32 e = arg(c, 0);
    s32 g = tech_group(c, e, arg<u16>(c, 1));
    if (g < 0) return ret(c, -1);
    ret(c, g < 5 ? 0 : g <= 8 ? 1 : g <= 13 ? 2 : g == 14 ? 3 : 15);
}

// (entry, technique id) -> 1 when the first list holding it is list 0 or 1
// (the damaging techniques), else 0.
void BLGF_GetTechnicAttckDamage_body(EeCtx* c, const SentoLayout&) {
    u32 e = arg(c, 0);
    s32 g = tech_group(c, e, arg<u16>(c, 1));
    ret(c, g == 0 || g == 1 ? 1 : 0);
}

// (entry, charge-attack id) -> the class of the first charge list holding
// it: groups 0-4 give 0, 5-7 1, 8-10 2; -1 when in none.
void BLGF_GetChargeCategory_body(EeCtx* c, const SentoLayout&) {
    u32 e = arg(c, 0);
    s32 g = list_holding(c, BlgfLogicData::charges(e, 0), BlgfChargeList::SIZE, BlgfLogicData::CHARGE_LISTS,
                         BlgfChargeList::MAX, arg<u16>(c, 1));
    if (g < 0) return ret(c, -1);
    ret(c, g < 5 ? 0 : g <= 7 ? 1 : 2);
}

// (entry, charge-attack id, mode): asks (mode 0 and any other), marks (1)
// or unmarks (-1) the attack in the history row of the entry's enemy slot.
// Marking starts the row over once the marks reach the number of the
// row's attacks of class 0 or 1, or five. A pass of BLGF_BattleLogic2 only
// unmarks; an attack not in the row answers 0 and changes nothing.
void BLGF_QueryHistoryCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_QueryHistoryCharge);
    u32 e = arg(c, 0);
    u16 a = arg<u16>(c, 1);
    s32 mode = arg<s32>(c, 2);
    if (BlgfWork::variant.get(c, blgf::work(c, L)) != 0 && mode != -1) return ret(c, 0);
    u32 h = blgf::history(c, L), slot = BlgfLogicData::slot.get(c, e);
    u32 k = 0;
    while (k < BlgfChargeHistory::ITEMS && ld<u16>(c, BlgfChargeHistory::item(h, slot, k)) >> 1 != a) k++;
    if (k == BlgfChargeHistory::ITEMS) return ret(c, 0);
    u32 item = BlgfChargeHistory::item(h, slot, k);
    if (mode == 1) {
        st<u16>(c, item, ld<u16>(c, item) | 1);
        u32 used = 0, held = 0;
        for (u32 i = 0; i < BlgfChargeHistory::ITEMS; i++) {
            u16 v = ld<u16>(c, BlgfChargeHistory::item(h, slot, i));
            used += v & 1;
            if (v >> 1 != HISTORY_EMPTY && sento_call(c, self, L, L.BLGF_QueryChargeCategory, (u32)(v >> 1)) != 2)
                held++;
        }
        if (used >= held || used >= 5)
            for (u32 i = 0; i < BlgfChargeHistory::ITEMS; i++) {
                u32 p = BlgfChargeHistory::item(h, slot, i);
                st<u16>(c, p, ld<u16>(c, p) & 0xFFFE);
            }
        return ret(c, 0);
    }
    if (mode == -1) {
        st<u16>(c, item, ld<u16>(c, item) & 0xFFFE);
        return ret(c, 0);
    }
    ret(c, ld<u16>(c, item) & 1);
}

// (charge-attack id) -> 0 for groups 0-4, 1 for 5-7, 2 for anything else
// (groups 8-10 and an attack without a group).
void BLGF_QueryChargeCategory_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_QueryChargeCategory);
    u16 a = arg<u16>(c, 0);
    GuestFrame f(c, 8);
    u32 g = (u32)sento_call(c, self, L, L.BLGF_QueryChargeGroup, (u32)a, f.addr(0), f.addr(4));
    ret(c, g <= 4 ? 0 : g <= 7 ? 1 : 2);
}

SENTO_AI_REGISTER(queries, "the weapon, technique and charge queries", queries_funcs);

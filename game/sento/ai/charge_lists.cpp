// The charge-attack candidate lists: the charge attacks an enemy's pilot
// can use now and has not used recently, filed under their eleven charge
// groups, each paired with the weapon that will carry it out, with the
// highest charge need first and a tie for the first place broken at
// random.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/eval_lists.h"

// (entry, enemy pilot record index): nothing at all when the unit cannot
// use the charge command now. Else an attack marked used in the history is
// left out first; every other one raises the entry's highest need seen
// (+6807), usable or not; a usable one with a group enters that group's
// list (at most 14). Item j's weapon goes to sub-list j, which stays where
// it is when the items are reordered: the item's byte +7 keeps the link.
// The preferred group (+6806) is the one whose first attack needs most,
// the lower group on a tie, -1 when every list is empty.
void BLGF_MakeChargeList_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_MakeChargeList);
    u32 e = arg(c, 0);
    u16 p = arg<u16>(c, 1);
    u32 unit = (BlgfLogicData::slot.get(c, e) + 6u) & 0xFF;
    if (sento_call(c, self, L, L.SentoNaibu_ChargeCmdChk, unit) < 0) return;
    u32 pilot = GlbEnemyPilotRec::at(p);
    GuestFrame f(c, 8);
    u32 kind = f.addr(0), cls_word = f.addr(4);
    for (u32 k = 0; k < 14; k++) {
        u16 a = GlbEnemyPilotRec::charges.get(c, pilot, k);
        if (a == 0xFFFF || sento_call(c, self, L, L.BLGF_QueryHistoryCharge, e, (u32)a, 0u) == 1) continue;
        u32 rec = GlbChargeRec::at(a);
        u8 need = GlbChargeRec::cost.get(c, rec);
        if (BlgfLogicData::highestNeed.get(c, e) < (s32)need) BlgfLogicData::highestNeed.set(c, e, (s8)need);
        if (sento_call(c, self, L, L.SentoNaibu_ChargeShiyoChk, unit, (u32)a) < 0) continue;
        st<s32>(c, kind, 255);
        st<s32>(c, cls_word, -1);
        s32 g = sento_call(c, self, L, L.BLGF_QueryChargeGroup, (u32)a, kind, cls_word);
        // A group past the eleven lists has no list to go to.
        if (g < 0 || g >= (s32)BlgfLogicData::CHARGE_LISTS) continue;
        u32 list = BlgfLogicData::charges(e, (u32)g);
        s32 t = BlgfChargeList::count.get(c, list);
        if (t < 0 || t >= (s32)BlgfChargeList::MAX) continue;
        u32 it = BlgfChargeList::item(list, (u32)t);
        BlgfChargeItem::id.set(c, it, a);
        BlgfChargeItem::chargeNeed.set(c, it, (s8)need);
        BlgfChargeItem::targetMode.set(
            c, it, (u8)sento_call(c, self, L, L.BLGF_GetTarget, (u32)GlbChargeRec::targetKind.get(c, rec)));
        BlgfChargeItem::effectKind.set(c, it, (u8)ld<s32>(c, kind));
        BlgfChargeItem::sublist.set(c, it, (s8)t);
        // Only the two weapon lists carry attacks: any other class is none.
        s32 cls = ld<s32>(c, cls_word);
        if (cls > 1) cls = -1;
        u32 weapons = cls >= 0 ? BlgfLogicData::weapons(e, (u32)cls) : 0;
        if (cls >= 0 && BlgfWeaponList::count.get(c, weapons) <= 0) cls = -1;
        BlgfChargeItem::weaponClass.set(c, it, (s8)cls);
        if (cls < 0) {
            BlgfChargeItem::sublist.set(c, it, (s8)-1);
        } else {
            // Melee: the first melee weapon. Shooting: the first that can
            // deliver the attack, else the first.
            u32 pos = 0;
            if (cls == 1) {
                for (s32 i = 0, n = (s32)BlgfWeaponList::held(c, weapons); i < n; i++) {
                    u16 w = BlgfWeaponItem::id.get(c, BlgfWeaponList::item(weapons, (u32)i));
                    if (sento_call(c, self, L, L.SentoNaibu_ChargeBukiChk, unit, (u32)w, (u32)a) == 0) {
                        pos = (u32)i;
                        break;
                    }
                }
            }
            u32 from = BlgfWeaponList::item(weapons, pos);
            u32 sub = BlgfChargeList::sublist(list, (u32)t);
            s32 m = BlgfWeaponList::count.get(c, sub);
            if (m >= 0 && m < (s32)BlgfWeaponList::MAX) {
                u32 to = BlgfWeaponList::item(sub, (u32)m);
                BlgfWeaponItem::id.set(c, to, BlgfWeaponItem::id.get(c, from));
                BlgfWeaponItem::chargeNeed.set(c, to, 0);
                BlgfWeaponItem::flag.set(c, to, BlgfWeaponItem::flag.get(c, from));
                BlgfWeaponList::count.set(c, sub, m + 1);
            }
        }
        BlgfChargeList::count.set(c, list, t + 1);
    }
    auto how = [](u32) { return blgf_lists::Shuffle::leading_run; };
    s8 choice = blgf_lists::order_lists<BlgfChargeList>(c, self, L, BlgfLogicData::charges(e, 0),
                                                        BlgfLogicData::CHARGE_LISTS, how);
    BlgfLogicData::preferredCharge.set(c, e, choice);
}

SENTO_AI_REGISTER(charge_lists, "the charge-attack candidate lists", charge_lists_funcs);

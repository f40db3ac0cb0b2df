// The weapon candidate lists: an enemy Vrek's weapons that its charge gauge
// already pays for, melee (list 0) and shooting (list 1), each with the
// highest charge need first and a tie for the first place broken at random.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/eval_lists.h"

// (entry, Vrek record index): fills the entry's two weapon lists, raises
// its highest need seen (+6807) for every weapon, usable or not, and names
// the preferred list (+6804): the one whose first weapon needs more, melee
// on a tie, -1 when both are empty.
void BLGF_MakeWeaponList_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_MakeWeaponList);
    u32 e = arg(c, 0);
    u16 v = arg<u16>(c, 1);
    u32 vrek = GlbEnemyVrekRec::at(v);
    s8 gauge = BlgfLogicData::charge.get(c, e);
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
        u32 slot = GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, k);
        u16 item = GlbEquipEntry::item.get(c, slot);
        u32 q = 0;
        s32 w = blgf::equipped_weapon_class(c, self, L, item, q);
        if (w < 0) continue;
        u32 list = BlgfLogicData::weapons(e, w > 0 ? 1 : 0);
        u8 need = GlbEquipRec::chargeNeed.get(c, q);
        if (BlgfLogicData::highestNeed.get(c, e) < (s32)need) BlgfLogicData::highestNeed.set(c, e, (s8)need);
        s32 n = BlgfWeaponList::count.get(c, list);
        if (gauge < (s32)need || n < 0 || n >= (s32)BlgfWeaponList::MAX) continue;
        u32 it = BlgfWeaponList::item(list, (u32)n);
        BlgfWeaponItem::id.set(c, it, item);
        BlgfWeaponItem::chargeNeed.set(c, it, (s8)need);
        BlgfWeaponItem::flag.set(c, it, GlbEquipEntry::pos.get(c, slot) == 4 ? 1 : 0);
        BlgfWeaponList::count.set(c, list, n + 1);
    }
    auto how = [](u32) { return blgf_lists::Shuffle::leading_run; };
    s8 choice = blgf_lists::order_lists<BlgfWeaponList>(c, self, L, BlgfLogicData::weapons(e, 0),
                                                        BlgfLogicData::WEAPON_LISTS, how);
    BlgfLogicData::preferredWeapon.set(c, e, choice);
}

SENTO_AI_REGISTER(weapon_lists, "the weapon candidate lists", weapon_lists_funcs);

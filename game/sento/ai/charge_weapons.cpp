// The charge-attack weapon by weapon group: the weapon a charge attack of
// an enemy fires, from the charge-weapon table row of its Vrek's group.
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/charge_weapons.h"
#include "game/sento/ai/revise_common.h"
#include "game/sento/sento_records.h"

using namespace blgf_revise;

// (E, C): sets a charge-attack command's weapon from the row of E's group
// and marks it with the flag of its first entry in each of E's two weapon
// lists. A command that is not a charge attack, a group without a row and
// an attack without a pair leave C as it was.
void BLGF_LogicOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L) {
    u32 e = arg(c, 0), cmd = arg(c, 1);
    if (BlgfLogicCommand::kind.get(c, cmd) != CMD_CHARGE) return;
    u32 row = blgf_charge_weapon_row(c, L, BlgfLogicData::weaponGroup.get(c, e));
    if (!row) return;
    s32 k = blgf_charge_weapon_pair(c, row, BlgfLogicCommand::id.get(c, cmd));
    if (k < 0) return;
    s16 weapon = ld<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, (u32)k));
    if (weapon < 0) return BlgfLogicCommand::id2.set(c, cmd, 0xFFFF);
    BlgfLogicCommand::id2.set(c, cmd, (u16)weapon);
    // The second list is compared with the id as the first left it, flag
    // bit included.
    for (u32 l = 0; l < BlgfLogicData::WEAPON_LISTS; l++) {
        u32 list = BlgfLogicData::weapons(e, l);
        for (u32 i = 0, n = BlgfWeaponList::held(c, list); i < n; i++) {
            u32 item = BlgfWeaponList::item(list, i);
            u16 id2 = BlgfLogicCommand::id2.get(c, cmd);
            if (BlgfWeaponItem::id.get(c, item) != id2) continue;
            BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, item));
            break;
        }
    }
}

// (unit) -> the charge-weapon row of an enemy unit's group as the last AI
// pass's entries give it; 0 when the unit has no entry or its group no row.
void BLGF_LogicGetOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L) {
    s32 slot = (s32)arg<u8>(c, 0) - (s32)SENTO_ENEMY0;
    u32 w = blgf::work(c, L);
    if (!w || slot < 0) return ret(c, 0);  // no pass has run, or not an enemy
    for (u32 i = 0, n = entry_count(c, w); i < n; i++) {
        u32 e = BlgfWork::entry(w, i);
        if ((s32)BlgfLogicData::slot.get(c, e) != slot) continue;
        return ret(c, (s32)blgf_charge_weapon_row(c, L, BlgfLogicData::weaponGroup.get(c, e)));
    }
    ret(c, 0);
}

SENTO_AI_REGISTER(charge_weapons, "the charge-attack weapon by weapon group", charge_weapons_funcs);

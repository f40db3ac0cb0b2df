// The first-fit pickers: the first weapon or charge attack of one of the
// enemy's lists that its usable charge level allows, or the first technique
// of a technique list, written as the command without any target test.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/decide_common.h"
#include "game/sento/sento_records.h"

namespace {

// The first item of a weapon or charge-attack list whose charge need is at
// most the entry's usable charge level; 0 when none is.
u32 first_usable(EeCtx* c, u32 e, u32 list, u32 n, u32 item_bytes, u32 need_at) {
    s16 level = BlgfLogicData::usableCharge.get(c, e);
    for (u32 k = 0; k < n; k++) {
        u32 item = list + 4 + item_bytes * k;
        if (ld<s8>(c, item + need_at) <= level) return item;
    }
    return 0;
}

}  // namespace

// (entry, list 0 or 1, command) -> the chosen item, 0 when none.
void BLGF_SelectWeapon_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SelectWeapon);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    u32 list = BlgfLogicData::weapons(e, (u32)n);
    u32 item = first_usable(c, e, list, BlgfWeaponList::held(c, list), BlgfWeaponList::ITEM, 2);
    if (!item) {
        return blgf_no_command(c, cmd);
    }
    blgf_set_command(c, cmd, CMD_WEAPON, blgf_flagged_weapon(c, item), n == 0 ? 1 : 0, 0);
    sento_call(c, self, L, L.BLGF_SetTargetArea, e, 1u, cmd);
    ret(c, item);
}

// (entry, list, command) -> the list's first technique, 0 for an empty list.
void BLGF_SelectTechnicTop_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SelectTechnicTop);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    u32 list = BlgfLogicData::techs(e, arg(c, 1));
    if (BlgfTechList::count.get(c, list) == 0) {
        return blgf_no_command(c, cmd);
    }
    u32 item = BlgfTechList::item(list, 0);
    u16 id = BlgfTechItem::id.get(c, item);
    blgf_set_command(c, cmd, CMD_TECH, id, 3, 0);
    blgf::fit_technique_area(c, self, L, e, id, cmd);
    ret(c, item);
}

// (entry, list, command) -> the first charge attack the usable charge level
// allows, with the first weapon of its sub-list; 0 when none.
void BLGF_SelectCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SelectCharge);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    u32 list = BlgfLogicData::charges(e, arg(c, 1));
    u32 item = first_usable(c, e, list, BlgfChargeList::held(c, list), BlgfChargeList::ITEM, 2);
    if (!item) {
        return blgf_no_command(c, cmd);
    }
    u16 id = BlgfChargeItem::id.get(c, item);
    blgf_set_command(c, cmd, CMD_CHARGE, id, 2, 0);
    blgf_set_charge_weapon(c, list, item, cmd);
    blgf::fit_charge_area(c, self, L, e, id, cmd);
    ret(c, item);
}

SENTO_AI_REGISTER(pickers, "the first-fit weapon, technique and charge-attack pickers", pickers_funcs);

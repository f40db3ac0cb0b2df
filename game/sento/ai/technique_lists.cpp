// The technique candidate lists: the techniques an enemy's pilot can use
// now, filed under their sixteen technique groups. Groups 9 to 13 keep the
// order of falling TP cost; every other group's list is shuffled whole.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/eval_lists.h"

// (entry, enemy pilot record index): nothing at all when the unit cannot
// use the technique command now; else fills the group lists (at most 8
// each: a ninth technique of a group is dropped) and names the preferred
// group (+6805): the one whose first technique costs most, the lower group
// on a tie, -1 when every list is empty.
void BLGF_MakeTechnicList_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_MakeTechnicList);
    u32 e = arg(c, 0);
    u16 p = arg<u16>(c, 1);
    u32 unit = (BlgfLogicData::slot.get(c, e) + 6u) & 0xFF;
    if (sento_call(c, self, L, L.SentoNaibu_TechCmdChk, unit) < 0) return;
    u32 pilot = GlbEnemyPilotRec::at(p);
    GuestFrame f(c, 4);
    u32 kind = f.addr(0);
    for (u32 k = 0; k < 28; k++) {
        u16 t = GlbEnemyPilotRec::techs.get(c, pilot, k);
        if (t == 0xFFFF || sento_call(c, self, L, L.SentoNaibu_TechShiyoChk, unit, (u32)t) < 0) continue;
        st<s32>(c, kind, 255);
        s32 g = sento_call(c, self, L, L.BLGF_QueryTechnicGroup, (u32)t, kind);
        // A group past the sixteen lists has no list to go to.
        if (g < 0 || g >= (s32)BlgfLogicData::TECH_LISTS) continue;
        u32 list = BlgfLogicData::techs(e, (u32)g);
        s32 n = BlgfTechList::count.get(c, list);
        if (n < 0 || n >= (s32)BlgfTechList::MAX) continue;
        u32 rec = GlbTechRec::at(t);
        u32 it = BlgfTechList::item(list, (u32)n);
        BlgfTechItem::id.set(c, it, t);
        BlgfTechItem::tpCost.set(c, it, GlbTechRec::tpCost.get(c, rec));
        BlgfTechItem::targetMode.set(
            c, it, (u8)sento_call(c, self, L, L.BLGF_GetTarget, (u32)GlbTechRec::targetKind.get(c, rec)));
        BlgfTechItem::effectKind.set(c, it, (u8)ld<s32>(c, kind));
        BlgfTechList::count.set(c, list, n + 1);
    }
    auto how = [](u32 g) { return g >= 9 && g <= 13 ? blgf_lists::Shuffle::none : blgf_lists::Shuffle::whole; };
    s8 choice = blgf_lists::order_lists<BlgfTechList>(c, self, L, BlgfLogicData::techs(e, 0),
                                                      BlgfLogicData::TECH_LISTS, how);
    BlgfLogicData::preferredTech.set(c, e, choice);
}

SENTO_AI_REGISTER(technique_lists, "the technique candidate lists", technique_lists_funcs);

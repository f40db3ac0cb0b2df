// The careful pickers: the first technique or charge attack of one of the
// enemy's lists that passes its use test against some unit of the enemy
// side, group items before single-target items, the units tried by
// ascending logic kind.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/decide_common.h"
#include "game/sento/sento_records.h"

namespace {

constexpr u32 MAX_CANDIDATES = 8;
constexpr u8 SINGLE_TARGET = 1;

// The enemy side's target codes in the order the searches try them:
// ascending logic kind, equal kinds in reverse entry order (the sort's
// tie order). The sort runs on two arrays of the caller's frame.
struct Candidates {
    u32 n = 0;
    u8 code[MAX_CANDIDATES] = {};
};
Candidates candidates(EeCtx* c, u32 self, const SentoLayout& L) {
    u32 w = blgf::work(c, L);
    Candidates out;
    // The arrays hold eight entries; a pass has at most five.
    out.n = std::min<u32>(BlgfWork::entryCount.get(c, w), MAX_CANDIDATES);
    GuestFrame f(c, 8 * MAX_CANDIDATES);
    u32 keys = f.addr(0), codes = f.addr(4 * MAX_CANDIDATES);
    for (u32 i = 0; i < out.n; i++) {
        u32 e = BlgfWork::entry(w, i);
        st<s32>(c, keys + 4 * i, BlgfLogicData::logicKind.get(c, e));
        st<s32>(c, codes + 4 * i, BlgfLogicData::index.get(c, e));
    }
    sento_call(c, self, L, L.BLGF_InsSortS32, keys, codes, out.n, 1u);
    for (u32 j = 0; j < out.n; j++) out.code[j] = (u8)(BLGF_ENEMY0 + ld<s32>(c, codes + 4 * j));
    return out;
}

// The chosen item with the target code and test result that chose it.
struct Choice {
    u32 item = 0;
    u8 target = 0;
    s32 result = 0;
};

// The technique list's decision code by list number.
u8 technique_decision(s32 g) {
    if (g == 2 || g == 3 || g == 4) return 5;
    if (g == 13) return 3;
    return 4;
}

}  // namespace

// (entry, list, command) -> the chosen technique item, 0 when none.
void BLGF_SearchTechnic_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SearchTechnic);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    s32 g = arg<s32>(c, 1);
    u32 list = BlgfLogicData::techs(e, (u32)g);
    s32 count = (s32)BlgfTechList::held(c, list);
    if (BlgfTechList::count.get(c, list) == 0) {
        return blgf_no_command(c, cmd);
    }
    Candidates cand = candidates(c, self, L);
    auto test = [&](u16 id, u8 t) {
        return sento_call(c, self, L, L.BLGF_QueryTechnicTarget, e, (u32)id, (u32)t, 0u, (u32)-1);
    };
    Choice ch;
    // Group items first, then single-target items.
    for (int pass = 0; pass < 2 && !ch.item; pass++) {
        for (s32 k = 0; k < count && !ch.item; k++) {
            u32 item = BlgfTechList::item(list, (u32)k);
            bool single = BlgfTechItem::targetMode.get(c, item) == SINGLE_TARGET;
            if (single != (pass == 1)) continue;
            u16 id = BlgfTechItem::id.get(c, item);
            if (sento_call(c, self, L, L.BLGF_GetTechnicCategory, e, (u32)id) == 0) {
                // A class-0 technique is tried on the command's present target only.
                u8 t = BlgfLogicCommand::target.get(c, cmd);
                if (s32 r = test(id, t)) ch = {item, t, r};
            } else {
                for (u32 j = 0; j < cand.n; j++)
                    if (s32 r = test(id, cand.code[j])) {
                        ch = {item, cand.code[j], r};
                        break;
                    }
            }
        }
    }
    if (!ch.item) {
        return blgf_no_command(c, cmd);
    }
    u16 id = BlgfTechItem::id.get(c, ch.item);
    blgf_set_command(c, cmd, CMD_TECH, id, 3, technique_decision(g));
    BlgfLogicCommand::target.set(c, cmd, ch.target);
    blgf::fit_technique_area(c, self, L, e, id, cmd);
    sento_call(c, self, L, L.BLGF_AddTargetState, cmd, (u32)ch.result);
    ret(c, ch.item);
}

// (entry, list, command) -> the chosen charge-attack item, 0 when none.
void BLGF_SearchCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SearchCharge);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    u32 list = BlgfLogicData::charges(e, arg(c, 1));
    s32 count = (s32)BlgfChargeList::held(c, list);
    if (BlgfChargeList::count.get(c, list) == 0) {
        return blgf_no_command(c, cmd);
    }
    Candidates cand = candidates(c, self, L);
    s16 level = BlgfLogicData::usableCharge.get(c, e);
    Choice ch;
    for (int pass = 0; pass < 2 && !ch.item; pass++) {
        for (s32 k = 0; k < count && !ch.item; k++) {
            u32 item = BlgfChargeList::item(list, (u32)k);
            if (BlgfChargeItem::chargeNeed.get(c, item) > level) continue;
            bool single = BlgfChargeItem::targetMode.get(c, item) == SINGLE_TARGET;
            if (single != (pass == 1)) continue;
            u16 id = BlgfChargeItem::id.get(c, item);
            for (u32 j = 0; j < cand.n; j++)
                if (s32 r = sento_call(c, self, L, L.BLGF_QueryChargeGrantState, e, (u32)id, (u32)cand.code[j], 0u)) {
                    ch = {item, cand.code[j], r};
                    break;
                }
        }
    }
    if (!ch.item) {
        return blgf_no_command(c, cmd);
    }
    u16 id = BlgfChargeItem::id.get(c, ch.item);
    blgf_set_command(c, cmd, CMD_CHARGE, id, 2, 4);
    BlgfLogicCommand::target.set(c, cmd, ch.target);
    blgf_set_charge_weapon(c, list, ch.item, cmd);
    blgf::fit_charge_area(c, self, L, e, id, cmd);
    sento_call(c, self, L, L.BLGF_AddTargetState, cmd, (u32)ch.result);
    ret(c, ch.item);
}

SENTO_AI_REGISTER(searches, "the technique and charge-attack searches with target tests", searches_funcs);

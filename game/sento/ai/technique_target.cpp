// The support technique target test: whether a technique of the deciding
// enemy would do anything useful to a target (or to any unit of a target
// side), and which aimed-at bits that use claims.
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u16 PILOT_CONFUSED = 0x4000;
constexpr u32 AIMED_HP = 0x8, AIMED_CHARGE = 0x4;
constexpr s32 CHARGE_UP_MODE = 13;

// The first list (0-15) of the entry that holds technique `id`, and the
// item there; -1 when none does.
s32 find_technique(EeCtx* c, u32 user, u16 id, u32& item) {
    for (u32 g = 0; g < BlgfLogicData::TECH_LISTS; g++) {
        u32 list = BlgfLogicData::techs(user, g);
        for (s32 k = 0, n = (s32)BlgfTechList::held(c, list); k < n; k++) {
            u32 it = BlgfTechList::item(list, (u32)k);
            if (BlgfTechItem::id.get(c, it) == id) return item = it, (s32)g;
        }
    }
    return -1;
}

// The state mask of the first row of an effect table whose effect kind is
// `kind`; false when the table ends (kind -1) first.
bool effect_mask(EeCtx* c, u32 table, u8 kind, u32& mask) {
    for (u32 row = table;; row += BlgfTechEffectRow::SIZE) {
        s32 k = BlgfTechEffectRow::kind.get(c, row);
        if (k == -1) return false;
        if (k == (s32)kind) return mask = BlgfTechEffectRow::mask.get(c, row), true;
    }
}

// The units a check looks at: the one the code names, or every unit of the
// side for the side's code. A code that names no record of the side (an
// index at or past the side's count, a negative one, the other side's
// group code, 13) gives no unit at all, so the check answers 0 rather than
// reading past the records.
struct Scan { s32 first, last; };
Scan scan(s32 index, s32 code, s32 group_code, s32 count) {
    if (code == group_code) return {0, count - 1};
    if (index < 0 || index >= count) return {0, -1};
    return {index, index};
}

}  // namespace

// (user, technique id, target code, s32 *index or 0, limit) -> 0 when the
// technique is of no use on the target, else the state bits it claims; the
// index of the unit found goes through the pointer. The technique's group
// in the user's lists selects the check through the group table.
void BLGF_QueryTechnicTarget_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_QueryTechnicTarget);
    u32 user = arg(c, 0);
    u16 id = arg<u16>(c, 1);
    s32 code = arg<s32>(c, 2);
    u32 out = arg(c, 3);
    s32 limit = arg<s32>(c, 4);
    if (code == BLGF_NO_TARGET) return ret(c, 0);
    s32 index = code >= BLGF_ENEMY0 ? code - BLGF_ENEMY0 : code;
    if (out) st<s32>(c, out, -1);

    u32 w = blgf::work(c, L);
    s32 entries = (s32)blgf::entry_count(c, w), mikata = (s32)blgf::mikata_count(c, w);
    u32 result = 0;
    u32 item = 0;
    s32 g = find_technique(c, user, id, item);
    if (g >= 2 && g <= 13) {
        u8 effect = BlgfTechItem::effectKind.get(c, item);
        u32 to = jump_word(c, L.at(c, L.BlgfTechTargetGroupTbl), (u32)(g - 2));
        // An own-side check over the entries the code names; `pass` tests one.
        auto own = [&](auto pass, u32 bits) {
            Scan s = scan(index, code, BLGF_ALL_ENEMIES, entries);
            for (s32 i = s.first; i <= s.last; i++)
                if (pass(BlgfWork::entry(w, (u32)i))) {
                    index = i, result = bits;
                    return;
                }
        };
        auto foe = [&](auto pass, u32 bits) {
            Scan s = scan(index, code, BLGF_ALL_PLAYERS, mikata);
            for (s32 i = s.first; i <= s.last; i++)
                if (pass(BlgfWork::mikata(w, (u32)i))) {
                    index = i, result = bits;
                    return;
                }
        };
        u32 mask = 0;
        if (to == L.label(c, L.BLGF_QueryTechnicTarget_10C)) {
            own([&](u32 e) {
                s32 hp = BlgfLogicData::hp.get(c, e), max = BlgfLogicData::maxHp.get(c, e);
                return !(BlgfLogicData::aimed.get(c, e) & AIMED_HP) && hp != max && hp < (limit >= 0 ? limit : max);
            }, AIMED_HP);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_1C0)) {
            if (effect_mask(c, L.at(c, L.BlgfPilotCureTbl), effect, mask))
                own([&](u32 e) {
                    return !(BlgfLogicData::aimed.get(c, e) & mask) && (BlgfLogicData::pilotBits.get(c, e) & mask);
                }, mask);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_2AC)) {
            if (effect_mask(c, L.at(c, L.BlgfVrekCureTbl), effect, mask))
                own([&](u32 e) {
                    return !(BlgfLogicData::aimed.get(c, e) & mask) && (BlgfLogicData::vrekBits.get(c, e) & mask);
                }, mask);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_3AC)) {
            own([&](u32 e) {
                s32 threshold = limit >= 0 ? limit : (s32)(s8)BlgfLogicData::maxCharge.get(c, e) - 2;
                return !(BlgfLogicData::aimed.get(c, e) & AIMED_CHARGE) && BlgfLogicData::charge.get(c, e) < threshold &&
                       sento_call(c, self, L, L.BLGF_QueryChargeUpTarget, user, e, (u32)CHARGE_UP_MODE) == 1;
            }, AIMED_CHARGE);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_488)) {
            if (effect_mask(c, L.at(c, L.BlgfVrekGrantTbl), effect, mask))
                own([&](u32 e) {
                    return (BlgfLogicData::aimed.get(c, e) & mask) != mask && (BlgfLogicData::vrekBits.get(c, e) & mask) != mask;
                }, mask);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_574)) {
            if (effect_mask(c, L.at(c, L.BlgfPilotInflictTbl), effect, mask))
                foe([&](u32 m) {
                    return (BlgfMikataRec::aimed.get(c, m) & mask) != mask && (BlgfMikataRec::pilotBits.get(c, m) & mask) != mask;
                }, mask);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_65C)) {
            if (effect_mask(c, L.at(c, L.BlgfVrekInflictTbl), effect, mask))
                foe([&](u32 m) {
                    return (BlgfMikataRec::aimed.get(c, m) & mask) != mask && (BlgfMikataRec::vrekBits.get(c, m) & mask) != mask;
                }, mask);
        } else if (to == L.label(c, L.BLGF_QueryTechnicTarget_760)) {
            // Revival of a downed enemy slot; the target code plays no part.
            u8 downed = BlgfWork::downedEnemies.get(c, w);
            if (!(BlgfLogicData::pilotBits.get(c, user) & PILOT_CONFUSED) && BlgfLogicData::logicKind.get(c, user) == 0 &&
                BlgfWork::revival.get(c, w) == 0)
                for (s32 s = 0; s < (s32)BlgfLogicData::COUNT; s++)
                    if (downed & (1u << s)) { index = s, result = 1; break; }
        } else if (to != L.label(c, L.BLGF_QueryTechnicTarget_7E8)) {
            return jump(c, to);
        }
    }
    if (out && result) st<s32>(c, out, index);
    ret(c, (s32)result);
}

// (user, target, mode) -> 1 when the user may raise the target's charge:
// an enemy of logic kind 2 or 3 leaves those of its own pilot record alone
// (itself too), and only a target with a charge need of 3 or more gains.
void BLGF_QueryChargeUpTarget_body(EeCtx* c, const SentoLayout&) {
    u32 user = arg(c, 0), target = arg(c, 1);
    s32 mode = arg<s32>(c, 2);
    if (mode != CHARGE_UP_MODE) return ret(c, 1);
    u8 kind = BlgfLogicData::logicKind.get(c, user);
    if (BlgfLogicData::pilotNo.get(c, user) == BlgfLogicData::pilotNo.get(c, target) && (kind == 2 || kind == 3))
        return ret(c, 0);
    ret(c, BlgfLogicData::highestNeed.get(c, target) >= 3 ? 1 : 0);
}

SENTO_AI_REGISTER(technique_target, "the support technique target test", technique_target_funcs);

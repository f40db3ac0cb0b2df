// The charge-attack revision of the revision pass: an enemy whose command
// is a charge attack may switch to one that suits what the player side is
// about to do, as a revise pattern chosen from the turn's attack summary
// prefers; failing that it re-chooses among its charge attacks. A revision
// that fails leaves the command as it was.
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/revise_common.h"
#include "game/sento/ai/revise_records.h"
#include "game/sento/sento_records.h"

using namespace blgf_revise;

namespace {

constexpr u16 PILOT_NOT_REVISED = 0x4000;
constexpr u8 BEHAVIOUR_RECHOICE = 7, CLASS_CHARGE = 2, DECIDED_BY_REVISION = 7;
constexpr s32 NO_PATTERN = -1, PATTERN_ENEMY_MELEE = 11;
// The charge-attack lists a revision may switch into.
constexpr u32 FIRST_LIST = 8, LAST_LIST = 10;

s8 count(EeCtx* c, u32 w, const Field<u8>& f) { return (s8)f.get(c, w); }
bool aimed_at(EeCtx* c, u32 w, const Field<u8>& bits, u32 b) { return (bits.get(c, w) & bit(b)) != 0; }

// The spread pattern: shots aimed at two or more enemies.
s32 spread_pattern(EeCtx* c, u32 w) {
    if (count(c, w, BlgfWork::shot0Aimed) >= 2) return 8;
    if (count(c, w, BlgfWork::shot1Aimed) >= 2) return 9;
    if (count(c, w, BlgfWork::shotAimed) >= 2) return 10;
    return NO_PATTERN;
}

// Another enemy than entry b attacks in close combat.
bool other_enemy_melee(EeCtx* c, u32 w, u32 b) {
    return count(c, w, BlgfWork::enemyMeleeCount) > 0 && BlgfWork::enemyMeleeUnits.get(c, w) != bit(b);
}

// The item of charge attack `id` in lists 8, 9, 10 (searched in this
// order) and its list; 0 when none holds it.
u32 find_charge(EeCtx* c, u32 e, u16 id, u32* list_out) {
    for (u32 g = FIRST_LIST; g <= LAST_LIST; g++) {
        u32 list = BlgfLogicData::charges(e, g);
        for (u32 k = 0, n = BlgfChargeList::held(c, list); k < n; k++) {
            u32 item = BlgfChargeList::item(list, k);
            if (BlgfChargeItem::id.get(c, item) != id) continue;
            if (list_out) *list_out = list;
            return item;
        }
    }
    return 0;
}

}  // namespace

// Revises the charge attack of every enemy that may be revised, undoing a
// revision that fails.
void BLGF_LogicReviseMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicReviseMain);
    u32 w = blgf::work(c, L);
    for (u32 i = 0, n = entry_count(c, w); i < n; i++) {
        u32 e = BlgfWork::entry(w, i), cmd = BlgfWork::command(w, i);
        if (BlgfLogicData::logicKind.get(c, e) == 0) continue;
        if (BlgfLogicData::pilotBits.get(c, e) & PILOT_NOT_REVISED) continue;
        if (BlgfLogicCommand::kind.get(c, cmd) != CMD_CHARGE) continue;
        bool any = false;
        for (u32 g = FIRST_LIST; g <= LAST_LIST; g++)
            any = any || BlgfChargeList::count.get(c, BlgfLogicData::charges(e, g)) != 0;
        if (!any) continue;
        u8 saved[BlgfLogicCommand::SIZE];
        for (u32 k = 0; k < BlgfLogicCommand::SIZE; k++) saved[k] = ld<u8>(c, cmd + k);
        u8 behaviour = BlgfLogicData::behaviour.get(c, e);
        if (sento_call(c, self, L, L.BLGF_LogicRevise, e, cmd) == 1) continue;
        for (u32 k = 0; k < BlgfLogicCommand::SIZE; k++) st<u8>(c, cmd + k, saved[k]);
        BlgfLogicData::behaviour.set(c, e, behaviour);
    }
}

// (E, C) -> 1 revised, 0 not: the pattern of the summary's first case, the
// spread pattern as its second chance, pattern 11 when other enemies attack
// in close combat, then a re-choice among the enemy's charge attacks.
void BLGF_LogicRevise_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicRevise);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    u32 w = blgf::work(c, L);
    u32 b = BlgfLogicData::index.get(c, e);
    // Many attackers of one kind: the pattern is its even one when they
    // all aim at this enemy alone, else the odd one after it.
    struct Case { const Field<u8>& attackers; const Field<u8>& aimed; const Field<u8>& bits; s32 pattern; };
    const Case cases[] = {
        {BlgfWork::meleeCount, BlgfWork::meleeAimed, BlgfWork::meleeAimedBits, 0},
        {BlgfWork::shot0Count, BlgfWork::shot0Aimed, BlgfWork::shot0AimedBits, 2},
        {BlgfWork::shot1Count, BlgfWork::shot1Aimed, BlgfWork::shot1AimedBits, 4},
        {BlgfWork::shotCount, BlgfWork::shotAimed, BlgfWork::shotAimedBits, 6},
    };
    s32 first = NO_PATTERN;
    bool second_chance = false;
    for (const Case& k : cases) {
        if (count(c, w, k.attackers) < 2) continue;
        first = count(c, w, k.aimed) < 2 && aimed_at(c, w, k.bits, b) ? k.pattern : k.pattern + 1;
        second_chance = true;
        break;
    }
    if (!second_chance) first = spread_pattern(c, w);
    auto attempt = [&](s32 p) { return sento_call(c, self, L, L.BLGF_LogicReviseCharge, e, (u32)p, cmd) == 1; };
    if (attempt(first)) return ret(c, 1);
    if (second_chance && attempt(spread_pattern(c, w))) return ret(c, 1);
    if (other_enemy_melee(c, w, b) && attempt(PATTERN_ENEMY_MELEE)) return ret(c, 1);
    // The re-choice, for a charge attack the enemy still holds.
    if (BlgfLogicCommand::kind.get(c, cmd) == CMD_CHARGE && find_charge(c, e, BlgfLogicCommand::id.get(c, cmd), nullptr)) {
        BlgfLogicData::behaviour.set(c, e, BEHAVIOUR_RECHOICE);
        return ret(c, sento_call(c, self, L, L.BLGF_LogicRandomSelect4, e, cmd) == 1 ? 1 : 0);
    }
    ret(c, 0);
}

// (E, pattern, C) -> 1 when C was switched to the first charge attack of
// the pattern that E holds in lists 8-10, 0 otherwise. The first one held
// decides: its target rule or its revise flag refusing fails the pattern.
void BLGF_LogicReviseCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicReviseCharge);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    s32 p = arg<s32>(c, 1);
    // A pattern number beyond the table names no pattern.
    if (p < 0 || (u32)p >= BlgfRevisePatternRec::COUNT) return ret(c, 0);
    u32 rec = L.at(c, L.BlgfRevisePatternTbl) + BlgfRevisePatternRec::SIZE * (u32)p;
    for (u32 k = 0; k < BlgfRevisePatternRec::IDS; k++) {
        u16 x = ld<u16>(c, BlgfRevisePatternRec::id(rec, k));
        if (x == 0xFFFF) break;
        u32 list = 0;
        u32 item = find_charge(c, e, x, &list);
        if (!item) continue;
        if (sento_call(c, self, L, L.BLGF_LogicReviseTarget, e, item, cmd) != 1) return ret(c, 0);
        u16 old = BlgfLogicCommand::id.get(c, cmd);
        if (sento_call(c, self, L, L.BLGF_LogicReviseSetFlag, (u32)x, (u32)old) != 1) return ret(c, 0);
        sento_call(c, self, L, L.BLGF_QueryHistoryCharge, e, (u32)old, (u32)-1);
        BlgfLogicCommand::kind.set(c, cmd, CMD_CHARGE);
        BlgfLogicCommand::cls.set(c, cmd, CLASS_CHARGE);
        BlgfLogicCommand::id.set(c, cmd, x);
        BlgfLogicCommand::decision.set(c, cmd, DECIDED_BY_REVISION);
        // An item without a weapon sub-list (or with an index naming none of
        // the list's 14) keeps the weapon of the charge attack given up.
        s8 sub = BlgfChargeItem::sublist.get(c, item);
        if (sub >= 0 && (u32)sub < BlgfChargeList::MAX) {
            u32 weapon = BlgfWeaponList::item(BlgfChargeList::sublist(list, (u32)sub), 0);
            BlgfLogicCommand::id2.set(c, cmd, blgf_flagged_weapon(c, weapon));
        }
        sento_call(c, self, L, L.BLGF_LogicOrgBoneChargeWeapon, e, cmd);
        return ret(c, 1);
    }
    ret(c, 0);
}

SENTO_AI_REGISTER(charge_revision, "the charge-attack revision", charge_revision_funcs);

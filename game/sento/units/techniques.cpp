// Techniques: the learned lists, whether a unit may use a technique now and
// at whom, the healing amount, and a technique's effect outside the
// battle's own resolution.
#include <iterator>

#include "game/sento/units/item_common.h"
#include "game/sento/units/unit_access.h"

using namespace sento_items;
using namespace sento_items::tech_rule;
using namespace sento_items::tech_branch;

namespace {

static_assert(std::size(TECH_TARGET_CASES) == TECH_RULES && std::size(TECH_USE_CASES) == TECH_BRANCHES);
constexpr u32 VREK_DOWN = 0x40, CHAR_CONFUSED = 0x2;
constexpr u16 CHAR_CODE4 = 0x10, CHAR_CODE5 = 0x20;
constexpr u32 LEARNED = 28;        // entries of a learned technique list
constexpr u32 TERMINATED_MAX = 13;  // a copied list is closed by 0xFFFF only up to this length
constexpr u16 NONE = 0xFFFF;
constexpr u16 FIRST_USE_TECH = 18, LAST_USE_TECH = 56;

// The first address of a unit's 28-entry learned technique list.
u32 tech_list(EeCtx* c, const UnitRef& u, u8 n) {
    if (u.party()) return GlbPilotRec::techs.at(unit_access::pilot(c, n));
    return GlbEnemyPilotRec::techs.at(unit_access::enemy_pilot(c, n));
}

}  // namespace

// (unit, list or 0): the number of battle techniques the unit has learned,
// copied in order into the list when one is given; -1 for no unit.
void SentoNaibu_GetShutokuTech_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetShutokuTech);
    u8 n = arg<u8>(c, 0);
    u32 out = arg<u32>(c, 1);
    UnitRef u = unit_ref(c, self, L, n);
    if (!u.valid()) return ret(c, -1);
    u32 src = tech_list(c, u, n);
    s32 count = 0;
    // An empty entry is skipped, not an end mark.
    for (u32 i = 0; i < LEARNED; i++) {
        u16 t = ld<u16>(c, src + 2 * i);
        if (t == NONE || sento_call(c, self, L, L.SentoKanoTechChk, (u32)t) == 0) continue;
        if (out) st<u16>(c, out + 2 * (u32)count, t);
        count++;
    }
    if (out && count <= (s32)TERMINATED_MAX) st<u16>(c, out + 2 * (u32)count, NONE);
    ret(c, count);
}

// (technique): 0 for the techniques 59-62, which are no battle techniques;
// 1 for any other number.
void SentoKanoTechChk_body(EeCtx* c, const SentoLayout&) {
    u16 n = arg<u16>(c, 0);
    ret(c, n >= 59 && n <= 62 ? 0 : 1);
}

// (unit): 0 when the unit has learned a battle technique, else -1. TP,
// charge and ailments are not considered.
void SentoNaibu_TechCmdChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_TechCmdChk);
    u8 n = arg<u8>(c, 0);
    GuestFrame f(c, 2 * LEARNED);
    u32 list = f.addr(0);
    s32 count = sento_call(c, self, L, L.SentoNaibu_GetShutokuTech, (u32)n, list);
    for (s32 i = 0; i < count; i++)
        if (sento_call(c, self, L, L.SentoKanoTechChk, (u32)ld<u16>(c, list + 2 * (u32)i)) != 0) return ret(c, 0);
    ret(c, -1);
}

// (unit, technique): 0 when the unit may use the technique now; -2 when it
// has the TP but an empty charge gauge; -1 for every other refusal (no
// unit, too little TP, Vrek code 4, pilot code 2, pilot code 0 on a party
// unit, no valid target).
void SentoNaibu_TechShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_TechShiyoChk);
    u8 n = arg<u8>(c, 0);
    u16 tech = arg<u16>(c, 1);
    UnitRef u = unit_ref(c, self, L, n);
    if (!u.valid()) return ret(c, -1);
    if (u.tp(c) < (s32)GlbTechRec::tpCost.get(c, GlbTechRec::at(tech))) return ret(c, -1);
    if (u.charge(c) <= 0) return ret(c, -2);
    {
        GuestFrame f(c, 8);
        u32 list = f.addr(0);
        s32 k = sento_call(c, self, L, L.Naibu_GetVrekJyotaiIjyo, (u32)n, list);
        if (unit_access::listed(c, list, k, 4)) return ret(c, -1);
        k = sento_call(c, self, L, L.Naibu_GetCharJyotaiIjyo, (u32)n, list);
        if (unit_access::listed(c, list, k, 2)) return ret(c, -1);
        if (u.party() && unit_access::listed(c, list, k, 0)) return ret(c, -1);
    }
    for (u32 t = 0; t < SENTO_UNITS; t++)
        if (sento_call(c, self, L, L.SentoNaibu_SelectTechTaishoChk, (u32)n, t, (u32)tech) == 0) return ret(c, 0);
    ret(c, -1);
}

// (user, target, technique): 0 when the target is valid under the
// technique's target rule, else -1. A confused user (pilot code 1) may aim
// at the side the rule would not allow, except under the rules that never
// allow it.
void SentoNaibu_SelectTechTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_SelectTechTaishoChk);
    u8 un = arg<u8>(c, 0), tn = arg<u8>(c, 1);
    u16 tech = arg<u16>(c, 2);
    UnitRef u = unit_ref(c, self, L, un);
    UnitRef t = unit_ref(c, self, L, tn);
    if (!u.valid() || !t.valid()) return ret(c, -1);
    bool down = t.vrek_word(c) & VREK_DOWN;
    bool confused = u.char_word(c) & CHAR_CONFUSED;
    if (u.tp(c) < (s32)GlbTechRec::tpCost.get(c, GlbTechRec::at(tech))) return ret(c, -1);
    if (tech >= GlbTechRec::COUNT) return ret(c, -1);
    bool same = u.side == t.side;
    bool ok = false;
    switch (table_case(c, L, L.SentoNaibu_TechTaishoTbl, tech, TECH_TARGET_CASES) - 1) {
    case OWN_SIDE: ok = same || confused; break;
    case PARTY_AGAINST_ENEMY: ok = !down && ((u.party() && t.enemy()) || confused); break;
    case WHILE_ESCAPE_ALLOWED: ok = GlbBattleSetup::escapeLock.get(c, GlbBattleSetup::ADDR) == 0; break;
    case OPPONENT:
    case OPPONENT_2: ok = !down && (!same || confused); break;
    case PARTY_ALLY: ok = !down && ((u.party() && t.party()) || confused); break;
    case OPPONENT_ONLY: ok = !down && !same; break;
    case ANYONE_STANDING: ok = !down; break;
    case NOBODY: ok = false; break;
    }
    ret(c, ok ? 0 : -1);
}

// (user, target, technique): the HP a healing technique restores, at most
// what the target is missing; -1 for a technique whose amount kind heals
// nothing. Kinds 12-14 draw once from the game's generator.
void ComonNaibu_GetTechKaihukuryo_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetTechKaihukuryo);
    u8 u = arg<u8>(c, 0), t = arg<u8>(c, 1);
    u16 tech = arg<u16>(c, 2);
    s32 wit = sento_call(c, self, L, L.Naibu_GetCharChiryoku, (u32)u);
    s32 now = sento_call(c, self, L, L.Naibu_GetNowHp, (u32)t);
    s32 max = sento_call(c, self, L, L.Naibu_GetMaxHp, (u32)t);
    s32 missing = sub32(max, now);
    s32 lo, hi;
    switch (GlbTechRec::amountKind.get(c, GlbTechRec::at(tech))) {
    case 11: return ret(c, missing);
    case 12: lo = 180, hi = 200; break;
    case 13: lo = 220, hi = 250; break;
    case 14:
        lo = 35, hi = 45;
        wit = div_q(c, wit, 2);
        break;
    default: return ret(c, -1);
    }
    u32 r = sento_draw(c, self);
    s32 a = add32(lo + (s32)sento_scale(r, (u32)(hi - lo + 1)), wit);
    // Techniques 19 and 21 heal half as much again, in double precision,
    // truncated back to an integer.
    if (tech == 19 || tech == 21) a = dp_to_s32((double)a * 1.5);
    ret(c, a < missing ? a : missing);
}

// (user, target, technique): carries out a technique's effect outside the
// battle's resolution (the sub-menu passes 0xFF as the target of a
// whole-party technique; the party branches walk the occupied slots and
// ignore the target). 0 when an effect branch ran, -1 otherwise.
void Naibu_TechUse_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_TechUse);
    u8 u = arg<u8>(c, 0), t = arg<u8>(c, 1);
    u16 tech = arg<u16>(c, 2);
    if ((u32)(tech - FIRST_USE_TECH) > (u32)(LAST_USE_TECH - FIRST_USE_TECH)) return ret(c, -1);
    u32 branch = table_case(c, L, L.Naibu_TechUseTbl, tech - FIRST_USE_TECH, TECH_USE_CASES) - 1;

    auto amount = [&](u32 to) { return sento_call(c, self, L, L.ComonNaibu_GetTechKaihukuryo, (u32)u, to, (u32)tech); };
    auto hp = [&](u32 to, s32 v) { sento_call(c, self, L, L.Naibu_HpZogen, to, (u32)v); };
    auto vcure = [&](u32 to, s32 code) { sento_call(c, self, L, L.Naibu_SetVrekJyotaiKaijyo, to, (u32)code); };
    auto ccure = [&](u32 to, s32 code) { sento_call(c, self, L, L.Naibu_SetCharJyotaiKaijyo, to, (u32)code); };
    auto party = [&](auto each) {
        for (u32 s = 0; s < SENTO_PARTY; s++)
            if (GlbBattleSlot.get(c, s) != 0xFF) each(s);
    };
    auto cure_024 = [&](u32 to) {
        for (s32 code : {0, 2, 4}) vcure(to, code);
    };
    auto pilot_cure = [&](u32 to) {
        for (s32 code : {0, 1, 2, 5, 4}) ccure(to, code);
    };

    switch (branch) {
    case HEAL:
    case HEAL_2:
    case HEAL_3: hp(t, amount(t)); break;
    case PARTY_HEAL: party([&](u32 s) { hp(s, amount(s)); }); break;
    case PARTY_HEAL_BY_MAX_HP: party([&](u32 s) { hp(s, sento_call(c, self, L, L.Naibu_GetMaxHp, (u32)u)); }); break;
    case HEAL_CURE_7: {
        s32 a = amount(t);
        vcure(t, 7);
        hp(t, a);
        break;
    }
    case REVIVE: {
        // The amount is taken while the target is still down.
        s32 a = amount(t);
        vcure(t, 6);
        hp(t, a);
        break;
    }
    case VREK_CURE_0: vcure(t, 0); break;
    case VREK_CURE_024: cure_024(t); break;
    case PARTY_VREK_CURE_024: party(cure_024); break;
    case PILOT_EASE: {
        // Eases the pilot word of a party member directly: code 4 goes;
        // failing that code 5 steps down to code 4. Only a party unit has a
        // member record to write.
        UnitRef r = unit_ref(c, self, L, t);
        if (!r.party()) break;
        u16 w = GlbPartyMemberRec::charJyotai.get(c, r.rec);
        if (w & CHAR_CODE4) w &= (u16)~CHAR_CODE4;
        else if (w & CHAR_CODE5) w = (u16)((w & ~CHAR_CODE5) | CHAR_CODE4);
        GlbPartyMemberRec::charJyotai.set(c, r.rec, w);
        break;
    }
    case PILOT_CURE: pilot_cure(t); break;
    case PARTY_PILOT_CURE: party(pilot_cure); break;
    case NO_EFFECT: return ret(c, -1);
    }
    ret(c, 0);
}

SENTO_UNIT_REGISTER(techniques, "techniques", techniques_funcs);

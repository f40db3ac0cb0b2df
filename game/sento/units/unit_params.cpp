// Unit and pilot parameters: the stored base values of a unit's Vrek and
// pilot with the ailments and abilities that change them, the position
// code of an equipment entry and the clamp of a shown parameter.
#include "game/sento/units/unit_access.h"

using namespace unit_access;

namespace {

// The Vrek's stored base value: signed 16 bits for a party unit, unsigned
// for an enemy; -1 for no unit.
void vrek_base(EeCtx* c, const SentoLayout& L, const Off& own, const Field<s16>& party, const Field<s16>& foe) {
    u32 self = L.at(c, own), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)party.get(c, vrek(c, n)));
    case SIDE_ENEMY: return ret(c, (s32)(u16)foe.get(c, enemy_vrek(c, n)));
    default: return ret(c, -1);
    }
}

enum class Bonus { none, reaction, spirit };

// A pilot parameter: the base x, reduced by the first listed of pilot
// ailments 4 (by 30 %) and 5 (by half); reaction and spirit add a fifth or
// a tenth of the base x by the Vrek's abilities. -1 for no unit.
void pilot_param(EeCtx* c, const SentoLayout& L, const Off& own, const Field<s16>& party, const Field<s16>& foe,
                 Bonus bonus) {
    u32 self = L.at(c, own), n = arg<u8>(c, 0);
    s32 s = side(c, self, L, n);
    if (s != SIDE_PARTY && s != SIDE_ENEMY) return ret(c, -1);
    s32 x = s == SIDE_PARTY ? party.get(c, pilot(c, n)) : foe.get(c, enemy_pilot(c, n));
    s32 r = x;
    switch (first_listed(c, self, L, L.Naibu_GetCharJyotaiIjyo, n, 4, 4, 5)) {
    case 4: r = (s16)sub32(x, div_q(c, mul32(x, 30), 100)); break;
    case 5: r = (s16)sub32(x, div_q(c, x, 2)); break;
    default: break;
    }
    if (bonus != Bonus::none) {
        u32 w = s == SIDE_PARTY ? GlbVrekRec::abilities.get(c, vrek(c, n))
                                : GlbEnemyVrekRec::abilities.get(c, enemy_vrek(c, n));
        u32 fifth = bonus == Bonus::reaction ? 0x2000 : 0x800, tenth = bonus == Bonus::reaction ? 0x1000 : 0x400;
        if (w & fifth) r = (s16)add32(r, div_q(c, x, 5));
        else if (w & tenth) r = (s16)add32(r, div_q(c, x, 10));
    }
    ret(c, r);
}

}  // namespace

void Naibu_GetVrekKakuto_body(EeCtx* c, const SentoLayout& L) {
    vrek_base(c, L, L.Naibu_GetVrekKakuto, GlbVrekRec::melee, GlbEnemyVrekRec::melee);
}
void Naibu_GetVrekShageki_body(EeCtx* c, const SentoLayout& L) {
    vrek_base(c, L, L.Naibu_GetVrekShageki, GlbVrekRec::shooting, GlbEnemyVrekRec::shooting);
}
void Naibu_GetVrekSpeed_body(EeCtx* c, const SentoLayout& L) {
    vrek_base(c, L, L.Naibu_GetVrekSpeed, GlbVrekRec::speed, GlbEnemyVrekRec::speed);
}

// (unit): the armour A changed by the first listed of the armour levels:
// 11 +40 %, 12 -40 %, 13 +20 %, 14 -20 % of its magnitude. -1 for no unit.
void Naibu_GetVrekSoko_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_GetVrekSoko), n = arg<u8>(c, 0);
    s32 s = side(c, self, L, n);
    if (s != SIDE_PARTY && s != SIDE_ENEMY) return ret(c, -1);
    s32 a = s == SIDE_PARTY ? (s32)GlbVrekRec::armour.get(c, vrek(c, n))
                            : (s32)(u16)GlbEnemyVrekRec::armour.get(c, enemy_vrek(c, n));
    switch (first_listed(c, self, L, L.Naibu_GetVrekJyotaiIjyo, n, 6, 11, 14)) {
    case 11: a = add32(a, share(c, a, 40, 100)); break;
    case 12: a = sub32(a, share(c, a, 40, 100)); break;
    case 13: a = add32(a, share(c, a, 1, 5)); break;
    case 14: a = sub32(a, share(c, a, 1, 5)); break;
    default: break;
    }
    ret(c, a);
}

void Naibu_GetCharKakuto_body(EeCtx* c, const SentoLayout& L) {
    pilot_param(c, L, L.Naibu_GetCharKakuto, GlbPilotRec::melee, GlbEnemyPilotRec::melee, Bonus::none);
}
void Naibu_GetCharShageki_body(EeCtx* c, const SentoLayout& L) {
    pilot_param(c, L, L.Naibu_GetCharShageki, GlbPilotRec::shooting, GlbEnemyPilotRec::shooting, Bonus::none);
}
void Naibu_GetCharHanno_body(EeCtx* c, const SentoLayout& L) {
    pilot_param(c, L, L.Naibu_GetCharHanno, GlbPilotRec::reaction, GlbEnemyPilotRec::reaction, Bonus::reaction);
}
void Naibu_GetCharChiryoku_body(EeCtx* c, const SentoLayout& L) {
    pilot_param(c, L, L.Naibu_GetCharChiryoku, GlbPilotRec::intelligence, GlbEnemyPilotRec::intelligence,
                Bonus::none);
}
void Naibu_GetCharSeishin_body(EeCtx* c, const SentoLayout& L) {
    pilot_param(c, L, L.Naibu_GetCharSeishin, GlbPilotRec::spirit, GlbEnemyPilotRec::spirit, Bonus::spirit);
}

// (unit, entry): the position code of the Vrek's equipment entry, -1 when
// the entry is empty or the number is no unit.
void ComonNaibu_GetSobiPos_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetSobiPos), n = arg<u8>(c, 0);
    u8 e = arg<u8>(c, 1);
    u32 list;
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: list = vrek(c, n) + GlbVrekRec::equip; break;
    case SIDE_ENEMY: list = enemy_vrek(c, n) + GlbEnemyVrekRec::equip; break;
    default: return ret(c, -1);
    }
    u16 pos = GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, e));
    ret(c, pos == 0xFFFF ? -1 : (s32)pos);
}

// (value, wide): the value held within 0..999, or 0..9999 when wide is not 0.
void ComonNaibu_MakeParam_body(EeCtx* c, const SentoLayout&) {
    s16 v = arg<s16>(c, 0);
    s32 limit = arg<u8>(c, 1) ? 9999 : 999;
    ret(c, v < 0 ? 0 : v > limit ? limit : (s32)v);
}

SENTO_UNIT_REGISTER(unit_params, "unit and pilot parameters", unit_params_funcs);

// The attack nullification checks, one per attack class: a special state,
// a permanent special ability, or a first-turn ability protects the unit.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;

namespace {

constexpr u32 FIRST_TURN_GUARD = 28;  // protects against every class in turn 0

bool first_turn(EeCtx* c, u32 self, const SentoLayout& L) {
    return (s16)sento_call(c, self, L, L.Sento_GetSentoTurn) == 0;
}

// A state, then an ability (none when 0), then the turn-0 abilities.
bool protected_by(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 state, u32 ability,
                  std::initializer_list<u32> first_turn_abilities) {
    if (has_state(c, self, L, unit, state)) return true;
    if (ability && has_ability(c, self, L, unit, ability)) return true;
    if (!first_turn(c, self, L)) return false;
    for (u32 a : first_turn_abilities)
        if (has_ability(c, self, L, unit, a)) return true;
    return false;
}

bool class_4(u32 cls) { return (cls >= 5 && cls <= 8) || cls == 15; }
bool class_8(u32 cls) { return cls <= 4; }

// The weapon checks: a real weapon, protected, and of the check's classes.
void weapon_check(EeCtx* c, const SentoLayout& L, const Off& row, u32 state, u32 ability,
                  std::initializer_list<u32> first_turn_abilities, bool (*in_class)(u32)) {
    u32 self = L.at(c, row);
    u8 unit = arg<u8>(c, 0);
    u16 w = arg<u16>(c, 1);
    if (!has_weapon(w)) return ret(c, 0);
    u32 cls = weapon_class(c, weapon_equip(c, self, L, w));
    ret(c, protected_by(c, self, L, unit, state, ability, first_turn_abilities) && in_class(cls) ? 1 : 0);
}

}  // namespace

// (unit) -> 1 when the unit nullifies class 0x01 attacks.
void SK_MukoCheck1_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_MukoCheck1);
    ret(c, protected_by(c, self, L, arg<u8>(c, 0), 9, 36, {FIRST_TURN_GUARD}) ? 1 : 0);
}

// (unit) -> 1 when the unit nullifies class 0x02 attacks; no permanent
// ability does.
void SK_MukoCheck2_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_MukoCheck2);
    ret(c, protected_by(c, self, L, arg<u8>(c, 0), 11, 0, {FIRST_TURN_GUARD}) ? 1 : 0);
}

// (unit, weaponId) -> 1 when the unit nullifies the weapon, of class 5-8 or 15.
void SK_MukoCheck4_body(EeCtx* c, const SentoLayout& L) {
    weapon_check(c, L, L.SK_MukoCheck4, 10, 34, {29, FIRST_TURN_GUARD}, class_4);
}

// (unit, weaponId) -> 1 when the unit nullifies the weapon, of class 0-4.
void SK_MukoCheck8_body(EeCtx* c, const SentoLayout& L) {
    weapon_check(c, L, L.SK_MukoCheck8, 24, 35, {FIRST_TURN_GUARD}, class_8);
}

SENTO_CALC_REGISTER(nullify, "the attack nullification checks", nullify_funcs);

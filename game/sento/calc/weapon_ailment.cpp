// The weapon's added ailment: the weapon's chance, the target's immunity
// and resistance, and the ailment's bits added to the attack's pending
// word.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;

namespace {

constexpr u32 KINDS = 10, RULES = 8, PART_SLOTS = 10;
static_assert(std::size(WEAPON_AILMENT_CASES) == RULES);
constexpr u32 PILOT_AILMENT = 0x2000000, PILOT_HAD_4 = 0x1000000;
constexpr s32 FULL_CHANCE = 64;  // of 128

// The rules' W1 immunity and resistance bits (rules 1-5) and W2 immunity
// masks of enemies (rules 6-8).
struct Rule {
    u32 immune, resist, w2;
};
constexpr Rule RULE[RULES] = {
    {0x002, 0x001, 0}, {0x008, 0x004, 0}, {0x020, 0x010, 0}, {0x080, 0x040, 0},
    {0x080, 0x100, 0}, {0, 0, 0x9},       {0, 0, 0xA},       {0, 0, 0xC},
};

// How many of a party Vrek's parts carry a resistance bit.
s32 resisting_parts(EeCtx* c, u32 unit, u32 bit) {
    u32 v = unit_access::vrek(c, unit);
    s32 n = 0;
    for (u32 k = 0; k < PART_SLOTS; k++) {
        u16 p = GlbVrekRec::parts.get(c, v, k);
        if (p != 0xFFFF && (GlbPartsRec::abilities.get(c, unit_access::part_rec(c, p)) & bit)) n++;
    }
    return n;
}

}  // namespace

// (target, weaponId, pending): ORs the weapon's ailment bits into *pending
// when the ailment lands.
void SK_WeaponJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_WeaponJyotaiKeisan);
    u8 target = arg<u8>(c, 0);
    u16 w = arg<u16>(c, 1);
    u32 pending = arg(c, 2);
    if (has_state(c, self, L, target, 14)) return;
    if (!has_weapon(w)) return;
    u32 e = weapon_equip(c, self, L, w);
    u8 kind = GlbEquipRec::addedAilment.get(c, e);
    if (kind == 0) return;
    if (roll(c, self, 100) >= GlbEquipRec::addedChance.get(c, e)) return;
    if (has_state(c, self, L, target, 12)) return;
    VrekWords f = vrek_words(c, target);
    bool enemy = sento_enemy_side(target);
    if (kind <= KINDS) {
        const Rule& rule = RULE[table_case(c, L, L.SK_WeaponJyotaiRuleTbl, kind - 1u, WEAPON_AILMENT_CASES) - 1];
        if (rule.immune ? (f.w1 & rule.immune) != 0 : enemy && (f.w2 & rule.w2) != 0) return;
        if (rule.resist && (f.w1 & rule.resist)) {
            s32 count = enemy ? 1 : resisting_parts(c, target, rule.resist);
            s32 chance = count > 0 ? div_q(c, FULL_CHANCE, count) : 0;
            if ((s32)(sento_draw(c, self) >> 25) >= chance) return;
        }
    }
    u32 bits = ld<u32>(c, pending) | ld<u32>(c, L.at(c, L.SK_WeaponJyotaiBitTbl) + 4 * (kind - 1u));
    st<u32>(c, pending, bits);
    if ((bits & PILOT_AILMENT) && sento_call(c, self, L, L.Naibu_CharJyotaiChk, (u32)target, 4u) == 1)
        st<u32>(c, pending, bits | PILOT_HAD_4);
}

SENTO_CALC_REGISTER(weapon_ailment, "the weapon added ailment", weapon_ailment_funcs);

// Weapon type records and attack classes: a unit's weapons sorted into nine
// slots by mounting position, the attack classes of a charge attack, and
// the enemy logic's reads of two bit sets of the calculation.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;
using W = SentoWeaponTypeRec;

namespace {

constexpr u32 LIST = 8;                      // entries of the local weapon lists
constexpr u32 POSITIONS = 6, RULES = 6;      // position codes with a rule
static_assert(std::size(WEAPON_TYPE_CASES) == RULES);
constexpr u16 KNUCKLE_445 = 445, KNUCKLE_618 = 618;
constexpr u32 NO_KNUCKLE_PART = 0x40000000;  // part ability: the part gives no knuckle
constexpr u32 BLOCKS_KNUCKLE = 0x1;          // piece flag
constexpr u32 PLAIN_BASE_43 = 43;

u16 slot(EeCtx* c, u32 rec, u32 i) { return W::weapon.get(c, rec, i); }
void put(EeCtx* c, u32 rec, u32 i, u16 w) { W::weapon.set(c, rec, i, w); }

// Two slots kept in ordering value order: the smaller value first.
void ordered(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u32 first, u16 w, u32 equip) {
    u16 old = slot(c, rec, first);
    if (old == NO_WEAPON) return put(c, rec, first, w);
    if (GlbEquipRec::power.get(c, equip) < GlbEquipRec::power.get(c, weapon_equip(c, self, L, old))) {
        put(c, rec, first + 1, old);
        put(c, rec, first, w);
    } else {
        put(c, rec, first + 1, w);
    }
}

}  // namespace

// (unit, rec): rec's nine slots from the unit's weapon list; slot 1 falls
// back to the knuckle of the unit's fifth part.
void SK_WeaponTypeSet_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_WeaponTypeSet);
    u8 unit = arg<u8>(c, 0);
    u32 rec = arg(c, 1);
    for (u32 i = 0; i < W::SLOTS; i++) put(c, rec, i, NO_WEAPON);
    bool suppress = false;
    GuestFrame f(c, 4 * LIST);
    u32 ids = f.addr(0), pos = f.addr(2 * LIST);
    s32 count = sento_call(c, self, L, L.SentoNaibu_GetSobiBuki, (u32)unit, ids, pos);
    for (s32 j = 0; j < count && j < (s32)LIST; j++) {
        u16 w = ld<u16>(c, ids + 2 * j);
        if (w == NO_WEAPON) break;
        u32 e = weapon_equip(c, self, L, w);
        u16 p = ld<u16>(c, pos + 2 * j);
        if (p >= POSITIONS) continue;
        u8 kind = GlbEquipRec::category.get(c, e);
        switch (table_case(c, L, L.SK_WeaponTypeRuleTbl, p, WEAPON_TYPE_CASES)) {
        case 1: put(c, rec, 0, w); break;
        case 2: ordered(c, self, L, rec, 2, w, e); break;
        case 3: put(c, rec, 6, w); break;
        case 4:
            if (GlbEquipRec::classCheck.get(c, e) != 0 && kind != 30) put(c, rec, 4, w);
            break;
        case 5:
            if (GlbEquipRec::classCheck.get(c, e) != 0) {
                if (kind == 27 || kind == 28) put(c, rec, 1, w == KNUCKLE_445 ? KNUCKLE_618 : w);
                else if (kind != 29 && kind != 30) put(c, rec, 5, w);
            }
            if (GlbEquipRec::pieceWord.get(c, e) & BLOCKS_KNUCKLE) suppress = true;
            break;
        case 6: ordered(c, self, L, rec, 7, w, e); break;
        default: break;
        }
    }
    if (slot(c, rec, 1) != NO_WEAPON) return;
    u16 part;
    if (unit < SENTO_PARTY) {
        part = GlbVrekRec::parts.get(c, unit_access::vrek(c, unit), 4);
    } else {
        u32 v = unit_access::enemy_vrek(c, unit);
        part = GlbEnemyVrekRec::parts.get(c, v, 4);
        if (part == NO_WEAPON) {
            // An enemy without any arm parts strikes with its slot-0 weapon.
            if (GlbEnemyVrekRec::parts.get(c, v, 5) == NO_WEAPON && GlbEnemyVrekRec::parts.get(c, v, 3) == NO_WEAPON &&
                slot(c, rec, 0) != NO_WEAPON)
                put(c, rec, 1, slot(c, rec, 0));
            return;
        }
    }
    if (part == NO_WEAPON) return;
    if (GlbPartsRec::abilities.get(c, unit_access::part_rec(c, part)) & NO_KNUCKLE_PART) return;
    if (suppress) return;
    put(c, rec, 1, (u16)sento_call(c, self, L, L.ComonNaibu_GetNackle, (u32)part));
}

// (chargeId, weaponId, mask): 1 when the charge attack fired with the
// weapon is of one of the mask's classes.
void SK_ChargeTypeCheck_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_ChargeTypeCheck);
    u16 id = arg<u16>(c, 0), w = arg<u16>(c, 1);
    u8 mask = arg<u8>(c, 2);
    u32 base = charge_base(c, L, id);
    u8 kind = GlbChargeRec::chargeKind.get(c, GlbChargeRec::at(base));
    bool weapon = has_weapon(w);
    u32 cls = weapon ? weapon_class(c, weapon_equip(c, self, L, w)) : 0;
    if (mask & 0x01) {
        if (kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 7) return ret(c, 1);
        if (kind == 6) {
            if (base == PLAIN_BASE_43) return ret(c, 1);
            if (!weapon) return ret(c, 0);
            if (cls >= 9 && cls <= 14) return ret(c, 1);
        }
    }
    if (mask & 0x02) {
        if (kind == 1 || kind == 3) return ret(c, 1);
        if (kind == 6 && base != PLAIN_BASE_43) return ret(c, 1);
    }
    if (mask & 0x04) {
        if (!weapon) return ret(c, 0);
        if ((cls >= 5 && cls <= 8) || cls == 15) return ret(c, 1);
    }
    if ((mask & 0x08) && weapon && cls <= 4) return ret(c, 1);
    ret(c, 0);
}

void SK_GetCancelEnemy_body(EeCtx* c, const SentoLayout& L) { ret(c, (s32)ld<u8>(c, L.at(c, L.SK_CancelEnemy))); }

void SK_GetChargeEnemy_body(EeCtx* c, const SentoLayout& L) { ret(c, (s32)ld<u8>(c, L.at(c, L.SK_ChargeEnemy))); }

SENTO_CALC_REGISTER(weapon_types, "weapon type records and attack classes", weapon_types_funcs);

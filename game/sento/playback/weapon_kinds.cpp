// The weapon kind tables: what a weapon's equipment kind (5-34) means for
// the presentation, the weapon display change and the attack motion.
#include <atomic>

#include "game/main/core/glb_data.h"
#include "game/sento/playback/playback_funcs.h"

namespace {
constexpr u32 FIRST_KIND = 5, LAST_KIND = 34;
constexpr u16 ITEM_MASK = 0x7FFF, SECOND_HAND = 0x8000;
constexpr u16 FIRST_WEAPON_ITEM = 412;
constexpr s8 SEL_FIRST = 7;

// The equipment kind of a weapon id (bits 0-14 the item).
u32 weapon_kind(EeCtx* c, u16 weapon) {
    u16 master = GlbItemRec::index.get(c, GlbItemRec::at(weapon & ITEM_MASK));
    return GlbEquipRec::category.get(c, GlbEquipRec::at(master));
}
bool kind_in_tables(u32 kind) { return kind >= FIRST_KIND && kind <= LAST_KIND; }

// The selection byte of a weapon item; an item without a row reads as
// empty (logged once).
s8 selection(EeCtx* c, const SentoLayout& L, u16 item) {
    static std::atomic<bool> logged{false};
    u32 k = (u16)(item - FIRST_WEAPON_ITEM);
    u32 rows = L.off(c, L.SesWeaponMotionSelTbl_rows);
    if (item < FIRST_WEAPON_ITEM || k >= rows) {
        if (!logged.exchange(true))
            rt_log("sento", "weapon item %u has no row of the %u of SesWeaponMotionSelTbl: read as empty", item, rows);
        return -1;
    }
    return ld<s8>(c, L.at(c, L.SesWeaponMotionSelTbl) + k);
}

// The both-hands rule: the pair's own motion when both hands hold the same
// weapon, else the first or the second hand's motion by bit 15.
s32 both_hands(u32 kind, u16 weapon, u16 pair, s32 def) {
    static constexpr s32 MOTIONS[4][3] = {{58, 50, 52}, {59, 51, 53}, {60, 54, 56}, {61, 55, 57}};
    if (!((kind >= 17 && kind <= 20) || (kind >= 31 && kind <= 34))) return def;
    u32 k = kind >= 31 ? kind - 31 : kind - 17;
    if (weapon == pair) return MOTIONS[k][0];
    return MOTIONS[k][(weapon & SECOND_HAND) ? 2 : 1];
}

// The fixed-number rules, in label order, with their motion numbers.
struct FixedRule {
    Off PlaybackWeaponKindRows::*row;
    s32 motion;
};
constexpr FixedRule FIXED_RULES[] = {
    {&PlaybackWeaponKindRows::SesWeaponRule40, 40}, {&PlaybackWeaponKindRows::SesWeaponRule41, 41},
    {&PlaybackWeaponKindRows::SesWeaponRule42, 42}, {&PlaybackWeaponKindRows::SesWeaponRule43, 43},
    {&PlaybackWeaponKindRows::SesWeaponRule44, 44}, {&PlaybackWeaponKindRows::SesWeaponRule45, 45},
    {&PlaybackWeaponKindRows::SesWeaponRule46, 46}, {&PlaybackWeaponKindRows::SesWeaponRule47, 47},
    {&PlaybackWeaponKindRows::SesWeaponRule48, 48}, {&PlaybackWeaponKindRows::SesWeaponRule49, 49},
    {&PlaybackWeaponKindRows::SesWeaponRule64, 64}, {&PlaybackWeaponKindRows::SesWeaponRule65, 65},
    {&PlaybackWeaponKindRows::SesWeaponRule66, 66}, {&PlaybackWeaponKindRows::SesWeaponRule67, 67},
    {&PlaybackWeaponKindRows::SesWeaponRule68, 68}, {&PlaybackWeaponKindRows::SesWeaponRule69, 69},
};
}  // namespace

// (weapon) -> 1 when the weapon's kind changes the weapon display, else 0.
void SES_WeaponKindCheck_body(EeCtx* c, const SentoLayout& L) {
    u16 weapon = arg<u16>(c, 0);
    u32 kind = weapon_kind(c, weapon);
    if (!kind_in_tables(kind)) return ret(c, 0);
    ret(c, (s32)ld<u8>(c, L.at(c, L.SesWeaponKindTbl) + kind - FIRST_KIND));
}

// (any, weapon, pair, default) -> the attack motion of the weapon: its
// kind's rule, the default for kinds outside the table. The first argument
// is not read.
void SES_GetWeaponMotionNo_body(EeCtx* c, const SentoLayout& L) {
    u16 weapon = arg<u16>(c, 1), pair = arg<u16>(c, 2);
    s32 def = arg<s32>(c, 3);
    u32 kind = weapon_kind(c, weapon);
    if (!kind_in_tables(kind)) return ret(c, def);
    u32 to = jump_word(c, L.at(c, L.SesWeaponMotionTbl), kind - FIRST_KIND);
    for (const FixedRule& r : FIXED_RULES)
        if (to == L.label(c, L.*r.row)) return ret(c, r.motion);
    u16 item = weapon & ITEM_MASK;
    if (to == L.label(c, L.SesWeaponRuleBothHands)) return ret(c, both_hands(kind, weapon, pair, def));
    if (to == L.label(c, L.SesWeaponRuleSel64)) return ret(c, selection(c, L, item) == SEL_FIRST ? 64 : 62);
    if (to == L.label(c, L.SesWeaponRuleSel65)) return ret(c, selection(c, L, item) == SEL_FIRST ? 65 : 63);
    if (to == L.label(c, L.SesWeaponRuleDefault)) return ret(c, def);
    return jump(c, to);
}

SENTO_STAGE_REGISTER(weapon_kinds, "the weapon kind tables", weapon_kinds_funcs);

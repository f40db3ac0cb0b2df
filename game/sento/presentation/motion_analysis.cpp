// The unit motion analysis: which motion a step's unit plays and which
// animation files that motion needs. Every file is registered once in the
// animation registry, with the first unit that needs it, and listed for
// loading. Standard models (the party's units and enemies of model class 0
// or 1) and special models (enemy class 2) have tables of their own.
#include "game/sento/presentation/analysis_lists.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"

using namespace ses_analysis;

namespace {
constexpr u16 M_NONE = 0xFFFF, M_WEAPON = 0xFFFC, M_DAMAGE = 0xFFFB, M_BY_ID = 0xFFFA, M_RECOIL = 0xFFF9,
              M_CHARGE = 0xFFF8, M_SPECIAL_DAMAGE = 0xFFF7;
constexpr u16 SPECIAL_RECOIL = 7;
constexpr u16 KIND_CHARGE = 42;
constexpr u16 SPECIAL_NO_FILE = 128;
constexpr u32 HANGEKI_ACTION = 8 * SentoKekkaRec::SIZE;  // the counter records of one action
constexpr u32 KNOCKED = 0x800004;                       // outcome bits that leave the unit damaged

struct Step {
    u8 unit;
    u16 kind, id, second;
};
Step read_step(EeCtx* c, u32 rec) {
    return {SesStepRec::unit.get(c, rec), SesStepRec::kind.get(c, rec), SesStepRec::id.get(c, rec),
            SesStepRec::id2.get(c, rec)};
}
bool no_recoil_kind(u16 k) { return k == 45 || k == 67 || k == 68; }
bool has_recoil(EeCtx* c, u32 vrek) { return (GlbEnemyVrekRec::motionFlags.get(c, vrek) & 1) != 0; }

// The damage state of unit u before action n: 1 knocked in an earlier
// action (as a target or by a counter attack), 2 or 3 after its own
// commands of those kinds; the last action that sets one wins.
u32 damage_state(EeCtx* c, const SentoLayout& L, u32 u, u32 n) {
    u32 results = L.at(c, L.SentoKekkaTbl), counters = L.at(c, L.SentoHangekiKekkaTbl);
    u32 s = 0;
    for (u32 j = 0; j < n; j++) {
        u32 r = results + SentoKekkaRec::SIZE * j;
        for (u32 t = 0; t < SENTO_UNITS; t++) {
            u8 target = SentoKekkaRec::resolved.get(c, r, t);
            if (target == SENTO_NO_UNIT) break;
            if (target == u && (ld<u32>(c, SentoKekkaRec::ailments_at(r, u, 0)) & KNOCKED)) {
                s = 1;
            } else {
                u32 k = counters + HANGEKI_ACTION * j + SentoKekkaRec::SIZE * t;
                if (SentoKekkaRec::unit.get(c, k) == u && (ld<u32>(c, SentoKekkaRec::ailments_at(k, u, 0)) & KNOCKED))
                    s = 1;
            }
        }
        if (SentoKekkaRec::unit.get(c, r) != u) continue;
        u8 kind = SentoKekkaRec::kind.get(c, r);
        u16 id = SentoKekkaRec::id.get(c, r);
        bool missed = ld<u8>(c, SentoKekkaRec::outcome_at(r, u, 0)) == 31;
        if (kind == 5) s = 2;
        else if (kind == 3 && (id == 15 || id == 91)) {
            if (!missed) s = 2;
        } else if (kind == 3 && id == 42 && !missed) s = 3;
    }
    return s;
}

// Whether an item's weapon part kind is one of those with an attack motion
// (5-34); the motion of any other item is not defined, and registers nothing.
bool weapon_has_motion(EeCtx* c, u16 item) {
    u32 i = item & 0x7FFF;
    if (i >= GlbItemRec::COUNT) return false;
    u32 p = GlbItemRec::index.get(c, GlbItemRec::at(i));
    if (p >= GlbEquipRec::COUNT) return false;
    u8 kind = GlbEquipRec::category.get(c, GlbEquipRec::at(p));
    return kind >= 5 && kind <= 34;
}
u16 weapon_motion(EeCtx* c, u32 self, const SentoLayout& L, u8 unit, u16 item, u16 second) {
    if (!weapon_has_motion(c, item)) {
        rt_log("sento", "unit %u: item %u has no weapon motion; no animation is registered", unit, item);
        return M_NONE;
    }
    return (u16)sento_call<u32>(c, self, L, L.SES_GetWeaponMotionNo, (u32)unit, (u32)item, (u32)second, 0u);
}

// The animation variant of motion 26: the pilot's.
u32 pilot_variant(EeCtx* c, u8 unit) {
    if (sento_enemy_side(unit)) return GlbEnemyPilotRec::animVariant.get(c, enemy_pilot(c, unit));
    u8 member = GlbBattleSlot.get(c, unit);
    return GlbPilotRec::animVariant.get(c, GlbPilotRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member))));
}

// The motion of a special model's weapon slot: the slot of the enemy's
// weapon pairs that holds the item (6 none), one less when its first pair
// kind is 0.
u16 weapon_slot_motion(EeCtx* c, u32 vrek, u16 item) {
    u32 f0 = GlbEquipEntry::pos.get(c, GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, 0)) == 0 ? 1 : 0;
    u32 i = 0;
    while (i < 6 && GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, i)) != item) i++;
    return (u16)(14 + i - f0);
}
}  // namespace

// (step record, load-list count, action n) -> the new count.
void SES_UnitMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    u32 rec = arg(c, 0), count = arg(c, 1);
    u8 n = arg<u8>(c, 2);
    u32 self = L.at(c, L.SES_UnitMotionDataAnalysis);
    Step s = read_step(c, rec);

    u16 m = ld<u16>(c, L.at(c, L.SesMotionOfKind) + 2u * s.kind);
    if (m == M_RECOIL) {
        bool recoils = sento_enemy_side(s.unit) && has_recoil(c, enemy_vrek(c, s.unit)) && !no_recoil_kind(s.kind);
        m = recoils ? M_DAMAGE : M_NONE;
    }
    if (m == M_NONE) return ret(c, count);
    if (m == M_WEAPON) {
        m = weapon_motion(c, self, L, s.unit, s.id, s.second);
    } else if (m == M_DAMAGE) {
        u32 st = damage_state(c, L, s.unit, n);
        m = st == 2 ? 10 : st == 3 ? 13 : 18;
    } else if (m == M_BY_ID) {
        m = ld<u16>(c, L.at(c, L.SesMotionOfId) + 2u * s.id);
        if (m == M_WEAPON) m = weapon_motion(c, self, L, s.unit, s.second, 0);
    }
    if (m == M_NONE) return ret(c, count);

    u32 row = L.at(c, L.SesMotionAnimTbl) + 12u * m;
    for (u32 i = 0; i < 3; i++) {
        u16 a = ld<u16>(c, row + 4 * i + 2);
        if (a == 0xFFFF) break;
        u16 f = ld<u16>(c, L.at(c, L.SesAnimFileTbl) + 4u * a);
        if (m == 26) {
            f = (u16)(f + (s.kind == 76 ? 5 : pilot_variant(c, s.unit)));
        } else if (m == 30 || m == 35) {
            if (s.id & 0x8000) f = (u16)(f + 10);
            else {
                u32 p = GlbItemRec::index.get(c, GlbItemRec::at(s.id));
                f = (u16)(f + ld<s8>(c, L.at(c, L.SesAnimVariantTbl) + p) - 1);
            }
        }
        count = register_anim(c, L, count, s.unit, f);
    }
    if (s.kind == KIND_CHARGE) {
        u32 bits = sento_enemy_side(s.unit) ? 1 : group_bits(c, L);
        if (bits & 1) count = register_anim(c, L, count, s.unit, ld<u16>(c, L.at(c, L.SesReactionAnimFile)));
        for (u32 i = 0; i < 2; i++) {
            if (!(bits & (2u << i))) continue;
            u32 e = GlbEnemyVrekRec::at(ld<u16>(c, L.at(c, L.SesSpecialEnemyVrek) + 2 * i));
            u32 file_row = L.at(c, L.SesSpecialAnimFileTbl) + 136u * special_type(c, L, e);
            count = register_anim(c, L, count, s.unit, ld<u16>(c, file_row));
        }
    }
    ret(c, count);
}

// The same for an enemy whose model is special (class 2).
void SES_SpecialMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    u32 rec = arg(c, 0), count = arg(c, 1);
    u8 n = arg<u8>(c, 2);
    Step s = read_step(c, rec);
    u32 e = enemy_vrek(c, s.unit);
    u8 type = special_type(c, L, e);

    u16 m = ld<u16>(c, L.at(c, L.SesSpecialMotionOfKind) + 2u * s.kind);
    if (m == SPECIAL_RECOIL) m = has_recoil(c, e) && !no_recoil_kind(s.kind) ? M_SPECIAL_DAMAGE : M_NONE;
    if (m == M_WEAPON) {
        m = weapon_slot_motion(c, e, s.id & 0x7FFF);
    } else if (m == M_SPECIAL_DAMAGE) {
        m = damage_state(c, L, s.unit, n) == 2 ? 3 : 5;
    } else if (m == M_BY_ID) {
        u16 v = ld<u16>(c, L.at(c, L.SesSpecialMotionOfId) + 2u * s.id);
        if (v == M_CHARGE) {
            u32 p = enemy_pilot(c, s.unit), i = 0;
            while (i < 4 && GlbEnemyPilotRec::charges.get(c, p, i) != s.id) i++;
            m = (u16)(19 + i);
        } else if (v == M_WEAPON) {
            m = weapon_slot_motion(c, e, s.second & 0x7FFF);
        } else {
            // No motion is defined for any other entry.
            m = M_NONE;
        }
    }
    if (m != M_NONE) {
        u32 row = L.at(c, L.SesSpecialMotionAnimTbl) + 12u * m;
        u32 files = L.at(c, L.SesSpecialAnimFileTbl) + 136u * type;
        for (u32 i = 0; i < 3; i++) {
            u16 a = ld<u16>(c, row + 4 * i + 2);
            if (a == 0xFFFF) break;
            u16 f = ld<u16>(c, files + 4u * a);
            if (f == SPECIAL_NO_FILE) break;
            count = register_anim(c, L, count, s.unit, f);
        }
        if (s.kind == KIND_CHARGE)
            count = register_anim(c, L, count, s.unit, ld<u16>(c, L.at(c, L.SesSpecialReactionAnimFile)));
    }
    ret(c, count);
}

SENTO_STAGE_REGISTER(motion_analysis, "the unit motion analysis", motion_analysis_funcs);

// The turn command analysis of the revision pass: the acting order of the
// player units, the summary of the player side's weapon attacks and of the
// enemies' close-combat attacks, and each enemy's command of the turn table
// copied into its logic command in the AI's own form.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/revise_common.h"
#include "game/sento/sento_records.h"

using namespace blgf_revise;

namespace {

constexpr s32 NO_CLASS = -1;
constexpr u32 ORDER_BYTES = SENTO_UNITS, FIRST_ACTORS = 3;

u32 command_of(u32 table, u32 unit) { return table + SentoCommandRec::SIZE * unit; }

// The weapon a command attacks with: a weapon attack's weapon, or the
// weapon a charge attack fires unless the attack is of charge class 2;
// -1 for none.
s32 attack_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 cmd) {
    u8 kind = SentoCommandRec::kind.get(c, cmd);
    if (kind == CMD_WEAPON) return SentoCommandRec::id.get(c, cmd);
    if (kind != CMD_CHARGE) return -1;
    u16 weapon = SentoCommandRec::id2.get(c, cmd);
    if (weapon == 0xFFFF) return -1;
    if (sento_call(c, self, L, L.BLGF_QueryChargeCategory, (u32)SentoCommandRec::id.get(c, cmd)) == 2) return -1;
    return weapon;
}

// A weapon's equipment record (bit 15 of the id is a flag, not part of
// it); 0 when the id names no item or the item no equipment record.
u32 weapon_equip(EeCtx* c, s32 weapon) {
    u32 item = (u32)weapon & 0x7FFF;
    if (item >= GlbItemRec::COUNT) return 0;
    u32 e = GlbItemRec::index.get(c, GlbItemRec::at(item));
    return e < GlbEquipRec::COUNT ? GlbEquipRec::at(e) : 0;
}

s32 weapon_class(EeCtx* c, u32 self, const SentoLayout& L, u32 equip) {
    if (!equip) return NO_CLASS;
    return sento_call(c, self, L, L.BLGF_QueryWeapon, (u32)GlbEquipRec::category.get(c, equip));
}
s32 bullet_class(EeCtx* c, u32 self, const SentoLayout& L, u32 equip) {
    return sento_call(c, self, L, L.BLGF_QueryBullet, (u32)GlbEquipRec::weaponDisplay.get(c, equip));
}

// One more member of a (count, bits) pair of the summary: the count raised
// and bit b added to the set.
void tally(EeCtx* c, u32 w, const Field<u8>& count, const Field<u8>& bits, u32 b) {
    count.set(c, w, (u8)(count.get(c, w) + 1));
    bits.set(c, w, (u8)(bits.get(c, w) | b));
}

// Marks the enemies among a command's targets into a (count, bits) pair
// of the summary: a count grows once per enemy.
void mark_targets(EeCtx* c, u32 self, const SentoLayout& L, u32 cmd, u32 w, const Field<u8>& count,
                  const Field<u8>& bits) {
    for (u32 k = 0; k < SentoCommandRec::TARGETS; k++) {
        u8 t = ld<u8>(c, cmd + SentoCommandRec::targets.off + k);
        if (t == SENTO_NO_UNIT) break;
        if (!sento_enemy_side(t)) continue;
        u32 b = bit((u32)sento_call(c, self, L, L.BLGF_GetLogicNo, (u32)t) & 0xFF);
        if (!(bits.get(c, w) & b)) tally(c, w, count, bits, b);
    }
}

// The target code of an enemy's command: one unit becomes its logic
// number, two or more of one side that side, both sides 13, none 14.
u8 target_code(EeCtx* c, u32 self, const SentoLayout& L, u32 cmd) {
    u32 friends = 0, enemies = 0;
    for (u32 k = 0; k < SentoCommandRec::TARGETS; k++) {
        u8 t = ld<u8>(c, cmd + SentoCommandRec::targets.off + k);
        if (t == SENTO_NO_UNIT) break;
        (sento_enemy_side(t) ? enemies : friends)++;
    }
    auto first = [&] { return (u8)sento_call(c, self, L, L.BLGF_GetLogicNo, (u32)ld<u8>(c, cmd + 1)); };
    if (friends == 0) {
        if (enemies == 0) return BLGF_NO_TARGET;
        if (enemies == 1) return (u8)(BLGF_ENEMY0 + first());
        return BLGF_ALL_ENEMIES;
    }
    if (enemies != 0) return BLGF_BOTH_SIDES;
    return friends == 1 ? first() : BLGF_ALL_PLAYERS;
}

}  // namespace

// (table): the turn command table, 12 records by unit number.
void BLGF_AnalyzeTurnCommand_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_AnalyzeTurnCommand);
    u32 table = arg(c, 0);
    u32 w = blgf::work(c, L);
    u32 mikata = mikata_count(c, w), entries = entry_count(c, w);

    // The acting order, reduced to the first three player units.
    {
        GuestFrame f(c, ORDER_BYTES);
        u32 order = f.addr(0);
        sento_call(c, self, L, L.SK_TurnUserMake, order, table);
        u32 n = 0;
        for (u32 p = 0; p < ORDER_BYTES; p++) {
            u8 unit = ld<u8>(c, order + p);
            if (unit == SENTO_NO_UNIT) break;
            if (unit >= SENTO_PARTY || n >= FIRST_ACTORS) continue;
            // Every record of the unit is taken, not only the first.
            for (u32 k = 0; k < mikata; k++) {
                u32 m = BlgfWork::mikata(w, k);
                if (BlgfMikataRec::unit.get(c, m) != unit) continue;
                st<u8>(c, w + BlgfWork::firstActors.off + n, BlgfMikataRec::index.get(c, m));
                n++;
            }
        }
    }

    // The player side's weapon attacks, in record order.
    for (u32 k = 0; k < mikata; k++) {
        u32 m = BlgfWork::mikata(w, k);
        u32 cmd = command_of(table, BlgfMikataRec::unit.get(c, m));
        s32 weapon = attack_weapon(c, self, L, cmd);
        if (weapon < 0) continue;
        u32 equip = weapon_equip(c, weapon);
        u32 me = bit(BlgfMikataRec::index.get(c, m));
        s32 cls = weapon_class(c, self, L, equip);
        if (cls == 0) {
            tally(c, w, BlgfWork::meleeCount, BlgfWork::meleeUnits, me);
            mark_targets(c, self, L, cmd, w, BlgfWork::meleeAimed, BlgfWork::meleeAimedBits);
        } else if (cls == 1) {
            tally(c, w, BlgfWork::shotCount, BlgfWork::shotUnits, me);
            mark_targets(c, self, L, cmd, w, BlgfWork::shotAimed, BlgfWork::shotAimedBits);
            s32 bullet = bullet_class(c, self, L, equip);
            if (bullet == 0) {
                tally(c, w, BlgfWork::shot0Count, BlgfWork::shot0Units, me);
                mark_targets(c, self, L, cmd, w, BlgfWork::shot0Aimed, BlgfWork::shot0AimedBits);
            } else if (bullet == 1) {
                tally(c, w, BlgfWork::shot1Count, BlgfWork::shot1Units, me);
                mark_targets(c, self, L, cmd, w, BlgfWork::shot1Aimed, BlgfWork::shot1AimedBits);
            }
        }
    }

    // The enemies' own close-combat attacks.
    for (u32 i = 0; i < entries; i++) {
        u32 e = BlgfWork::entry(w, i);
        u32 cmd = command_of(table, SENTO_ENEMY0 + BlgfLogicData::slot.get(c, e));
        s32 weapon = attack_weapon(c, self, L, cmd);
        if (weapon < 0 || weapon_class(c, self, L, weapon_equip(c, weapon)) != 0) continue;
        tally(c, w, BlgfWork::enemyMeleeCount, BlgfWork::enemyMeleeUnits, bit(BlgfLogicData::index.get(c, e)));
    }

    // The enemies' commands into their logic commands; +6 and +7 stay.
    for (u32 i = 0; i < entries; i++) {
        u32 e = BlgfWork::entry(w, i);
        u32 cmd = command_of(table, SENTO_ENEMY0 + BlgfLogicData::slot.get(c, e));
        u32 lc = BlgfWork::command(w, i);
        BlgfLogicCommand::kind.set(c, lc, SentoCommandRec::kind.get(c, cmd));
        BlgfLogicCommand::target.set(c, lc, target_code(c, self, L, cmd));
        BlgfLogicCommand::id.set(c, lc, SentoCommandRec::id.get(c, cmd));
        BlgfLogicCommand::id2.set(c, lc, SentoCommandRec::id2.get(c, cmd));
    }
}

// (unit) -> a player unit's logic number or an enemy's entry index; 0 when
// the unit has no record.
void BLGF_GetLogicNo_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 w = blgf::work(c, L);
    if (!sento_enemy_side(unit)) {
        for (u32 k = 0, n = mikata_count(c, w); k < n; k++) {
            u32 m = BlgfWork::mikata(w, k);
            if (BlgfMikataRec::unit.get(c, m) == unit) return ret(c, (s32)BlgfMikataRec::index.get(c, m));
        }
        return ret(c, 0);
    }
    for (u32 i = 0, n = entry_count(c, w); i < n; i++) {
        u32 e = BlgfWork::entry(w, i);
        if (BlgfLogicData::slot.get(c, e) == unit - SENTO_ENEMY0) return ret(c, (s32)BlgfLogicData::index.get(c, e));
    }
    ret(c, 0);
}

SENTO_AI_REGISTER(turn_analysis, "the turn command analysis", turn_analysis_funcs);

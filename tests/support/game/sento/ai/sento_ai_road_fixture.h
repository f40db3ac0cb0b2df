// A whole battle for a full AI pass over the real bodies: three front-line
// party units and five enemies with realistic global game data (pilots with
// learned techniques and charge attacks, Vreks equipped with real weapon
// items, enemy kind records with their logic bytes), the technique and
// charge-attack master records, and every table of the battle module that
// a pass reads, filled with the fixture image's label and routine addresses.
//
//     class RoadTest : public AiRoadFixture {};
//     TEST_F(RoadTest, X) {
//         road_battle();
//         seed_draw(1);
//         run(S.BLGF_BattleLogic, {records, classes});
//     }
//
// A benchmark builds the same battle: derive, call SetUp() and
// road_battle() once.
#pragma once
#include <initializer_list>
#include <vector>

#include "game/sento/ai/charge_weapons.h"
#include "game/sento/ai/revise_records.h"
#include "game/sento/units/item_common.h"
#include "support/game/sento/sento_ai_tables.h"
#include "support/game/sento/sento_fixture.h"

class AiRoadFixture : public SentoFixture {
public:
    static constexpr u16 NONE = 0xFFFF;
    static constexpr u32 ENEMIES = 5, PARTY = 3;

    // A weapon item: its item id, weapon kind (GlbEquipRec +15), charge
    // need and power; its equipment record is item - WEAPON_ITEM0 + WEAPON_EQUIP0.
    struct Weapon {
        u16 item;
        u8 kind, need;
        s16 power;
    };
    static constexpr u16 WEAPON_ITEM0 = 100, WEAPON_EQUIP0 = 20;
    // Melee kinds are below 5; 5-26 shoot.
    static constexpr Weapon WEAPONS[] = {
        {100, 1, 0, 40}, {101, 3, 1, 55}, {102, 2, 2, 70}, {103, 8, 0, 35},
        {104, 12, 1, 50}, {105, 18, 2, 80}, {106, 22, 3, 95}, {107, 0, 0, 30},
    };

    // A technique: id, group code (GlbTechRec +26, which the group table
    // turns into the same group number), TP cost, area code (+27, 1 a whole
    // side) and first effect code.
    struct Tech {
        u16 id;
        u8 group, cost, area, effect;
    };
    static constexpr Tech TECHS[] = {
        {2, 0, 6, 0, 0},     {3, 0, 10, 1, 0},   {5, 1, 8, 0, 1},    {6, 1, 14, 1, 1},
        {10, 2, 9, 0, 2},    {11, 3, 12, 0, 3},  {12, 4, 11, 1, 2},  {13, 5, 7, 0, 4},
        {14, 6, 9, 0, 5},    {15, 6, 13, 1, 6},  {16, 7, 8, 0, 7},   {17, 8, 10, 0, 8},
        {18, 11, 6, 0, 9},   {19, 11, 12, 1, 9}, {20, 11, 18, 0, 9}, {21, 11, 24, 1, 9},
        {22, 9, 5, 0, 10},   {23, 10, 6, 0, 11}, {24, 9, 8, 1, 10},  {25, 10, 9, 1, 11},
        {26, 12, 20, 0, 12}, {30, 5, 11, 1, 4},  {31, 7, 12, 1, 7},  {40, 13, 10, 0, 13},
        {41, 13, 16, 1, 13}, {45, 15, 30, 1, 0}, {46, 14, 15, 0, 14}, {52, 11, 30, 1, 9},
    };

    // A charge attack: id, group code (GlbChargeRec +26), cost, weapon
    // condition (+25: 255 always, 5 any ranged weapon, 0 a sword) and area.
    struct Charge {
        u16 id;
        u8 group, cost, cond, area, effect;
    };
    static constexpr Charge CHARGES[] = {
        {20, 0, 1, 255, 0, 0}, {21, 0, 2, 0, 0, 0},   {24, 1, 1, 5, 0, 0},   {25, 1, 3, 5, 1, 0},
        {28, 3, 2, 5, 0, 1},   {29, 2, 2, 255, 0, 0}, {36, 4, 3, 255, 1, 2}, {40, 5, 2, 255, 0, 4},
        {50, 6, 2, 255, 0, 4}, {51, 6, 3, 255, 1, 5}, {60, 7, 2, 255, 0, 9}, {62, 8, 3, 255, 1, 9},
        {70, 9, 4, 255, 1, 10}, {75, 10, 4, 255, 0, 11},
    };

    void SetUp() override { SentoFixture::SetUp(); }

    // The whole battle: masters, units and tables.
    void road_battle() {
        masters();
        party_units();
        enemy_units();
        pattern_tables();
        query_tables();
        support_tables();
        decider_tables();
        revise_tables();
        calls.clear();
    }

    // The turn command table of BLGF_BattleLogic2: the party's commands
    // (unit 0 a sword at unit 6, unit 1 a rifle at unit 7, unit 2 a
    // technique at unit 8), the first pass's enemy records (units 6-10),
    // the other records empty.
    u32 turn_table(u32 enemy_records) {
        u32 t = scratch(12 * SentoCommandRec::SIZE);
        for (u32 u = 0; u < 12; u++) {
            u32 r = t + SentoCommandRec::SIZE * u;
            for (u32 k = 0; k < SentoCommandRec::SIZE; k++) wr8(c, r + k, 0xFF);
        }
        const struct {
            u8 kind;
            u16 id;
            u8 target;
        } party_cmds[PARTY] = {{CMD_WEAPON, 100, 6}, {CMD_WEAPON, 104, 7}, {CMD_TECH, 10, 8}};
        for (u32 u = 0; u < PARTY; u++) {
            u32 r = t + SentoCommandRec::SIZE * u;
            SentoCommandRec::unit.set(c, r, (u8)u);
            SentoCommandRec::targets.set(c, r, 0, party_cmds[u].target);
            SentoCommandRec::kind.set(c, r, party_cmds[u].kind);
            SentoCommandRec::id.set(c, r, party_cmds[u].id);
        }
        for (u32 k = 0; k < ENEMIES * SentoCommandRec::SIZE; k++)
            wr8(c, t + SENTO_ENEMY0 * SentoCommandRec::SIZE + k, rd8(c, enemy_records + k));
        return t;
    }

    // Bytes at a guest address, for comparisons.
    std::vector<u8> bytes(u32 a, u32 n) const {
        std::vector<u8> v;
        for (u32 k = 0; k < n; k++) v.push_back((u8)rd8(c, a + k));
        return v;
    }

protected:
    // Words at consecutive addresses: the addresses of these rows.
    void put_words(const std::vector<SentoTableWord>& words) {
        for (const SentoTableWord& w : words) st<u32>(c, at(*w.table) + 4 * w.entry, fn(*w.row));
    }
    void put_rows(u32 table, std::initializer_list<const Off*> rows) {
        u32 k = 0;
        for (const Off* r : rows) st<u32>(c, table + 4 * k++, fn(*r));
    }
    void put_s8(u32 a, std::initializer_list<s8> v) {
        u32 k = 0;
        for (s8 x : v) wr8(c, a + k++, (u8)x);
    }

    // ---- masters -------------------------------------------------------------
    void masters() {
        for (const Weapon& w : WEAPONS) {
            u32 r = GlbItemRec::at(w.item);
            GlbItemRec::itemClass.set(c, r, 1);
            u16 index = (u16)(w.item - WEAPON_ITEM0 + WEAPON_EQUIP0);
            GlbItemRec::index.set(c, r, index);
            u32 q = GlbEquipRec::at(index);
            GlbEquipRec::chargeNeed.set(c, q, w.need);
            GlbEquipRec::power.set(c, q, w.power);
            GlbEquipRec::hitChance.set(c, q, 90);
            GlbEquipRec::critBonus.set(c, q, 5);
            GlbEquipRec::mountKind.set(c, q, 0);
            GlbEquipRec::category.set(c, q, w.kind);
            GlbEquipRec::weaponDisplay.set(c, q, w.kind);
        }
        // Body parts of the party's Vreks: items 300-302, part records 1-3.
        for (u16 k = 0; k < 3; k++) {
            u32 r = GlbItemRec::at((u16)(300 + k));
            GlbItemRec::itemClass.set(c, r, 2);
            GlbItemRec::index.set(c, r, (u16)(1 + k));
            u32 p = GlbPartsRec::at(1 + k);
            GlbPartsRec::kind.set(c, p, 0);
            GlbPartsRec::hp.set(c, p, (s16)(300 + 50 * k));
            GlbPartsRec::charge.set(c, p, 6);
            GlbPartsRec::melee.set(c, p, 20), GlbPartsRec::shooting.set(c, p, 18);
            GlbPartsRec::armour.set(c, p, 15), GlbPartsRec::speed.set(c, p, (s16)(10 + 3 * k));
            GlbPartsRec::equipItem.set(c, p, NONE);
        }
        for (const Tech& t : TECHS) {
            u32 r = GlbTechRec::at(t.id);
            GlbTechRec::tpCost.set(c, r, t.cost);
            GlbTechRec::techKind.set(c, r, t.group);
            GlbTechRec::targetKind.set(c, r, t.area);
            GlbTechRec::effects.set(c, r, 0, t.effect);
            GlbTechRec::effects.set(c, r, 1, 0xFF);
            GlbTechRec::effects.set(c, r, 2, 0xFF);
        }
        // The target rule of each technique, as the rule table's jump words:
        // the damaging and inflicting groups (0-4) aim at the other side,
        // every other technique at the own.
        using namespace sento_items::tech_rule;
        for (u32 id = 0; id < GlbTechRec::COUNT; id++)
            jump_table(S.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, {OWN_SIDE + 1}, id);
        for (const Tech& t : TECHS) {
            u32 rule = t.group <= 4 ? OPPONENT : OWN_SIDE;
            jump_table(S.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, {rule + 1}, t.id);
        }
        for (const Charge& a : CHARGES) {
            u32 r = GlbChargeRec::at(a.id);
            GlbChargeRec::cost.set(c, r, a.cost);
            GlbChargeRec::kind.set(c, r, a.cond);
            GlbChargeRec::chargeKind.set(c, r, a.group);
            GlbChargeRec::targetKind.set(c, r, a.area);
            GlbChargeRec::effects.set(c, r, 0, a.effect);
            GlbChargeRec::effects.set(c, r, 1, 0xFF);
            GlbChargeRec::effects.set(c, r, 2, 0xFF);
            GlbChargeRec::power.set(c, r, 40);
        }
        // Every ruled charge attack may be carried by any weapon.
        for (u32 k = 0; k < 90; k++) jump_table(S.SentoNaibu_ChargeBukiTbl, CHARGE_WEAPON_CASES, {6}, k);
    }

    // Equipment list `list` (a Vrek record's +equip): the weapons at
    // positions 0, 1, ..., the rest empty.
    void equip(u32 list, std::initializer_list<u16> items) {
        u32 k = 0;
        for (u16 it : items) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, k), (u16)k);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, k), it);
            k++;
        }
        for (; k < GlbEquipEntry::COUNT; k++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, k), NONE);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, k), NONE);
        }
    }
    // A learned list of `room` u16 ids from `first`, NONE after them.
    void learned(u32 first, u32 room, std::initializer_list<u16> ids) {
        u32 k = 0;
        for (u16 id : ids) st<u16>(c, first + 2 * k++, id);
        for (; k < room; k++) st<u16>(c, first + 2 * k, NONE);
    }
    std::vector<u16> all_techs() const {
        std::vector<u16> v;
        for (const Tech& t : TECHS) v.push_back(t.id);
        return v;
    }

    // ---- the party: members 0-2 in slots 0-2, characters 1-3 -----------------
    void party_units() {
        const s16 hp[] = {260, 180, 90}, tp[] = {40, 24, 12};
        for (u32 s = 0; s < PARTY; s++) {
            u8 ch = (u8)(s + 1);
            party(s, s, ch, hp[s], tp[s], (s8)(2 + s));
            u32 p = GlbPilotRec::at(ch);
            GlbPilotRec::level.set(c, p, (u8)(10 + s));
            GlbPilotRec::maxTp.set(c, p, 50);
            GlbPilotRec::melee.set(c, p, (s16)(20 + 4 * s)), GlbPilotRec::shooting.set(c, p, (s16)(24 - 3 * s));
            GlbPilotRec::reaction.set(c, p, (s16)(15 + 5 * s));
            GlbPilotRec::intelligence.set(c, p, (s16)(18 + 6 * s)), GlbPilotRec::spirit.set(c, p, (s16)(22 - 2 * s));
            // Member 1 heals (techniques 18 and 20), member 2 cures.
            if (s == 0) learned(GlbPilotRec::techs.at(p), 28, {2, 5});
            if (s == 1) learned(GlbPilotRec::techs.at(p), 28, {18, 20, 3});
            if (s == 2) learned(GlbPilotRec::techs.at(p), 28, {22, 23, 10});
            learned(GlbPilotRec::charges.at(p), 14, {20, 24});
            u32 v = GlbVrekRec::at(ch);
            GlbVrekRec::charge.set(c, v, 6);
            GlbVrekRec::maxHp.set(c, v, 300);
            GlbVrekRec::melee.set(c, v, 30), GlbVrekRec::shooting.set(c, v, 28);
            GlbVrekRec::armour.set(c, v, (s16)(20 + 5 * s)), GlbVrekRec::speed.set(c, v, (s16)(12 + 4 * s));
            if (s == 0) equip(v + GlbVrekRec::equip, {100, 103});
            if (s == 1) equip(v + GlbVrekRec::equip, {104, 105});
            if (s == 2) equip(v + GlbVrekRec::equip, {101});
            GlbVrekRec::parts.set(c, v, 0, (u16)(300 + s));
            for (u32 j = 1; j < 10; j++) GlbVrekRec::parts.set(c, v, j, NONE);
            GlbVrekRec::abilities.set(c, v, s == 2 ? 0x03u : 0u);
        }
    }

    // ---- five enemies: kinds 40-44, Vreks and pilots 1-5 ---------------------
    void enemy_units() {
        // Logic kind, charge mode, target rule, behaviour by enemy.
        const u8 logic[ENEMIES][4] = {{1, 1, 0, 0}, {2, 2, 6, 1}, {3, 3, 1, 2}, {4, 0, 7, 3}, {0, 8, 2, 4}};
        const s32 hp[] = {900, 420, 1500, 300, 1100};
        const s8 charge[] = {3, 1, 5, 2, 4}, max_charge[] = {8, 6, 10, 7, 9};
        const std::initializer_list<u16> weapons[] = {
            {100, 101, 102, 103, 104, 105}, {103, 104, 105, 106, 100, 107}, {101, 102, 105, 106, 107, 104},
            {100, 107, 103, 104, 105, 106}, {102, 101, 100, 106, 105, 103},
        };
        std::vector<u16> techs = all_techs();
        for (u32 e = 0; e < ENEMIES; e++) {
            u16 no = (u16)(40 + e), n = (u16)(1 + e);
            enemy(e, no, hp[e], n, n, (s16)(40 + 10 * e), charge[e]);
            // The battle's start sets each enemy's gauge maximum.
            run(S.SentoNaibu_SetMaxCharge, {SENTO_ENEMY0 + e, (u32)max_charge[e]});
            u32 k = GlbEnemyKindRec::at(no);
            put(k + 16, {logic[e][0], logic[e][1], logic[e][2], logic[e][3]});
            u32 p = GlbEnemyPilotRec::at(n);
            GlbEnemyPilotRec::maxTp.set(c, p, (u16)(60 + 10 * e));
            GlbEnemyPilotRec::melee.set(c, p, (s16)(18 + 3 * e)), GlbEnemyPilotRec::shooting.set(c, p, (s16)(20 + 2 * e));
            GlbEnemyPilotRec::reaction.set(c, p, (s16)(10 + 7 * e));
            GlbEnemyPilotRec::intelligence.set(c, p, (s16)(15 + 4 * e)), GlbEnemyPilotRec::spirit.set(c, p, (s16)(16 + e));
            // Every technique of the masters (28, a full list), rotated by enemy.
            u32 t = GlbEnemyPilotRec::techs.at(p);
            for (u32 j = 0; j < 28; j++) st<u16>(c, t + 2 * j, techs[(j + 5 * e) % techs.size()]);
            // Every charge attack (14, a full list), rotated by enemy.
            u32 a = GlbEnemyPilotRec::charges.at(p);
            for (u32 j = 0; j < 14; j++) st<u16>(c, a + 2 * j, CHARGES[(j + 3 * e) % 14].id);
            u32 v = GlbEnemyVrekRec::at(n);
            GlbEnemyVrekRec::maxHp.set(c, v, (u32)(hp[e] + 300));
            GlbEnemyVrekRec::melee.set(c, v, (s16)(25 + 5 * e)), GlbEnemyVrekRec::shooting.set(c, v, (s16)(30 - 2 * e));
            GlbEnemyVrekRec::armour.set(c, v, (s16)(18 + 3 * e)), GlbEnemyVrekRec::speed.set(c, v, (s16)(40 - 5 * e));
            GlbEnemyVrekRec::size.set(c, v, 10);
            equip(v + GlbEnemyVrekRec::equip, weapons[e]);
            // Part ids: none, but enemy 2's Vrek carries charge-weapon group 3.
            for (u32 j = 0; j < 10; j++) GlbEnemyVrekRec::parts.set(c, v, j, NONE);
            if (e == 2) GlbEnemyVrekRec::parts.set(c, v, 0, 3);
            GlbEnemyVrekRec::abilities.set(c, v, e == 4 ? 0x0Cu : 0u);
        }
    }

    // ---- the logic driver and the weighted choice ----------------------------
    // Pattern routine numbers.
    enum : s16 { BOSS, HEAL_SELF, HEAL_ALLY, CURE_SELF, CURE_ALLY, CHARGE_HEAL_SELF, CHARGE_HEAL_ALLY, SPEND_LOW_HP,
                 LOW_HP_TECH, WEIGHTED };
    struct Rule {
        s16 routine, threshold, chance;
    };
    u32 rules(std::initializer_list<Rule> list) {
        u32 a = scratch(BlgfPatternRule::SIZE * (u32)(list.size() + 1));
        u32 r = a;
        for (const Rule& x : list) {
            BlgfPatternRule::routine.set(c, r, x.routine);
            BlgfPatternRule::threshold.set(c, r, x.threshold);
            BlgfPatternRule::chance.set(c, r, x.chance);
            r += BlgfPatternRule::SIZE;
        }
        BlgfPatternRule::routine.set(c, r, -1);
        return a;
    }
    void pattern_tables() {
        put_words(ai_routine_words(S));
        u32 lists[] = {
            rules({{BOSS, 0, 0}, {WEIGHTED, 0, 0}}),
            rules({{HEAL_SELF, 40, 80}, {CURE_SELF, 0, 60}, {WEIGHTED, 0, 0}}),
            rules({{HEAL_ALLY, 50, 70}, {CURE_ALLY, 0, 50}, {CHARGE_HEAL_SELF, 35, 60}, {SPEND_LOW_HP, 30, 0},
                   {WEIGHTED, 0, 0}}),
            rules({{CHARGE_HEAL_ALLY, 45, 60}, {LOW_HP_TECH, 25, 50}, {WEIGHTED, 0, 0}}),
            rules({{SPEND_LOW_HP, 60, 0}, {WEIGHTED, 0, 0}}),
        };
        for (u32 k = 0; k < 5; k++) st<u32>(c, at(S.BlgfPatternListTbl) + 4 * k, lists[k]);
        // Charge modes 0-8: {chance added, chance per level, low, high}.
        const s8 modes[9][4] = {{0, 0, 0, 0},   {20, 4, 1, 0},  {35, 5, 2, -1}, {15, 2, 1, 3}, {50, 8, 0, 0},
                                {25, 3, 2, 4},  {100, 0, 1, 0}, {100, 0, 2, 0}, {30, 4, 1, 0}};
        for (u32 m = 0; m < 9; m++)
            put_s8(at(S.BlgfChargeModeTbl) + 4 * m, {modes[m][0], modes[m][1], modes[m][2], modes[m][3]});
        const s8 defend[] = {30, 40, 50, 20, 60};
        for (u32 k = 0; k < 5; k++) wr8(c, at(S.BlgfDefendChanceTbl) + 2 * k, (u8)defend[k]);

        // Class weights by behaviour 0-7 (weapon, shooting, techniques, any).
        const s8 weights[8][4] = {{40, 20, 30, 10}, {20, 40, 20, 20}, {10, 10, 60, 20}, {30, 30, 0, 40},
                                  {25, 25, 25, 25}, {60, 0, 20, 20}, {30, 30, 40, 0}, {0, 40, 0, 60}};
        for (u32 b = 0; b < 8; b++)
            put_s8(at(S.BlgfWeightTbl) + 4 * b, {weights[b][0], weights[b][1], weights[b][2], weights[b][3]});
        // No boss pilots: the boss table ends at once.
        st<s16>(c, at(S.BlgfBossTbl), -1);
    }

    // ---- the target picks, the queries and the groupings ---------------------
    void query_tables() {
        put_words(ai_query_words(S));
    }

    // ---- the support target test and the charge state test -------------------
    void effect_table(const Off& row, std::initializer_list<std::pair<s32, u32>> rows) {
        u32 a = at(row);
        for (auto [kind, mask] : rows) {
            st<s32>(c, a, kind), st<u32>(c, a + 4, mask);
            a += 8;
        }
        st<s32>(c, a, -1), st<u32>(c, a + 4, 0);
    }
    void support_tables() {
        // Groups 2-13: infliction (2-4), grants (5-8), cures (9, 10), HP
        // (11), revival (12), charge (13).
        put_rows(at(S.BlgfTechTargetGroupTbl),
                 {&S.BLGF_QueryTechnicTarget_574, &S.BLGF_QueryTechnicTarget_65C, &S.BLGF_QueryTechnicTarget_574,
                  &S.BLGF_QueryTechnicTarget_488, &S.BLGF_QueryTechnicTarget_488, &S.BLGF_QueryTechnicTarget_488,
                  &S.BLGF_QueryTechnicTarget_488, &S.BLGF_QueryTechnicTarget_1C0, &S.BLGF_QueryTechnicTarget_2AC,
                  &S.BLGF_QueryTechnicTarget_10C, &S.BLGF_QueryTechnicTarget_760, &S.BLGF_QueryTechnicTarget_3AC});
        effect_table(S.BlgfPilotCureTbl, {{10, 0xC000}, {11, 0x2000}});
        effect_table(S.BlgfVrekCureTbl, {{11, 0xA8000000}, {10, 0x00540000}});
        effect_table(S.BlgfVrekGrantTbl, {{4, 0x00800000}, {5, 0x00400000}, {7, 0x00200000}, {8, 0x00100000}});
        effect_table(S.BlgfPilotInflictTbl, {{2, 0x4000}, {3, 0x8000}});
        effect_table(S.BlgfVrekInflictTbl, {{3, 0x20000000}, {2, 0x08000000}});
        effect_table(S.ChargeGrantStateTable, {{4, 0x00800000}, {5, 0x00400000}});
    }

    // ---- the deciders' constant lists ---------------------------------------
    void words(const Off& row, std::initializer_list<s32> v) {
        u32 k = 0;
        for (s32 x : v) st<s32>(c, at(row) + 4 * k++, x);
    }
    void decider_tables() {
        words(S.RandomSelect4ClassTbl, {0, 1, 2, 3});
        words(S.RandomSelect4SupportTbl, {-1, 8});
        words(S.RandomSelect3ClassTbl, {0, 1, 2});
        words(S.RandomSelect3TopTbl, {0, 1});
        words(S.RandomSelect3SearchTbl, {2, 5, 6});
        words(S.WeaponCharge0StepTbl, {1, 0});
        words(S.WeaponCharge0ChargeTbl, {0, 2});
        words(S.WeaponCharge0MoreTbl, {4, 5});
        words(S.WeaponCharge1StepTbl, {0, 1});
        words(S.WeaponCharge1ChargeTbl, {1, 3});
        words(S.WeaponCharge1MoreTbl, {4, 10});
    }

    // ---- the revision pass ---------------------------------------------------
    void revise_tables() {
        // Charge-weapon group 3: charge attacks 24 and 28 fire weapon 105.
        for (u32 r = 0; r < BlgfChargeWeaponRec::COUNT; r++) {
            u32 row = at(S.BlgfChargeWeaponTbl) + BlgfChargeWeaponRec::SIZE * r;
            st<s16>(c, row, (s16)(r == 0 ? 3 : 0x7000 + r));
            for (u32 k = 0; k < BlgfChargeWeaponRec::PAIRS; k++) {
                st<s16>(c, BlgfChargeWeaponRec::pair_charge(row, k), 0x7FFF);
                st<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, k), -1);
            }
            if (r == 0) {
                st<s16>(c, BlgfChargeWeaponRec::pair_charge(row, 0), 24), st<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, 0), 105);
                st<s16>(c, BlgfChargeWeaponRec::pair_charge(row, 1), 28), st<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, 1), 105);
            }
        }
        // Revise patterns 0-11: charge attacks in order of preference.
        const std::initializer_list<u16> patterns[12] = {
            {50, 51}, {40}, {60, 62}, {70}, {75, 36}, {24, 25}, {20, 21}, {28}, {29, 20}, {62, 60}, {36}, {51, 50}};
        for (u32 p = 0; p < 12; p++) {
            u32 rec = at(S.BlgfRevisePatternTbl) + BlgfRevisePatternRec::SIZE * p;
            u32 k = 0;
            for (u16 id : patterns[p]) st<u16>(c, BlgfRevisePatternRec::id(rec, k++), id);
            for (; k < BlgfRevisePatternRec::IDS; k++) st<u16>(c, BlgfRevisePatternRec::id(rec, k), NONE);
        }
        // Restricted charge attacks: 70 and 75 one user a turn, 70 barring 62.
        const u16 restricted[7] = {70, 75, 901, 902, 903, 904, 905};
        for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) {
            u32 r = at(S.BlgfReviseFlagTbl) + BlgfReviseFlagRec::SIZE * j;
            BlgfReviseFlagRec::flag.set(c, r, 0);
            BlgfReviseFlagRec::id.set(c, r, restricted[j]);
            for (u32 k = 0; k < BlgfReviseFlagRec::CONFLICTS; k++)
                st<u16>(c, BlgfReviseFlagRec::conflict(r, k), j == 0 && k == 0 ? (u16)62 : NONE);
        }
        // Target rule of charge attacks 15-91: a support (groups 5-10) aims
        // at its user, or at the user's side when it reaches a side; an
        // attack is refused (it keeps the target it has).
        for (u16 id = BLGF_TARGET_RULE_FIRST; id <= BLGF_TARGET_RULE_LAST; id++) {
            const Off* o = &S.BLGF_LogicReviseTarget_4C;
            for (const Charge& a : CHARGES)
                if (a.id == id && a.group >= 5)
                    o = a.area == 1 ? &S.BLGF_LogicReviseTarget_40 : &S.BLGF_LogicReviseTarget_30;
            st<u32>(c, at(S.BlgfReviseTargetTbl) + 4 * (id - BLGF_TARGET_RULE_FIRST), fn(*o));
        }
    }
};

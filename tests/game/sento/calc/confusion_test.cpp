#include <map>
#include <set>
#include <vector>

#include "game/sento/ai/charge_weapons.h"
#include "support/game/sento/sento_fixture.h"

using Cmd = SentoCommandRec;

namespace {
// The draw that SK_AutoCommandMake reads as x (0..127), and the draw that
// scales to k of 0..n-1.
u32 x_draw(u32 x) { return x << 25; }
u32 roll(u32 k, u32 n) { return (u32)((((u64)k << 24) + n - 1) / n) << 8; }
}  // namespace

// The unit data the automatic command asks stands as fakes answering from
// sets and lists; the keep and turn thresholds are 40 and 100 for both
// sides.
class ConfusionTest : public SentoFixture {
protected:
    std::set<u8> confused = {0, 6};
    std::map<u8, std::vector<std::pair<u16, u16>>> weapons;
    std::map<u8, std::vector<u16>> techs, charges;
    std::set<u16> unusable, shooting;
    std::set<std::pair<u16, u16>> charge_weapons;  // (weapon, charge) that fit
    std::set<u8> refused;                          // targets every target test refuses
    std::vector<std::vector<u32>> tests;           // target tests: user, target, id
    u32 cmd = 0;

    void SetUp() override {
        SentoFixture::SetUp();
        put(at(S.SentoConfusionRate), {40, 100, 0, 40, 100, 0});
        put(at(S.SentoConfusionCmdOrder), {1, 2, 3, 0});
        fake(fn(S.Naibu_CharJyotaiChk), [this](EeCtx* c) {
            ret(c, arg<u8>(c, 1) == 1 && confused.count(arg<u8>(c, 0)) ? 1 : 0);
        }, "Naibu_CharJyotaiChk");
        fake(fn(S.SentoNaibu_GetSobiBuki), [this](EeCtx* c) {
            const auto& v = weapons[arg<u8>(c, 0)];
            for (u32 k = 0; k < v.size(); k++)
                st<u16>(c, arg<u32>(c, 1) + 2 * k, v[k].first), st<u16>(c, arg<u32>(c, 2) + 2 * k, v[k].second);
            ret(c, (s32)v.size());
        }, "SentoNaibu_GetSobiBuki");
        auto list = [](std::map<u8, std::vector<u16>>& m) {
            return [&m](EeCtx* c) {
                const auto& v = m[arg<u8>(c, 0)];
                for (u32 k = 0; k < v.size(); k++) st<u16>(c, arg<u32>(c, 1) + 2 * k, v[k]);
                ret(c, (s32)v.size());
            };
        };
        fake(fn(S.SentoNaibu_GetShutokuTech), list(techs), "SentoNaibu_GetShutokuTech");
        fake(fn(S.SentoNaibu_GetShutokuCharge), list(charges), "SentoNaibu_GetShutokuCharge");
        auto usable = [this](EeCtx* c) { ret(c, unusable.count(arg<u16>(c, 1)) ? -1 : 0); };
        fake(fn(S.SentoNaibu_BukiShiyoChk), usable, "SentoNaibu_BukiShiyoChk");
        fake(fn(S.SentoNaibu_TechShiyoChk), usable, "SentoNaibu_TechShiyoChk");
        fake(fn(S.SentoNaibu_ChargeShiyoChk), usable, "SentoNaibu_ChargeShiyoChk");
        fake(fn(S.SentoNaibu_ChargeBukiChk), [this](EeCtx* c) {
            ret(c, charge_weapons.count({arg<u16>(c, 1), arg<u16>(c, 2)}) ? 0 : -1);
        }, "SentoNaibu_ChargeBukiChk");
        auto target = [this](EeCtx* c) {
            tests.push_back({arg<u8>(c, 0), arg<u8>(c, 1), arg<u16>(c, 2)});
            ret(c, refused.count(arg<u8>(c, 1)) ? -1 : 0);
        };
        fake(fn(S.SentoNaibu_SelectBukiTaishoChk), target, "SentoNaibu_SelectBukiTaishoChk");
        fake(fn(S.SentoNaibu_SelectTechTaishoChk), target, "SentoNaibu_SelectTechTaishoChk");
        fake(fn(S.SentoNaibu_SelectChargeTaishoChk), target, "SentoNaibu_SelectChargeTaishoChk");
        fake(fn(S.SK_ShagekiWeaponCheck), [this](EeCtx* c) {
            ret(c, shooting.count(arg<u16>(c, 0) & 0x7FFF) ? 1 : 0);
        }, "SK_ShagekiWeaponCheck");
        fake(fn(S.BLGF_LogicGetOrgBoneChargeWeapon), [](EeCtx* c) {
            ADD_FAILURE() << "the automatic command reads the released AI work";
            ret(c, 0);
        }, "BLGF_LogicGetOrgBoneChargeWeapon");
        // The charge-weapon table: no row has a group yet.
        u32 tbl = at(S.BlgfChargeWeaponTbl);
        for (u32 k = 0; k < BlgfChargeWeaponRec::SIZE * BlgfChargeWeaponRec::COUNT; k++) wr8(c, tbl + k, 0xFF);
        enemy(0, 3, 1000, 12, 4);
    }
    // Unit u's command: weapon 0x1234 on unit 9 and a second id 0x5678;
    // the target bytes after the first two hold 0x77.
    u32 command(u8 u) {
        cmd = scratch(Cmd::SIZE);
        Cmd::unit.set(c, cmd, u);
        for (u32 i = 0; i < 12; i++) Cmd::targets.set(c, cmd, i, 0x77);
        Cmd::kind.set(c, cmd, 9);
        Cmd::id.set(c, cmd, 0x1234);
        Cmd::id2.set(c, cmd, 0x5678);
        return cmd;
    }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v(n);
        for (u32 k = 0; k < n; k++) v[k] = rd8(c, a + k);
        return v;
    }
    // The draws: x, then a shuffle leaving the order as it is, then `more`.
    void draws(u32 x, std::initializer_list<u32> more) {
        script_draws({x_draw(x)});
        for (int k = 0; k < 20; k++) scripted.push_back(roll(0, 4)), scripted.push_back(roll(1, 4));
        for (u32 v : more) scripted.push_back(v);
    }
    void make(u8 u) { run(S.SK_AutoCommandMake, {command(u)}); }
    u8 kind() { return Cmd::kind.get(c, cmd); }
    u16 id() { return Cmd::id.get(c, cmd); }
    u16 id2() { return Cmd::id2.get(c, cmd); }
    u8 target() { return Cmd::targets.get(c, cmd, 0); }
    u8 flag(u32 u) { return rd8(c, at(S.SentoConfusionFlag) + u); }
    // A charge-weapon row: group and five (charge, weapon) pairs.
    void charge_row(u32 r, s16 group, std::vector<std::pair<s16, s16>> pairs) {
        u32 row = at(S.BlgfChargeWeaponTbl) + BlgfChargeWeaponRec::SIZE * r;
        st<s16>(c, row, group);
        for (u32 k = 0; k < BlgfChargeWeaponRec::PAIRS; k++)
            st<s16>(c, BlgfChargeWeaponRec::pair_charge(row, k), -1), st<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, k), -1);
        for (u32 k = 0; k < pairs.size(); k++)
            st<s16>(c, BlgfChargeWeaponRec::pair_charge(row, k), pairs[k].first),
                st<s16>(c, BlgfChargeWeaponRec::pair_weapon(row, k), pairs[k].second);
    }
};

// The whole table is kept; flags 0-10 are cleared; records 0-10 with a
// unit go to the automatic command, record 11 never.
TEST_F(ConfusionTest, CheckKeepsTheTableAndHandsOnEachCommand) {
    u32 table = scratch(Cmd::SIZE * Cmd::COUNT);
    for (u32 k = 0; k < Cmd::SIZE * Cmd::COUNT; k++) wr8(c, table + k, (u8)(k * 7 + 1));
    for (u32 u = 0; u < 12; u++) Cmd::unit.set(c, table + Cmd::SIZE * u, u == 1 || u == 5 ? 0xFF : (u8)u);
    for (u32 u = 0; u < 12; u++) wr8(c, at(S.SentoConfusionFlag) + u, 9);
    std::vector<u32> handed;
    fake(fn(S.SK_AutoCommandMake), [&](EeCtx* c) { handed.push_back(arg<u32>(c, 0)); }, "SK_AutoCommandMake");
    run(S.SK_ConfusionCheck, {table});
    EXPECT_EQ(bytes(at(S.SentoCommandSave), Cmd::SIZE * Cmd::COUNT), bytes(table, Cmd::SIZE * Cmd::COUNT));
    EXPECT_EQ(bytes(at(S.SentoConfusionFlag), 12), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}));
    std::vector<u32> want;
    for (u32 u : {0u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u}) want.push_back(table + Cmd::SIZE * u);
    EXPECT_EQ(handed, want);
}

// A pilot without confusion draws nothing; one that keeps its command
// draws once and gets no flag.
TEST_F(ConfusionTest, KeptCommands) {
    struct Case {
        u8 unit;
        bool confused;
        std::initializer_list<u32> draws;
    } cases[] = {{2, false, {}}, {0, true, {x_draw(39)}}, {6, true, {x_draw(0)}}};
    for (auto& k : cases) {
        wr8(c, at(S.SentoConfusionFlag) + k.unit, 0);
        confused = k.confused ? std::set<u8>{k.unit} : std::set<u8>{};
        script_draws(k.draws);
        u32 r = command(k.unit);
        std::vector<u8> before = bytes(r, Cmd::SIZE);
        run(S.SK_AutoCommandMake, {r});
        EXPECT_EQ(bytes(r, Cmd::SIZE), before) << (int)k.unit;
        EXPECT_EQ(flag(k.unit), 0) << (int)k.unit;
        EXPECT_TRUE(scripted.empty()) << (int)k.unit;
    }
}

// Each side has its own thresholds (party 40/100, enemies 10/20 here): the
// same draw keeps a party unit's command and turns an enemy. A turned
// enemy's close-combat attack goes to a neighbour; one not turned searches
// the party side; a party unit not turned searches the enemies.
TEST_F(ConfusionTest, ThresholdsBySide) {
    put(at(S.SentoConfusionRate), {40, 100, 0, 10, 20, 0});
    struct Case {
        u8 unit;
        u32 x;
        std::vector<u32> more;  // draws after the shuffle
        u8 want_kind, want_target, want_flag;
    } cases[] = {
        {0, 30, {}, 9, 0x77, 0},                                  // kept
        {6, 30, {roll(0, 1), roll(1, 2)}, CMD_WEAPON, 7, 1},      // turned: neighbour 7
        {6, 19, {roll(0, 1), roll(2, 3)}, CMD_WEAPON, 2, 1},      // not turned: party side
        {0, 99, {roll(0, 1), roll(3, 5)}, CMD_WEAPON, 9, 1},      // not turned: enemy side
    };
    for (auto& k : cases) {
        confused = {k.unit};
        weapons[k.unit] = {{200, 0}};
        wr8(c, at(S.SentoConfusionFlag) + k.unit, 0);
        if (k.more.empty())
            script_draws({x_draw(k.x)});
        else
            draws(k.x, {});
        for (u32 d : k.more) scripted.push_back(d);
        make(k.unit);
        EXPECT_EQ(kind(), k.want_kind) << (int)k.unit << " x " << k.x;
        EXPECT_EQ(target(), k.want_target) << (int)k.unit << " x " << k.x;
        EXPECT_EQ(flag(k.unit), k.want_flag) << (int)k.unit << " x " << k.x;
        EXPECT_TRUE(scripted.empty()) << (int)k.unit << " x " << k.x;
    }
}

// The confusion's whole draw script for a weapon attack: x; the shuffle,
// where a draw pair with a = b does not count; the weapon (the code-4
// weapon marked with bit 15); the start of the search on the enemy side.
TEST_F(ConfusionTest, TheDrawScriptOfAWeaponAttack) {
    put(at(S.SentoConfusionCmdOrder), {3, 2, 0, 1});
    weapons[0] = {{200, 0}, {201, 4}, {202, 0}};
    unusable = {202};
    refused = {8};
    script_draws({x_draw(40), roll(1, 4), roll(1, 4)});
    for (int k = 0; k < 19; k++) scripted.push_back(roll(0, 4)), scripted.push_back(roll(1, 4));
    scripted.push_back(roll(2, 4)), scripted.push_back(roll(3, 4));  // order 2, 3, 1, 0
    scripted.push_back(roll(1, 2));                                  // weapon 201, marked
    scripted.push_back(roll(2, 5));                                  // search from unit 8
    make(0);
    EXPECT_EQ(kind(), CMD_WEAPON);
    EXPECT_EQ(id(), 0x80C9);
    EXPECT_EQ(id2(), 0x5678);
    EXPECT_EQ(bytes(cmd + 1, 4), (std::vector<u8>{9, 0xFF, 0x77, 0x77}));
    EXPECT_EQ(tests, (std::vector<std::vector<u32>>{{0, 8, 201}, {0, 9, 201}}));
    EXPECT_EQ(flag(0), 1);
}

// The side search goes on from its start, wrapping round, and ends on the
// start when every unit is refused.
TEST_F(ConfusionTest, SideSearch) {
    struct Case {
        u8 unit;
        u32 start;
        std::set<u8> refused;
        u8 want;
    } cases[] = {
        {6, 2, {2}, 0}, {6, 0, {}, 0}, {6, 1, {0, 1, 2}, 1},
        {0, 4, {10}, 6}, {0, 3, {9, 10, 6, 7}, 8}, {0, 0, {6, 7, 8, 9, 10}, 6},
    };
    for (auto& k : cases) {
        weapons[k.unit] = {{200, 0}};
        refused = k.refused;
        draws(50, {roll(0, 1), roll(k.start, k.unit < 6 ? 5 : 3)});
        make(k.unit);
        EXPECT_EQ(target(), k.want) << (int)k.unit << " " << k.start;
    }
}

// A turned unit with a close-combat weapon hits a neighbour in its own
// line, or itself when the test refuses the neighbour; with a shooting
// weapon it searches its own side.
TEST_F(ConfusionTest, TurnedWeaponAttacks) {
    struct Case {
        u8 unit;
        u32 k, n;
        u8 want;
        bool refuse = false, shoot = false;
    } cases[] = {
        {0, 1, 2, 1}, {0, 1, 2, 0, true}, {1, 2, 3, 2}, {2, 0, 2, 1}, {4, 1, 2, 4}, {5, 0, 2, 4},
        {6, 1, 2, 7}, {10, 0, 2, 9}, {10, 1, 2, 10}, {8, 2, 3, 9}, {7, 0, 3, 6}, {6, 1, 2, 6, true},
        {0, 2, 3, 2, false, true}, {6, 4, 5, 10, false, true},
    };
    for (auto& k : cases) {
        confused = {k.unit};
        weapons[k.unit] = {{200, 0}};
        shooting = k.shoot ? std::set<u16>{200} : std::set<u16>{};
        refused = k.refuse ? std::set<u8>{k.want == k.unit ? (u8)(k.unit + 1) : k.want} : std::set<u8>{};
        draws(100, {roll(0, 1), roll(k.k, k.n)});
        make(k.unit);
        EXPECT_EQ(kind(), CMD_WEAPON) << (int)k.unit;
        EXPECT_EQ(target(), k.want) << (int)k.unit << " draw " << k.k;
    }
}

// The techniques the confusion allows and the side they go to: an own-side
// technique (group not 0-3 or 5, and not 57) goes to the user's side unless
// the unit is turned; any other technique the other way round.
TEST_F(ConfusionTest, Techniques) {
    GlbTechRec::techKind.set(c, GlbTechRec::at(20), 4);
    GlbTechRec::techKind.set(c, GlbTechRec::at(21), 5);
    GlbTechRec::techKind.set(c, GlbTechRec::at(57), 4);
    GlbTechRec::techKind.set(c, GlbTechRec::at(22), 3);
    struct Case {
        const char* what;
        u8 unit;
        bool turned;
        std::vector<u16> learned;
        u32 pick, of;  // the technique draw
        u16 want;
        bool own_side;  // the target is on the user's side
    } cases[] = {
        {"player: never 59-62", 0, false, {59, 60, 61, 62, 20}, 0, 1, 20, true},
        {"player turned: not 40-43, 57, 58", 0, true, {40, 43, 57, 58, 21}, 0, 1, 21, true},
        {"player turned, own-side", 0, true, {20}, 0, 1, 20, false},
        {"player not turned: 40 allowed", 0, false, {40}, 0, 1, 40, false},
        {"player: 57 is no own-side technique", 0, false, {57}, 0, 1, 57, false},
        {"enemy turned: not 40-43, 66", 6, true, {40, 66, 20}, 0, 1, 20, false},
        {"enemy turned: 59 allowed", 6, true, {59}, 0, 1, 59, true},
        {"enemy not turned: attack", 6, false, {41}, 0, 1, 41, false},
        {"enemy not turned: 66 allowed", 6, false, {66}, 0, 1, 66, false},
        {"enemy not turned: own-side", 6, false, {21, 20}, 1, 2, 20, true},
        {"enemy not turned: group 3 attacks", 6, false, {22}, 0, 1, 22, false},
    };
    for (auto& k : cases) {
        put(at(S.SentoConfusionCmdOrder), {2, 0, 1, 3});
        confused = {k.unit};
        techs[k.unit] = k.learned;
        tests.clear();
        bool party = (k.unit < 6) == k.own_side;
        draws(k.turned ? 100 : 50, {roll(k.pick, k.of), roll(0, party ? 3 : 5)});
        make(k.unit);
        EXPECT_EQ(kind(), CMD_TECH) << k.what;
        EXPECT_EQ(id(), k.want) << k.what;
        EXPECT_EQ(target(), party ? 0 : 6) << k.what;
        EXPECT_EQ(Cmd::targets.get(c, cmd, 1), 0xFF) << k.what;
        EXPECT_EQ(id2(), 0x5678) << k.what;
    }
}

// The weapon of a charge attack: none for one below 49 that does not
// shoot, else a weapon the attack fits (none fitting: the next kind, the
// command untouched but for kind 0); a turned unit never charges.
TEST_F(ConfusionTest, ChargeAttacks) {
    struct Case {
        const char* what;
        u16 charge;
        bool shoots, turned;
        std::set<std::pair<u16, u16>> fits;
        std::vector<u32> more;  // the draws after the charge pick
        u8 want_kind;
        u16 want_id2;
    } cases[] = {
        {"below 49, not shooting", 30, false, false, {{200, 30}}, {roll(0, 5)}, CMD_CHARGE, 0xFFFF},
        {"below 49, shooting", 30, true, false, {{200, 30}, {202, 30}}, {roll(1, 2), roll(0, 5)}, CMD_CHARGE, 202},
        {"48, not shooting", 48, false, false, {{200, 48}}, {roll(0, 5)}, CMD_CHARGE, 0xFFFF},
        {"49, not shooting", 49, false, false, {{201, 49}}, {roll(0, 1), roll(0, 5)}, CMD_CHARGE, 201},
        {"no weapon fits", 49, false, false, {{201, 30}}, {}, CMD_NONE, 0x5678},
        {"turned", 30, false, true, {}, {}, CMD_NONE, 0x5678},
    };
    for (auto& k : cases) {
        put(at(S.SentoConfusionCmdOrder), {3, 0, 1, 2});
        confused = {0};
        weapons[0] = {{200, 0}, {201, 4}, {202, 0}};
        charges[0] = {k.charge};
        shooting_charge = {{k.charge, k.shoots ? 1 : 0}};
        charge_weapons = k.fits;
        draws(k.turned ? 100 : 50, {});
        if (!k.turned) scripted.push_back(roll(0, 1));
        for (u32 d : k.more) scripted.push_back(d);
        make(0);
        EXPECT_EQ(kind(), k.want_kind) << k.what;
        EXPECT_EQ(id2(), k.want_id2) << k.what;
        if (k.want_kind == CMD_CHARGE) {
            EXPECT_EQ(id(), k.charge) << k.what;
            EXPECT_EQ(bytes(cmd + 1, 3), (std::vector<u8>{6, 0xFF, 0x77})) << k.what;
        } else {
            EXPECT_EQ(id(), 0x1234) << k.what;
            EXPECT_EQ(bytes(cmd + 1, 3), (std::vector<u8>{0xFF, 0x77, 0x77})) << k.what;
        }
    }
}

// A bound-weapon enemy takes the weapon from the charge-weapon row of its
// Vrek's group (+58), not from the AI's released work; no row or no pair
// leaves the second id, a negative weapon gives none.
TEST_F(ConfusionTest, BoundWeaponEnemyCharge) {
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(12), 0, 7);
    struct Case {
        const char* what;
        s32 vrek_kind;
        s16 group;
        std::vector<std::pair<s16, s16>> pairs;
        u16 want;
    } cases[] = {
        {"first pair of the attack", 2, 7, {{29, 300}, {60, 311}, {60, 312}}, 311},
        {"negative weapon", 2, 7, {{60, -2}}, 0xFFFF},
        {"no pair", 2, 7, {{61, 300}}, 0x5678},
        {"no row", 2, 8, {{60, 300}}, 0x5678},
        {"not bound: a fitting weapon", 1, 7, {{60, 300}}, 201},
    };
    for (auto& k : cases) {
        put(at(S.SentoConfusionCmdOrder), {3, 0, 1, 2});
        enemy_vrek_kind = {{12, k.vrek_kind}};
        charge_row(0, 3, {{60, 400}});
        charge_row(5, k.group, k.pairs);
        weapons[6] = {{200, 0}, {201, 0}};
        charges[6] = {60};
        charge_weapons = {{201, 60}};
        draws(50, {roll(0, 1)});
        if (k.vrek_kind != 2) scripted.push_back(roll(0, 1));
        scripted.push_back(roll(0, 3));
        make(6);
        EXPECT_EQ(kind(), CMD_CHARGE) << k.what;
        EXPECT_EQ(id2(), k.want) << k.what;
        EXPECT_EQ(target(), 0) << k.what;
        charge_row(5, -1, {});
    }
}

// Nothing usable: kind 0 where the order reaches it; an order without
// kind 0 (a value outside 0-3 passed over) leaves the command but sets the
// flag.
TEST_F(ConfusionTest, NothingUsable) {
    put(at(S.SentoConfusionCmdOrder), {1, 2, 3, 0});
    techs[0] = {20};
    unusable = {20};
    draws(50, {});
    make(0);
    EXPECT_EQ(kind(), CMD_NONE);
    EXPECT_EQ(bytes(cmd + 1, 2), (std::vector<u8>{0xFF, 0x77}));
    EXPECT_EQ(id(), 0x1234);
    EXPECT_EQ(flag(0), 1);

    put(at(S.SentoConfusionCmdOrder), {7, 1, 2, 3});
    wr8(c, at(S.SentoConfusionFlag), 0);
    draws(50, {});
    u32 r = command(0);
    std::vector<u8> before = bytes(r, Cmd::SIZE);
    run(S.SK_AutoCommandMake, {r});
    EXPECT_EQ(bytes(r, Cmd::SIZE), before);
    EXPECT_EQ(flag(0), 1);
}

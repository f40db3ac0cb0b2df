#include <numeric>

#include "game/sento/units/item_common.h"
#include "support/game/sento/calc/sento_branch_fixture.h"

class ActionTechTest : public ActionBranchFixture {
protected:
    u32 res = 0, cmd = 0;
    void SetUp() override {
        ActionBranchFixture::SetUp();
        again();
    }
    void again() {
        fresh();
        unit(0);
    }
    void cast(u8 actor, u16 id, std::initializer_list<u8> targets) {
        cmd = command(actor, CMD_TECH, id, 0xFFFF, targets);
        res = result();
        resolve(cmd, res);
    }
    // A running sequence for the branch's draws.
    void many_draws(u32 seed) {
        draws.clear();
        for (u32 k = 0; k < 200; k++) draws.push_back(seed = seed * 69069u + 1);
    }
};

// The hits of a multi-hit technique (12 for 41) are spread so that every
// target gets one at least and the shares add up to the total.
TEST_F(ActionTechTest, MultiHitSpreadCoversEveryTarget) {
    for (u32 seed : {1u, 77u, 0xDEADBEEFu, 123456789u}) {
        again();
        tech_rec(41, 4, 1, 1);
        unit(6), unit(7), unit(8);
        many_draws(seed);
        cast(0, 41, {6});
        s32 total = 0;
        for (u8 t : {6, 7, 8}) {
            s32 hits = -amount(res, t) / 10;
            EXPECT_GE(hits, 1) << seed;
            total += hits;
        }
        EXPECT_EQ(total, 12) << seed;
    }
}

// Fewer hits than targets (6 over both sides' 8 units): a redraw range
// below 1 gives at most one hit, so every share lies in 0..6 and they add
// up to 6.
TEST_F(ActionTechTest, MultiHitSpreadWithFewerHitsThanTargets) {
    for (u32 seed : {1u, 5u, 0xCAFEF00Du}) {
        again();
        tech_rec(40, 4, 1, 5);
        for (u8 t : {1, 2, 6, 7, 8, 9, 10}) unit(t);
        many_draws(seed);
        cast(0, 40, {0});
        EXPECT_EQ(resolved(res), (std::vector<u8>{0, 1, 2, 6, 7, 8, 9, 10}));
        s32 total = 0;
        for (u8 t : resolved(res)) {
            s32 hits = -amount(res, t) / 10;
            EXPECT_GE(hits, 0) << seed;
            EXPECT_LE(hits, 6) << seed;
            total += hits;
        }
        EXPECT_EQ(total, 6) << seed;
    }
}

// Six hits over eight targets: a redraw whose range is below 1 gives one
// hit at most and still takes its draw. With every spread draw 0 the
// shares are 1, 1, 1, 1, 1, 1, 0, 0 after 14 draws (7 draws, 7 redraws);
// the 20 swaps of positions 0 and 1 then leave them as they are.
TEST_F(ActionTechTest, SpreadRedrawTakesItsDrawWhenTheRangeIsEmpty) {
    tech_rec(40, 4, 1, 5);
    for (u8 t : {1, 2, 6, 7, 8, 9, 10}) unit(t);
    for (u32 k = 0; k < 14; k++) draws.push_back(0);
    for (u32 k = 0; k < 20; k++) draws.push_back(0), draws.push_back(1u << 29);  // positions 0 and 1 of 8
    cast(0, 40, {0});
    EXPECT_EQ(branch_draws, 54u);
    const std::vector<u8> order{0, 1, 2, 6, 7, 8, 9, 10};
    ASSERT_EQ(resolved(res), order);
    for (u32 i = 0; i < order.size(); i++) EXPECT_EQ(amount(res, order[i]), i < 6 ? -10 : 0) << (int)order[i];
}

// Technique 58 goes on with an invalid target of a one-side list, but a
// side with no valid unit leaves only the list's end mark: no row is
// written for it, inside or past the result.
TEST_F(ActionTechTest, TargetThatIsNoUnitWritesNoRow) {
    tech_rec(58, 4, 5, 1);
    unit(6);
    u[6].target_ok = false;
    cmd = command(0, CMD_TECH, 58, 0xFFFF, {6});
    res = result();
    const u32 after = scratch(0x3000);
    for (u32 k = 0; k < 0x3000; k++) wr8(c, after + k, 0xAA);
    resolve(cmd, res);
    EXPECT_TRUE(resolved(res).empty());
    u32 touched = 0;
    for (u32 k = 0; k < 0x3000; k++) touched += rd8(c, after + k) != 0xAA;
    EXPECT_EQ(touched, 0u);
    EXPECT_EQ(u[0].tp, 46);  // the cost is paid all the same
}

// A single target takes the whole total; nothing is drawn.
TEST_F(ActionTechTest, SingleTargetTakesAllHits) {
    tech_rec(41, 4, 1, 0);
    unit(6);
    cast(0, 41, {6});
    EXPECT_EQ(amount(res, 6), -120);
    EXPECT_EQ(branch_draws, 0u);
}

// Target lists: both sides skip the escorts; an enemy that aims gauge
// techniques at itself does so whatever the command named.
TEST_F(ActionTechTest, TargetLists) {
    tech_rec(30, 4, 5, 5);
    unit(1), unit(3), unit(6);
    cast(0, 30, {3});
    EXPECT_EQ(resolved(res), (std::vector<u8>{0, 1, 6}));

    for (u8 self : {0, 1}) {
        again();
        tech_rec(39, 4, 7, 0);
        unit(6);
        GlbEnemyKindRec::gaugeSelf.set(c, GlbEnemyKindRec::at(0), self);
        cast(6, 39, {0});
        EXPECT_EQ(resolved(res), (std::vector<u8>{self ? (u8)0 : (u8)6})) << (int)self;
    }
}

// An invalid single target by the kind's rule: replaced by a unit of its
// side (kept when there is none), by the actor unless a revival may keep a
// down target, or kept; other target types skip it, technique 58 aside.
TEST_F(ActionTechTest, InvalidTargetRules) {
    struct Case {
        u8 rule, type;
        u16 id;
        std::vector<u8> codes;
        bool other;
        std::vector<u8> resolved;
    } cases[] = {
        {1, 0, 30, {}, true, {8}},    {1, 0, 30, {}, false, {6}},    {2, 0, 30, {}, true, {0}},
        {2, 3, 30, {39}, true, {6}},  {3, 0, 30, {}, true, {6}},     {1, 2, 30, {}, true, {8}},
        {1, 2, 58, {}, true, {6, 8}},
    };
    for (const auto& k : cases) {
        again();
        tech_rec(k.id, 4, 5, k.type);
        for (u32 i = 0; i < k.codes.size(); i++) wr8(c, GlbTechRec::at(k.id) + 28 + i, k.codes[i]);
        jump_table(S.SK_TechInvalidRule, TECH_INVALID_CASES, {k.rule}, 5);
        unit(6, 0);
        u[6].vrek = 1u << 6;
        if (k.other) unit(8);
        if (k.type == 2) cast(0, k.id, {6, 8});
        else cast(0, k.id, {6});
        EXPECT_EQ(resolved(res), k.resolved) << (int)k.rule << " " << (int)k.type << " " << k.id;
    }
}

// The replace rule on a single target numbered past the last unit: no unit,
// but its number names the enemy side, so an enemy replaces it, not the party.
TEST_F(ActionTechTest, ATargetPastTheLastUnitIsReplacedFromTheEnemySide) {
    for (u8 t : {11, 0xFE}) {
        again();
        tech_rec(30, 4, 5, 0);
        jump_table(S.SK_TechInvalidRule, TECH_INVALID_CASES, {1}, 5);
        unit(1), unit(8);
        cast(0, 30, {t});
        EXPECT_EQ(resolved(res), (std::vector<u8>{8})) << (int)t;
    }
}

// A refused technique costs its TP and one gauge point and records 31.
TEST_F(ActionTechTest, RefusedStillPays) {
    struct Case {
        bool usable;
        u32 chr, vrek;
        u8 flags;
    } cases[] = {{false, 0, 0, 0}, {true, 1u << 0, 0, 0x04}, {true, 1u << 0 | 1u << 2, 0, 0x01}};
    for (auto k : cases) {
        again();
        tech_rec(30, 7, 5, 0);
        unit(6);
        usable = k.usable;
        u[0].chr = k.chr, u[0].vrek = k.vrek;
        cast(0, 30, {6});
        EXPECT_EQ(resolved(res), (std::vector<u8>{0}));
        EXPECT_EQ(outcome(res, 0), 31);
        EXPECT_EQ(amount(res, 0), 10000);
        EXPECT_EQ(u[0].tp, 43);
        EXPECT_EQ(u[0].gauge, 4);
        EXPECT_EQ(SentoKekkaRec::actorTpChange.get(c, res), -7);
        EXPECT_EQ(SentoKekkaRec::actorTp.get(c, res), 43);
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -1);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 4);
        EXPECT_EQ(SentoKekkaRec::flags.get(c, res), k.flags);
        EXPECT_EQ(u[6].hp, 100);
    }
}

// The actor's gauge after the action: a gauge technique on itself replaces
// the gauge point (2 + 3 = 5); a heal on itself takes the point (5 - 1).
// Either way the result holds the gauge the actor is left with.
TEST_F(ActionTechTest, OwnGaugeAfterTheAction) {
    struct Case {
        u16 id;
        s32 gauge, after;
    } cases[] = {{38, 2, 5}, {18, 5, 4}, {30, 5, 4}};
    for (auto k : cases) {
        again();
        tech_rec(k.id, 4, 7, 0);
        u[0].gauge = k.gauge;
        cast(0, k.id, {0});
        EXPECT_EQ(u[0].gauge, k.after) << k.id;
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), k.after) << k.id;
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -1) << k.id;
        EXPECT_EQ(u[0].tp, 46) << k.id;
    }
}

// Gauge techniques through the real unit data: the TP cost, the gauge
// point, an ally's gauge, and an enemy that raises its own maximum.
class ActionTechUnitsTest : public SentoFixture {};

TEST_F(ActionTechUnitsTest, GaugeTechniquesThroughTheUnitData) {
    seed_draw(0x2468ACE1);
    fake(fn(S.SK_TechJyotaiKeisan), [](EeCtx* c) { ret(c, 1); });
    fake(fn(S.SK_JyotaiFlagMake), [](EeCtx* c) { ret(c, 0); });
    for (u8 ch : {0, 1}) GlbPilotRec::maxTp.set(c, GlbPilotRec::at(ch), 99);
    party(0, 0, 0, 100, 50, 2);
    party(1, 1, 1, 100, 50, 3);
    enemy(0, 0, 500, 0, 0, 50, 4);
    GlbEnemyPilotRec::maxTp.set(c, GlbEnemyPilotRec::at(0), 99);
    wr8(c, at(S.SentoNaibu_Work) + SentoNaibuWork::TekiMaxCharge.off, 10);
    for (u16 id : {38, 69}) {
        u32 r = GlbTechRec::at(id);
        GlbTechRec::tpCost.set(c, r, 5), GlbTechRec::techKind.set(c, r, 7), GlbTechRec::targetKind.set(c, r, 0);
        for (u32 k = 0; k < 3; k++) wr8(c, r + GlbTechRec::effects.off + k, 0xFF);
        // Both aim at the own side, through the unit data's rule table.
        jump_table(S.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, {sento_items::tech_rule::OWN_SIDE + 1}, id);
    }
    auto cast = [&](u8 actor, u16 id, u8 t) {
        u32 cmd = scratch(SentoCommandRec::SIZE), res = scratch(SentoKekkaRec::SIZE);
        SentoCommandRec::unit.set(c, cmd, actor);
        for (u32 k = 0; k < 12; k++) wr8(c, cmd + 1 + k, k ? 0xFF : t);
        SentoCommandRec::kind.set(c, cmd, CMD_TECH);
        SentoCommandRec::id.set(c, cmd, id), SentoCommandRec::id2.set(c, cmd, 0xFFFF);
        for (u32 k = 0; k < 132; k++) wr8(c, res + SentoKekkaRec::outcome + k, 0xFF);
        for (u32 k = 0; k < 12; k++) wr8(c, res + 1 + k, 0xFF);
        run(S.SK_ActionKeisan, {cmd, res, 0, 0});
        return res;
    };

    u32 res = cast(0, 38, 1);
    EXPECT_EQ(run(S.SentoNaibu_GetNowCharge, {1}), 6);
    EXPECT_EQ(run(S.SentoNaibu_GetNowCharge, {0}), 1);
    EXPECT_EQ(run(S.Naibu_GetNowTp, {0}), 45);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 1);
    EXPECT_EQ(SentoKekkaRec::actorTp.get(c, res), 45);
    EXPECT_EQ(ld<u8>(c, SentoKekkaRec::gauge_at(res, 1, 0)), 6);

    // Enemy 6 aims technique 69 at itself: maximum 99, then +99.
    res = cast(6, 69, 0);
    EXPECT_EQ(SentoKekkaRec::resolved.get(c, res), 6);
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {6}), 99);
    EXPECT_EQ(run(S.SentoNaibu_GetNowCharge, {6}), 99);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 99);
    EXPECT_EQ(rd8(c, at(S.SK_ChargeEnemy)) & 0x01, 0x01);
    EXPECT_EQ(run(S.Naibu_GetNowTp, {6}), 45);
}

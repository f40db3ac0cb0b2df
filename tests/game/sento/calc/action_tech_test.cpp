#include <numeric>

#include "support/sento_branch_fixture.h"

class ActionTechTest : public ActionBranchBench {
protected:
    u32 res = 0, cmd = 0;
    void SetUp() override {
        ActionBranchBench::SetUp();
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
        wr8(c, at(S.SK_TechInvalidRule) + 5, k.rule);
        unit(6, 0);
        u[6].vrek = 1u << 6;
        if (k.other) unit(8);
        if (k.type == 2) cast(0, k.id, {6, 8});
        else cast(0, k.id, {6});
        EXPECT_EQ(resolved(res), k.resolved) << (int)k.rule << " " << (int)k.type << " " << k.id;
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

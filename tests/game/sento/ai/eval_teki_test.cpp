// The enemy units' evaluation: which slots get an entry and in what order,
// the state snapshot and its summaries, the logic bytes, and the battle's
// first pass with its memory clear and history rows. The unit data's
// answers and the list builders are faked; the slot records are real.
#include "support/game/sento/ai/sento_ai_eval_fixture.h"

namespace {

class EvalTekiTest : public AiEvalFixture {
protected:
    struct Unit {
        s32 hp = 100, max_hp = 200, max_tp = 40;
        s8 charge = 3;
        u8 max_charge = 10;
        bool down = false;
        std::vector<u8> pilot, vrek;  // ailment codes
        std::map<u16, s32> melee, shooting;  // attack values by weapon item
        s32 armour = 11, intelligence = 12, spirit = 13, speed = 14;
    };
    std::map<u32, Unit> units;  // by unit number
    u32 w = 0;
    bool real_builders = false;

    void SetUp() override {
        AiEvalFixture::SetUp();
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        weapon_class = {{1, 0}, {9, 1}};
        auto value = [this](const Off& row, s32 Unit::*f, const char* name) {
            fake(fn(row), [this, f](EeCtx* c) { ret(c, units[arg<u8>(c, 0)].*f); }, name);
        };
        value(S.Naibu_GetNowHp, &Unit::hp, "Naibu_GetNowHp");
        value(S.Naibu_GetMaxHp, &Unit::max_hp, "Naibu_GetMaxHp");
        value(S.Naibu_GetMaxTp, &Unit::max_tp, "Naibu_GetMaxTp");
        value(S.Naibu_GetVrekSoko, &Unit::armour, "Naibu_GetVrekSoko");
        value(S.Naibu_GetCharChiryoku, &Unit::intelligence, "Naibu_GetCharChiryoku");
        value(S.Naibu_GetCharSeishin, &Unit::spirit, "Naibu_GetCharSeishin");
        value(S.SentoNaibu_GetHayasa, &Unit::speed, "SentoNaibu_GetHayasa");
        fake(fn(S.SentoNaibu_GetNowCharge), [this](EeCtx* c) { ret(c, (s32)units[arg<u8>(c, 0)].charge); }, "charge");
        fake(fn(S.SentoNaibu_GetMaxCharge), [this](EeCtx* c) { ret(c, (s32)units[arg<u8>(c, 0)].max_charge); }, "max");
        fake(fn(S.Naibu_VrekJyotaiChk), [this](EeCtx* c) {
            ret(c, arg<u8>(c, 1) == 6 && units[arg<u8>(c, 0)].down ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        auto codes = [this](const Off& row, std::vector<u8> Unit::*f, const char* name) {
            fake(fn(row), [this, f](EeCtx* c) {
                const auto& v = units[arg<u8>(c, 0)].*f;
                for (u32 i = 0; i < v.size(); i++) wr8(c, arg<u32>(c, 1) + i, v[i]);
                wr8(c, arg<u32>(c, 1) + (u32)v.size(), 0xFF);
                ret(c, (s32)v.size());
            }, name);
        };
        codes(S.Naibu_GetCharJyotaiIjyo, &Unit::pilot, "Naibu_GetCharJyotaiIjyo");
        codes(S.Naibu_GetVrekJyotaiIjyo, &Unit::vrek, "Naibu_GetVrekJyotaiIjyo");
        fake(fn(S.SentoNaibu_GetKakutoKogeki), [this](EeCtx* c) {
            ret(c, units[arg<u8>(c, 0)].melee[arg<u16>(c, 1)]);
        }, "SentoNaibu_GetKakutoKogeki");
        fake(fn(S.SentoNaibu_GetShagekiKogeki), [this](EeCtx* c) {
            ret(c, units[arg<u8>(c, 0)].shooting[arg<u16>(c, 1)]);
        }, "SentoNaibu_GetShagekiKogeki");
        if (real_builders) return;
        fake(fn(S.BLGF_MakeWeaponList), {}, "BLGF_MakeWeaponList");
        fake(fn(S.BLGF_MakeTechnicList), {}, "BLGF_MakeTechnicList");
        fake(fn(S.BLGF_MakeChargeList), {}, "BLGF_MakeChargeList");
    }
    // Enemy slot s: enemy number 10 + s with Vrek and pilot records 20 + s
    // and 30 + s, no weapons, techniques or charge attacks.
    void foe(u32 s) {
        enemy(s, (u16)(10 + s), 1000, (u16)(20 + s), (u16)(30 + s));
        no_weapons((u16)(20 + s));
        techs((u16)(30 + s), {});
        charges((u16)(30 + s), {});
        units[s + 6];
    }
    u32 E(u32 n) { return BlgfWork::entry(w, n); }
    void evaluate() { run(S.BLGF_EvalTeki); }
};

TEST_F(EvalTekiTest, EntriesArePackedOverTheStandingSlots) {
    for (u32 s : {0u, 1u, 2u, 4u}) foe(s);
    units[7].down = true;
    evaluate();
    EXPECT_EQ(BlgfWork::entryCount.get(c, w), 3);
    EXPECT_EQ(BlgfWork::downedEnemies.get(c, w), 0x02);
    u32 slots[] = {0, 2, 4};
    for (u32 n = 0; n < 3; n++) {
        EXPECT_EQ(BlgfLogicData::index.get(c, E(n)), n);
        EXPECT_EQ(BlgfLogicData::slot.get(c, E(n)), slots[n]);
        EXPECT_EQ(BlgfLogicData::pilotNo.get(c, E(n)), 30 + slots[n]);
        EXPECT_EQ(BlgfLogicData::vrekNo.get(c, E(n)), 20 + slots[n]);
    }
    // Each entry's lists are built with its Vrek and its pilot, in slot order.
    auto wl = calls_to(fn(S.BLGF_MakeWeaponList)), tl = calls_to(fn(S.BLGF_MakeTechnicList)),
         cl = calls_to(fn(S.BLGF_MakeChargeList));
    ASSERT_EQ(wl.size(), 3u);
    ASSERT_EQ(cl.size(), 3u);
    EXPECT_EQ(wl[1].a[0], E(1));
    EXPECT_EQ(wl[1].a[1], 22u);
    EXPECT_EQ(tl[2].a[0], E(2));
    EXPECT_EQ(tl[2].a[1], 34u);
    EXPECT_EQ(cl[0].a[1], 30u);
    // No standing enemy: no entry, one bit per downed slot.
    w = scratch(BlgfWork::SIZE);
    put_words(at(S.BlgfWorkPtr), {w});
    for (u32 u : {6u, 8u, 10u}) units[u].down = true;
    GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(1), 0xFFFF);
    evaluate();
    EXPECT_EQ(BlgfWork::entryCount.get(c, w), 0);
    EXPECT_EQ(BlgfWork::downedEnemies.get(c, w), 0x15);
    EXPECT_EQ(calls_to(fn(S.BLGF_MakeWeaponList)).size(), 3u);
}

TEST_F(EvalTekiTest, TheSnapshotOfTheUnit) {
    foe(1);
    Unit& u = units[7];
    u.hp = 37, u.max_hp = 120, u.max_tp = 45, u.charge = -2, u.max_charge = 12;
    u.melee = {{100, 100}, {101, 151}};
    u.shooting = {{102, 40}};
    weapon(21, 0, 100, 1, 0);
    weapon(21, 1, 101, 1, 0);
    weapon(21, 2, 102, 9, 0);
    weapon(21, 3, 103, 30, 0);        // a kind that is no weapon
    weapon(21, 4, 104, 1, 0, 0, 0);   // not an equipment piece
    u.melee[103] = u.melee[104] = 1000;
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(21), 0, 0x0123);  // +58: the charge-weapon group
    u32 kind = GlbEnemyKindRec::at(11);
    GlbEnemyKindRec::gaugeSelf.set(c, kind, 4);
    GlbEnemyKindRec::chargeMode.set(c, kind, 2);
    GlbEnemyKindRec::targetRule.set(c, kind, 7);
    GlbEnemyKindRec::behaviour.set(c, kind, 9);
    turn = 3;
    evaluate();
    u32 e = E(0);
    EXPECT_EQ(BlgfWork::turn.get(c, w), 4);
    EXPECT_EQ(BlgfLogicData::hp.get(c, e), 37);
    EXPECT_EQ(BlgfLogicData::maxHp.get(c, e), 120);
    EXPECT_EQ(BlgfLogicData::hpPercent.get(c, e), 30);
    EXPECT_EQ(BlgfLogicData::charge.get(c, e), -2);
    EXPECT_EQ(BlgfLogicData::maxCharge.get(c, e), 12);
    EXPECT_EQ(BlgfLogicData::tpBudget.get(c, e), 45);
    EXPECT_EQ(BlgfLogicData::maxTp.get(c, e), 45);
    EXPECT_EQ(BlgfLogicData::weaponGroup.get(c, e), 0x0123);
    EXPECT_EQ(BlgfLogicData::melee.get(c, e), 125);
    EXPECT_EQ(BlgfLogicData::shooting.get(c, e), 40);
    EXPECT_EQ(BlgfLogicData::armour.get(c, e), 11);
    EXPECT_EQ(BlgfLogicData::intelligence.get(c, e), 12);
    EXPECT_EQ(BlgfLogicData::spirit.get(c, e), 13);
    EXPECT_EQ(BlgfLogicData::speed.get(c, e), 14);
    EXPECT_EQ(BlgfLogicData::logicKind.get(c, e), 4);
    EXPECT_EQ(BlgfLogicData::chargeMode.get(c, e), 2);
    EXPECT_EQ(BlgfLogicData::targetRule.get(c, e), 7);
    EXPECT_EQ(BlgfLogicData::behaviour.get(c, e), 9);
    // No weapon of a class and a maximum HP of 0 leave their fields at 0.
    no_weapons(21);
    u.max_hp = 0;
    w = scratch(BlgfWork::SIZE);
    put_words(at(S.BlgfWorkPtr), {w});
    evaluate();
    EXPECT_EQ(BlgfLogicData::hpPercent.get(c, E(0)), 0);
    EXPECT_EQ(BlgfLogicData::melee.get(c, E(0)), 0);
    EXPECT_EQ(BlgfLogicData::shooting.get(c, E(0)), 0);
}

TEST_F(EvalTekiTest, HpPercentageTakesTheGamesProductAndItsLowByte) {
    struct { s32 hp, max_hp; u8 want; } cases[] = {
        {37, 120, 30},
        {300, 100, 44},                // 300 kept to its low 8 bits
        {50000000, 100000000, 7},      // the product wraps at 32 bits
        {-50, 100, 206},               // signed division: -50, low byte
    };
    foe(0);
    for (auto& k : cases) {
        units[6].hp = k.hp, units[6].max_hp = k.max_hp;
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        evaluate();
        EXPECT_EQ(BlgfLogicData::hpPercent.get(c, E(0)), k.want) << k.hp << "/" << k.max_hp;
    }
}

TEST_F(EvalTekiTest, AilmentAndAbilitySummaries) {
    struct { std::vector<u8> pilot, vrek; u32 abilities; u16 pilot_bits; u32 vrek_bits; } cases[] = {
        {{}, {7, 9}, 0, 0, 0x00800000},
        {{}, {}, 0x03, 0, 0x40000000},
        {{0, 3, 5, 8}, {}, 0, 0x9090, 0},
        {{2, 4, 6, 7}, {6, 0, 18, 19}, 0, 0x2000 | 0x1000 | 0x0040 | 0x0020, 0x80000000 | 0x00040000},
        {{}, {8, 11, 14, 15}, 0, 0, 0x00400000 | 0x00200000 | 0x00100000 | 0x00080000},
        {{}, {1}, 0xCC, 0x0010, 0x50000000},
        {{}, {}, 0x30, 0, 0x04000000},
    };
    foe(0);
    for (auto& k : cases) {
        units[6].pilot = k.pilot;
        units[6].vrek = k.vrek;
        GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(20), k.abilities);
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        evaluate();
        EXPECT_EQ(BlgfLogicData::pilotBits.get(c, E(0)), k.pilot_bits) << k.abilities;
        EXPECT_EQ(BlgfLogicData::vrekBits.get(c, E(0)), k.vrek_bits) << k.abilities;
    }
}

TEST_F(EvalTekiTest, ConfusionForcesThePlainLogic) {
    foe(0);
    u32 kind = GlbEnemyKindRec::at(10);
    GlbEnemyKindRec::gaugeSelf.set(c, kind, 5);
    GlbEnemyKindRec::chargeMode.set(c, kind, 3);
    for (bool confused : {false, true}) {
        units[6].pilot = confused ? std::vector<u8>{1} : std::vector<u8>{};
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        evaluate();
        EXPECT_EQ(BlgfLogicData::chargeMode.get(c, E(0)), confused ? 0 : 3);
        EXPECT_EQ(BlgfLogicData::logicKind.get(c, E(0)), confused ? 1 : 5);
    }
}

TEST_F(EvalTekiTest, TheDearestAffordableHealingTechnique) {
    struct { std::vector<std::pair<u16, u8>> techs; s32 budget; u8 want; } cases[] = {
        {{{52, 30}}, 29, 0}, {{{52, 30}}, 30, 30},
        {{{17, 5}, {22, 5}, {51, 5}}, 99, 0},              // not healing techniques
        {{{18, 10}, {21, 20}, {19, 15}}, 99, 20},
        {{{20, 25}, {18, 10}}, 20, 10},                    // the dearer one is beyond the budget
        {{{18, 150}, {19, 100}}, 200, 100},                // the best so far is read as a signed byte
    };
    foe(0);
    for (auto& k : cases) {
        techs(30, k.techs);
        units[6].max_tp = k.budget;
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        evaluate();
        EXPECT_EQ(BlgfLogicData::healCost.get(c, E(0)), k.want) << k.budget;
    }
}

TEST_F(EvalTekiTest, OnlyTheBattlesFirstPassClearsTheMemoryAndSetsUpTheHistory) {
    foe(0);
    foe(2);
    units[6].down = true;
    charges(32, {{40, 0}, {41, 0}, {99, 0}});
    u32 mem = at(S.BlgfLogicMemory), hist = at(S.BlgfChargeHistory);
    struct { s16 turn; s8 variant; bool first; } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}};
    for (auto& k : cases) {
        for (u32 i = 0; i < BlgfLogicMemory::SIZE; i++) wr8(c, mem + i, 0xA5);
        turn = k.turn;
        w = scratch(BlgfWork::SIZE);
        put_words(at(S.BlgfWorkPtr), {w});
        BlgfWork::variant.set(c, w, k.variant);
        evaluate();
        if (!k.first) {
            for (u32 i = 0; i < BlgfLogicMemory::SIZE; i++) ASSERT_EQ(rd8(c, mem + i), 0xA5u) << i << " " << k.turn;
            continue;
        }
        std::vector<u32> rows;
        for (u32 s = 0; s < 5; s++)
            for (u32 i = 0; i < 14; i++) rows.push_back(ld<u16>(c, BlgfChargeHistory::item(hist, s, i)));
        // Slot 2's row names its pilot's attacks; the empty items read 0xFFFE;
        // the other rows (slot 0 is down) stay clear.
        std::vector<u32> want(70, 0);
        want[28] = 80, want[29] = 82, want[30] = 198;
        for (u32 i = 31; i < 42; i++) want[i] = 0xFFFE;
        EXPECT_EQ(rows, want);
        for (u32 i = 0; i < BlgfLogicMemory::HISTORY; i++) EXPECT_EQ(rd8(c, mem + i), 0u) << i;
        for (u32 i = BlgfLogicMemory::HISTORY + BlgfChargeHistory::SIZE; i < BlgfLogicMemory::SIZE; i++)
            EXPECT_EQ(rd8(c, mem + i), 0u) << i;
    }
}

class EvalTekiListsTest : public EvalTekiTest {
protected:
    EvalTekiListsTest() { real_builders = true; }
};

TEST_F(EvalTekiListsTest, DrawsGoToWeaponsThenTechniquesThenChargesSlotBySlot) {
    // Each enemy ties two weapons, two group-0 techniques and two charge
    // attacks; of each pair, the sort puts B before A, and two equal draws
    // of BLGF_Rand(0, 1) turn it back to A, B, two different ones keep B, A.
    for (u32 s : {1u, 3u}) {
        foe(s);
        u16 v = (u16)(20 + s), p = (u16)(30 + s);
        weapon(v, 0, (u16)(100 + s), 1, 2);
        weapon(v, 1, (u16)(110 + s), 1, 2);
        techs(p, {{(u16)(40 + s), 5}, {(u16)(50 + s), 5}});
        charges(p, {{(u16)(60 + s), 2}, {(u16)(70 + s), 2}});
        tech_group[(u16)(40 + s)] = tech_group[(u16)(50 + s)] = {0};
        charge_group[(u16)(60 + s)] = charge_group[(u16)(70 + s)] = {3, -1, 0};
    }
    script_draws({rand_draw(0), rand_draw(0), rand_draw(0), rand_draw(1), rand_draw(1), rand_draw(1),
                  rand_draw(1), rand_draw(0), rand_draw(0), rand_draw(0), rand_draw(0), rand_draw(1)});
    // The highest need starts over for each entry, whatever its byte held.
    BlgfLogicData::highestNeed.set(c, E(1), 0x7F);
    evaluate();
    EXPECT_TRUE(scripted.empty());
    EXPECT_EQ(weapon_ids(E(0), 0), (std::vector<u32>{101, 111}));
    EXPECT_EQ(tech_ids(E(0), 0), (std::vector<u32>{51, 41}));
    EXPECT_EQ(charge_ids(E(0), 3), (std::vector<u32>{61, 71}));
    EXPECT_EQ(weapon_ids(E(1), 0), (std::vector<u32>{113, 103}));
    EXPECT_EQ(tech_ids(E(1), 0), (std::vector<u32>{43, 53}));
    EXPECT_EQ(charge_ids(E(1), 3), (std::vector<u32>{73, 63}));
    // The weapons' and charge attacks' needs met the entry's highest need.
    EXPECT_EQ(BlgfLogicData::highestNeed.get(c, E(1)), 2);
    // Each charge attack rides the first melee weapon.
    u32 sub = BlgfChargeList::sublist(BlgfLogicData::charges(E(0), 3), 0);
    EXPECT_EQ(weapon_list_ids(sub), (std::vector<u32>{101}));
}

}  // namespace

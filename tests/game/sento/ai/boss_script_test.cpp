// The boss scripts: tiny scripts in the image run turn by turn, by
// sections of the charge they need, with interrupts, the phase switch,
// forced techniques, dropped commands and the operation bound.
#include <functional>

#include "support/game/sento/ai/sento_ai_pattern_fixture.h"

namespace {

constexpr u16 PILOT = 300, WEAPON = 0x0120, WEAPON2 = 0x0130, TECH = 40;
constexpr u32 SLOT = 2;  // the boss is entry 1 in enemy slot 2: its own code is 7

class BossScriptTest : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        make_work(2);
        e = entry(1), cmd = command(1), m = at(S.BlgfLogicMemory);
        BlgfLogicData::slot.set(c, e, SLOT);
        BlgfLogicData::pilotNo.set(c, e, PILOT);
        BlgfLogicData::charge.set(c, e, 3);
        BlgfLogicData::maxCharge.set(c, e, 10);
        BlgfLogicData::hp.set(c, e, 9000);
        // Boss 0 is another pilot's, bosses 1 and 2 the two phases of ours.
        put(at(S.BlgfBossTbl), {100, 0, PILOT & 0xFF, PILOT >> 8, PILOT & 0xFF, PILOT >> 8, 0xFF, 0xFF});
        fake(fn(S.BLGF_SetTargetRule), [this](EeCtx* c) { rules.push_back(arg(c, 1)); }, "BLGF_SetTargetRule");
        fake(fn(S.BLGF_SetTargetArea), [this](EeCtx* c) { areas.push_back(arg(c, 1)); }, "BLGF_SetTargetArea");
        fake(fn(S.BLGF_AddTargetState), [this](EeCtx* c) { states.push_back(arg(c, 1)); }, "BLGF_AddTargetState");
        fake(fn(S.BLGF_GetTarget), [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 100); }, "BLGF_GetTarget");
        fake(fn(S.BLGF_QueryWeapon), [this](EeCtx* c) { ret(c, weapon_class); }, "BLGF_QueryWeapon");
        fake(fn(S.BLGF_GetTechnicCategory), [this](EeCtx* c) { ret(c, tech_cat(arg<u16>(c, 1))); });
        fake(fn(S.BLGF_GetTechnicAttckDamage), [this](EeCtx* c) { ret(c, attack_damage); });
        fake(fn(S.BLGF_GetChargeCategory), [this](EeCtx* c) { ret(c, charge_cat(arg<u16>(c, 1))); });
        fake(fn(S.BLGF_QueryTechnicTarget), [this](EeCtx* c) {
            s32 index = -1, bits = tech_test(arg<u16>(c, 1), arg<s32>(c, 2), arg<s32>(c, 4), index);
            if (arg(c, 3)) st<s32>(c, arg(c, 3), bits ? index : -1);
            ret(c, bits);
        }, "BLGF_QueryTechnicTarget");
        fake(fn(S.BLGF_QueryChargeGrantState), [this](EeCtx* c) {
            s32 index = -1, bits = charge_test(arg<u16>(c, 1), arg<s32>(c, 2), index);
            if (arg(c, 3)) st<s32>(c, arg(c, 3), bits ? index : -1);
            ret(c, bits);
        }, "BLGF_QueryChargeGrantState");
    }
    // The script of boss b.
    void boss_script(u32 b, u32 script) { put_words(at(S.BlgfBossScriptTbl) + 4 * b, {script}); }
    // A script already loaded for the slot, running from `pos`.
    void loaded(u32 script, u32 pos) {
        st<u32>(c, m + 20 + 4 * SLOT, script);
        st<u32>(c, m + 4 * SLOT, pos);
    }
    u32 pos() { return ld<u32>(c, m + 4 * SLOT); }
    u32 start() { return ld<u32>(c, m + 20 + 4 * SLOT); }
    s32 boss() { return run(S.BLGF_LogicBossScript, {e, 0, cmd}); }
    u8 ckind() { return BlgfLogicCommand::kind.get(c, cmd); }
    u16 cid() { return BlgfLogicCommand::id.get(c, cmd); }
    u8 target() { return BlgfLogicCommand::target.get(c, cmd); }
    void charge(s8 now) { BlgfLogicData::charge.set(c, e, now); }

    u32 e = 0, cmd = 0, m = 0;
    s32 weapon_class = 0, attack_damage = 0;
    std::function<s32(u16)> tech_cat = [](u16) { return 1; };
    std::function<s32(u16)> charge_cat = [](u16) { return 1; };
    std::function<s32(u16, s32, s32, s32&)> tech_test = [](u16, s32, s32, s32&) { return 0; };
    std::function<s32(u16, s32, s32&)> charge_test = [](u16, s32, s32&) { return 0; };
    std::vector<u32> rules, areas, states;
};

TEST_F(BossScriptTest, EnemyToBossCountsThePilotsEntries) {
    struct { s32 pilot, n, want; } cases[] = {{PILOT, 0, 1}, {PILOT, 1, 2}, {PILOT, 2, -1}, {100, 0, 0}, {5, 0, -1}};
    for (auto& k : cases) EXPECT_EQ(run(S.BLGF_LogicBoss_EnemyToBoss, {(u32)k.pilot, (u32)k.n}), k.want) << k.pilot;
}

TEST_F(BossScriptTest, SearchFindsLabelsForwardAndWrapsAtAGoTo) {
    std::initializer_list<Ops> ops = {label(1), kind(2), id(TECH), label(2), kind(1), id(WEAPON), label(3), go(1)};
    u32 s = script(ops);
    auto at_op = [&](u32 k) { return s + op_offset(ops, k); };
    // The slot stands at label 2: a go-to restarts at the script's start,
    // not at the slot's position.
    loaded(s, at_op(3));
    auto search = [&](u32 from, u32 stop, s32 lbl) { return (u32)run(S.BLGF_LogicBossSearchLabel, {e, from, stop, (u32)lbl}); };
    EXPECT_EQ(search(s, 0, 3), at_op(6));
    EXPECT_EQ(search(at_op(4), 0, 1), s);           // round the go-to
    EXPECT_EQ(search(at_op(4), 0, 2), at_op(3));     // the whole script is passed once
    EXPECT_EQ(search(at_op(3), 0, 2), at_op(3));     // the label it starts at
    EXPECT_EQ(search(at_op(4), at_op(6), 3), 0u);   // the stop address comes first
    EXPECT_EQ(search(at_op(4), at_op(4), 3), 0u);
    EXPECT_EQ(search(s, 0, 9), 0u);  // full circle
    // While techniques are barred, a section starting with one is passed over.
    BlgfLogicData::pilotBits.set(c, e, 0x4000);
    EXPECT_EQ(search(at_op(4), 0, 1), 0u);
    EXPECT_EQ(search(at_op(4), 0, 2), at_op(3));
}

// Behind a go-to that leads into a loop, a search never comes back to where
// it started: it ends at the operation bound.
TEST_F(BossScriptTest, SearchBehindALoopEndsAtTheBound) {
    std::initializer_list<Ops> ops = {label(1), go(1), label(2), go(1)};
    u32 s = script(ops);
    loaded(s, s);
    EXPECT_EQ(run(S.BLGF_LogicBossSearchLabel, {e, s + op_offset(ops, 2), 0, 3}), 0);
}

TEST_F(BossScriptTest, FirstCallLoadsTheScriptAndRunsCommandsTurnByTurn) {
    std::initializer_list<Ops> ops = {label(1), kind(1), id(WEAPON), target_rule(3), kind(1), id(WEAPON2),
                                      label(3), kind(2), id(TECH), label(4), go(1)};
    u32 s = script(ops);
    boss_script(1, s);
    // Weapon list 0 holds the first weapon with its flag.
    u32 list = BlgfLogicData::weapons(e, 0);
    BlgfWeaponList::count.set(c, list, 1);
    BlgfWeaponItem::id.set(c, BlgfWeaponList::item(list, 0), WEAPON);
    BlgfWeaponItem::flag.set(c, BlgfWeaponList::item(list, 0), 1);
    tech_test = [](u16, s32 code, s32 limit, s32& index) {
        EXPECT_EQ(code, 12);
        EXPECT_EQ(limit, -1);
        index = 0;
        return 0x8;
    };
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(start(), s);
    EXPECT_EQ(pos(), s + op_offset(ops, 4));  // the second command starts the next turn
    EXPECT_EQ(ckind(), 1u);
    EXPECT_EQ(cid(), WEAPON | 0x8000);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 1u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 0u);
    EXPECT_EQ(rules, (std::vector<u32>{3}));
    EXPECT_EQ(areas, (std::vector<u32>{1}));

    weapon_class = 1;  // a shooting weapon: list 1, which lacks it
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(cid(), WEAPON2);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 0u);
    EXPECT_EQ(pos(), s + op_offset(ops, 6));

    // Label 3 with charge 3 runs its section.
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 2u);
    EXPECT_EQ(cid(), TECH);
    EXPECT_EQ(target(), 6u);  // entry 0 of the side
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 3u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 9u);
    EXPECT_EQ(states, (std::vector<u32>{8}));
    EXPECT_EQ(pos(), s + op_offset(ops, 9));
}

TEST_F(BossScriptTest, SectionsByCharge) {
    std::initializer_list<Ops> ops = {label(1), kind(1), id(WEAPON), label(5), kind(1), id(WEAPON2), go(1)};
    u32 s = script(ops), at5 = s + op_offset(ops, 3);
    // Label 5 with charge 2: labels 2, then 1 are searched, round the go-to.
    struct { s8 now, max; u8 want_kind; u16 want_id; u32 want_decision; } cases[] = {
        {2, 10, 1, WEAPON, 0}, {5, 10, 1, WEAPON2, 0},
        {0, 10, 6, 0xFFFF, 1},  // no label the gauge reaches: charge up...
        {0, 2, 5, 0xFFFF, 2},   // ...or defend near a full gauge
    };
    for (auto& k : cases) {
        loaded(s, at5);
        charge(k.now);
        BlgfLogicData::maxCharge.set(c, e, k.max);
        EXPECT_EQ(boss(), 1);
        EXPECT_EQ(ckind(), k.want_kind) << (int)k.now;
        EXPECT_EQ(cid(), k.want_id) << (int)k.now;
        EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), k.want_decision) << (int)k.now;
        if (k.want_kind >= 5) {
            EXPECT_EQ(target(), BLGF_NO_TARGET);
            EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 4u);
            EXPECT_EQ(pos(), at5);  // it tries again from the same label next turn
        }
    }
}

TEST_F(BossScriptTest, NineChargeUpSkipsGiveDefend) {
    std::initializer_list<Ops> ops = {label(1), kind(6), go(1)};
    u32 s = script(ops);
    loaded(s, s);
    charge(8);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 5u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 2u);
    EXPECT_EQ(pos(), s + op_offset(ops, 2));  // past the ninth charge-up
    // Below the mark the charge-up is the command.
    charge(7);
    loaded(s, s);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 6u);
    // A skipped charge-up lets the next section's command through.
    std::initializer_list<Ops> ops2 = {label(1), kind(6), label(2), kind(1), id(WEAPON), label(3), go(1)};
    u32 s2 = script(ops2);
    loaded(s2, s2);
    charge(9);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 1u);
    EXPECT_EQ(cid(), WEAPON);
}

TEST_F(BossScriptTest, InterruptDecidesAndKeepsThePosition) {
    std::initializer_list<Ops> ops = {interrupt(2, 30, 0), label(1), kind(1), id(WEAPON), label(2), go(1)};
    u32 s = script(ops), p = s + op_offset(ops, 1);
    wr8(c, at(S.BlgfBossIntrModeTbl) + 4 * 2 + 1, 0);
    wr16(c, at(S.BlgfBossIntrTest0Tbl) + 4 * 2, 55);
    wr16(c, at(S.BlgfBossIntrTest1Tbl) + 4 * 2, 56);
    wr8(c, at(S.BlgfBossIntrCommandTbl) + 4 * 2, 2);
    wr16(c, at(S.BlgfBossIntrCommandTbl) + 4 * 2 + 2, 57);
    std::vector<std::array<s32, 3>> tests;  // technique, code, limit
    tech_test = [&](u16 t, s32 code, s32 limit, s32& index) {
        tests.push_back({t, code, limit});
        if (t != 57 && code == 7) return 0;  // not the boss itself...
        index = 1;
        return 0x8;  // ...but entry 1 of its side
    };
    loaded(s, p);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 2u);
    EXPECT_EQ(cid(), 57u);
    EXPECT_EQ(target(), 7u);
    EXPECT_EQ(pos(), p);
    EXPECT_EQ(BlgfLogicMemory::interrupt.get(c, m), 1u << SLOT);
    // The condition's two tests with the value as limit, then the command's own test on the interrupt's target.
    EXPECT_EQ(tests, (std::vector<std::array<s32, 3>>{{55, 7, 30}, {55, 12, 30}, {57, 7, 30}}));

    // Mode 1: technique 56 and the limit 31; extra byte 8: only the boss itself.
    wr8(c, at(S.BlgfBossIntrModeTbl) + 4 * 2 + 1, 1);
    wr8(c, s + 5, 8);
    tests.clear();
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 1u);  // not met: the script runs
    EXPECT_EQ(BlgfLogicMemory::interrupt.get(c, m), 0u);
    EXPECT_EQ(tests, (std::vector<std::array<s32, 3>>{{56, 7, 31}}));
    // A mode-1 condition that fires: its own tests use the value + 1, the
    // command's test the value itself.
    wr8(c, s + 5, 0);
    loaded(s, p);
    tests.clear();
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(cid(), 57u);
    EXPECT_EQ(pos(), p);
    EXPECT_EQ(tests, (std::vector<std::array<s32, 3>>{{56, 7, 31}, {56, 12, 31}, {57, 7, 30}}));

    // Barred by the pilot's ailments; another mode never fires.
    for (auto [bits, mode] : {std::pair<u16, u8>{0x8000, 0}, {0, 2}}) {
        wr8(c, s + 5, 0);
        wr8(c, at(S.BlgfBossIntrModeTbl) + 4 * 2 + 1, mode);
        BlgfLogicData::pilotBits.set(c, e, bits);
        loaded(s, p);
        tests.clear();
        EXPECT_EQ(boss(), 1);
        EXPECT_EQ(ckind(), 1u);
        EXPECT_TRUE(tests.empty());
    }
}

TEST_F(BossScriptTest, PhaseSwitchLoadsTheNextScriptAndResumesByCharge) {
    std::initializer_list<Ops> first = {interrupt(9, 5000, 1), label(1), kind(1), id(WEAPON), label(2), go(1)};
    std::initializer_list<Ops> second = {interrupt(3, 0, 8), label(2), kind(1), id(WEAPON2), label(1), kind(1),
                                         id(0x140), label(3), go(1)};
    u32 s1 = script(first), s2 = script(second);
    boss_script(1, s1);
    boss_script(2, s2);
    wr8(c, at(S.BlgfBossIntrModeTbl) + 4 * 3 + 1, 0);
    wr16(c, at(S.BlgfBossIntrTest0Tbl) + 4 * 3, 77);
    wr8(c, at(S.BlgfBossIntrCommandTbl) + 4 * 3, 5);
    bool fire = false;
    tech_test = [&](u16 t, s32, s32, s32& index) {
        EXPECT_EQ(t, 77);
        index = 1;
        return fire ? 1 : 0;
    };
    BlgfLogicData::hp.set(c, e, 5001);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(cid(), WEAPON);
    EXPECT_EQ(start(), s1);

    // At 4800 HP the second phase's script takes over; its interrupts are
    // evaluated at once, then, resumed, its first label chooses by charge:
    // label 2 needs 2 but the charge of 1 reaches label 1 only.
    BlgfLogicData::hp.set(c, e, 4800);
    charge(1);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(start(), s2);
    EXPECT_EQ(BlgfLogicMemory::resume.get(c, m), 1u << SLOT);
    EXPECT_EQ(cid(), 0x140u);
    EXPECT_EQ(pos(), s2 + op_offset(second, 7));

    // When the new script's interrupt fires it decides at once.
    loaded(s1, s1);
    fire = true;
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(start(), s2);
    EXPECT_EQ(ckind(), 5u);
    EXPECT_EQ(pos(), s2);
}

// A switch to a phase the boss table does not have keeps the script; the
// word before the script table is never read as a script.
TEST_F(BossScriptTest, PhaseSwitchToNoBossKeepsTheScript) {
    std::initializer_list<Ops> ops = {interrupt(9, 5000, 5), label(1), kind(1), id(WEAPON), label(2), go(1)};
    u32 s = script(ops), stray = script({label(1), kind(1), id(0x666), label(2), go(1)});
    put_words(at(S.BlgfBossScriptTbl) - 4, {stray});
    boss_script(1, s);
    BlgfLogicData::hp.set(c, e, 10);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(start(), s);
    EXPECT_EQ(cid(), WEAPON);
    EXPECT_EQ(BlgfLogicMemory::resume.get(c, m), 0u);
}

TEST_F(BossScriptTest, AnEnemyWithoutAScriptDeclines) {
    boss_script(0, 0);
    for (u16 pilot : {(u16)7, (u16)100}) {  // not in the table; a boss without a script
        BlgfLogicData::pilotNo.set(c, e, pilot);
        BlgfLogicCommand::kind.set(c, cmd, 3);
        BlgfLogicCommand::id.set(c, cmd, 12);
        EXPECT_EQ(boss(), 0) << pilot;
        EXPECT_EQ(ckind(), 0u);
        EXPECT_EQ(cid(), 0xFFFFu);
        EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 5u);
        EXPECT_EQ(pos(), 0u);
        EXPECT_EQ(start(), 0u);
    }
}

TEST_F(BossScriptTest, TechniquesAfterLabelZero) {
    struct { u16 tech; s8 now, max; u8 want_kind; u16 want_id; } cases[] = {
        {67, 1, 10, 2, 67}, {68, 1, 10, 2, 68}, {69, 1, 10, 2, 69},
        {38, 1, 10, 2, 38}, {39, 1, 1, 1, WEAPON},  // 38 and 39 only below a full gauge
        {40, 1, 10, 1, WEAPON},                       // others: the section the charge reaches
    };
    for (auto& k : cases) {
        u32 s = script({label(0), kind(2), id(k.tech), label(1), kind(1), id(WEAPON), label(2), go(1)});
        loaded(s, s);
        charge(k.now);
        BlgfLogicData::maxCharge.set(c, e, k.max);
        EXPECT_EQ(boss(), 1);
        EXPECT_EQ(ckind(), k.want_kind) << k.tech;
        EXPECT_EQ(cid(), k.want_id) << k.tech;
        if (k.want_kind == 2) {
            EXPECT_EQ(target(), BLGF_NO_TARGET);  // forced: its test found nobody
        }
    }
}

TEST_F(BossScriptTest, ADroppedCommandGivesWayToTheNext) {
    std::initializer_list<Ops> ops = {label(1), kind(2), id(TECH), kind(3), id(88), id(WEAPON),
                                      kind(1), id(WEAPON2), label(2), go(1)};
    u32 s = script(ops);
    loaded(s, s);
    // The technique finds nobody; the charge attack gives a state to entry 0.
    charge_test = [](u16 a, s32 code, s32& index) {
        EXPECT_EQ(a, 88);
        EXPECT_EQ(code, 12);
        index = 0;
        return 0x40;
    };
    charge_item(e, 3, 87, 1, 255, 0);
    charge_item(e, 4, 88, 1, 255, -1);
    charge_item(e, 5, 88, 1, 255, 1);
    sub_weapon(e, 5, 1, WEAPON2, 0);
    sub_weapon(e, 5, 1, WEAPON, 1);
    charge_cat = [](u16 a) { return a == 88 ? 1 : 0; };
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 3u);
    EXPECT_EQ(cid(), 88u);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), WEAPON | 0x8000);
    EXPECT_EQ(target(), 6u);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 2u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 9u);
    EXPECT_EQ(states, (std::vector<u32>{0x40}));
    EXPECT_EQ(pos(), s + op_offset(ops, 6));
    // The charge attack dropped too: the weapon attack after it.
    charge_test = [](u16, s32, s32&) { return 0; };
    loaded(s, s);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 1u);
    EXPECT_EQ(cid(), WEAPON2);
    EXPECT_EQ(pos(), s + op_offset(ops, 8));
}

TEST_F(BossScriptTest, RevivalMarksTheBoss) {
    u32 s = script({label(1), kind(2), id(TECH), label(2), go(1)});
    loaded(s, s);
    BlgfLogicData::targetRule.set(c, e, 8);
    tech_test = [](u16, s32 code, s32, s32& index) {
        EXPECT_EQ(code, 7);  // rule 8: aimed at itself
        index = 1;
        return 1;
    };
    tech_cat = [](u16) { return 2; };
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(BlgfWork::revival.get(c, w), 1u << 1);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 9u);
    tech_cat = [](u16) { return 0; };  // a damaging attack technique: no test, decision 0
    attack_damage = 50;
    size_t tests = calls_to(fn(S.BLGF_QueryTechnicTarget)).size();
    loaded(s, s);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 0u);
    EXPECT_EQ(calls_to(fn(S.BLGF_QueryTechnicTarget)).size(), tests);
}

// A command holds two ids: further ones would write over the class and
// decision bytes and then over the next entry's command.
TEST_F(BossScriptTest, ThirdIdIsIgnored) {
    u32 s = script({label(1), kind(1), id(WEAPON), id(0x0101), id(0x0707), id(0x0909), label(2), go(1)});
    loaded(s, s);
    weapon_class = -1;  // completion leaves class and decision alone
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(cid(), WEAPON);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x0101u);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 5u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 9u);
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, command(2)), 0u);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, command(2)), BLGF_NO_TARGET);
}

TEST_F(BossScriptTest, BarredTechniquesChooseByCharge) {
    std::initializer_list<Ops> ops = {label(2), kind(2), id(TECH), label(1), kind(1), id(WEAPON), label(3), go(1)};
    u32 s = script(ops);
    loaded(s, s);
    charge(2);
    BlgfLogicData::pilotBits.set(c, e, 0x4000);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 1u);
    EXPECT_EQ(cid(), WEAPON);
}

// Scripts that never end a command: a section looping without one, and a
// script whose every command is dropped. The call ends at the bound.
TEST_F(BossScriptTest, LoopingScriptsStopAtTheBound) {
    struct { std::initializer_list<Ops> ops; s8 now; u8 want; bool in_interrupts; } cases[] = {
        {{label(1), go(1)}, 2, 6, false},
        {{label(1), go(1)}, 9, 5, false},
        {{label(1), kind(2), id(TECH), go(1)}, 2, 6, false},
        // An operation of length 0 holds the interrupt scan: the bound ends
        // the call there, and the script stays where it stood.
        {{label(1), {0x10}}, 2, 6, true},
    };
    for (auto& k : cases) {
        u32 s = script(k.ops);
        loaded(s, s);
        charge(k.now);
        EXPECT_EQ(boss(), 1);
        EXPECT_EQ(ckind(), k.want) << (int)k.now;
        EXPECT_EQ(target(), BLGF_NO_TARGET);
        EXPECT_EQ(cid(), 0xFFFFu);
        if (k.in_interrupts) {
            EXPECT_EQ(pos(), s);
        }
    }
}

// A count past a list's room is not walked into the next list: weapon list
// 0's seventh item would be list 1's count, a sub-list's seventh the next
// sub-list's count; both words hold the weapon with its flag set.
TEST_F(BossScriptTest, ListsAreWalkedNoFurtherThanTheirRoom) {
    const u32 decoy = 0x01000000u | WEAPON;
    u32 weapon_script = script({label(1), kind(1), id(WEAPON), label(2), go(1)});
    BlgfWeaponList::count.set(c, BlgfLogicData::weapons(e, 0), 7);
    wr32(c, BlgfLogicData::weapons(e, 1), decoy);
    loaded(weapon_script, weapon_script);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(cid(), WEAPON);

    u32 charge_script = script({label(1), kind(3), id(88), id(WEAPON), label(2), go(1)});
    charge_cat = [](u16) { return 0; };
    charge_item(e, 5, 88, 1, 255, 1);
    BlgfWeaponList::count.set(c, BlgfChargeList::sublist(BlgfLogicData::charges(e, 5), 1), 7);
    wr32(c, BlgfChargeList::sublist(BlgfLogicData::charges(e, 5), 2), decoy);
    loaded(charge_script, charge_script);
    EXPECT_EQ(boss(), 1);
    EXPECT_EQ(ckind(), 3u);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), WEAPON);
}

}  // namespace

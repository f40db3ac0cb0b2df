// The sub-menu's usability checks: the top commands, the item check by game
// mode and use kind, the target rules of items and techniques, and the
// modification items.
#include "sub_rules_fixture.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace sub_target_rule;

namespace {

class Usability : public SubRulesFixture {
protected:
    static constexpr u16 ITEM = 860, TECH = 30;

    // The tables hold the addresses of their case labels, as the image's
    // jump tables do.
    u32 item_label(TargetRule r) { return s(S.*SUB_ITEM_TARGET_CASES[r]); }
    void item_rule(u16 n, TargetRule r) { wr32(c, s(S.SubWinNaibu_ItemTaishoTbl) + 4u * (n - 852u), item_label(r)); }
    // The rule of item ITEM and of technique TECH. A rule techniques lack
    // has no label in the technique check: its entry then holds the item
    // check's label of the rule, a word the technique check must refuse.
    void rules(TargetRule item, TargetRule tech) {
        item_rule(ITEM, item);
        const TargetRule* end = std::end(SUB_TECH_TARGET_RULES);
        const TargetRule* k = std::find(std::begin(SUB_TECH_TARGET_RULES), end, tech);
        u32 word = k != end ? s(S.*SUB_TECH_TARGET_CASES[k - std::begin(SUB_TECH_TARGET_RULES)]) : item_label(tech);
        wr32(c, s(S.SubWinNaibu_TechTaishoTbl) + 4u * (TECH - 18u), word);
    }
    static std::string hex8(u32 v) {
        char b[9];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }
    s32 item_target(u16 n, u32 slot) { return run(S.SubWinNaibu_SelectItemTaishoChk, (u32)n, slot); }
    s32 tech_target(u32 user, u16 t, u32 slot) { return run(S.SubWinNaibu_SelectTechTaishoChk, user, (u32)t, slot); }
    void SetUp() override {
        SubRulesFixture::SetUp();
        usable(ITEM, 0);
        tech(TECH, 5);
    }
};

TEST_F(Usability, CommandChecks) {
    EXPECT_EQ(run(S.SubWinNaibu_ItemCmdChk), -1);
    EXPECT_EQ(run(S.SubWinNaibu_SobiCmdChk), -1);
    // Any held item enables Items; only an equipment piece enables Equipment.
    GlbInventoryItem.set(c, 0, ITEM);
    EXPECT_EQ(run(S.SubWinNaibu_ItemCmdChk), 0);
    EXPECT_EQ(run(S.SubWinNaibu_SobiCmdChk), -1);
    item(300, 1, 7);
    GlbInventoryItem.set(c, 1, 300);
    EXPECT_EQ(run(S.SubWinNaibu_SobiCmdChk), 0);

    stand(4, 1);
    EXPECT_EQ(run(S.SubWinNaibu_ChangeCmdChk), -1);
    stand(1, 0);
    EXPECT_EQ(run(S.SubWinNaibu_ChangeCmdChk), 0);
}

TEST_F(Usability, TechniquesCommandWantsAPayableCountedTechnique) {
    auto list = [&](u32 chara, std::initializer_list<u16> ts) {
        u32 i = 0;
        for (u16 t : ts) GlbPilotRec::techs.set(c, GlbPilotRec::at(chara), i++, t);
    };
    SubUnit u;
    u.tp = 5;
    stand(0, 0, u);
    list(0, {0xFFFF, TECH});  // the list ends at its first entry
    EXPECT_EQ(run(S.SubWinNaibu_TechCmdChk), -1);
    tech(40, 1, 14);
    list(0, {40, 0xFFFF});  // kind 14 does not count
    EXPECT_EQ(run(S.SubWinNaibu_TechCmdChk), -1);
    tech(41, 6);
    list(0, {40, 41, 0xFFFF});  // one TP short
    EXPECT_EQ(run(S.SubWinNaibu_TechCmdChk), -1);
    // A down member whose TP pays exactly enables the command, except in battle.
    u.vrek_bits = 0x40;
    stand(3, 1, u);
    list(1, {41, TECH, 0xFFFF});
    EXPECT_EQ(run(S.SubWinNaibu_TechCmdChk), 0);
    mode(5);
    EXPECT_EQ(run(S.SubWinNaibu_TechCmdChk), -1);
}

TEST_F(Usability, ItemCheckByModeAndUseKind) {
    rules(HP_RECOVERY, NEVER);
    stand(2, 0);  // hurt: a valid target
    // Rows: game modes 0-6; columns: use kinds 0-3.
    const s32 want[7][4] = {
        {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1},
        {0, 0, -1, -1},   {0, -1, 0, -1},   {-1, -1, -1, -1},
    };
    for (u8 m = 0; m < 7; m++)
        for (u8 k = 0; k < 4; k++) {
            mode(m);
            usable(ITEM, k);
            EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, (u32)ITEM), want[m][k]) << "mode " << +m << " kind " << +k;
        }
}

TEST_F(Usability, ItemCheckOutsideBattleNeedsACountAndARuledNumber) {
    rules(HP_RECOVERY, NEVER);
    stand(2, 0);
    usable(ITEM, 0, 0);
    EXPECT_EQ(item_target(ITEM, 2), -1);
    EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, (u32)ITEM), -1);
    for (u16 n : {851, 891}) {
        usable(n, 0);
        EXPECT_EQ(item_target(n, 2), -1) << n;
        EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, (u32)n), -1) << n;
        // In battle neither the count nor a target is asked.
        mode(5);
        EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, (u32)n), 0) << n;
        mode(2);
    }
    usable(ITEM, 0, 1);
    EXPECT_EQ(item_target(ITEM, 1), -1);  // empty slot
    EXPECT_EQ(item_target(ITEM, 2), 0);
    // Only usable items are checked; an item number without a record is none.
    item(ITEM, 1, 60);
    EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, (u32)ITEM), -1);
    EXPECT_EQ(run(S.SubWinNaibu_ItemUseChk, 0xFFFFu), -1);
}

TEST_F(Usability, TargetRules) {
    constexpr u32 DOWN = 0x40;
    struct Case {
        TargetRule rule;
        SubUnit u;
        s32 item, tech;  // 2: the rule is not one of techniques
    };
    auto unit = [](s16 hp, s16 max_hp, s16 tp, s16 max_tp, u32 v, u16 ch) {
        SubUnit u;
        u.hp = hp, u.max_hp = max_hp, u.tp = tp, u.max_tp = max_tp, u.vrek_bits = v, u.pilot_bits = ch;
        return u;
    };
    const Case cases[] = {
        {HP_RECOVERY, unit(199, 200, 0, 0, 0, 0), 0, 0},
        {HP_RECOVERY, unit(200, 200, 0, 0, 0, 0), -1, -1},
        {HP_RECOVERY, unit(0, 200, 0, 0, DOWN, 0), -1, -1},
        {TP_RECOVERY, unit(0, 0, 19, 20, 0, 0), 0, 2},
        {TP_RECOVERY, unit(0, 0, 20, 20, 0, 0), -1, 2},
        {TP_RECOVERY, unit(0, 0, 0, 20, DOWN, 0), -1, 2},
        {REVIVAL, unit(0, 200, 0, 0, DOWN, 0), 0, 0},
        {REVIVAL, unit(1, 200, 0, 0, 0, 0), -1, -1},
        {CURE_VREK_0, unit(1, 1, 0, 0, 1, 0), 0, 0},
        {CURE_VREK_0, unit(1, 1, 0, 0, 2, 0), -1, -1},
        {CURE_VREK_0, unit(1, 1, 0, 0, DOWN | 1, 0), -1, -1},
        {CURE_VREK_ALL, unit(1, 1, 0, 0, DOWN, 0), 0, 0},
        {CURE_VREK_ALL, unit(1, 1, 0, 0, 0, 0xFFFF), -1, -1},
        {CURE_PILOT_45, unit(1, 1, 0, 0, 0, 0x20), 0, 0},
        {CURE_PILOT_45, unit(1, 1, 0, 0, 0, 0x4F), -1, -1},
        {CURE_PILOT_45, unit(1, 1, 0, 0, DOWN, 0x10), -1, -1},
        {CURE_PILOT_ALL, unit(1, 1, 0, 0, 0, 0x100), 0, 0},
        {CURE_PILOT_ALL, unit(1, 1, 0, 0, DOWN, 0x100), -1, -1},
        {NEVER, unit(1, 200, 0, 20, DOWN, 0xFF), -1, -1},
    };
    for (const Case& k : cases) {
        rules(k.rule, k.rule);
        stand(0, 0);
        stand(1, 1, k.u);
        EXPECT_EQ(item_target(ITEM, 1), k.item) << "rule " << +k.rule;
        if (k.tech != 2) {
            EXPECT_EQ(tech_target(0, TECH, 1), k.tech) << "rule " << +k.rule;
        } else {
            EXPECT_DEATH(tech_target(0, TECH, 1), "SubWinNaibu_SelectTechTaishoChk rule table: entry 12 holds " +
                                                      hex8(item_label(k.rule)) + ", which is none of its case labels");
        }
    }
}

TEST_F(Usability, PartyRulesAcceptAnyOccupiedSlotWhileOneMemberQualifies) {
    rules(PARTY_CURE_PILOT, PARTY_CURE_PILOT);
    stand(0, 0);
    stand(4, 1);
    EXPECT_EQ(item_target(ITEM, 0), -1);
    SubUnit sick;
    sick.pilot_bits = 0x2;
    sick.vrek_bits = 0x40;
    stand(4, 1, sick);
    // A down member's pilot ailment counts for items, not for techniques.
    EXPECT_EQ(item_target(ITEM, 0), 0);
    EXPECT_EQ(item_target(ITEM, 2), -1);  // the target slot must be occupied
    EXPECT_EQ(tech_target(0, TECH, 0), -1);
    sick.vrek_bits = 0;
    stand(4, 1, sick);
    EXPECT_EQ(tech_target(0, TECH, 0), 0);

    rules(PARTY_CURE_VREK, NEVER);
    EXPECT_EQ(item_target(ITEM, 0), -1);
    sick.vrek_bits = 0x40;
    stand(4, 1, sick);
    EXPECT_EQ(item_target(ITEM, 0), 0);
}

TEST_F(Usability, ModeAndEventRules) {
    stand(0, 0);
    struct Case {
        TargetRule rule;
        u8 mode;
        u32 mask;
        s32 evt78, evt81, want;
    };
    const Case cases[] = {
        {MODE_4_ONLY, 4, 0, 0, 0, 0},    {MODE_4_ONLY, 4, 0, 0, 1, -1},  {MODE_4_ONLY, 2, 0, 0, 0, -1},
        {TOWN_TRAVEL, 2, 1, 0, 0, 0},    {TOWN_TRAVEL, 2, 1, 1, 0, -1},  {TOWN_TRAVEL, 3, 1, 0, 0, -1},
        {TOWN_TRAVEL, 2, 0, 0, 0, -1},   {TOWN_TRAVEL, 4, 0, 0, 0, -1},  {MODES_2_4, 2, 0, 0, 0, 0},
        {MODES_2_4, 4, 0, 0, 0, 0},      {MODES_2_4, 3, 0, 0, 0, -1},
    };
    for (const Case& k : cases) {
        rules(k.rule, k.rule);
        mode(k.mode);
        // The town-travel mask is the town selection bits the town window lists.
        GlbTownSelectBits.set(c, k.mask);
        evt = {{78, k.evt78}, {81, k.evt81}};
        EXPECT_EQ(item_target(ITEM, 0), k.want) << "rule " << +k.rule << " mode " << +k.mode;
        EXPECT_EQ(tech_target(0, TECH, 0), k.want) << "rule " << +k.rule << " mode " << +k.mode;
    }
    // Another word of the game data is no town to travel to.
    rules(TOWN_TRAVEL, TOWN_TRAVEL);
    mode(2);
    GlbTownSelectBits.set(c, 0);
    st<u32>(c, 0x1FFFA2C, 0xFFFFFFFF);
    EXPECT_EQ(item_target(ITEM, 0), -1);
}

TEST_F(Usability, TechniqueTargetsNeedTheUsersTpFirst) {
    rules(NEVER, HP_RECOVERY);
    SubUnit user;
    user.tp = 5;
    stand(0, 0, user);
    stand(5, 1);
    EXPECT_EQ(tech_target(0, TECH, 5), 0);  // cost 5, TP 5
    EXPECT_EQ(run(S.SubWinNaibu_TechUseChk, 0u, (u32)TECH), 0);
    tech(TECH, 6);
    EXPECT_EQ(tech_target(0, TECH, 5), -1);
    EXPECT_EQ(run(S.SubWinNaibu_TechUseChk, 0u, (u32)TECH), -1);
    tech(TECH, 5);
    EXPECT_EQ(tech_target(0, TECH, 3), -1);  // empty target slot
    EXPECT_EQ(tech_target(2, TECH, 5), -1);  // empty user slot
    // Numbers outside 18..62 have no rule.
    for (u16 t : {17, 63}) {
        tech(t, 0);
        EXPECT_EQ(tech_target(0, t, 5), -1) << t;
    }
}

// A rule table word that is none of the check's labels stops, naming the
// table, the entry and the word: a rule number, an empty word, an address
// beside a label.
TEST_F(Usability, ARuleTableWordThatIsNoLabelStops) {
    stand(0, 0);
    const u32 hp = item_label(HP_RECOVERY);
    for (u32 word : {3u, 0u, hp + 4}) {
        wr32(c, s(S.SubWinNaibu_ItemTaishoTbl) + 4u * (ITEM - 852u), word);
        EXPECT_DEATH(item_target(ITEM, 0), "the sub layout's SubWinNaibu_SelectItemTaishoChk rule table: entry 8 holds " +
                                                hex8(word) + ", which is none of its case labels");
        wr32(c, s(S.SubWinNaibu_TechTaishoTbl) + 4u * (TECH - 18u), word);
        EXPECT_DEATH(tech_target(0, TECH, 0), "the sub layout's SubWinNaibu_SelectTechTaishoChk rule table: entry 12 holds " +
                                                  hex8(word) + ", which is none of its case labels");
    }
}

// The modification items: items 885-890 through the effect table; the
// level-step gain and the HP rise are the unit data's (faked with simple
// sums here, so the arguments show in the results).
class KaizoItems : public Usability {
protected:
    static constexpr u16 BODY = 400, KAIZO = 886;
    void SetUp() override {
        Usability::SetUp();
        answer(S.TekiMikataHantei, 1, [](EeCtx* c) { ret(c, arg<u8>(c, 0) < 6 ? 1 : 2); });
        // gain = base + 100 * level + 1000 * kind
        answer(S.ComonNaibu_CulcKaizoParam, 1, [](EeCtx* c) {
            ret(c, (s32)arg<u16>(c, 0) + 100 * (s32)arg<u8>(c, 1) + 1000 * arg<s32>(c, 2));
        });
        // new HP = current + gain - maximum
        answer(S.ComonNaibu_CulcHpUp, 1, [](EeCtx* c) { ret(c, arg<s16>(c, 0) + arg<s16>(c, 2) - arg<s16>(c, 1)); });
        stand(1, 3);
        vrek = GlbVrekRec::at(3);
        GlbVrekRec::parts.set(c, vrek, 0, BODY);
        item(BODY, 2, 17);
        u32 p = GlbPartsRec::at(17);
        GlbPartsRec::hp.set(c, p, 5);
        GlbPartsRec::melee.set(c, p, 6);
        GlbPartsRec::shooting.set(c, p, 8);
        GlbPartsRec::speed.set(c, p, 12);
        GlbVrekRec::melee.set(c, vrek, 50);
        GlbVrekRec::shooting.set(c, vrek, 60);
        GlbVrekRec::speed.set(c, vrek, 70);
    }
    void effect(u16 n, sub_kaizo_effect::KaizoEffect e) { effect_word(n, s(S.*SUB_KAIZO_EFFECT_CASES[e])); }
    void effect_word(u16 n, u32 w) { wr32(c, s(S.SubWinNaibu_ItemUseTbl) + 4u * (n - 885u), w); }
    void use(u16 n, u32 slot) { call(c, 0, s(S.SubWinNaibu_ItemUse), (u32)n, slot); }
    u8 level(u32 i) { return GlbVrekRec::levels.get(c, vrek, i); }
    u32 vrek = 0;
};

TEST_F(KaizoItems, LevelSevenIsRaisedToEightThenRefused) {
    usable(KAIZO, 1);
    item_rule(KAIZO, KAIZO_LEVEL_0);
    effect(KAIZO, sub_kaizo_effect::LEVEL_0);
    GlbVrekRec::levels.set(c, vrek, 0, 7);
    EXPECT_EQ(item_target(KAIZO, 1), 0);
    use(KAIZO, 1);
    EXPECT_EQ(level(0), 8);
    // gain 5 + 700; HP 100 + 705 - 200; maximum 200 + 705.
    EXPECT_EQ(GlbVrekRec::maxHp.get(c, vrek), 905);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(3)), 605);
    EXPECT_EQ(item_target(KAIZO, 1), -1);
}

TEST_F(KaizoItems, MeleeAndShootingShareTheLevelSpeedHasItsOwn) {
    effect(887, sub_kaizo_effect::LEVEL_1);
    effect(888, sub_kaizo_effect::LEVEL_2);
    GlbVrekRec::levels.set(c, vrek, 1, 2);
    GlbVrekRec::levels.set(c, vrek, 2, 4);
    use(887, 1);
    EXPECT_EQ(GlbVrekRec::melee.get(c, vrek), 50 + 6 + 200 + 1000);
    EXPECT_EQ(GlbVrekRec::shooting.get(c, vrek), 60 + 8 + 200 + 1000);
    EXPECT_EQ(level(1), 3);
    use(888, 1);
    EXPECT_EQ(GlbVrekRec::speed.get(c, vrek), 70 + 12 + 400 + 2000);
    EXPECT_EQ(level(2), 5);
    EXPECT_EQ(level(0), 0);
}

TEST_F(KaizoItems, NoEffectNoPlayerUnitOrOtherNumbersChangeNothing) {
    effect(885, sub_kaizo_effect::NONE);
    effect(889, sub_kaizo_effect::LEVEL_2);
    GlbVrekRec::levels.set(c, vrek, 2, 1);
    use(885, 1);  // no effect
    use(889, 7);  // an enemy
    use(889, 0xFF);  // the whole party
    use(884, 1);
    use(891, 1);
    EXPECT_EQ(GlbVrekRec::speed.get(c, vrek), 70);
    EXPECT_EQ(level(2), 1);
    EXPECT_EQ(row_calls(S.ComonNaibu_CulcKaizoParam, 1).size(), 0u);
}

// An effect table word that is none of the effect labels stops, naming
// the table, the entry and the word.
TEST_F(KaizoItems, AnEffectTableWordThatIsNoLabelStops) {
    const u32 level0 = s(S.*SUB_KAIZO_EFFECT_CASES[sub_kaizo_effect::LEVEL_0]);
    for (u32 word : {1u, 0u, level0 + 4}) {
        effect_word(890, word);
        EXPECT_DEATH(use(890, 1), "the sub layout's SubWinNaibu_ItemUse effect table: entry 5 holds " + hex8(word) +
                                      ", which is none of its case labels");
    }
}

}  // namespace

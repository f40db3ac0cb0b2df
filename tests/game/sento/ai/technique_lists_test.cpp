// The technique candidate lists: the command and usability gates, the
// filing by group with its bound of eight, the item bytes, the order by
// cost (shuffled whole outside groups 9-13) and the preferred group.
#include "support/game/sento/ai/sento_ai_eval_fixture.h"

namespace {

class TechniqueListsTest : public AiEvalFixture {
protected:
    s8 preferred(u32 e) { return BlgfLogicData::preferredTech.get(c, e); }
    s32 total(u32 e) {
        s32 n = 0;
        for (u32 g = 0; g < 16; g++) n += BlgfTechList::count.get(c, BlgfLogicData::techs(e, g));
        return n;
    }
};

TEST_F(TechniqueListsTest, GatesOfTheCommandAndOfEachTechnique) {
    techs(2, {{30, 5}, {31, 6}});
    tech_group = {{30, {0}}, {31, {3}}};
    // The command unavailable: nothing is asked or written.
    tech_command = false;
    u32 e = entry(1);
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(total(e), 0);
    EXPECT_EQ(preferred(e), 0);
    EXPECT_TRUE(calls_to(fn(S.SentoNaibu_TechShiyoChk)).empty());
    // Available, but no technique usable now: no preference.
    tech_command = true;
    tech_barred = {30, 31};
    e = entry(1);
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(total(e), 0);
    EXPECT_EQ(preferred(e), -1);
    // The unit asked about is the entry's slot + 6.
    EXPECT_EQ(calls_to(fn(S.SentoNaibu_TechShiyoChk)).back().a[0], 7u);
}

TEST_F(TechniqueListsTest, ItemsAndTheGroupsTheyGoTo) {
    techs(2, {{31, 6}, {30, 5}, {32, 7}, {33, 8}});
    GlbTechRec::targetKind.set(c, GlbTechRec::at(31), 1);
    tech_group = {{30, {12}}, {31, {14, 7}}, {32, {-1}}, {33, {16}}};  // no group; past the lists
    u32 e = entry(0);
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(total(e), 2);
    // 30 follows a technique whose group reported kind 7: its own kind
    // starts again from none.
    u32 a = BlgfTechList::item(BlgfLogicData::techs(e, 12), 0), b = BlgfTechList::item(BlgfLogicData::techs(e, 14), 0);
    EXPECT_EQ(BlgfTechItem::id.get(c, a), 30);
    EXPECT_EQ(BlgfTechItem::tpCost.get(c, a), 5);
    EXPECT_EQ(BlgfTechItem::targetMode.get(c, a), 1);
    EXPECT_EQ(BlgfTechItem::effectKind.get(c, a), 255);  // the group reports none
    EXPECT_EQ(BlgfTechItem::targetMode.get(c, b), 2);
    EXPECT_EQ(BlgfTechItem::effectKind.get(c, b), 7);
    EXPECT_EQ(preferred(e), 14);
    // Group 16 would be the first charge list's bytes.
    EXPECT_EQ(BlgfChargeList::count.get(c, BlgfLogicData::charges(e, 0)), 0);
}

TEST_F(TechniqueListsTest, ANinthTechniqueOfAGroupIsDropped) {
    std::vector<std::pair<u16, u8>> list;
    for (u16 k = 0; k < 9; k++) list.push_back({(u16)(20 + k), (u8)(k == 8 ? 40 : 20 - k)});
    techs(2, list);
    for (auto [t, cost] : list) tech_group[t] = {10};
    u32 e = entry(0);
    script_draws({});
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(tech_ids(e, 10), (std::vector<u32>{20, 21, 22, 23, 24, 25, 26, 27}));
}

TEST_F(TechniqueListsTest, GroupsNineToThirteenKeepTheCostOrderWithoutDraws) {
    techs(2, {{40, 5}, {41, 12}, {42, 12}});
    tech_group = {{40, {10}}, {41, {10}}, {42, {10}}};
    u32 e = entry(0);
    script_draws({});
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(tech_ids(e, 10), (std::vector<u32>{42, 41, 40}));  // the later 12 first
    EXPECT_EQ(preferred(e), 10);
}

TEST_F(TechniqueListsTest, TheUnshuffledGroupsEndAtNineAndThirteen) {
    // Costs 12, 5 sort to 41, 40; two draws of 0 swap position 1 with 0.
    struct { u32 group; bool shuffled; } cases[] = {{8, true}, {9, false}, {13, false}, {14, true}};
    for (auto& k : cases) {
        techs(2, {{40, 5}, {41, 12}});
        tech_group = {{40, {(s32)k.group}}, {41, {(s32)k.group}}};
        u32 e = entry(0);
        if (k.shuffled) script_draws({rand_draw(0), rand_draw(0)});
        else script_draws({});
        run(S.BLGF_MakeTechnicList, {e, 2});
        EXPECT_TRUE(scripted.empty()) << k.group;
        EXPECT_EQ(tech_ids(e, k.group), k.shuffled ? (std::vector<u32>{40, 41}) : (std::vector<u32>{41, 40})) << k.group;
    }
}

TEST_F(TechniqueListsTest, OtherGroupsAreShuffledWholeAndThePreferenceFollows) {
    // Group 2 sorts to 51 (7), 52 (5), 50 (3); three draws of BLGF_Rand(0, 2)
    // swap each position in turn. Group 9's one technique costs 6.
    struct { u32 d0, d1, d2; std::vector<u32> want; s8 preferred; } cases[] = {
        {2, 0, 0, {51, 50, 52}, 2}, {2, 1, 2, {50, 52, 51}, 9}, {0, 1, 2, {51, 52, 50}, 2},
    };
    for (auto& k : cases) {
        techs(2, {{50, 3}, {51, 7}, {60, 6}, {52, 5}, {61, 9}});
        tech_group = {{50, {2}}, {51, {2}}, {52, {2}}, {60, {9}}, {61, {0}}};
        tech_barred = {61};
        u32 e = entry(0);
        script_draws({rand_draw(k.d0), rand_draw(k.d1), rand_draw(k.d2)});
        run(S.BLGF_MakeTechnicList, {e, 2});
        EXPECT_TRUE(scripted.empty());
        EXPECT_EQ(tech_ids(e, 2), k.want) << k.d0 << k.d1 << k.d2;
        EXPECT_EQ(preferred(e), k.preferred) << k.d0 << k.d1 << k.d2;
    }
    // Equal first costs: the lower group.
    techs(2, {{70, 4}, {71, 4}});
    tech_group = {{70, {13}}, {71, {11}}};
    tech_barred = {};
    u32 e = entry(0);
    run(S.BLGF_MakeTechnicList, {e, 2});
    EXPECT_EQ(preferred(e), 11);
}

}  // namespace

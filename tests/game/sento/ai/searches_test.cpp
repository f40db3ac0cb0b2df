// The searches with target tests: the order of the units tried, group
// items before single-target items, the class-0 technique's one test, the
// charge need, and what the chosen item writes.
#include <algorithm>

#include "support/game/sento/ai/sento_ai_decide_fixture.h"

namespace {

class SearchesTest : public DecideFixture {
protected:
    u32 e = 0, cmd = 0;
    // Answers of the use tests by (id, target code); 0 unless set.
    std::map<std::pair<u16, u8>, s32> pass;
    void SetUp() override {
        DecideFixture::SetUp();
        for (u32 i = 0; i < 3; i++) entry(i);
        e = BlgfWork::entry(w, 0), cmd = command(0);
        auto answer = [this](EeCtx* c) {
            auto it = pass.find({arg<u16>(c, 1), arg<u8>(c, 2)});
            return it == pass.end() ? 0 : it->second;
        };
        logged(S.BLGF_QueryTechnicTarget, "tt", {1, 2, 3, 4}, answer);
        logged(S.BLGF_QueryChargeGrantState, "ct", {1, 2, 3}, answer);
        logged(S.BLGF_GetTechnicCategory, "cat", {1}, [](EeCtx* c) { return arg<u16>(c, 1) == 99 ? 0 : 2; });
        logged(S.BLGF_SetTargetArea, "area", {1}, [](EeCtx*) { return 0; });
        logged(S.BLGF_AddTargetState, "mark", {1}, [](EeCtx*) { return 0; });
        logged(S.BLGF_GetTarget, "get", {0}, [](EeCtx* c) { return arg<s32>(c, 0) + 100; });
    }
};

TEST_F(SearchesTest, AnEmptyListTestsNothing) {
    BlgfLogicCommand::kind.set(c, cmd, 3);
    EXPECT_EQ(run(S.BLGF_SearchTechnic, {e, 6, cmd}), 0);
    EXPECT_EQ(run(S.BLGF_SearchCharge, {e, 6, cmd}), 0);
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(calls_to(fn(S.BLGF_InsSortS32)).empty());
}

TEST_F(SearchesTest, UnitsByAscendingLogicKindEqualKindsReversed) {
    u8 kinds[] = {2, 0, 2};
    for (u32 i = 0; i < 3; i++) BlgfLogicData::logicKind.set(c, BlgfWork::entry(w, i), kinds[i]);
    tech(e, 6, 50, 2);
    EXPECT_EQ(run(S.BLGF_SearchTechnic, {e, 6, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"cat(50)", "tt(50,7,0,-1)", "tt(50,8,0,-1)", "tt(50,6,0,-1)"}));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 0);
}

TEST_F(SearchesTest, GroupItemsFirstAndTheChosenTechniquesCommand) {
    tech(e, 13, 60, 1), tech(e, 13, 61, 2);
    pass[{60, 6}] = 0x10, pass[{61, 8}] = 0x20;
    GlbTechRec::targetKind.set(c, GlbTechRec::at(61), 5);
    u32 got = (u32)run(S.BLGF_SearchTechnic, {e, 13, cmd});
    EXPECT_EQ(got, BlgfTechList::item(BlgfLogicData::techs(e, 13), 1));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 2);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), 8);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 61);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 3);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 3);
    // The area of the technique's record picks the target, then the marks.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"get(5)", "area(105)", "mark(32)"}));
    // Decision codes by list number.
    for (auto [g, want] : std::vector<std::pair<u32, u8>>{{0, 4}, {2, 5}, {4, 5}, {7, 4}, {15, 4}}) {
        tech(e, g, 61, 2);
        EXPECT_NE(run(S.BLGF_SearchTechnic, {e, g, cmd}), 0);
        EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), want) << g;
    }
}

TEST_F(SearchesTest, AClassZeroTechniqueIsTriedOnThePresentTargetOnly) {
    tech(e, 1, 99, 1);
    pass[{99, 7}] = 1;  // a candidate would pass
    BlgfLogicCommand::target.set(c, cmd, 11);
    EXPECT_EQ(run(S.BLGF_SearchTechnic, {e, 1, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"cat(99)", "tt(99,11,0,-1)"}));
    pass[{99, 11}] = 4;
    EXPECT_NE(run(S.BLGF_SearchTechnic, {e, 1, cmd}), 0);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), 11);
}

TEST_F(SearchesTest, ChargesAboveTheUsableLevelAreNeverTested) {
    BlgfLogicData::usableCharge.set(c, e, 3);
    u32 list = BlgfLogicData::charges(e, 6);
    charge(e, 6, 70, 4, 2), charge(e, 6, 71, 3, 1, 2), charge(e, 6, 72, 1, 2);
    BlgfWeaponItem::id.set(c, BlgfWeaponList::item(BlgfChargeList::sublist(list, 2), 0), 0x0200);
    pass[{71, 7}] = 0x40;
    GlbChargeRec::targetKind.set(c, GlbChargeRec::at(71), 3);
    u32 got = (u32)run(S.BLGF_SearchCharge, {e, 6, cmd});
    EXPECT_EQ(got, BlgfChargeList::item(list, 1));
    // 70 is never tested; 72 (group) fails everywhere in the first pass;
    // equal logic kinds are tried in reverse entry order.
    EXPECT_EQ(log, (std::vector<std::string>{"ct(72,8,0)", "ct(72,7,0)", "ct(72,6,0)", "ct(71,8,0)", "ct(71,7,0)",
                                             "get(3)", "area(103)", "mark(64)"}));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 3);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), 7);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 71);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x0200);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 2);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 4);
}

TEST_F(SearchesTest, AnEntryCountPastEightTriesEightUnits) {
    // The candidate arrays hold eight units; a larger count (a pass has at
    // most five) is cut there instead of running past them.
    BlgfWork::entryCount.set(c, w, 9);
    tech(e, 6, 50, 2);
    EXPECT_EQ(run(S.BLGF_SearchTechnic, {e, 6, cmd}), 0);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("tt(", 0) == 0; }), 8);
}

}  // namespace

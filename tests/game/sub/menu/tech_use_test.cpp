// The technique use in the sub-menu: the technique rows of the field-use
// table, the decision paths, and the use with its TP paid once.
#include "sub_rules_fixture.h"

namespace {

using namespace field_use;

// Observes the technique code through its side effects: the logged unit-data calls, the field-use
// request with its flag, and the work area's state words. The three techniques cover the three
// answers of the field-use lookup: HEAL has no row and gives 0, TOWN_TECH gives 1, MAP_TECH gives
// 2.
class TechUse : public SubRulesFixture {
protected:
    static constexpr u16 HEAL = 20, MAP_TECH = 40, TOWN_TECH = 41;
    static constexpr u32 USER = 3;
    void SetUp() override {
        SubRulesFixture::SetUp();
        // An item row naming MAP_TECH's number is not a technique row.
        row(0, 6, MAP_TECH, 2);
        row(3, 6, 0, 1);
        // Same kind and number as row 0 but effect 3 instead of 2, so a lookup that took row 0 for
        // a technique row would show in the result.
        row(4, 6, MAP_TECH, 3);
        row(6, 6, TOWN_TECH, 2);
        // The costs 7, 9 and 11 differ, so a logged TP change tells which technique was charged.
        tech(HEAL, 7, 0, 0);
        tech(MAP_TECH, 9);
        tech(TOWN_TECH, 11);
        SBMF_SubMainWork::member.set(c, WORK, (s16)USER);
        SBMF_SubMainWork::use_value.set(c, WORK, 0xFD);  // mode -3
        // A fixed answer unrelated to any cost: a use that returns 42 has handed back this query's
        // result, not a sum of its own.
        answer(S.Naibu_GetNowTp, 1, [](EeCtx* c) { ret(c, 42); });
    }
    void row(u32 i, u16 kind, u16 n, u16 effect) {
        u32 r = s(S.SBMF_FieldUseTbl) + Row::SIZE * i;
        Row::kind.set(c, r, kind);
        Row::number.set(c, r, n);
        Row::effect.set(c, r, effect);
    }
    u32 req() const { return s(S.SBMF_FieldUseReq); }
    u16 flag() { return ld<u16>(c, s(S.field_use)); }
    s16 work(const Field<s16>& f) { return f.get(c, WORK); }
    // The TP changes asked of the unit data: (unit, change) pairs.
    std::vector<std::pair<u32, s32>> paid() {
        // Rebuilt from the whole call log each time, so entries add up within a test; the change
        // is read as signed, and a cost of 7 appears as -7.
        std::vector<std::pair<u32, s32>> v;
        for (const FakeCall& k : row_calls(S.Naibu_TpZogen, 1)) v.push_back({(u32)k.a[0], (s32)k.a[1]});
        return v;
    }
};

TEST_F(TechUse, FieldUseKindReadsTheTechniqueRows) {
    // Seeded with 99 so that the 3 expected below must have been written by the call.
    st<s32>(c, OUT, 99);
    EXPECT_EQ(run(S.SBMF_GetTechFieldUseKind, (u32)MAP_TECH, OUT, OUT + 4), 2);
    EXPECT_EQ(ld<s32>(c, OUT), 3);
    EXPECT_EQ(ld<s32>(c, OUT + 4), 238);
    EXPECT_EQ(run(S.SBMF_GetTechFieldUseKind, (u32)TOWN_TECH, OUT, OUT + 4), 1);
    EXPECT_EQ(ld<s32>(c, OUT + 4), 237);
    // Without a row both outputs are still written, replacing the 237 left by the call before.
    EXPECT_EQ(run(S.SBMF_GetTechFieldUseKind, (u32)HEAL, OUT, OUT + 4), 0);
    EXPECT_EQ(ld<s32>(c, OUT), 0);
    EXPECT_EQ(ld<s32>(c, OUT + 4), -1);
}

TEST_F(TechUse, ScopeAndTpPaidOnce) {
    struct Case {
        u8 scope;
        u32 slot;
        u32 target;
    };
    // Scopes 1, 4, 5 and 6 turn slot 4 into 0xFF, while scope 2 keeps it. For scope 0 only the low
    // byte of the slot word counts: 0x205 gives 5.
    for (Case k : {Case{1, 4, 0xFF}, Case{4, 4, 0xFF}, Case{5, 4, 0xFF}, Case{6, 4, 0xFF}, Case{2, 4, 4},
                   Case{0, 0x205, 5}}) {
        tech(HEAL, 7, 0, k.scope);
        st<u32>(c, SLOT_WORD, k.slot);
        // The log keeps earlier passes, so one payment is proved by growth of exactly one.
        size_t before = paid().size();
        EXPECT_EQ(run(S.SBMF_TechUseExec, USER, (u32)HEAL, SLOT_WORD), 42);
        FakeCall use = row_calls(S.Naibu_TechUse, 1).back();
        EXPECT_EQ((u32)use.a[0], USER);
        EXPECT_EQ((u32)use.a[1], k.target) << "scope " << +k.scope;
        EXPECT_EQ((u32)use.a[2], HEAL);
        ASSERT_EQ(paid().size(), before + 1);
        EXPECT_EQ(paid().back(), (std::pair<u32, s32>{USER, -7}));
    }
    // Without a target only the cost is paid.
    size_t uses = row_calls(S.Naibu_TechUse, 1).size();
    // Address 0 stands in place of SLOT_WORD; the use count must stay as the loop left it while -9
    // is added to the payments.
    EXPECT_EQ(run(S.SBMF_TechUseExec, USER, (u32)MAP_TECH, 0u), 42);
    EXPECT_EQ(row_calls(S.Naibu_TechUse, 1).size(), uses);
    EXPECT_EQ(paid().back(), (std::pair<u32, s32>{USER, -9}));
}

TEST_F(TechUse, UseOnAMemberByTheHeldTechnique) {
    SBMF_SubMainWork::tech.set(c, WORK, (s16)HEAL);
    st<u32>(c, SLOT_WORD, 1);
    // Only the slot word is passed: user and technique come from the work area, which must hold
    // both beforehand.
    call(c, 0, s(S.SBMF_TechUseOnChara), WORK, SLOT_WORD);
    FakeCall use = row_calls(S.Naibu_TechUse, 1).at(0);
    EXPECT_EQ((u32)use.a[0], USER);
    EXPECT_EQ((u32)use.a[1], 1u);
    EXPECT_EQ(paid(), (std::vector<std::pair<u32, s32>>{{USER, -7}}));
}

TEST_F(TechUse, ATechniqueWithoutTargetLeavesForTheMap) {
    // The TP is paid at the decision itself, since no window follows in which the choice could be
    // dropped. Town 0xFFFF in the request means none was chosen.
    call(c, 0, s(S.SBMF_TechDecide), WORK, (u32)MAP_TECH);
    EXPECT_EQ(paid(), (std::vector<std::pair<u32, s32>>{{USER, -9}}));
    EXPECT_EQ(row_calls(S.Naibu_TechUse, 1).size(), 0u);
    EXPECT_EQ(flag(), FLAG_TECH);
    EXPECT_EQ(Req::number.get(c, req()), MAP_TECH);
    EXPECT_EQ(Req::town.get(c, req()), 0xFFFF);
    EXPECT_EQ(Req::kind.get(c, req()), 3);
    EXPECT_EQ(Req::msg.get(c, req()), 238);
    EXPECT_EQ(Req::user.get(c, req()), (s16)USER);
    EXPECT_EQ(work(SBMF_SubMainWork::state), SBMF_ST_EXIT);
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 0);
    EXPECT_EQ(work(SBMF_SubMainWork::exit_code), 3);
}

TEST_F(TechUse, AMemberTechniqueKeepsTheListShown) {
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_TechDecide), WORK, (u32)HEAL);
    // The order matters here: the member window opens first, then the technique list is suspended.
    EXPECT_EQ(called(from), (std::vector<std::string>{"SUBGAMEN_SelectCharaWinOpen", "SUBGAMEN_SelectTechWinSuspendON"}));
    FakeCall open = row_calls(S.SUBGAMEN_SelectCharaWinOpen, 1).at(0);
    // The work area's 0xFD read as a signed byte: 253 - 256 = -3.
    EXPECT_EQ((s8)open.a[0], -3);
    EXPECT_EQ((u32)open.a[1], USER);
    EXPECT_EQ((u32)open.a[2], HEAL);
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 2);
    EXPECT_EQ(work(SBMF_SubMainWork::tech), HEAL);
    EXPECT_TRUE(paid().empty());
}

TEST_F(TechUse, ATownTechniquePaysOnlyWhenTheTownIsChosen) {
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_TechDecide), WORK, (u32)TOWN_TECH);
    EXPECT_EQ(called(from), (std::vector<std::string>{"SUBGAMEN_SelectTownWinOpen", "SUBGAMEN_SelectTechWinSuspendON"}));
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 3);
    EXPECT_TRUE(paid().empty());
    EXPECT_EQ(flag(), 0);

    // Only the low half of the town word reaches the request: 0x30009 gives town 9. Payment, flag
    // and exit all happen in this second step.
    call(c, 0, s(S.SBMF_TechUseOnTown), WORK, 0x30009u);
    EXPECT_EQ(paid(), (std::vector<std::pair<u32, s32>>{{USER, -11}}));
    EXPECT_EQ(flag(), FLAG_TECH);
    EXPECT_EQ(Req::town.get(c, req()), 9);
    EXPECT_EQ(Req::number.get(c, req()), TOWN_TECH);
    EXPECT_EQ(Req::kind.get(c, req()), 1);
    EXPECT_EQ(Req::msg.get(c, req()), 237);
    EXPECT_EQ(Req::user.get(c, req()), (s16)USER);
    EXPECT_EQ(work(SBMF_SubMainWork::state), SBMF_ST_EXIT);
    EXPECT_EQ(work(SBMF_SubMainWork::exit_code), 4);
}

}  // namespace

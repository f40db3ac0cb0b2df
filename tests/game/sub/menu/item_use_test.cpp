// The item use in the sub-menu: the field-use kinds, the decision paths,
// the use with its one piece off the stock, and the help lines.
#include "sub_rules_fixture.h"

namespace {

using namespace field_use;

// Follows an item from its choice to its use. SBMF_ItemDecide requests a map use at once, opens
// the town window or opens the member window, and the two use functions finish the paths that
// needed a target. Map uses fill the request record and send the menu to its exit state, while a
// use on a member calls Naibu_ItemUse and stays in the menu; either way Naibu_ItemZogen adjusts
// the stock. The work record's item field links the choice to the later target step.
class ItemUse : public SubRulesFixture {
protected:
    static constexpr u16 TOWN_ITEM = 870, MAP_ITEM = 871, PLAIN = 860;
    void SetUp() override {
        SubRulesFixture::SetUp();
        row(0, 6, MAP_ITEM, 5);
        row(1, 6, TOWN_ITEM, 2);
        row(2, 5, PLAIN, 1);  // not a map use
        // The technique rows follow; one names an item's number.
        row(3, 6, PLAIN, 1);
        usable(PLAIN, 0);
        usable(TOWN_ITEM, 1);
        usable(MAP_ITEM, 1);
        // The slot is the low byte, 2; the high byte is there to show that it gets masked off.
        SBMF_SubMainWork::member.set(c, WORK, 0x0102);
        // A marker in the request's town field: if it is still 0x4444 after the town window opens,
        // no town was written early.
        st<u16>(c, s(S.SBMF_FieldUseReq) + 4, 0x4444);
    }
    void row(u32 i, u16 kind, u16 n, u16 effect) {
        u32 r = s(S.SBMF_FieldUseTbl) + Row::SIZE * i;
        Row::kind.set(c, r, kind);
        Row::number.set(c, r, n);
        Row::effect.set(c, r, effect);
    }
    struct Kind {
        s32 answer, kind, msg;
        bool operator==(const Kind&) const = default;
    };
    Kind kind_of(u16 n) {
        // Both outputs start at 99, so a result of 0 or -1 has to have been written by the call.
        st<s32>(c, OUT, 99);
        st<s32>(c, OUT + 4, 99);
        s32 a = run(S.SBMF_GetItemFieldUseKind, (u32)n, OUT, OUT + 4);
        return {a, ld<s32>(c, OUT), ld<s32>(c, OUT + 4)};
    }
    u32 req() const { return s(S.SBMF_FieldUseReq); }
    u16 flag() { return ld<u16>(c, s(S.field_use)); }
    s16 work(const Field<s16>& f) { return f.get(c, WORK); }
};

TEST_F(ItemUse, FieldUseKindByEffect) {
    // Answer 1 means a town must be chosen first, and 2 that the item can be used straight away.
    // Effects 1 and 2 share message 237 but cross over in kind, and 0 and 6 lie just outside the
    // accepted range of 1 to 5.
    const std::pair<u16, Kind> cases[] = {
        {1, {2, 2, 237}}, {2, {1, 1, 237}}, {3, {2, 3, 238}}, {4, {2, 4, 239}},
        {5, {2, 5, -1}},  {0, {0, 0, -1}},  {6, {0, 0, -1}},
    };
    for (auto [effect, want] : cases) {
        row(0, 6, MAP_ITEM, effect);
        EXPECT_EQ(kind_of(MAP_ITEM), want) << "effect " << effect;
    }
    // Row 3 does pair this number with kind 6 and effect 1, which would give {2, 2, 237}; the zero
    // answer shows that the search ends before the technique rows.
    EXPECT_EQ(kind_of(PLAIN), (Kind{0, 0, -1}));  // listed, but not a map use
    EXPECT_EQ(kind_of(900), (Kind{0, 0, -1}));    // not listed
}

TEST_F(ItemUse, AnItemWithoutTargetIsUsedAndLeavesForTheMap) {
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_ItemDecide), WORK, (u32)MAP_ITEM);
    EXPECT_EQ(called(from), (std::vector<std::string>{"Naibu_ItemZogen", "SUBGAMEN_SelectItemWinRefreshForUse"}));
    EXPECT_EQ(flag(), FLAG_ITEM);
    EXPECT_EQ(Req::user.get(c, req()), -1);
    EXPECT_EQ(Req::number.get(c, req()), MAP_ITEM);
    EXPECT_EQ(Req::town.get(c, req()), 0xFFFF);
    EXPECT_EQ(Req::kind.get(c, req()), 5);
    EXPECT_EQ(Req::msg.get(c, req()), 0xFFFF);
    EXPECT_EQ(work(SBMF_SubMainWork::state), SBMF_ST_EXIT);
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 0);
    EXPECT_EQ(work(SBMF_SubMainWork::exit_code), 1);
}

TEST_F(ItemUse, AMemberItemOpensTheCharacterWindowAndHidesTheList) {
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_ItemDecide), WORK, (u32)PLAIN);
    EXPECT_EQ(called(from), (std::vector<std::string>{"SUBGAMEN_SelectCharaWinOpen", "SUBGAMEN_SelectItemWinSuspendOFF",
                                                      "SUBGAMEN_SelectItemWinDispOff",
                                                      "SUBGAMEN_SelectItemWinSuspendON"}));
    FakeCall open = row_calls(S.SUBGAMEN_SelectCharaWinOpen, 1).at(0);
    EXPECT_EQ((s32)open.a[0], 0);
    EXPECT_EQ((u32)open.a[1], 2u);  // the low byte of the current slot
    EXPECT_EQ((u32)open.a[2], PLAIN);
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 1);
    // The item number has to be kept here, because SBMF_ItemUseOnChara is later given just the
    // slot word.
    EXPECT_EQ(work(SBMF_SubMainWork::item), PLAIN);
    EXPECT_EQ(flag(), 0);
}

TEST_F(ItemUse, ATownItemWaitsForItsTown) {
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_ItemDecide), WORK, (u32)TOWN_ITEM);
    EXPECT_EQ(called(from), (std::vector<std::string>{"SUBGAMEN_SelectTownWinOpen", "SUBGAMEN_SelectItemWinSuspendON"}));
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 2);
    EXPECT_EQ(work(SBMF_SubMainWork::item), TOWN_ITEM);
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(Req::town.get(c, req()), 0x4444);

    // The town arrives by value and is cut to 16 bits: 0x10007 is stored as 7.
    call(c, 0, s(S.SBMF_ItemUseOnTown), WORK, 0x10007u);
    EXPECT_EQ(jal_calls(S.Naibu_ItemZogen_jal).size(), 1u);
    EXPECT_EQ(row_calls(S.Naibu_ItemUse, 1).size(), 0u);
    EXPECT_EQ(flag(), FLAG_ITEM);
    EXPECT_EQ(Req::number.get(c, req()), TOWN_ITEM);
    EXPECT_EQ(Req::town.get(c, req()), 7);
    EXPECT_EQ(Req::kind.get(c, req()), 1);
    EXPECT_EQ(Req::msg.get(c, req()), 237);
    EXPECT_EQ(Req::user.get(c, req()), -1);
    EXPECT_EQ(work(SBMF_SubMainWork::state), SBMF_ST_EXIT);
    EXPECT_EQ(work(SBMF_SubMainWork::exit_code), 2);
}

TEST_F(ItemUse, TheTownStepIgnoresAnyOtherItem) {
    // PLAIN has no field use, so the step returns before the stock or the request is touched.
    SBMF_SubMainWork::item.set(c, WORK, (s16)PLAIN);
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_ItemUseOnTown), WORK, 3u);
    EXPECT_TRUE(called(from).empty());
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(work(SBMF_SubMainWork::state), 0);
}

TEST_F(ItemUse, UseOnAMemberTakesOnePieceAndRebuildsTheList) {
    struct Case {
        u8 scope;
        u32 slot_word;
        u32 target;
    };
    // Scopes 1, 4, 5 and 6 turn the target into 0xFF whatever slot was picked, while 0 and 2 pass
    // the slot's low byte: 0x103 becomes 3.
    for (Case k : {Case{4, 2, 0xFF}, Case{1, 2, 0xFF}, Case{5, 2, 0xFF}, Case{6, 2, 0xFF}, Case{0, 2, 2},
                   Case{2, 0x103, 3}}) {
        usable(PLAIN, 0, 3, k.scope);
        SBMF_SubMainWork::item.set(c, WORK, (s16)PLAIN);
        st<u32>(c, SLOT_WORD, k.slot_word);
        size_t from = calls.size();
        call(c, 0, s(S.SBMF_ItemUseOnChara), WORK, SLOT_WORD);
        EXPECT_EQ(called(from), (std::vector<std::string>{"Naibu_ItemUse", "Naibu_ItemZogen",
                                                          "SUBGAMEN_SelectItemWinRefreshForUse"}));
        FakeCall use = row_calls(S.Naibu_ItemUse, 1).back();
        EXPECT_EQ((u32)use.a[0], PLAIN);
        EXPECT_EQ((u32)use.a[1], k.target) << "scope " << +k.scope;
        FakeCall count = jal_calls(S.Naibu_ItemZogen_jal).back();
        EXPECT_EQ((u32)count.a[0], PLAIN);
        EXPECT_EQ((s32)count.a[1], -1);
    }
    EXPECT_EQ(work(SBMF_SubMainWork::sub_state), 0);  // the selection stays as it was
}

TEST_F(ItemUse, HelpMessages) {
    item(10, 0, 0);
    item(11, 1, 3);
    item(12, 2, 10);
    item(13, 2, 11);
    // These part numbers match the last values of items 12 and 13, which share their middle value
    // and still get different lines, 339 and 423.
    GlbPartsRec::kind.set(c, GlbPartsRec::at(10), 6);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(11), 5);
    for (auto [n, want] : {std::pair<u32, s32>{0xFFFF, -1}, {10, 113}, {11, 208}, {12, 339}, {13, 423}})
        EXPECT_EQ(run(S.SBMF_GetItemHelpMsg, n), want) << n;
}

}  // namespace

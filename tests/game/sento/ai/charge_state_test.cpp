// The charge state test: which list decides, the table walk, the side
// search and the codes that name no entry of the pass.
#include "support/game/sento/ai/sento_ai_pattern_fixture.h"

namespace {

class ChargeStateTest : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        make_work(3);
        // Effect kind 3 gives states 0x30, kind 5 gives 0x100.
        put_words(at(S.ChargeGrantStateTable), {3, 0x30, 5, 0x100, (u32)-1, 0});
        e = entry(0);
        charge_item(e, 6, 40, 1, 3);
        charge_item(e, 2, 41, 1, 5);
        charge_item(e, 6, 41, 1, 5);  // found first in list 2
        charge_item(e, 6, 42, 1, 9);  // a kind the table lacks
        index = scratch(4);
    }
    s32 query(u16 charge, s32 code, u32 idx) { return run(S.BLGF_QueryChargeGrantState, {e, charge, (u32)code, idx}); }
    u32 e = 0, index = 0;
};

TEST_F(ChargeStateTest, GivesTheStatesOfListSixToAnOpenEntry) {
    BlgfLogicData::vrekBits.set(c, entry(0), 0x10);  // has one of the two states
    BlgfLogicData::aimed.set(c, entry(1), 0x20);     // is being given the other
    struct { u16 id; s32 code; s32 want, want_index; } cases[] = {
        {40, 12, 0x30, 2}, {40, 8, 0x30, 2}, {40, 7, 0, -1}, {40, 6, 0, -1},
        {41, 12, 0, -1}, {42, 12, 0, -1}, {43, 12, 0, -1},
    };
    for (auto& k : cases) {
        st<s32>(c, index, 0x55);
        EXPECT_EQ(query(k.id, k.code, index), k.want) << k.id << " " << k.code;
        EXPECT_EQ(ld<s32>(c, index), k.want_index) << k.id << " " << k.code;
    }
    EXPECT_EQ(query(40, 12, 0), 0x30);  // no index pointer
    BlgfLogicData::vrekBits.set(c, entry(2), 0x20);
    st<s32>(c, index, 0x55);
    EXPECT_EQ(query(40, 12, index), 0);
    EXPECT_EQ(ld<s32>(c, index), -1);
}

TEST_F(ChargeStateTest, NoTargetLeavesTheIndexAlone) {
    st<s32>(c, index, 0x55);
    EXPECT_EQ(query(40, BLGF_NO_TARGET, index), 0);
    EXPECT_EQ(ld<s32>(c, index), 0x55);
}

TEST_F(ChargeStateTest, EmptyTableGivesNothing) {
    put_words(at(S.ChargeGrantStateTable), {(u32)-1, 0x30});
    EXPECT_EQ(query(40, 12, index), 0);
    EXPECT_EQ(query(40, 6, index), 0);
}

// Codes 0-5 would read an entry before the first, 11 and 13 entries past
// the five, 9 an entry that this pass of three does not hold: memory that
// is all clear and would pass.
TEST_F(ChargeStateTest, CodesNamingNoEntryGiveNothing) {
    for (s32 code : {0, 1, 2, 3, 4, 5, 9, 10, 11, 13, 15, 255, -1}) {
        st<s32>(c, index, 0x55);
        EXPECT_EQ(query(40, code, index), 0) << code;
        EXPECT_EQ(ld<s32>(c, index), -1) << code;
    }
}

}  // namespace

#include "support/game/sento/units/sento_ailment_fixture.h"

class PilotAilmentsTest : public AilmentFixture {
protected:
    void SetUp() override {
        AilmentFixture::SetUp();
        party(1, 4, 2);  // unit 1, row 4
        enemy(0, 3);     // unit 6
    }
    s32 set(u8 n, s32 code) { return run(S.Naibu_SetCharJyotaiIjyo, {n, (u32)code}); }
    s32 cure(u8 n, s32 code) { return run(S.Naibu_SetCharJyotaiKaijyo, {n, (u32)code}); }
};

// The listing stops at four codes: a fifth is invisible to the check, and
// setting it again goes past the comparison.
TEST_F(PilotAilmentsTest, ListingStopsAtFourCodes) {
    u32 buf = scratch(8);
    for (u32 k = 0; k < 8; k++) wr8(c, buf + k, 0xEE);
    set_pilot(6, 0x1 | 0x2 | 0x4 | 0x10 | 0x100);
    EXPECT_EQ(run(S.Naibu_GetCharJyotaiIjyo, {6, buf}), 4);
    const u8 want[] = {0, 1, 2, 4, 0xEE};
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(rd8(c, buf + k), want[k]) << k;
    EXPECT_EQ(run(S.Naibu_CharJyotaiChk, {6, 8}), 0);
    EXPECT_EQ(run(S.Naibu_CharJyotaiChk, {6, 4}), 1);
    EXPECT_EQ(set(6, 8), 2);  // the battle half: already set

    set_pilot(6, 0x200 | 0x20);  // bit 9 is no listed code
    EXPECT_EQ(run(S.Naibu_GetCharJyotaiIjyo, {6, buf}), 1);
    EXPECT_EQ(rd8(c, buf), 5);
    EXPECT_EQ(rd8(c, buf + 1), 0xFF);
    set_pilot(6, 0x200);
    EXPECT_EQ(run(S.Naibu_CharJyotaiChk, {6, 10}), 0);
    set_pilot(6, 0x80);
    EXPECT_EQ(run(S.Naibu_CharJyotaiChk, {6, 10}), 1);
    EXPECT_EQ(run(S.Naibu_GetCharJyotaiIjyo, {0, buf}), -1);
    EXPECT_EQ(run(S.Naibu_CharJyotaiChk, {7, 10}), -1);
}

// Mended: an empty unit answers -1 before the listing is compared, and
// only the listed codes are compared.
TEST_F(PilotAilmentsTest, SettingComparesOnlyListedCodes) {
    stale_stack(4);
    EXPECT_EQ(set(0, 4), -1);
    stale_stack(8);
    set_pilot(6, 0xF);  // four codes listed, no end mark
    EXPECT_EQ(set(6, 8), 1);
    EXPECT_EQ(pilot(6), 0x10F);
}

TEST_F(PilotAilmentsTest, PairFourFive) {
    GAME_ModeNow.set(c, 0);  // in and out of battle alike
    EXPECT_EQ(set(1, 4), 1);
    EXPECT_EQ(pilot(1), 0x10);
    EXPECT_EQ(set(1, 5), 1);
    EXPECT_EQ(pilot(1), 0x20);
    EXPECT_EQ(cure(1, 5), 1);  // falls back to the weak form
    EXPECT_EQ(pilot(1), 0x10);
    EXPECT_EQ(cure(1, 4), 1);
    EXPECT_EQ(pilot(1), 0);
    EXPECT_EQ(cure(1, 4), 0);
    EXPECT_EQ(cure(1, 5), 0);

    set_pilot(1, 0x20);
    EXPECT_EQ(set(1, 4), 2);
    ability[1] = {9};
    set_pilot(1, 0);
    EXPECT_EQ(set(1, 4), 3);
    EXPECT_EQ(set(1, 5), 3);
    set_pilot(1, 0x20);
    EXPECT_EQ(set(1, 5), 2);
    // Code 4 beyond the listing is turned into code 5.
    ability[1] = {};
    set_pilot(1, 0x1 | 0x2 | 0x4 | 0x8 | 0x10);
    EXPECT_EQ(set(1, 4), 1);
    EXPECT_EQ(pilot(1), 0x2F);
    // Battle-only codes outside battle: -1 setting, 0 curing.
    set_pilot(1, 0x1);
    EXPECT_EQ(set(1, 1), -1);
    EXPECT_EQ(cure(1, 0), 0);
    EXPECT_EQ(run(U.Naibu_SetCharJyotaiIjyo, {1, 8}, 1), -1);
    EXPECT_EQ(pilot(1), 0x1);
}

TEST_F(PilotAilmentsTest, BattleCodesBlockAndCount) {
    struct Case {
        u16 before;
        bool ability7;
        s32 code, want;
        u16 after;
        u32 entry;  // the count started (4: none)
        u8 count;
    } cases[] = {
        {0x0, false, 0, 1, 0x1, 0, 5},     {0x0, false, 1, 1, 0x2, 1, 3},     {0x0, false, 2, 1, 0x4, 2, 1},
        {0x4, false, 0, 3, 0x4, 4, 0},     {0x100, false, 1, 3, 0x100, 4, 0}, {0x100, false, 2, 3, 0x100, 4, 0},
        {0x0, true, 0, 3, 0x0, 4, 0},      {0x0, true, 2, 3, 0x0, 4, 0},      {0x4, false, 8, 1, 0x104, 4, 0},
        {0x0, true, 8, 2, 0x0, 4, 0},      {0x3, false, 2, 1, 0x7, 2, 1},
    };
    for (auto k : cases) {
        run(S.SentoNaibu_Init);
        set_pilot(6, k.before);
        ability[6] = k.ability7 ? std::set<s32>{7} : std::set<s32>{};
        EXPECT_EQ(set(6, k.code), k.want) << k.before << " " << k.code;
        EXPECT_EQ(pilot(6), k.after) << k.before << " " << k.code;
        for (u32 e = 0; e < 4; e++) EXPECT_EQ(char_turn(6, e), e == k.entry ? k.count : 0xFF) << k.code << " " << e;
    }
}

TEST_F(PilotAilmentsTest, CuringInBattle) {
    for (u32 k = 0; k < 4; k++) SentoNaibuWork::CharJyotaiTurn.set(c, work(), 4 * 4 + k, 2);
    set_pilot(1, 0x2 | 0x100);
    EXPECT_EQ(cure(1, 9), 1);  // every count of 0-2 stops, set or not
    EXPECT_EQ(pilot(1), 0x100);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(char_turn(4, k), 0xFF) << k;
    EXPECT_EQ(char_turn(4, 3), 2);
    EXPECT_EQ(cure(1, 9), 0);
    EXPECT_EQ(cure(1, 8), 1);
    EXPECT_EQ(cure(1, 8), 0);

    EXPECT_EQ(set(1, 1), 1);
    EXPECT_EQ(cure(1, 1), 1);
    EXPECT_EQ(char_turn(4, 1), 0xFF);
    EXPECT_EQ(cure(1, 2), 0);

    EXPECT_EQ(cure(1, 10), 0);  // nothing to cure
    set_pilot(1, 0xFFFF);
    SentoNaibuWork::CharJyotaiTurn.set(c, work(), 4 * 4 + 3, 2);
    EXPECT_EQ(cure(1, 10), 1);
    EXPECT_EQ(pilot(1), 0);
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(char_turn(4, k), 0xFF) << k;
    EXPECT_EQ(cure(0, 10), -1);
    EXPECT_EQ(run(S.SentoNaibu_SetCharJyotaiKaijyo, {0, 9}), -1);
}

// Out of battle curing all clears the mask and still answers 0.
TEST_F(PilotAilmentsTest, CuringAllOutsideBattle) {
    GAME_ModeNow.set(c, 0);
    set_pilot(1, 0x18);
    EXPECT_EQ(run(U.Naibu_SetCharJyotaiKaijyo, {1, 10}, 1), 0);
    EXPECT_EQ(pilot(1), 0);
}

TEST_F(PilotAilmentsTest, SeveralCodes) {
    EXPECT_EQ(run(S.Naibu_SetCharJyotaiFukusu, {6, list({0xFF, 4})}), -1);
    EXPECT_EQ(pilot(6), 0);
    EXPECT_EQ(run(S.Naibu_SetCharJyotaiFukusu, {6, list({1, 8, 0xFF})}), -1);
    EXPECT_EQ(pilot(6), 0x102);
    set_pilot(6, 0);
    EXPECT_EQ(run(S.Naibu_SetCharJyotaiFukusu, {6, list({4, 4, 5, 0, 1})}), 1);  // the fourth's result
    EXPECT_EQ(pilot(6), 0x21);
    EXPECT_EQ(run(S.Naibu_SetCharKaijyoFukusu, {6, list({5, 4, 0, 0})}), 0);
    EXPECT_EQ(pilot(6), 0);
}

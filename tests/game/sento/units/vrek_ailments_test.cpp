#include "game/sento/sento_offsets.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/units/sento_ailment_fixture.h"

class VrekAilmentsTest : public AilmentFixture {
protected:
    void SetUp() override {
        AilmentFixture::SetUp();
        party(0, 2, 4);  // unit 0, row 2
        enemy(1, 9);     // unit 7
    }
    s32 set(u8 n, s32 code) { return run(S.Naibu_SetVrekJyotaiIjyo, {n, (u32)code}); }
    s32 cure(u8 n, s32 code) { return run(S.Naibu_SetVrekJyotaiKaijyo, {n, (u32)code}); }
};

TEST_F(VrekAilmentsTest, ListingStopsAtSixCodes) {
    u32 buf = scratch(16);
    for (u32 k = 0; k < 16; k++) wr8(c, buf + k, 0xEE);
    set_vrek(0, 0x7FFFF);  // every code: only 0-5 are listed
    EXPECT_EQ(run(S.Naibu_GetVrekJyotaiIjyo, {0, buf}), 6);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd8(c, buf + k), k);
    EXPECT_EQ(rd8(c, buf + 6), 0xEE);  // no end mark when full

    set_vrek(7, 0x00100000 | 0x40000 | 0x80 | 0x4);  // bit 20 is no ailment
    EXPECT_EQ(run(S.Naibu_GetVrekJyotaiIjyo, {7, buf}), 3);
    EXPECT_EQ(rd8(c, buf + 0), 2);
    EXPECT_EQ(rd8(c, buf + 1), 7);
    EXPECT_EQ(rd8(c, buf + 2), 18);
    EXPECT_EQ(rd8(c, buf + 3), 0xFF);
    EXPECT_EQ(run(S.Naibu_GetVrekJyotaiIjyo, {7, 0}), 3);  // no list: counts only

    set_vrek(7, 0x00100000);
    EXPECT_EQ(run(S.Naibu_GetVrekJyotaiIjyo, {7, buf}), 0);
    EXPECT_EQ(rd8(c, buf), 0xFF);
    EXPECT_EQ(run(S.Naibu_VrekJyotaiChk, {7, 22}), 0);

    wr8(c, buf, 0xEE);
    EXPECT_EQ(run(S.Naibu_GetVrekJyotaiIjyo, {8, buf}), -1);
    EXPECT_EQ(rd8(c, buf), 0xEE);
}

TEST_F(VrekAilmentsTest, CheckReadsTheListing) {
    set_vrek(0, 0x7F);  // codes 0-6: down is set but not listed
    struct Case {
        u8 n;
        s32 code;
        s32 want;
    } cases[] = {{0, 3, 1}, {0, 22, 1}, {0, 6, 0}, {0, 7, 0}, {7, 22, 0}, {7, 0, 0}, {1, 0, -1}, {8, 22, -1}};
    for (auto k : cases) EXPECT_EQ(run(S.Naibu_VrekJyotaiChk, {k.n, (u32)k.code}), k.want) << (int)k.n << " " << k.code;
}

// Only the low 8 bits of the unit number and of the code count.
TEST_F(VrekAilmentsTest, OnlyTheLowBytesOfTheArgumentsCount) {
    set_vrek(7, 0x800);
    EXPECT_EQ(run(S.Naibu_VrekJyotaiChk, {0x107, 0x10B}), 1);
    EXPECT_EQ(run(S.Naibu_VrekJyotaiChk, {0x107, 0xFFFFFF16}), 1);  // 22: any code
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiIjyo, {0x300, 0x109}), 1);  // code 9 on unit 0
    EXPECT_EQ(vrek(0), 0x200u);
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiKaijyo, {0x200, 0xF09}), 1);
    EXPECT_EQ(vrek(0), 0u);
}

// Mended: an empty unit answers -1 before the listing is compared, and
// only the listed codes are compared, never the stale bytes after a full
// listing.
TEST_F(VrekAilmentsTest, SettingComparesOnlyListedCodes) {
    stale_stack(7);
    EXPECT_EQ(set(1, 7), -1);
    EXPECT_EQ(set(8, 7), -1);
    stale_stack(9);
    set_vrek(7, 0x3F);  // six codes listed, no end mark
    EXPECT_EQ(set(7, 9), 1);
    EXPECT_EQ(vrek(7), 0x3Fu | 0x200);
}

TEST_F(VrekAilmentsTest, PairZeroOneInAndOutOfBattle) {
    GAME_ModeNow.set(c, 0);
    struct Case {
        u32 before;
        bool ability1;
        s32 code, want;
        u32 after;
    } cases[] = {
        {0x2, false, 0, 2, 0x2}, {0x1, false, 1, 1, 0x2}, {0x0, true, 0, 3, 0x0},
        {0x0, true, 1, 2, 0x0},  {0x0, false, 0, 1, 0x1}, {0x1, false, 0, 2, 0x1},
    };
    for (auto k : cases) {
        set_vrek(0, k.before);
        ability[0] = k.ability1 ? std::set<s32>{1} : std::set<s32>{};
        EXPECT_EQ(set(0, k.code), k.want) << k.before << " " << k.code;
        EXPECT_EQ(vrek(0), k.after) << k.before << " " << k.code;
    }
    // Battle-only codes outside battle, also in the sub-menu's copy.
    set_vrek(0, 0);
    EXPECT_EQ(set(0, 2), -1);
    EXPECT_EQ(run(U.Naibu_SetVrekJyotaiIjyo, {0, 4}, 1), -1);
    EXPECT_EQ(vrek(0), 0u);
}

TEST_F(VrekAilmentsTest, WeakAndStrongForms) {
    struct Case {
        u32 before;
        s32 ability, code, want;
        u32 after;
        u8 turn0, turn1;
    } cases[] = {
        {0x0, -1, 2, 1, 0x4, 3, 0xFF},  {0x8, -1, 2, 3, 0x8, 0xFF, 0xFF}, {0x0, 3, 2, 3, 0x0, 0xFF, 0xFF},
        {0x4, -1, 3, 1, 0x8, 0xFF, 0xFF}, {0x0, 3, 3, 2, 0x0, 0xFF, 0xFF}, {0x0, -1, 4, 1, 0x10, 0xFF, 3},
        {0x20, -1, 4, 3, 0x20, 0xFF, 0xFF}, {0x0, 5, 4, 3, 0x0, 0xFF, 0xFF}, {0x10, -1, 5, 1, 0x20, 0xFF, 0xFF},
        {0x20, -1, 5, 2, 0x20, 0xFF, 0xFF}, {0x0, 5, 5, 2, 0x0, 0xFF, 0xFF},
    };
    for (auto k : cases) {
        run(S.SentoNaibu_Init);
        set_vrek(0, k.before);
        if (k.before & 0x4) run(S.SentoNaibu_SetVrekTurn, {0, 2});
        if (k.before & 0x10) run(S.SentoNaibu_SetVrekTurn, {0, 4});
        ability[0] = k.ability < 0 ? std::set<s32>{} : std::set<s32>{k.ability};
        EXPECT_EQ(run(S.SentoNaibu_SetVrekJyotaiIjyo, {0, (u32)k.code}), k.want) << k.before << " " << k.code;
        EXPECT_EQ(vrek(0), k.after) << k.before << " " << k.code;
        EXPECT_EQ(vrek_turn(2, 0), k.turn0) << k.before << " " << k.code;
        EXPECT_EQ(vrek_turn(2, 1), k.turn1) << k.before << " " << k.code;
    }
}

TEST_F(VrekAilmentsTest, DownClearsTheOtherAilments) {
    set_vrek(0, 0x2 | 0x8 | 0x200 | 0x00400000);
    set_pilot(0, 0x1 | 0x10);
    run(S.SentoNaibu_SetVrekTurn, {0, 2});
    EXPECT_EQ(set(0, 6), 1);
    EXPECT_EQ(vrek(0), 0x40u);
    EXPECT_EQ(pilot(0), 0x10);
    EXPECT_EQ(vrek_turn(2, 0), 3);  // the counts are not touched

    set_vrek(0, 0x7F);  // down set beyond the listing
    set_pilot(0, 0x3);
    EXPECT_EQ(set(0, 6), 2);
    EXPECT_EQ(vrek(0), 0x7Fu);
    EXPECT_EQ(pilot(0), 0x3);
}

// Every code of every group against every level it can meet.
TEST_F(VrekAilmentsTest, ModifierLevels) {
    // By the code's kind (+2, -2, +1, -1) and the level before (-2..+2):
    // the result and the level after.
    struct Step {
        s32 want, level;
    };
    const Step table[4][5] = {
        {{1, 0}, {1, 1}, {1, 2}, {1, 2}, {2, 2}},
        {{2, -2}, {1, -2}, {1, -2}, {1, -1}, {1, 0}},
        {{1, -1}, {1, 0}, {1, 1}, {2, 1}, {3, 2}},
        {{3, -2}, {2, -1}, {1, -1}, {1, 0}, {1, 1}},
    };
    auto bit = [](u32 first, s32 level) -> u32 {
        const s32 of_kind[4] = {2, -2, 1, -1};
        for (u32 k = 0; k < 4; k++)
            if (of_kind[k] == level) return 1u << (first + k);
        return 0;
    };
    const u32 others = 0x4 | 0x10;  // kept through every change
    for (u32 first : {7u, 11u, 15u})
        for (u32 kind = 0; kind < 4; kind++)
            for (s32 level = -2; level <= 2; level++) {
                set_vrek(7, others | bit(first, level));
                const Step& s = table[kind][level + 2];
                EXPECT_EQ(run(S.SentoNaibu_SetVrekJyotaiIjyo, {7, first + kind}), s.want)
                    << "code " << first + kind << " from " << level;
                EXPECT_EQ(vrek(7), others | bit(first, s.level)) << "code " << first + kind << " from " << level;
            }
}

TEST_F(VrekAilmentsTest, TheModifierSequence) {
    struct Step {
        s32 code, want;
        u32 mask;
    } steps[] = {{13, 1, 0x2000}, {13, 2, 0x2000}, {11, 1, 0x800}, {12, 1, 0}, {12, 1, 0x1000}, {14, 3, 0x1000}};
    for (auto s : steps) {
        EXPECT_EQ(set(0, s.code), s.want) << s.code;
        EXPECT_EQ(vrek(0), s.mask) << s.code;
    }
}

TEST_F(VrekAilmentsTest, ProtectionsOfTheLoweringCodes) {
    struct Case {
        u32 before;
        s32 ability, code, want;
        u32 after;
    } cases[] = {
        {0x100, 33, 8, 2, 0x100},   {0x0, 30, 10, 3, 0x0},      {0x400, 30, 10, 3, 0x400},
        {0x0, 33, 12, 3, 0x0},      {0x0, 31, 14, 3, 0x0},      {0x0, 32, 16, 3, 0x0},
        {0x0, 33, 18, 3, 0x0},      {0x0, 30, 16, 1, 0x10000},  {0x0, 31, 8, 1, 0x100},
        {0x0, 33, 7, 1, 0x80},
        // A group holding several bits: the code's own bit joins them,
        // except for codes 11 and 15 whose own bit is already there.
        {0x180, -1, 9, 1, 0x380},   {0x180, -1, 7, 1, 0x180},   {0x1800, -1, 11, 2, 0x1800},
        {0x18000, -1, 15, 2, 0x18000},
    };
    for (auto k : cases) {
        set_vrek(7, k.before);
        ability[7] = k.ability < 0 ? std::set<s32>{} : std::set<s32>{k.ability};
        EXPECT_EQ(run(S.SentoNaibu_SetVrekJyotaiIjyo, {7, (u32)k.code}), k.want) << k.code << " " << k.ability;
        EXPECT_EQ(vrek(7), k.after) << k.code << " " << k.ability;
    }
}

TEST_F(VrekAilmentsTest, SettingSeveralCodes) {
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiFukusu, {0, list({0xFF, 2})}), -1);
    EXPECT_EQ(vrek(0), 0u);
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiFukusu, {0, list({2, 9, 0xFF})}), -1);  // ended early
    EXPECT_EQ(vrek(0), 0x204u);
    set_vrek(0, 0);
    EXPECT_EQ(run(S.Naibu_SetVrekJyotaiFukusu, {0, list({0, 2, 4, 7, 11, 11, 2})}), 2);  // the sixth's result
    EXPECT_EQ(vrek(0), 0x895u);
    EXPECT_EQ(run(S.Naibu_SetVrekKaijyoFukusu, {0, list({2, 11, 0xFF})}), -1);
    EXPECT_EQ(vrek(0), 0x91u);
    EXPECT_EQ(run(S.Naibu_SetVrekKaijyoFukusu, {0, list({0, 4, 7, 7, 7, 4})}), 0);
    EXPECT_EQ(vrek(0), 0u);
}

TEST_F(VrekAilmentsTest, CuringOneCode) {
    set_vrek(0, 0x4 | 0x10 | 0x40 | 0x800);
    run(S.SentoNaibu_SetVrekTurn, {0, 2});
    run(S.SentoNaibu_SetVrekTurn, {0, 4});
    EXPECT_EQ(cure(0, 6), 1);  // no HP comes with it
    EXPECT_TRUE(hp_calls.empty());
    EXPECT_EQ(cure(0, 6), 0);
    EXPECT_EQ(cure(0, 2), 1);
    EXPECT_EQ(vrek_turn(2, 0), 0xFF);
    EXPECT_EQ(vrek_turn(2, 1), 3);
    EXPECT_EQ(cure(0, 11), 1);
    EXPECT_EQ(cure(0, 11), 0);
    EXPECT_EQ(vrek(0), 0x10u);
    for (s32 code : {23, -1, 100}) EXPECT_EQ(cure(0, code), -1) << code;
    EXPECT_EQ(cure(8, 22), -1);
    GAME_ModeNow.set(c, 0);
    EXPECT_EQ(cure(0, 4), -1);  // battle only
    EXPECT_EQ(vrek(0), 0x10u);
}

TEST_F(VrekAilmentsTest, CuringAll) {
    set_vrek(0, 0);
    EXPECT_EQ(cure(0, 22), 0);
    set_vrek(0, 0x40 | 0x10 | 0xFFF80000);
    run(S.SentoNaibu_SetVrekTurn, {0, 4});
    EXPECT_EQ(cure(0, 22), 1);
    EXPECT_EQ(vrek(0), 0xFFF80000u);  // bits 19-31 stay
    EXPECT_EQ(vrek_turn(2, 1), 0xFF);
    ASSERT_EQ(hp_calls.size(), 1u);  // back with 1 HP, before the bits go
    EXPECT_EQ(hp_calls[0].unit, 0);
    EXPECT_EQ(hp_calls[0].amount, 1);
    EXPECT_TRUE(hp_calls[0].vrek & 0x40);

    // Out of battle, in the sub-menu's copy: no count to stop.
    GAME_ModeNow.set(c, 0);
    set_vrek(0, 0x2);
    EXPECT_EQ(run(U.Naibu_SetVrekJyotaiKaijyo, {0, 22}, 1), 1);
    EXPECT_EQ(vrek(0), 0u);
    EXPECT_EQ(calls_to(fn(U.Naibu_HpZogen, 1)).size(), 0u);
}

// Out of battle only codes 0, 6 and 22 are cured; the battle-only codes
// answer -1 and stay, in either image's copy.
TEST_F(VrekAilmentsTest, CuringOutsideBattle) {
    GAME_ModeNow.set(c, 0);
    struct Case {
        u32 before;
        s32 code, want;
        u32 after;
    } cases[] = {
        {0x1 | 0x2, 0, 1, 0x2}, {0x40, 6, 1, 0x0}, {0x0, 0, 0, 0x0},  {0x2, 1, -1, 0x2},
        {0x8, 3, -1, 0x8},      {0x800, 11, -1, 0x800},             {0x20, 21, -1, 0x20},
    };
    for (int image = 0; image < 2; image++) {
        // Code 21 is handed on like codes 1-18, which outside battle refuses.
        jump_table(L(image).Naibu_VrekKaijyoTbl, VREK_CURE_CASES, {1}, 21, image);
        for (auto k : cases) {
            set_vrek(0, k.before);
            EXPECT_EQ(run(L(image).Naibu_SetVrekJyotaiKaijyo, {0, (u32)k.code}, image), k.want)
                << image << " " << k.code;
            EXPECT_EQ(vrek(0), k.after) << image << " " << k.code;
        }
    }
    EXPECT_TRUE(hp_calls.empty());
}

// Codes 19-21 reach the group cures as the image's tables assign them.
TEST_F(VrekAilmentsTest, GroupCuresByTheImagesTables) {
    // Codes 19 and 20 are handed on, 21 refused; in the battle half 19 is
    // the weak-forms cure, 20 the modifier cure, 21 nothing to cure. Each
    // word the address of its case's label, at the code's entry.
    jump_table(S.Naibu_VrekKaijyoTbl, VREK_CURE_CASES, {1, 1, 2}, 19);
    jump_table(S.SentoNaibu_VrekKaijyoTbl, BATTLE_VREK_CURE_CASES, {1, 2, 3}, 19);
    set_vrek(0, 0x1 | 0x4 | 0x10 | 0x8 | 0x880);
    run(S.SentoNaibu_SetVrekTurn, {0, 2});
    run(S.SentoNaibu_SetVrekTurn, {0, 4});
    EXPECT_EQ(cure(0, 21), -1);
    EXPECT_EQ(cure(0, 19), 1);
    EXPECT_EQ(vrek(0), 0x888u);
    EXPECT_EQ(vrek_turn(2, 0), 0xFF);
    EXPECT_EQ(vrek_turn(2, 1), 0xFF);
    EXPECT_EQ(cure(0, 19), 0);
    EXPECT_EQ(cure(0, 20), 1);
    EXPECT_EQ(vrek(0), 0x8u);
    EXPECT_EQ(cure(0, 20), 0);
    EXPECT_EQ(run(S.SentoNaibu_SetVrekJyotaiKaijyo, {0, 21}), 0);
    EXPECT_EQ(run(S.SentoNaibu_SetVrekJyotaiKaijyo, {9, 2}), -1);
}

// The listings, the checks and the may-act test have known offsets in the
// battle image and read no unknown row: they run there by address.
TEST_F(VrekAilmentsTest, TheBattleImagesKnownChecksRunAtTheirAddress) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    set_vrek(7, 0x10 | 0x800);
    set_pilot(0, 0x20);
    EXPECT_EQ(run_at(BASE + sento_offsets.Naibu_VrekJyotaiChk.off, {7, 11}), 1);
    EXPECT_EQ(run_at(BASE + sento_offsets.Naibu_VrekJyotaiChk.off, {7, 12}), 0);
    EXPECT_EQ(run_at(BASE + sento_offsets.Naibu_CharJyotaiChk.off, {0, 5}), 1);
    EXPECT_EQ(run_at(BASE + sento_offsets.Naibu_CharJyotaiChk.off, {8, 10}), -1);
    EXPECT_EQ(run_at(BASE + sento_offsets.SentoNaibu_KodoKanoChk.off, {7}), -1);
    EXPECT_EQ(run_at(BASE + sento_offsets.SentoNaibu_KodoKanoChk.off, {0}), 0);
    dll_sento_base = saved;
}

using VrekAilmentsDeathTest = VrekAilmentsTest;
// The two cure tables are jump tables: a word at the entry of code 19-21
// that is none of their labels (a number as the cases count, a zero, an
// address beside a label) stops, naming the table, the entry and the word.
TEST_F(VrekAilmentsDeathTest, AWordThatIsNoCaseLabelStops) {
    const u32 beside_on = label_of(VREK_CURE_CASES, 1) + 4, beside_cure = label_of(BATTLE_VREK_CURE_CASES, 2) + 4;
    for (u32 word : {1u, 0u, beside_on}) {
        wr32(c, at(S.Naibu_VrekKaijyoTbl) + 4 * 20, word);
        EXPECT_DEATH(cure(0, 20), "Naibu_SetVrekJyotaiKaijyo table: entry 20 holds " + hex8(word) +
                                      ", which is none of its case labels");
    }
    for (u32 word : {2u, 0u, beside_cure}) {
        wr32(c, at(S.SentoNaibu_VrekKaijyoTbl) + 4 * 21, word);
        EXPECT_DEATH(run(S.SentoNaibu_SetVrekJyotaiKaijyo, {0, 21}),
                     "SentoNaibu_SetVrekJyotaiKaijyo table: entry 21 holds " + hex8(word) +
                         ", which is none of its case labels");
    }
}

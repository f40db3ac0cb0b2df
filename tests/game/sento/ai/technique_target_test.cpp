// The support technique target test: the technique's group choosing its
// check through the group table, each check's conditions and the unit it
// finds, codes that name no record, and the charge-up test.
#include "support/game/sento/ai/sento_ai_support_fixture.h"

namespace {

class TechniqueTargetTest : public SupportFixture {
protected:
    // Technique groups by check, as this fixture's group table has them.
    enum : u32 { HP = 2, PILOT_CURE, VREK_CURE, CHARGE, GRANT, PILOT_INFLICT, VREK_INFLICT, REVIVAL, END, OTHER,
                 HP_AGAIN };
    static constexpr u32 ELSEWHERE = 0x1F0000;  // a function the table may also name
    u32 out = 0;

    void SetUp() override {
        SupportFixture::SetUp();
        // Groups 2..13: the nine checks, a function elsewhere, the HP check twice more.
        put_words(at(S.BlgfTechTargetGroupTbl),
                  {at(S.BLGF_QueryTechnicTarget_10C), at(S.BLGF_QueryTechnicTarget_1C0), at(S.BLGF_QueryTechnicTarget_2AC),
                   at(S.BLGF_QueryTechnicTarget_3AC), at(S.BLGF_QueryTechnicTarget_488), at(S.BLGF_QueryTechnicTarget_574),
                   at(S.BLGF_QueryTechnicTarget_65C), at(S.BLGF_QueryTechnicTarget_760), at(S.BLGF_QueryTechnicTarget_7E8),
                   ELSEWHERE, at(S.BLGF_QueryTechnicTarget_10C), at(S.BLGF_QueryTechnicTarget_10C)});
        // Effect tables: {kind, mask} rows, kind -1 ends.
        put_words(at(S.BlgfPilotCureTbl), {3, 0x1000, 4, 0x6000, (u32)-1, 0xFFFF});
        put_words(at(S.BlgfVrekCureTbl), {3, 0x40000, (u32)-1, 0});
        put_words(at(S.BlgfVrekGrantTbl), {5, 0x30, 5, 0xFF, (u32)-1, 0});
        put_words(at(S.BlgfPilotInflictTbl), {6, 0x0300, (u32)-1, 0});
        put_words(at(S.BlgfVrekInflictTbl), {6, 0x0C00, (u32)-1, 0});
        // Entry 0 asks; its list g holds technique 100 + g.
        for (u32 g = 0; g < 16; g++) techs(0, g, {{(u16)(100 + g), 1, (u8)(g == GRANT ? 5 : g == PILOT_INFLICT || g == VREK_INFLICT ? 6 : 3)}});
        out = scratch(4);
    }
    s32 query(u32 group, s32 code, s32 limit = -1, bool with_out = true) {
        if (with_out) st<s32>(c, out, 77);
        return run(S.BLGF_QueryTechnicTarget, {entry(0), 100 + group, (u32)code, with_out ? out : 0, (u32)limit});
    }
    s32 index() { return ld<s32>(c, out); }
    void hp(u32 i, s32 now, s32 max) { BlgfLogicData::hp.set(c, entry(i), now), BlgfLogicData::maxHp.set(c, entry(i), max); }
};

TEST_F(TechniqueTargetTest, OnlyGroupsTwoToThirteenRunACheck) {
    hp(2, 10, 500);
    for (u32 g : {0u, 1u, 14u, 15u}) {
        EXPECT_EQ(query(g, 8), 0) << g;
        EXPECT_EQ(index(), -1) << g;
    }
    EXPECT_EQ(run(S.BLGF_QueryTechnicTarget, {entry(0), 99, 8, out, (u32)-1}), 0);  // in no list
    EXPECT_EQ(index(), -1);
    // The first list holding the id decides: 100 + HP also in list 15.
    techs(0, 15, {{100 + HP}});
    EXPECT_EQ(query(HP, 8), 0x8);
    EXPECT_EQ(index(), 2);
    // Code 14 answers at once and leaves the index alone.
    EXPECT_EQ(query(HP, BLGF_NO_TARGET), 0);
    EXPECT_EQ(index(), 77);
    // No index pointer: the answer alone.
    EXPECT_EQ(query(HP, 8, -1, false), 0x8);
}

TEST_F(TechniqueTargetTest, TheTableWordSelectsTheCheck) {
    hp(1, 10, 500);
    // Groups 12 and 13 name the HP check too; the end check answers 0.
    EXPECT_EQ(query(HP_AGAIN, 7), 0x8);
    EXPECT_EQ(query(HP_AGAIN + 1, 7), 0x8);
    EXPECT_EQ(query(END, 7), 0);
    EXPECT_EQ(index(), -1);
    // Any other word goes on at that address, which gives the answer.
    fake(ELSEWHERE, [](EeCtx* c) { ret(c, 0x55); }, "elsewhere");
    EXPECT_EQ(query(OTHER, 7), 0x55);
    ASSERT_EQ(calls_to(ELSEWHERE).size(), 1u);
    EXPECT_EQ((u32)calls_to(ELSEWHERE)[0].a[1], 100 + OTHER);
}

TEST_F(TechniqueTargetTest, HpRecovery) {
    struct { s32 now, max; u32 aimed; s32 limit, want; } cases[] = {
        {500, 500, 0, -1, 0}, {499, 500, 0, -1, 0x8}, {10, 500, 0x8, -1, 0},
        {300, 500, 0, 300, 0}, {299, 500, 0, 300, 0x8}, {600, 500, 0, -1, 0},  // above its maximum
        {0, 500, 0, 0, 0},
    };
    for (auto& k : cases) {
        hp(3, k.now, k.max);
        BlgfLogicData::aimed.set(c, entry(3), k.aimed);
        EXPECT_EQ(query(HP, 9, k.limit), k.want) << k.now << " " << k.limit;
        EXPECT_EQ(index(), k.want ? 3 : -1);
    }
    // The side code: the first damaged unmarked entry, not the most damaged.
    hp(1, 400, 500), hp(3, 10, 500), hp(2, 5, 500);
    BlgfLogicData::aimed.set(c, entry(1), 0x8);
    BlgfLogicData::aimed.set(c, entry(3), 0);
    EXPECT_EQ(query(HP, BLGF_ALL_ENEMIES), 0x8);
    EXPECT_EQ(index(), 2);
}

// Codes that name no record of the checked side answer 0 instead of
// reading past the records (each case's record is one the test would pass).
TEST_F(TechniqueTargetTest, CodesNamingNoRecordGiveNothing) {
    counts(3, 2);
    hp(3, 10, 500);                          // entry 3 lies past the count
    st<s32>(c, entry(5) + 20, 10);           // "entry 5" (code 11): the commands
    st<s32>(c, entry(5) + 24, 500);
    st<s32>(c, entry(7) + 24, 500);          // "entry 7" (code 13): past the work area
    for (s32 code : {9, 11, 13, 3, -1, 0x106})
        EXPECT_EQ(query(HP, code), 0) << code;
    EXPECT_EQ(index(), -1);
    // Foe checks: 12, 13 and players from the count on; the zero bytes
    // there would pass the infliction test.
    for (u32 g : {PILOT_INFLICT, VREK_INFLICT})
        for (s32 code : {12, 13, 2, 8, 3, -2})
            EXPECT_EQ(query(g, code), 0) << g << " " << code;
    // In-range codes keep their reading: a player code on an own-side
    // check reads the entry of that index, an enemy code on a foe check
    // the player record.
    hp(1, 10, 500);
    EXPECT_EQ(query(HP, 1), 0x8);
    EXPECT_EQ(query(PILOT_INFLICT, 7), 0x300);
    EXPECT_EQ(index(), 1);
}

TEST_F(TechniqueTargetTest, CuresUseTheFirstRowOfTheirKind) {
    struct { u32 group; u8 effect; u16 pilot; u32 vrek, aimed; s32 want; } cases[] = {
        {PILOT_CURE, 3, 0x1000, 0, 0, 0x1000},
        {PILOT_CURE, 4, 0x2000, 0, 0x4000, 0},      // part of the mask already aimed at
        {PILOT_CURE, 4, 0x8000, 0, 0, 0},           // no bit of the mask
        {PILOT_CURE, 7, 0x1000, 0, 0, 0},           // no row of its kind
        {PILOT_CURE, 0xFF, 0xFFFF, 0, 0, 0},        // the end row's kind is -1, not 255
        {VREK_CURE, 3, 0, 0x40000, 0, 0x40000},
        {VREK_CURE, 3, 0xFFFF, 0, 0, 0},            // pilot bits are not Vrek bits
        {GRANT, 5, 0, 0x10, 0, 0x30},               // lacks one of the bits
        {GRANT, 5, 0, 0x30, 0, 0},                  // has them all (the second row of kind 5 is never read)
        {GRANT, 5, 0, 0, 0x30, 0},                  // all aimed at already
        {GRANT, 5, 0, 0, 0x10, 0x30},
    };
    for (auto& k : cases) {
        techs(0, k.group, {{(u16)(100 + k.group), 1, k.effect}});
        BlgfLogicData::pilotBits.set(c, entry(4), k.pilot);
        BlgfLogicData::vrekBits.set(c, entry(4), k.vrek);
        BlgfLogicData::aimed.set(c, entry(4), k.aimed);
        EXPECT_EQ(query(k.group, 10), k.want) << k.group << " " << (int)k.effect;
        EXPECT_EQ(index(), k.want ? 4 : -1);
    }
}

TEST_F(TechniqueTargetTest, InflictionsLookAtThePlayerRecords) {
    // Player 0 has the whole mask, player 1 is already aimed at, player 2 is free.
    BlgfMikataRec::pilotBits.set(c, mikata(0), 0x0300), BlgfMikataRec::vrekBits.set(c, mikata(0), 0x0C00);
    BlgfMikataRec::aimed.set(c, mikata(1), 0x0F00);
    EXPECT_EQ(query(PILOT_INFLICT, BLGF_ALL_PLAYERS), 0x300);
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(query(VREK_INFLICT, BLGF_ALL_PLAYERS), 0xC00);
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(query(VREK_INFLICT, 0), 0);
    BlgfMikataRec::vrekBits.set(c, mikata(0), 0x0400);
    EXPECT_EQ(query(VREK_INFLICT, 0), 0xC00);
    EXPECT_EQ(index(), 0);
    // A player that has, or is already aimed at with, only part of the
    // mask still takes it.
    struct { u16 pilot; u32 aimed; s32 want; } cases[] = {
        {0x0100, 0, 0x300}, {0, 0x0200, 0x300}, {0x0100, 0x0200, 0x300}, {0x0300, 0, 0}, {0, 0x0300, 0},
    };
    for (auto& k : cases) {
        BlgfMikataRec::pilotBits.set(c, mikata(1), k.pilot);
        BlgfMikataRec::aimed.set(c, mikata(1), k.aimed);
        EXPECT_EQ(query(PILOT_INFLICT, 1), k.want) << k.pilot << " " << k.aimed;
    }
}

TEST_F(TechniqueTargetTest, ChargeBoost) {
    BlgfLogicData::pilotNo.set(c, entry(0), 1);
    BlgfLogicData::pilotNo.set(c, entry(2), 2);
    BlgfLogicData::maxCharge.set(c, entry(2), 10);
    struct { s8 charge; s8 need; u32 aimed; s32 limit, want; } cases[] = {
        {8, 3, 0, -1, 0}, {7, 3, 0, -1, 0x4}, {7, 3, 0x4, -1, 0}, {7, 2, 0, -1, 0},
        {4, 3, 0, 5, 0x4}, {5, 3, 0, 5, 0}, {-3, 3, 0, 0, 0x4},
    };
    for (auto& k : cases) {
        BlgfLogicData::charge.set(c, entry(2), k.charge);
        BlgfLogicData::highestNeed.set(c, entry(2), k.need);
        BlgfLogicData::aimed.set(c, entry(2), k.aimed);
        EXPECT_EQ(query(CHARGE, 8, k.limit), k.want) << (int)k.charge << " " << k.limit;
    }
    // A maximum read as a signed byte: 0xFF is -1, a threshold of -3.
    BlgfLogicData::maxCharge.set(c, entry(2), 0xFF);
    BlgfLogicData::charge.set(c, entry(2), -3);
    EXPECT_EQ(query(CHARGE, 8), 0);
    // The charge-up test is asked with the user, the target and mode 13.
    fake(fn(S.BLGF_QueryChargeUpTarget), [](EeCtx* c) { ret(c, 0); }, "BLGF_QueryChargeUpTarget");
    BlgfLogicData::maxCharge.set(c, entry(2), 10);
    EXPECT_EQ(query(CHARGE, 8), 0);
    auto k = calls_to(fn(S.BLGF_QueryChargeUpTarget));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ((u32)k[0].a[0], entry(0));
    EXPECT_EQ((u32)k[0].a[1], entry(2));
    EXPECT_EQ((u32)k[0].a[2], 13u);
}

TEST_F(TechniqueTargetTest, RevivalTakesTheLowestDownedSlot) {
    struct { u8 downed, reviving; u16 pilot; u8 kind; s32 want, index; } cases[] = {
        {0x0A, 0, 0, 0, 1, 1}, {0x10, 0, 0xBFFF, 0, 1, 4},
        {0x0A, 0x01, 0, 0, 0, -1}, {0x0A, 0, 0x4000, 0, 0, -1}, {0x0A, 0, 0, 1, 0, -1}, {0, 0, 0, 0, 0, -1},
        {0xE0, 0, 0, 0, 0, -1},  // no enemy slot 5-7 exists
    };
    for (auto& k : cases) {
        BlgfWork::downedEnemies.set(c, w, k.downed);
        BlgfWork::revival.set(c, w, k.reviving);
        BlgfLogicData::pilotBits.set(c, entry(0), k.pilot);
        BlgfLogicData::logicKind.set(c, entry(0), k.kind);
        // The target code plays no part.
        EXPECT_EQ(query(REVIVAL, 2), k.want) << (int)k.downed;
        EXPECT_EQ(index(), k.index) << (int)k.downed;
    }
}

TEST_F(TechniqueTargetTest, ChargeUpTarget) {
    u32 user = entry(1), target = entry(2);
    struct { s32 mode; u16 user_pilot, target_pilot; u8 kind; s8 need; s32 want; } cases[] = {
        {12, 5, 5, 2, 0, 1}, {0, 5, 5, 3, -1, 1},
        {13, 5, 5, 2, 9, 0}, {13, 5, 5, 3, 9, 0}, {13, 5, 5, 1, 3, 1}, {13, 5, 5, 4, 2, 0},
        {13, 5, 6, 2, 3, 1}, {13, 5, 6, 0, -1, 0}, {13, 5, 6, 0, 127, 1},
    };
    for (auto& k : cases) {
        BlgfLogicData::pilotNo.set(c, user, k.user_pilot);
        BlgfLogicData::pilotNo.set(c, target, k.target_pilot);
        BlgfLogicData::logicKind.set(c, user, k.kind);
        BlgfLogicData::highestNeed.set(c, target, k.need);
        EXPECT_EQ(run(S.BLGF_QueryChargeUpTarget, {user, target, (u32)k.mode}), k.want)
            << k.mode << " " << (int)k.kind << " " << (int)k.need;
    }
    // Itself: kind 2 never raises its own charge.
    BlgfLogicData::logicKind.set(c, user, 2);
    BlgfLogicData::highestNeed.set(c, user, 9);
    EXPECT_EQ(run(S.BLGF_QueryChargeUpTarget, {user, user, 13}), 0);
}

TEST_F(TechniqueTargetTest, ListsAreWalkedNoFurtherThanEightItems) {
    // A count of 9 in list 12 would reach list 13's count word as its ninth item.
    techs(0, HP_AGAIN, {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}});
    BlgfTechList::count.set(c, BlgfLogicData::techs(entry(0), HP_AGAIN), 9);
    BlgfTechList::count.set(c, BlgfLogicData::techs(entry(0), HP_AGAIN + 1), 50);
    hp(1, 10, 500);
    EXPECT_EQ(run(S.BLGF_QueryTechnicTarget, {entry(0), 50, 7, out, (u32)-1}), 0);
}

}  // namespace

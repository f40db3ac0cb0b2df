// Random encounters: the team chosen under the player, the notice and the
// battle by the walked distance, the timed settings and the level test.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using E = FMAP_EncountTeam;
using TW = FMAP_TaskWork;
using AD = FMAP_AreaDir;

constexpr u32 AREA = 0x1A00000, ENC = 0x1B00000, RESULT = 0x1B10001;  // the result block unaligned
constexpr u32 GODO_SEED = 0x437DD0;                                   // channel 0 of the game's generator
constexpr u32 SETS = 2;                                               // team sets of the fixture

// Channel 0 of the game's generator, on the host.
u32 host_next(u32& s) { return s = s * 69069u + 1; }
// A seed whose next draw gives the roll q (0 to 99).
u32 seed_for_roll(s32 q) {
    for (u32 s = 0;; s++) {
        u32 t = s;
        if ((s32)(((host_next(t) >> 8) * 100u) >> 24) == q) return s;
    }
}

class EncountTest : public FieldFixture {
protected:
    u32 w = 0, e = 0, pw = 0;
    u32 terrain = 1;
    s32 hensu = 0;

    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        e = global(R.FMAP_encountTeam_hi);
        pw = global(R.FMAP_PlayerWork_hi);
        TW::areaHandle.set(c, w, 1);
        TW::encPastUpper.set(c, w, 10.0f);
        // The encounter record as the field task's opening leaves it.
        E::terrain.set(c, e, -1);
        for (u32 i = 0; i < 5; i++) E::team.set(c, e + 2 * i, -1);
        E::enabled.set(c, e, 1);
        E::state.set(c, e, -1);
        E::setNo.set(c, e, -1);
        E::areaNo.set(c, e, -1);
        GlbEncountRate.set(c, 100);
        GlbEncountDist.set(c, 100);

        // References are addresses here: resolving one changes nothing.
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(R.FMAP_maddressChk), [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(fn(R.FMAP_chkNullAddress), [](EeCtx* c) { ret(c, arg(c, 0) == 0 ? 1 : 0); });
        fake(fn(R.FMAP_maddressNext), [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 8)); });
        fake(fn(R.FMAP_GetTikeiZokusei), [this](EeCtx* c) { ret(c, terrain); });
        fake(fn(R.FMAP_getTikeiKind), [](EeCtx* c) { ret(c, arg<u8>(c, 0) + 100u); });
        fake(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) { ret(c, hensu); });

        AD::areaKind.set(c, AREA, 0);
        AD::encountList.set(c, AREA, ENC);
        // One encounter area of 2 x 1 cells over x 0..100, z 0..100.
        wr32(c, ENC, 0x00434E45);
        wr32(c, ENC + 8, 0);
        st<u16>(c, ENC + 26, SETS);
        st<float>(c, ENC + 32, 10.0f), st<float>(c, ENC + 36, -10.0f);
        st<float>(c, ENC + 40, 0.0f), st<float>(c, ENC + 44, 0.0f);
        st<float>(c, ENC + 48, 100.0f), st<float>(c, ENC + 52, 100.0f);
        st<s16>(c, ENC + 56, 2), st<s16>(c, ENC + 58, 1);
        for (u32 k = 0; k < 12; k++) distance(k + 1, 30, 5);
        for (u32 cell = 0; cell < 2; cell++)
            for (u32 k = 0; k < 12; k++) st<s16>(c, ENC + 108 + 24 * cell + 2 * k, 0);
        team_set(0, {1, 2, 3, 4, 5, 6, 7, 0}, -1, -1);
        team_set(1, {1, -1, -1, -1, -1, -1, -1, -1}, -1, -1);
        for (u32 j = 0; j < 12; j++)
            for (u32 i = 0; i < 5; i++) st<u16>(c, teams() + 12 * j + 2 + 2 * i, (u16)(i < 3 ? 100 * j + i : 0xFFFF));
        player(25.0f, 0.0f, 50.0f);
    }

    // The cells end at +156, the sets follow, then the teams.
    u32 sets() const { return ENC + 156; }
    u32 teams() const { return sets() + 20 * SETS; }
    void distance(u32 attr, s16 base, s16 steps) {
        st<s16>(c, ENC + 60 + 4 * (attr - 1), base), st<s16>(c, ENC + 62 + 4 * (attr - 1), steps);
    }
    void team_set(u32 s, std::vector<s16> regular, s16 a, s16 b) {
        for (u32 i = 0; i < 8; i++) st<s16>(c, sets() + 20 * s + 2 * i, regular[i]);
        st<s16>(c, sets() + 20 * s + 16, a), st<s16>(c, sets() + 20 * s + 18, b);
    }
    void player(float x, float y, float z) {
        st<float>(c, pw + 32, x), st<float>(c, pw + 36, y), st<float>(c, pw + 40, z);
    }
    void frame(float moved) {
        TW::moveDist.set(c, w, moved);
        run(R.FMAP_EncountStep);
    }
    s32 chk() { return run(R.FMAP_EncountChk, {RESULT}); }
};

TEST_F(EncountTest, RandDrawsFromTheGamesGenerator) {
    for (s32 n : {1, 256, 257, 1000, 32767}) {
        u32 s = 0x1234567u + (u32)n;
        wr32(c, GODO_SEED, s);
        for (int i = 0; i < 64; i++) {
            u32 r = host_next(s);
            s32 want = n == 1 ? 0 : n == 256 ? (s32)(r >> 24) : (s32)((r >> 16) * (u32)n) >> 16;
            s32 got = run(R.FMAP_EncountRand, {(u32)n});
            ASSERT_EQ(got, want) << n << " draw " << i;
            ASSERT_TRUE(got >= 0 && got < n);
        }
    }
}

// The roll of a team set: 5 % rare team A, 2 % rare team B, the regular
// teams sharing the rest.
TEST_F(EncountTest, TheRollChoosesRareAndRegularTeams) {
    struct Case {
        s16 a, b;
        std::vector<s16> regular;
        s32 q, team;
    } cases[] = {
        {9, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 4, 9},  {9, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 5, 10},
        {9, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 6, 10}, {9, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 7, 3},
        {9, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 99, 4}, {9, -1, {3, 4, -1, -1, -1, -1, -1, -1}, 4, 9},
        {9, -1, {3, 4, -1, -1, -1, -1, -1, -1}, 5, 3},  {-1, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 1, 10},
        {-1, 10, {3, 4, -1, -1, -1, -1, -1, -1}, 2, 3}, {-1, -1, {3, -1, 5, -1, -1, -1, -1, -1}, 49, 3},
        {-1, -1, {3, -1, 5, -1, -1, -1, -1, -1}, 50, 5}, {-1, -1, {3, -1, 5, -1, -1, -1, -1, -1}, 99, 5},
        // No regular team: a regular roll names none.
        {-1, 10, {-1, -1, -1, -1, -1, -1, -1, -1}, 50, -1}, {-1, 10, {-1, -1, -1, -1, -1, -1, -1, -1}, 1, 10},
    };
    for (const Case& k : cases) {
        team_set(0, k.regular, k.a, k.b);
        E::terrain.set(c, e, -1);  // no team ready
        wr32(c, GODO_SEED, seed_for_roll(k.q));
        frame(0.0f);
        if (k.team == -1) {
            EXPECT_EQ(E::state.get(c, e), -1) << k.q;
            continue;
        }
        EXPECT_EQ(E::state.get(c, e), 1) << k.q;
        EXPECT_EQ(E::teamNo.get(c, e), k.team) << k.a << " " << k.b << " " << k.q;
        EXPECT_EQ(E::team.get(c, e), 100 * k.team);
        EXPECT_EQ(E::team.get(c, e + 8), -1);
        EXPECT_EQ(E::terrain.get(c, e), 1);
        EXPECT_EQ(E::areaNo.get(c, e), 1);
        EXPECT_EQ(E::setNo.get(c, e), 0);
    }
}

// A terrain attribute or event variable outside the cell's twelve set
// numbers, or a set the area does not have, gives no team.
TEST_F(EncountTest, NumbersOutsideTheCellOrTheSetsGiveNoTeam) {
    struct Case {
        s8 kind;
        u32 terrain;
        s32 hensu;
        s16 set;  // the cell's first set number
        bool team;
    } cases[] = {{0, 1, 0, 0, true}, {0, 12, 0, 0, true}, {0, 13, 0, 0, false}, {0, 0, 0, 0, false},
                 {2, 5, 11, 0, true}, {2, 5, 12, 0, false}, {2, 5, -1, 0, false}, {0, 1, 0, 2, false},
                 {0, 1, 0, 1, true}};
    for (const Case& k : cases) {
        AD::areaKind.set(c, AREA, k.kind);
        terrain = k.terrain, hensu = k.hensu;
        st<s16>(c, ENC + 108, k.set);
        E::terrain.set(c, e, -1);
        frame(0.0f);
        EXPECT_EQ(E::state.get(c, e), k.team ? 1 : -1) << (int)k.kind << " " << k.terrain << " " << k.hensu;
    }
}

// The thresholds of the terrain's distance entry, scaled by the distance
// percent: L = q - 40 (at least 10), H = q. The notice comes once, past L.
TEST_F(EncountTest, TheNoticeComesOncePastTheLowerThreshold) {
    struct Case {
        s16 pct, base;
        float lower, upper;
    } cases[] = {{100, 30, 10.0f, 30.0f}, {200, 30, 20.0f, 60.0f}, {100, 100, 60.0f, 100.0f}};
    for (const Case& k : cases) {
        GlbEncountDist.set(c, k.pct);
        distance(1, k.base, 5);
        TW::encWalked.set(c, w, 0.0f);
        TW::encResultGiven.set(c, w, 0);
        frame(k.lower);
        EXPECT_EQ(TW::encNotice.get(c, w), 0) << k.base;
        EXPECT_EQ(chk(), 0);
        frame(0.5f);
        EXPECT_EQ(TW::encNotice.get(c, w), 1) << k.base;
        EXPECT_EQ(E::ready.get(c, e), 1);
        EXPECT_EQ(E::upper.get(c, e), (s16)k.upper);
        EXPECT_EQ(E::steps.get(c, e), 5);
        EXPECT_EQ(E::ground.get(c, e), 101);
        EXPECT_EQ(chk(), 1);
        EXPECT_EQ(ld<u8>(c, RESULT), 101);
        EXPECT_EQ(ld<u16>(c, RESULT + 2), 100 * E::teamNo.get(c, e));
        EXPECT_EQ(ld<s8>(c, RESULT + 12), 1);
        frame(0.5f);  // no second notice in the cycle
        EXPECT_EQ(TW::encNotice.get(c, w), 0);
        EXPECT_EQ(E::ready.get(c, e), -1);
        EXPECT_EQ(E::ground.get(c, e), 0xFF);
    }
}

// Past the upper threshold each 10 units are a step; with one step in
// effect the first step gives the battle.
TEST_F(EncountTest, OneStepGivesTheBattleAtTheFirstCount) {
    distance(1, 30, 1);
    frame(31.0f);
    EXPECT_EQ(E::ready.get(c, e), 1);
    EXPECT_EQ(TW::encNotice.get(c, w), 0);
    EXPECT_EQ(TW::encResultGiven.get(c, w), 1);
    EXPECT_EQ(TW::encSteps.get(c, w), 1);
    EXPECT_EQ(E::steps.get(c, e), 1);
    EXPECT_EQ(chk(), 2);
    E::enabled.set(c, e, 0);
    EXPECT_EQ(chk(), 0);
    frame(0.0f);
    EXPECT_EQ(TW::encRate.get(c, w), 100.0f);
    run(R.FMAP_EncountRitsu);
    EXPECT_EQ(c->f[0], 100.0f);
}

// While a timed setting runs, the step count is scaled by the frequency
// percent; a saved frequency of 0 leaves it as it is.
TEST_F(EncountTest, TheFrequencyScalesTheStepCount) {
    struct Case {
        s16 time, freq;
        s16 steps;
    } cases[] = {{0, 50, 5}, {500, 50, 10}, {500, 200, 2}, {500, 0, 5}};
    for (const Case& k : cases) {
        GlbEncountTime.set(c, k.time);
        GlbEncountRate.set(c, (u16)k.freq);
        TW::encWalked.set(c, w, 0.0f);
        TW::encResultGiven.set(c, w, 0);
        frame(11.0f);
        EXPECT_EQ(TW::encNotice.get(c, w), 1);
        EXPECT_EQ(E::steps.get(c, e), k.steps) << k.time << " " << k.freq;
    }
}

// A timed setting of three units ends in the frame its counted distance
// passes 1.0 the third time: the normal settings and bit 7 of the level byte.
TEST_F(EncountTest, ATimedSettingRunsOutAfterItsDuration) {
    TW::encTimed.set(c, w, 0.7f);
    run(R.FMAP_EncountHendou, {50, 200, 3, 0x85});
    EXPECT_EQ(TW::encTimed.get(c, w), 0.0f);
    EXPECT_EQ(GlbMapFlags.get(c, 0), 0x05);
    EXPECT_EQ(GlbEncountDist.get(c), 50);
    EXPECT_EQ(GlbEncountRate.get(c), 200);
    frame(1.5f);  // 1.5: one unit, 0.5 left
    frame(1.5f);  // 2.0: one unit, 1.0 left
    EXPECT_EQ(GlbEncountTime.get(c), 1);
    EXPECT_EQ(GlbMapFlags.get(c, 0), 0x05);
    frame(1.5f);
    EXPECT_EQ(GlbEncountTime.get(c), 0);
    EXPECT_EQ(GlbMapFlags.get(c, 0), 0x80);
    EXPECT_EQ(GlbEncountDist.get(c), 100);
    EXPECT_EQ(GlbEncountRate.get(c), 100);
    EXPECT_EQ(TW::encTimed.get(c, w), 0.0f);
}

// The level offset is a 7-bit two's complement number: 0x45 is -59.
TEST_F(EncountTest, TheLevelTestHoldsBackWeakEnemies) {
    const u32 levels = global(R.FMAP_enemyLevelTbl_hi);
    struct Case {
        u8 flags;
        u8 party;
        u16 enemy;  // enemy number
        s8 level;   // its level
        s32 held;
    } cases[] = {{0x05, 20, 3, 14, 1}, {0x07, 20, 3, 14, 0}, {0x45, 21, 3, 80, 1}, {0x45, 20, 3, 80, 0},
                 {0x00, 99, 3, 1, 0},  {0x05, 5, 0x7FFE, 99, 1}, {0x05, 4, 0x7FFE, 99, 0}};
    GlbEncountTime.set(c, 10);
    for (u32 k = 0; k < 6; k++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(k), 255);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 4);
    for (const Case& k : cases) {
        GlbMapFlags.set(c, 0, k.flags);
        GlbPilotRec::level.set(c, GlbPilotRec::at(4), k.party);
        E::team.set(c, e, -1);
        E::team.set(c, e + 4, (s16)k.enemy);
        if (k.enemy < 270) {
            GlbEnemyKindRec::pilotNo.set(c, GlbEnemyKindRec::at(k.enemy), 7);
            st<s8>(c, levels + 7, k.level);
        }
        EXPECT_EQ(run(R.FMAP_EncountLevelChk), k.held) << std::hex << (int)k.flags << " " << k.enemy;
    }
    GlbEncountTime.set(c, 0);
    EXPECT_EQ(run(R.FMAP_EncountLevelChk), 0);
}

// The notice passes even with encounters switched off; a battle held back
// by the level test starts a new cycle.
TEST_F(EncountTest, TheCheckGivesNoticeAndBattle) {
    fake(fn(R.FMAP_EncountLevelChk), [](EeCtx* c) { ret(c, 0); });
    E::enabled.set(c, e, 0);
    TW::encNotice.set(c, w, 1);
    EXPECT_EQ(chk(), 1);
    TW::encNotice.set(c, w, 0);
    E::ready.set(c, e, 1);
    EXPECT_EQ(chk(), 0);
    E::enabled.set(c, e, 1);
    EXPECT_EQ(chk(), 2);
    fake(fn(R.FMAP_EncountLevelChk), [](EeCtx* c) { ret(c, 1); });
    TW::encWalked.set(c, w, 70.0f), TW::encPastUpper.set(c, w, 3.0f), TW::encSteps.set(c, w, 4), TW::encResultGiven.set(c, w, 1);
    EXPECT_EQ(chk(), 0);
    EXPECT_EQ(TW::encWalked.get(c, w), 0.0f);
    EXPECT_EQ(TW::encPastUpper.get(c, w), 10.0f);
    EXPECT_EQ(TW::encSteps.get(c, w), 0);
    EXPECT_EQ(TW::encResultGiven.get(c, w), 1);
    wr32(c, global(R.FMAP_taskRecPtr_hi), 0);
    EXPECT_EQ(chk(), 0);
    EXPECT_EQ(run(R.FMAP_Encount, {RESULT}), 0);
}

TEST_F(EncountTest, FootMapsVehiclesAndResetStopTheCount) {
    TW::encWalked.set(c, w, 5.0f);
    TW::encRate.set(c, w, 7.0f);
    E::ready.set(c, e, 1);
    AD::areaKind.set(c, AREA, 1);
    frame(3.0f);
    EXPECT_EQ(E::ready.get(c, e), -1);
    EXPECT_EQ(E::ground.get(c, e), 0xFF);
    EXPECT_EQ(TW::encWalked.get(c, w), 5.0f);
    EXPECT_EQ(TW::encRate.get(c, w), 7.0f);

    AD::areaKind.set(c, AREA, 0);
    frame(0.0f);
    EXPECT_EQ(E::state.get(c, e), 1);
    GlbVehicle.set(c, 0x81);
    frame(3.0f);
    EXPECT_EQ(E::state.get(c, e), -1);
    EXPECT_EQ(TW::encRate.get(c, w), 0.0f);
    EXPECT_EQ(TW::encWalked.get(c, w), 5.0f);

    GlbVehicle.set(c, 0);
    frame(0.0f);
    TW::encResultGiven.set(c, w, 1);
    run(R.FMAP_EncountReset);
    EXPECT_EQ(E::state.get(c, e), -1);
    EXPECT_EQ(E::terrain.get(c, e), -1);
    EXPECT_EQ(E::enabled.get(c, e), 0);
    EXPECT_EQ(TW::encResultGiven.get(c, w), 0);
    run(R.FMAP_EncountSetFlag);
    EXPECT_EQ(E::enabled.get(c, e), 1);

    // Outside every box the team stays ready but nothing is counted; with
    // no encounter area in the list at all the team is dropped.
    frame(0.0f);
    player(150.0f, 0.0f, 50.0f);
    TW::encWalked.set(c, w, 0.0f);
    frame(50.0f);
    EXPECT_EQ(E::state.get(c, e), 1);
    EXPECT_EQ(TW::encNotice.get(c, w), 0);
    EXPECT_EQ(TW::encResultGiven.get(c, w), 0);
    wr32(c, ENC, 0x12345678);
    player(25.0f, 0.0f, 50.0f);
    frame(0.0f);
    EXPECT_EQ(E::state.get(c, e), -1);
}

// A battle with a given team of the area under the player; on a spot with
// no floor the terrain kind is attribute 1's.
TEST_F(EncountTest, TeamFillsAResultFromTheAreaUnderThePlayer) {
    terrain = 0xFFFF;
    st<u8>(c, RESULT + 1, 0xAB), st<u8>(c, RESULT + 13, 0xCD);
    EXPECT_EQ(run(R.FMAP_EncountTeam, {3, RESULT}), 1);
    EXPECT_EQ(ld<u8>(c, RESULT), 101);
    EXPECT_EQ(ld<u16>(c, RESULT + 2), 300);
    EXPECT_EQ(ld<u16>(c, RESULT + 6), 302);
    EXPECT_EQ(ld<u16>(c, RESULT + 8), 0xFFFF);
    EXPECT_EQ(ld<u8>(c, RESULT + 12), 0);
    EXPECT_EQ(ld<u8>(c, RESULT + 1), 0xAB);
    EXPECT_EQ(ld<u8>(c, RESULT + 13), 0xCD);
    EXPECT_EQ(E::state.get(c, e), -1);
    player(25.0f, 11.0f, 50.0f);  // above the box
    EXPECT_EQ(run(R.FMAP_EncountTeam, {3, RESULT}), 0);
}

}  // namespace

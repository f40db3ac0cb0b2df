#include <vector>

#include "support/game/sento/units/sento_party_fixture.h"

class ExperienceTest : public PartyFixture {
protected:
    static constexpr u32 J0 = 0x00000000, J1 = 0xAAAAAA00, J2 = 0xFFFFFF00;  // draws giving j = 0, 1, 2

    // Every pilot at level 1 with no experience.
    void SetUp() override {
        PartyFixture::SetUp();
        for (u32 ch = 0; ch < 11; ch++) chara(ch, 1, 0);
    }

    // Level n needs 1000 x (n - 1) in `image`'s experience table, or no
    // level is in reach at all.
    void exp_table(bool reachable, int image = 0) {
        for (u32 n = 0; n <= 50; n++)
            st<u32>(c, at(L(image).LevelExpTable, image) + 4 * n,
                    reachable ? 1000 * (n >= 1 ? n - 1 : 0) : 0xFFFFFFFFu);
    }
    void growth_row(u32 type, std::vector<s8> p, int image = 0) {
        for (u32 k = 0; k < 6; k++) st<s8>(c, at(L(image).LevelGrowthTable, image) + 6 * type + k, p[k]);
    }
    void learn_entry(u32 type, u32 level, s16 v, int image = 0) {
        st<s16>(c, at(L(image).LevelLearnTable, image) + 98 * type + 2 * (level - 2), v);
    }
    u32 pilot(u32 ch) { return GlbPilotRec::at(ch); }
    void chara(u32 ch, u8 level, u32 exp, u8 growth = 0, u8 learning = 0) {
        GlbPilotRec::level.set(c, pilot(ch), level);
        GlbPilotRec::exp.set(c, pilot(ch), exp);
        GlbPilotRec::growthType.set(c, pilot(ch), growth);
        GlbPilotRec::learnType.set(c, pilot(ch), learning);
        for (u32 k = 0; k < 28; k++) GlbPilotRec::techs.set(c, pilot(ch), k, 0xFFFF);
        for (u32 k = 0; k < 14; k++) GlbPilotRec::charges.set(c, pilot(ch), k, 0xFFFF);
    }
};

// The whole total to every joined character (character 0 always) but a
// party member whose Vrek is down, capped at 5,000,000.
TEST_F(ExperienceTest, TheAwardGoesToEveryJoinedCharacter) {
    exp_table(false);
    GlbEventFlagBits.set(c, 0x7FA);  // 1, 3-10
    struct Case {
        u32 ch;
        u32 before, after;
    } cases[] = {{0, 10, 1010}, {1, 0, 1000},          {2, 5, 5},     {3, 7, 7},
                 {4, 0, 1000},  {5, 4999500, 5000000}, {6, 100, 1100}};
    for (auto k : cases) chara(k.ch, k.ch == 6 ? 50 : 1, k.before);
    party(0, 0, 3);
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(0), 0x41);
    party(1, 1, 4);
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(1), 0x3F);
    run(S.ComonNaibu_SetKakutokuExp, {1000});
    for (auto k : cases) EXPECT_EQ(GlbPilotRec::exp.get(c, pilot(k.ch)), k.after) << k.ch;
    EXPECT_EQ(GlbPilotRec::level.get(c, pilot(6)), 50);
}

// One award may raise several levels, each with its own six draws (stats
// in order, wrapping at 16 bits) and its own learning entry.
TEST_F(ExperienceTest, SeveralLevelsInOneAward) {
    exp_table(true);
    chara(2, 1, 0, 1, 2);
    chara(0, 50, 0);
    GlbEventFlagBits.set(c, 0x4);
    growth_row(1, {4, -1, 10, 0, 4, 4});
    s16 base[6] = {100, 50, 32767, 0, 9, 1};
    const Field<s16>* stats[6] = {&GlbPilotRec::maxTp,    &GlbPilotRec::melee,        &GlbPilotRec::shooting,
                                  &GlbPilotRec::reaction, &GlbPilotRec::intelligence, &GlbPilotRec::spirit};
    for (u32 k = 0; k < 6; k++) stats[k]->set(c, pilot(2), base[k]);
    learn_entry(2, 2, 111);
    learn_entry(2, 3, 110);
    learn_entry(2, 4, 0);
    script_draws({J0, J1, J2, J2, J1, J0, J2, J2, J2, J2, J2, J2});
    run(S.ComonNaibu_SetKakutokuExp, {2500});
    EXPECT_EQ(GlbPilotRec::level.get(c, pilot(2)), 3);
    s16 gain[6] = {3 + 5, 0, 11 + 11, 1 + 1, 4 + 5, 3 + 5};
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(stats[k]->get(c, pilot(2)), (s16)(base[k] + gain[k])) << k;
    EXPECT_EQ(GlbPilotRec::techs.get(c, pilot(2), 0), 0);
    EXPECT_EQ(GlbPilotRec::charges.get(c, pilot(2), 0), 110);
    EXPECT_EQ(GlbPilotRec::charges.get(c, pilot(2), 1), 0xFFFF);
    EXPECT_TRUE(scripted.empty());
}

// Values past the two ranges teach nothing; a full list takes nothing while
// the level still rises; a down member gets no experience but still rises
// on what it has.
TEST_F(ExperienceTest, LearningAndTheDownMember) {
    exp_table(true, 1);
    growth_row(0, {-1, -1, -1, -1, -1, -1}, 1);
    learn_entry(0, 2, 181, 1);
    learn_entry(0, 3, -2, 1);
    learn_entry(0, 4, 180, 1);
    learn_entry(0, 5, 20, 1);
    chara(0, 1, 4000);
    for (u32 k = 0; k < 14; k++) GlbPilotRec::charges.set(c, pilot(0), k, (u16)k);
    party(0, 0, 0);
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(0), 0x40);
    seed_draw(1);
    run(U.ComonNaibu_SetKakutokuExp, {500}, 1);
    EXPECT_EQ(GlbPilotRec::exp.get(c, pilot(0)), 4000u);
    EXPECT_EQ(GlbPilotRec::level.get(c, pilot(0)), 5);
    EXPECT_EQ(GlbPilotRec::techs.get(c, pilot(0), 0), 69);
    EXPECT_EQ(GlbPilotRec::techs.get(c, pilot(0), 1), 0xFFFF);
    for (u32 k = 0; k < 14; k++) EXPECT_EQ(GlbPilotRec::charges.get(c, pilot(0), k), k);
}

TEST_F(ExperienceTest, LevelsStopAtFifty) {
    exp_table(true);
    growth_row(0, {0, 0, 0, 0, 0, 0});
    chara(0, 48, 4999999);
    seed_draw(7);
    run(S.ComonNaibu_SetKakutokuExp, {0});
    EXPECT_EQ(GlbPilotRec::level.get(c, pilot(0)), 50);
}

TEST_F(ExperienceTest, LvUpParamWithEachDraw) {
    struct Case {
        s8 p;
        s32 level;
        s32 want[3];  // for j = 0, 1, 2
    } cases[] = {{-1, 50, {0, 0, 0}}, {0, 59, {0, 0, 1}},     {0, 60, {0, 1, 2}},  {4, 10, {3, 4, 5}},
                 {4, 50, {7, 8, 9}},  {10, 30, {14, 15, 16}}, {-5, 50, {0, 0, 0}}, {-128, 1, {0, 0, 0}}};
    for (auto k : cases) {
        script_draws({J0, J1, J2});
        for (u32 j = 0; j < 3; j++)
            EXPECT_EQ(run(S.ComonNaibu_CulcLvUpParam, {(u32)k.p, (u32)k.level}), k.want[j])
                << (int)k.p << " " << k.level << " " << j;
    }
}

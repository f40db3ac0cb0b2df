// The opening, command and winning presentations: one step per unit as
// action 0, the units' inactive flags, and the looping ailment effects
// started and removed with the ailments.
#include <set>

#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Runs the routines that build the opening, command and winning presentations on the stage
// fixture's memory, then reads back what they wrote. The sets and maps below are the world the
// routines see: the fakes look up who can act, which ailments hold and how much HP is left. A test
// fills them, runs one routine, decodes the steps with steps() and checks the motion records and
// the effect calls. Tables are first filled with values the routines would not write, so an
// untouched field can be told from a cleared one.
class PresentationsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        // Gives 0 for a unit that can act and -1 for one that cannot, so the set holds the units
        // able to act.
        fake(fn(S.SentoNaibu_KodoKanoChk), [this](EeCtx* c) { ret(c, acting.count(arg<u8>(c, 0)) ? 0 : -1); },
             "SentoNaibu_KodoKanoChk");
        fake(fn(S.Naibu_VrekJyotaiChk), [this](EeCtx* c) {
            ret(c, vrek_ailments.count({arg<u8>(c, 0), arg<s8>(c, 1)}) ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        fake(fn(S.Naibu_CharJyotaiChk), [this](EeCtx* c) {
            ret(c, pilot_ailments.count({arg<u8>(c, 0), arg<s8>(c, 1)}) ? 1 : 0);
        }, "Naibu_CharJyotaiChk");
        // The charge differs by unit, so a step that took another unit's charge would show: unit 2
        // has 12.
        fake(fn(S.SentoNaibu_GetNowCharge), [](EeCtx* c) { ret(c, 10 + arg<u8>(c, 0)); }, "SentoNaibu_GetNowCharge");
        fake(fn(S.Naibu_GetNowHp), [this](EeCtx* c) { ret(c, hp[arg<u8>(c, 0)]); }, "Naibu_GetNowHp");
        // Effect slots are handed out from 40 up, so a stored 40 is the first effect registered in
        // the test.
        fake(fn(S.SEF_FuncRgst), [this](EeCtx* c) { ret(c, next_slot++); }, "SEF_FuncRgst");
        fake(fn(S.SEF_FuncDelete), {}, "SEF_FuncDelete");
        // Step records hold garbage that a written step must overwrite.
        for (u32 i = 0; i < 12 * SesStepRec::SIZE; i += 4) wr32(c, at(S.SesStepTbl) + i, 0xA5A5A5A5);
        for (u32 u = 0; u < 11; u++) {
            // 7 is neither of the two values expected later, so a unit whose flag was not written
            // would fail either check.
            wr8(c, at(S.SesUnitInactive) + u, 7);
            u32 m = motion(u);
            // 0xFF stands for no effect slot, so each unit begins without a running effect.
            for (const auto* f : {&SesMotionRec::effect0, &SesMotionRec::effect4, &SesMotionRec::effect2})
                f->set(c, m, 0xFF);
        }
    }
    std::set<u32> acting;
    std::set<std::pair<u32, s32>> vrek_ailments, pilot_ailments;
    std::map<u32, s32> hp;
    u32 next_slot = 40;

    // Only the unit and the kind have to be given; the defaults describe a step without restored
    // HP, which is why {0, 1} is a full expectation.
    struct Step {
        u8 unit;
        u16 kind;
        u32 hp = 0;
        u8 charge = 0;
        u32 unit_word = 0;
        bool operator==(const Step&) const = default;
    };
    // Action 0's steps, checking the fields every step writes as 0 and
    // those it leaves.
    std::vector<Step> steps() {
        // The table holds the first step of each action as halfwords. Action 0 begins at 0, the
        // next entry is where it ends and so its step count, and 0xFFFF closes the list.
        u32 s = at(S.SesActionStepStart);
        EXPECT_EQ(rd16(c, s), 0);
        EXPECT_EQ(rd16(c, s + 4), 0xFFFF);
        std::vector<Step> v;
        for (u32 i = 0; i < rd16(c, s + 2); i++) {
            u32 r = SesStepRec::at(at(S.SesStepTbl), i);
            // In these presentations each step's target is its own unit.
            EXPECT_EQ(SesStepRec::target.get(c, r), SesStepRec::unit.get(c, r));
            for (u32 o : {0u, 3u, 18u})
                EXPECT_EQ(rd8(c, r + o), 0) << "+" << o;
            for (u32 o : {6u, 8u, 16u, 24u})
                EXPECT_EQ(rd16(c, r + o), 0) << "+" << o;
            for (u32 o : {20u, 28u, 32u})
                EXPECT_EQ(rd32(c, r + o), 0u) << "+" << o;
            EXPECT_EQ(rd16(c, r + 10), 0xA5A5);  // not written
            v.push_back({SesStepRec::unit.get(c, r), SesStepRec::kind.get(c, r), SesStepRec::word1.get(c, r),
                         SesStepRec::byte2.get(c, r), SesStepRec::unitWord.get(c, r)});
        }
        return v;
    }
    u32 motion(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    u8 inactive(u32 u) { return rd8(c, at(S.SesUnitInactive) + u); }
};

// Unit 1 is in the party but cannot act, so it gets kind 27 and still counts as inactive. Unit 3
// sits in an escort slot and gets no step. Unit 7 has ailment 0 and gets the one looping effect,
// while unit 0's ailment 4 starts none.
TEST_F(PresentationsTest, TheOpeningStepsActingUnitsAndBarredFrontLineMembers) {
    party(0, 0, 0);
    party(1, 1, 1);
    party(3, 3, 3);
    acting = {0, 3, 7};  // an escort never gets a step, even one that could act
    vrek_ailments = {{7, 0}, {0, 4}};
    run(S.SES_OpeningEnshutsuDataMake);
    EXPECT_EQ(steps(), (std::vector<Step>{{0, 1}, {1, 27}, {7, 1}}));
    for (u32 u = 0; u < 11; u++) EXPECT_EQ(inactive(u), u == 0 || u == 7 ? 0 : 1) << u;
    auto rg = calls_to(fn(S.SEF_FuncRgst));
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ((std::vector<u64>(rg[0].a, rg[0].a + 7)), (std::vector<u64>{30, 7, 7, 0, 0, 0, 0xFFFF}));
    EXPECT_EQ(SesMotionRec::effect0.get(c, motion(7)), 40);
    EXPECT_EQ(SesMotionRec::shown.get(c, motion(7)), 1);
    EXPECT_EQ(SesMotionRec::shown.get(c, motion(0)), 0);
}

// With no party and nobody able to act, the action still gets its start and end entries, but with
// a count of 0.
TEST_F(PresentationsTest, NobodyAtAllMakesAnEmptyOpening) {
    run(S.SES_OpeningEnshutsuDataMake);
    EXPECT_TRUE(steps().empty());
    for (u32 u = 0; u < 11; u++) EXPECT_EQ(inactive(u), 1) << u;
}

// Without restored HP, marks 0, 1 and 2 give kinds 1, 73 and 92; with it they give 124, 125 and
// 126. A negative amount counts as none, so mark 2 with -3 falls back to 92.
TEST_F(PresentationsTest, TheCommandKindTellsTheMarkAndTheRestoredHp) {
    struct Case {
        u8 mark;
        u32 recovered;
        u16 kind;
    } cases[] = {{0, 0, 1}, {1, 0, 73}, {2, 0, 92}, {0, 5, 124}, {1, 5, 125}, {2, 5, 126}, {2, (u32)-3, 92}};
    for (const Case& k : cases) {
        acting = {2};
        // Mark and HP are set anew for each case because the run clears both.
        wr8(c, at(S.SesUnitMarkTbl) + 2, k.mark);
        // One word per unit, so +8 belongs to unit 2.
        wr32(c, at(S.SesTurnRecoverHp) + 8, k.recovered);
        run(S.SES_CommandEnshutsuDataMake);
        Step want{2, k.kind};
        // Only a step with restored HP carries the amount, the charge (10 + 2 = 12) and a unit
        // word of all ones.
        if ((s32)k.recovered > 0) want = {2, k.kind, k.recovered, 12, 0xFFFFFFFFu};
        EXPECT_EQ(steps(), std::vector<Step>{want}) << (int)k.mark << " " << k.recovered;
    }
    // The restored HP is its low halfword, signed.
    wr32(c, at(S.SesTurnRecoverHp) + 8, 0x1FFFF);
    run(S.SES_CommandEnshutsuDataMake);
    EXPECT_EQ(steps()[0].hp, 0xFFFFFFFFu);
}

TEST_F(PresentationsTest, TheCommandPhaseClearsTheTurnAndRemovesEffectsOfAilmentsGone) {
    acting = {0, 6};
    // Unit 0: ailment 0 gone, ailment 4 gone while ailment 2 is shown (its
    // effect restarts), the pilot's ailment 2 still there.
    u32 m0 = motion(0);
    // One bit per shown ailment: bit 0 for ailment 0, bit 1 for ailment 4, and bits 2 and 3 for
    // ailment 2 of the unit and of its pilot. With the first two gone, 0x0F becomes 0x0C.
    SesMotionRec::shown.set(c, m0, 0x0F);
    SesMotionRec::effect0.set(c, m0, 3);
    SesMotionRec::effect4.set(c, m0, 4);
    SesMotionRec::effect2.set(c, m0, 5);
    vrek_ailments = {{0, 2}};
    pilot_ailments = {{0, 2}};
    // Unit 8 cannot act: it keeps its effects, but its turn data is cleared.
    u32 m8 = motion(8);
    SesMotionRec::shown.set(c, m8, 0x01);
    SesMotionRec::effect0.set(c, m8, 9);
    // Unit 6: ailment 2 gone with no slot (255 from a full table), and
    // its pilot's ailment 2 gone too.
    SesMotionRec::shown.set(c, motion(6), 0x0C);
    for (u32 u = 0; u < 11; u++) {
        wr8(c, at(S.SesUnitMarkTbl) + u, 1);
        wr8(c, at(S.SesUnitTurnFlag) + u, 1);
        wr32(c, at(S.SesTurnRecoverHp) + 4 * u, 0);
    }
    // Word 8 of the table. Unit 8 gets no step, so this shows that the clearing covers all units
    // and not just those that act.
    wr32(c, at(S.SesTurnRecoverHp) + 32, 9);
    for (const Off* f : {&S.SesTurnFlagA, &S.SesTurnFlagB}) wr8(c, at(*f), 1);
    run(S.SES_CommandEnshutsuDataMake);

    EXPECT_EQ(steps(), (std::vector<Step>{{0, 73}, {6, 73}}));
    auto del = calls_to(fn(S.SEF_FuncDelete));
    // Two deletions only, both for unit 0: unit 6 has no slot to delete, and unit 8 is passed over
    // because it cannot act.
    ASSERT_EQ(del.size(), 2u);
    EXPECT_EQ(del[0].a[0], 3u);
    EXPECT_EQ(del[1].a[0], 4u);
    auto rg = calls_to(fn(S.SEF_FuncRgst));
    // The single registration is the restart of unit 0's ailment 2 effect, whose new slot 40
    // replaces the old 5.
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ((std::vector<u64>(rg[0].a, rg[0].a + 7)), (std::vector<u64>{32, 0, 0, 0, 0, 0, 0xFFFF}));
    EXPECT_EQ(SesMotionRec::shown.get(c, m0), 0x0C);
    EXPECT_EQ(SesMotionRec::effect0.get(c, m0), 0xFF);
    EXPECT_EQ(SesMotionRec::effect4.get(c, m0), 0xFF);
    EXPECT_EQ(SesMotionRec::effect2.get(c, m0), 40);
    EXPECT_EQ(SesMotionRec::shown.get(c, motion(6)), 0);
    EXPECT_EQ(SesMotionRec::shown.get(c, m8), 1);
    EXPECT_EQ(SesMotionRec::effect0.get(c, m8), 9);
    for (u32 u = 0; u < 11; u++) {
        EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + u), 0) << u;
        EXPECT_EQ(rd8(c, at(S.SesUnitTurnFlag) + u), 0) << u;
        EXPECT_EQ(rd32(c, at(S.SesTurnRecoverHp) + 4 * u), 0u) << u;
    }
    EXPECT_EQ(rd8(c, at(S.SesCommandFlag)), 1);
    EXPECT_EQ(rd8(c, at(S.SesTurnFlagA)), 0);
    EXPECT_EQ(rd8(c, at(S.SesTurnFlagB)), 0);
}

// Each unit but 2 fails one condition: 0 has no HP, 1 has no party member, and 3 and 6 are outside
// the front line although alive and able to act. A single HP is enough for unit 2.
TEST_F(PresentationsTest, TheWinningStepsTheFrontLineMembersStillAlive) {
    party(0, 0, 0);
    party(2, 2, 2);
    party(3, 3, 3);
    hp = {{0, 0}, {1, 50}, {2, 1}, {3, 80}, {6, 500}};  // unit 1's slot is empty
    acting = {0, 1, 2, 3, 6};
    run(S.SES_WinningEnshutsuDataMake);
    EXPECT_EQ(steps(), (std::vector<Step>{{2, 28}}));
}
}  // namespace

// The turn cycle of the battle main task: turn starts by start kind, the
// turn-start events, the calculation, the menu wait, the presentation and
// the upkeep between turns.
#include <gtest/gtest.h>

#include "turn_end_fixture.h"

namespace {
// The two first-strike kinds change a turn only while the turn number is 0; the tests below show
// turns 1 and 3 of either kind running like those of a normal start.
constexpr u8 KIND_PARTY_FIRST = 0, KIND_NORMAL = 1, KIND_ENEMY_FIRST = 2;

// Drives single steps of the turn: a test sets the work, the party and the faked answers, runs one
// state with turn() and then checks the new state and the calls recorded. Expectations on a whole
// call list need the record emptied, or a start position taken, before the step.
class TurnCycleTest : public TurnEndFixture {
protected:
    void SetUp() override {
        TurnEndFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so the test must stop here
        // as well, before any fake is laid on a half-built machine.
        if (HasFatalFailure()) return;
        // Every fake that answers a count or a gauge answers from its arguments.
        answer(F.SentoNaibu_ChargeZogen, 0, [](EeCtx* c) { ret(c, 10 * arg<s32>(c, 0) + arg<s32>(c, 1)); });
        answer(F.Naibu_GetNowHp, 0, [](EeCtx* c) { ret(c, 1000); });
        answer(F.Naibu_GetNowTp, 0, [](EeCtx* c) { ret(c, 40); });
        answer(F.Naibu_GetMaxHp, 0, [](EeCtx* c) { ret(c, 2000); });
        // The answer agrees with the fixed HP of 1000: a gain of 400 answers 1400.
        answer(F.Naibu_HpZogen, 0, [](EeCtx* c) { ret(c, 1000 + arg<s32>(c, 1)); });
    }
    void kind(u8 k) { GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, k); }
    // Turns count from 0, so 0 is the first turn of the battle.
    void turn_no(s16 t) { W::turn.set(c, WORK, t); }
    // Enemy slot i holds enemy number n whose unit record has regeneration bits b.
    void regen_enemy(u32 i, u16 n, u16 vrek, u32 bits) {
        // The bits are reached in two hops: the enemy number picks the kind record, whose vrekNo
        // picks the unit record holding the word. Both links must be set, or the step reads
        // another record's bits.
        enemy(i, n, 100);
        GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(n), vrek);
        GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(vrek), bits);
        // Enemies follow the six party units, so slot 2 is battle unit 8.
        up.insert(6 + i);
    }
    std::vector<s32> charge_units() {
        std::vector<s32> out;
        for (auto& a : args_of(F.SentoNaibu_ChargeZogen, 1)) out.push_back(a[0]);
        return out;
    }
};

TEST_F(TurnCycleTest, TurnStartsByStartKind) {
    answer_value(F.SentoNaibu_KodoKanoChk, 0, -1);  // nobody acts
    // Unit 1 is left out between two that stand, so the 2 expected below is a count and not the
    // place of the last one.
    up = {0, 2};
    // The escorts' commands hold a real kind beforehand, so that the 0xFF found afterwards must
    // have been written by the step.
    for (u32 u = 3; u < 6; u++) SentoCommandRec::kind.set(c, cmd(u), CMD_WEAPON);

    size_t from = calls.size();
    EXPECT_FALSE(turn(8));
    EXPECT_EQ(state(), 11);
    EXPECT_EQ(W::front_alive.get(c, WORK), 2);
    for (u32 u = 3; u < 6; u++) EXPECT_EQ(SentoCommandRec::kind.get(c, cmd(u)), 0xFF) << u;
    EXPECT_EQ(called(from, "MakeTeki").size(), 1u);
    // The second argument is a name prefix: a call of BLGF_BattleLogic2 would show up here too and
    // fail the comparison.
    EXPECT_EQ(called(from, "BLGF"), std::vector<std::string>{"BLGF_BattleLogic"});
    EXPECT_EQ(args_of(F.BLGF_BattleLogic, 2), (std::vector<std::vector<s32>>{{(s32)cmd(6), (s32)f(F.enemy_ai)}}));

    from = calls.size();
    EXPECT_FALSE(turn(6));
    EXPECT_TRUE(called(from, "BLGF").empty());  // the enemies have no commands in a party first strike
    EXPECT_EQ(called(from, "MakeTeki").size(), 1u);
}

TEST_F(TurnCycleTest, EnemyFirstStrikeHasNoInput) {
    size_t from = calls.size();
    EXPECT_FALSE(turn(7));
    EXPECT_EQ(state(), 10);
    // Without a prefix every recorded call since the mark is compared, so this fixes both the
    // order and the absence of further recorded calls.
    EXPECT_EQ((std::vector<std::string>{"MakeTekiHenkanIdxTbl", "BLGF_BattleLogic", "SEM_PlaySentoEnshutsu"}),
              called(from));
    EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, 1), (std::vector<std::vector<s32>>{{2}}));
}

TEST_F(TurnCycleTest, TurnStartEventsWaitThenMoveOn) {
    struct Case {
        // States 9 and 10 have a fixed successor, 5 and 12, whatever after_event holds; state 11
        // goes where after_event says. The window opens just where the way leads to 5.
        u8 state, after;
        u8 next;
        bool opens;
    } cases[] = {{9, 0, 5, true}, {10, 0, 12, false}, {11, 5, 5, true}, {11, 12, 12, false}};
    for (const Case& k : cases) {
        answer_value(F.Sento_EventExec, 0, 1);
        W::after_event.set(c, WORK, k.after);
        // Counted before the waiting frame, so the difference covers both frames: an opening while
        // the event still runs would make it 2.
        size_t opens = row_calls(F.SNTTEKIW_Open).size();
        EXPECT_FALSE(turn(k.state));
        EXPECT_EQ(state(), k.state);
        // An answer of 4 lets the state move on; the 1 before it held the state.
        answer_value(F.Sento_EventExec, 0, 4);
        EXPECT_FALSE(turn(k.state));
        EXPECT_EQ(state(), k.next) << (int)k.state;
        EXPECT_EQ(row_calls(F.SNTTEKIW_Open).size() - opens, k.opens ? 1u : 0u) << (int)k.state;
        auto ev = row_calls(F.Sento_EventExec);
        EXPECT_EQ((u32)ev.back().a[0], WORK);
        EXPECT_EQ((s32)ev.back().a[1], 6);
    }
}

TEST_F(TurnCycleTest, CalculationSkipsTheSecondEnemyPassInAFirstStrikesFirstTurn) {
    struct Case {
        u8 kind;
        s16 turn;
        bool second_pass;
    } cases[] = {{KIND_NORMAL, 0, true}, {KIND_PARTY_FIRST, 0, false}, {KIND_ENEMY_FIRST, 0, false},
                 {KIND_PARTY_FIRST, 1, true}, {KIND_ENEMY_FIRST, 3, true}};
    for (const Case& k : cases) {
        kind(k.kind);
        turn_no(k.turn);
        // The empty input order matters for the state check below: turn() runs one step, and had
        // it gone on into state 13 the window would already be in 14, with nobody to wait for.
        W::input_order.set(c, WORK, 0, 0xFF);
        W::input_index.set(c, WORK, 0);
        size_t from = calls.size();
        EXPECT_TRUE(turn(12));  // state 13 runs in the same frame
        EXPECT_EQ(state(), 13);
        std::vector<std::string> want{"SK_ConfusionCheck", "SK_SentoKeisanMain", "SEM_LoadTurnKodo1Data",
                                      "SEM_StopSentoEnshutsu"};
        // The second pass belongs between the confusion check and the main calculation, hence the
        // insertion at index 1 and not at the end.
        if (k.second_pass) want.insert(want.begin() + 1, "BLGF_BattleLogic2");
        EXPECT_EQ(called(from), want) << (int)k.kind << " " << k.turn;
        EXPECT_EQ((u32)row_calls(F.SK_ConfusionCheck).back().a[0], cmd(0));
    }
}

TEST_F(TurnCycleTest, MenuWaitFollowsTheLastUnitEntered) {
    W::input_order.set(c, WORK, 0, 1);
    W::input_order.set(c, WORK, 1, 2);
    W::input_order.set(c, WORK, 2, 0xFF);
    // Entry 1 holds unit 2, the last before the 0xFF that ends the list; unit 1 is not the one
    // waited for.
    W::input_index.set(c, WORK, 1);
    answer_value(F.SNTCMD_IsEnd, 0, 0);
    EXPECT_FALSE(turn(13));
    EXPECT_EQ(state(), 13);
    EXPECT_EQ(args_of(F.SNTCMD_IsEnd, 1).back(), std::vector<s32>{2});
    answer_value(F.SNTCMD_IsEnd, 0, 1);
    EXPECT_FALSE(turn(13));
    EXPECT_EQ(state(), 14);
    // The list covers both frames, so the single call also shows that the waiting frame left the
    // active row alone.
    EXPECT_EQ(args_of(F.SNTZENEIW_SetActive, 1), (std::vector<std::vector<s32>>{{-1}}));

    // Nobody entered a command: nothing to wait for.
    W::input_order.set(c, WORK, 0, 0xFF);
    W::input_index.set(c, WORK, 0);
    size_t asked = row_calls(F.SNTCMD_IsEnd).size();
    // An answer of 0 would hold the state if it were asked for, so reaching 14 depends on skipping
    // the question.
    answer_value(F.SNTCMD_IsEnd, 0, 0);
    EXPECT_FALSE(turn(13));
    EXPECT_EQ(state(), 14);
    EXPECT_EQ(row_calls(F.SNTCMD_IsEnd).size(), asked);
}

TEST_F(TurnCycleTest, PresentationWaitsForThePlaybackAndTheEvent) {
    // While the playback is busy the event is not even asked; only a status of 0 lets the step get
    // to it.
    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 3);
    EXPECT_FALSE(turn(14));
    EXPECT_TRUE(row_calls(F.Sento_EventExec).empty());
    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 0);
    answer_value(F.Sento_EventExec, 0, 0);
    EXPECT_FALSE(turn(14));
    EXPECT_EQ(state(), 14);
    answer_value(F.Sento_EventExec, 0, 4);
    EXPECT_FALSE(turn(14));
    EXPECT_EQ(state(), 17);
    // The event number tells the moments apart: 4 before the presentation, 2 in state 21 and 6 at
    // the start of a turn.
    EXPECT_EQ((s32)row_calls(F.Sento_EventExec).back().a[1], 4);
    EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, 1).back(), std::vector<s32>{3});

    struct Case {
        // Statuses 0 and 6 both end the presentation. Status 4 restarts the playback and stays in
        // 17, while 2 just waits.
        s32 play;
        u8 next;
        size_t restarts;
    } cases[] = {{0, 18, 0}, {6, 18, 0}, {4, 17, 1}, {2, 17, 0}};
    for (const Case& k : cases) {
        answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, k.play);
        size_t before = row_calls(F.SEM_RestartPlaySentoEnshutsu).size();
        EXPECT_FALSE(turn(17));
        EXPECT_EQ(state(), k.next) << k.play;
        EXPECT_EQ(row_calls(F.SEM_RestartPlaySentoEnshutsu).size() - before, k.restarts) << k.play;
    }

    answer_value(F.Sento_EventExec, 0, 4);
    EXPECT_FALSE(turn(21));
    EXPECT_EQ(state(), 22);
    EXPECT_EQ((s32)row_calls(F.Sento_EventExec).back().a[1], 2);
}

TEST_F(TurnCycleTest, EnemyRegenerationBits) {
    struct Case {
        // Charge bits add up on a base of 2: 0x80 gives 1, 0x100 gives 2 and 0x200 gives 3, so all
        // three make 8. Healing bits do not add up: the largest of 100, 300 and 500 wins, so 0x800
        // with 0x400 heals 300.
        u32 bits;
        s32 charge, heal;
    } cases[] = {{0, 2, 0},           {0x80, 3, 0},          {0x80 | 0x100 | 0x200, 8, 0}, {0x400, 2, 100},
                 {0x800 | 0x400, 2, 300}, {0x400 | 0x1000, 2, 500}, {0x1000 | 0x800 | 0x100, 4, 500}};
    kind(KIND_NORMAL);
    for (const Case& k : cases) {
        calls.clear();
        up = {};
        regen_enemy(2, 77, 9, k.bits);
        turn_no(4);
        EXPECT_FALSE(turn(22));
        EXPECT_EQ(args_of(F.SentoNaibu_ChargeZogen, 2), (std::vector<std::vector<s32>>{{8, k.charge}})) << k.bits;
        // A heal of 0 is still passed on, to the gauge and to the display alike.
        EXPECT_EQ(args_of(F.Naibu_HpZogen, 2), (std::vector<std::vector<s32>>{{8, k.heal}})) << k.bits;
        EXPECT_EQ(args_of(F.SES_SetTurnRecoverHP, 2), (std::vector<std::vector<s32>>{{8, k.heal}})) << k.bits;
    }
}

TEST_F(TurnCycleTest, EscortHealingCuresAndCharge) {
    kind(KIND_NORMAL);
    turn_no(2);
    up = {3};
    GlbVrekRec::abilities.set(c, GlbVrekRec::at(3), 0x01000000 | 0x00400000 | 0x00800000);
    // All twenty bits are set so that the result shows which are cleared: 0xAAAFF lacks bits 8,
    // 10, 12, 14, 16 and 18 and keeps the low eight.
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(3), 0xFFFFF);
    answer(F.Sento_GetTokushu, 0, [](EeCtx* c) {
        u32 unit = arg(c, 0), n = arg(c, 1);
        ret(c, unit != 3 ? 0u : n == 0 ? 0x80000u | 0x100000u : n == 4 ? 0x80000u | 0x1u : 0u);
    });
    EXPECT_FALSE(turn(22));
    EXPECT_EQ(args_of(F.SentoNaibu_ChargeZogen, 2), (std::vector<std::vector<s32>>{{3, 2}}));
    // The window gets the new gauge and not the gain: the fake answers 10 x 3 + 2 = 32.
    EXPECT_EQ(args_of(F.SNTKOEIW_ChangeCharge, 2), (std::vector<std::vector<s32>>{{3, 32}}));
    EXPECT_EQ(row_calls(F.Sento_GetTokushu).size(), 10u);
    EXPECT_EQ(args_of(F.Naibu_HpZogen, 2), (std::vector<std::vector<s32>>{{3, 400}}));  // 20 % of 2000
    EXPECT_EQ(args_of(F.Naibu_SetVrekJyotaiKaijyo, 2), (std::vector<std::vector<s32>>{{3, 20}}));
    EXPECT_EQ(args_of(F.Naibu_SetCharJyotaiKaijyo, 2), (std::vector<std::vector<s32>>{{3, 10}}));
    EXPECT_EQ(GlbPartyMemberRec::vrekJyotai.get(c, GlbPartyMemberRec::at(3)), 0xAAAFFu);

    // Without the abilities: gain 1, no cures, and no healing parts heal 0.
    calls.clear();
    GlbVrekRec::abilities.set(c, GlbVrekRec::at(3), 0);
    answer_value(F.Sento_GetTokushu, 0, 0);
    EXPECT_FALSE(turn(22));
    EXPECT_EQ(args_of(F.SentoNaibu_ChargeZogen, 2), (std::vector<std::vector<s32>>{{3, 1}}));
    EXPECT_EQ(args_of(F.Naibu_HpZogen, 2), (std::vector<std::vector<s32>>{{3, 0}}));
    EXPECT_TRUE(row_calls(F.Naibu_SetVrekJyotaiKaijyo).empty());
    EXPECT_TRUE(row_calls(F.Naibu_SetCharJyotaiKaijyo).empty());
}

TEST_F(TurnCycleTest, FrontLineChargeAndWindows) {
    kind(KIND_NORMAL);
    turn_no(1);
    up = {1};
    GlbVrekRec::abilities.set(c, GlbVrekRec::at(1), 0x02000000);
    size_t from = calls.size();
    EXPECT_FALSE(turn(22));
    EXPECT_EQ((std::vector<std::string>{"SentoNaibu_ChargeZogen", "SNTZENEIW_ChangeCharge", "Naibu_GetNowHp",
                                        "SNTZENEIW_ChangeHP", "Naibu_GetNowTp", "SNTZENEIW_ChangeTP",
                                        "SNTSTW_UpdateStatus", "SNTZENEIW_UpdateStatus"}),
              [&] {
                  std::vector<std::string> v;
                  // The step makes other calls too, so the list is cut down to windows, gauge
                  // reads and the charge. The prefix test is case-sensitive, which is why
                  // SentoNaibu_ChargeZogen has to be named.
                  for (auto& n : called(from))
                      if (n.rfind("SNT", 0) == 0 || n.rfind("Naibu_Get", 0) == 0 || n == "SentoNaibu_ChargeZogen")
                          if (n != "SNTANALYSEW_SetEnemyInfo") v.push_back(n);
                  return v;
              }());
    EXPECT_EQ(args_of(F.SentoNaibu_ChargeZogen, 2), (std::vector<std::vector<s32>>{{1, 3}}));
    // 10 x 1 + 3 = 13, the answer of the charge call for unit 1.
    EXPECT_EQ(args_of(F.SNTZENEIW_ChangeCharge, 2), (std::vector<std::vector<s32>>{{1, 13}}));
    EXPECT_EQ(args_of(F.SNTZENEIW_ChangeHP, 2), (std::vector<std::vector<s32>>{{1, 1000}}));
    EXPECT_EQ(args_of(F.SNTZENEIW_ChangeTP, 2), (std::vector<std::vector<s32>>{{1, 40}}));
}

TEST_F(TurnCycleTest, FirstStrikeTurnsSkipTheirSideAtTheFirstUpkeep) {
    struct Case {
        // The charged units are listed in call order: front line, escorts, enemies.
        u8 kind;
        s16 turn;
        std::vector<s32> charged;
    } cases[] = {
        {KIND_NORMAL, 0, {0, 3, 6}},
        {KIND_ENEMY_FIRST, 0, {6}},     // the front line only sees its windows refreshed, escorts nothing
        {KIND_PARTY_FIRST, 0, {0, 3}},  // the enemies neither charge nor regenerate
        {KIND_PARTY_FIRST, 1, {0, 3, 6}},
        {KIND_ENEMY_FIRST, 1, {0, 3, 6}},
    };
    for (const Case& k : cases) {
        calls.clear();
        up = {};
        regen_enemy(0, 5, 5, 0x400);
        up.insert(0);
        up.insert(3);
        // The fake would answer 10 x 0 + 2 = 2 for unit 0, so 17 can only come from the member's
        // record.
        GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(0), 17);
        kind(k.kind);
        turn_no(k.turn);
        EXPECT_FALSE(turn(22));
        EXPECT_EQ(charge_units(), k.charged) << (int)k.kind << " " << k.turn;
        bool enemies = k.kind != KIND_PARTY_FIRST || k.turn != 0;
        // Escort 3 is up as well but adds no call here: only the enemy's healing goes through this
        // one.
        EXPECT_EQ(row_calls(F.SES_SetTurnRecoverHP).size(), enemies ? 1u : 0u);
        EXPECT_EQ(row_calls(F.Sento_GetTokushu).empty(), k.kind == KIND_ENEMY_FIRST && k.turn == 0);
        // The front-line window shows a charge in every case: the new gauge,
        // or the member's own when it gained nothing.
        s32 shown = k.kind == KIND_ENEMY_FIRST && k.turn == 0 ? 17 : 2;
        EXPECT_EQ(args_of(F.SNTZENEIW_ChangeCharge, 2), (std::vector<std::vector<s32>>{{0, shown}}));
        EXPECT_EQ(row_calls(F.SNTZENEIW_ChangeHP).size(), 1u);
    }
}

TEST_F(TurnCycleTest, UpkeepCountsTheTurnAndStartsTheNext) {
    struct Case {
        // The number is a signed 16-bit value. After 0x7FFF it goes on at 1, neither negative nor
        // back to 0, where the first-strike rules would apply again.
        s16 from, to;
    } cases[] = {{0, 1}, {5, 6}, {0x7FFE, 0x7FFF}, {0x7FFF, 1}};
    kind(KIND_NORMAL);
    for (const Case& k : cases) {
        turn_no(k.from);
        size_t from = calls.size();
        EXPECT_FALSE(turn(22));
        EXPECT_EQ(W::turn.get(c, WORK), k.to);
        EXPECT_EQ(state(), 8);
        auto names = called(from);
        ASSERT_FALSE(names.empty());
        // Ailments run before any charge or healing of the upkeep, and the enemy information is
        // refreshed last, after the gauges have changed.
        EXPECT_EQ(names.front(), "SentoNaibu_JyotaiJikko");
        EXPECT_EQ(names.back(), "SNTANALYSEW_SetEnemyInfo");
    }
}

TEST_F(TurnCycleTest, StatesOutsideTheCycleDoNothing) {
    // State 18 is where the presentation leads; this step leaves it as it is, without a call and
    // without asking for another step in the same frame.
    for (u8 s : {15, 16, 18, 20}) {
        size_t from = calls.size();
        EXPECT_FALSE(turn(s));
        EXPECT_EQ(state(), s);
        EXPECT_TRUE(called(from).empty());
    }
}
}  // namespace

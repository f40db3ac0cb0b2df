// The battle start and the battle main task: SentoMain_Init, the opening
// states 0-3 and the dispatch over the state table.
#include <functional>
#include <set>

#include "main_flow_fixture.h"

namespace {

using K = GlbEnemyKindRec;
using V = GlbEnemyVrekRec;
using E = GlbEnemySlotRec;

// Tests the main task in two ways. Most tests call Sento_MainTask directly on the fixed record
// that use_work() sets up, so one tick() is one pass and any state can be entered by writing it.
// The init test, and the whole battles further down, let SentoMain_Init register a real task and
// run it with frame(). The other systems are fakes whose answers a test changes between passes,
// and a saved call count (`from`) limits a check to the calls made after it.
class MainTaskTest : public MainFlowFixture {
protected:
    void tick() { call(c, 0, f(F.Sento_MainTask), TASK); }
    u8 state() { return W::state.get(c, WORK); }
    // An enemy number leads to two further records: the Vrek gives the charge, maximum HP and
    // feature flags, the pilot gives the maximum TP. All three are written here so that a slot
    // needs nothing but the number.
    void enemy_kind(u16 n, u16 vrek, u16 pilot, s8 start_charge, u32 max_hp, u8 features, u16 max_tp) {
        K::vrekNo.set(c, K::at(n), vrek);
        K::pilotNo.set(c, K::at(n), pilot);
        V::startCharge.set(c, V::at(vrek), start_charge);
        V::maxHp.set(c, V::at(vrek), max_hp);
        V::motionFlags.set(c, V::at(vrek), features);
        GlbEnemyPilotRec::maxTp.set(c, GlbEnemyPilotRec::at(pilot), max_tp);
    }
    // Fills the slots in list order from slot 0, with 0xFFFF for an empty one. Slots beyond the
    // list keep their old number, so the init test passes all five.
    void setup_enemies(std::initializer_list<u16> numbers) {
        u32 i = 0;
        for (u16 n : numbers) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i++, n);
    }
};

TEST_F(MainTaskTest, InitPreparesTheUnitsTheWorkAndTheWindows) {
    setup_enemies({3, 0xFFFF, 4, 0xFFFF, 0xFFFF});
    enemy_kind(3, 10, 20, 40, 5000, 0x01, 70);
    enemy_kind(4, 11, 21, 7, 800, 0x04, 30);
    enemy_kind(5, 12, 22, 0, 0, 0x80, 0);  // an enemy of no slot
    // The old HP, conditions, result and feature values are there to be overwritten, or, for the
    // empty slot 1, to be left alone.
    E::hp.set(c, E::at(1), 1234);
    E::charJyotai.set(c, E::at(0), 0x10);
    E::vrekJyotai.set(c, E::at(2), 0x40);
    // Slot 0 holds member 2 and slot 2 holds member 0, so a mix-up of slot and member numbers
    // would show in the charges.
    party({2, 0xFF, 0, 0xFF, 0xFF, 1});
    member(2, 5, 0, 10, 100);
    member(0, 6, 3, 10, 100);
    member(3, 7, 9, 10, 100);  // in no slot
    GlbVrekRec::charge.set(c, GlbVrekRec::at(5), 12);
    GlbVrekRec::charge.set(c, GlbVrekRec::at(6), 0);
    GlbVrekRec::charge.set(c, GlbVrekRec::at(7), 4);
    GlbMapSound.set(c, 0, 0x1234);
    st<u8>(c, f(F.result), 9);
    st<u8>(c, f(F.enemy_feature), 0xFF);

    size_t from = calls.size();
    call(c, 0, f(F.SentoMain_Init));

    // Enemies: full HP and TP, the starting charge; 40 raises the maximum.
    EXPECT_EQ(E::enemyNo.get(c, E::at(0)), 3);
    EXPECT_EQ(E::hp.get(c, E::at(0)), 5000);
    EXPECT_EQ(E::tp.get(c, E::at(0)), 70);
    EXPECT_EQ(E::charge.get(c, E::at(0)), 40);
    EXPECT_EQ(E::charJyotai.get(c, E::at(0)), 0);
    EXPECT_EQ(E::hp.get(c, E::at(2)), 800);
    EXPECT_EQ(E::charge.get(c, E::at(2)), 7);
    EXPECT_EQ(E::vrekJyotai.get(c, E::at(2)), 0u);
    EXPECT_EQ(E::enemyNo.get(c, E::at(1)), 0xFFFF);
    EXPECT_EQ(E::hp.get(c, E::at(1)), 1234);  // an empty slot keeps what it held
    // Enemy slot 0 is unit 6, as the units count the six party places first. The enemy in slot 2,
    // with a charge of 7, causes no such call.
    EXPECT_EQ(args_of(F.SentoNaibu_SetMaxCharge, from), (std::vector<std::vector<s32>>{{6, 40}}));
    // The flags of the enemies present are joined, 0x01 | 0x04. The 0xFF from before is dropped,
    // and so is the 0x80 of enemy 5, which is in no slot.
    EXPECT_EQ(ld<u8>(c, f(F.enemy_feature)), 0x05);
    // The party's charge from its units.
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(2)), 12);
    // Member 0 goes from 3 to its unit's 0, so a zero is copied too; member 3 is in no slot and
    // keeps 9 although its unit has 4.
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(0)), 0);
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(3)), 9);

    // The task and its work.
    u32 task = ld<u32>(c, f(F.sento_main_task));
    ASSERT_NE(task, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), f(F.Sento_MainTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task), 255);
    u32 work = SYS_TaskRec::work.get(c, task);
    EXPECT_EQ(W::state.get(c, work), 0);
    EXPECT_EQ(W::turn.get(c, work), 0);
    EXPECT_EQ(W::outcome.get(c, work), 0);
    EXPECT_EQ(W::event_on.get(c, work), 0);
    EXPECT_EQ(W::timer.get(c, work), 0);
    EXPECT_EQ(W::won_exp.get(c, work), 0u);
    EXPECT_EQ(W::won_money.get(c, work), 0u);
    // The AND of two 16-bit values is 0xFFFF only if both are, so one comparison checks that each
    // pair is empty.
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(W::won_item.get(c, work, i) & W::won_count.get(c, work, i), 0xFFFF);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(W::beaten.get(c, work, i) & W::reserved.get(c, work, i), 0xFFFF);
    // The work keeps the low byte of the map's sound number 0x1234.
    EXPECT_EQ(W::sound.get(c, work), 0x34);
    EXPECT_EQ(ld<u8>(c, f(F.result)), 0);

    // No names are given to seq(), so this is the complete list of faked calls and one extra call
    // would fail it.
    EXPECT_EQ(seq(from), (std::vector<std::string>{"SentoNaibu_Init", "SentoNaibu_SetMaxCharge", "INFOW_Init",
                                                   "SNTZENEIW_Init", "SNTKOEIW_Init", "SNTALLW_Init", "SNTCMD_Init",
                                                   "SELLIST_Init", "SNTTEKIW_Init", "SNTSTW_Init", "SNTKOEISELW_Init",
                                                   "SEM_InitSentoEnshutsu", "SEM_LoadSentoData", "EVMF_InitMsg",
                                                   "EvtSet_EvtFunc"}));
    EXPECT_EQ((s32)jal_calls(F.EVMF_InitMsg_jal).at(0).a[0], 25469);
    EXPECT_EQ((u32)calls_to(dll_main_calls.EvtSet_EvtFunc.addr).at(0).a[0], f(F.EVENT_funcS));

    // The task runs from the next task pass.
    frame();
    EXPECT_EQ(W::state.get(c, SYS_TaskRec::work.get(c, task)), 0);
    answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
    frame();
    EXPECT_EQ(W::state.get(c, SYS_TaskRec::work.get(c, task)), 1);
}

TEST_F(MainTaskTest, TheOpeningFollowsTheStartKind) {
    struct Case {
        u8 kind, drawn;
        s32 message;  // -1 none
        u8 first_turn;
    };
    // Kind 255 asks for a draw, and the drawn kind then decides everything that follows. Kinds 0
    // and 2 have an opening message each; 9 is handled like 1, with no message and the same first
    // turn.
    const Case cases[] = {{0, 0, 99, 6}, {1, 1, -1, 8}, {2, 2, 100, 7}, {255, 2, 100, 7}, {255, 0, 99, 6}, {9, 9, -1, 8}};
    use_work();
    answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (int)k.kind << " drawn " << (int)k.drawn);
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, k.kind);
        answer_value(F.Sento_SenteHantei, 0, k.drawn);
        // The fill bytes make clearing visible: 12 command records of 18 bytes hold 0x11, the
        // enemy AI bytes hold 0x22, and the input step below gets 9. Whatever the opening leaves
        // alone still shows its filler in state 3.
        for (u32 b = 0; b < 12 * 18; b++) st<u8>(c, f(F.commands) + b, 0x11);
        for (u32 b = 0; b < 6; b++) st<u8>(c, f(F.enemy_ai) + b, 0x22);
        W::state.set(c, WORK, 0);
        W::input_step.set(c, WORK, 9);
        size_t from = calls.size();

        // State 0: the presentation data first, then a free read request.
        answer_value(F.SEM_CheckEndLoadSentoData, 0, 0);
        tick();
        EXPECT_EQ(seq(from, {"_DISC_RegistReadFile"}).size(), 0u);
        answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
        // -1 means the request could not be taken, so the task stays in state 0 and asks again on
        // the next pass.
        answer_main_value(addr_of::_DISC_RegistReadFile, -1);
        tick();
        EXPECT_EQ(state(), 0);
        answer_main_value(addr_of::_DISC_RegistReadFile, 3);
        tick();
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(W::read_req.get(c, WORK), 3);
        EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), k.drawn);
        // Three passes were made in state 0, yet the draw is made just once. With a fixed kind it
        // is not made at all, although the fake would answer.
        EXPECT_EQ(seq(from, {"Sento_SenteHantei"}).size(), k.kind == 255 ? 1u : 0u);
        const FakeCall read = calls_to(addr_of::_DISC_RegistReadFile).back();
        EXPECT_EQ(read.a[0], 17282u);
        EXPECT_EQ(read.a[1], 4u);
        EXPECT_EQ((u32)read.a[2], f(F.event_data));

        // State 1: the windows and the opening presentation.
        size_t one = calls.size();
        tick();
        EXPECT_EQ(state(), 2);
        std::vector<std::string> expect{"SWEF_SwEffectTrigger", "SNTZENEIW_Open", "SNTKOEIW_Open",
                                        "SEM_StartSentoEnshutsu", "SNTSTW_Open", "SEM_PlaySentoEnshutsu"};
        if (k.message >= 0) expect.push_back("INFOW_Open");
        EXPECT_EQ(seq(one), expect);
        EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, one, 1), (std::vector<std::vector<s32>>{{1}}));
        if (k.message >= 0) {
            EXPECT_EQ(args_of(F.INFOW_Open, one), (std::vector<std::vector<s32>>{{k.message, 0}}));
        }
        // -1 marks that there is no message, which state 2 must tell apart from a timer that has
        // run down to 0.
        EXPECT_EQ(W::timer.get(c, WORK), k.message >= 0 ? 45 : -1);

        // State 2: the message stays its 45 frames even with everything ready.
        size_t two = calls.size();
        int frames = 0;
        while (state() == 2 && frames < 100) {
            tick();
            frames++;
        }
        // With a message, 45 passes count the timer from 45 to 0 and the 46th closes the line and
        // finds everything ready. Without one, the first pass already gets through.
        EXPECT_EQ(frames, k.message >= 0 ? 46 : 1);
        EXPECT_EQ(seq(two, {"INFOW_Close"}).size(), k.message >= 0 ? 1u : 0u);
        EXPECT_EQ(seq(two, {"DISC_ReadEndChk"}).size(), 1u);
        EXPECT_EQ((s32)jal_calls(F.EVMF_SetPriority_jal).back().a[0], 128);
        EXPECT_EQ(W::timer.get(c, WORK), 0);
        EXPECT_EQ(state(), 3);

        // State 3: the opening event, then the first turn.
        tick();
        // The fixture's event runner answers 4, the end of the event, so a single pass leads to
        // the first turn.
        EXPECT_EQ(state(), k.first_turn);
        for (u32 u = 0; u < 12; u++) {
            // Kind 0 clears the commands of the enemy units 6 to 11 and kind 2 those of the party
            // units 0 to 5; with the others both sides keep theirs.
            bool cleared = (k.drawn == 0 && u >= 6) || (k.drawn == 2 && u < 6);
            EXPECT_EQ(R::kind.get(c, rec(u)), cleared ? 0xFF : 0x11) << u;
            EXPECT_EQ(R::id2.get(c, rec(u)), cleared ? 0xFFFF : 0x1111) << u;
        }
        for (u32 b = 0; b < 6; b++) EXPECT_EQ(ld<u8>(c, f(F.enemy_ai) + b), k.drawn == 0 ? 0xFF : 0x22);
        // The input step is reset for kind 0 alone, like the enemy AI bytes above.
        EXPECT_EQ(W::input_step.get(c, WORK), k.drawn == 0 ? 0 : 9);
    }
}

TEST_F(MainTaskTest, TheOpeningWaitsInTurn) {
    use_work();
    W::state.set(c, WORK, 2);
    W::timer.set(c, WORK, -1);
    W::read_req.set(c, WORK, 3);
    // Both counters cover the whole test and not one pass, so the expected numbers below add up
    // from step to step.
    auto reads = [&] { return calls_to(addr_of::DISC_ReadEndChk).size(); };
    auto windows = [&] { return jal_calls(F.EVMF_IsUseMsg_jal).size(); };

    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 3);
    tick();
    // The order of the waits is the presentation, then the read, then the message window. A later
    // one must not be asked while an earlier one is still busy, which the zero counts here and
    // below show.
    EXPECT_EQ(reads(), 0u);
    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 0);
    answer_main_value(addr_of::DISC_ReadEndChk, 0);
    tick();
    EXPECT_EQ(reads(), 1u);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadEndChk)[0].a[0], 3u);
    EXPECT_EQ(windows(), 0u);
    // Ready once: the request is not asked again.
    answer_main_value(addr_of::DISC_ReadEndChk, 1);
    tick();
    tick();
    // The first of the two passes sees the read finish and the second does not ask about it, so
    // the count goes from 1 to 2, while the window is asked on both.
    EXPECT_EQ(reads(), 2u);
    EXPECT_EQ(windows(), 2u);
    EXPECT_EQ(state(), 2);
    answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
    tick();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(reads(), 2u);

    // A running message counts down without polling; at 0 it closes and the
    // waits run in the same frame.
    W::state.set(c, WORK, 2);
    W::timer.set(c, WORK, 2);
    size_t from = calls.size();
    tick();
    tick();
    EXPECT_EQ(calls.size(), from);
    EXPECT_EQ(W::timer.get(c, WORK), 0);
    tick();
    EXPECT_EQ(seq(from, {"INFOW_Close", "SEM_GetSentoEnshutsuPlayStat"}),
              (std::vector<std::string>{"INFOW_Close", "SEM_GetSentoEnshutsuPlayStat"}));
    EXPECT_EQ(state(), 3);
}

TEST_F(MainTaskTest, ReadErrorsOfTheEventDataStop) {
    use_work();
    answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
    answer_main_value(addr_of::_DISC_RegistReadFile, -2);
    EXPECT_DEATH(tick(), "disc file 17282");

    // The stop above happened in a child process, so the test can go on here and put the same work
    // straight into state 2.
    W::state.set(c, WORK, 2);
    W::timer.set(c, WORK, -1);
    // Request number 0 is a valid one: the end check must still be asked for it, or its error
    // would go unnoticed.
    W::read_req.set(c, WORK, 0);
    answer_main_value(addr_of::DISC_ReadEndChk, -2);
    EXPECT_DEATH(tick(), "disc file 17282");
}

TEST_F(MainTaskTest, TheOpeningEventRunsUntilItEnds) {
    use_work();
    GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
    W::state.set(c, WORK, 3);
    // Neither 1 nor 0 ends the event; the task stays in state 3 and runs it again on the next
    // pass.
    for (s32 r : {1, 0}) {
        answer_value(F.Sento_EventExec, 0, r);
        tick();
        EXPECT_EQ(state(), 3);
    }
    EXPECT_EQ(args_of(F.Sento_EventExec), (std::vector<std::vector<s32>>{{(s32)WORK, 0}, {(s32)WORK, 0}}));
    answer_value(F.Sento_EventExec, 0, 4);
    tick();
    EXPECT_EQ(state(), 8);
}

TEST_F(MainTaskTest, StatesWithoutAHandlerDoNothing) {
    use_work();
    // The list takes in gaps between handled states and values at the top of the byte range. Such
    // a state must neither call anything nor change, so the task simply rests there.
    for (u8 s : {4, 15, 16, 23, 29, 36, 37, 38, 40, 49, 100, 253, 255}) {
        W::state.set(c, WORK, s);
        size_t from = calls.size();
        tick();
        EXPECT_EQ(calls.size(), from) << (int)s;
        EXPECT_EQ(state(), s);
    }
}

// A command completed in the menu leads through the turn calculation into
// the menu close wait in the same frame; with the menu already closed the
// wait passes at once too.
TEST_F(MainTaskTest, TheLastCommandLeadsIntoTheTurnCalculationInTheSameFrame) {
    use_work();
    GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
    W::state.set(c, WORK, 5);
    // Unit 1 is the one unit in the input order and 0xFF fills the rest, so its command is also
    // the last one.
    for (u32 i = 0; i < 4; i++) W::input_order.set(c, WORK, i, i == 0 ? 1 : 0xFF);
    W::input_index.set(c, WORK, 0);
    W::input_step.set(c, WORK, 1);
    // Nothing decided: the frame ends in state 5.
    reply(F.SNTCMD_GetInfo, 1, -1, 0);
    tick();
    EXPECT_EQ(state(), 5);
    for (s32 closed : {0, 1}) {
        SCOPED_TRACE(closed);
        W::state.set(c, WORK, 5);
        W::input_step.set(c, WORK, 1);
        answer_value(F.SNTCMD_IsEnd, 0, closed);
        reply(F.SNTCMD_GetInfo, 1, 1, 4);
        size_t from = calls.size();
        tick();
        // The close wait is state 13. When the menu reports that it has closed, the task leaves it
        // in the same pass and 14 is seen instead. The calls are the same in both cases.
        EXPECT_EQ(state(), closed ? 14 : 13);
        EXPECT_EQ(seq(from, {"SNTCMD_Close", "SK_ConfusionCheck", "BLGF_BattleLogic2", "SK_SentoKeisanMain",
                             "SEM_StopSentoEnshutsu", "SNTCMD_IsEnd"}),
                  (std::vector<std::string>{"SNTCMD_Close", "SK_ConfusionCheck", "BLGF_BattleLogic2",
                                            "SK_SentoKeisanMain", "SEM_StopSentoEnshutsu", "SNTCMD_IsEnd"}));
        EXPECT_EQ(args_of(F.SNTCMD_IsEnd, from, 1), (std::vector<std::vector<s32>>{{1}}));
    }
}

// Whole battles over the task list, from SentoMain_Init until Sento_EndChk
// answers: each start kind's first turn, the input of three units that
// defend, and each outcome's end sequence, as the states the task passes
// frame by frame.
class MainTaskRoadTest : public MainTaskTest {
protected:
    void SetUp() override {
        MainTaskTest::SetUp();
        if (HasFatalFailure()) return;
        party({0, 1, 2, 0xFF, 0xFF, 0xFF});
        // Vrek m belongs to member m, with no charge and with 10 of 100 HP.
        for (u8 m = 0; m < 3; m++) member(m, m, 0, 10, 100);
        no_enemies();
        for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, i == 0 ? 3 : 0xFFFF);
        // Enemy slot 0 alone; the other enemy units are absent.
        answer(F.Naibu_VrekJyotaiChk, 0, [this](EeCtx* c) {
            u32 u = arg(c, 0);
            // Units above 6 answer -1 as absent, those in `down` answer 1 and the rest 0. The set
            // is read at each call, so changing it in the middle of a battle is enough to bring
            // down a side.
            ret(c, u > 6 ? -1 : down.count(u) ? 1 : 0);
        });
        answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
        answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
        reply(F.SNTCMD_GetInfo, 1, 1, 4);  // every unit defends
        answer_value(F.SNTCMD_IsEnd, 0, 1);
        // These waits are answered as finished straight away, so each screen or window takes no
        // more frames than the task itself needs.
        for (const Off* r : {&F.SEM_CheckEndSentoEnshutsu, &F.SNTZENEIW_IsEnd, &F.SNTKOEIW_IsEnd, &F.SNTEND_IsEnd,
                             &F.GAMEOVER_IsEnd})
            answer_value(*r, 0, 1);
        for (const Off* r : {&F.SNTEND_Init, &F.SNTEND_Start, &F.GAMEOVER_Init, &F.GAMEOVER_Start, &F.GAMEOVER_End,
                             &F.Sento_GetKakutokuItem, &F.Sento_SetKakutokuItemKosu})
            answer_value(*r, 0, 0);
        answer_main_value(dll_main_calls.SND_AllStopChk.addr, 1);
    }
    // The calculation of turn `turn` (1, 2, ...) brings the outcome.
    void outcome_at(int turn, std::function<void()> fn) {
        // The action runs on exactly one calculation, the one where the count equals `turn`. The
        // count goes on across battles, so `calcs` must be set back to 0 before each.
        answer(F.SK_SentoKeisanMain, 0, [this, turn, fn](EeCtx*) {
            if (++calcs == turn) fn();
        });
    }
    std::set<u32> down;
    int calcs = 0;
};

TEST_F(MainTaskRoadTest, BattlesRunFromTheStartToTheEndCheck) {
    struct Case {
        const char* what;
        u8 kind;
        int turn;
        s32 answer;
        std::vector<int> states;
    };
    // The first turn follows the start kind: 0 goes 6, 9, 5 and 1 goes 8, 11, 5, while 2 goes 7,
    // 10, 12 and skips the command input of state 5. The escape therefore waits for the second
    // calculation, so that its battle also passes 21 and 22 into a normal turn from 8.
    const Case cases[] = {
        {"won", 1, 1, 1, {0, 1, 2, 3, 8, 11, 5, 14, 17, 18, 39, 19, 27, 24, 33, 30, 41, 42, 43, 46, 47, 48, 254}},
        {"lost", 0, 1, 2, {0, 1, 2, 3, 6, 9, 5, 14, 17, 18, 20, 28, 25, 34, 31, 42, 44, 46, 47, 254}},
        {"escaped", 2, 2, 3, {0, 1, 2, 3, 7, 10, 12, 14, 17, 18, 21, 22, 8, 11, 5, 14, 17, 18, 26, 35, 32, 42, 45, 46,
                              47, 48, 254}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string what = k.what;
        down.clear();
        calcs = 0;
        // Results left in the table by the battle before would otherwise count in this one.
        for (u32 b = 0; b < 3144; b++) wr8(c, f(F.SentoKekkaTbl) + b, 0);
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, k.kind);
        outcome_at(k.turn, [this, what] {
            // Unit 6 is the only enemy and units 0 to 2 are the whole party, so each set removes a
            // complete side. For the escape nobody is down and the result table alone decides.
            if (what == "won") down = {6};
            if (what == "lost") down = {0, 1, 2};
            if (what == "escaped") {
                // Unit 0 escapes past all three front-line units.
                u32 q = f(F.SentoKekkaTbl);
                for (u32 t = 0; t < 12; t++) wr8(c, q + 1 + t, t < 3 ? (u8)t : 0xFF);
                wr8(c, q + 13, 8);
            }
        });

        call(c, 0, f(F.SentoMain_Init));
        u32 task = ld<u32>(c, f(F.sento_main_task));
        std::vector<int> states{W::state.get(c, SYS_TaskRec::work.get(c, task))};
        s32 answer = -1;
        for (int n = 0; n < 1000 && answer == -1; n++) {
            frame();
            int s = W::state.get(c, sflow_main_work(c, F));
            // A state is recorded when it differs from the last one, so frames spent waiting fold
            // into one entry. States passed inside a single frame do not appear, which is why 13
            // is missing from the lists.
            if (s != states.back()) states.push_back(s);
            // The end check must come after the state is read, since the call that answers also
            // ends the task and clears its pointer. It gives -1 until then, and the limit of 1000
            // frames keeps a stuck battle from looping for ever.
            answer = call<s32>(c, 0, f(F.Sento_EndChk));
        }
        EXPECT_EQ(states, k.states);
        EXPECT_EQ(answer, k.answer);
        EXPECT_EQ(ld<u32>(c, f(F.sento_main_task)), 0u);
        for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t)) EXPECT_NE(t, task);
        // The kind goes back to 255, so a battle started without setting one draws its kind again.
        EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 0xFF);
    }
}

}  // namespace

// The end of the battle: the turn evaluation's precedence, the victory,
// defeat and escape sequences, the rewards and the common wind-up.
#include <gtest/gtest.h>

#include "game/dll_main_calls.h"
#include "turn_end_fixture.h"

namespace {
using V = std::vector<std::vector<s32>>;
// The stride of the turn result table. The last field the record's reset clears is 11 * 12 words
// at 2616, and 2616 + 528 = 3144.
constexpr u32 KEKKA_SIZE = 3144;

// Drives the end of battle one frame at a time. A test fills the work record, the turn results and
// the answers of the called functions, enters a state with end(), steps on with end_again(), then
// compares the next state and the recorded calls.
class BattleEndTest : public TurnEndFixture {
protected:
    void SetUp() override {
        TurnEndFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it must be asked
        // for here before the battle memory is written.
        if (HasFatalFailure()) return;
        // Two different numbers, so that an expected stop or fade list shows which map sound was
        // meant and in what order.
        GlbMapSound.set(c, 0, 0x1234);
        GlbMapSound.set(c, 1, 77);
        reset();
    }
    // A fresh case: no calls, an empty work record and result byte, no
    // turn results, no kept sounds.
    void reset() {
        // The expectations compare whole call lists and exact counts, so calls left from an
        // earlier case would fail the next one.
        calls.clear();
        sounds.clear();
        for (u32 i = 0; i < W::SIZE; i++) wr8(c, WORK + i, 0);
        set_result(0);
        // Only the unit, the twelve targets and the command kind are emptied. The command id at 14
        // and the result codes from 105 on keep their old bytes, so a case must write each code it
        // relies on, as action() does for its targets.
        for (u32 r = 0; r < 8; r++)
            for (u32 i = 0; i < 14; i++) wr8(c, kekka(r) + i, 0xFF);
        GlbSoundKeep.set(c, 0);
    }
    u32 kekka(u32 r) { return f(F.SentoKekkaTbl) + KEKKA_SIZE * r; }
    // Turn result r: the acting unit, its command and the units it applied
    // to with each one's result code.
    void action(u32 r, u8 unit, u8 kind, u16 id, std::vector<std::pair<u8, u8>> targets) {
        // Record layout: byte 0 the acting unit, 1 to 12 the targets (0xFF for none), 13 the
        // command kind, 14 the 16-bit id.
        u32 q = kekka(r);
        wr8(c, q, unit);
        for (u32 t = 0; t < 12; t++) wr8(c, q + 1 + t, t < targets.size() ? targets[t].first : 0xFF);
        wr8(c, q + 13, kind);
        wr16(c, q + 14, id);
        // The codes are indexed by the target's unit number, not by its place in the target list,
        // with 12 bytes a unit: unit 7's first code lies at 105 + 84 = 189.
        for (auto [u, code] : targets) wr8(c, q + 105 + 12 * u, code);
    }
    // Sets what one enemy of kind n is worth. The kind is the number given as enemy()'s second
    // argument, not the enemy's slot.
    void enemy_kind(u16 n, u16 exp, u16 money) {
        GlbEnemyKindRec::exp.set(c, GlbEnemyKindRec::at(n), exp);
        GlbEnemyKindRec::money.set(c, GlbEnemyKindRec::at(n), money);
    }
    u8 result() { return ld<u8>(c, f(F.result)); }
    void set_result(u8 v) { st<u8>(c, f(F.result), v); }
    V main_calls(u32 addr, int n) { return main_args(addr, n); }
};

// Several endings can apply in the same turn, and each case shows which one wins: a fallen party
// comes before a victory, and a party escape comes before the rewards for a beaten enemy.
TEST_F(BattleEndTest, EvaluationPrecedence) {
    struct Case {
        const char* what;
        std::set<u32> up;
        u8 next, result, front, enemies;
        bool rewards;
    } cases[] = {
        {"both sides fall", {}, 20, 2, 0, 0, false},
        {"the party escapes as the last enemy falls", {0}, 26, 3, 1, 0, false},
        {"an enemy escapes, the other is beaten", {0, 7}, 39, 1, 1, 0, true},
        {"failed escapes, the battle goes on", {0, 1, 8}, 21, 0, 2, 1, false},
        {"every enemy beaten", {1}, 39, 1, 1, 0, true},
    };
    for (const Case& k : cases) {
        reset();
        std::string what = k.what;
        enemy(0, 3, 0);
        enemy(1, 4, 0);
        enemy(2, 5, 0);
        enemy_kind(3, 100, 1000), enemy_kind(4, 20, 200), enemy_kind(5, 3, 30);
        // rfind with position 0 tests for a prefix, so the beginning of a case's name selects its
        // actions. Renaming a case without changing these tests would leave it with no turn
        // results.
        if (what.rfind("the party escapes", 0) == 0) action(2, 0, 8, 0, {{0, 0}});
        if (what.rfind("an enemy escapes", 0) == 0) {
            up.insert(8);
            action(0, 8, 2, 57, {{8, 0}});   // not an escape technique
            action(1, 7, 2, 58, {{7, 0}, {8, 9}});  // n = 2: the second unit holds it
            action(2, 8, 8, 0, {{8, 0}, {7, 0}});   // both let it through
        }
        if (what.rfind("failed", 0) == 0) {
            // Neither escape works: unit 1 has code 31 in the first action and unit 8 has code 9
            // in the second. Both party units and the enemy are still counted, 2 and 1.
            action(0, 0, 4, 884, {{0, 0}, {1, 31}});
            action(1, 8, 8, 0, {{8, 9}});
        }
        up = k.up;
        // Unit 8 joins the table's {0, 7} after the assignment, so two enemies stand when the
        // evaluation starts. The expected count of 0 means that both have left, while unit 6 is
        // beaten and still brings the rewards.
        if (what.rfind("an enemy escapes", 0) == 0) up.insert(8);
        EXPECT_FALSE(end(18)) << what;
        EXPECT_EQ(state(), k.next) << what;
        EXPECT_EQ(result(), k.result) << what;
        EXPECT_EQ(W::front_alive.get(c, WORK), k.front) << what;
        EXPECT_EQ(W::enemy_alive.get(c, WORK), k.enemies) << what;
        EXPECT_EQ(row_calls(F.Sento_GetKakutokuItem).size(), k.rewards ? 1u : 0u) << what;
    }
}

// No unit is put in `up`, so the party has fallen even though an enemy slot is filled. The map
// sounds are stopped at once here, where the victory fades them.
TEST_F(BattleEndTest, DefeatStopsTheMapSoundsAndPreparesTheGameOver) {
    enemy(0, 3, 0);
    EXPECT_FALSE(end(18));
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_StopSound.addr, 1), (V{{0x1234}, {77}}));
    EXPECT_EQ(row_calls(F.GAMEOVER_Init).size(), 1u);
    EXPECT_EQ(W::end_frames.get(c, WORK), 0u);
}

TEST_F(BattleEndTest, VictoryCountsOnlyTheBeatenEnemies) {
    enemy(0, 3, 0);
    enemy(2, 5, 0);
    enemy(3, 4, 0);
    enemy_kind(3, 100, 1000), enemy_kind(4, 20, 200), enemy_kind(5, 3, 30);
    // Enemy units start at 6, so unit 9 is slot 3.
    up = {0, 9};  // slot 3's enemy is standing, then escapes
    action(0, 9, 8, 0, {{9, 0}});
    EXPECT_FALSE(end(18));
    EXPECT_EQ(state(), 39);
    std::vector<u16> beaten;
    for (u32 i = 0; i < 5; i++) beaten.push_back(W::beaten.get(c, WORK, i));
    // The list keeps slot positions: 0xFFFF stands for the unfilled slots 1 and 4 and also for
    // slot 3, whose enemy escaped.
    EXPECT_EQ(beaten, (std::vector<u16>{3, 0xFFFF, 5, 0xFFFF, 0xFFFF}));
    // Kinds 3 and 5 only: 100 + 3 experience and 1000 + 30 money. The escaped kind 4 would have
    // added 20 and 200.
    EXPECT_EQ(W::won_exp.get(c, WORK), 103u);
    EXPECT_EQ(W::won_money.get(c, WORK), 1030u);
    // The address the first call gets for its items is handed on as the second call's input, so
    // the order of the two matters. Three 16-bit items from 12 on end at 18, where the counts
    // begin.
    EXPECT_EQ(args_of(F.Sento_GetKakutokuItem, 2), (V{{(s32)WORK + 36, (s32)WORK + 12}}));
    EXPECT_EQ(args_of(F.Sento_SetKakutokuItemKosu, 2), (V{{(s32)WORK + 12, (s32)WORK + 18}}));
}

// Follows a victory through states 39, 19, 27, 24 and 33. Each wait is checked on its last waiting
// frame and on the frame that leaves it, so a limit that is off by one fails.
TEST_F(BattleEndTest, VictoryMusicFanfareAndPause) {
    GlbMapSound.set(c, 0, 29);
    set_result(1);
    // The event answers 0 while it is still running and 4 once it is done; until then the state
    // must not move.
    answer_value(F.Sento_EventExec, 0, 0);
    EXPECT_FALSE(end(39));
    EXPECT_EQ(state(), 39);
    answer_value(F.Sento_EventExec, 0, 4);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 19);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), (V{{29, 20}, {77, 20}}));

    int tries = 0;
    // The first registration fails with -1. The state has to stay at 19 and try again in the next
    // frame, not go on without the fanfare.
    answer_main(dll_main_calls.SNDDRV_RegistSndData_SYS.addr, [&](EeCtx* c) { ret(c, tries++ == 0 ? -1 : 0); });
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 19);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 27);
    EXPECT_EQ(W::sound.get(c, WORK), 37);
    // The stream is started paused (1) and released (0) only when state 27 is left, so the fanfare
    // does not begin over the sound effects.
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRVN_StreamPause.addr, 2), (V{{37, 1}}));
    EXPECT_EQ(sounds, std::vector<u32>{37});

    // Up to 50 frames for the sound effects to end.
    for (int i = 1; i < 50; i++) EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 27);
    // The 50th frame: the loop above ran 49, and this one reaches the limit and moves on.
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 24);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRVN_StreamPause.addr, 2).back(), (std::vector<s32>{37, 0}));
    EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, 1), (V{{4}}));

    // 79 frames without the end effect; the 80th starts it.
    for (int i = 1; i < 80; i++) EXPECT_FALSE(end_again());
    EXPECT_TRUE(calls_to(addr_of::EDEF_EndEffectBoot).empty());
    EXPECT_FALSE(end_again());
    EXPECT_EQ(calls_to(addr_of::EDEF_EndEffectBoot).size(), 1u);
    EXPECT_EQ(state(), 33);
}

// The first map sound is kept by the keep byte or by entry 0 of event array 102, the second by
// entry 1. A kept sound is missing from the fades.
TEST_F(BattleEndTest, KeptMapMusicHasNoFadeAndNoFanfare) {
    struct Case {
        u8 keep_byte;
        s32 keep0, keep1;
        V fades;
    } cases[] = {{1, 0, 0, {{77, 20}}}, {0, 1, 0, {{77, 20}}}, {0, 0, 1, {{0x1234, 20}}}};
    // The escape's wind-up keeps the same sounds, fading the others over 15.
    for (const Case& k : cases) {
        reset();
        GlbSoundKeep.set(c, k.keep_byte);
        answer_main(dll_main_calls.EvtGetHairetsu.addr, [k](EeCtx* c) {
            ret(c, arg(c, 0) != 102 ? 0 : arg(c, 1) == 0 ? k.keep0 : k.keep1);
        });
        set_result(1);
        EXPECT_FALSE(end(39));
        EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), k.fades);
        EXPECT_FALSE(end_again());
        // Only keeping the first sound suppresses the fanfare. In the third case the second sound
        // is kept, yet the fanfare is still registered.
        bool fanfare = k.keep_byte == 0 && k.keep0 == 0;
        EXPECT_EQ(state(), 27);
        EXPECT_EQ(calls_to(dll_main_calls.SNDDRV_RegistSndData_SYS.addr).size(), fanfare ? 1u : 0u);

        // Without this the victory's fades over 20 would be counted among those of the escape's
        // wind-up.
        calls.clear();
        answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
        EXPECT_FALSE(end(45));
        V escape_fades = k.fades;
        for (auto& f : escape_fades) f[1] = 15;
        EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), escape_fades);
    }
}

TEST_F(BattleEndTest, PoseSkippedByTheVictoryEvent) {
    set_result(1);
    // The event sets bit 2 of the result byte while it runs, so the state machine has to read the
    // byte after the event has returned, not before.
    answer(F.Sento_EventExec, 0, [this](EeCtx* c) {
        st<u8>(c, f(F.result), ld<u8>(c, f(F.result)) | 2);  // the event skips the pose
        ret(c, 4);
    });
    EXPECT_FALSE(end(39));
    EXPECT_EQ(state(), 24);
    // The frame count is set straight to the 80 that the normal path waits for, which is why the
    // end effect starts in the very next frame.
    EXPECT_EQ(W::end_frames.get(c, WORK), 80u);
    // The first map sound plays on as the kept sound, and the field holds its low byte: 0x1234
    // gives 0x34.
    EXPECT_EQ(W::sound.get(c, WORK), 0x34);
    EXPECT_TRUE(calls_to(dll_main_calls.SNDDRV_FadeOut.addr).empty());
    EXPECT_FALSE(end_again());  // the end effect starts in the next frame
    EXPECT_EQ(state(), 33);
    EXPECT_EQ(calls_to(addr_of::EDEF_EndEffectBoot).size(), 1u);
}

// State 33 waits for the end effect and state 30 for the presentation to stop; only then is the
// results window given its record.
TEST_F(BattleEndTest, ResultsWindowGetsTheLowHalves) {
    answer_main_value(addr_of::EDEF_EndEffectQuery, 1);
    EXPECT_FALSE(end(33));
    EXPECT_EQ(state(), 33);
    answer_main_value(addr_of::EDEF_EndEffectQuery, 0);
    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 3);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 30);
    EXPECT_EQ(row_calls(F.SEM_StopSentoEnshutsu).size(), 1u);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 30);  // the presentation still plays

    answer_value(F.SEM_GetSentoEnshutsuPlayStat, 0, 0);
    const u16 items[6] = {11, 2, 12, 1, 0xFFFF, 0xFFFF};
    // The array alternates item and count, so entry k takes elements 2k and 2k + 1.
    for (u32 k = 0; k < 3; k++) W::won_item.set(c, WORK, k, items[2 * k]), W::won_count.set(c, WORK, k, items[2 * k + 1]);
    W::won_money.set(c, WORK, 0x12345);
    W::won_exp.set(c, WORK, 70000);
    std::vector<u16> rec;
    // The record is copied during the call, since it is passed by address and its memory need not
    // hold the same values after the call returns.
    answer(F.SNTEND_Start, 0, [&](EeCtx* c) {
        for (u32 i = 0; i < 8; i++) rec.push_back(ld<u16>(c, arg(c, 0) + 2 * i));
    });
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 41);
    // Money and experience are cut to 16 bits: 0x12345 becomes 0x2345, and 70000 becomes 4464.
    EXPECT_EQ(rec, (std::vector<u16>{11, 2, 12, 1, 0xFFFF, 0xFFFF, 0x2345, (u16)(70000 - 65536)}));
    EXPECT_EQ(row_calls(F.SNTEND_Init).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::EDEF_EndEffectBreak).size(), 1u);
    for (const Off* w : {&F.SNTZENEIW_Close, &F.SNTKOEIW_Close, &F.SNTSTW_Close, &F.SEM_EndSentoEnshutsu})
        EXPECT_EQ(row_calls(*w).size(), 1u) << w->name;
}

// Money stops at 999999: 999990 + 100 would be 1000090 and is cut, while 999998 + 1 reaches the
// limit exactly.
TEST_F(BattleEndTest, RewardsMoneyItemsStockUnitsAndSeenMarks) {
    struct Case {
        s32 money, won, after;
    } cases[] = {{999990, 100, 999999}, {500, 100, 600}, {999998, 0, 999998}, {999998, 1, 999999}};
    for (const Case& k : cases) {
        reset();
        GlbMoney.set(c, k.money);
        W::won_money.set(c, WORK, (u32)k.won);
        // reset() leaves zeros, and 0 is not the empty mark; 0xFFFF has to be written to end the
        // list at its first entry.
        for (u32 i = 0; i < 3; i++) W::won_item.set(c, WORK, i, 0xFFFF);
        answer_value(F.SNTEND_IsEnd, 0, 1);
        EXPECT_FALSE(end(41));
        EXPECT_EQ(GlbMoney.get(c), k.after) << k.money << " + " << k.won;
    }

    reset();
    // While the results window is open nothing may be granted, or the rewards would be added again
    // in every frame.
    answer_value(F.SNTEND_IsEnd, 0, 0);
    EXPECT_FALSE(end(41));
    EXPECT_EQ(state(), 41);
    EXPECT_TRUE(row_calls(F.ComonNaibu_SetKakutokuExp).empty());

    // Item 10 a usable item, 20 a part that makes a stock unit, 30 a part
    // that does not; the list ends at its first empty entry.
    GlbItemRec::itemClass.set(c, GlbItemRec::at(10), 0);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(20), 2);
    // The item's index leads to its parts record, and that record's kind decides about the stock
    // unit: item 20 to part 7, kind 0.
    GlbItemRec::index.set(c, GlbItemRec::at(20), 7);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(7), 0);
    const u16 items[3] = {10, 20, 0xFFFF}, counts[3] = {2, 3, 5};
    for (u32 i = 0; i < 3; i++) W::won_item.set(c, WORK, i, items[i]), W::won_count.set(c, WORK, i, counts[i]);
    W::won_exp.set(c, WORK, 4321);
    enemy(0, 255, 0);
    enemy(2, 256, 0);
    enemy(4, 300, 0);
    answer_value(F.SNTEND_IsEnd, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 42);
    EXPECT_EQ(W::outcome.get(c, WORK), 4);
    EXPECT_EQ(args_of(F.ComonNaibu_SetKakutokuExp, 1), (V{{4321}}));
    EXPECT_EQ(args_of(F.Naibu_ItemZogen, 2), (V{{10, 2}, {20, 3}}));
    // One call for each piece, three for a count of 3. The inventory call above still receives
    // item 20 as well.
    EXPECT_EQ(args_of(F.Naibu_SetStockUnitParts, 3), (V{{-1, 9, 20}, {-1, 9, 20}, {-1, 9, 20}}));
    // Seen marks are split at 256: kind 255 is entry 255 of array 103, while 256 and 300 are
    // entries 0 and 44 of array 104.
    EXPECT_EQ(main_calls(dll_main_calls.EvtSetHairetsu.addr, 3), (V{{103, 255, 1}, {104, 0, 1}, {104, 44, 1}}));

    // A part kind other than 0 is only added to the inventory.
    reset();
    GlbItemRec::itemClass.set(c, GlbItemRec::at(30), 2);
    GlbItemRec::index.set(c, GlbItemRec::at(30), 8);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(8), 1);
    W::won_item.set(c, WORK, 0, 30), W::won_count.set(c, WORK, 0, 1), W::won_item.set(c, WORK, 1, 0xFFFF);
    answer_value(F.SNTEND_IsEnd, 0, 1);
    EXPECT_FALSE(end(41));
    EXPECT_EQ(args_of(F.Naibu_ItemZogen, 2), (V{{30, 1}}));
    EXPECT_TRUE(row_calls(F.Naibu_SetStockUnitParts).empty());
}

TEST_F(BattleEndTest, RecoveryMasksAfterWinAndEscape) {
    // State 41 ends a victory and state 32 an escape; both must leave the party in the same
    // condition.
    for (u8 s : {41, 32}) {
        reset();
        party({0, 1, 0xFF, 3});
        using M = GlbPartyMemberRec;
        M::vrekJyotai.set(c, M::at(0), 0xFFFFFFFF), M::charJyotai.set(c, M::at(0), 0xFFFF), M::hp.set(c, M::at(0), 0);
        M::vrekJyotai.set(c, M::at(1), 0x40 | 0x80), M::charJyotai.set(c, M::at(1), 0x11), M::hp.set(c, M::at(1), 5);
        M::vrekJyotai.set(c, M::at(2), 0xFF), M::hp.set(c, M::at(2), 0);  // not in a slot: untouched
        answer_value(F.SNTEND_IsEnd, 0, 1);
        for (u32 i = 0; i < 3; i++) W::won_item.set(c, WORK, i, 0xFFFF);
        EXPECT_FALSE(end(s));
        // Of all the bits, 0x01 and 0x40 can outlast the battle, but a unit with HP 0 is raised to
        // 1 and loses 0x40 too, which leaves 0x01.
        EXPECT_EQ(M::vrekJyotai.get(c, M::at(0)), 0x01u) << (int)s;
        EXPECT_EQ(M::charJyotai.get(c, M::at(0)), 0x30) << (int)s;
        EXPECT_EQ(M::hp.get(c, M::at(0)), 1) << (int)s;
        EXPECT_EQ(M::vrekJyotai.get(c, M::at(1)), 0x40u) << (int)s;  // down stays while HP is above 0
        // The pilot's word keeps 0x30 only, so 0x11 becomes 0x10.
        EXPECT_EQ(M::charJyotai.get(c, M::at(1)), 0x10) << (int)s;
        EXPECT_EQ(M::hp.get(c, M::at(1)), 5) << (int)s;
        EXPECT_EQ(M::vrekJyotai.get(c, M::at(2)), 0xFFu) << (int)s;
        EXPECT_EQ(M::hp.get(c, M::at(2)), 0) << (int)s;
    }
}

// Runs a defeat from state 20 to the clean-up at 46. The game-over music is loaded paused and
// waits in state 28 until all sound effects have stopped.
TEST_F(BattleEndTest, DefeatSequence) {
    answer_main_value(dll_main_calls.SND_AllStopChk.addr, 0);
    EXPECT_FALSE(end(20));
    EXPECT_EQ(state(), 28);
    EXPECT_EQ(W::sound.get(c, WORK), 39);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRVN_StreamPause.addr, 2), (V{{39, 1}}));
    EXPECT_EQ(sounds, std::vector<u32>{39});
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 28);
    answer_main_value(dll_main_calls.SND_AllStopChk.addr, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 25);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRVN_StreamPause.addr, 2).back(), (std::vector<s32>{39, 0}));
    EXPECT_EQ(main_calls(dll_main_calls.SND_SetEffect.addr, 1), (V{{8}}));
    EXPECT_EQ(row_calls(F.GAMEOVER_Start).size(), 1u);
    EXPECT_EQ(args_of(F.SEM_PlaySentoEnshutsu, 1), (V{{4}}));

    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 25);
    answer_value(F.GAMEOVER_IsEnd, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 34);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 31);
    // A nonzero value put in beforehand, so that the 0 expected below proves that state 31 wrote
    // it.
    GAME_ModeNext.set(c, 9);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 42);
    EXPECT_EQ(GAME_ModeNext.get(c), 0);
    // The outcome picks the wind-up state after 42: 4 leads to 43, 5 to 44 and 6 to 45.
    EXPECT_EQ(W::outcome.get(c, WORK), 5);

    answer_value(F.SNTZENEIW_IsEnd, 0, 1);
    answer_value(F.SNTKOEIW_IsEnd, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 44);
    answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
    GlbSoundKeep.set(c, 1);  // the game-over music fades in any case
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 46);
    // No calls were cleared since the start, so this is the only fade of the whole sequence; the
    // map sounds get none.
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), (V{{39, 15}}));
    EXPECT_EQ(row_calls(F.GAMEOVER_End).size(), 1u);
}

TEST_F(BattleEndTest, EscapeSequence) {
    // The frame counter is still 0 from reset(), so the 40 frames are counted from here: 39
    // without the effect, then the one that starts it.
    W::state.set(c, WORK, 26);
    for (int i = 1; i < 40; i++) EXPECT_FALSE(end_again());
    EXPECT_TRUE(calls_to(addr_of::EDEF_EndEffectBoot).empty());
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 35);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 32);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 42);
    EXPECT_EQ(W::outcome.get(c, WORK), 6);

    // The windows close, the charges return to each unit's start value.
    GlbVrekRec::charge.set(c, GlbVrekRec::at(2), 33);
    GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(2), 90);
    answer_value(F.SNTZENEIW_IsEnd, 0, 1);
    // One window closed and the other still open: state 42 must wait for both.
    answer_value(F.SNTKOEIW_IsEnd, 0, 0);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 42);
    answer_value(F.SNTKOEIW_IsEnd, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 45);
    // The 90 left by the battle is replaced by the 33 of the unit's own record.
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(2)), 33);

    answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 0);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 45);
    answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 46);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), (V{{0x1234, 15}, {77, 15}}));
    EXPECT_EQ(calls_to(addr_of::EDEF_EndEffectBreak).size(), 1u);
}

// Outcome and sound are written by hand to enter at state 42 without playing a victory. The fade
// must take the kept sound 38 and not the map sounds.
TEST_F(BattleEndTest, WonWindUpFadesTheKeptSound) {
    W::outcome.set(c, WORK, 4);
    W::sound.set(c, WORK, 38);
    answer_value(F.SNTZENEIW_IsEnd, 0, 1);
    answer_value(F.SNTKOEIW_IsEnd, 0, 1);
    EXPECT_FALSE(end(42));
    EXPECT_EQ(state(), 43);
    answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 46);
    EXPECT_EQ(main_calls(dll_main_calls.SNDDRV_FadeOut.addr, 2), (V{{38, 15}}));
    EXPECT_EQ(row_calls(F.SEM_EndSentoEnshutsuCamera).size(), 1u);
}

TEST_F(BattleEndTest, CleanUpAndTheEndEvent) {
    u32 setup = GlbBattleSetup::ADDR;
    // Each field gets a value different from its empty one, so the expectations below can tell a
    // reset from a field that was left alone.
    GlbBattleSetup::stage.set(c, setup, 7), GlbBattleSetup::kind.set(c, setup, 1);
    GlbBattleSetup::escapeLock.set(c, setup, 1);
    for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, setup, i, (u16)(40 + i));
    EXPECT_FALSE(end(46));
    EXPECT_EQ(state(), 47);
    EXPECT_EQ(GlbBattleSetup::stage.get(c, setup), 0);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, setup), 0xFF);
    EXPECT_EQ(GlbBattleSetup::escapeLock.get(c, setup), 0xFF);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, setup, i), 0xFFFF);
    EXPECT_EQ(calls_to(dll_main_calls.SND_StopAllSE.addr).size(), 1u);
    EXPECT_EQ(jal_calls(F.EVMF_ExitMsg_jal).size(), 1u);

    struct Case {
        // Only a defeat's 2 skips the end event and goes straight to 254. The value 3 is both what
        // an escape writes and what a victory holds once its event has set bit 2.
        u8 result, next;
    } cases[] = {{2, 254}, {1, 48}, {3, 48}, {1 | 2, 48}};
    for (const Case& k : cases) {
        set_result(k.result);
        EXPECT_FALSE(end(47));
        EXPECT_EQ(state(), k.next) << (int)k.result;
    }
    answer_value(F.Sento_EventExec, 0, 0);
    EXPECT_FALSE(end(48));
    EXPECT_EQ(state(), 48);
    answer_value(F.Sento_EventExec, 0, 4);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 254);
    EXPECT_EQ((s32)row_calls(F.Sento_EventExec).back().a[1], 1);

    // Filled again after the clean-up, to show that state 254 itself empties the kind and then
    // stays where it is.
    GlbBattleSetup::kind.set(c, setup, 2);
    EXPECT_FALSE(end_again());
    EXPECT_EQ(state(), 254);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, setup), 0xFF);
}
}  // namespace

// The charge sequence's routine: the dispatch through the command table,
// waits, the draws before every command, the end of the script, and the
// frame end's movements, light fades and motion watch.
#include <map>
#include <vector>

#include "support/game/sento/sequences/sequence_charge_fixture.h"

namespace {
// Keeps the script standing still, so that a test sees the frame end's own calls without a command
// adding to the log.
class ChargeSeqTest : public ChargeTableFixture {
protected:
    // No command runs while the wait holds.
    void hold_script() {
        start_script({FINISH, 2});
        // A wait of 3.0 lasts three calls, so 100 outlasts the few calls made by the tests that
        // hold the script.
        st<float>(c, at(S.SesActionValueA), 100.0f);
    }
};

TEST_F(ChargeSeqTest, OpcodesRunTheBodiesTheirTableWordsNameAndAWordOfNoBodyIsNoCommand) {
    log_rows({{&S.INFOW_Close, 0}, {&S.SES_SetMotion, 4}});
    u8 i = start_charge(0, 6, 5);
    // The opcode without a body takes one byte, UnitMotion five and Finish two, so reading stops 1
    // + 5 + 2 = 8 bytes in. The last UnitMotion would log motion 6 if the routine read past
    // Finish.
    u32 s = start_script({NO_BODY, UNIT_MOTION, 0, 5, 1, 0, FINISH, 2, UNIT_MOTION, 0, 6, 1, 0});
    play(i);
    EXPECT_EQ(log(), (std::vector<std::string>{"SES_SetMotion(0,5,1,0)", "INFOW_Close()"}));
    EXPECT_EQ(script_ptr(), s + 8);  // nothing after Finish runs
    EXPECT_EQ(seq_count(), 0);
    EXPECT_TRUE(seq_chain().empty());
}

TEST_F(ChargeSeqTest, AnOpcodeOf25OrMoreEndsTheScriptAndTheRoutine) {
    log_rows({{&S.SES_SetMotion, 4}});
    // A second sequence of the same routine, started first and not played, shows that the opcode
    // ends the sequence that read it and leaves the other in the chain.
    u8 keep = seq_start(S.SES_PlayChargeSeq, {.unit = 1});
    u8 i = start_charge(0, 6, 5);
    // The command table has words for opcodes 0 to 24, so 25 is the first value past it. The
    // UnitMotion behind it would be logged if the byte were skipped like an opcode without a body.
    start_script({25, UNIT_MOTION, 0, 5, 1, 0});
    play(i);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(seq_count(), 1);
    EXPECT_EQ(seq_chain(), (std::vector<u8>{keep}));
}

TEST_F(ChargeSeqTest, AWaitHoldsTheCommandsUntilTheCallThatBringsItToZeroOrBelow) {
    // A wait above zero loses 1 per call, and commands run once it is zero or below: 3.0 goes to
    // 2, 1 and 0, so the third call runs them, while 0.5 goes to -0.5 in the first. A wait of 0.0
    // is not lowered and stays 0.0.
    struct Case {
        float wait;
        int calls;  // the call in which the command runs
        float left;
    } cases[] = {{0.5f, 1, -0.5f}, {3.0f, 3, 0.0f}, {0.0f, 1, 0.0f}};
    log_rows({{&S.SES_SetMotion, 4}});
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        u8 i = start_charge(0, 6, 5);
        start_script({UNIT_MOTION, 0, 5, 1, 0, FINISH, 2});
        st<float>(c, at(S.SesActionValueA), k.wait);
        for (int n = 1; n < k.calls; n++) play(i);
        EXPECT_TRUE(log_of(S.SES_SetMotion).empty()) << k.wait;
        play(i);
        EXPECT_EQ(log_of(S.SES_SetMotion).size(), 1u) << k.wait;
        EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), k.left) << k.wait;
        // This value counts calls whether or not a command ran: it reaches 3 for the wait of 3.0,
        // though two of those calls ran nothing.
        EXPECT_EQ(ld<float>(c, at(S.SesActionValueB)), (float)k.calls) << k.wait;
    }
}

TEST_F(ChargeSeqTest, EveryCommandDrawsTwentySwapsAnewAndADrawOfOneIndexTwiceIsNotCounted) {
    // Per command: one pair that picks the same index, then 20 swaps of
    // entries 0 and 1; the fixture fails on a draw too many or one left over.
    std::vector<u32> per_command{0, 0};
    // A draw of 0 picks entry 0 and 0x20000000 picks entry 1. One command therefore uses 2 + 20 *
    // 2 = 42 draws; if the pair of equal indices counted as a swap, two draws would be left over.
    for (int n = 0; n < 20; n++) per_command.insert(per_command.end(), {0u, 0x20000000u});
    u8 i = start_charge(0, 6, 5);
    start_script({UNIT_MOTION, 0, 5, 1, 0, FINISH, 2});
    script_draws({});
    // UnitMotion and Finish both draw, so the list goes in twice, 84 draws. Drawing once per frame
    // would leave half of them.
    for (int cmd = 0; cmd < 2; cmd++) scripted.insert(scripted.end(), per_command.begin(), per_command.end());
    play(i);
    EXPECT_TRUE(scripted.empty());
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ChargeSeqTest, AMoveMovesItsUnitsModelsUntilItsFramesRunOutAndLeavesAMissingModelAlone) {
    struct Move {
        u32 matrix;
        float v[3];
    };
    std::vector<Move> moves;
    fake(main_call(&DllMainCalls::B3D_TranslateObject), [&moves](EeCtx* c) {
        Move m{arg(c, 0), {}};
        for (u32 k = 0; k < 3; k++) m.v[k] = ld<float>(c, arg(c, 1) + 4 * k);
        EXPECT_EQ(arg(c, 2), 1u);
        moves.push_back(m);
    }, "B3D_TranslateObject");
    on_stage(2, 10);       // no second model
    on_stage(7, -1, 11);   // no body model
    u32 w = work_rec();
    // Fills move slot s directly, without a MoveUnits command. The slot's unit byte, float of
    // frames left and three step floats lie in separate arrays, hence the strides of 1, 4 and 12.
    auto slot = [&](u32 s, u8 unit, float frames, float x, float y, float z) {
        wr8(c, w + ChargeSeqWorkRec::moveUnit.off + s, unit);
        st<float>(c, w + ChargeSeqWorkRec::moveFrames.off + 4 * s, frames);
        for (u32 k = 0; k < 3; k++)
            st<float>(c, w + ChargeSeqWorkRec::moveStep.off + 12 * s + 4 * k, k == 0 ? x : k == 1 ? y : z);
    };
    slot(3, 2, 5.0f, 1.0f, -2.0f, 0.5f);
    slot(9, 7, 1.0f, 4.0f, 0.0f, 0.0f);
    // With a frame step of 2.0, slot 3 moves by twice its step, (2, -4, 1), and keeps 3.0 of its 5
    // frames. Slot 9 had 1.0 left, so it still moves once and is then freed with unit 255.
    st<float>(c, at(S.SesFrameStep), 2.0f);
    u8 i = start_charge(0, 6, 5);
    hold_script();
    play(i);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].matrix, model_matrix(10));
    EXPECT_EQ(moves[0].v[0], 2.0f);
    EXPECT_EQ(moves[0].v[1], -4.0f);
    EXPECT_EQ(moves[0].v[2], 1.0f);
    EXPECT_EQ(moves[1].matrix, model_matrix(11));
    EXPECT_EQ(rd8(c, w + ChargeSeqWorkRec::moveUnit.off + 9), 255);
    st<float>(c, at(S.SesFrameStep), 1.0f);
    moves.clear();
    for (int n = 0; n < 4; n++) play(i);
    EXPECT_EQ(moves.size(), 3u);  // 3.0 frames were left
    EXPECT_EQ(rd8(c, w + ChargeSeqWorkRec::moveUnit.off + 3), 255);
    play(i);
    EXPECT_EQ(moves.size(), 3u);
}

TEST_F(ChargeSeqTest, AFiveFrameMoveMovesInTheFrameOfItsCommandAndTheFourFollowing) {
    // MoveUnits of the actor (dx 5, dz 10 over 5 frames), then a BlurStop
    // that holds the script (the blur fake stops nothing).
    auto opcode = [&](const Off& row) {
        // Word n of the table belongs to opcode n, so the search finds the opcode from the body's
        // row and the test fixes no numbers. A result of 25 means that no word matched.
        u8 op = 0;
        while (op < 25 && rd32(c, at(S.ChargeSeqCmdTbl) + 4 * op) != at(row)) op++;
        EXPECT_LT(op, 25) << row.name;
        return op;
    };
    std::vector<std::vector<float>> moves;
    fake(main_call(&DllMainCalls::B3D_TranslateObject), [&moves](EeCtx* c) {
        moves.push_back({ld<float>(c, arg(c, 1)), ld<float>(c, arg(c, 1) + 4), ld<float>(c, arg(c, 1) + 8)});
    }, "B3D_TranslateObject");
    on_stage(0, 10);
    u8 i = start_charge(0, 6, 5);
    // Five frames of dx 5 and dz 10 give a step of 1, 0, 2 per frame.
    start_script({opcode(S.ChargeSeqCmdMoveUnits), 0, 5, 0, 10, 5, opcode(S.ChargeSeqCmdBlurStop), 0});
    std::vector<size_t> per_call;
    for (int n = 0; n < 6; n++) {
        play(i);
        per_call.push_back(moves.size());
    }
    // The first call already moves because the frame end comes after the commands of the same
    // call. Calls two to five add one move each, and the sixth finds the slot free.
    EXPECT_EQ(per_call, (std::vector<size_t>{1, 2, 3, 4, 5, 5}));
    for (const auto& v : moves) EXPECT_EQ(v, (std::vector<float>{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(rd8(c, work_rec() + ChargeSeqWorkRec::moveUnit.off), 255);
}

TEST_F(ChargeSeqTest, LightFadesStepWhileFramesAreLeftAndSendTheLowBytesOfTruncatedChannels) {
    log_rows({{&S.SEB_SetModelLightColor, 4}, {&S.SEB_SetBgLightColor, 4}});
    u32 w = work_rec();
    // A fade is four current channels, four steps 16 bytes on and the frames left 32 bytes on: 204
    // and 236 for the models, 244 and 276 for the background.
    auto fade = [&](u32 cur, const float from[4], const float by[4], u32 frames, float left) {
        for (u32 k = 0; k < 4; k++) {
            st<float>(c, w + cur + 4 * k, from[k]);
            st<float>(c, w + cur + 16 + 4 * k, by[k]);
        }
        st<float>(c, w + frames, left);
    };
    // After one step the model channels are 255.9, 256, -1 and -0.25. Truncated and cut to a byte
    // they are sent as 255, 0, 255 and 0; nothing is clamped. The background's third channel wraps
    // the same way in its second step, 260 to 4.
    const float model_from[4] = {255.4f, 255.0f, 10.0f, -0.25f}, model_by[4] = {0.5f, 1.0f, -11.0f, 0.0f};
    const float bg_from[4] = {0.0f, 100.0f, 200.0f, 50.0f}, bg_by[4] = {10.0f, -20.0f, 30.0f, 0.0f};
    fade(204, model_from, model_by, 236, 0.5f);
    fade(244, bg_from, bg_by, 276, 2.0f);
    u8 i = start_charge(0, 6, 5);
    hold_script();
    // The model fade steps once, its 0.5 frames going to -0.5. The background's 2.0 frames last
    // two calls, and the third call sends nothing.
    for (int n = 0; n < 3; n++) play(i);
    EXPECT_EQ(log(), (std::vector<std::string>{"SEB_SetModelLightColor(255,0,255,0)",
                                               "SEB_SetBgLightColor(10,80,230,50)",
                                               "SEB_SetBgLightColor(20,60,4,50)"}));
    // The stored channel keeps its fraction although 255 was sent, so steps smaller than 1 still
    // add up.
    EXPECT_EQ(ld<float>(c, w + 204), 255.9f);
    EXPECT_EQ(ld<float>(c, w + 236), -0.5f);
    EXPECT_EQ(ld<float>(c, w + 276), 0.0f);
}

TEST_F(ChargeSeqTest, TheMotionWatchGivesFollowUpMotionsByPostureAndWatchesPostureZeroOn) {
    log_rows({{&S.SES_SetMotion, 4}});
    // An answer of 2 lets the watch set a follow-up motion. Units 3 and 8 answer 1 and 0 and get
    // none; unit 5 has no entry because it must not be asked.
    std::map<u32, s32> answer{{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 2}, {6, 2}, {7, 2}, {8, 0}};
    std::vector<std::string> next;
    fake(fn(S.SES_NextMotionAnim), [&](EeCtx* c) {
        u32 u = arg<u8>(c, 0);
        next.push_back(std::to_string(u) + "," + std::to_string(arg<u8>(c, 1)) + "," +
                       std::to_string(arg<u8>(c, 2)) + "," + std::to_string(arg<u8>(c, 3)));
        ret(c, answer[u]);
    }, "SES_NextMotionAnim");
    // Presence 1 keeps unit 5 out and presence 2 does not keep unit 7 out, so bit 0 decides. Unit
    // 4, with watch 2, is asked but gets no motion in spite of its answer 2. The hold byte is
    // passed on as the second argument, as unit 8 shows.
    struct Unit {
        u32 u;
        u8 posture, watch, hold, presence;
    } units[] = {{0, 1, 1, 0, 0}, {1, 2, 1, 0, 0}, {2, 0, 1, 0, 0}, {3, 1, 1, 0, 0}, {4, 1, 2, 0, 0},
                 {5, 1, 1, 0, 1}, {6, 1, 1, 0, 0}, {7, 2, 1, 0, 2}, {8, 1, 1, 1, 0}};
    for (const Unit& x : units) {
        wr8(c, at(S.SesUnitPosture) + x.u, x.posture);
        wr8(c, at(S.SesActionUnitFlags) + x.u, x.watch);
        wr8(c, work_rec() + ChargeSeqWorkRec::hold.off + x.u, x.hold);
        wr8(c, at(S.SesUnitPresence) + x.u, x.presence);
    }
    // Enemies of model kind 2 get motion 2 for postures 1 and 2 alike, where units 0 and 1 get 9
    // and 12.
    enemy_model_kind[6] = 2;
    enemy_model_kind[7] = 2;
    u8 i = start_charge(0, 6, 5);
    hold_script();
    play(i);
    EXPECT_EQ(next, (std::vector<std::string>{"0,0,1,255", "1,0,1,255", "2,0,1,255", "3,0,1,255", "4,0,1,255",
                                              "6,0,1,255", "7,0,1,255", "8,1,1,255"}));
    EXPECT_EQ(log(), (std::vector<std::string>{"SES_SetMotion(0,9,1,255)", "SES_SetMotion(1,12,1,255)",
                                               "SES_SetMotion(2,0,1,255)", "SES_SetMotion(6,2,1,255)",
                                               "SES_SetMotion(7,2,1,255)"}));
    for (u32 u : {0u, 1u, 6u, 7u}) EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + u), 0) << u;
    EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + 2), 1);
    EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + 5), 1);
    // Unit 2 has posture 0 and kept its watch, so it gets motion 0 again. Units 0, 1, 6 and 7 had
    // theirs cleared and stay silent.
    calls.clear();
    play(i);
    EXPECT_EQ(log(), (std::vector<std::string>{"SES_SetMotion(2,0,1,255)"}));
}

TEST_F(ChargeSeqTest, TheActorReturnsToItsSidesDuelCellOnceWhenItsStandMotionComes) {
    // Without a second model the unit's position is its body's.
    struct Case {
        u8 act;
        u32 cell;  // the cell's offset in the table
        s32 sub;
    } cases[] = {{0, 56, 11}, {6, 328, 11}, {0, 56, -1}};
    for (const Case& k : cases) {
        seq_reset();
        fake(fn(S.SES_NextMotionAnim), [](EeCtx* c) { ret(c, 2); }, "SES_NextMotionAnim");
        on_stage(k.act, 10, k.sub);
        wr8(c, at(S.SesActionUnitFlags) + k.act, 1);
        wr8(c, at(S.SesUnitPosture) + k.act, 0);
        st<float>(c, at(S.SesDuelCellTbl) + k.cell, 5.0f);
        st<float>(c, at(S.SesDuelCellTbl) + k.cell + 4, 7.0f);
        // The two models get different heights, so the y in standPos tells which one was read: the
        // second model's if there is one, else the body's.
        st<float>(c, model_matrix(k.sub < 0 ? 10 : 11) + 52, 3.0f);
        st<float>(c, model_matrix(k.sub < 0 ? 11 : 10) + 52, -9.0f);
        // Earlier cases left 5.0 here. Zero lets the last case show that a model the unit does not
        // have stays where it is.
        st<float>(c, model_matrix(11) + 48, 0.0f);
        // Bit 3 asks for the return. Bit 0 is set as well to show that the return clears bit 3 and
        // nothing else.
        set_flags(8 | 1);
        u8 i = start_charge(k.act, k.act < 6 ? 6 : 0, 5);
        hold_script();
        play(i);
        for (u32 m : {model_matrix(10), model_matrix(11)}) {
            if (k.sub < 0 && m == model_matrix(11)) {
                EXPECT_EQ(ld<float>(c, m + 48), 0.0f);
                continue;
            }
            EXPECT_EQ(ld<float>(c, m + 48), 5.0f);
            EXPECT_EQ(ld<float>(c, m + 56), 7.0f);
        }
        u32 mr = motion_rec(k.act);
        EXPECT_EQ(SesMotionRec::standPos.get(c, mr, 0), 5.0f);
        EXPECT_EQ(SesMotionRec::standPos.get(c, mr, 1), 3.0f);
        EXPECT_EQ(SesMotionRec::standPos.get(c, mr, 2), 7.0f);
        EXPECT_EQ(flags(), 1);
        // The watch still runs for posture 0, but with bit 3 gone it must leave the body at -1.
        st<float>(c, model_matrix(10) + 48, -1.0f);
        play(i);
        EXPECT_EQ(ld<float>(c, model_matrix(10) + 48), -1.0f);
        // Takes this actor out again, or its watch would still be running in the next case.
        on_stage(k.act, -1);
        wr8(c, at(S.SesActionUnitFlags) + k.act, 0);
    }
}

TEST_F(ChargeSeqTest, AnEnemyChargeOfNoPlayerChargeIndexIsNoNormalCharge) {
    // An enemy's charge is not normal when its map entry is 28 or more: 27 still counts as normal,
    // 28 and 30 do not. Player charges and charges below 49 are normal whatever the map holds.
    struct Case {
        u8 act, charge, mapped;
        bool normal;
    } cases[] = {{6, 60, 30, false}, {0, 60, 30, true}, {6, 60, 27, true}, {6, 48, 30, true}, {9, 49, 28, false}};
    for (const Case& k : cases) {
        // The map starts at charge 49, so charge 60 uses entry 11. Charge 48 has no entry, and the
        // guard keeps the write from landing in front of the table.
        if (k.charge >= 49) wr8(c, at(S.SesChargeIdMap) + k.charge - 49, k.mapped);
        seq_reset();
        u8 i = start_charge(k.act, 1, k.charge);
        ScriptCall sc(c, S, 0, ::seq_rec(c, S, i), charge_dialect);
        ChargeValues v = charge_values(sc);
        EXPECT_EQ(v.normal, k.normal) << (int)k.act << " " << (int)k.charge;
        EXPECT_EQ(v.charge, k.charge);
        EXPECT_EQ(v.friend_side, k.act < 6);
        EXPECT_EQ(v.charge_rec, GlbChargeRec::at(k.charge));
    }
}
}  // namespace

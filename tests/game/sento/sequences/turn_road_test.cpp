// The turn road: a turn of presentations played by the engine's own
// sequencer, frame by frame, with the action-sequence routines as the step
// kinds' handlers: a weapon attack with its result, a move, a defeat, a
// charge with its end, and a two-part technique with its result and the
// action's end. After each presentation no routine runs, every record is
// back on the free list, and each prepared sound's block and each disc
// file the routines give back has been given back exactly once.
#include <map>
#include <string>
#include <vector>

#include "game/sento/sequences/charge_commands.h"
#include "support/game/sento/sequences/sequence_road_fixture.h"

namespace {
constexpr u16 ITEM = 300, PART = 12, WALKLESS = 847, CHARGE = 5, TECH = 66;
constexpr u16 K_MOVE = 4, K_WEAPON = 6, K_CHARGE = 42, K_CHARGE_END = 44, K_RESULT = 50, K_DEFEAT = 51,
              K_TECH = 94, K_END = 95;
// The charge and technique opcodes of the road's tables (their command
// lists' order).
constexpr u8 C_SETUP = 0, C_FINISH = 1, C_EFFECT = 3, C_WAIT = 23;
constexpr u8 PARTS_EFFECT = 187;
constexpr u8 T_END = 2, T_WAIT = 18;

class TurnRoadTest : public SequenceRoadFixture {
protected:
    void SetUp() override {
        SequenceRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        kinds({{K_MOVE, &S.SES_PlayMoveSeq},
               {K_WEAPON, &S.SES_PlayWeaponAttackSeq},
               {K_CHARGE, &S.SES_PlayChargeSeq},
               {K_CHARGE_END, &S.SES_PlayChargeEndSeq},
               {K_RESULT, &S.SES_PlayResultSeq},
               {K_DEFEAT, &S.SES_PlayResultSeq},
               {K_TECH, &S.SES_PlayTechSeq},
               {K_END, &S.SES_PlayActionEndSeq}});
        for (u32 u : {0u, 6u, 7u, 8u}) on_stage(u);
        party(0, 0, 1);
        enemy(0, 30);
        enemy(1, 31);
        enemy(2, 32);
        // Unit 0's Vrek has no extra parts and a body part without effect
        // points.
        for (u32 k = 0; k < 4; k++) wr16(c, GlbVrekRec::at(1) + 94 + 2 * k, 0xFFFF);
        wr16(c, GlbVrekRec::at(1) + 82, 20);

        // The weapon: swing class 1, one hit, held in the hands; kind 6
        // starts the weapon swing and the engine goes on at the hit.
        GlbItemRec::index.set(c, GlbItemRec::at(ITEM), PART);
        wr8(c, at(S.SesWeaponClassTbl) + PART, 1);
        GlbEquipRec::hits.set(c, GlbEquipRec::at(PART), 1);
        u32 list = GlbVrekRec::at(1) + GlbVrekRec::equip;
        wr16(c, list, 0);
        wr16(c, list + 2, ITEM);
        for (u32 k = 5; k <= 115; k++) wr32(c, at(S.SesWeaponStartTbl) + 4 * (k - 5), at(S.SesWeaponStartWeapon));
        wr8(c, at(S.SesWeaponRelease), 1);

        // The move: kind 4 is the melee approach.
        for (u32 k = 2; k < 90; k++) wr32(c, at(S.SesMoveStartTbl) + 4 * (k - 2), at(S.SesMoveBodyNone));
        wr32(c, at(S.SesMoveStartTbl) + 4 * (K_MOVE - 2), at(S.SesMoveBodyApproach));

        // The results: kind 50 a hit whose weapon sound is prepared (row 1,
        // ended by its timer), kind 51 a defeat (row 2).
        const Off* ends[] = {&S.SesResultEndDefeat, &S.SesResultEndReaction, &S.SesResultEndLateReaction,
                             &S.SesResultEndAnalysis, &S.SesResultEndAtOnce, &S.SesResultEndTimer,
                             &S.SesResultEndMotion};
        for (u32 i = 0; i < 7; i++) wr32(c, at(S.SesResultEndTbl) + 4 * i, at(*ends[i]));
        result_row(K_RESULT, 1, 0x0040, 5);
        result_row(K_DEFEAT, 2, 0x0000, 0);
        st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * ITEM, 1000 + 250);

        // The charge: its command table in the command list's order, its
        // sound 400.
        const Off* charge[] = {
            &S.ChargeSeqCmdSetup, &S.ChargeSeqCmdFinish, &S.ChargeSeqCmdUnitMotion, &S.ChargeSeqCmdEffect,
            &S.ChargeSeqCmdCamera, &S.ChargeSeqCmdHideUnits, &S.ChargeSeqCmdShowUnits, &S.ChargeSeqCmdSound,
            &S.ChargeSeqCmdSetModelLight, &S.ChargeSeqCmdFadeModelLight, &S.ChargeSeqCmdRestoreModelLight,
            &S.ChargeSeqCmdFadeBgLight, &S.ChargeSeqCmdRestoreBgLight, &S.ChargeSeqCmdBlurStart,
            &S.ChargeSeqCmdBlurStop, &S.ChargeSeqCmdApplyDamage, &S.ChargeSeqCmdMoveUnits, &S.ChargeSeqCmdHitEffect,
            &S.ChargeSeqCmdCameraSpeed, &S.ChargeSeqCmdNodeDisp, &S.ChargeSeqCmdMotionActive,
            &S.ChargeSeqCmdPlayMotion, &S.ChargeSeqCmdNextMotion, &S.ChargeSeqCmdWait, &S.ChargeSeqCmdEnd};
        for (u32 k = 0; k < 25; k++) wr32(c, at(S.ChargeSeqCmdTbl) + 4 * k, at(*charge[k]));
        for (u32 k = 0; k < 11; k++) wr8(c, at(S.ChargeSeqWork) + ChargeSeqWorkRec::moveUnit.off + k, 255);
        ChargeSeqWorkRec::effectSlot.set(c, at(S.ChargeSeqWork), 255);
        for (u32 i = 0; i < 64; i++) {
            wr16(c, at(S.SesChargeVoiceTbl) + 2 * i, 0xFFFF);
            wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * i, 0xFFFF);
        }
        wr16(c, at(S.SesChargeVoiceTbl) + 2 * CHARGE, 400);
        GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(CHARGE), 12);

        // The technique: its opcode table in the command list's order, its
        // clock and fades at 1.0.
        const Off* tech[] = {&S.TechSeqCmdSetup, &S.TechSeqCmdTechModel, &S.TechSeqCmdEnd,
                             &S.TechSeqCmdUnitMotion, &S.TechSeqCmdEffect, &S.TechSeqCmdCamera,
                             &S.TechSeqCmdSound, &S.TechSeqCmdSetModelLight, &S.TechSeqCmdFadeModelLight,
                             &S.TechSeqCmdRestoreModelLight, &S.TechSeqCmdFadeBgLight,
                             &S.TechSeqCmdRestoreBgLight, &S.TechSeqCmdBlurStart, &S.TechSeqCmdBlurStop,
                             &S.TechSeqCmdApplyDamage, &S.TechSeqCmdHideUnits, &S.TechSeqCmdShowUnits,
                             &S.TechSeqCmdNodeDisp, &S.TechSeqCmdWait};
        for (u32 k = 0; k < 19; k++) wr32(c, at(S.TechSeqOpcodeTbl) + 4 * k, at(*tech[k]));
        for (const Off* r : {&S.TechSeqClockStep, &S.TechSeqWaitStep, &S.TechSeqModelFadeFactor,
                             &S.TechSeqModelFadeStep, &S.TechSeqBgFadeFactor, &S.TechSeqBgFadeStep})
            st<float>(c, at(*r), 1.0f);
        for (u32 k = 0; k < 3; k++) kekka(k, (u8)(k == 0 ? 0 : 5 + k));
        calls.clear();
    }

    // Result kind `kind` reads kind row `row`: its flags and end condition,
    // no motion, camera 33 in mode 1, no sound, delay or message.
    void result_row(u16 kind, u8 row, u16 flags, u16 end) {
        wr8(c, at(S.SesResultKindIdx) + kind, row);
        u32 r = at(S.SesResultKindTbl) + 16 * row;
        for (u16 v : {flags, end, (u16)0xFFFF, (u16)33, (u16)1, (u16)0xFFFF, (u16)0, (u16)0xFFFF}) {
            wr16(c, r, v);
            r += 2;
        }
    }
};

TEST_F(TurnRoadTest, ATurnOfPresentationsFreesEveryRecordAndGivesEachPreparedBlockBackOnce) {
    using Steps = std::initializer_list<Step>;
    // The turn's presentations: their steps, what the analysis prepared
    // for them, and the blocks given back by their end.
    struct Presentation {
        const char* what;
        Steps steps;
        std::vector<std::pair<u32, std::pair<s32, u32>>> sounds;  // entry -> (sound, unit)
        std::vector<u16> files;                                   // disc files given back
        std::vector<u8> script, second_script;                    // the action statics' scripts
    };
    const Presentation turn[] = {
        // Two struck units share the weapon's prepared sound (the second
        // entry of the voice pair takes it for the second unit, one block).
        {"attack",
         {{0, 6, K_WEAPON, ITEM}, {6, 0, K_RESULT, ITEM}, {7, 0, K_RESULT, ITEM}},
         {{0, {250, 6}}, {1, {250, 7}}},
         {},
         {},
         {}},
        // An approach without a walk gives its approach data back.
        {"move", {{0, 6, K_MOVE, WALKLESS}}, {}, {16743}, {}, {}},
        // Two defeated enemies of the special model, each with the enemy
        // sound in an entry of the enemy pair.
        {"defeat", {{7, 0, K_DEFEAT}, {8, 0, K_DEFEAT}}, {{2, {246, 7}}, {3, {246, 8}}}, {}, {}, {}},
        // A charge whose part-wide effect finds no effect point and gives
        // its effect data back; the charge end waits for the charge's sound.
        {"charge",
         {{0, 6, K_CHARGE, CHARGE}, {0, 6, K_CHARGE_END, 0x100 | CHARGE}},
         {{0, {400, 0}}},
         {16738},
         {C_SETUP, C_EFFECT, 0, PARTS_EFFECT, 0, 0, 0, C_WAIT, 3, C_FINISH, 2},
         {}},
        // A two-part technique whose two steps both name the technique's
        // voice: the analysis puts it for the actor into both entries of
        // the voice pair, over one block; the action's end gives it back.
        {"technique",
         {{0, 6, K_TECH, TECH}, {6, 0, K_RESULT}, {0, 6, K_TECH, TECH}, {0, 6, K_END}},
         {{0, {228, 0}}, {1, {228, 0}}},
         {},
         {T_WAIT, 2, T_END, 0},
         {T_WAIT, 2, T_END, 1}},
    };
    u32 first = 0;
    for (u32 n = 0; n < std::size(turn); n++) presentation(n, first, turn[n].steps), first += (u32)turn[n].steps.size();

    for (u32 n = 0; n < std::size(turn); n++) {
        const Presentation& p = turn[n];
        SCOPED_TRACE(p.what);
        unlocks.clear();
        opens.clear();
        std::map<s32, int> once;
        for (auto& [e, s] : p.sounds) once[bank(e, s.first, s.second)] = 1;
        for (u16 f : p.files) once[file(f)] = 1;
        if (!p.script.empty()) {
            u32 a = scratch((u32)p.script.size() + 4);
            for (u32 k = 0; k < p.script.size(); k++) wr8(c, a + k, p.script[k]);
            wr32(c, at(S.SesActionParam), a);
            st<float>(c, at(S.SesActionValueA), 0.0f);
            st<float>(c, at(S.SesActionValueB), 0.0f);
        }
        u32 second = 0;
        if (!p.second_script.empty()) {
            u32 a = second = scratch((u32)p.second_script.size() + 4);
            for (u32 k = 0; k < p.second_script.size(); k++) wr8(c, a + k, p.second_script[k]);
            wr32(c, at(S.SesActionParamRows) + 8 * 4 + 4, a);
        }

        EXPECT_GT(play((u8)n), 0) << "the presentation never ends";
        EXPECT_EQ(seq_count(), 0);
        EXPECT_EQ(seq_head(), SesHandlerRec::LAST);
        EXPECT_EQ(free_list().size(), (size_t)SesHandlerRec::COUNT);
        EXPECT_EQ(unlocks, once);
        EXPECT_EQ(opens, once);
        for (auto& [e, s] : p.sounds) EXPECT_EQ(bank_sound(e), -1) << "entry " << e;
        // The second part played on from the second script to its end.
        if (second) {
            EXPECT_EQ(script_ptr(), second + (u32)p.second_script.size());
        }
    }
}

}  // namespace

// The action end sequence: its whole-frame start delay, the wait for the
// acting unit's voice and the voice data's release (also when both voice
// entries share the sound), and the one call that restores the acting
// unit's weapon and stand motion, flags the acting side's status effects,
// gives the other side its idle motions and frees the record.
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/sequences/sequence_close_fixture.h"

namespace {
using Log = std::vector<std::string>;

class ActionEndTest : public SequenceCloseFixture {
protected:
    u8 start(u8 unit, float delay = 0.0f) { return seq_start(S.SES_PlayActionEndSeq, {.unit = unit, .delay = delay}); }
    void play(u8 i) { run(S.SES_PlayActionEndSeq, {i}); }
};

TEST_F(ActionEndTest, TheStartDelayIsCountedInWholeFramesWhateverTheFrameStep) {
    struct Case {
        float delay, frame_step;
        int starts_on;
    } cases[] = {{3.0f, 1.0f, 3}, {2.5f, 0.5f, 3}, {3.0f, 4.0f, 3}, {0.0f, 1.0f, 1}, {0.25f, 1.0f, 1}};
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        st<float>(c, at(S.SesFrameStep), k.frame_step);
        u8 i = start(0, k.delay);
        int n = 0;
        while (seq_count() != 0 && n < 10) {
            play(i);
            n++;
            if (seq_count() != 0) {
                EXPECT_TRUE(log().empty()) << k.delay;
                EXPECT_EQ(ld<float>(c, seq_rec(i) + 16), k.delay - (float)n) << k.delay;
            }
        }
        EXPECT_EQ(n, k.starts_on) << k.delay << " by " << k.frame_step;
        EXPECT_EQ(log_of("SEB_ResetBgLightColor").size(), 1u);
    }
}

TEST_F(ActionEndTest, APartyActorWaitsForItsVoiceThenClosesTheActionInOneCall) {
    bank(0, 228, 2);  // another unit's voice
    bank(1, 227, 1);
    stats = {3, 5, 2, 0};  // playing at the first call, ended on the second query of the next
    weapons[1] = {{500, 2}, {501, 0}, {502, 0}};
    melee = {502};
    GlbItemRec::index.set(c, GlbItemRec::at(502), 77);
    effects(0, 0x01);
    effects(2, 0x04);
    effects(4, 0x06);
    SesUnitRec::model.set(c, unit_rec(3), -1);
    effects(3, 0x01);
    posture(6, 1);
    posture(7, 2);
    enemy_model_kind[7] = 2;
    hide(8);
    presence(9, 0x80);
    posture(10, 3);

    u8 i = start(1);
    play(i);
    EXPECT_EQ(log(), (Log{"SNDDRV_GetStat 227", "SNDDRV_GetStat 227"}));
    EXPECT_EQ(seq_count(), 1);
    calls.clear();
    play(i);
    s32 b = block_of(227);
    EXPECT_EQ(log(), (Log{"SNDDRV_GetStat 227", "SNDDRV_GetStat 227", "FIFO_UnLockMemory " + std::to_string(b),
                          "FIFO_OpenMemory " + std::to_string(b), "SentoNaibu_GetSobiBuki 1",
                          "SES_KakutoFileLoadCheck 501", "SES_KakutoFileLoadCheck 502", "SEF_WeaponDispChange 1 77 1 0 0",
                          "SES_SetMotion 1 0 1 255", "SES_GetEnemyModelKind 6", "SES_SetMotion 6 9 1 255",
                          "SES_GetEnemyModelKind 7", "SES_SetMotion 7 2 1 255", "SES_SetMotion 10 0 1 255",
                          "SEB_ResetBgLightColor"}));
    EXPECT_EQ(bank_sound(1), -1);
    EXPECT_EQ(bank_sound(0), 228);
    EXPECT_EQ(effects(0), 0x81);
    EXPECT_EQ(effects(2), 0x84);
    EXPECT_EQ(effects(4), 0x86);
    EXPECT_EQ(effects(3), 0x01);  // no model: not one of the side's units
    EXPECT_EQ(effects(1), 0x00);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(seq_head(), 255);
}

TEST_F(ActionEndTest, AVoiceSharedByBothEntriesFreesItsEntryAndKeepsTheData) {
    bank(0, 229, 7);
    bank(1, 229, 8);
    enemy_model_kind[7] = 2;  // keeps its weapon display, still stands
    effects(6, 0x02);
    effects(8, 0x04);
    presence(9, 0x01);
    effects(9, 0x01);
    posture(0, 2);
    presence(1, 0x01);
    hide(2);
    SesUnitRec::model.set(c, unit_rec(3), -1);
    run(S.SES_PlayActionEndSeq, {start(7)});
    EXPECT_EQ(log(), (Log{"SNDDRV_GetStat 229", "SES_GetEnemyModelKind 7", "SES_SetMotion 7 0 1 255",
                          "SES_SetMotion 0 12 1 255", "SES_SetMotion 4 0 1 255", "SES_SetMotion 5 0 1 255",
                          "SEB_ResetBgLightColor"}));
    EXPECT_EQ(bank_sound(0), -1);
    EXPECT_EQ(bank_sound(1), 229);
    EXPECT_EQ(effects(6), 0x82);
    EXPECT_EQ(effects(8), 0x84);
    EXPECT_EQ(effects(9), 0x01);  // off the stage
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ActionEndTest, WithoutAVoiceOfTheActorTheRoutineDoesNotWait) {
    bank(0, 227, 3);  // a voice of another unit
    bank(1, 240, 0);  // the actor's, but no voice
    stats = {1, 1};
    weapons[0] = {{600, 0}};
    run(S.SES_PlayActionEndSeq, {start(0)});
    EXPECT_TRUE(log_of("SNDDRV_GetStat").empty());
    EXPECT_EQ(log_of("SEF_WeaponDispChange"), (Log{"SEF_WeaponDispChange 0 65535 1 0 0"}));  // not a melee weapon
    EXPECT_EQ(bank_sound(0), 227);
    EXPECT_EQ(bank_sound(1), 240);
    EXPECT_EQ(seq_count(), 0);
}

// A slot that answers no model record has no model to show: its flags are
// not read through address 0.
TEST_F(ActionEndTest, AUnitWhoseSlotHasNoModelRecordIsNotShown) {
    wr16(c, 14, 1);
    SesUnitRec::model.set(c, unit_rec(2), 600);  // past the fixture's model slots: B3D_GetModel answers 0
    SesUnitRec::model.set(c, unit_rec(9), 601);
    run(S.SES_PlayActionEndSeq, {start(6)});
    EXPECT_TRUE(log_of("SES_SetMotion 2").empty());
    run(S.SES_PlayActionEndSeq, {start(0)});
    EXPECT_TRUE(log_of("SES_SetMotion 9").empty());
    EXPECT_EQ(log_of("SES_SetMotion 10").size(), 1u);
}

TEST_F(ActionEndTest, FinishingInTheMiddleOfTheChainLeavesItsNeighboursLinked) {
    u8 a = seq_start(S.SES_PlayActionEndSeq, {.unit = 0, .delay = 5.0f});
    u8 i = start(0);
    u8 b = seq_start(S.SES_PlayActionEndSeq, {.unit = 0, .delay = 5.0f});
    play(i);
    EXPECT_EQ(seq_chain(), (std::vector<u8>{a, b}));
    EXPECT_EQ(seq_count(), 2);
    EXPECT_EQ(rd8(c, at(S.SesHandlerFreeHead)), i);
}
}  // namespace

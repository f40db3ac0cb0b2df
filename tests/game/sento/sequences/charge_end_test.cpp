// The charge end sequence: the stage light's fade back over 10 frames for
// charge types 6 and 12 and the kept effect's deletion in every call, the
// whole-frame start delay, the wait for the charge's sound and its data's
// release (a sound the data load did not keep is none), the units' weapons,
// motions and status effects after the charge, and the charge-use marks.
#include <string>
#include <utility>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/charge_commands.h"
#include "support/game/sento/sequences/sequence_close_fixture.h"

namespace {
using Log = std::vector<std::string>;
using W = ChargeSeqWorkRec;

// Plays the end sequence call by call against faked motion, sound and light functions. The tests
// put flags, light values and the effect slot straight into the work record, where the charge
// itself would have left them.
class ChargeEndTest : public SequenceCloseFixture {
protected:
    void SetUp() override {
        SequenceCloseFixture::SetUp();
        // A fatal failure in the parent SetUp returns only from that function, so this one has to
        // stop by itself before it writes to a context that may not be ready.
        if (HasFatalFailure()) return;
        // 0xFF means that no effect is kept. Any other value would be deleted by the first call.
        W::effectSlot.set(c, work_rec(), 0xFF);
        for (u32 i = 0; i < 64; i++) {
            // 0xFFFF reads as -1, no sound. The first 64 rows are emptied in both tables, so a
            // test waits only for a sound it has set itself.
            wr16(c, at(S.SesChargeVoiceTbl) + 2 * i, 0xFFFF);
            wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * i, 0xFFFF);
        }
    }
    u32 work_rec() const { return at(S.ChargeSeqWork); }
    void charge_type(u32 charge, u8 type) { GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(charge), type); }
    u8 start(u8 unit, u8 charge, float delay = 0.0f) {
        // The charge number travels in the low byte of the step value, with 0x100 set above it.
        // The delay is given in frames.
        return seq_start(S.SES_PlayChargeEndSeq, {.unit = unit, .kind = 42, .a = (u16)(0x100 | charge), .delay = delay});
    }
    void play(u8 i) { run(S.SES_PlayChargeEndSeq, {i}); }
    // One byte for each side, 0 for the party and 1 for the enemies.
    u8 marks(u32 side) const { return rd8(c, at(S.SesChargeUseMarks) + side); }
    // The log less the look-ups the unit part makes of the enemies' model class.
    Log moves() const {
        Log v;
        for (const std::string& s : log())
            if (s.rfind("SES_SetMotion", 0) == 0 || s.rfind("SEF_WeaponDispChange", 0) == 0) v.push_back(s);
        return v;
    }
};

TEST_F(ChargeEndTest, TypesSixAndTwelveFadeTheStageLightBackInTenthsByTheFrameStep) {
    for (u8 type : {6, 12}) {
        seq_reset();
        calls.clear();
        charge_type(20, type);
        W::flags.set(c, work_rec(), 0);
        const u8 saved[4] = {100, 50, 0, 255};
        for (u32 k = 0; k < 4; k++) W::bgLightSaved.set(c, work_rec(), k, saved[k]);
        // The lowest byte is red. The fade runs from 0, 100, 10, 255 to the saved 100, 50, 0, 255,
        // so the steps per frame are a tenth of each difference: 10, -5, -1 and 0.
        bg_colour = 0xFF0A6400;  // R 0, G 100, B 10, A 255
        // Half a frame passes in each call. The light follows this step, but the start delay still
        // falls by a whole 1.0.
        st<float>(c, at(S.SesFrameStep), 0.5f);
        u8 i = start(0, 20, 2.0f);
        play(i);
        EXPECT_EQ(seq_count(), 1);  // waits: 2.0 lowered by 1.0
        play(i);
        EXPECT_EQ(seq_count(), 0);
        EXPECT_EQ(log_of("SEB_GetBgLightColor").size(), 1u);
        // After one call green is 100 - 2.5 = 97.5 and blue 10 - 0.5 = 9.5, sent as 97 and 9. The
        // fractions are kept in the work record, so the second call reaches exactly 95 and 9.
        EXPECT_EQ(log_of("SEB_SetBgLightColor"), (Log{"SEB_SetBgLightColor 5 97 9 255", "SEB_SetBgLightColor 10 95 9 255"}));
        // Flag 0x10 marks the fade as begun, which is why the current colour is read only once.
        // Two half steps leave 9 of the 10 frames.
        EXPECT_EQ(W::flags.get(c, work_rec()), 0x10);
        const float per_frame[4] = {10.0f, -5.0f, -1.0f, 0.0f};
        for (u32 k = 0; k < 4; k++) EXPECT_EQ(W::bgLightStep.get(c, work_rec(), k), per_frame[k]) << k;
        EXPECT_EQ(W::bgLight.get(c, work_rec(), 2), 9.0f);
        EXPECT_EQ(W::bgLightFrames.get(c, work_rec()), 9.0f);
    }
}

TEST_F(ChargeEndTest, OtherTypesLeaveTheLightAloneAndARunFadeStops) {
    // The types on both sides of 6 and 12 are tried, so a test by range instead of by value would
    // fail.
    for (u8 type : {0, 5, 7, 11, 13}) {
        seq_reset();
        calls.clear();
        charge_type(20, type);
        W::flags.set(c, work_rec(), 0);
        play(start(0, 20));
        EXPECT_TRUE(log_of("SEB_GetBgLightColor").empty()) << (int)type;
        EXPECT_TRUE(log_of("SEB_SetBgLightColor").empty()) << (int)type;
    }
    // A fade whose frames have run out is not stepped on.
    seq_reset();
    calls.clear();
    charge_type(20, 6);
    // The fade counts as begun but has no frames left, so it must be neither started again nor
    // moved.
    W::flags.set(c, work_rec(), 0x10);
    W::bgLightFrames.set(c, work_rec(), 0.0f);
    play(start(0, 20));
    EXPECT_TRUE(log_of("SEB_SetBgLightColor").empty());
}

TEST_F(ChargeEndTest, TheKeptEffectIsDeletedOnceWhileTheDelayRuns) {
    W::effectSlot.set(c, work_rec(), 7);
    // A delay of 3.0 lasts through two calls, and the units move only in the third. The effect
    // goes in the first call, and its slot is set to 0xFF so that the second finds nothing to
    // delete.
    u8 i = start(0, 20, 3.0f);
    play(i);
    play(i);
    EXPECT_EQ(log_of("SEF_FuncDelete"), (Log{"SEF_FuncDelete 7"}));
    EXPECT_EQ(W::effectSlot.get(c, work_rec()), 0xFF);
    EXPECT_TRUE(moves().empty());
    play(i);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ChargeEndTest, ThePartyChargeSoundIsWaitedForAndASharedOneKeepsItsData) {
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 20, 400);
    bank(0, 400, 3);  // the same sound for another unit
    bank(1, 400, 2);
    // An answer of 1 means the sound is still playing. Both answers are used up in the first call,
    // which does nothing else, and the second call goes on.
    stats = {1, 1};
    u8 i = start(2, 20);
    play(i);
    EXPECT_EQ(log(), (Log{"SNDDRV_GetStat 400", "SNDDRV_GetStat 400"}));
    play(i);
    // Entry 0 still holds sound 400 for unit 3, so only the actor's own entry is emptied and the
    // shared data stays locked.
    EXPECT_TRUE(log_of("FIFO_UnLockMemory").empty());
    EXPECT_EQ(bank_sound(1), -1);
    EXPECT_EQ(bank_sound(0), 400);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ChargeEndTest, AnEnemyChargeFromFortyNineTakesItsSoundThroughTheMap) {
    // Charge 60 goes through byte 60 - 49 = 11 of the map to row 5 and sound 410. Sounds 420 and
    // 430 are what the wrong table or the unmapped row would give.
    wr8(c, at(S.SesChargeIdMap) + 11, 5);
    wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * 5, 410);
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 5, 420);
    wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * 60, 430);
    bank(0, 410, 6);
    play(start(6, 60));
    s32 b = block_of(410);
    EXPECT_EQ(log_of("SNDDRV_GetStat"), (Log{"SNDDRV_GetStat 410"}));
    EXPECT_EQ(log_of("FIFO_UnLockMemory"), (Log{"FIFO_UnLockMemory " + std::to_string(b)}));
    EXPECT_EQ(log_of("FIFO_OpenMemory"), (Log{"FIFO_OpenMemory " + std::to_string(b)}));
    EXPECT_EQ(bank_sound(0), -1);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ChargeEndTest, TheChargeSoundComesFromTheActorsSideAndEnemyChargesFromFortyNineThroughTheMap) {
    wr8(c, at(S.SesChargeIdMap) + 0, 7);   // enemy charge 49
    wr8(c, at(S.SesChargeIdMap) + 11, 5);  // enemy charge 60
    // Charge 48 is the last that an enemy looks up directly and 49 the first that goes through the
    // map. Rows 49 and 60 are filled as well, so a missed mapping gives a different sound instead
    // of none. The party uses its rows directly for any charge tried here.
    const std::pair<u32, s16> enemy_sounds[] = {{5, 410}, {7, 470}, {20, 450}, {48, 480}, {49, 490}, {60, 430}};
    const std::pair<u32, s16> party_sounds[] = {{5, 420}, {7, 425}, {20, 460}, {49, 495}, {60, 440}};
    for (auto [i, v] : enemy_sounds) wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * i, (u16)v);
    for (auto [i, v] : party_sounds) wr16(c, at(S.SesChargeVoiceTbl) + 2 * i, (u16)v);
    struct Case {
        u8 unit, charge;
        s32 sound;
    } cases[] = {{6, 60, 410}, {10, 49, 470}, {7, 48, 480}, {8, 20, 450}, {2, 60, 440}, {0, 49, 495}, {1, 20, 460}};
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        // The entry is filled again for each case because the run before has emptied it.
        bank(0, k.sound, k.unit);
        play(start(k.unit, k.charge));
        EXPECT_EQ(log_of("SNDDRV_GetStat"), (Log{"SNDDRV_GetStat " + std::to_string(k.sound)}))
            << (int)k.unit << " charge " << (int)k.charge;
        EXPECT_EQ(bank_sound(0), -1);
    }
}

// The data load keeps the charge's sound before the charge plays; one it did
// not keep (or kept for another unit) is no sound to wait for, not a stop.
TEST_F(ChargeEndTest, AChargeSoundNotKeptForTheActorIsNoSound) {
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 20, 400);
    // The sound is held for unit 3 while the actor is unit 2. The entry must stay as it was, and
    // the units must still get their motions in the same call.
    bank(0, 400, 3);
    play(start(2, 20));
    EXPECT_TRUE(log_of("SNDDRV_GetStat").empty());
    EXPECT_EQ(bank_sound(0), 400);
    Log want{"SES_SetMotion 2 0 1 255"};
    for (u32 u = 6; u < 11; u++) want.push_back("SES_SetMotion " + std::to_string(u) + " 0 1 255");
    EXPECT_EQ(moves(), want);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(ChargeEndTest, APartyActorGetsItsWeaponAndStandMotionAndTheEnemiesTheirIdleMotions) {
    charge_type(20, 3);
    W::flags.set(c, work_rec(), W::WEAPON_SHOWN);
    // Only item 501 counts as a melee weapon, so its equipment row 66 is the one shown and item
    // 500 is passed over.
    weapons[1] = {{500, 0}, {501, 0}};
    melee = {501};
    GlbItemRec::index.set(c, GlbItemRec::at(501), 66);
    SesUnitRec::model.set(c, unit_rec(4), -1);
    // Bit 0x80 is added to the effects of each unit that has some and is still there: 0x04 becomes
    // 0x84. A unit without a model (-1) or a defeated one keeps its byte.
    effects(0, 0x04);
    effects(4, 0x01);
    // Posture 2 with model class 2 gives motion 2, posture 1 gives 9 and no posture gives 0. Unit
    // 8 is hidden and unit 9 defeated, so neither gets a motion.
    posture(6, 2);
    enemy_model_kind[6] = 2;
    posture(7, 1);
    hide(8);
    effects(8, 0x01);
    presence(9, 0x80);
    effects(9, 0x01);
    play(start(1, 20));
    EXPECT_EQ(moves(), (Log{"SEF_WeaponDispChange 1 66 1 0 0", "SES_SetMotion 1 0 1 255", "SES_SetMotion 6 2 1 255",
                            "SES_SetMotion 7 9 1 255", "SES_SetMotion 10 0 1 255"}));
    EXPECT_EQ(log_of("SentoNaibu_ChargeHangekiChk"), (Log{"SentoNaibu_ChargeHangekiChk 20"}));
    EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + 1), 1);  // the stand motion is watched
    EXPECT_EQ(effects(0), 0x84);
    EXPECT_EQ(effects(4), 0x01);  // no model
    EXPECT_EQ(effects(8), 0x81);  // hidden, still on the stage
    EXPECT_EQ(effects(9), 0x01);  // defeated
}

TEST_F(ChargeEndTest, TheActorsWeaponAndStandMotionFollowTheChargeAndItsBytes) {
    struct Case {
        u8 charge, type, flags, keep;  // keep: the actor's presence byte
        bool counter;
        Log want;
    } cases[] = {
        {20, 3, 1, 0, false, {"SEF_WeaponDispChange 0 65535 1 0 0", "SES_SetMotion 0 0 1 255"}},
        {20, 6, 0, 0, false, {"SEF_WeaponDispChange 0 65535 1 0 0", "SES_SetMotion 0 0 1 255"}},
        {20, 3, 0, 0, false, {"SES_SetMotion 0 0 1 255"}},
        {20, 3, 1, 1, false, {"SEF_WeaponDispChange 0 65535 1 0 0"}},     // off the stage: keeps its motion
        {20, 3, 0, 0x80, false, {"SES_SetMotion 0 0 1 255"}},             // only bit 0 keeps it
        {20, 3, 0, 0x81, false, {}},
        {20, 3, 0, 0, true, {}},
        {8, 3, 0, 0, false, {}},
        {10, 3, 0, 0, false, {}},
        {12, 3, 0, 0, false, {}},
        {15, 3, 0, 0, false, {}},
        {91, 3, 0, 0, false, {}},
    };
    // The enemies are taken off the stage so that the log holds only what the actor does.
    for (u32 u = 6; u < 11; u++) presence(u, 1);
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        charge_type(k.charge, k.type);
        W::flags.set(c, work_rec(), k.flags);
        presence(0, k.keep);
        wr8(c, at(S.SesActionUnitFlags), 0);
        counters.clear();
        if (k.counter) counters.insert(k.charge);
        play(start(0, k.charge));
        EXPECT_EQ(moves(), k.want) << (int)k.charge << " type " << (int)k.type;
        // The watch byte is set exactly when a stand motion was given. Looking at the last entry
        // is enough because the motion comes after the weapon.
        EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags)), k.want.size() && k.want.back().rfind("SES_SetMotion", 0) == 0 ? 1 : 0);
    }
}

TEST_F(ChargeEndTest, AnEnemyActorsPartyUnitsTakeEffectThirtyTwoOnlyWithItsSlot) {
    charge_type(20, 3);
    enemy_model_kind[7] = 2;  // no weapon, still stands
    W::flags.set(c, work_rec(), W::WEAPON_SHOWN);
    // Bit 0x04 is effect 32. On the acting side the bit alone is enough, but a party unit must
    // also hold the effect's slot: unit 1 has slot 3 and is flagged, unit 0 has none and is not.
    effects(6, 0x04);
    effects(0, 0x04);
    effects(1, 0x04);
    SesMotionRec::effect2.set(c, motion_rec(1), 3);
    effects(2, 0x02);
    // The same posture 2 gives motion 12 here, since unit 2 is not of model class 2.
    posture(2, 2);
    hide(3);
    effects(3, 0x01);
    presence(4, 0x01);
    posture(4, 1);
    SesUnitRec::model.set(c, unit_rec(5), -1);
    effects(5, 0x01);
    play(start(7, 20));
    EXPECT_EQ(moves(), (Log{"SES_SetMotion 7 0 1 255", "SES_SetMotion 0 0 1 255", "SES_SetMotion 1 0 1 255",
                            "SES_SetMotion 2 12 1 255"}));
    EXPECT_EQ(effects(6), 0x84);  // the acting side: the slot is not asked
    EXPECT_EQ(effects(0), 0x04);
    EXPECT_EQ(effects(1), 0x84);
    EXPECT_EQ(effects(2), 0x82);
    EXPECT_EQ(effects(3), 0x81);  // hidden: no motion, still flagged
    EXPECT_EQ(effects(5), 0x01);  // no model
}

TEST_F(ChargeEndTest, ChargesThirtyFiveThirtySixAndThirtyNineOnlyMarkTheirUse) {
    struct Case {
        u8 charge, unit, type;
        u8 before, side, after;
    } cases[] = {
        {35, 0, 3, 0, 0, 1}, {36, 6, 3, 0, 1, 2}, {39, 2, 3, 1, 0, 5}, {36, 9, 12, 4, 1, 6}, {39, 0, 14, 0, 0, 4},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        charge_type(k.charge, k.type);
        wr8(c, at(S.SesChargeUseMarks) + k.side, k.before);
        wr8(c, at(S.SesChargeUseMarks) + (k.side ^ 1), 0);
        play(start(k.unit, k.charge));
        EXPECT_EQ(marks(k.side), k.after) << (int)k.charge;
        EXPECT_EQ(marks(k.side ^ 1), 0) << (int)k.charge;
        EXPECT_TRUE(moves().empty()) << (int)k.charge;
        EXPECT_EQ(seq_count(), 0);
    }
    // A charge type of 12 or more moves no unit either.
    seq_reset();
    calls.clear();
    charge_type(20, 12);
    play(start(0, 20));
    EXPECT_TRUE(moves().empty());
    // The 4 is what the last case above left behind, so charge 20 has added no mark.
    EXPECT_EQ(marks(0), 4);
}
}  // namespace

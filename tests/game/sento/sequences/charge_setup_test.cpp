// The charge script's commands Setup, Finish and UnitMotion, each from an
// assembled script through SES_PlayChargeSeq: golden call logs of the rows
// they call, the placement and hiding of units, the work record's flags,
// the rebuilt formation, and the motions, staggers and hit effects.
#include <string>
#include <vector>

#include "game/sento/sequences/seq_view.h"
#include "support/game/sento/sequences/sequence_charge_fixture.h"

namespace {
using W = ChargeSeqWorkRec;

// Adds to the table fixture what the three commands need: home positions, equipment, item rows and
// a one-command script. Tests either play the script through the routine or build a ScriptCall and
// run one command's body alone, when Finish would disturb what they check.
class ChargeCommandsTest : public ChargeTableFixture {
protected:
    void SetUp() override {
        ChargeTableFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the fakes would be placed on a fixture that is not complete.
        if (HasFatalFailure()) return;
        // The 7 is the slot number handed back for a new callback; the first Setup test finds it
        // again in lookAtSlot. One argument is logged, the unit, and the callback's address is
        // checked from the recorded calls.
        fake(fn(S.SES_SetModelCallback), [](EeCtx* c) { ret(c, 7); }, "SES_SetModelCallback");
        logged.push_back({&S.SES_SetModelCallback, 1});
    }
    void home(u32 row, float x, float y, float z) {
        u32 a = at(S.SesUnitHomePosTbl) + 12 * row;
        st<float>(c, a, x);
        st<float>(c, a + 4, y);
        st<float>(c, a + 8, z);
    }
    void expect_at(u32 matrix, float x, float y, float z, const char* what) {
        EXPECT_EQ(ld<float>(c, matrix + 48), x) << what;
        EXPECT_EQ(ld<float>(c, matrix + 52), y) << what;
        EXPECT_EQ(ld<float>(c, matrix + 56), z) << what;
    }
    // Equipment entry e of a Vrek record: {place, item}.
    void equip(u32 vrek, u32 e, u16 place, u16 item) {
        // The equipment entries start 34 bytes into the record, for player and enemy records
        // alike.
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + 34, e), place);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(vrek + 34, e), item);
    }
    void no_equipment(u32 vrek) {
        // Fills the six entries with 0xFFFF for both place and item, so that a search of the
        // record finds just what the test equips afterwards.
        for (u32 e = 0; e < 6; e++) equip(vrek, e, 0xFFFF, 0xFFFF);
    }
    u16 row_of(u16 item, u16 row) {
        // Weapon calls are logged with the item's row, not its number: item 30 with row 77 appears
        // as 77. Giving the two different values shows that the lookup took place.
        GlbItemRec::index.set(c, GlbItemRec::at(item), row);
        return row;
    }
    // A one-command script and its Finish; the routine plays one frame.
    void play_command(u8 act, u8 target, u8 charge, std::initializer_list<u8> command, u8 kind = 12,
                      u8 target_kind = 0, u16 step_kind = 42) {
        u8 i = start_charge(act, target, charge, kind, target_kind, step_kind);
        std::vector<u8> bytes(command);
        bytes.insert(bytes.end(), {FINISH, 2});
        u32 s = scratch((u32)bytes.size());
        for (size_t k = 0; k < bytes.size(); k++) wr8(c, s + (u32)k, bytes[k]);
        // The command's length varies, so its bytes go to scratch memory. The script pointer is
        // set after start_script, so that the routine reads these bytes and not the empty script.
        start_script({});
        wr32(c, at(S.SesActionParam), s);
        play(i);
        EXPECT_EQ(seq_count(), 0);
    }
};

// ---- Setup -------------------------------------------------------------------

TEST_F(ChargeCommandsTest, SetupPlacesTheActorAndTargetHidesTheOthersAndResetsTheWork) {
    // Unit 0 charges unit 6. Units 1 and 7 have to be hidden, and unit 8 is already off the stage
    // and must not be touched. The work record and unit flags start out dirty, so a reset that is
    // left out shows up as an old value.
    log_rows({{&S.SEF_WeaponDispChange, 5}, {&S.SEF_WeaponEraseCustomVREK, 2}, {&S.SES_ChangeHandModel, 2},
              {&S.SEF_FuncDelete, 1}, {&S.SES_ClearModelCallback, 2}, {&S.SNTZENEIW_ChangeCharge, 2},
              {&S.SEC_SetStatusCameraFlag, 1}, {&S.SK_ChargeTypeCheck, 3}});
    u32 open_word = 0;
    fake(fn(S.INFOW_Open), [&open_word](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), 90u);
        open_word = ld<u32>(c, arg(c, 1));
    }, "INFOW_Open");
    fake(fn(S.SEB_GetModelLightColor), [](EeCtx* c) { ret(c, 0x11223344u); }, "SEB_GetModelLightColor");
    fake(fn(S.SEB_GetBgLightColor), [](EeCtx* c) { ret(c, 0xA1B2C3D4u); }, "SEB_GetBgLightColor");
    home(1, 1.0f, 2.0f, 3.0f);
    home(8, 4.0f, 5.0f, 6.0f);
    on_stage(0, 10, 20);
    on_stage(1, 11);
    on_stage(6, 12, 21);
    on_stage(7, 13, -1, 3);  // off the stage but kept by bit 1
    on_stage(8, 14, -1, 1);  // off the stage
    // Setup hides a model by clearing bit 0. Starting from 3 shows that bit 1 survives: models 11
    // and 13 end at 2, and model 14, whose unit is off the stage, keeps 3.
    for (s32 m : {11, 13, 14}) B3DModel::flags.set(c, model(m), 3);
    // An old look-at slot has to be released before the new one is taken, hence the
    // SES_ClearModelCallback(0,4) ahead of the first SES_SetModelCallback. The target has no old
    // slot, and no clear is logged for it.
    SesMotionRec::lookAtSlot.set(c, motion_rec(0), 4);
    // The bits name the held effects, and the slots start at byte 3. Bit 0 deletes slot 40 and
    // leaves 255 in its place; bit 1 is clear, so 41 stays. The bits themselves are not changed.
    wr8(c, motion_rec(1) + 6, 0x05);  // effects 0 and 2 held; 2 has no slot
    wr8(c, motion_rec(1) + 3, 40);
    wr8(c, motion_rec(1) + 4, 41);
    for (u32 u = 0; u < 11; u++) wr8(c, at(S.SesActionUnitFlags) + u, 1);
    wr8(c, work_rec() + W::moveUnit.off + 4, 2);
    st<float>(c, work_rec() + W::modelLightFrames.off, 3.0f);
    u8 i = start_charge(0, 6, 5, 0);
    // The step's byte is signed: it must reach SNTZENEIW_ChangeCharge as -3 and not as 253.
    SesStepRec::byte2.set(c, SesStepRec::at(at(S.SesStepTbl), 0), (u8)-3);
    // Opcode 25 ends the script instead of Finish, which would alter the state and add its own
    // calls before the checks.
    start_script({SETUP, 25});
    play(i);

    // Units are handled in ascending order, with the actor and target placed and the others hidden
    // on the way. The charge's own two calls come after the last unit.
    std::vector<std::string> golden{"SES_ClearModelCallback(0,4)",   "SES_SetModelCallback(0)",
                                    "SEF_WeaponEraseCustomVREK(1,0)", "SES_ChangeHandModel(1,2)",
                                    "SEF_FuncDelete(40)",            "SES_SetModelCallback(6)",
                                    "SEF_WeaponEraseCustomVREK(7,0)", "SES_ChangeHandModel(7,2)",
                                    "SNTZENEIW_ChangeCharge(0,-3)",  "SEC_SetStatusCameraFlag(0)"};
    EXPECT_EQ(log(), golden);
    for (const FakeCall& k : calls_to(fn(S.SES_SetModelCallback))) EXPECT_EQ(k.a[1], fn(S.SES_LookAtCB));
    // INFOW_Open gets a pointer to a word holding the charge, 5 here. The fake reads it during the
    // call, as the word need not outlive it.
    EXPECT_EQ(open_word, 5u);
    expect_at(model_matrix(10), 1.0f, 2.0f, 3.0f, "actor");
    expect_at(model_matrix(20), 1.0f, 2.0f, 3.0f, "actor's second model");
    expect_at(model_matrix(12), 4.0f, 5.0f, 6.0f, "target");
    expect_at(model_matrix(21), 4.0f, 5.0f, 6.0f, "target's second model");
    EXPECT_EQ(B3DModel::flags.get(c, model(11)), 2);
    EXPECT_EQ(B3DModel::flags.get(c, model(13)), 2);
    EXPECT_EQ(B3DModel::flags.get(c, model(14)), 3);
    EXPECT_EQ(rd8(c, motion_rec(1) + 3), 255);
    EXPECT_EQ(rd8(c, motion_rec(1) + 4), 41);
    EXPECT_EQ(rd8(c, motion_rec(1) + 6), 0x05);
    // faceUnit takes the row of the home table the unit was placed from, 1 for the actor and 8 for
    // the target.
    EXPECT_EQ(SesMotionRec::faceUnit.get(c, motion_rec(0)), 1);
    EXPECT_EQ(SesMotionRec::lookAtSlot.get(c, motion_rec(0)), 7);
    EXPECT_EQ(SesMotionRec::faceUnit.get(c, motion_rec(6)), 8);
    for (u32 u = 0; u < 11; u++) EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + u), 0) << u;
    u32 w = work_rec();
    EXPECT_EQ(rd8(c, w + W::moveUnit.off + 4), 255);
    EXPECT_EQ(ld<float>(c, w + W::modelLightFrames.off), 0.0f);
    // The light colours in force when the charge starts are kept as packed words, 4 bytes in front
    // of the fades' channels at 204 and 244.
    EXPECT_EQ(rd32(c, w + 200), 0x11223344u);
    EXPECT_EQ(rd32(c, w + 240), 0xA1B2C3D4u);
    EXPECT_EQ(rd8(c, w + 280), 255);
    EXPECT_EQ(flags() & 8, 8);  // kind 0 goes back to the duel cell
}

// Kind 12 and charge 36 leave all units as they are. With target kind 1 the actor is placed and
// unit 1 of its side is hidden, while unit 6 is on the stage but gets no call.
TEST_F(ChargeCommandsTest, SetupPlacesNoUnitForKind12OrCharges35To39AndOnlyItsSideForAWholeSideCharge) {
    struct Case {
        u8 kind, charge, target_kind;
        std::vector<std::string> log;
    } cases[] = {
        {12, 5, 0, {}},
        {0, 36, 0, {}},
        {3, 5, 1, {"SES_SetModelCallback(0)", "SEF_WeaponEraseCustomVREK(1,0)"}},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        // The list of logged rows grows with each log_rows, so it is emptied per case. That also
        // drops the SES_SetModelCallback row added in SetUp, which is why it is added again.
        logged.clear();
        log_rows({{&S.SEF_WeaponEraseCustomVREK, 2}});
        logged.push_back({&S.SES_SetModelCallback, 1});
        on_stage(0, 10);
        on_stage(1, 11);
        on_stage(6, 12);
        play_command(0, 6, k.charge, {SETUP}, k.kind, k.target_kind);
        EXPECT_EQ(log(), k.log) << (int)k.kind << " " << (int)k.charge;
    }
}

TEST_F(ChargeCommandsTest, SetupShowsCharge21sWeaponOrHidesTheCustomWeapon) {
    log_rows({{&S.SEF_WeaponDispChange, 5}, {&S.SEF_WeaponEraseCustomVREK, 2}});
    for (u32 kind_ok : {1u, 0u}) {
        seq_reset();
        calls.clear();
        weapon_kind[30] = kind_ok;
        on_stage(0, 10);
        u16 row = row_of(30, 77);
        // Kind 11 lets Setup place units, as 12 would not, and target kind 1 keeps the enemy side
        // out of the log.
        u8 i = start_charge(0, 6, 21, 12 - 1, 1);
        // The top bit of id2 is no part of the item number: 0x8000 | 30 has to find item 30 and
        // its row 77.
        SentoKekkaRec::id2.set(c, at(S.SentoKekkaTbl), 0x8000 | 30);
        start_script({SETUP, UNIT_MOTION, 0, 70, 1, 0, 25});  // UnitMotion leaves charge 21's weapon alone
        play(i);
        if (kind_ok) {
            EXPECT_EQ(log(), (std::vector<std::string>{"SEF_WeaponDispChange(0," + std::to_string(row) + ",1,1,1)",
                                                       "SES_SetModelCallback(0)"}));
            // Bit 0 records that the charge's weapon was shown and bit 1 that the custom weapon
            // was hidden. Setup sets one or the other, and Finish goes by them to undo the change.
            EXPECT_EQ(flags() & 3, 1);
        } else {
            EXPECT_EQ(log(), (std::vector<std::string>{"SEF_WeaponEraseCustomVREK(0,0)", "SES_SetModelCallback(0)"}));
            EXPECT_EQ(flags() & 3, 2);
        }
    }
}

TEST_F(ChargeCommandsTest, SetupsWeaponTestSetsBit2ByTheSidesMaskOfItsResult) {
    // The enable and mask pairs are indexed by side, enemies 0 and players 1. Check 1 is asked
    // first, and a yes gives result 4. Otherwise check 2 must say yes before 4 gives result 2 or,
    // failing that, 8 gives result 1. The bit is set when the result is in the side's mask:
    // answers 2 | 8 give 1, which mask 1 accepts, while answer 8 alone stops after check 2. Step
    // kind 76 asks nothing.
    struct Case {
        u8 act;
        u32 answers;  // the check bits SK_ChargeTypeCheck answers 1 for
        u8 enable[2], mask[2];
        u16 step_kind;
        std::vector<std::string> checks;
        bool hit;
    } cases[] = {
        {0, 1, {0, 1}, {0, 4}, 42, {"1"}, true},
        {0, 1, {0, 1}, {0, 3}, 42, {"1"}, false},
        {0, 2 | 4, {0, 1}, {0, 2}, 42, {"1", "2", "4"}, true},
        {0, 2 | 8, {0, 1}, {0, 1}, 42, {"1", "2", "4", "8"}, true},
        {0, 2, {0, 1}, {0, 7}, 42, {"1", "2", "4", "8"}, false},
        {0, 8, {0, 1}, {0, 7}, 42, {"1", "2"}, false},
        {0, 1, {0, 1}, {0, 4}, 76, {}, false},
        {6, 1, {1, 0}, {4, 0}, 42, {"1"}, true},
        {6, 1, {0, 1}, {4, 4}, 42, {}, false},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        std::vector<std::string> checks;
        u32 answers = k.answers;
        fake(fn(S.SK_ChargeTypeCheck), [&checks, answers](EeCtx* c) {
            EXPECT_EQ(arg<u8>(c, 0), 5u);
            // The item word is handed to the check as it is stored, with its top bit.
            EXPECT_EQ(arg<u16>(c, 1), 0x8012u);
            checks.push_back(std::to_string(arg<u8>(c, 2)));
            ret(c, (answers & arg<u8>(c, 2)) ? 1 : 0);
        }, "SK_ChargeTypeCheck");
        for (u32 s = 0; s < 2; s++) {
            wr8(c, at(S.ChargeWeaponTestEnable) + s, k.enable[s]);
            wr8(c, at(S.ChargeWeaponTestMask) + s, k.mask[s]);
        }
        // Kind 12 keeps Setup from placing units, so the weapon test is what is left to see.
        u8 i = start_charge(k.act, k.act < 6 ? 6 : 0, 5, 12, 0, k.step_kind);
        SentoKekkaRec::id2.set(c, at(S.SentoKekkaTbl), 0x8012);
        start_script({SETUP, FINISH, 2});
        play(i);
        EXPECT_EQ(checks, k.checks) << k.answers << " " << k.step_kind;
        EXPECT_EQ((flags() & 4) != 0, k.hit) << k.answers << " " << (int)k.mask[1];
    }
}

TEST_F(ChargeCommandsTest, SetupMarksTheDuelReturnForKinds02467ButNotTheChargesThatStay) {
    // Kinds 0, 2 and 7 mark the return with charge 5, and kinds 1 and 12 do not. Charges 9, 109
    // and 86 suppress the mark even for kinds that would set it.
    struct Case {
        u8 kind, charge;
        bool duel;
    } cases[] = {{0, 5, true}, {2, 5, true}, {7, 5, true}, {1, 5, false}, {12, 5, false},
                 {0, 9, false}, {6, 109, false}, {4, 86, false}};
    for (const Case& k : cases) {
        seq_reset();
        u8 i = start_charge(0, 6, k.charge, k.kind);
        start_script({SETUP});
        st<float>(c, at(S.SesActionValueA), 0.0f);
        ScriptCall sc(c, S, 0, ::seq_rec(c, S, i), charge_dialect);
        // The body is called directly, so the result record that it reads must be filled in by
        // hand before the call.
        sc.kekka = at(S.SentoKekkaTbl);
        charge_cmd_setup(sc);
        EXPECT_EQ((flags() & 8) != 0, k.duel) << (int)k.kind << " " << (int)k.charge;
    }
}

// ---- Finish ------------------------------------------------------------------

TEST_F(ChargeCommandsTest, FinishRebuildsTheFormationBeforeAKind45StepOnAFlaggedEnemy) {
    log_rows({{&S.SEF_WeaponDispChange, 5}, {&S.SES_ChangeHandModel, 2}, {&S.SES_ClearModelCallback, 2},
              {&S.SES_SetMotion, 4}, {&S.SentoNaibu_ChargeHangekiChk, 1}, {&S.INFOW_Close, 0}});
    // Three weapons are offered, two of them for place 0. The load check accepts 101 alone, so the
    // actor gets row 55 although 100 comes first in the list.
    fake(fn(S.SentoNaibu_GetSobiBuki), [](EeCtx* c) {
        u32 items = arg(c, 1), places = arg(c, 2);
        const u16 it[] = {100, 101, 102}, pl[] = {0, 0, 1};
        for (u32 k = 0; k < 3; k++) {
            wr16(c, items + 2 * k, it[k]);
            wr16(c, places + 2 * k, pl[k]);
        }
        ret(c, 3);
    }, "SentoNaibu_GetSobiBuki");
    fake(fn(S.SES_KakutoFileLoadCheck), [](EeCtx* c) { ret(c, arg<u16>(c, 0) == 101 ? 1 : 0); },
         "SES_KakutoFileLoadCheck");
    // Returns the unit number as z, so that a second model placed from another unit's position
    // would be noticed.
    fake(fn(S.SES_GetModelPosition), [](EeCtx* c) {
        u32 out = arg(c, 1);
        st<float>(c, out, 9.0f);
        st<float>(c, out + 4, 8.0f);
        st<float>(c, out + 8, (float)arg<u8>(c, 0));
    }, "SES_GetModelPosition");
    u16 melee = row_of(101, 55), enemy_row = row_of(200, 66);
    // The actor, a player off the stage without a held weapon, two enemies.
    on_stage(0, 10, 20);
    on_stage(1, 11, -1, 1);
    on_stage(6, 12, 21);
    on_stage(8, 13, -1, 0);
    for (s32 m : {10, 11, 12, 13, 20, 21}) B3DModel::flags.set(c, model(m), m == 10 ? 1 : 0);
    party(1, 1, 3);
    no_equipment(GlbVrekRec::at(3));
    enemy(0, 4, 1000, 9);
    // Unit 6 holds item 200 in place 0 and gets its weapon back by row 66. Unit 8 is of model kind
    // 2, and no weapon call is expected for it.
    no_equipment(GlbEnemyVrekRec::at(9));
    equip(GlbEnemyVrekRec::at(9), 1, 0, 200);
    enemy(2, 5, 1000, 10);
    enemy_model_kind[8] = 2;
    // Bit 1 is set beforehand to show that the rebuild adds bit 7 to this byte, giving 0x82, and
    // does not overwrite it.
    wr8(c, motion_rec(6) + 6, 0x02);
    for (u32 u : {0u, 1u, 6u, 8u}) home(u, (float)u, 1.0f, 2.0f);
    enemy_type[6] = 1;
    // With this flag set Finish first takes the charge's weapon away by showing the actor's own,
    // before it looks at the next step.
    set_flags(W::WEAPON_SHOWN);
    u8 i = start_charge(0, 6, 5, 0);
    // Step 0 is the charge being played, so the step that decides on the rebuild is number 1.
    step(1, 0, 6, 45);
    start_script({FINISH, 2});
    play(i);
    // Finish has mode 2, which sets no motion without a rebuild; here the actor still gets motion
    // 0. Unit 1 is off the stage, so its hands are changed and its model is shown, but it gets no
    // callback.
    EXPECT_EQ(log(), (std::vector<std::string>{
                         "SEF_WeaponDispChange(0," + std::to_string(melee) + ",1,0,0)",
                         "SentoNaibu_ChargeHangekiChk(5)", "SES_SetMotion(0,0,1,255)", "SES_SetModelCallback(0)",
                         "SES_ChangeHandModel(1,0)",
                         "SEF_WeaponDispChange(6," + std::to_string(enemy_row) + ",1,0,1)", "SES_ChangeHandModel(6,1)",
                         "SES_SetModelCallback(6)", "SES_ChangeHandModel(8,1)", "SES_SetModelCallback(8)",
                         "INFOW_Close()"}));
    expect_at(model_matrix(10), 0.0f, 1.0f, 2.0f, "actor");
    expect_at(model_matrix(20), 9.0f, 8.0f, 0.0f, "actor's second model");
    expect_at(model_matrix(12), 6.0f, 1.0f, 2.0f, "enemy 6");
    expect_at(model_matrix(21), 9.0f, 8.0f, 6.0f, "enemy 6's second model");
    for (s32 m : {11, 12, 13, 21}) EXPECT_EQ(B3DModel::flags.get(c, model(m)) & 1, 1) << m;
    EXPECT_EQ(SesMotionRec::standPos.get(c, motion_rec(6), 0), 6.0f);
    EXPECT_EQ(SesMotionRec::faceUnit.get(c, motion_rec(8)), 8);
    EXPECT_EQ(rd8(c, motion_rec(6) + 6), 0x82);
    EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + 0), 1);
}

TEST_F(ChargeCommandsTest, FinishWithoutARebuildReturnsTheActorOnlyWhenFlagBit3AsksAndSetsItsMotionByMode) {
    // The return to the duel cell depends on flag bit 3 alone. Mode 0 starts motion 9 and clears
    // the posture for charges 91 and 15, and sets motion 0 for charge 12. Mode 1 sets posture 2
    // without a motion, and mode 2 changes neither.
    struct Case {
        u8 charge, mode, flag, kind45_type;
        std::vector<std::string> log;
        u8 posture;
        bool moved;
    } cases[] = {
        {91, 0, 0, 0, {"SES_StartMotion(0,9)"}, 0, false},
        {15, 0, 8, 0, {"SES_StartMotion(0,9)"}, 0, true},
        {12, 0, 8, 0, {"SES_SetMotion(0,0,1,255)"}, 5, true},
        {12, 1, 0, 0, {}, 2, false},
        {12, 2, 0, 0, {}, 5, false},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        logged.clear();
        log_rows({{&S.SES_SetMotion, 4}, {&S.SES_StartMotion, 2}});
        on_stage(0, 10, 11);
        for (s32 m : {10, 11}) st<float>(c, model_matrix(m) + 48, -3.0f);
        st<float>(c, at(S.SesDuelCellTbl) + 56, 5.0f);
        // Posture 5 is a value that none of the modes writes, so finding it afterwards means the
        // posture was left alone.
        wr8(c, at(S.SesUnitPosture), 5);
        set_flags(k.flag);
        u8 i = start_charge(0, 6, k.charge, 0);
        step(1, 0, 6, 45);  // a kind-45 step on an unflagged enemy
        start_script({FINISH, k.mode});
        play(i);
        EXPECT_EQ(log(), k.log) << (int)k.charge << " " << (int)k.mode;
        EXPECT_EQ(rd8(c, at(S.SesUnitPosture)), k.posture) << (int)k.charge;
        EXPECT_EQ(ld<float>(c, model_matrix(11) + 48), k.moved ? 5.0f : -3.0f) << (int)k.charge;
    }
}

TEST_F(ChargeCommandsTest, FinishShowsAHiddenCustomWeaponAgainAndFadesTheActorsChargeSound) {
    // A slot is faded when both its sound and its unit match the actor's charge. Units {1, 0}
    // match in the second slot, {1, 1} not at all, and {6, 6} twice but with a single fade, so the
    // search ends at the first match. An enemy of model kind 2 gets no custom weapon back, but its
    // sound still fades.
    struct Case {
        u8 act, charge;
        s32 slot_unit[2];
        u32 kind;  // the actor's enemy model kind
        std::vector<std::string> log;
    } cases[] = {
        {0, 5, {1, 0}, 0, {"SEF_WeaponDispCustomVREK(0,44,1,0,0)", "SNDDRV_FadeOut(300,15)"}},
        {0, 5, {1, 1}, 0, {"SEF_WeaponDispCustomVREK(0,44,1,0,0)"}},
        {6, 60, {6, 6}, 0, {"SEF_WeaponDispCustomVREK(6,44,1,0,0)", "SNDDRV_FadeOut(310,15)"}},
        {6, 60, {0, 6}, 2, {"SNDDRV_FadeOut(310,15)"}},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        logged.clear();
        log_rows({{&S.SEF_WeaponDispCustomVREK, 5}});
        party(0, 0, 2);
        no_equipment(GlbVrekRec::at(2));
        equip(GlbVrekRec::at(2), 2, 0, 400);
        enemy(0, 4, 1000, 9);
        no_equipment(GlbEnemyVrekRec::at(9));
        equip(GlbEnemyVrekRec::at(9), 0, 0, 400);
        row_of(400, 44);
        enemy_model_kind[6] = k.kind;
        // A player's charge 5 indexes its table directly and gives 300. An enemy's charge 60 goes
        // through map entry 11 to index 3 of the enemy table and gives 310. The 999 at index 3 of
        // the player table would betray a lookup in the wrong table.
        wr16(c, at(S.SesChargeVoiceTbl) + 2 * 5, 300);
        wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * 3, 310);
        wr16(c, at(S.SesChargeVoiceTbl) + 2 * 3, 999);
        wr8(c, at(S.SesChargeIdMap) + 11, 3);
        s32 sound = k.act < 6 ? 300 : 310;
        for (u32 e = 0; e < 2; e++) {
            SesSoundSlot::sound.set(c, at(S.SesSoundSlot) + 8 * e, sound);
            SesSoundSlot::unit.set(c, at(S.SesSoundSlot) + 8 * e, k.slot_unit[e]);
        }
        set_flags(W::CUSTOM_HIDDEN);
        u8 i = start_charge(k.act, k.act < 6 ? 6 : 0, k.charge, 0);
        start_script({FINISH, 2});
        play(i);
        std::vector<std::string> got = log();
        // The fade is a call into the main module and is not in the row log, so it is added behind
        // it. The test therefore says nothing about the order of weapon and fade.
        for (const FakeCall& f : main_calls_to(&DllMainCalls::SNDDRV_FadeOut))
            got.push_back("SNDDRV_FadeOut(" + std::to_string((u32)f.a[0]) + "," +
                          std::to_string((u32)f.a[1]) + ")");
        EXPECT_EQ(got, k.log) << (int)k.act << " " << k.slot_unit[0];
    }
}

// ---- UnitMotion --------------------------------------------------------------

TEST_F(ChargeCommandsTest, UnitMotionOnAWholeSideStaggersTheUnitsOnTheStageByStepModulo256) {
    log_rows({{&S.SES_SetMotion, 4}});
    for (u32 u : {0u, 1u, 3u, 4u}) on_stage(u, -1);
    // The delay is the unit's rank among those on the stage times the step, kept in a byte: 0,
    // 100, 200 and then 300 - 256 = 44. Unit 2 is absent and uses up no rank, so unit 3 gets 200.
    play_command(6, 0, 60, {UNIT_MOTION, 1, 5, 1, 100}, 12, 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"SES_SetMotion(0,5,1,0)", "SES_SetMotion(1,5,1,100)",
                                               "SES_SetMotion(3,5,1,200)", "SES_SetMotion(4,5,1,44)"}));
    for (u32 u : {0u, 1u, 3u, 4u}) EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + u), 1) << u;
    EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + 2), 0);
}

TEST_F(ChargeCommandsTest, UnitMotionWithWho2TakesTheSideInTheOrderDrawnForTheCommand) {
    log_rows({{&S.SES_SetMotion, 4}});
    for (u32 u : {6u, 8u, 9u, 0u}) on_stage(u, -1);
    seed_draw(0x12345678);
    SeqUnitOrders o;
    // Draws the orders with the same function and seed as the coming command, so the expected list
    // needs no fixed permutation. The seed has to be set again before the script plays, because
    // this call has used up its draws.
    seq_unit_orders(c, 0, S, o);
    std::vector<std::string> expect;
    u32 n = 0;
    for (u8 u : o.enemies)
        if (u != 255) expect.push_back("SES_SetMotion(" + std::to_string(u) + ",7,1," + std::to_string(10 * n++) + ")");
    ASSERT_EQ(expect.size(), 3u);
    seed_draw(0x12345678);
    play_command(0, 6, 5, {UNIT_MOTION, 2, 7, 1, 10}, 12, 1);
    EXPECT_EQ(log(), expect);
}

TEST_F(ChargeCommandsTest, UnitMotionTurnsHitReactionsIntoEffect56WithSound317) {
    struct Effect {
        u32 kind, unit, target, p20;
        float scale;
        u32 colour, p22, delay, p26;
    };
    std::vector<Effect> effects;
    fake(fn(S.SEF_FuncRgst2), [&effects](EeCtx* c) {
        // The scale and colour come by pointer and are read while the call runs. The scale is the
        // same on its three axes, so one of them is kept.
        effects.push_back({arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), ld<float>(c, arg(c, 4)), ld<u32>(c, arg(c, 5)),
                           arg(c, 6), arg(c, 7), arg(c, 8)});
        EXPECT_EQ(ld<float>(c, arg(c, 4) + 4), ld<float>(c, arg(c, 4)));
        EXPECT_EQ(ld<float>(c, arg(c, 4) + 8), ld<float>(c, arg(c, 4)));
        ret(c, 0);
    }, "SEF_FuncRgst2");
    log_rows({{&S.SES_SetMotion, 4}, {&S.SES_RgstSound, 2}});
    enemy(1, 4, 1000, 9);
    // An enemy's effect is scaled by its size over 10: 25 gives 2.5 for unit 7 and 12 gives 1.2
    // for unit 9. Players get 1.0.
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(9), 25);
    enemy(3, 5, 1000, 10);
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(10), 12);
    struct Case {
        u8 act, target, motion, target_kind, flag;
        // A value of 99 matches none of the 11 units, so nobody is marked.
        u32 marked, dmg_state, kind;  // a unit with damage 25000; a unit with damage state 2; its model kind
        std::vector<std::string> log;
        std::vector<u32> effect_units;
        float scale;
    } cases[] = {
        // An enemy's whole-side 18 on player units with the weapon test's hit.
        {6, 0, 18, 1, 4, 99, 99, 0, {"SES_RgstSound(317,0)", "SES_RgstSound(317,3)"}, {0, 1}, 1.0f},
        // A player's whole-side 18 on enemies stays a motion; 19 on a marked one is the effect.
        {0, 7, 18, 1, 4, 99, 99, 0, {"SES_SetMotion(7,18,2,0)", "SES_SetMotion(9,18,2,3)"}, {}, 0.0f},
        {0, 7, 19, 1, 0, 7, 99, 2, {"SES_RgstSound(317,0)", "SES_SetMotion(9,6,2,3)"}, {7}, 2.5f},
        // One target: its damage state 2, or a class-2 enemy's 19 as motion 6.
        {0, 9, 19, 0, 0, 99, 9, 0, {"SES_RgstSound(317,1)"}, {9}, 1.2f},
        {0, 9, 19, 0, 0, 99, 99, 2, {"SES_SetMotion(9,6,2,3)"}, {}, 0.0f},
        {6, 1, 19, 0, 0, 1, 99, 0, {"SES_RgstSound(317,1)"}, {1}, 1.0f},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        effects.clear();
        enemy_model_kind.clear();
        enemy_model_kind[7] = enemy_model_kind[9] = k.kind;
        for (u32 u = 0; u < 11; u++) wr8(c, at(S.SesUnitDmgState) + u, u == k.dmg_state ? 2 : 0);
        for (u32 u : {0u, 1u, 7u, 9u}) on_stage(u, -1);
        u8 i = start_charge(k.act, k.target, 5, 12, k.target_kind);
        // Written for all the units, so that a damage of 25000 from an earlier case does not turn
        // the next one into an effect.
        for (u32 u = 0; u < 11; u++) wr32(c, SentoKekkaRec::amount_at(at(S.SentoKekkaTbl), u, 0), u == k.marked ? 25000 : 0);
        set_flags(k.flag);
        start_script({UNIT_MOTION, 1, k.motion, 2, 3, FINISH, 2});
        play(i);
        EXPECT_EQ(log(), k.log) << (int)k.act << " " << (int)k.motion;
        ASSERT_EQ(effects.size(), k.effect_units.size());
        for (size_t e = 0; e < effects.size(); e++) {
            const Effect& f = effects[e];
            bool side = k.target_kind != 0;
            EXPECT_EQ(f.kind, 56u);
            EXPECT_EQ(f.unit, k.effect_units[e]);
            EXPECT_EQ(f.target, k.effect_units[e]);
            EXPECT_EQ(f.scale, k.effect_units[e] < 6 ? 1.0f : k.scale);
            EXPECT_EQ(f.colour, 0xFFFFFFFFu);
            EXPECT_EQ(f.p20, 0u);
            EXPECT_EQ(f.p22, 0u);
            // On a whole side the effects are staggered like motions, by 3 per unit here. On a
            // single target the effect has no delay, and the last argument is 1 instead of 2.
            EXPECT_EQ(f.delay, side ? 3u * (u32)e : 0u);
            EXPECT_EQ(f.p26, side ? 2u : 1u);
        }
    }
}

TEST_F(ChargeCommandsTest, UnitMotionOnTheActorResolvesWeaponAndSpecialModelMotions) {
    log_rows({{&S.SES_SetMotion, 4}, {&S.SEF_WeaponDispChange, 5}, {&S.SEF_WeaponEraseCustomVREK, 2}});
    row_of(30, 77);
    weapon_kind[30] = 1;
    // Motion 255 asks for the weapon's own motion, for which the fixture answers 44.
    weapon_motion = 44;
    enemy(0, 4, 1000, 9);
    no_equipment(GlbEnemyVrekRec::at(9));
    equip(GlbEnemyVrekRec::at(9), 0, 0, 500);
    equip(GlbEnemyVrekRec::at(9), 2, 1, 30);
    enemy(1, 5, 1000, 10);
    no_equipment(GlbEnemyVrekRec::at(10));
    equip(GlbEnemyVrekRec::at(10), 0, 2, 30);
    enemy_model_kind[6] = enemy_model_kind[7] = 2;
    // Motions 255 and 45 show the weapon and set flag bit 0, except for charge 21, whose weapon is
    // left to Setup. Motion 82 shows none. Enemies of model kind 2 get motions of their own
    // instead: 15 or 14 for 255, and 20 for 82.
    struct Case {
        u8 act, charge, motion;
        std::vector<std::string> log;
        u8 flag;
    } cases[] = {
        {0, 5, 255, {"SEF_WeaponDispChange(0,77,1,1,1)", "SES_SetMotion(0,44,1,9)"}, 1},
        {0, 21, 255, {"SES_SetMotion(0,44,1,9)"}, 0},
        {0, 5, 45, {"SEF_WeaponDispChange(0,77,1,1,1)", "SES_SetMotion(0,45,1,9)"}, 1},
        {0, 5, 82, {"SES_SetMotion(0,82,1,9)"}, 0},
        {6, 60, 255, {"SES_SetMotion(6,15,1,9)"}, 0},  // entry 2 matches, entry 0 held in the hands
        {7, 60, 255, {"SES_SetMotion(7,14,1,9)"}, 0},  // entry 0 matches, not held
        {6, 60, 82, {"SES_SetMotion(6,20,1,9)"}, 0},
    };
    for (const Case& k : cases) {
        seq_reset();
        calls.clear();
        set_flags(0);
        // A kind of 33 beforehand tells the paths apart: 255 resets it to 0, and a motion given by
        // number leaves it.
        SesMotionRec::kind.set(c, motion_rec(k.act), 33);
        u8 i = start_charge(k.act, 1, k.charge, 12);
        SentoKekkaRec::id2.set(c, at(S.SentoKekkaTbl), 30);
        wr8(c, at(S.SesActionUnitFlags) + k.act, 0);
        start_script({UNIT_MOTION, 0, k.motion, 1, 9});
        ScriptCall sc(c, S, fn(S.SES_PlayChargeSeq), ::seq_rec(c, S, i), charge_dialect);
        sc.kekka = at(S.SentoKekkaTbl);
        // Takes the opcode byte off the script, as the dispatch would, so that the body finds its
        // own operands next.
        sc.operand();
        charge_cmd_unit_motion(sc);
        EXPECT_EQ(log(), k.log) << (int)k.act << " " << (int)k.motion;
        EXPECT_EQ(flags() & 3, k.flag) << (int)k.motion;
        EXPECT_EQ(SesMotionRec::kind.get(c, motion_rec(k.act)), k.motion == 255 ? 0 : 33) << (int)k.motion;
        EXPECT_EQ(rd8(c, at(S.SesActionUnitFlags) + k.act), 1);
    }
}
}  // namespace

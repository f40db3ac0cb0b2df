// The turn analysis: one action's load list (its order, its end mark, its
// room), the sound slots with their two pair rules, the camera data each
// step registers through the handler table, and the motion analyses of a
// whole side's step.
#include "support/game/sento/presentation/stage_analysis_fixture.h"

namespace {
// A test fills the kind, file and sound tables, passes steps to analyse() and checks the load
// list, the sound slots or the registered cameras. The sound slots outlive a call to analyse(), so
// several tests build on an earlier call or reset them by hand.
class ActionAnalysisTest : public AnalysisFixture {
protected:
    void SetUp() override {
        AnalysisFixture::SetUp();
        if (HasFatalFailure()) return;
        // No kind has a motion, every kind the camera handler "none".
        for (u16 k = 0; k < 140; k++) {
            kind_motion(k, 0xFFFF);
            special_kind_motion(k, 0xFFFF);
        }
        // With this handler on the kinds 0 to 126, a camera appears only where a test installs
        // another one with camera_of().
        for (u32 k = 0; k < 127; k++) camera_of(k, S.SES_EnshutsuDataAnalysis_CAC);
        fake(fn(S.SEC_RgstCameraData), {}, "SEC_RgstCameraData");
    }
    // Action 0 made of these steps (unit, kind, id, second, target, flags).
    struct St {
        u8 unit;
        u16 kind, id = 0, second = 0;
        u8 target = 0, flags = 0;
    };
    // The answer is 1 when something was put on the load list and 0 when nothing was.
    s32 analyse(std::vector<St> steps) {
        for (u32 i = 0; i < steps.size(); i++) {
            const St& s = steps[i];
            fill_step(SesStepRec::at(at(S.SesStepTbl), i), s.unit, s.kind, s.id, s.second, s.target, s.flags);
        }
        // The start table holds 16-bit values. The low half is action 0's start, 0, and the high
        // half is the next action's start, which ends action 0: two steps give 0x00020000.
        put_words(at(S.SesActionStepStart), {(u32)steps.size() << 16});
        return run(S.SES_EnshutsuDataAnalysis, {0});
    }
    void camera_of(u32 kind, const Off& label) { wr32(c, at(S.SesCameraKindOfStep) + 4 * kind, fn(label)); }
    // Kind k's entries of SesKindFileList.
    void kind_files(u16 k, std::vector<s16> entries) {
        // A kind's entries run from its own start up to the start of kind k + 1, so this call
        // writes the next kind's start as well. Neighbouring kinds must be filled one right after
        // the other in ascending order, or the later call changes the earlier range.
        wr32(c, at(S.SesKindFileRange) + 4 * k, next_);
        for (s16 e : entries) wr16(c, at(S.SesKindFileList) + 2 * next_++, (u16)e);
        wr32(c, at(S.SesKindFileRange) + 4 * (k + 1), next_);
    }
    // One registered camera, its fields in the argument order of SEC_RgstCameraData. `value` is
    // signed because kind 89 can pass a negative number.
    struct Cam {
        u32 kind, unit, target;
        s32 value;
        u32 gate;
        bool operator==(const Cam&) const = default;
    };
    std::vector<Cam> cameras() {
        std::vector<Cam> v;
        for (const FakeCall& k : calls_to(fn(S.SEC_RgstCameraData)))
            v.push_back({(u32)k.a[0], (u32)k.a[1], (u32)k.a[2], (s32)k.a[3], (u32)k.a[4]});
        return v;
    }
    // Entries 0 and 1 are the voice pair, 2 and 3 the enemy pair. A sound of -1 marks a free
    // entry.
    void sound_slot(u32 i, s32 sound, s32 unit) {
        wr32(c, at(S.SesSoundSlot) + 8 * i, (u32)sound);
        wr32(c, at(S.SesSoundSlot) + 8 * i + 4, (u32)unit);
    }
    u32 next_ = 0;
};

TEST_F(ActionAnalysisTest, AnEmptyActionClearsTheListAndTheRegistry) {
    // Stale contents in the list and in the count make the clearing visible. The step at 3 has a
    // file to list, so an end read as the whole 0x0103 would put 100 on the list.
    for (u32 i = 0; i < 200; i++) wr16(c, at(S.SesLoadFileList) + 2 * i, (u16)i);
    wr8(c, at(S.SesAnimRgstCount), 5);
    fill_step(SesStepRec::at(at(S.SesStepTbl), 3), 0, 7, 0, 0, 0, 0);
    kind_files(7, {100});
    // Action 1 starts at 3 and ends at the low byte of 0x0103.
    put_words(at(S.SesActionStepStart), {0x00030000, 0x0103});
    EXPECT_EQ(run(S.SES_EnshutsuDataAnalysis, {0x101}), 0);
    EXPECT_EQ(listed(200), std::vector<u16>(200, 0xFFFF));
    EXPECT_EQ(rgst_count(), 0u);
}

TEST_F(ActionAnalysisTest, TheListFollowsTheStepsInOrderAndEndsWithItsMark) {
    constexpr u16 ITEM = 200, PART = 9, TECH = 4, USE = 860;
    weapon_kind[ITEM] = 1;
    GlbItemRec::index.set(c, GlbItemRec::at(ITEM), PART);
    // The first file is in the low half: 0x0BB8 is 3000 and 0x0BB9 is 3001.
    put_words(at(S.SesWeaponFilePair) + 4 * PART, {0x0BB90BB8});  // 3000, 3001
    // Negative entries stand for a lookup and the others are file numbers themselves. Here -1
    // brings in the weapon's pair, 1500 is listed as it is, and -4 brings in the id's row.
    kind_files(6, {-1, 1500, -4});
    // The bytes are little-endian 16-bit numbers. The -1 in third place ends the row, so the 1603
    // behind it must not be listed.
    put(at(S.SesIdFileTbl) + 24 * ITEM, {0x40, 0x06, 0x41, 0x06, 0xFF, 0xFF, 0x43, 0x06});  // 1600, 1601, -1
    kind_files(20, {-2});
    put(at(S.SesTechFileTbl) + 10 * TECH, {0x10, 0x27, 0xFF, 0xFF});  // 10000, -1
    wr16(c, at(S.SesTechSoundTbl) + 2 * TECH, 999);                 // below 1000: no voice
    kind_files(24, {-3});
    // The row for item 860 is 860 - 852 = 8. All three places are in use, so the row ends by its
    // length and not by a -1.
    put(at(S.SesUseItemFileTbl) + 6 * (USE - 852), {0x11, 0x27, 0x12, 0x27, 0x13, 0x27});  // a full row
    wr16(c, at(S.SesUseItemSoundTbl) + 2 * (USE - 852), 1000 + 77);  // voice 77
    sound_file[77] = -1;                                            // no file of its own
    kind_files(22, {-5});
    EXPECT_EQ(analyse({{0, 6, ITEM}, {1, 20, TECH}, {1, 24, USE}, {2, 22}}), 1);
    // The weapon's pair, the kind's file and the id's row; the technique's
    // row; the item's row and its voice's missing file as 0xFFFF; the fixed
    // file and sound 235's, with 235 in the voice pair.
    EXPECT_EQ(listed(13), (std::vector<u16>{3000, 3001, 1500, 1600, 1601, 10000, 10001, 10002, 10003, 0xFFFF,
                                            16686, 20235, 0xFFFF}));
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{77, 1}));
    EXPECT_EQ(sound(1), (std::pair<s32, s32>{235, 2}));
    EXPECT_EQ(sound(2).first, -1);
}

TEST_F(ActionAnalysisTest, AVoiceAlreadyHeldMovesTheOtherEntryAndLoadsNothing) {
    constexpr u16 TECH = 8;
    kind_files(20, {-2});
    kind_files(33, {-2});
    // The technique's file row is empty from its first place, so whatever is listed comes from the
    // voice: 1300 - 1000 = 300, whose file is 20300.
    wr16(c, at(S.SesTechFileTbl) + 10 * TECH, 0xFFFF);
    wr16(c, at(S.SesTechSoundTbl) + 2 * TECH, 1000 + 300);
    // Not held: a free entry and its file; held by entry 0: entry 1 moves.
    EXPECT_EQ(analyse({{0, 20, TECH}, {1, 20, TECH}, {2, 20, TECH}}), 1);
    EXPECT_EQ(listed(2), (std::vector<u16>{20300, 0xFFFF}));
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{300, 0}));
    EXPECT_EQ(sound(1), (std::pair<s32, s32>{300, 2}));
    // Held by entry 1: entry 0 moves.
    sound_slot(0, 55, 0);
    sound_slot(1, 300, 1);
    EXPECT_EQ(analyse({{4, 20, TECH}}), 0);
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{300, 4}));
    EXPECT_EQ(sound(1), (std::pair<s32, s32>{300, 1}));
    // Kind 33 with a technique of category 1: no voice.
    for (u32 i = 0; i < 2; i++) sound_slot(i, -1, -1);
    GlbTechRec::techKind.set(c, GlbTechRec::at(TECH), 1);
    // The kind 20 step uses the same technique and still gets its voice, so it is the kind 33 step
    // that drops it. Entry 0 would otherwise be held already and entry 1 filled too.
    EXPECT_EQ(analyse({{0, 33, TECH}, {0, 20, TECH}}), 1);
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{300, 0}));
    EXPECT_EQ(sound(1).first, -1);
}

TEST_F(ActionAnalysisTest, FreeEntryUsesTakeADuplicateAndAThirdStops) {
    // The charge table holds the sound number itself, without the 1000 added in the technique and
    // item tables.
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 5, 410);
    EXPECT_EQ(analyse({{0, 42, 5}, {1, 42, 5}}), 1);
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{410, 0}));
    EXPECT_EQ(sound(1), (std::pair<s32, s32>{410, 1}));
    EXPECT_EQ(listed(3), (std::vector<u16>{20410, 20410, 0xFFFF}));
    // Both voice entries are still taken from the first call, and this rule doesn't reuse an entry
    // that holds the same sound, so the third use stops the game.
    EXPECT_THROW(analyse({{2, 42, 5}}), GameStop);

    // The enemy-type sound 246 of a special model, in the enemy pair.
    special_enemy(0, 3, 270, 4);
    enemy_model_kind[6] = 2;
    wr8(c, at(S.SesEnemyTypeSoundTbl) + 4, 1);
    EXPECT_EQ(analyse({{6, 23}, {6, 52}}), 1);
    EXPECT_EQ(sound(2), (std::pair<s32, s32>{246, 6}));
    EXPECT_EQ(sound(3), (std::pair<s32, s32>{246, 6}));
    EXPECT_THROW(analyse({{6, 120}}), GameStop);
}

TEST_F(ActionAnalysisTest, AnEnemyChargeNumberIsMappedForItsVoiceAndWeaponFiles) {
    constexpr u16 ITEM = 210, PART = 11;
    weapon_kind[ITEM] = 1;
    GlbItemRec::index.set(c, GlbItemRec::at(ITEM), PART);
    put_words(at(S.SesWeaponFilePair) + 4 * PART, {0x00020001});
    put_words(at(S.SesWeaponFilePair2) + 4 * PART, {0x00040003});
    // Enemy charge numbers go through a byte map that starts at 49: charge 60 reads byte 11 and
    // becomes 30. The voice and the weapon files both follow 30, and charge 30 lists both pairs.
    wr8(c, at(S.SesChargeIdMap) + (60 - 49), 30);
    wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * 30, 0xFFFF);  // no voice
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 60, 99);          // the player side's: not read
    EXPECT_EQ(analyse({{7, 42, 60, ITEM}}), 1);
    EXPECT_EQ(listed(5), (std::vector<u16>{1, 2, 3, 4, 0xFFFF}));
    EXPECT_EQ(sound(0).first, -1);
}

TEST_F(ActionAnalysisTest, AChargesWeaponFilesFollowItsNumberAndTheWeaponKind) {
    // Bit 15 is set on purpose: the item's record and its weapon kind are found with that bit
    // masked off, as item 220.
    constexpr u16 ITEM = 0x8000 | 220, PART = 12;
    GlbItemRec::index.set(c, GlbItemRec::at(ITEM & 0x7FFF), PART);
    put_words(at(S.SesWeaponFilePair) + 4 * PART, {0x00020001});
    put_words(at(S.SesWeaponFilePair2) + 4 * PART, {0x00040003});
    for (u32 ch = 0; ch < 40; ch++) wr16(c, at(S.SesChargeVoiceTbl) + 2 * ch, 0xFFFF);
    struct Case {
        u16 charge;
        s32 weapon;  // SES_WeaponKindCheck's answer
        std::vector<u16> files;
    } cases[] = {
        {20, 1, {}},           {21, 1, {1, 2}},       {28, 1, {1, 2, 3, 4}}, {29, 1, {1, 2}},
        {30, 1, {1, 2, 3, 4}}, {32, 1, {1, 2, 3, 4}}, {34, 1, {1, 2, 3, 4}}, {35, 1, {}},
        {28, 0, {}},
    };
    for (const Case& k : cases) {
        weapon_kind[ITEM & 0x7FFF] = (u32)k.weapon;
        s32 any = analyse({{0, 42, k.charge, ITEM}});
        std::vector<u16> want = k.files;
        // The end mark is compared only when something was listed. For the empty cases `want` has
        // no elements, so the answer 0 is what decides them.
        if (any) want.push_back(0xFFFF);
        EXPECT_EQ(any, k.files.empty() ? 0 : 1) << k.charge;
        EXPECT_EQ(listed((u32)want.size()), want) << k.charge << " " << k.weapon;
    }
}

TEST_F(ActionAnalysisTest, TheEnemyTypeSoundNeedsItsKindASpecialModelAndAMarkedType) {
    special_enemy(0, 3, 270, 4);  // unit 6: type index 4, marked
    special_enemy(1, 5, 271, 6);  // unit 7: type index 6, not marked
    wr8(c, at(S.SesEnemyTypeSoundTbl) + 4, 1);
    // 0xFF doesn't count as a mark, so unit 7 gets no sound although its kind and model qualify.
    wr8(c, at(S.SesEnemyTypeSoundTbl) + 6, 0xFF);
    struct Case {
        u8 unit;
        u16 kind;
        s32 model_kind;
        bool taken;
    } cases[] = {
        {6, 123, 2, true}, {6, 22, 2, false}, {6, 33, 1, false}, {7, 33, 2, false}, {0, 33, 2, false},
    };
    for (const Case& k : cases) {
        // The entry is freed before each case; otherwise the 246 taken in the first one would
        // still be there when the later cases expect -1.
        sound_slot(2, -1, -1);
        enemy_model_kind[k.unit] = k.model_kind;
        EXPECT_EQ(analyse({{k.unit, k.kind}}), k.taken ? 1 : 0) << (int)k.unit << " " << k.kind;
        EXPECT_EQ(sound(2).first, k.taken ? 246 : -1) << (int)k.unit << " " << k.kind;
    }
}

TEST_F(ActionAnalysisTest, EachHandlerGivesItsCameraKind) {
    struct Case {
        const Off* label;
        u16 id, second;
        u8 unit, target;
        s32 camera;  // -1 none
    } cases[] = {
        {&S.SES_EnshutsuDataAnalysis_A6C, 0x8000 | 847, 0, 0, 6, 37},
        {&S.SES_EnshutsuDataAnalysis_A6C, 849, 0, 0, 6, 1},
        {&S.SES_EnshutsuDataAnalysis_AA4, 5, 43, 0, 6, 22},
        {&S.SES_EnshutsuDataAnalysis_AA4, 5, 44, 0, 6, -1},
        {&S.SES_EnshutsuDataAnalysis_AD0, 5, 0, 6, 9, 42},
        {&S.SES_EnshutsuDataAnalysis_AD0, 5, 0, 5, 6, 0},
        {&S.SES_EnshutsuDataAnalysis_B18, 5, 0, 0, 6, 42},
        {&S.SES_EnshutsuDataAnalysis_B20, 5, 0, 0, 6, 21},
        {&S.SES_EnshutsuDataAnalysis_B28, 5, 0, 0, 6, 4},
        {&S.SES_EnshutsuDataAnalysis_B30, 5, 0, 0, 6, 5},
        {&S.SES_EnshutsuDataAnalysis_B38, 5, 0, 0, 6, 2},
        {&S.SES_EnshutsuDataAnalysis_B40, 5, 0, 0, 6, 3},
        {&S.SES_EnshutsuDataAnalysis_B48, 5, 0, 0, 6, 10},
        {&S.SES_EnshutsuDataAnalysis_B50, 5, 0, 0, 6, 19},
        {&S.SES_EnshutsuDataAnalysis_B58, 5, 0, 0, 6, 8},
        {&S.SES_EnshutsuDataAnalysis_B60, 5, 0, 0, 6, 7},
        {&S.SES_EnshutsuDataAnalysis_B68, 5, 0, 0, 6, 28},
        {&S.SES_EnshutsuDataAnalysis_B70, 5, 0, 0, 6, 13},
        {&S.SES_EnshutsuDataAnalysis_C8C, 5, 0, 0, 6, 6},
        {&S.SES_EnshutsuDataAnalysis_C94, 5, 0, 0, 6, 14},
        {&S.SES_EnshutsuDataAnalysis_C9C, 5, 0, 0, 6, 11},
        {&S.SES_EnshutsuDataAnalysis_CA4, 5, 0, 0, 6, 12},
        {&S.SES_EnshutsuDataAnalysis_CAC, 5, 0, 0, 6, -1},
        {&S.SES_EnshutsuDataAnalysis_CB4, 5, 0, 0, 6, 29},
        {&S.SES_EnshutsuDataAnalysis_CBC, 5, 0, 0, 6, 24},
    };
    for (const Case& k : cases) {
        calls.clear();
        camera_of(10, *k.label);
        // The flags 0xFE show that only the low two bits reach the camera: 0xFE & 3 = 2.
        analyse({{k.unit, 10, k.id, k.second, k.target, 0xFE}});
        std::vector<Cam> want;
        // A missing camera is written as -1 because 0 is a real camera kind. The id loses bit 15
        // on the way, so 0x8000 | 847 arrives as 847.
        if (k.camera >= 0) want.push_back({(u32)k.camera, k.unit, k.target, k.id & 0x7FFF, 2});
        EXPECT_EQ(cameras(), want) << k.label->name << " id " << k.id;
    }
}

TEST_F(ActionAnalysisTest, Kind89RegistersCamera36BetweenUnits1And8) {
    camera_of(89, S.SES_EnshutsuDataAnalysis_B18);
    // The steps' own units and targets are replaced: unit 2 gives the pair 1 and 8, unit 9 the
    // pair 8 and 1. The id keeps its sign here, so 0xFFF0 arrives as -16, and the installed
    // handler's camera 42 isn't used.
    analyse({{2, 89, 0xFFF0, 0, 7, 1}, {9, 89, 3, 0, 0, 3}});
    EXPECT_EQ(cameras(), (std::vector<Cam>{{36, 1, 8, -16, 1}, {36, 8, 1, 3, 3}}));
    // A kind with no handler of its own (127 and up) registers no camera.
    calls.clear();
    // The word behind the table's 127 kinds would register camera 42 if it were read.
    wr32(c, at(S.SesCameraKindOfStep) + 4 * 127, fn(S.SES_EnshutsuDataAnalysis_B18));
    analyse({{2, 127, 5}});
    EXPECT_TRUE(cameras().empty());
}

TEST_F(ActionAnalysisTest, AnUnknownHandlerWordIsJumpedTo) {
    // An address that matches none of the known handler labels; the fake there records that
    // control arrives.
    u32 elsewhere = fn(S.SES_EnshutsuDataAnalysis) + 0x100;
    fake(elsewhere, {}, "elsewhere");
    wr32(c, at(S.SesCameraKindOfStep) + 4 * 10, elsewhere);
    analyse({{0, 10, 5}});
    EXPECT_EQ(calls_to(elsewhere).size(), 1u);
}

TEST_F(ActionAnalysisTest, ChargeCamerasComeFromTheChargeRanges) {
    camera_of(42, S.SES_EnshutsuDataAnalysis_B70);
    // The ranges are 16-bit starts counted from charge 28. Charge 29 runs from 1 up to but not
    // including 3, so it takes kinds 50 and 51 from entries 1 and 2.
    put(at(S.SesChargeCameraRange) + 2 * (29 - 28), {1, 0, 3, 0});  // charge 29: entries 1, 2
    put(at(S.SesChargeCameraKind), {0, 0, 50, 0, 51, 0});
    wr8(c, at(S.SesChargeIdMap) + (70 - 49), 29);
    wr8(c, at(S.SesChargeIdMap) + (71 - 49), 20);
    // Without voices these charges leave the sound slots free, so the steps can't run out of
    // entries and the voice check at the end finds entry 0 empty.
    for (u32 ch : {20u, 29u, 71u}) wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * ch, 0xFFFF);
    wr16(c, at(S.SesChargeVoiceTbl) + 2 * 29, 0xFFFF);
    // Enemy charge 70 maps to 29 and registers that number with its two cameras. Charge 71 maps to
    // 20, which has no range, so the handler's own camera 13 is used with the unmapped 71. The
    // range cameras get gate 0 even where the step's flags are 3.
    analyse({{1, 42, 29, 0, 7, 3}, {8, 42, 70, 0, 2}, {8, 42, 71, 0, 2, 1}});
    EXPECT_EQ(cameras(), (std::vector<Cam>{{50, 1, 7, 29, 0}, {51, 1, 7, 29, 0}, {50, 8, 2, 29, 0},
                                           {51, 8, 2, 29, 0}, {13, 8, 2, 71, 1}}));
    // The third's voice is charge 20's (the mapped number), which has none.
    wr16(c, at(S.SesChargeVoiceTblEnemy) + 2 * 20, 420);
    analyse({{8, 42, 71, 0, 2}});
    EXPECT_EQ(sound(0), (std::pair<s32, s32>{420, 8}));
}

TEST_F(ActionAnalysisTest, ASideStepLendsItsUnitToEachGroupAndGetsItBack) {
    std::vector<std::pair<char, u8>> seen;
    auto record = [&](char which) {
        return [&seen, which](EeCtx* c) {
            seen.push_back({which, rd8(c, arg(c, 0) + 1)});
            ret(c, arg(c, 1));
        };
    };
    fake(fn(S.SES_UnitMotionDataAnalysis), record('u'), "unit motion");
    fake(fn(S.SES_SpecialMotionDataAnalysis), record('s'), "special motion");
    // Kind 0 a special model (bit 1), kind 1 absent (bit 0).
    put_words(at(S.SesSpecialEnemyVrek), {20u | 0xFFFF0000u});
    special_enemy(0, 20, 280, 5);  // unit 6, special
    enemy_model_kind[6] = 2;
    special_enemy(2, 21, 281, 0xFF, true);  // unit 8, standard
    special_enemy(3, 20, 280, 5);           // unit 9, the same kind: not the first
    enemy_model_kind[9] = 2;
    kind_files(95, {1234});
    // The answer 0 also shows that the file 1234 given for kind 95 isn't listed.
    EXPECT_EQ(analyse({{10, 95}, {1, 95}, {9, 40}}), 0);
    // Unit 10's step runs first for the standard unit 8 and then for the special unit 6; unit 9,
    // of the same kind as 6, is skipped. In its own step unit 9 is analysed as usual.
    EXPECT_EQ(seen, (std::vector<std::pair<char, u8>>{{'u', 8}, {'s', 6}, {'u', 1}, {'s', 9}}));
    EXPECT_EQ(SesStepRec::unit.get(c, at(S.SesStepTbl)), 10);
}

TEST_F(ActionAnalysisTest, TheListHolds199FilesAndItsEndMark) {
    std::vector<s16> many(250);
    for (u32 i = 0; i < many.size(); i++) many[i] = (s16)(1000 + i);
    kind_files(30, many);
    // The list is 200 entries of 2 bytes, so the word at byte 400 is the first one behind it and
    // must survive the 250 files offered.
    u32 after = at(S.SesLoadFileList) + 400;
    wr32(c, after, 0x5A5A5A5A);
    EXPECT_EQ(analyse({{0, 30}}), 1);
    // The last file kept is the 199th, 1000 + 198 = 1198. The 51 after it are dropped so that
    // entry 199 can hold the end mark.
    EXPECT_EQ(rd16(c, at(S.SesLoadFileList) + 2 * 198), 1198);
    EXPECT_EQ(rd16(c, at(S.SesLoadFileList) + 2 * 199), 0xFFFF);
    EXPECT_EQ(rd32(c, after), 0x5A5A5A5Au);
}

TEST_F(ActionAnalysisTest, TwoUnitsNeedingOneAnimationListItOnce) {
    // Units 0 and 6 use the same step kind, which leads through motion 40 and animation 1 to file
    // 500. The second unit finds it registered and adds nothing.
    kind_motion(3, 40);
    motion_anims(40, {1});
    anim_file(1, 500);
    EXPECT_EQ(analyse({{0, 3}, {6, 3}}), 1);
    EXPECT_EQ(listed(2), (std::vector<u16>{500, 0xFFFF}));
    EXPECT_EQ(rgst(0), (std::pair<u8, u16>{0, 500}));
}
}  // namespace

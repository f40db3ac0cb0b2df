// The result sequence's start-up stages 8 to 13 (windows, numbers,
// messages, cures, placement, turning, fades, blur and shake) and the unit
// restore, each run on a record, kind row and step of the fixture.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/result_seq.h"
#include "support/game/sento/sequences/sequence_result_fixture.h"

namespace {
using M = SesMotionRec;
using Step = SesStepRec;

// Each test builds one sequence record with kind_row and rec, writes the fields of step 2 that its
// case needs, turns the record into a ResultCall with call_of and runs a single stage on it. It
// then reads the recorded calls, the window lists, the opened messages or emulated memory. Loops
// over cases share one memory image, so calls, lists and info must be cleared and seq_reset run
// wherever a later case would otherwise see earlier results.
class ResultDisplayTest : public SequenceResultFixture {
protected:
    void SetUp() override {
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before the fakes are installed on a half-built fixture.
        SequenceResultFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* r : {&S.SNTZENEIW_ChangeHP, &S.SNTZENEIW_ChangeTP, &S.SNTZENEIW_ChangeCharge,
                             &S.SNTANALYSEW_SetEnemyHP, &S.SNTANALYSEW_SetEnemyEN, &S.SEF_DamageNumDisp,
                             &S.INFOW_SetDamageMessage, &S.SEF_FuncDelete, &S.SES_SetMotion, &S.SES_RgstBlur,
                             &S.SEC_StartCameraVibration, &S.SES_SetModelStatusPosition, &S.SEF_WeaponEraseCustomVREK,
                             &S.SES_ChangeHandModel, &S.SEF_WeaponDispChange, &S.SES_ClearModelCallback})
            record(*r);
        fake_windows();
        // The returned handle encodes the effect number: effect 32 comes back as 72, which is how
        // the cure test recognises an effect that was created during the stage.
        fake(fn(S.SEF_FuncRgst), [](EeCtx* c) { ret(c, 40 + arg<u32>(c, 0)); }, "SEF_FuncRgst");
        // The id is read live from the first word of the unit record, so a test that writes -1
        // there gives that unit no model.
        fake(fn(S.SES_GetModelID), [this](EeCtx* c) { ret(c, rd32(c, unit_rec(arg<u8>(c, 0)))); }, "SES_GetModelID");
        // The fixed slot 3 differs from the 255 and 2 that the restore test stores beforehand, so
        // finding 3 in lookAtSlot proves that a new registration took place.
        fake(fn(S.SES_SetModelCallback), [](EeCtx* c) { ret(c, 3); }, "SES_SetModelCallback");
        // The position (7, 8, 9) is written through the pointer in argument 1. No home position of
        // the units checked equals it, so the restore test can tell a copied model position from a
        // home position.
        fake(fn(S.SES_GetModelPosition), [](EeCtx* c) {
            u32 out = arg(c, 1);
            for (u32 k = 0; k < 3; k++) wr32(c, out + 4 * k, float_bits(7.0f + (float)k));
        }, "SES_GetModelPosition");
        fake(addr_of::B3D_ModelSetMaterialAlpha, {}, "B3D_ModelSetMaterialAlpha");
        // Units 0 to 5 are the player side and 6 to 10 the enemies. The three model ranges 20-30,
        // 60-70 and 80-90 do not overlap, so a model slot in a recorded call names both the unit
        // and which of its models was meant.
        for (u32 u = 0; u < 11; u++) {
            wr32(c, unit_rec(u), 20 + u);                          // model slot 20 + u
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 60 + u);     // second model 60 + u
            wr32(c, at(S.SesUnitExtModelTbl) + 4 * u, 80 + u);     // third model 80 + u
        }
        // Mark bit k becomes value 100 + k, so a list entry of 121 can only come from bit 21.
        for (u32 k = 0; k < 32; k++) wr8(c, at(S.SesStatusMarkTbl) + k, (u8)(100 + k));
    }

    // Kind `kind` reads kind row 3: its flags, end-condition index and
    // message.
    void kind_row(u16 kind, u16 flags, u16 end = 4, u16 msg = 0xFFFF) {
        // Rows are 16 bytes, so row 3 starts at byte 48. All kinds set up this way share that row,
        // and a second call replaces the flags, end index and message for every kind already
        // mapped to it.
        wr8(c, at(S.SesResultKindIdx) + kind, 3);
        u32 r = at(S.SesResultKindTbl) + 48;
        // The whole row is zeroed first so that no field of an earlier case survives. Zero is not
        // "none" for each field: the whole-routine test has to write 0xFFFF itself for motion,
        // camera and sound.
        for (u32 k = 0; k < 16; k += 2) wr16(c, r + k, 0);
        wr16(c, r, flags);
        wr16(c, r + 2, end);
        wr16(c, r + 14, msg);
    }
    // A record of step 2 after steps 0 and 1 (kinds p2, p1, the latter by
    // unit prev_unit); its step record is step_rec(2).
    u8 rec(u8 unit, u8 second, u16 kind, u16 p1 = 0, u16 p2 = 0, u8 prev_unit = 7, u16 a = 0) {
        // Step 0 takes p2 and step 1 takes p1, so the kinds are passed from the nearest
        // predecessor backwards. Step 3 is a follow-up of kind 0, which the restore tests
        // overwrite with 45. Fields of a step are written after this call, since it lays out all
        // four steps.
        step(0, 0, 0, p2);
        step(1, prev_unit, 0, p1);
        step(2, unit, second, kind, a);
        step(3, 0, 0, 0);
        return seq_start(S.SES_PlayResultSeq, {.unit = unit, .second = second, .kind = kind, .a = a, .step = 2});
    }
    u32 step_rec(u32 n) const { return Step::at(at(S.SesStepTbl), n); }
public:
    // The damage numbers as {mode, value, delay, line}.
    struct Num {
        // The low part selects the look of the number. The expectations also use high bits: 0x2000
        // on the second and later hits, 0x4000 on plain damage and 0x8000 on a status shown as a
        // word without an amount.
        u32 mode;
        s32 value;
        u32 delay, line;
        // Equality over all four fields lets whole vectors be compared, so an extra, absent or
        // reordered number fails the test as well as a wrong value.
        bool operator==(const Num&) const = default;
    };

protected:
    std::vector<Num> numbers() const {
        std::vector<Num> v;
        for (const FakeCall& f : calls_to(fn(S.SEF_DamageNumDisp)))
            v.push_back({(u32)f.a[1], (s32)(s16)f.a[2], (u32)f.a[3], (u32)f.a[4]});
        return v;
    }
    // The arguments go to effect0, effect4 and effect2 in that order, which is not the order of
    // the field numbers. A handle of 255 means that the slot holds no effect.
    void slots(u32 u, u8 shown, u8 e30, u8 e31, u8 e32) {
        M::shown.set(c, motion_rec(u), shown);
        M::effect0.set(c, motion_rec(u), e30);
        M::effect4.set(c, motion_rec(u), e31);
        M::effect2.set(c, motion_rec(u), e32);
    }
    // A model's matrix position, coordinate k.
    float pos(u32 model_slot, u32 k) const { return ld<float>(c, model_matrix((s32)model_slot) + 48 + 4 * k); }
};

// GoogleTest finds this operator by argument-dependent lookup, so it must stay in the namespace
// that encloses the fixture. Num is public in the class because this free function names it. Modes
// print in decimal, so 0x4000 appears as 16384.
std::ostream& operator<<(std::ostream& o, const ResultDisplayTest::Num& n) {
    return o << "{mode " << n.mode << ", " << n.value << ", delay " << n.delay << ", line " << n.line << "}";
}

// ---- Stage 8 ------------------------------------------------------------------

TEST_F(ResultDisplayTest, TheWindowsTakeTheNewValuesOfTheUnitsSide) {
    // A player unit: HP and TP as signed halfwords, the charge, the marks.
    kind_row(50, 0x0C00);
    u8 i = rec(2, 7, 50);
    u32 s = step_rec(2);
    // The set bit above the halfword separates the two sides: a player unit must drop it and show
    // -10, while the enemy case below must pass the full 0x0001FFF6.
    Step::word2.set(c, s, 0x0001FFF6);  // -10 in the low halfword
    Step::half2.set(c, s, 40);
    Step::byte2.set(c, s, 0xFD);        // -3
    Step::unitWord.set(c, s, 0x00200005);  // bits 0, 2 (Vrek) and 21 (pilot)
    ResultCall r = call_of(i);
    result_windows(r);
    EXPECT_EQ((s32)args(S.SNTZENEIW_ChangeHP, 1).at(0), -10);
    EXPECT_EQ(args(S.SNTZENEIW_ChangeTP, 1), (std::vector<u64>{40}));
    EXPECT_EQ((s32)args(S.SNTZENEIW_ChangeCharge, 1).at(0), -3);
    // Bits 0 to 20 feed the Vrek list and bits from 21 the pilot list, each closed by 0xFF. Bits 0
    // and 2 therefore give 100, 102, 0xFF, and bit 21 gives 121, 0xFF.
    std::vector<std::vector<u8>> vrek{{100, 102, 0xFF}}, pilot{{121, 0xFF}};
    EXPECT_EQ(lists["SNTZENEIW_SetVREKStatus"], vrek);
    EXPECT_EQ(lists["SNTSTW_SetVREKStatus"], vrek);
    EXPECT_EQ(lists["SNTZENEIW_SetCharaStatus"], pilot);
    EXPECT_TRUE(calls_to(fn(S.SNTANALYSEW_SetEnemyHP)).empty());

    // An enemy: the whole HP word, no TP, the analysis window's marks; marks
    // 0xFFFFFFFF leave the status windows alone; kind 77 sets no charge.
    calls.clear();
    lists.clear();
    // The reset frees the record of the player case, so the next rec starts from an empty sequence
    // table.
    seq_reset();
    kind_row(77, 0x0C00);
    i = rec(8, 1, 77);
    Step::word2.set(c, step_rec(2), 0x0001FFF6);
    ResultCall e = call_of(i);
    result_windows(e);
    EXPECT_EQ(args(S.SNTANALYSEW_SetEnemyHP, 1), (std::vector<u64>{0x0001FFF6}));
    EXPECT_TRUE(calls_to(fn(S.SNTZENEIW_ChangeTP)).empty());
    EXPECT_TRUE(calls_to(fn(S.SNTANALYSEW_SetEnemyEN)).empty());
    EXPECT_TRUE(lists.empty());

    // Kinds 1, 28, 29, 73 and 92 touch no window.
    for (u16 k : {1, 28, 29, 73, 92}) {
        calls.clear();
        seq_reset();
        kind_row(k, 0x0C00);
        i = rec(2, 7, k);
        // One mark is set so that the status windows would have something to receive; the empty
        // call record then shows that the kind itself keeps the stage from acting.
        Step::unitWord.set(c, step_rec(2), 1);
        ResultCall n = call_of(i);
        result_windows(n);
        EXPECT_TRUE(calls.empty()) << "kind " << k;
    }
}

TEST_F(ResultDisplayTest, AMarkListHoldsFifteenMarksAndItsEnd) {
    kind_row(50, 0);
    u8 i = rec(8, 1, 50);
    // Bit 31 stays clear because the all-ones word means that the marks are left alone. Bits 0 to
    // 20 would give 21 marks, but the list stops after bit 14, leaving 15 marks and the end byte
    // in 16 bytes. Bits 21 to 30 fit, as 121 to 130.
    Step::unitWord.set(c, step_rec(2), 0x7FFFFFFFu);  // 21 Vrek bits, 10 pilot bits
    ResultCall r = call_of(i);
    result_windows(r);
    std::vector<u8> vrek;
    for (u8 k = 0; k < 15; k++) vrek.push_back((u8)(100 + k));
    vrek.push_back(0xFF);
    std::vector<u8> pilot;
    for (u8 k = 21; k < 31; k++) pilot.push_back((u8)(100 + k));
    pilot.push_back(0xFF);
    EXPECT_EQ(lists["SNTANALYSEW_SetVREKStatus"], (std::vector<std::vector<u8>>{vrek}));
    EXPECT_EQ(lists["SNTANALYSEW_SetCharaStatus"], (std::vector<std::vector<u8>>{pilot}));
}

TEST_F(ResultDisplayTest, CountedStepsCountAndTheirMissesAndGuardsToo) {
    // Counter A rises for a step of a counted kind and counter B only if that step was a miss
    // (15000) or a guard (20000). Kinds 53 and 110 raise neither, even with those results. Stage
    // 10 compares the two counters to find out whether nothing hit.
    struct Case {
        u16 kind;
        s32 result;
        u8 a, b;
    } cases[] = {{50, -5, 1, 0}, {64, 15000, 1, 1}, {32, 20000, 1, 1}, {53, 15000, 0, 0}, {110, 20000, 0, 0}};
    for (const Case& k : cases) {
        // The stage adds to these counters, so without the zeroing the expected 1 would hold for
        // the first counted case only.
        wr8(c, at(S.SesInfoMsgCountA), 0);
        wr8(c, at(S.SesInfoMsgCountB), 0);
        seq_reset();
        kind_row(k.kind, 0);
        u8 i = rec(2, 7, k.kind);
        Step::word1.set(c, step_rec(2), (u32)k.result);
        ResultCall r = call_of(i);
        result_windows(r);
        EXPECT_EQ(rd8(c, at(S.SesInfoMsgCountA)), k.a) << "kind " << k.kind;
        EXPECT_EQ(rd8(c, at(S.SesInfoMsgCountB)), k.b) << "kind " << k.kind;
    }
}

// ---- Stage 9 ------------------------------------------------------------------

TEST_F(ResultDisplayTest, TheSplitOfADamageOverItsHitsSumsExactly) {
    // The values include ones that do not divide evenly: -7 over 4 leaves a remainder, and -1 over
    // 12 forces at least eleven parts to be 0. The last case puts a large damage on twelve hits,
    // and several seeds vary the random part.
    struct Case {
        s32 value;
        u32 hits, seed;
    } cases[] = {{-100, 3, 0x12345678}, {-100, 3, 0xFFFFFFFF}, {-7, 4, 1}, {-1, 12, 99}, {-1000, 5, 0xCAFEF00D},
                 {-29999, 12, 7}};
    kind_row(50, 0);
    ResultCall r = call_of(rec(8, 1, 50));
    for (const Case& k : cases) {
        seed_draw(k.seed);
        // Zeroing the whole array lets the last loop prove that the split writes nothing beyond
        // the requested hits.
        s16 v[RESULT_MAX_HITS] = {};
        result_split(r, k.value, k.hits, v);
        s32 sum = 0;
        for (u32 h = 0; h < k.hits; h++) {
            sum += v[h];
            // A part may be 0 but not positive. If the random spread overshoots in the early
            // parts, the balance must not be paid back as a recovery in a later one.
            EXPECT_LE(v[h], 0) << k.value << " hit " << h;
        }
        EXPECT_EQ(sum, k.value) << k.value << " over " << k.hits;
        for (u32 h = k.hits; h < RESULT_MAX_HITS; h++) EXPECT_EQ(v[h], 0);
    }
    // The spread is random: some seed gives -100 over 3 hits unequal parts.
    bool uneven = false;
    // Equal parts are impossible for -100 over 3 anyway, but the other test values check only the
    // sum and the sign. The multiplier wraps in 32 bits and spreads small loop numbers over the
    // whole seed, and the loop ends at the first uneven result.
    for (u32 seed = 1; seed < 20 && !uneven; seed++) {
        seed_draw(seed * 0x9E3779B9u);
        s16 v[RESULT_MAX_HITS] = {};
        result_split(r, -100, 3, v);
        uneven = v[0] != v[1] || v[1] != v[2];
    }
    EXPECT_TRUE(uneven);
}

TEST_F(ResultDisplayTest, AMultiHitDamageShowsOneNumberAHitAtTheAttacksInterval) {
    // The previous unit's weapon: `hits` hits, 6 frames apart (the motion
    // time row of its weapon motion).
    struct Case {
        // Zero hits still show one number, and 20 hits are cut to 12, so the damage is split over
        // 12 parts and the sum stays -100.
        u8 hits;
        u32 shown;
        // With 3 hits the last number starts at frame 13 and the wait of 20 stays. With 12 shown
        // it starts at 1 + 6 * 11 = 67, and the wait grows to 51.
        float wait;  // the end wait after (kind row flag 0x0004)
    } cases[] = {{3, 3, 20.0f}, {1, 1, 20.0f}, {0, 1, 20.0f}, {20, 12, 51.0f}};
    // The hit count is reached in two steps: item 300, passed to rec as a, leads to equipment
    // index 9, and the hits are read from equipment record 9.
    GlbItemRec::index.set(c, GlbItemRec::at(300), 9);
    wr8(c, at(S.SesMotionTimeTbl), 6);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.hits << " hits");
        calls.clear();
        seq_reset();
        GlbEquipRec::hits.set(c, GlbEquipRec::at(9), k.hits);
        // Flag 0x0100 lets the step show numbers and 0x0004 gives it an end wait, which is why
        // stepTimer matters here.
        kind_row(50, 0x0105, 8);
        u8 i = rec(8, 1, 50, 4, 0, 1, 300);
        Step::word1.set(c, step_rec(2), (u32)-100);
        Step::flags.set(c, step_rec(2), 1);
        M::stepTimer.set(c, motion_rec(8), 20.0f);
        seed_draw(0x2468ACE1);
        ResultCall r = call_of(i);
        result_numbers(r);
        std::vector<Num> n = numbers();
        ASSERT_EQ(n.size(), k.shown);
        s32 sum = 0;
        for (u32 h = 0; h < n.size(); h++) {
            EXPECT_EQ(n[h].mode, h == 0 ? 0u : 0x2000u);
            // Hit h starts at 1 + 6h, so three hits start at 1, 7 and 13. The line number rises
            // with the hit, which keeps the numbers apart on screen.
            EXPECT_EQ(n[h].delay, 1 + 6 * h);
            EXPECT_EQ(n[h].line, h);
            sum += n[h].value;
        }
        EXPECT_EQ(sum, -100);
        EXPECT_EQ(M::stepTimer.get(c, motion_rec(8)), k.wait);
    }
}

TEST_F(ResultDisplayTest, TheNumberModeAndDelayFollowTheResultTheKindAndTheStatusChanges) {
    // Each row changes as little as possible against its neighbours, so that the table reads as an
    // order of precedence: result codes first, then cures and statuses, then the plain amount.
    struct Case {
        const char* what;
        u16 kind, flags, end;
        // Negative values are damage and small positive ones recovery. For kind 50, 15000 and
        // 20000 show nothing, while 10000 and 25000 show modes 4 and 1 with value 0. Kind 110 does
        // not read these codes: 0x00010005 is shown with its amount.
        s32 result;
        // A single status replaces the mode of the amount: bit 1 turns a damage into mode 12.
        // Several leave the amount in mode 21 and add words from frame 10, two frames and one line
        // apart: bits 0, 7 and 22 give modes 11, 5 and 16 at 10, 12 and 14. Bit 3 gets no word of
        // its own, so 0x0208 adds one word, for bit 9. A cure shows its number at frame 30.
        u32 status, cures;
        // A nonzero second amount is shown instead of the result, as mode 22, and also wins over
        // the third.
        s16 second;
        // The third amount is shown, as mode 23, only while the second is zero.
        s8 third;
        // In these cases bit 0 of the step flags goes with mode 0 for a damage, and posture 2 with
        // mode 1.
        u8 step_flags, posture;
        std::vector<Num> shown;
    } cases[] = {
        {"no number flag", 50, 0x0000, 4, -5, 0, 0, 0, 0, 0, 0, {}},
        {"a miss", 50, 0x0100, 8, 15000, 0, 0, 0, 0, 0, 0, {}},
        {"a guard", 50, 0x0100, 8, 20000, 0, 0, 0, 0, 0, 0, {}},
        {"25000", 50, 0x0100, 8, 25000, 0, 0, 0, 0, 0, 0, {{1, 0, 8, 0}}},
        {"kind 29", 29, 0x0100, 4, -5, 0, 0, 0, 0, 0, 0, {{1, 0, 8, 0}}},
        {"10000", 50, 0x0100, 8, 10000, 0, 0, 0, 0, 0, 0, {{4, 0, 8, 0}}},
        {"kind 110", 110, 0x0100, 4, 0x00010005, 0x2000, 0, 0, 0, 0, 0, {{19, 5, 1, 0}}},
        {"kind 110 cured", 110, 0x0100, 4, 5, 0, 1, 0, 0, 0, 0, {{18, 5, 30, 0}}},
        {"kind 40", 40, 0x0100, 4, -5, 0, 0, 0, 0, 0, 0, {{2, 0, 8, 0}}},
        {"damage, form bit", 50, 0x0100, 8, -30, 0, 0, 0, 0, 1, 0, {{0, -30, 1, 0}}},
        {"damage", 50, 0x0100, 2, -30, 0, 0, 0, 0, 0, 0, {{0x4000, -30, 1, 0}}},
        {"posture 2", 50, 0x0100, 8, -30, 0, 0, 0, 0, 0, 2, {{1, -30, 1, 0}}},
        {"damage, one status", 50, 0x0100, 8, -30, 0x2, 0, 0, 0, 0, 0, {{12, -30, 1, 0}}},
        {"damage of kind 53: statuses as words", 53, 0x0100, 8, -30, 0x2, 0, 0, 0, 0, 0,
         {{0x4000, -30, 1, 0}, {12 | 0x8000, 0, 10, 0}}},
        {"recovery", 60, 0x0100, 4, 40, 0, 0, 0, 0, 0, 0, {{21, 40, 8, 0}}},
        {"recovery of kind 125", 125, 0x0100, 4, 40, 0, 0, 0, 0, 0, 0, {{21, 40, 1, 0}}},
        {"second recovery", 60, 0x0100, 4, 40, 0, 0, 12, 3, 0, 0, {{22, 12, 8, 0}}},
        {"third recovery", 60, 0x0100, 4, 40, 0, 0, 0, 3, 0, 0, {{23, 3, 8, 0}}},
        {"recovery, one status", 60, 0x0100, 4, 40, 0x4000, 0, 0, 0, 0, 0, {{8, 40, 10, 0}}},
        {"recovery, bit 3", 60, 0x0100, 4, 40, 0x8, 0, 0, 0, 0, 0, {{1, 40, 30, 0}}},
        {"recovery, bit 29 alone", 60, 0x0100, 4, 40, 0x20000000, 0, 0, 0, 0, 0, {{1, 40, 30, 0}}},
        {"recovery, two statuses", 60, 0x0100, 4, 40, 0x0208, 0, 0, 0, 0, 0,
         {{21, 40, 8, 0}, {6 | 0x8000, 0, 10, 0}}},
        {"recovery, three statuses", 60, 0x0100, 4, 40, 0x00400081, 0, 0, 0, 0, 0,
         {{21, 40, 8, 0}, {11 | 0x8000, 0, 10, 0}, {5 | 0x8000, 0, 12, 1}, {16 | 0x8000, 0, 14, 2}}},
        {"recovery cured", 60, 0x0100, 4, 40, 0, 4, 0, 0, 0, 0, {{18, 40, 30, 0}}},
        {"kind 75 cured", 75, 0x0100, 4, 40, 0, 4, 0, 0, 0, 0, {{20, 40, 30, 0}}},
        {"kind 35 item 63", 35, 0x0100, 4, 40, 0x3, 0, 0, 0, 0, 0, {{11 | 0x8000, 0, 10, 0}, {12 | 0x8000, 0, 12, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        seq_reset();
        kind_row(k.kind, k.flags, k.end);
        u8 i = rec(8, 1, k.kind);
        u32 s = step_rec(2);
        Step::word1.set(c, s, (u32)k.result);
        Step::word3.set(c, s, k.status);
        Step::word4.set(c, s, k.cures);
        Step::half1.set(c, s, (u16)k.second);
        Step::byte1.set(c, s, (u8)k.third);
        Step::flags.set(c, s, k.step_flags);
        // Only kind 35 needs an id: with 63 its statuses appear as words and the amount 40 is not
        // shown at all.
        Step::id.set(c, s, k.kind == 35 ? 63 : 0);
        wr8(c, at(S.SesUnitPosture) + 8, k.posture);
        ResultCall r = call_of(i);
        result_numbers(r);
        EXPECT_EQ(numbers(), k.shown);
        // The stage leaves the mode of the amount in dmg_kind for the stages after it. Kind 35 is
        // exempt because its first entry is a status word rather than an amount, and a case
        // without numbers has nothing to compare.
        if (!k.shown.empty() && k.kind != 35) {
            EXPECT_EQ(r.dmg_kind, (u16)k.shown[0].mode);
        }
    }
}

TEST_F(ResultDisplayTest, NumbersCanLengthenTheEndWait) {
    // Status 0x8 starts the number at frame 30 and no status at frame 8. A wait is raised to that
    // start only if it ends well before it: against 30, 20.0 is raised and 20.5 is kept; against
    // 8, -3 is raised and 5 is kept.
    struct Case {
        float wait;
        u32 status;
        float after;
    } cases[] = {{0.0f, 0x8, 30.0f}, {20.0f, 0x8, 30.0f}, {20.5f, 0x8, 20.5f}, {5.0f, 0, 5.0f}, {-3.0f, 0, 8.0f}};
    for (const Case& k : cases) {
        seq_reset();
        kind_row(60, 0x0104);
        u8 i = rec(8, 1, 60);
        Step::word1.set(c, step_rec(2), 40);
        Step::word3.set(c, step_rec(2), k.status);
        M::stepTimer.set(c, motion_rec(8), k.wait);
        ResultCall r = call_of(i);
        result_numbers(r);
        EXPECT_EQ(M::stepTimer.get(c, motion_rec(8)), k.after) << k.wait;
    }
}

// ---- Stage 10 -----------------------------------------------------------------

TEST_F(ResultDisplayTest, AChainOfHitsShowsItsAverageDamage) {
    // Kind 50 (-50) after one kind-49 step (-30): the average -40; a
    // positive result in the chain is left out.
    kind_row(50, 0x0100, 8);
    // kind_row mapped only kind 50, so kind 49 is pointed at the same row by hand.
    wr8(c, at(S.SesResultKindIdx) + 49, 3);
    u8 i = rec(8, 1, 50, 49, 49);
    Step::word1.set(c, step_rec(2), (u32)-50);
    Step::word1.set(c, step_rec(1), (u32)-30);
    // Left out means absent from both sum and count: (-50 - 30) / 2 is -40, while counting this
    // step would give (-50 - 30 + 10) / 3, about -23.
    Step::word1.set(c, step_rec(0), 10);
    ResultCall r = call_of(i);
    // Both stages work on the same ResultCall in their stage order, so what the number stage
    // leaves in it is there for the message stage.
    result_numbers(r);
    result_message(r);
    EXPECT_EQ(info, (std::vector<Info>{{-1, -1}}));
    // Argument 0 picks the message row: 1 for an average over a chain, 0 for the damage of a
    // single step.
    EXPECT_EQ(args(S.INFOW_SetDamageMessage, 0), (std::vector<u64>{1}));
    EXPECT_EQ((s32)args(S.INFOW_SetDamageMessage, 1).at(0), -40);
    EXPECT_EQ(rd8(c, at(S.SesInfoMsgOpen)), 1);

    // A single damage: row 0 with the amount; kind 49 alone shows none.
    for (u16 k : {55, 49}) {
        calls.clear();
        info.clear();
        seq_reset();
        kind_row(k, 0x0100, 8);
        i = rec(8, 1, k);
        Step::word1.set(c, step_rec(2), (u32)-25);
        ResultCall s = call_of(i);
        result_numbers(s);
        result_message(s);
        if (k == 55) {
            EXPECT_EQ(args(S.INFOW_SetDamageMessage, 0), (std::vector<u64>{0}));
            EXPECT_EQ((s32)args(S.INFOW_SetDamageMessage, 1).at(0), -25);
        } else {
            EXPECT_TRUE(calls_to(fn(S.INFOW_SetDamageMessage)).empty());
            EXPECT_TRUE(info.empty());
        }
    }
}

TEST_F(ResultDisplayTest, TheStepsMessageOrTheNoDamageMessages) {
    struct Case {
        const char* what;
        u16 kind, msg;
        s32 result;
        // A message about no damage needs A equal to B and not zero: 2 and 2 or 1 and 1 pass, 2
        // and 1 or 0 and 0 do not. The fixed value supplies the low four bits of the action byte.
        u8 count_a, count_b, fixed;
        // Each entry is a message and its argument. A miss opens 107 and a guard 108; an ordinary
        // hit opens none, although the counters are equal. A fixed message replaces the kind's own
        // one and has the argument -1.
        std::vector<Info> opened;
        // The flag follows the equal counters and not the opened message: it is 1 for the hit that
        // opens nothing, and stays 0 when a step's own or fixed message opens.
        u8 open;
    } cases[] = {
        {"all missed", 50, 0xFFFF, 15000, 2, 2, 0, {{107, 0}}, 1},
        {"all guarded", 64, 0xFFFE, 20000, 1, 1, 0, {{108, 0}}, 1},
        {"all missed or guarded, a hit now", 50, 0xFFFF, -4, 1, 1, 0, {}, 1},
        {"not all", 50, 0xFFFF, 15000, 2, 1, 0, {}, 0},
        {"none counted", 50, 0xFFFF, 15000, 0, 0, 0, {}, 0},
        {"a kind without the check", 46, 0xFFFF, 15000, 1, 1, 0, {}, 0},
        {"own message", 60, 120, 40, 0, 0, 0, {{120, 0x0123}}, 0},
        {"fixed message of bit 2", 60, 120, 40, 0, 0, 0x0C, {{104, -1}}, 0},
        {"fixed message of bit 0", 60, 120, 40, 0, 0, 0x0F, {{102, -1}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        info.clear();
        seq_reset();
        // The flag is cleared for each case because a 1 from an earlier case would hide that the
        // stage did not set it.
        wr8(c, at(S.SesInfoMsgOpen), 0);
        wr8(c, at(S.SesInfoMsgCountA), k.count_a);
        wr8(c, at(S.SesInfoMsgCountB), k.count_b);
        kind_row(k.kind, 0, 4, k.msg);
        // The step value 0x8123 reaches the message as 0x0123, so its top bit is not part of the
        // argument.
        u8 i = rec(8, 1, k.kind, 0, 0, 7, 0x8123);
        Step::word1.set(c, step_rec(2), (u32)k.result);
        // The lowest set bit among the low four picks the fixed message, 102 plus its number: 0x0C
        // gives 104 and 0x0F gives 102. Bits 4 and 5 are set in each case to show that they choose
        // nothing.
        Step::action.set(c, step_rec(2), (u8)(k.fixed | 0x30));
        ResultCall r = call_of(i);
        result_message(r);
        EXPECT_EQ(info, k.opened);
        EXPECT_EQ(rd8(c, at(S.SesInfoMsgOpen)), k.open);
    }
}

// ---- Stage 11 -----------------------------------------------------------------

TEST_F(ResultDisplayTest, CuresRemoveTheirLastingEffects) {
    wr16(c, at(S.SesCureMotionTbl), 15);
    wr16(c, at(S.SesCureMotionTbl) + 2, 16);
    // 0x00100000 is in all three masks: every effect goes; effect 32 comes
    // back for the moment between rules 2 and 3.
    kind_row(60, 0);
    u8 i = rec(2, 7, 60);
    Step::word4.set(c, step_rec(2), 0x00100000);
    // All three lower bits are lit but the effect2 slot is empty. Removing handle 6 for bit 1
    // while bit 2 is still lit creates effect 32 as handle 72, and the rule for bit 2 deletes it
    // at once, hence 5, 6, 72. Bit 3 stays lit, which is why no cure motion plays.
    slots(2, 0x0F, 5, 6, 255);
    ResultCall r = call_of(i);
    result_cures(r);
    EXPECT_EQ(args(S.SEF_FuncDelete, 0), (std::vector<u64>{5, 6, 72}));
    EXPECT_EQ(M::shown.get(c, motion_rec(2)), 0x08);
    EXPECT_EQ(M::effect0.get(c, motion_rec(2)), 255);
    EXPECT_EQ(M::effect4.get(c, motion_rec(2)), 255);
    EXPECT_EQ(M::effect2.get(c, motion_rec(2)), 255);
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotion)).empty());

    // 0x4 with effects 31 and 32 held: 31 gives way to 32, bit 2 stays, and
    // the cure motion plays (bit 3 clear); an enemy of model class 2 takes
    // the second motion.
    for (u32 special : {0u, 2u}) {
        calls.clear();
        seq_reset();
        enemy_model_kind[8] = special;
        i = rec(8, 1, 60);
        Step::word4.set(c, step_rec(2), 0x4);
        // Bits 1 and 2 are lit but only effect 31 is present, as handle 6. The cure clears bit 1
        // and deletes 6; bit 2 then needs its own effect, so 72 lands in effect2.
        slots(8, 0x06, 255, 6, 255);
        ResultCall s = call_of(i);
        result_cures(s);
        EXPECT_EQ(args(S.SEF_FuncDelete, 0), (std::vector<u64>{6}));
        EXPECT_EQ(M::shown.get(c, motion_rec(8)), 0x04);
        EXPECT_EQ(M::effect2.get(c, motion_rec(8)), 72);
        EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{special ? 16u : 15u}));
    }

    // Kind 110 cures nothing here; bits 21-25 clear bit 3 only.
    calls.clear();
    seq_reset();
    kind_row(110, 0);
    i = rec(2, 7, 110);
    Step::word4.set(c, step_rec(2), 0x00100007);
    // All slots are filled so that any deletion by kind 110 would show up in the calls. The lit
    // bits also serve the next case, which does not set them again.
    slots(2, 0x0F, 5, 6, 7);
    ResultCall n = call_of(i);
    result_cures(n);
    EXPECT_TRUE(calls.empty());
    seq_reset();
    i = rec(2, 7, 60);
    // Bit 22 turns the 0x0F left by the kind 110 case into 0x07. This works only because that case
    // changed nothing and the reset keeps the motion record.
    Step::word4.set(c, step_rec(2), 0x00400000);
    ResultCall b = call_of(i);
    result_cures(b);
    EXPECT_EQ(M::shown.get(c, motion_rec(2)), 0x07);
    EXPECT_TRUE(calls.empty());
}

// ---- Stage 12 -----------------------------------------------------------------

TEST_F(ResultDisplayTest, KindFortySixHidesTheOtherSideBelowTheStage) {
    kind_row(46, 0);
    wr8(c, at(S.SesUnitPresence) + 7, 1);  // off the stage: stays
    wr8(c, at(S.SesUnitPresence) + 8, 3);  // off, but kept in the walks: hidden
    wr32(c, unit_rec(9), (u32)-1);         // no model: skipped
    // The acting unit is a player, so the enemies are the side to hide. Of units 6 to 10, 7 is off
    // the stage and 9 has no model, which leaves 6, 8 and 10 at height -500, each with its second
    // model.
    u8 i = rec(1, 7, 46);
    ResultCall r = call_of(i);
    result_placement(r);
    for (u32 u = 0; u < 11; u++) {
        float y = u == 6 || u == 8 || u == 10 ? -500.0f : 0.0f;
        EXPECT_EQ(pos(20 + u, 1), y) << "unit " << u;
        EXPECT_EQ(pos(60 + u, 1), y) << "unit " << u;
    }
}

TEST_F(ResultDisplayTest, TheTurnTowardTheAttackerIsSignedBySide) {
    // Unit at the origin facing (0, 0, -1)... its reference point straight
    // ahead; the aim of attacker p to its right (x > 0): acos(0.6) of a turn.
    struct Case {
        // The same aim gives opposite signs on the two sides, and mirroring the aim flips the sign
        // again, so the four cases cover each combination.
        u8 unit;
        float aim_x, sign;
    } cases[] = {{1, 4.0f, -1.0f}, {8, 4.0f, 1.0f}, {1, -4.0f, 1.0f}, {8, -4.0f, -1.0f}};
    wr8(c, at(S.SesTurnEnable), 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << (int)k.unit << " aim " << k.aim_x);
        seq_reset();
        kind_row(18, 0);
        u32 m = motion_rec(k.unit);
        M::flags.set(c, m, 0);
        // Unit and reference point share the height 0.3, so only the ground directions count in
        // the angle.
        for (u32 q = 0; q < 3; q++) wr32(c, m + 40 + 4 * q, float_bits(q == 1 ? 0.3f : 0.0f));
        u32 ref = at(S.SesFaceRefPos) + 12 * k.unit;
        wr32(c, ref, float_bits(0.0f));
        wr32(c, ref + 4, float_bits(0.3f));
        wr32(c, m + 48, float_bits(3.0f));  // z: the reference point lies at -z
        u32 side = k.unit >= 6 ? k.unit - 6u : k.unit;
        // Each attacker has a row of 40 bytes, five entries of x and z, indexed by the unit's
        // place within its own side. Row 5 matches the attacker passed to rec; unit 8 uses entry
        // 2.
        u32 aim = at(S.SesTurnAimTbl) + 40 * 5 + 8 * side;
        wr32(c, aim, float_bits(k.aim_x));
        wr32(c, aim + 4, float_bits(0.0f));
        u8 i = rec(k.unit, 5, 18, 0, 0, 5);
        ResultCall r = call_of(i);
        result_placement(r);
        // A = (0, 0, -1), B = (0.8, 0, -0.6) for aim x 4: dot 0.6.
        float t = fpu_div(std::acos(0.6f), 6.2831855f);
        // Bit 0x4 marks a running turn. The angle is counted in full turns and spread over 10
        // frames: acos(0.6) is about 0.9273 radians, or 0.1476 of a turn, so the rate is about
        // 0.01476 a frame.
        EXPECT_EQ(M::flags.get(c, m) & 0x4, 0x4);
        EXPECT_EQ(M::turnTime.get(c, m), 10.0f);
        EXPECT_NEAR(M::turnRate.get(c, m), k.sign * t / 10.0f, 1e-6f);
    }
}

TEST_F(ResultDisplayTest, TheTurnNeedsItsKindsItsSwitchAndALengthToTurnBy) {
    struct Case {
        // Kind 29 turns only after certain kinds: 4 and 5 qualify in the table, 6 does not. The
        // last case puts the reference point on the unit itself, which leaves a vector of length
        // zero that cannot be normalised.
        u16 kind, p1;
        u8 enable;
        bool on_point, turns;
    } cases[] = {{18, 0, 1, false, true},  {41, 0, 1, false, true},  {29, 4, 1, false, true},
                 {29, 5, 1, false, true},  {29, 6, 1, false, false}, {50, 0, 1, false, false},
                 {18, 0, 0, false, false}, {18, 0, 1, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " after " << k.p1);
        seq_reset();
        wr8(c, at(S.SesTurnEnable), k.enable);
        kind_row(k.kind, 0);
        u32 m = motion_rec(2);
        M::flags.set(c, m, 0);
        // Clearing the time first makes a final 0.0 mean that the stage did not touch the turn.
        M::turnTime.set(c, m, 0.0f);
        for (u32 q = 0; q < 3; q++) wr32(c, m + 40 + 4 * q, 0);
        // The reference point: the unit's own place (A of length 0) or ahead.
        wr32(c, at(S.SesFaceRefPos) + 24, float_bits(k.on_point ? 0.0f : 1.0f));
        wr32(c, at(S.SesTurnAimTbl) + 40 * 5 + 16, float_bits(2.0f));
        u8 i = rec(2, 5, k.kind, k.p1, 0, 5);
        ResultCall r = call_of(i);
        result_placement(r);
        EXPECT_EQ((M::flags.get(c, m) & 0x4) != 0, k.turns);
        EXPECT_EQ(M::turnTime.get(c, m), k.turns ? 10.0f : 0.0f);
    }
}

TEST_F(ResultDisplayTest, AFadeOutTakesTheUnitsWeaponHandsAndEffects) {
    kind_row(98, 0);
    B3DModel::flags.set(c, model(62), 1);
    // The middle slot is empty, so exactly the handles 5 and 7 may be deleted; 255 must not be
    // passed on as a handle.
    slots(2, 0x05, 5, 255, 7);
    u8 i = rec(2, 7, 98);
    ResultCall r = call_of(i);
    result_placement(r);
    u32 m = motion_rec(2);
    EXPECT_EQ(M::flags.get(c, m) & 0x8, 0x8);
    // Count and length start equal, so the fade begins with all 24 frames still ahead. The
    // material alpha starts at 255 here and at 0 for the fade-in of kind 74.
    EXPECT_EQ(M::fadeCount.get(c, m), 24);
    EXPECT_EQ(M::fadeLength.get(c, m), 24);
    auto alpha = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(alpha[0].a[0], 22u);
    EXPECT_EQ((s32)alpha[0].a[1], -1);
    EXPECT_EQ(alpha[0].a[2], 1u);
    auto mat = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(mat.size(), 1u);
    EXPECT_EQ(mat[0].a[0], 255u);
    EXPECT_EQ(mat[0].a[1], 22u);
    EXPECT_EQ(args(S.SEF_WeaponEraseCustomVREK, 1), (std::vector<u64>{0}));
    EXPECT_EQ(B3DModel::flags.get(c, model(62)) & 1, 0);
    // The hand argument is 2 for a fading unit, 1 for joined hands and 0 for hands apart.
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{2}));
    EXPECT_EQ(args(S.SEF_FuncDelete, 0), (std::vector<u64>{5, 7}));
    EXPECT_EQ(M::shown.get(c, m), 0);
}

TEST_F(ResultDisplayTest, KindSeventyFourJoinsHandsOrFadesInAnEnemyWithMotionsOfItsOwn) {
    kind_row(74, 0);
    ResultCall r = call_of(rec(2, 7, 74));
    result_placement(r);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{1}));
    EXPECT_EQ(M::flags.get(c, motion_rec(2)) & 0x10, 0);

    calls.clear();
    seq_reset();
    // Model kind 2 marks an enemy with motions of its own. It keeps its hand model and fades in
    // over 30 frames from alpha 0, with the visible bit of model 29 set at the start so that the
    // fade can be seen.
    enemy_model_kind[9] = 2;
    ResultCall e = call_of(rec(9, 1, 74));
    result_placement(e);
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    EXPECT_EQ(M::flags.get(c, motion_rec(9)) & 0x10, 0x10);
    EXPECT_EQ(M::fadeCount.get(c, motion_rec(9)), 30);
    auto mat = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(mat.size(), 1u);
    EXPECT_EQ(mat[0].a[0], 0u);
    EXPECT_EQ(mat[0].a[1], 29u);
    EXPECT_EQ(B3DModel::flags.get(c, model(29)) & 1, 1);
}

// ---- Stage 13 -----------------------------------------------------------------

TEST_F(ResultDisplayTest, BlurAndShakeByKindAndThePhaseBecomesOne) {
    // Kinds 76 and 83 lie just outside the range that blurs. Within it, only 78 and 82 of the
    // tested kinds shake as well. The phase must become 1 even when a kind does neither.
    struct Case {
        u16 kind;
        size_t blurs, shakes;
    } cases[] = {{76, 0, 0}, {77, 1, 0}, {78, 1, 1}, {80, 1, 0}, {82, 1, 1}, {83, 0, 0}};
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        kind_row(k.kind, 0);
        u8 i = rec(2, 7, k.kind);
        ResultCall r = call_of(i);
        result_blur_shake(r);
        EXPECT_EQ(calls_to(fn(S.SES_RgstBlur)).size(), k.blurs) << k.kind;
        EXPECT_EQ(args(S.SEC_StartCameraVibration, 0), (k.shakes ? std::vector<u64>{10} : std::vector<u64>{}));
        EXPECT_EQ(seq_phase(i), 1);
    }
}

// ---- The unit restore ---------------------------------------------------------

TEST_F(ResultDisplayTest, TheRestoreRunsOnlyBeforeAKind45StepAgainstAMarkedEnemy) {
    // The restore needs all three conditions together: a fitting kind, a next step of kind 45 and
    // a marked enemy. Each of the last three cases breaks one of them. The callback is counted
    // because it is set once for each of the 11 units.
    struct Case {
        u16 kind, next;
        u32 type;
        bool runs;
    } cases[] = {{77, 45, 1, true}, {82, 45, 1, true}, {79, 45, 1, false}, {78, 44, 1, false}, {78, 45, 0, false}};
    for (u32 e = 0; e < 5; e++) enemy(e, 40);
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        kind_row(k.kind, 0);
        enemy_type[7] = k.type;
        u8 i = rec(2, 7, k.kind);
        Step::kind.set(c, step_rec(3), k.next);
        ResultCall r = call_of(i);
        result_restore(r);
        EXPECT_EQ(calls_to(fn(S.SES_SetModelCallback)).size(), k.runs ? 11u : 0u) << k.kind << " " << k.next;
    }
}

TEST_F(ResultDisplayTest, TheRestorePutsEveryUnitBackInPlace) {
    kind_row(78, 0);
    enemy_type[7] = 1;
    party(0, 0, 3);
    // The equipment entries are pairs of halfwords, a state and an item. State 0 marks the held
    // weapon; 1 and 3 in these tests mark entries that are not held.
    wr16(c, GlbVrekRec::at(3) + GlbVrekRec::equip, 0);
    wr16(c, GlbVrekRec::at(3) + GlbVrekRec::equip + 2, 500);
    GlbItemRec::index.set(c, GlbItemRec::at(500), 44);
    for (u32 e = 0; e < 5; e++) enemy(e, 40);
    for (u32 k = 0; k < 6; k++) wr16(c, GlbEnemyVrekRec::at(0) + GlbEnemyVrekRec::equip + 4 * k, 1);  // none held
    wr32(c, unit_rec(1), (u32)-1);           // no model: skipped
    wr8(c, at(S.SesUnitPresence) + 2, 1);    // off the stage: hands apart
    wr8(c, at(S.SesUnitPresence) + 7, 1);    // off the stage: skipped
    wr8(c, at(S.SesUnitPresence) + 8, 3);    // off, kept in the walks
    enemy_model_kind[10] = 2;
    for (u32 u = 0; u < 11; u++) {
        // Unit u gets (10u, 10u + 1, 10u + 2), so a value copied from the wrong unit or coordinate
        // cannot match.
        for (u32 k = 0; k < 3; k++) wr32(c, at(S.SesUnitHomePosTbl) + 12 * u + 4 * k, float_bits((float)(10 * u + k)));
        M::lookAtSlot.set(c, motion_rec(u), 255);
        M::shown.set(c, motion_rec(u), 0);
    }
    // Only unit 0 holds a callback slot, so one clear call with slot 2 is expected before the new
    // callback; the 255 of the others must cause none.
    M::lookAtSlot.set(c, motion_rec(0), 2);
    M::shown.set(c, motion_rec(0), 0x04);
    M::shown.set(c, motion_rec(6), 0x02);
    u8 i = rec(2, 7, 78);
    Step::kind.set(c, step_rec(3), 45);
    ResultCall r = call_of(i);
    result_restore(r);

    // Unit 1 is left out for want of a model and enemy 7 for being off the stage. Unit 2 is off
    // the stage too but is restored, because that mark alone excludes only enemies; enemy 8
    // returns through its second presence bit.
    std::vector<u64> restored{0, 2, 3, 4, 5, 6, 8, 9, 10};
    EXPECT_EQ(args(S.SES_SetModelCallback, 0), restored);
    for (const FakeCall& f : calls_to(fn(S.SES_SetModelCallback))) EXPECT_EQ(f.a[1], fn(S.SES_LookAtCB));
    EXPECT_EQ(args(S.SES_ClearModelCallback, 0), (std::vector<u64>{0}));
    EXPECT_EQ(args(S.SES_ClearModelCallback, 1), (std::vector<u64>{2}));
    // The player units' held weapons (unit 0's of model index 44); the
    // enemies hold none and show nothing.
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 0), (std::vector<u64>{0, 2, 3, 4, 5}));
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1).at(0), 44u);
    // Hands: joined but for unit 2 off the stage and enemy 8 (off, kind 0).
    EXPECT_EQ(args(S.SES_ChangeHandModel, 0), restored);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{1, 0, 1, 1, 1, 1, 0, 1, 1}));
    for (u32 u : {0u, 8u}) {
        u32 m = motion_rec(u);
        EXPECT_EQ(B3DModel::flags.get(c, model(20 + u)) & 1, 1);
        EXPECT_EQ(B3DModel::flags.get(c, model(60 + u)) & 1, 1);
        for (u32 k = 0; k < 3; k++) {
            EXPECT_EQ(pos(20 + u, k), (float)(10 * u + k));
            EXPECT_EQ(ld<float>(c, m + 40 + 4 * k), (float)(10 * u + k));
            EXPECT_EQ(pos(80 + u, k), 7.0f + (float)k);
        }
        EXPECT_EQ(M::faceUnit.get(c, m), u);
        EXPECT_EQ(M::lookAtSlot.get(c, m), 3);
    }
    EXPECT_EQ(B3DModel::flags.get(c, model(21)) & 1, 0);
    EXPECT_EQ(B3DModel::flags.get(c, model(27)) & 1, 0);
    // Bit 0x80 is added only where a lasting effect is shown: 0x04 becomes 0x84 and 0x02 becomes
    // 0x82, while unit 3 with nothing shown stays 0.
    EXPECT_EQ(M::shown.get(c, motion_rec(0)), 0x84);
    EXPECT_EQ(M::shown.get(c, motion_rec(6)), 0x82);
    EXPECT_EQ(M::shown.get(c, motion_rec(3)), 0x00);
}

TEST_F(ResultDisplayTest, TheRestoreShowsAnEnemysWeaponUnlessItHasMotionsOfItsOwn) {
    // Enemies 6 and 7 hold item 500 (model index 44); 7 has motions of its
    // own (model kind 2) and shows none; 8, off the stage but kept in the
    // walks, joins its hands for a model kind other than 0.
    kind_row(77, 0);
    enemy_type[7] = 1;
    // Without player models, the recorded lists contain enemies only.
    for (u32 u = 0; u < 6; u++) wr32(c, unit_rec(u), (u32)-1);  // no player unit
    GlbItemRec::index.set(c, GlbItemRec::at(500), 44);
    for (u32 e = 0; e < 5; e++) enemy(e, 40);
    for (u32 k = 0; k < 6; k++) {
        // Only entry 1 has state 0, so model index 44 appears only if the restore searches the
        // entries for the held one instead of taking the first.
        wr16(c, GlbEnemyVrekRec::at(0) + GlbEnemyVrekRec::equip + 4 * k, k == 1 ? 0 : 3);
        wr16(c, GlbEnemyVrekRec::at(0) + GlbEnemyVrekRec::equip + 4 * k + 2, k == 1 ? 500 : 1);
    }
    enemy_model_kind[7] = 2;
    enemy_model_kind[8] = 1;
    wr8(c, at(S.SesUnitPresence) + 8, 3);
    u8 i = rec(2, 7, 77);
    Step::kind.set(c, step_rec(3), 45);
    ResultCall r = call_of(i);
    result_restore(r);
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 0), (std::vector<u64>{6, 8, 9, 10}));
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1), (std::vector<u64>{44, 44, 44, 44}));
    // Enemy 7 shows no weapon but still joins its hands, and so does enemy 8, whose model kind is
    // 1 here; with kind 0 in the test before, its hands stayed apart.
    EXPECT_EQ(args(S.SES_ChangeHandModel, 0), (std::vector<u64>{6, 7, 8, 9, 10}));
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{1, 1, 1, 1, 1}));
}
}  // namespace

namespace {
// ---- The whole routine --------------------------------------------------------

TEST_F(ResultDisplayTest, AStepOfKind82ShowsItsNumberBlursShakesAndRestoresBeforeItsFollowUp) {
    for (const Off* r : {&S.SEC_StartEnshutsuCamera, &S.SEC_SetCommandCamera, &S.SES_RgstSound, &S.SEF_FuncRgst2,
                         &S.SES_StartMotion, &S.INFOW_Close, &S.SES_NextMotionAnim})
        record(*r);
    for (u32 e = 0; e < 5; e++) enemy(e, 40);
    // A sound of -1 marks a slot as holding none, so the routine finds no sound left over from
    // other work.
    for (u32 k = 0; k < 4; k++) SesSoundSlot::sound.set(c, at(S.SesSoundSlot) + SesSoundSlot::SIZE * k, -1);
    kind_row(82, 0x0100, 9);  // ends at once
    u32 row = at(S.SesResultKindTbl) + 48;
    // These writes must follow kind_row, which zeroes the row.
    wr16(c, row + 4, 0xFFFF);   // no motion
    wr16(c, row + 6, 0xFFFF);   // no camera
    wr16(c, row + 10, 0xFFFF);  // no sound
    enemy_type[7] = 1;
    u8 i = rec(2, 7, 82, 0, 0, 2);
    Step::word1.set(c, step_rec(2), 40);
    Step::kind.set(c, step_rec(3), 45);
    // Here the game routine itself runs from its entry with the record's index, so one call has to
    // pass through the stages tested singly above, and through the end of the step.
    run(S.SES_PlayResultSeq, {i});
    EXPECT_EQ(numbers(), (std::vector<Num>{{21, 40, 8, 0}}));
    EXPECT_EQ(calls_to(fn(S.SES_RgstBlur)).size(), 1u);
    EXPECT_EQ(args(S.SEC_StartCameraVibration, 0), (std::vector<u64>{10}));
    EXPECT_EQ(calls_to(fn(S.SES_SetModelCallback)).size(), 11u);
    // The record must be gone after this single call, because the end condition of the row is met
    // at once.
    EXPECT_EQ(seq_count(), 0);
}
}  // namespace

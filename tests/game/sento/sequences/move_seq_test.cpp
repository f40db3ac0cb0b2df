// The unit movement sequence: the start delay, the start-up bodies chosen
// through the kind table, the moving windows and arrival, the hold, the
// withdrawal and its release, the melee approach's weapon classes, turn and
// duel, and the swap of a unit's model.
#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/sento/sequences/seq_view.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
using M = SesMotionRec;
using HM = SesUnitMotionModelRec;

// Runs SES_PlayMoveSeq one call at a time against faked engine calls. A test writes a step record,
// starts a sequence with matching values, then sets the motion time and calls play(). The fakes
// log each call, and the members motion_answer, camera_answer and melee_items steer their answers.
// Results are read from the call log, the actor's motion record and the position in its model
// matrices.
class MoveSeqTest : public SequenceFixture {
protected:
    // Units from 6 up are enemies, so the default pair is a player acting on an enemy. Tests of
    // enemy actors use unit 8 or swap the two.
    static constexpr u8 ACT = 1, TARGET = 7;
    static constexpr s32 ACT_MODEL = 100, ACT_SUB = 120, TARGET_MODEL = 110;

    void SetUp() override {
        SequenceFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this test
        // the lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        // Kinds name no move unless listed here.
        for (u32 k = 2; k < 90; k++) kind_body(k, S.SesMoveBodyNone);
        kind_body(3, S.SesMoveBodyForward);
        kind_body(4, S.SesMoveBodyApproach);
        // Kinds 4 and 89 share the approach body, and the four withdrawal kinds share another. The
        // shared bodies must therefore read the kind again to tell their variants apart.
        kind_body(89, S.SesMoveBodyApproach);
        for (u32 k : {13u, 15u, 71u, 72u}) kind_body(k, S.SesMoveBodyWithdraw);
        kind_body(14, S.SesMoveBodyChargeStep);
        kind_body(43, S.SesMoveBodyHold);
        kind_body(6, S.SesMoveBodyToCell);
        kind_body(7, S.SesMoveBodyStep);
        kind_body(16, S.SesMoveBodyEscort);

        for (const Off* row :
             {&S.SES_SetMotion, &S.SES_RgstSound, &S.INFOW_Open, &S.INFOW_Close, &S.SNTZENEIW_ChangeCharge,
              &S.SNTKOEIW_ChangeCharge, &S.SEF_DamageNumDisp, &S.SEF_FuncDelete,
              &S.SEF_WeaponLocasDispStart, &S.SEF_WeaponLocasDispEnd, &S.SEF_WeaponDispCustomVREK,
              &S.SEF_WeaponEraseCustomVREK, &S.SES_ChangeHandModel, &S.SEF_SetWeaponLocasDispCB})
            record(*row);
        // The member is read at the time of the call, so a test can let the motion run with 0 and
        // end it later with 2.
        fake(fn(S.SES_NextMotionAnim), [this](EeCtx* c) { ret(c, motion_answer); }, "SES_NextMotionAnim");
        fake(fn(S.SEC_StartEnshutsuCamera), [this](EeCtx* c) { ret(c, camera_answer); }, "SEC_StartEnshutsuCamera");
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) { ret(c, melee_items.count(arg<u16>(c, 0)) ? 1 : 0); },
             "SES_KakutoFileLoadCheck");
        // Answers from the unit record as it stands at the call, so a model changed in the middle
        // of a test is seen by later calls.
        fake(fn(S.SES_GetModelID), [this](EeCtx* c) { ret(c, SesUnitRec::model.get(c, unit_rec(arg<u8>(c, 0)))); },
             "SES_GetModelID");
        // The slot answered is 40 plus the effect number, for example 71 for effect 31, so a
        // stored slot can be told from the effect number.
        fake(fn(S.SEF_FuncRgst), [](EeCtx* c) { ret(c, 40 + arg<u16>(c, 0)); }, "SEF_FuncRgst");
        // The translation moves the matrix's position by the vector.
        fake(main_call(&DllMainCalls::B3D_TranslateObject), [](EeCtx* c) {
            // Both arguments are addresses. The position is the fourth row of the matrix, 12
            // floats or 48 bytes in, so just that row is changed.
            u32 m = arg(c, 0), v = arg(c, 1);
            for (u32 k = 0; k < 3; k++)
                st<float>(c, m + 48 + 4 * k, fpu_add(ld<float>(c, m + 48 + 4 * k), ld<float>(c, v + 4 * k)));
        }, "B3D_TranslateObject");
        // The look-at and the trail keep what their pointers show at the call.
        fake(
            addr_of::B3D_SetMatrixLookAt,
            [this](EeCtx* c) {
                // The point is copied here because its address may be working storage that holds
                // something else by the time the test looks.
                looks.push_back({arg(c, 0), get3(arg(c, 1)), arg(c, 2)});
            },
            "B3D_SetMatrixLookAt");
        fake(fn(S.SEF_FuncRgst2), [this](EeCtx* c) {
            // The scale and the colour arrive by address and are read at once; the delay is passed
            // as a plain value in argument 7.
            trails.push_back({get3(arg(c, 4)), rd32(c, arg(c, 5)), arg(c, 7)});
        }, "SEF_FuncRgst2");
        fake(addr_of::B3D_MatrixUpdate, {}, "B3D_MatrixUpdate");

        for (u32 u = 0; u < 11; u++) {
            // Each unit starts without a body model or sub-model, and the actor and the target
            // then get theirs. A test that uses another unit must give it a model itself.
            SesUnitRec::model.set(c, unit_rec(u), -1);
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 0xFFFFFFFFu);
        }
        SesUnitRec::model.set(c, unit_rec(ACT), ACT_MODEL);
        wr32(c, at(S.SesUnitSubModelTbl) + 4 * ACT, (u32)ACT_SUB);
        SesUnitRec::model.set(c, unit_rec(TARGET), TARGET_MODEL);
        // The sub-model starts drawn, so a withdrawal that hides it makes a visible change to bit
        // 0.
        B3DModel::flags.set(c, model(ACT_SUB), 1);
        put_file(16743, {1, 2, 3, 4});
    }

    // The table begins at kind 2, so kind 3 is its second word, at offset 4. A kind below 2 would
    // write in front of the table.
    void kind_body(u32 kind, const Off& label) { wr32(c, at(S.SesMoveStartTbl) + 4 * (kind - 2), at(label)); }
    void put3(u32 a, float x, float y, float z) {
        st<float>(c, a, x);
        st<float>(c, a + 4, y);
        st<float>(c, a + 8, z);
    }
    std::vector<float> get3(u32 a) const { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
    static u32 pos_of(u32 mrec) { return mrec + M::standPos.off; }
    static u32 matrix_pos(s32 slot) { return model_matrix(slot) + 48; }

    // One call of the routine with the actor's motion at time t.
    void play(u8 i, float t) {
        // The time is set on ACT's motion record whatever unit the sequence moves. Tests with
        // another actor that depend on the time write it themselves and call run().
        M::time.set(c, motion_rec(ACT), t);
        run(S.SES_PlayMoveSeq, {i});
    }
    // A melee weapon item whose parts row has weapon class `cls`.
    u16 weapon(u16 item, u8 cls) {
        // All items made here share index 5, so they share one weapon class byte and the last call
        // decides the class of them all.
        GlbItemRec::index.set(c, GlbItemRec::at(item), 5);
        wr8(c, at(S.SesWeaponClassTbl) + 5, cls);
        return item;
    }
    size_t count(const Off& row) const { return calls_to(fn(row)).size(); }
    // The calls of the start-up's rows in order, as "Name(a0,a1,..)".
    std::string log() const {
        struct Row {
            const Off* row;
            int args;
        } rows[] = {{&S.SES_SetMotion, 4},           {&S.SES_GetEnemyModelKind, 1}, {&S.SEC_StartEnshutsuCamera, 5},
                    {&S.INFOW_Open, 2},              {&S.SNTZENEIW_ChangeCharge, 2}, {&S.SNTKOEIW_ChangeCharge, 2},
                    {&S.SES_RgstSound, 2},           {&S.SEF_DamageNumDisp, 5},      {&S.SES_NextMotionAnim, 4}};
        std::string out;
        for (const FakeCall& k : calls) {
            if (k.addr == addr_of::B3D_SetMatrixLookAt) out += "LookAt ";
            for (const Row& r : rows) {
                if (k.addr != fn(*r.row)) continue;
                out += r.row->name;
                for (int n = 0; n < r.args; n++) out += (n ? "," : "(") + std::to_string((s32)k.a[n]);
                out += ") ";
            }
        }
        return out;
    }

    struct Look {
        u32 matrix;
        std::vector<float> point;
        u32 up;
    };
    struct Trail {
        std::vector<float> scale;
        u32 colour, delay;
    };
    // Emptied by the tests themselves, since clearing calls does not clear looks or trails.
    std::vector<Look> looks;
    std::vector<Trail> trails;
    s32 motion_answer = 0, camera_answer = 0;
    std::set<u16> melee_items;
};

TEST_F(MoveSeqTest, StartDelayIsTestedFirstAndTheStartUpPlaysAMovingFrame) {
    step(0, ACT, 0, 3);
    // The delay of 2 uses up two calls with no motion set and the phase still 0. The third call
    // does the start-up.
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 3, .delay = 2.0f});
    play(i, 0.0f);
    play(i, 0.0f);
    EXPECT_EQ(count(S.SES_SetMotion), 0u);
    EXPECT_EQ(seq_phase(i), 0);
    play(i, 0.0f);
    ASSERT_EQ(count(S.SES_SetMotion), 1u);
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion))[0].a[1], 2u);
    EXPECT_EQ(count(S.SES_NextMotionAnim), 1u);  // the first moving frame in the start-up call
    EXPECT_EQ(seq_phase(i), 1);
}

// The start-up bodies' calls in order, the movement per frame step toward
// their destination and the frames; the first moving frame follows.
TEST_F(MoveSeqTest, StartUpBodiesCallsAndMovement) {
    // The expected logs also show the variants inside a body. An enemy is asked for its model
    // class and gets motion 1 for class 2 in kind 3. The charge gauge is changed for the player
    // but not for enemy 8.
    struct Case {
        u16 kind;
        u8 unit;
        u32 model_kind;
        const Off* dest;
        std::string log;
    } cases[] = {
        {3, ACT, 0, &S.SesMoveDestTbl2,
         "SES_SetMotion(1,2,1,255) SEC_StartEnshutsuCamera(6,1,1,-32763,0) SES_RgstSound(293,11) "
         "SES_RgstSound(294,21) SES_NextMotionAnim(1,0,1,255) "},
        {3, 8, 2, &S.SesMoveDestTbl2,
         "SES_GetEnemyModelKind(8) SES_SetMotion(8,1,1,255) SEC_StartEnshutsuCamera(6,8,8,-32763,0) "
         "SES_RgstSound(293,11) SES_RgstSound(294,21) SES_NextMotionAnim(8,0,1,255) "},
        {14, ACT, 0, &S.SesMoveDestTbl4,
         "SES_SetMotion(1,2,1,255) INFOW_Open(96,0) SNTZENEIW_ChangeCharge(1,-3) "
         "SEC_StartEnshutsuCamera(10,1,1,-32763,0) SES_RgstSound(293,11) SES_RgstSound(294,21) "
         "SEF_DamageNumDisp(1,4,0,5,0) SES_NextMotionAnim(1,0,1,255) "},
        {14, 8, 0, &S.SesMoveDestTbl4,
         "SES_GetEnemyModelKind(8) SES_SetMotion(8,2,1,255) INFOW_Open(96,0) "
         "SEC_StartEnshutsuCamera(10,8,8,-32763,0) SES_RgstSound(293,11) SES_RgstSound(294,21) "
         "SEF_DamageNumDisp(8,4,0,5,0) SES_NextMotionAnim(8,0,1,255) "},
        {16, ACT, 0, &S.SesMoveDestTbl6,
         "SES_SetMotion(1,2,1,255) SNTKOEIW_ChangeCharge(2,-3) SES_RgstSound(293,11) SES_RgstSound(294,21) "
         "SES_NextMotionAnim(1,0,1,255) "},
        {7, ACT, 0, &S.SesMoveDestTbl7,
         "SES_SetMotion(1,1,1,255) SES_RgstSound(293,11) SES_RgstSound(294,21) SES_NextMotionAnim(1,0,1,255) "},
        {43, ACT, 0, &S.SesMoveDestTbl8,
         "SES_SetMotion(1,2,1,255) SES_RgstSound(293,11) SES_RgstSound(294,21) "},
        {6, ACT, 0, nullptr, "SES_SetMotion(1,1,1,255) LookAt LookAt SES_NextMotionAnim(1,0,1,255) "},
    };
    fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) { ret(c, enemy_model_kind[arg<u8>(c, 0)]); },
         "SES_GetEnemyModelKind");
    // The escort step changes the charge of this slot and not that of the unit, which is why its
    // log shows SNTKOEIW_ChangeCharge(2,-3).
    wr8(c, at(S.SesEscortSlot), 2);
    // Kind 6 turns both units toward the cell, so the second unit, 3, needs a model of its own.
    SesUnitRec::model.set(c, unit_rec(3), 103);
    // Body 1's cell: row of the unit, cell 3 (the second unit's number).
    st<float>(c, at(S.SesCellPosTbl) + 40 * ACT + 8 * 3, 11.0f);
    // A row is 40 bytes and a cell is 8, so row 1 cell 3 starts at 40 + 24 = 64. A cell holds x
    // and z only; the expected height 0.3 does not come from it.
    st<float>(c, at(S.SesCellPosTbl) + 40 * ACT + 8 * 3 + 4, 21.0f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind * 100 + k.unit);
        calls.clear();
        looks.clear();
        seq_reset();
        enemy_model_kind[8] = k.model_kind;
        u32 mrec = motion_rec(k.unit);
        // From (1, 0.3, 1) to (11, 0.3, 21) over 10 frames gives the step (1, 0, 2) checked below.
        // The same numbers serve all the bodies although each reads its destination from its own
        // table.
        put3(pos_of(mrec), 1.0f, 0.3f, 1.0f);
        if (k.dest) put3(at(*k.dest) + 12 * k.unit, 11.0f, 0.3f, 21.0f);
        u32 srec = step(0, k.unit, 3, k.kind, 0x8005);
        // Stored as the byte 253 and expected as -3 in the charge calls, so the field must be read
        // as signed.
        SesStepRec::byte2.set(c, srec, (u8)-3);
        SesStepRec::word2.set(c, srec, 10);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = 3, .kind = k.kind, .a = 0x8005});
        play(i, 0.0f);
        EXPECT_EQ(log(), k.log);
        EXPECT_EQ(get3(mrec + M::moveStep.off), (std::vector<float>{1.0f, 0.0f, 2.0f}));
        EXPECT_EQ(M::moveFrames.get(c, mrec), 10.0f);
        if (k.kind == 6) {
            ASSERT_EQ(looks.size(), 2u);
            EXPECT_EQ(looks[0].matrix, model_matrix(ACT_MODEL));
            EXPECT_EQ(looks[1].matrix, model_matrix(103));
            for (const Look& l : looks) EXPECT_EQ(l.point, (std::vector<float>{11.0f, 0.3f, 21.0f}));
        }
        // The hold keeps its own counter in stepTimer, and its log has no SES_NextMotionAnim
        // because it does not wait for the motion.
        if (k.kind == 43) {
            EXPECT_EQ(M::stepTimer.get(c, mrec), 24.0f);  // 25, less the start-up call's frame
        }
    }
}

// The moving window, the trail at its first frame and the arrival: a kind-3
// step moves on 11-20 (10 frames) onto SesArrivePosA, a melee approach on
// 12-19 (8 frames) onto its approach cell; the trail is scaled by an enemy
// actor's size.
TEST_F(MoveSeqTest, MovesInsideTheWindowAndArrivesOnItsPoint) {
    struct Case {
        u16 kind;
        u8 unit, second;
        float first, last, scale;
    } cases[] = {{3, ACT, 0, 11.0f, 20.0f, 1.0f}, {3, 8, 0, 11.0f, 20.0f, 2.5f}, {4, ACT, TARGET, 12.0f, 19.0f, 1.0f}};
    enemy(2, 3, 1000, 4);
    // The size is in tenths: 25 gives a trail scale of 2.5. Enemy 2 is unit 8 and uses record 4,
    // so the second case picks this value up.
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(4), 25);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind * 100 + k.unit);
        calls.clear();
        looks.clear();
        seq_reset();
        u32 mrec = motion_rec(k.unit);
        // Unit 8 borrows the player's model slots, so the matrix checks below can read the same
        // two slots in each case.
        SesUnitRec::model.set(c, unit_rec(k.unit), ACT_MODEL);
        wr32(c, at(S.SesUnitSubModelTbl) + 4 * k.unit, (u32)ACT_SUB);
        put3(pos_of(mrec), 1.0f, 0.0f, 1.0f);
        put3(matrix_pos(ACT_MODEL), 1.0f, 0.0f, 1.0f);
        put3(at(S.SesMoveDestTbl2) + 12 * k.unit, 11.0f, 0.0f, 21.0f);
        // The arrival point differs on purpose from the destination (11, 0, 21) that the steps
        // lead to. Ending on 11.5, 0.25, 21.5 proves that the unit is placed there and not left
        // where the steps add up.
        put3(at(S.SesArrivePosA) + 12 * k.unit, 11.5f, 0.25f, 21.5f);
        u32 cell = at(S.SesApproachCellTbl) + 40 * k.unit + 8 * (k.second - 6);
        st<float>(c, cell, 5.0f);
        st<float>(c, cell + 4, 9.0f);
        // The approach cell gives x and z, and the height is a fixed 0.3 although the unit started
        // at height 0.
        std::vector<float> arrive = k.kind == 3 ? std::vector<float>{11.5f, 0.25f, 21.5f}
                                                : std::vector<float>{5.0f, 0.3f, 9.0f};
        step(0, k.unit, k.second, k.kind, weapon(300, 0));
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = k.second, .kind = k.kind, .a = 300});
        std::vector<float> moved_at;
        for (float t = 0.0f; t <= 25.0f; t += 1.0f) {
            size_t before = main_calls_to(&DllMainCalls::B3D_TranslateObject).size();
            M::time.set(c, mrec, t);
            run(S.SES_PlayMoveSeq, {i});
            // A moving frame translates twice, once for the body's matrix and once for the
            // sub-model's. A count raised by 2 therefore marks a frame on which both moved
            // together.
            if (main_calls_to(&DllMainCalls::B3D_TranslateObject).size() == before + 2) moved_at.push_back(t);
            if (t == k.last) {
                EXPECT_EQ(get3(pos_of(mrec)), arrive);
                EXPECT_EQ(get3(matrix_pos(ACT_MODEL)), arrive);
                EXPECT_EQ(get3(matrix_pos(ACT_SUB)), arrive);
            }
        }
        ASSERT_FALSE(moved_at.empty());
        EXPECT_EQ(moved_at.front(), k.first);
        EXPECT_EQ(moved_at.back(), k.last);
        // With the first and last times checked above, the count proves that no frame in between
        // was left out: 20 - 11 + 1 = 10, or 19 - 12 + 1 = 8.
        EXPECT_EQ(moved_at.size(), (size_t)(k.last - k.first + 1));
        // The trail is registered once in the whole run, not on each moving frame.
        ASSERT_EQ(trails.size(), 1u);
        EXPECT_EQ(trails[0].scale, (std::vector<float>{k.scale, k.scale, k.scale}));
        EXPECT_EQ(trails[0].colour, 0xFFFFFFFFu);
        EXPECT_EQ(trails[0].delay, 11u);
        trails.clear();
        motion_answer = 2;
        play(i, 26.0f);
        motion_answer = 0;
        EXPECT_EQ(seq_count(), 0);
        // Ending the sequence puts the unit back into motion 0, so it does not stay in its walk.
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).back().a[1], 0u);  // the stand motion
    }
}

TEST_F(MoveSeqTest, TrailNeedsTheWindowStartExactly) {
    step(0, ACT, 0, 3);
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 3});
    // The times step over 11.0, the first frame of the window. The trail is tested by equality, so
    // a motion time that skips this value gets no trail.
    for (float t : {0.0f, 10.5f, 11.5f, 12.5f}) play(i, t);
    EXPECT_TRUE(trails.empty());
}

// Items 847-850: no walk, no trail, no placing (only the matrices marked),
// the approach data given back, camera 37 for 847 and 848, else 1.
TEST_F(MoveSeqTest, WalklessApproachStaysAndGivesItsFileBack) {
    for (auto [item, cam] : {std::pair<u16, u32>{847, 37}, {848, 37}, {849, 1}, {850, 1}}) {
        SCOPED_TRACE(item);
        calls.clear();
        seq_reset();
        put3(pos_of(motion_rec(ACT)), 1.0f, 0.0f, 1.0f);
        put3(matrix_pos(ACT_MODEL), 1.0f, 0.0f, 1.0f);
        step(0, ACT, TARGET, 4, weapon(item, 1));
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = 4, .a = item});
        // Plays through the whole window of an approach, 12 to 19, so a walk or a placing at the
        // last frame would have had its chance.
        for (float t = 0.0f; t <= 19.0f; t += 1.0f) play(i, t);
        auto cams = calls_to(fn(S.SEC_StartEnshutsuCamera));
        ASSERT_EQ(cams.size(), 1u);
        EXPECT_EQ(cams[0].a[0], cam);
        auto unlocks = main_calls_to(&DllMainCalls::FIFO_UnLockMemory);
        auto opens = calls_to(addr_of::FIFO_OpenMemory);
        // The data is unlocked and opened again exactly once and under the same key. A second
        // unlock or a missing one would upset the balance of the memory's locks.
        ASSERT_EQ(unlocks.size(), 1u);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(unlocks[0].a[0], key_block[16743 + FIFO_KEY_BASE]);
        EXPECT_EQ(opens[0].a[0], key_block[16743 + FIFO_KEY_BASE]);
        EXPECT_TRUE(trails.empty());
        EXPECT_EQ(get3(pos_of(motion_rec(ACT))), (std::vector<float>{1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(get3(matrix_pos(ACT_MODEL)), (std::vector<float>{1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 2u);  // re-marked at the 8th frame
    }
}

TEST_F(MoveSeqTest, KindFortyThreeHoldsTwentyFiveCalls) {
    step(0, ACT, 0, 43);
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 43});
    motion_answer = 2;  // the motion plays no part in the hold
    // The start-up call counts as the first of the 25. This loop makes 24 calls and must leave the
    // sequence running; the next call ends it.
    for (int n = 1; n < 25; n++) play(i, 0.0f);
    EXPECT_EQ(seq_count(), 1);
    play(i, 0.0f);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(count(S.SES_NextMotionAnim), 0u);
}

TEST_F(MoveSeqTest, DownUnitFadesWithoutMotionAndStandsNoMore) {
    step(0, ACT, 0, 13);  // HP after the step 0: down
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 13});
    play(i, 11.0f);
    EXPECT_EQ(count(S.SES_SetMotion), 0u);
    EXPECT_EQ(count(S.SES_NextMotionAnim), 0u);  // no moving frame in the start-up call
    auto node = main_calls_to(&DllMainCalls::B3D_ModelSetNodeAlpha);
    ASSERT_EQ(node.size(), 1u);
    EXPECT_EQ(node[0].a[0], (u32)ACT_MODEL);
    // Node -1 with the material alpha at 255: the fade is prepared on the model from full
    // strength, before it has lost anything.
    EXPECT_EQ((s32)node[0].a[1], -1);
    EXPECT_EQ(node[0].a[2], 1u);
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ(alpha[0].a[0], 255u);
    EXPECT_EQ(alpha[0].a[1], (u32)ACT_MODEL);
    EXPECT_EQ(B3DModel::flags.get(c, model(ACT_SUB)) & 1, 0);
    ASSERT_EQ(count(S.SES_ChangeHandModel), 1u);
    EXPECT_EQ(calls_to(fn(S.SES_ChangeHandModel))[0].a[1], 2u);
    // Flag 0x0008 marks the fade as running. Count and length are both 24, so no fade frame has
    // passed in the start-up call.
    EXPECT_EQ(M::flags.get(c, motion_rec(ACT)) & 0x0008, 0x0008);
    EXPECT_EQ(M::fadeCount.get(c, motion_rec(ACT)), 24);
    EXPECT_EQ(M::fadeLength.get(c, motion_rec(ACT)), 24);
    // The handler is marked as releasing and the time base is set to 5 in the start-up call
    // already, so the engine can go on while the unit is still fading.
    EXPECT_EQ(seq_next(i), SesHandlerRec::LAST_RELEASING);
    EXPECT_EQ(rd8(c, at(S.SesHandlerTimeBase)), 5);
    motion_answer = 2;
    play(i, 12.0f);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(count(S.SES_SetMotion), 0u);
}

// Withdrawals of a unit still up: kind 71 opens no camera or message, kind
// 72 does not let the engine go on and closes the message at the end.
TEST_F(MoveSeqTest, WithdrawalKinds) {
    struct Case {
        u16 kind;
        size_t cameras;
        bool released;
        size_t closes;
    } cases[] = {{13, 1, true, 0}, {71, 0, true, 0}, {72, 1, false, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        calls.clear();
        seq_reset();
        // The kinds that release leave 5 here. Without the reset the last case, which must leave
        // it alone, would read the value of the case before.
        wr8(c, at(S.SesHandlerTimeBase), 0);
        u32 srec = step(0, ACT, 0, k.kind);
        // A value of 1 or more keeps the unit up, so the withdrawal walks and stands again instead
        // of fading as a downed unit.
        SesStepRec::word2.set(c, srec, 50);
        SesStepRec::byte2.set(c, srec, 7);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = k.kind});
        play(i, 0.0f);
        EXPECT_EQ(count(S.SEC_StartEnshutsuCamera), k.cameras);
        // The same count serves camera and message because the two are opened together or not at
        // all.
        EXPECT_EQ(count(S.INFOW_Open), k.cameras);
        EXPECT_EQ(seq_next(i), k.released ? SesHandlerRec::LAST_RELEASING : SesHandlerRec::LAST);
        EXPECT_EQ(rd8(c, at(S.SesHandlerTimeBase)), k.released ? 5 : 0);
        auto charge = calls_to(fn(S.SNTZENEIW_ChangeCharge));
        ASSERT_EQ(charge.size(), 1u);
        EXPECT_EQ(charge[0].a[1], 7u);
        motion_answer = 2;
        play(i, 1.0f);
        motion_answer = 0;
        EXPECT_EQ(count(S.SES_SetMotion), 2u);  // the walk and the stand
        // Kind 72 opens a message and closes it itself. Kind 13 opens one as well but leaves it
        // open at its end.
        EXPECT_EQ(count(S.INFOW_Close), k.closes);
        EXPECT_EQ(seq_count(), 0);
    }
}

// The approach's weapon classes: sounds, motions and the extra model's
// animation of class 12; an enemy of model class 2 runs motion 12 and
// shows no weapon.
TEST_F(MoveSeqTest, ApproachWeaponClasses) {
    struct Case {
        u8 cls;
        u16 a;
        u8 unit;
        u32 model_kind;
        u32 motion;
        s32 sound;  // -1 none
        bool weapon_shown;
    } cases[] = {{0, 300, ACT, 0, 35, -1, true},          {9, 300, ACT, 0, 35, 278, true},
                 {10, 0x8000 | 300, ACT, 0, 38, -1, true}, {11, 300, ACT, 0, 35, -1, true},
                 {12, 300, ACT, 0, 35, 277, true},         {3, 300, 8, 2, 12, 277, false}};
    anim_duration[33] = 44.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.cls);
        calls.clear();
        seq_reset();
        enemy_model_kind[8] = k.model_kind;
        u32 extra = model(34 + k.unit);
        // The extra model and the unit's flags are cleared for each case, so bits set by the class
        // 12 case cannot pass for a result of the next one.
        B3DModel::flags.set(c, extra, 0);
        M::flags.set(c, motion_rec(k.unit), 0);
        // The second unit has to be on the other side, because the approach takes its destination
        // and its turn from an opponent.
        u8 second = k.unit == ACT ? TARGET : 2;
        step(0, k.unit, second, 4, k.a);
        weapon(300, k.cls);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = second, .kind = 4, .a = k.a});
        play(i, 0.0f);
        auto motions = calls_to(fn(S.SES_SetMotion));
        ASSERT_EQ(motions.size(), 1u);
        EXPECT_EQ(motions[0].a[1], k.motion);
        std::vector<u32> sounds;
        // Packs the sound number and its second argument into one value: 293 with 12 becomes
        // 293012. Comparing the lists checks the order as well.
        for (const FakeCall& s : calls_to(fn(S.SES_RgstSound))) sounds.push_back((u32)(s.a[0] * 1000 + s.a[1]));
        std::vector<u32> want = {293012, 294020};
        if (k.sound >= 0) want.push_back((u32)k.sound * 1000 + 21);
        EXPECT_EQ(sounds, want);
        EXPECT_EQ(count(S.SEF_WeaponDispCustomVREK), k.weapon_shown ? 1u : 0u);
        bool animates = k.cls == 12;
        EXPECT_EQ((M::flags.get(c, motion_rec(k.unit)) & 0x0040) != 0, animates);
        if (animates) {
            // The extra model in slot 34 + unit gets animation 33, set running by bit 1, with its
            // length 44 in t1, its time 0 in t2 and 1.0 in t3.
            EXPECT_EQ(B3DModel::currentAnim.get(c, extra), 33);
            EXPECT_EQ(B3DModel::flags.get(c, extra) & 2, 2);
            EXPECT_EQ(B3DModel::t1.get(c, extra), 44.0f);
            EXPECT_EQ(B3DModel::t2.get(c, extra), 0.0f);
            EXPECT_EQ(B3DModel::t3.get(c, extra), 1.0f);
        }
    }
}

TEST_F(MoveSeqTest, ItemSixOhEightStopsTheExtraAnimationAtTheEnd) {
    step(0, ACT, TARGET, 4, weapon(608, 12));
    // The item has a melee file, so the missing trail below comes from weapon class 12 and not
    // from a missing file.
    melee_items.insert(608);
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = 4, .a = 608});
    play(i, 0.0f);
    EXPECT_EQ(count(S.SEF_WeaponLocasDispStart), 0u);  // class 12 draws no trail
    motion_answer = 2;
    play(i, 1.0f);
    // Both marks of the extra animation must go: flag 0x0040 in the motion record and the running
    // bit 1 of the model. The trail's end call is made even though no trail was started.
    EXPECT_EQ(M::flags.get(c, motion_rec(ACT)) & 0x0040, 0);
    EXPECT_EQ(B3DModel::flags.get(c, model(34 + ACT)) & 2, 0);
    EXPECT_EQ(count(S.SEF_WeaponLocasDispEnd), 1u);
}

// The duel: each side walks to its own duel cell (player row 1 cell 2, enemy
// row 8 cell 1) and the second unit turns toward the other; camera 36 on the
// two cells only for value B 43, no message.
TEST_F(MoveSeqTest, DuelCellsAndItsCameraOnlyForValueBFortyThree) {
    struct Case {
        u8 unit, second;
        u16 b;
        s32 second_model;
        std::vector<u32> camera;  // kind, row, cell; empty: none
        std::vector<float> own, other, walk;
    } cases[] = {
        {ACT, TARGET, 43, TARGET_MODEL, {36, 1, 2}, {3.0f, 0.3f, 4.0f}, {-3.0f, 0.3f, -4.0f}, {0.25f, 0.0f, 0.0f}},
        {ACT, TARGET, 42, TARGET_MODEL, {}, {3.0f, 0.3f, 4.0f}, {-3.0f, 0.3f, -4.0f}, {0.25f, 0.0f, 0.0f}},
        {TARGET, 3, 43, 103, {36, 8, 1}, {-3.0f, 0.3f, -4.0f}, {3.0f, 0.3f, 4.0f}, {-0.5f, 0.0f, -1.0f}},
    };
    // The rows are not unit numbers: the player side uses row 1 cell 2 and the enemy side row 8
    // cell 1. In the third case the second unit is 3 and still gets the player's cell.
    u32 duel = at(S.SesDuelCellTbl);
    st<float>(c, duel + 40 * 1 + 8 * 2, 3.0f);
    st<float>(c, duel + 40 * 1 + 8 * 2 + 4, 4.0f);
    st<float>(c, duel + 40 * 8 + 8 * 1, -3.0f);
    st<float>(c, duel + 40 * 8 + 8 * 1 + 4, -4.0f);
    SesUnitRec::model.set(c, unit_rec(3), 103);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unit * 100 + k.b);
        calls.clear();
        looks.clear();
        seq_reset();
        u32 mrec = motion_rec(k.unit);
        put3(pos_of(mrec), 1.0f, 0.3f, 4.0f);
        step(0, k.unit, k.second, 89, weapon(300, 1), k.b);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = k.second, .kind = 89, .a = 300, .b = k.b});
        // The actor may be the enemy here, so the time is written to its own record instead of
        // going through play(), which sets it for ACT.
        M::time.set(c, mrec, 0.0f);
        run(S.SES_PlayMoveSeq, {i});
        auto cams = calls_to(fn(S.SEC_StartEnshutsuCamera));
        ASSERT_EQ(cams.size(), k.camera.empty() ? 0u : 1u);
        if (!k.camera.empty()) {
            EXPECT_EQ(cams[0].a[0], k.camera[0]);
            EXPECT_EQ(cams[0].a[1], k.camera[1]);
            EXPECT_EQ(cams[0].a[2], k.camera[2]);
            EXPECT_EQ(cams[0].a[3], 300u);
        }
        EXPECT_EQ(count(S.INFOW_Open), 0u);
        ASSERT_EQ(looks.size(), 2u);
        EXPECT_EQ(looks[0].matrix, model_matrix(SesUnitRec::model.get(c, unit_rec(k.unit))));
        EXPECT_EQ(looks[0].point, k.own);
        EXPECT_EQ(looks[1].matrix, model_matrix(k.second_model));
        EXPECT_EQ(looks[1].point, k.other);
        // The walk toward its own cell from (1, 0.3, 4): an eighth a frame step.
        EXPECT_EQ(get3(mrec + M::moveStep.off), k.walk);
        EXPECT_EQ(M::moveFrames.get(c, mrec), 8.0f);
    }
}

// The approach's turn toward its target: a quarter turn over 10 frames,
// its sign by the side and the target's x; a unit on its reference point
// keeps its heading (no error from a zero-length direction).
TEST_F(MoveSeqTest, ApproachTurnAndItsSign) {
    struct Case {
        u8 unit, second;
        float target_x;
        bool negative;
    } cases[] = {{ACT, TARGET, 2.0f, true}, {ACT, TARGET, -2.0f, false}, {8, 2, 2.0f, false}, {8, 2, -2.0f, true}};
    // Zero means that no case has run yet. The four cases mirror each other, so the first one's
    // turn rate becomes the measure for the rest and only the sign may differ.
    float magnitude = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target_x + k.unit);
        calls.clear();
        seq_reset();
        u32 mrec = motion_rec(k.unit);
        M::flags.set(c, mrec, 0);
        put3(pos_of(mrec), 0.0f, 0.0f, -1.0f);
        u32 face = at(S.SesFaceRefPos);
        put3(face + 12 * k.unit, 0.0f, 0.0f, 99.0f);  // its own direction is +z
        put3(face + 12 * k.second, k.target_x, 7.0f, 1.0f);
        step(0, k.unit, k.second, 4, weapon(300, 1));
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = k.second, .kind = 4, .a = 300});
        play(i, 0.0f);
        float rate = M::turnRate.get(c, mrec);
        // The angle from an arc cosine has no sign, so the sign is chosen apart from it: a player
        // turns negatively toward a target at positive x, and an enemy the other way round.
        EXPECT_EQ(rate < 0.0f, k.negative);
        if (magnitude == 0.0f) magnitude = std::fabs(rate);
        EXPECT_EQ(std::fabs(rate), magnitude);
        EXPECT_GT(magnitude, 0.0f);
        EXPECT_EQ(M::turnTime.get(c, mrec), 10.0f);
        // Flag 0x0004 makes the turn active. The rate and time are of no use to later frames
        // without it.
        EXPECT_EQ(M::flags.get(c, mrec) & 0x0004, 0x0004);
    }

    // Straight across: acos(0) / 2pi is exactly a quarter turn.
    seq_reset();
    put3(at(S.SesFaceRefPos) + 12 * ACT, 1.0f, 0.0f, 0.0f);
    put3(at(S.SesFaceRefPos) + 12 * TARGET, 0.0f, 0.0f, 2.0f);
    put3(pos_of(motion_rec(ACT)), 0.0f, 0.0f, 0.0f);
    step(0, ACT, TARGET, 4, weapon(300, 1));
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = 4, .a = 300});
    play(i, 0.0f);
    // The rate is in turns per frame: a right angle is 0.25 of a turn, and 0.25 / 10 frames =
    // 0.025.
    EXPECT_EQ(M::turnRate.get(c, motion_rec(ACT)), 0.025f);
}

TEST_F(MoveSeqTest, UnitOnItsReferencePointDoesNotTurn) {
    u32 mrec = motion_rec(ACT);
    M::flags.set(c, mrec, 0);
    // The time is set to 0 beforehand, so finding 0 afterwards shows that no turn was written.
    M::turnTime.set(c, mrec, 0.0f);
    put3(pos_of(mrec), 2.0f, 3.0f, 0.0f);
    // The reference shares x and y with the unit. The 50 in z does not count as a distance, since
    // the test expects no direction to come out of these positions.
    put3(at(S.SesFaceRefPos) + 12 * ACT, 2.0f, 3.0f, 50.0f);
    put3(at(S.SesFaceRefPos) + 12 * TARGET, 5.0f, 0.0f, 5.0f);
    step(0, ACT, TARGET, 4, weapon(300, 1));
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = 4, .a = 300});
    play(i, 0.0f);
    EXPECT_EQ(M::flags.get(c, mrec) & 0x0004, 0);
    EXPECT_EQ(M::turnTime.get(c, mrec), 0.0f);
    // Without a turn the start-up still finishes and the sequence goes on to its moving phase.
    EXPECT_EQ(seq_phase(i), 1);
}

TEST_F(MoveSeqTest, KindFourTargetTurnsAtTimeOneWithoutApproachCamera) {
    put3(at(S.SesTargetFacePos) + 12 * ACT, 6.0f, 8.0f, 9.0f);
    for (s32 cam : {0, 1}) {
        SCOPED_TRACE(cam);
        calls.clear();
        seq_reset();
        // The camera's answer decides who shows the target: with 0 no approach camera runs and the
        // target is turned at time 1, with any other answer tried here it is left alone.
        camera_answer = cam;
        step(0, ACT, TARGET, 4, weapon(300, 1));
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = 4, .a = 300});
        play(i, 0.0f);
        play(i, 1.0f);
        ASSERT_EQ(looks.size(), cam == 0 ? 1u : 0u);
        if (cam == 0) {
            EXPECT_EQ(looks[0].matrix, model_matrix(TARGET_MODEL));
            // The table row belongs to the actor, not to the target that is turned. Its height of
            // 8 is replaced by 0.3, which keeps the look level.
            EXPECT_EQ(looks[0].point, (std::vector<float>{6.0f, 0.3f, 9.0f}));
            EXPECT_EQ(looks[0].up, at(S.SesStandUpVec));
        }
        looks.clear();
    }
}

TEST_F(MoveSeqTest, TableWordOfNoBodyPlaysNoMoveAndStillEnds) {
    // Kind 5 is word 5 - 2 = 3 of the table. The word matches none of the start-up bodies, so it
    // must be taken as a kind without a move and must not be called as an address.
    wr32(c, at(S.SesMoveStartTbl) + 4 * (5 - 2), 0x00123450);
    step(0, ACT, 0, 5);
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 5});
    play(i, 0.0f);
    EXPECT_EQ(count(S.SES_SetMotion), 0u);
    EXPECT_EQ(seq_phase(i), 1);
    motion_answer = 2;
    play(i, 1.0f);
    EXPECT_EQ(seq_count(), 0);
}

// The approach's calls in order: its sounds, motion, charge gauge (a player
// whose step has +18 set), camera with the step's flag bits 0-1 (result kept
// as the approach camera), message 89 on the item, the weapon part shown and
// the weapon's trail (class below 10 with a melee file).
TEST_F(MoveSeqTest, ApproachCallsInOrder) {
    struct Case {
        u8 unit, second, gauge;
        std::string log;
    } cases[] = {
        {ACT, TARGET, 1,
         "SES_RgstSound(293,12) SES_RgstSound(294,20) SES_RgstSound(277,21) SES_SetMotion(1,35,1,255) "
         "SNTZENEIW_ChangeCharge(1,-3) SEC_StartEnshutsuCamera(1,1,7,300,3) INFOW_Open(89,*300) "
         "SEF_WeaponDispCustomVREK(1,5,1,0,1) SES_KakutoFileLoadCheck(300) SEF_WeaponLocasDispStart(1) "},
        {ACT, TARGET, 0,
         "SES_RgstSound(293,12) SES_RgstSound(294,20) SES_RgstSound(277,21) SES_SetMotion(1,35,1,255) "
         "SEC_StartEnshutsuCamera(1,1,7,300,3) INFOW_Open(89,*300) "
         "SEF_WeaponDispCustomVREK(1,5,1,0,1) SES_KakutoFileLoadCheck(300) SEF_WeaponLocasDispStart(1) "},
        {8, 2, 1,
         "SES_RgstSound(293,12) SES_RgstSound(294,20) SES_RgstSound(277,21) SES_GetEnemyModelKind(8) "
         "SES_SetMotion(8,35,1,255) SEC_StartEnshutsuCamera(1,8,2,300,3) INFOW_Open(89,*300) "
         "SEF_WeaponDispCustomVREK(8,5,1,0,1) SES_KakutoFileLoadCheck(300) SEF_WeaponLocasDispStart(8) "},
    };
    // This array and args below are read with the same index, so a row added to one needs its
    // argument count in the other at the same place.
    const Off* rows[] = {&S.SES_RgstSound,          &S.SES_GetEnemyModelKind,     &S.SES_SetMotion,
                         &S.SNTZENEIW_ChangeCharge, &S.SEC_StartEnshutsuCamera,   &S.INFOW_Open,
                         &S.SEF_WeaponDispCustomVREK, &S.SES_KakutoFileLoadCheck, &S.SEF_WeaponLocasDispStart};
    const int args[] = {2, 1, 4, 2, 5, 2, 5, 1, 1};
    // The question about the model class is recorded here as its place in the order matters: it
    // comes after the sounds and before the motion.
    record(S.SES_GetEnemyModelKind);
    melee_items.insert(300);
    // The answer 9 matches none of the arguments used, and the kept value is cleared before each
    // case. Finding 9 at the end proves that this call's own result was stored.
    camera_answer = 9;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unit * 10 + k.gauge);
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesApproachCam), 0);
        u32 srec = step(0, k.unit, k.second, 4, weapon(300, 3));
        // All three low bits are set but the camera gets 3 as its last argument, so the step's bit
        // 2 must be masked off: 7 & 3 = 3.
        SesStepRec::flags.set(c, srec, 0x07);
        SesStepRec::byte1.set(c, srec, k.gauge);
        SesStepRec::byte2.set(c, srec, (u8)-3);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = k.unit, .second = k.second, .kind = 4, .a = 300});
        M::time.set(c, motion_rec(k.unit), 0.0f);
        run(S.SES_PlayMoveSeq, {i});
        std::string out;
        for (const FakeCall& f : calls)
            for (size_t r = 0; r < std::size(rows); r++) {
                if (f.addr != fn(*rows[r])) continue;
                out += rows[r]->name;
                for (int n = 0; n < args[r]; n++) {
                    // The second argument is an address that means nothing in an expected string,
                    // so the word it points at is printed after a star, as in "*300".
                    out += n ? "," : "(";
                    // The message's parameter is shown by what it points at.
                    if (rows[r] == &S.INFOW_Open && n == 1) out += "*" + std::to_string(rd32(c, (u32)f.a[1]));
                    else out += std::to_string((s32)f.a[n]);
                }
                out += ") ";
            }
        EXPECT_EQ(out, k.log);
        EXPECT_EQ(rd8(c, at(S.SesApproachCam)), 9);
    }
}

// The arrival placing outside the moving window: once the actor model's
// animation time passes 21 times the motion record's +16, the unit is put
// on its end point (and again each frame after); at the threshold exactly
// it is not.
TEST_F(MoveSeqTest, LatePlacingPastTheAnimationThreshold) {
    put3(at(S.SesArrivePosA) + 12 * ACT, 7.0f, 0.5f, 8.0f);
    put3(pos_of(motion_rec(ACT)), 1.0f, 0.0f, 1.0f);
    step(0, ACT, 0, 3);
    u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .kind = 3});
    M::speed.set(c, motion_rec(ACT), 0.5f);
    u32 act = model(ACT_MODEL);
    // The threshold is 21 * 0.5 = 10.5, and the model time is put exactly on it. The comparison is
    // strict, so nothing is placed yet.
    B3DModel::t2.set(c, act, 10.5f);
    play(i, 5.0f);  // the start-up and a frame before the window
    EXPECT_EQ(get3(pos_of(motion_rec(ACT))), (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(calls_to(addr_of::B3D_MatrixUpdate).empty());
    // The smallest float above 10.5 is enough to pass the threshold, which pins down the
    // comparison without any slack.
    B3DModel::t2.set(c, act, std::nextafter(10.5f, 11.0f));
    play(i, 30.0f);  // past the window
    std::vector<float> p = {7.0f, 0.5f, 8.0f};
    EXPECT_EQ(get3(pos_of(motion_rec(ACT))), p);
    EXPECT_EQ(get3(matrix_pos(ACT_MODEL)), p);
    EXPECT_EQ(get3(matrix_pos(ACT_SUB)), p);
    // One update each for the body and the sub-model: a matrix whose position is written has to be
    // marked as changed.
    EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 2u);
    // Being placed late does not end the sequence. It goes on until the motion reports its end.
    EXPECT_EQ(seq_count(), 1);
}

// A unit whose models are missing (B3D_GetModel answers 0 for its body, its
// sub-model, the second unit's and the extra model) is moved, faded, turned
// and finished without a write through a missing model or its matrix.
TEST_F(MoveSeqTest, MissingModelsAreNeverWrittenThrough) {
    // The four kinds reach different uses of a model: 3 moves and places, 13 fades, 4 with item
    // 608 also runs and stops the extra animation, and 6 turns both units.
    struct Case {
        u16 kind;
        u16 item;
        s32 word2;  // the step's s32 +20: below 1 the unit is down
    } cases[] = {{3, 300, 10}, {13, 300, 0}, {4, 608, 10}, {6, 300, 10}};
    fake(
        addr_of::B3D_GetModel,
        [](EeCtx* c) {
            s32 slot = arg<s32>(c, 0);
            ret(c, slot == ACT_MODEL || slot == ACT_SUB || slot == TARGET_MODEL || slot == 34 + ACT ? 0 : model(slot));
        },
        "B3D_GetModel");
    melee_items.insert(608);
    std::vector<u8> low(0x100);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        calls.clear();
        seq_reset();
        // Low memory, where a write through a missing record would land, all
        // ones: a store or a cleared bit there shows.
        for (u32 a = 0; a < low.size(); a++) wr8(c, a, low[a] = 0xFF);
        put3(at(S.SesArrivePosA) + 12 * ACT, 7.0f, 0.5f, 8.0f);
        // Weapon class 12 makes the approach reach for the extra model, which is one of the
        // missing ones.
        SesStepRec::word2.set(c, step(0, ACT, TARGET, k.kind, weapon(k.item, 12)), (u32)k.word2);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = ACT, .second = TARGET, .kind = k.kind, .a = k.item});
        for (float t = 0.0f; t <= 25.0f; t += 1.0f) play(i, t);
        motion_answer = 2;
        play(i, 26.0f);
        motion_answer = 0;
        EXPECT_EQ(seq_count(), 0);
        for (u32 a = 0; a < low.size(); a++) ASSERT_EQ(rd8(c, a), low[a]) << "written at " << a;
        // Each of these takes the address of a matrix, so calling one at all for a missing model
        // would already be wrong.
        for (u32 fn_addr :
             {addr_of::B3D_SetMatrixLookAt, addr_of::B3D_MatrixUpdate, main_call(&DllMainCalls::B3D_TranslateObject)})
            EXPECT_TRUE(calls_to(fn_addr).empty()) << fn_addr;
        if (k.kind == 3) {
            // The unit's stand position is kept in the motion record, so the arrival still sets it
            // when there is no model to place.
            EXPECT_EQ(get3(pos_of(motion_rec(ACT))), (std::vector<float>{7.0f, 0.5f, 8.0f}));
        }
    }
}

// ---- The swap --------------------------------------------------------------

class MoveSwapTest : public MoveSeqTest {
protected:
    static constexpr u8 SRC = 4;
    static constexpr s32 NEW_MODEL = 101, SRC_SUB = 124;
    static constexpr u32 ROTATE_FAKE = 0x00011000, SCALE_FAKE = 0x00011010;

    void SetUp() override {
        MoveSeqTest::SetUp();
        if (HasFatalFailure()) return;
        // The rotation and the scaling logged, not run (the fixture restores
        // the call table after each test).
        dll_main_calls.B3D_RotateObject = ROTATE_FAKE;
        dll_main_calls.B3D_ScaleObject = SCALE_FAKE;
        fake(ROTATE_FAKE, {}, "B3D_RotateObject");
        fake(SCALE_FAKE, [this](EeCtx* c) { scales.push_back(get3(arg(c, 1))); }, "B3D_ScaleObject");
        fake(fn(S.SES_MakeUnitModel), [this](EeCtx* c) {
            // Puts the new slot 101 into the unit record, as the swap reads the model from there
            // after this call. The checks for the new model therefore look at 101 and not at 100.
            SesUnitRec::model.set(c, unit_rec(arg<u8>(c, 0)), NEW_MODEL);
        }, "SES_MakeUnitModel");
        wr8(c, at(S.SesSwapSrcUnit), SRC);
        wr32(c, at(S.SesUnitSubModelTbl) + 4 * SRC, (u32)SRC_SUB);
        B3DModel::flags.set(c, model(SRC_SUB), 1);
        put3(at(S.SesSwapPos) + 12 * ACT, 4.0f, 5.0f, 6.0f);
        put3(at(S.SesSwapPos) + 12 * TARGET, 4.0f, 5.0f, 6.0f);
        // The prepared data of the other slot.
        u32 src = unit_rec(SRC);
        // Slot 55 must be gone from the source unit after the swap, where -1 is expected.
        // Otherwise two units would claim one model.
        SesUnitRec::model.set(c, src, 55);
        for (u32 e = 0; e < 16; e++)
            for (u32 a : {8u, 72u, 136u, 200u}) wr32(c, src + a + 4 * e, 1000 * a + e);
        // The leaving model: a built model with added geometry, one texture
        // dictionary (entry 2 in slot 66).
        u32 ur = unit_rec(ACT);
        // An entry of all ones is empty. Entry 2 alone is filled, and the word at the same entry
        // in the block at 136 gives the dictionary slot 66 to delete.
        for (u32 e = 0; e < 16; e++) wr32(c, ur + 8 + 4 * e, 0xFFFFFFFFu);
        wr32(c, ur + 8 + 4 * 2, 9);
        wr32(c, ur + 136 + 4 * 2, 66);
        for (u32 a : {72u, 76u, 80u, 84u}) wr32(c, ur + a, 3);
        wr32(c, ur + 224 + 4 * 1, 77);
    }
    void equip(u32 vrek, u32 e, u16 place, u16 item) {
        // The list starts 34 bytes into the record. Place 0 is the held place, where the swap
        // looks for weapons.
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + 34, e), place);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(vrek + 34, e), item);
    }
    // A Vrek with no equipment but `body` as its body part.
    u32 vrek(u8 chara, u16 body) {
        u32 v = GlbVrekRec::at(chara);
        // 0xFFFF in both fields leaves each of the six entries empty, so nothing from an earlier
        // record can count as held.
        for (u32 e = 0; e < 6; e++) equip(v, e, 0xFFFF, 0xFFFF);
        GlbVrekRec::parts.set(c, v, body);
        return v;
    }
    void sets(u16 body, u8 s0, u8 s1, u8 s2) {
        // A row has three bytes, one for each weapon model set of the body part; 1 means that the
        // body uses that set.
        u32 r = at(S.SesMotionModelTbl) + 3 * body;
        wr8(c, r, s0);
        wr8(c, r + 1, s1);
        wr8(c, r + 2, s2);
    }
    std::vector<s32> args0(u32 addr) const {
        std::vector<s32> v;
        // Keeps just the first argument of each call, in call order, so a list of deleted slots
        // can be compared with its order included.
        for (const FakeCall& k : calls_to(addr)) v.push_back((s32)k.a[0]);
        return v;
    }
    std::vector<std::vector<float>> scales;
    u8 run_swap(u8 unit) {
        // 1 is the smallest value with which the unit is still up, so the sequence walks and swaps
        // instead of fading a downed unit.
        SesStepRec::word2.set(c, step(0, unit, 0, 15), 1);
        u8 i = seq_start(S.SES_PlayMoveSeq, {.unit = unit, .kind = 15});
        play(i, 0.0f);
        // The start-up's own calls are dropped here, which lets the tests count the calls of the
        // swap alone. The next call ends the motion, and the swap runs inside it.
        calls.clear();
        motion_answer = 2;
        play(i, 30.0f);
        return i;
    }
};

TEST_F(MoveSwapTest, PlayerSwapDeletesMovesAndShows) {
    // Party slots already exchanged: SRC names the leaving Vrek (character
    // 5), ACT the arriving one (character 6).
    party(SRC, 2, 5);
    party(ACT, 3, 6);
    u32 leaving = vrek(5, 7), arriving = vrek(6, 8);
    // This entry comes first but has place 1, so it must be passed over. The search has to stop at
    // entry 1, the first one with place 0.
    equip(leaving, 0, 1, 200);
    equip(leaving, 1, 0, 300);  // the first held entry: a melee weapon
    equip(leaving, 2, 0, 301);
    melee_items = {300, 301};
    equip(arriving, 3, 0, 450);
    sets(7, 1, 0, 1);
    sets(8, 1, 1, 0);
    u32 h = at(S.SesUnitMotionModelTbl) + 3 * ACT;
    // The unit's row of three bytes is what tells the deletion where the leaving sets are. It must
    // be used before it is filled again for the arriving ones.
    HM::firstSet.set(c, h, 1);
    HM::hidden.set(c, h, 1);
    HM::count.set(c, h, 2);
    u32 um = motion_rec(ACT), xm = motion_rec(SRC);
    // The two units have different marks, 0x03 and 0x06, and the swap exchanges them. The effects
    // registered at the end follow the arriving marks.
    M::shown.set(c, um, 0x03);
    wr8(c, um + 3, 9);    // effect 30 on: deleted
    wr8(c, um + 4, 255);  // effect 31 marked but without a slot
    wr8(c, um + 5, 8);    // effect 32 not marked: kept
    M::shown.set(c, xm, 0x06);
    // Fills all 20 words of the unit's callback row with a marker, so an entry that was not
    // cleared would be found below.
    for (u32 k = 0; k < 80; k += 4) wr32(c, at(S.SesModelCallbackTbl) + 80 * ACT + k, 0x1234);
    for (s32 w : {10, 11}) B3DModel::flags.set(c, model(w), 0);
    B3DModel::flags.set(c, model(ACT_SUB), 0);

    run_swap(ACT);

    // The leaving weapons (base slot 10, dictionaries 38 up, n = 2), model
    // and dictionary.
    EXPECT_EQ(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).size(), 1u);
    // With n = 2 each leaving set frees its slot and the one 2 above it: 10 and 12, then 11 and
    // 13. The body model goes last, after the weapons that hang on it. The dictionaries follow the
    // same pattern from 38.
    EXPECT_EQ(args0(main_call(&DllMainCalls::B3D_DelModel)), (std::vector<s32>{77, 10, 12, 11, 13, ACT_MODEL}));
    EXPECT_EQ(args0(main_call(&DllMainCalls::B3D_RemoveChildModel)), (std::vector<s32>{10, 11}));
    EXPECT_EQ(args0(main_call(&DllMainCalls::B3D_DelTextureDictionary)), (std::vector<s32>{38, 40, 39, 41, 66}));
    EXPECT_EQ(args0(main_call(&DllMainCalls::B3D_RemoveGeometry)), (std::vector<s32>{ACT_MODEL}));
    EXPECT_EQ(B3DModel::flags.get(c, model(SRC_SUB)) & 1, 0);
    // Slot 9 is the one deletion: effect 31 has no slot to give back, and effect 32 is not marked,
    // so its slot 8 stays as it is.
    EXPECT_EQ(args0(fn(S.SEF_FuncDelete)), (std::vector<s32>{9}));
    EXPECT_EQ(rd8(c, um + 3), 255);
    EXPECT_EQ(rd8(c, um + 5), 8);

    // The data move and the status swap.
    EXPECT_EQ(SesUnitRec::model.get(c, unit_rec(SRC)), -1);
    // Entry 15 is the last word of each block, so finding it in place shows that the copy covered
    // all 16 words.
    for (u32 a : {8u, 72u, 136u, 200u}) EXPECT_EQ(rd32(c, unit_rec(ACT) + a + 4 * 15), 1000 * a + 15);
    EXPECT_EQ(SesUnitRec::animIndex.get(c, unit_rec(ACT)), 0);
    EXPECT_EQ(M::shown.get(c, xm), 0x03);
    EXPECT_EQ(M::shown.get(c, um), 0x06);

    // The new model.
    u32 m = model(NEW_MODEL);
    EXPECT_EQ(B3DModel::flags.get(c, m), 3);
    EXPECT_EQ(B3DModel::preRenderCB.get(c, m), at(S.SES_UnitModelCB));
    EXPECT_EQ(B3DModel::scene.get(c, m), 0);
    for (u32 k = 0; k < 80; k += 4) EXPECT_EQ(rd32(c, at(S.SesModelCallbackTbl) + 80 * ACT + k), 0u);
    EXPECT_EQ(calls_to(fn(S.SEF_SetWeaponLocasDispCB)).size(), 1u);
    auto rot = main_calls_to(&DllMainCalls::B3D_RotateObject);
    ASSERT_EQ(rot.size(), 1u);
    EXPECT_EQ(rot[0].a[0], model_matrix(NEW_MODEL));
    EXPECT_EQ(rot[0].a[1], at(S.SesSwapPivot));
    EXPECT_EQ(rot[0].a[2], at(S.SesSwapAxis));
    EXPECT_EQ(rot[0].a[3], 0u);
    // The new model is rotated once, on its own matrix and by the amount 0.5, about the fixed
    // pivot and axis.
    EXPECT_EQ(rot[0].f[0], 0.5f);
    std::vector<float> p = {4.0f, 5.0f, 6.0f};
    // The swap position goes to three places: the motion record, the new model's matrix and the
    // sub-model's. If one were missed, the parts of the unit would stand apart.
    EXPECT_EQ(get3(pos_of(um)), p);
    EXPECT_EQ(get3(matrix_pos(NEW_MODEL)), p);
    EXPECT_EQ(get3(matrix_pos(ACT_SUB)), p);
    EXPECT_EQ(B3DModel::flags.get(c, model(ACT_SUB)) & 1, 1);
    // A player's sub-model keeps its size; scaling is for enemies.
    EXPECT_TRUE(scales.empty());

    // The arriving weapons: item 450 shown as row 38, sets 0 and 1 shown,
    // the first set joined.
    auto shown = calls_to(fn(S.SEF_WeaponDispCustomVREK));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].a[1], 38u);
    for (s32 w : {10, 11}) EXPECT_EQ(B3DModel::flags.get(c, model(w)) & 1, 1);
    EXPECT_EQ(HM::firstSet.get(c, h), 1);
    EXPECT_EQ(HM::hidden.get(c, h), 0);
    EXPECT_EQ(HM::count.get(c, h), 2);
    EXPECT_EQ(HM::firstSet.get(c, at(S.SesUnitMotionModelTbl) + 3 * SRC), 0);  // the other row untouched

    // Bits 1 and 2: effect 31, not 32.
    EXPECT_EQ(args0(fn(S.SEF_FuncRgst)), (std::vector<s32>{31}));
    // The stored slot is 40 + 31 = 71. It replaces the 255 that stood for no slot, so a later
    // deletion can find the effect.
    EXPECT_EQ(rd8(c, um + 4), 71);
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).back().a[1], 0u);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(MoveSwapTest, LeavingWeaponWithoutMeleeFileStays) {
    party(SRC, 2, 5);
    party(ACT, 3, 6);
    u32 leaving = vrek(5, 7);
    vrek(6, 8);
    equip(leaving, 0, 0, 300);  // held, no melee file
    equip(leaving, 1, 0, 301);  // melee, but not the first held entry
    // Only the second held item has a melee file. The erase depends on the first held entry, so a
    // file for a later one must not set it off.
    melee_items = {301};
    // All ones in the first word at 72 is enough to say that there is no leaving model, although
    // the words after it and the dictionary entry are still filled.
    wr32(c, unit_rec(ACT) + 72, 0xFFFFFFFFu);  // no leaving model either
    run_swap(ACT);
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponEraseCustomVREK)).empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelModel).empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelTextureDictionary).empty());
}

// A swap whose new model is not built (the slot stays -1) and whose two
// sub-models are missing writes nothing through them and turns nothing.
TEST_F(MoveSwapTest, SwapWithMissingModelsWritesNothingThrough) {
    party(SRC, 2, 5);
    party(ACT, 3, 6);
    vrek(5, 7);
    vrek(6, 7);
    // Replaces the fake of the set-up with one that leaves the slot at -1, as when a model could
    // not be built.
    fake(fn(S.SES_MakeUnitModel), [this](EeCtx* c) { SesUnitRec::model.set(c, unit_rec(arg<u8>(c, 0)), -1); },
         "SES_MakeUnitModel");
    wr32(c, at(S.SesUnitSubModelTbl) + 4 * SRC, 0xFFFFFFFFu);
    wr32(c, at(S.SesUnitSubModelTbl) + 4 * ACT, 0xFFFFFFFFu);
    std::vector<u8> low(0x100);
    // A write through a missing record would land at a small address. Filling that area with ones
    // makes a stored value or a cleared bit visible.
    for (u32 a = 0; a < low.size(); a++) wr8(c, a, low[a] = 0xFF);
    run_swap(ACT);
    for (u32 a = 0; a < low.size(); a++) ASSERT_EQ(rd8(c, a), low[a]) << "written at " << a;
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_RotateObject).empty());
    EXPECT_TRUE(calls_to(addr_of::B3D_MatrixUpdate).empty());
    // The position still goes into the motion record, and the sequence ends in the normal way
    // without a model.
    EXPECT_EQ(get3(pos_of(motion_rec(ACT))), (std::vector<float>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(MoveSwapTest, EnemySwapScalesTheSubModelAndSkipsWeapons) {
    // Enemy 1 is unit 7, the target, with record 4. Its size of 25 is in tenths and gives the 2.5
    // expected for all three axes.
    enemy(1, 3, 1000, 4);
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(4), 25);
    SesUnitRec::model.set(c, unit_rec(TARGET), ACT_MODEL);
    wr32(c, at(S.SesUnitSubModelTbl) + 4 * TARGET, (u32)ACT_SUB);
    // The enemy starts without a leaving model, so this test is about the scaling and the effects
    // and not about deletions.
    for (u32 a : {72u, 76u, 80u, 84u}) wr32(c, unit_rec(TARGET) + a, 0xFFFFFFFFu);
    // Bits 0 and 2 are set and bit 1 is clear. Effect 32 is held back only while 31 is marked, so
    // here both 30 and 32 are registered.
    M::shown.set(c, motion_rec(SRC), 0x05);
    run_swap(TARGET);
    // The melee file is not even asked about: for an enemy the weapon part of the swap is passed
    // over as a whole.
    EXPECT_TRUE(calls_to(fn(S.SES_KakutoFileLoadCheck)).empty());
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispCustomVREK)).empty());
    auto scale = main_calls_to(&DllMainCalls::B3D_ScaleObject);
    ASSERT_EQ(scale.size(), 1u);
    // The sub-model's matrix is scaled and not the new body's, in a single call.
    EXPECT_EQ(scale[0].a[0], model_matrix(ACT_SUB));
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0], (std::vector<float>{2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(scale[0].a[2], 0u);
    EXPECT_EQ(args0(fn(S.SEF_FuncRgst)), (std::vector<s32>{30, 32}));
}

}  // namespace

// The camera moves: placing the camera from a definition and a target,
// playing the animation in the definition's frames, the opening camera and
// the end cameras.
#include <cfloat>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
using E = SecRgstEntry;

// Exercises camera moves by writing definition rows into emulated memory, starting a move and
// reading back the camera, its matrix and the stage work. define() fills a row, move() starts it
// for a file and a unit, and frame() then steps the move's task until moveEnd becomes 1 and
// moveTask returns to 0. The unit's position comes from faked model queries, reached through
// handler addresses that a test puts in the target table beforehand. The later tests cover the
// opening camera, which starts such a move itself, and the end cameras, which pass through
// registry entry 0 and are loaded before they are set.
class CameraMoveTest : public StageFixture {
protected:
    static constexpr u32 CAM = 3;
    static constexpr u16 FILE = 2000;
    void SetUp() override {
        StageFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the writes below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        // With -1 no animation is attached, so the first move of a test has none to delete.
        B3DCamera::anim.set(c, camera(CAM), -1);
        B3DCamera::flags.set(c, camera(CAM), 0x0E);
        put_words(at(S.SecMoveTurnAxis), {float_bits(0.0f), float_bits(1.0f), float_bits(0.0f)});
        // A unit u's model is at (100 u, 10, 50 u), its node 2 at (1000 u,
        // 20, 500 u), its stand position at (14 u, 0, 7 u).
        auto place = [](float scale, float y, int out_arg) {
            // Captures by value, because the lambda runs long after place() has returned. The out
            // pointer's argument number is a parameter because the node query takes its pointer
            // one place later than the other two.
            return [scale, y, out_arg](EeCtx* c) {
                float u = (float)arg<u8>(c, 0);
                u32 out = arg(c, out_arg);
                st<float>(c, out, scale * u);
                st<float>(c, out + 4, y);
                st<float>(c, out + 8, scale * u / 2.0f);
            };
        };
        // The three queries use different scales, so the resulting position alone tells which one
        // the move asked: unit 2 gives x 200 from the model, 2000 from the node and 28 from the
        // stand position.
        fake(fn(S.SES_GetModelPosition), place(100.0f, 10.0f, 1), "SES_GetModelPosition");
        fake(fn(S.SES_GetModelTagPosition), place(1000.0f, 20.0f, 2), "SES_GetModelTagPosition");
        fake(fn(S.SES_GetModelStandPosition), place(14.0f, 0.0f, 1), "SES_GetModelStandPosition");
        put_file(FILE, {1, 2, 3, 4});
    }
    u32 work() const { return at(S.SecWork); }
    u32 cam() const { return camera(CAM); }
    u32 def(u32 d) const { return at(S.SecCameraDef) + SecCameraDef::SIZE * d; }
    // A definition: its file (-1 none), target kind, offset, quaternion,
    // angle, clips and frames.
    void define(u32 d, s16 file, s8 target = 0, std::array<float, 3> pos = {1, 2, 3},
                std::array<float, 4> q = {0, 0, 0, 1}, s16 frames = 30, float angle = 54.432f) {
        u32 r = def(d);
        SecCameraDef::file.set(c, r, file);
        SecCameraDef::target.set(c, r, target);
        // A row always starts out in perspective here. A test that wants the other projection must
        // set the field after calling define(), or this line overwrites it.
        SecCameraDef::projection.set(c, r, 0);
        for (u32 k = 0; k < 3; k++) SecCameraDef::pos.set(c, r, k, pos[k]);
        for (u32 k = 0; k < 4; k++) SecCameraDef::quat.set(c, r, k, q[k]);
        SecCameraDef::angle.set(c, r, angle);
        SecCameraDef::nearClip.set(c, r, 2);
        SecCameraDef::farClip.set(c, r, 3000);
        SecCameraDef::frames.set(c, r, frames);
    }
    // The table is indexed by unit and holds one four-byte handler address per unit. A test must
    // fill the words for the units it moves to before it calls move().
    void target_handler(u32 unit, const Off& label) { wr32(c, at(S.SecMoveTargetTable) + 4 * unit, fn(label)); }
    void move(u32 d, u32 file, u32 unit) { run(S.SEC_StartCameraMove, {d, file, unit}); }
    // Takes a byte offset, not an index: 0, 20 and 40 are the diagonal of the rotation, and 48, 52
    // and 56 are the position.
    float m(u32 off) const { return ld<float>(c, camera_matrix(CAM) + off); }
    std::array<float, 3> position() const { return {m(48), m(52), m(56)}; }
    u32 move_task() const { return SecWork::moveTask.get(c, work()); }
    s32 move_end() const { return SecWork::moveEnd.get(c, work()); }
};

TEST_F(CameraMoveTest, ADefinitionWithoutAnimationPlacesTheCameraAndEndsAtOnce) {
    define(40, -1);
    SecCameraDef::projection.set(c, def(40), 1);
    // Cleared first, so that the 1 expected below must have been written by this move.
    SecWork::moveEnd.set(c, work(), 0);
    move(40, FILE, 3);  // a file is passed but not read
    EXPECT_EQ(move_end(), 1);
    EXPECT_EQ(move_task(), 0u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_SetAnimation).empty());
    EXPECT_EQ(position(), (std::array<float, 3>{1, 2, 3}));  // target kind 0: from the origin
    // Projection 1 adds bit 0x80 to the 0x0E from SetUp; the other flag bits stay.
    EXPECT_EQ(B3DCamera::flags.get(c, cam()), 0x8E);
    EXPECT_EQ(B3DCamera::anim.get(c, cam()), -1);
    EXPECT_EQ(B3DCamera::animEnd.get(c, cam()), 0.0f);
    EXPECT_EQ(B3DCamera::nearClip.get(c, cam()), 2.0f);
    EXPECT_EQ(B3DCamera::farClip.get(c, cam()), 3000.0f);
    // The lens of 54.432 degrees: the default view's half angle.
    EXPECT_EQ(B3DCamera::viewWindowX.get(c, cam()), 0.51428324f);
    EXPECT_EQ(B3DCamera::viewWindowY.get(c, cam()), 0.38571242f);
    // The same camera is moved again with projection 0, which shows that the bit is cleared as
    // well as set.
    define(41, -1);
    move(41, FILE, 3);
    EXPECT_EQ(B3DCamera::flags.get(c, cam()), 0x0E);  // perspective again
}

TEST_F(CameraMoveTest, AMovePlaysItsAnimationInTheDefinitionsFrames) {
    define(50, (s16)FILE);
    // Slot 2 is the animation the fixture hands out. Its 45 time units over the definition's 30
    // frames give the speed 45 / 30 = 1.5 expected below.
    anim_duration[2] = 45.0f;
    move(50, FILE, 0);
    auto anims = main_calls_to(&DllMainCalls::B3D_SetAnimation);
    ASSERT_EQ(anims.size(), 1u);
    EXPECT_EQ(anims[0].a[1], 2u);
    // The handle is taken from one call and compared with the others, so the test holds whatever
    // number the memory manager gives out. It proves that the same block is locked, resolved,
    // unlocked and opened.
    u32 h = calls_to(addr_of::FIFO_GetAddress)[0].a[0];
    EXPECT_EQ(main_calls_to(&DllMainCalls::FIFO_LockMemory)[0].a[0], h);
    EXPECT_EQ(main_calls_to(&DllMainCalls::FIFO_UnLockMemory)[0].a[0], h);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory)[0].a[0], h);
    // Fatal, because the task's address is used below to read its work.
    ASSERT_NE(move_task(), 0u);
    EXPECT_EQ(move_end(), 0);
    EXPECT_EQ(B3DCamera::anim.get(c, cam()), 2);
    EXPECT_EQ(B3DCamera::animSpeed.get(c, cam()), 1.5f);
    // The word at offset 4 of a task points to its work, where the move keeps its base speed.
    EXPECT_EQ(SecMoveWork::speed.get(c, ld<u32>(c, move_task() + 4)), 1.5f);
    // Runs 29 frames, which bring the time to 29 * 1.5 = 43.5, still short of 45. The thirtieth
    // frame reaches the end exactly.
    for (int k = 1; k < 30; k++) frame();
    EXPECT_EQ(move_end(), 0);
    frame();
    EXPECT_EQ(move_end(), 1);
    EXPECT_EQ(move_task(), 0u);
    EXPECT_EQ(B3DCamera::animTime.get(c, cam()), 45.0f);
}

TEST_F(CameraMoveTest, TheTaskStepsAtTheCamerasSpeedNotTheMovesOwn) {
    // The speed of the camera (paused at 0, halved by the speed setter) is
    // what each frame adds; the work keeps the move's base speed.
    define(50, (s16)FILE);
    anim_duration[2] = 45.0f;
    move(50, FILE, 0);
    B3DCamera::animSpeed.set(c, cam(), 0.0f);
    // Forty frames are more than the 30 the move would need at its own speed, so a task stepping
    // by the work's speed would have ended here.
    for (int k = 0; k < 40; k++) frame();
    EXPECT_EQ(B3DCamera::animTime.get(c, cam()), 0.0f);
    EXPECT_EQ(move_end(), 0);
    // Half of 1.5. The move now needs 45 / 0.75 = 60 frames; after 59 the time is 44.25.
    B3DCamera::animSpeed.set(c, cam(), 0.75f);
    for (int k = 1; k < 60; k++) frame();
    EXPECT_EQ(move_end(), 0);
    frame();
    EXPECT_EQ(move_end(), 1);
    EXPECT_EQ(B3DCamera::animTime.get(c, cam()), 45.0f);
}

TEST_F(CameraMoveTest, ANewMoveEndsTheRunningOneAndItsAnimation) {
    define(50, (s16)FILE);
    move(50, FILE, 0);
    move(50, FILE, 0);
    EXPECT_NE(move_task(), 0u);
    auto del = main_calls_to(&DllMainCalls::B3D_DelAnimation);
    // The second move deletes the first one's animation, slot 2, exactly once; the first move had
    // nothing to delete.
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].a[0], 2u);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_CameraResetAnimPos).size(), 1u);
    frame();  // one task runs, not two
    // The duration is left at the fixture's 30 units, so 30 frames give a speed of 1. A leftover
    // first task would have brought the time to 2.
    EXPECT_EQ(B3DCamera::animTime.get(c, cam()), 1.0f);
}

TEST_F(CameraMoveTest, AMoveOfZeroFramesTakesTheLargestSpeedAndEndsInOneFrame) {
    define(51, (s16)FILE, 0, {1, 2, 3}, {0, 0, 0, 1}, 0);
    move(51, FILE, 0);
    // The division by zero frames yields the largest finite float, not infinity.
    EXPECT_EQ(B3DCamera::animSpeed.get(c, cam()), FLT_MAX);
    frame();
    EXPECT_EQ(move_end(), 1);
    // The huge step is cut to the animation's end at 30, so the time never overshoots.
    EXPECT_EQ(B3DCamera::animTime.get(c, cam()), 30.0f);
}

TEST_F(CameraMoveTest, AnAnimationWithoutASlotCountsAsNone) {
    define(52, (s16)FILE);
    // Answers -1 in place of a slot. The file has been read by then, yet the move must finish at
    // once and leave no task, as it does for a definition without a file.
    fake(main_call(&DllMainCalls::B3D_SetAnimation), [](EeCtx* c) { ret(c, -1); }, "B3D_SetAnimation");
    move(52, FILE, 0);
    EXPECT_EQ(move_end(), 1);
    EXPECT_EQ(move_task(), 0u);
}

TEST_F(CameraMoveTest, Definition263NarrowsOnTheSixtyFirstFrameAndWidensOnThe131st) {
    define(263, (s16)FILE, 0, {0, 0, 0}, {0, 0, 0, 1}, 200, 20.0f);
    // 200 units in 200 frames make the speed 1, so the frame number and the animation time agree.
    anim_duration[2] = 200.0f;
    move(263, FILE, 0);
    // The lens of the definition's own 20 degrees, which must hold through frame 60. It differs
    // from both later values, so each switch is visible.
    float own = B3DCamera::viewWindowX.get(c, cam());
    // Counts from 1, so that k is the number of the frame just run: the narrow lens first shows at
    // k = 61 and the wide one at k = 131. The wide lens is the default view's, not a return to the
    // definition's own.
    for (int k = 1; k <= 200; k++) {
        frame();
        float x = B3DCamera::viewWindowX.get(c, cam()), y = B3DCamera::viewWindowY.get(c, cam());
        if (k < 61) {
            ASSERT_EQ(x, own) << k;
        } else if (k < 131) {
            ASSERT_EQ(x, 0.13333079f) << k;
            ASSERT_EQ(y, 0.099998094f) << k;  // 0.09999809 to seven places
        } else {
            ASSERT_EQ(x, 0.51428324f) << k;
            ASSERT_EQ(y, 0.38571242f) << k;
        }
    }
    EXPECT_EQ(move_end(), 1);
}

TEST_F(CameraMoveTest, TheTargetHandlers) {
    // Each unit code gets a different handler, so the unit passed to move() selects the behaviour
    // under test. The expected positions are the handler's point plus the offset (1, 2, 3): for
    // unit 2, (200, 10, 100) becomes (201, 12, 103).
    target_handler(2, S.SEC_StartCameraMove_F0);   // the unit's model
    target_handler(8, S.SEC_StartCameraMove_E4);   // the model, turned about
    target_handler(15, S.SEC_StartCameraMove_140); // stand position of unit code - 14
    target_handler(13, S.SEC_StartCameraMove_150); // the origin
    target_handler(16, S.SEC_StartCameraMove_164); // no position
    struct Case {
        u32 d, unit;
        std::array<float, 3> pos;
        bool turned;
    } cases[] = {
        {60, 2, {201, 12, 103}, false},
        {60, 13, {1, 2, 3}, false},
        {60, 16, {1, 2, 3}, false},
        {60, 17, {1, 2, 3}, false},          // past the table: from the origin
        {358, 2, {2001, 22, 1003}, false},   // node 2 of the model
        {16, 2, {199, 12, 103}, false},      // mirrored: the x offset taken away
        {115, 2, {199, 12, 103}, false},
        {21, 2, {201, 12, 103}, false},
        {60, 8, {799, 12, 397}, true},       // (801, 12, 403) turned half about (800, 10, 400)
        {60, 15, {13, 2, 4}, true},          // (15, 2, 10) about the stand position (14, 0, 7)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "definition " << k.d << " unit " << k.unit);
        // Target kind 2 makes the move consult the table; the file of -1 keeps animation out of
        // it.
        define(k.d, -1, 2);
        // The counts below are per case, so the calls of the previous one must go.
        calls.clear();
        move(k.d, 0, k.unit);
        // The half turn about the y axis through the target (the real 3-D
        // layer's) takes the offset's x and z to the other side and turns
        // the rig's x and z axes round.
        for (u32 a = 0; a < 3; a++) EXPECT_NEAR(position()[a], k.pos[a], 1e-3f) << a;
        // A half turn about y negates the x and z axes of the rig and leaves y alone, hence the
        // exact 1 at offset 20. The other two come out of sine and cosine and need a tolerance.
        EXPECT_NEAR(m(0), k.turned ? -1.0f : 1.0f, 1e-6f);
        EXPECT_NEAR(m(40), k.turned ? -1.0f : 1.0f, 1e-6f);
        EXPECT_EQ(m(20), 1.0f);
        EXPECT_EQ(calls_to(fn(S.SES_GetModelTagPosition)).size(), k.d == 358 ? 1u : 0u);
        auto stand = calls_to(fn(S.SES_GetModelStandPosition));
        ASSERT_EQ(stand.size(), k.unit == 15 ? 1u : 0u);
        if (k.unit == 15) {
            // The handler takes 14 off the code, so unit code 15 asks for unit 1.
            EXPECT_EQ(stand[0].a[0], 1u);
        }
    }
    // A definition that targets nothing asks for no position.
    define(60, -1, 0);
    // Unit 2 still has a model handler in the table, so an empty call list shows that target kind
    // 0 bypasses the table.
    calls.clear();
    move(60, 0, 2);
    EXPECT_TRUE(calls_to(fn(S.SES_GetModelPosition)).empty());
    EXPECT_EQ(position(), (std::array<float, 3>{1, 2, 3}));
}

TEST_F(CameraMoveTest, MirroredCamerasNegateTheQuaternionsXAndW) {
    // (0.6, 0.8, 0, 0) against (-0.6, 0.8, 0, 0): the terms in x y change sign.
    target_handler(2, S.SEC_StartCameraMove_F0);
    // With z and w at 0 the off-diagonal terms are 2 * 0.6 * 0.8 = 0.96 and the diagonal holds
    // only squares: 1 - 2 * 0.64 = -0.28. Negating x therefore flips the former and leaves the
    // latter.
    define(16, -1, 2, {1, 2, 3}, {0.6f, 0.8f, 0.0f, 0.0f});
    define(21, -1, 2, {1, 2, 3}, {0.6f, 0.8f, 0.0f, 0.0f});
    move(21, 0, 2);
    float plain[4] = {m(0), m(4), m(16), m(20)};
    move(16, 0, 2);
    // Without this, a zero term would pass the sign checks below whatever its sign.
    EXPECT_NE(plain[1], 0.0f);
    EXPECT_FLOAT_EQ(m(0), plain[0]);
    EXPECT_FLOAT_EQ(m(4), -plain[1]);
    EXPECT_FLOAT_EQ(m(16), -plain[2]);
    EXPECT_FLOAT_EQ(m(20), plain[3]);
}

TEST_F(CameraMoveTest, ATargetTableWordThatIsNoHandlerIsJumpedTo) {
    bool reached = false;
    // A handler address outside the known labels, with a fake planted there. The move must jump to
    // whatever word the table holds, not compare it with a list.
    fake(0x00013000, [&reached](EeCtx*) { reached = true; }, "elsewhere");
    wr32(c, at(S.SecMoveTargetTable) + 4 * 4, 0x00013000);
    define(60, -1, 2);
    move(60, 0, 4);
    EXPECT_TRUE(reached);
}

TEST_F(CameraMoveTest, TheOpeningCameraFollowsTheFirstEnemyWhoseCameraItIs) {
    op_camera = 12;
    // The first word is the definition the enemies are matched against, the second becomes the
    // command camera. Rows are 72 bytes apart.
    put_words(at(S.SecOpeningDef) + 72 * 2, {70, 44});
    define(70, 5, 1, {5, 6, 7}, {0, 0, 0, 1}, 60);
    anim_duration[2] = 120.0f;
    // Enemy slot n is unit n + 6, so these are units 6, 8 and 9. Unit 9 would match too, which
    // lets the test prove that the scan stops at unit 8.
    enemy(0, 1);
    enemy(2, 3);
    enemy(3, 4);
    fake(fn(S.SEC_GetEnemyCameraDef), [](EeCtx* c) { ret(c, arg<u8>(c, 1) >= 8 ? 70 : 12); }, "SEC_GetEnemyCameraDef");
    run(S.SEC_StartOpeningCamera);
    EXPECT_EQ(SecWork::commandCamera.get(c, work()), 44);
    EXPECT_EQ(B3DCamera::flags.get(c, cam()), 0x0F);
    auto asked = calls_to(fn(S.SEC_GetEnemyCameraDef));
    ASSERT_EQ(asked.size(), 2u);  // slots 0 and 2 (unit 7 is empty), then the scan stops
    EXPECT_EQ(asked[0].a[0], 20u);
    EXPECT_EQ(asked[0].a[1], 6u);
    EXPECT_EQ(asked[1].a[1], 8u);
    // Unit 8's model is at (800, 10, 400). The offset's 5 and 7 are added to x and z, but the
    // height is the definition's 6 and not 16.
    EXPECT_EQ(position(), (std::array<float, 3>{805, 6, 407}));  // the definition's own height
    EXPECT_EQ(B3DCamera::anim.get(c, cam()), 2);
    // 120 units over 60 frames.
    EXPECT_EQ(B3DCamera::animSpeed.get(c, cam()), 2.0f);
    EXPECT_NE(move_task(), 0u);
    EXPECT_EQ(move_end(), 0);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_SetAnimation).empty());  // the loader's slot 2
}

TEST_F(CameraMoveTest, AnEarlyOpeningNumberGivesItsOwnDefinition) {
    op_camera = 3;
    // No enemy is placed and the target kind is 0, so the position is the plain offset.
    define(8, 5, 0, {5, 6, 7});
    run(S.SEC_StartOpeningCamera);
    EXPECT_EQ(SecWork::commandCamera.get(c, work()), 155);
    EXPECT_EQ(position(), (std::array<float, 3>{5, 6, 7}));
    EXPECT_EQ(SecMoveWork::def.get(c, ld<u32>(c, move_task() + 4)), 8);
}

TEST_F(CameraMoveTest, EndCamerasAreChosenIntoEntryZeroAndLoaded) {
    // Each row's file is 3000 plus its number, so the file in the entry confirms which row was
    // chosen.
    for (u32 d = 85; d <= 89; d++) define(d, (s16)(3000 + d));
    struct Case {
        // The draw is read as a fraction of the 32-bit range. Kind 8 splits it in three:
        // 0x55555600 lies just above one third and gives 86, and the largest draw stays in the
        // last part. Kind 9 splits it in two, and its draws sit on either side of the middle.
        u32 kind, draw;
        s32 def;
    } cases[] = {{8, 0, 85}, {8, 0x55555600, 86}, {8, 0xFFFFFFFF, 87}, {9, 0x7FFFFFFF, 88}, {9, 0x80000000, 89}};
    for (const Case& k : cases) {
        // Empties the registry, so that entry 0 can only hold this case's choice.
        run(S.SEC_ClearRgstCamera);
        seed_draw(k.draw);
        run(S.SEC_LoadSentoEndCamera, {k.kind});
        u32 e = SecWork::entry(work(), 0);
        EXPECT_EQ(E::def.get(c, e), k.def) << k.kind << " " << k.draw;
        EXPECT_EQ(E::file.get(c, e), 3000 + k.def);
        EXPECT_EQ(E::kind.get(c, e), (s8)k.kind);
        // The entry is chosen but not yet loaded; the task checked below does the loading in later
        // frames.
        EXPECT_EQ(E::request.get(c, e), -1);
        EXPECT_EQ(E::loaded.get(c, e), 0);
        EXPECT_NE(SecWork::loadTask.get(c, work()), 0u);
    }
}

TEST_F(CameraMoveTest, TheEndCameraIsLoadedByTheRegistrysTask) {
    define(85, 3085);
    run(S.SEC_ClearRgstCamera);
    // A draw of 0 picks the first of kind 8, definition 85 with file 3085.
    seed_draw(0);
    run(S.SEC_LoadSentoEndCamera, {8});
    // Stops as soon as the task has ended; the limit of ten frames turns a load that never
    // finishes into a failure and not a hang.
    for (int k = 0; k < 10 && SecWork::loadTask.get(c, work()) != 0; k++) frame();
    EXPECT_EQ(SecWork::loadTask.get(c, work()), 0u);
    EXPECT_EQ(run(S.SEC_LoadIsEndCameraData), 1);
    EXPECT_EQ(E::loaded.get(c, SecWork::entry(work(), 0)), 1);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].file, 3085);
}

TEST_F(CameraMoveTest, OtherEndKindsChooseNothing) {
    run(S.SEC_ClearRgstCamera);
    script_draws({});
    // Kinds 10 and 7 lie just outside the pair 8 and 9, so both must leave the entry as the clear
    // left it.
    run(S.SEC_LoadSentoEndCamera, {10});
    run(S.SEC_LoadSentoEndCamera, {7});
    EXPECT_EQ(SecWork::loadTask.get(c, work()), 0u);
    EXPECT_EQ(E::kind.get(c, SecWork::entry(work(), 0)), -1);
}

TEST_F(CameraMoveTest, SettingTheEndCamera) {
    fake(fn(S.SEC_StartCameraMove), {}, "SEC_StartCameraMove");
    s32 dead = 0;
    // Captures dead by reference, so that the assignment in the loop changes the answer without a
    // new fake.
    fake(fn(S.SEC_CheckFirstLastEnemyDead), [&dead](EeCtx* c) { ret(c, dead); }, "SEC_CheckFirstLastEnemyDead");
    u32 e = SecWork::entry(work(), 0);
    // Entry 0 is filled by hand, as if the load had run; kinds 8 and 9 must take their definition
    // and file from it.
    E::def.set(c, e, 86);
    E::file.set(c, e, 3086);
    struct Case {
        u32 kind, unit;
        s32 dead;
        std::vector<std::array<u32, 3>> moves;
    } cases[] = {
        {8, 2, 0, {{86, 3086, 16}}}, {9, 0, 0, {{86, 3086, 14}}},     {10, 0, 0, {{158, 0xFFFFFFFF, 13}}},
        {10, 0, 1, {{2, 0xFFFFFFFF, 13}}}, {7, 0, 0, {}}, {11, 0, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " dead " << k.dead);
        dead = k.dead;
        calls.clear();
        run(S.SEC_SetSentoEndCamera, {k.kind, k.unit});
        auto moves = calls_to(fn(S.SEC_StartCameraMove));
        // Fatal, because the loop below indexes the expected list by the number of recorded moves.
        ASSERT_EQ(moves.size(), k.moves.size());
        for (size_t i = 0; i < moves.size(); i++)
            for (u32 a = 0; a < 3; a++) EXPECT_EQ((u32)moves[i].a[a], k.moves[i][a]) << a;
    }
}

TEST_F(CameraMoveTest, TheFirstAndTheLastEnemyDecide) {
    struct Case {
        std::array<u8, 5> bytes;
        s32 result;
    } cases[] = {{{0, 0, 0, 0, 0}, 0}, {{1, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 1}, 1}, {{0, 1, 1, 1, 0}, 0}};
    for (const Case& k : cases) {
        fake(fn(S.SES_GetEnemyDeadInfo), [k](EeCtx* c) {
            for (u32 i = 0; i < 5; i++) wr8(c, arg(c, 0) + i, k.bytes[i]);
        }, "SES_GetEnemyDeadInfo");
        EXPECT_EQ(run(S.SEC_CheckFirstLastEnemyDead), k.result);
    }
}
}  // namespace

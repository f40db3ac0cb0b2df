// The battle camera: its set-up and default view, the fixed views with
// their lens, the end and no-scene states, speed and pause, and the shake.
#include <cmath>

#include "game/main/core/sys_task.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
using C = B3DCamera;

// Drives the battle camera through its entry points and checks camera 3, its matrix and the stage
// work after each. SetUp runs the camera's set-up first, so a test begins from the default view
// with no move or shake. Moves are stood in for by start_move(), which registers a task with an
// empty body and stores it in the work, where the speed, pause and stop code finds it. Shakes run
// for real: starting one registers a task, and frame() steps it until it removes itself.
class CameraTest : public StageFixture {
protected:
    static constexpr s32 CAM = 3;
    void SetUp() override {
        StageFixture::SetUp();
        // Stops here when the base SetUp failed, since the set-up call below needs its memory.
        if (HasFatalFailure()) return;
        fake(fn(S.SES_SetModelStatusPosition), {}, "SES_SetModelStatusPosition");
        // An empty body keeps a registered move from changing the camera, so what a test sees
        // comes from the function it calls.
        fake(fn(S.SEC_CameraMoveTask), {}, "SEC_CameraMoveTask");
        run(S.SEC_InitCamera);
        // Drops the calls made by the set-up, which would otherwise count in the tests' totals.
        calls.clear();
    }
    u32 w() const { return at(S.SecWork); }
    u32 cam() const { return camera(CAM); }
    u32 def(u32 i) const { return at(S.SecCameraDef) + SecCameraDef::SIZE * i; }
    // The position is the matrix's last row, which starts at byte 48.
    float pos(u32 k) { return ld<float>(c, camera_matrix(CAM) + 48 + 4 * k); }
    void set_pos(float x, float y, float z) {
        for (u32 k = 0; k < 3; k++) st<float>(c, camera_matrix(CAM) + 48 + 4 * k, k == 0 ? x : k == 1 ? y : z);
    }
    // A camera definition: orientation, offset, full view angle, clip planes.
    void put_def(u32 i, std::array<float, 4> q, std::array<float, 3> p, float angle, s16 near, s16 far) {
        // Writes only the fields a fixed view needs; file, target, projection and frames keep what
        // the memory held.
        u32 d = def(i);
        for (u32 k = 0; k < 4; k++) SecCameraDef::quat.set(c, d, k, q[k]);
        for (u32 k = 0; k < 3; k++) SecCameraDef::pos.set(c, d, k, p[k]);
        SecCameraDef::angle.set(c, d, angle);
        SecCameraDef::nearClip.set(c, d, near);
        SecCameraDef::farClip.set(c, d, far);
    }
    // A running move of base speed s.
    u32 start_move(float s) {
        u32 t = call<u32>(c, 0, SYS_RgstTask, fn(S.SEC_CameraMoveTask), 16u, 255u);
        // The task's second word points to its work. The base speed kept there is what the speed
        // setter multiplies and what the end of a pause restores.
        SecMoveWork::speed.set(c, ld<u32>(c, t + 4), s);
        SecWork::moveTask.set(c, w(), t);
        return t;
    }
    // Leaves out the flags, the scene and the target texture, because the set-up and the no-scene
    // state share this view but differ in those three.
    void expect_default_view() {
        EXPECT_EQ(C::anim.get(c, cam()), -1);
        for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::animSpeed, C::viewOffsetX,
                                      C::viewOffsetY})
            EXPECT_EQ(f.get(c, cam()), 0.0f);
        EXPECT_EQ(C::nearClip.get(c, cam()), 1.0f);
        EXPECT_EQ(C::farClip.get(c, cam()), 1000.0f);
        // float(tan(0.4750088224411011)) and that over 1.3333334.
        EXPECT_EQ(float_bits(C::viewWindowX.get(c, cam())), float_bits(0.51428324f));
        EXPECT_EQ(float_bits(C::viewWindowY.get(c, cam())), float_bits(0.38571242f));
        // The zero quaternion gives the identity rotation; the rig at the origin.
        for (u32 r = 0; r < 3; r++)
            for (u32 k = 0; k < 3; k++)
                EXPECT_EQ(ld<float>(c, camera_matrix(CAM) + 16 * r + 4 * k), r == k ? 1.0f : 0.0f) << r << k;
        for (u32 k = 0; k < 3; k++) EXPECT_EQ(pos(k), 0.0f);
    }
};

TEST_F(CameraTest, InitMakesTheCameraWithTheDefaultViewAndAFreshWork) {
    // The two words that must survive get values of their own, and the loop fills the rest of the
    // work with a pattern. A field that the set-up forgets then shows up as 0x5A5A5A5A and not as
    // a lucky zero.
    SecWork::statusFlag.set(c, w(), 1);
    SecWork::openingEnd.set(c, w(), 7);
    for (u32 k = 0; k < SecWork::SIZE; k += 4)
        if (k != SecWork::statusFlag.off && k != SecWork::openingEnd.off) wr32(c, w() + k, 0x5A5A5A5A);
    // Moves the rig away, so that the origin expected below must have been written by the second
    // set-up.
    set_pos(5, 6, 7);
    run(S.SEC_InitCamera);
    ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_CreateCamera).size(), 1u);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_CreateCamera)[0].a[0], 3u);
    expect_default_view();
    EXPECT_EQ(C::scene.get(c, cam()), 0);
    EXPECT_EQ(C::targetTexture.get(c, cam()), -1);
    EXPECT_EQ(C::flags.get(c, cam()), 0x0E);  // not yet active

    for (const Field<u32>& f : {SecWork::moveTask, SecWork::vibrationTask, SecWork::loadTask})
        EXPECT_EQ(f.get(c, w()), 0u);
    EXPECT_EQ(SecWork::moveEnd.get(c, w()), 0);
    for (const Field<s32>& f : {SecWork::commandCamera, SecWork::idleCamera, SecWork::sequenceCamera,
                                SecWork::specialCamera})
        EXPECT_EQ(f.get(c, w()), -1);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(SecWork::choice.get(c, w(), k), -1) << k;
    for (u32 i = 0; i < SecWork::REGISTRY_ENTRIES; i++) {
        u32 e = SecWork::entry(w(), i);
        EXPECT_EQ(SecRgstEntry::file.get(c, e), -1) << i;
        EXPECT_EQ(SecRgstEntry::def.get(c, e), -1) << i;
        // The bytes are compared raw, so each must read as -1 when taken as signed.
        for (u32 k = 6; k < 10; k++) EXPECT_EQ(rd8(c, e + k), 0xFF) << i << " +" << k;
    }
    // Kept: the status flag and the opening word, which the opening query reads.
    EXPECT_EQ(SecWork::statusFlag.get(c, w()), 1);
    EXPECT_EQ(run(S.SEC_JikkoIsEndOpeningCamera), 7);
    // The set-up left this at 0, so the 1 read back shows that the query returns the live word.
    SecWork::moveEnd.set(c, w(), 1);
    EXPECT_EQ(run(S.SEC_JikkoIsEndCamera), 1);
}

TEST_F(CameraTest, FixedViewsPlaceTheDefinitionWithItsLens) {
    // A quarter turn about z, the offset taken as the position; 54.432
    // degrees is the default view's angle.
    const float h = std::sqrt(0.5f);
    // The far plane is negative on purpose: it shows that the field is read as a signed halfword,
    // so the camera gets -300 and not 65236.
    put_def(2, {0, 0, h, h}, {1, 2, 3}, 54.432f, 10, -300);
    // Half of 90 degrees is 45, whose tangent gives the width 1.0 expected for this view.
    put_def(40, {0, 0, 0, 1}, {-4, 5, 6}, 90.0f, 2, 5000);
    // The command view takes its definition from this word, while the change view uses definition
    // 2.
    SecWork::commandCamera.set(c, w(), 40);
    struct Case {
        const Off* fn;
        u32 def;
        float width;
        int resets;  // frame resets without an animation attached
    };
    // The command view resets the frame once more after the animation is gone, hence one reset for
    // the first case and two for the second.
    for (const Case& k : {Case{&S.SEC_SetChangeCamera, 2, 0.51428324f, 0}, Case{&S.SEC_SetCommandCamera, 40, 1.0f, 1}}) {
        SCOPED_TRACE(k.def);
        // A move with an animation runs, in parallel projection.
        C::anim.set(c, cam(), 5);
        C::flags.set(c, cam(), 0x8E);
        // Stale values in the fields that the view must zero, so that a skipped write is caught.
        for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::viewOffsetX}) f.set(c, cam(), 9.0f);
        SecWork::moveEnd.set(c, w(), 0);
        calls.clear();
        run(*k.fn);
        ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation).size(), 1u);
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation)[0].a[0], 5u);
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_CameraResetAnimPos).size(), 1u + (u32)k.resets);
        // From 0x8E, the parallel bit 0x80 goes and bit 0 is set.
        EXPECT_EQ(C::flags.get(c, cam()), 0x0F);
        EXPECT_EQ(C::anim.get(c, cam()), -1);
        EXPECT_EQ(C::animSpeed.get(c, cam()), 1.0f);
        for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::viewOffsetX, C::viewOffsetY})
            EXPECT_EQ(f.get(c, cam()), 0.0f);
        u32 d = def(k.def);
        for (u32 i = 0; i < 3; i++) EXPECT_EQ(pos(i), SecCameraDef::pos.get(c, d, i));
        EXPECT_EQ(C::nearClip.get(c, cam()), (float)SecCameraDef::nearClip.get(c, d));
        EXPECT_EQ(C::farClip.get(c, cam()), (float)SecCameraDef::farClip.get(c, d));
        EXPECT_NEAR(C::viewWindowX.get(c, cam()), k.width, 2e-7f);
        // Compared exactly, with the console's own division: the height must be derived from the
        // stored width and not from the angle a second time.
        EXPECT_EQ(C::viewWindowY.get(c, cam()), fpu_div(C::viewWindowX.get(c, cam()), 1.3333334f));
        EXPECT_EQ(SecWork::moveEnd.get(c, w()), 0);  // a fixed view leaves the move's words
    }
    // The quarter turn of definition 2 left its right vector along y.
    run(S.SEC_SetChangeCamera);
    // The loop ended on definition 40, so the change view was placed again first. A quarter turn
    // about z carries the x axis onto y, so the first row is (0, 1, 0).
    EXPECT_NEAR(ld<float>(c, camera_matrix(CAM) + 4), 1.0f, 1e-6f);
    EXPECT_NEAR(ld<float>(c, camera_matrix(CAM) + 0), 0.0f, 1e-6f);
    EXPECT_EQ(float_bits(C::viewWindowX.get(c, cam())), float_bits(0.51428324f));
}

TEST_F(CameraTest, CommandViewClearsTheChoicesAndPutsTheModelsBackOnFlagOne) {
    SecWork::commandCamera.set(c, w(), 40);
    struct Case {
        s32 flag;
        size_t puts;
        s32 after;
    };
    // Only flag 1 puts the models back and is then used up; flag 2 must come through unchanged.
    for (const Case& k : {Case{1, 1, 0}, Case{2, 0, 2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(k.flag);
        run(S.SEC_SetStatusCameraFlag, {(u32)k.flag});
        // Fills the choices with 0 to 5, so none is already -1 when the view clears them.
        for (u32 i = 0; i < 6; i++) SecWork::choice.set(c, w(), i, (s32)i);
        calls.clear();
        run(S.SEC_SetCommandCamera);
        auto puts = calls_to(fn(S.SES_SetModelStatusPosition));
        ASSERT_EQ(puts.size(), k.puts);
        if (k.puts) {
            // The value 255 stands in the unit argument of the one call made.
            EXPECT_EQ(puts[0].a[0], 255u);
        }
        EXPECT_EQ(SecWork::statusFlag.get(c, w()), k.after);
        for (u32 i = 0; i < 6; i++) EXPECT_EQ(SecWork::choice.get(c, w(), i), -1);
    }
    // A second command view after flag 1 does not put them back again.
    run(S.SEC_SetStatusCameraFlag, {1});
    run(S.SEC_SetCommandCamera);
    // The first command view has turned the flag to 0, so its call is dropped here and the second
    // must make none.
    calls.clear();
    run(S.SEC_SetCommandCamera);
    EXPECT_TRUE(calls_to(fn(S.SES_SetModelStatusPosition)).empty());
}

TEST_F(CameraTest, NoSceneStopsTheMoveAndKeepsFlagsAndShake) {
    // Both entry points must leave the same state, so one body checks the pair.
    for (const Off* f : {&S.SEC_SetCameraNoScene, &S.SEC_KyoseiEndCamera}) {
        SCOPED_TRACE(f->name);
        // Starts over for each function, because the one before it has left the scene at -1 and a
        // shake word behind.
        run(S.SEC_InitCamera);
        start_move(1.0f);
        // A marker and not a real task. It serves to show that the word is kept, so no frame is
        // run here.
        SecWork::vibrationTask.set(c, w(), 0x1234);
        SecWork::moveEnd.set(c, w(), 0);
        C::anim.set(c, cam(), 7);
        C::flags.set(c, cam(), 0x0F);
        C::targetTexture.set(c, cam(), 12);
        set_pos(4, 5, 6);
        calls.clear();
        run(*f);
        EXPECT_EQ(SecWork::moveTask.get(c, w()), 0u);
        // An empty list of used tasks proves that the move's task is really gone, and not just
        // forgotten by the work.
        EXPECT_EQ(SYS_TaskUseTop.get(c), 0u) << "the move task is deleted";
        ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation).size(), 1u);
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation)[0].a[0], 7u);
        EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_CameraResetAnimPos).size(), 1u);
        EXPECT_EQ(C::scene.get(c, cam()), -1);
        expect_default_view();
        EXPECT_EQ(C::flags.get(c, cam()), 0x0F);
        EXPECT_EQ(C::targetTexture.get(c, cam()), 12);
        // Stopping a move is not the same as finishing it: the end word stays 0.
        EXPECT_EQ(SecWork::moveEnd.get(c, w()), 0);
        EXPECT_EQ(SecWork::vibrationTask.get(c, w()), 0x1234u);
        EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelCamera).empty());
    }
}

TEST_F(CameraTest, EndDeletesTheCameraWithItsMoveAndARunningShake) {
    C::anim.set(c, cam(), 9);
    start_move(1.0f);
    set_pos(1, 2, 3);
    // A shake takes six draws, three for the amplitudes and three for the sides. All zero means
    // amplitude 1.0 on the positive side.
    script_draws({0, 0, 0, 0, 0, 0});
    run(S.SEC_StartCameraVibration, {10});
    // One frame of ten leaves nine tenths of the amplitude, so x goes from 1 to about 1.9.
    frame();
    float shaken = pos(0);
    EXPECT_NE(shaken, 1.0f);
    calls.clear();
    run(S.SEC_EndCamera);
    ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation).size(), 1u);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelAnimation)[0].a[0], 9u);
    ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_DelCamera).size(), 1u);
    EXPECT_EQ(main_calls_to(&DllMainCalls::B3D_DelCamera)[0].a[0], 3u);
    EXPECT_EQ(SecWork::moveTask.get(c, w()), 0u);
    EXPECT_EQ(SecWork::vibrationTask.get(c, w()), 0u);
    // No task is left to write the deleted rig.
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    frame();
    // Ending the camera does not put the shaken position back, and a further frame must not change
    // it.
    EXPECT_EQ(pos(0), shaken);
}

TEST_F(CameraTest, SpeedIsRelativeToTheMoveAndPauseRestoresTheBaseSpeed) {
    auto speed = [&] { return C::animSpeed.get(c, cam()); };
    // The speed setter takes a float argument, so it goes through call() with the factor passed as
    // such.
    auto set_speed = [&](float k) { call(c, 0, fn(S.SEC_SetCameraAnimSpeed), k); };
    set_speed(2.0f);
    // Without a move the base speed is 1, so the factor itself is the speed, and leaving the pause
    // gives 1.
    EXPECT_EQ(speed(), 2.0f);
    run(S.SEC_CameraPauseOnOff, {1});
    EXPECT_EQ(speed(), 1.0f);
    // A move of D = 45 time units in 30 frames.
    start_move(fpu_div(45.0f, 30.0f));
    // The base is 45 / 30 = 1.5, and twice that is 3.
    set_speed(2.0f);
    EXPECT_EQ(speed(), 3.0f);
    // Just the low byte is looked at: 0x100 is not zero, yet it pauses.
    run(S.SEC_CameraPauseOnOff, {0x100});  // the low byte is 0
    EXPECT_EQ(speed(), 0.0f);
    run(S.SEC_CameraPauseOnOff, {1});
    EXPECT_EQ(speed(), 1.5f);  // the base speed, not the factor
}

TEST_F(CameraTest, CameraTargetIsTheSignedTargetByte) {
    // A negative target shows that the byte is sign-extended; an unsigned read would return 254.
    SecCameraDef::target.set(c, def(300), -2);
    EXPECT_EQ(run(S.SEC_GetCameraTarget, {0x1012C}), -2);  // the low halfword: 300
}

// Adds scripted draws to the camera's set-up. A draw is scaled by its share of the 32-bit range:
// 0x60000000 is 0.375, and three times that is 1.125, hence step 1. Each step adds 0.2 to an
// amplitude of 1.0.
class ShakeTest : public CameraTest {
protected:
    // Draws giving amplitude steps 0, 1, 2 (1.0, 1.2, 1.4) on x, y, z and
    // start sides 0, 1, 0.
    void draws() { script_draws({0x00000000, 0x60000000, 0xC0000000, 0x7FFFFFFF, 0x80000000, 0x00000000}); }
    // Looks the work up through the task word on each call. It may be used only while a shake
    // runs, because the word is 0 once the shake has ended.
    u32 vib() { return ld<u32>(c, SecWork::vibrationTask.get(c, w()) + 4); }
};

TEST_F(ShakeTest, AmplitudesRunDownOnAlternatingSidesAndTheLastFrameGoesBack) {
    set_pos(10, 20, 30);
    draws();
    // The low halfword is the frame count, so 0x10004 means 4.
    run(S.SEC_StartCameraVibration, {0x10004});  // 4 frames
    ASSERT_NE(SecWork::vibrationTask.get(c, w()), 0u);
    EXPECT_EQ(SecVibrationWork::amplitude.get(c, vib(), 0), 1.0f);
    EXPECT_EQ(SecVibrationWork::amplitude.get(c, vib(), 1), 1.2f);
    EXPECT_EQ(SecVibrationWork::amplitude.get(c, vib(), 2), 1.4f);
    // The amplitude falls by an equal part per frame: 1.2 / 4 = 0.3 on y.
    EXPECT_EQ(SecVibrationWork::decrease.get(c, vib(), 1), fpu_div(1.2f, 4.0f));
    const float start[3] = {10, 20, 30}, a[3] = {1.0f, 1.2f, 1.4f};
    const int side[3] = {1, -1, 1};  // frame 0's side per axis
    // The first frame already takes one part off, and the side flips each frame. On x this gives
    // 10.75, 9.5 and 10.25; on y, which starts on the negative side, 19.1, 20.6 and 19.7.
    for (int f = 0; f < 3; f++) {
        frame();
        for (u32 k = 0; k < 3; k++) {
            float d = a[k] * (float)(3 - f) / 4.0f;
            float want = start[k] + (f % 2 ? -side[k] : side[k]) * d;
            EXPECT_FLOAT_EQ(pos(k), want) << "frame " << f << " axis " << k;
        }
        EXPECT_NE(SecWork::vibrationTask.get(c, w()), 0u);
    }
    frame();
    // Exact equality: after the last frame no rounding left over from the steps may remain in the
    // position.
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(pos(k), start[k]);
    EXPECT_EQ(SecWork::vibrationTask.get(c, w()), 0u);
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
}

TEST_F(ShakeTest, ARestartKeepsTheTaskAndStartsFromTheShakenPosition) {
    set_pos(10, 20, 30);
    draws();
    run(S.SEC_StartCameraVibration, {4});
    u32 task = SecWork::vibrationTask.get(c, w());
    frame();
    // After one frame of four, x is 10.75. The restart takes this as its new start.
    float x = pos(0);
    // A restart draws its amplitudes and sides anew, so the script is supplied again.
    draws();
    run(S.SEC_StartCameraVibration, {2});
    EXPECT_EQ(SecWork::vibrationTask.get(c, w()), task);
    EXPECT_EQ(SecVibrationWork::start.get(c, vib(), 0), x);
    EXPECT_EQ(SecVibrationWork::done.get(c, vib()), 0);
    frame();
    frame();
    // The shake returns to 10.75, not to the 10 that the first shake began from.
    EXPECT_EQ(pos(0), x);
    EXPECT_EQ(SecWork::vibrationTask.get(c, w()), 0u);
}

TEST_F(ShakeTest, ZeroOrNegativeFramesEndAfterOneFrame) {
    // 0 divides as the console does; 0x8000 frames count as negative in
    // the frame compare, so that shake ends at once too.
    struct Case {
        u32 n;
        u32 decrease_bits;
    };
    // The count 0 makes the decrease the largest finite float. With 0x8000 the division sees 32768
    // while the frame compare sees -32768, so one frame is already enough to end the shake.
    for (const Case& k : {Case{0, 0x7F7FFFFFu}, Case{0x8000, float_bits(fpu_div(1.0f, 32768.0f))}}) {
        SCOPED_TRACE(k.n);
        set_pos(10, 20, 30);
        draws();
        run(S.SEC_StartCameraVibration, {k.n});
        EXPECT_EQ(float_bits(SecVibrationWork::decrease.get(c, vib(), 0)), k.decrease_bits);
        frame();
        // That single frame is also the last one, so it puts the start back and shows no
        // displacement.
        EXPECT_EQ(pos(0), 10.0f);
        EXPECT_EQ(SecWork::vibrationTask.get(c, w()), 0u);
        EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    }
}
}  // namespace

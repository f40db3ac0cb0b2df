// The render pass: frame timing and its pacing, the update of models,
// particles, cameras and lights, and the stopped layer.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "support/game/main/b3d/b3d_fixture.h"
#include "support/tools/tools.h"

// Runs B3D_Main one pass at a time over models, particles, cameras and lights that the tests link
// into the layer's lists by hand. The RenderWare calls are faked and log a short name, so a test
// can compare which were made and in what order, then read the arguments and the fields written
// back to guest memory. Time enters only through B3DVsyncCount: a pass measures the difference
// from the count kept by the pass before, and the first pass measures 0. Tests that need time to
// move therefore run one pass first. The pacing test at the end starts this same program again as
// a child, once per frame-rate setting.
class B3DMainTest : public B3DFixture {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 4, 8, 2, 2, 16};
    static constexpr u32 CLUMP = 0x00A10000, FRAME = 0x00A10100, HIER = 0x00A10200, INTERP = 0x00A10300,
                         ANIM = 0x00A10400, RWCAM = 0x00A10800, LIGHT = 0x00A10C00;
    std::vector<std::string> log;
    std::map<u32, std::string> names;

    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        const std::pair<u32, const char*> fakes[] = {{addr_of::RtAnimInterpolatorSetCurrentAnim, "SetAnim"},
                                                     {addr_of::RtAnimInterpolatorSetCurrentTime, "SetTime"},
                                                     {addr_of::RtAnimInterpolatorBlend, "Blend"},
                                                     {addr_of::RpHAnimHierarchyUpdateMatrices, "Update"},
                                                     {addr_of::RpClumpForAllAtomics, "ForAll"},
                                                     {addr_of::RwFrameUpdateObjects, "FrameUpdate"},
                                                     {addr_of::RwMatrixOrthoNormalize, "Ortho"},
                                                     {addr_of::RwCameraSetFarClipPlane, "Far"},
                                                     {addr_of::RwCameraSetNearClipPlane, "Near"},
                                                     {addr_of::RwCameraSetViewWindow, "Window"},
                                                     {addr_of::RwCameraSetViewOffset, "Offset"},
                                                     {addr_of::RwCameraSetProjection, "Projection"},
                                                     {addr_of::RpLightSetColor, "Color"},
                                                     {addr_of::RpLightSetRadius, "Radius"},
                                                     {addr_of::RpLightSetConeAngle, "Cone"},
                                                     {addr_of::_rwDMAWaitQueue, "Wait"}};
        for (auto& [a, n] : fakes) {
            // A copy for the lambda to own, because the loop's reference ends before the fake is
            // called.
            std::string s = n;
            fake(a, [this, s](EeCtx* c) {
                log.push_back(s);
                // RenderWare setters return the object they were given, so handing back the first
                // argument lets the caller carry on as after a success.
                ret(c, arg(c, 0));
            });
        }
        // Hierarchies: interpolator at +32; clumps: frame at +4.
        for (u32 i = 0; i < 3; i++) wr32(c, HIER + 0x40 * i + 32, INTERP + 0x40 * i);
        wr32(c, CLUMP + 4, FRAME);
        // Animation slot 1 is the one filled here; its duration of 10 at +12 is what an end time
        // gets limited to.
        wr32(c, cell(2, 1), ANIM);
        st<float>(c, ANIM + 12, 10.0f);
    }
    // An active model in slot n, linked, with hierarchies H, H1, H2.
    u32 add_model(s32 n, u16 flags) {
        u32 m = model(n);
        B3DModel::clump.set(c, m, CLUMP);
        B3DModel::flags.set(c, m, flags);
        B3DModel::hierarchy.set(c, m, HIER);
        B3DModel::blend0.set(c, m, HIER + 0x40);
        B3DModel::blend1.set(c, m, HIER + 0x80);
        append(B3D_ModelHead.addr, 0, m);
        return m;
    }
    void pass() { call(c, 0, addr_of::B3D_Main); }
    // Takes the list by value, so log itself keeps its entries.
    std::vector<std::string> without(std::vector<std::string> v, const char* n) {
        std::erase(v, std::string(n));
        return v;
    }
};

TEST_F(B3DMainTest, FirstPassHasIntervalZeroThenCountsAcrossTheWrap) {
    u32 m = add_model(0, 0x0001 | 0x0002 | 0x0008);
    B3DModel::currentAnim.set(c, m, 1);
    st<float>(c, m + 48, 10.0f);  // end
    st<float>(c, m + 52, 1.0f);   // time
    st<float>(c, m + 56, 3.0f);   // speed
    B3DVsyncCount.set(c, 5);
    pass();
    // The count was already 5, but the first pass only stores it; otherwise animations would jump
    // by the blanks counted before the layer started.
    EXPECT_EQ(B3D_VsyncInterval.get(c), 0u);
    EXPECT_EQ(B3D_FirstFrame.get(c), 0u);
    EXPECT_EQ(B3D_PrevVsync.get(c), 5u);
    EXPECT_EQ(ld<float>(c, m + 52), 1.0f);  // dt 0: no advance
    // The difference is unsigned and survives the wrap: 1 - 0xFFFFFFFE is 3.
    B3D_PrevVsync.set(c, 0xFFFFFFFEu);
    B3DVsyncCount.set(c, 1);
    pass();
    EXPECT_EQ(B3D_VsyncInterval.get(c), 3u);
    // Speed 3 over 3 blanks moves the time from 1.0 to about 1.15. The expected value repeats the
    // routine's own order, speed / 60 first and then times the interval, because another order may
    // round differently.
    EXPECT_EQ(ld<float>(c, m + 52), fpu_add(1.0f, fpu_mul(fpu_div(3.0f, 60.0f), 3.0f)));
    // The pose was set with the time before the advance.
    EXPECT_EQ(calls_to(addr_of::RtAnimInterpolatorSetCurrentTime).back().f[0], 1.0f);
}

TEST_F(B3DMainTest, StoppedLayerDoesNothing) {
    add_model(0, 1);
    B3D_Stopped.set(c, 1);
    B3DVsyncCount.set(c, 9);
    pass();
    EXPECT_TRUE(log.empty());
    // The stored count is still 0 although 9 blanks have gone by: a stopped layer returns before
    // it samples the time or counts the pass.
    EXPECT_EQ(B3D_PrevVsync.get(c), 0u);
    EXPECT_EQ(B3D_PassCount.get(c), 0u);
}

TEST_F(B3DMainTest, CameraRootMatrixRenormalisedEach128thPass) {
    u32 k = camera(1);
    B3DCamera::camera.set(c, k, RWCAM);
    B3DCamera::clump.set(c, k, CLUMP);
    B3DCamera::rootMatrix.set(c, k, 0x00A11000);
    B3DCamera::flags.set(c, k, 0x0000);  // not drawn; updated only while active
    append(B3D_CameraHead.addr, 12, k);
    B3DCamera::flags.set(c, k, 0x0001);
    // Keep the draw out: an inactive draw is a separate flag, so give the
    // camera a target the draw refuses and look at the update only.
    B3DCamera::targetTexture.set(c, k, 100);
    int orthos = 0;
    // 256 passes cover two whole periods; the hits fall on passes 127 and 255, which are 128
    // apart.
    for (int i = 1; i <= 256; i++) {
        log.clear();
        pass();
        int n = (int)std::count(log.begin(), log.end(), "Ortho");
        if (i == 127 || i == 255) EXPECT_EQ(n, 1) << i;
        else EXPECT_EQ(n, 0) << i;
        orthos += n;
    }
    EXPECT_EQ(orthos, 2);
    ASSERT_FALSE(calls_to(addr_of::RwMatrixOrthoNormalize).empty());
    EXPECT_EQ(calls_to(addr_of::RwMatrixOrthoNormalize)[0].a[0], 0x00A11000u);
    // Source and destination are the same address, so the matrix is normalised in place.
    EXPECT_EQ(calls_to(addr_of::RwMatrixOrthoNormalize)[0].a[1], 0x00A11000u);
}

TEST_F(B3DMainTest, SkeletonCases) {
    struct Case {
        // With only a current animation the output is posed directly. With only a next one it is
        // posed in the second input and blended with the output's own pose. With both, each input
        // is posed and the two are blended into the output. If either number names an empty or
        // outside slot, nothing is posed, even when the other is good, and only the matrices are
        // updated.
        s16 cur, next;
        std::vector<std::string> calls;
        std::vector<u32> anim_interps;  // interpolators given an animation
    } cases[] = {
        {-1, -1, {"Update"}, {}},
        {-1, 1, {"SetAnim", "SetTime", "Blend", "Update"}, {INTERP + 0x80}},
        {1, 1, {"SetAnim", "SetAnim", "SetTime", "SetTime", "Blend", "Update"}, {INTERP + 0x40, INTERP + 0x80}},
        {1, -1, {"SetAnim", "SetTime", "Update"}, {INTERP}},
        {2, -1, {"Update"}, {}},   // an empty slot
        {-1, 7, {"Update"}, {}},   // a slot outside the pool
        {1, 100, {"Update"}, {}},
    };
    u32 m = add_model(0, 0x0003);
    st<float>(c, m + 48, 10.0f);
    // No blanks are counted in this test, so the factor stays at 0.75 through all the cases.
    st<float>(c, m + 52, 0.75f);  // blend factor with a next animation
    for (auto& k : cases) {
        B3DModel::currentAnim.set(c, m, k.cur);
        B3DModel::nextAnim.set(c, m, k.next);
        log.clear();
        calls.clear();
        pass();
        std::vector<std::string> got;
        for (auto& s : log)
            if (s != "FrameUpdate" && s != "ForAll" && s != "Wait") got.push_back(s);
        EXPECT_EQ(got, k.calls) << k.cur << " " << k.next;
        std::vector<u32> given;
        for (auto& fc : calls_to(addr_of::RtAnimInterpolatorSetCurrentAnim)) given.push_back((u32)fc.a[0]);
        EXPECT_EQ(given, k.anim_interps) << k.cur << " " << k.next;
        if (k.next == 1 && k.cur == -1) {
            auto b = calls_to(addr_of::RtAnimInterpolatorBlend)[0];
            // Output and first input are the same interpolator here: the pose already shown is the
            // one blended away from.
            EXPECT_EQ(b.a[0], INTERP);
            EXPECT_EQ(b.a[1], INTERP);
            EXPECT_EQ(b.a[2], INTERP + 0x80);
            EXPECT_EQ(b.f[0], 0.75f);
        }
    }
    // The skin callback gets the output hierarchy first.
    auto fa = calls_to(addr_of::RpClumpForAllAtomics);
    ASSERT_FALSE(fa.empty());
    // This callback ties the skin to the output hierarchy, so the blend inputs do not reach the
    // drawn model.
    EXPECT_EQ(fa[0].a[1], addr_of::B3D_SkinAtomicSetHierarchyCB);
    EXPECT_EQ(fa[0].a[2], HIER);
}

TEST_F(B3DMainTest, SingleAnimationTimes) {
    struct Case {
        u16 flags;
        // The interval is 0 throughout, so a change of time comes only from looping or clamping.
        // Looping takes off the length: 5 - 2 - 2 is 1, and 4 lands on the end, which counts as
        // the start, 0.
        float start, end, time, speed, shown;
    } cases[] = {
        {0x0004, 0, 2, 5, 1, 1},    // loops: 5 -> 1
        {0x0004, 0, 2, 4, 1, 0},    // 4 -> 0
        {0x0000, 0, 2, 5, 1, 2},    // stays at the end
        {0x0000, 1, 2, 0.5f, -1, 1},  // stays at the start
        {0x0000, 1, 2, 5, 0, 5},    // speed 0: no clamp
        {0x0000, 0, 12, 11, 1, 10},  // the end lowered to the duration 10
    };
    u32 m = add_model(0, 0);
    B3DModel::currentAnim.set(c, m, 1);
    for (auto& k : cases) {
        B3DModel::flags.set(c, m, 0x0003 | k.flags);
        // All four values are written for each case, because the pass stores the corrected time
        // and end back into the model.
        st<float>(c, m + 44, k.start);
        st<float>(c, m + 48, k.end);
        st<float>(c, m + 52, k.time);
        st<float>(c, m + 56, k.speed);
        calls.clear();
        pass();
        ASSERT_EQ(calls_to(addr_of::RtAnimInterpolatorSetCurrentTime).size(), 1u);
        EXPECT_EQ(calls_to(addr_of::RtAnimInterpolatorSetCurrentTime)[0].f[0], k.shown) << k.time;
        // The corrected time is both shown and kept, unlike an advance, which takes effect a pass
        // later.
        EXPECT_EQ(ld<float>(c, m + 52), k.shown);
        EXPECT_EQ(ld<float>(c, m + 48), std::min(k.end, 10.0f));
    }
}

TEST_F(B3DMainTest, MorphModes) {
    u32 m = add_model(0, 0x0001 | 0x0010 | 0x0040);
    // The morph fields in order: start, end, time, speed, and at 76 the length that caps the end.
    st<float>(c, m + 60, 0.0f);
    st<float>(c, m + 64, 9.0f);
    st<float>(c, m + 68, 1.0f);
    st<float>(c, m + 72, 2.0f);
    st<float>(c, m + 76, 3.0f);  // the morph length
    B3DVsyncCount.set(c, 0);
    // Uses up the first pass, so the next one measures 2 blanks.
    pass();  // interval 0
    B3DVsyncCount.set(c, 2);
    calls.clear();
    pass();
    auto fa = calls_to(addr_of::RpClumpForAllAtomics);
    ASSERT_EQ(fa.size(), 1u);
    EXPECT_EQ(fa[0].a[1], addr_of::B3D_AtomicSetMorphTimeCB);
    // The callback gets the address of the time, not its value, so the field must hold the right
    // time when the atomics are visited.
    EXPECT_EQ(fa[0].a[2], m + 68);
    EXPECT_EQ(ld<float>(c, m + 64), 3.0f);  // end limited to the length
    // Mode 1 multiplies before dividing: 2 * 2 / 60 takes the time from 1 to about 1.067. Mode 2
    // below divides the interval by 60 first, and the two can differ in the last bit.
    EXPECT_EQ(ld<float>(c, m + 68), fpu_add(1.0f, fpu_div(fpu_mul(2.0f, 2.0f), 60.0f)));
    // Mode 2: no length limit, the slot number's address.
    B3DModel::flags.set(c, m, 0x0001 | 0x0020 | 0x0040);
    st<float>(c, m + 64, 9.0f);
    // Time and end were both changed by the pass before and have to be put back.
    st<float>(c, m + 68, 1.0f);
    // 4 less the stored 2 keeps the interval at 2.
    B3DVsyncCount.set(c, 4);
    calls.clear();
    pass();
    fa = calls_to(addr_of::RpClumpForAllAtomics);
    ASSERT_EQ(fa.size(), 1u);
    EXPECT_EQ(fa[0].a[1], addr_of::B3D_AtomicUpdateDMorphCB);
    EXPECT_EQ(fa[0].a[2], m + 82);
    EXPECT_EQ(ld<float>(c, m + 64), 9.0f);
    EXPECT_EQ(ld<float>(c, m + 68), fpu_add(1.0f, fpu_mul(fpu_div(2.0f, 60.0f), 2.0f)));
    // Mode 3 and inactive models: nothing.
    B3DModel::flags.set(c, m, 0x0001 | 0x0030);
    calls.clear();
    pass();
    EXPECT_TRUE(calls_to(addr_of::RpClumpForAllAtomics).empty());
    // The morph mode is set but the active bit is not, and even the frame update is skipped.
    B3DModel::flags.set(c, m, 0x0010);
    calls.clear();
    pass();
    EXPECT_TRUE(calls_to(addr_of::RwFrameUpdateObjects).empty());
}

TEST_F(B3DMainTest, CameraSettersOnlyOnChange) {
    u32 k = camera(0);
    B3DCamera::camera.set(c, k, RWCAM);
    B3DCamera::clump.set(c, k, CLUMP);
    B3DCamera::targetTexture.set(c, k, 100);  // the draw refuses it
    B3DCamera::flags.set(c, k, 0x0001);
    append(B3D_CameraHead.addr, 12, k);
    // The RenderWare camera is given the values the layer's camera already holds, so no setter has
    // a difference to act on. The projection is the exception and is set on each pass.
    st<float>(c, RWCAM + 132, 150.0f);
    st<float>(c, RWCAM + 128, 0.01f);
    st<float>(c, RWCAM + 104, 1.0f);
    st<float>(c, RWCAM + 108, 1.0f);
    pass();
    EXPECT_EQ(without(without(without(log, "FrameUpdate"), "Wait"), "Ortho"), (std::vector<std::string>{"Projection"}));
    EXPECT_EQ(calls_to(addr_of::RwCameraSetProjection)[0].a[1], 1u);
    // One component of the window and the far plane differ; parallel.
    st<float>(c, RWCAM + 108, 0.5f);
    st<float>(c, RWCAM + 132, 99.0f);
    // The added bit 0x0080 selects the parallel projection, 2 in RenderWare, in place of
    // perspective, 1.
    B3DCamera::flags.set(c, k, 0x0081);
    log.clear();
    calls.clear();
    pass();
    EXPECT_EQ(without(without(log, "FrameUpdate"), "Wait"), (std::vector<std::string>{"Far", "Window", "Projection"}));
    EXPECT_EQ(calls_to(addr_of::RwCameraSetFarClipPlane)[0].f[0], 150.0f);
    // The window is passed as the address of the whole pair, so one differing component sets both
    // again.
    EXPECT_EQ(calls_to(addr_of::RwCameraSetViewWindow)[0].a[1], k + 60);
    EXPECT_EQ(calls_to(addr_of::RwCameraSetProjection)[0].a[1], 2u);
}

TEST_F(B3DMainTest, LightsBySubType) {
    u32 l = light(2);
    B3DLight::light.set(c, l, LIGHT);
    B3DLight::flags.set(c, l, 0x0001 | 0x0004);
    B3DLight::radius.set(c, l, 4.0f);
    B3DLight::coneAngle.set(c, l, 0.5f);
    put(l + B3DLight::color, {255, 0, 51, 255});
    append(B3D_LightHead.addr, 4, l);
    fake(0x00A12000, [](EeCtx* c) { ret(c, 0); });
    // The callback receives the light's slot number, 2 here, and not its address.
    B3DLight::callback.set(c, l, 0x00A12000);
    struct Case {
        u8 sub;
        // The colour is set for each sub-type. From 0x80 to 0x82 the radius follows, and 0x81 and
        // 0x82 also take the cone angle; 0x83 shows that the range is closed at its top end.
        std::vector<std::string> extra;
    } cases[] = {{0x01, {}}, {0x7F, {}}, {0x80, {"Radius"}}, {0x81, {"Radius", "Cone"}}, {0x82, {"Radius", "Cone"}},
                 {0x83, {}}};
    for (auto& k : cases) {
        wr8(c, LIGHT + 1, k.sub);
        log.clear();
        calls.clear();
        pass();
        std::vector<std::string> want = {"Color"};
        want.insert(want.end(), k.extra.begin(), k.extra.end());
        EXPECT_EQ(without(log, "Wait"), want) << (int)k.sub;  // no frame: no frame update
        ASSERT_EQ(calls_to(0x00A12000).size(), 1u);
        EXPECT_EQ(calls_to(0x00A12000)[0].a[0], 2u);
        EXPECT_EQ(rd8(c, LIGHT + 2), 0x02);
    }
}

TEST_F(B3DMainTest, ParticleEmittersAdvanceByDt) {
    u32 p = particle(1);
    B3DParticle::clump.set(c, p, CLUMP);
    B3DParticle::flags.set(c, p, 0x0011);
    append(B3D_ParticleHead.addr, 4, p);
    float seen = -1;
    fake(addr_of::RpClumpForAllAtomics, [&](EeCtx* c) {
        log.push_back("ForAll");
        // The step is read during the call, because the address passed may hold it only that long.
        if (arg(c, 1) == addr_of::B3D_AtomicUpdateEmitterCB) seen = ld<float>(c, arg(c, 2));
        ret(c, arg(c, 0));
    });
    // The first pass has interval 0 and would give a step of 0; the 2 blanks set after it give
    // 2/60.
    pass();
    B3DVsyncCount.set(c, 2);
    pass();
    EXPECT_EQ(seen, fpu_div(2.0f, 60.0f));
    // The emitters run after the DMA wait.
    auto it = std::find(log.begin(), log.end(), "Wait");
    EXPECT_NE(std::find(it, log.end(), "ForAll"), log.end());
}

// Pacing through the layer: the game asks for two vertical blanks a flip
// through B3D_VsyncCntSet; what the runtime's replacement stores is the
// frame loop's step, and the pass measures it: 2 blanks and dt 1/30 as the
// game asks, 1 blank and dt 1/60 under a frame-rate option of 60 or more.
// The option is read once a process, so each setting runs in a child.
TEST_F(B3DMainTest, DISABLED_PacingChild) {
    // The DISABLED_ prefix keeps this out of ordinary runs, and the variable also keeps it out
    // when somebody runs the disabled tests by hand.
    if (!std::getenv("QORVEL_B3D_PACING_CHILD")) GTEST_SKIP() << "started by B3DPacingTest only";
    u32 p = particle(0);
    B3DParticle::clump.set(c, p, CLUMP);
    B3DParticle::flags.set(c, p, 0x0011);
    append(B3D_ParticleHead.addr, 4, p);
    float dt = -1;
    fake(addr_of::RpClumpForAllAtomics, [&](EeCtx* c) {
        if (arg(c, 1) == addr_of::B3D_AtomicUpdateEmitterCB) dt = ld<float>(c, arg(c, 2));
        ret(c, arg(c, 0));
    });
    call(c, 0, B3D_VsyncCntSet, 2);
    // The blanks to wait are read back from memory after the request for 2, so a frame-rate option
    // that changes the stored count changes the loop below with it.
    u32 blanks = rd8(c, 0x3C941C);
    pass();  // the first pass: interval 0
    for (int frame = 0; frame < 3; frame++) {
        // Plays the frame loop: the counter moves by the stored step, so the interval measured by
        // the pass must come out equal to it.
        B3DVsyncCount.set(c, B3DVsyncCount.get(c) + blanks);
        pass();
        // The step is printed as raw bits so that the parent can compare it exactly. This format
        // and the one in rows must stay the same.
        std::printf("pass: blanks %u interval %u dt %08X\n", blanks, B3D_VsyncInterval.get(c), float_bits(dt));
    }
}

TEST(B3DPacingTest, FrameRateOption) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // readlink does not end the string with a zero; the one byte held back from its size leaves
    // room for it.
    self[n] = 0;
    auto rows = [](u32 blanks) {
        char line[64];
        std::snprintf(line, sizeof line, "pass: blanks %u interval %u dt %08X\n", blanks, blanks,
                      float_bits(fpu_div((float)blanks, 60.0f)));
        // Three equal lines, one for each measured frame of the child: with 2 blanks the step is
        // 2/60, with 1 blank 1/60.
        return std::string(line) + line + line;
    };
    const std::pair<const char*, u32> settings[] = {{nullptr, 2}, {"QORVEL_FPS=60", 1}};
    for (auto [env, blanks] : settings) {
        // A setting inherited from the shell is removed first, so that the unset case is truly
        // unset. The options and assignments of env must come before the program's path.
        std::vector<std::string> argv = {"env", "-u", "QORVEL_FPS", "QORVEL_B3D_PACING_CHILD=1"};
        if (env) argv.push_back(env);
        argv.insert(argv.end(),
                    {self, "--gtest_filter=B3DMainTest.DISABLED_PacingChild", "--gtest_also_run_disabled_tests"});
        std::string out;
        ASSERT_EQ(run_tool(argv, &out), 0) << out;
        std::string got;
        // The child's output also carries the test framework's own lines, so only the text from
        // each "pass: " to its line end is kept, newline included.
        for (size_t at = out.find("pass: "); at != std::string::npos; at = out.find("pass: ", at + 1))
            got += out.substr(at, out.find('\n', at) + 1 - at);
        EXPECT_EQ(got, rows(blanks)) << (env ? env : "unset") << "\n" << out;
    }
}

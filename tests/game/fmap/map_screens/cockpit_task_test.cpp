// The cockpit task: opening and closing the cockpit screen system, the
// shake dispatch of the frame pass and the monitor window's states.
#include <gtest/gtest.h>

#include <bit>

#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

using W = CPT_TaskWork;
using SR = CPT_SlotRec;

namespace {
// Indexed by view entry, so a window shown in entry 3 is drawn by camera 13. The monitor tests
// below rely on that pairing.
constexpr u32 MAIN_CAMERAS[8] = {10, 11, 12, 13, 14, 15, 16, 17};
// 0xFFFFFFFF marks an entry without a second camera. Entries 3 to 7 have cameras 18 to 22, so this
// table and the one above name thirteen different cameras, 10 to 22, which is the count the
// opening test expects.
constexpr u32 SECOND_CAMERAS[8] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 18, 19, 20, 21, 22};
// Entries 3 to 7 repeat the second cameras, so releasing the window in entry 3 is expected to
// switch off camera 18.
constexpr u32 CLOSE_CAMERAS[8] = {0, 0, 0, 18, 19, 20, 21, 22};
float f32_at(EeCtx* c, u32 a) { return std::bit_cast<float>(rd32(c, a)); }
}  // namespace

// Fixture for the task's frame pass. SetUp fills the image's tables with made-up values and fakes
// the effect, panel, shake and sound routines, so their calls are recorded and the panel states
// change only when a test writes them. Tests then open the task with CPT_RgstTask, put slots into
// view entries with show or monitor, and step it with frame.
class CockpitTaskTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        for (u32 i = 0; i < 8; i++) {
            wr32(c, at(S.CPT_MainCameraTbl) + 4 * i, MAIN_CAMERAS[i]);
            wr32(c, at(S.CPT_SecondCameraTbl) + 4 * i, SECOND_CAMERAS[i]);
            wr32(c, at(S.CPT_CloseCameraTbl) + 4 * i, CLOSE_CAMERAS[i]);
            // The 0x100 lies above the low byte on purpose: the prims are expected to carry layer
            // 3 for the quad and 4 for the lines, so a wrong read of the word would show.
            wr32(c, at(S.CPT_FrameLayerTbl) + 4 * i, 0x100 + 3);
            wr32(c, at(S.CPT_FrameLineLayerTbl) + 4 * i, 0x100 + 4);
        }
        // Two lights are made per slot, one of each kind. Kind 1 is the one expected to have its
        // matrix turned by the quaternion below.
        put(at(S.CPT_LightKindTbl), {0, 1});
        put(at(S.CPT_LightColorTbl), {10, 20, 30, 40, 50, 60, 70, 80});
        // Gives 0.25, 0.5, 0.75 and 1.0, all different, so a swapped component would be noticed
        // when the first and last are compared.
        for (u32 k = 0; k < 4; k++) wr32(c, at(S.CPT_LightQuat) + 4 * k, std::bit_cast<u32>(0.25f * (float)(k + 1)));
        // The shake dispatch in the patterns' order.
        put_words(at(S.CPT_ShindoJumpTbl), {fn(S.CPT_CockpitTask_case0), fn(S.CPT_CockpitTask_case1),
                                             fn(S.CPT_CockpitTask_case2), fn(S.CPT_CockpitTask_case3),
                                             fn(S.CPT_CockpitTask_case4)});
        // Nine window positions match the view codes 13 to 21. Position 2, code 15, gets its
        // corner at x = 100 + 20 = 120 and y = 50 + 10 = 60.
        for (s32 p = 0; p < 9; p++) {
            wr16(c, at(S.CPT_MonitorXTbl) + 2 * (u32)p, (u16)(100 + 10 * p));
            wr16(c, at(S.CPT_MonitorYTbl) + 2 * (u32)p, (u16)(50 + 5 * p));
        }
        put(at(S.CPT_FrameLineX0Tbl), {0, 171, 171, 0});
        put(at(S.CPT_FrameLineY0Tbl), {0, 0, 145, 145});
        put(at(S.CPT_FrameLineX1Tbl), {171, 171, 0, 0});
        put(at(S.CPT_FrameLineY1Tbl), {0, 145, 145, 0});
        for (const Off* o : {&S.CPT_StartEffectModelAnime, &S.CPT_StopEffectModelAnime, &S.CPT_UpdateMonitorPanel,
                             &S.CPT_ShindoRandom, &S.CPT_ShindoBounce, &S.CPT_ShindoJolt, &S.CPT_ShindoGrow,
                             &S.CPT_ShindoRumble})
            fake(at(*o));
        fake(addr_of::SNDDRV_StartSound);
        // The placement sets the view window a zoom of 100 gives.
        fake(at(S.CPT_SetCockpitCamera), [this](EeCtx* c) { wr32(c, camera(arg<s32>(c, 0)) + 60, std::bit_cast<u32>(0.36f)); });
    }
    // Read from memory on each call, because opening sets the pointer and closing clears it. The
    // work and slot helpers depend on it, so they are meaningful only while the task is open.
    u32 task_rec() { return rd32(c, at(S.CPT_TaskRec)); }
    u32 work() { return SYS_TaskRec::work.get(c, task_rec()); }
    // The slot number is not checked against the five slots. The dispatch test uses that to write
    // a record at slot 9, beyond the last one.
    u32 slot(u32 s) { return work() + W::slots + SR::SIZE * s; }
    // Links both directions: the entry names the slot and the slot holds its view code. A slot has
    // one code, so showing slot 2 first with code 0 and then with code 3 leaves 3 for both
    // entries.
    void show(u32 entry, u32 s, u8 code) {
        wr8(c, work() + entry, (u8)s);
        SR::viewPos.set(c, slot(s), code);
    }
    // Slot s as a monitor window at position p in view entry `entry`, in
    // its set-up state with the given fade progress; its first panel open.
    void monitor(u32 entry, u32 s, u32 p, s16 progress) {
        show(entry, s, (u8)(13 + p));
        SR::state.set(c, slot(s), SR::MON_SETUP);
        SR::fadeStep.set(c, slot(s), progress);
        panel(s, CPT_MonitorPanel::ST_OPEN);
    }
    // Touches the state byte of the first panel and no other. That byte is what the tests use to
    // hold back or allow the fade and the final release.
    void panel(u32 s, u8 state) { wr8(c, slot(s) + SR::panels, state); }
    u8 alpha(u32 prim_no) { return rd8(c, prim(prim_no) + 24 + 3); }
    // Compares the low 16 bits of the first argument, so the upper half of the register does not
    // affect the count.
    size_t sounds(u32 n) {
        size_t k = 0;
        for (const FakeCall& f : calls_to(addr_of::SNDDRV_StartSound)) k += (u16)f.a[0] == n;
        return k;
    }
};

TEST_F(CockpitTaskTest, OpeningClearsTheRecordsAndMakesScenesLightsAndCameras) {
    // This word and the effect table below start with non-zero contents, so the later checks prove
    // that opening really clears them.
    wr32(c, at(S.CPT_ResetWord), 5);
    for (u32 k = 0; k < 12; k++) wr32(c, at(S.CPT_EffectAnimeTbl) + 4 * k, 0x12345678);
    run(S.CPT_RgstTask);
    ASSERT_NE(task_rec(), 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task_rec()), fn(S.CPT_CockpitTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task_rec()), 0);
    EXPECT_EQ(rd32(c, at(S.CPT_ResetWord)), 0u);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(rd8(c, work() + i), 0xFF) << "view entry " << i;
    for (u32 s = 0; s < 5; s++) {
        EXPECT_EQ(SR::state.get(c, slot(s)), 0xFF) << "slot " << s;
        EXPECT_EQ(rd32(c, at(S.CPT_EffectRecTbl) + CPT_EffectRec::SIZE * s), 0xFFFFFFFFu);
    }
    // The twelve words form six pairs, each reset to -1 followed by 0.
    for (u32 k = 0; k < 6; k++) {
        EXPECT_EQ(rd32(c, at(S.CPT_EffectAnimeTbl) + 8 * k), 0xFFFFFFFFu);
        EXPECT_EQ(rd32(c, at(S.CPT_EffectAnimeTbl) + 8 * k + 4), 0u);
    }
    // One scene per slot, numbered 8 + slot. Cameras and lights of a slot refer to the same
    // number.
    EXPECT_EQ(live.scenes, (std::set<s32>{8, 9, 10, 11, 12}));
    EXPECT_EQ(live.lights.size(), 10u);
    // Lights come in pairs per slot. Light 9, for example, belongs to scene 8 + 3 / 2 = 9, that of
    // slot 1, and has j = 1, so it takes the second colour.
    for (s32 n = 6; n < 16; n++) {
        u32 l = light(n), j = (u32)(n - 6) % 2;
        EXPECT_EQ(rd8(c, l + 8), (u8)(8 + (n - 6) / 2)) << "light " << n;
        EXPECT_EQ(rd16(c, l + 10), 3);
        EXPECT_EQ(rd32(c, l + 24), rd32(c, at(S.CPT_LightColorTbl) + 4 * j));
    }
    // Only the directional light of each slot (kind 1) is turned.
    auto quats = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(quats.size(), 5u);
    for (u32 s = 0; s < 5; s++) {
        EXPECT_EQ((u32)quats[s].a[0], light_matrix((s32)(7 + 2 * s)));
        EXPECT_EQ(quats[s].f[0], 0.25f);
        EXPECT_EQ(quats[s].f[3], 1.0f);
    }
    // Eight main cameras and five second ones. The 0xFFFFFFFF entries must not produce a camera.
    EXPECT_EQ(live.cameras.size(), 13u);
    for (s32 n : live.cameras) {
        u32 cam = camera(n);
        EXPECT_EQ(rd16(c, cam + 32), 0) << "camera " << n;
        EXPECT_EQ(f32_at(c, cam + 52), 0.2f);
        EXPECT_EQ(f32_at(c, cam + 56), 150.0f);
        EXPECT_EQ((s16)rd16(c, cam + 34), -1);
        EXPECT_EQ(rd32(c, cam + 76), 0u);
    }
}

// Closing destroys what opening made and forgets the task; a second close,
// with the pointer gone, must not delete a task of record 0.
TEST_F(CockpitTaskTest, ClosingDestroysEverythingAndForgetsTheTask) {
    run(S.CPT_RgstTask);
    // Keep the record address now: closing clears the pointer, and the record's function word is
    // still needed to show that the task was deleted.
    u32 rec = task_rec();
    run(S.CPT_DelTask);
    EXPECT_TRUE(live.scenes.empty());
    EXPECT_TRUE(live.lights.empty());
    EXPECT_TRUE(live.cameras.empty());
    EXPECT_EQ(task_rec(), 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), 0u);
    // Drop the calls of the first close, so that an empty list afterwards speaks for the second
    // one alone.
    calls.clear();
    run(S.CPT_DelTask);
    EXPECT_TRUE(calls.empty());
}

// Each occupied view entry runs the shake of its slot through the dispatch
// table; a slot shown twice shakes twice.
TEST_F(CockpitTaskTest, TheShakeOfEachShownSlotRunsThroughTheDispatchTable) {
    run(S.CPT_RgstTask);
    // Kinds 0 to 4 have a word in the dispatch table; 5, 7 and 0xFF lie past its end and must run
    // nothing. The flag counts as on for any non-zero value, shown by -1, and the last row pairs a
    // valid kind with a flag of 0.
    const struct {
        u8 kind;
        s8 on;
        const Off* pattern;
    } cases[] = {
        {0, 1, &S.CPT_ShindoRandom}, {1, 1, &S.CPT_ShindoBounce}, {2, -1, &S.CPT_ShindoJolt},
        {3, 1, &S.CPT_ShindoGrow},   {4, 1, &S.CPT_ShindoRumble}, {5, 1, nullptr},
        {7, 1, nullptr},             {0xFF, 1, nullptr},          {3, 0, nullptr},
    };
    show(0, 2, 0);
    show(4, 2, 3);
    for (const auto& k : cases) {
        SR::shakeKind.set(c, slot(2), k.kind);
        SR::shakeOn.set(c, slot(2), k.on);
        calls.clear();
        frame();
        // Summed over all five patterns, so a wrong pattern running beside the expected one also
        // fails the test.
        size_t runs = 0;
        for (const Off* o : {&S.CPT_ShindoRandom, &S.CPT_ShindoBounce, &S.CPT_ShindoJolt, &S.CPT_ShindoGrow,
                             &S.CPT_ShindoRumble}) {
            auto got = calls_to(at(*o));
            runs += got.size();
            if (o == k.pattern) {
                ASSERT_EQ(got.size(), 2u) << "kind " << (int)k.kind;
                EXPECT_EQ(got[0].a[0], 2u);
            }
        }
        EXPECT_EQ(runs, k.pattern ? 2u : 0u) << "kind " << (int)k.kind;
        // Codes outside 13..21 are views: no monitor panels.
        EXPECT_TRUE(calls_to(at(S.CPT_UpdateMonitorPanel)).empty());
    }
    // The table, not the kind, picks the pattern.
    wr32(c, at(S.CPT_ShindoJumpTbl) + 4 * 3, fn(S.CPT_CockpitTask_case1));
    SR::shakeKind.set(c, slot(2), 3);
    SR::shakeOn.set(c, slot(2), 1);
    calls.clear();
    frame();
    EXPECT_EQ(calls_to(at(S.CPT_ShindoBounce)).size(), 2u);
    EXPECT_TRUE(calls_to(at(S.CPT_ShindoGrow)).empty());
    // An entry naming no slot is passed over: its record would lie past
    // the work, here made to look like a shaking slot.
    wr8(c, work() + 0, 0xFF);
    // Only slots 0 to 4 exist, so 9 stands for a slot number that is neither free nor valid. Entry
    // 0 is freed above, which leaves this as the one entry that could start a shake.
    wr8(c, work() + 4, 9);
    SR::shakeKind.set(c, slot(9), 0);
    SR::shakeOn.set(c, slot(9), 1);
    calls.clear();
    frame();
    EXPECT_TRUE(calls_to(at(S.CPT_ShindoRandom)).empty());
}

// A dispatch word naming other code, which leaves a0..a3 as it likes and
// jumps into a case: that case shakes the slot of the entry the pass was on
// and the pass goes on with the later entries; sp and s0 come back.
TEST_F(CockpitTaskTest, AShakeCaseEnteredByAJumpGoesOnWithThePass) {
    constexpr u32 OTHER = 0x1E8F000;
    run(S.CPT_RgstTask);
    // Replaces the word for kind 0. Slot 2's kind is not set in this test, so it relies on opening
    // having left it 0.
    wr32(c, at(S.CPT_ShindoJumpTbl), OTHER);
    u32 to = fn(S.CPT_CockpitTask_case2);
    // Overwrites the argument registers before jumping to case 2. If that case took its slot from
    // a0 it would shake slot 4, but slot 2 is expected.
    fake(OTHER, [to](EeCtx* c) {
        c->r[R_A0].d[0] = 4, c->r[R_A1].d[0] = 0, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0;
        jump(c, to);
    });
    show(0, 2, 0);
    show(4, 2, 3);
    // A later entry with an ordinary kind, 3, shows that the loop carries on after the jumped-to
    // case: its grow pattern must run once for slot 1.
    show(5, 1, 0);
    for (u32 s : {1u, 2u}) SR::shakeOn.set(c, slot(s), 1);
    SR::shakeKind.set(c, slot(1), 3);
    // Under the MIPS calling convention sp and s0 belong to the caller. The marker in s0 shows
    // whether the pass restores what it saved even when a case is entered from outside. The task
    // is run directly here so the registers can be compared around that one call.
    u32 sp = c->r[R_SP].w[0];
    c->r[R_S0].d[0] = 0x5150;
    calls.clear();
    run(S.CPT_CockpitTask, {task_rec()});
    EXPECT_EQ(calls_to(OTHER).size(), 2u);
    auto jolt = calls_to(at(S.CPT_ShindoJolt));
    ASSERT_EQ(jolt.size(), 2u);
    for (const FakeCall& k : jolt) EXPECT_EQ(k.a[0], 2u);
    auto grow = calls_to(at(S.CPT_ShindoGrow));
    ASSERT_EQ(grow.size(), 1u);
    EXPECT_EQ(grow[0].a[0], 1u);
    EXPECT_TRUE(calls_to(at(S.CPT_ShindoRandom)).empty());
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(c->r[R_S0].d[0], 0x5150u);
}

TEST_F(CockpitTaskTest, AMonitorOpenedFromNothingFadesInOverEightFramesWithItsSound) {
    run(S.CPT_RgstTask);
    // View entry 3, slot 1, position 2 and no fade progress. From this follow camera 13, view code
    // 15, prim 610 and textures 66 and 67.
    monitor(3, 1, 2, 0);
    panel(1, 0);  // the first panel not open yet: the fade waits
    frame();
    EXPECT_EQ(sounds(314), 1u);
    EXPECT_EQ(SR::state.get(c, slot(1)), SR::MON_OPENING);
    EXPECT_EQ(SR::fadeStep.get(c, slot(1)), 0);
    // One update for each of the window's four panels, made even while the fade is held back.
    EXPECT_EQ(calls_to(at(S.CPT_UpdateMonitorPanel)).size(), 4u);
    // Inner and outer rectangles at the position's corner.
    auto rasters = calls_to(dll_main_calls.B3D_MakeSubRaster.addr);
    // The outer rectangle starts at the position's corner (120,60) and is 175 by 149. The inner
    // one is inset by 2 on each side, giving (122,62) and 171 by 145. Slot 1 uses texture 64 + 2 =
    // 66 for the inner and 67 for the outer.
    ASSERT_EQ(rasters.size(), 2u);
    EXPECT_EQ((std::vector<u64>{rasters[0].a[0], rasters[0].a[1], rasters[0].a[2], rasters[0].a[3], rasters[0].a[4]}),
              (std::vector<u64>{122, 62, 171, 145, 66}));
    EXPECT_EQ((std::vector<u64>{rasters[1].a[0], rasters[1].a[1], rasters[1].a[2], rasters[1].a[3], rasters[1].a[4]}),
              (std::vector<u64>{120, 60, 175, 149, 67}));
    EXPECT_EQ(linked, (std::set<s32>{610, 618, 619, 620, 621}));
    EXPECT_EQ(rd16(c, prim(610) + 8), 0x4904);
    EXPECT_EQ(rd8(c, prim(610) + 12), 3);
    EXPECT_EQ(rd16(c, prim(618) + 8), 0x8900);
    EXPECT_EQ(rd8(c, prim(619) + 12), 4);
    EXPECT_EQ(f32_at(c, prim(619) + 56), 171.0f);  // x0 of line 1
    EXPECT_EQ(f32_at(c, prim(619) + 68), 145.0f);  // y1 of line 1
    EXPECT_EQ(rd32(c, prim(619) + 28), 0xE0384000u);
    auto start = calls_to(at(S.CPT_StartEffectModelAnime));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[0], 1u);
    EXPECT_EQ((u32)start[0].a[2], at(S.CPT_EffectRecTbl) + CPT_EffectRec::SIZE);

    panel(1, CPT_MonitorPanel::ST_OPEN);
    // Each frame adds one step and takes 14 off the alpha: 114 after the first step, 128 - 112 =
    // 16 after the eighth, when the state changes to open.
    for (int k = 1; k <= 8; k++) {
        frame();
        EXPECT_EQ(SR::fadeStep.get(c, slot(1)), k);
        EXPECT_EQ(alpha(610), (u8)(128 - 14 * k)) << "frame " << k;
        EXPECT_EQ(SR::state.get(c, slot(1)), k == 8 ? SR::MON_OPEN : SR::MON_OPENING) << "frame " << k;
    }
    EXPECT_EQ(sounds(314), 1u);
    // The placed view window is widened once per placement, never compounded.
    u32 cam = camera(13);
    // 76608 is 171 * 448 and 74240 is 145 * 512, so the factor, about 1.032, corrects for the
    // window's shape against the 512 by 448 screen. One application takes 0.36 to about 0.371;
    // repeating it in each of the nine frames would give far more.
    EXPECT_EQ(f32_at(c, cam + 60), 0.36f * 76608.0f / 74240.0f);
    EXPECT_EQ((s8)rd8(c, cam + 17), 9);
    EXPECT_EQ((s16)rd16(c, cam + 18), 66);
    EXPECT_EQ(rd16(c, cam + 32) & 7, 3);
    // The second camera draws no scene, hence -1, and targets the outer texture 67, while the main
    // camera draws scene 9 into the inner texture 66.
    EXPECT_EQ((s8)rd8(c, camera(18) + 17), -1);
    EXPECT_EQ((s16)rd16(c, camera(18) + 18), 67);
    for (s32 p : {610, 618, 619, 620, 621}) EXPECT_EQ(rd16(c, prim(p) + 8) & 1, 1) << "prim " << p;
    EXPECT_EQ(f32_at(c, prim(610) + 108), 171.0f);
    EXPECT_EQ(f32_at(c, prim(610) + 128), 145.0f);
}

TEST_F(CockpitTaskTest, AMonitorOpenedAtFullProgressIsOpenInItsFirstFrameSilently) {
    run(S.CPT_RgstTask);
    // Progress 8 is the end of the fade, so set-up and opening are both completed by a single
    // frame. The alpha is already 128 - 14 * 8 = 16, and the opening sound belongs to windows that
    // start from 0.
    monitor(5, 0, 0, 8);
    frame();
    EXPECT_EQ(sounds(314), 0u);
    EXPECT_EQ(SR::state.get(c, slot(0)), SR::MON_OPEN);
    EXPECT_EQ(alpha(609), 16);
}

TEST_F(CockpitTaskTest, ClosingAMonitorFadesOutThenReleasesOnceThePanelIsRemoved) {
    run(S.CPT_RgstTask);
    // Starting at full progress opens the window in one frame, so the loop below covers just the
    // fade out.
    monitor(3, 1, 2, 8);
    frame();
    ASSERT_EQ(SR::state.get(c, slot(1)), SR::MON_OPEN);
    SR::state.set(c, slot(1), SR::MON_CLOSING);
    // The same steps backwards: the alpha goes from 30 at step 7 up to 128 at step 0. The border
    // lines lose bit 0 from the first closing frame on.
    for (int k = 7; k >= 0; k--) {
        frame();
        EXPECT_EQ(SR::fadeStep.get(c, slot(1)), k);
        EXPECT_EQ(alpha(610), (u8)(128 - 14 * k));
        EXPECT_EQ(rd16(c, prim(618) + 8) & 1, 0);
        // The frame that reaches step 0 also unlinks all five prims, so the count holds only for
        // the steps before it.
        if (k > 0) {
            EXPECT_EQ(linked.size(), 5u);
        }
    }
    EXPECT_EQ(sounds(315), 1u);
    EXPECT_TRUE(linked.empty());
    // Releasing happens in two stages. The inner texture 66 goes with the fade, while the outer 67
    // and the view entry stay until the panel has been removed.
    EXPECT_EQ(live.textures, (std::set<s32>{67}));
    EXPECT_EQ(SR::state.get(c, slot(1)), SR::MON_RELEASED);
    ASSERT_EQ(calls_to(at(S.CPT_StopEffectModelAnime)).size(), 1u);
    frame();  // the panel is still open: the window waits
    EXPECT_EQ(rd8(c, work() + 3), 1);
    panel(1, CPT_MonitorPanel::ST_REMOVED);
    frame();
    EXPECT_TRUE(live.textures.empty());
    EXPECT_EQ(rd16(c, camera(18) + 32) & 1, 0);
    // The slot returns to the set-up state and its entry becomes free, so the same slot can be
    // shown as a window again.
    EXPECT_EQ(SR::state.get(c, slot(1)), SR::MON_SETUP);
    EXPECT_EQ(rd8(c, work() + 3), 0xFF);
}

TEST_F(CockpitTaskTest, AMonitorClosedWithoutFadeReleasesAtOnceAndSilently) {
    run(S.CPT_RgstTask);
    monitor(4, 3, 1, 8);
    frame();
    SR::state.set(c, slot(3), SR::MON_CLOSING);
    // Setting the progress to 0 leaves nothing to fade. The next frame must release the window
    // without the closing sound, yet keep texture 65 + 2 * 3 = 71 and the entry, because the panel
    // is still open.
    SR::fadeStep.set(c, slot(3), 0);
    frame();
    EXPECT_EQ(sounds(315), 0u);
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(live.textures, (std::set<s32>{71}));
    EXPECT_EQ(SR::state.get(c, slot(3)), SR::MON_RELEASED);
    EXPECT_EQ(rd8(c, work() + 4), 3);
}

// One event's cockpit: opened, a full-screen view and a monitor window
// shown while the slot shakes, both taken down, closed: nothing is left.
TEST_F(CockpitTaskTest, AnEventsCockpitLeavesNothingBehind) {
    run(S.CPT_RgstTask);
    run(S.CPT_OpenCockpitGamen, {2, 0xFFFFFFFF, 0xFFFFFFFF, 0});
    SR::shakeKind.set(c, slot(2), 1);
    SR::shakeOn.set(c, slot(2), 1);
    monitor(3, 4, 0, 0);
    for (int k = 0; k < 9; k++) frame();
    EXPECT_EQ(SR::state.get(c, slot(4)), SR::MON_OPEN);
    // Slot 2's full-screen view holds texture 64 + 4 = 68; the window of slot 4 holds 72 and 73.
    EXPECT_EQ(live.textures, (std::set<s32>{68, 72, 73}));
    EXPECT_EQ(calls_to(at(S.CPT_ShindoBounce)).size(), 9u);
    SR::state.set(c, slot(4), SR::MON_CLOSING);
    // The panel is marked removed before the fade out starts, so the release does not have to wait
    // for it.
    panel(4, CPT_MonitorPanel::ST_REMOVED);
    for (int k = 0; k < 8; k++) frame();
    run(S.CPT_CloseCockpitGamen);
    run(S.CPT_DelTask);
    frame();
    EXPECT_TRUE(live.textures.empty());
    EXPECT_TRUE(live.cameras.empty());
    EXPECT_TRUE(live.scenes.empty());
    EXPECT_TRUE(live.lights.empty());
    EXPECT_TRUE(linked.empty());
    // Nine frames while opening plus eight while closing. The frame run after the task was deleted
    // must not add another shake.
    EXPECT_EQ(calls_to(at(S.CPT_ShindoBounce)).size(), 17u);
}

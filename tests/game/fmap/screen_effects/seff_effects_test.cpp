// Screen effects: the effect table, start/stop/pause/query, the layer camera,
// and the kinds (colour fades, freeze-frame, letterbox, gradients, blurs,
// shakes, the screen switch) over a synthetic map image.
#include "support/game/fmap/screen_effects/seff_fixture.h"

#include <cmath>
using E = ESEFWork;

// Exercises the screen effects by number: a test starts one, runs frames, and checks the five-slot
// table, the prims and cameras the effect sets up and the calls it makes. Starting claims a slot,
// while the set-up and the ending of a rival effect show after the next frame, so tests run a
// frame before looking at prims. An effect gives its slot back by a stop or by ending itself. The
// helpers find an effect's slot by the number stored in its work.
class SeffTest : public SeffFixture {
protected:
    s32 slot_of(s32 n) {
        for (u32 i = 0; i < 5; i++)
            if (effect_work(i) && ld<s16>(c, effect_work(i) + 124) == n) return (s32)i;
        return -1;
    }
    // The effect must hold a slot: slot_of's -1 would turn into a huge index here.
    u32 work(s32 n) { return effect_work((u32)slot_of(n)); }
    u8 step_of(u32 n) { return rd8(c, BASE + OFFS.color_fade_rows.off + 4 * n); }
};

TEST_F(SeffTest, StartTakesTheHighestFreeSlotAndRefusesRepeatsAndBadNumbers) {
    EXPECT_EQ(start(51), 0);
    EXPECT_EQ(start(-2), 0);
    // The five starts fill slots 4, 3, 2, 1 and 0 in turn, so 21 sits in slot 3 and 31 in slot 0.
    for (s32 n : {1, 21, 24, 27, 31}) ASSERT_EQ(start(n), 1);
    EXPECT_EQ(slot_of(1), 4);
    EXPECT_EQ(slot_of(31), 0);
    EXPECT_EQ(start(40), 0);  // the table is full
    EXPECT_EQ(start(21), 0);
    u32 w = work(24);
    EXPECT_EQ(ld<s32>(c, w + 4), -1);
    EXPECT_EQ(ld<s16>(c, w + 122), 0);
    EXPECT_EQ(rd32(c, w + 16), 0u);  // cleared over the list's fill
    ASSERT_EQ(stop(31), 1);
    ASSERT_EQ(stop(21), 1);
    EXPECT_EQ(stop(21), 0);
    ASSERT_EQ(start(5), 1);
    EXPECT_EQ(slot_of(5), 3);
    EXPECT_EQ(call<u32>(c, 0, fn(OFFS.find_effect.off), 5), effect_slot(3));
    EXPECT_EQ(call<u32>(c, 0, fn(OFFS.find_effect.off), 21), 0u);
}

TEST_F(SeffTest, StopAllKeepsTheLetterboxWhichRestoresTheMessageCameraOnItsOwnStop) {
    ASSERT_EQ(start(27), 1);
    run_frame();
    EXPECT_EQ(evmf_camera, 23);
    // The letterbox keeps the message camera it replaced, 9, in its work, and its stop puts that
    // back.
    EXPECT_EQ(ld<s32>(c, work(27) + 8), 9);
    EXPECT_EQ(rd32(c, prim(1718) + 24), 0xFF000000u);
    EXPECT_EQ(calls_to(fn(OFFS.setup_col_wnd.off))[1].a[7], 396u);
    ASSERT_EQ(start(5), 1);
    run_frame();
    EXPECT_TRUE(camera_present(23));
    // A stop of -1 ends the fade but passes over the letterbox, and the shared layer camera 23 has
    // to outlive the fade for that reason.
    EXPECT_EQ(stop(-1), 1);
    EXPECT_EQ(slot_of(5), -1);
    EXPECT_GE(slot_of(27), 0);
    EXPECT_TRUE(camera_present(23));  // the letterbox still draws on it
    EXPECT_EQ(evmf_camera, 23);
    EXPECT_EQ(stop(27), 1);
    EXPECT_EQ(evmf_camera, 9);
    EXPECT_FALSE(camera_present(23));
    EXPECT_EQ(calls_to(fn(OFFS.remove_2d.off)).size(), 4u);  // both elements of both effects
}

TEST_F(SeffTest, TheLayerCameraStaysWhileAScreenSwitchRuns) {
    ASSERT_EQ(start(3), 1);
    run_frame();
    ASSERT_TRUE(camera_present(23));
    EXPECT_EQ(rd16(c, cam(23) + 32), 3u);
    // The stop itself decides about the camera, so the switch state is set before it: state 1
    // keeps camera 23, state 5 lets the stop remove it.
    sw_state = 1;
    stop(3);
    EXPECT_TRUE(camera_present(23));
    sw_state = 5;
    ASSERT_EQ(start(3), 1);
    run_frame();
    stop(3);
    EXPECT_FALSE(camera_present(23));
}

TEST_F(SeffTest, FadesStartAtTheirAlphaCoverTheLetterboxBandAndUseTheirLayers) {
    // Prim 1716 serves the fades here that begin above alpha 0 and 1717 those that begin at 0.
    // Numbers 8 and 19 go on camera 9 at priority 1, the other three on the layer camera at
    // priority 2.
    struct Case {
        s32 n;
        u32 alpha, prim, camera, prio;
    } cases[] = {{3, 255, 1716, 23, 2}, {9, 180, 1716, 23, 2}, {8, 255, 1716, 9, 1},
                 {19, 0, 1717, 9, 1}, {12, 0, 1717, 23, 2}};
    for (const Case& k : cases) {
        calls.clear();
        ASSERT_EQ(start(k.n), 1);
        run_frame();
        auto setup = calls_to(fn(OFFS.setup_col_wnd.off));
        ASSERT_EQ(setup.size(), 1u) << k.n;
        EXPECT_EQ(setup[0].a[1], k.prim) << k.n;
        EXPECT_EQ(setup[0].a[2], k.camera) << k.n;
        EXPECT_EQ(setup[0].a[4], 448u) << k.n;
        EXPECT_EQ(rd32(c, setup[0].sp), k.prio) << k.n;  // the ninth argument
        EXPECT_EQ(alpha(k.prim), k.alpha) << k.n;
        // In this image a row's colour byte is twice its number, so a fade that read another row
        // would show here.
        EXPECT_EQ(rd8(c, prim(k.prim) + 24 + 1), (u8)(2 * k.n)) << k.n;
        stop(k.n);
    }
    // Started after the letterbox: the band between the bars only.
    ASSERT_EQ(start(27), 1);
    run_frame();
    calls.clear();
    ASSERT_EQ(start(4), 1);
    run_frame();
    auto setup = calls_to(fn(OFFS.setup_col_wnd.off));
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].a[4], 344u);
    EXPECT_EQ(setup[0].a[7], 52u);
}

TEST_F(SeffTest, FadeStepsPausesAndEnds) {
    // A fade in that overshoots lands on 255 and then answers done.
    ASSERT_EQ(start(12), 1);
    run_frame();
    run_frame();
    EXPECT_EQ(alpha(1717, 3), 10u);
    EXPECT_EQ(query(12), 1);
    // Byte 27 is the first vertex's alpha, the value the step starts from: 250 + 10 = 260 is cut
    // to 255 and written to all four vertices.
    wr8(c, prim(1717) + 27, 250);
    run_frame();
    for (u32 v = 0; v < 4; v++) EXPECT_EQ(alpha(1717, v), 255u);
    EXPECT_EQ(query(12), 0);
    run_frame();
    EXPECT_GE(slot_of(12), 0);  // holds the colour until stopped
    // Another fade ends it; pausing freezes the fade out.
    ASSERT_EQ(start(5), 1);
    run_frame();
    EXPECT_EQ(slot_of(12), -1);
    run_frame();
    EXPECT_EQ(alpha(1716), 245u);
    EXPECT_EQ(pause(5, 1), 1);
    run_frame();
    EXPECT_EQ(alpha(1716), 245u);
    EXPECT_EQ(pause(5, 0), 1);
    run_frame();
    EXPECT_EQ(alpha(1716), 235u);
    for (int i = 0; i < 40 && slot_of(5) >= 0; i++) run_frame();
    EXPECT_EQ(slot_of(5), -1);  // stopped itself once near 0
    EXPECT_EQ(query(5), 0);
    EXPECT_EQ(pause(5, 1), 0);
    // Pausing 20 and above is refused even while it runs.
    ASSERT_EQ(start(20), 1);
    EXPECT_EQ(pause(20, 1), 0);
}

TEST_F(SeffTest, AFadeOfStepZeroNeverEnds) {
    // A row is 4 bytes and its first is the step, so these lines stop the steps of fades 2 and 13.
    wr8(c, BASE + OFFS.color_fade_rows.off + 4 * 2, 0);
    wr8(c, BASE + OFFS.color_fade_rows.off + 4 * 13, 0);
    ASSERT_EQ(start(2), 1);
    for (int i = 0; i < 300; i++) run_frame();
    EXPECT_GE(slot_of(2), 0);
    EXPECT_EQ(alpha(1716), 255u);
    ASSERT_EQ(start(13), 1);
    for (int i = 0; i < 5; i++) run_frame();
    EXPECT_EQ(alpha(1717), 0u);
    EXPECT_EQ(query(13), 1);
}

TEST_F(SeffTest, AFadeWhoseElementFailedWritesNoColourThroughAZeroAddress) {
    for (u32 n : {4u, 12u}) {
        // The form layer refuses the set-up: the element keeps no prim.
        fake(fn(OFFS.setup_col_wnd.off), [](EeCtx* c) {
            wr32(c, arg(c, 0), 0);
            wr32(c, arg(c, 0) + 44, 0);
            ret(c, 0);
        });
        // A write through a zero pointer that lands in the first sixteen guest bytes breaks this
        // pattern. Both directions are tried: 4 fades out and 12 fades in.
        for (u32 a = 0; a < 16; a++) wr8(c, a, 0x55);
        ASSERT_EQ(start((s32)n), 1);
        for (int i = 0; i < 3; i++) run_frame();
        for (u32 a = 0; a < 16; a++) EXPECT_EQ(rd8(c, a), 0x55u) << n << " " << a;
        if (n == 4) EXPECT_EQ(slot_of(4), -1);  // nothing to fade: over at once
        else EXPECT_GE(slot_of(12), 0);
    }
}

TEST_F(SeffTest, TheFreezeFrameLinksItsCopyForOneFrameThenFades) {
    ASSERT_EQ(start(3), 1);
    run_frame();
    ASSERT_EQ(start(20), 1);
    run_frame();
    EXPECT_EQ(slot_of(3), -1);  // a fade out and the freeze-frame exclude each other
    auto tex = calls_to(MAKE_NULL_TEXTURE);
    ASSERT_EQ(tex.size(), 1u);
    EXPECT_EQ(tex[0].a[0], 24u);
    EXPECT_EQ(tex[0].a[5], 75u);
    // Entry 5 of the 60-byte DMA records. Its low three flag bits are 7 while it is linked and 0
    // once it is unlinked a frame later, and its word at 28 is the number 75 the texture was made
    // with.
    u32 d = DMA + 60 * 5;
    EXPECT_EQ(rd16(c, d + 2) & 7u, 7u);
    EXPECT_EQ(rd16(c, d + 4), 3u);
    EXPECT_EQ(rd32(c, d + 12), fn(OFFS.freeze_callback.off));
    EXPECT_EQ(rd32(c, d + 20), 258u);
    EXPECT_EQ(rd32(c, d + 24), fn(OFFS.freeze_packet.off));
    EXPECT_EQ(rd32(c, d + 28), 75u);
    EXPECT_EQ(calls_to(addr_of::B3D_LinkDmaData).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLinkDmaData).size(), 0u);
    u32 p = prim(1716);
    // The prim spans 512 by 448 moved back by half a pixel: -0.5 to 511.5 and -0.5 to 447.5.
    EXPECT_EQ(ld<float>(c, p + 104), -0.5f);
    EXPECT_EQ(ld<float>(c, p + 108), 511.5f);
    EXPECT_EQ(ld<float>(c, p + 120), -0.5f);
    EXPECT_EQ(ld<float>(c, p + 128), 447.5f);
    EXPECT_EQ(rd8(c, p + 13), 1u);
    auto sprite = calls_to(fn(OFFS.setup_sprite.off));
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(rd32(c, (u32)sprite[0].a[5] + 12), 448u);
    run_frame();
    EXPECT_EQ(calls_to(addr_of::B3D_UnLinkDmaData).size(), 1u);
    EXPECT_EQ(rd16(c, d + 2) & 7u, 0u);
    EXPECT_EQ(alpha(1716), 88u);  // 128 - 40 in the same frame
    // 88 goes to 48 and 8; the next step would pass 0, so the effect ends in that frame.
    run_frame();
    run_frame();
    EXPECT_EQ(alpha(1716), 8u);
    run_frame();
    EXPECT_EQ(slot_of(20), -1);
    EXPECT_EQ(calls_to(addr_of::B3D_LinkDmaData).size(), 1u);
}

TEST_F(SeffTest, AGradientReplacesTheOneBeforeOnTheMapCamera) {
    ASSERT_EQ(start(31), 1);
    run_frame();
    EXPECT_EQ(rd8(c, prim(1509) + 12), 3u);
    EXPECT_EQ(rd32(c, prim(1509) + 24), 0x11223344u + 31);
    EXPECT_NE(rd8(c, prim(1509) + 13), 3u);
    EXPECT_FALSE(camera_present(23));  // slot 3 is never created
    ASSERT_EQ(start(32), 1);
    run_frame();
    EXPECT_EQ(slot_of(31), -1);
    EXPECT_EQ(rd8(c, prim(1509) + 13), 3u);
    run_frame();
    EXPECT_GE(slot_of(32), 0);
}

TEST_F(SeffTest, BlursTakeTheirRowAndEndByTheStopsEndMode) {
    ASSERT_EQ(start(22), 1);
    run_frame();
    run_frame();
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurMake).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurMake)[0].a[0], 3u);
    auto blend = calls_to(addr_of::SWEF_BlurParam_Blend);
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0].f[0], 220.0f);
    EXPECT_EQ(blend[0].f[2], 222.0f);
    auto emit = calls_to(addr_of::SWEF_BlurParam_Emit);
    EXPECT_EQ(emit[0].f[1], 224.0f);
    EXPECT_EQ(emit[0].a[0], 256u);
    EXPECT_EQ(emit[0].a[1], 224u);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurParam_Wind)[0].f[2], 227.0f);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurParam_BlendMode)[0].a[1], 6u);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurParam_Color)[0].a[3], 255u);
    stop(22);
    ASSERT_EQ(calls_to(addr_of::SWEF_BlurStop).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurStop)[0].a[0], 2u);
    start(21);
    stop(-1);
    // Stopping by number ends the blur with mode 2 and stopping everything with mode 1, even for
    // number 21, which has not run a frame.
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurStop)[1].a[0], 1u);
}

TEST_F(SeffTest, TheJoltOfNumber30LastsTwentyFramesAndEndsItsBlurOnTheEleventh) {
    set_camera(3, true);
    std::vector<float> xs, ys;
    fake(addr_of::B3D_SetMatrixLookAt, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), CAM_MATRIX);
        EXPECT_EQ(arg(c, 2), fn(OFFS.shake_up.off));
        xs.push_back(ld<float>(c, arg(c, 1)));
        ys.push_back(ld<float>(c, arg(c, 1) + 4));
    });
    ASSERT_EQ(start(30), 1);
    int frames = 0;
    int blur_stop_frame = 0;
    // The limit of 40 makes a jolt that never ends fail the count instead of hanging the test.
    while (slot_of(30) >= 0 && frames < 40) {
        run_frame();
        frames++;
        if (!blur_stop_frame && !calls_to(addr_of::SWEF_BlurStop).empty()) blur_stop_frame = frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(blur_stop_frame, 11);
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurStart).size(), 1u);
    ASSERT_EQ(ys.size(), 20u);
    for (size_t i = 0; i < ys.size(); i++) {
        // Target heights: P.y 20 plus -20..80 times 0.0005 times the factor.
        float f = i < 10 ? 10.0f : 1.0f;
        EXPECT_GE(ys[i], 20.0f + -20.0f * 0.0005f * f - 1e-5f) << i;
        EXPECT_LE(ys[i], 20.0f + 80.0f * 0.0005f * f + 1e-5f) << i;
        EXPECT_EQ(xs[i], 10.0f);
    }
}

TEST_F(SeffTest, TremorsWaitForTheMapCameraAndAddUp) {
    for (u32 i = 0; i < 3; i++) wr32(c, CAM_MATRIX + 48 + 4 * i, 0);
    ASSERT_EQ(start(26), 1);
    run_frame();
    run_frame();
    EXPECT_EQ(rd32(c, CAM_MATRIX + 48), 0u);
    EXPECT_EQ(rd32(c, CAM_MATRIX + 52), 0u);
    // Without the map camera two frames left the position alone; from here the frames add their
    // offsets up.
    set_camera(3, true);
    float px = 0;
    for (int i = 0; i < 30; i++) {
        run_frame();
        px = ld<float>(c, CAM_MATRIX + 48);
    }
    EXPECT_NE(px, 0.0f);
    // At most 50 * 0.0001 * 10 = 0.05 a frame, so 1.5 after 30 frames, plus room for rounding.
    EXPECT_LE(std::fabs(px), 30 * 50 * 0.0001f * 10.0f + 1e-4f);
    EXPECT_GE(slot_of(26), 0);  // runs until stopped
    // Number 25, routed to the shake by this image, takes the factor 1.0.
    stop(26);
    // Tremors leave their sum in the matrix, so it is cleared before the one frame of number 25 is
    // measured.
    for (u32 i = 0; i < 3; i++) wr32(c, CAM_MATRIX + 48 + 4 * i, 0);
    ASSERT_EQ(start(25), 1);
    run_frame();
    EXPECT_LE(std::fabs(ld<float>(c, CAM_MATRIX + 52)), 50 * 0.0005f + 1e-6f);
    EXPECT_LE(std::fabs(ld<float>(c, CAM_MATRIX + 48)), 50 * 0.0001f + 1e-6f);
}

TEST_F(SeffTest, TheScreenSwitchStopsMapSoundsBootsTheBattleKindAndEndsNextFrame) {
    // A kind of 0 is replaced, by 1 for number 28 and by 2 for 29, while a kind of 4 stands. A
    // sound of -1 is skipped, and a keep byte of 1 means no stop call for either sound.
    struct Case {
        s32 n;
        u16 kind;
        u8 keep;
        s32 snd0, snd1;
        u32 want_kind;
        size_t stops;
    } cases[] = {{28, 0, 0, 0x10005, -1, 1, 1}, {29, 0, 0, 7, 8, 2, 2}, {28, 4, 0, -1, -1, 4, 0},
                 {29, 4, 1, 7, 8, 4, 0}};
    for (const Case& k : cases) {
        calls.clear();
        wr16(c, SW_INFO, k.kind);
        wr16(c, SW_INFO + 2, 0x33);
        GlbSoundKeep.set(c, (u8)k.keep);
        GlbMapSound.set(c, 0, k.snd0);
        GlbMapSound.set(c, 1, k.snd1);
        ASSERT_EQ(start(k.n), 1);
        run_frame();
        auto boot = calls_to(addr_of::SWEF_SwEffectBoot);
        ASSERT_EQ(boot.size(), 1u) << k.n;
        EXPECT_EQ(rd16(c, (u32)boot[0].a[0]), k.want_kind) << k.n;
        EXPECT_EQ(rd16(c, (u32)boot[0].a[0] + 2), 0x33u) << k.n;
        auto snd = calls_to(STOP_SOUND);
        ASSERT_EQ(snd.size(), k.stops) << k.n;
        if (k.stops) {
            // The sound number is cut to its low 16 bits on the way: 0x10005 arrives as 5.
            EXPECT_EQ(snd[0].a[0], (u32)(u16)k.snd0) << k.n;
        }
        EXPECT_EQ(calls_to(addr_of::SWEF_BlurRemove).size(), 1u);
        EXPECT_GE(slot_of(k.n), 0);
        run_frame();
        EXPECT_EQ(slot_of(k.n), -1) << k.n;
    }
}

TEST_F(SeffTest, EachImageKeepsItsOwnEffects) {
    ASSERT_EQ(start(5), 1);
    // The two images have separate tables, so 5 can start in the second while it runs in the
    // first, and its stop there leaves the first alone.
    EXPECT_EQ(call<u32>(c, 0, fn(OFFS.find_effect.off, BASE2), 5), 0u);
    EXPECT_EQ(start(5, BASE2), 1);
    EXPECT_EQ(stop(5, BASE2), 1);
    EXPECT_NE(call<u32>(c, 0, fn(OFFS.find_effect.off), 5), 0u);
}

using SeffDeathTest = SeffTest;
TEST_F(SeffDeathTest, ALayoutWithoutOffsetsNamesTheMissingRow) {
    // A layout lacking offsets must stop with a message that names the row; the call runs in a
    // child process, so its death does not end the test run.
    EXPECT_DEATH(
        {
            c->r[R_A0].d[0] = 5;
            seff_start_body(c, fmap_seff);
        },
        "the fmap layout lacks the offset of ESEF_ScreenEffectStart");
}

/*
 * Checks the steps of a played scene that depend on its frame counter: light colour fades,
 * field-of-view changes and the animation clocks, and also the light that follows a model. Tests
 * write key tables into guest memory, set the frame and walk the step functions in the order the
 * scene task uses. The key steps start fades and view changes whose progress is kept in the player
 * record, and the animate step writes the clocks. Since that state lasts from one frame to the
 * next, frames must be played in rising order.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

#include "game/dll_main_calls.h"
#include "support/game/fmap/events/evt_scene_fixture.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;
using Fd = EvtSceneFade;

class EvtSceneClockTest : public EvtSceneFixture {
protected:
    static constexpr u32 KEYS = TABLES + 0x1800, FOVS = TABLES + 0x1C00;
    static constexpr u32 PARTICLES = TEST_DATA + 0x3000, EFFECT_WORK = TEST_DATA + 0x4000;

    void SetUp() override {
        EvtSceneFixture::SetUp();
        b3d_fakes();
        // Reads the member at call time, so a test can change the frame rate between two walks.
        fake(addr_of::SYS_GetVsyncVal, [this](EeCtx* c) { ret(c, vsync); });
        fake(addr_of::B3D_AngleToViewWindow);
        fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, PARTICLES + 64 * arg(c, 0)); });
        fake(at(E.get_work), [](EeCtx* c) { ret(c, EFFECT_WORK + 0x100 * arg(c, 0)); });
        wr16(c, ENTRY + 12, 2);  // two scene lights: id 7 in slot 3, id -2 in slot 5
        P::lightId.set(c, player(), 0, 7);
        // The byte 0xFE has to match a key whose 16-bit id is -2, which works only if the byte is
        // read with its sign.
        P::lightId.set(c, player(), 1, 0xFE);
        P::lightSlot.set(c, player(), 0, 3);
        P::lightSlot.set(c, player(), 1, 5);
    }
    // Light colour keys: light id, start frame, from RGB, to RGB, duration.
    void keys(std::initializer_list<std::array<s32, 9>> list) {
        // A key takes 12 bytes: id at +0, start at +2, the six colour bytes from +4 and the
        // duration at +10. The index goes back to 0, so a test can load a new list halfway
        // through.
        u32 a = KEYS;
        for (auto& k : list) {
            wr16(c, a, (u16)k[0]);
            wr16(c, a + 2, (u16)k[1]);
            for (u32 i = 0; i < 6; i++) wr8(c, a + 4 + i, (u8)k[2 + i]);
            wr16(c, a + 10, (u16)k[8]);
            a += 12;
        }
        wr16(c, ENTRY + 14, (u16)list.size());
        W::lightKey.set(c, WORK, KEYS);
        W::lightKeyIdx.set(c, WORK, 0);
    }
    // Field-of-view keys: start frame, duration, from, to.
    void fovs(std::initializer_list<std::array<float, 4>> list) {
        // These keys are 12 bytes long too, with 16-bit start and duration and then two floats at
        // +4 and +8.
        u32 a = FOVS;
        for (auto& k : list) {
            wr16(c, a, (u16)k[0]);
            wr16(c, a + 2, (u16)k[1]);
            put_f(a + 4, {k[2], k[3]});
            a += 12;
        }
        wr16(c, ENTRY + 28, (u16)list.size());
        W::fovKey.set(c, WORK, FOVS);
        W::fovKeyIdx.set(c, WORK, 0);
    }
    // One played frame's last three steps, as the scene task makes them.
    void play(u16 frame) {
        frame_at(frame);
        walk(E.EvtScene_LightColorKeyCmd);
        walk(E.EvtScene_FovKeyCmd);
        walk(E.EvtScene_Animate);
    }
    // The argument is the light's slot in the scene, not the id that a key names.
    std::array<u8, 3> colour(s32 n) { return {rd8(c, light(n) + 24), rd8(c, light(n) + 25), rd8(c, light(n) + 26)}; }
    s32 vsync = 1;
};

using RGB = std::array<u8, 3>;

TEST_F(EvtSceneClockTest, AColourFadeOfDFramesShowsTheStartAtFAndTheExactEndAtFPlusD) {
    // Red up by thirds (truncated), green down (truncated toward zero),
    // blue unchanged.
    keys({{7, 2, 0, 100, 50, 100, 0, 50, 3}});
    // The result is truncated, not the change: at frame 3 green is 100 - 33.3 = 66.7 and shows 66,
    // where cutting the change to -33 would show 67.
    const RGB want[] = {{0, 100, 50}, {33, 66, 50}, {66, 33, 50}, {100, 0, 50}};
    for (u16 f = 2; f <= 5; f++) {
        play(f);
        EXPECT_EQ(colour(3), want[f - 2]) << "frame " << f;
    }
    EXPECT_EQ(Fd::light.get(c, P::fade(player(), 0)), -1);  // freed with the end colour
    // Writes a colour no fade would give; if the slot were still in use, the next frame would
    // overwrite it.
    wr8(c, light(3) + 24, 9);
    play(6);
    EXPECT_EQ(rd8(c, light(3) + 24), 9);  // nothing fades it any more
}

TEST_F(EvtSceneClockTest, KeysOfOneFrameTakeFreeSlotsInOrderAndTheLaterSlotWritesLast) {
    keys({{7, 0, 0, 0, 0, 200, 200, 200, 2}, {-2, 0, 10, 10, 10, 10, 10, 10, 2}, {7, 0, 50, 50, 50, 50, 50, 50, 2}});
    play(0);
    EXPECT_EQ(Fd::light.get(c, P::fade(player(), 0)), 3);
    EXPECT_EQ(Fd::light.get(c, P::fade(player(), 1)), 5);
    EXPECT_EQ(Fd::light.get(c, P::fade(player(), 2)), 3);
    // Slots 0 and 2 both drive light 3. Slot 0 alone would give 0 in this frame, so 50 proves that
    // slot 2 wrote after it.
    EXPECT_EQ(colour(3), (RGB{50, 50, 50}));
    EXPECT_EQ(colour(5), (RGB{10, 10, 10}));
    EXPECT_EQ(W::lightKeyIdx.get(c, WORK), 3);
}

TEST_F(EvtSceneClockTest, ASixthFadeAndAKeyNamingNoLightStopTheGameAndDurationZeroTraps) {
    // A duration of 50 keeps the fades alive, so five keys fill the slots and the sixth finds
    // none. The index stays at 5, on the key that failed.
    keys({{7, 0, 0, 0, 0, 9, 9, 9, 50}, {7, 0, 0, 0, 0, 9, 9, 9, 50}, {7, 0, 0, 0, 0, 9, 9, 9, 50},
          {7, 0, 0, 0, 0, 9, 9, 9, 50}, {7, 0, 0, 0, 0, 9, 9, 9, 50}, {7, 0, 0, 0, 0, 9, 9, 9, 50}});
    frame_at(0);
    EXPECT_THROW(walk(E.EvtScene_LightColorKeyCmd), GameStop);
    EXPECT_EQ(W::lightKeyIdx.get(c, WORK), 5);

    // Frees the slots, so the next stop can only come from the unknown light and not from a lack
    // of room.
    for (u32 i = 0; i < EVT_SCENE_LIGHTS; i++) Fd::light.set(c, P::fade(player(), i), -1);
    // Id 6 is no light of the scene; the id byte of a third light (past the
    // scene's two) is not searched.
    P::lightId.set(c, player(), 2, 6);
    keys({{6, 0, 0, 0, 0, 9, 9, 9, 50}});
    EXPECT_THROW(walk(E.EvtScene_LightColorKeyCmd), GameStop);

    keys({{7, 0, 0, 0, 0, 9, 9, 9, 0}});
    // The trap ends the process, so it is run as a death test, in a child process.
    EXPECT_DEATH(walk(E.EvtScene_LightColorKeyCmd), "break at");
}

TEST_F(EvtSceneClockTest, AFieldOfViewKeyStepsDFramesFromItsStartAndASecondOneWhileItRunsStops) {
    // Over two frames the angle goes from 30 to 40 in steps of 5: 35 in frame 5 and 40 in frame 6.
    // The next key starts in frame 7, just after the last step.
    fovs({{5, 2, 30.0f, 40.0f}, {7, 1, 40.0f, 41.0f}});
    play(4);
    EXPECT_TRUE(calls_to(addr_of::B3D_AngleToViewWindow).empty());
    play(5);
    play(6);
    auto steps = calls_to(addr_of::B3D_AngleToViewWindow);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].f[0], 35.0f);  // the first step already in the key's frame
    EXPECT_EQ(steps[1].f[0], 40.0f);
    // These bits are the float nearest to 4/3.
    EXPECT_EQ(std::bit_cast<u32>(steps[0].f[1]), 0x3FAAAAABu);
    EXPECT_EQ(steps[0].a[0], camera(3) + 60);
    EXPECT_EQ(steps[0].a[1], camera(3) + 64);
    EXPECT_EQ(P::fovActive.get(c, player()), 0);
    play(7);  // the frame after the last step takes the next key
    EXPECT_EQ(calls_to(addr_of::B3D_AngleToViewWindow).size(), 3u);
    EXPECT_EQ(P::fovAngle.get(c, player()), 41.0f);

    // Three frames from frame 5 last through frame 7, so the key of frame 6 comes while the first
    // is running.
    fovs({{5, 3, 30.0f, 40.0f}, {6, 1, 0.0f, 1.0f}});
    play(5);
    frame_at(6);
    EXPECT_THROW(walk(E.EvtScene_FovKeyCmd), GameStop);
}

TEST_F(EvtSceneClockTest, TheClocksFollowTheFrameCounterAndSkipWhatHasNoAnimation) {
    u32 p = player();
    list_words(E.EvtScene_ModelList, {0, 1, 2});
    P::modelCount.set(c, p, 3);
    wr16(c, model(0) + 40, 5), wr16(c, model(0) + 14, 3);
    wr16(c, model(1) + 40, 0xFFFF), wr16(c, model(1) + 14, 3);  // placed without animation
    wr16(c, model(2) + 40, 5), wr16(c, model(2) + 14, 1);       // not animated
    list_words(E.EvtScene_ParticleList, {0, 1});
    P::particleCount.set(c, p, 2);
    wr16(c, PARTICLES + 28, 2);
    wr16(c, PARTICLES + 64 + 28, 0xFFFF);
    list_words(E.EvtScene_EffectList, {4});
    P::effectCount.set(c, p, 1);
    list_words(E.EvtScene_EffectList2, {9});
    P::effect2Count.set(c, p, 1);
    // The value -7 is one the clock would not produce, so it shows which objects were skipped.
    for (u32 a : {model(0) + 52, model(1) + 52, model(2) + 52, PARTICLES + 40, PARTICLES + 64 + 40})
        put_f(a, {-7.0f});

    // Time is frame times vsync over 60: 30 * 2 / 60 = 1.0 here, and 1/60 for frame 1 at vsync 1.
    // The two effects take the bare frame number, 30, at different offsets.
    vsync = 2;
    frame_at(30);
    walk(E.EvtScene_Animate);
    EXPECT_EQ(f32(camera(3) + 44), 1.0f);
    EXPECT_EQ(f32(model(0) + 52), 1.0f);
    EXPECT_EQ(f32(model(1) + 52), -7.0f);
    EXPECT_EQ(f32(model(2) + 52), -7.0f);
    EXPECT_EQ(f32(PARTICLES + 40), 1.0f);
    EXPECT_EQ(f32(PARTICLES + 64 + 40), -7.0f);
    EXPECT_EQ(rd16(c, EFFECT_WORK + 0x400 + 2), 30u);
    EXPECT_EQ(rd16(c, EFFECT_WORK + 0x900 + 6), 30u);

    vsync = 1;
    frame_at(1);
    walk(E.EvtScene_Animate);
    EXPECT_EQ(f32(camera(3) + 44), 1.0f / 60.0f);
}

TEST_F(EvtSceneClockTest, AFollowingLightTakesTheNodesAxesAndPositionButKeepsTheFourthWords) {
    u32 m = light_matrix(2);
    // Each word holds its own offset under a mark for its origin, so a word that is moved, lost or
    // wrongly written can be told apart.
    for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0xEEEE0000u + k);
    wr32(c, light(2) + 20, m);
    wr32(c, light(2) + 32, 5);
    wr32(c, light(2) + 36, 3);
    fake(dll_main_calls.B3D_ModelGetLTM.addr, [](EeCtx* c) {
        for (u32 k = 0; k < 64; k += 4) wr32(c, arg(c, 2) + k, 0x11110000u + k);
    });
    // Only the low byte of 0x102 selects the light, which gives light 2.
    run(E.EvtScene_LightFollowModel, {0x102});
    auto got = calls_to(dll_main_calls.B3D_ModelGetLTM.addr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].a[0], 5u);
    EXPECT_EQ(got[0].a[1], 3u);
    // Offsets 12, 28, 44 and 60 are the fourth words and must keep the old mark.
    for (u32 k = 0; k < 64; k += 4)
        EXPECT_EQ(rd32(c, m + k), (k % 16 == 12 ? 0xEEEE0000u : 0x11110000u) + k) << "+" << k;
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "game/dll_main_calls.h"
#include "support/game/fmap/events/evt_scene_fixture.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;

class EvtSceneTimelineTest : public EvtSceneFixture {
protected:
    void SetUp() override {
        EvtSceneFixture::SetUp();
        b3d_fakes();
    }
    // Fakes the background setter to list the modes it is given.
    void log_modes() {
        fake(at(E.EvtScene_SetBgColor), [this](EeCtx* c) { modes.push_back(arg<s32>(c, 0)); });
    }
    std::vector<s32> modes;
};

TEST_F(EvtSceneTimelineTest, MessagesOpenOneAFrameAndCloseAtTheirCloseFrame) {
    fake(at(E.EVMF_SetCharMsg));
    fake(at(E.EVMF_DelMsg));
    // Two messages open on frame 10: only the first is shown, which also
    // closes in that frame; the second is still closed at frame 12.
    u32 table = msgs({{5, 10, 10, 1}, {6, 10, 12, 0}, {7, 13, 13, 1}});
    for (u16 f : {10, 11, 12}) {
        frame_at(f);
        walk(E.EvtScene_MsgCmd);
    }
    auto shown = calls_to(at(E.EVMF_SetCharMsg));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ((s64)shown[0].a[0], -1);
    EXPECT_EQ(shown[0].a[1], 5u);
    EXPECT_EQ(shown[0].a[2], 0u);
    EXPECT_EQ(shown[0].a[3], 0u);
    auto closed = calls_to(at(E.EVMF_DelMsg));
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].a[0], 1u);
    EXPECT_EQ(closed[1].a[0], 0u);
    EXPECT_EQ(W::msgIdx.get(c, WORK), 2);
    EXPECT_EQ(W::msg.get(c, WORK), table + 16);
}

TEST_F(EvtSceneTimelineTest, CuesOfTheFrameStartAndStopEffectsAndReportTheLastBackgroundFade) {
    fake(at(E.screen_effect_start));
    fake(at(E.screen_effect_stop));
    // frame, code: start 11, stop 3, start 10, start 19, start 20, then a
    // later frame.
    cues({{5, 12}, {5, 104}, {5, 11}, {5, 20}, {5, 21}, {6, 1}});
    wr32(c, OUT, 0xFFFFFFFF);
    frame_at(5);
    walk(E.EvtScene_ScreenEffectCmd);
    std::vector<u32> started, stopped;
    for (auto& k : calls_to(at(E.screen_effect_start))) started.push_back((u32)k.a[0]);
    for (auto& k : calls_to(at(E.screen_effect_stop))) stopped.push_back((u32)k.a[0]);
    EXPECT_EQ(started, (std::vector<u32>{11, 10, 19, 20}));
    EXPECT_EQ(stopped, (std::vector<u32>{3}));
    EXPECT_EQ((s32)rd32(c, OUT), 19);
    EXPECT_EQ(W::cueIdx.get(c, WORK), 5);

    // A frame whose fades are outside 11..19 leaves the word alone.
    wr32(c, OUT, 0xFFFFFFFF);
    cues({{5, 12}, {5, 104}, {5, 11}, {5, 20}, {5, 21}, {6, 1}, {7, 11}, {7, 21}});
    frame_at(7);
    W::cueIdx.set(c, WORK, 6);
    walk(E.EvtScene_ScreenEffectCmd);
    EXPECT_EQ((s32)rd32(c, OUT), -1);
}

TEST_F(EvtSceneTimelineTest, BackgroundModesFollowTheirLabelsAndModesOutsideTheTableChangeNothing) {
    const Off* labels[] = {&E.EvtScene_SetBgColor_44, &E.EvtScene_SetBgColor_54, &E.EvtScene_SetBgColor_68,
                           &E.EvtScene_SetBgColor_70};
    for (u32 m = 0; m < 16; m++) wr32(c, at(E.EvtScene_BgColorTbl) + 4 * m, at(*labels[(m + 1) % 4]));
    struct Case {
        s32 mode;
        std::array<u8, 4> rgba;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 40}},     {4, {255, 255, 255, 40}}, {1, {255, 20, 30, 40}}, {2, {10, 20, 30, 40}},
        {15, {0, 0, 0, 40}},    {-1, {10, 20, 30, 40}},   {16, {10, 20, 30, 40}},
    };
    for (const Case& k : cases) {
        u32 bg = camera(3) + 76;
        put(bg, {10, 20, 30, 40});
        run(E.EvtScene_SetBgColor, {(u32)k.mode});
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd8(c, bg + i), k.rgba[i]) << "mode " << k.mode << " byte " << i;
    }
    // A label entered by the table's jump acts on the camera its function
    // looked up (left in v0), not on the mode still in a0.
    const std::array<u8, 4> by_label[] = {{0, 0, 0, 40}, {255, 255, 255, 40}, {255, 20, 30, 40}, {10, 20, 30, 40}};
    for (u32 l = 0; l < 4; l++) {
        u32 bg = camera(3) + 76;
        put(bg, {10, 20, 30, 40});
        ret(c, camera(3));
        run(*labels[l], {(l + 1) % 4});
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd8(c, bg + i), by_label[l][i]) << "label " << l << " byte " << i;
    }
}

TEST_F(EvtSceneTimelineTest, SetUpTakesTheFirstStartOfEffects0To4AndASkipEveryRemainingFade) {
    log_modes();
    cues({{0, 101 + 2}, {0, 12}, {3, 6}, {4, 4}, {5, 2}});
    run(E.EvtScene_InitBgColor, {ENTRY});
    EXPECT_EQ(modes, (std::vector<s32>{3}));

    modes.clear();
    cues({{0, 101 + 2}, {0, 0}, {9, 6}});  // no start of 0..4: the colour stays
    run(E.EvtScene_InitBgColor, {ENTRY});
    EXPECT_TRUE(modes.empty());

    cues({{0, 12}, {100, 13}, {101, 5}, {102, 20}, {103, 21}, {104, 112}, {105, 11}});
    W::cueIdx.set(c, WORK, 1);
    frame_at(0);
    walk(E.EvtScene_SkipBgColor);
    EXPECT_EQ(modes, (std::vector<s32>{12, 19}));
    EXPECT_EQ(W::cueIdx.get(c, WORK), 7);
}

TEST_F(EvtSceneTimelineTest, TheOverridePairReplacesTheSceneLightsOneStartAFrame) {
    u32 p = player();
    P::lightSlot.set(c, p, 0, 2);
    P::lightSlot.set(c, p, 2, 4);
    P::pair.set(c, p, 0, 6);
    P::pair.set(c, p, 1, 7);
    auto flags = [this](s32 n) { return rd16(c, light(n) + 10); };
    for (s32 n : {2, 4}) wr16(c, light(n) + 10, 0x0107);
    for (s32 n : {6, 7}) wr16(c, light(n) + 10, 0x0100);
    // The second record starts on the frame the first ends: not switched
    // on then, but its end still applies.
    switches({{0, 10, 12, 0}, {0, 12, 14, 0}, {0, 20, 20, 0}});
    struct Step {
        u16 frame;
        u16 scene, pair;  // the flags after the walk
        s8 index;
    };
    const Step steps[] = {
        {10, 0x0106, 0x0107, 0}, {11, 0x0106, 0x0107, 0}, {12, 0x0107, 0x0106, 1},
        {14, 0x0107, 0x0106, 2}, {20, 0x0107, 0x0106, 3},
    };
    for (const Step& s : steps) {
        frame_at(s.frame);
        walk(E.EvtScene_LightSwitchCmd);
        for (s32 n : {2, 4}) EXPECT_EQ(flags(n), s.scene) << "frame " << s.frame << " light " << n;
        for (s32 n : {6, 7}) EXPECT_EQ(flags(n), s.pair) << "frame " << s.frame << " light " << n;
        EXPECT_EQ(W::lightSwitchIdx.get(c, WORK), s.index) << "frame " << s.frame;
    }
    EXPECT_EQ(flags(0), 0u);  // slots of -1 reach no light
}

}  // namespace

// The per-map texture scrolling and pulsing, the single maps' scroll, cycle
// and alpha pulse, and the emitter blinks of the maps 249 to 257.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "field_effect_fixture.h"

namespace {}  // namespace

// Turns the 3-D calls of the effect routines into text, so that one compare covers which calls
// were made, in what order and with what values. A test puts models into slots, picks the map,
// runs a routine and compares log().
class MapEffectsTest : public FieldEffectFixture {
protected:
    // The 3-D layer calls in order, one line each: "uv slot node du dv",
    // "alpha a slot node", "colour bytes mask slot node".
    std::string log() {
        std::string s;
        char line[96];
        for (const FakeCall& k : calls) {
            // The steps are printed as float bits, so the compare is exact and no rounding in the
            // text can hide a difference.
            if (k.addr == addr_of::B3D_TransformGeometryTextureUV)
                std::snprintf(line, sizeof line, "uv %d %d %08X %08X;", a(k, 0), a(k, 1), float_bits(k.f[0]),
                              float_bits(k.f[1]));
            else if (k.addr == addr_of::B3D_ModelSetMaterialAlpha)
                std::snprintf(line, sizeof line, "alpha %d %d %d;", a(k, 0), a(k, 1), a(k, 2));
            else if (k.addr == addr_of::B3D_ModelSetMaterialColorInFrame)
                std::snprintf(line, sizeof line, "colour %08X %d %d %d;", colour_, a(k, 1), a(k, 2), a(k, 3));
            else continue;
            // Other calls have left through the `continue` above; without it the line before would
            // be added a second time.
            s += line;
        }
        // Empties the record, so the next log() shows just the later calls. A test that also wants
        // calls_to() must ask before this.
        calls.clear();
        return s;
    }
    void SetUp() override {
        FieldEffectFixture::SetUp();
        // Argument 0 is the address of the colour bytes, so they are read during the call, before
        // that memory can change. One value is kept, the last, so a log can tell the colours of
        // one such call.
        fake(addr_of::B3D_ModelSetMaterialColorInFrame, [this](EeCtx* c) { colour_ = rd32(c, arg(c, 0)); });
    }
    u32 colour_ = 0;
};

// The counter is stepped first and goes back to 0 at 140. Alpha is 128 + n x 127 / 70, where n is
// the counter up to 70 and 140 - counter after that: 104 becomes 105, n is 35, and 128 + 63 = 191.
// A counter far out of range, such as 255, also goes to 0.
TEST_F(MapEffectsTest, TheAlphaPulseRisesAndFallsOver140Frames) {
    model(12344, 30);
    map(274);
    struct Case {
        u8 before, after;
        s32 alpha;
    };
    const Case cases[] = {{34, 35, 191}, {69, 70, 255}, {104, 105, 191}, {138, 139, 129}, {139, 0, 128}, {255, 0, 128}};
    for (const Case& k : cases) {
        wr8(c, at(N.FMAP_effect_AlphaPulseCount), k.before);
        calls.clear();
        run(N.FMAP_effect_scrollAlphaExec);
        EXPECT_EQ(rd8(c, at(N.FMAP_effect_AlphaPulseCount)), k.after) << (int)k.before;
        EXPECT_EQ(log(), "alpha " + std::to_string(k.alpha) + " 30 -1;")
            << (int)k.before;
    }
    // A map of no row still advances the counter.
    map(5);
    // The last case left the counter at 0, so this run makes it 1 although map 5 has nothing to
    // pulse.
    run(N.FMAP_effect_scrollAlphaExec);
    EXPECT_EQ(rd8(c, at(N.FMAP_effect_AlphaPulseCount)), 1);
    EXPECT_EQ(log(), "");
}

// 69 steps to 70, the peak, hence alpha 255. Slot 2 has both a scroll and a pulse and gets them in
// that order; slots 1 and 4 just scroll and slot 3 just pulses.
TEST_F(MapEffectsTest, AlphaRowsScrollFirstThenPulse) {
    model(12349, 1);
    model(12350, 2);
    model(12351, 3);
    model(12352, 4);
    map(276);
    wr8(c, at(N.FMAP_effect_AlphaPulseCount), 69);
    run(N.FMAP_effect_scrollAlphaExec);
    EXPECT_EQ(log(),
              "uv 1 1 00000000 B9AEC33E;uv 2 2 00000000 BB23D70A;alpha 255 2 -1;alpha 255 3 -1;"
              "uv 4 4 3934C9FA 00000000;");
    model(12347, 5);
    map(275);
    // The counter goes on from 70 to 71, so n is 69: 69 x 127 / 70 = 125, and 128 + 125 = 253.
    run(N.FMAP_effect_scrollAlphaExec);
    EXPECT_EQ(log(), "alpha 253 5 2;");
}

TEST_F(MapEffectsTest, TheColourPulseWrapsItsCounterAndAdvancesOnlyWithItsModel) {
    map(25);
    wr16(c, at(N.FMAP_effect_ColorPulseCount), 200);
    run(N.FMAP_effect_scrollColorExec);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_ColorPulseCount)), 200);  // no model: no advance
    EXPECT_EQ(log(), "");
    model(12388, 9);
    run(N.FMAP_effect_scrollColorExec);
    // 60 x 127 / 70 = 108: the byte 236 on each channel.
    EXPECT_EQ(log(), "colour ECECECEC 15 9 4;");
    // 200 was wrapped to 60, which set the colour, and then stepped to 61. The step comes after
    // the use here, while the alpha pulse steps first.
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_ColorPulseCount)), 61);
    wr16(c, at(N.FMAP_effect_ColorPulseCount), 140);
    // 140 is not wrapped: it is the end of the falling side, where the byte is back at 128 (0x80),
    // and the step then leaves 141.
    run(N.FMAP_effect_scrollColorExec);
    EXPECT_EQ(log(), "colour 80808080 15 9 4;");
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_ColorPulseCount)), 141);
}

// Two records share id 12293. The one in slot 1 moves twice, by one row for node 2 and one for
// node 5, and the one in slot 2 not at all. Slot 4 comes first although its model was added later,
// because the order is that of the table and not of the models.
TEST_F(MapEffectsTest, ColourRowsScrollTheFirstRecordOfEachIdInTableOrder) {
    model(12293, 1);
    model(12293, 2);
    model(12387, 3);
    model(12292, 4);
    model(12291, 5);  // a row of map 4 only
    map(25);
    run(N.FMAP_effect_scrollColorExec);
    EXPECT_EQ(log(), "uv 4 1 00000000 BC088889;uv 1 2 3ADA740E 00000000;uv 1 5 3ADA740E 00000000;"
                     "uv 3 3 38D1B717 00000000;");
    map(24);
    run(N.FMAP_effect_scrollColorExec);
    EXPECT_EQ(log(), "");
}

// Both models stay loaded throughout, so the empty results for 206, 208 and 211 come from the map
// number alone.
TEST_F(MapEffectsTest, TheUvScrollMovesTheFirstRecordOfItsMap) {
    model(12364, 1);
    model(12364, 2);
    model(12357, 3);
    const std::pair<s16, const char*> cases[] = {
        {209, "uv 1 2 00000000 3CA3D70A;"}, {207, "uv 3 1 00000000 3CA3D70A;"}, {208, ""}, {206, ""}, {211, ""}};
    for (auto [m, want] : cases) {
        map(m);
        run(N.FMAP_effect_uvScrollExec);
        EXPECT_EQ(log(), want) << m;
    }
}

// Frame 1799 steps to 1800 and becomes 0, where the target is 0.2. The value then moves seven
// eighths of the way: (0.1 + 7 x 0.2) / 8 = 0.1875. It is stored at +96 in both records of model
// 12315, where the scrolls take just the first.
TEST_F(MapEffectsTest, TheCycleOfMap227WrapsSmoothsAndSwitchesTheEyeLightOffOnce) {
    fake(fn(N.FMAP_setEyeLightModel));
    u32 r1 = model(12315, 1), r2 = model(12315, 2);
    map(227);
    wr16(c, at(N.FMAP_effect_CycleFrame), 1799);
    st<float>(c, at(N.FMAP_effect_CycleTarget), 0.1f);
    st<float>(c, at(N.FMAP_effect_CycleValue), 0.1f);
    run(N.FMAP_effect_cycleSpeedExec);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_CycleFrame)), 0);
    EXPECT_EQ(ld<float>(c, at(N.FMAP_effect_CycleTarget)), 0.2f);
    EXPECT_EQ(ld<float>(c, at(N.FMAP_effect_CycleValue)), 0.1875f);
    EXPECT_EQ(ld<float>(c, r1 + 96), 0.1875f);
    EXPECT_EQ(ld<float>(c, r2 + 96), 0.1875f);
    EXPECT_TRUE(calls_to(fn(N.FMAP_setEyeLightModel)).empty());  // model 1025 not loaded yet
    EXPECT_EQ(rd32(c, at(N.FMAP_effect_EyeLightDone)), 0u);
    // These step to 300, 600 and 900, where the target changes to 0.1, 0.2 and 0.1.
    for (u16 f : {299, 599, 899}) {
        wr16(c, at(N.FMAP_effect_CycleFrame), f);
        run(N.FMAP_effect_cycleSpeedExec);
        EXPECT_EQ(ld<float>(c, at(N.FMAP_effect_CycleTarget)), f == 599 ? 0.2f : 0.1f) << f;
    }
    model(1025, 3);
    // The first of the two runs finds model 1025, makes the call and sets EyeLightDone; the second
    // finds the flag set and makes none.
    run(N.FMAP_effect_cycleSpeedExec);
    run(N.FMAP_effect_cycleSpeedExec);
    auto eye = calls_to(fn(N.FMAP_setEyeLightModel));
    ASSERT_EQ(eye.size(), 1u);
    EXPECT_EQ(a(eye[0], 0), 1025);
    EXPECT_EQ(a(eye[0], 1), 0);
    EXPECT_EQ(rd32(c, at(N.FMAP_effect_EyeLightDone)), 1u);
    // The two runs above took the frame from 900 to 902; on another map it stands still.
    map(226);
    run(N.FMAP_effect_cycleSpeedExec);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_CycleFrame)), 902);
}

// The counter is stepped first and wraps at 60. Alpha is n x 255 / 30, with n rising to 30 and
// falling again: 0 becomes 1 and gives 8, 30 becomes 31 and gives 29 x 255 / 30 = 246, and 59
// wraps to 0 and gives 0.
TEST_F(MapEffectsTest, TheAlphaPulseOfMap218) {
    model(12314, 7);
    map(218);
    const std::pair<u8, s32> cases[] = {{59, 0}, {0, 8}, {29, 255}, {30, 246}, {58, 8}};
    for (auto [before, alpha] : cases) {
        wr8(c, at(N.FMAP_effect_PulseCount), before);
        run(N.FMAP_effect_alphaPulseExec);
        EXPECT_EQ(log(), "alpha " + std::to_string(alpha) + " 7 -1;") << (int)before;
    }
    map(219);
    run(N.FMAP_effect_alphaPulseExec);
    EXPECT_EQ(log(), "");
    // The last case left 59; unlike the 140-frame pulse, this counter doesn't advance on another
    // map.
    EXPECT_EQ(rd8(c, at(N.FMAP_effect_PulseCount)), 59);
}

// ---- The emitter blinks ----

class BlinkTest : public FieldEffectFixture {
protected:
    void SetUp() override {
        FieldEffectFixture::SetUp();
        // Continuation B's state words are words 2..4 of the blink states.
        fmap_npc.FMAP_effect_BlinkStateB.off = N.FMAP_effect_BlinkState.off + 8;
        // Entry i belongs to map 249 + i. Entries 2, 4, 5 and 8, for the maps 251, 253, 254 and
        // 257, name the end label, which sets no emitters.
        const Off* conts[9] = {&N.FMAP_effect_emitterBlinkExec_100, &N.FMAP_effect_emitterBlinkExec_1b8,
                               &N.FMAP_effect_emitterBlinkExec_498, &N.FMAP_effect_emitterBlinkExec_278,
                               &N.FMAP_effect_emitterBlinkExec_498, &N.FMAP_effect_emitterBlinkExec_498,
                               &N.FMAP_effect_emitterBlinkExec_330, &N.FMAP_effect_emitterBlinkExec_3e8,
                               &N.FMAP_effect_emitterBlinkExec_498};
        for (u32 i = 0; i < 9; i++) wr32(c, at(N.FMAP_effect_BlinkJumpTbl) + 4 * i, fn(*conts[i]));
        for (u32 i = 0; i < 8; i++) wr16(c, at(N.FMAP_effect_BlinkNodesB) + 2 * i, (u16)(7 + i));
        // 200 is below the cap of 300 and far from 0, so a timer that a test doesn't set just
        // counts down and leaves its state alone.
        for (u32 i = 0; i < 8; i++) wr16(c, timer(i), 200);
        // Emitter 8 alone starts with bit 0x8 set, so clearing can be seen as well as setting;
        // 0x31 stands for the other bits, which must survive.
        fake(addr_of::B3D_ParticleGetEmitterFlags, [](EeCtx* c) { ret(c, 0x31u | (arg(c, 1) == 8 ? 0x8u : 0u)); });
        fake(addr_of::B3D_ParticleSetEmitterFlags);
    }
    u32 timer(u32 i) const { return at(N.FMAP_effect_BlinkTimer) + 2 * i; }
    u32 state(u32 i) const { return at(N.FMAP_effect_BlinkState) + 4 * i; }
};

TEST_F(BlinkTest, TimersAreCappedAt300AndSwitchTheirStatesOnFor150OffFor301) {
    wr16(c, timer(0), 1000);
    wr16(c, timer(1), 1);
    wr16(c, timer(2), 1);
    // State 2 starts on, so its timer reaching 0 switches it off and loads 450. State 1 starts off
    // and goes on, with 150.
    wr32(c, state(2), 1);
    map(252);  // no continuation: the timers run all the same
    run(N.FMAP_effect_emitterBlinkExec);
    EXPECT_EQ(rd16(c, timer(0)), 300);
    EXPECT_EQ(rd16(c, timer(1)), 150);
    EXPECT_EQ(rd32(c, state(1)), 1u);
    EXPECT_EQ(rd16(c, timer(2)), 450);
    EXPECT_EQ(rd32(c, state(2)), 0u);
    EXPECT_EQ(rd16(c, timer(3)), 199);
    // 450 is above the cap, so this run sets the timer to 300 and takes no step. That is why the
    // off phase lasts 301 frames: one at 450 and 300 more.
    run(N.FMAP_effect_emitterBlinkExec);
    EXPECT_EQ(rd16(c, timer(2)), 300);
    // One whole cycle from a fresh on phase: 150 frames on, 301 off.
    wr16(c, timer(4), 1);
    wr32(c, state(4), 0);
    int on = 0, off = 0;
    for (int f = 0; f < 451; f++) {
        run(N.FMAP_effect_emitterBlinkExec);
        (rd32(c, state(4)) ? on : off)++;
    }
    EXPECT_EQ(on, 150);
    EXPECT_EQ(off, 301);
    EXPECT_TRUE(calls_to(addr_of::B3D_ParticleGetEmitterFlags).empty());
}

TEST_F(BlinkTest, TheMapsContinuationCopiesItsStatesOntoEmitterBit8) {
    model(12321, 40);
    // The 5 checks that a state other than 0 counts as on, not just 1. The timers stand at 200, so
    // the step in this run changes none of the three.
    wr32(c, state(2), 0), wr32(c, state(3), 0), wr32(c, state(4), 5);
    map(250);
    run(N.FMAP_effect_emitterBlinkExec);
    auto set = calls_to(addr_of::B3D_ParticleSetEmitterFlags);
    ASSERT_EQ(set.size(), 3u);
    // Emitter 7 keeps 0x31, emitter 8 goes from 0x39 to 0x31, and emitter 9 from 0x31 to 0x39.
    const u32 want[3][2] = {{7, 0x31}, {8, 0x31}, {9, 0x39}};
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(a(set[k], 0), 40);
        EXPECT_EQ((u32)a(set[k], 1), want[k][0]);
        EXPECT_EQ((u32)a(set[k], 2), want[k][1]);
    }
    // The end entry, a map past the table, one below it, a model not in the area.
    for (s16 m : {251, 258, 248, 249}) {
        calls.clear();
        map(m);
        run(N.FMAP_effect_emitterBlinkExec);
        EXPECT_TRUE(calls_to(addr_of::B3D_ParticleGetEmitterFlags).empty()) << m;
    }
}

// A table word naming other code that jumps on into a continuation: the
// continuation sets its emitters and ends the routine; the timers are not
// stepped a second time.
TEST_F(BlinkTest, AJumpIntoAContinuationRunsOnlyTheContinuation) {
    constexpr u32 OTHER = 0x1E00000;
    u32 cont = fn(N.FMAP_effect_emitterBlinkExec_100);
    // jump() passes control on to the continuation and doesn't return to the table jump, so the
    // continuation's end is the end of the whole routine.
    fake(OTHER, [cont](EeCtx* c) { jump(c, cont); });
    wr32(c, at(N.FMAP_effect_BlinkJumpTbl) + 4 * 3, OTHER);
    // Model 12317 is the one that continuation _100 looks for; here it is reached through the
    // entry of map 252.
    model(12317, 41);
    map(252);
    run(N.FMAP_effect_emitterBlinkExec);
    // One step down from 200; running the timers again would give 198.
    EXPECT_EQ(rd16(c, timer(0)), 199);
    EXPECT_EQ(calls_to(addr_of::B3D_ParticleSetEmitterFlags).size(), 2u);
    // The end label returns at once.
    calls.clear();
    wr32(c, at(N.FMAP_effect_BlinkJumpTbl) + 4 * 3, OTHER);
    fake(OTHER, [this](EeCtx* c) { jump(c, fn(N.FMAP_effect_emitterBlinkExec_498)); });
    run(N.FMAP_effect_emitterBlinkExec);
    EXPECT_EQ(rd16(c, timer(0)), 198);
    EXPECT_TRUE(calls_to(addr_of::B3D_ParticleGetEmitterFlags).empty());
}

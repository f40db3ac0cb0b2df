// The stage's three lights: made from the stage's tables, recoloured and
// reset, and deleted with the stage.
#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Builds the three lights of stage 3 from table rows written by the setup, then checks their
// colours, flags and matrix. The setup has to store the stage number and draw once before a test
// can read a light. Light 0 takes its colour from the background table; light 1 is the key light
// and light 2 lights the models, both from the stage's 36-byte row.
class LightsTest : public StageFixture {
protected:
    static constexpr u16 STAGE = 3;
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        put(at(S.SebBgLightTable) + 4 * STAGE, {10, 20, 30, 40});
        // The row holds the key light's colour at +0, its position at +4, its rotation at +16 and
        // the model light's colour at +32.
        u32 d = at(S.SebStageLightDef) + 36 * STAGE;
        put(d, {1, 2, 3, 4});
        for (u32 k = 0; k < 3; k++) wr32(c, d + 4 + 4 * k, float_bits(100.0f + (float)k));
        put_words(d + 16, {float_bits(0.0f), float_bits(0.0f), float_bits(0.0f), float_bits(1.0f)});
        put(d + 32, {50, 60, 70, 80});
        run(S.SEB_InitBg, {0x100 + STAGE});  // the low halfword counts: stage 0x103
        // SEB_InitBg stored 0x103, which would index far past row 3, so the number is set again
        // before the draw.
        wr16(c, at(S.SebStageNo), STAGE);
        run(S.SEB_DrawBg);
    }
    u32 colour(s32 n) { return rd32(c, light(n) + B3DLight::color); }
};

TEST_F(LightsTest, InitStoresTheLowHalfword) {
    run(S.SEB_InitBg, {0x12345});
    EXPECT_EQ(rd16(c, at(S.SebStageNo)), 0x2345);
}

TEST_F(LightsTest, DrawMakesTheThreeLightsFromTheStageTables) {
    EXPECT_EQ(run(S.SEB_GetBgLightColor), 0x281E140A);  // the table's bytes as a little-endian word
    EXPECT_EQ(B3DLight::flags.get(c, light(0)), 0x05);
    EXPECT_EQ(B3DLight::flags.get(c, light(1)), 0x03);
    EXPECT_EQ(B3DLight::flags.get(c, light(2)), 0x03);
    for (s32 n : {0, 1, 2}) {
        EXPECT_EQ(B3DLight::scene.get(c, light(n)), 0) << n;
        EXPECT_EQ(B3DLight::radius.get(c, light(n)), 0.0f) << n;
    }
    EXPECT_EQ(colour(1), 0x04030201u);
    EXPECT_EQ(colour(2), 0x50463C32u);
    // The key light's matrix: the identity rotation of (0, 0, 0, 1), the
    // position from the table.
    u32 m = B3DLight::matrix.get(c, light(1));
    EXPECT_EQ(ld<float>(c, m), 1.0f);
    EXPECT_EQ(ld<float>(c, m + 48), 100.0f);
    // The third coordinate: 100 + 2.
    EXPECT_EQ(ld<float>(c, m + 56), 102.0f);
}

TEST_F(LightsTest, ModelColourTouchesOnlyTheModelsAmbientLightAndResetsRestoreAlpha) {
    // Each channel is cut to a byte: 0x1FF, 0x102, 0x103, 0x104 give FF, 02, 03, 04.
    run(S.SEB_SetModelLightColor, {0x1FF, 0x102, 0x103, 0x104});
    EXPECT_EQ(run(S.SEB_GetModelLightColor), 0x040302FF);
    EXPECT_EQ(colour(1), 0x04030201u);
    run(S.SEB_SetBgLightColor, {0, 0, 0, 0});
    EXPECT_EQ(colour(0), 0u);
    run(S.SEB_ResetBgLightColor);
    // The alpha of 40 (0x28) comes back with the other channels.
    EXPECT_EQ(colour(0), 0x281E140Au);
    run(S.SEB_ResetModelLightColor);
    EXPECT_EQ(colour(2), 0x50463C32u);
}

TEST_F(LightsTest, BothEndsDeleteTheStageTheyDidNotMake) {
    // The second function runs with no draw in between, yet must make the same five calls in the
    // same order.
    for (const Off* end : {&S.SEB_EndBg, &S.SEB_KyoseiEndBg}) {
        calls.clear();
        run(*end);
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[0].addr, main_call(&DllMainCalls::B3D_DelScene));
        EXPECT_EQ(calls[0].a[0], 0u);
        EXPECT_EQ(calls[1].addr, main_call(&DllMainCalls::B3D_DelTextureDictionary));
        EXPECT_EQ(calls[1].a[0], 66u);
        for (u32 k = 0; k < 3; k++) {
            EXPECT_EQ(calls[2 + k].addr, main_call(&DllMainCalls::B3D_DelLight));
            EXPECT_EQ(calls[2 + k].a[0], k);
        }
    }
}
}  // namespace

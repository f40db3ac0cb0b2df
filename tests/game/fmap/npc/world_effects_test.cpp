// The world map's field effects: the moving surfaces and flipbook, the Vrek
// fade, the terrain model, the layers' phase and the gradient prim.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "field_effect_fixture.h"

namespace {
using M = FMAP_ModelRec;
using PW = FMAP_PlayerWork;
}  // namespace

// Drives the world map's effect routines over planted model records and checks the recorded
// graphics calls and the effects' own counters. SetUp must fill the flipbook's tables before a
// frame runs, because the per-frame routine jumps through them. Tests place models by id and slot,
// run a routine once per frame, then read the calls with calls_to or alphas. Counters, alphas and
// the call list carry over between runs within a test, so calls is cleared where one stretch of
// frames is measured.
class WorldEffectsTest : public FieldEffectFixture {
protected:
    // Guest address where the picture names start. Table A's names lie 16 bytes apart from here
    // and table B's 0x100 higher, so a loaded address tells both the table and the picture: NAMES
    // + 0x120 is picture 2 of table B.
    static constexpr u32 NAMES = 0x1D80000;
    void SetUp() override {
        FieldEffectFixture::SetUp();
        map(0);
        // Id 12288 finds the dictionary and other ids find none. The lambda reads dict_ at the
        // time of the call, so a test can take the dictionary away between frames.
        fake(fn(R.FMAP_TxHandleSerch), [this](EeCtx* c) { ret(c, arg<s16>(c, 0) == 12288 ? dict_ : -1); });
        // The flipbook's jump tables and the names their labels load.
        const Off* a[5] = {&N.FMAP_effect_woldExec_56c, &N.FMAP_effect_woldExec_578, &N.FMAP_effect_woldExec_584,
                           &N.FMAP_effect_woldExec_590, &N.FMAP_effect_woldExec_59c};
        const Off* b[5] = {&N.FMAP_effect_woldExec_5e0, &N.FMAP_effect_woldExec_5ec, &N.FMAP_effect_woldExec_5f8,
                           &N.FMAP_effect_woldExec_604, &N.FMAP_effect_woldExec_610};
        for (u32 k = 0; k < 5; k++) {
            wr32(c, at(N.FMAP_effect_TexAnimJumpTblA) + 4 * k, fn(*a[k]));
            wr32(c, at(N.FMAP_effect_TexAnimJumpTblB) + 4 * k, fn(*b[k]));
            wr32(c, at(N.FMAP_effect_TexAnimNameA) + 4 * k, NAMES + 16 * k);
            wr32(c, at(N.FMAP_effect_TexAnimNameB) + 4 * k, NAMES + 0x100 + 16 * k);
        }
    }
    void at_player(float x, float y, float z) {
        PW::pos.set(c, player(), 0, x), PW::pos.set(c, player(), 1, y), PW::pos.set(c, player(), 2, z);
    }
    // The alphas given to a slot, in order.
    std::vector<s32> alphas(s32 slot) {
        std::vector<s32> out;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha))
            if (a(k, 1) == slot) out.push_back(a(k, 0));
        return out;
    }
    s32 dict_ = 3;
};

TEST_F(WorldEffectsTest, TheLayersFollowThePlayerOnA105UnitGrid) {
    u32 layer = model(12305, 20);
    u32 thin = model(12308, 23);
    struct Case {
        float x, z, lx, lz;
    };
    // x goes to the middle of a 105 wide cell and the division drops toward zero: 110 gives cell 1
    // and 105 + 52.5 = 157.5, -10 still gives cell 0 and 52.5, and -110 gives cell -1 and -105 +
    // 52.5 = -52.5. z takes no grid in these cases, it is the player's z plus 76: 4800 gives 4876.
    const Case cases[] = {{100.0f, 0.0f, 52.5f, 76.0f},    {110.0f, 0.0f, 157.5f, 76.0f}, {-10.0f, 0.0f, 52.5f, 76.0f},
                          {10.0f, 0.0f, 52.5f, 76.0f},     {-110.0f, 0.0f, -52.5f, 76.0f},
                          {0.0f, 4800.0f, 52.5f, 4876.0f}};
    for (const Case& k : cases) {
        at_player(k.x, 9.0f, k.z);
        run(N.FMAP_effect_woldExec);
        for (u32 r : {layer, thin}) {
            EXPECT_EQ(M::x.get(c, r), k.lx) << k.x << "," << k.z;
            EXPECT_EQ(M::y.get(c, r), 3.5f);
            EXPECT_EQ(M::z.get(c, r), k.lz) << k.x << "," << k.z;
        }
    }
    // Each frame: the layer's own step on node 1 and its fixed alpha.
    calls.clear();
    run(N.FMAP_effect_woldExec);
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 2u);
    EXPECT_EQ(float_bits(uv[0].f[1]), 0x3A91A2B4u);
    EXPECT_EQ(float_bits(uv[1].f[1]), 0x3A600E01u);
    EXPECT_EQ(a(uv[1], 1), 1);
    EXPECT_EQ(alphas(20), std::vector<s32>{200});
    EXPECT_EQ(alphas(23), std::vector<s32>{1});
}

TEST_F(WorldEffectsTest, ScrollingModelsMoveThreeNodesAndAreaKindOneStopsEverything) {
    model(12489, 5);
    model(12489, 6);
    run(N.FMAP_effect_woldExec);
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 6u);
    // Calls come model by model, nodes 1 to 3 within a model: i = 4 is slot 6, node 2. Node 1
    // moves by 0.005 and the other two by 0.01.
    for (u32 i = 0; i < 6; i++) {
        EXPECT_EQ(a(uv[i], 0), i < 3 ? 5 : 6);
        EXPECT_EQ(a(uv[i], 1), (s32)(i % 3) + 1);
        EXPECT_EQ(uv[i].f[0], 0.0f);
        EXPECT_EQ(uv[i].f[1], i % 3 == 0 ? 0.005f : 0.01f);
    }
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimWait)), 1);
    FMAP_AreaDir::areaKind.set(c, AREA, 1);
    calls.clear();
    // Eight frames are more than the six a picture takes, so a wait counter still at 1 shows that
    // area kind 1 stops the flipbook's count as well as the scrolling.
    for (int i = 0; i < 8; i++) run(N.FMAP_effect_woldExec);
    EXPECT_TRUE(calls_to(addr_of::B3D_TransformGeometryTextureUV).empty());
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimWait)), 1);
}

TEST_F(WorldEffectsTest, TheFlipbookTurnsAPictureEverySixFrames) {
    model(1, 11, 12289 | 0x8000);  // bit 15 of the key is not compared
    model(2, 12, 5);
    // Starting at 3 makes the three turns cross the end of the five pictures: 4, then 0, then 1.
    wr16(c, at(N.FMAP_effect_TexAnimIndex), 3);
    std::vector<u32> names;
    for (int f = 0; f < 18; f++) {
        calls.clear();
        run(N.FMAP_effect_woldExec);
        auto t = calls_to(addr_of::B3D_ModelSetTexture);
        if (t.empty()) continue;
        ASSERT_EQ(t.size(), 2u) << f;
        EXPECT_EQ(f % 6, 5);
        EXPECT_EQ(a(t[0], 0), 3);
        EXPECT_EQ(a(t[0], 2), 11);
        EXPECT_EQ(a(t[0], 3), 0);
        EXPECT_EQ(a(t[1], 3), 5);
        EXPECT_EQ((u32)a(t[1], 1), (u32)a(t[0], 1) + 0x100);
        names.push_back((u32)a(t[0], 1));
    }
    EXPECT_EQ(names, (std::vector<u32>{NAMES + 16 * 4, NAMES, NAMES + 16}));
    // Without the dictionary the counters stand; with no keyed model they run.
    dict_ = -1;
    for (int f = 0; f < 7; f++) run(N.FMAP_effect_woldExec);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimIndex)), 1);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimWait)), 0);
    dict_ = 3;
    M::condFlags.set(c, MODELS, 0);
    for (int f = 0; f < 6; f++) run(N.FMAP_effect_woldExec);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimIndex)), 2);
}

// Table words naming other code that jumps on into a picture's label: each
// label loads its name and the routine goes on from there, within the one
// frame (the wait counter, the scrolls and the stack pointer as after one
// pass).
TEST_F(WorldEffectsTest, AJumpIntoAPicturesLabelGoesOnFromThere) {
    constexpr u32 OTHER_A = 0x1E00000, OTHER_B = 0x1E00100;
    // The labels for pictures 1 and 2 differ from the table index 4 used below, so the names show
    // that the label reached decides the picture and the index does not.
    u32 to_a = fn(N.FMAP_effect_woldExec_578), to_b = fn(N.FMAP_effect_woldExec_5f8);
    fake(OTHER_A, [to_a](EeCtx* c) { jump(c, to_a); });
    fake(OTHER_B, [to_b](EeCtx* c) { jump(c, to_b); });
    wr32(c, at(N.FMAP_effect_TexAnimJumpTblA) + 4 * 4, OTHER_A);
    wr32(c, at(N.FMAP_effect_TexAnimJumpTblB) + 4 * 4, OTHER_B);
    model(12489, 5);
    model(1, 11, 12289);
    wr16(c, at(N.FMAP_effect_TexAnimIndex), 3);
    // One frame short of a turn: the next run takes the wait to 6 and the index from 3 to 4, the
    // entries replaced above.
    wr16(c, at(N.FMAP_effect_TexAnimWait), 5);
    u32 sp = c->r[R_SP].w[0];
    run(N.FMAP_effect_woldExec);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimWait)), 0);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TexAnimIndex)), 4);
    // Three scrolls are one pass over the model's three nodes; running the routine again from its
    // start would give six.
    EXPECT_EQ(calls_to(addr_of::B3D_TransformGeometryTextureUV).size(), 3u);
    auto t = calls_to(addr_of::B3D_ModelSetTexture);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ((u32)a(t[0], 1), NAMES + 16 * 1);
    EXPECT_EQ((u32)a(t[1], 1), NAMES + 0x100 + 16 * 2);
    EXPECT_EQ(a(t[1], 2), 11);
}

TEST_F(WorldEffectsTest, TheVrekFadesInAndOutIn16Frames) {
    model(1100, 40);
    M::shadowHandle.set(c, model(1100, 41), 0x8005);
    run(N.FMAP_effect_woldVREKalphaStart, {1});
    // A fade in has to start from 0 whatever alpha was left: had the 255 stayed, the first value
    // given below would not be 16.
    wr16(c, at(N.FMAP_effect_VrekAlpha), 255);
    run(N.FMAP_effect_woldVREKalphaStart, {1});
    // Sixteen frames do the fade, 15 steps of 16 up to 240 and then 256 cut to 255. The
    // seventeenth finds the mode back at 0 and gives no alpha.
    for (int f = 0; f < 17; f++) run(N.FMAP_effect_woldVREKalpha);
    std::vector<s32> in;
    for (s32 v = 16; v < 255; v += 16) in.push_back(v);
    in.push_back(255);
    EXPECT_EQ(alphas(40), in);
    EXPECT_EQ(alphas(41), in);
    EXPECT_EQ(alphas((s16)0x8005), in);  // the shadow's slot as it stands, bit 15 and all
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_VrekAlphaMode)), 0);

    calls.clear();
    run(N.FMAP_effect_woldVREKalphaStart, {2});
    for (int f = 0; f < 17; f++) run(N.FMAP_effect_woldVREKalpha);
    std::vector<s32> out;
    // From 255 down: 239, 223 and so on to 15, then -1 is raised to 0, again 16 values.
    for (s32 v = 239; v > 0; v -= 16) out.push_back(v);
    out.push_back(0);
    EXPECT_EQ(alphas(40), out);

    // Another mode holds the alpha where it is and applies it every frame.
    wr16(c, at(N.FMAP_effect_VrekAlpha), 77);
    run(N.FMAP_effect_woldVREKalphaStart, {3});
    calls.clear();
    for (int f = 0; f < 3; f++) run(N.FMAP_effect_woldVREKalpha);
    EXPECT_EQ(alphas(40), (std::vector<s32>{77, 77, 77}));
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_VrekAlphaMode)), 3);
}

TEST_F(WorldEffectsTest, AFadeWithoutItsModelStillEnds) {
    run(N.FMAP_effect_woldVREKalphaStart, {2});
    // The alpha and the mode step on whether or not a model matches; otherwise a fade begun with
    // no such model would stay in mode 2.
    for (int f = 0; f < 16; f++) run(N.FMAP_effect_woldVREKalpha);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_VrekAlpha)), 0);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_VrekAlphaMode)), 0);
    EXPECT_TRUE(calls_to(addr_of::B3D_ModelSetMaterialAlpha).empty());
}

TEST_F(WorldEffectsTest, TheTerrainModelSpinsOverItsTerrainAndFades) {
    u32 r = model(12311, 50);
    PW::objId.set(c, player(), 1100);
    at_player(1.0f, 2.0f, 3.0f);
    s32 attr = 5;
    fake(fn(R.FMAP_GetTikeiZokusei), [&attr](EeCtx* c) { ret(c, attr); });
    // One turn of about 0.1047 takes -3.1 to -3.2047, below -pi, so 2 pi is added and the result
    // is about 3.0785.
    M::ry.set(c, r, -3.1f);
    run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(calls_to(fn(R.FMAP_GetTikeiZokusei))[0].a[0], player() + 32);
    EXPECT_EQ(M::condFlags.get(c, r), 0);
    EXPECT_EQ(M::x.get(c, r), 1.0f);
    EXPECT_EQ(M::y.get(c, r), 14.5f);
    EXPECT_EQ(M::z.get(c, r), 3.0f);
    EXPECT_NEAR(M::ry.get(c, r), -3.1 - 0.10471975511965977 + 2 * 3.141592653589793, 1e-6);
    for (int f = 0; f < 9; f++) run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(alphas(50), (std::vector<s32>{16, 32, 48, 64, 80, 96, 112, 128, 128, 128}));
    EXPECT_EQ(calls_to(addr_of::B3D_ModelSetMaterialAlpha)[0].a[2], 1u);
    // No attribute: the level stands, so the fade goes on the same way.
    attr = -1;
    run(N.FMAP_effect_woldTikeiModel);
    attr = 0xFFFF;
    run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TikeiAlpha)), 128);
    // Attribute 8: out by 32 a frame, then hidden.
    attr = 8;
    // 128 goes to 96, 64, 32 and 0 in four frames. The frame that reaches 0 hides the model and
    // gives no alpha, so the last one recorded is 32.
    for (int f = 0; f < 4; f++) run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TikeiAlpha)), 0);
    EXPECT_EQ(ld<float>(c, at(N.FMAP_effect_TikeiLevel)), 0.0f);
    EXPECT_EQ(M::condFlags.get(c, r), 0x8000);
    EXPECT_EQ(alphas(50).back(), 32);
    // Aboard a ship the model hides at once and its alpha stands.
    attr = 10;
    // Attribute 10 brings the hidden model back and starts the fade over at 16; with the ship's id
    // the next run hides it and leaves that 16.
    run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(M::condFlags.get(c, r), 0);
    PW::objId.set(c, player(), 741);
    run(N.FMAP_effect_woldTikeiModel);
    EXPECT_EQ(M::condFlags.get(c, r), 0x8000);
    EXPECT_EQ(rd16(c, at(N.FMAP_effect_TikeiAlpha)), 16);
}

// The turn's wrap ends on any rotation. A far finite one lands on the very
// float the game's loop, one 2 pi at a time, gives it, however many turns
// that takes; one no turn can raise (an infinity, -1e30) stays where it
// stands, and a NaN is never below -pi.
TEST_F(WorldEffectsTest, TheTerrainModelsTurnWrapsAnyRotation) {
    constexpr double PI = 3.141592653589793, TURN = 0.10471975511965977;
    constexpr float INF = std::numeric_limits<float>::infinity();
    u32 r = model(12311, 50);
    PW::objId.set(c, player(), 1100);
    fake(fn(R.FMAP_GetTikeiZokusei), [](EeCtx* c) { ret(c, 5); });
    auto turn = [&](float ry) {
        M::ry.set(c, r, ry);
        run(N.FMAP_effect_woldTikeiModel);
        return M::ry.get(c, r);
    };
    auto by_turns = [](float ry) {
        // The sum stays in double until the end and is narrowed to float once; narrowing at each
        // turn would round differently on far rotations.
        double v = (double)ry - TURN;
        while (v < -PI) v = v + 2.0 * PI;
        return (float)v;
    };
    for (float ry : {-3.1f, -100.0f, -128.0f, -200.0f, -1000.3f, -65536.0f, -123456.79f, -1e6f, -16777216.0f, -3e7f})
        EXPECT_EQ(float_bits(turn(ry)), float_bits(by_turns(ry))) << ry;
    // Around 1.6e11 turns for -1e12 are too many to repeat here, so these check the range and not
    // the exact float.
    for (float ry : {-1e12f, -1e15f, -1e16f}) {
        float t = turn(ry);
        EXPECT_TRUE(t >= -PI && t < PI) << ry << " gives " << t;
    }
    EXPECT_EQ(turn(-INF), -INF);
    // Doubles near 1e30 lie about 1.4e14 apart, so adding 2 pi changes nothing and a plain loop
    // would not end.
    EXPECT_EQ(turn(-1e30f), -1e30f);
    EXPECT_EQ(turn(INF), INF);
    EXPECT_TRUE(std::isnan(turn(std::numeric_limits<float>::quiet_NaN())));
}

TEST_F(WorldEffectsTest, TheLayersPhaseAndTheGradientPrim) {
    // Placed first, yet its call comes last: the 12305 layers are phased before 12307, not in the
    // order of the records.
    model(12307, 3);
    model(12305, 1);
    model(12305, 2);
    run(N.FMAP_effect_woldUVInit);
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_EQ(a(uv[0], 0), 1);
    EXPECT_EQ(uv[0].f[1], 0.0f);
    EXPECT_EQ(a(uv[1], 0), 2);
    EXPECT_EQ(a(uv[2], 0), 3);
    EXPECT_EQ(uv[2].f[1], 0.5f);
    EXPECT_EQ(alphas(3), std::vector<s32>{200});

    const u32 prim = 0x1D90000;
    fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, arg(c, 0) == 1702 ? prim : 0u); });
    run(N.FMAP_effect_woldGradInit);
    EXPECT_EQ(rd16(c, prim + 8), 0x4885);
    EXPECT_EQ(rd32(c, prim + 12), 0x03000103u);
    EXPECT_EQ(rd32(c, prim + 24), 0x28FFDCDCu);
    EXPECT_EQ(rd32(c, prim + 28), 0x28FFDCDCu);
    EXPECT_EQ(rd32(c, prim + 32), 0x00FFFFFFu);
    EXPECT_EQ(rd32(c, prim + 36), 0x00FFFFFFu);
    const float xs[] = {0, 512, 512, 0}, ys[] = {0, 0, 300, 300};
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(ld<float>(c, prim + 104 + 4 * i), xs[i]);
        EXPECT_EQ(ld<float>(c, prim + 120 + 4 * i), ys[i]);
        EXPECT_EQ(ld<float>(c, prim + 136 + 4 * i), 65535.0f);
    }
    EXPECT_EQ(rd16(c, prim + 152), 0xFFFF);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim)[0].a[0], 1702u);
    run(N.FMAP_effect_woldGradDispOff);
    // Bit 0 of the flags shows or hides the prim; the other bits, 0x4884, stay as set up.
    EXPECT_EQ(rd16(c, prim + 8), 0x4884);
    run(N.FMAP_effect_woldGradDispOn);
    EXPECT_EQ(rd16(c, prim + 8), 0x4885);
    run(N.FMAP_effect_woldGradClose);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim)[0].a[0], 1702u);
}

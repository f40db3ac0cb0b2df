// The keys, fades and commands of a model element's run window, the three
// run record families and the models' pre-render callback.
#include "support/game/sento/stage/stage_effect_fixture.h"

namespace {
using M = DllMainCalls;

class KeysTest : public StageEffectFixture {
protected:
    struct Fade {
        u16 start, end;
        s16 from, to;
    };
    struct Cmd {
        u16 op;
        s16 param;
    };
    template <class T>
    struct Group {
        u8 node;
        std::vector<T> entries;
    };
    u32 fade_groups(std::initializer_list<Group<Fade>> groups) {
        u32 g = scratch(8 * (u32)groups.size()), a = g;
        for (const auto& grp : groups) {
            u32 e = scratch(8 * (u32)grp.entries.size() + 8);
            for (size_t k = 0; k < grp.entries.size(); k++) {
                const Fade& f = grp.entries[k];
                wr16(c, e + 8 * (u32)k, f.start), wr16(c, e + 8 * (u32)k + 2, f.end);
                wr16(c, e + 8 * (u32)k + 4, (u16)f.from), wr16(c, e + 8 * (u32)k + 6, (u16)f.to);
            }
            wr8(c, a, grp.node), wr8(c, a + 1, (u8)grp.entries.size()), wr32(c, a + 4, e);
            a += 8;
        }
        return g;
    }
    u32 cmd_groups(std::initializer_list<Group<Cmd>> groups) {
        u32 g = scratch(8 * (u32)groups.size()), a = g;
        for (const auto& grp : groups) {
            u32 e = scratch(4 * (u32)grp.entries.size() + 4);
            for (size_t k = 0; k < grp.entries.size(); k++)
                wr16(c, e + 4 * (u32)k, grp.entries[k].op), wr16(c, e + 4 * (u32)k + 2, (u16)grp.entries[k].param);
            wr8(c, a, grp.node), wr8(c, a + 1, (u8)grp.entries.size()), wr32(c, a + 4, e);
            a += 8;
        }
        return g;
    }
    // Opcodes of the fixture's command table.
    static constexpr u16 SCROLL = 1, SCALING = 2, DISPLAY = 3, FACING = 4, HEIGHT = 5, NOTHING = 6;
    // The kind's definition lists.
    u32 uv = 0, scales = 0, disps = 0;
    void SetUp() override {
        StageEffectFixture::SetUp();
        if (HasFatalFailure()) return;
        uv = scratch(12 * 4), scales = scratch(20 * 4), disps = scratch(4 * 4);
    }
    void scale_def(u32 n, s16 start, s16 end, s16 from, s16 to) {
        u32 d = scales + 20 * n;
        wr16(c, d, (u16)start), wr16(c, d + 2, (u16)end);
        for (u32 k = 0; k < 3; k++) wr16(c, d + 4 + 2 * k, (u16)from), wr16(c, d + 12 + 2 * k, (u16)to);
    }
    void uv_def(u32 addr, s16 start, s16 end, s16 uper, s16 vper, s16 uamt, s16 vamt) {
        for (u32 k = 0; k < 6; k++) wr16(c, addr + 2 * k, (u16)std::array<s16, 6>{start, end, uper, vper, uamt, vamt}[k]);
    }
    // One model element running from frame 1 to `end` with these keys.
    u32 effect(u32 model_keys, s16 end = 20) {
        kind(KIND, {element(0, 0x40, model_timing(1, end), model_keys)}, uv, scales, disps);
        return slot(0, KIND, 1);
    }
    s8 index(u32 i) { return (s8)rd8(c, el(0) + 152 + i); }
    u8 state(u32 i) { return rd8(c, el(0) + 252 + i); }
    float vec(u32 node, u32 axis) { return ld<float>(c, el(0) + 56 + 12 * (node - 2) + 4 * axis); }
    u32 scale_rec(u32 r) const { return at(S.SefNodeScaleRec) + 48 * r; }
    u32 fade_rec(u32 r) const { return at(S.SefAlphaFadeRec) + 28 * r; }
    std::vector<u32> alphas() {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) v.push_back((u32)k.a[0]);
        return v;
    }
};

TEST_F(KeysTest, ScrollStepsFollowThePeriods) {
    struct Case {
        s16 period, amount;
        float per_frame;
    } cases[] = {{0, 5, 0.0f}, {-3, 5, 0.0f}, {10, 5, 1.0f}, {1, -4, -8.0f}};
    wr32(c, at(S.SefTimeStep), float_bits(2.0f));
    u32 e = el(0);
    wr32(c, e + 352, 115);
    for (const Case& k : cases) {
        u32 d = scratch(12);
        uv_def(d, 0, 4, k.period, 10, k.amount, 5);
        s32 r = run(S.SEF_UVScrollRgst, {1, d});
        calls.clear();
        EXPECT_EQ(run(S.SEF_UVScrollMain, {(u32)r, e, 3}), 0);
        auto uv_calls = calls_to(addr_of::B3D_TransformGeometryTextureUV);
        ASSERT_EQ(uv_calls.size(), 1u);
        EXPECT_EQ(uv_calls[0].a[1], 3u);
        EXPECT_EQ(uv_calls[0].f[0], k.per_frame) << k.period << " " << k.amount;
        EXPECT_EQ(uv_calls[0].f[1], 1.0f);
    }
    // All 50 in use: -1.
    for (u32 r = 4; r < 50; r++) run(S.SEF_UVScrollRgst, {1, scratch(12)});
    EXPECT_EQ(run(S.SEF_UVScrollRgst, {1, scratch(12)}), -1);
}

// A step that does not divide the count: it passes 0 and still ends.
TEST_F(KeysTest, ScrollEndsOnceItsCountReachesOrPassesZero) {
    wr32(c, at(S.SefTimeStep), float_bits(2.0f));
    u32 d = scratch(12);
    uv_def(d, 0, 3, 1, 1, 1, 1);
    s32 r = run(S.SEF_UVScrollRgst, {1, d});
    std::vector<s32> results;
    for (int k = 0; k < 3; k++) results.push_back(run(S.SEF_UVScrollMain, {(u32)r, el(0), 2}));
    EXPECT_EQ(results, (std::vector<s32>{0, 0, 1}));
    EXPECT_EQ(rd32(c, at(S.SefUVScrollRec) + 32 * (u32)r + 4), 0u);
}

TEST_F(KeysTest, FadeWithStartEqualEndSetsBothAlphasAndEnds) {
    u32 f = scratch(8);
    put_words(f, {0x00050005, 0x01C8010A});  // start 5, end 5, from 0x10A, to 0x1C8
    wr32(c, el(0) + 352, 115);
    s32 r = run(S.SEF_AlphaFadeRgst, {1, f});
    EXPECT_EQ(run(S.SEF_AlphaFadeMain, {(u32)r, el(0), 4}), 1);
    EXPECT_EQ(alphas(), (std::vector<u32>{0x0A, 0xC8}));
    EXPECT_EQ(rd32(c, fade_rec((u32)r) + 24) & 1, 0u);
}

// The count is kept whole: with a step of 2.0 from 3 it goes 1, then would
// be -1, which ends it at 0 instead of wrapping round.
TEST_F(KeysTest, FadeCountStopsAtZero) {
    wr32(c, at(S.SefTimeStep), float_bits(2.0f));
    u32 f = scratch(8);
    put_words(f, {0x00030000, 0x00FF0000});  // 0..3, from 0 to 255
    wr32(c, el(0) + 352, 115);
    s32 r = run(S.SEF_AlphaFadeRgst, {1, f});
    EXPECT_EQ(SefAlphaFadeRec::step.get(c, fade_rec((u32)r)), 85.0f);
    EXPECT_EQ(run(S.SEF_AlphaFadeMain, {(u32)r, el(0), 4}), 0);
    EXPECT_EQ(run(S.SEF_AlphaFadeMain, {(u32)r, el(0), 4}), 0);
    EXPECT_EQ(SefAlphaFadeRec::remaining.get(c, fade_rec((u32)r)), 0);
    EXPECT_EQ(run(S.SEF_AlphaFadeMain, {(u32)r, el(0), 4}), 1);
    EXPECT_EQ(alphas(), (std::vector<u32>{0, 0, 170, 255}));
}

TEST_F(KeysTest, FirstFrameSetsColourAlphasAndNodeKeys) {
    u32 k = keys();
    u32 colours = scratch(24), nodes = scratch(8 * 10);
    // R 0x1FF, G and B the element's own (G 50, B 0 = nothing); two alphas.
    put_words(colours, {0xFFFF01FF, 0x0180FFFF, 0, 0x00400000, 0, 0xFFFF0000});
    for (u32 n = 0; n < 9; n++) put_words(nodes + 8 * n, {(u32)(200 + n) | (50u << 16), 100});
    wr16(c, nodes + 8 * 9, 0xFFFF);
    put_words(k, {colours, nodes});
    u32 s = effect(k);
    SefEffectSlot::colour.set(c, s, 1, 50);
    step();
    auto colour = calls_to(addr_of::B3D_ModelSetMaterialColorInFrame);
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0].a[1], 3u);
    EXPECT_EQ((s32)colour[0].a[2], 115);
    EXPECT_EQ((s32)colour[0].a[3], -1);
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_EQ(alpha[0].a[0], 0x80u);
    EXPECT_EQ(alpha[0].a[2], 1u);
    EXPECT_EQ(alpha[1].a[0], 0x40u);
    EXPECT_EQ(alpha[1].a[2], 2u);
    // Eight node keys fit the element; the ninth is not read.
    EXPECT_EQ(rd8(c, el(0) + 2), 8);
    EXPECT_EQ(main_calls_to(&M::B3D_ModelSetNodeDisp).size(), 8u);
    EXPECT_EQ(vec(2, 0), 2.0f);
    EXPECT_EQ(vec(2, 1), 0.5f);
    EXPECT_EQ(vec(9, 0), 2.07f);
    EXPECT_EQ(SefElement::scale.get(c, el(0), 0), 1.0f);  // the scale after the vectors
    EXPECT_EQ(B3DModel::preRenderCB.get(c, model(115)), fn(S.SEF_ElementDrawCB));
    // Not on later frames of the window.
    calls.clear();
    step();
    EXPECT_TRUE(calls_to(addr_of::B3D_ModelSetMaterialColorInFrame).empty());
}

TEST_F(KeysTest, NodeScalingReachesItsEndValue) {
    scale_def(0, 1, 11, 100, 150);
    effect(keys(0, 0, cmd_groups({{3, {{SCALING, 0}}}}), 1));
    for (int f = 1; f <= 10; f++) step();
    EXPECT_EQ(index(0), 0);
    EXPECT_EQ(vec(3, 0), 1.5f);
    step();
    EXPECT_EQ(index(0), -2);
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(vec(3, 2), 1.5f);
    EXPECT_EQ(rd32(c, scale_rec(0) + 32) & 1, 0u);
}

// Effect times start at 1: a window from frame 0 sees one frame fewer than
// its count, so the record is ended once its window has passed.
TEST_F(KeysTest, AWindowFromFrameZeroFreesItsRecordOnceItHasPassed) {
    scale_def(0, 0, 5, 100, 150);
    effect(keys(fade_groups({{4, {{0, 3, 0, 30}}}}), 1, cmd_groups({{3, {{SCALING, 0}}}}), 1));
    for (int f = 1; f <= 5; f++) step();
    EXPECT_EQ(rd32(c, scale_rec(0) + 32) & 1, 1u);
    step();  // frame 6
    EXPECT_EQ(rd32(c, scale_rec(0) + 32) & 1, 0u);
    EXPECT_EQ(rd32(c, fade_rec(0) + 24) & 1, 0u);
    EXPECT_EQ(vec(3, 0), 1.5f);
    EXPECT_EQ(alphas().back(), 30u);
    EXPECT_EQ(index(0), -2);
    EXPECT_EQ(index(1), -2);
}

TEST_F(KeysTest, RecordsLeftAreFreedWhenTheElementEnds) {
    scale_def(0, 1, 30, 100, 150);
    effect(keys(0, 0, cmd_groups({{3, {{SCALING, 0}}}}), 1), 3);
    for (int f = 1; f <= 3; f++) step();
    EXPECT_EQ(rd32(c, scale_rec(0) + 32) & 1, 0u);
}

// Display, facing and height take no instance number; an unknown opcode
// does.
TEST_F(KeysTest, InstanceNumbersSkipTheUnnumberedCommands) {
    uv_def(uv, 1, 9, 1, 1, 1, 1);
    wr16(c, disps, 1);  // frame 1, hide
    wr8(c, disps + 2, 0);
    u32 cmds = cmd_groups({{3, {{DISPLAY, 0}, {FACING, 0}, {HEIGHT, 1}, {7, 0}, {NOTHING, 0}, {SCROLL, 0}}}});
    effect(keys(fade_groups({{4, {{1, 9, 0, 255}}}}), 1, cmds, 1));
    step();
    EXPECT_EQ(state(0), 2);  // the fade
    EXPECT_EQ(index(1), -1); // opcode 7
    EXPECT_EQ(index(2), -1); // the sixth handler
    EXPECT_EQ(index(3), 0);  // the scroll
    EXPECT_EQ(state(3), 1);
    EXPECT_EQ(rd8(c, el(0) + 33), 1);  // node 3 faces the camera
    EXPECT_EQ(ld<float>(c, model_matrix(115) + 52), 6.0f);
    auto disp = main_calls_to(&M::B3D_ModelSetNodeDisp);
    ASSERT_EQ(disp.size(), 1u);
    EXPECT_EQ(disp[0].a[1], 3u);
    EXPECT_EQ(disp[0].a[2], 1u);
}

// A table word that is none of the six handlers is jumped to: the call
// ends there with that code's result, and the frame is not finished (the
// time stays, the later commands are not played).
TEST_F(KeysTest, AForeignTableWordIsJumpedTo) {
    constexpr u32 FOREIGN = 0x00013F80;
    fake(FOREIGN, [](EeCtx* c) { ret(c, 77); }, "foreign handler");
    wr32(c, at(S.SefCmdJumpTable) + 4 * (FACING - 1), FOREIGN);
    u32 s = effect(keys(0, 0, cmd_groups({{3, {{FACING, 0}, {HEIGHT, 1}}}}), 1));
    EXPECT_EQ(step(), 77);
    EXPECT_EQ(calls_to(FOREIGN).size(), 1u);
    EXPECT_EQ(time(s), 1.0f);
    EXPECT_EQ(ld<float>(c, model_matrix(115) + 52), 0.0f);
}

// Nodes outside 2-9 have no scale vector nor facing flag: such commands
// must not write over the element's other fields.
TEST_F(KeysTest, ScalingAndFacingOutsideNodesTwoToNineAreIgnored) {
    scale_def(0, 1, 5, 100, 300);
    effect(keys(0, 0, cmd_groups({{1, {{SCALING, 0}, {FACING, 0}}}, {10, {{FACING, 0}, {SCALING, 0}}}}), 2));
    step();
    step();
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(SefElement::scale.get(c, el(0), k), 1.0f) << k;
    EXPECT_EQ(rd32(c, scale_rec(0) + 32), 0u);
    EXPECT_EQ(index(0), -1);
}

// More than 100 numbered entries: the ones past the element's tables are
// not played (instance 204 would read the element's dictionary, -1 here,
// as "not started" and write its record index there).
TEST_F(KeysTest, InstancesPastAHundredAreIgnored) {
    const u32 n = 205;
    u32 g = scratch(8), e = scratch(8 * n);
    for (u32 k = 0; k < n; k++) put_words(e + 8 * k, {0x00010001, 0x00090000});
    wr8(c, g, 2), wr8(c, g + 1, (u8)n), wr32(c, g + 4, e);
    kind(KIND, {element(0, 0x40, model_timing(1, 3), keys(g, 1), false)});
    slot(0, KIND, 1);
    step();
    EXPECT_EQ(alphas().size(), 200u);
    EXPECT_EQ(SefElement::texDict.get(c, el(0)), -1);
    EXPECT_EQ(index(99), -2);
}

TEST_F(KeysTest, AFullRecordTableStopsTheGame) {
    for (u32 r = 0; r < 50; r++) wr32(c, fade_rec(r) + 24, 1);
    effect(keys(fade_groups({{2, {{1, 5, 0, 9}}}}), 1));
    EXPECT_THROW(step(), GameStop);
}

TEST_F(KeysTest, DrawCallbackScalesTheRootAndTheKeyedNodes) {
    u32 e = el(3);
    wr32(c, e + 352, 130);
    for (u32 k = 0; k < 3; k++) SefElement::scale.set(c, e, k, 2.0f);
    // No node keys: only the root node.
    run(S.SEF_ElementDrawCB, {130});
    auto scale = calls_to(addr_of::RwFrameScale);
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ((u32)scale[0].a[0], node(130, 1));
    EXPECT_EQ((u32)scale[0].a[1], e + 40);
    EXPECT_EQ(calls_to(addr_of::RwFrameUpdateObjects).size(), 1u);

    // Node 2 keeps (1, 1, 1), node 3 is scaled and faces the camera.
    wr8(c, e + 2, 2);
    for (u32 k = 0; k < 6; k++) SefElement::nodeScale.set(c, e, k, 1.0f);
    SefElement::nodeScale.set(c, e, 4, 3.0f);
    wr8(c, e + 33, 1);
    u32 rwcam = scratch(16), frame = scratch(80);
    B3DCamera::camera.set(c, camera(3), rwcam);
    wr32(c, rwcam + 4, frame);
    calls.clear();
    run(S.SEF_ElementDrawCB, {130});
    scale = calls_to(addr_of::RwFrameScale);
    ASSERT_EQ(scale.size(), 2u);
    EXPECT_EQ((u32)scale[1].a[0], node(130, 3));
    EXPECT_EQ((u32)scale[1].a[1], e + 56 + 12);
    auto look = calls_to(addr_of::B3D_SetMatrixLookAt);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ((u32)look[0].a[0], model_matrix(130));
    EXPECT_EQ((u32)look[0].a[1], frame + 16 + 48);
    EXPECT_EQ(look[0].a[2], 0u);

    EXPECT_THROW(run(S.SEF_ElementDrawCB, {131}), GameStop);
}

// Every node marked to face the camera turns the model's root to the
// camera's position, the same for each of them.
TEST_F(KeysTest, DrawCallbackTurnsTheRootForEachFacingNode) {
    u32 e = el(3);
    wr32(c, e + 352, 130);
    wr8(c, e + 2, 3);
    for (u32 k = 0; k < 9; k++) SefElement::nodeScale.set(c, e, k, 1.0f);
    for (u32 k : {0u, 2u}) SefElement::facing.set(c, e, k, 1);
    u32 rwcam = scratch(16), frame = scratch(80);
    B3DCamera::camera.set(c, camera(3), rwcam);
    wr32(c, rwcam + 4, frame);
    run(S.SEF_ElementDrawCB, {130});
    auto look = calls_to(addr_of::B3D_SetMatrixLookAt);
    ASSERT_EQ(look.size(), 2u);
    for (const FakeCall& k : look) {
        EXPECT_EQ((u32)k.a[0], model_matrix(130));
        EXPECT_EQ((u32)k.a[1], frame + 16 + 48);
        EXPECT_EQ(k.a[2], 0u);
    }
}
}  // namespace

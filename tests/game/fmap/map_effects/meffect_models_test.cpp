// The map effects' counter-driven model parts and their scale callbacks.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"

namespace {
using S = MEFFECT_SozaiRec;
using Mdl = B3DModel;

constexpr u32 PW = 0x1D10000;
constexpr u32 MODELS = 0x1C70000, MATRICES = 0x1C80000;
constexpr u32 LOOP_CB = 0x1E3000;

// One group holds six materials: a raw file, an animation, then four dictionaries with values 102
// to 105, so the value passed to B3D_SetModel tells which dictionary a part chose. Model handles
// start at 220, and 279 is the last of 60; its record and matrix are at index 59.
class MeffectModelsTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        for (s32 m = 0; m < 6; m++) set_material(m, (u16)(900 + m), m == 0 ? 9 : m == 1 ? 2 : 1);
        S::value.set(c, entry(1), 18);                                   // the animation
        for (s32 m = 2; m < 6; m++) S::value.set(c, entry(m), 100 + m);  // dictionaries
        put_file(900, std::vector<u8>(16, 0));
        set_group(0, {0, 1, 2, 3, 4, 5});
        wr32(c, at(OFFS.loop_cb_word.off), LOOP_CB);
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODELS + 124 * (arg(c, 0) - 220)); });
        for (u32 n = 0; n < 60; n++) wr32(c, MODELS + 124 * n + 20, MATRICES + 64 * n);
        // Node numbers are coded into the frame addresses so that the RwFrameScale fake can get
        // them back by subtraction. Node 9 returns null to act as a node without a frame.
        fake(addr_of::B3D_ModelGetFrame, [](EeCtx* c) { ret(c, arg(c, 1) == 9 ? 0u : 0x1C90000u + arg(c, 1)); });
        fake(addr_of::RwFrameScale, [this](EeCtx* c) {
            u32 v = arg(c, 1);
            scales.push_back({arg(c, 0) - 0x1C90000u, ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8)});
        });
        fake(addr_of::B3D_ModelSetMaterialAlpha);
        fake(addr_of::B3D_ModelSetMaterialColorInFrame);
        fake(addr_of::B3D_TransformGeometryTextureUV);
    }
    void call_part(u32 off) { run(off, {0, PW}); }
    u32 rec(s32 slot = 279) const { return MODELS + 124 * (u32)(slot - 220); }
    struct Scale {
        u32 node;
        float x, y, z;
    };
    std::vector<Scale> scales;
};

TEST_F(MeffectModelsTest, TheLoopModelHidesNode8AndLoopsItsCounter) {
    wr8(c, PW + 1, 1);  // dictionary choice 1: material 3
    wr8(c, PW + 2, 3);
    wr32(c, PW + 16, float_bits(4.0f));
    call_part(OFFS.loop_model.off);
    EXPECT_EQ(rd8(c, PW), 2);
    EXPECT_EQ(ld<s16>(c, PW + 6), 279);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetModel.addr).at(0).a[1], 103u);
    EXPECT_EQ(Mdl::scene.get(c, rec()), 3);
    EXPECT_EQ(Mdl::flags.get(c, rec()), 0x07);
    EXPECT_EQ(Mdl::preRenderCB.get(c, rec()), LOOP_CB);
    EXPECT_EQ(Mdl::currentAnim.get(c, rec()), 18);
    EXPECT_EQ(ld<float>(c, MATRICES + 64 * 59 + 52), 4.0f);
    std::vector<std::pair<s32, u32>> disp;
    // The creating call is count 0, and call n of this loop is count n. The log is cleared on each
    // turn, which ties a hit to its count: display goes off at 16 and on again at 58, and count 60
    // wraps to 0.
    for (s32 n = 1; n < 61; n++) {
        calls.clear();
        call_part(OFFS.loop_model.off);
        for (auto& d : calls_to(dll_main_calls.B3D_ModelSetNodeDisp.addr)) disp.push_back({n, (u32)d.a[2]});
        if (n == 59) EXPECT_FLOAT_EQ(Mdl::t2.get(c, rec()), 59 * 0.033333335f);
    }
    EXPECT_EQ(disp, (std::vector<std::pair<s32, u32>>{{16, 0}, {58, 1}}));
    EXPECT_EQ(Mdl::t2.get(c, rec()), 0.0f);  // counter 0 again on the 61st call
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    EXPECT_EQ(uv.at(0).a[1], 4u);
    EXPECT_EQ(uv.at(0).f[1], -0.016383333f);
    // State 1 puts the counter back to 0; state 254 then gives back model byte 59 (279 - 220).
    wr8(c, PW, 1);
    call_part(OFFS.loop_model.off);
    EXPECT_EQ(ld<s32>(c, PW + 8), 0);
    wr8(c, PW, 254);
    call_part(OFFS.loop_model.off);
    EXPECT_EQ(rd8(c, PW), 255);
    EXPECT_EQ(rd8(c, at(OFFS.pool_mdl.off) + 59), 0);
}

TEST_F(MeffectModelsTest, TheFadeModelWaitsThenFadesIn18Calls) {
    // Entry i holds 12 + i, so an alpha tells which entry it came from: 12 is the first and 29 the
    // eighteenth.
    for (u32 i = 0; i < 18; i++) wr8(c, at(OFFS.fade_alphas.off) + i, (u8)(12 + i));
    call_part(OFFS.fade_model.off);
    EXPECT_EQ(rd8(c, PW), 1);
    EXPECT_EQ(Mdl::flags.get(c, rec()) & 1, 0);
    call_part(OFFS.fade_model.off);
    EXPECT_TRUE(calls_to(addr_of::B3D_ModelSetMaterialAlpha).empty());
    wr8(c, PW, 2);
    // One call more than the table has entries: 18 set an alpha, and after the nineteenth the part
    // is back in its waiting state with flag bit 0 off.
    for (int i = 0; i < 19; i++) call_part(OFFS.fade_model.off);
    auto a = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(a.size(), 18u);
    EXPECT_EQ(a[0].a[0], 12u);
    EXPECT_EQ(a[17].a[0], 29u);
    EXPECT_EQ(a[0].a[2], 1u);
    EXPECT_EQ(rd8(c, PW), 1);
    EXPECT_EQ(Mdl::flags.get(c, rec()) & 1, 0);
}

TEST_F(MeffectModelsTest, TheAnimModelRunsAtThirtyCountsASecond) {
    // This routine reads its choice from byte 3 and counts from 1 (2 + 1 = material 3), whereas
    // the loop model reads byte 1 and counts from 0 (1 + 2 = 3).
    wr8(c, PW + 3, 2);  // dictionary choice 2: material 3
    call_part(OFFS.anim_model.off);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetModel.addr).at(0).a[1], 103u);
    EXPECT_EQ(Mdl::t2.get(c, rec()), 0.0f);
    EXPECT_EQ(Mdl::preRenderCB.get(c, rec()), 0u);
    EXPECT_EQ(Mdl::flags.get(c, rec()), 0x07);
    for (int i = 0; i < 90; i++) call_part(OFFS.anim_model.off);
    // Exact equality ties the time to a single multiplication of the count by 1/30. Adding 1/30
    // ninety times could gather rounding errors.
    EXPECT_EQ(Mdl::t2.get(c, rec()), fpu_mul(90.0f, 0.033333335f));
    EXPECT_FLOAT_EQ(Mdl::t2.get(c, rec()), 3.0f);
}

TEST_F(MeffectModelsTest, TheColourModelTintsNodes2And3OrReports) {
    put(at(OFFS.color_table.off), {1, 2, 3, 4, 5, 6, 7, 8});
    wr32(c, PW + 20, 1);
    call_part(OFFS.color_model.off);
    auto col = calls_to(addr_of::B3D_ModelSetMaterialColorInFrame);
    ASSERT_EQ(col.size(), 2u);
    EXPECT_EQ(col[0].a[0], at(OFFS.color_table.off) + 4);
    EXPECT_EQ(col[0].a[1], 7u);
    EXPECT_EQ(col[1].a[3], 3u);
    EXPECT_EQ(rd8(c, PW), 2);
    // The model record gets the count of this frame, while the part's own counter has already
    // moved on to 1. The scale callbacks read the record's copy at +92.
    EXPECT_EQ(ld<s32>(c, rec() + 92), 0);
    EXPECT_EQ(ld<s32>(c, PW + 4), 1);
    wr8(c, PW, 0);
    // Colour entries are 4 bytes, so index 1 was read at offset 4. Index 2 is refused: the part
    // reports and sets no colour.
    wr32(c, PW + 20, 2);
    calls.clear();
    call_part(OFFS.color_model.off);
    EXPECT_TRUE(calls_to(addr_of::B3D_ModelSetMaterialColorInFrame).empty());
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_color.off));
}

TEST_F(MeffectModelsTest, AFullModelPoolReportsAndRetries) {
    for (u32 i = 0; i < 60; i++) wr8(c, at(OFFS.pool_mdl.off) + i, 1);
    call_part(OFFS.loop_model.off);
    // State 0 is kept, so the next call tries to create again. Once byte 30 is free the part gets
    // 220 + 30 = 250.
    EXPECT_EQ(rd8(c, PW), 0);
    EXPECT_EQ((u32)calls_to(fn(OFFS.debug_print.off)).at(0).a[0], at(OFFS.txt_models.off));
    wr8(c, at(OFFS.pool_mdl.off) + 30, 0);
    call_part(OFFS.loop_model.off);
    EXPECT_EQ(ld<s16>(c, PW + 6), 250);
}

TEST_F(MeffectModelsTest, ThePulseGrowsAndShrinks) {
    put_words(at(OFFS.pulse_nodes.off), {5, 9});  // node 9 has no frame
    struct Case {
        s32 n;
        float s, z;
    };
    // The scale peaks at count 30: x and y go from 1 to 1.05, z from 1 to 1.2. Half way up and
    // down, at 15 and 45, they are 1.025 and 1.1. Node 9 has no frame and is skipped, which leaves
    // a single scale call.
    for (Case k : {Case{0, 1.0f, 1.0f}, Case{15, 1.025f, 1.1f}, Case{30, 1.05f, 1.2f}, Case{45, 1.025f, 1.1f}}) {
        scales.clear();
        st<s32>(c, rec() + 92, k.n);
        run(OFFS.scale_cb_pulse.off, {279});
        ASSERT_EQ(scales.size(), 1u) << k.n;
        EXPECT_EQ(scales[0].node, 5u);
        EXPECT_FLOAT_EQ(scales[0].x, k.s) << k.n;
        EXPECT_FLOAT_EQ(scales[0].y, k.s) << k.n;
        EXPECT_FLOAT_EQ(scales[0].z, k.z) << k.n;
    }
}

TEST_F(MeffectModelsTest, TableCallbacksScaleOnlyInsideTheirRange) {
    u32 t = at(OFFS.node2_table.off);
    // An entry is three floats, 12 bytes, and there are 18: count 17 reads x = 18, while 18 and -1
    // must not index the table.
    for (u32 i = 0; i < 18; i++) wr32(c, t + 12 * i, float_bits(1.0f + (float)i));
    st<s32>(c, rec() + 92, 17);
    run(OFFS.scale_cb_node2.off, {279});
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].node, 2u);
    EXPECT_EQ(scales[0].x, 18.0f);
    for (s32 n : {18, -1}) {
        st<s32>(c, rec() + 92, n);
        run(OFFS.scale_cb_node2.off, {279});
    }
    EXPECT_EQ(scales.size(), 1u);
    u32 tables = at(OFFS.cb_tables.off), data = at(OFFS.cb_tables.off) + 0x100;
    put_words(at(OFFS.cb_nodes.off), {1, 2, 3});
    // Three tables of 60 entries, 60 x 12 = 720 bytes each. Only z in the last entry of the third
    // is set, so the check at count 59 proves table, entry and axis together.
    put_words(tables, {data, data + 720, data + 1440});
    wr32(c, data + 1440 + 12 * 59 + 8, float_bits(1.5f));
    st<s32>(c, rec() + 92, 59);
    scales.clear();
    run(OFFS.scale_cb_tables.off, {279});
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[2].node, 3u);
    EXPECT_EQ(scales[2].z, 1.5f);
    st<s32>(c, rec() + 92, 60);
    scales.clear();
    run(OFFS.scale_cb_tables.off, {279});
    EXPECT_TRUE(scales.empty());
}

}  // namespace

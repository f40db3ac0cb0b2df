// The map effects' timeline parts and the timeline's scale callback.
#include <gtest/gtest.h>

#include "support/game/fmap/map_effects/meffect_fixture.h"

namespace {
using S = MEFFECT_SozaiRec;
using Mdl = B3DModel;
using Ptc = B3DParticle;

// The part's work record in guest memory: a state byte at +0, the frame at +2, the number of the
// model or particle taken at +4, and rotation and position ending with three floats at +24.
constexpr u32 PW = 0x1D10000;
// Model numbers start at 220 and records take 124 bytes, so model 279 is record 59. Its word at
// +20 points at matrix 59, 64 bytes a matrix.
constexpr u32 MODELS = 0x1C70000, MATRICES = 0x1C80000;

// A timeline file builder: seven block descriptors, then entries and keys.
struct Timeline {
    // Entries and keys are kept apart because the place of the keys is known only once the block's
    // entries are complete.
    struct Block {
        std::vector<std::vector<u8>> entries;
        std::vector<u8> keys;
    };
    // By the tests' use: 0 node display, 1 alpha, 2 and 3 U and V scroll, 4 to 6 X, Y and Z scale.
    Block blocks[7];
    static void w16(std::vector<u8>& v, u16 x) { v.push_back((u8)x), v.push_back((u8)(x >> 8)); }
    static void w32(std::vector<u8>& v, u32 x) { for (int i = 0; i < 4; i++) v.push_back((u8)(x >> (8 * i))); }
    // An entry of node n with the given keys {frame, byte value or float value}.
    void entry(u32 b, u16 node, std::initializer_list<std::pair<u16, float>> keys, float offset = 0.0f) {
        Block& bl = blocks[b];
        // Scale keys carry a float and take 8 bytes; the others hold a byte value and take 4.
        u32 key_size = b >= 4 ? 8 : 4;
        // Entries of a block share one key array, so this index must be taken before the new keys
        // are appended. After an entry with two keys the next one starts at 2.
        u16 first = (u16)(bl.keys.size() / key_size);
        std::vector<u8> e;
        w16(e, node);
        // Scroll entries hold their offset before the key range, which makes them 12 bytes long
        // instead of 6.
        if (b == 2 || b == 3) w16(e, 0), w32(e, float_bits(offset));
        w16(e, first), w16(e, (u16)keys.size());
        bl.entries.push_back(e);
        for (auto& k : keys) {
            w16(bl.keys, k.first);
            if (b >= 4) w16(bl.keys, 0), w32(bl.keys, float_bits(k.second));
            else bl.keys.push_back((u8)(s32)k.second), bl.keys.push_back(0);
        }
    }
    std::vector<u8> bytes() const {
        std::vector<u8> head, body;
        // Seven descriptors of 12 bytes come first, and offsets count from the start of the file.
        // With two alpha entries alone, entries lie at 84 and keys at 96.
        u32 at = 84;
        for (const Block& b : blocks) {
            u32 ents = at;
            for (auto& e : b.entries) body.insert(body.end(), e.begin(), e.end()), at += (u32)e.size();
            u32 keys = at;
            body.insert(body.end(), b.keys.begin(), b.keys.end()), at += (u32)b.keys.size();
            w32(head, (u32)b.entries.size()), w32(head, ents), w32(head, keys);
        }
        head.insert(head.end(), body.begin(), body.end());
        return head;
    }
};

class MeffectTimelineTest : public MeffectFixture {
protected:
    void SetUp() override {
        MeffectFixture::SetUp();
        set_material(0, 800, 9);  // the object's stream
        set_material(1, 801, 1);
        set_material(2, 802, 9);  // the timeline
        set_material(3, 803, 2);
        S::value.set(c, entry(1), 111);
        S::value.set(c, entry(3), 20);
        put_file(800, std::vector<u8>(32, 0));
        // Group 0 serves the model tests. Group 1 leaves out material 3, whose value 20 is the
        // model's animation, and the particle test finds animation -1.
        set_group(0, {0, 1, 2, 3});
        set_group(1, {0, 1, 2});
        fake(addr_of::SYS_GetVsyncVal, [this](EeCtx* c) { ret(c, vsync); });
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODELS + 124 * (arg(c, 0) - 220)); });
        for (u32 n = 0; n < 60; n++) wr32(c, MODELS + 124 * n + 20, MATRICES + 64 * n);
        // Node 9 stands for a missing node. Other handles carry the node number, which the scale
        // fake gets back by subtraction.
        fake(addr_of::B3D_ModelGetFrame, [](EeCtx* c) { ret(c, arg(c, 1) == 9 ? 0u : 0x1C90000u + arg(c, 1)); });
        fake(addr_of::RwFrameScale, [this](EeCtx* c) {
            u32 v = arg(c, 1);
            scales.push_back({arg(c, 0) - 0x1C90000u, ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8)});
        });
        fake(addr_of::B3D_ModelSetMaterialAlpha, [this](EeCtx* c) { alphas.push_back((s32)arg(c, 0)); });
        fake(addr_of::B3D_ParticleGetEmitterFlags, [](EeCtx* c) { ret(c, 0x0Cu); });
        fake(addr_of::B3D_ParticleSetEmitterFlags);
        fake(addr_of::B3D_TransformGeometryTextureUV);
        fake(addr_of::RwMatrixOptimize);
        // Unrotated, at (5, 6, 7).
        wr32(c, PW + 20, float_bits(1.0f));
        for (u32 k = 0; k < 3; k++) wr32(c, PW + 24 + 4 * k, float_bits(5.0f + (float)k));
    }
    // Runs one frame of group 0. The work record persists between calls, so the first call places
    // the model and later ones go on with it.
    void model_at(u16 f) {
        wr16(c, PW + 2, f);
        run(OFFS.track_model.off, {0, PW});
    }
    s32 vsync = 1;
    struct Scale {
        u32 node;
        float x, y, z;
    };
    std::vector<Scale> scales;
    std::vector<s32> alphas;
};

TEST_F(MeffectTimelineTest, AModelIsPlacedOnceAndGetsTheScaleCallback) {
    put_file(802, Timeline{}.bytes());
    wr8(c, PW + 1, 3);
    model_at(30);
    EXPECT_EQ(rd8(c, PW), 1);
    EXPECT_EQ(ld<s32>(c, PW + 4), 279);
    u32 rec = MODELS + 124 * 59;
    EXPECT_EQ(Mdl::scene.get(c, rec), 3);
    EXPECT_EQ(Mdl::flags.get(c, rec), 0x07);
    EXPECT_EQ(Mdl::currentAnim.get(c, rec), 20);
    EXPECT_EQ(Mdl::preRenderCB.get(c, rec), fn(OFFS.timeline_scale_cb.off));
    // The scale callback receives just a model number, so the group and frame have to be left in
    // the model's record for it.
    EXPECT_EQ(Mdl::gameArea.get(c, rec, MODEL_CB_GROUP), 0);
    EXPECT_EQ(Mdl::gameArea.get(c, rec, MODEL_CB_FRAME), 30);
    EXPECT_EQ(Mdl::t2.get(c, rec), 0.5f);
    auto set = calls_to(dll_main_calls.B3D_SetModel.addr);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].a[1], 111u);
    EXPECT_EQ(set[0].a[2], 279u);
    u32 m = MATRICES + 64 * 59;
    EXPECT_EQ(ld<float>(c, m), 1.0f);
    EXPECT_EQ(ld<float>(c, m + 20), 1.0f);
    EXPECT_EQ(ld<float>(c, m + 4), 0.0f);
    EXPECT_EQ(ld<float>(c, m + 52), 6.0f);
    EXPECT_EQ(rd32(c, m + 12), 3u);
    vsync = 2;
    model_at(30);
    // The animation step is half the vsync value: 1 gives 0.5 and 2 gives 1.0.
    EXPECT_EQ(Mdl::t2.get(c, rec), 1.0f);
    // Still one call after two frames: the matrix is built at placement and not again.
    EXPECT_EQ(calls_to(addr_of::RwMatrixOptimize).size(), 1u);
    // State 254 asks for the end: the handler answers with 255 and frees the pool byte of record
    // 59.
    wr8(c, PW, 254);
    model_at(30);
    EXPECT_EQ(rd8(c, PW), 255);
    EXPECT_EQ(rd8(c, at(OFFS.pool_mdl.off) + 59), 0);
}

TEST_F(MeffectTimelineTest, AlphaKeysInterpolateInIntegers) {
    Timeline t;
    t.entry(1, 4, {{10, 0}, {20, 128}});
    t.entry(1, 5, {{0, 200}, {3, 100}});
    put_file(802, t.bytes());
    // The step back to frame 1 shows that values come from the frame alone. Node 4 at 11 gets 128
    // * 1 / 10 = 12; node 5 at 1 gets 200 - 100 / 3 = 167, the quotient cut to 33.
    for (u16 f : {10, 11, 15, 20, 25, 1}) model_at(f);
    // Node 4 sets nothing at frame 10; node 5 holds 100 from frame 3 on.
    EXPECT_EQ(alphas, (std::vector<s32>{100, 12, 100, 64, 100, 128, 100, 128, 100, 167}));
}

TEST_F(MeffectTimelineTest, NodeDisplayAndScrollKeys) {
    Timeline t;
    t.entry(0, 8, {{16, 1}, {16, 0}, {57, 0}});
    t.entry(2, 2, {{0, 1}, {30, 0}}, 0.01f);
    t.entry(3, 3, {{5, 1}}, -0.5f);
    put_file(802, t.bytes());
    for (u16 f : {0, 16, 29, 30, 57}) model_at(f);
    auto disp = calls_to(dll_main_calls.B3D_ModelSetNodeDisp.addr);
    ASSERT_EQ(disp.size(), 2u);  // only the first key at a frame
    EXPECT_EQ(disp[0].a[1], 8u);
    // The key value means hidden, so the call receives its opposite.
    EXPECT_EQ(disp[0].a[2], 0u);  // hidden at 16
    EXPECT_EQ(disp[1].a[2], 1u);  // shown at 57
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    // U moves on frames 0, 16, 29; V from frame 5 on (16, 29, 30, 57).
    ASSERT_EQ(uv.size(), 7u);
    EXPECT_EQ(uv[0].f[0], 0.01f);
    EXPECT_EQ(uv[0].f[1], 0.0f);
    EXPECT_EQ(uv[1].a[1], 2u);
    // U and V are moved by separate calls, U first, so the third call is V at frame 16.
    EXPECT_EQ(uv[2].f[1], -0.5f);
}

TEST_F(MeffectTimelineTest, TheScaleCallbackScalesEachAxisFromItsTrack) {
    Timeline t;
    t.entry(4, 1, {{0, 1.0f}, {10, 2.0f}});
    t.entry(5, 1, {{0, 3.0f}});
    t.entry(6, 9, {{0, 4.0f}});  // a node the model lacks
    put_file(802, t.bytes());
    // The track must run before the callback, which reads the frame stored here. X at frame 5 is
    // halfway from 1 to 2, and the axes without a track stay at 1.
    model_at(5);
    run(OFFS.timeline_scale_cb.off, {279});
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].node, 1u);
    EXPECT_EQ(scales[0].x, 1.5f);
    EXPECT_EQ(scales[0].y, 1.0f);
    EXPECT_EQ(scales[1].y, 3.0f);
    auto reports = calls_to(fn(OFFS.debug_print.off));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].a[1], 9u);
    scales.clear();
    model_at(0);
    run(OFFS.timeline_scale_cb.off, {279});
    // A track takes effect only after its first key's frame, so even Y's single key at 0 scales
    // nothing yet.
    EXPECT_TRUE(scales.empty());
    model_at(12);
    run(OFFS.timeline_scale_cb.off, {279});
    EXPECT_EQ(scales.at(0).x, 2.0f);
}

// Entry counts and key indexes reaching past the file's block are skipped.
TEST_F(MeffectTimelineTest, EntriesAndKeysOutsideTheFileAreSkipped) {
    Timeline t;
    t.entry(1, 4, {{0, 50}, {10, 150}});
    std::vector<u8> f = t.bytes();
    // Byte 12 starts the second descriptor. Read as an entry, the keys at 90 would name first key
    // 50, at 90 + 200 = 290, beyond the file's 98 bytes.
    f[12] = 200;  // the alpha block claims 200 entries
    std::vector<u8> g = f;
    // Key 240 would lie at 90 + 960 = 1050.
    g[84 + 2] = 0xF0;  // its entry's first key far past the end
    u32 file = put_file(802, f);
    put(file + (u32)f.size(), {7, 0, 0, 0, 1, 0});  // a stray entry after the file
    model_at(5);
    EXPECT_EQ(alphas, (std::vector<s32>{100}));
    // This drops the object's stream too, so 800 has to be put again.
    files.clear();
    put_file(800, std::vector<u8>(32, 0));
    put_file(802, g);
    model_at(5);
    EXPECT_EQ(alphas.size(), 1u);
}

TEST_F(MeffectTimelineTest, AParticleAppliesEveryMatchingKeyAndFreezes) {
    Timeline t;
    t.entry(0, 2, {{4, 1}, {4, 0}});
    put_file(802, t.bytes());
    wr16(c, PW + 2, 4);
    run(OFFS.track_particle.off, {1, PW});
    EXPECT_EQ(ld<s32>(c, PW + 4), 11);
    EXPECT_EQ(Ptc::currentAnim.get(c, particle(11)), -1);
    EXPECT_EQ(Ptc::flags.get(c, particle(11)), 0x11);
    auto disp = calls_to(dll_main_calls.B3D_ParticleSetNodeDisp.addr);
    // Unlike a model, which stops at the first key of a frame, a particle applies both.
    ASSERT_EQ(disp.size(), 2u);
    EXPECT_EQ(disp[1].a[2], 1u);  // the second wins
    auto ef = calls_to(addr_of::B3D_ParticleSetEmitterFlags);
    ASSERT_EQ(ef.size(), 2u);
    EXPECT_EQ(ef[0].a[2], 0x0Cu);
    // Showing the node clears bit 0x08 of the emitter flags, while hiding leaves 0x0C set.
    EXPECT_EQ(ef[1].a[2], 0x04u);
    u32 frame = CLUMPS + 0xB00 + 0x20;
    EXPECT_EQ(ld<float>(c, frame + 0x10 + 48), 5.0f);
    // In state 2 the particle loses flag 0x10 and keeps 0x01.
    wr8(c, PW, 2);
    run(OFFS.track_particle.off, {1, PW});
    EXPECT_EQ(Ptc::flags.get(c, particle(11)), 0x01);
    wr8(c, PW, 254);
    run(OFFS.track_particle.off, {1, PW});
    EXPECT_EQ(rd8(c, at(OFFS.pool_ptc.off) + 11), 0);
}

}  // namespace

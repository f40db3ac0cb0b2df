// The scene-model command executor and its per-frame pass, over one model
// record of a made-up area: the 3-D layer's slots, the ground, the event
// condition and the map effects are fakes, the console's vector library is
// the real one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "game/fmap/field/field_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using MR = FMAP_ModelRec;
using TW = FMAP_TaskWork;
using M = B3DModel;

// The model-id kinds by range, in the order they are tested.
s32 kind_of_id(s16 id) {
    static const struct {
        s16 lo, hi;
        s32 kind;
    } ranges[] = {{1200, 1238, 12}, {740, 741, 10},   {314, 743, 4},    {1, 749, 0},     {1107, 1179, 8},
                  {750, 1105, 1},   {1300, 1982, 5},  {2000, 2689, 3},  {2800, 3345, 2}, {4753, 4792, 6},
                  {2700, 2777, 9},  {5000, 11048, 7}, {4793, 4796, 11}, {1250, 1260, 13}};
    for (const auto& r : ranges)
        if (id >= r.lo && id <= r.hi) return r.kind;
    return -1;
}

class SceneModelExecTest : public FieldFixture {
protected:
    static constexpr u32 AREA = 0x1D10000, REC = 0x1D20000, MODELS = 0x1D40000, MATRICES = 0x1D50000,
                         EFFECTS = 0x1D60000, POLY = 0x1D70000, PARTICLE = 0x1D78000, OTHER = 0x1D7C000;
    static constexpr s16 MAIN = 30, SHADOW = 31;
    static constexpr s32 SCENE = 0x25;  // the field's render group
    // Ids by the body the fixture's kind table sends them to.
    static constexpr s16 PLAIN = 100, EFFECT3 = 1303, EFFECT4 = 5000, COCKPIT = 1130, SHIP = 740;

    u32 tw = 0;
    s32 cond = 1;          // FMAP_ChkEventCond's answer
    s32 started = 7;       // MEFFECT_EffectStart's answer
    s32 loaded = 1;        // MEFFECT_SozaiGetStat's answer
    // The ground below a position: its height, or false for none.
    std::function<bool(float x, float z, float& h)> ground = [](float, float, float&) { return false; };
    std::vector<std::array<float, 3>> ground_queries;

    void SetUp() override {
        FieldFixture::SetUp();
        tw = make_task();
        TW::areaHandle.set(c, tw, 7);
        TW::sceneSlot.set(c, tw, SCENE);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(R.FMAP_ChkEventCond), [this](EeCtx* c) { ret(c, cond); });
        fake(fn(npc().FMAP_ChkID), [](EeCtx* c) { ret(c, kind_of_id(arg<s16>(c, 0))); });
        fake(fn(npc().FMAP_ShipSwayOffset), [](EeCtx* c) { ret(c, 0.5f); });
        fake(fn(R.FMAP_updateAnimeState));
        fake(fn(R.FMAP_GetTikeiPoly), [this](EeCtx* c) {
            u32 p = arg(c, 0), out = arg(c, 1);
            float x = ld<float>(c, p), z = ld<float>(c, p + 8), h = 0;
            ground_queries.push_back({x, ld<float>(c, p + 4), z});
            if (!ground(x, z, h)) return ret(c, 0);
            if (out) st<float>(c, out, h);
            ret(c, POLY);
        });
        set_normal(0.0f, 1.0f, 0.0f);
        fake(addr_of::B3D_GetModel, [](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            ret(c, n >= 0 && n < 64 ? MODELS + 0x60 * (u32)n : 0u);
        });
        fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 2 ? PARTICLE : 0u); });
        fake(addr_of::B3D_MatrixUpdate, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, 10.0f); });
        fake(addr_of::RwMatrixOptimize, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(fn(meffect().effect_start), [this](EeCtx* c) { ret(c, started); });
        fake(fn(meffect().get_work), [](EeCtx* c) { ret(c, EFFECTS + 0x100 * arg(c, 0)); });
        fake(fn(meffect().sozai_get_stat), [this](EeCtx* c) { ret(c, loaded); });
        dll_main_calls.sceVu0UnitMatrix = ::sceVu0UnitMatrix;
        dll_main_calls.sceVu0RotMatrixX = ::sceVu0RotMatrixX;
        dll_main_calls.sceVu0RotMatrixY = ::sceVu0RotMatrixY;
        dll_main_calls.sceVu0RotMatrixZ = ::sceVu0RotMatrixZ;
        dll_main_calls.sceVu0Normalize = ::sceVu0Normalize;
        dll_main_calls.sceVu0ApplyMatrix = ::sceVu0ApplyMatrix;
        dll_main_calls.sceVu0MulMatrix = ::sceVu0MulMatrix;
        dll_main_calls.B3D_QuatConvertToMatrix = ::B3D_QuatConvertToMatrix;

        // The kind table: kind 5 to the material-3 body, 7 to material 4,
        // 8 to the suppressible model body, 9 to a function elsewhere, the
        // others to the model body.
        for (u32 j = 0; j < 12; j++) {
            const Off* to = &R.FMAP_execSceneModelCmd_67c;
            if (j == 6) to = &R.FMAP_execSceneModelCmd_290;
            if (j == 8) to = &R.FMAP_execSceneModelCmd_4b8;
            if (j == 9) to = &R.FMAP_execSceneModelCmd_66c;
            wr32(c, global(R.FMAP_modelKindJumpTbl_hi) + 4 * j, j == 10 ? OTHER : at(*to));
        }
        put_effect_table(global(R.FMAP_effParamTbl3_hi), {{1300, 5}, {1301, 0}, {1302, -1}, {-1, 9}});
        put_effect_table(global(R.FMAP_effParamTbl4_hi), {{5001, 4}, {-1, -3}});
        st<float>(c, global(R.FMAP_loopHalfX_hi), 512.0f);
        st<float>(c, global(R.FMAP_loopSpanX_hi), 1024.0f);
        st<float>(c, global(R.FMAP_loopHalfZ_hi), 512.0f);
        st<float>(c, global(R.FMAP_loopSpanZ_hi), 1024.0f);
        set_centre(100.0f, 100.0f);

        for (s16 slot : {MAIN, SHADOW}) {
            u32 m = model(slot);
            M::rootMatrix.set(c, m, MATRICES + 0x40 * (u32)slot);
            M::scene.set(c, m, (s8)SCENE);
        }
        M::flags.set(c, model(MAIN), 1);  // shown by an earlier pass: its shadow is shown too
        st<u8>(c, AREA + 17, 1);
        MR::kind.set(c, REC, 0);
        MR::modelId.set(c, REC, PLAIN);
        MR::modelHandle.set(c, REC, MAIN);
        MR::shadowHandle.set(c, REC, 0xFFFF);
        MR::shadowAnchor.set(c, REC, -1);
        MR::modelBytes.set(c, REC, 1);
        set_pos(1.0f, 10.0f, 3.0f);
        set_rot(0.0f, 0.0f, 0.0f, 1.0f);
        FMAP_AnimeState::handle.set(c, REC + MR::anim, -1);
        FMAP_AnimeState::nextHandle.set(c, REC + MR::anim, -1);
        free_release_list();
    }

    u32 model(s16 slot) const { return MODELS + 0x60 * (u32)slot; }
    u32 matrix(s16 slot) const { return MATRICES + 0x40 * (u32)slot; }
    float mat(s16 slot, u32 off) { return ld<float>(c, matrix(slot) + off); }
    void set_pos(float x, float y, float z) { MR::x.set(c, REC, x), MR::y.set(c, REC, y), MR::z.set(c, REC, z); }
    void set_rot(float x, float y, float z, float w) {
        const float q[4] = {x, y, z, w};
        for (u32 i = 0; i < 4; i++) MR::rot.set(c, REC, i, q[i]);
    }
    void set_centre(float x, float z) {
        st<float>(c, global(R.FMAP_loopCentre_hi) + 32, x);
        st<float>(c, global(R.FMAP_loopCentre_hi) + 40, z);
    }
    void set_normal(float x, float y, float z) {
        st<float>(c, POLY + 40, x), st<float>(c, POLY + 44, y), st<float>(c, POLY + 48, z);
    }
    void put_effect_table(u32 at, std::initializer_list<std::pair<s16, s16>> rows) {
        for (auto [id, p] : rows) st<s16>(c, at, id), st<s16>(c, at + 2, p), at += 4;
    }
    void exec(u32 mode = 0) { run(R.FMAP_execSceneModelCmd, {REC, mode}); }
    bool shown(s16 slot) { return M::flags.get(c, model(slot)) & 1; }
    size_t model_lookups(s32 slot) {
        size_t n = 0;
        for (const FakeCall& k : calls_to(addr_of::B3D_GetModel)) n += (s32)k.a[0] == slot;
        return n;
    }
    s16 entry_no(u32 i) { return TW::effSlotNo.get(c, tw, i); }
    s16 entry_kind(u32 i) { return TW::effSlotKind.get(c, tw, i); }
    void free_release_list() {
        for (u32 i = 0; i < 10; i++) TW::effSlotNo.set(c, tw, i, -2);
    }
};

// Which body a record reaches: the scene world is left alone, kinds 11 to
// 13 skip the table, an unknown id takes its first entry, and a table word
// outside the executor is jumped to.
TEST_F(SceneModelExecTest, RecordsReachTheirBodyByKindAndTable) {
    fake(OTHER);
    struct Case {
        const char* what;
        s16 kind, id;
        bool placed;
        size_t elsewhere;
    } cases[] = {
        {"the scene world", 1, PLAIN, false, 0},   {"a kind-0 model", 0, PLAIN, true, 0},
        {"an unknown id", 0, 0, true, 0},           {"kind 12", 0, 1200, true, 0},
        {"kind 9, sent elsewhere", 0, 2700, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        st<float>(c, matrix(MAIN) + 48, -5.0f);
        MR::kind.set(c, REC, k.kind);
        MR::modelId.set(c, REC, k.id);
        exec();
        EXPECT_EQ(mat(MAIN, 48) == 1.0f, k.placed);
        EXPECT_EQ(calls_to(OTHER).size(), k.elsewhere);
    }
}

// A jump into the model body's entry finds the record, mode, task work and
// area in s0-s3 and gives the caller's registers and stack back.
TEST_F(SceneModelExecTest, TheTableEntriesRunOnTheRegistersTheStartLeft) {
    u32 sp = c->r[R_SP].w[0] - 0x30;
    c->r[R_SP].d[0] = sext32(sp);
    st<u64>(c, sp + 8, 0x1111);
    c->r[R_S0].d[0] = REC, c->r[R_S1].d[0] = 1, c->r[R_S2].d[0] = tw, c->r[R_S3].d[0] = AREA;
    run(R.FMAP_execSceneModelCmd_67c);
    EXPECT_EQ(mat(MAIN, 48), 1.0f);
    EXPECT_TRUE(shown(MAIN));
    EXPECT_TRUE(calls_to(fn(R.FMAP_updateAnimeState)).empty()) << "mode 1 from s1";
    EXPECT_EQ(c->r[R_S0].d[0], 0x1111u);
    EXPECT_EQ(c->r[R_SP].w[0], sp + 0x30);
}

// Euler angles from w = -1.5 down, a quaternion above: both turn the model
// alike, but only the quaternion clears the position, so under placement
// kind 2 (nothing placed) it ends at the origin.
TEST_F(SceneModelExecTest, RotationIsEulerAtMinusOnePointFiveAndAQuaternionAbove) {
    const float a = 0.5f, ca = std::cos(a), sa = std::sin(a);
    struct Case {
        const char* what;
        float q[4];
        u8 placement;
        float right[3], pos[3];
    } cases[] = {
        {"Euler at -1.5", {0, a, 0, -1.5f}, 2, {ca, 0, -sa}, {-5, 6, 7}},
        {"Euler, placed", {0, a, 0, -2.0f}, 1, {ca, 0, -sa}, {1, 10, 3}},
        {"quaternion", {0, std::sin(a / 2), 0, std::cos(a / 2)}, 2, {ca, 0, -sa}, {0, 0, 0}},
        {"quaternion at -1.4999", {0, 0, 0, -1.4999f}, 2, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (u32 i = 0; i < 16; i++) st<float>(c, matrix(MAIN) + 4 * i, 9.0f);
        st<float>(c, matrix(MAIN) + 48, -5), st<float>(c, matrix(MAIN) + 52, 6), st<float>(c, matrix(MAIN) + 56, 7);
        set_rot(k.q[0], k.q[1], k.q[2], k.q[3]);
        st<u8>(c, AREA + 17, k.placement);
        exec();
        for (u32 i = 0; i < 3; i++) {
            EXPECT_NEAR(mat(MAIN, 4 * i), k.right[i], 1e-6) << i;
            EXPECT_EQ(mat(MAIN, 48 + 4 * i), k.pos[i]) << i;
        }
    }
}

// Placement kind 0 shows a record on the copy of the world nearest the loop
// centre (half 512, period 1024), unless its model lies in another render
// group; the shadow goes to the copy its record is shown on.
TEST_F(SceneModelExecTest, LoopPlacementShowsTheCopyNearestTheCentre) {
    struct Case {
        const char* what;
        float rx, rz, cx, cz;
        s8 group;
        float x, z, shadow_x;
    } cases[] = {
        {"900 beyond", 1000, 3, 100, 100, SCENE, -24, 3, -24},
        {"400 away", 1000, 3, 600, 100, SCENE, 1000, 3, 1000},
        {"exactly 512 away", 612, 3, 100, 100, SCENE, 612, 3, 612},
        {"900 below", -1000, 3, -100, 100, SCENE, 24, 3, 24},
        {"in z", 1, 1000, 100, 100, SCENE, 1, -24, 1},
        {"another render group", 1000, 3, 100, 100, 3, 1000, 3, -24},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    st<u8>(c, AREA + 17, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        set_pos(k.rx, 10.0f, k.rz);
        set_centre(k.cx, k.cz);
        M::scene.set(c, model(MAIN), k.group);
        exec();
        EXPECT_EQ(mat(MAIN, 48), k.x);
        EXPECT_EQ(mat(MAIN, 52), 10.0f);
        EXPECT_EQ(mat(MAIN, 56), k.z);
        EXPECT_EQ(mat(SHADOW, 48), k.shadow_x);
    }
}

// A ship sways on the looping world, and its shadow shrinks by 1/38 per
// unit of height: 19 above it, to half its size in x and z.
TEST_F(SceneModelExecTest, AShipSwaysAndItsShadowShrinksWithHeight) {
    std::array<float, 4> scale{};
    fake(dll_main_calls.B3D_ScaleObject.addr, [&](EeCtx* c) {
        u32 v = arg(c, 1);
        scale = {ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8), (float)arg(c, 2)};
    });
    MR::modelId.set(c, REC, SHIP);
    MR::shadowHandle.set(c, REC, SHADOW);
    st<u8>(c, AREA + 17, 0);
    ground = [](float, float, float& h) { return h = -9.0f, true; };
    exec();
    EXPECT_EQ(mat(MAIN, 52), 10.5f);
    EXPECT_EQ(mat(SHADOW, 52), -9.0f);
    EXPECT_EQ(scale, (std::array<float, 4>{0.5f, 1.0f, 0.5f, 0.0f}));
}

// The shadow on the ground below its record (at the shadow height above
// it): ground more than 1.0 above the record is not taken, the Z mask
// changes at 30 units of height, and a record 2 units or more below its
// shadow's ground hides the shadow.
TEST_F(SceneModelExecTest, TheShadowLiesOnTheGroundBelowItsRecord) {
    const float none = NAN;
    struct Case {
        const char* what;
        float ground, lift, before, y;
        u32 zmask;
        bool shown;
    } cases[] = {
        {"ground 0.9 above", 10.9f, 0, 99, 10.9f, 1, true},
        {"ground 1.5 above", 11.5f, 0, 10.5f, 10.5f, 1, true},
        {"at the shadow height", 9.5f, 0.25f, 99, 9.75f, 1, true},
        {"29.9 above the ground", -19.9f, 0, 99, -19.9f, 1, true},
        {"30 above the ground", -20.0f, 0, 99, -20.0f, 3, true},
        {"no ground, 2 below", none, 0, 12.0f, 12.0f, 1, false},
        {"no ground, 1.9 below", none, 0, 11.9f, 11.9f, 1, true},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        ground = [&](float, float, float& h) { return h = k.ground, !std::isnan(k.ground); };
        MR::shadowHeight.set(c, REC, k.lift);
        st<float>(c, matrix(SHADOW) + 52, k.before);
        M::flags.set(c, model(SHADOW), k.shown ? 0 : 1);
        exec();
        EXPECT_EQ(mat(SHADOW, 48), 1.0f);
        EXPECT_EQ(mat(SHADOW, 52), k.y);
        EXPECT_EQ(mat(SHADOW, 56), 3.0f);
        EXPECT_EQ(mat(SHADOW, 0), 1.0f);
        EXPECT_EQ(mat(SHADOW, 20), 1.0f);
        auto z = calls_to(dll_main_calls.B3D_ModelSetNodeZMask.addr);
        ASSERT_EQ(z.size(), 1u);
        EXPECT_EQ((s32)z[0].a[0], SHADOW);
        EXPECT_EQ((s32)z[0].a[1], -1);
        EXPECT_EQ(z[0].a[2], k.zmask);
        EXPECT_EQ(shown(SHADOW), k.shown);
    }
}

// On a slope the shadow turns about z, then about x: its up axis is the
// ground's normal for a slope along one axis; for one along both it is the
// normal turned into the x-y plane, then stood up (0.8 kept).
TEST_F(SceneModelExecTest, TheShadowTiltsToTheGroundsSlope) {
    const float xy = std::sqrt(0.48f * 0.48f + 0.8f * 0.8f);  // the normal's length in the x-y plane
    struct Case {
        float normal[3], up[3];
    } cases[] = {
        {{0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.8f, 0.6f}, {0.0f, 0.8f, 0.6f}},
        {{0.48f, 0.8f, 0.36f}, {0.48f / xy, 0.8f, 0.36f * 0.8f / xy}},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    ground = [](float, float, float& h) { return h = 10.0f, true; };
    for (const Case& n : cases) {
        SCOPED_TRACE(n.normal[0]);
        set_normal(n.normal[0], n.normal[1], n.normal[2]);
        exec();
        float dot = 0;
        for (u32 i = 0; i < 3; i++) {
            EXPECT_NEAR(mat(SHADOW, 16 + 4 * i), n.up[i], 1e-4) << i;
            dot += mat(SHADOW, 4 * i) * mat(SHADOW, 16 + 4 * i);
        }
        EXPECT_NEAR(dot, 0.0f, 1e-6) << "right and up stay square";
    }
}

// An anchored shadow stands below a node of the main model; without ground
// there the ground below the record is taken; bit 15 takes the height from
// the record, bit 14 does not fit the shadow to the ground.
TEST_F(SceneModelExecTest, AnAnchoredShadowStandsBelowItsNode) {
    fake(dll_main_calls.B3D_ModelGetLTM.addr, [](EeCtx* c) {
        for (u32 i = 0; i < 16; i++) st<float>(c, arg(c, 2) + 4 * i, 0.0f);
        st<float>(c, arg(c, 2) + 48, 5), st<float>(c, arg(c, 2) + 52, 7), st<float>(c, arg(c, 2) + 56, 5);
        ret(c, 1);
    });
    struct Case {
        const char* what;
        u16 anchor;
        bool ground_at_record;
        float x, y, z;
        size_t queries;
    } cases[] = {
        {"node, ground below the record", 3, true, 5, 9.75f, 5, 2},
        {"node, height from the record", 0x8003, false, 5, 10.25f, 5, 2},
        {"node, not fitted", 0x4003, true, 5, 7, 5, 0},
        {"own position, no ground", 0xFFFF, false, 1, 99, 3, 3},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    MR::shadowHeight.set(c, REC, 0.25f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        ground_queries.clear();
        ground = [&](float x, float, float& h) { return h = 9.5f, k.ground_at_record && x == 1.0f; };
        MR::shadowAnchor.set(c, REC, (s16)k.anchor);
        st<float>(c, matrix(SHADOW) + 52, 99.0f);
        exec();
        EXPECT_EQ(mat(SHADOW, 48), k.x);
        EXPECT_EQ(mat(SHADOW, 52), k.y);
        EXPECT_EQ(mat(SHADOW, 56), k.z);
        EXPECT_EQ(ground_queries.size(), k.queries);
        auto ltm = calls_to(dll_main_calls.B3D_ModelGetLTM.addr);
        if (k.anchor != 0xFFFF) {
            ASSERT_EQ(ltm.size(), 1u);
            EXPECT_EQ(ltm[0].a[0], (u64)MAIN);
            EXPECT_EQ(ltm[0].a[1], 3u);
        }
    }
}

// The shadow is brought back to its record's copy of the world a period at
// a time; a period that is not positive, or one too small to change the
// value, ends the wrap.
TEST_F(SceneModelExecTest, TheShadowsWrapEndsOnASpanThatCannotMoveIt) {
    float node_x = 0;
    fake(dll_main_calls.B3D_ModelGetLTM.addr, [&](EeCtx* c) {
        for (u32 i = 0; i < 16; i++) st<float>(c, arg(c, 2) + 4 * i, 0.0f);
        st<float>(c, arg(c, 2) + 48, node_x);
        ret(c, 1);
    });
    struct Case {
        float node_x, span, x;
    } cases[] = {{2500, 1024, 452}, {-2500, 1024, -452}, {2500, 0, 2500}, {2500, -1024, 2500}, {1e12f, 1024, 1e12f}};
    MR::shadowHandle.set(c, REC, SHADOW);
    MR::shadowAnchor.set(c, REC, 0x4003);
    st<u8>(c, AREA + 17, 0);
    set_pos(0.0f, 10.0f, 0.0f);
    set_centre(0.0f, 0.0f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.node_x);
        SCOPED_TRACE(k.span);
        node_x = k.node_x;
        st<float>(c, global(R.FMAP_loopSpanX_hi), k.span);
        exec();
        EXPECT_EQ(mat(SHADOW, 48), k.x);
    }
}

// The record's animation state onto its model: a blend of two animations
// with the weight progress / blend time (the console's division for a
// blend time of 0), one animation from 0 to its duration, or none.
TEST_F(SceneModelExecTest, TheAnimationStateIsAppliedToTheModel) {
    using AS = FMAP_AnimeState;
    struct Case {
        const char* what;
        s16 a, b;
        float blend_time;
        s16 anim, next;
        float t0, t1, t2;
        bool animated;
    } cases[] = {
        {"a blend", (s16)0x8003, 4, 0.5f, 3, 4, 1.5f, 2.5f, 0.5f, true},
        {"a blend of no time", 3, 4, 0.0f, 3, 4, 1.5f, 2.5f, FLT_MAX, true},
        {"the main animation", (s16)0x8003, -1, 0.5f, 3, -1, 0.0f, 10.0f, 1.5f, true},
        {"the incoming animation", -1, 5, 0.5f, 5, -1, 0.0f, 10.0f, 2.5f, true},
        {"none", -1, -1, 0.5f, -1, -1, 9.0f, 9.0f, 9.0f, false},
    };
    u32 as = REC + MR::anim;
    AS::time.set(c, as, 1.5f), AS::nextTime.set(c, as, 2.5f), AS::blendProgress.set(c, as, 0.25f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        u32 m = model(MAIN);
        M::flags.set(c, m, 0);
        M::t0.set(c, m, 9.0f), M::t1.set(c, m, 9.0f), M::t2.set(c, m, 9.0f), M::t3.set(c, m, 0.0f);
        AS::handle.set(c, as, k.a), AS::nextHandle.set(c, as, k.b), AS::blendTime.set(c, as, k.blend_time);
        exec();
        EXPECT_EQ(M::currentAnim.get(c, m), k.anim);
        EXPECT_EQ(M::nextAnim.get(c, m), k.next);
        EXPECT_EQ(M::t0.get(c, m), k.t0);
        EXPECT_EQ(M::t1.get(c, m), k.t1);
        EXPECT_EQ(M::t2.get(c, m), k.t2);
        EXPECT_EQ(M::t3.get(c, m), k.animated ? 1.0f : 0.0f);
        EXPECT_EQ((M::flags.get(c, m) & 2) != 0, k.animated);
        auto d = calls_to(addr_of::B3D_GetAnimationDuration);
        if (k.t1 == 10.0f) {
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].a[0], (u64)k.anim);
        }
    }
}

// Only the per-frame pass advances the animation state. During a freeze a
// command still places the shadow but not the main model, and the pass only
// animates the cockpit effect ids 1129-1139 and 1169-1178.
TEST_F(SceneModelExecTest, FreezeLeavesMainModelsAloneButForTheCockpitEffects) {
    struct Case {
        const char* what;
        u8 freeze;
        u32 mode;
        s16 id;
        size_t updates;
        bool placed, animated, shadow;
    } cases[] = {
        {"pass", 0, 0, PLAIN, 1, true, true, true},
        {"command", 0, 1, PLAIN, 0, true, true, true},
        {"command in a freeze", 2, 1, PLAIN, 0, false, false, true},
        {"pass in a freeze", 2, 0, PLAIN, 0, false, false, true},
        {"1129 in a freeze", 2, 0, 1129, 1, false, true, true},
        {"1139 in a freeze", 2, 0, 1139, 1, false, true, true},
        {"1140 in a freeze", 2, 0, 1140, 0, false, false, true},
        {"1169 in a freeze", 2, 0, 1169, 1, false, true, true},
        {"1178 in a freeze", 2, 0, 1178, 1, false, true, true},
        {"1179 in a freeze", 2, 0, 1179, 0, false, false, true},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    FMAP_AnimeState::handle.set(c, REC + MR::anim, 3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        st<u8>(c, global(R.FMAP_sceneModelFreeze_hi), k.freeze);
        MR::modelId.set(c, REC, k.id);
        M::flags.set(c, model(MAIN), 1);
        M::currentAnim.set(c, model(MAIN), -7);
        st<float>(c, matrix(MAIN) + 48, -5.0f);
        st<float>(c, matrix(SHADOW) + 48, -5.0f);
        exec(k.mode);
        EXPECT_EQ(calls_to(fn(R.FMAP_updateAnimeState)).size(), k.updates);
        EXPECT_EQ(mat(MAIN, 48) == 1.0f, k.placed);
        EXPECT_EQ(M::currentAnim.get(c, model(MAIN)) == 3, k.animated);
        EXPECT_EQ(mat(SHADOW, 48) == 1.0f, k.shadow);
    }
}

// Records the model body leaves alone or only hides: no model data, no
// model slot (nothing is asked of slot -1), a condition that fails (the
// shadow too), and the suppressible ids while the field is hidden.
TEST_F(SceneModelExecTest, TheModelBodyLeavesRecordsWithoutAShownModel) {
    struct Case {
        const char* what;
        u32 data;
        s16 handle, id;
        s32 cond;
        u8 task_mode;
        bool placed, shown, shadow_shown;
    } cases[] = {
        {"no model data", 0, MAIN, PLAIN, 1, 0, false, true, true},
        {"no model slot", 1, -1, PLAIN, 1, 0, false, true, false},
        {"condition false", 1, MAIN, PLAIN, 0, 0, false, false, false},
        {"field hidden", 1, MAIN, COCKPIT, 1, 0x08, false, true, true},
        {"field hidden, plain id", 1, MAIN, PLAIN, 1, 0x08, true, true, true},
    };
    MR::shadowHandle.set(c, REC, SHADOW);
    ground = [](float, float, float& h) { return h = 10.0f, true; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        MR::modelBytes.set(c, REC, k.data);
        MR::modelHandle.set(c, REC, k.handle);
        MR::modelId.set(c, REC, k.id);
        cond = k.cond;
        TW::mode.set(c, tw, k.task_mode);
        M::flags.set(c, model(MAIN), 1);
        M::flags.set(c, model(SHADOW), 1);
        st<float>(c, matrix(MAIN) + 48, -5.0f);
        exec();
        EXPECT_EQ(mat(MAIN, 48) == 1.0f, k.placed);
        EXPECT_EQ(shown(MAIN), k.shown);
        EXPECT_EQ(shown(SHADOW), k.shadow_shown);
        EXPECT_EQ(model_lookups(-1), 0u);
    }
}

// A particle system's frame matrix takes the rotation and position; a
// freeze leaves it, and a slot without a particle system writes nothing.
TEST_F(SceneModelExecTest, AParticleSystemIsPlacedThroughItsFrame) {
    const u32 clump = PARTICLE + 0x100, frame = PARTICLE + 0x200, m = frame + 16;
    B3DParticle::clump.set(c, PARTICLE, clump);
    st<u32>(c, clump + 4, frame);
    MR::kind.set(c, REC, 2);
    MR::modelHandle.set(c, REC, 2);
    set_rot(0, 0, 0, -1.5f);
    exec();
    EXPECT_EQ(ld<float>(c, m + 0), 1.0f);
    EXPECT_EQ(ld<float>(c, m + 52), 10.0f);
    EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 1u);

    st<float>(c, m + 52, -5.0f);
    st<u8>(c, global(R.FMAP_sceneModelFreeze_hi), 2);
    exec();
    EXPECT_EQ(ld<float>(c, m + 52), -5.0f);

    st<u8>(c, global(R.FMAP_sceneModelFreeze_hi), 0);
    MR::modelHandle.set(c, REC, 3);
    calls.clear();
    exec();
    EXPECT_TRUE(calls_to(addr_of::B3D_MatrixUpdate).empty());
}

// Material 3: the first pass registers the material, the effect starts once
// it is loaded, with its parameter, the layer and the render group, follows
// its record, and when the condition fails it is asked to stop and queued
// for release.
TEST_F(SceneModelExecTest, AMaterialThreeEffectStartsFollowsAndStops) {
    MR::modelId.set(c, REC, EFFECT3);
    MR::modelHandle.set(c, REC, -1);
    loaded = 0;
    exec();
    EXPECT_EQ(calls_to(fn(meffect().regist)).size(), 1u);
    EXPECT_EQ(TW::effState.get(c, tw, 3), 1);
    EXPECT_TRUE(calls_to(fn(meffect().effect_start)).empty());

    loaded = 1;
    exec();
    EXPECT_EQ(TW::effState.get(c, tw, 3), 2);
    EXPECT_EQ(TW::effRefCnt.get(c, tw, 3), 1);
    EXPECT_EQ(MR::modelHandle.get(c, REC), 7);
    const u32 w = EFFECTS + 0x700;
    EXPECT_EQ(ld<u8>(c, w + 1), 8);  // the table's default parameter 9, less 1
    EXPECT_EQ(ld<u8>(c, w + 2), (u8)SCENE);
    EXPECT_EQ(ld<u8>(c, w + 3), 3);
    EXPECT_EQ(ld<float>(c, w + 8), 1.0f);

    set_pos(4.0f, 5.0f, 6.0f);
    exec();
    EXPECT_EQ(calls_to(fn(meffect().effect_start)).size(), 1u);
    EXPECT_EQ(calls_to(fn(meffect().regist)).size(), 1u);
    EXPECT_EQ(ld<float>(c, w + 8), 4.0f);
    EXPECT_EQ(ld<float>(c, w + 16), 6.0f);

    cond = 0;
    exec();
    EXPECT_EQ(ld<u8>(c, w), 0xFE);
    EXPECT_EQ(entry_no(0), 7);
    EXPECT_EQ(entry_kind(0), 3);
    EXPECT_EQ(MR::modelHandle.get(c, REC), -1);
}

// Material-3 records that never get an effect: ids above 1912 (plain models
// instead while bit 0 of the id flags is set) and parameters 0 and -1.
TEST_F(SceneModelExecTest, MaterialThreeIdsWithoutAnEffectAreMarked) {
    struct Case {
        const char* what;
        s16 id;
        u16 flags;
        s16 handle, after;
        bool placed;
    } cases[] = {
        {"1913", 1913, 0, -1, -2, false},         {"1913 as a model", 1913, 1, MAIN, MAIN, true},
        {"1912", 1912, 0, -1, 7, false},          {"parameter 0", 1301, 0, -1, -2, false},
        {"parameter -1", 1302, 0, -1, -2, false}, {"parameter 5", 1300, 0, -1, 7, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        st<u16>(c, global(R.FMAP_sceneModelIdFlags_hi), k.flags);
        MR::modelId.set(c, REC, k.id);
        MR::modelHandle.set(c, REC, k.handle);
        st<float>(c, matrix(MAIN) + 48, -5.0f);
        exec();
        EXPECT_EQ(MR::modelHandle.get(c, REC), k.after);
        EXPECT_EQ(mat(MAIN, 48) == 1.0f, k.placed);
    }
}

// When every effect slot is taken the record stays without an effect: the
// material gains no user and nothing is written through effect -1; a later
// pass starts it.
TEST_F(SceneModelExecTest, AFailedStartCountsNoUserAndTriesAgain) {
    for (s16 id : {EFFECT3, EFFECT4}) {
        SCOPED_TRACE(id);
        u32 k = id == EFFECT3 ? 3 : 4;
        calls.clear();
        MR::modelId.set(c, REC, id);
        MR::modelHandle.set(c, REC, -1);
        TW::effState.set(c, tw, k, 2);
        TW::effRefCnt.set(c, tw, k, 0);
        started = -1;
        exec();
        EXPECT_EQ(calls_to(fn(meffect().effect_start)).size(), 1u);
        EXPECT_EQ(TW::effRefCnt.get(c, tw, k), 0);
        EXPECT_EQ(MR::modelHandle.get(c, REC), -1);
        EXPECT_TRUE(calls_to(fn(meffect().get_work)).empty());
        started = 2;
        exec();
        EXPECT_EQ(TW::effRefCnt.get(c, tw, k), 1);
        EXPECT_EQ(MR::modelHandle.get(c, REC), 2);
    }
}

// Material 4: the effect starts with the table's parameter (sign-extended)
// and the render group; a failing condition queues a material release
// (-1, 4) even with no effect, but not again while one of kind 4 waits.
TEST_F(SceneModelExecTest, AMaterialFourEffectAndItsMaterialRelease) {
    MR::modelId.set(c, REC, EFFECT4);
    MR::modelHandle.set(c, REC, -1);
    exec();
    EXPECT_EQ(MR::modelHandle.get(c, REC), 7);
    EXPECT_EQ(ld<s32>(c, EFFECTS + 0x700 + 20), -3);
    EXPECT_EQ(ld<u8>(c, EFFECTS + 0x700 + 1), (u8)SCENE);
    EXPECT_EQ(TW::effRefCnt.get(c, tw, 4), 1);

    cond = 0;
    exec();
    EXPECT_EQ(ld<u8>(c, EFFECTS + 0x700), 0xFE);
    EXPECT_EQ(entry_no(0), 7);
    EXPECT_EQ(entry_kind(0), 4);
    EXPECT_EQ(MR::modelHandle.get(c, REC), -1);
    exec();
    exec();
    EXPECT_EQ(entry_no(1), -2) << "the waiting (7, 4) releases the material";

    free_release_list();
    exec();
    EXPECT_EQ(entry_no(0), -1);
    EXPECT_EQ(entry_kind(0), 4);
    exec();
    EXPECT_EQ(entry_no(1), -2);
}

// With all ten release entries taken a stopping effect keeps running and
// its number, and is queued in the first pass that finds an entry free.
TEST_F(SceneModelExecTest, AFullReleaseListKeepsTheEffectUntilAnEntryFrees) {
    for (s16 id : {EFFECT3, EFFECT4}) {
        SCOPED_TRACE(id);
        for (u32 i = 0; i < 10; i++) TW::effSlotNo.set(c, tw, i, (s16)(10 + i)), TW::effSlotKind.set(c, tw, i, 1);
        MR::modelId.set(c, REC, id);
        MR::modelHandle.set(c, REC, 6);
        st<u8>(c, EFFECTS + 0x600, 1);
        cond = 0;
        exec();
        EXPECT_EQ(MR::modelHandle.get(c, REC), 6);
        EXPECT_EQ(ld<u8>(c, EFFECTS + 0x600), 1);
        TW::effSlotNo.set(c, tw, 4, -2);
        exec();
        EXPECT_EQ(entry_no(4), 6);
        EXPECT_EQ(entry_kind(4), id == EFFECT3 ? 3 : 4);
        EXPECT_EQ(ld<u8>(c, EFFECTS + 0x600), 0xFE);
        EXPECT_EQ(MR::modelHandle.get(c, REC), -1);
    }
}

// The per-frame pass runs every record of the model list with mode 0,
// reading each next link after its record has run; with no area, nothing.
TEST_F(SceneModelExecTest, ThePassRunsEveryRecordOfTheModelList) {
    const u32 a = 0x1D30000, b = 0x1D30100, d = 0x1D30200;
    fake(fn(R.FMAP_chkNullAddress), [](EeCtx* c) { ret(c, arg(c, 0) == 0 ? 1 : 0); });
    fake(fn(R.FMAP_maddressChk), [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(fn(R.FMAP_maddressNext), [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 8)); });
    std::vector<u32> seen;
    fake(fn(R.FMAP_execSceneModelCmd), [&](EeCtx* c) {
        seen.push_back(arg(c, 0));
        EXPECT_EQ(arg(c, 1), 0u);
        if (arg(c, 0) == a) st<u32>(c, a + 8, d);  // the record moves on to another list position
    });
    st<u32>(c, AREA + 128, a);
    st<u32>(c, a + 8, b), st<u32>(c, b + 8, 0), st<u32>(c, d + 8, 0);
    run(R.FMAP_execSceneModelAll);
    EXPECT_EQ(seen, (std::vector<u32>{a, d}));

    TW::areaHandle.set(c, tw, 0);
    calls.clear();
    run(R.FMAP_execSceneModelAll);
    EXPECT_TRUE(calls_to(fn(R.FMAP_maddress)).empty());
}

}  // namespace

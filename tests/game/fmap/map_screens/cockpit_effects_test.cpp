// The cockpit's effect models: set-up from the entry tables, the animation
// table, the key-frame callback and the pause pair.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/b3d/b3d.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

using E = CPT_EffectEntry;
using ER = CPT_EffectRec;
using AE = CPT_EffectAnimeEntry;

class CockpitEffectTest : public MapScreenFixture {
protected:
    static constexpr u32 REC = 0x1E80000, ARRAYS = 0x1E84000;
    static constexpr u32 AREA = 0x1E86000, REC_M = 0x1E87000, AN = REC_M + FMAP_ModelRec::anim;
    static constexpr s32 MODEL = 40;
    // The node matrix the 3-D layer hands out: up (2, 3, 4), at (5, 6, 7).
    static constexpr float UP[3] = {2, 3, 4}, AT[3] = {5, 6, 7};
    u32 next_array = ARRAYS;

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        // The kind switch as the code holds its cases: kind k reaches case k.
        for (u32 k = 0; k < 6; k++) wr32(c, at(S.CPT_EffectKindTbl) + 4 * k, fn(kind_case(k)));
        fake(dll_main_calls.B3D_ModelGetMatrix.addr, [](EeCtx* c) {
            u32 m = arg(c, 2);
            for (u32 k = 0; k < 64; k += 4) st<float>(c, m + k, 0.0f);
            for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 + 4 * k, UP[k]), st<float>(c, m + 32 + 4 * k, AT[k]);
        });
        for (u32 k = 0; k < 6; k++) put_words(at(S.CPT_EffectAnimeTbl) + 8 * k, {0xFFFFFFFFu, 0});
        for (u32 k = 0; k < ER::SIZE + 64; k += 4) wr32(c, REC + k, 0x55555555u);
    }
    static const Off& kind_case(u32 k) {
        const Off* cases[] = {&S.CPT_EffectModelAnimeCallback_case0, &S.CPT_EffectModelAnimeCallback_case1,
                              &S.CPT_EffectModelAnimeCallback_case2, &S.CPT_EffectModelAnimeCallback_case3,
                              &S.CPT_EffectModelAnimeCallback_case4, &S.CPT_EffectModelAnimeCallback_case5};
        return *cases[k];
    }
    u32 array(std::initializer_list<u32> words) {
        u32 a = next_array;
        put_words(a, words);
        next_array += 4 * (u32)words.size();
        return a;
    }
    // A record of the given entries (node, kind, keys, values) for MODEL,
    // ended by node -1, its counter at `frame`, running under animation index 1.
    struct Entry {
        s16 node;
        s8 kind;
        u32 keys, values;
    };
    void put_record(std::initializer_list<Entry> entries, s32 frame = 0) {
        put_words(REC, {(u32)MODEL, (u32)frame});
        u32 i = 0;
        for (const Entry& e : entries) {
            u32 a = E::at(REC, i++);
            for (u32 k = 0; k < E::SIZE; k += 4) wr32(c, a + k, 0);
            E::node.set(c, a, e.node), E::kind.set(c, a, e.kind), E::keys.set(c, a, e.keys), E::values.set(c, a, e.values);
        }
        E::node.set(c, E::at(REC, i), -1);
        put_words(at(S.CPT_EffectAnimeTbl) + 8, {(u32)MODEL, REC});
    }
    void callback(s32 slot = MODEL) { run(S.CPT_EffectModelAnimeCallback, {(u32)slot}); }
    s32 frame() { return ER::frame.get(c, REC); }
    // Each B3D_ScaleObject call: its factors and the up and at rows of the
    // matrix it scales.
    struct Scale {
        float f[3], up[3], at[3];
    };
    std::vector<Scale> scales;
    void log_scales() {
        fake(dll_main_calls.B3D_ScaleObject.addr, [this](EeCtx* c) {
            u32 m = arg(c, 0), v = arg(c, 1);
            Scale s;
            for (u32 k = 0; k < 3; k++)
                s.f[k] = ld<float>(c, v + 4 * k), s.up[k] = ld<float>(c, m + 16 + 4 * k), s.at[k] = ld<float>(c, m + 32 + 4 * k);
            scales.push_back(s);
        });
    }
    // The saved axis the stretch tests give their first entry.
    void save_axis() { put_words(E::at(REC, 0) + 4, {float_bits(9), float_bits(10), float_bits(11)}); }
};

TEST_F(CockpitEffectTest, InitFillsEntriesFromTheCockpitsTableAndSavesTheStretchedAxis) {
    put_words(at(S.CPT_EffectCountTbl), {1, 4, 0, 2});
    put_words(at(S.CPT_EffectSrcTblB), {0x00000107, 0x1E85000, 0x1E85100,   // node 7, kind 1 (at axis)
                                        0x00000009, 0x1E85010, 0x1E85110,   // node 9, kind 0 (up axis)
                                        0x00000203, 0x1E85020, 0x1E85120,   // node 3, kind 2 (U scroll)
                                        0x000004FF, 0x1E85030, 0x1E85130}); // node 255, kind 4 (alpha)
    run(S.CPT_EffectInit, {(u32)MODEL, 1, REC});
    EXPECT_EQ(ER::modelSlot.get(c, REC), MODEL);
    EXPECT_EQ(frame(), 0);
    const s16 nodes[] = {7, 9, 3, 255};
    const s8 kinds[] = {1, 0, 2, 4};
    for (u32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        u32 e = E::at(REC, i);
        EXPECT_EQ(E::node.get(c, e), nodes[i]);  // the node byte zero-extended
        EXPECT_EQ(E::kind.get(c, e), kinds[i]);
        EXPECT_EQ(E::key.get(c, e), 0);
        EXPECT_EQ(E::keys.get(c, e), 0x1E85000u + 16 * i);
        EXPECT_EQ(E::values.get(c, e), 0x1E85100u + 16 * i);
    }
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(ld<float>(c, E::at(REC, 0) + 4 + 4 * k), AT[k]);
        EXPECT_EQ(ld<float>(c, E::at(REC, 1) + 4 + 4 * k), UP[k]);
    }
    EXPECT_EQ(E::value.get(c, E::at(REC, 2)), 0.0f);
    EXPECT_EQ(rd32(c, E::at(REC, 3) + 4), 0x55555555u);  // alpha has no initial action
    auto got = calls_to(dll_main_calls.B3D_ModelGetMatrix.addr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ((s32)got[0].a[0], MODEL);
    EXPECT_EQ((s32)got[0].a[1], 7);
    EXPECT_EQ(E::node.get(c, E::at(REC, 4)), -1);
}

// The list ends after the last entry filled for every cockpit number, so a
// record that held a longer list before plays none of its stale entries;
// numbers the tables do not cover fill nothing; a count beyond the record's
// 20 entries stops at the record's end.
TEST_F(CockpitEffectTest, InitEndsTheListAfterTheFilledEntriesForEveryCockpitNumber) {
    put_words(at(S.CPT_EffectCountTbl), {2, 1, 0, 25, 3, 0, 0, 0, 0, 3});  // what lies past the four counts
    put_words(at(S.CPT_EffectSrcTblA), {0x00000405, 0, 0, 0x00000406, 0, 0});
    for (u32 i = 0; i < 20; i++) put_words(at(S.CPT_EffectSrcTblB) + 12 * i, {0x0400u + i, 0, 0});
    struct Case {
        s32 number;
        u32 filled;
    } cases[] = {{0, 2}, {2, 0}, {1, 1}, {3, 20}, {4, 0}, {9, 0}, {-1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        for (u32 a = REC; a < REC + ER::SIZE + 64; a += 4) wr32(c, a, 0x00010001u);  // stale nodes 1
        run(S.CPT_EffectInit, {(u32)MODEL, (u32)k.number, REC});
        for (u32 i = 0; i < k.filled; i++) EXPECT_EQ(E::kind.get(c, E::at(REC, i)), 4) << i;
        if (k.filled < 20) {
            EXPECT_EQ(E::node.get(c, E::at(REC, k.filled)), -1);
        }
        for (u32 a = REC + ER::SIZE; a < REC + ER::SIZE + 64; a += 4) ASSERT_EQ(rd32(c, a), 0x00010001u);
        EXPECT_EQ(ER::modelSlot.get(c, REC), MODEL);
    }
}

TEST_F(CockpitEffectTest, StartHangsTheCallbackAndStopTakesItOff) {
    u32 tbl = at(S.CPT_EffectAnimeTbl);
    EXPECT_EQ(run(S.CPT_StartEffectModelAnime, {2, 0xFFFFFFFFu, REC}), -1);
    EXPECT_EQ(rd32(c, tbl + 16), 0xFFFFFFFFu);
    EXPECT_EQ((u32)run(S.CPT_StartEffectModelAnime, {2, (u32)MODEL, REC}), model(MODEL));
    EXPECT_EQ(B3DModel::preRenderCB.get(c, model(MODEL)), fn(S.CPT_EffectModelAnimeCallback));
    EXPECT_EQ(AE::modelSlot.get(c, tbl + 16), MODEL);
    EXPECT_EQ(AE::rec.get(c, tbl + 16), REC);
    run(S.CPT_StopEffectModelAnime, {3});  // a free index
    EXPECT_EQ(B3DModel::preRenderCB.get(c, model(MODEL)), fn(S.CPT_EffectModelAnimeCallback));
    run(S.CPT_StopEffectModelAnime, {2});
    EXPECT_EQ(B3DModel::preRenderCB.get(c, model(MODEL)), 0u);
    EXPECT_EQ(AE::modelSlot.get(c, tbl + 16), -1);
    EXPECT_EQ(AE::rec.get(c, tbl + 16), 0u);
}

TEST_F(CockpitEffectTest, UpStretchInterpolatesFromTheSavedAxisWithoutCompounding) {
    log_scales();
    put_record({{4, 0, array({0, 60, 120}), array({100, 200, 100})}});
    save_axis();
    for (int f = 0; f <= 121; f++) callback();
    ASSERT_EQ(scales.size(), 122u);
    for (const Scale& s : scales) {
        EXPECT_EQ(s.f[0], 1.0f);
        EXPECT_EQ(s.f[2], 1.0f);
        // Every frame scales the saved axis, not the last frame's result.
        EXPECT_EQ(s.up[0], 9.0f);
        EXPECT_EQ(s.up[1], 10.0f);
        EXPECT_EQ(s.up[2], 11.0f);
    }
    EXPECT_EQ(scales[0].f[1], 1.0f);
    EXPECT_EQ(scales[30].f[1], 1.5f);
    EXPECT_EQ(scales[60].f[1], 2.0f);
    EXPECT_EQ(scales[120].f[1], 1.0f);  // frame 120 plays as frame 0
    EXPECT_EQ(frame(), 2);             // ... and frame 1 follows it, on key 1
    EXPECT_EQ(E::key.get(c, E::at(REC, 0)), 1);
    auto set = calls_to(dll_main_calls.B3D_ModelSetMatrix.addr);
    ASSERT_EQ(set.size(), 122u);
    EXPECT_EQ((s32)set[0].a[0], MODEL);
    EXPECT_EQ((s32)set[0].a[1], 4);
}

TEST_F(CockpitEffectTest, UScrollMovesByDifferencesAndJumpsBackOncePerCycle) {
    put_record({{2, 2, array({0, 120}), array({float_bits(0.0f), float_bits(1.0f)})}});
    for (int f = 0; f <= 120; f++) callback();
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 121u);
    EXPECT_EQ(uv[0].f[0], 0.0f);
    EXPECT_EQ(uv[1].f[0], 1.0f / 120.0f);
    EXPECT_EQ(uv[120].f[0], -(119.0f / 120.0f));
    for (auto& k : uv) EXPECT_EQ(k.f[1], 0.0f);
    EXPECT_EQ(E::value.get(c, E::at(REC, 0)), 0.0f);  // the offset equals the last value played
}

// One frame of every kind, and a kind outside 0..5 that only steps its key.
TEST_F(CockpitEffectTest, EachKindReachesItsActionThroughTheKindSwitch) {
    log_scales();
    u32 keys = array({0, 60, 120});
    put_record({{1, 1, keys, array({100, 300, 100})},
                {2, 3, keys, array({float_bits(0.0f), float_bits(0.5f), float_bits(0.0f)})},
                {3, 4, keys, array({0x100, 0x1FF, 0})},
                {5, 5, keys, array({float_bits(0.25f), float_bits(0.75f), float_bits(0.0f)})},
                {6, 7, keys, 0}},
               30);
    save_axis();
    for (u32 i = 0; i < 5; i++) E::key.set(c, E::at(REC, i), 1);
    callback();
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0].f[0], 1.0f);
    EXPECT_EQ(scales[0].f[1], 1.0f);
    EXPECT_EQ(scales[0].f[2], 2.0f);  // the at axis, from the saved one
    EXPECT_EQ(scales[0].at[0], 9.0f);
    EXPECT_EQ(scales[0].at[2], 11.0f);
    EXPECT_EQ(scales[0].up[0], UP[0]);
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 2u);
    EXPECT_EQ((s32)uv[0].a[1], 2);
    EXPECT_EQ(uv[0].f[0], 0.0f);
    EXPECT_EQ(uv[0].f[1], 0.25f);  // V scroll
    EXPECT_EQ((s32)uv[1].a[1], 5);
    EXPECT_EQ(uv[1].f[0], 0.25f);
    EXPECT_EQ(uv[1].f[1], 0.0f);  // stepped U
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ((u32)alpha[0].a[0], 0x7Fu);  // 0x100 + 0xFF/2, low byte
    EXPECT_EQ((s32)alpha[0].a[1], MODEL);
    EXPECT_EQ((s32)alpha[0].a[2], 3);
    EXPECT_EQ(frame(), 31);
}

// A kind-switch word naming other code, which leaves a0..a3 as it likes and
// jumps into a case: that case plays the entry the callback was on, the
// rest of the list and the counter follow once, and sp and s0 come back.
TEST_F(CockpitEffectTest, ACaseEnteredByAJumpGoesOnWithTheEntryItWasOn) {
    constexpr u32 OTHER = 0x1E8F000;
    wr32(c, at(S.CPT_EffectKindTbl) + 4 * 4, OTHER);
    u32 to = fn(kind_case(4));
    fake(OTHER, [to](EeCtx* c) {
        c->r[R_A0].d[0] = 9, c->r[R_A1].d[0] = 0, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0;
        jump(c, to);
    });
    put_record({{3, 4, array({0, 60, 120}), array({0, 200, 0})},
                {2, 2, array({0, 120}), array({float_bits(0.0f), float_bits(1.0f)})}},
               60);
    for (u32 i = 0; i < 2; i++) E::key.set(c, E::at(REC, i), 1);
    u32 sp = c->r[R_SP].w[0];
    c->r[R_S0].d[0] = 0x5150;
    callback();
    EXPECT_EQ(calls_to(OTHER).size(), 1u);
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_EQ((u32)alpha[0].a[0], 200u);  // key 2 reached at frame 60
    EXPECT_EQ((s32)alpha[0].a[1], MODEL);
    EXPECT_EQ((s32)alpha[0].a[2], 3);
    EXPECT_EQ(E::key.get(c, E::at(REC, 0)), 2);  // stepped once
    auto uv = calls_to(addr_of::B3D_TransformGeometryTextureUV);
    ASSERT_EQ(uv.size(), 1u);
    EXPECT_EQ(uv[0].f[0], 0.5f);
    EXPECT_EQ(frame(), 61);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(c->r[R_S0].d[0], 0x5150u);
}

TEST_F(CockpitEffectTest, PauseFreezesTheCounterButKeepsApplyingTheFrame) {
    put_record({{2, 4, array({0, 120}), array({0, 240})}}, 10);
    E::key.set(c, E::at(REC, 0), 1);
    wr32(c, at(S.CPT_EffectPauseFlag), 1);
    for (int f = 0; f < 3; f++) callback();
    EXPECT_EQ(frame(), 10);
    auto alpha = calls_to(addr_of::B3D_ModelSetMaterialAlpha);
    ASSERT_EQ(alpha.size(), 3u);
    for (auto& k : alpha) EXPECT_EQ((u32)k.a[0], 20u);
    wr32(c, at(S.CPT_EffectPauseFlag), 0);
    callback();
    EXPECT_EQ(frame(), 11);
}

TEST_F(CockpitEffectTest, CallbackFindsItsRecordByTheLowestEntryOfItsModel) {
    put_record({}, 5);
    put_words(at(S.CPT_EffectAnimeTbl) + 24, {(u32)MODEL, REC + 0x400});
    put_words(REC + 0x404, {70});
    callback();
    EXPECT_EQ(frame(), 6);  // an empty list still counts
    EXPECT_EQ(rd32(c, REC + 0x404), 70u);
    callback(MODEL + 1);    // no entry holds it
    EXPECT_EQ(frame(), 6);
    put_words(at(S.CPT_EffectAnimeTbl) + 8, {(u32)MODEL + 1, 0});  // an entry without a record
    callback(MODEL + 1);
    EXPECT_EQ(calls.size(), 0u);
}

// Two equal key frames make a zero divisor: the integer kinds stop at the
// compiler's division guard, the scroll kinds divide as the FPU does.
TEST_F(CockpitEffectTest, EqualKeysTrapInIntegerKindsAndSaturateInScrolls) {
    u32 keys = array({0, 60, 60, 120});
    put_record({{2, 2, keys, array({float_bits(0.0f), float_bits(1.0f), float_bits(2.0f), float_bits(0.0f)})}}, 60);
    E::key.set(c, E::at(REC, 0), 1);
    callback();
    EXPECT_EQ(E::value.get(c, E::at(REC, 0)), fpu_add(1.0f, fpu_div(0.0f, 0.0f)));  // 1 + (2 - 1) x 0 / 0
    put_record({{2, 4, keys, array({0, 100, 200, 0})}}, 60);
    E::key.set(c, E::at(REC, 0), 1);
    EXPECT_EXIT(callback(), ::testing::ExitedWithCode(1), "break at");
}

TEST_F(CockpitEffectTest, PausePairSetsEveryEffectModelsSpeedAndTheFlag) {
    fake(fn(S.CPT_SetModelAnimeSpeed));
    for (u32 on : {1u, 0u}) {
        calls.clear();
        run(on ? S.CPT_PauseOnEffectModelAnime : S.CPT_PauseOffEffectModelAnime);
        auto got = calls_to(fn(S.CPT_SetModelAnimeSpeed));
        std::vector<s32> ids;
        for (auto& k : got) {
            ids.push_back((s32)k.a[0]);
            EXPECT_EQ(k.f[0], on ? 0.0f : 1.0f);
        }
        std::vector<s32> want;
        for (s32 id = 1129; id <= 1139; id++) want.push_back(id);
        for (s32 id = 1169; id <= 1178; id++) want.push_back(id);
        EXPECT_EQ(ids, want);
        EXPECT_EQ(rd32(c, at(S.CPT_EffectPauseFlag)), on);
    }
}

TEST_F(CockpitEffectTest, SetModelAnimeSpeedChangesOnlyTheMotionsThatPlay) {
    FMAP_TaskWork::areaHandle.set(c, make_task(), 1);
    wr32(c, AREA + 128, 0x1E88000);
    fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
    fake(fn(R.FMAP_MdlSerch), [](EeCtx* c) {
        EXPECT_EQ((u32)arg(c, 0), 0x1E88000u);
        ret(c, arg<s32>(c, 2) == 1130 ? REC_M : 0u);
    });
    struct Case {
        s16 prev, cur;
        float want_prev, want_cur;
    } cases[] = {{-1, -1, 3.0f, 3.0f}, {5001, -1, 0.5f, 3.0f}, {-1, 5002, 3.0f, 0.5f}, {5001, 5002, 0.5f, 0.5f}};
    for (const Case& k : cases) {
        FMAP_AnimeState::motion.set(c, AN, k.prev), FMAP_AnimeState::nextMotion.set(c, AN, k.cur);
        FMAP_AnimeState::speed.set(c, AN, 3.0f), FMAP_AnimeState::nextSpeed.set(c, AN, 3.0f);
        call(c, 0, fn(S.CPT_SetModelAnimeSpeed), 1130, 0.5f);
        call(c, 0, fn(S.CPT_SetModelAnimeSpeed), 1131, 7.0f);  // no record: nothing
        EXPECT_EQ(ld<float>(c, REC_M + 96), k.want_prev);
        EXPECT_EQ(ld<float>(c, REC_M + 104), k.want_cur);
    }
}

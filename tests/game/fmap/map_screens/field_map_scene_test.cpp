// The field map's scene: its layers, cameras and models, both layouts of
// tiles and markers, and the tear-down of what each built.
#include <gtest/gtest.h>

#include <map>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
// A model as the set-up left it: the pack entry it was read from, its
// render group, its position and the scale vector applied to it (none: 0).
struct Placed {
    s32 entry;
    s8 group;
    float x, y, z;
    char scale;
};
bool operator==(const Placed& a, const Placed& b) {
    return a.entry == b.entry && a.group == b.group && a.x == b.x && a.y == b.y && a.z == b.z && a.scale == b.scale;
}
std::ostream& operator<<(std::ostream& o, const Placed& p) {
    return o << "{entry " << p.entry << " group " << (int)p.group << " at " << p.x << ", " << p.y << ", " << p.z
             << " scale " << (p.scale ? p.scale : '-') << "}";
}
}  // namespace

class FieldMapSceneTest : public MapScreenFixture {
protected:
    static constexpr u32 BLOCK = 0x1000000, PACK = BLOCK + 8, PLAYER = 0x1010000;
    static constexpr u32 ENTRY0 = 0x200, ENTRY_STEP = 0x10;

    void SetUp() override {
        MapScreenFixture::SetUp();
        fakes();
        put_text(at(S.GM_FGMapRefName), "FLD");
        put_text(BLOCK, "FGM");
        for (u32 n = 0; n < 71; n++) wr32(c, PACK + 12 + 4 * n, ENTRY0 + ENTRY_STEP * n);
        fake(at(S.FMAP_PlayerWorkGet), [](EeCtx* c) { ret(c, PLAYER); });
        st<float>(c, PLAYER + 32, 1234.5f), st<float>(c, PLAYER + 40, 678.25f);
        GlbShipPlace.set(c, 0, 4321.0f), GlbShipPlace.set(c, 2, 876.5f);
        // Each scale vector's x tells which one it is.
        const Off* scales[4] = {&S.GM_FGMapScaleA, &S.GM_FGMapScaleB, &S.GM_FGMapScaleC, &S.GM_FGMapScaleD};
        for (u32 k = 0; k < 4; k++)
            for (u32 i = 0; i < 3; i++) st<float>(c, at(*scales[k]) + 4 * i, (float)('A' + k) + 0.5f * (float)i);
        layout_a_tables();
        layout_b_tables();
    }

    // The fake 3-D layer, a fresh log and the scale vectors applied.
    void fakes() {
        b3d_fakes();
        calls.clear(), scaled.clear();
        fake(dll_main_calls.B3D_ScaleObject.addr, [this](EeCtx* c) {
            scaled[(u32)arg(c, 0)] = (char)(s32)ld<float>(c, arg(c, 1));
            EXPECT_EQ(arg<s32>(c, 2), 0);
            ret(c, 1);
        });
    }

    // Layout A: tiles 0..7 down column 0 (tile 0 at the corner), 8..14 along
    // row 0, the rest inside; markers of entry 4 with second places in rows
    // 5 and 20. So 16 copies and 2 second places: every slot of the plan.
    void layout_a_tables() {
        u32 t = at(S.GM_FGMapTileTblA);
        s32 i = 0;
        for (s32 r = 0; r < 8; r++, i++) put(t + 2 * (u32)i, {0, (u8)r});
        for (s32 col = 1; col < 8; col++, i++) put(t + 2 * (u32)i, {(u8)col, 0});
        for (s32 r = 1; i < 57; r++)
            for (s32 col = 1; col < 14 && i < 57; col++, i++) put(t + 2 * (u32)i, {(u8)col, (u8)r});
        for (u32 k = 0; k < 14; k++) mark(at(S.GM_FGMapMarkTblM3) + 8 * k, 1000.0f + (float)k, 2000.0f + (float)k);
        for (u32 k = 0; k < 27; k++) {
            u32 m = at(S.GM_FGMapMarkTblM4A) + 16 * k;
            mark(m, 3000.0f + (float)k, 4000.0f + (float)k);
            bool second = k == 5 || k == 20;
            mark(m + 8, second ? 5000.0f + (float)k : -1.0f, second ? 6000.0f + (float)k : 0.0f);
        }
    }
    // Layout B: tiles 0..2 down column 0 (three copies), the rest beside them.
    void layout_b_tables() {
        u32 t = at(S.GM_FGMapTileTblB);
        for (u32 i = 0; i < 12; i++) put(t + 2 * i, {(u8)(i < 3 ? 0 : 1 + i % 4), (u8)(i < 3 ? i : i / 4)});
        for (u32 k = 0; k < 27; k++) mark(at(S.GM_FGMapMarkTblM4B) + 8 * k, 7000.0f + (float)k, 8000.0f + (float)k);
        for (u32 k = 0; k < 2; k++) mark(at(S.GM_FGMapMarkTblM13) + 8 * k, 9000.0f + (float)k, 9500.0f + (float)k);
    }
    void mark(u32 m, float x, float z) { st<float>(c, m, x), st<float>(c, m + 4, z); }

    void build(const char* variant) {
        put_text(BLOCK + 4, variant);
        run(S.GM_SetFGMap, {BLOCK});
    }
    // The models the set-up made, by slot, from the 3-D layer's log: each
    // slot's last read.
    std::map<s32, Placed> placed() const {
        std::map<s32, Placed> out;
        for (const FakeCall& k : calls_to(dll_main_calls.B3D_SetModel.addr)) {
            s32 slot = (s32)k.a[2];
            EXPECT_EQ((s32)k.a[1], -1) << "slot " << slot << " reads its own textures";
            u32 m = model(slot), mx = model_matrix(slot);
            auto s = scaled.find(mx);
            out[slot] = {(s32)(((u32)k.a[0] - PACK - ENTRY0) / ENTRY_STEP), (s8)rd8(c, m + 8), ld<float>(c, mx + 48),
                         ld<float>(c, mx + 52), ld<float>(c, mx + 56), s == scaled.end() ? '\0' : s->second};
        }
        return out;
    }
    std::set<s32> deleted() const {
        std::set<s32> out;
        for (const FakeCall& k : calls_to(dll_main_calls.B3D_DelModel.addr)) out.insert((s32)k.a[0]);
        return out;
    }
    size_t reads_of(s32 slot) const {
        size_t n = 0;
        for (const FakeCall& k : calls_to(dll_main_calls.B3D_SetModel.addr)) n += (s32)k.a[2] == slot;
        return n;
    }

    std::map<u32, char> scaled;  // model matrix -> the scale vector applied
};

TEST_F(FieldMapSceneTest, LayersCamerasAndFadeLayerAreBuiltHidden) {
    build("FLD");
    std::vector<s32> scenes;
    for (const FakeCall& k : calls_to(dll_main_calls.B3D_MakeSceneSpace.addr)) {
        scenes.push_back((s32)k.a[2]);
        EXPECT_EQ((u32)k.a[0], at(S.GM_FGMapBoxMax));
        EXPECT_EQ((u32)k.a[1], at(S.GM_FGMapBoxMin));
    }
    EXPECT_EQ(scenes, (std::vector<s32>{4, 6, 5}));
    EXPECT_EQ(live.cameras, (std::set<s32>{19, 20, 21, 22}));
    const s32 layer_scene[3] = {4, 5, 6};
    for (s32 n = 19; n <= 21; n++) {
        SCOPED_TRACE(n);
        u32 cam = camera(n), mx = camera_matrix(n);
        EXPECT_EQ((s8)rd8(c, cam + 17), layer_scene[n - 19]);
        EXPECT_EQ((s16)rd16(c, cam + 18), -1);
        EXPECT_EQ(rd16(c, cam + 32) & 1, 0) << "not drawn";
        EXPECT_EQ(ld<float>(c, mx + 48), 0.0f);
        EXPECT_EQ(ld<float>(c, mx + 52), 80.0f);
        EXPECT_EQ(ld<float>(c, mx + 56), 0.0f);
        EXPECT_EQ(ld<float>(c, cam + 52), 1.0f);
        EXPECT_EQ(ld<float>(c, cam + 56), 2000.0f);
        EXPECT_EQ(ld<float>(c, cam + 68), 0.0f);
        EXPECT_EQ(ld<float>(c, cam + 72), 0.00699f);
    }
    // Each layer camera a quarter turn, then a half turn, pre-concatenated.
    auto rot = calls_to(dll_main_calls.B3D_RotateObject.addr);
    ASSERT_EQ(rot.size(), 6u);
    for (u32 i = 0; i < 6; i++) {
        EXPECT_EQ((u32)rot[i].a[0], camera_matrix(19 + (s32)i / 2));
        EXPECT_EQ((u32)rot[i].a[1], at(S.GM_FGMapCameraPivot));
        EXPECT_EQ((u32)rot[i].a[2], at(i % 2 ? S.GM_FGMapCameraAxis2 : S.GM_FGMapCameraAxis1));
        EXPECT_EQ((s32)rot[i].a[3], 0);
        EXPECT_EQ(rot[i].f[0], i % 2 ? 0.5f : 0.25f);
    }
    // The fade layer: depth cleared, no scene, not drawn.
    u32 fade = camera(22);
    EXPECT_EQ(rd16(c, fade + 32), 0x0002);
    EXPECT_EQ((s8)rd8(c, fade + 17), -1);
    EXPECT_EQ((s16)rd16(c, fade + 18), -1);
    EXPECT_EQ(ld<float>(c, fade + 56), 2000.0f);
    EXPECT_EQ(ld<float>(c, fade + 72), 0.00699f);
}

// The party at the player's place, the vehicle at the saved field place,
// the rest at fixed places; model 81 stands and scales by the layout.
TEST_F(FieldMapSceneTest, FixedModelsFollowTheSlotPlanOfEachLayout) {
    for (const char* variant : {"FLD", "FLB"}) {
        SCOPED_TRACE(variant);
        fakes();
        bool a = variant[2] == 'D';
        build(variant);
        EXPECT_EQ(rd8(c, at(S.GM_FGMapLayout)), a ? 0 : 1);
        std::map<s32, Placed> got = placed();
        const std::pair<s32, Placed> plan[] = {
            {82, {0, 4, 1234.5f, 0.0f, 678.25f, 0}},
            {83, {1, 4, 4321.0f, 0.0f, 876.5f, 0}},
            {84, {2, 4, 4321.0f, 0.0f, 876.5f, 0}},
            {74, {5, 6, 3590.0f, 4.0f, 2240.0f, 'A'}},
            {75, {6, 6, 3590.0f, 4.1f, 2240.0f, 'A'}},
            {76, {7, 6, 3590.0f, 4.1f, 2240.0f, 'A'}},
            {77, {8, 6, 3590.0f, 4.1f, 2240.0f, 'A'}},
            {78, {9, 5, 3610.0f, 2.0f, 5000.0f, 'B'}},
            {79, {10, 5, 3610.0f, 2.0f, 5000.0f, 'B'}},
            {80, {11, 4, 3590.0f, 4.0f, 2290.0f, 'A'}},
            {81, a ? Placed{12, 4, 3590.0f, 0.0f, 2290.0f, 'C'} : Placed{12, 4, 3536.0f, 0.0f, 2240.0f, 'D'}},
        };
        for (const auto& [slot, want] : plan) {
            EXPECT_EQ(got[slot], want) << "model " << slot;
            EXPECT_EQ(rd16(c, model(slot) + 14), 0) << "model " << slot << " is not drawn";
        }
    }
}

TEST_F(FieldMapSceneTest, LayoutATilesWrapCopiesAndMarkers) {
    build("FLD");
    std::map<s32, Placed> got = placed();
    // The corner tile and its two copies, the column copy first.
    EXPECT_EQ(got[128], (Placed{14, 4, 300.0f, 0.0f, 300.0f, 0}));
    EXPECT_EQ(got[185], (Placed{14, 4, 8700.0f, 0.0f, 300.0f, 0}));
    EXPECT_EQ(got[186], (Placed{14, 4, 300.0f, 0.0f, 5100.0f, 0}));
    // Further down column 0 and along row 0.
    EXPECT_EQ(got[129], (Placed{15, 4, 300.0f, 0.0f, 900.0f, 0}));
    EXPECT_EQ(got[187], (Placed{15, 4, 8700.0f, 0.0f, 900.0f, 0}));
    EXPECT_EQ(got[136], (Placed{22, 4, 900.0f, 0.0f, 300.0f, 0}));
    EXPECT_EQ(got[193], (Placed{21, 4, 8700.0f, 0.0f, 4500.0f, 0}));
    EXPECT_EQ(got[194], (Placed{22, 4, 900.0f, 0.0f, 5100.0f, 0}));
    EXPECT_EQ(got[200], (Placed{28, 4, 4500.0f, 0.0f, 5100.0f, 0}));
    EXPECT_EQ(got[184], (Placed{70, 4, 2100.0f, 0.0f, 2700.0f, 0}));
    EXPECT_EQ(got[85], (Placed{3, 4, 1000.0f, 0.0f, 2000.0f, 0}));
    EXPECT_EQ(got[98], (Placed{3, 4, 1013.0f, 0.0f, 2013.0f, 0}));
    EXPECT_EQ(got[99], (Placed{4, 4, 3000.0f, 0.0f, 4000.0f, 0}));
    EXPECT_EQ(got[125], (Placed{4, 4, 3026.0f, 0.0f, 4026.0f, 0}));
    EXPECT_EQ(got[126], (Placed{4, 4, 5005.0f, 0.0f, 6005.0f, 0}));
    EXPECT_EQ(got[127], (Placed{4, 4, 5020.0f, 0.0f, 6020.0f, 0}));
    std::set<s32> want{74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84};
    for (s32 n = 85; n <= 200; n++) want.insert(n);
    EXPECT_EQ(live.models, want);
}

TEST_F(FieldMapSceneTest, LayoutBTilesColumnAndFixedCopiesAndMarkers) {
    build("FLB");
    std::map<s32, Placed> got = placed();
    EXPECT_EQ(got[128], (Placed{14, 4, 300.0f, 0.0f, 300.0f, 0}));
    EXPECT_EQ(got[148], (Placed{14, 4, 2700.0f, 0.0f, 300.0f, 0}));
    EXPECT_EQ(got[150], (Placed{16, 4, 2700.0f, 0.0f, 1500.0f, 0}));
    EXPECT_EQ(got[139], (Placed{25, 4, 2700.0f, 0.0f, 1500.0f, 0}));
    EXPECT_EQ(got[151], (Placed{14, 4, 300.0f, 0.0f, 2100.0f, 0}));
    EXPECT_EQ(got[152], (Placed{14, 4, 2700.0f, 0.0f, 2100.0f, 0}));
    EXPECT_EQ(got[153], (Placed{25, 4, -300.0f, 0.0f, 1500.0f, 0}));
    EXPECT_EQ(got[154], (Placed{25, 4, 2100.0f, 0.0f, -300.0f, 0}));
    EXPECT_EQ(got[99], (Placed{4, 4, 7000.0f, 0.0f, 8000.0f, 0}));
    EXPECT_EQ(got[125], (Placed{4, 4, 7026.0f, 0.0f, 8026.0f, 0}));
    EXPECT_EQ(got[85], (Placed{13, 4, 9000.0f, 0.0f, 9500.0f, 0}));
    EXPECT_EQ(got[86], (Placed{13, 4, 9001.0f, 0.0f, 9501.0f, 0}));
    std::set<s32> want{74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86};
    for (s32 n = 99; n <= 125; n++) want.insert(n);
    for (s32 n = 128; n <= 139; n++) want.insert(n);
    for (s32 n = 148; n <= 154; n++) want.insert(n);
    EXPECT_EQ(live.models, want);
}

// The tear-down deletes every model the layout built and no other, and
// leaves the layout it recorded.
TEST_F(FieldMapSceneTest, TearDownDeletesExactlyWhatEachLayoutBuilt) {
    for (const char* variant : {"FLD", "FLB"}) {
        SCOPED_TRACE(variant);
        fakes();
        build(variant);
        std::set<s32> built = live.models;
        run(S.GM_EndFGMap);
        EXPECT_TRUE(live.scenes.empty());
        EXPECT_TRUE(live.cameras.empty());
        EXPECT_TRUE(live.models.empty());
        EXPECT_EQ(deleted(), built);
        EXPECT_EQ(rd8(c, at(S.GM_FGMapLayout)), variant[2] == 'D' ? 0 : 1);
    }
}

// Tables with more copies than the slots they share: the copies stop at
// the last slot of their range, so nothing lands beyond it or on a tile,
// and the tear-down leaves nothing behind.
TEST_F(FieldMapSceneTest, CopiesStopWhereTheirSlotsRunOut) {
    u32 ta = at(S.GM_FGMapTileTblA), tb = at(S.GM_FGMapTileTblB);
    for (u32 i = 0; i < 57; i++) put(ta + 2 * i, {0, (u8)(i % 8)});  // 57 column copies, 8 row copies
    for (u32 k = 0; k < 27; k++) st<float>(c, at(S.GM_FGMapMarkTblM4A) + 16 * k + 8, 100.0f);
    for (u32 i = 0; i < 12; i++) put(tb + 2 * i, {0, (u8)i});  // 12 column copies
    for (const char* variant : {"FLD", "FLB"}) {
        SCOPED_TRACE(variant);
        fakes();
        build(variant);
        bool a = variant[2] == 'D';
        EXPECT_EQ(live.models.rbegin() != live.models.rend() ? *live.models.rbegin() : 0, a ? 200 : 154);
        EXPECT_EQ(reads_of(128), 1u) << "tile 128 is read once";
        if (a) {
            EXPECT_EQ(placed()[200], (Placed{27, 4, 8700.0f, 0.0f, 3300.0f, 0}));
        } else {
            EXPECT_EQ(placed()[150], (Placed{16, 4, 2700.0f, 0.0f, 1500.0f, 0}));
            EXPECT_EQ(placed()[151], (Placed{14, 4, 300.0f, 0.0f, 2100.0f, 0}));
            EXPECT_EQ(placed()[154], (Placed{25, 4, 2100.0f, 0.0f, -300.0f, 0}));
        }
        run(S.GM_EndFGMap);
        EXPECT_TRUE(live.models.empty());
    }
}

// A model whose stream does not load is not placed: its slot's record is
// left as it stands, and the copy after it still takes the next slot.
TEST_F(FieldMapSceneTest, AModelThatDoesNotLoadIsLeftAlone) {
    const std::set<s32> failing{82, 185};
    fake(dll_main_calls.B3D_SetModel.addr, [&](EeCtx* c) {
        s32 n = arg<s32>(c, 2);
        if (failing.count(n)) return ret(c, -1);
        wr8(c, model(n) + 8, 0xFF);
        wr32(c, model(n) + 20, model_matrix(n));
        ret(c, n);
    });
    for (s32 n : failing) wr8(c, model(n) + 8, 0x7E), wr32(c, model(n) + 20, 0);
    build("FLD");
    for (s32 n : failing) {
        EXPECT_EQ(rd8(c, model(n) + 8), 0x7E) << "model " << n;
        EXPECT_EQ(rd32(c, model(n) + 20), 0u) << "model " << n;
    }
    std::map<s32, Placed> got = placed();
    EXPECT_EQ(got[83], (Placed{1, 4, 4321.0f, 0.0f, 876.5f, 0}));
    EXPECT_EQ(got[186], (Placed{14, 4, 300.0f, 0.0f, 5100.0f, 0}));
}

// The road of a field area: the area set-up meets the field-map block and
// builds the scene, a window fades in over its layers and closes the fade,
// and the tear-down the field task runs for map kind 1 leaves no slot.
TEST_F(FieldMapSceneTest, FieldAreaRoadBuildsFadesAndTearsDownToNothing) {
    const u32 AREA = 0x1A10000;
    u32 w = make_task();
    st<s16>(c, w + 104, 5);
    fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 5 ? AREA : 0xFFFFFFFFu); });
    fake(fn(event().FMAP_StrEqual), [this](EeCtx* c) { ret(c, text(arg(c, 0), 16) == text(arg(c, 1), 16) ? 1 : 0); });
    put_entry_names();
    put_text(BLOCK + 4, "FLD");
    run(R.FMAP_setupArea, {BLOCK, 0x1000, 7, 0xFFFF});
    EXPECT_EQ(ld<u8>(c, w + 244), 1);
    EXPECT_EQ(rd8(c, at(S.GM_FGMapLayout)), 0);
    EXPECT_EQ(live.scenes, (std::set<s32>{4, 5, 6}));
    EXPECT_EQ(live.models.size(), 11u + 14 + 27 + 2 + 57 + 16);

    init_tasks();
    run(S.GM_SetPanelPrim, {1721, 19, 0, 0, 512, 448});
    run(S.GM_OpenFade, {1});
    int frames = 0;
    while (run(S.GM_CheckFadeEnd) == 0 && frames < 20) frame(), frames++;
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(rd8(c, prim(1720) + 27), 0);
    run(S.GM_CloseFade);
    EXPECT_EQ(rd16(c, camera(22) + 32) & 1, 0);
    EXPECT_EQ(linked, std::set<s32>{1721});

    run(S.GM_EndFGMap);
    EXPECT_TRUE(live.scenes.empty());
    EXPECT_TRUE(live.cameras.empty());
    EXPECT_TRUE(live.models.empty());
}

// The dungeon map scene: the dungeon index search, the scene built from a
// dungeon-map block and its removal.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
constexpr u32 BLOCK = 0x1000000;
// A merged file's entry k lies at ENTRY_AT + 0x10 * k from the file's start.
constexpr u32 ENTRY_AT = 0x400, ENTRIES = 56;
}  // namespace

class DungeonSceneTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        for (u32 k = 0; k < 47 * 36; k++) wr32(c, at(S.GM_DGMapRoomMapTable) + 4 * k, 0xFFFFFFFFu);
    }
    // Row n of the room-map table: these map numbers, then -1.
    void row(s32 n, const std::vector<s32>& maps) {
        for (size_t j = 0; j < maps.size(); j++) wr32(c, at(S.GM_DGMapRoomMapTable) + 144 * (u32)n + 4 * (u32)j, (u32)maps[j]);
    }
    void grid(s32 n, float x0, float z0, s16 x, s16 z) {
        u32 r = at(S.GM_DGMapGridTable) + 12 * (u32)n;
        st<float>(c, r, x0), st<float>(c, r + 4, z0), st<s16>(c, r + 8, x), st<s16>(c, r + 10, z);
    }
    // A dungeon-map block of `rooms` room records (word k of record r is
    // tag + 16 * r + k) and its merged file; gives the merged file's address.
    u32 block(u32 at_addr, u32 rooms, u32 tag) {
        for (u32 r = 0; r < rooms; r++)
            for (u32 k = 0; k < 6; k++) wr32(c, at_addr + 4 + 24 * r + 4 * k, tag + 16 * r + k);
        u32 merged = at_addr + 4 + 24 * rooms;
        for (u32 e = 0; e < ENTRIES; e++) wr32(c, merged + 12 + 4 * e, ENTRY_AT + 0x10 * e);
        return merged;
    }
    // Model slot -> the merged-file entry each B3D_SetModel read.
    std::map<s32, u32> models_from(u32 merged) const {
        std::map<s32, u32> out;
        for (const FakeCall& f : calls_to(dll_main_calls.B3D_SetModel.addr))
            out[(s32)f.a[2]] = ((u32)f.a[0] - merged - ENTRY_AT) / 0x10;
        return out;
    }
    static std::set<s32> slots(std::initializer_list<std::pair<s32, s32>> ranges) {
        std::set<s32> out;
        for (auto [lo, hi] : ranges)
            for (s32 s = lo; s <= hi; s++) out.insert(s);
        return out;
    }
    float pos(s32 model_slot, u32 k) { return ld<float>(c, model_matrix(model_slot) + 48 + 4 * k); }
    u8 ready() { return rd8(c, at(S.GM_DGMapReady)); }
};

TEST_F(DungeonSceneTest, TheLowestRowHoldingTheMapNumberIsItsDungeon) {
    std::vector<s32> full(36);
    for (s32 j = 0; j < 36; j++) full[j] = 700 + j;
    row(0, full);               // 36 rooms: no end mark
    row(1, {10, 11});
    row(2, {20, -1, 77});       // a word after the end mark
    row(5, {11});
    wr32(c, at(S.GM_DGMapRoomMapTable) + 144 * 46 + 4 * 35, 900);  // the table's last word
    struct Case {
        u32 map;
        s32 index;
    } cases[] = {{735, 0}, {11, 1}, {77, 2}, {0xFFFF, 1}, {0x1000B, 1}, {900, 46}, {12, -1}};
    for (const Case& k : cases) EXPECT_EQ(run(S.GM_FindDGMapIndex, {k.map}), k.index) << k.map;
}

// A row of 36 rooms reads 36 room records and loads the last entries of the
// merged file; the scene goes with GM_EndDGMap.
TEST_F(DungeonSceneTest, ThirtySixRoomsLoadEntriesTwentyToFiftyFive) {
    std::vector<s32> full(36);
    for (s32 j = 0; j < 36; j++) full[j] = 300 + j;
    row(3, full);
    grid(3, 0, 0, 0, 0);
    u32 merged = block(BLOCK, 36, 0x40000000);
    EXPECT_EQ(merged, BLOCK + 4 + 864);
    GlbMapEntranceNo.set(c, -2);
    run(S.GM_SetDGMap, {BLOCK, 0x10000 + 335});  // the low 16 bits name the map
    auto from = models_from(merged);
    for (s32 i = 0; i < 36; i++) {
        EXPECT_EQ(from[172 + i], 20u + (u32)i);
        EXPECT_EQ(rd8(c, model(172 + i) + 8), 4);
    }
    EXPECT_EQ(rd32(c, at(S.GM_DGMapRoomTable) + 35 * 24 + 20), 0x40000000u + 16 * 35 + 5);
    EXPECT_EQ(ld<s32>(c, at(S.GM_DGMapCurMapNo)), 0x10000 + 335);
    EXPECT_EQ(ld<s32>(c, at(S.GM_DGMapEntranceNo)), -2);
    EXPECT_EQ(ready(), 1);
    run(S.GM_EndDGMap);
    EXPECT_TRUE(live.models.empty() && live.cameras.empty() && live.scenes.empty());
    EXPECT_EQ(ready(), 0);
}

// The models of a set-up and what its tear-down deletes, by the dungeon's
// rows: the room count and the grid counts, each grid count clamped to the
// slot plan's 45 X-row and 30 Z-row models.
TEST_F(DungeonSceneTest, TearDownDeletesExactlyWhatTheSetUpBuilt) {
    const std::set<s32> fixed = slots({{74, 79}, {155, 162}, {165, 171}});
    struct Case {
        const char* what;
        std::vector<s32> maps;
        s16 x, z;
        std::set<s32> rooms_and_grid;
    } cases[] = {
        {"two rooms, a grid", {40, 41}, 2, 3, slots({{172, 173}, {80, 81}, {125, 127}})},
        {"first word -1", {}, 1, 1, slots({{80, 80}, {125, 125}})},
        {"no grid", {40}, 0, -4, slots({{172, 172}})},
        {"counts beyond the slot plan", {40}, 50, 31, slots({{172, 172}, {80, 124}, {125, 154}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        row(7, k.maps);
        grid(7, 0, 0, k.x, k.z);
        u32 merged = block(BLOCK, (u32)k.maps.size(), 0x3F800000);
        wr8(c, at(S.GM_DGMapReady), 1);
        run(S.GM_SetDGMapData, {BLOCK, 7});
        std::set<s32> want = fixed;
        want.insert(k.rooms_and_grid.begin(), k.rooms_and_grid.end());
        EXPECT_EQ(live.models, want);
        EXPECT_EQ(calls_to(dll_main_calls.B3D_SetModel.addr).size(), want.size());  // no slot made twice
        EXPECT_EQ(models_from(merged)[156], 0u);  // the merged file follows the room records
        EXPECT_EQ(ready(), 1);
        run(S.GM_EndDGMapData, {7});
        EXPECT_TRUE(live.models.empty() && live.cameras.empty() && live.scenes.empty());
        EXPECT_EQ(calls_to(dll_main_calls.B3D_DelModel.addr).size(), want.size());
        EXPECT_EQ(ready(), 1);  // only GM_EndDGMap clears it
        row(7, std::vector<s32>(36, -1));
    }
}

// A map number that no row holds has index -1: the set-up and the tear-down
// read no row for it (the words before the table are no dungeon's rooms).
TEST_F(DungeonSceneTest, AMapNumberNoRowHoldsBuildsNoRoomsOrGrid) {
    for (u32 k = 0; k < 36 * 24; k += 4) wr32(c, at(S.GM_DGMapRoomTable) + k, 0);
    run(S.GM_SetDGMap, {BLOCK, 999});
    EXPECT_EQ(live.models, slots({{74, 79}, {155, 162}, {165, 171}}));
    EXPECT_EQ(ready(), 1);
    run(S.GM_EndDGMap);
    EXPECT_TRUE(live.models.empty() && live.cameras.empty() && live.scenes.empty());
}

// What the models and cameras are given: scene, translation, scale.
TEST_F(DungeonSceneTest, ModelsAndCamerasAreSetAsThePlanSays) {
    row(2, {50});
    grid(2, -300.5f, 1000.25f, 2, 2);
    st<float>(c, at(S.GM_DGMapBoxUpper), 5000.0f);
    u32 merged = block(BLOCK, 1, 0);
    run(S.GM_SetDGMap, {BLOCK, 50});
    // Scenes 4, 6, 5 over the one box.
    auto scenes = calls_to(dll_main_calls.B3D_MakeSceneSpace.addr);
    ASSERT_EQ(scenes.size(), 3u);
    constexpr std::array scene_order{4, 6, 5};
    for (size_t k = 0; k < 3; k++) {
        EXPECT_EQ(scenes[k].a[0], at(S.GM_DGMapBoxUpper));
        EXPECT_EQ(scenes[k].a[1], at(S.GM_DGMapBoxLower));
        EXPECT_EQ((s32)scenes[k].a[2], scene_order[k]);
    }
    // Render groups and translations.
    struct M {
        s32 slot, group;
        float x, y, z;
    } placed[] = {{172, 4, 0, 0, 0},       {74, 6, 3603, 5, 2202},     {77, 6, 3603, 6, 2190},
                  {79, 5, 3610, 0, 5000},  {80, 4, -300.5f, 0, 0},     {81, 4, -100.5f, 0, 0},
                  {126, 4, 0, 0, 1200.25f}, {155, 4, 0, 0, 0},         {156, 4, 0, 0, 0}};
    for (const M& m : placed) {
        EXPECT_EQ(ld<s8>(c, model(m.slot) + 8), m.group) << m.slot;
        EXPECT_EQ(pos(m.slot, 0), m.x) << m.slot;
        EXPECT_EQ(pos(m.slot, 1), m.y) << m.slot;
        EXPECT_EQ(pos(m.slot, 2), m.z) << m.slot;
    }
    EXPECT_EQ(models_from(merged)[166], 14u);
    EXPECT_EQ(models_from(merged)[162], 13u);
    // Scales, pre-concatenated; the markers keep their unit matrices.
    std::map<s32, u32> scaled;
    for (const FakeCall& f : calls_to(dll_main_calls.B3D_ScaleObject.addr)) {
        EXPECT_EQ(f.a[2], 0u);
        scaled[(s32)((u32)f.a[0] - MATRICES) / 64] = (u32)f.a[1];
    }
    std::map<s32, u32> want{{74, at(S.GM_DGMapLegendScale)}, {75, at(S.GM_DGMapLegendScale)},
                            {76, at(S.GM_DGMapLegendScale)}, {77, at(S.GM_DGMapLegendScale)},
                            {78, at(S.GM_DGMapBackScale)},   {79, at(S.GM_DGMapBackScale)},
                            {80, at(S.GM_DGMapGridXScale)},  {81, at(S.GM_DGMapGridXScale)},
                            {125, at(S.GM_DGMapGridZScale)}, {126, at(S.GM_DGMapGridZScale)},
                            {155, at(S.GM_DGMapOverlayScale)}};
    EXPECT_EQ(scaled, want);

    // Cameras: all created switched off; scene, clip, view window.
    struct Cam {
        s32 slot, scene;
        u16 flags;
        float vw_x, vw_y, y;
    } cams[] = {{19, 4, 0, 1.0f, 1.0f, 80.0f},
                {20, 5, 0, 53.6486f, 43.5493f, 80.0f},
                {21, 6, 0, 53.6486f, 43.5493f, 80.0f},
                {22, -1, 2, 1.0f, 1.0f, 0.0f}};
    for (const Cam& k : cams) {
        u32 r = camera(k.slot);
        EXPECT_EQ(ld<s8>(c, r + 17), k.scene) << k.slot;
        EXPECT_EQ(ld<s16>(c, r + 18), -1) << k.slot;
        EXPECT_EQ(rd16(c, r + 32), k.flags) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 52), 1.0f) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 56), 2000.0f) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 68), 0.0f) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 72), 0.0f) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 60), k.vw_x) << k.slot;
        EXPECT_EQ(ld<float>(c, r + 64), k.vw_y) << k.slot;
        EXPECT_EQ(ld<float>(c, camera_matrix(k.slot) + 52), k.y) << k.slot;
    }
    EXPECT_EQ(ld<float>(c, camera_matrix(21) + 56), 2207.0f);
    EXPECT_EQ(ld<s16>(c, camera(19) + 34), -1);
    // Each map camera: a quarter turn, then a half turn, about the pivot.
    auto turns = calls_to(dll_main_calls.B3D_RotateObject.addr);
    ASSERT_EQ(turns.size(), 6u);
    constexpr std::array turned{19, 19, 20, 20, 21, 21};
    for (size_t k = 0; k < 6; k++) {
        EXPECT_EQ(turns[k].a[0], camera_matrix(turned[k]));
        EXPECT_EQ(turns[k].a[1], at(S.GM_DGMapTurnPivot));
        EXPECT_EQ(turns[k].a[2], at(k % 2 ? S.GM_DGMapTurnAxis2 : S.GM_DGMapTurnAxis1));
        EXPECT_EQ(turns[k].a[3], 0u);
        EXPECT_EQ(turns[k].f[0], k % 2 ? 0.5f : 0.25f);
    }
}

// The full-screen map's road through another dungeon: GM_SetDGMapData keeps
// the area's map number, so the area's GM_EndDGMap removes its own dungeon;
// room records past a dungeon's rooms keep the older values.
TEST_F(DungeonSceneTest, AnotherDungeonsSceneKeepsTheAreasMapNumber) {
    row(1, {60, 61, 62});
    row(2, {70, 71});
    grid(1, 0, 0, 1, 0);
    grid(2, 0, 0, 0, 3);
    block(BLOCK, 3, 0x100);
    const u32 other = 0x1010000;
    block(other, 2, 0x200);
    u32 records = at(S.GM_DGMapRoomTable);
    run(S.GM_SetDGMap, {BLOCK, 61});
    run(S.GM_EndDGMap);
    EXPECT_EQ(ready(), 0);
    GlbMapEntranceNo.set(c, 2805);  // every set-up takes the entrance afresh
    run(S.GM_SetDGMapData, {other, 2});
    EXPECT_EQ(ready(), 1);
    EXPECT_EQ(ld<s32>(c, at(S.GM_DGMapEntranceNo)), 2805);
    EXPECT_EQ(ld<s32>(c, at(S.GM_DGMapCurMapNo)), 61);
    EXPECT_EQ(rd32(c, records + 24 + 4), 0x200u + 16 + 1);
    EXPECT_EQ(rd32(c, records + 48), 0x100u + 32);  // room 2 of the area's dungeon
    EXPECT_EQ(live.models.count(125), 1u);
    run(S.GM_EndDGMapData, {2});
    EXPECT_TRUE(live.models.empty());
    run(S.GM_SetDGMapData, {BLOCK, 1});
    run(S.GM_EndDGMap);
    EXPECT_TRUE(live.models.empty() && live.cameras.empty() && live.scenes.empty());
    EXPECT_EQ(ready(), 0);
}

// The corner dungeon map: its task, the level models of the player's height
// and their cross-fade.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
using W = GM_SmallDGMapWork;
// The table row that every window here is opened on. row() multiplies it by the row size, so with
// 144-byte rows the data lies 432 bytes into the table.
constexpr s16 INDEX = 3;
}  // namespace

// Runs the corner map's task frame by frame against a faked 3D library. SetUp gives every test the
// same player, entrance and rooms, open() registers the task, and the tests then read models,
// camera and recorded calls back from memory.
class SmallDGMapTest : public MapScreenFixture {
protected:
    // Address of the record that the faked FMAP_PlayerWorkGet returns. The position starts at +32
    // with x, then the height at +36 and z at +40, and moving the player means writing there
    // between frames.
    u32 player = 0x1000000;

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        // Each model record points to its matrix at +20. Without these pointers the checks through
        // model_matrix(n) would look at memory the task never writes.
        for (s32 n = 74; n < 208; n++) {
            wr32(c, model(n) + 20, model_matrix(n));
            unit(model_matrix(n));
        }
        wr32(c, camera(19) + 20, camera_matrix(19));
        unit(camera_matrix(19));
        fake(at(S.GM_SetPanelPrim));
        // The angles go out through the first three arguments as pointers; the second alone is
        // non-zero.
        fake(at(S.GM_QuatToEuler), [](EeCtx* c) {
            for (int k = 0; k < 3; k++) wr32(c, arg(c, k), std::bit_cast<u32>(k == 1 ? -0.5f : 0.0f));
        });
        fake(at(S.FMAP_PlayerWorkGet), [this](EeCtx* c) { ret(c, player); });
        // x goes out through argument 1 and z through argument 3. The entrance marker 157 is
        // therefore expected at x 7 unless the entrance tables take over.
        fake(at(S.FMAP_GetPlayerIriguchiPosition), [](EeCtx* c) {
            wr32(c, arg(c, 1), std::bit_cast<u32>(7.0f));
            wr32(c, arg(c, 3), std::bit_cast<u32>(9.0f));
            ret(c, 1);
        });
        put_f(player + 32, {40.0f, 0.0f, 60.0f});
        // A leading -1 ends the point list at once, so no point marker appears unless a test
        // writes a list of its own.
        wr32(c, at(S.GM_DGMapPointList), (u32)-1);
        // Map 301 stands twice on purpose: the search has to stop at room 1, not room 2.
        rooms({300, 301, 301});
    }

    u32 row(const Off& table, u32 size) { return at(table) + size * (u32)INDEX; }
    // Fills the row's 36 map numbers with -1 before writing the given ones, so no stale number can
    // match. Room i also gets a 24-byte record with x at 100 * (i + 1) and 0.5 at +12, the
    // rotation's y.
    void rooms(std::initializer_list<s32> maps) {
        u32 r = row(S.GM_DGMapRoomMapTable, 144), i = 0;
        for (u32 k = 0; k < 36; k++) wr32(c, r + 4 * k, (u32)-1);
        for (s32 m : maps) {
            wr32(c, r + 4 * i, (u32)m);
            put_f(at(S.GM_DGMapRoomTable) + 24 * i, {100.0f * (float)(i + 1), 0, 0, 0.5f, 0, 1});
            i++;
        }
    }
    // Bit 0 of the halfword at +14 is the model's drawn bit.
    bool shown(s32 n) { return rd16(c, model(n) + 14) & 1; }
    s32 level() { return (s32)rd32(c, at(S.GM_DGMapLevelModel)); }
    u32 fade_rec() { return rd32(c, at(S.GM_DGMapLevelFade)); }

    // The window as its opener leaves it.
    u32 open(s16 map) {
        u32 rec = call<u32>(c, 0, SYS_RgstTask, (u32)at(S.GM_SmallDGMapTask), 12, 255);
        u32 w = SYS_TaskRec::work.get(c, rec);
        // State 0 makes the next frame() do the set-up, which leaves the state at 1; frames after
        // that follow the player.
        W::state.set(c, w, 0);
        W::spare.set(c, w, 0);
        W::mapNo.set(c, w, map);
        W::index.set(c, w, INDEX);
        W::room.set(c, w, 0x7777);  // the work is not cleared
        return w;
    }
    // The alphas that the fade gave the two models in the last frame.
    std::vector<u32> last_alphas() {
        std::vector<u32> a;
        for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) a.push_back((u32)k.a[0]);
        // Drops every recorded call, not just the alpha ones, so the next look covers only what
        // ran since this one.
        calls.clear();
        return a;
    }
};

TEST_F(SmallDGMapTest, SetsUpTheRoomOfTheCurrentMap) {
    // A stale fade record: the set-up must zero it, or a later fade would take 0x1234 for a
    // running one.
    wr32(c, at(S.GM_DGMapLevelFade), 0x1234);
    u32 w = open(301);
    frame();
    EXPECT_EQ(rd8(c, w), 1);
    EXPECT_EQ((s16)rd16(c, w + 6), 1);  // the first room of the map
    EXPECT_TRUE(shown(173));
    EXPECT_FALSE(shown(174));
    EXPECT_FALSE(shown(172));
    EXPECT_TRUE(shown(155) && shown(156) && shown(157));
    // The markers stand at the player's place about the room at the origin.
    EXPECT_EQ(f32(model_matrix(156) + 48), 40.0f);
    EXPECT_EQ(f32(model_matrix(156) + 56), 60.0f);
    EXPECT_EQ(f32(model_matrix(157) + 48), 7.0f);
    u32 cam = camera(19);
    EXPECT_EQ(rd16(c, cam + 32), 3);
    EXPECT_EQ(rd16(c, cam + 18), 175);
    EXPECT_TRUE(live.textures.count(175));
    EXPECT_EQ(f32(camera_matrix(19) + 48), 40.0f);
    // The camera takes x and z from the player but keeps its own height of 100.
    EXPECT_EQ(f32(camera_matrix(19) + 52), 100.0f);
    // Floats compared bit for bit: 2.28426 here and 1.95569 below, the values the corner field
    // map's camera also gets.
    EXPECT_EQ(rd32(c, cam + 60), 0x40123151u);
    EXPECT_EQ(rd32(c, cam + 64), 0x3FFA540Du);
    auto panel = calls_to(at(S.GM_SetPanelPrim));
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ((std::vector<u64>(panel[0].a, panel[0].a + 6)), (std::vector<u64>{1721, 19, 327, 295, 161, 129}));
    EXPECT_EQ(fade_rec(), 0u);

    // Every frame the marker and the camera follow the player.
    put_f(player + 32, {-5.0f, 0.0f, 8.0f});
    frame();
    EXPECT_EQ(f32(model_matrix(156) + 48), -5.0f);
    EXPECT_EQ(f32(camera_matrix(19) + 48), -5.0f);
    EXPECT_EQ(f32(camera_matrix(19) + 56), 8.0f);
    EXPECT_EQ(f32(camera_matrix(19) + 52), 100.0f);
}

// Map 999 is in no room row, so the room index falls back to 0 instead of keeping the 0x7777 that
// open() left.
TEST_F(SmallDGMapTest, NoRoomOfTheMapReadsRoomZero) {
    u32 pair = row(S.GM_DGMapMarkerPair, 56);
    // The marker pair row is matched by map number, independently of the room search, which is why
    // 158 still appears.
    wr32(c, pair, 999);
    u32 w = open(999);
    frame();
    EXPECT_EQ((s16)rd16(c, w + 6), 0);
    for (s32 n : {156, 157, 172, 173}) EXPECT_FALSE(shown(n)) << n;
    // The paired marker of the map takes room 0's rotation.
    EXPECT_TRUE(shown(158));
    auto q = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    ASSERT_EQ(q.size(), 1u);
    // 0.5 is the y of room 0's rotation as rooms() wrote it.
    EXPECT_EQ(q[0].f[1], 0.5f);
}

TEST_F(SmallDGMapTest, LevelModelsOfTheFloorsAtTheirThresholds) {
    struct Call {
        s32 a, b, c;
    };
    std::vector<Call> shows, fades;
    // Both level routines are replaced, so this test checks the choice of models alone. The first
    // argument is the model to show or fade in; the others are those to hide or fade out, with -1
    // for none.
    fake(at(S.GM_ShowDGMapLevel), [&](EeCtx* c) { shows.push_back({arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)}); });
    fake(at(S.GM_FadeDGMapLevel), [&](EeCtx* c) { fades.push_back({arg<s32>(c, 0), arg<s32>(c, 1), 0}); });
    struct Case {
        s16 map;
        double threshold;
        bool above;
        Call show;
        Call fade;  // a = 0: no fade
    } cases[] = {
        {480, 49.0423, true, {169, 173, 167}, {169, 167}},   {480, 49.0423, false, {167, 173, 169}, {167, 169}},
        {480, 16.0179, true, {167, 173, 169}, {167, 169}},   {480, 16.0179, false, {173, 167, 169}, {0, 0}},
        {481, 16.0179, true, {170, 176, -1}, {170, 176}},    {481, 16.0179, false, {176, 170, -1}, {176, 170}},
        {482, 16.0179, true, {171, 177, -1}, {0, 0}},        {482, 16.0179, false, {177, 171, -1}, {0, 0}},
        {483, 16.0179, true, {178, 167, -1}, {0, 0}},        {483, 16.0179, false, {167, 178, -1}, {0, 0}},
        {484, 16.0179, true, {179, 168, -1}, {179, 168}},    {484, 16.0179, false, {168, 179, -1}, {168, 179}},
        {485, 16.0179, true, {180, 169, -1}, {180, 169}},    {485, 16.0179, false, {169, 180, -1}, {169, 180}},
        {486, -15.3945, true, {168, 174, -1}, {168, 174}},   {486, -15.3945, false, {174, 168, -1}, {174, 168}},
    };
    for (const Case& k : cases) {
        // Each map shares its floors with the map 127 above it: 480 and 607 must give the same
        // calls.
        for (s16 map : {k.map, (s16)(k.map + 127)}) {
            // The nearest f32 counts as above the double threshold; the
            // next one down does not.
            float y = (float)k.threshold;
            if (!k.above) y = std::nextafter(y, -INFINITY);
            put_f(player + 36, {y});
            init_tasks();
            shows.clear(), fades.clear();
            open(map);
            // Two frames are needed: the first sets up and shows a model, the second asks for the
            // fade. The show count must stay at one after both.
            frame();
            frame();
            ASSERT_EQ(shows.size(), 1u) << map << " " << y;
            EXPECT_EQ(shows[0].a, k.show.a) << map << " " << y;
            EXPECT_EQ(shows[0].b, k.show.b) << map << " " << y;
            EXPECT_EQ(shows[0].c, k.show.c) << map << " " << y;
            if (k.fade.a == 0) {
                EXPECT_TRUE(fades.empty()) << map << " " << y;
                continue;
            }
            ASSERT_EQ(fades.size(), 1u) << map << " " << y;
            EXPECT_EQ(fades[0].a, k.fade.a) << map << " " << y;
            EXPECT_EQ(fades[0].b, k.fade.b) << map << " " << y;
        }
    }
    // The middle floor of the hall fades from the bottom model while it is
    // shown.
    put_f(player + 36, {20.0f});
    init_tasks();
    open(480);
    frame();
    // The faked show routine sets no drawn bit, so it is set by hand. At height 20, between
    // 16.0179 and 49.0423, the fade to 167 comes from 169 in the table above, but from 173 once
    // that is drawn.
    wr16(c, model(173) + 14, 1);
    fades.clear();
    frame();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].b, 173);
    // Maps of no floor show no level model.
    init_tasks();
    shows.clear(), fades.clear();
    open(301);
    frame();
    frame();
    EXPECT_TRUE(shows.empty() && fades.empty());
}

TEST_F(SmallDGMapTest, ShowingALevelModelHidesTheOthers) {
    wr16(c, model(170) + 14, 1);
    wr16(c, model(171) + 14, 1);
    // Only the models named in the call are hidden: 170 goes, while 171, which is not named, stays
    // drawn.
    run(S.GM_ShowDGMapLevel, {176, 170, (u32)-1});
    EXPECT_TRUE(shown(176));
    EXPECT_FALSE(shown(170));
    EXPECT_TRUE(shown(171));
    EXPECT_EQ(level(), 176);
    EXPECT_EQ(last_alphas(), (std::vector<u32>{80}));
}

TEST_F(SmallDGMapTest, CrossFadeRunsEightFramesAndTurnsBackFromWhereItStands) {
    wr32(c, at(S.GM_DGMapLevelModel), 176);
    run(S.GM_FadeDGMapLevel, {170, 176});
    EXPECT_EQ(level(), 170);
    // The call itself sets the starting alphas, incoming first, before any frame has run.
    EXPECT_EQ(last_alphas(), (std::vector<u32>{0, 80}));
    // Each frame moves both alphas by 10 and their sum stays 80; after frame 3 they are 30 and 50.
    for (u32 k = 1; k < 8; k++) {
        frame();
        EXPECT_EQ(last_alphas(), (std::vector<u32>{10 * k, 80 - 10 * k})) << k;
    }
    // The eighth frame sets one alpha, the incoming model's full 80, then hides the outgoing model
    // and clears the fade record.
    frame();
    EXPECT_EQ(last_alphas(), (std::vector<u32>{80}));
    EXPECT_FALSE(shown(176));
    EXPECT_EQ(fade_rec(), 0u);
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty());  // the task is gone

    // Reversed at 30/50: the new incoming model goes on from 50.
    wr16(c, model(176) + 14, 1);
    run(S.GM_FadeDGMapLevel, {176, 170});
    frame(), frame(), frame();
    last_alphas();
    // Turning back swaps the roles and keeps the alphas: 170 goes on from 50, so 60, 70 and 80
    // take three frames instead of eight.
    run(S.GM_FadeDGMapLevel, {170, 176});
    EXPECT_EQ(last_alphas(), (std::vector<u32>{50, 30}));
    frame(), frame();
    EXPECT_EQ(last_alphas(), (std::vector<u32>{60, 20, 70, 10}));
    EXPECT_NE(fade_rec(), 0u);
    frame();  // the third frame after the turn ends it
    EXPECT_EQ(last_alphas(), (std::vector<u32>{80}));
    EXPECT_FALSE(shown(176));
    EXPECT_EQ(fade_rec(), 0u);
}

TEST_F(SmallDGMapTest, FadingToTheCurrentLevelModelChangesNothing) {
    wr32(c, at(S.GM_DGMapLevelModel), 176);
    run(S.GM_FadeDGMapLevel, {170, 176});
    frame();
    calls.clear();
    // 170 is already the current level model, so the call returns early although it names another
    // outgoing model. The running fade from 176 goes on with its second step, 20 and 60.
    run(S.GM_FadeDGMapLevel, {170, 168});
    EXPECT_TRUE(calls.empty());
    frame();
    EXPECT_EQ(last_alphas(), (std::vector<u32>{20, 60}));
}

TEST_F(SmallDGMapTest, PlacedMarkersTurnOnlyForExactRoomFacings) {
    u32 pair = row(S.GM_DGMapMarkerPairB, 56);
    wr32(c, pair, (u32)-1);
    // The word at +28 stands for marker 166, and the -1 in the first word keeps 165 hidden.
    wr32(c, pair + 28, 301);
    put_f(row(S.GM_DGMapMarkerPosB, 8), {12.0f, 13.0f});
    struct Case {
        u32 qy;
        // Turns by the room's y: -1 gives a half turn, -0.707107 a quarter and 0.707107 a quarter
        // the other way. The last two cases are one bit off and must give none.
        float turn;  // 0: none
    } cases[] = {{0xBF800000u, 0.5f}, {0xBF3504F7u, 0.25f}, {0x3F3504F7u, -0.25f}, {0xBF3504F8u, 0.0f}, {0x3F3504F6u, 0.0f}};
    for (const Case& k : cases) {
        init_tasks();
        calls.clear();
        // Byte 24 starts the record of room 1, the room found for map 301, and +12 is its
        // rotation's y.
        wr32(c, at(S.GM_DGMapRoomTable) + 24 + 12, k.qy);
        open(301);
        frame();
        EXPECT_TRUE(shown(166));
        EXPECT_FALSE(shown(165));
        auto rot = calls_to(dll_main_calls.B3D_RotateObject.addr);
        // A facing that matches none of the three values skips the turn, yet the marker is still
        // shown.
        if (k.turn == 0.0f) {
            EXPECT_TRUE(rot.empty()) << std::hex << k.qy;
            continue;
        }
        ASSERT_EQ(rot.size(), 1u) << std::hex << k.qy;
        EXPECT_EQ(rot[0].f[0], k.turn);
        EXPECT_EQ((u32)rot[0].a[0], model_matrix(166));
        EXPECT_EQ(f32(model_matrix(166) + 48), 12.0f);
    }
}

TEST_F(SmallDGMapTest, PointMarkersOfTheMapOnlyAndAtMostThree) {
    // Four of the six entries belong to map 301. The first three take 160 to 162 in order, entries
    // of map 300 use up no marker, and the fourth is dropped.
    put_words(at(S.GM_DGMapPointList), {300, 0, 0, 301, 0, 0, 301, 0, 0, 300, 0, 0, 301, 0, 0, 301, 0, 0, (u32)-1});
    open(301);
    frame();
    EXPECT_TRUE(shown(160) && shown(161) && shown(162));
    EXPECT_FALSE(shown(163));
}

TEST_F(SmallDGMapTest, EntranceOfTheTwoBuildingsFromTheirTables) {
    wr32(c, at(S.GM_DGMapEntranceNo), 12382);
    put_f(row(S.GM_DGMapEntrancePosA, 8), {1.0f, 2.0f});
    put_f(row(S.GM_DGMapEntrancePosB, 8), {3.0f, 4.0f});
    // The mark row's first word picks the table: 301 matches the opened map and gives x 1 from
    // table A, while 300 does not match and gives x 3 from table B.
    for (auto [a, x] : std::initializer_list<std::pair<s32, float>>{{301, 1.0f}, {300, 3.0f}}) {
        init_tasks();
        wr32(c, row(S.GM_DGMapEntranceMark, 56), (u32)a);
        open(301);
        frame();
        EXPECT_EQ(f32(model_matrix(157) + 48), x) << a;
    }
    // With positions coming from the tables, the player's entrance routine must not be asked in
    // either round.
    EXPECT_TRUE(calls_to(at(S.FMAP_GetPlayerIriguchiPosition)).empty());
}

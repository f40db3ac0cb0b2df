// The full-screen dungeon map: its task, the rooms and markers it shows and
// the place name it prints.
#include <gtest/gtest.h>

#include <bit>
#include <array>
#include <limits>
#include <tuple>

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/libm.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
using W = GM_BigDGMapWork;
constexpr u32 SCALE = 0, ROT_Y = 1;
constexpr s16 INDEX = 2, OWN_INDEX = 5;
constexpr s32 MAP = 101;
}  // namespace

class BigDGMapTest : public MapScreenFixture {
protected:
    u32 player = 0x1000000, block = 0x1100000;
    s32 read_result = 1, regist_result = 3, fade_end = 0;

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        dll_main_calls.tan = Callee(libc::tan);
        // The dungeon-map scene: its models and cameras exist, none shown.
        for (s32 n = 74; n < 208; n++) {
            wr32(c, model(n) + 20, model_matrix(n));
            unit(model_matrix(n));
        }
        for (s32 n = 19; n < 23; n++) {
            wr32(c, camera(n) + 20, camera_matrix(n));
            unit(camera_matrix(n));
        }
        // The other groups' routines and the field engine's services.
        for (const Off* o : {&S.GM_SetPanelPrim, &S.GM_OpenFade, &S.GM_CloseFade, &S.GM_SetDGMapData, &S.GM_EndDGMap,
                             &S.GM_EndDGMapData})
            fake(at(*o));
        fake(at(S.GM_CheckFadeEnd), [this](EeCtx* c) { ret(c, fade_end); });
        fake(at(S.GM_QuatToEuler), [](EeCtx* c) {
            for (int k = 0; k < 3; k++) wr32(c, arg(c, k), std::bit_cast<u32>(k == 1 ? -0.5f : 0.0f));
        });
        fake(at(S.FMAP_PlayerWorkGet), [this](EeCtx* c) { ret(c, player); });
        // Map m is map m % 100 of area m / 100.
        fake(at(S.FMAP_getMapAreaNo), [](EeCtx* c) {
            s16 m = arg<s16>(c, 0);
            wr16(c, arg(c, 1), (u16)(m / 100));
            wr16(c, arg(c, 2), (u16)(m % 100));
        });
        fake(at(S.FMAP_GetPlayerIriguchiPosition), [](EeCtx* c) {
            wr32(c, arg(c, 1), std::bit_cast<u32>(7.0f));
            wr32(c, arg(c, 3), std::bit_cast<u32>(9.0f));
            ret(c, 1);
        });
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, 3); });
        for (u32 a : {addr_of::FSF_SetFont, addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print})
            fake(a);
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, regist_result); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_result); });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 12); });
        fake(addr_of::FIFO_GetAddress, [this](EeCtx* c) { ret(c, block); });
        fake(addr_of::FIFO_OpenMemory);

        put_f(player + 32, {40.0f, 3.0f, 60.0f});
        view(100.0f, 300.0f);
        wr32(c, at(S.GM_DGMapEntranceNo), 0);
        rooms({MAP, -1});
        visit(MAP);
        wr32(c, at(S.GM_DGMapPointList), (u32)-1);
    }

    u32 row(const Off& table, u32 size, s16 index = INDEX) { return at(table) + size * (u32)index; }
    // The view range of the fixture dungeon: x -1000..1000, z -500..500 at
    // h0, both meeting at (100, 50) at h1.
    void view(float h0, float h1) { put_f(row(S.GM_DGMapViewRange, 32), {-1000, 1000, -500, 500, 100, 50, h0, h1}); }
    void rooms(std::initializer_list<s32> maps) {
        u32 r = row(S.GM_DGMapRoomMapTable, 144), i = 0;
        for (s32 m : maps) {
            wr32(c, r + 4 * i, (u32)m);
            put_f(at(S.GM_DGMapRoomTable) + 24 * i, {100.0f * (float)(i + 1), 10.0f * (float)(i + 1), 0, 0.5f, 0, 1});
            i++;
        }
    }
    void visit(s32 map) {
        u32 a = GlbMapVisitBits.at(3 * (u32)(map / 100 - 1) + (u32)(map % 100 - 1) / 32);
        wr32(c, a, rd32(c, a) | 1u << ((map % 100 - 1) % 32));
    }
    bool shown(s32 n) { return rd16(c, model(n) + 14) & 1; }
    float cam(u32 off) { return f32(camera_matrix(19) + off); }
    float scale_x() { return f32(at(S.GM_DGMapMarkScale)); }

    // The window as its opener leaves it: registered, state 2 (or 0 with
    // the files to read), reported state 0.
    u32 open(u8 state = 2) {
        u32 rec = (u32)call<u32>(c, 0, SYS_RgstTask, (u32)at(S.GM_BigDGMapTask), 44, 255);
        u32 w = SYS_TaskRec::work.get(c, rec);
        W::state.set(c, w, state);
        W::jotai.set(c, w, 0);
        W::showFile.set(c, w, 25742);
        W::ownFile.set(c, w, 25741);
        W::mapNo.set(c, w, MAP);
        W::showIndex.set(c, w, INDEX);
        W::ownIndex.set(c, w, OWN_INDEX);
        W::built.set(c, w, 0);
        task = rec;
        return w;
    }
    // An open window in its input state, the camera at (x, y, z) with the
    // low-height limits.
    u32 open_input(float x, float y, float z) {
        u32 w = open(5);
        put_f(w + 16, {-1000, 1000, 0, -500, 500});
        put_f(camera_matrix(19) + 48, {x, y, z});
        return w;
    }
    void pad(u16 bits) { wr16(c, at(S.GM_MapPad), bits); }
    u32 task = 0;
};

TEST_F(BigDGMapTest, OpensThreeQuartersUpAndReportsSetUp) {
    u32 w = open();
    frame();
    EXPECT_EQ(rd8(c, w + 0), 3);
    EXPECT_EQ((s8)rd8(c, w + 1), 1);
    // h0 100, h1 300: raised from 100 in 30 steps of 5 to 250, each step
    // adding a double 0.1 to the marker scale.
    EXPECT_EQ(cam(52), 250.0f);
    float s = 1.0f;
    for (int k = 0; k < 30; k++) s = (float)((double)s + 0.1);
    EXPECT_EQ(scale_x(), s);
    EXPECT_NEAR(s, 4.0f, 1e-4);
    EXPECT_EQ(f32(at(S.GM_DGMapMarkScale) + 4), 1.0f);
    // Limits at 250: three quarters of the way to the centre point.
    EXPECT_EQ(f32(w + 16), -1000.0f + 1100.0f * 75.0f / 100.0f);
    EXPECT_EQ(f32(w + 32), 500.0f - 450.0f * 75.0f / 100.0f);
    // The view window from the double tangent; the render target.
    float vx = f32(camera(19) + 60);
    EXPECT_NEAR(vx, 11.430058f, 1e-5);
    EXPECT_EQ(f32(camera(19) + 64), vx / 1.3333334f);
    EXPECT_TRUE(live.textures.count(175));
    for (s32 n : {19, 20, 21}) EXPECT_EQ(rd16(c, camera(n) + 18), 175) << n;
    EXPECT_EQ(rd16(c, camera(19) + 32) & 7, 7);
    EXPECT_EQ(rd16(c, camera(20) + 32) & 7, 3);
    ASSERT_EQ(calls_to(at(S.GM_OpenFade)).size(), 1u);
    EXPECT_EQ(calls_to(at(S.GM_OpenFade))[0].a[0], 1u);
}

// An opening aim that the raise stops short of (its step of 5 is lost at
// 2^27, so greatest heights far above that, an infinite one included, and
// beside a lowest height of -1e30 or -inf) would be raised to for ever: the
// map opens at the lowest height. Far aims the raise does reach, even just
// below 2^27, are raised to as before.
TEST_F(BigDGMapTest, AnAimNoRaiseCanReachOpensAtTheLowestHeight) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Case {
        float h0, h1, y;
    } cases[] = {
        {100.0f, 1e30f, 100.0f},           {134217000.0f, INF, 134217000.0f}, {-1e30f, 100.0f, -1e30f},
        {-INF, 100.0f, -INF},              {100.0f, 1e5f, 75025.0f},  // 14985 raises of 5
        {134217000.0f, 134217728.0f, 134217544.0f},                   // raises of 8 to the aim
    };
    for (const Case& k : cases) {
        view(k.h0, k.h1);
        u32 w = open();
        frame();
        EXPECT_EQ(rd8(c, w + 0), 3) << k.h0 << " " << k.h1;
        EXPECT_EQ(cam(52), k.y) << k.h0 << " " << k.h1;
        call(c, 0, Callee(addr_of::B3D_DelTexture), W::texture.get(c, w));  // as the close routine frees them
        call(c, 0, SYS_DelTask, task);
    }
}

TEST_F(BigDGMapTest, EqualHeightsOpenAtH0AndZoomWithoutDividing) {
    view(100.0f, 100.0f);
    u32 w = open();
    frame();
    EXPECT_EQ(cam(52), 100.0f);
    EXPECT_EQ(scale_x(), 1.0f);
    W::state.set(c, w, 5);
    pad(0x0004);  // L1 at h1: both limits at the centre point
    frame();
    EXPECT_EQ(cam(52), 100.0f);
    EXPECT_EQ(scale_x(), 1.0f);
    EXPECT_EQ(f32(w + 16), 100.0f);
    EXPECT_EQ(f32(w + 20), 100.0f);
    EXPECT_EQ(f32(w + 28), 50.0f);
    EXPECT_EQ(cam(48), 100.0f);
    pad(0x0008);  // R1 at h0: the low-height rectangle again
    frame();
    EXPECT_EQ(f32(w + 16), -1000.0f);
    EXPECT_EQ(f32(w + 32), 500.0f);
}

TEST_F(BigDGMapTest, ScrollStepFollowsTheHeight) {
    struct Case {
        float y, step;
    } cases[] = {{99.9f, 30.0f}, {100.0f, 20.0f}, {199.9f, 20.0f}, {200.0f, 10.0f}};
    for (const Case& k : cases) {
        init_tasks();
        open_input(0.0f, k.y, 0.0f);
        pad(0x2000 | 0x1000);  // right and up: a diagonal move
        frame();
        EXPECT_EQ(cam(48), k.step) << k.y;
        EXPECT_EQ(cam(56), -k.step) << k.y;
    }
}

TEST_F(BigDGMapTest, ButtonPrecedenceAndClose) {
    struct Case {
        u16 pad;
        float dx, dy, dz;
        u8 state;
    } cases[] = {
        {0x1000 | 0x4000, 0, 0, -10, 5},   // up over down
        {0x8000 | 0x2000, -10, 0, 0, 5},   // left over right
        {0x0008 | 0x0004, 0, -5, 0, 5},    // R1 over L1
        {0x0020 | 0x1000 | 0x8000 | 0x0008, 0, 0, 0, 7},  // circle alone acts
    };
    for (const Case& k : cases) {
        init_tasks();
        u32 w = open_input(0.0f, 250.0f, 0.0f);
        pad(k.pad);
        frame();
        EXPECT_EQ(cam(48), k.dx) << k.pad;
        EXPECT_EQ(cam(52), 250.0f + k.dy) << k.pad;
        EXPECT_EQ(cam(56), k.dz) << k.pad;
        EXPECT_EQ(rd8(c, w), k.state) << k.pad;
    }
}

TEST_F(BigDGMapTest, ZoomStopsAtTheHeightsAndKeepsTheScale) {
    u32 w = open_input(0.0f, 102.0f, 0.0f);
    put_f(at(S.GM_DGMapMarkScale), {2.0f, 1.0f, 2.0f});
    pad(0x0008);  // 97 is below h0: cut off
    frame();
    EXPECT_EQ(cam(52), 100.0f);
    EXPECT_EQ(scale_x(), 2.0f);
    EXPECT_EQ(f32(w + 20), 1000.0f);
    put_f(camera_matrix(19) + 48, {0.0f, 200.0f, 0.0f});
    pad(0x0004);  // 205: limits from the height, scale + 0.1
    frame();
    EXPECT_EQ(scale_x(), (float)(2.0 + 0.1));
    float p = (205.0f - 100.0f) / 200.0f * 100.0f;
    EXPECT_EQ(f32(w + 16), -1000.0f + 1100.0f * p / 100.0f);
    EXPECT_EQ(f32(w + 20), 1000.0f - 900.0f * p / 100.0f);
}

TEST_F(BigDGMapTest, BackgroundLayersDriftAndWrap) {
    open_input(0.0f, 250.0f, 0.0f);
    for (auto [z78, z79, e78, e79] : {std::array{-1395.0f, -1396.0f, 5000.0f, 5000.0f},
                                      std::array{0.0f, -1395.0f, -10.0f, -1399.0f}}) {
        put_f(model_matrix(78) + 56, {z78});
        put_f(model_matrix(79) + 56, {z79});
        frame();
        EXPECT_EQ(f32(model_matrix(78) + 56), e78);
        EXPECT_EQ(f32(model_matrix(79) + 56), e79);
    }
}

TEST_F(BigDGMapTest, PlaceNameIsCentredOnItsHalfLength) {
    struct Case {
        const char* name;
        float x;
    } cases[] = {{"ABCDEFGHIJ", 90.0f}, {"ABCDEFGHIJK", 90.0f}, {"", 130.0f}};
    for (const Case& k : cases) {
        calls.clear();
        put_text(row(S.GM_DGMapName, 30, 7), k.name);
        run(S.GM_PrintDGMapName, {7});
        auto focus = calls_to(addr_of::FSF_MoveFocus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0].f[0], k.x) << k.name;
        EXPECT_EQ(focus[0].f[1], 409.0f);
        EXPECT_EQ((u32)calls_to(addr_of::FSF_Print)[0].a[0], row(S.GM_DGMapName, 30, 7));
        auto cams = calls_to(addr_of::FSF_ChangeCamera);
        ASSERT_EQ(cams.size(), 2u);
        EXPECT_EQ(cams[0].a[0], 21u);
        EXPECT_EQ(cams[1].a[0], 3u);  // the previous camera again
    }
}

TEST_F(BigDGMapTest, LoadsAnotherFloorAndRestoresTheOwnOnClosing) {
    regist_result = -1;
    u32 w = open(0);
    frame();  // no free request: asked again next frame
    EXPECT_EQ(rd8(c, w), 0);
    regist_result = 3;
    read_result = 0;
    frame();
    frame();  // still reading
    EXPECT_EQ(rd8(c, w), 1);
    EXPECT_EQ(rd8(c, w + 42), 3);
    EXPECT_TRUE(calls_to(at(S.GM_EndDGMap)).empty());
    read_result = 1;
    frame();
    ASSERT_EQ(calls_to(at(S.GM_EndDGMap)).size(), 1u);
    auto set = calls_to(at(S.GM_SetDGMapData));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ((u32)set[0].a[0], block);
    EXPECT_EQ((s32)set[0].a[1], INDEX);
    EXPECT_EQ(calls_to(addr_of::DISC_GetFifoId)[0].a[0], 25742u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(rd8(c, w + 43), 1);
    EXPECT_EQ((s8)rd8(c, w + 1), 1);  // set up in the same frame

    // Closing: fade out while the own block is read, then rebuild it.
    W::state.set(c, w, 5);
    pad(0x0020);
    frame();
    EXPECT_EQ(rd8(c, w), 6);
    read_result = 0;
    frame();
    EXPECT_EQ(rd8(c, w), 7);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).back().a[0], 25741u);
    frame();  // the fade has not ended
    fade_end = 1;
    frame();
    EXPECT_EQ(rd8(c, w), 8);
    ASSERT_EQ(calls_to(at(S.GM_EndDGMapData)).size(), 1u);
    EXPECT_EQ((s32)calls_to(at(S.GM_EndDGMapData))[0].a[0], INDEX);
    read_result = 1;
    frame();
    EXPECT_EQ(rd8(c, w), 9);
    EXPECT_EQ((s8)rd8(c, w + 1), 4);
    EXPECT_EQ((s16)rd16(c, w + 38), OWN_INDEX);
    EXPECT_EQ((s32)calls_to(at(S.GM_SetDGMapData)).back().a[1], OWN_INDEX);
}

TEST_F(BigDGMapTest, ClosingTheOwnMapCallsNoSceneRoutine) {
    u32 w = open_input(0.0f, 250.0f, 0.0f);
    fade_end = 1;
    pad(0x0020);
    frame();
    frame();
    EXPECT_EQ(rd8(c, w), 9);
    EXPECT_EQ((s8)rd8(c, w + 1), 4);
    EXPECT_TRUE(calls_to(at(S.GM_EndDGMapData)).empty());
    EXPECT_TRUE(calls_to(at(S.GM_SetDGMapData)).empty());
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
}

TEST_F(BigDGMapTest, AFailedReadShowsTheOwnMapOrIsAskedAgain) {
    for (s32 failure : {-1, -2}) {
        init_tasks();
        calls.clear();
        read_result = failure;
        u32 w = open(1);
        frame();
        EXPECT_EQ((s16)rd16(c, w + 38), OWN_INDEX) << failure;
        EXPECT_EQ((s8)rd8(c, w + 1), 1) << failure;
        EXPECT_EQ(rd8(c, w + 43), 0);
        EXPECT_TRUE(calls_to(at(S.GM_EndDGMap)).empty());

        W::state.set(c, w, 8);
        frame();
        EXPECT_EQ(rd8(c, w), 8);
        ASSERT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 1u);
        EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[0].a[0], 25741u);
        read_result = 1;
        frame();
        EXPECT_EQ((s8)rd8(c, w + 1), 4);
    }
}

TEST_F(BigDGMapTest, WaitsForInputAndIgnoresThePadUntilThen) {
    u32 w = open();
    frame();
    fade_end = 1;
    pad(0x0020);
    frame();
    frame();
    EXPECT_EQ(rd8(c, w), 4);
    EXPECT_EQ(calls_to(at(S.GM_CloseFade)).size(), 1u);
    W::jotai.set(c, w, 2);
    frame();
    EXPECT_EQ(rd8(c, w), 5);
    W::state.set(c, w, 10);
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(BigDGMapTest, GridScaleFollowsTheCameraHeight) {
    put(row(S.GM_DGMapGridTable, 12) + 8, {2, 0, 1, 0});  // two X-row models, one Z-row
    for (auto [y, gx, gz] : std::initializer_list<std::tuple<float, u32, u32>>{{99.9f, 2, 5}, {100.0f, 1, 4}, {200.0f, 0, 3}}) {
        init_tasks();
        calls.clear();
        open_input(0.0f, y, 0.0f);
        W::state.set(c, SYS_TaskRec::work.get(c, task), 3);
        frame();
        std::vector<u32> scales;
        for (const FakeCall& k : calls_to(dll_main_calls.B3D_ScaleObject.addr)) scales.push_back((u32)k.a[1]);
        u32 g = at(S.GM_DGMapGridScale);
        EXPECT_EQ(scales, (std::vector<u32>{g + 12 * gx, g + 12 * gx, g + 12 * gz})) << y;
    }
}

TEST_F(BigDGMapTest, GridCountsStopAtTheScenesGridModels) {
    // 47 X-row and 31 Z-row models asked for: the scene made 45 and 30, and
    // past them lie the overlay model 155 and the markers.
    put(row(S.GM_DGMapGridTable, 12) + 8, {47, 0, 31, 0});
    put_f(at(S.GM_DGMapGridAxisZ), {7.0f});
    open();
    frame();
    EXPECT_TRUE(shown(80) && shown(124) && shown(125) && shown(154));
    EXPECT_FALSE(shown(155));
    EXPECT_EQ(f32(model_matrix(155)), 1.0f);
    EXPECT_EQ(f32(model_matrix(156)), 1.0f);
    EXPECT_EQ(f32(model_matrix(154)), 7.0f);
}

// Each frame of the open map the markers take the scale of the height
// again; 165, 166 and the point markers only while shown, 157 always.
TEST_F(BigDGMapTest, MarkerRefreshResetsTheRowsAndScales) {
    open_input(0.0f, 250.0f, 0.0f);
    put_f(at(S.GM_DGMapMarkerAxisB), {2.0f});
    put_f(at(S.GM_DGMapPointAxis), {3.0f});
    put_f(at(S.GM_DGMapEntranceAxis), {4.0f});
    for (s32 n : {157, 160, 161, 165, 166}) put_f(model_matrix(n), {9.0f});
    for (s32 n : {160, 166}) wr16(c, model(n) + 14, 1);
    pad(0);
    frame();
    EXPECT_EQ(f32(model_matrix(166)), 2.0f);
    EXPECT_EQ(f32(model_matrix(165)), 9.0f);
    EXPECT_EQ(f32(model_matrix(160)), 3.0f);
    EXPECT_EQ(f32(model_matrix(161)), 9.0f);
    EXPECT_EQ(f32(model_matrix(157)), 4.0f);
    std::vector<u32> scaled;
    for (const FakeCall& k : calls_to(dll_main_calls.B3D_ScaleObject.addr))
        if ((u32)k.a[1] == at(S.GM_DGMapMarkScale)) scaled.push_back((u32)k.a[0]);
    EXPECT_EQ(scaled, (std::vector<u32>{model_matrix(156), model_matrix(166), model_matrix(160), model_matrix(157)}));
}

TEST_F(BigDGMapTest, ShowsVisitedRoomsAndTheirMarkers) {
    // Rooms: 101 (visited), 233 (visited: area 2 map 33 is bit 0 of the
    // area's second word), 102 (never visited), 101 again.
    rooms({MAP, 233, 102, MAP, -1});
    wr32(c, GlbMapVisitBits.at(3 + 1), 1);
    u32 pair = row(S.GM_DGMapMarkerPair, 56);
    wr32(c, pair, 102);  // its room is hidden
    wr32(c, pair + 28, 233);
    put_f(pair + 32, {5.0f, 6.0f});
    u32 pair_b = row(S.GM_DGMapMarkerPairB, 56);
    wr32(c, pair_b, (u32)-1);
    wr32(c, pair_b + 28, (u32)-1);
    // Point markers: two in 101 (one also matched by room 3), one of the
    // hidden room, one in 233: only three models exist for them.
    u32 list = at(S.GM_DGMapPointList);
    put_words(list, {(u32)MAP, 0, 0, 102, 0, 0, (u32)MAP, 0, 0, 233, 0, 0, (u32)-1});
    open();
    frame();
    EXPECT_TRUE(shown(172));
    EXPECT_TRUE(shown(173));
    EXPECT_FALSE(shown(174));
    EXPECT_TRUE(shown(175));
    EXPECT_EQ(f32(model_matrix(173) + 48), 200.0f);
    EXPECT_FALSE(shown(158));
    EXPECT_TRUE(shown(159));
    EXPECT_EQ(f32(model_matrix(159) + 48), 5.0f);
    EXPECT_EQ(f32(model_matrix(159) + 56), 6.0f);
    EXPECT_TRUE(shown(160) && shown(161) && shown(162));
    EXPECT_FALSE(shown(163));
    EXPECT_TRUE(shown(76));
    EXPECT_FALSE(shown(77));
    EXPECT_TRUE(shown(74) && shown(75));
    // The player marker in room 0: the player's place plus the room's.
    EXPECT_TRUE(shown(156));
    EXPECT_EQ(f32(model_matrix(156) + 48), 140.0f);
    EXPECT_EQ(f32(model_matrix(156) + 56), 70.0f);
    // The entrance from the field's entrance list, moved into the room.
    EXPECT_TRUE(shown(157));
    EXPECT_EQ(f32(model_matrix(157) + 48), 107.0f);
    EXPECT_EQ(f32(model_matrix(157) + 56), 19.0f);
}

TEST_F(BigDGMapTest, EntrancesOfTheTwoBuildingsComeFromTheirTable) {
    wr32(c, at(S.GM_DGMapEntranceNo), 12380);
    u32 e = row(S.GM_DGMapEntranceMark, 56);
    wr32(c, e, 999);
    put_f(e + 28 + 4, {-3.0f, -4.0f});
    open();
    frame();
    EXPECT_EQ(f32(model_matrix(157) + 48), -3.0f);  // record B: A is another map's
    EXPECT_EQ(f32(model_matrix(157) + 56), -4.0f);
    EXPECT_TRUE(calls_to(at(S.FMAP_GetPlayerIriguchiPosition)).empty());
}

TEST_F(BigDGMapTest, NoRoomsPlacesNoMarkers) {
    rooms({-1});
    open();
    frame();
    for (s32 n : {156, 157, 158, 160, 172}) EXPECT_FALSE(shown(n)) << n;
}

TEST_F(BigDGMapTest, PlayerMarkerFacesAwayFromTheHeading) {
    for (auto [h, a] : std::initializer_list<std::pair<float, float>>{{0.0f, (float)(0.0 + 3.14)}, {1.0f, (float)(1.0 - 3.14)}}) {
        init_tasks();
        calls.clear();
        put_f(player + 52, {h});
        open();
        frame();
        auto rot = calls_to(dll_main_calls.sceVu0RotMatrixY.addr);
        ASSERT_GE(rot.size(), 2u);
        EXPECT_EQ(rot[0].f[0], a) << h;
        EXPECT_EQ(rot[1].f[0], 0.5f);  // the room's turn: minus the second angle
    }
}

// The window driven as the map main state machine drives it: open, set up,
// input on, closed, deleted; nothing of it is left.
TEST_F(BigDGMapTest, ScreenRoad) {
    u32 w = open(0);
    EXPECT_EQ((s8)rd8(c, w + 1), 0);
    frame();
    frame();
    EXPECT_EQ((s8)rd8(c, w + 1), 1);
    fade_end = 1;
    frame();
    W::jotai.set(c, w, 2);
    frame();
    pad(0x1000);
    frame();
    pad(0x0020);
    frame();
    for (int k = 0; k < 4 && (s8)rd8(c, w + 1) != 4; k++) frame();
    EXPECT_EQ((s8)rd8(c, w + 1), 4);
    // What the close routine does with the task's slots.
    call(c, 0, Callee(addr_of::B3D_DelTexture), W::texture.get(c, w));
    call(c, 0, SYS_DelTask, task);
    EXPECT_TRUE(live.textures.empty());
    EXPECT_EQ(calls_to(at(S.GM_SetDGMapData)).size(), 2u);
    EXPECT_EQ(calls_to(at(S.GM_EndDGMapData)).size(), 1u);
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty());
}

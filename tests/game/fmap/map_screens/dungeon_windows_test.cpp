// The dungeon map windows: the openers and closers of the full-screen and
// corner maps, the full-screen map's reported state and its floor choice.
// The window tasks are fakes that do what their set-up leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
constexpr u32 PLAYER = 0x1100000, BLOCK = 0x1000000;
constexpr s32 TARGET = 175;
float below(float f) { return std::nextafter(f, -std::numeric_limits<float>::infinity()); }
}  // namespace

class DungeonWindowsTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        for (u32 k = 0; k < 47 * 36; k++) wr32(c, at(S.GM_DGMapRoomMapTable) + 4 * k, 0xFFFFFFFFu);
        row(5, {100, 101, 102});
        grid(5, 2, 1);
        row(22, {480, 481, 482, 483, 484, 485, 486});
        row(40, {607, 608, 609, 610, 611, 612, 613});
        wr8(c, at(S.GM_DGMapReady), 1);
        fake(at(S.FMAP_PlayerWorkGet), [](EeCtx* c) { ret(c, PLAYER); });
        fake(dll_main_calls.sceVu0UnitMatrix.addr);
        fake(at(S.GM_CloseFade));
        // The tasks' set-ups: the render target, the panel, the reported state.
        fake(at(S.GM_BigDGMapTask), [this](EeCtx* c) {
            u32 w = ld<u32>(c, arg(c, 0) + 4);
            if (rd8(c, w) == 2) {
                live.textures.insert(TARGET), linked.insert(1721);
                wr32(c, w + 12, TARGET), wr8(c, w, 3), wr8(c, w + 1, 1);
            } else if (rd8(c, w) == 3 && rd8(c, w + 1) == 2) {
                wr8(c, w, 9), wr8(c, w + 1, 4);  // the player has closed the map
            }
        });
        fake(at(S.GM_SmallDGMapTask), [this](EeCtx* c) {
            u32 w = ld<u32>(c, arg(c, 0) + 4);
            if (rd8(c, w) != 0) return;
            live.textures.insert(TARGET), linked.insert(1721);
            wr32(c, w + 8, TARGET), wr8(c, w, 1);
        });
    }
    void row(s32 n, const std::vector<s32>& maps) {
        for (size_t j = 0; j < maps.size(); j++) wr32(c, at(S.GM_DGMapRoomMapTable) + 144 * (u32)n + 4 * (u32)j, (u32)maps[j]);
    }
    void grid(s32 n, s16 x, s16 z) {
        st<s16>(c, at(S.GM_DGMapGridTable) + 12 * (u32)n + 8, x), st<s16>(c, at(S.GM_DGMapGridTable) + 12 * (u32)n + 10, z);
    }
    u32 big_rec() { return rd32(c, at(S.GM_BigDGMapTaskRec)); }
    u32 small_rec() { return rd32(c, at(S.GM_SmallDGMapTaskRec)); }
    u32 work(u32 rec) { return SYS_TaskRec::work.get(c, rec); }
    s32 jotai() { return run(S.GM_GetJotaiBigDGMap); }
    // Every model and camera shown, with a further flag bit that must stay.
    void show_all() {
        for (s32 m = 0; m < MODEL_COUNT; m++) wr16(c, model(m) + 14, 0x8001), wr32(c, model(m) + 20, model_matrix(m));
        for (s32 k = 0; k < CAMERA_COUNT; k++) wr16(c, camera(k) + 32, 0x0007);
    }
    bool shown(s32 m) { return rd16(c, model(m) + 14) & 1; }
    std::set<s32> reset_models() const {
        std::set<s32> out;
        for (const FakeCall& f : calls_to(dll_main_calls.sceVu0UnitMatrix.addr))
            out.insert((s32)(((u32)f.a[0] - MATRICES) / 64));
        return out;
    }
};

// The two buildings of several floors show the floor at the player's height;
// each threshold is a double, and the f32 nearest it lies above it.
TEST_F(DungeonWindowsTest, TheFloorChoiceFollowsThePlayersHeight) {
    const float top = 49.0423f, mid = 16.0179f, low = -15.3945f;
    struct Case {
        s16 map;
        float h;
        u8 state;
        s16 shown;
        s32 show_file, own_file;
    } cases[] = {
        {480, 60.0f, 0, 24, 25743, 25741},   {480, top, 0, 24, 25743, 25741},  {480, below(top), 0, 23, 25742, 25741},
        {480, mid, 0, 23, 25742, 25741},     {480, below(mid), 2, 22, 0, 0},   {481, mid, 0, 20, 25740, 25739},
        {482, below(mid), 2, 22, 0, 0},      {483, below(mid), 0, 27, 25744, 25739}, {485, mid, 2, 22, 0, 0},
        {486, low, 0, 23, 25742, 25741},     {486, below(low), 2, 22, 0, 0},   {607, top, 0, 43, 25749, 25747},
        {607, below(top), 0, 42, 25748, 25747}, {609, mid, 0, 39, 25746, 25745}, {612, below(mid), 0, 46, 25750, 25745},
        {613, low, 0, 42, 25748, 25747},     {613, below(low), 2, 40, 0, 0},   {101, 500.0f, 2, 5, 0, 0},
        // "Not above" alone holds for every height down to the lowest.
        {484, -std::numeric_limits<float>::infinity(), 0, 27, 25744, 25739},
        {610, -std::numeric_limits<float>::infinity(), 0, 46, 25750, 25745},
        // A height that is no number is neither above nor not above.
        {483, std::numeric_limits<float>::quiet_NaN(), 2, 22, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.map << " at " << k.h);
        st<float>(c, PLAYER + 36, k.h);
        run(S.GM_OpenBigDGMap, {(u32)(s32)k.map});
        u32 rec = big_rec();
        ASSERT_NE(rec, 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(S.GM_BigDGMapTask));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 255);
        u32 w = work(rec);
        EXPECT_EQ(rd8(c, w), k.state);
        EXPECT_EQ(ld<s16>(c, w + 36), k.map);
        EXPECT_EQ(ld<s16>(c, w + 38), k.shown);
        EXPECT_EQ(ld<s16>(c, w + 40), k.map >= 600 ? 40 : k.map >= 480 ? 22 : 5);
        EXPECT_EQ(rd8(c, w + 43), 0);
        if (k.state == 0) {
            EXPECT_EQ(ld<s32>(c, w + 4), k.show_file);
            EXPECT_EQ(ld<s32>(c, w + 8), k.own_file);
        }
        call(c, 0, addr_of::SYS_DelTask, rec);
        wr32(c, at(S.GM_BigDGMapTaskRec), 0);
    }
}

// 0 until the task has run (later in the pass after the open), then the
// task's 1, GM_SetPadBigDGMap's 2 whatever came before, and 4 once no
// window is recorded.
TEST_F(DungeonWindowsTest, TheReportedStateRunsFromOpenToClose) {
    run(S.GM_OpenBigDGMap, {100});
    EXPECT_EQ(jotai(), 0);
    frame();
    EXPECT_EQ(jotai(), 1);
    u32 w = work(big_rec());
    wr8(c, w + 1, 4);
    run(S.GM_SetPadBigDGMap);
    EXPECT_EQ(jotai(), 2);
    frame();
    EXPECT_EQ(jotai(), 4);
    run(S.GM_CloseBigDGMap);
    EXPECT_EQ(big_rec(), 0u);
    EXPECT_EQ(jotai(), 4);
    calls.clear();
    frame();
    EXPECT_TRUE(calls_to(at(S.GM_BigDGMapTask)).empty());
}

// The full-screen map's close: cameras 19 to 22 and the models it showed go
// off (other flag bits stay), the markers and rooms get unit matrices, the
// legend's models 76 and 77 keep their display bit.
TEST_F(DungeonWindowsTest, ClosingTheFullScreenMapSwitchesOffWhatItShowed) {
    run(S.GM_OpenBigDGMap, {101});
    frame();
    show_all();
    calls.clear();
    run(S.GM_CloseBigDGMap);
    for (s32 k : {19, 20, 21, 22}) EXPECT_EQ(rd16(c, camera(k) + 32), 0x0006) << k;
    EXPECT_EQ(rd16(c, camera(23) + 32), 0x0007);
    std::set<s32> off{172, 173, 174, 156, 158, 159, 165, 166, 160, 161, 162, 157, 74, 75, 78, 79, 80, 81, 125};
    for (s32 m = 0; m < MODEL_COUNT; m++) {
        EXPECT_EQ(shown(m), !off.count(m)) << m;
        EXPECT_TRUE(rd16(c, model(m) + 14) & 0x8000) << m;
    }
    EXPECT_EQ(reset_models(), (std::set<s32>{172, 173, 174, 158, 159, 165, 166, 160, 161, 162, 157}));
    EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 11u);  // each reset matrix is marked changed
    EXPECT_TRUE(live.textures.empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(calls_to(at(S.GM_CloseFade)).size(), 1u);
    EXPECT_EQ(big_rec(), 0u);
}

// The corner map's close; a level cross-fade still running goes with it.
TEST_F(DungeonWindowsTest, ClosingTheCornerMapTakesARunningLevelFadeWithIt) {
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading" : "no fade");
        run(S.GM_OpenSmallDGMap, {102});
        u32 rec = small_rec();
        u32 w = work(rec);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(S.GM_SmallDGMapTask));
        EXPECT_EQ(rd8(c, w), 0);
        EXPECT_EQ(ld<s16>(c, w + 2), 102);
        EXPECT_EQ(ld<s16>(c, w + 4), 5);
        frame();
        u32 fade = 0;
        if (fading) {
            fake(0x1200000);
            fade = call<u32>(c, 0, addr_of::SYS_RgstTask, 0x1200000u, 12, 255);
        }
        wr32(c, at(S.GM_DGMapLevelFade), fade);
        show_all();
        calls.clear();
        run(S.GM_CloseSmallDGMap);
        EXPECT_EQ(rd16(c, camera(19) + 32), 0x0006);
        EXPECT_EQ(rd16(c, camera(20) + 32), 0x0007);
        std::set<s32> off{172, 173, 174, 156, 158, 159, 165, 166, 160, 161, 162, 157, 155};
        for (s32 m = 0; m < MODEL_COUNT; m++) EXPECT_EQ(shown(m), !off.count(m)) << m;
        off.erase(155);
        EXPECT_EQ(reset_models(), off);
        EXPECT_TRUE(live.textures.empty());
        EXPECT_TRUE(linked.empty());
        EXPECT_EQ(small_rec(), 0u);
        EXPECT_EQ(rd32(c, at(S.GM_DGMapLevelFade)), 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec), 0u);  // deleted
        if (fading) EXPECT_EQ(SYS_TaskRec::func.get(c, fade), 0u);
    }
}

// A window closed before its task's set-up has run has no texture slot: the
// word is whatever the task heap held, here a slot somebody else uses.
TEST_F(DungeonWindowsTest, AWindowClosedBeforeItsSetUpDeletesNoTexture) {
    live.textures.insert(9);
    run(S.GM_OpenBigDGMap, {480});  // state 0: a floor still to read
    wr32(c, work(big_rec()) + 12, 9);
    run(S.GM_CloseBigDGMap);
    run(S.GM_OpenSmallDGMap, {100});
    wr32(c, work(small_rec()) + 8, 9);
    run(S.GM_CloseSmallDGMap);
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    EXPECT_EQ(live.textures, std::set<s32>{9});
    EXPECT_EQ(big_rec() | small_rec(), 0u);
}

// Without the scene, for a map number no row holds, or with no window
// recorded, the openers register nothing, GM_GetJotaiBigDGMap reports 4 and
// the pad and close routines do nothing.
TEST_F(DungeonWindowsTest, WithoutASceneOrAWindowNothingHappens) {
    struct Case {
        const char* what;
        u8 ready;
        u32 map;
    } cases[] = {{"no scene", 0, 100}, {"no row holds the map", 1, 999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        wr8(c, at(S.GM_DGMapReady), k.ready);
        calls.clear();
        run(S.GM_OpenBigDGMap, {k.map});
        run(S.GM_OpenSmallDGMap, {k.map});
        EXPECT_EQ(big_rec() | small_rec(), 0u);
        EXPECT_EQ(jotai(), 4);
        run(S.GM_SetPadBigDGMap);
        run(S.GM_CloseBigDGMap);
        run(S.GM_CloseSmallDGMap);
        frame();
        EXPECT_TRUE(calls.empty());  // no task ran, no slot was touched
    }
}

// Set up a dungeon area, walk with the corner map, open the full-screen map
// through its reported states, close it and leave the area: nothing stays.
TEST_F(DungeonWindowsTest, ADungeonAreaRoadLeavesNoSlot) {
    wr8(c, at(S.GM_DGMapReady), 0);
    for (u32 e = 0; e < 56; e++) wr32(c, BLOCK + 4 + 72 + 12 + 4 * e, 0x400 + 0x10 * e);
    run(S.GM_SetDGMap, {BLOCK, 101});
    run(S.GM_OpenSmallDGMap, {101});
    frame(), frame();
    run(S.GM_CloseSmallDGMap);
    run(S.GM_OpenBigDGMap, {101});
    for (s32 f = 0; f < 3 && jotai() != 1; f++) frame();
    ASSERT_EQ(jotai(), 1);
    run(S.GM_SetPadBigDGMap);
    for (s32 f = 0; f < 3 && jotai() != 4; f++) frame();
    ASSERT_EQ(jotai(), 4);
    run(S.GM_CloseBigDGMap);
    run(S.GM_EndDGMap);
    EXPECT_EQ(rd8(c, at(S.GM_DGMapReady)), 0);
    EXPECT_TRUE(live.models.empty() && live.cameras.empty() && live.scenes.empty() && live.textures.empty());
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(big_rec() | small_rec(), 0u);
}

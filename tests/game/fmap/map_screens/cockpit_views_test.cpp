// The cockpit views: full-screen, two and three views of cockpit slots,
// their view entries, rectangles, cameras and frame quads, and the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "game/fmap/map_screens/map_screen_records.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

using W = CPT_TaskWork;
using SR = CPT_SlotRec;

namespace {
constexpr u32 TASK_REC = 0x1000000, WORK = 0x1000100;
constexpr u32 MAIN_CAMERAS[3] = {10, 11, 12};
float f32_at(EeCtx* c, u32 a) { return std::bit_cast<float>(rd32(c, a)); }
}  // namespace

// Fixture for opening and closing the views. The work is laid out by hand with all entries free,
// and the layout, position, width and scale tables follow simple rules, so an expected rectangle
// can be worked out from its view code. Placement and effect routines are faked.
class CockpitViewsTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        // An open cockpit screen: a task record whose work has every view
        // entry free.
        wr32(c, at(S.CPT_TaskRec), TASK_REC);
        wr32(c, TASK_REC + 4, WORK);
        for (u32 k = 0; k < W::SIZE; k += 4) wr32(c, WORK + k, 0);
        for (u32 i = 0; i < 8; i++) wr8(c, WORK + i, W::VIEW_FREE);
        for (u32 i = 0; i < 3; i++) {
            wr32(c, at(S.CPT_MainCameraTbl) + 4 * i, MAIN_CAMERAS[i]);
            // The value exceeds a byte: 0x200 + 21 for entry 1 must end up as layer 21 in the
            // prim.
            wr32(c, at(S.CPT_FrameLayerTbl) + 4 * i, 0x200 + 20 + i);
        }
        // Two codes per layout here and three per layout in the next table. Layout 1 of two views
        // therefore gives codes 3 and 4.
        put(at(S.CPT_TwoViewLayoutTbl), {1, 2, 3, 4, 5, 6});
        put(at(S.CPT_ThreeViewLayoutTbl), {7, 8, 9, 10, 11, 12});
        // Code 3, for example, gets x = 120, width 203 and scale 96. Codes 0 to 12 are the
        // non-monitor views.
        for (u32 code = 0; code <= 12; code++) {
            wr16(c, at(S.CPT_ViewXTbl) + 2 * code, (u16)(40 * code));
            wr16(c, at(S.CPT_ViewWidthTbl) + 2 * code, (u16)(200 + code));
            wr16(c, at(S.CPT_ViewScaleTbl) + 2 * code, (u16)(32 * code));
        }
        // Twelve rows of eight 16-bit values, row code - 1 for each code above 0. Each row starts
        // with -5 to show that the coordinates are read as signed.
        for (u32 k = 0; k < 12 * 8; k++) wr16(c, at(S.CPT_FrameQuadTbl) + 2 * k, (u16)(k % 8 == 0 ? -5 : k));
        // Camera 3 starts with bit 2 set, the bit that lets it clear the image. Opening a view
        // must drop it and closing must bring it back.
        wr16(c, camera(3) + 32, 0x0007);
        fake(at(S.CPT_StartEffectModelAnime));
        fake(at(S.CPT_StopEffectModelAnime));
        fake(at(S.CPT_SetCockpitCamera), [this](EeCtx* c) { wr32(c, camera(arg<s32>(c, 0)) + 60, std::bit_cast<u32>(0.5f)); });
    }
    u8 entry(u32 i) { return rd8(c, WORK + i); }
    u32 slot(u32 s) { return WORK + W::slots + SR::SIZE * s; }
    u16 flags(u32 cam) { return rd16(c, camera((s32)cam) + 32); }
    void open(s32 a, s32 b, s32 cs, s32 style) { run(S.CPT_OpenCockpitGamen, {(u32)a, (u32)b, (u32)cs, (u32)style}); }
    std::vector<u64> raster(size_t n) {
        auto r = calls_to(dll_main_calls.B3D_MakeSubRaster.addr).at(n);
        return {r.a[0], r.a[1], r.a[2], r.a[3], r.a[4]};
    }
};

// One slot given, in either place: a full-screen view without frame quad;
// the close deletes its rectangle and leaves prim 609 + s alone.
TEST_F(CockpitViewsTest, OneSlotGivesAFullScreenViewInTheFirstEntry) {
    for (s32 s : {2, 3}) {
        // A stale code from an earlier view; a full-screen view must replace it with 0.
        SR::viewPos.set(c, slot((u32)s), 9);
        if (s == 2)
            open(2, -1, -1, 0);
        else
            open(-1, 3, -1, 1);
        EXPECT_EQ(entry(0), s);
        EXPECT_EQ(SR::viewPos.get(c, slot((u32)s)), 0);
        EXPECT_EQ(raster(0), (std::vector<u64>{0, 0, 512, 448, (u64)(64 + 2 * s)}));
        u32 cam = camera(10);
        EXPECT_EQ((s8)rd8(c, cam + 17), s + 8);
        EXPECT_EQ((s16)rd16(c, cam + 18), 64 + 2 * s);
        EXPECT_EQ(flags(10) & 7, 7);
        EXPECT_EQ(f32_at(c, cam + 60), 0.5f);
        // The text camera may not clear the image while a view is shown, or it would wipe what the
        // view's camera has drawn.
        EXPECT_EQ(flags(3) & 4, 0);
        EXPECT_TRUE(linked.empty());
        auto start = calls_to(at(S.CPT_StartEffectModelAnime));
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].a[0], (u64)s);
        EXPECT_EQ((u32)start[0].a[2], at(S.CPT_EffectRecTbl) + CPT_EffectRec::SIZE * (u32)s);

        run(S.CPT_CloseCockpitGamen);
        EXPECT_TRUE(live.textures.empty());
        EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty()) << "no frame quad to unlink";
        EXPECT_EQ(flags(10) & 1, 0);
        EXPECT_EQ(entry(0), W::VIEW_FREE);
        ASSERT_EQ(calls_to(at(S.CPT_StopEffectModelAnime)).size(), 1u);
        EXPECT_EQ(flags(3) & 4, 4);
        // Start and stop calls are counted from the beginning of each pass, so the list is emptied
        // before the second slot.
        calls.clear();
    }
}

TEST_F(CockpitViewsTest, TwoViewsShareTheScreenAndOnlyTheFirstClearsTheImage) {
    // Bit 2 is set beforehand so that the expected 3 proves it was removed. A second view that
    // cleared the image would erase the first.
    wr16(c, camera(11) + 32, 4);
    open(0, 1, -1, 1);
    EXPECT_EQ(entry(0), 0);
    EXPECT_EQ(entry(1), 1);
    EXPECT_EQ(SR::viewPos.get(c, slot(0)), 3);
    EXPECT_EQ(SR::viewPos.get(c, slot(1)), 4);
    EXPECT_EQ(raster(0), (std::vector<u64>{120, 0, 203, 448, 64}));
    EXPECT_EQ(raster(1), (std::vector<u64>{160, 0, 204, 448, 66}));
    EXPECT_EQ(flags(10) & 7, 7);
    EXPECT_EQ(flags(11) & 7, 3);
    // The view window narrowed by the code's scale, in 1/512.
    EXPECT_EQ(f32_at(c, camera(10) + 60), 96.0f * 0.5f / 512.0f);
    EXPECT_EQ(f32_at(c, camera(11) + 60), 128.0f * 0.5f / 512.0f);
    // Frame quads are numbered 609 + slot, here for slots 0 and 1.
    EXPECT_EQ(linked, (std::set<s32>{609, 610}));
    u32 q = prim(610);
    EXPECT_EQ(rd16(c, q + 8), 0x4901);
    EXPECT_EQ((s16)rd16(c, q + 152), -1);
    EXPECT_EQ(rd8(c, q + 12), 21);
    EXPECT_EQ(rd8(c, q + 14), 255);
    // Code 4 uses quad row 3: x0 y0 x1 y1 .. of s16.
    EXPECT_EQ(f32_at(c, q + 104), -5.0f);
    // Row 3 holds -5, 25, 26 up to 31 as x, y pairs. The prim keeps the four x values from +104
    // and the four y values from +120, so the last pair, 30 and 31, lands at +116 and +132.
    EXPECT_EQ(f32_at(c, q + 120), 25.0f);
    EXPECT_EQ(f32_at(c, q + 116), 30.0f);
    EXPECT_EQ(f32_at(c, q + 132), 31.0f);
    EXPECT_EQ(f32_at(c, q + 148), 65535.0f);

    run(S.CPT_CloseCockpitGamen);
    EXPECT_TRUE(linked.empty());
    EXPECT_TRUE(live.textures.empty());
    EXPECT_EQ(SR::viewPos.get(c, slot(1)), 4);  // the close keeps the code
}

TEST_F(CockpitViewsTest, ThreeViewsShowTheSecondSlotFirst) {
    for (s32 style : {3, 4}) {
        open(0, 1, 4, style);
        // Slots 0, 1 and 4 are given, but slot 1 takes the first entry and the first code: 7, 8, 9
        // for style 3 and 10, 11, 12 for style 4.
        EXPECT_EQ((std::vector<u8>{entry(0), entry(1), entry(2)}), (std::vector<u8>{1, 0, 4}));
        u32 base = 7 + 3 * (u32)(style - 3);
        EXPECT_EQ(SR::viewPos.get(c, slot(1)), base);
        EXPECT_EQ(SR::viewPos.get(c, slot(0)), base + 1);
        EXPECT_EQ(SR::viewPos.get(c, slot(4)), base + 2);
        EXPECT_EQ(flags(10) & 7, 7);
        EXPECT_EQ(flags(12) & 7, 3);
        EXPECT_EQ(linked, (std::set<s32>{609, 610, 613}));
        run(S.CPT_CloseCockpitGamen);
        EXPECT_TRUE(linked.empty());
    }
}

// Opening while a view is shown fills the free entries; the first view of
// the call clears the image whatever its entry; a view with no entry left
// is left out.
TEST_F(CockpitViewsTest, LaterViewsTakeTheFreeEntriesAndNoMore) {
    open(1, -1, -1, 0);
    // Entry 0 is taken, so slots 2 and 3 go to entries 1 and 2. The next call finds the three
    // entries full, and entry 3 stays free because these views do not use it.
    open(2, 3, -1, 0);
    open(4, -1, -1, 0);
    EXPECT_EQ((std::vector<u8>{entry(0), entry(1), entry(2), entry(3)}), (std::vector<u8>{1, 2, 3, W::VIEW_FREE}));
    // Entry 1 held the first view of the second call, so its camera has bit 2 set although it is
    // not entry 0.
    EXPECT_EQ(flags(11) & 7, 7);
    EXPECT_EQ(live.textures, (std::set<s32>{66, 68, 70}));
    // Slot 4 was left out completely, so no effect was started for it and no texture 72 was made.
    EXPECT_EQ(calls_to(at(S.CPT_StartEffectModelAnime)).size(), 3u);
}

// Calls that name no style, layout or slot leave those views out instead of
// reading past the tables or the work.
TEST_F(CockpitViewsTest, ViewsNamingNoStyleLayoutOrSlotAreLeftOut) {
    const struct {
        const Off* row;
        u32 args[4];
        std::vector<u8> entries;
    } cases[] = {
        {&S.CPT_OpenCockpitGamen, {0, 1, 2, 5}, {W::VIEW_FREE, W::VIEW_FREE, W::VIEW_FREE}},
        {&S.CPT_OpenCockpitGamen, {0, 1, 2, (u32)-1}, {W::VIEW_FREE, W::VIEW_FREE, W::VIEW_FREE}},
        {&S.CPT_OpenCockpitGamen1, {0, 1, 3, 0}, {W::VIEW_FREE, W::VIEW_FREE, W::VIEW_FREE}},
        {&S.CPT_OpenCockpitGamen1, {0, (u32)-1, 7, 0}, {0, W::VIEW_FREE, W::VIEW_FREE}},  // a full view reads no layout
        {&S.CPT_OpenCockpitGamen1, {5, (u32)-1, 0, 0}, {W::VIEW_FREE, W::VIEW_FREE, W::VIEW_FREE}},
        {&S.CPT_OpenCockpitGamen2, {0, 1, 2, 2}, {W::VIEW_FREE, W::VIEW_FREE, W::VIEW_FREE}},
        {&S.CPT_OpenCockpitGamen, {0, (u32)-1, 4, 3}, {0, 4, W::VIEW_FREE}},
    };
    for (const auto& k : cases) {
        // Free the entries and reset textures and camera flags, so that each row starts from an
        // empty screen.
        for (u32 i = 0; i < 3; i++) wr8(c, WORK + i, W::VIEW_FREE);
        live.textures.clear();
        wr16(c, camera(10) + 32, 0);
        wr16(c, camera(11) + 32, 4);
        run(*k.row, {k.args[0], k.args[1], k.args[2], k.args[3]});
        EXPECT_EQ((std::vector<u8>{entry(0), entry(1), entry(2)}), k.entries) << k.row->name;
        // One texture for each entry that was filled; a view that is left out must not leave a
        // texture behind.
        EXPECT_EQ(live.textures.size(), (size_t)(3 - std::count(k.entries.begin(), k.entries.end(), W::VIEW_FREE)));
    }
    // The first view the call opens clears the image, even when view 0 was
    // left out.
    EXPECT_EQ(flags(10) & 7, 7);
    // The last row passes no second slot, so slot 0 opens first in entry 0 and slot 4 follows in
    // entry 1, where the preset bit 2 must be gone.
    EXPECT_EQ(flags(11) & 7, 3);
}

TEST_F(CockpitViewsTest, WithTheCockpitClosedOnlyTheTextCameraIsTouched) {
    wr32(c, at(S.CPT_TaskRec), 0);
    open(0, 1, -1, 0);
    open(0, 1, 2, 3);
    EXPECT_TRUE(live.textures.empty());
    // Opening leaves the text camera's flags at 7 when there is no task. Closing still sets bit 2,
    // seen below as 0 becoming 4.
    EXPECT_EQ(flags(3), 7);
    wr16(c, camera(3) + 32, 0);
    run(S.CPT_CloseCockpitGamen);
    EXPECT_EQ(flags(3), 4);
    EXPECT_TRUE(calls_to(at(S.CPT_StopEffectModelAnime)).empty());
}

TEST_F(CockpitViewsTest, ClosingWithNoViewOnlyLetsTheTextCameraClearAgain) {
    wr16(c, camera(3) + 32, 0x0003);
    run(S.CPT_CloseCockpitGamen);
    // Bit 2 is added to the flags and the two lower bits stay as they were: 3 becomes 7.
    EXPECT_EQ(flags(3), 0x0007);
    EXPECT_TRUE(calls_to(at(S.CPT_StopEffectModelAnime)).empty());
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
}

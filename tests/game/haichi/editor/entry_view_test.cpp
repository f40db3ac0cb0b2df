// The entry camera view: the camera set from the entry and the four camera
// values, the grid, Square, Triangle and Start edits at their edges, the
// camera set again only on a change, the three printed lines, and the pad
// read from the game's words while the field task is suspended.
#include "game/fmap/screen_effects/seff.h"
#include "placement_steps_fixture.h"

namespace {

class EntryView : public PlacementSteps {
protected:
    void SetUp() override {
        PlacementSteps::SetUp();
        for (u32 a : {addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority, addr_of::FSF_SetTiming, addr_of::FSF_SetFont,
                      addr_of::FSF_FlagOn, addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus})
            fake(a);
        fake(addr_of::FSF_Print, [this](EeCtx* c) { prints.push_back({arg(c, 0), arg(c, 1), arg(c, 2)}); });
        select(9);
        HaichiEntry::labelno.set(c, entry(9), 2041);
        st<u32>(c, at(L.camstartnames) + 4 * 2, 0x4A0000);
    }
    void values(s16 g, s16 p, s16 q, s16 s) {
        st<s16>(c, at(L.camgrid), g), st<s16>(c, at(L.camtriangle), p);
        st<s16>(c, at(L.camsquare), q), st<s16>(c, at(L.camstart), s);
    }
    s16 value(const Off& row) { return ld<s16>(c, at(row)); }
    HaichiStep frame(u16 trg, u16 hold = 0, u16 rep = 0) {
        pad(trg, hold, rep);
        set_mode(22);
        return haichi_mode_22(c, L, self(), WORK);
    }
    struct Print {
        u32 fmt, a1, a2;
    };
    std::vector<Print> prints;
};

TEST_F(EntryView, ModeEightSetsTheCameraAndGoesOn) {
    const struct {
        s16 p;
        s32 d;
    } cases[] = {{250, 2}, {-250, -2}, {99, 0}};
    for (auto k : cases) {
        calls.clear();
        values(5, k.p, 40, 2);
        set_mode(8);
        EXPECT_EQ(haichi_mode_8(c, L, self(), WORK), HaichiStep::go_on);
        EXPECT_EQ(mode(), 22);
        EXPECT_EQ(args0(L.FMAP_CameraMode), std::vector<u32>{1});
        auto a = row_calls(L.FMAP_CameraAngle2);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ((s32)a[0].a[0], 2041);
        EXPECT_EQ((s32)a[0].a[1], 5 + 96 * 2);
        EXPECT_EQ((s32)a[0].a[2], 40);
        EXPECT_EQ((s32)a[0].a[3], k.d) << k.p;
    }
}

TEST_F(EntryView, GridEdges) {
    const struct {
        s16 g;
        u16 trg, rep, want;
    } cases[] = {
        {8, 0, PAD_RIGHT, 15}, {15, 0, PAD_LEFT, 8}, {0, 0, PAD_RIGHT, 7}, {7, 0, PAD_LEFT, 0},
        {3, 0x0004, 0, 3},     {27, 0x0001, 0, 27},  {12, 0x0004, 0, 4},   {4, 0x0001, 0, 12},
        {70, 0, PAD_UP, 6},    {10, 0, PAD_DOWN, 74}, {95, 0, PAD_LEFT, 88},
    };
    for (auto k : cases) {
        values(k.g, 0, 10, 0);
        frame(k.trg, 0, k.rep);
        EXPECT_EQ(value(L.camgrid), k.want) << k.g << " " << k.trg << " " << k.rep;
    }
}

TEST_F(EntryView, SquareAndTriangleEdges) {
    const struct {
        u16 hold;
        s16 v;
        u16 rep;
        s16 want;
    } cases[] = {
        {0x0080, 1, PAD_DOWN, 1},   {0x0080, 17, PAD_RIGHT, 20},  {0x0080, 17, PAD_LEFT, 1},
        {0x0080, 30, PAD_UP, 31},   {0x0090, 17, PAD_RIGHT, 20},  // Square wins over Triangle
        {0x0010, -17, PAD_RIGHT, 0}, {0x0010, -17, PAD_LEFT, -20}, {0x0010, 0, PAD_DOWN, -1},
    };
    for (auto k : cases) {
        bool square = k.hold & 0x0080;
        values(40, square ? 0 : k.v, square ? k.v : 10, 0);
        frame(0, k.hold, k.rep);
        EXPECT_EQ(value(square ? L.camsquare : L.camtriangle), k.want) << k.hold << " " << k.v;
        EXPECT_EQ(value(L.camgrid), 40);  // the directions move no grid while either is held
    }
}

TEST_F(EntryView, StartWrapsAndEveryChangeSetsTheCamera) {
    values(3, 7, 10, 4);
    frame(0x0800);
    EXPECT_EQ(value(L.camstart), 0);
    auto a = row_calls(L.FMAP_CameraAngle2);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ((s32)a[0].a[1], 3);
    EXPECT_EQ((s32)a[0].a[3], 7);  // the Triangle value unchanged, not divided
    calls.clear();
    frame(0);
    EXPECT_TRUE(row_calls(L.FMAP_CameraMode).empty());
    EXPECT_TRUE(row_calls(L.FMAP_CameraAngle2).empty());
}

TEST_F(EntryView, PrintsTheLinesUntilCross) {
    values(21, 0, 55, 2);
    EXPECT_EQ(frame(0), HaichiStep::finish);
    EXPECT_EQ(mode(), 22);
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[0].fmt, at(L.camline1));
    EXPECT_EQ(prints[0].a1, 0x4A0000u);
    EXPECT_EQ(prints[0].a2, 3u);
    EXPECT_EQ(prints[1].fmt, at(L.camline2));
    EXPECT_EQ(prints[1].a1, 21u);
    EXPECT_EQ(prints[2].fmt, at(L.camline3));
    EXPECT_EQ(prints[2].a1, 55u);
    // A Start value the pad cannot give (from the image's data) prints no
    // name instead of a word past the five names.
    prints.clear();
    st<u32>(c, at(L.camstartnames) + 4 * 7, 0x4B0000);
    values(21, 0, 55, 7);
    frame(0);
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[0].a1, 0u);
    EXPECT_EQ(prints[0].a2, 8u);
    prints.clear();
    frame(0x0040);
    EXPECT_EQ(mode(), 6);
    EXPECT_TRUE(prints.empty());
}

// The suspended field task's pad copy still holds the Cross that ended the
// walk: the view reads the game's own words and stays.
TEST_F(EntryView, StaleFieldPadIsNotRead) {
    answer_value(L.FMAP_TaskTrg, 0x0040);
    answer_value(L.FMAP_TaskPad, 0x0080);
    values(21, 0, 55, 2);
    frame(0, 0, PAD_RIGHT);
    EXPECT_EQ(mode(), 22);
    EXPECT_EQ(value(L.camgrid), 20);
    EXPECT_TRUE(row_calls(L.FMAP_TaskTrg).empty());
}
}  // namespace

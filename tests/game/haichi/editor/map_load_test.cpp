// The map load steps: the close wait and the one map request, the open
// wait, the one-frame pause, and the reading of the map's data with the
// marker linked only into a resolved area.
#include "game/main/core/glb_data.h"
#include "placement_steps_fixture.h"

namespace {
using Strings = std::vector<std::string>;

// Steps the map load through modes 2 to 5 by calling each mode's function directly and checking
// the recorded calls, the memory left behind and the next mode. Mode 2 waits for the field task to
// close and then requests the map, mode 3 waits for the opening, mode 4 lets one frame pass, and
// mode 5 reads the map's data and goes on to 19. The current map number in the work record says
// which map is requested.
class MapLoad : public PlacementSteps {};

TEST_F(MapLoad, CloseWaitsThenRequestsTheMapOnce) {
    int frames = 0;
    // The close reports 1 on the first two frames and 0 on the third, which gives two waiting
    // frames before the request.
    answer(L.FMAP_TaskClose, [&frames](EeCtx* c) { ret(c, ++frames < 3 ? 1 : 0); });
    s16 seen_map = 0, seen_start = 0;
    answer(L.FMAP_ChengSet, [&](EeCtx* c) {
        // The argument is the address of a request record, so its map and start halfwords are
        // copied out during the call, while the record is sure to hold them.
        seen_map = ld<s16>(c, arg(c, 0) + 2);
        seen_start = ld<s16>(c, arg(c, 0) + 4);
    });
    HaichiWork::curmapno.set(c, WORK, 37);
    // Alternating 0 and 1 makes a skipped entry show: the even ones start at 0 and must all become
    // 1. The 0xAB after the 684 bytes catches a fill that runs one too far.
    for (u32 n = 0; n < 684; n++) GlbMapTarget.set(c, n, n & 1);
    st<u8>(c, 0x1FFF880 + 684, 0xAB);
    set_mode(2);
    for (int f = 0; f < 2; f++) {
        size_t from = calls.size();
        EXPECT_EQ(haichi_mode_2(c, L, self(), WORK), HaichiStep::finish);
        // A waiting frame must do nothing but ask again; a request made here would come before the
        // old map is closed.
        EXPECT_EQ(trace(from), Strings{"FMAP_TaskClose"});
        EXPECT_EQ(mode(), 2);
    }
    size_t from = calls.size();
    haichi_mode_2(c, L, self(), WORK);
    EXPECT_EQ(trace(from), (Strings{"FMAP_TaskClose", "FMAP_ChengSet", "FMAP_PlayerMode", "FMAP_TaskOpen",
                                    "FMAP_TaskModeSet", "ESEF_LFilterRemove"}));
    EXPECT_EQ(seen_map, 37);
    EXPECT_EQ(seen_start, -2);
    EXPECT_EQ(args0(L.FMAP_PlayerMode), std::vector<u32>{1});
    EXPECT_EQ(args0(L.FMAP_TaskModeSet), std::vector<u32>{0x20});
    for (u32 n = 0; n < 684; n++) ASSERT_EQ(GlbMapTarget.get(c, n), 1) << n;
    EXPECT_EQ(ld<u8>(c, 0x1FFF880 + 684), 0xAB);
    EXPECT_EQ(mode(), 3);
}

TEST_F(MapLoad, OpenWaitsOnlyWhileOpening) {
    const struct {
        // Status 1 alone keeps the mode at 3; 0, 2 and 3 all move on, so the wait does not depend
        // on one particular success value.
        s32 status;
        u8 next;
    } cases[] = {{0, 4}, {1, 3}, {2, 4}, {3, 4}};
    for (auto k : cases) {
        answer_value(L.FMAP_TaskOpen, k.status);
        set_mode(3);
        haichi_mode_3(c, L, self(), WORK);
        EXPECT_EQ(mode(), k.next) << k.status;
    }
    size_t from = calls.size();
    set_mode(4);
    EXPECT_EQ(haichi_mode_4(c, L, self(), WORK), HaichiStep::finish);
    EXPECT_EQ(mode(), 5);
    EXPECT_EQ(trace(from), Strings{});
}

TEST_F(MapLoad, ReadsTheMapAndLinksTheMarkerIntoTheArea) {
    constexpr u32 AREA = 0x482000;
    field_task(true, 0x12);
    answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0) == 0x12 ? AREA : 0u); });
    set_mode(5);
    haichi_mode_5(c, L, self(), WORK);
    EXPECT_EQ(trace(), (Strings{"FMAP_TaskModeReset", "clrhaichitbl", "readhaichitxt", "maddr2ptr", "insertmref",
                                "readlfilterfile"}));
    EXPECT_EQ(args0(L.FMAP_TaskModeReset), std::vector<u32>{0x20});
    EXPECT_EQ(args0(L.clrhaichitbl), std::vector<u32>{TABLE});
    auto ins = row_calls(L.insertmref);
    ASSERT_EQ(ins.size(), 1u);
    // The list head lies 136 bytes into the area record, here 0x482088, and the marker is linked
    // there.
    EXPECT_EQ((u32)ins[0].a[0], AREA + 136);
    EXPECT_EQ((u32)ins[0].a[1], at(L.haichimarker));
    EXPECT_EQ(mode(), 19);
}

// Without a field task, or with an area reference that resolves to no
// record (no map, or -1), the marker is left alone and the rest still runs.
TEST_F(MapLoad, NoMarkerLinkWithoutTaskOrArea) {
    const struct {
        bool task;
        // The first case has an area that would resolve, so only the missing task can hold the
        // link back; the other two have a task and fail on the area.
        u32 area;
    } cases[] = {{false, 0x482000}, {true, 0}, {true, 0xFFFFFFFFu}};
    for (auto k : cases) {
        calls.clear();
        field_task(k.task);
        answer_value(L.maddr2ptr, (s32)k.area);
        set_mode(5);
        haichi_mode_5(c, L, self(), WORK);
        EXPECT_TRUE(row_calls(L.insertmref).empty()) << k.task << " " << k.area;
        EXPECT_EQ(row_calls(L.readlfilterfile).size(), 1u);
        EXPECT_EQ(mode(), 19);
    }
}
}  // namespace

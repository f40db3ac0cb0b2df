// The placement menu: its opening every time it is entered, and the four
// face buttons on the placement list's input word, first match winning.
#include "placement_steps_fixture.h"

namespace {
using Strings = std::vector<std::string>;

class PlacementMenu : public PlacementSteps {};

TEST_F(PlacementMenu, OpeningRefillsTheLabelsEveryTime) {
    for (int visit = 0; visit < 2; visit++) {
        size_t from = calls.size();
        set_mode(6);
        EXPECT_EQ(haichi_mode_6(c, L, self(), WORK), HaichiStep::finish);
        EXPECT_EQ(trace(from), (Strings{"makelabellist", "openpanel", "activatepanel"}));
        EXPECT_EQ(mode(), 7);
    }
    EXPECT_EQ(args0(L.openpanel), (std::vector<u32>{at(L.menupanel), at(L.menupanel)}));
    EXPECT_EQ(args0(L.activatepanel), (std::vector<u32>{at(L.listpanel), at(L.listpanel)}));
}

TEST_F(PlacementMenu, ButtonsInOrder) {
    const struct {
        u32 in;
        u8 next;
        size_t closes, dims, cursors;
    } cases[] = {
        {0x0020, 8, 1, 0, 1},   // Circle: the camera view on the entry's choice
        {0x0080, 17, 0, 1, 0},  // Square: the command menu over the open menu
        {0x0040, 19, 1, 0, 0},  // Cross: the top menu
        {0x0010, 21, 1, 0, 0},  // Triangle: the walk
        {0x0060, 8, 1, 0, 1},   // Circle and Cross: Circle, one close
        {0x00F0, 8, 1, 0, 1},
        {0x00D0, 17, 0, 1, 0},  // Square before Cross and Triangle
        {0x0000, 7, 0, 0, 0},
        {0x0100, 7, 0, 0, 0},
    };
    select(4);
    HaichiEntry::labelno.set(c, entry(4), 1207);
    HaichiEntry::labelno2.set(c, entry(4), 45);
    for (auto k : cases) {
        calls.clear();
        EditPanel::padtrg.set(c, at(L.listpanel), k.in);
        set_mode(7);
        haichi_mode_7(c, L, self(), WORK);
        EXPECT_EQ(mode(), k.next) << std::hex << k.in;
        EXPECT_EQ(row_calls(L.closepanel).size(), k.closes) << std::hex << k.in;
        EXPECT_EQ(row_calls(L.deactivatepanel).size(), k.dims) << std::hex << k.in;
        auto cur = row_calls(L.setlistcursor);
        ASSERT_EQ(cur.size(), k.cursors) << std::hex << k.in;
        if (k.cursors) {
            EXPECT_EQ((s32)cur[0].a[0], 1207);
            EXPECT_EQ((s32)cur[0].a[1], 45);
        }
        if (k.closes) EXPECT_EQ(args0(L.closepanel)[0], at(L.menupanel));
        if (k.dims) EXPECT_EQ(args0(L.deactivatepanel)[0], at(L.listpanel));
    }
}
}  // namespace

// The map choice and the map change: the panel opening on the edited map,
// Circle taking the marker out of the area and loading the chosen map, and
// Cross keeping everything.
#include "editor_page_fixture.h"

namespace {
class MapChoice : public EditorPageFixture {
protected:
    u32 head() { return FMAP_AreaDir::npcList.at(AREA); }
    void choose(s16 number, u32 buttons) {
        set_value(L.mappanel, number);
        press(L.mappanel, buttons);
        set_mode(43);
        run(haichi_mode_43);
    }
};

TEST_F(MapChoice, OpeningPutsTheCursorOnTheEditedMapsRowOrTheEndRow) {
    names({100, 101, 102});
    set_mode(42);
    run(haichi_mode_42);
    EXPECT_EQ(ld<s16>(c, at(L.mappos)), 2);
    EXPECT_EQ(mode(), 43);
    HaichiWork::curmapno.set(c, WORK, 3);  // map 103: no row
    run(haichi_mode_42);
    EXPECT_EQ(ld<s16>(c, at(L.mappos)), 3);
}

TEST_F(MapChoice, CircleTakesTheMarkerOutAndLoadsTheChosenMap) {
    choose(101, PAD_CIRCLE);
    EXPECT_EQ(called(), (std::vector<std::string>{"maddr2ptr", "removemref", "FMAP_NpcDelete", "closepanel"}));
    auto del = row_calls(L.removemref);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[0], head());
    EXPECT_EQ((u32)del[0].a[1], at(L.haichimarker));
    EXPECT_EQ((u32)row_calls(L.FMAP_NpcDelete)[0].a[0], at(L.haichimarker));
    EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 1);
    EXPECT_EQ(mode(), 2);
    // The edited map itself is loaded again like any other.
    choose(101, PAD_CIRCLE);
    EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 1);
    EXPECT_EQ(mode(), 2);
}

TEST_F(MapChoice, CrossKeepsTheMapTheMarkerAndTheWork) {
    choose(101, PAD_CIRCLE | PAD_CROSS);
    EXPECT_EQ(called(), (std::vector<std::string>{"closepanel"}));
    EXPECT_EQ(count(L.removemref), 0u);
    EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 2);
    EXPECT_EQ(mode(), 19);
    choose(101, 0);
    EXPECT_EQ(mode(), 43);
}

// A map the map list lacks: the index stays (unmended it became -1).
TEST_F(MapChoice, AMapMissingFromTheMapListKeepsTheIndex) {
    choose(555, PAD_CIRCLE);
    EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 2);
    EXPECT_EQ(mode(), 2);
}

// Without a field task, or with an area reference that resolves to no
// record, the marker is left alone (unmended the unlink wrote through the
// missing area).
TEST_F(MapChoice, TheMarkerIsTouchedOnlyWithAFieldTaskAndAnArea) {
    for (bool task : {false, true}) {
        st<u32>(c, TASK_PTR, task ? TASK_REC : 0);
        if (task) answer(L.maddr2ptr, [](EeCtx* c) { ret(c, -1); });
        choose(103, PAD_CIRCLE);
        EXPECT_EQ(count(L.removemref), 0u) << task;
        EXPECT_EQ(count(L.FMAP_NpcDelete), 0u) << task;
        EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 3) << task;
        EXPECT_EQ(mode(), 2) << task;
    }
}
}  // namespace

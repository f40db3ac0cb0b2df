// The status window: set-up of the mark prims, the marks a slot shows as
// its unit's codes change, dimming, closing, and the calls that find no
// window or name a slot it does not have.
#include <gtest/gtest.h>

#include "status_window_fixture.h"

namespace {
using SW = sntstw::Work;
using PR = ::B3D2DPrim;

class StatusWindowTest : public StatusWindowFixture {
protected:
    void open_shown() {
        call(c, 0, fn(W.SNTSTW_Open));
        frame();
    }
};

TEST_F(StatusWindowTest, TheFirstTaskRunSetsUpAllEighteenPrims) {
    party({0, 0xFF, 0xFF});
    codes[0] = {2};
    call(c, 0, fn(W.SNTSTW_Open));
    EXPECT_EQ(SW::count.get(c, work()), 1);
    EXPECT_TRUE(linked_prims().empty());
    frame();
    std::vector<s32> all;
    for (s32 n = 1019; n <= 1036; n++) all.push_back(n);
    EXPECT_EQ(linked_prims(), all);
    EXPECT_EQ(rd32(c, w(W.draw_layer)), 9u);  // the window camera word restored
    // Entry 2, mark position 3 (set up though only one slot is in use).
    u32 p = prim(1019 + 6 * 2 + 3);
    EXPECT_EQ(PR::flags.get(c, p), 0x0801);
    EXPECT_EQ(PR::camera.get(c, p), 3);
    EXPECT_EQ(PR::blend.get(c, p), 4);
    EXPECT_EQ(PR::priority.get(c, p), 128 - 5);
    EXPECT_EQ(PR::layer.get(c, p), 5);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd8(c, p + 24 + i), 255);
    EXPECT_EQ(PR::texture.get(c, p), 101);
    EXPECT_EQ(PR::u.get(c, p), 103);
    EXPECT_EQ(PR::w.get(c, p), 8);
    EXPECT_EQ(PR::pivotX.get(c, p), 78 - 30);
    EXPECT_EQ(PR::pivotY.get(c, p), 12 - 3);
    EXPECT_EQ(PR::scale.get(c, p), 1.0f);
    EXPECT_EQ(PR::angle.get(c, p), 0.0f);
    EXPECT_EQ(PR::x.get(c, p), 86.0f + 167 * 2);
    EXPECT_EQ(PR::y.get(c, p), 323.0f);
    EXPECT_EQ(PR::z.get(c, p), 65535.0f);
    // Slot 0 shows its one mark; slot 2's prims keep the set-up's state.
    EXPECT_EQ(marks(0), (std::vector<int>{2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(PR::texture.get(c, prim(1019)), 102);
    EXPECT_EQ(PR::v.get(c, prim(1019)), 22);
    EXPECT_EQ(marks(2), (std::vector<int>{10, 10, 10, 10, 10, 10}));
}

// Marks that stay keep their places, cured ones drop out, new ones follow;
// code 6 (down) has no mark.
TEST_F(StatusWindowTest, MarksFollowTheUnitsCodes) {
    codes[1] = {6, 2, 9};
    open_shown();
    EXPECT_EQ(marks(1), (std::vector<int>{2, 9, -1, -1, -1, -1}));
    struct Step {
        const char* fn;
        std::vector<u8> unit;
        std::vector<int> shown;
    } steps[] = {
        {"update", {9, 4, 2}, {2, 9, 4, -1, -1, -1}},
        {"update", {4}, {4, -1, -1, -1, -1, -1}},
        {"update", {9, 4, 2}, {4, 9, 2, -1, -1, -1}},
        {"update2", {9, 4, 2}, {9, 4, 2, -1, -1, -1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.fn << " " << s.shown[0]);
        codes[1] = s.unit;
        call(c, 0, fn(std::string(s.fn) == "update" ? W.SNTSTW_UpdateStatus : W.SNTSTW_UpdateStatus2), 1u);
        EXPECT_EQ(marks(1), s.shown);
    }
    EXPECT_EQ(marks(0), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
}

TEST_F(StatusWindowTest, UpdateStatusTwoShowsTheUnitsOwnOrder) {
    codes[0] = {6, 2, 9};
    open_shown();
    codes[0] = {9, 4, 2};
    call(c, 0, fn(W.SNTSTW_UpdateStatus), 0u);
    EXPECT_EQ(marks(0), (std::vector<int>{2, 9, 4, -1, -1, -1}));
    call(c, 0, fn(W.SNTSTW_UpdateStatus2), 0u);
    EXPECT_EQ(marks(0), (std::vector<int>{9, 4, 2, -1, -1, -1}));
    EXPECT_EQ(shown_codes(0), (std::vector<u8>{9, 4, 2, 0xFF, 0xFF, 0xFF}));
}

TEST_F(StatusWindowTest, SetVrekStatusKeepsShownCodesAhead) {
    codes[2] = {2, 9};
    open_shown();
    put(PARTS, {9, 5, 0xFF});
    call(c, 0, fn(W.SNTSTW_SetVREKStatus), 2u, PARTS);
    EXPECT_EQ(marks(2), (std::vector<int>{9, 5, -1, -1, -1, -1}));
}

// A unit with six ailments and the abilities 1, 3 and 5 gathers nine
// codes: the slot keeps the first six and the next slot's list is intact.
TEST_F(StatusWindowTest, MoreThanSixCodesKeepTheFirstSix) {
    codes[0] = {0, 2, 4, 7, 8, 9};
    abilities[0] = {1, 3, 5};
    codes[1] = {11, 12};
    call(c, 0, fn(W.SNTSTW_Open));
    EXPECT_EQ(shown_codes(0), (std::vector<u8>{0, 2, 4, 7, 8, 9}));
    EXPECT_EQ(shown_codes(1), (std::vector<u8>{11, 12, 0xFF, 0xFF, 0xFF, 0xFF}));
    frame();
    call(c, 0, fn(W.SNTSTW_UpdateStatus2), 0u);
    EXPECT_EQ(shown_codes(1), (std::vector<u8>{11, 12, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SW::suspended.get(c, work()), 0);
    EXPECT_EQ(marks(0), (std::vector<int>{0, 2, 4, 7, 8, 9}));
}

TEST_F(StatusWindowTest, OpenOnAnOpenWindowKeepsItAndItsMarks) {
    codes[0] = {2};
    open_shown();
    u32 task = handle();
    call(c, 0, fn(W.SNTSTW_Close));
    codes[0] = {4};
    call(c, 0, fn(W.SNTSTW_Open));
    frame();
    EXPECT_EQ(handle(), task);
    EXPECT_EQ(marks(0), (std::vector<int>{2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(call<s32>(c, 0, fn(W.SNTSTW_IsEnd)), 0);
    call(c, 0, fn(W.SNTSTW_Close));
    frame();
    EXPECT_EQ(call<s32>(c, 0, fn(W.SNTSTW_IsEnd)), 1);
    EXPECT_TRUE(linked_prims().empty());
    // A window closed before its first task run ends without a set-up.
    linked.clear();
    call(c, 0, fn(W.SNTSTW_Open));
    call(c, 0, fn(W.SNTSTW_Close));
    frame();
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(handle(), 0u);
}

TEST_F(StatusWindowTest, SuspendDimsTheShownMarksOverFourFrames) {
    codes[0] = {2};
    open_shown();
    EXPECT_EQ(rd8(c, prim(1019) + 24), 255);
    EXPECT_EQ(rd8(c, prim(1019) + 27), 255);
    call(c, 0, fn(W.SNTSTW_SuspendON));
    std::vector<int> seen;
    for (int f = 0; f < 10; f++) {
        if (f == 5) call(c, 0, fn(W.SNTSTW_SuspendOFF));
        frame();
        seen.push_back(rd8(c, prim(1019) + 25));
    }
    EXPECT_EQ(seen, (std::vector<int>{223, 191, 159, 128, 128, 159, 191, 223, 255, 255}));
    EXPECT_EQ(rd8(c, prim(1020) + 25), 255);  // a hidden prim is not coloured
}

// With no window nothing is written through guest address 4, and a slot
// above 2 touches neither the work nor the next window's prims.
TEST_F(StatusWindowTest, NoWindowAndEscortSlotsWriteNothing) {
    u32 stray = 0x1A00000;
    wr32(c, 4, stray);
    for (u32 i = 0; i < 32; i++) wr8(c, stray + i, 0x77);
    EXPECT_EQ(call<s32>(c, 0, fn(W.SNTSTW_IsEnd)), 1);
    call(c, 0, fn(W.SNTSTW_Close));
    call(c, 0, fn(W.SNTSTW_SuspendON));
    call(c, 0, fn(W.SNTSTW_SuspendOFF));
    call(c, 0, fn(W.SNTSTW_UpdateStatus), 0u);
    call(c, 0, fn(W.SNTSTW_UpdateStatus2), 0u);
    call(c, 0, fn(W.SNTSTW_ShowStatus), 0u);
    call(c, 0, fn(W.SNTSTW_SetVREKStatus), 0u, PARTS);
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(rd8(c, stray + i), 0x77) << i;

    codes[0] = {2};
    codes[3] = {4};
    open_shown();
    wr16(c, prim(1037) + 8, 1);
    std::vector<u8> before;
    for (u32 i = 0; i < 32; i++) before.push_back(rd8(c, work() + i));
    for (const Off* r : {&W.SNTSTW_HideStatus, &W.SNTSTW_ShowStatus, &W.SNTSTW_UpdateStatus, &W.SNTSTW_UpdateStatus2})
        call(c, 0, fn(*r), 3u);
    call(c, 0, fn(W.SNTSTW_SetVREKStatus), 3u, PARTS);
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(rd8(c, work() + i), before[i]) << i;
    EXPECT_EQ(rd16(c, prim(1037) + 8), 1);
}

TEST_F(StatusWindowTest, InitClearsTheHandle) {
    wr32(c, w(W.SNTSTW_TaskHandle), 0x1234);
    call(c, 0, fn(W.SNTSTW_Init));
    EXPECT_EQ(handle(), 0u);
}

}  // namespace

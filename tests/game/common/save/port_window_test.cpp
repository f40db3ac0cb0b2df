/*
 * Checks the window in which the player picks one of two card ports. Opening it registers a task
 * and draws nothing; the first frame builds two boxes and a bar on the port held in SL_SelPort,
 * and later frames move the bar or take an answer. The answer is reported by SL_GetPortWindowStat
 * one frame after the press, and that query also ends the window, so tests fetch the task record
 * before calling it.
 */
#include "card_window_fixture.h"
#include "game/dll_main_calls.h"

namespace {

class PortWindowTest : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        if (HasFatalFailure()) return;
        put_jal(at(SV.SL_Port_WIN_NormalDrawInit_jal), WIN_INIT);
        put_jal(at(SV.SL_Port_WIN_NormalDraw_jal), WIN_DRAW);
    }
    // An open window past its first frame, the bar on `port`.
    void open(u32 port, u32 slot = 0) {
        // Both cells have to be set before the opening: the bar starts on this port, and a
        // decision passes the slot on unchanged.
        wr32(c, at(SV.SL_SelPort), port);
        wr32(c, at(SV.SL_SelSlot), slot);
        run(SV.SL_OpenPortWindow);
        pad(0, 0);
        frame();
        calls.clear();
    }
    // Usable only until the stat query has reported an answer, because the cell is 0 from then on.
    u32 work() { return rd32(c, rd32(c, at(SV.SL_PortWindowTaskRec)) + 4); }
    s32 cursor() { return (s32)rd32(c, work() + 8); }
    // Memory the stat query writes its answer to: the chosen port, or -1 for a cancel.
    u32 out = TEST_DATA;
};

TEST_F(PortWindowTest, FirstFrameBuildsBothBoxesAndTheBarOnTheLastPort) {
    wr32(c, at(SV.SL_SelPort), 1);
    run(SV.SL_OpenPortWindow);
    EXPECT_EQ(rd16(c, rd32(c, at(SV.SL_PortWindowTaskRec)) + 12), 255);
    EXPECT_TRUE(linked.empty());
    frame();
    auto init = calls_to(WIN_INIT), draw = calls_to(WIN_DRAW);
    ASSERT_EQ(init.size(), 2u);
    ASSERT_EQ(draw.size(), 2u);
    for (u32 i = 0; i < 2; i++) {
        u32 info = (u32)init[i].a[0];
        EXPECT_EQ(info, at(SV.SL_PortWinInfo) + 64 * i);
        EXPECT_EQ((u32)draw[i].a[0], info);
        // The boxes are 64 apart, at 80 and 144, and take five prims each from 1743 and 1748. The
        // bar's 1753 is the next number after them.
        const s32 want[] = {3, 1743 + 5 * (s32)i, 40, 80 + 64 * (s32)i, 206, 40, 255, 255, 1};
        for (u32 k = 0; k < 9; k++) EXPECT_EQ((s32)rd32(c, info + 4 * k), want[k]) << i << " +" << 4 * k;
        EXPECT_EQ(rd32(c, info + 56), at(SV.SL_PortFlatParts) + 72 * i);
        EXPECT_EQ(rd32(c, info + 60), at(SV.SL_PortGradParts) + 30 * i);
    }
    // The faked toolkit links no box prims, which leaves the bar as the only one in the list.
    EXPECT_EQ(linked, std::set<s32>{1753});
    EXPECT_EQ(rd16(c, prim(1753) + 8), 0x4F85);
    EXPECT_EQ(rd8(c, prim(1753) + 13), 2);
    EXPECT_EQ(rd8(c, prim(1753) + 14), 10);
    EXPECT_EQ(qx(1753, 0), 42.0f);
    EXPECT_EQ(qx(1753, 1), 244.0f);
    // The bar sits 2 inside its box: the second box starts at 144 and is 40 high, so the bar runs
    // from 146 to 182.
    EXPECT_EQ(qy(1753, 0), 146.0f);
    EXPECT_EQ(qy(1753, 3), 182.0f);
    EXPECT_TRUE(prints().empty()) << "nothing is printed in the set-up frame";
}

// The bar moves on the repeat word and stops at an end; only a fresh press
// wraps it, with the cursor sound; up wins over down.
TEST_F(PortWindowTest, WrapsOnTheTriggerWordOnly) {
    // From port 1, PAD_DOWN in the repeat word alone stays put in silence, and in both words it
    // wraps to 0 with sound 252. In the last case down would have stopped at the end without a
    // sound, so landing on 0 shows that up was taken.
    struct Case {
        u32 from;
        u16 rep, trg;
        s32 to;
        bool sound;
    } cases[] = {
        {1, PAD_DOWN, 0, 1, false},        {1, PAD_DOWN, PAD_DOWN, 0, true}, {0, PAD_DOWN, 0, 1, true},
        {0, PAD_UP, 0, 0, false},          {0, PAD_UP, PAD_UP, 1, true},     {1, PAD_UP, 0, 0, true},
        {1, PAD_UP | PAD_DOWN, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << " " << k.rep << " " << k.trg);
        init_tasks();
        open(k.from);
        pad(k.rep, k.trg);
        frame();
        EXPECT_EQ(cursor(), k.to);
        EXPECT_EQ(sounds(), k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        EXPECT_EQ(qy(1753, 0), (float)(82 + 64 * k.to));
    }
}

TEST_F(PortWindowTest, CrossSelectsThePortAndReportsAFrameLater) {
    open(0, 3);
    // The bar starts on 0, so the 1 handed to the card layer below proves that the move came
    // before the decision.
    pad(PAD_DOWN, PAD_DOWN | 0x40);  // moves, then decides on the new port
    frame();
    EXPECT_EQ(rd32(c, at(SV.SL_SelPort)), 1u);
    EXPECT_EQ(rd32(c, at(SV.SL_SelSlot)), 3u);
    auto port = calls_to(dll_main_calls.MC_SetPort.addr), slot = calls_to(dll_main_calls.MC_SetSlot.addr);
    ASSERT_EQ(port.size(), 1u);
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(port[0].a[0], 1u);
    EXPECT_EQ(slot[0].a[0], 3u);
    EXPECT_EQ(sounds(), (std::vector<u32>{252, 253}));
    EXPECT_EQ(prints().size(), 2u) << "the labels are drawn in the frame of the answer";
    EXPECT_EQ(run(SV.SL_GetPortWindowStat, {out}), 0) << "the prims go in the next frame";
    pad(0, 0);
    frame();
    EXPECT_TRUE(linked.empty());
    // Read before the query, which clears the cell. The record is needed afterwards to see that
    // its +8 went to 0.
    u32 rec = rd32(c, at(SV.SL_PortWindowTaskRec));
    EXPECT_EQ(run(SV.SL_GetPortWindowStat, {out}), 1);
    EXPECT_EQ((s32)rd32(c, out), 1);
    EXPECT_EQ(rd32(c, at(SV.SL_PortWindowTaskRec)), 0u);
    EXPECT_EQ(rd32(c, rec + 8), 0u) << "the task was deleted";
}

TEST_F(PortWindowTest, CircleBeatsCrossAndLeavesTheCardLayerAlone) {
    open(1, 2);
    pad(0, 0x20 | 0x40);
    frame();
    // The pad words are still set in this second frame, yet sound 254 is logged once: an answer
    // already given is not taken again.
    frame();
    EXPECT_EQ(run(SV.SL_GetPortWindowStat, {out}), 1);
    EXPECT_EQ((s32)rd32(c, out), -1);
    EXPECT_EQ(rd32(c, at(SV.SL_SelPort)), 1u);
    EXPECT_EQ(rd32(c, at(SV.SL_SelSlot)), 2u);
    EXPECT_TRUE(calls_to(dll_main_calls.MC_SetPort.addr).empty());
    EXPECT_TRUE(calls_to(dll_main_calls.MC_SetSlot.addr).empty());
    EXPECT_EQ(sounds(), std::vector<u32>{254});
}

TEST_F(PortWindowTest, LabelsAndTheGuideLineWhenItIsOn) {
    // The guide line needs the value 1 exactly; 2 leaves it off just as 0 does.
    for (u8 guide : {0, 1, 2}) {
        SCOPED_TRACE(guide);
        init_tasks();
        open(0);
        wr8(c, at(SV.SL_SlotSosaDisp), guide);
        frame();
        auto p = prints();
        ASSERT_EQ(p.size(), guide == 1 ? 3u : 2u);
        EXPECT_EQ(p[0].text, at(SV.SL_PortLabel0));
        EXPECT_EQ(p[0].x, 60.0f);
        EXPECT_EQ(p[0].y, 89.0f);
        EXPECT_EQ(p[0].rgba, 0xFFFFFFFFu);
        EXPECT_EQ(p[1].text, at(SV.SL_PortLabel1));
        EXPECT_EQ(p[1].y, 153.0f);
        if (guide == 1) {
            EXPECT_EQ(p[2].text, at(SV.SL_PortGuideText));
            EXPECT_EQ(p[2].x, 320.0f);
            EXPECT_EQ(p[2].y, 408.0f);
            // prints() packs the first colour argument into the lowest byte, so this is 255, 255,
            // 0 with 255 as the fourth.
            EXPECT_EQ(p[2].rgba, 0xFF00FFFFu);
        }
    }
}

}  // namespace

// The status screen: page 0 opened with the unit values in the window's
// order, the first frame's deafness, page turns and their wrap, member
// steps over empty slots, the parts parameter switch, leaving, closing and
// its reset, and an Open over an open screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/game/sub/sub_win_fixture.h"

namespace {

using SW = StatusWinWork;
constexpr u16 TRIANGLE = 0x0010, CIRCLE = 0x0020, CROSS = 0x0040, L1 = 0x0004, R1 = 0x0008, LEFT = 0x8000,
              RIGHT = 0x2000;

class StatusScreenTest : public SubEquipFixture {
protected:
    std::map<u32, std::string> names;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        // The sub-menu core's pilot window runs as built in this fixture: log it instead.
        for (const Off* r : {&S.SUBGAMEN_PilotInfoWinInit, &S.SUBGAMEN_PilotInfoWinOpen,
                             &S.SUBGAMEN_PilotInfoWinChangeChara, &S.SUBGAMEN_PilotInfoWinClose,
                             &S.SUBGAMEN_PilotInfoWinReset})
            answer_value(*r, 1, 0);
        // The unit's parameters: 10, 20, ... 70 at +0 .. +24.
        answer(S.ComonNaibu_GetVrekParam, 1, [](EeCtx* c) {
            u32 rec = arg(c, 1);
            for (u32 k = 0; k < 7; k++) st<s32>(c, rec + 4 * k, (s32)(10 * (k + 1)));
            ret(c, 0);
        });
        for (const Off& o : dll_layout_rows(S))
            if (o.known()) names[s(o)] = o.name;
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
        // Members 0 and 1 (characters 2 and 7) in battle slots 0 and 4.
        member(0, 2, 0, 0, 10);
        member(1, 7, 0, 0, 10);
        party({0, 0xFF, 0xFF, 0xFF, 1, 0xFF});
        op(S.SUBGAMEN_StatusWinInit);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // The window calls made since `from`, by name.
    std::vector<std::string> seq(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            auto it = names.find(calls[i].addr);
            if (it != names.end() && it->second.rfind("SUBGAMEN_", 0) == 0) out.push_back(it->second.substr(9));
        }
        return out;
    }
    struct Info {
        s32 result, page, slot;
        bool operator==(const Info&) const = default;
    };
    Info info() {
        GuestFrame f(c, 12);
        op(S.SUBGAMEN_StatusWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<s32>(c, f.addr() + 4), ld<s32>(c, f.addr() + 8)};
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.StatusWinHandle)) + 4); }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    // Opens on a slot and runs the first frame.
    void open(u32 slot) {
        op(S.SUBGAMEN_StatusWinOpen, slot);
        frame();
        sounds.clear();
    }
};

TEST_F(StatusScreenTest, InitClearsTheHandleAndInitialisesTheEightWindows) {
    wr32(c, s(S.StatusWinHandle), 0x1234);
    size_t from = calls.size();
    op(S.SUBGAMEN_StatusWinInit);
    EXPECT_EQ(ld<u32>(c, s(S.StatusWinHandle)), 0u);
    EXPECT_EQ(seq(from), (std::vector<std::string>{"PilotInfoWinInit", "VREKInfoWinInit", "SobiInfoWinInit",
                                                   "KaizoLvInfoWinInit", "PartsInfoWinInit", "VREKWinInit",
                                                   "MasterTechWinInit", "MasterChargeWinInit"}));
}

// Page 0 for the slot's character; the unit values go over with +20
// before +16; the first frame takes no buttons.
TEST_F(StatusScreenTest, OpenShowsPageZeroAndTheFirstFrameIgnoresButtons) {
    size_t from = calls.size();
    op(S.SUBGAMEN_StatusWinOpen, 4u);
    EXPECT_EQ(seq(from), (std::vector<std::string>{"PilotInfoWinOpen", "VREKInfoWinOpen", "VREKInfoWinSetDispVal",
                                                   "SobiInfoWinOpen", "KaizoLvInfoWinOpen"}));
    EXPECT_EQ(row_calls(S.SUBGAMEN_PilotInfoWinOpen, 1).at(0).a[0], 7u);
    FakeCall v = row_calls(S.SUBGAMEN_VREKInfoWinOpen, 1).at(0);
    EXPECT_EQ((std::vector<u64>{v.a[0], v.a[1], v.a[2], v.a[3]}), (std::vector<u64>{7, 257, 56, 0}));
    FakeCall p = row_calls(S.ComonNaibu_GetVrekParam, 1).at(0);
    EXPECT_EQ(p.a[0], 7u);
    EXPECT_EQ(p.a[2], 0u);
    FakeCall d = row_calls(S.SUBGAMEN_VREKInfoWinSetDispVal, 1).at(0);
    EXPECT_EQ((std::vector<u64>(d.a, d.a + 7)), (std::vector<u64>{10, 20, 30, 40, 60, 50, 70}));
    FakeCall k = row_calls(S.SUBGAMEN_KaizoLvInfoWinOpen, 1).at(0);
    EXPECT_EQ((std::vector<u64>{k.a[0], k.a[1], k.a[2]}), (std::vector<u64>{7, 257, 349}));
    EXPECT_EQ(info(), (Info{-1, 0, 4}));
    from = calls.size();
    press(CROSS | CIRCLE | R1);
    EXPECT_EQ(info(), (Info{-1, 0, 4}));
    EXPECT_TRUE(seq(from).empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(SW::state.get(c, work()), 1);
}

TEST_F(StatusScreenTest, PagesWrapBothWays) {
    struct Case {
        u16 trg, rep;
        s32 from, to;
    };
    for (Case k : {Case{0, LEFT, 0, 3}, Case{CROSS, 0, 3, 0}, Case{0, RIGHT, 3, 0}, Case{CROSS, 0, 1, 2},
                   Case{0, LEFT, 2, 1}}) {
        SCOPED_TRACE(k.from * 10 + k.to);
        open(0);
        SW::page.set(c, work(), (u8)k.from);
        press(k.trg, k.rep);
        EXPECT_EQ(info(), (Info{-1, k.to, 0}));
        EXPECT_EQ(sounds, (std::vector<u32>{253}));
        op(S.SUBGAMEN_StatusWinReset);
    }
}

// Turning from page 0 to page 3 closes page 0's four windows and opens the
// charge window on the battle slot; page 1 opens for the character.
TEST_F(StatusScreenTest, TurningClosesTheOldPageAndOpensTheNew) {
    open(4);
    size_t from = calls.size();
    press(0, LEFT);
    EXPECT_EQ(seq(from), (std::vector<std::string>{"PilotInfoWinClose", "VREKInfoWinClose", "SobiInfoWinClose",
                                                   "KaizoLvInfoWinClose", "MasterChargeWinOpen"}));
    EXPECT_EQ(row_calls(S.SUBGAMEN_MasterChargeWinOpen, 1).at(0).a[0], 4u);
    press(0, RIGHT);  // 3 to 0
    press(0, RIGHT);  // 0 to 1
    from = calls.size();
    press(0, RIGHT);  // 1 to 2
    EXPECT_EQ(seq(from), (std::vector<std::string>{"VREKWinClose", "VREKInfoWinClose", "PartsInfoWinClose",
                                                   "MasterTechWinOpen"}));
    from = calls.size();
    press(0, LEFT);  // 2 to 1
    EXPECT_EQ(seq(from), (std::vector<std::string>{"MasterTechWinClose", "VREKWinOpen", "VREKInfoWinOpen",
                                                   "VREKInfoWinSetDispVal", "PartsInfoWinOpen",
                                                   "PartsInfoWinParamDispON_OFF"}));
    FakeCall p = row_calls(S.SUBGAMEN_PartsInfoWinOpen, 1).at(0);
    EXPECT_EQ((std::vector<u64>{p.a[0], p.a[1], p.a[2], p.a[3]}), (std::vector<u64>{7, 257, 177, 0}));
}

// Members in slots 0 and 4 only: both steps skip the empty slots and wrap.
TEST_F(StatusScreenTest, MemberStepsSkipEmptySlotsAndWrap) {
    struct Case {
        u32 slot;
        u32 next, prev;
    };
    for (Case k : {Case{0, 4, 4}, Case{4, 0, 0}, Case{2, 4, 0}, Case{5, 0, 4}}) {
        EXPECT_EQ(op(S.SUBGAMEN_StatusWinNextChara, k.slot), (s32)k.next) << k.slot;
        EXPECT_EQ(op(S.SUBGAMEN_StatusWinPrevChara, k.slot), (s32)k.prev) << k.slot;
    }
    open(0);
    size_t from = calls.size();
    press(R1);
    EXPECT_EQ(info(), (Info{6, 0, 4}));
    EXPECT_EQ(seq(from), (std::vector<std::string>{"PilotInfoWinChangeChara",
                                                   "VREKInfoWinChangeChara", "VREKInfoWinSetDispVal",
                                                   "SobiInfoWinChangeChara", "KaizoLvInfoWinChangeChara"}));
    EXPECT_EQ(row_calls(S.SUBGAMEN_PilotInfoWinChangeChara, 1).at(0).a[0], 7u);
    press(R1);
    EXPECT_EQ(info(), (Info{6, 0, 0}));
    press(L1);
    EXPECT_EQ(info(), (Info{5, 0, 4}));
    EXPECT_EQ(sounds, (std::vector<u32>{252, 252, 252}));
    // Pages 2 and 3 re-aim their window by battle slot.
    press(0, LEFT);
    press(R1);
    EXPECT_EQ(row_calls(S.SUBGAMEN_MasterChargeWinChangeChara, 1).at(0).a[0], 0u);
}

TEST_F(StatusScreenTest, StepsWithOneMemberOnlySetTheResult) {
    party({0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(op(S.SUBGAMEN_StatusWinNextChara, 2u), 2);
    EXPECT_EQ(op(S.SUBGAMEN_StatusWinPrevChara, 2u), 2);
    party({});
    EXPECT_EQ(op(S.SUBGAMEN_StatusWinNextChara, 2u), 255);
    party({0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF});
    open(2);
    size_t from = calls.size();
    press(R1);
    EXPECT_EQ(info(), (Info{6, 0, 2}));
    press(L1);
    EXPECT_EQ(info(), (Info{5, 0, 2}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(seq(from).empty());
    EXPECT_EQ(SW::state.get(c, work()), 1);
}

// Triangle switches the parts parameters on page 1 only, and the switch
// outlives leaving the page.
TEST_F(StatusScreenTest, TriangleSwitchesPartsParametersOnPageOneOnly) {
    open(0);
    for (u8 page : {0, 2, 3}) {
        SW::page.set(c, work(), page);
        size_t from = calls.size();
        press(TRIANGLE);
        EXPECT_TRUE(seq(from).empty()) << (int)page;
    }
    EXPECT_TRUE(sounds.empty());
    SW::page.set(c, work(), 1);
    press(TRIANGLE);
    EXPECT_EQ(sounds, (std::vector<u32>{253}));
    EXPECT_EQ(row_calls(S.SUBGAMEN_PartsInfoWinParamDispON_OFF, 1).back().a[0], 1u);
    press(0, RIGHT);
    press(0, LEFT);
    EXPECT_EQ(row_calls(S.SUBGAMEN_PartsInfoWinParamDispON_OFF, 1).back().a[0], 1u);
    press(TRIANGLE);
    EXPECT_EQ(row_calls(S.SUBGAMEN_PartsInfoWinParamDispON_OFF, 1).back().a[0], 0u);
}

// Circle leaves (result 2) and stops the input; Open over an open screen
// clears the result and stops it too.
TEST_F(StatusScreenTest, LeavingAndReopeningStopTheInput) {
    open(0);
    press(CIRCLE);
    EXPECT_EQ(info(), (Info{2, 0, 0}));
    EXPECT_EQ(sounds, (std::vector<u32>{254}));
    press(CROSS);
    EXPECT_EQ(info(), (Info{2, 0, 0}));
    op(S.SUBGAMEN_StatusWinReset);

    open(0);
    press(R1);
    size_t from = calls.size();
    op(S.SUBGAMEN_StatusWinOpen, 0u);
    EXPECT_TRUE(seq(from).empty());
    EXPECT_EQ(info(), (Info{-1, 0, 4}));
    EXPECT_EQ(SW::state.get(c, work()), 2);
    press(CROSS);
    press(R1);
    EXPECT_EQ(info(), (Info{-1, 0, 4}));
}

// Close on page 2 asks the technique window alone; the next frame resets
// the page-0 windows and both mastered windows and ends the task.
TEST_F(StatusScreenTest, CloseAsksThePageAndTheNextFrameResetsTheRest) {
    open(0);
    press(CROSS);
    press(CROSS);
    ASSERT_EQ(info().page, 2);
    size_t from = calls.size();
    op(S.SUBGAMEN_StatusWinClose);
    EXPECT_EQ(seq(from), (std::vector<std::string>{"MasterTechWinClose"}));
    EXPECT_EQ(op(S.SUBGAMEN_StatusWinIsEnd), 0);
    from = calls.size();
    frame();
    EXPECT_EQ(seq(from), (std::vector<std::string>{"PilotInfoWinReset", "VREKInfoWinReset",
                                                   "SobiInfoWinReset", "KaizoLvInfoWinReset", "MasterTechWinReset",
                                                   "MasterChargeWinReset"}));
    EXPECT_EQ(op(S.SUBGAMEN_StatusWinIsEnd), 1);
    from = calls.size();
    op(S.SUBGAMEN_StatusWinReset);
    EXPECT_TRUE(seq(from).empty());
}

}  // namespace

#include "game/tmap/lists/pilot_list.h"

#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace W = town_window;
using B = BaseWindowWork;
using Work = PilotListWork;

constexpr u16 NO_RIDE = 0x8;  // the pilot flag the town rules read

class PilotListTest : public TownListFixture {
protected:
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.PilotList_Open_BaseWindowOpen_jal);
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        wr16(c, at_in(T, T.PilotList_WindowPriority), 100);
        wr32(c, at_in(T, T.PilotList_FramePriority), 0x30);
        wr16(c, at_in(T, T.PilotList_FirstPrim), 700);
        wr16(c, at_in(T, T.PilotList_TextPriority), 60);
        put_text(at_in(T, T.PilotList_Header1), "Pilot");
        put_text(at_in(T, T.PilotList_Header2), "Unit");
        put_text(at_in(T, T.PilotList_RowFormat), "%d %s");
        put_text(at_in(T, T.PilotList_UnitFormat), "%s");
        put_text(at_in(T, T.PilotList_NameFormat), "%s");
    }
    // Battle slot s holds member record m: pilot `chara` riding `unit`.
    void member(u32 s, u8 m, u8 chara, const char* pilot, const char* unit, u16 flags = 0) {
        GlbBattleSlot.set(c, s, m);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), chara);
        GlbPilotRec::flags.set(c, GlbPilotRec::at(chara), flags);
        put_text(GlbPilotRec::name.at(GlbPilotRec::at(chara)), pilot);
        put_text(GlbVrekRec::name.at(GlbVrekRec::at(chara)), unit);
    }
    // Pilots 0 .. n - 1 in battle slots 0 .. n - 1.
    void party(u32 n) {
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 s = 0; s < n; s++) member(s, (u8)s, (u8)s, "P", "U");
    }
    void open() {
        ASSERT_EQ(run_in(T, T.PilotList_Open, {0, 3}), 0);
        pass();
    }
    s32 get(const Off& f, std::initializer_list<u32> args = {}) { return run_in(T, f, args); }
    s32 word(const Off& row) { return (s32)rd32(c, at_in(T, row)); }
    u32 work() { return work_of((u32)word(T.PilotList_TaskRec)); }
    u32 frame() { return frame_work(frame_recs.size() - 1); }
};

// Empty battle slots are skipped, so the slot numbers shown can skip; each
// slot keeps its pilot, names and whether the ride may change; the rows
// print from the first, darker for a locked pilot.
TEST_F(PilotListTest, SlotGapsAndALockedPilot) {
    member(0, 2, 4, "Ilse", "Hawk");
    member(2, 0, 6, "Juno", "Crane", NO_RIDE);
    member(5, 1, 1, "Kato", "Wren");
    open();
    ASSERT_EQ(word(T.PilotList_Count), 3);
    u32 w = work();
    struct Slot {
        s16 pilot;
        s8 slot;
        u8 may;
        const char *name, *unit;
    } want[] = {{4, 1, 1, "Ilse", "Hawk"}, {6, 3, 0, "Juno", "Crane"}, {1, 6, 1, "Kato", "Wren"}};
    for (u32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Work::pilot.get(c, w, i), want[i].pilot);
        EXPECT_EQ(Work::slot.get(c, w, i), want[i].slot);
        EXPECT_EQ(Work::mayChange.get(c, w, i), want[i].may);
        EXPECT_EQ(text(Work::pilot_name_at(w, i)), want[i].name);
        EXPECT_EQ(text(Work::unit_name_at(w, i)), want[i].unit);
    }
    std::vector<FakeCall> p = calls_to(addr_of::FSF_Print);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(text((u32)p[4].a[0]), "%d %s");
    EXPECT_EQ((s32)p[4].a[1], 3);
    EXPECT_EQ(text((u32)p[4].a[2]), "Juno");
    EXPECT_EQ(text((u32)p[5].a[1]), "Crane");
    std::vector<u32> colours;
    for (const FakeCall& k : calls_to(addr_of::FSF_SetFontColor)) colours.push_back((u32)k.a[0]);
    EXPECT_EQ(colours, (std::vector<u32>{255, 255, 128, 255}));
    EXPECT_FLOAT_EQ(calls_to(addr_of::FSF_MoveFocus)[4].f[1], 43.0f + 24.0f);

    // The locked pilot is answered with the refusal sound; the caller sees
    // it through IsSelect.
    press(W::PAD_DOWN);
    EXPECT_EQ(get(T.PilotList_GetCharNo), 6);
    sounds(true);
    press(W::PAD_CROSS);
    EXPECT_EQ(sounds(), (std::vector<u32>{255}));
    EXPECT_EQ(get(T.PilotList_GetSata), 2);
    EXPECT_EQ(get(T.PilotList_GetPressButton), 1);
    EXPECT_EQ(get(T.PilotList_IsSelect), 0);
    EXPECT_EQ(B::barY.get(c, frame()), 24 + 41);
}

// The frame: height from the pilots, the bar at row 0, no scroll bar.
TEST_F(PilotListTest, FrameAtOpening) {
    party(4);
    open();
    u32 f = frame();
    EXPECT_EQ(B::x.get(c, f), 216);
    EXPECT_EQ(B::h.get(c, f), 4 * 24 + 53);
    EXPECT_EQ(B::barOn.get(c, f), 1);
    EXPECT_EQ(B::barX.get(c, f), 5);
    EXPECT_EQ(B::barW.get(c, f), 278);
    EXPECT_EQ(B::scrollOn.get(c, f), 0);
    EXPECT_EQ(B::scrollPieces.get(c, f), 0);
    EXPECT_EQ(B::camera.get(c, f), 3u);
    EXPECT_EQ(calls_to(FRAME_OPEN)[0].a[0], 99u);
    // A second Open changes nothing.
    get(T.PilotList_ButtonMode, {0});
    ASSERT_EQ(run_in(T, T.PilotList_Open, {0, 3}), 0);
    EXPECT_EQ(frame_recs.size(), 1u);
    EXPECT_EQ(word(T.PilotList_ButtonModeWord), 0);
}

// The keys by button mode: full input wraps with the sound even with one
// pilot and pages to the last and first rows; mode 0 moves only; mode 2
// reads L1 and R1 alone, silent on a single pilot, and keeps the state.
TEST_F(PilotListTest, KeysByButtonMode) {
    struct Case {
        const char* what;
        u32 pilots, mode;
        u16 trigger, repeat;
        s32 from, row, state;
        std::vector<u32> sounds;
    } cases[] = {
        {"full: down on the last pilot wraps", 1, 1, W::PAD_DOWN, 0, 0, 0, 1, {252}},
        {"full: up on the first pilot wraps", 4, 1, W::PAD_UP, 0, 0, 3, 1, {252}},
        {"full: held down holds on the last", 4, 1, 0, W::PAD_DOWN, 3, 3, 1, {}},
        {"full: R2 to the last row", 6, 1, W::PAD_R2, 0, 1, 5, 1, {252}},
        {"full: L2 to the first row", 6, 1, W::PAD_L2, 0, 4, 0, 1, {252}},
        {"full: R2 on the last row is silent", 6, 1, W::PAD_R2, 0, 5, 5, 1, {}},
        {"full: circle cancels", 3, 1, W::PAD_CIRCLE, 0, 1, 1, 2, {254}},
        {"full: cross before the moves", 3, 1, W::PAD_CROSS | W::PAD_DOWN, 0, 1, 1, 2, {253}},
        {"mode 0: cross and circle ignored, the cursor moves", 3, 0, W::PAD_CROSS | W::PAD_CIRCLE | W::PAD_DOWN, 0,
         0, 1, 1, {252}},
        {"mode 2: R1 steps down", 3, 2, W::PAD_R1, 0, 0, 1, 1, {252}},
        {"mode 2: L1 on the first wraps", 3, 2, W::PAD_L1, 0, 0, 2, 1, {252}},
        {"mode 2: R1 on a single pilot wraps silently", 1, 2, W::PAD_R1, 0, 0, 0, 1, {}},
        {"mode 2: the other keys do nothing", 3, 2, W::PAD_CROSS | W::PAD_DOWN | W::PAD_R2, W::PAD_DOWN, 1, 1, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        party(k.pilots);
        open();
        get(T.PilotList_ButtonMode, {k.mode});
        wr32(c, at_in(T, T.PilotList_Row), (u32)k.from);
        sounds(true);
        press(k.trigger, k.repeat);
        EXPECT_EQ(word(T.PilotList_Row), k.row);
        EXPECT_EQ(word(T.PilotList_Top), 0);
        EXPECT_EQ(get(T.PilotList_GetSata), k.state);
        EXPECT_EQ(sounds(), k.sounds);
        get(T.PilotList_Close);
    }
}

// Refresh after the party shrank keeps the cursor row while it exists,
// else takes the last; the frame shrinks. Emptied, the list hides its bar,
// the cursor goes back to the cleared slot 0, no key moves or sounds,
// decide only refuses and cancel answers.
TEST_F(PilotListTest, RefreshAndEmptyList) {
    party(5);
    open();
    press(W::PAD_DOWN), press(W::PAD_DOWN);
    GlbBattleSlot.set(c, 4, 0xFF);
    ASSERT_EQ(get(T.PilotList_Refresh), 0);
    EXPECT_EQ(word(T.PilotList_Row), 2);
    EXPECT_EQ(B::h.get(c, frame()), 4 * 24 + 53);
    GlbBattleSlot.set(c, 3, 0xFF), GlbBattleSlot.set(c, 2, 0xFF);
    get(T.PilotList_Refresh);
    EXPECT_EQ(word(T.PilotList_Row), 1);
    EXPECT_EQ(get(T.PilotList_GetCharNo), 1);

    party(0);
    get(T.PilotList_Refresh);
    EXPECT_EQ(B::barOn.get(c, frame()), 0);
    EXPECT_EQ(B::h.get(c, frame()), 53);
    EXPECT_EQ(word(T.PilotList_Row), 0);
    EXPECT_EQ(get(T.PilotList_GetCharNo), 0);
    EXPECT_EQ(get(T.PilotList_IsSelect), 0);
    sounds(true);
    for (u16 k : {W::PAD_UP, W::PAD_DOWN, W::PAD_R2, W::PAD_L2}) press(k, k);
    get(T.PilotList_ButtonMode, {2});
    press(W::PAD_L1), press(W::PAD_R1);
    EXPECT_EQ(word(T.PilotList_Row), 0);
    EXPECT_EQ(word(T.PilotList_Top), 0);
    EXPECT_TRUE(sounds().empty());
    get(T.PilotList_ButtonMode, {1});
    press(W::PAD_CROSS);
    EXPECT_EQ(get(T.PilotList_GetSata), 1);
    EXPECT_EQ(sounds(true), (std::vector<u32>{255}));
    press(W::PAD_CIRCLE);
    EXPECT_EQ(get(T.PilotList_GetSata), 2);
    EXPECT_EQ(get(T.PilotList_GetPressButton), 0);

    // Opened empty: no bar, the cleared slot read.
    get(T.PilotList_Close);
    open();
    EXPECT_EQ(B::barOn.get(c, frame()), 0);
    EXPECT_EQ(get(T.PilotList_GetCharNo), 0);
}

// Without a list: the not-open values, nothing written; Close gives -1 in
// state 0.
TEST_F(PilotListTest, CallsWithoutAList) {
    wr32(c, at_in(T, T.PilotList_Count), 77);
    EXPECT_EQ(get(T.PilotList_Refresh), -1);
    EXPECT_EQ(word(T.PilotList_Count), 77);
    EXPECT_EQ(get(T.PilotList_GetCharNo), 255);
    EXPECT_EQ(get(T.PilotList_IsSelect), 0);
    EXPECT_EQ(get(T.PilotList_Suspend, {0}), -1);
    EXPECT_EQ(get(T.PilotList_Disp, {1}), -1);
    EXPECT_EQ(get(T.PilotList_Bright, {100}), -1);
    EXPECT_EQ(get(T.PilotList_Close), -1);
}

// Suspend, Disp, Bright and Close on the open list.
TEST_F(PilotListTest, SuspendDispBrightClose) {
    party(2);
    ASSERT_EQ(run_in(T, T.PilotList_Open, {0, 3}), 0);
    ASSERT_EQ(get(T.PilotList_Suspend, {0}), 0);  // active at once from state 3
    press(W::PAD_DOWN);
    EXPECT_EQ(word(T.PilotList_Row), 1);
    ASSERT_EQ(get(T.PilotList_Suspend, {1}), 0);
    press(W::PAD_UP);
    EXPECT_EQ(word(T.PilotList_Row), 1);
    EXPECT_EQ(B::barBright.get(c, frame()), 50);
    ASSERT_EQ(get(T.PilotList_Bright, {50}), 0);
    ASSERT_EQ(get(T.PilotList_Disp, {0}), 0);
    EXPECT_EQ(B::bright.get(c, frame()), 50);
    forget();
    pass();
    EXPECT_TRUE(prints().empty());
    u32 task = (u32)word(T.PilotList_TaskRec), frame_rec = frame_recs[0];
    ASSERT_EQ(get(T.PilotList_Close), 0);
    EXPECT_FALSE(task_live(task));
    EXPECT_EQ(word(T.PilotList_State), 0);
    EXPECT_EQ(word(T.PilotList_FrameRec), 0);
    pass();
    EXPECT_FALSE(task_live(frame_rec));
}

}  // namespace

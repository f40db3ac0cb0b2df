// The marker walk: the start on a used and on a free entry, the marker
// lookup and its fallback, the wait for the field task, the entry following
// the player with the walk panel's values, and the three ways out.
#include <algorithm>

#include "placement_steps_fixture.h"

namespace {
using Strings = std::vector<std::string>;
using E = HaichiEntry;

// Drives the walk that lets the player carry an entry about, with entry 3 selected for every test.
// Mode 21 prepares the entry and the player and leads to mode 9, which waits for the field task to
// wake and saves one of the entry's floats. Mode 10 then copies the player's position and facing
// into the entry each frame, shows the values on the walk panel, and picks the next mode from the
// buttons. The float saved in mode 9 is put back when mode 10 leaves by Circle or Cross.
class MarkerWalk : public PlacementSteps {
protected:
    static constexpr u32 PLAYER_REC = 0x481400;
    void SetUp() override {
        PlacementSteps::SetUp();
        select(3);
        e = entry(3);
    }
    // Objects are counted from 1, so object 1 is the first record at walkvalues.
    u32 object(u32 k) { return at(L.walkvalues) + EditPanel::SIZE * (k - 1); }
    s32 shown(u32 k) { return EditPanel::value.get(c, object(k)); }
    u32 e = 0;
};

TEST_F(MarkerWalk, UsedEntryPutsThePlayerOnIt) {
    marker(MARKER);
    E::status.set(c, e, 5);
    E::labelno.set(c, e, 1210);
    E::pos.set(c, e, 0, 1.5f), E::pos.set(c, e, 1, -2.0f), E::pos.set(c, e, 2, 30.25f);
    E::rot.set(c, e, 1, 0.75f);
    E::labelno.set(c, MARKER, 77);
    set_mode(21);
    EXPECT_EQ(haichi_mode_21(c, L, self(), WORK), HaichiStep::finish);
    EXPECT_EQ(player(0), 1.5f); EXPECT_EQ(player(1), -2.0f); EXPECT_EQ(player(2), 30.25f);
    EXPECT_EQ(facing(), 0.75f);
    EXPECT_EQ(FMAP_PlayerWork::entranceNo.get(c, PLAYER), -1);
    // The marker takes over the entry's number in place of its old 77, the reverse of what happens
    // on a free entry.
    EXPECT_EQ(E::labelno.get(c, MARKER), 1210);
    EXPECT_EQ(E::status.get(c, e), 5);
    EXPECT_EQ(args0(L.openpanel), std::vector<u32>{at(L.walkpanel)});
    EXPECT_EQ(args0(L.deactivatepanel), std::vector<u32>{at(L.listpanel)});
    EXPECT_EQ(mode(), 9);
}

TEST_F(MarkerWalk, FreeEntryTakesTheMarkersCharacter) {
    const struct {
        // The first lookup asks for 1100 and wins when it finds a record (88). Otherwise a second
        // one asks for 1 (99), and if both fail the entry keeps its own 1234.
        u32 first, second;
        s16 want;
    } cases[] = {{MARKER, PLAYER_REC, 88}, {0, PLAYER_REC, 99}, {0, 0, 1234}};
    E::labelno.set(c, MARKER, 88);
    E::labelno.set(c, PLAYER_REC, 99);
    for (auto k : cases) {
        calls.clear();
        marker(k.first, k.second);
        // Bit 0x8000 marks the entry as free; taking it clears that bit and keeps the low bits, so
        // 0x8005 becomes 5.
        E::status.set(c, e, 0x8005);
        E::labelno.set(c, e, 1234);
        FMAP_PlayerWork::pos.set(c, PLAYER, 0, 7.0f);
        haichi_mode_21(c, L, self(), WORK);
        EXPECT_EQ(E::labelno.get(c, e), k.want);
        EXPECT_EQ(E::status.get(c, e), 5);  // used at once
        EXPECT_EQ(player(0), 7.0f);         // the player starts where it stands
        auto q = row_calls(L.FMAP_getNpcData);
        ASSERT_EQ(q.size(), k.first ? 1u : 2u);
        EXPECT_EQ((s16)q[0].a[0], -1); EXPECT_EQ((s16)q[0].a[1], 1100); EXPECT_EQ((s16)q[0].a[2], -1);
        if (!k.first) EXPECT_EQ((s16)q[1].a[1], 1);
    }
}

TEST_F(MarkerWalk, WakesThenSavesTheHeldFloat) {
    E::rot.set(c, e, 2, 0.5f);
    answer_value(L.FMAP_TaskWakeup, 1);
    set_mode(9);
    EXPECT_EQ(haichi_mode_9(c, L, self(), WORK), HaichiStep::finish);
    EXPECT_EQ(mode(), 9);
    // Status 1 ends the frame and keeps waiting, while 2 returns go_on with mode 10 set. The float
    // is the entry's third rotation value, which mode 10 overwrites with 0.
    answer_value(L.FMAP_TaskWakeup, 2);
    EXPECT_EQ(haichi_mode_9(c, L, self(), WORK), HaichiStep::go_on);
    EXPECT_EQ(mode(), 10);
    EXPECT_EQ(ld<float>(c, at(L.walksaved)), 0.5f);
}

TEST_F(MarkerWalk, EntryFollowsThePlayerAndShows) {
    // Only the player's facing of 0.75 maps to direction 2, so the 2 in object 8 shows that the
    // new facing was used, not an old one.
    answer(L.getflt2index, [](EeCtx* c) { ret(c, farg(c, 0) == 0.75f ? 2 : 6); });
    E::status.set(c, e, 0x0123), E::labelno.set(c, e, 1210), E::labelno2.set(c, e, 41);
    E::npcflags.set(c, e, 1), E::rot.set(c, e, 0, 3.0f), E::rot.set(c, e, 2, 0.5f);
    E::radius1.set(c, e, 0.3f), E::radius2.set(c, e, 2.0e9f), E::extra.set(c, e, -1.25f);
    E::posofs.set(c, e, 2, 4.5f);
    for (u32 i = 0; i < 3; i++) FMAP_PlayerWork::pos.set(c, PLAYER, i, 1.25f * (float)(i + 1));
    FMAP_PlayerWork::rot.set(c, PLAYER, 1, 0.75f);
    set_mode(10);
    haichi_mode_10(c, L, self(), WORK);
    EXPECT_EQ(E::pos.get(c, e, 0), 1.25f); EXPECT_EQ(E::pos.get(c, e, 2), 3.75f);
    EXPECT_EQ(E::rot.get(c, e, 1), 0.75f);
    EXPECT_EQ(E::rot.get(c, e, 2), 0.0f);
    // Indexed by object number, with slot 0 unused. Lengths are shown in tenths and cut toward
    // zero: 1.25 gives 12, 3.75 gives 37 and -1.25 gives -12. The 2.0e9 would pass the s32 range
    // once multiplied by ten, so it stops at 2147483647.
    const s32 want[17] = {0, 1210, 1210, 0x123, 12, 25, 37, 1, 2, 0, 41, 3, 2147483647, -12, 0, 0, 45};
    for (u32 k = 1; k <= 16; k++)
        if (k != 9) EXPECT_EQ(shown(k), want[k]) << k;
    EXPECT_EQ(EditPanel::cursor.get(c, object(9)), 6);
    EXPECT_EQ(mode(), 10);
}

TEST_F(MarkerWalk, WaysOut) {
    const struct {
        u16 trg;
        u32 panel;
        u8 next;
        size_t suspends, closes;
        // The float the entry must hold afterwards: 0.5 where the saved value is put back, 0.0
        // where the walk goes on or starts again.
        float held;
    } cases[] = {
        {0x0020, 0, 11, 1, 0, 0.5f},       // Circle: the edit page
        {0x0020, 0x0010, 11, 1, 0, 0.5f},  // Circle before Triangle
        {0, 0x0010, 21, 0, 1, 0.0f},       // Triangle: again, the float stays 0.0
        {0x0040, 0, 6, 1, 1, 0.5f},        // Cross: the placement menu
        {0x0040, 0x0010, 21, 0, 1, 0.0f},  // Triangle before Cross
        {0, 0, 10, 0, 0, 0.0f},
    };
    st<float>(c, at(L.walksaved), 0.5f);
    for (auto k : cases) {
        calls.clear();
        // The entry is marked free before each case, so a status of 0 after Circle or Cross proves
        // that leaving marks it used.
        E::status.set(c, e, 0x8000);
        pad(k.trg);
        EditPanel::padtrg.set(c, at(L.walkpanel), k.panel);
        set_mode(10);
        haichi_mode_10(c, L, self(), WORK);
        EXPECT_EQ(mode(), k.next) << k.trg << " " << k.panel;
        EXPECT_EQ(row_calls(L.FMAP_TaskSuspend).size(), k.suspends);
        EXPECT_EQ(row_calls(L.closepanel).size(), k.closes);
        EXPECT_EQ(E::rot.get(c, e, 2), k.held);
        if (k.suspends) EXPECT_EQ(E::status.get(c, e), 0);
    }
    calls.clear();
    pad(0x0040);
    EditPanel::padtrg.set(c, at(L.walkpanel), 0);
    haichi_mode_10(c, L, self(), WORK);
    auto t = trace();
    auto suspend = std::find(t.begin(), t.end(), "FMAP_TaskSuspend");
    ASSERT_NE(suspend, t.end());
    // On Cross the field task is suspended first and the panel closed straight after it, with no
    // other recorded call between them.
    EXPECT_EQ(*(suspend + 1), "closepanel");
}
}  // namespace

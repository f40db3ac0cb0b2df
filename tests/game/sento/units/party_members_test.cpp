#include <utility>
#include <vector>

#include "support/game/sento/units/sento_party_fixture.h"

class PartyMembersTest : public PartyFixture {
protected:
    using Counts = std::vector<std::pair<u16, s32>>;

    // Character 4's Vrek: a regular piece, a built-in piece (category 5), a
    // built-in melee weapon; parts in entries 0, 1, 3, 5 and 9.
    void equip_character_4() {
        piece(700, 10);
        piece(701, 11, 5);
        piece(609, 12);
        set_equip(4, 0, 0, 609);
        set_equip(4, 1, 3, 700);
        set_equip(4, 2, 5, 701);
        u32 v = GlbVrekRec::at(4);
        u16 parts[10] = {100, 101, 0xFFFF, 103, 0xFFFF, 105, 0xFFFF, 0xFFFF, 0xFFFF, 109};
        for (u32 j = 0; j < 10; j++) GlbVrekRec::parts.set(c, v, j, parts[j]);
    }
    u8 slot(u32 s) { return GlbBattleSlot.get(c, s); }
};

// Records and slots are searched independently: with records 0 and 1 taken
// but slot 0 free, the newcomer takes record 2 and slot 0.
TEST_F(PartyMembersTest, JoinFillsTheFirstFreeRecordAndSlot) {
    party(3, 0, 1);
    party(4, 1, 2);
    u32 m = GlbPartyMemberRec::at(2);
    GlbPartyMemberRec::charJyotai.set(c, m, 0x55);
    GlbPartyMemberRec::vrekJyotai.set(c, m, 0x1234);
    GlbBattleCmdCursor.set(c, 4, 9);
    GlbBattleCmdCursor.set(c, 5, 9);
    GlbPilotRec::maxTp.set(c, GlbPilotRec::at(5), 88);
    GlbVrekRec::maxHp.set(c, GlbVrekRec::at(5), 2500);
    GlbVrekRec::charge.set(c, GlbVrekRec::at(5), 30);
    GlbEventFlagBits.set(c, 0x0001);

    EXPECT_EQ(run(S.ComonNaibu_AddPartyMember, {5, (u32)-1, (u32)-1, (u32)-1, (u32)-1}), 0);
    EXPECT_EQ(slot(0), 2);
    EXPECT_EQ(GlbPartyMemberRec::chara.get(c, m), 5);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, m), 2500);
    EXPECT_EQ(GlbPartyMemberRec::tp.get(c, m), 88);
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, m), 30);
    EXPECT_EQ(GlbPartyMemberRec::charJyotai.get(c, m), 0);
    EXPECT_EQ(GlbPartyMemberRec::vrekJyotai.get(c, m), 0u);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 4), 0);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 5), 0);
    EXPECT_EQ(GlbEventFlagBits.get(c), 0x0021);
}

// Flag 0..3 act on permission bits 0..3: 0 clears, 1 sets, -1 leaves.
TEST_F(PartyMembersTest, JoinFlagsSetClearOrLeaveTheirBits) {
    struct Case {
        u16 before;
        s8 f[4];
        u16 after;
    } cases[] = {{0x00F0, {1, 0, -1, 1}, 0x00F9}, {0x800F, {0, -1, 0, 2}, 0x800A}, {0x0005, {-1, -1, -1, -1}, 0x0005}};
    for (auto k : cases) {
        u32 pilot = GlbPilotRec::at(6);
        GlbPilotRec::flags.set(c, pilot, k.before);
        ASSERT_EQ(run(S.ComonNaibu_AddPartyMember, {6, (u32)k.f[0], (u32)k.f[1], (u32)k.f[2], (u32)k.f[3]}), 0);
        EXPECT_EQ(GlbPilotRec::flags.get(c, pilot), k.after) << k.before;
        ASSERT_EQ(run(S.ComonNaibu_DelPartyMember, {6, (u32)-1, 0, 0}), 0);
    }
}

// Joining counts the pieces (built-in ones skipped), then the parts in the
// order 0, 3, 4, 5, 1, 2, 6-9; leaving takes the same away.
TEST_F(PartyMembersTest, JoinAndLeaveCountPiecesAndParts) {
    equip_character_4();
    ASSERT_EQ(run(S.ComonNaibu_AddPartyMember, {4, 0, 0, 0, 0}), 0);
    EXPECT_EQ(counted(), (Counts{{700, 1}, {100, 1}, {103, 1}, {105, 1}, {101, 1}, {109, 1}}));
    calls.clear();
    ASSERT_EQ(run(S.ComonNaibu_DelPartyMember, {4, 0, 0, 0}), 0);
    EXPECT_EQ(counted(), (Counts{{100, -1}, {103, -1}, {105, -1}, {101, -1}, {109, -1}, {700, -1}}));
    // The entries stay in the Vrek record.
    EXPECT_EQ(equip_item(4, 1), 700);
    EXPECT_EQ(GlbVrekRec::parts.get(c, GlbVrekRec::at(4), 3), 103);
}

// An empty base-part entry holds no part: nothing is counted for it.
TEST_F(PartyMembersTest, AnEmptyBasePartIsNotCounted) {
    ASSERT_EQ(run(S.ComonNaibu_AddPartyMember, {7, 0, 0, 0, 0}), 0);
    EXPECT_EQ(counted(), Counts{});
}

TEST_F(PartyMembersTest, JoinWithoutRoomChangesNoMember) {
    for (u32 i = 0; i < 6; i++) party(i, i, (u8)i);
    GlbBattleCmdCursor.set(c, 0, 7);
    EXPECT_EQ(run(S.ComonNaibu_AddPartyMember, {9, 1, 1, 1, 1}), -1);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 0), 7);
    EXPECT_EQ(GlbEventFlagBits.get(c), 0);

    // A free record but every slot taken: only the record's command-window
    // bytes are cleared.
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(0), 0xFF);
    EXPECT_EQ(run(S.ComonNaibu_AddPartyMember, {9, 1, 1, 1, 1}), -1);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 0), 0);
    EXPECT_EQ(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(0)), 0xFF);
    EXPECT_EQ(GlbPilotRec::flags.get(c, GlbPilotRec::at(9)), 0);
    EXPECT_EQ(counted(), Counts{});
}

// Leaving slot 1 of four closes the gap, clears the record and the
// member's remembered cursors (only its own), keeps the joined bit.
TEST_F(PartyMembersTest, LeaveClosesTheGapAndClearsTheMember) {
    for (u32 i = 0; i < 4; i++) party(i, i, (u8)(i + 1));
    GlbEventFlagBits.set(c, 0x1E);
    for (u32 k = 0; k < 12; k++) {
        GlbBattleCmdCursor.set(c, k, 5);
        for (auto& list : {GlbBattleListCursorA, GlbBattleListCursorB, GlbBattleListCursorC, GlbBattleListCursorD})
            list.set(c, k, 5);
    }
    u32 m = GlbPartyMemberRec::at(1);
    GlbPartyMemberRec::vrekJyotai.set(c, m, 0x40);
    GlbPartyMemberRec::charJyotai.set(c, m, 3);
    GlbPilotRec::flags.set(c, GlbPilotRec::at(2), 0x0E);

    EXPECT_EQ(run(S.ComonNaibu_DelPartyMember, {2, 1, 0, 1}), 0);
    u8 want[6] = {0, 2, 3, 0xFF, 0xFF, 0xFF};
    for (u32 s = 0; s < 6; s++) EXPECT_EQ(slot(s), want[s]) << s;
    EXPECT_EQ(GlbPartyMemberRec::chara.get(c, m), 0xFF);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, m), 0);
    EXPECT_EQ(GlbPartyMemberRec::tp.get(c, m), 0);
    EXPECT_EQ(GlbPartyMemberRec::vrekJyotai.get(c, m), 0u);
    EXPECT_EQ(GlbPartyMemberRec::charJyotai.get(c, m), 0);
    EXPECT_EQ(GlbPilotRec::flags.get(c, GlbPilotRec::at(2)), 0x0F);  // the guest flag
    EXPECT_EQ(GlbEventFlagBits.get(c), 0x1E);
    for (u32 k = 0; k < 12; k++) {
        u32 want_k = (k == 2 || k == 3) ? 0 : 5;
        EXPECT_EQ(GlbBattleCmdCursor.get(c, k), want_k) << k;
        for (auto& list : {GlbBattleListCursorA, GlbBattleListCursorB, GlbBattleListCursorC, GlbBattleListCursorD})
            EXPECT_EQ(list.get(c, k), want_k) << k;
    }

    // The last slot leaving empties only slot 5.
    party(5, 4, 9);
    EXPECT_EQ(run(S.ComonNaibu_DelPartyMember, {9, (u32)-1, 0, 0}), 0);
    EXPECT_EQ(slot(2), 3);
    EXPECT_EQ(slot(5), 0xFF);
}

TEST_F(PartyMembersTest, LeaveOfACharacterOutsideThePartyChangesNothing) {
    party(0, 0, 1);
    GlbBattleCmdCursor.set(c, 0, 4);
    EXPECT_EQ(run(S.ComonNaibu_DelPartyMember, {3, 0, 0, 0}), -1);
    EXPECT_EQ(slot(0), 0);
    EXPECT_EQ(GlbBattleCmdCursor.get(c, 0), 4);
    EXPECT_EQ(counted(), Counts{});
}

// A Vrek leaving as a stock unit keeps its name, parts (each in the same
// entry), modification levels and colours, and gets its parameters
// recomputed; its parts stay counted and its equipment does not travel.
TEST_F(PartyMembersTest, LeaveTurnsTheVrekIntoAStockUnit) {
    equip_character_4();
    part_values(part(100, 1, "Base (B)"), 500, 10, 20, 30, 40, 50);
    part(101, 2);
    part(103, 3);
    part_values(part(105, 4), 70, 3, 5, 0, 0, 0);
    part_values(part(109, 5), 0, 4, 0, 0, 0, 0);
    u32 v = GlbVrekRec::at(4);
    put_text(v, "Redwing");
    u8 levels[3] = {1, 2, 0};
    for (u32 n = 0; n < 3; n++) GlbVrekRec::levels.set(c, v, n, levels[n]);
    for (u32 n = 0; n < 11; n++) GlbVrekRec::colours.set(c, v, n, (u8)(n + 1));
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(0), 0, 300);  // record 0 in use
    party(0, 0, 4);

    EXPECT_EQ(run(S.ComonNaibu_DelPartyMember, {4, (u32)-1, 1, 1}), 0);
    u32 s = GlbStockVrekRec::at(1);
    EXPECT_EQ(text(s), "Redwing");
    for (u32 j = 0; j < 10; j++) EXPECT_EQ(GlbStockVrekRec::parts.get(c, s, j), GlbVrekRec::parts.get(c, v, j)) << j;
    for (u32 n = 0; n < 11; n++) EXPECT_EQ(GlbStockVrekRec::colours.get(c, s, n), n + 1) << n;
    for (u32 n = 0; n < 3; n++) EXPECT_EQ(GlbStockVrekRec::levels.get(c, s, n), levels[n]) << n;
    // Recomputed from the parts and the levels: one HP level of the base's
    // 500 gives 60, two melee levels of its 20 give 4 each; the fitted parts'
    // charge values stay added.
    EXPECT_EQ(GlbStockVrekRec::maxHp.get(c, s), 500 + 70 + 60);
    EXPECT_EQ(GlbStockVrekRec::melee.get(c, s), 20 + 5 + 8);
    EXPECT_EQ(GlbStockVrekRec::charge.get(c, s), 10 + 3 + 4);
    EXPECT_EQ(counted(), Counts{});
    EXPECT_EQ(slot(0), 0xFF);
}

// With all 45 stock records in use no unit is made: nothing is written past
// the table (the first pilot record follows it) nor before it (the member
// records precede it), and the member still leaves.
TEST_F(PartyMembersTest, LeaveIntoAFullStockTableMakesNoUnit) {
    equip_character_4();
    part(100, 1, "Base");
    u32 v = GlbVrekRec::at(4);
    put_text(v, "Redwing");
    for (u32 n = 0; n < 3; n++) GlbVrekRec::levels.set(c, v, n, (u8)(n + 1));
    for (u32 n = 0; n < 11; n++) GlbVrekRec::colours.set(c, v, n, (u8)(n + 1));
    for (u32 k = 0; k < GlbStockVrekRec::COUNT; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(k), 0, 300);
    u32 pilot0 = GlbPilotRec::at(0);
    for (u32 b = 0; b < GlbPilotRec::SIZE; b++) wr8(c, pilot0 + b, 0xA5);
    party(0, 0, 4);
    for (u32 i = 1; i < GlbPartyMemberRec::COUNT; i++) party(i, i, (u8)(i + 4), 300, 40, 7);
    std::vector<u8> others;
    for (u32 a = GlbPartyMemberRec::at(1); a < GlbStockVrekRec::BASE; a++) others.push_back(rd8(c, a));

    EXPECT_EQ(run(S.ComonNaibu_DelPartyMember, {4, (u32)-1, 1, 1}), 0);
    for (u32 b = 0; b < GlbPilotRec::SIZE; b++) ASSERT_EQ(rd8(c, pilot0 + b), 0xA5) << b;
    for (u32 n = 0; n < others.size(); n++) ASSERT_EQ(rd8(c, GlbPartyMemberRec::at(1) + n), others[n]) << n;
    EXPECT_EQ(GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(44), 0), 300);
    EXPECT_EQ(counted(), Counts{});  // the parts stay counted, as spares
    EXPECT_EQ(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(0)), 0xFF);
}

TEST_F(PartyMembersTest, TairetsuIdxIsTheSlotOrMinusOne) {
    party(0, 3, 1);
    party(1, 0, 2);
    party(4, 5, 8);
    struct Case {
        u32 ch;
        s32 slot;
    } cases[] = {{1, 0}, {2, 1}, {8, 4}, {6, -1}, {300, -1}};
    for (auto k : cases) EXPECT_EQ(run(S.ComonNaibu_GetTairetsuIdx, {k.ch}, 1), k.slot) << k.ch;
}

// The equipment change rules: the pilot's lock, the preview of a change,
// and putting a piece into an entry and taking its values off again.
#include "game/sub/menu/sobi_records.h"
#include "sub_rules_fixture.h"

namespace {

// Runs the change rules themselves on one unit: the lock check, the preview of a change, and
// putting on and taking off a piece's values. place() fills the record at PLACE, and set() and
// preview() hand that record to the rules, so set() works on whatever place() wrote last. The
// preview writes clamped results to OUT and leaves the unit alone, while set() and del() change
// the unit's stored values directly. Tests that look at the helper calls note calls.size() first
// and compare what was logged after it.
class SobiRules : public SubRulesFixture {
protected:
    // Slot and character differ on purpose of the checks below: the built-in refresh must get the
    // character, the ability refresh the slot.
    static constexpr u32 SLOT = 2, CHARA = 4;
    static constexpr u16 PIECE = 500, OTHER = 501;
    void SetUp() override {
        SubRulesFixture::SetUp();
        stand(SLOT, CHARA);
        vrek = GlbVrekRec::at(CHARA);
        // Four different values, so a result written to the wrong place shows.
        GlbVrekRec::melee.set(c, vrek, 100);
        GlbVrekRec::shooting.set(c, vrek, 110);
        GlbVrekRec::armour.set(c, vrek, 120);
        GlbVrekRec::speed.set(c, vrek, 130);
        for (u32 e = 0; e < 6; e++) {
            GlbEquipEntry::pos.set(c, entry(e), 0xFFFF);
            GlbEquipEntry::item.set(c, entry(e), 0xFFFF);
        }
        piece(PIECE, 9, 30, -20, 5);
        piece(OTHER, 10, -200, 900, 0);
        // Equipment record 0 has values: a missing piece read as a record
        // would show them.
        for (u32 i = 0; i < 3; i++) GlbEquipRec::paramChange.set(c, GlbEquipRec::at(0), i, 77);
        // Clamps to 0..999 after reading the argument as a signed halfword, so a negative sum
        // becomes 0.
        answer(S.ComonNaibu_MakeParam, 1, [](EeCtx* c) {
            s16 v = arg<s16>(c, 0);
            ret(c, v < 0 ? 0 : v > 999 ? 999 : (s32)v);
        });
    }
    void piece(u16 n, u16 index, s16 melee, s16 armour, s16 speed) {
        item(n, 1, index);
        u32 r = GlbEquipRec::at(index);
        GlbEquipRec::paramChange.set(c, r, 0, melee);
        GlbEquipRec::paramChange.set(c, r, 1, armour);
        GlbEquipRec::paramChange.set(c, r, 2, speed);
    }
    u32 entry(u32 e) const { return GlbEquipEntry::at(vrek + GlbVrekRec::equip, e); }
    void place(u8 e, u16 n, u8 col = 3, u8 row = 4, u16 pos = 2) {
        SobiPlaceRec::slot.set(c, PLACE, SLOT);
        SobiPlaceRec::entry.set(c, PLACE, e);
        SobiPlaceRec::col.set(c, PLACE, col);
        SobiPlaceRec::row.set(c, PLACE, row);
        SobiPlaceRec::item.set(c, PLACE, n);
        SobiPlaceRec::pos.set(c, PLACE, pos);
    }
    std::vector<s32> preview(u8 e, u16 n) {
        place(e, n);
        // 12345 lies above the clamp's 999, so an answer that was not written cannot pass for a
        // result.
        for (u32 i = 0; i < 4; i++) st<s32>(c, OUT + 4 * i, 12345);
        call(c, 0, s(S.SubWinNaibu_GetSobiHenkaryo), PLACE, OUT);
        std::vector<s32> v;
        for (u32 i = 0; i < 4; i++) v.push_back(ld<s32>(c, OUT + 4 * i));
        return v;
    }
    std::vector<s32> values() {
        return {GlbVrekRec::melee.get(c, vrek), GlbVrekRec::shooting.get(c, vrek), GlbVrekRec::armour.get(c, vrek),
                GlbVrekRec::speed.get(c, vrek)};
    }
    void set() { call(c, 0, s(S.SubWinNaibu_SetVrekSobi), PLACE); }
    void del(s32 e) { call(c, 0, s(S.SubWinNaibu_DelVrekSobi), SLOT, e); }
    u32 vrek = 0;
};

TEST_F(SobiRules, OnlyFlagBitOneLocksThePilot) {
    // 0xFFFD has every bit but 0x0002 and still answers 1, so no other flag locks the pilot.
    for (auto [flags, want] : {std::pair<u16, s32>{0, 1}, {0x0002, 0}, {0xFFFD, 1}, {0xFFFF, 0}}) {
        GlbPilotRec::flags.set(c, GlbPilotRec::at(CHARA), flags);
        EXPECT_EQ(run(S.SubWinNaibu_SobiHenkoKanoChk, SLOT), want) << flags;
    }
    EXPECT_EQ(run(S.SubWinNaibu_SobiHenkoKanoChk, 0u), 0);  // nobody stands there
}

TEST_F(SobiRules, PreviewReplacesTheEntrysPieceAndClamps) {
    // 100 + 30, 110 unchanged, 120 - 20 and 130 + 5; a piece has no shooting change.
    EXPECT_EQ(preview(0, PIECE), (std::vector<s32>{130, 110, 100, 135}));  // empty entry: the new piece added
    GlbEquipEntry::item.set(c, entry(0), PIECE);
    EXPECT_EQ(preview(0, PIECE), (std::vector<s32>{100, 110, 120, 130}));  // the same piece
    // -200 melee and +900 armour in place of PIECE: 100 - 200 - 30 < 0, 120 + 900 + 20 > 999.
    GlbVrekRec::shooting.set(c, vrek, 1200);
    // Shooting is clamped too, from 1200 to 999, although neither piece touches it. Speed is 130 +
    // 0 - 5 = 125.
    EXPECT_EQ(preview(0, OTHER), (std::vector<s32>{0, 999, 999, 125}));
    EXPECT_EQ(values(), (std::vector<s32>{100, 1200, 120, 130}));  // nothing changed
}

TEST_F(SobiRules, PreviewWithoutANewPieceCountsItAsNothing) {
    GlbEquipEntry::item.set(c, entry(1), PIECE);
    // Taking PIECE out gives 100 - 30, 120 + 20 and 130 - 5. Reading record 0 for the missing
    // piece would add 77 and make melee 147.
    EXPECT_EQ(preview(1, 0xFFFF), (std::vector<s32>{70, 110, 140, 125}));
}

TEST_F(SobiRules, KeepingThePieceMovesItOnly) {
    GlbEquipEntry::pos.set(c, entry(2), 1);
    GlbEquipEntry::item.set(c, entry(2), PIECE);
    // The item 0xFFFF means that the piece stays, so position word 3 is ignored and the entry
    // keeps 1.
    place(2, 0xFFFF, 7, 8, 3);
    size_t from = calls.size();
    set();
    // The grid holds two halfwords per entry, column then row: entry 2 starts at 2 * 4 = 8.
    EXPECT_EQ(ld<u16>(c, vrek + GlbVrekRec::equipGrid + 8), 7);
    EXPECT_EQ(ld<u16>(c, vrek + GlbVrekRec::equipGrid + 10), 8);
    EXPECT_EQ(GlbEquipEntry::pos.get(c, entry(2)), 1);
    EXPECT_EQ(GlbEquipEntry::item.get(c, entry(2)), PIECE);
    EXPECT_EQ(values(), (std::vector<s32>{100, 110, 120, 130}));
    EXPECT_TRUE(called(from).empty());
}

TEST_F(SobiRules, PutThenRemoveRoundTrip) {
    place(3, PIECE, 1, 2, 4);
    size_t from = calls.size();
    set();
    EXPECT_EQ(GlbEquipEntry::pos.get(c, entry(3)), 4);
    EXPECT_EQ(GlbEquipEntry::item.get(c, entry(3)), PIECE);
    EXPECT_EQ(ld<u16>(c, vrek + GlbVrekRec::equipGrid + 12), 1);
    EXPECT_EQ(ld<u16>(c, vrek + GlbVrekRec::equipGrid + 14), 2);
    EXPECT_EQ(values(), (std::vector<s32>{130, 110, 100, 135}));
    del(3);
    EXPECT_EQ(values(), (std::vector<s32>{100, 110, 120, 130}));
    EXPECT_EQ(GlbEquipEntry::item.get(c, entry(3)), PIECE);  // the caller empties the entry
    // Each change refreshes the built-in pieces and the ability word at +116.
    EXPECT_EQ(called(from), (std::vector<std::string>{"ComonNaibu_PutOnNaizoParts", "ComonNaibu_GetVrekTokushu",
                                                      "ComonNaibu_PutOnNaizoParts", "ComonNaibu_GetVrekTokushu"}));
    for (const FakeCall& k : row_calls(S.ComonNaibu_PutOnNaizoParts, 1)) {
        EXPECT_EQ((u32)k.a[0], CHARA);
        EXPECT_EQ((s32)k.a[1], -1);
    }
    for (const FakeCall& k : row_calls(S.ComonNaibu_GetVrekTokushu, 1)) {
        EXPECT_EQ((u32)k.a[0], SLOT);
        EXPECT_EQ((u32)k.a[1], GlbVrekRec::abilities.at(vrek));
    }
}

TEST_F(SobiRules, AddsAreUnclampedAndOldValuesStay) {
    // OTHER sits in the entry but its values were never added. If set() took them off, melee would
    // be 100 + 200 + 30 = 330 instead of 130, so a caller replacing a piece must call del() first.
    GlbVrekRec::armour.set(c, vrek, 32767);
    GlbEquipEntry::item.set(c, entry(0), OTHER);
    place(0, PIECE);
    set();  // OTHER's values are not taken off here
    EXPECT_EQ(values(), (std::vector<s32>{130, 110, 32747, 135}));
    place(0, OTHER);
    set();
    // 32747 + 900 = 33647 does not fit a signed halfword and wraps to -31889; the 0..999 clamp
    // belongs to the preview, not to the stored value.
    EXPECT_EQ(GlbVrekRec::armour.get(c, vrek), (s16)(32747 + 900));
}

TEST_F(SobiRules, RemovingFromAnEmptyEntryTakesNothingOff) {
    del(5);
    EXPECT_EQ(values(), (std::vector<s32>{100, 110, 120, 130}));
    // The refresh still runs for an empty entry, unlike for an entry number out of range.
    EXPECT_EQ(row_calls(S.ComonNaibu_PutOnNaizoParts, 1).size(), 1u);
}

TEST_F(SobiRules, AnEntryPastTheSixIsNeverWritten) {
    u32 next = GlbVrekRec::at(CHARA + 1);
    GlbVrekRec::melee.set(c, next, 5);
    // 255, -1 and 6 must be turned away before any write or refresh; the next character's melee is
    // watched for a write past this unit.
    place(255, PIECE);
    set();
    del(-1);
    del(6);
    EXPECT_EQ(values(), (std::vector<s32>{100, 110, 120, 130}));
    EXPECT_EQ(GlbVrekRec::melee.get(c, next), 5);
    EXPECT_EQ(row_calls(S.ComonNaibu_PutOnNaizoParts, 1).size(), 0u);
}

}  // namespace

// The equipment grid: the query's limits per category and their entry
// lists, conditions before limits, and the entries a commit and a preview
// choose.
#include "sobi_fixture.h"

namespace {
// Checks whether a new equipment piece is accepted on a unit with six entries, and which entry it
// gets. query() answers -1 for a piece that may go on, otherwise a condition's code or 2 plus the
// category when a position is full; PAIR then names the items concerned and LIST the entries in
// the way. add() commits through SetVrekSobi when its place is 0 and previews through
// GetSobiHenkaryo when it is not. The fixture logs both in set and previewed, and a commit also
// fills the entry, so one add changes what the next one finds.
class SobiGridTest : public SobiFixture {
protected:
    void SetUp() override {
        SobiFixture::SetUp();
        if (HasFatalFailure()) return;
        // Items 100 + category, and a second of each at 110 + category.
        for (u8 k = 0; k <= 5; k++) piece((u16)(100 + k), (u16)(100 + k), k), piece((u16)(110 + k), (u16)(110 + k), k);
        piece(120, 120, 1, 0);  // sub-kind 0
        piece(121, 121, 1);     // a third of category 1
        piece(123, 123, 3);     // a third arm piece
        piece(128, 128, 3, 28); // an arm piece that takes over position 0
    }
};

TEST_F(SobiGridTest, EmptyUnitTakesEveryCategoryWhateverItsBits) {
    for (u8 k = 0; k <= 4; k++) {
        // 0x155 joins the bits of categories 0 to 4 (0x1, 0x4, 0x100, 0x10, 0x40), but with no
        // piece placed and no part fitted they have nothing to match.
        piece(130, 130, k, 1, 0x155);
        EXPECT_EQ(query(130), -1) << "category " << (int)k;
        EXPECT_EQ(list(), (std::vector<s32>{-1, -1}));
        EXPECT_EQ(pair(), (std::vector<u16>{0xFFFF, 0xFFFF, 0xFFFF}));
    }
}

TEST_F(SobiGridTest, FullPositionAnswersItsCodeAndListsTheEntries) {
    struct Case {
        const char* what;
        std::vector<std::array<u16, 3>> placed;  // entry, item, position word
        u16 item;
        s32 code;
        std::vector<s32> list;
    } cases[] = {
        {"second category 0", {{1, 100, 0}}, 110, 2, {1, -1}},
        {"third category 1", {{2, 101, 1}, {4, 111, 1}}, 121, 3, {2, 4}},
        {"two category 1", {{2, 101, 1}}, 111, -1, {-1, -1}},
        {"an empty entry's position word is not listed", {{0, 0xFFFF, 1}, {2, 101, 1}, {4, 111, 1}}, 121, 3, {2, 4}},
        {"second category 2", {{3, 102, 2}}, 112, 4, {3, -1}},
        {"both arm positions", {{0, 103, 3}, {3, 113, 4}}, 128, 5, {0, 3}},
        {"built-in piece at 3 does not count", {{0, 105, 3}, {3, 113, 4}}, 128, -1, {-1, -1}},
        {"category 4 with a piece at 4", {{5, 103, 4}}, 104, 6, {5, -1}},
        {"second category 4", {{1, 104, 4}}, 114, 6, {1, -1}},
        {"category 4 with a built-in piece at 4", {{1, 105, 4}}, 104, -1, {-1, -1}},
        {"category 5 has no limit", {{0, 105, 0}, {1, 105, 0}}, 115, -1, {-1, -1}},
    };
    // In the third category 1 row, entries 2 and 4 both hold position 1, so the code is 3 and the
    // list {2, 4}. With one of them gone the answer is -1 and both list places stay -1.
    for (const Case& k : cases) {
        for (u32 e = 0; e < 6; e++) empty(e);
        for (auto [e, item, pos] : k.placed) on(e, item, pos);
        EXPECT_EQ(query(k.item), k.code) << k.what;
        EXPECT_EQ(list(), k.list) << k.what;
    }
}

TEST_F(SobiGridTest, PositionZeroOpensForSubKindZeroItem612OrBuiltInPiece) {
    // Category 2 and sub-kind 1, so in the third row nothing but the item number 612 can open
    // position 0.
    piece(612, 140, 2);
    struct Case {
        const char* what;
        u16 item, pos;
        s32 code;
    } cases[] = {
        {"nothing else", 101, 1, 2},
        {"a piece of sub-kind 0", 120, 1, -1},
        {"item 612", 612, 2, -1},
        {"a built-in piece at 0", 105, 0, -1},
        {"a built-in piece at 1", 105, 1, 2},
    };
    for (const Case& k : cases) {
        empty(3);
        on(0, 100, 0);
        on(3, k.item, k.pos);
        EXPECT_EQ(query(110), k.code) << k.what;
    }
}

TEST_F(SobiGridTest, ConditionsComeBeforeLimits) {
    // With position 0 taken, the limit alone would answer 2 and list entry 1. Codes 7 and 8 with
    // an untouched list show that a condition ends the query before the limits are counted.
    on(1, 100, 0);
    // The new category-0 piece's bits forbid category 0: the condition's code.
    piece(110, 110, 0, 1, 0x1);
    EXPECT_EQ(query(110), 7);
    EXPECT_EQ(pair(), (std::vector<u16>{110, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(list(), (std::vector<s32>{-1, -1}));
    // The placed piece's bits forbid it.
    piece(110, 110, 0, 1, 0);
    piece(100, 100, 0, 1, 0x1);
    EXPECT_EQ(query(110), 8);
    EXPECT_EQ(pair(), (std::vector<u16>{110, 100, 0xFFFF}));
    // A special list of the new piece, before its own category bits.
    piece(100, 100, 0, 1, 0);
    // Bit 0x2 selects special list 0 and bit 0x1 forbids category 0. Both match item 100, and the
    // list's 8 wins over the category bit's 7.
    piece(110, 110, 0, 1, 0x3);
    listed(0, 0, 100);
    EXPECT_EQ(query(110), 8);
    EXPECT_EQ(pair(), (std::vector<u16>{110, 100, 0xFFFF}));
}

TEST_F(SobiGridTest, QuerySideFollowsTheCategory) {
    part(60, 60, 1, 1);  // a shoulder part, side 0
    part(61, 61, 4, 4);  // an arm part, side 1
    part(62, 62, 3, 3);  // an arm part, side 0
    // Lists 0, 1 and 2 are selected by 0x2, 0x8 and 0x20, so each query below can meet just one of
    // the three parts.
    listed(0, 0, 60), listed(1, 0, 61), listed(2, 0, 62);
    piece(130, 130, 0, 1, 0x2);
    EXPECT_EQ(query(130), 21) << "category 0: side 0";
    piece(130, 130, 4, 1, 0x8);
    EXPECT_EQ(query(130), 20) << "category 4: side 1";
    // Part 62 would answer 20 on side 0. A category-3 query has no side yet, so the part is passed
    // over.
    piece(130, 130, 3, 1, 0x20);
    EXPECT_EQ(query(130), -1) << "category 3: no side, arm parts skipped";
}

TEST_F(SobiGridTest, CommitWritesTheFirstEmptyEntryAndSoundsByFlag) {
    on(0, 101, 1);
    EXPECT_EQ(add(102, -1, 0, LIST, 0), -1);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].slot, SLOT);
    EXPECT_EQ(set[0].entry, 1);
    EXPECT_EQ((std::array<u16, 3>{set[0].col, set[0].row, set[0].pos}), (std::array<u16, 3>{2, 3, 2}));
    EXPECT_EQ(set[0].item, 102);
    EXPECT_TRUE(sounds.empty());
    // A second category-2 piece goes on here although query() answers 4 for one, so a caller that
    // wants this limit kept has to query first. Any nonzero flag sounds: 7 still plays sound 256.
    EXPECT_EQ(add(112, -1, 0, LIST, 7), -1);
    EXPECT_EQ(set.back().entry, 2);
    EXPECT_EQ(sounds, (std::vector<u32>{256}));
}

TEST_F(SobiGridTest, BuiltInCategoryIsNeverPlaced) {
    // The pattern would be disturbed if a preview of category 5 wrote a chosen entry into the
    // caller's record.
    st<u32>(c, PLACE, 0x11223344);
    EXPECT_EQ(add(105, 0, PLACE), -1);
    EXPECT_EQ(add(105, 0), -1);
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(ld<u32>(c, PLACE), 0x11223344u);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(SobiGridTest, ArmPieceGoesToTheSideItsCallerChose) {
    // Item 101 is of category 1, so it is the position word 3, not the item, that blocks side 0.
    // Side 1 asks for position 4, which is free.
    on(0, 101, 3);  // a piece at position 3
    EXPECT_EQ(add(103, 0), 5);
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(list(), (std::vector<s32>{0, -1}));
    EXPECT_EQ(pair(), (std::vector<u16>{103, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(add(103, 1), -1);
    EXPECT_EQ(pos_at(1), 4);
    EXPECT_EQ(item_at(1), 103);
}

TEST_F(SobiGridTest, CommitEntryChoice) {
    struct Case {
        const char* what;
        std::vector<std::array<u16, 3>> placed;  // entry, item, position word
        u16 item;
        s32 side;
        u32 entry;
    } cases[] = {
        {"built-in piece at the same position", {{3, 105, 4}}, 103, 1, 3},
        {"built-in piece at 0 for category 0", {{4, 105, 0}}, 100, -1, 4},
        {"sub-kind 28 takes over position 0", {{1, 101, 1}, {2, 105, 0}}, 128, 0, 2},
        {"without sub-kind 28 the empty entry", {{1, 101, 1}, {2, 105, 0}}, 103, 0, 0},
        {"sub-kind 0 piece for position 0", {{5, 120, 1}}, 100, -1, 5},
        {"the last built-in piece at 5 when none is empty",
         {{0, 101, 1}, {1, 105, 5}, {2, 101, 1}, {3, 105, 5}, {4, 102, 2}, {5, 101, 1}},
         103, 0, 3},
    };
    // Taking over a piece ranks before the first empty entry: in the first row entries 0 to 2 are
    // empty, yet the built-in piece in entry 3 gives way.
    for (const Case& k : cases) {
        for (u32 e = 0; e < 6; e++) empty(e);
        // The count of one below holds per case, so the commits logged by earlier rows must go.
        set.clear();
        for (auto [e, item, pos] : k.placed) on(e, item, pos);
        EXPECT_EQ(add(k.item, k.side), -1) << k.what;
        ASSERT_EQ(set.size(), 1u) << k.what;
        EXPECT_EQ(set[0].entry, k.entry) << k.what;
    }
}

TEST_F(SobiGridTest, CommitWithoutEntryWritesNothingAndAnswersTheLimit) {
    // Six pieces that no rule takes over.
    for (u32 e = 0; e < 6; e++) on(e, 101, 1);
    for (u8 k = 0; k <= 4; k++) {
        // Positions 0, 2, 3 and 4 are free here, so for those categories the code means that no
        // entry was found, not that the position is full.
        EXPECT_EQ(add((u16)(110 + k), 0), 2 + k) << "category " << (int)k;
    }
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(SobiGridTest, PreviewChoosesByItsOwnRule) {
    struct Case {
        const char* what;
        std::vector<std::array<u16, 3>> placed;
        u16 item;
        s32 side;
        u32 entry;
    } cases[] = {
        {"at 3: the built-in piece at 4", {{0, 101, 1}, {1, 103, 3}, {2, 105, 4}}, 113, 0, 2},
        {"at 3: the piece at 3", {{1, 103, 3}, {2, 113, 4}}, 123, 0, 1},
        {"at 4: items 412-434 take it", {{0, 105, 4}}, 420, 1, 0},
        {"at 4: a built-in piece is passed", {{0, 105, 4}}, 113, 1, 1},
        {"at 4: the piece at 3", {{1, 103, 4}, {3, 113, 3}}, 128, 1, 3},
        {"at 0: the piece at 0", {{2, 100, 0}}, 110, -1, 2},
    };
    // A plain arm piece whose number lies in 412-434; the row after it repeats the placement with
    // item 113, which goes to the empty entry 1 instead.
    piece(420, 420, 3);
    for (const Case& k : cases) {
        for (u32 e = 0; e < 6; e++) empty(e);
        previewed.clear();
        for (auto [e, item, pos] : k.placed) on(e, item, pos);
        // 0xFF asks add() to choose the entry; another value is taken as the caller's choice, as
        // the next test shows.
        SobiPlaceRec::entry.set(c, PLACE, 0xFF);
        // The answer is not compared, since a preview may measure and still return a limit code:
        // in the second row position 3 is already taken.
        add(k.item, k.side, PLACE);
        ASSERT_EQ(previewed.size(), 1u) << k.what;
        EXPECT_EQ(previewed[0].entry, k.entry) << k.what;
        EXPECT_EQ(SobiPlaceRec::entry.get(c, PLACE), k.entry) << k.what;
    }
    EXPECT_TRUE(set.empty());
}

TEST_F(SobiGridTest, PreviewKeepsTheCallersEntryAndAnswersItsCode) {
    on(0, 101, 3);
    SobiPlaceRec::entry.set(c, PLACE, 4);
    EXPECT_EQ(add(103, 0, PLACE), 5);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].entry, 4);
    EXPECT_EQ((std::array<u16, 2>{previewed[0].item, previewed[0].pos}), (std::array<u16, 2>{103, 3}));
    // The four measured values land at PLACE + 8 to PLACE + 20. The fixture answers 100 * (i + 1)
    // + entry, so entry 4 gives 104 first and 404 last.
    EXPECT_EQ(ld<s32>(c, PLACE + 8), 104);
    EXPECT_EQ(ld<s32>(c, PLACE + 20), 404);
    EXPECT_EQ(list(), (std::vector<s32>{0, -1}));
    EXPECT_TRUE(set.empty());
}

TEST_F(SobiGridTest, PreviewWithoutEntryMeasuresNothing) {
    for (u32 e = 0; e < 6; e++) on(e, 101, 1);
    SobiPlaceRec::entry.set(c, PLACE, 0xFF);
    // Category 2 gives 2 + 2 = 4. The entry stays 0xFF, which tells the caller that no values were
    // measured.
    EXPECT_EQ(add(102, -1, PLACE), 4);
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(SobiPlaceRec::entry.get(c, PLACE), 0xFF);
}
}  // namespace

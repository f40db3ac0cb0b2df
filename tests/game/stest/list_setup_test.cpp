// The part and piece list set-up: the kinds' runs, the count and the window
// placed on the current item.
#include "support/game/stest/stest_image_fixture.h"

namespace {

class ListSetup : public StestImageFixture {
protected:
    struct List {
        std::vector<u16> entries;
        s8 count;
        s16 top, row;
    };
    List read(bool parts) {
        List l;
        u32 e = at(parts ? L.StstPartsListEntries : L.StstSobiListEntries);
        for (u32 i = 0; i < 100; i++) l.entries.push_back(ld<u16>(c, e + 2 * i));
        l.count = ld<s8>(c, at(parts ? L.StstPartsListCount : L.StstSobiListCount));
        l.top = ld<s16>(c, at(parts ? L.StstPartsListTop : L.StstSobiListTop));
        l.row = ld<s16>(c, at(parts ? L.StstPartsListRow : L.StstSobiListRow));
        return l;
    }
    List make(bool parts, u32 kind, u32 current) {
        // A list left over from before: the set-up clears every entry.
        u32 e = at(parts ? L.StstPartsListEntries : L.StstSobiListEntries);
        for (u32 i = 0; i < 100; i++) st<u16>(c, e + 2 * i, 7);
        call(c, 0, at(parts ? L.STST_MakePartsList : L.STST_MakeSobiList), kind, current);
        return read(parts);
    }
};

TEST_F(ListSetup, EachKindListsItsRun) {
    struct Case {
        bool parts;
        u32 kind;
        u16 first;
        s8 count;
    };
    const Case cases[] = {{true, 0, 0, 39},     {true, 1, 39, 39},    {true, 2, 78, 49},    {true, 3, 127, 47},
                          {true, 4, 174, 47},   {true, 5, 221, 47},   {true, 6, 351, 61},   {false, 0, 531, 42},
                          {false, 1, 477, 54},  {false, 2, 457, 20},  {false, 3, 435, 22},  {false, 4, 412, 45},
                          {true, 0x107, 0, 0},  {false, 5, 0, 0}};  // no page offers these: an empty list
    for (const Case& k : cases) {
        List l = make(k.parts, k.kind, 0xFFFF);
        SCOPED_TRACE(testing::Message() << (k.parts ? "parts " : "pieces ") << k.kind);
        EXPECT_EQ(l.count, k.count);
        for (u32 i = 0; i < 100; i++) {
            u16 want = i < (u32)k.count ? (u16)(k.first + i) : (u16)0xFFFF;
            if (l.entries[i] != want) {
                ADD_FAILURE() << "entry " << i << " is " << l.entries[i];
                break;
            }
        }
        EXPECT_EQ((std::pair{l.top, l.row}), (std::pair<s16, s16>{0, 0}));
    }
}

// The window puts the current item on the second row, on the first at the
// kind's start, further down at its end; no current item leaves it at 0.
// A current item outside the run keeps the cursor on the window's first
// or last row, where the unkept row pointed past the entries.
TEST_F(ListSetup, TheWindowIsPlacedOnTheCurrentItem) {
    struct Case {
        bool parts;
        u32 kind, current;
        s16 top, row;
    };
    const Case cases[] = {
        {true, 2, 78, 0, 0},     {true, 2, 79, 0, 1},    {true, 2, 100, 21, 1}, {true, 2, 112, 33, 1},
        {true, 2, 113, 34, 1},   {true, 2, 126, 34, 14}, {true, 6, 0xFFFF, 0, 0}, {true, 0, 38, 24, 14},
        {false, 1, 600, 0, 0},   {false, 1, 530, 39, 14}, {false, 1, 0xFFFF, 0, 0}, {false, 4, 440, 27, 1},
        {false, 0, 0xFFFFFFFFu, 0, 0},
        // Outside the run: below its start, above its end.
        {true, 2, 10, 0, 0},     {true, 2, 300, 34, 14}, {false, 2, 500, 5, 14}, {true, 6, 0x10000, 0, 0},
    };
    for (const Case& k : cases) {
        List l = make(k.parts, k.kind, k.current);
        EXPECT_EQ((std::pair{l.top, l.row}), (std::pair{k.top, k.row}))
            << (k.parts ? "parts " : "pieces ") << k.kind << " current " << k.current;
    }
}

}  // namespace

// The test image knows none of these rows yet: a body reading one stops,
// naming the layout and the row.
TEST(StestListsDeathTest, AnUnknownRowNamesItsLayout) {
    EeCtx ctx{};
    EXPECT_DEATH(stest_layout.at(&ctx, stest_layout.StstPartsListEntries),
                 "the stest layout lacks the offset of parts list entries");
    EXPECT_DEATH(stest_layout.at(&ctx, stest_layout.StstKnuckleTable),
                 "the stest layout lacks the offset of STST_SetUnitExSobi jump table");
}

// The text set-up, the unit pages' titles and the row drawers.
#include "list_print_fixture.h"

namespace {

using I = GlbItemRec;
using V = GlbVrekRec;
using EK = GlbEnemyKindRec;
using EV = GlbEnemyVrekRec;

// Lines are checked by address: a line's text is the address of its format string and its first
// argument the address of the name's record, so no characters are compared.
class PrintRows : public ListPrintFixture {
protected:
    // The ten rows live in two places: rows 0-5 each have their own offset in the layout, while
    // rows 6-9 are four consecutive words, so options[1] is row 7.
    void set_parts(std::array<u32, 6> parts, std::array<u32, 4> options) {
        for (u32 i = 0; i < 6; i++) st<u32>(c, at(L.StstPartsValue[i]), parts[i]);
        for (u32 i = 0; i < 4; i++) st<u32>(c, at(L.StstPartsOptions) + 4 * i, options[i]);
    }
};

TEST_F(PrintRows, PrintInitSetsTheWholeScreenWhiteAtPriorityOne) {
    // Only the low byte of 0x101 may reach the font call, which is why font 1 is expected below.
    call(c, 0, at(L.STST_PrintInit), 0x101u);  // the font is 8 bits
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].addr, addr_of::FSF_SetFont);
    EXPECT_EQ(calls[0].a[0], 1u);
    EXPECT_EQ(calls[1].addr, addr_of::FSF_SetDispArea);
    EXPECT_EQ((std::array<u64, 5>{calls[1].a[0], calls[1].a[1], calls[1].a[2], calls[1].a[3], calls[1].a[4]}),
              (std::array<u64, 5>{0, 0, 512, 448, 0}));
    EXPECT_EQ(calls[2].addr, addr_of::FSF_SetPriority);
    EXPECT_EQ(calls[2].a[0], 1u);
    EXPECT_EQ(calls[3].addr, addr_of::FSF_SetFontColor);
    // The set-up itself must print nothing.
    EXPECT_EQ(lines().size(), 0u);
    EXPECT_EQ((std::array<u64, 4>{calls[3].a[0], calls[3].a[1], calls[3].a[2], calls[3].a[3]}),
              (std::array<u64, 4>{255, 255, 255, 255}));
}

TEST_F(PrintRows, TitlesPrintThePageNameAndTheSelectedUnit) {
    // Recognisable numbers stand in the name table, so the argument printed shows which entry was
    // read: page byte 2 must give 0x1002.
    for (u32 p = 0; p < 4; p++) st<u32>(c, at(L.StstPageNames) + 4 * p, 0x1000 + p);
    st<s8>(c, at(L.StstPageByte), 2);
    st<s8>(c, at(L.StstSlotSel), 3);
    struct Case {
        const Off &fn, &format, &line;
    };
    for (Case k : {Case{L.STST_DrawPartsTitle, L.StstPartsTitle, L.StstPartsTitleLine},
                   Case{L.STST_DrawSobiTitle, L.StstSobiTitle, L.StstSobiTitleLine}}) {
        // The log keeps growing over both cases, so each one reads only the calls made after this
        // point.
        size_t from = calls.size();
        call(c, 0, at(k.fn));
        EXPECT_EQ(calls[from].addr, addr_of::FSF_SetFont);  // STST_PrintInit(0) first
        EXPECT_EQ(calls[from].a[0], 0u);
        std::vector<Line> l = lines(from);
        ASSERT_EQ(l.size(), 2u) << k.fn.name;
        EXPECT_EQ(l[0].text, at(k.format));
        EXPECT_EQ(l[0].a1, 0x1002u);
        // The unit's name sits at the start of its record, so the record's address serves as the
        // name argument.
        EXPECT_EQ(l[0].a2, V::at(3));
        EXPECT_EQ((std::pair{l[0].x, l[0].y}), (std::pair{16.0f, 32.0f}));
        EXPECT_EQ(l[1].text, at(k.line));
        EXPECT_EQ((std::pair{l[1].x, l[1].y}), (std::pair{16.0f, 54.0f}));
    }
}

// A slot past the unit records (or a page byte past the four pages) prints
// an empty name instead of reading another record.
TEST_F(PrintRows, ATitleOfNoUnitOrNoPageShowsAnEmptyName) {
    // Both indices are out of range at once, so both name arguments must fall back to the empty
    // name.
    st<s8>(c, at(L.StstPageByte), 9);
    st<s8>(c, at(L.StstSlotSel), 40);
    call(c, 0, at(L.STST_DrawPartsTitle));
    Line l = line_of(L.StstPartsTitle);
    EXPECT_EQ(l.a1, empty_of(L.StstPartsTitle));
    EXPECT_EQ(l.a2, empty_of(L.StstPartsTitle));
}

TEST_F(PrintRows, PartRowsShowNamesEmptyTextsAndTheLastRow) {
    // 0xFFFF marks an empty slot. Here rows 1, 6 and 8 are empty, one of them among the parts and
    // two among the options.
    set_parts({5, 0xFFFF, 230, 90, 130, 40}, {0xFFFF, 360, 0xFFFF, 411});
    call(c, 0, at(L.STST_DrawPartsRows));
    std::vector<Line> l = lines();
    ASSERT_EQ(l.size(), 11u);
    struct Want {
        const Off& text;
        u32 name;  // 0: the empty text alone
    };
    // The empty texts have their own numbering, since not every row has one: row 1 uses text 0,
    // row 6 text 2 and row 8 text 4.
    const Want want[10] = {{L.StstPartsRowFormat[0], I::at(5)},   {L.StstPartsRowEmpty[0], 0},
                           {L.StstPartsRowFormat[2], I::at(230)}, {L.StstPartsRowFormat[3], I::at(90)},
                           {L.StstPartsRowFormat[4], I::at(130)}, {L.StstPartsRowFormat[5], I::at(40)},
                           {L.StstPartsRowEmpty[2], 0},           {L.StstPartsRowFormat[7], I::at(360)},
                           {L.StstPartsRowEmpty[4], 0},           {L.StstPartsRowFormat[9], I::at(411)}};
    for (u32 r = 0; r < 10; r++) {
        EXPECT_EQ(l[r].text, at(want[r].text)) << "row " << r;
        // For an empty row only the text is checked, as it carries no name.
        if (want[r].name) {
            EXPECT_EQ(l[r].a1, want[r].name) << "row " << r;
        }
        EXPECT_EQ((std::pair{l[r].x, l[r].y}), (std::pair{32.0f, 92.0f + 16.0f * (float)r})) << "row " << r;
    }
    EXPECT_EQ(l[10].text, at(L.StstPartsRowLast));
    // The last row follows the ten item rows at the same spacing: 92 + 16 * 10 = 252.
    EXPECT_EQ(l[10].y, 252.0f);
}

// A number past the item table names no item: a row with an empty text
// prints it, a row without one prints its format with an empty name (the
// item record it would name lies beyond the end of memory).
TEST_F(PrintRows, ANumberPastTheItemTableShowsAsNone) {
    // None of the three bad numbers equals 0xFFFF, so comparing with the empty mark alone would
    // not catch them; the row must check the range too.
    set_parts({0xFFFFFFFF, 983, 5, 5, 5, 5}, {0x12345, 5, 5, 5});
    call(c, 0, at(L.STST_DrawPartsRows));
    std::vector<Line> l = lines();
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[0].text, at(L.StstPartsRowFormat[0]));
    EXPECT_EQ(l[0].a1, empty_of(L.StstPartsRowFormat[0]));
    EXPECT_EQ(l[1].text, at(L.StstPartsRowEmpty[0]));
    EXPECT_EQ(l[6].text, at(L.StstPartsRowEmpty[2]));
}

TEST_F(PrintRows, PieceRowsEachHaveAnEmptyText) {
    // Rows 1 and 5 hold the empty mark and row 3 a number past the item table; all three must
    // print their empty text.
    const u32 v[6] = {412, 0xFFFF, 500, 983, 572, 0xFFFF};
    for (u32 i = 0; i < 6; i++) st<u32>(c, at(L.StstSobiValue[i]), v[i]);
    call(c, 0, at(L.STST_DrawSobiRows));
    std::vector<Line> l = lines();
    ASSERT_EQ(l.size(), 7u);
    for (u32 r = 0; r < 6; r++) {
        bool none = v[r] == 0xFFFF || v[r] >= I::COUNT;
        EXPECT_EQ(l[r].text, at(none ? L.StstSobiRowEmpty[r] : L.StstSobiRowFormat[r])) << "row " << r;
        if (!none) {
            EXPECT_EQ(l[r].a1, I::at(v[r]));
        }
        EXPECT_EQ(l[r].y, 92.0f + 16.0f * (float)r);
    }
    EXPECT_EQ(l[6].text, at(L.StstSobiRowLast));
    // Six rows from 92 in steps of 16 put the last row at 188.
    EXPECT_EQ((std::pair{l[6].x, l[6].y}), (std::pair{32.0f, 188.0f}));
}

TEST_F(PrintRows, EnemyRowsNameTheEnemysUnitAndTheFlagAddsTheLastRow) {
    // Enemy 7 is unit 12; enemy 8 names unit 300, past the unit table.
    EK::vrekNo.set(c, EK::at(7), 12);
    EK::vrekNo.set(c, EK::at(8), 300);
    // Three ways to have no name: row 1 holds the empty mark, row 2 an enemy whose unit is out of
    // range, and row 3 an enemy number past the enemy table.
    const u32 v[5] = {7, 0xFFFF, 8, 270, 7};
    for (u32 i = 0; i < 5; i++) st<u32>(c, at(L.StstEnemyArray) + 4 * i, v[i]);
    // The value 2 shows that only a flag of exactly 1 adds the last row, not just anything other
    // than zero.
    for (u32 flag : {0u, 1u, 2u}) {
        size_t from = calls.size();
        call(c, 0, at(L.STST_DrawTekiRows), flag);
        std::vector<Line> l = lines(from);
        ASSERT_EQ(l.size(), flag == 1 ? 6u : 5u) << flag;
        EXPECT_EQ(l[0].text, at(L.StstTekiRowFormat[0]));
        // The name takes two steps: enemy 7 gives unit number 12, and that unit's record gives the
        // name.
        EXPECT_EQ(l[0].a1, EV::at(12));
        for (u32 r : {1u, 2u, 3u}) EXPECT_EQ(l[r].text, at(L.StstTekiRowEmpty[r])) << r;
        // Empty rows still take up their place, so row 4 stays at 92 + 16 * 4 = 156.
        EXPECT_EQ(l[4].y, 156.0f);
        if (flag == 1) {
            EXPECT_EQ((std::pair{l[5].text, l[5].y}), (std::pair{at(L.StstTekiRowLast), 172.0f}));
        }
    }
}

}  // namespace

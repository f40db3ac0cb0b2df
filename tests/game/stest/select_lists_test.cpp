// The selection lists: each list's rows, window, page size, positions and
// names; the cursor moves and wraps; closing; the window kept in range.
#include "list_print_fixture.h"

namespace {

using I = GlbItemRec;
using EK = GlbEnemyKindRec;
using EV = GlbEnemyVrekRec;

constexpr u16 UP = PAD_UP, DOWN = PAD_DOWN, L1 = 0x0004, R1 = 0x0008, CIRCLE = 0x0020, CROSS = 0x0040;
constexpr u32 RESULT = 0x00500000;

enum Kind { PARTS, SOBI, STAGE, TEKI, OPTION };

class SelectLists : public ListPrintFixture {
protected:
    void SetUp() override {
        ListPrintFixture::SetUp();
        for (u32 n = 0; n < 55; n++) st<u32>(c, at(L.StstStageNames) + 4 * n, 0x5000 + n);
        for (u32 n = 0; n < 8; n++) st<u32>(c, at(L.StstOptionNames) + 4 * n, 0x6000 + n);
        for (u32 n = 0; n < 270; n++) EK::vrekNo.set(c, EK::at(n), (u16)(269 - n));
        // The parts list of kind 0 (items 0-38), the piece list of kind 1
        // (477-530).
        call(c, 0, at(L.STST_MakePartsList), 0u, 0xFFFFu);
        call(c, 0, at(L.STST_MakeSobiList), 1u, 0xFFFFu);
        st<u32>(c, RESULT, 0x12345678);
    }
    const Off& fn(Kind k) const {
        const Off* f[] = {&L.STST_SelectParts, &L.STST_SelectSobi, &L.STST_SelectStage, &L.STST_SelectTeki,
                          &L.STST_SelectOption};
        return *f[k];
    }
    void window(Kind k, s32 top, s32 row) {
        switch (k) {
        case PARTS: st<s16>(c, at(L.StstPartsListTop), (s16)top), st<s16>(c, at(L.StstPartsListRow), (s16)row); break;
        case SOBI: st<s16>(c, at(L.StstSobiListTop), (s16)top), st<s16>(c, at(L.StstSobiListRow), (s16)row); break;
        case STAGE: st<s32>(c, at(L.StstStageListTop), top), st<s16>(c, at(L.StstStageListRow), (s16)row); break;
        case TEKI: st<s32>(c, at(L.StstTekiListTop), top), st<s16>(c, at(L.StstTekiListRow), (s16)row); break;
        case OPTION: st<s16>(c, at(L.StstOptionListRow), (s16)row); break;
        }
    }
    std::pair<s32, s32> window(Kind k) {
        switch (k) {
        case PARTS: return {ld<s16>(c, at(L.StstPartsListTop)), ld<s16>(c, at(L.StstPartsListRow))};
        case SOBI: return {ld<s16>(c, at(L.StstSobiListTop)), ld<s16>(c, at(L.StstSobiListRow))};
        case STAGE: return {ld<s32>(c, at(L.StstStageListTop)), ld<s16>(c, at(L.StstStageListRow))};
        case TEKI: return {ld<s32>(c, at(L.StstTekiListTop)), ld<s16>(c, at(L.StstTekiListRow))};
        default: return {0, ld<s16>(c, at(L.StstOptionListRow))};
        }
    }
    s32 frame(Kind k, u32 current, u16 rep = 0, u16 trg = 0) {
        pad(rep, trg);
        return call<s32>(c, 0, at(fn(k)), RESULT, current);
    }
    const Off& format(Kind k) const {
        const Off* f[] = {&L.StstPartsListFormat, &L.StstSobiListFormat, &L.StstStageListFormat, &L.StstTekiListFormat,
                          &L.StstOptionListFormat};
        return *f[k];
    }
    const Off& cursor(Kind k) const {
        const Off* f[] = {&L.StstPartsListCursor, &L.StstSobiListCursor, &L.StstStageListCursor, &L.StstTekiListCursor,
                          &L.StstOptionListCursor};
        return *f[k];
    }
    std::vector<Line> entries(Kind k, size_t from) const {
        std::vector<Line> out;
        for (const Line& l : lines(from))
            if (l.text == at(format(k))) out.push_back(l);
        return out;
    }
};

// The lists' table: visible rows, the largest top, the page size, the first
// row's y, the cursor's and the names' x, and where an entry's name comes from.
TEST_F(SelectLists, TheListTable) {
    struct Row {
        Kind k;
        s32 rows, largest, page;  // page 0: no page keys
        float first_y, cursor_x, name_x;
    };
    const Row table[] = {{PARTS, 15, 24, 15, 92, 314, 330},  {SOBI, 15, 39, 15, 92, 314, 330},
                         {STAGE, 12, 43, 0, 76, 250, 266},   {TEKI, 12, 258, 12, 92, 314, 330},
                         {OPTION, 8, 0, 0, 92, 298, 314}};
    for (const Row& t : table) {
        SCOPED_TRACE(fn(t.k).name);
        // At the end of the list: the last entries show, the cursor on the last row.
        window(t.k, t.largest, t.rows - 1);
        size_t from = calls.size();
        EXPECT_EQ(frame(t.k, 0xFFFF), 0);
        std::vector<Line> e = entries(t.k, from);
        ASSERT_EQ(e.size(), (size_t)t.rows);
        for (s32 i = 0; i < t.rows; i++) {
            u32 n = (u32)(t.largest + i);
            u32 name = t.k == PARTS ? I::at(n) : t.k == SOBI ? I::at(477 + n) : t.k == STAGE ? 0x5000 + n
                       : t.k == TEKI ? EV::at(269 - n) : 0x6000 + n;
            EXPECT_EQ(e[i].a1, name) << "row " << i;
            EXPECT_EQ((std::pair{e[i].x, e[i].y}), (std::pair{t.name_x, t.first_y + 16.0f * (float)i})) << "row " << i;
        }
        Line mark = line_of(cursor(t.k), from);
        EXPECT_EQ((std::pair{mark.x, mark.y}), (std::pair{t.cursor_x, t.first_y + 16.0f * (float)(t.rows - 1)}));
        // Down there with a fresh press wraps: that top was the largest.
        frame(t.k, 0xFFFF, DOWN, DOWN);
        EXPECT_EQ(window(t.k), (std::pair<s32, s32>{0, 0}));
        // R1 pages forward by the page size, where the list has page keys.
        window(t.k, 0, 5);
        frame(t.k, 0xFFFF, 0, R1);
        EXPECT_EQ(window(t.k), (std::pair<s32, s32>{t.k == OPTION ? 0 : t.page, 5}));
    }
}

TEST_F(SelectLists, CursorMoves) {
    struct Case {
        Kind k;
        s32 top, row;
        u16 rep, trg;
        s32 want_top, want_row;
    };
    const Case cases[] = {
        // The parts list of 39 entries: a fresh Up on the first entry wraps
        // to the last, auto-repeat stops there.
        {PARTS, 0, 0, UP, UP, 24, 14},     {PARTS, 0, 0, UP, 0, 0, 0},       {PARTS, 5, 1, UP, 0, 4, 1},
        {PARTS, 5, 3, UP, 0, 5, 2},        {PARTS, 0, 12, DOWN, 0, 0, 13},   {PARTS, 0, 13, DOWN, 0, 1, 13},
        {PARTS, 24, 13, DOWN, 0, 24, 14},  {PARTS, 24, 14, DOWN, 0, 24, 14}, {PARTS, 24, 14, DOWN, DOWN, 0, 0},
        {PARTS, 3, 4, UP | DOWN, 0, 3, 3},
        // Page keys: past the end to the last entry, before the start to the first.
        {PARTS, 20, 3, 0, R1, 24, 14},     {PARTS, 10, 3, 0, L1, 0, 0},      {PARTS, 20, 3, 0, L1, 5, 3},
        {PARTS, 0, 13, DOWN, R1, 16, 13},
        // The enemy list keeps the cursor off the window's edge rows after a page.
        {TEKI, 0, 0, 0, R1, 12, 1},        {TEKI, 250, 3, 0, R1, 258, 11},   {TEKI, 5, 11, 0, L1, 0, 0},
        {TEKI, 20, 11, 0, L1, 8, 10},      {TEKI, 20, 0, 0, R1, 32, 1},      {TEKI, 258, 11, DOWN, DOWN, 0, 0},
        {STAGE, 43, 11, DOWN, DOWN, 0, 0}, {STAGE, 0, 0, UP, UP, 43, 11},    {STAGE, 0, 3, 0, R1, 0, 3},
        {OPTION, 0, 0, UP, UP, 0, 7},      {OPTION, 0, 1, UP, UP, 0, 0},     {OPTION, 0, 0, UP, 0, 0, 0},
        {OPTION, 0, 7, DOWN, DOWN, 0, 0},  {OPTION, 0, 7, DOWN, 0, 0, 7},    {OPTION, 0, 3, DOWN, 0, 0, 4},
    };
    for (const Case& k : cases) {
        window(k.k, k.top, k.row);
        frame(k.k, 0xFFFF, k.rep, k.trg);
        EXPECT_EQ(window(k.k), (std::pair{k.want_top, k.want_row}))
            << fn(k.k).name << " from " << k.top << ", " << k.row << " rep " << k.rep << " trg " << k.trg;
    }
}

// Cross stores the list's Cross value, else Circle the selected entry; Cross
// wins when both are pressed.
TEST_F(SelectLists, Closing) {
    struct Case {
        Kind k;
        s32 top, row;
        u16 trg;
        u32 want;  // 0x12345678: nothing stored
        s32 result;
    };
    const Case cases[] = {
        {PARTS, 3, 2, CIRCLE, 5, 1},            {PARTS, 3, 2, CROSS, 0xFFFF, 1},  {PARTS, 3, 2, CROSS | CIRCLE, 0xFFFF, 1},
        {PARTS, 3, 2, 0, 0x12345678, 0},        {SOBI, 10, 4, CIRCLE, 491, 1},    {SOBI, 10, 4, CROSS, 0xFFFF, 1},
        {STAGE, 29, 1, CIRCLE, 30, 1},          {STAGE, 29, 1, CROSS, 0xFFFFFFFF, 1}, {TEKI, 100, 7, CIRCLE, 107, 1},
        {TEKI, 100, 7, CROSS | CIRCLE, 0xFFFF, 1}, {OPTION, 0, 5, CIRCLE, 5, 1}, {OPTION, 0, 5, CROSS, 0xFFFFFFFF, 1},
    };
    for (const Case& k : cases) {
        st<u32>(c, RESULT, 0x12345678);
        window(k.k, k.top, k.row);
        EXPECT_EQ(frame(k.k, 0xFFFF, 0, k.trg), k.result) << fn(k.k).name << " " << k.trg;
        EXPECT_EQ(ld<u32>(c, RESULT), k.want) << fn(k.k).name << " " << k.trg;
        EXPECT_EQ(window(k.k), (std::pair{k.k == OPTION ? 0 : k.top, k.row}));  // closing keeps the window
    }
}

// A parts entry past the count reads as the 0xFFFF it holds, sign-extended.
TEST_F(SelectLists, APartsEntryIsSignExtended) {
    call(c, 0, at(L.STST_MakePartsList), 9u, 0xFFFFu);  // no such kind: an empty list
    frame(PARTS, 0xFFFF, 0, CIRCLE);
    EXPECT_EQ(ld<u32>(c, RESULT), 0xFFFFFFFFu);
}

// A window opened outside its range (a list placed on a value of another
// kind, a page that set a row past the visible ones) is brought back into
// it: Circle takes a visible entry, never one past the 100 entries.
TEST_F(SelectLists, TheWindowIsKeptInRange) {
    struct Case {
        Kind k;
        s32 top, row;
        u32 want;
    };
    const Case cases[] = {{PARTS, 0, 188, 14}, {PARTS, -3, -68, 0}, {PARTS, 90, 2, 26}, {SOBI, 0, 300, 491},
                          {STAGE, 0, 200, 11}, {STAGE, 60, 0, 43},  {TEKI, 400, 3, 261}, {OPTION, 0, 40, 7}};
    for (const Case& k : cases) {
        window(k.k, k.top, k.row);
        frame(k.k, 0xFFFF, 0, CIRCLE);
        EXPECT_EQ(ld<u32>(c, RESULT), k.want) << fn(k.k).name << " " << k.top << ", " << k.row;
    }
}

// The entry equal to the current value is cyan, the others white; for the
// parts and piece lists it is the entry holding the current item.
TEST_F(SelectLists, TheCurrentEntryIsCyan) {
    call(c, 0, at(L.STST_MakePartsList), 2u, 100u);  // top 21, row 1: items 99-113 show
    struct Case {
        Kind k;
        s32 top;
        u32 current;
        s32 cyan_row;
    };
    for (Case k : {Case{PARTS, 21, 100, 1}, Case{SOBI, 0, 480, 3}, Case{STAGE, 29, 30, 1}, Case{TEKI, 12, 20, 8},
                   Case{OPTION, 0, 6, 6}, Case{PARTS, 21, 0xFFFF, -1}}) {
        window(k.k, k.top, 4);
        size_t from = calls.size();
        frame(k.k, k.current);
        std::vector<Line> e = entries(k.k, from);
        for (s32 i = 0; i < (s32)e.size(); i++)
            EXPECT_EQ(e[(size_t)i].rgba, i == k.cyan_row ? CYAN : WHITE) << fn(k.k).name << " row " << i;
        std::vector<Line> all = lines(from);
        EXPECT_EQ(all.back().rgba, WHITE);  // the help lines
    }
}

// What each list draws, in order; the piece list leaves out its help lines
// and the enemy list draws nothing in the frame it closes.
TEST_F(SelectLists, DrawingOrder) {
    auto texts = [&](size_t from) {
        std::vector<u32> t;
        for (const Line& l : lines(from)) t.push_back(l.text);
        return t;
    };
    auto seq = [&](std::initializer_list<const Off*> head, u32 n_rows, const Off& fmt, const Off* help, u32 n_help) {
        std::vector<u32> t;
        for (const Off* o : head) t.push_back(at(*o));
        for (u32 i = 0; i < n_rows; i++) t.push_back(at(fmt));
        for (u32 i = 0; i < n_help; i++) t.push_back(at(help[i]));
        return t;
    };
    // The parts list: title, the ten part rows and their last row, cursor, entries, help.
    size_t from = calls.size();
    frame(PARTS, 0xFFFF, 0, CIRCLE);
    std::vector<const Off*> head = {&L.StstPartsTitle, &L.StstPartsTitleLine};
    for (const Off& o : L.StstPartsRowFormat) head.push_back(&o);
    head.push_back(&L.StstPartsRowLast);
    head.push_back(&L.StstPartsListCursor);
    std::vector<u32> want = seq({}, 15, L.StstPartsListFormat, L.StstPartsListHelp, 4);
    std::vector<u32> got = texts(from);
    ASSERT_EQ(got.size(), head.size() + want.size());
    for (size_t i = 0; i < head.size(); i++) EXPECT_EQ(got[i], at(*head[i])) << i;
    EXPECT_EQ(std::vector<u32>(got.begin() + (long)head.size(), got.end()), want);
    std::vector<Line> l = lines(from);
    EXPECT_EQ(l.back().y, 400.0f);
    EXPECT_EQ(l[l.size() - 4].y, 352.0f);

    // The piece list: title, cursor, the six piece rows and their last row,
    // entries; help lines only while it stays open.
    for (u16 trg : {(u16)0, CROSS}) {
        from = calls.size();
        frame(SOBI, 0xFFFF, 0, trg);
        got = texts(from);
        ASSERT_EQ(got.size(), 2u + 1 + 7 + 15 + (trg ? 0 : 4)) << trg;
        EXPECT_EQ(got[2], at(L.StstSobiListCursor));
        EXPECT_EQ(got[3], at(L.StstSobiRowFormat[0]));
        EXPECT_EQ(got[9], at(L.StstSobiRowLast));
    }

    // The stage list: font 0 and the title at (16, 32), font 1, the current
    // stage's line, the fixed line, cursor, entries, three help lines.
    window(STAGE, 10, 2);
    from = calls.size();
    frame(STAGE, 7);
    l = lines(from);
    ASSERT_EQ(l.size(), 4u + 12 + 3);
    EXPECT_EQ((std::tuple{l[0].text, l[0].x, l[0].y}), (std::tuple{at(L.StstStageListTitle), 16.0f, 32.0f}));
    EXPECT_EQ((std::tuple{l[1].text, l[1].a1, l[1].x, l[1].y}), (std::tuple{at(L.StstStageListCurrent), 0x5007u, 32.0f, 92.0f}));
    EXPECT_EQ((std::tuple{l[2].text, l[2].x, l[2].y}), (std::tuple{at(L.StstStageListFixed), 32.0f, 108.0f}));
    EXPECT_EQ((std::tuple{l[3].text, l[3].y}), (std::tuple{at(L.StstStageListCursor), 108.0f}));
    for (u32 i = 0; i < 3; i++) EXPECT_EQ((std::pair{l[16 + i].x, l[16 + i].y}), (std::pair{32.0f, 368.0f + 16.0f * (float)i}));
    std::vector<u64> fonts;
    for (size_t i = from; i < calls.size(); i++)
        if (calls[i].addr == addr_of::FSF_SetFont) fonts.push_back(calls[i].a[0]);
    EXPECT_EQ(fonts, (std::vector<u64>{0, 1}));
    // A current stage past the table prints an empty name.
    from = calls.size();
    frame(STAGE, 200);
    EXPECT_EQ(line_of(L.StstStageListCurrent, from).a1, empty_of(L.StstStageListCurrent));

    // The option list: as the stage list, eight entries.
    from = calls.size();
    frame(OPTION, 5);
    l = lines(from);
    ASSERT_EQ(l.size(), 4u + 8 + 3);
    EXPECT_EQ(l[1].a1, 0x6005u);

    // The enemy list: font 1, cursor, entries, four help lines; nothing when closing.
    from = calls.size();
    frame(TEKI, 0xFFFF);
    EXPECT_EQ(texts(from), seq({&L.StstTekiListCursor}, 12, L.StstTekiListFormat, L.StstTekiListHelp, 4));
    from = calls.size();
    frame(TEKI, 0xFFFF, 0, CIRCLE);
    EXPECT_EQ(calls.size(), from);
}

// An enemy whose unit record lies past the unit table shows an empty name.
TEST_F(SelectLists, AnEnemyOfNoUnitShowsAnEmptyName) {
    EK::vrekNo.set(c, EK::at(3), 0xFFFF);
    window(TEKI, 0, 0);
    size_t from = calls.size();
    frame(TEKI, 0xFFFF);
    EXPECT_EQ(entries(TEKI, from)[3].a1, empty_of(L.StstTekiListFormat));
}

}  // namespace

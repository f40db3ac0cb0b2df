// The warning, removal-choice and automatic-equipment dialogs over a
// scripted choice window: the blocks they open it with (the warning's
// message family, the removal lines in the grid's reading order and their
// length), how each turns the window's answer into its own, and the
// forwarding entry points.
#include "game/common/choice_window/choice_records.h"
#include "support/game/sub/sub_win_fixture.h"

namespace {
// Messages take 0x40 bytes each, so 40 of them end at 0xA00, below the automatic choices at
// 0x1000.
constexpr u32 TEXTS = 0x01400000, LIST = 0x013F0000, INFO = 0x013F0100;
// The three numbers differ on purpose: slot 1 holds party member 2, whose character is 4. Code
// that skips a step of that lookup reads another unit's equipment.
constexpr u8 CHARA = 4, MEMBER = 2, SLOT = 1;
}  // namespace

// Replaces the shared choice window with a script, so each dialog is tested by what it passes in
// and how it reads the answer. Opening a dialog appends a copy of its parameter block to `opened`,
// while `decision` and `cursor` are what the window reports back. The removal dialog also keeps
// its line count and the entry behind each line in game memory, so its answer depends on the open
// that came before.
class DialogsTest : public SubEquipFixture {
protected:
    using P = KakuninWinParam;
    // What the choice window was opened with.
    struct Opened {
        std::string message;
        std::vector<std::string> choices;
        u32 tags16 = 0, tags32 = 0;
        s32 count = -1;
        u32 cursor = 0;
    };
    std::vector<Opened> opened;
    // A decision of -1 means the player has not answered yet, and each dialog has to pass that on
    // unchanged.
    s32 decision = -1, cursor = 0;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 n = 0; n < 40; n++) {
            put_text(TEXTS + 0x40 * n, "msg" + std::to_string(n));
            st<u32>(c, s(S.dlg_messages) + 4 * n, TEXTS + 0x40 * n);
        }
        put_text(s(S.delsobi_prefix), "Remove ");
        put_text(s(S.delsobi_closing), "Keep all");
        put_text(s(S.autosobi_message), "Fit pieces?");
        for (u32 i = 0; i < 3; i++) {
            put_text(TEXTS + 0x1000 + 0x40 * i, "auto" + std::to_string(i));
            st<u32>(c, s(S.autosobi_choices) + 4 * i, TEXTS + 0x1000 + 0x40 * i);
        }
        party({0xFF, MEMBER});
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(MEMBER), CHARA);
        // The strings are copied while the call runs, so a later open that reuses the same buffers
        // cannot alter what was recorded.
        answer(S.SUBGAMEN_KakuninWinOpen, 1, [this](EeCtx* c) {
            u32 p = arg(c, 0);
            Opened o;
            o.message = text(P::message.get(c, p));
            o.count = P::count.get(c, p);
            for (s32 i = 0; i < o.count && i < 3; i++) o.choices.push_back(text(P::choice.get(c, p, (u32)i)));
            o.tags16 = P::tags16.get(c, p);
            o.tags32 = P::tags32.get(c, p);
            o.cursor = ld<u32>(c, p + 28);
            opened.push_back(o);
        });
        answer(S.SUBGAMEN_KakuninWinGetInfo, 1, [this](EeCtx* c) {
            st<s32>(c, arg(c, 0), decision);
            st<s32>(c, arg(c, 0) + 4, cursor);
            // Returns the cursor, not the decision. A dialog that merely passed this value on
            // would be caught wherever the two differ.
            ret(c, cursor);
        });
    }
    template <class... A>
    s32 run(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    std::pair<s32, s32> info(const Off& get_info) {
        // Both words are filled with a pattern first, so one that the dialog leaves unwritten
        // cannot pass for an answer.
        wr32(c, INFO, 0x55555555u);
        wr32(c, INFO + 4, 0x55555555u);
        run(get_info, INFO);
        return {ld<s32>(c, INFO), ld<s32>(c, INFO + 4)};
    }
    // Equipment entry e of the character's unit: its item and origin cell.
    void entry(u32 e, u16 item, u16 column, u16 row, const std::string& name) {
        u32 unit = GlbVrekRec::at(CHARA);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, e), item);
        GlbEquipGridEntry::column.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), column);
        GlbEquipGridEntry::row.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), row);
        // The name is written at the very start of the item record, where the removal lines read
        // it.
        put_text(GlbItemRec::at(item), name);
    }
    s32 piece(u32 i) { return ld<s32>(c, s(S.delsobi_pieces) + 4 * i); }
};

// (message, names in the list, list ended) -> the message shown.
TEST_F(DialogsTest, TheWarningCountsUpToThreeNamesForItsMessageFamily) {
    struct Case {
        s32 message;
        int names;
        bool ended, no_list;
        s32 shown;
    };
    // Messages 29 to 32 stand for 0 to 3 names, so asking for 31 with one name shows 29 + 1 = 30.
    // Message 7 is outside that family and stays 7 whatever the list holds. A null list counts as
    // no names.
    const Case cases[] = {
        {31, 0, true, false, 29}, {31, 1, true, false, 30}, {31, 2, true, false, 31}, {31, 3, true, false, 32},
        // Three names fill the equipment check's list: a fourth, or no end
        // after the third, still counts as three.
        {31, 4, true, false, 32}, {31, 3, false, false, 32}, {31, 0, true, true, 29}, {7, 2, true, false, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.message << " " << k.names << " " << k.ended);
        // All eight entries are valid items before the end mark goes in, so a count without a
        // limit would run past three in the unended case.
        for (u32 i = 0; i < 8; i++) st<u16>(c, LIST + 2 * i, (u16)(100 + i));
        if (k.ended) st<u16>(c, LIST + 2 * (u32)k.names, 0xFFFF);
        opened.clear();
        run(S.SUBGAMEN_WarningWinOpen, k.message, k.no_list ? 0u : LIST);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].message, "msg" + std::to_string(k.shown));
        EXPECT_EQ(opened[0].count, 0);
        EXPECT_EQ(opened[0].tags16, k.no_list ? 0u : LIST);
        EXPECT_EQ(opened[0].tags32, 0u);
        EXPECT_EQ(opened[0].cursor, 0u);
    }
    for (s32 d : {-1, 1, 2}) {
        decision = d;
        // The cursor stays 1 while the decision varies, which separates the two for -1 and 2.
        cursor = 1;
        wr32(c, INFO, 0x55555555u);
        EXPECT_EQ(run(S.SUBGAMEN_WarningWinGetInfo, INFO), d);
        EXPECT_EQ(ld<s32>(c, INFO), d);
    }
}

// (a, b and their cells) -> the lines offered and the entries behind them.
TEST_F(DialogsTest, TheRemovalChoiceListsPiecesInReadingOrderThenTheClosingLine) {
    struct Case {
        s32 a, b;
        u16 col_a, row_a, col_b, row_b;
        std::vector<std::string> lines;
        s32 first, second;
    };
    // The row is compared before the column: Gun at column 5, row 2 comes before Blade at column
    // 1, row 3. An index of -1 means no piece and adds no line, and the closing line is always
    // added last. Unused places in the entry table must read -1 even after a run that filled them.
    const Case cases[] = {
        {0, 1, 5, 2, 1, 3, {"Remove Gun", "Remove Blade", "Keep all"}, 0, 1},    // upper row first
        {0, 1, 1, 3, 5, 2, {"Remove Blade", "Remove Gun", "Keep all"}, 1, 0},
        {0, 1, 1, 2, 4, 2, {"Remove Gun", "Remove Blade", "Keep all"}, 0, 1},    // same row: left first
        {0, 1, 4, 2, 1, 2, {"Remove Blade", "Remove Gun", "Keep all"}, 1, 0},
        {0, 1, 3, 2, 3, 2, {"Remove Blade", "Remove Gun", "Keep all"}, 1, 0},    // a tie: b first
        {-1, 1, 0, 0, 3, 2, {"Remove Blade", "Keep all"}, 1, -1},                // only b
        {0, -1, 3, 2, 0, 0, {"Remove Gun", "Keep all"}, 0, -1},
        {-1, -1, 0, 0, 0, 0, {"Keep all"}, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.col_a << "," << k.row_a << " " << k.col_b
                                        << "," << k.row_b);
        entry(0, 300, k.col_a, k.row_a, "Gun");
        entry(1, 301, k.col_b, k.row_b, "Blade");
        opened.clear();
        run(S.SUBGAMEN_DelSobiSelectWinOpen, 12, (u32)SLOT, k.a, k.b);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].message, "msg12");
        EXPECT_EQ(opened[0].choices, k.lines);
        EXPECT_EQ(opened[0].count, (s32)k.lines.size());
        EXPECT_EQ(opened[0].tags16, 0u);
        EXPECT_EQ(opened[0].tags32, 0u);
        EXPECT_EQ(opened[0].cursor, 0u);
        EXPECT_EQ(ld<s32>(c, s(S.delsobi_count)), (s32)k.lines.size());
        EXPECT_EQ(piece(0), k.first);
        EXPECT_EQ(piece(1), k.second);
    }
}

// (lines offered, decision, cursor) -> {result, entry}.
TEST_F(DialogsTest, TheRemovalChoiceAnswersWithTheEntryOrGivesUp) {
    // Entries 2 and 4 are used so that a line number returned in place of an entry number would be
    // noticed.
    entry(2, 300, 1, 1, "Gun");
    entry(4, 301, 2, 2, "Blade");
    struct Case {
        s32 b, decision, cursor;
        std::pair<s32, s32> out;
    };
    // The closing line is found from the number of lines, not from a fixed position: cursor 1
    // gives entry 4 when two pieces are listed, but gives up when there is only one. Decision 2
    // gives up wherever the cursor is.
    const Case cases[] = {
        {4, 1, 0, {1, 2}}, {4, 1, 1, {1, 4}}, {4, 1, 2, {2, -1}},   // the closing line gives up
        {4, 2, 0, {2, -1}}, {4, 2, 2, {2, -1}}, {4, -1, 1, {-1, -1}},
        {-1, 1, 1, {2, -1}}, {-1, 1, 0, {1, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.b << " " << k.decision << " " << k.cursor);
        run(S.SUBGAMEN_DelSobiSelectWinOpen, 12, (u32)SLOT, 2, k.b);
        decision = k.decision;
        cursor = k.cursor;
        EXPECT_EQ(info(S.SUBGAMEN_DelSobiSelectWinGetInfo), k.out);
    }
    // No piece: only the closing line, which gives up.
    run(S.SUBGAMEN_DelSobiSelectWinOpen, 12, (u32)SLOT, -1, -1);
    decision = 1;
    cursor = 0;
    EXPECT_EQ(info(S.SUBGAMEN_DelSobiSelectWinGetInfo), std::make_pair(2, -1));
}

TEST_F(DialogsTest, ARemovalLineIsCutToItsBuffer) {
    // A 29-byte name after the 7-byte prefix would take 37 bytes.
    const std::string name(29, 'N');
    entry(0, 300, 2, 2, name);
    entry(1, 301, 1, 1, "Blade");
    u32 texts = s(S.delsobi_text);
    // Each line has 32 bytes, so the two lines fill 64. The long name goes on the second line,
    // where an overrun would land in this pattern.
    for (u32 i = 64; i < 96; i++) wr8(c, texts + i, 0xAA);
    run(S.SUBGAMEN_DelSobiSelectWinOpen, 12, (u32)SLOT, 1, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].choices[0], "Remove Blade");
    // 7 bytes of prefix and 24 of the name make 31, leaving one for the terminator.
    EXPECT_EQ(opened[0].choices[1], "Remove " + std::string(24, 'N'));
    EXPECT_EQ(text(texts), "Remove Blade");
    for (u32 i = 64; i < 96; i++) EXPECT_EQ(ld<u8>(c, texts + i), 0xAA) << i;
    // A two-byte character that would be split at the end is left out.
    entry(0, 300, 1, 1, std::string(23, 'N') + "\x82\xA0");
    opened.clear();
    run(S.SUBGAMEN_DelSobiSelectWinOpen, 12, (u32)SLOT, 0, -1);
    // 7 + 23 = 30, and both bytes of the last character would make 32 with no room for the
    // terminator. Keeping only its first byte would leave half a character, so the line ends at
    // 30.
    EXPECT_EQ(opened[0].choices[0], "Remove " + std::string(23, 'N'));
}

TEST_F(DialogsTest, TheAutomaticEquipmentChoiceOffersThreeLinesAndTheThirdGivesUp) {
    run(S.AUTOSOBI_WinOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].message, "Fit pieces?");
    EXPECT_EQ(opened[0].choices, (std::vector<std::string>{"auto0", "auto1", "auto2"}));
    EXPECT_EQ(opened[0].count, 3);
    EXPECT_EQ(opened[0].cursor, 0u);
    struct Case {
        s32 decision, cursor, result;
    };
    // The third line turns a decision of 1 into 2, but an undecided window stays -1 even with the
    // cursor on that line. The cursor itself is reported as it is.
    for (const Case& k : {Case{1, 0, 1}, Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 1, 2}, Case{-1, 2, -1}}) {
        SCOPED_TRACE(testing::Message() << k.decision << " " << k.cursor);
        decision = k.decision;
        cursor = k.cursor;
        wr32(c, INFO, 0x55555555u);
        EXPECT_EQ(run(S.AUTOSOBI_WinGetInfo, INFO), k.result);
        EXPECT_EQ(ld<s32>(c, INFO), k.result);
        EXPECT_EQ(ld<s32>(c, INFO + 4), k.cursor);
    }
}

TEST_F(DialogsTest, InitCloseIsEndAndResetForwardToTheChoiceWindow) {
    struct Case {
        const Off& row;
        const Off& to;
    };
    const Case cases[] = {
        {S.SUBGAMEN_WarningWinInit, S.SUBGAMEN_KakuninWinInit},
        {S.SUBGAMEN_WarningWinClose, S.SUBGAMEN_KakuninWinClose},
        {S.SUBGAMEN_WarningWinIsEnd, S.SUBGAMEN_KakuninWinIsEnd},
        {S.SUBGAMEN_WarningWinReset, S.SUBGAMEN_KakuninWinReset},
        {S.SUBGAMEN_DelSobiSelectWinInit, S.SUBGAMEN_KakuninWinInit},
        {S.SUBGAMEN_DelSobiSelectWinClose, S.SUBGAMEN_KakuninWinClose},
        {S.SUBGAMEN_DelSobiSelectWinIsEnd, S.SUBGAMEN_KakuninWinIsEnd},
        {S.SUBGAMEN_DelSobiSelectWinReset, S.SUBGAMEN_KakuninWinReset},
        {S.AUTOSOBI_WinClose, S.SUBGAMEN_KakuninWinClose},
        {S.AUTOSOBI_WinIsEnd, S.SUBGAMEN_KakuninWinIsEnd},
        {S.AUTOSOBI_WinReset, S.SUBGAMEN_KakuninWinReset},
    };
    // A nonzero answer shows that the end check hands back the window's value and not a constant
    // 0.
    answer_value(S.SUBGAMEN_KakuninWinIsEnd, 1, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row.name);
        size_t from = calls.size();
        s32 r = run(k.row);
        // Comparing the whole list of calls since `from` also rejects an entry point that makes an
        // extra call.
        EXPECT_EQ(called(from), std::vector<std::string>{k.to.name});
        if (&k.to == &S.SUBGAMEN_KakuninWinIsEnd) EXPECT_EQ(r, 1);
    }
}

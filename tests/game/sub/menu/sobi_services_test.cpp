// The equipment services: moving and taking off a piece, the automatic
// equipment, the unit's values and their preview, and the cursor memory.
#include "sobi_fixture.h"

namespace {
// Runs the services that sit on top of the query and the change rules: move and take-off,
// automatic equipment, the unit's values with their preview, and the cursor memory. The fixture's
// entries hold the state, and the logs in set, previewed and sounds show which rule a service
// reached. The values reach the information window through SUBGAMEN_VREKInfoWinSetDispVal, whose
// last arguments shown() returns. A preview's four values encode the chosen entry, as 100 * (i +
// 1) + entry, so the displayed numbers also tell which entry was measured.
class SobiServices : public SobiFixture {
protected:
    static constexpr u32 WORK = 0x1C00100;
    void SetUp() override {
        SobiFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u8 k = 0; k <= 5; k++) piece((u16)(100 + k), (u16)(100 + k), k), piece((u16)(110 + k), (u16)(110 + k), k);
        piece(120, 120, 1, 0);  // sub-kind 0
        piece(612, 140, 0);
        for (u32 i = 0; i < SBMF_SubMainWork::SIZE; i++) wr8(c, WORK + i, 0);
        SBMF_SubMainWork::member.set(c, WORK, (s16)SLOT);
        // The unit's values, delivered as current HP, max HP, charge byte,
        // melee, shooting, armour, speed.
        answer(S.ComonNaibu_GetVrekParam, 1, [](EeCtx* c) {
            const s32 v[7] = {900, 1000, 7, 50, 60, 70, 80};
            for (u32 i = 0; i < 7; i++) st<s32>(c, arg(c, 1) + 4 * i, v[i]);
        });
        // The set-up window chooses nothing unless a test says otherwise.
        answer(S.SUBGAMEN_SobiSetUpWinAutoSetSobi, 1, [](EeCtx* c) {
            // The list has eight records of six bytes, each an item, a column and a row; the item
            // 0xFFFF marks a record as unused.
            for (u32 r = 0; r < 8; r++) st<u16>(c, arg(c, 2) + 6 * r, 0xFFFF);
        });
    }
    // The seven values the information window was given last.
    std::vector<s32> shown() const {
        // An empty vector means the window was given nothing, which no expected list of seven
        // values equals.
        auto k = row_calls(S.SUBGAMEN_VREKInfoWinSetDispVal, 1);
        if (k.empty()) return {};
        std::vector<s32> v;
        for (int i = 0; i < 7; i++) v.push_back((s32)k.back().a[i]);
        return v;
    }
    void preview(s32 item) { call(c, 0, s(S.SBMF_SobiPreviewParam), WORK, item); }
};

TEST_F(SobiServices, MoveChangesOnlyTheCellAndTakeOffOnlyTheValues) {
    on(2, 101, 1, 4, 5);
    call(c, 0, s(S.SBMF_GlbMoveEquipment), SLOT, 0u, 6u, 7u, 2u);
    ASSERT_EQ(set.size(), 1u);
    // The move passes the item 0xFFFF, which tells SetVrekSobi to write the cell and leave the
    // piece and its position word as they are.
    EXPECT_EQ((std::array<u16, 4>{set[0].entry, set[0].item, set[0].pos, set[0].col}), (std::array<u16, 4>{2, 0xFFFF, 1, 6}));
    EXPECT_EQ((std::array<u16, 4>{pos_at(2), item_at(2), ld<u16>(c, SobiGrid::col(unit, 2)), ld<u16>(c, SobiGrid::row(unit, 2))}),
              (std::array<u16, 4>{1, 101, 6, 7}));
    EXPECT_EQ(sounds, (std::vector<u32>{256}));

    // -1 in the second argument takes the piece's values off instead of moving it. The entry keeps
    // its four words, so emptying it is left to the caller, and no sound is played.
    call(c, 0, s(S.SBMF_GlbMoveEquipment), SLOT, -1, 9u, 9u, 2u);
    auto del = row_calls(S.SubWinNaibu_DelVrekSobi, 1);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((std::array<u64, 2>{del[0].a[0], del[0].a[1]}), (std::array<u64, 2>{SLOT, 2}));
    EXPECT_EQ((std::array<u16, 4>{pos_at(2), item_at(2), ld<u16>(c, SobiGrid::col(unit, 2)), ld<u16>(c, SobiGrid::row(unit, 2))}),
              (std::array<u16, 4>{1, 101, 6, 7}));
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(SobiServices, ArmPieceIsCategoryThree) {
    for (u8 k = 0; k <= 5; k++)
        EXPECT_EQ(call<s32>(c, 0, s(S.SBMF_GlbIsArmEquipment), (u32)(100 + k)), k == 3 ? 1 : 0) << (int)k;
}

TEST_F(SobiServices, AutoEquipmentEmptiesWhatItTakesOffAndPutsOnWhatTheQueryTakes) {
    on(0, 105, 0);    // built-in: stays
    on(1, 101, 1);    // taken off
    on(2, 120, 1);    // sub-kind 0: stays
    on(3, 612, 0);    // stays
    on(4, 102, 2, 1, 1);  // taken off
    answer(S.SUBGAMEN_SobiSetUpWinAutoSetSobi, 1, [](EeCtx* c) {
        u32 l = arg(c, 2);
        // The unused record 1 lies between used ones, so the walk has to skip it rather than stop
        // there.
        const u16 rec[8][3] = {{112, 1, 2}, {0xFFFF, 0, 0}, {102, 3, 4}, {111, 5, 6},
                               {0xFFFF, 0, 0}, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}};
        for (u32 r = 0; r < 8; r++)
            for (u32 i = 0; i < 3; i++) st<u16>(c, l + 6 * r + 2 * i, rec[r][i]);
    });
    size_t from = calls.size();
    call(c, 0, s(S.SBMF_GlbAutoEquipment), SLOT, 0x1234u);
    auto taken = row_calls(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, 1);
    ASSERT_EQ(taken.size(), 2u);
    // Entry 4 is taken off before entry 1: the entries are walked from the last to the first.
    EXPECT_EQ((std::array<u64, 2>{taken[0].a[0], taken[1].a[0]}), (std::array<u64, 2>{4, 1}));
    EXPECT_EQ(row_calls(S.SubWinNaibu_DelVrekSobi, 1).size(), 2u);
    auto setup = row_calls(S.SUBGAMEN_SobiSetUpWinAutoSetSobi, 1);
    ASSERT_EQ(setup.size(), 1u);
    // The second argument reaches the set-up window as its low byte: 0x1234 becomes 0x34.
    EXPECT_EQ((std::array<u64, 2>{setup[0].a[0], setup[0].a[1]}), (std::array<u64, 2>{0x34, SLOT}));
    // Records 0 and 3 go on into the emptied entries; record 2, a second
    // category-2 piece, is refused and skipped.
    ASSERT_EQ(set.size(), 2u);
    // Entries 1, 4 and 5 are empty by now. Item 112 takes entry 1 and fills position 2, which is
    // why item 102 is refused. Item 111 is the second piece at position 1, after 120 in entry 2,
    // so it is still within the limit and takes entry 4.
    EXPECT_EQ((std::array<u16, 4>{set[0].entry, set[0].item, set[0].col, set[0].row}), (std::array<u16, 4>{1, 112, 1, 2}));
    EXPECT_EQ((std::array<u16, 4>{set[1].entry, set[1].item, set[1].col, set[1].row}), (std::array<u16, 4>{4, 111, 5, 6}));
    EXPECT_EQ((std::array<u16, 4>{item_at(0), item_at(2), item_at(3), item_at(5)}), (std::array<u16, 4>{105, 120, 612, 0xFFFF}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(called(from, "SUBGAMEN_"), (std::vector<std::string>{"SUBGAMEN_SobiSetUpWinDelSobiPiece",
                                                                    "SUBGAMEN_SobiSetUpWinDelSobiPiece",
                                                                    "SUBGAMEN_SobiSetUpWinAutoSetSobi"}));
}

TEST_F(SobiServices, AutoEquipmentEmptiesEveryEntryItTakesOff) {
    on(3, 101, 1, 4, 5);
    call(c, 0, s(S.SBMF_GlbAutoEquipment), SLOT, 0u);
    // The fixture's DelVrekSobi changes nothing, so it is the service that sets all four words to
    // 0xFFFF. Without that the entry would still count as taken when the new pieces go on.
    EXPECT_EQ((std::array<u16, 4>{pos_at(3), item_at(3), ld<u16>(c, SobiGrid::col(unit, 3)), ld<u16>(c, SobiGrid::row(unit, 3))}),
              (std::array<u16, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST_F(SobiServices, AutoEquipmentArmSideByListRecord) {
    for (u32 r = 0; r < 8; r++) {
        // The piece put on in the previous round would otherwise still hold entry 0 and its
        // position.
        for (u32 e = 0; e < 6; e++) empty(e);
        answer(S.SUBGAMEN_SobiSetUpWinAutoSetSobi, 1, [r](EeCtx* c) {
            u32 l = arg(c, 2);
            for (u32 k = 0; k < 8; k++) st<u16>(c, l + 6 * k, k == r ? 103 : 0xFFFF);
        });
        call(c, 0, s(S.SBMF_GlbAutoEquipment), SLOT, 0u);
        // Records 2 and 5 ask for side 1, which is position 4; the other six ask for side 0,
        // position 3.
        EXPECT_EQ(pos_at(0), r == 2 || r == 5 ? 4 : 3) << "record " << r;
    }
}

TEST_F(SobiServices, UnitValuesAreReordered) {
    const u32 OUT = 0x1C00200;
    // With 1 in the second argument the number is a battle slot and is turned into its character;
    // with 0, as in the next call, the number 9 is passed on as it is. The last argument is handed
    // through in both.
    call(c, 0, s(S.SBMF_GlbGetVREKParam), SLOT, 1, OUT, -1);
    call(c, 0, s(S.SBMF_GlbGetVREKParam), 9u, 0, OUT, 1);
    auto k = row_calls(S.ComonNaibu_GetVrekParam, 1);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].a[0], CHARA);
    EXPECT_EQ((s32)k[0].a[2], -1);
    EXPECT_EQ(k[1].a[0], 9u);
    EXPECT_EQ(k[1].a[2], 1u);
    std::vector<s32> v;
    for (u32 i = 0; i < 7; i++) v.push_back(ld<s32>(c, OUT + 4 * i));
    // Maximum HP comes first, then melee to speed, the charge byte, and current HP last.
    EXPECT_EQ(v, (std::vector<s32>{1000, 50, 60, 70, 80, 7, 900}));
}

TEST_F(SobiServices, PreviewShowsCurrentValuesForNoPieceOrARefusal) {
    preview(-1);
    // The window takes armour before shooting, so 70 stands ahead of 60.
    EXPECT_EQ(shown(), (std::vector<s32>{900, 1000, 7, 50, 70, 60, 80}));
    on(0, 101, 1);
    piece(112, 112, 2, 1, 0x4);  // forbids category 1
    preview(112);
    EXPECT_EQ(shown(), (std::vector<s32>{900, 1000, 7, 50, 70, 60, 80}));
    // The refusal is a condition's, so the preview stops before anything is measured.
    EXPECT_TRUE(previewed.empty());
}

TEST_F(SobiServices, PreviewOfAnAcceptedPieceShowsTheChange) {
    on(0, 101, 1);
    preview(102);
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ((std::array<u16, 2>{previewed[0].entry, previewed[0].pos}), (std::array<u16, 2>{1, 2}));
    // Entry 1 is the first empty one, so the rules answer 101, 201, 301 and 401; the middle two
    // change places for the window.
    EXPECT_EQ(shown(), (std::vector<s32>{900, 1000, 7, 101, 301, 201, 401}));
    // An arm piece refused on side 0 is previewed on side 1.
    on(1, 113, 3);
    // The last record is the one that counts below, because a preview refused by a limit can still
    // measure, here on side 0.
    previewed.clear();
    preview(103);
    ASSERT_FALSE(previewed.empty());
    EXPECT_EQ(previewed.back().pos, 4);
}

TEST_F(SobiServices, PreviewReplacesTheLesserPiece) {
    piece(101, 101, 1, 1, 0, 5);
    piece(111, 111, 1, 1, 0, 3);
    piece(121, 121, 1, 1, 0, 9);
    on(1, 101, 1);
    on(3, 111, 1);
    preview(121);
    ASSERT_EQ(previewed.size(), 1u);
    // Two pieces fill position 1. Power 3 in entry 3 is less than power 5 in entry 1, so entry 3
    // is the one replaced.
    EXPECT_EQ(previewed[0].entry, 3);
    EXPECT_EQ(shown(), (std::vector<s32>{900, 1000, 7, 103, 303, 203, 403}));
}

TEST_F(SobiServices, PreviewArmReplacementRules) {
    struct Case {
        const char* what;
        s16 p0, m0, a0, p1, m1, a1, p_new;
        u32 entry;
    } cases[] = {
        {"both 0: the smaller melee and armour", 0, 5, 5, 0, 4, 5, 7, 4},
        {"both 0: equal keeps the first", 0, 5, 5, 0, 6, 4, 7, 1},
        {"both set: the smaller value", 8, 0, 0, 6, 0, 0, 7, 4},
        {"one 0, new 0: the one of 0", 4, 0, 0, 0, 0, 0, 0, 4},
        {"one 0, new set: the one set", 4, 0, 0, 0, 0, 0, 7, 1},
    };
    // With both powers 0 the sum of melee and armour decides: 5 + 5 against 4 + 5 gives entry 4,
    // while 5 + 5 against 6 + 4 is a tie and stays with entry 1.
    for (const Case& k : cases) {
        previewed.clear();
        piece(103, 103, 3, 1, 0, k.p0, k.m0, k.a0);
        piece(113, 113, 3, 1, 0, k.p1, k.m1, k.a1);
        piece(123, 123, 3, 1, 0, k.p_new);
        on(1, 103, 3);
        on(4, 113, 4);
        preview(123);
        ASSERT_FALSE(previewed.empty()) << k.what;
        EXPECT_EQ(previewed.back().entry, k.entry) << k.what;
        // The new piece takes the position of the one it replaces, so entry 4 means position 4 and
        // entry 1 position 3.
        EXPECT_EQ(previewed.back().pos, k.entry == 4 ? 4 : 3) << k.what;
    }
}

TEST_F(SobiServices, CursorMemoryOffKeepsTheWorkThenClearsEverything) {
    GlbCursorMemory.set(c, 0);
    for (u32 i = 0; i < 6; i++) SBMF_SubMainWork::cursor.set(c, WORK, i, (s16)(i + 1));
    for (u32 i = 0; i < 12; i++) GlbBattleCmdCursor.set(c, i, 0x55);
    // The fill starts one byte before the area and ends two bytes after it, so that clearing too
    // much shows at either end.
    for (u32 a = 0x1FFFC8B; a < 0x1FFFD1A; a++) wr8(c, a, 0x66);
    call(c, 0, s(S.SBMF_CursorMemoryLoad), WORK);
    // Loading with the memory off leaves the work's cursors alone; it is the save that clears
    // them.
    EXPECT_EQ(SBMF_SubMainWork::cursor.get(c, WORK, 5), 6);
    EXPECT_EQ(SBMF_SubMainWork::cursor_mem.get(c, WORK), 0);

    SBMF_SubMainWork::cursor_mem.set(c, WORK, 1);
    call(c, 0, s(S.SBMF_CursorMemorySave), WORK);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(SBMF_SubMainWork::cursor.get(c, WORK, i), 0) << i;
    EXPECT_EQ(SBMF_SubMainWork::cursor_mem.get(c, WORK), 0);
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(GlbBattleCmdCursor.get(c, i), 0) << i;
    EXPECT_EQ(rd8(c, 0x1FFFC8B), 0x66) << "the byte between the areas";
    // 0x1FFFD18 - 0x1FFFC8C is 140 bytes, the seventy halfwords.
    for (u32 a = 0x1FFFC8C; a < 0x1FFFD18; a++) EXPECT_EQ(rd8(c, a), 0) << std::hex << a;
    EXPECT_EQ(rd16(c, 0x1FFFD18), 0x6666) << "past the seventy words";
}

TEST_F(SobiServices, CursorMemoryOnHoldsMemberCursorsWithinTheParty) {
    GlbCursorMemory.set(c, 1);
    party({MEMBER, 0, 1, 0xFF});
    // With three members the last index is 2, so the 4 and 5 at places 1 and 2 come down to 2.
    // Places 0 and 5 are not bound by the party and keep 6 and 9.
    const s8 kept[6] = {6, 4, 5, 1, -3, 9};
    for (u32 i = 0; i < 6; i++) GlbSubCursor.set(c, i, kept[i]);
    call(c, 0, s(S.SBMF_CursorMemoryLoad), WORK);
    std::vector<s16> got;
    for (u32 i = 0; i < 6; i++) got.push_back(SBMF_SubMainWork::cursor.get(c, WORK, i));
    // A negative member cursor opens at the first member.
    EXPECT_EQ(got, (std::vector<s16>{6, 2, 2, 1, 0, 9}));
    EXPECT_EQ(SBMF_SubMainWork::cursor_mem.get(c, WORK), 1);

    party({0xFF});
    for (u32 i = 0; i < 6; i++) GlbSubCursor.set(c, i, kept[i]);
    call(c, 0, s(S.SBMF_CursorMemoryLoad), WORK);
    got.clear();
    for (u32 i = 0; i < 6; i++) got.push_back(SBMF_SubMainWork::cursor.get(c, WORK, i));
    // With no members the last index is -1: 4, 5 and 1 come down to it, and -3, already below it,
    // is not raised to 0.
    EXPECT_EQ(got, (std::vector<s16>{6, -1, -1, -1, -3, 9}));

    SBMF_SubMainWork::cursor_mem.set(c, WORK, 0);
    // The memory keeps a signed byte per cursor, so 0x0102 comes back as 2, while -2 keeps its
    // sign.
    SBMF_SubMainWork::cursor.set(c, WORK, 0, (s16)0x0102);
    SBMF_SubMainWork::cursor.set(c, WORK, 3, (s16)-2);
    call(c, 0, s(S.SBMF_CursorMemorySave), WORK);
    EXPECT_EQ(GlbSubCursor.get(c, 0), 2);
    EXPECT_EQ(GlbSubCursor.get(c, 3), -2);
    EXPECT_EQ(SBMF_SubMainWork::cursor_mem.get(c, WORK), 1);
}
}  // namespace

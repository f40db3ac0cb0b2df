// The equipment grid engine: screen positions to cells, the fit test,
// stamping, lifting, the drop with swap, the undo copy and its exchange,
// releasing the held piece and everything, and the count of free piece
// kinds.
#include <map>

#include "sobi_grid_fixture.h"

namespace {

using PR = ::B3D2DPrim;
using Grid = std::vector<std::string>;

class GridEngineTest : public SobiGridFixture {};

TEST_F(GridEngineTest, PositionsGiveTheCellUnderThemInsideTheGrid) {
    // The 5 x 4 grid covers x 6-150, y 90-205; the 8 x 8 area beyond it is
    // no cell.
    struct Case {
        u32 x, y;
        u8 column, row;
    } cases[] = {
        {6, 90, 0, 0},       {34, 118, 0, 0},      {35, 119, 1, 1},       {150, 205, 4, 3},
        {5, 90, 255, 255},   {6, 89, 255, 255},    {151, 100, 255, 255},  {100, 206, 255, 255},
        {0xFFFF, 100, 255, 255},  // -1
        {0x10006, 0x2005A, 0, 0},  // the low 16 bits count: (6, 90)
    };
    for (const Case& k : cases) {
        put(0x1C01000, {0xAA, 0xAA});
        op(S.SUBGAMEN_SobiSetUpWinPosToCell, k.x, k.y, 0x1C01000u, 0x1C01001u);
        EXPECT_EQ(ld<u8>(c, 0x1C01000), k.column) << k.x << ", " << k.y;
        EXPECT_EQ(ld<u8>(c, 0x1C01001), k.row) << k.x << ", " << k.y;
    }
}

TEST_F(GridEngineTest, FitNeedsEveryCoveredCellInsideTheGridAndEmpty) {
    place(0, I_DOT, 2, 1);
    struct Case {
        u16 item;
        s32 column, row;
        s32 fits;
    } cases[] = {
        {I_DOT, 4, 3, 1},     // its 8 x 8 box reaches past the grid, its one cell does not
        {I_BAR, 3, 3, 1},     {I_BAR, 4, 0, 0},  // one cell past the right edge
        {I_ELL, 0, 1, 1},     {I_ELL, 0, 2, 0},  // past the bottom edge
        {I_SQUARE, 1, 0, 0},  // covers the dot at (2, 1)
        {I_SQUARE, 3, 0, 1},  {I_DOT, 2, 1, 0},
        {I_DOT, -1, 0, 0},    {I_DOT, 0, -1, 0},  // left of or above the grid
    };
    for (const Case& k : cases)
        EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinCheckPlace, (u32)k.item, k.column, k.row), k.fits)
            << k.item << " at " << k.column << ", " << k.row;
    // A grid size past 8 in the unit record is taken as 8.
    W::grid_w.set(c, w, 12);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinCheckPlace, (u32)I_BAR, 7, 0), 0);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinCheckPlace, (u32)I_BAR, 6, 0), 1);
}

TEST_F(GridEngineTest, StampingAHeldPieceRecordsItsOriginAndMakesItTheLastPlaced) {
    hold(2, I_ELL);
    op(S.SUBGAMEN_SobiSetUpWinPutPiece, (u32)I_ELL, 1, 1);
    EXPECT_EQ(grid(), (Grid{".....", ".2...", ".2...", ".22.."}));
    EXPECT_EQ(rec(2), (Rec{I_ELL, 1, 1}));
    EXPECT_EQ(placed(), 2);
    EXPECT_EQ(held(), SOBI_NONE);
}

TEST_F(GridEngineTest, StampingWithNoneHeldWritesOnlyTheCellsClippedAtTheEightByEightArea) {
    auto before = work_bytes();
    W::placed.set(c, w, 4);
    op(S.SUBGAMEN_SobiSetUpWinPutPiece, (u32)I_SQUARE, 7, 6);  // past the 5 x 4 grid, clipped at column 8
    op(S.SUBGAMEN_SobiSetUpWinPutPiece, (u32)I_DOT, 2, 8);     // row 8: nothing
    EXPECT_EQ(grid(8, 8), (Grid{"........", "........", "........", "........", "........", "........",
                                ".......x", ".......x"}));
    EXPECT_EQ(G::column.get(c, W::cell(w, 7, 7)), 7);
    EXPECT_EQ(G::row.get(c, W::cell(w, 7, 7)), 6);
    EXPECT_EQ(placed(), SOBI_NONE);
    EXPECT_EQ(held(), SOBI_NONE);
    auto after = work_bytes();
    for (u32 i = W::pieces; i < W::cells; i++) EXPECT_EQ(after[i], before[i]) << "record byte " << i;
}

TEST_F(GridEngineTest, LiftingTakesThePieceOfTheCellAndLeavesItsOrigin) {
    // Two copies of the bar are two pieces.
    place(0, I_BAR, 0, 0);
    place(1, I_BAR, 0, 2);
    place(3, I_DOT, 4, 3);
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 1, 2);
    EXPECT_EQ(grid(), (Grid{"00...", ".....", ".....", "....3"}));
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(rec(1), (Rec{I_BAR, 0, 2}));
    EXPECT_EQ(W::hold_x.get(c, w), 6);
    EXPECT_EQ(W::hold_y.get(c, w), 90 + 58);
}

TEST_F(GridEngineTest, LiftingSkipsTheHeldRecordAndChangesNothingWithoutAnotherOne) {
    // Records 1 and 4 both name the dot at (3, 0); 1 is held, so 4 is taken.
    place(1, I_DOT, 3, 0);
    record(4, I_DOT, 3, 0);
    W::held.set(c, w, 1);
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 3, 0);
    EXPECT_EQ(held(), 4);
    EXPECT_EQ(grid()[0], ".....");
    EXPECT_EQ(W::hold_x.get(c, w), 6 + 87);

    // An empty cell, a cell outside the 8 x 8, or a piece only the held
    // record names: nothing changes.
    place(2, I_SQUARE, 0, 2);
    W::held.set(c, w, 2);
    auto before = work_bytes();
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 4, 3);
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 9, 0);
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 1, 3);
    EXPECT_EQ(work_bytes(), before);
}

// Record 0 (the bar) held with its picture at `x`, `y`; the square of record
// 1 lies at (2, 1), the dot of record 2 at (0, 3).
class SwapTest : public GridEngineTest {
protected:
    void SetUp() override {
        GridEngineTest::SetUp();
        if (HasFatalFailure()) return;
        place(1, I_SQUARE, 2, 1);
        place(2, I_DOT, 0, 3);
        hold(0, I_BAR, 4, 0);
    }
    s32 drop(s32 x, s32 y) {
        W::hold_x.set(c, w, (s16)x);
        W::hold_y.set(c, w, (s16)y);
        return op(S.SUBGAMEN_SobiSetUpWinSwapPiece);
    }
};

TEST_F(SwapTest, ADropOverOnePieceStampsTheHeldOneAndTakesTheOtherUp) {
    // The picture's first cell over (1, 1): the bar covers (1, 1), (2, 1).
    ASSERT_EQ(drop(6 + 29 - 5, 90 + 29 + 3), 1);
    EXPECT_EQ(grid(), (Grid{".....", ".00..", ".....", "2...."}));
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(rec(0), (Rec{I_BAR, 1, 1}));
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(rec(1), (Rec{I_SQUARE, 2, 1}));
    // The lifted square's picture at its origin cell, the cursor at its middle.
    EXPECT_EQ(W::hold_x.get(c, w), 6 + 58);
    EXPECT_EQ(W::hold_y.get(c, w), 90 + 29);
    EXPECT_EQ(W::cursor_x.get(c, w), 6 + 58 + 29);
    EXPECT_EQ(W::cursor_y.get(c, w), 90 + 29 + 29);
    // The undo copy: the bar held with its origin at the drop cell, the
    // square still on the grid.
    EXPECT_EQ(grid(5, 4, true), (Grid{".....", "..11.", "..11.", "2...."}));
    u32 b = w + W::backup;
    EXPECT_EQ(SobiSetUpBackup::held.get(c, b), 0);
    EXPECT_EQ(P::column.get(c, P::at(b + SobiSetUpBackup::pieces, 0)), 1);
    EXPECT_EQ(P::row.get(c, P::at(b + SobiSetUpBackup::pieces, 0)), 1);
    EXPECT_EQ(SobiSetUpBackup::hold_x.get(c, b), 6 + 29 - 5);
}

TEST_F(SwapTest, TheHalfSizesOfTheCursorAreTruncated) {
    rect(SQUARE, 59, -59);
    ASSERT_EQ(drop(6 + 29, 90 + 29), 1);
    EXPECT_EQ(W::cursor_x.get(c, w), 6 + 58 + 29);
    EXPECT_EQ(W::cursor_y.get(c, w), 90 + 29 - 29);
}

TEST_F(SwapTest, ADropThatCannotSwapChangesNothing) {
    struct Case {
        const char* what;
        s32 x, y;
    } cases[] = {
        {"outside the grid", 6 + 29 * 5, 90},
        {"left of the grid", -20, 90},
        {"the bar's second cell past the edge", 6 + 29 * 4, 90 + 29},
        {"over the square and the dot", 6, 90 + 29 * 3},  // the dots at (0, 3) and (1, 3)
        {"over empty cells only", 6, 90},
    };
    place(3, I_DOT, 1, 3);  // makes the drop over (0, 3), (1, 3) meet two pieces
    auto before = work_bytes();
    for (const Case& k : cases) {
        W::hold_x.set(c, w, (s16)k.x);
        W::hold_y.set(c, w, (s16)k.y);
        before[10] = (u8)k.x, before[11] = (u8)((u16)k.x >> 8), before[12] = (u8)k.y, before[13] = (u8)((u16)k.y >> 8);
        EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinSwapPiece), 0) << k.what;
        EXPECT_EQ(work_bytes(), before) << k.what;
    }
    // Over one piece that only the held record names.
    record(1, I_DOT, 0, 0);
    place(0, I_SQUARE, 2, 1);
    W::held.set(c, w, 0);
    before = work_bytes();
    EXPECT_EQ(drop(6 + 58, 90 + 29), 0);
    before[10] = 64, before[11] = 0, before[12] = 119, before[13] = 0;
    EXPECT_EQ(work_bytes(), before);
    // And with no piece held.
    W::held.set(c, w, SOBI_NONE);
    EXPECT_EQ(drop(6 + 58, 90 + 29), 0);
}

TEST_F(GridEngineTest, TheExchangeWithTheUndoCopyTwiceIsNoChange) {
    // A live state and a different undo copy, every byte of both set.
    for (u32 i = 0; i < W::SIZE; i++) st<u8>(c, w + i, (u8)(i * 7 + 3));
    W::held.set(c, w, 2);
    SobiSetUpBackup::held.set(c, w + W::backup, 0x0105);
    auto before = work_bytes();
    op(S.SUBGAMEN_SobiSetUpWinSwapBackup);
    auto once = work_bytes();
    EXPECT_EQ(W::held.get(c, w), 5);  // the low byte of the copy's word
    EXPECT_EQ(SobiSetUpBackup::held.get(c, w + W::backup), 2);
    for (u32 i = W::cells; i < W::backup; i++) EXPECT_EQ(once[i], before[i + 480]) << "cell byte " << i;
    for (u32 i = 10; i < 18; i++) EXPECT_EQ(once[i], before[W::backup + 2 + (i - 10)]) << "position byte " << i;
    // The words between are left alone.
    for (u32 i : {0u, 9u, 18u, 43u, 45u, 534u, 535u, 1004u, 1023u}) EXPECT_EQ(once[i], before[i]) << i;
    op(S.SUBGAMEN_SobiSetUpWinSwapBackup);
    auto twice = work_bytes();
    twice[W::backup + 1] = before[W::backup + 1];  // the held word's high byte comes back as 0
    EXPECT_EQ(twice, before);
}

TEST_F(GridEngineTest, TheUndoCopyComesBackOnTheExchange) {
    place(0, I_BAR, 0, 0);
    place(1, I_DOT, 4, 3);
    W::cursor_x.set(c, w, 100);
    W::hold_y.set(c, w, -7);
    op(S.SUBGAMEN_SobiSetUpWinBackup);
    EXPECT_EQ(grid(5, 4, true), (Grid{"00...", ".....", ".....", "....1"}));
    EXPECT_EQ(SobiSetUpBackup::held.get(c, w + W::backup), 0x00FF);
    // The player lifts the bar, then cancels.
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 0, 0);
    W::cursor_x.set(c, w, 40);
    op(S.SUBGAMEN_SobiSetUpWinSwapBackup);
    EXPECT_EQ(grid(), (Grid{"00...", ".....", ".....", "....1"}));
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(W::cursor_x.get(c, w), 100);
    EXPECT_EQ(W::hold_y.get(c, w), -7);
}

TEST_F(GridEngineTest, ReleasingTheHeldPieceDeletesItsPictureAndEmptiesItsRecord) {
    place(0, I_BAR, 0, 0);
    record(3, I_DOT, 0, 0, 83, 1254);
    W::held.set(c, w, 3);
    st<u16>(c, PR::flags.at(prim(1254)), 0x0005);
    op(S.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
    EXPECT_EQ(deleted_textures, (std::vector<s32>{83}));
    EXPECT_EQ(ld<u16>(c, PR::flags.at(prim(1254))), 0x0004);
    EXPECT_EQ(rec(3), (Rec{0xFFFF, 255, 255}));
    EXPECT_EQ(P::texture.get(c, W::piece(w, 3)), -1);
    EXPECT_EQ(P::prim.get(c, W::piece(w, 3)), 0xFFFF);
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(grid()[0], "00...");
    // A record without a picture deletes no texture.
    hold(5, I_DOT);
    op(S.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
    EXPECT_EQ(deleted_textures.size(), 1u);
    EXPECT_EQ(rec(5).item, 0xFFFF);
}

TEST_F(GridEngineTest, ReleasingEverythingCancelsTheReadDeletesThePicturesAndUnlinksTheRange) {
    std::vector<s32> cancelled;
    answer_main(addr_of::DISC_ReadCancel, [&](EeCtx* c) { cancelled.push_back(arg<s32>(c, 0)); });
    record(1, I_DOT, 0, 0, 80);
    record(6, I_BAR, 1, 1, 85);
    W::read_req.set(c, w, 0x1F0);  // its low byte, sign-extended: -16
    op(S.SUBGAMEN_SobiSetUpWinFreeAll);
    EXPECT_EQ(cancelled, (std::vector<s32>{-16}));
    EXPECT_EQ(deleted_textures, (std::vector<s32>{80, 85}));
    EXPECT_EQ(P::texture.get(c, W::piece(w, 1)), -1);
    EXPECT_EQ(P::texture.get(c, W::piece(w, 6)), -1);
    ASSERT_EQ(unlinked.size(), 165u);
    EXPECT_EQ(unlinked.front(), 1157);
    EXPECT_EQ(unlinked.back(), 1321);
    // No pending read: nothing cancelled.
    W::read_req.set(c, w, -1);
    op(S.SUBGAMEN_SobiSetUpWinFreeAll);
    EXPECT_EQ(cancelled.size(), 1u);
}

TEST_F(GridEngineTest, FreePieceKindsCountEntriesWithACopyNotInUse) {
    std::map<u32, s32> used = {{310, 2}, {311, 1}, {314, 0}};
    answer(S.SUBGAMEN_SelectBusoGetBusoUseNum, 1, [&](EeCtx* c) {
        auto it = used.find(arg<u16>(c, 0));
        ret(c, it == used.end() ? 0 : it->second);
    });
    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    auto hold_items = [&](std::vector<std::pair<u16, u8>> inv) {
        for (u32 i = 0; i < inv.size(); i++) {
            GlbInventoryItem.set(c, i, inv[i].first);
            if (inv[i].first < GLB_ITEMS) GlbInventoryNum.set(c, inv[i].first, inv[i].second);
        }
    };
    piece(310, 20, DOT), piece(311, 21, BAR), piece(312, 22, 255), piece(314, 24, SQUARE);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(313), 2);  // a unit part
    hold_items({{310, 3},      // 3 owned, 2 in use: counts
                {311, 1},      // all in use
                {312, 5},      // no grid shape
                {313, 4},      // not a piece
                {0xFFFF, 0},   // a free entry
                {1000, 0},     // past the item table
                {314, 0xFF}}); // -1 owned, none in use: counts
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinGetFreeSobiNum), 2);
    std::vector<u32> asked;
    for (const FakeCall& k : row_calls(S.SUBGAMEN_SelectBusoGetBusoUseNum, 1)) asked.push_back((u32)k.a[0]);
    EXPECT_EQ(asked, (std::vector<u32>{310, 311, 314}));
}

}  // namespace

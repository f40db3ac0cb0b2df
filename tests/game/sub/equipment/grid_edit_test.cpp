// The equipment grid's editing operations: choosing the piece to add, the
// take-back of the last placement, the removal of a stored entry's piece
// (with the undo copy), the held piece's stored entry and the rebuild.
#include "sobi_grid_fixture.h"

namespace {

using PR = ::B3D2DPrim;
using Grid = std::vector<std::string>;

class GridEditTest : public SobiGridFixture {
protected:
    static constexpr u8 CHARA = 6, MEMBER = 3, SLOT = 2;
    std::vector<s32> cancelled;
    void SetUp() override {
        SobiGridFixture::SetUp();
        if (HasFatalFailure()) return;
        GlbBattleSlot.set(c, SLOT, MEMBER);
        member(MEMBER, CHARA, 0, 0, 0);
        W::slot.set(c, w, SLOT);
        for (u32 e = 0; e < 6; e++) entry(e, 0xFFFF, 0xFFFF, 0xFFFF);
        answer_main(addr_of::DISC_ReadCancel, [this](EeCtx* c) { cancelled.push_back(arg<s32>(c, 0)); });
    }
    void entry(u32 e, u16 item, u16 column, u16 row) {
        u32 unit = GlbVrekRec::at(CHARA);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, e), item);
        GlbEquipGridEntry::column.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), column);
        GlbEquipGridEntry::row.set(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e), row);
    }
    u16 flags(s32 n) { return ld<u16>(c, PR::flags.at(prim(n))); }
};

TEST_F(GridEditTest, ChoosingAPieceHoldsItCentredOverTheGridAndLoadsItsPicture) {
    place(0, I_DOT, 0, 0);
    W::read_req.set(c, w, 0x1FE);  // low byte, sign-extended: -2
    W::held_entry.set(c, w, 4);
    op(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)I_BAR);  // 58 x 29
    EXPECT_EQ(cancelled, (std::vector<s32>{-2}));
    EXPECT_EQ(W::read_req.get(c, w), -1);
    EXPECT_EQ(held(), 1);  // the first empty record
    EXPECT_EQ(rec(1), (Rec{I_BAR, 255, 255}));
    EXPECT_EQ(P::prim.get(c, W::piece(w, 1)), 1252);
    EXPECT_EQ(P::texture.get(c, W::piece(w, 1)), -1);
    EXPECT_EQ(W::hold_x.get(c, w), 93);   // (232 - 58) / 2 + 6
    EXPECT_EQ(W::hold_y.get(c, w), 191);  // (232 - 29) / 2 + 90
    EXPECT_EQ(W::state.get(c, w), SOBI_ST_NEW_READ);
    EXPECT_EQ(W::held_entry.get(c, w), -1);

    // A second choice reuses the record: its old picture goes, its prim hides.
    P::texture.set(c, W::piece(w, 1), 80);
    st<u16>(c, PR::flags.at(prim(1252)), 0x0003);
    op(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)I_ELL);  // 58 x 87
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(rec(1), (Rec{I_ELL, 255, 255}));
    EXPECT_EQ(P::prim.get(c, W::piece(w, 1)), 1252);
    EXPECT_EQ(P::texture.get(c, W::piece(w, 1)), -1);
    EXPECT_EQ(deleted_textures, (std::vector<s32>{80}));
    EXPECT_EQ(flags(1252), 0x0002);
    EXPECT_EQ(W::hold_y.get(c, w), 162);  // (232 - 87) / 2 + 90
    EXPECT_EQ(cancelled.size(), 1u);      // no read pending this time

    // Cancelling the list drops the held piece; with none held only the
    // pending read goes.
    op(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 0xFFFFu);
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(rec(1).item, 0xFFFF);
    W::read_req.set(c, w, 7);
    W::state.set(c, w, SOBI_ST_INPUT);
    auto before = work_bytes();
    op(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 0xFFFFu);
    EXPECT_EQ(cancelled.back(), 7);
    EXPECT_EQ(W::read_req.get(c, w), -1);
    W::read_req.set(c, w, 7);
    EXPECT_EQ(work_bytes(), before);
}

TEST_F(GridEditTest, ChoosingWithEveryRecordTakenChangesNothing) {
    for (u32 k = 0; k < 7; k++) record(k, I_DOT, 255, 255);
    W::state.set(c, w, SOBI_ST_INPUT);
    auto before = work_bytes();
    op(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, (u32)I_BAR);
    EXPECT_EQ(work_bytes(), before);
}

TEST_F(GridEditTest, TakingBackTheLastPlacementLaysTheDisplacedPieceBack) {
    // After a swap: record 2 dropped at (0, 0) over the dot, whose record 4
    // is held with its old origin (1, 0) kept.
    place(2, I_BAR, 0, 0);
    record(2, I_BAR, 0, 0, 82);
    record(4, I_DOT, 1, 0);
    W::held.set(c, w, 4);
    W::placed.set(c, w, 2);
    op(S.SUBGAMEN_SobiSetUpWinSetPieceCancel);
    EXPECT_EQ(grid(), (Grid{".4...", ".....", ".....", "....."}));
    EXPECT_EQ(rec(2), (Rec{0xFFFF, 255, 255}));
    EXPECT_EQ(deleted_textures, (std::vector<s32>{82}));
    EXPECT_EQ(rec(4), (Rec{I_DOT, 1, 0}));
    EXPECT_EQ(held(), SOBI_NONE);

    // Nothing held at the placement: the placed piece's cells are emptied.
    place(0, I_SQUARE, 3, 2);
    W::placed.set(c, w, 0);
    op(S.SUBGAMEN_SobiSetUpWinSetPieceCancel);
    EXPECT_EQ(grid(), (Grid{".4...", ".....", ".....", "....."}));
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(rec(0).item, 0xFFFF);
}

TEST_F(GridEditTest, RemovingAStoredEntryClearsItsPieceByTheHeldCase) {
    // None held: the piece's cells and record go.
    place(0, I_BAR, 0, 0);
    place(1, I_BAR, 2, 0);  // the same item elsewhere stays
    record(1, I_BAR, 2, 0, 81);
    entry(4, I_BAR, 2, 0);
    op(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, 4u);
    EXPECT_EQ(grid(), (Grid{"00...", ".....", ".....", "....."}));
    EXPECT_EQ(rec(1), (Rec{0xFFFF, 255, 255}));
    EXPECT_EQ(P::prim.get(c, W::piece(w, 1)), 0xFFFF);
    EXPECT_EQ(deleted_textures, (std::vector<s32>{81}));

    // The held piece is the one removed: its record empties, no cell changes.
    entry(1, I_DOT, 4, 3);
    hold(3, I_DOT, 4, 3);
    W::held_entry.set(c, w, 1);
    cell(4, 3, I_SQUARE, 9, 9);  // a stray cell left alone
    op(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, 1u);
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(rec(3), (Rec{0xFFFF, 255, 255}));
    EXPECT_EQ(G::item.get(c, W::cell(w, 4, 3)), I_SQUARE);
}

TEST_F(GridEditTest, RemovingAnotherPieceWhileOneIsHeldPurgesTheUndoCopy) {
    place(0, I_BAR, 0, 0);
    place(1, I_SQUARE, 2, 1);
    entry(0, I_SQUARE, 2, 1);
    op(S.SUBGAMEN_SobiSetUpWinBackup);
    // The bar lifted and held; the square, stored entry 0, removed.
    op(S.SUBGAMEN_SobiSetUpWinPickUpPiece, 0u, 0u);
    ASSERT_EQ(held(), 0);
    W::held_entry.set(c, w, 3);
    op(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, 0u);
    EXPECT_EQ(grid(), (Grid{".....", ".....", ".....", "....."}));
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(grid(5, 4, true), (Grid{"00...", ".....", ".....", "....."}));
    u32 copy = P::at(w + W::backup + SobiSetUpBackup::pieces, 1);
    EXPECT_EQ(P::item.get(c, copy), 0xFFFF);
    EXPECT_EQ(P::prim.get(c, copy), 0xFFFF);
    EXPECT_EQ(P::texture.get(c, copy), -1);
    // The exchange brings the bar back, not the square.
    op(S.SUBGAMEN_SobiSetUpWinSwapBackup);
    EXPECT_EQ(grid(), (Grid{"00...", ".....", ".....", "....."}));
    EXPECT_EQ(rec(1).item, 0xFFFF);
}

TEST_F(GridEditTest, RemovingAnEntryTheWindowCannotShowChangesNothing) {
    place(0, I_BAR, 0, 0);
    hold(2, I_DOT);
    piece(320, 30, 255);
    entry(0, 0xFFFF, 0, 0);
    entry(1, I_BAR, 0xFFFF, 0);
    entry(2, I_BAR, 0, 0xFFFF);
    entry(3, 320, 0, 0);      // no shape
    entry(4, I_BAR, 3, 3);    // no record holds it
    auto before = work_bytes();
    for (u32 e : {0u, 1u, 2u, 3u, 4u, 6u, 0xFFFFFFFFu}) op(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, e);
    W::held.set(c, w, SOBI_NONE);
    op(S.SUBGAMEN_SobiSetUpWinDelSobiPiece, 4u);
    W::held.set(c, w, 2);
    EXPECT_EQ(work_bytes(), before);
    EXPECT_TRUE(deleted_textures.empty());
}

TEST_F(GridEditTest, TheHeldPiecesStoredEntryIsFoundOnce) {
    entry(1, I_SQUARE, 0, 0);
    entry(3, I_SQUARE, 2, 1);
    op(S.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx);  // nothing held
    EXPECT_EQ(W::held_entry.get(c, w), -1);
    hold(5, I_SQUARE, 2, 1);
    op(S.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx);
    EXPECT_EQ(W::held_entry.get(c, w), 3);
    record(5, I_SQUARE, 0, 0);  // already known: kept
    op(S.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx);
    EXPECT_EQ(W::held_entry.get(c, w), 3);
    W::held_entry.set(c, w, -1);
    record(5, I_SQUARE, 4, 0);  // no entry matches: stays -1
    op(S.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx);
    EXPECT_EQ(W::held_entry.get(c, w), -1);
}

TEST_F(GridEditTest, TheRebuildReopensTheWindowOnItsSlot) {
    answer_value(S.SubWinNaibu_SobiHenkoKanoChk, 1, 1);
    op(S.SUBGAMEN_SobiSetUpWinInit);
    op(S.SUBGAMEN_SobiSetUpWinOpen, (u32)SLOT);
    u32 task = ld<u32>(c, s(S.SobiSetUpWinHandle));
    u32 ow = ::SYS_TaskRec::work.get(c, task);
    W::state.set(c, ow, SOBI_ST_INPUT);
    W::held.set(c, ow, 3);
    W::read_req.set(c, ow, -1);
    for (u32 k = 0; k < 7; k++) P::texture.set(c, W::piece(ow, k), -1);
    op(S.SUBGAMEN_SobiSetUpWinHukugen);
    ASSERT_EQ(unlinked.size(), 165u);  // the old window released
    u32 nt = ld<u32>(c, s(S.SobiSetUpWinHandle));
    ASSERT_NE(nt, 0u);
    u32 nw = ::SYS_TaskRec::work.get(c, nt);
    EXPECT_EQ(W::state.get(c, nw), SOBI_ST_BUILD);
    EXPECT_EQ(W::slot.get(c, nw), SLOT);
    EXPECT_EQ(W::held.get(c, nw), SOBI_NONE);
    EXPECT_EQ(row_calls(S.SubWinNaibu_SobiHenkoKanoChk, 1).size(), 2u);
}

}  // namespace

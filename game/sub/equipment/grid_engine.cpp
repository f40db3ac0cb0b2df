// The equipment grid engine: the model of a unit's equipment grid that the
// set-up window keeps in its work record (seven piece records, the 8 x 8
// cells and their undo copy) and the primitives on it: screen position to
// cell, the fit test, stamping, lifting, dropping onto another piece, the
// undo copy, releasing pieces, and the count of piece kinds the party
// still has free. They change only the window's model; the unit's stored
// equipment is the sub-menu core's.
#include <atomic>

#include "game/guest_memory.h"
#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/equipment/sobi_setup_records.h"

namespace {

using W = SobiSetUpWork;
using P = SobiPieceRec;
using G = SobiGridCell;
using B = SobiSetUpBackup;
using A = SobiGridArea;

std::atomic<bool> said_window{false}, said_held{false};
void log_once(std::atomic<bool>& said, const char* what) {
    if (!said.exchange(true)) rt_log("sub", "the equipment grid: %s", what);
}

// The running window's work record; 0 (logged) when the grid is used with
// no window, which its callers never do.
u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 w = sobi_setup_work(c, L.at(c, L.SobiSetUpWinHandle));
    if (!w) log_once(said_window, "a primitive was called with no window: it does nothing");
    return w;
}

// The held piece record, -1 when none. A held index past the seven records
// names none (logged).
int held_of(EeCtx* c, u32 w) {
    u8 k = W::held.get(c, w);
    if (k == SOBI_NONE) return -1;
    if (k >= P::COUNT) {
        log_once(said_held, "the held piece index names no record: none is held");
        return -1;
    }
    return k;
}

using Triple = SobiTriple;

u64 item_rows(EeCtx* c, const SubMenuLayout& L, u32 item) {
    return sobi_shape_rows(c, L.at(c, L.SobiShapeTable), sobi_item_shape(c, item));
}

// The cell under pixel (x, y), or {255, 255} outside the grid.
struct CellPos {
    u8 column = SOBI_NONE, row = SOBI_NONE;
};
CellPos pos_to_cell(EeCtx* c, u32 w, s32 x, s32 y) {
    if (x < A::LEFT || y < A::TOP) return {};
    u32 column = (u32)div_q(c, x - A::LEFT, A::CELL), row = (u32)div_q(c, y - A::TOP, A::CELL);
    if (column < W::grid_w.get(c, w) && row < W::grid_h.get(c, w)) return {(u8)column, (u8)row};
    return {};
}

// Whether the shape fits with its origin at (column, row): every covered
// cell inside the grid and empty. A cell left of or above the grid, or past
// the 8 x 8 cells, is outside.
bool fits(EeCtx* c, u32 w, u64 rows, s32 column, s32 row) {
    s32 gw = (s32)sobi_grid_w(c, w), gh = (s32)sobi_grid_h(c, w);
    for (u32 dy = 0; dy < 8; dy++) {
        u8 bits = sobi_row_byte(rows, dy);
        for (u32 dx = 0; bits && dx < 8; dx++) {
            if (!SobiShapeTable::covers(bits, dx)) continue;
            s32 x = column + (s32)dx, y = row + (s32)dy;
            if (x < 0 || y < 0 || x > gw - 1 || y > gh - 1) return false;
            if (G::item.get(c, W::cell(w, (u32)x, (u32)y)) != SOBI_NO_ITEM) return false;
        }
    }
    return true;
}

// The shape's cells from origin (column, row) set to the triple, clipped at
// the 8 x 8 cells (not at the grid's size).
void stamp(EeCtx* c, u32 w, u64 rows, s32 column, s32 row, Triple t) {
    if (row < 0 || row >= (s32)G::ROWS || column < 0 || column >= (s32)G::COLUMNS) return;
    for (u32 dy = 0; (u32)row + dy < G::ROWS; dy++) {
        u8 bits = sobi_row_byte(rows, dy);
        for (u32 dx = 0; (u32)column + dx < G::COLUMNS; dx++)
            if (SobiShapeTable::covers(bits, dx)) sobi_set_cell(c, W::cell(w, (u32)column + dx, (u32)row + dy), t);
    }
}

// Every cell of the grid holding the triple emptied.
void clear_piece(EeCtx* c, u32 w, Triple t) {
    u32 gw = sobi_grid_w(c, w), gh = sobi_grid_h(c, w);
    for (u32 r = 0; r < gh; r++)
        for (u32 col = 0; col < gw; col++) {
            u32 at = W::cell(w, col, r);
            if (sobi_cell_of(c, at) == t) sobi_set_cell(c, at, Triple{});
        }
}

// The first record other than `skip` whose piece is the triple, -1 when none.
int record_of(EeCtx* c, u32 w, Triple t, int skip) {
    for (u32 k = 0; k < P::COUNT; k++)
        if ((int)k != skip && sobi_piece_of(c, W::piece(w, k)) == t) return (int)k;
    return -1;
}

// Exchanges `bytes` bytes (a multiple of 4) at a and b, a word at a time.
void swap_words(EeCtx* c, u32 a, u32 b, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 4) {
        u32 x = ld<u32>(c, a + i);
        st<u32>(c, a + i, ld<u32>(c, b + i));
        st<u32>(c, b + i, x);
    }
}
constexpr u32 PIECE_BYTES = P::SIZE * P::COUNT, CELL_BYTES = G::SIZE * G::COUNT;

}  // namespace

// (x, y, column address, row address): the cell holding pixel (x, y), 255
// in both bytes outside the grid.
void SUBGAMEN_SobiSetUpWinPosToCell_body(EeCtx* c, const SubMenuLayout& L) {
    s32 x = arg<s16>(c, 0), y = arg<s16>(c, 1);
    u32 column_at = arg(c, 2), row_at = arg(c, 3);
    u32 w = work_of(c, L);
    CellPos p = w ? pos_to_cell(c, w, x, y) : CellPos{};
    st<u8>(c, column_at, p.column);
    st<u8>(c, row_at, p.row);
}

// (item, column, row) -> 1 when the item's shape with its origin there lies
// inside the grid on empty cells, else 0.
void SUBGAMEN_SobiSetUpWinCheckPlace_body(EeCtx* c, const SubMenuLayout& L) {
    u32 item = arg<u16>(c, 0);
    s32 column = arg<s32>(c, 1), row = arg<s32>(c, 2);
    u32 w = work_of(c, L);
    ret(c, w && fits(c, w, item_rows(c, L, item), column, row) ? 1 : 0);
}

// (item, column, row): stamps the shape; a held record takes the origin and
// becomes the last placed one, and none is held afterwards. With none held
// only the cells change (and the last placed record is 255).
void SUBGAMEN_SobiSetUpWinPutPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u32 item = arg<u16>(c, 0);
    s32 column = arg<s32>(c, 1), row = arg<s32>(c, 2);
    u32 w = work_of(c, L);
    if (!w) return;
    stamp(c, w, item_rows(c, L, item), column, row, {(u16)item, (u16)column, (u16)row});
    int k = held_of(c, w);
    if (k >= 0) {
        P::column.set(c, W::piece(w, (u32)k), (u16)column);
        P::row.set(c, W::piece(w, (u32)k), (u16)row);
    }
    W::placed.set(c, w, W::held.get(c, w));
    W::held.set(c, w, SOBI_NONE);
}

// (column, row): lifts the piece covering the cell: its record (not the
// one held now) becomes the held one, its cells are emptied, its origin
// kept and the drawing position set to its origin cell. An empty cell, a
// cell outside the 8 x 8, or a piece no other record holds changes nothing.
void SUBGAMEN_SobiSetUpWinPickUpPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u32 column = arg(c, 0), row = arg(c, 1);
    u32 w = work_of(c, L);
    if (!w || column >= G::COLUMNS || row >= G::ROWS) return;
    Triple t = sobi_cell_of(c, W::cell(w, column, row));
    if (t.item == SOBI_NO_ITEM) return;
    int k = record_of(c, w, t, held_of(c, w));
    if (k < 0) return;
    W::held.set(c, w, (u8)k);
    clear_piece(c, w, t);
    W::hold_x.set(c, w, (s16)(A::CELL * t.column + A::LEFT));
    W::hold_y.set(c, w, (s16)(A::CELL * t.row + A::TOP));
}

// () -> 1 when the held piece was dropped at the cell under its picture and
// the one piece it overlapped became the held one; 0 with nothing changed
// (no piece held, the drop outside the grid or over two pieces, over no
// piece, or over one no other record holds).
void SUBGAMEN_SobiSetUpWinSwapPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinSwapPiece);
    u32 w = work_of(c, L);
    int k = w ? held_of(c, w) : -1;
    if (k < 0) return ret(c, 0);
    u32 held = W::piece(w, (u32)k);
    CellPos at;
    {
        GuestFrame f(c, 8);
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPosToCell, (s32)W::hold_x.get(c, w) + A::DROP_OFFSET,
                 (s32)W::hold_y.get(c, w) + A::DROP_OFFSET, f.addr(0), f.addr(1));
        at = {ld<u8>(c, f.addr(0)), ld<u8>(c, f.addr(1))};
    }
    if (at.column == SOBI_NONE || at.row == SOBI_NONE) return ret(c, 0);

    // The overlap: every covered cell inside the grid, the non-empty ones
    // all of one other piece.
    u64 rows = item_rows(c, L, P::item.get(c, held));
    s32 gw = W::grid_w.get(c, w), gh = W::grid_h.get(c, w);
    Triple other;
    bool found = false;
    for (u32 dy = 0; dy < 8; dy++) {
        u8 bits = sobi_row_byte(rows, dy);
        for (u32 dx = 0; bits && dx < 8; dx++) {
            if (!SobiShapeTable::covers(bits, dx)) continue;
            s32 x = at.column + (s32)dx, y = at.row + (s32)dy;
            if (x > gw - 1 || y > gh - 1 || x >= (s32)G::COLUMNS || y >= (s32)G::ROWS) return ret(c, 0);
            Triple t = sobi_cell_of(c, W::cell(w, (u32)x, (u32)y));
            if (t.item == SOBI_NO_ITEM) continue;
            if (!found) other = t, found = true;
            else if (!(t == other)) return ret(c, 0);
        }
    }
    if (!found || record_of(c, w, other, k) < 0) return ret(c, 0);

    // The undo copy holds the dropped piece held, with its origin at the drop.
    u16 old_column = P::column.get(c, held) & 0xFF, old_row = P::row.get(c, held) & 0xFF;
    P::column.set(c, held, at.column);
    P::row.set(c, held, at.row);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinBackup);
    P::column.set(c, held, old_column);
    P::row.set(c, held, old_row);

    // Lift the other piece at its first cell, then stamp the dropped one.
    u32 gw8 = sobi_grid_w(c, w), gh8 = sobi_grid_h(c, w);
    bool lifted = false;
    for (u32 r = 0; r < gh8 && !lifted; r++)
        for (u32 col = 0; col < gw8 && !lifted; col++)
            if (sobi_cell_of(c, W::cell(w, col, r)) == other) {
                sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPickUpPiece, col, r);
                lifted = true;
            }
    u8 j = W::held.get(c, w);
    W::held.set(c, w, (u8)k);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPutPiece, (u32)P::item.get(c, held), (u32)at.column, (u32)at.row);
    W::held.set(c, w, j);

    // The cursor to the middle of the lifted piece's picture.
    u32 rect = SobiPieceUVWH::at(L.at(c, L.piece_uvwh),
                                 j < P::COUNT ? sobi_item_shape(c, P::item.get(c, W::piece(w, j))) : SOBI_NO_SHAPE);
    s32 pw = SobiPieceUVWH::width.get(c, rect), ph = SobiPieceUVWH::height.get(c, rect);
    W::cursor_x.set(c, w, (s16)(W::hold_x.get(c, w) + div_q(c, pw, 2)));
    W::cursor_y.set(c, w, (s16)(W::hold_y.get(c, w) + div_q(c, ph, 2)));
    ret(c, 1);
}

// (): the live cells, records, held index, drawing position and cursor into
// the undo copy.
void SUBGAMEN_SobiSetUpWinBackup_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    u32 b = w + W::backup;
    copy_words(c, b + B::cells, w + W::cells, CELL_BYTES);
    copy_words(c, b + B::pieces, w + W::pieces, PIECE_BYTES);
    B::held.set(c, b, W::held.get(c, w));
    B::hold_x.set(c, b, (u16)W::hold_x.get(c, w));
    B::hold_y.set(c, b, (u16)W::hold_y.get(c, w));
    B::cursor_x.set(c, b, (u16)W::cursor_x.get(c, w));
    B::cursor_y.set(c, b, (u16)W::cursor_y.get(c, w));
}

// (): exchanges the live state with the undo copy; twice is no change.
void SUBGAMEN_SobiSetUpWinSwapBackup_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    u32 b = w + W::backup;
    swap_words(c, w + W::cells, b + B::cells, CELL_BYTES);
    swap_words(c, w + W::pieces, b + B::pieces, PIECE_BYTES);
    u8 held = W::held.get(c, w);
    W::held.set(c, w, (u8)B::held.get(c, b));
    B::held.set(c, b, held);
    auto swap16 = [&](const Field<s16>& live, const Field<u16>& copy) {
        u16 v = (u16)live.get(c, w);
        live.set(c, w, (s16)copy.get(c, b));
        copy.set(c, b, v);
    };
    swap16(W::hold_x, B::hold_x);
    swap16(W::hold_y, B::hold_y);
    swap16(W::cursor_x, B::cursor_x);
    swap16(W::cursor_y, B::cursor_y);
}

// (): the held record's picture released and the record emptied; no piece
// is held afterwards. The cells stay.
void SUBGAMEN_SobiSetUpWinFreeHoldPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
    u32 w = work_of(c, L);
    int k = w ? held_of(c, w) : -1;
    if (k < 0) return;
    u32 rec = W::piece(w, (u32)k);
    s32 slot = P::texture.get(c, rec);
    if (slot != -1) {
        call(c, self, addr_of::B3D_DelTexture, slot);
        P::texture.set(c, rec, -1);
    }
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)P::prim.get(c, rec));
    if (prim) prim_show(c, prim, false);
    P::item.set(c, rec, SOBI_NO_ITEM);
    P::prim.set(c, rec, 0xFFFF);
    P::column.set(c, rec, SOBI_NONE);
    P::row.set(c, rec, SOBI_NONE);
    W::held.set(c, w, SOBI_NONE);
}

// (): the pending picture read cancelled, the seven pictures deleted and
// every prim of the window unlinked.
void SUBGAMEN_SobiSetUpWinFreeAll_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinFreeAll);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 req = W::read_req.get(c, w);
    if (req != -1) call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)req);
    for (u32 k = 0; k < P::COUNT; k++) {
        u32 rec = W::piece(w, k);
        s32 slot = P::texture.get(c, rec);
        if (slot == -1) continue;
        call(c, self, addr_of::B3D_DelTexture, slot);
        P::texture.set(c, rec, -1);
    }
    for (s32 n = SOBI_FIRST_PRIM; n <= SOBI_LAST_PRIM; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
}

// () -> the inventory entries holding a shaped equipment piece of which not
// every copy is mounted on the battle-slot units. An item number past the
// item table counts as no piece.
void SUBGAMEN_SobiSetUpWinGetFreeSobiNum_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinGetFreeSobiNum);
    u32 use_num = L.at(c, L.SUBGAMEN_SelectBusoGetBusoUseNum);
    s32 count = 0;
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 item = GlbInventoryItem.get(c, i);
        if (item == SOBI_NO_ITEM || !glb_record_ok<GlbItemRec>(item, "inventory item")) continue;
        if (GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) != SOBI_CLASS_PIECE) continue;
        if (sobi_item_shape(c, item) == SOBI_NO_SHAPE) continue;
        s32 owned = (s8)GlbInventoryNum.get(c, item);
        if (owned != call<s32>(c, self, use_num, (u32)item)) count++;
        preempt(c);
    }
    ret(c, count);
}

SUBMENU_REGISTER(grid_engine, "the equipment grid engine", grid_engine_funcs);

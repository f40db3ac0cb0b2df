// The equipment grid's editing operations, through which the piece list,
// the sub-menu core and the automatic equipment edit the set-up window's
// model while it runs: choosing the piece to add, taking back the piece
// placed last, removing a stored entry's piece, finding the held piece's
// stored entry and rebuilding the window from the stored equipment. None of
// them writes the unit's stored equipment.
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

std::atomic<bool> said_window{false}, said_full{false}, said_nothing_placed{false};
void log_once(std::atomic<bool>& said, const char* what) {
    if (!said.exchange(true)) rt_log("sub", "the equipment grid editing: %s", what);
}

u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 w = sobi_setup_work(c, L.at(c, L.SobiSetUpWinHandle));
    if (!w) log_once(said_window, "an operation was called with no window: it does nothing");
    return w;
}
// The held record, -1 when none; an index past the seven names none.
int held_of(EeCtx* c, u32 w) {
    u8 k = W::held.get(c, w);
    return k < P::COUNT ? (int)k : -1;
}

using Triple = SobiTriple;
void set_record(EeCtx* c, u32 rec, s32 texture, u16 prim, Triple t) {
    P::texture.set(c, rec, texture);
    P::prim.set(c, rec, prim);
    P::item.set(c, rec, t.item);
    P::column.set(c, rec, t.column);
    P::row.set(c, rec, t.row);
}

// The first record of the seven at `pieces`, other than `skip`, holding the
// triple; -1 when none.
int record_of(EeCtx* c, u32 pieces, Triple t, int skip) {
    for (u32 k = 0; k < P::COUNT; k++)
        if ((int)k != skip && sobi_piece_of(c, P::at(pieces, k)) == t) return (int)k;
    return -1;
}
// Every cell of the grid at `cells` (within the grid's size) holding the
// triple emptied.
void clear_piece(EeCtx* c, u32 w, u32 cells, Triple t) {
    u32 gw = sobi_grid_w(c, w), gh = sobi_grid_h(c, w);
    for (u32 r = 0; r < gh; r++)
        for (u32 col = 0; col < gw; col++) {
            u32 at = G::at(cells, col, r);
            if (sobi_cell_of(c, at) == t) sobi_set_cell(c, at, Triple{});
        }
}

// The picture of record `rec` deleted and its prim hidden.
void drop_picture(EeCtx* c, u32 self, u32 rec) {
    s32 slot = P::texture.get(c, rec);
    if (slot != -1) {
        call(c, self, addr_of::B3D_DelTexture, slot);
        P::texture.set(c, rec, -1);
    }
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)P::prim.get(c, rec));
    if (prim) prim_show(c, prim, false);
}

// The unit record of battle slot `slot`, 0 when it names none.
u32 slot_unit(EeCtx* c, u32 slot) {
    if (slot >= GLB_SLOTS) return 0;
    u32 member = GlbPartyMemberRec::find(GlbBattleSlot.get(c, slot));
    return member ? GlbVrekRec::find(GlbPartyMemberRec::chara.get(c, member)) : 0;
}
// Stored equipment entry e (0-5) of a unit record as a triple.
Triple entry_of(EeCtx* c, u32 unit, u32 e) {
    return {GlbEquipEntry::item.get(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, e)),
            GlbEquipGridEntry::column.get(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e)),
            GlbEquipGridEntry::row.get(c, GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, e))};
}

}  // namespace

// (item): the item becomes the held piece, centred over the grid area and
// not yet placed, and the window loads its picture; 0xFFFF or an item
// without a shape drops the held piece instead. With nothing held and all
// seven records taken nothing is chosen.
void SUBGAMEN_SobiSetUpWinChangeSelectPiece_body(EeCtx* c, const SubMenuLayout& L) {
    u16 item = arg<u16>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinChangeSelectPiece);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 req = W::read_req.get(c, w);
    if (req != -1) {
        call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)req);
        W::read_req.set(c, w, -1);
    }
    u8 shape = sobi_item_shape(c, item);
    if (shape == SOBI_NO_SHAPE) {
        if (held_of(c, w) >= 0) sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
        return;
    }
    int k = held_of(c, w);
    if (k < 0) {
        for (u32 i = 0; i < P::COUNT && k < 0; i++)
            if (P::item.get(c, W::piece(w, i)) == SOBI_NO_ITEM) k = (int)i;
        if (k < 0) return log_once(said_full, "a piece was chosen with all seven records taken: none is chosen");
        W::held.set(c, w, (u8)k);
        set_record(c, W::piece(w, (u32)k), -1, (u16)(SOBI_PIECE_PRIM + k), {item, SOBI_NONE, SOBI_NONE});
    }
    u32 rec = W::piece(w, (u32)k);
    s32 slot = P::texture.get(c, rec);
    if (slot != -1) call(c, self, addr_of::B3D_DelTexture, slot);
    P::item.set(c, rec, item);
    P::column.set(c, rec, SOBI_NONE);
    P::row.set(c, rec, SOBI_NONE);
    P::texture.set(c, rec, -1);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)P::prim.get(c, rec));
    if (prim) prim_show(c, prim, false);

    u32 r = SobiPieceUVWH::at(L.at(c, L.piece_uvwh), shape);
    s32 pw = SobiPieceUVWH::width.get(c, r), ph = SobiPieceUVWH::height.get(c, r);
    W::hold_x.set(c, w, (s16)(div_q(c, A::SPAN - pw, 2) + A::LEFT));
    W::hold_y.set(c, w, (s16)(div_q(c, A::SPAN - ph, 2) + A::TOP));
    W::state.set(c, w, SOBI_ST_NEW_READ);
    W::held_entry.set(c, w, -1);
}

// (): the window deleted and opened again on the same battle slot.
void SUBGAMEN_SobiSetUpWinHukugen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinHukugen);
    u32 w = work_of(c, L);
    if (!w) return;
    u8 slot = W::slot.get(c, w);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinReset);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinOpen, (u32)slot);
}

// (): the piece placed last removed from the window; a piece held at that
// time laid back at its recorded origin and no longer held. With no piece
// placed nothing changes.
void SUBGAMEN_SobiSetUpWinSetPieceCancel_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinSetPieceCancel);
    u32 w = work_of(c, L);
    if (!w) return;
    int held = held_of(c, w);
    u8 j = W::placed.get(c, w);
    if (j >= P::COUNT) return log_once(said_nothing_placed, "a take-back with no piece placed: nothing changes");
    Triple t = sobi_piece_of(c, W::piece(w, j));
    u32 gw = sobi_grid_w(c, w), gh = sobi_grid_h(c, w);
    bool lifted = false;
    for (u32 r = 0; r < gh && !lifted; r++)
        for (u32 col = 0; col < gw && !lifted; col++)
            if (sobi_cell_of(c, W::cell(w, col, r)) == t) {
                sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinPickUpPiece, col, r);
                lifted = true;
            }
    W::held.set(c, w, j);
    sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinFreeHoldPiece);
    if (held < 0) return;

    // The displaced piece back at its origin, as the stamping does it
    // (clipped at the 8 x 8 cells), no record changed.
    Triple back = sobi_piece_of(c, W::piece(w, (u32)held));
    u64 rows = sobi_shape_rows(c, L.at(c, L.SobiShapeTable), sobi_item_shape(c, back.item));
    if (back.row >= G::ROWS || back.column >= G::COLUMNS) return;
    for (u32 dy = 0; back.row + dy < G::ROWS; dy++) {
        u8 bits = sobi_row_byte(rows, dy);
        for (u32 dx = 0; back.column + dx < G::COLUMNS; dx++)
            if (SobiShapeTable::covers(bits, dx)) sobi_set_cell(c, W::cell(w, back.column + dx, back.row + dy), back);
    }
}

// (entry 0-5): that stored entry's piece removed from the window's model,
// and from the undo copy when another piece is held. An empty entry, one
// without a place, an item without a shape, or a piece no record holds
// changes nothing.
void SUBGAMEN_SobiSetUpWinDelSobiPiece_body(EeCtx* c, const SubMenuLayout& L) {
    s32 e = arg<s32>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SobiSetUpWinDelSobiPiece);
    u32 w = work_of(c, L);
    if (!w || e < 0 || e >= (s32)GlbEquipEntry::COUNT) return;
    u32 unit = slot_unit(c, W::slot.get(c, w));
    if (!unit) return;
    Triple t = entry_of(c, unit, (u32)e);
    if (t.item == SOBI_NO_ITEM || t.column == 0xFFFF || t.row == 0xFFFF) return;
    if (sobi_item_shape(c, t.item) == SOBI_NO_SHAPE) return;

    int held = held_of(c, w), k;
    if (held < 0) {
        k = record_of(c, w + W::pieces, t, -1);
        if (k < 0) return;
        clear_piece(c, w, w + W::cells, t);
    } else if (W::held_entry.get(c, w) == e) {
        // The held piece is the one removed; its cells are already empty.
        k = held;
        W::held.set(c, w, SOBI_NONE);
    } else {
        k = record_of(c, w + W::pieces, t, held);
        if (k < 0) return;
        clear_piece(c, w, w + W::cells, t);
        // Out of the undo copy too, so that an exchange with it does not
        // bring the piece back.
        u32 b = w + W::backup;
        set_record(c, P::at(b + B::pieces, (u32)k), -1, 0xFFFF, Triple{});
        clear_piece(c, w, b + B::cells, t);
    }
    u32 rec = W::piece(w, (u32)k);
    drop_picture(c, self, rec);
    P::row.set(c, rec, SOBI_NONE);
    P::item.set(c, rec, SOBI_NO_ITEM);
    P::prim.set(c, rec, 0xFFFF);
    P::column.set(c, rec, SOBI_NONE);
}

// (): with a piece held and its entry not yet known, the stored entry whose
// piece is the held one goes into +1004 (it stays -1 when none is).
void SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    int k = held_of(c, w);
    if (k < 0 || W::held_entry.get(c, w) != -1) return;
    u32 unit = slot_unit(c, W::slot.get(c, w));
    if (!unit) return;
    Triple t = sobi_piece_of(c, W::piece(w, (u32)k));
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++)
        if (entry_of(c, unit, e) == t) W::held_entry.set(c, w, (s32)e);
}

SUBMENU_REGISTER(grid_edit, "the equipment grid's editing operations", grid_edit_funcs);

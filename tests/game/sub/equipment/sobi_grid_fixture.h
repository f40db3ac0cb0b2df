// An equipment set-up window for the grid's tests: a task record whose work
// is the window's, a 5 x 4 grid with empty records and cells, four piece
// shapes with their picture sizes, and one item of each shape; pieces are
// laid on the grid by the fixture itself, and the grid reads back as rows
// of characters (a record's digit, 'x' for a piece no record holds).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sub/equipment/sobi_setup_records.h"
#include "support/game/sub/sub_win_fixture.h"

class SobiGridFixture : public SubEquipFixture {
protected:
    using W = SobiSetUpWork;
    using P = SobiPieceRec;
    using G = SobiGridCell;
    static constexpr u32 TASK = 0x1C00000, WORK = 0x1C00100;
    // Shapes: a dot, a bar two wide, a 2 x 2 square, an L three tall.
    enum : u8 { DOT = 0, BAR = 1, SQUARE = 2, ELL = 3 };
    static constexpr u8 SHAPE_ROWS[4][3] = {{0x80}, {0xC0}, {0xC0, 0xC0}, {0x80, 0x80, 0xC0}};
    static constexpr s16 SHAPE_W[4] = {29, 58, 58, 58}, SHAPE_H[4] = {29, 29, 58, 87};
    static constexpr u16 I_DOT = 300, I_BAR = 301, I_SQUARE = 302, I_ELL = 303;
    u32 w = WORK;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        st<u32>(c, s(S.SobiSetUpWinHandle), TASK);
        st<u32>(c, TASK + 4, WORK);
        W::grid_w.set(c, w, 5);
        W::grid_h.set(c, w, 4);
        W::held.set(c, w, SOBI_NONE);
        W::placed.set(c, w, SOBI_NONE);
        W::read_req.set(c, w, -1);
        W::held_entry.set(c, w, -1);
        for (u32 k = 0; k < P::COUNT; k++) record(k, 0xFFFF, 255, 255, -1, 0xFFFF);
        for (u32 r = 0; r < 8; r++)
            for (u32 col = 0; col < 8; col++) cell(col, r, 0xFFFF, 255, 255);
        for (u8 sh = 0; sh < 4; sh++) {
            for (u32 dy = 0; dy < 3; dy++) st<u8>(c, SobiShapeTable::at(s(S.SobiShapeTable), sh) + dy, SHAPE_ROWS[sh][dy]);
            rect(sh, SHAPE_W[sh], SHAPE_H[sh]);
        }
        piece(I_DOT, 10, DOT);
        piece(I_BAR, 11, BAR);
        piece(I_SQUARE, 12, SQUARE);
        piece(I_ELL, 13, ELL);
    }

    template <class R = s32, class... A>
    R op(const Off& row, A... args) {
        return call<R>(c, 0, s(row), args...);
    }
    void rect(u8 shape, s16 width, s16 height) {
        u32 e = SobiPieceUVWH::at(s(S.piece_uvwh), shape);
        SobiPieceUVWH::width.set(c, e, width);
        SobiPieceUVWH::height.set(c, e, height);
    }
    // Item `item` an equipment piece of master record `index`.
    void piece(u16 item, u16 index, u8 shape, u8 category = 5, s16 value = 0) {
        u32 r = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, r, 1);
        GlbItemRec::index.set(c, r, index);
        u32 e = GlbEquipRec::at(index);
        GlbEquipRec::shape.set(c, e, shape);
        GlbEquipRec::category.set(c, e, category);
        GlbEquipRec::power.set(c, e, value);
    }
    u8 shape_of(u16 item) { return GlbEquipRec::shape.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)))); }

    void record(u32 k, u16 item, u16 column, u16 row, s32 texture = -1, u16 prim = 0) {
        u32 r = W::piece(w, k);
        P::texture.set(c, r, texture);
        P::prim.set(c, r, prim == 0 ? (u16)(1251 + k) : prim);
        P::item.set(c, r, item);
        P::column.set(c, r, column);
        P::row.set(c, r, row);
    }
    void cell(u32 column, u32 row, u16 item, u16 oc, u16 orow) {
        u32 a = W::cell(w, column, row);
        G::item.set(c, a, item);
        G::column.set(c, a, oc);
        G::row.set(c, a, orow);
    }
    // Record k holds `item` placed at (column, row), its cells stamped.
    void place(u32 k, u16 item, u16 column, u16 row) {
        record(k, item, column, row);
        stamp(item, column, row);
    }
    void stamp(u16 item, u16 column, u16 row) {
        u8 sh = shape_of(item);
        for (u32 dy = 0; dy < 3; dy++)
            for (u32 dx = 0; dx < 8; dx++)
                if ((SHAPE_ROWS[sh][dy] >> (7 - dx)) & 1) cell(column + dx, row + dy, item, column, row);
    }
    // Record k holds `item`, not placed, and is the held one.
    void hold(u32 k, u16 item, u16 column = 255, u16 row = 255) {
        record(k, item, column, row);
        W::held.set(c, w, (u8)k);
    }
    u8 held() { return W::held.get(c, w); }
    u8 placed() { return W::placed.get(c, w); }
    struct Rec {
        u16 item, column, row;
        bool operator==(const Rec&) const = default;
    };
    Rec rec(u32 k) {
        u32 r = W::piece(w, k);
        return {P::item.get(c, r), P::column.get(c, r), P::row.get(c, r)};
    }
    friend std::ostream& operator<<(std::ostream& o, const Rec& r) {
        return o << "{" << r.item << ", " << r.column << ", " << r.row << "}";
    }

    // The cells as rows of characters, `cols` x `rows` from the top left: '.'
    // empty, the digit of the record holding the cell's triple, 'x' when no
    // record does. `base` reads the undo copy's cells and records instead.
    std::vector<std::string> grid(u32 cols = 5, u32 rows = 4, bool backup = false) {
        u32 cells = backup ? w + W::backup + SobiSetUpBackup::cells : w + W::cells;
        u32 pieces = backup ? w + W::backup + SobiSetUpBackup::pieces : w + W::pieces;
        std::vector<std::string> out;
        for (u32 r = 0; r < rows; r++) {
            std::string line;
            for (u32 col = 0; col < cols; col++) {
                u32 a = G::at(cells, col, r);
                u16 item = G::item.get(c, a), oc = G::column.get(c, a), orow = G::row.get(c, a);
                char ch = 'x';
                if (item == 0xFFFF) ch = '.';
                for (u32 k = 0; k < P::COUNT && ch == 'x'; k++) {
                    u32 p = P::at(pieces, k);
                    if (P::item.get(c, p) == item && P::column.get(c, p) == oc && P::row.get(c, p) == orow)
                        ch = (char)('0' + k);
                }
                line += ch;
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<u8> work_bytes() {
        std::vector<u8> b(W::SIZE);
        for (u32 i = 0; i < W::SIZE; i++) b[i] = ld<u8>(c, w + i);
        return b;
    }
};

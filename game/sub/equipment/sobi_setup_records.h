// The records of the equipment set-up window: its 1024-byte work record
// with the grid model inside it (seven piece records, the 8 x 8 grid cells
// and the undo copy of both), the result record GetInfo fills, the piece
// shapes and picture rectangles of the sub-menu's data, the grid's screen
// geometry and the automatic equipment's result records; and the few
// look-ups every part of the window shares.
#pragma once
#include <algorithm>

#include "game/common/window_kit/win_common.h"
#include "game/main/core/glb_data.h"

// One piece the window shows or handles. The task loads the unit's six
// equipment entries into records 0-5; a piece chosen for adding takes the
// first empty record of the seven. A lifted piece keeps its origin while
// its cells are empty.
struct SobiPieceRec {
    static constexpr u32 SIZE = 12, COUNT = 7;
    static constexpr Field<s32> texture{0};          // B3D texture slot of the picture, -1 none
    static constexpr Field<u16> prim{4};             // 2-D prim of the picture (1251 + k), 0xFFFF none
    static constexpr Field<u16> item{6};             // 0xFFFF: the record is empty
    static constexpr Field<u16> column{8}, row{10};  // origin on the grid, 255 not placed
    static constexpr u32 at(u32 list, u32 k) { return list + SIZE * k; }
};

// One grid cell: the piece covering it, named by the triple (item, origin
// column, origin row); two copies of one item at different origins are two
// pieces. An empty cell holds {0xFFFF, 255, 255}.
struct SobiGridCell {
    static constexpr u32 SIZE = 6, COLUMNS = 8, ROWS = 8, COUNT = COLUMNS * ROWS;
    static constexpr u32 ROW_BYTES = SIZE * COLUMNS;
    static constexpr Field<u16> item{0}, column{2}, row{4};
    // Cell (column, row) of the cells from `cells`, row-major.
    static constexpr u32 at(u32 cells, u32 column, u32 row) { return cells + ROW_BYTES * row + SIZE * column; }
};

// The undo copy: the held record, the drawing position, the cursor, the
// seven piece records and the 64 cells.
struct SobiSetUpBackup {
    static constexpr u32 SIZE = 480;
    static constexpr Field<u16> held{0};  // the held record, written widened, read back as its low byte
    static constexpr Field<u16> hold_x{2}, hold_y{4}, cursor_x{6}, cursor_y{8};
    // +10, +11 unused.
    static constexpr u32 pieces = 12;  // SobiPieceRec [7]
    static constexpr u32 cells = 96;   // SobiGridCell [64]
};

// The work record of the window's task.
struct SobiSetUpWork {
    static constexpr u32 SIZE = 1024;
    static constexpr Field<u8> state{0};     // 0-10, SOBI_ST_*
    static constexpr Field<u8> slot{1};      // battle slot shown, 0-5
    static constexpr Field<u8> req_slot{2};  // battle slot asked for by ChangeChara
    static constexpr Field<s8> blink{3};     // 0-63 a frame at a time; 32 while dimmed
    static constexpr Field<s8> fade{4};      // brightness level 0-4
    static constexpr Field<u8> loading{5};   // piece record being loaded in states 1 and 2 (0-7)
    static constexpr Field<u8> hint{6};      // instruction switch: 1 while a piece is held
    static constexpr Field<u8> list_watch{7};  // 0 none, 1 the piece list was asked for, 2 it runs
    static constexpr Field<s16> pulse{8};      // 0-179, the grid outline's colour pulse
    // The held piece's drawing position (its picture's top-left pixel).
    static constexpr Field<s16> hold_x{10}, hold_y{12};
    static constexpr Field<s16> cursor_x{14}, cursor_y{16};  // cursor centre
    static constexpr Field<s16> cursor_min_x{18}, cursor_min_y{20}, cursor_max_x{22}, cursor_max_y{24};
    // +26, +27 unused.
    static constexpr Field<u32> dimmed{28};     // 1 dimmed (SuspendON), 0 bright
    static constexpr Field<u32> sound_req{32};  // not 0: play sound 256 once the pictures are in
    static constexpr Field<float> phase{36};    // blink phase, 0 to 2 pi
    // +40, +41 unused.
    static constexpr Field<u8> grid_w{42}, grid_h{43};  // the unit's grid, columns and rows (8 at most)
    static constexpr Field<u8> held{44};                // held piece record 0-6, 255 none
    static constexpr Field<u8> placed{45};              // piece record stamped last, 255 none
    // +46, +47 unused.
    static constexpr Field<s32> result{48};    // SOBI_RES_*, -1 no decision
    static constexpr Field<s32> read_req{52};  // pending picture read, -1 none (its low byte is the handle)
    static constexpr u32 pieces = 56;          // SobiPieceRec [7]
    static constexpr u32 cells = 140;          // SobiGridCell [64]
    static constexpr u32 backup = 524;         // SobiSetUpBackup
    static constexpr Field<s32> held_entry{1004};  // unit equipment entry (0-5) of the held piece, -1 none
    static constexpr Field<s32> put_entry{1008};   // entry reported with result 1
    static constexpr Field<s32> off_entry{1012};   // entry reported with result 4
    static constexpr Field<u32> changeable{1016};  // 1 the slot's equipment may be changed, 0 locked
    static constexpr Field<u32> camera{1020};      // B3D camera of the prims and texts: 3

    static constexpr u32 piece(u32 w, u32 k) { return SobiPieceRec::at(w + pieces, k); }
    static constexpr u32 cell(u32 w, u32 column, u32 row) { return SobiGridCell::at(w + cells, column, row); }
};
static_assert(SobiSetUpWork::pieces + SobiPieceRec::SIZE * SobiPieceRec::COUNT == SobiSetUpWork::cells);
static_assert(SobiSetUpWork::cells + SobiGridCell::SIZE * SobiGridCell::COUNT == SobiSetUpWork::backup);
static_assert(SobiSetUpBackup::pieces + SobiPieceRec::SIZE * SobiPieceRec::COUNT == SobiSetUpBackup::cells);
static_assert(SobiSetUpBackup::cells + SobiGridCell::SIZE * SobiGridCell::COUNT == SobiSetUpBackup::SIZE);
static_assert(SobiSetUpWork::backup + SobiSetUpBackup::SIZE == SobiSetUpWork::held_entry.off);
static_assert(SobiSetUpWork::camera.off + 4 == SobiSetUpWork::SIZE);

// The window's states (work +0).
enum : u8 {
    SOBI_ST_BUILD = 0,       // first frame: the model from the unit record
    SOBI_ST_READ = 1,        // start the read of the next piece picture
    SOBI_ST_READ_WAIT = 2,   // wait for it, make the texture
    SOBI_ST_INPUT = 3,       // cursor, pick up, put down, buttons
    SOBI_ST_NEW_READ = 4,    // start the read of a newly chosen piece's picture
    SOBI_ST_NEW_WAIT = 5,    // wait for it
    SOBI_ST_DECIDED = 6,     // a decision waits for the caller
    SOBI_ST_DECIDED_7 = 7,   // never set; as 6
    SOBI_ST_CLOSE = 8,       // release and delete the window
    SOBI_ST_LOCKED = 9,      // the equipment is locked: open the warning
    SOBI_ST_LOCK_WAIT = 10,  // wait for the warning
};

// Result codes (work +48) and GetInfo's values for no decision.
constexpr s32 SOBI_RES_NONE = -1, SOBI_RES_PUT = 1, SOBI_RES_CANCEL = 2, SOBI_RES_LIST = 3, SOBI_RES_TAKE_OFF = 4,
              SOBI_RES_PREV = 5, SOBI_RES_NEXT = 6, SOBI_RES_AUTO = 10;
constexpr s32 SOBI_AT_ADD_BUTTON = -3, SOBI_AT_AUTO_BUTTON = -2, SOBI_AT_NOTHING = -4;

// The result record GetInfo fills (owned by the caller).
struct SobiSetUpWinInfo {
    static constexpr u32 SIZE = 20;
    static constexpr Field<s32> result{0};
    static constexpr Field<s32> value{4};             // by result: an equipment entry or a place code
    static constexpr Field<s32> item{8};              // item number, by result
    static constexpr Field<s32> column{12}, row{16};  // origin, result 1 only
};

constexpr u16 SOBI_NO_ITEM = 0xFFFF;  // an empty record or cell
constexpr u8 SOBI_NONE = 255;         // no record held or placed, no origin, no cell
constexpr u8 SOBI_NO_SHAPE = 255;     // an item without a grid shape (GlbEquipRec +28)
constexpr u8 SOBI_CLASS_PIECE = 1;    // GlbItemRec +31 of an equipment piece

// The window's task and screen resources.
constexpr u32 SOBI_WORK_BYTES = SobiSetUpWork::SIZE;
constexpr u16 SOBI_PRIORITY = 254;
constexpr u32 SOBI_CAMERA = 3;
constexpr s32 SOBI_FIRST_PRIM = 1157, SOBI_LAST_PRIM = 1321;  // the whole range the window owns
constexpr s32 SOBI_FRAME_PRIM = 1157, SOBI_DECOR_PRIM = 1162, SOBI_DECOR_PARTS = 160;
constexpr s32 SOBI_OUTLINE_PRIM = 1170, SOBI_BUTTON_PRIM = 1171, SOBI_MASK_PRIM = 1243, SOBI_HIGHLIGHT_PRIM = 1249,
              SOBI_CURSOR_PRIM = 1250, SOBI_PIECE_PRIM = 1251, SOBI_CELL_PRIM = 1258;
constexpr s32 SOBI_TEX_OFFSET = 79;  // piece record k's picture: SubMenuTexBase + 79 + k

// The grid's screen geometry: the top-left pixel of cell (c, r) is
// (6 + 29c, 90 + 29r); the 8 x 8 area spans 232 x 232 pixels from (6, 90).
struct SobiGridArea {
    static constexpr s32 LEFT = 6, TOP = 90, CELL = 29, SPAN = CELL * 8;
    static constexpr s32 x_of(s32 column) { return LEFT + CELL * column; }
    static constexpr s32 y_of(s32 row) { return TOP + CELL * row; }
    // The point the drop of a held piece asks for: the middle of its first cell.
    static constexpr s32 DROP_OFFSET = 14;
};
// The window's on-screen buttons (cursor coordinates, bounds inclusive) and
// the cursor's range and centre.
struct SobiButtons {
    static constexpr s32 ADD_LEFT = 6, ADD_RIGHT = 138, AUTO_LEFT = 144, AUTO_RIGHT = 238, TOP = 17, BOTTOM = 78;
    static constexpr s32 CURSOR_MIN_X = -5, CURSOR_MIN_Y = -56, CURSOR_MAX_X = 475, CURSOR_MAX_Y = 360;
    static constexpr s32 CENTRE_X = 122, CENTRE_Y = 206;
};

// A piece shape of the sub-menu's data: 8 row bytes per shape number; bit
// (7 - dx) of row byte dy set means the piece covers the cell (origin
// column + dx, origin row + dy).
struct SobiShapeTable {
    static constexpr u32 ENTRY = 8;
    static constexpr u32 at(u32 table, u32 shape) { return table + ENTRY * shape; }
    static constexpr bool covers(u8 row_byte, u32 dx) { return (row_byte >> (7 - dx)) & 1; }
};
// One picture rectangle of the sub-menu's data, by shape number; the grid
// reads the width and height as signed 16-bit values.
struct SobiPieceUVWH {
    static constexpr u32 SIZE = 10;
    static constexpr Field<u16> texture{0}, u{2}, v{4};
    static constexpr Field<s16> width{6}, height{8};
    static constexpr u32 at(u32 table, u32 shape) { return table + SIZE * shape; }
};

// One result record of the automatic equipment, per order position.
struct AutoSobiResult {
    static constexpr u32 SIZE = 6, COUNT = 8;
    static constexpr Field<u16> item{0}, column{2}, row{4};  // 0xFFFF each when no piece
    static constexpr u32 at(u32 list, u32 n) { return list + SIZE * n; }
};

// The work record of the window whose task record the handle word at
// `handle_at` holds, 0 when there is no window.
inline u32 sobi_setup_work(EeCtx* c, u32 handle_at) {
    u32 task = ld<u32>(c, handle_at);
    return task ? ::SYS_TaskRec::work.get(c, task) : 0;
}
// The grid shape number of an item, 255 for none. An item number past the
// item table, or one whose piece index lies past the piece table, has no
// shape (the first of each is logged).
inline u8 sobi_item_shape(EeCtx* c, u32 item) {
    if (item == SOBI_NO_ITEM || !glb_record_ok<GlbItemRec>(item, "equipment grid item")) return SOBI_NO_SHAPE;
    u32 piece = GlbItemRec::index.get(c, GlbItemRec::at(item));
    if (!glb_record_ok<GlbEquipRec>(piece, "equipment grid piece")) return SOBI_NO_SHAPE;
    return GlbEquipRec::shape.get(c, GlbEquipRec::at(piece));
}
// The eight row bytes of a shape (row 0 in the low byte); no shape covers
// nothing.
inline u64 sobi_shape_rows(EeCtx* c, u32 table, u8 shape) {
    if (shape == SOBI_NO_SHAPE) return 0;
    u64 rows = 0;
    for (u32 dy = 0; dy < 8; dy++) rows |= (u64)ld<u8>(c, SobiShapeTable::at(table, shape) + dy) << (8 * dy);
    return rows;
}
constexpr u8 sobi_row_byte(u64 rows, u32 dy) { return (u8)(rows >> (8 * dy)); }
// The grid's columns and rows as the cells hold them: a size past 8 in the
// unit record is taken as 8, so that no cell outside the 64 is read.
inline u32 sobi_grid_w(EeCtx* c, u32 w) { return std::min<u32>(SobiSetUpWork::grid_w.get(c, w), SobiGridCell::COLUMNS); }
inline u32 sobi_grid_h(EeCtx* c, u32 w) { return std::min<u32>(SobiSetUpWork::grid_h.get(c, w), SobiGridCell::ROWS); }

// What a cell of the grid and a piece record both hold of a piece: its item
// and its origin's column and row.
struct SobiTriple {
    u16 item = SOBI_NO_ITEM, column = SOBI_NONE, row = SOBI_NONE;
    bool operator==(const SobiTriple&) const = default;
};
inline SobiTriple sobi_cell_of(EeCtx* c, u32 at) {
    return {SobiGridCell::item.get(c, at), SobiGridCell::column.get(c, at), SobiGridCell::row.get(c, at)};
}
inline void sobi_set_cell(EeCtx* c, u32 at, SobiTriple t) {
    SobiGridCell::item.set(c, at, t.item);
    SobiGridCell::column.set(c, at, t.column);
    SobiGridCell::row.set(c, at, t.row);
}
inline SobiTriple sobi_piece_of(EeCtx* c, u32 rec) {
    return {SobiPieceRec::item.get(c, rec), SobiPieceRec::column.get(c, rec), SobiPieceRec::row.get(c, rec)};
}

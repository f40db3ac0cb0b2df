// The name keyboard's overlay data in the forms its code reads: the page
// sizes and name lengths (s16 tables), the blank texts, the three character
// tables, the seed texts, the picture bases and texture slot base, the
// error message, the frame's part tables, the cursor colours, the labels,
// formats, display tables and guide texts of the drawing. One list for
// every place that gives the keyboard its data: the town fixture's globals
// (the keyboard's own tests) and the title image's data.
//
// Each datum names the global by one of its pair rows in the layout `L`
// (any layout that carries the keyboard's rows); the state table, the task
// entry and the pad words are the image's business (labels, a function and
// the main executable's words), the state table's order is given here.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/tmap/town/town_input_rows.h"

namespace input_name_data {

// Pages 0 and 1: 15 columns of 3 rows; page 2: 10 of 2. Names of 12
// characters for kind 0 (the seed text's 13th byte ends it) and 16 for
// kind 1.
constexpr s16 COLUMNS[3] = {15, 15, 10}, ROWS[3] = {3, 3, 2}, MAX_LEN[2] = {12, 16};
inline constexpr char BLANK[] = " ";
inline const std::string BLANK_NAME(16, ' ');
inline constexpr const char* CHARS[3] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi",
                                         "jklmnopqrstuvwxyz.,-!?'&()/:;+*=#%@_<>[]{}~^$",
                                         "0123456789+-*/=.,!?#"};
// The disc files: the keyboard's graphics (fixed by the code) and the
// kind-0 picture base, whose file is a merged file of pictures.
constexpr u32 KEYS_FILE = 450, PICTURE_BASE = 451;
constexpr u32 TEX_SLOT_BASE = 0;  // the keyboard's textures in slots 79 and 80
inline constexpr char ERROR_TEXT[] = "no task record for the name keyboard";
// The frame: prim 0 a flat backdrop; the end label's background, the page
// highlight, the grid cursor and the name cursor gouraud boxes; the other
// parts are none of the four kinds (not linked).
constexpr u8 NO_PART = 0xFF;
constexpr u32 PARTS = 90, P_BACK = 0, P_END_BACK = 60, P_PAGE = 61, P_GRID_CURSOR = 62, P_NAME_CURSOR = 87;

namespace detail {
inline std::string s16s(std::initializer_list<s16> v) {
    std::string b;
    for (s16 x : v) b += (char)(x & 0xFF), b += (char)((u16)x >> 8);
    return b;
}
inline std::string u32s(std::initializer_list<u32> v) {
    std::string b;
    for (u32 x : v)
        for (int i = 0; i < 4; i++) b += (char)(x >> (8 * i));
    return b;
}
inline std::string text(const std::string& s) { return s + '\0'; }
inline void put16(std::string& b, size_t at, u16 v) { b[at] = (char)v, b[at + 1] = (char)(v >> 8); }
// A gouraud box of four equal colours at (x, y) of w x h (relative to the
// frame's centre), drawn in pass 3.
inline std::string g4(s16 x, s16 y, s16 w, s16 h, u8 r, u8 g, u8 bl) {
    std::string b(WING4Part::SIZE, '\0');
    for (u32 k = 0; k < 4; k++) b[4 * k] = (char)r, b[4 * k + 1] = (char)g, b[4 * k + 2] = (char)bl, b[4 * k + 3] = 0x80;
    put16(b, WING4Part::x.off, (u16)x), put16(b, WING4Part::y.off, (u16)y);
    put16(b, WING4Part::w.off, (u16)w), put16(b, WING4Part::h.off, (u16)h);
    b[WING4Part::pri.off] = 2;
    put16(b, WING4Part::flags.off, 0x4904);
    b[WING4Part::blend.off] = 1, b[WING4Part::pass.off] = 3;
    return b;
}
// The grid's display table: each cell's character as a text of 3 bytes.
inline std::string cells(const char* chars) {
    std::string b(3 * 45, '\0');
    for (size_t i = 0; chars[i] && i < 45; i++) b[3 * i] = chars[i];
    return b;
}
}  // namespace detail

struct Datum {
    const Off* row;  // a pair row of the global
    std::string bytes;
};

template <class L>
std::vector<Datum> data(const L& t) {
    using namespace detail;
    std::string kinds(PARTS, (char)NO_PART);
    kinds[P_BACK] = (char)WIN_KIND_F4;
    for (u32 p : {P_END_BACK, P_PAGE, P_GRID_CURSOR, P_NAME_CURSOR}) kinds[p] = (char)WIN_KIND_G4;
    std::string flat(WINF4Part::SIZE, '\0');
    flat[0] = 0x10, flat[1] = 0x10, flat[2] = 0x30, flat[3] = 0x80;
    put16(flat, WINF4Part::w.off, 512), put16(flat, WINF4Part::h.off, 448);
    flat[WINF4Part::pri.off] = 1;
    flat[WINF4Part::blend.off] = 1, flat[WINF4Part::pass.off] = 3;
    // In part order: the end label's background, the page highlight, the
    // grid cursor (one cell), the name cursor (one character).
    const std::string gouraud = g4(162, 46, 72, 24, 0x40, 0x40, 0x80) + g4(162, -50, 72, 24, 0x30, 0x60, 0x30) +
                                g4(-230, -79, 22, 22, 0x80, 0x80, 0x20) + g4(-72, -140, 12, 20, 0x80, 0x80, 0x80);
    return {
        {&t.INPUTNAME_TaskRec_INPUTNAME_Open_lo, std::string(4, '\0')},
        {&t.INPUTNAME_Columns_lo_51ef4, s16s({COLUMNS[0], COLUMNS[1], COLUMNS[2]})},
        {&t.INPUTNAME_Rows_lo_51f34, s16s({ROWS[0], ROWS[1], ROWS[2]})},
        {&t.INPUTNAME_MaxLen_lo_521d8, s16s({MAX_LEN[0], MAX_LEN[1]})},
        {&t.INPUTNAME_BlankChar_lo_52320, text(BLANK)},
        {&t.INPUTNAME_BlankName_lo_522c0, text(BLANK_NAME)},
        {&t.INPUTNAME_CharTable0_INPUTNAME_Task_lo, text(CHARS[0])},
        {&t.INPUTNAME_CharTable1_INPUTNAME_Task_lo, text(CHARS[1])},
        {&t.INPUTNAME_CharTable2_INPUTNAME_Task_lo, text(CHARS[2])},
        {&t.INPUTNAME_DefaultTextA_INPUTNAME_Open_lo, text(BLANK_NAME.substr(0, MAX_LEN[0]))},
        {&t.INPUTNAME_DefaultTextB_INPUTNAME_Open_lo, BLANK_NAME.substr(0, 8)},
        {&t.INPUTNAME_NameTemplate_INPUTNAME_Open_lo, text(BLANK_NAME)},
        {&t.INPUTNAME_PictureBase0_INPUTNAME_Open_lo, u32s({PICTURE_BASE})},
        {&t.INPUTNAME_PictureTable_Open_lo, u32s({PICTURE_BASE, PICTURE_BASE})},
        {&t.INPUTNAME_TexSlotBase_INPUTNAME_Task_lo, u32s({TEX_SLOT_BASE})},
        {&t.INPUTNAME_ErrorMsg_INPUTNAME_Open_lo, text(ERROR_TEXT)},
        {&t.INPUTNAME_PartTypes_INPUTNAME_Task_init_lo, kinds},
        {&t.INPUTNAME_FlatParts_INPUTNAME_Task_init_lo, flat},
        {&t.INPUTNAME_GouraudParts_INPUTNAME_Task_init_lo, gouraud},
        // No textured parts: the lists are empty, the kind-1 list one part on.
        {&t.INPUTNAME_FlatTexParts_INPUTNAME_Task_init_lo, std::string(2 * WINFT4Part::SIZE, '\0')},
        {&t.INPUTNAME_GouraudTexParts_INPUTNAME_Task_init_lo, std::string(WINGT4Part::SIZE, '\0')},
        {&t.INPUTNAME_TexRects_INPUTNAME_Task_init_lo, std::string(WINUVRect::SIZE, '\0')},
        {&t.INPUTNAME_CursorColours_INPUTNAME_Task_lo, gouraud.substr(3 * WING4Part::SIZE, 16)},
        {&t.INPUTNAME_CommandLabel0_INPUTNAME_Task_lo, text("Page 1")},
        {&t.INPUTNAME_CommandLabel1_INPUTNAME_Task_lo, text("Page 2")},
        {&t.INPUTNAME_CommandLabel2_INPUTNAME_Task_lo, text("Page 3")},
        {&t.INPUTNAME_CommandLabel3_INPUTNAME_Task_lo, text("Delete")},
        {&t.INPUTNAME_EndLabel_INPUTNAME_Task_lo, text("End")},
        {&t.INPUTNAME_NameFormat_INPUTNAME_Task_lo, text("%s")},
        {&t.INPUTNAME_GridFormat0_INPUTNAME_Task_lo, text("%s")},
        {&t.INPUTNAME_GridFormat1_INPUTNAME_Task_lo, text("%s")},
        {&t.INPUTNAME_GridFormat2_INPUTNAME_Task_lo, text("%s")},
        {&t.INPUTNAME_GridTable0_INPUTNAME_Task_g02_lo, cells(CHARS[0])},
        {&t.INPUTNAME_GridTable0_INPUTNAME_Task_g1_lo, cells(CHARS[0])},
        {&t.INPUTNAME_GridTable1_INPUTNAME_Task_g02_lo, cells(CHARS[1])},
        {&t.INPUTNAME_GridTable1_INPUTNAME_Task_g1_lo, cells(CHARS[1])},
        {&t.INPUTNAME_GridTable2_INPUTNAME_Task_g02_lo, cells(CHARS[2])},
        {&t.INPUTNAME_GridTable2_INPUTNAME_Task_g1_lo, cells(CHARS[2])},
        {&t.INPUTNAME_Guide1_INPUTNAME_Task_lo, text("Cross")},
        {&t.INPUTNAME_Guide2_INPUTNAME_Task_lo, text(" enter")},
        {&t.INPUTNAME_Guide3_INPUTNAME_Task_lo, text("Square")},
        {&t.INPUTNAME_Guide4_INPUTNAME_Task_lo, text(" delete")},
        {&t.INPUTNAME_Guide5_INPUTNAME_Task_lo, text("L1 R1 move in the name")},
        {&t.INPUTNAME_Guide6_INPUTNAME_Task_lo, text("L2 R2 change the page")},
        {&t.INPUTNAME_Guide7_INPUTNAME_Task_lo, text("Start end")},
    };
}

// The state table's labels, states 0 to 9: state 7 waits, 8 closes, 9
// takes the waiting label (its release is the step after the case).
template <class L>
std::array<const Off*, 10> state_labels(const L& t) {
    return {&t.INPUTNAME_Task_68,  &t.INPUTNAME_Task_a0,  &t.INPUTNAME_Task_c8,  &t.INPUTNAME_Task_144,
            &t.INPUTNAME_Task_16c, &t.INPUTNAME_Task_2c8, &t.INPUTNAME_Task_2ec, &t.INPUTNAME_Task_b30,
            &t.INPUTNAME_Task_b28, &t.INPUTNAME_Task_b30};
}

}  // namespace input_name_data

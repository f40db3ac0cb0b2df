// The editor lookup tables: number to label and back, map-list index to map
// number and to file-name part, an angle to one of eight directions and its
// label, an integer power, and the positions of the label and character
// lists on a placement entry's current choice. The tables are constant data
// of the overlay's image, read where the image has them.
#include "game/haichi/editor/haichi_funcs.h"

namespace {

constexpr u32 ROW = 8;           // {u32 text, s16 number}
constexpr u32 LABEL_ROWS = 60;   // the label table's size: a walk stops there
constexpr u32 CHAR_ROW = 4;      // {s16 character id, s16 list number}
// Half the sector of one direction: pi/8 rounded to single precision, as a double.
constexpr double DIR_HALF = std::bit_cast<double>(0x3FD921FB60000000ull);

u32 row_text(EeCtx* c, u32 row) { return ld<u32>(c, row); }
s16 row_number(EeCtx* c, u32 row) { return ld<s16>(c, row + 4); }

// The length of the map list (the index of its -1).
s32 map_list_length(EeCtx* c, const HaichiLayout& L) {
    u32 list = L.at(c, L.maplist);
    s32 n = 0;
    while (ld<s16>(c, list + 2 * (u32)n) != -1) {
        n++;
        preempt(c);
    }
    return n;
}

// The index of the first row of a menu list carrying `num`, -1 when none does.
s32 menu_row(EeCtx* c, u32 list, s16 num) {
    for (u32 j = 0;; j++) {
        u32 row = list + ROW * j;
        if (row_text(c, row) == 0) return -1;
        if (row_number(c, row) == num) return (s32)j;
        preempt(c);
    }
}

// A list's top row and cursor for a choice found at row j: the row before it.
void put_list(EeCtx* c, const HaichiLayout& L, const Off& top, const Off& cursor, s32 j) {
    st<s16>(c, L.at(c, top), (s16)(j - 1 < 0 ? 0 : j - 1));
    st<s16>(c, L.at(c, cursor), (s16)(j - 1));
}

}  // namespace

// (number) -> the label of that number, the default label when the table
// has none (the walk ends at the table's 60th row, as its end row does).
void getnum2label_body(EeCtx* c, const HaichiLayout& L) {
    s16 n = arg<s16>(c, 0);
    u32 tbl = L.at(c, L.labeltbl);
    for (u32 i = 0; i < LABEL_ROWS; i++) {
        u32 row = tbl + ROW * i;
        u32 text = row_text(c, row);
        if (text == 0) break;
        if (row_number(c, row) == n) return ret(c, text);
    }
    ret(c, L.at(c, L.defaultlabel));
}

// (text) -> the number of the label equal to it; a text no label carries is
// read as a number (0 when it reads as none).
void getlabel2num_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.getlabel2num);
    u32 s = arg(c, 0);
    u32 tbl = L.at(c, L.labeltbl);
    for (u32 i = 0; i < LABEL_ROWS; i++) {
        u32 row = tbl + ROW * i;
        u32 text = row_text(c, row);
        if (text == 0) break;
        if (call<s32>(c, self, libc::strcmp, text, s) == 0) return ret(c, (s32)row_number(c, row));
    }
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(0), 0u);
    vcall<s32>(c, self, libc::sscanf, s, L.at(c, L.labelnumfmt), f.addr(0));
    ret(c, (s32)ld<s16>(c, f.addr(0)));
}

// (map-list index) -> the file-name part of that map's name row, 0 when the
// map has none or the index is outside the list (no word beside the list is
// taken for a map number).
void getnum2fname_body(EeCtx* c, const HaichiLayout& L) {
    s16 i = arg<s16>(c, 0);
    if (i < 0 || i >= map_list_length(c, L)) return ret(c, 0u);
    s16 m = ld<s16>(c, L.at(c, L.maplist) + 2 * (u32)(s32)i);
    u32 tbl = ld<u32>(c, L.at(c, L.nametblptr));
    for (u32 j = 0;; j++) {
        u32 row = tbl + ROW * j;
        u32 text = row_text(c, row);
        if (text == 0) return ret(c, 0u);
        if (row_number(c, row) == m) return ret(c, text);
        preempt(c);
    }
}

// (map number) -> its index in the map list, -1 when absent.
void getnum2idx_body(EeCtx* c, const HaichiLayout& L) {
    s16 n = arg<s16>(c, 0);
    u32 list = L.at(c, L.maplist);
    for (s32 i = 0;; i++) {
        s16 v = ld<s16>(c, list + 2 * (u32)i);
        if (v == -1) return ret(c, -1);
        if (v == n) return ret(c, i);
        preempt(c);
    }
}

// (map-list index) -> the map number there; an index outside the list gives -1.
void getidx2num_body(EeCtx* c, const HaichiLayout& L) {
    s16 i = arg<s16>(c, 0);
    if (i < 0 || i >= map_list_length(c, L)) return ret(c, -1);
    ret(c, (s32)ld<s16>(c, L.at(c, L.maplist) + 2 * (u32)(s32)i));
}

// (angle) -> the direction whose sector of +-pi/8 holds it; 0 when none does.
void getflt2index_body(EeCtx* c, const HaichiLayout& L) {
    double a = dp_widen(farg(c, 0));
    u32 dirs = L.at(c, L.dirangles);
    for (s32 i = 0; i < 8; i++) {
        double d = dp_widen(ld<float>(c, dirs + 4 * (u32)i));
        if (d - DIR_HALF <= a && a < d + DIR_HALF) return ret(c, i);
    }
    ret(c, 0);
}

// (angle) -> the label of its direction: row index + 1 of the label table.
void getflt2label_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.getflt2label);
    s32 i = call<s16>(c, self, L.at(c, L.getflt2index), farg(c, 0));
    u32 p = ld<u32>(c, L.at(c, L.dirlabelptr));
    ret(c, ld<u32>(c, p + 8 + 8 * (u32)i));
}

// (base, exponent) -> base to the exponent, the low 32 bits; 1 for an
// exponent of 0 or less.
void ipow_body(EeCtx* c, const HaichiLayout&) {
    s32 b = arg<s32>(c, 0), e = arg<s32>(c, 1);
    s32 r = 1;
    for (s32 k = 0; k < e; k++) {
        r = mul32(r, b);
        preempt(c);
    }
    ret(c, r);
}

// (character id, label number): puts the label list on the row of the label
// number, or else the character list on the row of the character's list
// number.
void setlistcursor_body(EeCtx* c, const HaichiLayout& L) {
    s16 id = arg<s16>(c, 0), num = arg<s16>(c, 1);
    if (num != -1) {
        s32 j = menu_row(c, L.at(c, L.labellistrows), num);
        if (j >= 0) return put_list(c, L, L.labellisttop, L.labellistcursor, j);
    }
    u32 chars = L.at(c, L.charlisttbl);
    for (u32 k = 0;; k++) {
        u32 row = chars + CHAR_ROW * k;
        s16 cid = ld<s16>(c, row);
        if (cid == -1) return;
        if (cid == id) {
            s32 j = menu_row(c, L.at(c, L.charlistrows), ld<s16>(c, row + 2));
            if (j >= 0) return put_list(c, L, L.charlisttop, L.charlistcursor, j);
        }
        preempt(c);
    }
}

HAICHI_REGISTER(lookups, "the editor lookup tables", lookups_funcs);

// The per-map table maptbl and its host text file: 1,024 records of 22
// bytes, each the map panel's values of one map, the first record whose
// key is -1 ending the table; a deleted record (-2) stays until the next
// export and import, which leave it out. The file names each map by its
// name in the map name table, one line a record.
//
// Every walk stops at the table's 1,024th record, and the import keeps the
// last record an end record, so a table of 1,023 records or a file of more
// lines still ends inside the table. A line of fewer than two fields fills
// no record (the table does not end there). The reading and formatting
// bounds are the placement file's, and so is the export's answer: whether
// the file was written whole, what failed logged.
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/text_files_funcs.h"

using namespace haichi_text;

namespace {

using R = MapTblRecord;
constexpr u32 LAST = R::CAPACITY - 1;

// Copies record `from` onto records lo..hi.
void spread(EeCtx* c, u32 tbl, u32 from, u32 lo, u32 hi) {
    u16 rec[R::SIZE / 2];
    for (u32 k = 0; k < R::SIZE / 2; k++) rec[k] = ld<u16>(c, R::at(tbl, from) + 2 * k);
    for (u32 i = lo; i <= hi; i++) {
        for (u32 k = 0; k < R::SIZE / 2; k++) st<u16>(c, R::at(tbl, i) + 2 * k, rec[k]);
        preempt(c);
    }
}

// The import's frame: the name, the line, the name word, the number word
// and an empty text.
constexpr u32 F_NAME = 0, F_LINE = F_NAME + NAME_BYTES, F_WORD = F_LINE + LINE_BYTES, F_NUM = F_WORD + WORD_BYTES,
              F_BLANK = F_NUM + 4, F_BYTES = F_BLANK + 4;

// Record r from the fields of one line.
void fill_record(EeCtx* c, const HaichiLayout& L, u32 self, const Fields& f, u32 r, u32 frame) {
    u32 word = frame + F_WORD, num = frame + F_NUM, fmt = L.at(c, L.mtnumfmt);
    cut_word(c, f, 0);
    st<u8>(c, word, 0);
    vcall<s32>(c, self, libc::sscanf, f.at[0], L.at(c, L.mtnamereadfmt), word);
    R::key.set(c, r, call<s16>(c, self, L.at(c, L.getmapname2num), word));
    for (u32 k = 0; k < 10; k++) R::bytes1.set(c, r, k, (u8)read_number(c, self, f, 1 + k, fmt, num, 0));
    R::fogdist.set(c, r, (u16)read_number(c, self, f, 11, fmt, num, 0));
    for (u32 k = 0; k < 4; k++) R::bytes2.set(c, r, k, (u8)read_number(c, self, f, 12 + k, fmt, num, 0));
    s16 a1 = -1, a2 = -1;
    if (!f.empty(16)) {
        a1 = (s16)read_number(c, self, f, 16, fmt, num, -1);
        a2 = (s16)read_number(c, self, f, 17, fmt, num, -1);
    }
    R::area1.set(c, r, a1);
    R::area2.set(c, r, a2);
}

}  // namespace

// (map number) -> the name of that map in the map name table, the default
// name when no row carries the number.
void getnum2mapname_body(EeCtx* c, const HaichiLayout& L) {
    s16 n = arg<s16>(c, 0);
    u32 tbl = L.at(c, L.mapnametbl);
    for (u32 j = 0;; j++) {
        u32 row = tbl + PanelRow::SIZE * j;
        u32 text = PanelRow::text.get(c, row);
        if (text == 0) return ret(c, L.at(c, L.defaultmapname));
        if (PanelRow::number.get(c, row) == n) return ret(c, text);
        preempt(c);
    }
}

// (name text) -> the number of the first row whose name equals it; a name
// no row carries is read as a number (0 when it reads as none).
void getmapname2num_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.getmapname2num);
    u32 s = arg(c, 0);
    u32 tbl = L.at(c, L.mapnametbl);
    for (u32 j = 0;; j++) {
        u32 row = tbl + PanelRow::SIZE * j;
        u32 text = PanelRow::text.get(c, row);
        if (text == 0) break;
        if (call<s32>(c, self, libc::strcmp, text, s) == 0) return ret(c, (s32)PanelRow::number.get(c, row));
        preempt(c);
    }
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(0), 0u);
    vcall<s32>(c, self, libc::sscanf, s, L.at(c, L.mapnamenumfmt), f.addr(0));
    ret(c, (s32)ld<s16>(c, f.addr(0)));
}

// () -> 1 when the file was written: the header line, then a line for each
// record in front of the end record that is not deleted. 0, logged, when it
// did not open, a write did not take its whole line (no more are written)
// or the close failed; the host file then keeps what it held.
void writemaptbltxt_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.writemaptbltxt);
    GuestFrame f(c, NAME_BYTES + LINE_BYTES);
    u32 name = f.addr(0), line = f.addr(NAME_BYTES);
    format(c, name, NAME_BYTES, L.at(c, L.mtnamefmt), {});
    s32 fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_WRITE);
    if (fd < 0) {
        log_unwritten(c, name, "it did not open");
        return ret(c, 0);
    }
    format(c, line, LINE_BYTES, L.at(c, L.mtheaderfmt), {});
    bool whole = write_text(c, L, self, fd, line);
    u32 tbl = L.at(c, L.maptbl);
    for (u32 i = 0; i < R::CAPACITY && whole; i++) {
        u32 r = R::at(tbl, i);
        s16 key = R::key.get(c, r);
        if (key == R::END) break;
        if (key == R::DELETED) continue;
        u32 mapname = call<u32>(c, self, L.at(c, L.getnum2mapname), (s32)key);
        auto b1 = [&](u32 k) { return FmtArg((u32)R::bytes1.get(c, r, k)); };
        auto b2 = [&](u32 k) { return FmtArg((u32)R::bytes2.get(c, r, k)); };
        format(c, line, LINE_BYTES, L.at(c, L.mtlinefmt),
               {mapname, b1(0), b1(1), b1(2), b1(3), b1(4), b1(5), b1(6), b1(7),
                (s32)(s8)R::bytes1.get(c, r, 8), (s32)(s8)R::bytes1.get(c, r, 9), (u32)R::fogdist.get(c, r), b2(0),
                b2(1), b2(2), b2(3), (s32)R::area1.get(c, r), (s32)R::area2.get(c, r)});
        whole = write_text(c, L, self, fd, line);
        preempt(c);
    }
    bool closed = haichi_call_word(c, self, L, L.jal_sceClose, fd) >= 0;
    if (!whole || !closed) log_unwritten(c, name, whole ? "its close failed" : "a write failed");
    ret(c, whole && closed ? 1 : 0);
}

// () fills the table from the file, a record for each line from record 0,
// end records behind them; without a file it only makes every record
// behind the end record an end record.
void readmaptbltxt_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.readmaptbltxt);
    GuestFrame f(c, F_BYTES);
    u32 frame = f.addr(0), name = frame + F_NAME, line = frame + F_LINE, blank = frame + F_BLANK;
    st<u32>(c, blank, 0u);
    format(c, name, NAME_BYTES, L.at(c, L.mtnamefmt), {});
    s32 fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_READ);
    u32 tbl = L.at(c, L.maptbl);
    // The end record: the first whose key is -1, else the last, made one.
    u32 e = 0;
    while (e < LAST && R::key.get(c, R::at(tbl, e)) != R::END) {
        e++;
        preempt(c);
    }
    R::key.set(c, R::at(tbl, e), R::END);
    if (fd < 0) return spread(c, tbl, e, e, LAST);
    spread(c, tbl, e, 0, LAST);
    Reader r = open_read(c, L, self, fd);
    Fields fields;
    for (u32 i = 0; i < LAST && r.left != 0;) {
        next_line(c, r, line, blank, fields);
        if (fields.count >= 2) fill_record(c, L, self, fields, R::at(tbl, i++), frame);
        preempt(c);
    }
    close_read(c, L, self, r);
}

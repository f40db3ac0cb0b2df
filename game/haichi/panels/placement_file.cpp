// The placement text file: one host text file per map, a header line and
// then one comma-separated line for each placement entry in use. The export
// writes the entries of haichitbl; the import fills the table from the
// file's lines in order, or, when the map has no file yet, takes the
// placed characters of the loaded map data over and marks them empty there.
//
// The file calls go to the host files (off by default, confined to their
// folder; a file written anew replaces the old one only at a complete
// close). The export answers whether its file was written whole and logs
// what failed, so that its caller keeps the table when it was not. Every
// text is bounded by its buffer: a line of more than 255 bytes keeps its
// first 255, a label field is cut to the 63 bytes its word buffer holds,
// fields past the 31st are not looked at, and every formatted text is cut
// to its buffer. A map without a name part has no file: the
// export writes nothing and the import takes the map data over.
#include <cstring>
#include <string>

#include "game/fmap/fmap.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/text_files_funcs.h"

using namespace haichi_text;

namespace {

using E = HaichiEntry;
constexpr u32 ENTRIES = HaichiTable::ENTRIES;
constexpr u16 BIT15 = 0x8000;
constexpr s16 LABEL2_NONE = -1, LABEL2_LOWEST = 5001;  // a second label below 5001 reads as none
// Map-data records: kinds 0 to 2 take 172 bytes, kind 3 eight.
constexpr u16 KIND_SHORT = 3;
constexpr u32 SHORT_BYTES = 8;

// The name part of the map being edited, 0 when it has none.
u32 name_part(EeCtx* c, const HaichiLayout& L, u32 self) {
    u32 work = ld<u32>(c, L.at(c, L.haichiwork));
    return call<u32>(c, self, L.at(c, L.getnum2fname), (s32)HaichiWork::curmapno.get(c, work));
}

u32 label_of(EeCtx* c, const HaichiLayout& L, u32 self, s16 n) {
    return call<u32>(c, self, L.at(c, L.getnum2label), (s32)n);
}

// The placed characters of the loaded area's placement tables, copied into
// the table from entry 0 and marked empty in the map data. The copy stops
// when the table is full: the records after it stay as they are.
void take_over(EeCtx* c, const HaichiLayout& L, u32 self) {
    u32 area = haichi_area(c, L, self);
    if (area == 0) return;  // no field task or no area: nothing to take
    u32 tbl = L.at(c, L.haichitbl);
    u32 n = 0;
    for (u32 ref = FMAP_AreaDir::npcList.get(c, area);
         n < ENTRIES && call<s32>(c, self, L.at(c, L.isnullref), ref) == 0;
         ref = call<u32>(c, self, L.at(c, L.nextmref), ref)) {
        u32 t = call<u32>(c, self, L.at(c, L.maddr2ptr), ref);
        if (t == 0 || t == 0xFFFFFFFFu) break;  // a chunk the map does not hold
        s32 count = HaichiTable::entrycount.get(c, t);
        u32 p = t + HaichiTable::HEADER;
        for (s32 j = 0; j < count && n < ENTRIES; j++) {
            u16 kind = E::kind.get(c, p);
            if (kind == 1 || kind == 2) {
                u32 e = HaichiTable::entry(tbl, n++);
                E::kind.set(c, e, kind);
                st<u32>(c, e + E::cond.off, ld<u32>(c, p + E::cond.off));  // cond and status as one unit
                s16 label = E::labelno.get(c, p);
                E::labelno.set(c, e, label);
                E::subid.set(c, e, (u16)label);
                for (u32 k = E::radius1.off; k < E::npcflags.off; k += 4) st<u32>(c, e + k, ld<u32>(c, p + k));
                E::npcflags.set(c, e, E::npcflags.get(c, p));
                E::labelno2.set(c, e, E::labelno2.get(c, p));
                E::status.set(c, p, (u16)(E::status.get(c, p) | BIT15));
            }
            if (kind < KIND_SHORT) p += E::SIZE;
            else if (kind == KIND_SHORT) p += SHORT_BYTES;
            preempt(c);
        }
        preempt(c);
    }
}

// The frame of the import: the name, the line, the two label words, the
// number word and an empty text.
constexpr u32 F_NAME = 0, F_LINE = F_NAME + NAME_BYTES, F_WORD1 = F_LINE + LINE_BYTES, F_WORD2 = F_WORD1 + WORD_BYTES,
              F_NUM = F_WORD2 + WORD_BYTES, F_BLANK = F_NUM + 4, F_BYTES = F_BLANK + 4;

// A label field read into its word buffer and looked up: the number of the
// label, or the text read as a number.
s16 read_label(EeCtx* c, const HaichiLayout& L, u32 self, const Fields& f, u32 i, u32 word) {
    cut_word(c, f, i);
    st<u8>(c, word, 0);
    vcall<s32>(c, self, libc::sscanf, f.at[i], L.at(c, L.htlabelfmt), word);
    return call<s16>(c, self, L.at(c, L.getlabel2num), word);
}

// Entry e from the fields of one line.
void fill_entry(EeCtx* c, const HaichiLayout& L, u32 self, const Fields& f, u32 e, u32 frame) {
    u32 num = frame + F_NUM, numfmt = L.at(c, L.htnumfmt), fltfmt = L.at(c, L.htfloatfmt);
    read_number(c, self, f, 1, numfmt, num, 0);  // the kind and the first label: not used
    read_number(c, self, f, 2, numfmt, num, 0);
    s16 label = read_label(c, L, self, f, 3, frame + F_WORD1);
    s16 label2 = read_label(c, L, self, f, 4, frame + F_WORD2);
    u16 cond = (u16)read_number(c, self, f, 5, numfmt, num, 0);
    if (read_number(c, self, f, 6, numfmt, num, 0) == 1) cond |= BIT15;
    u16 status = (u16)read_number(c, self, f, 7, numfmt, num, 0);
    if (read_number(c, self, f, 8, numfmt, num, 0) == 1) status |= BIT15;
    // Fields 9 to 16 straight into the entry; one that does not read leaves
    // the entry's value.
    const u32 firsts[8] = {E::radius1.at(e), E::radius2.at(e), E::pos.at(e, 0), E::pos.at(e, 1),
                           E::pos.at(e, 2),  E::rot.at(e, 0),  E::rot.at(e, 1), E::rot.at(e, 2)};
    for (u32 k = 0; k < 8; k++) vcall<s32>(c, self, libc::sscanf, f.at[9 + k], fltfmt, firsts[k]);
    // The second group: absent, at fields 17 to 20, or at 18 to 21 behind
    // one further field; the index after it is read and not used.
    const u32 seconds[4] = {E::extra.at(e), E::posofs.at(e, 0), E::posofs.at(e, 1), E::posofs.at(e, 2)};
    u32 index_field;
    if (f.empty(18)) {
        for (u32 a : seconds) st<float>(c, a, 0.0f);
        index_field = 20;
    } else {
        u32 from = f.empty(21) ? 17 : 18;
        for (u32 k = 0; k < 4; k++) vcall<s32>(c, self, libc::sscanf, f.at[from + k], fltfmt, seconds[k]);
        index_field = from + 7;
    }
    read_number(c, self, f, index_field, numfmt, num, 0);
    E::kind.set(c, e, 1);
    E::subid.set(c, e, 2);
    E::labelno.set(c, e, label);
    if (label2 != LABEL2_NONE && label2 < LABEL2_LOWEST) label2 = LABEL2_NONE;
    E::labelno2.set(c, e, label2);
    E::cond.set(c, e, cond);
    E::status.set(c, e, status);
}

}  // namespace

namespace haichi_text {

void format(EeCtx* c, u32 buf, u32 cap, u32 fmt, std::initializer_list<FmtArg> args) {
    GuestFrame f(c, 8 * (u32)args.size());
    u32 slot = f.addr(0);
    for (const FmtArg& a : args) {
        st<u64>(c, slot, a.bits);
        slot += 8;
    }
    std::string text = libc_format(c, fmt, f.addr(0));
    if (text.size() > cap - 1) text.resize(cap - 1);
    if (u8* h = rt_guest_range(buf, (u32)text.size() + 1)) {
        std::memcpy(h, text.data(), text.size());
        h[text.size()] = 0;
    } else {
        for (size_t k = 0; k < text.size(); k++) st<u8>(c, buf + (u32)k, (u8)text[k]);
        st<u8>(c, buf + (u32)text.size(), 0);
    }
}

bool write_text(EeCtx* c, const HaichiLayout& L, u32 self, s32 fd, u32 text) {
    u32 n = call<u32>(c, self, libc::strlen, text);
    return haichi_call_word(c, self, L, L.jal_sceWrite, fd, text, n) == (s32)n;
}

void log_unwritten(EeCtx* c, u32 name, const char* why) {
    // The name as the format made it, cut to its buffer, control bytes shown as '?'.
    std::string shown;
    for (u32 k = 0; k < NAME_BYTES - 1; k++) {
        u8 b = ld<u8>(c, name + k);
        if (b == 0) break;
        shown.push_back(b < 0x20 || b == 0x7F ? '?' : (char)b);
    }
    rt_log("haichi", "%s: not written (%s); the host file keeps what it held", shown.c_str(), why);
}

Reader open_read(EeCtx* c, const HaichiLayout& L, u32 self, s32 fd) {
    Reader r;
    r.fd = fd;
    call(c, self, dll_main_calls.FIFO_GetMemory, FIFO_KEY, FIFO_BYTES);
    r.block = call<u32>(c, self, addr_of::FIFO_GetHandle, FIFO_KEY);
    call(c, self, dll_main_calls.FIFO_CloseMemory, r.block);
    r.at = call<u32>(c, self, addr_of::FIFO_GetAddress, r.block);
    s32 n = haichi_call_word(c, self, L, L.jal_sceRead, fd, r.at, FIFO_BYTES);
    r.left = n < 0 ? 0 : (u32)n > FIFO_BYTES ? FIFO_BYTES : (u32)n;
    // The header line, up to and with its newline.
    while (r.left != 0) {
        u8 b = ld<u8>(c, r.at++);
        r.left--;
        if (b == '\n') break;
        preempt(c);
    }
    return r;
}

void close_read(EeCtx* c, const HaichiLayout& L, u32 self, const Reader& r) {
    haichi_call_word(c, self, L, L.jal_sceClose, r.fd);
    call(c, self, addr_of::FIFO_OpenMemory, r.block);
}

void next_line(EeCtx* c, Reader& r, u32 line, u32 blank, Fields& f) {
    u8 text[LINE_BYTES];
    // The line's first bytes, then its newline among them or beyond.
    u32 look = r.left < LINE_BYTES ? r.left : LINE_BYTES;
    if (!rt_copy_from_guest(text, r.at, look))
        for (u32 k = 0; k < look; k++) text[k] = ld<u8>(c, r.at + k);
    const u8* nl = (const u8*)std::memchr(text, '\n', look);
    u32 len, taken;
    if (nl) {
        len = (u32)(nl - text);
        taken = len + 1;
    } else if (r.left < LINE_BYTES) {
        len = taken = r.left;
    } else {
        // Longer than the buffer: its first 255 bytes, the rest passed over.
        len = LINE_BYTES - 1;
        taken = r.left;
        u32 from = r.at + len, rest = r.left - len;
        if (const u8* h = rt_guest_range(from, rest)) {
            if (const u8* q = (const u8*)std::memchr(h, '\n', rest)) taken = len + (u32)(q - h) + 1;
        } else {
            for (u32 k = 0; k < rest; k++)
                if (ld<u8>(c, from + k) == '\n') {
                    taken = len + k + 1;
                    break;
                }
        }
    }
    r.at += taken;
    r.left -= taken;
    text[len] = 0;
    // The split: each field from its first byte to the next comma, made the
    // field's end; a zero byte ends the line.
    f.count = 0;
    for (u32 p = 0; text[p] != 0 && f.count < FIELDS_MAX;) {
        u32 start = p;
        while (text[p] != 0 && text[p] != ',') p++;
        f.at[f.count] = line + start;
        f.len[f.count] = (u16)(p - start);
        f.count++;
        if (text[p] != ',') break;
        text[p++] = 0;
    }
    for (u32 i = f.count; i < FIELD_SLOTS; i++) f.at[i] = blank, f.len[i] = 0;
    if (!rt_copy_to_guest(line, text, len + 1))
        for (u32 k = 0; k <= len; k++) st<u8>(c, line + k, text[k]);
}

void cut_word(EeCtx* c, const Fields& f, u32 i) {
    if (f.len[i] >= WORD_BYTES) st<u8>(c, f.at[i] + WORD_BYTES - 1, 0);
}

s32 read_number(EeCtx* c, u32 self, const Fields& f, u32 i, u32 fmt, u32 tmp, s32 preset) {
    st<s32>(c, tmp, preset);
    vcall<s32>(c, self, libc::sscanf, f.at[i], fmt, tmp);
    return ld<s32>(c, tmp);
}

}  // namespace haichi_text

// () -> 1 when the file of the map being edited was written: the header
// line and a line for each entry in use, in entry order. 0, logged, when the
// map has no name part, the file did not open, a write did not take its
// whole text (no more are written) or the close failed; the host file then
// keeps what it held.
void writehaichitxt_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.writehaichitxt);
    GuestFrame f(c, NAME_BYTES + 2 * LINE_BYTES);
    u32 name = f.addr(0), part1 = f.addr(NAME_BYTES), part2 = f.addr(NAME_BYTES + LINE_BYTES);
    u32 part = name_part(c, L, self);
    if (part == 0) {
        u32 work = ld<u32>(c, L.at(c, L.haichiwork));
        rt_log("haichi", "map-list entry %d has no file name: its placements are not written",
               (int)HaichiWork::curmapno.get(c, work));
        return ret(c, 0);
    }
    format(c, name, NAME_BYTES, L.at(c, L.htnamefmt), {part});
    s32 fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_WRITE);
    if (fd < 0) {
        log_unwritten(c, name, "it did not open");
        return ret(c, 0);
    }
    format(c, part1, LINE_BYTES, L.at(c, L.htheaderfmt), {part});
    bool whole = write_text(c, L, self, fd, part1);
    u32 tbl = L.at(c, L.haichitbl);
    for (u32 i = 0; i < ENTRIES && whole; i++) {
        u32 e = HaichiTable::entry(tbl, i);
        u16 status = E::status.get(c, e);
        if (status & BIT15) continue;
        u16 cond = E::cond.get(c, e);
        s16 label = E::labelno.get(c, e);
        u32 l1 = label_of(c, L, self, label), l2 = label_of(c, L, self, label);
        u32 l3 = label_of(c, L, self, E::labelno2.get(c, e));
        auto fl = [&](Field<float> fld, u32 k) { return FmtArg(dp_widen(ld<float>(c, fld.at(e, k)))); };
        format(c, part1, LINE_BYTES, L.at(c, L.htpart1fmt),
               {(u32)E::kind.get(c, e), l1, l2, l3, (u32)(cond & 0x7FFF),
                L.at(c, (cond & BIT15) ? L.htcondset : L.htcondclear), (u32)(status & 0x7FFF),
                L.at(c, (status & BIT15) ? L.htstatusset : L.htstatusclear),
                fl(E::radius1, 0), fl(E::radius2, 0), fl(E::pos, 0), fl(E::pos, 1), fl(E::pos, 2), fl(E::rot, 0),
                fl(E::rot, 1), fl(E::rot, 2)});
        whole = write_text(c, L, self, fd, part1);
        if (!whole) break;
        format(c, part2, LINE_BYTES, L.at(c, L.htpart2fmt),
               {fl(E::extra, 0), fl(E::posofs, 0), fl(E::posofs, 1), fl(E::posofs, 2), (s32)i});
        whole = write_text(c, L, self, fd, part2);
        preempt(c);
    }
    bool closed = haichi_call_word(c, self, L, L.jal_sceClose, fd) >= 0;
    if (!whole || !closed) log_unwritten(c, name, whole ? "its close failed" : "a write failed");
    ret(c, whole && closed ? 1 : 0);
}

// () fills the table from the map's file, line by line from entry 0; a map
// without a file (or without a name part) has its placements taken over
// from the map data instead.
void readhaichitxt_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.readhaichitxt);
    GuestFrame f(c, F_BYTES);
    u32 frame = f.addr(0), name = frame + F_NAME, line = frame + F_LINE, blank = frame + F_BLANK;
    st<u32>(c, blank, 0u);
    u32 part = name_part(c, L, self);
    s32 fd = -1;
    if (part != 0) {
        format(c, name, NAME_BYTES, L.at(c, L.htnamefmt), {part});
        fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_READ);
    }
    if (fd < 0) return take_over(c, L, self);
    Reader r = open_read(c, L, self, fd);
    u32 tbl = L.at(c, L.haichitbl);
    Fields fields;
    for (u32 n = 0; n < ENTRIES && r.left != 0;) {
        next_line(c, r, line, blank, fields);
        if (fields.count >= 2) fill_entry(c, L, self, fields, HaichiTable::entry(tbl, n++), frame);
        preempt(c);
    }
    close_read(c, L, self, r);
}

HAICHI_REGISTER(text_files, "the placement and per-map text files", text_files_funcs);

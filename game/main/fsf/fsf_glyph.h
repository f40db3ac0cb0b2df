// The glyph lookup's body, shared by its registered function and the
// layout walk that compiles it in.
#pragma once
#include "game/main/fsf/fsf.h"

// What a lookup placed on host bytes also hands its caller: the glyph
// record's page, size and font entry as written (known false when the caller must read
// the record).
struct FsfGlyphOut {
    bool known;
    s32 page;
    u16 w, h;
    u32 entry;
};

// The font header's view as the lookup and its walk keep it: the header
// words and the page table of the most pages a font keeps.
using FsfHeaderMemo = FsfRecMemo<32 + 4 * FSF_MAX_PAGES>;

namespace fsf_glyph_detail {
using G = FSFGlyph;
using H = FSFFontHeader;

struct Kind {
    u16 pageW, pageH, glyphW, glyphH;
};
// The header words up to the page table, read through one translation.
using Hdr = FsfRec<32>;
constexpr Field<u16> PAGE_W_AS{8}, PAGE_H_AS{10}, PAGE_W_SJ{12}, PAGE_H_SJ{14}, CODE_TABLE{26}, BEAR_AS{28},
    BEAR_SJ{30};
inline Kind kind_as(const Hdr& h) { return {h.get(PAGE_W_AS), h.get(PAGE_H_AS), h.get(H::glyphWAS), h.get(H::glyphHAS)}; }
inline Kind kind_sj(const Hdr& h) { return {h.get(PAGE_W_SJ), h.get(PAGE_H_SJ), h.get(H::glyphWSJ), h.get(H::glyphHSJ)}; }

// Division by a layout's glyphs per row or rows per page as a multiply by
// the divisor's rounded-up reciprocal 2^64 / d, which gives the exact
// quotient of every 32-bit dividend (1 divides as itself).
struct Divisor {
    u32 d;
    u64 m;
    static Divisor of(u32 d) { return {d, d > 1 ? ~0ull / d + 1 : 0}; }
    u32 div(u32 n) const { return d == 1 ? n : (u32)(((unsigned __int128)m * n) >> 64); }
};
// A kind's glyphs per row and rows per page, kept for the last layout each
// kind was placed with (the font rarely changes between glyphs).
struct Layout {
    u64 key;
    bool known;
    Divisor per_row, rows;
};
inline thread_local Layout last_layout[2];

[[gnu::always_inline]] inline const Layout& layout_of(const Kind& k, u32 slot) {
    Layout& l = last_layout[slot];
    u64 key = (u64)k.pageW | (u64)k.pageH << 16 | (u64)k.glyphW << 32 | (u64)k.glyphH << 48;
    if (__builtin_expect(!l.known || l.key != key, 0)) {
        u32 per_row = k.glyphW ? k.pageW / k.glyphW : 0, rows = k.glyphH ? k.pageH / k.glyphH : 0;
        l = {key, true, Divisor::of(per_row), Divisor::of(rows)};
    }
    return l;
}

// Where glyph i of a kind (slot 0 single-byte, 1 Shift-JIS) lies: its page
// among the kind's pages and its rectangle. A font with no whole glyph per
// row or per page has no glyphs of the kind: false.
struct Cell {
    u32 page;
    u16 u, v, w, h;
};
[[gnu::always_inline]] inline bool cell_of(const Kind& k, u32 slot, u32 i, Cell& out) {
    const Layout& l = layout_of(k, slot);
    u32 per_row = l.per_row.d, rows = l.rows.d;
    if (per_row == 0 || rows == 0) return false;
    u32 row = l.per_row.div(i), col = i - row * per_row;
    u32 page = l.rows.div(row);
    out = {page, (u16)(col * k.glyphW), (u16)((row - page * rows) * k.glyphH), k.glyphW, k.glyphH};
    return true;
}

// Glyph i of a kind placed in the record: its page (from `first`) and
// rectangle, or page -1 when the font has no glyphs of the kind.
[[gnu::always_inline]] inline void place(const GuestRec& r, const Kind& k, u32 slot, u32 i, s32 first) {
    Cell g;
    if (!cell_of(k, slot, i, g)) return r.set(G::page, -1);
    r.set(G::page, first + (s32)g.page);
    r.set(G::u, g.u);
    r.set(G::v, g.v);
    r.set(G::w, g.w);
    r.set(G::h, g.h);
}

[[gnu::always_inline]] inline void bear(const GuestRec& r, u8 b) {
    r.set(G::u, (u16)(r.get(G::u) + (b & 0x0F)));
    r.set(G::w, (u16)(r.get(G::w) - ((b & 0x0F) + (b >> 4))));
}

inline s32 search(EeCtx* c, u16 code, u32 table, u32 count) {
    return call<s32>(c, addr_of::FSF_GetGlyph, addr_of::FSF_BSearchSJ_asm, (u32)code, table, count);
}

// A single-byte glyph placed on host bytes: the text byte, the state's
// flags and the font header's words all in RAM or the scratchpad and apart
// from the glyph record, no full-width mode, no bearings and a font with
// single-byte glyphs in whole rows and pages. Every load comes first and
// the record is written whole, as the exact path leaves it; false, with
// nothing written, for anything else.
[[gnu::always_inline]] inline bool single_byte_on_host(u32 text, const GuestRec& gr, u32 entry, const GuestRec& hr,
                                                      FsfGlyphOut* out) {
    const u8* hh = hr.h;
    u8* gh = gr.h;
    const u8* th = rt_guest_range(text, 1);
    const u8* fh = rt_guest_range(FSFCurrent::flags.at(FSF_CUR), 2);
    if (!hh || !gh || !th || !fh || !host_apart(gh, 16, hh, 32) || !host_apart(gh, 16, th, 1) ||
        !host_apart(gh, 16, fh, 2))
        return false;
    u8 ch = *th;
    if (!((ch >= 0x20 && ch <= 0x7F) || (ch >= 0xA0 && ch <= 0xDF))) return false;
    u16 flags = rt_load_<u16>(fh);
    if ((flags & 0x4000) || ((flags & 0x8000) && rt_load_<u16>(hh + H::pagesSJ.off) != 0) ||
        rt_load_<u16>(hh + H::pagesAS.off) == 0)
        return false;
    Kind k{rt_load_<u16>(hh + PAGE_W_AS.off), rt_load_<u16>(hh + PAGE_H_AS.off), rt_load_<u16>(hh + H::glyphWAS.off),
           rt_load_<u16>(hh + H::glyphHAS.off)};
    static_assert(G::v.off == G::u.off + 2 && G::w.off == G::u.off + 4 && G::h.off == G::u.off + 6);
    Cell at;
    if (!cell_of(k, 0, ch <= 0x7F ? ch - 32u : ch - 64u, at)) return false;
    rt_store_<u32>(gh + G::page.off, at.page);
    rt_store_<u64>(gh + G::u.off, (u64)at.u | (u64)at.v << 16 | (u64)at.w << 32 | (u64)at.h << 48);
    rt_store_<u32>(gh + G::fontEntry.off, entry);
    if (out) *out = {true, (s32)at.page, at.w, at.h, entry};
    return true;
}
}  // namespace fsf_glyph_detail

// The body of FSF_GetGlyph on its two arguments, the glyph record taken
// as its view `gr` (16 bytes): the record filled in and the text after the
// character returned (and with `out` what the record holds, when the
// lookup knows it). The layout walk compiles it in where it would call
// the lookup, with the view of its own record taken once for the walk and
// the font header's kept in `headers` from glyph to glyph.
[[gnu::always_inline]] inline u32 fsf_get_glyph(EeCtx* c, u32 text, const GuestRec& gr, FsfHeaderMemo& headers,
                                                FsfGlyphOut* out = nullptr) {
    using namespace fsf_glyph_detail;
    enter(c, addr_of::FSF_GetGlyph);
    u32 entry = FSFSystem::curFont.get(c, FSF_SYSTEM);
    u32 hdr = FSFFont::data.get(c, entry);
    if (single_byte_on_host(text, gr, entry, headers.at(hdr), out)) return text + 1;
    Hdr hr(c, hdr);
    gr.set(G::fontEntry, entry);
    u8 ch = ld<u8>(c, text);
    u16 flags = FSFCurrent::flags.get(c, FSF_CUR);
    u16 code;
    u32 next;
    if ((ch >= 0x20 && ch <= 0x7F) || (ch >= 0xA0 && ch <= 0xDF)) {
        u32 i = ch <= 0x7F ? ch - 32u : ch - 64u;
        next = text + 1;
        if ((flags & 0x8000) && hr.get(H::pagesSJ) != 0) {
            code = ld<u16>(c, FSF_FULLWIDTH_TABLE + 2 * i);
        } else {
            if (hr.get(H::pagesAS) == 0) {
                gr.set(G::page, -1);
                return next;
            }
            place(gr, kind_as(hr), 0, i, 0);
            u16 bt = hr.get(BEAR_AS);
            if ((flags & 0x4000) && bt != 0 && gr.get(G::page) >= 0) bear(gr, ld<u8>(c, hdr + bt + i));
            return next;
        }
    } else if (fsf_is_lead(ch)) {
        u8 second = ld<u8>(c, text + 1);
        if (second == 0) {  // a lead byte at the end of the text has no character
            gr.set(G::page, -1);
            return text + 1;
        }
        next = text + 2;
        if (hr.get(H::pagesSJ) == 0) {
            gr.set(G::page, -1);
            return next;
        }
        code = (u16)(ch << 8 | second);
    } else {
        return text;
    }
    s32 k = search(c, code, hdr + hr.get(CODE_TABLE), hr.get(H::codeCount));
    if (k < 0) {
        u8 own = FSFFont::fontId.get(c, entry);
        for (u32 id = 0; id < 2 && k < 0; id++) {
            if (id == own) continue;
            u32 e2 = call<u32>(c, addr_of::FSF_GetGlyph, addr_of::FSF_GetCurrentImage, id);
            if (!e2) continue;
            u32 h2 = FSFFont::data.get(c, e2);
            if (H::pagesSJ.get(c, h2) == 0 || ld<u32>(c, h2 + 20) != ld<u32>(c, hdr + 20)) continue;
            k = search(c, code, h2 + ld<u16>(c, h2 + 26), H::codeCount.get(c, h2));
            if (k >= 0) {
                gr.set(G::fontEntry, e2);
                hdr = h2;
                hr = Hdr(c, h2);
            }
        }
    }
    if (k < 0) k = (s32)FSF_REPLACEMENT_GLYPH;
    hr = Hdr(c, hdr);  // the header's view taken again after the searches
    place(gr, kind_sj(hr), 1, (u32)k, hr.get(H::pagesAS));
    u16 bt = hr.get(BEAR_SJ);
    if ((flags & 0x2000) && bt != 0 && gr.get(G::page) >= 0) {
        u32 t = hdr + bt;
        u16 n = ld<u16>(c, t);
        s32 k2 = search(c, code, t + 2, n);
        if (k2 >= 0) bear(gr, ld<u8>(c, t + 2 + 2u * n + (u32)k2));
    }
    return next;
}

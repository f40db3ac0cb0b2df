// The message text engine's letter helpers and measuring walks: copying
// and measuring one letter, glyph widths, break letters and the word-wrap
// test, the page's line count, the layout walk and a message's size.
#include "game/fmap/messages/msf_text.h"
#include "game/main/fsf/fsf.h"
#include "runtime/ee/kernel.h"

#include <emmintrin.h>

using W = MSF_MsgWnd;

namespace {

constexpr s32 MSF_WIDTH_MAX = 490;
constexpr s32 END_CURSOR_ROOM = 18;
constexpr u16 SPACE_SJ = 0x8140;

bool is_single(u8 b) { return (b >= 0x20 && b <= 0x7F) || (b >= 0xA0 && b <= 0xDF); }
bool is_first(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

// The insert callback of window w for the parameter at q: the address of
// the string to insert (a number is printed into `numbuf`), or 0 for none.
u32 msf_insert_string(EeCtx* c, const MsfLayout& L, u32 self, u32 w, u32 q, s32 k, u32 numbuf) {
    u32 cb = W::cbInsert.get(c, w);
    if (cb == 0) return 0;
    GuestFrame f(c, 4);
    u32 word = f.addr(0);
    st<u32>(c, word, 0);
    u32 param = ld<u8>(c, q) | (u32)ld<u8>(c, q + 1) << 8;
    s32 r = call<s32>(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), param, k, word);
    if (r == 1) {
        vcall<s32>(c, self, libc::sprintf, numbuf, L.at(c, L.num_format), ld<s32>(c, ld<u32>(c, word)));
        return numbuf;
    }
    if (r == 0) return ld<u32>(c, word);
    return 0;
}

// The number of bits set in a 16-bit mask.
inline s32 bit_count16(u32 x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (s32)((x + (x >> 8)) & 0x1Fu);
}

// The state a run of the layout walk reads and changes (see
// MSF_MsgLayout_body).
struct LayoutRun {
    // The host bytes of the frame (its column, x and byte-count words and
    // the copy of the letter at +16), of the indent and last-position words
    // (null when the walk has none).
    u8* frame;
    u8* indent;
    u8* last;
    // The text's host bytes at p, the end of their block and the first
    // byte the run may not read as text (a word it writes, or the end).
    const u8* text;
    const u8* end;
    const u8* limit;
    // The walk's code table (null when the run leaves every code to the
    // walk) and the labels its words are compared with, in the walk's order.
    const u8* table;
    u32 skip12, skip5, skip4, skip2, skip1, nothing, choice, newline, newline_cols, name, name_off;
    u32 p;
    u32 gen;  // the table generation the helpers were found under
    u32 opt, w, col, xa, bytes, scratch, ra, stop;
    s32 space_as, space_sj, cell, wanted, area, page_lines;
    s8 end_cursor;
    bool end_room, name_counting, search;
    s32 letters, name_letters, widest, lines, most, beyond;
    s32 found;  // the searched letter's code, when the run found it
};

// Steps of the layout walk from r.p as the walk and its copy and measure
// calls would take them: plain letters (single-byte letters and double-byte
// pairs) and the codes whose table word is a skip, nothing, a choice, a
// line or page break or a name's start or end. The run stops before the end
// or stop code, any other code or byte, a letter too near r.limit, and at
// the searched letter, whose copy call it makes before it returns -1 (its
// code in r.found). The frame's words and letter copy, the indent and the
// last position are written once, with the values the last step left (the
// copy's second byte as the last pair left it), when the run ends or polls;
// nothing reads them in between. The registers are left as the last
// letter's measure call (or the searched letter's copy call) left them.
// Every step ends in the walk's poll, and a poll that has work ends the run;
// the steps over up to sixteen letters taken at once test for work before
// them (work that comes meanwhile is taken after them, as if it came a few
// letters later), and for a change of the table likewise. The number of
// steps taken.
[[gnu::noinline]] s32 layout_run(EeCtx* c, LayoutRun& r) {
    const u8* const t0 = r.text;
    const u32 p0 = r.p;
    const u8* const stop_at = r.limit - 3;  // a pair's bytes and the byte after them
    const u8* const table = r.table;
    const bool wrap = r.opt & MSF_OPT_WRAP, as_double = r.opt & MSF_OPT_AS_DOUBLE,
               every_page = r.opt & MSF_OPT_NAME_EVERY_PAGE, indent = r.indent != nullptr;
    const bool search = r.search, cursor = r.end_cursor != -1;
    const s32 space_as = r.space_as, space_sj = r.space_sj, cell = r.cell, wanted = r.wanted, area = r.area,
              page = r.page_lines;
    const u32 gen = r.gen, stop = r.stop;
    s32 cv = rt_load_<s32>(r.frame), xv = rt_load_<s32>(r.frame + 4), iv = indent ? rt_load_<s32>(r.indent) : 0;
    s32 letters = r.letters, name_letters = r.name_letters, widest = r.widest, lines = r.lines, most = r.most,
        beyond = r.beyond;
    bool naming = r.name_counting, room = r.end_room;
    bool indent_set = false, pair_copied = false;
    u8 copy0 = 0, copy1 = 0;  // the copy's bytes
    u32 q = p0, at = 0, pos = 0;
    s32 steps = 0, n = 0, wd = 0;
    bool measured = false;
    auto leave = [&]() __attribute__((always_inline)) {
        r.p = q;
        r.letters = letters, r.name_letters = name_letters, r.widest = widest, r.lines = lines, r.most = most,
        r.beyond = beyond, r.name_counting = naming, r.end_room = room;
        if (steps == 0) return;
        if (r.last) rt_store_<u32>(r.last, pos);
        if (indent_set) rt_store_<s32>(r.indent, iv);
        rt_store_<s32>(r.frame + 4, xv);
        rt_store_<s32>(r.frame, cv);
        if (!measured) return;
        rt_store_<s32>(r.frame + 8, n);
        r.frame[16] = copy0;
        if (pair_copied) r.frame[17] = copy1;
        c->r[R_A0].d[0] = sext32(r.w);
        c->r[R_A1].d[0] = sext32(at);
        c->r[R_A2].d[0] = sext32(1);
        c->r[R_A3].d[0] = sext32((u32)n);
        c->r[R_T0].d[0] = sext32(r.col);
        c->r[R_T1].d[0] = sext32(r.xa);
        c->r[R_V0].d[0] = sext32((u32)wd);
        c->r[R_RA].d[0] = sext32(r.ra);
    };
    // The plain step of a single-byte letter: width and columns by the
    // options alone.
    const s32 m1 = as_double ? 2 : 1;
    const s32 w_letter = mul32(cell, m1);
    s32 w_space = as_double ? space_sj : space_as;
    if (w_space == 0) w_space = w_letter;
    for (;;) {
        // After a first step the line count is within the page and the most
        // lines at least it; without the wrap, the end cursor's room, the
        // name's lines or an indent in use a single-byte letter changes
        // neither, and its step is the one below.
        if (steps != 0 && !wrap && !(cursor && room) && !every_page && !(beyond != 0 && indent)) {
            const s32 from = steps;
            for (;;) {
                const u8* t = t0 + (q - p0);
                if (t > stop_at || rt_functab_gen.load(std::memory_order_relaxed) != gen) break;
                // The steps over the single-byte letters among the next
                // sixteen bytes at once, up to the searched letter and the
                // limit, while x cannot pass the largest word on the way
                // (every width is at least 0, so the widest line is the
                // last x): the words end as the steps one by one leave them.
                // The sixteen bytes lie within the block and its slack.
                if ((s64)xv + 16 * (s64)(w_letter > w_space ? w_letter : w_space) <= 0x7FFFFFFF &&
                    !rt_irq_pending.load(std::memory_order_relaxed)) {
                    const __m128i v = _mm_loadu_si128((const __m128i*)t);
                    const __m128i single =
                        _mm_or_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                     _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-97)),
                                                   _mm_cmpgt_epi8(_mm_set1_epi8(-32), v)));
                    s32 k = __builtin_ctz(~(u32)_mm_movemask_epi8(single));  // 0..16
                    if (stop_at + 1 - t < k) k = (s32)(stop_at + 1 - t);
                    if (search && wanted >= letters && wanted - letters < k) k = wanted - letters;
                    if (k == 0) break;
                    const u32 space_bits =
                        (u32)_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x20))) & ((1u << k) - 1);
                    const s32 spaces = bit_count16(space_bits);
                    pos = at = q + (u32)k - 1;
                    n = 1;
                    copy0 = t[k - 1];
                    wd = copy0 == 0x20 ? w_space : w_letter;
                    letters = add32(letters, k);
                    if (naming) name_letters = add32(name_letters, k);
                    xv = add32(xv, add32(mul32(spaces, w_space), mul32(k - spaces, w_letter)));
                    cv = add32(cv, mul32(k, m1));
                    q += (u32)k;
                    if (widest < xv) widest = xv;
                    steps += k;
                    measured = true;
                    continue;
                }
                const u8 b = t[0];
                if (!is_single(b) || (search && letters == wanted)) break;
                pos = at = q;
                n = 1;
                copy0 = b;
                letters++;
                if (naming) name_letters++;
                wd = b == 0x20 ? w_space : w_letter;
                xv = add32(xv, wd);
                cv = add32(cv, m1);
                q++;
                if (widest < xv) widest = xv;
                steps++;
                measured = true;
                if (rt_irq_pending.load(std::memory_order_relaxed)) {
                    leave();
                    rt_poll(c);
                    return steps;
                }
            }
            if (steps != from) continue;
        }
        const u8* t = t0 + (q - p0);
        if (t > stop_at || rt_functab_gen.load(std::memory_order_relaxed) != gen) break;
        const u8 b = t[0];
        const s32 beyond_before = beyond;
        if (b >= 0xE9) {
            // A code: what the walk does for its table word.
            if ((u32)b == stop || b == 0xFF) break;
            u32 skip = 0;
            enum { SKIP, CHOICE, NEWLINE, NEWLINE_COLS, NAME, NAME_OFF } act = SKIP;
            if (b != 0xE9) {
                if (!table) break;
                const u32 to = rt_load_<u32>(table + 4 * (b - 0xEAu));
                if (to == r.skip12) skip = 12;
                else if (to == r.skip5) skip = 5;
                else if (to == r.skip4) skip = 4;
                else if (to == r.skip2) skip = 2;
                else if (to == r.skip1) skip = 1;
                else if (to == r.nothing) {
                } else if (to == r.choice) act = CHOICE, skip = 1;
                else if (to == r.newline) act = NEWLINE;
                else if (to == r.newline_cols) act = NEWLINE_COLS;
                else if (to == r.name) act = NAME;
                else if (to == r.name_off) act = NAME_OFF;
                else break;  // an insertion or a word of no label here
            }
            // The byte after the code and its parameters must be text too.
            if (t + 1 + skip > stop_at) break;
            pos = q;
            q += 1 + skip;
            switch (act) {
            case SKIP: break;
            case CHOICE: room = false; break;
            case NEWLINE:
                lines++;
                [[fallthrough]];
            case NEWLINE_COLS:
                cv = 0;
                xv = 0;
                break;
            case NAME:
                if (indent) iv = 10, indent_set = true;
                name_letters = 0;
                naming = true;
                break;
            case NAME_OFF: naming = false; break;
            }
        } else {
            s32 k;
            if (is_single(b)) k = 1;
            else if (is_first(b)) k = 2;
            else break;
            if (search && letters == wanted) {
                // MSF_MsgCopyLetter of the searched letter, then the walk's answer.
                pos = q;
                steps++;
                leave();
                rt_store_<s32>(r.frame + 8, k);
                r.frame[16] = b;
                if (k == 2) r.frame[17] = t[1];
                c->r[R_A0].d[0] = sext32(r.w);
                c->r[R_A1].d[0] = sext32(q);
                c->r[R_A2].d[0] = sext32(r.scratch);
                c->r[R_A3].d[0] = 0;
                c->r[R_T0].d[0] = sext32(r.bytes);
                c->r[R_T1].d[0] = 0;
                c->r[R_RA].d[0] = sext32(r.ra);
                r.found = k == 2 ? (s32)((u32)b << 8 | t[1]) : (s32)b;
                return -1;
            }
            pos = at = q;
            n = k;
            measured = true;
            // MSF_MsgCopyLetter into the frame's copy: the letter and its byte count.
            copy0 = b;
            if (k == 2) copy1 = t[1], pair_copied = true;
            letters++;
            if (naming) name_letters++;
            const s32 x_before = xv;
            // MSF_MsgMeasureLetter at fixed widths.
            s32 m = n;
            wd = 0;
            if (m == 1) {
                if (b == 0x20) wd = space_as;
                if (as_double) {
                    m = 2;
                    if (b == 0x20) wd = space_sj;
                }
            } else if (b == 0x81 && t[1] == 0x40) {
                wd = space_sj;
            }
            if (wd == 0) wd = mul32(cell, m);
            xv = add32(xv, wd);
            cv = add32(cv, m);
            q += (u32)n;
            if (wrap) {
                s32 xx = xv;
                if (indent && (beyond == 0 || every_page)) xx = add32(xx, iv);
                if (xx > area && x_before > 0) {
                    if (xx - wd > widest) {
                        widest = xx - wd;
                        if (beyond != 0 && indent && !every_page) iv = 0, indent_set = true;
                    }
                    lines++;
                    cv = 0;
                    xv = 0;
                    q -= (u32)n;
                    letters--;
                }
            }
        }
        // After every letter, byte or code.
        const u8 next = t0[q - p0];
        if (cursor && room && (next == 0xFD || next == 0xFF)) xv = add32(xv, END_CURSOR_ROOM);
        const bool use_indent = beyond != 0 && indent && !every_page;
        const s32 e = use_indent ? iv : 0;
        if (add32(e, widest) < xv) {
            widest = xv;
            if (use_indent) iv = 0, indent_set = true;
        }
        if (lines > page) {
            lines = page;
            beyond++;
        }
        if (lines > most) most = lines;
        if (b == 0xFD) {
            lines = 1;
            beyond++;
        }
        if (every_page && name_letters != 0 && beyond != beyond_before) lines = 2;
        steps++;
        if (rt_irq_pending.load(std::memory_order_relaxed)) {
            leave();
            rt_poll(c);
            return steps;
        }
    }
    leave();
    return steps;
}

}  // namespace

// (w, letter, out or 0, -, bytes, spaces or 0) -> 1 for a letter.
void MSF_MsgCopyLetter_body(EeCtx* c, const MsfLayout&) {
    u32 p = arg(c, 1), out = arg(c, 2), bytes = arg(c, 4), spaces = arg(c, 5);
    u8 b = ld<u8>(c, p);
    if (is_single(b)) {
        if (out) st<u8>(c, out, b);
        st<s32>(c, bytes, 1);
        if (out && b == 0x20 && spaces) st<s32>(c, spaces, add32(ld<s32>(c, spaces), 1));
        return ret(c, 1);
    }
    if (is_first(b)) {
        u8 b1 = ld<u8>(c, p + 1);
        if (out) {
            st<u8>(c, out, b);
            st<u8>(c, out + 1, b1);
        }
        st<s32>(c, bytes, 2);
        if (out && b == 0x81 && b1 == 0x40 && spaces) st<s32>(c, spaces, add32(ld<s32>(c, spaces), 1));
        return ret(c, 1);
    }
    if (out) st<u8>(c, out, b);
    st<s32>(c, bytes, 1);
    ret(c, 0);
}

// (w, letter, is-letter, bytes, column address, x address) -> width.
void MSF_MsgMeasureLetter_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0), p = arg(c, 1);
    s32 letter = arg<s32>(c, 2), n = arg<s32>(c, 3);
    u32 col = arg(c, 4), xa = arg(c, 5);
    u32 opt = W::option.get(c, w);
    if (letter == 0) {
        if (ld<u8>(c, p) == 0x09) {
            if (opt & MSF_OPT_PROPORTIONAL) {
                s32 s = W::spaceAS.get(c, w);
                s32 t = W::tabStop.get(c, w);
                if (t == 0) t = 1;  // a tab stop of 0 would divide by zero: taken as one space
                s32 k = fpu_cvt_w(fpu_add(fpu_div(fpu_cvt_s(ld<s32>(c, xa)), fpu_cvt_s(s)), 0.5f));
                k = sub32(add32(k, t), div_r(c, k, t));
                st<s32>(c, xa, mul32(k, s));
            }
            s32 cv = ld<s32>(c, col);
            st<s32>(c, col, add32(sub32(cv, div_r(c, cv, 4)), 4));
        }
        return ret(c, 0);
    }
    s32 wd = 0;
    if (!(opt & MSF_OPT_PROPORTIONAL)) {
        u8 b = ld<u8>(c, p);
        if (n == 1) {
            if (b == 0x20) wd = W::spaceAS.get(c, w);
            if (opt & MSF_OPT_AS_DOUBLE) {
                n = 2;
                if (b == 0x20) wd = W::spaceSJ.get(c, w);
            }
        } else if (b == 0x81 && ld<u8>(c, p + 1) == 0x40) {
            wd = W::spaceSJ.get(c, w);
        }
        if (wd == 0) wd = mul32(W::glyphWAS.get(c, w), n);
    } else {
        u32 code = ld<u8>(c, p);
        if (n != 1) code = code << 8 | ld<u8>(c, p + 1);
        wd = call<s32>(c, L.at(c, L.measure_letter), L.at(c, L.glyph_width), w, code);
    }
    st<s32>(c, xa, add32(ld<s32>(c, xa), wd));
    st<s32>(c, col, add32(ld<s32>(c, col), n));
    ret(c, wd);
}

// (w, code) -> the advance width of the glyph.
void MSF_MsgGlyphWidth_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0);
    u16 code = arg<u16>(c, 1);
    u32 self = L.at(c, L.glyph_width);
    u32 opt = W::option.get(c, w);
    u32 entry = call<u32>(c, self, FSF_GetCurrentImage_ADDR, (u32)W::fontId.get(c, w));
    if ((code & 0xFF00) == 0) {
        u32 i = code < 0x80 ? code - 32u : code - 64u;
        if (opt & MSF_OPT_AS_DOUBLE) {
            code = ld<u16>(c, L.at(c, L.as_to_sj) + 2 * i);
        } else {
            if (code == 0x20) return ret(c, (s32)W::spaceAS.get(c, w));
            // Without a loaded font the fixed cell width stands in for the glyph's.
            if (entry == 0) return ret(c, (s32)W::glyphWAS.get(c, w));
            u32 font = ld<u32>(c, entry + 8);
            s32 wd = ld<u16>(c, font + 16);
            u16 tab = ld<u16>(c, font + 28);
            if ((opt & MSF_OPT_PROPORTIONAL) && tab != 0) {
                u8 bl = ld<u8>(c, font + tab + i);
                wd -= (bl >> 4) + (bl & 15);
            }
            return ret(c, wd);
        }
    }
    if (code == SPACE_SJ) return ret(c, (s32)W::spaceSJ.get(c, w));
    if (entry == 0) return ret(c, (s32)W::glyphWAS.get(c, w) * 2);
    u32 font = ld<u32>(c, entry + 8);
    s32 wd = ld<u16>(c, font + 20);
    u16 tab = ld<u16>(c, font + 30);
    if ((opt & MSF_OPT_PROPORTIONAL) && tab != 0) {
        u32 t = font + tab;
        u16 n = ld<u16>(c, t);
        s32 i = call<s32>(c, self, FSF_BSearchSJ_ADDR, (u32)code, t + 2, (u32)n);
        if (i >= 0) {
            u8 bl = ld<u8>(c, t + 2 + 2u * n + (u32)i);
            wd -= (bl >> 4) + (bl & 15);
        }
    }
    ret(c, wd);
}

// (first byte, second byte) -> 0 none, 1 single-byte, 2 double-byte break letter.
void MSF_MsgIsBreakChar_body(EeCtx* c, const MsfLayout& L) {
    u8 b0 = arg<u8>(c, 0), b1 = arg<u8>(c, 1);
    if (b0 >= 0xE9) return ret(c, 0);
    if (is_single(b0)) {
        for (u32 q = ld<u32>(c, L.at(c, L.sb_break_var)); ld<u8>(c, q) != 0; q++) {
            if (ld<u8>(c, q) == b0) return ret(c, 1);
            preempt(c);
        }
        return ret(c, 0);
    }
    if (is_first(b0)) {
        for (u32 q = ld<u32>(c, L.at(c, L.db_break_var)); ld<u8>(c, q) != 0; q += 2) {
            if (ld<u8>(c, q) == b0 && ld<u8>(c, q + 1) == b1) return ret(c, 2);
            preempt(c);
        }
    }
    ret(c, 0);
}

// (w, letter just laid out, scratch, column, x) -> 1 when the next word does not fit.
void MSF_MsgWordOver_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0), p = arg(c, 1), scratch = arg(c, 2);
    s32 column = arg<s32>(c, 3), x = arg<s32>(c, 4);
    u32 self = L.at(c, L.word_over);
    if (column == 0) return ret(c, 0);
    s32 r = call<s32>(c, self, L.at(c, L.is_break_char), (u32)ld<u8>(c, p), (u32)ld<u8>(c, p + 1));
    if (r == 0) return ret(c, 0);
    p += (u32)r;
    GuestFrame f(c, 12);
    u32 col = f.addr(0), xa = f.addr(4), bytes = f.addr(8);
    st<s32>(c, col, column);
    st<s32>(c, xa, x);
    u32 opt = W::option.get(c, w);
    u16 area = W::areaW.get(c, w);
    // One letter of the text or of an inserted string: 1 too wide, 0 a break
    // letter, -1 go on.
    auto letter = [&](u32 q, s32* n) -> s32 {
        s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, q, scratch, 0u, bytes, 0u);
        *n = ld<s32>(c, bytes);
        call(c, self, L.at(c, L.measure_letter), w, q, flag, *n, col, xa);
        if ((opt & MSF_OPT_WRAP) && ld<s32>(c, xa) > (s32)area) return 1;
        if (call<s32>(c, self, L.at(c, L.is_break_char), (u32)ld<u8>(c, q), (u32)ld<u8>(c, q + 1)) != 0)
            return 0;
        return -1;
    };
    s32 k = 0;
    for (;;) {
        u8 b = ld<u8>(c, p);
        if (b < 0xE9) {
            s32 n;
            s32 v = letter(p, &n);
            if (v >= 0) return ret(c, v);
            p += (u32)n;
        } else if (b == 0xFF) {
            return ret(c, 0);
        } else {
            p++;
            if (b == 0xE9) continue;
            u32 to = jump_word(c, L.at(c, L.wo_table), b - 0xEAu);
            if (to == L.label(c, L.wo_skip12)) p += 12;
            else if (to == L.label(c, L.wo_skip5)) p += 5;
            else if (to == L.label(c, L.wo_skip4)) p += 4;
            else if (to == L.label(c, L.wo_skip2)) p += 2;
            else if (to == L.label(c, L.wo_skip1)) p += 1;
            else if (to == L.label(c, L.wo_nothing)) {
            } else if (to == L.label(c, L.wo_result0)) return ret(c, 0);
            else if (to == L.label(c, L.wo_insert)) {
                u32 s = msf_insert_string(c, L, self, w, p, k, scratch);
                k++;
                if (s != 0) {
                    while (ld<u8>(c, s) != 0) {
                        s32 n;
                        s32 v = letter(s, &n);
                        if (v >= 0) return ret(c, v);
                        s += (u32)n;
                        preempt(c);
                    }
                }
                p += 2;
            } else return jump(c, to);
        }
        preempt(c);
    }
}

// (w, text where the new line starts, line count address) -> 1 while the page has room.
void MSF_MsgNextLine_body(EeCtx* c, const MsfLayout&) {
    u32 w = arg(c, 0), p = arg(c, 1), la = arg(c, 2);
    s32 lines = add32(ld<s32>(c, la), 1);
    st<s32>(c, la, lines);
    if (W::line2Text.get(c, w) == 0) {
        W::line2Text.set(c, w, p);
        W::line1Letters.set(c, w, (u16)(W::letterNum.get(c, w) - W::line1Letters.get(c, w)));
        W::line1Acc.set(c, w, fpu_sub(W::letterAcc.get(c, w), W::line1Acc.get(c, w)));
    }
    if (lines < W::lines.get(c, w)) return ret(c, 1);
    u32 opt = W::option.get(c, w);
    if ((opt & MSF_OPT_SCROLL) && !(opt & MSF_OPT_SCROLL_HOLD) && W::scrollLines.get(c, w) == 0)
        W::scrollLines.set(c, w, (s16)lines);
    ret(c, 0);
}

// (w, text, stop, line count address or 0, -, indent address or 0, last
// position address or 0) -> the widest line (at most 490), or the code of
// letter n for stop 0x80000000 + n.
void MSF_MsgLayout_body(EeCtx* c, const MsfLayout& L, GuestFn own_copy_letter, GuestFn own_measure_letter) {
    u32 w = arg(c, 0), p = arg(c, 1), stop = arg(c, 2), line_out = arg(c, 3);
    u32 indent = arg(c, 5), last = arg(c, 6);
    u32 self = L.at(c, L.layout);
    GuestFrame f(c, 0x20);
    u32 col = f.addr(0), xa = f.addr(4), bytes = f.addr(8), scratch = f.addr(16);
    st<s32>(c, col, 0);
    st<s32>(c, xa, 0);
    if (indent) st<s32>(c, indent, 0);
    u32 opt = W::option.get(c, w);
    s32 area = W::areaW.get(c, w);
    s32 page_lines = W::lines.get(c, w);
    s32 widest = 0, lines = 1, most = 0, beyond = 0, letters = 0, name_letters = 0, k = 0;
    bool name_counting = false, pending = false, end_room = true;
    const bool search = (stop & 0x80000000u) != 0;
    const s32 wanted = (s32)(stop & 0x7FFFFFFFu);

    // One letter or other byte at *q (of the text or of an inserted string):
    // true when the walk ends with the code of the searched letter.
    auto lay_letter = [&](u32& q, bool inserted, s32* found) -> bool {
        s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, q, scratch, 0u, bytes, 0u);
        s32 n = ld<s32>(c, bytes);
        if (search && flag && letters == wanted) {
            u32 code = ld<u8>(c, q);
            if (n == 2) code = code << 8 | ld<u8>(c, q + 1);
            *found = (s32)code;
            return true;
        }
        letters += flag;
        if (name_counting) name_letters += flag;
        s32 x_before = ld<s32>(c, xa);
        s32 width = call<s32>(c, self, L.at(c, L.measure_letter), w, q, flag, n, col, xa);
        q += (u32)n;
        if ((opt & MSF_OPT_WRAP) && (opt & MSF_OPT_WHOLE_WORDS) &&
            call<s32>(c, self, L.at(c, L.word_over), w, q - (u32)n, scratch, ld<s32>(c, col),
                      ld<s32>(c, xa)) == 1) {
            if (inserted) {
                st<u8>(c, scratch, 0x0A);
                st<s32>(c, col, 0);
                st<s32>(c, xa, 0);
                lines++;
            } else {
                pending = true;
            }
        } else if (opt & MSF_OPT_WRAP) {
            s32 xx = ld<s32>(c, xa);
            if (indent && (beyond == 0 || (opt & MSF_OPT_NAME_EVERY_PAGE))) xx = add32(xx, ld<s32>(c, indent));
            // A letter wider than an empty line stays on it: laying it out
            // again on the next line would never end.
            if (xx > area && x_before > 0) {
                if (xx - width > widest) {
                    widest = xx - width;
                    if (beyond != 0 && indent && !(opt & MSF_OPT_NAME_EVERY_PAGE)) st<s32>(c, indent, 0);
                }
                lines++;
                st<s32>(c, col, 0);
                st<s32>(c, xa, 0);
                q -= (u32)n;
                letters -= flag;
            }
        }
        return false;
    };

    // Runs of plain letters on host bytes (layout_run): while the table
    // holds this image's own copy and measure helpers, the window's options
    // need neither the word test nor the glyph widths, and the window, the
    // frame and the indent and last-position words have host bytes
    // apart from one another (the run keeps the window's fields in
    // registers and writes the others).
    u8* const hw = !(opt & MSF_OPT_PROPORTIONAL) && !((opt & MSF_OPT_WRAP) && (opt & MSF_OPT_WHOLE_WORDS))
                       ? rt_guest_range(w, W::SIZE)
                       : nullptr;
    u8* const hf = rt_guest_range(col, 0x20);
    u8* const hi = indent ? rt_guest_range(indent, 4) : nullptr;
    u8* const hl = last ? rt_guest_range(last, 4) : nullptr;
    auto apart = [](const u8* a, u32 na, const u8* b, u32 nb) { return !a || !b || host_apart(a, na, b, nb); };
    const bool runs = hw && hf && (!indent || hi) && (!last || hl) && apart(hw, W::SIZE, hf, 0x20) &&
                      apart(hw, W::SIZE, hi, 4) && apart(hw, W::SIZE, hl, 4) && apart(hf, 0x20, hi, 4) &&
                      apart(hf, 0x20, hl, 4) && apart(hi, 4, hl, 4);
    // The code table and its labels, when the run may take codes: every row
    // known, the table's words in host memory apart from the words the run
    // writes.
    const bool codes = runs && L.ly_table.known() && L.ly_skip12.known() && L.ly_skip5.known() &&
                       L.ly_skip4.known() && L.ly_skip2.known() && L.ly_skip1.known() && L.ly_nothing.known() &&
                       L.ly_choice.known() && L.ly_newline.known() && L.ly_newline_cols.known() && L.ly_name.known() &&
                       L.ly_name_off.known();
    // A run from p: the number of steps it took (0 when it took none), or
    // -1 when it found the searched letter (its code in `found`).
    s32 found = 0;
    auto run_from_p = [&]() -> s32 {
        u8* t = rt_guest_range(p, 3);
        if (!t) return 0;
        const u32 gen = rt_functab_gen.load(std::memory_order_relaxed);
        const FuncTabEntry* ec = rt_find(L.at(c, L.copy_letter));
        const FuncTabEntry* em = rt_find(L.at(c, L.measure_letter));
        if (!ec || ec->fn != own_copy_letter || !em || em->fn != own_measure_letter) return 0;
        LayoutRun r;
        r.found = 0;
        r.frame = hf, r.indent = hi, r.last = hl;
        // The text up to its block's end or the first written word after it.
        r.text = t;
        r.end = rt_is_spr(p) ? rt_spr + RT_SPR_SIZE : rt_ram + RT_RAM_SIZE;
        r.limit = r.end;
        for (auto [a, na] : {std::pair<const u8*, u32>{hf, 0x20}, {hi, 4}, {hl, 4}}) {
            if (!a) continue;
            if (a <= t && t < a + na) return 0;
            if (a > t && a < r.limit) r.limit = a;
        }
        // The module where it is now: the rows' addresses, known to be known.
        const u32 image = *L.base;
        const u8* const ht = codes ? rt_guest_range(image + L.ly_table.off, 21 * 4) : nullptr;
        r.table = ht && apart(ht, 21 * 4, hf, 0x20) && apart(ht, 21 * 4, hi, 4) && apart(ht, 21 * 4, hl, 4) ? ht : nullptr;
        if (r.table) {
            r.skip12 = image + L.ly_skip12.off, r.skip5 = image + L.ly_skip5.off, r.skip4 = image + L.ly_skip4.off;
            r.skip2 = image + L.ly_skip2.off, r.skip1 = image + L.ly_skip1.off, r.nothing = image + L.ly_nothing.off;
            r.choice = image + L.ly_choice.off, r.newline = image + L.ly_newline.off;
            r.newline_cols = image + L.ly_newline_cols.off, r.name = image + L.ly_name.off;
            r.name_off = image + L.ly_name_off.off;
        }
        r.p = p, r.gen = gen, r.opt = opt, r.w = w, r.col = col, r.xa = xa, r.bytes = bytes, r.scratch = scratch;
        r.ra = self + 8, r.stop = stop;
        r.space_as = rt_load_<u8>(hw + W::spaceAS.off), r.space_sj = rt_load_<u8>(hw + W::spaceSJ.off);
        r.cell = rt_load_<u16>(hw + W::glyphWAS.off);
        r.end_cursor = rt_load_<s8>(hw + W::edCur + MSF_MsgCursorSlot::kind.off);
        r.wanted = wanted, r.area = area, r.page_lines = page_lines;
        r.end_room = end_room, r.name_counting = name_counting, r.search = search;
        r.letters = letters, r.name_letters = name_letters, r.widest = widest, r.lines = lines, r.most = most,
        r.beyond = beyond;
        s32 steps = layout_run(c, r);
        p = r.p;
        letters = r.letters, name_letters = r.name_letters, widest = r.widest, lines = r.lines, most = r.most,
        beyond = r.beyond, name_counting = r.name_counting, end_room = r.end_room;
        found = r.found;
        return steps;
    };

    for (;;) {
        if (runs) {
            const s32 steps = run_from_p();
            if (steps < 0) return ret(c, found);
            if (steps > 0) continue;
        }
        if (last) st<u32>(c, last, p);
        u8 b = ld<u8>(c, p);
        s32 beyond_before = beyond;
        if (b >= 0xE9) {
            if ((u32)b == stop || b == 0xFF) {
                if (line_out) st<s32>(c, line_out, most);
                return ret(c, widest <= MSF_WIDTH_MAX ? widest : MSF_WIDTH_MAX);
            }
            p++;
            if (b != 0xE9) {
                u32 to = jump_word(c, L.at(c, L.ly_table), b - 0xEAu);
                if (to == L.label(c, L.ly_skip12)) p += 12;
                else if (to == L.label(c, L.ly_skip5)) p += 5;
                else if (to == L.label(c, L.ly_skip4)) p += 4;
                else if (to == L.label(c, L.ly_skip2)) p += 2;
                else if (to == L.label(c, L.ly_skip1)) p += 1;
                else if (to == L.label(c, L.ly_nothing)) {
                } else if (to == L.label(c, L.ly_choice)) {
                    p += 1;
                    end_room = false;
                } else if (to == L.label(c, L.ly_newline) || to == L.label(c, L.ly_newline_cols)) {
                    if (to == L.label(c, L.ly_newline)) lines++;
                    st<s32>(c, col, 0);
                    st<s32>(c, xa, 0);
                } else if (to == L.label(c, L.ly_name)) {
                    if (indent) st<s32>(c, indent, 10);
                    name_letters = 0;
                    name_counting = true;
                } else if (to == L.label(c, L.ly_name_off)) {
                    name_counting = false;
                } else if (to == L.label(c, L.ly_insert)) {
                    if (line_out) {
                        u32 s = msf_insert_string(c, L, self, w, p, k, L.at(c, L.num_buffer));
                        k++;
                        if (s != 0) {
                            while (ld<u8>(c, s) != 0) {
                                s32 code;
                                if (lay_letter(s, true, &code)) return ret(c, code);
                                preempt(c);
                            }
                        }
                    }
                    p += 2;
                } else return jump(c, to);
            }
        } else {
            s32 code;
            if (lay_letter(p, false, &code)) return ret(c, code);
        }
        // After every letter, byte or code.
        u8 next = ld<u8>(c, p);
        if (MSF_MsgCursorSlot::kind.get(c, w + W::edCur) != -1 && end_room && (next == 0xFD || next == 0xFF))
            st<s32>(c, xa, add32(ld<s32>(c, xa), END_CURSOR_ROOM));
        bool use_indent = beyond != 0 && indent && !(opt & MSF_OPT_NAME_EVERY_PAGE);
        s32 e = use_indent ? ld<s32>(c, indent) : 0;
        s32 x = ld<s32>(c, xa);
        if (add32(e, widest) < x) {
            widest = x;
            if (use_indent) st<s32>(c, indent, 0);
        }
        if (lines > page_lines) {
            lines = page_lines;
            beyond++;
        }
        if (lines > most) most = lines;
        if (b == 0xFD) {
            lines = 1;
            beyond++;
        }
        if ((opt & MSF_OPT_NAME_EVERY_PAGE) && name_letters != 0 && beyond != beyond_before) lines = 2;
        if (pending) {
            st<s32>(c, col, 0);
            lines++;
            st<s32>(c, xa, 0);
            pending = false;
        }
        preempt(c);
    }
}

// (window number, -, width address, height address) -> 1, or 0 without a text.
void MSF_MsgGetSizeMax_body(EeCtx* c, const MsfLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 wa = arg(c, 2), ha = arg(c, 3);
    u32 self = L.at(c, L.get_size_max);
    u32 w = call<u32>(c, self, L.at(c, L.get_context), n);
    if (w == 0) return ret(c, 0);
    u32 p = call<u32>(c, self, L.at(c, L.find_text), w);
    if (p == 0) return ret(c, 0);
    GuestFrame f(c, 8);
    u32 lines = f.addr(0), ind = f.addr(4);
    st<s32>(c, lines, 0);
    st<s32>(c, ind, 0);
    s32 r = call<s32>(c, self, L.at(c, L.layout), w, p, 0xFFu, lines, 0u, ind, 0u);
    st<u16>(c, wa, (u16)(r + (ld<s32>(c, ind) & 0xFFFF)));
    u16 ln = (u16)ld<s32>(c, lines);
    st<u16>(c, ha, (u16)(ln * W::glyphH.get(c, w) + (u16)(ln - 1) * (u16)W::lineSpace.get(c, w)));
    ret(c, 1);
}

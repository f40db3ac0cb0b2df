// The message text engine's letter helpers and measuring walks: copying
// and measuring one letter, glyph widths, break letters and the word-wrap
// test, the page's line count, the layout walk and a message's size.
#include "game/fmap/messages/msf_text.h"
#include "game/main/fsf/fsf.h"

#include <cstring>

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

// How the letter bodies reach the words their caller hands over by address
// (the letter's copy, the byte count, the column and x words), the text,
// the window's fields and the result register: `m` is the context itself,
// for the registered helpers, or the layout walk's WalkMem, for the bodies
// it runs in place of the calls. A body that calls out syncs `m` first.
//
// The walk takes host views of its frame, of the window's record and of the
// text's block: an access inside one goes straight to its host bytes, any
// other through ld/st. The views are RAM or scratchpad bytes, which ld/st
// reach too, so every access reads or writes the same bytes in the same
// order either way, whatever the text, the window or the frame overlap.
//
// What the helpers' calls would leave in registers (their arguments, ra and
// v0) the walk keeps, and puts in the context (`sync`) before anything else
// can see them: before the walk or a body calls out, before a poll that has
// work, and before the walk returns or jumps. Of a run of helpers in place
// only the last one's registers reach the context, as the calls leave them.
struct WalkMem {
    static constexpr u32 FRAME = 0x20;
    static constexpr u32 COL = 0, X = 4, BYTES = 8, COPY = 16;  // the frame's words and the letter's copy
    EeCtx* c;
    u32 fa, wa;   // the frame's and the window's guest addresses
    u8 *fh, *wh;  // their host bytes, or null
    // The text's block from where the walk starts to the block's end: its
    // guest address, bytes and host bytes (none outside RAM and the scratchpad).
    u32 ta, tn = 0;
    const u8* th;
    u32 from;  // where the walk calls its helpers from
    // The helper whose call's arguments are kept, and those of them that
    // are not the window or the frame's words; whether ra and v0 are kept.
    enum : u8 { NO_CALL, COPY_CALL, MEASURE_CALL } args = NO_CALL;
    bool ra_kept = false, v0_kept = false;
    u32 letter = 0, flag = 0, n = 0, v0 = 0;
    // Set while other code may have run since the walk last asked which
    // helpers the table holds: at its start and from each sync on.
    bool others_ran = true;
    // Set once a poll has run handlers during the walk.
    bool polled = false;
    [[gnu::always_inline]] WalkMem(EeCtx* ctx, u32 frame, u32 w, u32 text, u32 self)
        : c(ctx), fa(frame), wa(w), fh(rt_guest_range(frame, FRAME)), wh(rt_guest_range(w, W::SIZE)), ta(text),
          th(rt_ptr(text)), from(self) {
        if (th) tn = rt_is_ram(text) ? RT_RAM_SIZE - (text & (RT_RAM_SIZE - 1)) : RT_SPR_SIZE - (text & 0x3FFF);
    }
    // The host bytes of a frame word at `a`, of a window field at `a`, or
    // null for an access elsewhere.
    template <class T>
    [[gnu::always_inline]] u8* in_frame(u32 a) const {
        return fh && a - fa <= FRAME - (u32)sizeof(T) ? fh + (a - fa) : nullptr;
    }
    template <class T>
    [[gnu::always_inline]] u8* in_window(u32 a) const {
        return wh && a - wa <= W::SIZE - (u32)sizeof(T) ? wh + (a - wa) : nullptr;
    }
    // What the helpers' calls set, for a body run in place of one:
    // call(c, from, copy, w, letter, frame + COPY, 0, frame + BYTES, 0) and
    // call(c, from, measure, w, letter, flag, n, frame + COL, frame + X).
    [[gnu::always_inline]] void enter_copy(u32 q) { args = COPY_CALL, letter = q, ra_kept = true; }
    [[gnu::always_inline]] void enter_measure(u32 q, s32 is_letter, s32 k) {
        args = MEASURE_CALL, letter = q, flag = (u32)is_letter, n = (u32)k, ra_kept = true;
    }
};
// A word handed over by address (the walk's are its frame's).
template <class T>
[[gnu::always_inline]] inline T ld(WalkMem* m, u32 a) {
    if (const u8* h = m->in_frame<T>(a)) return rt_load_<T>(h);
    return ld<T>(m->c, a);
}
template <class T>
[[gnu::always_inline]] inline void st(WalkMem* m, u32 a, T v) {
    if (u8* h = m->in_frame<T>(a)) rt_store_<T>(h, v);
    else st<T>(m->c, a, v);
}
[[gnu::always_inline]] inline void ret(WalkMem* m, s32 v) {
    m->v0 = (u32)v;
    m->v0_kept = true;
}
[[gnu::always_inline]] inline void sync(EeCtx*) {}
[[gnu::always_inline]] inline void sync(WalkMem* m) {
    EeCtx* c = m->c;
    if (m->args != WalkMem::NO_CALL) {
        const bool copy = m->args == WalkMem::COPY_CALL;
        c->r[R_A0].d[0] = sext32(m->wa);
        c->r[R_A1].d[0] = sext32(m->letter);
        c->r[R_A2].d[0] = sext32(copy ? m->fa + WalkMem::COPY : m->flag);
        c->r[R_A3].d[0] = sext32(copy ? 0 : m->n);
        c->r[R_T0].d[0] = sext32(copy ? m->fa + WalkMem::BYTES : m->fa + WalkMem::COL);
        c->r[R_T1].d[0] = sext32(copy ? 0 : m->fa + WalkMem::X);
    }
    if (m->ra_kept) c->r[R_RA].d[0] = sext32(m->from + 8);
    if (m->v0_kept) c->r[R_V0].d[0] = sext32(m->v0);
    m->args = WalkMem::NO_CALL;
    m->ra_kept = m->v0_kept = false;
    m->others_ran = true;
}
// The walk's poll: the kept registers reach the context before a handler runs.
[[gnu::always_inline]] inline void preempt(WalkMem* m) {
    if (__builtin_expect(rt_irq_pending.load(std::memory_order_relaxed), 0)) {
        sync(m);
        m->polled = true;
        rt_poll(m->c);
    }
}
// A byte of the text.
[[gnu::always_inline]] inline u8 text(EeCtx* c, u32 a) { return ld<u8>(c, a); }
[[gnu::always_inline]] inline u8 text(WalkMem* m, u32 a) {
    if (a - m->ta < m->tn) return m->th[a - m->ta];
    return ld<u8>(m->c, a);
}
// A field of the window's record, as Field::get reads it.
template <class T>
[[gnu::always_inline]] inline T get(EeCtx* c, Field<T> f, u32 rec) {
    return f.get(c, rec);
}
template <class T>
[[gnu::always_inline]] inline T get(WalkMem* m, Field<T> f, u32 rec) {
    if (const u8* h = m->in_window<T>(f.at(rec))) return rt_load_<T>(h);
    return f.get(m->c, rec);
}

// MSF_MsgCopyLetter's body on its arguments: the letter at p (one byte or
// a double-byte pair) copied to `out` when there is one, its byte count to
// `bytes`, a space counted in `spaces` when both are given; 1 for a letter.
template <class M>
[[gnu::always_inline]] inline s32 copy_letter_body(M m, u32 p, u32 out, u32 bytes, u32 spaces) {
    u8 b = text(m, p);
    if (is_single(b)) {
        if (out) st<u8>(m, out, b);
        st<s32>(m, bytes, 1);
        if (out && b == 0x20 && spaces) st<s32>(m, spaces, add32(ld<s32>(m, spaces), 1));
        ret(m, 1);
        return 1;
    }
    if (is_first(b)) {
        u8 b1 = text(m, p + 1);
        if (out) {
            st<u8>(m, out, b);
            st<u8>(m, out + 1, b1);
        }
        st<s32>(m, bytes, 2);
        if (out && b == 0x81 && b1 == 0x40 && spaces) st<s32>(m, spaces, add32(ld<s32>(m, spaces), 1));
        ret(m, 1);
        return 1;
    }
    if (out) st<u8>(m, out, b);
    st<s32>(m, bytes, 1);
    ret(m, 0);
    return 0;
}

// MSF_MsgMeasureLetter's body on its arguments: the letter at p (n bytes)
// advances the column and x words; a tab (not a letter) moves them to its
// stops. The width.
template <class M>
[[gnu::always_inline]] inline s32 measure_letter_body(EeCtx* c, M m, const MsfLayout& L, u32 w, u32 p, s32 letter,
                                                      s32 n, u32 col, u32 xa) {
    u32 opt = get(m, W::option, w);
    if (letter == 0) {
        if (text(m, p) == 0x09) {
            if (opt & MSF_OPT_PROPORTIONAL) {
                s32 s = get(m, W::spaceAS, w);
                s32 t = get(m, W::tabStop, w);
                if (t == 0) t = 1;  // a tab stop of 0 would divide by zero: taken as one space
                s32 k = fpu_cvt_w(fpu_add(fpu_div(fpu_cvt_s(ld<s32>(m, xa)), fpu_cvt_s(s)), 0.5f));
                k = sub32(add32(k, t), div_r(c, k, t));
                st<s32>(m, xa, mul32(k, s));
            }
            s32 cv = ld<s32>(m, col);
            st<s32>(m, col, add32(sub32(cv, div_r(c, cv, 4)), 4));
        }
        ret(m, 0);
        return 0;
    }
    s32 wd = 0;
    if (!(opt & MSF_OPT_PROPORTIONAL)) {
        u8 b = text(m, p);
        if (n == 1) {
            if (b == 0x20) wd = get(m, W::spaceAS, w);
            if (opt & MSF_OPT_AS_DOUBLE) {
                n = 2;
                if (b == 0x20) wd = get(m, W::spaceSJ, w);
            }
        } else if (b == 0x81 && text(m, p + 1) == 0x40) {
            wd = get(m, W::spaceSJ, w);
        }
        if (wd == 0) wd = mul32(get(m, W::glyphWAS, w), n);
    } else {
        u32 code = text(m, p);
        if (n != 1) code = code << 8 | text(m, p + 1);
        sync(m);
        wd = call<s32>(c, L.at(c, L.measure_letter), L.at(c, L.glyph_width), w, code);
    }
    st<s32>(m, xa, add32(ld<s32>(m, xa), wd));
    st<s32>(m, col, add32(ld<s32>(m, col), n));
    ret(m, wd);
    return wd;
}

// The walk's letter helpers: whether the table holds the image's own at
// each one's row, under the tables' generation and the load base it was
// asked with. A row the image does not know holds none: the call through it
// stops.
struct OwnHelpers {
    u32 base, gen;
    bool asked, copy_held, measure_held;
};
[[gnu::noinline]] OwnHelpers own_helpers(EeCtx* c, const MsfLayout& L, u32 gen, GuestFn copy, GuestFn measure) {
    return {*L.base, gen, true, L.copy_letter.known() && rt_holds(L.at(c, L.copy_letter), copy),
            L.measure_letter.known() && rt_holds(L.at(c, L.measure_letter), measure)};
}

// A letter search's resume point. The drawing asks the walk for each letter
// of a page in turn, each search walking from the text's start; a search
// that found its letter keeps the walk's state there (where the letter
// starts, the walk's counts, the frame's words) with everything the walk
// read on the way: the window's record, the text's bytes, the code table's
// words it looked up, the load base and the function table's generation. A
// later search of the same text, from the same window and frame, for that
// letter or one after it, takes the walk up from there when all of that is
// unchanged, and leaves guest memory and the registers as the whole walk
// would. It is kept only for the plain walk that runs the image's own
// letter helpers with fixed-width letters, writes nothing but its frame and
// ran no handler: nothing else it read could have changed its way.
struct SearchResume {
    static constexpr u32 TEXT_MAX = 1024, CODES = 0xFF - 0xEA;
    bool valid = false;
    u32 w = 0, text = 0, fa = 0, base = 0, gen = 0, at = 0, text_len = 0, codes = 0;
    s32 letters = 0, widest = 0, lines = 0, most = 0, beyond = 0, name_letters = 0;
    bool name_counting = false, pending = false, end_room = false, second_byte = false;
    u8 frame[WalkMem::FRAME];
    u8 window[W::SIZE];
    u8 text_bytes[TEXT_MAX];
    u32 code_words[CODES];
};
// Each host thread runs one guest thread's walks at a time: its own record.
thread_local SearchResume search_resume;

}  // namespace

// (w, letter, out or 0, -, bytes, spaces or 0) -> 1 for a letter.
void MSF_MsgCopyLetter_body(EeCtx* c, const MsfLayout&) {
    copy_letter_body(c, arg(c, 1), arg(c, 2), arg(c, 4), arg(c, 5));
}

// (w, letter, is-letter, bytes, column address, x address) -> width.
void MSF_MsgMeasureLetter_body(EeCtx* c, const MsfLayout& L) {
    measure_letter_body(c, c, L, arg(c, 0), arg(c, 1), arg<s32>(c, 2), arg<s32>(c, 3), arg(c, 4), arg(c, 5));
}

// (w, code) -> the advance width of the glyph.
void MSF_MsgGlyphWidth_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0);
    u16 code = arg<u16>(c, 1);
    u32 self = L.at(c, L.glyph_width);
    u32 opt = W::option.get(c, w);
    u32 entry = call<u32>(c, self, addr_of::FSF_GetCurrentImage, (u32)W::fontId.get(c, w));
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
        s32 i = call<s32>(c, self, addr_of::FSF_BSearchSJ_asm, (u32)code, t + 2, (u32)n);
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
    const u32 text0 = p;
    GuestFrame f(c, WalkMem::FRAME);
    const u32 fa = f.addr();
    const u32 col = fa + WalkMem::COL, xa = fa + WalkMem::X, bytes = fa + WalkMem::BYTES, scratch = fa + WalkMem::COPY;
    WalkMem walk(c, fa, w, p, self);
    WalkMem* const m = &walk;
    st<s32>(m, col, 0);
    st<s32>(m, xa, 0);
    if (indent) st<s32>(c, indent, 0);
    u32 opt = get(m, W::option, w);
    s32 area = get(m, W::areaW, w);
    s32 page_lines = get(m, W::lines, w);
    s32 widest = 0, lines = 1, most = 0, beyond = 0, letters = 0, name_letters = 0, k = 0;
    bool name_counting = false, pending = false, end_room = true;
    // The steps are compiled twice: for a walk without the wrap, the name on
    // every page and an indent (most texts), where the tests of those fall
    // away, and for any walk.
    const bool plain = !(opt & (MSF_OPT_WRAP | MSF_OPT_NAME_EVERY_PAGE)) && indent == 0;
    auto steps = [&](auto is_plain) __attribute__((always_inline)) {
        if constexpr (decltype(is_plain)::value) {
            opt &= ~(MSF_OPT_WRAP | MSF_OPT_NAME_EVERY_PAGE);  // as they are: clear
            indent = 0;
        }
        const bool search = (stop & 0x80000000u) != 0;
        const s32 wanted = (s32)(stop & 0x7FFFFFFFu);
        // A letter search that may keep its resume point or take one up
        // (see SearchResume), and what the walk did that it must know of.
        const bool resumable = decltype(is_plain)::value && search && line_out == 0 && last == 0 &&
                               !(opt & MSF_OPT_PROPORTIONAL) && m->fh && m->wh && m->th;
        u32 codes_used = 0;  // the code table's entries looked up, a bit each
        bool second_byte = false, called_out = false;
        // The steps below are inlined into the walk's loop and take the
        // walk's record as an argument, so that its words stay in registers.
        //
        // Which letter helpers the table holds, asked at the first letter and,
        // once other code may have run, asked again where the tables or the
        // load base changed since.
        auto own_check = [&](OwnHelpers& own, WalkMem* m) __attribute__((always_inline)) {
            if (__builtin_expect(!m->others_ran, 1)) return;
            m->others_ran = false;
            const u32 g = rt_functab_gen.load(std::memory_order_relaxed);
            if (!own.asked || g != own.gen || *L.base != own.base)
                own = own_helpers(c, L, g, own_copy_letter, own_measure_letter);
        };
        // The walk's result, once the kept registers are in the context.
        auto done = [&](WalkMem* m, s32 v) __attribute__((always_inline)) {
            sync(m);
            ret(c, v);
        };

        // The letter helpers' calls. While the table holds the image's own
        // helper at its row, the helper's body runs in place of the call.
        OwnHelpers own{};
        auto copy_letter = [&](WalkMem* m, u32 q) __attribute__((always_inline)) -> s32 {
            own_check(own, m);
            if (!own.copy_held) {
                sync(m);
                called_out = true;
                return call<s32>(c, self, L.at(c, L.copy_letter), w, q, scratch, 0u, bytes, 0u);
            }
            m->enter_copy(q);
            return copy_letter_body(m, q, scratch, bytes, 0);
        };
        // After a copy through its call the table may hold other helpers.
        auto measure_letter = [&](WalkMem* m, u32 q, s32 flag, s32 n) __attribute__((always_inline)) -> s32 {
            own_check(own, m);
            if (!own.measure_held) {
                sync(m);
                called_out = true;
                return call<s32>(c, self, L.at(c, L.measure_letter), w, q, flag, n, col, xa);
            }
            m->enter_measure(q, flag, n);
            const s32 r = measure_letter_body(c, m, L, w, q, flag, n, col, xa);
            m->ra_kept = true;  // where a body that called out leaves ra, as the call does
            return r;
        };

        // The word-wrap test after the letter at `at`: 1 when the next word does not fit.
        auto word_over = [&](WalkMem* m, u32 at) __attribute__((always_inline)) -> s32 {
            const s32 column = ld<s32>(m, col), x = ld<s32>(m, xa);
            sync(m);
            return call<s32>(c, self, L.at(c, L.word_over), w, at, scratch, column, x);
        };

        // The search's resume point at the letter found at q (n bytes).
        auto keep_resume = [&](WalkMem* m, u32 q, u32 n) {
            SearchResume& r = search_resume;
            r.valid = false;
            const u64 len = (u64)(q - text0) + n;
            // Compared as host bytes, so that a view through a mirror of RAM
            // counts as the same bytes.
            if (m->polled || called_out || len > SearchResume::TEXT_MAX || len > m->tn ||
                !host_apart(m->th, (u32)len, m->fh, WalkMem::FRAME) || !host_apart(m->wh, W::SIZE, m->fh, WalkMem::FRAME))
                return;
            r.w = w, r.text = text0, r.fa = fa, r.base = *L.base;
            r.gen = rt_functab_gen.load(std::memory_order_relaxed);
            r.at = q, r.text_len = (u32)len, r.codes = codes_used;
            r.letters = letters, r.widest = widest, r.lines = lines, r.most = most, r.beyond = beyond;
            r.name_letters = name_letters, r.name_counting = name_counting, r.pending = pending;
            r.end_room = end_room, r.second_byte = second_byte;
            std::memcpy(r.frame, m->fh, WalkMem::FRAME);
            std::memcpy(r.window, m->wh, W::SIZE);
            std::memcpy(r.text_bytes, m->th, (size_t)len);
            for (u32 i = 0; i < SearchResume::CODES; i++)
                if (codes_used >> i & 1) r.code_words[i] = jump_word(c, L.at(c, L.ly_table), i);
            r.valid = true;
        };
        // Takes the walk up at the resume point when it holds for this
        // search: the frame's words as the walk left them there.
        auto take_resume = [&](WalkMem* m) {
            const SearchResume& r = search_resume;
            if (!r.valid || r.w != w || r.text != text0 || r.fa != fa || wanted < r.letters || r.base != *L.base ||
                r.gen != rt_functab_gen.load(std::memory_order_relaxed) ||
                std::memcmp(r.window, m->wh, W::SIZE) != 0 || std::memcmp(r.text_bytes, m->th, r.text_len) != 0)
                return;
            for (u32 i = 0; i < SearchResume::CODES; i++)
                if ((r.codes >> i & 1) && jump_word(c, L.at(c, L.ly_table), i) != r.code_words[i]) return;
            p = r.at, codes_used = r.codes, second_byte = r.second_byte;
            letters = r.letters, widest = r.widest, lines = r.lines, most = r.most, beyond = r.beyond;
            name_letters = r.name_letters, name_counting = r.name_counting, pending = r.pending;
            end_room = r.end_room;
            // The words the walk writes: the column, x and byte count, and
            // the letter's copy (its second byte once a pair was copied).
            std::memcpy(m->fh + WalkMem::COL, r.frame + WalkMem::COL, WalkMem::BYTES + 4 - WalkMem::COL);
            m->fh[WalkMem::COPY] = r.frame[WalkMem::COPY];
            if (second_byte) m->fh[WalkMem::COPY + 1] = r.frame[WalkMem::COPY + 1];
        };

        // One letter or other byte at *q (of the text or of an inserted string):
        // true when the walk ends with the code of the searched letter.
        auto lay_letter = [&](WalkMem* m, u32& q, bool inserted, s32* found) __attribute__((always_inline)) -> bool {
            s32 flag = copy_letter(m, q);
            s32 n = ld<s32>(m, bytes);
            second_byte |= n == 2;
            if (search && flag && letters == wanted) {
                u32 code = text(m, q);
                if (n == 2) code = code << 8 | text(m, q + 1);
                *found = (s32)code;
                if (resumable && !inserted) keep_resume(m, q, (u32)n);
                return true;
            }
            letters += flag;
            if (name_counting) name_letters += flag;
            s32 x_before = ld<s32>(m, xa);
            s32 width = measure_letter(m, q, flag, n);
            q += (u32)n;
            if ((opt & MSF_OPT_WRAP) && (opt & MSF_OPT_WHOLE_WORDS) && word_over(m, q - (u32)n) == 1) {
                if (inserted) {
                    st<u8>(m, scratch, 0x0A);
                    st<s32>(m, col, 0);
                    st<s32>(m, xa, 0);
                    lines++;
                } else {
                    pending = true;
                }
            } else if (opt & MSF_OPT_WRAP) {
                s32 xx = ld<s32>(m, xa);
                if (indent && (beyond == 0 || (opt & MSF_OPT_NAME_EVERY_PAGE))) xx = add32(xx, ld<s32>(c, indent));
                // A letter wider than an empty line stays on it: laying it out
                // again on the next line would never end.
                if (xx > area && x_before > 0) {
                    if (xx - width > widest) {
                        widest = xx - width;
                        if (beyond != 0 && indent && !(opt & MSF_OPT_NAME_EVERY_PAGE)) st<s32>(c, indent, 0);
                    }
                    lines++;
                    st<s32>(m, col, 0);
                    st<s32>(m, xa, 0);
                    q -= (u32)n;
                    letters -= flag;
                }
            }
            return false;
        };

        if (resumable) take_resume(m);
        for (;;) {
            if (last) st<u32>(c, last, p);
            u8 b = text(m, p);
            s32 beyond_before = beyond;
            if (b >= 0xE9) {
                sync(m);
                if ((u32)b == stop || b == 0xFF) {
                    if (line_out) st<s32>(c, line_out, most);
                    return ret(c, widest <= MSF_WIDTH_MAX ? widest : MSF_WIDTH_MAX);
                }
                p++;
                if (b != 0xE9) {
                    codes_used |= 1u << (b - 0xEAu);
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
                        st<s32>(m, col, 0);
                        st<s32>(m, xa, 0);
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
                                while (text(m, s) != 0) {
                                    s32 code;
                                    if (lay_letter(m, s, true, &code)) return done(m, code);
                                    preempt(m);
                                }
                            }
                        }
                        p += 2;
                    } else return jump(c, to);
                }
            } else {
                s32 code;
                if (lay_letter(m, p, false, &code)) return done(m, code);
            }
            // After every letter, byte or code.
            u8 next = text(m, p);
            if (get(m, MSF_MsgCursorSlot::kind, w + W::edCur) != -1 && end_room && (next == 0xFD || next == 0xFF))
                st<s32>(m, xa, add32(ld<s32>(m, xa), END_CURSOR_ROOM));
            bool use_indent = beyond != 0 && indent && !(opt & MSF_OPT_NAME_EVERY_PAGE);
            s32 e = use_indent ? ld<s32>(c, indent) : 0;
            s32 x = ld<s32>(m, xa);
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
                st<s32>(m, col, 0);
                lines++;
                st<s32>(m, xa, 0);
                pending = false;
            }
            preempt(m);
        }
    };
    if (plain) return steps(std::true_type{});
    steps(std::false_type{});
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

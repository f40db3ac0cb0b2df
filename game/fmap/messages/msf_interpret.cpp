// The message interpreter: one pass a frame over the current page into the
// page buffer, up to the letters allowed so far, acting on the control
// codes; and the output of inserted texts.
#include <atomic>
#include <cstring>

#include "game/fmap/messages/msf_text.h"
#include "game/guest_memory.h"

using W = MSF_MsgWnd;

namespace {

// The same state word as in the frame and input steps, partly under other names: ST_HOLD is
// ST_PAGE_WAIT there, ST_CHOICE_SHOWN is ST_HELD, ST_FADE_KEEP is ST_FADE_OUT, and ST_CONFIRMED is
// the upper bit of ST_CHOSEN. A changed value must be changed on both sides.
constexpr u32 ST_NAME_SAVED = 0x80, ST_SOUND_ASKED = 0x100, ST_FADE_KEEP = 0x2000, ST_WAIT_HOLD1 = 0x4000,
              ST_LETTER_FADE = 0x8000, ST_FAST = 0x00400000, ST_SKIP = 0x00800000,
              ST_CHOICE_SHOWN = 0x01000000, ST_NEW_PAGE = 0x04000000, ST_HOLD = 0x10000000,
              ST_CONFIRMED = 0x20000000, ST_END_CLOSE = 0x00200000;
constexpr u32 OPT_FAST_KEYS = 0x02000000, OPT_END_CLOSE = 0x00200000;
// Lengths of the opening and closing sequences, which are copied to the page buffer byte for byte;
// CLOSE_LEN is also the room reserved for each open one.
constexpr u32 CLOSE_LEN = 5, OPEN_LEN = 12, NAME_SAVE_MAX = 58, WAIT_RECS = 20;
// Compared directly in the loops for names and choice items; the main loop goes through the jump
// table instead.
constexpr u8 CODE_OPEN = 0xFC, CODE_CLOSE = 0xFB, CODE_INSERT = 0xF6, CODE_NAME_END = 0xF1,
             CODE_ITEM_END = 0xF3, CODE_END = 0xFF;

void state_or(EeCtx* c, u32 w, u32 bits) { W::state.set(c, w, W::state.get(c, w) | bits); }
void state_clear(EeCtx* c, u32 w, u32 bits) { W::state.set(c, w, W::state.get(c, w) & ~bits); }
// Parameters lie unaligned in the text, so the float is built from single bytes, lowest first: 00
// 00 80 3F gives 1.0.
float param_f32(EeCtx* c, u32 p) {
    u32 bits = ld<u8>(c, p) | (u32)ld<u8>(c, p + 1) << 8 | (u32)ld<u8>(c, p + 2) << 16 | (u32)ld<u8>(c, p + 3) << 24;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
u16 param_u16(EeCtx* c, u32 p) { return (u16)(ld<u8>(c, p) | ld<u8>(c, p + 1) << 8); }
// The bytes an insertion must leave free at the page buffer's end: the
// interpreter's closing sequences for the sequences open at the insertion.
std::atomic<u32> insert_room_kept{0};

}  // namespace

// (w, parameter, output, budget, insertion number, letters, spaces, column,
// x, lines, stop flag or 0) -> the new output position.
void MSF_MsgInsertText_body(EeCtx* c, const MsfLayout& L) {
    // Asks the window's callback for a number or a string and lays it out like page text. The
    // letter count, spaces, column, x and lines are addresses in the caller's frame, updated in
    // place so that the caller's layout continues from them.
    u32 w = arg(c, 0), q = arg(c, 1), o = arg(c, 2);
    s32 budget = arg<s32>(c, 3), k = arg<s32>(c, 4);
    u32 letters = arg(c, 5), spaces = arg(c, 6), col = arg(c, 7), xa = arg(c, 8), lines = arg(c, 9),
        stop = arg(c, 10);
    u32 self = L.at(c, L.insert_text);
    // Cleared before any early return, because the caller tests it after the call.
    if (stop) st<s32>(c, stop, 0);
    u32 cb = W::cbInsert.get(c, w);
    if (cb == 0) return ret(c, o);
    u32 end = L.at(c, L.page_buffer_end);
    const u32 kept = insert_room_kept.load();
    // Two open sequences keep 10 bytes free. If the buffer is no larger than the room kept, the
    // end becomes its start and nothing fits.
    end = end - L.at(c, L.page_buffer) > kept ? end - kept : L.at(c, L.page_buffer);
    GuestFrame f(c, 8);
    u32 word = f.addr(0), bytes = f.addr(4);
    st<u32>(c, word, 0);
    // The callback leaves its answer in word: result 1 means the address of a number, 0 the
    // address of a string, and anything else inserts nothing.
    s32 r = call<s32>(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), (u32)param_u16(c, q), k, word);
    u32 s;
    if (r == 1) {
        // A number is printed in place; a position too near the buffer's end
        // takes none (at most 11 characters and the zero).
        if (o + 12 > end) return ret(c, o);
        vcall<s32>(c, self, libc::sprintf, o, L.at(c, L.num_format), ld<s32>(c, ld<u32>(c, word)));
        // The digits already stand at the output, so the loop below runs over them in place to
        // count, measure and wrap them.
        s = o;
    } else if (r == 0) {
        s = ld<u32>(c, word);
    } else {
        return ret(c, o);
    }
    u32 opt = W::option.get(c, w);
    u16 area = W::areaW.get(c, w);
    while (ld<u8>(c, s) != 0) {
        if (o + 2 >= end) break;  // the page buffer is full
        // The return value is what the letter adds to the letter count; its length in bytes comes
        // back through bytes.
        s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, s, o, 0u, bytes, spaces);
        s32 n = ld<s32>(c, bytes);
        st<s32>(c, letters, add32(ld<s32>(c, letters), flag));
        s32 x_before = ld<s32>(c, xa);
        call(c, self, L.at(c, L.measure_letter), w, s, flag, n, col, xa);
        o += (u32)n;
        s += (u32)n;
        bool new_line = false;
        if ((opt & MSF_OPT_WRAP) && (opt & MSF_OPT_WHOLE_WORDS) &&
            call<s32>(c, self, L.at(c, L.word_over), w, s - (u32)n, o, ld<s32>(c, col), ld<s32>(c, xa)) == 1) {
            // The letter just copied stays where it is and the line break follows it.
            st<u8>(c, o, 0x0A);
            o++;
            new_line = true;
        } else if (opt & MSF_OPT_WRAP) {
            s32 xx = ld<s32>(c, xa);
            if (W::nameLetters.get(c, w) != 0) xx = add32(xx, 10);
            // With a name shown, 10 is added to x: in an area of 200, an x of 195 counts as 205
            // and wraps. The test on x_before leaves an overwide letter on an empty line; without
            // it that letter would be taken back again and again.
            if (xx > (s32)area && x_before > 0) {
                // Takes the letter back from source, output and count, so that it is read again on
                // the new line.
                s -= (u32)n;
                o -= (u32)n;
                st<s32>(c, letters, sub32(ld<s32>(c, letters), flag));
                new_line = true;
            }
        }
        if (new_line) {
            st<s32>(c, col, 0);
            st<s32>(c, xa, 0);
            // A result of 0 means the page takes no further line.
            if (call<s32>(c, self, L.at(c, L.next_line), w, s, lines) == 0) {
                // Letters shown in an earlier pass must not set up the next page a second time.
                if (ld<s32>(c, letters) >= W::letterNum.get(c, w)) {
                    state_or(c, w, ST_HOLD);
                    // If layout returns 0 here, the stop flag stays 0 and the caller reads on
                    // after the insertion.
                    if (call<s32>(c, self, L.at(c, L.layout), w, q + 2, 0xFFu, 0u, 0u, 0u, 0u) == 0)
                        return ret(c, o);
                    // The next page starts after the insertion's two parameter bytes, so the rest
                    // of the inserted text is not carried over.
                    W::nextText.set(c, w, q + 2);
                    W::phase.set(c, w, 1);
                }
                if (stop) st<s32>(c, stop, 1);
                return ret(c, o);
            }
        }
        // Without a stop flag, as for names, the budget does not cut the insertion short.
        if (ld<s32>(c, letters) >= budget && stop) {
            st<s32>(c, stop, 1);
            return ret(c, o);
        }
        preempt(c);
    }
    ret(c, o);
}

// (w): one pass over the current page.
void MSF_MsgInterpret_body(EeCtx* c, const MsfLayout& L) {
    // Each pass rebuilds the page buffer from the page's start and counts letters anew. The budget
    // decides how far it gets, and the previous pass's count tells which codes have already acted.
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.interpret);
    GuestFrame f(c, 0x30);
    u32 col = f.addr(0), xa = f.addr(4), lines = f.addr(8), spaces = f.addr(12), bytes = f.addr(16),
        stopf = f.addr(20), letters_a = f.addr(24), last = f.addr(28), name_a = f.addr(32);
    // These slots are passed by address and updated by the called functions, so they must start at
    // zero.
    for (u32 i = 0; i < 0x30; i += 4) st<u32>(c, f.addr(i), 0);
    const u32 buf = L.at(c, L.page_buffer), end = L.at(c, L.page_buffer_end);
    const u32 close_seq = L.at(c, L.close_seq);
    u32 out = buf;
    s32 letters = 0, open = 0, depth = 0, k = 0;
    bool stop = false;

    // 1-2: a new page resets the page fields.
    if (W::state.get(c, w) & ST_NEW_PAGE) {
        // Cleared before the reset, so that one request resets the page once.
        state_clear(c, w, ST_NEW_PAGE);
        call(c, self, L.at(c, L.reset_text), w, 0u);
    }
    u32 opt = W::option.get(c, w);
    if (opt & OPT_FAST_KEYS) {
        if (ld<u16>(c, L.at(c, L.key_word)) & W::trig.get(c, w + 12)) state_or(c, w, ST_FAST);
        else state_clear(c, w, ST_FAST);
    }
    float s = W::speed.get(c, w);
    if (W::state.get(c, w) & ST_FAST) s = fpu_mul(s, 8.0f);
    // A held page or a running wait must not save up letters, or they would appear in one burst
    // afterwards.
    if (!(W::state.get(c, w) & ST_HOLD) && W::waitCount.get(c, w) == 0)
        W::letterAcc.set(c, w, fpu_add(W::letterAcc.get(c, w), s));
    // The fraction stays in the accumulator: speed 0.5 yields one more letter every two passes.
    s32 budget = fpu_cvt_w(W::letterAcc.get(c, w));
    // Speed 0 and a skip both show the page at once, up to a page break, wait or other stop.
    if (s == 0.0f || (W::state.get(c, w) & ST_SKIP)) budget = 65535;
    const s32 prev = W::letterNum.get(c, w);
    u32 p = W::pageText.get(c, w);
    // Later pages begin with the saved name on a line of its own. Its letters are added to both
    // count and budget, so it appears whole and takes no typing time.
    if (W::pageNo.get(c, w) != 0 && (W::state.get(c, w) & ST_NAME_SAVED)) {
        u32 n = 0;
        for (; n < NAME_SAVE_MAX && ld<u8>(c, W::nameSave + w + n) != 0; n++)
            st<u8>(c, out + n, ld<u8>(c, w + W::nameSave + n));
        out += n;
        st<u8>(c, out++, 0x0A);
        W::indent.set(c, w, 10);
        letters = W::nameLetters.get(c, w);
        st<s32>(c, lines, 1);
        budget = add32(budget, letters);
    } else {
        W::nameLetters.set(c, w, 0);
    }

    // With 30 letters shown last time, a code after letter 12 has already acted and is passed
    // over. A code exactly at 30 still counts as new in repeated passes, which is why some codes
    // keep a flag or counter.
    auto anew = [&] { return letters >= prev; };
    // Room for n more bytes with the closing sequences of `opens` open
    // sequences and the zero after them.
    auto fits = [&](u32 n, s32 opens) { return out + n + CLOSE_LEN * (u32)(opens > 0 ? opens : 0) + 1 <= end; };
    auto put_seq = [&](u32 from, u32 n) {
        copy_bytes(c, out, from, n);
        out += n;
    };
    auto insert = [&](u32 q, u32 count_a, u32 stop_a, s32 opens) {
        st<s32>(c, letters_a, letters);
        // The insertion learns through this variable how much room to leave; it is reset right
        // after the call so that it does not affect other calls.
        insert_room_kept.store(CLOSE_LEN * (u32)(opens > 0 ? opens : 0));
        out = call<u32>(c, self, L.at(c, L.insert_text), w, q, out, budget, k, count_a, spaces, col, xa, lines,
                        stop_a);
        insert_room_kept.store(0);
        // Numbers the insertions within the pass, so the callback can tell them apart.
        k++;
        // A name's insertions count in name_a, so the main count is taken over just when it was
        // the one passed.
        if (count_a == letters_a) letters = ld<s32>(c, letters_a);
        if (stop_a && ld<s32>(c, stop_a) != 0) stop = true;
    };
    // The page code at p (also a page filled at a line break).
    auto page = [&]() {
        // The break was already reached by an earlier pass; this one ends without setting up the
        // next page again.
        if (!anew()) {
            stop = true;
            return;
        }
        state_or(c, w, ST_HOLD);
        // When layout returns 0 for the end code, no next page is recorded and the main loop reads
        // on from p.
        if (call<s32>(c, self, L.at(c, L.layout), w, p, 0xFFu, 0u, 0u, 0u, 0u) == 0) return;
        // When layout returns 0 for the page code, the next page starts just behind the position
        // it reported, so that code does not cause another break.
        if (call<s32>(c, self, L.at(c, L.layout), w, p, 0xFDu, 0u, 0u, 0u, last) == 0) p = ld<u32>(c, last) + 1;
        W::nextText.set(c, w, p);
        W::phase.set(c, w, 1);
        stop = true;
    };
    auto new_line = [&]() {
        // Column and x restart before the line is counted; if there is no line left, the break
        // becomes a page break.
        st<s32>(c, col, 0);
        st<s32>(c, xa, 0);
        if (call<s32>(c, self, L.at(c, L.next_line), w, p, lines) == 0) page();
    };
    // One letter (or other byte) of the text: copied, measured and wrapped;
    // true when it took a new line.
    auto letter = [&]() -> bool {
        if (!fits(2, open)) {
            stop = true;  // the page buffer is full
            return false;
        }
        s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, p, out, 0u, bytes, spaces);
        s32 n = ld<s32>(c, bytes);
        letters += flag;
        s32 x_before = ld<s32>(c, xa);
        call(c, self, L.at(c, L.measure_letter), w, p, flag, n, col, xa);
        p += (u32)n;
        out += (u32)n;
        if ((opt & MSF_OPT_WRAP) && (opt & MSF_OPT_WHOLE_WORDS) &&
            call<s32>(c, self, L.at(c, L.word_over), w, p - (u32)n, out, ld<s32>(c, col), ld<s32>(c, xa)) == 1) {
            // The letter stays on the old line, and reading goes on behind it.
            st<u8>(c, out++, 0x0A);
            new_line();
            return true;
        }
        if (opt & MSF_OPT_WRAP) {
            s32 xx = ld<s32>(c, xa);
            if (W::nameLetters.get(c, w) != 0) xx = add32(xx, 10);
            // A letter wider than an empty line stays on it.
            if (xx > (s32)W::areaW.get(c, w) && x_before > 0) {
                // The letter is taken back from source, output and count, and is read again on the
                // new line.
                p -= (u32)n;
                out -= (u32)n;
                letters -= flag;
                new_line();
                return true;
            }
        }
        return false;
    };

    while (!stop && letters < budget) {
        u8 b = ld<u8>(c, p);
        // Bytes below 0xE9 are text; the rest are codes.
        if (b < 0xE9) {
            letter();
            preempt(c);
            continue;
        }
        p++;
        // The table runs from 0xE9, so 0xFF is entry 22. Its target is compared with the known
        // labels, and p already stands on the code's parameters.
        u32 to = jump_word(c, L.at(c, L.in_table), b - 0xE9u);
        if (to == L.label(c, L.in_end)) {
            // Status 2 is what the input step takes as the end of the message.
            W::status.set(c, w, 2);
            W::phase.set(c, w, 3);
            state_or(c, w, ST_HOLD | ((opt & OPT_END_CLOSE) ? ST_END_CLOSE : 0));
            stop = true;
        } else if (to == L.label(c, L.in_newline)) {
            if (fits(1, open)) st<u8>(c, out++, 0x0A);
            new_line();
        } else if (to == L.label(c, L.in_page)) {
            page();
        } else if (to == L.label(c, L.in_open)) {
            // Asks for the sequence and its own closing, hence open + 1; otherwise a full buffer
            // could not close it.
            if (!fits(OPEN_LEN, open + 1)) stop = true;
            else {
                put_seq(p, OPEN_LEN);
                open++;
                p += OPEN_LEN;
            }
        } else if (to == L.label(c, L.in_close)) {
            // An open sequence has its closing room reserved already; an unmatched one must find
            // room. The count may go below zero, which the room checks treat as none.
            if (open > 0 || fits(CLOSE_LEN, 0)) put_seq(p, CLOSE_LEN);
            open--;
            p += CLOSE_LEN;
        } else if (to == L.label(c, L.in_speed)) {
            if (depth < 4) {
                // The speed outlives the pass, so a replayed code would save the changed speed;
                // the slot is filled just while it is 0. Beyond four levels the parameter is
                // skipped without effect.
                if (W::speedStack.get(c, w + 4u * depth) == 0.0f)
                    W::speedStack.set(c, w + 4u * depth, W::speed.get(c, w));
                depth++;
                W::speed.set(c, w, param_f32(c, p));
            }
            p += 4;
        } else if (to == L.label(c, L.in_speed_back)) {
            if (depth >= 1) {
                depth--;
                float v = W::speedStack.get(c, w + 4u * depth);
                if (v != 0.0f) W::speed.set(c, w, v);
            }
        } else if (to == L.label(c, L.in_wait)) {
            if (anew()) {
                // Loaded once and then counted down by one per pass: with 3, two passes stop here
                // and the third reads on.
                if (W::waitCount.get(c, w) == 0) W::waitCount.set(c, w, param_u16(c, p));
                u32 st_ = W::state.get(c, w);
                // At speed 0 the countdown itself waits while either of these state bits is set.
                if (W::speed.get(c, w) == 0.0f && (st_ & (ST_WAIT_HOLD1 | ST_LETTER_FADE))) {
                    stop = true;
                } else {
                    u16 left = (u16)(W::waitCount.get(c, w) - 1);
                    W::waitCount.set(c, w, left);
                    if (left == 0) {
                        s16 n = W::waitNum.get(c, w);
                        // At most 20 waits are recorded; a further one still ends normally but
                        // leaves no record.
                        if (n >= 0 && (u32)n < WAIT_RECS) {
                            W::waitRec.set(c, w + 4u * (u32)n, (u16)letters);
                            W::waitRec.set(c, w + 4u * (u32)n + 2, W::fadeSteps.get(c, w + 6));
                            W::fadeSteps.set(c, w + 6, 0);
                            W::waitNum.set(c, w, (s16)(n + 1));
                        }
                    } else {
                        stop = true;
                    }
                }
            }
            p += 2;
        } else if (to == L.label(c, L.in_insert)) {
            insert(p, letters_a, stopf, open);
            p += 2;
        } else if (to == L.label(c, L.in_item)) {
            u8 i = ld<u8>(c, p);
            if (!fits(OPEN_LEN, open + 1)) {
                stop = true;
                continue;
            }
            put_seq(w + W::choiceColor, OPEN_LEN);
            open++;
            // An index beyond the eight positions records nothing.
            if (i < 8) W::choicePos.set(c, w + i, (u8)(letters - ld<s32>(c, spaces)));
            p += 1;
            while (!stop) {
                u8 t = ld<u8>(c, p);
                if (t == CODE_ITEM_END || t == CODE_END) break;  // left for the main loop
                if (t < 0xE9) {
                    // A new line leaves the item loop, and the main loop reads the rest.
                    if (letter()) break;
                    // The outer loop's budget test is not reached from in here.
                    if (letters >= budget) stop = true;
                } else if (t == CODE_INSERT) {
                    insert(p + 1, letters_a, stopf, open);
                    p += 3;
                } else if (t == CODE_OPEN) {
                    if (!fits(OPEN_LEN, open + 1)) stop = true;
                    else {
                        put_seq(p + 1, OPEN_LEN);
                        open++;
                        p += 1 + OPEN_LEN;
                    }
                } else if (t == CODE_CLOSE) {
                    if (open > 0 || fits(CLOSE_LEN, 0)) put_seq(p + 1, CLOSE_LEN);
                    open--;
                    p += 1 + CLOSE_LEN;
                } else {
                    p++;
                }
                preempt(c);
            }
        } else if (to == L.label(c, L.in_choice)) {
            if (open > 0 || fits(CLOSE_LEN, 0)) put_seq(close_seq, CLOSE_LEN);
            open--;
            u8 cn = ld<u8>(c, p);
            bool wait = false;
            if (anew()) {
                // Tested first because the input step has zeroed the choice count; the last branch
                // would otherwise offer the same choice again.
                if (W::state.get(c, w) & ST_CONFIRMED) {
                    state_clear(c, w, ST_CONFIRMED);
                    if (W::letterFade.get(c, w) != 0.0f) W::fadeSteps.set(c, w, W::fadeSteps.get(c, w + 2));
                    state_clear(c, w, ST_HOLD | ST_CHOICE_SHOWN);
                    wait = W::choiceNum.get(c, w) != 0;
                } else if (W::choiceNum.get(c, w) != 0) {
                    wait = true;
                } else {
                    // Remembered so that the input step can look at the text behind the choice.
                    W::choiceText.set(c, w, p + 1);
                    // Limits the count to 8 and keeps the key bit: 0x8A becomes 0x88.
                    u8 num = (cn & 0x7F) <= 8 ? cn : (u8)((cn & 0x80) | 8);
                    // A count of 0 with the alternative-key bit is no choice either.
                    if ((num & 0x7F) == 0) num = 0;
                    W::choiceNum.set(c, w, num);
                    wait = num != 0;
                }
            }
            if (wait) {
                // Phase 2 goes with a waiting choice; ST_HOLD keeps the accumulator still until
                // the input step confirms one.
                W::phase.set(c, w, 2);
                if (W::letterFade.get(c, w) != 0.0f && W::fadeSteps.get(c, w + 2) == 0)
                    W::fadeSteps.set(c, w + 2, W::fadeSteps.get(c, w));
                state_or(c, w, ST_HOLD);
                stop = true;
            }
            p += 1;
        } else if (to == L.label(c, L.in_name)) {
            u32 start = out;
            // The speaker's colour is used just when no other sequence is open, and is closed
            // again after the name.
            const bool coloured = open == 0;
            if (coloured) put_seq(w + W::spkColor, OPEN_LEN);
            st<s32>(c, name_a, 0);
            for (;;) {
                u8 t = ld<u8>(c, p);
                // The end code is left for the main loop.
                if (t == CODE_NAME_END || t == CODE_END) break;
                if (!fits(2, open + (coloured ? 1 : 0))) break;
                if (t == CODE_INSERT) {
                    insert(p + 1, name_a, 0, open + (coloured ? 1 : 0));
                    p += 3;
                } else {
                    s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, p, out, 0u, bytes, spaces);
                    u32 n = (u32)ld<s32>(c, bytes);
                    st<s32>(c, name_a, add32(ld<s32>(c, name_a), flag));
                    p += n;
                    out += n;
                }
                preempt(c);
            }
            if (coloured) put_seq(close_seq, CLOSE_LEN);
            if (opt & MSF_OPT_NAME_EVERY_PAGE) {
                st<u8>(c, out, 0);
                // The saved name keeps at most 58 bytes and its zero.
                u32 n = out - start < NAME_SAVE_MAX ? out - start : NAME_SAVE_MAX;
                // The copy includes the colour sequences, so later pages repeat the name as it
                // looked here.
                copy_bytes(c, w + W::nameSave, start, n);
                st<u8>(c, w + W::nameSave + n, 0);
                state_or(c, w, ST_NAME_SAVED);
            }
            s32 nl = ld<s32>(c, name_a);
            // Budget and count rise together: a budget of 10 and a name of 6 give 16 and 6,
            // leaving 10 letters for the text.
            budget = add32(budget, nl);
            W::indent.set(c, w, 10);
            W::nameLetters.set(c, w, (s16)nl);
            letters = add32(letters, nl);
        } else if (to == L.label(c, L.in_fade)) {
            if (anew()) {
                W::letterFade.set(c, w, param_f32(c, p));
                state_or(c, w, ST_LETTER_FADE);
            }
            p += 4;
        } else if (to == L.label(c, L.in_fade_back)) {
            if (anew() && !(W::state.get(c, w) & (ST_LETTER_FADE | ST_FADE_KEEP)))
                W::letterFade.set(c, w, W::fadeIn.get(c, w));
        } else if (to == L.label(c, L.in_fade_out)) {
            // The first fade-out value stays until it is cleared; later codes do not replace it.
            if (anew() && W::msgFadeOut.get(c, w) == 0.0f) W::msgFadeOut.set(c, w, param_f32(c, p));
            p += 4;
        } else if (to == L.label(c, L.in_fade_clear)) {
            if (anew() && (W::state.get(c, w) & 0x1000)) W::msgFadeOut.set(c, w, 0.0f);
        } else if (to == L.label(c, L.in_sound)) {
            u16 prm = param_u16(c, p);
            if (!anew()) {
                // Letters have moved past this code, so the flag is freed for the next sound.
                state_clear(c, w, ST_SOUND_ASKED);
            } else {
                u32 cb = W::cbSound.get(c, w);
                if (cb != 0) {
                    float v = W::speed.get(c, w);
                    // Passes that stay at the same letter must not ask for the sound again.
                    if (!(W::state.get(c, w) & ST_SOUND_ASKED)) {
                        call(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), (u32)prm, 1);
                        state_or(c, w, ST_SOUND_ASKED);
                    }
                    // The callback may change the speed. This pass's gain is then taken back and
                    // the pass ends, so the new speed starts with the next one; if nothing is left
                    // and it is below 1, it is raised to 1.
                    if (W::speed.get(c, w) != v) {
                        float acc = fpu_sub(W::letterAcc.get(c, w), v);
                        W::letterAcc.set(c, w, acc);
                        if (acc == 0.0f && W::speed.get(c, w) < 1.0f) W::speed.set(c, w, 1.0f);
                        stop = true;
                    }
                }
                // Kept for the wait code below, which has no parameter of its own.
                W::soundParam.set(c, w, prm);
            }
            p += 2;
        } else if (to == L.label(c, L.in_sound_wait)) {
            u32 cb = W::cbSound.get(c, w);
            if (anew() && cb != 0) {
                float v = W::speed.get(c, w);
                call(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), (u32)W::soundParam.get(c, w), 0);
                if (W::speed.get(c, w) != v) stop = true;
            }
        } else if (to == L.label(c, L.in_lip)) {
            u32 cb = W::cbPak.get(c, w);
            if (anew() && cb != 0) call(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), (u32)ld<u8>(c, p));
            p += 1;
        } else if (to == L.label(c, L.in_nothing)) {
        } else {
            // Any other target leaves the function here, so the closing steps below are not run.
            return jump(c, to);
        }
        preempt(c);
    }
    // 10: the pass's result, every open sequence closed.
    W::letterNum.set(c, w, (s16)letters);
    // The zero must come before strcat, which finds the end of the text by it.
    st<u8>(c, out, 0);
    // The output position is tracked just for the bound; two open sequences add 10 bytes, and a
    // count of zero or less adds none.
    for (s32 i = 0; i < open && out + CLOSE_LEN + 1 <= end; i++) {
        call(c, self, libc::strcat, buf, close_seq);
        out += CLOSE_LEN;
        preempt(c);
    }
}

// PS_: the stepwise expanders. Begin fills a method's work record from the
// packed file's header and runs one step; Continue runs the next. A step
// spends a budget of input bytes (each byte read costs one; zeros, fills
// and copies from the output are free) and returns the output position
// once the expansion is complete, minus it while it is not. A phase that
// must read first needs one unit left, and otherwise returns with the phase
// unchanged, so that the next step resumes there.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/core/packed.h"
#include "game/main/core/packed_core.h"

namespace {

// Three resumable decoders share one shape: a loop switches on the phase, spends budget through
// Step, and leaves through a done lambda that saves the output position. The guest functions load
// a work record into a PsStepState, run a decoder and store the state back, so an expansion can
// stop in the middle of an item. The phase numbers are written to guest memory, so renumbering one
// would make a stored expansion resume in the wrong place.
enum : u32 { Z_ZERO = 1, Z_COUNT = 2, Z_LIT = 3, Z_TEST = 4 };
enum : u32 { R_CTRL = 0, R_KIND = 1, R_FILL = 2, R_LIT = 3, R_TEST = 4 };
enum : u32 { S_FLAG = 0, S_ITEM = 1, S_B0 = 2, S_B1 = 3, S_CODE = 4, S_RUN = 7, S_LIT = 8 };

// The sliding-window groups taken whole: a flag byte and eight three-byte codes.
constexpr s32 WHOLE_GROUP = 25;

// Binds the resumable state to one call's input, output and budget. The input offset advances in
// the state directly, but the output position lives in o and reaches the state only through the
// decoders' done lambdas.
struct Step {
    PsStepState* s;
    const u8* in;
    size_t in_len;
    PsOut o;
    s32 b;
    bool ended = false;  // a read found the input's end

    Step(PsStepState* st, const u8* i, size_t n, u8* out, u32 lim, s32 budget)
        : s(st), in(i), in_len(n), o{out, lim, std::min(st->out, lim)}, b(budget) {
        // The offset comes from a stored record, so one beyond the input is pulled back to its
        // end; in_len - in then cannot wrap.
        if (s->in > in_len) s->in = (u32)std::min<size_t>(in_len, 0xFFFFFFFFu);
    }
    bool have_input() const { return s->in < in_len; }
    // Charges one unit even at the input's end, where it gives 0 and sets ended. Callers either
    // test have_input() first or test ended before using the value.
    u32 read() {
        b--;
        if (s->in >= in_len) {
            ended = true;
            return 0;
        }
        return in[s->in++];
    }
    // Before the first output byte this is 0, the same value position() gives.
    s32 pending() const { return -(s32)o.pos; }
    s32 position() const { return (s32)o.pos; }
    // Copies up to n literals within the budget; returns the count copied.
    u32 literals(u32 n) {
        // A spent or negative budget becomes a count of 0 instead of wrapping to a huge unsigned
        // one.
        n = std::min<u32>(n, (u32)std::max(b, 0));
        size_t took = o.literals(in, in_len, s->in, n);
        s->in += (u32)took;
        // The charge is for input taken, not output written: literals beyond the destination's
        // room are still read over and paid for.
        b -= (s32)took;
        // n was already cut to the budget, so a shortfall here can only mean that the input ran
        // out.
        if (took < n) ended = true;
        return (u32)took;
    }
};

// The position at which an expansion counts as complete. A destination shorter than the header's
// size therefore ends it early instead of leaving it pending.
u32 limit(const PsStepState* s, u32 out_len) { return std::min(s->size, out_len); }

}  // namespace

// Builds the starting state from the header bytes, low byte first: 00 10 00 00 at offset 8 gives a
// size of 4096. Input shorter than the header leaves the size 0, so nothing is written.
PsStepState ps_step_begin(u32 method, const u8* in, size_t in_len) {
    PsStepState s;
    s.phase = method == PS_ZERO ? (u32)Z_ZERO : 0u;
    if (in_len >= PS_HDR_SIZE) {
        s.extra = (u32)in[4] | (u32)in[5] << 8 | (u32)in[6] << 16 | (u32)in[7] << 24;
        s.size = (u32)in[8] | (u32)in[9] << 8 | (u32)in[10] << 16 | (u32)in[11] << 24;
    }
    return s;
}

// The group {2, 3, a, b, c} costs five units, two counts and three literals, and writes 0 0 a b c.
// Completion is tested only after a group's literals, so a zero run that fills the output is still
// followed by reading the literal count.
s32 ps_step_zero(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget) {
    Step t(s, in, in_len, out, limit(s, out_len), budget);
    auto done = [&](s32 r) {
        s->out = t.o.pos;
        return r;
    };
    for (;;) {
        switch (s->phase) {
        case Z_ZERO:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            t.o.zeros(t.read());
            s->phase = Z_COUNT;
            break;
        case Z_COUNT:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            s->left = t.read();
            s->phase = Z_LIT;
            break;
        case Z_LIT: {
            // One unit must be left even when the literal count is 0, though none is then spent.
            if (t.b < 1) return done(t.pending());
            u32 n = t.literals(s->left);
            s->left -= n;
            // Literals left over mean either that the input ended, which finishes the expansion,
            // or that the budget did, which leaves this phase to resume with the reduced count.
            if (s->left != 0) return done(t.ended ? t.position() : t.pending());
            s->phase = Z_TEST;
            break;
        }
        default:
            if (t.o.pos >= t.o.size) return done(t.position());
            s->phase = Z_ZERO;
            break;
        }
    }
}

// Control 0x03 takes 4 literals; control 0xFE is -2 as a signed byte and repeats the next byte 2 +
// 2 = 4 times.
s32 ps_step_runlen(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget) {
    Step t(s, in, in_len, out, limit(s, out_len), budget);
    auto done = [&](s32 r) {
        s->out = t.o.pos;
        return r;
    };
    for (;;) {
        switch (s->phase) {
        case R_CTRL:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            s->ctrl = t.read();
            s->phase = R_KIND;
            break;
        case R_KIND:
            if (t.b < 1) return done(t.pending());
            if ((s8)s->ctrl < 0) {
                if (!t.have_input()) return done(t.position());
                s->fill = t.read();
                s->left = (u32)(2 - (s8)s->ctrl);
                s->phase = R_FILL;
            } else {
                // ctrl is 0 to 127 on this branch, so the count is 1 to 128 and never 0.
                s->left = s->ctrl + 1;
                s->phase = R_LIT;
            }
            break;
        case R_FILL:
            // The fill costs nothing but still waits for a unit: a budget of 2 reads the control
            // and fill bytes, and the next step does the writing.
            if (t.b < 1) return done(t.pending());
            t.o.fill((u8)s->fill, s->left);
            s->left = 0;
            s->phase = R_TEST;
            break;
        case R_LIT: {
            // No budget test is needed first: with nothing left the call copies 0, left stays
            // above 0, and the step returns pending.
            u32 n = t.literals(s->left);
            s->left -= n;
            if (s->left != 0) return done(t.ended ? t.position() : t.pending());
            s->phase = R_TEST;
            break;
        }
        default:
            if (t.o.pos >= t.o.size) return done(t.position());
            s->phase = R_CTRL;
            break;
        }
    }
}

// Decodes by two routes over the same state: whole groups in a tight loop while the budget is
// ample, then single phases that can stop between any two bytes. Both leave item and phase so that
// the other can take over.
s32 ps_step_slide(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget) {
    Step t(s, in, in_len, out, limit(s, out_len), budget);
    auto done = [&](s32 r) {
        s->out = t.o.pos;
        return r;
    };
    auto complete = [&]() { return t.o.pos >= t.o.size; };
    // A completed expansion reads nothing more.
    if (complete()) return done(t.position());
    // Must accept the same phases as the switch's default label, which handles them one flag byte
    // at a time when the budget is short.
    auto is_flag_phase = [&]() { return s->phase == S_FLAG || s->phase == 5 || s->phase == 6 || s->phase > S_LIT; };
    // Interprets the code word of the current item (its bytes are read);
    // false when it is a literal run left for the run phase.
    auto code = [&](bool whole) {
        // With b0 = 0x35 and b1 = 0x01 the word is 0x0135, so n = 5 and v = 0x13: five bytes are
        // copied from 19 back.
        u32 n = s->code & 0xF, v = s->code >> 4;
        s->dist = (s16)v;
        if (n == 1) {
            // The word 0xAA21 has n = 1 and a low v digit of 2, so 0xAA is written 2 + 3 = 5
            // times.
            t.o.fill((u8)(s->code >> 8), (v & 0xF) + 3);
        } else if (n == 0) {
            u32 b2 = t.read();
            // The whole-group loop sees ended and stops; the phase route has already checked for
            // input before it calls.
            if (t.ended) return true;
            t.o.back(v, b2 + 16);
        } else if (n == 2) {
            u32 len = v + 18;
            // Taking the run at once must leave three units for every later item, as the group
            // loop does not test the budget again. At item 2 a run of 20 needs 3 * 6 + 20 = 38
            // units; with fewer it goes to the run phase, which can be split over steps.
            if (whole && t.b >= 3 * (s32)(8 - s->item) + (s32)len) {
                t.literals(len);
                return true;
            }
            s->left = len;
            s->phase = S_RUN;
            return false;
        } else {
            t.o.back(v, n);
        }
        return true;
    };
    for (;;) {
        // Whole groups while the budget covers the dearest one.
        while (is_flag_phase() && t.b >= WHOLE_GROUP) {
            if (!t.have_input()) return done(t.position());
            s->flags = t.read();
            s->item = 0;
            s->phase = S_ITEM;
            for (; s->item < 8; s->item++) {
                if (!((s->flags >> s->item) & 1)) {
                    u8 v = (u8)t.read();
                    if (t.ended) return done(t.position());
                    t.o.put(v);
                } else {
                    u32 b0 = t.read();
                    // b0 is read in its own statement because the operands of | have no fixed
                    // evaluation order.
                    s->code = b0 | t.read() << 8;
                    // ended stays set once raised, so one test covers both bytes.
                    if (t.ended) return done(t.position());
                    bool whole = code(true);
                    if (t.ended) return done(t.position());
                    if (!whole) break;
                }
                if (complete()) return done(t.position());
            }
            // An unfinished run keeps its item number, so the switch below copies it and then goes
            // on with the next item of the same group.
            if (s->phase == S_RUN) break;
            s->item = 0;
            s->phase = S_FLAG;
        }
        bool item_done = false;
        switch (s->phase) {
        case S_ITEM:
            if (t.b < 1) return done(t.pending());
            // Choosing the item's kind reads nothing, but the phase still waits for a unit.
            s->phase = ((s->flags >> s->item) & 1) ? S_B0 : S_LIT;
            break;
        case S_LIT:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            t.o.put((u8)t.read());
            item_done = true;
            break;
        case S_B0:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            s->code = t.read();
            s->phase = S_B1;
            break;
        case S_B1:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            s->code = (s->code & 0xFF) | t.read() << 8;
            s->phase = S_CODE;
            break;
        case S_CODE:
            if (t.b < 1) return done(t.pending());
            // Only a code with n = 0 reads a third byte, so the others can finish at the very end
            // of the input.
            if ((s->code & 0xF) == 0 && !t.have_input()) return done(t.position());
            item_done = code(false);
            break;
        case S_RUN: {
            u32 n = t.literals(s->left);
            s->left -= n;
            if (s->left != 0) return done(t.ended ? t.position() : t.pending());
            item_done = true;
            break;
        }
        default:
            if (t.b < 1) return done(t.pending());
            if (!t.have_input()) return done(t.position());
            s->flags = t.read();
            s->item = 0;
            s->phase = S_ITEM;
            break;
        }
        // Phases that only move within an item loop again without advancing the item or testing
        // for completion.
        if (!item_done) continue;
        // Completion is tested after every item, so the remaining flag bits of the last group are
        // ignored.
        if (complete()) return done(t.position());
        if (++s->item < 8) {
            s->phase = S_ITEM;
        } else {
            s->item = 0;
            s->phase = S_FLAG;
        }
    }
}

// ---- Guest functions -----------------------------------------------------------

namespace {

enum class Method { Zero, Runlen, Slide };

// Widens the record's fields into the common state. The destination is returned separately because
// the decoders work on host pointers and know nothing of guest addresses.
PsStepState load(EeCtx* c, Method m, u32 w, u32* dest) {
    PsStepState s;
    if (m == Method::Zero) {
        using W = PS_ZerosWork;
        *dest = W::dest.get(c, w);
        s.phase = W::phase.get(c, w), s.in = W::in.get(c, w), s.out = W::out.get(c, w);
        s.extra = W::extra.get(c, w), s.size = W::size.get(c, w), s.left = W::left.get(c, w);
    } else if (m == Method::Runlen) {
        using W = PS_RunlensWork;
        *dest = W::dest.get(c, w);
        s.phase = W::phase.get(c, w), s.ctrl = W::ctrl.get(c, w), s.fill = W::fill.get(c, w);
        s.left = W::left.get(c, w), s.in = W::in.get(c, w), s.out = W::out.get(c, w);
        s.extra = W::extra.get(c, w), s.size = W::size.get(c, w);
    } else {
        using W = PS_SlidesWork;
        *dest = W::dest.get(c, w);
        s.flags = W::flags.get(c, w), s.phase = W::phase.get(c, w), s.item = W::item.get(c, w);
        s.code = W::code.get(c, w), s.extra = W::extra.get(c, w), s.size = W::size.get(c, w);
        s.in = W::in.get(c, w), s.out = W::out.get(c, w), s.dist = W::dist.get(c, w), s.left = W::left.get(c, w);
    }
    return s;
}

// Destination, extra word and size are not written back, as a step leaves them unchanged.
void store(EeCtx* c, Method m, u32 w, const PsStepState& s) {
    if (m == Method::Zero) {
        using W = PS_ZerosWork;
        W::phase.set(c, w, (u8)s.phase), W::in.set(c, w, s.in), W::out.set(c, w, s.out);
        W::left.set(c, w, s.left);
    } else if (m == Method::Runlen) {
        using W = PS_RunlensWork;
        W::phase.set(c, w, (u8)s.phase), W::ctrl.set(c, w, (u8)s.ctrl), W::fill.set(c, w, (u8)s.fill);
        W::left.set(c, w, s.left), W::in.set(c, w, s.in), W::out.set(c, w, s.out);
    } else {
        using W = PS_SlidesWork;
        W::flags.set(c, w, (u8)s.flags), W::phase.set(c, w, (u8)s.phase), W::item.set(c, w, (u8)s.item);
        W::code.set(c, w, (u16)s.code), W::in.set(c, w, s.in), W::out.set(c, w, s.out);
        // Both fit their 16-bit fields: the distance is at most 4095 and a literal run at most
        // 4095 + 18 = 4113.
        W::dist.set(c, w, (s16)s.dist), W::left.set(c, w, (u16)s.left);
    }
}

// One step of method m on work record w over packed file src.
s32 step(EeCtx* c, Method m, u32 w, u32 src, s32 budget) {
    u32 dest = 0;
    PsStepState s = load(c, m, w, &dest);
    size_t in_len = 0, out_len = 0;
    const u8* in = guest_span(src, &in_len);
    u8* out = guest_span(dest, &out_len);
    // A zero length keeps the decoders from touching a null pointer: the input reads as ended, and
    // a zero output limit admits no write.
    if (!in) in_len = 0;
    if (!out) out_len = 0;
    u32 cap = (u32)std::min<size_t>(out_len, 0xFFFFFFFFu);
    s32 r = m == Method::Zero     ? ps_step_zero(&s, in, in_len, out, cap, budget)
            : m == Method::Runlen ? ps_step_runlen(&s, in, in_len, out, cap, budget)
                                  : ps_step_slide(&s, in, in_len, out, cap, budget);
    // Stored whether or not the expansion finished, since the next call resumes from the record
    // alone.
    store(c, m, w, s);
    return r;
}

// Resets the record from the header in guest memory, then runs the first step at once, so its
// result may already report completion.
s32 begin(EeCtx* c, Method m, u32 w, u32 dest, u32 src, s32 budget) {
    u32 extra = DISC_PackHdr::extra.get(c, src), size = DISC_PackHdr::size.get(c, src);
    if (m == Method::Zero) {
        using W = PS_ZerosWork;
        // The literal count is not reset here; phase 1 leads to the count phase, which sets it
        // before it is used.
        W::dest.set(c, w, dest), W::phase.set(c, w, 1), W::in.set(c, w, PS_HDR_SIZE), W::out.set(c, w, 0);
        W::extra.set(c, w, extra), W::size.set(c, w, size);
    } else if (m == Method::Runlen) {
        using W = PS_RunlensWork;
        W::phase.set(c, w, 0), W::ctrl.set(c, w, 0), W::fill.set(c, w, 0), W::dest.set(c, w, dest);
        W::left.set(c, w, 0), W::in.set(c, w, PS_HDR_SIZE), W::out.set(c, w, 0);
        W::extra.set(c, w, extra), W::size.set(c, w, size);
    } else {
        using W = PS_SlidesWork;
        W::flags.set(c, w, 0), W::phase.set(c, w, 0), W::item.set(c, w, 0), W::code.set(c, w, 0);
        W::dest.set(c, w, dest), W::extra.set(c, w, extra), W::size.set(c, w, size);
        W::in.set(c, w, PS_HDR_SIZE), W::out.set(c, w, 0), W::dist.set(c, w, 0), W::left.set(c, w, 0);
        W::unused.set(c, w, 0);
    }
    return step(c, m, w, src, budget);
}

}  // namespace

// The Step functions take the record's address from the caller, so they are not tied to the fixed
// records.
void PS_DecZerosStep(EeCtx* c) { ret(c, step(c, Method::Zero, arg(c, 0), arg(c, 1), arg<s32>(c, 2))); }
void PS_DecRunlensStep(EeCtx* c) { ret(c, step(c, Method::Runlen, arg(c, 0), arg(c, 1), arg<s32>(c, 2))); }
void PS_DecSlidesStep(EeCtx* c) { ret(c, step(c, Method::Slide, arg(c, 0), arg(c, 1), arg<s32>(c, 2))); }

// Begin uses the method's one fixed record, so starting a second expansion of the same method
// overwrites the first one's progress.
void PS_DecZerosBegin(EeCtx* c) {
    ret(c, begin(c, Method::Zero, PS_ZerosWorkAddr, arg(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
void PS_DecRunlensBegin(EeCtx* c) {
    ret(c, begin(c, Method::Runlen, PS_RunlensWorkAddr, arg(c, 0), arg(c, 1), arg<s32>(c, 2)));
}
void PS_DecSlidesBegin(EeCtx* c) {
    ret(c, begin(c, Method::Slide, PS_SlidesWorkAddr, arg(c, 0), arg(c, 1), arg<s32>(c, 2)));
}

// The destination comes from the record, but the packed file must be passed again, and be the same
// one, because the record holds only an offset into it.
void PS_DecZerosContinue(EeCtx* c) { ret(c, step(c, Method::Zero, PS_ZerosWorkAddr, arg(c, 0), arg<s32>(c, 1))); }
void PS_DecRunlensContinue(EeCtx* c) {
    ret(c, step(c, Method::Runlen, PS_RunlensWorkAddr, arg(c, 0), arg<s32>(c, 1)));
}
void PS_DecSlidesContinue(EeCtx* c) { ret(c, step(c, Method::Slide, PS_SlidesWorkAddr, arg(c, 0), arg<s32>(c, 1))); }

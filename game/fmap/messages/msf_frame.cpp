// The message windows' frame step, input step and fade-out starter.
#include "game/fmap/messages/msf_frame.h"

using W = MSF_MsgWnd;
using FS = MSF_MsgFrameSlot;
using CS = MSF_MsgCursorSlot;

namespace {

// State bits shared with the interpreter. The page and close fade bits are set together with
// ST_FADE_OUT; the input step acts on them once ST_FADE_OUT is gone and they remain. ST_CHOSEN is
// two bits, of which the interpreter tests and clears 0x20000000.
constexpr u32 ST_CLOSE_REQ = 0x200, ST_PAGE_FADE = 0x400, ST_CLOSE_FADE = 0x800,
              ST_FADE_OUT = 0x2000, ST_FADE_IN = 0x4000, ST_AUTO = 0x100000, ST_FAST = 0x400000,
              ST_SKIP = 0x800000, ST_HELD = 0x1000000, ST_FRAME_OPEN = 0x2000000, ST_NEW_PAGE = 0x4000000,
              ST_SCROLL = 0x8000000, ST_PAGE_WAIT = 0x10000000, ST_CHOSEN = 0x20000040;
constexpr u32 OPT_NO_SOUND = 0x400, OPT_FADE_OUT = 0x4000, OPT_HOLD_KEYS = 0x100000, OPT_KEEP_OPEN = 0x400000,
              OPT_FIT_FRAME = 0x800000, OPT_PAD = 0x20000000, OPT_NO_FRAME_ANIM = 0x80000000u;
// These offsets must agree with MSF_Form (items 0, elems 4, x 12, y 14).
constexpr u32 FORM_ITEMS = 0, FORM_ELEMS = 4, FORM_X = 12, FORM_Y = 14;
// The element offsets follow MSF_2DElem. ITEM_ALPHA is the fourth byte of the item's unaligned
// colour: 18 + 3 = 21.
constexpr u32 ELEM_W = 12, ELEM_H = 16, ELEM_COLORS = 44, ITEM_ALPHA = 21;
constexpr u32 UPDATE_SHOW = 0x10000000u, UPDATE_POSITION = 0x80000000u;
constexpr u32 SOUND_MOVE = 252, SOUND_CONFIRM = 253, SOUND_PAGE = 316;
constexpr u8 CODE_PAGE = 0xFD, CODE_END = 0xFF;

// An element points at four 4-byte colours; byte 3 of each is written, and the other three bytes
// stay as they are.
void set_alphas(EeCtx* c, u32 elem, u8 a) {
    u32 colors = ld<u32>(c, elem + ELEM_COLORS);
    for (u32 k = 0; k < 4; k++) st<u8>(c, colors + 4 * k + 3, a);
}

bool has_frame(EeCtx* c, u32 w) { return FS::kind.get(c, w + W::frame) != -1; }

// The frame's growth by one step of the opening factor.
s32 grow(EeCtx* c, const MsfLayout& L, u32 self, u32 w) {
    // Returns 1 when the text may run. The factor falls from 1 to 0, and at 0 the size is left
    // alone, so later calls cost nothing.
    u32 fs = w + W::frame;
    float f = FS::openFactor.get(c, fs);
    if (f == 0.0f) return 1;
    f = fpu_sub(f, 0.1f);
    // Repeated subtraction of 0.1 need not land on exact zero, so a tiny or negative rest becomes
    // 0, which the equality test above takes as finished.
    if (f < 0.00001f) {
        f = 0.0f;
        W::state.set(c, w, W::state.get(c, w) | ST_FRAME_OPEN);
    }
    FS::openFactor.set(c, fs, f);
    u32 e = ld<u32>(c, FS::formAddr.get(c, fs) + FORM_ELEMS);
    float g = fpu_sub(1.0f, f);
    float fw = (float)FS::width.get(c, fs), fh = (float)FS::height.get(c, fs);
    // Blends the full size with the current one, so the growth is not linear. For a full width of
    // 200 starting at 0, factor 0.9 gives 20, then 0.8 gives 0.2 * 200 + 0.8 * 20 = 56; factor 0
    // gives exactly 200.
    st<float>(c, e + ELEM_H, fpu_add(fpu_mul(g, fh), fpu_mul(f, ld<float>(c, e + ELEM_H))));
    st<float>(c, e + ELEM_W, fpu_add(fpu_mul(g, fw), fpu_mul(f, ld<float>(c, e + ELEM_W))));
    call(c, self, L.at(c, L.update_2d), e, UPDATE_POSITION);
    return f > 0.2f ? 0 : 1;
}

// Division rounds toward zero, so -3 gives -1.
s16 half(s16 v) { return (s16)(v / 2); }

// The first frame of the opening: the frame's size, its place in the
// region when it is fitted to the message, and the element made small.
void open_frame(EeCtx* c, const MsfLayout& L, u32 self, u32 w) {
    // Must run before grow(), which needs the target size, the factor and the starting size set
    // here.
    u32 fs = w + W::frame;
    u32 opt = W::option.get(c, w);
    s16 ox = W::offsetX.get(c, w), oy = W::offsetY.get(c, w);
    // The offset counts on both sides: an area of 200 with an offset of 8 makes a frame of 216.
    u16 wd = (u16)(2 * ox + W::areaW.get(c, w)), hd = (u16)(2 * oy + W::areaH.get(c, w));
    u32 form = FS::formAddr.get(c, fs);
    if (opt & OPT_FIT_FRAME) {
        // The two sizes are written straight into the frame slot through their addresses; the
        // margins are added afterwards.
        call(c, self, L.at(c, L.get_size_max), W::no.get(c, w), W::msgNo.get(c, w), FS::width.at(fs),
             FS::height.at(fs));
        FS::width.set(c, fs, (u16)(FS::width.get(c, fs) + 2 * ox));
        FS::height.set(c, fs, (u16)(FS::height.get(c, fs) + 2 * oy));
        u16 flags = W::regionFlag.get(c, w);
        if (flags != 0) {
            u16 fw = FS::width.get(c, fs), fh = FS::height.get(c, fs);
            s16 free_w = (s16)(wd - fw), free_h = (s16)(hd - fh);
            // With 100 units free, 0x4000 shifts by 100, 0x2000 by 50, and neither by 0. If both
            // bits are set, 0x4000 wins.
            s16 dx = (flags & 0x4000) ? free_w : (flags & 0x2000) ? half(free_w) : (s16)0;
            s16 dy = 0;
            if (flags & 0x400) {
                // With hd 100 and a region height of 240, d is 100 - 80 + 12 = 32. If the frame
                // moved down by d would pass the region's bottom edge, the whole free height is
                // used instead.
                s32 d = hd - W::regionH.get(c, w) / 3 + 12;
                s32 bottom = W::regionY.get(c, w) + W::regionH.get(c, w);
                dy = bottom < fh + ld<s16>(c, form + FORM_Y) + d ? free_h : (s16)d;
            } else if (flags & 0x200) {
                dy = half(free_h);
            }
            // The form and the text area below move by the same dx and dy, which keeps the text
            // inside its frame.
            st<s16>(c, form + FORM_X, (s16)(ld<s16>(c, form + FORM_X) + dx));
            st<s16>(c, form + FORM_Y, (s16)(ld<s16>(c, form + FORM_Y) + dy));
            call(c, self, L.at(c, L.update_form), form, UPDATE_POSITION);
            W::areaX.set(c, w, (s16)(W::areaX.get(c, w) + dx));
            W::areaY.set(c, w, (s16)(W::areaY.get(c, w) + dy));
        }
    } else {
        FS::width.set(c, fs, wd);
        FS::height.set(c, fs, hd);
    }
    // Factor 1 arms grow(). The sizes must start at 0 because grow() blends from whatever the
    // element holds.
    FS::openFactor.set(c, fs, 1.0f);
    u32 e = ld<u32>(c, form + FORM_ELEMS);
    // Takes the alpha from the first item again, since the closing animation may have lowered it
    // in the element's colours.
    set_alphas(c, e, ld<u8>(c, ld<u32>(c, form + FORM_ITEMS) + ITEM_ALPHA));
    st<float>(c, e + ELEM_W, 0.0f);
    st<float>(c, e + ELEM_H, 0.0f);
}

// The window's actions for one input step. State is read from the window at each use, so changes
// made by called functions are seen.
struct Input {
    EeCtx* c;
    const MsfLayout& L;
    u32 self, w;
    void sound(u32 no) {
        if (!(W::option.get(c, w) & OPT_NO_SOUND)) call(c, self, ld<u32>(c, L.at(c, L.sound_var)), no);
    }
    void set(u32 bits) { W::state.set(c, w, W::state.get(c, w) | bits); }
    void clear(u32 bits) { W::state.set(c, w, W::state.get(c, w) & ~bits); }
    bool has(u32 bits) const { return (W::state.get(c, w) & bits) != 0; }
    u32 trig(u32 i) const { return W::trig.get(c, w, i); }
    void off() { call(c, self, L.at(c, L.msg_off), W::no.get(c, w)); }
    // A result of 1 means a fade has begun and the action must wait; the bits tell a later step
    // which action to finish.
    s32 fade_out(u32 bits) { return call<s32>(c, self, L.at(c, L.fade_out_start), w, bits); }
    void close() {
        // A window kept open is neither faded nor switched off; it is just marked idle.
        if (W::option.get(c, w) & OPT_KEEP_OPEN) {
            W::status.set(c, w, 0);
            W::phase.set(c, w, 3);
            return;
        }
        if (fade_out(ST_CLOSE_FADE) == 1) return;
        // With a frame, the request lets the window step play the closing animation before
        // switching the message off.
        if (has_frame(c, w)) set(ST_CLOSE_REQ);
        else off();
    }
    void page_done() {
        W::nextText.set(c, w, 0);
        W::phase.set(c, w, 0);
        CS::animPhase.set(c, w + W::pgCur, 0);
    }
    void scroll() {
        // 0x11000000 is ST_PAGE_WAIT and ST_HELD. Dropping the first lets the interpreter's letter
        // accumulator run again.
        W::state.set(c, w, (W::state.get(c, w) & ~0x11000000u) | ST_SCROLL);
        W::pageText.set(c, w, W::line2Text.get(c, w));
        // The page now starts at its second line, so the first line's letters and accumulator
        // share are taken off: 60 shown with 22 in line one leaves 38.
        W::letterNum.set(c, w, (s16)(W::letterNum.get(c, w) - W::line1Letters.get(c, w)));
        W::letterAcc.set(c, w, fpu_sub(W::letterAcc.get(c, w), W::line1Acc.get(c, w)));
        W::scrollLines.set(c, w, (s16)(W::scrollLines.get(c, w) - 1));
        W::line2Text.set(c, w, 0);
        page_done();
    }
    void next_page() {
        // The order matters: the old page is saved before it is replaced, and nextText is read
        // before page_done() zeroes it.
        W::prevText.set(c, w, W::pageText.get(c, w));
        W::pageText.set(c, w, W::nextText.get(c, w));
        W::pageNo.set(c, w, (u8)(W::pageNo.get(c, w) + 1));
        set(ST_NEW_PAGE);
        page_done();
    }
    // True when the page fades out first: the input step ends there.
    bool advance() {
        // Lines still to scroll come first and need no fade; a change of page may have to fade
        // out.
        if (W::scrollLines.get(c, w) != 0) {
            scroll();
            return false;
        }
        if (fade_out(ST_PAGE_FADE) == 1) return true;
        next_page();
        return false;
    }
};

}  // namespace

void MSF_MsgWndStep_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.wnd_step);
    u32 w = arg(c, 0);
    u32 fs = w + W::frame;
    s32 ready = 1;
    u32 state = W::state.get(c, w);
    // A close request moves a settled frame to its closing phase. A frame still in phase 0 gets
    // there a step later.
    if ((state & ST_CLOSE_REQ) && FS::animPhase.get(c, fs) == 1) FS::animPhase.set(c, fs, 2);
    if (has_frame(c, w) && !(W::option.get(c, w) & OPT_NO_FRAME_ANIM) && FS::animKind.get(c, fs) == 0)
        ready = call<s32>(c, self, L.at(c, L.anim_default_wnd), w);
    u32 cb = FS::animCb.get(c, fs);
    // The callback's result replaces that of the built-in animation.
    if (cb != 0) ready = call<s32>(c, self, cb, W::no.get(c, w), (s32)FS::animPhase.get(c, fs));
    // Phase 0 lasts one step, so an animation sees its opening phase once.
    if (FS::animPhase.get(c, fs) == 0) FS::animPhase.set(c, fs, 1);
    // State is read again because the calls above may have changed it. With no animation ready
    // stays 1, and a requested close takes effect at once.
    if (ready == 1 && (W::state.get(c, w) & ST_CLOSE_REQ)) {
        call(c, self, L.at(c, L.msg_off), W::no.get(c, w));
        return ret(c, 0);
    }
    ret(c, ready);
}

// The built-in frame animation: the frame grows to its size over ten
// frames (text may start at the eighth) and fades away when closing.
void MSF_MsgAnimDefault_Wnd_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.anim_default_wnd);
    u32 w = arg(c, 0);
    s8 phase = FS::animPhase.get(c, w + W::frame);
    u32 form = FS::formAddr.get(c, w + W::frame);
    if (phase == 2) {
        u32 e = ld<u32>(c, form + FORM_ELEMS);
        // Alpha falls by 48 a frame and the result is 1 once it would go below 0: 128 goes to 80,
        // 32, then 0 with result 1.
        s32 a = (s32)ld<u8>(c, ld<u32>(c, e + ELEM_COLORS) + 3) - 48;
        s32 r = 0;
        if (a < 0) a = 0, r = 1;
        set_alphas(c, e, (u8)a);
        return ret(c, r);
    }
    if (phase < 0 || phase > 2) return ret(c, 1);
    if (phase == 0) {
        // A frame already open is not grown again; the text may start at once.
        if (W::state.get(c, w) & ST_FRAME_OPEN) {
            FS::openFactor.set(c, w + W::frame, 0.0f);
            return ret(c, 1);
        }
        open_frame(c, L, self, w);
    }
    ret(c, grow(c, L, self, w));
}

// (w, extra state bits) -> 1 when the letters start fading out.
void MSF_MsgFadeOutStart_body(EeCtx* c, const MsfLayout& /*L*/) {
    u32 w = arg(c, 0), bits = arg(c, 1);
    float msg = W::msgFadeOut.get(c, w);
    // With no fade wanted the result is 0, and the caller carries out its action immediately.
    if (!(W::option.get(c, w) & OPT_FADE_OUT) && msg == 0.0f) return ret(c, 0);
    u32 state = W::state.get(c, w);
    // A fade already running is not restarted, and the new bits are not recorded.
    if (state & (ST_FADE_OUT | ST_FADE_IN)) return ret(c, 0);
    W::state.set(c, w, state | ST_FADE_OUT | bits);
    // A rate set by the message itself takes precedence over the window's.
    W::letterFade.set(c, w, msg != 0.0f ? msg : W::fadeOut.get(c, w));
    for (u32 i = 0; i < 4; i++) W::fadeSteps.set(c, w, i, 0);
    W::waitNum.set(c, w, 0);
    W::lastFull.set(c, w, -1);
    ret(c, 1);
}

void MSF_MsgInput_body(EeCtx* c, const MsfLayout& L) {
    // Here a holds the keys for confirming, paging and skipping, b those for moving through
    // choices.
    u32 w = arg(c, 0);
    Input in{c, L, L.at(c, L.input), w};
    u32 a = ld<u16>(c, L.at(c, L.key_a)), b = ld<u16>(c, L.at(c, L.key_b));
    float s = W::speed.get(c, w);
    if (in.has(ST_FAST)) s = fpu_mul(s, 8.0f);
    // At speed 0 the first step after the page is complete just records that it is held; keys
    // count from the next step.
    if (in.has(ST_PAGE_WAIT) && s == 0.0f && !in.has(ST_HELD)) return in.set(ST_HELD);
    const u32 opt = W::option.get(c, w);
    if (!(opt & OPT_PAD)) a = b = 0;
    // Trigger bit i acts as if the keys of trig(i) were pressed, even when the pad is ignored.
    u32 trigger = W::trigger.get(c, w);
    for (u32 i = 0; i < 9; i++)
        if (trigger & (1u << i)) a |= in.trig(i), b |= in.trig(i);
    // Skip: the rest of the page at once.
    if (W::status.get(c, w) == 1 && (a & in.trig(2)) &&
        W::letterNum.get(c, w) - W::nameLetters.get(c, w) > fpu_cvt_w(s) && W::nextText.get(c, w) == 0 &&
        W::choiceNum.get(c, w) == 0 && !in.has(ST_SKIP)) {
        // Accepted when the letters beyond the name outnumber one frame's speed: at speed 2, from
        // the third letter on. ST_SKIP then lifts the interpreter's budget.
        in.set(ST_SKIP);
        W::skipLetters.set(c, w, (u16)W::letterNum.get(c, w));
        W::fadeSteps.set(c, w, 2, W::fadeSteps.get(c, w, 0));
    }
    // While letters fade, OPT_HOLD_KEYS drops the keys and also freezes the automatic countdowns.
    bool autos = true;
    if ((opt & OPT_HOLD_KEYS) && in.has(ST_FADE_OUT | ST_FADE_IN)) a = b = 0, autos = false;
    // The close's fade has run out.
    if ((W::state.get(c, w) & (ST_FADE_OUT | ST_CLOSE_FADE)) == ST_CLOSE_FADE) {
        in.clear(ST_CLOSE_FADE);
        if (opt & OPT_KEEP_OPEN) {
            W::status.set(c, w, 0);
            W::phase.set(c, w, 3);
        } else if (has_frame(c, w)) {
            in.set(ST_CLOSE_REQ);
        } else {
            in.off();
        }
        return;
    }
    // Counts down one per step and then acts as a key press. A count of 3 fires on the third step
    // and is reloaded from the period; a count of 0 is off.
    auto auto_trigger = [&](const Field<u16>& period, const Field<u16>& count, u32 mask) {
        u16 n = count.get(c, w);
        if (!autos || n == 0) return;
        if (--n == 0) {
            n = period.get(c, w);
            a |= mask;
        }
        count.set(c, w, n);
    };
    // The end of the message.
    if (W::status.get(c, w) == 2) {
        // ST_AUTO closes with no key and no page sound.
        if (in.has(ST_AUTO)) {
            in.clear(ST_AUTO);
            return in.close();
        }
        auto_trigger(W::autoTrig1Period, W::autoTrig1Count, in.trig(1));
        if (a & in.trig(1)) {
            in.sound(SOUND_PAGE);
            return in.close();
        }
    }
    // Pages.
    if ((W::state.get(c, w) & (ST_FADE_OUT | ST_PAGE_FADE)) == ST_PAGE_FADE) {
        in.clear(ST_PAGE_FADE);
        in.next_page();
    } else if (W::nextText.get(c, w) == 0) {
    } else if (in.has(ST_SCROLL)) {
        in.scroll();
    } else if (in.has(ST_AUTO)) {
        in.clear(ST_AUTO);
        // When the page must fade first, the step ends here and choices are not looked at.
        if (in.advance()) return;
    } else {
        auto_trigger(W::autoTrig0Period, W::autoTrig0Count, in.trig(0));
        if (a & in.trig(0)) {
            in.sound(SOUND_PAGE);
            if (in.advance()) return;
        }
    }
    // Choices; a count of 0 (also 0x80) is no choice.
    u8 cn = W::choiceNum.get(c, w);
    u32 n = cn & 0x7Fu;
    if (n == 0) return;
    // Bit 0x80 of the count selects the other pair of movement keys.
    u32 prev_key = in.trig((cn & 0x80) ? 4 : 6), next_key = in.trig((cn & 0x80) ? 5 : 7);
    if (b & (prev_key | next_key)) {
        in.sound(SOUND_MOVE);
        u32 sel = W::choiceSel.get(c, w);
        // Wraps at both ends: of three choices, back from 0 gives (0 + 3 - 1) % 3 = 2, and on from
        // 2 gives 0. Back wins if both are pressed.
        W::choiceSel.set(c, w, (u8)((b & prev_key) ? (sel + n - 1) % n : (sel + 1) % n));
    }
    if (a & in.trig(8)) {
        in.sound(SOUND_CONFIRM);
        u32 cb = W::cbSelect.get(c, w);
        if (cb != 0)
            call(c, in.self, cb, W::no.get(c, w), W::msgNo.get(c, w), (s32)(s8)W::choiceSel.get(c, w));
        // Set together with a zero choice count, this lets the interpreter pass the choice code
        // instead of offering it again.
        in.set(ST_CHOSEN);
        W::choiceNum.set(c, w, 0);
        W::phase.set(c, w, 0);
        u32 rest = W::choiceText.get(c, w);
        u32 layout = L.at(c, L.layout);
        // The following page change or close needs no key if the choices fill the lines, or if
        // layout returns 0 for either stop code.
        if ((s32)n >= W::lines.get(c, w) || call<s32>(c, in.self, layout, w, rest, (u32)CODE_PAGE, 0u, 0u, 0u, 0u) == 0 ||
            call<s32>(c, in.self, layout, w, rest, (u32)CODE_END, 0u, 0u, 0u, 0u) == 0)
            in.set(ST_AUTO);
        CS::animPhase.set(c, w + W::slCur, 0);
        u32 form = CS::formAddr.get(c, w + W::slCur);
        // The value 1 is MSF_2D_HIDDEN; the form is updated when the attribute call returns 0.
        if (CS::kind.get(c, w + W::slCur) == 1 && call<s32>(c, in.self, L.at(c, L.attr_form), form, 1u) == 0)
            call(c, in.self, L.at(c, L.update_form), form, UPDATE_SHOW);
    }
}

// The message windows' drawing and the cursors' built-in animations.
#include "game/fmap/messages/msf_draw.h"

#include "game/main/b3d/b3d.h"

using W = MSF_MsgWnd;
using FS = MSF_MsgFrameSlot;
using CS = MSF_MsgCursorSlot;

namespace {

// Prints a message window's page through the FSF text printer and then edits the prims that print
// produced. MSF_MsgDraw_body counts the prims before and after printing, and the Draw helper uses
// that range to fade the letters and to place the page, end and select cursors beside them. Fade
// progress, cursor phases and state bits live in the window record in guest memory, so they carry
// over from frame to frame. The page must be printed before anything else here runs, because
// cursor places and alphas come from the printed prims. The built-in animations are reached
// through the layout and keep their own counters in the cursor slots.
constexpr u32 ST_FADED = 0x1000, ST_FADE_OUT = 0x2000, ST_FADE_IN = 0x4000, ST_FADE_IN2 = 0x8000,
              ST_CLOSE_REQ = 0x200, ST_CHOSEN_BIT = 0x40, ST_END_SHOWN = 0x200000, ST_FAST = 0x400000,
              ST_SKIP = 0x800000, ST_OLD_PAGE = 0x4000000, ST_PAGE_WAIT = 0x10000000;
// OPT_NO_END_CURSOR holds two bits, and either of them is enough to suppress the end cursor.
constexpr u32 OPT_AS_FLAG = 0x2000, OPT_NO_DRAW = 0x10000, OPT_REGION = 0x80000, OPT_NO_END_CURSOR = 0x200800,
              OPT_NO_PAGE_CURSOR = 0x40000000, OPT_WRAP = 0x10000000, OPT_PROPORTIONAL = 0x40000;
constexpr u32 FORM_ELEMS = 4, FORM_X = 12, FORM_Y = 14, ELEM_W = 12, ELEM_H = 16, ELEM_COLORS = 44;
constexpr u32 PRIM_ALPHA = 27, PRIM_X = 64, PRIM_Y = 68;
constexpr u32 TEXT_PRIORITY = 464;
// In MSF_Update2D the show bit flips visibility rather than setting it, so callers must know
// whether a form is shown before they pass it. The position bit makes the form's place reach its
// elements and their prims.
constexpr u32 UPDATE_SHOW = 0x10000000u, UPDATE_POSITION = 0x80000000u;
// Float bit patterns, about 0.19635 and 0.09817, which are pi/16 and pi/32. A full wave therefore
// takes about 32 or 64 frames.
constexpr u32 STEP_16 = 0x3E490FD8u, STEP_32 = 0x3DC90FD8u;
// A speed too small to move the letter count, or below 0, would walk the
// page for ever: the walk stops after this many steps.
constexpr s32 MAX_STEPS = 1 << 16;

// Working context of one draw call. The page's first prim has the number first + used, so both
// fields must be filled before any helper looks up a letter.
struct Draw {
    EeCtx* c;
    const MsfLayout& L;
    u32 self, w;
    s32 first = 0, used = 0;
    u32 prim(s32 n) const { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
    u32 state() const { return W::state.get(c, w); }
    void set_state(u32 s) const { W::state.set(c, w, s); }
    bool has_frame() const { return FS::kind.get(c, w + W::frame) != -1; }
    u32 frame_form() const { return FS::formAddr.get(c, w + W::frame); }
    void update(u32 form, u32 mode) const { call(c, self, L.at(c, L.update_form), form, mode); }
    // Tests bit 1 on the form's first element, which stands for the whole form. A clear bit means
    // the form is on screen.
    bool shown(u32 form) const { return call<s32>(c, self, L.at(c, L.attr_form), form, 1u) == 0; }
    // The printer's font colour: the text cursor colour of a slot.
    void font_color(u32 slot) const {
        u32 rgba = w + slot + CS::color;
        call(c, self, addr_of::FSF_SetFontColor, (u32)ld<u8>(c, rgba), (u32)ld<u8>(c, rgba + 1),
             (u32)ld<u8>(c, rgba + 2), (u32)ld<u8>(c, rgba + 3));
    }
    // Moves phase 0 to 1 and leaves other values alone. It has to follow the animation call,
    // because phase 0 is what tells the animation to initialise itself on its first frame.
    void phase_on(u32 slot) const {
        if (CS::animPhase.get(c, w + slot) == 0) CS::animPhase.set(c, w + slot, 1);
    }

    // Alphas of the page's letters by their age.
    void letter_alphas(s32 count) {
        float fade = W::letterFade.get(c, w);
        u32 text = (state() & ST_OLD_PAGE) ? W::prevText.get(c, w) : W::pageText.get(c, w);
        // g is the alpha a letter ends at and init the one it starts from, so a fade-out is the
        // same calculation with the two swapped.
        float g = 255.0f, init = 0.0f;
        if (state() & ST_FADE_OUT) g = 0.0f, init = 255.0f;
        else set_state(state() | ST_FADE_IN);
        float s = W::speed.get(c, w);
        if (state() & ST_FAST) s = fpu_mul(s, 8.0f);
        // Below one letter a frame the sum starts at 1 so that a letter appears at once. With
        // speed 0.5 the sums run 1.5, 2.0, 2.5, 3.0, giving 1, 1, 0 and 1 new letters.
        float acc = s < 1.0f ? 1.0f : 0.0f;
        const s32 letters = W::letterNum.get(c, w), name = W::nameLetters.get(c, w);
        const s32 fs0 = W::fadeSteps.get(c, w, 0), fs3 = W::fadeSteps.get(c, w, 3);
        const s32 waits = W::waitNum.get(c, w);
        s32 done = 0, base = 0, spaces = 0, k = 0, prev = 0;
        bool last_space = false;
        u32 layout = L.at(c, L.layout);
        // Replays the page's appearance from its start: step k brings in n letters, and a letter's
        // age is the elapsed count less its k. No per-letter time is stored, so a change of speed
        // also changes the ages of letters already out.
        for (s32 step = 0; letters > 0 && step < MAX_STEPS; step++) {
            acc = fpu_add(acc, s);
            s32 n = fpu_cvt_w(acc) - done;
            // The name's letters come in with the first step on top of the speed's share. The
            // inner loop starts behind them, so their alpha is not touched.
            if (step == 0) n += name;
            // Without a speed, or when fading out, the whole page belongs to step 0 and shares one
            // age.
            if (s == 0.0f || (state() & ST_FADE_OUT)) n = letters;
            // After a skip, the letters beyond the skip point all enter at the stored step
            // fadeSteps[2], or 1 if that is 0. With 20 letters, 4 in the name and 6 already done,
            // n becomes 10 and ends the page exactly.
            if (prev != 0 && (state() & ST_SKIP) && done >= (s32)W::skipLetters.get(c, w) - name) {
                k = W::fadeSteps.get(c, w, 2);
                if (k == 0) k = 1;
                n = letters - done - name;
            }
            if (n < 0) n = 0;
            for (s32 i = step == 0 ? name : 0; i < n; i++) {
                s32 x = base + i;
                // The top bit plus an index makes the layout routine return that letter's
                // character code.
                u32 code = call<u32>(c, self, layout, w, text, 0x80000000u + (u32)x, 0u, 0u, 0u, 0u);
                // ASCII and Shift-JIS full-width spaces are left out of the prim numbering. Letter
                // 5 with two spaces counted before it is thus the page's prim 3. The count must
                // grow before any later skip of the letter.
                if (code == 0x20 || code == 0x8140) {
                    spaces++;
                    last_space = true;
                    continue;
                }
                last_space = false;
                s32 p = first + used + x - spaces;
                // Prims up to lastFull reached their final alpha in an earlier frame and keep what
                // the printer gave them.
                if (p <= W::lastFull.get(c, w)) continue;
                s32 t = fs0 + fs3;
                // Each record pairs a letter position with a count. Letters before that position
                // also aged during the wait: with 10 steps elapsed and a record of 8 and 30,
                // letter 5 counts 40 and letter 9 counts 10.
                for (s32 j = 0; j < waits && j < 20; j++)
                    if (ld<s16>(c, W::waitRec.at(w, 2 * j)) > x) t += ld<s16>(c, W::waitRec.at(w, 2 * j + 1));
                double age = (double)(t - k);
                // This equals 1 - age x fade, held to 0..1 so that late or not yet due letters
                // stay at an end value. With fade 0.125 and age 4, v is 0.5 and the alpha about
                // 127.
                float v = dp_round(1.0 - age / (1.0 / (double)fade));
                if (v < 0.0f) v = 0.0f;
                if (v > 1.0f) v = 1.0f;
                s32 alpha = fpu_cvt_w(fpu_add(fpu_mul(fpu_sub(1.0f, v), g), fpu_mul(v, init)));
                st<u8>(c, prim(p) + PRIM_ALPHA, (u8)alpha);
                if ((float)alpha == g) W::lastFull.set(c, w, (s16)p);
            }
            base += n;
            // The name is taken out again because done is compared with the speed's sum, which
            // knows nothing of the name, while base counts it as page letters.
            if (step == 0) n -= name;
            done += n;
            prev = n;
            k++;
            if (base >= letters) break;
        }
        u32 last = prim(first + used + count - 1);
        // The fade clock runs until the last prim reaches its target. A trailing space has no prim
        // to test, so it keeps the clock running unless the page is waiting. Entry 3 counts during
        // a wait and entry 0 otherwise.
        if ((float)ld<u8>(c, last + PRIM_ALPHA) != g || (last_space && !(state() & ST_PAGE_WAIT))) {
            u32 i = W::waitCount.get(c, w) == 0 ? 0 : 3;
            W::fadeSteps.set(c, w, i, (u16)(W::fadeSteps.get(c, w, i) + 1));
        } else {
            // Once finished, the fade-in bits go and a fade-out turns into ST_FADED, which the
            // next draw call consumes.
            u32 st_ = state() & ~(ST_FADE_IN | ST_FADE_IN2);
            if (st_ & ST_FADE_OUT) st_ = (st_ & ~ST_FADE_OUT) | ST_FADED;
            set_state(st_);
        }
    }

    // Where the page or end cursor goes, from the page's last letter.
    void cursor_pos(u32 slot, bool text_cursor, u32 last, s32 extra, s32& x, s32& y) const {
        float lx = ld<float>(c, last + PRIM_X), ly = ld<float>(c, last + PRIM_Y);
        s32 gw = W::glyphW.get(c, w), gh = W::glyphH.get(c, w);
        s32 ax = W::areaX.get(c, w), ay = W::areaY.get(c, w);
        if (!has_frame()) {
            // Without a frame the cursor follows the last letter by one glyph width. Text cursors
            // are given relative to the text area, forms in the prims' own coordinates.
            if (text_cursor) {
                x = fpu_cvt_w(fpu_add(fpu_sub(lx, (float)ax), (float)gw));
                y = fpu_cvt_w(fpu_sub(ly, (float)ay));
            } else {
                x = fpu_cvt_w(fpu_add(lx, (float)gw));
                y = fpu_cvt_w(ly);
            }
            return;
        }
        u32 form = frame_form();
        s32 fx = ld<s16>(c, form + FORM_X), fy = ld<s16>(c, form + FORM_Y);
        s32 fw = FS::width.get(c, w + W::frame), fh = FS::height.get(c, w + W::frame);
        // A one-byte cursor text is measured with the other glyph width.
        if (text_cursor && ld<u8>(c, w + slot + CS::text + 1) == 0) gw = W::glyphWAS.get(c, w);
        // With a frame the cursor sits in its lower right corner. A frame at x 100 and 400 wide,
        // with glyph width 20 and offset 16, gives 400 - 20 - 16 + 100 = 464.
        x = fw - gw - W::offsetX.get(c, w) + fx;
        y = fh - gh - W::offsetY.get(c, w) + fy;
        if (text_cursor) x += extra - ax, y += extra - ay;
    }

    void page_or_end_cursor(u32 slot, bool show, s32 extra, const Off& anim, s32 count) {
        s8 kind = CS::kind.get(c, w + slot);
        u32 form = CS::formAddr.get(c, w + slot);
        // A visible form cursor is hidden first, since the show bit is a toggle. The update
        // further down then turns it on again, and an early return leaves it hidden.
        if (kind == 1 && shown(form)) update(form, UPDATE_SHOW);
        if (!show || kind == -1) return;
        s32 last_no = first + used + count - 1;
        u32 last = prim(last_no);
        s32 x, y;
        cursor_pos(slot, kind == 0, last, extra, x, y);
        if (kind == 0) {
            if (state() & (ST_FADE_OUT | ST_FADED)) return;
            font_color(slot);
            call(c, self, addr_of::FSF_SetPriority, (u32)ld<u16>(c, w + TEXT_PRIORITY));
            vcall(c, self, addr_of::FSF_PrintPos, x, y, w + slot + CS::text);
            // The animation gets the first prim after the page's last letter. It has to run after
            // the print, which creates that prim.
            if (CS::animKind.get(c, w + slot) == 0) call(c, self, L.at(c, anim), w, prim(last_no + 1));
            phase_on(slot);
            return;
        }
        update(form, UPDATE_SHOW);
        st<s16>(c, form + FORM_X, (s16)x);
        st<s16>(c, form + FORM_Y, (s16)y);
        update(form, UPDATE_POSITION);
        // The callback runs before phase_on, so its first call for a fresh cursor sees phase 0.
        u32 cb = CS::animCb.get(c, w + slot);
        if (cb != 0) call(c, self, cb, W::no.get(c, w), (s32)CS::animPhase.get(c, w + slot));
        phase_on(slot);
    }

    void select_cursor() {
        u32 slot = W::slCur;
        s8 kind = CS::kind.get(c, w + slot);
        if (W::choiceNum.get(c, w) == 0 || kind == -1 || (state() & (ST_FADE_OUT | ST_FADED))) return;
        // The choice's position is a prim offset within the page, and the mask keeps the index
        // within eight entries.
        s32 pos = ld<s8>(c, W::choicePos.at(w, W::choiceSel.get(c, w) & 7));
        u32 p = prim(first + used + pos);
        float px = ld<float>(c, p + PRIM_X), py = ld<float>(c, p + PRIM_Y);
        s16 x = (s16)fpu_cvt_w(fpu_sub(px, (float)W::areaX.get(c, w)));
        s16 y = (s16)fpu_cvt_w(fpu_sub(py, (float)W::areaY.get(c, w)));
        if (kind == 0) {
            font_color(slot);
            vcall(c, self, addr_of::FSF_PrintPos, (s32)x - W::glyphW.get(c, w), (s32)y, w + slot + CS::text);
            return;
        }
        u32 form = CS::formAddr.get(c, w + slot);
        // Toggled only when hidden, as a second toggle would take the bar away again.
        if (!shown(form)) update(form, UPDATE_SHOW);
        st<s16>(c, form + FORM_X, (s16)fpu_cvt_w(px));
        st<s16>(c, form + FORM_Y, (s16)fpu_cvt_w(py));
        update(form, UPDATE_POSITION);
        u32 e = ld<u32>(c, form + FORM_ELEMS);
        // The bar reaches the frame's inner right edge; without a frame it
        // keeps its width.
        if (has_frame()) {
            // With an inner width of 400, offset 16 and x 20, the bar becomes 400 - 32 - 20 + 2 =
            // 350 wide.
            float fw = ld<float>(c, ld<u32>(c, frame_form() + FORM_ELEMS) + ELEM_W);
            float bar = fpu_sub(fpu_sub(fw, (float)(2 * W::offsetX.get(c, w))), (float)x);
            st<float>(c, e + ELEM_W, fpu_add(bar, 2.0f));
        }
        st<float>(c, e + ELEM_H, (float)W::glyphH.get(c, w));
        // The size was written straight into the element, so its prim corners have to be
        // recomputed from it. The form update above does not overwrite width or height.
        call(c, self, L.at(c, L.update_2d), e, UPDATE_POSITION);
        if (CS::animKind.get(c, w + slot) == 0) call(c, self, L.at(c, L.anim_slcur), w, p);
        phase_on(slot);
    }
};

// One frame of a built-in cursor animation: the value amplitude x
// wave(step x n), n counting the frames from the cursor's first.
bool anim_value(EeCtx* c, u32 self, u32 slot, u32 step_bits, s16 amp, u32 wave, float& amp_out, float& value) {
    // Phase 0 sets up the slot and goes straight on to the first value, phase 1 continues, and any
    // other phase makes the caller leave the cursor unchanged.
    s8 phase = CS::animPhase.get(c, slot);
    if (phase == 0) {
        st<u32>(c, CS::angleStep.at(slot), step_bits);
        CS::amplitude.set(c, slot, amp);
        CS::frameCount.set(c, slot, 0);
    } else if (phase != 1) {
        return false;
    }
    u16 n = CS::frameCount.get(c, slot);
    float a = fpu_mul(CS::angleStep.get(c, slot), (float)n);
    value = call<float>(c, self, wave, a);
    amp_out = (float)CS::amplitude.get(c, slot);
    CS::frameCount.set(c, slot, (u16)(n + 1));
    return true;
}

// Maps a cosine to an alpha from 63 upward. With amplitude 96, cosine 1 gives 63, 0 gives 159 and
// -1 gives 255, so a larger amplitude would overflow the byte.
u8 pulse(float amp, float cosv) { return (u8)(fpu_cvt_w(fpu_sub(amp, fpu_mul(amp, cosv))) + 63); }

}  // namespace

void MSF_MsgDraw_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0);
    Draw d{c, L, L.at(c, L.msg_draw), w};
    u32 state = W::state.get(c, w);
    if (state == 0) return;
    // The frame after a completed fade-out draws nothing and just clears the bit.
    if (state & ST_FADED) return W::state.set(c, w, state & ~ST_FADED);
    const u32 opt = W::option.get(c, w);
    if (opt & OPT_NO_DRAW) return;
    s32 count;
    s32 prev_camera;
    {
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), 0);
        // Takes the prim count before printing; the page's own count is the later total less this
        // one. With 10 before and 42 after, the page has 32.
        d.used = call<s32>(c, d.self, addr_of::FSF_Get2DPrimNum, f.addr(0), 0u);
        d.first = ld<s32>(c, f.addr(0));
    }
    call(c, d.self, addr_of::FSF_LoadCurrent, w + W::textState);
    // The previous camera is kept and put back at the very end, so no return may be added in
    // between.
    prev_camera = call<s32>(c, d.self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    if (opt & OPT_AS_FLAG) call(c, d.self, addr_of::FSF_FlagOn, 0x400u);
    u32 buffer = L.at(c, L.page_buffer);
    if (!(opt & OPT_REGION)) {
        vcall(c, d.self, addr_of::FSF_PrintPos, 0, 0, buffer);
    } else {
        call(c, d.self, addr_of::FSF_SetRegion, 0u, (u32)W::areaW.get(c, w), 2u);
        vcall(c, d.self, addr_of::FSF_PrintRegion, buffer);
    }
    count = call<s32>(c, d.self, addr_of::FSF_Get2DPrimNum, 0u, 0u) - d.used;
    // An empty page has no last letter to place a cursor by, so the cursors are passed over too.
    if (count != 0) {
        if (W::letterFade.get(c, w) != 0.0f) d.letter_alphas(count);
        call(c, d.self, addr_of::FSF_SetColor, 255u, 255u, 255u, 255u);
        // Flags 0x1000 and 0x400 are among those turned off for the cursor texts; the options turn
        // them on again after the cursors.
        call(c, d.self, addr_of::FSF_FlagOff, 0x9400u);
        // Read again because letter_alphas may have changed the fade bits.
        u32 st_ = W::state.get(c, w);
        d.page_or_end_cursor(W::pgCur,
                             !(opt & OPT_NO_PAGE_CURSOR) && (W::nextText.get(c, w) != 0 || (st_ & ST_END_SHOWN)),
                             0, L.anim_pgcur, count);
        st_ = W::state.get(c, w);
        d.page_or_end_cursor(W::edCur,
                             !(opt & OPT_NO_END_CURSOR) && !(st_ & (ST_CLOSE_REQ | ST_CHOSEN_BIT)) &&
                                 W::status.get(c, w) == 2,
                             4, L.anim_edcur, count);
        d.select_cursor();
        u32 flags = ((opt & OPT_WRAP) ? 0x1000u : 0) | ((opt & OPT_PROPORTIONAL) ? 0x6000u : 0) |
                    ((opt & OPT_AS_FLAG) ? 0x400u : 0);
        call(c, d.self, addr_of::FSF_FlagOn, flags);
    }
    call(c, d.self, addr_of::FSF_ChangeCamera, prev_camera);
}

// (w, printed cursor prim): the page cursor bobs by up to 2 pixels.
void MSF_MsgAnimDefault_Pgcur_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.anim_pgcur);
    u32 w = arg(c, 0), p = arg(c, 1);
    float amp, v;
    if (!anim_value(c, self, w + W::pgCur, STEP_16, 2, addr_of::sinf, amp, v)) return;
    // The page is printed anew each frame, so the offset starts from the printed height and does
    // not add up. At frame 8 the sine is about 1 and the shift about 2 pixels.
    st<float>(c, p + PRIM_Y, fpu_add(ld<float>(c, p + PRIM_Y), fpu_mul(amp, v)));
}

// (w, printed cursor prim): the end cursor's alpha pulses 63..255.
void MSF_MsgAnimDefault_Edcur_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.anim_edcur);
    u32 w = arg(c, 0), p = arg(c, 1);
    float amp, v;
    if (!anim_value(c, self, w + W::edCur, STEP_16, 96, addr_of::cosf, amp, v)) return;
    st<u8>(c, p + PRIM_ALPHA, pulse(amp, v));
}

// (w, -): the select form's first element pulses like the end cursor.
void MSF_MsgAnimDefault_Slcur_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.anim_slcur);
    u32 w = arg(c, 0);
    float amp, v;
    if (!anim_value(c, self, w + W::slCur, STEP_32, 96, addr_of::cosf, amp, v)) return;
    u32 e = ld<u32>(c, CS::formAddr.get(c, w + W::slCur) + FORM_ELEMS);
    u32 colors = ld<u32>(c, e + ELEM_COLORS);
    u8 a = pulse(amp, v);
    // Writes the fourth byte, the alpha, of each of the four corner colours.
    for (u32 k = 0; k < 4; k++) st<u8>(c, colors + 4 * k + 3, a);
}

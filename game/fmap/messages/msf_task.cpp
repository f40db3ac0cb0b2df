// The message task, the start of a message and the text engine's reset.
#include "game/fmap/messages/msf_task.h"

using W = MSF_MsgWnd;
using FS = MSF_MsgFrameSlot;
using CS = MSF_MsgCursorSlot;

namespace {

// STATE_KEEP is the union of the four bits before it; any other state bit is dropped by
// MSF_MsgResetText_body.
constexpr u32 STATE_START = 0x80000000u, STATE_ACTIVE = 0x40000000u, STATE_FRAME_OPEN = 0x02000000u,
              STATE_NAME_SAVED = 0x80u, STATE_KEEP = 0xC2000080u;
// Tested in the option word, not in state, where the same value is STATE_START.
constexpr u32 OPT_NO_FRAME_ANIM = 0x80000000u;
constexpr u32 FORM_X = 12, FORM_Y = 14;
// The animation phases of the frame and the three cursors.
constexpr u32 ANIM_PHASES[4] = {FS::animPhase.at(W::frame), CS::animPhase.at(W::pgCur), CS::animPhase.at(W::edCur),
                                CS::animPhase.at(W::slCur)};
constexpr u32 UPDATE_SHOW = 0x10000000u, UPDATE_POSITION = 0x80000000u;
constexpr u16 FLAG_RIGHT = 0x4000, FLAG_CENTRE_X = 0x2000, FLAG_BOTTOM = 0x0400, FLAG_CENTRE_Y = 0x0200;

// Where a window of `size` goes in a region from `at` of `room` pixels.
s16 place(s16 at, s16 room, s16 size, bool far_edge, bool centre) {
    // The far edge wins if both flags are set. With at 10, room 100 and size 40 it gives 70, and
    // centring gives 40.
    if (far_edge) return (s16)(at + room - size);
    // A window larger than its region gets a negative half and sticks out on both sides: size 120
    // in room 100 from 10 starts at 0.
    if (centre) return (s16)(at + (room - size) / 2);
    return at;
}

}  // namespace

void MSF_MsgTask_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.msg_task);
    u32 table = ld<u32>(c, L.at(c, L.table_var));
    for (u32 n = 0; n < 2; n++) {
        u32 w = table + n * W::SIZE;
        // A negative number marks a slot not in use; it is skipped whole, trigger word included.
        if (W::no.get(c, w) < 0) continue;
        if (W::state.get(c, w) & STATE_START) {
            // Cleared before the call because the reset inside msg_start carries START over; left
            // set, it would start the message again on the next pass.
            W::state.set(c, w, W::state.get(c, w) & ~STATE_START);
            call(c, self, L.at(c, L.msg_start), w);
        }
        // State is read afresh, since msg_start sets ACTIVE on success: a new message is stepped
        // and drawn in the same pass that started it.
        if (W::state.get(c, w) & STATE_ACTIVE) {
            // Any result but 1 from the frame step holds back text, input and drawing for this
            // pass.
            if (call<s32>(c, self, L.at(c, L.wnd_step), w) == 1) {
                call(c, self, L.at(c, L.interpret), w);
                call(c, self, L.at(c, L.input), w);
                call(c, self, L.at(c, L.msg_draw), w);
            }
        }
        // Cleared after the input step and also for inactive windows, so old triggers can't pile
        // up until a message starts.
        W::trigger.set(c, w, 0);
    }
}

void MSF_MsgStart_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.msg_start);
    u32 w = arg(c, 0);
    u32 p = call<u32>(c, self, L.at(c, L.find_text), w);
    W::pageText.set(c, w, p);
    W::msgText.set(c, w, p);
    // No text found: the message ends here with phase 3 and status 0. ACTIVE is not set, and
    // neither the reset nor the placement runs.
    if (p == 0) {
        W::phase.set(c, w, 3);
        W::state.set(c, w, W::state.get(c, w) & ~STATE_START);
        W::status.set(c, w, 0);
        return;
    }
    // These five fields are not touched by MSF_MsgResetText_body, so they have to be cleared here.
    W::nextText.set(c, w, 0);
    W::line2Text.set(c, w, 0);
    W::line1Letters.set(c, w, 0);
    W::line1Acc.set(c, w, 0.0f);
    W::scrollLines.set(c, w, 0);
    call(c, self, L.at(c, L.reset_text), w, 1u);
    W::state.set(c, w, W::state.get(c, w) | STATE_ACTIVE);
    const bool has_frame = FS::kind.get(c, w + W::frame) != -1;
    const bool built_in = !(W::option.get(c, w) & OPT_NO_FRAME_ANIM);
    u32 form = FS::formAddr.get(c, w + W::frame);
    // The form is updated only if the window has a frame, the option bit is clear and the
    // attr_form call returns nonzero.
    if (has_frame && built_in && call<s32>(c, self, L.at(c, L.attr_form), form, 1u) != 0)
        call(c, self, L.at(c, L.update_form), form, UPDATE_SHOW);
    // The offsets already include the slot's place in the window, 520 + 2 = 522 for the frame, so
    // only w is added.
    for (u32 a : ANIM_PHASES) st<u8>(c, w + a, 0);
    u16 flags = W::regionFlag.get(c, w);
    // A frame still open from an earlier message keeps its place, and so does a window without
    // region flags.
    if ((W::state.get(c, w) & STATE_FRAME_OPEN) || flags == 0) return;
    s16 ox = W::offsetX.get(c, w), oy = W::offsetY.get(c, w);
    u16 width, height;
    if (!has_frame || !built_in) {
        GuestFrame f(c, 8);
        // Both outputs start at 0, so a measurement that stores nothing leaves just the margins as
        // the size.
        st<u16>(c, f.addr(0), 0);
        st<u16>(c, f.addr(2), 0);
        call(c, self, L.at(c, L.get_size_max), W::no.get(c, w), W::msgNo.get(c, w), f.addr(0), f.addr(2));
        // Margins count on both sides: a text 200 wide with an offset of 8 needs 216.
        width = (u16)(ld<u16>(c, f.addr(0)) + 2 * ox);
        height = (u16)(ld<u16>(c, f.addr(2)) + 2 * oy);
    } else {
        width = (u16)(2 * ox + W::areaW.get(c, w));
        height = (u16)(2 * oy + W::areaH.get(c, w));
    }
    s16 x = place(W::regionX.get(c, w), W::regionW.get(c, w), (s16)width, flags & FLAG_RIGHT, flags & FLAG_CENTRE_X);
    s16 y = place(W::regionY.get(c, w), W::regionH.get(c, w), (s16)height, flags & FLAG_BOTTOM,
                  flags & FLAG_CENTRE_Y);
    // The text area starts one margin inside the outer corner, while the form below gets the
    // corner itself: x 40 with offset 8 puts the text at 48.
    W::areaX.set(c, w, (s16)(x + ox));
    W::areaY.set(c, w, (s16)(y + oy));
    if (has_frame) {
        st<s16>(c, form + FORM_X, x);
        st<s16>(c, form + FORM_Y, y);
        // Called after both coordinates are stored in the form.
        call(c, self, L.at(c, L.update_form), form, UPDATE_POSITION);
    }
}

// (window, full): full != 0 resets for a new message, 0 for a new page.
void MSF_MsgResetText_body(EeCtx* c, const MsfLayout& /*L*/) {
    u32 w = arg(c, 0);
    bool full = arg<s32>(c, 1) != 0;
    // Worked on as a local copy and stored once below, after the full reset has had its chance to
    // drop NAME_SAVED too.
    u32 state = W::state.get(c, w) & STATE_KEEP;
    W::indent.set(c, w, 0);
    W::waitCount.set(c, w, 0);
    W::choiceNum.set(c, w, 0);
    if (full) {
        W::speed.set(c, w, W::baseSpeed.get(c, w));
        state &= ~STATE_NAME_SAVED;
        W::letterFade.set(c, w, W::fadeIn.get(c, w));
        W::pageNo.set(c, w, 0);
        W::msgFadeOut.set(c, w, 0.0f);
        for (u32 i = 0; i < 4; i++) W::speedStack.set(c, w, i, 0.0f);
        W::soundParam.set(c, w, 0);
    }
    W::state.set(c, w, state);
    // Must follow the copy of baseSpeed above, as it tests the speed now in force: 0.5 starts the
    // accumulator at 1.0, and 2.0 starts it at 0.
    W::letterAcc.set(c, w, W::speed.get(c, w) < 1.0f ? 1.0f : 0.0f);
    W::prevText.set(c, w, 0);
    // Set to -1 and not 0, unlike the counters around it.
    W::lastFull.set(c, w, -1);
    W::letterNum.set(c, w, 0);
    W::skipLetters.set(c, w, 0);
    for (u32 i = 0; i < 4; i++) W::fadeSteps.set(c, w, i, 0);
    W::waitNum.set(c, w, 0);
    W::choiceSel.set(c, w, 0);
}

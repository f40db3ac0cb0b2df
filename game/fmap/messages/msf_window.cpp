// The message windows' record lifecycle and status queries.
#include "game/fmap/messages/msf_window.h"
#include "game/guest_memory.h"

#include "game/main/fsf/fsf.h"

using W = MSF_MsgWnd;
using FS = MSF_MsgFrameSlot;
using CS = MSF_MsgCursorSlot;
using P = MSF_MsgCreateParam;
using D = MSF_MsgFormDesc;

namespace {

// These are bits of a window's state word: MsgOn sets STATE_START and MsgReqOff sets
// STATE_CLOSE_REQ, while STATE_FRAME_OPEN is only tested here, by MsgGetWndStatus.
constexpr u32 STATE_START = 0x80000000u, STATE_FRAME_OPEN = 0x02000000u, STATE_CLOSE_REQ = 0x200u;
// OPT_AT_CREATE is forced into every window's option word. It does not contain the top bit, so the
// frame animation option stays the creator's choice.
constexpr u32 OPT_NO_FRAME_ANIM = 0x80000000u, OPT_AT_CREATE = 0x20800000u;
// The slots' form-address words: frame, page cursor, end cursor, select cursor.
constexpr u32 FORM_WORDS[4] = {FS::formAddr.at(W::frame), CS::formAddr.at(W::pgCur), CS::formAddr.at(W::edCur),
                               CS::formAddr.at(W::slCur)};
constexpr u32 STR_LEN = 13;

// Looks a window up through the image's own get_context routine. Every caller must test for 0,
// which means there is no window to work on.
u32 context(EeCtx* c, const MsfLayout& L, u32 self, s32 n) {
    return call<u32>(c, self, L.at(c, L.get_context), n);
}

}  // namespace

// The task word doubles as the started flag: a nonzero word makes a second call return before it
// can reset windows in use.
void MSF_Init_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.msf_init);
    u32 mod = L.at(c, L.task_word);
    if (ld<u32>(c, mod) != 0) return;
    st<u32>(c, mod, call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.msg_task), 0u, 1u));
    u32 table = L.at(c, L.windows);
    st<u32>(c, L.at(c, L.table_var), table);
    st<u32>(c, mod + 4, 0);
    // A negative number marks a record as free. Zero would not do, since MsgCreate would take it
    // for window 0 in use.
    W::no.set(c, table, -1);
    W::no.set(c, table + W::SIZE, -1);
}

void MSF_Exit_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.msf_exit);
    u32 mod = L.at(c, L.task_word);
    u32 task = ld<u32>(c, mod);
    if (task == 0) return;
    // Both windows go before the task does. Clearing the task word last lets MSF_Init run in full
    // again.
    call(c, self, L.at(c, L.destroy), 0);
    call(c, self, L.at(c, L.destroy), 1);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, mod, 0);
}

// (n, font id, parameter block, first text or 0) -> n, or -1.
void MSF_MsgCreate_body(EeCtx* c, const MsfLayout& L) {
    u32 n = arg(c, 0);
    u8 font = arg<u8>(c, 1);
    u32 param = arg(c, 2), first = arg(c, 3);
    u32 self = L.at(c, L.create);
    // n is unsigned, so a negative number from the caller is refused here too.
    if (n >= 2) return ret(c, -1);
    u32 r = L.at(c, L.windows) + n * W::SIZE;
    if (W::no.get(c, r) >= 0) return ret(c, -1);
    // Fields not written below rely on this clear, among them the first word of each form, which
    // MsgOff and MsgDestroy read to tell whether the form was set up. The window number must be
    // written after it.
    for (u32 i = 0; i < W::SIZE; i += 4) st<u32>(c, r + i, 0);
    W::no.set(c, r, (s32)n);
    W::camera.set(c, r, 3);
    W::msgNo.set(c, r, -1);
    s16 x = P::x.get(c, param), y = P::y.get(c, param);
    s16 ox = P::offsetX.get(c, param), oy = P::offsetY.get(c, param);
    s16 per_line = P::lineLen.get(c, param);
    W::x.set(c, r, x);
    W::y.set(c, r, y);
    W::offsetX.set(c, r, ox);
    W::offsetY.set(c, r, oy);
    // The record keeps twice the line length, so 20 is stored as 40. The area width below uses the
    // undoubled value.
    W::lineLen.set(c, r, (s16)(per_line * 2));
    s16 lines = P::lines.get(c, param), space = P::lineSpace.get(c, param);
    W::lines.set(c, r, lines);
    W::lineSpace.set(c, r, space);
    W::baseSpeed.set(c, r, 2.0f);
    // Phase 3 with status 0 is the idle pair that MsgOff also restores.
    W::phase.set(c, r, 3);
    W::status.set(c, r, 0);
    u32 opt = P::option.get(c, param) | OPT_AT_CREATE;
    W::option.set(c, r, opt);
    W::text.set(c, r, first);
    if (first != 0) W::textNum.set(c, r, 1);
    copy_bytes(c, r + W::spkColor, L.at(c, L.def_str1), STR_LEN);
    copy_bytes(c, r + W::choiceColor, L.at(c, L.def_str2), STR_LEN);
    copy_bytes(c, r + W::defStr3, L.at(c, L.def_str3), STR_LEN);
    call(c, self, L.at(c, L.trigger_assign), n, 0u);
    // Glyph sizes; a font the printer has not loaded leaves them 0.
    u16 gw, gh, ga;
    {
        // The printer writes the sizes through guest addresses, so they need guest memory and are
        // read back before the frame's scope ends.
        GuestFrame f(c, 8);
        for (u32 i = 0; i < 8; i += 2) st<u16>(c, f.addr(i), 0);
        call(c, self, addr_of::FSF_GetImageFontSizeSJ, (u32)font, f.addr(0), f.addr(2));
        call(c, self, addr_of::FSF_GetImageFontSizeAS, (u32)font, f.addr(4), 0u);
        gw = ld<u16>(c, f.addr(0));
        gh = ld<u16>(c, f.addr(2));
        ga = ld<u16>(c, f.addr(4));
    }
    W::glyphW.set(c, r, gw != 0 ? gw : ga);
    W::glyphH.set(c, r, gh);
    W::glyphWAS.set(c, r, ga);
    // The printer state of the window's text area.
    u16 area_w = (u16)(per_line * gw);
    // Spacing counts only between lines: 3 lines of height 24 with spacing 4 give 72 + 8 = 80. The
    // line step set below is 24 + 4 = 28.
    u16 area_h = (u16)(lines * gh + (lines - 1) * space);
    call(c, self, addr_of::FSF_SetDispArea, (u32)(u16)(x + ox), (u32)(u16)(y + oy), (u32)area_w, (u32)area_h, 0u);
    call(c, self, addr_of::FSF_SetFont, (u32)font);
    call(c, self, addr_of::FSF_SetPriority, 2u);
    call(c, self, addr_of::FSF_SetLineSpace, (u32)(u16)(gh + space));
    u32 flags = ((opt & MSF_OPT_WRAP) ? 0x1000u : 0) | ((opt & MSF_OPT_PROPORTIONAL) ? 0x6000u : 0) |
                ((opt & 0x2000) ? 0x400u : 0);
    call(c, self, addr_of::FSF_FlagOn, flags);
    call(c, self, addr_of::FSF_SetColor, 255u, 255u, 255u, 255u);
    // Saves the printer settings made above into the record, so any further setting belongs before
    // this call.
    call(c, self, addr_of::FSF_SaveCurrent, r + W::textState);
    const s32 cam = W::camera.get(c, r);
    auto setup = [&](u32 form, u32 table, u32 elems, u32 prio) {
        call(c, self, L.at(c, L.setup_form), form, table, elems, cam, (s32)x, (s32)y, prio, 1u);
    };
    // A built-in item table takes the description's prim number and colour.
    auto builtin = [&](u32 table, u32 d) {
        copy_bytes(c, table, d + D::text, 4);
        copy_bytes(c, table + 18, d + D::color, 4);
    };
    // The frame.
    u32 fs = r + W::frame;
    // The address points into this same record and is set even without a description. A nonzero
    // address therefore does not prove that the form exists.
    FS::formAddr.set(c, fs, fs + FS::form);
    u32 d = P::frameDesc.get(c, param);
    if (d == 0) {
        FS::kind.set(c, fs, -1);
    } else {
        FS::kind.set(c, fs, (s8)D::kind.get(c, d));
        FS::animKind.set(c, fs, (s8)D::animKind.get(c, d));
        FS::animCb.set(c, fs, 0);
        u32 table = D::items.get(c, d), elems = D::elems.get(c, d);
        if (table == 0) {
            // Each window has its own built-in table because builtin writes into it. With a shared
            // one, creating the second window would overwrite the first one's prim number and
            // colour.
            table = L.at(c, n == 0 ? L.frame_table0 : L.frame_table1);
            elems = L.at(c, n == 0 ? L.frame_elems0 : L.frame_elems1);
            builtin(table, d);
        }
        setup(fs + FS::form, table, elems, 1);
        // The offset counts on both sides: offset 16 and area width 480 give 512. This body never
        // assigns areaW or areaH by name, so they hold what the calls above left in the record.
        FS::width.set(c, fs, (u16)(2 * W::offsetX.get(c, r) + W::areaW.get(c, r)));
        FS::height.set(c, fs, (u16)(2 * W::offsetY.get(c, r) + W::areaH.get(c, r)));
    }
    // The page and end cursors: text cursors, or forms with their own tables.
    for (u32 k = 0; k < 2; k++) {
        u32 s = r + (k == 0 ? W::pgCur : W::edCur);
        CS::formAddr.set(c, s, s + CS::form);
        u32 cd = (k == 0 ? P::pgCurDesc : P::edCurDesc).get(c, param);
        if (cd == 0) {
            CS::kind.set(c, s, -1);
            continue;
        }
        CS::kind.set(c, s, (s8)D::kind.get(c, cd));
        CS::animKind.set(c, s, (s8)D::animKind.get(c, cd));
        CS::animCb.set(c, s, 0);
        // A zero kindTest selects a text cursor. Otherwise a form is set up only if the
        // description brings its own items, as there is no built-in table to fall back on here.
        if (D::kindTest.get(c, cd) == 0) {
            copy_bytes(c, s + CS::text, cd + D::text, 4);
            copy_bytes(c, s + CS::color, cd + D::color, 4);
        } else if (D::items.get(c, cd) != 0) {
            setup(s + CS::form, D::items.get(c, cd), D::elems.get(c, cd), 2);
        }
    }
    // The select cursor.
    u32 s = r + W::slCur;
    CS::formAddr.set(c, s, s + CS::form);
    u32 sd = P::slCurDesc.get(c, param);
    if (sd == 0) {
        CS::kind.set(c, s, -1);
    } else {
        CS::kind.set(c, s, (s8)D::kind.get(c, sd));
        CS::animKind.set(c, s, (s8)D::animKind.get(c, sd));
        CS::animCb.set(c, s, 0);
        // Unlike the page and end cursors, the select cursor takes its colour for both kinds.
        copy_bytes(c, s + CS::color, sd + D::color, 4);
        if (D::kindTest.get(c, sd) == 0) {
            copy_bytes(c, s + CS::text, sd + D::text, 4);
        } else {
            u32 table = D::items.get(c, sd), elems = D::elems.get(c, sd);
            if (table == 0) {
                table = L.at(c, n == 0 ? L.select_table0 : L.select_table1);
                elems = L.at(c, n == 0 ? L.select_elems0 : L.select_elems1);
                builtin(table, sd);
            }
            setup(s + CS::form, table, elems, 2);
        }
    }
    ret(c, (s32)n);
}

// Returns the window to idle but keeps its number, so the record stays taken and MsgOn can use it
// again.
void MSF_MsgOff_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.msg_off);
    u32 w = context(c, L, self, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    W::msgNo.set(c, w, -1);
    W::phase.set(c, w, 3);
    // Clearing the whole word also drops a start or close request still pending.
    W::state.set(c, w, 0);
    W::status.set(c, w, 0);
    for (u32 off : FORM_WORDS) {
        u32 form = ld<u32>(c, w + off);
        // The address is tested before the form's first word is read, and a zero first word skips
        // a form that was never set up.
        if (form != 0 && ld<u32>(c, form) != 0 && call<s32>(c, self, L.at(c, L.attr_form), form, 1u) == 0)
            call(c, self, L.at(c, L.update_form), form, 0x10000000u);
    }
    ret(c, 1);
}

void MSF_MsgDestroy_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.destroy);
    u32 w = context(c, L, self, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    // MsgOff finds the window by its number, so the number may only become -1 at the end, once the
    // forms are removed.
    call(c, self, L.at(c, L.msg_off), W::no.get(c, w));
    for (u32 off : FORM_WORDS) {
        u32 form = ld<u32>(c, w + off);
        if (form != 0 && ld<u32>(c, form) != 0) call(c, self, L.at(c, L.remove_form), form);
    }
    W::no.set(c, w, -1);
    ret(c, 1);
}

void MSF_MsgOn_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.at(c, L.msg_on), arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    W::msgNo.set(c, w, arg<s32>(c, 1));
    // Only the start bit is added, and the other state bits are kept.
    W::state.set(c, w, W::state.get(c, w) | STATE_START);
    W::status.set(c, w, 1);
    W::phase.set(c, w, 0);
    ret(c, 1);
}

void MSF_MsgReqOff_body(EeCtx* c, const MsfLayout& L) {
    u32 self = L.at(c, L.req_off);
    u32 w = context(c, L, self, arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    // Without a frame the message goes off at once. With one, only the request bit is set, and
    // status and phase stay as they are for now.
    if (FS::kind.get(c, w + W::frame) == -1) call(c, self, L.at(c, L.msg_off), W::no.get(c, w));
    else W::state.set(c, w, W::state.get(c, w) | STATE_CLOSE_REQ);
    ret(c, 1);
}

void MSF_MsgGetStatus_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.at(c, L.get_status), arg<s32>(c, 0));
    // -1 means no window, which keeps it apart from status 0 of an idle one.
    if (w == 0) return ret(c, -1);
    ret(c, (s32)W::status.get(c, w));
}

void MSF_MsgGeBusy_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.at(c, L.ge_busy), arg<s32>(c, 0));
    if (w == 0) return ret(c, -1);
    // The phase counts only while status is 1: right after MsgOn the answer is 0, after MsgOff it
    // is 3.
    ret(c, W::status.get(c, w) == 1 ? (s32)W::phase.get(c, w) : 3);
}

void MSF_MsgGetWndStatus_body(EeCtx* c, const MsfLayout& L) {
    u32 w = context(c, L, L.at(c, L.get_wnd_status), arg<s32>(c, 0));
    if (w == 0) return ret(c, 0);
    // The answer is 1 at once while the frame is not open. An open frame gives 0 if it has an
    // animation callback, or if it exists with animation kind 0 and the option does not turn frame
    // animation off.
    if (!(W::state.get(c, w) & STATE_FRAME_OPEN)) return ret(c, 1);
    u32 fs = w + W::frame;
    if (FS::animCb.get(c, fs) != 0) return ret(c, 0);
    if (FS::kind.get(c, fs) != -1 && !(W::option.get(c, w) & OPT_NO_FRAME_ANIM) && FS::animKind.get(c, fs) == 0)
        return ret(c, 0);
    ret(c, 1);
}

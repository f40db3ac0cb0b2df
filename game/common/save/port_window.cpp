// The card port choice window: a framed box per card port, a highlight bar
// on the chosen one, their labels and, when switched on, the slot
// operation guide. Deciding selects the port (with its multitap slot) in
// the card layer; cancelling leaves the card layer as it was.
#include "game/common/save/card_draw.h"
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"

namespace {
using W = SL_PortWinWork;
using I = SL_WinNormalInfo;

// A button press in CHOOSING sets the answer and CLOSING; the next run unlinks the pictures and
// sets done. SL_GetPortWindowStat, polled by the opener, then collects the answer and deletes the
// task, so no separate close call is needed.
constexpr s32 SETUP = 0, CHOOSING = 1, CLOSING = 2, CLOSED = 3;
// Each port's frame takes five numbers, 1743 to 1747 and 1748 to 1752, and the bar follows at
// 1753, so closing unlinks one unbroken run.
constexpr s32 PRIM_FRAMES = 1743, PRIM_BAR = 1753, PORTS = 2;
constexpr u16 PAD_CIRCLE = 0x20, PAD_CROSS = 0x40;
constexpr u32 SND_MOVE = 252, SND_DECIDE = 253, SND_CANCEL = 254;

void SL_OpenPortWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_OpenPortWindow);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SL_PortWindowTask), W::SIZE, 255);
    st<u32>(c, L.at(c, L.SL_PortWindowTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::state.set(c, w, SETUP);
    W::answer.set(c, w, 0);
    // The window works on copies of the selection, so a cancel has nothing to undo. The cursor
    // must be 0 or 1. The slot is only carried through: nothing here changes it.
    W::cursor.set(c, w, (s32)ld<u32>(c, L.at(c, L.SL_SelPort)));
    W::slot.set(c, w, (s32)ld<u32>(c, L.at(c, L.SL_SelSlot)));
    W::done.set(c, w, 0);
}

// 1 once the window has closed, with its answer (1 decided, -1 cancelled)
// stored at a0; the window is gone then.
void SL_GetPortWindowStat_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_GetPortWindowStat);
    u32 out = arg(c, 0);
    u32 var = L.at(c, L.SL_PortWindowTaskRec), rec = ld<u32>(c, var);
    u32 w = SYS_TaskRec::work.get(c, rec);
    if (W::done.get(c, w) != 1) return ret(c, 0u);
    // The answer is taken out before the task goes, as it lives in the task's work. While the call
    // returns 0 the caller's word is left unwritten.
    st<s32>(c, out, W::answer.get(c, w));
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, var, 0);
    ret(c, 1u);
}

void bar_lines(EeCtx* c, u32 p, s32 cursor) {
    // Top is 82 for port 0 and 146 for port 1; the bar, 36 high, sits 2 pixels inside the 40-high
    // frame.
    float top = (float)(82 + 64 * cursor);
    sl_quad_box(c, p, 42.0f, 244.0f, top, top + 36.0f);
}

// The bar moves on the repeat word and stops at either end; only a fresh
// press (the trigger word) wraps it around.
s32 move_cursor(EeCtx* c, u32 self, s32 cursor) {
    u16 rep = SYS_PadRep.get(c), trg = SYS_PadTrg.get(c);
    bool sound = false;
    if (rep & PAD_UP) {
        // From port 0 a held up gives -1 and goes back to 0 without a sound; a fresh press goes to
        // 1 with one. From port 1 either moves to 0.
        if (--cursor == -1) {
            cursor = (trg & PAD_UP) ? 1 : 0;
            sound = (trg & PAD_UP) != 0;
        } else {
            sound = true;
        }
    } else if (rep & PAD_DOWN) {
        // The wrap targets are written out for two ports, here and above; changing PORTS alone
        // does not adapt them.
        if (++cursor == PORTS) {
            cursor = (trg & PAD_DOWN) ? 0 : 1;
            sound = (trg & PAD_DOWN) != 0;
        } else {
            sound = true;
        }
    }
    if (sound) call(c, self, addr_of::SNDDRV_StartSound, SND_MOVE);
    return cursor;
}

void SL_PortWindowTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_PortWindowTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    switch (W::state.get(c, w)) {
    case SETUP: {
        u32 init = L.call_target(c, L.SL_Port_WIN_NormalDrawInit_jal);
        u32 draw = L.call_target(c, L.SL_Port_WIN_NormalDraw_jal);
        for (u32 i = 0; i < (u32)PORTS; i++) {
            u32 info = L.at(c, L.SL_PortWinInfo) + I::SIZE * i;
            I::kind.set(c, info, 3);
            I::first.set(c, info, PRIM_FRAMES + 5 * (s32)i);
            I::x.set(c, info, 40);
            I::y.set(c, info, 80 + 64 * (s32)i);
            I::w.set(c, info, 206);
            I::h.set(c, info, 40);
            I::bright.set(c, info, 255);
            I::v28.set(c, info, 255);
            I::v32.set(c, info, 1);
            // Each port has its own info record and its own parts, 72 bytes of flat and 30 of
            // gradient ones apart.
            I::flat.set(c, info, L.at(c, L.SL_PortFlatParts) + 72 * i);
            I::grad.set(c, info, L.at(c, L.SL_PortGradParts) + 30 * i);
            call(c, self, init, info);
            call(c, self, draw, info);
        }
        u32 p = sl_prim(c, self, PRIM_BAR);
        sl_quad(c, p, 0x4F85, 2, 10, L.at(c, L.SL_PortBarColors));
        bar_lines(c, p, W::cursor.get(c, w));
        call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM_BAR);
        W::state.set(c, w, CHOOSING);
        return;
    }
    case CHOOSING: {
        // The move comes first, so a direction and cross in the same frame choose the port just
        // moved to.
        s32 cursor = move_cursor(c, self, W::cursor.get(c, w));
        W::cursor.set(c, w, cursor);
        u16 trg = SYS_PadTrg.get(c);
        if (trg & PAD_CIRCLE) {
            W::answer.set(c, w, -1);
            W::state.set(c, w, CLOSING);
            call(c, self, addr_of::SNDDRV_StartSound, SND_CANCEL);
        } else if (trg & PAD_CROSS) {
            s32 slot = W::slot.get(c, w);
            // The saved selection and the card layer are set together, so that they agree and the
            // next opening starts on this port.
            st<u32>(c, L.at(c, L.SL_SelPort), (u32)cursor);
            st<u32>(c, L.at(c, L.SL_SelSlot), (u32)slot);
            call(c, self, dll_main_calls.MC_SetPort, cursor);
            call(c, self, dll_main_calls.MC_SetSlot, slot);
            W::answer.set(c, w, 1);
            W::state.set(c, w, CLOSING);
            call(c, self, addr_of::SNDDRV_StartSound, SND_DECIDE);
        }
        bar_lines(c, sl_prim(c, self, PRIM_BAR), cursor);
        // The text area starts at 0, 0, so the focus points are screen positions: 89 and 153 are 9
        // below the tops of the frames at 80 and 144.
        sl_text_state(c, self, 0, 0, 0, 512, 448, 5, sl_rgba(255, 255, 255, 255));
        sl_focus(c, self, 60.0f, 89.0f);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_PortLabel0));
        sl_focus(c, self, 60.0f, 153.0f);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_PortLabel1));
        if (ld<u8>(c, L.at(c, L.SL_SlotSosaDisp)) == 1) {
            sl_text_state(c, self, 0, 0, 0, 512, 448, 5, sl_rgba(255, 255, 0, 255));
            sl_focus(c, self, 320.0f, 408.0f);
            vcall(c, self, addr_of::FSF_Print, L.at(c, L.SL_PortGuideText));
        }
        return;
    }
    case CLOSING:
        for (s32 n = PRIM_FRAMES; n <= PRIM_BAR; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
        W::state.set(c, w, CLOSED);
        // Done is set only after the unlinking, as the task may be deleted as soon as it reads 1.
        W::done.set(c, w, 1);
        return;
    default:
        return;
    }
}

template <const SaveLayout& L>
constexpr LayoutFunc port_window_funcs[] = {
    {&L.SL_OpenPortWindow, SIZE_UNKNOWN, layout_entry<L, SL_OpenPortWindow_body>},
    {&L.SL_GetPortWindowStat, SIZE_UNKNOWN, layout_entry<L, SL_GetPortWindowStat_body>},
    {&L.SL_PortWindowTask, SIZE_UNKNOWN, layout_entry<L, SL_PortWindowTask_body>},
};
}  // namespace

SAVE_REGISTER(port_window, "the card port window", port_window_funcs);

// The memory-card message window: one framed window for every message the
// load and save screens show about the card, with nothing more, an
// acknowledge prompt, a two-line choice or a progress bar following the
// running card transfer, by the message's type.
#include <algorithm>

#include "game/common/save/card_draw.h"
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"

namespace {
using W = MCW_McWinWork;
using I = SL_WinNormalInfo;
using Q = B3D2DQuad;

// The task itself steps from SETUP to SHOWN and from CLOSING to CLOSED; the move to CLOSING comes
// from MCW_CloseMcWindow. An answer does not close the window, so its opener polls the key, asks
// for the close and then polls MCW_CloseMcWindowIsEnd, which deletes the task.
constexpr u32 SETUP = 0, SHOWN = 1, CLOSING = 2, CLOSED = 3;
constexpr u8 OPENING = 0, OPEN = 1, PHASE_CLOSING = 2;
constexpr u8 TYPE_ACK = 1, TYPE_CHOICE = 2, TYPE_CHOICE_TOO = 3, TYPE_PROGRESS = 4;
constexpr u32 ENTRY_BYTES = 257;
// The numbers run without a gap: the frame starts at 1727, the bar is 1732, the halves are 1733
// and 1734, then border, back and fill up to 1737. The loops that link, show and unlink walk these
// ranges, so a new primitive has to keep the run unbroken.
constexpr s32 PRIM_FRAME = 1727, PRIM_BAR = 1732, PRIM_HALF = 1733, PRIM_BORDER = 1735, PRIM_BACK = 1736,
              PRIM_FILL = 1737;
constexpr s32 KIND_NO_CARD = 1, KIND_LOAD = 3, KIND_NO_SPACE = 9, KIND_FREE_A = 17, KIND_FREE_B = 18;
// The packed game data a load reads; a save adds the icon, icon system and
// header files.
constexpr s32 LOAD_TOTAL = 61542, SAVE_TOTAL = 61542 + 27286 + 964 + 1024;
// Printed into the messages of kinds 9, 17 and 18. It is a figure of its own: SAVE_TOTAL is 90816
// bytes, and changing that leaves this as it is.
constexpr s32 SAVE_KILOBYTES = 94;
constexpr u16 PAD_CIRCLE = 0x20, PAD_CROSS = 0x40;
constexpr u32 SND_MOVE = 252, SND_DECIDE = 253, SND_CANCEL = 254;

struct Geometry {
    s32 top, height, choice;
};
// Every window is 352 pixels wide from x 80 and centred on line 224.
Geometry geometry(s32 kind) {
    // Top is 224 less half the height, so kind 18 with height 264 starts at 92. The choice value
    // is measured from the window's top, not the screen's, and leaves about 60 pixels for the two
    // rows.
    switch (kind) {
    case 6: return {116, 216, 154};
    case 14: return {130, 188, 130};
    case 17: return {104, 240, 178};
    case 18: return {92, 264, 202};
    default: return {148, 152, 92};
    }
}

u32 entry(EeCtx* c, const SaveLayout& L, s32 kind) { return L.at(c, L.MCW_MsgTable) + ENTRY_BYTES * (u32)kind; }
// One variable holds the record, from the opening until MCW_CloseMcWindowIsEnd returns 1 and
// zeroes it. The calls that go through it belong between those two, and an earlier window has to
// be ended before another is opened.
u32 window_rec(EeCtx* c, const SaveLayout& L) { return ld<u32>(c, L.at(c, L.MCW_McWindowTaskRec)); }
u32 window_work(EeCtx* c, const SaveLayout& L) { return SYS_TaskRec::work.get(c, window_rec(c, L)); }

void MCW_OpenMcWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.MCW_OpenMcWindow);
    s32 kind = arg<s32>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MCW_McWindowTask), W::SIZE, 255);
    st<u32>(c, L.at(c, L.MCW_McWindowTaskRec), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    Geometry g = geometry(kind);
    W::state.set(c, w, SETUP);
    W::kind.set(c, w, kind);
    // -1 means no answer yet; 0 is an acknowledgement or the first choice, 1 the second choice or
    // a cancel.
    W::key.set(c, w, -1);
    // Neither total is zero, which the division in progress relies on.
    W::total.set(c, w, kind == KIND_LOAD ? LOAD_TOTAL : SAVE_TOTAL);
    W::top.set(c, w, g.top);
    W::height.set(c, w, g.height);
    W::choiceOff.set(c, w, g.choice);
    W::type.set(c, w, ld<u8>(c, entry(c, L, kind)));
    W::phase.set(c, w, OPENING);
    // The cursor starts on the second row, so a cross pressed at once answers 1, not 0.
    W::cursor.set(c, w, 1);
}

void MCW_OpenMcWindowIsEnd_body(EeCtx* c, const SaveLayout& L) {
    ret(c, W::phase.get(c, window_work(c, L)) == OPEN ? 1u : 0u);
}
void MCW_GetMcWindowKey_body(EeCtx* c, const SaveLayout& L) { ret(c, W::key.get(c, window_work(c, L))); }
void MCW_CloseMcWindow_body(EeCtx* c, const SaveLayout& L) {
    u32 w = window_work(c, L);
    W::phase.set(c, w, PHASE_CLOSING);
    W::state.set(c, w, CLOSING);
}
void MCW_CloseMcWindowIsEnd_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.MCW_CloseMcWindowIsEnd);
    u32 rec = window_rec(c, L);
    // CLOSED is reached only after the primitives are unlinked, so the task is not deleted while
    // its pictures are still linked.
    if (W::state.get(c, SYS_TaskRec::work.get(c, rec)) != CLOSED) return ret(c, 0u);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.MCW_McWindowTaskRec), 0);
    ret(c, 1u);
}

void choice_bar(EeCtx* c, u32 p, u32 w) {
    // In the default window (top 148, choice 92) the bar's top is 249 for row 0 and 273 for row 1.
    float y = (float)(W::top.get(c, w) + W::choiceOff.get(c, w) + 9 + 24 * W::cursor.get(c, w));
    sl_quad_box(c, p, 88.0f, 424.0f, y, y + 20.0f);
}

void set_up(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    u32 info = L.at(c, L.MCW_WinInfo);
    I::kind.set(c, info, 3);
    I::first.set(c, info, PRIM_FRAME);
    I::x.set(c, info, 80);
    I::y.set(c, info, W::top.get(c, w));
    I::w.set(c, info, 352);
    I::h.set(c, info, W::height.get(c, w));
    I::bright.set(c, info, 255);
    I::v28.set(c, info, 255);
    I::v32.set(c, info, 13);
    I::flat.set(c, info, L.at(c, L.MCW_FlatParts));
    I::grad.set(c, info, L.at(c, L.MCW_GradParts));
    call(c, self, L.call_target(c, L.MCW_WIN_NormalDrawInit_jal), info);
    call(c, self, L.call_target(c, L.MCW_WIN_NormalDraw_jal), info);

    // All linked hidden: each frame shows those the message type needs.
    u32 p = sl_prim(c, self, PRIM_BAR);
    sl_quad(c, p, 0x4F84, 2, 14, L.at(c, L.MCW_BarColors));
    choice_bar(c, p, w);
    for (u32 i = 0; i < 2; i++) {
        p = sl_prim(c, self, PRIM_HALF + (s32)i);
        sl_quad(c, p, 0x4F84, 1, 14, L.at(c, L.MCW_FrameColors) + 16 * i);
        // The halves run from 82 to 256 and from 256 to 430: they meet without a gap and stay 2
        // pixels inside the sides of the window.
        sl_quad_box(c, p, (float)(82 + 174 * i), (float)(256 + 174 * i), 260.0f, 282.0f);
    }
    sl_rect(c, sl_prim(c, self, PRIM_BORDER), 0xF80, 1, 15, 149, 263, 206, 16, sl_rgba(30, 30, 30, 255));
    p = sl_prim(c, self, PRIM_BACK);
    sl_quad(c, p, 0x4F84, 2, 16, L.at(c, L.MCW_BackColors));
    // The background is 200 pixels wide, two for each percent, and lies 3 pixels inside the
    // border.
    sl_quad_box(c, p, 152.0f, 352.0f, 266.0f, 276.0f);
    p = sl_prim(c, self, PRIM_FILL);
    sl_quad(c, p, 0x4784, 2, 17, L.at(c, L.MCW_FillColors));
    // The fill starts with no width, both sides at 152; progress moves the right side only.
    sl_quad_box(c, p, 152.0f, 152.0f, 266.0f, 276.0f);
    for (s32 n = PRIM_BAR; n <= PRIM_FILL; n++) call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

void choose(EeCtx* c, const SaveLayout& L, u32 self, u32 w) {
    u16 trg = SYS_PadTrg.get(c);
    if (trg & (PAD_UP | PAD_DOWN)) {
        W::cursor.set(c, w, W::cursor.get(c, w) ^ 1);
        call(c, self, addr_of::SNDDRV_StartSound, SND_MOVE);
    }
    // Read after the move, so a direction and cross in the same frame decide on the new row.
    u8 cursor = W::cursor.get(c, w);
    // Circle is tested first and wins over cross; it answers 1 whatever the cursor, as the second
    // row does.
    if (trg & PAD_CIRCLE) {
        W::key.set(c, w, 1);
        call(c, self, addr_of::SNDDRV_StartSound, SND_CANCEL);
    } else if (trg & PAD_CROSS) {
        W::key.set(c, w, cursor);
        call(c, self, addr_of::SNDDRV_StartSound, cursor == 0 ? SND_DECIDE : SND_CANCEL);
    }
    float off = (float)W::choiceOff.get(c, w);
    sl_focus(c, self, 16.0f, off);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.MCW_ChoiceText0));
    sl_focus(c, self, 16.0f, fpu_add(off, 24.0f));
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.MCW_ChoiceText1));
    u32 p = sl_prim(c, self, PRIM_BAR);
    sl_show(c, p, true);
    choice_bar(c, p, w);
}

// The fill follows the transfer count. A write that starts over counts its
// bytes again, so the share is held at 100 percent, the background's width.
void progress(EeCtx* c, u32 self, u32 w) {
    for (s32 n = PRIM_HALF; n <= PRIM_FILL; n++) sl_show(c, sl_prim(c, self, n), true);
    u64 moved = call<u32>(c, self, dll_main_calls.MC_GetSLSize);
    // A load with 30771 of 61542 bytes moved gives 50 percent, so the right side lands at 152 +
    // 100 = 252. The product is 64 bits wide, as a count above 42949672 would wrap a 32-bit one
    // when multiplied by 100.
    s64 percent = std::min<s64>((s64)(moved * 100) / W::total.get(c, w), 100);
    u32 p = sl_prim(c, self, PRIM_FILL);
    float right = fpu_add(Q::px.get(c, p, 0), (float)(2 * percent));
    Q::px.set(c, p, 1, right);
    Q::px.set(c, p, 2, right);
}

void MCW_McWindowTask_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.MCW_McWindowTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    switch (W::state.get(c, w)) {
    case SETUP:
        set_up(c, L, self, w);
        W::state.set(c, w, SHOWN);
        // Set after set_up, so MCW_OpenMcWindowIsEnd reports 1 only once the window is built; the
        // text follows on the next run.
        W::phase.set(c, w, OPEN);
        return;
    case SHOWN: {
        s32 kind = W::kind.get(c, w), top = W::top.get(c, w);
        sl_text_state(c, self, 0, 95, top + 10, 352, W::height.get(c, w), 15, sl_rgba(255, 255, 255, 255));
        sl_focus(c, self, 0.0f, 0.0f);
        s32 spacing = call<s32>(c, self, addr_of::FSF_SetLineSpace, 24);
        u32 text = entry(c, L, kind) + 1;
        if (kind == KIND_NO_CARD)
            vcall(c, self, addr_of::FSF_Print, text, call<s32>(c, self, dll_main_calls.MC_GetPort) + 1);
        else if (kind == KIND_NO_SPACE || kind == KIND_FREE_A || kind == KIND_FREE_B)
            vcall(c, self, addr_of::FSF_Print, text, SAVE_KILOBYTES);
        else vcall(c, self, addr_of::FSF_Print, text);
        // The spacing of 24 is for the message alone, and what the first call returned is put
        // back. The choice rows do not depend on it: each is placed by its own focus.
        call(c, self, addr_of::FSF_SetLineSpace, spacing);
        switch (W::type.get(c, w)) {
        case TYPE_ACK:
            if (SYS_PadTrg.get(c) & (PAD_CIRCLE | PAD_CROSS)) {
                W::key.set(c, w, 0);
                call(c, self, addr_of::SNDDRV_StartSound, SND_DECIDE);
            }
            return;
        case TYPE_CHOICE:
        case TYPE_CHOICE_TOO: return choose(c, L, self, w);
        case TYPE_PROGRESS: return progress(c, self, w);
        default: return;
        }
    }
    case CLOSING:
        for (s32 n = PRIM_FRAME; n <= PRIM_FILL; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
        W::state.set(c, w, CLOSED);
        return;
    default:
        return;
    }
}

template <const SaveLayout& L>
constexpr LayoutFunc mc_window_funcs[] = {
    {&L.MCW_OpenMcWindow, SIZE_UNKNOWN, layout_entry<L, MCW_OpenMcWindow_body>},
    {&L.MCW_OpenMcWindowIsEnd, SIZE_UNKNOWN, layout_entry<L, MCW_OpenMcWindowIsEnd_body>},
    {&L.MCW_GetMcWindowKey, SIZE_UNKNOWN, layout_entry<L, MCW_GetMcWindowKey_body>},
    {&L.MCW_CloseMcWindow, SIZE_UNKNOWN, layout_entry<L, MCW_CloseMcWindow_body>},
    {&L.MCW_CloseMcWindowIsEnd, SIZE_UNKNOWN, layout_entry<L, MCW_CloseMcWindowIsEnd_body>},
    {&L.MCW_McWindowTask, SIZE_UNKNOWN, layout_entry<L, MCW_McWindowTask_body>},
};
}  // namespace

SAVE_REGISTER(mc_window, "the memory-card message window", mc_window_funcs);

// The town's two-choice confirmation window: a frame of the sub-menu image
// with a cursor bar that toggles between the two choices, and the two
// choice texts printed over it. Everything it shows comes from the
// per-kind tables, so a caller picks a kind and a place.
#include "game/tmap/lists/confirm_window.h"

#include "game/tmap/lists/town_window.h"

namespace {
namespace TW = town_window;
using W = Kakunin2Work;
using B = BaseWindowWork;

// The first choice decided in a kind other than 0 plays this.
constexpr u32 SND_DECIDE_FIRST = 256;
constexpr u16 PAD_UP_DOWN = TW::PAD_UP | TW::PAD_DOWN;

u32 handle(EeCtx* c, const TownLayout& L) { return ld<u32>(c, L.at(c, L.Kakunin2_TaskRec)); }
u32 work(EeCtx* c, const TownLayout& L) { return TW::task_work(c, handle(c, L)); }
// A row of a per-kind table.
u32 kind_row(EeCtx* c, const TownLayout& L, const Off& table, s32 kind, u32 bytes) {
    return L.at(c, table) + (u32)kind * bytes;
}

// (kind, x, y, camera): opens the window on the first choice; 0.
void Kakunin2_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.Kakunin2_Open);
    s32 kind = arg<s32>(c, 0);
    s16 x = arg<s16>(c, 1), y = arg<s16>(c, 2);
    u32 camera = arg<u32>(c, 3);
    u16 priority = ld<u16>(c, L.at(c, L.Kakunin2_WindowPriority));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.Kakunin2_Task), W::SIZE, (u32)priority);
    st<u32>(c, L.at(c, L.Kakunin2_TaskRec), rec);
    u32 w = TW::task_work(c, rec);
    W::kind.set(c, w, kind);
    W::cursor.set(c, w, 0);
    W::state.set(c, w, TW::STATE_OPENED);
    W::rising.set(c, w, 0);
    u32 frame_rec = TW::open_frame(c, self, L, L.Kakunin2_Open_BaseWindowOpen_jal, priority);
    W::frame.set(c, w, frame_rec);
    u32 size = kind_row(c, L, L.Kakunin2_FrameSizeTable, kind, 4);
    u32 place = kind_row(c, L, L.Kakunin2_BarPlaceTable, kind, 6);
    u32 bar = kind_row(c, L, L.Kakunin2_BarSizeTable, kind, 4);
    TW::fill_frame(c, TW::task_work(c, frame_rec), {x, y, ld<u16>(c, size), ld<u16>(c, size + 2)},
                   {ld<u16>(c, place), ld<u16>(c, place + 2), ld<u16>(c, bar), ld<u16>(c, bar + 2)}, 1, camera,
                   ld<u32>(c, L.at(c, L.Kakunin2_FrameDrawPriority)), ld<u16>(c, L.at(c, L.Kakunin2_FirstPrim)));
    ret(c, 0);
}

// The choice the pad makes in the waiting state: up or down toggles the
// cursor (and wins over a decide in the same frame), cross decides, circle
// cancels.
void take_input(EeCtx* c, u32 self, u32 w) {
    u16 trg = TW::pad_trigger(c);
    s32 cursor = W::cursor.get(c, w);
    if (trg & PAD_UP_DOWN) {
        TW::sound(c, self, TW::SND_MOVE);
        W::cursor.set(c, w, (cursor + 1) % 2);
    } else if (trg & TW::PAD_CROSS) {
        bool first = W::kind.get(c, w) != 0 && cursor == 0;
        TW::sound(c, self, first ? SND_DECIDE_FIRST : TW::SND_DECIDE);
        W::pressed.set(c, w, 1);
        W::state.set(c, w, TW::STATE_DECIDED);
    } else if (trg & TW::PAD_CIRCLE) {
        TW::sound(c, self, TW::SND_CANCEL);
        W::pressed.set(c, w, 0);
        W::state.set(c, w, TW::STATE_DECIDED);
    }
}

void Kakunin2_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.Kakunin2_Task);
    u32 w = TW::task_work(c, arg<u32>(c, 0));
    u32 f = TW::task_work(c, W::frame.get(c, w));
    s32 state = W::state.get(c, w);
    if (state == TW::STATE_OPENED)
        W::state.set(c, w, TW::STATE_ACTIVE);  // a press in the frame of opening is not seen
    else if (state == TW::STATE_ACTIVE)
        take_input(c, self, w);
    TW::pulse_bar(c, self, f, W::state.get(c, w) == TW::STATE_DECIDED, W::rising.at(w));
    s32 kind = W::kind.get(c, w), cursor = W::cursor.get(c, w);
    u32 place = kind_row(c, L, L.Kakunin2_BarPlaceTable, kind, 6);
    B::barY.set(c, f, (s16)ld<u16>(c, place + 2 + 2 * (u32)cursor));
    if (B::disp.get(c, f) == 0) return;
    TW::begin_text(c, self, f, ld<u16>(c, L.at(c, L.Kakunin2_TextPriority)), {.change_camera = false});
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 text_place = kind_row(c, L, L.Kakunin2_TextPlaceTable, kind, 6);
    u32 texts = kind_row(c, L, L.Kakunin2_TextTable, kind, 8);
    float tx = (float)(s16)ld<u16>(c, text_place);
    for (u32 k = 0; k < 2; k++) {
        call(c, self, addr_of::FSF_MoveFocus, 1u, tx, (float)(s16)ld<u16>(c, text_place + 2 + 2 * k));
        vcall(c, self, addr_of::FSF_Print, ld<u32>(c, texts + 4 * k));
    }
}

void Kakunin2_GetStat_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    ret(c, w ? W::state.get(c, w) : 0);
}
void Kakunin2_GetPressButton_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    ret(c, w ? W::pressed.get(c, w) : -1);
}
void Kakunin2_GetCursorPos_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    ret(c, w ? W::cursor.get(c, w) : -1);
}

// (on): stops the input (other than 0) or resumes it; nobody calls it.
void Kakunin2_Suspend_body(EeCtx* c, const TownLayout& L) {
    u32 on = arg<u32>(c, 0);
    u32 w = work(c, L);
    if (w == 0 || W::state.get(c, w) == TW::STATE_CLOSED) return ret(c, -1);
    W::state.set(c, w, on != 0 ? TW::STATE_DECIDED : TW::STATE_ACTIVE);
    ret(c, 0);
}

// Asks the frame to close and deletes the window's task at once.
void Kakunin2_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.Kakunin2_Close);
    u32 rec = handle(c, L);
    if (rec == 0) return ret(c, -1);
    u32 w = TW::task_work(c, rec);
    TW::close_frame(c, W::frame.get(c, w));
    W::state.set(c, w, TW::STATE_CLOSED);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.Kakunin2_TaskRec), 0);
    ret(c, 0);
}

template <const TownLayout& L>
constexpr LayoutFunc confirm_window_funcs[] = {
    {&L.Kakunin2_Open, SIZE_UNKNOWN, layout_entry<L, Kakunin2_Open_body>},
    {&L.Kakunin2_Task, SIZE_UNKNOWN, layout_entry<L, Kakunin2_Task_body>},
    {&L.Kakunin2_GetStat, SIZE_UNKNOWN, layout_entry<L, Kakunin2_GetStat_body>},
    {&L.Kakunin2_GetPressButton, SIZE_UNKNOWN, layout_entry<L, Kakunin2_GetPressButton_body>},
    {&L.Kakunin2_GetCursorPos, SIZE_UNKNOWN, layout_entry<L, Kakunin2_GetCursorPos_body>},
    {&L.Kakunin2_Suspend, SIZE_UNKNOWN, layout_entry<L, Kakunin2_Suspend_body>},
    {&L.Kakunin2_Close, SIZE_UNKNOWN, layout_entry<L, Kakunin2_Close_body>},
};
}  // namespace

TOWN_REGISTER(confirm_window, "the confirmation window", confirm_window_funcs);

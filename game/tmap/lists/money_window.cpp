// The money window: a small frame with a label, a number and a trailing
// text; instance 0 shows the party's money, instance 1 the price of the
// next enhancement. It takes no input and shows whatever value its caller
// sent last. Each instance keeps its own handle; a number other than 0 or
// 1 names no instance: the calls answer -1 and touch nothing, since the
// handle and place tables hold two rows.
#include "game/tmap/lists/money_window.h"

#include "game/tmap/lists/town_window.h"

namespace {
namespace TW = town_window;
using W = CreditWindowWork;
using B = BaseWindowWork;

constexpr s32 INSTANCES = 2;
constexpr s32 WIDTH = 192, HEIGHT = 30, FRAME_PRIMS = 5;
// While set, a space advances by the font's second space width.
constexpr u32 WIDE_SPACE = 0x8000;

bool valid(s32 instance) { return instance >= 0 && instance < INSTANCES; }
u32 slot(EeCtx* c, const TownLayout& L, s32 instance) { return L.at(c, L.CreditWindow_TaskRecs) + 4 * (u32)instance; }
// The work of an open instance, else 0.
u32 work(EeCtx* c, const TownLayout& L, s32 instance) {
    return valid(instance) ? TW::task_work(c, ld<u32>(c, slot(c, L, instance))) : 0;
}
u32 frame(EeCtx* c, u32 w) { return TW::task_work(c, W::frame.get(c, w)); }

// (instance, camera): opens the instance showing 0; 0.
void CreditWindow_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.CreditWindow_Open);
    s32 instance = arg<s32>(c, 0);
    u32 camera = arg<u32>(c, 1);
    if (!valid(instance)) return ret(c, -1);
    u16 priority = ld<u16>(c, L.at(c, L.CreditWindow_TaskPriority));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.CreditWindow_Task), W::SIZE, (u32)priority);
    st<u32>(c, slot(c, L, instance), rec);
    u32 w = TW::task_work(c, rec);
    W::instance.set(c, w, instance);
    W::value.set(c, w, 0);
    u32 frame_rec = TW::open_frame(c, self, L, L.CreditWindow_Open_BaseWindowOpen_jal,
                                   ld<u32>(c, L.at(c, L.CreditWindow_FramePriority)));
    W::frame.set(c, w, frame_rec);
    u32 f = TW::task_work(c, frame_rec);
    u32 place = L.at(c, L.CreditWindow_PlaceTable) + 4 * (u32)instance;
    u16 first = (u16)(ld<u16>(c, L.at(c, L.CreditWindow_FirstPrim)) + FRAME_PRIMS * instance);
    TW::fill_frame(c, f, {(s16)ld<u16>(c, place), (s16)ld<u16>(c, place + 2), WIDTH, HEIGHT}, {}, 1, camera,
                   ld<u32>(c, L.at(c, L.CreditWindow_FrameDrawPriority)), first);
    // Body pieces alone: no cursor bar.
    B::barOn.set(c, f, 0);
    B::barPiece.set(c, f, 0);
    ret(c, 0);
}

// (instance, value): shown from the next frame on.
void CreditWindow_SetCredit_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L, arg<s32>(c, 0));
    s32 value = arg<s32>(c, 1);
    if (w == 0) return ret(c, -1);
    W::value.set(c, w, value);
    ret(c, 0);
}

// (instance, percent): the frame's and the texts' brightness.
void CreditWindow_SetBright_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L, arg<s32>(c, 0));
    u8 percent = arg<u8>(c, 1);
    if (w == 0) return ret(c, -1);
    B::bright.set(c, frame(c, w), percent);
    ret(c, 0);
}

// (instance): asks the frame to close and deletes the task at once.
void CreditWindow_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.CreditWindow_Close);
    s32 instance = arg<s32>(c, 0);
    u32 w = work(c, L, instance);
    if (w == 0) return ret(c, -1);
    TW::close_frame(c, W::frame.get(c, w));
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, slot(c, L, instance)));
    st<u32>(c, slot(c, L, instance), 0);
    ret(c, 0);
}

// Prints label, number and trailing text inside the frame, in the grey of
// the frame's brightness.
void CreditWindow_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.CreditWindow_Task);
    u32 w = TW::task_work(c, arg<u32>(c, 0));
    u32 f = frame(c, w);
    if (B::disp.get(c, f) == 0) return;
    call(c, self, addr_of::FSF_SetDispArea, (s32)B::x.get(c, f), (s32)B::y.get(c, f), (u32)B::w.get(c, f),
         (u32)B::h.get(c, f), 0u);
    call(c, self, addr_of::FSF_SetCanning, 0u);
    call(c, self, addr_of::FSF_ChangeCamera, B::camera.get(c, f));
    call(c, self, addr_of::FSF_SetPriority, ((u32)ld<u16>(c, L.at(c, L.CreditWindow_TextPriority)) + 4) & 0xFFFF);
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 grey = (u32)((s32)B::bright.get(c, f) * 255 / 100) & 0xFF;
    call(c, self, addr_of::FSF_SetColor, grey, grey, grey, 255);

    u32 label = ld<u32>(c, L.at(c, L.CreditWindow_LabelTable) + 4 * (u32)W::instance.get(c, w));
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 5.0f, 11.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.CreditWindow_LabelFormat), label);

    call(c, self, addr_of::FSF_FlagOn, WIDE_SPACE);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 57.0f, 4.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.CreditWindow_NumberFormat), W::value.get(c, w));

    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 172.0f, 11.0f);
    call(c, self, addr_of::FSF_FlagOff, WIDE_SPACE);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.CreditWindow_TrailText));
}

template <const TownLayout& L>
constexpr LayoutFunc money_window_funcs[] = {
    {&L.CreditWindow_Open, SIZE_UNKNOWN, layout_entry<L, CreditWindow_Open_body>},
    {&L.CreditWindow_Task, SIZE_UNKNOWN, layout_entry<L, CreditWindow_Task_body>},
    {&L.CreditWindow_SetCredit, SIZE_UNKNOWN, layout_entry<L, CreditWindow_SetCredit_body>},
    {&L.CreditWindow_SetBright, SIZE_UNKNOWN, layout_entry<L, CreditWindow_SetBright_body>},
    {&L.CreditWindow_Close, SIZE_UNKNOWN, layout_entry<L, CreditWindow_Close_body>},
};
}  // namespace

TOWN_REGISTER(money_window, "the money window", money_window_funcs);

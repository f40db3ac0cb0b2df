// The button guide: two fixed lines of button help in a small frame beside
// the turning unit view of the hangar. It takes no input and keeps no state
// of its own; its task prints the two lines over the frame every frame for
// as long as the guide is open.
#include "game/tmap/lists/town_window.h"

namespace {
using B = BaseWindowWork;

constexpr town_window::Box BOX{297, 389, 200, 43};

// (camera): opens the guide on that camera's 2-D layer. A guide already
// open is left as it is: a second task would go on printing after the
// guide was closed, since Close forgets the first one only.
void SosaGuide_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.SosaGuide_Open);
    u32 camera = arg<u32>(c, 0);
    u32 handle = L.at(c, L.SosaGuide_TaskRec);
    if (ld<u32>(c, handle) != 0) return ret(c, 0);
    u16 priority = ld<u16>(c, L.at(c, L.SosaGuide_WindowPriority));
    st<u32>(c, handle, call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SosaGuide_Task), 0u, (u32)priority));
    u32 frame_rec = town_window::open_frame(c, self, L, L.SosaGuide_Open_BaseWindowOpen_jal, priority);
    st<u32>(c, L.at(c, L.SosaGuide_FrameRec), frame_rec);
    u32 f = town_window::task_work(c, frame_rec);
    // The five body pieces alone: no title, no cursor bar, no scroll bar.
    town_window::fill_frame(c, f, BOX, {0, 0, 0, 0}, 1, camera, ld<u32>(c, L.at(c, L.SosaGuide_FramePriority)),
                            ld<u16>(c, L.at(c, L.SosaGuide_FirstPrim)));
    B::barOn.set(c, f, 0);
    B::barPiece.set(c, f, 0);
    ret(c, 0);
}

// Prints the two lines while the frame is shown.
void SosaGuide_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.SosaGuide_Task);
    u32 f = town_window::task_work(c, ld<u32>(c, L.at(c, L.SosaGuide_FrameRec)));
    if (f == 0 || B::disp.get(c, f) == 0) return;
    call(c, self, addr_of::FSF_SetDispArea, (s32)B::x.get(c, f), (s32)B::y.get(c, f), (u32)B::w.get(c, f),
         (u32)B::h.get(c, f), 0u);
    call(c, self, addr_of::FSF_SetCanning, -1);
    call(c, self, addr_of::FSF_ChangeCamera, B::camera.get(c, f));
    call(c, self, addr_of::FSF_SetPriority, ((u32)ld<u16>(c, L.at(c, L.SosaGuide_TextPriority)) + 4) & 0xFFFF);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    s32 v = (s32)B::bright.get(c, f) * 255 / 100;
    call(c, self, addr_of::FSF_SetColor, v, v, v, 255);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 6.0f, 4.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SosaGuide_Text1));
    call(c, self, addr_of::FSF_MoveFocus, 1u, 6.0f, 23.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.SosaGuide_Text2));
}

// Asks the frame to close and ends the guide's task at once, so that the
// lines are not printed from the next frame on; -1 when the guide is not
// open. The frame handle is kept: the frame removes itself.
void SosaGuide_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.SosaGuide_Close);
    u32 handle = L.at(c, L.SosaGuide_TaskRec);
    u32 rec = ld<u32>(c, handle);
    if (rec == 0) return ret(c, -1);
    town_window::close_frame(c, ld<u32>(c, L.at(c, L.SosaGuide_FrameRec)));
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, handle, 0);
    ret(c, 0);
}

template <const TownLayout& L>
constexpr LayoutFunc button_guide_funcs[] = {
    {&L.SosaGuide_Open, SIZE_UNKNOWN, layout_entry<L, SosaGuide_Open_body>},
    {&L.SosaGuide_Task, SIZE_UNKNOWN, layout_entry<L, SosaGuide_Task_body>},
    {&L.SosaGuide_Close, SIZE_UNKNOWN, layout_entry<L, SosaGuide_Close_body>},
};
}  // namespace

TOWN_REGISTER(button_guide, "the button guide", button_guide_funcs);

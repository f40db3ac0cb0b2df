// The message windows' frame step (opening and closing the frame), the
// input step (skip, pages, line scroll, close, choices) and the fade-out
// starter. One body per function over each map module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

// The bodies, over one image's layout.
void MSF_MsgWndStep_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgAnimDefault_Wnd_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgInput_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgFadeOutStart_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_frame_funcs[] = {
    {&L.wnd_step, SIZE_UNKNOWN, layout_entry<L, MSF_MsgWndStep_body>},
    {&L.anim_default_wnd, SIZE_UNKNOWN, layout_entry<L, MSF_MsgAnimDefault_Wnd_body>},
    {&L.input, SIZE_UNKNOWN, layout_entry<L, MSF_MsgInput_body>},
    {&L.fade_out_start, SIZE_UNKNOWN, layout_entry<L, MSF_MsgFadeOutStart_body>},
};

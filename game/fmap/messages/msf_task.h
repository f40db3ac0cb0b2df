// The message task and the start of a message: once a frame the task
// starts what MSF_MsgOn asked for and runs the frame step, the text
// engine, the input step and the drawing of each active window.
#pragma once
#include "game/fmap/messages/msf_text.h"

// The bodies, over one image's layout.
void MSF_MsgTask_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgStart_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgResetText_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_task_funcs[] = {
    {&L.msg_task, SIZE_UNKNOWN, layout_entry<L, MSF_MsgTask_body>},
    {&L.msg_start, SIZE_UNKNOWN, layout_entry<L, MSF_MsgStart_body>},
    {&L.reset_text, SIZE_UNKNOWN, layout_entry<L, MSF_MsgResetText_body>},
};

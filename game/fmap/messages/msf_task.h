// The message task and the start of a message: once a frame the task
// starts what MSF_MsgOn asked for and runs the frame step, the text
// engine, the input step and the drawing of each active window.
#pragma once
#include "game/fmap/messages/msf_text.h"

struct MsfTaskLayout : DllLayout {
    // functions
    Off task, start, reset_text;
    // called in the module (built with their own topics)
    Off wnd_step, interpret, input, draw, find_text, get_size_max, attr_form, update_form;
    // module data
    Off table_var;  // u32: the window table's address
};

struct MsfTaskOffsets {
    u32 task, start, reset_text;
    u32 wnd_step, interpret, input, draw, find_text, get_size_max, attr_form, update_form;
    u32 table_var;
};
constexpr MsfTaskLayout msf_task_layout(const char* module, const u32* base, const MsfTaskOffsets& o) {
    return MsfTaskLayout{{module, base},
                         {"MSF_MsgTask", o.task},
                         {"MSF_MsgStart", o.start},
                         {"MSF_MsgResetText", o.reset_text},
                         {"MSF_MsgWndStep", o.wnd_step},
                         {"MSF_MsgInterpret", o.interpret},
                         {"MSF_MsgInput", o.input},
                         {"MSF_MsgDraw", o.draw},
                         {"MSF_MsgFindText", o.find_text},
                         {"MSF_MsgGetSizeMax", o.get_size_max},
                         {"MSM_AttrForm", o.attr_form},
                         {"MSF_UpdateForm", o.update_form},
                         {"MSF window table variable", o.table_var}};
}

void MSF_MsgTask_body(EeCtx* c, const MsfTaskLayout& L);
void MSF_MsgStart_body(EeCtx* c, const MsfTaskLayout& L);
void MSF_MsgResetText_body(EeCtx* c, const MsfTaskLayout& L);

constexpr int MSF_TASK_ROW_COUNT = 3;
template <const MsfTaskLayout& L>
struct MsfTaskRows {
    static constexpr LayoutFunc rows[MSF_TASK_ROW_COUNT] = {
        {&L.task, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgTask_body(c, L); }},
        {&L.start, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgStart_body(c, L); }},
        {&L.reset_text, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgResetText_body(c, L); }},
    };
};

extern const MsfTaskLayout fmap_msf_task, tmap_msf_task, bmap_msf_task;

// The message windows' record lifecycle: the module's start and end, a
// window's creation and destruction, switching a message on and off, and
// the status queries. One body per function over each map module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

struct MsfWindowLayout : DllLayout {
    // functions
    Off init, exit, create, destroy, on, off, req_off, get_status, ge_busy, get_wnd_status;
    // called in the module (built with their own topics)
    Off get_context, msg_task, trigger_assign, setup_form, attr_form, update_form, remove_form;
    // module data
    Off task_word;     // the module record: +0 the task record, +4 a word cleared at start
    Off table_var;     // u32: the window table's address
    Off windows;       // MSF_MsgWnd[2]
    Off def_str1, def_str2, def_str3;  // 13-byte default strings
    Off frame_table0, frame_table1, frame_elems0, frame_elems1;    // built-in frame forms per window
    Off select_table0, select_table1, select_elems0, select_elems1;  // built-in select cursor forms
};

struct MsfWindowOffsets {
    u32 init, exit, create, destroy, on, off, req_off, get_status, ge_busy, get_wnd_status;
    u32 get_context, msg_task, trigger_assign, setup_form, attr_form, update_form, remove_form;
    u32 task_word, table_var, windows, def_str1, def_str2, def_str3;
    u32 frame_table0, frame_table1, frame_elems0, frame_elems1;
    u32 select_table0, select_table1, select_elems0, select_elems1;
};
constexpr MsfWindowLayout msf_window_layout(const char* module, const u32* base, const MsfWindowOffsets& o) {
    return MsfWindowLayout{{module, base},
                           {"MSF_Init", o.init},
                           {"MSF_Exit", o.exit},
                           {"MSF_MsgCreate", o.create},
                           {"MSF_MsgDestroy", o.destroy},
                           {"MSF_MsgOn", o.on},
                           {"MSF_MsgOff", o.off},
                           {"MSF_MsgReqOff", o.req_off},
                           {"MSF_MsgGetStatus", o.get_status},
                           {"MSF_MsgGeBusy", o.ge_busy},
                           {"MSF_MsgGetWndStatus", o.get_wnd_status},
                           {"MSF_MsgGetContext", o.get_context},
                           {"MSF_MsgTask", o.msg_task},
                           {"MSF_MsgTriggerAssign", o.trigger_assign},
                           {"MSF_SetupForm", o.setup_form},
                           {"MSM_AttrForm", o.attr_form},
                           {"MSF_UpdateForm", o.update_form},
                           {"MSF_RemoveForm", o.remove_form},
                           {"MSF module record", o.task_word},
                           {"MSF window table variable", o.table_var},
                           {"MSF message windows", o.windows},
                           {"MSF default string 1", o.def_str1},
                           {"MSF default string 2", o.def_str2},
                           {"MSF default string 3", o.def_str3},
                           {"MSF frame items of window 0", o.frame_table0},
                           {"MSF frame items of window 1", o.frame_table1},
                           {"MSF frame elements of window 0", o.frame_elems0},
                           {"MSF frame elements of window 1", o.frame_elems1},
                           {"MSF select items of window 0", o.select_table0},
                           {"MSF select items of window 1", o.select_table1},
                           {"MSF select elements of window 0", o.select_elems0},
                           {"MSF select elements of window 1", o.select_elems1}};
}

void MSF_Init_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_Exit_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgCreate_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgDestroy_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgOn_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgOff_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgReqOff_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgGetStatus_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgGeBusy_body(EeCtx* c, const MsfWindowLayout& L);
void MSF_MsgGetWndStatus_body(EeCtx* c, const MsfWindowLayout& L);

constexpr int MSF_WINDOW_ROW_COUNT = 10;
#define MSF_WINDOW_ENTRIES(PREFIX, L)                                                             \
    static void PREFIX##_MSF_Init(EeCtx* c) { MSF_Init_body(c, L); }                              \
    static void PREFIX##_MSF_Exit(EeCtx* c) { MSF_Exit_body(c, L); }                              \
    static void PREFIX##_MSF_MsgCreate(EeCtx* c) { MSF_MsgCreate_body(c, L); }                    \
    static void PREFIX##_MSF_MsgDestroy(EeCtx* c) { MSF_MsgDestroy_body(c, L); }                  \
    static void PREFIX##_MSF_MsgOn(EeCtx* c) { MSF_MsgOn_body(c, L); }                            \
    static void PREFIX##_MSF_MsgOff(EeCtx* c) { MSF_MsgOff_body(c, L); }                          \
    static void PREFIX##_MSF_MsgReqOff(EeCtx* c) { MSF_MsgReqOff_body(c, L); }                    \
    static void PREFIX##_MSF_MsgGetStatus(EeCtx* c) { MSF_MsgGetStatus_body(c, L); }              \
    static void PREFIX##_MSF_MsgGeBusy(EeCtx* c) { MSF_MsgGeBusy_body(c, L); }                    \
    static void PREFIX##_MSF_MsgGetWndStatus(EeCtx* c) { MSF_MsgGetWndStatus_body(c, L); }        \
    static const LayoutFunc PREFIX##_msf_window_rows[MSF_WINDOW_ROW_COUNT] = {                    \
        {&L.init, SIZE_UNKNOWN, PREFIX##_MSF_Init},                                               \
        {&L.exit, SIZE_UNKNOWN, PREFIX##_MSF_Exit},                                               \
        {&L.create, SIZE_UNKNOWN, PREFIX##_MSF_MsgCreate},                                        \
        {&L.destroy, SIZE_UNKNOWN, PREFIX##_MSF_MsgDestroy},                                      \
        {&L.on, SIZE_UNKNOWN, PREFIX##_MSF_MsgOn},                                                \
        {&L.off, SIZE_UNKNOWN, PREFIX##_MSF_MsgOff},                                              \
        {&L.req_off, SIZE_UNKNOWN, PREFIX##_MSF_MsgReqOff},                                       \
        {&L.get_status, SIZE_UNKNOWN, PREFIX##_MSF_MsgGetStatus},                                 \
        {&L.ge_busy, SIZE_UNKNOWN, PREFIX##_MSF_MsgGeBusy},                                       \
        {&L.get_wnd_status, SIZE_UNKNOWN, PREFIX##_MSF_MsgGetWndStatus},                          \
    }

extern const MsfWindowLayout fmap_msf_window, tmap_msf_window, bmap_msf_window;

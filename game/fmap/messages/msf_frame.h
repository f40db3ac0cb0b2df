// The message windows' frame step (opening and closing the frame), the
// input step (skip, pages, line scroll, close, choices) and the fade-out
// starter. One body per function over each map module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

struct MsfFrameLayout : DllLayout {
    // functions
    Off wnd_step, anim_default_wnd, input, fade_out_start;
    // called in the module (built with their own topics)
    Off off, get_size_max, layout, attr_form, update_form, update_2d;
    // module data
    Off key_a;      // u16: keys tested for skip, page, close and confirm
    Off key_b;      // u16: keys tested for the choice movement
    Off sound_var;  // u32: the address the module calls to start a sound
};

struct MsfFrameOffsets {
    u32 wnd_step, anim_default_wnd, input, fade_out_start;
    u32 off, get_size_max, layout, attr_form, update_form, update_2d;
    u32 key_a, key_b, sound_var;
};
constexpr MsfFrameLayout msf_frame_layout(const char* module, const u32* base, const MsfFrameOffsets& o) {
    return MsfFrameLayout{{module, base},
                          {"MSF_MsgWndStep", o.wnd_step},
                          {"MSF_MsgAnimDefault_Wnd", o.anim_default_wnd},
                          {"MSF_MsgInput", o.input},
                          {"MSF_MsgFadeOutStart", o.fade_out_start},
                          {"MSF_MsgOff", o.off},
                          {"MSF_MsgGetSizeMax", o.get_size_max},
                          {"MSF_MsgLayout", o.layout},
                          {"MSM_AttrForm", o.attr_form},
                          {"MSF_UpdateForm", o.update_form},
                          {"MSF_Update2D", o.update_2d},
                          {"MSF key word A", o.key_a},
                          {"MSF key word B", o.key_b},
                          {"MSF sound call word", o.sound_var}};
}

void MSF_MsgWndStep_body(EeCtx* c, const MsfFrameLayout& L);
void MSF_MsgAnimDefault_Wnd_body(EeCtx* c, const MsfFrameLayout& L);
void MSF_MsgInput_body(EeCtx* c, const MsfFrameLayout& L);
void MSF_MsgFadeOutStart_body(EeCtx* c, const MsfFrameLayout& L);

constexpr int MSF_FRAME_ROW_COUNT = 4;
template <const MsfFrameLayout& L>
struct MsfFrameRows {
    static constexpr LayoutFunc rows[MSF_FRAME_ROW_COUNT] = {
        {&L.wnd_step, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgWndStep_body(c, L); }},
        {&L.anim_default_wnd, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgAnimDefault_Wnd_body(c, L); }},
        {&L.input, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgInput_body(c, L); }},
        {&L.fade_out_start, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgFadeOutStart_body(c, L); }},
    };
};

extern const MsfFrameLayout fmap_msf_frame, tmap_msf_frame, bmap_msf_frame;

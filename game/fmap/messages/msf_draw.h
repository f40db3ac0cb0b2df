// The message windows' drawing: the page printed anew every frame, the
// letters' fade by their age, and the page, end and select cursors with
// their built-in animations. One body per function over each map module's
// layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

struct MsfDrawLayout : DllLayout {
    // functions
    Off draw, anim_pgcur, anim_edcur, anim_slcur;
    // called in the module (built with their own topics)
    Off layout, attr_form, update_form, update_2d;
    // module data
    Off page_buffer;  // the interpreter's output, printed as it stands
};

struct MsfDrawOffsets {
    u32 draw, anim_pgcur, anim_edcur, anim_slcur;
    u32 layout, attr_form, update_form, update_2d;
    u32 page_buffer;
};
constexpr MsfDrawLayout msf_draw_layout(const char* module, const u32* base, const MsfDrawOffsets& o) {
    return MsfDrawLayout{{module, base},
                         {"MSF_MsgDraw", o.draw},
                         {"MSF_MsgAnimDefault_Pgcur", o.anim_pgcur},
                         {"MSF_MsgAnimDefault_Edcur", o.anim_edcur},
                         {"MSF_MsgAnimDefault_Slcur", o.anim_slcur},
                         {"MSF_MsgLayout", o.layout},
                         {"MSM_AttrForm", o.attr_form},
                         {"MSF_UpdateForm", o.update_form},
                         {"MSF_Update2D", o.update_2d},
                         {"MSF page buffer", o.page_buffer}};
}

void MSF_MsgDraw_body(EeCtx* c, const MsfDrawLayout& L);
void MSF_MsgAnimDefault_Pgcur_body(EeCtx* c, const MsfDrawLayout& L);
void MSF_MsgAnimDefault_Edcur_body(EeCtx* c, const MsfDrawLayout& L);
void MSF_MsgAnimDefault_Slcur_body(EeCtx* c, const MsfDrawLayout& L);

constexpr int MSF_DRAW_ROW_COUNT = 4;
template <const MsfDrawLayout& L>
struct MsfDrawRows {
    static constexpr LayoutFunc rows[MSF_DRAW_ROW_COUNT] = {
        {&L.draw, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgDraw_body(c, L); }},
        {&L.anim_pgcur, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgAnimDefault_Pgcur_body(c, L); }},
        {&L.anim_edcur, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgAnimDefault_Edcur_body(c, L); }},
        {&L.anim_slcur, SIZE_UNKNOWN, [](EeCtx* c) { MSF_MsgAnimDefault_Slcur_body(c, L); }},
    };
};

extern const MsfDrawLayout fmap_msf_draw, tmap_msf_draw, bmap_msf_draw;

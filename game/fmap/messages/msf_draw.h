// The message windows' drawing: the page printed anew every frame, the
// letters' fade by their age, and the page, end and select cursors with
// their built-in animations. One body per function over each map module's
// layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

// The bodies, over one image's layout.
void MSF_MsgDraw_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgAnimDefault_Pgcur_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgAnimDefault_Edcur_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgAnimDefault_Slcur_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_draw_funcs[] = {
    {&L.msg_draw, SIZE_UNKNOWN, layout_entry<L, MSF_MsgDraw_body>},
    {&L.anim_pgcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgAnimDefault_Pgcur_body>},
    {&L.anim_edcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgAnimDefault_Edcur_body>},
    {&L.anim_slcur, SIZE_UNKNOWN, layout_entry<L, MSF_MsgAnimDefault_Slcur_body>},
};

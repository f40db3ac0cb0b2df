// The bodies of the panel toolkit, one per game function (and one per label
// of its jump tables), and the function rows of each of its files.
#pragma once
#include "game/haichi/editor/haichi_layout.h"

// The panel list and the panel task (panels.cpp).
void openpanel_body(EeCtx* c, const HaichiLayout& L);
void closepanel_body(EeCtx* c, const HaichiLayout& L);
void deactivatepanel_body(EeCtx* c, const HaichiLayout& L);
void activatepanel_body(EeCtx* c, const HaichiLayout& L);
void execpanels_body(EeCtx* c, const HaichiLayout& L);
void execpanel_body(EeCtx* c, const HaichiLayout& L);
void execpanel_closed_body(EeCtx* c, const HaichiLayout& L);
void execpanel_opened_body(EeCtx* c, const HaichiLayout& L);
void execpanel_open_body(EeCtx* c, const HaichiLayout& L);
void execpanel_release_body(EeCtx* c, const HaichiLayout& L);
void execpanel_unlink_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc panels_funcs[] = {
    {&L.openpanel, SIZE_UNKNOWN, layout_entry<L, openpanel_body>},
    {&L.closepanel, SIZE_UNKNOWN, layout_entry<L, closepanel_body>},
    {&L.deactivatepanel, SIZE_UNKNOWN, layout_entry<L, deactivatepanel_body>},
    {&L.activatepanel, SIZE_UNKNOWN, layout_entry<L, activatepanel_body>},
    {&L.execpanels, SIZE_UNKNOWN, layout_entry<L, execpanels_body>},
    {&L.execpanel, SIZE_UNKNOWN, layout_entry<L, execpanel_body>},
    {&L.execpanel_closed, 0, layout_entry<L, execpanel_closed_body>},
    {&L.execpanel_opened, 0, layout_entry<L, execpanel_opened_body>},
    {&L.execpanel_open, 0, layout_entry<L, execpanel_open_body>},
    {&L.execpanel_release, 0, layout_entry<L, execpanel_release_body>},
    {&L.execpanel_unlink, 0, layout_entry<L, execpanel_unlink_body>},
};

// The panels' prims (panel_prims.cpp).
void makepanelprim_body(EeCtx* c, const HaichiLayout& L);
void makepanelprim_rows_body(EeCtx* c, const HaichiLayout& L);
void makepanelprim_ten_body(EeCtx* c, const HaichiLayout& L);
void freepanelprim_body(EeCtx* c, const HaichiLayout& L);
void ispanelclosed_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc panel_prims_funcs[] = {
    {&L.makepanelprim, SIZE_UNKNOWN, layout_entry<L, makepanelprim_body>},
    {&L.makepanelprim_rows, 0, layout_entry<L, makepanelprim_rows_body>},
    {&L.makepanelprim_ten, 0, layout_entry<L, makepanelprim_ten_body>},
    {&L.freepanelprim, SIZE_UNKNOWN, layout_entry<L, freepanelprim_body>},
    {&L.ispanelclosed, SIZE_UNKNOWN, layout_entry<L, ispanelclosed_body>},
};
// The last prim a panel may use: 1831 and 1832 are the light-filter markers.
constexpr s32 PANEL_PRIM_LAST = 1830;
// Lets the next range past PANEL_PRIM_LAST be reported again (a new run).
void panel_prim_report_reset();

// The panels' pad input (panel_input.cpp).
void padlistlabelpg_body(EeCtx* c, const HaichiLayout& L);
void padlistlabel_body(EeCtx* c, const HaichiLayout& L);
void padlistindex_body(EeCtx* c, const HaichiLayout& L);
void padnumdigit_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc panel_input_funcs[] = {
    {&L.padlistlabelpg, SIZE_UNKNOWN, layout_entry<L, padlistlabelpg_body>},
    {&L.padlistlabel, SIZE_UNKNOWN, layout_entry<L, padlistlabel_body>},
    {&L.padlistindex, SIZE_UNKNOWN, layout_entry<L, padlistindex_body>},
    {&L.padnumdigit, SIZE_UNKNOWN, layout_entry<L, padnumdigit_body>},
};

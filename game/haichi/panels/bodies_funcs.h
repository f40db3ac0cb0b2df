// The panel bodies: the titled lists, the number entry panel, the parameter
// list and the placement list, the drawing they share and their function
// rows. Each body takes its EditPanel in a0 and draws one frame of it:
// one untextured shaded quad per row among the panel's reserved prims and
// the rows' texts through the text layer, whose state it gives back.
#pragma once
#include "game/main/fsf/fsf.h"
#include "game/haichi/editor/page_records.h"

void displistpanelarea_body(EeCtx* c, const HaichiLayout& L);
void displistpanel_body(EeCtx* c, const HaichiLayout& L);
void dispnumpanel_body(EeCtx* c, const HaichiLayout& L);
void dispparampanel_body(EeCtx* c, const HaichiLayout& L);
// dispparampanel entered at one of its format steps (ParamStep).
template <int Step>
void dispparampanel_step_body(EeCtx* c, const HaichiLayout& L);
void disphaichilist_body(EeCtx* c, const HaichiLayout& L);

// The four display formats of a parameter, in the order of the format steps.
enum ParamStep { PARAM_LABEL, PARAM_WHOLE, PARAM_CHOICE, PARAM_TENTHS };
// dispparampanel's frame at sp, which a format step entered by the jump
// continues from: the caller's text state at 0, the row rectangle, the row
// counter, the panel, and the row's prim, text and parameter number.
struct ParamFrame {
    static constexpr u32 SIZE = 0x70;
    static constexpr Field<s32> left{0x50}, top{0x54}, right{0x58}, bottom{0x5C};
    static constexpr Field<s16> row{0x60}, number{0x62};
    static constexpr Field<u32> panel{0x64}, prim{0x68}, text{0x6C};
};

template <const HaichiLayout& L>
constexpr LayoutFunc bodies_funcs[] = {
    {&L.displistpanelarea, SIZE_UNKNOWN, layout_entry<L, displistpanelarea_body>},
    {&L.displistpanel, SIZE_UNKNOWN, layout_entry<L, displistpanel_body>},
    {&L.dispnumpanel, SIZE_UNKNOWN, layout_entry<L, dispnumpanel_body>},
    {&L.dispparampanel, SIZE_UNKNOWN, layout_entry<L, dispparampanel_body>},
    {&L.param_label_step, 0, layout_entry<L, dispparampanel_step_body<PARAM_LABEL>>},
    {&L.param_whole_step, 0, layout_entry<L, dispparampanel_step_body<PARAM_WHOLE>>},
    {&L.param_choice_step, 0, layout_entry<L, dispparampanel_step_body<PARAM_CHOICE>>},
    {&L.param_tenths_step, 0, layout_entry<L, dispparampanel_step_body<PARAM_TENTHS>>},
    {&L.disphaichilist, SIZE_UNKNOWN, layout_entry<L, disphaichilist_body>},
};

// What the bodies share.
namespace panel_body {
// The text layer's save and restore of its current state.
constexpr u32 TEXT_STATE = 76;  // bytes of the text layer's current state
using Prim = ::B3D2DPrim;

// Four corner colours, top-left, top-right, bottom-right, bottom-left, each R, G, B, A.
struct Corners {
    u8 rgba[4][4];
};
constexpr Corners TITLE{{{0, 255, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 255, 255}}};
constexpr Corners CURSOR{{{255, 255, 0, 255}, {255, 255, 0, 255}, {127, 127, 0, 255}, {127, 127, 0, 255}}};
constexpr Corners PLAIN{{{255, 255, 255, 255}, {255, 255, 255, 255}, {127, 127, 127, 255}, {127, 127, 127, 255}}};
// A panel without the input is drawn dimmed: 191 for every 255, 95 for every 127.
constexpr u8 dim(u8 b) { return b == 255 ? 191 : b == 127 ? 95 : b; }

// Saves the caller's text state into `saved` and sets the panels' text
// settings: the whole 512 x 512 area, priority 254, timing 3 and `font`.
inline void begin_text(EeCtx* c, u32 self, u32 saved, u32 font) {
    call(c, self, addr_of::FSF_SaveCurrent, saved);
    call(c, self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 512u, 0u);
    call(c, self, addr_of::FSF_SetPriority, 254u);
    call(c, self, addr_of::FSF_SetTiming, 3u);
    call(c, self, addr_of::FSF_SetFont, font);
}
inline void end_text(EeCtx* c, u32 self, u32 saved) { call(c, self, addr_of::FSF_LoadCurrent, saved); }

// The text starts one pixel right of and below a row's top-left corner.
inline void text_focus(EeCtx* c, u32 self, s32 left, s32 top) {
    call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(left + 1), fpu_cvt_s(top + 1));
}
// Black text, alpha 191 on a dimmed panel.
inline void text_colour(EeCtx* c, u32 self, bool dimmed) {
    call(c, self, addr_of::FSF_SetFontColor, 0u, 0u, 0u, dimmed ? 191u : 255u);
}
inline u32 get_prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

// A quad's place: priority 253, timing 3, the corners of the rectangle in
// the order top-left, top-right, bottom-right, bottom-left at depth 65534.
inline void quad_place(EeCtx* c, u32 prim, s32 left, s32 top, s32 right, s32 bottom) {
    Prim::priority.set(c, prim, 253);
    Prim::layer.set(c, prim, 3);
    float l = fpu_cvt_s(left), r = fpu_cvt_s(right), t = fpu_cvt_s(top), b = fpu_cvt_s(bottom);
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::px.set(c, prim, k, xs[k]);
        B3D2DQuad::py.set(c, prim, k, ys[k]);
        B3D2DQuad::pz.set(c, prim, k, 65534.0f);
    }
}
inline void quad_colours(EeCtx* c, u32 prim, const Corners& k, bool dimmed) {
    for (u32 v = 0; v < 4; v++)
        for (u32 i = 0; i < 4; i++) st<u8>(c, prim + Prim::rgba + 4 * v + i, dimmed ? dim(k.rgba[v][i]) : k.rgba[v][i]);
}
// The rest of a panel quad: no texture, camera slot 3, blend mode 1 and the
// flags of a shaded kind-2 quad drawn without depth test, displayed.
inline void quad_finish(EeCtx* c, u32 prim) {
    B3D2DQuad::texture.set(c, prim, -1);
    Prim::camera.set(c, prim, 3);
    Prim::flags.set(c, prim, 0x4004);
    Prim::blend.set(c, prim, 1);
    Prim::flags.set(c, prim, (u16)(Prim::flags.get(c, prim) | 0x0001));
    Prim::flags.set(c, prim, (u16)(Prim::flags.get(c, prim) | 0x0400));
}
// The text address of row `n` of a row table.
inline u32 row_text(EeCtx* c, u32 rows, s32 n) { return PanelRow::text.get(c, rows + PanelRow::SIZE * (u32)n); }
inline s16 row_number(EeCtx* c, u32 rows, s32 n) { return PanelRow::number.get(c, rows + PanelRow::SIZE * (u32)n); }
// A count of tenths as the panels show it: single precision, divided by 10.
inline double tenths(s32 v) { return dp_widen(fpu_div(fpu_cvt_s(v), 10.0f)); }
}  // namespace panel_body

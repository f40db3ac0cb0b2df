// The markers and editing aids (markers.cpp): the four line prims' set-up,
// one frame of arcs, triangle outlines and model tints, and the unlinking
// of a prim pair.
#pragma once
#include "game/haichi/editor/haichi_layout.h"

void setupmarkerprims_body(EeCtx* c, const HaichiLayout& L);
void dispmarkers_body(EeCtx* c, const HaichiLayout& L);
// dispmarkers entered at its first triangle pass's outline and pass-by
// cases, with the frame and registers the jump through trikindtable left.
void dispmarkers_outline_body(EeCtx* c, const HaichiLayout& L);
void dispmarkers_pass_body(EeCtx* c, const HaichiLayout& L);
void unlinkprimpair_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc markers_funcs[] = {
    {&L.setupmarkerprims, SIZE_UNKNOWN, layout_entry<L, setupmarkerprims_body>},
    {&L.dispmarkers, SIZE_UNKNOWN, layout_entry<L, dispmarkers_body>},
    {&L.dispmarkers_outline, 0, layout_entry<L, dispmarkers_outline_body>},
    {&L.dispmarkers_pass, 0, layout_entry<L, dispmarkers_pass_body>},
    {&L.unlinkprimpair, SIZE_UNKNOWN, layout_entry<L, unlinkprimpair_body>},
};

// Forms: sets of 2-D elements (flat colour windows, gradient windows and
// textured sprites, each one quad prim) set up, moved, shown, hidden and
// removed together. One body per function over each map module's layout.
#pragma once
#include "game/fmap/messages/msf_rows.h"

// MSF_Form: 16 bytes in the caller's storage.
struct MSF_Form {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u32> items{0};
    static constexpr Field<u32> elems{4};
    static constexpr Field<s16> count{8};
    static constexpr Field<u16> priority{10};
    static constexpr Field<s16> x{12};
    static constexpr Field<s16> y{14};
};

// MSF_FormItem: 28 bytes; a table ends at an item whose first word is -1.
struct MSF_FormItem {
    static constexpr u32 SIZE = 28;
    static constexpr Field<s32> prim{0};
    static constexpr Field<u32> sprite{4};
    static constexpr Field<s16> x{8};
    static constexpr Field<s16> y{10};
    static constexpr Field<u8> priority{12};
    static constexpr Field<s16> width{14};
    static constexpr Field<s16> height{16};
    static constexpr u32 color = 18;  // 4 bytes, unaligned
    static constexpr Field<u32> flags{24};
};

// MSF_SpriteSrc: 24 bytes.
struct MSF_SpriteSrc {
    static constexpr Field<s32> texture{0};
    static constexpr Field<u32> image{4};
    static constexpr u32 rect = 8;  // u, v, width, height (s32 each)
};

// MSF_2DElem: 52 bytes.
struct MSF_2DElem {
    static constexpr u32 SIZE = 52;
    static constexpr Field<u32> prim{0};
    static constexpr Field<float> x{4}, y{8}, width{12}, height{16}, anchorX{20}, anchorY{24};
    static constexpr Field<s32> u{28}, v{32}, rectW{36}, rectH{40};
    static constexpr Field<u32> colors{44};
    static constexpr Field<u32> flags{48};
};

constexpr u32 MSF_2D_HIDDEN = 0x1, MSF_2D_CENTRE = 0x2000, MSF_2D_RIGHT = 0x4000, MSF_2D_NO_DEPTH = 0x8000,
              MSF_2D_BLEND3 = 0x20000000, MSF_2D_FLIP_V = 0x40000000, MSF_2D_FLIP_H = 0x80000000u;

// The bodies, over one image's layout.
void MSF_SetupForm_body(EeCtx* c, const MsfLayout& L);
void MSF_UpdateForm_body(EeCtx* c, const MsfLayout& L);
void MSF_RemoveForm_body(EeCtx* c, const MsfLayout& L);
void MSM_AttrForm_body(EeCtx* c, const MsfLayout& L);
void MSF_Setup2DColWnd_body(EeCtx* c, const MsfLayout& L);
void MSF_Setup2DGrdWnd_body(EeCtx* c, const MsfLayout& L);
void MSF_Setup2DSprite_body(EeCtx* c, const MsfLayout& L);
void MSF_Setup2D_body(EeCtx* c, const MsfLayout& L);
void MSF_Update2D_body(EeCtx* c, const MsfLayout& L);
void MSF_Remove2D_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_form_funcs[] = {
    {&L.setup_form, SIZE_UNKNOWN, layout_entry<L, MSF_SetupForm_body>},
    {&L.update_form, SIZE_UNKNOWN, layout_entry<L, MSF_UpdateForm_body>},
    {&L.remove_form, SIZE_UNKNOWN, layout_entry<L, MSF_RemoveForm_body>},
    {&L.attr_form, SIZE_UNKNOWN, layout_entry<L, MSM_AttrForm_body>},
    {&L.setup_col_wnd, SIZE_UNKNOWN, layout_entry<L, MSF_Setup2DColWnd_body>},
    {&L.setup_grd_wnd, SIZE_UNKNOWN, layout_entry<L, MSF_Setup2DGrdWnd_body>},
    {&L.setup_sprite, SIZE_UNKNOWN, layout_entry<L, MSF_Setup2DSprite_body>},
    {&L.setup_2d, SIZE_UNKNOWN, layout_entry<L, MSF_Setup2D_body>},
    {&L.update_2d, SIZE_UNKNOWN, layout_entry<L, MSF_Update2D_body>},
    {&L.remove_2d, SIZE_UNKNOWN, layout_entry<L, MSF_Remove2D_body>},
};

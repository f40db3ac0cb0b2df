// Forms: sets of 2-D elements (flat colour windows, gradient windows and
// textured sprites, each one quad prim) set up, moved, shown, hidden and
// removed together. One body per function over each map module's layout.
#pragma once
#include "game/guest.h"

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

struct MsfFormLayout : DllLayout {
    // functions
    Off setup_form, update_form, remove_form, attr_form, setup_col_wnd, setup_grd_wnd, setup_sprite, setup_2d,
        update_2d, remove_2d;
    // module data
    Off sprite_colors;  // four colours: the default vertex colours of a sprite
};

struct MsfFormOffsets {
    u32 setup_form, update_form, remove_form, attr_form, setup_col_wnd, setup_grd_wnd, setup_sprite, setup_2d,
        update_2d, remove_2d;
    u32 sprite_colors;
};
constexpr MsfFormLayout msf_form_layout(const char* module, const u32* base, const MsfFormOffsets& o) {
    return MsfFormLayout{{module, base},
                         {"MSF_SetupForm", o.setup_form},
                         {"MSF_UpdateForm", o.update_form},
                         {"MSF_RemoveForm", o.remove_form},
                         {"MSM_AttrForm", o.attr_form},
                         {"MSF_Setup2DColWnd", o.setup_col_wnd},
                         {"MSF_Setup2DGrdWnd", o.setup_grd_wnd},
                         {"MSF_Setup2DSprite", o.setup_sprite},
                         {"MSF_Setup2D", o.setup_2d},
                         {"MSF_Update2D", o.update_2d},
                         {"MSF_Remove2D", o.remove_2d},
                         {"MSF default sprite colours", o.sprite_colors}};
}

#define MSF_FORM_FUNCS(X)                                                                                  \
    X(MSF_SetupForm, setup_form) X(MSF_UpdateForm, update_form) X(MSF_RemoveForm, remove_form)             \
    X(MSM_AttrForm, attr_form) X(MSF_Setup2DColWnd, setup_col_wnd) X(MSF_Setup2DGrdWnd, setup_grd_wnd)     \
    X(MSF_Setup2DSprite, setup_sprite) X(MSF_Setup2D, setup_2d) X(MSF_Update2D, update_2d)                 \
    X(MSF_Remove2D, remove_2d)

#define MSF_FORM_DECL(NAME, FIELD) void NAME##_body(EeCtx* c, const MsfFormLayout& L);
MSF_FORM_FUNCS(MSF_FORM_DECL)
#undef MSF_FORM_DECL

constexpr int MSF_FORM_ROW_COUNT = 10;
template <const MsfFormLayout& L>
struct MsfFormRows {
#define MSF_FORM_ROW(NAME, FIELD) {&L.FIELD, SIZE_UNKNOWN, [](EeCtx* c) { NAME##_body(c, L); }},
    static constexpr LayoutFunc rows[MSF_FORM_ROW_COUNT] = {MSF_FORM_FUNCS(MSF_FORM_ROW)};
#undef MSF_FORM_ROW
};

extern const MsfFormLayout fmap_msf_form, tmap_msf_form, bmap_msf_form;

// The rows of the party panel drawing: the member panels' frame tables, UV,
// face, ailment icon, experience and cursor colour tables and texts, the
// front-line panel request other windows hand it, and the party panel's
// per-frame drawing, which the panel task runs.
#pragma once
#include "game/guest.h"

struct SubCharaPanelDrawRows {
    // Per kind (front line, escort): the part-type list and the F4, G4, FT4
    // and GT4 part tables.
    Off cp_front_kinds{"party panel front part kinds"};
    Off cp_front_f4{"party panel front F4 parts"};
    Off cp_front_g4{"party panel front G4 parts"};
    Off cp_front_ft4{"party panel front FT4 parts"};
    Off cp_front_gt4{"party panel front GT4 parts"};
    Off cp_escort_kinds{"party panel escort part kinds"};
    Off cp_escort_f4{"party panel escort F4 parts"};
    Off cp_escort_g4{"party panel escort G4 parts"};
    Off cp_escort_ft4{"party panel escort FT4 parts"};
    Off cp_escort_gt4{"party panel escort GT4 parts"};
    // Per kind three u32: width, height, part count (of the build).
    Off cp_frame_sizes{"party panel frame sizes"};
    // Per kind one u32: the prims a panel unlinks.
    Off cp_unlink_counts{"party panel unlink counts"};
    // The panels' UV table; the digit images begin 140 bytes into it.
    Off cp_uv{"party panel UV table"};
    // 4-byte entries, first u16 a texture slot: member m, then m + 6 with HP 0.
    Off cp_faces{"party panel face table"};
    // 10-byte entries {s16 texture-table row, u16 u, v, w, h}: pilot ailment
    // c at entry c, the Vrek ailment at entry 9; and their texture table
    // (4-byte entries, first u16 the slot).
    Off cp_icons{"party panel ailment icons"};
    Off cp_icon_tex{"party panel icon textures"};
    // u32 per level, indexed by level + 1.
    Off cp_exp{"party panel experience table"};
    // Four RGBA vertex colours for the cursor animation.
    Off cp_cursor_colours{"party panel cursor colours"};
    Off cp_name_fmt{"party panel name format"};
    Off cp_value_fmt{"party panel unit value format"};
    Off cp_label{"party panel label text"};
};

// The front-line panel request of SUBGAMEN_CharaPanelDrawZenei, fields in
// order.
struct CharaPanelZeneiReq {
    static constexpr Field<s32> x{0}, y{4};
    static constexpr Field<u32> alpha{8}, pri{12}, bright{16}, first{20};
    static constexpr Field<u8> position{24};
    static constexpr Field<u32> camera{28};
    static constexpr u32 SIZE = 32;
};

struct SubMenuLayout;
// The party panel's drawing of one frame (after the task's state step):
// the fade and cursor phase advance, then every member panel is drawn.
void chara_panel_draw_frame(EeCtx* c, u32 self, const SubMenuLayout& L, u32 work);

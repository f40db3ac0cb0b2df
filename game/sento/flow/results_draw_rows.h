// The rows of the battle results drawing: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowResultsDrawRows {
    // The window of 78 parts on prims 941-1018: its part kinds (u8 per part),
    // UV table and flat, gouraud and flat textured part tables.
    Off SNTEND_kinds{"SNTEND window part kinds"};
    Off SNTEND_uv{"SNTEND window UV table"};
    Off SNTEND_f4{"SNTEND window flat parts"};
    Off SNTEND_g4{"SNTEND window gouraud parts"};
    Off SNTEND_ft4{"SNTEND window flat textured parts"};
    // 12 entries of 4 bytes, the first u16 a face's texture value: entry m the
    // face of member record m (0-5), entry 6 + m the face shown when it is down.
    Off SNTEND_faces{"SNTEND face table"};
    // s16[6]: each row's first level-up label prim and first highlight band prim.
    Off SNTEND_label_prims{"SNTEND first label prims"};
    Off SNTEND_band_prims{"SNTEND first band prims"};
    // Texts, each printed as its own format.
    Off SNTEND_exp_label{"SNTEND experience label"};
    Off SNTEND_exp_unit{"SNTEND experience unit"};
    Off SNTEND_money_label{"SNTEND money label"};
    Off SNTEND_money_unit{"SNTEND money unit"};
    Off SNTEND_items_heading{"SNTEND items heading"};
    // Formats taking an item's name and its count: 2 or more, exactly 1, 0.
    Off SNTEND_item_many{"SNTEND item format for several"};
    Off SNTEND_item_one{"SNTEND item format for one"};
    Off SNTEND_item_none{"SNTEND item format for none"};
    Off SNTEND_party_money_label{"SNTEND party money label"};
    Off SNTEND_party_money_unit{"SNTEND party money unit"};
    // A format taking a character's name.
    Off SNTEND_name_format{"SNTEND name format"};
    Off SNTEND_level_label{"SNTEND level label"};
    Off SNTEND_down_text{"SNTEND down text"};
};

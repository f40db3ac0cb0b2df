// The rows of the party panel: its module data (the task pointer), and its
// work record.
#pragma once
#include "game/guest.h"

struct SubCharaPanelRows {
    // The task record of the open party panel, 0 when none.
    Off chara_panel_task{"party panel task pointer"};
};

// The party panel task's work area, fields in order.
struct CharaPanelWork {
    static constexpr u32 SIZE = 36;
    // 0 build, 1 selection, 2 answered, 3 change mode first pick, 4 second
    // pick, 5 close; any other value only draws.
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> fade{1};   // 0-4, the panels' brightness
    static constexpr Field<s8> phase{2};  // 0-63, the cursor animation
    static constexpr Field<u8> front{3}, escort{4};  // panel counts
    static constexpr Field<u8> first_pick{5};        // 255 none
    static constexpr Field<u8> cursor{6};            // position 0-5, 255 none
    // First prims of the front-line and escort panels; NO_PANEL past the counts.
    static constexpr Field<u16> front_prim{8};    // [3]
    static constexpr Field<u16> escort_prim{14};  // [3]
    static constexpr Field<u32> suspended{20}, change{24};
    static constexpr Field<s32> result{28};  // -1 none, 1 decided, 2 cancelled
    static constexpr Field<u32> camera{32};
};
// The answer of SUBGAMEN_CharaPanelGetInfo: three words in order.
struct CharaPanelInfo {
    static constexpr Field<s32> result{0};
    static constexpr Field<u32> cursor{4}, phase{8};
    static constexpr u32 SIZE = 12;
};

namespace chara_panel {
enum : u8 { ST_BUILD = 0, ST_SELECT = 1, ST_ANSWERED = 2, ST_PICK1 = 3, ST_PICK2 = 4, ST_CLOSE = 5 };
constexpr u8 NONE = 255;
constexpr u16 NO_PANEL = 0xFFFF;  // the first-prim word of a panel that does not exist
constexpr s32 FRONT_PRIM = 778, FRONT_STEP = 45, ESCORT_PRIM = 913, ESCORT_STEP = 46;
constexpr u32 CAMERA = 3, PRIORITY = 0;
constexpr s8 FADE_MAX = 4;
// The face prim's offset in a panel of each kind.
constexpr s32 FACE_FRONT = 37, FACE_ESCORT = 38;
}  // namespace chara_panel

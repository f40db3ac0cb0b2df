// The rows of the VREK display window: its module data (task record, state
// table and the labels its words name, the frame's part tables, the turn
// input, the error text), the call words of the map module's unit-model
// viewer; and its work record.
#pragma once
#include "game/guest.h"

struct SubVrekWindowRows {
    Off vrek_task{"VREK display window task pointer"};
    // u32[7]: per state 0-6, the label of the state's work.
    Off vrek_state_table{"VREK display window state table"};
    Off vrek_state_build{"SUBGAMEN_VREKWinTask state 0 work"};
    Off vrek_state_load{"SUBGAMEN_VREKWinTask state 1 work"};
    Off vrek_state_wait{"SUBGAMEN_VREKWinTask state 2 work"};
    Off vrek_state_shown{"SUBGAMEN_VREKWinTask state 3 work"};
    Off vrek_state_common{"SUBGAMEN_VREKWinTask common part"};
    // The frame: five flat quads over the screen.
    Off vrek_kinds{"VREK display window part kinds"};
    Off vrek_f4{"VREK display window F4 parts"};
    Off vrek_raster_error{"VREK display window render target error text"};
    // The unit-model viewer of the map module under the sub-menu.
    Off initVrekModel_jal{"jal initVrekModel"};
    Off openVrekModel_jal{"jal openVrekModel"};
    Off waitVrekModel_jal{"jal waitVrekModel"};
    Off setVrekModel_jal{"jal setVrekModel"};
    Off closeVrekModel_jal{"jal closeVrekModel"};
    Off endVrekModel_jal{"jal endVrekModel"};
};

// The window task's work record.
struct VREKWinWork {
    static constexpr u32 SIZE = 56;
    static constexpr Field<u8> state{0};  // 0 new, 1 load, 2 loading, 3 shown, 4 re-opened, 6 closing
    static constexpr Field<s8> fade{1};
    static constexpr Field<u32> suspend{4};
    static constexpr Field<s32> camera{8};   // the viewer's camera
    static constexpr Field<s32> texture{12};  // the render target, -1 none
    static constexpr Field<s32> model{16};    // the viewer's model slot, -1 none
    static constexpr Field<s32> unit{20};
    static constexpr Field<float> pos{32};  // [3]
    static constexpr Field<float> rot{44};  // [3]: about x, y (the turn angle), z
};

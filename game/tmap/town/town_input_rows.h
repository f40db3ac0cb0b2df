// The rows of the floor list window, the name-entry keyboard and its
// drawing, and the unit name entry, one struct per area, and their offsets
// in the town image at delta 0 (an image holding a copy of the code `delta`
// bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Floor list window.
struct FloorWinRows {
    Off EvList_Open{"EvList_Open"};
    Off EvList_Close{"EvList_Close"};
    Off EvList_GetStat{"EvList_GetStat"};
    Off EvList_GetPressButton{"EvList_GetPressButton"};
    Off EvList_GetFloorNo{"EvList_GetFloorNo"};
    Off EvList_Task{"EvList_Task"};
};
constexpr void floor_win_offsets(FloorWinRows& r, s32 delta) {
    r.EvList_Open.off = shifted(0x02F8E0, delta);
    r.EvList_Close.off = shifted(0x02FBE8, delta);
    r.EvList_GetStat.off = shifted(0x02FC50, delta);
    r.EvList_GetPressButton.off = shifted(0x02FC60, delta);
    r.EvList_GetFloorNo.off = shifted(0x02FC70, delta);
    r.EvList_Task.off = shifted(0x02FCC0, delta);
}

// Name-entry keyboard.
struct InputNameRows {
    Off INPUTNAME_Init{"INPUTNAME_Init"};
    Off INPUTNAME_Open{"INPUTNAME_Open"};
    Off INPUTNAME_SuspendON{"INPUTNAME_SuspendON"};
    Off INPUTNAME_SuspendOFF{"INPUTNAME_SuspendOFF"};
    Off INPUTNAME_Close{"INPUTNAME_Close"};
    Off INPUTNAME_IsEnd{"INPUTNAME_IsEnd"};
    Off INPUTNAME_GetInfo{"INPUTNAME_GetInfo"};
    Off INPUTNAME_GetName{"INPUTNAME_GetName"};
    Off INPUTNAME_Reset{"INPUTNAME_Reset"};
    Off INPUTNAME_Task{"INPUTNAME_Task"};
    Off INPUTNAME_Task_68{"INPUTNAME_Task+0x68"};
    Off INPUTNAME_Task_a0{"INPUTNAME_Task+0xa0"};
    Off INPUTNAME_Task_c8{"INPUTNAME_Task+0xc8"};
    Off INPUTNAME_Task_144{"INPUTNAME_Task+0x144"};
    Off INPUTNAME_Task_16c{"INPUTNAME_Task+0x16c"};
    Off INPUTNAME_Task_2c8{"INPUTNAME_Task+0x2c8"};
    Off INPUTNAME_Task_2ec{"INPUTNAME_Task+0x2ec"};
    Off INPUTNAME_Task_b28{"INPUTNAME_Task+0xb28"};
    Off INPUTNAME_Task_b30{"INPUTNAME_Task+0xb30"};
};
constexpr void input_name_offsets(InputNameRows& r, s32 delta) {
    r.INPUTNAME_Init.off = shifted(0x051800, delta);
    r.INPUTNAME_Open.off = shifted(0x051810, delta);
    r.INPUTNAME_SuspendON.off = shifted(0x051A68, delta);
    r.INPUTNAME_SuspendOFF.off = shifted(0x051A80, delta);
    r.INPUTNAME_Close.off = shifted(0x051AA8, delta);
    r.INPUTNAME_IsEnd.off = shifted(0x051AC0, delta);
    r.INPUTNAME_GetInfo.off = shifted(0x051AD0, delta);
    r.INPUTNAME_GetName.off = shifted(0x051AE8, delta);
    r.INPUTNAME_Reset.off = shifted(0x051B10, delta);
    r.INPUTNAME_Task.off = shifted(0x051BF0, delta);
    r.INPUTNAME_Task_68.off = shifted(0x051C58, delta);
    r.INPUTNAME_Task_a0.off = shifted(0x051C90, delta);
    r.INPUTNAME_Task_c8.off = shifted(0x051CB8, delta);
    r.INPUTNAME_Task_144.off = shifted(0x051D34, delta);
    r.INPUTNAME_Task_16c.off = shifted(0x051D5C, delta);
    r.INPUTNAME_Task_2c8.off = shifted(0x051EB8, delta);
    r.INPUTNAME_Task_2ec.off = shifted(0x051EDC, delta);
    r.INPUTNAME_Task_b28.off = shifted(0x052718, delta);
    r.INPUTNAME_Task_b30.off = shifted(0x052720, delta);
}

// Unit name entry.
struct UnitNameRows {
    Off INPUTVREKNAME_Start{"INPUTVREKNAME_Start"};
    Off INPUTVREKNAME_IsEnd{"INPUTVREKNAME_IsEnd"};
    Off INPUTVREKNAME_Task{"INPUTVREKNAME_Task"};
};
constexpr void unit_name_offsets(UnitNameRows& r, s32 delta) {
    r.INPUTVREKNAME_Start.off = shifted(0x050DF0, delta);
    r.INPUTVREKNAME_IsEnd.off = shifted(0x050E58, delta);
    r.INPUTVREKNAME_Task.off = shifted(0x050E68, delta);
}

// Name-entry keyboard drawing.
struct InputNameDrawRows {
    // (drawn by the keyboard task; its rows are InputNameRows)
};
constexpr void input_name_draw_offsets(InputNameDrawRows& r, s32 delta) {
    (void)r, (void)delta;
}

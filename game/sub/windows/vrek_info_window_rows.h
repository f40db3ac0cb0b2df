// The rows of the VREK information window: its module data (task record,
// frame record and its two part-table work areas, the comparison colours,
// the texts); and its work record.
#pragma once
#include "game/guest.h"

struct SubVrekInfoWindowRows {
    Off vrek_info_task{"VREK information window task pointer"};
    // The title frame's description (WINFrame) and the part tables
    // WIN_TitleDrawInit fills.
    Off vrek_info_frame{"VREK information window frame record"};
    Off vrek_info_frame_f4{"VREK information window frame F4 parts"};
    Off vrek_info_frame_g4{"VREK information window frame G4 parts"};
    // u8[6]: R, G, B of a rising value, then of a falling one.
    Off vrek_info_colours{"VREK information window comparison colours"};
    Off vrek_info_title{"VREK information window title text"};
    Off vrek_info_name_fmt{"VREK information window name format"};
    Off vrek_info_hp_label{"VREK information window HP label"};
    Off vrek_info_level_label{"VREK information window enhancement level label"};
    Off vrek_info_melee_label{"VREK information window melee label"};
    Off vrek_info_armour_label{"VREK information window armour label"};
    Off vrek_info_shooting_label{"VREK information window shooting label"};
    Off vrek_info_speed_label{"VREK information window speed label"};
    Off vrek_info_separator{"VREK information window HP separator"};
    Off vrek_info_arrow{"VREK information window arrow text"};
};

// The window task's work record.
struct VREKInfoWinWork {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u8> state{0};  // 0 new, 2 running, 4 closing
    static constexpr Field<s8> fade{1};
    static constexpr Field<s8> suspend{2};
    static constexpr Field<u8> mode{3};  // 0 current and new maximum HP, 1 HP compared, else maximum HP
    // SetDispVal's values: the current HP, then the new maximum HP,
    // enhancement level, melee, armour, shooting and speed.
    static constexpr Field<s16> shown{4};  // [7]
    static constexpr Field<s32> unit{20};  // a character, or ~ a stocked unit
    static constexpr Field<s32> x{24}, y{28}, first{32}, camera{36}, pri{40};
};

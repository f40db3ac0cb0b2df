// The rows of the pilot information window: its module data (task record),
// its frame and content part tables, digit UV table,
// texts and experience table; and its work record.
#pragma once
#include "game/guest.h"

struct SubPilotInfoRows {
    Off pilot_task{"pilot information window task pointer"};
    // The frame description record (WINFrame) and its two part tables.
    Off pilot_frame{"pilot information window frame record"};
    Off pilot_frame_f4{"pilot information window frame F4 parts"};
    Off pilot_frame_g4{"pilot information window frame G4 parts"};
    // The 23 content parts: the part-type list and the four part tables; the
    // digit UV table is their UV table too.
    Off pilot_kinds{"pilot information window part kinds"};
    Off pilot_f4{"pilot information window F4 parts"};
    Off pilot_g4{"pilot information window G4 parts"};
    Off pilot_ft4{"pilot information window FT4 parts"};
    Off pilot_gt4{"pilot information window GT4 parts"};
    Off pilot_digits{"pilot information window digit UV table"};
    Off pilot_name_fmt{"pilot information window name format"};
    Off pilot_tp_caption{"pilot information window TP caption"};
    Off pilot_separator{"pilot information window separator"};
    Off pilot_level_caption{"pilot information window level caption"};
    Off pilot_exp_caption{"pilot information window experience caption"};
    Off pilot_next_caption{"pilot information window next-level caption"};
    // The five pilot parameters' captions.
    Off pilot_melee_caption{"pilot information window melee caption"};
    Off pilot_shooting_caption{"pilot information window shooting caption"};
    Off pilot_reaction_caption{"pilot information window reaction caption"};
    Off pilot_intelligence_caption{"pilot information window intelligence caption"};
    Off pilot_spirit_caption{"pilot information window spirit caption"};
    // u32 per level: the total experience that level needs.
    Off pilot_exp{"pilot information window experience table"};
};

// The window task's work record.
struct PilotInfoWinWork {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u8> state{0};  // 0 build, 1 read, 2 wait, 3 shown, 4 closing
    static constexpr Field<u8> chara{1};
    static constexpr Field<s32> request{4};  // -1 none
    static constexpr Field<s32> tex{8};      // [3], -1 none
    static constexpr Field<u32> camera{20};
};

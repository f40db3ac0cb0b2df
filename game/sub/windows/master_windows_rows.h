// The rows of the mastered technique and charge windows: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubMasterWindowRows {
    // The technique window.
    Off mtech_task{"mastered technique window task pointer"};
    // Its title frame description (WINFrame) and the two part tables the
    // frame's set-up fills.
    Off mtech_frame{"mastered technique window frame record"};
    Off mtech_frame_f4{"mastered technique window frame F4 parts"};
    Off mtech_frame_g4{"mastered technique window frame G4 parts"};
    Off mtech_name_fmt{"mastered technique window pilot name format"};
    Off mtech_heading{"mastered technique window cost heading"};  // over both cost columns
    Off mtech_entry_fmt{"mastered technique window entry format"};

    // The charge window.
    Off mcharge_task{"mastered charge window task pointer"};
    Off mcharge_frame{"mastered charge window frame record"};
    Off mcharge_frame_f4{"mastered charge window frame F4 parts"};
    Off mcharge_frame_g4{"mastered charge window frame G4 parts"};
    Off mcharge_name_fmt{"mastered charge window pilot name format"};
    Off mcharge_heading0{"mastered charge window cost heading"};
    Off mcharge_heading1{"mastered charge window text heading"};
    Off mcharge_entry_fmt{"mastered charge window entry format"};
    // u32 per charge attack: the address of its text.
    Off mcharge_texts{"mastered charge window charge text table"};
};

// The task work of either window.
struct MasterWinWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};  // 0 new, 2 shown, 4 closing
    static constexpr Field<u8> slot{1};   // battle slot 0-5
    static constexpr Field<s8> fade{2};   // 0-4
    static constexpr Field<u32> suspend{4};
    static constexpr Field<u32> camera{8};
};

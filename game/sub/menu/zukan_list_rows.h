// The rows of the encyclopedia list window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanListRows {
    Off zukan_list_task{"encyclopedia list task pointer"};
    Off zukan_seen{"encyclopedia seen array"};  // u8 [270], taken when the list is made
    // The title-and-scroll frame's descriptor (WINFrame) and the part-table
    // work areas its set-up fills.
    Off zukan_list_scroll{"encyclopedia list scroll frame record"};
    Off zukan_list_scroll_f4{"encyclopedia list scroll frame F4 parts"};
    Off zukan_list_scroll_g4{"encyclopedia list scroll frame G4 parts"};
    // The window frame's 27 parts (ZukanFrameTables); its first gradient
    // part is the cursor's.
    Off zukan_list_frame{"encyclopedia list frame part tables"};
    Off zukan_list_name_fmt{"encyclopedia list name format"};
    Off zukan_list_unseen{"encyclopedia list placeholder text"};
};

// The rows of the encyclopedia: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanRows {
    Off zukan_state{"encyclopedia state"};         // s32 0-4
    Off zukan_entry{"encyclopedia chosen entry"};  // s32: the page's entry, where the list opens
    Off zukan_entries{"encyclopedia entry table"};  // ZukanEntry [270]
    // The stops when a list or page is still there as the encyclopedia starts.
    Off zukan_list_left{"encyclopedia list still open error text"};
    Off zukan_page_left{"encyclopedia page still open error text"};
    // The unit-model viewer's release of a slot, bound by the loader.
    Off zukan_main_close_jal{"jal closeVrekModel"};
};

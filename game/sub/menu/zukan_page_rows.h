// The rows of the encyclopedia page window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanPageRows {
    Off zukan_page_task{"encyclopedia page task pointer"};
    // ZukanFrameTables [6]: header band, data window, small frames A and B,
    // bottom frame, model picture.
    Off zukan_page_frames{"encyclopedia page frame part tables"};
    Off zukan_page_slide{"encyclopedia page slide table"};  // s16 [8], fade counter 1-8
    Off zukan_page_grey{"encyclopedia page text grey"};     // u8
    Off zukan_page_texts{"encyclopedia page texts"};        // u32 [ZT_COUNT]: text addresses
    Off zukan_page_entry_error{"encyclopedia page entry error format"};
};

// The rows of a new game's set-up of the global game data: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleNewGameRows {
    // The 4 bytes that end a stocked unit's name inside its body part's
    // item name.
    Off stock_name_end{"stock unit name end marker"};
    // The stop's text when a body part finds no free stock record.
    Off stock_full_text{"stock units full error text"};
};

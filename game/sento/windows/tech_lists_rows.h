// The rows of the technique and charge-attack lists: its module data, tables
// and strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinTechListRows {
    // The technique list's heading (text).
    Off SELLIST_TechnicHead{"technique list heading"};
    // The charge-attack list's headings above its name and cost columns
    // (texts).
    Off SELLIST_ChargeHeadName{"charge list name heading"};
    Off SELLIST_ChargeHeadCost{"charge list cost heading"};
};

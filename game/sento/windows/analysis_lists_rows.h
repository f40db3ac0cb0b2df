// The rows of the enemy analysis lists: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinAnalysisListRows {
    // Texts shown in place of the lists: for an enemy not analysed, and for
    // an analysed one of class 8 or more.
    Off anal_unknown_text{"analysis unanalysed list text"};
    Off anal_hidden_text{"analysis hidden list text"};
    // u32[4]: the addresses of the lead texts of the four lists (0
    // close-combat weapons, 1 other weapons, 2 charge attacks, 3 techniques).
    Off anal_lead_texts{"analysis list lead texts"};
    // u32[4]: the addresses of the name formats of the four lists (one
    // string argument, the record whose name starts at +0), indexed as the
    // lead texts.
    Off anal_name_fmts{"analysis list name formats"};
};

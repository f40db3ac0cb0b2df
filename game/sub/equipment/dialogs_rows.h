// The rows of the warning, removal-choice and automatic-equipment dialogs:
// their module data, tables and texts (no offsets known).
#pragma once
#include "game/guest.h"

struct SubDialogRows {
    // u32 per message number: the texts of the warning and removal-choice
    // messages.
    Off dlg_messages{"equipment dialog message table"};
    // The removal choice's 8-byte name prefix (zero-terminated within it)
    // and its closing line, the last choice, which gives up.
    Off delsobi_prefix{"removal choice name prefix text"};
    Off delsobi_closing{"removal choice closing text"};
    // DelSobiSelectCount (s32), DelSobiSelectPieces (s32 [2]: the equipment
    // entry each piece line stands for, -1 none) and DelSobiSelectText (two
    // 32-byte line buffers).
    Off delsobi_count{"removal choice line count"};
    Off delsobi_pieces{"removal choice piece entries"};
    Off delsobi_text{"removal choice line buffers"};
    // The automatic-equipment question and its three choices (u32 [3]; the
    // third gives up).
    Off autosobi_message{"automatic equipment message text"};
    Off autosobi_choices{"automatic equipment choice table"};
};

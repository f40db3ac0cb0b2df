// The rows of the enemy window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinEnemyWindowRows {
    // u32: the window's task record, 0 = no window.
    Off SNTTEKIW_TaskHandle{"SNTTEKIW_TaskHandle"};
    // u8[10]: the part kinds of the window's parts (part 2k the bar of row k,
    // a gouraud quad; part 2k + 1 its ailment icon, a flat textured quad).
    Off tekiw_kinds{"enemy window part kinds"};
    // WING4Part[5] (30 bytes): the row bars, by row.
    Off tekiw_g4{"enemy window G4 parts"};
    // WINFT4Part[5] (16 bytes): the ailment icons, by row.
    Off tekiw_ft4{"enemy window FT4 parts"};
    // WINUVRect[] (10 bytes): the window's UV table, indexed by the FT4
    // parts' UV index.
    Off tekiw_uv{"enemy window UV table"};
    // u8[11] each: the bar colour by charge level 0-10.
    Off tekiw_bar_r{"enemy bar red"};
    Off tekiw_bar_g{"enemy bar green"};
    Off tekiw_bar_b{"enemy bar blue"};
    // u8[11] each: the colour of the planned-action mark and its charge
    // number by charge level 0-10.
    Off tekiw_act_r{"enemy action text red"};
    Off tekiw_act_g{"enemy action text green"};
    Off tekiw_act_b{"enemy action text blue"};
    // u8[11] each: the colour of the charge number of an enemy that cannot
    // act, by charge level 0-10.
    Off tekiw_stop_r{"enemy stopped text red"};
    Off tekiw_stop_g{"enemy stopped text green"};
    Off tekiw_stop_b{"enemy stopped text blue"};
    // WINUVRect[3] (10 bytes): the ailment icons, by ailment index 0-2.
    Off tekiw_ailment_uv{"enemy ailment icons"};
    // Text: the name format (one string argument, the name).
    Off tekiw_name_fmt{"enemy name format"};
    // u32[3]: the addresses of the ailment words, by ailment index 0-2.
    Off tekiw_ailment_words{"enemy ailment words"};
    // Text: the planned-action mark format (one string argument).
    Off tekiw_action_fmt{"enemy action mark format"};
    // char[5][4]: the planned-action mark texts, by action code 0-4.
    Off tekiw_action_marks{"enemy action marks"};
    // Text: shown in place of the mark for an enemy that cannot act.
    Off tekiw_cannot_act{"enemy cannot-act text"};
};

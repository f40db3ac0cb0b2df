// The rows of the command panel: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubCmdPanelRows {
    // u32: the task record of the panel, 0 when no panel exists.
    Off CmdPanel_TaskHandle{"command panel task pointer"};
    // u8: 6 after Init, 7 once an Open found the encyclopedia item.
    Off CmdPanel_Count{"command panel command count"};
    // u8: 0 after Init, 1 after the first Open since (the slide-in runs once).
    Off CmdPanel_Shown{"command panel shown-before flag"};
    // s16[8]: the horizontal offset of a command's parts by slide value 0-7.
    Off CmdPanel_SlideTbl{"command panel slide table"};
    // u8[3]: R, G, B of the cursor bar at full pulse.
    Off CmdPanel_CursorRGB{"command panel cursor colour"};
    // u32[7] by command: the guest address of its zero-terminated text.
    Off CmdPanel_TextTbl{"command panel command texts"};
    // The print format of a command's text (one %s).
    Off CmdPanel_TextFmt{"command panel print format"};
    // The frame: u8[15] part kinds (0 F4, 1 G4, 2 FT4, 3 GT4), the UV table
    // and the part tables of each kind, consumed in part order.
    Off CmdPanel_PartKinds{"command panel part kinds"};
    Off CmdPanel_UVTbl{"command panel UV table"};
    Off CmdPanel_F4Parts{"command panel F4 parts"};
    Off CmdPanel_G4Parts{"command panel G4 parts"};
    Off CmdPanel_FT4Parts{"command panel FT4 parts"};
    Off CmdPanel_GT4Parts{"command panel GT4 parts"};
    // The text of the stop when no task record is left at Open.
    Off CmdPanel_ErrorMsg{"command panel task error text"};
};

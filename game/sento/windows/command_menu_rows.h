// The rows of the battle command menu: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinCmdMenuRows {
    // u32[3]: the menu task record of front-line slot 0-2, 0 = none.
    Off SNTCMD_TaskHandle{"SNTCMD_TaskHandle"};
    // u8[8] by command number: the help index the menu reports while the
    // cursor rests on the command (message 27 + index).
    Off SNTCMD_HelpTbl{"SNTCMD_HelpTbl"};
    // u8[4] by shortcut setting 0-3 (entry 0 unused): the command number.
    Off SNTCMD_ShortcutTbl{"SNTCMD_ShortcutTbl"};
    // u8[28], page x 14 + rotation step: the row (0-13) of the page
    // position tables below.
    Off SNTCMD_RotTbl{"SNTCMD_RotTbl"};
    // f32[14] by position row: the page's x along the drum (scaled by 30
    // relative to row 0).
    Off SNTCMD_PosXTbl{"SNTCMD_PosXTbl"};
    // u8[14] by position row: the page's y offset, its priority (128 added)
    // and its alpha.
    Off SNTCMD_PosYTbl{"SNTCMD_PosYTbl"};
    Off SNTCMD_PriTbl{"SNTCMD_PriTbl"};
    Off SNTCMD_AlphaTbl{"SNTCMD_AlphaTbl"};
    // f32[8] by command number: the x of its name in the page.
    Off SNTCMD_TextXTbl{"SNTCMD_TextXTbl"};
    // u8[25]: the part kinds of page 0's 12 parts, page 1's 12 and the bar
    // (0 flat, 1 gouraud, 2 flat textured).
    Off SNTCMD_PartKindTbl{"SNTCMD_PartKindTbl"};
    // WINUVRect entries (10 bytes), indexed by a textured part's UV index.
    Off SNTCMD_UVTbl{"SNTCMD_UVTbl"};
    // The part tables, consumed in order over page 0, page 1 and the bar:
    // WINF4Part (18 bytes; the bar is the last), WING4Part (30),
    // WINFT4Part (16).
    Off SNTCMD_F4PartTbl{"SNTCMD_F4PartTbl"};
    Off SNTCMD_G4PartTbl{"SNTCMD_G4PartTbl"};
    Off SNTCMD_FT4PartTbl{"SNTCMD_FT4PartTbl"};
    // u32[8] by command number: the guest address of its zero-terminated
    // name.
    Off SNTCMD_NameTbl{"SNTCMD_NameTbl"};
    // The print format of a command's name (one %s).
    Off SNTCMD_NameFmt{"SNTCMD_NameFmt"};
};

// The rows of the all-unit overview mode: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinOverviewRows {
    // u32: the SYS_TaskRec address of SNTALLW_CtrlTask, 0 while the mode
    // is not running.
    Off SNTALLW_TaskHandle{"SNTALLW_TaskHandle"};
    // u32: the SYS_TaskRec address of SNTALLW_WinTask, 0 while no overview
    // window exists (only the window's own ending clears it).
    Off SNTALLW_WinTaskHandle{"SNTALLW_WinTaskHandle"};
    // u8[48]: the part kind of each prim 615-662 in order (0 flat, 2 flat
    // textured, any other kind is left out); the front-line panel's 24
    // first, then the escort panel's.
    Off SNTALLW_PartKindTbl{"SNTALLW part kinds"};
    // WINF4Part[] (18 bytes): the flat parts, walked in prim order, the
    // escort panel's (from index 22) following the front-line panel's.
    Off SNTALLW_F4PartTbl{"SNTALLW flat parts"};
    // WINFT4Part[] (16 bytes): the textured parts, walked in prim order, the
    // escort panel's (from index 2) following the front-line panel's.
    Off SNTALLW_FT4PartTbl{"SNTALLW textured parts"};
    // WINUVRect[] (10 bytes): indexed by a textured part's u16 at +4.
    Off SNTALLW_UVTbl{"SNTALLW UV table"};
    // The format of the fatal stop when no enemy is left standing.
    Off SNTALLW_ErrorFormat{"SNTALLW no standing enemy format"};
};

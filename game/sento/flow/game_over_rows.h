// The rows of the game-over sequence: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowGameOverRows {
    // The task record of the running GAMEOVER_Task, 0 when none runs.
    Off GAMEOVER_TaskHandle{"game-over task handle"};
    // The battle windows' texture base slot word: their pictures take
    // slots at fixed offsets from it (the game-over picture + 79).
    Off GAMEOVER_TexBase{"battle window texture base slot (game-over picture)"};
    // The window's description: one part-type byte per part (17), the UV
    // table (10-byte entries), the F4 part table (the backdrop) and the GT4
    // part table (28-byte parts: the eight letters, then their eight echoes).
    Off GAMEOVER_PartKinds{"game-over part-type list"};
    Off GAMEOVER_UVTbl{"game-over UV table"};
    Off GAMEOVER_F4PartTbl{"game-over F4 part table"};
    Off GAMEOVER_GT4PartTbl{"game-over GT4 part table"};
    // The backdrop's flat part the darkening draws each frame.
    Off GAMEOVER_BackdropPart{"game-over backdrop F4 part"};
    // s16[8] each: the x of each letter's echo at scale 0, and how far it
    // moves out per unit of scale.
    Off GAMEOVER_EchoBaseX{"game-over echo base x table"};
    Off GAMEOVER_EchoOffsetX{"game-over echo offset x table"};
};

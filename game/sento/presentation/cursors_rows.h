// The rows of the target cursors: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentCursorRows {
    Off SES_CursorDisp{"SES_CursorDisp"};
    Off SES_CursorErase{"SES_CursorErase"};

    // The cursor's four parts (12-byte rows by part: u8 texture index, u8
    // flag bits, u16 u, v, w, h, s8 x and y offsets).
    Off SesCursorPartTbl{"SesCursorPartTbl"};
    // The pulse colours (RGBA, 4 bytes each): the player side's start and
    // end colour, then the enemies' start and end colour.
    Off SesCursorColour{"SesCursorColour"};
    // The five status marks (8-byte rows by mark: s16 texture row, s16
    // prim offset, s16 x and y offsets).
    Off SesCursorMarkTbl{"SesCursorMarkTbl"};
    // The marks' texture rows (u32 by texture row: a row of the mark
    // texture slots below).
    Off SesCursorMarkTex{"SesCursorMarkTex"};
    // The mark texture slots (4-byte rows: u16 the B3D texture slot).
    Off SesCursorMarkTexSlot{"cursor mark texture slots"};
};

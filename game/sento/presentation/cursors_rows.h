// The rows of the target cursors: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentCursorRows {
    Off SES_CursorDisp{"SES_CursorDisp"};
    Off SES_CursorErase{"SES_CursorErase"};
};

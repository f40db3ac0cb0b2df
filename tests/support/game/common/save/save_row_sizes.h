// The bytes the save code's tables and records need in an image's data,
// where no offsets table knows them (more than an image's default stretch):
// the images that carry the save code give their rows these.
#pragma once
#include "game/guest.h"

struct SaveRowSize {
    const char* name;
    u32 bytes;
};
// By what uses them: the packing's table, the save's files, the card
// scan, the card screens' windows.
inline constexpr SaveRowSize SAVE_ROW_SIZES[] = {
    {"SL_SaveDescTable", 0x2000},
    // The title's digits: ten pointers, then the ten strings they name.
    {"SL_TitleDigits", 4 * 10 + 2 * 10},
    {"SL_SaveFileTable", 6 * 64}, {"SL_IconSys", 964}, {"SL_SaveHeader", 1024},
    {"SL_SlotDirRec", 16 * 72}, {"SL_SlotInfo", 16 * 46}, {"SL_ScanDirTable", 16 * 64}, {"SL_ScanFileTable", 6 * 64},
    {"SL_PortWinInfo", 2 * 64}, {"SL_PortFlatParts", 2 * 72}, {"MCW_MsgTable", 19 * 257},
    {"SL_SlotWinFrames", 5 * 64}, {"SL_SlotFlatParts", 5 * 72}, {"SL_SlotGradParts", 5 * 30},
};

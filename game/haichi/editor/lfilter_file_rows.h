// The rows of the light-filter file: its header constant, file-name format,
// the two default filter blocks the filters are made anew from, the view
// words a read resets, and the call words of the host file calls and of the
// filter maker.
#pragma once
#include "game/guest.h"

struct HaichiLfilterFileRows {
    Off lfheader{"light-filter file header"};          // 4 bytes copied to the file's start
    Off lfnamefmt{"light-filter file-name format"};    // sprintf format taking the map's name part
    Off lfdefault{"default light-filter block"};       // LFilterFileRec made in slots 0 to 5
    Off lfdefaultscreen{"default screen-filter block"};  // LFilterFileRec made in slot 6
    Off lfviewwords{"light-filter view reset words"};  // u32[4], cleared with the distance
    Off jal_ESEF_LFilterMake{"jal ESEF_LFilterMake"};
    Off jal_sceOpen{"jal sceOpen"};
    Off jal_sceRead{"jal sceRead"};
    Off jal_sceWrite{"jal sceWrite"};
    Off jal_sceClose{"jal sceClose"};
    Off jal_sceRemove{"jal sceRemove"};
};

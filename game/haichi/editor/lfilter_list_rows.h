// The rows of the light-filter list and the filter file save: the list
// panel, the file message's timer, the list's place and its texts.
#pragma once
#include "game/guest.h"

struct HaichiLfilterListRows {
    Off lflistpanel{"light-filter list panel"};  // EditPanel: value the row, 0-6 a slot, 7 the file
    Off lfmsgtimer{"light-filter message timer"};  // s32: frames left of the file message
    Off lflistorigin{"light-filter list origin"};  // two s16: x, y of the list's text area
    Off lflistformat{"light-filter list line format"};
    Off lfinusemark{"light-filter in-use mark"};
    Off lfunusedmark{"light-filter unused mark"};
    Off lfsavedtext{"light-filter file written text"};
    Off lffailedtext{"light-filter file failed text"};
};

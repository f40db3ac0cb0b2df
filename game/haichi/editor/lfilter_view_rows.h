// The rows of the light-filter page values and view: the current filter
// slot, the two pages' row tables, the text line and formats of the page,
// the view's values and up vector, and the call words of the filter data
// query and of the matrix position routine.
#pragma once
#include "game/guest.h"

struct HaichiLfilterViewRows {
    Off lfcurslot{"current light-filter slot"};      // s32, 0 to 6
    Off lfpagerows{"light-filter page rows"};        // the placed-filter page's PanelRow table
    Off screenpagerows{"screen-filter page rows"};   // the screen-filter page's PanelRow table
    Off lftextline{"light-filter text line"};        // s16: y of the page's printed lines
    Off lftitlefmt{"light-filter page title format"};
    // The formats of the six printed floats, +0 to +20 of the block.
    Off lffmt0{"light-filter centre x format"};
    Off lffmt1{"light-filter centre y format"};
    Off lffmt2{"light-filter centre z format"};
    Off lffmt3{"light-filter first size format"};
    Off lffmt4{"light-filter second size format"};
    Off lffmt5{"light-filter third value format"};
    Off lfviewcentre{"light-filter view centre"};    // f32[3]
    Off lfviewangle{"light-filter view angle"};      // f32, radians
    Off lfviewdist{"light-filter view distance"};    // f32
    Off lfviewheight{"light-filter view height"};    // f32
    Off lfvieweye{"light-filter view eye"};          // f32[4]
    Off lfviewtarget{"light-filter view target"};    // f32[4]
    Off lfviewflag{"light-filter view flag"};        // u8
    Off lfviewup{"light-filter view up vector"};     // f32[3]
    Off jal_ESEF_LFilterGetData{"jal ESEF_LFilterGetData"};
    Off jal_matrixpos{"jal viewlfilter matrix position"};
};

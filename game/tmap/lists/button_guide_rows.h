// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The button guide.
struct SosaGuideRows {
    Off SosaGuide_Open{"SosaGuide_Open"};
    Off SosaGuide_Task{"SosaGuide_Task"};
    Off SosaGuide_Close{"SosaGuide_Close"};
};

// The rows of the unit motion analysis: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentMotionRows {
    Off SES_UnitMotionDataAnalysis{"SES_UnitMotionDataAnalysis"};
    Off SES_SpecialMotionDataAnalysis{"SES_SpecialMotionDataAnalysis"};
};

// The rows of the built-in equipment from parts: the switch that picks the
// knuckle item of arm parts 87-126, its 40 words and its cases.
#pragma once
#include "game/guest.h"

struct StestExSobiRows {
    Off StstKnuckleTable{"STST_SetUnitExSobi jump table"};
    // The cases, by the knuckle item each sets: 608, 609 (the default,
    // also the arm parts without a knuckle of their own), 610-617.
    Off StstKnuckleCase[10]{{"STST_SetUnitExSobi case 608"}, {"STST_SetUnitExSobi case 609"},
                            {"STST_SetUnitExSobi case 610"}, {"STST_SetUnitExSobi case 611"},
                            {"STST_SetUnitExSobi case 612"}, {"STST_SetUnitExSobi case 613"},
                            {"STST_SetUnitExSobi case 614"}, {"STST_SetUnitExSobi case 615"},
                            {"STST_SetUnitExSobi case 616"}, {"STST_SetUnitExSobi case 617"}};
};

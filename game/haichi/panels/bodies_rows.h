// The rows of the panel bodies: the list, number, parameter and placement list panels.
#pragma once
#include "game/guest.h"

struct HaichiBodiesRows {
    Off displistpanelarea{"displistpanelarea"};  // titled list, 17-pixel rows, with the area value
    Off displistpanel{"displistpanel"};          // titled list, 23-pixel rows
    Off dispnumpanel{"dispnumpanel"};            // number entry: title, field and eight digit cells
    Off dispparampanel{"dispparampanel"};        // the parameter list
    Off disphaichilist{"disphaichilist"};        // the placement list
    // u32[12]: the display format of parameters 1-12, each the address of
    // one of the four format steps inside dispparampanel.
    Off paramformats{"parameter display-format table"};
    // The format steps the table names: label rows of dispparampanel.
    Off param_label_step{"dispparampanel label step"};         // the label text of the value
    Off param_whole_step{"dispparampanel whole-number step"};  // the value as an int
    Off param_choice_step{"dispparampanel choice step"};       // the text of choice row value + 1
    Off param_tenths_step{"dispparampanel tenths step"};       // value / 10 as a double
    Off numtenthsformat{"number panel tenths format"};        // one double
    Off numwholeformat{"number panel whole-number format"};   // one int
    Off hlistindexformat{"placement list index format"};      // one int: the entry index
    Off hlistlabelformat{"placement list label format"};      // one text: the entry's label
    Off hlistvaluesformat{"placement list values format"};    // three doubles and a text
};

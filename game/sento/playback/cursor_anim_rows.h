// The rows of the target cursors' animation and labels: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackCursorRows {
    Off SES_CursorMain{"SES_CursorMain"};

    // The enemy labels' colour by charge 0-10: red, green and blue tables
    // (u8[11] each).
    Off SesCursorLabelRed{"SesCursorLabelRed"};
    Off SesCursorLabelGreen{"SesCursorLabelGreen"};
    Off SesCursorLabelBlue{"SesCursorLabelBlue"};
    // The planned actions' texts: a 4-byte text cell per planned action
    // code; the text of an enemy without a planned action; the format text
    // of the charge (one integer argument).
    Off SesCursorActionText{"SesCursorActionText"};
    Off SesCursorNoActionText{"SesCursorNoActionText"};
    Off SesCursorChargeFormat{"SesCursorChargeFormat"};
};

// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The money window.
struct CreditWindowRows {
    Off CreditWindow_Open{"CreditWindow_Open"};
    Off CreditWindow_Task{"CreditWindow_Task"};
    Off CreditWindow_SetCredit{"CreditWindow_SetCredit"};
    Off CreditWindow_SetBright{"CreditWindow_SetBright"};
    Off CreditWindow_Close{"CreditWindow_Close"};
};

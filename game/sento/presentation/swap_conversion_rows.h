// The rows of the unit-swap presentation conversion: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PresentSwapRows {
    Off SES_KotaiEnshutsuDataCnv{"SES_KotaiEnshutsuDataCnv"};
};

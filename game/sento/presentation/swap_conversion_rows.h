// The rows of the unit-swap presentation conversion: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PresentSwapRows {
    Off SES_KotaiEnshutsuDataCnv{"SES_KotaiEnshutsuDataCnv"};

    // The unit entering the front line (u8): the unit-swap data load reads
    // its files (shared with the unit-swap load task).
    Off SesKotaiUnitNo{"SesKotaiUnitNo"};
    // The unit leaving the front line (u8).
    Off SesKotaiLeaveUnitNo{"SesKotaiLeaveUnitNo"};
    // 1 once a swap's steps are made (u8).
    Off SesKotaiCnvDone{"SesKotaiCnvDone"};
};

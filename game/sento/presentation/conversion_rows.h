// The rows of the conversion of turn results into playback steps, with its
// weapon, technique, item and charge-attack steps: its functions (their
// offsets in game/dlls/dll_offsets.h), its module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct PresentConversionRows {
    Off SES_EnshutsuSaiseDataCnv{"SES_EnshutsuSaiseDataCnv"};
};

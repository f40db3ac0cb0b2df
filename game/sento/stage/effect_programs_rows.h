// The rows of the effect programs: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageEffectProgramRows {
    Off sef_effectMain{"sef_effectMain"};
    Off sef_effectMain_1504{"sef_effectMain+0x1504"};
    Off sef_effectMain_15FC{"sef_effectMain+0x15FC"};
    Off sef_effectMain_16F8{"sef_effectMain+0x16F8"};
    Off sef_effectMain_1774{"sef_effectMain+0x1774"};
    Off sef_effectMain_1790{"sef_effectMain+0x1790"};
    Off sef_effectMain_17E4{"sef_effectMain+0x17E4"};
    Off SEF_ElementRgst{"SEF_ElementRgst"};
    Off SEF_GetPackDataAdr{"SEF_GetPackDataAdr"};
};

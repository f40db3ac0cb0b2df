// The rows of the presentation scene control: its functions (their offsets
// in game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentSceneRows {
    Off SES_MainTaskStart{"SES_MainTaskStart"};
    Off SES_TaskStatGet{"SES_TaskStatGet"};
    Off SES_MainTaskEnd{"SES_MainTaskEnd"};
    Off SES_MainTaskEndCheck{"SES_MainTaskEndCheck"};
    Off SES_PlayStart{"SES_PlayStart"};
    Off SES_PlayStartBattle{"SES_PlayStartBattle"};
    Off SES_PlayStop{"SES_PlayStop"};
    Off SES_ActionStatGet{"SES_ActionStatGet"};
};

// The rows of the damage numbers: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageDamageRows {
    Off SEF_DamageNumDisp{"SEF_DamageNumDisp"};
    Off SEF_DamageNumMain{"SEF_DamageNumMain"};
    Off SEF_AddTagOffset{"SEF_AddTagOffset"};
    Off SEF_DamagePrimUse{"SEF_DamagePrimUse"};
    Off SEF_DamagePrimFree{"SEF_DamagePrimFree"};
    Off SEF_DamagePrimSearch{"SEF_DamagePrimSearch"};
};

// The rows of the weapon display on the units: its functions (their offsets
// in game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageWeaponRows {
    Off SEF_WeaponDispCustomVREK{"SEF_WeaponDispCustomVREK"};
    Off SEF_WeaponEraseCustomVREK{"SEF_WeaponEraseCustomVREK"};
    Off SEF_WeaponDispChange{"SEF_WeaponDispChange"};
    Off SEF_WeaponChangeEnemyVREK{"SEF_WeaponChangeEnemyVREK"};
    Off SEF_WeaponEraseEnemyVREK{"SEF_WeaponEraseEnemyVREK"};
    Off SEF_SetWeaponLocasDispCB{"SEF_SetWeaponLocasDispCB"};
    Off SEF_WeaponLocasDispStart{"SEF_WeaponLocasDispStart"};
    Off SEF_WeaponLocasDispEnd{"SEF_WeaponLocasDispEnd"};
    Off SEF_WeaponFadeMain{"SEF_WeaponFadeMain"};
};

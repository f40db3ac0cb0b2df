// The rows of the weapon display on the units: its functions (their offsets
// in game/sento/sento_offsets.h), its module data, tables and call words.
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

    // The weapon files (880 rows of 4 bytes: u16 model file, u16 texture
    // dictionary file), by file index: the weapon id in the first half,
    // the weapon id + 440 in the second.
    Off SefWeaponFileTbl{"SefWeaponFileTbl"};
    // The unit model's node a file weapon is joined to (u8 by file index).
    Off SefWeaponNodeTbl{"SefWeaponNodeTbl"};
    // The unit model's node the custom weapon is joined to (u8 by weapon id).
    Off SefCustomNodeTbl{"SefCustomNodeTbl"};
    // The custom weapon's colours (RGBA rows of 4 bytes, by colour index 0-6).
    Off SefWeaponColorTbl{"SefWeaponColorTbl"};
};

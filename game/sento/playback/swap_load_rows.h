// The rows of the unit-swap presentation data load task: its functions (no
// offsets known), its statics and tables (the load list's bookkeeping and
// the part file tables are the playback engine's shared rows).
#pragma once
#include "game/guest.h"

struct PlaybackSwapLoadRows {
    Off SES_KotaiDataLoadTask{"SES_KotaiDataLoadTask"};

    // The weapon test of each mount position 0-5 (u32 label words), and its
    // labels by role: the hand weapon (taken when its melee-motion file is
    // needed), always taken, taken unless the equipment kind is 31-34
    // (positions 2 and 3), never taken.
    Off SesKotaiWeaponPosTbl{"the unit-swap load's weapon position table"};
    Off SesKotaiWeaponPosHand{"unit-swap weapon position: hand weapon"};
    Off SesKotaiWeaponPosAlways{"unit-swap weapon position: always"};
    Off SesKotaiWeaponPosKind{"unit-swap weapon position: by equipment kind"};
    Off SesKotaiWeaponPosNever{"unit-swap weapon position: never"};
    // The packed files the unit-swap load's mode 2 queues (u16, 0xFFFF
    // ends, at most 200).
    Off SesKotaiPackFileList{"the unit-swap load's packed-file list"};
};

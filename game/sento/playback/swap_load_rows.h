// The rows of the unit-swap presentation data load task: its functions (no
// offsets known), its statics and tables. The load list's bookkeeping and
// the part file tables are read by the playback and victory loads too.
#pragma once
#include "game/guest.h"

struct PlaybackSwapLoadRows {
    Off SES_KotaiDataLoadTask{"SES_KotaiDataLoadTask"};

    // The battle unit (u8, 0-5) whose files the unit-swap load reads: its
    // battle slot and its SesUnitRec (shared with the swap conversion).
    Off SesKotaiUnitNo{"SesKotaiUnitNo"};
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

    // The load list's bookkeeping beside its file numbers (SesLoadFileList),
    // 200 entries each, by list index (shared with the battle-start load):
    // the state of each read (s8: 0 not queued, 2 queued and reading, 1
    // loaded, 3 refused by the disc layer and retried) and its read request
    // (s8, 0xFF none).
    Off SesLoadFileStat{"SesLoadFileStat"};
    Off SesLoadReqNo{"SesLoadReqNo"};

    // The part file tables, 4-byte rows {s16 model file, s16 texture
    // dictionary file} (shared with the battle-start load): by part item
    // number; by weapon item - 412 (plus 417 for mount position 3 items of
    // 435 and up); by extra part item - 351 (model -1: no model). The two
    // counts are their rows in the image.
    Off SesPartsFileTbl{"SesPartsFileTbl"};
    Off SesWeaponFileTbl{"SesWeaponFileTbl"};
    Off SesWeaponFileRows{"SesWeaponFileTbl rows"};
    Off SesExtraPartsFileTbl{"SesExtraPartsFileTbl"};
    Off SesExtraPartsFileRows{"SesExtraPartsFileTbl rows"};
};

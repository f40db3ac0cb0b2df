// The rows of the unit models: its functions (no offsets known), its statics
// and tables.
#pragma once
#include "game/guest.h"

struct PlaybackUnitModelRows {
    Off SES_MakeUnitModel{"SES_MakeUnitModel"};
    Off SES_AddUnitPartsModel{"SES_AddUnitPartsModel"};
    Off SES_AddEnemyPartsModel{"SES_AddEnemyPartsModel"};

    // The model slot (u32) of the base model the player units' models are
    // cloned from.
    Off SesUnitBaseModelSlot{"SesUnitBaseModelSlot"};
    // The merge tables: per row a flag byte per column (1 = copy the part's
    // geometry at that column's node) and per column its node (s8).
    // The body: 9 columns, by body item.
    Off SesBodyNodeFlagTbl{"SesBodyNodeFlagTbl"};
    Off SesBodyNodeTbl{"SesBodyNodeTbl"};
    // Part item 5: 8 columns, by item - 39.
    Off SesPart5NodeFlagTbl{"SesPart5NodeFlagTbl"};
    Off SesPart5NodeTbl{"SesPart5NodeTbl"};
    // Part item 4: 5 columns, by item - 127.
    Off SesPart4NodeFlagTbl{"SesPart4NodeFlagTbl"};
    Off SesPart4NodeTbl{"SesPart4NodeTbl"};
    // Part item 3: 5 columns, by item - 78.
    Off SesPart3NodeFlagTbl{"SesPart3NodeFlagTbl"};
    Off SesPart3NodeTbl{"SesPart3NodeTbl"};
    // Part item 2 (by item - 221) and part item 1 (by item - 174): one flag
    // byte each, for nodes 20 and 19.
    Off SesPart2NodeFlagTbl{"SesPart2NodeFlagTbl"};
    Off SesPart1NodeFlagTbl{"SesPart1NodeFlagTbl"};
    // A mounted weapon's node (u8), by weapon item - 412 (plus 417 for mount
    // position 3 rows of 23 and up); its rows in the image.
    Off SesWeaponNodeTbl{"SesWeaponNodeTbl"};
    Off SesWeaponNodeTblRows{"SesWeaponNodeTbl rows"};
    // An extra part's node (s16), by extra part item - 351; its rows.
    Off SesExtraPartsNodeTbl{"SesExtraPartsNodeTbl"};
    Off SesExtraPartsNodeTblRows{"SesExtraPartsNodeTbl rows"};
    // One-piece enemy bodies: the flag row (u8) by model type - 268 (its
    // rows in the image), 31 flag columns a row, the node of each column.
    Off SesEnemyBodyRowTbl{"SesEnemyBodyRowTbl"};
    Off SesEnemyBodyRowTblRows{"SesEnemyBodyRowTbl rows"};
    Off SesEnemyBodyNodeFlagTbl{"SesEnemyBodyNodeFlagTbl"};
    Off SesEnemyBodyNodeTbl{"SesEnemyBodyNodeTbl"};
};

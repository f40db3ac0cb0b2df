// The rows of the action-sequence frame: the enemy presentation-type check
// and the data-pack entry look-up: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceFrameRows {
    Off SES_EnemyTypeCheck{"SES_EnemyTypeCheck"};
    Off SES_GetPackDataAdr{"SES_GetPackDataAdr"};
    // SES_EnemyTypeCheck's jump table: 58 words, one per enemy model type
    // 293-350 (indexed by type - 293), each the label of one of its three
    // answers below.
    Off SesEnemyTypeAnswerTbl{"SES_EnemyTypeCheck model type table"};
    // The three answers' labels (size 0): always 1; 1 only when the flag
    // argument is 0; always 0.
    Off SesEnemyTypeYes{"SES_EnemyTypeCheck answer 1 case"};
    Off SesEnemyTypeUnflagged{"SES_EnemyTypeCheck answer 1 without the flag case"};
    Off SesEnemyTypeNo{"SES_EnemyTypeCheck answer 0 case"};
};

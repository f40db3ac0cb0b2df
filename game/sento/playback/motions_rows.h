// The rows of the motion choice and playback: its functions (no offsets
// known), its statics and tables. The motion tables themselves are the turn
// analysis's rows (SesMotionAnimTbl, SesAnimFileTbl, SesSpecialMotionAnimTbl,
// SesSpecialAnimFileTbl, SesEnemyTypeTbl), the units' records the
// presentation's (SesUnitTbl, SesMotionTbl).
#pragma once
#include "game/guest.h"

struct PlaybackMotionRows {
    Off SES_SetMotion{"SES_SetMotion"};
    Off SES_StartMotion{"SES_StartMotion"};
    Off SES_PlayMotionAnim{"SES_PlayMotionAnim"};
    Off SES_NextMotionAnim{"SES_NextMotionAnim"};
    Off SES_SetMotionActive{"SES_SetMotionActive"};
    Off SES_GetEnemyModelKind{"SES_GetEnemyModelKind"};

    // Per enemy model type from 268 (u8, by type - 268): 0xFF a special
    // model with motion tables of its own, else a fixed model; and its
    // number of rows.
    Off SesEnemyClassTbl{"SesEnemyClassTbl"};
    Off SesEnemyClassTbl_rows{"SesEnemyClassTbl rows"};
    // The number of rows of SesEnemyTypeTbl (the special animation set per
    // enemy model type - 268; shared with the turn analysis, which reads the
    // table without a bound).
    Off SesEnemyTypeTbl_rows{"SesEnemyTypeTbl rows"};
};

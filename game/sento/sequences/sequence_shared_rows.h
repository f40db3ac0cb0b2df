// The action sequences' records and tables that several of their routines
// read. None has a known offset. The engine's own rows (the handler pool,
// its head, free list and count, the frame step, the unit, motion and step
// tables) and the presentation control's action statics (the script
// pointer, wait, clock and per-unit motion flags that the play start sets)
// are the landed rows of those modules.
#pragma once
#include "game/guest.h"

struct SequenceSharedRows {
    // Per unit (u8[11]): bit 0 set = the unit is off the stage (skipped by
    // every loop over units); bit 1 keeps an enemy in the side walks of the
    // script commands; bit 7 set when a defeat starts.
    Off SesUnitPresence{"SesUnitPresence"};
    // Per unit (u8[11]): 0 normal, 1 after a normal defeat or a kind-9 step,
    // 2 after a kind-91 step, 3 after an explosion defeat.
    Off SesUnitPosture{"SesUnitPosture"};
    // Per unit (u8[11]): 2 turns the unit's hit reaction into effect 56 and
    // its damage number into display kind 1.
    Off SesUnitDmgState{"SesUnitDmgState"};
    // Per unit (u32[11]): the model slot of the unit's second model, moved,
    // hidden and shown with its body.
    Off SesUnitSubModelTbl{"SesUnitSubModelTbl"};
    // Per unit (11 x {f32 x, y, z}): the home position; rows 1 and 8 are the
    // centre points of the player side and of the enemy side.
    Off SesUnitHomePosTbl{"SesUnitHomePosTbl"};
    // The duel cells: rows of 5 cells {f32 x, f32 z} (40-byte rows); the
    // player side's is row 1 cell 2, the enemy side's row 8 cell 1.
    Off SesDuelCellTbl{"SesDuelCellTbl"};
    // Per unit (11 x {f32 x, y, z}): the point a unit turns toward.
    Off SesFaceRefPos{"SesFaceRefPos"};
    // Rows of two u16 motion kinds {standard model, enemy of model class 2},
    // by motion index (not the engine's 12-byte motion-kind rows).
    Off SesSeqMotionKindTbl{"SesMotionKindTbl (action sequences)"};
    // The status mark code of each status bit (u8[32]: bits 0-20 Vrek marks,
    // 21-31 pilot marks); the windows' mark lists end with 255.
    Off SesStatusMarkTbl{"SesStatusMarkTbl"};

    // The result sequence's kind rows (16 bytes) and the byte map from step
    // kind to row.
    Off SesResultKindIdx{"SesResultKindIdx"};
    Off SesResultKindTbl{"SesResultKindTbl"};
    // The weapon sound table of the result sequence's step sound, which its
    // finish releases (the usable items' is the turn analysis's
    // SesUseItemSoundTbl).
    Off SesWeaponSoundTbl{"SesWeaponSoundTbl"};
    // The information message window: open flag (u8) and its two counters.
    Off SesInfoMsgOpen{"SesInfoMsgOpen"};
    Off SesInfoMsgCountA{"SesInfoMsgCountA"};
    Off SesInfoMsgCountB{"SesInfoMsgCountB"};
    // The enemies' motion groups, the motion lengths and the defeat timing
    // index, read by the defeat body and the end wait.
    Off SesEnemyMotionGrpTbl{"SesEnemyMotionGrpTbl"};
    Off SesMotionTimeTbl{"SesMotionTimeTbl"};
    Off SesDefeatTimingIdx{"SesDefeatTimingIdx"};
    // The weapon class of each weapon part (u8, by the parts-master index at
    // GlbItemRec +32), read by the weapon attack and the movement start-up.
    Off SesWeaponClassTbl{"SesWeaponClassTbl"};

    // The charge sequence's work record (ChargeSeqWork, 284 bytes). The
    // player-charge index an enemy charge stands for is the presentation
    // control's SesChargeIdMap, the charges' unit sounds its SesChargeVoiceTbl
    // (player and enemy side): the turn analysis prepares the sounds the
    // script plays.
    Off ChargeSeqWork{"ChargeSeqWork"};

    // The technique sequence's light fades (TechSeqLight) and the index of
    // the actor's result record that Setup notes (u8).
    Off TechSeqLight{"TechSeqLight"};
    Off TechSeqKekkaIdx{"TechSeqKekkaIdx"};
};

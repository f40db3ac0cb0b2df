// The rows of the camera data registry and its loading: its functions (their
// offsets in game/sento/sento_offsets.h), its module data, tables and call
// words.
#pragma once
#include "game/guest.h"

struct StageCameraDataRows {
    Off SEC_ClearRgstCamera{"SEC_ClearRgstCamera"};
    Off SEC_RgstCameraData{"SEC_RgstCameraData"};
    Off SEC_StartLoadCameraData{"SEC_StartLoadCameraData"};
    Off SEC_LoadIsEndCameraData{"SEC_LoadIsEndCameraData"};
    Off SEC_LoadCameraDataTask{"SEC_LoadCameraDataTask"};
    Off SEC_GetRgstCameraIdx{"SEC_GetRgstCameraIdx"};
    Off SEC_GetEnemyCameraDef{"SEC_GetEnemyCameraDef"};
    Off SEC_GetEnemyCameraClass{"SEC_GetEnemyCameraClass"};
    Off SEC_GetEnemyWeaponOrder{"SEC_GetEnemyWeaponOrder"};
    Off SEC_CheckSpecialEnemy{"SEC_CheckSpecialEnemy"};
    // The command cameras: 8-byte rows, +0 u16 the definition when a player-side
    // unit acts, +2 u16 when an enemy acts; SecIdCameraIdx gives the row by
    // command id (s8, -1 = the command has no camera).
    Off SecIdCameraRow{"SecIdCameraRow"};
    Off SecIdCameraIdx{"SecIdCameraIdx"};
    // The fatal stops' texts: no registry entry for a key, an enemy weapon
    // missing from its six pairs.
    Off SecRgstIdxMessage{"SEC_GetRgstCameraIdx message"};
    Off SecWeaponOrderMessage{"SEC_GetEnemyWeaponOrder message"};
    // The camera-kind table: 37 label words by camera kind 0-36, each one of
    // the kind handlers below.
    Off SecRgstKindTable{"SEC_RgstCameraData kind table"};
    Off SecRgstKindDefault{"SEC_RgstCameraData kind handler default view"};
    Off SecRgstKindDefaultGate1{"SEC_RgstCameraData kind handler default view at gate 1"};
    Off SecRgstKindPosition{"SEC_RgstCameraData kind handler position view"};
    Off SecRgstKindPositionGate1{"SEC_RgstCameraData kind handler position view at gate 1"};
    Off SecRgstKindCommand{"SEC_RgstCameraData kind handler command view"};
    Off SecRgstKindPair{"SEC_RgstCameraData kind handler fixed pair"};
    Off SecRgstKindEnemyOrFixed{"SEC_RgstCameraData kind handler enemy or fixed"};
    Off SecRgstKindRelease{"SEC_RgstCameraData kind handler release"};
    // The special path's position table of the acting unit: 11 label words by
    // battle unit 0-10, each one of the position class handlers.
    Off SecRgstSpecialActorPos{"SEC_RgstCameraData special acting unit position table"};
    Off SecRgstActorClass0{"SEC_RgstCameraData acting unit class 0"};
    Off SecRgstActorClass1{"SEC_RgstCameraData acting unit class 1"};
    Off SecRgstActorClass2{"SEC_RgstCameraData acting unit class 2"};
    Off SecRgstActorClass6{"SEC_RgstCameraData acting unit class 6"};
    Off SecRgstActorClass7{"SEC_RgstCameraData acting unit class 7"};
    Off SecRgstActorClass8{"SEC_RgstCameraData acting unit class 8"};
    Off SecRgstActorClass9{"SEC_RgstCameraData acting unit class 9"};
    Off SecRgstActorClass10{"SEC_RgstCameraData acting unit class 10"};
    // The special path's position table of the target unit: 11 label words by
    // battle unit 0-10, each one of the position class handlers.
    Off SecRgstSpecialTargetPos{"SEC_RgstCameraData special target unit position table"};
    Off SecRgstTargetClass0{"SEC_RgstCameraData target unit class 0"};
    Off SecRgstTargetClass1{"SEC_RgstCameraData target unit class 1"};
    Off SecRgstTargetClass2{"SEC_RgstCameraData target unit class 2"};
    Off SecRgstTargetClass6{"SEC_RgstCameraData target unit class 6"};
    Off SecRgstTargetClass7{"SEC_RgstCameraData target unit class 7"};
    Off SecRgstTargetClass8{"SEC_RgstCameraData target unit class 8"};
    Off SecRgstTargetClass9{"SEC_RgstCameraData target unit class 9"};
    Off SecRgstTargetClass10{"SEC_RgstCameraData target unit class 10"};
    // The special path's position class table: 11 label words by the acting
    // unit's position class 0-10, each a block (its base) or no block. The two
    // paths' tables name the same handlers.
    Off SecRgstSpecialClassTable{"SEC_RgstCameraData special position class table"};
    Off SecRgstBlock15{"SEC_RgstCameraData block 15"};
    Off SecRgstBlock25{"SEC_RgstCameraData block 25"};
    Off SecRgstBlock35{"SEC_RgstCameraData block 35"};
    Off SecRgstBlock51{"SEC_RgstCameraData block 51"};
    Off SecRgstBlock57{"SEC_RgstCameraData block 57"};
    Off SecRgstBlock63{"SEC_RgstCameraData block 63"};
    Off SecRgstBlock69{"SEC_RgstCameraData block 69"};
    Off SecRgstBlock75{"SEC_RgstCameraData block 75"};
    Off SecRgstNoBlock{"SEC_RgstCameraData no block"};
    // The gated path's position table of the acting unit: 11 label words by
    // battle unit 0-10, each one of the position class handlers.
    Off SecRgstGatedActorPos{"SEC_RgstCameraData gated acting unit position table"};
    // The gated path's position table of the target unit: 11 label words by
    // battle unit 0-10, each one of the position class handlers.
    Off SecRgstGatedTargetPos{"SEC_RgstCameraData gated target unit position table"};
    // The gated path's position class table: 11 label words by the acting
    // unit's position class 0-10, each a block (its base) or no block. The two
    // paths' tables name the same handlers.
    Off SecRgstGatedClassTable{"SEC_RgstCameraData gated position class table"};
    // The enemy camera kinds: 23 label words by kind 0-22, each a slot of the
    // class row, the weapon slot, the list slot or none.
    Off SecEnemyDefKindTable{"SEC_GetEnemyCameraDef kind table"};
    Off SecEnemyDefSlot0{"SEC_GetEnemyCameraDef kind handler slot 0"};
    Off SecEnemyDefSlot1{"SEC_GetEnemyCameraDef kind handler slot 1"};
    Off SecEnemyDefSlot2{"SEC_GetEnemyCameraDef kind handler slot 2"};
    Off SecEnemyDefSlot8{"SEC_GetEnemyCameraDef kind handler slot 8"};
    Off SecEnemyDefSlot14{"SEC_GetEnemyCameraDef kind handler slot 14"};
    Off SecEnemyDefSlot15{"SEC_GetEnemyCameraDef kind handler slot 15"};
    Off SecEnemyDefSlot16{"SEC_GetEnemyCameraDef kind handler slot 16"};
    Off SecEnemyDefSlot17{"SEC_GetEnemyCameraDef kind handler slot 17"};
    Off SecEnemyDefWeapon{"SEC_GetEnemyCameraDef kind handler weapon"};
    Off SecEnemyDefList{"SEC_GetEnemyCameraDef kind handler list"};
    Off SecEnemyDefNone{"SEC_GetEnemyCameraDef kind handler none"};
    // The enemy camera classes: 58 label words by class key 293-350, each a
    // handler giving class 0-16 or none (-1).
    Off SecEnemyClassTable{"SEC_GetEnemyCameraClass class table"};
    Off SecEnemyClass0{"SEC_GetEnemyCameraClass class handler 0"};
    Off SecEnemyClass1{"SEC_GetEnemyCameraClass class handler 1"};
    Off SecEnemyClass2{"SEC_GetEnemyCameraClass class handler 2"};
    Off SecEnemyClass3{"SEC_GetEnemyCameraClass class handler 3"};
    Off SecEnemyClass4{"SEC_GetEnemyCameraClass class handler 4"};
    Off SecEnemyClass5{"SEC_GetEnemyCameraClass class handler 5"};
    Off SecEnemyClass6{"SEC_GetEnemyCameraClass class handler 6"};
    Off SecEnemyClass7{"SEC_GetEnemyCameraClass class handler 7"};
    Off SecEnemyClass8{"SEC_GetEnemyCameraClass class handler 8"};
    Off SecEnemyClass9{"SEC_GetEnemyCameraClass class handler 9"};
    Off SecEnemyClass10{"SEC_GetEnemyCameraClass class handler 10"};
    Off SecEnemyClass11{"SEC_GetEnemyCameraClass class handler 11"};
    Off SecEnemyClass12{"SEC_GetEnemyCameraClass class handler 12"};
    Off SecEnemyClass13{"SEC_GetEnemyCameraClass class handler 13"};
    Off SecEnemyClass14{"SEC_GetEnemyCameraClass class handler 14"};
    Off SecEnemyClass15{"SEC_GetEnemyCameraClass class handler 15"};
    Off SecEnemyClass16{"SEC_GetEnemyCameraClass class handler 16"};
    Off SecEnemyClassNone{"SEC_GetEnemyCameraClass class handler none"};
    // The special enemies' marks: two tables of 54 label words by class key
    // 297-350. Mode 0's marks the key (1) or not (0); mode 1's marks it (1) or
    // sends the walk on to the next enemy slot.
    Off SecSpecialMarks0{"SEC_CheckSpecialEnemy mode 0 marking table"};
    Off SecSpecialMarked0{"SEC_CheckSpecialEnemy mode 0 handler marked"};
    Off SecSpecialUnmarked0{"SEC_CheckSpecialEnemy mode 0 handler unmarked"};
    Off SecSpecialMarks1{"SEC_CheckSpecialEnemy mode 1 marking table"};
    Off SecSpecialMarked1{"SEC_CheckSpecialEnemy mode 1 handler marked"};
    Off SecSpecialNext1{"SEC_CheckSpecialEnemy mode 1 handler next slot"};
};

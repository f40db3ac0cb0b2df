// The rows of the field map's NPC, object, player-control and field-effect
// code that other areas of the map modules call. Their offsets are not known
// yet but for the move-vector normalisation.
#pragma once
#include "game/guest.h"

struct NpcRows {
    Off FMAP_AngleDiff{"FMAP_AngleDiff"};
    Off FMAP_CameraClearColor{"FMAP_CameraClearColor"};
    Off FMAP_ChkID{"FMAP_ChkID"};
    Off FMAP_CreateCharaObjAll{"FMAP_CreateCharaObjAll"};
    Off FMAP_CreateObj{"FMAP_CreateObj"};
    Off FMAP_IventChk{"FMAP_IventChk"};
    Off FMAP_MoveAutoOFF{"FMAP_MoveAutoOFF"};
    Off FMAP_NpcDelete{"FMAP_NpcDelete"};
    Off FMAP_NpcFollowInit{"FMAP_NpcFollowInit"};
    Off FMAP_NpcIdoScriptExec{"FMAP_NpcIdoScriptExec"};
    Off FMAP_NpcNeckLookUpdate{"FMAP_NpcNeckLookUpdate"};
    Off FMAP_NpcStepAll{"FMAP_NpcStepAll"};
    Off FMAP_PlayerControl{"FMAP_PlayerControl"};
    Off FMAP_PreloadScriptObj{"FMAP_PreloadScriptObj"};
    Off FMAP_SerchChunkID{"FMAP_SerchChunkID"};
    Off FMAP_SerchModelID{"FMAP_SerchModelID"};
    Off FMAP_ShipSwayOffset{"FMAP_ShipSwayOffset"};
    Off FMAP_calcCameraMatrix{"FMAP_calcCameraMatrix"};
    Off FMAP_chkHaichiCond{"FMAP_chkHaichiCond"};
    Off FMAP_chkNpcAnimeIsEnd{"FMAP_chkNpcAnimeIsEnd"};
    Off FMAP_effect_DispOff{"FMAP_effect_DispOff"};
    Off FMAP_effect_DispOn{"FMAP_effect_DispOn"};
    Off FMAP_effect_close{"FMAP_effect_close"};
    Off FMAP_effect_init{"FMAP_effect_init"};
    Off FMAP_effect_task{"FMAP_effect_task"};
    Off FMAP_getNpcData{"FMAP_getNpcData"};
    Off FMAP_getShipID{"FMAP_getShipID"};
    Off FMAP_mapVrekFree{"FMAP_mapVrekFree"};
    Off FMAP_normalizeMoveVector{"FMAP_normalizeMoveVector"};
    Off FMAP_setEyeLightModel{"FMAP_setEyeLightModel"};
    Off FMAP_setIdoScript{"FMAP_setIdoScript"};
    Off FMAP_setNpcMoveAUTO{"FMAP_setNpcMoveAUTO"};
};
struct NpcLayout : DllLayout, NpcRows {};
extern const NpcLayout fmap_npc, tmap_npc, bmap_npc;

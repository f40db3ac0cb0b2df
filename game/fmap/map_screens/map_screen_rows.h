// The rows of the map screens: the field and dungeon map scenes and their
// windows, the encounter radar, the party unit status routines and the
// cockpit screen, one struct per area. No image knows their offsets yet:
// every function, label, module variable and table of these areas is a row
// of its own, unknown in the field, town and third map images alike, so
// the bodies stay out of the images' tables and a test bench gives them
// offsets of its own.
#pragma once
#include "game/fmap/npc/npc_rows.h"

// Map screen common routines.
struct MapCommonRows {
    Off GM_GetMergeFileAdr{"GM_GetMergeFileAdr"};
    Off GM_SetPanelPrim{"GM_SetPanelPrim"};
    Off GM_OpenFade{"GM_OpenFade"};
    Off GM_FadeTask{"GM_FadeTask"};
    Off GM_CheckFadeEnd{"GM_CheckFadeEnd"};
    Off GM_CloseFade{"GM_CloseFade"};
    Off GM_QuatToEuler{"GM_QuatToEuler"};
};

// Field map scene.
struct FieldMapSceneRows {
    Off GM_SetFGMap{"GM_SetFGMap"};
    Off GM_EndFGMap{"GM_EndFGMap"};
    Off GM_SetFGMapLayoutA{"GM_SetFGMapLayoutA"};
    Off GM_EndFGMapLayoutA{"GM_EndFGMapLayoutA"};
    Off GM_SetFGMapLayoutB{"GM_SetFGMapLayoutB"};
    Off GM_EndFGMapLayoutB{"GM_EndFGMapLayoutB"};
};

// Full-screen field map.
struct BigFieldMapRows {
    Off GM_OpenBigFGMap{"GM_OpenBigFGMap"};
    Off GM_GetJotaiBigFGMap{"GM_GetJotaiBigFGMap"};
    Off GM_SetPadBigFGMap{"GM_SetPadBigFGMap"};
    Off GM_CloseBigFGMap{"GM_CloseBigFGMap"};
    Off GM_BigFGMapTask{"GM_BigFGMapTask"};
    Off GM_BlinkBigFGMapMark{"GM_BlinkBigFGMapMark"};
};

// Small field map.
struct SmallFieldMapRows {
    Off GM_OpenSmallFGMap{"GM_OpenSmallFGMap"};
    Off GM_CloseSmallFGMap{"GM_CloseSmallFGMap"};
    Off GM_SmallFGMapTask{"GM_SmallFGMapTask"};
    Off GM_DispFGMapLayoutA{"GM_DispFGMapLayoutA"};
    Off GM_DispFGMapLayoutB{"GM_DispFGMapLayoutB"};
};

// Encounter radar.
struct EncRadarRows {
    Off ENCRADAR_RegistData{"ENCRADAR_RegistData"};
    Off ENCRADAR_RegistCheck{"ENCRADAR_RegistCheck"};
    Off ENCRADAR_DelData{"ENCRADAR_DelData"};
    Off ENCRADAR_Open{"ENCRADAR_Open"};
    Off ENCRADAR_Close{"ENCRADAR_Close"};
    Off ENCRADAR_LoadTask{"ENCRADAR_LoadTask"};
    Off ENCRADAR_DispTask{"ENCRADAR_DispTask"};
};

// Dungeon map scene.
struct DungeonSceneRows {
    Off GM_FindDGMapIndex{"GM_FindDGMapIndex"};
    Off GM_SetDGMap{"GM_SetDGMap"};
    Off GM_SetDGMapData{"GM_SetDGMapData"};
    Off GM_EndDGMap{"GM_EndDGMap"};
    Off GM_EndDGMapData{"GM_EndDGMapData"};
};

// Dungeon map windows.
struct DungeonWindowRows {
    Off GM_OpenBigDGMap{"GM_OpenBigDGMap"};
    Off GM_GetJotaiBigDGMap{"GM_GetJotaiBigDGMap"};
    Off GM_SetPadBigDGMap{"GM_SetPadBigDGMap"};
    Off GM_CloseBigDGMap{"GM_CloseBigDGMap"};
    Off GM_OpenSmallDGMap{"GM_OpenSmallDGMap"};
    Off GM_CloseSmallDGMap{"GM_CloseSmallDGMap"};
};

// Full-screen dungeon map task.
struct BigDungeonMapRows {
    Off GM_BigDGMapTask{"GM_BigDGMapTask"};
    Off GM_PrintDGMapName{"GM_PrintDGMapName"};
};

// Dungeon map rooms and markers.
struct DungeonRoomRows {
};

// Small dungeon map task.
struct SmallDungeonMapRows {
    Off GM_SmallDGMapTask{"GM_SmallDGMapTask"};
    Off GM_ShowDGMapLevel{"GM_ShowDGMapLevel"};
    Off GM_FadeDGMapLevel{"GM_FadeDGMapLevel"};
    Off GM_DGMapLevelFadeTask{"GM_DGMapLevelFadeTask"};
};

// Party unit status routines.
struct UnitStatusRows {
    Off GLB_SetCharaUnitStatus{"GLB_SetCharaUnitStatus"};
    Off GLB_SetCharaUnitSobiIchi{"GLB_SetCharaUnitSobiIchi"};
    Off GLB_SetCharaUnitExSobi{"GLB_SetCharaUnitExSobi"};
    Off GLB_CheckItemAdd{"GLB_CheckItemAdd"};
};

// Cockpit screen system.
struct CockpitRows {
    Off CPT_SetModel{"CPT_SetModel"};
    Off CPT_RemoveModel{"CPT_RemoveModel"};
    Off CPT_SetCameraParam{"CPT_SetCameraParam"};
    Off CPT_SetCockpitCamera{"CPT_SetCockpitCamera"};
    // The cockpit's module data.
    Off CPT_TaskRec{"CPT_TaskRec"};          // the cockpit task pointer
    Off CPT_ResetWord{"CPT_ResetWord"};      // the cockpit reset word
    Off CPT_MainCameraTbl{"CPT_MainCameraTbl"};
    Off CPT_SecondCameraTbl{"CPT_SecondCameraTbl"};
    Off CPT_EffectRecTbl{"CPT_EffectRecTbl"};      // CPT_EffectRec[5]
    Off CPT_EffectAnimeTbl{"CPT_EffectAnimeTbl"};  // CPT_EffectAnimeEntry[6]
    Off CPT_LightKindTbl{"CPT_LightKindTbl"};
    Off CPT_LightColorTbl{"CPT_LightColorTbl"};
    Off CPT_LightQuat{"CPT_LightQuat"};
    Off CPT_SceneBoxMax{"CPT_SceneBoxMax"};
    Off CPT_SceneBoxMin{"CPT_SceneBoxMin"};
    Off CPT_CameraPosTbl{"CPT_CameraPosTbl"};
    Off CPT_ViewScaleTbl{"CPT_ViewScaleTbl"};
    Off CPT_PilotHeightTbl{"CPT_PilotHeightTbl"};
    // The pilot height switch's case bodies, in the order the code holds them.
    Off CPT_SetCockpitCamera_case0{"CPT_SetCockpitCamera case 0"};
    Off CPT_SetCockpitCamera_case1{"CPT_SetCockpitCamera case 1"};
    Off CPT_SetCockpitCamera_case2{"CPT_SetCockpitCamera case 2"};
    Off CPT_SetCockpitCamera_case3{"CPT_SetCockpitCamera case 3"};
    Off CPT_SetCockpitCamera_case4{"CPT_SetCockpitCamera case 4"};
    Off CPT_SetCockpitCamera_case5{"CPT_SetCockpitCamera case 5"};
    Off CPT_SetCockpitCamera_case6{"CPT_SetCockpitCamera case 6"};
    Off CPT_SetCockpitCamera_case7{"CPT_SetCockpitCamera case 7"};
    Off CPT_SetCockpitCamera_case8{"CPT_SetCockpitCamera case 8"};
};

// Cockpit effect models.
struct CockpitEffectRows {
    Off CPT_EffectInit{"CPT_EffectInit"};
    Off CPT_StartEffectModelAnime{"CPT_StartEffectModelAnime"};
    Off CPT_StopEffectModelAnime{"CPT_StopEffectModelAnime"};
    Off CPT_EffectModelAnimeCallback{"CPT_EffectModelAnimeCallback"};
    Off CPT_PauseOnEffectModelAnime{"CPT_PauseOnEffectModelAnime"};
    Off CPT_PauseOffEffectModelAnime{"CPT_PauseOffEffectModelAnime"};
    Off CPT_SetModelAnimeSpeed{"CPT_SetModelAnimeSpeed"};
    // The effect models' module data.
    Off CPT_EffectPauseFlag{"CPT_EffectPauseFlag"};
    Off CPT_EffectCountTbl{"CPT_EffectCountTbl"};  // s32 per cockpit number 0..3
    Off CPT_EffectSrcTblA{"CPT_EffectSrcTblA"};    // cockpit numbers 0 and 2
    Off CPT_EffectSrcTblB{"CPT_EffectSrcTblB"};    // cockpit numbers 1 and 3
    Off CPT_EffectKindTbl{"CPT_EffectKindTbl"};    // the callback's kind switch
    // Its case bodies, in the order the code holds them.
    Off CPT_EffectModelAnimeCallback_case0{"CPT_EffectModelAnimeCallback case 0"};
    Off CPT_EffectModelAnimeCallback_case1{"CPT_EffectModelAnimeCallback case 1"};
    Off CPT_EffectModelAnimeCallback_case2{"CPT_EffectModelAnimeCallback case 2"};
    Off CPT_EffectModelAnimeCallback_case3{"CPT_EffectModelAnimeCallback case 3"};
    Off CPT_EffectModelAnimeCallback_case4{"CPT_EffectModelAnimeCallback case 4"};
    Off CPT_EffectModelAnimeCallback_case5{"CPT_EffectModelAnimeCallback case 5"};
};

// Cockpit task.
struct CockpitTaskRows {
    Off CPT_RgstTask{"CPT_RgstTask"};
    Off CPT_DelTask{"CPT_DelTask"};
    Off CPT_CockpitTask{"CPT_CockpitTask"};
    Off CPT_SetMonitorFade{"CPT_SetMonitorFade"};
};

// Cockpit views.
struct CockpitViewRows {
    Off CPT_OpenCockpitGamen{"CPT_OpenCockpitGamen"};
    Off CPT_OpenCockpitGamen1{"CPT_OpenCockpitGamen1"};
    Off CPT_OpenCockpitGamen2{"CPT_OpenCockpitGamen2"};
    Off CPT_CloseCockpitGamen{"CPT_CloseCockpitGamen"};
};

// Cockpit monitor.
struct CockpitMonitorRows {
    Off CPT_OpenMonitor{"CPT_OpenMonitor"};
    Off CPT_CloseMonitor{"CPT_CloseMonitor"};
    Off CPT_GetMonitorStat{"CPT_GetMonitorStat"};
    Off CPT_UpdateMonitorPanel{"CPT_UpdateMonitorPanel"};
    Off CPT_SetMonitorPanelRect{"CPT_SetMonitorPanelRect"};
    Off CPT_CloseMonitorPanel{"CPT_CloseMonitorPanel"};
    Off CPT_MoveMonitorPanel{"CPT_MoveMonitorPanel"};
    Off CPT_DrawMonitorPanel{"CPT_DrawMonitorPanel"};
};

// Cockpit shake.
struct CockpitShakeRows {
    Off CPT_StartShindoCockpit{"CPT_StartShindoCockpit"};
    Off CPT_EndShindoCockpit{"CPT_EndShindoCockpit"};
    Off CPT_ShindoGrow{"CPT_ShindoGrow"};
    Off CPT_ShindoJolt{"CPT_ShindoJolt"};
    Off CPT_ShindoBounce{"CPT_ShindoBounce"};
    Off CPT_ShindoRumble{"CPT_ShindoRumble"};
    Off CPT_ShindoRandom{"CPT_ShindoRandom"};
};

struct MapScreenRows : MapCommonRows, FieldMapSceneRows, BigFieldMapRows, SmallFieldMapRows, EncRadarRows, DungeonSceneRows, DungeonWindowRows, BigDungeonMapRows, DungeonRoomRows, SmallDungeonMapRows, UnitStatusRows, CockpitRows, CockpitEffectRows, CockpitTaskRows, CockpitViewRows, CockpitMonitorRows, CockpitShakeRows {};
// What the map-screen bodies read: their own rows and those of the field
// engine, the NPC and object code, the map effects, the map event system
// and the map main state machine of the same image, all from the image's
// one offsets table.
struct MapScreenLayout : DllLayout, MapScreenRows, FieldRows, NpcRows, MeffectRows, EventRows, MapMainRows {};
// The field-map image's layout is a variable, constant-initialised from the
// image's table, so that a test bench can give its rows offsets of its own
// for the length of a test; the code only reads it.
extern MapScreenLayout fmap_map_screen;
extern const MapScreenLayout tmap_map_screen, bmap_map_screen;

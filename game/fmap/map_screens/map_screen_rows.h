// The rows of the map screens: the field and dungeon map scenes and their
// windows, the encounter radar, the party unit status routines and the
// cockpit screen, one struct per area. No image knows their offsets yet:
// every function, label, module variable and table of these areas is a row
// of its own, unknown in the field, town and third map images alike, so
// the bodies stay out of the images' tables and a test fixture gives them
// offsets of its own.
#pragma once
#include "game/fmap/map_images.h"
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
    Off GM_FadeTaskRec{"GM_FadeTaskRec"};
};

// Field map scene.
struct FieldMapSceneRows {
    Off GM_SetFGMap{"GM_SetFGMap"};
    Off GM_EndFGMap{"GM_EndFGMap"};
    Off GM_SetFGMapLayoutA{"GM_SetFGMapLayoutA"};
    Off GM_EndFGMapLayoutA{"GM_EndFGMapLayoutA"};
    Off GM_SetFGMapLayoutB{"GM_SetFGMapLayoutB"};
    Off GM_EndFGMapLayoutB{"GM_EndFGMapLayoutB"};
    Off GM_FGMapLayout{"GM_FGMapLayout"};
    Off GM_FGMapRefName{"GM_FGMapRefName"};
    Off GM_FGMapBoxMax{"GM_FGMapBoxMax"};
    Off GM_FGMapBoxMin{"GM_FGMapBoxMin"};
    Off GM_FGMapCameraPivot{"GM_FGMapCameraPivot"};
    Off GM_FGMapCameraAxis1{"GM_FGMapCameraAxis1"};
    Off GM_FGMapCameraAxis2{"GM_FGMapCameraAxis2"};
    Off GM_FGMapScaleA{"GM_FGMapScaleA"};
    Off GM_FGMapScaleB{"GM_FGMapScaleB"};
    Off GM_FGMapScaleC{"GM_FGMapScaleC"};
    Off GM_FGMapScaleD{"GM_FGMapScaleD"};
    Off GM_FGMapTileTblA{"GM_FGMapTileTblA"};
    Off GM_FGMapMarkTblM3{"GM_FGMapMarkTblM3"};
    Off GM_FGMapMarkTblM4A{"GM_FGMapMarkTblM4A"};
    Off GM_FGMapTileTblB{"GM_FGMapTileTblB"};
    Off GM_FGMapMarkTblM4B{"GM_FGMapMarkTblM4B"};
    Off GM_FGMapMarkTblM13{"GM_FGMapMarkTblM13"};
};

// Full-screen field map.
struct BigFieldMapRows {
    Off GM_OpenBigFGMap{"GM_OpenBigFGMap"};
    Off GM_GetJotaiBigFGMap{"GM_GetJotaiBigFGMap"};
    Off GM_SetPadBigFGMap{"GM_SetPadBigFGMap"};
    Off GM_CloseBigFGMap{"GM_CloseBigFGMap"};
    Off GM_BigFGMapTask{"GM_BigFGMapTask"};
    Off GM_BlinkBigFGMapMark{"GM_BlinkBigFGMapMark"};
    Off GM_BigFGMapTaskRec{"GM_BigFGMapTaskRec"};        // u32 SYS_TaskRec, 0 closed
    Off GM_FGMapBlink{"GM_FGMapBlink"};                  // u8 copied to the work's blink flag
    Off GM_BigFGMapScale{"GM_BigFGMapScale"};            // RwV3d
    Off GM_BigFGMapCloseScale{"GM_BigFGMapCloseScale"};  // RwV3d
};

// Small field map.
struct SmallFieldMapRows {
    Off GM_OpenSmallFGMap{"GM_OpenSmallFGMap"};
    Off GM_CloseSmallFGMap{"GM_CloseSmallFGMap"};
    Off GM_SmallFGMapTask{"GM_SmallFGMapTask"};
    Off GM_DispFGMapLayoutA{"GM_DispFGMapLayoutA"};
    Off GM_DispFGMapLayoutB{"GM_DispFGMapLayoutB"};
    Off GM_SmallFGMapTaskRec{"GM_SmallFGMapTaskRec"};        // u32 SYS_TaskRec, 0 closed
    Off GM_SmallFGMapByte{"GM_SmallFGMapByte"};              // u8 copied to work +1
    Off GM_SmallFGMapScale{"GM_SmallFGMapScale"};            // RwV3d
    Off GM_SmallFGMapCloseScale{"GM_SmallFGMapCloseScale"};  // RwV3d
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
    Off ENCRADAR_LoadTaskRec{"ENCRADAR_LoadTaskRec"};
    Off ENCRADAR_ReadNo{"ENCRADAR_ReadNo"};
    Off ENCRADAR_DataReady{"ENCRADAR_DataReady"};
    Off ENCRADAR_DispTaskRec{"ENCRADAR_DispTaskRec"};
    Off ENCRADAR_Level{"ENCRADAR_Level"};
    Off ENCRADAR_Count{"ENCRADAR_Count"};
    Off ENCRADAR_PartTable{"ENCRADAR_PartTable"};
    Off ENCRADAR_RateLimit{"ENCRADAR_RateLimit"};
    Off ENCRADAR_CycleLen{"ENCRADAR_CycleLen"};
    Off ENCRADAR_PulseColor{"ENCRADAR_PulseColor"};
    Off ENCRADAR_PulseCurve{"ENCRADAR_PulseCurve"};
    Off ENCRADAR_SpinStep{"ENCRADAR_SpinStep"};
    Off ENCRADAR_RegistDataMsg{"ENCRADAR_RegistDataMsg"};
    Off ENCRADAR_DelDataMsg{"ENCRADAR_DelDataMsg"};
    Off ENCRADAR_OpenMsg{"ENCRADAR_OpenMsg"};
    Off ENCRADAR_CloseMsg{"ENCRADAR_CloseMsg"};
    Off ENCRADAR_DispTaskMsg{"ENCRADAR_DispTaskMsg"};
};

// Dungeon map scene.
struct DungeonSceneRows {
    Off GM_FindDGMapIndex{"GM_FindDGMapIndex"};
    Off GM_SetDGMap{"GM_SetDGMap"};
    Off GM_SetDGMapData{"GM_SetDGMapData"};
    Off GM_EndDGMap{"GM_EndDGMap"};
    Off GM_EndDGMapData{"GM_EndDGMapData"};
    // The dungeon map's module data.
    Off GM_DGMapReady{"GM_DGMapReady"};            // u8: 1 while a dungeon scene exists
    Off GM_DGMapCurMapNo{"GM_DGMapCurMapNo"};      // s32
    Off GM_DGMapEntranceNo{"GM_DGMapEntranceNo"};  // s32
    Off GM_DGMapRoomTable{"GM_DGMapRoomTable"};    // 36 room records of 24 bytes
    Off GM_DGMapRoomMapTable{"GM_DGMapRoomMapTable"};  // 47 rows of 36 s32 map numbers
    Off GM_DGMapGridTable{"GM_DGMapGridTable"};        // 47 rows of 12 bytes
    Off GM_DGMapBoxUpper{"GM_DGMapBoxUpper"};  // the scenes' bounding box
    Off GM_DGMapBoxLower{"GM_DGMapBoxLower"};
    Off GM_DGMapTurnPivot{"GM_DGMapTurnPivot"};  // the cameras' two turns
    Off GM_DGMapTurnAxis1{"GM_DGMapTurnAxis1"};
    Off GM_DGMapTurnAxis2{"GM_DGMapTurnAxis2"};
    Off GM_DGMapLegendScale{"GM_DGMapLegendScale"};  // models 74..77
    Off GM_DGMapGridXScale{"GM_DGMapGridXScale"};    // the X-row grid models
    Off GM_DGMapGridZScale{"GM_DGMapGridZScale"};    // the Z-row grid models
    Off GM_DGMapBackScale{"GM_DGMapBackScale"};      // models 78, 79
    Off GM_DGMapOverlayScale{"GM_DGMapOverlayScale"};  // model 155
};

// Dungeon map windows.
struct DungeonWindowRows {
    Off GM_OpenBigDGMap{"GM_OpenBigDGMap"};
    Off GM_GetJotaiBigDGMap{"GM_GetJotaiBigDGMap"};
    Off GM_SetPadBigDGMap{"GM_SetPadBigDGMap"};
    Off GM_CloseBigDGMap{"GM_CloseBigDGMap"};
    Off GM_OpenSmallDGMap{"GM_OpenSmallDGMap"};
    Off GM_CloseSmallDGMap{"GM_CloseSmallDGMap"};
    // The windows' task records (0 = not open).
    Off GM_BigDGMapTaskRec{"GM_BigDGMapTaskRec"};
    Off GM_SmallDGMapTaskRec{"GM_SmallDGMapTaskRec"};
};

// Full-screen dungeon map task.
struct BigDungeonMapRows {
    Off GM_BigDGMapTask{"GM_BigDGMapTask"};
    Off GM_PrintDGMapName{"GM_PrintDGMapName"};
    Off GM_DGMapViewRange{"GM_DGMapViewRange"};
    Off GM_DGMapMarkScale{"GM_DGMapMarkScale"};
    Off GM_DGMapName{"GM_DGMapName"};
    Off GM_MapPad{"GM_MapPad"};  // the map module's pad word (u16), which the full-screen field map reads too
};

// Dungeon map rooms and markers.
struct DungeonRoomRows {
    Off GM_DGMapGridScale{"GM_DGMapGridScale"};
    Off GM_DGMapMarkerPair{"GM_DGMapMarkerPair"};
    Off GM_DGMapMarkerPairB{"GM_DGMapMarkerPairB"};
    Off GM_DGMapEntranceMark{"GM_DGMapEntranceMark"};
    Off GM_DGMapPointList{"GM_DGMapPointList"};
    Off GM_DGMapGridAxisX{"GM_DGMapGridAxisX"};
    Off GM_DGMapGridAxisZ{"GM_DGMapGridAxisZ"};
    Off GM_DGMapEntranceAxis{"GM_DGMapEntranceAxis"};
    Off GM_DGMapPointAxis{"GM_DGMapPointAxis"};
    Off GM_DGMapMarkerAxisB{"GM_DGMapMarkerAxisB"};
};

// Small dungeon map task.
struct SmallDungeonMapRows {
    Off GM_SmallDGMapTask{"GM_SmallDGMapTask"};
    Off GM_ShowDGMapLevel{"GM_ShowDGMapLevel"};
    Off GM_FadeDGMapLevel{"GM_FadeDGMapLevel"};
    Off GM_DGMapLevelFadeTask{"GM_DGMapLevelFadeTask"};
    Off GM_DGMapLevelFade{"GM_DGMapLevelFade"};  // the level-fade task record, 0 = none
    Off GM_DGMapLevelModel{"GM_DGMapLevelModel"};
    Off GM_DGMapMarkerPosA{"GM_DGMapMarkerPosA"};
    Off GM_DGMapMarkerPosB{"GM_DGMapMarkerPosB"};
    Off GM_DGMapEntrancePosA{"GM_DGMapEntrancePosA"};
    Off GM_DGMapEntrancePosB{"GM_DGMapEntrancePosB"};
    Off GM_SmallDGMapMarkScale{"GM_SmallDGMapMarkScale"};
    Off GM_SmallDGMapPointScale{"GM_SmallDGMapPointScale"};
    Off GM_SmallDGMapPointAxis{"GM_SmallDGMapPointAxis"};
    Off GM_SmallDGMapTurnPivot{"GM_SmallDGMapTurnPivot"};
    Off GM_SmallDGMapTurnAxis{"GM_SmallDGMapTurnAxis"};
};

// Party unit status routines.
struct UnitStatusRows {
    Off GLB_SetCharaUnitStatus{"GLB_SetCharaUnitStatus"};
    Off GLB_SetCharaUnitSobiIchi{"GLB_SetCharaUnitSobiIchi"};
    Off GLB_SetCharaUnitExSobi{"GLB_SetCharaUnitExSobi"};
    Off GLB_CheckItemAdd{"GLB_CheckItemAdd"};
    Off GLB_SobiIchiJumpTbl{"GLB_SetCharaUnitSobiIchi jump table"};
    Off GLB_SobiIchi_case0{"GLB_SetCharaUnitSobiIchi case 0"};
    Off GLB_SobiIchi_case1{"GLB_SetCharaUnitSobiIchi case 1"};
    Off GLB_SobiIchi_case2{"GLB_SetCharaUnitSobiIchi case 2"};
    Off GLB_SobiIchi_case3{"GLB_SetCharaUnitSobiIchi case 3"};
    Off GLB_SobiIchi_case4{"GLB_SetCharaUnitSobiIchi case 4"};
    Off GLB_SobiIchi_case5{"GLB_SetCharaUnitSobiIchi case 5"};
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
    // The shake dispatch of the task's frame pass: a table of five case
    // labels, one per shake kind.
    Off CPT_ShindoJumpTbl{"CPT_ShindoJumpTbl"};
    Off CPT_CockpitTask_case0{"CPT_CockpitTask case 0"};
    Off CPT_CockpitTask_case1{"CPT_CockpitTask case 1"};
    Off CPT_CockpitTask_case2{"CPT_CockpitTask case 2"};
    Off CPT_CockpitTask_case3{"CPT_CockpitTask case 3"};
    Off CPT_CockpitTask_case4{"CPT_CockpitTask case 4"};
    // The monitor windows' tables, by monitor position or view entry.
    Off CPT_MonitorXTbl{"CPT_MonitorXTbl"};            // s16[9]
    Off CPT_MonitorYTbl{"CPT_MonitorYTbl"};            // s16[9]
    Off CPT_FrameLayerTbl{"CPT_FrameLayerTbl"};        // 4 bytes [8], also the views' frame quads
    Off CPT_FrameLineLayerTbl{"CPT_FrameLineLayerTbl"};  // 4 bytes [8]
    Off CPT_CloseCameraTbl{"CPT_CloseCameraTbl"};      // u32[8]
    Off CPT_FrameLineX0Tbl{"CPT_FrameLineX0Tbl"};      // u8[4] each
    Off CPT_FrameLineY0Tbl{"CPT_FrameLineY0Tbl"};
    Off CPT_FrameLineX1Tbl{"CPT_FrameLineX1Tbl"};
    Off CPT_FrameLineY1Tbl{"CPT_FrameLineY1Tbl"};
};

// Cockpit views.
struct CockpitViewRows {
    Off CPT_OpenCockpitGamen{"CPT_OpenCockpitGamen"};
    Off CPT_OpenCockpitGamen1{"CPT_OpenCockpitGamen1"};
    Off CPT_OpenCockpitGamen2{"CPT_OpenCockpitGamen2"};
    Off CPT_CloseCockpitGamen{"CPT_CloseCockpitGamen"};
    // The views' tables, by layout or by view position code.
    Off CPT_TwoViewLayoutTbl{"CPT_TwoViewLayoutTbl"};      // u8[6]
    Off CPT_ThreeViewLayoutTbl{"CPT_ThreeViewLayoutTbl"};  // u8[6]
    Off CPT_ViewXTbl{"CPT_ViewXTbl"};                      // s16 by code
    Off CPT_ViewWidthTbl{"CPT_ViewWidthTbl"};              // s16 by code
    Off CPT_FrameQuadTbl{"CPT_FrameQuadTbl"};              // s16[8] by code - 1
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
    // The monitor panels' tables (the window's place is the cockpit task's
    // monitor x and y tables).
    Off CPT_PanelLayerTbl{"CPT_PanelLayerTbl"};  // u32[8] by view entry: camera of the panel lines
    Off CPT_PanelColorTbl{"CPT_PanelColorTbl"};  // u8[4] by panel: colour index
    Off CPT_PanelEdgeTbl{"CPT_PanelEdgeTbl"};    // u8[4] by panel: start edge
    Off CPT_TrailLenTbl{"CPT_TrailLenTbl"};      // u16[2] by colour index
    Off CPT_PanelRedTbl{"CPT_PanelRedTbl"};      // u8[2] each, by colour index
    Off CPT_PanelGreenTbl{"CPT_PanelGreenTbl"};
    Off CPT_PanelBlueTbl{"CPT_PanelBlueTbl"};
    Off CPT_PanelPriorityTbl{"CPT_PanelPriorityTbl"};
    Off CPT_PanelBlendTbl{"CPT_PanelBlendTbl"};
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
    // The shake's module data: one range triple (1/100000 units) and the
    // bounce's parameters.
    Off CPT_ShindoRangeX{"CPT_ShindoRangeX"};  // s32
    Off CPT_ShindoRangeY{"CPT_ShindoRangeY"};
    Off CPT_ShindoRangeZ{"CPT_ShindoRangeZ"};
    Off CPT_BounceStartAmp{"CPT_BounceStartAmp"};  // f32
    Off CPT_BounceDivisor{"CPT_BounceDivisor"};    // f32
    Off CPT_BouncePeriod{"CPT_BouncePeriod"};      // s32, frames
};

struct MapScreenRows : MapCommonRows, FieldMapSceneRows, BigFieldMapRows, SmallFieldMapRows, EncRadarRows, DungeonSceneRows, DungeonWindowRows, BigDungeonMapRows, DungeonRoomRows, SmallDungeonMapRows, UnitStatusRows, CockpitRows, CockpitEffectRows, CockpitTaskRows, CockpitViewRows, CockpitMonitorRows, CockpitShakeRows {};
// What the map-screen bodies read: their own rows and those of the field
// engine, the NPC and object code, the map effects, the map event system
// and the map main state machine of the same image, all from the image's
// one offsets table.
struct MapScreenLayout : DllLayout, MapScreenRows, FieldRows, NpcRows, MeffectRows, EventRows, MapMainRows {};
// The field-map image's layout is a variable, constant-initialised from the
// image's table, so that a test fixture can give its rows offsets of its own
// for the length of a test; the code only reads it.
extern MapScreenLayout fmap_map_screen;
extern MapScreenLayout sento_map_screen, sub_map_screen, tmap_map_screen;
extern const MapScreenLayout bmap_map_screen, haichi_map_screen, stest_map_screen;

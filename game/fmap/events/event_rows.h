// The rows of the map event system: the event-command dispatcher and its
// handler labels, the wait tasks, the event messages, the event scene
// player, the face textures, the unit-model viewer and the face animation,
// one struct per area. No image knows their offsets but for the few that
// other areas call: every other function, label, module variable and table
// is a row of its own, unknown in every image that carries the code, and a
// test bench gives the rows offsets of its own.
#pragma once
#include "game/guest.h"

// Event command dispatcher.
struct EvtDispatchRows {
    Off EVENT_funcM{"EVENT_funcM"};
    Off EVENT_GetFreeWaitSlot{"EVENT_GetFreeWaitSlot"};
    Off EVENT_DebugPrint{"EVENT_DebugPrint"};
    Off EVENT_CmdTable{"EVENT_CmdTable"};
    Off EVENT_DebugText{"EVENT_DebugText"};
};

// Object and scene-model commands.
struct EvtObjectCmdRows {
    Off EVENT_funcM_5c{"EVENT_funcM+0x5c"};
    Off EVENT_funcM_84{"EVENT_funcM+0x84"};
    Off EVENT_funcM_a0{"EVENT_funcM+0xa0"};
    Off EVENT_funcM_b0{"EVENT_funcM+0xb0"};
    Off EVENT_funcM_140{"EVENT_funcM+0x140"};
    Off EVENT_funcM_150{"EVENT_funcM+0x150"};
    Off EVENT_funcM_184{"EVENT_funcM+0x184"};
    Off EVENT_funcM_1d4{"EVENT_funcM+0x1d4"};
};

// Model movement, turn and motion commands.
struct EvtMoveCmdRows {
    Off EVENT_funcM_1f8{"EVENT_funcM+0x1f8"};
    Off EVENT_funcM_220{"EVENT_funcM+0x220"};
    Off EVENT_funcM_298{"EVENT_funcM+0x298"};
    Off EVENT_funcM_2dc{"EVENT_funcM+0x2dc"};
    Off EVENT_funcM_320{"EVENT_funcM+0x320"};
    Off EVENT_funcM_398{"EVENT_funcM+0x398"};
    Off EVENT_funcM_478{"EVENT_funcM+0x478"};
    Off EVENT_funcM_4d0{"EVENT_funcM+0x4d0"};
    Off EVENT_funcM_4e4{"EVENT_funcM+0x4e4"};
};

// NPC, talk, message and camera commands.
struct EvtTalkCmdRows {
    Off EVENT_funcM_248{"EVENT_funcM+0x248"};
    Off EVENT_funcM_410{"EVENT_funcM+0x410"};
    Off EVENT_funcM_50c{"EVENT_funcM+0x50c"};
    Off EVENT_funcM_52c{"EVENT_funcM+0x52c"};
    Off EVENT_funcM_5b8{"EVENT_funcM+0x5b8"};
    Off EVENT_funcM_67c{"EVENT_funcM+0x67c"};
    Off EVENT_funcM_6e8{"EVENT_funcM+0x6e8"};
    Off EVENT_funcM_75c{"EVENT_funcM+0x75c"};
    Off EVENT_funcM_7d4{"EVENT_funcM+0x7d4"};
};

// Sound and ADX commands.
struct EvtSoundCmdRows {
    Off EVENT_funcM_870{"EVENT_funcM+0x870"};
    Off EVENT_funcM_948{"EVENT_funcM+0x948"};
    Off EVENT_funcM_9ec{"EVENT_funcM+0x9ec"};
    Off EVENT_funcM_a98{"EVENT_funcM+0xa98"};
    Off EVENT_funcM_ab8{"EVENT_funcM+0xab8"};
    Off EVENT_funcM_aec{"EVENT_funcM+0xaec"};
    Off EVENT_funcM_b2c{"EVENT_funcM+0xb2c"};
    Off EVENT_funcM_b4c{"EVENT_funcM+0xb4c"};
    Off EVENT_funcM_bbc{"EVENT_funcM+0xbbc"};
    Off EVENT_funcM_bd8{"EVENT_funcM+0xbd8"};
    Off EVENT_funcM_bf8{"EVENT_funcM+0xbf8"};
};

// Cockpit commands.
struct EvtCockpitCmdRows {
    Off EVENT_funcM_c20{"EVENT_funcM+0xc20"};
    Off EVENT_funcM_c50{"EVENT_funcM+0xc50"};
    Off EVENT_funcM_cdc{"EVENT_funcM+0xcdc"};
    Off EVENT_funcM_cf8{"EVENT_funcM+0xcf8"};
    Off EVENT_funcM_d18{"EVENT_funcM+0xd18"};
    Off EVENT_funcM_d34{"EVENT_funcM+0xd34"};
    Off EVENT_funcM_db4{"EVENT_funcM+0xdb4"};
    Off EVENT_funcM_e2c{"EVENT_funcM+0xe2c"};
    Off EVENT_funcM_e4c{"EVENT_funcM+0xe4c"};
};

// Effect, screen-effect and display commands.
struct EvtEffectCmdRows {
    Off EVENT_funcM_1030{"EVENT_funcM+0x1030"};
    Off EVENT_funcM_1050{"EVENT_funcM+0x1050"};
    Off EVENT_funcM_1084{"EVENT_funcM+0x1084"};
    Off EVENT_funcM_10bc{"EVENT_funcM+0x10bc"};
    Off EVENT_funcM_1140{"EVENT_funcM+0x1140"};
    Off EVENT_funcM_1198{"EVENT_funcM+0x1198"};
    Off EVENT_funcM_11e4{"EVENT_funcM+0x11e4"};
    Off EVENT_funcM_14b8{"EVENT_funcM+0x14b8"};
    Off EVENT_funcM_14dc{"EVENT_funcM+0x14dc"};
    Off EVENT_funcM_1500{"EVENT_funcM+0x1500"};
    Off EVENT_funcM_15b0{"EVENT_funcM+0x15b0"};
    Off EVENT_funcM_15d8{"EVENT_funcM+0x15d8"};
    Off EVENT_funcM_1648{"EVENT_funcM+0x1648"};
    Off EVENT_funcM_1668{"EVENT_funcM+0x1668"};
    Off EVENT_funcM_1688{"EVENT_funcM+0x1688"};
};

// Map change, door, elevator, encounter and item-box commands.
struct EvtMapCmdRows {
    Off EVENT_funcM_7f8{"EVENT_funcM+0x7f8"};
    Off EVENT_funcM_850{"EVENT_funcM+0x850"};
    Off EVENT_funcM_e7c{"EVENT_funcM+0xe7c"};
    Off EVENT_funcM_f60{"EVENT_funcM+0xf60"};
    Off EVENT_funcM_f84{"EVENT_funcM+0xf84"};
    Off EVENT_funcM_1014{"EVENT_funcM+0x1014"};
    Off EVENT_funcM_1204{"EVENT_funcM+0x1204"};
    Off EVENT_funcM_129c{"EVENT_funcM+0x129c"};
    Off EVENT_funcM_1310{"EVENT_funcM+0x1310"};
    Off EVENT_funcM_1388{"EVENT_funcM+0x1388"};
    Off EVENT_funcM_1474{"EVENT_funcM+0x1474"};
    Off EVENT_funcM_1498{"EVENT_funcM+0x1498"};
    Off EVENT_funcM_16e4{"EVENT_funcM+0x16e4"};
};

// Event scene, party and game-data commands.
struct EvtSceneCmdRows {
    Off EVENT_funcM_a78{"EVENT_funcM+0xa78"};
    Off EVENT_funcM_fa4{"EVENT_funcM+0xfa4"};
    Off EVENT_funcM_1610{"EVENT_funcM+0x1610"};
    Off EVENT_funcM_1700{"EVENT_funcM+0x1700"};
    Off EVENT_funcM_1758{"EVENT_funcM+0x1758"};
    Off EVENT_funcM_1798{"EVENT_funcM+0x1798"};
    Off EVENT_funcM_17d0{"EVENT_funcM+0x17d0"};
    Off EVENT_funcM_1808{"EVENT_funcM+0x1808"};
    Off EVENT_funcM_183c{"EVENT_funcM+0x183c"};
};

// Scene-model, NPC and ship event commands.
struct EvtShipCmdRows {
    Off EVENT_funcM_1e80{"EVENT_funcM+0x1e80"};
    Off EVENT_funcM_1ec8{"EVENT_funcM+0x1ec8"};
    Off EVENT_funcM_1f10{"EVENT_funcM+0x1f10"};
    Off EVENT_funcM_20a4{"EVENT_funcM+0x20a4"};
    Off EVENT_funcM_2228{"EVENT_funcM+0x2228"};
    Off EVENT_funcM_2260{"EVENT_funcM+0x2260"};
    Off EVENT_funcM_228c{"EVENT_funcM+0x228c"};
    Off EVENT_funcM_22b8{"EVENT_funcM+0x22b8"};
    Off EVENT_funcM_22e8{"EVENT_funcM+0x22e8"};
    Off EVENT_funcM_2318{"EVENT_funcM+0x2318"};
    Off EVENT_funcM_23ec{"EVENT_funcM+0x23ec"};
    Off EVENT_funcM_2414{"EVENT_funcM+0x2414"};
    Off EVENT_funcM_24a0{"EVENT_funcM+0x24a0"};
    Off EVENT_funcM_24c8{"EVENT_funcM+0x24c8"};
    Off EVENT_funcM_2d60{"EVENT_funcM+0x2d60"};
};

// World, camera and map-state commands.
struct EvtWorldCmdRows {
    Off EVENT_funcM_1f30{"EVENT_funcM+0x1f30"};
    Off EVENT_funcM_1f5c{"EVENT_funcM+0x1f5c"};
    Off EVENT_funcM_1f78{"EVENT_funcM+0x1f78"};
    Off EVENT_funcM_1fa0{"EVENT_funcM+0x1fa0"};
    Off EVENT_funcM_1ff0{"EVENT_funcM+0x1ff0"};
    Off EVENT_funcM_2018{"EVENT_funcM+0x2018"};
    Off EVENT_funcM_20cc{"EVENT_funcM+0x20cc"};
    Off EVENT_funcM_2188{"EVENT_funcM+0x2188"};
    Off EVENT_funcM_21ec{"EVENT_funcM+0x21ec"};
    Off EVENT_funcM_2208{"EVENT_funcM+0x2208"};
    Off EVENT_funcM_24f4{"EVENT_funcM+0x24f4"};
    Off EVENT_funcM_2524{"EVENT_funcM+0x2524"};
    Off EVENT_funcM_2540{"EVENT_funcM+0x2540"};
    Off EVENT_funcM_255c{"EVENT_funcM+0x255c"};
    Off EVENT_funcM_2d40{"EVENT_funcM+0x2d40"};
    Off EVENT_funcM_2dc0{"EVENT_funcM+0x2dc0"};
    Off EVENT_funcM_2efc{"EVENT_funcM+0x2efc"};
    Off EVENT_MsgTriggerReq{"EVENT_MsgTriggerReq"};
    Off TownNaibu_ShukuhakuShuri_jal{"TownNaibu_ShukuhakuShuri call word"};
};

// Vrek set-up from a template.
struct EvtVrekSetupRows {
    Off EVENT_SetCharaVrek{"EVENT_SetCharaVrek"};
    Off EVENT_VrekTemplate{"EVENT_VrekTemplate"};
    Off EVENT_VrekGridSizeTbl{"EVENT_VrekGridSizeTbl"};
    Off EVENT_VrekShapeTbl{"EVENT_VrekShapeTbl"};
};

// Party, money, item and Vrek commands.
struct EvtPartyCmdRows {
    Off EVENT_funcM_1b00{"EVENT_funcM+0x1b00"};
    Off EVENT_funcM_1b8c{"EVENT_funcM+0x1b8c"};
    Off EVENT_funcM_1c08{"EVENT_funcM+0x1c08"};
    Off EVENT_funcM_2384{"EVENT_funcM+0x2384"};
    Off EVENT_funcM_2578{"EVENT_funcM+0x2578"};
    Off EVENT_funcM_2918{"EVENT_funcM+0x2918"};
    Off EVENT_funcM_2a1c{"EVENT_funcM+0x2a1c"};
};

// Game-data query commands.
struct EvtQueryCmdRows {
    Off EVENT_funcM_2038{"EVENT_funcM+0x2038"};
    Off EVENT_funcM_2a9c{"EVENT_funcM+0x2a9c"};
    Off EVENT_funcM_2ae0{"EVENT_funcM+0x2ae0"};
    Off EVENT_funcM_2b64{"EVENT_funcM+0x2b64"};
    Off EVENT_funcM_2be4{"EVENT_funcM+0x2be4"};
    Off EVENT_funcM_2c78{"EVENT_funcM+0x2c78"};
    Off EVENT_funcM_2d00{"EVENT_funcM+0x2d00"};
    Off EVENT_funcM_2e6c{"EVENT_funcM+0x2e6c"};
};

// Event wait tasks.
struct EvtWaitRows {
    Off EVENT_WaitMoveModelTask{"EVENT_WaitMoveModelTask"};
    Off EVENT_WaitTurnModelTask{"EVENT_WaitTurnModelTask"};
    Off EVENT_WaitMotionModelTask{"EVENT_WaitMotionModelTask"};
    Off EVENT_WaitNeckModelTask{"EVENT_WaitNeckModelTask"};
    Off EVENT_WaitLoadAllTask{"EVENT_WaitLoadAllTask"};
    Off EVENT_WaitAdxReadTask{"EVENT_WaitAdxReadTask"};
    Off EVENT_WaitSozaiTask{"EVENT_WaitSozaiTask"};
    Off EVENT_WaitSozaiGroupTask{"EVENT_WaitSozaiGroupTask"};
    Off EVENT_WaitSoundEndTask{"EVENT_WaitSoundEndTask"};
    Off EVENT_WaitMonitorTask{"EVENT_WaitMonitorTask"};
    Off EVENT_WaitScreenEffectTask{"EVENT_WaitScreenEffectTask"};
    Off EVENT_WaitEffectTask{"EVENT_WaitEffectTask"};
    Off EVENT_WaitSceneTask{"EVENT_WaitSceneTask"};
    Off EVENT_WaitCharFaceTask{"EVENT_WaitCharFaceTask"};
    Off EVENT_WaitToujyoTask{"EVENT_WaitToujyoTask"};
    Off EVENT_WaitRirikuTask{"EVENT_WaitRirikuTask"};
    Off EVENT_WaitTyakurikuTask{"EVENT_WaitTyakurikuTask"};
    Off EVENT_WaitOriruTask{"EVENT_WaitOriruTask"};
    Off EVENT_WaitUtyuidoTask{"EVENT_WaitUtyuidoTask"};
    Off EVENT_WaitVrekReloadTask{"EVENT_WaitVrekReloadTask"};
    Off EVENT_WaitFloorListTask{"EVENT_WaitFloorListTask"};
};

// Item-giving task.
struct EvtGiveItemRows {
    Off EVENT_GiveItemTask{"EVENT_GiveItemTask"};
};

// Character-message wait tasks.
struct EvtCharMsgRows {
    Off EVENT_CharMsgTask{"EVENT_CharMsgTask"};
    Off EVENT_NpcLookAtMsgTask{"EVENT_NpcLookAtMsgTask"};
};

// Volume-fade and effect-end tasks.
struct EvtFadeTaskRows {
    Off EVENT_SoundFadeOutTask{"EVENT_SoundFadeOutTask"};
    Off EVENT_SoundFadeInTask{"EVENT_SoundFadeInTask"};
    Off EVENT_EffectEndTask{"EVENT_EffectEndTask"};
};

// Event message files.
struct EvmfFileRows {
    Off EVMF_InitMsg{"EVMF_InitMsg"};
    Off EVMF_InitNpcMsg{"EVMF_InitNpcMsg"};
    Off EVMF_ResetMsg{"EVMF_ResetMsg"};
    Off EVMF_GetMsgAddr{"EVMF_GetMsgAddr"};
    Off EVMF_GetNpcInfo{"EVMF_GetNpcInfo"};
    Off EVMF_GetItemBoxInfo{"EVMF_GetItemBoxInfo"};
    Off EVMF_GetMrgData{"EVMF_GetMrgData"};
    Off EVMF_SearchMsgFile{"EVMF_SearchMsgFile"};
};

// Event message window.
struct EvmfWindowRows {
    Off EVMF_IsUseMsg{"EVMF_IsUseMsg"};
    Off EVMF_ExitMsg{"EVMF_ExitMsg"};
    Off EVMF_SetPriority{"EVMF_SetPriority"};
    Off EVMF_SetPageCursor{"EVMF_SetPageCursor"};
    Off EVMF_SetCamera{"EVMF_SetCamera"};
    Off EVMF_GetCamera{"EVMF_GetCamera"};
    Off EVMF_SetTrigger{"EVMF_SetTrigger"};
    Off EVMF_SetWndPos{"EVMF_SetWndPos"};
};

// Showing event messages.
struct EvmfShowRows {
    Off EVMF_SetMsg{"EVMF_SetMsg"};
    Off EVMF_SetCharMsg{"EVMF_SetCharMsg"};
    Off EVMF_DelMsg{"EVMF_DelMsg"};
    Off EVMF_SetInsVal{"EVMF_SetInsVal"};
    Off EVMF_SetInsWord{"EVMF_SetInsWord"};
    Off EVMF_GetInsVal{"EVMF_GetInsVal"};
    Off EVMF_SetMsgMode{"EVMF_SetMsgMode"};
    Off EVMF_SetMsgPos{"EVMF_SetMsgPos"};
};

// Message window callbacks.
struct EvmfCallbackRows {
    Off EVMF_MsgInsertCallBack{"EVMF_MsgInsertCallBack"};
    Off EVMF_MsgSelectCallBack{"EVMF_MsgSelectCallBack"};
    Off EVMF_MsgPakCallBack{"EVMF_MsgPakCallBack"};
    Off EVMF_MsgAnimCallBack{"EVMF_MsgAnimCallBack"};
    Off EVMF_MsgAnimCallBack_Pgcur{"EVMF_MsgAnimCallBack_Pgcur"};
    Off EVMF_MsgAnimForm{"EVMF_MsgAnimForm"};
    Off EVMF_MsgCenterText{"EVMF_MsgCenterText"};
    Off EVMF_MsgAnimCallBack_Edcur{"EVMF_MsgAnimCallBack_Edcur"};
    Off EVMF_MsgInsertCallBack_28{"EVMF_MsgInsertCallBack+0x28"};
    Off EVMF_MsgInsertCallBack_3c{"EVMF_MsgInsertCallBack+0x3c"};
    Off EVMF_MsgInsertCallBack_98{"EVMF_MsgInsertCallBack+0x98"};
    Off EVMF_MsgInsertCallBack_c4{"EVMF_MsgInsertCallBack+0xc4"};
    Off EVMF_MsgInsertCallBack_f0{"EVMF_MsgInsertCallBack+0xf0"};
    Off EVMF_MsgInsertCallBack_11c{"EVMF_MsgInsertCallBack+0x11c"};
    Off EVMF_MsgInsertCallBack_148{"EVMF_MsgInsertCallBack+0x148"};
    Off EVMF_MsgInsertCallBack_174{"EVMF_MsgInsertCallBack+0x174"};
    Off EVMF_MsgInsertCallBack_190{"EVMF_MsgInsertCallBack+0x190"};
};

// Event scene data.
struct EvtSceneDataRows {
};

// Event scene set-up.
struct EvtSceneSetupRows {
    Off EvtScene_SetSceneAdr{"EvtScene_SetSceneAdr"};
    Off EvtScene_Init{"EvtScene_Init"};
    Off EvtScene_EndChk{"EvtScene_EndChk"};
};

// Event scene task.
struct EvtSceneTaskRows {
    Off EvtScene_Task{"EvtScene_Task"};
};

// Event scene sound.
struct EvtSceneSoundRows {
    Off EvtScene_SoundCmdKind{"EvtScene_SoundCmdKind"};
    Off EvtScene_StreamCmd{"EvtScene_StreamCmd"};
    Off EvtScene_StreamCmdFinish{"EvtScene_StreamCmdFinish"};
    Off EvtScene_SeCmd{"EvtScene_SeCmd"};
    Off EvtScene_SeCmdFinish{"EvtScene_SeCmdFinish"};
    Off EvtScene_PreloadStream{"EvtScene_PreloadStream"};
    Off EvtScene_SoundCmdKind_2c{"EvtScene_SoundCmdKind+0x2c"};
    Off EvtScene_SoundCmdKind_34{"EvtScene_SoundCmdKind+0x34"};
    Off EvtScene_SoundCmdKind_3c{"EvtScene_SoundCmdKind+0x3c"};
    Off EvtScene_SoundCmdKind_44{"EvtScene_SoundCmdKind+0x44"};
};

// Event scene timelines.
struct EvtSceneTimelineRows {
    Off EvtScene_MsgCmd{"EvtScene_MsgCmd"};
    Off EvtScene_ScreenEffectCmd{"EvtScene_ScreenEffectCmd"};
    Off EvtScene_SetBgColor{"EvtScene_SetBgColor"};
    Off EvtScene_InitBgColor{"EvtScene_InitBgColor"};
    Off EvtScene_SkipBgColor{"EvtScene_SkipBgColor"};
    Off EvtScene_LightSwitchCmd{"EvtScene_LightSwitchCmd"};
    Off EvtScene_SetBgColor_44{"EvtScene_SetBgColor+0x44"};
    Off EvtScene_SetBgColor_54{"EvtScene_SetBgColor+0x54"};
    Off EvtScene_SetBgColor_68{"EvtScene_SetBgColor+0x68"};
    Off EvtScene_SetBgColor_70{"EvtScene_SetBgColor+0x70"};
};

// Event scene animation clocks and fades.
struct EvtSceneClockRows {
    Off EvtScene_LightColorKeyCmd{"EvtScene_LightColorKeyCmd"};
    Off EvtScene_FovKeyCmd{"EvtScene_FovKeyCmd"};
    Off EvtScene_Animate{"EvtScene_Animate"};
    Off EvtScene_LightFollowModel{"EvtScene_LightFollowModel"};
};

// Event scene pause and skip.
struct EvtScenePauseRows {
    Off EvtScene_PauseCtrl{"EvtScene_PauseCtrl"};
    Off EvtScene_ShowPauseShade{"EvtScene_ShowPauseShade"};
    Off EvtScene_HidePauseShade{"EvtScene_HidePauseShade"};
};

// Character face textures.
struct CharFaceRows {
    Off CHARFACE_LoadStart{"CHARFACE_LoadStart"};
    Off CHARFACE_IsEndLoad{"CHARFACE_IsEndLoad"};
    Off CHARFACE_DelTexture{"CHARFACE_DelTexture"};
    Off CHARFACE_LoadTask{"CHARFACE_LoadTask"};
};

// Unit-model viewer slots.
struct VrekViewerRows {
    Off openVrekModel2{"openVrekModel2"};
    Off openVrekModel{"openVrekModel"};
    Off waitVrekModel{"waitVrekModel"};
    Off setVrekModel{"setVrekModel"};
    Off sceneVrekModel{"sceneVrekModel"};
    Off cutVrekModel{"cutVrekModel"};
    Off closeVrekModel{"closeVrekModel"};
    Off releaseVrekModel{"releaseVrekModel"};
    Off taskVrekModel{"taskVrekModel"};
    Off stepVrekModel{"stepVrekModel"};
    Off stepVrekModel_state0{"stepVrekModel state 0"};
    Off stepVrekModel_state1{"stepVrekModel state 1"};
    Off stepVrekModel_state2{"stepVrekModel state 2"};
    Off stepVrekModel_state3{"stepVrekModel state 3"};
    Off stepVrekModel_state30{"stepVrekModel state 30"};
    Off stepVrekModel_state40{"stepVrekModel state 40"};
    Off stepVrekModel_none{"stepVrekModel state none"};
    Off stepVrekModel_table{"stepVrekModel state table"};
    Off VrekViewTaskRec{"VrekViewTaskRec"};
    Off VrekViewAnimFileTbl{"VrekViewAnimFileTbl"};
};

// Unit-model viewer stage.
struct VrekStageRows {
    Off initVrekModel{"initVrekModel"};
    Off CALL_Test{"CALL_Test"};
    Off cameraVrekModel{"cameraVrekModel"};
    Off endVrekModel{"endVrekModel"};
    Off VrekViewCount{"VrekViewCount"};
    Off VrekViewSceneMin{"VrekViewSceneMin"};
    Off VrekViewSceneMax{"VrekViewSceneMax"};
    Off VrekViewLightTbl{"VrekViewLightTbl"};
};

// Quaternion and string routines.
struct EvtQuatRows {
    Off FMAP_QuatToMatrix{"FMAP_QuatToMatrix"};
    Off FMAP_QuatApplyVector{"FMAP_QuatApplyVector"};
    Off FMAP_QuatToEuler{"FMAP_QuatToEuler"};
    Off FMAP_StrEqual{"FMAP_StrEqual"};
    Off FMAP_QuatBaseVector{"FMAP_QuatBaseVector"};
};

// Face animation buffers.
struct LFaceAnimRows {
    Off LFaceAnimInit{"LFaceAnimInit"};
    Off LFaceAnimGetBuf{"LFaceAnimGetBuf"};
    Off LFaceAnimSetDefaultBuf{"LFaceAnimSetDefaultBuf"};
    Off LFaceAnimCallbackFunc{"LFaceAnimCallbackFunc"};
    Off LFaceAnimGetNodeMatrix{"LFaceAnimGetNodeMatrix"};
};

// Lip-sync.
struct LipSyncRows {
    Off EVPF_PakStart{"EVPF_PakStart"};
    Off EVPF_PakStartSnd{"EVPF_PakStartSnd"};
    Off EVPF_PakStop{"EVPF_PakStop"};
    Off EVPF_PakPause{"EVPF_PakPause"};
    Off EVPF_PakQuery{"EVPF_PakQuery"};
    Off EVPF_PakRegist{"EVPF_PakRegist"};
    Off EVPF_PakClearBuf{"EVPF_PakClearBuf"};
    Off EVPF_PakGetFaceKey{"EVPF_PakGetFaceKey"};
    Off EVPF_PakTask{"EVPF_PakTask"};
};

// Head face animation.
struct HFaceAnimRows {
    Off HFaceAnimInit{"HFaceAnimInit"};
    Off HFaceAnimGetBuf{"HFaceAnimGetBuf"};
    Off HFaceAnimGetAnimDuration{"HFaceAnimGetAnimDuration"};
    Off HFaceAnimGetPakDuration{"HFaceAnimGetPakDuration"};
    Off HFaceAnimRegistTask{"HFaceAnimRegistTask"};
    Off HFaceAnimDelTask{"HFaceAnimDelTask"};
    Off HFaceAnimTask{"HFaceAnimTask"};
};

// Blinking and eye expressions.
struct BlinkRows {
    Off EVPF_PachiStart{"EVPF_PachiStart"};
    Off EVPF_PachiStop{"EVPF_PachiStop"};
    Off EVPF_PachiQuery{"EVPF_PachiQuery"};
    Off EVPF_PachiReset{"EVPF_PachiReset"};
    Off EVPF_PachiGetHandle{"EVPF_PachiGetHandle"};
    Off EVPF_PachiCharaGetStat{"EVPF_PachiCharaGetStat"};
    Off EVPF_PachiCharaSleep{"EVPF_PachiCharaSleep"};
    Off EVPF_PachiCharaFaceStart{"EVPF_PachiCharaFaceStart"};
    Off EVPF_PachiInitTable{"EVPF_PachiInitTable"};
    Off EVPF_PachiReleaseTable{"EVPF_PachiReleaseTable"};
    Off EVPF_PachiTask{"EVPF_PachiTask"};
    Off EVPF_PachiFaceAnim{"EVPF_PachiFaceAnim"};
    Off EVPF_PachiEyeScale{"EVPF_PachiEyeScale"};
};

struct EventRows : EvtDispatchRows, EvtObjectCmdRows, EvtMoveCmdRows, EvtTalkCmdRows, EvtSoundCmdRows, EvtCockpitCmdRows, EvtEffectCmdRows, EvtMapCmdRows, EvtSceneCmdRows, EvtShipCmdRows, EvtWorldCmdRows, EvtVrekSetupRows, EvtPartyCmdRows, EvtQueryCmdRows, EvtWaitRows, EvtGiveItemRows, EvtCharMsgRows, EvtFadeTaskRows, EvmfFileRows, EvmfWindowRows, EvmfShowRows, EvmfCallbackRows, EvtSceneDataRows, EvtSceneSetupRows, EvtSceneTaskRows, EvtSceneSoundRows, EvtSceneTimelineRows, EvtSceneClockRows, EvtScenePauseRows, CharFaceRows, VrekViewerRows, VrekStageRows, EvtQuatRows, LFaceAnimRows, LipSyncRows, HFaceAnimRows, BlinkRows {};

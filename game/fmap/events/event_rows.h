// The rows of the map event system: the event-command dispatcher and its
// handler labels, the wait tasks, the event messages, the event scene
// player, the face textures, the unit-model viewer and the face animation,
// one struct per area. No image knows their offsets but for the few that
// other areas call: every other function, label, module variable and table
// is a row of its own, unknown in every image that carries the code, and a
// test fixture gives the rows offsets of its own.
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
    // The NPC facing angles the script saves and turns back to (f32 each).
    Off EVENT_NpcAngleTbl{"EVENT_NpcAngleTbl"};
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
    // The sound a start command takes for a negative sound number.
    Off EVENT_DefaultSound{"EVENT_DefaultSound"};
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
    // The map-effect handles the script keeps by index; -1 an ended effect.
    Off EVENT_EffectTbl{"EVENT_EffectTbl"};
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
    // The encounter table: 324 entries of {s16 key, s16 enemy team}.
    Off EVENT_EncountTbl{"EVENT_EncountTbl"};
    Off EVENT_FloorList_Open_jal{"EvList_Open call word"};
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
    Off EVENT_PartyAdd_jal{"ComonNaibu_AddPartyMember call word of the party command"};
    Off EVENT_PartyDel_jal{"ComonNaibu_DelPartyMember call word of the party command"};
    Off EVENT_GiftParts_jal{"Naibu_SetStockUnitParts call word of the unit gift"};
    Off EVENT_GiftItem_jal{"Naibu_ItemZogen call word of the unit gift"};
    Off EVENT_GiftParam_jal{"ComonNaibu_SetStockUnitParam call word of the unit gift"};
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
    Off EVENT_VrekTemplate{"EVENT_VrekTemplate"};  // the unit templates, 76-byte records
    Off EVENT_SetCharaVrek{"EVENT_SetCharaVrek"};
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
    Off ComonNaibu_SetStockUnitParam_jal{"ComonNaibu_SetStockUnitParam call word"};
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
    // 1 while a target mark waits for its effect materials: set by the
    // target-mark command, cleared by its wait task.
    Off EVENT_SozaiGroupWait{"EVENT_SozaiGroupWait"};
    Off EvList_GetStat_jal{"EvList_GetStat call word"};
    Off EvList_GetPressButton_jal{"EvList_GetPressButton call word"};
    Off EvList_GetFloorNo_jal{"EvList_GetFloorNo call word"};
    Off EvList_Close_jal{"EvList_Close call word"};
};

// Item-giving task.
struct EvtGiveItemRows {
    Off EVENT_GiveItemTask{"EVENT_GiveItemTask"};
    Off Naibu_ItemZogen_jal{"Naibu_ItemZogen call word"};
    Off Naibu_SetStockUnitParts_jal{"Naibu_SetStockUnitParts call word"};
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
    Off EVMF_CommonMsg{"EVMF common message data"};  // a message archive the module only reads
    Off EVMF_MapMsgBuf{"EVMF map message buffer"};  // the map message file's read buffer
    Off EVMF_NpcMsgBuf{"EVMF NPC message buffer"};  // the NPC message file's read buffer
    Off EVMF_MsgFileTbl{"EVMF message archive table"};  // u32[3]: the archives in search order
    Off EVMF_FileNo{"EVMF message file numbers"};  // s16[2]: map file, NPC file; -1 none
    Off EVMF_ReadReq{"EVMF message read requests"};  // s16[2]: pending read of each file; -1 none
    Off EVMF_SwapState{"EVMF message swap state"};  // s16 per window: 0 idle, 1 reading
    Off EVMF_SwapReq{"EVMF message swap request"};  // s16: the read a swap started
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
    Off EVMF_WndNo{"EVMF event window number"};  // s32: the message window the module uses
    Off EVMF_Form{"EVMF event form"};  // the 16-byte form that frames a narration
    Off EVMF_WndParam{"EVMF window parameter block"};
    Off EVMF_WndPacked{"EVMF packed window graphics"};  // u32 at +8: the expanded size
    Off EVMF_WndImage{"EVMF window image word"};  // u32: receives the window's first image
    Off EVMF_WndImageRec{"EVMF window image record"};  // +4, +28: receive the second and third images
    Off EVMF_SpkColorTbl{"EVMF speaker colour table"};
    Off EVMF_WndPosTbl{"EVMF window position table"};  // u16 region flags per position
    Off EVMF_FormTemplate{"EVMF event form template"};
    Off EVMF_FormElems{"EVMF event form elements"};
    Off EVMF_TriggerList{"EVMF trigger list"};  // s32[9]; -1 keeps a trigger's default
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
    Off EVMF_MsgState{"EVMF message state"};  // s16 per window: 0 idle, 1 showing, 2 mouth held
    Off EVMF_FrameMode{"EVMF frame mode"};  // s32: -1 plain or fade, 0 narration, else the talk argument
    Off EVMF_LipChara{"EVMF lip-sync character"};  // s32
    Off EVMF_LipText{"EVMF lip-sync text"};  // u32: the text handed to the lip-sync
    Off EVMF_LipEnabled{"EVMF lip-sync enabled"};  // s16
    Off EVMF_LipTalking{"EVMF lip-sync talking"};  // s16: set by the text's lip-sync codes
    Off EVMF_InsVal{"EVMF insertion values"};  // s32[8]
    Off EVMF_SpeedTbl{"EVMF text speed table"};  // f32 per message-speed setting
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
    Off EVMF_InsertTbl{"EVMF insertion code table"};  // 44 label words
    Off EVMF_AnimResult{"EVMF last animation result"};  // s16
    Off EVMF_FrameColorTbl{"EVMF frame colour table"};  // u32[4]: element 0's colours as a frame opens
};

// Event scene data.
struct EvtSceneDataRows {
};

// Event scene set-up.
struct EvtSceneSetupRows {
    Off EvtScene_SetSceneAdr{"EvtScene_SetSceneAdr"};
    Off EvtScene_Init{"EvtScene_Init"};
    Off EvtScene_EndChk{"EvtScene_EndChk"};
    // The player's state and the override pair's colours.
    Off EvtScene_Player{"EvtScene_Player"};
    Off EvtScene_OverrideLight{"EvtScene_OverrideLight"};
    // The sorted screen-effect cues (two per effect record).
    Off EvtScene_CueList{"EvtScene_CueList"};
    // The lists of the objects a scene places, each with the number of
    // entries it holds: map models, the first and second map-effect groups,
    // particle systems, and the cockpit-effect records of the cockpits.
    Off EvtScene_ModelList{"EvtScene_ModelList"};
    Off EvtScene_ModelListMax{"EvtScene_ModelListMax"};
    Off EvtScene_EffectList{"EvtScene_EffectList"};
    Off EvtScene_EffectListMax{"EvtScene_EffectListMax"};
    Off EvtScene_EffectList2{"EvtScene_EffectList2"};
    Off EvtScene_EffectList2Max{"EvtScene_EffectList2Max"};
    Off EvtScene_ParticleList{"EvtScene_ParticleList"};
    Off EvtScene_ParticleListMax{"EvtScene_ParticleListMax"};
    Off EvtScene_CptEffectTbl{"EvtScene_CptEffectTbl"};
    Off EvtScene_CptEffectTblMax{"EvtScene_CptEffectTblMax"};
    // The texts of the set-up's stops.
    Off EvtScene_NoSceneMsg{"EvtScene_NoSceneMsg"};
    Off EvtScene_BadHandleMsg{"EvtScene_BadHandleMsg"};
    Off EvtScene_BadLightMsg{"EvtScene_BadLightMsg"};
    Off EvtScene_FogMsg{"EvtScene_FogMsg"};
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
    // The kind label of each command value 0..7.
    Off EvtScene_SoundCmdTbl{"EvtScene_SoundCmdTbl"};
    // The text of the sound lists' data stops.
    Off EvtScene_SoundErrMsg{"EvtScene_SoundErrMsg"};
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
    // The background label of each mode 0..15.
    Off EvtScene_BgColorTbl{"EvtScene_BgColorTbl"};
};

// Event scene animation clocks and fades.
struct EvtSceneClockRows {
    Off EvtScene_LightColorKeyCmd{"EvtScene_LightColorKeyCmd"};
    Off EvtScene_FovKeyCmd{"EvtScene_FovKeyCmd"};
    Off EvtScene_Animate{"EvtScene_Animate"};
    Off EvtScene_LightFollowModel{"EvtScene_LightFollowModel"};
    // The texts of the fades' data stops: no free fade slot, a key naming no
    // light, a field-of-view key while another runs.
    Off EvtScene_FadeFullMsg{"EvtScene_FadeFullMsg"};
    Off EvtScene_NoLightMsg{"EvtScene_NoLightMsg"};
    Off EvtScene_FovBusyMsg{"EvtScene_FovBusyMsg"};
};

// Event scene pause and skip.
struct EvtScenePauseRows {
    Off EvtScene_PauseCtrl{"EvtScene_PauseCtrl"};
    Off EvtScene_ShowPauseShade{"EvtScene_ShowPauseShade"};
    Off EvtScene_HidePauseShade{"EvtScene_HidePauseShade"};
    // The field map's pad word (u16) the menu reads.
    Off EvtScene_PadWord{"EvtScene_PadWord"};
    // The menu's three texts, the shade's float at prim +72 and the text of
    // the stop when the shade's prim is missing.
    Off EvtScene_PauseText1{"EvtScene_PauseText1"};
    Off EvtScene_PauseText2{"EvtScene_PauseText2"};
    Off EvtScene_PauseText3{"EvtScene_PauseText3"};
    Off EvtScene_ShadeValue{"EvtScene_ShadeValue"};
    Off EvtScene_NoPrimMsg{"EvtScene_NoPrimMsg"};
};

// Character face textures.
struct CharFaceRows {
    Off CHARFACE_LoadStart{"CHARFACE_LoadStart"};
    Off CHARFACE_IsEndLoad{"CHARFACE_IsEndLoad"};
    Off CHARFACE_DelTexture{"CHARFACE_DelTexture"};
    Off CHARFACE_LoadTask{"CHARFACE_LoadTask"};
    Off WINCMN_GetMergeFileAdr_jal{"WINCMN_GetMergeFileAdr call word"};
    Off CHARFACE_TexTbl{"CHARFACE_TexTbl"};      // 12 s32 texture slots: image 0 of positions 0..5, then image 1
    Off CHARFACE_CharaTbl{"CHARFACE_CharaTbl"};  // 6 u8 characters last loaded or examined
    Off CHARFACE_TexBase{"CHARFACE_TexBase"};    // s32 first texture slot of the faces
    Off CHARFACE_TaskRec{"CHARFACE_TaskRec"};    // the loader task's record; 0 = none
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
    Off LFaceAnimBuf{"LFaceAnimBuf"};          // the 32 face-animation entries
    Off LFaceAnimNodeTbl{"LFaceAnimNodeTbl"};  // 21 s32 node ids, one per bone record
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
    Off EVPF_PakTaskRec{"EVPF_PakTaskRec"};        // the lip-sync task's record; 0 = none
    Off EVPF_PakTextRec{"EVPF_PakTextRec"};        // address of the text lip data template
    Off EVPF_PakStartRotTbl{"EVPF_PakStartRotTbl"};    // quaternions by mouth set + shape
    Off EVPF_PakTargetRotTbl{"EVPF_PakTargetRotTbl"};  // quaternions by mouth set + shape
    Off EVPF_PakOffsetTbl{"EVPF_PakOffsetTbl"};    // 3 RwV3d by mouth set + shape
    Off EVPF_PakCloseRot{"EVPF_PakCloseRot"};      // the rest rotation without face key data
    Off EVPF_PakPausePose{"EVPF_PakPausePose"};    // q0, q1 of record 16, offsets of 17, 18, 19
    Off EVPF_PakKeyQuat{"EVPF_PakKeyQuat"};        // EVPF_PakGetFaceKey's rotation result
    Off EVPF_PakKeyVec{"EVPF_PakKeyVec"};          // EVPF_PakGetFaceKey's offset result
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
    Off HFaceAnimBufTbl{"HFaceAnimBufTbl"};            // 32 slots of 32 bytes
    Off HFaceAnimTaskRec{"HFaceAnimTaskRec"};          // u32 SYS_TaskRec, 0 when none
    Off HFaceAnimRecordTbl{"HFaceAnimRecordTbl"};      // s32 bone record by node id
    Off HFaceAnimLipRotTbl{"HFaceAnimLipRotTbl"};      // quaternion by mouth value
    Off HFaceAnimLipPosTbl{"HFaceAnimLipPosTbl"};      // RwV3d by mouth value and record, current key
    Off HFaceAnimLipNextPosTbl{"HFaceAnimLipNextPosTbl"};  // the same, next key
    Off HFaceAnimEyeScaleName{"HFaceAnimEyeScaleName"};    // name of the eye-scale user data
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
    Off EVPF_PachiTaskRec{"EVPF_PachiTaskRec"};  // the blink task's record; 0 = stopped
    Off EVPF_PachiTask_state0{"EVPF_PachiTask state 0"};
    Off EVPF_PachiTask_state1{"EVPF_PachiTask state 1"};
    Off EVPF_PachiTask_state2{"EVPF_PachiTask state 2"};
    Off EVPF_PachiTask_state3{"EVPF_PachiTask state 3"};
    Off EVPF_PachiTask_state4{"EVPF_PachiTask state 4"};
    Off EVPF_PachiTask_state5{"EVPF_PachiTask state 5"};
    Off EVPF_PachiStateTbl{"EVPF_PachiStateTbl"};          // 6 label words by blink state
    Off EVPF_PachiCloseEyeTbl{"EVPF_PachiCloseEyeTbl"};    // closed-eye RwV3d of record 6 + j at +96 + 12j
    Off EVPF_PachiDefRot14{"EVPF_PachiDefRot14"};          // quaternion for q1 of record 14
    Off EVPF_PachiDefRotTbl{"EVPF_PachiDefRotTbl"};        // quaternions for records 15, 16 at +16, +32
    Off EVPF_PachiExprKeyTbl{"EVPF_PachiExprKeyTbl"};      // 4-byte rows, s16 key first; a negative key ends it
    Off EVPF_PachiExprValTbl{"EVPF_PachiExprValTbl"};      // 4-byte rows, s16 mouth set first
    Off EVPF_PachiEyeScaleName{"EVPF_PachiEyeScaleName"};  // name of the eye-scale user data
};

struct EventRows : EvtDispatchRows, EvtObjectCmdRows, EvtMoveCmdRows, EvtTalkCmdRows, EvtSoundCmdRows, EvtCockpitCmdRows, EvtEffectCmdRows, EvtMapCmdRows, EvtSceneCmdRows, EvtShipCmdRows, EvtWorldCmdRows, EvtVrekSetupRows, EvtPartyCmdRows, EvtQueryCmdRows, EvtWaitRows, EvtGiveItemRows, EvtCharMsgRows, EvtFadeTaskRows, EvmfFileRows, EvmfWindowRows, EvmfShowRows, EvmfCallbackRows, EvtSceneDataRows, EvtSceneSetupRows, EvtSceneTaskRows, EvtSceneSoundRows, EvtSceneTimelineRows, EvtSceneClockRows, EvtScenePauseRows, CharFaceRows, VrekViewerRows, VrekStageRows, EvtQuatRows, LFaceAnimRows, LipSyncRows, HFaceAnimRows, BlinkRows {};

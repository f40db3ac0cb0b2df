// The rows of the map main state machine: the map main task and its
// states, the area set-up routines, the battle read-ahead jobs, the
// sub-overlay picture loaders and the entries of the map menu and the
// game-system menu, one struct per area (the routines other map modules
// call are MapMainRows, and `CMMF_GetSwEffectInfo` is the screen effects'
// row `cmmf_get_sw_effect_info`). No image knows their offsets but for the
// town image's entries: every other function, module variable and table is
// a row of its own, unknown in every image that carries the code, and a
// test fixture gives the rows offsets of its own.
#pragma once
#include "game/guest.h"

// Module data that several states share.
struct MapStateDataRows {
    // The map main task's record, 0 while none runs; the town image's entries
    // reach it through their relocated pairs.
    Off CMMF_MainTaskRec{"CMMF_MainTaskRec"};
    Off CMMF_MainTaskRec_boot_hi{"CMMF_MainTaskRec lui in TMMF_TMapMainBoot"};
    Off CMMF_MainTaskRec_boot_lo{"CMMF_MainTaskRec low half in TMMF_TMapMainBoot"};
    Off CMMF_MainTaskRec_query_hi{"CMMF_MainTaskRec lui in TMMF_TMapMainQuery"};
    Off CMMF_MainTaskRec_query_lo{"CMMF_MainTaskRec low half in TMMF_TMapMainQuery"};
    // The map kind of the running map: 0 field, 1 town, 2 dungeon.
    Off CMMF_MapKind{"CMMF_MapKind"};
    // The fourteen state routines, by state number.
    Off CMMF_StateTable{"CMMF_StateTable"};
    // Music numbers: the area's, the one kept for the event state, the one the
    // walk state starts once.
    Off CMMF_AreaBgmNo{"CMMF_AreaBgmNo"};
    Off CMMF_SavedBgmNo{"CMMF_SavedBgmNo"};
    Off CMMF_WalkBgmNo{"CMMF_WalkBgmNo"};
    // The map number before the last location routine wrote a new one.
    Off CMMF_PrevMapNo{"CMMF_PrevMapNo"};
    // The effect request an event leaves for the effect request state, and its mode.
    Off CMMF_EffectReq{"CMMF_EffectReq"};
    Off CMMF_EffectMode{"CMMF_EffectMode"};
    // The map menu's parameter, stored before the menu opens.
    Off CMMF_MenuParam{"CMMF_MenuParam"};
};

// Map main task and state dispatch.
struct MapMainTaskRows {
    Off FMMF_FMapMainBoot{"FMMF_FMapMainBoot"};
    Off FMMF_FMapMainQuery{"FMMF_FMapMainQuery"};
    Off BMMF_BMapMainBoot{"BMMF_BMapMainBoot"};
    Off TMMF_TMapMainBoot{"TMMF_TMapMainBoot"};
    Off CMMF_CMapMainBoot{"CMMF_CMapMainBoot"};
    Off CMMF_MapMainTask{"CMMF_MapMainTask"};
    Off CMMF_Rand{"CMMF_Rand"};
    Off CMMF_CMapMainSetVisitFlag{"CMMF_CMapMainSetVisitFlag"};
    Off TMMF_TMapMainQuery{"TMMF_TMapMainQuery"};
    Off BMMF_BMapMainQuery{"BMMF_BMapMainQuery"};
};

// Map boot state.
struct MapBootRows {
    Off CMMF_StateBoot{"CMMF_StateBoot"};
    // The companion overlay the map needs while it runs: a one-entry list of
    // overlay file numbers, registered by the boot and deleted by the exit.
    Off CMMF_DllList{"CMMF_DllList"};
};

// Map area set-up routines.
struct MapAreaRows {
    Off CMMF_GetAreaRec{"CMMF_GetAreaRec"};
    Off CMMF_GetAreaIndex{"CMMF_GetAreaIndex"};
    Off CMMF_AreaFileReadStart{"CMMF_AreaFileReadStart"};
    Off CMMF_AreaFileReadWait{"CMMF_AreaFileReadWait"};
    Off CMMF_RadarDataRegist{"CMMF_RadarDataRegist"};
    Off CMMF_RadarDataWait{"CMMF_RadarDataWait"};
    Off CMMF_RadarDataDel{"CMMF_RadarDataDel"};
    Off CMMF_SetAreaReverb{"CMMF_SetAreaReverb"};
    Off CMMF_MakeLocationRec{"CMMF_MakeLocationRec"};
    Off CMMF_LoaderOpen{"CMMF_LoaderOpen"};
    Off CMMF_LoaderClose{"CMMF_LoaderClose"};
    // The area tables of the three map kinds (16-byte rows by area number
    // - 1) and the number of rows each holds.
    Off CMMF_FieldAreaTbl{"CMMF_FieldAreaTbl"};
    Off CMMF_TownAreaTbl{"CMMF_TownAreaTbl"};
    Off CMMF_DungeonAreaTbl{"CMMF_DungeonAreaTbl"};
    Off CMMF_FieldAreaTbl_rows{"CMMF_FieldAreaTbl rows"};
    Off CMMF_TownAreaTbl_rows{"CMMF_TownAreaTbl rows"};
    Off CMMF_DungeonAreaTbl_rows{"CMMF_DungeonAreaTbl rows"};
    // The buffers area files A and B are read into.
    Off CMMF_AreaFileBufA{"CMMF_AreaFileBufA"};
    Off CMMF_AreaFileBufB{"CMMF_AreaFileBufB"};
    // The dungeon areas' reverb modes: 27 rows {byte list, count}.
    Off CMMF_ReverbTbl{"CMMF_ReverbTbl"};
};

// Map exit state.
struct MapExitRows {
    Off CMMF_StateExit{"CMMF_StateExit"};
    Off CMMF_ExitMsgRelease{"CMMF_ExitMsgRelease"};
    Off CMMF_ExitRelease{"CMMF_ExitRelease"};
    // The seven final actions, one per next-mode code, and the table that
    // picks one for each of the fourteen exit reasons.
    Off CMMF_StateExit_mode0{"CMMF_StateExit next mode 0"};
    Off CMMF_StateExit_mode1{"CMMF_StateExit next mode 1"};
    Off CMMF_StateExit_mode2{"CMMF_StateExit next mode 2"};
    Off CMMF_StateExit_mode3{"CMMF_StateExit next mode 3"};
    Off CMMF_StateExit_mode4{"CMMF_StateExit next mode 4"};
    Off CMMF_StateExit_mode5{"CMMF_StateExit next mode 5"};
    Off CMMF_StateExit_mode6{"CMMF_StateExit next mode 6"};
    Off CMMF_ExitActionTbl{"CMMF_ExitActionTbl"};
    // The routine of another overlay the exit calls while the companion
    // overlay is still loaded.
    Off CMMF_ExitHook_jal{"CMMF_StateExit other overlay call word"};
};

// Area change state.
struct MapAreaChangeRows {
    Off CMMF_StateAreaChange{"CMMF_StateAreaChange"};
};

// Area music and message file choice.
struct MapBgmRows {
    Off CMMF_GetAreaBgm{"CMMF_GetAreaBgm"};
    Off CMMF_GetMsgFileNo{"CMMF_GetMsgFileNo"};
    Off CMMF_GetNpcMsgFileNo{"CMMF_GetNpcMsgFileNo"};
    // The condition tables: music, map message file, and the NPC message
    // file's two tables of six s16 per area (story thresholds, values of
    // event variable 28).
    Off CMMF_BgmCondTbl{"CMMF_BgmCondTbl"};
    Off CMMF_MsgFileCondTbl{"CMMF_MsgFileCondTbl"};
    Off CMMF_NpcMsgStoryTbl{"CMMF_NpcMsgStoryTbl"};
    Off CMMF_NpcMsgVar28Tbl{"CMMF_NpcMsgVar28Tbl"};
};

// Walk state.
struct MapWalkRows {
    Off CMMF_StateWalk{"CMMF_StateWalk"};
    Off CMMF_WalkButtonChk{"CMMF_WalkButtonChk"};
    Off CMMF_WalkAcidCheck{"CMMF_WalkAcidCheck"};
    Off MapNaibu_AcidJikko{"MapNaibu_AcidJikko"};
    Off CMMF_SmallMapOpen{"CMMF_SmallMapOpen"};
    Off CMMF_SmallMapClose{"CMMF_SmallMapClose"};
    // The walking distance between two acid damages (s16).
    Off CMMF_AcidStepDist{"CMMF_AcidStepDist"};
};

// Encounter and battle start.
struct MapEncountRows {
    Off CMMF_WalkEventChk{"CMMF_WalkEventChk"};
    Off CMMF_SetBattleSetup{"CMMF_SetBattleSetup"};
    Off CMMF_SetReturnLocation{"CMMF_SetReturnLocation"};
    Off CMMF_SetNextLocation{"CMMF_SetNextLocation"};
    Off CMMF_KeepReturnLocation{"CMMF_KeepReturnLocation"};
    // The screen switch of a battle: a kind flag byte for each enemy kind
    // 0..15, and the nine {u16 effect kind, u16 parameter} entries.
    Off CMMF_SwEffectKindTable{"CMMF_SwEffectKindTable"};
    Off CMMF_SwEffectInfoTable{"CMMF_SwEffectInfoTable"};
};

// Talk state.
struct MapTalkRows {
    Off CMMF_StateTalk{"CMMF_StateTalk"};
    Off CMMF_StartWarp{"CMMF_StartWarp"};
    // The map menu's first argument, and the menu parameter taken when
    // neither of its two sources gives one (the save point's too).
    Off CMMF_TalkMenuWord{"CMMF_TalkMenuWord"};
    Off CMMF_MenuParamDefault{"CMMF_MenuParamDefault"};
};

// Sub-game menu state.
struct MapSubMenuRows {
    Off CMMF_StateSubMenu{"CMMF_StateSubMenu"};
    Off MNMF_MapMenuMsgSpeed{"MNMF_MapMenuMsgSpeed"};
    // The battle slots as they were when the menu opened (six bytes).
    Off CMMF_SlotCopy{"CMMF_SlotCopy"};
    // The sub-game menu's results: its units-changed byte and the halfword
    // that sends the map to the effect request state.
    Off SBMF_UnitChanged{"SBMF units-changed byte"};
    Off SBMF_EffectReq{"SBMF effect request halfword"};
    Off CMMF_SBMF_SubMainBoot_jal{"CMMF_StateSubMenu SBMF_SubMainBoot call word"};
    Off CMMF_SBMF_SubMainQuery_jal{"CMMF_StateSubMenu SBMF_SubMainQuery call word"};
};

// Save point state.
struct MapSavePointRows {
    Off CMMF_StateSavePoint{"CMMF_StateSavePoint"};
    // The save confirmation's answer: 0 none yet, 1 save, 2 do not save.
    Off CMMF_SaveAnswer{"CMMF_SaveAnswer"};
    Off CMMF_ShukuhakuShuri_jal{"CMMF_StateSavePoint TownNaibu_ShukuhakuShuri call word"};
};

// Big map state.
struct MapBigMapRows {
    Off CMMF_StateBigMap{"CMMF_StateBigMap"};
};

// Character placement check.
struct MapHaichiRows {
    // The rule of each conditional character 8..50 (a byte each: 0 the party
    // rule alone, 1..10 the map rules).
    Off CharaHaichiRuleTbl{"CharaHaichiRuleTbl"};
};

// Event state.
struct MapEventStateRows {
    Off CMMF_StateEvent{"CMMF_StateEvent"};
    Off CMMF_StateEffectExit{"CMMF_StateEffectExit"};
    Off CMMF_StateEventRestart{"CMMF_StateEventRestart"};
    // The post-event continuations of the post-event table.
    Off CMMF_StateEvent_exit_battle{"CMMF_StateEvent battle exit"};
    Off CMMF_StateEvent_exit_11{"CMMF_StateEvent exit 11"};
    Off CMMF_StateEvent_exit_12{"CMMF_StateEvent exit 12"};
    Off CMMF_StateEvent_exit_13{"CMMF_StateEvent exit 13"};
    Off CMMF_StateEvent_new_kind{"CMMF_StateEvent new map kind"};
    Off CMMF_StateEvent_talk_again{"CMMF_StateEvent talk again"};
    // The post-event table: seven label words by post-event request code.
    Off CMMF_PostEventTable{"CMMF_PostEventTable"};
    // The event blocks of the common events and of a restart, and one row
    // of common event numbers per map kind.
    Off CMMF_CommonEventData{"CMMF_CommonEventData"};
    Off CMMF_RestartEventData{"CMMF_RestartEventData"};
    Off CMMF_CommonEventNoTable{"CMMF_CommonEventNoTable"};
    // Music words: the ship's, the one the ship's second mode stops, and the
    // two slots' starting values at the end of an event.
    Off CMMF_ShipBgmNo{"CMMF_ShipBgmNo"};
    Off CMMF_ShipStopBgmNo{"CMMF_ShipStopBgmNo"};
    Off CMMF_DefaultSlotSound{"CMMF_DefaultSlotSound"};
    // The last map entered whose area number is 27 or more.
    Off CMMF_HighAreaMapNo{"CMMF_HighAreaMapNo"};
    // The encounter code's routine that keeps the current location as the
    // return location.
};

// Event state routines.
struct MapEventRoutineRows {
    Off CMMF_EventPrepTouch{"CMMF_EventPrepTouch"};
    Off CMMF_EventPrepExamine{"CMMF_EventPrepExamine"};
    Off CMMF_EventPrepTalk{"CMMF_EventPrepTalk"};
    Off CMMF_MarkAreaExit{"CMMF_MarkAreaExit"};
    Off CMMF_FindTalkEntry{"CMMF_FindTalkEntry"};
    Off CMMF_FindSysMenuEntry{"CMMF_FindSysMenuEntry"};
    Off CMMF_FindNpcInfo{"CMMF_FindNpcInfo"};
    Off CMMF_IsItemBoxClosed{"CMMF_IsItemBoxClosed"};
    // Six talk table pointers by talk kind (0 = none), and the game-system
    // menu table.
    Off CMMF_TalkTable{"CMMF_TalkTable"};
    Off CMMF_SysMenuTable{"CMMF_SysMenuTable"};
};

// Effect request state.
struct MapEffectReqRows {
    Off CMMF_StateEffectReq{"CMMF_StateEffectReq"};
    Off CMMF_EffectSetup{"CMMF_EffectSetup"};
    Off CMMF_EffectGetLocation{"CMMF_EffectGetLocation"};
    // The entrance swap table's two targets.
    Off CMMF_EffectGetLocation_swap{"CMMF_EffectGetLocation entrance swap"};
    Off CMMF_EffectGetLocation_keep{"CMMF_EffectGetLocation entrance kept"};
    // Blur presets (48-byte rows from preset 9), the two encounter rows, the
    // destinations and positions of kind 1, the areas' entry points and
    // the entrance swap table of 22 label words.
    Off CMMF_EffectBlurTable{"CMMF_EffectBlurTable"};
    Off CMMF_EffectEncTable{"CMMF_EffectEncTable"};
    Off CMMF_EffectDestTable{"CMMF_EffectDestTable"};
    Off CMMF_EffectPosTable{"CMMF_EffectPosTable"};
    Off CMMF_AreaEntryTable{"CMMF_AreaEntryTable"};
    Off CMMF_EntranceSwapTable{"CMMF_EntranceSwapTable"};
    // How many rows the destination and position tables and the area entry
    // table hold: an index at or past them names no destination.
    Off CMMF_EffectDestRows{"CMMF_EffectDestTable rows"};
    Off CMMF_AreaEntryRows{"CMMF_AreaEntryTable rows"};
    // The halfword shown in the closing message's slot 0.
    Off CMMF_EffectCloseInsVal{"CMMF_EffectCloseInsVal"};
    // The other module's routine that follows an encounter change.
    Off CMMF_EncImportHook_jal{"CMMF_EncImportHook call word"};
};

// Item box state.
struct MapItemBoxRows {
    Off CMMF_StateItemBox{"CMMF_StateItemBox"};
    Off CMMF_ItemBoxGive{"CMMF_ItemBoxGive"};
    Off MMSF_ApplyItemCount{"MMSF_ApplyItemCount"};
    // Imports: the effect end notice, the part routine, the stock unit
    // maker and the inventory counts.
    Off CMMF_EffectEndNotice_jal{"CMMF_EffectEndNotice call word"};
    Off CMMF_PartImportHook_jal{"CMMF_PartImportHook call word"};
    Off CMMF_GSysCreateStockVREK_jal{"MNMF_GSysCreateStockVREK call word of the item box"};
    Off CMMF_GetItemKosu_jal{"Naibu_GetItemKosu call word of the item box"};
    Off CMMF_ItemZogen_jal{"Naibu_ItemZogen call word of the item box"};
};

// Prefetch jobs.
struct MapSakiyomiRows {
    Off CMMF_BtlSakiyomiStart{"CMMF_BtlSakiyomiStart"};
    Off CMMF_BtlSakiyomiIsActive{"CMMF_BtlSakiyomiIsActive"};
    Off CMMF_BtlSakiyomiCancel{"CMMF_BtlSakiyomiCancel"};
    Off CMMF_BtlSakiyomiStop{"CMMF_BtlSakiyomiStop"};
    Off CMMF_BtlSakiyomiTask{"CMMF_BtlSakiyomiTask"};
    Off CMMF_SakiBgStart{"CMMF_SakiBgStart"};
    Off CMMF_SakiBgIsEnd{"CMMF_SakiBgIsEnd"};
    Off CMMF_SakiBgEnd{"CMMF_SakiBgEnd"};
    Off CMMF_SakiBgCancel{"CMMF_SakiBgCancel"};
    Off CMMF_SakiCameraStart{"CMMF_SakiCameraStart"};
    Off CMMF_SakiCameraIsEnd{"CMMF_SakiCameraIsEnd"};
    Off CMMF_SakiCameraEnd{"CMMF_SakiCameraEnd"};
    Off CMMF_SakiCameraCancel{"CMMF_SakiCameraCancel"};
    Off CMMF_SakiVrekStart{"CMMF_SakiVrekStart"};
    Off CMMF_SakiVrekIsEnd{"CMMF_SakiVrekIsEnd"};
    Off CMMF_SakiVrekEnd{"CMMF_SakiVrekEnd"};
    Off CMMF_SakiVrekCancel{"CMMF_SakiVrekCancel"};
    Off CMMF_SakiBtlAnmStart{"CMMF_SakiBtlAnmStart"};
    Off CMMF_SakiBtlAnmIsEnd{"CMMF_SakiBtlAnmIsEnd"};
    Off CMMF_SakiBtlAnmEnd{"CMMF_SakiBtlAnmEnd"};
    Off CMMF_SakiBtlAnmCancel{"CMMF_SakiBtlAnmCancel"};
    Off CMMF_SakiBtlEffStart{"CMMF_SakiBtlEffStart"};
    Off CMMF_SakiBtlEffIsEnd{"CMMF_SakiBtlEffIsEnd"};
    Off CMMF_SakiBtlEffEnd{"CMMF_SakiBtlEffEnd"};
    Off CMMF_SakiBtlEffCancel{"CMMF_SakiBtlEffCancel"};
    Off CMMF_SakiSMenuStart{"CMMF_SakiSMenuStart"};
    Off CMMF_SakiSMenuIsEnd{"CMMF_SakiSMenuIsEnd"};
    Off CMMF_SakiSMenuEnd{"CMMF_SakiSMenuEnd"};
    Off CMMF_SakiSMenuCancel{"CMMF_SakiSMenuCancel"};
    Off CMMF_SakiFileStart{"CMMF_SakiFileStart"};
    Off CMMF_SakiFileIsEnd{"CMMF_SakiFileIsEnd"};
    Off CMMF_SakiFileEnd{"CMMF_SakiFileEnd"};
    Off CMMF_SakiFileCancel{"CMMF_SakiFileCancel"};
    // The read-ahead task's record, 0 while none runs, and the job table:
    // entries of four routine words (start, is-end, end, cancel), the last
    // one with a start word of 0.
    Off CMMF_BtlSakiyomiTaskRec{"CMMF_BtlSakiyomiTaskRec"};
    Off CMMF_BtlSakiyomiJob{"CMMF_BtlSakiyomiJob"};
};

// Sub-overlay picture loaders.
struct SubPicLoaderRows {
    Off SMENU_LoadInit{"SMENU_LoadInit"};
    Off SMENU_LoadStart{"SMENU_LoadStart"};
    Off SMENU_IsEndLoad{"SMENU_IsEndLoad"};
    Off SMENU_LoadReset{"SMENU_LoadReset"};
    Off SUBGAMEN_LoadStart{"SUBGAMEN_LoadStart"};
    Off SUBGAMEN_IsEndLoad{"SUBGAMEN_IsEndLoad"};
    Off SUBGAME_LoadReset{"SUBGAME_LoadReset"};
    Off SNTEND_LoadStart{"SNTEND_LoadStart"};
    Off SNTEND_IsEndLoad{"SNTEND_IsEndLoad"};
    Off SNTEND_LoadReset{"SNTEND_LoadReset"};
    Off SMENU_LoadTask{"SMENU_LoadTask"};
    Off SUBGAMEN_LoadTask{"SUBGAMEN_LoadTask"};
    Off SNTEND_LoadTask{"SNTEND_LoadTask"};
    // The battle-menu loader: its task record (0 while none runs), the word
    // that picks the texture id the start looks at, the picture numbers of
    // the merged file's entries, the texture ids by picture number, the
    // member pictures' ids (member n: n and n + 6) and characters, and the
    // slot bases of the pictures and of the two member pictures.
    Off SMENU_LoadTaskRec{"SMENU_LoadTaskRec"};
    Off SMENU_LoadIndex{"SMENU_LoadIndex"};
    Off SMENU_PicNoTbl{"SMENU_PicNoTbl"};
    Off SMENU_TexIdTbl{"SMENU_TexIdTbl"};
    Off SMENU_MemberTexIdTbl{"SMENU_MemberTexIdTbl"};
    Off SMENU_MemberCharaTbl{"SMENU_MemberCharaTbl"};
    Off SMENU_TexBase{"SMENU_TexBase"};
    Off SMENU_MemberTexBase0{"SMENU_MemberTexBase0"};
    Off SMENU_MemberTexBase1{"SMENU_MemberTexBase1"};
    // The sub-game menu loader's, the same, and the text of its stop.
    Off SUBGAMEN_LoadTaskRec{"SUBGAMEN_LoadTaskRec"};
    Off SUBGAMEN_PicNoTbl{"SUBGAMEN_PicNoTbl"};
    Off SUBGAMEN_TexIdTbl{"SUBGAMEN_TexIdTbl"};
    Off SUBGAMEN_MemberTexIdTbl{"SUBGAMEN_MemberTexIdTbl"};
    Off SUBGAMEN_MemberCharaTbl{"SUBGAMEN_MemberCharaTbl"};
    Off SUBGAMEN_TexBase{"SUBGAMEN_TexBase"};
    Off SUBGAMEN_MemberTexBase0{"SUBGAMEN_MemberTexBase0"};
    Off SUBGAMEN_MemberTexBase1{"SUBGAMEN_MemberTexBase1"};
    Off SUBGAMEN_RgstErrMsg{"SUBGAMEN_RgstErrMsg"};
    // The battle-end loader's: its task record, the texture id table whose
    // entry of picture 70 it fills, and its slot base.
    Off SNTEND_LoadTaskRec{"SNTEND_LoadTaskRec"};
    Off SNTEND_TexIdTbl{"SNTEND_TexIdTbl"};
    Off SNTEND_TexBase{"SNTEND_TexBase"};
    Off SUBPIC_WINCMN_GetMergeFileAdr_jal{"picture loaders' WINCMN_GetMergeFileAdr call word"};
};

// Map menu entry and map message window.
struct MapMenuEntryRows {
    Off MNMF_MapMenuMainBoot{"MNMF_MapMenuMainBoot"};
    Off MNMF_MapMenuMainQuery{"MNMF_MapMenuMainQuery"};
    Off MNMF_MapMenuMainBreak{"MNMF_MapMenuMainBreak"};
    Off MNMF_MapMenuMsgInit{"MNMF_MapMenuMsgInit"};
    Off MNMF_MapMenuMsgExit{"MNMF_MapMenuMsgExit"};
    // Message window 1's data: its parameter block, the frame and
    // page-cursor animations, the speaker colours and the text speeds by
    // the speed setting.
    Off MNMF_MapMenuMsgParam{"MNMF_MapMenuMsgParam"};
    Off MNMF_MsgAnimWnd{"MNMF_MsgAnimWnd"};
    Off MNMF_MsgAnimPgcur{"MNMF_MsgAnimPgcur"};
    Off MNMF_MsgSpkColorTbl{"MNMF_MsgSpkColorTbl"};
    Off MNMF_MsgSpeedTable{"MNMF_MsgSpeedTable"};
    // How many speeds the table holds (one per value the options window
    // offers for the setting): a setting at or past them takes the last.
    Off MNMF_MsgSpeedEntries{"MNMF_MsgSpeedTable entries"};
};

// Game-system menu entry and state.
struct GSysMenuEntryRows {
    Off MNMF_GSysMenuMainBoot{"MNMF_GSysMenuMainBoot"};
    Off MNMF_GSysMenuMainQuery{"MNMF_GSysMenuMainQuery"};
    Off MNMF_GSysMenuMainStockIndex{"MNMF_GSysMenuMainStockIndex"};
    Off MNMF_GSysMenuMainSend{"MNMF_GSysMenuMainSend"};
    Off CMMF_StateGSysMenu{"CMMF_StateGSysMenu"};
    // The game-system menu task's record, 0 while none runs; the map number
    // a send leaves for other readers; the menu window's close.
    Off MNMF_GSysMenuTaskRec{"MNMF_GSysMenuTaskRec"};
    Off CMMF_GSysSendMapNo{"CMMF_GSysSendMapNo"};
    Off MNMF_GMENU_WinClose_jal{"MNMF GMENU_WinClose call word"};
};

struct MapStateRows : MapStateDataRows, MapMainTaskRows, MapBootRows, MapAreaRows, MapExitRows, MapAreaChangeRows, MapBgmRows, MapWalkRows, MapEncountRows, MapTalkRows, MapSubMenuRows, MapSavePointRows, MapBigMapRows, MapHaichiRows, MapEventStateRows, MapEventRoutineRows, MapEffectReqRows, MapItemBoxRows, MapSakiyomiRows, SubPicLoaderRows, MapMenuEntryRows, GSysMenuEntryRows {};

// The field-map image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). The field, town and third map images carry the
// message windows, the map effects, the screen effects and the light
// filters, the field engine, the NPC and object code, the map screens, the
// map event system, the map main state machine, the map menu and the save
// and load code. Of the field-map image the field engine's, the map and
// world effects', the NPC, player and ship control's, the map event
// system's and some of the map main rows are known, and the map menu's
// (map_menu_offsets, which the three map images hold at one layout).
#pragma once
#include "game/fmap/map_module_rows.h"
#include "game/fmap/map_state_module_rows.h"

// Gathers the row groups of the map modules into one type and fills one constant of it at compile
// time. Each block of the lambda binds one group and gives its rows their offsets in the image;
// the last step copies in the map menu's rows as a whole. Function bodies such as those in
// terrain.cpp and vrek_models.cpp use rows of these names in two ways: at() turns one row into an
// address to call, and pair() joins a _hi and a _lo row into the address of data. Blocks are
// independent except where one reads a row that an earlier block set.
struct FmapOffsets : MapModuleRows, MapStateModuleRows {};

// The lambda is called on the spot and its result is a constant, so a lookup costs no set-up at
// run time and there is no start-up order to respect. Rows that no block assigns keep the default
// of their type.
inline constexpr FmapOffsets fmap_offsets = [] {
    FmapOffsets t;
    {
        // Binding r to one base limits the block to that group: naming a row from another group
        // does not compile. The braces end the scope so that the next block can use the name r
        // again.
        FieldTaskRows& r = t;
        r.FMAP_TaskOpen.off = 0x004CD0;
        r.FMAP_TaskInit.off = 0x0059C8;
        r.FMAP_TaskStatusChk.off = 0x0050B0;
        r.FMAP_TaskClose.off = 0x004FD0;
        r.FMAP_TaskSuspend.off = 0x005100;
        r.FMAP_TaskSleep.off = 0x005138;
        r.FMAP_TaskWakeup.off = 0x005158;
        r.FMAP_TaskModeSet.off = 0x004C70;
        r.FMAP_TaskModeReset.off = 0x004CA0;
        r.FMAP_TaskPad.off = 0x005978;
        r.FMAP_TaskTrg.off = 0x0059A0;
        r.FMAP_TaskDispOff.off = 0x005198;
        r.FMAP_TaskDispOn.off = 0x005220;
        r.FMAP_initMapData.off = 0x018D90;
        // The halves stand 4 and 12 bytes past FMAP_TaskOpen at 0x4CD0, so they mark places in
        // code and not the data itself. pair() needs both to give the data's address.
        r.FMAP_taskRecPtr_hi.off = 0x004CD4;
        r.FMAP_taskRecPtr_lo.off = 0x004CDC;
        r.FMAP_mapDataArea_hi.off = 0x018DA0;
        r.FMAP_mapDataArea_lo.off = 0x018DAC;
        // Three pairs are interleaved here. The _hi places run 0x4CFC, 0x4D00, 0x4D04 and the _lo
        // places 0x4D08, 0x4D0C, 0x4D10, but table B's _lo comes before this one's. Match halves
        // by name, not by position.
        r.FMAP_vrekModelRecTbl_hi.off = 0x004D00;
        r.FMAP_vrekModelRecTbl_lo.off = 0x004D10;
        r.FMAP_vrekSlotTblA_hi.off = 0x004CFC;
        r.FMAP_vrekSlotTblA_lo.off = 0x004D08;
        r.FMAP_vrekSlotTblB_hi.off = 0x004D04;
        r.FMAP_vrekSlotTblB_lo.off = 0x004D0C;
        r.FMAP_encountTeam_hi.off = 0x004E98;
        r.FMAP_encountTeam_lo.off = 0x004EA0;
        r.FMAP_neckSlotTbl_hi.off = 0x004F74;
        r.FMAP_neckSlotTbl_lo.off = 0x004F7C;
        // This pair yields an address like the data pairs do, and its halves also stand in
        // FMAP_TaskOpen's stretch, 0x84 and 0x8C past its start.
        r.FMAP_TaskMainAddr_hi.off = 0x004D54;
        r.FMAP_TaskMainAddr_lo.off = 0x004D5C;
        // FMAP_VrekReload reads a signed word through this pair and uses it as the index of the
        // scene word whose low byte becomes the model's group.
        r.FMAP_sceneIdx_hi.off = 0x005244;
        r.FMAP_sceneIdx_lo.off = 0x005248;
    }
    {
        FieldMainRows& r = t;
        // The start of the function that the twelve suffixed rows below are measured from. If it
        // changes, they must all change by the same amount.
        r.FMAP_TaskMain.off = 0x016848;
        r.FMAP_ObjSlotInit.off = 0x014FD8;
        r.FMAP_chkModelLoadAll.off = 0x014F68;
        r.FMAP_sakiyomi_readIsEnd.off = 0x019FE8;
        r.FMAP_clearEventArea.off = 0x008E40;
        r.FMAP_packMapData.off = 0x019060;
        r.FMAP_endMapData.off = 0x018E30;
        r.FMAP_TaskReset.off = 0x005040;
        // The suffix is the hexadecimal distance from the function's start, which gives a quick
        // check on each row: 0x16848 + 0x78 = 0x168C0.
        r.FMAP_TaskMain_78.off = 0x0168C0;
        r.FMAP_TaskMain_ec.off = 0x016934;
        r.FMAP_TaskMain_134.off = 0x01697C;
        r.FMAP_TaskMain_16c.off = 0x0169B4;
        r.FMAP_TaskMain_600.off = 0x016E48;
        r.FMAP_TaskMain_640.off = 0x016E88;
        r.FMAP_TaskMain_8b0.off = 0x0170F8;
        r.FMAP_TaskMain_a10.off = 0x017258;
        r.FMAP_TaskMain_afc.off = 0x017344;
        r.FMAP_TaskMain_b1c.off = 0x017364;
        r.FMAP_TaskMain_b70.off = 0x0173B8;
        r.FMAP_TaskMain_c10.off = 0x017458;
        // These halves stand 0x5C and 0x64 past the start of FMAP_TaskMain, ahead of the first
        // suffixed entry at 0x78.
        r.FMAP_TaskMainJumpTbl_hi.off = 0x0168A4;
        r.FMAP_TaskMainJumpTbl_lo.off = 0x0168AC;
        r.FMAP_frameByte_hi.off = 0x016888;
        r.FMAP_frameByte_lo.off = 0x016894;
        r.FMAP_mapFileTbl_hi.off = 0x0168D4;
        r.FMAP_mapFileTbl_lo.off = 0x0168D8;
        // The halves are 0x18C bytes apart, while other pairs are only 4 apart. The distance is
        // not fixed, so a _lo row cannot be worked out from its _hi row.
        r.FMAP_PlayerWork_hi.off = 0x0169B8;
        r.FMAP_PlayerWork_lo.off = 0x016B44;
        r.FMAP_CameraWork_hi.off = 0x0168DC;
        r.FMAP_CameraWork_lo.off = 0x0168E4;
        // All four _hi places of the loop rows come first, from 0x169E4 to 0x16A04, and the four
        // _lo places follow from 0x16A34 to 0x16A48. A half taken from a neighbouring row would
        // pair with the wrong data.
        r.FMAP_loopSpanX_hi.off = 0x0169E4;
        r.FMAP_loopSpanX_lo.off = 0x016A34;
        r.FMAP_loopSpanZ_hi.off = 0x0169EC;
        r.FMAP_loopSpanZ_lo.off = 0x016A3C;
        r.FMAP_loopHalfX_hi.off = 0x0169F4;
        r.FMAP_loopHalfX_lo.off = 0x016A40;
        r.FMAP_loopHalfZ_hi.off = 0x016A04;
        r.FMAP_loopHalfZ_lo.off = 0x016A48;
        r.FMAP_cellGroupCur_hi.off = 0x016AD8;
        r.FMAP_cellGroupCur_lo.off = 0x016AE0;
        r.FMAP_createObjCnt_hi.off = 0x016F64;
        r.FMAP_createObjCnt_lo.off = 0x016F68;
        r.FMAP_createObjList_hi.off = 0x016F74;
        r.FMAP_createObjList_lo.off = 0x016F7C;
        // Another wide pair: 0x170DC - 0x16FDC is 0x100 bytes.
        r.FMAP_turnMatrix_hi.off = 0x016FDC;
        r.FMAP_turnMatrix_lo.off = 0x0170DC;
        // FMAP_GetPlayerTikei takes the player's position from this pair, although the halves
        // stand in FMAP_TaskMain's stretch. A row can serve functions other than the one its
        // offset falls in.
        r.FMAP_playerPos_hi.off = 0x017164;
        r.FMAP_playerPos_lo.off = 0x01716C;
        // The two pad pairs overlap: the trigger's _hi at 0x17284 stands between the hold's halves
        // at 0x17280 and 0x17288.
        r.FMAP_padHold_hi.off = 0x017280;
        r.FMAP_padHold_lo.off = 0x017288;
        r.FMAP_padTrig_hi.off = 0x017284;
        r.FMAP_padTrig_lo.off = 0x017294;
        // Equal to FMAP_ObjSlotInit's offset because the _hi half is the function's first word.
        // The same holds for FMAP_objLoadBusy_hi with FMAP_chkModelLoadAll and for
        // FMAP_sakiyomiTaskPtr_hi with FMAP_sakiyomi_readIsEnd.
        r.FMAP_objSlotTbl_hi.off = 0x014FD8;
        r.FMAP_objSlotTbl_lo.off = 0x014FE0;
        r.FMAP_objLoadBusy_hi.off = 0x014F68;
        r.FMAP_objLoadBusy_lo.off = 0x014F6C;
        r.FMAP_sakiyomiTaskPtr_hi.off = 0x019FE8;
        r.FMAP_sakiyomiTaskPtr_lo.off = 0x019FEC;
    }
    {
        FieldHeapRows& r = t;
        r.FMAP_maddress.off = 0x0191F0;
        r.FMAP_maddressChk.off = 0x019240;
        // The next function starts 8 bytes later, so there is room for just two 4-byte
        // instructions here.
        r.FMAP_chkNullAddress.off = 0x019280;
        r.FMAP_maddressNext.off = 0x019288;
        r.FMAP_linkChunk.off = 0x0192A8;
        r.FMAP_unlinkChunk.off = 0x019310;
        // Starts 8 bytes after FMAP_endMapData at 0x18E30, which belongs to the main rows. Groups
        // follow use and not address, so neighbours in the image can sit in different blocks.
        r.FMAP_allocChunk.off = 0x018E38;
        r.FMAP_setChunkHandle.off = 0x019160;
        r.FMAP_freeChunk.off = 0x018F38;
        r.FMAP_ListSerch.off = 0x017648;
        r.FMAP_MdlSerch.off = 0x0176C0;
        r.FMAP_AnHandleSerch.off = 0x017780;
        r.FMAP_TxHandleSerch.off = 0x017830;
        r.FMAP_MlHandleSerch.off = 0x0178C0;
        r.FMAP_getModelTaikei.off = 0x017950;
        // The halves stand 0x24 and 0x28 past FMAP_getModelTaikei, in adjacent words.
        r.FMAP_modelTaikeiTbl_hi.off = 0x017974;
        r.FMAP_modelTaikeiTbl_lo.off = 0x017978;
    }
    {
        FieldObjFileRows& r = t;
        r.FMAP_ObjSlotLoad.off = 0x014448;
        r.FMAP_ObjSlotLoadAll.off = 0x014940;
        r.FMAP_sakiyomi_takeFile.off = 0x019EB0;
        // Measured from FMAP_ObjSlotLoad: 0x14448 + 0x64 = 0x144AC. The five rows after it follow
        // the same rule, up to 0x14448 + 0x4C8 = 0x14910.
        r.FMAP_ObjSlotLoad_64.off = 0x0144AC;
        r.FMAP_ObjSlotLoad_13c.off = 0x014584;
        r.FMAP_ObjSlotLoad_174.off = 0x0145BC;
        r.FMAP_ObjSlotLoad_270.off = 0x0146B8;
        r.FMAP_ObjSlotLoad_3f8.off = 0x014840;
        r.FMAP_ObjSlotLoad_4c8.off = 0x014910;
        // Stands 0x48 past the start of FMAP_ObjSlotLoad, before its first suffixed entry.
        r.FMAP_objSlotStateTbl_hi.off = 0x014490;
        r.FMAP_objSlotStateTbl_lo.off = 0x014498;
        // Unlike the state table's pair, this one stands between the _270 and _3f8 entries, 0x2A4
        // past the function's start.
        r.FMAP_vrekModelRecInit_hi.off = 0x0146EC;
        r.FMAP_vrekModelRecInit_lo.off = 0x0146FC;
    }
    {
        FieldSceneRows& r = t;
        // The set-up runs to at most 0x181B0, where the release function starts. The pairs below
        // fall in that stretch, apart from the three slot counts.
        r.FMAP_setupScene.off = 0x017998;
        r.FMAP_releaseScene.off = 0x0181B0;
        r.FMAP_B3D_SetModel.off = 0x0182F8;
        r.FMAP_B3D_CloneModel.off = 0x018438;
        r.FMAP_B3D_DelModel.off = 0x018568;
        r.FMAP_B3D_SetParticle.off = 0x0185E8;
        r.FMAP_B3D_DelParticle.off = 0x0187A8;
        r.FMAP_B3D_SetTextureDictionary.off = 0x0187D0;
        r.FMAP_B3D_DelTextureDictionary.off = 0x018900;
        r.FMAP_B3D_SetAnimation.off = 0x018980;
        r.FMAP_B3D_DelAnimation.off = 0x018AB0;
        r.FMAP_sceneBBox_hi.off = 0x0179A4;
        r.FMAP_sceneBBox_lo.off = 0x0179AC;
        r.FMAP_lightDescTbl_hi.off = 0x017A78;
        r.FMAP_lightDescTbl_lo.off = 0x017A80;
        r.FMAP_mapSceneTbl_hi.off = 0x017DC0;
        r.FMAP_mapSceneTbl_lo.off = 0x017DC8;
        // Listed after the map scene table but lower in the image, 0x17D30 against 0x17DC0. Row
        // order carries no meaning, since each value stands alone.
        r.FMAP_mapAmbientTbl_hi.off = 0x017D30;
        r.FMAP_mapAmbientTbl_lo.off = 0x017D44;
        r.FMAP_cameraDescTbl_hi.off = 0x017DF8;
        r.FMAP_cameraDescTbl_lo.off = 0x017E00;
        r.FMAP_bgColorR_hi.off = 0x017E5C;
        r.FMAP_bgColorR_lo.off = 0x017E74;
        r.FMAP_bgColorG_hi.off = 0x017E70;
        r.FMAP_bgColorG_lo.off = 0x017E80;
        r.FMAP_bgColorB_hi.off = 0x017E7C;
        r.FMAP_bgColorB_lo.off = 0x017E88;
        // The three reset pairs are interleaved in different orders: the _hi halves run B, C, A
        // and the _lo halves A, B, C.
        r.FMAP_sceneResetA_hi.off = 0x0180D4;
        r.FMAP_sceneResetA_lo.off = 0x0180DC;
        r.FMAP_sceneResetB_hi.off = 0x0180B8;
        r.FMAP_sceneResetB_lo.off = 0x0180E0;
        r.FMAP_sceneResetC_hi.off = 0x0180C4;
        r.FMAP_sceneResetC_lo.off = 0x0180E4;
        r.FMAP_modelSlotBits_hi.off = 0x018094;
        r.FMAP_modelSlotBits_lo.off = 0x0180A0;
        // The slot counts come from the delete functions, not from the set-up: this _hi is 0x34
        // past FMAP_B3D_DelModel, and the texture dictionary's is 0x34 past its own delete
        // function. Particles have slot bits but no count row in this block.
        r.FMAP_modelSlotCount_hi.off = 0x01859C;
        r.FMAP_modelSlotCount_lo.off = 0x0185A8;
        r.FMAP_particleSlotBits_hi.off = 0x018100;
        r.FMAP_particleSlotBits_lo.off = 0x018108;
        r.FMAP_texDictSlotBits_hi.off = 0x018128;
        r.FMAP_texDictSlotBits_lo.off = 0x018130;
        r.FMAP_texDictSlotCount_hi.off = 0x018934;
        r.FMAP_texDictSlotCount_lo.off = 0x018940;
        r.FMAP_animSlotBits_hi.off = 0x018150;
        r.FMAP_animSlotBits_lo.off = 0x018158;
        r.FMAP_animSlotCount_hi.off = 0x018AE8;
        r.FMAP_animSlotCount_lo.off = 0x018AF4;
    }
    {
        FieldAreaRows& r = t;
        r.FMAP_setupArea.off = 0x013CB8;
        r.FMAP_setupAreaModel.off = 0x0116A0;
        // The one pair of this block that stands in FMAP_setupAreaModel's stretch, 0x380 past its
        // start. The others lie past FMAP_setupArea at 0x13CB8.
        r.FMAP_kageTbl_hi.off = 0x011A20;
        r.FMAP_kageTbl_lo.off = 0x011A34;
        r.FMAP_nameModelHdr_hi.off = 0x013CEC;
        r.FMAP_nameModelHdr_lo.off = 0x013D24;
        r.FMAP_nameNoChunkA_hi.off = 0x013D30;
        r.FMAP_nameNoChunkA_lo.off = 0x013D3C;
        r.FMAP_nameNoChunkB_hi.off = 0x013D48;
        r.FMAP_nameNoChunkB_lo.off = 0x013D54;
        r.FMAP_nameBufA_hi.off = 0x013D60;
        r.FMAP_nameBufA_lo.off = 0x013D6C;
        r.FMAP_nameBufB_hi.off = 0x013DD4;
        r.FMAP_nameBufB_lo.off = 0x013DE0;
        r.FMAP_entryBufA_hi.off = 0x013D74;
        r.FMAP_entryBufA_lo.off = 0x013D7C;
        r.FMAP_entryBufB_hi.off = 0x013DE8;
        r.FMAP_entryBufB_lo.off = 0x013DF0;
        // The two _bytes rows hold a number, 0x100 or 256, and not a place in the image. They must
        // not be turned into an address or moved along with the offsets around them.
        r.FMAP_entryBufA_bytes.off = 0x100;
        r.FMAP_entryBufB_bytes.off = 0x100;
        r.FMAP_nameList132_hi.off = 0x013EC4;
        r.FMAP_nameList132_lo.off = 0x013ED0;
        r.FMAP_nameModel_hi.off = 0x013EDC;
        r.FMAP_nameModel_lo.off = 0x013EE8;
        r.FMAP_nameNpc_hi.off = 0x01403C;
        r.FMAP_nameNpc_lo.off = 0x014048;
        // The halves are 0x1BC bytes apart, and the places of all the wrap rows lie between them.
        r.FMAP_nameList140_hi.off = 0x014050;
        r.FMAP_nameList140_lo.off = 0x01420C;
        r.FMAP_nameList144_hi.off = 0x014228;
        r.FMAP_nameList144_lo.off = 0x014234;
        r.FMAP_nameFGMap_hi.off = 0x014250;
        r.FMAP_nameFGMap_lo.off = 0x01425C;
        r.FMAP_nameDGMap_hi.off = 0x01428C;
        r.FMAP_nameDGMap_lo.off = 0x014298;
        r.FMAP_nameLFilter_hi.off = 0x0142D0;
        r.FMAP_nameLFilter_lo.off = 0x0142DC;
        r.FMAP_nameSkipA_hi.off = 0x014308;
        r.FMAP_nameSkipA_lo.off = 0x014314;
        r.FMAP_nameSkipB_hi.off = 0x014320;
        r.FMAP_nameSkipB_lo.off = 0x01432C;
        // Each lock pair starts 8 bytes after the _lo half of its name pair: 0x1425C + 8 = 0x14264
        // here, and likewise for the next two locks.
        r.FMAP_fgMapLock_hi.off = 0x014264;
        r.FMAP_fgMapLock_lo.off = 0x014268;
        r.FMAP_dgMapLock_hi.off = 0x0142A0;
        r.FMAP_dgMapLock_lo.off = 0x0142A4;
        r.FMAP_lfilterLock_hi.off = 0x0142E4;
        r.FMAP_lfilterLock_lo.off = 0x0142E8;
        // Four wrap pairs, the maximum and the step for X and for Z, share this one _hi place and
        // differ in their _lo places. A change to the shared value has to be made in all four
        // rows.
        r.FMAP_wrapMaxX_hi.off = 0x014074;
        r.FMAP_wrapMaxX_lo.off = 0x014098;
        r.FMAP_wrapStepX_hi.off = 0x014074;
        r.FMAP_wrapStepX_lo.off = 0x0140AC;
        // The two add rows share a second _hi place, 0x140A8, with their _lo halves at 0x140D8 and
        // 0x14140.
        r.FMAP_wrapAddX_hi.off = 0x0140A8;
        r.FMAP_wrapAddX_lo.off = 0x0140D8;
        r.FMAP_wrapMaxZ_hi.off = 0x014074;
        r.FMAP_wrapMaxZ_lo.off = 0x014104;
        r.FMAP_wrapStepZ_hi.off = 0x014074;
        r.FMAP_wrapStepZ_lo.off = 0x014118;
        r.FMAP_wrapAddZ_hi.off = 0x0140A8;
        r.FMAP_wrapAddZ_lo.off = 0x014140;
    }
    {
        FieldCondRows& r = t;
        // Starts 0x38 bytes after the last suffixed entry of FMAP_TaskMain at 0x17458, so that
        // entry's code can be no longer than that.
        r.FMAP_ChkEventCond.off = 0x017490;
    }
    {
        FieldCollisionRows& r = t;
        r.FMAP_getPolyHeight.off = 0x006D98;
        r.FMAP_chkInPoly.off = 0x006DD0;
        r.FMAP_chkObjAtari.off = 0x006B58;
        r.FMAP_chkMapAtari.off = 0x006EC8;
        // Only 0x20 bytes separate this start from FMAP_IdoHoseiSub, which leaves room for eight
        // 4-byte instructions.
        r.FMAP_IdoHosei.off = 0x007A10;
        r.FMAP_IdoHoseiSub.off = 0x007A30;
        // Stands 0x5C0 past FMAP_IdoHoseiSub, with both halves in adjacent words.
        r.FMAP_slideAngleTbl_hi.off = 0x007FF0;
        r.FMAP_slideAngleTbl_lo.off = 0x007FF4;
    }
    {
        FieldTerrainRows& r = t;
        // The lengths registered in terrain.cpp check these starts: 0x82C0 + 628 = 0x8534, and the
        // next function begins at 0x8538, the next multiple of 8.
        r.FMAP_GetTikeiZokusei.off = 0x0082C0;
        r.FMAP_GetTikeiPoly.off = 0x008538;
        r.FMAP_getTikeiKind.off = 0x0087C8;
        r.FMAP_GetPlayerTikei.off = 0x0087F8;
        r.FMAP_GetPlayerIriguchiPosition.off = 0x008838;
        // The last of the terrain run: 0x8938 + 304 = 0x8A68, which is exactly where
        // FMAP_initEventArea starts.
        r.FMAP_GetSavePointPosition.off = 0x008938;
        // Stands 0x10 past FMAP_getTikeiKind. The body reads this table for attributes 0 to 11;
        // from 12 on it subtracts 4 instead, so 12 gives 8 without a table read.
        r.FMAP_tikeiKindTbl_hi.off = 0x0087D8;
        r.FMAP_tikeiKindTbl_lo.off = 0x0087DC;
    }
    {
        FieldPlayerRows& r = t;
        r.FMAP_PlayerWorkGet.off = 0x004B10;
        r.FMAP_PlayerSet.off = 0x004B20;
        r.FMAP_ChengSet.off = 0x004B60;
        r.FMAP_ChengGet.off = 0x004C10;
        r.FMAP_PlayerMode.off = 0x004C60;
        r.FMAP_CameraMode.off = 0x005280;
        r.FMAP_CameraAngle.off = 0x005298;
        r.FMAP_CameraAngle2.off = 0x0052D0;
        // The same value as FMAP_PlayerMode, because the _hi half is that function's first word.
        r.FMAP_playerMode_hi.off = 0x004C60;
        r.FMAP_playerMode_lo.off = 0x004C68;
    }
    {
        FieldCameraRows& r = t;
        r.FMAP_CameraMain.off = 0x0154A0;
        r.FMAP_NomalCamera.off = 0x015528;
        r.FMAP_AngleCamera.off = 0x016188;
        r.FMAP_CameraLimitInit.off = 0x01A060;
        r.FMAP_VectorProject.off = 0x01A1E0;
        r.FMAP_CameraLimitHosei.off = 0x01A258;
        r.FMAP_CameraZoomSet.off = 0x01A4E0;
        // Entries inside FMAP_AngleCamera: 0x16188 + 0x80 = 0x16208. From _c0 to _f0 they are 8
        // bytes apart, so two instructions fit between one and the next.
        r.FMAP_AngleCamera_80.off = 0x016208;
        r.FMAP_AngleCamera_c0.off = 0x016248;
        r.FMAP_AngleCamera_c8.off = 0x016250;
        r.FMAP_AngleCamera_d0.off = 0x016258;
        r.FMAP_AngleCamera_d8.off = 0x016260;
        r.FMAP_AngleCamera_e0.off = 0x016268;
        r.FMAP_AngleCamera_e8.off = 0x016270;
        r.FMAP_AngleCamera_f0.off = 0x016278;
        r.FMAP_AngleCamera_100.off = 0x016288;
        r.FMAP_CameraPresetTbl_hi.off = 0x0162E4;
        r.FMAP_CameraPresetTbl_lo.off = 0x0162EC;
        r.FMAP_CameraStepAngleTbl_hi.off = 0x0164AC;
        r.FMAP_CameraStepAngleTbl_lo.off = 0x0164B4;
        r.FMAP_CameraClipTbl_hi.off = 0x01670C;
        r.FMAP_CameraClipTbl_lo.off = 0x016714;
        r.FMAP_CameraRefVec_hi.off = 0x016598;
        r.FMAP_CameraRefVec_lo.off = 0x0165B0;
        // The only pair of this block that stands in FMAP_NomalCamera's stretch, 0x5A4 past its
        // start; the others lie past FMAP_AngleCamera.
        r.FMAP_CameraUpVec_hi.off = 0x015ACC;
        r.FMAP_CameraUpVec_lo.off = 0x015AD4;
        // Stands 0xA4 past FMAP_AngleCamera, between the _80 and _c0 entries.
        r.FMAP_CameraBodyJumpTbl_hi.off = 0x01622C;
        r.FMAP_CameraBodyJumpTbl_lo.off = 0x016234;
    }
    {
        FieldEncountRows& r = t;
        r.FMAP_EncountStep.off = 0x005EC0;
        r.FMAP_Encount.off = 0x0059D8;
        r.FMAP_EncountTeam.off = 0x005A60;
        r.FMAP_EncountChk.off = 0x005C68;
        r.FMAP_EncountHendou.off = 0x005D80;
        r.FMAP_EncountRitsu.off = 0x005DF8;
        r.FMAP_EncountRand.off = 0x005E18;
        r.FMAP_EncountSetFlag.off = 0x005E70;
        r.FMAP_EncountReset.off = 0x005E80;
        r.FMAP_EncountLevelChk.off = 0x006A28;
        // The halves stand 0x2C and 0x38 past FMAP_EncountLevelChk, the last function of this
        // group in the image.
        r.FMAP_enemyLevelTbl_hi.off = 0x006A54;
        r.FMAP_enemyLevelTbl_lo.off = 0x006A60;
    }
    {
        FieldEventAreaRows& r = t;
        // FMAP_clearEventArea at 0x8E40 lies between this function and the next one listed, but
        // its row is in the main block.
        r.FMAP_initEventArea.off = 0x008A68;
        r.FMAP_IventTriggerChk.off = 0x008EB0;
        r.FMAP_getDoorChunk.off = 0x009500;
        r.FMAP_sakiyomiAreaObj.off = 0x009700;
        r.FMAP_IventTalkChk.off = 0x009808;
        r.FMAP_IventAtariChk.off = 0x009EB0;
        // Both talk vectors use the _hi place 0x98D4. Only the _lo places, 0x9968 and 0x9A58, tell
        // them apart.
        r.FMAP_talkVec0_hi.off = 0x0098D4;
        r.FMAP_talkVec0_lo.off = 0x009968;
        r.FMAP_talkVec1_hi.off = 0x0098D4;
        r.FMAP_talkVec1_lo.off = 0x009A58;
        // Stands in FMAP_IventTriggerChk's stretch, 0x498 past its start, with 0x84 bytes between
        // the halves.
        r.FMAP_gimmickFlags_hi.off = 0x009348;
        r.FMAP_gimmickFlags_lo.off = 0x0093CC;
    }
    {
        FieldAnimRows& r = t;
        r.FMAP_getMotionNo.off = 0x013488;
        r.FMAP_updateAnimeState.off = 0x013550;
        r.FMAP_setAnimeBlend.off = 0x013A68;
        r.FMAP_getFreeObjSlots.off = 0x014368;
        r.FMAP_motionSetTbl_hi.off = 0x0134F0;
        r.FMAP_motionSetTbl_lo.off = 0x0134F8;
        // The chara table's _hi comes one word before the motion set's, yet its _lo comes 0x20
        // after the other's. Swapping the _lo rows would mix up two tables that are both looked up
        // past FMAP_getMotionNo.
        r.FMAP_charaMotionSetTbl_hi.off = 0x0134EC;
        r.FMAP_charaMotionSetTbl_lo.off = 0x013518;
        // The blend table's halves lie past FMAP_setAnimeBlend by 0xE0 and 0xE8, while the file
        // table's below lie past FMAP_updateAnimeState.
        r.FMAP_motionBlendTbl_hi.off = 0x013B48;
        r.FMAP_motionBlendTbl_lo.off = 0x013B50;
        r.FMAP_motionFileTbl_hi.off = 0x013664;
        r.FMAP_motionFileTbl_lo.off = 0x01366C;
    }
    {
        FieldExecRows& r = t;
        r.FMAP_execSceneModelCmd.off = 0x011D10;
        r.FMAP_execSceneModelAll.off = 0x012FB0;
        r.FMAP_execSceneModelCmd_290.off = 0x011FA0;
        r.FMAP_execSceneModelCmd_4b8.off = 0x0121C8;
        r.FMAP_execSceneModelCmd_66c.off = 0x01237C;
        r.FMAP_execSceneModelCmd_67c.off = 0x01238C;
        r.FMAP_modelKindJumpTbl_hi.off = 0x011F84;
        r.FMAP_modelKindJumpTbl_lo.off = 0x011F8C;
        // Equal to the _290 entry, since 0x11D10 + 0x290 = 0x11FA0: the word at that entry is also
        // this pair's _hi half. Both rows are needed, one as a place in the code and one for
        // pair().
        r.FMAP_sceneModelIdFlags_hi.off = 0x011FA0;
        r.FMAP_sceneModelIdFlags_lo.off = 0x011FA4;
        r.FMAP_sceneModelFreeze_hi.off = 0x011D84;
        r.FMAP_sceneModelFreeze_lo.off = 0x011D88;
        r.FMAP_effParamTbl3_hi.off = 0x012010;
        r.FMAP_effParamTbl3_lo.off = 0x012024;
        r.FMAP_effParamTbl4_hi.off = 0x012250;
        r.FMAP_effParamTbl4_lo.off = 0x012260;
        r.FMAP_loopCentre_hi.off = 0x011E7C;
        r.FMAP_loopCentre_lo.off = 0x011E84;
    }
    {
        FieldSlotRows& r = t;
        // The suffixed entries below are measured from here: 0x14A20 + 0x3AC = 0x14DCC for the
        // last of them.
        r.FMAP_setObjSlot.off = 0x014A20;
        r.FMAP_setObjSlotFile.off = 0x0149C8;
        r.FMAP_setObjSlotFileArg.off = 0x014998;
        r.FMAP_setObjSlotVrek.off = 0x0149F0;
        r.FMAP_delSceneModel.off = 0x0131D8;
        r.FMAP_freeObjSlotAll.off = 0x014EE8;
        r.FMAP_streamWorldCell.off = 0x015010;
        r.FMAP_setObjSlot_9c.off = 0x014ABC;
        r.FMAP_setObjSlot_e4.off = 0x014B04;
        r.FMAP_setObjSlot_114.off = 0x014B34;
        r.FMAP_setObjSlot_2b8.off = 0x014CD8;
        r.FMAP_setObjSlot_2c4.off = 0x014CE4;
        r.FMAP_setObjSlot_3ac.off = 0x014DCC;
        // A second function's entries start here, measured from FMAP_delSceneModel: 0x131D8 + 0x5C
        // = 0x13234.
        r.FMAP_delSceneModel_5c.off = 0x013234;
        r.FMAP_delSceneModel_108.off = 0x0132E0;
        r.FMAP_delSceneModel_194.off = 0x01336C;
        r.FMAP_delSceneModel_294.off = 0x01346C;
        // Stands 0x80 past FMAP_setObjSlot, before its _9c entry. The delete table's _hi is
        // likewise 0x40 past FMAP_delSceneModel, before its _5c entry.
        r.FMAP_objSlotReqJumpTbl_hi.off = 0x014AA0;
        r.FMAP_objSlotReqJumpTbl_lo.off = 0x014AA8;
        r.FMAP_vrekSlotMark_hi.off = 0x014D9C;
        r.FMAP_vrekSlotMark_lo.off = 0x014DA0;
        r.FMAP_delModelJumpTbl_hi.off = 0x013218;
        r.FMAP_delModelJumpTbl_lo.off = 0x013220;
    }
    {
        FieldVrekRows& r = t;
        // This group lies in two stretches: the three functions over the loader end at 0x18C80 +
        // 272 = 0x18D90, and the free and reload functions run from 0x5390.
        r.FMAP_LDVREK_SetModel.off = 0x018B38;
        r.FMAP_LDVREK_RemoveModel.off = 0x018C10;
        r.FMAP_LDVREK_LightModelDisp.off = 0x018C80;
        r.FMAP_VrekFree.off = 0x0058C8;
        r.FMAP_VrekReload.off = 0x005390;
        r.FMAP_VrekReloadProc.off = 0x005640;
        r.FMAP_chkVrekReloadIsEnd.off = 0x005818;
        r.FMAP_vrekReloadTbl_hi.off = 0x0053D0;
        r.FMAP_vrekReloadTbl_lo.off = 0x0053DC;
        r.FMAP_vrekEyeLightTbl_hi.off = 0x00567C;
        r.FMAP_vrekEyeLightTbl_lo.off = 0x005684;
        // The four per-slot tables all have their places in FMAP_LDVREK_SetModel, from 0x18BA4 to
        // 0x18BD4, with the halves interleaved. The remove and light functions reach their tables
        // through the same rows.
        r.FMAP_vrekUnitTbl_hi.off = 0x018BA4;
        r.FMAP_vrekUnitTbl_lo.off = 0x018BB0;
        r.FMAP_vrekFlagTbl_hi.off = 0x018BAC;
        r.FMAP_vrekFlagTbl_lo.off = 0x018BC4;
        r.FMAP_vrekLightTbl_hi.off = 0x018BC0;
        r.FMAP_vrekLightTbl_lo.off = 0x018BD4;
        r.FMAP_vrekSetResultTbl_hi.off = 0x018BA8;
        r.FMAP_vrekSetResultTbl_lo.off = 0x018BB8;
    }
    {
        FieldPrefetchRows& r = t;
        r.FMAP_sakiyomi_open.off = 0x0196F8;
        r.FMAP_sakiyomi_close.off = 0x019740;
        r.FMAP_sakiyomi_closeIsEnd.off = 0x0197A0;
        r.FMAP_sakiyomiClear.off = 0x0197B0;
        r.FMAP_sakiyomiStep.off = 0x019808;
        r.FMAP_sakiyomiTask.off = 0x019A58;
        r.FMAP_sakiyomiRegist.off = 0x019B68;
        r.FMAP_readCancel.off = 0x019C80;
        r.FMAP_readCancelAll.off = 0x019E28;
        // The _hi half is the second word of FMAP_sakiyomi_open, 4 bytes past its start.
        r.FMAP_sakiyomiTaskAddr_hi.off = 0x0196FC;
        r.FMAP_sakiyomiTaskAddr_lo.off = 0x019708;
    }
    {
        FieldEffReleaseRows& r = t;
        r.FMAP_updateAreaEffect.off = 0x013028;
    }
    {
        FieldDiscRows& r = t;
        r.FMAP_DISC_RegistReadFile.off = 0x019388;
        r.FMAP_DISC_CancelInit.off = 0x019420;
        r.FMAP_DISC_CancelMain.off = 0x019470;
        r.FMAP_DISC_ReadCancelIsEnd.off = 0x019548;
        r.FMAP_DISC_ReadCancel.off = 0x0195A8;
        // The wait and run pairs stand in FMAP_DISC_ReadCancel's stretch, the wait's _lo 0xE0 past
        // its start, after both halves of the run pair.
        r.FMAP_DISC_cancelWait_hi.off = 0x0195F4;
        r.FMAP_DISC_cancelWait_lo.off = 0x019688;
        r.FMAP_DISC_cancelRun_hi.off = 0x019608;
        r.FMAP_DISC_cancelRun_lo.off = 0x019610;
        // Stands 0xC past FMAP_DISC_RegistReadFile, away from the two cancel pairs above.
        r.FMAP_DISC_cancelFile_hi.off = 0x019394;
        r.FMAP_DISC_cancelFile_lo.off = 0x0193A4;
    }
    {
        NpcIdRows& r = t;
        r.FMAP_ChkID.off = 0x00A6B0;
        // finish_robot in vrek_models.cpp calls this with the area's NPC list and sets a movement
        // script only when the result is not 0.
        r.FMAP_SerchChunkID.off = 0x00F4B8;
        r.FMAP_SerchModelID.off = 0x00F600;
        r.FMAP_getMapAreaNo.off = 0x00A7D8;
        r.FMAP_getFmapNo.off = 0x00A8B0;
        r.FMAP_getCokpitID.off = 0x011518;
    }
    {
        NpcRecRows& r = t;
        r.FMAP_getNpcData.off = 0x00F6F0;
        r.FMAP_setNpcDisp.off = 0x00F788;
        r.FMAP_setNpcLink.off = 0x00F7D0;
        r.FMAP_setNpcXYZ.off = 0x00F818;
        r.FMAP_setNpcXZ.off = 0x00F858;
        r.FMAP_setNpcY.off = 0x00F898;
        r.FMAP_setNpcZmode.off = 0x00F8C0;
        r.FMAP_getNpcXYZ.off = 0x00F908;
        r.FMAP_setNpcRoteto.off = 0x00F968;
        r.FMAP_setNpcRotetoY.off = 0x00F9A0;
        r.FMAP_calcNpcRotetoYV.off = 0x00F9C8;
        r.FMAP_calcNpcRotetoYR.off = 0x00FA98;
        r.FMAP_getNpcRoteto.off = 0x00FB10;
        r.FMAP_getNpcRoteto2.off = 0x00FB70;
        r.FMAP_setNpcAnime.off = 0x00FCE0;
        r.FMAP_getNpcAnime.off = 0x00FD60;
        r.FMAP_chkNpcAnimeIsEnd.off = 0x00FD98;
        r.FMAP_setNpcModel.off = 0x00FDD0;
        r.FMAP_getNpcModel.off = 0x00FE10;
        r.FMAP_chkNpcLoadIsEnd.off = 0x00FE40;
        r.FMAP_chkNpcAtari.off = 0x00FEB8;
        // Lower in the image than the rest of the group, at 0xF318, ahead of the two search
        // functions at 0xF4B8 and 0xF600.
        r.FMAP_NpcDelete.off = 0x00F318;
    }
    {
        NpcEventRows& r = t;
        r.FMAP_IventChk.off = 0x00A620;
        r.FMAP_IventOpenDoor.off = 0x00A9D0;
        r.FMAP_IventCloseDoor.off = 0x00AB88;
        r.FMAP_IventOpenDoor2.off = 0x00AD28;
        r.FMAP_IventOpenBox.off = 0x00ADB0;
        r.FMAP_IventCloseBox.off = 0x00AE70;
    }
    {
        LoopSoundRows& r = t;
        // The two sound functions fill the gap between FMAP_getFmapNo at 0xA8B0 and
        // FMAP_IventOpenDoor at 0xA9D0, although both neighbours are in other groups.
        r.FMAP_playLoopSound.off = 0x00A940;
        r.FMAP_stopLoopSound.off = 0x00A988;
    }
    {
        ElevatorRows& r = t;
        r.FMAP_IventMoveElevator.off = 0x00AEF8;
        r.FMAP_IventStatElevator.off = 0x00B0F0;
    }
    {
        NpcStepRows& r = t;
        r.FMAP_NpcStep.off = 0x00D3C8;
        // The entries are far into a long function: 0xD3C8 + 0x16B8 = 0xEA80. The last, at 0xEC90,
        // leaves 0x550 bytes to the start of FMAP_NpcStepAll.
        r.FMAP_NpcStep_16b8.off = 0x00EA80;
        r.FMAP_NpcStep_16d0.off = 0x00EA98;
        r.FMAP_NpcStep_16e8.off = 0x00EAB0;
        r.FMAP_NpcStep_1714.off = 0x00EADC;
        r.FMAP_NpcStep_1728.off = 0x00EAF0;
        r.FMAP_NpcStep_1740.off = 0x00EB08;
        r.FMAP_NpcStep_1764.off = 0x00EB2C;
        r.FMAP_NpcStep_17fc.off = 0x00EBC4;
        r.FMAP_NpcStep_18c8.off = 0x00EC90;
    }
    {
        NpcStepAllRows& r = t;
        r.FMAP_NpcStepAll.off = 0x00F1E0;
    }
    {
        NpcScriptRows& r = t;
        r.FMAP_getIdoNextCmd.off = 0x00FF08;
        r.FMAP_setIdoScriptOff.off = 0x00FF58;
        // finish_robot calls this with a script number and an NPC id, such as 12490 and 1094 for
        // the first party unit.
        r.FMAP_setIdoScript.off = 0x010070;
        r.FMAP_NpcIdoScriptExec.off = 0x0101A0;
        r.FMAP_PreloadScriptObj.off = 0x0109E0;
        // Five entries in the last 0x24 bytes of FMAP_getIdoNextCmd: 0xFF08 + 0x2C = 0xFF34 is the
        // first, and the last at 0xFF50 is 8 bytes short of the next function.
        r.FMAP_getIdoNextCmd_2c.off = 0x00FF34;
        r.FMAP_getIdoNextCmd_34.off = 0x00FF3C;
        r.FMAP_getIdoNextCmd_3c.off = 0x00FF44;
        r.FMAP_getIdoNextCmd_44.off = 0x00FF4C;
        r.FMAP_getIdoNextCmd_48.off = 0x00FF50;
    }
    {
        NpcMoveCmdRows& r = t;
        r.FMAP_setNpcLookAtNpc.off = 0x010BB8;
        r.FMAP_setNpcLookAtNpc2.off = 0x010D38;
        r.FMAP_setNpcLookAtPos.off = 0x010F40;
        r.FMAP_setNpcLook.off = 0x011040;
        // There are 16 bytes up to the next function, room for four instructions;
        // FMAP_chkNpcMoveIsEnd has the same room.
        r.FMAP_chkNpcLookAtIsEnd.off = 0x0110F8;
        r.FMAP_setNpcMoveXZ.off = 0x011108;
        r.FMAP_setNpcSlidXZ.off = 0x011168;
        r.FMAP_setNpcShiftXYZ.off = 0x0111D8;
        r.FMAP_setNpcMoveNPC.off = 0x011308;
        r.FMAP_setNpcStop.off = 0x011338;
        r.FMAP_chkNpcMoveIsEnd.off = 0x011358;
        r.FMAP_setNpcMoveOFF.off = 0x011368;
        r.FMAP_setNpcMoveAUTO.off = 0x0114F8;
        r.FMAP_chkNpcIdoHosei.off = 0x010B38;
    }
    {
        NpcFollowRows& r = t;
        r.FMAP_setNpcFollowOnNpc.off = 0x01DE48;
        r.FMAP_setNpcFollowOffNpc.off = 0x01DE70;
        r.FMAP_chkNpcFollowIsEnd.off = 0x01DE90;
        r.FMAP_NpcFollowInit.off = 0x01DEE8;
        r.FMAP_chkNpcFollow.off = 0x01DF28;
        r.FMAP_NpcFollowOn.off = 0x01DF88;
        r.FMAP_NpcFollowOff.off = 0x01E050;
    }
    {
        NpcNeckRows& r = t;
        r.FMAP_NpcNeckLookUpdate.off = 0x01E0C0;
        r.FMAP_NpcNeckCallback.off = 0x01E498;
    }
    {
        PadMoveRows& r = t;
        r.FMAP_getHoukouKeyVector.off = 0x00B310;
        r.FMAP_calcCameraMatrix.off = 0x00B548;
        r.FMAP_calcCameraMatrix2.off = 0x00B738;
        r.FMAP_MoveVectorCamera_calc.off = 0x00B918;
        r.FMAP_MoveVectorCamera.off = 0x00B990;
        // The lowest of the group at 0xB110, listed last; the others start at 0xB310.
        r.FMAP_MoveVectorCamera_chk.off = 0x00B110;
    }
    {
        AngleRows& r = t;
        r.FMAP_calcVectorAngle.off = 0x00D030;
        r.FMAP_AngleDiff.off = 0x00D158;
        r.FMAP_AngleTurnTo.off = 0x00D258;
        // The three sway functions lie well below the angle functions, from 0xB9D8, and the ship
        // and player control functions stand between the two sets.
        r.FMAP_ShipSwayOffset.off = 0x00B9D8;
        r.FMAP_ShipSwayStart.off = 0x00BC30;
        r.FMAP_ShipSwayStop.off = 0x00BC78;
    }
    {
        PlayerControlRows& r = t;
        r.FMAP_PlayerControl.off = 0x00C518;
    }
    {
        ShipControlRows& r = t;
        r.FMAP_ShipControl.off = 0x00BCA0;
        // Measured from the ship control's start: 0xBCA0 + 0x140 = 0xBDE0. The last entry at
        // 0xC418 is 0x100 bytes before FMAP_PlayerControl.
        r.FMAP_ShipControl_140.off = 0x00BDE0;
        r.FMAP_ShipControl_1f4.off = 0x00BE94;
        r.FMAP_ShipControl_4c0.off = 0x00C160;
        r.FMAP_ShipControl_5f0.off = 0x00C290;
        r.FMAP_ShipControl_6e0.off = 0x00C380;
        r.FMAP_ShipControl_778.off = 0x00C418;
    }
    {
        EventObjRows& r = t;
        r.FMAP_PreloadObj.off = 0x01A828;
        r.FMAP_CreateObj.off = 0x01ABB0;
        r.FMAP_CreateObjExec.off = 0x01AA20;
        r.FMAP_CreateObjStatAll.off = 0x01AC38;
        r.FMAP_countObjSlotRef.off = 0x01AC70;
        r.FMAP_DeleteObj.off = 0x01AE70;
        r.FMAP_PreloadObjCancelAll.off = 0x01B090;
        // Suffixed rows for three functions follow, each measured from its own start: 0x1A828 +
        // 0x58 = 0x1A880 here, 0x1AA20 + 0x50 for FMAP_CreateObjExec and 0x1AE70 + 0x78 for
        // FMAP_DeleteObj.
        r.FMAP_PreloadObj_58.off = 0x01A880;
        r.FMAP_PreloadObj_74.off = 0x01A89C;
        r.FMAP_PreloadObj_88.off = 0x01A8B0;
        r.FMAP_PreloadObj_a4.off = 0x01A8CC;
        r.FMAP_PreloadObj_c4.off = 0x01A8EC;
        r.FMAP_PreloadObj_14c.off = 0x01A974;
        r.FMAP_PreloadObj_1b8.off = 0x01A9E0;
        r.FMAP_PreloadObj_1d8.off = 0x01AA00;
        r.FMAP_CreateObjExec_50.off = 0x01AA70;
        r.FMAP_CreateObjExec_13c.off = 0x01AB5C;
        r.FMAP_CreateObjExec_164.off = 0x01AB84;
        r.FMAP_DeleteObj_78.off = 0x01AEE8;
        r.FMAP_DeleteObj_174.off = 0x01AFE4;
        r.FMAP_DeleteObj_1f0.off = 0x01B060;
    }
    {
        ScenePlaceRows& r = t;
        r.FMAP_setSceneModel.off = 0x01B0B0;
        r.FMAP_setLocateModel.off = 0x01B310;
        r.FMAP_setLocateModelXYZ.off = 0x01B430;
        r.FMAP_setRotetoModelXYZ.off = 0x01B508;
        r.FMAP_setRotetoModelQut.off = 0x01B5E0;
        r.FMAP_setTurnModel1.off = 0x01B6F8;
        r.FMAP_setTurnModel2.off = 0x01B7E8;
        r.FMAP_setTurnModel3.off = 0x01B8C0;
        r.FMAP_setTurnModel4.off = 0x01BA08;
        r.FMAP_statTurnModel.off = 0x01BBB8;
    }
    {
        ModelHandleRows& r = t;
        r.FMAP_MoveAutoOFF.off = 0x01A7E8;
        r.FMAP_MoveAutoON.off = 0x01A808;
        r.FMAP_getCharaALL.off = 0x01CE18;
        // The map effects' rows further down copy this value, so this block has to stay above that
        // one.
        r.FMAP_getModelHandle.off = 0x01CE38;
        r.FMAP_getModelHandle2.off = 0x01CE90;
        r.FMAP_getAnimeHandle.off = 0x01CEF0;
        r.FMAP_CameraClearColor.off = 0x01CF18;
        r.FMAP_setIdoScriptModel.off = 0x01CF38;
        r.FMAP_setEyeLightModel.off = 0x01CF80;
        r.FMAP_getSpeed.off = 0x01D060;
        r.FMAP_setNomalCameraTarget.off = 0x01D098;
    }
    {
        ShipIdRows& r = t;
        // Directly after FMAP_setNomalCameraTarget, which has only 0x10 bytes before this start.
        r.FMAP_getShipID.off = 0x01D0A8;
    }
    {
        SceneMotionRows& r = t;
        r.FMAP_playMotionModel.off = 0x01BC28;
        r.FMAP_playKihonMotionModel.off = 0x01BCE8;
        r.FMAP_seekMotionModel.off = 0x01BDC0;
        r.FMAP_cancelMotionModel.off = 0x01BF40;
        r.FMAP_taikiMotionModel.off = 0x01BFB8;
        r.FMAP_statMotionModel.off = 0x01C048;
        r.FMAP_playNeckModel.off = 0x01C120;
        r.FMAP_cancelNeckModel.off = 0x01C288;
        r.FMAP_statNeckModel.off = 0x01C2D8;
    }
    {
        SceneMoveRows& r = t;
        r.FMAP_setWalkModel.off = 0x01C390;
        r.FMAP_setRunModel.off = 0x01C4B0;
        r.FMAP_setFlyModel.off = 0x01C5D0;
        r.FMAP_setFlyModel4.off = 0x01C788;
        r.FMAP_statMoveModel.off = 0x01C8F0;
        r.FMAP_setFaceModel.off = 0x01C960;
        r.FMAP_setKageModel.off = 0x01C9D0;
    }
    {
        FieldSettingRows& r = t;
        r.FMAP_TaskSleepOn.off = 0x01CA58;
        r.FMAP_TaskSleepOff.off = 0x01CA70;
        r.FMAP_DisebleKorijyon.off = 0x01CA88;
        r.FMAP_worldMoveLimitSetup.off = 0x01CB18;
        r.FMAP_worldMoveLimit.off = 0x01CBE8;
        r.FMAP_worldMoveLimitCancel.off = 0x01CC18;
        r.FMAP_worldTimeLimit.off = 0x01CC38;
        r.FMAP_worldTimeLimitCancel.off = 0x01CC90;
        r.FMAP_getCharaIdList.off = 0x01CCA8;
    }
    {
        ShipEventRows& r = t;
        r.FMAP_IventSetTyakuriku.off = 0x01D118;
        r.FMAP_IventStatTyakuriku.off = 0x01D1D0;
        // Not in address order: this function at 0x1D678 comes after the Oriru and Toujyo
        // functions in the image, which run from 0x1D270 to 0x1D5E8. Compare by name when checking
        // the rows.
        r.FMAP_IventSetRiriku.off = 0x01D678;
        r.FMAP_IventStatRiriku.off = 0x01D730;
        r.FMAP_IventSetUtyuido.off = 0x01D7B0;
        r.FMAP_IventStatUtyuido.off = 0x01D908;
        r.FMAP_IventSetOriru.off = 0x01D270;
        r.FMAP_IventStatOriru.off = 0x01D3F8;
        r.FMAP_IventSetToujyo.off = 0x01D460;
        r.FMAP_IventStatToujyo.off = 0x01D5E8;
    }
    {
        MapVrekRows& r = t;
        r.FMAP_mapVrekFree.off = 0x01D988;
        r.FMAP_VREK_close.off = 0x01DA40;
        r.FMAP_getTargetColor.off = 0x01DAC8;
        r.FMAP_chkHaichiCond.off = 0x01DB38;
        r.FMAP_chkShagewki.off = 0x01DB90;
        r.FMAP_CreateCharaObjAll.off = 0x01DD18;
        // Measured from FMAP_chkHaichiCond: 0x1DB38 + 0x34 = 0x1DB6C. The second entry at 0x1DB7C
        // is 0x14 bytes before the next function.
        r.FMAP_chkHaichiCond_34.off = 0x01DB6C;
        r.FMAP_chkHaichiCond_44.off = 0x01DB7C;
    }
    {
        WorldEffectRows& r = t;
        r.FMAP_effect_woldExec.off = 0x01E858;
        // Two runs of five entries, each entry 12 bytes or three instructions after the one
        // before: _56c to _59c, then _5e0 to _610. The first is 0x1E858 + 0x56C = 0x1EDC4.
        r.FMAP_effect_woldExec_56c.off = 0x01EDC4;
        r.FMAP_effect_woldExec_578.off = 0x01EDD0;
        r.FMAP_effect_woldExec_584.off = 0x01EDDC;
        r.FMAP_effect_woldExec_590.off = 0x01EDE8;
        r.FMAP_effect_woldExec_59c.off = 0x01EDF4;
        r.FMAP_effect_woldExec_5e0.off = 0x01EE38;
        r.FMAP_effect_woldExec_5ec.off = 0x01EE44;
        r.FMAP_effect_woldExec_5f8.off = 0x01EE50;
        r.FMAP_effect_woldExec_604.off = 0x01EE5C;
        r.FMAP_effect_woldExec_610.off = 0x01EE68;
    }
    {
        TexScrollRows& r = t;
        r.FMAP_effect_scrollColorExec.off = 0x01F6C8;
        r.FMAP_effect_scrollAlphaExec.off = 0x020050;
    }
    {
        EffectRows& r = t;
        r.FMAP_effect_init.off = 0x0215A0;
        // Lower in the image than the init function above it, 0x213E8 against 0x215A0, and 0x28
        // bytes after the last blink entry.
        r.FMAP_effect_task.off = 0x0213E8;
        r.FMAP_effect_close.off = 0x0216D0;
        r.FMAP_effect_DispOff.off = 0x0217B8;
        r.FMAP_effect_DispOn.off = 0x021898;
        r.FMAP_effect_meffect1Exec.off = 0x021980;
        r.FMAP_effect_meffect1Close.off = 0x021A20;
        r.FMAP_effect_meffect1DispOff.off = 0x021AE0;
        r.FMAP_effect_meffect1DispOn.off = 0x021B28;
        r.FMAP_effect_meffect2Exec.off = 0x021B68;
        r.FMAP_effect_meffect2Close.off = 0x021C58;
        r.FMAP_effect_meffect2DispOff.off = 0x021D18;
        r.FMAP_effect_meffect2DispOn.off = 0x021D58;
    }
    {
        WorldMapEffectRows& r = t;
        r.FMAP_effect_woldVREKalphaStart.off = 0x01F028;
        r.FMAP_effect_woldVREKalpha.off = 0x01EEF0;
        r.FMAP_effect_woldTikeiModel.off = 0x01F070;
        r.FMAP_effect_woldUVInit.off = 0x01E6B0;
        r.FMAP_effect_woldGradInit.off = 0x01F570;
        r.FMAP_effect_woldGradClose.off = 0x01F658;
        r.FMAP_effect_woldGradDispOn.off = 0x01F678;
        r.FMAP_effect_woldGradDispOff.off = 0x01F6A0;
    }
    {
        CameraDriftRows& r = t;
        r.FMAP_effect_town_ev_camera_set.off = 0x01F350;
        r.FMAP_effect_cameraInit.off = 0x01F2E8;
        r.FMAP_effect_cameraExec.off = 0x01F410;
    }
    {
        MapEffectRows& r = t;
        r.FMAP_effect_uvScrollExec.off = 0x020AA8;
        r.FMAP_effect_cycleSpeedExec.off = 0x020D80;
        r.FMAP_effect_alphaPulseExec.off = 0x020C20;
    }
    {
        BlinkEffectRows& r = t;
        r.FMAP_effect_emitterBlinkExec.off = 0x020F28;
        // Measured from the blink function: 0x20F28 + 0x100 = 0x21028. The spacing is uneven, 0xB0
        // to 0xC0 bytes, so an entry cannot be worked out from its neighbours.
        r.FMAP_effect_emitterBlinkExec_100.off = 0x021028;
        r.FMAP_effect_emitterBlinkExec_1b8.off = 0x0210E0;
        r.FMAP_effect_emitterBlinkExec_278.off = 0x0211A0;
        r.FMAP_effect_emitterBlinkExec_330.off = 0x021258;
        r.FMAP_effect_emitterBlinkExec_3e8.off = 0x021310;
        r.FMAP_effect_emitterBlinkExec_498.off = 0x0213C0;
    }
    {
        EffectRefRows& r = t;
        r.maddr2ptr.off = 0x021D98;
        // Has 8 bytes up to nextmref, the same room as FMAP_chkNullAddress has in the heap rows.
        r.isnullref.off = 0x021DD8;
        r.nextmref.off = 0x021DE0;
        r.insertmref.off = 0x021E00;
        r.removemref.off = 0x021E68;
    }
    {
        // The map effects' functions the NPC and field-effect code calls.
        MeffectRows& r = t;
        r.regist.off = 0x045D68;
        r.sozai_get_stat.off = 0x045E90;
        r.effect_start.off = 0x046448;
        // Copied from the NPC rows so that both groups name one address and cannot drift apart. It
        // must run after the model handle block, which sets the value.
        r.get_work.off = 0x0464D8;
        // The NPC code's function the map effects call.
        r.get_model_handle.off = static_cast<const NpcRows&>(t).FMAP_getModelHandle.off;
    }
    {
        // The map event system's functions the NPC code calls.
        EventRows& r = t;
        r.HFaceAnimGetBuf.off = 0x045190;
        r.HFaceAnimGetAnimDuration.off = 0x0451A8;
        r.EVPF_PachiGetHandle.off = 0x058860;
        r.EVPF_PachiCharaFaceStart.off = 0x058670;
        // The lowest offset among the rows written out here, far from the event functions above
        // it, which start at 0x45190.
        r.FMAP_QuatToEuler.off = 0x004578;
    }
    {
        MapMainRows& r = t;
        r.CharaHaichiCheck.off = 0x034278;
    }
    // Assigning through the base reference replaces the whole map menu part and leaves the other
    // groups as set. A menu row assigned above this line would be lost.
    static_cast<MapMenuRows&>(t) = map_menu_offsets(0);
    return t;
}();

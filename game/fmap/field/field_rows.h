// The field-map engine's rows: every function, label, global and table
// its code uses, one struct per area, each row named once. The offsets of
// the field-map image are entered in game/fmap/fmap_offsets.h; the town and
// third map images carry the same code at offsets not known yet.
//
// A global is reached through one relocated pair of instruction words of
// the image (any pair that carries its address serves): NAME_hi is the
// lui, NAME_lo the low half. A label NAME_<distance> lies inside NAME.
#pragma once
#include "game/fmap/map_images.h"
#include "game/guest.h"

// The field task and its work record.
struct FieldTaskRows {
    // The default initializer gives a row only its name string, and the compiler does not compare
    // that string with the member's name, so a rename has to change both. Labels spell the two
    // differently: the member ends in _78 where the string says +0x78.
    Off FMAP_TaskOpen{"FMAP_TaskOpen"};
    Off FMAP_TaskInit{"FMAP_TaskInit"};
    Off FMAP_TaskStatusChk{"FMAP_TaskStatusChk"};
    Off FMAP_TaskClose{"FMAP_TaskClose"};
    Off FMAP_TaskSuspend{"FMAP_TaskSuspend"};
    Off FMAP_TaskSleep{"FMAP_TaskSleep"};
    Off FMAP_TaskWakeup{"FMAP_TaskWakeup"};
    // The mode byte of FMAP_TaskWork is a set of bits, several of which can be on at once:
    // MODE_HIDDEN with MODE_GIMMICK gives 0x18. Writing a single MODE_ value over the whole byte
    // would drop the others.
    Off FMAP_TaskModeSet{"FMAP_TaskModeSet"};
    Off FMAP_TaskModeReset{"FMAP_TaskModeReset"};
    Off FMAP_TaskPad{"FMAP_TaskPad"};
    Off FMAP_TaskTrg{"FMAP_TaskTrg"};
    Off FMAP_TaskDispOff{"FMAP_TaskDispOff"};
    Off FMAP_TaskDispOn{"FMAP_TaskDispOn"};
    Off FMAP_initMapData{"FMAP_initMapData"};
    // This pair gives the address of the pointer variable, not the record. fmap_task_rec loads one
    // word there, and fmap_task_work then loads the word at record + 4. With no field task the
    // first word is 0 and the second load would read address 4, so the record is tested before the
    // work is used.
    Off FMAP_taskRecPtr_hi{"FMAP_taskRecPtr lui"};
    // On MIPS the low half is signed when an addiu, load or store takes it, so the lui half is one
    // higher whenever bit 15 of the low half is set. The address 0x348010 splits into 0x35 and
    // 0x8010, because 0x350000 - 0x7FF0 = 0x348010. Both rows must therefore come from the same
    // address.
    Off FMAP_taskRecPtr_lo{"FMAP_taskRecPtr low half"};
    // The block headers start 4K bytes into this area, K being the work's chunkHandleCount. With K
    // = 256 the first header is at area + 1024 and its data at area + 1036, and the prev and next
    // offsets count from area + 1024, not from this address.
    Off FMAP_mapDataArea_hi{"FMAP_mapDataArea lui"};
    Off FMAP_mapDataArea_lo{"FMAP_mapDataArea low half"};
    // Records are 132 bytes apart, so record 3 starts at +396. A slot owns a record when its inUse
    // byte is exactly 77, not merely nonzero.
    Off FMAP_vrekModelRecTbl_hi{"FMAP_vrekModelRecTbl lui"};
    Off FMAP_vrekModelRecTbl_lo{"FMAP_vrekModelRecTbl low half"};
    Off FMAP_vrekSlotTblA_hi{"FMAP_vrekSlotTblA lui"};
    Off FMAP_vrekSlotTblA_lo{"FMAP_vrekSlotTblA low half"};
    Off FMAP_vrekSlotTblB_hi{"FMAP_vrekSlotTblB lui"};
    Off FMAP_vrekSlotTblB_lo{"FMAP_vrekSlotTblB low half"};
    Off FMAP_encountTeam_hi{"FMAP_encountTeam lui"};
    Off FMAP_encountTeam_lo{"FMAP_encountTeam low half"};
    Off FMAP_neckSlotTbl_hi{"FMAP_neckSlotTbl lui"};
    Off FMAP_neckSlotTbl_lo{"FMAP_neckSlotTbl low half"};
    Off FMAP_TaskMainAddr_hi{"FMAP_TaskMainAddr lui"};
    Off FMAP_TaskMainAddr_lo{"FMAP_TaskMainAddr low half"};
    Off FMAP_sceneIdx_hi{"FMAP_sceneIdx lui"};
    Off FMAP_sceneIdx_lo{"FMAP_sceneIdx low half"};
};
// The field main task.
struct FieldMainRows {
    Off FMAP_TaskMain{"FMAP_TaskMain"};
    Off FMAP_ObjSlotInit{"FMAP_ObjSlotInit"};
    Off FMAP_chkModelLoadAll{"FMAP_chkModelLoadAll"};
    Off FMAP_sakiyomi_readIsEnd{"FMAP_sakiyomi_readIsEnd"};
    Off FMAP_clearEventArea{"FMAP_clearEventArea"};
    Off FMAP_packMapData{"FMAP_packMapData"};
    Off FMAP_endMapData{"FMAP_endMapData"};
    Off FMAP_TaskReset{"FMAP_TaskReset"};
    // The suffix of a label is a byte distance in hex. MIPS instructions are four bytes long, so
    // 0x78 is 120 bytes or 30 instructions past the entry, and a distance that is not a multiple
    // of four cannot be a label.
    Off FMAP_TaskMain_78{"FMAP_TaskMain+0x78"};
    Off FMAP_TaskMain_ec{"FMAP_TaskMain+0xec"};
    Off FMAP_TaskMain_134{"FMAP_TaskMain+0x134"};
    Off FMAP_TaskMain_16c{"FMAP_TaskMain+0x16c"};
    Off FMAP_TaskMain_600{"FMAP_TaskMain+0x600"};
    Off FMAP_TaskMain_640{"FMAP_TaskMain+0x640"};
    Off FMAP_TaskMain_8b0{"FMAP_TaskMain+0x8b0"};
    Off FMAP_TaskMain_a10{"FMAP_TaskMain+0xa10"};
    Off FMAP_TaskMain_afc{"FMAP_TaskMain+0xafc"};
    Off FMAP_TaskMain_b1c{"FMAP_TaskMain+0xb1c"};
    Off FMAP_TaskMain_b70{"FMAP_TaskMain+0xb70"};
    Off FMAP_TaskMain_c10{"FMAP_TaskMain+0xc10"};
    Off FMAP_TaskMainJumpTbl_hi{"FMAP_TaskMainJumpTbl lui"};
    Off FMAP_TaskMainJumpTbl_lo{"FMAP_TaskMainJumpTbl low half"};
    Off FMAP_frameByte_hi{"FMAP_frameByte lui"};
    Off FMAP_frameByte_lo{"FMAP_frameByte low half"};
    Off FMAP_mapFileTbl_hi{"FMAP_mapFileTbl lui"};
    Off FMAP_mapFileTbl_lo{"FMAP_mapFileTbl low half"};
    // Unlike FMAP_taskRecPtr, this pair leads straight to the data: fmap_player_work and
    // fmap_camera_work return what pair() gives without a load. One more load would take the first
    // fields of the work for a pointer.
    Off FMAP_PlayerWork_hi{"FMAP_PlayerWork lui"};
    Off FMAP_PlayerWork_lo{"FMAP_PlayerWork low half"};
    Off FMAP_CameraWork_hi{"FMAP_CameraWork lui"};
    Off FMAP_CameraWork_lo{"FMAP_CameraWork low half"};
    Off FMAP_loopSpanX_hi{"FMAP_loopSpanX lui"};
    Off FMAP_loopSpanX_lo{"FMAP_loopSpanX low half"};
    Off FMAP_loopSpanZ_hi{"FMAP_loopSpanZ lui"};
    Off FMAP_loopSpanZ_lo{"FMAP_loopSpanZ low half"};
    Off FMAP_loopHalfX_hi{"FMAP_loopHalfX lui"};
    Off FMAP_loopHalfX_lo{"FMAP_loopHalfX low half"};
    Off FMAP_loopHalfZ_hi{"FMAP_loopHalfZ lui"};
    Off FMAP_loopHalfZ_lo{"FMAP_loopHalfZ low half"};
    Off FMAP_cellGroupCur_hi{"FMAP_cellGroupCur lui"};
    Off FMAP_cellGroupCur_lo{"FMAP_cellGroupCur low half"};
    Off FMAP_createObjCnt_hi{"FMAP_createObjCnt lui"};
    Off FMAP_createObjCnt_lo{"FMAP_createObjCnt low half"};
    Off FMAP_createObjList_hi{"FMAP_createObjList lui"};
    Off FMAP_createObjList_lo{"FMAP_createObjList low half"};
    Off FMAP_turnMatrix_hi{"FMAP_turnMatrix lui"};
    Off FMAP_turnMatrix_lo{"FMAP_turnMatrix low half"};
    Off FMAP_playerPos_hi{"FMAP_playerPos lui"};
    Off FMAP_playerPos_lo{"FMAP_playerPos low half"};
    Off FMAP_padHold_hi{"FMAP_padHold lui"};
    Off FMAP_padHold_lo{"FMAP_padHold low half"};
    Off FMAP_padTrig_hi{"FMAP_padTrig lui"};
    Off FMAP_padTrig_lo{"FMAP_padTrig low half"};
    // The table holds 64 slots of 14 bytes, 896 bytes in all, and slot 5 starts at +70. The stride
    // keeps halfword fields aligned but not words, so a slot cannot be copied with aligned word
    // loads.
    Off FMAP_objSlotTbl_hi{"FMAP_objSlotTbl lui"};
    Off FMAP_objSlotTbl_lo{"FMAP_objSlotTbl low half"};
    Off FMAP_objLoadBusy_hi{"FMAP_objLoadBusy lui"};
    Off FMAP_objLoadBusy_lo{"FMAP_objLoadBusy low half"};
    Off FMAP_sakiyomiTaskPtr_hi{"FMAP_sakiyomiTaskPtr lui"};
    Off FMAP_sakiyomiTaskPtr_lo{"FMAP_sakiyomiTaskPtr low half"};
};
// The map data chunks and handle searches.
struct FieldHeapRows {
    // fmap_area_dir calls this with the work's areaHandle cut to its low 16 bits and
    // sign-extended, and takes the result as the directory's address. The handle is 0 when there
    // is no area data, and the helper passes that on untested, so the test belongs to its callers.
    Off FMAP_maddress{"FMAP_maddress"};
    Off FMAP_maddressChk{"FMAP_maddressChk"};
    Off FMAP_chkNullAddress{"FMAP_chkNullAddress"};
    Off FMAP_maddressNext{"FMAP_maddressNext"};
    Off FMAP_linkChunk{"FMAP_linkChunk"};
    Off FMAP_unlinkChunk{"FMAP_unlinkChunk"};
    Off FMAP_allocChunk{"FMAP_allocChunk"};
    Off FMAP_setChunkHandle{"FMAP_setChunkHandle"};
    // The owner word of a block header has three meanings: -1 for a free block, K for the end
    // sentinel, otherwise the handle. With K = 256 an owner of 256 marks the sentinel, so
    // comparing with -1 alone does not prove that a block is in use.
    Off FMAP_freeChunk{"FMAP_freeChunk"};
    Off FMAP_ListSerch{"FMAP_ListSerch"};
    Off FMAP_MdlSerch{"FMAP_MdlSerch"};
    Off FMAP_AnHandleSerch{"FMAP_AnHandleSerch"};
    Off FMAP_TxHandleSerch{"FMAP_TxHandleSerch"};
    Off FMAP_MlHandleSerch{"FMAP_MlHandleSerch"};
    Off FMAP_getModelTaikei{"FMAP_getModelTaikei"};
    Off FMAP_modelTaikeiTbl_hi{"FMAP_modelTaikeiTbl lui"};
    Off FMAP_modelTaikeiTbl_lo{"FMAP_modelTaikeiTbl low half"};
};
// Object file loading.
struct FieldObjFileRows {
    Off FMAP_ObjSlotLoad{"FMAP_ObjSlotLoad"};
    Off FMAP_ObjSlotLoadAll{"FMAP_ObjSlotLoadAll"};
    Off FMAP_sakiyomi_takeFile{"FMAP_sakiyomi_takeFile"};
    Off FMAP_ObjSlotLoad_64{"FMAP_ObjSlotLoad+0x64"};
    Off FMAP_ObjSlotLoad_13c{"FMAP_ObjSlotLoad+0x13c"};
    Off FMAP_ObjSlotLoad_174{"FMAP_ObjSlotLoad+0x174"};
    Off FMAP_ObjSlotLoad_270{"FMAP_ObjSlotLoad+0x270"};
    Off FMAP_ObjSlotLoad_3f8{"FMAP_ObjSlotLoad+0x3f8"};
    Off FMAP_ObjSlotLoad_4c8{"FMAP_ObjSlotLoad+0x4c8"};
    Off FMAP_objSlotStateTbl_hi{"FMAP_objSlotStateTbl lui"};
    Off FMAP_objSlotStateTbl_lo{"FMAP_objSlotStateTbl low half"};
    Off FMAP_vrekModelRecInit_hi{"FMAP_vrekModelRecInit lui"};
    Off FMAP_vrekModelRecInit_lo{"FMAP_vrekModelRecInit low half"};
};
// Scene set-up and model resources.
struct FieldSceneRows {
    Off FMAP_setupScene{"FMAP_setupScene"};
    Off FMAP_releaseScene{"FMAP_releaseScene"};
    Off FMAP_B3D_SetModel{"FMAP_B3D_SetModel"};
    Off FMAP_B3D_CloneModel{"FMAP_B3D_CloneModel"};
    Off FMAP_B3D_DelModel{"FMAP_B3D_DelModel"};
    Off FMAP_B3D_SetParticle{"FMAP_B3D_SetParticle"};
    // The modelHandle of a model record can be a model slot, a particle slot or an effect number,
    // and -2 says the record loaded the scene world. The record's kind has to be read first, since
    // the number alone does not tell which sort of resource it names.
    Off FMAP_B3D_DelParticle{"FMAP_B3D_DelParticle"};
    Off FMAP_B3D_SetTextureDictionary{"FMAP_B3D_SetTextureDictionary"};
    Off FMAP_B3D_DelTextureDictionary{"FMAP_B3D_DelTextureDictionary"};
    Off FMAP_B3D_SetAnimation{"FMAP_B3D_SetAnimation"};
    Off FMAP_B3D_DelAnimation{"FMAP_B3D_DelAnimation"};
    Off FMAP_sceneBBox_hi{"FMAP_sceneBBox lui"};
    Off FMAP_sceneBBox_lo{"FMAP_sceneBBox low half"};
    Off FMAP_lightDescTbl_hi{"FMAP_lightDescTbl lui"};
    Off FMAP_lightDescTbl_lo{"FMAP_lightDescTbl low half"};
    Off FMAP_mapSceneTbl_hi{"FMAP_mapSceneTbl lui"};
    Off FMAP_mapSceneTbl_lo{"FMAP_mapSceneTbl low half"};
    Off FMAP_mapAmbientTbl_hi{"FMAP_mapAmbientTbl lui"};
    Off FMAP_mapAmbientTbl_lo{"FMAP_mapAmbientTbl low half"};
    Off FMAP_cameraDescTbl_hi{"FMAP_cameraDescTbl lui"};
    Off FMAP_cameraDescTbl_lo{"FMAP_cameraDescTbl low half"};
    Off FMAP_bgColorR_hi{"FMAP_bgColorR lui"};
    Off FMAP_bgColorR_lo{"FMAP_bgColorR low half"};
    Off FMAP_bgColorG_hi{"FMAP_bgColorG lui"};
    Off FMAP_bgColorG_lo{"FMAP_bgColorG low half"};
    Off FMAP_bgColorB_hi{"FMAP_bgColorB lui"};
    Off FMAP_bgColorB_lo{"FMAP_bgColorB low half"};
    Off FMAP_sceneResetA_hi{"FMAP_sceneResetA lui"};
    Off FMAP_sceneResetA_lo{"FMAP_sceneResetA low half"};
    Off FMAP_sceneResetB_hi{"FMAP_sceneResetB lui"};
    Off FMAP_sceneResetB_lo{"FMAP_sceneResetB low half"};
    Off FMAP_sceneResetC_hi{"FMAP_sceneResetC lui"};
    Off FMAP_sceneResetC_lo{"FMAP_sceneResetC low half"};
    Off FMAP_modelSlotBits_hi{"FMAP_modelSlotBits lui"};
    Off FMAP_modelSlotBits_lo{"FMAP_modelSlotBits low half"};
    Off FMAP_modelSlotCount_hi{"FMAP_modelSlotCount lui"};
    Off FMAP_modelSlotCount_lo{"FMAP_modelSlotCount low half"};
    Off FMAP_particleSlotBits_hi{"FMAP_particleSlotBits lui"};
    Off FMAP_particleSlotBits_lo{"FMAP_particleSlotBits low half"};
    Off FMAP_texDictSlotBits_hi{"FMAP_texDictSlotBits lui"};
    Off FMAP_texDictSlotBits_lo{"FMAP_texDictSlotBits low half"};
    Off FMAP_texDictSlotCount_hi{"FMAP_texDictSlotCount lui"};
    Off FMAP_texDictSlotCount_lo{"FMAP_texDictSlotCount low half"};
    Off FMAP_animSlotBits_hi{"FMAP_animSlotBits lui"};
    Off FMAP_animSlotBits_lo{"FMAP_animSlotBits low half"};
    Off FMAP_animSlotCount_hi{"FMAP_animSlotCount lui"};
    Off FMAP_animSlotCount_lo{"FMAP_animSlotCount low half"};
};
// Area set-up.
struct FieldAreaRows {
    Off FMAP_setupArea{"FMAP_setupArea"};
    Off FMAP_setupAreaModel{"FMAP_setupAreaModel"};
    Off FMAP_kageTbl_hi{"FMAP_kageTbl lui"};
    Off FMAP_kageTbl_lo{"FMAP_kageTbl low half"};
    Off FMAP_nameModelHdr_hi{"FMAP_nameModelHdr lui"};
    Off FMAP_nameModelHdr_lo{"FMAP_nameModelHdr low half"};
    Off FMAP_nameNoChunkA_hi{"FMAP_nameNoChunkA lui"};
    Off FMAP_nameNoChunkA_lo{"FMAP_nameNoChunkA low half"};
    Off FMAP_nameNoChunkB_hi{"FMAP_nameNoChunkB lui"};
    Off FMAP_nameNoChunkB_lo{"FMAP_nameNoChunkB low half"};
    Off FMAP_nameBufA_hi{"FMAP_nameBufA lui"};
    Off FMAP_nameBufA_lo{"FMAP_nameBufA low half"};
    Off FMAP_nameBufB_hi{"FMAP_nameBufB lui"};
    Off FMAP_nameBufB_lo{"FMAP_nameBufB low half"};
    Off FMAP_entryBufA_hi{"FMAP_entryBufA lui"};
    Off FMAP_entryBufA_lo{"FMAP_entryBufA low half"};
    Off FMAP_entryBufB_hi{"FMAP_entryBufB lui"};
    Off FMAP_entryBufB_lo{"FMAP_entryBufB low half"};
    // The byte counts of the two entry buffers (a size, not an offset).
    Off FMAP_entryBufA_bytes{"FMAP_entryBufA bytes"};
    // Being a plain count, this must not go through at() or pair(), which turn rows into addresses
    // in the image. As a row, it can hold a different value in each layout.
    Off FMAP_entryBufB_bytes{"FMAP_entryBufB bytes"};
    Off FMAP_nameList132_hi{"FMAP_nameList132 lui"};
    Off FMAP_nameList132_lo{"FMAP_nameList132 low half"};
    Off FMAP_nameModel_hi{"FMAP_nameModel lui"};
    Off FMAP_nameModel_lo{"FMAP_nameModel low half"};
    Off FMAP_nameNpc_hi{"FMAP_nameNpc lui"};
    Off FMAP_nameNpc_lo{"FMAP_nameNpc low half"};
    Off FMAP_nameList140_hi{"FMAP_nameList140 lui"};
    Off FMAP_nameList140_lo{"FMAP_nameList140 low half"};
    Off FMAP_nameList144_hi{"FMAP_nameList144 lui"};
    Off FMAP_nameList144_lo{"FMAP_nameList144 low half"};
    Off FMAP_nameFGMap_hi{"FMAP_nameFGMap lui"};
    Off FMAP_nameFGMap_lo{"FMAP_nameFGMap low half"};
    Off FMAP_nameDGMap_hi{"FMAP_nameDGMap lui"};
    Off FMAP_nameDGMap_lo{"FMAP_nameDGMap low half"};
    Off FMAP_nameLFilter_hi{"FMAP_nameLFilter lui"};
    Off FMAP_nameLFilter_lo{"FMAP_nameLFilter low half"};
    Off FMAP_nameSkipA_hi{"FMAP_nameSkipA lui"};
    Off FMAP_nameSkipA_lo{"FMAP_nameSkipA low half"};
    Off FMAP_nameSkipB_hi{"FMAP_nameSkipB lui"};
    Off FMAP_nameSkipB_lo{"FMAP_nameSkipB low half"};
    Off FMAP_fgMapLock_hi{"FMAP_fgMapLock lui"};
    Off FMAP_fgMapLock_lo{"FMAP_fgMapLock low half"};
    Off FMAP_dgMapLock_hi{"FMAP_dgMapLock lui"};
    Off FMAP_dgMapLock_lo{"FMAP_dgMapLock low half"};
    Off FMAP_lfilterLock_hi{"FMAP_lfilterLock lui"};
    Off FMAP_lfilterLock_lo{"FMAP_lfilterLock low half"};
    Off FMAP_wrapMaxX_hi{"FMAP_wrapMaxX lui"};
    Off FMAP_wrapMaxX_lo{"FMAP_wrapMaxX low half"};
    Off FMAP_wrapStepX_hi{"FMAP_wrapStepX lui"};
    Off FMAP_wrapStepX_lo{"FMAP_wrapStepX low half"};
    Off FMAP_wrapAddX_hi{"FMAP_wrapAddX lui"};
    Off FMAP_wrapAddX_lo{"FMAP_wrapAddX low half"};
    Off FMAP_wrapMaxZ_hi{"FMAP_wrapMaxZ lui"};
    Off FMAP_wrapMaxZ_lo{"FMAP_wrapMaxZ low half"};
    Off FMAP_wrapStepZ_hi{"FMAP_wrapStepZ lui"};
    Off FMAP_wrapStepZ_lo{"FMAP_wrapStepZ low half"};
    Off FMAP_wrapAddZ_hi{"FMAP_wrapAddZ lui"};
    Off FMAP_wrapAddZ_lo{"FMAP_wrapAddZ low half"};
};
// Event conditions.
struct FieldCondRows {
    // An FMAP_EventCond sits at +16 in model records, collision blocks and NPC chunks but at +2 in
    // NPC records, so the address depends on the kind of record. A condNo of 0x8005 means
    // condition 5, negated; bit 15 of the second halfword is a separate off switch.
    Off FMAP_ChkEventCond{"FMAP_ChkEventCond"};
};
// Map collision.
struct FieldCollisionRows {
    // Collision triangles start at +64 of their block and are 56 bytes apart, so triangle 2 is at
    // +176. The fields listed for the corners are x and z only; the vertical information is in the
    // normal (nx, ny, nz) and d.
    Off FMAP_getPolyHeight{"FMAP_getPolyHeight"};
    Off FMAP_chkInPoly{"FMAP_chkInPoly"};
    Off FMAP_chkObjAtari{"FMAP_chkObjAtari"};
    Off FMAP_chkMapAtari{"FMAP_chkMapAtari"};
    Off FMAP_IdoHosei{"FMAP_IdoHosei"};
    Off FMAP_IdoHoseiSub{"FMAP_IdoHoseiSub"};
    Off FMAP_slideAngleTbl_hi{"FMAP_slideAngleTbl lui"};
    Off FMAP_slideAngleTbl_lo{"FMAP_slideAngleTbl low half"};
};
// Terrain attributes and map positions.
struct FieldTerrainRows {
    Off FMAP_GetTikeiZokusei{"FMAP_GetTikeiZokusei"};
    Off FMAP_GetTikeiPoly{"FMAP_GetTikeiPoly"};
    Off FMAP_getTikeiKind{"FMAP_getTikeiKind"};
    Off FMAP_GetPlayerTikei{"FMAP_GetPlayerTikei"};
    // The entrances have no fixed offset, because they follow the cell grid of the area directory.
    // With 8 x 6 cells the grid takes 96 bytes from +168, so the first entrance is at +264 and the
    // third, at 32 bytes each, at +328.
    Off FMAP_GetPlayerIriguchiPosition{"FMAP_GetPlayerIriguchiPosition"};
    Off FMAP_GetSavePointPosition{"FMAP_GetSavePointPosition"};
    Off FMAP_tikeiKindTbl_hi{"FMAP_tikeiKindTbl lui"};
    Off FMAP_tikeiKindTbl_lo{"FMAP_tikeiKindTbl low half"};
};
// Player work, map change and camera settings.
struct FieldPlayerRows {
    Off FMAP_PlayerWorkGet{"FMAP_PlayerWorkGet"};
    Off FMAP_PlayerSet{"FMAP_PlayerSet"};
    // FMAP_ChengReq and FMAP_DoorInfo agree on the map number at +2, the entrance at +4, the
    // position at +8 and the rotation at +20. FMAP_DoorInfo goes on past the 32 bytes of a request
    // with doorId and fromMapNo, so moving a shared field in one breaks the match with the other.
    Off FMAP_ChengSet{"FMAP_ChengSet"};
    Off FMAP_ChengGet{"FMAP_ChengGet"};
    Off FMAP_PlayerMode{"FMAP_PlayerMode"};
    Off FMAP_CameraMode{"FMAP_CameraMode"};
    Off FMAP_CameraAngle{"FMAP_CameraAngle"};
    Off FMAP_CameraAngle2{"FMAP_CameraAngle2"};
    Off FMAP_playerMode_hi{"FMAP_playerMode lui"};
    Off FMAP_playerMode_lo{"FMAP_playerMode low half"};
};
// The field camera.
struct FieldCameraRows {
    Off FMAP_CameraMain{"FMAP_CameraMain"};
    Off FMAP_NomalCamera{"FMAP_NomalCamera"};
    Off FMAP_AngleCamera{"FMAP_AngleCamera"};
    // limitQuatAw is the w of the quaternion at +44 and also carries the mark for no limit. A unit
    // quaternion has w between -1 and 1, so 3.0 cannot be a real rotation; the mark has to be
    // tested before the four floats are used as one.
    Off FMAP_CameraLimitInit{"FMAP_CameraLimitInit"};
    Off FMAP_VectorProject{"FMAP_VectorProject"};
    Off FMAP_CameraLimitHosei{"FMAP_CameraLimitHosei"};
    Off FMAP_CameraZoomSet{"FMAP_CameraZoomSet"};
    Off FMAP_AngleCamera_80{"FMAP_AngleCamera+0x80"};
    // From +0xc0 to +0xf0 these labels are eight bytes apart, just two instructions each, and the
    // last one follows after sixteen. An offset entered two instructions off would therefore land
    // exactly on a neighbouring label and look plausible.
    Off FMAP_AngleCamera_c0{"FMAP_AngleCamera+0xc0"};
    Off FMAP_AngleCamera_c8{"FMAP_AngleCamera+0xc8"};
    Off FMAP_AngleCamera_d0{"FMAP_AngleCamera+0xd0"};
    Off FMAP_AngleCamera_d8{"FMAP_AngleCamera+0xd8"};
    Off FMAP_AngleCamera_e0{"FMAP_AngleCamera+0xe0"};
    Off FMAP_AngleCamera_e8{"FMAP_AngleCamera+0xe8"};
    Off FMAP_AngleCamera_f0{"FMAP_AngleCamera+0xf0"};
    Off FMAP_AngleCamera_100{"FMAP_AngleCamera+0x100"};
    Off FMAP_CameraPresetTbl_hi{"FMAP_CameraPresetTbl lui"};
    Off FMAP_CameraPresetTbl_lo{"FMAP_CameraPresetTbl low half"};
    Off FMAP_CameraStepAngleTbl_hi{"FMAP_CameraStepAngleTbl lui"};
    Off FMAP_CameraStepAngleTbl_lo{"FMAP_CameraStepAngleTbl low half"};
    // The camera's step packs two indices into one number: step 200 is clip pair 2 (200 / 96) and
    // direction 8 (200 % 96). Adding 96 changes the clip pair and keeps the direction, while
    // stepping from 95 to 96 changes both.
    Off FMAP_CameraClipTbl_hi{"FMAP_CameraClipTbl lui"};
    Off FMAP_CameraClipTbl_lo{"FMAP_CameraClipTbl low half"};
    Off FMAP_CameraRefVec_hi{"FMAP_CameraRefVec lui"};
    Off FMAP_CameraRefVec_lo{"FMAP_CameraRefVec low half"};
    Off FMAP_CameraUpVec_hi{"FMAP_CameraUpVec lui"};
    Off FMAP_CameraUpVec_lo{"FMAP_CameraUpVec low half"};
    Off FMAP_CameraBodyJumpTbl_hi{"FMAP_CameraBodyJumpTbl lui"};
    Off FMAP_CameraBodyJumpTbl_lo{"FMAP_CameraBodyJumpTbl low half"};
};
// Random encounters.
struct FieldEncountRows {
    Off FMAP_EncountStep{"FMAP_EncountStep"};
    Off FMAP_Encount{"FMAP_Encount"};
    // This member has the same name as the record struct FMAP_EncountTeam. Inside a layout's own
    // scope the member hides the type, so code there has to write ::FMAP_EncountTeam or struct
    // FMAP_EncountTeam to reach the record's fields.
    Off FMAP_EncountTeam{"FMAP_EncountTeam"};
    Off FMAP_EncountChk{"FMAP_EncountChk"};
    Off FMAP_EncountHendou{"FMAP_EncountHendou"};
    Off FMAP_EncountRitsu{"FMAP_EncountRitsu"};
    Off FMAP_EncountRand{"FMAP_EncountRand"};
    Off FMAP_EncountSetFlag{"FMAP_EncountSetFlag"};
    Off FMAP_EncountReset{"FMAP_EncountReset"};
    Off FMAP_EncountLevelChk{"FMAP_EncountLevelChk"};
    Off FMAP_enemyLevelTbl_hi{"FMAP_enemyLevelTbl lui"};
    Off FMAP_enemyLevelTbl_lo{"FMAP_enemyLevelTbl low half"};
};
// Event areas and map gimmicks.
struct FieldEventAreaRows {
    Off FMAP_initEventArea{"FMAP_initEventArea"};
    // fmap_clear_event_request resets doorMapKind, iventReq, the first talk and contact NPC and
    // the four event numbers, and leaves the rest of the 60-byte block alone. Old door positions
    // and ids survive a clear, so doorMapKind must be checked against -1 before the other door
    // fields are believed.
    Off FMAP_IventTriggerChk{"FMAP_IventTriggerChk"};
    Off FMAP_getDoorChunk{"FMAP_getDoorChunk"};
    // Door and prefetch entries store a file as its number minus 17355, which lets it fit a
    // halfword: a stored 10 is file 17365. The base must be added before the value is used as a
    // file number or compared with one.
    Off FMAP_sakiyomiAreaObj{"FMAP_sakiyomiAreaObj"};
    Off FMAP_IventTalkChk{"FMAP_IventTalkChk"};
    Off FMAP_IventAtariChk{"FMAP_IventAtariChk"};
    Off FMAP_talkVec0_hi{"FMAP_talkVec0 lui"};
    Off FMAP_talkVec0_lo{"FMAP_talkVec0 low half"};
    Off FMAP_talkVec1_hi{"FMAP_talkVec1 lui"};
    Off FMAP_talkVec1_lo{"FMAP_talkVec1 low half"};
    Off FMAP_gimmickFlags_hi{"FMAP_gimmickFlags lui"};
    Off FMAP_gimmickFlags_lo{"FMAP_gimmickFlags low half"};
};
// Animation state and blending.
struct FieldAnimRows {
    Off FMAP_getMotionNo{"FMAP_getMotionNo"};
    // In an FMAP_AnimeState handle bit 15 means the motion loops, yet -1, which stands for none,
    // has that bit set too. The test for -1 has to come before the loop bit is read or masked off,
    // or an empty handle passes for a looping motion.
    Off FMAP_updateAnimeState{"FMAP_updateAnimeState"};
    Off FMAP_setAnimeBlend{"FMAP_setAnimeBlend"};
    Off FMAP_getFreeObjSlots{"FMAP_getFreeObjSlots"};
    Off FMAP_motionSetTbl_hi{"FMAP_motionSetTbl lui"};
    Off FMAP_motionSetTbl_lo{"FMAP_motionSetTbl low half"};
    Off FMAP_charaMotionSetTbl_hi{"FMAP_charaMotionSetTbl lui"};
    Off FMAP_charaMotionSetTbl_lo{"FMAP_charaMotionSetTbl low half"};
    Off FMAP_motionBlendTbl_hi{"FMAP_motionBlendTbl lui"};
    Off FMAP_motionBlendTbl_lo{"FMAP_motionBlendTbl low half"};
    Off FMAP_motionFileTbl_hi{"FMAP_motionFileTbl lui"};
    Off FMAP_motionFileTbl_lo{"FMAP_motionFileTbl low half"};
};
// The scene-model command executor.
struct FieldExecRows {
    Off FMAP_execSceneModelCmd{"FMAP_execSceneModelCmd"};
    Off FMAP_execSceneModelAll{"FMAP_execSceneModelAll"};
    Off FMAP_execSceneModelCmd_290{"FMAP_execSceneModelCmd+0x290"};
    Off FMAP_execSceneModelCmd_4b8{"FMAP_execSceneModelCmd+0x4b8"};
    Off FMAP_execSceneModelCmd_66c{"FMAP_execSceneModelCmd+0x66c"};
    Off FMAP_execSceneModelCmd_67c{"FMAP_execSceneModelCmd+0x67c"};
    Off FMAP_modelKindJumpTbl_hi{"FMAP_modelKindJumpTbl lui"};
    Off FMAP_modelKindJumpTbl_lo{"FMAP_modelKindJumpTbl low half"};
    Off FMAP_sceneModelIdFlags_hi{"FMAP_sceneModelIdFlags lui"};
    Off FMAP_sceneModelIdFlags_lo{"FMAP_sceneModelIdFlags low half"};
    Off FMAP_sceneModelFreeze_hi{"FMAP_sceneModelFreeze lui"};
    Off FMAP_sceneModelFreeze_lo{"FMAP_sceneModelFreeze low half"};
    Off FMAP_effParamTbl3_hi{"FMAP_effParamTbl3 lui"};
    Off FMAP_effParamTbl3_lo{"FMAP_effParamTbl3 low half"};
    Off FMAP_effParamTbl4_hi{"FMAP_effParamTbl4 lui"};
    Off FMAP_effParamTbl4_lo{"FMAP_effParamTbl4 low half"};
    Off FMAP_loopCentre_hi{"FMAP_loopCentre lui"};
    Off FMAP_loopCentre_lo{"FMAP_loopCentre low half"};
};
// Object load slot requests and release.
struct FieldSlotRows {
    Off FMAP_setObjSlot{"FMAP_setObjSlot"};
    // The file field of a slot is unsigned, so an empty one reads as 65535 and never equals -1 in
    // an int comparison; compare it with 0xFFFF. The slot's viewer is a signed byte and does use
    // -1.
    Off FMAP_setObjSlotFile{"FMAP_setObjSlotFile"};
    Off FMAP_setObjSlotFileArg{"FMAP_setObjSlotFileArg"};
    Off FMAP_setObjSlotVrek{"FMAP_setObjSlotVrek"};
    Off FMAP_delSceneModel{"FMAP_delSceneModel"};
    Off FMAP_freeObjSlotAll{"FMAP_freeObjSlotAll"};
    // The grid of the area directory is stored row by row, so a cell's index is z * cellsX + x.
    // With cellsX = 8, the cell at x 3, z 2 has index 19, and its group number is the halfword at
    // 168 + 38 = 206.
    Off FMAP_streamWorldCell{"FMAP_streamWorldCell"};
    Off FMAP_setObjSlot_9c{"FMAP_setObjSlot+0x9c"};
    Off FMAP_setObjSlot_e4{"FMAP_setObjSlot+0xe4"};
    Off FMAP_setObjSlot_114{"FMAP_setObjSlot+0x114"};
    Off FMAP_setObjSlot_2b8{"FMAP_setObjSlot+0x2b8"};
    Off FMAP_setObjSlot_2c4{"FMAP_setObjSlot+0x2c4"};
    Off FMAP_setObjSlot_3ac{"FMAP_setObjSlot+0x3ac"};
    Off FMAP_delSceneModel_5c{"FMAP_delSceneModel+0x5c"};
    Off FMAP_delSceneModel_108{"FMAP_delSceneModel+0x108"};
    Off FMAP_delSceneModel_194{"FMAP_delSceneModel+0x194"};
    Off FMAP_delSceneModel_294{"FMAP_delSceneModel+0x294"};
    Off FMAP_objSlotReqJumpTbl_hi{"FMAP_objSlotReqJumpTbl lui"};
    Off FMAP_objSlotReqJumpTbl_lo{"FMAP_objSlotReqJumpTbl low half"};
    Off FMAP_vrekSlotMark_hi{"FMAP_vrekSlotMark lui"};
    Off FMAP_vrekSlotMark_lo{"FMAP_vrekSlotMark low half"};
    Off FMAP_delModelJumpTbl_hi{"FMAP_delModelJumpTbl lui"};
    Off FMAP_delModelJumpTbl_lo{"FMAP_delModelJumpTbl low half"};
};
// Vrek models on the field map.
struct FieldVrekRows {
    Off FMAP_LDVREK_SetModel{"FMAP_LDVREK_SetModel"};
    Off FMAP_LDVREK_RemoveModel{"FMAP_LDVREK_RemoveModel"};
    Off FMAP_LDVREK_LightModelDisp{"FMAP_LDVREK_LightModelDisp"};
    Off FMAP_VrekFree{"FMAP_VrekFree"};
    Off FMAP_VrekReload{"FMAP_VrekReload"};
    Off FMAP_VrekReloadProc{"FMAP_VrekReloadProc"};
    Off FMAP_chkVrekReloadIsEnd{"FMAP_chkVrekReloadIsEnd"};
    Off FMAP_vrekReloadTbl_hi{"FMAP_vrekReloadTbl lui"};
    Off FMAP_vrekReloadTbl_lo{"FMAP_vrekReloadTbl low half"};
    Off FMAP_vrekEyeLightTbl_hi{"FMAP_vrekEyeLightTbl lui"};
    Off FMAP_vrekEyeLightTbl_lo{"FMAP_vrekEyeLightTbl low half"};
    Off FMAP_vrekUnitTbl_hi{"FMAP_vrekUnitTbl lui"};
    Off FMAP_vrekUnitTbl_lo{"FMAP_vrekUnitTbl low half"};
    Off FMAP_vrekFlagTbl_hi{"FMAP_vrekFlagTbl lui"};
    Off FMAP_vrekFlagTbl_lo{"FMAP_vrekFlagTbl low half"};
    Off FMAP_vrekLightTbl_hi{"FMAP_vrekLightTbl lui"};
    Off FMAP_vrekLightTbl_lo{"FMAP_vrekLightTbl low half"};
    Off FMAP_vrekSetResultTbl_hi{"FMAP_vrekSetResultTbl lui"};
    Off FMAP_vrekSetResultTbl_lo{"FMAP_vrekSetResultTbl low half"};
};
// The prefetch of the next area.
struct FieldPrefetchRows {
    Off FMAP_sakiyomi_open{"FMAP_sakiyomi_open"};
    Off FMAP_sakiyomi_close{"FMAP_sakiyomi_close"};
    Off FMAP_sakiyomi_closeIsEnd{"FMAP_sakiyomi_closeIsEnd"};
    Off FMAP_sakiyomiClear{"FMAP_sakiyomiClear"};
    Off FMAP_sakiyomiStep{"FMAP_sakiyomiStep"};
    Off FMAP_sakiyomiTask{"FMAP_sakiyomiTask"};
    // The prefetch work keeps 20 entries as parallel arrays: file from +2 to +41, kind from +42 to
    // +61, then req from +62. An index of 20 into file would hit the first kind bytes, so ring
    // positions have to wrap from 19 to 0.
    Off FMAP_sakiyomiRegist{"FMAP_sakiyomiRegist"};
    // In the prefetch work a req of -1 means no read and -2 a file already read and held. Neither
    // is a request number, so both must be sorted out before the value is used as one.
    Off FMAP_readCancel{"FMAP_readCancel"};
    Off FMAP_readCancelAll{"FMAP_readCancelAll"};
    Off FMAP_sakiyomiTaskAddr_hi{"FMAP_sakiyomiTaskAddr lui"};
    Off FMAP_sakiyomiTaskAddr_lo{"FMAP_sakiyomiTaskAddr low half"};
};
// The area map effect release.
struct FieldEffReleaseRows {
    // The effect lists of FMAP_TaskWork are four arrays of ten halfwords lying back to back:
    // effRefCnt at +162, effState at +182, effSlotNo at +202 and effSlotKind at +222. Index 10 of
    // one is index 0 of the next, so raising EFF_SLOTS means moving the later fields too.
    Off FMAP_updateAreaEffect{"FMAP_updateAreaEffect"};
};
// The disc read and cancel wrappers.
struct FieldDiscRows {
    Off FMAP_DISC_RegistReadFile{"FMAP_DISC_RegistReadFile"};
    Off FMAP_DISC_CancelInit{"FMAP_DISC_CancelInit"};
    Off FMAP_DISC_CancelMain{"FMAP_DISC_CancelMain"};
    Off FMAP_DISC_ReadCancelIsEnd{"FMAP_DISC_ReadCancelIsEnd"};
    Off FMAP_DISC_ReadCancel{"FMAP_DISC_ReadCancel"};
    Off FMAP_DISC_cancelWait_hi{"FMAP_DISC_cancelWait lui"};
    Off FMAP_DISC_cancelWait_lo{"FMAP_DISC_cancelWait low half"};
    Off FMAP_DISC_cancelRun_hi{"FMAP_DISC_cancelRun lui"};
    Off FMAP_DISC_cancelRun_lo{"FMAP_DISC_cancelRun low half"};
    Off FMAP_DISC_cancelFile_hi{"FMAP_DISC_cancelFile lui"};
    Off FMAP_DISC_cancelFile_lo{"FMAP_DISC_cancelFile low half"};
};

// Merging the groups by inheritance lets code write L.NAME without knowing the group. It also
// means a name may appear in one group only: the same row in two bases makes each unqualified use
// ambiguous and stops the build.
struct FieldRows : FieldTaskRows, FieldMainRows, FieldHeapRows, FieldObjFileRows, FieldSceneRows, FieldAreaRows, FieldCondRows, FieldCollisionRows, FieldTerrainRows, FieldPlayerRows, FieldCameraRows, FieldEncountRows, FieldEventAreaRows, FieldAnimRows, FieldExecRows, FieldSlotRows, FieldVrekRows, FieldPrefetchRows, FieldEffReleaseRows, FieldDiscRows {};
// What the field bodies read: the module and the rows.
struct FieldLayout : DllLayout, FieldRows {};
// These three are not const, so their rows can still be entered or changed while the program runs.
// Code that copies a row's value early would not see a later change; reading it through the layout
// at each use does.
extern FieldLayout sento_field, sub_field, tmap_field;
// A const object at namespace scope is private to its source file by default, so the definitions
// need this declaration in view, or their own extern, to be shared. These rows are fixed once
// initialized, and writing to one is undefined behaviour.
extern const FieldLayout fmap_field, bmap_field, haichi_field, stest_field;

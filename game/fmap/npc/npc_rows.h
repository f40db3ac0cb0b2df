// The rows of the field map's NPC, object, player-control, event and
// field-effect code: every function and label, one struct per area. The
// functions' offsets in the field-map image are entered in
// game/fmap/fmap_offsets.h; the town and third map images carry the same
// code at offsets not known yet. The globals and tables of these areas
// are rows of their own offset in the image (not known yet in any image).
// A label NAME_<distance> lies inside NAME.
#pragma once
#include "game/fmap/map_images.h"
#include "game/fmap/events/event_rows.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_main/map_main_rows.h"

// Map records by id.
struct NpcIdRows {
    // The bodies turn a row into a guest address with L.at(c, row) when they run, and call one
    // another through that address rather than through the C++ function. The same body therefore
    // serves every image it is instantiated for, with only the layout changing.
    Off FMAP_ChkID{"FMAP_ChkID"};
    // Callers pass the head of an NPC chain and four keys, where -1 leaves a key open.
    // FMAP_getNpcData fills the first three keys from its arguments, while npc_find leaves the
    // first one open and gives scene and model. The callers take a result of 0 as no such record
    // and test it before reading any field.
    Off FMAP_SerchChunkID{"FMAP_SerchChunkID"};
    Off FMAP_SerchModelID{"FMAP_SerchModelID"};
    Off FMAP_getMapAreaNo{"FMAP_getMapAreaNo"};
    Off FMAP_getFmapNo{"FMAP_getFmapNo"};
    Off FMAP_getCokpitID{"FMAP_getCokpitID"};
    Off FMAP_MapNoBaseTbl{"FMAP_MapNoBaseTbl"};
    Off FMAP_CokpitPartTbl1{"FMAP_CokpitPartTbl1"};
    Off FMAP_CokpitBaseTbl1{"FMAP_CokpitBaseTbl1"};
    Off FMAP_CokpitPartTbl2{"FMAP_CokpitPartTbl2"};
    Off FMAP_CokpitBaseTbl2{"FMAP_CokpitBaseTbl2"};
};
// NPC records and the NPC data interface.
struct NpcRecRows {
    // The search helper behind this assumes a field task and a loaded area. The body therefore
    // tests the task record and then the work's area handle first, and returns 0 if either is 0.
    // The three keys are cut to signed 16 bits, so -1 stays an open key.
    Off FMAP_getNpcData{"FMAP_getNpcData"};
    // Only bit 15 of the word at +4 changes and the NPC number below it is kept. With the word at
    // 0x0005, a1 = 0 stores 0x8005 and returns 0; a following call with a1 = 1 stores 0x0005 and
    // returns 1, the hidden state from before the call.
    Off FMAP_setNpcDisp{"FMAP_setNpcDisp"};
    // Registered with the same body as FMAP_setNpcDisp, so a change to that body changes both
    // entries.
    Off FMAP_setNpcLink{"FMAP_setNpcLink"};
    // Besides the position this sets the PLACED flag (0x0200) and leaves the other flag bits
    // alone.
    Off FMAP_setNpcXYZ{"FMAP_setNpcXYZ"};
    // With no y among the arguments, z comes from the second float argument, not the third. The
    // record keeps its y, and PLACED is set as in the three-coordinate form.
    Off FMAP_setNpcXZ{"FMAP_setNpcXZ"};
    // Goes through the single-float helper, so unlike the XYZ and XZ setters it leaves the PLACED
    // flag untouched.
    Off FMAP_setNpcY{"FMAP_setNpcY"};
    // Sets bit 0 of the flag word for a nonzero a1 and clears it for 0. The result is 1 for any
    // nonzero record address, so it does not tell whether the record was an NPC.
    Off FMAP_setNpcZmode{"FMAP_setNpcZmode"};
    // An output address of 0 is skipped, so a caller can ask for a single coordinate. A record of
    // kind 3 or more also gives 1 but writes no output, so outputs should hold a sensible value
    // beforehand if the kind is not known.
    Off FMAP_getNpcXYZ{"FMAP_getNpcXYZ"};
    Off FMAP_setNpcRoteto{"FMAP_setNpcRoteto"};
    Off FMAP_setNpcRotetoY{"FMAP_setNpcRotetoY"};
    // a1 points to three floats, a target position. The heading toward it is measured from the
    // record's own position, then the stored heading moves toward that by at most the step. For an
    // NPC record, 1 means the heading changed in this call and 0 that it was already there; a
    // record of another kind gives 1.
    Off FMAP_calcNpcRotetoYV{"FMAP_calcNpcRotetoYV"};
    // Takes the target heading itself as the first float and the step as the second, then shares
    // the bounded turn and the result rule of the YV form.
    Off FMAP_calcNpcRotetoYR{"FMAP_calcNpcRotetoYR"};
    Off FMAP_getNpcRoteto{"FMAP_getNpcRoteto"};
    // With the TURN flag set, lookTarget selects the source of the y angle: -2 takes the stored
    // lookHeading, -1 the stored point lookX/lookZ, and any other value is a scene id looked up in
    // the area's NPC chain. If that NPC is not found, the record's own heading is returned. The
    // height difference is passed as 0, so only the horizontal direction counts.
    Off FMAP_getNpcRoteto2{"FMAP_getNpcRoteto2"};
    // The previous animation is read before the blend call, because that call receives the address
    // of the animation state the answer comes from. The new number goes into reqAnim before the
    // call and into ackAnim after it.
    Off FMAP_setNpcAnime{"FMAP_setNpcAnime"};
    // An incoming motion wins over the main one: with motion 10 and nextMotion 12 the result is
    // 12, and with nextMotion -1 it is 10.
    Off FMAP_getNpcAnime{"FMAP_getNpcAnime"};
    Off FMAP_chkNpcAnimeIsEnd{"FMAP_chkNpcAnimeIsEnd"};
    // Only the id in the record changes here. The follow wrappers find their table entry by this
    // id, so an entry made under the old id is no longer reached through the record after a
    // change.
    Off FMAP_setNpcModel{"FMAP_setNpcModel"};
    Off FMAP_getNpcModel{"FMAP_getNpcModel"};
    // The model chain is searched for both the record's model id and its first slot, so a model
    // with the same id standing under another slot does not count as this NPC's.
    Off FMAP_chkNpcLoadIsEnd{"FMAP_chkNpcLoadIsEnd"};
    // The three float arguments are laid out as a vector with w = 1 in a guest stack frame, since
    // the map collision test takes the position by address. Its result is reduced to 0 or 1.
    Off FMAP_chkNpcAtari{"FMAP_chkNpcAtari"};
    // Records differ in length, so the walk steps by SHORT_SIZE over kind 3 and by SIZE over kinds
    // 0 to 2; a higher kind ends it, as its length is unknown. The slots of a record are
    // consecutive: slotFirst 5 with slotCount 3 releases 5, 6 and 7. slotFirst, headBuf and
    // blinkBuf are set to -1 once given back, so a later pass does not give them back again.
    Off FMAP_NpcDelete{"FMAP_NpcDelete"};
    // The direction that counts as heading 0. It goes in as the first vector of
    // FMAP_calcVectorAngle, so all headings computed from an offset are relative to it.
    Off FMAP_headingRefVec{"FMAP_headingRefVec"};
};
// Pending event check, door and box events.
struct NpcEventRows {
    Off FMAP_IventChk{"FMAP_IventChk"};
    Off FMAP_IventOpenDoor{"FMAP_IventOpenDoor"};
    Off FMAP_IventCloseDoor{"FMAP_IventCloseDoor"};
    Off FMAP_IventOpenDoor2{"FMAP_IventOpenDoor2"};
    Off FMAP_IventOpenBox{"FMAP_IventOpenBox"};
    Off FMAP_IventCloseBox{"FMAP_IventCloseBox"};
    Off FMAP_DoorOpenSeTbl{"FMAP_DoorOpenSeTbl"};
    Off FMAP_DoorCloseSeTbl{"FMAP_DoorCloseSeTbl"};
};
// Looping field sound.
struct LoopSoundRows {
    Off FMAP_playLoopSound{"FMAP_playLoopSound"};
    Off FMAP_stopLoopSound{"FMAP_stopLoopSound"};
};
// Elevator event.
struct ElevatorRows {
    Off FMAP_IventMoveElevator{"FMAP_IventMoveElevator"};
    Off FMAP_IventStatElevator{"FMAP_IventStatElevator"};
};
// NPC step: appearance, model slots, animation and faces.
struct NpcStepRows {
    Off FMAP_NpcStep{"FMAP_NpcStep"};
    // The suffix is hexadecimal without its prefix: _16b8 stands for +0x16b8, 5816 bytes past the
    // start of FMAP_NpcStep.
    Off FMAP_NpcStep_16b8{"FMAP_NpcStep+0x16b8"};
    Off FMAP_NpcStep_16d0{"FMAP_NpcStep+0x16d0"};
    Off FMAP_NpcStep_16e8{"FMAP_NpcStep+0x16e8"};
    Off FMAP_NpcStep_1714{"FMAP_NpcStep+0x1714"};
    Off FMAP_NpcStep_1728{"FMAP_NpcStep+0x1728"};
    Off FMAP_NpcStep_1740{"FMAP_NpcStep+0x1740"};
    Off FMAP_NpcStep_1764{"FMAP_NpcStep+0x1764"};
    Off FMAP_NpcStep_17fc{"FMAP_NpcStep+0x17fc"};
    Off FMAP_NpcStep_18c8{"FMAP_NpcStep+0x18c8"};
    Off FMAP_npcLoaderTbl{"FMAP_npcLoaderTbl"};
    Off FMAP_npcModelFileTbl{"FMAP_npcModelFileTbl"};
    Off FMAP_shipModelFileTbl{"FMAP_shipModelFileTbl"};
    Off FMAP_npcModelPairTbl{"FMAP_npcModelPairTbl"};
    Off FMAP_npcModelIdxFileTbl{"FMAP_npcModelIdxFileTbl"};
    Off FMAP_cockpitModelFileTbl{"FMAP_cockpitModelFileTbl"};
    Off FMAP_npcHeadFaceTbl{"FMAP_npcHeadFaceTbl"};
    Off FMAP_npcHeadFaceData{"FMAP_npcHeadFaceData"};
    Off FMAP_npcBlinkFaceTbl{"FMAP_npcBlinkFaceTbl"};
    Off FMAP_npcBlinkFaceData{"FMAP_npcBlinkFaceData"};
    // One byte per blink buffer, indexed by the record's blinkBuf. FMAP_NpcDelete writes 0 to hand
    // a buffer back and checks the range 0 to 23 first, since -1 would write to the byte before
    // the table.
    Off FMAP_npcBlinkFaceUsed{"FMAP_npcBlinkFaceUsed"};
    Off FMAP_npcHeadFaceCode{"FMAP_npcHeadFaceCode"};
    Off FMAP_npcBlinkFaceCode{"FMAP_npcBlinkFaceCode"};
    Off FMAP_fieldModeByte{"FMAP_fieldModeByte"};
    Off FMAP_vrekWalkCues{"FMAP_vrekWalkCues"};
    Off FMAP_vrekRunCues{"FMAP_vrekRunCues"};
    Off FMAP_charaWalkCues{"FMAP_charaWalkCues"};
    Off FMAP_charaRunCues{"FMAP_charaRunCues"};
};
// Per-frame NPC step.
struct NpcStepAllRows {
    Off FMAP_NpcStepAll{"FMAP_NpcStepAll"};
};
// NPC movement scripts.
struct NpcScriptRows {
    Off FMAP_getIdoNextCmd{"FMAP_getIdoNextCmd"};
    Off FMAP_setIdoScriptOff{"FMAP_setIdoScriptOff"};
    Off FMAP_setIdoScript{"FMAP_setIdoScript"};
    Off FMAP_NpcIdoScriptExec{"FMAP_NpcIdoScriptExec"};
    Off FMAP_PreloadScriptObj{"FMAP_PreloadScriptObj"};
    Off FMAP_getIdoNextCmd_2c{"FMAP_getIdoNextCmd+0x2c"};
    Off FMAP_getIdoNextCmd_34{"FMAP_getIdoNextCmd+0x34"};
    Off FMAP_getIdoNextCmd_3c{"FMAP_getIdoNextCmd+0x3c"};
    Off FMAP_getIdoNextCmd_44{"FMAP_getIdoNextCmd+0x44"};
    Off FMAP_getIdoNextCmd_48{"FMAP_getIdoNextCmd+0x48"};
    Off FMAP_idoCmdLenTbl{"FMAP_idoCmdLenTbl"};
};
// NPC movement and turning commands.
struct NpcMoveCmdRows {
    Off FMAP_setNpcLookAtNpc{"FMAP_setNpcLookAtNpc"};
    Off FMAP_setNpcLookAtNpc2{"FMAP_setNpcLookAtNpc2"};
    Off FMAP_setNpcLookAtPos{"FMAP_setNpcLookAtPos"};
    Off FMAP_setNpcLook{"FMAP_setNpcLook"};
    Off FMAP_chkNpcLookAtIsEnd{"FMAP_chkNpcLookAtIsEnd"};
    Off FMAP_setNpcMoveXZ{"FMAP_setNpcMoveXZ"};
    Off FMAP_setNpcSlidXZ{"FMAP_setNpcSlidXZ"};
    Off FMAP_setNpcShiftXYZ{"FMAP_setNpcShiftXYZ"};
    Off FMAP_setNpcMoveNPC{"FMAP_setNpcMoveNPC"};
    Off FMAP_setNpcStop{"FMAP_setNpcStop"};
    Off FMAP_chkNpcMoveIsEnd{"FMAP_chkNpcMoveIsEnd"};
    Off FMAP_setNpcMoveOFF{"FMAP_setNpcMoveOFF"};
    Off FMAP_setNpcMoveAUTO{"FMAP_setNpcMoveAUTO"};
    Off FMAP_chkNpcIdoHosei{"FMAP_chkNpcIdoHosei"};
};
// NPC follow table.
struct NpcFollowRows {
    // Takes a record address and passes the record's model id on to FMAP_NpcFollowOn, which
    // expects the id. The address must not be 0, because the id is read without a test.
    Off FMAP_setNpcFollowOnNpc{"FMAP_setNpcFollowOnNpc"};
    Off FMAP_setNpcFollowOffNpc{"FMAP_setNpcFollowOffNpc"};
    // Takes a record address and gives 1 when no entry exists or the state is 3 or higher. So 1
    // means that the head is no longer on its first way to the leader, not that the entry is free.
    // A settled entry keeps being updated and stays settled until FMAP_NpcFollowOn puts it back to
    // state 2.
    Off FMAP_chkNpcFollowIsEnd{"FMAP_chkNpcFollowIsEnd"};
    // Writes -1 to each follower field and nothing else, as that value alone marks an entry free.
    // A table of zeros would count as eight entries in use by id 0, and no follow could start.
    Off FMAP_NpcFollowInit{"FMAP_NpcFollowInit"};
    // Takes a model id, not a record. An entry in ST_ENDING gives 0 although it stays occupied
    // until the head is back at the front.
    Off FMAP_chkNpcFollow{"FMAP_chkNpcFollow"};
    // The unsigned compare rejects both ends at once: 0 becomes 65535 and 314 becomes 313, both
    // refused, while 313 becomes 312 and passes. It also keeps out -1, the free mark. A follower
    // already in the table gets its new leader in the same entry, so it never holds two. Clearing
    // headMotion makes the next update choose a head motion afresh. With the table full the
    // request is dropped.
    Off FMAP_NpcFollowOn{"FMAP_NpcFollowOn"};
    // Only marks the entry as ending. FMAP_NpcNeckLookUpdate brings the head back over the
    // following frames and then frees the entry; freeing it here would leave the head turned.
    Off FMAP_NpcFollowOff{"FMAP_NpcFollowOff"};
    // Eight entries of 20 bytes, 160 in all, with entry 3 at +60. The update writes headAngle and
    // modelSlot here and the neck callback reads them at drawing time, so the table carries the
    // angle from one to the other.
    Off FMAP_npcFollowTbl{"FMAP_npcFollowTbl"};
};
// NPC head turning.
struct NpcNeckRows {
    // An entry whose model record is gone is freed, while one whose model handle is still -1
    // waits. Within about 0.175 radians (10 degrees) of straight ahead the neck returns to 0;
    // beyond that it turns by up to 0.1 a frame and is held at about 0.698 (40 degrees). For a
    // leader far to the side, 0.6 goes to 0.7 and is cut to 0.698; the next frame gives the same
    // value, and that equality sets ST_SETTLED.
    Off FMAP_NpcNeckLookUpdate{"FMAP_NpcNeckLookUpdate"};
    // Clears its own hook first, so the update must hook it again for each drawing; the update
    // does so only if the model has no other callback. Three words of each 16-byte matrix row are
    // copied, leaving the fourth word of the frame's matrix as it was. The order matters: the
    // changed matrix is marked updated, the world matrices are recomputed, and only then copied to
    // the skin's array, at the index of the node id rather than the loop index.
    Off FMAP_NpcNeckCallback{"FMAP_NpcNeckCallback"};
};
// Pad direction and camera-relative movement.
struct PadMoveRows {
    Off FMAP_getHoukouKeyVector{"FMAP_getHoukouKeyVector"};
    Off FMAP_calcCameraMatrix{"FMAP_calcCameraMatrix"};
    Off FMAP_calcCameraMatrix2{"FMAP_calcCameraMatrix2"};
    Off FMAP_MoveVectorCamera_calc{"FMAP_MoveVectorCamera_calc"};
    Off FMAP_MoveVectorCamera{"FMAP_MoveVectorCamera"};
    Off FMAP_MoveVectorCamera_chk{"FMAP_MoveVectorCamera_chk"};
};
// Angle maths and ship sway.
struct AngleRows {
    // Takes the guest addresses of two vectors, the reference and the direction, and returns a
    // float angle. Callers build the direction as four floats with w = 1 in a guest stack frame
    // that lasts only for the call.
    Off FMAP_calcVectorAngle{"FMAP_calcVectorAngle"};
    // The follow code calls it with 0 and the head's relative angle and uses the sign of the
    // result: above the dead zone selects motion 4801, below its negative 4802, and in between
    // 4800.
    Off FMAP_AngleDiff{"FMAP_AngleDiff"};
    // Callers compare the result exactly with the value they passed in, or with 0.0, to see that a
    // turn is over. It must therefore land on the target itself once within the step, and return
    // the current angle unchanged when already there.
    Off FMAP_AngleTurnTo{"FMAP_AngleTurnTo"};
    Off FMAP_ShipSwayOffset{"FMAP_ShipSwayOffset"};
    Off FMAP_ShipSwayStart{"FMAP_ShipSwayStart"};
    Off FMAP_ShipSwayStop{"FMAP_ShipSwayStop"};
    Off FMAP_shipSwayPhase{"FMAP_shipSwayPhase"};
    Off FMAP_shipSwayPeriod{"FMAP_shipSwayPeriod"};
    Off FMAP_shipSwayAmp{"FMAP_shipSwayAmp"};
    Off FMAP_shipSwayTarget{"FMAP_shipSwayTarget"};
};
// Player control.
struct PlayerControlRows {
    Off FMAP_PlayerControl{"FMAP_PlayerControl"};
};
// Ship control.
struct ShipControlRows {
    Off FMAP_ShipControl{"FMAP_ShipControl"};
    Off FMAP_ShipControl_140{"FMAP_ShipControl+0x140"};
    Off FMAP_ShipControl_1f4{"FMAP_ShipControl+0x1f4"};
    Off FMAP_ShipControl_4c0{"FMAP_ShipControl+0x4c0"};
    Off FMAP_ShipControl_5f0{"FMAP_ShipControl+0x5f0"};
    Off FMAP_ShipControl_6e0{"FMAP_ShipControl+0x6e0"};
    Off FMAP_ShipControl_778{"FMAP_ShipControl+0x778"};
    Off FMAP_shipStateTbl{"FMAP_shipStateTbl"};
};
// Event objects.
struct EventObjRows {
    Off FMAP_PreloadObj{"FMAP_PreloadObj"};
    Off FMAP_CreateObj{"FMAP_CreateObj"};
    Off FMAP_CreateObjExec{"FMAP_CreateObjExec"};
    Off FMAP_CreateObjStatAll{"FMAP_CreateObjStatAll"};
    Off FMAP_countObjSlotRef{"FMAP_countObjSlotRef"};
    Off FMAP_DeleteObj{"FMAP_DeleteObj"};
    Off FMAP_PreloadObjCancelAll{"FMAP_PreloadObjCancelAll"};
    Off FMAP_PreloadObj_58{"FMAP_PreloadObj+0x58"};
    Off FMAP_PreloadObj_74{"FMAP_PreloadObj+0x74"};
    Off FMAP_PreloadObj_88{"FMAP_PreloadObj+0x88"};
    Off FMAP_PreloadObj_a4{"FMAP_PreloadObj+0xa4"};
    Off FMAP_PreloadObj_c4{"FMAP_PreloadObj+0xc4"};
    Off FMAP_PreloadObj_14c{"FMAP_PreloadObj+0x14c"};
    Off FMAP_PreloadObj_1b8{"FMAP_PreloadObj+0x1b8"};
    Off FMAP_PreloadObj_1d8{"FMAP_PreloadObj+0x1d8"};
    Off FMAP_CreateObjExec_50{"FMAP_CreateObjExec+0x50"};
    Off FMAP_CreateObjExec_13c{"FMAP_CreateObjExec+0x13c"};
    Off FMAP_CreateObjExec_164{"FMAP_CreateObjExec+0x164"};
    Off FMAP_DeleteObj_78{"FMAP_DeleteObj+0x78"};
    Off FMAP_DeleteObj_174{"FMAP_DeleteObj+0x174"};
    Off FMAP_DeleteObj_1f0{"FMAP_DeleteObj+0x1f0"};
    Off FMAP_PreloadObjTbl{"FMAP_PreloadObjTbl"};
    Off FMAP_CreateObjExecTbl{"FMAP_CreateObjExecTbl"};
    Off FMAP_DeleteObjTbl{"FMAP_DeleteObjTbl"};
    Off FMAP_ObjNpcTemplate{"FMAP_ObjNpcTemplate"};
    Off FMAP_ObjCreatedFlag{"FMAP_ObjCreatedFlag"};
    // The byte count of the deferred-creation list (a size, not an offset).
    Off FMAP_createObjList_bytes{"FMAP_createObjList bytes"};
};
// Scene-model placement and turning commands.
struct ScenePlaceRows {
    Off FMAP_setSceneModel{"FMAP_setSceneModel"};
    Off FMAP_setLocateModel{"FMAP_setLocateModel"};
    Off FMAP_setLocateModelXYZ{"FMAP_setLocateModelXYZ"};
    Off FMAP_setRotetoModelXYZ{"FMAP_setRotetoModelXYZ"};
    Off FMAP_setRotetoModelQut{"FMAP_setRotetoModelQut"};
    Off FMAP_setTurnModel1{"FMAP_setTurnModel1"};
    Off FMAP_setTurnModel2{"FMAP_setTurnModel2"};
    Off FMAP_setTurnModel3{"FMAP_setTurnModel3"};
    Off FMAP_setTurnModel4{"FMAP_setTurnModel4"};
    Off FMAP_statTurnModel{"FMAP_statTurnModel"};
};
// Model handles and field settings.
struct ModelHandleRows {
    Off FMAP_MoveAutoOFF{"FMAP_MoveAutoOFF"};
    Off FMAP_MoveAutoON{"FMAP_MoveAutoON"};
    Off FMAP_getCharaALL{"FMAP_getCharaALL"};
    Off FMAP_getModelHandle{"FMAP_getModelHandle"};
    Off FMAP_getModelHandle2{"FMAP_getModelHandle2"};
    Off FMAP_getAnimeHandle{"FMAP_getAnimeHandle"};
    Off FMAP_CameraClearColor{"FMAP_CameraClearColor"};
    Off FMAP_setIdoScriptModel{"FMAP_setIdoScriptModel"};
    Off FMAP_setEyeLightModel{"FMAP_setEyeLightModel"};
    Off FMAP_getSpeed{"FMAP_getSpeed"};
    Off FMAP_setNomalCameraTarget{"FMAP_setNomalCameraTarget"};
    Off FMAP_normalCameraTarget{"FMAP_normalCameraTarget"};
};
// Party ship id.
struct ShipIdRows {
    Off FMAP_getShipID{"FMAP_getShipID"};
};
// Scene-model motion and head commands.
struct SceneMotionRows {
    Off FMAP_playMotionModel{"FMAP_playMotionModel"};
    Off FMAP_playKihonMotionModel{"FMAP_playKihonMotionModel"};
    Off FMAP_seekMotionModel{"FMAP_seekMotionModel"};
    Off FMAP_cancelMotionModel{"FMAP_cancelMotionModel"};
    Off FMAP_taikiMotionModel{"FMAP_taikiMotionModel"};
    Off FMAP_statMotionModel{"FMAP_statMotionModel"};
    // Called with a model id and a motion number. The follow code starts a motion only when it
    // differs from headMotion and the previous one has finished, so a running turn is not cut off;
    // only the return to the front at the end of a follow is started without waiting.
    Off FMAP_playNeckModel{"FMAP_playNeckModel"};
    Off FMAP_cancelNeckModel{"FMAP_cancelNeckModel"};
    // The follow code reads 0 as no head motion running. An ending follow keeps its table entry
    // until this gives 0, so the entry is not reused while the head still moves.
    Off FMAP_statNeckModel{"FMAP_statNeckModel"};
    Off FMAP_NeckReturnTbl{"FMAP_NeckReturnTbl"};
};
// Scene-model movement, face and shadow commands.
struct SceneMoveRows {
    Off FMAP_setWalkModel{"FMAP_setWalkModel"};
    Off FMAP_setRunModel{"FMAP_setRunModel"};
    Off FMAP_setFlyModel{"FMAP_setFlyModel"};
    Off FMAP_setFlyModel4{"FMAP_setFlyModel4"};
    Off FMAP_statMoveModel{"FMAP_statMoveModel"};
    Off FMAP_setFaceModel{"FMAP_setFaceModel"};
    Off FMAP_setKageModel{"FMAP_setKageModel"};
};
// Field task sleep, event-area switch, world-map limits and character listing.
struct FieldSettingRows {
    Off FMAP_TaskSleepOn{"FMAP_TaskSleepOn"};
    Off FMAP_TaskSleepOff{"FMAP_TaskSleepOff"};
    Off FMAP_DisebleKorijyon{"FMAP_DisebleKorijyon"};
    Off FMAP_worldMoveLimitSetup{"FMAP_worldMoveLimitSetup"};
    Off FMAP_worldMoveLimit{"FMAP_worldMoveLimit"};
    Off FMAP_worldMoveLimitCancel{"FMAP_worldMoveLimitCancel"};
    Off FMAP_worldTimeLimit{"FMAP_worldTimeLimit"};
    Off FMAP_worldTimeLimitCancel{"FMAP_worldTimeLimitCancel"};
    Off FMAP_getCharaIdList{"FMAP_getCharaIdList"};
    Off FMAP_TaskSleepFlags{"FMAP_TaskSleepFlags"};
};
// Ship events.
struct ShipEventRows {
    Off FMAP_IventSetTyakuriku{"FMAP_IventSetTyakuriku"};
    Off FMAP_IventStatTyakuriku{"FMAP_IventStatTyakuriku"};
    Off FMAP_IventSetRiriku{"FMAP_IventSetRiriku"};
    Off FMAP_IventStatRiriku{"FMAP_IventStatRiriku"};
    Off FMAP_IventSetUtyuido{"FMAP_IventSetUtyuido"};
    Off FMAP_IventStatUtyuido{"FMAP_IventStatUtyuido"};
    Off FMAP_IventSetOriru{"FMAP_IventSetOriru"};
    Off FMAP_IventStatOriru{"FMAP_IventStatOriru"};
    Off FMAP_IventSetToujyo{"FMAP_IventSetToujyo"};
    Off FMAP_IventStatToujyo{"FMAP_IventStatToujyo"};
    Off FMAP_utyuidoGateRec{"FMAP_utyuidoGateRec"};
};
// Map Vrek models, placement conditions and colours.
struct MapVrekRows {
    Off FMAP_mapVrekFree{"FMAP_mapVrekFree"};
    Off FMAP_VREK_close{"FMAP_VREK_close"};
    Off FMAP_getTargetColor{"FMAP_getTargetColor"};
    Off FMAP_chkHaichiCond{"FMAP_chkHaichiCond"};
    Off FMAP_chkShagewki{"FMAP_chkShagewki"};
    Off FMAP_CreateCharaObjAll{"FMAP_CreateCharaObjAll"};
    Off FMAP_chkHaichiCond_34{"FMAP_chkHaichiCond+0x34"};
    Off FMAP_chkHaichiCond_44{"FMAP_chkHaichiCond+0x44"};
    Off FMAP_targetColorTbl{"FMAP_targetColorTbl"};
    Off FMAP_haichiJumpTbl{"FMAP_haichiJumpTbl"};
};
// World-map field effect.
struct WorldEffectRows {
    Off FMAP_effect_woldExec{"FMAP_effect_woldExec"};
    Off FMAP_effect_woldExec_56c{"FMAP_effect_woldExec+0x56c"};
    Off FMAP_effect_woldExec_578{"FMAP_effect_woldExec+0x578"};
    Off FMAP_effect_woldExec_584{"FMAP_effect_woldExec+0x584"};
    Off FMAP_effect_woldExec_590{"FMAP_effect_woldExec+0x590"};
    Off FMAP_effect_woldExec_59c{"FMAP_effect_woldExec+0x59c"};
    Off FMAP_effect_woldExec_5e0{"FMAP_effect_woldExec+0x5e0"};
    Off FMAP_effect_woldExec_5ec{"FMAP_effect_woldExec+0x5ec"};
    Off FMAP_effect_woldExec_5f8{"FMAP_effect_woldExec+0x5f8"};
    Off FMAP_effect_woldExec_604{"FMAP_effect_woldExec+0x604"};
    Off FMAP_effect_woldExec_610{"FMAP_effect_woldExec+0x610"};
    Off FMAP_effect_TexAnimWait{"FMAP_effect_TexAnimWait"};
    Off FMAP_effect_TexAnimIndex{"FMAP_effect_TexAnimIndex"};
    Off FMAP_effect_TexAnimNameA{"FMAP_effect_TexAnimNameA"};
    Off FMAP_effect_TexAnimNameB{"FMAP_effect_TexAnimNameB"};
    Off FMAP_effect_TexAnimJumpTblA{"FMAP_effect_TexAnimJumpTblA"};
    Off FMAP_effect_TexAnimJumpTblB{"FMAP_effect_TexAnimJumpTblB"};
};
// Per-map texture scrolling and pulsing.
struct TexScrollRows {
    Off FMAP_effect_scrollColorExec{"FMAP_effect_scrollColorExec"};
    Off FMAP_effect_scrollAlphaExec{"FMAP_effect_scrollAlphaExec"};
    Off FMAP_effect_ColorPulseCount{"FMAP_effect_ColorPulseCount"};
    Off FMAP_effect_AlphaPulseCount{"FMAP_effect_AlphaPulseCount"};
};
// Field-effect framework.
struct EffectRows {
    Off FMAP_effect_init{"FMAP_effect_init"};
    Off FMAP_effect_task{"FMAP_effect_task"};
    Off FMAP_effect_close{"FMAP_effect_close"};
    Off FMAP_effect_DispOff{"FMAP_effect_DispOff"};
    Off FMAP_effect_DispOn{"FMAP_effect_DispOn"};
    Off FMAP_effect_meffect1Exec{"FMAP_effect_meffect1Exec"};
    Off FMAP_effect_meffect1Close{"FMAP_effect_meffect1Close"};
    Off FMAP_effect_meffect1DispOff{"FMAP_effect_meffect1DispOff"};
    Off FMAP_effect_meffect1DispOn{"FMAP_effect_meffect1DispOn"};
    Off FMAP_effect_meffect2Exec{"FMAP_effect_meffect2Exec"};
    Off FMAP_effect_meffect2Close{"FMAP_effect_meffect2Close"};
    Off FMAP_effect_meffect2DispOff{"FMAP_effect_meffect2DispOff"};
    Off FMAP_effect_meffect2DispOn{"FMAP_effect_meffect2DispOn"};
    Off FMAP_CurMapNo{"FMAP_CurMapNo"};
};
// World-map effects.
struct WorldMapEffectRows {
    Off FMAP_effect_woldVREKalphaStart{"FMAP_effect_woldVREKalphaStart"};
    Off FMAP_effect_woldVREKalpha{"FMAP_effect_woldVREKalpha"};
    Off FMAP_effect_woldTikeiModel{"FMAP_effect_woldTikeiModel"};
    Off FMAP_effect_woldUVInit{"FMAP_effect_woldUVInit"};
    Off FMAP_effect_woldGradInit{"FMAP_effect_woldGradInit"};
    Off FMAP_effect_woldGradClose{"FMAP_effect_woldGradClose"};
    Off FMAP_effect_woldGradDispOn{"FMAP_effect_woldGradDispOn"};
    Off FMAP_effect_woldGradDispOff{"FMAP_effect_woldGradDispOff"};
    Off FMAP_effect_VrekAlphaMode{"FMAP_effect_VrekAlphaMode"};
    Off FMAP_effect_VrekAlpha{"FMAP_effect_VrekAlpha"};
    Off FMAP_effect_TikeiLevel{"FMAP_effect_TikeiLevel"};
    Off FMAP_effect_TikeiAlpha{"FMAP_effect_TikeiAlpha"};
};
// Town-event camera drift.
struct CameraDriftRows {
    Off FMAP_effect_town_ev_camera_set{"FMAP_effect_town_ev_camera_set"};
    Off FMAP_effect_cameraInit{"FMAP_effect_cameraInit"};
    Off FMAP_effect_cameraExec{"FMAP_effect_cameraExec"};
    Off FMAP_effect_CameraMode{"FMAP_effect_CameraMode"};
    Off FMAP_effect_CameraTarget{"FMAP_effect_CameraTarget"};
    Off FMAP_effect_CameraVelocity{"FMAP_effect_CameraVelocity"};
    Off FMAP_effect_CameraOffset{"FMAP_effect_CameraOffset"};
};
// Texture-scroll, alpha-pulse and cycle effects of single maps.
struct MapEffectRows {
    Off FMAP_effect_uvScrollExec{"FMAP_effect_uvScrollExec"};
    Off FMAP_effect_cycleSpeedExec{"FMAP_effect_cycleSpeedExec"};
    Off FMAP_effect_alphaPulseExec{"FMAP_effect_alphaPulseExec"};
    Off FMAP_effect_PulseCount{"FMAP_effect_PulseCount"};
    Off FMAP_effect_CycleFrame{"FMAP_effect_CycleFrame"};
    Off FMAP_effect_CycleTarget{"FMAP_effect_CycleTarget"};
    Off FMAP_effect_CycleValue{"FMAP_effect_CycleValue"};
    Off FMAP_effect_EyeLightDone{"FMAP_effect_EyeLightDone"};
};
// Particle-emitter blink effects.
struct BlinkEffectRows {
    Off FMAP_effect_emitterBlinkExec{"FMAP_effect_emitterBlinkExec"};
    Off FMAP_effect_emitterBlinkExec_100{"FMAP_effect_emitterBlinkExec+0x100"};
    Off FMAP_effect_emitterBlinkExec_1b8{"FMAP_effect_emitterBlinkExec+0x1b8"};
    Off FMAP_effect_emitterBlinkExec_278{"FMAP_effect_emitterBlinkExec+0x278"};
    Off FMAP_effect_emitterBlinkExec_330{"FMAP_effect_emitterBlinkExec+0x330"};
    Off FMAP_effect_emitterBlinkExec_3e8{"FMAP_effect_emitterBlinkExec+0x3e8"};
    Off FMAP_effect_emitterBlinkExec_498{"FMAP_effect_emitterBlinkExec+0x498"};
    Off FMAP_effect_BlinkTimer{"FMAP_effect_BlinkTimer"};
    Off FMAP_effect_BlinkState{"FMAP_effect_BlinkState"};
    Off FMAP_effect_BlinkJumpTbl{"FMAP_effect_BlinkJumpTbl"};
    Off FMAP_effect_BlinkNodesA{"FMAP_effect_BlinkNodesA"};
    Off FMAP_effect_BlinkNodesB{"FMAP_effect_BlinkNodesB"};
    Off FMAP_effect_BlinkNodesC{"FMAP_effect_BlinkNodesC"};
    Off FMAP_effect_BlinkNodesD{"FMAP_effect_BlinkNodesD"};
    Off FMAP_effect_BlinkNodesE{"FMAP_effect_BlinkNodesE"};
    Off FMAP_effect_BlinkStateA{"FMAP_effect_BlinkStateA"};
    Off FMAP_effect_BlinkStateB{"FMAP_effect_BlinkStateB"};
    Off FMAP_effect_BlinkStateC{"FMAP_effect_BlinkStateC"};
    Off FMAP_effect_BlinkStateD{"FMAP_effect_BlinkStateD"};
    Off FMAP_effect_BlinkStateE{"FMAP_effect_BlinkStateE"};
};
// Map-data reference helpers of the field effects.
struct EffectRefRows {
    Off maddr2ptr{"maddr2ptr"};
    Off isnullref{"isnullref"};
    Off nextmref{"nextmref"};
    Off insertmref{"insertmref"};
    Off removemref{"removemref"};
};

// Inheriting every group lets a body write L.FMAP_NpcDelete without naming the group. A row name
// must therefore be unique across all the bases, or its use becomes ambiguous, and a new group has
// to be added to this list before a body can reach its rows.
struct NpcRows : NpcIdRows, NpcRecRows, NpcEventRows, LoopSoundRows, ElevatorRows, NpcStepRows, NpcStepAllRows, NpcScriptRows, NpcMoveCmdRows, NpcFollowRows, NpcNeckRows, PadMoveRows, AngleRows, PlayerControlRows, ShipControlRows, EventObjRows, ScenePlaceRows, ModelHandleRows, ShipIdRows, SceneMotionRows, SceneMoveRows, FieldSettingRows, ShipEventRows, MapVrekRows, WorldEffectRows, TexScrollRows, EffectRows, WorldMapEffectRows, CameraDriftRows, MapEffectRows, BlinkEffectRows, EffectRefRows {};
// What the NPC bodies read: their own rows and those of the field engine,
// the map effects, the map event system and the map main state machine of
// the same image, all from the image's one offsets table.
struct NpcLayout : DllLayout, NpcRows, FieldRows, MeffectRows, EventRows, MapMainRows {};
// The field-map image's layout is a variable, constant-initialised from the
// image's table, so that a test fixture can give the rows that image does not
// know yet offsets of its own for the length of a test; the code only reads it.
extern NpcLayout fmap_npc;
extern NpcLayout sento_npc, sub_npc, tmap_npc;
// The extern declaration matters for bmap_npc, which is defined as constexpr: without an earlier
// extern, a constexpr variable at namespace scope has internal linkage and other source files
// could not refer to it.
extern const NpcLayout bmap_npc, haichi_npc, stest_npc;

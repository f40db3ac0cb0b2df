// The records the field engine's areas share: the field task's work, the
// area directory chunk, the model records, the object load slots and the
// prefetch work. Each lists the fields its users read, in offset order.
#pragma once
#include "game/fmap/field/field_rows.h"
#include "game/guest.h"

// FMAP_TaskWork: the 280-byte work of the one field task, reached through
// FMAP_taskRecPtr (record word +4). Allocated from the task heap uncleared:
// a field the opening does not write holds whatever the heap held.
struct FMAP_TaskWork {
    static constexpr u32 EFF_SLOTS = 10;
    static constexpr u32 doorInfo = 28;        // the FMAP_DoorInfo of the event request
    static constexpr u32 SIZE = 280;
    static constexpr u32 iventBlock = 24, IVENT_BLOCK_SIZE = 60;

    static constexpr u8 ST_START = 1, ST_READ = 2, ST_READ_WAIT = 3, ST_SETUP = 4, ST_OBJ_FILES = 5,
                        ST_OBJ_LOAD = 6, ST_READY_WAIT = 7, ST_RUN = 9, ST_KEEP_HEADING = 10, ST_STOP = 11,
                        ST_STOP_WAIT = 12, ST_DELETED = 255;
    static constexpr u8 MODE_SUSPENDED = 0x01, MODE_CLOSE = 0x04, MODE_HIDDEN = 0x08, MODE_GIMMICK = 0x10,
                        MODE_AUTO_OFF = 0x40, MODE_OPEN_LOAD = 0x80;
    static constexpr s32 STATUS_NONE = 0, STATUS_OPENING = 1, STATUS_RUNNING = 2, STATUS_SUSPENDED = 3;
    static constexpr Field<u8> state{0};            // FMAP_TaskMain's state (ST_*)
    static constexpr Field<u8> mode{1};
    static constexpr Field<u16> areaFileNo{2};      // file number of the area file
    static constexpr Field<s16> areaReadReq{4};     // read request of the area file
    static constexpr Field<s16> areaHandleReq{6};   // handle asked for the area directory chunk
    static constexpr Field<s16> cleared8{8};        // cleared at opening, read by nobody
    static constexpr Field<u32> padHeld{12};        // pad buttons held (16 bits, zero-extended)
    static constexpr Field<u32> padTrg{16};
    static constexpr Field<u16> chunkHandleCount{20};  // K, the number of handles of the map data area
    static constexpr Field<u8> iventReq{24};
    static constexpr Field<s16> doorMapKind{28};    // FMAP_DoorInfo +0 of the event request; -1 = no door request
    static constexpr Field<s16> doorMapNo{30};
    static constexpr Field<s16> doorEntrance{32};
    static constexpr Field<float> doorPos{36};      // [3]
    static constexpr Field<float> doorRot{48};      // [3]
    static constexpr Field<s16> doorId{60};
    static constexpr Field<u16> doorCurMapNo{62};
    static constexpr Field<s16> talkNpc{64};        // [2]: element 0 the NPC of a talk request
    static constexpr Field<s16> contactNpc{68};     // [2]: element 0 the NPC of a contact request
    static constexpr Field<s16> iventNo{72};  // [4]
    static constexpr Field<s32> iventLast{80};      // last word of the block, written by nobody here
    static constexpr Field<s32> cameraSlot{84};
    static constexpr Field<s32> sceneSlot{88};     // B3D scene slot words, +88 + 4k
    static constexpr Field<s32> lightSlot{92};  // [3]
    static constexpr Field<s32> areaHandle{104};   // handle of the area directory chunk (readers take its low half); 0 = no area data
    static constexpr Field<float> encWalked{108};   // walked distance of the current cycle
    static constexpr Field<float> encPastUpper{112};  // 10.0 at opening
    static constexpr Field<float> encTimed{116};
    static constexpr Field<s16> encSteps{120};    // steps counted past the upper threshold
    static constexpr Field<float> moveDist{124};  // moved this frame
    static constexpr Field<s32> encResultGiven{128};
    static constexpr Field<s32> encNotice{132};   // 1 = this frame's step gave the notice
    static constexpr Field<float> encRate{136};   // encounter rate in percent
    static constexpr Field<s16> doorUnder{140};
    static constexpr Field<s16> prefetchUnder{142};
    static constexpr Field<s16> gimmickUnder{144};
    static constexpr Field<float> gimmickHeading{148};
    static constexpr Field<s16> areaEventUnder{152};
    static constexpr Field<s16> contactsReported{154};  // [2], ended by -1
    static constexpr Field<s16> effRefCnt{162};
    static constexpr Field<s16> effState{182};      // 0 none, 1 registering, 2 registered
    static constexpr Field<s16> effSlotNo{202};    // release list: effect number, -1 material only, -2 free
    static constexpr Field<s16> effSlotKind{222};  // release list: material kind
    static constexpr Field<s16> fieldEffNo{242};
    static constexpr Field<u8> mapScreen{244};  // 1 field map screen, 2 dungeon map screen
    static constexpr Field<u8> moveLimitOn{245};
    static constexpr Field<s16> moveLimitNo{246};
    static constexpr Field<float> moveLimitX{248};
    static constexpr Field<float> moveLimitZ{252};
    static constexpr Field<float> moveLimitDist{256};
    static constexpr Field<s16> timeLimit{260};
    static constexpr Field<s16> scriptDoorId{262};  // read by the movement scripts, written by none here
    static constexpr Field<s32> objLoadBytes{264};
    static constexpr Field<u16> partyCopy{268};    // the battle slots' members when the map opened
};
// FMAP_taskRecPtr itself, the field task's record (0 while there is no field
// task) and its work, through any layout with the field engine's rows.
template <class Layout>
inline u32 fmap_task_rec_ptr(EeCtx* c, const Layout& L) { return L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo); }
template <class Layout>
inline u32 fmap_task_rec(EeCtx* c, const Layout& L) { return ld<u32>(c, fmap_task_rec_ptr(c, L)); }
template <class Layout>
inline u32 fmap_task_work(EeCtx* c, const Layout& L) { return ld<u32>(c, fmap_task_rec(c, L) + 4); }
// Empties the work's event request block: no door, talk or contact request,
// no event numbers (written from the last down).
inline void fmap_clear_event_request(EeCtx* c, u32 w) {
    FMAP_TaskWork::doorMapKind.set(c, w, -1);
    FMAP_TaskWork::iventReq.set(c, w, 0);
    FMAP_TaskWork::talkNpc.set(c, w, -1);
    FMAP_TaskWork::contactNpc.set(c, w, -1);
    for (u32 i = 4; i-- > 0;) FMAP_TaskWork::iventNo.set(c, w, i, -1);
}

// The area directory chunk: its list heads and the world map's cell grid.
struct FMAP_AreaDir {
    static constexpr u32 camera = 20;          // f32 x 3: offset or eye
    static constexpr u32 limitQuatA = 44, limitQuatB = 60;  // f32 x 4 each (x, y, z, w)
    static constexpr u32 GRID = 168;  // the w x h halfwords, then the entrances
    static constexpr Field<u32> length{12};
    static constexpr Field<s8> areaKind{16};  // 0 = a world map whose x and z wrap around
    static constexpr Field<s8> placeKind{17};  // 0 = looping world map
    static constexpr Field<s8> limitKind{19};  // 0 wedge under 180 degrees, 1 wider, 3 none
    static constexpr Field<float> fov{32}, nearClip{36}, farClip{40};
    static constexpr Field<float> limitQuatAw{56};          // 3.0 = no limit
    static constexpr Field<float> limitBx{76}, limitBz{80}, limitAx{84}, limitAz{88}, limitCx{92}, limitCz{96};
    static constexpr Field<float> lightQuat{100};  // [4] light 0
    static constexpr Field<float> zoomStart{116}, zoomPercent{120};
    // List heads: model records, collision blocks, NPC chunks, movement
    // scripts, encounter areas.
    static constexpr Field<u32> modelList{128}, atariList{132}, npcList{136}, list140{140}, encountList{144};
    static constexpr Field<s8> iriguchiCount{152};
    static constexpr Field<s8> doorCount{153};
    static constexpr Field<s8> sakiyomiCount{154};
    static constexpr Field<s16> cellW{156}, cellD{158}, cellsX{160}, cellsZ{162};
    static constexpr Field<s16> objFile0{164}, objFile1{166};  // the object files of slots 0 and 1
    static constexpr Field<s16> grid{168};  // cellsX x cellsZ group numbers, row by row
};

// A model record (132 bytes): in the map data, or one of the Vrek model
// records of FMAP_vrekModelRecTbl.
struct FMAP_ModelRec {
    static constexpr u32 SIZE = 132;
    static constexpr u32 cond = 16;                // its FMAP_EventCond
    static constexpr u32 anim = 76;                // its FMAP_AnimeState
    static constexpr Field<u8> inUse{0};  // Vrek model records: 77 while a slot owns it
    static constexpr Field<u32> prev{4}, next{8};
    static constexpr Field<u16> condNo{16};
    static constexpr Field<u16> condFlags{18};  // bit 15 switches the record off; low 15 bits its id
    static constexpr Field<s16> owner{20};
    static constexpr Field<s16> animId{22}, animHandle{24}, texId{26}, texHandle{28};
    static constexpr Field<s16> kind{30};  // 1 scene world, 2 particle system, other model
    static constexpr Field<s16> modelId{32};
    static constexpr Field<s16> modelHandle{34};  // model or particle slot, or effect number; -2 = the record loaded the scene world
    static constexpr Field<u16> shadowHandle{36};  // bit 15 switched off; 0xFFFF none
    static constexpr Field<s16> shadowAnchor{38};  // -1 = the record's own position
    static constexpr Field<u16> npcShift{38};      // bit 0x4000 while the NPC that drives it shifts
    static constexpr Field<float> shadowHeight{40};
    static constexpr Field<s16> initAnim{44};
    static constexpr Field<s16> modelTexId{46};
    static constexpr Field<float> x{48}, y{52}, z{56};
    static constexpr Field<float> rx{60}, ry{64}, rz{68}, rw{72};  // quaternion, or Euler angles when rw <= -1.5
    static constexpr Field<float> rot{60};         // 4 floats: a quaternion or Euler angles
    // The animation state at +76.
    static constexpr Field<s16> animMain{80}, animNext{84};
    static constexpr Field<float> timeMain{92}, timeNext{100}, blendTime{108}, blendPos{112};
    static constexpr Field<u32> animBytes{120}, texBytes{124}, modelBytes{128};  // stream sizes; 0 = none
};

// An object load slot (14 bytes; 64 of them in FMAP_objSlotTbl).
struct FMAP_ObjSlot {
    static constexpr u32 SIZE = 14, COUNT = 64;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> owner{1};  // the slot's own index
    static constexpr Field<u16> file{2};  // 0xFFFF none
    static constexpr Field<s16> setupArg{4};
    static constexpr Field<s8> readReq{6};
    static constexpr Field<s8> viewer{7};  // Vrek viewer slot, -1 none
    static constexpr Field<u16> vrekId{8};
    static constexpr Field<s16> vrekModel{10};  // B3D model slot = LDVREK robot slot
    static constexpr Field<s16> nextEntry{12};
};

// The prefetch task's 144-byte work: a ring of 20 files.
struct FMAP_SakiyomiWork {
    static constexpr u32 SIZE = 144, ENTRIES = 20;
    static constexpr Field<u8> state{0};  // 0 running, 254 closing, 255 end
    static constexpr Field<s16> file{2};  // -1 free
    static constexpr Field<s8> kind{42};
    static constexpr Field<s16> req{62};  // -1 no read, -2 read and held, else the read request
    static constexpr Field<s16> next{142};
};

// The player work.
struct FMAP_PlayerWork {
    static constexpr Field<s16> vehicleMode{2};     // 2 on board the ship, 4 the ship parked
    static constexpr Field<u16> mapNo{4};
    static constexpr Field<s16> entranceNo{6};      // -1 the place is given, -2 the first entrance
    static constexpr Field<s16> place{8};     // -1 whenever a place is set
    static constexpr Field<s16> headingKept{10};    // 1 = lastHeading holds the heading at the last closing
    static constexpr Field<s16> stickX{12}, stickY{14};  // the stick when the movement matrix was last built
    static constexpr Field<s16> objId{16};          // the player object
    static constexpr Field<float> pos{32};  // x, y, z
    static constexpr Field<float> rot{48};  // x, y (the heading), z
    static constexpr Field<float> lastHeading{64};
};

// A door's destination: a map change request and the door it came from.
struct FMAP_DoorInfo {
    static constexpr Field<s16> mapKind{0};
    static constexpr Field<s16> mapNo{2};
    static constexpr Field<s16> iriguchiNo{4};
    static constexpr Field<float> pos{8};   // x, y, z
    static constexpr Field<float> rot{20};  // x, y, z
    static constexpr Field<s16> doorId{32};
    static constexpr Field<u16> fromMapNo{34};
};

// A door entry of the area, 36 bytes.
struct FMAP_DoorEntry {
    static constexpr u32 SIZE = 36;
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> flags{2};
    static constexpr Field<u16> file{4};  // file number - 17355
    static constexpr Field<u16> iriguchiNo{6};
    static constexpr Field<float> pos{8};
    static constexpr Field<float> rot{20};
};

// A prefetch entry of the area, 4 bytes.
struct FMAP_SakiyomiEntry {
    static constexpr u32 SIZE = 4;
    static constexpr Field<s16> key{0};
    static constexpr Field<u16> file{2};  // file number - 17355
};

// A collision block (a chunk of the area's block list).
struct FMAP_AtariBlock {
    static constexpr u32 polys = 64;
    static constexpr u32 cond = 16;  // FMAP_EventCond
    static constexpr Field<u32> prev{4};
    static constexpr Field<u32> next{8};
    static constexpr Field<float> top{24}, bottom{28}, x0{32}, z0{36}, xExt{40}, zExt{44};
    static constexpr Field<u16> polyCount{60};
};

// A collision triangle, 56 bytes.
struct FMAP_AtariPoly {
    static constexpr u32 SIZE = 56;
    static constexpr u8 FLOOR = 1, BLOCKER = 2;
    static constexpr Field<u8> kind{0};
    static constexpr Field<u8> layer{1};  // 0, 1 or 2
    static constexpr Field<u16> attr{2};  // terrain attribute
    static constexpr Field<s16> minX{4}, minZ{6}, maxX{8}, maxZ{10};
    static constexpr Field<float> v0x{12};
    static constexpr Field<float> v0z{16};
    static constexpr Field<float> v1x{20};
    static constexpr Field<float> v1z{24};
    static constexpr Field<float> v2x{28};
    static constexpr Field<float> v2z{32};
    static constexpr Field<float> nx{40};
    static constexpr Field<float> ny{44};
    static constexpr Field<float> nz{48};
    static constexpr Field<float> d{52};
};

// An NPC chunk of the area and its records.
struct FMAP_NpcChunk {
    static constexpr u32 records = 52;
    static constexpr u32 cond = 16;  // FMAP_EventCond of the whole chunk
    static constexpr Field<u32> next{8};
    static constexpr Field<s16> owner{20};
    static constexpr Field<s16> count{48};
    static constexpr Field<u32> counts{48};  // the record count and, in the high half, the point count
    static constexpr Field<s16> pointCount{50};  // placement points after the records
};
// A record of an NPC chunk: 172 bytes for kinds 0 to 2, 8 bytes for kind 3.
struct FMAP_NpcRec {
    static constexpr u32 cond = 2;
    static constexpr u32 anime = 84;  // FMAP_AnimeState
    static constexpr u32 SIZE = 172, SHORT_SIZE = 8;
    static constexpr Field<u16> kind{0};
    static constexpr Field<u16> condNo{2};
    static constexpr Field<u16> condFlags{4};
    static constexpr Field<s16> id{6};
    static constexpr Field<s16> key{8};
    static constexpr Field<float> bodyRadius{12};
    static constexpr Field<float> radius{20};  // the reach of talks and contacts
    static constexpr Field<float> pos{24};  // x, y, z
    static constexpr Field<float> x{24}, z{32};
    static constexpr Field<float> y{28};
    static constexpr Field<float> rot{36};  // x, y (the heading), z in radians
    static constexpr Field<float> heading{40};
    static constexpr Field<float> ofs{48};  // x, y, z
    static constexpr Field<float> offX{48};
    static constexpr Field<float> offZ{56};
    static constexpr Field<u16> flags{60};
    static constexpr Field<s16> standAnim{62}, reqAnim{64};  // animation numbers, -1 none
    static constexpr Field<s16> ackAnim{66};     // the request last applied
    static constexpr Field<s16> headOnce{68};    // one-shot head face, -1 none
    static constexpr Field<s16> headLoop{70};    // looping head face, -1 none
    static constexpr Field<s16> headShown{72};   // head face in the buffer, -1 none
    static constexpr Field<s16> headBuf{74};     // head face buffer 0..23, -1 none
    static constexpr Field<s16> blinkReq{76};
    static constexpr Field<s16> blinkShown{78};
    static constexpr Field<s16> blinkBuf{80};    // blink face buffer 0..23, -1 none
    static constexpr Field<s16> slotModel{128};  // model id the object slots hold
    static constexpr Field<s8> slotFirst{130};   // -1 none
    static constexpr Field<s8> slotCount{131};
    static constexpr Field<s16> lookTarget{134};  // -2 a heading, -1 a point, else a scene id
    static constexpr Field<float> lookX{136}, lookHeading{140}, lookZ{144};
    static constexpr Field<float> lookPos{136};   // x, y (or the heading), z
    static constexpr Field<float> turnStep{148};
    static constexpr Field<s16> moveTarget{152};  // -1 a point, else a scene id
    static constexpr Field<float> moveX{156}, moveY{160}, moveZ{164};
    static constexpr Field<float> movePos{156};   // x, y, z
    static constexpr Field<float> speed{168};
};

// A model's animation state, 44 bytes: the main motion and the one blended in.
struct FMAP_AnimeState {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u16> flags{0};
    static constexpr Field<s16> motion{2}, handle{4}, nextMotion{6}, nextHandle{8};  // handles: bit 15 loops; -1 none
    static constexpr Field<s16> loadSlot{10}, nextLoadSlot{12};
    static constexpr Field<float> time{16}, speed{20}, nextTime{24}, nextSpeed{28};
    static constexpr Field<float> blendTime{32}, blendProgress{36};
    static constexpr Field<u32> seList{40};
};

// The field camera's state. +1 is also the camera-relative flag of the
// player's movement, and +224 the movement matrix that goes with it.
struct FMAP_CameraWork {
    static constexpr u32 eye = 32, at = 48;    // f32 x 4 each
    static constexpr u32 eyeOfs = 96, atOfs = 112;    // f32 x 3 each
    static constexpr u32 eyeSnap = 128, atSnap = 144;  // f32 x 3 each, the blend source
    static constexpr u32 moveMatrix = 224;
    static constexpr Field<s8> mode{0};    // -1 not driven, 0 normal camera, else angle camera
    static constexpr Field<u8> placed{1};  // 0 compute, 1 follow, other: leave the camera alone
    static constexpr Field<s16> step{2};   // angle step: /96 clip pair, %96 direction
    static constexpr Field<s16> target{8};  // angle camera target id
    static constexpr Field<float> zoom{12}, pivot{16};
    static constexpr Field<float> blend{20};   // normal camera blend weight
    static constexpr Field<s16> follow{24};    // -1 the player, else an NPC key
};

// The encounter record: +0 to +13 are the result handed out.
struct FMAP_EncountTeam {
    static constexpr u32 RESULT = 14;
    static constexpr Field<u8> ground{0};    // terrain kind of the battle ground, 0xFF none
    static constexpr Field<u16> enemies{2};  // [5]
    static constexpr Field<s8> ready{12};    // -1 no result, 1 a result
    static constexpr Field<s16> terrain{14};  // attribute the team was chosen under, -1 none
    static constexpr Field<s16> team{16};    // [5] the ready team's enemies
    static constexpr Field<u8> enabled{26};
    static constexpr Field<s8> state{27};    // -1 none, 1 a team is ready
    static constexpr Field<s16> setNo{28}, teamNo{30}, areaNo{32}, upper{34}, steps{36};
};
// The player work and the field camera's work.
template <class Layout>
inline u32 fmap_player_work(EeCtx* c, const Layout& L) { return L.pair(c, L.FMAP_PlayerWork_hi, L.FMAP_PlayerWork_lo); }
template <class Layout>
inline u32 fmap_camera_work(EeCtx* c, const Layout& L) { return L.pair(c, L.FMAP_CameraWork_hi, L.FMAP_CameraWork_lo); }
// The area directory chunk's address, from the work's handle.
template <class Layout>
inline u32 fmap_area_dir(EeCtx* c, const Layout& L, u32 self, u32 work) {
    return call<u32>(c, self, L.at(c, L.FMAP_maddress), (u32)(s32)(s16)FMAP_TaskWork::areaHandle.get(c, work));
}

// The 12-byte header in front of every block of the map data area; offsets
// count from the block base (area + 4K).
struct FMAP_ChunkHdr {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> prev{0};   // -1 for the first block
    static constexpr Field<s32> next{4};   // -1 only in the end sentinel
    static constexpr Field<s32> owner{8};  // -1 free, else the handle (K in the sentinel)
};

// The 4-byte condition that switches a record of the map data on and off.
struct FMAP_EventCond {
    static constexpr u16 NEGATE = 0x8000, OFF = 0x8000;
    static constexpr Field<u16> condNo{0};  // bits 0-14 the number, bit 15 negate
    static constexpr Field<u16> flags{2};   // bit 15: the owner is switched off
};

// An entrance of the area directory, 32 bytes.
struct FMAP_IriguchiRec {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s16> no{0};
    static constexpr Field<u16> flags{2};  // bit 0 keep the rotation; bit 1 keep the position, and passed over by the look-up
    static constexpr Field<float> pos{4};  // x, y, z
    static constexpr Field<float> x{4};
    static constexpr Field<float> y{8};
    static constexpr Field<float> z{12};
    static constexpr Field<float> rot{16};  // x, y, z
};

// A map change request, 32 bytes in the caller's memory.
struct FMAP_ChengReq {
    static constexpr u32 pos = 8;             // x, y, z
    static constexpr u32 rot = 20;            // x, y, z
    static constexpr Field<s16> mapNo{2};
    static constexpr Field<s16> iriguchi{4};  // -1: +8..+28 carry the place
};

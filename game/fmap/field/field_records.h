// The field engine's records in guest memory that several of its areas
// read and write, each with its byte layout; fields in offset order.
#pragma once
#include "game/guest.h"

// FMAP_TaskWork: the 280-byte work of the one field task, reached through
// FMAP_taskRecPtr (record word +4). Allocated from the task heap uncleared:
// a field the opening does not write holds whatever the heap held.
struct FMAP_TaskWork {
    static constexpr Field<u8> state{0};            // FMAP_TaskMain's state (ST_*)
    static constexpr Field<u8> mode{1};             // MODE_* bits
    static constexpr Field<u16> areaFileNo{2};      // file number of the area file
    static constexpr Field<s16> areaReadReq{4};     // read request of the area file
    static constexpr Field<s16> areaHandleReq{6};   // handle asked for the area directory chunk
    static constexpr Field<s16> cleared8{8};        // cleared at opening, read by nobody
    static constexpr Field<u32> padHeld{12};        // pad buttons held (16 bits, zero-extended)
    static constexpr Field<u32> padTrg{16};         // pad buttons newly pressed
    static constexpr Field<u16> chunkHandleCount{20};  // K, handles of the map data area
    // The 60-byte event request block +24..+83, copied whole by FMAP_IventChk.
    static constexpr u32 iventBlock = 24, IVENT_BLOCK_SIZE = 60;
    static constexpr Field<u8> iventReq{24};        // request bits: 1 door, 2 event, 4 talk, 8 contact
    static constexpr u32 doorInfo = 28;             // FMAP_DoorInfo, 36 bytes
    static constexpr Field<s16> doorMapKind{28};    // -1 = no door request
    static constexpr Field<s16> doorMapNo{30};
    static constexpr Field<s16> doorEntrance{32};
    static constexpr Field<float> doorPos{36};      // [3]
    static constexpr Field<float> doorRot{48};      // [3]
    static constexpr Field<s16> doorId{60};
    static constexpr Field<u16> doorCurMapNo{62};
    static constexpr Field<s16> talkNpc{64};        // [2]: element 0 the NPC of a talk request
    static constexpr Field<s16> contactNpc{68};     // [2]: element 0 the NPC of a contact request
    static constexpr Field<s16> iventNo{72};        // [4]: door id or event number in element 0
    static constexpr Field<s32> iventLast{80};      // last word of the block, written by nobody here
    static constexpr Field<s32> cameraSlot{84};     // B3D camera slot, -1 none
    static constexpr Field<s32> sceneSlot{88};      // [k]: scene k's slot; its low byte the render group
    static constexpr Field<s32> lightSlot{92};      // [3]
    static constexpr Field<s32> areaHandle{104};    // area directory chunk handle, 0 = none
    // Encounter state.
    static constexpr Field<float> encWalked{108};   // walked distance of the current cycle
    static constexpr Field<float> encPastUpper{112};  // 10.0 at opening
    static constexpr Field<float> encTimed{116};
    static constexpr Field<s16> encSteps{120};
    static constexpr Field<float> moveDist{124};    // distance the player moved this frame
    static constexpr Field<s32> encResultGiven{128};
    static constexpr Field<s32> encNotice{132};     // the notice was given by this frame's step
    static constexpr Field<float> encRate{136};
    // Triggers under the player.
    static constexpr Field<s16> doorUnder{140};
    static constexpr Field<s16> prefetchUnder{142};
    static constexpr Field<s16> gimmickUnder{144};
    static constexpr Field<float> gimmickHeading{148};  // -4.0 = none recorded
    static constexpr Field<s16> areaEventUnder{152};
    static constexpr Field<s16> contactsReported{154};  // [2], ended by -1
    // Effect material bookkeeping, ten entries each.
    static constexpr Field<s16> effRefCnt{162};
    static constexpr Field<s16> effState{182};      // 0 none, 1 registering, 2 registered
    static constexpr Field<s16> effSlotNo{202};     // instance, -1 material only, -2 free
    static constexpr Field<s16> effSlotKind{222};
    static constexpr u32 EFF_ENTRIES = 10;
    static constexpr Field<s16> fieldEffNo{242};
    static constexpr Field<u8> mapScreen{244};      // 1 field map screen, 2 dungeon map screen, 0 none
    static constexpr Field<u8> moveLimitOn{245};
    static constexpr Field<s16> moveLimitNo{246};
    static constexpr Field<float> moveLimitX{248};
    static constexpr Field<float> moveLimitZ{252};
    static constexpr Field<float> moveLimitDist{256};
    static constexpr Field<s16> timeLimit{260};     // -1 = none
    static constexpr Field<s16> scriptDoorId{262};  // read by the movement scripts, written by none here
    static constexpr Field<s32> objLoadBytes{264};
    static constexpr Field<u16> partyCopy{268};     // [6]
    static constexpr u32 SIZE = 280;

    // States: 1-7 the opening, 9 running, 10-12 the closing, 255 deleted.
    static constexpr u8 ST_START = 1, ST_READ = 2, ST_READ_WAIT = 3, ST_SETUP = 4, ST_OBJ_FILES = 5,
                        ST_OBJ_LOAD = 6, ST_READY_WAIT = 7, ST_RUN = 9, ST_KEEP_HEADING = 10, ST_STOP = 11,
                        ST_STOP_WAIT = 12, ST_DELETED = 255;
    static constexpr u8 MODE_SUSPENDED = 0x01, MODE_CLOSE = 0x04, MODE_HIDDEN = 0x08, MODE_GIMMICK = 0x10,
                        MODE_AUTO_OFF = 0x40, MODE_OPEN_LOAD = 0x80;
    // Status of FMAP_TaskStatusChk.
    static constexpr s32 STATUS_NONE = 0, STATUS_OPENING = 1, STATUS_RUNNING = 2, STATUS_SUSPENDED = 3;
};

// FMAP_PlayerWork: the player's place.
struct FMAP_PlayerWork {
    static constexpr Field<s16> vehicleMode{2};     // 2 on board the ship, 4 the ship parked
    static constexpr Field<u16> mapNo{4};
    static constexpr Field<s16> entranceNo{6};      // -1 the place is given, -2 the first entrance
    static constexpr Field<s16> headingKept{10};    // 1 = lastHeading holds the heading at the last closing
    static constexpr Field<s16> objId{16};          // the player object
    static constexpr Field<float> pos{32};          // [3]
    static constexpr Field<float> rot{48};          // [3], element 1 the heading
    static constexpr Field<float> lastHeading{64};
};

// FMAP_CameraWork: the field camera's state (the fields the opening resets).
struct FMAP_CameraWork {
    static constexpr Field<s8> mode{0};             // -1 not driven, 0 follow camera, other angle camera
    static constexpr Field<u8> placed{1};
    static constexpr Field<s16> presetStep{2};
    static constexpr Field<float> zoom{12};
    static constexpr Field<float> followBlend{20};
    static constexpr Field<s16> followTarget{24};   // -1 = none
};

// FMAP_ObjSlot: one of the 64 object load slots, 14 bytes apart.
struct FMAP_ObjSlot {
    static constexpr Field<u8> state{0};            // 0 idle, 4 loaded, 8 Vrek model taken over: settled
    static constexpr Field<u8> index{1};
    static constexpr Field<u16> fileNo{2};          // 0xFFFF = none
    static constexpr u32 SIZE = 14, COUNT = 64;
};

// FMAP_SakiyomiWork: the prefetch task's work (the ring's fields read here).
struct FMAP_SakiyomiWork {
    static constexpr Field<s16> file{2};            // [20], -1 = no entry
    static constexpr Field<s16> req{62};            // [20], -1 none, -2 finished
    static constexpr u32 RING = 20;
};

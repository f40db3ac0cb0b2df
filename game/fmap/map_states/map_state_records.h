// The records of the map main state machine: the map main task's work
// record, the location record, and the records the states share.
#pragma once
#include "game/guest.h"

// The map main task's work record (148 bytes, zeroed at boot); every state
// routine is given its address.
struct CMMF_MainWork {
    static constexpr Field<s16> state{0};
    static constexpr Field<u16> step{2};
    // The talk parameters: the menu's second, fourth and third arguments,
    // and the talk number of the person spoken to.
    static constexpr Field<s16> talk_kind{4};
    static constexpr Field<s16> talk_param{6};
    static constexpr Field<s16> talk_index{8};
    static constexpr Field<s16> talk_no{10};
    static constexpr Field<s16> exit_reason{14};
    static constexpr Field<u32> flags{16};
    // The pending event record (CMMF_EventRec) and the encounter record
    // (CMMF_EncountRec).
    static constexpr u32 event = 20;
    static constexpr u32 encount = 80;
    // The battle read-ahead request: background number, final flag, request
    // flags and the hold word.
    static constexpr u32 saki_req = 96;
    static constexpr Field<s16> saki_bg_no{96};
    static constexpr Field<s16> saki_final{98};
    static constexpr Field<u32> saki_flags{100};
    static constexpr Field<u32> saki_hold{104};
    // The talk partner's facing before it turns.
    static constexpr Field<float> talk_facing{112};
    static constexpr Field<s16> npc_msg_no{124};
    // The walking distance since the last acid damage.
    static constexpr Field<float> acid_dist{140};
    // How the talk partner turns: 0 follows the player at once, 1 turns
    // toward the player first, any other value does not turn.
    static constexpr Field<s16> talk_turn{146};
    static constexpr u32 SIZE = 148;
};

// Flag bits of CMMF_MainWork::flags.
struct CMMF_Flag {
    static constexpr u32 WALK_BGM = 0x2;              // the walk state starts CMMF_WalkBgmNo once
    static constexpr u32 NO_NPC_MSG_CHECK = 0x400;    // the walk state skips the NPC message file once
    static constexpr u32 FIRST_WALK_PASS = 0x2000;    // the walk state's first button check is done
    static constexpr u32 SAME_KIND_WARP = 0x10000;    // a warp within the map kind: the area change follows
    static constexpr u32 RADAR = 0x20000;             // the encounter radar goes with the small map
    static constexpr u32 EXIT_SAME_KIND = 0x200000;   // the pending area exit stays in this map image
    static constexpr u32 EXIT_OTHER_KIND = 0x400000;  // the pending area exit leaves it
    static constexpr u32 EVENT_PENDING = 0x00800000 | 0x02000000;
    static constexpr u32 RESTORE = 0x10000000;
    static constexpr u32 DISP_HIDDEN = 0x20000000;    // the field display and light filters were hidden
    static constexpr u32 SMALL_MAP_OPEN = 0x40000000;
    static constexpr u32 SMALL_MAP_REOPEN = 0x80000000;
};

// The pending event record (60 bytes at CMMF_MainWork +20), copied from the
// field task: the kind bits (0x01 an area exit, 0x0E an event the event
// state runs), then the destination location record.
struct CMMF_EventRec {
    static constexpr Field<u8> kind{0};
    static constexpr u32 location = 4;
    static constexpr u32 SIZE = 60;
};

// The encounter record (16 bytes at CMMF_MainWork +80) the field engine
// fills: the stage, then the five enemy numbers.
struct CMMF_EncountRec {
    static constexpr Field<u8> stage{0};
    static constexpr Field<u16> enemy_no{2};  // [5]
};

// Where a map is entered (32 bytes): kind, map number, entrance or -1, then
// the position and direction the player takes when the entrance is -1.
struct CMMF_LocationRec {
    static constexpr Field<s16> kind{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s16> entrance{4};
    static constexpr u32 pos = 8, dir = 20;
    static constexpr u32 SIZE = 32;
};

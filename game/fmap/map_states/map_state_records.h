// The records of the map main state machine: the map main task's work
// record, the location record, and the records the states share.
#pragma once
#include "game/guest.h"

// The map main task's work record (148 bytes, zeroed at boot); every state
// routine is given its address.
struct CMMF_MainWork {
    static constexpr Field<s16> state{0};
    static constexpr Field<u16> step{2};
    static constexpr Field<s16> exit_reason{14};
    static constexpr Field<u32> flags{16};
    // The location record the next placement of the player reads.
    static constexpr u32 location = 24;
    // The battle read-ahead request: background number, final flag, flags.
    static constexpr u32 saki_req = 96;
    static constexpr Field<s16> saki_bgNo{96};
    static constexpr Field<s16> saki_final{98};
    static constexpr Field<u32> saki_flags{100};
    // The message files in use and the area files: file numbers (-1 none),
    // read request indexes (-1 none queued) and the arrival bits (bit 0 A,
    // bit 1 B handed over).
    static constexpr Field<s16> msg_file{122};
    static constexpr Field<s16> npc_msg_file{124};
    static constexpr Field<s16> area_file_a{126};
    static constexpr Field<s16> area_file_b{128};
    static constexpr Field<s16> read_a{130};
    static constexpr Field<s16> read_b{132};
    static constexpr Field<u16> area_file_flags{136};
    static constexpr u32 SIZE = 148;
};

// Where a map is entered (32 bytes): kind, map number, entrance or -1, then
// the position and direction the player takes when the entrance is -1.
struct CMMF_LocationRec {
    static constexpr u32 WORDS = 6;  // position and direction
    static constexpr Field<s16> kind{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s16> entrance{4};
    static constexpr u32 pos = 8, dir = 20;
    static constexpr u32 SIZE = 32;
};

// A row of the area tables (16 bytes): the area's default music, its two
// area files (-1 none) and its default map and NPC message files.
struct CMMF_AreaRec {
    static constexpr Field<s16> bgm{6};
    static constexpr Field<s16> file_a{8};
    static constexpr Field<s16> file_b{10};
    static constexpr Field<s16> msg_file{12};
    static constexpr Field<s16> npc_msg_file{14};
    static constexpr u32 SIZE = 16;
};

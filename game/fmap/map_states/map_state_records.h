// The records of the map main state machine: the map main task's work
// record, the location record, and the records the states share.
#pragma once
#include "game/guest.h"

// The map main task's work record (148 bytes, zeroed at boot); every state
// routine is given its address.
struct CMMF_MainWork {
    static constexpr Field<s16> state{0};
    static constexpr Field<u16> step{2};
    // The talk outputs (kind, parameter, row index) or a game-system menu
    // row's parameters, and the talk id handed to the talk state.
    static constexpr Field<u16> talk_kind{4};
    static constexpr Field<u16> talk_param{6};
    static constexpr Field<u16> talk_row{8};
    static constexpr Field<u16> talk_id{10};
    // The blur preset of a running effect request, -1 none.
    static constexpr Field<s16> blur_preset{12};
    static constexpr Field<s16> exit_reason{14};
    static constexpr Field<u32> flags{16};
    // The pending event record: its event-kind byte, then the location
    // record from +24 on.
    static constexpr u32 event_rec = 20, location = 24;
    static constexpr Field<u8> event_kind{20};
    static constexpr Field<s16> dest_kind{24};
    static constexpr Field<u16> dest_map_no{26};
    static constexpr Field<s16> dest_entrance{28};
    // The subject ids of the pending event: examined, talk partner, touched.
    static constexpr Field<s16> examine_id{60};
    static constexpr Field<s16> talk_partner{64};
    static constexpr Field<s16> touch_id{68};
    // The NPC information row and the item box row of the examined thing,
    // the NPC's facing angle before it turns, the message to show.
    static constexpr Field<u32> npc_info{108};
    static constexpr Field<float> npc_angle{112};
    static constexpr Field<u32> item_box{116};
    static constexpr Field<s16> msg_no{120};
    // The common event index 0..3 of the event state.
    static constexpr Field<s16> common_event{134};
    static constexpr Field<s16> countdown{144};
    static constexpr Field<s16> turn_mode{146};
    static constexpr u32 SIZE = 148;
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

// A row of a talk table (8 bytes; a negative id ends the table).
struct CMMF_TalkEntry {
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s8> sub_kind{4};
    static constexpr Field<s8> turn_mode{5};
    static constexpr Field<u16> param{6};
    static constexpr u32 SIZE = 8;
};

// A row of the game-system menu table (8 bytes; a negative id ends it).
struct CMMF_SysMenuEntry {
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> first{2}, second{4}, third{6};
    static constexpr u32 SIZE = 8;
};

// An NPC information row of the map's NPC message file (20 bytes).
struct CMMF_NpcInfoRecF {
    static constexpr Field<u16> map_no{0};
    static constexpr Field<u16> npc_id{2};
    static constexpr Field<s16> msg_element{4};  // element of array variable 95; negative: message 0
    static constexpr Field<u16> reaction{6};     // 0 follows, 1 turns then follows, else none
    static constexpr u32 msgs = 8;               // u16 message numbers
    static constexpr u32 SIZE = 20;
};

// An item box row of the map's message file (12 bytes).
struct CMMF_ItemBoxRecF {
    static constexpr Field<s16> id{0};
    static constexpr Field<s8> kind{2};  // contents kind; bit 7: the box cannot be opened
    static constexpr Field<s16> value{4};
    static constexpr Field<s16> count{6};
    static constexpr Field<u16> msg_no{8};
    static constexpr Field<s16> needed{10};  // -1 none
    static constexpr u32 SIZE = 12;
    static constexpr s32 FIRST_ID = 2000;
    // The opened flag of box `id`: element (id - 2000) mod 256 of array
    // event variable 96 + (id - 2000) / 256, the array at most 98.
    static constexpr s32 flag_array(s32 id) {
        s32 q = (id - FIRST_ID) / 256;
        return q > 2 ? 98 : 96 + q;
    }
    static constexpr s32 flag_element(s32 id) { return (id - FIRST_ID) % 256; }
};

// The effect request the effect request state plays.
struct CMMF_EffectReqF {
    static constexpr Field<u16> ins_val{2};   // message slot 1; variable 0 of its common event
    static constexpr Field<u16> dest_no{4};   // destination index of kind 1
    static constexpr Field<u8> kind{6};       // 1..5
    static constexpr Field<s16> sound{8};     // -1 none
    static constexpr Field<s16> ins_val0{10};  // message slot 0, -1 none
};

// The records of the map main state machine: the map main task's work
// record, the location record, and the records the states share.
#pragma once
#include "game/guest.h"

// The map main task's work record (148 bytes, zeroed at boot); every state
// routine is given its address.
struct CMMF_MainWork {
    static constexpr u32 SIZE = 148;
    // The pending event record (+20..+79: kind bits, the destination
    // location at +24, further event data), the encounter record (+80) and
    // the battle read-ahead request (CMMF_BtlSakiyomiReq, +96).
    static constexpr u32 event_rec = 20, location = 24, encount = 80, saki_req = 96;
    static constexpr Field<s16> state{0};
    static constexpr Field<u16> step{2};
    // The event and talk parameters: kind, value, record index.
    static constexpr Field<u16> param_kind{4};
    static constexpr Field<u16> param_value{6};
    static constexpr Field<u16> param_index{8};
    static constexpr Field<u16> talk_id{10};
    static constexpr Field<s16> blur_preset{12};
    static constexpr Field<s16> exit_reason{14};
    static constexpr Field<u32> flags{16};
    // The pending event's kind bits (0x01 area exit, 0x02 touch, 0x04
    // examine, 0x08 talk), then its destination location record.
    static constexpr Field<u8> event_bits{20};
    static constexpr Field<s16> dest_kind{24};
    static constexpr Field<u16> dest_map_no{26};
    static constexpr Field<s16> dest_entrance{28};
    static constexpr Field<s16> examine_id{60};
    static constexpr Field<s16> talk_partner{64};
    static constexpr Field<s16> touch_id{68};
    static constexpr Field<s16> saki_bgNo{96};
    static constexpr Field<s16> saki_final{98};
    static constexpr Field<u32> saki_flags{100};
    static constexpr Field<u32> saki_hold{104};
    static constexpr Field<u32> npc_info{108};
    static constexpr Field<float> npc_angle{112};
    static constexpr Field<u32> item_box{116};
    static constexpr Field<s16> msg_no{120};
    static constexpr Field<s16> msg_file{122};
    static constexpr Field<s16> npc_msg_file{124};
    static constexpr Field<s16> area_file_a{126};
    static constexpr Field<s16> area_file_b{128};
    static constexpr Field<s16> read_a{130};
    static constexpr Field<s16> read_b{132};
    static constexpr Field<s16> common_event{134};
    static constexpr Field<u16> area_file_flags{136};
    static constexpr Field<float> acid_dist{140};
    static constexpr Field<s16> countdown{144};
    static constexpr Field<s16> turn_mode{146};
};

// Where a map is entered (32 bytes): kind, map number, entrance or -1, then
// the position and direction the player takes when the entrance is -1.
struct CMMF_LocationRec {
    static constexpr u32 pos = 8, dir = 20;
    static constexpr u32 SIZE = 32;
    static constexpr u32 WORDS = 6;  // position and direction
    static constexpr Field<s16> kind{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s16> entrance{4};
};

// The battle read-ahead request (12 bytes inside the map main work): the
// background number, read-ahead (0) or final loading, the job enable,
// cancel and done bits, and a hold on starting new jobs.
struct CMMF_BtlSakiyomiReq {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s16> bgNo{0};
    static constexpr Field<s16> final{2};
    static constexpr Field<u32> flags{4};
    static constexpr Field<u32> hold{8};
};

// The read-ahead task's work (16 bytes, zeroed at registration).
struct CMMF_BtlSakiyomiWork {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u32> req{0};
    static constexpr Field<s16> state{4};      // 0 start the job, 1 wait for its end, 2 finish it
    static constexpr Field<s16> jobNo{6};      // the job table's entry
    static constexpr Field<s16> vrekNo{8};     // the robot entry the robot job serves next
    static constexpr Field<s16> readReq{10};   // the file-4 read's request
    static constexpr Field<s16> readBusy{12};  // 1 while that read is pending
    static constexpr Field<s16> lastFinal{14}; // the job just started was started in final mode
};

// The work of a picture loader task (12 bytes).
struct SubPicLoadWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> mode{1};  // battle-menu loader: 0 into the block cache only, 1 register
    static constexpr Field<s16> memberNo{2};
    static constexpr Field<u32> fileNo{4};
    static constexpr Field<s32> readReq{8};  // -1 none
};

// The map menu task's 92-byte work record: its entry stores the boot
// arguments, and the frame and the facility states keep their state here.
// The states of the hangar, the inn and the guests use further bytes, as
// their files name them.
struct MNMF_MapMenuWork {
    static constexpr u32 SIZE = 92;
    static constexpr Field<u32> stateStep{0};  // the state and the step as one word
    static constexpr Field<s16> state{0};      // index into the state table
    static constexpr Field<s16> step{2};       // the step inside the state; 0 on every switch
    static constexpr Field<u16> mode{4};       // 1 allows the credit window; 2 ends with FMAP_DisebleKorijyon
    static constexpr Field<s16> menuKind{6};   // index into the first-state and top-menu help tables
    static constexpr Field<s16> facility{8};   // the shop, inn or hangar number
    static constexpr Field<s16> menuOpened{10};
    static constexpr Field<u16> entry{12};     // the top-menu entry whose flow runs
    static constexpr Field<s16> unit{14};      // the unit shown: a character, or -1 - n for stock record n
    static constexpr Field<s16> chara{16};  // the character a guest or change-of-rides flow is about
    static constexpr Field<s16> item{18};
    static constexpr Field<u16> partItem{22};  // the part the parts list gave
    static constexpr Field<s16> slot{24};       // the part-list slot being changed
    static constexpr Field<s16> kyokaKind{26};  // the enhancement chosen: 0 HP, 1 attack, 2 speed
    static constexpr Field<s16> quantity{28};
    static constexpr Field<u16> countdown{30};  // frames before a top state wakes its menu
    static constexpr Field<s32> resultKind{32};  // set by the poll wrappers
    static constexpr Field<s32> resultValue{36};
    static constexpr Field<s32> choosable{40};  // 0 when the list entry under the cursor may be taken, -1 not
    static constexpr Field<u16> flags{64};
    static constexpr Field<u16> usedEntries{66};  // bit n: top-menu entry n carried out
    static constexpr Field<s32> msgWindow{68};
    static constexpr Field<s32> msgBase{72};  // every facility message is the base plus an offset
    static constexpr Field<u16> modelReload{78};  // a unit-model reload runs; 0 once the hangar's welcome shows
    static constexpr Field<s16> checkMsg{80};     // the hangar's last refusal message, -1 none
    static constexpr Field<s16> hallCountdown{82};  // frames the guest hall waits after its party pass
    static constexpr Field<s16> soundDelay{86};     // frames until the delayed sound; 0 none
    static constexpr Field<u16> sound{88};
};

// The fields of the game-system menu task's 56-byte work that its entry
// reads and writes.
struct MNMF_GSysMenuWork {
    static constexpr u32 SIZE = 56;
    static constexpr Field<s16> state{0}, step{2};
    static constexpr Field<s16> menuNo{4};  // 0 or more an exchange row, negative unit building
    static constexpr Field<u16> chosenItem{8};
    static constexpr Field<u16> flags{10};  // 0x8000: waiting for the map main (a unit was built)
    // What the list window answered (-1 none, 1 decided, 2 cancelled; then
    // the yes/no answer), the item under its cursor and whether it is
    // available now (-1 not); the three words its info call fills.
    static constexpr Field<s32> answer{12}, cursorItem{16}, availability{20};
    static constexpr Field<s32> msgWindow{44};
    static constexpr Field<u32> msgBase{48};
    static constexpr Field<s32> builtStock{52};  // the stock record of the last unit built
};

// A row of the area tables (16 bytes): the area's default music, its two
// area files (-1 none) and its default map and NPC message files.
struct CMMF_AreaRec {
    static constexpr u32 SIZE = 16;
    static constexpr Field<s16> bgm{6};
    static constexpr Field<s16> file_a{8};
    static constexpr Field<s16> file_b{10};
    static constexpr Field<s16> msg_file{12};
    static constexpr Field<s16> npc_msg_file{14};
};

// A row of a talk table (8 bytes; a negative id ends the table).
struct CMMF_TalkEntry {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s8> sub_kind{4};
    static constexpr Field<s8> turn_mode{5};
    static constexpr Field<u16> param{6};
};

// A row of the game-system menu table (8 bytes; a negative id ends it).
struct CMMF_SysMenuEntry {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> first{2}, second{4}, third{6};
};

// An NPC information row of the map's NPC message file (20 bytes).
struct CMMF_NpcInfoRecF {
    static constexpr u32 msgs = 8;               // u16 message numbers
    static constexpr u32 SIZE = 20;
    static constexpr Field<u16> map_no{0};
    static constexpr Field<u16> npc_id{2};
    static constexpr Field<s16> msg_element{4};  // element of array variable 95; negative: message 0
    static constexpr Field<u16> reaction{6};     // 0 follows, 1 turns then follows, else none
};

// An item box row of the map's message file (12 bytes).
struct CMMF_ItemBoxRecF {
    static constexpr u32 SIZE = 12;
    static constexpr s32 FIRST_ID = 2000;
    // The opened flag of box `id`: element (id - 2000) mod 256 of array
    // event variable 96 + (id - 2000) / 256, the array at most 98.
    static constexpr s32 flag_array(s32 id) {
        s32 q = (id - FIRST_ID) / 256;
        return q > 2 ? 98 : 96 + q;
    }
    static constexpr s32 flag_element(s32 id) { return (id - FIRST_ID) % 256; }
    static constexpr Field<s16> id{0};
    static constexpr Field<s8> kind{2};  // contents kind; bit 7: the box cannot be opened
    static constexpr Field<s16> value{4};
    static constexpr Field<s16> count{6};
    static constexpr Field<u16> msg_no{8};
    static constexpr Field<s16> needed{10};  // -1 none
};

// The effect request the effect request state plays.
struct CMMF_EffectReqF {
    static constexpr Field<u16> ins_val{2};   // message slot 1; variable 0 of its common event
    static constexpr Field<u16> dest_no{4};   // destination index of kind 1
    static constexpr Field<u8> kind{6};       // 1..5
    static constexpr Field<s16> sound{8};     // -1 none
    static constexpr Field<s16> ins_val0{10};  // message slot 0, -1 none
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
    static constexpr u32 location = 4;
    static constexpr u32 SIZE = 60;
    static constexpr Field<u8> kind{0};
};

// The encounter record (16 bytes at CMMF_MainWork +80) the field engine
// fills: the stage, then the five enemy numbers.
struct CMMF_EncountRec {
    static constexpr Field<u8> stage{0};
    static constexpr Field<u16> enemy_no{2};  // [5]
};

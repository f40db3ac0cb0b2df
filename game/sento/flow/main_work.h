// The records of the battle main task: its work record, the turn command
// records, and the battle-setup and enemy records of the global game data
// that the battle start reads.
#pragma once
#include "game/main/core/glb_data.h"

// The 96-byte work area of Sento_MainTask.
struct SentoMainWork {
    static constexpr u32 SIZE = 96;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> front_alive{1};  // front-line units not down
    static constexpr Field<u8> enemy_alive{2};  // enemies not down
    static constexpr Field<u8> outcome{3};      // 0 running, 4 won, 5 lost, 6 escaped
    static constexpr Field<u8> event_on{4};     // 1 while Sento_EventExec has an event started
    static constexpr Field<u8> input_step{6};   // command input sub-state 0-16, 17 done
    static constexpr Field<u8> menu_cmd{7};     // command chosen in the command menu, 0-9
    static constexpr Field<s8> input_index{8};  // position in the input order list
    static constexpr Field<s8> read_req{9};     // read request of the battle event data; -1 once it reported ready
    static constexpr Field<u16> won_item{12};   // [3], 0xFFFF none
    static constexpr Field<u16> won_count{18};  // [3]
    static constexpr Field<u32> won_exp{24};
    static constexpr Field<u32> won_money{28};
    static constexpr Field<u32> end_frames{32};  // frame counter of the end sequences
    static constexpr Field<u16> beaten{36};      // [5] per enemy slot
    static constexpr Field<u16> reserved{46};    // [5]
    static constexpr Field<s16> turn{56};
    static constexpr Field<u8> input_order{58};  // [4] front-line slots, then 0xFF
    static constexpr Field<s8> timer{62};        // opening timer; help flag in input; counter in state 27
    static constexpr Field<s8> help_hidden{62};  // during command input: 0 the help line shows, 1 hidden
    static constexpr Field<u8> after_event{63};  // state after state 11: 5 or 12
    static constexpr Field<u8> sound{64};        // music kept for the end of the battle
};

// One turn command (18 bytes); the command table holds 12, indexed by
// battle unit number (0-5 party slots, 6-10 enemy slots, 11 none).
struct SentoCommandRec {
    static constexpr u32 SIZE = 18, COUNT = 12, TARGETS = 12;
    static constexpr Field<u8> unit{0};     // 0xFF no command
    static constexpr Field<u8> target{1};   // [12], ends at the first 0xFF
    static constexpr Field<u8> kind{13};    // SENTO_CMD_*
    static constexpr Field<u16> id{14};     // weapon, technique, charge attack or item; 0xFFFF none
    static constexpr Field<u16> id2{16};    // the weapon firing a shooting charge attack
    static constexpr u32 at(u32 table, u32 unit) { return table + SIZE * unit; }
};
constexpr u8 SENTO_CMD_NONE = 0, SENTO_CMD_WEAPON = 1, SENTO_CMD_TECH = 2, SENTO_CMD_CHARGE = 3, SENTO_CMD_ITEM = 4,
             SENTO_CMD_DEFEND = 5, SENTO_CMD_CHARGE_UP = 6, SENTO_CMD_ESCAPE = 8;

// Clears a command record: the unit and the targets 0xFF, the kind 0xFF and
// both ids 0xFFFF.
inline void sento_clear_command(EeCtx* c, u32 rec) {
    SentoCommandRec::unit.set(c, rec, 0xFF);
    for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) SentoCommandRec::target.set(c, rec, i, 0xFF);
    SentoCommandRec::kind.set(c, rec, 0xFF);
    SentoCommandRec::id.set(c, rec, 0xFFFF);
    SentoCommandRec::id2.set(c, rec, 0xFFFF);
}

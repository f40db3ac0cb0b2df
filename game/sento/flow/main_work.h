// The records of the battle main task: its work record, the turn command
// records, and the battle-setup and enemy records of the global game data
// that the battle start reads.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"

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

// Clears a command record: the unit and the targets 0xFF, the kind 0xFF and
// both ids 0xFFFF.
inline void sento_clear_command(EeCtx* c, u32 rec) {
    SentoCommandRec::unit.set(c, rec, 0xFF);
    for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) SentoCommandRec::targets.set(c, rec, i, 0xFF);
    SentoCommandRec::kind.set(c, rec, 0xFF);
    SentoCommandRec::id.set(c, rec, 0xFFFF);
    SentoCommandRec::id2.set(c, rec, 0xFFFF);
}

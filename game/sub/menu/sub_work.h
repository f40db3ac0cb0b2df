// The sub-menu main task's work record.
#pragma once
#include "game/main/core/glb_data.h"

// The 92-byte work area of SBMF_SubMainTask, all zero at boot.
struct SBMF_SubMainWork {
    static constexpr u32 SIZE = 92;
    static constexpr Field<s16> state{0};      // 0-9
    static constexpr Field<s16> sub_state{2};  // 0 on entering a state
    static constexpr Field<s16> members{4};    // party member count
    static constexpr Field<s16> panels{6};     // 0 closed, 1 open, 2 suspended
    static constexpr Field<s16> command{8};    // current command
    static constexpr Field<s16> member{10};    // current member (party slot 0-5)
    static constexpr Field<s16> item{12};      // held by the item state
    static constexpr Field<s16> tech{14};      // held by the technique state
    static constexpr Field<u8> sobi{16};       // [4] values of the equipment state
    // [6]: the command cursor, the members for techniques, equipment, status
    // and member change, and a sixth value.
    static constexpr Field<s16> cursor{20};
    static constexpr Field<s16> status_page{32}, status_value{34};  // 4 and 0 when the status screen opens
    static constexpr Field<u8> use_value{36};   // of the item and technique states
    static constexpr Field<u8> cursor_mem{37};  // cursor memory on (1) or off (0)
    static constexpr Field<u8> model{38};       // copied to the model result at exit
    static constexpr Field<s32> answer{40};     // [3] words of the window polled by the current state
    static constexpr Field<u8> sobi_work{52};   // [36] of the equipment state
    static constexpr Field<s16> exit_code{88};  // 0-4
};
// States of the sub-menu main task.
constexpr s16 SBMF_ST_INIT = 0, SBMF_ST_EXIT = 1, SBMF_ST_TOP = 2, SBMF_ST_ITEM = 3, SBMF_ST_TECH = 4, SBMF_ST_SOBI = 5,
              SBMF_ST_STATUS = 6, SBMF_ST_CHANGE = 7, SBMF_ST_CONFIG = 8, SBMF_ST_ZUKAN = 9;

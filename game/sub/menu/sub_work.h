// The sub-menu main task's work record, and the command panel's.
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
constexpr u32 SBMF_STATES = 10;
constexpr u16 SBMF_MAIN_PRIORITY = 100;
// Panel state (+6).
constexpr s16 SBMF_PANELS_CLOSED = 0, SBMF_PANELS_OPEN = 1, SBMF_PANELS_SUSPENDED = 2;
// The commands of the top menu, in panel order.
constexpr s16 SBMF_CMD_ITEM = 0, SBMF_CMD_TECH = 1, SBMF_CMD_SOBI = 2, SBMF_CMD_STATUS = 3, SBMF_CMD_CHANGE = 4,
              SBMF_CMD_CONFIG = 5, SBMF_CMD_ZUKAN = 6, SBMF_COMMANDS = 7;
// Exit codes (+88): how the sub-menu was left, which list windows a field
// use left open.
constexpr s16 SBMF_EXIT_CANCEL = 0, SBMF_EXIT_ITEM = 1, SBMF_EXIT_ITEM_TOWN = 2, SBMF_EXIT_TECH = 3,
              SBMF_EXIT_TECH_TOWN = 4;
// The cursor slots of +20: the command, then the member of each command
// that asks for one.
constexpr u32 SBMF_CUR_COMMAND = 0, SBMF_CUR_TECH = 1, SBMF_CUR_SOBI = 2, SBMF_CUR_STATUS = 3, SBMF_CUR_CHANGE = 4;

// The 40-byte work area of the command panel's task.
struct CmdPanelWork {
    static constexpr u32 SIZE = 40;
    static constexpr Field<u8> state{0};      // 0 build, 1 active, 2 answered or suspended, 4 close
    static constexpr Field<s8> fade{1};       // 0-4
    static constexpr Field<s8> phase{2};      // cursor pulse 0-63
    static constexpr Field<s8> cursor{3};     // command number
    static constexpr Field<s8> enable{4};     // [7]: 0 may be chosen, -1 not
    static constexpr Field<s16> slide{12};    // [7]: 0-7
    static constexpr Field<u32> suspended{28};
    static constexpr Field<s32> result{32};   // -1 none, 1 decided, 2 cancelled
    static constexpr Field<u32> camera{36};
};
enum : u8 { CMDP_BUILD = 0, CMDP_ACTIVE = 1, CMDP_ANSWERED = 2, CMDP_CLOSE = 4 };
// The answer of SUBGAMEN_CmdPanelGetInfo.
struct CmdPanelInfo {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s32> result{0};
    static constexpr Field<s32> cursor{4};
};

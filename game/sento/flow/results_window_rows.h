// The rows of the battle results window: its module data, tables and call words (no
// offsets known), and its records: the gains the battle main task hands over and
// the window task's work.
#pragma once
#include "game/guest.h"

struct SflowResultsRows {
    // u32: the task record of the running SNTEND_ResultTask, 0 when none runs.
    Off SNTEND_handle{"SNTEND task handle"};
    // u32[51], by level: the total experience at which that level is reached
    // (entries 2-50 are read).
    Off SNTEND_exp_table{"SNTEND experience table"};
    // Rows of 49 s16, selected by a pilot's learning row byte: entry L - 2 is
    // what the pilot learns on reaching level L, -1 nothing; below 111 a
    // charge attack, 111 and above technique value - 111.
    Off SNTEND_learn_table{"SNTEND learning table"};
};

// The gains of a won battle, built by the battle main task (16 bytes).
struct SntEndResult {
    static constexpr u32 SIZE = 16, ITEMS = 3;
    // Item k at +4k, its count at +4k + 2 (only the low byte counts).
    static constexpr Field<u16> item{0}, count{2};
    static constexpr Field<u16> money{12}, exp{14};
    static constexpr u32 entry(u32 rec, u32 k) { return rec + 4 * k; }
};

// One row of the window (12 bytes).
struct SntEndMemberRec {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> announced{0};  // level up to which learnings are announced
    static constexpr Field<u8> level{1};      // level shown, 255 = empty row
    static constexpr Field<u8> levelups{2};   // level-ups the drawing has not shown yet
    static constexpr Field<s32> down{4};      // 1 = down: no experience, drawn grey
    static constexpr Field<s32> exp_next{8};  // experience to the next level, 0 at the cap
};
// A row's level-up effect (3 bytes).
struct SntEndEffectRec {
    static constexpr u32 SIZE = 3;
    static constexpr Field<u8> state{0};   // 0 idle, 1 start, 2 running
    static constexpr Field<u8> shown{1};   // label prims shown, 0-5
    static constexpr Field<u8> frames{2};  // frames to the next label prim
};
// One count that runs over a number of frames (20 bytes).
struct SntEndCount {
    static constexpr Field<s32> frames{0}, remainder{4}, step{8}, acc{12}, left{16};
};

// The work area of SNTEND_ResultTask (200 bytes, fields packed in their order).
struct SntEndWork {
    static constexpr u32 SIZE = 200, ROWS = 6;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> n_front{1}, n_escort{2};
    static constexpr Field<s32> exp_left{4}, exp_won{8}, money_won{12};
    static constexpr Field<u16> item{16};  // [3]
    static constexpr Field<s32> money_left{24};
    static constexpr u32 members = 28;  // SntEndMemberRec [6]
    static constexpr Field<s32> money_shown{100};
    static constexpr Field<u8> count{104};  // [3]
    static constexpr u32 effects = 107;     // SntEndEffectRec [6]
    static constexpr Field<s32> camera{128};
    static constexpr u32 exp_count = 132, money_count = 152;  // SntEndCount
    static constexpr Field<s32> announced{172}, found{176}, cursor{180}, message{184};
    static constexpr Field<s32> new_segment{188};
    static constexpr u32 member(u32 work, u32 i) { return work + members + SntEndMemberRec::SIZE * i; }
    static constexpr u32 effect(u32 work, u32 i) { return work + effects + SntEndEffectRec::SIZE * i; }
};
static_assert(SntEndWork::members + 6 * SntEndMemberRec::SIZE == 100 && SntEndWork::effects + 6 * SntEndEffectRec::SIZE <= 128 &&
              SntEndWork::new_segment.off + 4 <= SntEndWork::SIZE);

// The rows of the initial-data file and its load: its module data, tables, labels and call
// words; and the records of the file and of its load task.
#pragma once
#include "game/guest.h"

// The initial-data file: game file 14, read whole into block memory. Its
// header: 12 bytes the title code does not read, then the offsets of the
// twelve sections from the start of the file (the two lowest bits are
// cleared before use). Each section is a packed array of records laid out
// as the global data's table it fills; section 11 is the starting
// inventory ({u16 item, s16 count} pairs up to item 0xFFFF).
struct GlbInitDataHeader {
    static constexpr Field<u32> section{12};  // [12]
    static constexpr u32 SECTIONS = 12, SIZE = 12 + 4 * SECTIONS;
};
constexpr u16 GLB_INIT_DATA_FILE = 14;

// The work of the load task: its state (0 read not yet queued, 1 reading,
// 2 done) and the done flag (1 once the copy is complete).
struct GlbLoadWork {
    static constexpr Field<u8> state{0}, done{1};
    static constexpr u32 SIZE = 2;
};

struct TitleInitDataRows {
    // The task record of the initial-data load task (u32).
    Off GlbLoadTaskHandle{"initial-data load task handle"};
};

// What the information window's bodies share: its work record, its fixed
// resources and the main executable's functions it calls by address (the
// task list, the 2-D prims, the text printer and the C library strings).
#pragma once
#include "game/common/info_window/info_window.h"

namespace infow {
// The task's 32-byte work area.
struct Work {
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> openLevel{1}, brightStep{2};
    static constexpr Field<u8> regionPrint{3}, suspended{4}, hasText{5};
    static constexpr Field<s16> copyCount{6};
    static constexpr Field<s32> msgNo{8}, tickerWidth{12};
    static constexpr Field<s32> copyX{16};  // [2]
    static constexpr Field<s16> scrollDelay{24};
    static constexpr Field<s32> camera{28};
    static constexpr u32 SIZE = 32;
};
enum : u8 { ST_NEW = 0, ST_SHOWN = 1, ST_CLOSING = 2, ST_ENDED = 3 };

constexpr u32 PRIORITY = 254, CAMERA = 3;
constexpr s32 FIRST_PRIM = 610, PRIM_COUNT = 5;
constexpr s32 AREA_X = 0, AREA_Y = 11, AREA_W = 512, AREA_H = 34, FRAME_PRI = 138, TEXT_PRI = 140;
constexpr s32 MSG_COUNT = 853;
// A display copy and the message built from a template: 511 characters and
// the terminator; a keyword: 127 and the terminator.
constexpr u32 COPY_BYTES = 512, KEYWORD_BYTES = 128, TEXT_MAX = 511, KEYWORD_MAX = 127;
constexpr u32 MARKER_LEN = 8, TERM_LEN = 2, PREFIX_BYTES = 9, TICKER_PAD = 12;

}  // namespace infow

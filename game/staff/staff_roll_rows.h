// The rows of the staff roll: its task handles and its two file tables (no
// offsets known); its work records, the fixed screen resources it owns and
// the main executable's functions it calls by address.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/guest.h"

struct StaffStaffRollRows {
    // u32 task records; 0 = not running.
    Off StaffrollHandle{"staff roll task handle"};
    Off StaffScrollLoadHandle{"staff roll scroll loader handle"};
    Off StaffFadeLoadHandle{"staff roll still loader handle"};
    Off StaffBlackFadeHandle{"staff roll black fade handle"};
    // s32 per image: its disc file number in the low 16 bits, -1 none. The
    // scroll table is read at 0-35, the still table at 0-41; the last entry
    // of each is only loaded ahead.
    Off StaffScrollFileTable{"staff roll scroll file table"};
    Off StaffFadeFileTable{"staff roll still file table"};
};

// The main task's work.
struct StaffrollWork {
    static constexpr u32 SIZE = 28;
    static constexpr Field<s32> state{0};       // 0..9
    static constexpr Field<s32> unused{4};      // -1 at start, never read
    static constexpr Field<s32> frame{8};       // frames of state 7 (from 1), then of state 9
    static constexpr Field<s32> fadeNext{12};   // next still-table index to show and load
    static constexpr Field<s32> scrollNext{16}; // next scroll-table index to show and load
    static constexpr Field<s16> level0{20};     // opacity of the first still sprite
    static constexpr Field<s16> level1{22};     // opacity of the second
    static constexpr Field<u8> fading{24};      // 1 while a cross-fade runs
    static constexpr Field<u8> showing{25};     // 0 the first still sprite, 1 the second
};
// A loader task's work.
struct StaffLoadWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> state{0};    // 0 queue the read, 1 wait for it
    static constexpr Field<s32> request{4};  // the read request, -1 none yet
    static constexpr Field<s32> entry{8};    // the table entry: file number in its low 16 bits
};
// The black fade task's work.
struct StaffBlackFadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> state{0};  // 0 from black, 1 to black, 2 finished
    static constexpr Field<s32> level{4};  // 0..255
    static constexpr Field<s32> done{8};   // 1 once finished
};

// The screen resources of the roll: scene 0 and camera 3; the three scroll
// images in texture slots 165-167 on quads 1509-1511, the two stills in
// 168-169 on sprites 1512-1513, and the black sprite 1514.
namespace staff_roll {
constexpr s32 SCENE = 0, CAMERA = 3;
constexpr s32 SCROLL_TEX = 165, STILL_TEX = 168;
constexpr s32 SCROLL_PRIM = 1509, STILL_PRIM = 1512, BLACK_PRIM = 1514;
constexpr s32 SCROLL_IMAGES = 35, STILL_IMAGES = 41;
constexpr u16 MUSIC = 42, MUSIC_STOP = 66;
constexpr u16 END_MAP = 228, END_ENTRY = 0xFFFE;
constexpr u8 END_NEXT_STEP = 3;
}  // namespace staff_roll

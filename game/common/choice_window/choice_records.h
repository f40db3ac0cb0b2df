// The choice window's two records: the parameter block its front ends fill
// (the arm choice, the warning, removal, yes/no and automatic-equipment
// boxes), read only while the window opens, and the window task's work.
#pragma once
#include "game/guest.h"

// What a front end hands to SUBGAMEN_KakuninWinOpen (32 bytes).
struct KakuninWinParam {
    static constexpr Field<u32> message{0};  // the message text, may hold tags
    static constexpr Field<u32> choice{4};   // [3] the choice texts (the first `count` are read)
    static constexpr Field<u32> tags16{16};  // u16 tag values ended by 0xFFFF, or 0
    static constexpr Field<u32> tags32{20};  // u32 tag values ended by 0xFFFF, or 0 (wins over tags16)
    static constexpr Field<s32> count{24};   // choice lines, 0-3
    static constexpr Field<u8> cursor{28};   // the choice the cursor starts on
    static constexpr u32 SIZE = 32;
    static constexpr u32 CHOICES = 3;
};

// The window task's work (72 bytes).
struct KakuninWinWork {
    static constexpr Field<u8> state{0};    // 0 opened, 1 taking input, 2 decided or cancelled, 4 closing
    static constexpr Field<u8> cursor{1};   // the current choice
    static constexpr Field<s32> value{4};   // [9] the tag values in order of use, ended by 0xFFFF
    static constexpr Field<u32> message{40};
    static constexpr Field<u32> choice{44};       // [3]
    static constexpr Field<s32> first_line{56};   // the first choice line's offset in the text area
    static constexpr Field<s32> count{60};
    static constexpr Field<s32> decision{64};     // -1 none, 1 decided, 2 cancelled
    static constexpr Field<s32> camera{68};       // the texts' camera
    static constexpr u32 SIZE = 72;
    static constexpr u32 VALUES = 8;              // values at most; the end mark follows the last
    static constexpr s32 VALUE_END = 0xFFFF;
};

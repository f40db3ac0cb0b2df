// The work areas of the two escort windows: the escort strip along the
// bottom of the battle screen and the escort selection of a swap.
#pragma once
#include "game/guest.h"

// The escort window's task work (124 bytes).
struct SntKoeiWork {
    static constexpr Field<u8> phase{0};        // 0 new, 1 running, 2 closing
    static constexpr Field<s16> slotCount{2};   // escorts shown, 0-3
    static constexpr Field<s16> lightLevel{4};  // 0 dimmed .. 4 lit
    static constexpr u32 slots = 8;             // SntKoeiSlot[3]
    static constexpr Field<u32> suspended{116};
    static constexpr Field<u32> camera{120};
    static constexpr u32 SIZE = 124;
    static constexpr u32 slot(u32 work, u32 i);
};
// One escort's entry in it (36 bytes); slot i shows battle unit 3 + i.
struct SntKoeiSlot {
    static constexpr Field<u8> slotState{0};  // 1 shown, 2 closing, 3 closed
    static constexpr Field<u8> selectMark{1};
    static constexpr Field<u8> unit{2};
    static constexpr Field<s8> chargeDelta{3};  // charge steps still to show
    static constexpr u32 name = 4;              // char[14]
    static constexpr Field<s16> firstPrim{18};
    static constexpr Field<s16> openStep{20};
    static constexpr Field<s16> charge{22};
    static constexpr Field<s16> maxCharge{24};
    static constexpr Field<float> x{28}, y{32};
    static constexpr u32 SIZE = 36;
};
constexpr u32 SntKoeiWork::slot(u32 work, u32 i) { return work + slots + SntKoeiSlot::SIZE * i; }

// The escort selection's task work (28 bytes).
struct SntKoeiSelWork {
    static constexpr Field<u8> phase{0};  // 0 new, 1 input, 2 decided, 3 closing, 4 ended
    static constexpr Field<u8> slotCount{1};
    static constexpr Field<s8> cursor{2};
    static constexpr Field<s8> lightLevel{3};
    static constexpr Field<s8> openLevel{4};
    static constexpr Field<s8> pulse{5};
    static constexpr Field<u8> chara{6};  // [3] the character shown in row r
    static constexpr Field<u32> suspended{12};
    static constexpr Field<s32> state{16};
    static constexpr Field<u32> camera{20};
    static constexpr Field<u32> vsyncStamp{24};
    static constexpr u32 SIZE = 28;
};

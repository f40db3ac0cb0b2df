// The presentation control's records: the step record, the scene task's and
// the load tasks' work, the animation entries, the cursor, unit and motion
// records and the sound slots.
#pragma once
#include "game/guest.h"

// A playback step, 40 bytes; 100 in the step table.
struct SesStepRec {
    static constexpr u32 SIZE = 40, COUNT = 100;
    static constexpr Field<u8> flags{0};   // bit 0 special result code, bit 1 heavy hit
    static constexpr Field<u8> unit{1}, target{2}, action{3};
    static constexpr Field<u16> kind{4}, id{6}, id2{8};
    static constexpr Field<u32> word1{12};
    static constexpr Field<u16> half1{16};
    static constexpr Field<u8> byte1{18};
    static constexpr Field<u32> word2{20};
    static constexpr Field<u16> half2{24};
    static constexpr Field<u8> byte2{26};
    static constexpr Field<u32> word3{28}, word4{32};
    static constexpr Field<u32> unitWord{36};  // -1 when not written
    static constexpr u32 at(u32 table, u32 i) { return table + SIZE * i; }
};
// The scene task's work, 14 bytes.
struct SesSceneWork {
    static constexpr u32 SIZE = 14;
    static constexpr Field<u8> state{1};     // 0 start, 1 idle, 2 playing, 3 end requested
    static constexpr Field<u8> request{2};   // 0 stopped, 1 start requested, 2 playing
    static constexpr Field<u8> finished{3};
    static constexpr Field<u8> cursor{4};    // target cursors shown
    static constexpr Field<u8> phase{5};
    static constexpr Field<u8> action{6};
    static constexpr Field<u16> step{8};
    static constexpr Field<u8> status{10};   // 0 begun, 2 running, 3 step ended, 4 last step ended
};
// A load task's work, 32 bytes.
struct SesLoadWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{1}, mode{2}, done{5}, battle{6};
};
// An animation entry (SesAnimSlotTbl, SesAnimRgst), 4 bytes.
struct SesAnimEntry {
    static constexpr u32 SIZE = 4, SLOTS = 70, RGST = 37;
    static constexpr Field<u8> unit{0}, spare{1};
    static constexpr Field<u16> file{2};  // 0xFFFF none
};
// A target cursor record, 236 bytes; 11 of them.
struct SesCursorRec {
    static constexpr u32 SIZE = 236, COUNT = 11;
    static constexpr Field<u8> unit{1};      // 0xFF none
    static constexpr Field<u8> intention{2}, charge{3};
    static constexpr Field<u16> pulse{4};   // the pulse counter, 0..32
    static constexpr Field<u16> prim{6};     // the first of its prim ids, 1509 + 7i
    static constexpr Field<u8> marks{8};
    // The parts' animation, which the scene task's cursor routine runs.
    static constexpr Field<float> pos{12};          // 4 x {x, y, z}
    static constexpr Field<float> startVel{60};     // 4 x {x, y, z}
    static constexpr Field<float> vel{108};         // 4 x {x, y, z}
    static constexpr Field<float> velStep{156};     // 4 x {x, y, z}
    static constexpr Field<float> colour{204};      // R, G, B, A
    static constexpr Field<float> colourStep{220};  // R, G, B, A
};
// A unit's presentation record, 296 bytes; 11 of them.
struct SesUnitRec {
    static constexpr u32 SIZE = 296;
    static constexpr Field<s32> model{0};  // its B3D model slot, -1 none
};
// A unit's motion record, 100 bytes; 11 of them.
struct SesMotionRec {
    static constexpr u32 SIZE = 100;
    static constexpr Field<u8> effect0{3}, effect4{4}, effect2{5};  // looping ailment effects' slots, 0xFF none
    static constexpr Field<u8> shown{6};
};
// A sound slot of the turn analysis, 8 bytes; 4 of them (the voice pair,
// then the enemy pair).
struct SesSoundSlot {
    static constexpr u32 SIZE = 8, COUNT = 4;
    static constexpr Field<s32> sound{0}, unit{4};
};

// The presentation control's and the playback engine's records: the step
// record, the scene task's, the load tasks' and the manager's work, the
// action handlers, the animation entries, the cursor, unit, motion and
// motion-model records and the sound slots.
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
    static constexpr Field<u8> actor{11};    // the unit of the current step
    static constexpr Field<u16> kindParam{12};  // the current step kind's parameter
};
// A load task's work, 32 bytes (the battle-start load's SesLoadTaskWork).
struct SesLoadWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{1}, mode{2};
    static constexpr Field<u8> files{3};     // files in the load list
    static constexpr Field<u8> queued{4};    // list files whose read is queued
    static constexpr Field<u8> done{5};
    static constexpr Field<u8> battle{6};    // the battle-start load's pass count
    static constexpr Field<s8> specialReq{8};     // [2][4] special animations' read requests, -1 none, -2 done
    static constexpr Field<u16> specialFile{16};  // [2][4] their files, 0xFFFF none
};
// The manager task's work, 8 bytes.
struct SemMainWork {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> kind{1};   // the presentation requested, 1-4, 0 none
    static constexpr Field<u8> play{2};   // the play state, 0-6
    static constexpr Field<u32> spare{4};
};
// An action handler of the step sequencer, 28 bytes; 100 of them.
struct SesHandlerRec {
    static constexpr u32 SIZE = 28, COUNT = 100;
    static constexpr u8 LAST = 255, LAST_RELEASING = 254;
    static constexpr Field<u8> work{0};  // the routine's own byte (a sub-phase or flags)
    static constexpr Field<u8> phase{1}, unit{2}, target{3};
    static constexpr Field<u16> kind{4}, id{6}, id2{8}, step{10}, def{12};
    static constexpr Field<float> start{16};
    static constexpr Field<u8> link{20};
    static constexpr Field<u32> routine{24};
};
// A unit's motion models' state, 3 bytes; 11 of them.
struct SesUnitMotionModelRec {
    static constexpr u32 SIZE = 3;
    static constexpr Field<u8> firstSet{0};  // 1 the first set is joined, 0 the second
    static constexpr Field<u8> hidden{1};
    static constexpr Field<u8> count{2};     // motion models of the body, 0-3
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
    static constexpr u32 SIZE = 296, ENTRIES = 16;
    static constexpr Field<s32> model{0};       // its B3D model slot, -1 none
    static constexpr Field<s32> node4{4};       // 1 until an extra part switched node 4 on
    static constexpr Field<s32> texFile{8};     // [16] per part entry, -1 none
    static constexpr Field<s32> modelFile{72};  // [16], -1 = entry absent
    static constexpr Field<s32> texSlot{136};   // [16]
    static constexpr Field<s32> modelSlot{200}; // [16]
    static constexpr Field<u8> animIndex{264};  // 0-2 the playing animation slot, 3 the motion ended
    static constexpr Field<s32> anim{268};      // [3] the motion set's animation slots, -1 none
};
// A unit's motion record, 100 bytes; 11 of them.
struct SesMotionRec {
    static constexpr u32 SIZE = 100;
    static constexpr Field<u16> flags{0};  // bit 0 playing, bit 1 reload the delay on a repeat, bit 6 time to the hand weapon
    static constexpr Field<u8> unit{2};    // 255 none
    static constexpr Field<u8> effect0{3}, effect4{4}, effect2{5};  // looping ailment effects' slots, 0xFF none
    static constexpr Field<u8> shown{6};
    static constexpr Field<u8> faceUnit{9};     // the stand position the look-at turns to
    static constexpr Field<u8> lookAtSlot{10};  // the look-at callback's slot, 0xFF none
    static constexpr Field<float> standPos{40}; // [3]
    static constexpr Field<u16> kind{12};
    static constexpr Field<float> speed{16}, time{20}, end{24}, delay{28}, delayReload{32};
    static constexpr Field<u16> repeat{36};  // plays left, 255 endless
    static constexpr Field<u8> fadeCount{7};      // frames of the fade still to run
    static constexpr Field<u8> fadeLength{8};     // the fade's length in frames
    static constexpr Field<float> turnRate{76};   // whole turns a frame
    static constexpr Field<float> turnTime{80};   // frame steps the turn still runs
    // The movement sequence's movement per frame step ({x, y, z}) and the
    // movement frames left (its hold timer is stepTimer).
    static constexpr Field<float> moveStep{52};   // [3]
    static constexpr Field<float> moveFrames{88};
    // The result sequence's step state: its progress bits (bit 2 the end
    // condition met, bit 3 the prepared sound released), the step timer in
    // frames and the step counter of its end condition.
    static constexpr Field<u32> progress{84};
    static constexpr Field<float> stepTimer{92};
    static constexpr Field<s32> stepCount{96};
};
// A sound slot of the turn analysis, 8 bytes; 4 of them (the voice pair,
// then the enemy pair).
struct SesSoundSlot {
    static constexpr u32 SIZE = 8, COUNT = 4;
    static constexpr Field<s32> sound{0}, unit{4};
};

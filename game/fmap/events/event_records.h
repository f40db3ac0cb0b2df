// The records of the map event system: the wait tasks' work, the message
// archives, the event scene block, the face-animation tables. Each lists
// the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The work of an event wait task, 32 bytes: the command, its wait-table
// entry, then the handler's values.
struct EVENT_WaitWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> command{0};
    static constexpr Field<s32> slot{4};
    static constexpr Field<u32> w8{8}, w12{12}, w16{16}, w20{20}, w24{24}, w28{28};
};

// A unit template: what a character's new Vrek is built from (76 bytes).
struct EVENT_VrekTemplate {
    static constexpr u32 SIZE = 76;
    static constexpr Field<u8> name{0};     // zero-terminated
    static constexpr Field<u8> levels{18};  // [3]
    static constexpr Field<u16> pieces{22};  // [6] the equipment pieces' items
    static constexpr Field<u16> parts{34};   // [10] the body, slots 4-8, equipment 0-3
    static constexpr Field<u8> colours{54};  // [11]
    static constexpr Field<u32> w68{68}, w72{72};
};

// One slot of the unit-model viewer (48 bytes; four make the viewer task's
// work).
struct VrekViewSlot {
    static constexpr u32 SIZE = 48, COUNT = 4;
    static constexpr Field<u16> id{0};       // the model id to load
    static constexpr Field<u16> shownId{2};  // the id last shown in a scene
    static constexpr Field<s16> model{4};    // loader and 3-D model slot: viewer slot + 1
    static constexpr Field<s32> anim{8};     // the idle animation's slot, -1 none
    static constexpr Field<s16> readReq{12};  // the animation file's read request, -1 none
    static constexpr Field<s16> file{14};     // the animation file, -1 none
    static constexpr Field<float> pos{16};    // [3]
    static constexpr Field<float> angle{28};  // [3] about x, y, z
    static constexpr Field<s16> flags{40};    // the loader flags (low byte)
    static constexpr Field<s8> scene{42};
    static constexpr Field<s8> state{43};
    static constexpr s8 FREE = -1, START = 0, READ = 1, ATTACH = 2, BUILD = 3, READY = 30, READY_TOO = 31,
                        RELEASING = 40;
};

// A light of the viewer's views (64 bytes).
struct VrekViewLight {
    static constexpr u32 SIZE = 64, COUNT = 4;
    static constexpr Field<u8> kind{1};        // bits 0-3 the kind; bit 7 a quaternion orientation
    static constexpr Field<float> orient{16};  // [4] angles about x, y, z, or a quaternion
    static constexpr Field<u16> flags{48};
    static constexpr u32 colour = 50;          // 4 bytes
    static constexpr Field<float> radius{56}, cone{60};
};

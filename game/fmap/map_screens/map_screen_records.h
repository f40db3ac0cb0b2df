// The records of the map screens, the encounter radar and the cockpit
// screen that live in task works and in the image's own data. Each lists
// the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// One monitor panel of a cockpit monitor window, 26 bytes; four per slot.
struct CPT_MonitorPanel {
    static constexpr u32 SIZE = 26;
    static constexpr u8 ST_REMOVED = 0, ST_OPEN = 3;
    static constexpr Field<u8> state{0};
};

// One cockpit slot, 136 bytes: a pilot and a cockpit model in a scene of
// their own, the view that shows them, their shake and the monitor panels.
struct CPT_SlotRec {
    static constexpr u32 SIZE = 136;
    static constexpr u8 NO_MODELS = 0xFF;
    // The states of a slot shown as a monitor window.
    static constexpr u8 MON_SETUP = 0, MON_OPENING = 1, MON_OPEN = 2, MON_CLOSING = 3, MON_RELEASED = 4;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> viewCode{1};  // 0 full screen, 1..12 shared screen, 13..21 monitor window
    static constexpr Field<u8> shakeKind{3};
    static constexpr Field<s8> shakeSign{4};
    static constexpr Field<s8> shakeOn{5};
    static constexpr Field<s16> fade{6};  // monitor fade progress 0..8
    static constexpr Field<s16> shakeCount{8};
    static constexpr Field<s32> pilotId{12};
    static constexpr Field<s32> cockpitId{16};
    static constexpr Field<s32> cameraPos{20};
    static constexpr Field<s32> zoom{24};
    static constexpr Field<float> shakeAmp{28};
    static constexpr u32 panels = 32;  // CPT_MonitorPanel[4]
};

// The cockpit task's work, 688 bytes: which slot each of the eight view
// entries shows (entries 0..2 the views, 3..7 the monitor windows), then the
// five slots.
struct CPT_TaskWork {
    static constexpr u32 SIZE = 688, VIEWS = 8, SLOTS = 5;
    static constexpr u8 FREE = 0xFF;
    static constexpr Field<u8> views{0};  // [8]
    static constexpr u32 slots = 8;       // CPT_SlotRec[5]
};

// A camera placement of the cockpit, 32 bytes.
struct CPT_CameraPos {
    static constexpr u32 SIZE = 32;
    static constexpr Field<float> x{0}, y{4}, z{8};
    static constexpr Field<float> qx{16}, qy{20}, qz{24}, qw{28};
};

// The effect-model record of a cockpit slot, 488 bytes.
struct CPT_EffectRec {
    static constexpr u32 SIZE = 488;
    static constexpr Field<s32> modelSlot{0};  // -1 none
};

// A running effect animation, 8 bytes; six of them.
struct CPT_EffectAnimeEntry {
    static constexpr u32 SIZE = 8, COUNT = 6;
    static constexpr Field<s32> modelSlot{0};  // -1 free
    static constexpr Field<u32> record{4};     // the CPT_EffectRec, 0 none
};

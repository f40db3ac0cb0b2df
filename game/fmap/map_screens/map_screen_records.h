// The records of the map screens: their tasks' works and the rows of their
// tables. Each lists the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The cockpit task's work area, 688 bytes: the view table, then the records
// of the five cockpit slots.
struct CPT_TaskWork {
    static constexpr u32 SIZE = 688, VIEWS = 8, SLOTS = 5;
    static constexpr u8 VIEW_FREE = 0xFF;
    static constexpr Field<u8> viewTbl{0};  // [8]: the slot view entry i shows
    static constexpr u32 slots = 8;         // CPT_SlotRec[5]
};

// One cockpit slot, 136 bytes: its models, its camera placement, its shake
// and, while it is a monitor window, the window's state and panels.
struct CPT_SlotRec {
    static constexpr u32 SIZE = 136, PANELS = 4, PANEL_SIZE = 26;
    static constexpr u8 ST_FREE = 0xFF, ST_SET = 0;
    static constexpr Field<u8> state{0};        // 0xFF no models; 0 models set; monitor states 0..4
    static constexpr Field<u8> viewPos{1};      // 0 full screen, 1..12 a shared view, 13..21 a monitor
    static constexpr Field<u8> shakeKind{3};
    static constexpr Field<s8> shakeSign{4};    // +1 or -1
    static constexpr Field<u8> shakeOn{5};
    static constexpr Field<s16> fadeStep{6};    // monitor fade progress 0..8
    static constexpr Field<s16> shakeFrame{8};
    static constexpr Field<s32> pilotId{12};    // low 16 bits signed: the model id
    static constexpr Field<s32> cockpitId{16};
    static constexpr Field<s32> cameraPos{20};  // index into the camera placement table
    static constexpr Field<s32> zoom{24};       // 100 the normal field of view
    static constexpr Field<float> shakeAmp{28};
    static constexpr u32 panels = 32;           // CPT_MonitorPanel[4], 26 bytes each
    static constexpr Field<u8> panelState{32};  // the first panel's state: 3 open, 0 removed
    static u32 at(u32 work, u32 slot) { return work + CPT_TaskWork::slots + SIZE * slot; }
};

// A camera placement of the cockpit scene, 32 bytes.
struct CPT_CameraPos {
    static constexpr u32 SIZE = 32;
    static constexpr Field<float> x{0}, y{4}, z{8};
    static constexpr Field<float> qx{16}, qy{20}, qz{24}, qw{28};
};

// The effect record of one cockpit slot (or of an event scene), 488 bytes:
// the effect model, the frame counter of its 120-frame key cycle and up to
// 20 animated nodes.
struct CPT_EffectRec {
    static constexpr u32 SIZE = 488, ENTRIES = 20, COUNT = 5;
    static constexpr s32 CYCLE = 120;
    static constexpr Field<s32> modelSlot{0};  // -1 none
    static constexpr Field<s32> frame{4};
    static constexpr u32 entries = 8;          // CPT_EffectEntry[20]
};
// One animated node of an effect record, 24 bytes.
struct CPT_EffectEntry {
    static constexpr u32 SIZE = 24;
    static constexpr s16 END = -1;
    static constexpr Field<s16> node{0};     // -1 ends the list
    static constexpr Field<s8> key{2};       // current key index
    static constexpr Field<s8> kind{3};      // 0..5; any other value is inert
    static constexpr Field<float> value{4};  // scrolls: the value applied; stretches: the saved axis x
    static constexpr Field<float> axisY{8}, axisZ{12};
    static constexpr Field<u32> keys{16};    // s32 key frames, 0 first and 120 last
    static constexpr Field<u32> values{20};  // one value per key frame
    static u32 at(u32 rec, u32 i) { return rec + CPT_EffectRec::entries + SIZE * i; }
};
// One running effect animation, 8 bytes; 6 of them (slots 0..4, the event scene 5).
struct CPT_EffectAnimeEntry {
    static constexpr u32 SIZE = 8, COUNT = 6;
    static constexpr Field<s32> modelSlot{0};  // -1 free
    static constexpr Field<u32> rec{4};        // its CPT_EffectRec, 0 none
};
// A source entry of the image's effect entry tables, 12 bytes.
struct CPT_EffectSrc {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> node{0}, kind{1};
    static constexpr Field<u32> keys{4}, values{8};
};

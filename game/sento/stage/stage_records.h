// The battle stage's records: the camera work with its data registry, the
// camera tables, the effect slots, kinds, elements, callback and run
// records, the weapon and locus records, the damage glyphs and the
// placement rows.
#pragma once
#include "game/guest.h"

// One entry of the camera data registry, 12 bytes.
struct SecRgstEntry {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> file{0};     // disc file of the animation, -1 none
    static constexpr Field<s16> def{4};      // camera definition, -1 none
    static constexpr Field<s8> kind{6};      // camera kind registered for, -1 = free
    static constexpr Field<s8> request{7};   // read request, -1 none
    static constexpr Field<u8> loaded{8};    // 0 registered, 1 loaded, 0xFF cleared
    static constexpr Field<u8> spare{9};     // 0 registered, 0xFF cleared
};
// The camera work, one record. Only the camera functions reach it, so its
// field order is this code's own.
struct SecWork {
    static constexpr Field<u32> moveTask{0};       // the camera move task's record, 0 none
    static constexpr Field<s32> moveEnd{4};        // 1 once the last move ended
    static constexpr Field<s32> openingEnd{8};
    static constexpr Field<u32> vibrationTask{12}; // the shake task's record, 0 none
    static constexpr Field<s32> statusFlag{16};    // 1: units back to their stand positions at the next command view
    static constexpr Field<s32> commandCamera{20}; // the command-input view's definition
    static constexpr Field<s32> choice{24};        // [6], the presentation camera choice words, -1 none
    static constexpr Field<u32> loadTask{48};      // the camera data loading task's record, 0 none
    static constexpr Field<s32> idleCamera{52};
    static constexpr Field<s32> sequenceCamera{56};
    static constexpr Field<s32> specialCamera{60};
    static constexpr u32 REGISTRY = 64, REGISTRY_ENTRIES = 20;  // SecRgstEntry x 20; entry 0 is the end camera's
    static constexpr u32 SIZE = REGISTRY + REGISTRY_ENTRIES * SecRgstEntry::SIZE;
    static constexpr u32 entry(u32 work, u32 i) { return work + REGISTRY + SecRgstEntry::SIZE * i; }
};
// A camera definition, 44 bytes.
struct SecCameraDef {
    static constexpr u32 SIZE = 44;
    static constexpr Field<s16> file{0};       // the animation's disc file, -1 none
    static constexpr Field<s8> target{2};      // 0 world origin, 1 opening camera after an enemy, else a unit
    static constexpr Field<s8> projection{3};  // 0 perspective, else parallel
    static constexpr Field<float> pos{4};      // [3]
    static constexpr Field<float> quat{16};    // [4] x, y, z, w
    static constexpr Field<float> angle{32};   // full view angle in degrees
    static constexpr Field<s16> nearClip{36}, farClip{38}, frames{40};
};
// An enemy camera row, 72 bytes: 18 slots of 4 bytes, each starting with
// a camera definition (s16, -1 none).
struct SecEnemyCameraRow {
    static constexpr u32 SIZE = 72, SLOTS = 18;
    static constexpr u32 slot(u32 row, u32 i) { return row + 4 * i; }
};
// The camera move task's work, 16 bytes.
struct SecMoveWork {
    static constexpr u32 SIZE = 16;
    static constexpr Field<float> speed{4};
    static constexpr Field<s32> def{8};
    static constexpr Field<s32> frames{12};
};
// The shake task's work, 44 bytes.
struct SecVibrationWork {
    static constexpr u32 SIZE = 44;
    static constexpr Field<float> start{0};      // [3]
    static constexpr Field<float> amplitude{12}; // [3]
    static constexpr Field<float> decrease{24};  // [3]
    static constexpr Field<u16> length{36}, done{38};
    static constexpr Field<s8> direction{40};    // [3]
};

// An effect slot, 116 bytes; 100 of them.
struct SefEffectSlot {
    static constexpr u32 SIZE = 116, COUNT = 100, ELEMENTS = 30;
    static constexpr u8 NONE = 255;
    static constexpr Field<u32> started{4};
    static constexpr Field<u16> cls{8};
    static constexpr Field<u16> kind{10};
    static constexpr Field<u16> file{12};       // bit 15: the shared battle-effect file
    static constexpr Field<float> time{16};
    static constexpr Field<u16> param0{20}, param1{22};
    static constexpr Field<u16> delay{24};
    static constexpr Field<u16> repeat{26};     // 0xFFFF endless
    static constexpr Field<float> scale{28};    // [3]
    static constexpr Field<u8> colour{40};      // [4] R, G, B, A
    static constexpr Field<u16> element{44};    // [30] SefElement handles, 0xFFFF none
    static constexpr Field<u8> unit{104}, target{105};
};
// The effect kinds' rows.
struct SefKindInfo {
    static constexpr u32 SIZE = 4;
    static constexpr Field<u8> cls{0};
    static constexpr Field<u16> file{2};
};
struct SefKindDesc {
    static constexpr u32 SIZE = 20;
    static constexpr Field<u8> count{0};         // elements, at most 30
    static constexpr Field<u32> elements{4};     // SefElementDesc x count
    static constexpr Field<u32> uvDefs{8};       // SefUVScrollDef, 12 bytes each
    static constexpr Field<u32> scaleDefs{12};   // SefNodeScaleDef, 20 bytes each
    static constexpr Field<u32> dispDefs{16};    // SefNodeDispDef, 4 bytes each
};
struct SefElementDesc {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u8> flags{0};     // bits 0-4 kind, 0x20 no slot scale, 0x40 loop, 0x80 second channel
    static constexpr Field<u8> place{1};
    static constexpr Field<u16> entry{2}, texEntry{4}, animEntry{6};
    static constexpr Field<u32> keys{8};     // SefModelKeys
    static constexpr Field<u32> timing{12};  // SefModelTiming or SefPtclNodeTime list
};
// A running effect's element, 364 bytes; 100 in the pool.
struct SefElement {
    static constexpr u32 SIZE = 364, COUNT = 100, INSTANCES = 100;
    static constexpr Field<u8> type{0};        // 0 free, 1 model, 2 no resource, 3 particle system
    static constexpr Field<u8> nodeKeys{2};
    static constexpr Field<u8> flags{3};       // 0x01 timed, 0x02 loop, 0x04 second channel, 0x08 holds a callback
    static constexpr Field<u8> callback{4};    // its SefCallbackRec
    static constexpr Field<u8> state{5};       // 0 waiting, 1 started, 2 released
    static constexpr Field<float> life{8}, elapsed{12}, rate{16}, rate2{20};
    static constexpr Field<u8> ptclState{24};  // [8]
    static constexpr Field<u8> facing{32};     // [8], nodes 2-9
    static constexpr Field<float> scale{40};   // [3]
    static constexpr Field<u8> colour{52};     // [4]
    static constexpr Field<float> nodeScale{56};  // [8][3], nodes 2-9
    static constexpr Field<s8> runIndex{152};  // [100], -1 not started, -2 finished
    static constexpr Field<u8> runState{252};  // [100]
    static constexpr Field<s32> slot{352}, texDict{356}, anim{360};
};
// An effect callback record, 20 bytes; 30 of them.
struct SefCallbackRec {
    static constexpr u32 SIZE = 20, COUNT = 30;
    static constexpr Field<u8> kind{0};       // 0 free, 1 model element, 3 particle element
    static constexpr Field<u8> index{1};      // the callback slot the unit or funnel table gave
    static constexpr Field<u16> node{2};
    static constexpr Field<u16> effectKind{4};
    static constexpr Field<u32> posRow{8};
    static constexpr Field<s32> slot{12};
    static constexpr Field<s32> followed{16};
};
// The effect programs' run records, 50 of each.
struct SefUVScrollRec {
    static constexpr u32 SIZE = 32, COUNT = 50;
    static constexpr Field<u32> flags{4};
    static constexpr Field<float> remaining{8}, uStep{12}, vStep{16};
};
struct SefNodeScaleRec {
    static constexpr u32 SIZE = 48, COUNT = 50;
    static constexpr Field<float> cur{4};    // [3], hundredths
    static constexpr Field<u16> end{16};     // [3]
    static constexpr Field<float> remaining{24};
    static constexpr Field<u32> flags{32};
    static constexpr Field<float> step{36};  // [3]
};
struct SefAlphaFadeRec {
    static constexpr u32 SIZE = 28, COUNT = 50;
    static constexpr Field<float> elapsed{4};
    static constexpr Field<u8> from{12}, to{13};
    static constexpr Field<u16> remaining{14};
    static constexpr Field<float> step{16};
    static constexpr Field<u32> flags{24};
};
// A unit's weapon record, 20 bytes; 11 of them.
struct SefWeaponRec {
    static constexpr u32 SIZE = 20, COUNT = 11;
    static constexpr Field<u8> flags{0};  // 0x01 joined, 0x02 fade-in, 0x04 fade-out then change, 0x08 custom, 0x10 from files
    static constexpr Field<u8> node{1};
    static constexpr Field<u8> pendingMode{2};
    static constexpr Field<u16> weapon{4};   // 0xFFFF none
    static constexpr Field<u16> pending{6};
    static constexpr Field<u32> model{8};
    static constexpr Field<u32> texDict{12};
    static constexpr Field<u8> fade{16};
};
// A unit's weapon locus record, 128 bytes; 11 of them.
struct SefLocasRec {
    static constexpr u32 SIZE = 128, SEGMENTS = 3, SAMPLES = 4;
    static constexpr Field<u8> flags{0};    // bit 0 drawing, bit 1 sampling
    static constexpr Field<u8> segment{1};
    static constexpr Field<u8> write{2};
    static constexpr Field<u8> sampleA{3};  // at +3 + 2s
    static constexpr Field<u8> sampleB{4};  // at +4 + 2s
    static constexpr Field<s32> prim{12};   // [3]
    static constexpr Field<u16> age{24};    // [3]
    static constexpr u32 SAMPLE = 32, SAMPLE_SIZE = 24;  // 6 x f32 per sample
};
// A damage glyph, 48 bytes; 44 of them.
struct SefDamageGlyph {
    static constexpr u32 SIZE = 48, COUNT = 44;
    static constexpr Field<u8> flags{0};    // bit 0 in use, bit 1 active, bit 2 side word, bits 4-7 unit
    static constexpr Field<u8> delay{1}, life{2}, visible{3}, line{4}, halfWidth{5};
    static constexpr Field<u16> prim{6};
    static constexpr Field<float> dx{8}, dy{12}, xStep{20}, yStep{24};
};
// A placement row, 32 bytes.
struct SefPosRow {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u16> node{0};
    static constexpr Field<float> pos{4};   // [3]
    static constexpr Field<float> quat{16}; // [4]
};

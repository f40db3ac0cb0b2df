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

// A face-animation entry, 1436 bytes: the model slot whose frames it drives
// and its 21 bone records from +8.
struct LFaceAnimBuf {
    static constexpr u32 SIZE = 1436, BONES = 21;
    static constexpr Field<s32> model{0};
    static constexpr u32 bone(u32 entry, u32 r) { return entry + 8 + 68 * r; }
};

// A bone record of a face-animation entry, 68 bytes: two rotations and two
// offsets, interpolated by time / duration.
struct LFaceAnimBone {
    static constexpr u32 SIZE = 68;
    static constexpr Field<float> q0{0}, q1{16};  // quaternions x, y, z, w
    static constexpr Field<float> p0{32}, p1{44};  // offsets x, y, z
    static constexpr Field<float> duration{56}, time{60};
    static constexpr Field<u32> flags{64};
};

// A lip-sync record of the lip data: its rate, its length and its keys'
// ticks from +16, then one 4-bit mouth value per key.
struct EVPF_PakRec {
    static constexpr Field<float> rate{8};    // ticks per second
    static constexpr Field<u16> length{12};   // in ticks
    static constexpr Field<u16> keys{14};     // number of keys
    static constexpr Field<u16> tick{16};     // [keys]
};

// A head-animation slot, 32 bytes: the data it plays, its clock, its lip
// record and clock, the face-animation entry it writes and its flags.
struct HFaceAnimBuf {
    static constexpr u32 SIZE = 32, COUNT = 32;
    static constexpr Field<u32> data{0};
    static constexpr Field<float> end{4}, time{8};
    static constexpr Field<u32> lip{12};
    static constexpr Field<float> lipEnd{16}, lipTime{20};
    static constexpr Field<s32> face{24};
    static constexpr Field<u32> flags{28};
    // Bits 0..20 enable bone records 0..20.
    static constexpr u32 RECORDS = 0x001FFFFF, LIP = 0x08000000, CLOCK = 0x10000000, LOOP = 0x20000000,
                         ACTIVE = 0x40000000;
};

// Keyframed face-bone data: its track count, its duration in 1/512 s and
// its tracks from +16.
struct HFaceAnimData {
    static constexpr u32 TRACKS = 16;
    static constexpr Field<u16> tracks{12};
    static constexpr Field<s16> duration{14};
};

// A track of HFaceAnimData, 8 bytes. A key is `stride` s16 words: its time
// in 1/512 s, then the quaternion (kind 0) or the offset in 2.14 fixed point.
struct HFaceAnimTrack {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u16> node{0};   // the bone's hierarchy node id
    static constexpr Field<u16> keys{2};   // number of keys
    static constexpr Field<u16> first{4};  // first key, from the data's start
    static constexpr Field<u8> kind{6};    // 0 rotation, else offset
    static constexpr Field<u8> stride{7};  // key size in words
};

// The blink task's work, 1716 bytes: 13 character entries, then 13 blink
// records from +1352; entry k and record k belong together.
struct EVPF_PachiWork {
    static constexpr u32 SIZE = 1716, CHARAS = 12, SLOTS = 13, RECS = 1352;
    static constexpr u32 chara(u32 work, u32 k) { return work + 104 * k; }
    static constexpr u32 rec(u32 work, u32 k) { return work + RECS + 28 * k; }
};

// A character entry of the blink table, 104 bytes.
struct EVPF_PachiChara {
    static constexpr u32 SIZE = 104;
    static constexpr s32 END = -1, GONE = -2;
    static constexpr Field<s32> chara{0};   // character number, END or GONE
    static constexpr Field<s32> model{4};   // B3D model slot
    static constexpr Field<float> open{8};  // [24]: the open-eye offsets of bone records 6..13
};

// A blink record, 28 bytes.
struct EVPF_PachiRec {
    static constexpr u32 SIZE = 28;
    static constexpr u16 PAUSE_ASKED = 0x8000, PAUSED = 0x4000, EXPRESSION = 0x2000, LIP_HELD = 0x1000;
    static constexpr Field<s32> face{0};        // face-animation entry index
    static constexpr Field<u16> state{4};       // blink state 0..5
    static constexpr Field<u16> wait{6};        // frames
    static constexpr Field<u16> flags{8};
    static constexpr Field<s16> pauseValue{10}; // handed back when blinking resumes
    static constexpr Field<u32> expr{12};       // expression data (HFaceAnimData)
    static constexpr Field<s16> exprStarted{16};
    static constexpr Field<s16> mouthSet{18};   // -1: neither lip-syncs nor blinks while idle
    static constexpr Field<float> exprEnd{20}, exprTime{24};
};

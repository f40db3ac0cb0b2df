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

// The work of the party's face-texture loader, 16 bytes.
struct CharFaceLoadWork {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u8> state{0};      // 0 pick the next position, 1 wait for the disc read
    static constexpr Field<s32> position{4};  // state 0: the position to examine; state 1: one past the one read
    static constexpr Field<s32> file{8};      // disc file being read (as u16); -1 after a restart
    static constexpr Field<s32> request{12};  // disc read request (as s8); -1 = none
};

// A bone record of a face-animation entry, 68 bytes: an interpolation from
// (q0, p0) to (q1, p1) at t = time / duration.
struct LFaceAnimBone {
    static constexpr u32 SIZE = 68;
    static constexpr Field<float> q0{0};   // x, y, z, w by index
    static constexpr Field<float> q1{16};  // x, y, z, w by index
    static constexpr Field<float> p0{32};  // x, y, z by index
    static constexpr Field<float> p1{44};  // x, y, z by index
    static constexpr Field<float> duration{56};
    static constexpr Field<float> time{60};
    static constexpr Field<u32> flags{64};
    static constexpr u32 OFFSET = 0x40000000, ROTATE = 0x20000000, ON = 0x80000000;
    static constexpr u32 ROTATION_RECORD = ON | ROTATE, OFFSET_RECORD = ON | OFFSET;
};

// An entry of the face-animation table, 1436 bytes: the model it drives
// and its 21 bone records. The table holds 32 entries.
struct LFaceAnimBuf {
    static constexpr u32 SIZE = 1436, COUNT = 32, BONES = 21;
    static constexpr Field<s32> model{0};  // B3D model slot; -1 = entry free
    static constexpr Field<u32> flags{4};  // ACTIVE: the render callback applies the records
    static constexpr u32 bones = 8;
    static constexpr u32 ACTIVE = 0x80000000;
    static constexpr u32 at(u32 table, u32 n) { return table + SIZE * n; }
    static constexpr u32 bone(u32 entry, u32 i) { return entry + bones + LFaceAnimBone::SIZE * i; }
};

// A lip-sync record of the lip data: its rate, its length and its keys'
// ticks from +16, then one 4-bit mouth value per key.
struct EVPF_PakRec {
    static constexpr Field<float> rate{8};     // ticks per second
    static constexpr Field<u16> length{12};    // in ticks
    static constexpr Field<u16> keys{14};      // key count
    static constexpr Field<u16> times{16};     // key times in ticks, by index
    // Shape byte k / 2 of the record's `keys` keys: even keys in the low nibble.
    static constexpr u32 shapes(u32 rec, u32 keys) { return rec + 16 + 2 * keys; }
};

// A sound lip bank: lip data records by sound number.
struct EVPF_PakBank {
    static constexpr Field<u16> count{2};
    static constexpr Field<u16> offsets{4};  // of each record from the bank's start, by index
    // The sound numbers, ascending, at +4 + 2 * count.
};

// The lip-sync task's work, 80 bytes.
struct EVPF_PakWork {
    static constexpr u32 SIZE = 80;
    static constexpr u32 ACTIVE = 0x80000000, LOOP = 0x40000000, STOP = 0x20000000, CLOSING = 0x10000000,
                         PAUSED = 0x08000000, SET_FOUND = 0x02000000, FROM_TABLE = 0x00000001;
    static constexpr Field<u32> rec{0};         // the lip data record played
    static constexpr Field<float> duration{4};  // of the current phase: timeline, then closing
    static constexpr Field<float> elapsed{8};
    static constexpr Field<s32> face{12};       // the speaker's face-animation entry
    static constexpr Field<u32> flags{16};
    static constexpr Field<float> rotation{20};  // the remembered mouth rotation, x, y, z, w
    static constexpr Field<float> offsets{36};   // the remembered offsets of records 17, 18, 19 (3 x 3)
    static constexpr Field<s16> chara{72};
    static constexpr Field<s16> tag{74};
    static constexpr Field<s16> mouthSet{76};
};

// The blink task's work as the lip-sync reads it: 12 character entries of
// 104 bytes from +0, their blink records of 28 bytes from +1352.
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

// Face animation data as the lip-sync reads it: a track table of 8-byte
// entries from +16.
struct HFaceAnimData {
    static constexpr u32 TRACKS = 16;
    static constexpr Field<u16> tracks{12};
    static constexpr Field<s16> duration{14};
    static constexpr u32 track(u32 data, u32 n) { return data + 16 + 8 * n; }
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

// A head-animation slot, 32 bytes: the data it plays, its clock, its lip
// record and clock, the face-animation entry it writes and its flags.
struct HFaceAnimBuf {
    static constexpr u32 SIZE = 32, COUNT = 32;
    // Bits 0..20 enable bone records 0..20.
    static constexpr u32 RECORDS = 0x001FFFFF, LIP = 0x08000000, CLOCK = 0x10000000, LOOP = 0x20000000,
                         ACTIVE = 0x40000000;
    static constexpr Field<u32> data{0};
    static constexpr Field<float> end{4}, time{8};
    static constexpr Field<u32> lip{12};
    static constexpr Field<float> lipEnd{16}, lipTime{20};
    static constexpr Field<s32> face{24};
    static constexpr Field<u32> flags{28};
};

// The records of the save and load code: the save image, the save files'
// header, the slot records of the card directory scan and the work records
// of the save, load and confirmation tasks and of the card windows.
#pragma once
#include "game/guest.h"

// A slot directory record (72 bytes; a table of 16): the directory's path,
// its last modification and its slot number (0xFF none).
struct SL_SlotDirRecF {
    static constexpr u32 path = 0;
    static constexpr u32 SIZE = 72;
    static constexpr Field<u16> year{64};
    static constexpr Field<u8> month{66}, day{67}, hour{68}, minute{69}, second{70}, slot{71};
};

// The packing's work record: the current element's offset, the current
// top-level entry's index in words and the bit position in the stream.
struct CE_WorkF {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u32> offset{0}, entry{4}, bit{8};
};

// A slot summary (46 bytes; a table of 16): the first 46 bytes of a save's
// header file, or a marker in byte 0 (0xFE no directory for the slot, 0xFF
// a directory that is no valid save of this game).
struct SL_SlotInfoF {
    static constexpr u8 NO_SAVE = 0xFE, DAMAGED = 0xFF;
    static constexpr Field<u8> level{0};  // the first pilot's level, or a marker
    static constexpr u32 pilot = 1, PILOT_BYTES = 14;  // the first pilot's name
    static constexpr u32 vrek = 15, VREK_BYTES = 18;   // the first unit's name
    static constexpr Field<u8> hours{33}, minutes{34}, seconds{35}, place1{36};
    static constexpr Field<s16> place2{38};
    static constexpr u32 clock = 40;  // six clock bytes of the save
    static constexpr Field<u8> year{40}, month{41}, day{42}, hour{43}, minute{44}, second{45};
    static constexpr u32 SIZE = 46;
};

// A card directory entry as the card layer's listing fills it (64 bytes).
struct McDirEntry {
    static constexpr u32 name = 32;
    static constexpr u32 SIZE = 64;
    static constexpr Field<u8> second{9}, minute{10}, hour{11}, day{12}, month{13};
    static constexpr Field<u16> year{14};
    static constexpr Field<u32> size{16};
    static constexpr Field<u16> attr{20};
};

// The work of the load task (28 bytes); the save task's begins alike. The
// card window changes its message through `nextStep` (where to go once
// the window has opened or closed), `mcwMessage` (the message to open once
// the current one has closed, -1 none) and `checkStep` (where to go once a
// card check has reported).
struct SL_LoadWork {
    static constexpr Field<s32> step{0}, nextStep{4}, checkStep{8}, status{12}, padOn{16}, mcwMessage{20};
    static constexpr Field<s32> readReq{24};
    static constexpr u32 SIZE = 28;
};
// The work of the save task (36 bytes): the load task's, the second
// file's read request and the save's two location values.
struct SL_SaveWork : SL_LoadWork {
    static constexpr Field<s32> readReq2{28};
    static constexpr Field<s16> place1{32}, place2{34};
    static constexpr u32 SIZE = 36;
};
// The work of the save confirmation (16 bytes).
struct SL_KakuninWork {
    static constexpr Field<s32> phase{0}, answer{4}, padOn{8}, cursor{12};
    static constexpr u32 SIZE = 16;
};

// A plain window frame's description for the window toolkit (64 bytes).
struct SL_WinNormalInfo {
    static constexpr Field<s32> kind{0}, first{4}, x{8}, y{12}, w{16}, h{20}, bright{24}, v28{28}, v32{32};
    static constexpr Field<u32> flat{56}, grad{60};
    static constexpr u32 SIZE = 64;
};

// The card screens' fade task's work, 12 bytes.
struct SL_FadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr s32 CLEARING = 0, DARKENING = 1, FINISHED = 2;
    static constexpr Field<s32> step{0}, alpha{4}, done{8};
};

// The card port window's work (352 bytes given, 20 used).
struct SL_PortWinWork {
    static constexpr u32 SIZE = 352;
    static constexpr Field<s32> state{0}, answer{4}, cursor{8}, slot{12}, done{16};
};

// The memory-card message window's work, 32 bytes.
struct MCW_McWinWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u32> state{0};
    static constexpr Field<s32> kind{4}, key{8}, total{12}, top{16}, height{20}, choiceOff{24};
    static constexpr Field<u8> type{28}, phase{29}, cursor{30};
};

// The slot list window's work, 32 bytes.
struct SL_SlotWinWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> state{0}, reserved1{4}, reserved2{8}, top{12}, row{16}, answer{20}, bright{24},
        mode{28};
};

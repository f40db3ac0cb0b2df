// The encyclopedia's records: its entry table, the list's and the page's
// task work, the list's result, the model view's camera presets, the part
// tables of its frames; the seen-mark rule its four parts share and the
// main executable's functions it calls by address.
#pragma once
#include "game/dll_main_calls.h"
#include "game/guest.h"
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

constexpr u32 ZUKAN_ENTRIES = 270;

// One line of the list: the unit's name text, its enemy number (the
// GlbEnemyKindRec record and the element of its seen mark) and the camera
// preset of its model view.
struct ZukanEntry {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u32> name{0};
    static constexpr Field<u16> enemy{4};
    static constexpr Field<s8> preset{6};
};

// The list task's work; the WINList record of the two-column input is at +4.
struct ZukanListWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{0};  // 0 build, 1 input, 2 decided or left, 5 release
    static constexpr Field<s8> level{1};  // brightness level 0-4
    static constexpr Field<u8> zero2{2};
    static constexpr Field<s8> blink{3};  // cursor counter 0-63
    static constexpr u32 list = 4;
    static constexpr Field<s16> rows{4}, total{6}, prevTop{8}, top{10}, prevCursor{12}, cursor{14};
    static constexpr Field<s32> decision{20};  // -1 none, 1 chosen, 2 left
    static constexpr Field<s32> camera{24};
    static constexpr Field<s32> zero28{28};
};
enum : u8 { ZL_BUILD = 0, ZL_INPUT = 1, ZL_DONE = 2, ZL_RELEASE = 5 };

// The list's answer.
struct ZukanListInfo {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> decision{0}, entry{4}, column{8};
};

// The page task's work.
struct ZukanPageWork {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u8> state{0};  // 0 build, 1 fading in, 2 shown, 5 release
    static constexpr Field<u8> slide{1};  // the data window slides in while set
    static constexpr Field<u16> entry{2};
    static constexpr Field<s16> fade{4};  // 0-8
    static constexpr Field<s32> w8{8};
    static constexpr Field<s32> camera{12};  // the model picture frame's camera
    static constexpr Field<s32> value{16};
    static constexpr Field<u32> stamp{20};  // the vsync count at the last whole frame interval
};
enum : u8 { ZP_BUILD = 0, ZP_FADING = 1, ZP_SHOWN = 2, ZP_RELEASE = 5 };

// A camera preset of the model view.
struct ZukanCameraPreset {
    static constexpr u32 SIZE = 40;
    static constexpr Field<float> pos{0};   // [3]
    static constexpr Field<float> quat{12};  // [4]
    static constexpr Field<float> fov{28}, near{32}, far{36};
};

// The part tables of one frame, as WIN_DrawInit and WIN_Draw take them.
struct ZukanFrameTables {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u32> kinds{0}, uv{4}, f4{8}, g4{12}, ft4{16}, gt4{20};
};

// The page's texts, by their place in its text table.
enum ZukanPageText : u32 {
    ZT_MARK_WEAPON,
    ZT_MARK_EQUIP,
    ZT_MARK_CHARGE,
    ZT_MARK_TECH,
    ZT_NAME_FMT,
    ZT_VALUE_FMT,
    ZT_LABEL1,
    ZT_LABEL2,
    ZT_LABEL3,
    ZT_LABEL4,
    ZT_ABILITY1,  // bit 1 of the unit's abilities
    ZT_ABILITY3,
    ZT_ABILITY5,
    ZT_UNIT4,  // bit 4 of the unit word
    ZT_UNIT5,
    ZT_UNIT6,
    ZT_UNIT_1C00,  // any of bits 10-12
    ZT_BOTTOM1,
    ZT_BOTTOM2,
    ZT_BOTTOM3,
    ZT_BOTTOM4,
    ZT_DROP_LABEL,
    ZT_COUNT
};

// The fields of the 3-D layer's records the encyclopedia writes.
constexpr u16 ZUKAN_CAMERA_DRAWN = 1, ZUKAN_MODEL_ANIMATED = 2;

// The page's camera for its frames and texts, the model's motion slot and
// model slot.
constexpr s32 ZUKAN_PAGE_CAMERA = 18, ZUKAN_MOTION_SLOT = 22, ZUKAN_MODEL_SLOT = 3;

// Whether enemy n has been seen: element n of event array 103, from 256 on
// element n - 256 of array 104.
inline bool zukan_seen(EeCtx* c, u32 self, u16 n) {
    u32 array = n < 256 ? 103 : 104, element = n < 256 ? n : n - 256u;
    return call<s32>(c, self, dll_main_calls.EvtGetHairetsu, array, element) != 0;
}

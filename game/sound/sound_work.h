// The sound test's task work, its pad codes and actions, and the main
// executable's functions it reaches by address.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/guest.h"

// SndTestWork: the sound test task's 48-byte work area.
struct SndTestWork {
    static constexpr Field<s32> camera{0};      // camera slot of the screen, negative before it exists
    static constexpr Field<s32> bgmSlot{4};     // stream slot of the playing BGM, -1 none
    static constexpr Field<s32> adxSlot{8};     // read request while the file is read, then the stream slot
    static constexpr Field<s32> seVoice{12};    // voice of the last bank effect started, -1 none
    static constexpr Field<s16> se{16};         // selected bank effect 0-65
    static constexpr Field<s16> bgm{18};        // selected BGM 0-138
    static constexpr Field<s16> adx{20};        // selected ADX effect 0-112 (sound number - 139)
    static constexpr Field<s16> seVol{22};      // bank effect volume being edited, 0-127
    static constexpr Field<s16> bgmVol{24};     // BGM volume being edited, -999-0
    static constexpr Field<s16> adxVol{26};     // ADX effect volume being edited, -999-0
    static constexpr Field<s16> seLast{28};     // the sounds last started
    static constexpr Field<s16> bgmLast{30};
    static constexpr Field<s16> adxLast{32};
    static constexpr Field<s16> seVolLast{34};  // the volumes last applied
    static constexpr Field<s16> bgmVolLast{36};
    static constexpr Field<s16> adxVolLast{38};
    static constexpr Field<u8> cursor{40};      // menu item 0-5
    static constexpr Field<u8> state{41};       // 0-9
    static constexpr Field<u8> bgmPhase{42};    // 0 idle, 1 playing, 2 fading
    static constexpr Field<u8> adxPhase{43};    // 0 idle, 1 reading, 2 read, 3 registered, 4 playing, 5 fading
    static constexpr Field<u8> back{44};        // the state that follows state 8
    static constexpr Field<s8> action{45};      // pending action of state 8, -1 none
    static constexpr u32 SIZE = 48;
};

namespace sound_test {
// States of the task.
constexpr u8 ST_CAMERA = 0, ST_MENU = 1, ST_SEL_BGM = 2, ST_BGM_VOL = 3, ST_SEL_ADX = 4, ST_ADX_VOL = 5,
             ST_SEL_SE = 6, ST_SE_VOL = 7, ST_ACTION = 8, ST_END = 9;
constexpr u32 STATES = 10;
// Pad codes, in the order the buttons are tested.
constexpr s32 PAD_CODE_UP = 0, PAD_CODE_LEFT = 1, PAD_CODE_DOWN = 2, PAD_CODE_RIGHT = 3, PAD_CODE_TRIANGLE = 4,
              PAD_CODE_SQUARE = 5, PAD_CODE_CROSS = 6, PAD_CODE_CIRCLE = 7, PAD_CODE_START = 8, PAD_CODE_NONE = 9;
// Pending actions.
constexpr s8 ACT_NONE = -1, ACT_PLAY_BGM = 0, ACT_BGM_VOL = 1, ACT_PLAY_ADX = 2, ACT_ADX_VOL = 3, ACT_PLAY_SE = 4,
             ACT_SE_VOL = 5, ACT_STOP = 6;
// Sound numbers: BGM n is n, ADX effect n is 139 + n, bank effect n is 252 + n.
constexpr s32 BGM_COUNT = 139, ADX_COUNT = 113, SE_COUNT = 66, ADX_FIRST = 139, SE_FIRST = 252;
constexpr u16 NO_FILE = 0xFFFF;
constexpr s32 VOL_MIN = -999, VOL_MAX = 0, TABLE_VOL_MIN = -960;
constexpr u32 CAMERA_SLOT = 3;

}  // namespace sound_test

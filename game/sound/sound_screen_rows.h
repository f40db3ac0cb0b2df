// The rows of the sound test's screen: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

// A guide line of the screen: s32 x, s32 y, the text's address and the one
// 32-bit argument it is printed with.
struct SndTestGuideLine {
    static constexpr Field<s32> x{0}, y{4};
    static constexpr Field<u32> text{8}, value{12};
    static constexpr u32 SIZE = 16;
};

struct SoundSoundScreenRows {
    // The three guide blocks (four, three and three lines) and the s32 block
    // number of each screen kind 1-7.
    Off SndTestGuide[3]{{"sound test guide block 0"}, {"sound test guide block 1"}, {"sound test guide block 2"}};
    Off SndTestGuideTbl{"sound test guide table"};
    // The guide block switch: three words and their cases, one per block.
    Off SndTest_DrawJumpTbl{"SndTest_Draw jump table"};
    Off SndTest_DrawCase[3]{{"SndTest_Draw case 0"}, {"SndTest_Draw case 1"}, {"SndTest_Draw case 2"}};
    // The cursor mark and its {s32 x, s32 y} per menu item.
    Off SndTestCursorText{"sound test cursor mark"};
    Off SndTestCursorPos{"sound test cursor positions"};
    // The formats of the six value lines, in line order.
    Off SndTestFormat[6]{{"sound test BGM format"},        {"sound test BGM volume format"},
                         {"sound test ADX format"},        {"sound test ADX volume format"},
                         {"sound test bank effect format"}, {"sound test bank volume format"}};
    // {s32 x, s32 y} of the BGM, ADX and bank volume lines.
    Off SndTestVolumePos{"sound test volume line positions"};
    // One 32-bit value per sound number 0-317, the argument of the sound
    // lines' formats (1272 bytes: a fixture places it where nothing follows).
    Off SndTestLabelTbl{"sound test label table"};
};

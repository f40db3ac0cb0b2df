// The rows of the sound test's entry, task and menu: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct SoundSoundTestRows {
    // The module's globals.
    Off SndTestHandle{"sound test task pointer"};  // the task record, 0 once the test ended
    Off SndTestEndFlag{"sound test end flag"};     // s32: 1 once the test ended
    // u16[252]: the disc file of each sound number (0-138 BGM, 139-251 ADX
    // effects), 0xFFFF for a number without a file.
    Off SndTestFileTbl{"sound file table"};
    // The task's state switch: its table of ten words and their cases, one per state.
    Off SndTest_TaskJumpTbl{"SndTest_Task jump table"};
    Off SndTest_TaskCase[10]{{"SndTest_Task case 0"}, {"SndTest_Task case 1"}, {"SndTest_Task case 2"},
                             {"SndTest_Task case 3"}, {"SndTest_Task case 4"}, {"SndTest_Task case 5"},
                             {"SndTest_Task case 6"}, {"SndTest_Task case 7"}, {"SndTest_Task case 8"},
                             {"SndTest_Task case 9"}};
    // The menu's cursor switch: six words and their cases, one per menu item.
    Off SndTest_MenuJumpTbl{"SndTest_Menu jump table"};
    Off SndTest_MenuCase[6]{{"SndTest_Menu case 0"}, {"SndTest_Menu case 1"}, {"SndTest_Menu case 2"},
                            {"SndTest_Menu case 3"}, {"SndTest_Menu case 4"}, {"SndTest_Menu case 5"}};
};

// The functions of the sound image built here, one row each, and the
// functions of the image's other code they reach.
#pragma once
#include "game/guest.h"

struct SoundFuncRows {
    // The sound test's entry, task and menu (sound_test.cpp)
    Off SndTest_Start{"SndTest_Start"};
    Off SndTest_EndChk{"SndTest_EndChk"};
    Off SndTest_Task{"SndTest_Task"};
    Off SndTest_GetPadCode{"SndTest_GetPadCode"};
    Off SndTest_Menu{"SndTest_Menu"};
    Off SndTest_SelBGM{"SndTest_SelBGM"};
    Off SndTest_SetBGMVolume{"SndTest_SetBGMVolume"};
    Off SndTest_SelADXSE{"SndTest_SelADXSE"};
    Off SndTest_SetADXSEVolume{"SndTest_SetADXSEVolume"};
    Off SndTest_SelSE{"SndTest_SelSE"};
    Off SndTest_SetSEVolume{"SndTest_SetSEVolume"};
    Off SndTest_End{"SndTest_End"};
    // The sound test's playback and volumes (sound_play.cpp)
    Off SndTest_Play{"SndTest_Play"};
    Off SndTest_WatchStream{"SndTest_WatchStream"};
    // The sound test's screen (sound_screen.cpp)
    Off SndTest_InitCamera{"SndTest_InitCamera"};
    Off SndTest_Draw{"SndTest_Draw"};
};


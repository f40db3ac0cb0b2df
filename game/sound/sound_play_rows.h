// The rows of the sound test's playback and volumes: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct SoundSoundPlayRows {
    // The action switch: seven words, one per action 0-6; actions 4 and 5
    // share their case.
    Off SndTest_PlayJumpTbl{"SndTest_Play action jump table"};
    Off SndTest_PlayCasePlayBGM{"SndTest_Play case play BGM"};
    Off SndTest_PlayCaseBGMVolume{"SndTest_Play case BGM volume"};
    Off SndTest_PlayCasePlayADX{"SndTest_Play case play ADX"};
    Off SndTest_PlayCaseADXVolume{"SndTest_Play case ADX volume"};
    Off SndTest_PlayCasePlaySE{"SndTest_Play case bank effect"};
    Off SndTest_PlayCaseStop{"SndTest_Play case stop"};
    // The ADX play phase switch of action 2: six words, one per phase 0-5.
    Off SndTest_PlayAdxJumpTbl{"SndTest_Play ADX phase jump table"};
    Off SndTest_PlayAdxCase[6]{{"SndTest_Play ADX phase case 0"}, {"SndTest_Play ADX phase case 1"},
                               {"SndTest_Play ADX phase case 2"}, {"SndTest_Play ADX phase case 3"},
                               {"SndTest_Play ADX phase case 4"}, {"SndTest_Play ADX phase case 5"}};
};

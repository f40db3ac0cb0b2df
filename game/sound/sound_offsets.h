// The sound test image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). The image carries only its own code, whose
// functions' offsets are known.
#pragma once
#include "game/sound/sound_rows.h"

struct SoundOffsets : SoundRows {};

inline constexpr SoundOffsets sound_offsets = [] {
    SoundOffsets t;
    {
        SoundFuncRows& r = t;
        r.SndTest_Start.off = 0x000100;
        r.SndTest_EndChk.off = 0x000270;
        r.SndTest_Task.off = 0x0002A8;
        r.SndTest_GetPadCode.off = 0x000620;
        r.SndTest_Menu.off = 0x0007D0;
        r.SndTest_SelBGM.off = 0x000C80;
        r.SndTest_SetBGMVolume.off = 0x000F00;
        r.SndTest_SelADXSE.off = 0x001070;
        r.SndTest_SetADXSEVolume.off = 0x0012C8;
        r.SndTest_SelSE.off = 0x001438;
        r.SndTest_SetSEVolume.off = 0x0015E0;
        r.SndTest_End.off = 0x001748;
        r.SndTest_Play.off = 0x0017A0;
        r.SndTest_WatchStream.off = 0x001F48;
        r.SndTest_InitCamera.off = 0x000498;
        r.SndTest_Draw.off = 0x002010;
    }
    return t;
}();

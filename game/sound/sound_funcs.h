// The bodies of the sound image's code here, one per game function, and the
// function rows of each file's functions at their offsets and sizes.
#pragma once
#include "game/sound/sound_layout.h"

// The sound test's entry, task and menu (sound_test.cpp).
void SndTest_Start_body(EeCtx* c, const SoundLayout& L);
// Returns the flag that Start clears and End sets to 1, so a caller can poll it.
void SndTest_EndChk_body(EeCtx* c, const SoundLayout& L);
// Reads the work address from offset 4 of its task record and passes it on to the state functions,
// except End.
void SndTest_Task_body(EeCtx* c, const SoundLayout& L);
void SndTest_GetPadCode_body(EeCtx* c, const SoundLayout& L);
// Returns the next state: circle on item 3 gives 3 + 2 = 5.
void SndTest_Menu_body(EeCtx* c, const SoundLayout& L);
void SndTest_SelBGM_body(EeCtx* c, const SoundLayout& L);
void SndTest_SetBGMVolume_body(EeCtx* c, const SoundLayout& L);
void SndTest_SelADXSE_body(EeCtx* c, const SoundLayout& L);
void SndTest_SetADXSEVolume_body(EeCtx* c, const SoundLayout& L);
void SndTest_SelSE_body(EeCtx* c, const SoundLayout& L);
void SndTest_SetSEVolume_body(EeCtx* c, const SoundLayout& L);
// Takes no work argument: it finds the task by the handle Start stored, then clears that handle.
void SndTest_End_body(EeCtx* c, const SoundLayout& L);
// Sizes must match the offsets table: Start at 0x100 plus 368 bytes ends at 0x270, where EndChk
// begins.
template <const SoundLayout& L>
constexpr LayoutFunc sound_test_funcs[] = {
    {&L.SndTest_Start, 368, layout_entry<L, SndTest_Start_body>},
    {&L.SndTest_EndChk, 52, layout_entry<L, SndTest_EndChk_body>},
    {&L.SndTest_Task, 496, layout_entry<L, SndTest_Task_body>},
    {&L.SndTest_GetPadCode, 432, layout_entry<L, SndTest_GetPadCode_body>},
    {&L.SndTest_Menu, 1200, layout_entry<L, SndTest_Menu_body>},
    {&L.SndTest_SelBGM, 640, layout_entry<L, SndTest_SelBGM_body>},
    {&L.SndTest_SetBGMVolume, 364, layout_entry<L, SndTest_SetBGMVolume_body>},
    {&L.SndTest_SelADXSE, 596, layout_entry<L, SndTest_SelADXSE_body>},
    {&L.SndTest_SetADXSEVolume, 364, layout_entry<L, SndTest_SetADXSEVolume_body>},
    {&L.SndTest_SelSE, 420, layout_entry<L, SndTest_SelSE_body>},
    {&L.SndTest_SetSEVolume, 360, layout_entry<L, SndTest_SetSEVolume_body>},
    {&L.SndTest_End, 88, layout_entry<L, SndTest_End_body>},
};

// The sound test's playback and volumes (sound_play.cpp).
void SndTest_Play_body(EeCtx* c, const SoundLayout& L);
// Checks a slot only in its playing phase, because the ADX slot holds a read request's number, not
// a stream, while the file loads.
void SndTest_WatchStream_body(EeCtx* c, const SoundLayout& L);
template <const SoundLayout& L>
constexpr LayoutFunc sound_play_funcs[] = {
    {&L.SndTest_Play, 1956, layout_entry<L, SndTest_Play_body>},
    {&L.SndTest_WatchStream, 196, layout_entry<L, SndTest_WatchStream_body>},
};

// The sound test's screen (sound_screen.cpp).
void SndTest_InitCamera_body(EeCtx* c, const SoundLayout& L);
void SndTest_Draw_body(EeCtx* c, const SoundLayout& L);
// InitCamera lies at 0x498, straight after Task's 496 bytes, so a file's rows need not be
// neighbours in the image.
template <const SoundLayout& L>
constexpr LayoutFunc sound_screen_funcs[] = {
    {&L.SndTest_InitCamera, 388, layout_entry<L, SndTest_InitCamera_body>},
    {&L.SndTest_Draw, 2016, layout_entry<L, SndTest_Draw_body>},
};


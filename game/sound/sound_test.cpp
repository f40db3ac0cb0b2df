#include "game/sound/sound_funcs.h"

void SndTest_Start_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_Start");
}
void SndTest_EndChk_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_EndChk");
}
void SndTest_Task_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_Task");
}
void SndTest_GetPadCode_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_GetPadCode");
}
void SndTest_Menu_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_Menu");
}
void SndTest_SelBGM_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SelBGM");
}
void SndTest_SetBGMVolume_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SetBGMVolume");
}
void SndTest_SelADXSE_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SelADXSE");
}
void SndTest_SetADXSEVolume_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SetADXSEVolume");
}
void SndTest_SelSE_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SelSE");
}
void SndTest_SetSEVolume_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_SetSEVolume");
}
void SndTest_End_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_End");
}

SOUND_REGISTER(sound_test, "the sound test's entry, task and menu", sound_test_funcs);

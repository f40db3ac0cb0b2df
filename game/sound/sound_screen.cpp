#include "game/sound/sound_funcs.h"

void SndTest_InitCamera_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_InitCamera");
}
void SndTest_Draw_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_Draw");
}

SOUND_REGISTER(sound_screen, "the sound test's screen", sound_screen_funcs);

#include "game/sound/sound_funcs.h"

void SndTest_Play_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_Play");
}
void SndTest_WatchStream_body(EeCtx* c, const SoundLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SndTest_WatchStream");
}

SOUND_REGISTER(sound_play, "the sound test's playback and volumes", sound_play_funcs);

// The screen-switch effect: its reset of the effect task handles at boot.
#include "game/main/fsf/fsf.h"

// Clears the five effect task handles at boot; no task is deleted.
GAME_FUNC(SWEF_SwEffectReset, 0x100B28, SIZE_UNKNOWN) {
    enter(c, 0x100B28);
    SWEF_SwitchHandle.set(c, 0);
    SWEF_EndHandle.set(c, 0);
    SWEF_FadeInHandle.set(c, 0);
    SWEF_FadeOutHandle.set(c, 0);
    SWEF_BlurHandle.set(c, 0);
}

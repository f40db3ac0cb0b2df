// The screen-switch effect: its reset of the effect task handles at boot.
#include "game/main/fsf/fsf.h"

// Clears the five effect task handles at boot; no task is deleted.
GAME_FUNC(SWEF_SwEffectReset, 0x100B28, SIZE_UNKNOWN) {
    enter(c, 0x100B28);
    SWEF_SwitchTask.set(c, 0);
    SWEF_EndTask.set(c, 0);
    SWEF_FadeInTask.set(c, 0);
    SWEF_FadeOutTask.set(c, 0);
    SWEF_BlurTask.set(c, 0);
}

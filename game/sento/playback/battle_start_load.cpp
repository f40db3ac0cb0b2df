// The battle-start presentation data load task with the battle models' set-up, the common assets and the special enemy animations.
#include "game/sento/playback/playback_funcs.h"

void SES_BattleStartDataLoadTask_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_BattleStartDataLoadTask is not built yet");
}

SENTO_STAGE_REGISTER(battle_start_load, "the battle-start presentation data load task with the battle models' set-up, the common assets and the special enemy animations", battle_start_load_funcs);

// The boss scripts.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicBossScript_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicBossScript is not built yet");
}

void BLGF_LogicBoss_EnemyToBoss_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicBoss_EnemyToBoss is not built yet");
}

void BLGF_LogicBossSearchLabel_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicBossSearchLabel is not built yet");
}

SENTO_AI_REGISTER(boss_script, "the boss scripts", boss_script_funcs);

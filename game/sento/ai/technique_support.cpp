// The technique support patterns.
#include "game/sento/ai/ai_funcs.h"

void BLGF_LogicTechnicHealSelf_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicTechnicHealSelf is not built yet");
}

void BLGF_LogicTechnicHealAlly_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicTechnicHealAlly is not built yet");
}

void BLGF_LogicTechnicCureSelf_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicTechnicCureSelf is not built yet");
}

void BLGF_LogicTechnicCureAlly_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicTechnicCureAlly is not built yet");
}

void BLGF_LogicLowHpTechnicSelf_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_LogicLowHpTechnicSelf is not built yet");
}

SENTO_AI_REGISTER(technique_support, "the technique support patterns", technique_support_funcs);

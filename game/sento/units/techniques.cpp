// Techniques.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_GetShutokuTech_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetShutokuTech");
}

void SentoKanoTechChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoKanoTechChk");
}

void SentoNaibu_TechCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_TechCmdChk");
}

void SentoNaibu_TechShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_TechShiyoChk");
}

void SentoNaibu_SelectTechTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SelectTechTaishoChk");
}

void ComonNaibu_GetTechKaihukuryo_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetTechKaihukuryo");
}

void Naibu_TechUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_TechUse");
}

SENTO_UNIT_REGISTER(techniques, "techniques", techniques_funcs);

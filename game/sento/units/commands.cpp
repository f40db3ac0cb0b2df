// Command availability.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_BogyoCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_BogyoCmdChk");
}

void SentoNaibu_TameruCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_TameruCmdChk");
}

void SentoNaibu_KotaiCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_KotaiCmdChk");
}

void SentoNaibu_NigeruCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_NigeruCmdChk");
}

void SentoNaibu_KotaiJikko_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_KotaiJikko");
}

void SentoNaibu_SetCommand_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SetCommand");
}

SENTO_UNIT_REGISTER(commands, "command availability", commands_funcs);

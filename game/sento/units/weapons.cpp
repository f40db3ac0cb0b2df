// Weapons and knuckle parts.
#include "game/sento/units/unit_funcs.h"

void SentoNaibu_GetSobiBuki_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_GetSobiBuki");
}

void KogekiKanoBukiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "KogekiKanoBukiChk");
}

void ComonNaibu_NaizoKakutoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_NaizoKakutoChk");
}

void ComonNaibu_GetNackle_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_GetNackle");
}

void ComonNaibu_NackleSobiChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ComonNaibu_NackleSobiChk");
}

void SentoNaibu_KogekiCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_KogekiCmdChk");
}

void SentoNaibu_BukiShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_BukiShiyoChk");
}

void SentoNaibu_SelectBukiTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SelectBukiTaishoChk");
}

SENTO_UNIT_REGISTER(weapons, "weapons and knuckle parts", weapons_funcs);

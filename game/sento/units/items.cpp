// Items.
#include "game/sento/units/unit_funcs.h"

void Naibu_ItemUse_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_ItemUse");
}

void Naibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "Naibu_ChargeZogen");
}

void SentoNaibu_SelectItemTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_SelectItemTaishoChk");
}

void SentoNaibu_ItemShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ItemShiyoChk");
}

void SentoNaibu_ItemCmdChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ItemCmdChk");
}

void SentoNaibu_ItemShojiKanoChk_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "SentoNaibu_ItemShojiKanoChk");
}

SENTO_UNIT_REGISTER(items, "items", items_funcs);

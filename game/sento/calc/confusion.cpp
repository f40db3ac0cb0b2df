// The confusion check and the automatic command choice.
#include "game/sento/calc/calc_funcs.h"

void SK_ConfusionCheck_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SK_ConfusionCheck is not built yet");
}

void SK_AutoCommandMake_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SK_AutoCommandMake is not built yet");
}

SENTO_CALC_REGISTER(confusion, "the confusion check and the automatic command choice", confusion_funcs);

// The target cursors.
#include "game/sento/presentation/present_funcs.h"

void SES_CursorDisp_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CursorDisp is not built yet");
}

void SES_CursorErase_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CursorErase is not built yet");
}

SENTO_STAGE_REGISTER(cursors, "the target cursors", cursors_funcs);

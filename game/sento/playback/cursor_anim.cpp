// The target cursors' animation and labels.
#include "game/sento/playback/playback_funcs.h"

void SES_CursorMain_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_CursorMain is not built yet");
}

SENTO_STAGE_REGISTER(cursor_anim, "the target cursors' animation and labels", cursor_anim_funcs);

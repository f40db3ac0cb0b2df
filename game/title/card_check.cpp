// The memory-card check at start-up.
#include "game/title/title_funcs.h"

void MCK_StartMcCheck_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "MCK_StartMcCheck is not built yet"); (void)L; }
void MCK_McCheckIsEnd_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "MCK_McCheckIsEnd is not built yet"); (void)L; }
void MCK_McCheckTask_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "MCK_McCheckTask is not built yet"); (void)L; }
void MCK_CheckCard_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "MCK_CheckCard is not built yet"); (void)L; }

TITLE_REGISTER(card_check, "the memory-card check at start-up", card_check_funcs);

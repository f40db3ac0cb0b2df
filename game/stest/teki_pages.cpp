// The enemy group pages.
#include "game/stest/stest_funcs.h"

void STST_TekiPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_TekiPage is not built yet"); (void)L; }
void STST_TekiGroupPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_TekiGroupPage is not built yet"); (void)L; }

STEST_REGISTER(teki_pages, "the enemy group pages", teki_pages_funcs);

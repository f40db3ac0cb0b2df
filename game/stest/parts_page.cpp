// The unit parts page.
#include "game/stest/stest_funcs.h"

void STST_PartsPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_PartsPage is not built yet"); (void)L; }

STEST_REGISTER(parts_page, "the unit parts page", parts_page_funcs);

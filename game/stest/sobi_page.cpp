// The equipment piece page.
#include "game/stest/stest_funcs.h"

void STST_SobiPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SobiPage is not built yet"); (void)L; }

STEST_REGISTER(sobi_page, "the equipment piece page", sobi_page_funcs);

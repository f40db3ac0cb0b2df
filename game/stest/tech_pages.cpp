// The technique and charge-attack pages.
#include "game/stest/stest_funcs.h"

void STST_TechPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_TechPage is not built yet"); (void)L; }
void STST_ChargePage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_ChargePage is not built yet"); (void)L; }

STEST_REGISTER(tech_pages, "the technique and charge-attack pages", tech_pages_funcs);

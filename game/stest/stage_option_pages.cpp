// The stage and option pages.
#include "game/stest/stest_funcs.h"

void STST_StagePage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_StagePage is not built yet"); (void)L; }
void STST_OptionPage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_OptionPage is not built yet"); (void)L; }

STEST_REGISTER(stage_option_pages, "the stage and option pages", stage_option_pages_funcs);

// The selection lists.
#include "game/stest/stest_funcs.h"

void STST_SelectParts_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SelectParts is not built yet"); (void)L; }
void STST_SelectSobi_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SelectSobi is not built yet"); (void)L; }
void STST_SelectStage_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SelectStage is not built yet"); (void)L; }
void STST_SelectTeki_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SelectTeki is not built yet"); (void)L; }
void STST_SelectOption_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SelectOption is not built yet"); (void)L; }

STEST_REGISTER(select_lists, "the selection lists", select_lists_funcs);

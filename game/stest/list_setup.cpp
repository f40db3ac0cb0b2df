// The part and piece list set-up.
#include "game/stest/stest_funcs.h"

void STST_MakePartsList_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_MakePartsList is not built yet"); (void)L; }
void STST_MakeSobiList_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_MakeSobiList is not built yet"); (void)L; }

STEST_REGISTER(list_setup, "the part and piece list set-up", list_setup_funcs);

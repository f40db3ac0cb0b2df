// The party unit parameter rebuild.
#include "game/stest/stest_funcs.h"

void STST_MakeVrekParam_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_MakeVrekParam is not built yet"); (void)L; }

STEST_REGISTER(vrek_param, "the party unit parameter rebuild", vrek_param_funcs);

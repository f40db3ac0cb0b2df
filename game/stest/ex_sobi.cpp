// The built-in equipment from parts.
#include "game/stest/stest_funcs.h"

void STST_SetUnitExSobi_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_SetUnitExSobi is not built yet"); (void)L; }

STEST_REGISTER(ex_sobi, "the built-in equipment from parts", ex_sobi_funcs);

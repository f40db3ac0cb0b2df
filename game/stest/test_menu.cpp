// The test menu.
#include "game/stest/stest_funcs.h"

void STST_TestMenu_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_TestMenu is not built yet"); (void)L; }

STEST_REGISTER(test_menu, "the test menu", test_menu_funcs);

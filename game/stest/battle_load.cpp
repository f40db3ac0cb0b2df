// The test battle loading.
#include "game/stest/stest_funcs.h"

void STST_LoadBattleData_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_LoadBattleData is not built yet"); (void)L; }

STEST_REGISTER(battle_load, "the test battle loading", battle_load_funcs);

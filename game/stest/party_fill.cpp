// The party member fill.
#include "game/stest/stest_funcs.h"

void STST_InitPartyMember_body(EeCtx* c, const StestLayout& L) { rt_fatal(c, "STST_InitPartyMember is not built yet"); (void)L; }

STEST_REGISTER(party_fill, "the party member fill", party_fill_funcs);

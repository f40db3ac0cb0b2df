// The charge attack branch of the action resolution.
#include "game/sento/calc/action.h"

void action_charge(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the charge attack branch"); }

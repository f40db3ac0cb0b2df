// The weapon attack branch of the action resolution.
#include "game/sento/calc/action.h"

void action_weapon(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the weapon branch"); }

// The item branch of the action resolution.
#include "game/sento/calc/action.h"

void action_item(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the item branch"); }

// The defend, charge-up, swap, escape and no-action branches of the action
// resolution.
#include "game/sento/calc/action.h"

void action_none(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the no-action branch"); }
void action_defend(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the defend branch"); }
void action_charge_up(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the charge-up branch"); }
void action_swap(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the swap branch"); }
void action_escape(EeCtx* c, const SentoLayout&, ActionState&) { rt_fatal(c, "%s is not built yet", "the escape branch"); }

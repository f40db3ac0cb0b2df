// The added effects of charge attacks and techniques in the action
// resolution: the draw, the handlers of the two families, the application
// of the pending sets.
#include "game/sento/calc/action.h"

void action_draw_effects(EeCtx* c, const SentoLayout&, ActionState&, u32, u32, u8, u32) {
    rt_fatal(c, "%s is not built yet", "the added effects' draw");
}
void action_apply_ailments(EeCtx* c, const SentoLayout&, ActionState&, u8, u32, u32, bool) {
    rt_fatal(c, "%s is not built yet", "the pending ailments' application");
}
void action_apply_states(EeCtx* c, const SentoLayout&, ActionState&, u8, u32) {
    rt_fatal(c, "%s is not built yet", "the pending states' application");
}

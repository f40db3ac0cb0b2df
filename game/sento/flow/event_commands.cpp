// The battle event commands.
#include "game/sento/flow/flow_funcs.h"

void EVENT_funcS_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_funcS is not built yet");
}

void EVENT_SearchWaitSlot_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_SearchWaitSlot is not built yet");
}

void EVENT_MessageWaitTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_MessageWaitTask is not built yet");
}

void EVENT_SoundWaitTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_SoundWaitTask is not built yet");
}

void EVENT_SoundFadeInTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_SoundFadeInTask is not built yet");
}

void EVENT_SoundFadeOutTask_body(EeCtx* c, const SentoFlowLayout& L) {
    (void)L;
    rt_fatal(c, "EVENT_SoundFadeOutTask is not built yet");
}

SFLOW_REGISTER(event_commands, "the battle event commands", event_commands_funcs);

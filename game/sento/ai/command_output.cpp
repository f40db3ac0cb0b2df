// The command output.
#include "game/sento/ai/ai_funcs.h"

void BLGF_SetSentoCommand_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "BLGF_SetSentoCommand is not built yet");
}

SENTO_AI_REGISTER(command_output, "the command output", command_output_funcs);

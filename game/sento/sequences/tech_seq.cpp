// The technique sequence: its routine, the commands Setup, TechModel and End, the unit commands and the follow-up motions.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/tech_commands.h"

void SES_PlayTechSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayTechSeq is not built yet");
}

const ScriptDialect tech_dialect{"the technique sequence", &SentoLayout::SesActionParam, &SentoLayout::SesActionValueA,
                                 &SentoLayout::SesActionValueB, &SentoLayout::TechSeqClockStep, &SentoLayout::TechSeqWaitStep,
                                 19, false};
void tech_cmd_setup(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_setup is not built yet"); }
void tech_cmd_tech_model(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_tech_model is not built yet"); }
void tech_cmd_end(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_end is not built yet"); }
void tech_cmd_unit_motion(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_unit_motion is not built yet"); }
void tech_cmd_hide_units(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_hide_units is not built yet"); }
void tech_cmd_show_units(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_show_units is not built yet"); }
void tech_cmd_node_disp(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_node_disp is not built yet"); }
void tech_cmd_wait(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_wait is not built yet"); }

SENTO_STAGE_REGISTER(tech_seq, "the technique sequence: its routine, the commands Setup, TechModel and End, the unit commands and the follow-up motions", tech_seq_funcs);

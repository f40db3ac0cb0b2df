// The charge sequence: its script interpreter, frame end and finish, and the commands Setup, Finish and UnitMotion.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/charge_commands.h"

void SES_PlayChargeSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayChargeSeq is not built yet");
}

const ScriptDialect charge_dialect{"the charge sequence", &SentoLayout::SesActionParam, &SentoLayout::SesActionValueA,
                                   &SentoLayout::SesActionValueB, &SentoLayout::SesFrameStep, &SentoLayout::SesFrameStep,
                                   25, true};
void charge_cmd_setup(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_setup is not built yet"); }
void charge_cmd_finish(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_finish is not built yet"); }
void charge_cmd_unit_motion(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_unit_motion is not built yet"); }

SENTO_STAGE_REGISTER(charge_seq, "the charge sequence: its script interpreter, frame end and finish, and the commands Setup, Finish and UnitMotion", charge_seq_funcs);

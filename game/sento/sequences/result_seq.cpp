// The result sequence: its entry, dispatch, camera choice, defeat, reaction, analysis and wait bodies.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/result_seq.h"

void SES_PlayResultSeq_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_PlayResultSeq is not built yet");
}

void result_camera_choice(ResultCall& r) { rt_fatal(r.c, "result_camera_choice is not built yet"); }
void result_camera_start(ResultCall& r) { rt_fatal(r.c, "result_camera_start is not built yet"); }
void result_end_defeat(ResultCall& r) { rt_fatal(r.c, "result_end_defeat is not built yet"); }
void result_end_reaction(ResultCall& r) { rt_fatal(r.c, "result_end_reaction is not built yet"); }
void result_end_late_reaction(ResultCall& r) { rt_fatal(r.c, "result_end_late_reaction is not built yet"); }
void result_end_analysis(ResultCall& r) { rt_fatal(r.c, "result_end_analysis is not built yet"); }
void result_end_at_once(ResultCall& r) { rt_fatal(r.c, "result_end_at_once is not built yet"); }
void result_end_timer(ResultCall& r) { rt_fatal(r.c, "result_end_timer is not built yet"); }
void result_end_motion(ResultCall& r) { rt_fatal(r.c, "result_end_motion is not built yet"); }

SENTO_STAGE_REGISTER(result_seq, "the result sequence: its entry, dispatch, camera choice, defeat, reaction, analysis and wait bodies", result_seq_funcs);

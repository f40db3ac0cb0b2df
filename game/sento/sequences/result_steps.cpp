// The result sequence's step finish, step sound, hit timing, effect rows,
// end wait, explosions, unit motion and hit spark.
#include "game/sento/sequences/result_seq.h"

ResultHitTiming result_hit_timing(ResultCall& r, u32) { rt_fatal(r.c, "result_hit_timing is not built yet"); }
void result_step_sound(ResultCall& r) { rt_fatal(r.c, "result_step_sound is not built yet"); }
void result_effects(ResultCall& r) { rt_fatal(r.c, "result_effects is not built yet"); }
void result_end_wait(ResultCall& r) { rt_fatal(r.c, "result_end_wait is not built yet"); }
void result_unit_motion(ResultCall& r) { rt_fatal(r.c, "result_unit_motion is not built yet"); }
void result_hit_spark(ResultCall& r) { rt_fatal(r.c, "result_hit_spark is not built yet"); }
void result_finish(ResultCall& r) { rt_fatal(r.c, "result_finish is not built yet"); }

// The result sequence's battle windows, damage numbers and messages, status
// cures, model placement, turning, fades, blur and shake, and the unit
// restore.
#include "game/sento/sequences/result_seq.h"

void result_windows(ResultCall& r) { rt_fatal(r.c, "result_windows is not built yet"); }
void result_numbers(ResultCall& r) { rt_fatal(r.c, "result_numbers is not built yet"); }
void result_message(ResultCall& r) { rt_fatal(r.c, "result_message is not built yet"); }
void result_cures(ResultCall& r) { rt_fatal(r.c, "result_cures is not built yet"); }
void result_placement(ResultCall& r) { rt_fatal(r.c, "result_placement is not built yet"); }
void result_blur_shake(ResultCall& r) { rt_fatal(r.c, "result_blur_shake is not built yet"); }
void result_restore(ResultCall& r) { rt_fatal(r.c, "result_restore is not built yet"); }

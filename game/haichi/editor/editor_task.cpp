// The placement editor task.
#include "game/haichi/editor/haichi_funcs.h"

void FMAP_haichi_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "FMAP_haichi is not built yet"); (void)L; }
void haichitask_body(EeCtx* c, const HaichiLayout& L) { rt_fatal(c, "haichitask is not built yet"); (void)L; }

HAICHI_REGISTER(editor_task, "the placement editor task", editor_task_funcs);

// The initial game data load task and the map targets.
#include "game/title/title_funcs.h"

void GLB_LoadGlbDataTask_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "GLB_LoadGlbDataTask is not built yet"); (void)L; }
void InitMapTarget_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "InitMapTarget is not built yet"); (void)L; }
void InitMapTarget_forward_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "InitMapTarget_forward is not built yet"); (void)L; }

TITLE_REGISTER(load_task, "the initial game data load task and the map targets", load_task_funcs);

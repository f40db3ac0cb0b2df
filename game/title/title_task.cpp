// The title screen task.
#include "game/title/title_funcs.h"

void TITLE_StartTitle_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_StartTitle is not built yet"); (void)L; }
void TITLE_TitleIsEnd_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_TitleIsEnd is not built yet"); (void)L; }
void TITLE_TitleTask_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "TITLE_TitleTask is not built yet"); (void)L; }

TITLE_REGISTER(title_task, "the title screen task", title_task_funcs);

// The hero name entry task.
#include "game/title/title_funcs.h"

void INPUTCHARANAME_Task_body(EeCtx* c, const TitleLayout& L) { rt_fatal(c, "INPUTCHARANAME_Task is not built yet"); (void)L; }

TITLE_REGISTER(name_entry, "the hero name entry task", name_entry_funcs);

#include "game/title/title_funcs.h"

void INPUTCHARANAME_Start_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "INPUTCHARANAME_Start");
}
void INPUTCHARANAME_IsEnd_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "INPUTCHARANAME_IsEnd");
}

TITLE_REGISTER(hero_name, "the hero-name entry start", hero_name_funcs);

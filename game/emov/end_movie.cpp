#include "game/emov/emov_funcs.h"

void ENDMOVIE_Start_body(EeCtx* c, const EmovLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ENDMOVIE_Start");
}
void ENDMOVIE_IsEnd_body(EeCtx* c, const EmovLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ENDMOVIE_IsEnd");
}
void ENDMOVIE_EndMovieTask_body(EeCtx* c, const EmovLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "ENDMOVIE_EndMovieTask");
}

EMOV_REGISTER(end_movie, "the ending movie and final save", end_movie_funcs);

// The bodies of the emov image's code here, one per game function, and the
// function rows of each file's functions at their offsets and sizes.
#pragma once
#include "game/emov/emov_layout.h"

// The ending movie and final save (end_movie.cpp).
void ENDMOVIE_Start_body(EeCtx* c, const EmovLayout& L);
void ENDMOVIE_IsEnd_body(EeCtx* c, const EmovLayout& L);
void ENDMOVIE_EndMovieTask_body(EeCtx* c, const EmovLayout& L);
template <const EmovLayout& L>
constexpr LayoutFunc end_movie_funcs[] = {
    {&L.ENDMOVIE_Start, 56, layout_entry<L, ENDMOVIE_Start_body>},
    {&L.ENDMOVIE_IsEnd, 16, layout_entry<L, ENDMOVIE_IsEnd_body>},
    {&L.ENDMOVIE_EndMovieTask, 568, layout_entry<L, ENDMOVIE_EndMovieTask_body>},
};


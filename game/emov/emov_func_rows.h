// The functions of the emov image built here, one row each, and the
// functions of the image's other code they reach.
#pragma once
#include "game/guest.h"

struct EmovFuncRows {
    // The ending movie and final save (end_movie.cpp)
    Off ENDMOVIE_Start{"ENDMOVIE_Start"};
    Off ENDMOVIE_IsEnd{"ENDMOVIE_IsEnd"};
    Off ENDMOVIE_EndMovieTask{"ENDMOVIE_EndMovieTask"};
};


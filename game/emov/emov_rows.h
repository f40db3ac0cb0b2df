// The rows of the emov image's code built here: its functions, its
// neighbours and each file's own rows.
#pragma once
#include "game/emov/emov_func_rows.h"
#include "game/emov/end_movie_rows.h"

struct EmovRows : EmovFuncRows, EmovEndMovieRows {};

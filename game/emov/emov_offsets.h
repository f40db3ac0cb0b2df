// The ending movie image's offsets table (see game/sento/sento_offsets.h
// for what a table holds). The image carries the window toolkit and the
// save and load code; its own functions' offsets are known.
#pragma once
#include "game/common/save/save_rows.h"
#include "game/common/window_kit/win_common.h"
#include "game/emov/emov_rows.h"

struct EmovOffsets : WinRows, SaveRows, EmovRows {};

inline constexpr EmovOffsets emov_offsets = [] {
    EmovOffsets t;
    {
        EmovFuncRows& r = t;
        r.ENDMOVIE_Start.off = 0x000EF8;
        r.ENDMOVIE_IsEnd.off = 0x000F30;
        r.ENDMOVIE_EndMovieTask.off = 0x000F40;
    }
    return t;
}();

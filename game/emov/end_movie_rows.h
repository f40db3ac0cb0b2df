// The rows of the ending movie and final save: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct EmovEndMovieRows {
    // The ending task's record, 0 while the task is not running.
    Off EndMovieHandle{"end movie task record"};
};

// The rows of the ending movie and final save: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct EmovEndMovieRows {};

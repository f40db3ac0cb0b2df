// The rows of the front-line window's counts and swap. They read only the
// front-line window's own data (front_line_rows.h): the charge marker's x is
// that of panel part 24's record in the window's FT4 part table.
#pragma once
#include "game/guest.h"

struct BwinFrontLineCountRows {};

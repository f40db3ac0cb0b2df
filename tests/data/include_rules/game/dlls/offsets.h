// The image records take every module.
#include "game/tmap/town/town_rows.h"
#include "game/sento/units/unit_rows.h"

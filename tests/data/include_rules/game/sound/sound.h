// A module whose image carries no battle code.
#include "game/sento/sento.h"

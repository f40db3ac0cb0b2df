// The runtime reaching into the game.
#include "runtime/ee/types.h"
#include "game/guest.h"  // for EeCtx

// An include written with spaces, of a module the title does not call.
  #  include "game/sento/sento.h"
#include "game/tmap/tmap.h"

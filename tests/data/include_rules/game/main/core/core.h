// The main executable reaching into an overlay and the common code.
#include "game/guest.h"
#include "game/main/b3d/b3d.h"
#include "runtime/ee/memory.h"
#include "game/common/save/save_ext.h"
#include "game/dlls/map_module_rows.h"

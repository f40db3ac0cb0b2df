// A module: its own headers, relative ones, the public header of a module
// it calls, and another header of that module; the rows of code its image
// carries, and the images' layouts.
#include "game/sub/windows/windows_rows.h"
#include "menu_rows.h"
#include "game/sento/sento.h"
#include "game/common/choice_window/choice_rows.h"
#include "game/sento/windows/window_records.h"
#include "game/fmap/map_module_rows.h"
#include "game/dlls/offsets.h"

// A module: its own headers, relative ones, the public header of a module
// it calls, and another header of that module.
#include "game/sub/windows/windows_rows.h"
#include "menu_rows.h"
#include "game/sento/sento.h"
#include "game/common/choice_window/choice_rows.h"
#include "game/sento/windows/window_records.h"

// Common code reaching into an overlay.
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/fmap/events/event_ext.h"

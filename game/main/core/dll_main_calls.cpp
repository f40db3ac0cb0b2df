// The overlays' table of calls into the main executable (see
// dll_main_calls.h).
#include "game/dll_main_calls.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/disc.h"
#include "game/main/core/evt.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_main.h"
#include "game/main/core/mc_card.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_dll.h"
#include "game/main/lib/libm.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/world/rpworld.h"
#include "game/main/sound/movie.h"
#include "game/main/sound/snddrv.h"

namespace {
// The camera slots go on through the main executable's own table, so that
// a fake put there serves the overlays too.
void dll_main_create_camera(EeCtx* c) { main_calls.B3D_CreateCamera(c); }
void dll_main_del_camera(EeCtx* c) { main_calls.B3D_DelCamera(c); }
}  // namespace

#define DLL_MAIN_CALL_DEFAULT(name, fn) Callee(fn),
const DllMainCalls dll_main_call_defaults = {DLL_MAIN_CALLS(DLL_MAIN_CALL_DEFAULT)};
#undef DLL_MAIN_CALL_DEFAULT
DllMainCalls dll_main_calls = dll_main_call_defaults;

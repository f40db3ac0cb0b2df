// The main executable's table of calls into other areas (see
// game_calls.h): the real functions where they exist, the named stop where
// they do not yet.
#include "game/main/core/game_calls.h"

#include "game/main/b3d/b3d.h"
#include "game/main/b3d/b3d_entries.h"
#include "game/main/core/disc.h"
#include "game/main/fsf/fsf.h"
#include "game/main/core/evt.h"
#include "game/main/core/mc_card.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_random.h"
#include "game/main/core/sys_task.h"
#include "game/main/core/sys_thread.h"
#include "game/main/lib/cri_adx.h"
#include "game/main/lib/sce.h"
#include "game/main/lib/cri_mwply.h"
#include "game/main/lib/sn_dll.h"
#include "game/main/sound/movie.h"
#include "game/main/sound/snddrv.h"
#include "runtime/iop/cdvd.h"

#define MAIN_CALL_INIT(name, fn) fn,
const MainCalls main_call_defaults = {MAIN_CALLS(MAIN_CALL_INIT)};
MainCalls main_calls = main_call_defaults;
#undef MAIN_CALL_INIT

#define MAIN_CALL_NAME(name, fn) {#name, &MainCalls::name},
const MainCallName main_call_names[] = {MAIN_CALLS(MAIN_CALL_NAME)};
const int main_call_count = (int)(sizeof main_call_names / sizeof main_call_names[0]);
#undef MAIN_CALL_NAME

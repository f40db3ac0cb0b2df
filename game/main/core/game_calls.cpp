// The table of calls into other areas (see game_calls.h): the real
// functions where they exist, a named stop where they do not yet.
#include "game/main/core/game_calls.h"

#include "game/main/b3d/b3d.h"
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
#include "game/main/lib/sn_dll.h"
#include "game/main/sound/movie.h"
#include "game/main/sound/snddrv.h"
#include "runtime/iop/cdvd.h"

// The 3-D layer's entries the boot and the frame loop call, registered at
// their guest addresses in its own files.
void B3D_InitSystem(EeCtx* c);
void B3D_Main(EeCtx* c);
void B3D_DelTexture(EeCtx* c);

namespace {

// A function whose area is not translated yet: the program stops and says
// which one it reached.
#define SYS_CORE_LATER_STOP(name) \
    void later_##name(EeCtx* c) { rt_fatal(c, "%s is not translated yet", #name); }
SYS_CORE_CALLS_LATER(SYS_CORE_LATER_STOP)
#undef SYS_CORE_LATER_STOP

}  // namespace

#define SYS_CORE_INIT_BUILT(name, fn) fn,
#define SYS_CORE_INIT_LATER(name) later_##name,
const SysCoreCalls sys_core_defaults = {SYS_CORE_CALLS_BUILT(SYS_CORE_INIT_BUILT)
                                            SYS_CORE_CALLS_LATER(SYS_CORE_INIT_LATER)};
SysCoreCalls sys_core_calls = sys_core_defaults;
#undef SYS_CORE_INIT_BUILT
#undef SYS_CORE_INIT_LATER

#define SYS_CORE_NAME_BUILT(name, fn) {#name, &SysCoreCalls::name},
#define SYS_CORE_NAME_LATER(name) {#name, &SysCoreCalls::name},
const SysCoreCallName sys_core_call_names[] = {SYS_CORE_CALLS_BUILT(SYS_CORE_NAME_BUILT)
                                                   SYS_CORE_CALLS_LATER(SYS_CORE_NAME_LATER)};
const int sys_core_call_count = (int)(sizeof sys_core_call_names / sizeof sys_core_call_names[0]);
#undef SYS_CORE_NAME_BUILT
#undef SYS_CORE_NAME_LATER

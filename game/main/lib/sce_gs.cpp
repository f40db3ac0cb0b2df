// The console's graphics library, as far as the game's driver uses it:
// display environments written to the GS privileged registers.
#include "game/main/lib/sce.h"

namespace {

constexpr u32 GS_PMODE = 0x12000000, GS_SMODE2 = 0x12000020, GS_DISPFB1 = 0x12000070, GS_DISPLAY1 = 0x12000080,
              GS_DISPFB2 = 0x12000090, GS_DISPLAY2 = 0x120000A0, GS_BGCOLOR = 0x120000E0;

}  // namespace

void sceGsPutDispEnv(EeCtx* c) {
    u32 env = arg(c, 0);
    wr64(c, GS_PMODE, ld<u64>(c, env));
    wr64(c, GS_SMODE2, ld<u64>(c, env + 8));
    wr64(c, GS_DISPFB1, ld<u64>(c, env + 16));
    wr64(c, GS_DISPFB2, ld<u64>(c, env + 16));
    wr64(c, GS_DISPLAY1, ld<u64>(c, env + 24));
    wr64(c, GS_DISPLAY2, ld<u64>(c, env + 24));
    wr64(c, GS_BGCOLOR, ld<u64>(c, env + 32));
}

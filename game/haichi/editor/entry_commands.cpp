// The entry command menu: the editor task's modes 17, 18.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_17(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 17 of the placement editor is not built yet");
}
HaichiStep haichi_mode_18(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 18 of the placement editor is not built yet");
}

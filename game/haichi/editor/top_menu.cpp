// The editor top menu: the editor task's modes 19, 20.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_19(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 19 of the placement editor is not built yet");
}
HaichiStep haichi_mode_20(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 20 of the placement editor is not built yet");
}

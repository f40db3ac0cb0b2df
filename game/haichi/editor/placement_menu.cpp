// The placement menu: the editor task's modes 6, 7.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_6(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 6 of the placement editor is not built yet");
}
HaichiStep haichi_mode_7(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 7 of the placement editor is not built yet");
}

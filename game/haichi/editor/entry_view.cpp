// The entry camera view: the editor task's modes 8, 22.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_8(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 8 of the placement editor is not built yet");
}
HaichiStep haichi_mode_22(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 22 of the placement editor is not built yet");
}

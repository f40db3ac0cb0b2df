// The map load steps: the editor task's modes 2, 3, 4, 5.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_2(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 2 of the placement editor is not built yet");
}
HaichiStep haichi_mode_3(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 3 of the placement editor is not built yet");
}
HaichiStep haichi_mode_4(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 4 of the placement editor is not built yet");
}
HaichiStep haichi_mode_5(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 5 of the placement editor is not built yet");
}

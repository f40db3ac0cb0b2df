// The light-filter list and the filter file save: the editor task's modes 44, 45, 51, 52.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_44(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 44 of the placement editor is not built yet");
}
HaichiStep haichi_mode_45(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 45 of the placement editor is not built yet");
}
HaichiStep haichi_mode_51(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 51 of the placement editor is not built yet");
}
HaichiStep haichi_mode_52(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 52 of the placement editor is not built yet");
}

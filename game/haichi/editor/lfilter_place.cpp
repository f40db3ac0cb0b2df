// The light-filter placement with markers: the editor task's modes 46, 47.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_46(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 46 of the placement editor is not built yet");
}
HaichiStep haichi_mode_47(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 47 of the placement editor is not built yet");
}

// The map choice and the map change: the editor task's modes 42, 43.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_42(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 42 of the placement editor is not built yet");
}
HaichiStep haichi_mode_43(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 43 of the placement editor is not built yet");
}

// The marker walk and the placement entry: the editor task's modes 21, 9, 10.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_21(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 21 of the placement editor is not built yet");
}
HaichiStep haichi_mode_9(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 9 of the placement editor is not built yet");
}
HaichiStep haichi_mode_10(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 10 of the placement editor is not built yet");
}

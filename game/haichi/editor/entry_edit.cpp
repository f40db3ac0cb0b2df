// The entry edit page: the editor task's modes 11, 12, 13, 14, 15, 16.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_11(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 11 of the placement editor is not built yet");
}
HaichiStep haichi_mode_12(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 12 of the placement editor is not built yet");
}
HaichiStep haichi_mode_13(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 13 of the placement editor is not built yet");
}
HaichiStep haichi_mode_14(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 14 of the placement editor is not built yet");
}
HaichiStep haichi_mode_15(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 15 of the placement editor is not built yet");
}
HaichiStep haichi_mode_16(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 16 of the placement editor is not built yet");
}

// The placement file save choice: the editor task's modes 36, 39, 40, 37, 38, 41.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_36(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 36 of the placement editor is not built yet");
}
HaichiStep haichi_mode_39(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 39 of the placement editor is not built yet");
}
HaichiStep haichi_mode_40(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 40 of the placement editor is not built yet");
}
HaichiStep haichi_mode_37(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 37 of the placement editor is not built yet");
}
HaichiStep haichi_mode_38(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 38 of the placement editor is not built yet");
}
HaichiStep haichi_mode_41(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 41 of the placement editor is not built yet");
}

// The light-filter parameter pages and byte entry: the editor task's modes 48, 49, 50, 53, 54, 55.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_48(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 48 of the placement editor is not built yet");
}
HaichiStep haichi_mode_49(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 49 of the placement editor is not built yet");
}
HaichiStep haichi_mode_50(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 50 of the placement editor is not built yet");
}
HaichiStep haichi_mode_53(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 53 of the placement editor is not built yet");
}
HaichiStep haichi_mode_54(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 54 of the placement editor is not built yet");
}
HaichiStep haichi_mode_55(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 55 of the placement editor is not built yet");
}

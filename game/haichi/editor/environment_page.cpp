// The map environment page: the editor task's modes 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35.
#include "game/haichi/editor/haichi_modes.h"

HaichiStep haichi_mode_23(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 23 of the placement editor is not built yet");
}
HaichiStep haichi_mode_24(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 24 of the placement editor is not built yet");
}
HaichiStep haichi_mode_25(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 25 of the placement editor is not built yet");
}
HaichiStep haichi_mode_26(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 26 of the placement editor is not built yet");
}
HaichiStep haichi_mode_27(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 27 of the placement editor is not built yet");
}
HaichiStep haichi_mode_28(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 28 of the placement editor is not built yet");
}
HaichiStep haichi_mode_29(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 29 of the placement editor is not built yet");
}
HaichiStep haichi_mode_30(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 30 of the placement editor is not built yet");
}
HaichiStep haichi_mode_31(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 31 of the placement editor is not built yet");
}
HaichiStep haichi_mode_32(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 32 of the placement editor is not built yet");
}
HaichiStep haichi_mode_33(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 33 of the placement editor is not built yet");
}
HaichiStep haichi_mode_34(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 34 of the placement editor is not built yet");
}
HaichiStep haichi_mode_35(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self, (void)work;
    rt_fatal(c, "mode 35 of the placement editor is not built yet");
}

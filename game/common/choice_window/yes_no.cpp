#include "game/common/choice_window/choice_window.h"

void YESNOMESW_Init_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_Init");
}
void YESNOMESW_Open_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_Open");
}
void YESNOMESW_Close_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_Close");
}
void YESNOMESW_GetInfo_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_GetInfo");
}
void YESNOMESW_IsEnd_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_IsEnd");
}
void YESNOMESW_Reset_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)L;
    rt_fatal(c, "%s is not built yet", "YESNOMESW_Reset");
}

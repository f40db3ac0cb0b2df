#include "game/common/choice_window/choice_window.h"

void SUBGAMEN_KakuninWinInit_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinOpen_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinClose_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinIsEnd_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinReset_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinGetInfo_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinTask_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinDrawInit_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}
void SUBGAMEN_KakuninWinDrawDataUnlink_body(EeCtx* c, const ChoiceWinLayout& L) {
    (void)c;
    (void)L;
}

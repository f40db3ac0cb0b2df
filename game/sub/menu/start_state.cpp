// The sub-menu start-up state: every window and panel of the sub-menu
// starts without a task, the background and the help line open for the
// whole visit, and the command menu follows in the same frame with the
// party size and the remembered cursors taken.
#include "game/sub/menu/state_funcs.h"

using W = SBMF_SubMainWork;

void SBMF_StartState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_StartState);
    s16 step = W::sub_state.get(c, w);
    if (step == 0) {
        // The Init of every window, in the order the windows were made;
        // the arm choice's clears the choice window shared by its front ends.
        const Off* inits[] = {&L.SUBGAMEN_CmdPanelInit,     &L.SUBGAMEN_CharaPanelInit,  &L.SUBGAMEN_TimePanelInit,
                              &L.SUBGAMEN_SelectItemWinInit, &L.SUBGAMEN_SelectTechWinInit, &L.SUBGAMEN_SelectCharaWinInit,
                              &L.SUBGAMEN_ItemSortWinInit,   &L.SUBGAMEN_StatusWinInit,   &L.SUBGAMEN_SobiSetUpWinInit,
                              &L.SUBGAMEN_VREKInfoWinInit,   &L.SUBGAMEN_SobiInfoWinInit, &L.SUBGAMEN_TokushuInfoWinInit,
                              &L.SUBGAMEN_SelectBusoWinInit, &L.SUBGAMEN_SelectArmWinInit, &L.SUBGAMEN_WarningWinInit,
                              &L.SUBGAMEN_SelectTownWinInit, &L.SUBGAMEN_BGInit,           &L.INFOW_Init};
        for (const Off* r : inits) sub_call(c, self, L, *r);
        step = 1;
        W::sub_state.set(c, w, step);
    }
    if (step != 1) return ret(c, 1);
    sub_call(c, self, L, L.SUBGAMEN_BGOpen);
    sub_call(c, self, L, L.INFOW_Open, -1, 0u);
    W::panels.set(c, w, SBMF_PANELS_CLOSED);
    W::members.set(c, w, (s16)sub_call(c, self, L, L.SBMF_GetPartyMemberNum));
    sub_call(c, self, L, L.SBMF_CursorMemoryLoad, w);
    W::state.set(c, w, SBMF_ST_TOP);
    W::command.set(c, w, W::cursor.get(c, w, SBMF_CUR_COMMAND));
    W::sub_state.set(c, w, 0);
    ret(c, 0);
}

SUBMENU_REGISTER(start_state, "the sub-menu start-up state", start_state_funcs);

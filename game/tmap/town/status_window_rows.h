// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The town status window.
struct StatusWinRows {
    // The nine labels down to TMENU_StatusWinReset are the keys of status_window_funcs, which
    // pairs each with its body. A body that makes calls also resolves its own label and passes it
    // on as `self`.
    Off TMENU_StatusWinInit{"TMENU_StatusWinInit"};
    Off TMENU_StatusWinOpen{"TMENU_StatusWinOpen"};
    // Used twice: as a function table key, and by TMENU_StatusWinOpen, which hands its address to
    // SYS_RgstTask as the task's entry.
    Off TMENU_StatusWinTask{"TMENU_StatusWinTask"};
    Off TMENU_StatusWinChangeChara{"TMENU_StatusWinChangeChara"};
    // The window's task calls this through its label, not through a call word, so it has no _jal
    // row; the same goes for TMENU_StatusWinReset.
    Off TMENU_StatusWinChangePage{"TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinGetInfo{"TMENU_StatusWinGetInfo"};
    Off TMENU_StatusWinIsEnd{"TMENU_StatusWinIsEnd"};
    Off TMENU_StatusWinClose{"TMENU_StatusWinClose"};
    Off TMENU_StatusWinReset{"TMENU_StatusWinReset"};
    // The window's task handle, and the call words of the sub-menu image's
    // panels, fade-end query and parameter query.
    Off TMENU_StatusWin_TaskRec{"TMENU_StatusWin_TaskRec"};
    // Call word rows are named caller, callee, _jal. A callee reached from several functions has a
    // row for each, as SUBGAMEN_VREKWinClose has in ChangePage, ChangeChara and Close, because the
    // target is resolved from the caller's own word.
    Off TMENU_StatusWinInit_SUBGAMEN_VREKInfoWinInit_jal{"SUBGAMEN_VREKInfoWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinInit_SUBGAMEN_PilotInfoWinInit_jal{"SUBGAMEN_PilotInfoWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinInit_SUBGAMEN_VREKWinInit_jal{"SUBGAMEN_VREKWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinInit_SUBGAMEN_SobiInfoWinInit_jal{"SUBGAMEN_SobiInfoWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinInit_SUBGAMEN_KaizoLvInfoWinInit_jal{"SUBGAMEN_KaizoLvInfoWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinInit_SUBGAMEN_PartsInfoWinInit_jal{"SUBGAMEN_PartsInfoWinInit call word in TMENU_StatusWinInit"};
    Off TMENU_StatusWinOpen_SUBGAMEN_VREKInfoWinOpen_jal{"SUBGAMEN_VREKInfoWinOpen call word in TMENU_StatusWinOpen"};
    // Opened only for a negative unit; otherwise the pilot panel of the next row opens in its
    // place. Unit -3 is ~2, stock unit 2, and takes this row.
    Off TMENU_StatusWinOpen_SUBGAMEN_VREKWinOpen_jal{"SUBGAMEN_VREKWinOpen call word in TMENU_StatusWinOpen"};
    Off TMENU_StatusWinOpen_SUBGAMEN_PilotInfoWinOpen_jal{"SUBGAMEN_PilotInfoWinOpen call word in TMENU_StatusWinOpen"};
    // Fills seven words for show_params. Unit -3 is queried as index 2 with flag 1, unit 5 as
    // index 5 with flag 0.
    Off TMENU_StatusWinOpen_ComonNaibu_GetVrekParam_jal{"ComonNaibu_GetVrekParam call word in TMENU_StatusWinOpen"};
    // Takes the queried words cut to signed 16 bits, in the order 0, 1, 2, 3, 5, 4, 6.
    Off TMENU_StatusWinOpen_SUBGAMEN_VREKInfoWinSetDispVal_jal{"SUBGAMEN_VREKInfoWinSetDispVal call word in TMENU_StatusWinOpen"};
    Off TMENU_StatusWinOpen_SUBGAMEN_SobiInfoWinOpen_jal{"SUBGAMEN_SobiInfoWinOpen call word in TMENU_StatusWinOpen"};
    Off TMENU_StatusWinOpen_SUBGAMEN_KaizoLvInfoWinOpen_jal{"SUBGAMEN_KaizoLvInfoWinOpen call word in TMENU_StatusWinOpen"};
    // Asked only in state 1; a zero answer leaves the pad unread for that run. The first run after
    // opening merely moves state 0 to 1 and does not ask.
    Off TMENU_StatusWinTask_FADEIN_IsEnd_jal{"FADEIN_IsEnd call word in TMENU_StatusWinTask"};
    // Receives the value after the switch, 1 minus the old one, and is reached only by triangle on
    // page 1.
    Off TMENU_StatusWinTask_SUBGAMEN_PartsInfoWinParamDispON_OFF_jal{"SUBGAMEN_PartsInfoWinParamDispON_OFF call word in TMENU_StatusWinTask"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_PilotInfoWinClose_jal{"SUBGAMEN_PilotInfoWinClose call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_SobiInfoWinClose_jal{"SUBGAMEN_SobiInfoWinClose call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_KaizoLvInfoWinClose_jal{"SUBGAMEN_KaizoLvInfoWinClose call word in TMENU_StatusWinChangePage"};
    // Called on leaving page 1 for a character's unit only; a stock unit shows this panel on both
    // pages, so closing it here would lose it on page 0.
    Off TMENU_StatusWinChangePage_SUBGAMEN_VREKWinClose_jal{"SUBGAMEN_VREKWinClose call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinClose_jal{"SUBGAMEN_PartsInfoWinClose call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_VREKWinOpen_jal{"SUBGAMEN_VREKWinOpen call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinOpen_jal{"SUBGAMEN_PartsInfoWinOpen call word in TMENU_StatusWinChangePage"};
    // Called right after the parts panel opens, to give it the display setting kept in the
    // window's work. A setting of 1 therefore survives a trip to page 0 and back.
    Off TMENU_StatusWinChangePage_SUBGAMEN_PartsInfoWinParamDispON_OFF_jal{"SUBGAMEN_PartsInfoWinParamDispON_OFF call word in TMENU_StatusWinChangePage"};
    // Takes the stored pilot byte, where the other opening calls of the page change take the unit
    // number.
    Off TMENU_StatusWinChangePage_SUBGAMEN_PilotInfoWinOpen_jal{"SUBGAMEN_PilotInfoWinOpen call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_SobiInfoWinOpen_jal{"SUBGAMEN_SobiInfoWinOpen call word in TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinChangePage_SUBGAMEN_KaizoLvInfoWinOpen_jal{"SUBGAMEN_KaizoLvInfoWinOpen call word in TMENU_StatusWinChangePage"};
    // On page 0 the turning unit and the pilot share a place, so they are swapped only when the
    // kind of unit changes: going from -1 to 4 closes this panel and opens the pilot's with 4.
    Off TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinClose_jal{"SUBGAMEN_VREKWinClose call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinOpen_jal{"SUBGAMEN_PilotInfoWinOpen call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinClose_jal{"SUBGAMEN_PilotInfoWinClose call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinOpen_jal{"SUBGAMEN_VREKWinOpen call word in TMENU_StatusWinChangeChara"};
    // Runs on page 0 for a character even when the swap has just opened the pilot panel, so that
    // panel gets both calls.
    Off TMENU_StatusWinChangeChara_SUBGAMEN_PilotInfoWinChangeChara_jal{"SUBGAMEN_PilotInfoWinChangeChara call word in TMENU_StatusWinChangeChara"};
    // Runs in every case the pilot row does not cover: page 1 for either kind of unit, and page 0
    // for a stock unit.
    Off TMENU_StatusWinChangeChara_SUBGAMEN_VREKWinChangeChara_jal{"SUBGAMEN_VREKWinChangeChara call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_VREKInfoWinChangeChara_jal{"SUBGAMEN_VREKInfoWinChangeChara call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_SobiInfoWinChangeChara_jal{"SUBGAMEN_SobiInfoWinChangeChara call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_KaizoLvInfoWinChangeChara_jal{"SUBGAMEN_KaizoLvInfoWinChangeChara call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_PartsInfoWinChangeChara_jal{"SUBGAMEN_PartsInfoWinChangeChara call word in TMENU_StatusWinChangeChara"};
    // Queried last, after the panels have been told of the new unit, so the values shown belong to
    // it.
    Off TMENU_StatusWinChangeChara_ComonNaibu_GetVrekParam_jal{"ComonNaibu_GetVrekParam call word in TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangeChara_SUBGAMEN_VREKInfoWinSetDispVal_jal{"SUBGAMEN_VREKInfoWinSetDispVal call word in TMENU_StatusWinChangeChara"};
    // Chosen only on page 0 with a character's unit, otherwise the next row is; this matches which
    // of the two panels is open.
    Off TMENU_StatusWinClose_SUBGAMEN_PilotInfoWinClose_jal{"SUBGAMEN_PilotInfoWinClose call word in TMENU_StatusWinClose"};
    Off TMENU_StatusWinClose_SUBGAMEN_VREKWinClose_jal{"SUBGAMEN_VREKWinClose call word in TMENU_StatusWinClose"};
    Off TMENU_StatusWinClose_SUBGAMEN_VREKInfoWinClose_jal{"SUBGAMEN_VREKInfoWinClose call word in TMENU_StatusWinClose"};
    Off TMENU_StatusWinClose_SUBGAMEN_SobiInfoWinClose_jal{"SUBGAMEN_SobiInfoWinClose call word in TMENU_StatusWinClose"};
    Off TMENU_StatusWinClose_SUBGAMEN_KaizoLvInfoWinClose_jal{"SUBGAMEN_KaizoLvInfoWinClose call word in TMENU_StatusWinClose"};
    Off TMENU_StatusWinClose_SUBGAMEN_PartsInfoWinClose_jal{"SUBGAMEN_PartsInfoWinClose call word in TMENU_StatusWinClose"};
    // Reset calls all six of these whatever the page, then deletes the window's task and clears
    // its handle. With a zero handle it returns before the first.
    Off TMENU_StatusWinReset_SUBGAMEN_VREKInfoWinReset_jal{"SUBGAMEN_VREKInfoWinReset call word in TMENU_StatusWinReset"};
    Off TMENU_StatusWinReset_SUBGAMEN_PilotInfoWinReset_jal{"SUBGAMEN_PilotInfoWinReset call word in TMENU_StatusWinReset"};
    Off TMENU_StatusWinReset_SUBGAMEN_VREKWinReset_jal{"SUBGAMEN_VREKWinReset call word in TMENU_StatusWinReset"};
    Off TMENU_StatusWinReset_SUBGAMEN_SobiInfoWinReset_jal{"SUBGAMEN_SobiInfoWinReset call word in TMENU_StatusWinReset"};
    Off TMENU_StatusWinReset_SUBGAMEN_KaizoLvInfoWinReset_jal{"SUBGAMEN_KaizoLvInfoWinReset call word in TMENU_StatusWinReset"};
    Off TMENU_StatusWinReset_SUBGAMEN_PartsInfoWinReset_jal{"SUBGAMEN_PartsInfoWinReset call word in TMENU_StatusWinReset"};
};

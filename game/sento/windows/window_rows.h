// The rows of the battle windows, which the battle and battle test images
// carry: their functions, the data several windows share and each module's
// own.
#pragma once
#include "game/sento/windows/window_func_rows.h"
#include "game/sento/windows/window_shared_rows.h"
#include "game/sento/windows/command_menu_rows.h"
#include "game/sento/windows/target_select_rows.h"
#include "game/sento/windows/front_line_rows.h"
#include "game/sento/windows/front_line_counts_rows.h"
#include "game/sento/windows/select_list_rows.h"
#include "game/sento/windows/select_list_input_rows.h"
#include "game/sento/windows/select_list_frame_rows.h"
#include "game/sento/windows/weapon_list_rows.h"
#include "game/sento/windows/item_list_rows.h"
#include "game/sento/windows/tech_lists_rows.h"
#include "game/sento/windows/overview_rows.h"
#include "game/sento/windows/player_row_rows.h"
#include "game/sento/windows/enemy_window_rows.h"
#include "game/sento/windows/analysis_window_rows.h"
#include "game/sento/windows/analysis_lists_rows.h"
#include "game/sento/windows/escort_window_rows.h"
#include "game/sento/windows/escort_select_rows.h"
#include "game/sento/windows/status_window_rows.h"

// Joins the row groups by inheritance into one flat object, so code holding a BattleWinLayout L
// can name a row directly, as in passing L.now_hp_jal to bwin_callw, without knowing which group
// declares it. Row names must therefore differ across these bases and the toolkit and information
// window rows that BattleWinLayout adds, since a name found in two of them is ambiguous and won't
// compile. A new group is reachable through L only once it's listed here, and both sento_bwin and
// stest_bwin then carry their own copy.
struct BattleWinRows : BattleWinFuncRows, BattleWinSharedRows, BwinCmdMenuRows, BwinTargetSelectRows, BwinFrontLineRows, BwinFrontLineCountRows, BwinSelectListRows, BwinSelectListInputRows, BwinSelectListFrameRows, BwinWeaponListRows, BwinItemListRows, BwinTechListRows, BwinOverviewRows, BwinPlayerRowRows, BwinEnemyWindowRows, BwinAnalysisWindowRows, BwinAnalysisListRows, BwinEscortWindowRows, BwinEscortSelectRows, BwinStatusWindowRows {};

// The rows of the sub-menu core, which the sub-menu image carries: its
// functions, its states' functions, the data several parts share, and each
// part's own rows, then the case labels of its dispatch tables.
#pragma once
#include "game/sub/menu/menu_func_rows.h"
#include "game/sub/menu/state_func_rows.h"
#include "game/sub/menu/menu_shared_rows.h"
#include "game/sub/menu/sub_main_rows.h"
#include "game/sub/menu/cmd_panel_rows.h"
#include "game/sub/menu/chara_panel_rows.h"
#include "game/sub/menu/chara_panel_draw_rows.h"
#include "game/sub/menu/usability_rows.h"
#include "game/sub/menu/sobi_rules_rows.h"
#include "game/sub/menu/item_use_rows.h"
#include "game/sub/menu/tech_use_rows.h"
#include "game/sub/menu/sobi_grid_rows.h"
#include "game/sub/menu/sobi_services_rows.h"
#include "game/sub/menu/sobi_conditions_rows.h"
#include "game/sub/menu/config_window_rows.h"
#include "game/sub/menu/base_window_rows.h"
#include "game/sub/menu/pilot_info_rows.h"
#include "game/sub/menu/start_state_rows.h"
#include "game/sub/menu/item_tech_states_rows.h"
#include "game/sub/menu/sobi_state_rows.h"
#include "game/sub/menu/zukan_rows.h"
#include "game/sub/menu/zukan_list_rows.h"
#include "game/sub/menu/zukan_page_rows.h"
#include "game/sub/menu/zukan_model_rows.h"

struct SubMenuRows : SubMenuFuncRows, SubStateFuncRows, SubMenuSharedRows, SubMainRows, SubCmdPanelRows, SubCharaPanelRows, SubCharaPanelDrawRows, SubUsabilityRows, SubSobiRulesRows, SubItemUseRows, SubTechUseRows, SubSobiGridRows, SubSobiServiceRows, SubSobiConditionRows, SubConfigWindowRows, SubBaseWindowRows, SubPilotInfoRows,
                     SubStartStateRows, SubItemTechStateRows, SubSobiStateRows, SubZukanRows, SubZukanListRows, SubZukanPageRows, SubZukanModelRows,
                     SubUsabilityCaseRows {};

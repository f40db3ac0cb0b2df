// The rows of the battle test mode's code: its functions, the test-mode
// variables several files share and each file's own rows.
#pragma once
#include "game/stest/stest_func_rows.h"
#include "game/stest/stest_shared_rows.h"
#include "game/stest/test_task_rows.h"
#include "game/stest/test_menu_rows.h"
#include "game/stest/battle_load_rows.h"
#include "game/stest/vrek_param_rows.h"
#include "game/stest/camera_test_rows.h"
#include "game/stest/parts_page_rows.h"
#include "game/stest/sobi_page_rows.h"
#include "game/stest/teki_pages_rows.h"
#include "game/stest/tech_pages_rows.h"
#include "game/stest/select_lists_rows.h"
#include "game/stest/list_setup_rows.h"
#include "game/stest/ex_sobi_rows.h"
#include "game/stest/stage_option_pages_rows.h"
#include "game/stest/print_rows_rows.h"
#include "game/stest/party_fill_rows.h"

struct StestRows : StestFuncRows, StestSharedRows, StestTaskRows, StestMenuRows, StestBattleLoadRows, StestVrekParamRows, StestCameraTestRows, StestPartsPageRows, StestSobiPageRows, StestTekiPagesRows, StestTechPagesRows, StestSelectListsRows, StestListSetupRows, StestExSobiRows, StestStageOptionRows, StestPrintRowsRows, StestPartyFillRows {};

// The rows of the sub-menu's equipment set-up, status and list windows:
// their functions and each file's own rows.
#pragma once
#include "game/sub/equipment/equip_func_rows.h"
#include "game/sub/equipment/sobi_setup_window_rows.h"
#include "game/sub/equipment/sobi_setup_task_rows.h"
#include "game/sub/equipment/grid_engine_rows.h"
#include "game/sub/equipment/auto_equip_rows.h"
#include "game/sub/equipment/grid_edit_rows.h"
#include "game/sub/equipment/piece_picture_rows.h"
#include "game/sub/equipment/dialogs_rows.h"
#include "game/sub/equipment/background_rows.h"
#include "game/sub/equipment/time_panel_rows.h"
#include "game/sub/equipment/status_screen_rows.h"
#include "game/sub/equipment/item_select_list_rows.h"
#include "game/sub/equipment/tech_list_rows.h"
#include "game/sub/equipment/tokushu_window_rows.h"

// Joins the row structs of the equipment windows into one type by inheritance and adds no member
// of its own, so a row such as SobiShapeTable from SubGridEngineRows is reached by its plain name.
// Row names must therefore differ between the bases: the same name in two of them makes an
// unqualified use ambiguous and stops the build. An empty base such as SubGridEditRows contributes
// no rows.
struct SubEquipRows : SubEquipFuncRows, SubSobiSetUpWindowRows, SubSobiSetUpTaskRows, SubGridEngineRows, SubAutoEquipRows, SubGridEditRows, SubPiecePictureRows, SubDialogRows, SubBackgroundRows, SubTimePanelRows, SubStatusScreenRows, SubItemSelectListRows, SubTechListRows, SubTokushuWindowRows {};

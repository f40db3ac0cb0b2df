// The rows of the placement editor's code: its functions, the panel
// toolkit's and file functions it calls, the editor words several files
// share and each file's own rows.
#pragma once
#include "game/haichi/editor/haichi_func_rows.h"
#include "game/haichi/editor/haichi_shared_rows.h"
#include "game/haichi/panels/panel_func_rows.h"
#include "game/haichi/editor/editor_task_rows.h"
#include "game/haichi/editor/lfilter_file_rows.h"
#include "game/haichi/editor/lookups_rows.h"
#include "game/haichi/editor/mref_lists_rows.h"
#include "game/haichi/editor/lfilter_view_rows.h"
#include "game/haichi/editor/map_load_rows.h"
#include "game/haichi/editor/placement_menu_rows.h"
#include "game/haichi/editor/entry_view_rows.h"
#include "game/haichi/editor/marker_walk_rows.h"
#include "game/haichi/editor/entry_edit_rows.h"
#include "game/haichi/editor/environment_page_rows.h"
#include "game/haichi/editor/entry_commands_rows.h"
#include "game/haichi/editor/top_menu_rows.h"
#include "game/haichi/editor/lfilter_list_rows.h"
#include "game/haichi/editor/lfilter_place_rows.h"
#include "game/haichi/editor/lfilter_params_rows.h"
#include "game/haichi/editor/save_choice_rows.h"
#include "game/haichi/editor/map_choice_rows.h"
#include "game/haichi/editor/task_entries_rows.h"
#include "game/haichi/panels/table_rows.h"
#include "game/haichi/panels/toolkit_rows.h"
#include "game/haichi/panels/bodies_rows.h"
#include "game/haichi/panels/text_files_rows.h"
#include "game/haichi/panels/markers_rows.h"
#include "game/haichi/panels/card_rows.h"

// Merges the row structs of the editor and its panels by inheritance, so that a body holding the
// one HaichiLayout reaches any row as a plain member. L.lfiltermask, for example, is declared in
// HaichiSharedRows, and the light-filter reader and writer both pass it to L.at to get the address
// they load the mask from. Row names must be unique across all these bases and MapModuleRows,
// which HaichiLayout also inherits: a name declared in two of them makes L.name ambiguous and its
// use fails to compile. A new row struct needs its include above and its place in this base list.
struct HaichiRows : HaichiFuncRows, HaichiPanelFuncRows, HaichiSharedRows, HaichiTaskRows, HaichiLfilterFileRows, HaichiLookupsRows, HaichiMrefListsRows, HaichiLfilterViewRows, HaichiMapLoadRows, HaichiPlacementMenuRows, HaichiEntryViewRows, HaichiMarkerWalkRows, HaichiEntryEditRows, HaichiEnvironmentRows, HaichiEntryCommandsRows, HaichiTopMenuRows, HaichiLfilterListRows, HaichiLfilterPlaceRows, HaichiLfilterParamsRows, HaichiSaveChoiceRows, HaichiMapChoiceRows,
                    HaichiTaskEntriesRows, HaichiTableRows, HaichiToolkitRows, HaichiBodiesRows, HaichiTextFilesRows,
                    HaichiMarkersRows, HaichiCardRows {};

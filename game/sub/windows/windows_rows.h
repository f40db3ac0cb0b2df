// The rows of the sub-menu's information and selection windows, which the
// sub-menu image carries: their functions and each window's own rows.
#pragma once
#include "game/sub/windows/windows_func_rows.h"
#include "game/sub/windows/arm_window_rows.h"
#include "game/sub/windows/item_sort_window_rows.h"
#include "game/sub/windows/item_sort_orders_rows.h"
#include "game/sub/windows/kaizo_lv_window_rows.h"
#include "game/sub/windows/master_windows_rows.h"
#include "game/sub/windows/vrek_window_rows.h"
#include "game/sub/windows/vrek_info_window_rows.h"
#include "game/sub/windows/town_window_rows.h"
#include "game/sub/windows/parts_info_window_rows.h"
#include "game/sub/windows/buso_window_rows.h"
#include "game/sub/windows/chara_window_rows.h"
#include "game/sub/windows/sobi_info_window_rows.h"

struct SubWindowsRows : SubWindowsFuncRows, SubArmWindowRows, SubItemSortWindowRows, SubItemSortOrderRows, SubKaizoLvWindowRows, SubMasterWindowRows, SubVrekWindowRows, SubVrekInfoWindowRows, SubTownWindowRows, SubPartsInfoWindowRows, SubBusoWindowRows, SubCharaWindowRows, SubSobiInfoWindowRows {};

// The rows of the town's windows and the unit model builder, each window's
// in a header of its own. One offset is known: the builder's assembly of a
// part entry, in the town image.
#pragma once
#include "game/tmap/town/unit_builder_rows.h"
#include "game/tmap/town/unit_view_rows.h"
#include "game/tmap/town/unit_list_rows.h"
#include "game/tmap/town/status_window_rows.h"
#include "game/tmap/lists/shop_menu_rows.h"
#include "game/tmap/lists/item_list_rows.h"
#include "game/tmap/lists/confirm_window_rows.h"
#include "game/tmap/lists/money_window_rows.h"
#include "game/tmap/lists/pilot_list_rows.h"
#include "game/tmap/lists/member_list_rows.h"
#include "game/tmap/lists/parts_list_rows.h"
#include "game/tmap/lists/color_window_rows.h"
#include "game/tmap/lists/color_list_rows.h"
#include "game/tmap/lists/kyoka_menu_rows.h"
#include "game/tmap/lists/button_guide_rows.h"

struct TownWindowRows : UnitBuilderRows, UnitViewRows, VREKListRows, StatusWinRows, ShopMenuRows, ItemListRows, Kakunin2Rows, CreditWindowRows, PilotListRows, MemberListRows, PartsListRows, ColorWindowRows, ColorListRows, KyokaMenuRows, SosaGuideRows {};

constexpr void town_window_offsets(TownWindowRows& r, s32 delta) {
    r.MakeVREK_SetPartsModel.off = shifted(0x05C3C8, delta);
}

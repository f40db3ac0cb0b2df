// The rows of the map menu: the map-common code the three map images carry
// at one layout (the frame and its window wrappers, the facility states,
// the game-system menu's states and the message insertion), each area's
// rows and field-map offsets in a header of its own, and the call words of
// the window resets the map menu's break calls.
#pragma once
#include "game/fmap/map_menu/menu_facility_rows.h"
#include "game/fmap/map_menu/menu_frame_rows.h"
#include "game/fmap/map_menu/menu_gsys_rows.h"
#include "game/fmap/map_menu/menu_hangar_rows.h"
#include "game/fmap/map_menu/menu_unit_rows.h"
#include "game/guest.h"

// The seven window resets the map menu's break calls, in their order (the
// sixth is the status window's, TMENU_StatusWinReset); no image knows them.
struct MenuBreakRows {
    Off MNMF_WinReset1_jal{"MNMF window reset 1 call word"};
    Off MNMF_WinReset2_jal{"MNMF window reset 2 call word"};
    Off MNMF_WinReset3_jal{"MNMF window reset 3 call word"};
    Off MNMF_WinReset4_jal{"MNMF window reset 4 call word"};
    Off MNMF_WinReset5_jal{"MNMF window reset 5 call word"};
    Off TMENU_StatusWinReset_jal{"MNMF TMENU_StatusWinReset call word"};
    Off MNMF_WinReset7_jal{"MNMF window reset 7 call word"};
};

struct MapMenuRows : MenuFrameRows, MenuShopRows, MenuInsertRows, MenuTopRows, MenuInnRows, MenuGuestRows,
                     MenuKyokaRows, MenuUnitValueRows, MenuUnitWinRows, MenuPartsRows, MenuColorRows, MenuRideRows,
                     MenuNameRows, MenuAutoPartsRows, MenuGSysRows, MenuBreakRows {};

// The map-common code's offsets in an image that holds it `delta` bytes
// from the field-map image's offsets.
constexpr MapMenuRows map_menu_offsets(s32 delta) {
    MapMenuRows r;
    menu_frame_offsets(r, delta);
    menu_shop_offsets(r, delta);
    menu_insert_offsets(r, delta);
    menu_top_offsets(r, delta);
    menu_inn_offsets(r, delta);
    menu_guest_offsets(r, delta);
    menu_kyoka_offsets(r, delta);
    menu_unit_value_offsets(r, delta);
    menu_unit_win_offsets(r, delta);
    menu_parts_offsets(r, delta);
    menu_color_offsets(r, delta);
    menu_ride_offsets(r, delta);
    menu_name_offsets(r, delta);
    menu_auto_parts_offsets(r, delta);
    menu_gsys_offsets(r, delta);
    return r;
}

// The town routines the map menu's states call: the inn's prices and
// payments, the guest list, the ride change, the unit-name entry and the
// game-system menu's windows and enhancement rules. They are the town
// code's, which the town image carries beside the map menu (the third map
// image carries the menu windows); the map menu names only these, and the
// image's table gives them the offsets of the town code's own rows
// (town_call_offsets). In an image without the town code they are unknown.
#pragma once
#include "game/guest.h"

struct TownCallRows {
    // The inn.
    Off TownNaibu_GetYadoyaCredit{"TownNaibu_GetYadoyaCredit"};
    Off TownNaibu_ShukuhakuShuri{"TownNaibu_ShukuhakuShuri"};
    Off TownNaibu_Kyukei{"TownNaibu_Kyukei"};
    // The guest hall and the ride change.
    Off TownNaibu_MakeGuestAddList{"TownNaibu_MakeGuestAddList"};
    Off TownNaibu_VrekNorikae{"TownNaibu_VrekNorikae"};
    // The unit-name entry.
    Off INPUTVREKNAME_Start{"INPUTVREKNAME_Start"};
    Off INPUTVREKNAME_IsEnd{"INPUTVREKNAME_IsEnd"};
    // The game-system menu's window, its energy-cap and item-count windows
    // and the enhancement rules it applies.
    Off GMENU_WinOpen{"GMENU_WinOpen"};
    Off GMENU_WinClose{"GMENU_WinClose"};
    Off GMENU_WinUpdate{"GMENU_WinUpdate"};
    Off GMENU_WinSuspendON{"GMENU_WinSuspendON"};
    Off GMENU_WinSuspendOFF{"GMENU_WinSuspendOFF"};
    Off GMENU_WinDispON_OFF{"GMENU_WinDispON_OFF"};
    Off GMENU_WinGetInfo{"GMENU_WinGetInfo"};
    Off GMENU_GetNeedECAP{"GMENU_GetNeedECAP"};
    Off ECAPW_WinOpen{"ECAPW_WinOpen"};
    Off ECAPW_WinClose{"ECAPW_WinClose"};
    Off ECAPW_WinUpdate{"ECAPW_WinUpdate"};
    Off ECAPW_WinSuspendON{"ECAPW_WinSuspendON"};
    Off ECAPW_WinSuspendOFF{"ECAPW_WinSuspendOFF"};
    Off ITEMNUMW_WinOpen{"ITEMNUMW_WinOpen"};
    Off ITEMNUMW_WinClose{"ITEMNUMW_WinClose"};
    Off ITEMNUMW_WinUpdate{"ITEMNUMW_WinUpdate"};
    Off ITEMNUMW_WinSuspendON{"ITEMNUMW_WinSuspendON"};
    Off ITEMNUMW_WinSuspendOFF{"ITEMNUMW_WinSuspendOFF"};
    Off TownNaibu_HpKaizo{"TownNaibu_HpKaizo"};
    Off TownNaibu_KogekiKaizo{"TownNaibu_KogekiKaizo"};
    Off TownNaibu_UndoKaizo{"TownNaibu_UndoKaizo"};
};

// The rows' offsets from the town code's rows of the same names in an
// image's table (`town`, the town code's row record); a row the town code
// does not know there stays unknown.
template <class Town>
constexpr void town_call_offsets(TownCallRows& r, const Town& town) {
    r.TownNaibu_GetYadoyaCredit.off = town.TownNaibu_GetYadoyaCredit.off;
    r.TownNaibu_ShukuhakuShuri.off = town.TownNaibu_ShukuhakuShuri.off;
    r.TownNaibu_Kyukei.off = town.TownNaibu_Kyukei.off;
    r.TownNaibu_MakeGuestAddList.off = town.TownNaibu_MakeGuestAddList.off;
    r.TownNaibu_VrekNorikae.off = town.TownNaibu_VrekNorikae.off;
    r.INPUTVREKNAME_Start.off = town.INPUTVREKNAME_Start.off;
    r.INPUTVREKNAME_IsEnd.off = town.INPUTVREKNAME_IsEnd.off;
    r.GMENU_WinOpen.off = town.GMENU_WinOpen.off;
    r.GMENU_WinClose.off = town.GMENU_WinClose.off;
    r.GMENU_WinUpdate.off = town.GMENU_WinUpdate.off;
    r.GMENU_WinSuspendON.off = town.GMENU_WinSuspendON.off;
    r.GMENU_WinSuspendOFF.off = town.GMENU_WinSuspendOFF.off;
    r.GMENU_WinDispON_OFF.off = town.GMENU_WinDispON_OFF.off;
    r.GMENU_WinGetInfo.off = town.GMENU_WinGetInfo.off;
    r.GMENU_GetNeedECAP.off = town.GMENU_GetNeedECAP.off;
    r.ECAPW_WinOpen.off = town.ECAPW_WinOpen.off;
    r.ECAPW_WinClose.off = town.ECAPW_WinClose.off;
    r.ECAPW_WinUpdate.off = town.ECAPW_WinUpdate.off;
    r.ECAPW_WinSuspendON.off = town.ECAPW_WinSuspendON.off;
    r.ECAPW_WinSuspendOFF.off = town.ECAPW_WinSuspendOFF.off;
    r.ITEMNUMW_WinOpen.off = town.ITEMNUMW_WinOpen.off;
    r.ITEMNUMW_WinClose.off = town.ITEMNUMW_WinClose.off;
    r.ITEMNUMW_WinUpdate.off = town.ITEMNUMW_WinUpdate.off;
    r.ITEMNUMW_WinSuspendON.off = town.ITEMNUMW_WinSuspendON.off;
    r.ITEMNUMW_WinSuspendOFF.off = town.ITEMNUMW_WinSuspendOFF.off;
    r.TownNaibu_HpKaizo.off = town.TownNaibu_HpKaizo.off;
    r.TownNaibu_KogekiKaizo.off = town.TownNaibu_KogekiKaizo.off;
    r.TownNaibu_UndoKaizo.off = town.TownNaibu_UndoKaizo.off;
}

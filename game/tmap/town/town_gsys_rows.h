// The rows of the game-system menu's windows: the item-count window, the
// points window and the menu window, one struct per area, and their offsets
// in the town image at delta 0 (an image holding a copy of the code `delta`
// bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Item-count window.
struct ItemNumWinRows {
    Off ITEMNUMW_WinOpen{"ITEMNUMW_WinOpen"};
    Off ITEMNUMW_WinSuspendON{"ITEMNUMW_WinSuspendON"};
    Off ITEMNUMW_WinSuspendOFF{"ITEMNUMW_WinSuspendOFF"};
    Off ITEMNUMW_WinClose{"ITEMNUMW_WinClose"};
    Off ITEMNUMW_WinIsEnd{"ITEMNUMW_WinIsEnd"};
    Off ITEMNUMW_WinUpdate{"ITEMNUMW_WinUpdate"};
    Off ITEMNUMW_WinTask{"ITEMNUMW_WinTask"};
    Off ITEMNUMW_WinRelease{"ITEMNUMW_WinRelease"};
};
constexpr void item_num_win_offsets(ItemNumWinRows& r, s32 delta) {
    r.ITEMNUMW_WinOpen.off = shifted(0x051040, delta);
    r.ITEMNUMW_WinSuspendON.off = shifted(0x051158, delta);
    r.ITEMNUMW_WinSuspendOFF.off = shifted(0x051170, delta);
    r.ITEMNUMW_WinClose.off = shifted(0x051188, delta);
    r.ITEMNUMW_WinIsEnd.off = shifted(0x0511A0, delta);
    r.ITEMNUMW_WinUpdate.off = shifted(0x0511B0, delta);
    r.ITEMNUMW_WinTask.off = shifted(0x0511F0, delta);
    r.ITEMNUMW_WinRelease.off = shifted(0x0513E8, delta);
}

// Points window.
struct EcapWinRows {
    Off ECAPW_WinOpen{"ECAPW_WinOpen"};
    Off ECAPW_WinSuspendON{"ECAPW_WinSuspendON"};
    Off ECAPW_WinSuspendOFF{"ECAPW_WinSuspendOFF"};
    Off ECAPW_WinClose{"ECAPW_WinClose"};
    Off ECAPW_WinIsEnd{"ECAPW_WinIsEnd"};
    Off ECAPW_WinUpdate{"ECAPW_WinUpdate"};
    Off ECAPW_WinTask{"ECAPW_WinTask"};
    Off ECAPW_WinRelease{"ECAPW_WinRelease"};
};
constexpr void ecap_win_offsets(EcapWinRows& r, s32 delta) {
    r.ECAPW_WinOpen.off = shifted(0x04F930, delta);
    r.ECAPW_WinSuspendON.off = shifted(0x04FA40, delta);
    r.ECAPW_WinSuspendOFF.off = shifted(0x04FA58, delta);
    r.ECAPW_WinClose.off = shifted(0x04FA70, delta);
    r.ECAPW_WinIsEnd.off = shifted(0x04FA88, delta);
    r.ECAPW_WinUpdate.off = shifted(0x04FA98, delta);
    r.ECAPW_WinTask.off = shifted(0x04FAC8, delta);
    r.ECAPW_WinRelease.off = shifted(0x04FC98, delta);
}

// Game-system menu window.
struct GmenuWinRows {
    Off GMENU_GetNeedECAP{"GMENU_GetNeedECAP"};
    Off GMENU_WinOpen{"GMENU_WinOpen"};
    Off GMENU_WinSuspendON{"GMENU_WinSuspendON"};
    Off GMENU_WinSuspendOFF{"GMENU_WinSuspendOFF"};
    Off GMENU_WinDispON_OFF{"GMENU_WinDispON_OFF"};
    Off GMENU_WinClose{"GMENU_WinClose"};
    Off GMENU_WinIsEnd{"GMENU_WinIsEnd"};
    Off GMENU_WinGetInfo{"GMENU_WinGetInfo"};
    Off GMENU_WinUpdate{"GMENU_WinUpdate"};
    Off GMENU_WinTask{"GMENU_WinTask"};
    Off GMENU_ScrollWinInit{"GMENU_ScrollWinInit"};
    Off GMENU_WinDelete{"GMENU_WinDelete"};
};
constexpr void gmenu_win_offsets(GmenuWinRows& r, s32 delta) {
    r.GMENU_GetNeedECAP.off = shifted(0x04FCE8, delta);
    r.GMENU_WinOpen.off = shifted(0x04FD40, delta);
    r.GMENU_WinSuspendON.off = shifted(0x04FEA0, delta);
    r.GMENU_WinSuspendOFF.off = shifted(0x04FEC8, delta);
    r.GMENU_WinDispON_OFF.off = shifted(0x04FEF0, delta);
    r.GMENU_WinClose.off = shifted(0x04FF08, delta);
    r.GMENU_WinIsEnd.off = shifted(0x04FF20, delta);
    r.GMENU_WinGetInfo.off = shifted(0x04FF30, delta);
    r.GMENU_WinUpdate.off = shifted(0x04FFC0, delta);
    r.GMENU_WinTask.off = shifted(0x0502D8, delta);
    r.GMENU_ScrollWinInit.off = shifted(0x050CC0, delta);
    r.GMENU_WinDelete.off = shifted(0x050DA0, delta);
}

// The rows of the modification-level window, one struct per area, and their
// offsets in the town image at delta 0 (an image holding a copy of the code
// `delta` bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Modification-level window.
struct KaizoWinRows {
    Off TMENU_KaiLvWinInit{"TMENU_KaiLvWinInit"};
    Off TMENU_KaiLvWinOpen{"TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinSuspendON{"TMENU_KaiLvWinSuspendON"};
    Off TMENU_KaiLvWinSuspendOFF{"TMENU_KaiLvWinSuspendOFF"};
    Off TMENU_KaiLvWinClose{"TMENU_KaiLvWinClose"};
    Off TMENU_KaiLvWinIsEnd{"TMENU_KaiLvWinIsEnd"};
    Off TMENU_KaiLvWinReset{"TMENU_KaiLvWinReset"};
    Off TMENU_KaiLvWinTask{"TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinDelPrim{"TMENU_KaiLvWinDelPrim"};
};
constexpr void kaizo_win_offsets(KaizoWinRows& r, s32 delta) {
    r.TMENU_KaiLvWinInit.off = shifted(0x051438, delta);
    r.TMENU_KaiLvWinOpen.off = shifted(0x051448, delta);
    r.TMENU_KaiLvWinSuspendON.off = shifted(0x0514D8, delta);
    r.TMENU_KaiLvWinSuspendOFF.off = shifted(0x0514F0, delta);
    r.TMENU_KaiLvWinClose.off = shifted(0x051508, delta);
    r.TMENU_KaiLvWinIsEnd.off = shifted(0x051520, delta);
    r.TMENU_KaiLvWinReset.off = shifted(0x051530, delta);
    r.TMENU_KaiLvWinTask.off = shifted(0x051580, delta);
    r.TMENU_KaiLvWinDelPrim.off = shifted(0x0517C8, delta);
}

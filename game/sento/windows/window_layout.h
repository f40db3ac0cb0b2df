// The layout the battle windows read: the module, the window toolkit's
// rows, the information window's and the battle windows' own; its copies in
// the battle and battle test images, and the registration of a body file's
// function rows in both.
#pragma once
#include "game/common/info_window/info_window.h"
#include "game/common/window_kit/window_records.h"
#include "game/sento/windows/window_rows.h"

struct BattleWinLayout : DllLayout, WinRows, InfoWinRows, BattleWinRows {};

extern BattleWinLayout sento_bwin;
extern const BattleWinLayout stest_bwin;

// Calls a function of this image by its row, or another battle module's
// through its call word.
template <class R = s32, class... A>
R bwin_call(EeCtx* c, u32 self, const BattleWinLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}
template <class R = s32, class... A>
R bwin_callw(EeCtx* c, u32 self, const BattleWinLayout& L, const Off& jal, A... args) {
    return call<R>(c, self, L.call_target(c, jal), args...);
}

//     BWIN_REGISTER(command_menu, "the battle command menu", command_menu_funcs);
#define BWIN_REGISTER(tag, text, funcs)                          \
    static DllLayoutRegistration tag##_regs[] = {                \
        {&sento_registry, text, sento_bwin, funcs<sento_bwin>}, \
        {&stest_registry, text, stest_bwin, funcs<stest_bwin>}, \
    }

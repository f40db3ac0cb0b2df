// The layout the sub-menu core reads: the module, the window toolkit's, the
// information window's and the battle unit data's rows, and its own; its
// copy in the sub-menu image and the registration of a body file's function
// rows there.
#pragma once
#include "game/common/info_window/info_window.h"
#include "game/main/core/sys_task.h"
#include "game/sento/units/unit_rows.h"
#include "game/sub/menu/menu_rows.h"
#include "game/sub/menu/sub_work.h"

struct SubMenuLayout : DllLayout, WinRows, InfoWinRows, SentoUnitRows, SubMenuRows {};

extern const SubMenuLayout sub_menu;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R sub_call(EeCtx* c, u32 self, const SubMenuLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     SUBMENU_REGISTER(cmd_panel, "the command panel", cmd_panel_funcs);
#define SUBMENU_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&sub_registry, text, sub_menu, funcs<sub_menu>}}

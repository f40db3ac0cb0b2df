// The layout the sub-menu's code reads: the module, the window toolkit's,
// the information window's, the battle unit data's and the choice window's
// rows, and the core's, its states' and its windows' own; its
// copy in the sub-menu image and the registration of a body file's function
// rows there.
#pragma once
#include "game/common/choice_window/choice_rows.h"
#include "game/common/info_window/info_window.h"
#include "game/main/core/sys_task.h"
#include "game/sento/sento.h"
#include "game/sub/menu/menu_rows.h"
#include "game/sub/menu/sub_work.h"
#include "game/sub/windows/windows_rows.h"
#include "game/sub/equipment/equip_rows.h"

struct SubMenuLayout : DllLayout, WinRows, InfoWinRows, SentoUnitRows, SubMenuRows, SubWindowsRows, ChoiceWinRows,
                       SubEquipRows {};

extern SubMenuLayout sub_menu;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R sub_call(EeCtx* c, u32 self, const SubMenuLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     SUBMENU_REGISTER(cmd_panel, "the command panel", cmd_panel_funcs);
#define SUBMENU_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&sub_registry, text, sub_menu, funcs<sub_menu>}}

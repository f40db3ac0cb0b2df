// The arm choice: which arm a piece goes on, asked on the choice window
// with the arm question and three lines, the third of which backs out. It
// has no task of its own: every entry point is the choice window's.
#include "game/common/choice_window/choice_records.h"
#include "game/common/window_kit/task_window.h"
#include "game/sub/windows/windows_funcs.h"

namespace {
constexpr s32 ARM_CHOICES = 3, BACK_OUT = 2;
}

void SUBGAMEN_SelectArmWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_SelectArmWinInit), L, L.SUBGAMEN_KakuninWinInit);
}

void SUBGAMEN_SelectArmWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectArmWinOpen);
    using P = KakuninWinParam;
    GuestFrame f(c, P::SIZE);
    u32 p = f.addr(), entries = L.at(c, L.arm_entries);
    P::message.set(c, p, L.at(c, L.arm_question));
    for (u32 i = 0; i < P::CHOICES; i++) P::choice.set(c, p, i, ld<u32>(c, entries + 4 * i));
    P::tags16.set(c, p, 0);
    P::tags32.set(c, p, 0);
    P::count.set(c, p, ARM_CHOICES);
    P::cursor.set(c, p, 0);
    sub_call(c, self, L, L.SUBGAMEN_KakuninWinOpen, p);
}

void SUBGAMEN_SelectArmWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_SelectArmWinClose), L, L.SUBGAMEN_KakuninWinClose);
}

void SUBGAMEN_SelectArmWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, sub_call<s32>(c, L.at(c, L.SUBGAMEN_SelectArmWinIsEnd), L, L.SUBGAMEN_KakuninWinIsEnd));
}

void SUBGAMEN_SelectArmWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_SelectArmWinReset), L, L.SUBGAMEN_KakuninWinReset);
}

// The choice window's result, but a decision on the third line reports a
// cancel (with that line's selection).
void SUBGAMEN_SelectArmWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    sub_call(c, L.at(c, L.SUBGAMEN_SelectArmWinGetInfo), L, L.SUBGAMEN_KakuninWinGetInfo, info);
    if (SubWinInfo::decision.get(c, info) == TASKWIN_DECIDED && SubWinInfo::selection.get(c, info) == BACK_OUT)
        SubWinInfo::decision.set(c, info, TASKWIN_CANCELLED);
}

SUBMENU_REGISTER(arm_window, "the arm choice", arm_window_funcs);

// The start of the hero's name entry: the task that runs the name keyboard
// is registered here with its one argument, and its outcome is read back
// once it has ended.
#include "game/main/core/sys_error.h"
#include "game/title/title_funcs.h"

namespace {
constexpr u16 NAME_ENTRY_PRIORITY = 10;
}

void INPUTCHARANAME_Start_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.INPUTCHARANAME_Start);
    u8 a = arg<u8>(c, 0);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.INPUTCHARANAME_Task), InputCharaNameWork::SIZE,
                         (u32)NAME_ENTRY_PRIORITY);
    st<u32>(c, L.at(c, L.InputCharaNameHandle), task);
    if (task == 0) sys_error2(c, self, L.at(c, L.InputCharaNameError));
    u32 work = ::SYS_TaskRec::work.get(c, task);
    InputCharaNameWork::arg.set(c, work, a);
    InputCharaNameWork::state.set(c, work, 0);
}

// 0 while the task runs, then the outcome it left.
void INPUTCHARANAME_IsEnd_body(EeCtx* c, const TitleLayout& L) {
    if (ld<u32>(c, L.at(c, L.InputCharaNameHandle)) != 0) return ret(c, 0);
    ret(c, ld<s32>(c, L.at(c, L.InputCharaNameResult)));
}

TITLE_REGISTER(hero_name, "the hero-name entry start", hero_name_funcs);

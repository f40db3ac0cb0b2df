// The hero name entry task: the name keyboard with an information window
// asking for the hero's name; a finished name is confirmed in a yes/no
// window, yes storing it (without its trailing pad bytes, 12 bytes at most)
// as the first pilot's name, no going back to the keyboard. Leaving the
// keyboard cancels and writes nothing. Either way the screen fades to black,
// the windows close and the task deletes itself, leaving 1 (decided) or 2
// (cancelled) for INPUTCHARANAME_IsEnd.
#include "game/main/core/glb_data.h"
#include "game/title/title_funcs.h"

using ::SYS_TaskRec;

namespace {
using W = InputCharaNameWork;

// The task's steps.
enum : u8 { OPEN = 0, EDIT = 1, CONFIRM = 2, DECIDED_FADE = 3, DECIDED_CLOSE = 4, CANCEL_FADE = 5, CANCEL_CLOSE = 6 };
// The windows' values.
constexpr u32 M_ASK_NAME = 85, M_NAME_RIGHT = 42, FADE_FRAMES = 6;
constexpr u32 KEY_FINISHED = 10, KEY_LEFT = 2, YES = 1, NO = 2;
constexpr s32 DECIDED = 1, CANCELLED = 2;
constexpr u32 NAME_BYTES = 12;

// A window's answer, which it stores at the address it is given.
u32 info_of(EeCtx* c, u32 self, u32 fn) {
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(0), 0);
    call(c, self, fn, f.addr(0));
    return ld<u32>(c, f.addr(0));
}

// The keyboard's name into the work, cut after its last byte that is not
// the pad byte; a name of pad bytes only is empty.
void take_name(EeCtx* c, const TitleLayout& L, u32 self, u32 name) {
    call(c, self, L.at(c, L.INPUTNAME_GetName), name);
    u32 pad = L.at(c, L.InputCharaNamePad);
    for (u32 i = NAME_BYTES; i-- > 0;) {
        if (call<s32>(c, self, libc::strncmp, name + i, pad, 1u) != 0) {
            st<u8>(c, name + i + 1, 0);
            return;
        }
    }
    st<u8>(c, name, 0);
}

}  // namespace

// INPUTCHARANAME_Task(record): one step a frame; a step past the table does
// nothing.
void INPUTCHARANAME_Task_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.INPUTCHARANAME_Task);
    u32 task = arg(c, 0);
    u32 w = SYS_TaskRec::work.get(c, task);
    auto go = [&](u8 step) { W::state.set(c, w, step); };
    auto fn = [&](const Off& row) { return L.at(c, row); };
    auto is_end = [&](const Off& row) { return call<s32>(c, self, fn(row)) == 1; };
    auto end_task = [&] {
        call(c, self, fn(L.fade_reset));
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, L.at(c, L.InputCharaNameHandle), 0);
    };

    switch (W::state.get(c, w)) {
    case OPEN:
        call(c, self, fn(L.INPUTNAME_Init));
        call(c, self, fn(L.YESNOMESW_Init));
        call(c, self, fn(L.INFOW_Init));
        call(c, self, fn(L.INPUTNAME_Open), 0u, (u32)W::arg.get(c, w));
        call(c, self, fn(L.INFOW_Open), M_ASK_NAME, 0u);
        go(EDIT);
        break;
    case EDIT:
        switch (info_of(c, self, fn(L.INPUTNAME_GetInfo))) {
        case KEY_FINISHED:
            call(c, self, fn(L.INPUTNAME_SuspendON));
            call(c, self, fn(L.INFOW_SuspendON));
            call(c, self, fn(L.YESNOMESW_Open), M_NAME_RIGHT, 0u);
            go(CONFIRM);
            break;
        case KEY_LEFT:
            st<s32>(c, L.at(c, L.InputCharaNameResult), CANCELLED);
            call(c, self, fn(L.fadeout_start), FADE_FRAMES);
            go(CANCEL_FADE);
            break;
        default: break;
        }
        break;
    case CONFIRM:
        switch (info_of(c, self, fn(L.YESNOMESW_GetInfo))) {
        case NO:
            call(c, self, fn(L.YESNOMESW_Close));
            call(c, self, fn(L.INPUTNAME_SuspendOFF));
            call(c, self, fn(L.INFOW_SuspendOFF));
            go(EDIT);
            break;
        case YES: {
            u32 name = w + W::name.off;
            take_name(c, L, self, name);
            call(c, self, libc::strcpy, GlbPilotRec::at(0) + GlbPilotRec::name.off, name);
            call(c, self, fn(L.fadeout_start), FADE_FRAMES);
            go(DECIDED_FADE);
            st<s32>(c, L.at(c, L.InputCharaNameResult), DECIDED);
            break;
        }
        default: break;
        }
        break;
    case DECIDED_FADE:
        if (!is_end(L.fadeout_is_end)) break;
        call(c, self, fn(L.INPUTNAME_Close));
        call(c, self, fn(L.INFOW_Close));
        call(c, self, fn(L.YESNOMESW_Close));
        go(DECIDED_CLOSE);
        break;
    case DECIDED_CLOSE:
        if (is_end(L.INPUTNAME_IsEnd) && is_end(L.INFOW_IsEnd) && is_end(L.YESNOMESW_IsEnd)) end_task();
        break;
    case CANCEL_FADE:
        if (!is_end(L.fadeout_is_end)) break;
        call(c, self, fn(L.INPUTNAME_Close));
        call(c, self, fn(L.INFOW_Close));
        go(CANCEL_CLOSE);
        break;
    case CANCEL_CLOSE:
        if (is_end(L.INPUTNAME_IsEnd) && is_end(L.INFOW_IsEnd)) end_task();
        break;
    default:
        break;
    }
}

TITLE_REGISTER(name_entry, "the hero name entry task", name_entry_funcs);

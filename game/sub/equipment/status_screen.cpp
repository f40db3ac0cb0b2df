// The status screen: one party member at a time on four pages (pilot and
// unit, unit and parts, mastered techniques, mastered charge attacks). It
// draws nothing itself: its task turns pages and steps through the party
// by closing, opening and re-aiming the sub-menu's information windows,
// and reports leaving and member steps to the sub-menu core.
#include <atomic>

#include "game/common/window_kit/window_records.h"
#include "game/sub/equipment/equip_funcs.h"

using W = StatusWinWork;

namespace {

enum : u8 { ST_OPENED = 0, ST_INPUT = 1, ST_STOPPED = 2, ST_CLOSE = 4 };
constexpr u32 WORK_SIZE = W::SIZE, PRIORITY = 255, PAGES = 4, VALUES = 7;
constexpr s32 NO_RESULT = -1, RESULT_LEFT = 2, RESULT_PREV = 5, RESULT_NEXT = 6;
constexpr u32 PANEL_X = 257, INFO_Y = 56, KAIZO_Y = 349, PARTS_Y = 177;
constexpr u8 NO_SLOT = 0xFF;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.StatusWinHandle); }
u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, handle(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

// The character of the member in battle slot s; 0xFF for an empty slot or
// a slot or member number that names no record (they come from the save
// data), which the windows show as nobody.
std::atomic<bool> said_member{false};
u32 chara_of(EeCtx* c, u32 s) {
    if (s >= GLB_SLOTS) return 0xFF;
    u8 m = GlbBattleSlot.get(c, s);
    if (m == 0xFF) return 0xFF;
    if (!GlbPartyMemberRec::has(m)) {
        if (!said_member.exchange(true))
            rt_log("sub", "the status screen: battle slot %u names party member %u, past the table", s, m);
        return 0xFF;
    }
    return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
}

// The unit information window's seven values for character ch: the unit's
// parameters as 16-bit numbers, the value at +20 before the one at +16.
void set_values(EeCtx* c, u32 self, const SubMenuLayout& L, u32 ch) {
    GuestFrame f(c, 4 * VALUES);
    u32 rec = f.addr();
    sub_call(c, self, L, L.ComonNaibu_GetVrekParam, ch, rec, 0u);
    auto v = [&](u32 k) { return (s32)(s16)ld<s32>(c, rec + 4 * k); };
    sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinSetDispVal, v(0), v(1), v(2), v(3), v(5), v(4), v(6));
}

// The windows of a page, opened for battle slot s (its character ch).
void open_page(EeCtx* c, u32 self, const SubMenuLayout& L, u32 page, u32 s, u32 disp) {
    u32 ch = chara_of(c, s);
    switch (page) {
    case 0:
        sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinOpen, ch);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinOpen, ch, PANEL_X, INFO_Y, 0u);
        set_values(c, self, L, ch);
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinOpen, ch);
        sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinOpen, ch, PANEL_X, KAIZO_Y);
        break;
    case 1:
        sub_call(c, self, L, L.SUBGAMEN_VREKWinOpen, ch);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinOpen, ch, PANEL_X, INFO_Y, 0u);
        set_values(c, self, L, ch);
        sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinOpen, ch, PANEL_X, PARTS_Y, 0u);
        sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinParamDispON_OFF, disp);
        break;
    case 2: sub_call(c, self, L, L.SUBGAMEN_MasterTechWinOpen, s); break;
    case 3: sub_call(c, self, L, L.SUBGAMEN_MasterChargeWinOpen, s); break;
    default: break;
    }
}

// Asks the windows of a page to close.
void close_page(EeCtx* c, u32 self, const SubMenuLayout& L, u32 page) {
    switch (page) {
    case 0:
        sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinClose);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinClose);
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinClose);
        sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinClose);
        break;
    case 1:
        sub_call(c, self, L, L.SUBGAMEN_VREKWinClose);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinClose);
        sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinClose);
        break;
    case 2: sub_call(c, self, L, L.SUBGAMEN_MasterTechWinClose); break;
    case 3: sub_call(c, self, L, L.SUBGAMEN_MasterChargeWinClose); break;
    default: break;
    }
}

// The first occupied battle slot from `from`, stepping by `step` modulo 6,
// six slots tested (the sixth is the one before `from`); 255 when none.
u32 occupied_from(EeCtx* c, u32 from, u32 step) {
    u32 s = from;
    for (u32 k = 0; k < GLB_SLOTS; k++) {
        if (GlbBattleSlot.get(c, s) != NO_SLOT) return s;
        s = divu_r(c, s + step, GLB_SLOTS);
    }
    return NO_SLOT;
}

// Turns to page `to` from the shown one; the page is stored.
void turn(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, u32 to) {
    sub_call(c, self, L, L.SUBGAMEN_StatusWinChangePage, (u32)W::page.get(c, w), to);
    W::page.set(c, w, (u8)to);
}

// A member step: the neighbour found, shown when it is another slot; the
// result is set either way.
void step(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, const Off& finder, s32 result) {
    u32 s = W::slot.get(c, w);
    u32 n = sub_call<u32>(c, self, L, finder, s) & 0xFF;
    if (n != s) {
        sub_call(c, self, L, L.SUBGAMEN_StatusWinChangeChara, n);
        W::slot.set(c, w, (u8)n);
        bwin::sound(c, self, bwin::SND_CURSOR);
    }
    W::result.set(c, w, result);
}

void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    using namespace bwin;
    u16 trg = pad_trg(c), rep = pad_rep(c);
    u32 page = W::page.get(c, w);
    if (trg & PAD_CIRCLE) {
        W::state.set(c, w, ST_STOPPED);
        W::result.set(c, w, RESULT_LEFT);
        sound(c, self, SND_CANCEL);
    } else if (trg & PAD_CROSS) {
        sub_call(c, self, L, L.SUBGAMEN_StatusWinChangePage, page, (page + 1) % PAGES);
        sound(c, self, SND_DECIDE);
        W::page.set(c, w, (u8)((page + 1) % PAGES));
    } else if (rep & bwin::PAD_LEFT) {
        turn(c, self, L, w, (page + PAGES - 1) % PAGES);
        sound(c, self, SND_DECIDE);
    } else if (rep & bwin::PAD_RIGHT) {
        turn(c, self, L, w, (page + 1) % PAGES);
        sound(c, self, SND_DECIDE);
    } else if (trg & PAD_L1) {
        step(c, self, L, w, L.SUBGAMEN_StatusWinPrevChara, RESULT_PREV);
    } else if (trg & PAD_R1) {
        step(c, self, L, w, L.SUBGAMEN_StatusWinNextChara, RESULT_NEXT);
    } else if ((trg & PAD_TRIANGLE) && page == 1) {
        sound(c, self, SND_DECIDE);
        W::paramDisp.set(c, w, (u8)(1 - W::paramDisp.get(c, w)));
        sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinParamDispON_OFF, (u32)W::paramDisp.get(c, w));
    }
}

}  // namespace

void SUBGAMEN_StatusWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinInit);
    st<u32>(c, handle(c, L), 0);
    sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinInit);
    sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinInit);
    sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinInit);
    sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinInit);
    sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinInit);
    sub_call(c, self, L, L.SUBGAMEN_VREKWinInit);
    sub_call(c, self, L, L.SUBGAMEN_MasterTechWinInit);
    sub_call(c, self, L, L.SUBGAMEN_MasterChargeWinInit);
}

// (battle slot): page 0 for the slot's member. An open screen only gives up
// its result and stops taking input.
void SUBGAMEN_StatusWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinOpen);
    u8 slot = arg<u8>(c, 0);
    if (u32 w = work_of(c, L)) {
        W::result.set(c, w, NO_RESULT);
        W::state.set(c, w, ST_STOPPED);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_StatusWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, handle(c, L), task);
    open_page(c, self, L, 0, slot, 0);
    u32 w = bwin::task_work(c, task);
    W::slot.set(c, w, slot);
    W::paramDisp.set(c, w, 0);
    W::state.set(c, w, ST_OPENED);
    W::page.set(c, w, 0);
    W::result.set(c, w, NO_RESULT);
}

// The close request; the shown page's windows are asked to close, the
// task removes the rest on its next run.
void SUBGAMEN_StatusWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinClose);
    u32 w = work_of(c, L);
    if (!w) return;
    W::state.set(c, w, ST_CLOSE);
    close_page(c, self, L, W::page.get(c, w));
}

// (StatusWinInfo*): result, page and battle slot.
void SUBGAMEN_StatusWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    StatusWinInfo::result.set(c, out, W::result.get(c, w));
    StatusWinInfo::page.set(c, out, (s32)W::page.get(c, w));
    StatusWinInfo::slot.set(c, out, (s32)W::slot.get(c, w));
}

void SUBGAMEN_StatusWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, handle(c, L)) == 0 ? 1 : 0);
}

// Deletes the pages' windows that close at once and the task. The unit
// display and parts windows finish the close they were asked for.
void SUBGAMEN_StatusWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinReset);
    u32 task = ld<u32>(c, handle(c, L));
    if (task == 0) return;
    sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinReset);
    sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinReset);
    sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinReset);
    sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinReset);
    sub_call(c, self, L, L.SUBGAMEN_MasterTechWinReset);
    sub_call(c, self, L, L.SUBGAMEN_MasterChargeWinReset);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle(c, L), 0);
}

void SUBGAMEN_StatusWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_StatusWinTask);
    u32 w = bwin::task_work(c, task);
    u8 state = W::state.get(c, w);
    if (state == ST_OPENED) W::state.set(c, w, ST_INPUT);
    else if (state == ST_INPUT) input(c, self, L, w);
    if (W::state.get(c, w) == ST_CLOSE) sub_call(c, self, L, L.SUBGAMEN_StatusWinReset);
}

// (battle slot): the shown page's windows re-aimed at the slot's member.
void SUBGAMEN_StatusWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinChangeChara);
    u8 slot = arg<u8>(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    u32 ch = chara_of(c, slot);
    switch (W::page.get(c, w)) {
    case 0:
        sub_call(c, self, L, L.SUBGAMEN_PilotInfoWinChangeChara, ch);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinChangeChara, ch);
        set_values(c, self, L, ch);
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinChangeChara, ch);
        sub_call(c, self, L, L.SUBGAMEN_KaizoLvInfoWinChangeChara, ch);
        break;
    case 1:
        sub_call(c, self, L, L.SUBGAMEN_VREKWinChangeChara, ch);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinChangeChara, ch);
        set_values(c, self, L, ch);
        sub_call(c, self, L, L.SUBGAMEN_PartsInfoWinChangeChara, ch);
        break;
    case 2: sub_call(c, self, L, L.SUBGAMEN_MasterTechWinChangeChara, (u32)slot); break;
    case 3: sub_call(c, self, L, L.SUBGAMEN_MasterChargeWinChangeChara, (u32)slot); break;
    default: break;
    }
    W::slot.set(c, w, slot);
}

// (old page, new page): the old page's windows asked to close, the new
// page's opened for the shown slot.
void SUBGAMEN_StatusWinChangePage_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_StatusWinChangePage);
    u32 from = arg<u32>(c, 0), to = arg<u32>(c, 1);
    u32 w = work_of(c, L);
    if (!w) return;
    close_page(c, self, L, from);
    open_page(c, self, L, to, W::slot.get(c, w), W::paramDisp.get(c, w));
}

// (slot): the next occupied battle slot after it, the slot itself for a
// party of one; 255 when every slot is empty.
void SUBGAMEN_StatusWinNextChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 s = arg<u8>(c, 0);
    ret(c, occupied_from(c, divu_r(c, s + 1, GLB_SLOTS), 1));
}

void SUBGAMEN_StatusWinPrevChara_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 s = arg<u8>(c, 0);
    ret(c, occupied_from(c, divu_r(c, s + 5, GLB_SLOTS), 5));
}

SUBMENU_REGISTER(status_screen, "the status screen", status_screen_funcs);

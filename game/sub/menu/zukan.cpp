// The encyclopedia's controller: it opens the list, turns a chosen entry
// into the page with its turning unit model, browses from page to page with
// L1 and R1 over the seen entries, and opens the list again on the entry
// last shown when the page has gone.
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/state_funcs.h"
#include "game/sub/menu/zukan_records.h"

namespace {

enum : s32 { ST_OPEN = 0, ST_LIST = 1, ST_PAGE_OPENING = 2, ST_PAGE = 3, ST_PAGE_GONE = 4 };
constexpr s32 LIST_CHOSEN = 1, LIST_LEFT = 2;
constexpr u32 VIEWER_SLOT = 2;

u16 entry_enemy(EeCtx* c, const SubMenuLayout& L, s32 e) {
    return ZukanEntry::enemy.get(c, L.at(c, L.zukan_entries) + ZukanEntry::SIZE * (u32)e);
}

// The next seen entry from `from` in the step's direction (-1 or 1),
// wrapping at both ends; `from` itself when no other entry is seen (and
// when none is, after one round).
s32 browse(EeCtx* c, u32 self, const SubMenuLayout& L, s32 from, s32 step) {
    s32 e = from;
    for (u32 n = 0; n < ZUKAN_ENTRIES; n++) {
        e += step;
        if (e < 0) e = (s32)ZUKAN_ENTRIES - 1;
        if (e >= (s32)ZUKAN_ENTRIES) e = 0;
        if (zukan_seen(c, self, entry_enemy(c, L, e))) return e;
        preempt(c);
    }
    return e;
}

}  // namespace

void ZUKAN_Init_body(EeCtx* c, const SubMenuLayout& L) {
    // The task handles stay: a list or page still there is the next
    // ZUKAN_Main's stop.
    for (const Off* w : {&L.zukan_state, &L.zukan_entry, &L.zukan_view_state, &L.zukan_model_entry,
                         &L.zukan_viewer_camera, &L.zukan_model_handle, &L.zukan_loader_state})
        st<s32>(c, L.at(c, *w), 0);
}

void ZUKAN_Main_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.ZUKAN_Main);
    u32 state_w = L.at(c, L.zukan_state), entry_w = L.at(c, L.zukan_entry);
    s32 entry = ld<s32>(c, entry_w);
    switch (ld<s32>(c, state_w)) {
    case ST_OPEN:
        if (ld<u32>(c, L.at(c, L.zukan_list_task)) != 0) sys_error2(c, self, L.at(c, L.zukan_list_left));
        if (ld<u32>(c, L.at(c, L.zukan_page_task)) != 0) sys_error2(c, self, L.at(c, L.zukan_page_left));
        sub_call(c, self, L, L.ZUKAN_ListWinOpen, entry);
        st<s32>(c, state_w, ST_LIST);
        break;
    case ST_LIST: {
        GuestFrame f(c, ZukanListInfo::SIZE);
        u32 info = f.addr();
        sub_call(c, self, L, L.ZUKAN_ListWinGetInfo, info);
        s32 decision = ZukanListInfo::decision.get(c, info);
        if (decision == LIST_LEFT) {
            sub_call(c, self, L, L.ZUKAN_ListWinDrawDataUnlink);
            sub_call(c, self, L, L.ZUKAN_ListWinReset);
            return ret(c, 1);
        }
        if (decision == LIST_CHOSEN) {
            sub_call(c, self, L, L.ZUKAN_ListWinClose);
            entry = ZukanListInfo::entry.get(c, info);
            st<s32>(c, entry_w, entry);
            sub_call(c, self, L, L.ZUKAN_OpenPage, entry);
            st<s32>(c, state_w, ST_PAGE_OPENING);
        }
        break;
    }
    case ST_PAGE_OPENING:
        if (sub_call(c, self, L, L.ZUKAN_PageWinGetState) == ZP_SHOWN) {
            sub_call(c, self, L, L.ZUKAN_ModelView, entry);
            st<s32>(c, state_w, ST_PAGE);
        }
        break;
    case ST_PAGE: {
        if (sub_call(c, self, L, L.ZUKAN_ModelView, entry) != 0) {
            sub_call(c, self, L, L.ZUKAN_PageWinClose);
            call(c, self, L.call_target(c, L.zukan_main_close_jal), VIEWER_SLOT);
            st<s32>(c, state_w, ST_PAGE_GONE);
            break;
        }
        u16 pressed = bwin::pad_trg(c);
        s32 step = (pressed & bwin::PAD_L1) ? -1 : (pressed & bwin::PAD_R1) ? 1 : 0;
        if (step == 0) break;
        s32 next = browse(c, self, L, entry, step);
        st<s32>(c, entry_w, next);
        if (next == entry) break;
        // The page draws the new entry from its next frame; the model view
        // sees the change in its next step and loads the new unit.
        u32 page = ld<u32>(c, L.at(c, L.zukan_page_task));
        if (page) ZukanPageWork::entry.set(c, bwin::task_work(c, page), (u16)next);
        call(c, self, L.call_target(c, L.zukan_main_close_jal), VIEWER_SLOT);
        call(c, self, dll_main_calls.B3D_DelAnimation, ZUKAN_MOTION_SLOT);
        bwin::sound(c, self, bwin::SND_CURSOR);
        break;
    }
    case ST_PAGE_GONE:
        call(c, self, dll_main_calls.B3D_DelAnimation, ZUKAN_MOTION_SLOT);
        st<s32>(c, state_w, ST_LIST);
        sub_call(c, self, L, L.ZUKAN_ListWinOpen, entry);
        break;
    default:
        break;
    }
    ret(c, 0);
}

SUBMENU_REGISTER(zukan, "the encyclopedia", zukan_funcs);

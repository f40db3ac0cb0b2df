// The technique selection list: the techniques of one party member in two
// columns, ten rows to a page, each with its name and TP cost; those no
// party member can receive now are drawn at half brightness and refuse the
// decision. The member's panel stands above the list, and L1/R1 ask the
// caller for the previous or next member. One task behind one handle, prims
// 1089-1150 (frame 1089-1099, member panel 1100-1144, decoration 1145-1149,
// cursor 1150), and a result word the sub-menu core polls.
#include "game/common/window_kit/task_window.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/menu/chara_panel_draw_rows.h"

using W = SelectTechWinWork;

namespace {

enum : u8 { ST_NEW = 0, ST_INPUT = 1, ST_DECIDED = 2, ST_CLOSE = 4 };
constexpr u32 WORK_SIZE = W::SIZE, PRIORITY = 255, CAMERA = 3;
constexpr u32 ENTRIES = 28, PAGE_CELLS = 20, MAX_ROWS = 10;
constexpr u16 NONE16 = 0xFFFF;
constexpr s32 FRAME_PRIM = 1089, FRAME_LAST = 1099, PANEL_PRIM = 1100, DECO_PRIM = 1145, CURSOR_PRIM = 1150;
constexpr s32 LAST_PRIM = 1150, DECO_PARTS = 5;
constexpr s32 WIN_X = 8, WIN_Y = 123, WIN_W = 496, WIN_H = 304, ROW_H = 24, WIN_PRI = 148, TEXT_PRI = 151;
constexpr s32 BAR_Y = 39, BAR_H = 240, SCREEN_W = 512, SCREEN_H = 448;
constexpr s32 PANEL_X = 51, PANEL_Y = 42, PANEL_PRI = 147, PANEL_MODE = 0;
constexpr s32 FIRST_ROW_Y = 42;
constexpr u32 VREK_AILMENT_DOWN = 6;  // the ailment that dims the member panel
constexpr s32 PAD_DECIDE = 1, PAD_CANCEL = 2, PAD_PREVIOUS = 5, PAD_NEXT = 6;
constexpr u32 PRINT_REGION = 0x4000, FLAG_NUMBER = 0x8000;
constexpr s32 NO_RESULT = -1, CHOSEN = 1, CANCELLED = 2;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.techw_task); }
u32 work_of(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, handle(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

// List entry i (0xFFFF past the 28 entries) and its use flag (-1 past them).
u16 listed(EeCtx* c, const SubMenuLayout& L, s32 i) {
    if (i < 0 || (u32)i >= ENTRIES) return NONE16;
    return ld<u16>(c, L.at(c, L.techw_list) + 2 * (u32)i);
}
s8 use_flag(EeCtx* c, const SubMenuLayout& L, s32 i) {
    if (i < 0 || (u32)i >= ENTRIES) return -1;
    return ld<s8>(c, L.at(c, L.techw_use) + (u32)i);
}
s32 selected(EeCtx* c, u32 w) { return add32(W::top.get(c, w), W::cursor.get(c, w)); }

// The member record standing in a battle slot, -1 for an empty slot or a
// number naming no record (the slot table comes from the save data).
s32 member_in(EeCtx* c, u32 slot) {
    if (slot >= GLB_SLOTS) return -1;
    u8 m = GlbBattleSlot.get(c, slot);
    if (m == 0xFF || !glb_record_ok<GlbPartyMemberRec>(m, "GlbPartyMemberRec")) return -1;
    return m;
}
// The pilot record of that member, 0 when there is none.
u32 pilot_in(EeCtx* c, u32 slot) {
    s32 m = member_in(c, slot);
    if (m < 0) return 0;
    u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at((u32)m));
    return glb_record_at<GlbPilotRec>(chara, "GlbPilotRec");
}
// The shown member's pair of the cursor memory, 0 when it has none.
u32 memory_pair(EeCtx* c, u32 slot) {
    s32 m = member_in(c, slot);
    return m < 0 ? 0 : GlbTechListMemory::find((u32)m);
}

void save_memory(EeCtx* c, u32 w) {
    if (GlbCursorMemory.get(c) == 0) return;
    if (u32 pair = memory_pair(c, W::slot.get(c, w))) {
        GlbTechListMemory::top.set(c, pair, W::top.get(c, w));
        GlbTechListMemory::cursor.set(c, pair, W::cursor.get(c, w));
    }
}

// Rows from the entry count: two cells a row, at most ten shown.
void page_geometry(EeCtx* c, u32 w) {
    s32 total = div_q(c, add32(W::count.get(c, w), 1), 2);
    W::total.set(c, w, (s16)total);
    W::rows.set(c, w, (s16)(total < (s32)MAX_ROWS ? total : (s32)MAX_ROWS));
}

// The list position: the top of the list, or with the cursor memory on the
// shown member's pair corrected onto the list (and kept so).
void restore_memory(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s16 top = 0, cursor = 0;
    u32 pair = GlbCursorMemory.get(c) != 0 ? memory_pair(c, W::slot.get(c, w)) : 0;
    if (pair) {
        GuestFrame f(c, 8);
        st<s32>(c, f.addr(0), GlbTechListMemory::top.get(c, pair));
        st<s32>(c, f.addr(4), GlbTechListMemory::cursor.get(c, pair));
        sub_call(c, self, L, L.pos_fix2, f.addr(0), f.addr(4), (s32)W::rows.get(c, w), (s32)W::total.get(c, w));
        top = (s16)ld<s32>(c, f.addr(0));
        cursor = (s16)ld<s32>(c, f.addr(4));
        GlbTechListMemory::top.set(c, pair, top);
        GlbTechListMemory::cursor.set(c, pair, cursor);
    }
    W::prevTop.set(c, w, top);
    W::top.set(c, w, top);
    W::prevCursor.set(c, w, cursor);
    W::cursor.set(c, w, cursor);
}

// The frame description as the set-up fills it (its height by the rows).
void fill_frame(EeCtx* c, const SubMenuLayout& L, u32 w) {
    s32 rows = W::rows.get(c, w);
    win_fill_frame(c, L.at(c, L.techw_frame),
                   {.layer = (s32)W::camera.get(c, w), .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                    .h = WIN_H - ((s32)MAX_ROWS - rows) * ROW_H, .bright = 255, .alpha = 255, .pri = WIN_PRI,
                    .barY = BAR_Y, .barH = BAR_H, .visible = rows, .total = W::total.get(c, w), .top = 0,
                    .f4 = L.at(c, L.techw_frame_f4), .g4 = L.at(c, L.techw_frame_g4)});
}

void input(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    s32 r = sub_call(c, self, L, L.pad2, w + W::list);
    if (r == PAD_DECIDE) {
        // An empty cell's flag is -1 too: it is refused the same way.
        if (use_flag(c, L, selected(c, w)) != 0) return bwin::sound(c, self, bwin::SND_REFUSED);
        W::result.set(c, w, CHOSEN);
        W::state.set(c, w, ST_DECIDED);
        bwin::sound(c, self, bwin::SND_DECIDE);
    } else if (r == PAD_CANCEL) {
        W::result.set(c, w, CANCELLED);
        W::state.set(c, w, ST_DECIDED);
        bwin::sound(c, self, bwin::SND_CANCEL);
    } else if (r == PAD_PREVIOUS || r == PAD_NEXT) {
        // Only with another member to step to.
        if (W::members.get(c, w) < 2) return;
        W::state.set(c, w, ST_DECIDED);
        bwin::sound(c, self, bwin::SND_CURSOR);
        W::result.set(c, w, r);
    }
}

// Another member asked for: its panel, its list and its remembered place,
// and the frame again for its row counts.
void change_member(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w) {
    save_memory(c, w);
    u8 slot = W::requested.get(c, w);
    W::slot.set(c, w, slot);
    u32 camera = W::camera.get(c, w);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawDataUnlink, (u32)PANEL_PRIM, (u32)PANEL_MODE);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawInit, camera, (u32)PANEL_PRIM, (u32)PANEL_MODE, (u32)slot);
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinUpdate, (u32)slot);
    page_geometry(c, w);
    restore_memory(c, self, L, w);
    taskwin_unlink(c, self, FRAME_PRIM, FRAME_LAST);
    fill_frame(c, L, w);
    sub_call(c, self, L, L.title_scroll_init, L.at(c, L.techw_frame));
}

void print_entry(EeCtx* c, u32 self, const SubMenuLayout& L, s32 i, u16 tech, s32 row, s32 bright) {
    using namespace bwin;
    u32 rec = GlbTechRec::at(tech);
    u32 grey = (u32)(use_flag(c, L, i) == 0 ? bright : div_q(c, bright, 2));
    bool right = (i & 1) != 0;
    float y = fpu_cvt_s(FIRST_ROW_Y + ROW_H * row);
    call(c, self, addr_of::FSF_SetFontColor, grey, grey, grey, 255u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, right ? 261.0f : 21.0f, y);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.techw_name_fmt), GlbTechRec::name.at(rec));
    u32 cost_x = right ? 446u : 206u;
    call(c, self, addr_of::FSF_FlagOn, FLAG_NUMBER);
    call(c, self, addr_of::FSF_SetRegion, cost_x, 30u, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, right ? 446.0f : 206.0f, y);
    call(c, self, addr_of::FSF_PrintNum, (u32)GlbTechRec::tpCost.get(c, rec), PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    call(c, self, addr_of::FSF_FlagOff, FLAG_NUMBER);
}

void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 bright) {
    using namespace bwin;
    u32 b = (u32)bright;
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    call(c, self, addr_of::FSF_SetFontColor, b, b, b, 255u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 30.0f, 9.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.techw_title));
    s32 top = W::top.get(c, w), cells = 2 * W::rows.get(c, w), row = 0;
    for (s32 i = top; i < top + cells; i++) {
        u16 tech = listed(c, L, i);
        if (tech == NONE16) continue;
        // A number from the save data that names no technique has nothing
        // to show: its cell stays empty.
        if (!glb_record_ok<GlbTechRec>(tech, "GlbTechRec")) continue;
        print_entry(c, self, L, i, tech, row, bright);
        row += i & 1;
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

void draw(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, s32 bright) {
    u32 camera = W::camera.get(c, w);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = DECO_PRIM, .count = DECO_PARTS, .x = 0, .y = 0, .w = SCREEN_W,
                                          .h = SCREEN_H, .bright = bright, .alpha = 255, .pri = WIN_PRI,
                                          .f4 = L.at(c, L.techw_deco_f4), .g4 = L.at(c, L.techw_deco_g4),
                                          .ft4 = L.at(c, L.techw_deco_ft4), .gt4 = L.at(c, L.techw_deco_gt4),
                                          .uv = L.at(c, L.techw_deco_uv), .kinds = L.at(c, L.techw_deco_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    u8 slot = W::slot.get(c, w);
    {
        using Q = CharaPanelZeneiReq;
        s32 level = bright;
        if (sub_call(c, self, L, L.Naibu_VrekJyotaiChk, (u32)slot, VREK_AILMENT_DOWN) == 1)
            level = div_q(c, mul32(bright, 4), 10);
        GuestFrame f(c, Q::SIZE);
        u32 q = f.addr();
        Q::x.set(c, q, PANEL_X);
        Q::y.set(c, q, PANEL_Y);
        Q::alpha.set(c, q, 255);
        Q::pri.set(c, q, (u32)PANEL_PRI);
        Q::bright.set(c, q, (u32)level);
        Q::first.set(c, q, (u32)PANEL_PRIM);
        Q::position.set(c, q, slot);
        Q::camera.set(c, q, camera);
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawZenei, q);
    }
    draw_texts(c, self, L, w, bright);

    u32 fr = L.at(c, L.techw_frame);
    WINFrame::bright.set(c, fr, bright);
    WINFrame::top.set(c, fr, div_q(c, W::top.get(c, w), 2));
    sub_call(c, self, L, L.title_scroll_draw, fr);

    u32 part = L.at(c, L.techw_cursor);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = CURSOR_PRIM, .count = 1, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = bright, .alpha = 255, .pri = WIN_PRI, .g4 = part,
                                          .kinds = L.at(c, L.techw_cursor_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    GuestFrame f(c, WINCursorReq::SIZE);
    win_fill_cursor_req(c, f.addr(), {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = bright,
                                      .cursor = W::cursor.get(c, w), .pitch = ROW_H, .prim = CURSOR_PRIM,
                                      .phase = W::anim.get(c, w), .part = part});
    sub_call(c, self, L, L.draw_cursor2, f.addr());
}

}  // namespace

void SUBGAMEN_SelectTechWinInit_body(EeCtx* c, const SubMenuLayout& L) { st<u32>(c, handle(c, L), 0); }

// (battle slot). A window already open only takes input again, with a
// fresh result; its member stays.
void SUBGAMEN_SelectTechWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u8 slot = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SelectTechWinOpen);
    if (u32 w = work_of(c, L)) {
        W::result.set(c, w, NO_RESULT);
        W::state.set(c, w, ST_INPUT);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_SelectTechWinTask), WORK_SIZE, PRIORITY);
    st<u32>(c, handle(c, L), task);
    u32 w = bwin::task_work(c, task);
    W::state.set(c, w, ST_NEW);
    W::slot.set(c, w, slot);
    W::requested.set(c, w, slot);
    W::spare.set(c, w, 0);
    W::fade.set(c, w, (s8)TASKWIN_FADE_FULL);
    W::suspended.set(c, w, 0);
    W::anim.set(c, w, 0);
    W::result.set(c, w, NO_RESULT);
    W::camera.set(c, w, CAMERA);
    s32 front = sub_call(c, self, L, L.zenei_num), escort = sub_call(c, self, L, L.koei_num);
    W::members.set(c, w, (u8)add32(front, escort));
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinUpdate, (u32)slot);
    page_geometry(c, w);
    restore_memory(c, self, L, w);
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinDrawInit);
}

void SUBGAMEN_SelectTechWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::suspended.set(c, w, 1);
}

void SUBGAMEN_SelectTechWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::result.set(c, w, NO_RESULT);
    W::state.set(c, w, ST_INPUT);
    W::suspended.set(c, w, 0);
}

// The task ends itself at its next run; the member's place is kept for the
// next opening while the cursor memory is on.
void SUBGAMEN_SelectTechWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work_of(c, L);
    if (!w) return;
    W::state.set(c, w, ST_CLOSE);
    save_memory(c, w);
}

void SUBGAMEN_SelectTechWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, ld<u32>(c, handle(c, L)) == 0 ? 1 : 0);
}

// (SelectTechWinInfo*): the result, the technique of the selected cell and
// its column.
void SUBGAMEN_SelectTechWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 info = arg(c, 0);
    u32 w = work_of(c, L);
    if (!w) return;
    using I = SelectTechWinInfo;
    I::result.set(c, info, W::result.get(c, w));
    I::tech.set(c, info, listed(c, L, selected(c, w)));
    I::column.set(c, info, W::cursor.get(c, w) & 1);
}

void SUBGAMEN_SelectTechWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTechWinReset);
    u32 task = ld<u32>(c, handle(c, L));
    if (task == 0) return;
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinDrawDataUnlink);
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle(c, L), 0);
}

// (battle slot): the member's techniques sorted by number, each with its use
// flag, then empty unusable cells up to a full page.
void SUBGAMEN_SelectTechWinUpdate_body(EeCtx* c, const SubMenuLayout& L) {
    u8 slot = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SelectTechWinUpdate);
    u32 list = L.at(c, L.techw_list), use = L.at(c, L.techw_use);
    for (u32 i = 0; i < ENTRIES; i++) st<u16>(c, list + 2 * i, NONE16);
    s32 count = 0;
    // Each technique keeps its place in the pilot's array; the sort then
    // orders the first `count` entries.
    if (u32 pilot = pilot_in(c, slot)) {
        for (u32 i = 0; i < ENTRIES; i++) {
            u16 t = GlbPilotRec::techs.get(c, pilot, i);
            if (t == NONE16) continue;
            st<u16>(c, list + 2 * i, t);
            count++;
        }
    }
    sub_call(c, self, L, L.technic_sort, list, count);
    for (s32 i = 0; i < count; i++) {
        s32 ok = sub_call(c, self, L, L.SubWinNaibu_TechUseChk, (u32)slot, (u32)ld<u16>(c, list + 2 * (u32)i));
        st<s8>(c, use + (u32)i, (s8)ok);
        preempt(c);
    }
    for (; count < (s32)PAGE_CELLS; count++) st<s8>(c, use + (u32)count, -1);
    for (u32 i = (u32)count; i < ENTRIES; i++) st<s8>(c, use + i, -1);
    if (u32 w = work_of(c, L)) W::count.set(c, w, count);
}

void SUBGAMEN_SelectTechWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = work_of(c, L)) W::requested.set(c, w, arg<u8>(c, 0));
}

void SUBGAMEN_SelectTechWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SelectTechWinDrawInit);
    u32 w = work_of(c, L);
    if (!w) return;
    s32 camera = (s32)W::camera.get(c, w);
    fill_frame(c, L, w);
    sub_call(c, self, L, L.title_scroll_init, L.at(c, L.techw_frame));
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelDrawInit, (u32)camera, (u32)PANEL_PRIM, (u32)PANEL_MODE,
             (u32)W::slot.get(c, w));
    {
        GuestFrame f(c, WINDrawInfo::SIZE);
        win_fill_draw_info(c, f.addr(), {.layer = camera, .first = DECO_PRIM, .w = SCREEN_W, .h = SCREEN_H,
                                         .count = DECO_PARTS, .kinds = L.at(c, L.techw_deco_kinds),
                                         .uv = L.at(c, L.techw_deco_uv), .f4 = L.at(c, L.techw_deco_f4),
                                         .g4 = L.at(c, L.techw_deco_g4), .ft4 = L.at(c, L.techw_deco_ft4),
                                         .gt4 = L.at(c, L.techw_deco_gt4)});
        sub_call(c, self, L, L.draw_init, f.addr());
    }
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = CURSOR_PRIM, .w = WIN_W, .h = WIN_H, .count = 1,
                                     .kinds = L.at(c, L.techw_cursor_kinds), .g4 = L.at(c, L.techw_cursor)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_SelectTechWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SelectTechWinTask);
    u32 w = bwin::task_work(c, task);
    if (W::requested.get(c, w) != W::slot.get(c, w)) change_member(c, self, L, w);
    switch (W::state.get(c, w)) {
    case ST_INPUT: input(c, self, L, w); break;
    case ST_NEW: W::state.set(c, w, ST_INPUT); break;
    default: break;
    }
    if (W::state.get(c, w) == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_SelectTechWinReset);
        return;
    }
    s8 fade = W::fade.get(c, w);
    if (W::suspended.get(c, w) != 0) {
        if (fade > 0) W::fade.set(c, w, (s8)(fade - 1));
        W::anim.set(c, w, (s8)TASKWIN_ANIM_HELD);
    } else {
        if (fade <= 3) W::fade.set(c, w, (s8)(fade + 1));
        W::anim.set(c, w, (s8)div_r(c, add32(W::anim.get(c, w), 1), TASKWIN_ANIM_PERIOD));
    }
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinUpdate, (u32)W::slot.get(c, w));
    s32 bright = taskwin_brightness(W::fade.get(c, w));
    draw(c, self, L, w, bright);
}

void SUBGAMEN_SelectTechWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_SelectTechWinDrawDataUnlink), FRAME_PRIM, LAST_PRIM);
}

SUBMENU_REGISTER(tech_list, "the technique selection list window", tech_list_funcs);

// The special-ability information window: a two-line panel at the lower
// right of the sub-menu screen that describes one equipment piece, either
// one mounted in an equipment entry of the shown member's unit or any item
// given to it: a label (the entry's mounting position or the piece's
// mounting kind), the piece's name, its effective value and its second
// number, and on the second line the name of its special ability. It takes
// no input and gives no result.
#include "game/common/window_kit/task_window.h"
#include "game/main/core/sys_error.h"
#include "game/sub/equipment/equip_funcs.h"

using W = TokushuInfoWinWork;

namespace {

enum : u8 { ST_NEW = 0, ST_SHOWN = 2, ST_CLOSE = 4 };
constexpr u8 ITEM_MODE = 255;
constexpr u16 NO_ITEM = 0xFFFF;
constexpr u32 PRIORITY = 254, CAMERA = 3, TEXT_PRI = 151, PRINT_REGION = 0x4000;
constexpr s32 FRAME_PRIM = 1151, PART_PRIM = 1156, WIN_X = 257, WIN_Y = 349, WIN_W = 247, WIN_H = 75, WIN_PRI = 148;
constexpr u32 NAMES = 6;  // mounting positions and mounting kinds 0-5
constexpr s32 MAX_VALUE = 9999;

u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.tokushu_task); }
u32 window_work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }

// The unit record of the member in a battle slot, 0 for an empty slot or a
// number that names no record.
u32 slot_unit(EeCtx* c, u32 slot) {
    if (slot >= GLB_SLOTS) return 0;
    u32 m = GlbBattleSlot.get(c, slot);
    if (!GlbPartyMemberRec::has(m)) return 0;
    u32 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
    return chara == 0xFF ? 0 : glb_record_at<GlbVrekRec>(chara, "GlbVrekRec");
}
// The item in equipment entry e (0-5) of the slot's unit, 0xFFFF when none.
u16 entry_item(EeCtx* c, u32 slot, u32 e) {
    u32 unit = slot_unit(c, slot);
    u32 entry = unit ? GlbEquipEntry::find(unit + GlbVrekRec::equip, e) : 0;
    return entry ? GlbEquipEntry::item.get(c, entry) : NO_ITEM;
}
// The piece record of an item, 0 for none or a number past the tables.
u32 piece_record(EeCtx* c, u16 item) {
    if (item == NO_ITEM) return 0;
    u32 irec = glb_record_at<GlbItemRec>(item, "GlbItemRec");
    return irec ? glb_record_at<GlbEquipRec>(GlbItemRec::index.get(c, irec), "GlbEquipRec") : 0;
}

// The value the window shows for a piece: its own value, plus the unit's
// melee value for the close-combat categories or its shooting value for
// the shooting ones when that is not negative; at most 9999.
s32 effective_value(EeCtx* c, u32 equip, u32 unit) {
    s32 v = GlbEquipRec::power.get(c, equip);
    u32 cat = GlbEquipRec::category.get(c, equip);
    bool melee = (cat >= 1 && cat <= 4) || cat == 35;
    bool shooting = (cat >= 5 && cat <= 26) || (cat >= 31 && cat <= 34) || cat == 36;
    if (unit && (melee || shooting)) {
        s32 s = melee ? GlbVrekRec::melee.get(c, unit) : GlbVrekRec::shooting.get(c, unit);
        if (s >= 0) v += s;
    }
    return v > MAX_VALUE ? MAX_VALUE : v;
}

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void print_name(EeCtx* c, u32 self, const SubMenuLayout& L, u32 text) {
    call(c, self, addr_of::FSF_Print, L.at(c, L.tokushu_name_fmt), text);
}
// The number within the region that starts at x on line 1.
void print_number(EeCtx* c, u32 self, s32 x, s32 width, s32 v) {
    call(c, self, addr_of::FSF_SetRegion, x, width, 1u);
    focus(c, self, fpu_cvt_s(x), 10.0f);
    call(c, self, addr_of::FSF_PrintNum, v, PRINT_REGION);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
}

void draw_texts(EeCtx* c, u32 self, const SubMenuLayout& L, u32 w, u16 item, u32 equip, s32 bright) {
    u32 slot = W::slot.get(c, w), entry = W::entry.get(c, w);
    bool item_mode = entry == ITEM_MODE;

    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetPriority, TEXT_PRI);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, CAMERA);
    call(c, self, addr_of::FSF_SetFontColor, bright, bright, bright, 255u);

    // The label names the entry's mounting position, or the piece's
    // mounting kind for an item; a position or kind outside the six names
    // (an empty entry's -1) has no label.
    s32 label = item_mode ? (s32)GlbEquipRec::mountKind.get(c, equip)
                          : sub_call<s32>(c, self, L, L.ComonNaibu_GetSobiPos, slot, entry);
    if ((u32)label < NAMES) {
        u32 names = L.at(c, item_mode ? L.tokushu_kind_names : L.tokushu_pos_names);
        focus(c, self, 5.0f, 10.0f);
        print_name(c, self, L, ld<u32>(c, names + 4 * (u32)label));
    }
    focus(c, self, item_mode ? 38.0f : 30.0f, 10.0f);
    print_name(c, self, L, GlbItemRec::name.at(GlbItemRec::at(item)));

    s32 v = effective_value(c, equip, slot_unit(c, slot));
    if (v != 0) {
        print_number(c, self, 194, 28, v > 0 ? v : 0);
    } else {
        focus(c, self, 206.0f, 10.0f);
        call(c, self, addr_of::FSF_Print, L.at(c, L.tokushu_zero_value));
    }
    s32 second = GlbEquipRec::chargeNeed.get(c, equip);
    if (second != 0) {
        print_number(c, self, 227, 14, second);
    } else {
        focus(c, self, 227.0f, 10.0f);
        call(c, self, addr_of::FSF_Print, L.at(c, L.tokushu_zero_number));
    }

    focus(c, self, 6.0f, 34.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.tokushu_label));
    u32 ability = GlbEquipRec::addedAilment.get(c, equip);
    if (ability != 0) {
        focus(c, self, 54.0f, 34.0f);
        print_name(c, self, L, ld<u32>(c, L.at(c, L.tokushu_ability_names) + 4 * (ability - 1)));
    }
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

}  // namespace

void SUBGAMEN_TokushuInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// (battle slot). An open window is only shown again: its slot and piece
// stay, and a close its task has not seen yet is taken back.
void SUBGAMEN_TokushuInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u8 slot = arg<u8>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_TokushuInfoWinOpen);
    if (u32 w = window_work(c, L)) {
        W::state.set(c, w, ST_SHOWN);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SUBGAMEN_TokushuInfoWinTask), W::SIZE, PRIORITY);
    if (task == 0) sys_error2(c, self, L.at(c, L.tokushu_error));
    st<u32>(c, handle(c, L), task);
    u32 w = window_work(c, L);
    W::state.set(c, w, ST_NEW);
    W::fade.set(c, w, (s8)TASKWIN_FADE_FULL);
    W::slot.set(c, w, slot);
    W::entry.set(c, w, ITEM_MODE);
    W::item.set(c, w, NO_ITEM);
    W::suspend.set(c, w, 0);
    W::camera.set(c, w, CAMERA);
}

// Without a window the operations below write nothing.
void SUBGAMEN_TokushuInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = window_work(c, L)) W::slot.set(c, w, arg<u8>(c, 0));
}

// (equipment entry n): the piece mounted there; any other n (an unmounted
// cursor's -1 among them) empties the window.
void SUBGAMEN_TokushuInfoWinChangeItem_body(EeCtx* c, const SubMenuLayout& L) {
    u32 n = arg(c, 0);
    u32 w = window_work(c, L);
    if (w == 0) return;
    if (n < GlbEquipEntry::COUNT) {
        W::entry.set(c, w, (u8)n);
        W::item.set(c, w, entry_item(c, W::slot.get(c, w), n));
    } else {
        W::entry.set(c, w, ITEM_MODE);
        W::item.set(c, w, NO_ITEM);
    }
}

// (item): any item, 0xFFFF for none.
void SUBGAMEN_TokushuInfoWinChangeItem2_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = window_work(c, L)) {
        W::entry.set(c, w, ITEM_MODE);
        W::item.set(c, w, arg<u16>(c, 0));
    }
}

void SUBGAMEN_TokushuInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = window_work(c, L)) W::suspend.set(c, w, 1);
}
void SUBGAMEN_TokushuInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = window_work(c, L)) W::suspend.set(c, w, 0);
}
void SUBGAMEN_TokushuInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    if (u32 w = window_work(c, L)) W::state.set(c, w, ST_CLOSE);
}
void SUBGAMEN_TokushuInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_TokushuInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_TokushuInfoWinReset);
    u32 w = window_work(c, L);
    if (w == 0) return;
    if (W::state.get(c, w) != ST_NEW) sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinDrawDataUnlink);
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_TokushuInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_TokushuInfoWinDrawInit);
    u32 w = window_work(c, L);
    if (w == 0) return;
    s32 camera = (s32)W::camera.get(c, w);
    u32 fr = L.at(c, L.tokushu_frame);
    win_fill_frame(c, fr, {.layer = camera, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H,
                           .bright = 255, .alpha = 255, .pri = WIN_PRI, .visible = 6, .total = 6,
                           .f4 = L.at(c, L.tokushu_frame_f4), .g4 = L.at(c, L.tokushu_frame_g4)});
    sub_call(c, self, L, L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = camera, .first = PART_PRIM, .w = WIN_W, .h = WIN_H, .count = 1,
                                     .kinds = L.at(c, L.tokushu_kinds), .g4 = L.at(c, L.tokushu_g4)});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_TokushuInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_TokushuInfoWinTask);
    u32 w = ld<u32>(c, task + ::SYS_TaskRec::work.off);
    u8 state = W::state.get(c, w);
    if (state == ST_CLOSE) {
        sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinReset);
        return;
    }
    if (state == ST_NEW) {
        sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinDrawInit);
        W::state.set(c, w, ST_SHOWN);
    }
    s32 level = W::fade.get(c, w);
    if (W::suspend.get(c, w) != 0) {
        if (level > 0) level--;
    } else if (level < TASKWIN_FADE_FULL) {
        level++;
    }
    W::fade.set(c, w, (s8)level);
    s32 bright = taskwin_brightness(level);

    u32 fr = L.at(c, L.tokushu_frame);
    WINFrame::bright.set(c, fr, bright);
    sub_call(c, self, L, L.normal_draw, fr);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PART_PRIM, .count = 1, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = bright, .alpha = 255, .pri = WIN_PRI,
                                          .g4 = L.at(c, L.tokushu_g4), .kinds = L.at(c, L.tokushu_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    // An entry's piece is read afresh every frame, so that a change of the
    // unit's equipment shows at once. Without a piece the frame is shown
    // alone.
    u32 entry = W::entry.get(c, w);
    u16 item = entry == ITEM_MODE ? W::item.get(c, w) : entry_item(c, W::slot.get(c, w), entry);
    u32 equip = piece_record(c, item);
    if (equip == 0) {
        prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PART_PRIM), false);
        return;
    }
    draw_texts(c, self, L, w, item, equip, bright);
}

void SUBGAMEN_TokushuInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_TokushuInfoWinDrawDataUnlink), FRAME_PRIM, PART_PRIM);
}

SUBMENU_REGISTER(tokushu_window, "the special-ability information window", tokushu_window_funcs);

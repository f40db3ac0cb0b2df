// The colour window of the hangar: the eleven colour areas of a party or a
// stock unit, each with its colour's name or the missing-area text, and a
// row for all areas. The areas a unit has are found from its parts and its
// equipment on every refresh; a unit whose pilot forbids changes gets the
// town's message box and then ends the window as a cancel.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/color_list.h"
#include "game/tmap/lists/color_window.h"
#include "game/tmap/lists/scroll_list.h"

namespace {
using namespace town_window;
using W = ColorWindowWork;
using B = BaseWindowWork;

constexpr u32 LOCK_MESSAGE = 38;
constexpr u16 NO_PART = 0xFFFF, NO_MOUNT = 0xFFFF, LIST_END = 0xFFFF;
constexpr u8 NO_KIND = 0xFF;
constexpr u8 OPEN_CATEGORY = 5;  // an equipment piece of this category colours no area
constexpr u32 PART_SLOTS = 6, ARM_SLOTS_END = 10;
constexpr s32 ROW_PITCH = 24;

s32 get(EeCtx* c, const TownLayout& L, const Off& row) { return ld<s32>(c, L.at(c, row)); }
void put(EeCtx* c, const TownLayout& L, const Off& row, s32 v) { st<s32>(c, L.at(c, row), v); }

// The part kind of the part an item stands for; NO_KIND for an item or a
// part number outside its table.
u8 part_kind(EeCtx* c, u16 item) {
    if (item >= GlbItemRec::COUNT) return NO_KIND;
    u16 part = GlbItemRec::index.get(c, GlbItemRec::at(item));
    return part < GlbPartsRec::COUNT ? GlbPartsRec::kind.get(c, GlbPartsRec::at(part)) : NO_KIND;
}
// The category of the equipment piece an item stands for (byte +14 of its
// record, named `mountKind` there); the open category for one outside its
// table.
u8 equip_category(EeCtx* c, u16 item) {
    if (item >= GlbItemRec::COUNT) return OPEN_CATEGORY;
    u16 piece = GlbItemRec::index.get(c, GlbItemRec::at(item));
    return piece < GlbEquipRec::COUNT ? GlbEquipRec::mountKind.get(c, GlbEquipRec::at(piece)) : OPEN_CATEGORY;
}

// The rows of a unit: each area's colour byte where the unit has the area.
// Areas 0..5 are the part slots of the same number; 6 and 7 the arm and
// leg kinds among slots 6..9; 8..10 the party unit's equipment mounted at
// codes 2..4.
void fill_rows(EeCtx* c, u32 w, s32 unit) {
    bool stock = unit < 0;
    u32 rec = stock ? GlbStockVrekRec::at((u32)~unit) : GlbVrekRec::at((u32)unit);
    Field<u16> parts = stock ? GlbStockVrekRec::parts : GlbVrekRec::parts;
    Field<u8> colours = stock ? GlbStockVrekRec::colours : GlbVrekRec::colours;
    bool has[W::AREAS] = {};
    for (u32 n = 0; n < PART_SLOTS; n++) has[n] = parts.get(c, rec, n) != NO_PART;
    for (u32 n = PART_SLOTS; n < ARM_SLOTS_END; n++) {
        u16 item = parts.get(c, rec, n);
        if (item == NO_PART) continue;
        u8 kind = part_kind(c, item);
        if (kind == 7 || kind == 9 || kind == 11 || kind == 12) has[6] = true;
        if (kind == 8 || kind == 10) has[7] = true;
    }
    if (!stock)
        for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
            u32 entry = GlbEquipEntry::at(rec + GlbVrekRec::equip, e);
            u16 mount = GlbEquipEntry::pos.get(c, entry);
            if (mount == NO_MOUNT || equip_category(c, GlbEquipEntry::item.get(c, entry)) == OPEN_CATEGORY) continue;
            if (mount >= 2 && mount <= 4) has[8 + mount - 2] = true;
        }
    W::unit.set(c, w, unit);
    for (u32 a = 0; a < W::AREAS; a++) W::colour.set(c, w, a, has[a] ? colours.get(c, rec, a) : W::NO_AREA);
    W::colour.set(c, w, W::AREAS, 0);
    W::checkReq.set(c, w, 1);
}

void ColorWindow_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ColorWindow_Open);
    s32 unit = arg<s16>(c, 0);
    u32 camera = arg<u32>(c, 1);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ColorWindow_Task), W::SIZE,
                        (u32)ld<u16>(c, L.at(c, L.ColorWindow_TaskPriority)));
    st<u32>(c, L.at(c, L.ColorWindow_TaskRec), rec);
    W::msgShown.set(c, task_work(c, rec), 0);
    call(c, self, L.at(c, L.ColorWindow_Refresh), unit);
    put(c, L, L.ColorWindow_RowCount, W::ROWS);
    put(c, L, L.ColorWindow_ItemCount, W::ROWS);
    u32 frame_rec = open_frame(c, self, L, L.ColorWindow_Open_BaseWindowOpen_jal,
                               (u32)get(c, L, L.ColorWindow_FramePriority));
    st<u32>(c, L.at(c, L.ColorWindow_FrameRec), frame_rec);
    fill_frame(c, task_work(c, frame_rec), {8, 76, 255, 315}, {5, 12, 242, 20}, 1, camera,
               ld<u32>(c, L.at(c, L.ColorWindow_FramePrimPriority)), ld<u16>(c, L.at(c, L.ColorWindow_FirstFramePrim)));
    put(c, L, L.ColorWindow_State, STATE_OPENED);
    put(c, L, L.ColorWindow_PulseDir, 0);
    ret(c, 1);
}

// Rebuilds the rows for a unit (the same or another) and asks the task to
// check its pilot's lock; nothing without a window.
void ColorWindow_Refresh_body(EeCtx* c, const TownLayout& L) {
    s32 unit = arg<s32>(c, 0);
    u32 rec = ld<u32>(c, L.at(c, L.ColorWindow_TaskRec));
    if (rec == 0) return ret(c, 0);
    fill_rows(c, task_work(c, rec), unit);
    ret(c, 1);
}

// The lock of a party unit's pilot: the message names the unit, and while
// it is up the window takes no input. A message left from the unit shown
// before goes first.
void check_lock(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    if (W::msgShown.get(c, w) == 1) {
        call(c, self, L.call_target(c, L.ColorWindow_Task_MsgBoxClose_jal));
        W::msgShown.set(c, w, 0);
    }
    s32 unit = W::unit.get(c, w);
    if (unit >= 0)
        for (u32 s = 0; s < GLB_SLOTS; s++) {
            u8 m = GlbBattleSlot.get(c, s);
            if (m >= GlbPartyMemberRec::COUNT || GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) != unit)
                continue;
            if (call<s32>(c, self, L.at(c, L.TownNaibu_PartsColorNameChangeChk), s) == 0) {
                GuestFrame f(c, 4);
                u32 list = f.addr(0);
                st<u16>(c, list, (u16)unit);
                st<u16>(c, list + 2, LIST_END);
                call(c, self, L.call_target(c, L.ColorWindow_Task_MsgBoxOpen_jal), LOCK_MESSAGE, list);
                W::msgShown.set(c, w, 1);
            }
            break;
        }
    W::checkReq.set(c, w, 0);
}

void ColorWindow_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ColorWindow_Task);
    u32 w = task_work(c, arg<u32>(c, 0));
    u32 frame = task_work(c, ld<u32>(c, L.at(c, L.ColorWindow_FrameRec)));
    if (W::checkReq.get(c, w) == 1) check_lock(c, L, self, w);
    // Just opened: active from now on, the pad read from the next run.
    s32 state = get(c, L, L.ColorWindow_State);
    bool opened = state == STATE_OPENED;
    if (opened) put(c, L, L.ColorWindow_State, state = STATE_ACTIVE);

    if (!opened && state == STATE_ACTIVE && W::msgShown.get(c, w) == 0) {
        u16 trg = pad_trigger(c), rep = pad_repeat(c);
        scroll_list::Words place{L.at(c, L.ColorWindow_Top), L.at(c, L.ColorWindow_Cursor)};
        scroll_list::Pos p = scroll_list::load(c, place);
        scroll_list::Shape shape{get(c, L, L.ColorWindow_ItemCount), get(c, L, L.ColorWindow_RowCount)};
        auto decide = [&](s32 result) {
            put(c, L, L.ColorWindow_PressButton, result);
            put(c, L, L.ColorWindow_State, state = STATE_DECIDED);
        };
        if (trg & PAD_CROSS) {
            if (W::colour.get(c, w, (u32)(p.top + p.row)) == W::NO_AREA) {
                sound(c, self, SND_REFUSE);
            } else {
                sound(c, self, SND_DECIDE);
                decide(1);
            }
        } else if (trg & PAD_CIRCLE) {
            sound(c, self, SND_CANCEL);
            decide(0);
        } else {
            scroll_list::move(c, self, place,
                              [&](scroll_list::Pos& q) { return scroll_list::navigate(q, shape, trg, rep); });
        }
    }

    pulse_bar(c, self, frame, state == STATE_DECIDED, L.at(c, L.ColorWindow_PulseDir));
    if (W::msgShown.get(c, w) == 1) {
        B::bright.set(c, frame, 50);
        B::barBright.set(c, frame, 50);
        if (call<s32>(c, self, L.call_target(c, L.ColorWindow_Task_MsgBoxAnswer_jal)) != -1) {
            call(c, self, L.call_target(c, L.ColorWindow_Task_MsgBoxClose_jal));
            W::msgShown.set(c, w, 0);
            put(c, L, L.ColorWindow_PressButton, 0);
            put(c, L, L.ColorWindow_State, STATE_DECIDED);
        }
    } else {
        B::bright.set(c, frame, 100);
    }
    B::barY.set(c, frame, (s16)(get(c, L, L.ColorWindow_Cursor) * ROW_PITCH + 12));

    if (B::disp.get(c, frame) == 0) return;
    begin_text(c, self, frame, ld<u16>(c, L.at(c, L.ColorWindow_TextPriority)), {.fifth = 0, .font = 1});
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 format = L.at(c, L.ColorWindow_NameFormat);
    u32 areas = L.at(c, L.ColorWindow_AreaNameTable), names = L.at(c, L.ColorWindow_ColourNameTable);
    for (u32 r = 0; r < W::AREAS; r++) {
        float y = fpu_cvt_s((s32)(14 + ROW_PITCH * r));
        call(c, self, addr_of::FSF_MoveFocus, 1, 10.0f, y);
        call(c, self, addr_of::FSF_Print, format, ld<u32>(c, areas + 4 * r));
        call(c, self, addr_of::FSF_MoveFocus, 1, 81.0f, y);
        u8 colour = W::colour.get(c, w, r);
        if (colour == W::NO_AREA) call(c, self, addr_of::FSF_Print, L.at(c, L.ColorWindow_MissingText));
        else call(c, self, addr_of::FSF_Print, format, ld<u32>(c, names + 4u * colour));
    }
    call(c, self, addr_of::FSF_MoveFocus, 1, 10.0f, 278.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.ColorWindow_AllAreasLabel));
    call(c, self, addr_of::FSF_MoveFocus, 1, 81.0f, 278.0f);
    call(c, self, addr_of::FSF_Print, L.at(c, L.ColorWindow_AllAreasValue));
}

void ColorWindow_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.ColorWindow_State)); }
void CorlorWindow_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.ColorWindow_PressButton)); }
void ColorWindow_GetCursorPos_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.ColorWindow_Cursor)); }

color_list::Words words(EeCtx* c, const TownLayout& L) {
    return {L.at(c, L.ColorWindow_TaskRec), L.at(c, L.ColorWindow_FrameRec), L.at(c, L.ColorWindow_State)};
}

void ColorWindow_Suspend_body(EeCtx* c, const TownLayout& L) {
    ret(c, color_list::suspend(c, words(c, L), arg<u32>(c, 0)));
}

// Ends the task at once; the frame goes on its next run. The cursor row
// stays for the next opening. Nothing without a window.
void ColorWindow_Close_body(EeCtx* c, const TownLayout& L) {
    if (ld<u32>(c, L.at(c, L.ColorWindow_TaskRec)) == 0) return ret(c, 0);
    color_list::end(c, L.at(c, L.ColorWindow_Close), words(c, L));
    ret(c, 1);
}

template <const TownLayout& L>
constexpr LayoutFunc color_window_funcs[] = {
    {&L.ColorWindow_Open, SIZE_UNKNOWN, layout_entry<L, ColorWindow_Open_body>},
    {&L.ColorWindow_Task, SIZE_UNKNOWN, layout_entry<L, ColorWindow_Task_body>},
    {&L.ColorWindow_GetStat, SIZE_UNKNOWN, layout_entry<L, ColorWindow_GetStat_body>},
    {&L.CorlorWindow_GetPressButton, SIZE_UNKNOWN, layout_entry<L, CorlorWindow_GetPressButton_body>},
    {&L.ColorWindow_GetCursorPos, SIZE_UNKNOWN, layout_entry<L, ColorWindow_GetCursorPos_body>},
    {&L.ColorWindow_Suspend, SIZE_UNKNOWN, layout_entry<L, ColorWindow_Suspend_body>},
    {&L.ColorWindow_Refresh, SIZE_UNKNOWN, layout_entry<L, ColorWindow_Refresh_body>},
    {&L.ColorWindow_Close, SIZE_UNKNOWN, layout_entry<L, ColorWindow_Close_body>},
};
}  // namespace

TOWN_REGISTER(color_window, "the colour window", color_window_funcs);

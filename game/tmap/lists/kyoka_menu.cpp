// The enhancement menu of the hangar: the three enhancement kinds of a unit,
// each with its label and the price of its next level, the rows the party
// cannot buy with the second prefix. A kind at its highest level, a unit at
// the levels' total limit and a price above the money are refused on
// decide; the town menu asks for confirmation and pays.
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/kyoka_menu.h"
#include "game/tmap/lists/scroll_list.h"

namespace {
using namespace town_window;
using namespace kyoka_menu;
using B = BaseWindowWork;

s32 get(EeCtx* c, const TownLayout& L, const Off& row) { return ld<s32>(c, L.at(c, row)); }
void put(EeCtx* c, const TownLayout& L, const Off& row, s32 v) { st<s32>(c, L.at(c, row), v); }
s32 price(EeCtx* c, const TownLayout& L, u32 kind) { return ld<s32>(c, L.at(c, L.KyokaMenu_PriceTable) + 4 * kind); }

// The sum of a unit's three enhancement levels.
void KyokaMenu_GetTotalLv_body(EeCtx* c, const TownLayout&) {
    s32 unit = arg<s32>(c, 0);
    u32 rec = unit >= 0 ? GlbVrekRec::at((u32)unit) : GlbStockVrekRec::at((u32)~unit);
    Field<u8> levels = unit >= 0 ? GlbVrekRec::levels : GlbStockVrekRec::levels;
    s32 total = 0;
    for (u32 k = 0; k < (u32)KINDS; k++) total += levels.get(c, rec, k);
    ret(c, total);
}

// The prices of the unit's next levels and whether its levels have reached
// their total limit; the three rows.
void reprice(EeCtx* c, const TownLayout& L, u32 self, s32 unit) {
    call(c, self, L.at(c, L.TownNaibu_VrekKyokaCostLevel), (s32)(s16)unit, (s32)(s8)get(c, L, L.KyokaMenu_PassedValue),
         L.at(c, L.KyokaMenu_PriceTable));
    bool full = call<s32>(c, self, L.at(c, L.KyokaMenu_GetTotalLv), unit) >= TOTAL_LIMIT;
    put(c, L, L.KyokaMenu_TotalLimit, full ? NO_PRICE : TOTAL_LIMIT);
    put(c, L, L.KyokaMenu_EntryCount, KINDS);
    put(c, L, L.KyokaMenu_VisibleRows, KINDS);
}

void KyokaMenu_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.KyokaMenu_Open);
    s32 unit = arg<s32>(c, 0);
    s32 value = arg<s32>(c, 1);
    u32 camera = arg<u32>(c, 2);
    put(c, L, L.KyokaMenu_PassedValue, value);
    u32 priority = ld<u16>(c, L.at(c, L.KyokaMenu_WindowPriority));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.KyokaMenu_Task), 0, priority);
    st<u32>(c, L.at(c, L.KyokaMenu_TaskRec), rec);
    if (rec == 0) return ret(c, -1);
    reprice(c, L, self, unit);
    u32 frame_rec = open_frame(c, self, L, L.KyokaMenu_Open_BaseWindowOpen_jal, priority);
    st<u32>(c, L.at(c, L.KyokaMenu_FrameRec), frame_rec);
    if (frame_rec == 0) {
        // Without a frame the menu is not open: its handle goes with its task.
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, L.at(c, L.KyokaMenu_TaskRec), 0);
        return ret(c, -1);
    }
    fill_frame(c, task_work(c, frame_rec), {8, 140, 247, 116}, {4, ld<u16>(c, L.at(c, L.KyokaMenu_BarOpenY)), 239, 26}, 1,
               camera, ld<u32>(c, L.at(c, L.KyokaMenu_FramePriority)), ld<u16>(c, L.at(c, L.KyokaMenu_FirstPrim)));
    put(c, L, L.KyokaMenu_Mode, 1);
    put(c, L, L.KyokaMenu_State, STATE_OPENED);
    put(c, L, L.KyokaMenu_CursorRow, 0);
    put(c, L, L.KyokaMenu_TopRow, 0);
    ret(c, 0);
}

void KyokaMenu_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.KyokaMenu_Task);
    u32 frame = task_work(c, ld<u32>(c, L.at(c, L.KyokaMenu_FrameRec)));
    s32 money = GlbMoney.get(c), limit = get(c, L, L.KyokaMenu_TotalLimit);
    auto for_sale = [&](s32 p) { return p != NO_PRICE && limit != NO_PRICE && money >= p; };

    s32 state = get(c, L, L.KyokaMenu_State);
    if (state == STATE_OPENED) {
        put(c, L, L.KyokaMenu_State, state = STATE_ACTIVE);  // the pad is read from the next run
    } else if (state == STATE_ACTIVE) {
        u16 trg = pad_trigger(c), rep = pad_repeat(c);
        bool full_input = get(c, L, L.KyokaMenu_Mode) != 0;
        scroll_list::Words place{L.at(c, L.KyokaMenu_TopRow), L.at(c, L.KyokaMenu_CursorRow)};
        scroll_list::Pos p = scroll_list::load(c, place);
        scroll_list::Shape shape{get(c, L, L.KyokaMenu_EntryCount), get(c, L, L.KyokaMenu_VisibleRows)};
        auto decide = [&](s32 result) {
            put(c, L, L.KyokaMenu_PressButton, result);
            put(c, L, L.KyokaMenu_State, state = STATE_DECIDED);
        };
        if ((trg & PAD_CROSS) && full_input) {
            if (!for_sale(price(c, L, (u32)(p.top + p.row)))) {
                sound(c, self, SND_REFUSE);
            } else {
                sound(c, self, SND_DECIDE);
                decide(1);
            }
        } else if ((trg & PAD_CIRCLE) && full_input) {
            sound(c, self, SND_CANCEL);
            decide(0);
        } else {
            scroll_list::move(c, self, place,
                              [&](scroll_list::Pos& q) { return scroll_list::navigate(q, shape, trg, rep); });
        }
    }

    pulse_bar(c, self, frame, state == STATE_DECIDED, L.at(c, L.KyokaMenu_BlinkDir));
    s32 cursor = get(c, L, L.KyokaMenu_CursorRow);
    B::barY.set(c, frame, ld<s16>(c, L.at(c, L.KyokaMenu_BarTable) + 2u * (u32)cursor));

    if (B::disp.get(c, frame) == 0) return;
    begin_text(c, self, frame, ld<u16>(c, L.at(c, L.KyokaMenu_TextPriority)), {.fifth = 0, .font = 0});
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 prefixes = L.at(c, L.KyokaMenu_PrefixTable), texts = L.at(c, L.KyokaMenu_TextTable);
    u32 label = L.at(c, L.KyokaMenu_LabelFormat), second = ld<u32>(c, prefixes + 4);
    for (u32 i = 0; i < (u32)KINDS; i++) {
        s32 p = price(c, L, i);
        float y = fpu_cvt_s(ld<s16>(c, L.at(c, L.KyokaMenu_RowTextTable) + 2 * i));
        u32 prefix = for_sale(p) ? ld<u32>(c, prefixes) : second;
        call(c, self, addr_of::FSF_SetFont, 0);
        call(c, self, addr_of::FSF_MoveFocus, 1, 7.0f, y);
        call(c, self, addr_of::FSF_Print, label, prefix, ld<u32>(c, texts + 4 * i));
        call(c, self, addr_of::FSF_MoveFocus, 1, 152.0f, y);
        if (p == NO_PRICE) call(c, self, addr_of::FSF_Print, label, second, ld<u32>(c, texts + 4 * 4));
        else if (limit == NO_PRICE) call(c, self, addr_of::FSF_Print, L.at(c, L.KyokaMenu_PriceFormatLimit), second, p);
        else call(c, self, addr_of::FSF_Print, L.at(c, L.KyokaMenu_PriceFormat), prefix, p);
    }
}

void KyokaMenu_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.KyokaMenu_State)); }
void KyokaMenu_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.KyokaMenu_PressButton)); }
// The kind under the cursor.
void KyokaMenu_GetCursorPos_body(EeCtx* c, const TownLayout& L) {
    ret(c, add32(get(c, L, L.KyokaMenu_TopRow), get(c, L, L.KyokaMenu_CursorRow)));
}
// 0 keeps decide and cancel from the menu; any other value gives it the
// whole pad.
void KyokaMenu_ButtonMode_body(EeCtx* c, const TownLayout& L) {
    put(c, L, L.KyokaMenu_Mode, arg<s32>(c, 0));
    ret(c, 0);
}

void KyokaMenu_Suspend_body(EeCtx* c, const TownLayout& L) {
    u32 on = arg<u32>(c, 0);
    if (ld<u32>(c, L.at(c, L.KyokaMenu_TaskRec)) == 0) return ret(c, -1);
    put(c, L, L.KyokaMenu_State, on != 0 ? STATE_DECIDED : STATE_ACTIVE);
    ret(c, 0);
}

// The prices for another unit (or the same one after a purchase); the
// cursor stays on its kind.
void KyokaMenu_Reflesh_body(EeCtx* c, const TownLayout& L) {
    reprice(c, L, L.at(c, L.KyokaMenu_Reflesh), arg<s32>(c, 0));
    ret(c, 0);
}

// Ends the task at once; the frame goes on its next run. Nothing without a
// menu.
void KyokaMenu_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.KyokaMenu_Close);
    u32 rec = ld<u32>(c, L.at(c, L.KyokaMenu_TaskRec));
    if (rec == 0) return ret(c, -1);
    close_frame(c, ld<u32>(c, L.at(c, L.KyokaMenu_FrameRec)));
    st<u32>(c, L.at(c, L.KyokaMenu_FrameRec), 0);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.KyokaMenu_TaskRec), 0);
    ret(c, 0);
}

template <const TownLayout& L>
constexpr LayoutFunc kyoka_menu_funcs[] = {
    {&L.KyokaMenu_Open, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_Open_body>},
    {&L.KyokaMenu_Task, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_Task_body>},
    {&L.KyokaMenu_GetStat, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_GetStat_body>},
    {&L.KyokaMenu_GetPressButton, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_GetPressButton_body>},
    {&L.KyokaMenu_GetCursorPos, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_GetCursorPos_body>},
    {&L.KyokaMenu_GetTotalLv, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_GetTotalLv_body>},
    {&L.KyokaMenu_ButtonMode, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_ButtonMode_body>},
    {&L.KyokaMenu_Suspend, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_Suspend_body>},
    {&L.KyokaMenu_Reflesh, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_Reflesh_body>},
    {&L.KyokaMenu_Close, SIZE_UNKNOWN, layout_entry<L, KyokaMenu_Close_body>},
};
}  // namespace

TOWN_REGISTER(kyoka_menu, "the enhancement menu", kyoka_menu_funcs);

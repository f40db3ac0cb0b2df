// The shop menu: the first window of every town facility, a column of up to
// six entries from which the player picks what to do. The town rules decide
// which entries are shown and which may be chosen; the menu reports the
// code of the entry under its cursor and leaves acting on it to the caller.
// At the inn the first two entries show their price beside the label.
#include "game/tmap/lists/shop_menu.h"

#include "game/tmap/lists/town_window.h"

namespace {
namespace tw = town_window;
using W = ShopMenuWork;
using B = BaseWindowWork;

constexpr u32 KIND_INN = 0;
constexpr u32 ENTRIES = 6, LABEL_BYTES = 4;
constexpr s32 ROW_PITCH = 28, BAR_TOP = 8, TEXT_TOP = 9;
constexpr s32 FRAME_X = 16, FRAME_Y = 56, FRAME_MARGIN = 12, BAR_X = 4, BAR_H = 24;
constexpr u32 SPACE_WIDE = 0x8000;

// The menu's work, through its handle: 0 when it is not open.
u32 handle(EeCtx* c, const TownLayout& L) { return ld<u32>(c, L.at(c, L.ShopMenu_TaskRec)); }
u32 work(EeCtx* c, const TownLayout& L) { return tw::task_work(c, handle(c, L)); }
u32 frame_rec(EeCtx* c, const TownLayout& L) { return ld<u32>(c, L.at(c, L.ShopMenu_FrameRec)); }

// The code table's byte for an entry index of a kind, sign-extended.
s32 entry_code(EeCtx* c, const TownLayout& L, u32 kind, u32 entry) {
    return ld<s8>(c, L.at(c, L.ShopMenu_CodeTable) + kind * ENTRIES + entry);
}

// The rows from the town rules' masks: every entry index shown gets the
// next row, in the table's order, enabled when its choose bit is set.
void build_rows(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    GuestFrame masks(c, 2);
    st<u8>(c, masks.addr(0), 0), st<u8>(c, masks.addr(1), 0);
    // The shown mask and the choose mask: the two bytes of one buffer.
    call(c, self, L.at(c, L.TownNaibu_TopMenuSelectChk), (u32)(s32)(s8)W::kind.get(c, w),
         (u32)(s32)(s8)W::facility.get(c, w), masks.addr(0), masks.addr(1));
    u8 shown = ld<u8>(c, masks.addr(0)), choosable = ld<u8>(c, masks.addr(1));
    u8 n = 0;
    for (u32 i = 0; i < ENTRIES; i++) {
        if (!(shown >> i & 1)) continue;
        W::entry.set(c, w, n, (u8)i);
        W::enabled.set(c, w, n, choosable >> i & 1);
        n++;
    }
    W::rows.set(c, w, n);
}

void clear_rows(EeCtx* c, u32 w) {
    W::rows.set(c, w, 0);
    for (u32 r = 0; r < W::ROWS; r++) W::entry.set(c, w, r, W::NO_ENTRY), W::enabled.set(c, w, r, 0);
}

void read_inn_prices(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    if (W::kind.get(c, w) != KIND_INN) return;
    call(c, self, L.at(c, L.TownNaibu_GetYadoyaCredit), (u32)W::facility.get(c, w) & 0xFF, L.at(c, L.ShopMenu_InnPrices));
}

void ShopMenu_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ShopMenu_Open);
    u32 kind = arg(c, 0), facility = arg(c, 1), camera = arg(c, 2);
    if (handle(c, L) != 0) return ret(c, -1);
    u32 prio = ld<u32>(c, L.at(c, L.ShopMenu_WindowPriority)) & 0xFF;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.ShopMenu_Task), W::SIZE, prio);
    st<u32>(c, L.at(c, L.ShopMenu_TaskRec), rec);
    u32 w = tw::task_work(c, rec);
    W::state.set(c, w, (u8)tw::STATE_OPENED);
    W::kind.set(c, w, (u8)kind);
    W::camera.set(c, w, (u8)camera);
    W::facility.set(c, w, (s32)facility);
    W::cursor.set(c, w, 0);
    clear_rows(c, w);
    build_rows(c, L, self, w);
    read_inn_prices(c, L, self, w);

    u32 frame = tw::open_frame(c, self, L, L.ShopMenu_Open_BaseWindowOpen_jal, prio);
    st<u32>(c, L.at(c, L.ShopMenu_FrameRec), frame);
    u8 k = W::kind.get(c, w);
    s32 width = ld<u16>(c, L.at(c, L.ShopMenu_WidthTable) + 2u * k);
    s32 bar_w = ld<u16>(c, L.at(c, L.ShopMenu_BarWidthTable) + 2u * k);
    s32 height = W::rows.get(c, w) * ROW_PITCH + FRAME_MARGIN;
    tw::fill_frame(c, tw::task_work(c, frame), {FRAME_X, FRAME_Y, width, height}, {BAR_X, BAR_TOP, bar_w, BAR_H}, 1,
                   W::camera.get(c, w), ld<u32>(c, L.at(c, L.ShopMenu_FrameDrawPriority)),
                   ld<u16>(c, L.at(c, L.ShopMenu_FirstFramePrim)));
    ret(c, 0);
}

void ShopMenu_GetSata_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    ret(c, w ? (s32)W::state.get(c, w) : tw::STATE_CLOSED);
}

void ShopMenu_GetPressButton_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    ret(c, w ? (s32)W::button.get(c, w) : -1);
}

// The code of the entry under the cursor; -1 for a menu without rows.
void ShopMenu_GetCurosrPos_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    s32 row = W::cursor.get(c, w);
    if (row < 0 || row >= (s32)W::rows.get(c, w)) return ret(c, -1);
    u8 entry = W::entry.get(c, w, (u32)row);
    if (entry >= ENTRIES) return ret(c, -1);
    ret(c, entry_code(c, L, W::kind.get(c, w), entry));
}

// The cursor onto the row showing the first entry that carries the code.
void ShopMenu_SetCursorPos_body(EeCtx* c, const TownLayout& L) {
    s32 code = arg<s32>(c, 0);
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    u32 entry = 0;
    while (entry < ENTRIES && entry_code(c, L, W::kind.get(c, w), entry) != code) entry++;
    if (entry == ENTRIES) return ret(c, -1);
    for (u32 r = 0; r < W::ROWS; r++)
        if (W::entry.get(c, w, r) == entry) {
            W::cursor.set(c, w, (s8)r);
            return ret(c, 0);
        }
    ret(c, -1);
}

void ShopMenu_Suspend_body(EeCtx* c, const TownLayout& L) {
    u32 w = work(c, L);
    if (w == 0) return ret(c, -1);
    W::state.set(c, w, (u8)(arg(c, 0) != 0 ? tw::STATE_DECIDED : tw::STATE_ACTIVE));
    ret(c, 0);
}

// A byte of the frame record, while the menu and its frame are open.
void set_frame_byte(EeCtx* c, const TownLayout& L, Field<u8> field) {
    u32 frame = frame_rec(c, L);
    if (handle(c, L) == 0 || frame == 0) return ret(c, -1);
    field.set(c, tw::task_work(c, frame), (u8)arg(c, 0));
    ret(c, 0);
}
void ShopMenu_Disp_body(EeCtx* c, const TownLayout& L) { set_frame_byte(c, L, B::disp); }
void ShopMenu_Bright_body(EeCtx* c, const TownLayout& L) { set_frame_byte(c, L, B::bright); }

// The rows again, after the caller's flow changed what the town rules
// allow. The cursor keeps its row if it is still there, else goes to the
// last row; with no rows left it rests on row 0 and the bar is hidden.
void ShopMenu_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ShopMenu_Refresh);
    u32 w = work(c, L);
    if (w == 0) return ret(c, 0);
    clear_rows(c, w);
    build_rows(c, L, self, w);
    read_inn_prices(c, L, self, w);
    s32 rows = W::rows.get(c, w);
    B::barOn.set(c, tw::task_work(c, frame_rec(c, L)), rows > 0 ? 1 : 0);
    if (W::cursor.get(c, w) >= rows) W::cursor.set(c, w, (s8)(rows > 0 ? rows - 1 : 0));
    ret(c, 1);
}

void ShopMenu_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ShopMenu_Close);
    u32 rec = handle(c, L), frame = frame_rec(c, L);
    if (rec == 0 || frame == 0) return ret(c, -1);
    tw::close_frame(c, frame);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.ShopMenu_TaskRec), 0);
    st<u32>(c, L.at(c, L.ShopMenu_FrameRec), 0);
    ret(c, 0);
}

// One frame of the standard vertical list: the first key that holds acts.
// The trigger word wraps at either end, the repeat word stops there; a
// menu without rows neither moves nor sounds, and refuses the decide.
void take_input(EeCtx* c, u32 self, u32 w) {
    u16 trg = tw::pad_trigger(c), rep = tw::pad_repeat(c);
    s32 n = W::rows.get(c, w), row = W::cursor.get(c, w);
    auto move = [&](s32 to) {
        tw::sound(c, self, tw::SND_MOVE);
        W::cursor.set(c, w, (s8)to);
    };
    if (trg & tw::PAD_DOWN) {
        if (n > 0) move(row + 1 >= n ? 0 : row + 1);
    } else if (rep & tw::PAD_DOWN) {
        if (n > 0 && row < n - 1) move(row + 1);
    } else if (trg & tw::PAD_UP) {
        if (n > 0) move(row <= 0 ? n - 1 : row - 1);
    } else if (rep & tw::PAD_UP) {
        if (n > 0 && row > 0) move(row - 1);
    } else if (trg & tw::PAD_CROSS) {
        if (n == 0 || row < 0 || row >= n || W::enabled.get(c, w, (u32)row) == 0)
            return tw::sound(c, self, tw::SND_REFUSE);
        tw::sound(c, self, tw::SND_DECIDE);
        W::button.set(c, w, 1);
        W::state.set(c, w, (u8)tw::STATE_DECIDED);
    } else if (trg & tw::PAD_CIRCLE) {
        tw::sound(c, self, tw::SND_CANCEL);
        W::button.set(c, w, 0);
        W::state.set(c, w, (u8)tw::STATE_DECIDED);
    }
}

// The labels, grey for the rows that may not be chosen, and at the inn the
// price of its first two entries inside the print region (none for 0).
void print_rows(EeCtx* c, const TownLayout& L, u32 self, u32 w, u32 frame) {
    u32 kind = W::kind.get(c, w);
    tw::begin_text(c, self, frame, ld<u16>(c, L.at(c, L.ShopMenu_TextPriority)), {.fifth = 10});
    call(c, self, addr_of::FSF_SetRegion, kind == KIND_INN ? 122u : 100u, 126u, 1u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 10.0f, fpu_cvt_s(TEXT_TOP));
    u32 labels = L.at(c, L.ShopMenu_LabelTable) + kind * ENTRIES * LABEL_BYTES;
    u32 prices = L.at(c, L.ShopMenu_InnPrices);
    s32 n = W::rows.get(c, w);
    for (s32 r = 0; r < n; r++) {
        u8 entry = W::entry.get(c, w, (u32)r);
        if (entry >= ENTRIES) break;
        call(c, self, addr_of::FSF_MoveFocus, 1u, 10.0f, fpu_cvt_s(r * ROW_PITCH + TEXT_TOP));
        u32 v = W::enabled.get(c, w, (u32)r) ? 255u : 142u;
        call(c, self, addr_of::FSF_SetFontColor, v, v, v, 255u);
        vcall(c, self, addr_of::FSF_Print, L.at(c, L.ShopMenu_LabelFormat), ld<u32>(c, labels + entry * LABEL_BYTES));
        if (kind != KIND_INN || entry > 1) continue;
        s32 price = ld<s32>(c, prices + 4u * entry);
        if (price == 0) continue;
        call(c, self, addr_of::FSF_FlagOn, SPACE_WIDE);
        vcall(c, self, addr_of::FSF_PrintRegion, L.at(c, L.ShopMenu_PriceFormat), price);
        call(c, self, addr_of::FSF_FlagOff, SPACE_WIDE);
    }
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 1u);
}

void ShopMenu_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ShopMenu_Task);
    u32 w = tw::task_work(c, arg(c, 0));
    u32 frame = tw::task_work(c, frame_rec(c, L));
    u8 state = W::state.get(c, w);
    if (state == tw::STATE_OPENED) W::state.set(c, w, (u8)tw::STATE_ACTIVE);
    else if (state == tw::STATE_ACTIVE) take_input(c, self, w);
    tw::pulse_bar(c, self, frame, W::state.get(c, w) == tw::STATE_DECIDED, L.at(c, L.ShopMenu_BarFadeIn));
    B::barY.set(c, frame, (s16)(W::cursor.get(c, w) * ROW_PITCH + BAR_TOP));
    if (B::disp.get(c, frame) != 0) print_rows(c, L, self, w, frame);
}

template <const TownLayout& L>
constexpr LayoutFunc shop_menu_funcs[] = {
    {&L.ShopMenu_Open, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Open_body>},
    {&L.ShopMenu_Task, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Task_body>},
    {&L.ShopMenu_GetSata, SIZE_UNKNOWN, layout_entry<L, ShopMenu_GetSata_body>},
    {&L.ShopMenu_GetPressButton, SIZE_UNKNOWN, layout_entry<L, ShopMenu_GetPressButton_body>},
    {&L.ShopMenu_GetCurosrPos, SIZE_UNKNOWN, layout_entry<L, ShopMenu_GetCurosrPos_body>},
    {&L.ShopMenu_SetCursorPos, SIZE_UNKNOWN, layout_entry<L, ShopMenu_SetCursorPos_body>},
    {&L.ShopMenu_Suspend, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Suspend_body>},
    {&L.ShopMenu_Disp, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Disp_body>},
    {&L.ShopMenu_Bright, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Bright_body>},
    {&L.ShopMenu_Refresh, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Refresh_body>},
    {&L.ShopMenu_Close, SIZE_UNKNOWN, layout_entry<L, ShopMenu_Close_body>},
};
}  // namespace

TOWN_REGISTER(shop_menu, "the shop menu", shop_menu_funcs);

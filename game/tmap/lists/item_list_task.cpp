// The item list's task: once a frame it reads the pad in item selection or
// count entry, keeps the figures of the row under the cursor, pulses the
// cursor bar, places the scroll thumb and draws.
#include "game/main/b3d/b3d.h"
#include "game/tmap/lists/item_list.h"

namespace item_list {
namespace {
namespace W = town_window;
using W::pad_repeat, W::pad_trigger, W::sound, W::SND_MOVE, W::SND_DECIDE, W::SND_CANCEL, W::SND_REFUSE;

// The prims of the highlighted count arrows, up and down.
constexpr u32 LIT_UP = 10, LIT_DOWN = 11;

// The two pad words of one run. Steps ask for either word, while the wraps from end to end ask for
// a fresh press, so a held button stops at the end of the list or count instead of cycling.
struct Pad {
    u16 trg, rep;
    bool any(u16 bit) const { return ((trg | rep) & bit) != 0; }
    bool pressed(u16 bit) const { return (trg & bit) != 0; }
    bool held(u16 bit) const { return (rep & bit) != 0; }
};

// How many pieces of the row's item may be bought or sold at most: room up
// to 99 and what the money pays for, or the spare pieces and what the
// money takes before it reaches its cap.
s32 count_limit(const Vars& v, u32 self, s32 row) {
    EeCtx* c = v.c;
    // A price of 0 or less divides as 1, which keeps a zero divisor out of both quotients below.
    s32 price = v.price(row), d = price > 0 ? price : 1;
    s32 money = GlbMoney.get(c);
    u16 item = v.item(row);
    // With 95 owned, a price of 300 and 1000 in money, room is 4 and money pays for 3, so the
    // limit is 3. A result of 0 or less is left for choose to refuse.
    if (v.get(v.L.ItemList_Mode) == MODE_BUY)
        return std::min(OWN_MAX - owned(c, item), div_q(c, money, d));
    // A row with stock 0 or above sells as a single piece. An item row has negative stock and
    // offers the owned count less what sobiChuItemCnt returns.
    s32 have = 1;
    if (v.stock(row) < 0) have = sub32(owned(c, item), call<s32>(c, self, v.L.at(c, v.L.sobiChuItemCnt), (u32)item));
    // The division rounds up, so the last piece may carry the money past its cap: 250 below the
    // cap at a price of 100 gives 349 / 100 = 3 pieces. At the cap the limit is 0.
    s32 cap = money > MONEY_CAP - 1 ? 0 : div_q(c, sub32(add32(d, MONEY_CAP - 1), money), d);
    return std::min(have, cap);
}

// Sets bit 0 of the arrow prim's flags. The task clears that bit at the start of a run, so an
// arrow stays lit for the run in which the count changed.
void lit(EeCtx* c, u32 self, const Vars& v, u32 k) {
    if (u32 p = prim_of(c, self, v.get(v.L.ItemList_FirstPrim) + (s32)k))
        B3D2DPrim::flags.set(c, p, B3D2DPrim::flags.get(c, p) | 1);
}

// The buttons are tested in a fixed order and the first match ends the call, so one run makes at
// most one move or decision.
void choose(const Vars& v, u32 self, Pad pad) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    s32 count = v.get(L.ItemList_RowCount), shown = v.get(L.ItemList_RowsShown);
    s32 top = v.get(L.ItemList_TopRow), line = v.get(L.ItemList_CursorLine);
    auto move = [&](s32 t, s32 l) {
        sound(c, self, SND_MOVE);
        v.set(L.ItemList_TopRow, t);
        v.set(L.ItemList_CursorLine, l);
    };
    if (pad.pressed(W::PAD_CROSS)) {
        s32 r = v.cursor_row();
        if (v.refused(r)) return sound(c, self, SND_REFUSE);
        // The price is kept for the count entry, whose total is the count times this word.
        v.set(L.ItemList_UnitPrice, v.price(r));
        s32 limit = count_limit(v, self, r);
        v.set(L.ItemList_ItemNum, 1);
        v.set(L.ItemList_CountLimit, limit);
        // The count and limit are already written here, but the state stays at choosing, so the
        // next press of cross overwrites them.
        if (limit <= 0) return sound(c, self, SND_REFUSE);
        st<u8>(c, v.at(L.ItemList_CountOn), 1);
        sound(c, self, SND_DECIDE);
        return v.set(L.ItemList_State, ST_COUNTING);
    }
    // A list without rows has nowhere to move to.
    bool empty = count <= 0;
    if (pad.pressed(W::PAD_R2)) {
        if (empty) return;
        // A page down keeps the cursor's line and stops at the last full page: 20 rows, 8 shown
        // and top 9 give n = 3 and top 12. On that page a further press puts the cursor on the
        // last line.
        s32 n = std::min(shown, count - shown - top);
        if (n == 0) {
            if (line != shown - 1) move(top, shown - 1);
        } else {
            move(top + n, line);
        }
        return;
    }
    if (pad.pressed(W::PAD_L2)) {
        if (empty) return;
        s32 n = std::min(top, shown);
        if (n == 0) {
            if (line != 0) move(top, 0);
        } else {
            move(top - n, line);
        }
        return;
    }
    if (pad.any(W::PAD_UP)) {
        if (empty) return;
        if (line >= 2) move(top, line - 1);
        else if (top != 0) move(top - 1, line);
        else if (line == 1) move(top, 0);
        else if (pad.pressed(W::PAD_UP)) move(count >= shown ? count - shown : top, shown - 1);
        return;
    }
    if (pad.any(W::PAD_DOWN)) {
        if (empty) return;
        s32 r = top + line;
        if (line < shown - 2) move(top, line + 1);
        else if (r < count - 2) move(top + 1, line);
        else if (line < shown - 1) move(top, line + 1);
        else if (pad.pressed(W::PAD_DOWN)) move(0, 0);
        return;
    }
    if (pad.pressed(W::PAD_CIRCLE)) {
        sound(c, self, SND_CANCEL);
        v.set(L.ItemList_PressButton, 0);
        v.set(L.ItemList_State, ST_ANSWERED);
    }
}

void count_entry(const Vars& v, u32 self, Pad pad) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    // The limit was fixed above 0 when the entry opened, and the steps below keep the count from 1
    // to that limit.
    s32 n = v.get(L.ItemList_ItemNum), limit = v.get(L.ItemList_CountLimit);
    auto to = [&](s32 m, u32 arrow) {
        sound(c, self, SND_MOVE);
        v.set(L.ItemList_ItemNum, m);
        lit(c, self, v, arrow);
    };
    if (pad.any(W::PAD_UP)) {
        // At a limit of 5, up from 5 needs a fresh press to wrap to 1.
        if (n + 1 <= limit) to(n + 1, LIT_UP);
        else if (pad.pressed(W::PAD_UP)) to(1, LIT_UP);
    } else if (pad.any(W::PAD_DOWN)) {
        if (n - 1 > 0) to(n - 1, LIT_DOWN);
        else if (pad.pressed(W::PAD_DOWN)) to(limit, LIT_DOWN);
    } else if (pad.any(W::PAD_RIGHT)) {
        // At a limit of 25 the count goes 1, 11, 21. Holding the button stops there, and a fresh
        // press goes on to 25.
        if (n + 10 <= limit) to(n + 10, LIT_UP);
        else if (pad.pressed(W::PAD_RIGHT)) to(limit, LIT_UP);
    } else if (pad.pressed(W::PAD_LEFT)) {
        // A fresh press from 10 or less lands on 1, while a held button makes full steps of ten
        // and no shorter one.
        to(n - 10 > 0 ? n - 10 : 1, LIT_DOWN);
    } else if (pad.held(W::PAD_LEFT)) {
        if (n - 10 > 0) to(n - 10, LIT_DOWN);
    } else if (pad.pressed(W::PAD_CROSS)) {
        if (n == 0) return;
        sound(c, self, SND_DECIDE);
        v.set(L.ItemList_State, ST_ANSWERED);
        v.set(L.ItemList_PressButton, 1);
    } else if (pad.pressed(W::PAD_CIRCLE)) {
        st<u8>(c, v.at(L.ItemList_CountOn), 0);
        sound(c, self, SND_CANCEL);
        v.set(L.ItemList_State, ST_CHOOSING);
    }
}

// The owned figure and the party comparison of the row now under the
// cursor.
void row_figures(const Vars& v, u32 self) {
    EeCtx* c = v.c;
    set_owned_figure(v);
    u16 item = v.item(v.cursor_row());
    // Other items skip the comparison, and 0xFF in the signed byte reads as -1, no equipment
    // piece.
    if (item_class(c, item) == CLASS_EQUIPMENT) call(c, self, v.L.at(c, v.L.ItemList_MakeCompareData), (u32)item);
    else st<u8>(c, v.at(v.L.ItemList_CompareKind), 0xFF);
}

void ItemList_Task_body(EeCtx* c, const TownLayout& L) {
    using B = BaseWindowWork;
    u32 self = L.at(c, L.ItemList_Task);
    Vars v{c, L};
    u32 frame = v.frame(L.ItemList_ListFrameRec);
    if (frame == 0) return;  // the list frame is gone: nothing to drive
    for (u32 k : {LIT_UP, LIT_DOWN})
        if (u32 p = prim_of(c, self, v.get(L.ItemList_FirstPrim) + (s32)k))
            B3D2DPrim::flags.set(c, p, B3D2DPrim::flags.get(c, p) & ~1u);
    Pad pad{pad_trigger(c), pad_repeat(c)};
    // The state is read once, so a change made below counts from the next run: the press that
    // opens the count entry cannot also confirm it.
    s32 state = v.get(L.ItemList_State);
    if (state == ST_OPENED) {
        v.set(L.ItemList_State, ST_CHOOSING);
    } else if (state == ST_CHOOSING) {
        // Cleared before choose, which may set it again in the same run.
        st<u8>(c, v.at(L.ItemList_CountOn), 0);
        choose(v, self, pad);
        // While the player browses the total panel shows 0.
        v.set(L.ItemList_Total, 0);
        // This runs after choose, so the figures belong to the row the cursor has just moved to.
        row_figures(v, self);
    } else if (state == ST_COUNTING) {
        count_entry(v, self, pad);
        v.set(L.ItemList_Total, mul32(v.get(L.ItemList_ItemNum), v.get(L.ItemList_UnitPrice)));
    }
    // The state is read again here, so the bar reacts in the run that leaves choosing.
    W::pulse_bar(c, self, frame, v.get(L.ItemList_State) != ST_CHOOSING, v.at(L.ItemList_PulseDir));
    B::barY.set(c, frame, (s16)(v.get(L.ItemList_CursorLine) * PITCH + BAR_TOP));
    if (B::scrollOn.get(c, frame) != 0) {
        float step = std::bit_cast<float>(ld<u32>(c, v.at(L.ItemList_ScrollStep)));
        float offset = step * (float)v.get(L.ItemList_TopRow);
        float room = (float)(B::trackLen.get(c, frame) - 8), thumb = B::thumbLen.get(c, frame);
        // Keeps the thumb inside the track: with room 200 and a thumb of 50, an offset of 160
        // becomes 150.
        if (room < thumb + offset) offset = room - thumb;
        B::thumbPos.set(c, frame, offset);
    }
    draw(v, self);
}

template <const TownLayout& L>
constexpr LayoutFunc item_list_task_funcs[] = {
    {&L.ItemList_Task, SIZE_UNKNOWN, layout_entry<L, ItemList_Task_body>},
};
}  // namespace
}  // namespace item_list

TOWN_REGISTER(item_list_task, "the item list's task", item_list::item_list_task_funcs);

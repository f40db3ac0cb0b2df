// The shop's goods list: in buy mode the shop's stock, in sell mode the
// stocked units and then every item the party has spare pieces of; each row
// an item, a price and whether it may be chosen. The calls open, poll,
// rebuild and close it; its task reads the pad and draws.
#include "game/main/b3d/b3d.h"
#include "game/tmap/lists/item_list.h"

namespace item_list {
namespace {
using town_window::task_work;

constexpr u16 UNSELLABLE_A = 4, UNSELLABLE_B = 17;

// Appends a row.
void add_row(const Vars& v, u32 row, u16 item, s8 stock, s32 price, bool refused) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    st<u16>(c, v.at(L.ItemList_RowItem) + 2 * row, item);
    st<u8>(c, v.at(L.ItemList_RowStock) + row, (u8)stock);
    st<u32>(c, v.at(L.ItemList_RowPrice) + 4 * row, (u32)price);
    st<u8>(c, v.at(L.ItemList_RowRefused) + row, refused ? 1 : 0);
}

// The shop's stock row, in its order, skipping the empty slots.
u32 build_buy(const Vars& v, u32 self) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    s32 shop = v.get(L.ItemList_ShopNo);
    u32 stock = v.at(L.ItemList_ShopStockTable) + (u32)mul32(shop, (s32)SHOP_ROW_BYTES);
    s32 money = GlbMoney.get(c);
    u32 n = 0;
    for (u32 s = 0; s < SHOP_SLOTS; s++) {
        u16 item = ld<u16>(c, stock + 2 * s);
        if (item == NO_ITEM) continue;
        s32 price = call<s32>(c, self, L.at(c, L.TownNaibu_GetBuyPrice), (u32)item, (u32)shop);
        add_row(v, n++, item, -1, price, money < price || owned(c, item) >= OWN_MAX);
    }
    return n;
}

// The stocked units in record order, then the items with spare pieces in
// item-number order. At the money's cap no item may be sold; a unit whose
// body is one of the two kept ones never.
u32 build_sell(const Vars& v, u32 self) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    u32 n = 0;
    for (u32 r = 0; r < GlbStockVrekRec::COUNT; r++) {
        u16 body = GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(r));
        if (body == NO_ITEM) continue;
        u16 item = (u16)call<u32>(c, self, L.at(c, L.ItemList_SearchItemNo), (u32)CLASS_PART, (u32)body);
        bool kept = body == UNSELLABLE_A || body == UNSELLABLE_B;
        s32 price = kept ? -1 : call<s32>(c, self, L.at(c, L.TownNaibu_GetStockUnitSellPrice), r);
        add_row(v, n++, item, (s8)r, price, kept);
    }
    bool capped = GlbMoney.get(c) >= MONEY_CAP;
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        s32 have = owned(c, i);
        if (have == 0) continue;
        s32 spare = sub32(have, call<s32>(c, self, L.at(c, L.sobiChuItemCnt), i));
        if (spare <= 0) continue;
        bool refused = GlbItemRec::price.get(c, GlbItemRec::at(i)) == -1 || capped;
        s32 price = refused ? -1 : call<s32>(c, self, L.at(c, L.TownNaibu_GetSellPrice), i);
        add_row(v, n++, (u16)i, -1, price, refused);
        preempt(c);
    }
    return n;
}

// The list frame's height and the cursor bar for the rows shown.
void fit_frame(const Vars& v, u32 frame) {
    using B = BaseWindowWork;
    s32 shown = v.get(v.L.ItemList_RowsShown);
    B::h.set(v.c, frame, (u16)(shown * PITCH + 64));
    fit_scroll(v, frame);
}

// Fills a frame just opened: the list frame with its title, scroll bar and
// cursor bar, a panel with none of them.
void fill_list_frame(const Vars& v, u32 f, u32 camera, u32 pri, s32 first) {
    using B = BaseWindowWork;
    const TownLayout& L = v.L;
    s32 shown = v.get(L.ItemList_RowsShown);
    town_window::fill_frame(v.c, f, {LIST_X, LIST_Y, LIST_W, shown * PITCH + 64},
                            {BAR_X, v.get(L.ItemList_CursorLine) * PITCH + BAR_TOP, BAR_W, BAR_H}, 0, camera, pri,
                            (u16)(first + 12));
    B::scrollPieces.set(v.c, f, 1);
    B::barOn.set(v.c, f, shown == 0 ? 0 : 1);
    fit_scroll(v, f);
}
void fill_panel(EeCtx* c, u32 f, s32 y, s32 h, u32 camera, u32 pri, s32 first_prim) {
    using B = BaseWindowWork;
    town_window::fill_frame(c, f, {312, y, 192, h}, {0, 0, 0, 0}, 1, camera, pri, (u16)first_prim);
    B::barOn.set(c, f, 0);
    B::barPiece.set(c, f, 0);
}

// The list's own prims: the eight row icons, the two count arrows and
// their highlighted pair, set up hidden and linked.
void link_prims(const Vars& v, u32 self, u32 frame, u32 camera) {
    using P = B3D2DPrim;
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    s32 first = v.get(L.ItemList_FirstPrim);
    u8 pri = (u8)ld<u32>(c, v.at(L.ItemList_FrameDrawPriority));
    float z = std::bit_cast<float>(ld<u32>(c, v.at(L.ItemList_PrimLayout) + 24));
    u32 arrow = ld<u32>(c, v.at(L.ItemList_IconIndexTable) + 328);
    s16 arrow_slot = (s16)ld<u16>(c, v.at(L.ItemList_TextureList) + 4 * arrow);
    s32 fx = BaseWindowWork::x.get(c, frame), fy = BaseWindowWork::y.get(c, frame);
    for (u32 k = 0; k < OWN_PRIMS; k++) {
        u32 p = prim_of(c, self, first + (s32)k);
        if (p == 0) continue;
        bool icon = k < (u32)LINES, lit = k >= 10;
        P::flags.set(c, p, k == 9 || k == 11 ? 0x120 : 0x100);
        P::camera.set(c, p, (s8)camera);
        P::blend.set(c, p, icon ? 1 : 3);
        P::priority.set(c, p, (u8)(pri + (icon || lit ? 4 : 5)));
        P::layer.set(c, p, 3);
        for (u32 b = 0; b < 4; b++) st<u8>(c, p + P::rgba + b, 255);
        P::texture.set(c, p, icon ? -1 : arrow_slot);
        P::u.set(c, p, 0);
        P::v.set(c, p, icon ? 0 : lit ? 17 : 25);
        P::w.set(c, p, icon ? 20 : 16);
        P::h.set(c, p, icon ? 20 : lit ? 7 : 6);
        P::pivotX.set(c, p, 0), P::pivotY.set(c, p, 0);
        P::scale.set(c, p, 1.0f);
        st<u32>(c, p + 60, 0);
        P::x.set(c, p, (float)(fx + (icon ? 7 : 253)));
        if (icon) P::y.set(c, p, (float)(fy + BAR_TOP + PITCH * (s32)k));
        P::z.set(c, p, z);
        call(c, self, addr_of::B3D_Link2DDrawPrim, first + (s32)k);
    }
}

void ItemList_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ItemList_Open);
    s32 mode = arg<s32>(c, 0), flag = arg<s32>(c, 1), shop = arg<s16>(c, 2);
    u32 camera = arg<u32>(c, 3);
    Vars v{c, L};
    v.set(L.ItemList_CompareOn, flag);
    v.set(L.ItemList_ShopNo, shop);
    v.set(L.ItemList_Mode, mode);
    v.set(L.ItemList_State, ST_OPENED);
    v.set(L.ItemList_TopRow, 0);
    v.set(L.ItemList_CursorLine, 0);
    u32 rec = call<u32>(c, self, SYS_RgstTask, L.at(c, L.ItemList_Task), 0u,
                        (u32)ld<u16>(c, v.at(L.ItemList_WindowPriority)));
    v.set(L.ItemList_TaskRec, (s32)rec);
    build_rows(v, self);
    v.set(L.ItemList_RowsShown, std::min(v.get(L.ItemList_RowCount), LINES));

    u32 prio = ld<u32>(c, v.at(L.ItemList_FramePriority));
    u32 pri = ld<u32>(c, v.at(L.ItemList_FrameDrawPriority));
    s32 first = v.get(L.ItemList_FirstPrim);
    u32 list = town_window::open_frame(c, self, L, L.ItemList_Open_BaseWindowOpen_jal, prio);
    v.set(L.ItemList_ListFrameRec, (s32)list);
    if (list == 0) {
        // No frame: the task goes again, and with it the handle, so that
        // the accessors answer as for a closed list.
        call(c, self, SYS_DelTask, rec);
        v.set(L.ItemList_TaskRec, 0);
        v.set(L.ItemList_State, ST_CLOSED);
        return ret(c, -1);
    }
    u32 lf = task_work(c, list);
    fill_list_frame(v, lf, camera, pri, first);
    link_prims(v, self, lf, camera);
    struct Panel {
        const Off& jal;
        const Off& rec;
        s32 y, h, prim;
    };
    const Panel panels[] = {
        {L.ItemList_Open_BaseWindowOpen_jal_2, L.ItemList_OwnedFrameRec, 89, 30, 24},
        {L.ItemList_Open_BaseWindowOpen_jal_3, L.ItemList_TotalFrameRec, 123, 30, 29},
        {L.ItemList_Open_BaseWindowOpen_jal_4, L.ItemList_CompareFrameRec, 157, 155, 34},
    };
    v.set(L.ItemList_CompareFrameRec, 0);
    for (const Panel& p : panels) {
        if (&p.rec == &L.ItemList_CompareFrameRec && flag == 0) break;
        u32 f = town_window::open_frame(c, self, L, p.jal, prio);
        v.set(p.rec, (s32)f);
        if (f != 0) fill_panel(c, task_work(c, f), p.y, p.h, camera, pri, first + p.prim);
    }
    if (u32 cf = v.frame(L.ItemList_CompareFrameRec)) {
        call(c, self, L.at(c, L.ItemList_MakeCompareData), (u32)v.item(0));
        BaseWindowWork::disp.set(c, cf, (s8)ld<u8>(c, v.at(L.ItemList_CompareKind)) != -1 ? 1 : 0);
    }
    set_owned_figure(v);
    ret(c, 0);
}

void ItemList_Refresh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ItemList_Refresh);
    Vars v{c, L};
    u32 lf = v.frame(L.ItemList_ListFrameRec);
    if (v.get(L.ItemList_TaskRec) == 0 || lf == 0) return ret(c, -1);  // no list: nothing to fit
    build_rows(v, self);
    s32 count = v.get(L.ItemList_RowCount), shown = std::min(count, LINES);
    v.set(L.ItemList_RowsShown, shown);
    if (count > LINES) {
        if (add32(v.get(L.ItemList_TopRow), shown) > count) v.set(L.ItemList_TopRow, count - shown);
    } else {
        v.set(L.ItemList_TopRow, 0);
    }
    fit_frame(v, lf);
    if (shown < 1) {
        // No rows left: the cursor goes to the emptied entry 0, so that the
        // accessors do not read a row the rebuild dropped.
        BaseWindowWork::barOn.set(c, lf, 0);
        v.set(L.ItemList_CursorLine, 0);
    } else if (v.get(L.ItemList_CursorLine) >= shown) {
        v.set(L.ItemList_CursorLine, shown - 1);
    }
    set_owned_figure(v);
    ret(c, count);
}

void ItemList_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, Vars{c, L}.get(L.ItemList_State)); }
void ItemList_GetPressButton_body(EeCtx* c, const TownLayout& L) { ret(c, Vars{c, L}.get(L.ItemList_PressButton)); }
void ItemList_GetItemNum_body(EeCtx* c, const TownLayout& L) { ret(c, Vars{c, L}.get(L.ItemList_ItemNum)); }

void ItemList_GetItemNo_body(EeCtx* c, const TownLayout& L) {
    Vars v{c, L};
    ret(c, v.get(L.ItemList_TaskRec) == 0 ? -1 : (s32)v.item(v.cursor_row()));
}
void ItemList_GetStockUnitIdx_body(EeCtx* c, const TownLayout& L) {
    Vars v{c, L};
    ret(c, v.get(L.ItemList_TaskRec) == 0 ? -1 : (s32)v.stock(v.cursor_row()));
}

// Back from the answered state: to the count entry of the same row with 1,
// to the item selection otherwise.
void ItemList_SuspendOff_body(EeCtx* c, const TownLayout& L) {
    Vars v{c, L};
    s32 on = arg<s32>(c, 0);
    if (v.get(L.ItemList_State) != ST_ANSWERED) return ret(c, -1);
    v.set(L.ItemList_State, on == 1 ? ST_COUNTING : ST_CHOOSING);
    ret(c, 0);
}

// After a deal: the owned panel shows the count the deal leaves, the total
// panel 0.
void ItemList_Jiko_body(EeCtx* c, const TownLayout& L) {
    Vars v{c, L};
    if (v.get(L.ItemList_State) != ST_ANSWERED) return ret(c, -1);
    s32 n = v.get(L.ItemList_ItemNum), own = v.get(L.ItemList_Owned);
    v.set(L.ItemList_Owned, v.get(L.ItemList_Mode) == MODE_BUY ? add32(own, n) : sub32(own, n));
    v.set(L.ItemList_Total, 0);
    ret(c, 0);
}

void ItemList_SetBright_body(EeCtx* c, const TownLayout& L) {
    Vars v{c, L};
    u8 bright = arg<u8>(c, 0);
    for (const Off* r : {&L.ItemList_ListFrameRec, &L.ItemList_OwnedFrameRec, &L.ItemList_TotalFrameRec,
                         &L.ItemList_CompareFrameRec})
        if (u32 f = v.frame(*r)) BaseWindowWork::bright.set(c, f, bright);
    ret(c, 0);
}

void ItemList_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ItemList_Close);
    Vars v{c, L};
    u32 rec = (u32)v.get(L.ItemList_TaskRec);
    if (rec == 0) return ret(c, -1);  // not open: nothing to delete
    call(c, self, SYS_DelTask, rec);
    town_window::close_frame(c, (u32)v.get(L.ItemList_ListFrameRec));
    v.set(L.ItemList_State, ST_CLOSED);
    v.set(L.ItemList_TaskRec, 0);
    v.set(L.ItemList_ListFrameRec, 0);
    s32 first = v.get(L.ItemList_FirstPrim);
    for (u32 k = 0; k < OWN_PRIMS; k++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, first + (s32)k);
    for (const Off* r : {&L.ItemList_OwnedFrameRec, &L.ItemList_TotalFrameRec, &L.ItemList_CompareFrameRec}) {
        town_window::close_frame(c, (u32)v.get(*r));
        v.set(*r, 0);
    }
    ret(c, 0);
}

template <const TownLayout& L>
constexpr LayoutFunc item_list_funcs[] = {
    {&L.ItemList_Open, SIZE_UNKNOWN, layout_entry<L, ItemList_Open_body>},
    {&L.ItemList_Refresh, SIZE_UNKNOWN, layout_entry<L, ItemList_Refresh_body>},
    {&L.ItemList_GetStat, SIZE_UNKNOWN, layout_entry<L, ItemList_GetStat_body>},
    {&L.ItemList_GetPressButton, SIZE_UNKNOWN, layout_entry<L, ItemList_GetPressButton_body>},
    {&L.ItemList_GetItemNo, SIZE_UNKNOWN, layout_entry<L, ItemList_GetItemNo_body>},
    {&L.ItemList_GetItemNum, SIZE_UNKNOWN, layout_entry<L, ItemList_GetItemNum_body>},
    {&L.ItemList_GetStockUnitIdx, SIZE_UNKNOWN, layout_entry<L, ItemList_GetStockUnitIdx_body>},
    {&L.ItemList_SuspendOff, SIZE_UNKNOWN, layout_entry<L, ItemList_SuspendOff_body>},
    {&L.ItemList_Jiko, SIZE_UNKNOWN, layout_entry<L, ItemList_Jiko_body>},
    {&L.ItemList_SetBright, SIZE_UNKNOWN, layout_entry<L, ItemList_SetBright_body>},
    {&L.ItemList_Close, SIZE_UNKNOWN, layout_entry<L, ItemList_Close_body>},
};
}  // namespace

void build_rows(const Vars& v, u32 self) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    u32 stock = v.at(L.ItemList_RowStock);
    for (u32 r = 0; r < ROWS_MAX; r++) st<u8>(c, stock + r, 0xFF);
    v.set(L.ItemList_RowCount, 0);
    // Entry 0 stands for no row: what the accessors and a decide read on a
    // list left without rows.
    add_row(v, 0, NO_ITEM, -1, -1, true);
    v.set(L.ItemList_RowCount, (s32)(v.get(L.ItemList_Mode) == MODE_BUY ? build_buy(v, self) : build_sell(v, self)));
}

void set_owned_figure(const Vars& v) {
    s32 r = v.cursor_row();
    v.set(v.L.ItemList_Owned, v.stock(r) >= 0 ? 1 : owned(v.c, v.item(r)));
}

}  // namespace item_list

TOWN_REGISTER(item_list, "the item list's calls", item_list::item_list_funcs);

// The shop: its top menu, and the buying and selling states that take the
// player from the item list through the quantity and the price confirmation
// to the deal, which the town rules carry out on the game data.
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/menu_top_pattern.h"

namespace {
using W = MNMF_MapMenuWork;

// Values for the work's state, written by Ctx::to. The deal within buying or selling is told apart
// by the work's step instead.
constexpr s16 ST_TOP = 8, ST_BUY = 9, ST_SELL = 10;
// Result kinds the polls leave in resultKind.
constexpr s32 DECIDED = 1, DECLINED = 2, DETAIL_TOGGLE = 3, DETAIL_KEY_UP = 1002, DETAIL_KEY_DOWN = 1003;
constexpr u16 F_DETAIL_SHOWN = 0x1000;
// Bit 0 for entry 0 and bit 1 for entry 1 of the top menu, so MNMF_ShopEntryOpen can find the bit
// by shifting with the entry number.
constexpr u16 USED_BUY = 1, USED_SELL = 2;
constexpr u32 DEAL_FLAG = 0x20600000;  // the deal's message must be read
constexpr u32 SND_DETAIL = 253, SND_DEAL = 258;
// Messages, from the shop's message base.
constexpr s32 M_BUY_LIST = 2, M_SELL_LIST = 4, M_BUY_COUNT = 6, M_SELL_COUNT = 7, M_BUY_PRICE = 8, M_SELL_PRICE = 9,
              M_DEAL = 10, M_GOODBYE = 11;
// The yes/no window's place and the list's layout, as the windows take them.
constexpr u32 CONFIRM_X = 390, CONFIRM_Y = 272, WINDOW_LAYOUT = 3;

// A state's context: the layout, the state's own address and the work.
struct Ctx {
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, w;
    // Takes the address of a call from the place where it is made, so each call site has its own
    // entry in the layout even if two of them call the same function.
    u32 word(const Off& jal) const { return L.call_target(c, jal); }
    u32 window() const { return (u32)W::msgWindow.get(c, w); }
    // The offset counts from the message base in the work, so the same M_ constants serve
    // whichever base is set there.
    void msg(s32 offset) const { call(c, self, L.at(c, L.msg_on), window(), (u32)(W::msgBase.get(c, w) + offset)); }
    void set_flag(u32 on) const { call(c, self, L.at(c, L.set_flag), window(), DEAL_FLAG, on); }
    // The message counts as read when the window's status is 0. Step 3 of both deals waits for
    // this.
    bool msg_read() const { return call<s32>(c, self, L.at(c, L.get_status), window()) == 0; }
    // The step is reset along with the state, as each state begins at step 0; a step left at 3
    // would start the next one in the middle.
    void to(s16 state) const { W::step.set(c, w, 0), W::state.set(c, w, state); }
    // Widened with its sign, so that a negative item number stays negative for the town rules.
    u32 item() const { return (u32)(s32)W::item.get(c, w); }
    // The buy and sell rules take the quantity as a signed byte.
    u32 quantity() const { return (u32)(s32)(s8)W::quantity.get(c, w); }
    u32 money() const { return call<u32>(c, self, L.at(c, L.MNMF_GetMoney)); }
    u32 help_msg(u32 item) const { return call<u32>(c, self, L.at(c, L.MNMF_GetItemHelpMsg), item); }
    // True only when the wrapped poll returns 1; result() is meant to be read after that.
    bool poll(const Off& wrapper) const { return call<s32>(c, self, L.at(c, wrapper), w) == 1; }
    s32 result() const { return W::resultKind.get(c, w); }
};

// ---- The top menu ----------------------------------------------------------

TopMenuSpec shop_top(EeCtx* c, const MapStateLayout& L, u32 w) {
    // Built anew on each call from the work. Menu kind 2 gives 1 and the others give 2, the same
    // numbers that the check after a sale passes.
    return {L.at(c, L.MNMF_ShopTop),
            W::menuKind.get(c, w) == 2 ? 1 : 2,
            2,
            &L.MNMF_ShopEntryOpen,
            true,
            M_GOODBYE,
            false,
            &L.MNMF_ShopTop_ShopMenu_Open_jal,
            &L.MNMF_ShopTop_ShopMenu_Suspend_jal,
            &L.MNMF_ShopTop_ShopMenu_Suspend_2_jal,
            &L.MNMF_ShopTop_ShopMenu_Bright_jal,
            &L.MNMF_ShopTop_ShopMenu_Suspend_3_jal,
            &L.MNMF_ShopTop_ShopMenu_Bright_2_jal};
}

void MNMF_ShopTop_body(EeCtx* c, const MapStateLayout& L) {
    // In the order of the steps: wake, open, resume, choose, goodbye.
    const Off* const steps[5] = {&L.MNMF_ShopTop_44, &L.MNMF_ShopTop_6c, &L.MNMF_ShopTop_108, &L.MNMF_ShopTop_11c,
                                 &L.MNMF_ShopTop_1c4};
    top_menu_dispatch(c, L, shop_top(c, L, arg(c, 0)), L.pair(c, L.MNMF_ShopTopSteps_hi, L.MNMF_ShopTopSteps_lo), steps);
}

// A step's entry, reached from the jump table with the work in a0.
template <TopStep S>
void MNMF_ShopTop_step_body(EeCtx* c, const MapStateLayout& L) {
    // The specification is built here again, since a jump to a step's label does not pass through
    // MNMF_ShopTop_body.
    u32 w = arg(c, 0);
    ret(c, top_menu_step(c, L, shop_top(c, L, w), w, S));
}

// Opens the item list for buying (entry 0) or selling (entry 1) and hands
// over to that state; any other entry opens nothing.
void MNMF_ShopEntryOpen_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.MNMF_ShopEntryOpen), arg(c, 0)};
    u32 entry = arg(c, 1);
    // The comparison is unsigned, so a negative argument is turned away too. Nothing has been
    // changed at this point.
    if (entry > 1) return;
    s32 offset = entry == 0 ? M_BUY_LIST : M_SELL_LIST;
    s16 state = entry == 0 ? ST_BUY : ST_SELL;
    // The list wants the menu kind as 0 or 1, one less than the number used for the top menu.
    call(c, x.self, x.word(L.MNMF_ShopEntryOpen_ItemList_Open_jal), entry, W::menuKind.get(c, x.w) == 2 ? 0u : 1u,
         (u32)(s32)W::facility.get(c, x.w), WINDOW_LAYOUT);
    call(c, x.self, x.word(L.MNMF_ShopEntryOpen_ShopMenu_Disp_jal), 0u);
    W::entry.set(c, x.w, (u16)entry);
    // The bit of this entry is added to the offset: buying shows 2 at first and 3 after a
    // purchase, selling 4 and then 5.
    x.msg(offset + ((W::usedEntries.get(c, x.w) >> entry) & 1));
    x.to(state);
}

// Closes the item list and shows the top menu again, which runs at once.
s32 close_list(const Ctx& x, const Off& close, const Off& disp, const Off& refresh) {
    // The 0 returned at the end is the only result other than 1 from the buying and selling
    // states, and it is what lets the top menu run at once.
    call(x.c, x.self, x.word(close));
    call(x.c, x.self, x.word(disp), 1u);
    call(x.c, x.self, x.word(refresh));
    x.to(ST_TOP);
    return 0;
}

// Wakes the list and asks again for an item; the wording changes once a
// deal of this kind was made.
void back_to_list(const Ctx& x, const Off& suspend_off, u16 used_bit, s32 offset) {
    // Serves a quantity that was declined as well as a finished deal; the step goes back to 0 in
    // both cases.
    call(x.c, x.self, x.word(suspend_off), 0u);
    x.msg(offset + ((W::usedEntries.get(x.c, x.w) & used_bit) ? 1 : 0));
    W::step.set(x.c, x.w, 0);
}

// After the deal: the new money, the deal's message, which must be read.
void deal_done(const Ctx& x, const Off& jiko, const Off& set_credit) {
    // Must follow the town rule's call, because the money is read here and would otherwise show
    // the amount before the deal.
    W::soundDelay.set(x.c, x.w, 2);
    W::sound.set(x.c, x.w, SND_DEAL);
    call(x.c, x.self, x.word(jiko));
    call(x.c, x.self, x.word(set_credit), 0u, x.money());
    x.msg(M_DEAL);
    // Set after the message is on, and cleared in step 3 when it has been read.
    x.set_flag(1);
    W::step.set(x.c, x.w, 3);
}

void open_confirm(const Ctx& x, const Off& open) {
    // The quantity is taken from the poll's result before the price is worked out, since the
    // callers multiply by the stored value right after this.
    W::quantity.set(x.c, x.w, (s16)(u16)W::resultValue.get(x.c, x.w));
    call(x.c, x.self, x.word(open), 0u, CONFIRM_X, CONFIRM_Y, WINDOW_LAYOUT);
}

// ---- Buying ------------------------------------------------------------------

s32 shop_buy(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    // Step 0 chooses the item, 1 the quantity, 2 asks for confirmation and 3 waits for the deal's
    // message. Declining goes one step back each time, and from step 0 to the top menu.
    switch (W::step.get(c, w)) {
    case 0: {
        // The item under the cursor serves the help text and the detail view. The item to be
        // bought is taken from the poll's result instead, once the player has decided.
        u32 item = call<u32>(c, x.self, x.word(L.MNMF_ShopBuy_ItemList_GetItemNo_jal));
        call(c, x.self, x.word(L.MNMF_ShopBuy_Describe_jal), x.help_msg(item), 0u);
        if (!x.poll(L.MNMF_ItemListPoll)) return 1;
        u32 detail = L.at(c, L.MNMF_ItemDetailSwitch);
        switch (x.result()) {
        case DECIDED:
            W::item.set(c, w, (s16)W::resultValue.get(c, w));
            x.msg(M_BUY_COUNT);
            // The detail view is put away before the quantity is asked for; 0 switches it off and
            // -1 stands in for the item.
            call(c, x.self, detail, w, 0u, (u32)-1);
            W::step.set(c, w, 1);
            break;
        case DECLINED: {
            // Noted before the switch is called, since the switch is given the work and the flag
            // may be different afterwards.
            bool shown = W::flags.get(c, w) & F_DETAIL_SHOWN;
            call(c, x.self, detail, w, 0u, (u32)-1);
            if (shown) call(c, x.self, x.word(L.MNMF_ShopBuy_ItemList_SuspendOff_jal), 0u);
            return close_list(x, L.MNMF_ShopBuy_ItemList_Close_jal, L.MNMF_ShopBuy_ShopMenu_Disp_jal,
                              L.MNMF_ShopBuy_ShopMenu_Refresh_jal);
        }
        case DETAIL_TOGGLE:
            call(c, x.self, addr_of::SNDDRV_StartSound, SND_DETAIL);
            // The flag's present state picks the opposite: 0 to hide a view that is shown, 1 to
            // show it for the item under the cursor.
            call(c, x.self, detail, w, (W::flags.get(c, w) & F_DETAIL_SHOWN) ? 0u : 1u, item);
            break;
        case DETAIL_KEY_UP:
        case DETAIL_KEY_DOWN:
            // Both keys make the same call with the item as a 16-bit number, and count only while
            // the detail view is shown.
            if (W::flags.get(c, w) & F_DETAIL_SHOWN) call(c, x.self, x.word(L.MNMF_ShopBuy_DetailKey_jal), item & 0xFFFF);
            break;
        }
        return 1;
    }
    case 1:
        if (!x.poll(L.MNMF_ItemNumPoll)) return 1;
        if (x.result() == DECIDED) {
            open_confirm(x, L.MNMF_ShopBuy_Kakunin2_Open_jal);
            s32 price = call<s32>(c, x.self, x.word(L.MNMF_ShopBuy_TownNaibu_GetBuyPrice_jal), x.item(),
                                  (u32)(s32)W::facility.get(c, w));
            // The total is kept in the game's data, not in the work: a price of 300 and a quantity
            // of 4 store 1200. Step 2 reads it back in a later call.
            st<u32>(c, L.pair(c, L.MNMF_ShopPrice_ShopBuy_hi, L.MNMF_ShopPrice_ShopBuy_lo),
                 (u32)price * (u32)(s32)W::quantity.get(c, w));
            x.msg(M_BUY_PRICE);
            W::step.set(c, w, 2);
        } else if (x.result() == DECLINED) {
            back_to_list(x, L.MNMF_ShopBuy_ItemList_SuspendOff_3_jal, USED_BUY, M_BUY_LIST);
        }
        return 1;
    case 2:
        if (!x.poll(L.MNMF_KakuninPoll)) return 1;
        // Closed for either answer, before the answer is looked at.
        call(c, x.self, x.word(L.MNMF_ShopBuy_Kakunin2_Close_jal));
        if (x.result() == DECIDED) {
            // Set before the message has been read, so that back_to_list in step 3 already finds
            // it and shows 3 instead of 2.
            W::usedEntries.set(c, w, W::usedEntries.get(c, w) | USED_BUY);
            u32 price = ld<u32>(c, L.pair(c, L.MNMF_ShopPrice_ShopBuy_2_hi, L.MNMF_ShopPrice_ShopBuy_2_lo));
            // The price passed here is the total for the whole quantity, so it must not be
            // multiplied again.
            call(c, x.self, x.word(L.MNMF_ShopBuy_TownNaibu_BuyItem_jal), x.item(), x.quantity(), price);
            deal_done(x, L.MNMF_ShopBuy_ItemList_Jiko_jal, L.MNMF_ShopBuy_CreditWindow_SetCredit_jal);
        } else {
            // A no returns to the quantity, with the item still chosen, and not to the item list.
            call(c, x.self, x.word(L.MNMF_ShopBuy_ItemList_SuspendOff_2_jal), 0u);
            x.msg(M_BUY_COUNT);
            W::step.set(c, w, 1);
        }
        return 1;
    case 3:
        if (!x.msg_read()) return 1;
        x.set_flag(0);
        // The list is brought up to date while still suspended, and then woken by back_to_list.
        call(c, x.self, x.word(L.MNMF_ShopBuy_ItemList_Refresh_jal));
        back_to_list(x, L.MNMF_ShopBuy_ItemList_SuspendOff_3_jal, USED_BUY, M_BUY_LIST);
        return 1;
    }
    return 1;
}

void MNMF_ShopBuy_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, shop_buy(Ctx{c, L, L.at(c, L.MNMF_ShopBuy), arg(c, 0)}));
}

// ---- Selling -----------------------------------------------------------------

s32 sell_close_list(const Ctx& x) {
    return close_list(x, x.L.MNMF_ShopSell_ItemList_Close_jal, x.L.MNMF_ShopSell_ShopMenu_Disp_jal,
                      x.L.MNMF_ShopSell_ShopMenu_Refresh_jal);
}

// The same four steps as buying, but without the detail view: results other than decide and
// decline are ignored in step 0.
s32 shop_sell(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    switch (W::step.get(c, w)) {
    case 0: {
        u32 item = call<u32>(c, x.self, x.word(L.MNMF_ShopSell_ItemList_GetItemNo_jal));
        call(c, x.self, x.word(L.MNMF_ShopSell_Describe_jal), x.help_msg(item), 0u);
        if (!x.poll(L.MNMF_ItemListPoll)) return 1;
        if (x.result() == DECIDED) {
            W::item.set(c, w, (s16)W::resultValue.get(c, w));
            x.msg(M_SELL_COUNT);
            W::step.set(c, w, 1);
        } else if (x.result() == DECLINED) {
            return sell_close_list(x);
        }
        return 1;
    }
    case 1:
        if (!x.poll(L.MNMF_ItemNumPoll)) return 1;
        if (x.result() == DECIDED) {
            open_confirm(x, L.MNMF_ShopSell_Kakunin2_Open_jal);
            // Below 0 the entry is an ordinary item, priced by its number and quantity. From 0 up
            // it is the index of a stocked unit, of which the low byte is passed on.
            s32 unit = call<s32>(c, x.self, x.word(L.MNMF_ShopSell_ItemList_GetStockUnitIdx_jal));
            if (unit < 0) {
                s32 price = call<s32>(c, x.self, x.word(L.MNMF_ShopSell_TownNaibu_GetSellPrice_jal), x.item(),
                                      (u32)(s32)W::facility.get(c, w));
                st<u32>(c, L.pair(c, L.MNMF_ShopPrice_ShopSell_2_hi, L.MNMF_ShopPrice_ShopSell_2_lo),
                     (u32)price * (u32)(s32)W::quantity.get(c, w));
            } else {
                // A stocked unit is sold whole, whatever the quantity.
                u32 price = call<u32>(c, x.self, x.word(L.MNMF_ShopSell_TownNaibu_GetStockUnitSellPrice_jal),
                                      (u32)unit & 0xFF);
                st<u32>(c, L.pair(c, L.MNMF_ShopPrice_ShopSell_hi, L.MNMF_ShopPrice_ShopSell_lo), price);
            }
            x.msg(M_SELL_PRICE);
            W::step.set(c, w, 2);
        } else if (x.result() == DECLINED) {
            back_to_list(x, L.MNMF_ShopSell_ItemList_SuspendOff_2_jal, USED_SELL, M_SELL_LIST);
        }
        return 1;
    case 2:
        if (!x.poll(L.MNMF_KakuninPoll)) return 1;
        call(c, x.self, x.word(L.MNMF_ShopSell_Kakunin2_Close_jal));
        if (x.result() == DECIDED) {
            W::usedEntries.set(c, w, W::usedEntries.get(c, w) | USED_SELL);
            // Asked for again, since the index found in step 1 was not kept. It still fits the
            // entry, as the list is refreshed only in step 3.
            s32 unit = call<s32>(c, x.self, x.word(L.MNMF_ShopSell_ItemList_GetStockUnitIdx_2_jal));
            u32 price = ld<u32>(c, L.pair(c, L.MNMF_ShopPrice_ShopSell_3_hi, L.MNMF_ShopPrice_ShopSell_3_lo));
            // Only an ordinary item is sold with its quantity and the stored total. For a stocked
            // unit the rule gets nothing but the index, so the stored price served the question
            // alone.
            if (unit < 0)
                call(c, x.self, x.word(L.MNMF_ShopSell_TownNaibu_SellItem_jal), x.item(), x.quantity(), price);
            else
                call(c, x.self, x.word(L.MNMF_ShopSell_TownNaibu_SellStokcUnit_jal), (u32)unit & 0xFF);
            deal_done(x, L.MNMF_ShopSell_ItemList_Jiko_jal, L.MNMF_ShopSell_CreditWindow_SetCredit_jal);
        } else {
            call(c, x.self, x.word(L.MNMF_ShopSell_ItemList_SuspendOff_jal), 0u);
            x.msg(M_SELL_COUNT);
            W::step.set(c, w, 1);
        }
        return 1;
    case 3: {
        if (!x.msg_read()) return 1;
        // Cleared before the check below, so that both ways out leave the window without the flag.
        x.set_flag(0);
        // Whether anything is left to sell: bit 0x02 of the enabled mask.
        GuestFrame f(c, 2);
        // Fills two bytes, of which only the second, the mask, is used here.
        call(c, x.self, x.word(L.MNMF_ShopSell_TownNaibu_TopMenuSelectChk_jal), W::menuKind.get(c, w) == 2 ? 1u : 2u,
             (u32)(s32)(s8)W::facility.get(c, w), f.addr(0), f.addr(1));
        // With nothing left to sell, the list would be empty, so the player goes straight back to
        // the top menu. Buying has no such check.
        if (!(ld<u8>(c, f.addr(1)) & 0x02)) return sell_close_list(x);
        call(c, x.self, x.word(L.MNMF_ShopSell_ItemList_Refresh_jal));
        back_to_list(x, L.MNMF_ShopSell_ItemList_SuspendOff_2_jal, USED_SELL, M_SELL_LIST);
        return 1;
    }
    }
    // A step other than 0 to 3 does nothing and reports 1, like a call that is still waiting.
    return 1;
}

void MNMF_ShopSell_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, shop_sell(Ctx{c, L, L.at(c, L.MNMF_ShopSell), arg(c, 0)}));
}

// Only the top menu has labels for its steps in this table. Buying and selling are entered at
// their start and find their place through the work's step.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_shop_funcs[] = {
    {&L.MNMF_ShopTop, 516, layout_entry<L, MNMF_ShopTop_body>},
    {&L.MNMF_ShopTop_44, 0, layout_entry<L, MNMF_ShopTop_step_body<TopStep::Wake>>},
    {&L.MNMF_ShopTop_6c, 0, layout_entry<L, MNMF_ShopTop_step_body<TopStep::Open>>},
    {&L.MNMF_ShopTop_108, 0, layout_entry<L, MNMF_ShopTop_step_body<TopStep::Resume>>},
    {&L.MNMF_ShopTop_11c, 0, layout_entry<L, MNMF_ShopTop_step_body<TopStep::Choose>>},
    {&L.MNMF_ShopTop_1c4, 0, layout_entry<L, MNMF_ShopTop_step_body<TopStep::Goodbye>>},
    {&L.MNMF_ShopEntryOpen, 184, layout_entry<L, MNMF_ShopEntryOpen_body>},
    {&L.MNMF_ShopBuy, 812, layout_entry<L, MNMF_ShopBuy_body>},
    {&L.MNMF_ShopSell, 768, layout_entry<L, MNMF_ShopSell_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_shop, "the shop states", menu_shop_funcs);

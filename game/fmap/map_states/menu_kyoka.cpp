// The hangar's enhancement: the state that runs the unit list, the status
// view and the enhancement screen, the poll of the enhancement menu, the
// price of one more level and the purchase.
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/menu_unit_value.h"

namespace {
using W = MNMF_MapMenuWork;

// Bound of the step table, steps 0 to 8. The usual path is 0 (list), 2 and 3 (screen opens behind
// a fade), 4 (menu), 5 (yes/no) and back to 4, then 6, 7 and 8 back to the list at 0. Step 1 is
// the status view, a side trip from 0.
constexpr u32 STEPS = 9;
constexpr u32 MAX_LEVEL = 8;
// The result kinds of the polls.
constexpr s32 CHOSEN = 1, CANCELLED = 2, SHORTCUT = 3, PREV_UNIT = 5, NEXT_UNIT = 6;
// Bits of the work record's flags. The steps here only test them, to tell whether a window still
// has to be switched on or off.
constexpr u16 GUIDE_SHOWN = 0x2000, CREDIT_SHOWN = 0x4000;
constexpr u32 FADE = 48;
constexpr u32 HELP_ROWS = 82;  // description messages 82-84 for the three kinds

// The enhancement menu's poll: the unit-change and shortcut buttons first,
// then the menu's own answer.
void MNMF_KyokaMenuPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_KyokaMenuPoll);
    u32 w = arg(c, 0);
    u16 pad = ld<u16>(c, L.pair(c, L.MNMF_PadTrigger_KyokaMenuPoll_hi, L.MNMF_PadTrigger_KyokaMenuPoll_lo));
    // The first match wins when several buttons arrive together: a pad of 0x14 gives SHORTCUT, not
    // PREV_UNIT.
    s32 kind = pad & 0x10 ? SHORTCUT : pad & 0x04 ? PREV_UNIT : pad & 0x08 ? NEXT_UNIT : 0;
    if (kind) {
        W::resultKind.set(c, w, kind);
        call(c, self, L.call_target(c, L.MNMF_KyokaMenuPoll_KyokaMenu_Suspend_jal), 0u);
        return ret(c, 1);
    }
    // Only status 2 carries an answer. On any other the result kind keeps its old value, so
    // callers must not read it after a 0.
    if (call<s32>(c, self, L.call_target(c, L.MNMF_KyokaMenuPoll_KyokaMenu_GetStat_jal)) != 2) return ret(c, 0);
    s32 b = call<s32>(c, self, L.call_target(c, L.MNMF_KyokaMenuPoll_KyokaMenu_GetPressButton_jal));
    if (b == 1) {
        W::resultKind.set(c, w, CHOSEN);
        W::resultValue.set(c, w, call<s32>(c, self, L.call_target(c, L.MNMF_KyokaMenuPoll_KyokaMenu_GetCursorPos_jal)));
    } else {
        // A button other than 0 or 1 still returns 1, but with kind -1, which matches no case in
        // menu(), so the step stays where it is.
        W::resultKind.set(c, w, b == 0 ? CANCELLED : -1);
    }
    ret(c, 1);
}

// The price of the next level of a kind, -1 at level 8.
void MNMF_GetKyokaCost_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GetKyokaCost);
    s8 shop = arg<s8>(c, 0);
    s16 unit = arg<s16>(c, 1);
    u32 kind = arg(c, 2);
    // Room for four price words, filled by the call below and indexed by kind without a check, so
    // kind must stay within 0 to 3. Note that the call takes the unit before the shop, the reverse
    // of this function's own arguments.
    GuestFrame f(c, 16);
    call(c, self, L.call_target(c, L.MNMF_GetKyokaCost_CostLevel_jal), (u32)(s32)unit, (u32)(s32)shop, f.addr());
    ret(c, ld<u32>(c, f.addr(4 * kind)));
}

// Buys one level of a kind when the unit may take it and the money covers
// the price; 1 when the kind can be raised again afterwards.
void MNMF_KyokaJikko_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_KyokaJikko);
    s8 shop = arg<s8>(c, 0);
    s16 unit = arg<s16>(c, 1);
    s32 kind = arg<s32>(c, 2);
    // The first 16 bytes take the prices, the other 16 are a buffer that only the call for kind 1
    // receives.
    GuestFrame f(c, 32);
    u32 prices = f.addr(0), attack = f.addr(16);
    // The same call that fills the prices returns the cap on the sum of the unit's three levels.
    s32 cap = call<s32>(c, self, L.call_target(c, L.MNMF_KyokaJikko_CostLevel_jal), (u32)(s32)unit, (u32)(s32)shop,
                        prices);
    // Reads the level afresh on each call, which lets the last line see the level after the
    // purchase.
    auto level = [&](u32 k) { return call<u32>(c, self, L.at(c, L.MNMF_GetKyokaLevel), (u32)(s32)unit, k); };
    s32 sum = 0;
    // Refuses when the kind is at its maximum or the running sum reaches the cap. With a cap of
    // 10, levels 4, 3, 3 are refused at the third (4, 7, 10), while 4, 3, 2 pass with a sum of 9.
    for (s32 i = 0; i < 3; i++) {
        u32 lv = level((u32)i);
        if (i == kind && lv >= MAX_LEVEL) return ret(c, 0);
        sum += (s32)lv;
        if (sum >= cap) return ret(c, 0);
    }
    // The level test has to come before this: at level 8 the price is -1, which would pass the
    // money test and add 1 to the money.
    s32 price = (s32)ld<u32>(c, prices + 4 * (u32)kind);
    s32 money = GlbMoney.get(c);
    if (money < price) return ret(c, 0);
    // The money is gone before the upgrade is dispatched and nothing gives it back, so kind must
    // be 0, 1 or 2 by now.
    GlbMoney.set(c, sub32(money, price));
    MnmfUnit u = mnmf_unit(unit);
    if (kind == 0)
        call(c, self, L.call_target(c, L.MNMF_KyokaJikko_HpKaizo_jal), u.index, u.stock);
    else if (kind == 1)
        call(c, self, L.call_target(c, L.MNMF_KyokaJikko_KogekiKaizo_jal), u.index, u.stock, attack);
    else if (kind == 2)
        call(c, self, L.call_target(c, L.MNMF_KyokaJikko_UndoKaizo_jal), u.index, u.stock);
    // The sum was taken before the purchase, hence the + 1. With a cap of 10, a sum of 8 becomes 9
    // and returns 1; a sum of 9 was still allowed to buy, becomes 10 and returns 0. A refusal also
    // returns 0, so the result alone does not tell whether anything was bought.
    ret(c, level((u32)kind) <= MAX_LEVEL - 1 && sum + 1 < cap ? 1 : 0);
}

// The enhancement state: steps 0-8 through the step table.
struct Kyoka {
    // Built anew for each call of the state, so nothing kept here lasts to the next frame;
    // whatever must last goes into the work record at w. The address in self is handed to every
    // call made from here.
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, w;

    // Calls the function that a call site leads to. The row must be one of the _jal rows; own()
    // below is for rows that are the function's own address.
    template <class R = void, class... A>
    R via(const Off& jal, A... args) {
        return call<R>(c, self, L.call_target(c, jal), args...);
    }
    template <class R = void, class... A>
    R own(const Off& row, A... args) {
        return call<R>(c, self, L.at(c, row), args...);
    }
    // The casts widen with the sign, so a stored -1 goes out as 0xFFFFFFFF.
    u32 unit() { return (u32)(s32)W::unit.get(c, w); }
    u32 shop() { return (u32)(s32)W::facility.get(c, w); }
    u32 kind() { return (u32)(s32)W::kyokaKind.get(c, w); }
    bool flag(u16 f) { return W::flags.get(c, w) & f; }
    // Takes effect on the state's next call, since the body dispatches one step per call. The rest
    // of the current method still runs.
    void step(s16 s) { W::step.set(c, w, s); }
    void help(s32 msg) { via(L.MNMF_KyokaState_Help_jal, (u32)msg, 0u); }
    bool fading() { return call<s32>(c, self, addr_of::SWEF_FadeSync) != 0; }
    u32 msg_window() { return (u32)W::msgWindow.get(c, w); }

    void hide_town_menu() {
        own(L.MNMF_VrekListOff, w);
        via(L.MNMF_KyokaState_ShopMenu_Disp_jal, 0u);
        call(c, self, L.at(c, L.msg_off), msg_window());
    }
    // The unit list's message: base + 3 once a purchase was confirmed on
    // this visit, base + 2 before.
    void show_town_menu() {
        via(L.MNMF_KyokaState_ShopMenu_Disp_jal, 1u);
        via(L.MNMF_KyokaState_ShopMenu_Refresh_jal);
        // Bit 0 is set in confirmation() on a yes, even if the purchase is then refused.
        s32 msg = W::msgBase.get(c, w) + ((W::usedEntries.get(c, w) & 1) ? 3 : 2);
        call(c, self, L.at(c, L.msg_on), msg_window(), (u32)msg);
    }
    // Works from the work record, so the kind must be stored there first. Called after a purchase
    // it gives the price of the level after the new one, or -1 at the top.
    u32 cost() { return own<u32>(L.MNMF_GetKyokaCost, shop(), unit(), kind()); }

    void unit_list() {
        if (own<s32>(L.MNMF_VrekListPoll, w) == 0) return;
        switch (W::resultKind.get(c, w)) {
        case CHOSEN:
            W::unit.set(c, w, (s16)W::resultValue.get(c, w));
            call(c, self, addr_of::SWEF_FadeOut, FADE, 1u, 0u);
            step(2);
            break;
        case CANCELLED:
            via(L.MNMF_KyokaState_VREKList_Close_jal);
            // Hands over to state 2, with the step put back to 0 because both states share the
            // step field.
            W::state.set(c, w, 2);
            step(0);
            break;
        case SHORTCUT:
            W::unit.set(c, w, (s16)W::resultValue.get(c, w));
            via(L.MNMF_KyokaState_StatusWinOpen_jal, (u32)(s32)(s16)W::resultValue.get(c, w));
            step(1);
            hide_town_menu();
            break;
        }
    }
    void status_view() {
        own(L.MNMF_StatusWinFrame, w);
        // The list's poll left SHORTCUT here on the way in, so the view stays open until the kind
        // becomes CANCELLED.
        if (W::resultKind.get(c, w) != CANCELLED) return;
        via(L.MNMF_KyokaState_StatusWinClose_jal);
        step(0);
        own(L.MNMF_VrekListOn, w);
        show_town_menu();
    }
    void open_screen() {
        // Waits for full black, so that the map is switched off and the windows are built unseen.
        if (fading()) return;
        call(c, self, L.at(c, L.FMAP_TaskDispOff));
        via(L.MNMF_KyokaState_KyokaMenu_Open_jal, unit(), shop(), 3u);
        via(L.MNMF_KyokaState_KaizoLvInfoWinOpen_jal, unit(), 8u, 56u);
        via(L.MNMF_KyokaState_VREKInfoWinOpen_jal, unit(), 8u, 266u, 1u);
        own(L.MNMF_VrekParamDisp, w, 0u, (u32)-1);
        // Held until screen_shown() releases it after the fade-in, so the menu takes no part while
        // the picture is still coming up.
        via(L.MNMF_KyokaState_KyokaMenu_Suspend_jal, 1u);
        own(L.MNMF_VrekDispOpen, w, 1u);
        if (!flag(CREDIT_SHOWN)) own(L.MNMF_CreditWindowSwitch, w, 1u);
        call(c, self, addr_of::SWEF_FadeIn, FADE, 1u, 0u);
        call(c, self, L.at(c, L.lf_set_disp_chunk), 0u);
        help(HELP_ROWS);
        step(3);
        hide_town_menu();
    }
    void screen_shown() {
        if (fading()) return;
        via(L.MNMF_KyokaState_KyokaMenu_Suspend_jal, 0u);
        step(4);
    }
    // The preview follows the highlighted row every frame.
    void menu() {
        // Rows 0 to 2 select messages 82 to 84. The row is read before the poll and reused below
        // when the unit changes.
        u32 row = via<u32>(L.MNMF_KyokaState_KyokaMenu_GetCursorPos_jal);
        help(HELP_ROWS + (s32)row);
        own(L.MNMF_VrekParamDisp, w, row, (u32)-1);
        if (own<s32>(L.MNMF_KyokaMenuPoll, w) == 0) return;
        switch (W::resultKind.get(c, w)) {
        case CHOSEN:
            // Must come before cost(), which reads the kind back from the record.
            W::kyokaKind.set(c, w, (s16)W::resultValue.get(c, w));
            via(L.MNMF_KyokaState_Kakunin2_Open_jal, 1u, 344u, 130u, 3u);
            via(L.MNMF_KyokaState_CreditWindow_Open_jal, 1u, 3u);
            // Slot 1 shows the price; slot 0 holds the player's money, as confirmation() refreshes
            // it.
            via(L.MNMF_KyokaState_CreditWindow_SetCredit_jal, 1u, cost());
            if (!flag(CREDIT_SHOWN)) own(L.MNMF_CreditWindowSwitch, w, 1u);
            via(L.MNMF_KyokaState_SosaGuide_Close_jal);
            via(L.MNMF_KyokaState_VREKList_Suspend_jal, 1u);
            step(5);
            break;
        case CANCELLED:
            call(c, self, addr_of::SWEF_FadeOut, FADE, 1u, 0u);
            step(6);
            break;
        case SHORTCUT:
            // The credit window and the button guide turn together.
            own(L.MNMF_CreditWindowSwitch, w, flag(CREDIT_SHOWN) ? 0u : 1u);
            own(L.MNMF_SosaGuideSwitch, w);
            break;
        case PREV_UNIT:
        case NEXT_UNIT:
            // This has to run first: the calls after it each read the unit from the record again,
            // and nothing in this case stores a new one itself.
            own(L.MNMF_VrekDispSetUnit, w);
            via(L.MNMF_KyokaState_KyokaMenu_Reflesh_jal, unit());
            via(L.MNMF_KyokaState_KaizoLvInfoWinChangeChara_jal, unit());
            via(L.MNMF_KyokaState_VREKInfoWinChangeChara_jal, unit());
            own(L.MNMF_VrekParamDisp, w, row, (u32)-1);
            break;
        }
    }
    // The purchase is tried on every yes; a refused one leaves the values
    // as they were, and the screen is refreshed all the same.
    void confirmation() {
        if (own<s32>(L.MNMF_KakuninPoll, w) == 0) return;
        s32 answer = W::resultKind.get(c, w);
        if (answer == CHOSEN) {
            W::usedEntries.set(c, w, W::usedEntries.get(c, w) | 1);
            // The result is not looked at. The refreshes below read levels, money and price again,
            // so they are right for a purchase and a refusal alike.
            own(L.MNMF_KyokaJikko, shop(), unit(), kind());
            via(L.MNMF_KyokaState_KyokaMenu_Reflesh_jal, unit());
            via(L.MNMF_KyokaState_VREKList_Refresh_jal);
            own(L.MNMF_VrekParamDisp, w, kind(), (u32)-1);
            via(L.MNMF_KyokaState_CreditWindow_SetCredit_jal, 0u, own<u32>(L.MNMF_GetMoney));
            via(L.MNMF_KyokaState_CreditWindow_SetCredit_jal, 1u, cost());
        }
        // Any other answer keeps step 5, and the question is polled again next frame.
        if (answer != CHOSEN && answer != CANCELLED) return;
        via(L.MNMF_KyokaState_Kakunin2_Close_jal);
        via(L.MNMF_KyokaState_CreditWindow_Close_jal, 1u);
        // Undoes what menu() did for the question. With the guide on, it is reopened and the
        // credit window stays, as the two turn together; with it off, the credit window was opened
        // only for the price and goes away again.
        if (flag(GUIDE_SHOWN))
            via(L.MNMF_KyokaState_SosaGuide_Open_jal, 3u);
        else if (flag(CREDIT_SHOWN))
            own(L.MNMF_CreditWindowSwitch, w, 0u);
        via(L.MNMF_KyokaState_KyokaMenu_Suspend_jal, 0u);
        via(L.MNMF_KyokaState_SubMenu_jal);
        via(L.MNMF_KyokaState_VREKList_Suspend_jal, 0u);
        via(L.MNMF_KyokaState_VREKList_ButtonMode_jal, 2u);
        step(4);
    }
    void leave_screen() {
        // The windows are closed only once the screen is black; step 7 then waits for the display
        // window to finish closing.
        if (fading()) return;
        via(L.MNMF_KyokaState_KyokaMenu_Close_jal);
        via(L.MNMF_KyokaState_KaizoLvInfoWinClose_jal);
        via(L.MNMF_KyokaState_VREKInfoWinClose_jal);
        own(L.MNMF_VrekDispClose, w);
        if (flag(CREDIT_SHOWN)) own(L.MNMF_CreditWindowSwitch, w, 0u);
        step(7);
    }
    // Back to the unit list once the display window has closed, with the
    // description of the hangar entry the player chose.
    void back_to_list() {
        if (via<s32>(L.MNMF_KyokaState_VREKDispWindow_GetStat_jal) != 0) return;
        // Each row is 8 bytes and begins with the address of a list of 16-bit message numbers.
        // Menu kind 2 with entry 3 reads the row at + 16, then the message at + 6 of its list.
        u32 row = L.pair(c, L.MNMF_TopMenuHelpRow_KyokaState_hi, L.MNMF_TopMenuHelpRow_KyokaState_lo) +
                  8 * (u32)(s32)W::menuKind.get(c, w);
        help((s16)ld<u16>(c, ld<u32>(c, row) + 2 * (u32)W::entry.get(c, w)));
        call(c, self, L.at(c, L.FMAP_TaskDispOn));
        call(c, self, addr_of::SWEF_FadeIn, FADE, 1u, 0u);
        call(c, self, L.at(c, L.lf_set_disp_chunk), 1u);
        own(L.MNMF_VrekListOn, w);
        // The list is visible during the fade-in but suspended; list_shown() releases it when the
        // fade is over.
        via(L.MNMF_KyokaState_VREKList_Suspend_jal, 1u);
        step(8);
        show_town_menu();
    }
    void list_shown() {
        if (fading()) return;
        via(L.MNMF_KyokaState_VREKList_Suspend_jal, 0u);
        step(0);
    }
};

void MNMF_KyokaState_body(EeCtx* c, const MapStateLayout& L) {
    Kyoka k{c, L, L.at(c, L.MNMF_KyokaState), arg(c, 0)};
    // As an unsigned value a negative step is huge, so this one bound turns away both ends: -1
    // becomes 0xFFFFFFFF and returns 1 with nothing done.
    u32 s = (u32)(s32)W::step.get(c, k.w);
    if (s >= STEPS) return ret(c, 1);
    // The table's address picks the method, not the step number, so a changed table is followed;
    // an address that is none of the known labels is jumped to as it is.
    u32 to = jump_word(c, L.pair(c, L.MNMF_KyokaStepTable_hi, L.MNMF_KyokaStepTable_lo), s);
    if (to == L.label(c, L.MNMF_KyokaState_40))
        k.unit_list();
    else if (to == L.label(c, L.MNMF_KyokaState_e0))
        k.status_view();
    else if (to == L.label(c, L.MNMF_KyokaState_148))
        k.open_screen();
    else if (to == L.label(c, L.MNMF_KyokaState_204))
        k.screen_shown();
    else if (to == L.label(c, L.MNMF_KyokaState_224))
        k.menu();
    else if (to == L.label(c, L.MNMF_KyokaState_378))
        k.confirmation();
    else if (to == L.label(c, L.MNMF_KyokaState_47c))
        k.leave_screen();
    else if (to == L.label(c, L.MNMF_KyokaState_4d0))
        k.back_to_list();
    else if (to == L.label(c, L.MNMF_KyokaState_54c))
        k.list_shown();
    else
        return jump(c, to);
    ret(c, 1);
}

// A step label entered from the table: the step's case, with the work
// record in a0.
template <void (Kyoka::*Step)()>
void MNMF_KyokaState_step(EeCtx* c, const MapStateLayout& L) {
    // Makes the same object as the body but skips the step check, since the label already fixes
    // which method runs.
    Kyoka k{c, L, L.at(c, L.MNMF_KyokaState), arg(c, 0)};
    (k.*Step)();
    ret(c, 1);
}

// A new step needs its label here, a branch in MNMF_KyokaState_body and a higher STEPS, or the two
// ways into a step no longer agree.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_kyoka_funcs[] = {
    {&L.MNMF_KyokaState, 1412, layout_entry<L, MNMF_KyokaState_body>},
    {&L.MNMF_KyokaState_40, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::unit_list>>},
    {&L.MNMF_KyokaState_e0, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::status_view>>},
    {&L.MNMF_KyokaState_148, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::open_screen>>},
    {&L.MNMF_KyokaState_204, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::screen_shown>>},
    {&L.MNMF_KyokaState_224, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::menu>>},
    {&L.MNMF_KyokaState_378, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::confirmation>>},
    {&L.MNMF_KyokaState_47c, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::leave_screen>>},
    {&L.MNMF_KyokaState_4d0, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::back_to_list>>},
    {&L.MNMF_KyokaState_54c, 0, layout_entry<L, MNMF_KyokaState_step<&Kyoka::list_shown>>},
    {&L.MNMF_KyokaMenuPoll, 196, layout_entry<L, MNMF_KyokaMenuPoll_body>},
    {&L.MNMF_GetKyokaCost, 68, layout_entry<L, MNMF_GetKyokaCost_body>},
    {&L.MNMF_KyokaJikko, 360, layout_entry<L, MNMF_KyokaJikko_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_kyoka, "the hangar's enhancement states", menu_kyoka_funcs);

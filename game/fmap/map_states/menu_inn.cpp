// The inn's stay and rest, the saves of the inn and the guest hall, the
// inn's price tests and payments, and the pair of helpers that hide and
// show the menu's windows around a full-screen step.
//
// A stay (or rest) after its yes: the fade to black with the music
// stopped, the jingle while the party is restored and the price paid,
// then the offer to save on a black screen. Saved or not, the visit is
// over: the inn's top menu says goodbye at once.
#include "game/fmap/map_states/menu_facility_steps.h"
#include "game/main/core/glb_data.h"

namespace {
using namespace menu_facility;

constexpr u32 FADE_TO_JINGLE = 28, FADE_BACK = 48, FADE_CUT = 255;
constexpr u32 SE_JINGLE = 69, SE_PAID = 258;
// The jingle's play state once it has ended.
constexpr s32 SOUND_ENDED = 4;
// Event variables: 18 rests at -1 (any other value ends the menu after
// the jingle), 32 moves from 1 to 2 with a stay or rest.
constexpr u32 VAR_MENU_END = 18, VAR_INN_USED = 32;
// The save confirmation's answer for a save.
constexpr s32 SAVE_CHOSEN = 1;
// The menu kind whose windows include the credit window.
constexpr s16 KIND_WITH_CREDIT = 5;
// The player work's position and direction words.
constexpr u32 PLAYER_POS = 32, PLAYER_DIR = 48;
constexpr u32 STAY_STEPS = 6;

void fade_out(const Menu& x, u32 speed) { call(x.c, x.self, addr_of::SWEF_FadeOut, speed, 1u, 0u); }
void fade_in(const Menu& x, u32 speed) { call(x.c, x.self, addr_of::SWEF_FadeIn, speed, 1u, 0u); }
bool fading(const Menu& x) { return call<s32>(x.c, x.self, addr_of::SWEF_FadeSync) != 0; }
void map_shown(const Menu& x, u32 on) {
    if (on) x.own(x.L.FMAP_TaskDispOn);
    x.own(x.L.lf_set_disp_chunk, on);
    if (!on) x.own(x.L.FMAP_TaskDispOff);
}

// ---- The stay and the rest.

// What tells the rest from the stay.
struct InnFlow {
    u32 self;
    const Off& table;
    const Off& kakunin_close;
    const Off &bgm_stop_hi, &bgm_stop_lo, &bgm_stop_no;
    const Off &bgm_start_hi, &bgm_start_lo, &bgm_start_no;
    u16 used_bit;
    const Off& pay;
};

InnFlow stay_flow(const MapStateLayout& L, EeCtx* c) {
    return {L.at(c, L.MNMF_InnStayState),   L.MNMF_InnStayTable,
            L.MNMF_InnStayState_Kakunin2_Close_jal,
            L.MNMF_MapBgm_StayStop_hi,      L.MNMF_MapBgm_StayStop_lo,  L.MNMF_MapBgm_StayStop_no,
            L.MNMF_MapBgm_StayStart_hi,     L.MNMF_MapBgm_StayStart_lo, L.MNMF_MapBgm_StayStart_no,
            1,                              L.MNMF_InnStayPay};
}
InnFlow rest_flow(const MapStateLayout& L, EeCtx* c) {
    return {L.at(c, L.MNMF_InnRestState),   L.MNMF_InnRestTable,
            L.MNMF_InnRestState_Kakunin2_Close_jal,
            L.MNMF_MapBgm_RestStop_hi,      L.MNMF_MapBgm_RestStop_lo,  L.MNMF_MapBgm_RestStop_no,
            L.MNMF_MapBgm_RestStart_hi,     L.MNMF_MapBgm_RestStart_lo, L.MNMF_MapBgm_RestStart_no,
            2,                              L.MNMF_InnRestPay};
}

// The map music's sound number through one of its pairs, or -1 when no
// music is set.
s32 map_bgm(const Menu& x, const Off& hi, const Off& lo, const Off& no) {
    if ((s32)ld<u32>(x.c, x.L.pair(x.c, hi, lo)) < 0) return -1;
    return ld<u16>(x.c, x.L.pair(x.c, hi, no));
}

s32 inn_flow_step(const Menu& x, const InnFlow& f, int k) {
    const MapStateLayout& L = x.L;
    EeCtx* c = x.c;
    switch (k) {
    case 0:  // the yes/no answer
        if (x.own<s32>(L.MNMF_KakuninPoll, x.w) == 0) return 1;
        x.via(f.kakunin_close);
        switch (W::resultKind.get(c, x.w)) {
        case DECIDED: {
            if (!(x.flags() & F_NO_CREDIT)) {
                W::soundDelay.set(c, x.w, 2);
                W::sound.set(c, x.w, SE_PAID);
            }
            fade_out(x, FADE_TO_JINGLE);
            s32 bgm = map_bgm(x, f.bgm_stop_hi, f.bgm_stop_lo, f.bgm_stop_no);
            if (bgm >= 0) call(c, x.self, addr_of::SNDDRV_StopSound, (u32)bgm);
            x.to_step(1);
            return 1;
        }
        case DECLINED: x.to_state(ST_INN); return 0;
        default: return 1;
        }
    case 1:  // black: the jingle, the restoration and the payment
        if (fading(x)) return 1;
        call(c, x.self, addr_of::SNDDRV_StartSound, SE_JINGLE);
        W::usedEntries.set(c, x.w, (u16)(W::usedEntries.get(c, x.w) | f.used_bit));
        x.own(f.pay, (u32)(s32)W::facility.get(c, x.w));
        x.to_step(2);
        return 1;
    case 2:  // the jingle's end: the save confirmation, or the menu's end
        if (call<s32>(c, x.self, addr_of::SNDDRV_GetStat, SE_JINGLE) != SOUND_ENDED) return 1;
        if (call<s32>(c, x.self, dll_main_calls.EvtGetHensu, VAR_MENU_END) == -1) {
            s32 bgm = map_bgm(x, f.bgm_start_hi, f.bgm_start_lo, f.bgm_start_no);
            if (bgm >= 0) call(c, x.self, addr_of::SNDDRV_StartSound, (u32)bgm);
            fade_in(x, FADE_CUT);
            x.own(L.MNMF_MenuWindowsHide, x.w, 1u);
            map_shown(x, 0);
            x.own(L.SL_StartSaveKakunin);
            x.own(L.SL_SaveKakuninPadOn);
            x.to_step(3);
            return 1;
        }
        // The screen stays black and the music stopped for what follows
        // the menu, and the end leaves variable 18 as it is.
        x.set(F_KEEP_VAR18);
        x.own(L.MNMF_TopMenuClose, x.w);
        x.msg_off();
        x.to_state(ST_END);
        return 0;
    case 3: {  // the save confirmation's answer
        s32 r = x.own<s32>(L.SL_GetSaveKakuninStat);
        if (r == 0) return 1;
        if (r == SAVE_CHOSEN) x.set(F_SAVED);
        x.own(L.SL_EndSaveKakunin);
        fade_out(x, FADE_CUT);
        x.to_step(4);
        return 1;
    }
    case 4:  // black again: the save, or back to the map with the visit over
        if (fading(x)) return 1;
        if (!(x.flags() & F_SAVED)) {
            x.set(F_VISIT_OVER);
            map_shown(x, 1);
            fade_in(x, FADE_BACK);
            x.to_step(5);
        } else {
            x.to_state(ST_INN_SAVE);
        }
        return 1;
    case 5:
        if (!fading(x)) x.to_state(ST_INN);
        return 1;
    }
    return 1;
}

template <InnFlow (*F)(const MapStateLayout&, EeCtx*)>
void inn_flow_body(EeCtx* c, const MapStateLayout& L, const Off* const (&labels)[STAY_STEPS]) {
    InnFlow f = F(L, c);
    Menu x{c, L, f.self, arg(c, 0)};
    u32 step = (u32)(s32)x.step();
    if (step >= STAY_STEPS) return ret(c, 1);
    int k = jump_case(x, L.at(c, f.table), step, labels);
    if (k < 0) return jump(c, jump_word(c, L.at(c, f.table), step));
    ret(c, inn_flow_step(x, f, k));
}

void MNMF_InnStayState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* const labels[] = {&L.MNMF_InnStayState_3c,  &L.MNMF_InnStayState_cc,  &L.MNMF_InnStayState_10c,
                                 &L.MNMF_InnStayState_1c0, &L.MNMF_InnStayState_20c, &L.MNMF_InnStayState_25c};
    inn_flow_body<stay_flow>(c, L, labels);
}
void MNMF_InnRestState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* const labels[] = {&L.MNMF_InnRestState_3c,  &L.MNMF_InnRestState_cc,  &L.MNMF_InnRestState_10c,
                                 &L.MNMF_InnRestState_1c0, &L.MNMF_InnRestState_20c, &L.MNMF_InnRestState_25c};
    inn_flow_body<rest_flow>(c, L, labels);
}
template <int K>
void MNMF_InnStayState_case(EeCtx* c, const MapStateLayout& L) {
    InnFlow f = stay_flow(L, c);
    ret(c, inn_flow_step({c, L, f.self, arg(c, 0)}, f, K));
}
template <int K>
void MNMF_InnRestState_case(EeCtx* c, const MapStateLayout& L) {
    InnFlow f = rest_flow(L, c);
    ret(c, inn_flow_step({c, L, f.self, arg(c, 0)}, f, K));
}

// ---- The saves.

// The save screen behind a cut to black, with the player's place taken
// into the game data; then back to the map and the top menu. After a stay
// or rest the inn's windows stay hidden (the top menu says goodbye).
void save_state(EeCtx* c, const MapStateLayout& L, u32 self, bool inn) {
    Menu x{c, L, self, arg(c, 0)};
    switch (x.step()) {
    case 0:
        if (fading(x)) break;
        if (!(x.flags() & F_SAVED)) {
            x.own(L.MNMF_MenuWindowsHide, x.w, 1u);
            map_shown(x, 0);
        } else if (inn) {
            x.set(F_VISIT_OVER);
        }
        x.clear(F_SAVED);
        {
            u32 p = x.own(L.FMAP_PlayerWorkGet);
            for (u32 k = 0; k < 3; k++) st<u32>(c, GlbMapPos.at(k), ld<u32>(c, p + PLAYER_POS + 4 * k));
            for (u32 k = 0; k < 3; k++) st<u32>(c, GlbMapDir.at(k), ld<u32>(c, p + PLAYER_DIR + 4 * k));
        }
        {
            GuestFrame f(c, 4);
            u32 area = f.addr(0), kind = f.addr(2);
            x.own(L.FMAP_getMapAreaNo, (u32)(s32)(s16)GlbMapNo.get(c), area, 0u, kind);
            x.own(L.SL_StartGameDataSave, (u32)(s32)(s16)ld<u16>(c, kind), (u32)(s32)(s16)ld<u16>(c, area));
        }
        x.own(L.SL_GameDataSavePadOn);
        fade_in(x, FADE_CUT);
        x.to_step(1);
        break;
    case 1:
        if (x.own<s32>(L.SL_GetGameDataSaveStat) == 0) break;
        x.own(L.SL_EndGameDataSave);
        x.own(L.FMAP_TaskDispOn);
        fade_in(x, FADE_BACK);
        x.own(L.lf_set_disp_chunk, 1u);
        if (!inn || !(x.flags() & F_VISIT_OVER)) {
            x.own(L.MNMF_MenuWindowsShow, x.w, 1u);
            x.via(inn ? L.MNMF_InnSaveState_ShopMenu_Bright_jal : L.MNMF_GuestHallSaveState_ShopMenu_Bright_jal, 100u);
            // The description of the chosen entry: the help row of the
            // menu kind holds the address of its messages.
            u32 rows = inn ? L.pair(c, L.MNMF_TopMenuHelpRow_InnSaveState_hi, L.MNMF_TopMenuHelpRow_InnSaveState_lo)
                           : L.pair(c, L.MNMF_TopMenuHelpRow_GuestHallSaveState_hi,
                                    L.MNMF_TopMenuHelpRow_GuestHallSaveState_lo);
            u32 msgs = ld<u32>(c, rows + 8 * (u32)(s32)W::menuKind.get(c, x.w));
            s16 m = (s16)ld<u16>(c, msgs + 2 * (u32)W::entry.get(c, x.w));
            x.via(inn ? L.MNMF_InnSaveState_Describe_jal : L.MNMF_GuestHallSaveState_Describe_jal, (u32)(s32)m, 0u);
        }
        x.to_step(2);
        break;
    case 2:
        if (!fading(x)) x.to_state(inn ? ST_INN : ST_HALL);
        break;
    default: break;
    }
    ret(c, 1);
}

void MNMF_InnSaveState_body(EeCtx* c, const MapStateLayout& L) { save_state(c, L, L.at(c, L.MNMF_InnSaveState), true); }
void MNMF_GuestHallSaveState_body(EeCtx* c, const MapStateLayout& L) {
    save_state(c, L, L.at(c, L.MNMF_GuestHallSaveState), false);
}

// ---- The menu's windows around a full-screen step.

void MNMF_MenuWindowsShow_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_MenuWindowsShow), arg(c, 0)};
    u32 closed = arg(c, 1);
    x.via(L.MNMF_MenuWindowsShow_ShopMenu_Disp_jal, 1u);
    x.via(L.MNMF_MenuWindowsShow_ShopMenu_Refresh_jal);
    if (W::menuKind.get(c, x.w) == KIND_WITH_CREDIT && W::mode.get(c, x.w) == 1) x.credit_window(1);
    if (closed == 0) return;
    x.via(L.MNMF_MenuWindowsShow_Describe_jal, (u32)-1, 0u);
    x.clear(F_CLOSED);
}

void MNMF_MenuWindowsHide_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_MenuWindowsHide), arg(c, 0)};
    u32 close = arg(c, 1);
    x.msg_off();
    x.via(L.MNMF_MenuWindowsHide_ShopMenu_Disp_jal, 0u);
    if (W::mode.get(c, x.w) == 1) x.credit_window(0);
    if (close == 0) return;
    x.via(L.MNMF_MenuWindowsHide_Closing_jal);
    x.set(F_CLOSED);
}

// ---- Prices and payments.

// One of the two prices (0 stay, 1 rest) of the inn in a0's low byte.
s32 inn_price(const Menu& x, u32 which) {
    u32 inn = arg<u8>(x.c, 0);
    GuestFrame f(x.c, 8);
    x.own(x.L.TownNaibu_GetYadoyaCredit, inn, f.addr(0));
    return (s32)ld<u32>(x.c, f.addr(4 * which));
}

// 1 when the money covers the price (which the next message prints), else 0.
void price_chk(EeCtx* c, const MapStateLayout& L, u32 self, u32 which, const Off& hi, const Off& lo) {
    s32 price = inn_price({c, L, self, 0}, which);
    if (GlbMoney.get(c) < price) return ret(c, 0);
    st<u32>(c, L.pair(c, hi, lo), (u32)price);
    ret(c, 1);
}

void MNMF_InnStayPriceChk_body(EeCtx* c, const MapStateLayout& L) {
    price_chk(c, L, L.at(c, L.MNMF_InnStayPriceChk), 0, L.MNMF_MsgInsertValue_InnStayPriceChk_hi,
              L.MNMF_MsgInsertValue_InnStayPriceChk_lo);
}
void MNMF_InnRestPriceChk_body(EeCtx* c, const MapStateLayout& L) {
    price_chk(c, L, L.at(c, L.MNMF_InnRestPriceChk), 1, L.MNMF_MsgInsertValue_InnRestPriceChk_hi,
              L.MNMF_MsgInsertValue_InnRestPriceChk_lo);
}

// Restores the party and pays (the town rule does both), moves the inn's
// first-use variable on and shows the new money.
void pay(EeCtx* c, const MapStateLayout& L, u32 self, u32 which, const Off& rule, const Off& set_credit) {
    s32 price = inn_price({c, L, self, 0}, which);
    Menu x{c, L, self, 0};
    x.own(rule, (u32)price);
    if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_INN_USED) == 1)
        call(c, self, dll_main_calls.EvtSetHensu, VAR_INN_USED, 2u);
    x.via(set_credit, 0u, x.own(L.MNMF_GetMoney));
}

void MNMF_InnStayPay_body(EeCtx* c, const MapStateLayout& L) {
    pay(c, L, L.at(c, L.MNMF_InnStayPay), 0, L.TownNaibu_ShukuhakuShuri, L.MNMF_InnStayPay_CreditWindow_SetCredit_jal);
}
void MNMF_InnRestPay_body(EeCtx* c, const MapStateLayout& L) {
    pay(c, L, L.at(c, L.MNMF_InnRestPay), 1, L.TownNaibu_Kyukei, L.MNMF_InnRestPay_CreditWindow_SetCredit_jal);
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_inn_funcs[] = {
    {&L.MNMF_InnStayState, 656, layout_entry<L, MNMF_InnStayState_body>},
    {&L.MNMF_InnStayState_3c, 0, layout_entry<L, MNMF_InnStayState_case<0>>},
    {&L.MNMF_InnStayState_cc, 0, layout_entry<L, MNMF_InnStayState_case<1>>},
    {&L.MNMF_InnStayState_10c, 0, layout_entry<L, MNMF_InnStayState_case<2>>},
    {&L.MNMF_InnStayState_1c0, 0, layout_entry<L, MNMF_InnStayState_case<3>>},
    {&L.MNMF_InnStayState_20c, 0, layout_entry<L, MNMF_InnStayState_case<4>>},
    {&L.MNMF_InnStayState_25c, 0, layout_entry<L, MNMF_InnStayState_case<5>>},
    {&L.MNMF_InnRestState, 656, layout_entry<L, MNMF_InnRestState_body>},
    {&L.MNMF_InnRestState_3c, 0, layout_entry<L, MNMF_InnRestState_case<0>>},
    {&L.MNMF_InnRestState_cc, 0, layout_entry<L, MNMF_InnRestState_case<1>>},
    {&L.MNMF_InnRestState_10c, 0, layout_entry<L, MNMF_InnRestState_case<2>>},
    {&L.MNMF_InnRestState_1c0, 0, layout_entry<L, MNMF_InnRestState_case<3>>},
    {&L.MNMF_InnRestState_20c, 0, layout_entry<L, MNMF_InnRestState_case<4>>},
    {&L.MNMF_InnRestState_25c, 0, layout_entry<L, MNMF_InnRestState_case<5>>},
    {&L.MNMF_InnSaveState, 500, layout_entry<L, MNMF_InnSaveState_body>},
    {&L.MNMF_GuestHallSaveState, 476, layout_entry<L, MNMF_GuestHallSaveState_body>},
    {&L.MNMF_MenuWindowsShow, 124, layout_entry<L, MNMF_MenuWindowsShow_body>},
    {&L.MNMF_MenuWindowsHide, 112, layout_entry<L, MNMF_MenuWindowsHide_body>},
    {&L.MNMF_InnStayPriceChk, 68, layout_entry<L, MNMF_InnStayPriceChk_body>},
    {&L.MNMF_InnRestPriceChk, 68, layout_entry<L, MNMF_InnRestPriceChk_body>},
    {&L.MNMF_InnStayPay, 88, layout_entry<L, MNMF_InnStayPay_body>},
    {&L.MNMF_InnRestPay, 88, layout_entry<L, MNMF_InnRestPay_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_inn, "the inn's stay, rest and save states", menu_inn_funcs);

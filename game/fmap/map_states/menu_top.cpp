// The top menus of the hangar, the inn and the guest hall, and the entry
// openers that start the hangar's and the inn's flows. A top state opens
// the shop menu suspended on the first visit and wakes it after the
// countdown, or wakes and brightens it again when an entry's flow comes
// back; then it polls the menu until an entry is chosen or the player
// leaves, with a farewell once anything was done.
#include "game/fmap/map_states/menu_facility_steps.h"

namespace {
using namespace menu_facility;

// Shop-menu kinds and the exit entry of all three top menus.
constexpr u32 KIND_INN = 0, KIND_HANGAR = 3, KIND_HALL = 5;
constexpr u32 EXIT_ENTRY = 5;
constexpr u32 BRIGHT_FULL = 100, BRIGHT_DIM = 50;
// Messages: the welcome of a hangar visit after an entry, the farewells.
constexpr u32 MSG_WELCOME_AGAIN = 1, MSG_HANGAR_BYE = 15, MSG_INN_BYE = 9;
// The guest hall's party pass: the party's slots, its blur, its sound and
// the frames it waits before the menu opens.
constexpr u32 PARTY_SLOTS = 6, HALL_BLUR = 16, SE_HALL_PASS = 297, HALL_WAIT = 40;
constexpr u32 SE_MENU_OPEN = 306;
// The openers' entries 0-4; entry 5 is the exit.
constexpr u32 ENTRIES = 5;

// The shop-menu calls of one top state, each through its own call word.
struct TopCalls {
    const Off& open;        // ShopMenu_Open on the first visit
    const Off& suspend;     // ShopMenu_Suspend(1) while the countdown runs
    const Off& resume;      // ShopMenu_Suspend(0) when a flow comes back
    const Off& brighten;    // ShopMenu_Bright(100) then
    const Off& wake;        // ShopMenu_Suspend(0) of the wake step
    const Off& dim;         // ShopMenu_Bright(50) behind an entry's flow
    const Off& opener;      // the entry opener
    u32 farewell;           // the farewell's message offset
};

TopCalls hangar_calls(const MapStateLayout& L) {
    return {L.MNMF_HangarTop_ShopMenu_Open_jal,      L.MNMF_HangarTop_ShopMenu_Suspend_jal,
            L.MNMF_HangarTop_ShopMenu_Suspend_2_jal, L.MNMF_HangarTop_ShopMenu_Bright_jal,
            L.MNMF_HangarTop_ShopMenu_Suspend_3_jal, L.MNMF_HangarTop_ShopMenu_Bright_2_jal,
            L.MNMF_HangarEntryOpen,                  MSG_HANGAR_BYE};
}
TopCalls inn_calls(const MapStateLayout& L) {
    return {L.MNMF_InnTop_ShopMenu_Open_jal,      L.MNMF_InnTop_ShopMenu_Suspend_jal,
            L.MNMF_InnTop_ShopMenu_Suspend_2_jal, L.MNMF_InnTop_ShopMenu_Bright_jal,
            L.MNMF_InnTop_ShopMenu_Suspend_3_jal, L.MNMF_InnTop_ShopMenu_Bright_2_jal,
            L.MNMF_InnEntryOpen,                  MSG_INN_BYE};
}
TopCalls hall_calls(const MapStateLayout& L) {
    return {L.MNMF_GuestHallTop_ShopMenu_Open_jal,      L.MNMF_GuestHallTop_ShopMenu_Suspend_jal,
            L.MNMF_GuestHallTop_ShopMenu_Suspend_2_jal, L.MNMF_GuestHallTop_ShopMenu_Bright_jal,
            L.MNMF_GuestHallTop_ShopMenu_Suspend_3_jal, L.MNMF_GuestHallTop_ShopMenu_Bright_2_jal,
            L.MNMF_GuestHallEntryOpen,                  MSG_INN_BYE};
}

bool menu_opened(const Menu& x) { return W::menuOpened.get(x.c, x.w) != 0; }
bool counting(const Menu& x) { return W::countdown.get(x.c, x.w) != 0; }

// The wake-up step: the description line under the cursor every frame
// until the countdown runs out, then the step `next`.
void wake_up(const Menu& x, s16 next) {
    x.own(x.L.MNMF_TopMenuHelp, x.w);
    u16 n = (u16)(W::countdown.get(x.c, x.w) - 1);
    W::countdown.set(x.c, x.w, n);
    if (n == 0) x.to_step(next);
}

// A reopened menu takes input again at full brightness.
void resume(const Menu& x, const TopCalls& k) {
    x.via(k.resume, 0u);
    x.via(k.brighten, BRIGHT_FULL);
}

// A fresh menu waits suspended while the countdown runs: step -2, which
// the welcome's step + 1 makes the wake-up step.
void suspend_fresh(const Menu& x, const TopCalls& k) {
    x.via(k.suspend, 1u);
    x.to_step(-2);
}

// The welcome: the message, the menu marked opened, the next step.
void welcome(const Menu& x, u32 offset) {
    x.msg(offset);
    W::menuOpened.set(x.c, x.w, 1);
    x.to_step((s16)(x.step() + 1));
}

// The open step of the hangar's top menu (the pattern's own).
void open_with_credit(const Menu& x, const TopCalls& k, u32 kind, u32 welcome_offset) {
    if (!menu_opened(x)) {
        x.via(k.open, kind, (u32)(s32)W::facility.get(x.c, x.w), WIN_PRIO);
        if (counting(x)) suspend_fresh(x, k);
    } else {
        resume(x, k);
    }
    if (!(x.flags() & F_CREDIT_SHOWN)) x.credit_window(1);
    welcome(x, welcome_offset);
}

// The farewell once anything was done, else straight to the menu's end.
void leave(const Menu& x, const TopCalls& k) {
    if (W::usedEntries.get(x.c, x.w) == 0) {
        x.msg_off();
        x.to_state(ST_END);
        return;
    }
    x.msg(k.farewell);
    x.msg_flag(MSG_FAREWELL, 1);
    x.to_step((s16)(x.step() + 1));
}

// The choosing step: an entry opens its flow behind the dimmed menu;
// cancel or the exit entry closes the menu and leaves.
void choose(const Menu& x, const TopCalls& k) {
    if (x.own<s32>(x.L.MNMF_TopMenuPoll, x.w) != 1) return;
    s32 kind = W::resultKind.get(x.c, x.w);
    u32 entry = (u32)W::resultValue.get(x.c, x.w);
    if (kind == DECIDED && entry != EXIT_ENTRY) {
        x.own(k.opener, x.w, entry);
        x.via(k.dim, BRIGHT_DIM);
    } else if (kind == DECLINED || kind == DECIDED) {
        x.own(x.L.MNMF_TopMenuClose, x.w);
        leave(x, k);
    }
}

// The wake step: input again, and the choice in the same frame.
void wake(const Menu& x, const TopCalls& k, s16 choosing) {
    x.via(k.wake, 0u);
    x.to_step(choosing);
    choose(x, k);
}

// The farewell read: the menu's end.
void goodbye(const Menu& x) {
    if (!x.msg_read()) return;
    x.msg_flag(MSG_FAREWELL, 0);
    x.to_state(ST_END);
}

// ---- The hangar.

void hangar_step(const Menu& x, int k) {
    TopCalls t = hangar_calls(x.L);
    switch (k) {
    case 0: return wake_up(x, 1);
    case 1:
        open_with_credit(x, t, KIND_HANGAR, W::usedEntries.get(x.c, x.w) ? MSG_WELCOME_AGAIN : 0);
        W::modelReload.set(x.c, x.w, 0);
        return;
    case 2: return wake(x, t, 2);
    case 3: return choose(x, t);
    case 4: return goodbye(x);
    }
}

// A top state's dispatch on its step + 1 through the image's jump table;
// a step outside it does nothing.
template <size_t N>
void top_dispatch(const Menu& x, const Off& hi, const Off& lo, const Off* const (&labels)[N],
                  void (*step)(const Menu&, int)) {
    u32 index = (u32)(s32)(x.step() + 1);
    if (index >= N) return ret(x.c, 1);
    int k = jump_case(x, x.L.pair(x.c, hi, lo), index, labels);
    if (k < 0) return jump(x.c, jump_word(x.c, x.L.pair(x.c, hi, lo), index));
    step(x, k);
    ret(x.c, 1);
}

void MNMF_HangarTop_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_HangarTop), arg(c, 0)};
    const Off* const labels[] = {&L.MNMF_HangarTop_44, &L.MNMF_HangarTop_6c, &L.MNMF_HangarTop_fc,
                                 &L.MNMF_HangarTop_110, &L.MNMF_HangarTop_1b8};
    top_dispatch(x, L.MNMF_HangarTopTable_hi, L.MNMF_HangarTopTable_lo, labels, hangar_step);
}
template <int K>
void MNMF_HangarTop_case(EeCtx* c, const MapStateLayout& L) {
    hangar_step({c, L, L.at(c, L.MNMF_HangarTop), arg(c, 0)}, K);
    ret(c, 1);
}

// Entries 0-3 open the unit list in their own mode, entry 4 the pilot
// list; each has its message (the repeated wording once the entry was
// used) and its flow's state.
void hangar_entry(const Menu& x, int k, u32 entry) {
    if (k < 4) x.via(x.L.MNMF_HangarEntryOpen_VREKList_Open_jal, (u32)k, (u32)-1, WIN_PRIO);
    else x.via(x.L.MNMF_HangarEntryOpen_PilotList_Open_jal, 0u, WIN_PRIO);
    x.credit_window(0);
    W::entry.set(x.c, x.w, (u16)entry);
    u32 again = (W::usedEntries.get(x.c, x.w) >> (entry & 15)) & 1;
    x.msg(2 + 2 * (u32)k + again);
    x.to_state((s16)(ST_HANGAR + 1 + k));
}

void MNMF_HangarEntryOpen_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_HangarEntryOpen), arg(c, 0)};
    u32 entry = arg(c, 1);
    if (entry >= ENTRIES) return;
    const Off* const labels[] = {&L.MNMF_HangarEntryOpen_44, &L.MNMF_HangarEntryOpen_50, &L.MNMF_HangarEntryOpen_5c,
                                 &L.MNMF_HangarEntryOpen_68, &L.MNMF_HangarEntryOpen_94};
    u32 table = L.pair(c, L.MNMF_HangarEntryTable_hi, L.MNMF_HangarEntryTable_lo);
    int k = jump_case(x, table, entry, labels);
    if (k < 0) return jump(c, jump_word(c, table, entry));
    hangar_entry(x, k, entry);
}
template <int K>
void MNMF_HangarEntryOpen_case(EeCtx* c, const MapStateLayout& L) {
    hangar_entry({c, L, L.at(c, L.MNMF_HangarEntryOpen), arg(c, 0)}, K, arg(c, 1));
}

// ---- The inn.

// The open step: a visit a stay or rest has ended closes at once with the
// farewell; else the menu opens (reading the inn's prices: a free inn
// shows no credit window) or wakes.
void inn_open(const Menu& x) {
    TopCalls t = inn_calls(x.L);
    if (x.flags() & F_VISIT_OVER) {
        // The choosing step's farewell, which moves on to the goodbye step.
        x.via(x.L.MNMF_InnTop_ShopMenu_Close_jal);
        x.msg(MSG_INN_BYE);
        x.msg_flag(MSG_FAREWELL, 1);
        x.to_step(3);
        return;
    }
    if (!menu_opened(x)) {
        u32 fac = (u32)(s32)W::facility.get(x.c, x.w);
        x.via(t.open, KIND_INN, fac, WIN_PRIO);
        {
            GuestFrame f(x.c, 8);
            u32 prices = f.addr(0);
            x.via(x.L.MNMF_InnTop_TownNaibu_GetYadoyaCredit_jal, fac & 0xFF, prices);
            x.clear(F_NO_CREDIT);
            if ((s32)ld<u32>(x.c, prices) <= 0 && (s32)ld<u32>(x.c, prices + 4) <= 0) x.set(F_NO_CREDIT);
        }
        if (counting(x)) suspend_fresh(x, t);
    } else {
        resume(x, t);
    }
    if (!(x.flags() & F_CREDIT_SHOWN)) x.credit_window(1);
    welcome(x, 0);
}

void inn_step(const Menu& x, int k) {
    TopCalls t = inn_calls(x.L);
    switch (k) {
    case 0: return wake_up(x, 1);
    case 1: return inn_open(x);
    case 2: return wake(x, t, 2);
    case 3: return choose(x, t);
    case 4: return goodbye(x);
    }
}

void MNMF_InnTop_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_InnTop), arg(c, 0)};
    const Off* const labels[] = {&L.MNMF_InnTop_44, &L.MNMF_InnTop_6c, &L.MNMF_InnTop_140, &L.MNMF_InnTop_154,
                                 &L.MNMF_InnTop_200};
    top_dispatch(x, L.MNMF_InnTopTable_hi, L.MNMF_InnTopTable_lo, labels, inn_step);
}
template <int K>
void MNMF_InnTop_case(EeCtx* c, const MapStateLayout& L) {
    inn_step({c, L, L.at(c, L.MNMF_InnTop), arg(c, 0)}, K);
    ret(c, 1);
}

// The inn's entries: stay and rest once their price test passed (the
// menu offers them only then; a failed test leaves the top state as it
// is), saving behind a fade, and the guests' lists.
void inn_entry(const Menu& x, int k, u32 entry) {
    static constexpr s32 MSG[] = {1, 2, -1, 3, 6};
    u32 fac = (u32)(s32)W::facility.get(x.c, x.w);
    switch (k) {
    case 0:
    case 1:
        if (x.own<s32>(k == 0 ? x.L.MNMF_InnStayPriceChk : x.L.MNMF_InnRestPriceChk, fac) == 0) return;
        x.via(x.L.MNMF_InnEntryOpen_Kakunin2_Open_jal, 0u, KAKUNIN_X, KAKUNIN_Y, WIN_PRIO);
        break;
    case 2:
        call(x.c, x.self, addr_of::SWEF_FadeOut, 48u, 1u, 0u);
        break;
    default:
        x.via(x.L.MNMF_InnEntryOpen_MemberList_Open_jal, (u32)(k - 3), WIN_PRIO);
        x.via(x.L.MNMF_InnEntryOpen_ShopMenu_Disp_jal, 0u);
        x.credit_window(0);
        break;
    }
    W::entry.set(x.c, x.w, (u16)entry);
    if (MSG[k] >= 0) x.msg((u32)MSG[k]);
    x.to_state((s16)(ST_INN_STAY + k));
}

void MNMF_InnEntryOpen_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_InnEntryOpen), arg(c, 0)};
    u32 entry = arg(c, 1);
    if (entry >= ENTRIES) return;
    const Off* const labels[] = {&L.MNMF_InnEntryOpen_44, &L.MNMF_InnEntryOpen_64, &L.MNMF_InnEntryOpen_9c,
                                 &L.MNMF_InnEntryOpen_bc, &L.MNMF_InnEntryOpen_c8};
    u32 table = L.pair(c, L.MNMF_InnEntryTable_hi, L.MNMF_InnEntryTable_lo);
    int k = jump_case(x, table, entry, labels);
    if (k < 0) return jump(c, jump_word(c, table, entry));
    inn_entry(x, k, entry);
}
template <int K>
void MNMF_InnEntryOpen_case(EeCtx* c, const MapStateLayout& L) {
    inn_entry({c, L, L.at(c, L.MNMF_InnEntryOpen), arg(c, 0)}, K, arg(c, 1));
}

// ---- The guest hall.

// The party pass: each slot in turn while the first routine answers 1,
// the fourth taking the second's value less the third's.
void party_pass(const Menu& x) {
    const MapStateLayout& L = x.L;
    for (u32 i = 0; i < PARTY_SLOTS; i++) {
        if (x.via<s32>(L.MNMF_GuestHallTop_Unit1_jal, i) != 1) break;
        s32 a = x.via<s32>(L.MNMF_GuestHallTop_Unit2_jal, i);
        s32 b = x.via<s32>(L.MNMF_GuestHallTop_Unit3_jal, i);
        x.via(L.MNMF_GuestHallTop_Unit4_jal, i, (u32)sub32(a, b));
        preempt(x.c);
    }
}

// The open step of the guest hall: no credit window; a fresh menu shows
// the description line's blank and its sound while it waits.
void hall_open(const Menu& x) {
    TopCalls t = hall_calls(x.L);
    if (!menu_opened(x)) {
        x.via(t.open, KIND_HALL, (u32)(s32)W::facility.get(x.c, x.w), WIN_PRIO);
        if (counting(x)) {
            x.via(t.suspend, 1u);
            x.via(x.L.MNMF_GuestHallTop_Describe_jal, (u32)-1, 0u);
            call(x.c, x.self, addr_of::SNDDRV_StartSound, SE_MENU_OPEN);
            x.to_step(-2);
        }
    } else {
        resume(x, t);
    }
    welcome(x, 0);
}

void hall_step(const Menu& x, int k) {
    TopCalls t = hall_calls(x.L);
    switch (k) {
    case 0: return wake_up(x, 3);
    case 1:
        if (menu_opened(x)) return x.to_step(2);
        party_pass(x);
        call(x.c, x.self, addr_of::SWEF_BlurStart, HALL_BLUR);
        call(x.c, x.self, addr_of::SNDDRV_StartSound, SE_HALL_PASS);
        W::hallCountdown.set(x.c, x.w, (s16)HALL_WAIT);
        return x.to_step(1);
    case 2: {
        s16 n = W::hallCountdown.get(x.c, x.w);
        if (n == 0) return x.to_step(2);
        W::hallCountdown.set(x.c, x.w, (s16)(n - 1));
        return;
    }
    case 3: return hall_open(x);
    case 4: return wake(x, t, 4);
    case 5: return choose(x, t);
    case 6: return goodbye(x);
    }
}

void MNMF_GuestHallTop_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_GuestHallTop), arg(c, 0)};
    const Off* const labels[] = {&L.MNMF_GuestHallTop_54,  &L.MNMF_GuestHallTop_7c,  &L.MNMF_GuestHallTop_fc,
                                 &L.MNMF_GuestHallTop_124, &L.MNMF_GuestHallTop_19c, &L.MNMF_GuestHallTop_1b0,
                                 &L.MNMF_GuestHallTop_258};
    top_dispatch(x, L.MNMF_GuestHallTopTable_hi, L.MNMF_GuestHallTopTable_lo, labels, hall_step);
}
template <int K>
void MNMF_GuestHallTop_case(EeCtx* c, const MapStateLayout& L) {
    hall_step({c, L, L.at(c, L.MNMF_GuestHallTop), arg(c, 0)}, K);
    ret(c, 1);
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_top_funcs[] = {
    {&L.MNMF_HangarTop, 504, layout_entry<L, MNMF_HangarTop_body>},
    {&L.MNMF_HangarTop_44, 0, layout_entry<L, MNMF_HangarTop_case<0>>},
    {&L.MNMF_HangarTop_6c, 0, layout_entry<L, MNMF_HangarTop_case<1>>},
    {&L.MNMF_HangarTop_fc, 0, layout_entry<L, MNMF_HangarTop_case<2>>},
    {&L.MNMF_HangarTop_110, 0, layout_entry<L, MNMF_HangarTop_case<3>>},
    {&L.MNMF_HangarTop_1b8, 0, layout_entry<L, MNMF_HangarTop_case<4>>},
    {&L.MNMF_HangarEntryOpen, 252, layout_entry<L, MNMF_HangarEntryOpen_body>},
    {&L.MNMF_HangarEntryOpen_44, 0, layout_entry<L, MNMF_HangarEntryOpen_case<0>>},
    {&L.MNMF_HangarEntryOpen_50, 0, layout_entry<L, MNMF_HangarEntryOpen_case<1>>},
    {&L.MNMF_HangarEntryOpen_5c, 0, layout_entry<L, MNMF_HangarEntryOpen_case<2>>},
    {&L.MNMF_HangarEntryOpen_68, 0, layout_entry<L, MNMF_HangarEntryOpen_case<3>>},
    {&L.MNMF_HangarEntryOpen_94, 0, layout_entry<L, MNMF_HangarEntryOpen_case<4>>},
    {&L.MNMF_InnTop, 576, layout_entry<L, MNMF_InnTop_body>},
    {&L.MNMF_InnTop_44, 0, layout_entry<L, MNMF_InnTop_case<0>>},
    {&L.MNMF_InnTop_6c, 0, layout_entry<L, MNMF_InnTop_case<1>>},
    {&L.MNMF_InnTop_140, 0, layout_entry<L, MNMF_InnTop_case<2>>},
    {&L.MNMF_InnTop_154, 0, layout_entry<L, MNMF_InnTop_case<3>>},
    {&L.MNMF_InnTop_200, 0, layout_entry<L, MNMF_InnTop_case<4>>},
    {&L.MNMF_InnEntryOpen, 308, layout_entry<L, MNMF_InnEntryOpen_body>},
    {&L.MNMF_InnEntryOpen_44, 0, layout_entry<L, MNMF_InnEntryOpen_case<0>>},
    {&L.MNMF_InnEntryOpen_64, 0, layout_entry<L, MNMF_InnEntryOpen_case<1>>},
    {&L.MNMF_InnEntryOpen_9c, 0, layout_entry<L, MNMF_InnEntryOpen_case<2>>},
    {&L.MNMF_InnEntryOpen_bc, 0, layout_entry<L, MNMF_InnEntryOpen_case<3>>},
    {&L.MNMF_InnEntryOpen_c8, 0, layout_entry<L, MNMF_InnEntryOpen_case<4>>},
    {&L.MNMF_GuestHallTop, 680, layout_entry<L, MNMF_GuestHallTop_body>},
    {&L.MNMF_GuestHallTop_54, 0, layout_entry<L, MNMF_GuestHallTop_case<0>>},
    {&L.MNMF_GuestHallTop_7c, 0, layout_entry<L, MNMF_GuestHallTop_case<1>>},
    {&L.MNMF_GuestHallTop_fc, 0, layout_entry<L, MNMF_GuestHallTop_case<2>>},
    {&L.MNMF_GuestHallTop_124, 0, layout_entry<L, MNMF_GuestHallTop_case<3>>},
    {&L.MNMF_GuestHallTop_19c, 0, layout_entry<L, MNMF_GuestHallTop_case<4>>},
    {&L.MNMF_GuestHallTop_1b0, 0, layout_entry<L, MNMF_GuestHallTop_case<5>>},
    {&L.MNMF_GuestHallTop_258, 0, layout_entry<L, MNMF_GuestHallTop_case<6>>},
};
}  // namespace

MAP_STATE_REGISTER(menu_top, "the hangar, inn and guest hall top menus", menu_top_funcs);

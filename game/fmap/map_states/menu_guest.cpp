// Guests joining and leaving the party, at the inn and at the guest hall:
// the guest hall's entry opener, the four join and leave states over the
// member list, the polls and show/hide helpers of the member and pilot
// lists, and the two party changes.
//
// Each flow keeps the member list open from the opener until it returns to
// the top menu: the status button shows the character's status window in
// its place, a choice asks yes or no, a character who may not be taken gets
// a refusal to read, and after a change the faces (and at the guest hall,
// when the party's leader left, the unit models) are loaded anew.
#include "game/fmap/map_states/menu_facility_steps.h"
#include "game/main/core/glb_data.h"

namespace {
using namespace menu_facility;

// Messages.
constexpr u32 MSG_JOIN_LIST = 3, MSG_JOIN_ASK = 4, MSG_JOIN_REFUSED = 5, MSG_LEAVE_LIST = 6, MSG_LEAVE_ASK = 7,
              MSG_LEAVE_REFUSED = 8;
// The inn's description lines back at the lists.
constexpr u32 DESC_JOIN = 52, DESC_LEAVE = 53;
constexpr u32 PARTY_SLOTS = 6;
constexpr u8 SLOT_EMPTY = 0xFF;
// The pad trigger's status button, and the sound of taking it.
constexpr u16 PAD_STATUS = 0x10;
constexpr u32 SE_DECIDE = 253;
// The list's state once a button was taken.
constexpr s32 LIST_DONE = 2;
// The guest hall's entries: save, join, leave.
constexpr u32 ENTRY_SAVE = 2, ENTRY_JOIN = 3, ENTRY_LEAVE = 4;
constexpr u32 FADE_BACK = 48;
constexpr u32 STEPS = 5;

// ---- The list polls and show/hide helpers.

// One list's window routines, each through its call word in the poll.
struct ListPoll {
    const Off &pad_hi, &pad_lo, &get_stat, &get_button, &get_chara, &is_select, &suspend;
};

// 1 with the result in the work record once the list has decided or the
// status button was pressed, else 0.
void list_poll(EeCtx* c, const MapStateLayout& L, u32 self, const ListPoll& p) {
    Menu x{c, L, self, arg(c, 0)};
    if (ld<u16>(c, L.pair(c, p.pad_hi, p.pad_lo)) & PAD_STATUS) {
        W::resultKind.set(c, x.w, STATUS_BUTTON);
        W::resultValue.set(c, x.w, x.via<s32>(p.get_chara));
        x.via(p.suspend, 1u);
        call(c, self, addr_of::SNDDRV_StartSound, SE_DECIDE);
        return ret(c, 1);
    }
    if (x.via<s32>(p.get_stat) != LIST_DONE) return ret(c, 0);
    switch (x.via<s32>(p.get_button)) {
    case 1:
        W::resultKind.set(c, x.w, DECIDED);
        W::resultValue.set(c, x.w, x.via<s32>(p.get_chara));
        W::choosable.set(c, x.w, x.via<s32>(p.is_select) != 0 ? 0 : -1);
        break;
    case 0: W::resultKind.set(c, x.w, DECLINED); break;
    default: W::resultKind.set(c, x.w, -1); break;
    }
    ret(c, 1);
}

void MNMF_MemberListPoll_body(EeCtx* c, const MapStateLayout& L) {
    list_poll(c, L, L.at(c, L.MNMF_MemberListPoll),
              {L.SYS_PadTrg_MemberListPoll_hi, L.SYS_PadTrg_MemberListPoll_lo,
               L.MNMF_MemberListPoll_MemberList_GetStat_jal, L.MNMF_MemberListPoll_MemberList_GetPressButton_jal,
               L.MNMF_MemberListPoll_MemberList_GetCharaNo_jal, L.MNMF_MemberListPoll_MemberList_IsSelect_jal,
               L.MNMF_MemberListPoll_MemberList_Suspend_jal});
}
void MNMF_PilotListPoll_body(EeCtx* c, const MapStateLayout& L) {
    list_poll(c, L, L.at(c, L.MNMF_PilotListPoll),
              {L.SYS_PadTrg_PilotListPoll_hi, L.SYS_PadTrg_PilotListPoll_lo,
               L.MNMF_PilotListPoll_PilotList_GetSata_jal, L.MNMF_PilotListPoll_PilotList_GetPressButton_jal,
               L.MNMF_PilotListPoll_PilotList_GetCharNo_jal, L.MNMF_PilotListPoll_PilotList_IsSelect_jal,
               L.MNMF_PilotListPoll_PilotList_Suspend_jal});
}

// Shows a list taking input with its buttons' guide, or hides it
// (resuming it first when `resume`).
void list_show(const Menu& x, const Off& disp, const Off& suspend, const Off& mode) {
    x.via(disp, 1u);
    x.via(suspend, 0u);
    x.via(mode, 1u);
}
void list_hide(const Menu& x, const Off& disp, const Off& suspend, const Off& mode, bool resume) {
    x.via(disp, 0u);
    if (resume) x.via(suspend, 0u);
    x.via(mode, 2u);
}

void MNMF_MemberListOn_body(EeCtx* c, const MapStateLayout& L) {
    list_show({c, L, L.at(c, L.MNMF_MemberListOn), 0}, L.MNMF_MemberListOn_MemberList_Disp_jal,
              L.MNMF_MemberListOn_MemberList_Suspend_jal, L.MNMF_MemberListOn_MemberList_ButtonMode_jal);
}
void MNMF_PilotListOn_body(EeCtx* c, const MapStateLayout& L) {
    list_show({c, L, L.at(c, L.MNMF_PilotListOn), 0}, L.MNMF_PilotListOn_PilotList_Disp_jal,
              L.MNMF_PilotListOn_PilotList_Suspend_jal, L.MNMF_PilotListOn_PilotList_ButtonMode_jal);
}
void MNMF_MemberListOff_body(EeCtx* c, const MapStateLayout& L) {
    list_hide({c, L, L.at(c, L.MNMF_MemberListOff), 0}, L.MNMF_MemberListOff_MemberList_Disp_jal,
              L.MNMF_MemberListOff_MemberList_Suspend_jal, L.MNMF_MemberListOff_MemberList_ButtonMode_jal,
              arg(c, 1) != 0);
}
void MNMF_PilotListOff_body(EeCtx* c, const MapStateLayout& L) {
    list_hide({c, L, L.at(c, L.MNMF_PilotListOff), 0}, L.MNMF_PilotListOff_PilotList_Disp_jal,
              L.MNMF_PilotListOff_PilotList_Suspend_jal, L.MNMF_PilotListOff_PilotList_ButtonMode_jal, true);
}

void MNMF_StatusCharNo_body(EeCtx* c, const MapStateLayout&) { ret(c, arg(c, 0)); }

// ---- The party changes.

// The party-join service of another module; v0 = the number of characters
// who may still join.
void MNMF_GuestJoin_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_GuestJoin), 0};
    u32 chara = (u32)(s32)arg<s16>(c, 0);
    x.via(L.MNMF_GuestJoin_JoinService_jal, chara, 1u, 0u, 0u, 0u);
    GuestFrame f(c, 32);
    ret(c, x.own<s32>(L.TownNaibu_MakeGuestAddList, f.addr(0), f.addr(16)));
}

void MNMF_GuestLeave_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_GuestLeave), 0};
    x.via(L.MNMF_GuestLeave_LeaveService_jal, (u32)(s32)arg<s16>(c, 0), 1u, 0u, 0u);
}

// ---- The guest hall's entries.

void MNMF_GuestHallEntryOpen_body(EeCtx* c, const MapStateLayout& L) {
    Menu x{c, L, L.at(c, L.MNMF_GuestHallEntryOpen), arg(c, 0)};
    u32 entry = arg(c, 1);
    s32 msg = -1;
    s16 next;
    switch (entry) {
    case ENTRY_SAVE:
        call(c, x.self, addr_of::SWEF_FadeOut, FADE_BACK, 1u, 0u);
        next = ST_HALL_SAVE;
        break;
    case ENTRY_JOIN:
    case ENTRY_LEAVE:
        x.via(L.MNMF_GuestHallEntryOpen_MemberList_Open_jal, entry == ENTRY_JOIN ? 0u : 1u, WIN_PRIO);
        x.via(L.MNMF_GuestHallEntryOpen_ShopMenu_Disp_jal, 0u);
        msg = entry == ENTRY_JOIN ? (s32)MSG_JOIN_LIST : (s32)MSG_LEAVE_LIST;
        next = entry == ENTRY_JOIN ? ST_HALL_JOIN : ST_HALL_LEAVE;
        break;
    default: return;  // the hall's menu offers no other entry
    }
    W::entry.set(c, x.w, (u16)entry);
    if (msg >= 0) x.msg((u32)msg);
    x.to_state(next);
    W::usedEntries.set(c, x.w, (u16)(W::usedEntries.get(c, x.w) | (1u << entry)));
}

// ---- The join and leave flows.

// What tells the four flows apart: their calls of the windows, the message
// character word, the top state and the inn's description lines.
struct Flow {
    u32 self;
    bool inn;
    s16 top;
    const Off &kakunin_open, &kakunin_close, &list_close, &list_refresh, &status_open, &status_close;
    const Off &shop_disp, &shop_refresh, &chara_hi, &chara_lo;
    const Off* describe;  // the inn's description routine, else none
};

#define GUEST_FLOW_CALLS(G)                                                                            \
    L.MNMF_##G##_Kakunin2_Open_jal, L.MNMF_##G##_Kakunin2_Close_jal, L.MNMF_##G##_MemberList_Close_jal,                     \
        L.MNMF_##G##_MemberList_Refresh_jal, L.MNMF_##G##_TMENU_StatusWinOpen_jal, L.MNMF_##G##_TMENU_StatusWinClose_jal,   \
        L.MNMF_##G##_ShopMenu_Disp_jal, L.MNMF_##G##_ShopMenu_Refresh_jal, L.MNMF_MsgInsertPilot_##G##_hi, L.MNMF_MsgInsertPilot_##G##_lo

Flow inn_join(EeCtx* c, const MapStateLayout& L) {
    return {L.at(c, L.MNMF_InnGuestJoinState), true, ST_INN, GUEST_FLOW_CALLS(InnGuestJoinState),
            &L.MNMF_InnGuestJoinState_Describe_jal};
}
Flow hall_join(EeCtx* c, const MapStateLayout& L) {
    return {L.at(c, L.MNMF_GuestHallJoinState), false, ST_HALL, GUEST_FLOW_CALLS(GuestHallJoinState), nullptr};
}
Flow inn_leave(EeCtx* c, const MapStateLayout& L) {
    return {L.at(c, L.MNMF_InnGuestLeaveState), true, ST_INN, GUEST_FLOW_CALLS(InnGuestLeaveState),
            &L.MNMF_InnGuestLeaveState_Describe_jal};
}
Flow hall_leave(EeCtx* c, const MapStateLayout& L) {
    return {L.at(c, L.MNMF_GuestHallLeaveState), false, ST_HALL, GUEST_FLOW_CALLS(GuestHallLeaveState),
            nullptr};
}
#undef GUEST_FLOW_CALLS

// Back to the list: shown with its message (and at the inn, its
// description line), step 0.
s32 list_return(const Menu& x, const Flow& f, u32 list_msg, u32 desc) {
    x.own(x.L.MNMF_MemberListOn, x.w);
    x.msg(list_msg);
    if (f.describe) x.via(*f.describe, desc, 0u);
    x.to_step(0);
    return 1;
}

// Back to the top menu in this frame; the list is closed first when
// `close` (a join that used the list up has closed it already; the guest
// hall closes it again all the same, which does nothing).
s32 top_return(const Menu& x, const Flow& f, bool close) {
    if (close) x.via(f.list_close);
    x.via(f.shop_disp, 1u);
    x.via(f.shop_refresh);
    x.to_state(f.top);
    return 0;
}

// The party's members: the occupied slots from slot 0 on.
u32 party_size(EeCtx* c) {
    u32 n = 0;
    while (n < PARTY_SLOTS && GlbBattleSlot.get(c, n) != SLOT_EMPTY) n++;
    return n;
}

// The status button: the character's status window in the list's place.
s32 open_status(const Menu& x, const Flow& f) {
    s16 chara = (s16)W::resultValue.get(x.c, x.w);
    W::chara.set(x.c, x.w, chara);
    u32 unit = x.own(x.L.MNMF_StatusCharNo, (u32)(s32)chara);
    x.via(f.status_open, unit);
    x.own(x.L.MNMF_MemberListOff, x.w, 1u);
    x.set(F_STATUS_OPEN);
    x.msg_off();
    x.to_step(1);
    return 1;
}

// The status view until the player closes it.
s32 status_view(const Menu& x, const Flow& f, u32 list_msg, u32 desc) {
    x.own(x.L.MNMF_StatusWinFrame, x.w);
    if (W::resultKind.get(x.c, x.w) != DECLINED) return 1;
    x.via(f.status_close);
    x.clear(F_STATUS_OPEN);
    return list_return(x, f, list_msg, desc);
}

// A refusal read to its end: back to the list.
s32 refusal_read(const Menu& x, const Flow& f, u32 list_msg, u32 desc) {
    if (!x.msg_read()) return 1;
    x.msg_flag(MSG_REFUSAL, 0);
    return list_return(x, f, list_msg, desc);
}

// The yes/no answer: 1 yes, 2 no, 0 none yet or another answer.
s32 answer(const Menu& x, const Flow& f) {
    if (x.own<s32>(x.L.MNMF_KakuninPoll, x.w) == 0) return 0;
    x.via(f.kakunin_close);
    s32 a = W::resultKind.get(x.c, x.w);
    return a == DECIDED || a == DECLINED ? a : 0;
}

// The list's choice: the yes/no question, or the refusal when the
// character may not be taken.
s32 choice(const Menu& x, const Flow& f, bool refused, u32 ask, u32 refusal, s16 refused_step, bool name_refused) {
    s16 chara = (s16)W::resultValue.get(x.c, x.w);
    W::chara.set(x.c, x.w, chara);
    u32 m;
    if (refused) {
        x.msg_flag(MSG_REFUSAL, 1);
        m = refusal;
        x.to_step(refused_step);
    } else {
        x.via(f.kakunin_open, 0u, KAKUNIN_X, KAKUNIN_Y, WIN_PRIO);
        m = ask;
        x.to_step(2);
    }
    if (!refused || name_refused) st<u32>(x.c, x.L.pair(x.c, f.chara_hi, f.chara_lo), (u32)(s32)chara);
    x.msg(m);
    return 1;
}

s32 join_step(const Menu& x, const Flow& f, int k) {
    const MapStateLayout& L = x.L;
    EeCtx* c = x.c;
    switch (k) {
    case 0:
        if (x.own<s32>(L.MNMF_MemberListPoll, x.w) == 0) return 1;
        switch (W::resultKind.get(c, x.w)) {
        case DECIDED:
            // The party's size limit comes on top of the list's own marks.
            if (party_size(c) == PARTY_SLOTS) W::choosable.set(c, x.w, -1);
            return choice(x, f, W::choosable.get(c, x.w) < 0, MSG_JOIN_ASK, MSG_JOIN_REFUSED, 4, false);
        case DECLINED: return top_return(x, f, true);
        case STATUS_BUTTON: return open_status(x, f);
        default: return 1;
        }
    case 1: return status_view(x, f, MSG_JOIN_LIST, DESC_JOIN);
    case 2:
        switch (answer(x, f)) {
        case DECIDED:
            if (x.own<s32>(L.MNMF_GuestJoin, (u32)(s32)W::chara.get(c, x.w)) == 0) {
                x.set(F_JOIN_USED_UP);
                x.via(f.list_close);
            } else {
                x.via(f.list_refresh);
            }
            x.own(L.CHARFACE_LoadStart);
            x.to_step(3);
            return 1;
        case DECLINED: return list_return(x, f, MSG_JOIN_LIST, DESC_JOIN);
        default: return 1;
        }
    case 3:
        if (x.own<s32>(L.CHARFACE_IsEndLoad) == 0) return 1;
        if (!(x.flags() & F_JOIN_USED_UP)) return list_return(x, f, MSG_JOIN_LIST, DESC_JOIN);
        x.clear(F_JOIN_USED_UP);
        return top_return(x, f, !f.inn);
    case 4: return refusal_read(x, f, MSG_JOIN_LIST, DESC_JOIN);
    }
    return 1;
}

// After a leave: the list rebuilt, the faces dropped, back to the list.
s32 leave_tail(const Menu& x, const Flow& f) {
    x.via(f.list_refresh);
    x.own(x.L.CHARFACE_DelTexture);
    return list_return(x, f, MSG_LEAVE_LIST, DESC_LEAVE);
}

s32 leave_step(const Menu& x, const Flow& f, int k) {
    const MapStateLayout& L = x.L;
    EeCtx* c = x.c;
    switch (k) {
    case 0:
        if (x.own<s32>(L.MNMF_MemberListPoll, x.w) == 0) return 1;
        switch (W::resultKind.get(c, x.w)) {
        case DECIDED:
            return choice(x, f, W::choosable.get(c, x.w) < 0, MSG_LEAVE_ASK, MSG_LEAVE_REFUSED, 3, true);
        case DECLINED: return top_return(x, f, true);
        case STATUS_BUTTON: return open_status(x, f);
        default: return 1;
        }
    case 1: return status_view(x, f, MSG_LEAVE_LIST, DESC_LEAVE);
    case 2:
        switch (answer(x, f)) {
        case DECIDED: {
            s16 chara = W::chara.get(c, x.w);
            // The party's leader leaving at the guest hall: its unit
            // models are loaded anew before the list comes back.
            if (!f.inn && x.own<s32>(L.MNMF_GetCharaSlot, (u32)(s32)chara) == 0) W::modelReload.set(c, x.w, 1);
            x.own(L.MNMF_GuestLeave, (u32)(s32)chara);
            if (!f.inn && W::modelReload.get(c, x.w) != 0) {
                x.own(L.FMAP_VrekReload);
                x.to_step(4);
                return 1;
            }
            return leave_tail(x, f);
        }
        case DECLINED: return list_return(x, f, MSG_LEAVE_LIST, DESC_LEAVE);
        default: return 1;
        }
    case 3: return refusal_read(x, f, MSG_LEAVE_LIST, DESC_LEAVE);
    case 4:
        if (x.own<s32>(L.FMAP_chkVrekReloadIsEnd) == 0) return 1;
        W::modelReload.set(c, x.w, 0);
        return leave_tail(x, f);
    }
    return 1;
}

// A flow's dispatch on its step through the image's jump table; a step
// outside it does nothing.
void flow_dispatch(const Menu& x, const Flow& f, const Off& table, const Off* const (&labels)[STEPS],
                   s32 (*step)(const Menu&, const Flow&, int)) {
    u32 s = (u32)(s32)x.step();
    if (s >= STEPS) return ret(x.c, 1);
    u32 t = x.L.at(x.c, table);
    int k = jump_case(x, t, s, labels);
    if (k < 0) return jump(x.c, jump_word(x.c, t, s));
    ret(x.c, step(x, f, k));
}

void MNMF_InnGuestJoinState_body(EeCtx* c, const MapStateLayout& L) {
    Flow f = inn_join(c, L);
    const Off* const labels[] = {&L.MNMF_InnGuestJoinState_3c, &L.MNMF_InnGuestJoinState_1a0,
                                 &L.MNMF_InnGuestJoinState_1f8, &L.MNMF_InnGuestJoinState_274,
                                 &L.MNMF_InnGuestJoinState_29c};
    flow_dispatch({c, L, f.self, arg(c, 0)}, f, L.MNMF_InnGuestJoinTable, labels, join_step);
}
void MNMF_GuestHallJoinState_body(EeCtx* c, const MapStateLayout& L) {
    Flow f = hall_join(c, L);
    const Off* const labels[] = {&L.MNMF_GuestHallJoinState_3c, &L.MNMF_GuestHallJoinState_1a0,
                                 &L.MNMF_GuestHallJoinState_1ec, &L.MNMF_GuestHallJoinState_268,
                                 &L.MNMF_GuestHallJoinState_290};
    flow_dispatch({c, L, f.self, arg(c, 0)}, f, L.MNMF_GuestHallJoinTable, labels, join_step);
}
void MNMF_GuestHallLeaveState_body(EeCtx* c, const MapStateLayout& L) {
    Flow f = hall_leave(c, L);
    const Off* const labels[] = {&L.MNMF_GuestHallLeaveState_3c, &L.MNMF_GuestHallLeaveState_14c,
                                 &L.MNMF_GuestHallLeaveState_198, &L.MNMF_GuestHallLeaveState_208,
                                 &L.MNMF_GuestHallLeaveState_230};
    flow_dispatch({c, L, f.self, arg(c, 0)}, f, L.MNMF_GuestHallLeaveTable, labels, leave_step);
}
// The inn's leave tests its step itself (steps 0-3).
void MNMF_InnGuestLeaveState_body(EeCtx* c, const MapStateLayout& L) {
    Flow f = inn_leave(c, L);
    Menu x{c, L, f.self, arg(c, 0)};
    s16 s = x.step();
    ret(c, s >= 0 && s <= 3 ? leave_step(x, f, s) : 1);
}

template <Flow (*F)(EeCtx*, const MapStateLayout&), s32 (*S)(const Menu&, const Flow&, int), int K>
void flow_case(EeCtx* c, const MapStateLayout& L) {
    Flow f = F(c, L);
    ret(c, S({c, L, f.self, arg(c, 0)}, f, K));
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_guest_funcs[] = {
    {&L.MNMF_GuestHallEntryOpen, 240, layout_entry<L, MNMF_GuestHallEntryOpen_body>},
    {&L.MNMF_InnGuestJoinState, 732, layout_entry<L, MNMF_InnGuestJoinState_body>},
    {&L.MNMF_InnGuestJoinState_3c, 0, layout_entry<L, flow_case<inn_join, join_step, 0>>},
    {&L.MNMF_InnGuestJoinState_1a0, 0, layout_entry<L, flow_case<inn_join, join_step, 1>>},
    {&L.MNMF_InnGuestJoinState_1f8, 0, layout_entry<L, flow_case<inn_join, join_step, 2>>},
    {&L.MNMF_InnGuestJoinState_274, 0, layout_entry<L, flow_case<inn_join, join_step, 3>>},
    {&L.MNMF_InnGuestJoinState_29c, 0, layout_entry<L, flow_case<inn_join, join_step, 4>>},
    {&L.MNMF_InnGuestLeaveState, 600, layout_entry<L, MNMF_InnGuestLeaveState_body>},
    {&L.MNMF_GuestHallJoinState, 720, layout_entry<L, MNMF_GuestHallJoinState_body>},
    {&L.MNMF_GuestHallJoinState_3c, 0, layout_entry<L, flow_case<hall_join, join_step, 0>>},
    {&L.MNMF_GuestHallJoinState_1a0, 0, layout_entry<L, flow_case<hall_join, join_step, 1>>},
    {&L.MNMF_GuestHallJoinState_1ec, 0, layout_entry<L, flow_case<hall_join, join_step, 2>>},
    {&L.MNMF_GuestHallJoinState_268, 0, layout_entry<L, flow_case<hall_join, join_step, 3>>},
    {&L.MNMF_GuestHallJoinState_290, 0, layout_entry<L, flow_case<hall_join, join_step, 4>>},
    {&L.MNMF_GuestHallLeaveState, 628, layout_entry<L, MNMF_GuestHallLeaveState_body>},
    {&L.MNMF_GuestHallLeaveState_3c, 0, layout_entry<L, flow_case<hall_leave, leave_step, 0>>},
    {&L.MNMF_GuestHallLeaveState_14c, 0, layout_entry<L, flow_case<hall_leave, leave_step, 1>>},
    {&L.MNMF_GuestHallLeaveState_198, 0, layout_entry<L, flow_case<hall_leave, leave_step, 2>>},
    {&L.MNMF_GuestHallLeaveState_208, 0, layout_entry<L, flow_case<hall_leave, leave_step, 3>>},
    {&L.MNMF_GuestHallLeaveState_230, 0, layout_entry<L, flow_case<hall_leave, leave_step, 4>>},
    {&L.MNMF_PilotListPoll, 208, layout_entry<L, MNMF_PilotListPoll_body>},
    {&L.MNMF_MemberListPoll, 208, layout_entry<L, MNMF_MemberListPoll_body>},
    {&L.MNMF_PilotListOn, 44, layout_entry<L, MNMF_PilotListOn_body>},
    {&L.MNMF_PilotListOff, 44, layout_entry<L, MNMF_PilotListOff_body>},
    {&L.MNMF_MemberListOn, 44, layout_entry<L, MNMF_MemberListOn_body>},
    {&L.MNMF_MemberListOff, 64, layout_entry<L, MNMF_MemberListOff_body>},
    {&L.MNMF_StatusCharNo, 8, layout_entry<L, MNMF_StatusCharNo_body>},
    {&L.MNMF_GuestJoin, 60, layout_entry<L, MNMF_GuestJoin_body>},
    {&L.MNMF_GuestLeave, 44, layout_entry<L, MNMF_GuestLeave_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_guest, "the guest join and leave states", menu_guest_funcs);

// The hangar's change of rides: a pilot from the pilot list, the unit the
// pilot is to ride from the unit list, and the exchange by the town rule;
// a unit without its base parts cannot be ridden, and taking a stocked unit
// while the pilot's unit carries pieces asks first. A change that involves
// the leading character on a map showing the units' models reloads them
// before the closing message.
#include "game/fmap/map_states/menu_hangar_steps.h"

namespace {
using namespace hangar;

constexpr u32 MSG_PILOT_REFUSED = 40, MSG_UNIT_REFUSED = 41, MSG_ASK_STOCK = 35;
constexpr s32 MSG_PILOTS = 10, MSG_PILOTS_AFTER = 11, MSG_UNITS = 12, MSG_DONE = 13, MSG_NO_BASE_PARTS = 14;
constexpr u16 USED_RIDE = 0x10;
// One of these is set while the status window is open, to tell which list the player came from and
// has to return to.
constexpr u16 STATUS_FROM_PILOTS = 0x400, STATUS_FROM_UNITS = 0x800;
constexpr u32 LIST_RIDES = 4;
constexpr s16 MODE_MODELS = 2;
// The message window holds its text until the player goes on.
constexpr u32 MSG_FLAG_WAIT = 0x20600000;
// The same -1 that means no objection elsewhere. It is kept in checkMsg, where S_MESSAGE uses it
// to tell a finished change from a refusal.
constexpr s32 HAS_BASE_PARTS = -1;

// The order is that of the label array in MNMF_RideChangeState_body; the two refusals come last in
// both.
enum : u16 { S_PILOTS, S_STATUS, S_UNITS, S_MESSAGE, S_ASK, S_RELOAD, S_PILOT_REFUSED, S_UNIT_REFUSED, S_COUNT };

// Kinds 1, 2 and 3 each among part words 1-9.
void MNMF_HasBaseParts_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_HasBaseParts);
    // Nine words for the parts, bytes 0 to 35, followed by 16 bytes of counts from byte 36 on.
    // Both areas are filled by the call below.
    GuestFrame f(c, 9 * 4 + 16);
    u32 counts = f.addr(9 * 4);
    call(c, self, L.at(c, L.MNMF_GetPartsList), arg(c, 0), f.addr(0), counts);
    // The counts are bytes indexed by kind. Counts of 1, 1 and 0 for kinds 1 to 3 give 0, as one
    // kind is missing; 1, 2 and 1 give -1.
    bool all = ld<u8>(c, counts + 1) && ld<u8>(c, counts + 2) && ld<u8>(c, counts + 3);
    ret(c, all ? HAS_BASE_PARTS : 0);
}

void MNMF_DoRideChange_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_DoRideChange);
    s32 u = arg<s32>(c, 1);
    // A negative number stands for a stocked unit, stored as the complement of its record: -1 is
    // stock record 0 and -3 is record 2. Numbers from 0 up are passed on unchanged, with stock 0.
    u32 stock = u < 0 ? 1 : 0;
    s16 rec = (s16)(u < 0 ? ~u : u);
    call(c, self, L.at(c, L.TownNaibu_VrekNorikae), arg(c, 0), stock, (u32)(s32)rec);
    ret(c, stock);
}

void MNMF_HasSobiPiece_body(EeCtx* c, const MapStateLayout&) {
    u32 chara = arg(c, 0);
    // Stops at the first entry that counts, so the answer says whether there is such a piece, not
    // how many.
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++)
        if (counted_piece(c, GlbEquipEntry::item.get(c, equip_entry(chara, e)))) return ret(c, 1);
    ret(c, 0);
}

s16 pilot(const Hx& x) { return W::chara.get(x.c, x.w); }
// Read as signed, because a stocked unit is recognised by its negative number.
s16 unit(const Hx& x) { return W::unit.get(x.c, x.w); }
void msg_flag(const Hx& x, u32 on) { x.fn(x.L.set_flag, W::msgWindow.get(x.c, x.w), MSG_FLAG_WAIT, on); }

// Used after a finished change, after the status window and after leaving the unit list. The
// message is 11 once a change has been made, 10 before.
void pilots_again(const Hx& x) {
    x.fn(x.L.MNMF_PilotListOn, x.w);
    x.to(S_PILOTS);
    x.msg(used(x.c, x.w, USED_RIDE) ? MSG_PILOTS_AFTER : MSG_PILOTS);
}
// The pilot list was only hidden while the unit list was open, so it is brought up to date before
// it is shown again.
void lists_refreshed(const Hx& x) {
    x.jal(x.L.hangar_PilotList_Refresh_jal);
    x.jal(x.L.hangar_VREKList_Close_jal);
    x.jal(x.L.hangar_PilotList_Disp_jal, 1);
}

// The bit must be set before the window's state runs, since S_STATUS has no other record of where
// the player came from.
void status_opened(const Hx& x, u16 from) {
    set_bits(x.c, x.w, W::flags, from);
    x.to(S_STATUS);
    x.jal(x.L.hangar_ShopMenu_Disp_jal, 0);
    x.no_msg();
}
void status_closed_back(const Hx& x) {
    x.jal(x.L.hangar_ShopMenu_Disp_jal, 1);
    x.jal(x.L.hangar_ShopMenu_Refresh_jal);
    // Cancelling in the unit list also ends here. The bit is clear at that time, as it is set only
    // when the status window opens from that list and is cleared on the return, so the cancel
    // leads to the pilots.
    if (!(x.flags() & STATUS_FROM_UNITS)) return pilots_again(x);
    clear_bits(x.c, x.w, W::flags, STATUS_FROM_UNITS);
    x.fn(x.L.MNMF_VrekListOn, x.w);
    x.to(S_UNITS);
    x.msg(MSG_UNITS);
}

// The exchange: the leading character's unit changing on a map that shows
// the units' models waits for their reload before the closing message.
void ride_change(const Hx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    set_bits(c, w, W::usedEntries, USED_RIDE);
    // Slot 0 is the leading character. Either side of the exchange can be the one concerned: the
    // pilot, or the character whose unit is taken. Both are looked up before the exchange is made.
    if (x.fn(L.MNMF_GetCharaSlot, (s32)pilot(x)) == 0 || x.fn(L.MNMF_GetCharaSlot, (s32)unit(x)) == 0)
        W::modelReload.set(c, w, 1);
    x.fn(L.MNMF_DoRideChange, (s32)pilot(x), (s32)unit(x));
    // When the models have to be reloaded, the lists are left as they are for now and S_RELOAD
    // refreshes them after the reload has ended.
    if (W::modelReload.get(c, w) == 0 || (s16)W::mode.get(c, w) != MODE_MODELS) lists_refreshed(x);
    else x.fn(L.FMAP_VrekReload);
    // The pilot's number is written to two words of the game's data, the second of them four bytes
    // past its own address pair.
    u32 hi_pilot = L.pair(c, L.MNMF_RidePilot_hi, L.MNMF_RidePilot_lo);
    u32 second = L.pair(c, L.MNMF_RidePilot_hi, L.MNMF_RidePilot_lo2);
    st<u32>(c, hi_pilot, (u32)(s32)pilot(x));
    st<u32>(c, second + 4, (u32)(s32)pilot(x));
    // Stored as well as shown, because S_RELOAD takes its closing message from the game's data and
    // not from a constant.
    st<u32>(c, L.pair(c, L.MNMF_RideEndMsg_hi, L.MNMF_RideEndMsg_lo), (u32)MSG_DONE);
    if (W::modelReload.get(c, w) == 0) {
        x.msg(MSG_DONE);
        x.to(S_MESSAGE);
    } else {
        x.to(S_RELOAD);
    }
    // Set on both ways out, and taken back in S_MESSAGE once the text has been read.
    msg_flag(x, 1);
}

void unit_chosen(const Hx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    W::unit.set(c, w, (s16)x.value());
    // The number is stored before this test because the refusal names the unit.
    if (W::choosable.get(c, w) < 0)
        return refuse_entry(x, L.hangar_VREKList_Bright_jal, L.MNMF_RideChangeState_MsgListOpen_2_jal, MSG_UNIT_REFUSED,
                            (u16)unit(x), S_UNIT_REFUSED);
    s32 base = x.fn(L.MNMF_HasBaseParts, (s32)unit(x));
    // Decides the way back later on: with -1, S_MESSAGE returns to the pilots for another change;
    // with 0, it returns to the unit list for another choice.
    W::checkMsg.set(c, w, (s16)base);
    if (base != HAS_BASE_PARTS) {
        if (W::modelReload.get(c, w) == 0) {
            x.msg(MSG_NO_BASE_PARTS);
            x.to(S_MESSAGE);
        } else {
            x.to(S_RELOAD);
        }
        return msg_flag(x, 1);
    }
    // Asked only if both hold: the chosen unit comes from the stock and the pilot has at least one
    // counted piece. In the other cases the exchange is made at once.
    if (unit(x) < 0 && x.fn(L.MNMF_HasSobiPiece, (s32)pilot(x)) != 0) {
        x.jal(L.hangar_VREKList_Bright_jal, DIMMED);
        GuestFrame f(c, 16);
        // A list of one entry and its end mark, in full words here, unlike the two-byte entries of
        // the parts change.
        st<u32>(c, f.addr(0), (u32)(s32)unit(x));
        st<u32>(c, f.addr(4), NO_ITEM);
        x.jal(L.MNMF_RideChangeState_AskOpen_jal, MSG_ASK_STOCK, f.addr(0));
        return x.to(S_ASK);
    }
    ride_change(x);
}

void ride_state(const Hx& x, u32 state) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    switch (state) {
    case S_PILOTS:
        if (x.fn(L.MNMF_PilotListPoll, w) == 0) return;
        switch (x.kind()) {
        case DECIDED:
            // Stored before the test, since the refusal names the pilot and an accepted choice
            // opens the unit list for that pilot.
            W::chara.set(c, w, (s16)x.value());
            if (W::choosable.get(c, w) < 0)
                return refuse_entry(x, L.hangar_PilotList_Bright_jal, L.MNMF_RideChangeState_MsgListOpen_jal,
                                    MSG_PILOT_REFUSED, (u16)pilot(x), S_PILOT_REFUSED);
            x.jal(L.hangar_VREKList_Open_jal, LIST_RIDES, (s32)pilot(x), 3);
            // Hidden, not closed: the same list is shown again after the change or a cancel.
            x.jal(L.hangar_PilotList_Disp_jal, 0);
            x.msg(MSG_UNITS);
            return x.to(S_UNITS);
        case CANCELLED:
            x.jal(L.hangar_PilotList_Close_jal);
            // The state is changed first, then the step is set to 0 so that the hangar's top menu
            // begins at its start.
            W::state.set(c, w, STATE_HANGAR_TOP);
            return x.to(0);
        case STATUS:
            W::chara.set(c, w, (s16)x.value());
            // The status window takes another number than the pilot list gives, so it is converted
            // first. For a unit, in S_UNITS, the number is passed as it is.
            x.jal(L.hangar_TMENU_StatusWinOpen_jal, x.fn(L.MNMF_StatusCharNo, (s32)pilot(x)));
            x.fn(L.MNMF_PilotListOff, w);
            return status_opened(x, STATUS_FROM_PILOTS);
        }
        return;
    case S_PILOT_REFUSED:
        return refusal_closed(x, L.MNMF_RideChangeState_MsgListStat_jal, L.MNMF_RideChangeState_MsgListClose_jal,
                              L.hangar_PilotList_Bright_jal, L.hangar_PilotList_Suspend_jal, S_PILOTS);
    case S_STATUS:
        if (!status_closed(x)) return;
        // Only the pilots' bit is cleared here; the units' bit is still needed by
        // status_closed_back, which tests and clears it itself.
        clear_bits(c, w, W::flags, STATUS_FROM_PILOTS);
        return status_closed_back(x);
    case S_UNITS:
        if (x.fn(L.MNMF_VrekListPoll, w) == 0) return;
        switch (x.kind()) {
        case DECIDED:
            return unit_chosen(x);
        case CANCELLED:
            x.jal(L.hangar_VREKList_Close_jal);
            return status_closed_back(x);
        case STATUS:
            W::unit.set(c, w, (s16)x.value());
            x.jal(L.hangar_TMENU_StatusWinOpen_jal, (s32)unit(x));
            x.fn(L.MNMF_VrekListOff, w);
            return status_opened(x, STATUS_FROM_UNITS);
        }
        return;
    case S_UNIT_REFUSED:
        return refusal_closed(x, L.MNMF_RideChangeState_MsgListStat_2_jal, L.MNMF_RideChangeState_MsgListClose_2_jal,
                              L.hangar_VREKList_Bright_jal, L.hangar_VREKList_Suspend_jal, S_UNITS);
    case S_ASK:
        if (!window_closed(x, L.MNMF_RideChangeState_AskStat_jal, L.MNMF_RideChangeState_AskClose_jal)) return;
        x.jal(L.hangar_VREKList_Bright_jal, BRIGHT);
        // On a yes the unit list is not woken, because the change closes it. On a no it takes
        // input again and nothing has been changed.
        if (x.kind() == DECIDED) return ride_change(x);
        x.jal(L.hangar_VREKList_Suspend_jal, 0);
        return x.to(S_UNITS);
    case S_RELOAD:
        if (x.fn(L.FMAP_chkVrekReloadIsEnd) == 0) return;
        // Cleared once the wait is over, so that the next change starts without a reload pending.
        W::modelReload.set(c, w, 0);
        lists_refreshed(x);
        x.msg((s32)ld<u32>(c, L.pair(c, L.MNMF_RideEndMsg_reload_hi, L.MNMF_RideEndMsg_reload_lo)));
        return x.to(S_MESSAGE);
    case S_MESSAGE:
        // Status 0 means the player has gone on. Until then the window keeps its text and neither
        // list is woken.
        if (x.fn(L.get_status, W::msgWindow.get(c, w)) != 0) return;
        msg_flag(x, 0);
        if (W::checkMsg.get(c, w) == HAS_BASE_PARTS) return pilots_again(x);
        // The unit list stayed open behind the refusal, so waking it is enough.
        x.jal(L.hangar_VREKList_Suspend_jal, 0);
        x.to(S_UNITS);
        return x.msg(MSG_UNITS);
    }
}

// The labels stand in the order of the states: S_ASK is fifth, so its label 4ac is fifth, and the
// refusals 144 and 414 close the array.
void MNMF_RideChangeState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* labels[S_COUNT] = {&L.MNMF_RideChangeState_3c,  &L.MNMF_RideChangeState_180, &L.MNMF_RideChangeState_20c,
                                  &L.MNMF_RideChangeState_450, &L.MNMF_RideChangeState_4ac, &L.MNMF_RideChangeState_4f8,
                                  &L.MNMF_RideChangeState_144, &L.MNMF_RideChangeState_414};
    u32 self = L.at(c, L.MNMF_RideChangeState);
    run_sub_state(c, L, L.MNMF_RideChangeState_table, labels, [&](u32 w, u32 s) { ride_state({c, L, self, w}, s); });
}

// Runs a single state for a jump to its label, with the work from argument 0, and returns 1.
template <u32 S>
void MNMF_RideChangeState_case_body(EeCtx* c, const MapStateLayout& L) {
    ride_state({c, L, L.at(c, L.MNMF_RideChangeState), arg(c, 0)}, S);
    ret(c, 1);
}

// Besides the state function and its labels, the table holds the three helpers that the states
// call through the layout, so they are reached by address and not as plain C++ calls.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_ride_funcs[] = {
    {&L.MNMF_RideChangeState, 1368, layout_entry<L, MNMF_RideChangeState_body>},
    {&L.MNMF_RideChangeState_3c, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_PILOTS>>},
    {&L.MNMF_RideChangeState_144, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_PILOT_REFUSED>>},
    {&L.MNMF_RideChangeState_180, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_STATUS>>},
    {&L.MNMF_RideChangeState_20c, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_UNITS>>},
    {&L.MNMF_RideChangeState_414, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_UNIT_REFUSED>>},
    {&L.MNMF_RideChangeState_450, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_MESSAGE>>},
    {&L.MNMF_RideChangeState_4ac, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_ASK>>},
    {&L.MNMF_RideChangeState_4f8, 0, layout_entry<L, MNMF_RideChangeState_case_body<S_RELOAD>>},
    {&L.MNMF_HasBaseParts, 80, layout_entry<L, MNMF_HasBaseParts_body>},
    {&L.MNMF_DoRideChange, 72, layout_entry<L, MNMF_DoRideChange_body>},
    {&L.MNMF_HasSobiPiece, 144, layout_entry<L, MNMF_HasSobiPiece_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_ride, "the hangar's change of rides", menu_ride_funcs);

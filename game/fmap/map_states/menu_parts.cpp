// The hangar's parts change: a unit from the unit list, the parts screen
// with its two information windows, a slot, a part from the parts list and
// the change; the same screen offers the automatic set-up. Also the unit
// list's poll, which every hangar flow uses, and the parts list's.
#include "game/fmap/map_states/menu_hangar_steps.h"

namespace {
using namespace hangar;

// MSG_SLOT_HELP is the first of a run of messages: S_SLOT adds the slot cursor to it.
constexpr u32 MSG_NOT_CHOOSABLE = 37, MSG_AUTO_ASK = 36, MSG_SLOT_HELP = 60;
constexpr u16 USED_PARTS = 2;
constexpr s32 MSG_LIST = 4, MSG_LIST_AFTER = 5;
constexpr u32 PAD_STATUS = 0x10;
// The mode of a map that shows the units' models.
constexpr s16 MODE_MODELS = 2;
// Flags bit: the refused change is to be carried out forced.
constexpr u16 FORCE_PENDING = 0x0001;
// MNMF_PartsHenko's refusal that a forced change may override: the pieces
// named in the list come off first. Its other refusals (a forced removal
// would leave the pieces on a part that is gone) are only shown.
constexpr s32 REFUSED_FORCEABLE = 31;
// Neither is played on the spot: S_AUTO_ASK stores both in the work, the sound with its delay.
constexpr u32 SE_AUTO_SET = 256, AUTO_SET_DELAY = 6;
// The stack list the checks fill with the items concerned (0xFFFF ends it).
constexpr u32 ITEM_LIST_WORDS = 32;

// The values index the label array in MNMF_PartsChangeState_body, so a state added or moved here
// must be added or moved there too. S_REFUSED_UNIT stands last in both.
enum : u16 {
    S_LIST, S_STATUS, S_BUILD, S_FADE_IN, S_SLOT, S_PARTS, S_REFUSED_CHANGE, S_FADE_OUT,
    S_WAIT_CLOSE, S_RELOAD, S_BACK, S_AUTO_ASK, S_REFUSED_UNIT, S_COUNT
};

u32 help_rows(EeCtx* c, const MapStateLayout& L, const Off& hi, const Off& lo) { return L.pair(c, hi, lo); }

// Returns 1 when resultKind and resultValue in the work hold something new for the calling state,
// and 0 while the player is still choosing. The help line is refreshed on each call, before the
// input is looked at.
void MNMF_VrekListPoll_body(EeCtx* c, const MapStateLayout& L) {
    Hx x{c, L, L.at(c, L.MNMF_VrekListPoll), arg(c, 0)};
    u32 rows = help_rows(c, L, L.MNMF_TopMenuHelpRow_VrekListPoll_hi, L.MNMF_TopMenuHelpRow_VrekListPoll_lo);
    x.jal(L.MNMF_VrekListPoll_Description_jal, top_menu_help(c, rows, x.w), 0);
    u16 pad = ld<u16>(c, L.pair(c, L.MNMF_PadButtons_VrekListPoll_hi, L.MNMF_PadButtons_VrekListPoll_lo));
    // The status button is read from the pad and comes before the list's own result, so it wins if
    // both arrive in the same call. The list is suspended here and has to be woken when the status
    // window has closed.
    if (pad & PAD_STATUS) {
        W::resultKind.set(c, x.w, STATUS);
        W::resultValue.set(c, x.w, x.jal(L.hangar_VREKList_GetVREKNo_jal));
        x.jal(L.hangar_VREKList_Suspend_jal, 1);
        x.ext(addr_of::SNDDRV_StartSound, SE_DECIDE);
        return ret(c, 1);
    }
    // Only list state 2 carries a button to evaluate; in the others the poll reports nothing.
    if (x.jal(L.hangar_VREKList_GetSata_jal) != 2) return ret(c, 0);
    list_end(x, x.jal(L.hangar_VREKList_GetPressButton_jal), [&] {
        s32 unit = x.jal(L.hangar_VREKList_GetVREKNo_jal);
        // A unit that cannot be selected is still reported, with choosable at -1 instead of 0. The
        // calling state tests for a negative value and shows the refusal, as unit_chosen does in
        // the change of rides.
        W::choosable.set(c, x.w, x.jal(L.hangar_VREKList_IsSelect_jal) != 0 ? 0 : -1);
        return unit;
    });
    ret(c, 1);
}

// There is no ret call here, so the result that S_PARTS tests has to come from list_poll.
void MNMF_PartsListPoll_body(EeCtx* c, const MapStateLayout& L) {
    Hx x{c, L, L.at(c, L.MNMF_PartsListPoll), arg(c, 0)};
    list_poll(x, L.hangar_PartsList_GetStat_jal, L.hangar_PartsList_GetPressButton_jal, L.hangar_PartsList_GetSelectItem_jal);
}

// Message 5 once a parts change has been tried in this visit's used entries, 4 before that.
void back_to_list(const Hx& x) { show_menu(x, used(x.c, x.w, USED_PARTS) ? MSG_LIST_AFTER : MSG_LIST); }
// The default -1 passes no item, for the unit as it stands; S_PARTS passes the item the parts list
// is on, so the values can follow the cursor.
void param_disp(const Hx& x, s32 item = -1) { x.fn(x.L.MNMF_VrekParamDisp, x.w, -1, item); }

// Back from the parts list (or the set-up question) to the slot choice.
void resume_slots(const Hx& x) {
    x.jal(x.L.MNMF_PartsChangeState_ListResume_jal);
    // S_SLOT closes the guide on its way to the parts list and to the set-up question, whatever
    // the flag says. GUIDE_SHOWN remembers that the player had it open, so it is opened again just
    // in that case.
    if (x.flags() & GUIDE_SHOWN) x.jal(x.L.hangar_SosaGuide_Open_jal, 3);
    x.jal(x.L.hangar_VREKList_Suspend_jal, 0);
    x.jal(x.L.hangar_VREKList_ButtonMode_jal, 2);
    x.to(S_SLOT);
}
void close_parts_list(const Hx& x) {
    x.jal(x.L.hangar_PartsList_Close_jal);
    resume_slots(x);
}
// The change is made: the display and the values show the unit's new parts.
void changed(const Hx& x) {
    x.jal(x.L.hangar_VREKDispWindow_Refresh_jal);
    param_disp(x);
    close_parts_list(x);
}

// Carries out the change for the unit, slot and item kept in the work, and returns -1 when it is
// made or the number of the refusal message. The normal call passes the item list and force 0; the
// forced one passes no list and force 1.
s32 henko(const Hx& x, u32 list, u32 force) {
    EeCtx* c = x.c;
    return x.fn(x.L.MNMF_PartsHenko, x.w, (s32)W::unit.get(c, x.w), (s32)W::slot.get(c, x.w), W::partItem.get(c, x.w),
                list, 1, force, 0);
}

// The part chosen in the parts list: checked, then changed; a refusal is
// shown with the items it names and the list comes back after it.
void part_chosen(const Hx& x) {
    EeCtx* c = x.c;
    u32 w = x.w;
    W::partItem.set(c, w, x.value());
    // 32 entries of two bytes each, 64 bytes in all, on the guest's stack for the length of this
    // function.
    GuestFrame f(c, 2 * ITEM_LIST_WORDS);
    u32 list = f.addr(0);
    // The whole list is filled with the end mark first, so it ends properly wherever the check
    // stops writing, and is empty if the check names no item.
    for (u32 k = 0; k < ITEM_LIST_WORDS; k++) st<u16>(c, list + 2 * k, (u16)NO_ITEM);
    s32 m = x.fn(x.L.MNMF_PartsHenkoChk, (s32)W::unit.get(c, w), (s32)W::slot.get(c, w), W::partItem.get(c, w), list);
    W::checkMsg.set(c, w, (s16)m);
    // Cleared for each new attempt, because S_REFUSED_CHANGE reads the flag without clearing it. A
    // bit left from an earlier forced change would force the next refused one as well.
    clear_bits(c, w, W::flags, FORCE_PENDING);
    // Two hurdles: the check and then the change itself, each answering -1 for no objection.
    // USED_PARTS is set between them, so the list's message changes to 5 even if the change is
    // then refused.
    if (m == -1) {
        set_bits(c, w, W::usedEntries, USED_PARTS);
        m = henko(x, list, 0);
        W::checkMsg.set(c, w, (s16)m);
        if (m == -1) return changed(x);
        // Only a refusal by the change itself can be forced. A check that returns 31 skips this
        // block and is shown without the flag, while 31 from henko sets it.
        if (m == REFUSED_FORCEABLE) set_bits(c, w, W::flags, FORCE_PENDING);
    }
    // Both kinds of refusal meet here. The parts list stays open but dimmed under the message,
    // ready for S_REFUSED_CHANGE to brighten it.
    x.jal(x.L.hangar_PartsList_SetBright_jal, DIMMED);
    x.jal(x.L.MNMF_PartsChangeState_MsgListOpen_2_jal, (s32)W::checkMsg.get(c, w), list);
    x.to(S_REFUSED_CHANGE);
}

void parts_state(const Hx& x, u32 state) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    // Read once at the start. A case that lets the unit change during the call must read the work
    // again, as S_SLOT does for the next and previous unit.
    s32 unit = W::unit.get(c, w);
    switch (state) {
    case S_LIST:
        return unit_list(x, L.MNMF_PartsChangeState_MsgListOpen_jal, MSG_NOT_CHOOSABLE, S_REFUSED_UNIT);
    case S_REFUSED_UNIT:
        return refusal_closed(x, L.MNMF_PartsChangeState_MsgListStat_jal, L.MNMF_PartsChangeState_MsgListClose_jal,
                              L.hangar_VREKList_Bright_jal, L.hangar_VREKList_Suspend_jal, S_LIST);
    case S_STATUS:
        if (!status_closed(x)) return;
        x.to(S_LIST);
        x.fn(L.MNMF_VrekListOn, w);
        return back_to_list(x);
    case S_BUILD:
        if (fading(x)) return;
        x.fn(L.FMAP_TaskDispOff);
        // On a map that shows the models, the tasks are put to sleep and the models freed while
        // the parts screen is up. modelReload records this for S_WAIT_CLOSE and S_RELOAD, which
        // undo it; in the other modes it is not set here and those states have nothing to reload.
        if ((s16)W::mode.get(c, w) == MODE_MODELS) {
            x.fn(L.FMAP_TaskSleepOn);
            x.fn(L.FMAP_VrekFree);
            W::modelReload.set(c, w, 1);
        }
        x.jal(L.MNMF_PartsChangeState_InfoWinOpen_jal, unit, 8, 56, 1);
        x.jal(L.MNMF_PartsChangeState_InfoWinOpen_2_jal, unit, 8, 299, 1);
        param_disp(x);
        x.fn(L.MNMF_VrekDispOpen, w, 1);
        fade_in(x);
        // Stays off for the whole parts screen, through its fade-out, until S_RELOAD turns it on
        // again.
        x.fn(L.lf_set_disp_chunk, 0);
        x.jal(L.MNMF_PartsChangeState_Description_jal, MSG_SLOT_HELP, 0);
        x.to(S_FADE_IN);
        return hide_list(x);
    case S_FADE_IN:
        // The slot choice starts only after the fade-in, so input during the fade is not polled
        // here.
        if (!fading(x)) x.to(S_SLOT);
        return;
    case S_SLOT: {
        // The poll is given the address of resultKind inside the work and puts its result there.
        // That is why resultValue and the kind can be read directly afterwards.
        x.jal(L.MNMF_PartsChangeState_InfoWinPoll_jal, w + W::resultKind.off);
        // The first three values share the first help message: value 2 gives cursor -1 and message
        // 60, value 3 gives 0 and again 60, value 5 gives 2 and message 62.
        s32 cursor = W::resultValue.get(c, w) - 3;
        x.jal(L.MNMF_PartsChangeState_Description_2_jal, MSG_SLOT_HELP + (cursor > 0 ? cursor : 0), 0);
        param_disp(x);
        x.fn(L.MNMF_PartsInfoPoll, w);
        switch (x.kind()) {
        case DECIDED:
            // The slot has to be in the work before the parts list opens, since the list is opened
            // for that slot and part_chosen later reads it from there.
            W::slot.set(c, w, (s16)x.value());
            x.jal(L.hangar_PartsList_Open_jal, (s32)W::slot.get(c, w), unit, 3);
            x.jal(L.hangar_SosaGuide_Close_jal);
            x.jal(L.hangar_VREKList_Suspend_jal, 1);
            return x.to(S_PARTS);
        // Only the fade starts here; the windows are still visible and are closed in S_FADE_OUT
        // once the screen is covered.
        case CANCELLED:
            fade_out(x);
            return x.to(S_FADE_OUT);
        // On this screen the status result switches the guide; it does not open the status window
        // as on the unit list, and the state stays the same.
        case STATUS:
            x.fn(L.MNMF_SosaGuideSwitch, w);
            return;
        case NEXT_UNIT:
        case PREV_UNIT:
            // This call gets the work and the unit is read from it again afterwards, not from the
            // local copy made at the top, which still holds the unit shown before.
            x.fn(L.MNMF_VrekDispSetUnit, w);
            x.jal(L.MNMF_PartsChangeState_InfoWinSetUnit_jal, (s32)W::unit.get(c, w));
            x.jal(L.MNMF_PartsChangeState_InfoWinSetUnit_2_jal, (s32)W::unit.get(c, w));
            return param_disp(x);
        case AUTO_SET:
            x.jal(L.MNMF_PartsChangeState_Description_3_jal, MSG_AUTO_ASK, 0);
            x.jal(L.hangar_SosaGuide_Close_jal);
            x.jal(L.hangar_VREKList_Suspend_jal, 1);
            x.jal(L.MNMF_PartsChangeState_AutoAskOpen_jal);
            x.jal(L.MNMF_PartsChangeState_AutoAskOpen_2_jal);
            return x.to(S_AUTO_ASK);
        }
        return;
    }
    case S_PARTS: {
        // The item under the cursor is asked for before the poll, so help text and values follow
        // the cursor even in calls where the player decides nothing.
        s32 item = x.jal(L.hangar_PartsList_GetSelectItem_jal);
        s32 help = x.fn(L.MNMF_GetItemHelpMsg, item);
        x.jal(L.MNMF_PartsChangeState_Description_4_jal, help, 0);
        param_disp(x, item);
        if (x.fn(L.MNMF_PartsListPoll, w) == 0) return;
        s32 k = x.kind();
        // A decision with a negative value names no part and closes the list just as a cancel
        // does. Value 0 and up goes to the check.
        if (k == DECIDED && W::resultValue.get(c, w) >= 0) return part_chosen(x);
        if (k == DECIDED || k == CANCELLED) close_parts_list(x);
        return;
    }
    case S_REFUSED_CHANGE: {
        x.jal(L.MNMF_PartsChangeState_MsgListStat_2_jal, w + W::resultKind.off);
        s32 k = x.kind();
        // Kinds 1 and 2 both end the message; which of them it was plays no part below.
        // FORCE_PENDING alone picks the way on.
        if (k != 1 && k != 2) return;
        x.jal(L.hangar_PartsList_SetBright_jal, BRIGHT);
        x.jal(L.MNMF_PartsChangeState_MsgListClose_2_jal);
        // A refusal that cannot be forced leads back to the parts list, which was never closed, so
        // it needs only its brightness and the information panel back.
        if (!(x.flags() & FORCE_PENDING)) {
            x.jal(L.hangar_PartsInfoPanel_Suspend_jal, 0);
            return x.to(S_PARTS);
        }
        // No item list this time: the one filled by the check lay in part_chosen's stack frame and
        // is gone by now.
        henko(x, 0, 1);
        return changed(x);
    }
    case S_FADE_OUT:
        if (fading(x)) return;
        x.jal(L.MNMF_PartsChangeState_InfoWinClose_jal);
        x.jal(L.MNMF_PartsChangeState_InfoWinClose_2_jal);
        x.fn(L.MNMF_VrekDispClose, w);
        return x.to(S_WAIT_CLOSE);
    case S_WAIT_CLOSE:
        // The display window closes over several calls. The reload is started only after its state
        // has reached 0.
        if (x.jal(L.hangar_VREKDispWindow_GetStat_jal) != 0) return;
        // The order mirrors S_BUILD: the tasks are woken before the reload is asked for.
        if (W::modelReload.get(c, w) != 0) {
            x.fn(L.FMAP_TaskSleepOff);
            x.fn(L.FMAP_VrekReload);
        }
        return x.to(S_RELOAD);
    case S_RELOAD: {
        // Without a reload to wait for, the first call goes straight on. modelReload is cleared
        // below so that the next visit starts without it.
        if (W::modelReload.get(c, w) != 0 && x.fn(L.FMAP_chkVrekReloadIsEnd) == 0) return;
        u32 rows = help_rows(c, L, L.MNMF_TopMenuHelpRow_PartsChangeState_hi, L.MNMF_TopMenuHelpRow_PartsChangeState_lo);
        x.jal(L.MNMF_PartsChangeState_Description_5_jal, top_menu_help(c, rows, w), 0);
        W::modelReload.set(c, w, 0);
        // The display is switched on before the fade-in begins, so the fade uncovers a finished
        // picture.
        x.fn(L.FMAP_TaskDispOn);
        fade_in(x);
        x.fn(L.lf_set_disp_chunk, 1);
        x.fn(L.MNMF_VrekListOn, w);
        // The list is already visible but kept from taking input until S_BACK sees the end of the
        // fade.
        x.jal(L.hangar_VREKList_Suspend_jal, 1);
        x.to(S_BACK);
        return back_to_list(x);
    }
    case S_BACK:
        if (fading(x)) return;
        x.jal(L.hangar_VREKList_Suspend_jal, 0);
        return x.to(S_LIST);
    case S_AUTO_ASK: {
        x.jal(L.MNMF_PartsChangeState_AutoAskStat_jal, w + W::resultKind.off);
        s32 k = x.kind();
        if (k != 1 && k != 2) return;
        x.jal(L.MNMF_PartsChangeState_AutoAskClose_jal);
        x.jal(L.MNMF_PartsChangeState_AutoAskClose_2_jal);
        // Kind 1 is the yes: the parts are set and the values shown anew. Kind 2 changes nothing,
        // and both go back to the slot choice after closing the two windows opened for the
        // question.
        if (k == 1) {
            W::soundDelay.set(c, w, AUTO_SET_DELAY);
            W::sound.set(c, w, SE_AUTO_SET);
            x.fn(L.MNMF_AutoSetParts, w);
            param_disp(x);
        }
        return resume_slots(x);
    }
    }
}

// The labels are listed by state number, not by the number in their names. run_sub_state gets them
// with the table, and the lambda runs the state it hands back on the work it hands back.
void MNMF_PartsChangeState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* labels[S_COUNT] = {
        &L.MNMF_PartsChangeState_40,  &L.MNMF_PartsChangeState_14c, &L.MNMF_PartsChangeState_1b4,
        &L.MNMF_PartsChangeState_268, &L.MNMF_PartsChangeState_284, &L.MNMF_PartsChangeState_3c0,
        &L.MNMF_PartsChangeState_50c, &L.MNMF_PartsChangeState_59c, &L.MNMF_PartsChangeState_5d0,
        &L.MNMF_PartsChangeState_608, &L.MNMF_PartsChangeState_694, &L.MNMF_PartsChangeState_6b4,
        &L.MNMF_PartsChangeState_118};
    u32 self = L.at(c, L.MNMF_PartsChangeState);
    run_sub_state(c, L, L.MNMF_PartsChangeState_table, labels, [&](u32 w, u32 s) { parts_state({c, L, self, w}, s); });
}

// A jump straight to a case label arrives here with the work in argument 0. The state is a
// template argument, so parts_state takes the same way as when the whole function runs.
template <u32 S>
void MNMF_PartsChangeState_case_body(EeCtx* c, const MapStateLayout& L) {
    parts_state({c, L, L.at(c, L.MNMF_PartsChangeState), arg(c, 0)}, S);
    ret(c, 1);
}

// Each label must carry the state it has in the array above: 118 belongs to S_REFUSED_UNIT, the
// last entry there. The two polls at the end are functions of their own.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_parts_funcs[] = {
    {&L.MNMF_PartsChangeState, 1848, layout_entry<L, MNMF_PartsChangeState_body>},
    {&L.MNMF_PartsChangeState_40, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_LIST>>},
    {&L.MNMF_PartsChangeState_118, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_REFUSED_UNIT>>},
    {&L.MNMF_PartsChangeState_14c, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_STATUS>>},
    {&L.MNMF_PartsChangeState_1b4, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_BUILD>>},
    {&L.MNMF_PartsChangeState_268, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_FADE_IN>>},
    {&L.MNMF_PartsChangeState_284, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_SLOT>>},
    {&L.MNMF_PartsChangeState_3c0, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_PARTS>>},
    {&L.MNMF_PartsChangeState_50c, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_REFUSED_CHANGE>>},
    {&L.MNMF_PartsChangeState_59c, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_FADE_OUT>>},
    {&L.MNMF_PartsChangeState_5d0, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_WAIT_CLOSE>>},
    {&L.MNMF_PartsChangeState_608, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_RELOAD>>},
    {&L.MNMF_PartsChangeState_694, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_BACK>>},
    {&L.MNMF_PartsChangeState_6b4, 0, layout_entry<L, MNMF_PartsChangeState_case_body<S_AUTO_ASK>>},
    {&L.MNMF_VrekListPoll, 256, layout_entry<L, MNMF_VrekListPoll_body>},
    {&L.MNMF_PartsListPoll, 124, layout_entry<L, MNMF_PartsListPoll_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_parts, "the hangar's parts change", menu_parts_funcs);

// The hangar's unit name change: a unit from the unit list, then the unit
// name entry behind a fade, and the list again with the new name.
#include "game/fmap/map_states/menu_hangar_steps.h"

namespace {
using namespace hangar;

constexpr u32 MSG_NOT_CHOOSABLE = 39;
constexpr u16 USED_NAME = 8;
constexpr s32 MSG_LIST = 8, MSG_LIST_AFTER = 9;

// Each value is also the index of its label in MNMF_UnitNameState_body, so both orders must stay
// the same. S_REFUSED is fifth in both, although its label, 120, has a lower number than the label
// of S_STATUS.
enum : u16 { S_LIST, S_STATUS, S_START, S_ENTRY, S_REFUSED, S_COUNT };

// Ends both detours from the list, the status window and the name entry. The message follows the
// USED_NAME bit: 8 until a name entry has ended, 9 from then on.
void back_to_list(const Hx& x) {
    x.jal(x.L.hangar_ShopMenu_Disp_jal, 1);
    x.jal(x.L.hangar_ShopMenu_Refresh_jal);
    x.fn(x.L.MNMF_VrekListOn, x.w);
    x.msg(used(x.c, x.w, USED_NAME) ? MSG_LIST_AFTER : MSG_LIST);
    x.to(S_LIST);
}

void name_state(const Hx& x, u32 state) {
    const MapStateLayout& L = x.L;
    switch (state) {
    case S_LIST:
        // The fade is cancelled before it starts, and again once it has
        // finished, before the name entry takes the screen.
        return unit_list(x, L.MNMF_UnitNameState_MsgListOpen_jal, MSG_NOT_CHOOSABLE, S_REFUSED, true);
    case S_REFUSED:
        return refusal_closed(x, L.MNMF_UnitNameState_MsgListStat_jal, L.MNMF_UnitNameState_MsgListClose_jal,
                              L.hangar_VREKList_Bright_jal, L.hangar_VREKList_Suspend_jal, S_LIST);
    case S_STATUS:
        if (status_closed(x)) back_to_list(x);
        return;
    case S_START:
        // The state is entered again on each call until the fade is over, so the displays below
        // are switched off just once.
        if (fading(x)) return;
        x.fn(L.FMAP_TaskDispOff);
        x.ext(addr_of::SWEF_FadeCancel);
        x.fn(L.INPUTVREKNAME_Start, (s32)W::unit.get(x.c, x.w));
        x.fn(L.MNMF_VrekListOff, x.w);
        x.jal(L.hangar_VREKList_Suspend_jal, 1);
        // What is switched off here comes back at the end of S_ENTRY: the chunk and task displays
        // there, the shop menu and the list through back_to_list.
        x.fn(L.lf_set_disp_chunk, 0);
        x.to(S_ENTRY);
        x.jal(L.hangar_ShopMenu_Disp_jal, 0);
        return x.no_msg();
    case S_ENTRY:
        // Whether the name changed or not, the entry counts as made.
        if (x.fn(L.INPUTVREKNAME_IsEnd) == 0) return;
        x.jal(L.hangar_VREKList_Refresh_jal);
        // Has to come before back_to_list, which reads this bit; otherwise the first name entry
        // would still be followed by message 8 instead of 9.
        set_bits(x.c, x.w, W::usedEntries, USED_NAME);
        x.fn(L.FMAP_TaskDispOn);
        fade_in(x);
        x.fn(L.lf_set_disp_chunk, 1);
        return back_to_list(x);
    }
}

void MNMF_UnitNameState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* labels[S_COUNT] = {&L.MNMF_UnitNameState_40, &L.MNMF_UnitNameState_15c, &L.MNMF_UnitNameState_1c0,
                                  &L.MNMF_UnitNameState_20c, &L.MNMF_UnitNameState_120};
    u32 self = L.at(c, L.MNMF_UnitNameState);
    run_sub_state(c, L, L.MNMF_UnitNameState_table, labels, [&](u32 w, u32 s) { name_state({c, L, self, w}, s); });
}

// Entry for one case label: the work comes from argument 0 and the state is fixed by the template
// argument, so name_state runs exactly as it does through the function's own table.
template <u32 S>
void MNMF_UnitNameState_case_body(EeCtx* c, const MapStateLayout& L) {
    name_state({c, L, L.at(c, L.MNMF_UnitNameState), arg(c, 0)}, S);
    ret(c, 1);
}

// The state given to each label here must agree with the label's place in the array above.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_name_funcs[] = {
    {&L.MNMF_UnitNameState, 624, layout_entry<L, MNMF_UnitNameState_body>},
    {&L.MNMF_UnitNameState_40, 0, layout_entry<L, MNMF_UnitNameState_case_body<S_LIST>>},
    {&L.MNMF_UnitNameState_120, 0, layout_entry<L, MNMF_UnitNameState_case_body<S_REFUSED>>},
    {&L.MNMF_UnitNameState_15c, 0, layout_entry<L, MNMF_UnitNameState_case_body<S_STATUS>>},
    {&L.MNMF_UnitNameState_1c0, 0, layout_entry<L, MNMF_UnitNameState_case_body<S_START>>},
    {&L.MNMF_UnitNameState_20c, 0, layout_entry<L, MNMF_UnitNameState_case_body<S_ENTRY>>},
};
}  // namespace

MAP_STATE_REGISTER(menu_name, "the hangar's unit name change", menu_name_funcs);

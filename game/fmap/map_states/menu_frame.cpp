// The map menu's frame: the task body that runs the facility states, the
// first and last states, and the wrappers over the town's windows that the
// facility states poll.
#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = MNMF_MapMenuWork;

// What a window poll leaves in the work record.
constexpr s32 DECIDED = 1, DECLINED = 2, OTHER = -1, DETAIL_TOGGLE = 3, DETAIL_KEY_UP = 1002, DETAIL_KEY_DOWN = 1003;
constexpr s16 ST_BUY = 9, ST_GUEST_HALL = 17;
constexpr u16 F_NO_CREDIT = 0x10, F_CLOSED = 0x20, F_KEEP_VAR = 0x80, F_DETAIL_SHOWN = 0x1000, F_CREDIT_SHOWN = 0x4000;
// The pad bits of the buying list's item detail window: triangle toggles
// it, and up or L2 (else down or R2) go to its key routine.
constexpr u16 PAD_DETAIL = 0x10, PAD_DETAIL_KEYS = 0x5003, PAD_DETAIL_UP = 0x1001;
// The event variable the end state marks with -1 as the visit ends.
constexpr u32 VAR_FACILITY = 18;

u32 task_cell(EeCtx* c, const MapStateLayout& L) {
    return L.pair(c, L.MNMF_MapMenuTaskRec_hi, L.MNMF_MapMenuTaskRec_lo);
}

// Runs the current state's routine until one says the frame's work is done
// (1); any other answer runs the state that is current then, at once. Then
// the delayed sound counts down, unless the end state has deleted the task
// and with it the work record.
void MNMF_MapMenuTask_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuTask);
    u32 rec = arg(c, 0);
    u32 table = L.pair(c, L.MNMF_StateTable_hi, L.MNMF_StateTable_lo);
    u32 w = SYS_TaskRec::work.get(c, rec);
    for (;;) {
        u32 routine = ld<u32>(c, table + 4 * (u32)(s32)W::state.get(c, w));
        if (call<s32>(c, self, routine, w) == 1) break;
        w = SYS_TaskRec::work.get(c, rec);
    }
    if (ld<u32>(c, task_cell(c, L)) == 0) return;
    s16 delay = W::soundDelay.get(c, w);
    if (delay == 0) return;
    W::soundDelay.set(c, w, (s16)(delay - 1));
    if (delay == 1) call(c, self, addr_of::SNDDRV_StartSound, (u32)W::sound.get(c, w));
}

// The yes/no window: 0 while it has not been answered, else 1 with the
// answer (1 yes, 2 no or cancelled) in the s32 at `answer` of the record.
struct ConfirmWords {
    const Off &stat, &button, &cursor;
};
void confirm_poll(EeCtx* c, const MapStateLayout& L, u32 self, const ConfirmWords& k, Field<s32> answer) {
    u32 w = arg(c, 0);
    if (call<s32>(c, self, L.call_target(c, k.stat)) != 2) return ret(c, 0);
    s32 kind = DECLINED;
    if (call<s32>(c, self, L.call_target(c, k.button)) == 1 && call<s32>(c, self, L.call_target(c, k.cursor)) == 0)
        kind = DECIDED;
    answer.set(c, w, kind);
    ret(c, 1);
}

void MNMF_KakuninPoll_body(EeCtx* c, const MapStateLayout& L) {
    confirm_poll(c, L, L.at(c, L.MNMF_KakuninPoll),
                 {L.MNMF_KakuninPoll_GetStat_jal, L.MNMF_KakuninPoll_GetPressButton_jal,
                  L.MNMF_KakuninPoll_GetCursorPos_jal},
                 W::resultKind);
}

// The same for the game-system menu, whose work keeps the answer at +12.
void MNMF_GSysKakuninPoll_body(EeCtx* c, const MapStateLayout& L) {
    confirm_poll(c, L, L.at(c, L.MNMF_GSysKakuninPoll),
                 {L.MNMF_GSysKakuninPoll_GetStat_jal, L.MNMF_GSysKakuninPoll_GetPressButton_jal,
                  L.MNMF_GSysKakuninPoll_GetCursorPos_jal},
                 MNMF_GSysMenuWork::answer);
}

// State 0: the windows' initialisations, then the menu kind's first state
// in the same frame. The guest hall's top (state 17) keeps the description
// line as it is.
void MNMF_MapMenuInit_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuInit);
    u32 w = arg(c, 0);
    s16 step = W::step.get(c, w);
    if (step == 0) {
        for (const Off* init : {&L.MNMF_MapMenuInit_Init1_jal, &L.MNMF_MapMenuInit_Init2_jal, &L.MNMF_MapMenuInit_Init3_jal,
                                &L.MNMF_MapMenuInit_Init4_jal, &L.MNMF_MapMenuInit_Init5_jal,
                                &L.MNMF_MapMenuInit_TMENU_StatusWinInit_jal, &L.MNMF_MapMenuInit_Init7_jal})
            call(c, self, L.call_target(c, *init));
        W::step.set(c, w, step = 1);
    }
    if (step != 1) return ret(c, 1);
    u32 firsts = L.pair(c, L.MNMF_FirstStateTable_hi, L.MNMF_FirstStateTable_lo);
    s16 first = (s16)ld<u16>(c, firsts + 2 * (u32)(s32)W::menuKind.get(c, w));
    if (first != ST_GUEST_HALL) call(c, self, L.call_target(c, L.MNMF_MapMenuInit_Describe_jal), (u32)-1, 0u);
    W::msgWindow.set(c, w, 1);
    W::countdown.set(c, w, 8);
    W::menuOpened.set(c, w, 0);
    W::step.set(c, w, 0);
    W::state.set(c, w, first);
    ret(c, 0);
}

// State 1: the closing calls in one frame, the task's deletion in the next.
void MNMF_MapMenuEnd_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuEnd);
    u32 w = arg(c, 0);
    s16 step = W::step.get(c, w);
    if (step == 0) {
        u16 flags = W::flags.get(c, w);
        if (!(flags & F_CLOSED)) call(c, self, L.call_target(c, L.MNMF_MapMenuEnd_Closing_jal));
        if (!(flags & F_KEEP_VAR)) call(c, self, dll_main_calls.EvtSetHensu, VAR_FACILITY, (u32)-1);
        if (W::mode.get(c, w) == 2) call(c, self, L.at(c, L.FMAP_DisebleKorijyon));
        W::step.set(c, w, 1);
    } else if (step == 1) {
        call(c, self, addr_of::SYS_DelTask, ld<u32>(c, task_cell(c, L)));
        // The pointer is cleared through the store's own low half.
        st<u32>(c, L.pair(c, L.MNMF_MapMenuTaskRec_hi, L.MNMF_MapMenuTaskRec_clr), 0);
    }
    ret(c, 1);
}

// The description message of an item: usable items, equipment pieces and
// the two groups of unit parts have their runs of messages; an empty list
// row (0xFFFF) or a negative number has none.
void MNMF_GetItemHelpMsg_body(EeCtx* c, const MapStateLayout&) {
    s32 item = (s32)arg(c, 0);
    if (item < 0 || item == 0xFFFF) return ret(c, -1);
    u32 rec = GlbItemRec::at((u32)item);
    s32 index = GlbItemRec::index.get(c, rec);
    switch (GlbItemRec::itemClass.get(c, rec)) {
    case 0: return ret(c, 113 + index);
    case 1: return ret(c, 205 + index);
    }
    ret(c, GlbPartsRec::kind.get(c, GlbPartsRec::at((u32)index)) < 6 ? 412 + index : 329 + index);
}

// The top menu's description line for the entry under the cursor; entry 5
// stands for the menu kind's own last entry. Gives the (replaced) entry.
void MNMF_TopMenuHelp_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_TopMenuHelp);
    u32 w = arg(c, 0);
    s32 cursor = call<s32>(c, self, L.call_target(c, L.MNMF_TopMenuHelp_ShopMenu_GetCurosrPos_jal));
    u32 row = 8 * (u32)(s32)W::menuKind.get(c, w);
    if (cursor == 5) cursor = (s32)ld<u32>(c, L.pair(c, L.MNMF_TopMenuHelpRow_hi, L.MNMF_TopMenuHelpRow_replace_lo) + row);
    u32 msgs = ld<u32>(c, L.pair(c, L.MNMF_TopMenuHelpRow_hi, L.MNMF_TopMenuHelpRow_lo) + row);
    s16 msg = (s16)ld<u16>(c, msgs + 2 * (u32)cursor);
    call(c, self, L.call_target(c, L.MNMF_TopMenuHelp_Describe_jal), (u32)(s32)msg, 0u);
    ret(c, cursor);
}

// The top menu: 0 until the shop menu is in its choosing state with a button
// pressed, then 1 with the decision (1 and the entry, 2 cancelled, -1 any
// other button).
void MNMF_TopMenuPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_TopMenuPoll);
    u32 w = arg(c, 0);
    s32 cursor = call<s32>(c, self, L.at(c, L.MNMF_TopMenuHelp), w);
    if (call<s32>(c, self, L.call_target(c, L.MNMF_TopMenuPoll_ShopMenu_GetSata_jal)) != 2) return ret(c, 0);
    s32 button = call<s32>(c, self, L.call_target(c, L.MNMF_TopMenuPoll_ShopMenu_GetPressButton_jal));
    if (button == 1) {
        W::resultValue.set(c, w, cursor);
        W::resultKind.set(c, w, DECIDED);
    } else {
        W::resultKind.set(c, w, button == 0 ? DECLINED : OTHER);
    }
    ret(c, 1);
}

// A button in the list: 1 and the item for a choice, 2 cancelled, -1 any
// other button. Browsing the buying list of the kind that offers the item
// detail window, the pad gives 3 (toggle the window) or 1002/1003 (keys for
// it); those wake the list again at once.
void MNMF_ItemListPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_ItemListPoll);
    u32 w = arg(c, 0);
    s32 stat = call<s32>(c, self, L.call_target(c, L.MNMF_ItemListPoll_ItemList_GetStat_jal));
    s32 button = -1;
    if (stat == 3) button = call<s32>(c, self, L.call_target(c, L.MNMF_ItemListPoll_ItemList_GetPressButton_jal));
    if (stat == 2 || (stat == 3 && button == 1)) {
        W::resultKind.set(c, w, DECIDED);
        W::resultValue.set(c, w, call<s32>(c, self, L.call_target(c, L.MNMF_ItemListPoll_ItemList_GetItemNo_jal)));
        return ret(c, 1);
    }
    if (stat == 3) {
        W::resultKind.set(c, w, button == 0 ? DECLINED : OTHER);
        return ret(c, 1);
    }
    if (W::menuKind.get(c, w) != 1 || W::state.get(c, w) != ST_BUY) return ret(c, 0);
    u16 trg = ld<u16>(c, L.pair(c, L.SYS_PadTrg_ItemListPoll_hi, L.SYS_PadTrg_ItemListPoll_lo));
    if (trg & PAD_DETAIL) {
        W::resultKind.set(c, w, DETAIL_TOGGLE);
    } else {
        u16 pad = trg | ld<u16>(c, L.pair(c, L.SYS_PadRep_ItemListPoll_hi, L.SYS_PadRep_ItemListPoll_lo));
        if (!(pad & PAD_DETAIL_KEYS)) return ret(c, 0);
        W::resultKind.set(c, w, (pad & PAD_DETAIL_UP) ? DETAIL_KEY_UP : DETAIL_KEY_DOWN);
    }
    call(c, self, L.call_target(c, L.MNMF_ItemListPoll_ItemList_SuspendOff_jal), 0u);
    ret(c, 1);
}

// The quantity selection: 2 once the list went back to browsing, else as
// the list's buttons answer (1 with the quantity).
void MNMF_ItemNumPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_ItemNumPoll);
    u32 w = arg(c, 0);
    s32 stat = call<s32>(c, self, L.call_target(c, L.MNMF_ItemNumPoll_ItemList_GetStat_jal));
    if (stat == 1) {
        W::resultKind.set(c, w, DECLINED);
        return ret(c, 1);
    }
    if (stat != 3) return ret(c, 0);
    s32 button = call<s32>(c, self, L.call_target(c, L.MNMF_ItemNumPoll_ItemList_GetPressButton_jal));
    if (button == 1) {
        W::resultKind.set(c, w, DECIDED);
        W::resultValue.set(c, w, call<s32>(c, self, L.call_target(c, L.MNMF_ItemNumPoll_ItemList_GetItemNum_jal)));
    } else {
        W::resultKind.set(c, w, button == 0 ? DECLINED : OTHER);
    }
    ret(c, 1);
}

// The credit window shows only in mode 1 at a facility that has one; the
// shown flag follows the request either way, so the top states ask once.
bool credit_window_here(EeCtx* c, u32 w) { return W::mode.get(c, w) == 1 && !(W::flags.get(c, w) & F_NO_CREDIT); }

void MNMF_CreditWindowSwitch_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_CreditWindowSwitch);
    u32 w = arg(c, 0);
    if (arg(c, 1) == 1) {
        W::flags.set(c, w, W::flags.get(c, w) | F_CREDIT_SHOWN);
        if (!credit_window_here(c, w)) return;
        call(c, self, L.call_target(c, L.MNMF_CreditWindowSwitch_CreditWindow_Open_jal), 0u, 3u);
        u32 money = call<u32>(c, self, L.at(c, L.MNMF_GetMoney));
        call(c, self, L.call_target(c, L.MNMF_CreditWindowSwitch_CreditWindow_SetCredit_jal), 0u, money);
    } else {
        W::flags.set(c, w, W::flags.get(c, w) & ~F_CREDIT_SHOWN);
        if (credit_window_here(c, w))
            call(c, self, L.call_target(c, L.MNMF_CreditWindowSwitch_CreditWindow_Close_jal), 0u);
    }
}

// Opens the item detail window over the list (which dims, as the credit
// window does) or closes it and brightens them again.
void MNMF_ItemDetailSwitch_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_ItemDetailSwitch);
    u32 w = arg(c, 0);
    u16 flags = W::flags.get(c, w);
    if (arg(c, 1) == 1) {
        if (!(flags & F_DETAIL_SHOWN))
            call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_DetailOpen_jal), arg(c, 2) & 0xFFFF, 256u, 224u, 250u);
        call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_ItemList_SetBright_jal), 50u);
        call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_CreditWindow_SetBright_jal), 0u, 50u);
        W::flags.set(c, w, W::flags.get(c, w) | F_DETAIL_SHOWN);
    } else {
        if (flags & F_DETAIL_SHOWN) call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_DetailClose_jal));
        call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_CreditWindow_SetBright_2_jal), 0u, 100u);
        call(c, self, L.call_target(c, L.MNMF_ItemDetailSwitch_ItemList_SetBright_2_jal), 100u);
        W::flags.set(c, w, W::flags.get(c, w) & ~F_DETAIL_SHOWN);
    }
}

// Closes the top menu (and the credit window with it) and runs the closing
// routine, so that the end state need not.
void MNMF_TopMenuClose_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_TopMenuClose);
    u32 w = arg(c, 0);
    call(c, self, L.call_target(c, L.MNMF_TopMenuClose_ShopMenu_Close_jal));
    if (credit_window_here(c, w)) call(c, self, L.call_target(c, L.MNMF_TopMenuClose_CreditWindow_Close_jal), 0u);
    call(c, self, L.call_target(c, L.MNMF_TopMenuClose_Closing_jal));
    W::flags.set(c, w, W::flags.get(c, w) | F_CLOSED);
}

void MNMF_GetMoney_body(EeCtx* c, const MapStateLayout&) { ret(c, GlbMoney.get(c)); }

template <const MapStateLayout& L>
constexpr LayoutFunc menu_frame_funcs[] = {
    {&L.MNMF_MapMenuTask, 144, layout_entry<L, MNMF_MapMenuTask_body>},
    {&L.MNMF_MapMenuInit, 228, layout_entry<L, MNMF_MapMenuInit_body>},
    {&L.MNMF_MapMenuEnd, 172, layout_entry<L, MNMF_MapMenuEnd_body>},
    {&L.MNMF_GetItemHelpMsg, 136, layout_entry<L, MNMF_GetItemHelpMsg_body>},
    {&L.MNMF_TopMenuPoll, 136, layout_entry<L, MNMF_TopMenuPoll_body>},
    {&L.MNMF_TopMenuHelp, 124, layout_entry<L, MNMF_TopMenuHelp_body>},
    {&L.MNMF_KakuninPoll, 116, layout_entry<L, MNMF_KakuninPoll_body>},
    {&L.MNMF_GSysKakuninPoll, 116, layout_entry<L, MNMF_GSysKakuninPoll_body>},
    {&L.MNMF_ItemListPoll, 252, layout_entry<L, MNMF_ItemListPoll_body>},
    {&L.MNMF_ItemNumPoll, 120, layout_entry<L, MNMF_ItemNumPoll_body>},
    {&L.MNMF_CreditWindowSwitch, 140, layout_entry<L, MNMF_CreditWindowSwitch_body>},
    {&L.MNMF_ItemDetailSwitch, 160, layout_entry<L, MNMF_ItemDetailSwitch_body>},
    {&L.MNMF_TopMenuClose, 96, layout_entry<L, MNMF_TopMenuClose_body>},
    {&L.MNMF_GetMoney, 16, layout_entry<L, MNMF_GetMoney_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_frame, "the map menu's frame", menu_frame_funcs);

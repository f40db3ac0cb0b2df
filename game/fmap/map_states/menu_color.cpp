// The hangar's colour change: a unit from the unit list, one of its colour
// slots in the colour window, a colour from the colour list, written into
// the unit record at once; and the rule of which slots take a colour.
#include "game/fmap/map_states/menu_hangar_steps.h"

namespace {
using namespace hangar;

// Slots run from 0 to 10, so 11 is free to mean all of them. Slots 0-5 are part words, 6 and 7 the
// two kind groups, and 8-10 mounted pieces.
constexpr u32 ALL_SLOTS = 11, OWN_SLOTS = 11, PART_SLOTS = 6;
constexpr u32 MSG_NOT_CHOOSABLE = 38, MSG_COLOUR_HELP = 67;
constexpr u16 USED_COLOUR = 4;
constexpr s32 MSG_LIST = 6, MSG_LIST_AFTER = 7;
constexpr u32 PAD_STATUS = 0x10, PAD_L1 = 0x04, PAD_R1 = 0x08;

// The order must match the label array in MNMF_ColorChangeState_body, which is indexed by these
// values and sized by S_COUNT.
enum : u16 { S_LIST, S_STATUS, S_BUILD, S_FADE_IN, S_SLOT, S_COLOUR, S_FADE_OUT, S_WAIT_CLOSE, S_BACK, S_REFUSED, S_COUNT };

// A unit's counted piece mounted at `place` (own units only: stock records
// carry no equipment).
void MNMF_HasSobiPieceAt_body(EeCtx* c, const MapStateLayout&) {
    u32 chara = arg(c, 0), place = arg(c, 1) & 0xFFFF;
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        u32 a = equip_entry(chara, e);
        // Both tests must hold for the same entry; an item that counted_piece turns down does not
        // make its place taken.
        if (counted_piece(c, GlbEquipEntry::item.get(c, a)) && GlbEquipEntry::pos.get(c, a) == place) return ret(c, 1);
    }
    ret(c, 0);
}

// Group 0: a part of kind 7, 9, 11 or 12 among part words 1-9; group 1:
// kind 8 or 10. Other groups have none.
void MNMF_HasPartsKindGroup_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_HasPartsKindGroup);
    s32 u = arg<s32>(c, 0);
    u32 g = arg(c, 1);
    // Nine 4-byte part words, then 16 count bytes indexed by kind, 52 bytes together. The count
    // for kind 12 is at byte 36 + 12 = 48.
    GuestFrame f(c, 9 * 4 + 16);
    u32 words = f.addr(0), counts = f.addr(9 * 4);
    call(c, self, L.at(c, L.MNMF_GetPartsList), (u32)u, words, counts);
    auto k = [&](u32 kind) { return ld<u8>(c, counts + kind) != 0; };
    if (g == 0) return ret(c, k(7) || k(9) || k(11) || k(12) ? 1 : 0);
    if (g == 1) return ret(c, k(8) || k(10) ? 1 : 0);
    ret(c, 0);
}

// Stores the colour in the slot (or, for slot 11, in every slot) whose
// part or piece is present; a stocked unit has slots 0-7 only.
void MNMF_SetUnitColor_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_SetUnitColor);
    s32 u = arg<s32>(c, 0);
    u32 slot = arg(c, 1);
    // Only the low byte of the colour is kept, as each slot stores one byte.
    u8 colour = (u8)arg(c, 2);
    u32 count = 1;
    // Slot 11 becomes a run over slots 0-10; any other number is tried once.
    if (slot == ALL_SLOTS) count = OWN_SLOTS, slot = 0;
    // A negative unit number means a stocked unit, whose record and colour array are different
    // ones.
    bool stock = u < 0;
    u32 rec = unit_record(u);
    u32 colours = stock ? GlbStockVrekRec::colours.at(rec) : GlbVrekRec::colours.at(rec);
    auto group = [&](u32 g) { return call<s32>(c, self, L.at(c, L.MNMF_HasPartsKindGroup), (u32)u, g) != 0; };
    // Presence is tested slot by slot, so colouring everything leaves absent parts untouched.
    // Slots 8-10 ask for mounting places 2-4, for example slot 9 for place 3. For a stocked unit
    // they are never present, which keeps the write inside its eight slots, and a number above 11
    // writes nothing.
    for (u32 n = 0; n < count; n++, slot++) {
        bool present = false;
        if (slot < PART_SLOTS) present = part_word(c, u, slot) != NO_ITEM;
        else if (slot == 6) present = group(0);
        else if (slot == 7) present = group(1);
        else if (slot <= 10 && !stock)
            present = call<s32>(c, self, L.at(c, L.MNMF_HasSobiPieceAt), (u32)u, slot - 6) != 0;
        if (present) st<u8>(c, colours + slot, colour);
    }
}

// The colour window: the status button, then L1 and R1 (the unit before or
// after) come first; else the window's own answer once it has finished.
void MNMF_ColorWindowPoll_body(EeCtx* c, const MapStateLayout& L) {
    // Returns 1 with the result kind set when there is an answer. If several buttons are down the
    // first test wins: 0x14 counts as the status button, not L1.
    Hx x{c, L, L.at(c, L.MNMF_ColorWindowPoll), arg(c, 0)};
    u16 pad = ld<u16>(c, L.pair(c, L.MNMF_PadButtons_ColorWindowPoll_hi, L.MNMF_PadButtons_ColorWindowPoll_lo));
    s32 r = 0;
    if (pad & PAD_STATUS) r = STATUS;
    else if (pad & PAD_L1) r = NEXT_UNIT;
    else if (pad & PAD_R1) r = PREV_UNIT;
    // A button answer skips the window's own poll for this frame and leaves the result value
    // unwritten, so the caller must go by the kind alone.
    if (r) {
        W::resultKind.set(c, x.w, r);
        x.jal(L.hangar_ColorWindow_Suspend_jal, 0);
        return ret(c, 1);
    }
    list_poll(x, L.hangar_ColorWindow_GetStat_jal, L.hangar_CorlorWindow_GetPressButton_jal, L.hangar_ColorWindow_GetCursorPos_jal);
}

// Has no pad test of its own, so the status, L1 and R1 handling of the colour window does not
// apply while a colour is being picked.
void MNMF_ColorListPoll_body(EeCtx* c, const MapStateLayout& L) {
    Hx x{c, L, L.at(c, L.MNMF_ColorListPoll), arg(c, 0)};
    list_poll(x, L.hangar_ColorList_GetStat_jal, L.hangar_ColorList_GetPressButton_jal, L.hangar_ColorList_GetCursorPos_jal);
}

// The text differs once a colour has been set; S_COLOUR sets that bit when a choice is decided.
void back_to_list(const Hx& x) { show_menu(x, used(x.c, x.w, USED_COLOUR) ? MSG_LIST_AFTER : MSG_LIST); }

// Does one frame of a sub-state. From S_BUILD the path is S_FADE_IN, then S_SLOT and S_COLOUR in
// turn; cancelling in S_SLOT leads through S_FADE_OUT, S_WAIT_CLOSE and S_BACK to S_LIST. The unit
// is read once before the switch.
void colour_state(const Hx& x, u32 state) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.w;
    s32 unit = W::unit.get(c, w);
    switch (state) {
    case S_LIST:
        return unit_list(x, L.MNMF_ColorChangeState_MsgListOpen_jal, MSG_NOT_CHOOSABLE, S_REFUSED);
    case S_REFUSED:
        return refusal_closed(x, L.MNMF_ColorChangeState_MsgListStat_jal, L.MNMF_ColorChangeState_MsgListClose_jal,
                              L.hangar_VREKList_Bright_jal, L.hangar_VREKList_Suspend_jal, S_LIST);
    case S_STATUS:
        if (!status_closed(x)) return;
        x.to(S_LIST);
        x.fn(L.MNMF_VrekListOn, w);
        return back_to_list(x);
    case S_BUILD:
        // The field's display is switched off and the windows are built only after the fade has
        // ended, so the change of screen is not seen.
        if (fading(x)) return;
        x.fn(L.FMAP_TaskDispOff);
        x.jal(L.hangar_ColorWindow_Open_jal, unit, 3);
        // The window is opened suspended and released in S_FADE_IN, so it takes no input during
        // the fade.
        x.jal(L.hangar_ColorWindow_Suspend_jal, 1);
        x.fn(L.MNMF_VrekDispOpen, w, 1);
        fade_in(x);
        x.fn(L.lf_set_disp_chunk, 0);
        x.jal(L.MNMF_ColorChangeState_Description_jal, MSG_COLOUR_HELP, 0);
        x.to(S_FADE_IN);
        return hide_list(x);
    case S_FADE_IN:
        if (fading(x)) return;
        x.jal(L.hangar_ColorWindow_Suspend_jal, 0);
        return x.to(S_SLOT);
    case S_SLOT: {
        // The help text follows the cursor each frame: cursor 3 shows message 67 + 3 = 70.
        s32 cursor = x.jal(L.hangar_ColorWindow_GetCursorPos_jal);
        x.jal(L.MNMF_ColorChangeState_Description_2_jal, MSG_COLOUR_HELP + cursor, 0);
        if (x.fn(L.MNMF_ColorWindowPoll, w) == 0) return;
        switch (x.kind()) {
        case DECIDED:
            // Kept in the work record because the colour is chosen in a later frame; S_COLOUR
            // reads it back, and 11 there means all slots.
            W::slot.set(c, w, (s16)x.value());
            x.jal(L.hangar_ColorList_Open_jal, 3);
            x.jal(L.hangar_SosaGuide_Close_jal);
            x.jal(L.hangar_VREKList_Suspend_jal, 1);
            return x.to(S_COLOUR);
        case CANCELLED:
            fade_out(x);
            return x.to(S_FADE_OUT);
        // Here the button works the operation guide and the state stays S_SLOT; it does not lead
        // to S_STATUS.
        case STATUS:
            x.fn(L.MNMF_SosaGuideSwitch, w);
            return;
        // Both kinds make the same calls, the direction being passed only through the work record.
        // The unit is read again for the refresh because the local copy dates from before the
        // switch.
        case NEXT_UNIT:
        case PREV_UNIT:
            x.fn(L.MNMF_VrekDispSetUnit, w);
            x.jal(L.hangar_ColorWindow_Refresh_jal, (s32)W::unit.get(c, w));
            return;
        }
        return;
    }
    case S_COLOUR: {
        if (x.fn(L.MNMF_ColorListPoll, w) == 0) return;
        s32 k = x.kind();
        // The record is written first, then both windows are refreshed from it. Cancelling skips
        // this but shares the closing steps below; any other answer leaves the list open.
        if (k == DECIDED) {
            set_bits(c, w, W::usedEntries, USED_COLOUR);
            x.fn(L.MNMF_SetUnitColor, unit, (s32)W::slot.get(c, w), W::resultValue.get(c, w));
            x.jal(L.hangar_ColorWindow_Refresh_jal, unit);
            x.jal(L.hangar_VREKDispWindow_Refresh_jal);
        } else if (k != CANCELLED) {
            return;
        }
        // Undoes what S_SLOT did when it opened the list. The guide was closed without a condition
        // there, so it comes back only if its flag says it was shown.
        x.jal(L.hangar_ColorList_Close_jal);
        x.jal(L.hangar_ColorWindow_Suspend_jal, 0);
        if (x.flags() & GUIDE_SHOWN) x.jal(L.hangar_SosaGuide_Open_jal, 3);
        x.jal(L.hangar_VREKList_Suspend_jal, 0);
        x.jal(L.hangar_VREKList_ButtonMode_jal, 2);
        return x.to(S_SLOT);
    }
    case S_FADE_OUT:
        if (fading(x)) return;
        x.jal(L.hangar_ColorWindow_Close_jal);
        x.fn(L.MNMF_VrekDispClose, w);
        return x.to(S_WAIT_CLOSE);
    case S_WAIT_CLOSE: {
        // The close was asked for in S_FADE_OUT and takes its own time; the field and the unit
        // list return only when the window reports 0.
        if (x.jal(L.hangar_VREKDispWindow_GetStat_jal) != 0) return;
        u32 rows = L.pair(c, L.MNMF_TopMenuHelpRow_ColorChangeState_hi, L.MNMF_TopMenuHelpRow_ColorChangeState_lo);
        x.jal(L.MNMF_ColorChangeState_Description_3_jal, top_menu_help(c, rows, w), 0);
        x.fn(L.FMAP_TaskDispOn);
        fade_in(x);
        x.fn(L.lf_set_disp_chunk, 1);
        x.fn(L.MNMF_VrekListOn, w);
        // The unit list is shown at once but held suspended until S_BACK sees the fade end, so no
        // press is taken early.
        x.jal(L.hangar_VREKList_Suspend_jal, 1);
        x.to(S_BACK);
        return back_to_list(x);
    }
    case S_BACK:
        if (fading(x)) return;
        x.jal(L.hangar_VREKList_Suspend_jal, 0);
        return x.to(S_LIST);
    }
}

// Each label stands at the index of its state. S_REFUSED comes last in the enum, so its label is
// last here although its offset lies between the first two.
void MNMF_ColorChangeState_body(EeCtx* c, const MapStateLayout& L) {
    const Off* labels[S_COUNT] = {
        &L.MNMF_ColorChangeState_40,  &L.MNMF_ColorChangeState_14c, &L.MNMF_ColorChangeState_1b4,
        &L.MNMF_ColorChangeState_21c, &L.MNMF_ColorChangeState_23c, &L.MNMF_ColorChangeState_2f8,
        &L.MNMF_ColorChangeState_394, &L.MNMF_ColorChangeState_3c0, &L.MNMF_ColorChangeState_43c,
        &L.MNMF_ColorChangeState_118};
    u32 self = L.at(c, L.MNMF_ColorChangeState);
    run_sub_state(c, L, L.MNMF_ColorChangeState_table, labels, [&](u32 w, u32 s) { colour_state({c, L, self, w}, s); });
}

// A sub-state entered at its label.
template <u32 S>
void MNMF_ColorChangeState_case_body(EeCtx* c, const MapStateLayout& L) {
    // Runs one sub-state under the main function's address, without going through the jump table,
    // and returns 1.
    colour_state({c, L, L.at(c, L.MNMF_ColorChangeState), arg(c, 0)}, S);
    ret(c, 1);
}

// The entries of size 0 are labels inside MNMF_ColorChangeState, each bound to its own sub-state;
// a new sub-state needs an entry here as well as in the enum and the label array.
template <const MapStateLayout& L>
constexpr LayoutFunc menu_color_funcs[] = {
    {&L.MNMF_ColorChangeState, 1140, layout_entry<L, MNMF_ColorChangeState_body>},
    {&L.MNMF_ColorChangeState_40, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_LIST>>},
    {&L.MNMF_ColorChangeState_118, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_REFUSED>>},
    {&L.MNMF_ColorChangeState_14c, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_STATUS>>},
    {&L.MNMF_ColorChangeState_1b4, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_BUILD>>},
    {&L.MNMF_ColorChangeState_21c, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_FADE_IN>>},
    {&L.MNMF_ColorChangeState_23c, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_SLOT>>},
    {&L.MNMF_ColorChangeState_2f8, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_COLOUR>>},
    {&L.MNMF_ColorChangeState_394, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_FADE_OUT>>},
    {&L.MNMF_ColorChangeState_3c0, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_WAIT_CLOSE>>},
    {&L.MNMF_ColorChangeState_43c, 0, layout_entry<L, MNMF_ColorChangeState_case_body<S_BACK>>},
    {&L.MNMF_ColorWindowPoll, 196, layout_entry<L, MNMF_ColorWindowPoll_body>},
    {&L.MNMF_ColorListPoll, 124, layout_entry<L, MNMF_ColorListPoll_body>},
    {&L.MNMF_SetUnitColor, 800, layout_entry<L, MNMF_SetUnitColor_body>},
    {&L.MNMF_HasSobiPieceAt, 156, layout_entry<L, MNMF_HasSobiPieceAt_body>},
    {&L.MNMF_HasPartsKindGroup, 132, layout_entry<L, MNMF_HasPartsKindGroup_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_color, "the hangar's colour change", menu_color_funcs);

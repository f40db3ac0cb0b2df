// The command input of the battle main task: the input preparation that
// opens each turn's input, and state 5, in which the front-line units that
// can act enter their commands one after another through the command menu,
// the lists, the target selection, the escort choice and the overview
// window. A command is written into the unit's turn command record field by
// field as it is chosen; the last unit's command leads into the turn
// calculation in the same frame.
#include "game/sento/flow/main_task.h"
#include "game/common/window_kit/window_records.h"

namespace {
using W = SentoMainWork;
using R = SentoCommandRec;

// The automatic command the unit data fills for a unit that takes no input.
struct AutoCommand {
    static constexpr Field<u8> kind{0};
    static constexpr Field<u16> id{2}, id2{4};
    static constexpr Field<u8> targets{6};  // [12]
    static constexpr u32 SIZE = 18;
};

// Sub-states of the input.
enum : u8 {
    IN_START = 0, IN_MENU = 1, IN_WEAPONS = 2, IN_CHARGES = 3, IN_TECHS = 4, IN_ITEMS = 5, IN_ESCORTS = 8,
    IN_OVERVIEW = 10, IN_WEAPON_TARGET = 11, IN_FIRING_WEAPON = 12, IN_CHARGE_TARGET = 13, IN_TECH_TARGET = 14,
    IN_ITEM_TARGET = 15, IN_SWAP = 16,
};
// The commands of the menu, and the two the menu's answer states give.
enum : u8 {
    C_ATTACK = 0, C_CHARGE = 1, C_TECH = 2, C_ITEM = 3, C_DEFEND = 4, C_CHARGE_UP = 5, C_SWAP = 6, C_ESCAPE = 7,
    C_BACK = 8, C_OVERVIEW = 9,
};
// Window answer states.
constexpr s32 A_NONE = -1, A_DECIDED = 1, A_CANCEL = 2, A_OVERVIEW = 3, A_HELP = 9;
// Target selection kinds.
constexpr u32 TGT_WEAPON = 0, TGT_ITEM = 1, TGT_TECH = 2, TGT_CHARGE = 3;
// Weapon list modes.
constexpr u32 WEAPONS_ATTACK = 0, WEAPONS_FIRING = 1;
// Help line messages.
constexpr s32 MSG_BLANK = -1, MSG_COMMAND = 27, MSG_ESCORT = 35, MSG_SWAPPED = 95, MSG_ITEM = 113, MSG_WEAPON = 205,
              MSG_TECH = 741, MSG_CHARGE = 804;
constexpr u16 NO_ID = 0xFFFF, LIST_ID2 = 0x00FF;
constexpr u32 ITEM_NUMBER = 0x7FFF;  // a weapon id without the list's marker bit
constexpr u8 END = 0xFF;
constexpr u32 FRONT = 3, ORDER = 4;
constexpr u8 EVENT_UNIT_START = 3;
constexpr s32 EVENT_ENDED = 4;
constexpr u32 PILOT_AUTO = 3, VREK_DOWN = 6;
constexpr s32 PLAY_COMMAND_CAMERA = 2;

u32 item_table(EeCtx* c, const SentoFlowLayout& L, u32 slot) { return L.at(c, L.item_left) + GLB_ITEMS * slot; }

// The index an item record gives (the equipment or use-item record); an
// item number past the item table has no help line.
s32 item_message(EeCtx* c, s32 base, u32 item) {
    if (item >= GLB_ITEMS) return MSG_BLANK;
    return base + (s32)GlbItemRec::index.get(c, GlbItemRec::at(item));
}

struct Answer {
    s32 state;
    u32 value;
};

// The input of one unit for one frame.
struct Input {
    EeCtx* c;
    const SentoFlowLayout& L;
    u32 self;
    u8 unit;
    u32 rec;  // the unit's turn command record

    u32 work() const { return sflow_main_work(c, L); }
    template <class... A>
    s32 run(const Off& row, A... args) const {
        return sflow_call(c, self, L, row, args...);
    }
    void to(u8 step) const { W::input_step.set(c, work(), step); }
    s8 index() const { return W::input_index.get(c, work()); }
    bool help_shown() const { return W::help_hidden.get(c, work()) == 0; }

    // A window's answer through a record on the stack (nothing decided
    // unless the window writes it); with_unit passes the unit first.
    Answer ask(const Off& row, bool with_unit = false) const {
        GuestFrame f(c, SntWinInfo::SIZE);
        u32 info = f.addr();
        SntWinInfo::state.set(c, info, A_NONE);
        SntWinInfo::value.set(c, info, NO_ID);
        if (with_unit) run(row, (u32)unit, info);
        else run(row, info);
        return {SntWinInfo::state.get(c, info), SntWinInfo::value.get(c, info)};
    }
    // The target selection's state; the targets go straight into the record.
    s32 ask_targets() const {
        GuestFrame f(c, 4);
        st<s32>(c, f.addr(), A_NONE);
        run(L.SNTTGTSEL_GetData, f.addr(), R::targets.at(rec));
        return ld<s32>(c, f.addr());
    }

    // The help line shown or hidden; shown again it opens with message m.
    void help_toggle(s32 m) const {
        if (help_shown()) {
            W::help_hidden.set(c, work(), 1);
            run(L.INFOW_Close);
        } else {
            W::help_hidden.set(c, work(), 0);
            run(L.INFOW_Open, m, 0);
        }
    }

    // Input ends: the turn calculation follows in this frame.
    void end_input(bool close_help) const {
        run(L.SNTTEKIW_Close);
        if (close_help) run(L.INFOW_Close);
        u32 w = work();
        W::state.set(c, w, SFLOW_CALC);
        W::input_step.set(c, w, SFLOW_INPUT_DONE);
    }
    // The unit's command is complete: input ends after the last unit (the
    // index stays on it), else the next unit starts.
    bool unit_done() const {
        s8 i = index();
        if (next_entry(i) == END) {
            end_input(true);
            return true;
        }
        u32 w = work();
        W::input_step.set(c, w, IN_START);
        W::input_index.set(c, w, (s8)(i + 1));
        return false;
    }
    bool unit_done_after_target() const {
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SNTCMD_Close, (u32)unit);
        return unit_done();
    }
    u8 next_entry(s8 i) const {
        if (i + 1 < 0 || (u32)(i + 1) >= ORDER) return END;
        return W::input_order.get(c, work(), (u32)(i + 1));
    }
    void set_kind(u8 kind) const {
        R::kind.set(c, rec, kind);
        R::unit.set(c, rec, unit);
    }

    bool start();
    bool menu();
    bool command(u8 cmd);
    bool step_back();
    void weapons();
    void charges();
    void techs();
    void items();
    void escorts();
    void overview();
    bool weapon_target();
    void firing_weapon();
    bool charge_target();
    bool tech_target();
    bool item_target();
    void swap();
};

// Sub-state 0: the unit's event, then its automatic command or its menu.
bool Input::start() {
    if (run(L.Sento_EventExec, work(), EVENT_UNIT_START) != EVENT_ENDED) return false;
    if (run(L.Naibu_CharJyotaiChk, (u32)unit, PILOT_AUTO) == 1) {
        {
            GuestFrame f(c, AutoCommand::SIZE);
            u32 in = f.addr();
            run(L.SentoNaibu_SetCommand, (u32)unit, in);
            R::kind.set(c, rec, AutoCommand::kind.get(c, in));
            R::id.set(c, rec, AutoCommand::id.get(c, in));
            R::id2.set(c, rec, AutoCommand::id2.get(c, in));
            for (u32 t = 0; t < R::TARGETS; t++) R::targets.set(c, rec, t, AutoCommand::targets.get(c, in, t));
            R::unit.set(c, rec, unit);
        }
        s8 i = index();
        if (next_entry(i) == END) {
            // The help line is open only when an earlier unit had its menu.
            end_input(i > 0);
            return true;
        }
        W::input_index.set(c, work(), (s8)(i + 1));
        return false;
    }
    if (help_shown()) run(L.INFOW_Open, MSG_BLANK, 0);
    run(L.SNTCMD_Open, (u32)unit);
    run(L.SNTZENEIW_SetActive, (s32)unit);
    to(IN_MENU);
    return false;
}

// Sub-state 1: the command menu.
bool Input::menu() {
    Answer a = ask(L.SNTCMD_GetInfo, true);
    if (a.state == A_NONE) {
        run(L.INFOW_ChangeMessage, MSG_COMMAND + (s32)a.value, 0);
        return false;
    }
    if (a.state == A_HELP) {
        help_toggle(MSG_BLANK);
        return false;
    }
    u8 cmd = (u8)a.value;  // the cursor's low byte
    if (a.state == A_CANCEL) cmd = C_BACK;
    else if (a.state == A_OVERVIEW) cmd = C_OVERVIEW;
    W::menu_cmd.set(c, work(), cmd);
    return command(cmd);
}

bool Input::command(u8 cmd) {
    switch (cmd) {
    case C_ATTACK:
        set_kind(CMD_WEAPON);
        run(L.SELLIST_BukiOpen, (u32)unit, WEAPONS_ATTACK, (u32)NO_ID);
        run(L.SNTCMD_SuspendON, (u32)unit);
        to(IN_WEAPONS);
        return false;
    case C_CHARGE:
        set_kind(CMD_CHARGE);
        run(L.SELLIST_ChargeOpen, (u32)unit);
        run(L.SNTCMD_SuspendON, (u32)unit);
        to(IN_CHARGES);
        return false;
    case C_TECH:
        set_kind(CMD_TECH);
        run(L.SELLIST_TechnicOpen, (u32)unit);
        run(L.SNTCMD_SuspendON, (u32)unit);
        to(IN_TECHS);
        return false;
    case C_ITEM:
        set_kind(CMD_ITEM);
        // The counts this unit sees leave out what earlier units chose.
        run(L.Sento_SetItemNokoriKosu, work(), (s32)unit);
        run(L.SELLIST_ItemOpen, (u32)unit, item_table(c, L, unit));
        run(L.SNTCMD_SuspendON, (u32)unit);
        to(IN_ITEMS);
        return false;
    case C_DEFEND:
    case C_CHARGE_UP:
    case C_ESCAPE:
        set_kind(cmd == C_DEFEND ? CMD_DEFEND : cmd == C_CHARGE_UP ? CMD_CHARGE_UP : CMD_ESCAPE);
        R::targets.set(c, rec, 0, unit);  // the unit is its own target
        R::targets.set(c, rec, 1, END);
        R::id.set(c, rec, NO_ID);
        R::id2.set(c, rec, NO_ID);
        run(L.SNTCMD_Close, (u32)unit);
        return unit_done();
    case C_SWAP:
        run(L.SNTKOEISELW_Open);
        run(L.SNTCMD_DispOFF, (u32)unit);
        to(IN_ESCORTS);
        return false;
    case C_BACK: return step_back();
    case C_OVERVIEW:
        run(L.SNTALLW_Open);
        run(L.SNTCMD_DispOFF, (u32)unit);
        run(L.SNTTEKIW_Close);
        to(IN_OVERVIEW);
        return false;
    default: return false;  // no such command
    }
}

// Back to the previous unit of the order list; the first unit keeps its menu.
bool Input::step_back() {
    s8 p = (s8)(index() - 1);
    if (p >= (s8)ORDER) p = (s8)(ORDER - 1);
    for (; p >= 0; p--)
        if ((s8)W::input_order.get(c, work(), (u32)p) >= 0) break;
    if (p < 0) {
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        return false;
    }
    W::input_index.set(c, work(), p);
    u8 prev = W::input_order.get(c, work(), (u32)p);
    // The item the previous unit had chosen is counted again for this unit.
    if (prev < FRONT) {
        u32 prev_rec = R::at(L.at(c, L.commands), prev);
        u16 item = R::id.get(c, prev_rec);
        if (R::kind.get(c, prev_rec) == CMD_ITEM && item < GLB_ITEMS)
            st<u8>(c, item_table(c, L, unit) + item, ld<u8>(c, item_table(c, L, prev) + item));
    }
    run(L.SNTCMD_Close, (u32)unit);
    to(IN_START);
    return false;
}

// Sub-state 2: the weapon list. A weapon's marker bit stays in the record;
// the target selection and the help line take the item number.
void Input::weapons() {
    Answer a = ask(L.SELLIST_BukiGetInfo);
    if (a.value != NO_ID && help_shown())
        run(L.INFOW_ChangeMessage, item_message(c, MSG_WEAPON, a.value & ITEM_NUMBER), 0);
    switch (a.state) {
    case A_DECIDED:
        R::id.set(c, rec, (u16)a.value);
        R::id2.set(c, rec, LIST_ID2);
        run(L.SELLIST_BukiDispOFF);
        run(L.SNTTGTSEL_Start, (u32)unit, TGT_WEAPON, a.value & ITEM_NUMBER);
        run(L.SNTTEKIW_Close);
        run(L.SNTCMD_DispOFF, (u32)unit);
        to(IN_WEAPON_TARGET);
        break;
    case A_CANCEL:
        run(L.SELLIST_BukiClose);
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 3: the charge attack list; a shooting attack asks for the
// weapon that fires it.
void Input::charges() {
    Answer a = ask(L.SELLIST_ChargeGetInfo);
    if (a.value != NO_ID && help_shown()) run(L.INFOW_ChangeMessage, MSG_CHARGE + (s32)a.value, 0);
    switch (a.state) {
    case A_DECIDED:
        R::id.set(c, rec, (u16)a.value);
        run(L.SELLIST_ChargeDispOFF);
        if (run(L.Sento_GetShagekiChk, (u32)(u16)a.value) == 0) {
            R::id2.set(c, rec, NO_ID);
            run(L.SNTTGTSEL_Start, (u32)unit, TGT_CHARGE, a.value);
            run(L.SNTTEKIW_Close);
            run(L.SNTCMD_DispOFF, (u32)unit);
            to(IN_CHARGE_TARGET);
        } else {
            run(L.SELLIST_BukiOpen, (u32)unit, WEAPONS_FIRING, a.value);
            to(IN_FIRING_WEAPON);
        }
        break;
    case A_CANCEL:
        run(L.SELLIST_ChargeClose);
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 4: the technique list.
void Input::techs() {
    Answer a = ask(L.SELLIST_TechnicGetInfo);
    if (help_shown()) run(L.INFOW_ChangeMessage, a.value == NO_ID ? MSG_BLANK : MSG_TECH + (s32)a.value, 0);
    switch (a.state) {
    case A_DECIDED:
        R::id.set(c, rec, (u16)a.value);
        R::id2.set(c, rec, LIST_ID2);
        run(L.SELLIST_TechnicDispOFF);
        run(L.SNTTGTSEL_Start, (u32)unit, TGT_TECH, a.value);
        run(L.SNTTEKIW_Close);
        run(L.SNTCMD_DispOFF, (u32)unit);
        to(IN_TECH_TARGET);
        break;
    case A_CANCEL:
        run(L.SELLIST_TechnicClose);
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 5: the item list over the unit's remaining counts.
void Input::items() {
    Answer a = ask(L.SELLIST_ItemGetInfo);
    if (help_shown()) run(L.INFOW_ChangeMessage, a.value == NO_ID ? MSG_BLANK : item_message(c, MSG_ITEM, a.value), 0);
    switch (a.state) {
    case A_DECIDED:
        R::id.set(c, rec, (u16)a.value);
        R::id2.set(c, rec, LIST_ID2);
        run(L.SELLIST_ItemDispOFF);
        run(L.SNTTGTSEL_Start, (u32)unit, TGT_ITEM, a.value);
        run(L.SNTTEKIW_Close);
        run(L.SNTCMD_DispOFF, (u32)unit);
        to(IN_ITEM_TARGET);
        break;
    case A_CANCEL:
        run(L.SELLIST_ItemClose);
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 8: the escort choice. A swap costs the slot's member one charge
// (none below 0) and starts the swap scene.
void Input::escorts() {
    Answer a = ask(L.SNTKOEISELW_GetInfo);
    run(L.INFOW_ChangeMessage, MSG_ESCORT, 0);
    switch (a.state) {
    case A_DECIDED: {
        u8 m = GlbBattleSlot.get(c, unit);
        if (m < GLB_SLOTS) {
            u32 member = GlbPartyMemberRec::at(m);
            s8 charge = GlbPartyMemberRec::charge.get(c, member);
            if (charge > 0) GlbPartyMemberRec::charge.set(c, member, (s8)(charge - 1));
        }
        run(L.SNTKOEISELW_Close);
        run(L.SNTTEKIW_Close);
        run(L.SNTCMD_Close, (u32)unit);
        run(L.SNTZENEIW_SetActive, -1);
        run(L.SNTZENEIW_Kotai, (u32)unit, a.value);
        run(L.SEM_StartCharaChange, (u32)unit, a.value);
        run(L.SentoNaibu_KotaiJikko, (u32)unit, a.value);
        run(L.INFOW_ChangeMessage, MSG_SWAPPED, 0);
        run(L.SNTSTW_UpdateStatus, (u32)unit);
        to(IN_SWAP);
        break;
    }
    case A_CANCEL:
        run(L.SNTKOEISELW_Close);
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SNTCMD_SuspendOFF, (u32)unit);
        to(IN_MENU);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 10: the overview window until it has closed.
void Input::overview() {
    if (run(L.SNTALLW_IsEnd) != 1) return;
    run(L.SNTCMD_DispON, (u32)unit);
    run(L.SNTCMD_SuspendOFF, (u32)unit);
    run(L.SNTTEKIW_Open);
    to(IN_MENU);
}

// Sub-state 11: the targets of a weapon attack.
bool Input::weapon_target() {
    switch (ask_targets()) {
    case A_DECIDED:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SELLIST_BukiClose);
        return unit_done_after_target();
    case A_CANCEL:
        run(L.SNTTGTSEL_End);
        run(L.SNTTEKIW_Open);
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SELLIST_BukiDispON);
        to(IN_WEAPONS);
        break;
    case A_HELP: help_toggle(item_message(c, MSG_WEAPON, R::id.get(c, rec) & ITEM_NUMBER)); break;
    }
    return false;
}

// Sub-state 12: the weapon that fires a shooting charge attack.
void Input::firing_weapon() {
    Answer a = ask(L.SELLIST_BukiGetInfo);
    switch (a.state) {
    case A_DECIDED:
        R::id2.set(c, rec, (u16)a.value);
        run(L.SELLIST_BukiDispOFF);
        run(L.SNTTGTSEL_Start, (u32)unit, TGT_CHARGE, (u32)R::id.get(c, rec));
        run(L.SNTTEKIW_Close);
        run(L.SNTCMD_DispOFF, (u32)unit);
        to(IN_CHARGE_TARGET);
        break;
    case A_CANCEL:
        run(L.SELLIST_BukiClose);
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SELLIST_ChargeDispON);
        to(IN_CHARGES);
        break;
    case A_HELP: help_toggle(MSG_BLANK); break;
    }
}

// Sub-state 13: the targets of a charge attack; cancelled, a shooting attack
// goes back to its weapon, any other to the charge list.
bool Input::charge_target() {
    u16 id = R::id.get(c, rec);
    switch (ask_targets()) {
    case A_DECIDED:
        if (run(L.Sento_GetShagekiChk, (u32)id) != 0) run(L.SELLIST_BukiClose);
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SELLIST_ChargeClose);
        return unit_done_after_target();
    case A_CANCEL:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        if (run(L.Sento_GetShagekiChk, (u32)id) == 0) {
            run(L.SNTCMD_DispON, (u32)unit);
            run(L.SELLIST_ChargeDispON);
            to(IN_CHARGES);
        } else {
            run(L.SELLIST_BukiDispON);
            run(L.SNTCMD_DispON, (u32)unit);
            to(IN_FIRING_WEAPON);
        }
        break;
    case A_HELP: help_toggle(MSG_CHARGE + (s32)id); break;
    }
    return false;
}

// Sub-state 14: the targets of a technique.
bool Input::tech_target() {
    switch (ask_targets()) {
    case A_DECIDED:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SELLIST_TechnicClose);
        return unit_done_after_target();
    case A_CANCEL:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SELLIST_TechnicDispON);
        to(IN_TECHS);
        break;
    case A_HELP: help_toggle(MSG_TECH + (s32)R::id.get(c, rec)); break;
    }
    return false;
}

// Sub-state 15: the targets of an item.
bool Input::item_target() {
    switch (ask_targets()) {
    case A_DECIDED:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SELLIST_ItemClose);
        return unit_done_after_target();
    case A_CANCEL:
        run(L.SNTTEKIW_Open);
        run(L.SNTTGTSEL_End);
        run(L.SNTCMD_DispON, (u32)unit);
        run(L.SELLIST_ItemDispON);
        to(IN_ITEMS);
        break;
    case A_HELP: help_toggle(item_message(c, MSG_ITEM, R::id.get(c, rec))); break;
    }
    return false;
}

// Sub-state 16: the swap scene; the member that came in enters a command
// from the start.
void Input::swap() {
    if (run(L.SNTZENEIW_IsEndKotai) == 0) return;
    if (run(L.SEM_CheckEndCharaChange) == 0) return;
    run(L.SNTTEKIW_Open);
    to(IN_START);
}
}  // namespace

bool sflow_input_prepare(EeCtx* c, const SentoFlowLayout& L, u32 self, u8 state) {
    u32 work = sflow_main_work(c, L);
    W::input_index.set(c, work, 0);
    bool acts = false;
    for (u32 u = 0; u < FRONT; u++) {
        if (sflow_call(c, self, L, L.SentoNaibu_KodoKanoChk, u) < 0) {
            // No action this turn; a unit that is down has no command at all.
            u32 rec = R::at(L.at(c, L.commands), u);
            bool down = sflow_call(c, self, L, L.Naibu_VrekJyotaiChk, u, VREK_DOWN) != 0;
            R::unit.set(c, rec, down ? END : (u8)u);
            R::targets.set(c, rec, 0, END);
            R::kind.set(c, rec, CMD_NONE);
            R::id.set(c, rec, NO_ID);
        } else {
            work = sflow_main_work(c, L);
            s8 i = W::input_index.get(c, work);
            W::input_order.set(c, work, (u32)i, (u8)u);
            W::input_index.set(c, work, (s8)(i + 1));
            acts = true;
        }
    }
    work = sflow_main_work(c, L);
    W::input_order.set(c, work, (u32)W::input_index.get(c, work), END);
    sflow_call(c, self, L, L.SEM_PlaySentoEnshutsu, PLAY_COMMAND_CAMERA);
    work = sflow_main_work(c, L);
    if (!acts) {
        if (state == SFLOW_FIRST_STRIKE_TURN) W::state.set(c, work, SFLOW_CALC);
        else W::after_event.set(c, work, SFLOW_CALC);
        return false;
    }
    // Every front-line unit starts from the inventory's counts.
    for (u32 t = 0; t < FRONT; t++) {
        u32 table = item_table(c, L, t);
        for (u32 n = 0; n < GLB_ITEMS; n++) {
            st<u8>(c, table + n, GlbInventoryNum.get(c, n));
            preempt(c);
        }
    }
    W::input_index.set(c, work, 0);
    W::input_step.set(c, work, IN_START);
    if (state == SFLOW_FIRST_STRIKE_TURN) {
        if (W::help_hidden.get(c, work) == 0) sflow_call(c, self, L, L.INFOW_Open, MSG_BLANK, 0);
        W::state.set(c, sflow_main_work(c, L), SFLOW_INPUT_EVENT);
    } else {
        sflow_call(c, self, L, L.SNTSTW_Open);
        W::after_event.set(c, sflow_main_work(c, L), SFLOW_INPUT);
    }
    return true;
}

bool sflow_input_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work) {
    u8 step = W::input_step.get(c, work);
    if (step >= SFLOW_INPUT_DONE) return false;
    s8 i = W::input_index.get(c, work);
    if (i < 0 || (u32)i >= ORDER) return false;  // no unit is being entered
    u8 unit = W::input_order.get(c, work, (u32)i);
    if (unit >= FRONT) return false;
    Input in{c, L, self, unit, R::at(L.at(c, L.commands), unit)};
    switch (step) {
    case IN_START: return in.start();
    case IN_MENU: return in.menu();
    case IN_WEAPONS: in.weapons(); return false;
    case IN_CHARGES: in.charges(); return false;
    case IN_TECHS: in.techs(); return false;
    case IN_ITEMS: in.items(); return false;
    case IN_ESCORTS: in.escorts(); return false;
    case IN_OVERVIEW: in.overview(); return false;
    case IN_WEAPON_TARGET: return in.weapon_target();
    case IN_FIRING_WEAPON: in.firing_weapon(); return false;
    case IN_CHARGE_TARGET: return in.charge_target();
    case IN_TECH_TARGET: return in.tech_target();
    case IN_ITEM_TARGET: return in.item_target();
    case IN_SWAP: in.swap(); return false;
    default: return false;  // 6, 7 and 9 select nothing
    }
}

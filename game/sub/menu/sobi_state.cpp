// The equipment state: the member on the party panel, then the equipment
// grid with the unit, equipment and special-ability windows beside it, the
// weapon list, the arm choice, and the warning, removal and automatic
// equipment boxes; each step polls its window and carries the pieces
// between the windows and the unit's record.
#include "game/sub/menu/sobi_records.h"
#include "game/sub/menu/state_funcs.h"

using W = SBMF_SubMainWork;

namespace {

// The equipment state's fields of the main work beyond the common ones.
struct SobiStateWork {
    static constexpr Field<s16> arm{18};    // the arm of the piece being placed, -1 none chosen
    static constexpr Field<s32> saved{72};  // [3]: piece, column, row waiting for the arm choice
    static constexpr Field<s32> chosen_arm{84};
};
using SW = SobiStateWork;

constexpr s32 NONE = -1, DECIDED = 1, CANCELLED = 2;
// The grid's answers.
constexpr s32 GRID_PUT = 1, GRID_LEAVE = 2, GRID_LIST = 3, GRID_TAKE_OFF = 4, GRID_PREVIOUS = 5, GRID_NEXT = 6,
              GRID_AUTO = 10;
// Help lines: the special cursor spots of the grid, an entry without a piece.
constexpr s32 MSG_SPOT4 = 5, MSG_SPOT3 = 3, MSG_SPOT2 = 6, MSG_NO_PIECE = 4;
constexpr u32 NO_ROW = 255, STEPS = 11;
constexpr s32 INFO_X = 257, INFO_Y = 56;
constexpr u32 ANSWER = 40;
// The warning value list (u16, ended by 0xFFFF) and the removal list (s32[2]).
constexpr u32 WARN_BYTES = 16, REMOVAL_BYTES = 8;

s32 word(EeCtx* c, u32 w, u32 i) { return ld<s32>(c, w + ANSWER + 4 * i); }
s32 decision(EeCtx* c, u32 w) { return word(c, w, 0); }
bool answered(EeCtx* c, u32 w) { return decision(c, w) == DECIDED || decision(c, w) == CANCELLED; }

struct Ctx {
    EeCtx* c;
    u32 self;
    const SubMenuLayout& L;
    u32 w;
    template <class... A>
    s32 call(const Off& row, A... args) const {
        return sub_call(c, self, L, row, args...);
    }
    void poll(const Off& get_info) const { call(get_info, w + ANSWER); }
    void help(s32 msg) const { call(L.INFOW_ChangeMessage, msg, 0u); }
    u32 slot() const { return (u32)(s32)W::member.get(c, w); }
    // The character of the chosen slot's member, which the unit and
    // equipment windows are given.
    u32 chara() const {
        if (slot() >= GLB_SLOTS) return 0xFFu;
        u8 m = GlbBattleSlot.get(c, slot());
        return m < GlbPartyMemberRec::COUNT ? GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) : 0xFFu;
    }
    void preview(s32 piece) const { call(L.SBMF_SobiPreviewParam, w, piece); }
    void suspend_all(u32 on) const { call(L.SBMF_SobiWinSuspend, on); }
    void resume_info() const {
        call(L.SUBGAMEN_VREKInfoWinSuspendOFF);
        call(L.SUBGAMEN_SobiInfoWinSuspendOFF);
        call(L.SUBGAMEN_TokushuInfoWinSuspendOFF);
    }
    void step(s16 n) const { W::sub_state.set(c, w, n); }
    void changed() const { W::model.set(c, w, 1); }
    s32 piece() const { return (s32)(u16)W::item.get(c, w); }
    // Takes the piece of entry e off the unit. The move takes its values
    // away and leaves the entry's words; the entry is emptied here, so that
    // the piece does not stay on the unit without its values and a second
    // removal takes nothing more.
    void take_off(s32 e) const {
        call(L.SBMF_GlbMoveEquipment, slot(), -1, -1, -1, (u32)e);
        u32 ch = chara();
        if (e < 0 || (u32)e >= SobiGrid::ENTRIES || !glb_record_ok<GlbVrekRec>(ch, "unit")) return;
        u32 rec = GlbVrekRec::at(ch);
        st<u16>(c, SobiGrid::pos(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::item(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::col(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::row(rec, (u32)e), 0xFFFF);
    }
};

// The warning list starts all 0xFFFF before each query: the query writes
// its three values, and the warning's text counts them to the first 0xFFFF.
void clear_warnings(EeCtx* c, u32 list) {
    for (u32 i = 0; i < WARN_BYTES; i += 2) st<u16>(c, list + i, 0xFFFF);
}

s16 switch_slot(EeCtx* c, u32 w, bool next) {
    s32 count = (u16)W::members.get(c, w), slot = W::member.get(c, w);
    if (count == 0) return (s16)slot;  // no slot in use: nobody to switch to
    return (s16)div_r(c, next ? slot + 1 : slot + count - 1, count);
}

// Step 0: the member on the party panel.
void step_member(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    k.poll(L.SUBGAMEN_CharaPanelGetInfo);
    k.help(ld<s16>(c, L.at(c, L.member_help) + 2u * (u32)(u16)W::command.get(c, k.w)));
    if (W::cursor_mem.get(c, k.w) != 0) W::cursor.set(c, k.w, SBMF_CUR_SOBI, (s16)word(c, k.w, 1));
    if (decision(c, k.w) == DECIDED) {
        W::member.set(c, k.w, (s16)word(c, k.w, 1));
        k.call(L.SBMF_CloseTopPanels, k.w);
        k.call(L.SUBGAMEN_SobiSetUpWinOpen, k.slot());
        k.call(L.SUBGAMEN_VREKInfoWinOpen, k.chara(), INFO_X, INFO_Y, 0u);
        k.call(L.SUBGAMEN_SobiInfoWinOpen, k.chara());
        k.call(L.SUBGAMEN_TokushuInfoWinOpen, k.slot());
        k.preview(NONE);
        k.step(1);
    } else if (decision(c, k.w) == CANCELLED) {
        k.call(L.SUBGAMEN_CharaPanelSuspendOFF);
        k.call(L.SUBGAMEN_CharaPanelSelectChara, NO_ROW);
        W::state.set(c, k.w, SBMF_ST_TOP);
        k.step(0);
    }
}

// Step 1: the grid.
void step_grid(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    u32 w = k.w;
    k.preview(NONE);
    k.poll(L.SUBGAMEN_SobiSetUpWinGetInfo);
    k.call(L.SUBGAMEN_SobiInfoWinSetCursor, NO_ROW);
    k.call(L.SUBGAMEN_TokushuInfoWinChangeItem, NONE);
    switch (decision(c, w)) {
    case NONE: {
        // What the grid cursor is on: a special spot, nothing, or an entry.
        s32 on = word(c, w, 1), msg = NONE;
        if (on == -4) msg = MSG_SPOT4;
        else if (on == -3) msg = MSG_SPOT3;
        else if (on == -2) msg = MSG_SPOT2;
        else if (on >= 0) {
            u16 piece = (u16)word(c, w, 2);
            msg = piece == 0xFFFF ? MSG_NO_PIECE : k.call(L.SBMF_GetItemHelpMsg, (u32)piece);
            k.call(L.SUBGAMEN_SobiInfoWinSetCursor, (u32)(u8)on);
            k.call(L.SUBGAMEN_TokushuInfoWinChangeItem, on);
        }
        k.help(msg);
        break;
    }
    case GRID_LIST:
        k.call(L.SUBGAMEN_SelectBusoWinOpen);
        k.step(2);
        break;
    case GRID_LEAVE:
        k.call(L.SUBGAMEN_SobiSetUpWinClose);
        k.call(L.SUBGAMEN_VREKInfoWinClose);
        k.call(L.SUBGAMEN_SobiInfoWinClose);
        k.call(L.SUBGAMEN_TokushuInfoWinClose);
        k.call(L.SBMF_OpenTopPanels, w);
        k.call(L.SBMF_SuspendTopPanels, w);
        k.step(0);
        break;
    case GRID_AUTO:
        k.suspend_all(1);
        k.call(L.AUTOSOBI_WinOpen);
        k.step(10);
        break;
    case GRID_PUT:
        // A piece moved on the grid: entry, piece, column, row.
        k.call(L.SBMF_GlbMoveEquipment, k.slot(), word(c, w, 2), word(c, w, 3), word(c, w, 4), word(c, w, 1));
        k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
        break;
    case GRID_TAKE_OFF:
        k.take_off(word(c, w, 1));
        k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
        k.preview(NONE);
        k.changed();
        break;
    case GRID_PREVIOUS:
    case GRID_NEXT:
        W::member.set(c, w, switch_slot(c, w, decision(c, w) == GRID_NEXT));
        k.call(L.SUBGAMEN_SobiSetUpWinChangeChara, k.slot());
        k.call(L.SUBGAMEN_VREKInfoWinChangeChara, k.chara());
        k.call(L.SUBGAMEN_SobiInfoWinChangeChara, k.chara());
        k.call(L.SUBGAMEN_TokushuInfoWinChangeChara, k.slot());
        k.preview(NONE);
        break;
    default: break;
    }
}

// Step 2: the weapon list.
void step_list(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    u32 w = k.w;
    k.poll(L.SUBGAMEN_SelectBusoWinGetInfo);
    s32 piece = word(c, w, 1);
    k.preview(piece);
    k.help(k.call(L.SBMF_GetItemHelpMsg, (u32)(u16)piece));
    if (decision(c, w) == DECIDED) {
        W::item.set(c, w, (s16)piece);
        GuestFrame f(c, WARN_BYTES + REMOVAL_BYTES);
        u32 warn = f.addr(), removal = warn + WARN_BYTES;
        clear_warnings(c, warn);
        s32 r = k.call(L.SBMF_GlbQueryEquipment, k.slot(), (u32)(u16)piece, warn, removal);
        if (r == SobiJokenResult::OK) {
            k.call(L.SUBGAMEN_SelectBusoWinClose);
            k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
            SW::arm.set(c, w, -1);
            k.step(3);
            return;
        }
        // A box over the screen; the list stays behind it, hidden.
        k.suspend_all(1);
        k.call(L.SUBGAMEN_SelectBusoWinSuspendON);
        if (r >= 7) k.call(L.SUBGAMEN_WarningWinOpen, r, warn);
        else k.call(L.SUBGAMEN_DelSobiSelectWinOpen, r, k.slot(), ld<s32>(c, removal), ld<s32>(c, removal + 4));
        k.call(L.SUBGAMEN_SelectBusoWinSuspendOFF);
        k.call(L.SUBGAMEN_SelectBusoWinDispOFF);
        k.step(r >= 7 ? 5 : 8);
    } else if (decision(c, w) == CANCELLED) {
        k.call(L.SUBGAMEN_SelectBusoWinClose);
        k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
        k.step(1);
    }
}

// Step 3: placing the piece on the grid.
void step_place(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    u32 w = k.w;
    k.preview(k.piece());
    k.poll(L.SUBGAMEN_SobiSetUpWinGetInfo);
    k.help(MSG_NO_PIECE);
    s32 d = decision(c, w);
    if (d == DECIDED) {
        s32 piece = word(c, w, 2), x = word(c, w, 3), y = word(c, w, 4);
        if (k.call(L.SBMF_GlbIsArmEquipment, (u32)(u16)piece) == 1 && SW::arm.get(c, w) < 0) {
            SW::saved.set(c, w, 0, piece);
            SW::saved.set(c, w, 1, x);
            SW::saved.set(c, w, 2, y);
            k.suspend_all(1);
            k.call(L.SUBGAMEN_SelectArmWinOpen);
            k.step(4);
            return;
        }
        GuestFrame f(c, WARN_BYTES);
        u32 warn = f.addr();
        clear_warnings(c, warn);
        s32 r = k.call(L.SBMF_GlbAddEquipment, k.slot(), (u32)(u16)piece, x, y, (s32)SW::arm.get(c, w), warn, 0u, 0u,
                       1);
        if (r == SobiJokenResult::OK) {
            k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
            k.step(1);
            k.changed();
        } else {
            k.suspend_all(1);
            k.call(L.SUBGAMEN_WarningWinOpen, r, warn);
            k.step(7);
        }
    } else if (d == CANCELLED) {
        k.call(L.SUBGAMEN_SelectBusoWinOpen);
        k.step(2);
    } else if (d == GRID_TAKE_OFF) {
        k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
        k.step(1);
    }
}

// Step 4: the arm choice.
void step_arm(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    u32 w = k.w;
    k.poll(L.SUBGAMEN_SelectArmWinGetInfo);
    if (!answered(c, w)) return;
    k.call(L.SUBGAMEN_SelectArmWinClose);
    if (decision(c, w) == CANCELLED) {
        // The piece goes back and the list comes again.
        k.call(L.SUBGAMEN_SobiSetUpWinSetPieceCancel);
        k.call(L.SUBGAMEN_SobiSetUpWinBrightON);
        k.resume_info();
        k.call(L.SUBGAMEN_SelectBusoWinOpen);
        k.step(2);
        return;
    }
    SW::chosen_arm.set(c, w, word(c, w, 1));
    GuestFrame f(c, WARN_BYTES + REMOVAL_BYTES);
    u32 warn = f.addr(), removal = warn + WARN_BYTES;
    clear_warnings(c, warn);
    s32 r = k.call(L.SBMF_GlbAddEquipment, k.slot(), (u32)(u16)SW::saved.get(c, w, 0), SW::saved.get(c, w, 1),
                   SW::saved.get(c, w, 2), SW::chosen_arm.get(c, w), warn, 0u, removal, 1);
    if (r == SobiJokenResult::OK) {
        k.suspend_all(0);
        k.step(1);
        k.changed();
    } else if (r >= 7) {
        k.call(L.SUBGAMEN_WarningWinOpen, r, warn);
        k.step(6);
    } else {
        k.call(L.SUBGAMEN_DelSobiSelectWinOpen, r, k.slot(), ld<s32>(c, removal), ld<s32>(c, removal + 4));
        k.step(9);
    }
}

// The weapon list shown again after a box from it.
void back_to_list(const Ctx& k) {
    k.call(k.L.SUBGAMEN_SobiSetUpWinBrightON);
    k.resume_info();
    k.call(k.L.SUBGAMEN_SelectBusoWinSuspendOFF);
    k.call(k.L.SUBGAMEN_SelectBusoWinDispOn);
    k.step(2);
}

// Steps 5, 6, 7: the warning box, from the list, the arm placement or the
// grid placement; either answer acknowledges it.
void step_warning(const Ctx& k, s16 step) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    k.poll(L.SUBGAMEN_WarningWinGetInfo);
    if (!answered(c, k.w)) return;
    k.call(L.SUBGAMEN_WarningWinClose);
    if (step == 6) {
        k.call(L.SUBGAMEN_SelectArmWinOpen);
        k.step(4);
    } else if (step == 7) {
        k.call(L.SUBGAMEN_SobiSetUpWinBrightON);
        k.resume_info();
        k.call(L.SUBGAMEN_SobiSetUpWinSetPieceCancel);
        k.call(L.SUBGAMEN_SelectBusoWinOpen);
        k.step(2);
    } else {
        back_to_list(k);
    }
}

// Steps 8 and 9: the piece to remove, for the list's piece or for the arm
// placement.
void step_removal(const Ctx& k, s16 step) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    u32 w = k.w;
    k.poll(L.SUBGAMEN_DelSobiSelectWinGetInfo);
    if (!answered(c, w)) return;
    k.call(L.SUBGAMEN_DelSobiSelectWinClose);
    if (decision(c, w) == CANCELLED) {
        if (step == 9) {
            k.call(L.SUBGAMEN_SelectArmWinOpen);
            k.step(4);
        } else {
            back_to_list(k);
        }
        return;
    }
    s32 e = word(c, w, 1);
    if (step == 8) {
        // The new piece goes on the arm the removed one was mounted on.
        s16 arm = -1;
        u32 ch = k.chara();
        if (e >= 0 && (u32)e < SobiGrid::ENTRIES && glb_record_ok<GlbVrekRec>(ch, "unit")) {
            u16 pos = ld<u16>(c, SobiGrid::pos(GlbVrekRec::at(ch), (u32)e));
            if (pos == 3) arm = 0;
            else if (pos == 4) arm = 1;
        }
        SW::arm.set(c, w, arm);
        k.call(L.SUBGAMEN_SobiSetUpWinDelSobiPiece, e);
        k.take_off(e);
        k.call(L.SUBGAMEN_SelectBusoWinClose);
        k.step(3);
    } else {
        k.call(L.SUBGAMEN_SobiSetUpWinDelSobiPiece, e);
        k.take_off(e);
        k.call(L.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx);
        k.call(L.SBMF_GlbAddEquipment, k.slot(), (u32)(u16)SW::saved.get(c, w, 0), SW::saved.get(c, w, 1),
               SW::saved.get(c, w, 2), SW::chosen_arm.get(c, w), 0u, 0u, 0u, 1);
        k.step(1);
    }
    k.preview(k.piece());
    k.call(L.SUBGAMEN_SobiSetUpWinSuspendOFF);
    k.resume_info();
    k.changed();
}

// Step 10: the automatic-equipment box.
void step_auto(const Ctx& k) {
    EeCtx* c = k.c;
    const SubMenuLayout& L = k.L;
    k.poll(L.AUTOSOBI_WinGetInfo);
    if (!answered(c, k.w)) return;
    k.call(L.AUTOSOBI_WinClose);
    k.suspend_all(0);
    if (decision(c, k.w) == DECIDED) {
        k.call(L.SBMF_GlbAutoEquipment, k.slot(), word(c, k.w, 1));
        k.preview(NONE);
        k.changed();
    }
    k.step(1);
}

}  // namespace

void SBMF_SobiState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_SobiState);
    s16 step = W::sub_state.get(c, w);
    // Steps past the table (or below it) do nothing.
    if ((u16)step >= STEPS) return ret(c, 1);
    Ctx k{c, self, L, w};
    u32 to = jump_word(c, L.at(c, L.sobi_steps), (u32)step);
    if (to == L.label(c, L.sobi_step0)) step_member(k);
    else if (to == L.label(c, L.sobi_step1)) step_grid(k);
    else if (to == L.label(c, L.sobi_step2)) step_list(k);
    else if (to == L.label(c, L.sobi_step3)) step_place(k);
    else if (to == L.label(c, L.sobi_step4)) step_arm(k);
    else if (to == L.label(c, L.sobi_step5)) step_warning(k, step);
    else if (to == L.label(c, L.sobi_step8)) step_removal(k, step);
    else if (to == L.label(c, L.sobi_step10)) step_auto(k);
    else return jump(c, to);
    ret(c, 1);
}

void SBMF_SobiWinSuspend_body(EeCtx* c, const SubMenuLayout& L) {
    u32 on = arg(c, 0), self = L.at(c, L.SBMF_SobiWinSuspend);
    if (on != 0) {
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinSuspendON);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinSuspendON);
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinSuspendON);
        sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinSuspendON);
    } else {
        sub_call(c, self, L, L.SUBGAMEN_SobiSetUpWinSuspendOFF);
        sub_call(c, self, L, L.SUBGAMEN_VREKInfoWinSuspendOFF);
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinSuspendOFF);
        sub_call(c, self, L, L.SUBGAMEN_TokushuInfoWinSuspendOFF);
    }
}

SUBMENU_REGISTER(sobi_state, "the equipment state", sobi_state_funcs);

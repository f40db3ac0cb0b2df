// The sub-menu boot and state flow: the map's entry points (boot, running
// query, the field-use hand-over through the global game data), the main
// task that runs one handler of its state table each frame, the top menu
// over the command and party panels, the status, member change, options and
// encyclopedia states, and the exit that waits for every window to end.
#include "game/main/core/sys_task.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/menu/item_use_rows.h"
#include "game/sub/menu/menu_funcs.h"

using W = SBMF_SubMainWork;

namespace {

// Passed to the party panel's select call in place of a member when a state hands back to the top
// menu. Members go to the same call cut to a u8, so a W::member of -1 would arrive as 255 too.
constexpr u8 NO_MEMBER = 255;
// Help lines of the status pages, the member change's two picks and the
// options window's rows start at these messages.
constexpr s32 MSG_STATUS_PAGE = 8, MSG_CHANGE = 13, MSG_CONFIG = 16;
constexpr s32 CONFIG_FROM_MENU = 3;
// The field-use tables: 6-byte rows, 3 for items, then 4 for techniques.
constexpr u32 USE_ROW = 6, USE_ITEM_ROWS = 3, USE_TECH_ROWS = 4;

// The handle of the running main task, kept in one global word. Zero means no sub-menu is running:
// boot tests for it, the query reports it, and the exit state restores it.
u32 main_task(EeCtx* c, const SubMenuLayout& L) { return ld<u32>(c, L.at(c, L.sub_main_task)); }

// Clearing sub_state with every change makes the next handler begin at its step 0. If a 1 were
// left over, the top menu would go straight to polling its panels without opening or resuming
// them.
void set_state(EeCtx* c, u32 w, s16 state) {
    W::state.set(c, w, state);
    W::sub_state.set(c, w, 0);
}
// Gates only the writes made by remember(). SBMF_StartCommand reads the cursor slots whether the
// memory is on or off, so with it off a slot keeps giving the value it last received.
bool cursor_memory_on(EeCtx* c, u32 w) { return W::cursor_mem.get(c, w) != 0; }
// The remembered cursor `slot` := the low half of answer word 1.
void remember(EeCtx* c, u32 w, u32 slot) {
    if (cursor_memory_on(c, w)) W::cursor.set(c, w, slot, (s16)W::answer.get(c, w, 1));
}
void message(EeCtx* c, u32 self, const SubMenuLayout& L, s32 n) { sub_call(c, self, L, L.INFOW_ChangeMessage, n, 0); }
// Entries are signed 16-bit, so i = 3 reads at byte 6. Nothing checks the range: i = -1 wraps to
// an offset of -2 and reads just before the table.
s32 help(EeCtx* c, const SubMenuLayout& L, const Off& table, s32 i) { return ld<s16>(c, L.at(c, table) + 2u * (u32)i); }

}  // namespace

// Calling this while a sub-menu runs changes nothing, so the live task keeps its work area and any
// pending field use.
void SBMF_SubMainBoot_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_SubMainBoot);
    if (main_task(c, L) != 0) return;
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SBMF_SubMainTask), W::SIZE, SBMF_MAIN_PRIORITY);
    st<u32>(c, L.at(c, L.sub_main_task), task);
    u32 w = SYS_TaskRec::work.get(c, task);
    // Clears by words, so W::SIZE must be a multiple of 4 or the last store would run past the
    // end. The zeros leave state and sub_state at 0, so the task starts with the first handler of
    // the state table at its first step.
    for (u32 i = 0; i < W::SIZE; i += 4) st<u32>(c, w + i, 0);
    // A zero request flag is what SBMF_GlbSaveMapItem takes as nothing to hand over, so a use from
    // an earlier visit cannot be saved again.
    st<u16>(c, L.at(c, L.field_use), 0);
    st<u8>(c, L.at(c, L.model_result), 0);
}

// Keeps answering 1 while the exit state waits for windows, and drops to 0 once that state has
// deleted the task.
void SBMF_SubMainQuery_body(EeCtx* c, const SubMenuLayout& L) { ret(c, main_task(c, L) != 0 ? 1 : 0); }

// Packs the request into one byte, the kind in the high four bits and the flag in the low four:
// kind 3 with flag 1 gives 0x31. Higher bits of either are lost. Without a request the global byte
// keeps its old value.
void SBMF_GlbSaveMapItem_body(EeCtx* c, const SubMenuLayout& L) {
    u16 flag = ld<u16>(c, L.at(c, L.field_use));
    if (flag == 0) return;
    u8 kind = field_use::Req::kind.get(c, L.at(c, L.SBMF_FieldUseReq));
    GlbFieldUse.set(c, (u8)((kind << 4) | (flag & 0x0F)));
}

// Unpacks the byte made by SBMF_GlbSaveMapItem and looks its kind up in the field-use table. 0x31
// gives flag 1 and key 3, so the item rows are searched, the match's second halfword goes to the
// answer and 1 is returned. Flag 15 would return -1, as (15 ^ 8) - 8. With no request or no
// matching row the answer stays 0xFFFF and the return is 0.
void SBMF_GlbLoadMapItem_body(EeCtx* c, const SubMenuLayout& L) {
    u32 answer = arg(c, 0);
    st<u32>(c, answer, 0xFFFF);
    u8 b = GlbFieldUse.get(c);
    u32 flag = b & 0x0Fu;
    if (flag == 0) return ret(c, 0);
    u32 table = L.at(c, L.SBMF_FieldUseTbl), rows = USE_ITEM_ROWS;
    // Any flag but 1 selects the technique rows, which begin 18 bytes in, after three item rows of
    // 6 bytes.
    if (flag != 1) table += USE_ROW * USE_ITEM_ROWS, rows = USE_TECH_ROWS;
    // Kind 3 keeps its own key and every other kind shares key 4, so 0x52 looks for 4.
    u16 key = (b >> 4) == 3 ? 3 : 4;
    for (u32 i = 0; i < rows; i++) {
        u32 row = table + USE_ROW * i;
        if (ld<u16>(c, row + 4) != key) continue;
        st<u32>(c, answer, ld<u16>(c, row + 2));
        // The request flag as a signed 4-bit value.
        return ret(c, (s32)(flag ^ 8u) - 8);
    }
    ret(c, 0);
}

// Runs the handler of the current state, and again in the same frame while
// a handler answers 0 (it has moved to a state that should run at once).
void SBMF_SubMainTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SBMF_SubMainTask);
    u32 table = L.at(c, L.state_table);
    for (;;) {
        u32 w = SYS_TaskRec::work.get(c, task);
        s16 state = W::state.get(c, w);
        // The states are the code's own; one past the table is a broken work area.
        if (state < 0 || (u32)state >= SBMF_STATES) rt_fatal(c, "the sub-menu main task is in state %d, which it has not", state);
        // Only an answer of exactly 1 ends the frame. A handler that answers 0 must have changed
        // its state or step first, or it would be run again without end. The exit state answers 1
        // even after deleting the task, so its work area is not read again here.
        if (call<s32>(c, self, ld<u32>(c, table + 4u * (u32)state), w) == 1) return;
        preempt(c);
    }
}

void SBMF_StartCommand_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0);
    s32 command = arg<s32>(c, 1);
    u32 self = L.at(c, L.SBMF_StartCommand);
    // Must run before SBMF_SuspendTopPanels, which marks W::member on the party panel; in the
    // other order the previous member would be marked.
    auto member_from = [&](u32 slot) { W::member.set(c, w, W::cursor.get(c, w, slot)); };
    s16 state;
    switch (command) {
    case SBMF_CMD_ITEM:
        sub_call(c, self, L, L.SUBGAMEN_SelectItemWinOpen);
        sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
        state = SBMF_ST_ITEM;
        break;
    case SBMF_CMD_TECH:
        member_from(SBMF_CUR_TECH);
        sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
        state = SBMF_ST_TECH;
        break;
    case SBMF_CMD_SOBI:
        member_from(SBMF_CUR_SOBI);
        sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
        state = SBMF_ST_SOBI;
        break;
    case SBMF_CMD_STATUS:
        member_from(SBMF_CUR_STATUS);
        sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
        state = SBMF_ST_STATUS;
        break;
    case SBMF_CMD_CHANGE:
        member_from(SBMF_CUR_CHANGE);
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelSetChangeMode);
        sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
        state = SBMF_ST_CHANGE;
        break;
    case SBMF_CMD_CONFIG:
        sub_call(c, self, L, L.ConfigWindowOpen, CONFIG_FROM_MENU);
        sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
        state = SBMF_ST_CONFIG;
        break;
    case SBMF_CMD_ZUKAN:
        sub_call(c, self, L, L.ZUKAN_Init);
        sub_call(c, self, L, L.ZUKAN_Main);
        sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
        state = SBMF_ST_ZUKAN;
        break;
    default:
        // No command has this number: the top menu stays.
        return;
    }
    // Reached only for a known command. The stored number later tells SBMF_OpenTopPanels where to
    // put the command cursor and picks the member help line. The top menu still answers 1
    // afterwards, so the new state first runs in the next frame.
    W::command.set(c, w, (s16)command);
    set_state(c, w, state);
}

void SBMF_GetPartyMemberNum_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    // Empty slots are skipped rather than ending the count, so slots holding 2, 0xFF, 5 count as
    // two members.
    s32 n = 0;
    for (u32 i = 0; i < GLB_SLOTS; i++)
        if (GlbBattleSlot.get(c, i) != 0xFF) n++;
    ret(c, n);
}

// Leaves W::panels alone, so the caller has to record the result: the top menu marks the panels
// open, and the status state follows with SBMF_SuspendTopPanels, which marks them suspended.
void SBMF_OpenTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_OpenTopPanels);
    sub_call(c, self, L, L.SUBGAMEN_CmdPanelOpen, (s32)W::command.get(c, w));
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelOpen);
    sub_call(c, self, L, L.SUBGAMEN_TimePanelOpen);
}

void SBMF_SuspendTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_SuspendTopPanels);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelSelectChara, (u32)(u8)W::member.get(c, w));
    sub_call(c, self, L, L.SUBGAMEN_CmdPanelSuspendON);
    // This mark makes the top menu resume the panels on return instead of opening them a second
    // time.
    W::panels.set(c, w, SBMF_PANELS_SUSPENDED);
}

void SBMF_CloseTopPanels_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_CloseTopPanels);
    // Makes a repeated close harmless, so the exit state can call this whether or not an earlier
    // state already closed the panels.
    if (W::panels.get(c, w) == SBMF_PANELS_CLOSED) return;
    sub_call(c, self, L, L.SUBGAMEN_CmdPanelClose);
    sub_call(c, self, L, L.SUBGAMEN_CharaPanelClose);
    sub_call(c, self, L, L.SUBGAMEN_TimePanelClose);
    W::panels.set(c, w, SBMF_PANELS_CLOSED);
}

void SBMF_TopMenuState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_TopMenuState);
    s16 sub = W::sub_state.get(c, w);
    if (sub == 0) {
        s16 panels = W::panels.get(c, w);
        // Brings the panels to open from whatever the last state left: closed ones are opened,
        // suspended ones lose their marked member and take input again, and open ones need
        // nothing.
        if (panels == SBMF_PANELS_CLOSED) {
            sub_call(c, self, L, L.SBMF_OpenTopPanels, w);
        } else if (panels == SBMF_PANELS_SUSPENDED) {
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSelectChara, (u32)NO_MEMBER);
            sub_call(c, self, L, L.SUBGAMEN_CmdPanelSuspendOFF);
        }
        W::panels.set(c, w, SBMF_PANELS_OPEN);
        W::sub_state.set(c, w, 1);
    } else if (sub == 1) {
        sub_call(c, self, L, L.SUBGAMEN_CmdPanelGetInfo, W::answer.at(w));
        // Word 0 is the result, 1 for a chosen command and 2 for cancel; word 1 is the cursor. The
        // help line and the remembered cursor follow the cursor every frame, whatever the result.
        s32 result = W::answer.get(c, w, 0), cursor = W::answer.get(c, w, 1);
        message(c, self, L, help(c, L, L.top_help, cursor));
        remember(c, w, SBMF_CUR_COMMAND);
        if (result == 1) {
            sub_call(c, self, L, L.SBMF_StartCommand, w, cursor);
        } else if (result == 2) {
            set_state(c, w, SBMF_ST_EXIT);
            W::exit_code.set(c, w, SBMF_EXIT_CANCEL);
        }
    }
    ret(c, 1);
}

// Step 0 picks a member on the suspended top panels and step 1 runs the status window. Cancelling
// the window leads back to step 0, and cancelling the pick leads to the top menu.
void SBMF_StatusState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_StatusState);
    s16 sub = W::sub_state.get(c, w);
    if (sub == 0) {
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelGetInfo, W::answer.at(w));
        message(c, self, L, help(c, L, L.member_help, W::command.get(c, w)));
        remember(c, w, SBMF_CUR_STATUS);
        s32 result = W::answer.get(c, w, 0);
        if (result == 1) {
            // Set before the window opens because the open call below takes its member from here.
            W::member.set(c, w, (s16)W::answer.get(c, w, 1));
            W::status_page.set(c, w, 4);
            W::status_value.set(c, w, 0);
            sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
            sub_call(c, self, L, L.SUBGAMEN_StatusWinOpen, (u32)(u8)W::member.get(c, w));
            W::sub_state.set(c, w, 1);
        } else if (result == 2) {
            // W::panels still says suspended, so step 0 of the top menu turns the command panel
            // back on.
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSelectChara, (u32)NO_MEMBER);
            set_state(c, w, SBMF_ST_TOP);
        }
    } else if (sub == 1) {
        sub_call(c, self, L, L.SUBGAMEN_StatusWinGetInfo, W::answer.at(w));
        s32 page = W::answer.get(c, w, 1);
        message(c, self, L, MSG_STATUS_PAGE + page);
        // The status screen may have moved on to another member.
        W::member.set(c, w, (s16)W::answer.get(c, w, 2));
        // No state in this flow clears this again, so one look at page 1 is enough for the exit
        // state to report it through model_result.
        if (page == 1) W::model.set(c, w, 1);
        if (W::answer.get(c, w, 0) == 2) {
            // Back to the member choice, the cursor on the last member shown.
            sub_call(c, self, L, L.SUBGAMEN_StatusWinClose);
            // Step 0 had closed the panels, so they are opened first and then suspended. The
            // suspend marks the member stored above and sets W::panels to match.
            sub_call(c, self, L, L.SBMF_OpenTopPanels, w);
            sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
            W::sub_state.set(c, w, 0);
        }
    }
    ret(c, 1);
}

void SBMF_ChangeMemberState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_ChangeMemberState);
    if (W::sub_state.get(c, w) == 0) {
        // The party panel makes the exchanges itself.
        sub_call(c, self, L, L.SUBGAMEN_CharaPanelGetInfo, W::answer.at(w));
        // Word 2 tells which pick is under way: 0 shows message 13 and 1 shows message 14.
        message(c, self, L, MSG_CHANGE + W::answer.get(c, w, 2));
        remember(c, w, SBMF_CUR_CHANGE);
        if (W::answer.get(c, w, 0) == 2) {
            // Undoes the change mode that SBMF_StartCommand switched on before entering this
            // state.
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelResetChangeMode);
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSelectChara, (u32)NO_MEMBER);
            set_state(c, w, SBMF_ST_TOP);
        }
    }
    ret(c, 1);
}

void SBMF_ConfigState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_ConfigState);
    if (W::sub_state.get(c, w) == 0) {
        if (sub_call(c, self, L, L.ConfigWindowGetStat) == 0) {
            // The window has closed; the option may have switched the cursor
            // memory. The top menu reopens the panels in this same frame.
            sub_call(c, self, L, L.SBMF_CursorMemorySave, w);
            // Has to come before the answer 0, or the main task would run this same handler again
            // at once.
            set_state(c, w, SBMF_ST_TOP);
            return ret(c, 0);
        }
        message(c, self, L, MSG_CONFIG + sub_call(c, self, L, L.ConfigWindowGetCursorPos));
    }
    ret(c, 1);
}

void SBMF_ZukanState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_ZukanState);
    // Nonzero means finished here, the reverse of the options window's zero. The panels were
    // closed on entry, so the top menu opens them afresh in the next frame.
    if (sub_call(c, self, L, L.ZUKAN_Main) != 0) {
        W::model.set(c, w, 1);
        set_state(c, w, SBMF_ST_TOP);
    }
    ret(c, 1);
}

// Step 0 starts every close once and publishes the results; step 1 then runs each frame until the
// windows have ended and the task can go.
void SBMF_ExitState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_ExitState);
    s16 sub = W::sub_state.get(c, w);
    if (sub == 0) {
        // The list windows a field use left open.
        switch (W::exit_code.get(c, w)) {
        case SBMF_EXIT_ITEM:
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinClose);
            break;
        case SBMF_EXIT_ITEM_TOWN:
            sub_call(c, self, L, L.SUBGAMEN_SelectTownWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinClose);
            break;
        case SBMF_EXIT_TECH:
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinClose);
            break;
        case SBMF_EXIT_TECH_TOWN:
            sub_call(c, self, L, L.SUBGAMEN_SelectTownWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinClose);
            break;
        default:
            break;
        }
        sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
        sub_call(c, self, L, L.SUBGAMEN_BGClose);
        sub_call(c, self, L, L.INFOW_Close);
        sub_call(c, self, L, L.SBMF_CursorMemorySave, w);
        // Copied out now because the work area belongs to the task that step 1 deletes.
        st<u8>(c, L.at(c, L.model_result), W::model.get(c, w));
        W::sub_state.set(c, w, 1);
    } else if (sub == 1) {
        // Every window is asked every frame, all of them, until all have ended.
        bool all = true;
        // The table ends with a zero word and the loop has no other limit. If the first word were
        // zero, all would stay true and the task would be deleted at once.
        for (u32 e = L.at(c, L.isend_table);; e += 4) {
            u32 is_end = ld<u32>(c, e);
            if (is_end == 0) break;
            if (call<s32>(c, self, is_end) == 0) all = false;
            preempt(c);
        }
        if (all) {
            // The handle is read for the delete before the word is cleared; the other way round
            // the call would receive 0. Once it is cleared, the query answers 0 and a new boot is
            // accepted.
            call(c, self, addr_of::SYS_DelTask, main_task(c, L));
            st<u32>(c, L.at(c, L.sub_main_task), 0);
        }
    }
    ret(c, 1);
}

SUBMENU_REGISTER(sub_main, "the sub-menu boot and state flow", sub_main_funcs);

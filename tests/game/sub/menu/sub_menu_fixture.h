// The sub-menu core's flow and command panel over the flow fixture: the
// functions of the sub-menu's other parts that the flow calls are logging
// fakes named by their rows, the state and IsEnd tables hold the handlers'
// addresses, and the command panel's data (texts, slide offsets, cursor
// colour) is seeded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/core/sys_task.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

class SubMenuFixture : public FlowFixture {
protected:
    using W = SBMF_SubMainWork;
    using K = CmdPanelWork;
    static constexpr u32 WORK = 0x1A10000, INFO = 0x1A20000, TEXTS = 0x1A30000;
    static constexpr s16 SLIDE[8] = {70, 60, 50, 40, 30, 20, 10, 0};
    static constexpr u8 RGB[3] = {200, 100, 64};

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The other parts of the sub-menu that the flow and the panel reach.
        for (const Off* r : {&S.SUBGAMEN_CharaPanelOpen, &S.SUBGAMEN_CharaPanelSelectChara,
                             &S.SUBGAMEN_CharaPanelSuspendOFF, &S.SUBGAMEN_CharaPanelSetChangeMode,
                             &S.SUBGAMEN_CharaPanelResetChangeMode, &S.SUBGAMEN_CharaPanelClose,
                             &S.SUBGAMEN_CharaPanelGetInfo, &S.SubWinNaibu_ItemCmdChk, &S.SubWinNaibu_TechCmdChk,
                             &S.SubWinNaibu_SobiCmdChk, &S.SubWinNaibu_ChangeCmdChk, &S.ConfigWindowOpen,
                             &S.ConfigWindowGetStat, &S.ConfigWindowGetCursorPos, &S.SBMF_CursorMemorySave,
                             &S.INFOW_ChangeMessage, &S.INFOW_Close})
            stub(*r);
        stub_value(S.SUBGAMEN_CharaPanelIsEnd, 1);
        stub_value(S.INFOW_IsEnd, 1);
        // The start-up state: to the top menu at once, the command from the
        // remembered cursor.
        answer(S.SBMF_StartState, 1, [](EeCtx* c) {
            u32 w = arg(c, 0);
            W::command.set(c, w, W::cursor.get(c, w));
            W::state.set(c, w, SBMF_ST_TOP);
            W::sub_state.set(c, w, 0);
            ret(c, 0);
        });
        const Off* states[SBMF_STATES] = {&S.SBMF_StartState,   &S.SBMF_ExitState,   &S.SBMF_TopMenuState,
                                          &S.SBMF_ItemState,   &S.SBMF_TechState,   &S.SBMF_SobiState,
                                          &S.SBMF_StatusState, &S.SBMF_ChangeMemberState, &S.SBMF_ConfigState,
                                          &S.SBMF_ZukanState};
        for (u32 i = 0; i < SBMF_STATES; i++) wr32(c, s(S.state_table) + 4 * i, s(*states[i]));
        isend_table({&S.SUBGAMEN_CmdPanelIsEnd, &S.SUBGAMEN_CharaPanelIsEnd, &S.INFOW_IsEnd});
        for (u32 i = 0; i < SBMF_COMMANDS; i++) {
            wr16(c, s(S.top_help) + 2 * i, (u16)(100 + i));
            wr16(c, s(S.member_help) + 2 * i, (u16)(200 + i));
        }

        for (u32 i = 0; i < 8; i++) wr16(c, s(S.CmdPanel_SlideTbl) + 2 * i, (u16)SLIDE[i]);
        put(s(S.CmdPanel_CursorRGB), {RGB[0], RGB[1], RGB[2]});
        put_text(s(S.CmdPanel_TextFmt), "%s");
        for (u32 i = 0; i < SBMF_COMMANDS; i++) {
            put_text(TEXTS + 0x20 * i, "cmd" + std::to_string(i));
            wr32(c, s(S.CmdPanel_TextTbl) + 4 * i, TEXTS + 0x20 * i);
        }
        put_text(s(S.CmdPanel_ErrorMsg), "no task for the command panel");
    }

    // A logging fake at a sub-menu function row, named by it.
    void stub(const Off& row, std::function<void(EeCtx*)> fn = {}) {
        if (!fn) fn = [](EeCtx* c) { ret(c, 0); };
        fake(s(row), std::move(fn), row.name);
    }
    void stub_value(const Off& row, s32 v) {
        stub(row, [v](EeCtx* c) { ret(c, v); });
    }
    // The fakes called since `from`, by name (the fixture's, else the stub's).
    std::vector<std::string> trail(size_t from, const std::string& only = "") const {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            std::string n = name_at(calls[i].addr);
            if (n == "fake") n = rt_name_of(calls[i].addr);
            if (n.rfind(only, 0) == 0) out.push_back(n);
        }
        return out;
    }
    // The first argument of every call of a row since `from`.
    std::vector<s32> args_of(const Off& row, size_t from = 0, int k = 0) const {
        std::vector<s32> out;
        for (size_t i = from; i < calls.size(); i++)
            if (calls[i].addr == s(row)) out.push_back((s32)calls[i].a[k]);
        return out;
    }
    void isend_table(std::initializer_list<const Off*> rows) {
        u32 a = s(S.isend_table);
        for (const Off* r : rows) wr32(c, a, s(*r)), a += 4;
        wr32(c, a, 0);
    }

    void pads(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    u32 main_task() { return rd32(c, s(S.sub_main_task)); }
    u32 main_work() { return SYS_TaskRec::work.get(c, main_task()); }

    // The command panel.
    u32 panel_task() { return rd32(c, s(S.CmdPanel_TaskHandle)); }
    u32 panel() { return SYS_TaskRec::work.get(c, panel_task()); }
    u8 command_count() { return rd8(c, s(S.CmdPanel_Count)); }
    std::pair<s32, s32> panel_info() {
        wr32(c, INFO, 0xDEAD), wr32(c, INFO + 4, 0xDEAD);
        call(c, 0, s(S.SUBGAMEN_CmdPanelGetInfo), INFO);
        return {(s32)rd32(c, INFO), (s32)rd32(c, INFO + 4)};
    }
    std::vector<s16> slides() {
        std::vector<s16> v;
        for (u32 i = 0; i < 7; i++) v.push_back(K::slide.get(c, panel(), i));
        return v;
    }
    std::vector<s8> enables() {
        std::vector<s8> v;
        for (u32 i = 0; i < 7; i++) v.push_back(K::enable.get(c, panel(), i));
        return v;
    }
};

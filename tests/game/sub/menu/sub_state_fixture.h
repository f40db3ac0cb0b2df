// The sub-menu's states run as built on the flow fixture with the windows as
// logging fakes: a work area of the main task, a party of three, the help
// lines recorded, the core's services the states hand their decisions to
// made logging fakes (answering `answers`), and the calls named by row.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "support/game/sub/sub_win_fixture.h"

class SubStateFixture : public SubRealStatesFixture {
protected:
    using W = SBMF_SubMainWork;
    static constexpr u32 WORK = 0x1A00000;
    static constexpr u32 NONE = 0xFFFFFFFFu;

    std::vector<s32> helps;           // the help lines given, in order
    std::map<std::string, s32> answers;  // what the faked core services answer

    void SetUp() override {
        SubRealStatesFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off& o : dll_layout_rows(S)) row_names_[s(o)] = o.name;
        for (u32 i = 0; i < W::SIZE; i++) wr8(c, WORK + i, 0);
        party({0, 1, 2});
        for (u32 m = 0; m < 3; m++) member(m, (u8)(4 + m), 0, 10, 100);
        W::members.set(c, WORK, 3);
        for (u32 k = 0; k < 7; k++) wr16(c, s(S.member_help) + 2 * k, (u16)(600 + k));
        answer(S.INFOW_ChangeMessage, 1, [this](EeCtx* c) {
            helps.push_back(arg<s32>(c, 0));
            ret(c, 0);
        });
        // The information window and the panels (the core's own) stand aside too.
        for (const Off* r : {&S.INFOW_Init, &S.INFOW_Open, &S.SUBGAMEN_CmdPanelInit, &S.SUBGAMEN_CharaPanelInit,
                             &S.SUBGAMEN_CharaPanelSuspendOFF, &S.SUBGAMEN_CharaPanelSelectChara,
                             &S.SUBGAMEN_CharaPanelGetInfo})
            log_fake(*r);
    }
    // A row made a logging fake answering answers[name] (0 when not given).
    void log_fake(const Off& row) {
        std::string n = row.name;
        fake(s(row), [this, n](EeCtx* c) { ret(c, answers.count(n) ? answers[n] : 0); }, row.name);
    }
    // A window's GetInfo fake writing these words into the result area.
    void script(const Off& get_info, std::vector<s32> words) {
        answer(get_info, 1, [words](EeCtx* c) {
            for (u32 i = 0; i < words.size(); i++) wr32(c, arg(c, 0) + 4 * i, (u32)words[i]);
        });
    }
    s32 run(const Off& state) { return call<s32>(c, 0, s(state), WORK); }
    // The names of the functions called since `from`, the help line left out.
    std::vector<std::string> trace(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            auto it = row_names_.find(calls[i].addr);
            std::string n = it == row_names_.end() ? name_at(calls[i].addr) : it->second;
            if (n != "INFOW_ChangeMessage") out.push_back(n);
        }
        return out;
    }
    std::vector<FakeCall> calls_of(const Off& row) const { return calls_to(s(row)); }
    s16 step() { return W::sub_state.get(c, WORK); }
    void set_step(s16 n) { W::sub_state.set(c, WORK, n); }

private:
    std::map<u32, std::string> row_names_;
};

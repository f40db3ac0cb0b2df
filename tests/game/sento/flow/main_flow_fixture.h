// The battle main task over the flow fixture: a main task record whose work
// area lies at a fixed place, the flow's other functions that the opening
// and the input call (the event runner, the start-kind draw, the item
// counts, the shooting check) as fakes, the help line's calls logged under
// their names, and window answers written through the record a window is
// handed.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/sento/flow/main_task.h"
#include "game/common/window_kit/window_records.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

class MainFlowFixture : public FlowFixture {
protected:
    static constexpr u32 TASK = 0x1C00000, WORK = 0x1C00100;
    using W = SentoMainWork;
    using R = SentoCommandRec;

    // Whether the help line's calls are logging fakes (else the landed
    // information window runs).
    virtual bool fake_help_line() const { return true; }

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        names_.clear();
        for (const Off& o : dll_layout_rows(F)) names_[f(o)] = o.name;
        names_[addr_of::_DISC_RegistReadFile] = "_DISC_RegistReadFile";
        names_[addr_of::DISC_ReadEndChk] = "DISC_ReadEndChk";
        names_[addr_of::SWEF_SwEffectTrigger] = "SWEF_SwEffectTrigger";
        names_[F.call_target(c, F.EVMF_InitMsg_jal)] = "EVMF_InitMsg";
        names_[F.call_target(c, F.EVMF_IsUseMsg_jal)] = "EVMF_IsUseMsg";
        names_[F.call_target(c, F.EVMF_SetPriority_jal)] = "EVMF_SetPriority";
        names_[dll_main_calls.EvtSet_EvtFunc.addr] = "EvtSet_EvtFunc";
        if (fake_help_line())
            for (const Off* r : {&F.INFOW_Open, &F.INFOW_Close, &F.INFOW_ChangeMessage, &F.INFOW_Init})
                fake(f(*r), [](EeCtx* c) { ret(c, 0); }, r->name);
        answer_value(F.Sento_EventExec, 0, 4);
        answer_value(F.Sento_SetItemNokoriKosu, 0, 0);
        answer(F.Sento_GetShagekiChk, 0, [this](EeCtx* c) { ret(c, shooting ? 1 : 0); });
        answer_value(F.Sento_SenteHantei, 0, 1);
    }

    // The main task pointer at a record whose work is WORK.
    void use_work() {
        SYS_TaskRec::work.set(c, TASK, WORK);
        st<u32>(c, f(F.sento_main_task), TASK);
    }
    u32 rec(u32 unit) const { return R::at(f(F.commands), unit); }
    u32 items(u32 slot) const { return f(F.item_left) + GLB_ITEMS * slot; }

    // The names of the calls since `from`, every fake or only those named.
    std::vector<std::string> seq(size_t from, std::initializer_list<std::string> only = {}) const {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            auto it = names_.find(calls[i].addr);
            std::string n = it == names_.end() ? name_at(calls[i].addr) : it->second;
            if (only.size() == 0 || std::find(only.begin(), only.end(), n) != only.end()) out.push_back(n);
        }
        return out;
    }
    // The calls of a row since `from`, as their first integer arguments.
    std::vector<std::vector<s32>> args_of(const Off& row, size_t from = 0, int n = 2) const {
        std::vector<std::vector<s32>> out;
        for (size_t i = from; i < calls.size(); i++)
            if (calls[i].addr == f(row)) {
                std::vector<s32> a;
                for (int k = 0; k < n; k++) a.push_back((s32)calls[i].a[k]);
                out.push_back(a);
            }
        return out;
    }

    // A window's answer through its SntWinInfo (argument `info_arg`).
    void reply(const Off& row, int info_arg, s32 state, u32 value) {
        answer(row, 0, [=](EeCtx* c) {
            u32 info = arg(c, info_arg);
            SntWinInfo::state.set(c, info, state);
            SntWinInfo::value.set(c, info, value);
        });
    }
    // The target selection's answer: the state, and the targets when given.
    void reply_targets(s32 state, std::vector<u8> targets = {}) {
        answer(F.SNTTGTSEL_GetData, 0, [=](EeCtx* c) {
            st<s32>(c, arg(c, 0), state);
            for (size_t i = 0; i < targets.size(); i++) st<u8>(c, arg(c, 1) + (u32)i, targets[i]);
        });
    }

    bool shooting = false;

private:
    std::map<u32, std::string> names_;
};

// The battle main task's states over the flow fixture: a synthetic task
// record the main task pointer names, with its work area, the handlers run
// directly by state, and a unit check that answers "standing" for a chosen
// set of battle units.
#pragma once
#include <set>
#include <string>

#include "game/sento/flow/main_task.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

class TurnEndFixture : public FlowFixture {
protected:
    static constexpr u32 REC = 0x1B00000, WORK = 0x1B00100;
    using W = SentoMainWork;

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        st<u32>(c, f(F.sento_main_task), REC);
        st<u32>(c, REC + 4, WORK);
        for (u32 i = 0; i < W::SIZE; i++) wr8(c, WORK + i, 0);
        answer(F.Naibu_VrekJyotaiChk, 0, [this](EeCtx* c) { ret(c, up.count(arg(c, 0)) ? 0 : 1); });
        // The flow's functions these states call, built elsewhere.
        answer_value(F.Sento_EventExec, 0, 4);
        for (const Off* row : {&F.Sento_GetTokushu, &F.Sento_GetKakutokuItem, &F.Sento_SetKakutokuItemKosu,
                               &F.SNTEND_Init, &F.SNTEND_Start, &F.SNTEND_IsEnd, &F.GAMEOVER_Init, &F.GAMEOVER_Start,
                               &F.GAMEOVER_IsEnd, &F.GAMEOVER_End})
            answer_value(*row, 0, 0);
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) member(m, (u8)m, 0, 0, 100);
        no_enemies();
    }
    u32 self() const { return f(F.Sento_MainTask); }
    // Runs the turn-cycle or end-of-battle handler of `state` once.
    bool turn(u8 state) {
        W::state.set(c, WORK, state);
        return sflow_turn_state(c, F, self(), WORK, state);
    }
    bool end(u8 state) {
        W::state.set(c, WORK, state);
        return sflow_end_state(c, F, self(), WORK, state);
    }
    // Runs the current state's end-of-battle handler without setting it.
    bool end_again() { return sflow_end_state(c, F, self(), WORK, W::state.get(c, WORK)); }
    u8 state() { return W::state.get(c, WORK); }
    u32 cmd(u32 unit) { return SentoCommandRec::at(f(F.commands), unit); }
    // The integer arguments of every call that reached a row's fake.
    std::vector<std::vector<s32>> args_of(const Off& row, int n) {
        std::vector<std::vector<s32>> out;
        for (const FakeCall& k : row_calls(row)) {
            std::vector<s32> a;
            for (int i = 0; i < n; i++) a.push_back((s32)k.a[i]);
            out.push_back(a);
        }
        return out;
    }
    std::vector<std::vector<s32>> main_args(u32 addr, int n) {
        std::vector<std::vector<s32>> out;
        for (const FakeCall& k : calls_to(addr)) {
            std::vector<s32> a;
            for (int i = 0; i < n; i++) a.push_back((s32)k.a[i]);
            out.push_back(a);
        }
        return out;
    }

    // The battle units Naibu_VrekJyotaiChk reports standing (code 6 clear).
    std::set<u32> up;
};

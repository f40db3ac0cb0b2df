// Whole battles from SentoMain_Init to the end check: the real main task
// runs frame by frame on the landed task list with the flow's own routines
// (the start-kind draw, the events, the won items, the queries) and the
// main executable's event driver running each event's script, while the
// other battle modules are the fixture's fakes: scripted window answers, a
// presentation that plays for two polls, a calculation that copies the
// commands into its results and fells the units a road names, and the
// map's end check polled once a frame. The results window and the
// game-over sequence answer at once (their own tests run them).
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/dll_main_calls.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/main_task.h"
#include "game/common/window_kit/window_records.h"
#include "support/game/sento/flow/battle_flow_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

namespace {
using W = SentoMainWork;
using R = SentoCommandRec;
using K = GlbEnemyKindRec;

constexpr u32 KEKKA_SIZE = 3144, KEKKA_RECORDS = 8;
constexpr u16 WEAPON = 0x8005;  // a weapon list entry with the list's marker bit
constexpr u8 KIND_ESCAPE = 8;

// One battle: how it starts, what the party enters, what the calculation
// does, and what the main task must go through to its end.
struct Road {
    const char* name;
    u8 start_kind;    // the battle setup's start kind (255: drawn)
    s32 enemy_speed;  // the party's is 10
    std::vector<u8> menu;  // the command menu's cursors, unit after unit, turn after turn
    u32 fell_at;           // the calculation (1, 2, ...) after which `fell` are down
    std::set<u32> fell;
    // Expected: the states the task is in at the end of each frame, without
    // repeats; the battle events in the order they started; the stage calls;
    // the command kinds of units 0-2 each calculation read.
    std::vector<u8> states;
    std::vector<s32> events;
    std::vector<std::string> stages;
    std::vector<std::vector<u8>> calc_kinds;
    s32 last_turn;  // the turn number the battle ended in
    s32 end_code;
    s32 result;  // Sento_GetSentoKekka afterwards
    s32 money;   // 1000 before the battle
    std::vector<u16> results_rec;  // what the results window was handed (won battles)
};

const Road roads[] = {
    {"won after a party first strike and a normal turn", 255, 10, {0, 4, 5, 0, 5, 4}, 2, {6, 8},
     {0, 1, 2, 3, 6, 9, 5, 14, 17, 18, 21, 22, 8, 11, 5, 14, 17, 18, 39, 19, 27, 24, 33, 30, 41, 42, 43, 46, 47, 48, 254},
     {0, 6, 3, 3, 3, 4, 2, 6, 3, 3, 3, 4, 5, 1},
     {"SK_SentoKeisanMain", "BLGF_BattleLogic", "BLGF_BattleLogic2", "SK_SentoKeisanMain", "EDEF_EndEffectBoot",
      "SNTEND_Start"},
     {{1, 5, 6}, {1, 6, 5}},
     1, 1, 1, 1000 + 57,
     {300, 1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 57, 42}},
    {"lost after an enemy first strike", 255, 20, {}, 1, {0, 1, 2},
     {0, 1, 2, 3, 7, 10, 12, 14, 17, 18, 20, 28, 25, 34, 31, 42, 44, 46, 47, 254},
     {0, 6, 4},
     {"BLGF_BattleLogic", "SK_SentoKeisanMain", "GAMEOVER_Start"},
     {{0xFF, 0xFF, 0xFF}},
     0, 2, 2, 1000,
     {}},
    {"escaped in a normal first turn", 1, 10, {4, 5, 7}, 0, {},
     {0, 1, 2, 3, 8, 11, 5, 14, 17, 18, 26, 35, 32, 42, 45, 46, 47, 48, 254},
     {0, 6, 3, 3, 3, 4, 1},
     {"BLGF_BattleLogic", "BLGF_BattleLogic2", "SK_SentoKeisanMain", "EDEF_EndEffectBoot"},
     {{5, 6, KIND_ESCAPE}},
     0, 3, 3, 1000,
     {}},
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class BattleRoadTest : public FlowFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        const Road& road = GetParam();
        names_.clear();
        for (const Off& o : dll_layout_rows(F)) names_[f(o)] = o.name;

        // The party: members 0-3 on characters 0-3, slot 3 an escort with
        // empty part slots.
        party({0, 1, 2, 3});
        for (u32 m = 0; m < 4; m++) {
            member(m, (u8)m, 0, 10, 100);
            GlbVrekRec::charge.set(c, GlbVrekRec::at(m), 5);
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(m), k, 0xFFFF);
        }
        GlbMoney.set(c, 1000);
        GlbMapSound.set(c, 0, 29);
        GlbMapSound.set(c, 1, 40);
        GlbSoundKeep.set(c, 0);
        // Enemies 7 and 8 in slots 0 and 2; 7 surely drops item 300.
        const u16 setup[5] = {7, 0xFFFF, 8, 0xFFFF, 0xFFFF};
        for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, setup[i]);
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, road.start_kind);
        for (auto [n, vrek, exp, money] : {std::tuple<u16, u16, u16, u16>{7, 1, 30, 50}, {8, 2, 12, 7}}) {
            K::vrekNo.set(c, K::at(n), vrek);
            K::pilotNo.set(c, K::at(n), vrek);
            K::exp.set(c, K::at(n), exp);
            K::money.set(c, K::at(n), money);
            GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(vrek), 900);
        }
        K::dropA.set(c, K::at(7), 300);
        K::dropRateA.set(c, K::at(7), 200);
        up = {0, 1, 2, 3, 6, 8};

        // The unit data.
        answer(F.Naibu_VrekJyotaiChk, 0, [this](EeCtx* c) { ret(c, up.count(arg(c, 0)) ? 0 : 1); });
        answer(F.SentoNaibu_GetHayasa, 0, [this](EeCtx* c) { ret(c, arg(c, 0) < 6 ? 10 : GetParam().enemy_speed); });
        answer(F.TekiMikataHantei, 0, [](EeCtx* c) { ret(c, arg(c, 0) < 6 ? 1 : 0); });
        rnd = {0};
        // The presentation: loaded at once; each playback runs for two polls.
        answer_presentation();
        // The disc, the messages and the sound effects.
        answer_main_value(addr_of::_DISC_RegistReadFile, 2);
        answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
        answer_main_value(dll_main_calls.SND_AllStopChk.addr, 1);
        // The events: the main executable's own driver, the battle's event
        // data block holding a script for each event number the battle may
        // start, which hands its number to the event-command function (the
        // one the battle's start installs) and ends; each event so ends on
        // its second step.
        for (Callee DllMainCalls::*e : {&DllMainCalls::EVTHI_StartEvent, &DllMainCalls::EVTHI_RestartEvent,
                                        &DllMainCalls::EVTHI_EventMain, &DllMainCalls::EvtSet_EvtFunc})
            dll_main_calls.*e = dll_main_call_defaults.*e;
        evt_machine_tables(c);
        for (u32 n = 0; n < EVENTS; n++)
            evt_put_event(c, f(F.event_data), n, f(F.event_data) + 0x100 + 0x10 * n,
                          EvtScript().op(evt_cmd::FUNC0).imm((s32)n).op(evt_cmd::END));
        answer(F.EVENT_funcS, 0, [this](EeCtx* c) { events.push_back(arg<s32>(c, 0)); });
        // The windows: the command menu shows a cursor for a frame, then
        // takes the road's next command; the weapon list and the target
        // selection decide at once; closing windows have closed.
        answer(F.SNTCMD_GetInfo, 0, [this](EeCtx* c) {
            u32 info = arg(c, 1);
            if (!cursor_shown) {
                SntWinInfo::state.set(c, info, -1);
                SntWinInfo::value.set(c, info, 2);
            } else {
                const std::vector<u8>& menu = GetParam().menu;
                SntWinInfo::state.set(c, info, 1);
                SntWinInfo::value.set(c, info, menu_next < menu.size() ? menu[menu_next++] : 4);
            }
            cursor_shown = !cursor_shown;
        });
        answer(F.SELLIST_BukiGetInfo, 0, [](EeCtx* c) {
            SntWinInfo::state.set(c, arg(c, 0), 1);
            SntWinInfo::value.set(c, arg(c, 0), WEAPON);
        });
        answer(F.SNTTGTSEL_GetData, 0, [](EeCtx* c) {
            st<s32>(c, arg(c, 0), 1);
            st<u8>(c, arg(c, 1), 6);
            st<u8>(c, arg(c, 1) + 1, 0xFF);
        });
        for (const Off* r : {&F.SNTCMD_IsEnd, &F.SNTZENEIW_IsEnd, &F.SNTKOEIW_IsEnd}) answer_value(*r, 0, 1);
        for (const Off* r : {&F.INFOW_Open, &F.INFOW_Close, &F.INFOW_ChangeMessage, &F.INFOW_Init})
            fake(f(*r), [](EeCtx* c) { ret(c, 0); }, r->name);
        // The calculation: every command becomes a result record (an escape
        // applied to the side's standing front line), then the road's units
        // fall.
        answer(F.SK_SentoKeisanMain, 0, [this](EeCtx* c) {
            u32 table = arg(c, 0);
            std::vector<u8> kinds;
            for (u32 u = 0; u < 3; u++) kinds.push_back(R::kind.get(c, R::at(table, u)));
            calc_kinds.push_back(kinds);
            u32 kekka = f(F.SentoKekkaTbl), r = 0;
            for (u32 i = 0; i < KEKKA_RECORDS * KEKKA_SIZE; i++) wr8(c, kekka + i, 0);
            for (u32 u = 0; u < 11 && r < KEKKA_RECORDS; u++) {
                u32 cmd = R::at(table, u), q = kekka + KEKKA_SIZE * r;
                if (R::unit.get(c, cmd) == 0xFF || R::kind.get(c, cmd) == 0xFF) continue;
                wr8(c, q, R::unit.get(c, cmd));
                for (u32 t = 0; t < 12; t++) wr8(c, q + 1 + t, R::targets.get(c, cmd, t));
                if (R::kind.get(c, cmd) == KIND_ESCAPE) {
                    u32 t = 0;
                    for (u32 s = 0; s < 3; s++)
                        if (up.count(s)) wr8(c, q + 1 + t++, (u8)s);
                    wr8(c, q + 1 + t, 0xFF);
                }
                wr8(c, q + 13, R::kind.get(c, cmd));
                wr16(c, q + 14, R::id.get(c, cmd));
                r++;
            }
            if (calc_kinds.size() == GetParam().fell_at)
                for (u32 u : GetParam().fell) up.erase(u);
        });
        // The results window and the game-over sequence end at once.
        answer(F.SNTEND_Start, 0, [this](EeCtx* c) {
            for (u32 i = 0; i < 8; i++) results_rec.push_back(ld<u16>(c, arg(c, 0) + 2 * i));
        });
        for (const Off* r : {&F.SNTEND_Init, &F.GAMEOVER_Init, &F.GAMEOVER_Start, &F.GAMEOVER_End})
            fake(f(*r), [](EeCtx* c) { ret(c, 0); }, r->name);
        for (const Off* r : {&F.SNTEND_IsEnd, &F.GAMEOVER_IsEnd}) fake(f(*r), [](EeCtx* c) { ret(c, 1); }, r->name);
    }

    std::string name(u32 addr) const {
        auto it = names_.find(addr);
        return it == names_.end() ? name_at(addr) : it->second;
    }
    std::vector<std::string> named(std::initializer_list<std::string> only) const {
        std::vector<std::string> out;
        for (const FakeCall& k : calls) {
            std::string n = name(k.addr);
            if (std::find(only.begin(), only.end(), n) != only.end()) out.push_back(n);
        }
        return out;
    }
    bool listed(u32 task) const {
        for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t))
            if (t == task) return true;
        return false;
    }

    std::set<u32> up;  // the units Naibu_VrekJyotaiChk reports standing
    bool cursor_shown = false;
    size_t menu_next = 0;
    std::vector<std::vector<u8>> calc_kinds;
    std::vector<u16> results_rec;
    static constexpr u32 EVENTS = 16;
    std::vector<s32> events;  // the events run, in order

private:
    std::map<u32, std::string> names_;
};

TEST_P(BattleRoadTest, RunsFromTheStartToTheEndCheck) {
    const Road& road = GetParam();
    call(c, 0, f(F.SentoMain_Init));
    u32 task = ld<u32>(c, f(F.sento_main_task));
    ASSERT_NE(task, 0u);

    // The map polls the end check once a frame after the task pass; the
    // battle windows ask the state and the turn on the way.
    std::vector<u8> states{W::state.get(c, sflow_main_work(c, F))};
    s32 code = -1, turn = -1;
    int frames = 0, waiting = 0;
    for (; frames < 2000 && code < 0; frames++) {
        frame();
        u8 s = W::state.get(c, sflow_main_work(c, F));
        if (s != states.back()) states.push_back(s);
        bool in_turn = s == 5 || s == 12 || s == 13 || s == 14;
        EXPECT_EQ(call<s32>(c, 0, f(F.Sento_GetSentoStat)), in_turn ? 0 : 1) << "state " << (int)s;
        turn = call<s32>(c, 0, f(F.Sento_GetSentoTurn));
        code = call<s32>(c, 0, f(F.Sento_EndChk));
        if (code < 0) {
            waiting++;
            EXPECT_NE(s, 254) << "the end check waits only while the battle runs";
        }
    }
    EXPECT_EQ(code, road.end_code);
    EXPECT_EQ(waiting, frames - 1) << "-1 on every poll before the last";
    EXPECT_EQ(states, road.states);
    EXPECT_EQ(turn, road.last_turn);

    EXPECT_EQ(events, road.events);
    EXPECT_EQ(named({"BLGF_BattleLogic", "BLGF_BattleLogic2", "SK_SentoKeisanMain", "EDEF_EndEffectBoot",
                     "SNTEND_Start", "GAMEOVER_Start"}),
              road.stages);
    EXPECT_EQ(calc_kinds, road.calc_kinds);
    EXPECT_EQ(menu_next, road.menu.size()) << "every scripted command was taken";
    EXPECT_EQ(results_rec, road.results_rec);
    EXPECT_EQ(GlbMoney.get(c), road.money);

    // The task is gone: the pointer is cleared, the task list no longer
    // runs it, the map reads the outcome and finds the setup reset.
    EXPECT_EQ(ld<u32>(c, f(F.sento_main_task)), 0u);
    EXPECT_FALSE(listed(task));
    size_t from = calls.size();
    frame(3);
    EXPECT_EQ(calls.size(), from);
    EXPECT_EQ(call<s32>(c, 0, f(F.Sento_GetSentoKekka)), road.result);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i), 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Roads, BattleRoadTest, ::testing::ValuesIn(roads),
                         [](const ::testing::TestParamInfo<Road>& i) {
                             return std::string(i.param.end_code == 1 ? "Won" : i.param.end_code == 2 ? "Lost" : "Escaped");
                         });

}  // namespace

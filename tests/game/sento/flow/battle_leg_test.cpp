// The battle as the game runs it, from the start the map gives it to the
// result the map reads back: the real main task on the landed task list,
// the battle windows, the unit data, the calculation and the enemy AI
// running their bodies on the flow bench's battle image, their call words
// reaching one another, the game's own random draws, and the commands
// entered with the pad through the pad layer and the game's pad read. The
// party's first unit attacks with its weapon and the second uses a
// technique; the enemy AI chooses the enemy's command; turns follow until
// the enemy is down; the results are read from the battle's own records.
// The main executable's call table is the program's default one.
//
// Not yet run as built on this bench, though their bodies exist (the
// whole-program run is to carry them): the stage, the presentation, the
// playback and the action sequences (the presentation's answers below: the
// data loaded at once, each playback two polls), the map modules' message
// check and the results' picture loader, the fanfare's stream registration
// (the disc layer's streams need a disc), the disc read of the battle's
// event data (its contents are put where the read leaves them) and the
// window toolkit's 2-D prims and cameras (the toolkit bench's).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/dlls/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/main_task.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/units/item_common.h"
#include "support/battle_flow_bench.h"
#include "support/sento_ai_tables.h"
#include "support/sento_calc_tables.h"
// (after the bench: gtest before the game library's names)
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "game/main/core/evt.h"
#include "support/evt_script.h"

namespace {
using W = SentoMainWork;

// Functions the path meets that no part of the game's description gives a
// body, each with what stands in for it and why: none so far.
struct StandIn {
    const char* name;
    const char* why;
};
const std::vector<StandIn> stand_ins = {};

constexpr u16 WEAPON = 412;  // an equipment piece
constexpr u16 TECH = 3;
// One battle: the enemy's HP, the party's, whether the second unit uses the
// technique every turn (else only in the first, then attacks), and the
// turns it takes.
struct Leg {
    const char* name;
    s32 enemy_hp;
    s16 party_hp;
    bool tech_every_turn;
    s32 turns;
};
const Leg legs[] = {
    // The weapon and the technique leave it standing; the counter to the
    // enemy's attack fells it.
    {"OneTurn", 120, 100, false, 1},
    {"ThreeTurns", 300, 500, true, 3},
};
constexpr u32 FIFO_BASE = 0x1B00000, FIFO_BYTES = 0x100000;
constexpr u32 END_EFFECT_STEPS = 0x285B90;
// The pad area the game opens for port 0 (the boot's).
constexpr u32 PAD_AREA = 0x4386C0;

class BattleLegTest : public FlowBench, public ::testing::WithParamInterface<Leg> {
protected:
    bool real_battle() const override { return true; }

    void SetUp() override {
        FlowBench::SetUp();
        if (HasFatalFailure()) return;
        // The pad: the runtime's pad server behind the game's pad library,
        // port 0 opened as the boot opens it.
        unsetenv("QORVEL_PAD2");
        pad_second.store(0);
        pad_buttons[0].store(0);
        for (auto& s : pad_sticks) s.store(0x80);
        iop_init();
        ASSERT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
        ASSERT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, PAD_AREA), 1);

        // Not yet run as built on this bench: the presentation (loaded at
        // once, each playback two polls) and the disc read of the event data.
        answer_presentation();
        answer_main_value(sflow_ext::_DISC_RegistReadFile, 2);
        // The main executable's call table as the program fills it.
        dll_main_calls = dll_main_call_defaults;
        // Not yet run as built here: the fanfare's stream registration (the
        // disc layer's streams need the disc the whole-program run mounts).
        dll_main_calls.SNDDRV_RegistSndData_SYS = Callee(+[](EeCtx* c) { ret(c, 0); });
        // The block manager as the boot starts it (on memory of the bench's,
        // the boot's lying under the images), best fit its one strategy.
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
        call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
        // The end effect's step table as the executable holds it: its start,
        // end and wait steps.
        put_words(END_EFFECT_STEPS, {0x104C60, 0x104CC0, 0x104D48});

        // The party: members 0 and 1 on characters 0 and 1 in the front
        // line; their Vreks hold weapon item WEAPON and no parts.
        party({0, 1});
        for (u32 m = 0; m < 2; m++) {
            member(m, (u8)m, 0, 50, GetParam().party_hp);
            u32 v = GlbVrekRec::at(m);
            GlbVrekRec::maxHp.set(c, v, GetParam().party_hp);
            GlbPilotRec::maxTp.set(c, GlbPilotRec::at(m), 50);
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, v, k, 0xFFFF);
            for (u32 k = 0; k < 6; k++) {
                GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, k), 0xFFFF);
                GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, k), 0xFFFF);
            }
        }
        for (u32 m = 0; m < 2; m++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(GlbVrekRec::at(m) + GlbVrekRec::equip, 0), 0);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(GlbVrekRec::at(m) + GlbVrekRec::equip, 0), WEAPON);
        }
        GlbItemRec::itemClass.set(c, GlbItemRec::at(WEAPON), 1);
        GlbItemRec::index.set(c, GlbItemRec::at(WEAPON), 3);
        GlbEquipRec::power.set(c, GlbEquipRec::at(3), 40);
        GlbEquipRec::hitChance.set(c, GlbEquipRec::at(3), 100);
        GlbEquipRec::hits.set(c, GlbEquipRec::at(3), 1);
        GlbEquipRec::hitsPerGroup.set(c, GlbEquipRec::at(3), 1);
        GlbEquipRec::shape.set(c, GlbEquipRec::at(3), 255);
        // Character 1's pilot knows technique TECH; no one else knows any.
        for (u32 k = 0; k < 28; k++) {
            GlbPilotRec::techs.set(c, GlbPilotRec::at(0), k, 0xFFFF);
            GlbPilotRec::techs.set(c, GlbPilotRec::at(1), k, k == 0 ? TECH : 0xFFFF);
            GlbEnemyPilotRec::techs.set(c, GlbEnemyPilotRec::at(1), k, 0xFFFF);
        }
        GlbVrekRec::charge.set(c, GlbVrekRec::at(1), 5);
        GlbTechRec::tpCost.set(c, GlbTechRec::at(TECH), 10);
        // The calculation's dispatch tables (technique TECH aims at an
        // opponent) and the enemy AI's routine and query tables as the
        // battle image holds them.
        const SentoLayout units{{"sento", nullptr}, F, F, F, F, F, F, F, F, F};
        for (const std::vector<SentoTableWord>& words :
             {calc_table_words(units, TECH), ai_routine_words(units), ai_query_words(units)})
            for (const SentoTableWord& w : words) wr32(c, f(*w.table) + 4 * w.entry, f(*w.row));
        // The enemy's logic (its kind record's logic bytes all 0): pattern
        // list 0 is the weighted choice alone, behaviour 0 weighs only the
        // weapon class; no boss pilots.
        u32 list = f(F.BlgfPatternListTbl) + 0x100;
        BlgfPatternRule::routine.set(c, list, 9);
        BlgfPatternRule::routine.set(c, list + BlgfPatternRule::SIZE, -1);
        wr32(c, f(F.BlgfPatternListTbl), list);
        for (u32 k = 0; k < 4; k++) wr8(c, f(F.BlgfWeightTbl) + k, k == 0 ? 100 : 0);
        st<s16>(c, f(F.BlgfBossTbl), -1);
        // Each level 1000 experience points above the last.
        for (u32 l = 0; l <= 100; l++) wr32(c, f(F.LevelExpTable) + 4 * l, 1000 * l);
        GlbMoney.set(c, 1000);
        // One enemy, number 7 in slot 0, of Vrek and pilot record 1.
        const u16 setup[5] = {7, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, setup[i]);
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
        GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(7), 1);
        GlbEnemyKindRec::pilotNo.set(c, GlbEnemyKindRec::at(7), 1);
        GlbEnemyKindRec::exp.set(c, GlbEnemyKindRec::at(7), 30);
        GlbEnemyKindRec::money.set(c, GlbEnemyKindRec::at(7), 50);
        GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(1), (u32)GetParam().enemy_hp);
        // Its Vrek holds the same weapon and no parts.
        u32 ev = GlbEnemyVrekRec::at(1);
        for (u32 k = 0; k < 10; k++) GlbEnemyVrekRec::parts.set(c, ev, k, 0xFFFF);
        for (u32 k = 0; k < 6; k++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(ev + GlbEnemyVrekRec::equip, k), k == 0 ? 0 : 0xFFFF);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(ev + GlbEnemyVrekRec::equip, k), k == 0 ? WEAPON : 0xFFFF);
        }
        // The battle's event data as the disc read leaves it: every event a
        // script that ends; the event machine's command table as the
        // executable holds it.
        evt_machine_tables(c);
        for (u32 n = 0; n < EVENTS; n++)
            evt_put_event(c, f(F.event_data), n, f(F.event_data) + 0x100 + 0x10 * n, EvtScript().op(evt_cmd::END));
        // Not yet run as built: the map modules' message check and the
        // results' picture loader, reached through call words.
        answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
        answer_jal_value(F.SNTEND_IsEndLoad_jal, 1);
    }
    static constexpr u32 EVENTS = 16;
    void TearDown() override {
        pad_buttons[0].store(0);
        FlowBench::TearDown();
    }

    // One frame as the main loop runs it for the battle: the pad read, then
    // the task pass. `buttons` is in the game's pad word; the host's state
    // holds the controller's two button bytes the other way round.
    void pad_frame(u16 buttons) {
        pad_buttons[0].store((u16)((buttons >> 8) | (buttons << 8)));
        pad_vblank(c);
        call(c, 0, SYS_PadRead, 0u);
        frame();
    }
    u8 state() { return W::state.get(c, sflow_main_work(c, F)); }

    // The player: in the first turn's command menu of front-line slot 0
    // the attack (row 0), of slot 1 the technique (row 2), moving the
    // cursor down to it, in later turns the attack for both; in the lists and the target selection the first entry. A key is
    // pressed for one frame and let go the next.
    u16 player() {
        if (held) return held = 0;
        u32 w = sflow_main_work(c, F);
        if (state() != 5) return held = bwin::PAD_CROSS;  // on through the results
        u8 step = W::input_step.get(c, w);
        s8 at_index = W::input_index.get(c, w);
        u8 slot = at_index >= 0 && at_index < 4 ? W::input_order.get(c, w, (u32)at_index) : 0xFF;
        if (step == 1 && slot < 3) {
            u32 menu = ld<u32>(c, f(F.SNTCMD_TaskHandle) + 4 * slot);
            if (!menu) return 0;
            u32 mw = SYS_TaskRec::work.get(c, menu);
            if (ld<u8>(c, mw) != 1) return 0;  // not taking input
            u8 want = slot == 1 && (GetParam().tech_every_turn || W::turn.get(c, w) == 0) ? 2 : 0;
            held = ld<u8>(c, mw + 3) < want ? bwin::PAD_DOWN : bwin::PAD_CROSS;
        } else {
            held = bwin::PAD_CROSS;
        }
        return held;
    }
    u16 held = 0;
};

TEST_P(BattleLegTest, RunsFromTheMapsStartToTheResults) {
    for (const StandIn& k : stand_ins) RecordProperty(k.name, k.why);
    // The map has filled the battle set-up and starts the battle image.
    call(c, 0, f(F.SentoMain_Init));
    u32 task = ld<u32>(c, f(F.main_task));
    ASSERT_NE(task, 0u);

    // Frames until the end check the map polls answers; the records of the
    // first turn are taken when its calculation has run (state 13).
    std::vector<u8> states{state()};
    struct Act {
        u8 unit, kind;
        u16 id;
        u8 target;
        bool operator==(const Act&) const = default;
    };
    std::vector<Act> commands, results;
    s32 code = -1;
    for (int frames = 0; frames < 1000 && code < 0; frames++) {
        pad_frame(player());
        ASSERT_NE(ld<u32>(c, f(F.main_task)), 0u) << "the main task ended before the end check answered";
        u8 s = state();
        if (s == states.back()) {
            code = call<s32>(c, 0, f(F.Sento_EndChk));
            continue;
        }
        states.push_back(s);
        if (s == 13 && commands.empty()) {
            for (u32 u = 0; u < SentoCommandRec::COUNT; u++) {
                u32 r = SentoCommandRec::at(f(F.commands), u);
                if (SentoCommandRec::unit.get(c, r) != 0xFF && u < 11)
                    commands.push_back({SentoCommandRec::unit.get(c, r), SentoCommandRec::kind.get(c, r),
                                        SentoCommandRec::id.get(c, r), SentoCommandRec::targets.get(c, r, 0)});
            }
            for (u32 k = 0; k < 8; k++) {
                u32 r = f(F.SentoKekkaTbl) + SentoKekkaRec::SIZE * k;
                if (SentoKekkaRec::unit.get(c, r) == 0xFF) break;
                results.push_back({SentoKekkaRec::unit.get(c, r), SentoKekkaRec::kind.get(c, r),
                                   SentoKekkaRec::id.get(c, r), SentoKekkaRec::resolved.get(c, r, 0)});
            }
            // The enemy took the weapon's 40 and the technique's 40 + 10 / 4
            // + a roll of 10 before it acted.
            s32 enemy_hp = GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(0));
            EXPECT_LT(enemy_hp, GetParam().enemy_hp - 80);
        }
        code = call<s32>(c, 0, f(F.Sento_EndChk));
    }
    std::string seen;
    for (u8 s : states) seen += std::to_string(s) + " ";
    SCOPED_TRACE("states: " + seen);

    // The commands as entered with the pad, and the enemy AI's answer: a
    // weapon attack on a front-line unit.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], (Act{0, CMD_WEAPON, WEAPON, 6}));
    EXPECT_EQ(commands[1], (Act{1, CMD_TECH, TECH, 6}));
    EXPECT_EQ(commands[2].unit, 6);
    EXPECT_EQ(commands[2].kind, CMD_WEAPON);
    EXPECT_EQ(commands[2].id & 0x7FFF, WEAPON);
    EXPECT_LT(commands[2].target, 2);
    // The calculation acted them all, the party first (the enemy is slower).
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], commands[0]);
    EXPECT_EQ(results[1], commands[1]);
    EXPECT_EQ(results[2].unit, 6);
    EXPECT_EQ(results[2].target, commands[2].target);
    // The battle is won: the command input, the calculation, the playback,
    // the end of turn, the victory, the results window, the end.
    for (u8 s : {5, 13, 17, 39, 41, 254}) EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << (int)s;
    EXPECT_EQ(states.back(), 254);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), 13), GetParam().turns);

    // The map reads the result back: won; the enemy's money and experience
    // paid; the unit
    // the enemy hit still standing with less HP; the set-up cleared for the
    // next battle; the task gone.
    EXPECT_EQ(ld<u32>(c, f(F.main_task)), 0u);
    EXPECT_EQ(call<s32>(c, 0, f(F.Sento_GetSentoKekka)), 1);
    EXPECT_EQ(GlbMoney.get(c), 1000 + 50);
    EXPECT_EQ(GlbPilotRec::exp.get(c, GlbPilotRec::at(0)), 30u);  // the leader's, short of a level
    s16 hp_hit = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(commands[2].target));
    EXPECT_GT(hp_hit, 0);
    EXPECT_LT(hp_hit, GetParam().party_hp);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i), 0xFFFF);
    for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t)) EXPECT_NE(t, task);
}

INSTANTIATE_TEST_SUITE_P(Legs, BattleLegTest, ::testing::ValuesIn(legs),
                         [](const ::testing::TestParamInfo<Leg>& i) { return std::string(i.param.name); });

}  // namespace

#include "support/battle_leg_bench.h"

#include "game/dlls/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/main_task.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/units/item_common.h"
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

constexpr u32 FIFO_BASE = 0x1B00000, FIFO_BYTES = 0x100000;
constexpr u32 END_EFFECT_STEPS = 0x285B90;
// The pad area the game opens for port 0 (the boot's).
constexpr u32 PAD_AREA = 0x4386C0;
}  // namespace

void BattleLegBench::SetUp() {
    FlowBench::SetUp();
    if (HasFatalFailure()) return;
    held = 0;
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
        member(m, (u8)m, 0, 50, sides.party_hp);
        u32 v = GlbVrekRec::at(m);
        GlbVrekRec::maxHp.set(c, v, sides.party_hp);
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
    // opponent) and the enemy AI's routine and query tables as the battle
    // image holds them.
    const SentoLayout units{{"sento", nullptr}, F, F, F, F, F, F, F, F, F};
    for (const std::vector<SentoTableWord>& words :
         {calc_table_words(units, TECH), ai_routine_words(units), ai_query_words(units)})
        for (const SentoTableWord& w : words) wr32(c, f(*w.table) + 4 * w.entry, f(*w.row));
    // The enemy's logic (its kind record's logic bytes all 0): pattern list
    // 0 is the weighted choice alone, behaviour 0 weighs only the weapon
    // class; no boss pilots.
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
    GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(1), (u32)sides.enemy_hp);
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

void BattleLegBench::TearDown() {
    pad_buttons[0].store(0);
    FlowBench::TearDown();
}

void BattleLegBench::pad_frame(u16 buttons) {
    // The host's pad state holds the controller's two button bytes the
    // other way round.
    pad_buttons[0].store((u16)((buttons >> 8) | (buttons << 8)));
    pad_vblank(c);
    call(c, 0, SYS_PadRead, 0u);
    frame();
}

u8 BattleLegBench::state() { return W::state.get(c, sflow_main_work(c, F)); }

u32 BattleLegBench::menu_input_work(u32 slot) {
    if (slot >= 3) return 0;
    u32 menu = ld<u32>(c, f(F.SNTCMD_TaskHandle) + 4 * slot);
    if (!menu) return 0;
    u32 mw = SYS_TaskRec::work.get(c, menu);
    return ld<u8>(c, mw) == 1 ? mw : 0;  // state 1: taking input
}

u16 BattleLegBench::player() {
    if (held) return held = 0;
    u32 w = sflow_main_work(c, F);
    if (state() != 5) return held = bwin::PAD_CROSS;  // on through the results
    u8 step = W::input_step.get(c, w);
    s8 at_index = W::input_index.get(c, w);
    u8 slot = at_index >= 0 && at_index < 4 ? W::input_order.get(c, w, (u32)at_index) : 0xFF;
    if (step == 1 && slot < 3) {
        u32 mw = menu_input_work(slot);
        if (!mw) return 0;
        u8 want = slot == 1 && (sides.tech_every_turn || W::turn.get(c, w) == 0) ? 2 : 0;
        held = ld<u8>(c, mw + 3) < want ? bwin::PAD_DOWN : bwin::PAD_CROSS;
    } else {
        held = bwin::PAD_CROSS;
    }
    return held;
}

#include "support/battle_leg_bench.h"

#include "game/dlls/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/sento/flow/main_task.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/units/item_common.h"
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
    // Technique TECH aims at an opponent; the others at nobody.
    jump_table(F.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, GlbTechRec::COUNT, 1 + sento_items::tech_rule::NOBODY,
               {{TECH, 1 + sento_items::tech_rule::OPPONENT}});
    // The calculation's rule tables.
    rule_table(F.SK_WeaponTypeRuleTbl, WEAPON_TYPE_CASES);
    // Every status kind takes hold (rule 8); amount kind 0 deals 40 + a
    // quarter of the intelligence + a roll of 10 (formula 5), every other
    // kind nothing (17).
    jump_table(F.SK_TechJyotaiTbl, TECH_STATUS_CASES, 14, 8);
    jump_table(F.SK_TechKoukaTbl, TECH_AMOUNT_CASES, 23, 17, {{0, 5}});
    // A technique of kind 0 aimed at a fallen target turns to another (rule
    // 1) and ends as a hit when it did damage (4); the other kinds keep
    // their target and end with nothing more (5).
    jump_table(F.SK_TechInvalidRule, TECH_INVALID_CASES, 15, 3, {{0, 1}});
    jump_table(F.SK_TechEndRule, TECH_END_CASES, 18, 5, {{0, 4}});
    // The enemy's logic (its kind record's logic bytes all 0): pattern list
    // 0 is the weighted choice alone, behaviour 0 weighs only the weapon
    // class.
    u32 list = f(F.BlgfPatternListTbl) + 0x100;
    BlgfPatternRule::routine.set(c, list, 9);
    BlgfPatternRule::routine.set(c, list + BlgfPatternRule::SIZE, -1);
    wr32(c, f(F.BlgfPatternListTbl), list);
    wr32(c, f(F.BlgfPatternRoutineTbl) + 4 * 9, f(F.BLGF_LogicWeightedSelect));
    for (u32 k = 0; k < 4; k++) wr8(c, f(F.BlgfWeightTbl) + k, k == 0 ? 100 : 0);
    const Off* classes[] = {&F.BLGF_LogicWeaponCharge0, &F.BLGF_LogicWeaponCharge1, &F.BLGF_LogicRandomSelect3,
                            &F.BLGF_LogicRandomSelect4};
    for (u32 k = 0; k < 4; k++) wr32(c, f(F.BlgfClassRoutineTbl) + 4 * k, f(*classes[k]));
    wr32(c, f(F.BlgfFallbackTbl), f(F.BLGF_LogicWeightedSelect_fallback1));
    st<s16>(c, f(F.BlgfBossTbl), -1);
    // Target rule 0 (the enemy's): the player unit of lowest HP.
    const Off* rules[] = {&F.BLGF_SetTargetRule_44, &F.BLGF_SetTargetRule_4C, &F.BLGF_SetTargetRule_54,
                          &F.BLGF_SetTargetRule_5C, &F.BLGF_SetTargetRule_64, &F.BLGF_SetTargetRule_6C,
                          &F.BLGF_SetTargetRule_80, &F.BLGF_SetTargetRule_98, &F.BLGF_SetTargetRule_A8};
    for (u32 k = 0; k < 9; k++) wr32(c, f(F.BlgfTargetRuleTbl) + 4 * k, f(*rules[k]));
    // The weapon kinds' classes: melee below 5 (the weapon's kind 0).
    for (u32 k = 0; k < 37; k++)
        wr32(c, f(F.BlgfWeaponClassTbl) + 4 * k, f(k < 5 ? F.BLGF_QueryWeapon_Melee : F.BLGF_QueryWeapon_Shooting));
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

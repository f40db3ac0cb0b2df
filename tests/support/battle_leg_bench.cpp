#include "support/battle_leg_bench.h"

#include <string>

#include "game/dlls/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/main/sound/snddrv.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_layout.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/item_common.h"
#include "game/sento/windows/window_layout.h"
#include "support/disc_bench.h"
#include "support/sento_image.h"
// (after the bench: gtest before the game library's names)
#include "game/main/lib/cri_adx.h"
#include "game/main/lib/sce.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "game/main/core/evt.h"
#include "support/evt_script.h"

// The battle image of every program that carries the bench: its rows
// numbered before the module bodies register, the image entered in the
// table of known modules.
static sento_image::Rows sento_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage sento_known{"sento", &sento_registry, &dll_sento_base, sento_image::build};

const SentoFlowLayout& BattleLegBench::F = sento_flow;

namespace {
using W = SentoMainWork;

// The block memory: room for the disc layer's reads, which must leave more
// than 3.5 MiB reclaimable.
constexpr u32 FIFO_BASE = 0x1800000, FIFO_BYTES = 0x600000;
constexpr u32 END_EFFECT_STEPS = 0x285B90;
// The pad area the game opens for port 0 (the boot's).
constexpr u32 PAD_AREA = 0x4386C0;
// Where the executable holds the packed files' magics (the boot disc's
// place).
constexpr u32 PACK_MAGICS = 0x3B3EA0;
// The files of the battle the disc holds, by number.
constexpr u32 EVENT_DATA_FILE = 17282;
constexpr u32 LEG_EVENTS = 16;
// The presentation manager's play state of a stop request.
constexpr u8 PLAY_STOP = 5;

// The battle's event data as the disc holds it: every event a script that
// ends.
std::string event_data() {
    std::string d(0x100 + 0x10 * LEG_EVENTS, '\0');
    EvtScript end;
    end.op(evt_cmd::END);
    for (u32 n = 0; n < LEG_EVENTS; n++) {
        u32 at = 0x100 + 0x10 * n;
        for (u32 i = 0; i < 4; i++) d[12 + 4 * n + i] = (char)(at >> (8 * i));
        for (u32 i = 0; i < end.size(); i++) d[at + i] = (char)end.b[i];
    }
    return d;
}
}  // namespace

// The disc of every battle leg of the program, made once: its archive holds
// the battle's files at their numbers (and `more`, the same for every leg
// of the program), the others empty.
std::string BattleLegBench::disc(const std::vector<std::pair<u32, std::string>>& more) {
    static TempDir dir;
    static std::string iso;
    if (!iso.empty()) return iso;
    std::vector<std::string> files(26000);
    files[EVENT_DATA_FILE] = event_data();
    for (const auto& [n, bytes] : more)
        if (n < files.size()) files[n] = bytes;
    std::string log;
    if (!disc_image(dir, files, {}, &iso, &log, true)) {
        ADD_FAILURE() << "the battle's disc cannot be made: " << log;
        iso.clear();
    }
    return iso;
}

void BattleLegBench::SetUp() {
    B3DBench::SetUp();
    if (start_3d_at_setup) start_3d();
    rt_dll_reset();
    // The kernel, the IOP and the disc layer's classes and archive name as
    // the boot leaves them.
    DiscBench::layer_reset(c);
    // The packed files' three magics (zero-run, run-length, sliding
    // window) as the executable holds them: a file that starts with none
    // of them is stored.
    const char* magics[3] = {"PKZR", "PKRL", "PKSW"};
    for (u32 m = 0; m < 3; m++) {
        put_text(PACK_MAGICS + 8 * m, magics[m]);
        DISC_PackMagicTbl.set(c, m, PACK_MAGICS + 8 * m);
    }
    held = 0;
    // Every call of the image into the main executable: the default.
    dll_main_calls = dll_main_call_defaults;
    // The pad: the runtime's pad server behind the game's pad library,
    // port 0 opened as the boot opens it.
    unsetenv("QORVEL_PAD2");
    pad_second.store(0);
    pad_buttons[0].store(0);
    for (auto& s : pad_sticks) s.store(0x80);
    ASSERT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
    ASSERT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, PAD_AREA), 1);
    // The task list and the frame counter as the boot leaves them.
    call(c, 0, SYS_InitTask);
    SYS_VsyncCnt.set(c, 1000);
    SYS_VsyncVal.set(c, 1);
    // The block manager as the boot starts it (on memory of the bench's
    // between the heap and the stack), best fit its one strategy.
    for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
    for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? FIFO_FIT_BEST : 0);
    call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
    // The disc with the battle's files, its layer started on it; the sound
    // driver's handles free, as its start leaves them.
    ASSERT_TRUE(DiscBench::layer_start(c, disc(disc_files)));
    ASSERT_EQ(call<s32>(c, 0, SNDDRVN_Reset), 1);
    // The end effect's step table as the executable holds it: its start,
    // end and wait steps.
    put_words(END_EFFECT_STEPS, {0x104C60, 0x104CC0, 0x104D48});
    // The event machine's command table as the executable holds it.
    evt_machine_tables(c);

    if (load_image_at_setup) load_battle_image();
    if (HasFatalFailure()) return;
    party_data();
    enemy_data();
    scene_stand_ins();
    // Not yet run as built: the event message window (its graphics and the
    // message file's texts are not in the image and on the disc): made at
    // once, each message read and closed at once.
    fake(f(sento_event.EVMF_IsUseMsg), [](EeCtx* c) { ret(c, 1); }, "EVMF_IsUseMsg");
    fake(f(sento_event.EVMF_SetMsg), [](EeCtx* c) { ret(c, 0); }, "EVMF_SetMsg");
}

void BattleLegBench::start_3d() {
    init();
    // The engine's vector module, opened by its own open function (the
    // cursors project through it).
    open_vector();
}

void BattleLegBench::load_battle_image() {
    // The image, as the mode switch reads and links it.
    const std::string& b = sento_known.bytes();
    for (size_t i = 0; i < b.size(); i++) wr8(c, BASE + (u32)i, (u8)b[i]);
    ASSERT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_OK);
    // The main executable's function the image's call words reach at the
    // address of the test's own (module_image.h), which the program's load
    // binder fills and a test program leaves empty: the window fade's sub
    // raster, which needs the 3-D engine opened; it answers the raster it
    // is given, as the window bench's does.
    fake(module_image::main_function("B3D_MakeSubRaster"), [](EeCtx* c) { ret(c, arg<s32>(c, 4)); }, "B3D_MakeSubRaster");
}

// The presentation manager's calls that build, draw and end the 3-D scene
// (the stage's lights, the playback's scene, the presentations' tasks) and
// the 3-D layer's loaders the battle-start load hands its files to need
// the 3-D engine opened, which takes the executable's device data: they
// are stood in for here.
void BattleLegBench::scene_stand_ins() {
    const SentoLayout& U = sento_units;
    for (const Off* o : {&U.SEB_DrawBg, &U.SES_MainTaskStart, &U.SES_MainTaskEnd, &U.SEB_EndBg})
        fake(f(*o), [](EeCtx* c) { ret(c, 0); }, o->name);
    // The 3-D layer's loaders of the battle-start load: each answers the
    // slot asked for, as they do once the engine has taken the data.
    dll_main_calls.B3D_SetTextureDictionary = Callee(+[](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
    dll_main_calls.B3D_SetModel = Callee(+[](EeCtx* c) { ret(c, arg<s32>(c, 2)); });
    dll_main_calls.B3D_SetAnimation = Callee(+[](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
    dll_main_calls.B3D_CloneModel = Callee(+[](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
    fake(sento_ext::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); }, "B3D_SetImageTexture");
    fake(f(U.SES_MainTaskEndCheck), [](EeCtx* c) { ret(c, 1); }, "SES_MainTaskEndCheck");
    // A presentation task is done on its second pass; the command scene's
    // plays until the manager is asked to stop it.
    for (const Off* o : {&U.SEM_OpeningEnshutsuTask, &U.SEM_CommandEnshutsuTask, &U.SEM_TurnKodoEnshutsuTask,
                         &U.SEM_SentoEndEnshutsuTask}) {
        const bool until_stop = o == &U.SEM_CommandEnshutsuTask;
        const u32 manager = f(U.SemMainTask);
        fake(f(*o), [until_stop, manager](EeCtx* c) {
            u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
            u32 m = SYS_TaskRec::work.get(c, ld<u32>(c, manager));
            bool stop = SemMainWork::play.get(c, m) == PLAY_STOP;
            if (rd8(c, w) == 1 && (!until_stop || stop)) wr8(c, w + 1, 1);  // done
            wr8(c, w, 1);
        }, o->name);
    }
}

void BattleLegBench::TearDown() {
    pad_buttons[0].store(0);
    cri_adx_set_sink(nullptr, nullptr);
    cri_adx_reset();
    kernel_reset();
    rt_dll_reset();
    dll_main_calls = dll_main_call_defaults;
    B3DBench::TearDown();
}

// The party: members 0 and 1 on characters 0 and 1 in the front line;
// their Vreks hold weapon item WEAPON and no parts; character 1's pilot
// knows technique TECH.
void BattleLegBench::party_data() {
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, i < 2 ? (u8)i : (u8)0xFF);
    for (u32 m = 0; m < 2; m++) {
        u32 r = GlbPartyMemberRec::at(m);
        wr8(c, r + 0, (u8)m);
        wr8(c, r + 1, 0);
        wr16(c, r + 2, 50);
        wr16(c, r + 4, (u16)sides.party_hp);
        u32 v = GlbVrekRec::at(m);
        GlbVrekRec::maxHp.set(c, v, sides.party_hp);
        GlbPilotRec::maxTp.set(c, GlbPilotRec::at(m), 50);
        for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, v, k, 0xFFFF);
        for (u32 k = 0; k < 6; k++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, k), k == 0 ? 0 : 0xFFFF);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, k), k == 0 ? WEAPON : 0xFFFF);
        }
    }
    GlbItemRec::itemClass.set(c, GlbItemRec::at(WEAPON), 1);
    GlbItemRec::index.set(c, GlbItemRec::at(WEAPON), 3);
    GlbEquipRec::power.set(c, GlbEquipRec::at(3), 40);
    GlbEquipRec::hitChance.set(c, GlbEquipRec::at(3), 100);
    GlbEquipRec::hits.set(c, GlbEquipRec::at(3), 1);
    GlbEquipRec::hitsPerGroup.set(c, GlbEquipRec::at(3), 1);
    GlbEquipRec::shape.set(c, GlbEquipRec::at(3), 255);
    for (u32 k = 0; k < 28; k++) {
        GlbPilotRec::techs.set(c, GlbPilotRec::at(0), k, 0xFFFF);
        GlbPilotRec::techs.set(c, GlbPilotRec::at(1), k, k == 0 ? TECH : 0xFFFF);
        GlbEnemyPilotRec::techs.set(c, GlbEnemyPilotRec::at(1), k, 0xFFFF);
    }
    GlbVrekRec::charge.set(c, GlbVrekRec::at(1), 5);
    GlbTechRec::tpCost.set(c, GlbTechRec::at(TECH), 10);
    GlbMoney.set(c, 1000);
}

// One enemy, number 7 in slot 0, of Vrek and pilot record 1, holding the
// same weapon and no parts.
void BattleLegBench::enemy_data() {
    const u16 setup[5] = {7, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, setup[i]);
    GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(7), 1);
    GlbEnemyKindRec::pilotNo.set(c, GlbEnemyKindRec::at(7), 1);
    GlbEnemyKindRec::exp.set(c, GlbEnemyKindRec::at(7), 30);
    GlbEnemyKindRec::money.set(c, GlbEnemyKindRec::at(7), 50);
    u32 ev = GlbEnemyVrekRec::at(1);
    GlbEnemyVrekRec::maxHp.set(c, ev, (u32)sides.enemy_hp);
    for (u32 k = 0; k < 10; k++) GlbEnemyVrekRec::parts.set(c, ev, k, 0xFFFF);
    for (u32 k = 0; k < 6; k++) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(ev + GlbEnemyVrekRec::equip, k), k == 0 ? 0 : 0xFFFF);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(ev + GlbEnemyVrekRec::equip, k), k == 0 ? WEAPON : 0xFFFF);
    }
}

void BattleLegBench::start() { call(c, 0, jal_target(c, sento_image::CALL_START)); }
s32 BattleLegBench::end_check() { return call<s32>(c, 0, jal_target(c, sento_image::CALL_END)); }

void BattleLegBench::pad_frame(u16 buttons) {
    // The host's pad state holds the controller's two button bytes the
    // other way round.
    pad_buttons[0].store((u16)((buttons >> 8) | (buttons << 8)));
    pad_vblank(c);
    DiscBench::layer_frame(c);
    call(c, 0, SYS_PadRead, 0u);
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + SYS_VsyncVal.get(c));
    call(c, 0, SYS_TaskExec);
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

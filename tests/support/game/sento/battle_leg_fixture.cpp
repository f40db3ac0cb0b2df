#include "support/game/sento/battle_leg_fixture.h"

#include <string>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_task.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/lib/sn_dll.h"
#include "game/main/sound/snddrv.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/sento_layout.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/item_common.h"
#include "game/sento/windows/window_layout.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/fmap/events/evmf_data.h"
#include "support/game/fmap/messages/msf_data.h"
#include "support/game/sento/robot_files.h"
#include "support/game/sento/sento_files.h"
#include "support/game/sento/sento_image.h"
#include "support/game/main/rw/world/world_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/lib/cri_adx.h"
#include "game/main/lib/sce.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

// The battle image of every program that carries the fixture: its rows
// numbered before the module bodies register, the image entered in the
// table of known modules.
static sento_image::Rows sento_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage sento_known{"sento", &sento_registry, &dll_sento_base, sento_image::build};

const SentoFlowLayout& BattleLegFixture::F = sento_flow;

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
constexpr u32 EVENT_DATA_FILE = 17282, MESSAGE_FILE = 25469;
constexpr u32 LEG_EVENTS = 16;
// The battle-start load's common pack (each unit's common model and
// texture dictionary, the four images) and its two common animations.
constexpr u32 COMMON_PACK_FILE = 982, COMMON_ANIM_FILES[2] = {15958, 15957};
constexpr u32 COMMON_IMAGES = 4;
// The battle animations' file the map has the program's loader read before
// a battle, and the loader's calls (its task's priority the map's).
constexpr u32 BATTLE_ANIMS = 22;

using sento_files::text_of;

// The common pack: a model (a clump of one camera on its root frame, the
// built-in camera clump's form: no geometry), an empty texture dictionary,
// four 16 x 16 32-bit images.
std::string common_pack() {
    std::vector<std::vector<u8>> e = {sento_files::model(), sento_files::texture_dictionary()};
    for (u32 k = 0; k < COMMON_IMAGES; k++) e.push_back(RwFixture::image_chunk(16, 16, 32, 64, 16 * 64, 0));
    return sento_files::pack(e);
}

// The battle's event data as the disc holds it: the opening event (0)
// shows the event message and ends when it has been closed; every other
// event a script that ends.
std::string event_data() {
    std::string d(0x100 + 0x10 * LEG_EVENTS, '\0');
    EvtScript opening, end;
    opening.op(evt_cmd::FUNC0 + 1).imm(sento_image::EVENT_MESSAGE_COMMAND).imm(BattleLegFixture::EVENT_MESSAGE);
    opening.op(evt_cmd::END);
    end.op(evt_cmd::END);
    for (u32 n = 0; n < LEG_EVENTS; n++) {
        u32 at = 0x100 + 0x10 * n;
        const EvtScript& s = n == 0 ? opening : end;
        for (u32 i = 0; i < 4; i++) d[12 + 4 * n + i] = (char)(at >> (8 * i));
        for (u32 i = 0; i < s.size(); i++) d[at + i] = (char)s.b[i];
    }
    return d;
}

// The battle's message file: its text block holds the event message.
std::string message_file() {
    const std::string text = std::string(BattleLegFixture::EVENT_TEXT) + (char)msf_code::END;
    return text_of(mrg_archive({text_block({{BattleLegFixture::EVENT_MESSAGE, text}})}));
}
}  // namespace

// The disc of every battle leg of the program, made once: its archive holds
// the battle's files at their numbers (and `more`, the same for every leg
// of the program), the others empty.
std::string BattleLegFixture::disc(const std::vector<std::pair<u32, std::string>>& more) {
    static TempDir dir;
    static std::string iso;
    if (!iso.empty()) return iso;
    std::vector<std::string> files(26000);
    for (const auto& [n, bytes] : battle_files()) files.at(n) = bytes;
    for (const auto& [n, bytes] : more) {
        if (n >= files.size()) continue;
        for (const auto& [own, b] : sento_files::files())
            if (n == own) ADD_FAILURE() << "disc file " << n << " is the battle presentation's";
        files[n] = bytes;
    }
    std::string log;
    if (!disc_image(dir, files, {}, &iso, &log, true)) {
        ADD_FAILURE() << "the battle's disc cannot be made: " << log;
        iso.clear();
    }
    return iso;
}

std::vector<std::pair<u32, std::string>> BattleLegFixture::battle_files() {
    std::vector<std::pair<u32, std::string>> files = {{EVENT_DATA_FILE, event_data()},
                                                      {MESSAGE_FILE, message_file()},
                                                      {COMMON_PACK_FILE, common_pack()}};
    for (u32 f : COMMON_ANIM_FILES) files.push_back({f, text_of(sento_files::animation())});
    files.push_back({LDBA_FILE, sento_files::pack(std::vector<std::vector<u8>>(BATTLE_ANIMS, sento_files::animation()))});
    // The battle effects' shared file, which the map exit's read-ahead
    // holds for the battle: a pack of no entries (no effect of this battle
    // reads it).
    files.push_back({LDBE_FILE, sento_files::pack({})});
    // The files the image's presentation tables name.
    for (const auto& f : sento_files::files()) files.push_back(f);
    return files;
}

void BattleLegFixture::SetUp() {
    real_engine = true;
    B3DFixture::SetUp();
    rt_dll_reset();
    // The kernel, the IOP and the disc layer's classes and archive name as
    // the boot leaves them.
    DiscFixture::layer_reset(c);
    // The 3-D layer started as the boot starts it, on the executable's data
    // (after the kernel's reset, which would drop the DMA manager's
    // interrupt handlers), unless the run starts it later.
    if (start_3d_at_setup) start_3d();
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
    // The block manager as the boot starts it (on memory of the fixture's
    // between the heap and the stack), best fit its one strategy.
    for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
    // The disc with the battle's files, its layer started on it; the sound
    // driver's handles free, as its start leaves them.
    ASSERT_TRUE(DiscFixture::layer_start(c, disc(disc_files)));
    ASSERT_EQ(call<s32>(c, 0, SNDDRVN_Reset), 1);
    // The end effect's step table as the executable holds it: its start,
    // end and wait steps.
    put_words(END_EFFECT_STEPS, {addr_of::EDEF_EndStepStart, addr_of::EDEF_EndStepEnd, addr_of::EDEF_EndStepWait});
    // The event machine's command table as the executable holds it.
    evt_machine_tables(c);

    if (start_3d_at_setup) battle_animations();
    if (HasFatalFailure()) return;
    if (load_image_at_setup) load_battle_image();
    if (HasFatalFailure()) return;
    party_data();
    enemy_data();
}

// The engine's own start opens its vector module too (the cursors
// project through it).
void BattleLegFixture::start_3d() { init(); }

void BattleLegFixture::load_battle_image() {
    // The image, as the mode switch reads and links it.
    const std::string& b = sento_known.bytes();
    for (size_t i = 0; i < b.size(); i++) wr8(c, battle_base + (u32)i, (u8)b[i]);
    ASSERT_EQ(call<s32>(c, 0, snDllLoaded, battle_base, 0u), SN_OK);
}

const std::string& BattleLegFixture::image_bytes() { return sento_known.bytes(); }

// The battle animations as the map has them read before a battle: the
// program's loader task started, asked for them and run a frame at a time
// with the disc layer until it is done, then closed.
void BattleLegFixture::battle_animations() {
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    call(c, 0, addr_of::LDBA_SetBtlAnm, 1u);
    for (int frames = 0; frames < 100 && call<s32>(c, 0, addr_of::LDBA_IsEnd) != 1; frames++) {
        DiscFixture::layer_frame(c);
        call(c, 0, SYS_TaskExec);
    }
    ASSERT_EQ(LDBA_Loaded.get(c), 1) << "the battle animations were not read";
    call(c, 0, addr_of::LDBA_TaskClose);
}

void BattleLegFixture::TearDown() {
    pad_buttons[0].store(0);
    cri_adx_set_sink(nullptr, nullptr);
    cri_adx_reset();
    kernel_reset();
    rt_dll_reset();
    dll_main_calls = dll_main_call_defaults;
    B3DFixture::TearDown();
}

namespace {
// Records as stretches of little-endian bytes at guest addresses.
struct Records {
    std::vector<std::pair<u32, std::string>> v;
    template <class T>
    void put(u32 addr, T x) {
        std::string b(sizeof(T), '\0');
        for (u32 i = 0; i < sizeof(T); i++) b[i] = (char)((u64)x >> (8 * i));
        v.push_back({addr, b});
    }
    // A unit's ten part slots (`body` in slot 0, `extra` in slot 6, the
    // others empty) and its six equipment entries, the weapon in entry 0.
    void unit(u32 parts, u32 equip, u16 body, u16 extra, u16 weapon) {
        for (u32 k = 0; k < 10; k++) put<u16>(parts + 2 * k, k == 0 ? body : k == 6 ? extra : NO_ITEM);
        for (u32 k = 0; k < 6; k++) {
            put<u16>(GlbEquipEntry::pos.at(GlbEquipEntry::at(equip, k)), k == 0 ? 0 : NO_ITEM);
            put<u16>(GlbEquipEntry::item.at(GlbEquipEntry::at(equip, k)), k == 0 ? weapon : NO_ITEM);
        }
    }
    static constexpr u16 NO_ITEM = 0xFFFF;
};
constexpr u16 NO_ITEM = Records::NO_ITEM;
constexpr u8 PART_CHARGE = 5;
constexpr s16 PILOT_TP = 50;

void write_records(const std::vector<std::pair<u32, std::string>>& records) {
    for (const auto& [addr, bytes] : records)
        if (!rt_copy_to_guest(addr, bytes.data(), (u32)bytes.size())) ADD_FAILURE() << "record at " << addr;
}

// The party's records: the weapon's item and piece, the extra part's item
// and part, the technique; characters 0 and 1, their pilots' TP and
// techniques (character 1's pilot knows TECH), their units' robot parts
// (support/game/sento/robot_files.h), extra part and weapon.
std::vector<std::pair<u32, std::string>> party_records(const BattleLegSides& sides) {
    using B = BattleLegFixture;
    Records r;
    r.put<u8>(GlbItemRec::itemClass.at(GlbItemRec::at(B::WEAPON)), 1);
    r.put<u16>(GlbItemRec::index.at(GlbItemRec::at(B::WEAPON)), 3);
    const u32 piece = GlbEquipRec::at(3);
    r.put<s16>(GlbEquipRec::power.at(piece), 40);
    r.put<u8>(GlbEquipRec::hitChance.at(piece), 100);
    r.put<u8>(GlbEquipRec::hits.at(piece), 1);
    r.put<u8>(GlbEquipRec::hitsPerGroup.at(piece), 1);
    r.put<u8>(GlbEquipRec::shape.at(piece), 255);
    r.put<u8>(GlbItemRec::itemClass.at(GlbItemRec::at(B::EXTRA_PART)), 2);
    r.put<u16>(GlbItemRec::index.at(GlbItemRec::at(B::EXTRA_PART)), B::EXTRA_PART_REC);
    r.put<s16>(GlbPartsRec::hp.at(GlbPartsRec::at(B::EXTRA_PART_REC)), sides.party_hp);
    r.put<u8>(GlbPartsRec::charge.at(GlbPartsRec::at(B::EXTRA_PART_REC)), PART_CHARGE);
    r.put<u8>(GlbTechRec::tpCost.at(GlbTechRec::at(B::TECH)), 10);
    for (u32 m = 0; m < 2; m++) {
        const u32 p = GlbPilotRec::at(m), v = GlbVrekRec::at(m);
        r.put<s16>(GlbPilotRec::maxTp.at(p), PILOT_TP);
        for (u32 k = 0; k < 28; k++) r.put<u16>(GlbPilotRec::techs.at(p, k), m == 1 && k == 0 ? B::TECH : NO_ITEM);
        r.unit(GlbVrekRec::parts.at(v), v + GlbVrekRec::equip, robot_files::BODY, B::EXTRA_PART, B::WEAPON);
        r.put<u16>(GlbVrekRec::parts.at(v) + 2 * 5, robot_files::HEAD);
        r.put<u16>(GlbVrekRec::parts.at(v) + 2 * 4, robot_files::RIGHT_ARM);
        r.put<u16>(GlbVrekRec::parts.at(v) + 2 * 3, robot_files::LEFT_ARM);
    }
    // The robot's parts: unit parts of one master record that adds nothing
    // to a unit's figures and carries no piece built in.
    for (u16 item : robot_files::PART_ITEMS) {
        r.put<u8>(GlbItemRec::itemClass.at(GlbItemRec::at(item)), 2);
        r.put<u16>(GlbItemRec::index.at(GlbItemRec::at(item)), robot_files::PART_RECORD);
    }
    r.put<u16>(GlbPartsRec::equipItem.at(GlbPartsRec::at(robot_files::PART_RECORD)), NO_ITEM);
    return r.v;
}

// The enemy's: enemy 7 of Vrek and pilot record 1 and what it pays; a
// one-piece body of the sides' model type holding the weapon, a pilot of
// no technique.
std::vector<std::pair<u32, std::string>> enemy_records(const BattleLegSides& sides) {
    Records r;
    const u32 kind = GlbEnemyKindRec::at(7), ev = GlbEnemyVrekRec::at(1), ep = GlbEnemyPilotRec::at(1);
    r.put<u16>(GlbEnemyKindRec::vrekNo.at(kind), 1);
    r.put<u16>(GlbEnemyKindRec::pilotNo.at(kind), 1);
    r.put<u16>(GlbEnemyKindRec::exp.at(kind), 30);
    r.put<u16>(GlbEnemyKindRec::money.at(kind), 50);
    r.put<u32>(GlbEnemyVrekRec::maxHp.at(ev), (u32)sides.enemy_hp);
    r.put<u16>(GlbEnemyVrekRec::size.at(ev), 10);  // in tenths: the body's model at its own size
    r.unit(GlbEnemyVrekRec::parts.at(ev), ev + GlbEnemyVrekRec::equip, sides.enemy_type, NO_ITEM,
           BattleLegFixture::WEAPON);
    for (u32 k = 0; k < 28; k++) r.put<u16>(GlbEnemyPilotRec::techs.at(ep, k), NO_ITEM);
    return r.v;
}
}  // namespace

std::vector<std::pair<u32, std::string>> BattleLegFixture::new_game_records(const BattleLegSides& sides) {
    std::vector<std::pair<u32, std::string>> all = party_records(sides);
    for (auto& e : enemy_records(sides)) all.push_back(std::move(e));
    return all;
}

// The party: its records (see new_game_records), each unit's HP and charge
// as a new game derives them from its parts, members 0 and 1 on characters
// 0 and 1 in the front line at their units' HP and their pilots' TP, and
// the money.
void BattleLegFixture::party_data() {
    write_records(party_records(sides));
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, i < 2 ? (u8)i : (u8)0xFF);
    for (u32 m = 0; m < 2; m++) {
        u32 r = GlbPartyMemberRec::at(m), v = GlbVrekRec::at(m);
        GlbVrekRec::maxHp.set(c, v, sides.party_hp);
        GlbVrekRec::charge.set(c, v, PART_CHARGE);
        GlbPartyMemberRec::chara.set(c, r, (u8)m);
        GlbPartyMemberRec::charge.set(c, r, 0);
        GlbPartyMemberRec::tp.set(c, r, PILOT_TP);
        GlbPartyMemberRec::hp.set(c, r, sides.party_hp);
    }
    GlbMoney.set(c, 1000);
}

// The enemy: its records, and enemy 7 the battle's one, in slot 0.
void BattleLegFixture::enemy_data() {
    write_records(enemy_records(sides));
    const u16 setup[5] = {7, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, setup[i]);
    GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1);
}

void BattleLegFixture::start() { call(c, 0, jal_target(c, sento_image::CALL_START)); }
s32 BattleLegFixture::end_check() { return call<s32>(c, 0, jal_target(c, sento_image::CALL_END)); }

void BattleLegFixture::pad_frame(u16 buttons) {
    pad_blank(buttons);
    DiscFixture::layer_frame(c);
    call(c, 0, SYS_PadRead, 0u);
    put_key_words();
    call(c, 0, SYS_TaskExec);
}

void BattleLegFixture::pad_blank(u16 buttons) {
    // The host's pad state holds the controller's two button bytes the
    // other way round.
    pad_buttons[0].store((u16)((buttons >> 8) | (buttons << 8)));
    pad_vblank(c);
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + SYS_VsyncVal.get(c));
}

// The message windows' key words, which the map's pad reading fills: this
// frame's pressed keys.
void BattleLegFixture::put_key_words() {
    const MsfKeyWords k = msf_key_words();
    if (k.a) wr16(c, k.a, SYS_PadTrg.get(c));
    if (k.b) wr16(c, k.b, SYS_PadTrg.get(c));
}

BattleLegFixture::MsfKeyWords BattleLegFixture::msf_key_words() {
    const DllRange* r = rt_dll_at(battle_base);
    if (!r || r->module != &sento_known.module()) return {};
    return {f(sento_msf.key_a), f(sento_msf.key_b)};
}

u8 BattleLegFixture::state() { return W::state.get(c, sflow_main_work(c, F)); }

u32 BattleLegFixture::menu_input_work(u32 slot) {
    if (slot >= 3) return 0;
    u32 menu = ld<u32>(c, f(F.SNTCMD_TaskHandle) + 4 * slot);
    if (!menu) return 0;
    u32 mw = SYS_TaskRec::work.get(c, menu);
    return ld<u8>(c, mw) == 1 ? mw : 0;  // state 1: taking input
}

u16 BattleLegFixture::player() {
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

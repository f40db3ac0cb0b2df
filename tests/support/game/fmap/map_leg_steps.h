// The bodies of the map leg's steps (support/game/fmap/map_leg_fixture.h), for a
// program that instantiates MapLegSteps on its fixture.
#pragma once
#include "support/game/fmap/map_leg_fixture.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/main/fsf/fsf.h"
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/ee/kernel.h"
#include "runtime/iop/pad.h"
#include "support/game/main/boot/boot_disc.h"
#include "support/game/fmap/field_image.h"
#include "support/game/fmap/field/field_map_fixture.h"
#include "support/game/fmap/field/field_world.h"
#include "support/tools/host_bytes.h"
#include "support/game/fmap/field/map_data_builder.h"
#include "support/game/main/fsf/swef_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

// The map's world: one cell, of the cell group CELL_GROUP, whose object
// file (CELL_FILE, numbered from the object files' first as the cell
// groups are) holds the floor as the scene's world, in FLOOR's colour.
namespace map_leg_world {
constexpr s16 CELL_GROUP = 2;
constexpr u32 CELL_FILE = 17355 + CELL_GROUP;
constexpr field_world::Floor FLOOR{0.0f, 0.0f, 40.0f, 20.0f, 0.0f, {150, 110, 60}};
// A crate standing on the floor beside the walk, a scene model of the
// cell's (model CRATE_ID, the id the world's own entry carries too, as a
// cell's world and an object of it may), in its own colour.
constexpr s16 CRATE_ID = 1500;
constexpr field_world::Box CRATE{{14.0f, 0.0f, 4.0f}, {16.0f, 2.0f, 6.0f}, {90, 160, 70}};

// The player's model: the file the field's NPC step reads for the player's
// id (PLAYER_ID, the on-foot player; the image's model file table's first
// row names PLAYER_MODEL_FILE), whose one model entry is the player, a
// figure standing on its place, in its own colour.
constexpr s16 PLAYER_ID = 1;
constexpr u32 PLAYER_MODEL_FILE = field_image::PLAYER_MODEL_FILE;
constexpr field_world::Box PLAYER{{-0.4f, 0.0f, -0.4f}, {0.4f, 1.8f, 0.4f}, {200, 60, 60}};

// Every "none" field of an NPC record at r set to -1, as the map data
// carries them: its animations, head and blink, model slot and targets, its
// first slot and its animation state's motions, handles and load slots.
inline void npc_record_nones(HostBytes& b, u32 r) {
    using N = FMAP_NpcRec;
    using A = FMAP_AnimeState;
    for (const Field<s16>* f : {&N::standAnim, &N::reqAnim, &N::ackAnim, &N::headOnce, &N::headLoop, &N::headShown,
                                &N::headBuf, &N::blinkReq, &N::blinkShown, &N::slotModel, &N::lookTarget,
                                &N::moveTarget})
        b.set(*f, r, (s16)-1);
    b.set(N::slotFirst, r, (s8)-1);
    for (const Field<s16>* f : {&A::motion, &A::handle, &A::nextMotion, &A::nextHandle, &A::loadSlot, &A::nextLoadSlot})
        b.set(*f, r + N::anime, (s16)-1);
}

// The NPC chunk of the player's record: one solid body (kind 0) of the
// player's id and key, at the entrance, shown by the model of its id; every
// "none" field -1, as the map data carries them.
inline std::string player_entry() {
    using K = FMAP_NpcChunk;
    using N = FMAP_NpcRec;
    const u32 r = K::records;
    HostBytes b(r + N::SIZE);
    b.text(0, "NPC");
    b.set(K::count, 0, (s16)1);
    b.set(N::kind, r, (u16)0);
    b.set(N::id, r, PLAYER_ID);
    b.set(N::key, r, PLAYER_ID);
    b.set(N::bodyRadius, r, 0.5f);
    b.set(N::x, r, 5.0f), b.set(N::z, r, 10.0f);
    npc_record_nones(b, r);
    return b.bytes();
}

// The area file: the directory of one cell 40 x 20, its one entrance after
// the grid: the player at (5, 0, 10), the object file `object_file_no`.
// The camera's eye stands behind the player along +z, so the stick pushed
// right walks towards +x; a field of view of 60 degrees, no limit to the
// camera's turn. Unless `streamed` the cell is in no cell group and the
// eye stands fixed at (5, 8, 50); streamed, the cell is CELL_GROUP's, which
// the field streams in around the camera's centre (a map whose cells
// stream is a looping one, its camera at the directory's offset from the
// player: (0, 8, 40), the same eye at the entrance).
inline std::string area_directory(s16 object_file_no, bool streamed) {
    using A = FMAP_AreaDir;
    using N = FMAP_IriguchiRec;
    const u32 entrances = (A::GRID + 2 + 3) & ~3u;
    HostBytes d(entrances + N::SIZE);
    d.set(A::length, 0, (u32)d.size());
    d.set(A::areaKind, 0, (s8)1);
    d.set(A::placeKind, 0, (s8)(streamed ? 0 : 1));
    d.put<float>(A::camera, streamed ? 0.0f : 5.0f), d.put<float>(A::camera + 4, 8.0f);
    d.put<float>(A::camera + 8, streamed ? 40.0f : 50.0f);
    d.set(A::fov, 0, 60.0f), d.set(A::nearClip, 0, 1.0f), d.set(A::farClip, 0, 1000.0f);
    d.set(A::limitQuatAw, 0, 3.0f);
    d.set(A::lightQuat, 0, 3, 1.0f);
    d.set(A::cellW, 0, (s16)40), d.set(A::cellD, 0, (s16)20), d.set(A::cellsX, 0, (s16)1), d.set(A::cellsZ, 0, (s16)1);
    d.set(A::objFile0, 0, object_file_no);
    d.set(A::iriguchiCount, 0, (s8)1);
    d.set(A::grid, 0, streamed ? CELL_GROUP : (s16)-1);
    d.set(N::no, entrances, (s16)0);
    d.set(N::x, entrances, 5.0f), d.set(N::z, entrances, 10.0f);
    return d.bytes();
}
}  // namespace map_leg_world

template <class Fixture>
void MapLegSteps<Fixture>::map_machine() {
    kernel_reset();
    iop_init();
    pad_second.store(0);
    pad_buttons[0].store(0);
    for (auto& s : pad_sticks) s.store(0x80);
    // Every call of the overlay into the main executable: the default.
    dll_main_calls = dll_main_call_defaults;
    ASSERT_EQ(call<s32>(c, 0, scePadInit, 0u), 1);
    ASSERT_EQ(call<s32>(c, 0, scePadPortOpen, 0u, 0u, PAD_AREA), 1);
    call(c, 0, SYS_InitTask);
}

template <class Fixture>
void MapLegSteps<Fixture>::map_leg() {
    if (load_field_at_setup) {
        ASSERT_EQ(FieldImageFixture::field_image_known().load(c, field_base), SN_OK);
    }
    event_variables();
    map_anew();
}

// A run whose game core starts the map runs on the data the image carries
// (its event script and tables, the stand-ins' call words:
// support/game/fmap/field_image.h); the leg puts its own over the image otherwise.
template <class Fixture>
void MapLegSteps<Fixture>::map_anew() {
    if (core_starts_map) return;
    image_data();
    map_data();
    if (::testing::Test::HasFatalFailure()) return;
    area_event();
}

template <class Fixture>
u32 MapLegSteps<Fixture>::global(const Off& pair_row) const { return field_base + field_image::global(pair_row.name); }

// The event variables where the boot puts them: the definitions in the
// executable's data (support/game/main/boot/boot_disc.h; put here unless the executable
// written holds them), the words in the global work area.
template <class Fixture>
void MapLegSteps<Fixture>::event_variables() {
    if (!executable_defines_variables) {
        const std::string defs = boot_event_variable_defs();
        ASSERT_TRUE(rt_copy_to_guest(BOOT_EVENT_VARIABLE_DEFS, defs.data(), (u32)defs.size()));
    }
    for (u32 k = 0; k < GLB_EVENT_WORDS; k++) GlbEventWords.set(c, k, 0);
    call(c, 0, EvtInit, BOOT_EVENT_VARIABLE_DEFS, GlbEventWords.addr);
}

template <class Fixture>
s32 MapLegSteps<Fixture>::variable(u32 n) { return call<s32>(c, 0, dll_main_calls.EvtGetHensu, n); }

// The overlay's data this leg chooses (the image holds its state table
// and post-event continuations): the common events, the exit's final
// actions, the battle's screen switch, the event command the script
// calls.
template <class Fixture>
void MapLegSteps<Fixture>::image_data() {
    put(EVENT_ROW, {1, 2, SUBJECT_EVENT, 4});
    for (u32 k = 0; k < 3; k++) wr32(c, at(M.CMMF_CommonEventNoTable) + 4 * k, EVENT_ROW);
    wr32(c, at(M.CMMF_PrevMapNo), 0xFFFFFFFF);
    // The exit's final actions by exit reason: the battles (0, 7) ask
    // for the battle mode, the others for mode 1.
    const Off* modes[7] = {&M.CMMF_StateExit_mode0, &M.CMMF_StateExit_mode1, &M.CMMF_StateExit_mode2,
                           &M.CMMF_StateExit_mode3, &M.CMMF_StateExit_mode4, &M.CMMF_StateExit_mode5,
                           &M.CMMF_StateExit_mode6};
    for (u32 r = 0; r < 14; r++)
        wr32(c, at(M.CMMF_ExitActionTbl) + 4 * r, at(*modes[r == 0 || r == 7 ? BATTLE_MODE : 1]));
    fake(EXIT_HOOK);
    put_jal(at(M.CMMF_ExitHook_jal), EXIT_HOOK);
    for (u32 i = 0; i < 3; i++) {
        fake(SWITCH_CALLS + 0x10 * i);
        put_jal(SWITCH_CALL_WORDS[i], SWITCH_CALLS + 0x10 * i);
    }
    swef_switch_tables(c);
    // The battle's screen switch: kind 1 for every enemy kind.
    for (u32 i = 0; i < 9; i++) wr32(c, at(M.CMMF_SwEffectInfoTable) + 4 * i, 1);
    // The talk tables: the save point's row in table 4 (the save points'
    // and the far ids'), on this map; the other five tables empty.
    using TE = CMMF_TalkEntry;
    TE::id.set(c, TALK_ROWS, SAVE_POINT);
    TE::map_no.set(c, TALK_ROWS, GlbMapNo.get(c));
    TE::sub_kind.set(c, TALK_ROWS, 0), TE::turn_mode.set(c, TALK_ROWS, 0), TE::param.set(c, TALK_ROWS, 0);
    TE::id.set(c, TALK_ROWS + TE::SIZE, -1);
    for (u32 t = 0; t < 6; t++) wr32(c, at(M.CMMF_TalkTable) + 4 * t, t == 4 ? TALK_ROWS : 0);
    evt_machine_tables(c);
    wr32(c, at(E.EVENT_CmdTable) + 4 * CMD_BATTLE, at(E.EVENT_funcM_1310));
    wr32(c, at(E.EVENT_CmdTable) + 4 * CMD_MESSAGE, at(E.EVENT_funcM_75c));
    wr32(c, at(E.EVENT_CmdTable) + 4 * CMD_TALK_ON, at(E.EVENT_funcM_1498));
    // The map's boot installs the map's command function.
    call(c, 0, dll_main_calls.EvtSet_EvtFunc, at(E.EVENT_funcM));
}

// The map: an area on foot, a floor over x 0..40, z 0..20 at height 0
// with the event area over x 20..30 on it, and one encounter area over all
// of it whose team TEAM is three enemies.
template <class Fixture>
void MapLegSteps<Fixture>::map_data() {
    laid_out_map();
    if (::testing::Test::HasFatalFailure()) return;
    // The field map started through its call word, as the game core starts
    // it: the map main task walking, past the walk's entry steps, whose
    // battle read-ahead needs the loaders the map's boot starts.
    call(c, 0, jal_target(c, field_image::START_WORD));
    ASSERT_EQ(call<s32>(c, 0, jal_target(c, field_image::QUERY_WORD)), 1);
    w = rd32(c, rd32(c, at(M.CMMF_MainTaskRec)) + 4);
    CMMF_MainWork::state.set(c, w, 2);
    CMMF_MainWork::step.set(c, w, 5);
}

// The field task as its opening leaves it, over the map data laid out here
// from the object file's entries: the player at (5, 0, 10), the camera
// looking along -z at it, so the stick pushed right walks towards +x.
template <class Fixture>
void MapLegSteps<Fixture>::laid_out_map() {
    ASSERT_EQ(call<s32>(c, 0, at(R.FMAP_TaskOpen)), 1);
    fw = fmap_task_work(c, R);
    MapDataBuilder m(c, field_base, global(R.FMAP_mapDataArea_hi), fw);
    area = m.area(0x200);
    FMAP_AreaDir::areaKind.set(c, area, 1);
    auto entry = [&](const std::string& bytes, const Field<u32>& list) {
        s32 h = m.chunk((s32)bytes.size());
        ASSERT_TRUE(rt_copy_to_guest((u32)m.address(h), bytes.data(), (u32)bytes.size()));
        list.set(c, area, (u32)h);
    };
    entry(atari_entry(), FMAP_AreaDir::atariList);
    entry(encounter_entry(), FMAP_AreaDir::encountList);
    entry(save_point_entry(), FMAP_AreaDir::npcList);
    if (::testing::Test::HasFatalFailure()) return;

    u32 pw = global(R.FMAP_PlayerWork_hi);
    FMAP_PlayerWork::objId.set(c, pw, 1);
    for (u32 k = 0; k < 3; k++) FMAP_PlayerWork::pos.set(c, pw, k, k == 0 ? 5.0f : k == 2 ? 10.0f : 0.0f);
    u32 cw = global(R.FMAP_CameraWork_hi);
    st<float>(c, cw + 32, 5.0f), st<float>(c, cw + 40, 30.0f), st<float>(c, cw + 48, 5.0f), st<float>(c, cw + 56, 10.0f);
    FMAP_TaskWork::state.set(c, fw, FMAP_TaskWork::ST_RUN);
    call(c, 0, at(R.FMAP_initEventArea));
}

// The floor and the event area on it.
template <class Fixture>
std::string MapLegSteps<Fixture>::atari_entry() const {
    std::vector<TriSpec> tris = FieldMapFixture::rect_tris(0, 0, 40, 20, 0.0f);
    for (TriSpec t : FieldMapFixture::rect_tris(20, 0, 30, 20, 0.0f, 4)) tris.push_back((t.attr = AREA_EVENT, t));
    HostBytes b;
    b.put_bytes(0, atari_block_image({0, 0, 40, 20, -10, 10}, tris));
    b.text(0, "L32");
    return b.bytes();
}

// One encounter area over the whole floor; its team TEAM.
template <class Fixture>
std::string MapLegSteps<Fixture>::encounter_entry() const {
    HostBytes e(0x200);
    e.text(0, "ENC");
    e.put<u16>(26, 1);
    e.put<float>(32, 10.0f), e.put<float>(36, -10.0f);
    e.put<float>(40, 0.0f), e.put<float>(44, 0.0f);
    e.put<float>(48, 40.0f), e.put<float>(52, 20.0f);
    e.put<s16>(56, 1), e.put<s16>(58, 1);
    const u32 sets = (109 + 24) & ~1u, teams = (sets + 20 + 1) & ~1u;
    for (u32 i = 0; i < 5; i++) e.put<u16>(teams + 12 * TEAM + 2 + 2 * i, team_enemies[i]);
    return e.bytes();
}

// The NPC chunk of the save point: one record of a solid body (kind 0)
// whose id says save point, shown by no model, its reach for talks
// REACH; every "none" field of the record -1, as the map data
// carries them.
template <class Fixture>
std::string MapLegSteps<Fixture>::save_point_entry() const {
    using K = FMAP_NpcChunk;
    using N = FMAP_NpcRec;
    constexpr float BODY_RADIUS = 0.5f, REACH = 3.5f;
    const u32 r = K::records;
    HostBytes b(r + N::SIZE);
    b.text(0, "NPC");
    b.set(K::count, 0, (s16)1);
    b.set(N::kind, r, (u16)0);
    b.set(N::id, r, SAVE_POINT);
    b.set(N::key, r, (s16)-1);
    b.set(N::bodyRadius, r, BODY_RADIUS);
    b.set(N::radius, r, REACH);
    b.set(N::x, r, SAVE_POINT_X), b.set(N::z, r, SAVE_POINT_Z);
    map_leg_world::npc_record_nones(b, r);
    return b.bytes();
}

template <class Fixture>
std::vector<std::pair<u32, std::string>> MapLegSteps<Fixture>::map_files() const {
    // The area's directory, whose cell the field streams; the object file:
    // the collision block, the encounter area, the save point; the cell's
    // object file: the floor's world, the crate and the player's record;
    // the player's model file.
    const std::string objects = field_world::object_file({atari_entry(), encounter_entry(), save_point_entry()});
    const std::string cell =
        field_world::object_file({field_world::model_entry(field_world::world_stream(map_leg_world::FLOOR)),
                                  field_world::model_entry(field_world::clump_stream(map_leg_world::CRATE),
                                                           map_leg_world::CRATE_ID),
                                  map_leg_world::player_entry()});
    const std::string player = field_world::object_file(
        {field_world::model_entry(field_world::clump_stream(map_leg_world::PLAYER), map_leg_world::PLAYER_ID)});
    return {{AREA_FILE, map_leg_world::area_directory((s16)OBJECT_FILE_NO, true)},
            {OBJECT_FILE, objects},
            {map_leg_world::CELL_FILE, cell},
            {map_leg_world::PLAYER_MODEL_FILE, player}};
}

// The subject event, which every touch, examine and talk runs: for the
// save point (its id the event's subject, variable 0) the subject made -1
// and the request that goes on into the talk tables, which take it to the
// save point state; for the event area it shows the message area_message
// (if any) and waits for it to be read, sets the story variable and asks
// for a battle with team TEAM on the terrain under the player.
template <class Fixture>
void MapLegSteps<Fixture>::area_event() {
    EvtScript s;
    s.b = field_image::subject_event_script(area_message);
    evt_put_event(c, at(M.CMMF_CommonEventData), SUBJECT_EVENT, at(M.CMMF_CommonEventData) + SCRIPT, s);
}

template <class Fixture>
void MapLegSteps<Fixture>::game_frame(u16 buttons, u8 stick_x) {
    pad_sticks[2].store(stick_x);
    // The pad layer holds the controller's two button bytes in the other
    // order.
    pad_buttons[0].store((u16)(buttons << 8 | buttons >> 8));
    pad_vblank(c);
    call(c, 0, SYS_PadRead, 0u);
    call(c, 0, SYS_TaskExec);
}

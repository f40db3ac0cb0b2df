#include "support/game/fmap/field_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "game/common/save/save_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/game_pad.h"
#include "support/game/main/core/evt_script.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/field_globals.h"
#include "support/game/fmap/field/map_data_builder.h"
#include "support/game/fmap/map_image.h"
#include "support/game/common/save/save_image_data.h"

namespace field_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}
u32 rows_from_ = 0, memory_end_ = 0;

// Every stretch at least as long as the fixtures give a row of their own.
constexpr u32 LEAST = 0x100;
constexpr u32 GLOBAL_BYTES = 0x100;

// The globals' places: each in the image's data after the numbered rows,
// the globals of one lui together within one high half.
std::map<std::string, u32>& globals() {
    static std::map<std::string, u32> g;
    return g;
}

}  // namespace

StandInRows stand_ins{{"fmap", &dll_fmap_base}};

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    r.add(stand_ins);
    r.add(fmap_map_state);
    r.add(fmap_save);
    r.add(fmap_event);
    r.add(fmap_msf);
    r.add(fmap_meffect);
    r.add(fmap_seff);
    r.add(fmap_npc);
    r.add(fmap_map_screen);
    rows_from_ = r.past_known();
    std::string why = r.number(rows_from_, SIZE, map_image::row_sizes(fmap_event, fmap_msf),
                               map_image::row_counts(fmap_save, fmap_npc), LEAST);
    if (!why.empty()) {
        std::fprintf(stderr, "the field image's rows: %s\n", why.c_str());
        std::abort();
    }
}

const module_image::ImageRows& rows() { return image_rows(); }
u32 rows_from() { return rows_from_; }
u32 memory_end() { return memory_end_; }

u32 global(const std::string& name) {
    return field_globals::find(globals(), name);
}

std::vector<s32> menu_texture_slots() {
    std::vector<s32> slots;
    for (s32 t = MENU_TEXTURES; slots.size() < MENU_PICTURES; t++)
        if ((t < 64 || t > 66) && t != 70 && t != 75) slots.push_back(t);
    return slots;
}

namespace {

// The entries of the map numbers' table, which the area lookups walk.
constexpr u32 MAP_NO_BASES = 785;

void put8(module_image::ModuleImage& m, u32 off, u8 v) { m.bytes.at(off) = (char)v; }
void put_float(module_image::ModuleImage& m, u32 off, float v) {
    u32 b;
    std::memcpy(&b, &v, 4);
    m.put32(off, b);
}

// What the map's boot reads of the image (see the header).
void put_boot_data(module_image::ModuleImage& m, const MapStateLayout& M) {
    m.put32(M.CMMF_DllList.off, COMPANION_FILE);
    for (u32 i = 0; i < MAP_NO_BASES; i++)
        m.put16(fmap_npc.FMAP_MapNoBaseTbl.off + 2 * i, i == 0 ? 0 : i == 1 ? MAP_NO : 0x7FFF);
    for (u32 a = 0; a < 2; a++) {
        const u32 row = M.CMMF_FieldAreaTbl.off + CMMF_AreaRec::SIZE * a;
        for (const Field<s16>* f : {&CMMF_AreaRec::file_a, &CMMF_AreaRec::file_b, &CMMF_AreaRec::npc_msg_file})
            m.put16(row + f->off, 0xFFFF);
        m.put16(row + CMMF_AreaRec::msg_file.off, (u16)MAP_MESSAGE_FILE);
    }
    for (u32 i = 0; i < SUBGAME_PICTURES; i++) m.put32(M.SUBGAMEN_PicNoTbl.off + 4 * i, i);
    for (u32 p = 0; p < 64; p++) m.put32(M.SUBGAMEN_TexIdTbl.off + 4 * p, ~0u);
    for (u32 k = 0; k < 12; k++) m.put32(M.SUBGAMEN_MemberTexIdTbl.off + 4 * k, ~0u);
    m.put32(M.SUBGAMEN_TexBase.off, (u32)SUBGAME_TEXTURES);
    m.put32(M.SUBGAMEN_MemberTexBase0.off, (u32)MEMBER_TEXTURES);
    m.put32(M.SUBGAMEN_MemberTexBase1.off, (u32)MEMBER_TEXTURES);
    // The battle menu's: its loader checks the first picture's id (index
    // 0) to see whether they are registered. They stay registered after the
    // battle, so their numbers pass over the slots the path registers later
    // (menu_texture_slots).
    const std::vector<s32> menu_slots = menu_texture_slots();
    for (u32 i = 0; i < MENU_PICTURES; i++) m.put32(M.SMENU_PicNoTbl.off + 4 * i, (u32)(menu_slots[i] - MENU_TEXTURES));
    for (u32 p = 0; p < 64; p++) m.put32(M.SMENU_TexIdTbl.off + 4 * p, ~0u);
    for (u32 k = 0; k < 12; k++) m.put32(M.SMENU_MemberTexIdTbl.off + 4 * k, ~0u);
    m.put32(M.SMENU_LoadIndex.off, 0);
    m.put32(M.SMENU_TexBase.off, (u32)MENU_TEXTURES);
    m.put32(M.SMENU_MemberTexBase0.off, (u32)MENU_MEMBER_TEXTURES);
    m.put32(M.SMENU_MemberTexBase1.off, (u32)MENU_MEMBER_TEXTURES_2);
    // The entry events' entries in the common event block count from the
    // block; each script the one command END.
    const u32 events = M.CMMF_CommonEventData.off;
    m.put32(events + 12 + 4 * FACE_EVENT, ENTRY_SCRIPTS + 0x10 * FACE_EVENT);
    put8(m, events + ENTRY_SCRIPTS + 0x10 * FACE_EVENT, evt_cmd::END);
    // The entry row after the common event number table's three words.
    const u32 numbers = M.CMMF_CommonEventNoTable.off, row = numbers + 16;
    for (u32 k = 0; k < 3; k++) m.pointer(numbers + 4 * k, row);
    const u32 by_index[4] = {ENTRY_EVENT, FACE_EVENT, SUBJECT_EVENT, EFFECT_EVENT};
    for (u32 i = 0; i < 4; i++) put8(m, row + i, (u8)by_index[i]);
    // The battle read-ahead's jobs, a constant table of pointers into the
    // module: the background, camera, three robot, battle-animation,
    // battle-effect, menu-picture and file-4 jobs, then the end.
    const u32 jobs = M.CMMF_BtlSakiyomiJob.off;
    const Off* bg_job[4] = {&M.CMMF_SakiBgStart, &M.CMMF_SakiBgIsEnd, &M.CMMF_SakiBgEnd, &M.CMMF_SakiBgCancel};
    const Off* camera_job[4] = {&M.CMMF_SakiCameraStart, &M.CMMF_SakiCameraIsEnd, &M.CMMF_SakiCameraEnd,
                                &M.CMMF_SakiCameraCancel};
    const Off* vrek_job[4] = {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekIsEnd, &M.CMMF_SakiVrekEnd,
                              &M.CMMF_SakiVrekCancel};
    const Off* anm_job[4] = {&M.CMMF_SakiBtlAnmStart, &M.CMMF_SakiBtlAnmIsEnd, &M.CMMF_SakiBtlAnmEnd,
                             &M.CMMF_SakiBtlAnmCancel};
    const Off* eff_job[4] = {&M.CMMF_SakiBtlEffStart, &M.CMMF_SakiBtlEffIsEnd, &M.CMMF_SakiBtlEffEnd,
                             &M.CMMF_SakiBtlEffCancel};
    const Off* menu_job[4] = {&M.CMMF_SakiSMenuStart, &M.CMMF_SakiSMenuIsEnd, &M.CMMF_SakiSMenuEnd,
                              &M.CMMF_SakiSMenuCancel};
    const Off* file_job[4] = {&M.CMMF_SakiFileStart, &M.CMMF_SakiFileIsEnd, &M.CMMF_SakiFileEnd,
                              &M.CMMF_SakiFileCancel};
    const Off* const* table[] = {bg_job, camera_job, vrek_job, vrek_job, vrek_job, anm_job, eff_job, menu_job, file_job};
    u32 at = jobs;
    for (const Off* const* job : table)
        for (u32 k = 0; k < 4; k++, at += 4) m.pointer(at, job[k]->off);
    for (u32 k = 0; k < 4; k++, at += 4) m.put32(at, 0);
}

// The descriptors of the map's 3-D scene, which the field task's set-up
// state makes through the field engine's scene set-up as it sets up the
// area: a directional light turned by its quaternion and an ambient one,
// the camera (a field of view of 60 degrees, near 1, far 1000, drawn with
// its Z and colour cleared, into the display), one scene row for every map
// (the table's end row), the background colour, the scene's bounds.
void put_scene_data(module_image::ModuleImage& m, const std::map<std::string, u32>& g) {
    const u32 lights = g.at("FMAP_lightDescTbl");
    put8(m, lights + 1, 0x81);
    put_float(m, lights + 28, 1.0f);
    put8(m, lights + 64 + 1, 0x00);
    const u32 cam = g.at("FMAP_cameraDescTbl");
    m.put32(cam, 0), m.put16(cam + 4, 0xFFFF);
    put_float(m, cam + 32, 20.0f), put_float(m, cam + 36, 20.0f), put_float(m, cam + 40, 40.0f);
    m.put16(cam + 48, 0x0007);
    put_float(m, cam + 56, 1.0f), put_float(m, cam + 60, 1000.0f), put_float(m, cam + 64, 60.0f);
    const u32 row = g.at("FMAP_mapSceneTbl");
    m.put16(row, 0xFFFF);
    for (u32 k = 0; k < 4; k++) put8(m, row + 2 + k, 0x80), put8(m, row + 6 + k, 0x40);
    m.put16(g.at("FMAP_mapAmbientTbl"), 0xFFFF);
    put8(m, g.at("FMAP_bgColorR"), 40), put8(m, g.at("FMAP_bgColorG"), 60), put8(m, g.at("FMAP_bgColorB"), 120);
    const u32 box = g.at("FMAP_sceneBBox");
    for (u32 k = 0; k < 3; k++) put_float(m, box + 4 * k, -1000.0f), put_float(m, box + 12 + 4 * k, 1000.0f);
}

// What the field task's opening reads (see the header): the map file
// table's row of MAP_NO, the entries' names.
void put_area_data(module_image::ModuleImage& m, const std::map<std::string, u32>& g) {
    m.put16(g.at("FMAP_mapFileTbl") + 2 * MAP_NO, (u16)AREA_FILE);
    for (const FieldEntryName& n : field_entry_names(fmap_field)) m.put_text(field_globals::find(g, n.row->name), n.text);
}

// What the field's running frames read (see the header): the NPC step's
// loader of kind 0, a pointer into the module written over the common NPC
// data's row (whose word is linked already: a second link would add the
// base twice); the model file table's player row; the camera's up vector.
void put_run_data(module_image::ModuleImage& m, const std::map<std::string, u32>& g) {
    m.put32(fmap_npc.FMAP_npcLoaderTbl.off, fmap_npc.FMAP_NpcStep_16b8.off);
    m.put16(fmap_npc.FMAP_npcModelFileTbl.off, (u16)PLAYER_MODEL_FILE);
    const u32 up = g.at("FMAP_CameraUpVec");
    for (u32 k = 0; k < 3; k++) put_float(m, up + 4 * k, k == 1 ? -1.0f : 0.0f);
}

// What the map's events and exit read (see the header): the subject
// event's script, the event command table's three commands, the talk
// tables (their rows in the table row's room after its six words), the
// exit's final actions, the screen switch's kinds, no previous map; and
// the stand-ins' call words.
void put_event_data(module_image::ModuleImage& m, const MapStateLayout& M, const EventLayout& E) {
    EvtScript s;
    s.b = subject_event_script((s32)AREA_MESSAGE);
    // The plain entry event: the party command once, unless the variable
    // says it has run (the offset counts from the byte after the jump).
    EvtScript join;
    join.op(evt_cmd::FUNC0 + 5).imm(CMD_PARTY_ADD).imm(JOIN_CHARA).imm(2).imm(2).imm(2).imm(2);
    join.op(evt_cmd::SET).var(VAR_JOINED).imm(1);
    EvtScript entry;
    entry.op(evt_cmd::NE).var(VAR_JOINED).imm(0);
    entry.op(evt_cmd::JUMP_IF).ofs((s32)join.size());
    entry.b.insert(entry.b.end(), join.b.begin(), join.b.end());
    entry.op(evt_cmd::END);
    const u32 events = M.CMMF_CommonEventData.off;
    if (SCRIPT + s.size() > JOIN_SCRIPT || JOIN_SCRIPT + entry.size() > ENTRY_SCRIPTS) {
        std::fprintf(stderr, "the field image's event scripts overlap\n");
        std::abort();
    }
    m.put32(events + 12 + 4 * SUBJECT_EVENT, SCRIPT);
    for (u32 i = 0; i < s.size(); i++) put8(m, events + SCRIPT + i, s.b[i]);
    m.put32(events + 12 + 4 * ENTRY_EVENT, JOIN_SCRIPT);
    for (u32 i = 0; i < entry.size(); i++) put8(m, events + JOIN_SCRIPT + i, entry.b[i]);
    m.pointer(E.EVENT_CmdTable.off + 4 * CMD_PARTY_ADD, E.EVENT_funcM_1700.off);
    m.pointer(E.EVENT_CmdTable.off + 4 * CMD_BATTLE, E.EVENT_funcM_1310.off);
    m.pointer(E.EVENT_CmdTable.off + 4 * CMD_MESSAGE, E.EVENT_funcM_75c.off);
    m.pointer(E.EVENT_CmdTable.off + 4 * CMD_TALK_ON, E.EVENT_funcM_1498.off);
    // The talk tables: the save point's row in table 4 (the save points'
    // and the far ids'), on this map, then the end row; the other five
    // tables empty.
    using TE = CMMF_TalkEntry;
    const u32 talk = M.CMMF_TalkTable.off, rows = talk + 32;
    m.put16(rows + TE::id.off, (u16)SAVE_POINT);
    m.put16(rows + TE::map_no.off, MAP_NO);
    m.put16(rows + TE::SIZE + TE::id.off, 0xFFFF);
    for (u32 t = 0; t < 6; t++) {
        if (t == 4) m.pointer(talk + 4 * t, rows);
        else m.put32(talk + 4 * t, 0);
    }
    const Off* modes[7] = {&M.CMMF_StateExit_mode0, &M.CMMF_StateExit_mode1, &M.CMMF_StateExit_mode2,
                           &M.CMMF_StateExit_mode3, &M.CMMF_StateExit_mode4, &M.CMMF_StateExit_mode5,
                           &M.CMMF_StateExit_mode6};
    for (u32 r = 0; r < 14; r++)
        m.pointer(M.CMMF_ExitActionTbl.off + 4 * r, modes[r == 0 || r == 7 ? BATTLE_MODE : 1]->off);
    for (u32 i = 0; i < 9; i++) m.put32(M.CMMF_SwEffectInfoTable.off + 4 * i, 1);
    m.put32(M.CMMF_PrevMapNo.off, ~0u);
    m.jal(M.CMMF_ExitHook_jal.off, stand_ins.exit_hook.off);
    m.put32(stand_ins.town_files.off, TOWN_FILE);
    const Off* switch_calls[3] = {&stand_ins.switch_boot, &stand_ins.switch_grab, &stand_ins.switch_cover};
    for (u32 i = 0; i < 3; i++) m.main_call(SWITCH_CALL_WORDS[i], switch_calls[i]->off);
}

}  // namespace

std::vector<u8> subject_event_script(s32 message) {
    EvtScript save;
    save.op(evt_cmd::SET).var(0).imm(-1);
    save.op(evt_cmd::FUNC0).imm(CMD_TALK_ON);
    save.op(evt_cmd::YIELD).op(evt_cmd::END);
    // Any other subject jumps over the save point's branch (the offset
    // counts from the byte after it).
    EvtScript s;
    s.op(evt_cmd::NE).var(0).imm(SAVE_POINT);
    s.op(evt_cmd::JUMP_IF).ofs((s32)save.size());
    s.b.insert(s.b.end(), save.b.begin(), save.b.end());
    if (message >= 0) s.op(evt_cmd::FUNC0 + 1).imm(CMD_MESSAGE).imm(message);
    s.op(evt_cmd::SET).var(VAR_STORY).imm(7);
    s.op(evt_cmd::FUNC0 + 2).imm(CMD_BATTLE).imm(TEAM).imm(-1);
    s.op(evt_cmd::YIELD).op(evt_cmd::END);
    return s.b;
}

module_image::ModuleImage build() {
    const MapStateLayout& M = fmap_map_state;
    module_image::ModuleImage m(SIZE);
    // The game core enters the field map through its two call words.
    m.main_call(START_WORD, M.FMMF_FMapMainBoot.off);
    m.main_call(QUERY_WORD, M.FMMF_FMapMainQuery.off);

    // The globals: each the bytes the field fixture gives it, in the image's
    // data after the numbered rows; the map data area last, as the field
    // task opens it, where the module's zeroed data may run past the
    // image's bytes (the loader relocates an address there like any other).
    field_globals::Placed g = field_globals::put(m, rows(), fmap_field, rows().data_end(), GLOBAL_BYTES,
                                                 MapDataBuilder::AREA_SIZE);
    globals() = g.at;
    // The module's memory holds the image's bytes at the least, when its
    // zeroed data ends within them.
    memory_end_ = std::max(g.end, SIZE);
    if (g.before_area > SIZE) {
        std::fprintf(stderr, "the field image's globals need up to 0x%X, past its end 0x%X\n", g.before_area, SIZE);
        std::abort();
    }
    // The map main task's state table and the event state's continuations,
    // the NPC code's data, the event message window.
    map_image::put_map_common(m, M, fmap_npc, fmap_event, fmap_msf);
    // The map's own data: what its boot reads, its scene, what the field
    // task's opening and its running frames read.
    put_boot_data(m, M);
    put_scene_data(m, g.at);
    put_area_data(m, g.at);
    put_run_data(m, g.at);
    put_event_data(m, M, fmap_event);
    // The save point's save code's data (the packing is the title's).
    save_image_data::put(m, fmap_save, false);
    // The call words: into the image's own functions; imports of what the
    // title image carries beside it (the window toolkit, the information
    // window, the save code's packing), of the town's floor list and inn,
    // and of the sub-menu's boot and query, from those images where this
    // program carries them; or the main executable's functions.
    m.call_words(rows(), &fmap_registry, {"title", "tmap", "sub"});
    return m;
}

}  // namespace field_image

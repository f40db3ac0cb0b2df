#include "support/game/sento/sento_image.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "game/common/info_window/info_ext.h"
#include "game/common/info_window/info_window.h"
#include "game/common/window_kit/win_common.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/flow/flow_layout.h"
#include "game/sento/playback/cues_rows.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/sento_layout.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_records.h"
#include "game/sento/windows/select_list.h"
#include "game/sento/windows/window_layout.h"
#include "support/game/sento/windows/battle_win_data.h"
#include "support/game/fmap/messages/event_window_image.h"
#include "support/game/sento/sento_ai_tables.h"
#include "support/game/sento/sento_calc_tables.h"
#include "support/game/sento/game_over_picture.h"
#include "support/game/sento/results_screen.h"
#include "support/game/sento/sento_files.h"
#include "support/game/sento/sento_playback_tables.h"
#include "support/game/sento/robot_files.h"

namespace sento_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}

const SentoLayout& L = sento_units;

constexpr u32 OPPONENT_TECH = 3, LEVELS = 101, EVENT_DATA_BYTES = 0x8000;

// The presentation's tables as far as the battle's units, weapon and
// steps reach them. The step kinds run to 126 (the last the conversion
// writes); the motion tables hold motions 0-69 (the last the weapon rules
// name) and special motions 0-22 (the charge attacks' last); the enemy
// model types run from 268 (268 a fixed model, 269 a special one); the
// weapon and extra part tables hold the battle's items 412 and 351.
constexpr u32 STEP_KINDS = 127, MOTIONS = 70, SPECIAL_MOTIONS = 23, ENEMY_TYPES = 2, ENEMY_BODY_ROWS = 1;
constexpr u32 CAMERA_DEFS = 160;
// The stages (a terrain kind, a byte) and the row of a stage's models'
// lights: the key light's colour, its place and turn, the ambient colour.
constexpr u32 STAGES = 256, STAGE_LIGHT_ROW = 36;
constexpr u32 FIRST_ENEMY_TYPE = 268, WEAPON_ROWS = 1, EXTRA_ROWS = 1;
// The motion table's row: three entries {u8 flags, u8 delay, u16 animation
// number}; a special animation set's row in SesSpecialAnimFileTbl.
constexpr u32 MOTION_ROW = 12, SPECIAL_SET_ROW = 136;
constexpr u32 LOAD_LIST = 200, MODEL_CALLBACKS = 20;
// The step kind that has a handler: the counter's swing start, played by
// the weapon attack sequence (its start-up table's entries from kind 5).
constexpr u32 SWING_KIND = 5, WEAPON_START_KINDS = 111;
constexpr u16 STAND = 0, SWING = 30, SPECIAL_SWING = 11;
// The stand motion's animation: the first battle animation (slot 3, from
// the battle animations' file the map has read).
constexpr u16 STAND_ANIM_SLOT = 3;
// The weapon's part master index (GlbItemRec's index of item 412 in the
// battle leg fixture's data).
constexpr u32 WEAPON_PART = 3;

// The game-over window: the backdrop and the eight letters with their
// eight echoes.
constexpr u32 GAMEOVER_LETTERS = 8, GAMEOVER_PARTS = 1 + 2 * GAMEOVER_LETTERS;

// The results window: 24 frame parts, then nine parts for each of the six
// rows (its face, two band halves, its picture and five level-up labels);
// of them the band halves gouraud, the rest flat. The experience table by
// level (0-50) and the learning table's rows of 49 entries, 2 bytes each.
constexpr u32 RESULTS_PARTS = 78, RESULTS_FRAME = 24, RESULTS_ROW = 9, RESULTS_ROWS = 6;
constexpr u32 RESULTS_G4 = 2 * RESULTS_ROWS, RESULTS_F4 = RESULTS_PARTS - RESULTS_G4;
constexpr u32 RESULTS_LEVELS = 51, LEARN_ROW = 98, LEARN_ROWS = 4;

// The battle windows' data: the information window's messages after its
// message table.
constexpr u32 INFO_MESSAGES = 853;
u32 info_texts(u32 table) { return table + 4 * INFO_MESSAGES; }

// Measures how far the windows' data reach past each row: every row a
// stretch of its own 1 MiB apart.
struct MeasureSink : WinDataSink {
    std::vector<const Off*> rows;
    std::map<std::string, u32> reach;
    u32 at(const Off& row) override {
        for (size_t k = 0; k < rows.size(); k++)
            if (rows[k] == &row) return (u32)(k + 1) << 20;
        rows.push_back(&row);
        return (u32)rows.size() << 20;
    }
    void put8(u32 a, u8) override {
        u32& r = reach[rows.at((a >> 20) - 1)->name];
        r = std::max(r, (a & 0xFFFFFu) + 1);
    }
    void address(u32 a, u32) override { put32(a, 0); }
};
// Rows whose contents need more than the default stretch: the dispatch
// tables of more than sixteen words (by their words), the windows' data
// (by how far the windows' builder reaches), the level table, the pattern
// lists (the table and the lists after it), the battle's event data
// buffer, the information window's text buffer, the event command table,
// the event message window's packed graphics, common data and message
// buffers, the message windows' records, code tables and page, and the
// presentation's, playback's and stage's record tables.
std::map<std::string, u32> row_sizes() {
    std::map<std::string, u32> n;
    for (const std::vector<SentoTableWord>& words :
         {ai_routine_words(L), ai_query_words(L), calc_table_words(L, OPPONENT_TECH), conversion_words(L),
          analysis_camera_words(L)})
        for (const SentoTableWord& w : words) n[w.table->name] = std::max(n[w.table->name], 4 * (w.entry + 1));
    MeasureSink win;
    battle_win_data(win, sento_bwin, sento_infow, info_texts(win.at(sento_infow.INFOW_MsgTbl)));
    for (auto& [name, bytes] : win.reach) n[name] = std::max(n[name], bytes);
    const std::map<std::string, u32> window = event_window_image::row_sizes(sento_event, sento_msf);
    n.insert(window.begin(), window.end());
    n.insert({
        {L.LevelExpTable.name, 4 * LEVELS},
        {L.BlgfPatternListTbl.name, 0x200},
        {sento_flow.event_data.name, EVENT_DATA_BYTES},
        // The information window's text: its two copies.
        {sento_infow.INFOW_MsgBuff.name, 2 * infow::COPY_BYTES},
        // The event command table's words.
        {sento_flow.EVENT_funcS_table.name, 4 * 103},
        // The presentation's tables by step kind, motion and enemy type.
        {L.SesStepKindTbl.name, 6 * (STEP_KINDS + 1)},
        {L.SesStepKindParam.name, 2 * STEP_KINDS},
        {L.SesMotionOfKind.name, 2 * STEP_KINDS},
        {L.SesSpecialMotionOfKind.name, 2 * STEP_KINDS},
        {L.SesMotionAnimTbl.name, MOTION_ROW * MOTIONS},
        {L.SesSpecialMotionAnimTbl.name, MOTION_ROW * SPECIAL_MOTIONS},
        {L.SesSpecialAnimFileTbl.name, SPECIAL_SET_ROW},
        {L.SesEnemyBodyFileTbl.name, 4 * (FIRST_ENEMY_TYPE + ENEMY_TYPES)},
        {L.SesPartsFileTbl.name, 4 * FIRST_ENEMY_TYPE},
        {L.SesWeaponStartTbl.name, 4 * WEAPON_START_KINDS},
        {L.SesKindFileRange.name, 4 * (STEP_KINDS + 1)},
        {L.SecCameraDef.name, SecCameraDef::SIZE * CAMERA_DEFS},
        {L.SebBgLightTable.name, 4 * STAGES},
        {L.SesStandPosTbl.name, 12 * SENTO_UNITS},
        {L.SebStageLightDef.name, STAGE_LIGHT_ROW * STAGES},
        // The window layer's fade part; the game-over window's description.
        {sento_win.fade_part.name, WINF4Part::SIZE},
        {sento_flow.GAMEOVER_PartKinds.name, GAMEOVER_PARTS},
        {sento_flow.GAMEOVER_UVTbl.name, WINUVRect::SIZE * GAMEOVER_LETTERS},
        {sento_flow.GAMEOVER_F4PartTbl.name, WINF4Part::SIZE},
        {sento_flow.GAMEOVER_BackdropPart.name, WINF4Part::SIZE},
        {sento_flow.GAMEOVER_GT4PartTbl.name, WINGT4Part::SIZE * 2 * GAMEOVER_LETTERS},
        {sento_flow.GAMEOVER_EchoBaseX.name, 2 * GAMEOVER_LETTERS},
        {sento_flow.GAMEOVER_EchoOffsetX.name, 2 * GAMEOVER_LETTERS},
        // The results window's parts and tables.
        {sento_flow.SNTEND_kinds.name, RESULTS_PARTS},
        {sento_flow.SNTEND_f4.name, WINF4Part::SIZE * RESULTS_F4},
        {sento_flow.SNTEND_g4.name, WING4Part::SIZE * RESULTS_G4},
        {sento_flow.SNTEND_exp_table.name, 4 * RESULTS_LEVELS},
        {sento_flow.SNTEND_learn_table.name, LEARN_ROW * LEARN_ROWS},
    });
    // The battle's record tables: the turn's commands, the items left to
    // each front-line slot, the turn's results, the battle work, the enemy
    // AI's memory; the presentation's, the playback's and the stage's.
    const std::pair<const Off*, u32> tables[] = {
        {&sento_flow.commands, SentoCommandRec::SIZE * SentoCommandRec::COUNT},
        // The select lists' rows of every kind (ids, uses) and the weapon
        // and item lists' per-row kinds and counts.
        {&sento_bwin.SELLIST_IdTbl, sellist::KINDS * sellist::ID_STRIDE},
        {&sento_bwin.SELLIST_UseTbl, sellist::KINDS * sellist::USE_STRIDE},
        {&sento_bwin.SELLIST_BukiKindTbl, 2 * sellist::ENTRIES},
        {&sento_bwin.SELLIST_ItemNumTbl, sellist::ENTRIES},
        {&sento_flow.item_left, 3 * GLB_ITEMS},
        {&L.SentoKekkaTbl, SentoKekkaRec::SIZE * (SENTO_KEKKA_MAIN + 1)},
        {&L.SentoHangekiKekkaTbl, SentoKekkaRec::SIZE * SENTO_KEKKA_FOLLOW},
        {&L.SentoNaibu_Work, SentoNaibuWork::SIZE},
        {&L.BlgfLogicMemory, BlgfLogicMemory::SIZE},
        {&L.BlgfChargeHistory, BlgfChargeHistory::SIZE},
        {&L.SesStepTbl, SesStepRec::SIZE * SesStepRec::COUNT},
        {&L.SesHandlerTbl, SesHandlerRec::SIZE * SesHandlerRec::COUNT},
        {&L.SesHandlerFreeNext, SesHandlerRec::COUNT},
        {&L.SesCursorRec, SesCursorRec::SIZE * SesCursorRec::COUNT},
        {&L.SesUnitTbl, SesUnitRec::SIZE * SENTO_UNITS},
        {&L.SesMotionTbl, SesMotionRec::SIZE * SENTO_UNITS},
        {&L.SesUnitMotionModelTbl, SesUnitMotionModelRec::SIZE * SENTO_UNITS},
        {&L.SesAnimSlotTbl, SesAnimEntry::SIZE * SesAnimEntry::SLOTS},
        {&L.SesAnimRgst, SesAnimEntry::SIZE * SesAnimEntry::RGST},
        {&L.SesSoundSlot, SesSoundSlot::SIZE * SesSoundSlot::COUNT},
        {&L.SesSoundReq, SesSoundReqRec::SIZE * SesSoundReqRec::COUNT},
        {&L.SesBlurReq, SesBlurReqRec::SIZE * SesBlurReqRec::COUNT},
        {&L.SecWork, SecWork::SIZE},
        {&L.SefEffectSlot, SefEffectSlot::SIZE * SefEffectSlot::COUNT},
        {&L.SefElement, SefElement::SIZE * SefElement::COUNT},
        {&L.SefCallbackRec, SefCallbackRec::SIZE * SefCallbackRec::COUNT},
        {&L.SefUVScrollRec, SefUVScrollRec::SIZE * SefUVScrollRec::COUNT},
        {&L.SefNodeScaleRec, SefNodeScaleRec::SIZE * SefNodeScaleRec::COUNT},
        {&L.SefAlphaFadeRec, SefAlphaFadeRec::SIZE * SefAlphaFadeRec::COUNT},
        {&L.SefWeaponRec, SefWeaponRec::SIZE * SefWeaponRec::COUNT},
        {&L.SefLocasRec, SefLocasRec::SIZE * SENTO_UNITS},
        {&L.SefDamageGlyph, SefDamageGlyph::SIZE * SefDamageGlyph::COUNT},
        // The load list (200 file numbers, their states and read requests)
        // and the units' model callbacks (20 words each).
        {&L.SesLoadFileList, 2 * LOAD_LIST},
        {&L.SesLoadFileStat, LOAD_LIST},
        {&L.SesLoadReqNo, LOAD_LIST},
        {&L.SesModelCallbackTbl, 4 * MODEL_CALLBACKS * SENTO_UNITS},
    };
    for (auto [row, bytes] : tables) n[row->name] = std::max(n[row->name], bytes);
    return n;
}

// The rows that are counts the code reads as values, not places: the
// buffers' byte counts are their stretches; the presentation's tables
// their rows; the tables the image leaves empty (the map state's area
// tables) have no rows, so a body finds
// any entry past them.
std::map<std::string, u32> row_counts() {
    const MapStateLayout& M = sento_map_state;
    std::map<std::string, u32> n;
    for (const Off* o : {&M.FMAP_entryBufA_bytes, &M.FMAP_entryBufB_bytes, &M.FMAP_createObjList_bytes,
                         &M.SL_SlotPlaceNames1_bytes, &M.SL_SlotPlaceNames2_bytes})
        n[o->name] = 0x40;
    // The presentation's tables: the rows presentation_tables() fills.
    for (auto [o, rows] : std::initializer_list<std::pair<const Off*, u32>>{
             {&L.SesStepKindRows, STEP_KINDS},
             {&L.SesMotionAnimTbl_rows, MOTIONS},
             {&L.SesSpecialMotionAnimTbl_rows, SPECIAL_MOTIONS},
             {&L.SesEnemyClassTbl_rows, ENEMY_TYPES},
             {&L.SesEnemyTypeTbl_rows, ENEMY_TYPES},
             {&L.SesMotionModelTbl268Rows, ENEMY_TYPES},
             {&L.SesEnemyBodyRowTblRows, ENEMY_BODY_ROWS},
             {&L.SesWeaponFileRows, WEAPON_ROWS},
             {&L.SesWeaponMotionSelTbl_rows, WEAPON_ROWS},
             {&L.SesWeaponNodeTblRows, WEAPON_ROWS},
             {&L.SesBukiAnimOfsTbl_rows, WEAPON_ROWS},
             {&L.SesExtraPartsFileRows, EXTRA_ROWS},
             {&L.SesExtraPartsNodeTblRows, EXTRA_ROWS},
         })
        n[o->name] = rows;
    for (const Off* o : {&M.CMMF_AreaEntryRows, &M.CMMF_DungeonAreaTbl_rows, &M.CMMF_EffectDestRows,
                         &M.CMMF_FieldAreaTbl_rows, &M.CMMF_TownAreaTbl_rows})
        n[o->name] = 0;
    return n;
}

// A motion table entry.
void motion_entry(module_image::ModuleImage& m, u32 table, u32 motion, u32 i, u8 flags, u16 anim) {
    u32 e = table + MOTION_ROW * motion + 4 * i;
    m.bytes.at(e) = (char)flags;
    m.bytes.at(e + 1) = 0;
    m.put16(e + 2, anim);
}

// The battle camera's definitions: every one the same fixed view (no
// animation file), from 25 units behind the world's origin and 8 above it,
// turned down towards it, a full angle of 60 degrees, clip planes 1 and
// 1000; the battle's units and its background's floor stand before it.
// The opening's definitions (5 to 9), the command input's (155) and the
// ends' (85 to 89) among them.
void camera_definitions(module_image::ModuleImage& m) {
    using D = SecCameraDef;
    const float pos[3] = {0.0f, 8.0f, -25.0f};
    // A turn about x by atan(8 / 25): the sine and cosine of half of it.
    const float quat[4] = {0.154153f, 0.0f, 0.0f, 0.988047f};
    for (u32 d = 0; d < CAMERA_DEFS; d++) {
        const u32 row = L.SecCameraDef.off + D::SIZE * d;
        m.put16(row + D::file.off, 0xFFFF);
        for (u32 k = 0; k < 3; k++) m.put32(row + D::pos.off + 4 * k, std::bit_cast<u32>(pos[k]));
        for (u32 k = 0; k < 4; k++) m.put32(row + D::quat.off + 4 * k, std::bit_cast<u32>(quat[k]));
        m.put32(row + D::angle.off, std::bit_cast<u32>(60.0f));
        m.put16(row + D::nearClip.off, 1);
        m.put16(row + D::farClip.off, 1000);
        m.put16(row + D::frames.off, 1);
    }
}

// The battle formation: the party's front line 8 units before the plane
// z = 0 that parts the two sides, nearer the camera, its escorts behind
// it; the five enemies 8 units beyond it; every unit on the floor, looking
// at that plane upright. The look-at's vector is the down direction
// (B3D_SetMatrixLookAt builds the model's up from the one it is given,
// turned), so -y keeps the models' y up.
void formation(module_image::ModuleImage& m) {
    const float at[SENTO_UNITS][3] = {{-4, 0, -8},  {0, 0, -8},  {4, 0, -8}, {-6, 0, -12}, {0, 0, -12}, {6, 0, -12},
                                      {0, 0, 8},    {-5, 0, 8},  {5, 0, 8},  {-8, 0, 12},  {8, 0, 12}};
    for (u32 u = 0; u < SENTO_UNITS; u++)
        for (u32 k = 0; k < 3; k++) m.put32(L.SesStandPosTbl.off + 12 * u + 4 * k, std::bit_cast<u32>(at[u][k]));
    m.put32(L.SesStandUpVec.off + 4, std::bit_cast<u32>(-1.0f));
}

// Every stage's lights: the background's ambient light white, the models'
// key light a light grey shining down and forwards (turned about x by a
// quarter turn and a bit), their ambient light a dark grey.
void stage_lights(module_image::ModuleImage& m) {
    const float quat[4] = {0.7933533f, 0.0f, 0.0f, 0.6087614f};
    for (u32 s = 0; s < STAGES; s++) {
        for (u32 k = 0; k < 4; k++) m.bytes.at(L.SebBgLightTable.off + 4 * s + k) = (char)255;
        const u32 row = L.SebStageLightDef.off + STAGE_LIGHT_ROW * s;
        const u8 key[4] = {200, 200, 200, 255}, ambient[4] = {90, 90, 90, 255};
        for (u32 k = 0; k < 4; k++) m.bytes.at(row + k) = (char)key[k], m.bytes.at(row + 32 + k) = (char)ambient[k];
        for (u32 k = 0; k < 4; k++) m.put32(row + 16 + 4 * k, std::bit_cast<u32>(quat[k]));
    }
}

// The presentation's tables: one row for each thing of the battle's that
// the presentation looks up.
void presentation_tables(module_image::ModuleImage& m) {
    namespace F = sento_files;
    constexpr u8 LOOPS = 0x01, SPECIAL_MODEL = 0xFF, NO_SET = 0xFF;
    constexpr u16 NONE = 0xFFFF, SPECIAL_SLOT_ID = 128;
    auto put8 = [&](u32 off, u8 v) { m.bytes.at(off) = (char)v; };
    auto file_row = [&](const Off& table, u32 row, u16 model, u16 tex) {
        m.put16(table.off + 4 * row, model);
        m.put16(table.off + 4 * row + 2, tex);
    };

    // The animation registry holds no file until the first turn's analysis
    // fills it (the opening hands it over as it is).
    for (u32 k = 0; k < SesAnimEntry::RGST; k++) m.put16(L.SesAnimRgst.off + SesAnimEntry::SIZE * k + 2, NONE);

    // The step kinds: every kind known, without handlers, its start frame 0;
    // the counter's swing start (kind 5) has the one handler definition,
    // the weapon attack sequence, whose start-up table leads kinds 5, 90,
    // 111 and 112 to the swing start and 6-8, 83-88, 107-109 and 113-115 to
    // the weapon swing.
    // A kind's definitions run from its row's first byte to the next row's:
    // the swing start's is definition 0; the party's defeat steps (kinds 23
    // and 69) have definition 1, the stand-in; every other kind none.
    for (u32 k = 0; k <= STEP_KINDS; k++) put8(L.SesStepKindTbl.off + 6 * k, k <= SWING_KIND ? 0 : k <= 23 ? 1 : 2);
    put8(L.SesStepKindTbl.off + 6 * DEFEAT_STEP_KINDS[1], 1);
    static_assert(DEFEAT_STEP_KINDS[0] == 23 && DEFEAT_STEP_KINDS[1] > 24);
    m.pointer(L.SesHandlerFuncTbl.off, L.SES_PlayWeaponAttackSeq.off);
    m.pointer(L.SesHandlerFuncTbl.off + 4, stand_ins.defeat_step.off);
    auto start_up = [&](u32 kind, const Off& body) { m.pointer(L.SesWeaponStartTbl.off + 4 * (kind - 5), body.off); };
    for (u32 k : {5, 90, 111, 112}) start_up(k, L.SesWeaponStartSwing);
    for (auto [lo, hi] : {std::pair{6u, 8u}, {83u, 88u}, {107u, 109u}, {113u, 115u}})
        for (u32 k = lo; k <= hi; k++) start_up(k, L.SesWeaponStartWeapon);

    // The motions. A step of no kind but the swing start plays a motion
    // the turn analysis lists files for (a standard model's swing start
    // plays motion 30, a special model's plays its motion 11 from the
    // battle-start load's animations).
    for (u32 k = 0; k < STEP_KINDS; k++) {
        m.put16(L.SesMotionOfKind.off + 2 * k, k == SWING_KIND ? SWING : NONE);
        m.put16(L.SesSpecialMotionOfKind.off + 2 * k, NONE);
    }
    // The standard models: the stand motion (0) one looping animation, the
    // weapon swing (30) three animations; the others none. The swing's
    // animations are the weapon's files, shifted by the weapon's
    // animation offset (item 412 and its part both + 1).
    for (u32 k = 0; k < MOTIONS; k++)
        for (u32 i = 0; i < 3; i++) motion_entry(m, L.SesMotionAnimTbl.off, k, i, 0, NONE);
    motion_entry(m, L.SesMotionAnimTbl.off, STAND, 0, LOOPS, 0);
    m.put16(L.SesAnimFileTbl.off, STAND_ANIM_SLOT);
    m.put16(L.SesAnimFileTbl.off + 2, 30);
    for (u16 i = 0; i < F::SWING_ANIMS; i++) {
        motion_entry(m, L.SesMotionAnimTbl.off, SWING, i, 0, (u16)(1 + i));
        m.put16(L.SesAnimFileTbl.off + 4 * (1 + i), (u16)(F::SWING_ANIM_BASE + i));
        m.put16(L.SesAnimFileTbl.off + 4 * (1 + i) + 2, 4);
    }
    put8(L.SesBukiAnimOfsTbl.off, (u8)(F::SWING_ANIM_SHIFT + 1));
    put8(L.SesAnimVariantTbl.off + WEAPON_PART, (u8)(F::SWING_ANIM_SHIFT + 1));
    // The special models: the stand (0) one looping animation, the swing
    // start (11) three, special animation set 0's ids 128-131 (its four
    // files, in slots 25-28).
    for (u32 k = 0; k < SPECIAL_MOTIONS; k++)
        for (u32 i = 0; i < 3; i++) motion_entry(m, L.SesSpecialMotionAnimTbl.off, k, i, 0, NONE);
    motion_entry(m, L.SesSpecialMotionAnimTbl.off, STAND, 0, LOOPS, 0);
    for (u16 i = 0; i < 3; i++) motion_entry(m, L.SesSpecialMotionAnimTbl.off, SPECIAL_SWING, i, 0, (u16)(1 + i));
    for (u16 a = 0; a < F::SPECIAL_ANIMS; a++) {
        m.put16(L.SesSpecialAnimFileTbl.off + 4 * a, (u16)(SPECIAL_SLOT_ID + a));
        m.put16(L.SesSpecialAnimFileTbl.off + 4 * a + 2, a == 0 ? 30 : 4);
        m.put16(L.SesSpecialAnimSetFiles.off + 2 * a, F::SPECIAL_ANIM[a]);
    }

    // The enemy model types 268 (a fixed model) and 269 (a special one, of
    // special animation set 0, class 0xFF): their one-piece body, type 268's one motion
    // model (the body pack's entries 1 and 2) and its merge row (row 0, no
    // node merged).
    put8(L.SesEnemyClassTbl.off + 1, SPECIAL_MODEL);
    put8(L.SesEnemyTypeTbl.off, NO_SET);
    put8(L.SesEnemyTypeTbl.off + 1, 0);
    // Set 0 has no enemy-type sound (its reactions take no sound entry: no
    // handler of theirs would give it back).
    put8(L.SesEnemyTypeSoundTbl.off, 0xFF);
    put8(L.SesMotionModelTbl268.off, 1);
    for (u32 t = 0; t < ENEMY_TYPES; t++)
        file_row(L.SesEnemyBodyFileTbl, FIRST_ENEMY_TYPE + t, F::ENEMY_BODY_PACK, F::ENEMY_BODY_TEX);

    // The weapon (item 412): its model files, its motion selection (7, the
    // first motion of the selection rules) and its mount node; the extra
    // part (item 351): its model files and node.
    file_row(L.SesWeaponFileTbl, 0, F::WEAPON_MODEL, F::WEAPON_TEX);
    put8(L.SesWeaponMotionSelTbl.off, 7);
    file_row(L.SesExtraPartsFileTbl, 0, F::EXTRA_MODEL, F::EXTRA_TEX);
    // The party's robot parts: the files the robot model loader reads for
    // them (support/game/sento/robot_files.h).
    for (u32 k = 0; k < 4; k++)
        file_row(L.SesPartsFileTbl, robot_files::PART_ITEMS[k], robot_files::FILES[k][0], robot_files::FILES[k][1]);
}

// The battle's event commands: the message command shows a message, the
// others do nothing.
void event_commands(module_image::ModuleImage& m) {
    const SentoFlowLayout& F = sento_flow;
    for (s32 n = 23; n < 23 + 103; n++)
        m.pointer(F.EVENT_funcS_table.off + 4 * (u32)(n - 23),
                  (n == EVENT_MESSAGE_COMMAND ? F.EVENT_funcS_message : F.EVENT_funcS_none).off);
}

// The game-over window (support/game/sento/game_over_picture.h gives the
// letters' cells and places): the backdrop a flat black quad over the whole
// screen, then the eight letters and their eight echoes, gouraud textured
// quads set up hidden, each letter's cell of the picture at its place, grey
// 128 (the texels' own colours) and opaque, the echoes added to what lies
// under them (so that an echo faded to black leaves nothing); the echoes
// spread out from the screen's middle column. The window's texture base puts the picture in a
// slot past those the battle's menus take.
void game_over_window(module_image::ModuleImage& m) {
    namespace G = game_over_picture;
    const SentoFlowLayout& F = sento_flow;
    m.put32(F.GAMEOVER_TexBase.off, (u32)G::TEX_BASE);
    m.bytes.at(F.GAMEOVER_PartKinds.off) = (char)WIN_KIND_F4;
    for (u32 i = 1; i < GAMEOVER_PARTS; i++) m.bytes.at(F.GAMEOVER_PartKinds.off + i) = (char)WIN_KIND_GT4;
    for (const Off* part : {&F.GAMEOVER_F4PartTbl, &F.GAMEOVER_BackdropPart}) {
        using P = WINF4Part;
        for (u32 k = 0; k < 3; k++) m.bytes.at(part->off + k) = 0;
        m.bytes.at(part->off + 3) = (char)G::BACKDROP_ALPHA;
        m.bytes.at(part->off + P::pri.off) = (char)G::BACKDROP_PRIORITY;
        m.put16(part->off + P::w.off, (u16)G::SCREEN_W);
        m.put16(part->off + P::h.off, (u16)G::SCREEN_H);
        m.put16(part->off + P::flags.off, G::BACKDROP_FLAGS);
        m.bytes.at(part->off + P::blend.off) = 1;
        m.bytes.at(part->off + P::pass.off) = 3;
    }
    for (u32 i = 0; i < GAMEOVER_LETTERS; i++) {
        using R = WINUVRect;
        const u32 uv = F.GAMEOVER_UVTbl.off + R::SIZE * i;
        m.put16(uv + R::u.off, (u16)(G::CELL_W * i));
        m.put16(uv + R::w.off, (u16)G::LETTER_W);
        m.put16(uv + R::h.off, (u16)G::LETTER_H);
        m.put16(F.GAMEOVER_EchoBaseX.off + 2 * i, (u16)G::SCREEN_W / 2);
        m.put16(F.GAMEOVER_EchoOffsetX.off + 2 * i, (u16)(s16)(G::letter_x(i) - G::SCREEN_W / 2));
    }
    for (u32 p = 0; p < 2 * GAMEOVER_LETTERS; p++) {
        using P = WINGT4Part;
        const u32 part = F.GAMEOVER_GT4PartTbl.off + P::SIZE * p, i = p % GAMEOVER_LETTERS;
        for (u32 k = 0; k < 16; k++) m.bytes.at(part + k) = (char)128;
        m.put16(part + P::uv.off, (u16)i);
        m.put16(part + P::x.off, (u16)G::letter_x(i));
        m.put16(part + P::y.off, (u16)G::LETTER_Y);
        m.bytes.at(part + P::pri.off) = (char)G::LETTER_PRIORITY;
        m.put16(part + P::flags.off, G::LETTER_FLAGS);
        m.bytes.at(part + P::blend.off) = (char)(p < GAMEOVER_LETTERS ? G::LETTER_BLEND : G::ECHO_BLEND);
        m.bytes.at(part + P::pass.off) = 3;
    }
}

// The results window (results_screen.h gives its places): a dark blue body
// framed by light lines over the middle of the screen, its gains and items
// boxes above the rows, a line under each row and the party's money box
// below them, gold marks at its corners; each row's face box after its
// name, its picture (a green mark, shown for a member who is not down) at
// its right end, its highlight band in two gouraud halves across it and its five
// level-up labels (small orange marks), those last two hidden until a level
// is gained. Every part is a sprite drawn over everything without depth,
// blended by its alpha. The experience table is the battle's own (1000
// points a level); the pilots' learning rows teach nothing; no face has a
// texture; the texts are plain.
void results_window(module_image::ModuleImage& m) {
    namespace R = results_screen;
    const SentoFlowLayout& F = sento_flow;
    u32 f4 = 0, g4 = 0;
    auto flat = [&](u32 part, const R::Box& b, u32 rgb, u8 pri) {
        using P = WINF4Part;
        m.bytes.at(F.SNTEND_kinds.off + part) = (char)WIN_KIND_F4;
        const u32 r = F.SNTEND_f4.off + P::SIZE * f4++;
        for (u32 k = 0; k < 3; k++) m.bytes.at(r + k) = (char)(rgb >> (8 * (2 - k)));
        m.bytes.at(r + 3) = (char)128;
        m.put16(r + P::x.off, (u16)b.x);
        m.put16(r + P::y.off, (u16)b.y);
        m.put16(r + P::w.off, (u16)b.w);
        m.put16(r + P::h.off, (u16)b.h);
        m.bytes.at(r + P::pri.off) = (char)pri;
        m.put16(r + P::flags.off, R::PART_FLAGS);
        m.bytes.at(r + P::blend.off) = 1;
        m.bytes.at(r + P::pass.off) = 3;
    };
    auto band = [&](u32 part, const R::Box& b) {
        using P = WING4Part;
        m.bytes.at(F.SNTEND_kinds.off + part) = (char)WIN_KIND_G4;
        const u32 r = F.SNTEND_g4.off + P::SIZE * g4++;
        for (u32 k = 0; k < 4; k++) {
            for (u32 j = 0; j < 3; j++) m.bytes.at(r + 4 * k + j) = (char)(R::BAND_RGB >> (8 * (2 - j)));
            m.bytes.at(r + 4 * k + 3) = 0;
        }
        m.put16(r + P::x.off, (u16)b.x);
        m.put16(r + P::y.off, (u16)b.y);
        m.put16(r + P::w.off, (u16)b.w);
        m.put16(r + P::h.off, (u16)b.h);
        m.bytes.at(r + P::pri.off) = (char)R::MARK_PRIORITY;
        m.put16(r + P::flags.off, R::BAND_FLAGS);
        m.bytes.at(r + P::blend.off) = 1;
        m.bytes.at(r + P::pass.off) = 3;
    };
    for (u32 p = 0; p < RESULTS_FRAME; p++) {
        const R::FramePart& fp = R::FRAME[p];
        flat(p, fp.box, fp.rgb, fp.pri);
    }
    for (u32 i = 0; i < RESULTS_ROWS; i++) {
        const u32 p = RESULTS_FRAME + RESULTS_ROW * i;
        flat(p, R::face(i), R::FACE_RGB, R::MARK_PRIORITY);
        band(p + 1, R::band(i, 0));
        band(p + 2, R::band(i, 1));
        flat(p + 3, R::picture(i), R::PICTURE_RGB, R::MARK_PRIORITY);
        for (u32 k = 0; k < 5; k++) flat(p + 4 + k, R::label(i, k), R::LABEL_RGB, R::MARK_PRIORITY);
        m.put16(F.SNTEND_label_prims.off + 2 * i, (u16)(R::FIRST_PRIM + p + 4));
        m.put16(F.SNTEND_band_prims.off + 2 * i, (u16)(R::FIRST_PRIM + p + 1));
    }
    for (u32 e = 0; e < 12; e++) m.put16(F.SNTEND_faces.off + 4 * e, 0xFFFF);
    for (u32 l = 0; l < RESULTS_LEVELS; l++) m.put32(F.SNTEND_exp_table.off + 4 * l, 1000 * l);
    for (u32 k = 0; k < LEARN_ROW * LEARN_ROWS / 2; k++) m.put16(F.SNTEND_learn_table.off + 2 * k, 0xFFFF);
    const std::pair<const Off*, const char*> texts[] = {
        {&F.SNTEND_exp_label, "EXP"},        {&F.SNTEND_exp_unit, "pts"},
        {&F.SNTEND_money_label, "MONEY"},    {&F.SNTEND_money_unit, "G"},
        {&F.SNTEND_items_heading, "ITEMS"},  {&F.SNTEND_item_many, "%s x%d"},
        {&F.SNTEND_item_one, "%s"},          {&F.SNTEND_item_none, "%s -"},
        {&F.SNTEND_party_money_label, "FUNDS"}, {&F.SNTEND_party_money_unit, "G"},
        {&F.SNTEND_name_format, "%s"},       {&F.SNTEND_level_label, "LV"},
        {&F.SNTEND_down_text, "DOWN"},
    };
    for (const auto& [row, text] : texts) m.put_text(row->off, text);
}

// The window layer's fade (the results' and the game over's fade-out): one
// flat black quad over the whole screen, its own alpha 128, the fade's
// alpha scaling it from clear to covering.
void window_fade(module_image::ModuleImage& m) {
    using P = WINF4Part;
    const u32 f = sento_win.fade_part.off;
    m.bytes.at(sento_win.fade_kinds.off) = (char)WIN_KIND_F4;
    m.bytes.at(f + 3) = (char)128;
    m.put16(f + P::w.off, 512);
    m.put16(f + P::h.off, 448);
    m.bytes.at(f + P::pad.off) = (char)0xFF;
    m.put16(f + P::flags.off, 0x0800);
    m.bytes.at(f + P::blend.off) = 1;
    m.bytes.at(f + P::pass.off) = 3;
}

// The battle's event commands and the event message window.
void event_window(module_image::ModuleImage& m) {
    event_commands(m);
    event_window_image::put(m, sento_event, sento_msf);
}

}  // namespace

StandInRows stand_ins{{"sento", &dll_sento_base}};

namespace {

// The defeat step's stand-in (the handler's record index): the step ends at
// once as the result sequence's finish ends it for a kind row that names a
// message: the information window the turn's attack opened is closed (else
// its task would outlive the battle image), and the handler's record goes
// back to the pool.
void defeat_step(EeCtx* c, const StandInRows& S) {
    const u8 index = (u8)arg(c, 0);
    rt_log("standin", "a party unit's defeat step");
    call(c, S.at(c, S.defeat_step), sento_flow.at(c, sento_flow.INFOW_Close));
    seq_finish(c, sento_units, index);
}

constexpr LayoutFunc stand_in_funcs[] = {
    {&stand_ins.defeat_step, 0x40, layout_entry<stand_ins, defeat_step>},
};
DllLayoutRegistration stand_ins_reg{&sento_registry, "the battle image's stand-in", stand_ins, stand_in_funcs};

}  // namespace

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    r.add(sento_units);
    r.add(sento_flow);
    r.add(sento_bwin);
    r.add(sento_win);
    r.add(sento_infow);
    r.add(sento_field);
    r.add(sento_seff);
    r.add(sento_npc);
    r.add(sento_msf);
    r.add(sento_meffect);
    r.add(sento_event);
    r.add(sento_map_screen);
    r.add(sento_map_state);
    r.add(stand_ins);
    std::string why = r.number(ROWS_FROM, SIZE, row_sizes(), row_counts());
    if (!why.empty()) {
        std::fprintf(stderr, "the battle image's rows: %s\n", why.c_str());
        std::abort();
    }
}

const module_image::ImageRows& rows() { return image_rows(); }

module_image::ModuleImage build() {
    const SentoFlowLayout& F = sento_flow;
    module_image::ModuleImage m(SIZE);
    // Code: a return in the first word of the two entries (their
    // translations run).
    for (const Off* o : {&F.SentoMain_Init, &F.Sento_EndChk}) m.put32(o->off, 0x03E00008u);
    // The game core enters the battle through its two call words.
    m.main_call(CALL_START, F.SentoMain_Init.off);
    m.main_call(CALL_END, F.Sento_EndChk.off);

    // The calculation's dispatch tables (technique 3 aims at an opponent).
    for (const SentoTableWord& w : calc_table_words(L, OPPONENT_TECH)) m.pointer(w.table->off + 4 * w.entry, w.row->off);

    // The enemy AI's logic tables: the routine and query tables the AI
    // road fixture holds; pattern list 0 (in the table's stretch) the
    // weighted choice alone, behaviour 0 weighing only the weapon class,
    // no boss pilots.
    for (const std::vector<SentoTableWord>& words : {ai_routine_words(L), ai_query_words(L)})
        for (const SentoTableWord& w : words) m.pointer(w.table->off + 4 * w.entry, w.row->off);
    const u32 list = L.BlgfPatternListTbl.off + 0x100;
    m.put16(list + BlgfPatternRule::routine.off, 9);
    m.put16(list + BlgfPatternRule::SIZE + BlgfPatternRule::routine.off, 0xFFFF);
    m.pointer(L.BlgfPatternListTbl.off, list);
    m.bytes.at(L.BlgfWeightTbl.off) = 100;
    m.put16(L.BlgfBossTbl.off, 0xFFFF);

    // The presentation's battle-start load: the weapon positions' rules
    // (0 the hand weapon, 1 always, 2 and 3 by the equipment's kind, 4
    // and 5 never), and the tables the battle's units and steps read.
    for (const SentoTableWord& w : weapon_position_words(L)) m.pointer(w.table->off + 4 * w.entry, w.row->off);
    presentation_tables(m);
    camera_definitions(m);
    stage_lights(m);
    formation(m);
    // The conversion of a turn's results into playback steps: its command,
    // weapon-type and technique-category tables.
    for (const SentoTableWord& w : conversion_words(L)) m.pointer(w.table->off + 4 * w.entry, w.row->off);
    // The turn analysis: no step kind asks for camera data.
    for (const SentoTableWord& w : analysis_camera_words(L)) m.pointer(w.table->off + 4 * w.entry, w.row->off);
    // The battle windows' part tables, colour ramps and texts.
    ImageSink win(m);
    battle_win_data(win, sento_bwin, sento_infow, info_texts(sento_infow.INFOW_MsgTbl.off));
    event_window(m);
    game_over_window(m);
    results_window(m);
    window_fade(m);
    // Each level 1000 experience points above the last.
    for (u32 l = 0; l < LEVELS; l++) m.put32(L.LevelExpTable.off + 4 * l, 1000 * l);

    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace sento_image

#include "support/sento_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/common/info_window/info_window.h"
#include "game/common/window_kit/win_common.h"
#include "game/dlls/map_state_layout.h"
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
#include "game/sento/sento_layout.h"
#include "game/sento/units/item_common.h"
#include "game/sento/windows/window_layout.h"
#include "support/sento_ai_tables.h"

namespace sento_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}

const SentoLayout& L = sento_units;

constexpr u32 TECH_ENTRIES = GlbTechRec::COUNT, LEVELS = 101, EVENT_DATA_BYTES = 0x8000;

// Rows whose contents need more than the default stretch: the dispatch
// tables of more than sixteen words (the enemy AI's by their words), the
// level table, the pattern lists (the table and the lists after it) and
// the battle's event data buffer.
std::map<std::string, u32> row_sizes() {
    std::map<std::string, u32> n;
    for (const std::vector<AiTableWord>& words : {ai_routine_words(L), ai_query_words(L)})
        for (const AiTableWord& w : words) n[w.table->name] = std::max(n[w.table->name], 4 * (w.entry + 1));
    n.insert({
        {L.SentoNaibu_TechTaishoTbl.name, 4 * TECH_ENTRIES},
        {L.SK_TechKoukaTbl.name, 4 * 23},
        {L.SK_TechEndRule.name, 4 * 18},
        {L.LevelExpTable.name, 4 * LEVELS},
        {L.BlgfPatternListTbl.name, 0x200},
        {sento_flow.event_data.name, EVENT_DATA_BYTES},
    });
    return n;
}

// The rows that are counts the code reads as values, not places: the
// buffers' byte counts are their stretches; the tables the image leaves
// empty (the presentation's file, node and motion tables, the map state's
// area tables, the town's unit-building tables) have no rows, so a body
// finds any entry past them.
std::map<std::string, u32> row_counts() {
    const MapStateLayout& M = sento_map_state;
    std::map<std::string, u32> n;
    for (const Off* o : {&M.FMAP_entryBufA_bytes, &M.FMAP_entryBufB_bytes, &M.FMAP_createObjList_bytes,
                         &M.SL_SlotPlaceNames1_bytes, &M.SL_SlotPlaceNames2_bytes})
        n[o->name] = 0x40;
    for (const Off* o :
         {&L.SesBukiAnimOfsTbl_rows, &L.SesEnemyBodyRowTblRows, &L.SesEnemyClassTbl_rows, &L.SesEnemyTypeTbl_rows,
          &L.SesExtraPartsFileRows, &L.SesExtraPartsNodeTblRows, &L.SesMotionAnimTbl_rows, &L.SesMotionModelTbl268Rows,
          &L.SesSpecialMotionAnimTbl_rows, &L.SesStepKindRows, &L.SesWeaponFileRows, &L.SesWeaponMotionSelTbl_rows,
          &L.SesWeaponNodeTblRows, &M.CMMF_AreaEntryRows, &M.CMMF_DungeonAreaTbl_rows, &M.CMMF_EffectDestRows,
          &M.CMMF_FieldAreaTbl_rows, &M.CMMF_TownAreaTbl_rows, &M.MakeVREK_bodyRows, &M.MakeVREK_equipRows,
          &M.MakeVREK_flags127Rows, &M.MakeVREK_flags174Rows, &M.MakeVREK_flags221Rows, &M.MakeVREK_flags39Rows,
          &M.MakeVREK_flags78Rows, &M.MakeVREK_innerRows})
        n[o->name] = 0;
    return n;
}

// A dispatch table as the image holds it: `entries` relocated words, each
// the address of the label of case `other`, entry `i` that of case `n` for
// each pair of `set` (cases numbered from 1, as the rules are).
template <class R, size_t N>
void jump_table(module_image::ModuleImage& m, const Off& table, const Off R::* const (&labels)[N], u32 entries, u32 other,
                std::initializer_list<std::pair<u32, u32>> set = {}) {
    for (u32 i = 0; i < entries; i++) {
        u32 n = other;
        for (auto [at, k] : set)
            if (at == i) n = k;
        m.pointer(table.off + 4 * i, (L.*labels[n - 1]).off);  // one link a word
    }
}
// One whose entry k is the label of case k + 1.
template <class R, size_t N>
void rule_table(module_image::ModuleImage& m, const Off& table, const Off R::* const (&labels)[N]) {
    for (u32 k = 0; k < N; k++) m.pointer(table.off + 4 * k, (L.*labels[k]).off);
}
// A table of routine or label addresses in order.
void rows_table(module_image::ModuleImage& m, const Off& table, std::initializer_list<const Off*> rows) {
    u32 k = 0;
    for (const Off* o : rows) m.pointer(table.off + 4 * k++, o->off);
}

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

    // The calculation's dispatch tables. Techniques aim at nobody but
    // technique 3, which aims at an opponent; the weapon kinds take their
    // positions in turn; every status kind takes hold (rule 8); amount kind
    // 0 deals 40 + a quarter of the intelligence + a roll of 10 (formula 5),
    // the others nothing (17); a technique of kind 0 aimed at a fallen
    // target turns to another (1) and ends as a hit when it did damage (4),
    // the other kinds keep their target (3) and end with nothing more (5).
    jump_table(m, L.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, TECH_ENTRIES, 1 + sento_items::tech_rule::NOBODY,
               {{3, 1 + sento_items::tech_rule::OPPONENT}});
    rule_table(m, L.SK_WeaponTypeRuleTbl, WEAPON_TYPE_CASES);
    jump_table(m, L.SK_TechJyotaiTbl, TECH_STATUS_CASES, 14, 8);
    jump_table(m, L.SK_TechKoukaTbl, TECH_AMOUNT_CASES, 23, 17, {{0, 5}});
    jump_table(m, L.SK_TechInvalidRule, TECH_INVALID_CASES, 15, 3, {{0, 1}});
    jump_table(m, L.SK_TechEndRule, TECH_END_CASES, 18, 5, {{0, 4}});

    // The enemy AI's logic tables: the routine and query tables the AI
    // road bench holds; pattern list 0 (in the table's stretch) the
    // weighted choice alone, behaviour 0 weighing only the weapon class,
    // no boss pilots.
    for (const std::vector<AiTableWord>& words : {ai_routine_words(L), ai_query_words(L)})
        for (const AiTableWord& w : words) m.pointer(w.table->off + 4 * w.entry, w.row->off);
    const u32 list = L.BlgfPatternListTbl.off + 0x100;
    m.put16(list + BlgfPatternRule::routine.off, 9);
    m.put16(list + BlgfPatternRule::SIZE + BlgfPatternRule::routine.off, 0xFFFF);
    m.pointer(L.BlgfPatternListTbl.off, list);
    m.bytes.at(L.BlgfWeightTbl.off) = 100;
    m.put16(L.BlgfBossTbl.off, 0xFFFF);

    // The presentation's battle-start load: the weapon positions' rules
    // (0 the hand weapon, 1 always, 2 and 3 by the equipment's kind, 4
    // and 5 never), no special animation in set 0.
    rows_table(m, L.SesWeaponPosTbl, {&L.SesWeaponPosHand, &L.SesWeaponPosAlways, &L.SesWeaponPosKind,
                                      &L.SesWeaponPosKind, &L.SesWeaponPosNever, &L.SesWeaponPosNever});
    for (u32 k = 0; k < 4; k++) m.put16(L.SesSpecialAnimSetFiles.off + 2 * k, 0xFFFF);
    // Each level 1000 experience points above the last.
    for (u32 l = 0; l < LEVELS; l++) m.put32(L.LevelExpTable.off + 4 * l, 1000 * l);

    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace sento_image

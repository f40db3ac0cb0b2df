// The function tables of the battle image's bodies over a layout, shared by
// the fixtures that carry them: the unit data (which the sub-menu image
// carries too), the calculation with the enemy AI, and the stage, the
// presentation control, the playback engine and the action sequences.
#pragma once
#include <vector>

#include "game/sento/ai/ai_funcs.h"
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/stage/stage_funcs.h"
#include "game/sento/units/unit_funcs.h"

// Gathers the unit data's function tables into one list. The layout is a template argument by
// reference, so it must be an object with static storage, and every layout gets its own
// instantiation of the tables and bodies: SentoFixture calls this once with fixture_sento and once
// with fixture_sub, and each set of bodies works on the rows of its own layout. In SentoFixture
// this list is all the sub-menu image carries, so a table moved from here to one of the lists
// below disappears from that image while staying in the battle image.
template <const SentoLayout& L>
std::vector<FuncTabEntry> sento_unit_entries() {
    std::vector<FuncTabEntry> t;
    // The braces make a std::initializer_list, so every dll_layout_entries call must return the
    // same type, and all the tables are built before the first pass of the loop. The loop variable
    // is a copy of each, which is affordable because this runs only while a fixture is set up.
    for (auto e : {
             // A table joins the image only by being named here; nothing in this function notices
             // one that is left out or named twice.
             dll_layout_entries(unit_records_funcs<L>),
             dll_layout_entries(unit_points_funcs<L>),
             dll_layout_entries(unit_params_funcs<L>),
             dll_layout_entries(attack_values_funcs<L>),
             dll_layout_entries(abilities_funcs<L>),
             dll_layout_entries(battle_work_funcs<L>),
             dll_layout_entries(vrek_ailments_funcs<L>),
             dll_layout_entries(pilot_ailments_funcs<L>),
             dll_layout_entries(special_states_funcs<L>),
             dll_layout_entries(status_step_funcs<L>),
             dll_layout_entries(items_funcs<L>),
             dll_layout_entries(techniques_funcs<L>),
             dll_layout_entries(weapons_funcs<L>),
             dll_layout_entries(charge_attacks_funcs<L>),
             dll_layout_entries(commands_funcs<L>),
             dll_layout_entries(party_members_funcs<L>),
             dll_layout_entries(stock_units_funcs<L>),
             dll_layout_entries(builtin_parts_funcs<L>),
             dll_layout_entries(experience_funcs<L>),
         })
        t.insert(t.end(), e.begin(), e.end());
    // The entries stand in the order of the list above, each table's own order kept, since every
    // insert goes to the end.
    return t;
}

// Does for the battle calculation and the enemy AI what sento_unit_entries does for the unit data.
// These tables are kept apart because their rows come after the unit data's: SentoFixture numbers
// them from the first offset past the unit rows, and its size check for the sub-menu image covers
// the unit rows alone. Adding one of these tables to the unit list would therefore put functions
// into the sub-menu image at offsets nobody has checked against its end.
template <const SentoLayout& L>
std::vector<FuncTabEntry> sento_calc_ai_entries() {
    std::vector<FuncTabEntry> t;
    // The calculation's tables come first and the AI's after them, from the work pass and
    // evaluation tables on down to the pickers. The grouping is for the reader: all of them end up
    // in one flat vector.
    for (auto e : {
             dll_layout_entries(turn_order_funcs<L>),
             dll_layout_entries(weapon_types_funcs<L>),
             dll_layout_entries(hit_roll_funcs<L>),
             dll_layout_entries(turn_setup_funcs<L>),
             dll_layout_entries(nullify_funcs<L>),
             dll_layout_entries(weapon_ailment_funcs<L>),
             dll_layout_entries(tech_formulas_funcs<L>),
             dll_layout_entries(charge_formulas_funcs<L>),
             dll_layout_entries(action_funcs<L>),
             dll_layout_entries(turn_driver_funcs<L>),
             dll_layout_entries(confusion_funcs<L>),
             dll_layout_entries(work_pass_funcs<L>),
             dll_layout_entries(eval_mikata_funcs<L>),
             dll_layout_entries(eval_senkyo_funcs<L>),
             dll_layout_entries(command_output_funcs<L>),
             dll_layout_entries(ai_random_funcs<L>),
             dll_layout_entries(target_picks_funcs<L>),
             dll_layout_entries(queries_funcs<L>),
             dll_layout_entries(confuse_target_funcs<L>),
             dll_layout_entries(grouping_funcs<L>),
             dll_layout_entries(eval_teki_funcs<L>),
             dll_layout_entries(weapon_lists_funcs<L>),
             dll_layout_entries(technique_lists_funcs<L>),
             dll_layout_entries(charge_lists_funcs<L>),
             dll_layout_entries(turn_analysis_funcs<L>),
             dll_layout_entries(charge_revision_funcs<L>),
             dll_layout_entries(charge_weapons_funcs<L>),
             dll_layout_entries(revise_flags_funcs<L>),
             dll_layout_entries(logic_main_funcs<L>),
             dll_layout_entries(charge_logic_funcs<L>),
             dll_layout_entries(boss_script_funcs<L>),
             dll_layout_entries(weighted_select_funcs<L>),
             dll_layout_entries(charge_support_funcs<L>),
             dll_layout_entries(charge_state_funcs<L>),
             dll_layout_entries(technique_support_funcs<L>),
             dll_layout_entries(technique_target_funcs<L>),
             dll_layout_entries(deciders_funcs<L>),
             dll_layout_entries(searches_funcs<L>),
             dll_layout_entries(pickers_funcs<L>),
         })
        t.insert(t.end(), e.begin(), e.end());
    return t;
}

// Covers everything that shows a battle: stage, presentation control, playback engine and action
// sequences, all taken from one layout. SentoFixture gives these rows offsets from 0x340000
// upwards, beyond the 0x200000 bytes of its sub-menu image, so this list suits a battle image
// only. A fixture that wants the whole battle joins it with the two lists above, as sento_entries
// in sento_fixture.cpp does.
template <const SentoLayout& L>
std::vector<FuncTabEntry> sento_show_entries() {
    std::vector<FuncTabEntry> t;
    // A table added here needs its rows in the layout as well, because the entries are made from
    // L; a fixture that numbers the rows by the size of their structs then makes room for them by
    // itself.
    for (auto e : {
             dll_layout_entries(lights_funcs<L>),
             dll_layout_entries(camera_funcs<L>),
             dll_layout_entries(camera_move_funcs<L>),
             dll_layout_entries(camera_data_funcs<L>),
             dll_layout_entries(camera_choice_funcs<L>),
             dll_layout_entries(effect_slots_funcs<L>),
             dll_layout_entries(weapon_display_funcs<L>),
             dll_layout_entries(damage_numbers_funcs<L>),
             dll_layout_entries(weapon_locus_funcs<L>),
             dll_layout_entries(effect_programs_funcs<L>),
             dll_layout_entries(effect_placement_funcs<L>),
             dll_layout_entries(effect_keys_funcs<L>),
             dll_layout_entries(scene_control_funcs<L>),
             dll_layout_entries(load_tasks_funcs<L>),
             dll_layout_entries(unit_models_funcs<L>),
             dll_layout_entries(action_analysis_funcs<L>),
             dll_layout_entries(presentations_funcs<L>),
             dll_layout_entries(conversion_funcs<L>),
             dll_layout_entries(cursors_funcs<L>),
             dll_layout_entries(motion_analysis_funcs<L>),
             dll_layout_entries(manager_funcs<L>),
             dll_layout_entries(presentation_tasks_funcs<L>),
             dll_layout_entries(swap_conversion_funcs<L>),
             dll_layout_entries(scene_task_funcs<L>),
             dll_layout_entries(scene_setup_funcs<L>),
             dll_layout_entries(sequencer_funcs<L>),
             dll_layout_entries(motion_time_funcs<L>),
             dll_layout_entries(cues_funcs<L>),
             dll_layout_entries(model_turning_funcs<L>),
             dll_layout_entries(cursor_anim_funcs<L>),
             dll_layout_entries(model_callbacks_funcs<L>),
             dll_layout_entries(battle_start_load_funcs<L>),
             dll_layout_entries(swap_load_funcs<L>),
             dll_layout_entries(playback_loads_funcs<L>),
             dll_layout_entries(unit_model_build_funcs<L>),
             dll_layout_entries(motion_models_funcs<L>),
             dll_layout_entries(weapon_kinds_funcs<L>),
             dll_layout_entries(motions_funcs<L>),
             dll_layout_entries(motion_sets_funcs<L>),
             dll_layout_entries(effect_rgst_funcs<L>),
             dll_layout_entries(seq_frame_funcs<L>),
             dll_layout_entries(result_seq_funcs<L>),
             dll_layout_entries(weapon_attack_funcs<L>),
             dll_layout_entries(move_seq_funcs<L>),
             dll_layout_entries(action_end_funcs<L>),
             dll_layout_entries(charge_seq_funcs<L>),
             dll_layout_entries(charge_effects_funcs<L>),
             dll_layout_entries(charge_end_funcs<L>),
             dll_layout_entries(tech_seq_funcs<L>),
         })
        t.insert(t.end(), e.begin(), e.end());
    // Returned by value, so the caller owns the list and may append to it, as sento_entries does
    // with the unit data's list.
    return t;
}

// The bodies of the enemy battle AI, one per game function, and the
// function rows of each file's functions (labels as size-0 rows of their
// function's body) over a layout.
#pragma once
#include "game/sento/ai/ai_access.h"
#include "game/sento/sento_layout.h"

// The two AI passes over their work area (work_pass.cpp).
void BLGF_BattleLogic_body(EeCtx* c, const SentoLayout& L);
// The bodies in this header share one signature: the guest context and the layout to work with. A
// definition with different parameters would be a separate overload, leaving the declared one
// undefined when linking.
void BLGF_BattleLogic2_body(EeCtx* c, const SentoLayout& L);
// The layout is a reference template parameter, so it must be an object with static storage, and
// each layout gets a table of its own. A row points at the layout's field, gives a size and names
// the entry that runs the body for that layout. The array length follows from the rows, so adding
// one needs no count changed.
template <const SentoLayout& L>
constexpr LayoutFunc work_pass_funcs[] = {
    {&L.BLGF_BattleLogic, SIZE_UNKNOWN, layout_entry<L, BLGF_BattleLogic_body>},
    {&L.BLGF_BattleLogic2, SIZE_UNKNOWN, layout_entry<L, BLGF_BattleLogic2_body>},
};

// The player units' evaluation (eval_mikata.cpp).
void BLGF_EvalMikata_body(EeCtx* c, const SentoLayout& L);
// The row takes the address of the layout's field and not its value, so one row text serves every
// layout whatever the field holds there.
template <const SentoLayout& L>
constexpr LayoutFunc eval_mikata_funcs[] = {
    {&L.BLGF_EvalMikata, SIZE_UNKNOWN, layout_entry<L, BLGF_EvalMikata_body>},
};

// The target-rule situation indices (eval_senkyo.cpp).
void BLGF_EvalSenkyo_body(EeCtx* c, const SentoLayout& L);
// layout_entry takes the layout and the body as template arguments, so both are fixed at compile
// time for each row.
template <const SentoLayout& L>
constexpr LayoutFunc eval_senkyo_funcs[] = {
    {&L.BLGF_EvalSenkyo, SIZE_UNKNOWN, layout_entry<L, BLGF_EvalSenkyo_body>},
};

// The command output (command_output.cpp).
void BLGF_SetSentoCommand_body(EeCtx* c, const SentoLayout& L);
// Nothing in the types ties a row's field to its body. A row naming the wrong body still compiles
// and would run the wrong function, so check both names when copying a row.
template <const SentoLayout& L>
constexpr LayoutFunc command_output_funcs[] = {
    {&L.BLGF_SetSentoCommand, SIZE_UNKNOWN, layout_entry<L, BLGF_SetSentoCommand_body>},
};

// The AI's random draws, percent test and sorts (ai_random.cpp).
void BLGF_InsSortS8_body(EeCtx* c, const SentoLayout& L);
// The two sorts have separate bodies, so a change to one does not reach the other.
void BLGF_InsSortS32_body(EeCtx* c, const SentoLayout& L);
// blgf::rand passes low and high as guest arguments. They are absent from this signature, so the
// body has to take them from the context.
void BLGF_Rand_body(EeCtx* c, const SentoLayout& L);
// blgf::percent passes range, then hits, and treats any nonzero result as a success. The result
// needs no particular nonzero value.
void BLGF_PercentTest_body(EeCtx* c, const SentoLayout& L);
// The helpers in ai_access.h name the fields L.BLGF_Rand and L.BLGF_PercentTest and not these C++
// bodies. Row and helper must go on using the same field.
template <const SentoLayout& L>
constexpr LayoutFunc ai_random_funcs[] = {
    {&L.BLGF_InsSortS8, SIZE_UNKNOWN, layout_entry<L, BLGF_InsSortS8_body>},
    {&L.BLGF_InsSortS32, SIZE_UNKNOWN, layout_entry<L, BLGF_InsSortS32_body>},
    {&L.BLGF_Rand, SIZE_UNKNOWN, layout_entry<L, BLGF_Rand_body>},
    {&L.BLGF_PercentTest, SIZE_UNKNOWN, layout_entry<L, BLGF_PercentTest_body>},
};

// The target picks (target_picks.cpp).
void BLGF_SetTargetRule_body(EeCtx* c, const SentoLayout& L);
// fit_technique_area and fit_charge_area call this with the entry index, the mode BLGF_GetTarget
// answered and the command record, in that order. A change to the argument order has to be made in
// both helpers as well.
void BLGF_SetTargetArea_body(EeCtx* c, const SentoLayout& L);
void BLGF_GetCommonTarget_body(EeCtx* c, const SentoLayout& L);
void BLGF_AddTargetState_body(EeCtx* c, const SentoLayout& L);
// The nine suffixed BLGF_SetTargetRule rows carry the same entry as the function itself. Arriving
// at any of them runs the whole body from its start, and the body is not told which label was
// used. The other three functions have no label rows.
template <const SentoLayout& L>
constexpr LayoutFunc target_picks_funcs[] = {
    {&L.BLGF_SetTargetRule, SIZE_UNKNOWN, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_44, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_4C, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_54, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_5C, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_64, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_6C, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_80, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_98, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetRule_A8, 0, layout_entry<L, BLGF_SetTargetRule_body>},
    {&L.BLGF_SetTargetArea, SIZE_UNKNOWN, layout_entry<L, BLGF_SetTargetArea_body>},
    {&L.BLGF_GetCommonTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_GetCommonTarget_body>},
    {&L.BLGF_AddTargetState, SIZE_UNKNOWN, layout_entry<L, BLGF_AddTargetState_body>},
};

// The weapon, technique and charge queries (queries.cpp).
void BLGF_GetTarget_body(EeCtx* c, const SentoLayout& L);
// equipped_weapon_class passes an equipment record's category and returns the answer unchanged.
// average_attacks then looks only at its sign: answers 0, 2 and -1 count as melee, shooting and
// skipped. New weapon classes must keep to that split.
void BLGF_QueryWeapon_body(EeCtx* c, const SentoLayout& L);
void BLGF_QueryBullet_body(EeCtx* c, const SentoLayout& L);
void BLGF_GetTechnicCategory_body(EeCtx* c, const SentoLayout& L);
void BLGF_GetTechnicAttckDamage_body(EeCtx* c, const SentoLayout& L);
void BLGF_GetChargeCategory_body(EeCtx* c, const SentoLayout& L);
void BLGF_QueryHistoryCharge_body(EeCtx* c, const SentoLayout& L);
void BLGF_QueryChargeCategory_body(EeCtx* c, const SentoLayout& L);
// BLGF_GetTarget's result is the mode that the area helpers in ai_common.h hand on to
// BLGF_SetTargetArea, a row of target_picks_funcs. The two tables therefore work together: a mode
// added to one body has to be understood by the other.
template <const SentoLayout& L>
constexpr LayoutFunc queries_funcs[] = {
    {&L.BLGF_GetTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_GetTarget_body>},
    {&L.BLGF_QueryWeapon, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryWeapon_body>},
    {&L.BLGF_QueryBullet, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryBullet_body>},
    {&L.BLGF_GetTechnicCategory, SIZE_UNKNOWN, layout_entry<L, BLGF_GetTechnicCategory_body>},
    {&L.BLGF_GetTechnicAttckDamage, SIZE_UNKNOWN, layout_entry<L, BLGF_GetTechnicAttckDamage_body>},
    {&L.BLGF_GetChargeCategory, SIZE_UNKNOWN, layout_entry<L, BLGF_GetChargeCategory_body>},
    {&L.BLGF_QueryHistoryCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryHistoryCharge_body>},
    {&L.BLGF_QueryChargeCategory, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryChargeCategory_body>},
};

// The confused enemy's target change (confuse_target.cpp).
void BLGF_LogicConfuseTarget_body(EeCtx* c, const SentoLayout& L);
// A table with a single row is still an array, so code that walks these tables can treat it like
// the longer ones.
template <const SentoLayout& L>
constexpr LayoutFunc confuse_target_funcs[] = {
    {&L.BLGF_LogicConfuseTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicConfuseTarget_body>},
};

// The technique and charge-attack groupings (grouping.cpp).
void BLGF_QueryTechnicGroup_body(EeCtx* c, const SentoLayout& L);
// Techniques and charge attacks are grouped by separate bodies with separate label sets. A label
// belongs to one function only, even where both have the same suffix.
void BLGF_QueryChargeGroup_body(EeCtx* c, const SentoLayout& L);
void BLGF_QueryEffectKind_body(EeCtx* c, const SentoLayout& L);
// Three functions share this table, with 18 label rows for BLGF_QueryTechnicGroup, 12 for
// BLGF_QueryChargeGroup and 27 for BLGF_QueryEffectKind. Suffixes repeat between them: 5C occurs
// under all three, each time with a different body. When editing, match the full name and not the
// suffix.
template <const SentoLayout& L>
constexpr LayoutFunc grouping_funcs[] = {
    {&L.BLGF_QueryTechnicGroup, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_54, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_5C, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_64, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_6C, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_74, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_7C, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_84, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_8C, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_94, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_9C, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_C4, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_CC, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_D4, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_DC, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_E4, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_EC, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_118, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryTechnicGroup_120, 0, layout_entry<L, BLGF_QueryTechnicGroup_body>},
    {&L.BLGF_QueryChargeGroup, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_5C, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_68, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_74, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_9C, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_AC, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_B8, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_C0, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_C8, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_D0, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_D8, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_E0, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryChargeGroup_E8, 0, layout_entry<L, BLGF_QueryChargeGroup_body>},
    {&L.BLGF_QueryEffectKind, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_4C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_54, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_5C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_64, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_6C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_74, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_7C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_84, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_8C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_94, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_9C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_A4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_AC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_B4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_BC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_C4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_CC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_D4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_DC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_E4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_EC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_F4, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_FC, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_104, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_10C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_114, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
    {&L.BLGF_QueryEffectKind_11C, 0, layout_entry<L, BLGF_QueryEffectKind_body>},
};

// The enemy units' evaluation (eval_teki.cpp).
void BLGF_EvalTeki_body(EeCtx* c, const SentoLayout& L);
// The counterpart of eval_mikata_funcs in a table of its own. Registering one does not bring in
// the other.
template <const SentoLayout& L>
constexpr LayoutFunc eval_teki_funcs[] = {
    {&L.BLGF_EvalTeki, SIZE_UNKNOWN, layout_entry<L, BLGF_EvalTeki_body>},
};

// The weapon candidate lists (weapon_lists.cpp).
void BLGF_MakeWeaponList_body(EeCtx* c, const SentoLayout& L);
// Weapon, technique and charge-attack lists each have their own body and table, so the three can
// be changed separately.
template <const SentoLayout& L>
constexpr LayoutFunc weapon_lists_funcs[] = {
    {&L.BLGF_MakeWeaponList, SIZE_UNKNOWN, layout_entry<L, BLGF_MakeWeaponList_body>},
};

// The technique candidate lists (technique_lists.cpp).
void BLGF_MakeTechnicList_body(EeCtx* c, const SentoLayout& L);
// The body is only named as a template argument here. If its definition is missing, the link fails
// once some layout uses this table, not when the header is compiled.
template <const SentoLayout& L>
constexpr LayoutFunc technique_lists_funcs[] = {
    {&L.BLGF_MakeTechnicList, SIZE_UNKNOWN, layout_entry<L, BLGF_MakeTechnicList_body>},
};

// The charge-attack candidate lists (charge_lists.cpp).
void BLGF_MakeChargeList_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_lists_funcs[] = {
    {&L.BLGF_MakeChargeList, SIZE_UNKNOWN, layout_entry<L, BLGF_MakeChargeList_body>},
};

// The turn command analysis (turn_analysis.cpp).
void BLGF_AnalyzeTurnCommand_body(EeCtx* c, const SentoLayout& L);
// Has its own row beside BLGF_AnalyzeTurnCommand, so guest code can call it directly and not only
// through the analysis.
void BLGF_GetLogicNo_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc turn_analysis_funcs[] = {
    {&L.BLGF_AnalyzeTurnCommand, SIZE_UNKNOWN, layout_entry<L, BLGF_AnalyzeTurnCommand_body>},
    {&L.BLGF_GetLogicNo, SIZE_UNKNOWN, layout_entry<L, BLGF_GetLogicNo_body>},
};

// The charge-attack revision (charge_revision.cpp).
void BLGF_LogicReviseMain_body(EeCtx* c, const SentoLayout& L);
// BLGF_LogicRevise, BLGF_LogicReviseMain and BLGF_LogicReviseCharge are three functions and not
// labels of one. The word endings are part of the names, and each row must keep its own body.
void BLGF_LogicRevise_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicReviseCharge_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_revision_funcs[] = {
    {&L.BLGF_LogicReviseMain, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicReviseMain_body>},
    {&L.BLGF_LogicRevise, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicRevise_body>},
    {&L.BLGF_LogicReviseCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicReviseCharge_body>},
};

// The charge-attack weapon by weapon group (charge_weapons.cpp).
void BLGF_LogicOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L);
// Differs from the body above only by "Get" in its name, which makes the two rows below easy to
// swap by mistake.
void BLGF_LogicGetOrgBoneChargeWeapon_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_weapons_funcs[] = {
    {&L.BLGF_LogicOrgBoneChargeWeapon, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicOrgBoneChargeWeapon_body>},
    {&L.BLGF_LogicGetOrgBoneChargeWeapon, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicGetOrgBoneChargeWeapon_body>},
};

// The revise flags and the charge-attack target rule (revise_flags.cpp).
void BLGF_LogicReviseClearFlag_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicReviseSetFlag_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicReviseTarget_body(EeCtx* c, const SentoLayout& L);
// Only BLGF_LogicReviseTarget has label rows, three of them, and all lead to the start of its
// body. The clear and set functions are entered by their own rows alone.
template <const SentoLayout& L>
constexpr LayoutFunc revise_flags_funcs[] = {
    {&L.BLGF_LogicReviseClearFlag, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicReviseClearFlag_body>},
    {&L.BLGF_LogicReviseSetFlag, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicReviseSetFlag_body>},
    {&L.BLGF_LogicReviseTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicReviseTarget_body>},
    {&L.BLGF_LogicReviseTarget_30, 0, layout_entry<L, BLGF_LogicReviseTarget_body>},
    {&L.BLGF_LogicReviseTarget_40, 0, layout_entry<L, BLGF_LogicReviseTarget_body>},
    {&L.BLGF_LogicReviseTarget_4C, 0, layout_entry<L, BLGF_LogicReviseTarget_body>},
};

// The logic driver and its pattern dispatch (logic_main.cpp).
void BLGF_LogicMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc logic_main_funcs[] = {
    {&L.BLGF_LogicMain, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicMain_body>},
};

// The charge logic (charge_logic.cpp).
void BLGF_LogicGetUsableCharge_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicCharge_body(EeCtx* c, const SentoLayout& L);
// Both functions are full rows, so a caller can ask for the usable charge without running the
// charge logic.
template <const SentoLayout& L>
constexpr LayoutFunc charge_logic_funcs[] = {
    {&L.BLGF_LogicGetUsableCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicGetUsableCharge_body>},
    {&L.BLGF_LogicCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicCharge_body>},
};

// The boss scripts (boss_script.cpp).
void BLGF_LogicBossScript_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicBoss_EnemyToBoss_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicBossSearchLabel_body(EeCtx* c, const SentoLayout& L);
// The underscore in BLGF_LogicBoss_EnemyToBoss does not mark a label. It is a function with its
// own body and a SIZE_UNKNOWN row, while label rows have size 0.
template <const SentoLayout& L>
constexpr LayoutFunc boss_script_funcs[] = {
    {&L.BLGF_LogicBossScript, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicBossScript_body>},
    {&L.BLGF_LogicBoss_EnemyToBoss, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicBoss_EnemyToBoss_body>},
    {&L.BLGF_LogicBossSearchLabel, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicBossSearchLabel_body>},
};

// The weighted command-class choice (weighted_select.cpp).
void BLGF_LogicWeightedSelect_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weighted_select_funcs[] = {
    {&L.BLGF_LogicWeightedSelect, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicWeightedSelect_body>},
};

// The charge support patterns (charge_support.cpp).
void BLGF_LogicChargeHealSelf_body(EeCtx* c, const SentoLayout& L);
void BLGF_SelectSupportCharge_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicChargeHealAlly_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicSpendChargeAtLowHp_body(EeCtx* c, const SentoLayout& L);
// The order of rows here follows the declarations. Each row is complete in itself, so none depends
// on its position for its meaning.
template <const SentoLayout& L>
constexpr LayoutFunc charge_support_funcs[] = {
    {&L.BLGF_LogicChargeHealSelf, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicChargeHealSelf_body>},
    {&L.BLGF_SelectSupportCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_SelectSupportCharge_body>},
    {&L.BLGF_LogicChargeHealAlly, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicChargeHealAlly_body>},
    {&L.BLGF_LogicSpendChargeAtLowHp, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicSpendChargeAtLowHp_body>},
};

// The charge state test (charge_state.cpp).
void BLGF_QueryChargeGrantState_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc charge_state_funcs[] = {
    {&L.BLGF_QueryChargeGrantState, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryChargeGrantState_body>},
};

// The technique support patterns (technique_support.cpp).
void BLGF_LogicTechnicHealSelf_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicTechnicHealAlly_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicTechnicCureSelf_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicTechnicCureAlly_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicLowHpTechnicSelf_body(EeCtx* c, const SentoLayout& L);
// The heal and cure functions come in self and ally forms with a body each. A rule meant for both
// forms has to be put into both bodies or into something they share.
template <const SentoLayout& L>
constexpr LayoutFunc technique_support_funcs[] = {
    {&L.BLGF_LogicTechnicHealSelf, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicTechnicHealSelf_body>},
    {&L.BLGF_LogicTechnicHealAlly, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicTechnicHealAlly_body>},
    {&L.BLGF_LogicTechnicCureSelf, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicTechnicCureSelf_body>},
    {&L.BLGF_LogicTechnicCureAlly, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicTechnicCureAlly_body>},
    {&L.BLGF_LogicLowHpTechnicSelf, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicLowHpTechnicSelf_body>},
};

// The support technique target test (technique_target.cpp).
void BLGF_QueryTechnicTarget_body(EeCtx* c, const SentoLayout& L);
void BLGF_QueryChargeUpTarget_body(EeCtx* c, const SentoLayout& L);
// BLGF_QueryTechnicTarget has nine label rows, all given its ordinary entry. The body must
// therefore select its case from the guest state it is entered with. BLGF_QueryChargeUpTarget has
// no labels and is reached only by its own row.
template <const SentoLayout& L>
constexpr LayoutFunc technique_target_funcs[] = {
    {&L.BLGF_QueryTechnicTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_10C, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_1C0, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_2AC, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_3AC, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_488, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_574, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_65C, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_760, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryTechnicTarget_7E8, 0, layout_entry<L, BLGF_QueryTechnicTarget_body>},
    {&L.BLGF_QueryChargeUpTarget, SIZE_UNKNOWN, layout_entry<L, BLGF_QueryChargeUpTarget_body>},
};

// The random-order command deciders (deciders.cpp).
void BLGF_LogicRandomSelect4_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicRandomSelect3_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicWeaponCharge0_body(EeCtx* c, const SentoLayout& L);
void BLGF_LogicWeaponCharge1_body(EeCtx* c, const SentoLayout& L);
// The digits ending these names tell whole functions apart and are not label suffixes. Each of the
// four has its own body and a row with SIZE_UNKNOWN, so none may be folded into another as a
// size-0 row.
template <const SentoLayout& L>
constexpr LayoutFunc deciders_funcs[] = {
    {&L.BLGF_LogicRandomSelect4, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicRandomSelect4_body>},
    {&L.BLGF_LogicRandomSelect3, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicRandomSelect3_body>},
    {&L.BLGF_LogicWeaponCharge0, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicWeaponCharge0_body>},
    {&L.BLGF_LogicWeaponCharge1, SIZE_UNKNOWN, layout_entry<L, BLGF_LogicWeaponCharge1_body>},
};

// The technique and charge-attack searches with target tests (searches.cpp).
void BLGF_SearchTechnic_body(EeCtx* c, const SentoLayout& L);
void BLGF_SearchCharge_body(EeCtx* c, const SentoLayout& L);
// The searches are registered apart from the first-fit pickers in pickers_funcs, so a layout needs
// both tables to have both kinds of choice.
template <const SentoLayout& L>
constexpr LayoutFunc searches_funcs[] = {
    {&L.BLGF_SearchTechnic, SIZE_UNKNOWN, layout_entry<L, BLGF_SearchTechnic_body>},
    {&L.BLGF_SearchCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_SearchCharge_body>},
};

// The first-fit weapon, technique and charge-attack pickers (pickers.cpp).
void BLGF_SelectWeapon_body(EeCtx* c, const SentoLayout& L);
void BLGF_SelectTechnicTop_body(EeCtx* c, const SentoLayout& L);
void BLGF_SelectCharge_body(EeCtx* c, const SentoLayout& L);
// A new picker needs three things: a field in the layout, a body declared above and a row here
// joining them. Without the row, the field has no body attached by this table.
template <const SentoLayout& L>
constexpr LayoutFunc pickers_funcs[] = {
    {&L.BLGF_SelectWeapon, SIZE_UNKNOWN, layout_entry<L, BLGF_SelectWeapon_body>},
    {&L.BLGF_SelectTechnicTop, SIZE_UNKNOWN, layout_entry<L, BLGF_SelectTechnicTop_body>},
    {&L.BLGF_SelectCharge, SIZE_UNKNOWN, layout_entry<L, BLGF_SelectCharge_body>},
};


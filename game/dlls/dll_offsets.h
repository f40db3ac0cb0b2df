// The offsets table of each overlay image: one row per function, label,
// global, table, relocated pair and call word of the image that translated
// code uses, each named once by the rows of the subsystem that owns it, and
// OFF_UNKNOWN unless given here. An image's table combines the rows of
// every subsystem the image carries; the layouts its bodies read are built
// from it, so a real offset is entered in exactly one place:
//
//     inline constexpr SentoOffsets sento_offsets = [] {
//         SentoOffsets t;
//         t.link_f4.off = 0x12340;
//         return t;
//     }();
//
// What is known: of the field-map image the field engine's, the map and
// world effects', the NPC, player and ship control's, the map event system's
// and some of the map main rows; the map menu's in the three map images (one
// layout at a fixed distance, map_menu_offsets), the town's rules and windows
// in the town and third map images; of the battle image some of the unit
// data's, calculation's, enemy AI's, stage's and presentation control's; of
// the sub-menu image the equipment set-up window's and the choice window's;
// of the title image the global-data set-up's and its derived values; and
// the ending movie's, the sound test's and the staff roll's own functions.
// Every other row is unknown, most of the images' tables and data among
// them: those bodies stay out of the modules' function tables, and a body
// that reads such a row stops naming the module and the row.
#pragma once
#include "game/common/choice_window/choice_rows.h"
#include "game/common/info_window/info_rows.h"
#include "game/common/save/save_rows.h"
#include "game/common/window_kit/win_common.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_main/map_main_rows.h"
#include "game/fmap/map_menu/map_menu_rows.h"
#include "game/fmap/map_states/map_state_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/events/event_rows.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/sento/ai/ai_rows.h"
#include "game/sento/calc/calc_rows.h"
#include "game/sento/flow/flow_rows.h"
#include "game/sento/playback/playback_rows.h"
#include "game/sento/presentation/present_rows.h"
#include "game/sento/sequences/sequence_rows.h"
#include "game/sento/stage/stage_rows.h"
#include "game/sento/units/unit_rows.h"
#include "game/sento/windows/window_rows.h"
#include "game/sub/menu/menu_rows.h"
#include "game/sub/windows/windows_rows.h"
#include "game/sub/equipment/equip_rows.h"
#include "game/tmap/town/town_rows.h"
#include "game/emov/emov_rows.h"
#include "game/sound/sound_rows.h"
#include "game/staff/staff_rows.h"
#include "game/title/title_rows.h"
#include "game/stest/stest_rows.h"
#include "game/haichi/editor/haichi_rows.h"

// The battle, sub-menu, title, ending-movie and battle-test images carry
// the window toolkit; the battle, sub-menu and battle-test images and the
// placement image also carry the map modules (the message windows, the map
// and screen effects, the field engine, the NPC and object code, the map
// screens, the map event system), none of whose offsets they know yet. The
// battle image carries the map main state machine's sub-menu and ending
// picture loaders (its layout holds the map menu's and the save code's rows
// as well, all unknown); the title and ending-movie images carry the save
// and load code. The battle, sub-menu and battle-test images carry the
// battle unit data, the battle and battle-test images the battle
// calculation, the enemy AI, the battle stage and the presentation
// control; of the battle image's copies some functions' and labels'
// offsets are known.
struct MapModuleRows : MsfRows, MeffectRows, SeffRows, FieldRows, NpcRows, MapScreenRows, EventRows, MapMainRows {};
// Because this group already contains SaveRows, a table that derives from it must not list
// SaveRows again: with two copies of the same base, the conversion to SaveRows& would be
// ambiguous. The title and ending-movie tables list SaveRows directly and leave this group out.
// MapMainRows is not here either; it arrives through MapModuleRows.
struct MapStateModuleRows : MapStateRows, MapMenuRows, TownRows, SaveRows {};
// Inheritance gives the table one subobject per subsystem, so code that takes a single base by
// reference can work with the table of whichever image carries that base. The base names must stay
// unique across the whole tree for those conversions to compile. Of the bases listed here, the
// unit, calculation, AI, stage and presentation ones receive values below; the others keep their
// defaults.
struct SentoOffsets : WinRows, MapModuleRows, MapStateModuleRows, SentoUnitRows, SentoCalcRows, SentoAiRows, SentoStageRows,
                      SentoPresentRows, SentoPlaybackRows,
                      SentoSequenceRows, InfoWinRows, BattleWinRows, SentoFlowRows {};
// This lists SentoUnitRows but none of the other Sento bases, and MapModuleRows without
// MapStateModuleRows. Its SentoUnitRows is a copy of its own: the values entered in sento_offsets
// do not show up here, because the same function lies at a different place in another image.
struct SubOffsets : WinRows, MapModuleRows, SentoUnitRows, InfoWinRows, SubMenuRows, SubWindowsRows, ChoiceWinRows,
                    SubEquipRows {};
// ChoiceWinRows is also a base of SubOffsets, and the choice window's functions are given there.
// Those numbers hold for the sub-menu image alone, so this copy stays at its defaults until
// offsets for the title image are entered.
struct TitleOffsets : WinRows, SaveRows, InfoWinRows, ChoiceWinRows, InputNameRows, InputNameDrawRows, TitleRows {};
// Only the ending movie's own function rows are filled further down. The toolkit and save rows are
// present so that shared code can be built against this table, and they read as unknown.
struct EmovOffsets : WinRows, SaveRows, EmovRows {};
// The sound test and staff roll images carry only their own code.
struct SoundOffsets : SoundRows {};
// Though the body is empty, this is a distinct type: a StaffOffsets converts to StaffRows, but a
// bare StaffRows is not a StaffOffsets.
struct StaffOffsets : StaffRows {};
// This is the base list of SentoOffsets without MapStateModuleRows and with StestRows added. A
// battle base added to one of the two lists has to be considered for the other as well, since
// nothing ties them together.
struct StestOffsets : WinRows, MapModuleRows, SentoUnitRows, SentoCalcRows, SentoAiRows, SentoStageRows, SentoPresentRows,
                      SentoPlaybackRows, SentoSequenceRows, InfoWinRows, BattleWinRows, SentoFlowRows, StestRows {};
// Of these tables, this one takes the map modules without listing WinRows, so code that needs a
// WinRows& should not expect to get it from the placement image's table by way of this list.
struct HaichiOffsets : MapModuleRows, HaichiRows {};

// The lambda is called on the spot and its result initialises a constexpr object, so the whole
// table is worked out at compile time and a value that is not constant stops the build. The inline
// keyword lets many source files include this header and still share one object. Inside, one block
// per subsystem fills one base of the table.
inline constexpr SentoOffsets sento_offsets = [] {
    // The table starts with its rows at their defaults, and the blocks overwrite the known ones.
    // Nothing reports a row that was forgotten, which simply stays unknown, and a row assigned
    // twice silently keeps the later value.
    SentoOffsets t;
    {
        // The reference matters: with a plain SentoUnitRows variable the values would go into a
        // copy and be lost at the closing brace. The braces also end the life of r, so each block
        // can use the same short name for a different base.
        SentoUnitRows& r = t;
        // Offsets count from the start of the image, not from the start of memory. The loaded
        // address is the image's base cell plus the offset: with dll_sento_base holding
        // 0x01000000, for example, this function would be at 0x01000100.
        r.TekiMikataHantei.off = 0x000100;
        r.Naibu_GetNowHp.off = 0x000178;
        r.Naibu_GetMaxHp.off = 0x000200;
        r.Naibu_HpZogen.off = 0x0002D0;
        r.Naibu_GetNowTp.off = 0x000418;
        r.Naibu_GetMaxTp.off = 0x0004A8;
        r.Naibu_GetVrekJyotaiIjyo.off = 0x001788;
        r.Naibu_VrekJyotaiChk.off = 0x0018D0;
        r.Naibu_GetCharJyotaiIjyo.off = 0x001958;
        r.Naibu_CharJyotaiChk.off = 0x001A58;
        r.Naibu_GetVrekSoko.off = 0x0024F0;
        r.Naibu_GetCharChiryoku.off = 0x002CA0;
        r.Naibu_GetCharSeishin.off = 0x002E28;
        // The jump from 0x002E28 to 0x00A608 is not an empty stretch. Sento_GetSentoTurn at
        // 0x006088, for instance, lies in it but is entered in the calculation block. Rows are
        // grouped by the subsystem that owns the row type, not by their place in the image.
        r.RpgNaibu_GetMikataData.off = 0x00A608;
        r.RpgNaibu_GetTekiData.off = 0x00A6B8;
        r.SentoNaibu_GetNowCharge.off = 0x00AA20;
        r.SentoNaibu_GetMaxCharge.off = 0x00AAB0;
        r.SentoNaibu_GetSobiBuki.off = 0x00AC78;
        r.SentoNaibu_BukiShiyoChk.off = 0x00B078;
        r.SentoNaibu_ChargeBukiChk.off = 0x00B120;
        r.SentoNaibu_SelectBukiTaishoChk.off = 0x00B2D0;
        r.SentoNaibu_GetShutokuCharge.off = 0x00B370;
        r.SentoNaibu_ChargeShiyoChk.off = 0x00B4D0;
        r.SentoNaibu_SelectChargeTaishoChk.off = 0x00B610;
        r.SentoNaibu_ChargeHangekiChk.off = 0x00B6A0;
        r.SentoNaibu_GetShutokuTech.off = 0x00B728;
        r.SentoNaibu_TechShiyoChk.off = 0x00B8D0;
        r.SentoNaibu_SelectTechTaishoChk.off = 0x00BAD8;
        r.SentoNaibu_ChargeCmdChk.off = 0x00D570;
        r.SentoNaibu_TechCmdChk.off = 0x00D5B0;
        r.SentoNaibu_GetKakutoKogeki.off = 0x00DA68;
        r.SentoNaibu_GetShagekiKogeki.off = 0x00DC08;
        r.SentoNaibu_GetHayasa.off = 0x00DD88;
        r.SentoNaibu_KodoKanoChk.off = 0x00DF80;
    }
    {
        // The SK_ functions of this block lie between 0x03EDC8 and 0x04DB60. A new SK_ offset far
        // outside that stretch deserves a second look before it is entered.
        SentoCalcRows& r = t;
        r.SK_TurnUserMake.off = 0x03F650;
        r.SK_WeaponTypeSet.off = 0x03FA20;
        r.SK_GetCancelEnemy.off = 0x03FE40;
        r.SK_GetChargeEnemy.off = 0x03FE50;
        r.SK_KekkaInit.off = 0x0400E0;
        // The next SK_ row above this one in the image is SK_SentoEndCheck at 0x04B598, 0xAEF0
        // bytes on. That distance is not the size of this function: a row gives a start only, and
        // functions without a row may lie in between.
        r.SK_ActionKeisan.off = 0x0406A8;
        r.SK_SentoEndCheck.off = 0x04B598;
        r.SK_ShagekiWeaponCheck.off = 0x04B6B0;
        // The battle main task's, which the calculation calls.
        r.Sento_GetSentoTurn.off = 0x006088;
        // The lowest SK_ offset of the block stands near its end. The order of assignments has no
        // effect, since each one writes a separate row and reads none.
        r.SK_SentoKeisanMain.off = 0x03EDC8;
        r.SK_ConfusionCheck.off = 0x03FFF0;
        r.SK_AutoCommandMake.off = 0x04DB60;
        // Like Sento_GetSentoTurn, this lies well below the SK_ functions, 0x28 bytes after that
        // function. The gap in numbers is expected here.
        r.Sento_GetShagekiChk.off = 0x0060B0;
    }
    {
        SentoAiRows& r = t;
        // The AI rows run from 0x00E558 to 0x016AE0. They fit between the last unit-data row,
        // 0x00DF80, and the first presentation row, 0x016C08, which gives a quick plausibility
        // check for an added BLGF_ offset.
        r.BLGF_BattleLogic.off = 0x00E558;
        r.BLGF_BattleLogic2.off = 0x00E618;
        r.BLGF_EvalMikata.off = 0x00EB18;
        r.BLGF_EvalSenkyo.off = 0x0107E8;
        r.BLGF_SetSentoCommand.off = 0x011428;
        r.BLGF_InsSortS8.off = 0x00E6D0;
        r.BLGF_InsSortS32.off = 0x00E868;
        r.BLGF_Rand.off = 0x00E9D8;
        r.BLGF_PercentTest.off = 0x00EA40;
        r.BLGF_SetTargetRule.off = 0x0155C8;
        // The suffix of a label row is its distance in hex from the start of the function:
        // 0x0155C8 + 0x44 = 0x01560C. The row still stores the full image offset, not the
        // distance, so if the function's offset were ever changed, its labels would have to be
        // moved by the same amount by hand.
        r.BLGF_SetTargetRule_44.off = 0x01560C;
        r.BLGF_SetTargetRule_4C.off = 0x015614;
        r.BLGF_SetTargetRule_54.off = 0x01561C;
        r.BLGF_SetTargetRule_5C.off = 0x015624;
        r.BLGF_SetTargetRule_64.off = 0x01562C;
        r.BLGF_SetTargetRule_6C.off = 0x015634;
        // The labels from _44 to _6C are 8 bytes apart, but the step breaks here: 0x6C is followed
        // by 0x80, 0x98 and 0xA8. Work each value out from its suffix instead of counting on from
        // the row before.
        r.BLGF_SetTargetRule_80.off = 0x015648;
        r.BLGF_SetTargetRule_98.off = 0x015660;
        r.BLGF_SetTargetRule_A8.off = 0x015670;
        r.BLGF_SetTargetArea.off = 0x015728;
        // This function starts 0x20 bytes after the last BLGF_SetTargetRule label, 0x015670, so it
        // bounds where further labels of that function can lie. It is entered after
        // BLGF_SetTargetArea although its offset is lower.
        r.BLGF_GetCommonTarget.off = 0x015690;
        r.BLGF_AddTargetState.off = 0x0157E8;
        r.BLGF_GetTarget.off = 0x011040;
        r.BLGF_QueryWeapon.off = 0x011088;
        r.BLGF_QueryBullet.off = 0x0110C8;
        r.BLGF_GetTechnicCategory.off = 0x0110F0;
        r.BLGF_GetTechnicAttckDamage.off = 0x011190;
        r.BLGF_GetChargeCategory.off = 0x0111F8;
        r.BLGF_QueryHistoryCharge.off = 0x011280;
        r.BLGF_QueryChargeCategory.off = 0x0113E0;
        r.BLGF_LogicConfuseTarget.off = 0x0158E8;
        r.BLGF_QueryTechnicGroup.off = 0x0103F8;
        r.BLGF_QueryTechnicGroup_54.off = 0x01044C;
        r.BLGF_QueryTechnicGroup_5C.off = 0x010454;
        r.BLGF_QueryTechnicGroup_64.off = 0x01045C;
        r.BLGF_QueryTechnicGroup_6C.off = 0x010464;
        r.BLGF_QueryTechnicGroup_74.off = 0x01046C;
        r.BLGF_QueryTechnicGroup_7C.off = 0x010474;
        r.BLGF_QueryTechnicGroup_84.off = 0x01047C;
        r.BLGF_QueryTechnicGroup_8C.off = 0x010484;
        r.BLGF_QueryTechnicGroup_94.off = 0x01048C;
        r.BLGF_QueryTechnicGroup_9C.off = 0x010494;
        // The labels of this function form three runs with a step of 8: _54 to _9C, _C4 to _EC,
        // and _118 to _120. The jump into this run is 0x28 bytes, from 0x010494 to 0x0104BC, and
        // the jump into the last one is 0x2C.
        r.BLGF_QueryTechnicGroup_C4.off = 0x0104BC;
        r.BLGF_QueryTechnicGroup_CC.off = 0x0104C4;
        r.BLGF_QueryTechnicGroup_D4.off = 0x0104CC;
        r.BLGF_QueryTechnicGroup_DC.off = 0x0104D4;
        r.BLGF_QueryTechnicGroup_E4.off = 0x0104DC;
        r.BLGF_QueryTechnicGroup_EC.off = 0x0104E4;
        r.BLGF_QueryTechnicGroup_118.off = 0x010510;
        r.BLGF_QueryTechnicGroup_120.off = 0x010518;
        r.BLGF_QueryChargeGroup.off = 0x010538;
        // The first three labels here are 0xC apart, and from _B8 onwards the step is 8. The
        // suffix rule still gives each value, for example 0x010538 + 0xB8 = 0x0105F0 for the _B8
        // row.
        r.BLGF_QueryChargeGroup_5C.off = 0x010594;
        r.BLGF_QueryChargeGroup_68.off = 0x0105A0;
        r.BLGF_QueryChargeGroup_74.off = 0x0105AC;
        r.BLGF_QueryChargeGroup_9C.off = 0x0105D4;
        r.BLGF_QueryChargeGroup_AC.off = 0x0105E4;
        r.BLGF_QueryChargeGroup_B8.off = 0x0105F0;
        r.BLGF_QueryChargeGroup_C0.off = 0x0105F8;
        r.BLGF_QueryChargeGroup_C8.off = 0x010600;
        r.BLGF_QueryChargeGroup_D0.off = 0x010608;
        r.BLGF_QueryChargeGroup_D8.off = 0x010610;
        r.BLGF_QueryChargeGroup_E0.off = 0x010618;
        r.BLGF_QueryChargeGroup_E8.off = 0x010620;
        r.BLGF_QueryEffectKind.off = 0x0106A8;
        // These labels are evenly spaced, 8 bytes apart from _4C to _11C, which makes (0x11C -
        // 0x4C) / 8 + 1 = 27 rows. A dropped or doubled row shows up as a break in that step. The
        // last one, 0x0107C4, lies 0x24 bytes before BLGF_EvalSenkyo.
        r.BLGF_QueryEffectKind_4C.off = 0x0106F4;
        r.BLGF_QueryEffectKind_54.off = 0x0106FC;
        r.BLGF_QueryEffectKind_5C.off = 0x010704;
        r.BLGF_QueryEffectKind_64.off = 0x01070C;
        r.BLGF_QueryEffectKind_6C.off = 0x010714;
        r.BLGF_QueryEffectKind_74.off = 0x01071C;
        r.BLGF_QueryEffectKind_7C.off = 0x010724;
        r.BLGF_QueryEffectKind_84.off = 0x01072C;
        r.BLGF_QueryEffectKind_8C.off = 0x010734;
        r.BLGF_QueryEffectKind_94.off = 0x01073C;
        r.BLGF_QueryEffectKind_9C.off = 0x010744;
        r.BLGF_QueryEffectKind_A4.off = 0x01074C;
        r.BLGF_QueryEffectKind_AC.off = 0x010754;
        r.BLGF_QueryEffectKind_B4.off = 0x01075C;
        r.BLGF_QueryEffectKind_BC.off = 0x010764;
        r.BLGF_QueryEffectKind_C4.off = 0x01076C;
        r.BLGF_QueryEffectKind_CC.off = 0x010774;
        r.BLGF_QueryEffectKind_D4.off = 0x01077C;
        r.BLGF_QueryEffectKind_DC.off = 0x010784;
        r.BLGF_QueryEffectKind_E4.off = 0x01078C;
        r.BLGF_QueryEffectKind_EC.off = 0x010794;
        r.BLGF_QueryEffectKind_F4.off = 0x01079C;
        r.BLGF_QueryEffectKind_FC.off = 0x0107A4;
        r.BLGF_QueryEffectKind_104.off = 0x0107AC;
        r.BLGF_QueryEffectKind_10C.off = 0x0107B4;
        r.BLGF_QueryEffectKind_114.off = 0x0107BC;
        r.BLGF_QueryEffectKind_11C.off = 0x0107C4;
        r.BLGF_EvalTeki.off = 0x00F150;
        r.BLGF_MakeWeaponList.off = 0x00F950;
        r.BLGF_MakeTechnicList.off = 0x00FC78;
        r.BLGF_MakeChargeList.off = 0x00FF58;
        r.BLGF_AnalyzeTurnCommand.off = 0x011820;
        r.BLGF_GetLogicNo.off = 0x011F38;
        r.BLGF_LogicReviseMain.off = 0x012418;
        r.BLGF_LogicRevise.off = 0x016610;
        r.BLGF_LogicReviseCharge.off = 0x016888;
        r.BLGF_LogicOrgBoneChargeWeapon.off = 0x016448;
        r.BLGF_LogicGetOrgBoneChargeWeapon.off = 0x016568;
        r.BLGF_LogicReviseClearFlag.off = 0x016AB0;
        r.BLGF_LogicReviseSetFlag.off = 0x016AE0;
        r.BLGF_LogicReviseTarget.off = 0x016A50;
        // The three labels of this function must stay below BLGF_LogicReviseClearFlag at 0x016AB0.
        // The last, 0x016A50 + 0x4C = 0x016A9C, is 0x14 bytes short of it.
        r.BLGF_LogicReviseTarget_30.off = 0x016A80;
        r.BLGF_LogicReviseTarget_40.off = 0x016A90;
        r.BLGF_LogicReviseTarget_4C.off = 0x016A9C;
        r.BLGF_LogicMain.off = 0x011FC0;
        r.BLGF_LogicGetUsableCharge.off = 0x013268;
        r.BLGF_LogicCharge.off = 0x013168;
        r.BLGF_LogicBossScript.off = 0x012558;
        r.BLGF_LogicBoss_EnemyToBoss.off = 0x013060;
        r.BLGF_LogicBossSearchLabel.off = 0x0130A8;
        r.BLGF_LogicWeightedSelect.off = 0x014188;
        r.BLGF_LogicChargeHealSelf.off = 0x013BA0;
        r.BLGF_SelectSupportCharge.off = 0x013C20;
        r.BLGF_LogicChargeHealAlly.off = 0x013E08;
        r.BLGF_LogicSpendChargeAtLowHp.off = 0x014038;
        r.BLGF_QueryChargeGrantState.off = 0x016278;
        r.BLGF_LogicTechnicHealSelf.off = 0x0133F0;
        r.BLGF_LogicTechnicHealAlly.off = 0x013540;
        r.BLGF_LogicTechnicCureSelf.off = 0x013718;
        r.BLGF_LogicTechnicCureAlly.off = 0x013928;
        r.BLGF_LogicLowHpTechnicSelf.off = 0x014068;
        r.BLGF_QueryTechnicTarget.off = 0x0159F8;
        // Unlike the closely packed labels of the query functions above, these are between 0x88
        // and 0x104 bytes apart, with no fixed step. The last, 0x0159F8 + 0x7E8 = 0x0161E0, is
        // 0x48 bytes before BLGF_QueryChargeUpTarget.
        r.BLGF_QueryTechnicTarget_10C.off = 0x015B04;
        r.BLGF_QueryTechnicTarget_1C0.off = 0x015BB8;
        r.BLGF_QueryTechnicTarget_2AC.off = 0x015CA4;
        r.BLGF_QueryTechnicTarget_3AC.off = 0x015DA4;
        r.BLGF_QueryTechnicTarget_488.off = 0x015E80;
        r.BLGF_QueryTechnicTarget_574.off = 0x015F6C;
        r.BLGF_QueryTechnicTarget_65C.off = 0x016054;
        r.BLGF_QueryTechnicTarget_760.off = 0x016158;
        r.BLGF_QueryTechnicTarget_7E8.off = 0x0161E0;
        r.BLGF_QueryChargeUpTarget.off = 0x016228;
        // The numbers at the end of these two names do not follow the image: the function ending
        // in 4 lies at 0x0146C8, below the one ending in 3 at 0x014A00. Do not swap them to make
        // the offsets rise.
        r.BLGF_LogicRandomSelect4.off = 0x0146C8;
        r.BLGF_LogicRandomSelect3.off = 0x014A00;
        r.BLGF_LogicWeaponCharge0.off = 0x014398;
        r.BLGF_LogicWeaponCharge1.off = 0x014530;
        r.BLGF_SearchTechnic.off = 0x014F88;
        r.BLGF_SearchCharge.off = 0x0152C8;
        r.BLGF_SelectWeapon.off = 0x014CF0;
        r.BLGF_SelectTechnicTop.off = 0x014DB0;
        r.BLGF_SelectCharge.off = 0x014E60;
    }
    {
        // Three families share this base and follow one another in the image: SEB_ from 0x056C30,
        // SEC_ from 0x0571A0 and SEF_ from 0x05B760. Within a family the rows are not sorted by
        // offset.
        SentoStageRows& r = t;
        r.SEB_InitBg.off = 0x056C30;
        r.SEB_DrawBg.off = 0x056C40;
        r.SEB_EndBg.off = 0x056E68;
        r.SEB_KyoseiEndBg.off = 0x056EA8;
        r.SEB_SetBgLightColor.off = 0x056EE8;
        r.SEB_ResetBgLightColor.off = 0x056F48;
        r.SEB_GetBgLightColor.off = 0x056FC0;
        r.SEB_SetModelLightColor.off = 0x057040;
        r.SEB_ResetModelLightColor.off = 0x0570A0;
        r.SEB_GetModelLightColor.off = 0x057120;
        r.SEC_InitCamera.off = 0x0571A0;
        r.SEC_EndCamera.off = 0x057338;
        r.SEC_KyoseiEndCamera.off = 0x057398;
        r.SEC_SetCommandCamera.off = 0x058280;
        r.SEC_SetChangeCamera.off = 0x058460;
        r.SEC_SetCameraNoScene.off = 0x059348;
        r.SEC_JikkoIsEndCamera.off = 0x059460;
        r.SEC_JikkoIsEndOpeningCamera.off = 0x058270;
        r.SEC_GetCameraTarget.off = 0x059470;
        r.SEC_SetCameraAnimSpeed.off = 0x059490;
        r.SEC_CameraPauseOnOff.off = 0x0594E0;
        r.SEC_SetStatusCameraFlag.off = 0x059548;
        r.SEC_StartCameraVibration.off = 0x059558;
        r.SEC_CameraVibrationTask.off = 0x05A9C8;
        r.SEC_StartCameraMove.off = 0x059968;
        // The labels of SEC_StartCameraMove have irregular gaps. Added to 0x059968 the suffixes
        // give 0x059A4C up to 0x059ACC, and all five stay below SEC_CameraMoveTask at 0x059DF8.
        r.SEC_StartCameraMove_E4.off = 0x059A4C;
        r.SEC_StartCameraMove_F0.off = 0x059A58;
        r.SEC_StartCameraMove_140.off = 0x059AA8;
        r.SEC_StartCameraMove_150.off = 0x059AB8;
        r.SEC_StartCameraMove_164.off = 0x059ACC;
        r.SEC_CameraMoveTask.off = 0x059DF8;
        r.SEC_StartOpeningCamera.off = 0x057F80;
        r.SEC_LoadSentoEndCamera.off = 0x059190;
        r.SEC_SetSentoEndCamera.off = 0x0592B0;
        r.SEC_CheckFirstLastEnemyDead.off = 0x05A670;
        r.SEC_ClearRgstCamera.off = 0x057E40;
        r.SEC_RgstCameraData.off = 0x0573B8;
        r.SEC_StartLoadCameraData.off = 0x057E88;
        r.SEC_LoadIsEndCameraData.off = 0x057F28;
        r.SEC_LoadCameraDataTask.off = 0x059770;
        r.SEC_GetRgstCameraIdx.off = 0x059F18;
        r.SEC_GetEnemyCameraDef.off = 0x059FF0;
        r.SEC_GetEnemyCameraClass.off = 0x05A320;
        r.SEC_GetEnemyWeaponOrder.off = 0x05A400;
        r.SEC_CheckSpecialEnemy.off = 0x05A4D8;
        r.SEC_StartEnshutsuCamera.off = 0x0585B0;
        r.SEC_DelRgstCamera.off = 0x059F78;
        r.SEC_GetEnemyIdleCamera.off = 0x05A6A8;
        r.SEC_GetEnemyActionCamera.off = 0x05A770;
        r.SEC_GetWeaponPairKind.off = 0x05A8C0;
        r.SEF_Init.off = 0x05B848;
        r.SEF_FuncRgst.off = 0x05BA58;
        r.SEF_FuncRgst2.off = 0x05BB90;
        r.SEF_FuncDelete.off = 0x05BCE8;
        r.SEF_GetStat.off = 0x05BEE8;
        r.SEF_GetWorkPtr.off = 0x05BF30;
        r.SEF_Main.off = 0x05B760;
        // The use, free and search functions of the slot kinds repeat with a regular spacing. For
        // models, animations and texture dictionaries the three starts are 0x60 apart, and each
        // kind begins 0x150 after the previous one: 0x0601B0, 0x060300, 0x060450.
        r.SEF_ModelSlotUse.off = 0x0601B0;
        r.SEF_ModelSlotFree.off = 0x060210;
        r.SEF_ModelSlotSearch.off = 0x060270;
        r.SEF_AnimSlotUse.off = 0x060300;
        r.SEF_AnimSlotFree.off = 0x060360;
        r.SEF_AnimSlotSearch.off = 0x0603C0;
        r.SEF_TexDictSlotUse.off = 0x060450;
        r.SEF_TexDictSlotFree.off = 0x0604B0;
        r.SEF_TexDictSlotSearch.off = 0x060510;
        // The particle trio starts on the same 0x150 step as the kinds before it, but its
        // functions are 0x58 apart instead of 0x60, so 0x0605F8 and 0x060650 are not slips.
        r.SEF_PtclSlotUse.off = 0x0605A0;
        r.SEF_PtclSlotFree.off = 0x0605F8;
        r.SEF_PtclSlotSearch.off = 0x060650;
        r.SEF_WeaponDispCustomVREK.off = 0x05BF90;
        r.SEF_WeaponEraseCustomVREK.off = 0x05C3A0;
        r.SEF_WeaponDispChange.off = 0x05C258;
        r.SEF_WeaponChangeEnemyVREK.off = 0x05C460;
        r.SEF_WeaponEraseEnemyVREK.off = 0x05C508;
        r.SEF_SetWeaponLocasDispCB.off = 0x05C558;
        r.SEF_WeaponLocasDispStart.off = 0x05C580;
        r.SEF_WeaponLocasDispEnd.off = 0x05C5E0;
        r.SEF_WeaponFadeMain.off = 0x05CF40;
        r.SEF_DamageNumDisp.off = 0x05C608;
        r.SEF_DamageNumMain.off = 0x05D6A8;
        r.SEF_AddTagOffset.off = 0x060050;
        r.SEF_DamagePrimUse.off = 0x0606E0;
        r.SEF_DamagePrimFree.off = 0x060740;
        r.SEF_DamagePrimSearch.off = 0x0607A0;
        r.SEF_WeaponLocasDraw.off = 0x05D148;
        // These three lie right before SEF_WeaponLocasDraw, at 0x05D0C8 to 0x05D110, and not with
        // the other slot functions that begin at 0x0601B0.
        r.SEF_LocasPrimUse.off = 0x05D0C8;
        r.SEF_LocasPrimFree.off = 0x05D0E8;
        r.SEF_LocasPrimSearch.off = 0x05D110;
        // The lower-case prefix is part of the row's name. C++ names are case-sensitive, so
        // SEF_effectMain would not find this row.
        r.sef_effectMain.off = 0x05DA88;
        // The first label lies deep inside its function: 0x05DA88 + 0x1504 = 0x05EF8C. The six
        // labels end at 0x05F26C, before SEF_AddTagOffset at 0x060050.
        r.sef_effectMain_1504.off = 0x05EF8C;
        r.sef_effectMain_15FC.off = 0x05F084;
        r.sef_effectMain_16F8.off = 0x05F180;
        r.sef_effectMain_1774.off = 0x05F1FC;
        r.sef_effectMain_1790.off = 0x05F218;
        r.sef_effectMain_17E4.off = 0x05F26C;
        r.SEF_ElementRgst.off = 0x0600C8;
        r.SEF_GetPackDataAdr.off = 0x061640;
        r.SEF_UnitNodeFollowCB.off = 0x061250;
        r.SEF_FunnelFollowCB.off = 0x061448;
        r.SEF_UVScrollRgst.off = 0x060D30;
        r.SEF_UVScrollMain.off = 0x060E58;
        r.SEF_NodeScaleRgst.off = 0x060830;
        r.SEF_NodeScaleMain.off = 0x0609A0;
        r.SEF_AlphaFadeRgst.off = 0x060F08;
        r.SEF_AlphaFadeMain.off = 0x060FE0;
        r.SEF_ElementDrawCB.off = 0x060B48;
    }
    {
        // The presentation rows start at 0x016C08, just above the AI rows, and end at 0x025868,
        // below the calculation rows. SES_EnshutsuDataAnalysis is entered after functions that lie
        // above it, so the block is not sorted.
        SentoPresentRows& r = t;
        r.SES_MainTaskStart.off = 0x016C08;
        r.SES_TaskStatGet.off = 0x016D10;
        r.SES_MainTaskEnd.off = 0x016D58;
        r.SES_MainTaskEndCheck.off = 0x016D90;
        r.SES_PlayStart.off = 0x016DA0;
        r.SES_PlayStartBattle.off = 0x016E90;
        r.SES_PlayStop.off = 0x0170C0;
        r.SES_ActionStatGet.off = 0x0170D8;
        r.SES_BattleStartDataLoadTaskStart.off = 0x0179B0;
        r.SES_BattleStartDataLoadEndCheck.off = 0x017A80;
        r.SES_BattleStartDataLoadTaskEnd.off = 0x017A98;
        // Each load task has a start, an end check and an end function. This trio and the next two
        // have the same spacing, 0x58 and then 0x18, and begin 0x98 apart: 0x017AC0, 0x017B58,
        // 0x017BF0. The battle-start trio before them differs, with 0xD0 between its start and its
        // check.
        r.SES_KotaiDataLoadTaskStart.off = 0x017AC0;
        r.SES_KotaiDataLoadEndCheck.off = 0x017B18;
        r.SES_KotaiDataLoadTaskEnd.off = 0x017B30;
        r.SES_EnshutsuSaiseDataLoadTaskStart.off = 0x017B58;
        r.SES_EnshutsuSaiseDataLoadEndCheck.off = 0x017BB0;
        r.SES_EnshutsuSaiseDataLoadTaskEnd.off = 0x017BC8;
        r.SES_WinningDataLoadTaskStart.off = 0x017BF0;
        r.SES_WinningDataLoadEndCheck.off = 0x017C48;
        r.SES_WinningDataLoadTaskEnd.off = 0x017C60;
        r.SES_GetModelID.off = 0x01DB78;
        r.SES_GetModelUser.off = 0x01DB98;
        r.SES_GetModelPosition.off = 0x01DBD0;
        r.SES_GetModelTagPosition.off = 0x01DC30;
        r.SES_GetModelStandPosition.off = 0x01DC90;
        r.SES_SetModelStatusPosition.off = 0x01DCD0;
        r.SES_SetModelCallback.off = 0x01DEF0;
        r.SES_ClearModelCallback.off = 0x01DF48;
        r.SES_SetFunnelCallback.off = 0x01DF78;
        r.SES_ClearFunnelCallback.off = 0x01DFC0;
        r.SES_GetLastTurnActionPlayer.off = 0x01DFE0;
        r.SES_KakutoFileLoadCheck.off = 0x01E0A0;
        r.SES_GetEnemyDeadInfo.off = 0x01E138;
        r.SES_SetTurnRecoverHP.off = 0x01E180;
        r.SES_EnshutsuDataAnalysis.off = 0x017C88;
        // Twelve of these labels, _B18 to _B70, and seven more, _C8C to _CBC, are 8 bytes apart;
        // the first three stand alone. Added to 0x017C88 the last suffix gives 0x018944, below the
        // next known function at 0x018EC8.
        r.SES_EnshutsuDataAnalysis_A6C.off = 0x0186F4;
        r.SES_EnshutsuDataAnalysis_AA4.off = 0x01872C;
        r.SES_EnshutsuDataAnalysis_AD0.off = 0x018758;
        r.SES_EnshutsuDataAnalysis_B18.off = 0x0187A0;
        r.SES_EnshutsuDataAnalysis_B20.off = 0x0187A8;
        r.SES_EnshutsuDataAnalysis_B28.off = 0x0187B0;
        r.SES_EnshutsuDataAnalysis_B30.off = 0x0187B8;
        r.SES_EnshutsuDataAnalysis_B38.off = 0x0187C0;
        r.SES_EnshutsuDataAnalysis_B40.off = 0x0187C8;
        r.SES_EnshutsuDataAnalysis_B48.off = 0x0187D0;
        r.SES_EnshutsuDataAnalysis_B50.off = 0x0187D8;
        r.SES_EnshutsuDataAnalysis_B58.off = 0x0187E0;
        r.SES_EnshutsuDataAnalysis_B60.off = 0x0187E8;
        r.SES_EnshutsuDataAnalysis_B68.off = 0x0187F0;
        r.SES_EnshutsuDataAnalysis_B70.off = 0x0187F8;
        r.SES_EnshutsuDataAnalysis_C8C.off = 0x018914;
        r.SES_EnshutsuDataAnalysis_C94.off = 0x01891C;
        r.SES_EnshutsuDataAnalysis_C9C.off = 0x018924;
        r.SES_EnshutsuDataAnalysis_CA4.off = 0x01892C;
        r.SES_EnshutsuDataAnalysis_CAC.off = 0x018934;
        r.SES_EnshutsuDataAnalysis_CB4.off = 0x01893C;
        r.SES_EnshutsuDataAnalysis_CBC.off = 0x018944;
        r.SES_OpeningEnshutsuDataMake.off = 0x018EC8;
        r.SES_CommandEnshutsuDataMake.off = 0x0190C0;
        r.SES_WinningEnshutsuDataMake.off = 0x0193D8;
        r.SES_EnshutsuSaiseDataCnv.off = 0x019730;
        r.SES_CursorDisp.off = 0x0170F0;
        r.SES_CursorErase.off = 0x017870;
        r.SES_UnitMotionDataAnalysis.off = 0x024F90;
        r.SES_SpecialMotionDataAnalysis.off = 0x025868;
    }
    // The finished table is returned by value into sento_offsets. Bases that no block touched,
    // such as SentoPlaybackRows and SentoFlowRows, leave here with their default rows.
    return t;
}();
// The sub-menu image has its own base cell, dll_sub_base, and its own numbering from zero. An
// offset from sento_offsets must not be carried over, even for a row type that both tables
// contain.
inline constexpr SubOffsets sub_offsets = [] {
    SubOffsets t;
    {
        // SubOffsets does not list SubEquipFuncRows itself; the conversion works because that type
        // is a base further up the tree. Filling it covers functions only, and other rows that
        // come with SubEquipRows are not given a value here.
        SubEquipFuncRows& r = t;
        r.SUBGAMEN_SobiSetUpWinInit.off = 0x01FF78;
        r.SUBGAMEN_SobiSetUpWinOpen.off = 0x01FF88;
        r.SUBGAMEN_SobiSetUpWinChangeChara.off = 0x020060;
        r.SUBGAMEN_SobiSetUpWinSuspendON.off = 0x020078;
        r.SUBGAMEN_SobiSetUpWinBrightON.off = 0x020090;
        r.SUBGAMEN_SobiSetUpWinSuspendOFF.off = 0x0200A8;
        r.SUBGAMEN_SobiSetUpWinClose.off = 0x0200D0;
        r.SUBGAMEN_SobiSetUpWinIsEnd.off = 0x0200E8;
        r.SUBGAMEN_SobiSetUpWinSetCenterCursorXY.off = 0x020350;
        r.SUBGAMEN_SobiSetUpWinGetInfo.off = 0x020370;
        r.SUBGAMEN_SobiSetUpWinIsLoadPiece.off = 0x020620;
        r.SUBGAMEN_SobiSetUpWinReset.off = 0x020640;
        r.SUBGAMEN_SobiSetUpWinDrawInit.off = 0x021640;
        r.SUBGAMEN_SobiSetUpWinPosToCell.off = 0x023F10;
        r.SUBGAMEN_SobiSetUpWinPutPiece.off = 0x023FB8;
        r.SUBGAMEN_SobiSetUpWinPickUpPiece.off = 0x024120;
        r.SUBGAMEN_SobiSetUpWinFreeHoldPiece.off = 0x0242C0;
        r.SUBGAMEN_SobiSetUpWinCheckPlace.off = 0x024358;
        r.SUBGAMEN_SobiSetUpWinFreeAll.off = 0x024460;
        r.SUBGAMEN_SobiSetUpWinGetFreeSobiNum.off = 0x024500;
        r.SUBGAMEN_SobiSetUpWinSwapPiece.off = 0x0245F0;
        r.SUBGAMEN_SobiSetUpWinBackup.off = 0x0249A0;
        r.SUBGAMEN_SobiSetUpWinSwapBackup.off = 0x024A60;
        r.SUBGAMEN_SobiSetUpWinAutoSetSobi.off = 0x020DE0;
        r.SUBGAMEN_SobiSetUpWinQSort.off = 0x021450;
        r.SUBGAMEN_SobiSetUpWinQSortPartition.off = 0x0214C8;
        r.SUBGAMEN_SobiSetUpWinChangeSelectPiece.off = 0x0200F8;
        r.SUBGAMEN_SobiSetUpWinHukugen.off = 0x020690;
        r.SUBGAMEN_SobiSetUpWinSetPieceCancel.off = 0x0206C8;
        r.SUBGAMEN_SobiSetUpWinDelSobiPiece.off = 0x0208F0;
        r.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx.off = 0x020D00;
        // The four SOBIPIECE_ rows share this base with the window functions. They lie directly
        // above the set-up window's backup functions, from 0x024BB0 to 0x024F70, and below the
        // status window's at 0x0250D8.
        r.SOBIPIECE_DispStart.off = 0x024BB0;
        r.SOBIPIECE_DispChange.off = 0x024D90;
        r.SOBIPIECE_DispEnd.off = 0x024EE8;
        r.SOBIPIECE_DispTask.off = 0x024F70;
        r.SUBGAMEN_WarningWinInit.off = 0x0294B0;
        r.SUBGAMEN_WarningWinOpen.off = 0x0294D0;
        r.SUBGAMEN_WarningWinClose.off = 0x029558;
        r.SUBGAMEN_WarningWinGetInfo.off = 0x029578;
        r.SUBGAMEN_WarningWinIsEnd.off = 0x0295A8;
        r.SUBGAMEN_WarningWinReset.off = 0x0295C8;
        r.SUBGAMEN_DelSobiSelectWinInit.off = 0x0295E8;
        r.SUBGAMEN_DelSobiSelectWinOpen.off = 0x029608;
        r.SUBGAMEN_DelSobiSelectWinClose.off = 0x029880;
        r.SUBGAMEN_DelSobiSelectWinGetInfo.off = 0x0298A0;
        r.SUBGAMEN_DelSobiSelectWinIsEnd.off = 0x029940;
        r.SUBGAMEN_DelSobiSelectWinReset.off = 0x029960;
        // The step from 0x029960 to 0x029B08 leaves room for the six choice-window functions,
        // 0x029980 to 0x029AE8, which have a row type of their own and are entered in the next
        // block.
        r.AUTOSOBI_WinOpen.off = 0x029B08;
        r.AUTOSOBI_WinClose.off = 0x029B68;
        r.AUTOSOBI_WinGetInfo.off = 0x029B88;
        r.AUTOSOBI_WinIsEnd.off = 0x029BE0;
        r.AUTOSOBI_WinReset.off = 0x029C00;
        r.SUBGAMEN_BGInit.off = 0x025C20;
        r.SUBGAMEN_BGOpen.off = 0x025C30;
        r.SUBGAMEN_BGClose.off = 0x025C90;
        r.SUBGAMEN_BGIsEnd.off = 0x025CA8;
        r.SUBGAMEN_BGReset.off = 0x025CB8;
        r.SUBGAMEN_BGTask.off = 0x025D08;
        r.SUBGAMEN_BGDrawDataUnlink.off = 0x025E60;
        r.SUBGAMEN_TimePanelInit.off = 0x028150;
        r.SUBGAMEN_TimePanelOpen.off = 0x028160;
        r.SUBGAMEN_TimePanelSuspendON.off = 0x0281E8;
        r.SUBGAMEN_TimePanelSuspendOFF.off = 0x028200;
        r.SUBGAMEN_TimePanelClose.off = 0x028218;
        r.SUBGAMEN_TimePanelIsEnd.off = 0x028230;
        r.SUBGAMEN_TimePanelReset.off = 0x028240;
        r.SUBGAMEN_TimePanelTask.off = 0x028290;
        r.SUBGAMEN_TimePanelDrawDataUnlink.off = 0x0286B8;
        r.SUBGAMEN_StatusWinInit.off = 0x0250D8;
        r.SUBGAMEN_StatusWinOpen.off = 0x025130;
        r.SUBGAMEN_StatusWinClose.off = 0x025298;
        r.SUBGAMEN_StatusWinGetInfo.off = 0x025360;
        r.SUBGAMEN_StatusWinIsEnd.off = 0x025388;
        r.SUBGAMEN_StatusWinReset.off = 0x025398;
        r.SUBGAMEN_StatusWinTask.off = 0x025400;
        r.SUBGAMEN_StatusWinChangeChara.off = 0x0255F8;
        r.SUBGAMEN_StatusWinChangePage.off = 0x025810;
        r.SUBGAMEN_StatusWinNextChara.off = 0x025B30;
        r.SUBGAMEN_StatusWinPrevChara.off = 0x025BA8;
        // The select-item and select-tech windows and the TokushuInfo window follow each other in
        // the image at 0x025E98, 0x0271D0 and 0x0286F0, but the time panel, entered earlier, sits
        // between the last two at 0x028150.
        r.SUBGAMEN_SelectItemWinInit.off = 0x025E98;
        r.SUBGAMEN_SelectItemWinRefreshForSort.off = 0x025EA8;
        r.SUBGAMEN_SelectItemWinRefreshForUse.off = 0x025EC8;
        r.SUBGAMEN_SelectItemWinOpen.off = 0x025EE8;
        r.SUBGAMEN_SelectItemWinSuspendON.off = 0x0261B0;
        r.SUBGAMEN_SelectItemWinSuspendOFF.off = 0x0261C8;
        r.SUBGAMEN_SelectItemWinDispOff.off = 0x0261F0;
        r.SUBGAMEN_SelectItemWinDispOn.off = 0x026218;
        r.SUBGAMEN_SelectItemWinClose.off = 0x026228;
        r.SUBGAMEN_SelectItemWinIsEnd.off = 0x026270;
        r.SUBGAMEN_SelectItemWinGetInfo.off = 0x026280;
        r.SUBGAMEN_SelectItemWinReset.off = 0x0262F8;
        r.SUBGAMEN_SelectItemWinRecheckUse.off = 0x026348;
        r.SUBGAMEN_SelectItemWinDrawInit.off = 0x026460;
        r.SUBGAMEN_SelectItemWinTask.off = 0x0265A0;
        r.SUBGAMEN_SelectItemWinDrawDataUnlink.off = 0x026CE0;
        r.SUBGAMEN_SelectItemWinRemakeList.off = 0x026D18;
        r.SUBGAMEN_SelectItemGetPartsUseNum.off = 0x027030;
        r.SUBGAMEN_SelectTechWinInit.off = 0x0271D0;
        r.SUBGAMEN_SelectTechWinOpen.off = 0x0271E0;
        r.SUBGAMEN_SelectTechWinSuspendON.off = 0x0273C0;
        r.SUBGAMEN_SelectTechWinSuspendOFF.off = 0x0273D8;
        r.SUBGAMEN_SelectTechWinClose.off = 0x027400;
        r.SUBGAMEN_SelectTechWinIsEnd.off = 0x027478;
        r.SUBGAMEN_SelectTechWinGetInfo.off = 0x027488;
        r.SUBGAMEN_SelectTechWinReset.off = 0x0274D0;
        r.SUBGAMEN_SelectTechWinUpdate.off = 0x027510;
        r.SUBGAMEN_SelectTechWinChangeChara.off = 0x0276C0;
        r.SUBGAMEN_SelectTechWinDrawInit.off = 0x0276D8;
        r.SUBGAMEN_SelectTechWinTask.off = 0x027888;
        r.SUBGAMEN_SelectTechWinDrawDataUnlink.off = 0x028118;
        r.SUBGAMEN_TokushuInfoWinInit.off = 0x0286F0;
        r.SUBGAMEN_TokushuInfoWinOpen.off = 0x028700;
        r.SUBGAMEN_TokushuInfoWinChangeChara.off = 0x0287A0;
        r.SUBGAMEN_TokushuInfoWinChangeItem.off = 0x0287B8;
        r.SUBGAMEN_TokushuInfoWinChangeItem2.off = 0x028840;
        r.SUBGAMEN_TokushuInfoWinSuspendON.off = 0x028860;
        r.SUBGAMEN_TokushuInfoWinSuspendOFF.off = 0x028878;
        r.SUBGAMEN_TokushuInfoWinClose.off = 0x028890;
        r.SUBGAMEN_TokushuInfoWinIsEnd.off = 0x0288A8;
        r.SUBGAMEN_TokushuInfoWinReset.off = 0x0288B8;
        r.SUBGAMEN_TokushuInfoWinDrawInit.off = 0x028908;
        r.SUBGAMEN_TokushuInfoWinTask.off = 0x028A18;
        r.SUBGAMEN_TokushuInfoWinDrawDataUnlink.off = 0x029478;
        r.SUBGAMEN_SobiSetUpWinTask.off = 0x021768;
        // The hex digits in these suffixes are lower case, unlike those in the battle table, and
        // the names must be written that way. The rule for the value is the same: 0x021768 + 0x88
        // = 0x0217F0, and for the last one 0x021768 + 0x1100 = 0x022868.
        r.SUBGAMEN_SobiSetUpWinTask_88.off = 0x0217F0;
        r.SUBGAMEN_SobiSetUpWinTask_2f4.off = 0x021A5C;
        r.SUBGAMEN_SobiSetUpWinTask_3dc.off = 0x021B44;
        r.SUBGAMEN_SobiSetUpWinTask_4bc.off = 0x021C24;
        r.SUBGAMEN_SobiSetUpWinTask_e24.off = 0x02258C;
        r.SUBGAMEN_SobiSetUpWinTask_e8c.off = 0x0225F4;
        r.SUBGAMEN_SobiSetUpWinTask_f5c.off = 0x0226C4;
        r.SUBGAMEN_SobiSetUpWinTask_fc8.off = 0x022730;
        r.SUBGAMEN_SobiSetUpWinTask_1100.off = 0x022868;
    }
    {
        // The choice window's rows are a base in the title table too, so they have their own row
        // type instead of being part of the equipment rows, even though in this image the code
        // lies among the equipment functions.
        ChoiceWinFuncRows& r = t;
        r.YESNOMESW_Init.off = 0x029980;
        r.YESNOMESW_Open.off = 0x0299A0;
        r.YESNOMESW_Close.off = 0x029A50;
        r.YESNOMESW_GetInfo.off = 0x029A70;
        r.YESNOMESW_IsEnd.off = 0x029AC8;
        r.YESNOMESW_Reset.off = 0x029AE8;
    }
    return t;
}();
// The same pattern serves the title image, whose size in the module list is 0x3CB9C. An offset
// entered here has to stay below that size, as the highest one, 0x014970, does.
inline constexpr TitleOffsets title_offsets = [] {
    TitleOffsets t;
    {
        // The INPUTCHARANAME_ functions are members of this row type, although the table also has
        // InputNameRows and InputNameDrawRows as bases. Neither of those two bases is filled by
        // the blocks below.
        TitleFuncRows& r = t;
        r.GLB_InitGlbData.off = 0x003090;
        r.GLB_StartGameData.off = 0x003AE0;
        r.GLB_SetStartGameItem.off = 0x003E18;
        r.GLB_SetStartPartyMember.off = 0x003EA8;
        r.GLB_AddItem.off = 0x004C20;
        r.GLB_AddStockVrek.off = 0x004CB0;
        r.GLB_LoadGlbData.off = 0x003A60;
        r.GLB_CheckEndLoadGlbData.off = 0x003AA0;
        r.GLB_CopyInitPilotData.off = 0x003ED0;
        r.GLB_CopyInitVrekData.off = 0x004058;
        r.GLB_CopyInitItemData.off = 0x004328;
        r.GLB_CopyInitUseItemData.off = 0x0043D0;
        r.GLB_CopyInitEquipData.off = 0x004450;
        r.GLB_CopyInitPartsData.off = 0x004560;
        r.GLB_CopyInitTechData.off = 0x004610;
        r.GLB_CopyInitChargeData.off = 0x0046A0;
        r.GLB_CopyInitEnemyData.off = 0x004738;
        r.GLB_CopyInitEnemyPilotData.off = 0x0047A8;
        r.GLB_CopyInitEnemyVrekData.off = 0x004938;
        r.GLB_GetInitDataSection.off = 0x005778;
        r.GLB_SetAllCharaUnitStatus.off = 0x004BD0;
        r.GLB_SetAllUnitSobiIchi.off = 0x004F50;
        r.GLB_SetEnemyUnitSobiIchi.off = 0x005028;
        r.GLB_SetAllCharaUnitExSobi.off = 0x0052F8;
        r.GLB_SetItemIconKind.off = 0x005348;
        r.INPUTCHARANAME_Start.off = 0x002050;
        r.INPUTCHARANAME_IsEnd.off = 0x0020B8;
        // This function lies far above the others of the block, the next lower one being
        // GLB_GetInitDataSection at 0x005778.
        r.TITLE_TitleTask.off = 0x014970;
        r.INPUTCHARANAME_Task.off = 0x0020D8;
        r.GLB_LoadGlbDataTask.off = 0x003C98;
        // This small stretch is bounded on both sides: it starts 0x48 bytes after the last
        // GLB_SetItemIconKind position, 0x005710, and 0x20 bytes before GLB_GetInitDataSection.
        r.InitMapTarget_forward.off = 0x005758;
    }
    {
        // These rows are positions inside two functions whose starts are set in the block above,
        // GLB_SetEnemyUnitSobiIchi and GLB_SetItemIconKind. They follow the suffix rule, 0x005028
        // + 0x88 = 0x0050B0, so a corrected function start would call for the same shift here.
        TitleDerivedValuesRows& r = t;
        r.GLB_SetEnemyUnitSobiIchi_88.off = 0x0050B0;
        r.GLB_SetEnemyUnitSobiIchi_98.off = 0x0050C0;
        r.GLB_SetEnemyUnitSobiIchi_A8.off = 0x0050D0;
        r.GLB_SetEnemyUnitSobiIchi_B8.off = 0x0050E0;
        r.GLB_SetEnemyUnitSobiIchi_120.off = 0x005148;
        r.GLB_SetEnemyUnitSobiIchi_130.off = 0x005158;
        // Many of these positions are 0x18 bytes apart, for example _8C, _A4 and _BC, or the seven
        // from _338 to _3C8. The _110 and _2E0 rows stand outside that step.
        r.GLB_SetItemIconKind_8C.off = 0x0053D4;
        r.GLB_SetItemIconKind_A4.off = 0x0053EC;
        r.GLB_SetItemIconKind_BC.off = 0x005404;
        r.GLB_SetItemIconKind_110.off = 0x005458;
        r.GLB_SetItemIconKind_1A8.off = 0x0054F0;
        r.GLB_SetItemIconKind_1C0.off = 0x005508;
        r.GLB_SetItemIconKind_1D8.off = 0x005520;
        r.GLB_SetItemIconKind_25C.off = 0x0055A4;
        r.GLB_SetItemIconKind_274.off = 0x0055BC;
        r.GLB_SetItemIconKind_2E0.off = 0x005628;
        r.GLB_SetItemIconKind_338.off = 0x005680;
        r.GLB_SetItemIconKind_350.off = 0x005698;
        r.GLB_SetItemIconKind_368.off = 0x0056B0;
        r.GLB_SetItemIconKind_380.off = 0x0056C8;
        r.GLB_SetItemIconKind_398.off = 0x0056E0;
        r.GLB_SetItemIconKind_3B0.off = 0x0056F8;
        r.GLB_SetItemIconKind_3C8.off = 0x005710;
    }
    return t;
}();
inline constexpr EmovOffsets emov_offsets = [] {
    EmovOffsets t;
    {
        // The three functions lie close together. ENDMOVIE_IsEnd starts only 0x10 bytes before the
        // task, so a mistyped digit here could easily land inside a neighbour instead of outside
        // the image.
        EmovFuncRows& r = t;
        r.ENDMOVIE_Start.off = 0x000EF8;
        r.ENDMOVIE_IsEnd.off = 0x000F30;
        r.ENDMOVIE_EndMovieTask.off = 0x000F40;
    }
    return t;
}();
inline constexpr SoundOffsets sound_offsets = [] {
    SoundOffsets t;
    {
        // SoundFuncRows is the only part of SoundRows that gets values. The offsets end at
        // 0x002010, well inside the image size of 0x9544 given in the module list.
        SoundFuncRows& r = t;
        // The same number occurs in other tables: 0x000100 is TekiMikataHantei in the battle image
        // and STAFF_StartStaffroll in the staff roll image. An offset identifies a function only
        // together with its image.
        r.SndTest_Start.off = 0x000100;
        r.SndTest_EndChk.off = 0x000270;
        r.SndTest_Task.off = 0x0002A8;
        r.SndTest_GetPadCode.off = 0x000620;
        r.SndTest_Menu.off = 0x0007D0;
        r.SndTest_SelBGM.off = 0x000C80;
        r.SndTest_SetBGMVolume.off = 0x000F00;
        r.SndTest_SelADXSE.off = 0x001070;
        r.SndTest_SetADXSEVolume.off = 0x0012C8;
        r.SndTest_SelSE.off = 0x001438;
        r.SndTest_SetSEVolume.off = 0x0015E0;
        r.SndTest_End.off = 0x001748;
        r.SndTest_Play.off = 0x0017A0;
        r.SndTest_WatchStream.off = 0x001F48;
        r.SndTest_InitCamera.off = 0x000498;
        r.SndTest_Draw.off = 0x002010;
    }
    return t;
}();
// The staff roll is the smallest image in the module list, 0x4744 bytes, and the rows here reach
// 0x001608.
inline constexpr StaffOffsets staff_offsets = [] {
    StaffOffsets t;
    {
        StaffFuncRows& r = t;
        r.STAFF_StartStaffroll.off = 0x000100;
        r.STAFF_StaffrollIsEnd.off = 0x000170;
        r.STAFF_StaffrollTask.off = 0x000180;
        r.STAFF_MakeScrollImages.off = 0x000558;
        r.STAFF_MakeFirstFadeImage.off = 0x000940;
        r.STAFF_ReleaseImages.off = 0x000A48;
        r.STAFF_ScrollImages.off = 0x000AB0;
        r.STAFF_CrossFadeImages.off = 0x000EE0;
        r.STAFF_MakeFadeImage.off = 0x0010D8;
        // The scroll loader and the fade loader have the same layout: the end check 0x70 after the
        // start and the task 0x10 after that. The fade group is the scroll group moved up by
        // 0x120, for example 0x001200 to 0x001320.
        r.STAFF_StartScrollLoad.off = 0x001200;
        r.STAFF_ScrollLoadIsEnd.off = 0x001270;
        r.STAFF_ScrollLoadTask.off = 0x001280;
        r.STAFF_StartFadeLoad.off = 0x001320;
        r.STAFF_FadeLoadIsEnd.off = 0x001390;
        r.STAFF_FadeLoadTask.off = 0x0013A0;
        r.STAFF_StartBlackFade.off = 0x001440;
        r.STAFF_BlackFadeTask.off = 0x001550;
        // For the black fade the end check lies after the task, the reverse of the two loaders
        // above, so 0x0015E8 following 0x001550 is the right order.
        r.STAFF_BlackFadeIsEnd.off = 0x0015E8;
        r.STAFF_EndBlackFade.off = 0x001608;
    }
    return t;
}();
// No offset of this image is entered, so its rows all read as unknown. The battle image's values
// cannot stand in for them, since the same code lies elsewhere. Entering a first offset means
// replacing the empty braces with a lambda like those above.
inline constexpr StestOffsets stest_offsets{};
// The map modules in this table are unknown as well. The fixed distances given below hold for the
// map menu in the map images and do not let field-map offsets be shifted into this image.
inline constexpr HaichiOffsets haichi_offsets{};

// The field, town and third map images carry the message windows, the map
// effects, the screen effects and the light filters, the field engine, the
// NPC and object code, the map screens, the map event system, the map main
// state machine, the map menu and the save and load code.
struct FmapOffsets : MapModuleRows, MapStateModuleRows {};
// The base list matches FmapOffsets, but the type is separate, so the field-map table cannot be
// passed or assigned where the town's is wanted. The two share values only where a block below
// writes them into both.
struct TmapOffsets : MapModuleRows, MapStateModuleRows {};
// This table receives fewer values than the town's: its map menu and town rows are filled, while
// its map state rows stay at their defaults.
struct BmapOffsets : MapModuleRows, MapStateModuleRows {};

// The map menu's code lies in the three map images at one layout: the town
// image holds it 0xE4D8 bytes below the field-map image's offsets, the
// third map image 0x7988 bytes above them (map_menu_offsets). The town
// image's own code has its offsets there (town_offsets), and the third map
// image carries the town's menu window 0x28E88 bytes below them.
constexpr s32 TMAP_MAP_MENU_DELTA = -0xE4D8, BMAP_MAP_MENU_DELTA = 0x7988;

// This is the largest table, with one block per small row type. The blocks can be reordered freely
// with one exception: the map effects' block reads back a function offset that an earlier block
// has set.
inline constexpr FmapOffsets fmap_offsets = [] {
    FmapOffsets t;
    {
        // FmapOffsets names only its two module groups; the field row types are reached through
        // them as indirect bases. A row type that turned up twice in that tree would make its
        // block fail to compile instead of filling the wrong copy.
        FieldTaskRows& r = t;
        r.FMAP_TaskOpen.off = 0x004CD0;
        r.FMAP_TaskInit.off = 0x0059C8;
        r.FMAP_TaskStatusChk.off = 0x0050B0;
        r.FMAP_TaskClose.off = 0x004FD0;
        r.FMAP_TaskSuspend.off = 0x005100;
        r.FMAP_TaskSleep.off = 0x005138;
        r.FMAP_TaskWakeup.off = 0x005158;
        r.FMAP_TaskModeSet.off = 0x004C70;
        r.FMAP_TaskModeReset.off = 0x004CA0;
        r.FMAP_TaskPad.off = 0x005978;
        r.FMAP_TaskTrg.off = 0x0059A0;
        r.FMAP_TaskDispOff.off = 0x005198;
        r.FMAP_TaskDispOn.off = 0x005220;
        r.FMAP_initMapData.off = 0x018D90;
        // Rows ending in _hi and _lo are the two places in the code that form one relocated pair.
        // They are not the place of the cell itself: 0x004CD4 and 0x004CDC lie 4 and 0xC bytes
        // into FMAP_TaskOpen. Both halves have to be known and belong to the same pair.
        r.FMAP_taskRecPtr_hi.off = 0x004CD4;
        r.FMAP_taskRecPtr_lo.off = 0x004CDC;
        // Not all the pairs in this block belong to the task functions. This one lies 0x10 and
        // 0x1C bytes into FMAP_initMapData at 0x018D90.
        r.FMAP_mapDataArea_hi.off = 0x018DA0;
        r.FMAP_mapDataArea_lo.off = 0x018DAC;
        // Three pairs overlap here. In image order the places are 0x004CFC, 0x004D00 and 0x004D04
        // for the _hi halves of slot table A, the record table and slot table B, then 0x004D08,
        // 0x004D0C and 0x004D10 for the _lo halves of A, B and the record table. Match halves by
        // name, not by which is nearest.
        r.FMAP_vrekModelRecTbl_hi.off = 0x004D00;
        r.FMAP_vrekModelRecTbl_lo.off = 0x004D10;
        r.FMAP_vrekSlotTblA_hi.off = 0x004CFC;
        r.FMAP_vrekSlotTblA_lo.off = 0x004D08;
        r.FMAP_vrekSlotTblB_hi.off = 0x004D04;
        r.FMAP_vrekSlotTblB_lo.off = 0x004D0C;
        r.FMAP_encountTeam_hi.off = 0x004E98;
        r.FMAP_encountTeam_lo.off = 0x004EA0;
        r.FMAP_neckSlotTbl_hi.off = 0x004F74;
        r.FMAP_neckSlotTbl_lo.off = 0x004F7C;
        r.FMAP_TaskMainAddr_hi.off = 0x004D54;
        r.FMAP_TaskMainAddr_lo.off = 0x004D5C;
        r.FMAP_sceneIdx_hi.off = 0x005244;
        r.FMAP_sceneIdx_lo.off = 0x005248;
    }
    {
        // The functions of this block are scattered from 0x005040 to 0x019FE8, while its labels
        // lie inside FMAP_TaskMain. The row type groups them by use, so position says little about
        // membership.
        FieldMainRows& r = t;
        r.FMAP_TaskMain.off = 0x016848;
        r.FMAP_ObjSlotInit.off = 0x014FD8;
        r.FMAP_chkModelLoadAll.off = 0x014F68;
        r.FMAP_sakiyomi_readIsEnd.off = 0x019FE8;
        r.FMAP_clearEventArea.off = 0x008E40;
        r.FMAP_packMapData.off = 0x019060;
        r.FMAP_endMapData.off = 0x018E30;
        r.FMAP_TaskReset.off = 0x005040;
        r.FMAP_TaskMain_78.off = 0x0168C0;
        r.FMAP_TaskMain_ec.off = 0x016934;
        r.FMAP_TaskMain_134.off = 0x01697C;
        r.FMAP_TaskMain_16c.off = 0x0169B4;
        r.FMAP_TaskMain_600.off = 0x016E48;
        r.FMAP_TaskMain_640.off = 0x016E88;
        r.FMAP_TaskMain_8b0.off = 0x0170F8;
        r.FMAP_TaskMain_a10.off = 0x017258;
        r.FMAP_TaskMain_afc.off = 0x017344;
        r.FMAP_TaskMain_b1c.off = 0x017364;
        r.FMAP_TaskMain_b70.off = 0x0173B8;
        r.FMAP_TaskMain_c10.off = 0x017458;
        // The pair sits at 0x5C and 0x64 in FMAP_TaskMain, shortly before the first label row,
        // _78. It marks the code that forms the table's address and says nothing of where the
        // table is stored.
        r.FMAP_TaskMainJumpTbl_hi.off = 0x0168A4;
        r.FMAP_TaskMainJumpTbl_lo.off = 0x0168AC;
        r.FMAP_frameByte_hi.off = 0x016888;
        r.FMAP_frameByte_lo.off = 0x016894;
        r.FMAP_mapFileTbl_hi.off = 0x0168D4;
        r.FMAP_mapFileTbl_lo.off = 0x0168D8;
        // The two halves are 0x18C bytes apart, with halves of several other pairs in between,
        // such as the loop spans below. A large distance does not mean that the wrong _lo was
        // picked.
        r.FMAP_PlayerWork_hi.off = 0x0169B8;
        r.FMAP_PlayerWork_lo.off = 0x016B44;
        r.FMAP_CameraWork_hi.off = 0x0168DC;
        r.FMAP_CameraWork_lo.off = 0x0168E4;
        // For the loop values the four _hi places come first, 0x0169E4 to 0x016A04, and the four
        // _lo places follow from 0x016A34 to 0x016A48 in the same order: span X, span Z, half X,
        // half Z.
        r.FMAP_loopSpanX_hi.off = 0x0169E4;
        r.FMAP_loopSpanX_lo.off = 0x016A34;
        r.FMAP_loopSpanZ_hi.off = 0x0169EC;
        r.FMAP_loopSpanZ_lo.off = 0x016A3C;
        r.FMAP_loopHalfX_hi.off = 0x0169F4;
        r.FMAP_loopHalfX_lo.off = 0x016A40;
        r.FMAP_loopHalfZ_hi.off = 0x016A04;
        r.FMAP_loopHalfZ_lo.off = 0x016A48;
        r.FMAP_cellGroupCur_hi.off = 0x016AD8;
        r.FMAP_cellGroupCur_lo.off = 0x016AE0;
        r.FMAP_createObjCnt_hi.off = 0x016F64;
        r.FMAP_createObjCnt_lo.off = 0x016F68;
        r.FMAP_createObjList_hi.off = 0x016F74;
        r.FMAP_createObjList_lo.off = 0x016F7C;
        r.FMAP_turnMatrix_hi.off = 0x016FDC;
        r.FMAP_turnMatrix_lo.off = 0x0170DC;
        r.FMAP_playerPos_hi.off = 0x017164;
        r.FMAP_playerPos_lo.off = 0x01716C;
        // The hold and trigger pairs interleave: 0x017280 hold _hi, 0x017284 trigger _hi, 0x017288
        // hold _lo, 0x017294 trigger _lo. Adjacent numbers therefore belong to different pairs.
        r.FMAP_padHold_hi.off = 0x017280;
        r.FMAP_padHold_lo.off = 0x017288;
        r.FMAP_padTrig_hi.off = 0x017284;
        r.FMAP_padTrig_lo.off = 0x017294;
        // This equals the offset of FMAP_ObjSlotInit because the _hi half is the very first word
        // of that function. The next two pairs start the same way, with FMAP_chkModelLoadAll and
        // FMAP_sakiyomi_readIsEnd.
        r.FMAP_objSlotTbl_hi.off = 0x014FD8;
        r.FMAP_objSlotTbl_lo.off = 0x014FE0;
        r.FMAP_objLoadBusy_hi.off = 0x014F68;
        r.FMAP_objLoadBusy_lo.off = 0x014F6C;
        r.FMAP_sakiyomiTaskPtr_hi.off = 0x019FE8;
        r.FMAP_sakiyomiTaskPtr_lo.off = 0x019FEC;
    }
    {
        // The chunk functions lie from 0x018E38 to 0x019310. The search functions in the same
        // block form a second group, 0x017648 to 0x017950, directly before the scene set-up.
        FieldHeapRows& r = t;
        r.FMAP_maddress.off = 0x0191F0;
        r.FMAP_maddressChk.off = 0x019240;
        r.FMAP_chkNullAddress.off = 0x019280;
        r.FMAP_maddressNext.off = 0x019288;
        r.FMAP_linkChunk.off = 0x0192A8;
        r.FMAP_unlinkChunk.off = 0x019310;
        r.FMAP_allocChunk.off = 0x018E38;
        r.FMAP_setChunkHandle.off = 0x019160;
        r.FMAP_freeChunk.off = 0x018F38;
        r.FMAP_ListSerch.off = 0x017648;
        r.FMAP_MdlSerch.off = 0x0176C0;
        r.FMAP_AnHandleSerch.off = 0x017780;
        r.FMAP_TxHandleSerch.off = 0x017830;
        r.FMAP_MlHandleSerch.off = 0x0178C0;
        r.FMAP_getModelTaikei.off = 0x017950;
        r.FMAP_modelTaikeiTbl_hi.off = 0x017974;
        r.FMAP_modelTaikeiTbl_lo.off = 0x017978;
    }
    {
        FieldObjFileRows& r = t;
        r.FMAP_ObjSlotLoad.off = 0x014448;
        r.FMAP_ObjSlotLoadAll.off = 0x014940;
        // This one belongs to the prefetch code by position, between FMAP_readCancelAll and
        // FMAP_sakiyomi_readIsEnd, but its row is owned by the object-file type. The prefetch
        // block further down therefore leaves it out.
        r.FMAP_sakiyomi_takeFile.off = 0x019EB0;
        r.FMAP_ObjSlotLoad_64.off = 0x0144AC;
        r.FMAP_ObjSlotLoad_13c.off = 0x014584;
        r.FMAP_ObjSlotLoad_174.off = 0x0145BC;
        r.FMAP_ObjSlotLoad_270.off = 0x0146B8;
        r.FMAP_ObjSlotLoad_3f8.off = 0x014840;
        // The last label, 0x014448 + 0x4C8 = 0x014910, is 0x30 bytes before FMAP_ObjSlotLoadAll,
        // which bounds the function from above.
        r.FMAP_ObjSlotLoad_4c8.off = 0x014910;
        r.FMAP_objSlotStateTbl_hi.off = 0x014490;
        r.FMAP_objSlotStateTbl_lo.off = 0x014498;
        r.FMAP_vrekModelRecInit_hi.off = 0x0146EC;
        r.FMAP_vrekModelRecInit_lo.off = 0x0146FC;
    }
    {
        FieldSceneRows& r = t;
        r.FMAP_setupScene.off = 0x017998;
        r.FMAP_releaseScene.off = 0x0181B0;
        r.FMAP_B3D_SetModel.off = 0x0182F8;
        r.FMAP_B3D_CloneModel.off = 0x018438;
        r.FMAP_B3D_DelModel.off = 0x018568;
        r.FMAP_B3D_SetParticle.off = 0x0185E8;
        r.FMAP_B3D_DelParticle.off = 0x0187A8;
        r.FMAP_B3D_SetTextureDictionary.off = 0x0187D0;
        r.FMAP_B3D_DelTextureDictionary.off = 0x018900;
        r.FMAP_B3D_SetAnimation.off = 0x018980;
        r.FMAP_B3D_DelAnimation.off = 0x018AB0;
        // The pairs from here to the background colours, and the reset and slot-bit pairs, lie
        // inside FMAP_setupScene, between 0x017998 and 0x0181B0.
        r.FMAP_sceneBBox_hi.off = 0x0179A4;
        r.FMAP_sceneBBox_lo.off = 0x0179AC;
        r.FMAP_lightDescTbl_hi.off = 0x017A78;
        r.FMAP_lightDescTbl_lo.off = 0x017A80;
        r.FMAP_mapSceneTbl_hi.off = 0x017DC0;
        r.FMAP_mapSceneTbl_lo.off = 0x017DC8;
        r.FMAP_mapAmbientTbl_hi.off = 0x017D30;
        r.FMAP_mapAmbientTbl_lo.off = 0x017D44;
        r.FMAP_cameraDescTbl_hi.off = 0x017DF8;
        r.FMAP_cameraDescTbl_lo.off = 0x017E00;
        // The three colour pairs are woven together: red _hi 0x017E5C, green _hi 0x017E70, red _lo
        // 0x017E74, blue _hi 0x017E7C, green _lo 0x017E80, blue _lo 0x017E88. Taking the next _lo
        // after green's _hi would give red's.
        r.FMAP_bgColorR_hi.off = 0x017E5C;
        r.FMAP_bgColorR_lo.off = 0x017E74;
        r.FMAP_bgColorG_hi.off = 0x017E70;
        r.FMAP_bgColorG_lo.off = 0x017E80;
        r.FMAP_bgColorB_hi.off = 0x017E7C;
        r.FMAP_bgColorB_lo.off = 0x017E88;
        // The _hi halves appear in the code in the order B, C, A (0x0180B8, 0x0180C4, 0x0180D4),
        // while the _lo halves run A, B, C from 0x0180DC in steps of 4.
        r.FMAP_sceneResetA_hi.off = 0x0180D4;
        r.FMAP_sceneResetA_lo.off = 0x0180DC;
        r.FMAP_sceneResetB_hi.off = 0x0180B8;
        r.FMAP_sceneResetB_lo.off = 0x0180E0;
        r.FMAP_sceneResetC_hi.off = 0x0180C4;
        r.FMAP_sceneResetC_lo.off = 0x0180E4;
        r.FMAP_modelSlotBits_hi.off = 0x018094;
        r.FMAP_modelSlotBits_lo.off = 0x0180A0;
        // The count pairs come from the delete functions, not from the scene set-up where the bits
        // pairs are found: this one lies 0x34 bytes into FMAP_B3D_DelModel. Texture dictionaries
        // and animations follow the same split, and particles have a bits pair only.
        r.FMAP_modelSlotCount_hi.off = 0x01859C;
        r.FMAP_modelSlotCount_lo.off = 0x0185A8;
        r.FMAP_particleSlotBits_hi.off = 0x018100;
        r.FMAP_particleSlotBits_lo.off = 0x018108;
        r.FMAP_texDictSlotBits_hi.off = 0x018128;
        r.FMAP_texDictSlotBits_lo.off = 0x018130;
        r.FMAP_texDictSlotCount_hi.off = 0x018934;
        r.FMAP_texDictSlotCount_lo.off = 0x018940;
        r.FMAP_animSlotBits_hi.off = 0x018150;
        r.FMAP_animSlotBits_lo.off = 0x018158;
        r.FMAP_animSlotCount_hi.off = 0x018AE8;
        r.FMAP_animSlotCount_lo.off = 0x018AF4;
    }
    {
        FieldAreaRows& r = t;
        r.FMAP_setupArea.off = 0x013CB8;
        r.FMAP_setupAreaModel.off = 0x0116A0;
        // This pair lies in FMAP_setupAreaModel, 0x380 bytes after its start. The pairs after it
        // lie in FMAP_setupArea, from 0x013CB8 up to the next known function at 0x014368.
        r.FMAP_kageTbl_hi.off = 0x011A20;
        r.FMAP_kageTbl_lo.off = 0x011A34;
        r.FMAP_nameModelHdr_hi.off = 0x013CEC;
        r.FMAP_nameModelHdr_lo.off = 0x013D24;
        r.FMAP_nameNoChunkA_hi.off = 0x013D30;
        r.FMAP_nameNoChunkA_lo.off = 0x013D3C;
        r.FMAP_nameNoChunkB_hi.off = 0x013D48;
        r.FMAP_nameNoChunkB_lo.off = 0x013D54;
        r.FMAP_nameBufA_hi.off = 0x013D60;
        r.FMAP_nameBufA_lo.off = 0x013D6C;
        // The code for the B buffers repeats that for the A buffers 0x74 bytes later. All four
        // places agree: 0x013D60 to 0x013DD4, 0x013D6C to 0x013DE0, 0x013D74 to 0x013DE8 and
        // 0x013D7C to 0x013DF0.
        r.FMAP_nameBufB_hi.off = 0x013DD4;
        r.FMAP_nameBufB_lo.off = 0x013DE0;
        r.FMAP_entryBufA_hi.off = 0x013D74;
        r.FMAP_entryBufA_lo.off = 0x013D7C;
        r.FMAP_entryBufB_hi.off = 0x013DE8;
        r.FMAP_entryBufB_lo.off = 0x013DF0;
        // This row and the next do not follow the hi and lo pattern. Each holds 0x100, which is
        // below the other offsets entered in this table, and both have the same value, so they
        // must not be read as places beside the pairs around them.
        r.FMAP_entryBufA_bytes.off = 0x100;
        r.FMAP_entryBufB_bytes.off = 0x100;
        r.FMAP_nameList132_hi.off = 0x013EC4;
        r.FMAP_nameList132_lo.off = 0x013ED0;
        r.FMAP_nameModel_hi.off = 0x013EDC;
        r.FMAP_nameModel_lo.off = 0x013EE8;
        r.FMAP_nameNpc_hi.off = 0x01403C;
        r.FMAP_nameNpc_lo.off = 0x014048;
        // The halves are 0x1BC bytes apart, because the six wrap pairs entered at the end of this
        // block lie between them.
        r.FMAP_nameList140_hi.off = 0x014050;
        r.FMAP_nameList140_lo.off = 0x01420C;
        r.FMAP_nameList144_hi.off = 0x014228;
        r.FMAP_nameList144_lo.off = 0x014234;
        r.FMAP_nameFGMap_hi.off = 0x014250;
        r.FMAP_nameFGMap_lo.off = 0x01425C;
        r.FMAP_nameDGMap_hi.off = 0x01428C;
        r.FMAP_nameDGMap_lo.off = 0x014298;
        r.FMAP_nameLFilter_hi.off = 0x0142D0;
        r.FMAP_nameLFilter_lo.off = 0x0142DC;
        r.FMAP_nameSkipA_hi.off = 0x014308;
        r.FMAP_nameSkipA_lo.off = 0x014314;
        r.FMAP_nameSkipB_hi.off = 0x014320;
        r.FMAP_nameSkipB_lo.off = 0x01432C;
        // Each of the three lock pairs starts 8 bytes after the _lo half of the matching name
        // pair: 0x01425C and 0x014264, 0x014298 and 0x0142A0, 0x0142DC and 0x0142E4.
        r.FMAP_fgMapLock_hi.off = 0x014264;
        r.FMAP_fgMapLock_lo.off = 0x014268;
        r.FMAP_dgMapLock_hi.off = 0x0142A0;
        r.FMAP_dgMapLock_lo.off = 0x0142A4;
        r.FMAP_lfilterLock_hi.off = 0x0142E4;
        r.FMAP_lfilterLock_lo.off = 0x0142E8;
        // Four pairs share one _hi place: the X and Z maxima and steps all give 0x014074, each
        // with its own _lo. The repetition is intended, because one high half can serve several
        // low halves, and a change to it has to be made in all four rows.
        r.FMAP_wrapMaxX_hi.off = 0x014074;
        r.FMAP_wrapMaxX_lo.off = 0x014098;
        r.FMAP_wrapStepX_hi.off = 0x014074;
        r.FMAP_wrapStepX_lo.off = 0x0140AC;
        // The two add pairs share a second _hi place, 0x0140A8, with their _lo halves at 0x0140D8
        // and 0x014140.
        r.FMAP_wrapAddX_hi.off = 0x0140A8;
        r.FMAP_wrapAddX_lo.off = 0x0140D8;
        r.FMAP_wrapMaxZ_hi.off = 0x014074;
        r.FMAP_wrapMaxZ_lo.off = 0x014104;
        r.FMAP_wrapStepZ_hi.off = 0x014074;
        r.FMAP_wrapStepZ_lo.off = 0x014118;
        r.FMAP_wrapAddZ_hi.off = 0x0140A8;
        r.FMAP_wrapAddZ_lo.off = 0x014140;
    }
    {
        FieldCondRows& r = t;
        // As the next known function after FMAP_TaskMain, this marks the upper limit for that
        // function's labels; the last of them, 0x017458, is 0x38 bytes below.
        r.FMAP_ChkEventCond.off = 0x017490;
    }
    {
        FieldCollisionRows& r = t;
        r.FMAP_getPolyHeight.off = 0x006D98;
        r.FMAP_chkInPoly.off = 0x006DD0;
        r.FMAP_chkObjAtari.off = 0x006B58;
        r.FMAP_chkMapAtari.off = 0x006EC8;
        r.FMAP_IdoHosei.off = 0x007A10;
        r.FMAP_IdoHoseiSub.off = 0x007A30;
        // The pair lies 0x5C0 bytes into FMAP_IdoHoseiSub, not in FMAP_IdoHosei, which starts only
        // 0x20 bytes before that function.
        r.FMAP_slideAngleTbl_hi.off = 0x007FF0;
        r.FMAP_slideAngleTbl_lo.off = 0x007FF4;
    }
    {
        FieldTerrainRows& r = t;
        r.FMAP_GetTikeiZokusei.off = 0x0082C0;
        r.FMAP_GetTikeiPoly.off = 0x008538;
        r.FMAP_getTikeiKind.off = 0x0087C8;
        r.FMAP_GetPlayerTikei.off = 0x0087F8;
        r.FMAP_GetPlayerIriguchiPosition.off = 0x008838;
        r.FMAP_GetSavePointPosition.off = 0x008938;
        // These two places are 0x10 and 0x14 bytes into FMAP_getTikeiKind at 0x0087C8.
        r.FMAP_tikeiKindTbl_hi.off = 0x0087D8;
        r.FMAP_tikeiKindTbl_lo.off = 0x0087DC;
    }
    {
        FieldPlayerRows& r = t;
        r.FMAP_PlayerWorkGet.off = 0x004B10;
        r.FMAP_PlayerSet.off = 0x004B20;
        r.FMAP_ChengSet.off = 0x004B60;
        r.FMAP_ChengGet.off = 0x004C10;
        r.FMAP_PlayerMode.off = 0x004C60;
        // The three camera setters and getters of this block lie at 0x005280 and above, apart from
        // the player functions, which end at 0x004C60. The camera block that follows covers other
        // code.
        r.FMAP_CameraMode.off = 0x005280;
        r.FMAP_CameraAngle.off = 0x005298;
        r.FMAP_CameraAngle2.off = 0x0052D0;
        // The pair begins on the first word of FMAP_PlayerMode, so both rows hold 0x004C60.
        r.FMAP_playerMode_hi.off = 0x004C60;
        r.FMAP_playerMode_lo.off = 0x004C68;
    }
    {
        // The camera functions fall into two ranges: 0x0154A0 to 0x016188 with the main, normal
        // and angle cameras, and 0x01A060 to 0x01A4E0 with the limits and the zoom.
        FieldCameraRows& r = t;
        r.FMAP_CameraMain.off = 0x0154A0;
        r.FMAP_NomalCamera.off = 0x015528;
        r.FMAP_AngleCamera.off = 0x016188;
        r.FMAP_CameraLimitInit.off = 0x01A060;
        r.FMAP_VectorProject.off = 0x01A1E0;
        r.FMAP_CameraLimitHosei.off = 0x01A258;
        r.FMAP_CameraZoomSet.off = 0x01A4E0;
        r.FMAP_AngleCamera_80.off = 0x016208;
        // From _c0 to _f0 the labels are 8 bytes apart, while _80 and _100 stand off that step.
        // With the function at 0x016188, _c0 comes to 0x016248.
        r.FMAP_AngleCamera_c0.off = 0x016248;
        r.FMAP_AngleCamera_c8.off = 0x016250;
        r.FMAP_AngleCamera_d0.off = 0x016258;
        r.FMAP_AngleCamera_d8.off = 0x016260;
        r.FMAP_AngleCamera_e0.off = 0x016268;
        r.FMAP_AngleCamera_e8.off = 0x016270;
        r.FMAP_AngleCamera_f0.off = 0x016278;
        r.FMAP_AngleCamera_100.off = 0x016288;
        r.FMAP_CameraPresetTbl_hi.off = 0x0162E4;
        r.FMAP_CameraPresetTbl_lo.off = 0x0162EC;
        r.FMAP_CameraStepAngleTbl_hi.off = 0x0164AC;
        r.FMAP_CameraStepAngleTbl_lo.off = 0x0164B4;
        r.FMAP_CameraClipTbl_hi.off = 0x01670C;
        r.FMAP_CameraClipTbl_lo.off = 0x016714;
        r.FMAP_CameraRefVec_hi.off = 0x016598;
        r.FMAP_CameraRefVec_lo.off = 0x0165B0;
        // This pair is in FMAP_NomalCamera, between 0x015528 and 0x016188; the other pairs of the
        // block are in FMAP_AngleCamera.
        r.FMAP_CameraUpVec_hi.off = 0x015ACC;
        r.FMAP_CameraUpVec_lo.off = 0x015AD4;
        r.FMAP_CameraBodyJumpTbl_hi.off = 0x01622C;
        r.FMAP_CameraBodyJumpTbl_lo.off = 0x016234;
    }
    {
        FieldEncountRows& r = t;
        r.FMAP_EncountStep.off = 0x005EC0;
        r.FMAP_Encount.off = 0x0059D8;
        // The name differs from the FMAP_encountTeam pair of the task block only in the case of
        // one letter. This row is a function's start, and that pair is two places inside
        // FMAP_TaskOpen.
        r.FMAP_EncountTeam.off = 0x005A60;
        r.FMAP_EncountChk.off = 0x005C68;
        r.FMAP_EncountHendou.off = 0x005D80;
        r.FMAP_EncountRitsu.off = 0x005DF8;
        r.FMAP_EncountRand.off = 0x005E18;
        r.FMAP_EncountSetFlag.off = 0x005E70;
        r.FMAP_EncountReset.off = 0x005E80;
        r.FMAP_EncountLevelChk.off = 0x006A28;
        r.FMAP_enemyLevelTbl_hi.off = 0x006A54;
        r.FMAP_enemyLevelTbl_lo.off = 0x006A60;
    }
    {
        // FMAP_clearEventArea at 0x008E40 lies between the first two functions of this block but
        // is owned by the field main rows, so it is not repeated here.
        FieldEventAreaRows& r = t;
        r.FMAP_initEventArea.off = 0x008A68;
        r.FMAP_IventTriggerChk.off = 0x008EB0;
        r.FMAP_getDoorChunk.off = 0x009500;
        r.FMAP_sakiyomiAreaObj.off = 0x009700;
        r.FMAP_IventTalkChk.off = 0x009808;
        r.FMAP_IventAtariChk.off = 0x009EB0;
        // Both talk vectors use the same _hi place, 0x0098D4, and differ in the _lo half, 0x009968
        // against 0x009A58.
        r.FMAP_talkVec0_hi.off = 0x0098D4;
        r.FMAP_talkVec0_lo.off = 0x009968;
        r.FMAP_talkVec1_hi.off = 0x0098D4;
        r.FMAP_talkVec1_lo.off = 0x009A58;
        r.FMAP_gimmickFlags_hi.off = 0x009348;
        r.FMAP_gimmickFlags_lo.off = 0x0093CC;
    }
    {
        FieldAnimRows& r = t;
        r.FMAP_getMotionNo.off = 0x013488;
        r.FMAP_updateAnimeState.off = 0x013550;
        r.FMAP_setAnimeBlend.off = 0x013A68;
        r.FMAP_getFreeObjSlots.off = 0x014368;
        // In FMAP_getMotionNo the character set's _hi half comes 4 bytes before this one, at
        // 0x0134EC, yet its _lo half comes last, at 0x013518. This pair is nested inside that one.
        r.FMAP_motionSetTbl_hi.off = 0x0134F0;
        r.FMAP_motionSetTbl_lo.off = 0x0134F8;
        r.FMAP_charaMotionSetTbl_hi.off = 0x0134EC;
        r.FMAP_charaMotionSetTbl_lo.off = 0x013518;
        r.FMAP_motionBlendTbl_hi.off = 0x013B48;
        r.FMAP_motionBlendTbl_lo.off = 0x013B50;
        r.FMAP_motionFileTbl_hi.off = 0x013664;
        r.FMAP_motionFileTbl_lo.off = 0x01366C;
    }
    {
        FieldExecRows& r = t;
        r.FMAP_execSceneModelCmd.off = 0x011D10;
        r.FMAP_execSceneModelAll.off = 0x012FB0;
        r.FMAP_execSceneModelCmd_290.off = 0x011FA0;
        r.FMAP_execSceneModelCmd_4b8.off = 0x0121C8;
        r.FMAP_execSceneModelCmd_66c.off = 0x01237C;
        r.FMAP_execSceneModelCmd_67c.off = 0x01238C;
        // The pair ends 0x14 bytes before the label _290 at 0x011FA0.
        r.FMAP_modelKindJumpTbl_hi.off = 0x011F84;
        r.FMAP_modelKindJumpTbl_lo.off = 0x011F8C;
        // The _hi half is the word at label _290, 0x011D10 + 0x290, so the two rows hold the same
        // offset on purpose.
        r.FMAP_sceneModelIdFlags_hi.off = 0x011FA0;
        r.FMAP_sceneModelIdFlags_lo.off = 0x011FA4;
        r.FMAP_sceneModelFreeze_hi.off = 0x011D84;
        r.FMAP_sceneModelFreeze_lo.off = 0x011D88;
        r.FMAP_effParamTbl3_hi.off = 0x012010;
        r.FMAP_effParamTbl3_lo.off = 0x012024;
        r.FMAP_effParamTbl4_hi.off = 0x012250;
        r.FMAP_effParamTbl4_lo.off = 0x012260;
        r.FMAP_loopCentre_hi.off = 0x011E7C;
        r.FMAP_loopCentre_lo.off = 0x011E84;
    }
    {
        // The four functions that set a slot lie in a row, in the reverse of the order one would
        // guess from the names: FMAP_setObjSlotFileArg, FMAP_setObjSlotFile, FMAP_setObjSlotVrek
        // and, last, FMAP_setObjSlot at 0x014A20.
        FieldSlotRows& r = t;
        r.FMAP_setObjSlot.off = 0x014A20;
        r.FMAP_setObjSlotFile.off = 0x0149C8;
        r.FMAP_setObjSlotFileArg.off = 0x014998;
        r.FMAP_setObjSlotVrek.off = 0x0149F0;
        r.FMAP_delSceneModel.off = 0x0131D8;
        r.FMAP_freeObjSlotAll.off = 0x014EE8;
        r.FMAP_streamWorldCell.off = 0x015010;
        r.FMAP_setObjSlot_9c.off = 0x014ABC;
        r.FMAP_setObjSlot_e4.off = 0x014B04;
        r.FMAP_setObjSlot_114.off = 0x014B34;
        r.FMAP_setObjSlot_2b8.off = 0x014CD8;
        r.FMAP_setObjSlot_2c4.off = 0x014CE4;
        r.FMAP_setObjSlot_3ac.off = 0x014DCC;
        r.FMAP_delSceneModel_5c.off = 0x013234;
        r.FMAP_delSceneModel_108.off = 0x0132E0;
        r.FMAP_delSceneModel_194.off = 0x01336C;
        r.FMAP_delSceneModel_294.off = 0x01346C;
        r.FMAP_objSlotReqJumpTbl_hi.off = 0x014AA0;
        r.FMAP_objSlotReqJumpTbl_lo.off = 0x014AA8;
        r.FMAP_vrekSlotMark_hi.off = 0x014D9C;
        r.FMAP_vrekSlotMark_lo.off = 0x014DA0;
        // The pair lies 0x40 and 0x48 bytes into FMAP_delSceneModel, before that function's first
        // label at _5c.
        r.FMAP_delModelJumpTbl_hi.off = 0x013218;
        r.FMAP_delModelJumpTbl_lo.off = 0x013220;
    }
    {
        FieldVrekRows& r = t;
        r.FMAP_LDVREK_SetModel.off = 0x018B38;
        r.FMAP_LDVREK_RemoveModel.off = 0x018C10;
        r.FMAP_LDVREK_LightModelDisp.off = 0x018C80;
        r.FMAP_VrekFree.off = 0x0058C8;
        r.FMAP_VrekReload.off = 0x005390;
        r.FMAP_VrekReloadProc.off = 0x005640;
        r.FMAP_chkVrekReloadIsEnd.off = 0x005818;
        r.FMAP_vrekReloadTbl_hi.off = 0x0053D0;
        r.FMAP_vrekReloadTbl_lo.off = 0x0053DC;
        r.FMAP_vrekEyeLightTbl_hi.off = 0x00567C;
        r.FMAP_vrekEyeLightTbl_lo.off = 0x005684;
        // Four pairs are interleaved in FMAP_LDVREK_SetModel. The _hi halves are at 0x018BA4 for
        // the unit, 0x018BA8 for the result, 0x018BAC for the flag and 0x018BC0 for the light; the
        // _lo halves follow in the same order at 0x018BB0, 0x018BB8, 0x018BC4 and 0x018BD4.
        r.FMAP_vrekUnitTbl_hi.off = 0x018BA4;
        r.FMAP_vrekUnitTbl_lo.off = 0x018BB0;
        r.FMAP_vrekFlagTbl_hi.off = 0x018BAC;
        r.FMAP_vrekFlagTbl_lo.off = 0x018BC4;
        r.FMAP_vrekLightTbl_hi.off = 0x018BC0;
        r.FMAP_vrekLightTbl_lo.off = 0x018BD4;
        r.FMAP_vrekSetResultTbl_hi.off = 0x018BA8;
        r.FMAP_vrekSetResultTbl_lo.off = 0x018BB8;
    }
    {
        FieldPrefetchRows& r = t;
        r.FMAP_sakiyomi_open.off = 0x0196F8;
        r.FMAP_sakiyomi_close.off = 0x019740;
        r.FMAP_sakiyomi_closeIsEnd.off = 0x0197A0;
        r.FMAP_sakiyomiClear.off = 0x0197B0;
        r.FMAP_sakiyomiStep.off = 0x019808;
        r.FMAP_sakiyomiTask.off = 0x019A58;
        r.FMAP_sakiyomiRegist.off = 0x019B68;
        r.FMAP_readCancel.off = 0x019C80;
        r.FMAP_readCancelAll.off = 0x019E28;
        // The pair lies 4 and 0x10 bytes into FMAP_sakiyomi_open.
        r.FMAP_sakiyomiTaskAddr_hi.off = 0x0196FC;
        r.FMAP_sakiyomiTaskAddr_lo.off = 0x019708;
    }
    {
        FieldEffReleaseRows& r = t;
        // This single function falls between FMAP_execSceneModelAll and FMAP_delSceneModel in the
        // image.
        r.FMAP_updateAreaEffect.off = 0x013028;
    }
    {
        FieldDiscRows& r = t;
        r.FMAP_DISC_RegistReadFile.off = 0x019388;
        r.FMAP_DISC_CancelInit.off = 0x019420;
        r.FMAP_DISC_CancelMain.off = 0x019470;
        r.FMAP_DISC_ReadCancelIsEnd.off = 0x019548;
        r.FMAP_DISC_ReadCancel.off = 0x0195A8;
        // The halves are 0x94 bytes apart and the FMAP_DISC_cancelRun pair lies wholly between
        // them, both inside FMAP_DISC_ReadCancel. The cancelFile pair, by contrast, is in
        // FMAP_DISC_RegistReadFile, 0xC bytes in.
        r.FMAP_DISC_cancelWait_hi.off = 0x0195F4;
        r.FMAP_DISC_cancelWait_lo.off = 0x019688;
        r.FMAP_DISC_cancelRun_hi.off = 0x019608;
        r.FMAP_DISC_cancelRun_lo.off = 0x019610;
        r.FMAP_DISC_cancelFile_hi.off = 0x019394;
        r.FMAP_DISC_cancelFile_lo.off = 0x0193A4;
    }
    {
        NpcIdRows& r = t;
        r.FMAP_ChkID.off = 0x00A6B0;
        r.FMAP_SerchChunkID.off = 0x00F4B8;
        r.FMAP_SerchModelID.off = 0x00F600;
        r.FMAP_getMapAreaNo.off = 0x00A7D8;
        r.FMAP_getFmapNo.off = 0x00A8B0;
        r.FMAP_getCokpitID.off = 0x011518;
    }
    {
        NpcRecRows& r = t;
        r.FMAP_getNpcData.off = 0x00F6F0;
        r.FMAP_setNpcDisp.off = 0x00F788;
        r.FMAP_setNpcLink.off = 0x00F7D0;
        r.FMAP_setNpcXYZ.off = 0x00F818;
        r.FMAP_setNpcXZ.off = 0x00F858;
        r.FMAP_setNpcY.off = 0x00F898;
        r.FMAP_setNpcZmode.off = 0x00F8C0;
        r.FMAP_getNpcXYZ.off = 0x00F908;
        r.FMAP_setNpcRoteto.off = 0x00F968;
        r.FMAP_setNpcRotetoY.off = 0x00F9A0;
        r.FMAP_calcNpcRotetoYV.off = 0x00F9C8;
        r.FMAP_calcNpcRotetoYR.off = 0x00FA98;
        r.FMAP_getNpcRoteto.off = 0x00FB10;
        r.FMAP_getNpcRoteto2.off = 0x00FB70;
        r.FMAP_setNpcAnime.off = 0x00FCE0;
        r.FMAP_getNpcAnime.off = 0x00FD60;
        r.FMAP_chkNpcAnimeIsEnd.off = 0x00FD98;
        r.FMAP_setNpcModel.off = 0x00FDD0;
        r.FMAP_getNpcModel.off = 0x00FE10;
        r.FMAP_chkNpcLoadIsEnd.off = 0x00FE40;
        r.FMAP_chkNpcAtari.off = 0x00FEB8;
        // The lowest offset of this block comes last. It lies just below the chunk and model
        // searches of the id rows, not among the setters and getters.
        r.FMAP_NpcDelete.off = 0x00F318;
    }
    {
        NpcEventRows& r = t;
        r.FMAP_IventChk.off = 0x00A620;
        r.FMAP_IventOpenDoor.off = 0x00A9D0;
        r.FMAP_IventCloseDoor.off = 0x00AB88;
        r.FMAP_IventOpenDoor2.off = 0x00AD28;
        r.FMAP_IventOpenBox.off = 0x00ADB0;
        r.FMAP_IventCloseBox.off = 0x00AE70;
    }
    {
        LoopSoundRows& r = t;
        // The loop sound functions lie in the middle of the event functions' range, between
        // FMAP_IventChk and FMAP_IventOpenDoor, but have their own row type.
        r.FMAP_playLoopSound.off = 0x00A940;
        r.FMAP_stopLoopSound.off = 0x00A988;
    }
    {
        ElevatorRows& r = t;
        r.FMAP_IventMoveElevator.off = 0x00AEF8;
        r.FMAP_IventStatElevator.off = 0x00B0F0;
    }
    {
        NpcStepRows& r = t;
        r.FMAP_NpcStep.off = 0x00D3C8;
        // The labels start late in this long function, 0x00D3C8 + 0x16B8 = 0x00EA80, and have no
        // fixed step. FMAP_NpcStepAll at 0x00F1E0 is above the last of them, 0x00EC90.
        r.FMAP_NpcStep_16b8.off = 0x00EA80;
        r.FMAP_NpcStep_16d0.off = 0x00EA98;
        r.FMAP_NpcStep_16e8.off = 0x00EAB0;
        r.FMAP_NpcStep_1714.off = 0x00EADC;
        r.FMAP_NpcStep_1728.off = 0x00EAF0;
        r.FMAP_NpcStep_1740.off = 0x00EB08;
        r.FMAP_NpcStep_1764.off = 0x00EB2C;
        r.FMAP_NpcStep_17fc.off = 0x00EBC4;
        r.FMAP_NpcStep_18c8.off = 0x00EC90;
    }
    {
        NpcStepAllRows& r = t;
        r.FMAP_NpcStepAll.off = 0x00F1E0;
    }
    {
        NpcScriptRows& r = t;
        r.FMAP_getIdoNextCmd.off = 0x00FF08;
        r.FMAP_setIdoScriptOff.off = 0x00FF58;
        r.FMAP_setIdoScript.off = 0x010070;
        r.FMAP_NpcIdoScriptExec.off = 0x0101A0;
        r.FMAP_PreloadScriptObj.off = 0x0109E0;
        // The first four labels are 8 bytes apart, but the last step, from _44 to _48, is only 4.
        // FMAP_setIdoScriptOff starts 8 bytes after the last label.
        r.FMAP_getIdoNextCmd_2c.off = 0x00FF34;
        r.FMAP_getIdoNextCmd_34.off = 0x00FF3C;
        r.FMAP_getIdoNextCmd_3c.off = 0x00FF44;
        r.FMAP_getIdoNextCmd_44.off = 0x00FF4C;
        r.FMAP_getIdoNextCmd_48.off = 0x00FF50;
    }
    {
        NpcMoveCmdRows& r = t;
        r.FMAP_setNpcLookAtNpc.off = 0x010BB8;
        r.FMAP_setNpcLookAtNpc2.off = 0x010D38;
        r.FMAP_setNpcLookAtPos.off = 0x010F40;
        r.FMAP_setNpcLook.off = 0x011040;
        r.FMAP_chkNpcLookAtIsEnd.off = 0x0110F8;
        r.FMAP_setNpcMoveXZ.off = 0x011108;
        r.FMAP_setNpcSlidXZ.off = 0x011168;
        r.FMAP_setNpcShiftXYZ.off = 0x0111D8;
        r.FMAP_setNpcMoveNPC.off = 0x011308;
        r.FMAP_setNpcStop.off = 0x011338;
        r.FMAP_chkNpcMoveIsEnd.off = 0x011358;
        r.FMAP_setNpcMoveOFF.off = 0x011368;
        r.FMAP_setNpcMoveAUTO.off = 0x0114F8;
        r.FMAP_chkNpcIdoHosei.off = 0x010B38;
    }
    {
        NpcFollowRows& r = t;
        r.FMAP_setNpcFollowOnNpc.off = 0x01DE48;
        r.FMAP_setNpcFollowOffNpc.off = 0x01DE70;
        r.FMAP_chkNpcFollowIsEnd.off = 0x01DE90;
        r.FMAP_NpcFollowInit.off = 0x01DEE8;
        r.FMAP_chkNpcFollow.off = 0x01DF28;
        r.FMAP_NpcFollowOn.off = 0x01DF88;
        r.FMAP_NpcFollowOff.off = 0x01E050;
    }
    {
        NpcNeckRows& r = t;
        r.FMAP_NpcNeckLookUpdate.off = 0x01E0C0;
        r.FMAP_NpcNeckCallback.off = 0x01E498;
    }
    {
        PadMoveRows& r = t;
        r.FMAP_getHoukouKeyVector.off = 0x00B310;
        r.FMAP_calcCameraMatrix.off = 0x00B548;
        r.FMAP_calcCameraMatrix2.off = 0x00B738;
        // In this block _calc and _chk belong to the names of functions and are not distances:
        // FMAP_MoveVectorCamera_calc lies at 0x00B918, below FMAP_MoveVectorCamera at 0x00B990,
        // and FMAP_MoveVectorCamera_chk is lower still.
        r.FMAP_MoveVectorCamera_calc.off = 0x00B918;
        r.FMAP_MoveVectorCamera.off = 0x00B990;
        r.FMAP_MoveVectorCamera_chk.off = 0x00B110;
    }
    {
        AngleRows& r = t;
        r.FMAP_calcVectorAngle.off = 0x00D030;
        r.FMAP_AngleDiff.off = 0x00D158;
        r.FMAP_AngleTurnTo.off = 0x00D258;
        // The three sway functions are owned by the angle rows, so the ship control block does not
        // set them, although they lie immediately below FMAP_ShipControl.
        r.FMAP_ShipSwayOffset.off = 0x00B9D8;
        r.FMAP_ShipSwayStart.off = 0x00BC30;
        r.FMAP_ShipSwayStop.off = 0x00BC78;
    }
    {
        PlayerControlRows& r = t;
        r.FMAP_PlayerControl.off = 0x00C518;
    }
    {
        ShipControlRows& r = t;
        r.FMAP_ShipControl.off = 0x00BCA0;
        r.FMAP_ShipControl_140.off = 0x00BDE0;
        r.FMAP_ShipControl_1f4.off = 0x00BE94;
        r.FMAP_ShipControl_4c0.off = 0x00C160;
        r.FMAP_ShipControl_5f0.off = 0x00C290;
        r.FMAP_ShipControl_6e0.off = 0x00C380;
        r.FMAP_ShipControl_778.off = 0x00C418;
    }
    {
        EventObjRows& r = t;
        r.FMAP_PreloadObj.off = 0x01A828;
        r.FMAP_CreateObj.off = 0x01ABB0;
        r.FMAP_CreateObjExec.off = 0x01AA20;
        r.FMAP_CreateObjStatAll.off = 0x01AC38;
        r.FMAP_countObjSlotRef.off = 0x01AC70;
        r.FMAP_DeleteObj.off = 0x01AE70;
        r.FMAP_PreloadObjCancelAll.off = 0x01B090;
        // Three functions in this block have labels, and each suffix counts from its own function:
        // _58 is 0x01A828 + 0x58 = 0x01A880, while _50 further down is counted from
        // FMAP_CreateObjExec at 0x01AA20.
        r.FMAP_PreloadObj_58.off = 0x01A880;
        r.FMAP_PreloadObj_74.off = 0x01A89C;
        r.FMAP_PreloadObj_88.off = 0x01A8B0;
        r.FMAP_PreloadObj_a4.off = 0x01A8CC;
        r.FMAP_PreloadObj_c4.off = 0x01A8EC;
        r.FMAP_PreloadObj_14c.off = 0x01A974;
        r.FMAP_PreloadObj_1b8.off = 0x01A9E0;
        r.FMAP_PreloadObj_1d8.off = 0x01AA00;
        r.FMAP_CreateObjExec_50.off = 0x01AA70;
        r.FMAP_CreateObjExec_13c.off = 0x01AB5C;
        r.FMAP_CreateObjExec_164.off = 0x01AB84;
        r.FMAP_DeleteObj_78.off = 0x01AEE8;
        r.FMAP_DeleteObj_174.off = 0x01AFE4;
        r.FMAP_DeleteObj_1f0.off = 0x01B060;
    }
    {
        ScenePlaceRows& r = t;
        r.FMAP_setSceneModel.off = 0x01B0B0;
        r.FMAP_setLocateModel.off = 0x01B310;
        r.FMAP_setLocateModelXYZ.off = 0x01B430;
        r.FMAP_setRotetoModelXYZ.off = 0x01B508;
        r.FMAP_setRotetoModelQut.off = 0x01B5E0;
        r.FMAP_setTurnModel1.off = 0x01B6F8;
        r.FMAP_setTurnModel2.off = 0x01B7E8;
        r.FMAP_setTurnModel3.off = 0x01B8C0;
        r.FMAP_setTurnModel4.off = 0x01BA08;
        r.FMAP_statTurnModel.off = 0x01BBB8;
    }
    {
        ModelHandleRows& r = t;
        r.FMAP_MoveAutoOFF.off = 0x01A7E8;
        r.FMAP_MoveAutoON.off = 0x01A808;
        r.FMAP_getCharaALL.off = 0x01CE18;
        // The map effects' block reads this value back for its own row of the function, so this
        // block has to come first. With the order reversed, that row would silently receive the
        // default instead of 0x01CE38.
        r.FMAP_getModelHandle.off = 0x01CE38;
        r.FMAP_getModelHandle2.off = 0x01CE90;
        r.FMAP_getAnimeHandle.off = 0x01CEF0;
        r.FMAP_CameraClearColor.off = 0x01CF18;
        r.FMAP_setIdoScriptModel.off = 0x01CF38;
        r.FMAP_setEyeLightModel.off = 0x01CF80;
        r.FMAP_getSpeed.off = 0x01D060;
        r.FMAP_setNomalCameraTarget.off = 0x01D098;
    }
    {
        ShipIdRows& r = t;
        r.FMAP_getShipID.off = 0x01D0A8;
    }
    {
        SceneMotionRows& r = t;
        r.FMAP_playMotionModel.off = 0x01BC28;
        r.FMAP_playKihonMotionModel.off = 0x01BCE8;
        r.FMAP_seekMotionModel.off = 0x01BDC0;
        r.FMAP_cancelMotionModel.off = 0x01BF40;
        r.FMAP_taikiMotionModel.off = 0x01BFB8;
        r.FMAP_statMotionModel.off = 0x01C048;
        r.FMAP_playNeckModel.off = 0x01C120;
        r.FMAP_cancelNeckModel.off = 0x01C288;
        r.FMAP_statNeckModel.off = 0x01C2D8;
    }
    {
        SceneMoveRows& r = t;
        r.FMAP_setWalkModel.off = 0x01C390;
        r.FMAP_setRunModel.off = 0x01C4B0;
        r.FMAP_setFlyModel.off = 0x01C5D0;
        r.FMAP_setFlyModel4.off = 0x01C788;
        r.FMAP_statMoveModel.off = 0x01C8F0;
        r.FMAP_setFaceModel.off = 0x01C960;
        r.FMAP_setKageModel.off = 0x01C9D0;
    }
    {
        FieldSettingRows& r = t;
        r.FMAP_TaskSleepOn.off = 0x01CA58;
        r.FMAP_TaskSleepOff.off = 0x01CA70;
        r.FMAP_DisebleKorijyon.off = 0x01CA88;
        r.FMAP_worldMoveLimitSetup.off = 0x01CB18;
        r.FMAP_worldMoveLimit.off = 0x01CBE8;
        r.FMAP_worldMoveLimitCancel.off = 0x01CC18;
        r.FMAP_worldTimeLimit.off = 0x01CC38;
        r.FMAP_worldTimeLimitCancel.off = 0x01CC90;
        r.FMAP_getCharaIdList.off = 0x01CCA8;
    }
    {
        ShipEventRows& r = t;
        // The set and status functions come in matching distances: 0xB8 for Tyakuriku and Ririku,
        // and 0x188 for Oriru and Toujyo. Only the Utyuido pair, 0x158 apart, has no counterpart.
        r.FMAP_IventSetTyakuriku.off = 0x01D118;
        r.FMAP_IventStatTyakuriku.off = 0x01D1D0;
        r.FMAP_IventSetRiriku.off = 0x01D678;
        r.FMAP_IventStatRiriku.off = 0x01D730;
        r.FMAP_IventSetUtyuido.off = 0x01D7B0;
        r.FMAP_IventStatUtyuido.off = 0x01D908;
        r.FMAP_IventSetOriru.off = 0x01D270;
        r.FMAP_IventStatOriru.off = 0x01D3F8;
        r.FMAP_IventSetToujyo.off = 0x01D460;
        r.FMAP_IventStatToujyo.off = 0x01D5E8;
    }
    {
        MapVrekRows& r = t;
        r.FMAP_mapVrekFree.off = 0x01D988;
        r.FMAP_VREK_close.off = 0x01DA40;
        r.FMAP_getTargetColor.off = 0x01DAC8;
        r.FMAP_chkHaichiCond.off = 0x01DB38;
        r.FMAP_chkShagewki.off = 0x01DB90;
        r.FMAP_CreateCharaObjAll.off = 0x01DD18;
        r.FMAP_chkHaichiCond_34.off = 0x01DB6C;
        r.FMAP_chkHaichiCond_44.off = 0x01DB7C;
    }
    {
        WorldEffectRows& r = t;
        r.FMAP_effect_woldExec.off = 0x01E858;
        // These ten labels form two runs of five, each with a step of 0xC: _56c to _59c and _5e0
        // to _610.
        r.FMAP_effect_woldExec_56c.off = 0x01EDC4;
        r.FMAP_effect_woldExec_578.off = 0x01EDD0;
        r.FMAP_effect_woldExec_584.off = 0x01EDDC;
        r.FMAP_effect_woldExec_590.off = 0x01EDE8;
        r.FMAP_effect_woldExec_59c.off = 0x01EDF4;
        r.FMAP_effect_woldExec_5e0.off = 0x01EE38;
        r.FMAP_effect_woldExec_5ec.off = 0x01EE44;
        r.FMAP_effect_woldExec_5f8.off = 0x01EE50;
        r.FMAP_effect_woldExec_604.off = 0x01EE5C;
        r.FMAP_effect_woldExec_610.off = 0x01EE68;
    }
    {
        TexScrollRows& r = t;
        r.FMAP_effect_scrollColorExec.off = 0x01F6C8;
        r.FMAP_effect_scrollAlphaExec.off = 0x020050;
    }
    {
        EffectRows& r = t;
        r.FMAP_effect_init.off = 0x0215A0;
        r.FMAP_effect_task.off = 0x0213E8;
        r.FMAP_effect_close.off = 0x0216D0;
        r.FMAP_effect_DispOff.off = 0x0217B8;
        r.FMAP_effect_DispOn.off = 0x021898;
        r.FMAP_effect_meffect1Exec.off = 0x021980;
        r.FMAP_effect_meffect1Close.off = 0x021A20;
        r.FMAP_effect_meffect1DispOff.off = 0x021AE0;
        r.FMAP_effect_meffect1DispOn.off = 0x021B28;
        r.FMAP_effect_meffect2Exec.off = 0x021B68;
        r.FMAP_effect_meffect2Close.off = 0x021C58;
        r.FMAP_effect_meffect2DispOff.off = 0x021D18;
        r.FMAP_effect_meffect2DispOn.off = 0x021D58;
    }
    {
        WorldMapEffectRows& r = t;
        r.FMAP_effect_woldVREKalphaStart.off = 0x01F028;
        r.FMAP_effect_woldVREKalpha.off = 0x01EEF0;
        r.FMAP_effect_woldTikeiModel.off = 0x01F070;
        r.FMAP_effect_woldUVInit.off = 0x01E6B0;
        r.FMAP_effect_woldGradInit.off = 0x01F570;
        r.FMAP_effect_woldGradClose.off = 0x01F658;
        r.FMAP_effect_woldGradDispOn.off = 0x01F678;
        r.FMAP_effect_woldGradDispOff.off = 0x01F6A0;
    }
    {
        CameraDriftRows& r = t;
        r.FMAP_effect_town_ev_camera_set.off = 0x01F350;
        r.FMAP_effect_cameraInit.off = 0x01F2E8;
        r.FMAP_effect_cameraExec.off = 0x01F410;
    }
    {
        MapEffectRows& r = t;
        r.FMAP_effect_uvScrollExec.off = 0x020AA8;
        r.FMAP_effect_cycleSpeedExec.off = 0x020D80;
        r.FMAP_effect_alphaPulseExec.off = 0x020C20;
    }
    {
        BlinkEffectRows& r = t;
        r.FMAP_effect_emitterBlinkExec.off = 0x020F28;
        // The last label, 0x020F28 + 0x498 = 0x0213C0, is 0x28 bytes before FMAP_effect_task,
        // which limits the function from above.
        r.FMAP_effect_emitterBlinkExec_100.off = 0x021028;
        r.FMAP_effect_emitterBlinkExec_1b8.off = 0x0210E0;
        r.FMAP_effect_emitterBlinkExec_278.off = 0x0211A0;
        r.FMAP_effect_emitterBlinkExec_330.off = 0x021258;
        r.FMAP_effect_emitterBlinkExec_3e8.off = 0x021310;
        r.FMAP_effect_emitterBlinkExec_498.off = 0x0213C0;
    }
    {
        EffectRefRows& r = t;
        // The five functions have the same spacing as those from FMAP_maddressChk to
        // FMAP_unlinkChunk in the heap block: steps of 0x40, 8, 0x20 and 0x68. They are still
        // separate copies in the image, with offsets of their own.
        r.maddr2ptr.off = 0x021D98;
        r.isnullref.off = 0x021DD8;
        r.nextmref.off = 0x021DE0;
        r.insertmref.off = 0x021E00;
        r.removemref.off = 0x021E68;
    }
    {
        // The map effects' functions the NPC and field-effect code calls.
        MeffectRows& r = t;
        r.regist.off = 0x045D68;
        r.sozai_stat.off = 0x045E90;
        r.start.off = 0x046448;
        r.get_work.off = 0x0464D8;
        // The NPC code's function the map effects call.
        r.get_model_handle.off = static_cast<const NpcRows&>(t).FMAP_getModelHandle.off;
    }
    {
        // The map event system's functions the NPC code calls.
        EventRows& r = t;
        r.HFaceAnimGetBuf.off = 0x045190;
        r.HFaceAnimGetAnimDuration.off = 0x0451A8;
        r.EVPF_PachiGetHandle.off = 0x058860;
        r.EVPF_PachiCharaFaceStart.off = 0x058670;
        // This function lies far below the others of the block, 0x004578 against 0x045190 and up,
        // and is the lowest offset written directly in this table.
        r.FMAP_QuatToEuler.off = 0x004578;
    }
    {
        MapMainRows& r = t;
        r.CharaHaichiCheck.off = 0x034278;
    }
    // The cast picks one base, and the assignment replaces that whole part of the table while
    // leaving the others alone. A single map menu row that needs another value would have to be
    // set after this statement, or it would be overwritten. The distance is 0 because the
    // field-map image is the reference.
    static_cast<MapMenuRows&>(t) = map_menu_offsets(0);
    return t;
}();
inline constexpr TmapOffsets tmap_offsets = [] {
    TmapOffsets t;
    // With this distance, a map menu row at 0x20000 in the field-map image would come out at
    // 0x20000 - 0xE4D8 = 0x11B28. The distance is a signed value for that reason.
    static_cast<MapMenuRows&>(t) = map_menu_offsets(TMAP_MAP_MENU_DELTA);
    // The map menu and town rows are separate bases, so the order of these two assignments does
    // not matter.
    static_cast<TownRows&>(t) = town_offsets();
    {
        // The town image's own entries and the task cell their pairs reach.
        MapStateRows& r = t;
        r.TMMF_TMapMainBoot.off = 0x04F528;
        r.TMMF_TMapMainQuery.off = 0x04F550;
        // Both entry functions open with the _hi half of a pair for the same cell, which is why
        // their offsets appear twice. The _lo half is 8 bytes in for the first and 4 bytes in for
        // the second, so there are two pairs, one per function.
        r.CMMF_MainTaskRec_boot_hi.off = 0x04F528;
        r.CMMF_MainTaskRec_boot_lo.off = 0x04F530;
        r.CMMF_MainTaskRec_query_hi.off = 0x04F550;
        r.CMMF_MainTaskRec_query_lo.off = 0x04F554;
    }
    return t;
}();
inline constexpr BmapOffsets bmap_offsets = [] {
    BmapOffsets t;
    // Here the distance is added: a row at 0x20000 in the field-map image would be at 0x27988.
    // Between the town and the third map image the map menu thus moves by 0xE4D8 + 0x7988 =
    // 0x15E60.
    static_cast<MapMenuRows&>(t) = map_menu_offsets(BMAP_MAP_MENU_DELTA);
    // The town rows come from a function of their own for this image, since their distance,
    // 0x28E88 below the town image's, is not the map menu's distance.
    static_cast<TownRows&>(t) = bmap_town_offsets();
    return t;
}();

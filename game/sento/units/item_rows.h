// The rows of items and techniques: their functions (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

// Names the routines, dispatch tables and case labels of item and technique use, and turns the
// labels into case numbers. An item or technique number picks a word in a dispatch table, the word
// is the address of a label, and that label's position in the matching array below is the case
// number. The enums in item_common.h give those numbers their names, so each array and its enum
// must keep the same order and length. The order of the rows in the struct plays no part in the
// numbering.
struct UnitItemRows {
    // A row carries a name, not an address. Bodies get the address for the loaded image through
    // the layout, as in L.at(c, L.SentoNaibu_ChargeShiyoChk), and pass the row itself to
    // sento_call to reach another routine.
    Off Naibu_ItemUse{"Naibu_ItemUse"};
    Off Naibu_ChargeZogen{"Naibu_ChargeZogen"};
    Off SentoNaibu_SelectItemTaishoChk{"SentoNaibu_SelectItemTaishoChk"};
    Off SentoNaibu_ItemShiyoChk{"SentoNaibu_ItemShiyoChk"};
    Off SentoNaibu_ItemCmdChk{"SentoNaibu_ItemCmdChk"};
    Off SentoNaibu_ItemShojiKanoChk{"SentoNaibu_ItemShojiKanoChk"};
    Off SentoNaibu_GetShutokuTech{"SentoNaibu_GetShutokuTech"};
    Off SentoKanoTechChk{"SentoKanoTechChk"};
    Off SentoNaibu_TechCmdChk{"SentoNaibu_TechCmdChk"};
    Off SentoNaibu_TechShiyoChk{"SentoNaibu_TechShiyoChk"};
    Off SentoNaibu_SelectTechTaishoChk{"SentoNaibu_SelectTechTaishoChk"};
    Off ComonNaibu_GetTechKaihukuryo{"ComonNaibu_GetTechKaihukuryo"};
    Off Naibu_TechUse{"Naibu_TechUse"};
    // The sub-menu's item routine, which only the sub-menu image's copy
    // reaches.
    Off SubWinNaibu_ItemUse{"SubWinNaibu_ItemUse"};

    // The dispatch tables: the jump tables of compiled switches, a word per
    // index holding the address of the case label it selects (the labels
    // below).
    //   u32[33] by item number - 852: the effect branch of each consumable;
    Off Naibu_ItemUseTbl{"Naibu_ItemUse branch table"};
    //   u32[70] by technique number: the target rule of each technique;
    Off SentoNaibu_TechTaishoTbl{"SentoNaibu_SelectTechTaishoChk rule table"};
    //   u32[39] by technique number - 18: the effect branch of each
    //   technique.
    Off Naibu_TechUseTbl{"Naibu_TechUse branch table"};
    // The case labels of the tables above, each the place of its case's
    // code in the image: the item branches (ItemBranch in item_common.h),
    // the target rules (TechRule) and the technique branches (TechBranch;
    // three branches heal alike), in the order of those numbers.
    Off Naibu_ItemUse_Hp150{"Naibu_ItemUse branch HP 150"};
    Off Naibu_ItemUse_Hp500{"Naibu_ItemUse branch HP 500"};
    Off Naibu_ItemUse_Hp9999{"Naibu_ItemUse branch HP 9999"};
    // The party variants are cases of their own, numbers 3 to 5, and not a flag on the
    // single-target cases 0 to 2.
    Off Naibu_ItemUse_PartyHp500{"Naibu_ItemUse branch party HP 500"};
    Off Naibu_ItemUse_PartyHp1000{"Naibu_ItemUse branch party HP 1000"};
    Off Naibu_ItemUse_PartyHp9999{"Naibu_ItemUse branch party HP 9999"};
    Off Naibu_ItemUse_Revive50{"Naibu_ItemUse branch revive 50"};
    Off Naibu_ItemUse_Revive500{"Naibu_ItemUse branch revive 500"};
    Off Naibu_ItemUse_Revive9999{"Naibu_ItemUse branch revive 9999"};
    // Case 9 is separate from Vrek cure 0, which is case 17, although both labels name code 0.
    // Merging them would shift every later number.
    Off Naibu_ItemUse_ClearCode0{"Naibu_ItemUse branch clear code 0"};
    // The digits are Vrek ailment codes, each a bit of the ailment word: down is code 6 and is
    // tested as 0x40. Codes 0, 2 and 4 together are therefore 1 + 4 + 16 = 0x15. Code 4 is the one
    // that bars Defend, Charge-up, Swap and charge attacks.
    Off Naibu_ItemUse_VrekCure024{"Naibu_ItemUse branch Vrek cure 0, 2, 4"};
    Off Naibu_ItemUse_PilotCure45{"Naibu_ItemUse branch pilot cure 4, 5"};
    Off Naibu_ItemUse_PilotCureAll{"Naibu_ItemUse branch pilot cure all"};
    Off Naibu_ItemUse_PartyPilotCure{"Naibu_ItemUse branch party pilot cure"};
    Off Naibu_ItemUse_Tp30{"Naibu_ItemUse branch TP 30"};
    Off Naibu_ItemUse_Tp100{"Naibu_ItemUse branch TP 100"};
    Off Naibu_ItemUse_Tp9999{"Naibu_ItemUse branch TP 9999"};
    Off Naibu_ItemUse_VrekCure0{"Naibu_ItemUse branch Vrek cure 0"};
    Off Naibu_ItemUse_VrekCure2{"Naibu_ItemUse branch Vrek cure 2"};
    // The six level cases run attack, armour, speed for +1 (19 to 21) and then again for +2 (22 to
    // 24), so the +2 case of a stat is its +1 case plus 3.
    Off Naibu_ItemUse_AttackUp1{"Naibu_ItemUse branch attack level +1"};
    Off Naibu_ItemUse_ArmourUp1{"Naibu_ItemUse branch armour level +1"};
    Off Naibu_ItemUse_SpeedUp1{"Naibu_ItemUse branch speed level +1"};
    Off Naibu_ItemUse_AttackUp2{"Naibu_ItemUse branch attack level +2"};
    Off Naibu_ItemUse_ArmourUp2{"Naibu_ItemUse branch armour level +2"};
    Off Naibu_ItemUse_SpeedUp2{"Naibu_ItemUse branch speed level +2"};
    // Charge here is the gauge, a signed byte in both the party and the enemy record. Swap needs
    // at least 1 of it, and a charge attack needs its record's cost.
    Off Naibu_ItemUse_Charge3{"Naibu_ItemUse branch charge 3"};
    Off Naibu_ItemUse_Charge10{"Naibu_ItemUse branch charge 10"};
    Off Naibu_ItemUse_PartyCharge10{"Naibu_ItemUse branch party charge 10"};
    // Pilot ailment 2 bars Defend, Charge-up, Swap and charge attacks, so it matters to more
    // commands than codes 0 and 1 of the next case.
    Off Naibu_ItemUse_PilotCure2{"Naibu_ItemUse branch pilot cure 2"};
    Off Naibu_ItemUse_PilotCure01{"Naibu_ItemUse branch pilot cure 0, 1"};
    Off Naibu_ItemUse_Analyse{"Naibu_ItemUse branch analyse enemy"};
    // Having no effect is a case with a label of its own, number 31, so table words that lead to
    // it can be matched like the others.
    Off Naibu_ItemUse_NoEffect{"Naibu_ItemUse branch no effect"};
    Off SentoNaibu_SelectTechTaishoChk_OwnSide{"SentoNaibu_SelectTechTaishoChk rule own side"};
    Off SentoNaibu_SelectTechTaishoChk_PartyAgainstEnemy{"SentoNaibu_SelectTechTaishoChk rule party against enemy"};
    Off SentoNaibu_SelectTechTaishoChk_WhileEscapeAllowed{
        "SentoNaibu_SelectTechTaishoChk rule while escape is allowed"};
    // Opponent, opponent only and the second opponent entry are three labels at different numbers
    // (3, 5 and 6). A table word may hold the address of any of them, so all three are needed.
    Off SentoNaibu_SelectTechTaishoChk_Opponent{"SentoNaibu_SelectTechTaishoChk rule opponent"};
    Off SentoNaibu_SelectTechTaishoChk_PartyAlly{"SentoNaibu_SelectTechTaishoChk rule party ally"};
    Off SentoNaibu_SelectTechTaishoChk_OpponentOnly{"SentoNaibu_SelectTechTaishoChk rule opponent only"};
    Off SentoNaibu_SelectTechTaishoChk_Opponent2{"SentoNaibu_SelectTechTaishoChk rule opponent, second entry"};
    Off SentoNaibu_SelectTechTaishoChk_AnyoneStanding{"SentoNaibu_SelectTechTaishoChk rule anyone standing"};
    Off SentoNaibu_SelectTechTaishoChk_Nobody{"SentoNaibu_SelectTechTaishoChk rule nobody"};
    Off Naibu_TechUse_Heal{"Naibu_TechUse branch heal"};
    // Dropping this label because it heals like its neighbours would leave table words that point
    // at it without a match, and would move party heal from 3 to 2.
    Off Naibu_TechUse_Heal2{"Naibu_TechUse branch heal, second branch"};
    Off Naibu_TechUse_Heal3{"Naibu_TechUse branch heal, third branch"};
    Off Naibu_TechUse_PartyHeal{"Naibu_TechUse branch party heal"};
    Off Naibu_TechUse_PartyHealByMaxHp{"Naibu_TechUse branch party heal by the user's maximum HP"};
    Off Naibu_TechUse_HealCure7{"Naibu_TechUse branch heal and cure code 7"};
    // Techniques have one revive case, number 6, where items have three with fixed amounts.
    Off Naibu_TechUse_Revive{"Naibu_TechUse branch revive"};
    Off Naibu_TechUse_VrekCure0{"Naibu_TechUse branch Vrek cure 0"};
    Off Naibu_TechUse_VrekCure024{"Naibu_TechUse branch Vrek cure 0, 2, 4"};
    Off Naibu_TechUse_PartyVrekCure024{"Naibu_TechUse branch party Vrek cure 0, 2, 4"};
    Off Naibu_TechUse_PilotEase{"Naibu_TechUse branch pilot ease"};
    Off Naibu_TechUse_PilotCure{"Naibu_TechUse branch pilot cure"};
    Off Naibu_TechUse_PartyPilotCure{"Naibu_TechUse branch party pilot cure"};
    // Number 13 here but 31 among the items: the two sets of cases are numbered separately, so a
    // number means nothing without its table.
    Off Naibu_TechUse_NoEffect{"Naibu_TechUse branch no effect"};
};

// The case labels of each dispatch table in the order of their numbers:
// entry k is the label of branch (rule) k.
inline constexpr const Off UnitItemRows::* const ITEM_USE_CASES[] = {
    &UnitItemRows::Naibu_ItemUse_Hp150, &UnitItemRows::Naibu_ItemUse_Hp500, &UnitItemRows::Naibu_ItemUse_Hp9999,
    &UnitItemRows::Naibu_ItemUse_PartyHp500, &UnitItemRows::Naibu_ItemUse_PartyHp1000,
    &UnitItemRows::Naibu_ItemUse_PartyHp9999, &UnitItemRows::Naibu_ItemUse_Revive50,
    &UnitItemRows::Naibu_ItemUse_Revive500, &UnitItemRows::Naibu_ItemUse_Revive9999,
    &UnitItemRows::Naibu_ItemUse_ClearCode0, &UnitItemRows::Naibu_ItemUse_VrekCure024,
    &UnitItemRows::Naibu_ItemUse_PilotCure45, &UnitItemRows::Naibu_ItemUse_PilotCureAll,
    &UnitItemRows::Naibu_ItemUse_PartyPilotCure, &UnitItemRows::Naibu_ItemUse_Tp30,
    &UnitItemRows::Naibu_ItemUse_Tp100, &UnitItemRows::Naibu_ItemUse_Tp9999, &UnitItemRows::Naibu_ItemUse_VrekCure0,
    &UnitItemRows::Naibu_ItemUse_VrekCure2, &UnitItemRows::Naibu_ItemUse_AttackUp1,
    &UnitItemRows::Naibu_ItemUse_ArmourUp1, &UnitItemRows::Naibu_ItemUse_SpeedUp1,
    &UnitItemRows::Naibu_ItemUse_AttackUp2, &UnitItemRows::Naibu_ItemUse_ArmourUp2,
    &UnitItemRows::Naibu_ItemUse_SpeedUp2, &UnitItemRows::Naibu_ItemUse_Charge3,
    &UnitItemRows::Naibu_ItemUse_Charge10, &UnitItemRows::Naibu_ItemUse_PartyCharge10,
    &UnitItemRows::Naibu_ItemUse_PilotCure2, &UnitItemRows::Naibu_ItemUse_PilotCure01,
    &UnitItemRows::Naibu_ItemUse_Analyse, &UnitItemRows::Naibu_ItemUse_NoEffect
};
// Nine rules serve 70 techniques, so many table words share a label. The index is the technique
// number itself, 0 to 69, with nothing subtracted, unlike the two effect tables.
inline constexpr const Off UnitItemRows::* const TECH_TARGET_CASES[] = {
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_OwnSide,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_PartyAgainstEnemy,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_WhileEscapeAllowed,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_Opponent, &UnitItemRows::SentoNaibu_SelectTechTaishoChk_PartyAlly,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_OpponentOnly,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_Opponent2,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_AnyoneStanding,
    &UnitItemRows::SentoNaibu_SelectTechTaishoChk_Nobody
};
// Fourteen labels for techniques 18 to 56. Technique 18 reads word 0 and technique 56 word 38; a
// number outside that range has no word and must be turned away before the subtraction is used as
// an index.
inline constexpr const Off UnitItemRows::* const TECH_USE_CASES[] = {
    &UnitItemRows::Naibu_TechUse_Heal, &UnitItemRows::Naibu_TechUse_Heal2, &UnitItemRows::Naibu_TechUse_Heal3,
    &UnitItemRows::Naibu_TechUse_PartyHeal, &UnitItemRows::Naibu_TechUse_PartyHealByMaxHp,
    &UnitItemRows::Naibu_TechUse_HealCure7, &UnitItemRows::Naibu_TechUse_Revive,
    &UnitItemRows::Naibu_TechUse_VrekCure0, &UnitItemRows::Naibu_TechUse_VrekCure024,
    &UnitItemRows::Naibu_TechUse_PartyVrekCure024, &UnitItemRows::Naibu_TechUse_PilotEase,
    &UnitItemRows::Naibu_TechUse_PilotCure, &UnitItemRows::Naibu_TechUse_PartyPilotCure,
    &UnitItemRows::Naibu_TechUse_NoEffect
};

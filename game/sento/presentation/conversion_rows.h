// The rows of the conversion of turn results into playback steps, with its
// weapon, technique, item and charge-attack steps: its functions (their
// offsets in game/sento/sento_offsets.h), its module data, tables and call
// words.
#pragma once
#include "game/guest.h"

// One weapon-type table of the conversion: 18 label words indexed by the
// weapon type (the low five bits of GlbEquipRec +20), each naming one of
// the five outcomes of its rule (four step kinds and "no kind").
#define SES_CNV_WEAPON_SITE(m, text)                                                        \
    Off m{"SES_EnshutsuSaiseDataCnv " text " weapon-type table"};                           \
    Off m##_0{"SES_EnshutsuSaiseDataCnv " text " outcome 0"};                               \
    Off m##_1{"SES_EnshutsuSaiseDataCnv " text " outcome 1"};                               \
    Off m##_2{"SES_EnshutsuSaiseDataCnv " text " outcome 2"};                               \
    Off m##_3{"SES_EnshutsuSaiseDataCnv " text " outcome 3"};                               \
    Off m##_none{"SES_EnshutsuSaiseDataCnv " text " no kind"}

struct PresentConversionRows {
    Off SES_EnshutsuSaiseDataCnv{"SES_EnshutsuSaiseDataCnv"};

    // The weapon item number each unit strikes with in a follow-up attack
    // (u16 per unit number).
    Off SesFollowWeaponTbl{"SesFollowWeaponTbl"};
    // The scripts of the charge attacks 42-48: entries of {u16 code, u16
    // argument}; the script of charge 42 + k runs from entry Range[k] up to
    // Range[k + 1] (u8 per charge 42-48 and one more).
    Off SesChargeScript{"SesChargeScript"};
    Off SesChargeScriptRange{"SesChargeScriptRange"};

    // The command-kind table: 9 label words indexed by SentoKekkaRec +13,
    // and its nine handlers in the order of the program text.
    Off SesCnvCommandTbl{"SES_EnshutsuSaiseDataCnv command-kind table"};
    Off SesCnvCmdWeapon{"SES_EnshutsuSaiseDataCnv command handler weapon attack"};
    Off SesCnvCmdTech{"SES_EnshutsuSaiseDataCnv command handler technique"};
    Off SesCnvCmdCharge{"SES_EnshutsuSaiseDataCnv command handler charge attack"};
    Off SesCnvCmdItem{"SES_EnshutsuSaiseDataCnv command handler item"};
    Off SesCnvCmdKind9{"SES_EnshutsuSaiseDataCnv command handler kind-9 step"};
    Off SesCnvCmdKind10{"SES_EnshutsuSaiseDataCnv command handler kind-10 step"};
    Off SesCnvCmdTwoStep{"SES_EnshutsuSaiseDataCnv command handler two steps"};
    Off SesCnvCmdPerTarget{"SES_EnshutsuSaiseDataCnv command handler per target"};
    Off SesCnvCmdKind0{"SES_EnshutsuSaiseDataCnv command handler kind-0 step"};

    // The technique-category table: 18 label words indexed by GlbTechRec
    // +26, naming one of the seven per-target rules or no kind.
    Off SesCnvTechTbl{"SES_EnshutsuSaiseDataCnv technique-category table"};
    Off SesCnvTechP1{"SES_EnshutsuSaiseDataCnv technique rule 1"};
    Off SesCnvTechP2{"SES_EnshutsuSaiseDataCnv technique rule 2"};
    Off SesCnvTechP3{"SES_EnshutsuSaiseDataCnv technique rule 3"};
    Off SesCnvTechP4{"SES_EnshutsuSaiseDataCnv technique rule 4"};
    Off SesCnvTechP5{"SES_EnshutsuSaiseDataCnv technique rule 5"};
    Off SesCnvTechP6{"SES_EnshutsuSaiseDataCnv technique rule 6"};
    Off SesCnvTechP7{"SES_EnshutsuSaiseDataCnv technique rule 7"};
    Off SesCnvTechNone{"SES_EnshutsuSaiseDataCnv technique no kind"};

    // The weapon-type tables, one per place of the program that asks:
    // the weapon attack's melee follow-up (attack, heavy and plain
    // reaction), its multi-hit counter, its ranged attack and reactions and
    // its ranged follow-up; the charge attack's follow-up opening and
    // multi-hit counter; the charge script's attack and reaction entries.
    SES_CNV_WEAPON_SITE(SesCnvWtMeleeFollow, "melee follow-up attack");
    SES_CNV_WEAPON_SITE(SesCnvWtMeleeFollowHeavy, "melee follow-up heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtMeleeFollowPlain, "melee follow-up reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtCounter, "counter attack");
    SES_CNV_WEAPON_SITE(SesCnvWtCounterHeavy, "counter heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtCounterPlain, "counter reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtRanged, "ranged attack");
    SES_CNV_WEAPON_SITE(SesCnvWtRangedHeavy, "ranged heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtRangedPlain, "ranged reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtRangedFollow, "ranged follow-up attack");
    SES_CNV_WEAPON_SITE(SesCnvWtRangedFollowHeavy, "ranged follow-up heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtRangedFollowPlain, "ranged follow-up reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeFollow, "charge follow-up attack");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeFollowHeavy, "charge follow-up heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeFollowPlain, "charge follow-up reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeCounter, "charge counter attack");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeCounterHeavy, "charge counter heavy reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtChargeCounterPlain, "charge counter reaction");
    SES_CNV_WEAPON_SITE(SesCnvWtScriptAttack, "charge script attack");
    SES_CNV_WEAPON_SITE(SesCnvWtScriptReaction, "charge script reaction");
};
#undef SES_CNV_WEAPON_SITE

// The rows of the action resolution: the charge attack and technique branches and their added effects: their functions (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

// Names the places in the battle image that the charge attack and technique branches look things
// up in: byte tables, jump tables, and the code labels which the jump table words point to. A
// branch takes an effect code or technique kind, reads the word at that index, and the label
// holding the same address tells which numbered case applies. The arrays after the struct list
// those labels in number order, so a matched position converts straight to a case number. The
// member names, the numbers in their descriptions and the array positions therefore have to stay
// in step.
struct CalcBranchRows {
    // The charge attack branch's tables. The hit ranges of the attacks that
    // fire one hit per weapon kind: u8, entries (e - 43) and (e - 42) the
    // first hit number and the one after the last, e the effective id (the
    // id below 49, else its base id from the charge base-id table). The
    // hit weapons: u8 by hit number, the SentoWeaponTypeRec slot (0-8) that
    // hit is fired with.
    Off SK_ChargeHitRange{"charge attack hit range table"};
    // Indexed by the hit number taken from the range table, not by the hit's position within its
    // attack. If an attack's two range entries held 2 and 5, it would fire hits 2, 3 and 4 and
    // read bytes 2, 3 and 4 here; the end entry is exclusive, so equal entries mean no hit.
    // Neighbouring attacks share an entry: e = 43 uses entries 0 and 1, e = 44 uses 1 and 2, so
    // changing one boundary alters two attacks.
    Off SK_ChargeHitWeapon{"charge attack hit weapon table"};
    // The added effects' tables, by effect code 0-66: the chance in percent
    // (u8), and per family the handler each code runs (a jump table: a word
    // per code, the address of one of the family's handler labels below,
    // numbered 1-56 as action_effects.cpp numbers them). The
    // ailment code each pending bit stands for when inflicting and when
    // curing: u8 by bit number 0-31 (a Vrek code for bits 0-20, a pilot
    // code for 21-31).
    Off SK_EffectChance{"added effect chance table"};
    // Indexed by the effect code, with the word for code n at byte offset 4 * n; codes 0-66 take
    // 67 words, or 268 bytes. The code is not the handler number: 67 codes are spread over at most
    // 56 handlers, so some codes must share one. The chance table has no such split and serves
    // both families, so a change to a chance there reaches charge attacks and techniques alike.
    Off SK_ChargeEffectHandler{"charge attack added effect handler table"};
    // Has the same shape and index as the charge table, but its words point to the technique
    // family's own labels. The family passed to action_draw_effects (EFFECTS_CHARGE or
    // EFFECTS_TECH) has to select both the table and the matching label list, because a word from
    // one table finds no match among the labels of the other family.
    Off SK_TechEffectHandler{"technique added effect handler table"};
    // Turns a bit of ActionPending::ailments into the code to inflict. The code space changes
    // between bits 20 and 21: byte 20 is still a Vrek code, while byte 21 is already a pilot code,
    // so the bit number has to be kept beside the code to know which kind of ailment it names.
    // With 32 entries, bit 31 reads the last byte.
    Off SK_EffectInflictCode{"added effect infliction code table"};
    // The counterpart for ActionPending::cures, with the same split at bit 21. It is a separate
    // table, so a bit's cure code has to be read here and not taken from the infliction table.
    // When action_apply_ailments runs with its cures flag set, a bit's infliction comes before its
    // cure, and the same bit number then indexes both tables in turn.
    Off SK_EffectCureCode{"added effect cure code table"};
    // The technique branch's jump tables by technique kind, a word per kind
    // holding the address of one of the case labels below: the rule for an
    // invalid single target (kinds 0-14: rule 1 replace, 2 the down rule, 3
    // keep), and the ending of a target's row (kinds 0-17: endings 1-5, E1-E5
    // of action_tech_target.cpp).
    Off SK_TechInvalidRule{"technique invalid target rule table"};
    // Covers three more technique kinds than the invalid target table: kinds 0-17 give 18 words
    // here, against 15 words for kinds 0-14 there. Kinds 15-17 therefore have an ending but no
    // entry for an invalid target, and an index check suited to this table is too wide for the
    // other one.
    Off SK_TechEndRule{"technique ending rule table"};
    // The case labels of those tables, each the place of its case's code in
    // the image.
    Off SK_TechInvalid_Rule1{"SK_ActionKeisan invalid-target rule 1"};
    // The rule numbers name code places, not technique kinds. Fifteen kinds share three rules, so
    // a kind reaches its rule through the word in the table and cannot be used as the rule number
    // itself.
    Off SK_TechInvalid_Rule2{"SK_ActionKeisan invalid-target rule 2"};
    Off SK_TechInvalid_Rule3{"SK_ActionKeisan invalid-target rule 3"};
    // Ending labels are shared in the same way, 18 kinds over five endings. A change to how one
    // ending is resolved thus touches the kinds whose table words hold its address, so look those
    // up in the table before altering it.
    Off SK_TechEnd_Ending1{"SK_ActionKeisan technique ending 1"};
    Off SK_TechEnd_Ending2{"SK_ActionKeisan technique ending 2"};
    Off SK_TechEnd_Ending3{"SK_ActionKeisan technique ending 3"};
    Off SK_TechEnd_Ending4{"SK_ActionKeisan technique ending 4"};
    Off SK_TechEnd_Ending5{"SK_ActionKeisan technique ending 5"};
    // The charge family's labels begin here. The number in a member's name, the number in its
    // description and its position in CHARGE_EFFECT_CASES plus one are the same value, and
    // action_effects.cpp uses that numbering as well.
    Off SK_ChargeEffect_Handler1{"SK_ActionKeisan charge added-effect handler 1"};
    Off SK_ChargeEffect_Handler2{"SK_ActionKeisan charge added-effect handler 2"};
    Off SK_ChargeEffect_Handler3{"SK_ActionKeisan charge added-effect handler 3"};
    Off SK_ChargeEffect_Handler4{"SK_ActionKeisan charge added-effect handler 4"};
    Off SK_ChargeEffect_Handler5{"SK_ActionKeisan charge added-effect handler 5"};
    Off SK_ChargeEffect_Handler6{"SK_ActionKeisan charge added-effect handler 6"};
    Off SK_ChargeEffect_Handler7{"SK_ActionKeisan charge added-effect handler 7"};
    Off SK_ChargeEffect_Handler8{"SK_ActionKeisan charge added-effect handler 8"};
    Off SK_ChargeEffect_Handler9{"SK_ActionKeisan charge added-effect handler 9"};
    Off SK_ChargeEffect_Handler10{"SK_ActionKeisan charge added-effect handler 10"};
    Off SK_ChargeEffect_Handler11{"SK_ActionKeisan charge added-effect handler 11"};
    Off SK_ChargeEffect_Handler12{"SK_ActionKeisan charge added-effect handler 12"};
    Off SK_ChargeEffect_Handler13{"SK_ActionKeisan charge added-effect handler 13"};
    Off SK_ChargeEffect_Handler14{"SK_ActionKeisan charge added-effect handler 14"};
    Off SK_ChargeEffect_Handler15{"SK_ActionKeisan charge added-effect handler 15"};
    Off SK_ChargeEffect_Handler16{"SK_ActionKeisan charge added-effect handler 16"};
    Off SK_ChargeEffect_Handler17{"SK_ActionKeisan charge added-effect handler 17"};
    Off SK_ChargeEffect_Handler18{"SK_ActionKeisan charge added-effect handler 18"};
    Off SK_ChargeEffect_Handler19{"SK_ActionKeisan charge added-effect handler 19"};
    Off SK_ChargeEffect_Handler20{"SK_ActionKeisan charge added-effect handler 20"};
    Off SK_ChargeEffect_Handler21{"SK_ActionKeisan charge added-effect handler 21"};
    Off SK_ChargeEffect_Handler22{"SK_ActionKeisan charge added-effect handler 22"};
    Off SK_ChargeEffect_Handler23{"SK_ActionKeisan charge added-effect handler 23"};
    Off SK_ChargeEffect_Handler24{"SK_ActionKeisan charge added-effect handler 24"};
    Off SK_ChargeEffect_Handler25{"SK_ActionKeisan charge added-effect handler 25"};
    Off SK_ChargeEffect_Handler26{"SK_ActionKeisan charge added-effect handler 26"};
    Off SK_ChargeEffect_Handler27{"SK_ActionKeisan charge added-effect handler 27"};
    Off SK_ChargeEffect_Handler28{"SK_ActionKeisan charge added-effect handler 28"};
    Off SK_ChargeEffect_Handler29{"SK_ActionKeisan charge added-effect handler 29"};
    Off SK_ChargeEffect_Handler30{"SK_ActionKeisan charge added-effect handler 30"};
    Off SK_ChargeEffect_Handler31{"SK_ActionKeisan charge added-effect handler 31"};
    Off SK_ChargeEffect_Handler32{"SK_ActionKeisan charge added-effect handler 32"};
    Off SK_ChargeEffect_Handler33{"SK_ActionKeisan charge added-effect handler 33"};
    Off SK_ChargeEffect_Handler34{"SK_ActionKeisan charge added-effect handler 34"};
    Off SK_ChargeEffect_Handler35{"SK_ActionKeisan charge added-effect handler 35"};
    Off SK_ChargeEffect_Handler36{"SK_ActionKeisan charge added-effect handler 36"};
    Off SK_ChargeEffect_Handler37{"SK_ActionKeisan charge added-effect handler 37"};
    Off SK_ChargeEffect_Handler38{"SK_ActionKeisan charge added-effect handler 38"};
    Off SK_ChargeEffect_Handler39{"SK_ActionKeisan charge added-effect handler 39"};
    Off SK_ChargeEffect_Handler40{"SK_ActionKeisan charge added-effect handler 40"};
    Off SK_ChargeEffect_Handler41{"SK_ActionKeisan charge added-effect handler 41"};
    Off SK_ChargeEffect_Handler42{"SK_ActionKeisan charge added-effect handler 42"};
    Off SK_ChargeEffect_Handler43{"SK_ActionKeisan charge added-effect handler 43"};
    Off SK_ChargeEffect_Handler44{"SK_ActionKeisan charge added-effect handler 44"};
    Off SK_ChargeEffect_Handler45{"SK_ActionKeisan charge added-effect handler 45"};
    Off SK_ChargeEffect_Handler46{"SK_ActionKeisan charge added-effect handler 46"};
    Off SK_ChargeEffect_Handler47{"SK_ActionKeisan charge added-effect handler 47"};
    Off SK_ChargeEffect_Handler48{"SK_ActionKeisan charge added-effect handler 48"};
    Off SK_ChargeEffect_Handler49{"SK_ActionKeisan charge added-effect handler 49"};
    Off SK_ChargeEffect_Handler50{"SK_ActionKeisan charge added-effect handler 50"};
    Off SK_ChargeEffect_Handler51{"SK_ActionKeisan charge added-effect handler 51"};
    Off SK_ChargeEffect_Handler52{"SK_ActionKeisan charge added-effect handler 52"};
    Off SK_ChargeEffect_Handler53{"SK_ActionKeisan charge added-effect handler 53"};
    Off SK_ChargeEffect_Handler54{"SK_ActionKeisan charge added-effect handler 54"};
    Off SK_ChargeEffect_Handler55{"SK_ActionKeisan charge added-effect handler 55"};
    // The highest number of the charge family, found at index 55 of its case array. A further
    // handler would need a row here and an entry at the end of that array.
    Off SK_ChargeEffect_Handler56{"SK_ActionKeisan charge added-effect handler 56"};
    // The technique family's labels begin here, numbered from 1 again. Handler 1 of this family
    // and handler 1 of the charge family are separate places in the image, so a handler number
    // means something only together with its family.
    Off SK_TechEffect_Handler1{"SK_ActionKeisan technique added-effect handler 1"};
    Off SK_TechEffect_Handler2{"SK_ActionKeisan technique added-effect handler 2"};
    Off SK_TechEffect_Handler3{"SK_ActionKeisan technique added-effect handler 3"};
    Off SK_TechEffect_Handler4{"SK_ActionKeisan technique added-effect handler 4"};
    Off SK_TechEffect_Handler5{"SK_ActionKeisan technique added-effect handler 5"};
    Off SK_TechEffect_Handler6{"SK_ActionKeisan technique added-effect handler 6"};
    Off SK_TechEffect_Handler7{"SK_ActionKeisan technique added-effect handler 7"};
    Off SK_TechEffect_Handler8{"SK_ActionKeisan technique added-effect handler 8"};
    Off SK_TechEffect_Handler9{"SK_ActionKeisan technique added-effect handler 9"};
    Off SK_TechEffect_Handler10{"SK_ActionKeisan technique added-effect handler 10"};
    Off SK_TechEffect_Handler11{"SK_ActionKeisan technique added-effect handler 11"};
    Off SK_TechEffect_Handler12{"SK_ActionKeisan technique added-effect handler 12"};
    Off SK_TechEffect_Handler13{"SK_ActionKeisan technique added-effect handler 13"};
    Off SK_TechEffect_Handler14{"SK_ActionKeisan technique added-effect handler 14"};
    Off SK_TechEffect_Handler15{"SK_ActionKeisan technique added-effect handler 15"};
    Off SK_TechEffect_Handler16{"SK_ActionKeisan technique added-effect handler 16"};
    Off SK_TechEffect_Handler17{"SK_ActionKeisan technique added-effect handler 17"};
    Off SK_TechEffect_Handler18{"SK_ActionKeisan technique added-effect handler 18"};
    Off SK_TechEffect_Handler19{"SK_ActionKeisan technique added-effect handler 19"};
    Off SK_TechEffect_Handler20{"SK_ActionKeisan technique added-effect handler 20"};
    Off SK_TechEffect_Handler21{"SK_ActionKeisan technique added-effect handler 21"};
    Off SK_TechEffect_Handler22{"SK_ActionKeisan technique added-effect handler 22"};
    Off SK_TechEffect_Handler23{"SK_ActionKeisan technique added-effect handler 23"};
    Off SK_TechEffect_Handler24{"SK_ActionKeisan technique added-effect handler 24"};
    Off SK_TechEffect_Handler25{"SK_ActionKeisan technique added-effect handler 25"};
    Off SK_TechEffect_Handler26{"SK_ActionKeisan technique added-effect handler 26"};
    Off SK_TechEffect_Handler27{"SK_ActionKeisan technique added-effect handler 27"};
    Off SK_TechEffect_Handler28{"SK_ActionKeisan technique added-effect handler 28"};
    Off SK_TechEffect_Handler29{"SK_ActionKeisan technique added-effect handler 29"};
    Off SK_TechEffect_Handler30{"SK_ActionKeisan technique added-effect handler 30"};
    Off SK_TechEffect_Handler31{"SK_ActionKeisan technique added-effect handler 31"};
    Off SK_TechEffect_Handler32{"SK_ActionKeisan technique added-effect handler 32"};
    Off SK_TechEffect_Handler33{"SK_ActionKeisan technique added-effect handler 33"};
    Off SK_TechEffect_Handler34{"SK_ActionKeisan technique added-effect handler 34"};
    Off SK_TechEffect_Handler35{"SK_ActionKeisan technique added-effect handler 35"};
    Off SK_TechEffect_Handler36{"SK_ActionKeisan technique added-effect handler 36"};
    Off SK_TechEffect_Handler37{"SK_ActionKeisan technique added-effect handler 37"};
    Off SK_TechEffect_Handler38{"SK_ActionKeisan technique added-effect handler 38"};
    Off SK_TechEffect_Handler39{"SK_ActionKeisan technique added-effect handler 39"};
    Off SK_TechEffect_Handler40{"SK_ActionKeisan technique added-effect handler 40"};
    Off SK_TechEffect_Handler41{"SK_ActionKeisan technique added-effect handler 41"};
    Off SK_TechEffect_Handler42{"SK_ActionKeisan technique added-effect handler 42"};
    Off SK_TechEffect_Handler43{"SK_ActionKeisan technique added-effect handler 43"};
    Off SK_TechEffect_Handler44{"SK_ActionKeisan technique added-effect handler 44"};
    Off SK_TechEffect_Handler45{"SK_ActionKeisan technique added-effect handler 45"};
    Off SK_TechEffect_Handler46{"SK_ActionKeisan technique added-effect handler 46"};
    Off SK_TechEffect_Handler47{"SK_ActionKeisan technique added-effect handler 47"};
    Off SK_TechEffect_Handler48{"SK_ActionKeisan technique added-effect handler 48"};
    Off SK_TechEffect_Handler49{"SK_ActionKeisan technique added-effect handler 49"};
    Off SK_TechEffect_Handler50{"SK_ActionKeisan technique added-effect handler 50"};
    Off SK_TechEffect_Handler51{"SK_ActionKeisan technique added-effect handler 51"};
    Off SK_TechEffect_Handler52{"SK_ActionKeisan technique added-effect handler 52"};
    Off SK_TechEffect_Handler53{"SK_ActionKeisan technique added-effect handler 53"};
    Off SK_TechEffect_Handler54{"SK_ActionKeisan technique added-effect handler 54"};
    Off SK_TechEffect_Handler55{"SK_ActionKeisan technique added-effect handler 55"};
    // The last technique label, at index 55 of TECH_EFFECT_CASES. Both families run to 56, so the
    // same number range applies to either one.
    Off SK_TechEffect_Handler56{"SK_ActionKeisan technique added-effect handler 56"};
};

// The case labels of each jump table in the order of their numbers: entry
// k is the label of rule (ending, handler) k + 1.
inline constexpr const Off CalcBranchRows::* const TECH_INVALID_CASES[] = {
    &CalcBranchRows::SK_TechInvalid_Rule1, &CalcBranchRows::SK_TechInvalid_Rule2,
    &CalcBranchRows::SK_TechInvalid_Rule3
};
// Holds pointers to members rather than addresses, since a label's place depends on the image; the
// pointer is applied to an object of rows to reach the entry of the image in use. Index 0 stands
// for ending 1 and index 4 for ending 5.
inline constexpr const Off CalcBranchRows::* const TECH_END_CASES[] = {
    &CalcBranchRows::SK_TechEnd_Ending1, &CalcBranchRows::SK_TechEnd_Ending2, &CalcBranchRows::SK_TechEnd_Ending3,
    &CalcBranchRows::SK_TechEnd_Ending4, &CalcBranchRows::SK_TechEnd_Ending5
};
// The order here carries the meaning: a label found at index 11 is handler 12. The array length is
// deduced from the list, so leaving out or swapping an entry still compiles but renumbers
// handlers; without the entry for handler 12, handler 13 would sit at index 11 and be taken for
// 12. The order of the rows inside the struct has no such effect, because the entries refer to
// them by name.
inline constexpr const Off CalcBranchRows::* const CHARGE_EFFECT_CASES[] = {
    &CalcBranchRows::SK_ChargeEffect_Handler1, &CalcBranchRows::SK_ChargeEffect_Handler2,
    &CalcBranchRows::SK_ChargeEffect_Handler3, &CalcBranchRows::SK_ChargeEffect_Handler4,
    &CalcBranchRows::SK_ChargeEffect_Handler5, &CalcBranchRows::SK_ChargeEffect_Handler6,
    &CalcBranchRows::SK_ChargeEffect_Handler7, &CalcBranchRows::SK_ChargeEffect_Handler8,
    &CalcBranchRows::SK_ChargeEffect_Handler9, &CalcBranchRows::SK_ChargeEffect_Handler10,
    &CalcBranchRows::SK_ChargeEffect_Handler11, &CalcBranchRows::SK_ChargeEffect_Handler12,
    &CalcBranchRows::SK_ChargeEffect_Handler13, &CalcBranchRows::SK_ChargeEffect_Handler14,
    &CalcBranchRows::SK_ChargeEffect_Handler15, &CalcBranchRows::SK_ChargeEffect_Handler16,
    &CalcBranchRows::SK_ChargeEffect_Handler17, &CalcBranchRows::SK_ChargeEffect_Handler18,
    &CalcBranchRows::SK_ChargeEffect_Handler19, &CalcBranchRows::SK_ChargeEffect_Handler20,
    &CalcBranchRows::SK_ChargeEffect_Handler21, &CalcBranchRows::SK_ChargeEffect_Handler22,
    &CalcBranchRows::SK_ChargeEffect_Handler23, &CalcBranchRows::SK_ChargeEffect_Handler24,
    &CalcBranchRows::SK_ChargeEffect_Handler25, &CalcBranchRows::SK_ChargeEffect_Handler26,
    &CalcBranchRows::SK_ChargeEffect_Handler27, &CalcBranchRows::SK_ChargeEffect_Handler28,
    &CalcBranchRows::SK_ChargeEffect_Handler29, &CalcBranchRows::SK_ChargeEffect_Handler30,
    &CalcBranchRows::SK_ChargeEffect_Handler31, &CalcBranchRows::SK_ChargeEffect_Handler32,
    &CalcBranchRows::SK_ChargeEffect_Handler33, &CalcBranchRows::SK_ChargeEffect_Handler34,
    &CalcBranchRows::SK_ChargeEffect_Handler35, &CalcBranchRows::SK_ChargeEffect_Handler36,
    &CalcBranchRows::SK_ChargeEffect_Handler37, &CalcBranchRows::SK_ChargeEffect_Handler38,
    &CalcBranchRows::SK_ChargeEffect_Handler39, &CalcBranchRows::SK_ChargeEffect_Handler40,
    &CalcBranchRows::SK_ChargeEffect_Handler41, &CalcBranchRows::SK_ChargeEffect_Handler42,
    &CalcBranchRows::SK_ChargeEffect_Handler43, &CalcBranchRows::SK_ChargeEffect_Handler44,
    &CalcBranchRows::SK_ChargeEffect_Handler45, &CalcBranchRows::SK_ChargeEffect_Handler46,
    &CalcBranchRows::SK_ChargeEffect_Handler47, &CalcBranchRows::SK_ChargeEffect_Handler48,
    &CalcBranchRows::SK_ChargeEffect_Handler49, &CalcBranchRows::SK_ChargeEffect_Handler50,
    &CalcBranchRows::SK_ChargeEffect_Handler51, &CalcBranchRows::SK_ChargeEffect_Handler52,
    &CalcBranchRows::SK_ChargeEffect_Handler53, &CalcBranchRows::SK_ChargeEffect_Handler54,
    &CalcBranchRows::SK_ChargeEffect_Handler55, &CalcBranchRows::SK_ChargeEffect_Handler56
};
// Parallel to CHARGE_EFFECT_CASES in length and numbering, so the same index-to-number step works
// for both families once the right array is picked. Entries must come from the TechEffect rows: a
// charge label has the same pointer type, so the compiler would accept one here, and the technique
// word meant for that position would then match nothing.
inline constexpr const Off CalcBranchRows::* const TECH_EFFECT_CASES[] = {
    &CalcBranchRows::SK_TechEffect_Handler1, &CalcBranchRows::SK_TechEffect_Handler2,
    &CalcBranchRows::SK_TechEffect_Handler3, &CalcBranchRows::SK_TechEffect_Handler4,
    &CalcBranchRows::SK_TechEffect_Handler5, &CalcBranchRows::SK_TechEffect_Handler6,
    &CalcBranchRows::SK_TechEffect_Handler7, &CalcBranchRows::SK_TechEffect_Handler8,
    &CalcBranchRows::SK_TechEffect_Handler9, &CalcBranchRows::SK_TechEffect_Handler10,
    &CalcBranchRows::SK_TechEffect_Handler11, &CalcBranchRows::SK_TechEffect_Handler12,
    &CalcBranchRows::SK_TechEffect_Handler13, &CalcBranchRows::SK_TechEffect_Handler14,
    &CalcBranchRows::SK_TechEffect_Handler15, &CalcBranchRows::SK_TechEffect_Handler16,
    &CalcBranchRows::SK_TechEffect_Handler17, &CalcBranchRows::SK_TechEffect_Handler18,
    &CalcBranchRows::SK_TechEffect_Handler19, &CalcBranchRows::SK_TechEffect_Handler20,
    &CalcBranchRows::SK_TechEffect_Handler21, &CalcBranchRows::SK_TechEffect_Handler22,
    &CalcBranchRows::SK_TechEffect_Handler23, &CalcBranchRows::SK_TechEffect_Handler24,
    &CalcBranchRows::SK_TechEffect_Handler25, &CalcBranchRows::SK_TechEffect_Handler26,
    &CalcBranchRows::SK_TechEffect_Handler27, &CalcBranchRows::SK_TechEffect_Handler28,
    &CalcBranchRows::SK_TechEffect_Handler29, &CalcBranchRows::SK_TechEffect_Handler30,
    &CalcBranchRows::SK_TechEffect_Handler31, &CalcBranchRows::SK_TechEffect_Handler32,
    &CalcBranchRows::SK_TechEffect_Handler33, &CalcBranchRows::SK_TechEffect_Handler34,
    &CalcBranchRows::SK_TechEffect_Handler35, &CalcBranchRows::SK_TechEffect_Handler36,
    &CalcBranchRows::SK_TechEffect_Handler37, &CalcBranchRows::SK_TechEffect_Handler38,
    &CalcBranchRows::SK_TechEffect_Handler39, &CalcBranchRows::SK_TechEffect_Handler40,
    &CalcBranchRows::SK_TechEffect_Handler41, &CalcBranchRows::SK_TechEffect_Handler42,
    &CalcBranchRows::SK_TechEffect_Handler43, &CalcBranchRows::SK_TechEffect_Handler44,
    &CalcBranchRows::SK_TechEffect_Handler45, &CalcBranchRows::SK_TechEffect_Handler46,
    &CalcBranchRows::SK_TechEffect_Handler47, &CalcBranchRows::SK_TechEffect_Handler48,
    &CalcBranchRows::SK_TechEffect_Handler49, &CalcBranchRows::SK_TechEffect_Handler50,
    &CalcBranchRows::SK_TechEffect_Handler51, &CalcBranchRows::SK_TechEffect_Handler52,
    &CalcBranchRows::SK_TechEffect_Handler53, &CalcBranchRows::SK_TechEffect_Handler54,
    &CalcBranchRows::SK_TechEffect_Handler55, &CalcBranchRows::SK_TechEffect_Handler56
};

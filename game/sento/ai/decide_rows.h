// The rows of the random-order deciders, the searches with target tests and
// the first-fit pickers: their functions and labels (each named once; the
// offsets the images know are entered in game/sento/sento_offsets.h), module
// data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiDecideRows {
    Off BLGF_LogicRandomSelect4{"BLGF_LogicRandomSelect4"};
    Off BLGF_LogicRandomSelect3{"BLGF_LogicRandomSelect3"};
    Off BLGF_LogicWeaponCharge0{"BLGF_LogicWeaponCharge0"};
    Off BLGF_LogicWeaponCharge1{"BLGF_LogicWeaponCharge1"};
    Off BLGF_SearchTechnic{"BLGF_SearchTechnic"};
    Off BLGF_SearchCharge{"BLGF_SearchCharge"};
    Off BLGF_SelectWeapon{"BLGF_SelectWeapon"};
    Off BLGF_SelectTechnicTop{"BLGF_SelectTechnicTop"};
    Off BLGF_SelectCharge{"BLGF_SelectCharge"};
    // The deciders' constant lists of 32-bit words, copied before use:
    // the four-class decider's class words (4, 0-3) and the charge-attack
    // list words it hands the support-charge picker (2; negative: lists
    // 7, 8, 9); the three-class decider's class words (3, 0-2) and its two
    // lists of technique list numbers (2 and 3); each weapon-or-charge
    // decider's step words (2, 0 weapon, 1 charge) and its two lists of
    // charge-attack list numbers (2 each).
    Off RandomSelect4ClassTbl{"BLGF_LogicRandomSelect4 class list"};
    Off RandomSelect4SupportTbl{"BLGF_LogicRandomSelect4 support-charge list"};
    Off RandomSelect3ClassTbl{"BLGF_LogicRandomSelect3 class list"};
    Off RandomSelect3TopTbl{"BLGF_LogicRandomSelect3 first-technique list"};
    Off RandomSelect3SearchTbl{"BLGF_LogicRandomSelect3 technique-search list"};
    Off WeaponCharge0StepTbl{"BLGF_LogicWeaponCharge0 step list"};
    Off WeaponCharge0ChargeTbl{"BLGF_LogicWeaponCharge0 charge list"};
    Off WeaponCharge0MoreTbl{"BLGF_LogicWeaponCharge0 further charge list"};
    Off WeaponCharge1StepTbl{"BLGF_LogicWeaponCharge1 step list"};
    Off WeaponCharge1ChargeTbl{"BLGF_LogicWeaponCharge1 charge list"};
    Off WeaponCharge1MoreTbl{"BLGF_LogicWeaponCharge1 further charge list"};
};

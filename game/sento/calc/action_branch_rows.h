// The rows of the action resolution: the charge attack and technique branches and their added effects: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct CalcBranchRows {
    // The charge attack branch's tables. The hit ranges of the attacks that
    // fire one hit per weapon kind: u8, entries (e - 43) and (e - 42) the
    // first hit number and the one after the last, e the effective id (the
    // id below 49, else its base id from the charge base-id table). The
    // hit weapons: u8 by hit number, the SentoWeaponTypeRec slot (0-8) that
    // hit is fired with.
    Off SK_ChargeHitRange{"charge attack hit range table"};
    Off SK_ChargeHitWeapon{"charge attack hit weapon table"};
    // The added effects' tables, by effect code 0-66: the chance in percent
    // (u8), and per family the handler each code runs (u8: 0 none, else the
    // handler's number 1-56, as action_effects.cpp numbers them). The
    // ailment code each pending bit stands for when inflicting and when
    // curing: u8 by bit number 0-31 (a Vrek code for bits 0-20, a pilot
    // code for 21-31).
    Off SK_EffectChance{"added effect chance table"};
    Off SK_ChargeEffectHandler{"charge attack added effect handler table"};
    Off SK_TechEffectHandler{"technique added effect handler table"};
    Off SK_EffectInflictCode{"added effect infliction code table"};
    Off SK_EffectCureCode{"added effect cure code table"};
    // The technique branch's tables by technique kind: the rule for an
    // invalid single target (u8 by kind 0-14: 1 replace, 2 the down rule,
    // 3 keep), and the ending of a target's row (u8 by kind 0-17: 1-5 the
    // endings E1-E5 of action_tech_target.cpp, other values none).
    Off SK_TechInvalidRule{"technique invalid target rule table"};
    Off SK_TechEndRule{"technique ending rule table"};
};

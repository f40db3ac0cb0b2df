// The rows of the weapon attack sequence: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceWeaponRows {
    Off SES_PlayWeaponAttackSeq{"SES_PlayWeaponAttackSeq"};

    // The start-up jump table (111 words, by step kind - 5 for kinds 5-115)
    // and the labels of its two bodies: the swing start and the weapon
    // swing.
    Off SesWeaponStartTbl{"SES_PlayWeaponAttackSeq start-up table"};
    Off SesWeaponStartSwing{"SES_PlayWeaponAttackSeq start-up: swing start"};
    Off SesWeaponStartWeapon{"SES_PlayWeaponAttackSeq start-up: weapon swing"};

    // The presentation bytes the weapon attack reads and writes (u8 each):
    // the start-up byte, cleared at every start-up; the camera result byte,
    // which takes the step camera's answer; the turn request (1 = the weapon
    // swing turns toward its second unit); the special-swing byte, cleared
    // once a special swing animation has started; the continue byte (1 = the
    // weapon stays shown and the swing of kinds 6-8 does not end early); the
    // release byte (1 = the engine goes on at the hit); the swing-follow
    // byte, which takes 46 at a release by a class-15 or class-17 weapon.
    Off SesWeaponStartByte{"SES_PlayWeaponAttackSeq start-up byte"};
    Off SesWeaponCameraResult{"SES_PlayWeaponAttackSeq camera result"};
    Off SesWeaponTurnReq{"SES_PlayWeaponAttackSeq turn request"};
    Off SesWeaponSpecialSwing{"SES_PlayWeaponAttackSeq special-swing byte"};
    Off SesWeaponContinue{"SES_PlayWeaponAttackSeq continue byte"};
    Off SesWeaponRelease{"SES_PlayWeaponAttackSeq release byte"};
    Off SesWeaponSwingFollow{"SES_PlayWeaponAttackSeq swing-follow byte"};
};

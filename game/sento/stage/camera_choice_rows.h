// The rows of the presentation camera choice: its functions (their offsets
// in game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

// Names the places in the guest program that the presentation camera choice works with: five
// functions, three jump tables and the labels those tables lead to. Control goes from a function
// to its table, indexed by a camera kind, weapon pair kind or class key, and the word found there
// is the address of a handler label inside a function's body. The members hold no battle state,
// only the names by which functions, tables and labels are located.
struct StageCameraChoiceRows {
    // 43 kinds share the 36 handler labels listed below, so a handler can serve several kinds and
    // a change to one may reach more than one kind.
    Off SEC_StartEnshutsuCamera{"SEC_StartEnshutsuCamera"};
    Off SEC_DelRgstCamera{"SEC_DelRgstCamera"};
    Off SEC_GetEnemyIdleCamera{"SEC_GetEnemyIdleCamera"};
    // Its class table starts at key 293, so key 300 reads word 7 and key 350 the last, word 57. A
    // key outside 293-350 has no word and must be turned away before the table is read.
    Off SEC_GetEnemyActionCamera{"SEC_GetEnemyActionCamera"};
    // The weapon table is read at kind - 1: kind 1 takes word 0 and kind 5 word 4, while a kind of
    // 0 would read before the table.
    Off SEC_GetWeaponPairKind{"SEC_GetWeaponPairKind"};

    // The handler of each camera kind 0-42 (43 label words, by kind).
    Off SecShotHandlerTbl{"SEC_StartEnshutsuCamera handler table"};
    // The handler of each weapon pair kind 1-5 (5 label words, by kind - 1),
    // naming handlers of the table above.
    Off SecWeaponShotTbl{"SEC_StartEnshutsuCamera weapon table"};
    // The enemy camera class of each class key 293-350 (58 label words, by
    // key - 293), naming the class handlers below.
    Off SecActionClassTbl{"SEC_GetEnemyActionCamera class table"};

    // The handlers of SEC_StartEnshutsuCamera (labels in its body).
    Off SecShotRgstActor{"SEC_StartEnshutsuCamera handler registered from the actor"};
    // A, B and C are three separate labels, each with its own address, so one cannot stand in for
    // another when a table word is matched.
    Off SecShotRgstNeutralA{"SEC_StartEnshutsuCamera handler registered from the neutral place A"};
    Off SecShotRgstNeutralB{"SEC_StartEnshutsuCamera handler registered from the neutral place B"};
    Off SecShotRgstNeutralC{"SEC_StartEnshutsuCamera handler registered from the neutral place C"};
    Off SecShotRgstPlain{"SEC_StartEnshutsuCamera handler registered without check"};
    Off SecShotOverview{"SEC_StartEnshutsuCamera handler overview"};
    // A label inside SEC_StartEnshutsuCamera, not to be confused with the function
    // SEC_GetEnemyActionCamera or its class handlers.
    Off SecShotEnemyAction{"SEC_StartEnshutsuCamera handler enemy action"};
    Off SecShotApproach{"SEC_StartEnshutsuCamera handler approach"};
    Off SecShotApproachDrawn{"SEC_StartEnshutsuCamera handler approach by draw"};
    Off SecShotSelf{"SEC_StartEnshutsuCamera handler self view"};
    Off SecShotSelfDrawn{"SEC_StartEnshutsuCamera handler self view after a draw"};
    Off SecShotActorTarget{"SEC_StartEnshutsuCamera handler target view on the actor"};
    Off SecShotFollowUp{"SEC_StartEnshutsuCamera handler follow-up"};
    Off SecShotFollowUpDrawn{"SEC_StartEnshutsuCamera handler follow-up by draw"};
    Off SecShotFallback{"SEC_StartEnshutsuCamera handler fallback"};
    Off SecShotEnemy15{"SEC_StartEnshutsuCamera handler enemy view 15"};
    Off SecShotEnemy14{"SEC_StartEnshutsuCamera handler enemy view 14"};
    Off SecShotVariant{"SEC_StartEnshutsuCamera handler variant"};
    Off SecShotFixed16{"SEC_StartEnshutsuCamera handler fixed 16"};
    Off SecShotFixed266{"SEC_StartEnshutsuCamera handler fixed 266"};
    Off SecShotFixed12{"SEC_StartEnshutsuCamera handler fixed 12"};
    Off SecShotFixed3{"SEC_StartEnshutsuCamera handler fixed 3"};
    Off SecShotSide154{"SEC_StartEnshutsuCamera handler by target 154 or 153"};
    Off SecShotSide15{"SEC_StartEnshutsuCamera handler by target 15 or 3"};
    Off SecShotSide13{"SEC_StartEnshutsuCamera handler by target 13 or 11"};
    Off SecShotRotation{"SEC_StartEnshutsuCamera handler rotation"};
    Off SecShotNearFar{"SEC_StartEnshutsuCamera handler near or far"};
    Off SecShotWeapon{"SEC_StartEnshutsuCamera handler weapon view"};
    // Shares its number 16 with the next row, yet the two are different addresses and both are
    // needed to recognise their words.
    Off SecShotAt16A{"SEC_StartEnshutsuCamera handler at the target 16 A"};
    Off SecShotAt16B{"SEC_StartEnshutsuCamera handler at the target 16 B"};
    Off SecShotAt17{"SEC_StartEnshutsuCamera handler at the target 17"};
    Off SecShotAt18{"SEC_StartEnshutsuCamera handler at the target 18"};
    Off SecShotAt19{"SEC_StartEnshutsuCamera handler at the target 19"};
    Off SecShotAt20{"SEC_StartEnshutsuCamera handler at the target 20"};
    Off SecShotClose{"SEC_StartEnshutsuCamera handler close view"};
    // A handler in its own right: a table word naming it is a known word, unlike one that matches
    // no label at all.
    Off SecShotNothing{"SEC_StartEnshutsuCamera handler nothing"};

    // The class handlers of SEC_GetEnemyActionCamera (labels in its body):
    // classes 0-16 and none.
    Off SecActionClass0{"SEC_GetEnemyActionCamera class handler 0"};
    // The classes and the key range match those of SEC_GetEnemyCameraClass, but these labels lie
    // in another function's body, so the SecEnemyClass labels cannot replace them.
    Off SecActionClass1{"SEC_GetEnemyActionCamera class handler 1"};
    Off SecActionClass2{"SEC_GetEnemyActionCamera class handler 2"};
    Off SecActionClass3{"SEC_GetEnemyActionCamera class handler 3"};
    Off SecActionClass4{"SEC_GetEnemyActionCamera class handler 4"};
    Off SecActionClass5{"SEC_GetEnemyActionCamera class handler 5"};
    Off SecActionClass6{"SEC_GetEnemyActionCamera class handler 6"};
    Off SecActionClass7{"SEC_GetEnemyActionCamera class handler 7"};
    Off SecActionClass8{"SEC_GetEnemyActionCamera class handler 8"};
    Off SecActionClass9{"SEC_GetEnemyActionCamera class handler 9"};
    Off SecActionClass10{"SEC_GetEnemyActionCamera class handler 10"};
    Off SecActionClass11{"SEC_GetEnemyActionCamera class handler 11"};
    Off SecActionClass12{"SEC_GetEnemyActionCamera class handler 12"};
    Off SecActionClass13{"SEC_GetEnemyActionCamera class handler 13"};
    Off SecActionClass14{"SEC_GetEnemyActionCamera class handler 14"};
    Off SecActionClass15{"SEC_GetEnemyActionCamera class handler 15"};
    Off SecActionClass16{"SEC_GetEnemyActionCamera class handler 16"};
    // Classes 0-16 take 17 labels and this is the eighteenth, for keys in range that have no
    // class.
    Off SecActionClassNone{"SEC_GetEnemyActionCamera class handler none"};
};

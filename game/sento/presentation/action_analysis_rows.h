// The rows of the turn analysis: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentAnalysisRows {
    Off SES_EnshutsuDataAnalysis{"SES_EnshutsuDataAnalysis"};
    Off SES_EnshutsuDataAnalysis_A6C{"SES_EnshutsuDataAnalysis+0xA6C"};
    Off SES_EnshutsuDataAnalysis_AA4{"SES_EnshutsuDataAnalysis+0xAA4"};
    Off SES_EnshutsuDataAnalysis_AD0{"SES_EnshutsuDataAnalysis+0xAD0"};
    Off SES_EnshutsuDataAnalysis_B18{"SES_EnshutsuDataAnalysis+0xB18"};
    Off SES_EnshutsuDataAnalysis_B20{"SES_EnshutsuDataAnalysis+0xB20"};
    Off SES_EnshutsuDataAnalysis_B28{"SES_EnshutsuDataAnalysis+0xB28"};
    Off SES_EnshutsuDataAnalysis_B30{"SES_EnshutsuDataAnalysis+0xB30"};
    Off SES_EnshutsuDataAnalysis_B38{"SES_EnshutsuDataAnalysis+0xB38"};
    Off SES_EnshutsuDataAnalysis_B40{"SES_EnshutsuDataAnalysis+0xB40"};
    Off SES_EnshutsuDataAnalysis_B48{"SES_EnshutsuDataAnalysis+0xB48"};
    Off SES_EnshutsuDataAnalysis_B50{"SES_EnshutsuDataAnalysis+0xB50"};
    Off SES_EnshutsuDataAnalysis_B58{"SES_EnshutsuDataAnalysis+0xB58"};
    Off SES_EnshutsuDataAnalysis_B60{"SES_EnshutsuDataAnalysis+0xB60"};
    Off SES_EnshutsuDataAnalysis_B68{"SES_EnshutsuDataAnalysis+0xB68"};
    Off SES_EnshutsuDataAnalysis_B70{"SES_EnshutsuDataAnalysis+0xB70"};
    Off SES_EnshutsuDataAnalysis_C8C{"SES_EnshutsuDataAnalysis+0xC8C"};
    Off SES_EnshutsuDataAnalysis_C94{"SES_EnshutsuDataAnalysis+0xC94"};
    Off SES_EnshutsuDataAnalysis_C9C{"SES_EnshutsuDataAnalysis+0xC9C"};
    Off SES_EnshutsuDataAnalysis_CA4{"SES_EnshutsuDataAnalysis+0xCA4"};
    Off SES_EnshutsuDataAnalysis_CAC{"SES_EnshutsuDataAnalysis+0xCAC"};
    Off SES_EnshutsuDataAnalysis_CB4{"SES_EnshutsuDataAnalysis+0xCB4"};
    Off SES_EnshutsuDataAnalysis_CBC{"SES_EnshutsuDataAnalysis+0xCBC"};

    // What the analysis of one action leaves for its load and playback.
    // The disc files to load (u16[200], 0xFFFF after the last one); the
    // playback's data load tasks call it SesLoadFileNo.
    Off SesLoadFileList{"SesLoadFileList"};
    // The entries of SesAnimRgst registered for the action (u8).
    Off SesAnimRgstCount{"SesAnimRgstCount"};
    // The sound slots (SesSoundSlot x 4: entries 0-1 the voice pair, 2-3
    // the enemy pair; sound -1 = free). The action sequences, which play and
    // release the voice pair, call it SesBankSoundTbl.
    Off SesSoundSlot{"SesSoundSlot"};

    // The image's constant tables.
    // Per step kind k (s32): entries k and k + 1 bound kind k's entries of
    // SesKindFileList.
    Off SesKindFileRange{"SesKindFileRange"};
    // s16 entries: a disc file, or -1 nothing, -2 the technique's files,
    // -3 the usable item's, -4 the id's row, -5 the fixed file and sound.
    Off SesKindFileList{"SesKindFileList"};
    // Per technique: 5 s16 disc files, -1 ends.
    Off SesTechFileTbl{"SesTechFileTbl"};
    // Per technique (s16): 1000 + its voice sound, below 1000 none.
    Off SesTechSoundTbl{"SesTechSoundTbl"};
    // Per step id: 12 s16 disc files, -1 ends.
    Off SesIdFileTbl{"SesIdFileTbl"};
    // Per usable item (id - 852): 3 s16 disc files, -1 ends.
    Off SesUseItemFileTbl{"SesUseItemFileTbl"};
    // Per usable item (id - 852, s16): 1000 + its voice sound, below 1000
    // none. The action sequences call it SesItemSoundTbl.
    Off SesUseItemSoundTbl{"SesUseItemSoundTbl"};
    // Per part master index: two u16 disc files of the weapon; the second
    // pair is for the charge attacks 28, 30, 32 and 34.
    Off SesWeaponFilePair{"SesWeaponFilePair"};
    Off SesWeaponFilePair2{"SesWeaponFilePair2"};
    // Per charge-attack number (s16): its voice sound, -1 none; the player
    // side's table and the enemy side's, which the charge sequence calls
    // SesChargeSoundTbl and SesEnemyChargeSoundTbl.
    Off SesChargeVoiceTbl{"SesChargeVoiceTbl"};
    Off SesChargeVoiceTblEnemy{"SesChargeVoiceTbl enemy side"};
    // Per step kind 0-126 (u32): the camera-kind handler label of the kind.
    Off SesCameraKindOfStep{"SesCameraKindOfStep"};
    // Per charge attack 28-49 (s16, index charge - 28): entries c - 28 and
    // c - 27 bound charge c's entries of SesChargeCameraKind (u16 camera
    // kinds).
    Off SesChargeCameraRange{"SesChargeCameraRange"};
    Off SesChargeCameraKind{"SesChargeCameraKind"};
    // Per special-model type index (u8): not 0xFF when the type has the
    // enemy-type sound 246.
    Off SesEnemyTypeSoundTbl{"SesEnemyTypeSoundTbl"};

    // The stops for a sound pair with both entries taken, one per use.
    Off SesMsgChargeVoiceFull{"charge attack voice: both voice slots taken"};
    Off SesMsgTechVoiceFull{"technique voice: both voice slots taken"};
    Off SesMsgItemVoiceFull{"usable item voice: both voice slots taken"};
    Off SesMsgFixedSoundFull{"fixed sound 235: both voice slots taken"};
    Off SesMsgEnemySoundFull{"enemy-type sound 246: both enemy slots taken"};
};
